// The proposals of the search for other configurations, from the matrix of what each proxy reached.

#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <gtest/gtest.h>

namespace {

const QString X = QStringLiteral("x.lycee.fr:3128");
const QString Y = QStringLiteral("y.lycee.fr:8080");

TypePropositionModifConfigClientsHttp Genre(TypeGenreConfigProxyClientsHttp genre, const QString& url = {}) {
  TypePropositionModifConfigClientsHttp p;
  p.GenreConfigProxy = genre;
  p.UrlConfigProxies = url;
  return p;
}

TypePropositionModifConfigClientsHttp Paire(const QString& http, const QString& https, QStringList exceptions = {}) {
  TypePropositionModifConfigClientsHttp p;
  p.GenreConfigProxy = gcpConfigTalmeo;
  p.ProxyHttpTalmeo = http;
  p.ProxyHttpsTalmeo = https;
  p.TabExceptionsProxiesTalmeo = exceptions;
  return p;
}

struct CasPropositions {
  const char* Nom;
  TypeBilanRechercheConfigClientsHttp Bilan;
  TypeTabPropositionsModifConfigClientsHttp Attendues;
};

TEST(PropositionsConfigClientsHttp, DecoulentDeCeQueChaqueProxyAtteint) {
  const QString builtIn = QStringLiteral("https://www.orq.invalid/trs.html");
  const CasPropositions cas[] = {
      {"adresses HTTPS seules : aucune proposition personnalisée",
       {{"", X}, {builtIn, "https://autre.fr/"}, {{true, true}, {true, true}}, {"", ""}, {}, {}, {{"", {"", ""}}}},
       {Genre(gcpConfigSysteme), Genre(gcpWpad)}},
      {"accès direct en HTTPS seulement, X en HTTP seulement : la paire (X, direct)",
       {{"", X}, {"http://h.fr/", builtIn}, {{false, true}, {true, false}}, {"", ""}, {}, {}, {}},
       {Paire(X, "")}},
      {"tout atteint en direct : direct répéterait le système, X avec lui-même",
       {{"", X}, {"http://h.fr/", builtIn}, {{true, true}, {true, true}}, {"", ""}, {}, {}, {}},
       {Genre(gcpConfigSysteme), Paire(X, X)}},
      {"X n'atteint pas une adresse HTTPS atteinte en direct : son serveur en accès direct",
       {{"", X},
        {"http://h.fr/", builtIn, "https://autre.fr/x", "https://b.fr/"},
        {{true, true, true, true}, {true, true, false, false}},
        {X, X, X, X}, X, X, {}},
       {Paire("", ""), Paire(X, X, {"autre.fr", "b.fr"})}},
      {"un proxy du système hors de la liste ne compte pas contre lui",
       {{"", X, Y}, {"http://h.fr/", builtIn}, {{false, false}, {true, true}, {false, false}}, {"z:1", "z:1"}, "z:1",
        "z:1", {}},
       {Genre(gcpConfigSysteme), Paire(X, X)}},
      {"le proxy du système n'atteint pas une adresse",
       {{"", X, Y}, {"http://h.fr/", builtIn}, {{false, false}, {true, true}, {false, false}}, {Y, Y}, Y, Y, {}},
       {Paire(X, X)}},
      {"deux proxies chacun pour son protocole",
       {{"", X, Y}, {"http://h.fr/", builtIn}, {{false, false}, {true, false}, {false, true}}, {"", ""}, {}, {}, {}},
       {Paire(X, Y)}},
      {"configurations automatiques : trouvée et atteinte, échouée, proxy qui n'atteint pas",
       {{"", X},
        {"http://h.fr/", builtIn},
        {{false, true}, {true, true}},
        {"", ""},
        {},
        {},
        {{"http://pac/a.pac", {X, ""}}, {"http://pac/b.pac", {}}, {"http://pac/c.pac", {"", ""}}, {"", {X, X}}}},
       {Paire(X, X), Genre(gcpUrlConfig, "http://pac/a.pac"), Genre(gcpWpad)}},
      {"une adresse de test mal formée reste hors de la matrice",
       {{"", X}, {"http://", builtIn}, {{false, true}, {false, false}}, {"", ""}, {}, {}, {}},
       {Genre(gcpConfigSysteme)}},
  };
  ASSERT_FALSE(TypeUrlDecomposee().TrySetUrlComplete(QStringLiteral("http://")));
  for (const CasPropositions& c : cas)
    EXPECT_EQ(CalculerPropositionsConfigClientsHttp(c.Bilan), c.Attendues) << c.Nom;
}

}  // namespace
