#include "OutilsFlux.h"
#include "Serialisation/Parametres/MethodesBooleen.h"
#include "Serialisation/Parametres/MethodesByte.h"
#include "Serialisation/Parametres/MethodesBytes.h"
#include "Serialisation/Parametres/MethodesCardinal.h"
#include "Serialisation/Parametres/MethodesDateTime.h"
#include "Serialisation/Parametres/MethodesDouble.h"
#include "Serialisation/Parametres/MethodesInt64.h"
#include "Serialisation/Parametres/MethodesInteger.h"
#include "Serialisation/Parametres/MethodesIntegerDynArray.h"
#include "Serialisation/Parametres/MethodesString.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

QByteArray Texte(const char* texte) {
  const QByteArray utf8(texte);
  const int32_t n = static_cast<int32_t>(utf8.size());
  return QByteArray(reinterpret_cast<const char*>(&n), 4) + utf8;
}

int gVivants = 0;

// A reference-counted node: a name, a value and an optional child, read back through interfaces.
class TNoeud : public TObjetSerialisable {
  ORQ_CLASSE(TNoeud, TObjetSerialisable)
  ORQ_SERIALISABLE(TNoeud)

 public:
  explicit TNoeud(bool) : TObjetSerialisable(true) { ++gVivants; }
  ~TNoeud() override { --gVivants; }

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireChaine(Nom);
    f->EcrireInteger(Valeur);
    f->EcrireInterface(Enfant.get(), format);
    DernierFormat = format;
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    Nom = f->LireChaine();
    Valeur = f->LireInteger();
    Enfant = f->LireInterface(format);
    DernierFormat = format;
  }

  QString Nom;
  int32_t Valeur = 0;
  IPtr<IInterface> Enfant;
  TypeClasseFormatSerialisation DernierFormat = nullptr;
};

// A derived class writes its base's data first, then its own.
class TNoeudDate : public TNoeud {
  ORQ_CLASSE(TNoeudDate, TNoeud)
  ORQ_SERIALISABLE(TNoeudDate)

 public:
  using TNoeud::TNoeud;
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TNoeud::Serialiser(f, format);
    f->EcrireDateTime(Date, false);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TNoeud::Deserialiser(f, format);
    Date = f->LireDateTime(false);
  }
  TDateTime Date = 0;
};

// Forgot its own declaration: it would travel under its base's name.
class TNoeudOublie : public TNoeud {
  ORQ_CLASSE(TNoeudOublie, TNoeud)
 public:
  using TNoeud::TNoeud;
};

// An object owned by its reader (free-on-last-release as the instanciator asks).
class TMessage : public TObjetSerialisable {
  ORQ_CLASSE(TMessage, TObjetSerialisable)
  ORQ_SERIALISABLE(TMessage)

 public:
  explicit TMessage(bool liberer) : TObjetSerialisable(liberer) { ++gVivants; }
  ~TMessage() override { --gVivants; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireChaine(Texte); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { Texte = f->LireChaine(); }
  QString Texte;
};

// Answers the control-data shape with a form of its own: one body for both interfaces, the shape handed to it
// telling which form is asked.
class TControle : public TObjetSerialisable, public IFSDonneesControle {
  ORQ_INTERFACES(TControle, TObjetSerialisable, IFSDonneesControle)
  ORQ_SERIALISABLE(TControle)

 public:
  explicit TControle(bool) : TObjetSerialisable(true) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->EcrireChaine(format == TFSDonneesControle::Classe() ? "contrôle" : "complet");
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    Lu = (format == TFSDonneesControle::Classe() ? "contrôle:" : "") + f->LireChaine();
  }
  QString Lu;
};

// Knows its class entry but offers no shape interface at all.
class TMuet : public TObjetInterfacable, public IAvecMetaInfoClasse {
  ORQ_INTERFACES(TMuet, TObjetInterfacable, IAvecMetaInfoClasse)

 public:
  TMuet() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
};

class TInstanciateurMuet : public TCustomInstanciateur {
  ORQ_CLASSE(TInstanciateurMuet, TCustomInstanciateur)
 public:
  TInstanciateurMuet() : TCustomInstanciateur(TMuet::StaticClass()) {}
  TObject* CreerInstance() override { return Creer<TMuet>(); }
};

IPtr<IMetaInfoClasse> TMuet::GetMetaInfoClasse() {
  const IPtr<IMetaInfoClasse> m = TSingletonMetaInfo::GetMetaInfoClasse(StaticClass());
  if (!Supports<IInstanciateur>(m)) {
    const IPtr<IInstanciateur> i(CreerInterface<TInstanciateurMuet>());
    m->AjouterExtension(IInstanciateur::IID, Supports<IAvecConteneur>(i).get());
  }
  return m;
}

class TPartagee : public TObjetSerialisable {
  ORQ_CLASSE(TPartagee, TObjetSerialisable)
  ORQ_SERIALISABLE(TPartagee)
 public:
  using TObjetSerialisable::TObjetSerialisable;
};

class TChoseSimple : public TObject {
  ORQ_CLASSE(TChoseSimple, TObject)
 public:
  TChoseSimple() = default;
};

template <class T>
T* Objet(const IPtr<IInterface>& i) {
  return dynamic_cast<T*>(i.get());
}

class ObjetSerialisable : public ::testing::Test {
 protected:
  // What each unit declares at start-up, so that a reader knows the classes before any was written.
  void SetUp() override {
    TNoeud::DeclarerMetaInfoClasse();
    TNoeudDate::DeclarerMetaInfoClasse();
    TMessage::DeclarerMetaInfoClasse();
    TControle::DeclarerMetaInfoClasse();
  }
  void TearDown() override { EXPECT_EQ(gVivants, 0) << "objets perdus ou libérés deux fois"; }
};

TEST_F(ObjetSerialisable, ObjetSimpleAExactementSesOctets) {
  TFluxEssai flux;
  const IPtr<IInterface> noeud(CreerInterface<TNoeud>(true)->CommeIInterface());
  Objet<TNoeud>(noeud)->Nom = "a";
  Objet<TNoeud>(noeud)->Valeur = 7;
  flux->EcrireInterface(noeud.get(), TFSTout::Classe());
  EXPECT_EQ(flux.Octets(), Texte("TNOEUD") + Texte("a") + Hex("07000000") + Texte("NIL"));
}

TEST_F(ObjetSerialisable, ArbreDObjetsFaitLAllerRetour) {
  TFluxEssai flux;
  {
    const IPtr<IInterface> racine(CreerInterface<TNoeud>(true)->CommeIInterface());
    auto* feuille = Creer<TNoeudDate>(true);
    feuille->Nom = "feuille";
    feuille->Valeur = -3;
    feuille->Date = 45000.5;
    Objet<TNoeud>(racine)->Nom = "racine";
    Objet<TNoeud>(racine)->Enfant = IPtr<IInterface>(feuille->CommeIInterface());
    flux->EcrireInterface(racine.get(), TFSTout::Classe());
  }
  EXPECT_EQ(gVivants, 0);
  flux.Relire();
  const IPtr<IInterface> relu = flux->LireInterface(TFSTout::Classe());
  ASSERT_NE(Objet<TNoeud>(relu), nullptr);
  EXPECT_EQ(Objet<TNoeud>(relu)->Nom, "racine");
  EXPECT_EQ(Objet<TNoeud>(relu)->DernierFormat, TFSTout::Classe());
  const auto* feuille = Objet<TNoeudDate>(Objet<TNoeud>(relu)->Enfant);
  ASSERT_NE(feuille, nullptr);
  EXPECT_EQ(feuille->Nom, "feuille");
  EXPECT_EQ(feuille->Valeur, -3);
  EXPECT_EQ(feuille->Date, 45000.5);
  EXPECT_EQ(feuille->Enfant, nullptr);
  EXPECT_EQ(flux.Position(), flux.Octets().size());
}

TEST_F(ObjetSerialisable, ObjetPossedeParSonLecteur) {
  TFluxEssai flux;
  {
    const auto message = CreerUnique<TMessage>(false);
    message->Texte = "abc";
    flux->EcrireObjet(message.get(), nullptr);
    flux->EcrireObjet(nullptr, nullptr);
  }
  EXPECT_EQ(flux.Octets(), Texte("TMESSAGE") + Texte("abc") + Texte("NIL"));
  flux.Relire();
  const std::unique_ptr<TMessage> relu(dynamic_cast<TMessage*>(flux->LireObjet(TFSTout::Classe())));
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->Texte, "abc");
  EXPECT_FALSE(relu->LibererAuDernierRelease());
  EXPECT_EQ(relu->RefCount(), 0);
  EXPECT_EQ(flux->LireObjet(TFSTout::Classe()), nullptr);

  // An object that frees itself at its last release reaches the caller alive, with one reference counted.
  TFluxEssai noeud(Texte("TNOEUD") + Texte("n") + Hex("01000000") + Texte("NIL"));
  auto* lu = dynamic_cast<TNoeud*>(noeud->LireObjet(TFSTout::Classe()));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->Nom, "n");
  EXPECT_EQ(lu->RefCount(), 1);
  IPtr<IInterface>::Adopter(lu->CommeIInterface());
}

TEST_F(ObjetSerialisable, UnFluxNeFaitJamaisPrendreUnObjetPourUnAutre) {
  TFluxEssai flux(Texte("TNOEUD") + Texte("x") + Hex("01000000") + Texte("NIL"));
  EXPECT_THROW(LireInterfaceDe<IFSDonneesControle>(flux.Interface(), TFSTout::Classe()), Exception);
}

TEST_F(ObjetSerialisable, ObjetAMoitieLuEstLibere) {
  for (const QByteArray& octets : {Texte("TMESSAGE") + Hex("0500"), Texte("TNOEUD") + Texte("x") + Hex("01")}) {
    TFluxEssai flux(octets);
    EXPECT_THROW(flux->LireObjet(TFSTout::Classe()), Exception);
    flux.Relire();
    EXPECT_THROW(flux->LireInterface(TFSTout::Classe()), Exception);
  }
}

// A formatter whose closing of an object's section fails, as a text formatter does on a malformed end.
class TFormateurFinObjetRefusee : public TBinaryFormatter {
  ORQ_CLASSE(TFormateurFinObjetRefusee, TBinaryFormatter)
 public:
  using TBinaryFormatter::TBinaryFormatter;
  void DebutSectionLecture(const QString& nom) override { FSections.append(nom); }
  void FinSectionLecture() override {
    if (FSections.takeLast() == "Objet") throw Exception(QStringLiteral("fin d'objet illisible"));
  }

 private:
  QStringList FSections;
};

TEST_F(ObjetSerialisable, ObjetLuPuisFinDeSectionRefuseeEstLibere) {
  QByteArray octets = Texte("TMESSAGE") + Texte("abc");
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TFormateurFinObjetRefusee>(QStringConverter::Utf8, &tampon, false);
  EXPECT_EQ(MessageLeve([&] { formateur->LireObjet(TFSTout::Classe()); }), "fin d'objet illisible");
  tampon.seek(0);
  EXPECT_THROW(formateur->LireInterface(TFSTout::Classe()), Exception);
}

TEST_F(ObjetSerialisable, ErreursDeLectureNommentLeurCause) {
  TSingletonMetaInfo::GetMetaInfo(TGUID::Litteral("{3C8E1A52-6B7D-4F90-A1B2-C3D4E5F60718}"), "TPartagee");
  TFluxEssai partage;
  {
    const IPtr<IInterface> p(CreerInterface<TPartagee>(true)->CommeIInterface());
    partage->EcrireInterface(p.get(), nullptr);
  }
  EXPECT_EQ(partage.Octets(), Texte("TPARTAGEE"));

  const std::pair<QByteArray, const char*> cas[] = {
      {Texte("TINCONNUE"), "Les méta-informations de nom \"TINCONNUE\" sont incomplètes ou manquantes."},
      {Texte("tpartagee"), "Les méta-informations de nom \"tpartagee\" sont incomplètes ou manquantes."},
      {Texte("IFSTout"), "Pas d'instanciateur pour les méta-informations de nom IFSTout"},
  };
  for (const auto& [octets, message] : cas) {
    TFluxEssai flux(octets);
    EXPECT_EQ(MessageLeve([&] { flux->LireInterface(TFSTout::Classe()); }), message);
  }
  TFluxEssai classe(Texte("IFSTout"));
  EXPECT_EQ(MessageLeve([&] { classe->LireClasse(); }), "Le type IFSTout n'est pas une classe");
  TFluxEssai classeMessage(Texte("tmessage"));
  EXPECT_EQ(classeMessage->LireClasse(), TMessage::StaticClass());
}

TEST_F(ObjetSerialisable, ErreursDEcritureNommentLeurCause) {
  TFluxEssai flux;
  const IPtr<IAvecConteneur> sansMetaInfo(CreerInterface<TContexteSerialisation>());
  EXPECT_EQ(MessageLeve([&] { flux->EcrireInterface(sansMetaInfo.get(), nullptr); }), "L'interface ne supporte pas IAvecMetaInfoClasse");
  TChoseSimple chose;
  EXPECT_EQ(MessageLeve([&] { flux->EcrireObjet(&chose, nullptr); }), "La classe TChoseSimple n'implémente pas IInterface");
  const IPtr<IInterface> oublie(CreerInterface<TNoeudOublie>(true)->CommeIInterface());
  EXPECT_EQ(MessageLeve([&] { flux->EcrireInterface(oublie.get(), nullptr); }), "La classe TNoeudOublie n'est pas déclarée sérialisable");
}

TEST_F(ObjetSerialisable, DeclarationUniqueParClasseEtInstanciateurs) {
  const IPtr<IMetaInfoClasse> m = TNoeudDate::DeclarerMetaInfoClasse();
  EXPECT_EQ(TNoeudDate::DeclarerMetaInfoClasse(), m);
  EXPECT_EQ(m->GetNom(), "TNOEUDDATE");
  EXPECT_EQ(m->GetParent()->GetNom(), "TNOEUD");
  EXPECT_EQ(Supports<IInstanciateur>(m), Supports<IInstanciateur>(TNoeudDate::DeclarerMetaInfoClasse()));

  const IPtr<IMetaInfoClasse> mm = TMessage::DeclarerMetaInfoClasse();
  std::unique_ptr<TObject> parInstanciateur(Supports<IInstanciateur>(mm)->CreerInstance());
  auto* message = dynamic_cast<TMessage*>(parInstanciateur.get());
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(message->LibererAuDernierRelease());
  parInstanciateur.release();
  delete message;

  TObject* seLibere = Supports<IInstanciateurObjetSerialisable>(mm)->CreerObjetSerialisable(true);
  EXPECT_EQ(gVivants, 1);
  auto* messageSeLibere = dynamic_cast<TMessage*>(seLibere);
  ASSERT_NE(messageSeLibere, nullptr);
  { const IPtr<IInterface> reference(messageSeLibere->CommeIInterface()); }
  EXPECT_EQ(gVivants, 0);
}

TEST_F(ObjetSerialisable, FormeSousUneFormePlusEtroite) {
  TFluxEssai flux;
  {
    const IPtr<IInterface> noeud(CreerInterface<TNoeud>(true)->CommeIInterface());
    flux->EcrireInterface(noeud.get(), TFSDonneesControle::Classe());
    EXPECT_EQ(Objet<TNoeud>(noeud)->DernierFormat, TFSDonneesControle::Classe());
    const IPtr<IInterface> controle(CreerInterface<TControle>(true)->CommeIInterface());
    flux->EcrireInterface(controle.get(), TFSDonneesControle::Classe());
    flux->EcrireInterface(controle.get(), TFSTout::Classe());
    const IPtr<IInterface> muet(CreerInterface<TMuet>()->CommeIInterface());
    flux->EcrireInterface(muet.get(), TFSTout::Classe());
  }
  EXPECT_EQ(flux.Octets(), Texte("TNOEUD") + Texte("") + Hex("00000000") + Texte("NIL") + Texte("TCONTROLE") +
                             Texte("contrôle") + Texte("TCONTROLE") + Texte("complet") + Texte("TMUET"));
  flux.Relire();
  const IPtr<IInterface> noeud = flux->LireInterface(TFSDonneesControle::Classe());
  EXPECT_EQ(Objet<TNoeud>(noeud)->DernierFormat, TFSDonneesControle::Classe());
  EXPECT_EQ(Objet<TControle>(flux->LireInterface(TFSDonneesControle::Classe()))->Lu, "contrôle:contrôle");
  EXPECT_EQ(Objet<TControle>(flux->LireInterface(TFSTout::Classe()))->Lu, "complet");
  EXPECT_NE(Objet<TMuet>(flux->LireInterface(TFSTout::Classe())), nullptr);
  EXPECT_EQ(flux.Position(), flux.Octets().size());

  TChoseSimple chose;
  TFSTout::Classe()->SerialiserObjet(&chose, flux.Interface());
  EXPECT_EQ(flux.Position(), flux.Octets().size());
}

TEST_F(ObjetSerialisable, ReferencesDObjetEtDeClasseDecritesLuesPourCeQuElLesSont) {
  TFluxEssai flux;
  TNoeud* noeud = nullptr;
  auto message = CreerUnique<TMessage>(false);
  TMessage* reference = message.get();
  flux->Write(&reference, {}, TypeInfo<TMessage*>());
  EXPECT_EQ(flux.Octets(), Texte("TMESSAGE"));

  // The stream names a class: an object variable never receives it, and a foreign class is refused.
  flux.Relire();
  TMessage* lu = reference;
  flux->Read(&lu, {}, TypeInfo<TMessage*>());
  EXPECT_EQ(lu, reference);
  flux.Relire();
  EXPECT_EQ(MessageLeve([&] { flux->Read(&noeud, {}, TypeInfo<TNoeud*>()); }), "La classe TMessage lue dans le flux ne descend pas de TNoeud");
  EXPECT_EQ(noeud, nullptr);
  flux.Relire();
  TClass classe = nullptr;
  EXPECT_THROW(flux->Read(&classe, {}, TypeInfoReferenceClasse<TNoeud>()), Exception);
  EXPECT_EQ(classe, nullptr);
  flux.Relire();
  flux->Read(&classe, {}, TypeInfoReferenceClasse<TObjetSerialisable>());
  EXPECT_EQ(classe, TMessage::StaticClass());
}

TEST(ContexteSerialisation, NomsExactsEtParent) {
  const IPtr<IContexteSerialisation> parent(CreerInterface<TContexteSerialisation>());
  const IPtr<IContexteSerialisation> enfant(CreerInterface<TContexteSerialisation>(parent.get()));
  TChoseSimple chose;
  parent->SetObjet("Session", &chose);
  TObject* trouve = nullptr;
  EXPECT_TRUE(enfant->TryGetObjet("Session", trouve));
  EXPECT_EQ(trouve, &chose);
  EXPECT_FALSE(enfant->TryGetObjet("session", trouve));
  EXPECT_EQ(trouve, nullptr);
  EXPECT_EQ(MessageLeve([&] { enfant->GetObjet("Inconnu"); }), "Élément introuvable");
  EXPECT_THROW(enfant->GetInterface("Inconnu"), Exception);
  enfant->SetObjet("Absent", nullptr);

  auto* service = Creer<TContexteSerialisation>();
  const IPtr<IInterface> temoin(service->CommeIInterface());
  enfant->SetInterface("Service", temoin.get());
  EXPECT_EQ(service->RefCount(), 2);
  IPtr<IInterface> trouvee;
  EXPECT_FALSE(parent->TryGetInterface("Service", trouvee));  // the parent does not see its child's names
  EXPECT_EQ(enfant->GetInterface("Service"), temoin);
  enfant->SetInterface("Service", nullptr);
  EXPECT_EQ(service->RefCount(), 1);
}

QStringList gOrdreLiberation;

class TTemoinLiberation : public TObjetInterfacable {
  ORQ_CLASSE(TTemoinLiberation, TObjetInterfacable)
 public:
  explicit TTemoinLiberation(QString nom) : TObjetInterfacable(TLiberation::AuDernierRelease), FNom(std::move(nom)) {}
  ~TTemoinLiberation() override { gOrdreLiberation.append(FNom); }

 private:
  QString FNom;
};

class TContexteTemoin : public TContexteSerialisation {
  ORQ_CLASSE(TContexteTemoin, TContexteSerialisation)
 public:
  using TContexteSerialisation::TContexteSerialisation;
  ~TContexteTemoin() override { gOrdreLiberation.append("parent"); }
};

TEST(ContexteSerialisation, RelacheSesInterfacesAvantSonParent) {
  gOrdreLiberation.clear();
  {
    IPtr<IContexteSerialisation> enfant;
    {
      const IPtr<IContexteSerialisation> parent(CreerInterface<TContexteTemoin>());
      enfant = CreerInterface<TContexteSerialisation>(parent.get());
    }
    const IPtr<IInterface> temoin(CreerInterface<TTemoinLiberation>("interface")->CommeIInterface());
    enfant->SetInterface("Service", temoin.get());
  }
  EXPECT_EQ(gOrdreLiberation, QStringList({"interface", "parent"}));
}

// ---- Basic types ----

TEST(MethodesTypesDeBase, OctetSurQuatreOctetsEtValeursRelues) {
  TFluxEssai flux;
  TMethodesByte::Serialiser(200, flux.Interface(), TFSTout::Classe());
  TMethodesDateTime::Serialiser(45000.25, flux.Interface(), TFSTout::Classe());
  TMethodesBytes::Serialiser(Hex("01"), flux.Interface(), TFSTout::Classe());
  EXPECT_EQ(flux.Octets().left(4), Hex("C8000000"));
  flux.Relire();
  EXPECT_EQ(TMethodesByte::Deserialiser(flux.Interface(), TFSTout::Classe()), 200);
  EXPECT_EQ(TMethodesDateTime::Deserialiser(flux.Interface(), TFSTout::Classe()), 45000.25);
  EXPECT_EQ(TMethodesBytes::Deserialiser(flux.Interface(), TFSTout::Classe()), Hex("01"));

  QString texte = "x";
  QByteArray octets = "y";
  QList<int32_t> entiers{1};
  TMethodesString::Vider(texte, false);
  TMethodesBytes::Vider(octets, true);
  TMethodesIntegerDynArray::Vider(entiers, false);
  EXPECT_TRUE(texte.isEmpty() && octets.isEmpty() && entiers.isEmpty());
}

TEST(MethodesTypesDeBase, MetaInformationsParGuidEtParNoms) {
  struct Cas {
    std::function<IPtr<IMetaInfo>()> declarer;
    TGUID guid;
    QStringList noms;
  };
  const Cas cas[] = {
      {&TMethodesBooleen::DeclarerMetaInfo, TMethodesBooleen::Guid, {"boolean"}},
      {&TMethodesByte::DeclarerMetaInfo, TMethodesByte::Guid, {"Byte"}},
      {&TMethodesBytes::DeclarerMetaInfo, TMethodesBytes::Guid, {"TBytes", "tbytedynarray"}},
      {&TMethodesCardinal::DeclarerMetaInfo, TMethodesCardinal::Guid, {"cardinal", "LongWord", "longcard", "UInt32"}},
      {&TMethodesDateTime::DeclarerMetaInfo, TMethodesDateTime::Guid, {"TDATETIME"}},
      {&TMethodesDouble::DeclarerMetaInfo, TMethodesDouble::Guid, {"double", "real"}},
      {&TMethodesInt64::DeclarerMetaInfo, TMethodesInt64::Guid, {"int64"}},
      {&TMethodesInteger::DeclarerMetaInfo, TMethodesInteger::Guid, {"integer", "LongInt"}},
      {&TMethodesIntegerDynArray::DeclarerMetaInfo, TMethodesIntegerDynArray::Guid, {"TIntegerDynArray"}},
      {&TMethodesString::DeclarerMetaInfo, TMethodesString::Guid, {"String"}},
  };
  for (const Cas& c : cas) {
    const IPtr<IMetaInfo> m = c.declarer();
    SCOPED_TRACE(m->GetNom().toStdString());
    EXPECT_EQ(c.declarer(), m);
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(c.guid, ""), m);
    for (const QString& nom : c.noms) EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(nom), m) << nom.toStdString();
  }
}

}  // namespace
