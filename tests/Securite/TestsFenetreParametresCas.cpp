// The CAS settings window of a set against the Orq test server (over TCP and a local pipe), as the console makes it
// through the set's provider, driven by the mouse and the keyboard: the notice of settings that differ from the
// set's model and its button, the workspace models of a provider that offers them with their question, and the
// help sheet of direct authentication.
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/FabriqueDelegationsServeurOrq.h"
#include "Securite/FicheParametresClientCas.h"
#include "Securite/GestionASDelegationsAuthentification.h"
#include "Securite/ImplFournisseurInformationsCas.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "ServeursAdministres/LoginEssai.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// The information sheets shown, by name.
class TFichesAideCasEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesAideCasEssai, TObjetInterfacable, IMonsieurFiche)

 public:
  TFichesAideCasEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t AfficherFiche(const QString& AFiche) override {
    Montrees << AFiche;
    return 1;
  }
  QString GetTitreFiche(const QString&) override { return QString(); }
  QStringList Montrees;
};

// The family's provider, offering the models that the server has.
class TFournisseurCasModelesEssai : public TFournisseurInformationsCasBvkSimple {
  ORQ_CLASSE(TFournisseurCasModelesEssai, TFournisseurInformationsCasBvkSimple)

 public:
  using TFournisseurInformationsCasBvkSimple::TFournisseurInformationsCasBvkSimple;
  TypeInfosModelesConfiguration GetTypeInfosModelesConfiguration() override {
    const auto service = ServiceServeurSiRecense<IServiceASModelesDelegations>(FServeur);
    return service ? service->GetTypeInfosModelesConfiguration(daCAS) : TypeInfosModelesConfiguration();
  }
};

// The console logged in to a test server of this process that serves the delegations of Etat, with the console's
// declarations of the delegations and a service of sheets that notes what it shows.
struct TConsoleCasEssai {
  TEtatLoginServeurEssai Login;
  TEtatDelegationsEssai Etat = EtatDelegationsParDefautEssai();
  IPtr<TFichesAideCasEssai> Fiches = CreerInterface<TFichesAideCasEssai>();
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;
  std::unique_ptr<TServiceBoitesMessagesEssai> Boites;

  explicit TConsoleCasEssai(bool ATcp) {
    DeclarerMetaInfoParametresDelegation();
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, IPtr<IMonsieurFiche>(Fiches.get()));
    DeclarerDelegationsConsole([](const TGUID& AGuid, const IPtr<IInterface>& AService) {
      TSingletonDictionnaireExtensions::AjouterExtension(AGuid, AService);
    });
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, !ATcp, 0, false, [this](TServeurOrqEssai& AServeur) { ServirDelegationsEssai(AServeur, &Etat); },
        true);
    Boites = std::make_unique<TServiceBoitesMessagesEssai>();
  }
  ~TConsoleCasEssai() {
    Boites.reset();
    Console.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriquePageDelegationsAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDelegationsServeurAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  }
  bool Connecter() { return login_essai::ConnecterEtDeverrouillerEssai(*Console, u"admin"_s, u"Secret 1"_s); }
  TConfigurationDelegationEssai& JeuCas() { return Etat.Protocole(daCAS)->Configurations[0]; }
  // The CAS set's provider, as the server's delegations model made it.
  IPtr<IFournisseurInformationDelegation> FournisseurCas() {
    auto* modele = Console->Serveur->Assistant<TGestionASDelegationsAuthentification>();
    if (!modele) return nullptr;
    modele->Actualiser();
    for (const auto& jeu : modele->Configurations())
      if (Supports<IFournisseurInformationCas>(jeu.FournisseurInformation)) return jeu.FournisseurInformation;
    return nullptr;
  }
  // The CAS set's window from its provider, as the page asks for it, initialised and shown.
  std::unique_ptr<TFrameParametresClientCas> Fenetre(const IPtr<IFournisseurInformationDelegation>& AFournisseur) {
    QWidget* fiche = AFournisseur ? AFournisseur->CreerFicheConfiguration(QString(), nullptr) : nullptr;
    std::unique_ptr<TFrameParametresClientCas> fenetre(dynamic_cast<TFrameParametresClientCas*>(fiche));
    if (!fenetre) {
      delete fiche;
      return nullptr;
    }
    fenetre->Initialiser(u"Définir une délégation Protocole CAS"_s, nullptr, QString());
    fenetre->show();
    QCoreApplication::processEvents();
    return fenetre;
  }
};

// The window run as the page runs it, ending with the click on that button after the user's actions.
bool ExecuterFenetre(TFrameParametresClientCas* AFenetre, const std::function<void()>& AActions, QWidget* ABouton) {
  QTimer::singleShot(0, AFenetre, [&] {
    // The user acts once the window has the keyboard.
    AFenetre->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(AFenetre, 5000));
    AActions();
    QTest::mouseClick(ABouton, Qt::LeftButton);
  });
  return AFenetre->Executer();
}

// The text typed in an edit after a click in it, selecting what it held; Tab leaves it.
void TaperDans(TQzEdit* AEdit, const QString& ATexte) {
  QTest::mouseClick(AEdit, Qt::LeftButton);
  AEdit->setFocus();
  QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(AEdit, ATexte);
  QTest::keyClick(AEdit, Qt::Key_Tab);
}

// The window's rows do not overlap: each shown one starts below the one above.
void VerifierSansChevauchement(const QList<QWidget*>& ALignes) {
  int32_t bas = -1;
  for (QWidget* ligne : ALignes) {
    if (!ligne->isVisible()) continue;
    const QRect zone(ligne->mapTo(ligne->window(), QPoint()), ligne->size());
    EXPECT_GT(zone.top(), bas) << ligne->objectName().toStdString();
    bas = zone.bottom();
  }
  if (!ALignes.isEmpty()) {
    EXPECT_LE(bas, ALignes.first()->window()->height());
  }
}

// The addresses' group ends under its last row shown, in either layout, and what follows moves with it.
void VerifierGroupeAjuste(TFrameParametresClientCas* AFenetre) {
  QWidget* dernier = AFenetre->rbConfigStd->Checked() ? AFenetre->GridConfigStd : AFenetre->GridConfigPerso;
  const int32_t marge = AFenetre->grpURLCas->height() - dernier->geometry().bottom();
  EXPECT_GT(marge, 0);
  EXPECT_LE(marge, 20);
  EXPECT_GT(AFenetre->EditUrlService->y(), AFenetre->grpURLCas->geometry().bottom());
  EXPECT_LE(AFenetre->EditUrlService->y(), AFenetre->grpURLCas->geometry().bottom() + 20);
}

class FenetreParametresCasServeur : public ::testing::TestWithParam<bool> {};

// A set whose settings the server finds customised against their model: the window opens with the notice and its
// button, above the addresses; the button applies the model's values from the server (the set's name and service
// address stay) and hides the notice; a later change that departs from the model shows it again, and "Valider"
// gives the provider settings marked customised.
TEST_P(FenetreParametresCasServeur, LAvisDUnJeuEcarteDeSonModeleEtSonBouton) {
  TConsoleCasEssai essai(GetParam());
  essai.JeuCas().Cas.IDModeleConfig = 1;
  essai.JeuCas().Cas.ModelePersonnalisee = true;
  essai.Etat.ModelesCas[0].ParamAuthCas.UrlServeurCas = u"https://cas.ent-region.fr/cas"_s;
  ASSERT_TRUE(essai.Connecter());
  const IPtr<IFournisseurInformationDelegation> fournisseur = essai.FournisseurCas();
  const auto fenetre = essai.Fenetre(fournisseur);
  ASSERT_TRUE(fenetre);
  // The family's provider offers no model: no chooser, the manual entry alone.
  EXPECT_FALSE(fenetre->pnlSelectModel->isVisible());
  ASSERT_EQ(fenetre->cbModelesENT->count(), 1);
  EXPECT_EQ(fenetre->cbModelesENT->itemText(0), u"Configuration manuelle"_s);
  ASSERT_TRUE(fenetre->pnlAlertParametresPersonalise->isVisible());
  EXPECT_EQ(fenetre->LabelAlertParametres->text(),
            u"ATTENTION, les paramètres définis ne sont pas conformes aux valeurs définies par défaut pour l'ENT choisi"_s);
  EXPECT_EQ(fenetre->btnAppliquerModele->text(), u"Appliquer les valeurs définies pour l'ENT"_s);
  VerifierSansChevauchement({fenetre->rbConfigStd, fenetre->pnlAlertParametresPersonalise, fenetre->EditUrlServeurCas,
                             fenetre->GridConfigStd});
  VerifierSansChevauchement({fenetre->PanelEntete, fenetre->grpURLCas, fenetre->EditUrlService,
                             fenetre->chkLoginDirect, fenetre->rbToutLeTemps, fenetre->BtnOK});
  // Opening asked the server nothing about the model.
  EXPECT_TRUE(essai.Etat.LecturesModeles.isEmpty()) << essai.Etat.LecturesModeles.join(u", ").toStdString();
  const int hauteurAvecAvis = fenetre->height();

  const bool valide = ExecuterFenetre(
      fenetre.get(),
      [&] {
        // A service address typed first stays through the model.
        TaperDans(fenetre->EditUrlService, u"https://orq.lycee.fr/orq"_s);
        QTest::mouseClick(fenetre->btnAppliquerModele, Qt::LeftButton);
        EXPECT_EQ(essai.Etat.LecturesModeles.value(0), u"GetModeleConfigurationCas 1"_s);
        EXPECT_EQ(fenetre->EditUrlServeurCas->text(), u"https://cas.ent-region.fr/cas"_s);
        EXPECT_EQ(fenetre->EditNomDelegation->text(), u"ENT du collège"_s);
        EXPECT_EQ(fenetre->EditUrlService->text(), u"https://orq.lycee.fr/orq"_s);
        EXPECT_FALSE(fenetre->pnlAlertParametresPersonalise->isVisible());
        EXPECT_LT(fenetre->height(), hauteurAvecAvis);
        // A click that keeps the model's values asks the server, which finds them conform.
        QTest::mouseClick(fenetre->chkLoginDirect, Qt::LeftButton);
        EXPECT_EQ(essai.Etat.LecturesModeles.last(), u"EstUnModeleCasPersonnalise 1"_s);
        EXPECT_FALSE(fenetre->pnlAlertParametresPersonalise->isVisible());
        // Another CAS server: no longer the model's.
        TaperDans(fenetre->EditUrlServeurCas, u"https://cas.autre.fr/cas"_s);
        EXPECT_TRUE(fenetre->pnlAlertParametresPersonalise->isVisible());
        VerifierSansChevauchement({fenetre->rbConfigStd, fenetre->pnlAlertParametresPersonalise,
                                   fenetre->EditUrlServeurCas, fenetre->GridConfigStd});
        VerifierGroupeAjuste(fenetre.get());
      },
      fenetre->BtnOK);
  EXPECT_TRUE(valide);
  const TypeParametresCas lus = Supports<IFournisseurInformationCas>(fournisseur)->GetParametres();
  EXPECT_EQ(lus.ParamAuthCas.UrlServeurCas, u"https://cas.autre.fr/cas"_s);
  EXPECT_EQ(lus.UrlDeService, u"https://orq.lycee.fr/orq"_s);
  EXPECT_EQ(lus.ParamAuthCas.IDModeleConfig, 1u);
  EXPECT_TRUE(lus.ParamAuthCas.ModelePersonnalisee);
  EXPECT_TRUE(lus.ParamAuthCas.LoginDirect);
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty()) << essai.Boites->Boites->Messages.join(u'\n').toStdString();
}

// A set that follows no model shows no notice and asks the server nothing about models; its addresses' group fits
// the layout chosen.
TEST_P(FenetreParametresCasServeur, SansModeleNiAvisNiQuestionAuServeur) {
  TConsoleCasEssai essai(GetParam());
  essai.JeuCas().Cas.ModelePersonnalisee = true;
  ASSERT_TRUE(essai.Connecter());
  const auto fenetre = essai.Fenetre(essai.FournisseurCas());
  ASSERT_TRUE(fenetre);
  EXPECT_FALSE(fenetre->pnlAlertParametresPersonalise->isVisible());
  VerifierGroupeAjuste(fenetre.get());
  QTest::mouseClick(fenetre->rbConfigPerso, Qt::LeftButton);
  EXPECT_FALSE(fenetre->pnlAlertParametresPersonalise->isVisible());
  ASSERT_TRUE(fenetre->GridConfigPerso->isVisible());
  VerifierGroupeAjuste(fenetre.get());
  VerifierSansChevauchement({fenetre->grpURLCas, fenetre->EditUrlService, fenetre->chkLoginDirect,
                             fenetre->rbToutLeTemps, fenetre->BtnOK});
  EXPECT_TRUE(essai.Etat.LecturesModeles.isEmpty()) << essai.Etat.LecturesModeles.join(u", ").toStdString();
}

// The help button of direct authentication, beside its check box, shows the sheet of the server's product (the test
// server is a timetable server); the sheets of both products are in the console.
TEST_P(FenetreParametresCasServeur, LAideDeLAuthentificationDirecte) {
  TConsoleCasEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const auto fenetre = essai.Fenetre(essai.FournisseurCas());
  ASSERT_TRUE(fenetre);
  ASSERT_TRUE(fenetre->BtnAideLoginDirect->isVisible());
  EXPECT_EQ(fenetre->BtnAideLoginDirect->y(), fenetre->chkLoginDirect->y());
  EXPECT_GT(fenetre->BtnAideLoginDirect->x(), fenetre->chkLoginDirect->geometry().right());
  QTest::mouseClick(fenetre->BtnAideLoginDirect, Qt::LeftButton);
  EXPECT_EQ(essai.Fiches->Montrees, QStringList{u"MFicheAuthentificationServeurOrq"_s});

  const struct {
    TypeProduitTalmeo Produit;
    const char16_t* Fiche;
  } produits[] = {{ZKV_ORQ, u"MFicheAuthentificationServeurOrq"},
                  {ZKV_MERLUNE, u"MFicheAuthentificationServeurQM"},
                  {ZKV_MERLUNEPRIM, u"MFicheAuthentificationServeurQM"},
                  {ZKV_HQ, u""}};
  for (const auto& p : produits) {
    const QString fiche = QString::fromUtf16(p.Fiche);
    EXPECT_EQ(FicheAideLoginDirectCas(p.Produit), fiche);
    if (fiche.isEmpty()) continue;
    QByteArray octets;
    ASSERT_TRUE(TrouverFicheInformation(fiche, octets)) << fiche.toStdString();
    const QString texte = LireFicheInformation(TexteFicheInformation(octets)).Html;
    EXPECT_TRUE(texte.contains(u"Uniquement lorsque le serveur CAS ne répond pas"_s)) << fiche.toStdString();
  }
}

// A provider that offers the server's models: the chooser shows them sorted under the manual entry, with the
// description and the documentation link of the chosen one. A model chosen with the keyboard over complete settings
// asks first: No keeps the settings and the entry, Yes applies the model from the server; the manual entry applies
// at once; over incomplete settings nothing is asked. The refresh button asks the server to update its models.
TEST_P(FenetreParametresCasServeur, LeModeleChoisiSAppliqueApresSaQuestion) {
  TConsoleCasEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const IPtr<IFournisseurInformationDelegation> famille = essai.FournisseurCas();
  ASSERT_TRUE(famille);
  TypeParametresASDelegation jeu = essai.JeuCas().Description;
  const auto fournisseur = CreerInterface<TFournisseurCasModelesEssai>(jeu, nullptr, nullptr, essai.Console->Serveur.get());
  TFournisseurFrameParametresDelegationCasBvk fabrique(essai.Console->Serveur.get(), IPtr<IMonsieurFiche>(essai.Fiches.get()));
  std::unique_ptr<TFrameParametresClientCas> fenetre(dynamic_cast<TFrameParametresClientCas*>(fabrique.CreerFrame(
      IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationCas*>(fournisseur.get())), nullptr)));
  ASSERT_TRUE(fenetre);
  fenetre->Initialiser(u"Définir une délégation Protocole CAS"_s, nullptr, QString());
  fenetre->show();
  QCoreApplication::processEvents();

  ASSERT_TRUE(fenetre->pnlSelectModel->isVisible());
  EXPECT_EQ(fenetre->LabelSelectModel->text(), u"Mon ENT :"_s);
  QStringList entrees;
  for (int i = 0; i < fenetre->cbModelesENT->count(); ++i) entrees << fenetre->cbModelesENT->itemText(i);
  EXPECT_EQ(entrees, (QStringList{u"Configuration manuelle"_s, u"ENT départemental"_s, u"ENT régional"_s}));
  EXPECT_EQ(fenetre->cbModelesENT->currentIndex(), 0);
  EXPECT_FALSE(fenetre->LabelDescription->isVisible());
  EXPECT_FALSE(fenetre->LabelDocumentation->isVisible());
  VerifierSansChevauchement({fenetre->PanelEntete, fenetre->pnlSelectModel, fenetre->grpURLCas,
                             fenetre->EditUrlService, fenetre->BtnOK});

  // "ENT départemental", refused then accepted.
  fenetre->cbModelesENT->setFocus();
  essai.Boites->Boites->ReponseOui = false;
  QTest::keyClick(fenetre->cbModelesENT, Qt::Key_Down);
  ASSERT_EQ(essai.Boites->Boites->Questions.size(), 1);
  EXPECT_EQ(essai.Boites->Boites->Questions[0],
            u"Le choix d'une nouvelle configuration va supprimer les paramètres renseignés. \r\nConfirmez-vous "
            u"l'application de la configuration \"ENT départemental\""_s);
  EXPECT_EQ(fenetre->cbModelesENT->currentIndex(), 0);
  EXPECT_EQ(fenetre->EditUrlServeurCas->text(), u"https://cas.ent.fr/cas"_s);
  EXPECT_TRUE(essai.Etat.LecturesModeles.filter(u"GetModeleConfigurationCas"_s).isEmpty());
  essai.Boites->Boites->ReponseOui = true;
  QTest::keyClick(fenetre->cbModelesENT, Qt::Key_Down);
  EXPECT_EQ(essai.Boites->Boites->Questions.size(), 2);
  EXPECT_EQ(fenetre->cbModelesENT->currentText(), u"ENT départemental"_s);
  EXPECT_EQ(essai.Etat.LecturesModeles.filter(u"GetModeleConfigurationCas"_s), QStringList{u"GetModeleConfigurationCas 2"_s});
  EXPECT_EQ(fenetre->EditUrlServeurCas->text(), u"https://cas.ent.dep.fr/cas"_s);
  EXPECT_EQ(fenetre->EditNomDelegation->text(), u"ENT du collège"_s);
  EXPECT_FALSE(fenetre->LabelDescription->isVisible());

  // "ENT régional": its description and its documentation's link, the address as the link's hint.
  QTest::keyClick(fenetre->cbModelesENT, Qt::Key_Down);
  EXPECT_EQ(essai.Boites->Boites->Questions.size(), 3);
  EXPECT_EQ(fenetre->EditUrlServeurCas->text(), u"https://cas.ent.fr/cas"_s);
  ASSERT_TRUE(fenetre->LabelDescription->isVisible());
  EXPECT_EQ(fenetre->LabelDescription->text(), u"L'ENT de la région"_s);
  ASSERT_TRUE(fenetre->LabelDocumentation->isVisible());
  EXPECT_EQ(fenetre->LabelDocumentation->text(), u"Voir la documentation fournie par l'ENT"_s);
  EXPECT_EQ(fenetre->LabelDocumentation->GetHint(), u"https://doc.ent.fr"_s);
  EXPECT_EQ(fenetre->LabelDocumentation->Lien, u"https://doc.ent.fr"_s);
  VerifierSansChevauchement({fenetre->LabelDescription, fenetre->LabelDocumentation, fenetre->cbModelesENT});
  VerifierSansChevauchement({fenetre->PanelEntete, fenetre->pnlSelectModel, fenetre->grpURLCas,
                             fenetre->EditUrlService, fenetre->BtnOK});

  // The manual entry: at once, without a question; then a model over empty settings, without one either.
  QTest::keyClick(fenetre->cbModelesENT, Qt::Key_Home);
  EXPECT_EQ(essai.Boites->Boites->Questions.size(), 3);
  EXPECT_EQ(essai.Etat.LecturesModeles.filter(u"GetModeleConfigurationCas"_s).last(), u"GetModeleConfigurationCas 0"_s);
  EXPECT_TRUE(fenetre->EditUrlServeurCas->text().isEmpty());
  EXPECT_FALSE(fenetre->LabelDescription->isVisible());
  QTest::keyClick(fenetre->cbModelesENT, Qt::Key_End);
  EXPECT_EQ(essai.Boites->Boites->Questions.size(), 3);
  EXPECT_EQ(fenetre->EditUrlServeurCas->text(), u"https://cas.ent.fr/cas"_s);

  EXPECT_EQ(fenetre->btnMettreAJourModeles->Hint(), u"Actualiser la liste des ENT disponibles"_s);
  QTest::mouseClick(fenetre->btnMettreAJourModeles, Qt::LeftButton);
  EXPECT_TRUE(essai.Etat.Appels.contains(u"MettreAJourModelesConfiguration false"_s));
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty()) << essai.Boites->Boites->Messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, FenetreParametresCasServeur, ::testing::Bool());

// The window without the family's variant: no help of direct authentication.
class TFenetreCasSansVarianteEssai : public TFrameParametresClientCas {
 public:
  TFenetreCasSansVarianteEssai() : TFrameParametresClientCas(nullptr, nullptr, nullptr) { Construire(); }
};

TEST(FenetreParametresCasVariante, LAideDeLAuthentificationDirecteVientDeLaVariante) {
  TFenetreCasSansVarianteEssai fenetre;
  fenetre.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(fenetre.chkLoginDirect->isVisible());
  EXPECT_FALSE(fenetre.BtnAideLoginDirect->isVisible());
}

// The scenario's models replace the default ones, and a set of the scenario follows one of them.
TEST(ScenarioModelesDelegations, ModelesEtModeleDUnJeu) {
  TEtatDelegationsEssai etat;
  const QJsonObject scenario = QJsonDocument::fromJson(R"({"delegations": {"modeles": [{"numero": 3,
      "libelle": "ENT de la région", "description": "Lycées", "documentation": "https://doc.region.fr",
      "domaine": "region.fr", "urlServeurCas": "https://cas.region.fr/cas"}],
      "modelesDesJeux": [{"nom": "ENT du collège", "modele": 3, "personnalise": true}]}})").object();
  ASSERT_TRUE(AppliquerScenarioDelegations(scenario, etat));
  ASSERT_EQ(etat.Modeles.Modeles.size(), 1);
  EXPECT_EQ(etat.Modeles.Modeles[0], (TypeModeleConfigENT{3, u"ENT de la région"_s, u"Lycées"_s,
                                                          u"https://doc.region.fr"_s, u"region.fr"_s}));
  ASSERT_EQ(etat.ModelesCas.size(), 1);
  EXPECT_EQ(etat.ModelesCas[0].ParamAuthCas.UrlServeurCas, u"https://cas.region.fr/cas"_s);
  EXPECT_EQ(etat.ModelesCas[0].ParamAuthCas.IDModeleConfig, 3u);
  const TypeParamAuthCas& cas = etat.Protocole(daCAS)->Configurations[0].Cas;
  EXPECT_EQ(cas.IDModeleConfig, 3u);
  EXPECT_TRUE(cas.ModelePersonnalisee);
  EXPECT_EQ(etat.Protocoles.size(), EtatDelegationsParDefautEssai().Protocoles.size());
  try {
    AppliquerScenarioDelegations(
        QJsonDocument::fromJson(R"({"delegations": {"modelesDesJeux": [{"nom": "Aucun", "modele": 1}]}})").object(),
        etat);
    ADD_FAILURE() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Jeu du scénario inconnu : Aucun"_s);
  }
}

}  // namespace
