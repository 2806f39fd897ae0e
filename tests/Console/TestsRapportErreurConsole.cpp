/*
 * Raises errors through the application's exception handler and checks the box the user sees, the
 * comment asked for and the report that leaves. A modal box blocks its caller in its own event
 * loop, so a test first queues an action with PlusTard, then raises the error; the action runs
 * inside that loop, reads the box and presses a button or closes it. Queued after the error, the
 * action would come too late to close the box. Reports end up in the Envois list of
 * TRapportsEssai, except in the last test, which posts a real one to a local HTTP server.
 */
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/GestionRapportErreurAppGraphique.h"
#include "Console/Menus/MenusActions.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Console/ErreursUtilisateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Dialogues/Saisies/SaisirMemo.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/DocumentXml.h"
#include "Reseau/Http/EnvoiRequeteHttp.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "../OrqInterface/AlertesEnregistrees.h"
#include "../Reseau/ServeurHttpEssai.h"
#include "ServeursEssai.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace essai_rapport_erreur {

// The reports as the sender would get them, instead of posting them.
class TRapportsEssai : public TGestionRapportErreurAppGraphique {
 public:
  using TGestionRapportErreurAppGraphique::TGestionRapportErreurAppGraphique;
  // Kept in the order of sending, which the nested error test relies on.
  QList<TypeValeursRapportErreur> Envois;

 protected:
  void Expedier(const TypeErreurRapportee& AErreur, const TypeValeursRapportErreur& AValeurs) override {
    // With the flag set, the base class tries to build and send the report first. If it throws,
    // the line below is not reached and Envois stays empty.
    if (EchecConstruction) TGestionRapportErreur::Expedier(AErreur, AValeurs);
    Envois << AValeurs;
  }

 public:
  bool EchecConstruction = false;
};

// Gives fixed values for the three keys that stay empty without a provider, and notes which kind
// of window the report was sent from.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurInformationsRapportErreur {
  ORQ_INTERFACES(TFournisseurEssai, TObjetInterfacable, IFournisseurInformationsRapportErreur)

 public:
  TFournisseurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AjouterInformations(QHash<QString, QString>& AInformations, QObject* AFicheEnvoi) override {
    AInformations.insert(u"AffichageCourant"_s, u"Page Bases"_s);
    AInformations.insert(u"FichesOuvertes"_s, u"Fiche A"_s);
    AInformations.insert(u"Moniteurs"_s, u"1920x1080"_s);
    // The cast gives null for a null pointer as well as for another class of window, so both read
    // as false.
    FicheEstBoite = dynamic_cast<TQzInformationNCheckBox*>(AFicheEnvoi) != nullptr;
  }
  bool FicheEstBoite = false;
};

// The box of the error shown last, once its loop runs: the modal one on top (the order of the top-level windows
// says nothing of which box opened last).
TQzInformationNCheckBox* BoiteOuverte() {
  if (auto* modale = dynamic_cast<TQzInformationNCheckBox*>(QApplication::activeModalWidget())) return modale;
  // Without an active modal box, any visible box of this type will do. Hidden ones that still
  // exist are passed over, and the result is nullptr when none shows, so callers test it before
  // use.
  TQzInformationNCheckBox* trouvee = nullptr;
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* boite = dynamic_cast<TQzInformationNCheckBox*>(fenetre); boite && boite->isVisible()) trouvee = boite;
  return trouvee;
}

// Runs AAction on the next turn of the loop that the next modal box opens.
void PlusTard(std::function<void()> AAction) { QTimer::singleShot(0, std::move(AAction)); }

// Holds a report manager that handles the application's exceptions, a recorder of the alerts
// shown, and an answer to the comment prompt that each test can change.
class RapportErreur : public ::testing::Test {
 protected:
  void SetUp() override {
    FAlertes.emplace();
    // Replaces the prompt, which would open a second modal window. The two fields are read at the
    // time of the call, so a test can still change them after SetUp.
    FRapports->SaisirCommentaire = [this](QString& ACommentaire) {
      ACommentaire = FCommentaire;
      return FValider;
    };
  }
  void TearDown() override {
    // The manager goes first, which gives back the exception handler while the recorder and the
    // services still exist.
    FRapports = nullptr;
    FAlertes.reset();
    // Drops the extension that the first test registers, so that the next test starts without it.
    TSingletonDictionnaireExtensions::Finaliser();
    TServicesApplication::Finaliser();
  }
  // Raises AErreur as the program block hands it over; AEnBoite runs once its box shows.
  void Lever(const QString& AErreur, std::function<void(TQzInformationNCheckBox*)> AEnBoite) {
    // Queued before the error is raised, because the next call returns once the box has closed.
    // For the same reason AEnBoite may capture the locals of the test by reference. It gets
    // nullptr if no box shows.
    PlusTard([AEnBoite] { AEnBoite(BoiteOuverte()); });
    TraiterExceptionApplication(nullptr, std::make_exception_ptr(Exception(AErreur)));
  }

  // Optional so that recording starts in SetUp and ends in TearDown, after the manager has gone.
  std::optional<alertes_enregistrees::TEnregistrementAlertes> FAlertes;
  // Built with the fixture, so it is already the current handler when SetUp runs. It needs no HTTP
  // sender, since Expedier stores the reports instead of posting them.
  IPtr<TRapportsEssai> FRapports = CreerInterface<TRapportsEssai>(InformationConsoleServeursEssai(), nullptr);
  QString FCommentaire = u"En ouvrant la base"_s;
  bool FValider = true;
};

TEST_F(RapportErreur, UneCommandeQuiEchoueMontreUneSeuleBoiteEtLaFermerNEnvoieRien) {
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                     IPtr<IInterface>(CreerInterface<TGestionTraitementDiffere>()->CommeIInterface()));
  TFormePrincipaleAdminServeur forme(nullptr, u"Console"_s);
  auto* commande = forme.findChild<TItemMenu*>(u"CmdDeclencherException"_s);
  ASSERT_TRUE(commande);
  int boites = 0;
  QString titre, texte;
  TQzBDBoutons boutons;
  PlusTard([&] {
    // Counts the visible boxes one by one, since BoiteOuverte gives back a single box even if two
    // are showing.
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (dynamic_cast<TQzInformationNCheckBox*>(fenetre) && fenetre->isVisible()) ++boites;
    TQzInformationNCheckBox* boite = BoiteOuverte();
    // ASSERT in a lambda leaves the lambda and not the test, so the checks after the command still
    // run, on the initial values.
    ASSERT_TRUE(boite);
    titre = boite->GetTitreMessage();
    texte = boite->GetTexteMessage();
    boutons = boite->Boutons();
    EXPECT_EQ(boite->Bouton(TQzBDBouton::QzBRappErr)->text(), u"&Envoyer le rapport"_s);
    boite->Fermer();
  });
  // What the program block does with an exception that leaves an event handler.
  try {
    commande->Action()->Execute();
  } catch (...) {
    // current_exception has to be read inside the catch block; outside it there would be no
    // exception to hand over.
    TraiterExceptionApplication(commande, std::current_exception());
  }
  EXPECT_EQ(boites, 1);
  EXPECT_EQ(titre, u"Une erreur est survenue"_s);
  EXPECT_EQ(texte, u"Exception de test du rapport d'erreur (MenuTalmeo)"_s);
  EXPECT_EQ(boutons, (TQzBDBoutons{TQzBDBouton::QzBRappErr, TQzBDBouton::QzBFermer}));
  EXPECT_TRUE(FRapports->Envois.isEmpty());
  EXPECT_EQ(BoiteOuverte(), nullptr);
}

// A service the server does not publish is no internal error: the user reads that the server does not offer it,
// in a box that closes, without a report to send and without the service's GUID.
TEST_F(RapportErreur, UnServiceQueLeServeurNeProposePasNeDonneNiRapportNiGuid) {
  bool boite = false;
  PlusTard([&boite] { boite = BoiteOuverte() != nullptr; });
  TraiterExceptionApplication(
      nullptr, std::make_exception_ptr(EProxyNonRecense_GraveNePasIgnorer(
                   TGUID::DepuisChaine(u"{BB4581A6-869D-4027-B31F-62656650A4B1}"_s))));
  // No box is expected, so no inner loop has run the queued action. It is run here, while the
  // local it writes to still exists; without this line the check below would pass without having
  // looked.
  QApplication::processEvents();
  EXPECT_FALSE(boite);
  // The whole list is compared: one message, with exactly this text, which leaves no room for the
  // GUID.
  EXPECT_EQ(FAlertes->Alertes->Messages, QStringList{u"Ce serveur ne propose pas ce service."_s});
  EXPECT_TRUE(FRapports->Envois.isEmpty());
  // A null GUID gives the same sentence, so the text does not depend on the service. An ordinary
  // exception keeps its own message.
  EXPECT_EQ(TexteErreurUtilisateur(EProxyNonRecense_GraveNePasIgnorer(TGUID{})),
            u"Ce serveur ne propose pas ce service."_s);
  EXPECT_EQ(TexteErreurUtilisateur(Exception(u"Autre erreur"_s)), u"Autre erreur"_s);
}

// The error box is titled as an error, and Return (its default button, "Fermer") and Escape close it without
// sending anything.
TEST_F(RapportErreur, LaBoiteDErreurSeFermeParEntreeOuEchapSansRienEnvoyer) {
  // Each key gets its own error and its own box, with the observed values reset at the start of
  // the turn.
  for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Escape}) {
    QString titre;
    TQzBDBouton defaut = TQzBDBouton::QzBAucun;
    bool fermee = false;
    Lever(u"Division par zéro"_s, [&](TQzInformationNCheckBox* ABoite) {
      ASSERT_TRUE(ABoite);
      titre = ABoite->windowTitle();
      defaut = ABoite->BoutonParDefaut();
      QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
      // sendEvent delivers the key at once and directly to the box, whatever has the focus, so the
      // next line already sees the result.
      QApplication::sendEvent(ABoite, &appui);
      fermee = !ABoite->isVisible();
      // If the key did not close the box, it is closed here so that the test fails on the check
      // below instead of waiting in the loop of the box.
      if (!fermee) ABoite->Fermer();
    });
    EXPECT_TRUE(titre.startsWith(u"Erreur - "_s)) << titre.toStdString();
    EXPECT_EQ(defaut, TQzBDBouton::QzBFermer);
    EXPECT_TRUE(fermee) << touche;
    EXPECT_TRUE(FRapports->Envois.isEmpty());
    EXPECT_EQ(BoiteOuverte(), nullptr);
  }
}

TEST_F(RapportErreur, LeBoutonEnvoieLesValeursDansLOrdreEtSansFournisseurLesTroisClesSontVides) {
  FRapports->CheminProgramme = QCoreApplication::applicationFilePath();
  Lever(u"Division par zéro"_s, [](TQzInformationNCheckBox* ABoite) { ABoite->PresserBouton(TQzBDBouton::QzBRappErr); });
  ASSERT_EQ(FRapports->Envois.size(), 1);
  const TypeValeursRapportErreur& envoi = FRapports->Envois.first();
  EXPECT_EQ(envoi.ClassName, u"Exception"_s);
  EXPECT_EQ(envoi.Message, u"Division par zéro"_s);
  EXPECT_EQ(envoi.Commentaire, u"En ouvrant la base"_s);
  EXPECT_FALSE(envoi.NomMachine.isEmpty());
  // Compared with the current format settings and not with a fixed character, so the test holds
  // under a locale with a comma as under one with a point.
  EXPECT_EQ(envoi.SeparateurDecimal, FormatSettings().DecimalSeparator);
  // No provider is registered yet, so the three values that one would supply are empty, and the
  // report leaves all the same.
  EXPECT_TRUE(envoi.AffichageCourant.isEmpty());
  EXPECT_TRUE(envoi.FichesOuvertes.isEmpty());
  EXPECT_TRUE(envoi.Moniteurs.isEmpty());
  EXPECT_TRUE(envoi.DescriptionUtilisateur.isEmpty());
  EXPECT_TRUE(envoi.ModeConnexion.isEmpty());
  EXPECT_FALSE(envoi.DisqueDistant);
  EXPECT_GT(envoi.Date, 0);
  // A provider fills them and sees the box the report leaves from.
  const auto fournisseur = CreerInterface<TFournisseurEssai>();
  FRapports->AjouterFournisseur(IPtr<IFournisseurInformationsRapportErreur>(fournisseur.get()));
  Lever(u"Encore"_s, [](TQzInformationNCheckBox* ABoite) { ABoite->PresserBouton(TQzBDBouton::QzBRappErr); });
  ASSERT_EQ(FRapports->Envois.size(), 2);
  // Read again through the list: the second report was appended to it, which may have moved the
  // first, so the reference taken above is no longer used.
  EXPECT_EQ(FRapports->Envois[1].AffichageCourant, u"Page Bases"_s);
  EXPECT_EQ(FRapports->Envois[1].FichesOuvertes, u"Fiche A"_s);
  EXPECT_EQ(FRapports->Envois[1].Moniteurs, u"1920x1080"_s);
  // The provider is handed the error box itself as the window the report is sent from.
  EXPECT_TRUE(fournisseur->FicheEstBoite);
  FRapports->EnleverFournisseur(IPtr<IFournisseurInformationsRapportErreur>(fournisseur.get()));
}

// An exception of the C++ library is shown in French, never in its English text ("std::bad_alloc").
TEST_F(RapportErreur, UneExceptionEtrangereEstMontreeEnFrancaisEtLAbandonSilencieuxNon) {
  // Memory exhaustion has a sentence of its own; the runtime_error falls to the general one, and
  // its English text must not show through.
  const struct {
    std::exception_ptr Erreur;
    QString Attendu;
  } cas[] = {
      {std::make_exception_ptr(std::bad_alloc()), u"Mémoire insuffisante"_s},
      {std::make_exception_ptr(std::runtime_error("vector::_M_range_check")), u"Une erreur interne s'est produite."_s},
  };
  for (const auto& c : cas) {
    QString texte;
    PlusTard([&] {
      // Without a box the text stays empty and the comparison below fails, instead of a null
      // pointer being used.
      if (TQzInformationNCheckBox* boite = BoiteOuverte()) {
        texte = boite->GetTexteMessage();
        boite->Fermer();
      }
    });
    TraiterExceptionApplication(nullptr, c.Erreur);
    EXPECT_EQ(texte, c.Attendu);
    // The page area that stays empty says it the same way.
    try {
      // TexteErreurUtilisateur takes the exception and not a pointer to it, so it is thrown again
      // to get at the object.
      std::rethrow_exception(c.Erreur);
    } catch (const std::exception& e) {
      EXPECT_EQ(TexteErreurUtilisateur(e), c.Attendu);
    }
  }
  bool boiteVue = false;
  PlusTard([&] { boiteVue = BoiteOuverte() != nullptr; });
  TraiterExceptionApplication(nullptr, std::make_exception_ptr(EAbort(QString())));
  // EAbort opens no box, so the queued action is still waiting and is run here before its result
  // is read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(boiteVue);
}

TEST_F(RapportErreur, AnnulerLeCommentaireNEnvoieRien) {
  // The replaced prompt now answers false, as a cancelled one would, while FCommentaire still
  // holds a text: the answer decides, not the comment.
  FValider = false;
  Lever(u"Erreur"_s, [](TQzInformationNCheckBox* ABoite) { ABoite->PresserBouton(TQzBDBouton::QzBRappErr); });
  EXPECT_TRUE(FRapports->Envois.isEmpty());
  EXPECT_EQ(BoiteOuverte(), nullptr);
}

TEST_F(RapportErreur, UneErreurImbriqueeGardeSaBoiteEtLaBoiteExterieureEnvoieLaSienne) {
  // The second error is raised from inside the loop of the first box. The inner Lever returns once
  // its box has closed, then the outer box sends its own: "Intérieure" is Envois[0] and
  // "Extérieure" is Envois[1].
  Lever(u"Extérieure"_s, [this](TQzInformationNCheckBox* AExterieure) {
    // QPointer becomes null if the outer box is destroyed while the inner one runs, so the check
    // below catches that before the button is pressed.
    QPointer<TQzInformationNCheckBox> exterieure = AExterieure;
    Lever(u"Intérieure"_s, [](TQzInformationNCheckBox* AInterieure) {
      AInterieure->PresserBouton(TQzBDBouton::QzBRappErr);
    });
    ASSERT_TRUE(exterieure);
    exterieure->PresserBouton(TQzBDBouton::QzBRappErr);
  });
  ASSERT_EQ(FRapports->Envois.size(), 2);
  EXPECT_EQ(FRapports->Envois[0].Message, u"Intérieure"_s);
  EXPECT_EQ(FRapports->Envois[1].Message, u"Extérieure"_s);
}

TEST_F(RapportErreur, UnRapportImpossibleAConstruireLeDitEtLaDestructionRendLeGestionnaire) {
  // Created after FRapports, this manager takes over the handling of exceptions, so the error
  // raised below reaches it. It has no application information, which is what makes its report
  // impossible to build.
  auto rapports = CreerInterface<TRapportsEssai>(nullptr, nullptr);
  rapports->SaisirCommentaire = [](QString&) { return true; };
  rapports->EchecConstruction = true;
  Lever(u"Erreur"_s, [](TQzInformationNCheckBox* ABoite) { ABoite->PresserBouton(TQzBDBouton::QzBRappErr); });
  // The failure is told to the user in a single alert, with the reason after the colon.
  EXPECT_EQ(FAlertes->Alertes->Messages, (QStringList{u"Le rapport d'erreur n'a pas pu être envoyé : le programme ne connaît pas sa propre identité"_s}));
  EXPECT_TRUE(rapports->Envois.isEmpty());
  // The newest manager handed the event back to the one before it, which hands it back to nobody.
  rapports = nullptr;
  // The fixture's manager is the handler again, so one is still defined. Once that manager goes
  // too, none is left.
  EXPECT_TRUE(GestionnaireExceptionApplicationDefini());
  FRapports = nullptr;
  EXPECT_FALSE(GestionnaireExceptionApplicationDefini());
}

TEST_F(RapportErreur, LaSaisieDuCommentaireEstCelleDuMemo) {
  // Without the replacement set in SetUp, the manager opens its real memo form.
  FRapports->SaisirCommentaire = nullptr;
  QString titre, libelle, indication;
  Lever(u"Erreur"_s, [&](TQzInformationNCheckBox* ABoite) {
    // Two modal loops follow each other: this action is queued before the button is pressed,
    // because pressing it opens the memo and does not return until the memo has closed. The action
    // then runs in the loop of the memo.
    PlusTard([&] {
      TFicheMemo* memo = nullptr;
      // BoiteOuverte knows error boxes alone, so the memo is looked for by its own type among the
      // visible windows.
      for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TFicheMemo*>(fenetre); fiche && fiche->isVisible()) memo = fiche;
      ASSERT_TRUE(memo);
      titre = memo->windowTitle();
      libelle = memo->LabelMemo->Caption();
      indication = memo->LabelRetourALaLigne->Caption();
      memo->SetTexte(u"Au démarrage"_s);
      // Validating closes the memo, which lets the press of the report button go on with the text
      // just typed.
      memo->BtnValider->click();
    });
    ABoite->PresserBouton(TQzBDBouton::QzBRappErr);
  });
  EXPECT_EQ(titre, u"Envoi du rapport d'erreur"_s);
  EXPECT_EQ(libelle, u"Complément d'informations"_s);
  // Just the beginning is compared; the form may add more after it.
  EXPECT_TRUE(indication.startsWith(
      u"Merci de saisir ici les circonstances d'utilisation ayant généré l'erreur (fonctionnalité utilisée, commande activée ...)"_s))
      << indication.toStdString();
  ASSERT_EQ(FRapports->Envois.size(), 1);
  EXPECT_EQ(FRapports->Envois[0].Commentaire, u"Au démarrage"_s);
}

// The whole road: the report reaches an HTTP server on the loopback.
TEST_F(RapportErreur, LeRapportArriveAuServeurDeRapports) {
  TServeurHttpEssai serveur([](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "merci"; });
  // The address is built at run time from the port on which the test server listens. These options
  // are shared by the process, hence the reset further down.
  PublicationOptionsCommunProduits().Modifier([&](TypeOptionsCommunProduits& o) {
    o.RapportErreurTest.urlactive = true;
    o.RapportErreurTest.url = u"http://127.0.0.1:%1/rapport-erreur.php"_s.arg(serveur.Port());
  });
  TypeInfoCreationSessionClientsHttp session;
  session.UserAgent = u"AdminServeurOrq"_s;
  // No proxy, so that the settings of the machine cannot divert a request meant for the loopback.
  session.InfoProxy.GenreConfig = GenresConfigProxy::SansProxy;
  // The fixture's manager stores reports without posting them, so it gives way to one of the real
  // class, with a real HTTP sender.
  FRapports = nullptr;
  auto rapports = CreerInterface<TGestionRapportErreurAppGraphique>(
      InformationConsoleServeursEssai(), IPtr<IEnvoiRequeteHttp>(CreerInterface<TEnvoiRequeteHttp>(session)));
  rapports->SaisirCommentaire = [](QString& ACommentaire) {
    ACommentaire = u"Commentaire"_s;
    return true;
  };
  Lever(u"Fichier introuvable"_s, [](TQzInformationNCheckBox* ABoite) { ABoite->PresserBouton(TQzBDBouton::QzBRappErr); });
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The report is posted from a thread, so the test polls and runs the idle services at each turn.
  // After 60 seconds it gives up, and the count of requests below fails instead of the test
  // hanging.
  while (serveur.Requetes().isEmpty() && std::chrono::steady_clock::now() < limite) {
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Reset before the first ASSERT that could leave the test, so the address of this server does
  // not stay in the options for the next one.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.RapportErreurTest = {}; });
  const QList<TRequeteRecueEssai> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1);
  const auto document = TDocumentXml::Charger(requetes[0].Corps);
  const TNoeudXml racine = document->Racine();
  EXPECT_EQ(racine.PremierElementFils(u"ClassName").Texte(), u"Exception"_s);
  EXPECT_EQ(racine.PremierElementFils(u"CauseTechnique").Texte(), u"Fichier introuvable"_s);
  EXPECT_EQ(racine.PremierElementFils(u"Commentaire").Texte(), u"Commentaire"_s);
  EXPECT_EQ(racine.PremierElementFils(u"AffichageCourant").Texte(), QString());
  // The address is that of the code that handled the error, in its module: 'module+offset'.
  const TNoeudXml produit = racine.PremierElementFils(u"IdentificationErreur").PremierElementFils(u"Produit");
  // The product and the component by their codes.
  EXPECT_EQ(produit.Attribut(u"NomProduit"), u"ORQ"_s);
  EXPECT_EQ(produit.Attribut(u"NomComposant"), u"ADMINSERVEUR"_s);
  EXPECT_EQ(produit.Attribut(u"PaysDistrib"), u"FR"_s);
  EXPECT_EQ(produit.Attribut(u"Plateforme"), u"64bit"_s);
  const QString adresse = produit.PremierElementFils(u"AdresseErreur").Texte();
  // The module comes without its folder and the offset is in upper case hexadecimal:
  // "Console+1A2F" matches, while "/bin/Console+1A2F" and "Console+1a2f" do not.
  EXPECT_TRUE(QRegularExpression(u"^[^/+]+\\+[0-9A-F]+$"_s).match(adresse).hasMatch()) << adresse.toStdString();
  // The thread ends before the manager goes.
  while (rapports->EnvoisEnCours() && std::chrono::steady_clock::now() < limite) {
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(rapports->EnvoisEnCours());
}

}  // namespace essai_rapport_erreur
