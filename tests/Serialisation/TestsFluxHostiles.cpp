// Bytes from a peer that does not play by the rules: truncated or forged exceptions and results, objects
// nested without end, counts that the stream does not back, values a C++ variable cannot hold. Each input is
// small; what matters is that nothing crashes, leaks or grows beyond what arrived.

#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/Resultat.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include "OutilsFlux.h"

#include <gtest/gtest.h>

namespace {

int gVivantsHostiles = 0;

// An exception whose instances are counted.
class EEssaiComptee : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EEssaiComptee, EExceptionSerialisable)

 public:
  EEssaiComptee() { ++gVivantsHostiles; }
  ~EEssaiComptee() override { --gVivantsHostiles; }
};

// A serialisable object that takes the free-on-last-release choice of whoever creates it.
class TObjetCompte : public TObjetSerialisable {
  ORQ_CLASSE(TObjetCompte, TObjetSerialisable)
  ORQ_SERIALISABLE(TObjetCompte)

 public:
  explicit TObjetCompte(bool libererAuDernierRelease) : TObjetSerialisable(libererAuDernierRelease) { ++gVivantsHostiles; }
  ~TObjetCompte() override { --gVivantsHostiles; }
};

enum TypeTrois : uint8_t { tUn, tDeux, tTrois };
ORQ_ENUM(TypeTrois, tUn, tDeux, tTrois)
using TypeEnsembleTrois = EnumSet<TypeTrois>;

ORQ_INTERFACE_INVOCABLE(IEssaiHostile, IInterface, "{8D2C4B71-5E3A-4F90-9C1D-7A6B2E4F8C05}",
                        (int32_t, Octet, (bool, Drapeau)),
                        (bool, Inverser, (bool, Drapeau)),
                        (int32_t, Membres, (TypeEnsembleTrois, Ensemble)),
                        (int32_t, Longueur, (const QString&, Texte), (const QList<QString>&, Textes)),
                        (int32_t, Objets, (const QList<TObjetCompte*>&, Liste)))

class TEssaiHostile : public TObjetInterfacable, public IEssaiHostile {
  ORQ_INTERFACES(TEssaiHostile, TObjetInterfacable, IEssaiHostile)

 public:
  TEssaiHostile() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The byte the implementation finds in its variable.
  int32_t Octet(bool drapeau) override {
    uint8_t octet;
    std::memcpy(&octet, &drapeau, 1);
    return octet;
  }
  bool Inverser(bool drapeau) override { return !drapeau; }
  int32_t Membres(TypeEnsembleTrois ensemble) override { return ensemble.EstVide() ? -1 : ensemble.Nombre(); }
  int32_t Longueur(const QString& texte, const QList<QString>& textes) override {
    return static_cast<int32_t>(texte.size() + textes.size());
  }
  int32_t Objets(const QList<TObjetCompte*>& liste) override { return static_cast<int32_t>(liste.size()); }
};

QByteArray TexteHostile(const QByteArray& utf8) { return Entier(static_cast<int32_t>(utf8.size())) + utf8; }

class FluxHostiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DeclarerMetaInfoExceptionsSerialisables();
    DeclarerMetaInfoResultats();
    DeclarerMetaInfoServicesInvocables();
    EEssaiComptee::DeclarerMetaInfoClasse();
    TObjetCompte::DeclarerMetaInfoClasse();
    gVivantsHostiles = 0;
  }
  void TearDown() override {
    OptionsSerialisation() = OptionsSerialisationParDefaut;
    EXPECT_EQ(gVivantsHostiles, 0) << "objets perdus ou libérés deux fois";
  }
};

// n results, each the only sub-result of the one before.
QByteArray ResultatsImbriques(int n) {
  QByteArray octets;
  octets.reserve(n * 17 + 4);
  for (int i = 0; i < n; ++i) octets += TexteHostile("TRESULTAT") + Entier(1);
  return octets + TexteHostile("NIL");
}

// A parameter description whose serialiser is an open array of open arrays, n deep, of texts.
QByteArray ParametreImbrique(int n) {
  QByteArray debut, fin;
  for (int i = 0; i < n; ++i) {
    debut += TexteHostile("E") + Hex("01") + TexteHostile("TSERIALISATEURPARAMETRETABLEAUOUVERT");
    fin += Hex("0000");
  }
  return debut + TexteHostile("E") + Hex("01") + TexteHostile("TSERIALISATEURPARAMETRESTRING") + Hex("0000") + fin;
}

}  // namespace

TEST_F(FluxHostiles, ExceptionTronqueeEstLibereeUneFois) {
  // The message announces 5 bytes that never come: the half-read exception is freed, and only once.
  const QByteArray tronquee = TexteHostile("EESSAICOMPTEE") + Hex("05000000") + "ab";
  EXPECT_EQ(MessageLeve([&] { LireExceptionReponse(tronquee); }), "Erreur de lecture du flux");
  EXPECT_EQ(gVivantsHostiles, 0);
  TFluxEssai flux(tronquee);
  EXPECT_THROW(flux->LireInterface(TFSTout::Classe()), Exception);
  EXPECT_EQ(gVivantsHostiles, 0);
}

TEST_F(FluxHostiles, ExceptionLueCommeInterfaceEstRefuseeEtLiberee) {
  TFluxEssai flux(TexteHostile("EESSAICOMPTEE") + TexteHostile("m"));
  EXPECT_EQ(MessageLeve([&] { flux->LireInterface(TFSTout::Classe()); }),
            "L'exception EEssaiComptee lue dans le flux ne peut pas être tenue comme une interface.");
  EXPECT_EQ(gVivantsHostiles, 0);

  // As the result of an EResultat or a sub-result of a result.
  for (const QByteArray& octets : {TexteHostile("ERESULTAT") + TexteHostile("m") + TexteHostile("EESSAICOMPTEE") + TexteHostile("x"),
                                   TexteHostile("TRESULTAT") + Entier(1) + TexteHostile("EESSAICOMPTEE") + TexteHostile("x")}) {
    TFluxEssai autre(octets);
    EXPECT_THROW(delete autre->LireObjet(TFSTout::Classe()), Exception);
    EXPECT_EQ(gVivantsHostiles, 0);
  }
}

TEST_F(FluxHostiles, ObjetLuCommeInterfaceEstLibereALaDerniereReference) {
  // The formatter creates it to be freed by an owner; read as an interface, its references own it.
  TFluxEssai flux(TexteHostile("TOBJETCOMPTE"));
  {
    const IPtr<IInterface> lu = flux->LireInterface(TFSTout::Classe());
    ASSERT_TRUE(lu);
    EXPECT_EQ(gVivantsHostiles, 1);
  }
  EXPECT_EQ(gVivantsHostiles, 0);
  // A request naming that class for an interface parameter frees it with the call.
  TFluxEssai resultat(TexteHostile("TRESULTAT") + Entier(1) + TexteHostile("TOBJETCOMPTE"));
  resultat->LireInterface(TFSTout::Classe());
  EXPECT_EQ(gVivantsHostiles, 0);
}

TEST_F(FluxHostiles, ProfondeurDesObjetsLimitee) {
  OptionsSerialisation().ProfondeurMaxObjets = 10;
  TFluxEssai dix(ResultatsImbriques(9));
  EXPECT_TRUE(dix->LireInterface(TFSTout::Classe()));
  TFluxEssai onze(ResultatsImbriques(10));
  EXPECT_EQ(MessageLeve([&] { onze->LireInterface(TFSTout::Classe()); }),
            "Le flux contient des objets imbriqués sur plus de 10 niveaux : il est refusé.");
  // The limit counts the depth, not the objects: a long list of siblings is read.
  TFluxEssai freres(TexteHostile("TRESULTAT") + Entier(50) + [] {
    QByteArray o;
    for (int i = 0; i < 50; ++i) o += TexteHostile("TRESULTAT") + Entier(0);
    return o;
  }());
  EXPECT_EQ(Supports<IResultat>(freres->LireInterface(TFSTout::Classe()))->GetNombreSousResultats(), 50);
}

TEST_F(FluxHostiles, ChaineDObjetsSansFinRefuseeAvantDEpuiserLaPile) {
  // 50,000 levels (850 KB) would overflow the stack of a recursive reader.
  TFluxEssai resultats(ResultatsImbriques(50000));
  EXPECT_EQ(MessageLeve([&] { resultats->LireInterface(TFSTout::Classe()); }),
            "Le flux contient des objets imbriqués sur plus de 256 niveaux : il est refusé.");
  const QByteArray exception = TexteHostile("ERESULTAT") + TexteHostile("m") + ResultatsImbriques(50000);
  EXPECT_THROW(LireExceptionReponse(exception), Exception);

  // Serialisers inside serialisers of a received description.
  TFluxEssai parametre(ParametreImbrique(300));
  // A description belongs to its owner (the method's list): not to the references of an interface.
  const auto description = CreerUnique<TInfoParametreServiceInvocable>();
  EXPECT_THROW(TFSTout::Classe()->DeserialiserObjet(description.get(), parametre.Interface()), Exception);
  TFluxEssai raisonnable(ParametreImbrique(20));
  TFSTout::Classe()->DeserialiserObjet(description.get(), raisonnable.Interface());
  EXPECT_TRUE(description->Serialisateur());
}

TEST_F(FluxHostiles, TableauxSurFluxSequentielLusUneFois) {
  // [1, 2, 3] then 42: the count is read once.
  const QByteArray octets = Entier(3) + Entier(1) + Entier(2) + Entier(3) + Entier(42);
  for (bool cardinal : {false, true}) {
    TFluxSequentiel flux(octets);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
    if (cardinal)
      EXPECT_EQ(formateur->LireTableauCardinal(), (QList<uint32_t>{1, 2, 3}));
    else
      EXPECT_EQ(formateur->LireTableauInteger(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(formateur->LireInteger(), 42);
  }
}

TEST_F(FluxHostiles, NombresAnnoncesSurFluxSequentielSuiventLesOctetsRecus) {
  // 2^31 - 1 items announced by a few bytes: the read error, without reserving for them first.
  const QByteArray immense = Entier(0x7FFFFFFF) + Hex("0102");
  for (int cas = 0; cas < 4; ++cas) {
    TFluxSequentiel flux(immense);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
    EXPECT_EQ(MessageLeve([&] {
                switch (cas) {
                  case 0: formateur->LireTableauInteger(); break;
                  case 1: formateur->LireTableauCardinal(); break;
                  case 2: formateur->LireOctets(); break;
                  default: {
                    QList<QString> textes;
                    formateur->Read(&textes, {}, TypeInfo<QList<QString>>());
                  }
                }
              }),
              "Erreur de lecture du flux")
        << cas;
  }
  // A service description announcing 2^31 - 1 methods, then 2^31 - 1 parameters.
  const QByteArray service = QByteArray(16, '\0') + TexteHostile("S") + Entier(0) + Entier(0x7FFFFFFF) + TexteHostile("M") +
                             Hex("00") + Entier(0) + Entier(0x7FFFFFFF) + TexteHostile("P");
  TFluxSequentiel flux(service);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
  const auto description = CreerInterface<TInfoServiceInvocable>();
  EXPECT_THROW(TFSTout::Classe()->DeserialiserObjet(description.get(), formateur->CommeIFormatter()), Exception);
}

TEST_F(FluxHostiles, TamponDeTailleNegativeRefuse) {
  TFluxEssai flux;
  char octet = 0;
  EXPECT_EQ(MessageLeve([&] { flux->EcrireTampon(&octet, -1); }), "Erreur d'écriture dans le flux");
  EXPECT_EQ(MessageLeve([&] { flux->LireTampon(&octet, -1); }), "Erreur de lecture du flux");
}

TEST_F(FluxHostiles, TableauAnnonceAuDelaDesOctetsRestants) {
  // A text of 1,000 bytes, then an array announcing 1,000 texts: the whole request could back them four
  // times over, the bytes that remain cannot.
  const auto implementation = CreerInterface<TEssaiHostile>();
  TServiteurInvocable serviteur = ServiteurDe<IEssaiHostile>(IPtr<IEssaiHostile>(implementation.get()));
  const QByteArray requete = TexteHostile(QByteArray(1000, 'a')) + Entier(1000) + TexteHostile("b");
  const TReponseAppel reponse = serviteur.Servir(IEssaiHostile::Numero_Longueur, requete);
  ASSERT_FALSE(reponse.Exception.isEmpty());
  EXPECT_EQ(LireExceptionReponse(reponse.Exception)->Message(), "Erreur de lecture du flux");
}

TEST_F(FluxHostiles, BooleensEtEnsemblesRamenesAuxValeursDeLeurType) {
  const auto implementation = CreerInterface<TEssaiHostile>();
  TServiteurInvocable serviteur = ServiteurDe<IEssaiHostile>(IPtr<IEssaiHostile>(implementation.get()));
  // Serving side: a Boolean of 2 arrives as True.
  const TReponseAppel octet = serviteur.Servir(IEssaiHostile::Numero_Octet, Hex("02"));
  ASSERT_TRUE(octet.Exception.isEmpty());
  EXPECT_EQ(octet.Sortie, Entier(1));
  // A set with bits beyond its three members holds none of them.
  const TReponseAppel membres = serviteur.Servir(IEssaiHostile::Numero_Membres, Hex("f8"));
  EXPECT_EQ(membres.Sortie, Entier(-1));
  EXPECT_EQ(serviteur.Servir(IEssaiHostile::Numero_Membres, Hex("fa")).Sortie, Entier(1));

  // Calling side: an answer whose Boolean is 2 gives True.
  const IPtr<IEssaiHostile> proxy = CreerProxy<IEssaiHostile>(
      [](const TGUID&, int32_t, const QByteArray&) { return TReponseAppel{Hex("02"), {}}; });
  const bool lu = proxy->Inverser(true);
  uint8_t octetLu;
  std::memcpy(&octetLu, &lu, 1);
  EXPECT_EQ(octetLu, 1);
}

TEST_F(FluxHostiles, ObjetsDUnTableauLusParLeServiteurLiberesAvecLAppel) {
  const auto implementation = CreerInterface<TEssaiHostile>();
  TServiteurInvocable serviteur = ServiteurDe<IEssaiHostile>(IPtr<IEssaiHostile>(implementation.get()));
  const TReponseAppel reponse =
      serviteur.Servir(IEssaiHostile::Numero_Objets, Entier(2) + TexteHostile("TOBJETCOMPTE") + TexteHostile("TOBJETCOMPTE"));
  ASSERT_TRUE(reponse.Exception.isEmpty());
  EXPECT_EQ(reponse.Sortie, Entier(2));
  EXPECT_EQ(gVivantsHostiles, 0);
  // A request that fails half-way frees the objects read so far.
  serviteur.Servir(IEssaiHostile::Numero_Objets, Entier(3) + TexteHostile("TOBJETCOMPTE") + TexteHostile("TOBJETCOMPTE"));
  EXPECT_EQ(gVivantsHostiles, 0);
}
