#include "Serialisation/Parametres/Parametres.h"
#include "Serialisation/Objets/TextesDebogage.h"

#include "OutilsFlux.h"

namespace {

// A second class for the Integer type, declared after TParametreInteger.
ORQ_PARAMETRE_TYPE(TParametreEntierBis, IParametreEntierBis, "{0C5E0F7B-5D0E-4E55-9E51-7C1A2C3D4E5F}",
                   TMethodesInteger)

class Parametres : public ::testing::Test {
 protected:
  void SetUp() override { DeclarerMetaInfoParametres(); }

  // Written as an object and read back as an interface through the registry.
  template <class I>
  static IPtr<I> Relire(IInterface* parametre, TFluxEssai& flux) {
    flux->EcrireInterface(parametre, TFSTout::Classe());
    flux.Relire();
    return LireInterfaceDe<I>(flux.Interface(), TFSTout::Classe());
  }
};

}  // namespace

TEST_F(Parametres, UnTexteNommeFaitLAllerRetour) {
  const IPtr<TParametreString> p = CreerInterface<TParametreString>();
  p->SetNom(QStringLiteral("Libelle"));
  p->SetValeur(QStringLiteral("abc"));
  TFluxEssai flux;
  const IPtr<IParametreString> lu = Relire<IParametreString>(static_cast<IParametreString*>(p.get()), flux);
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetNom(), "Libelle");
  EXPECT_FALSE(lu->GetLibererValeur());
  EXPECT_EQ(lu->GetValeur(), "abc");
}

TEST_F(Parametres, FormeSerialiseeNomDrapeauValeur) {
  const IPtr<TParametreByte> p = CreerInterface<TParametreByte>();
  p->SetNom(QStringLiteral("b"));
  p->SetValeur(200);
  TFluxEssai flux;
  p->Serialiser(flux.Interface(), TFSTout::Classe());
  // "b", the flag on one byte, then the byte on 4 bytes.
  EXPECT_EQ(flux.Octets(), QByteArray("\x01\x00\x00\x00" "b" "\x00" "\xC8\x00\x00\x00", 10));
  TFluxEssai elements;
  TFSElements::Classe()->Serialiser(static_cast<IParametreByte*>(p.get()), elements.Interface());
  EXPECT_EQ(elements.Octets(), QByteArray("\xC8\x00\x00\x00", 4));
  elements.Relire();
  const IPtr<TParametreByte> relu = CreerInterface<TParametreByte>();
  TFSElements::Classe()->Deserialiser(static_cast<IParametreByte*>(relu.get()), elements.Interface());
  EXPECT_EQ(relu->GetValeur(), 200);
}

TEST_F(Parametres, ChaqueMembreRelitSaValeur) {
  TFluxEssai flux;
  auto aller = [&flux]<class T>(const IPtr<T>& p, const typename T::TypeValeur& v) {
    p->SetNom(QStringLiteral("n"));
    p->SetLibererValeur(true);
    p->SetValeur(v);
    flux.Octets();
    flux.FOctets.clear();
    flux.Relire();
    const IPtr<ICustomParametre> lu =
        Parametres::Relire<ICustomParametre>(static_cast<ICustomParametre*>(static_cast<TCustomParametre*>(p.get())), flux);
    auto* objet = dynamic_cast<T*>(lu.get());
    EXPECT_NE(objet, nullptr);
    if (!objet) return;
    EXPECT_EQ(objet->GetValeur(), v);
    EXPECT_TRUE(objet->GetLibererValeur());
  };
  aller(CreerInterface<TParametreBooleen>(), true);
  aller(CreerInterface<TParametreBytes>(), QByteArray("\x00\x01\xFF", 3));
  aller(CreerInterface<TParametreCardinal>(), 4000000000u);
  aller(CreerInterface<TParametreDateTime>(), 45000.25);
  aller(CreerInterface<TParametreDouble>(), -1.5e300);
  aller(CreerInterface<TParametreInt64>(), INT64_MIN);
  aller(CreerInterface<TParametreInteger>(), -7);
  aller(CreerInterface<TParametreIntegerDynArray>(), QList<int32_t>{1, -2, 3});
  // A domain with a cycle above 63 travels whole.
  aller(CreerInterface<TParametreDomaine>(), TypeDomaine{}.Inclure(3).Inclure(150));
  aller(CreerInterface<TParametreDomaine>(), TypeDomaine{}.Inclure(1).Inclure(63));
}

TEST_F(Parametres, AffecterCopieDUnMembreDuMemeTypeEtRefuseLesAutres) {
  const IPtr<TParametreInteger> source = CreerInterface<TParametreInteger>();
  source->SetNom(QStringLiteral("Largeur"));
  source->SetLibererValeur(true);
  source->SetValeur(12);
  const IPtr<TParametreInteger> cible = CreerInterface<TParametreInteger>();
  cible->Affecter(static_cast<IParametreInteger*>(source.get()));
  EXPECT_EQ(cible->GetNom(), "Largeur");
  EXPECT_TRUE(cible->GetLibererValeur());
  EXPECT_EQ(cible->GetValeur(), 12);

  const IPtr<TParametreString> texte = CreerInterface<TParametreString>();
  texte->SetNom(QStringLiteral("autre"));
  texte->SetValeur(QStringLiteral("x"));
  EXPECT_EQ(MessageLeve<EInvalidCast>([&] { cible->Affecter(static_cast<IParametreString*>(texte.get())); }),
            "Transtypage de classe incorrect");
  // The refused copy changed nothing.
  EXPECT_EQ(cible->GetNom(), "Largeur");
  EXPECT_EQ(cible->GetValeur(), 12);
}

TEST_F(Parametres, LesEntreesDuRegistreSontLieesAuxTypesDeValeurs) {
  const IPtr<IMetaInfoClasse> classe = TParametreInteger::DeclarerMetaInfoClasse();
  EXPECT_EQ(classe->GetNom(), "TPARAMETREINTEGER");
  const auto versType = Supports<IAvecMetaInfoTypeDonnee>(classe);
  ASSERT_TRUE(versType);
  const IPtr<IMetaInfo> type = versType->GetMetaInfoTypeDonnee();
  EXPECT_EQ(type->GetNom(), "INTEGER");
  const auto versClasse = Supports<IAvecClasseParametre>(type);
  ASSERT_TRUE(versClasse);
  EXPECT_EQ(versClasse->GetMetaInfoClasseParametre()->GetClasse(), TParametreInteger::StaticClass());

  // A second class for the same type leaves the type linked to the first one.
  const IPtr<IMetaInfoClasse> bis = TParametreEntierBis::DeclarerMetaInfoClasse();
  EXPECT_EQ(Supports<IAvecMetaInfoTypeDonnee>(bis)->GetMetaInfoTypeDonnee(), type);
  EXPECT_EQ(versClasse->GetMetaInfoClasseParametre()->GetClasse(), TParametreInteger::StaticClass());

  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IParametreString")));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IParametreDomaine")));
  const auto domaine = Supports<IAvecMetaInfoTypeDonnee>(TParametreDomaine::DeclarerMetaInfoClasse());
  ASSERT_TRUE(domaine);
  EXPECT_EQ(Supports<IAvecClasseParametre>(domaine->GetMetaInfoTypeDonnee())->GetMetaInfoClasseParametre()->GetClasse(),
            TParametreDomaine::StaticClass());
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IFSElements")));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IAvecClasseArray")));
}

TEST_F(Parametres, UneLectureRateeLaisseLaValeurEtLeDrapeauLuNeDecideRien) {
  const IPtr<TParametreBytes> p = CreerInterface<TParametreBytes>();
  const QByteArray partage("donnees");
  p->SetValeur(partage);
  TFluxEssai flux(QByteArray("\xFF\xFF\xFF\x7F", 4));
  EXPECT_THROW(p->DeserialiserValeur(flux.Interface(), TFSTout::Classe()), Exception);
  EXPECT_EQ(p->GetValeur(), "donnees");

  // A parameter read with its flag set hands back the flag; the value it shares stays whole after it goes.
  const IPtr<TParametreBytes> source = CreerInterface<TParametreBytes>();
  source->SetLibererValeur(true);
  source->SetValeur(partage);
  TFluxEssai aller;
  QByteArray copieLue;
  {
    const IPtr<IParametreBytes> lu = Relire<IParametreBytes>(static_cast<IParametreBytes*>(source.get()), aller);
    ASSERT_TRUE(lu);
    EXPECT_TRUE(lu->GetLibererValeur());
    copieLue = lu->GetValeur();
  }
  EXPECT_EQ(copieLue, "donnees");
  EXPECT_EQ(partage, "donnees");
}

TEST_F(Parametres, LaTraceMontreNomDrapeauEtValeur) {
  const IPtr<TParametreBooleen> p = CreerInterface<TParametreBooleen>();
  p->SetNom(QStringLiteral("Actif"));
  p->SetValeur(true);
  EXPECT_EQ(InterfaceEnTexteIndente(static_cast<IParametreBooleen*>(p.get())),
            "Objet\r\n"
            "  NomMetaInfo\r\n"
            "    TPARAMETREBOOLEEN\r\n"
            "  Nom\r\n"
            "    Actif\r\n"
            "  LibererValeur\r\n"
            "    false\r\n"
            "  Valeur\r\n"
            "    true\r\n");
  const IPtr<TParametreDomaine> d = CreerInterface<TParametreDomaine>();
  d->SetNom(QStringLiteral("Cycles"));
  d->SetValeur(TypeDomaine{}.Inclure(2));
  EXPECT_EQ(ObjetEnTexteXml(d.get()).remove(QChar(0xFEFF)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TPARAMETREDOMAINE</NomMetaInfo>"
            "<Nom>Cycles</Nom><LibererValeur>false</LibererValeur><Valeur>4</Valeur></Objet>");
}
