// The partner table: display names ignoring case, the codes that can be activated, and the list the partner combo
// offers, in the program's string order.

#include "Exports/CleCryptageExport.h"

#include "Plateforme/ComparaisonTextes.h"

#include <QCollator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CleCryptageExport, LeNomAfficheIgnoreLaCasse) {
  const struct {
    const char16_t* Code;
    const char16_t* Nom;
  } cas[] = {{u"KOSMOS", u"Skolengo"},      {u"kosmos", u"Skolengo"},   {u"Kosmos", u"Skolengo"},
             {u"Ymag", u"YPAREO"},          {u"YMAG", u"YPAREO"},       {u"ENEJ-GENERIQUE", u"ENEJ"},
             {u"ENEJ", u"ENEJ Vienne"},     {u"CLOEE2", u"CLOEE"},      {u"TES", u"T.E.S"},
             {u"OZE", u"oZe Polynésie"},    {u"ENTLeA", u"ENT LéA"},    {u"Aucun", u"Aucun"},
             {u"aucun", u""},               {u"Inconnu", u""},          {u"", u""}};
  for (const auto& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.Code).toStdString());
    EXPECT_EQ(TCleCryptageExport::GetStringAffichagePartenaire(QString::fromUtf16(c.Code)), QString::fromUtf16(c.Nom));
  }
}

TEST(CleCryptageExport, ToutCodeSaufAucunEstActivable) {
  EXPECT_FALSE(TCleCryptageExport::GetActivablePartenaire(u"Aucun"_s));
  EXPECT_TRUE(TCleCryptageExport::GetActivablePartenaire(u"aucun"_s));
  EXPECT_TRUE(TCleCryptageExport::GetActivablePartenaire(u"KOSMOS"_s));
  EXPECT_EQ(TCleCryptageExport::GetModeExportPourENT(), MET_XMLV2);
}

TEST(CleCryptageExport, LaListeCommenceParAucunEtTrieLesAutresParNom) {
  const TypeTabInfosPartenaireENT liste = TCleCryptageExport::GetInfosAffichablePartenairesENT(
      {u"Ymag"_s, u"Aucun"_s, u"KOSMOS"_s, u"Inconnu"_s, u"ENEJ-GENERIQUE"_s, u"kosmos"_s, u"KOSMOS"_s, u"AXIOS"_s,
       u"ENTLeA"_s});
  QStringList vus;
  for (const TypeInfosPartenaireENT& p : liste)
    vus << p.SocleEntPartenaire + u'=' + p.StrNomAffiche + (p.Activable ? u"+"_s : u"-"_s);
  // A second code with a name already taken is left out; the unknown code never shows.
  EXPECT_EQ(vus, (QStringList{u"Aucun=Aucun-"_s, u"AXIOS=AXIOS+"_s, u"ENEJ-GENERIQUE=ENEJ+"_s,
                              u"ENTLeA=ENT LéA+"_s, u"KOSMOS=Skolengo+"_s, u"Ymag=YPAREO+"_s}));
  EXPECT_EQ(TCleCryptageExport::GetInfosAffichablePartenairesENT({}),
            (TypeTabInfosPartenaireENT{{u"Aucun"_s, u"Aucun"_s, false}}));
}

// The user's locale as a French console runs it.
int ComparerFrancais(QStringView a, QStringView b, bool AIgnorerCasse) {
  QCollator collation(QLocale(QLocale::French, QLocale::France));
  collation.setCaseSensitivity(AIgnorerCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return collation.compare(a, b);
}

TEST(CleCryptageExport, LesNomsSeTrientSelonLaLangueEtNonLesOctets) {
  const TFonctionComparaisonLocale avant = DefinirComparaisonLocale(&ComparerFrancais);
  // "eCollège Yvelines" sorts among the E's, before "ENEJ"; in bytes it would come after every capital.
  const TypeTabInfosPartenaireENT liste =
      TCleCryptageExport::GetInfosAffichablePartenairesENT({u"OZE"_s, u"ENEJ"_s, u"eCollegeYvelines"_s, u"ARD"_s});
  QStringList noms;
  for (const TypeInfosPartenaireENT& p : liste) noms << p.StrNomAffiche;
  EXPECT_EQ(noms, (QStringList{u"Aucun"_s, u"ARD Access"_s, u"eCollège Yvelines"_s, u"ENEJ Vienne"_s,
                               u"oZe Polynésie"_s}));
  DefinirComparaisonLocale(avant);
}

}  // namespace
