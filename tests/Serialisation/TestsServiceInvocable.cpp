// Invocable interfaces end to end: a declared interface, its description, a proxy and a dispatcher meeting
// through bytes in one process, and the concentrator's table recycling.

#include "Serialisation/Services/ServiceInvocable.h"

#include "OutilsFlux.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

struct TypePoint {
  int32_t X;
  int32_t Y;
  QString Nom;
};
ORQ_RECORD(TypePoint, ORQ_CHAMP(X), ORQ_CHAMP(Y), ORQ_CHAMP(Nom))

ORQ_INTERFACE_INVOCABLE(IFiche, IInterface, "{3C1B7F52-9E04-4A8D-8B6E-2F5A1C9D0E73}",
                        (QString, Titre),
                        (void, Renommer, (const QString&, Titre)))

ORQ_INTERFACE_INVOCABLE(IEssaiAppel, IInterface, "{6A0C2E91-4B7D-4F35-A1C8-93D2E5F7B014}",
                        (int32_t, F, (int32_t, A), (QString&, S)),
                        (void, Vider),
                        (void, Lire, (const QString&, Cle), (double&, Valeur, out)),
                        (double, Somme, (TTableauOuvert<double>, Termes)),
                        (TypePoint, Deplacer, (const TypePoint&, Point), (int32_t, Dx)),
                        (QList<QString>, Inverser, (const QList<QString>&, Textes)),
                        (IPtr<IFiche>, Copier, (IPtr<IFiche>, Fiche)),
                        (void, Echouer, (int32_t, Genre)))

ORQ_INTERFACE_INVOCABLE(IEssaiDerive, IEssaiAppel, "{0F4E8A23-7C19-4D6B-B2E5-C81A93F40D57}",
                        (int32_t, Tripler, (int32_t, A)))

class TFiche : public TObjetSerialisable, public IFiche {
  ORQ_INTERFACES(TFiche, TObjetSerialisable, IFiche)
  ORQ_SERIALISABLE(TFiche)

 public:
  explicit TFiche(bool /*liberer*/ = true) : TObjetSerialisable(true) {}
  QString Titre() override { return FTitre; }
  void Renommer(const QString& titre) override { FTitre = titre; }
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation /*format*/) override { f->EcrireChaine(FTitre); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation /*format*/) override { FTitre = f->LireChaine(); }

 private:
  QString FTitre;
};

class EEssaiSerialisable : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EEssaiSerialisable, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

class TEssaiAppel : public TObjetInterfacable, public IEssaiDerive {
  ORQ_INTERFACES(TEssaiAppel, TObjetInterfacable, IEssaiDerive)

 public:
  TEssaiAppel() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t F(int32_t a, QString& s) override {
    RecuS = s;
    s = QStringLiteral("%1+%2").arg(s).arg(a);
    return a * 10;
  }
  void Vider() override { ++NombreVider; }
  void Lire(const QString& cle, double& valeur) override { valeur = cle.size() + 0.5; }
  double Somme(TTableauOuvert<double> termes) override {
    double s = 0;
    for (double t : termes) s += t;
    return s;
  }
  TypePoint Deplacer(const TypePoint& p, int32_t dx) override { return {p.X + dx, p.Y, p.Nom + QStringLiteral("'")}; }
  QList<QString> Inverser(const QList<QString>& textes) override { return {textes.rbegin(), textes.rend()}; }
  IPtr<IFiche> Copier(IPtr<IFiche> fiche) override {
    IPtr<IFiche> copie(CreerInterface<TFiche>());
    copie->Renommer(fiche ? fiche->Titre() + QStringLiteral(" (copie)") : QStringLiteral("vide"));
    return copie;
  }
  void Echouer(int32_t genre) override {
    if (genre == 1) throw EEssaiSerialisable(QStringLiteral("refus sérialisable"));
    if (genre == 2) throw EConvertError(QStringLiteral("conversion impossible"));
    throw std::runtime_error("runtime");
  }
  int32_t Tripler(int32_t a) override { return 3 * a; }

  QString RecuS;
  int NombreVider = 0;
};

// A proxy and a dispatcher over bytes, keeping the last request and answer.
struct TLiaisonEssai {
  IPtr<TEssaiAppel> Objet;
  TServiteurInvocable Serviteur;
  QByteArray DerniereRequete;
  TReponseAppel DerniereReponse;
  IPtr<IEssaiDerive> Proxy;

  TLiaisonEssai()
      : Objet(CreerInterface<TEssaiAppel>()), Serviteur(ServiteurDe<IEssaiDerive>(IPtr<IEssaiDerive>(Objet.get()))) {
    TFiche::DeclarerMetaInfoClasse();
    EEssaiSerialisable::DeclarerMetaInfoClasse();
    Proxy = CreerProxy<IEssaiDerive>([this](const TGUID& /*guid*/, int32_t numero, const QByteArray& requete) {
      DerniereRequete = requete;
      DerniereReponse = Serviteur.Servir(numero, requete);
      return DerniereReponse;
    });
  }
};

QByteArray Chaine(const QByteArray& utf8) { return Entier(static_cast<int32_t>(utf8.size())) + utf8; }

}  // namespace

TEST(ServiceInvocable, DescriptionNumeroteLesMethodesDepuisTroisParentsDabord) {
  const IPtr<IInfoServiceInvocable> d = DescriptionLocale<IEssaiDerive>();
  EXPECT_EQ(d->GetGuidService(), IEssaiDerive::IID);
  ASSERT_EQ(d->GetNombreMethodes(), 3 + 8 + 1);
  EXPECT_EQ(d->GetMethodes(0)->Nom, "QueryInterface");
  EXPECT_EQ(d->GetMethodes(2)->Nom, "_Release");
  EXPECT_EQ(d->GetMethodes(IEssaiAppel::Numero_F)->Nom, "F");
  EXPECT_EQ(IEssaiAppel::Numero_F, 3);
  EXPECT_EQ(IEssaiDerive::Numero_Tripler, 11);
  EXPECT_EQ(d->GetMethodes(11)->Nom, "Tripler");
  EXPECT_EQ(d->ChercherMethode(QStringLiteral("tripler")), d->GetMethodes(11));

  const TInfoMethodeServiceInvocable* f = d->GetMethodes(3);
  ASSERT_EQ(f->GetNombreParametres(), 3);
  EXPECT_EQ(f->GetParametres(0)->Nom, "Result");
  EXPECT_EQ(f->GetParametres(0)->Modes, (TypeModesParametre{mpSortant}));
  EXPECT_EQ(f->GetParametres(1)->Modes, (TypeModesParametre{mpEntrant}));
  EXPECT_EQ(f->GetParametres(2)->Modes, (TypeModesParametre{mpEntrant, mpSortant, mpParReference}));
  const TInfoMethodeServiceInvocable* lire = d->GetMethodes(5);
  EXPECT_EQ(lire->GetParametres(0)->Modes, (TypeModesParametre{mpEntrant}));  // const of 8 bytes: by value
  EXPECT_EQ(lire->GetParametres(1)->Modes, (TypeModesParametre{mpSortant, mpParReference}));
  // The type description of the interface lists the same methods.
  EXPECT_EQ(TypeInfo<IPtr<IEssaiAppel>>()->Methodes.size(), 8u);
  EXPECT_FALSE(d->EstSansSortie(false));
  EXPECT_FALSE(DescriptionLocale<IFiche>()->EstSansSortie(false));
}

TEST(ServiceInvocable, AllerRetourRequeteEntreesPuisReponseSortiesEnOrdreInverse) {
  TLiaisonEssai l;
  QString s = QStringLiteral("é");
  EXPECT_EQ(l.Proxy->F(7, s), 70);
  EXPECT_EQ(l.Objet->RecuS, "é");
  EXPECT_EQ(s, "é+7");
  // Request: A then S. Answer: S then the result.
  EXPECT_EQ(l.DerniereRequete, Entier(7) + Chaine("\xc3\xa9"));
  EXPECT_EQ(l.DerniereReponse.Sortie, Chaine("\xc3\xa9+7") + Entier(70));
  EXPECT_TRUE(l.DerniereReponse.Exception.isEmpty());
}

TEST(ServiceInvocable, TypesDeParametresTraversent) {
  TLiaisonEssai l;
  l.Proxy->Vider();
  EXPECT_EQ(l.Objet->NombreVider, 1);
  EXPECT_TRUE(l.DerniereRequete.isEmpty());

  double valeur = 0;
  l.Proxy->Lire(QStringLiteral("abc"), valeur);
  EXPECT_EQ(valeur, 3.5);

  const QList<double> termes{1.5, 2.5, 3};
  EXPECT_EQ(l.Proxy->Somme(termes), 7);
  EXPECT_EQ(l.DerniereRequete.left(4), Entier(2));  // the count minus one, then the elements
  EXPECT_EQ(l.Proxy->Somme({}), 0);
  EXPECT_EQ(l.DerniereRequete, Entier(-1));

  const TypePoint p = l.Proxy->Deplacer({1, 2, QStringLiteral("A")}, 5);
  EXPECT_EQ(p.X, 6);
  EXPECT_EQ(p.Y, 2);
  EXPECT_EQ(p.Nom, "A'");

  EXPECT_EQ(l.Proxy->Inverser({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
            (QList<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
  EXPECT_EQ(l.Proxy->Inverser({}), QList<QString>{});

  IPtr<IFiche> fiche(CreerInterface<TFiche>());
  fiche->Renommer(QStringLiteral("Plan"));
  const IPtr<IFiche> copie = l.Proxy->Copier(fiche);
  ASSERT_TRUE(copie);
  EXPECT_EQ(copie->Titre(), "Plan (copie)");
  EXPECT_EQ(l.Proxy->Copier(nullptr)->Titre(), "vide");

  EXPECT_EQ(l.Proxy->Tripler(4), 12);
}

TEST(ServiceInvocable, ExceptionDuServeurLeveeChezLAppelant) {
  TLiaisonEssai l;
  try {
    l.Proxy->Echouer(1);
    FAIL();
  } catch (const EEssaiSerialisable& e) {
    EXPECT_EQ(e.Message(), "refus sérialisable");
  }
  try {
    l.Proxy->Echouer(2);
    FAIL();
  } catch (const EExceptionRendueSerialisable& e) {
    EXPECT_EQ(e.Message(), "conversion impossible");
    EXPECT_EQ(e.NomClasseExceptionOrigine(), "EConvertError");
  }
  try {
    l.Proxy->Echouer(3);
    FAIL();
  } catch (const EExceptionRendueSerialisable& e) {
    EXPECT_EQ(e.Message(), "runtime");
    EXPECT_EQ(e.NomClasseExceptionOrigine(), "std::runtime_error");
  }
}

TEST(ServiceInvocable, NumeroDeMethodeHorsDescriptionRefuseSansRienConstruire) {
  TLiaisonEssai l;
  for (int32_t numero : {-1, 0, 2, 12, 1000}) {
    const TReponseAppel r = l.Serviteur.Servir(numero, QByteArray());
    ASSERT_FALSE(r.Exception.isEmpty()) << numero;
    EXPECT_TRUE(r.Sortie.isEmpty());
    EXPECT_EQ(MessageLeve([&] { LeverExceptionReponse(r.Exception); }),
              Format(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, QStringLiteral("IEssaiDerive")}));
  }
}

TEST(ServiceInvocable, RequeteTronqueeOuForgeeRefusee) {
  TLiaisonEssai l;
  // Inverser with a list announcing a million texts in a few bytes.
  const TReponseAppel r = l.Serviteur.Servir(IEssaiAppel::Numero_Inverser, Entier(1000000) + Chaine("a"));
  EXPECT_EQ(MessageLeve([&] { LeverExceptionReponse(r.Exception); }), "Erreur de lecture du flux");
  const TReponseAppel r2 = l.Serviteur.Servir(IEssaiAppel::Numero_F, Entier(1).left(2));
  EXPECT_FALSE(r2.Exception.isEmpty());
}

TEST(ServiceInvocable, DescriptionRecueCompareeALaLocale) {
  const IPtr<IInfoServiceInvocable> locale = DescriptionLocale<IEssaiAppel>();
  // A description crosses as the object itself, through the shape: write it and read it into a new one.
  auto recevoir = [&](TypeClasseFormatSerialisation format, auto&& alterer) {
    TFluxEssai flux;
    format->SerialiserObjet(static_cast<TInfoServiceInvocable*>(locale.get()), flux.Interface());
    flux.Relire();
    const IPtr<TInfoServiceInvocable> recue = CreerInterface<TInfoServiceInvocable>();
    IPtr<IInfoServiceInvocable> garde(recue);
    format->DeserialiserObjet(recue.get(), flux.Interface());
    alterer(recue.get());
    return garde;
  };
  TLiaisonEssai l;
  int appels = 0;
  auto canal = [&](const TGUID&, int32_t numero, const QByteArray& requete) {
    ++appels;
    return l.Serviteur.Servir(numero, requete);
  };

  const IPtr<IInfoServiceInvocable> v1 = recevoir(TFSSerialisationGeneriqueV1::Classe(), [](TInfoServiceInvocable*) {});
  EXPECT_EQ(v1->GetAutorisationsSpeciales(), 256);
  const IPtr<IInterface> proxy = CreerProxyDepuisDescription(v1.get(), canal);
  // The local description is the one in force, its security mask included.
  EXPECT_EQ(Supports<IAvecInfoServiceInvocable>(proxy)->GetInfoServiceInvocable(), locale);
  QString s = QStringLiteral("a");
  EXPECT_EQ(Supports<IEssaiAppel>(proxy)->F(2, s), 20);
  EXPECT_EQ(appels, 1);

  const IPtr<IInfoServiceInvocable> alteree = recevoir(TFSTout::Classe(), [](TInfoServiceInvocable* r) {
    r->GetMethodes(IEssaiAppel::Numero_F)->GetParametres(1)->ModesAPriori = {mpEntrant, mpSortant, mpParReference};
    r->GetMethodes(IEssaiAppel::Numero_F)->CalculerDisposition();
  });
  EXPECT_EQ(MessageLeve([&] { CreerProxyDepuisDescription(alteree.get(), canal); }),
            Format(InfoServiceInvocable_RS_DescriptionDifferente_SS, {QStringLiteral("IEssaiAppel"), QStringLiteral("F.A")}));
  EXPECT_EQ(appels, 1);
}

// Declared here and used nowhere else: only its received description can make it known.
ORQ_INTERFACE_INVOCABLE(IEssaiJamaisAppelee, IInterface, "{5D1A7C3E-2B48-4E96-A0F7-1C93B6E2D845}",
                        (int32_t, Doubler, (int32_t, A)))

TEST(ServiceInvocable, UneInterfaceDeclareeEstConnueAvantTouteUtilisationLocale) {
  const IPtr<IInfoServiceInvocable> description = ChercherDescriptionLocale(IEssaiJamaisAppelee::IID);
  ASSERT_TRUE(description);
  EXPECT_EQ(description->GetNomService(), QStringLiteral("IEssaiJamaisAppelee"));
  EXPECT_EQ(description->GetNombreMethodes(), 4);
  EXPECT_FALSE(ChercherDescriptionLocale(TGUID::DepuisChaine(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"))));
}

// ---- Frames kept between calls ----

namespace {

ORQ_INTERFACE_INVOCABLE(IEssaiCadres, IInterface, "{8E2D4B17-5A3C-4F09-9C61-D7B0A2E4F358}",
                        (void, Donner, (int32_t, Mode), (QString&, Texte, out), (IPtr<IFiche>&, Fiche, out)),
                        (int32_t, Imbriquer, (int32_t, Profondeur), (const QString&, Texte)),
                        (void, Garder, (const QString&, Texte)))

class TEssaiCadres : public TObjetInterfacable, public IEssaiCadres {
  ORQ_INTERFACES(TEssaiCadres, TObjetInterfacable, IEssaiCadres)

 public:
  TEssaiCadres() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Mode 1 fills the outputs, mode 0 leaves them as they came.
  void Donner(int32_t mode, QString& texte, IPtr<IFiche>& fiche) override {
    VusVides.push_back(texte.isEmpty() && !fiche);
    if (mode == 1) {
      texte = QStringLiteral("rempli");
      fiche = IPtr<IFiche>(CreerInterface<TFiche>());
      fiche->Renommer(QStringLiteral("neuve"));
    }
  }
  // Calls itself through the proxy down to depth 0, each level adding a letter.
  int32_t Imbriquer(int32_t profondeur, const QString& texte) override {
    if (profondeur == 0) return static_cast<int32_t>(texte.size());
    return Proxy->Imbriquer(profondeur - 1, texte + u'x') + 100;
  }

  void Garder(const QString& texte) override { Gardes.append(texte); }

  std::vector<bool> VusVides;
  QStringList Gardes;
  IEssaiCadres* Proxy = nullptr;
};

struct TLiaisonCadres {
  IPtr<TEssaiCadres> Objet{CreerInterface<TEssaiCadres>()};
  TServiteurInvocable Serviteur = ServiteurDe<IEssaiCadres>(IPtr<IEssaiCadres>(Objet.get()));
  IPtr<IEssaiCadres> Proxy = CreerProxy<IEssaiCadres>(
      [this](const TGUID&, int32_t numero, const QByteArray& requete) { return Serviteur.Servir(numero, requete); });
  TLiaisonCadres() {
    TFiche::DeclarerMetaInfoClasse();
    Objet->Proxy = Proxy.get();
  }
};

}  // namespace

// A call finds its values empty whatever the call before left in the frame, on both sides; the caller's own
// objects are not held once the call is over.
TEST(ServiceInvocable, UnAppelNeVoitRienDuPrecedent) {
  TLiaisonCadres l;
  struct Cas {
    int32_t Mode;
    const char* Attendu;
    bool FicheRendue;
  };
  for (const Cas& c : {Cas{1, "rempli", true}, Cas{0, "", false}, Cas{1, "rempli", true}, Cas{0, "", false}}) {
    QString texte = QStringLiteral("de l'appelant");
    IPtr<IFiche> fiche(CreerInterface<TFiche>());
    l.Proxy->Donner(c.Mode, texte, fiche);
    EXPECT_EQ(texte, QString::fromUtf8(c.Attendu)) << c.Mode;
    EXPECT_EQ(bool(fiche), c.FicheRendue) << c.Mode;
    if (fiche) {
      EXPECT_EQ(fiche->Titre(), "neuve");
    }
  }
  EXPECT_EQ(l.Objet->VusVides, std::vector<bool>(4, true));

  IPtr<IFiche> fiche(CreerInterface<TFiche>());
  fiche->Renommer(QStringLiteral("Plan"));
  const auto references = [&] {
    const int32_t n = fiche->_AddRef();
    fiche->_Release();
    return n - 1;
  };
  TLiaisonEssai essai;
  const int32_t avant = references();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(essai.Proxy->Copier(fiche)->Titre(), "Plan (copie)");
  EXPECT_EQ(references(), avant);
}

// A text that the implementation keeps stays as it came: the next call reads its text into room of the frame's
// own, never into the kept one.
TEST(ServiceInvocable, TexteGardeParLImplementationIntact) {
  TLiaisonCadres l;
  const QStringList textes = {QStringLiteral("premier"), QStringLiteral("deuxième"), QStringLiteral("3"), QString(),
                              QString(80, u'l'), QStringLiteral("fin")};
  for (const QString& texte : textes) l.Proxy->Garder(texte);
  EXPECT_EQ(l.Objet->Gardes, textes);
}

// A call made from inside a call of the same method takes a frame of its own, at any depth.
TEST(ServiceInvocable, AppelsImbriquesDeLaMemeMethode) {
  TLiaisonCadres l;
  for (int32_t profondeur : {0, 1, 6, 2})
    EXPECT_EQ(l.Proxy->Imbriquer(profondeur, QStringLiteral("é")), 100 * profondeur + 1 + profondeur) << profondeur;
}

// The frame a server keeps for a method is not reused once the method's parameters are laid out again (its
// description changed): it is freed, and the next call builds its own; a server may outlive such a change.
TEST(ServiceInvocable, CadreGardeParLeServeurApresChangementDesParametres) {
  IPtr<TEssaiCadres> objet(CreerInterface<TEssaiCadres>());
  const IPtr<IInfoServiceInvocable> description =
      CreerInfoServiceInvocable(TypeInfo<IPtr<IEssaiCadres>>(), invocable_detail::LiaisonDe<IEssaiCadres>());
  const IPtr<IEssaiCadres> servi(objet.get());
  auto serviteur = std::make_unique<TServiteurInvocable>(static_cast<IInterface*>(servi.get()), description.get());
  const IPtr<IEssaiCadres> proxy = CreerProxy<IEssaiCadres>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) { return serviteur->Servir(numero, requete); });
  objet->Proxy = proxy.get();
  EXPECT_EQ(proxy->Imbriquer(0, QStringLiteral("abc")), 3);
  TInfoMethodeServiceInvocable* methode = description->GetMethodes(IEssaiCadres::Numero_Imbriquer);
  methode->CalculerDisposition();
  EXPECT_EQ(proxy->Imbriquer(1, QStringLiteral("é")), 102);
  methode->CalculerDisposition();
  serviteur.reset();
}

// Calls whose parameters only go in (the result aside) are made on the caller's own values after the first:
// the same bytes on the wire at every call, the caller's values untouched, the results right.
TEST(ServiceInvocable, AppelsAEntreesSeulesRepetesMemesOctets) {
  TLiaisonEssai l;
  IPtr<IFiche> fiche(CreerInterface<TFiche>());
  fiche->Renommer(QStringLiteral("Plan"));
  QByteArray premiereTripler;
  QByteArray premiereCopier;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l.Proxy->Tripler(-7), -21);
    if (i == 0) premiereTripler = l.DerniereRequete;
    EXPECT_EQ(l.DerniereRequete, premiereTripler) << i;
    EXPECT_EQ(l.Proxy->Copier(fiche)->Titre(), "Plan (copie)") << i;
    if (i == 0) premiereCopier = l.DerniereRequete;
    EXPECT_EQ(l.DerniereRequete, premiereCopier) << i;
    EXPECT_EQ(fiche->Titre(), "Plan");
  }
  EXPECT_EQ(premiereTripler, Entier(-7));
  // A call that fails on the serving side leaves the next one whole.
  EXPECT_THROW(l.Proxy->Echouer(1), Exception);
  EXPECT_EQ(l.Proxy->Tripler(5), 15);
  EXPECT_EQ(l.DerniereRequete, Entier(5));
}

// A request the channel keeps is never written over by a later call; one it lets go lends its capacity to the
// next request.
TEST(ServiceInvocable, RequeteGardeeParLeCanalIntacte) {
  TLiaisonEssai l;
  l.Proxy->Tripler(1);
  const QByteArray gardee = l.DerniereRequete;
  l.Proxy->Tripler(2);
  l.Proxy->Tripler(3);
  EXPECT_EQ(gardee, Entier(1));
  EXPECT_EQ(l.DerniereRequete, Entier(3));

  IPtr<TEssaiAppel> objet(CreerInterface<TEssaiAppel>());
  TServiteurInvocable serviteur = ServiteurDe<IEssaiDerive>(IPtr<IEssaiDerive>(objet.get()));
  std::vector<const char*> adresses;
  const IPtr<IEssaiDerive> proxy =
      CreerProxy<IEssaiDerive>([&](const TGUID&, int32_t numero, const QByteArray& requete) {
        adresses.push_back(requete.constData());
        return serviteur.Servir(numero, requete);
      });
  for (int32_t a : {4, 5, 6}) EXPECT_EQ(proxy->Tripler(a), 3 * a);
  ASSERT_EQ(adresses.size(), 3u);
  EXPECT_EQ(adresses[1], adresses[2]);
}

// A phase whose formatter reaches its device (as a serialiser that asks for it does) hands out its own bytes
// only, and leaves none of them to the next phase, written or read.
TEST(ServiceInvocable, UnePhaseQuiAtteintLAppareilNeLaisseRienALaSuivante) {
  TFormateurAppel formateur;
  const auto ecrire = [&](std::initializer_list<int32_t> valeurs, bool ceder) {
    const TFormateurAppel::TUsage usage(formateur, nullptr, nullptr);
    for (const int32_t v : valeurs) {
      usage->EcrireInteger(v);
      EXPECT_NE(usage->GetFlux(), nullptr);
    }
    return ceder ? usage.CederOctets() : usage.Octets();
  };
  const QByteArray premiers = ecrire({1, 2}, false);
  const QByteArray seconds = ecrire({3}, true);
  EXPECT_EQ(premiers, Entier(1) + Entier(2));
  EXPECT_EQ(seconds, Entier(3));
  for (const QByteArray* octets : {&premiers, &seconds, &premiers}) {
    const TFormateurAppel::TUsage usage(formateur, octets, nullptr);
    EXPECT_NE(usage->GetFlux(), nullptr);
    for (qsizetype lu = 0; lu < octets->size(); lu += 4)
      EXPECT_EQ(usage->LireInteger(), octets == &seconds ? 3 : 1 + lu / 4);
  }
  // The device let the bytes read go with the phase.
  EXPECT_TRUE(premiers.isDetached());
}

// ---- Concentrator ----

namespace {

int64_t gHorlogeEssai = 0;
int64_t HorlogeEssai() { return gHorlogeEssai; }

// A concentrator that only records the calls it receives.
class TConcentrateurEssai : public TConcentrateurDInterface {
  ORQ_CLASSE(TConcentrateurEssai, TConcentrateurDInterface)

 public:
  explicit TConcentrateurEssai(IInfoServiceInvocable* description) : TConcentrateurDInterface(TLiberation::AuDernierRelease) {
    ConstruireTable(description);
  }
  int32_t TraiterAppel(int32_t position, TCadreAppel& appel) override {
    if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
    DernierePosition = position;
    if (position == IEssaiAppel::Numero_Lire) *static_cast<double*>(appel.Adresses[1]) = 1.25;
    return 0;
  }
  int32_t DernierePosition = -1;
};

struct FixtureConcentrateur : ::testing::Test {
  void SetUp() override {
    TSingletonInjecteurCode::Finaliser();
    TSingletonInjecteurCode::DefinirHorloge(&HorlogeEssai);
    gHorlogeEssai = 1000;
  }
  void TearDown() override {
    TSingletonInjecteurCode::Finaliser();
    TSingletonInjecteurCode::DefinirHorloge(nullptr);
  }
};

}  // namespace

TEST_F(FixtureConcentrateur, AppelsArriventDansTraiterAppelAvecLaPosition) {
  auto* c = Creer<TConcentrateurEssai>(DescriptionLocale<IEssaiAppel>().get());
  const auto essai = Supports<IEssaiAppel>(c->GetInterfaceConcentree());
  ASSERT_TRUE(essai);
  EXPECT_EQ(c->RefCount(), 1);
  double v = 0;
  essai->Lire(QStringLiteral("x"), v);
  EXPECT_EQ(c->DernierePosition, IEssaiAppel::Numero_Lire);
  EXPECT_EQ(v, 1.25);
}

TEST_F(FixtureConcentrateur, AppelApresLiberationLeveLErreur) {
  IEssaiAppel* perime = nullptr;
  {
    auto* c = Creer<TConcentrateurEssai>(DescriptionLocale<IEssaiAppel>().get());
    const auto essai = Supports<IEssaiAppel>(c->GetInterfaceConcentree());
    perime = essai.get();
  }
  EXPECT_EQ(MessageLeve([&] { perime->Vider(); }), "Tentative d'accès à du code dynamique libéré.");
  EXPECT_EQ(MessageLeve([&] { perime->_AddRef(); }), "Tentative d'accès à du code dynamique libéré.");
}

TEST_F(FixtureConcentrateur, TableRecycleeAussitotEtLibereeApresDixMinutes) {
  const IPtr<IInfoServiceInvocable> d = DescriptionLocale<IEssaiAppel>();
  TTableMethodes* premiere = nullptr;
  {
    auto* c = Creer<TConcentrateurEssai>(d.get());
    const IPtr<IInterface> i = c->GetInterfaceConcentree();
    premiere = c->Table();
  }
  TInjecteurCode* injecteur = TSingletonInjecteurCode::Injecteur();
  ASSERT_TRUE(injecteur);
  EXPECT_EQ(injecteur->NombreTablesRecyclees(), 1);
  {
    auto* c = Creer<TConcentrateurEssai>(d.get());
    const IPtr<IInterface> i = c->GetInterfaceConcentree();
    EXPECT_EQ(c->Table(), premiere);  // same size: reused at once
    EXPECT_EQ(injecteur->NombreTablesRecyclees(), 0);
  }
  // Returned at 1000: kept until 601000 included, freed by the first allocation or return after that.
  gHorlogeEssai = 601000;
  {
    auto* c = Creer<TConcentrateurEssai>(DescriptionLocale<IFiche>().get());
    const IPtr<IInterface> i = c->GetInterfaceConcentree();
    EXPECT_EQ(injecteur->NombreTablesRecyclees(), 1);
  }
  gHorlogeEssai = 601001;
  TTableMethodes* autre = injecteur->AllouerMemoire(99);
  EXPECT_EQ(injecteur->NombreTablesRecyclees(), 1);  // only the table of the other interface is left
  injecteur->LibererMemoire(autre);
}

TEST_F(FixtureConcentrateur, RelayerAppelRepeteLAppelSurUneImplementation) {
  auto* c = Creer<TConcentrateurEssai>(DescriptionLocale<IEssaiAppel>().get());
  const IPtr<IInterface> garde = c->GetInterfaceConcentree();
  IPtr<TEssaiAppel> objet(CreerInterface<TEssaiAppel>());
  int32_t resultat = 0;
  int32_t a = 4;
  QString s = QStringLiteral("x");
  void* adresses[] = {&resultat, &a, &s};
  TCadreAppel cadre{adresses};
  IEssaiAppel* cible = objet.get();
  EXPECT_EQ(c->RelayerAppel(cible, IEssaiAppel::Numero_F, cadre), 40);
  EXPECT_EQ(s, "x+4");
}
