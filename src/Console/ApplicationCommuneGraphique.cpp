#include "Console/ApplicationCommuneGraphique.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Affichage/Fiches/PlacementFenetres.h"
#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"
#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Themes/ImplGestionSkin.h"
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Bulles/QzToastForm.h"
#include "CommunProduits/Affichage/Inspecteur/FicheEspionStructureF11.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/FermetureFenetres.h"
#include "Dialogues/Saisies/FicheCP_SpellRichEdit.h"
#include "Dialogues/Messages/GestionMessageSimpleSkin.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Listes/InstanciateursServicesListe.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/Debogage/QzHTMLTVDebugger.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Objets/CodeLangueCourante.h"
#include "Plateforme/Format.h"
#include "Texte/Traces/GestionnaireAssertion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplicationCommuneGraphique::~TApplicationCommuneGraphique() = default;

void TApplicationCommuneGraphique::TLiberationFiltreF11::operator()(TFiltreToucheF11* filtre) const { delete filtre; }

void TApplicationCommuneGraphique::Initialiser() {
  // The console speaks French: the day and month names that the window system gives (calendars, date fields) are
  // French too on a system set to another language.
  if (QLocale().language() != QLocale::French) QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // The desktop groups the program's windows under the name of its desktop file, unless one was given.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::desktopFileName().isEmpty())
    QGuiApplication::setDesktopFileName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  // The font stays loaded until the process ends; without it the pictograms fall back, the console still starts.
  FVornFontHandle = ChargerPoliceVornFont();
  EtapeInitialisation(QStringLiteral("VornFont"));
  EnregistrerGestionMessageSimpleSkin();
  FMessagesEnregistres = true;
  EtapeInitialisation(QStringLiteral("IPileGestionMessageSimple"));
  EnregistrerInstanciateurChoixSystemeFichiersLocal();
  EtapeInitialisation(QStringLiteral("InstanciateurChoixSystemeFichiers"));
  TApplicationCommuneTalmeo::Initialiser();
  AjouterExtension(IGestionSkin::IID, IPtr<IInterface>(CreerInterface<TGestionSkin>()->CommeIInterface()));
  FSkinEnregistre = true;
  EtapeInitialisation(QStringLiteral("IGestionSkin"));
  if (!TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID)) {
    EnregistrerGestionCacheImages();
    FCacheEnregistre = true;
  }
  EtapeInitialisation(QStringLiteral("IGestionCacheImages"));
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) FHintMgr = std::make_unique<THintManager>();
  EtapeInitialisation(QStringLiteral("THintManager"));
  // Every window opens whole on the screen of its owner.
  InstallerPlacementFenetres();
  InstallerTraductionQt();
  EtapeInitialisation(QStringLiteral("TraductionQt"));
  // Without a system dictionary the inert checker stands in.
  VerifierDisponibiliteCorrecteur();
  EnregistrerCorrecteurOrthographique();
  EtapeInitialisation(QStringLiteral("TSpellTalmeo"));
  EnregistrerInstanciateurDialogueRichEdit();
  EnregistrerInstanciateursDebugEtRecherche();
  // The self-closing messages (toasts) of the controls and pages.
  InstanciateursApplication().FabriqueToast = [] {
    return IPtr<IInstanciateurToast>(CreerInterface<TInstanciateurToast>());
  };
  // The lists' column chooser, table viewer and statistics window.
  TVariableInstanciateursServicesListe::Set(
      IPtr<IInstanciateursServicesListe>(CreerInterface<TInstanciateursServicesListe>().get()));
  // A failed assertion asks, in a box, whether to stop, ignore it once or always.
  if (!TGestionnaireAssertion::EstInstalle()) {
    TGestionnaireAssertion::InstallerGestionnaireAssertion();
    FAssertionInstallee = true;
  }
  EtapeInitialisation(QStringLiteral("GestionnaireAssertion"));
  // The remote calls' wait shows its forms only where there are windows.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    EnregistrerServicesPatience();
    FPatienceEnregistree = true;
  }
  EtapeInitialisation(QStringLiteral("IServicesPatienceInterlocuteur"));
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    InstallerReponsesFenetresSecondaires();
    FReponsesFenetresInstallees = true;
  }
  EtapeInitialisation(QStringLiteral("FermetureFenetresSecondaires"));
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    FFiltreF11.reset(new TFiltreToucheF11);
    QCoreApplication::instance()->installEventFilter(FFiltreF11.get());
  }
  EtapeInitialisation(QStringLiteral("EspionStructureF11"));
  VerifierDossierDonnees();
}

void TApplicationCommuneGraphique::InstallerTraductionQt() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || FTraductionQt) return;
  auto traduction = std::make_unique<QTranslator>();
  // Without Qt's catalogue of that language (the qt6-translations-l10n package), its dialogs stay in English.
  if (!traduction->load(QStringLiteral("qtbase_") + CodeLangueCourante_RS_SP_CodeLangueIso639_1.Texte(),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(traduction.get());
  FTraductionQt = std::move(traduction);
}

void TApplicationCommuneGraphique::VerifierDossierDonnees() {
  const auto dossierSpecial = GetDossierSpecial(true);
  if (!dossierSpecial) return;
  const QString dossier = dossierSpecial->GetDossierDonnees();
  if (dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  // The owner and the service group only: never every user of the machine.
  DonnerControleTotalUtilisateurs(dossier, false);
  if (DossierEnEcriture(dossier)) return;
  if (ConfirmerCorrectionDroits(Format(ApplicationCommuneGraphique_RS_ElevationNecessaire_S, {dossier}))) {
    TypeParamConfigAdminWindows parametres;
    parametres.Titre = ApplicationCommuneGraphique_RS_ModificationDroits;
    parametres.DossierConfig = dossier;
    LancerConfigAdminWindows(parametres);
  }
  if (!DossierEnEcriture(dossier)) throw Exception(ApplicationCommuneGraphique_RS_DroitsInsuffisants);
}

void TApplicationCommuneGraphique::Terminer() {
  FFiltreF11.reset();
  if (FReponsesFenetresInstallees) {
    FReponsesFenetresInstallees = false;
    RetirerReponsesFenetresSecondaires();
  }
  if (FPatienceEnregistree) {
    FPatienceEnregistree = false;
    RetirerServicesPatience();
  }
  if (FSkinEnregistre) {
    FSkinEnregistre = false;
    SupprimerExtension(IGestionSkin::IID);
  }
  if (FCacheEnregistre) {
    FCacheEnregistre = false;
    SupprimerExtension(IGestionCacheImages::IID);
  }
  FHintMgr.reset();
  FTraductionQt.reset();
  TSpellTalmeo::SetNil();
  // Both holders go: the components' with every factory given to it, then the lists'.
  TVariableInstanciateursServicesComposants::Set(nullptr);
  TVariableInstanciateursServicesListe::Set(nullptr);
  TApplicationCommuneTalmeo::Terminer();
  if (FMessagesEnregistres) {
    FMessagesEnregistres = false;
    RetirerGestionMessageSimpleSkin();
  }
  if (FAssertionInstallee) {
    FAssertionInstallee = false;
    TGestionnaireAssertion::RetirerGestionnaireAssertion();
  }
}

// Asked in the console's own confirmation box, registered since the start of the initialisation.
bool TApplicationCommuneGraphique::ConfirmerCorrectionDroits(const QString& message) {
  if (!MessagesEnFenetre()) return false;
  return MessageConfirmation(message, QString()) == mrYes;
}

QPair<TGUID, IPtr<IInterface>> TApplicationCommuneGraphique::CreerGestionnaireInterlocuteurs() {
  return CreerGestionnaireInterlocuteursApplication();
}

IPtr<IInterface> TApplicationCommuneGraphique::CreerAttente() {
  return IPtr<IInterface>(CreerInterface<TAttenteApplicationFenetres>()->CommeIInterface());
}

bool TApplicationCommuneGraphique::MessagesEnFenetre() const {
  return FMessagesGraphiques && qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The failures of the start and of the main loop go to the skinned simple messages, as every other message of the
// program; a program without windows keeps the error output.
void TApplicationCommuneGraphique::AfficherInformation(const QString& message) {
  if (MessagesEnFenetre())
    MessageInformation(message, QString());
  else
    TApplicationCommuneTalmeo::AfficherInformation(message);
}

// A console that cannot start also says why on its error output, where the session's journal keeps it after the
// box is closed.
void TApplicationCommuneGraphique::ErreurInitialisation(const QString& classe, const QString& message) {
  if (MessagesEnFenetre() && !message.isEmpty()) TApplicationCommuneTalmeo::AfficherInformation(message);
  TApplicationCommuneTalmeo::ErreurInitialisation(classe, message);
}

void TApplicationCommuneGraphique::AfficherAlerte(const QString& message) {
  if (MessagesEnFenetre())
    MessageAlerte(message);
  else
    TApplicationCommuneTalmeo::AfficherAlerte(message);
}
