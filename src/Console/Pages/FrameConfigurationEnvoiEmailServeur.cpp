/*
 * Builds and runs the page that sets how a server sends mail: hosted service or own SMTP server,
 * sender, allowed domains, archive folders and a test. Relire reads the service into FConfigSmtp,
 * FInfos and the widgets; RafraichirAffichage derives what is shown and enabled,
 * AppliquerIndicateurs the warnings. User actions run inside Executer, which shows an error and
 * reads the values back. Since the page may be destroyed during a call to the server, methods that
 * use it afterwards take a QPointer on it first and test that before touching a member.
 */
#include "Console/Pages/FrameConfigurationEnvoiEmailServeur.h"

#include "Application/GestionInstancesApplication.h"
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/Format.h"
#include "Plateforme/TickCount.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Console/Pages/AttenteTestEnvoiEmail.h"
#include "Console/Pages/FicheListeAdressesIncorrectes.h"
#include "Dialogues/Messages/AfficherResultat.h"
#include "Dialogues/Saisies/FrameSaisieAdresseEMail.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QScopeGuard>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Each call to the server turns the message loop while it waits: the page may be gone when the answer comes.
using PageEnvoiEmailVivante = QPointer<TFrameConfigurationEnvoiEmailServeur>;

// The warning colour of the missing or doubtful values.
constexpr TColor CouleurAvertissementEnvoiEmail = 1966300;
// The glyph of the SMTP configuration button.
constexpr TypeCodeChar GlypheParametresSmtpEnvoiEmail = 61459;
// The grades product's edition that has no messages, informations or locker.
constexpr int ProduitSansCasierEnvoiEmail = 4;

// The parent owns the label, so callers do not delete it. The object name lets it be found with
// findChild or from a style sheet.
TQzLabel* CreerLibelleEnvoiEmail(const QString& ANom, const QString& ACaption, QWidget* AParent) {
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(ANom);
  libelle->SetCaption(ACaption);
  return libelle;
}

TQzEdit* CreerEditEnvoiEmail(const QString& ANom, QWidget* AParent) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(ANom);
  return edit;
}

TQzFlatBoutonImage* CreerBoutonParcourirEnvoiEmail(const QString& ANom, QWidget* AParent) {
  auto* bouton = new TQzFlatBoutonImage(AParent);
  bouton->setObjectName(ANom);
  bouton->SetStyleParcourir();
  // The three dots beside the edit, as high as it.
  bouton->setFixedSize(ScaleDPI(24), ScaleDPI(20));
  return bouton;
}

// The label and the edit in the warning colour, or both normal.
void SignalerEnvoiEmail(TQzLabel* ALibelle, bool AAvertir) {
  // Only the label is coloured here; the text colour of the address edit is set through its
  // palette in AppliquerIndicateurs.
  ALibelle->SetPoliceCouleur(AAvertir ? CouleurAvertissementEnvoiEmail : clWindowText);
}

// The folder of a chosen file, without its last delimiter unless it is a drive's root.
QString DossierDuFichierEnvoiEmail(const QString& AChemin) {
  const qsizetype separateur = std::max(AChemin.lastIndexOf(u'\\'), AChemin.lastIndexOf(u'/'));
  if (separateur < 0) return QString();
  QString dossier = AChemin.left(separateur + 1);
  const bool racine = dossier.size() <= 3 && dossier.size() >= 2 && dossier.at(1) == u':';
  if (!racine && dossier.size() > 1) dossier.chop(1);
  return dossier;
}

// The address of a test mail in the address frame of a general dialog, asked again while it is not well formed
// (shown again in red).
bool DemanderAdresseTestEnvoiEmail(QWidget* AControle, QString& AAdresse) {
  // saisie carries the last entry from one turn to the next. AAdresse is written only for a
  // well-formed address confirmed with OK, so a cancel leaves the caller's value as it was.
  QString saisie = AAdresse;
  for (;;) {
    auto* frame = new TFrameSaisieAdresseEMail();
    QPointer<TQzBoiteDeDialogueGenerale> boite = new TQzBoiteDeDialogueGenerale(
        FichePrincipale(), {TQzBDBouton::QzBCancel, TQzBDBouton::QzBOK}, Frame_SaisieAdresseEMail_RS_Titre.Texte(),
        frame);
    frame->edtSaisieAdresse()->setText(saisie);
    // On the first turn an empty or well-formed address passes neither test and the plain text is
    // enough. If the caller gave an empty address and the user confirmed abc, the second turn
    // finds abc different from it and calls SetAdresse.
    if (saisie != AAdresse || (!saisie.isEmpty() && !TOutilsAdresseMail::EstCorrectementFormee(saisie)))
      frame->SetAdresse(saisie);
    // The size must be settled before the placing below, which uses the box's width and height.
    boite->AjusterTailleAuContenu(true);
    if (AControle) {
      // The box is centred on the control in screen coordinates: over a control 600 wide, a box
      // 400 wide starts 100 to the right of its left edge. A larger box gets a negative offset and
      // sticks out equally on both sides.
      const QPoint origine = AControle->mapToGlobal(QPoint(0, 0));
      boite->PlacerA(QPoint(origine.x() + (AControle->width() - boite->width()) / 2,
                            origine.y() + (AControle->height() - boite->height()) / 2));
    }
    boite->Afficher(true);
    // The box can be destroyed while it is displayed. The QPointer is then null, and neither the
    // box nor the frame inside it may be read: this counts as a cancel.
    if (!boite) return false;
    const bool valide = TQzCustomBoiteDeDialogue::ModalResultDuBouton(boite->BoutonPresse()) == mrOk;
    // The entry is read before the box is deleted, since the frame was handed to that box. Each
    // turn builds a new pair.
    saisie = frame->GetAdresse().trimmed();
    delete boite.data();
    if (!valide) return false;
    if (TOutilsAdresseMail::EstCorrectementFormee(saisie)) {
      AAdresse = saisie;
      return true;
    }
  }
}

// The trace may hold the SMTP exchange: a new file of this user's alone, in a folder of its own.
QString EcrireTraceTestEnvoiEmail(const QString& ATrace) {
  const QString nom = QString::fromUtf16(NomFichierTraceTestEnvoiEmail);
  const QString chemin = CreerFichierPriveExecution(QStringLiteral("traces-messagerie"), nom, ATrace.toUtf8());
  // An empty path means that the file was not created. Raising here keeps the caller from opening
  // an empty path, and the message names the file.
  if (chemin.isEmpty()) throw Exception(Format(FrameConfigurationEnvoiEmailServeur_RS_TraceIllisible_S, {nom}));
  return chemin;
}

}  // namespace

// One form is shared by the whole program. As a static local it is built at the first call, so a
// registration made during another file's static initialisation finds it ready.
static TypeFormulaireConfigurationSmtpServeur& FormulaireConfigurationSmtpServeurModifiable() {
  static TypeFormulaireConfigurationSmtpServeur formulaire;
  return formulaire;
}

// A later registration replaces the former one.
void EnregistrerFormulaireConfigurationSmtpServeur(TypeFormulaireConfigurationSmtpServeur AFormulaire) {
  FormulaireConfigurationSmtpServeurModifiable() = std::move(AFormulaire);
}

// The form is empty until one has been registered, so test it before calling it, as the
// constructor's EditerConfigurationSmtp does.
const TypeFormulaireConfigurationSmtpServeur& FormulaireConfigurationSmtpServeur() {
  return FormulaireConfigurationSmtpServeurModifiable();
}

void AfficherFicheAdressesIncorrectes(QWidget* AControle, const QByteArray& AAdresses) {
  const auto fiche = std::make_unique<TFicheAdressesIncorrectes>(AControle ? AControle->window() : nullptr);
  // The flag makes the form a window of its own although it may have a parent.
  fiche->setWindowFlag(Qt::Window);
  fiche->Charger(AAdresses);
  fiche->ShowModal();
}

// The mask keeps four modifiers and drops the others, such as the keypad's. Shift+Ctrl therefore
// matches, while Shift+Ctrl+Alt leaves a third bit set and does not.
bool ExactementShiftEtCtrlEnvoiEmail(Qt::KeyboardModifiers AModificateurs) {
  return (AModificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
         (Qt::ShiftModifier | Qt::ControlModifier);
}

// FService is only stored here: no value is read from the server until Charger or Relire runs. The
// four actions that open something outside the page are held in members filled below, and the
// methods that use them test them first, so each can be replaced or emptied.
TFrameConfigurationEnvoiEmailServeur::TFrameConfigurationEnvoiEmailServeur(
    QWidget* AOwner, const IPtr<IInformationApplication>& AInformation, const IPtr<IInterface>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, const IPtr<IServiceConfigurationSMTPServeur>& AService,
    TypeOptionsFrameEnvoiEmail AOptions)
    : TQzSkinFrame(AOwner),
      FInformation(AInformation),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FService(AService),
      FOptions(AOptions) {
  setObjectName(u"FrameConfigurationEnvoiEmailServeur"_s);
  DemanderAdresseTest = [this](QString& AAdresse) { return DemanderAdresseTestEnvoiEmail(this, AAdresse); };
  OuvrirTrace = [](const QString& AFichier) { LancerProcessus(AFichier, {}, QString(), u"open"_s, false, 1, true); };
  AfficherAdressesIncorrectes = [this](const QByteArray& AAdresses) { AfficherFicheAdressesIncorrectes(this, AAdresses); };
  EditerConfigurationSmtp = [this](const TypeConfigSmtp& AConfig, bool AAnciennesVersionsTLS, TypeConfigSmtp& ANouvelle) {
    const TypeFormulaireConfigurationSmtpServeur& formulaire = FormulaireConfigurationSmtpServeur();
    // With no registered form the edit ends like a cancel: ConfigurerSmtp gets false and writes
    // nothing.
    if (!formulaire) return false;
    // ParametresSmtpTest supplies the sender's account; its configuration is then replaced by the
    // one to edit, which need not be the page's current one.
    TypeParametresSmtp parametres = ParametresSmtpTest();
    parametres.ConfigSmtp = AConfig.Dupliquer();
    return formulaire(this, FInformation, FSessionsHttp, FAttente, parametres, AAnciennesVersionsTLS, ANouvelle);
  };
  CreerControles();
  FPanelTitre->setVisible((FOptions & ofeAvecTitre) != 0);
  // This first visibility rests on the options alone. RafraichirAffichage sets it again once it is
  // known whether the server can use the hosted service.
  FGrpArchivage->setVisible((FOptions & ofeAvecArchivage) != 0);
  FGrpPrecedent->setVisible((FOptions & ofeAvecArchivage) != 0);
}

// Creates the widgets, ties their events to the handlers and lays them out. They are filled later
// by Relire, so no handler may count on a value from the server being present yet.
void TFrameConfigurationEnvoiEmailServeur::CreerControles() {
  // The product only chooses captions here. Without application information ZKV_ORQ stands in, so
  // the page can still be built.
  const TypeProduitTalmeo produit = FInformation ? FInformation->GetProduit() : ZKV_ORQ;
  const QString nomProduit = LibelleProduitTalmeo(produit);

  FPanelTitre = new TQzPanelTitre(this);
  FPanelTitre->setObjectName(u"QzPanelTitre1"_s);
  FPanelTitre->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_Titre.Texte());

  FGrpConfigSmtp = new TQzCustomCheckBoxGroupBox(this);
  FGrpConfigSmtp->setObjectName(u"grpConfigSMTP"_s);
  FGrpConfigSmtp->SetCaption(Format(FrameConfigurationEnvoiEmailServeur_RS_Deleguer_S, {nomProduit}));
  FGrpConfigSmtp->SetOnCBClick([this](QObject*) { SurClicGroupe(); });

  FCBActivationNotificationEmail = new TQzCheckBox(FGrpConfigSmtp);
  FCBActivationNotificationEmail->setObjectName(u"CBActivationNotificationEmail"_s);
  // The product is compared by its number: 4 gets the short caption, any other value the long one.
  FCBActivationNotificationEmail->SetCaption(static_cast<int>(produit) == ProduitSansCasierEnvoiEmail
                                                 ? FrameConfigurationEnvoiEmailServeur_RS_NotificationsCourt.Texte()
                                                 : FrameConfigurationEnvoiEmailServeur_RS_Notifications.Texte());
  FCBActivationNotificationEmail->OnClick = [this](QObject*) { SurClicNotifications(); };

  FPanelNomExpediteur = new QWidget(FGrpConfigSmtp);
  FLBNomExpediteur = CreerLibelleEnvoiEmail(u"LBNomExpediteur"_s,
                                            FrameConfigurationEnvoiEmailServeur_RS_NomExpediteur.Texte(),
                                            FPanelNomExpediteur);
  FEditNomExpediteur = CreerEditEnvoiEmail(u"EditNomExpediteur"_s, FPanelNomExpediteur);
  // Each field is named by its label for a screen reader.
  FLBNomExpediteur->setBuddy(FEditNomExpediteur);
  FEditNomExpediteur->OnExit = [this](QObject*) { SurSortieNomExpediteur(); };
  // Qt emits textEdited for the user's typing and not for setText. The warnings thus follow each
  // key, while the server is written only when the field is left.
  connect(FEditNomExpediteur, &QLineEdit::textEdited, this, [this] { AppliquerIndicateurs(); });
  auto* ligneNom = new QHBoxLayout(FPanelNomExpediteur);
  ligneNom->setContentsMargins(0, 0, 0, 0);
  ligneNom->addWidget(FLBNomExpediteur);
  ligneNom->addWidget(FEditNomExpediteur, 1);

  FRBServiceTalmeo = new TQzRadioButton(FGrpConfigSmtp);
  FRBServiceTalmeo->setObjectName(u"RBServiceTalmeo"_s);
  FRBServiceTalmeo->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_ServiceTalmeo.Texte());
  // Both radio buttons share SurClicMode, which reads the state of this one alone: the choices
  // exclude each other, so one state decides.
  FRBServiceTalmeo->OnClick = [this](QObject*) { SurClicMode(); };
  FRBPropreSmtp = new TQzRadioButton(FGrpConfigSmtp);
  FRBPropreSmtp->setObjectName(u"RBPropreSMTP"_s);
  FRBPropreSmtp->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_PropreSmtp.Texte());
  FRBPropreSmtp->OnClick = [this](QObject*) { SurClicMode(); };
  FBtnAdressesIncorrectes =
      new QPushButton(FrameConfigurationEnvoiEmailServeur_RS_AdressesIncorrectes.Texte(), FGrpConfigSmtp);
  FBtnAdressesIncorrectes->setObjectName(u"btnAdressesIncorrectes"_s);
  // The request passes through Executer so that its errors are shown there: an exception must not
  // leave a slot and enter Qt's event loop.
  connect(FBtnAdressesIncorrectes, &QPushButton::clicked, this, [this] { Executer([this] { DemanderAdressesIncorrectes(); }); });

  // This title replaces the radio buttons when there is nothing to choose: RafraichirAffichage
  // shows either the title or the two buttons, never both.
  FPanelPropreSmtp = new TQzPanelTitre(FGrpConfigSmtp);
  FPanelPropreSmtp->setObjectName(u"PanelPropreSMTP"_s);
  FPanelPropreSmtp->SetCaption(Format(FrameConfigurationEnvoiEmailServeur_RS_ParametresSmtp_S, {nomProduit}));

  // The summary, the warning and the button share a panel, so disabling the panel disables all
  // three at once.
  FPanelParametresSmtp = new QWidget(FGrpConfigSmtp);
  FPanelParametresSmtp->setObjectName(u"PanelParametresSMTP"_s);
  FLBResumeServeurSmtp = CreerLibelleEnvoiEmail(u"LBResumeServeurSMTP"_s, QString(), FPanelParametresSmtp);
  QFont gras = FLBResumeServeurSmtp->font();
  gras.setBold(true);
  FLBResumeServeurSmtp->setFont(gras);
  FLblParamIncomplet = CreerLibelleEnvoiEmail(u"lblParamIncomplet"_s,
                                              ParametresInternet_RS_ParametresSmtpIncomplets.Texte(),
                                              FPanelParametresSmtp);
  FLblParamIncomplet->hide();
  FBTParametresSmtp = new TQzFlatBoutonImage(FPanelParametresSmtp);
  FBTParametresSmtp->setObjectName(u"BTParametresSMTP"_s);
  FBTParametresSmtp->SetImageVornFont(GlypheParametresSmtpEnvoiEmail, clNone);
  FBTParametresSmtp->setFixedSize(ScaleDPI(24), ScaleDPI(20));
  FBTParametresSmtp->setToolTip(FrameConfigurationEnvoiEmailServeur_RS_ModifierParametresSmtp.Texte());
  // The button bears only a glyph, so the tooltip and the accessible name carry its meaning.
  FBTParametresSmtp->setAccessibleName(FrameConfigurationEnvoiEmailServeur_RS_ModifierParametresSmtp.Texte());
  FBTParametresSmtp->SetOnClick([this](QObject*) { Executer([this] { ConfigurerSmtp(); }); });
  auto* ligneSmtp = new QHBoxLayout(FPanelParametresSmtp);
  ligneSmtp->setContentsMargins(0, 0, 0, 0);
  ligneSmtp->addWidget(FLBResumeServeurSmtp);
  ligneSmtp->addWidget(FLblParamIncomplet);
  ligneSmtp->addWidget(FBTParametresSmtp);
  ligneSmtp->addStretch(1);

  FLBAdresseExpediteurSmtp = CreerLibelleEnvoiEmail(
      u"LBAdresseExpediteurSMTP"_s, FrameConfigurationEnvoiEmailServeur_RS_AdresseExpedition.Texte(), FGrpConfigSmtp);
  FEditAdresseExpediteurSmtp = CreerEditEnvoiEmail(u"EditAdresseExpediteurSMTP"_s, FGrpConfigSmtp);
  FLBAdresseExpediteurSmtp->setBuddy(FEditAdresseExpediteurSmtp);
  FEditAdresseExpediteurSmtp->OnExit = [this](QObject*) { SurSortieAdresseExpediteur(); };
  FLBDomainesAutorises = CreerLibelleEnvoiEmail(
      u"LBDomainesAutorises"_s, FrameConfigurationEnvoiEmailServeur_RS_DomainesAutorises.Texte(), FGrpConfigSmtp);
  FEditDomainesAutorises = CreerEditEnvoiEmail(u"EditDomainesAutorises"_s, FGrpConfigSmtp);
  FLBDomainesAutorises->setBuddy(FEditDomainesAutorises);
  FEditDomainesAutorises->OnExit = [this](QObject*) { SurSortieDomaines(); };
  FCBDesactivationProtectionDomaine = new TQzCheckBox(FGrpConfigSmtp);
  FCBDesactivationProtectionDomaine->setObjectName(u"CBDesactivationProtectionDomaine"_s);
  FCBDesactivationProtectionDomaine->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_DesactiverProtection.Texte());
  FCBDesactivationProtectionDomaine->OnClick = [this](QObject*) { SurClicDesactivationProtection(); };

  FLblParametresIncomplets = CreerLibelleEnvoiEmail(
      u"lblParametresIncomplets"_s, Format(FrameConfigurationEnvoiEmailServeur_RS_ParametresIncomplets_S, {nomProduit}),
      FGrpConfigSmtp);
  FLblParametresIncomplets->SetPoliceCouleur(CouleurAvertissementEnvoiEmail);
  FBtnTesterEnvoi = new QPushButton(FrameConfigurationEnvoiEmailServeur_RS_TesterEnvoi.Texte(), FGrpConfigSmtp);
  FBtnTesterEnvoi->setObjectName(u"btnTesterEnvoi"_s);
  // The keys are read when the button is clicked, before the address dialog opens. Exactly Shift
  // and Ctrl held down asks for the trace of the test.
  connect(FBtnTesterEnvoi, &QPushButton::clicked, this,
          [this] { Executer([this] { TesterEnvoi(ExactementShiftEtCtrlEnvoiEmail(QApplication::keyboardModifiers())); }); });

  // Column 0 indents the SMTP fields under their radio button, column 1 holds their labels and
  // column 2 takes the spare width. Only the last widget placed on a row advances ligne: one that
  // shares the row must be added before it with plain ligne, or it lands a row too low.
  auto* grille = new QGridLayout(FGrpConfigSmtp);
  int ligne = 0;
  grille->addWidget(FCBActivationNotificationEmail, ligne++, 0, 1, 3);
  grille->addWidget(FPanelNomExpediteur, ligne++, 0, 1, 3);
  // The bounced addresses are the hosted service's: the button stands on its line.
  grille->addWidget(FRBServiceTalmeo, ligne, 0, 1, 2);
  grille->addWidget(FBtnAdressesIncorrectes, ligne++, 2);
  grille->addWidget(FRBPropreSmtp, ligne++, 0, 1, 3);
  grille->addWidget(FPanelPropreSmtp, ligne++, 0, 1, 3);
  grille->addWidget(FPanelParametresSmtp, ligne++, 1, 1, 2);
  grille->addWidget(FLBAdresseExpediteurSmtp, ligne, 1);
  grille->addWidget(FEditAdresseExpediteurSmtp, ligne++, 2);
  grille->addWidget(FLBDomainesAutorises, ligne, 1);
  grille->addWidget(FEditDomainesAutorises, ligne++, 2);
  grille->addWidget(FCBDesactivationProtectionDomaine, ligne++, 1, 1, 2);
  grille->addWidget(FLblParametresIncomplets, ligne, 0, 1, 2);
  grille->addWidget(FBtnTesterEnvoi, ligne++, 2);
  grille->setColumnMinimumWidth(0, 35);
  grille->setColumnStretch(2, 1);

  FGrpArchivage = new TQzCustomGroupBox(this);
  FGrpArchivage->setObjectName(u"grpArchivage"_s);
  FGrpArchivage->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_Archivage.Texte());
  FEditEmplacement = CreerEditEnvoiEmail(u"EditEmplacement"_s, FGrpArchivage);
  // The folder is changed only through ParcourirArchives, which writes it to the server before
  // showing it here; typed text would have no handler to send it.
  FEditEmplacement->SetReadOnly(true);
  FBtnParcourir = CreerBoutonParcourirEnvoiEmail(u"btnParcourir"_s, FGrpArchivage);
  FBtnParcourir->SetOnClick([this](QObject*) { Executer([this] { ParcourirArchives(); }); });
  // The "..." buttons are read by the title of the window they open.
  FBtnParcourir->setAccessibleName(FrameConfigurationEnvoiEmailServeur_RS_RechercherDossier.Texte());
  auto* ligneArchivage = new QHBoxLayout(FGrpArchivage);
  ligneArchivage->addWidget(CreerLibelleEnvoiEmail(
      u"lblEmplacement"_s, FrameConfigurationEnvoiEmailServeur_RS_RepertoireDestination.Texte(), FGrpArchivage));
  ligneArchivage->addWidget(FEditEmplacement, 1);
  ligneArchivage->addWidget(FBtnParcourir);

  FGrpPrecedent = new TQzCustomGroupBox(this);
  FGrpPrecedent->setObjectName(u"grpPrecedent"_s);
  FGrpPrecedent->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_Precedent.Texte());
  FEditEmplacementMonoPrec = CreerEditEnvoiEmail(u"EditEmplacementMonoPrec"_s, FGrpPrecedent);
  FEditEmplacementMonoPrec->SetReadOnly(true);
  FBtnParcourirMonoPrec = CreerBoutonParcourirEnvoiEmail(u"btnParcourirMonoPrec"_s, FGrpPrecedent);
  FBtnParcourirMonoPrec->SetOnClick([this](QObject*) { Executer([this] { ParcourirMonofichierPrecedent(); }); });
  FBtnParcourirMonoPrec->setAccessibleName(FrameConfigurationEnvoiEmailServeur_RS_RechercherFichier.Texte());
  // Relire shows or hides this panel as a whole, so the label and its button come and go together.
  FPanelComptesPrecedents = new QWidget(FGrpPrecedent);
  FPanelComptesPrecedents->setObjectName(u"PanelComptesPrecedents"_s);
  FLblComptesPrecedents = CreerLibelleEnvoiEmail(
      u"lblComptesPrecedents"_s, FrameConfigurationEnvoiEmailServeur_RS_ComptesPrecedents.Texte(),
      FPanelComptesPrecedents);
  FBtnParcourirComptesPrecedents =
      CreerBoutonParcourirEnvoiEmail(u"btnParcourirComptesPrecedents"_s, FPanelComptesPrecedents);
  FBtnParcourirComptesPrecedents->SetOnClick([this](QObject*) { Executer([this] { ParcourirComptesPrecedents(); }); });
  FBtnParcourirComptesPrecedents->setAccessibleName(FrameConfigurationEnvoiEmailServeur_RS_RechercherFichier.Texte());
  auto* ligneComptes = new QHBoxLayout(FPanelComptesPrecedents);
  ligneComptes->setContentsMargins(0, 0, 0, 0);
  ligneComptes->addWidget(FLblComptesPrecedents, 1);
  ligneComptes->addWidget(FBtnParcourirComptesPrecedents);
  auto* grillePrecedent = new QGridLayout(FGrpPrecedent);
  grillePrecedent->addWidget(CreerLibelleEnvoiEmail(u"lblEmplacementMonoPrec"_s,
                                                    FrameConfigurationEnvoiEmailServeur_RS_EmplacementPrecedent.Texte(),
                                                    FGrpPrecedent),
                             0, 0);
  grillePrecedent->addWidget(FEditEmplacementMonoPrec, 0, 1);
  grillePrecedent->addWidget(FBtnParcourirMonoPrec, 0, 2);
  grillePrecedent->addWidget(FPanelComptesPrecedents, 1, 0, 1, 3);
  grillePrecedent->setColumnStretch(1, 1);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FPanelTitre);
  disposition->addWidget(FGrpConfigSmtp);
  disposition->addWidget(FGrpArchivage);
  disposition->addWidget(FGrpPrecedent);
  // The stretch takes the spare height, so the groups stay packed at the top when some of them are
  // hidden.
  disposition->addStretch(1);
}

// The focus test covers any line edit of the application, not just this page's, and skips the
// whole refresh. Code that must bring the server's values back in all cases calls Relire directly.
void TFrameConfigurationEnvoiEmailServeur::Charger() {
  // A refresh never overwrites an entry in progress.
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return;
  Relire();
}

// If one read raises, nothing has been assigned yet, so the page keeps its former values as a
// consistent set.
void TFrameConfigurationEnvoiEmailServeur::Relire() {
  // Everything is read before anything is shown: each answer turns the message loop, and the page may go meanwhile.
  const PageEnvoiEmailVivante vivante(this);
  // The service and the flag are copied first because the page, and its members with it, may be
  // destroyed between two of the calls below.
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  const bool toujoursProposer = FToujoursProposerRecuperation;
  TypeConfigSmtp config = service->GetConfiguration();
  TypeInfosEnvoiMailServeur infos = service->GetInfosEnvoiMailServeur();
  const bool possible = service->GetEnvoiServeurPossible();
  const bool notifications = service->GetActivationEnvoiNotifications();
  const QString emplacement = service->GetEmplacementArchivesBEE();
  const QString precedent = service->GetEmplacementMonofichierPrecedent();
  // When the flag already asks for the panel, the short circuit spares the server a question.
  const bool comptesPrecedents = toujoursProposer || service->LaBEEEstVide();
  if (!vivante) return;
  FConfigSmtp = std::move(config);
  FInfos = std::move(infos);
  // The setter without event matters: a click event would run SurClicGroupe and send the server
  // the value just read from it.
  FGrpConfigSmtp->SetCBCheckedSansEvenement(possible);
  FCBActivationNotificationEmail->SetCheckedSansEvenement(notifications);
  FEditEmplacement->setText(emplacement);
  FEditEmplacementMonoPrec->setText(precedent);
  FPanelComptesPrecedents->setVisible(comptesPrecedents);
  RafraichirAffichage();
}

// The quiet way to refresh: unlike Executer it shows no message, so a server that stays away does
// not raise one alert per refresh.
void TFrameConfigurationEnvoiEmailServeur::Actualiser() {
  try {
    Charger();
  } catch (const Exception&) {
    // The server went away: the last values stay until it answers again.
  }
}

// Redraws the page from the values already held, so a handler can change one field of FInfos and
// call it. The edits are reset from FInfos too: a value to keep must be stored there first.
void TFrameConfigurationEnvoiEmailServeur::RafraichirAffichage() {
  FEditNomExpediteur->setText(FInfos.NomExpediteurServeur);
  // Two flags must not be confused: EnvoiMailParApiPossible says whether the choice is offered at
  // all, EnvoiMailParApi which way is chosen.
  const bool parApiPossible = FInfos.EnvoiMailParApiPossible;
  FRBServiceTalmeo->setVisible(parApiPossible);
  FRBPropreSmtp->setVisible(parApiPossible);
  FBtnAdressesIncorrectes->setVisible(parApiPossible);
  FPanelPropreSmtp->setVisible(!parApiPossible);
  // The hosted service keeps the archives itself.
  const bool archivage = (FOptions & ofeAvecArchivage) != 0 && !parApiPossible;
  FGrpArchivage->setVisible(archivage);
  FGrpPrecedent->setVisible(archivage);
  FEditAdresseExpediteurSmtp->setText(FInfos.AdresseExpediteurServeurSmtp);
  FEditDomainesAutorises->setText(FInfos.ListeDomainesAutorises);
  FCBDesactivationProtectionDomaine->SetCheckedSansEvenement(FInfos.DesactivationProtectionDomaineNonAutorise);
  // The chosen button is checked before the other is unchecked, so the pair does not pass through
  // a state with no choice.
  DefinirCocheSansEvenement(FInfos.EnvoiMailParApi ? FRBServiceTalmeo : FRBPropreSmtp, true);
  DefinirCocheSansEvenement(FInfos.EnvoiMailParApi ? FRBPropreSmtp : FRBServiceTalmeo, false);

  const bool groupe = FGrpConfigSmtp->CBChecked();
  // The SMTP fields need the group checked and the hosted service not chosen. With the group
  // checked and EnvoiMailParApi true, the name, the radio buttons and the incorrect addresses
  // button are enabled, but the SMTP fields are not.
  const bool propreSmtp = groupe && !FInfos.EnvoiMailParApi;
  for (QWidget* controle : {FPanelNomExpediteur, static_cast<QWidget*>(FRBServiceTalmeo),
                            static_cast<QWidget*>(FRBPropreSmtp), static_cast<QWidget*>(FCBActivationNotificationEmail)})
    controle->setEnabled(groupe);
  FBtnAdressesIncorrectes->setEnabled(groupe && FInfos.EnvoiMailParApi);
  for (QWidget* controle : {static_cast<QWidget*>(FLBAdresseExpediteurSmtp),
                            static_cast<QWidget*>(FEditAdresseExpediteurSmtp),
                            static_cast<QWidget*>(FLBDomainesAutorises), static_cast<QWidget*>(FEditDomainesAutorises),
                            static_cast<QWidget*>(FCBDesactivationProtectionDomaine), FPanelParametresSmtp})
    controle->setEnabled(propreSmtp);
  // Relire decides whether the panel is visible; this decides only whether it can be used.
  const bool recuperation = !RecuperationComptesInterdite();
  FPanelComptesPrecedents->setEnabled(recuperation);
  FLblComptesPrecedents->setEnabled(recuperation);
  FBtnParcourirComptesPrecedents->setEnabled(recuperation);
  // This comes last because it reads back the edits and the check box filled above.
  AppliquerIndicateurs();
}

// With the protection disabled any address passes. Otherwise the text now in the edit is judged
// against the SMTP server's name and the list in FInfos, which is the list last read or sent, not
// one still being typed.
bool TFrameConfigurationEnvoiEmailServeur::AdresseAutorisee() const {
  return FCBDesactivationProtectionDomaine->Checked() ||
         DomaineExpediteurAutorise(FEditAdresseExpediteurSmtp->text().trimmed(), FConfigSmtp.NomServeur,
                                   FInfos.ListeDomainesAutorises);
}

// Judges the name and the address as they stand in the edits, sent or not, and the SMTP
// configuration as last held. It writes no edit's text, so it can run while the user types.
void TFrameConfigurationEnvoiEmailServeur::AppliquerIndicateurs() {
  const bool nomDonne = !FEditNomExpediteur->text().trimmed().isEmpty();
  const bool adresseDonnee = !FEditAdresseExpediteurSmtp->text().trimmed().isEmpty();
  const bool smtpComplet = !FConfigSmtp.ParametresIncomplets();
  const bool adresseAutorisee = AdresseAutorisee();

  const bool groupe = FGrpConfigSmtp->CBChecked();
  // The name is needed in both modes, the address and a complete configuration only without the
  // hosted service. With a name, no address and EnvoiMailParApi false, pret is false: the test
  // button is disabled and the warning shows. An address that is not allowed only changes colours
  // and hint; it does not prevent a test.
  const bool pret = nomDonne && (FInfos.EnvoiMailParApi || (adresseDonnee && smtpComplet));
  FBtnTesterEnvoi->setEnabled(groupe && pret);
  // With the group unchecked neither the button nor the warning is active: missing values do not
  // matter while the server sends nothing.
  FLblParametresIncomplets->setVisible(groupe && !pret);

  SignalerEnvoiEmail(FLBNomExpediteur, !nomDonne);
  // The summary shows where the server sends from, never its credentials.
  FLBResumeServeurSmtp->setVisible(smtpComplet);
  FLBResumeServeurSmtp->SetCaption(smtpComplet ? FConfigSmtp.Adresse() : QString());
  FLblParamIncomplet->setVisible(!smtpComplet);
  if (!smtpComplet) {
    FLblParamIncomplet->SetCaption(FrameConfigurationEnvoiEmailServeur_RS_ParametresSmtpNonDefinis.Texte());
    FLblParamIncomplet->SetPoliceCouleur(CouleurAvertissementEnvoiEmail);
  }
  // A missing address and one that is not allowed both colour the label, but the hint explains
  // only the second case.
  SignalerEnvoiEmail(FLBAdresseExpediteurSmtp, !adresseDonnee || !adresseAutorisee);
  const QString hint = adresseAutorisee ? QString() : FrameConfigurationEnvoiEmailServeur_RS_HintDomaine.Texte();
  FLBAdresseExpediteurSmtp->SetHint(hint);
  FLBAdresseExpediteurSmtp->SetShowHint(!adresseAutorisee);
  FEditAdresseExpediteurSmtp->setToolTip(hint);
  // The palette is copied, changed for the text role alone and set back, so the edit keeps its
  // other colours.
  QPalette palette = FEditAdresseExpediteurSmtp->palette();
  palette.setColor(QPalette::Text,
                   TColorVersQColor(adresseAutorisee ? clWindowText : CouleurAvertissementEnvoiEmail));
  FEditAdresseExpediteurSmtp->setPalette(palette);
}

// Every change asked by the user passes here. An action may simply raise, as the browse methods do
// without a chooser: the message and the return to the server's values are handled in this one
// place.
void TFrameConfigurationEnvoiEmailServeur::Executer(const std::function<void()>& AChangement) {
  // The server's proxy outlives the page that may go while the server answers.
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  const PageEnvoiEmailVivante vivante(this);
  // A cancellation raised as EAbort ends quietly, with neither message nor rereading.
  try {
    AChangement();
  } catch (const EAbort&) {
  } catch (const Exception& erreur) {
    // What the server refused must not look set: its error is shown and its values come back.
    MessageAlerte(erreur.Message());
    // The alert is shown before this test, and the page may also go while the user reads it.
    if (!vivante) return;
    // Relire and not Charger: the focus may still be in an edit, and Charger would then leave the
    // refused value on the screen.
    try {
      Relire();
    } catch (const Exception&) {
      // The server went away: the next refresh shows it.
    }
  }
}

void TFrameConfigurationEnvoiEmailServeur::SurClicGroupe() {
  Executer([this] {
    const PageEnvoiEmailVivante vivante(this);
    FService->SetEnvoiServeurPossible(FGrpConfigSmtp->CBChecked());
    // Everything is read again from the server after this switch, whereas SurClicMode updates its
    // one field itself and redraws.
    if (vivante) Charger();
  });
}

void TFrameConfigurationEnvoiEmailServeur::SurClicMode() {
  Executer([this] {
    // The choice is taken before the call, as the button may no longer exist after it.
    const bool parApi = FRBServiceTalmeo->Checked();
    const PageEnvoiEmailVivante vivante(this);
    // FInfos follows only once the server has accepted. If this raises, Executer reads the values
    // again and the former button comes back.
    FService->SetEnvoiServeurParApi(parApi);
    if (!vivante) return;
    FInfos.EnvoiMailParApi = parApi;
    RafraichirAffichage();
  });
}

// No copy of this setting is held and nothing else on the page depends on it, so nothing is left
// to do after the call.
void TFrameConfigurationEnvoiEmailServeur::SurClicNotifications() {
  Executer([this] { FService->SetActivationEnvoiNotifications(FCBActivationNotificationEmail->Checked()); });
}

void TFrameConfigurationEnvoiEmailServeur::SurClicDesactivationProtection() {
  Executer([this] {
    const bool desactiver = FCBDesactivationProtectionDomaine->Checked();
    const PageEnvoiEmailVivante vivante(this);
    FService->SetDesactivationProtectionDomainesNonAutorises(desactiver);
    if (!vivante) return;
    FInfos.DesactivationProtectionDomaineNonAutorise = desactiver;
    // The flag only affects the judgement of the address, so the indicators are enough; a full
    // redraw would also reset the edits.
    AppliquerIndicateurs();
  });
}

// Shared by the three text fields. AChamp picks the field of FInfos and AEcrire the service's
// setter: the two must stand for the same value, or the page would store under one name what it
// sent under another.
void TFrameConfigurationEnvoiEmailServeur::EnvoyerTexte(TQzEdit* AEdit, QString TypeInfosEnvoiMailServeur::*AChamp,
                                                        void (IServiceConfigurationSMTPServeur::*AEcrire)(const QString&)) {
  // The text is trimmed and copied into the action, so the edit is not read again once the call
  // has started.
  const QString texte = AEdit->text().trimmed();
  Executer([this, texte, AChamp, AEcrire] {
    const PageEnvoiEmailVivante vivante(this);
    (FService.get()->*AEcrire)(texte);
    if (!vivante) return;
    // The copy is stored before the indicators are computed, since AdresseAutorisee reads the list
    // of domains from FInfos.
    FInfos.*AChamp = texte;
    AppliquerIndicateurs();
  });
}

// Runs when the field loses the focus, so the server gets the finished name and not one call per
// key.
void TFrameConfigurationEnvoiEmailServeur::SurSortieNomExpediteur() {
  EnvoyerTexte(FEditNomExpediteur, &TypeInfosEnvoiMailServeur::NomExpediteurServeur,
               &IServiceConfigurationSMTPServeur::SetNomExpediteurEnvoiMailServeur);
}

void TFrameConfigurationEnvoiEmailServeur::SurSortieAdresseExpediteur() {
  EnvoyerTexte(FEditAdresseExpediteurSmtp, &TypeInfosEnvoiMailServeur::AdresseExpediteurServeurSmtp,
               &IServiceConfigurationSMTPServeur::SetAdresseExpediteurSmtpEnvoiMailServeur);
}

// A new list can make the present address allowed or not: the warning on the address is judged
// again once the server has taken the list.
void TFrameConfigurationEnvoiEmailServeur::SurSortieDomaines() {
  EnvoyerTexte(FEditDomainesAutorises, &TypeInfosEnvoiMailServeur::ListeDomainesAutorises,
               &IServiceConfigurationSMTPServeur::SetListeDomainesAutorises);
}

void TFrameConfigurationEnvoiEmailServeur::ConfigurerSmtp() {
  if (!EditerConfigurationSmtp) return;
  // A duplicate is kept because a refresh may replace FConfigSmtp while the dialog is open. The
  // next step needs the configuration the user started from, to notice a change made elsewhere
  // meanwhile.
  const TypeConfigSmtp ouverte = FConfigSmtp.Dupliquer();
  TypeConfigSmtp nouvelle;
  if (!EditerConfigurationSmtp(ouverte, (FOptions & ofeAnciennesVersionsTLS) != 0, nouvelle)) return;
  AppliquerConfigurationSmtp(ouverte, nouvelle);
}

// Compares three configurations: the one opened, the edited one and the one the server holds now.
// If the user changed nothing, the server is not even asked.
void TFrameConfigurationEnvoiEmailServeur::AppliquerConfigurationSmtp(const TypeConfigSmtp& AOuverte,
                                                                      const TypeConfigSmtp& ANouvelle) {
  const PageEnvoiEmailVivante vivante(this);
  if (!ANouvelle.Equals(AOuverte)) {
    const IPtr<IServiceConfigurationSMTPServeur> service = FService;
    TypeConfigSmtp courante = service->GetConfiguration();
    // Nothing is written if the server already holds the edited values. If it still holds the
    // opened ones, they are replaced without a question. Opened with host A, edited to B and found
    // at C, the user is asked, and only yes writes B over C.
    const bool ecrire = !ANouvelle.Equals(courante) &&
                        (courante.Equals(AOuverte) ||
                         MessageConfirmation(FrameConfigurationEnvoiEmailServeur_RS_ConfigurationModifiee.Texte(),
                                             QString()) == mrYes);
    if (!vivante) return;
    // The server's present values are adopted before anything is written, so a refusal to
    // overwrite shows what the server really holds. The move empties courante, which is why ecrire
    // is computed first.
    FConfigSmtp = std::move(courante);
    if (!ecrire) {
      AppliquerIndicateurs();
      return;
    }
    // If this raises, FConfigSmtp already holds the server's values and not the refused ones.
    service->SetConfiguration(ANouvelle);
    if (!vivante) return;
    FConfigSmtp = ANouvelle.Dupliquer();
  }
  AppliquerIndicateurs();
}

void TFrameConfigurationEnvoiEmailServeur::DemanderAdressesIncorrectes() {
  QByteArray adresses;
  {
    // The server may take a while to gather them.
    const IPtr<IProgression> progression = CreerProgressionAffichee(TQzPatienceOptions{QzPOInfinie}, QString(), true);
    // The guard hides the progress at the end of this inner block, also when the call raises, so
    // no message or list is shown while it is still up.
    const auto masquer = qScopeGuard([&progression] { progression->Masquer(); });
    adresses = FService->GetAdressesIncorrectes();
  }
  if (adresses.isEmpty())
    MessageInformation(FrameConfigurationEnvoiEmailServeur_RS_AucuneAdresseIncorrecte.Texte(), {});
  else if (AfficherAdressesIncorrectes)
    AfficherAdressesIncorrectes(adresses);
}

// Uses the values held, not the text of the edits: a name not yet sent to the server is not
// included. The sender gets that name with an empty address.
TypeParametresSmtp TFrameConfigurationEnvoiEmailServeur::ParametresSmtpTest() const {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = FConfigSmtp.Dupliquer();
  TypeInfoExpediteurSmtp expediteur = InfoExpediteurSmtpParDefaut();
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail(FInfos.NomExpediteurServeur, QString());
  parametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
  return parametres;
}

// Returns false only when no address was given. An interrupted, lost or failed test returns true,
// because it was attempted.
bool TFrameConfigurationEnvoiEmailServeur::TesterEnvoi(bool ATraceVoulue) {
  // The last confirmed address is proposed again at the next test; a cancel leaves it unchanged.
  QString adresse = FAdresseTest;
  if (!DemanderAdresseTest || !DemanderAdresseTest(adresse)) return false;
  FAdresseTest = adresse;
  const PageEnvoiEmailVivante vivante(this);
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  // One object plays both parts: it is given to the service as the callback of the test, then
  // waited on, and the result and the trace are read from it.
  const auto condition = CreerInterface<TConditionFinDAttenteTestSMTP>(FAttente);
  IPtr<IResultat> resultat;
  // The flags keep why the wait ended, because the two reasons are treated differently below.
  bool interrompu = false, connexionPerdue = false;
  try {
    // The wait form, which the user may interrupt, keeps the other windows (and the page list) disabled.
    const IPtr<IProgression> progression = CreerProgressionAffichee(
        TQzPatienceOptions{QzPOAvecInterruption, QzPOInfinie}, FrameConfigurationEnvoiEmailServeur_RS_TestEnCours.Texte(),
        true);
    const auto masquer = qScopeGuard([&progression] { progression->Masquer(); });
    // The service is reached through the local reference, as the page may have gone while the
    // progress form was being shown.
    service->Tester(adresse, IPtr<ICallbackEMail>(condition.get()));
    condition->Arret = [&] {
      // A page gone meanwhile still tells the result: only its server's loss or the user ends the wait.
      if (vivante && ConnexionServeurPerdue()) connexionPerdue = true;
      else if (progression->EstInterrompu()) interrompu = true;
      return connexionPerdue || interrompu;
    };
    condition->Attendre();
    // The function refers to the progress and the flags by reference, while the condition outlives
    // this block: it is removed before those references go stale.
    condition->Arret = nullptr;
    // An answer already received wins: if it came just as the user interrupted, the result is
    // still shown. Without an answer an interruption ends silently, as the user asked for it,
    // whereas a lost connection is announced.
    if (!condition->Repondu() && interrompu) return true;
    if (!condition->Repondu() && connexionPerdue) {
      // The wait form must be gone before the alert opens. The guard calls Masquer once more on
      // leaving the block.
      progression->Masquer();
      MessageAlerte(FrameConfigurationEnvoiEmailServeur_RS_ConnexionServeurPerdue.Texte());
      return true;
    }
    resultat = condition->GetResultat();
  } catch (const Exception& erreur) {
    // An exception becomes an error result, so that failures and answers share the display below.
    // The trace is then given up, even if it was asked for.
    resultat = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(erreur.Message())));
    ATraceVoulue = false;
  }
  // The result is tested for null before it is questioned; the failure title is used only for an
  // error.
  AfficherResultat(resultat, resultat && resultat->EstErreur()
                                 ? FrameConfigurationEnvoiEmailServeur_RS_EchecConnexion.Texte()
                                 : FrameConfigurationEnvoiEmailServeur_RS_ReussiteConnexion.Texte());
  // The page may have gone while the server tried: the result is still told, the trace is not opened.
  if (ATraceVoulue && vivante && OuvrirTrace) OuvrirTrace(EcrireTraceTestEnvoiEmail(condition->GetTrace()));
  return true;
}

// Raising when there is no chooser is enough: Executer, which runs this method, shows the message.
void TFrameConfigurationEnvoiEmailServeur::ParcourirArchives() {
  if (!FChoixRepertoire) throw Exception(CommandesServeurAdministre_RS_ChoixADistanceIndisponible.Texte());
  // Starts from the folder now shown and receives the chosen one.
  QString dossier = FEditEmplacement->text();
  const PageEnvoiEmailVivante vivante(this);
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  if (!FChoixRepertoire->ChoisirRepertoire(dossier, false,
                                           FrameConfigurationEnvoiEmailServeur_RS_RechercherDossier.Texte(), QString()))
    return;
  // The server is written before the edit, so a refused folder is not displayed. The choice is
  // sent even if the page has gone; only the display needs it.
  service->SetEmplacementArchivesBEE(dossier);
  if (vivante) FEditEmplacement->setText(dossier);
}

void TFrameConfigurationEnvoiEmailServeur::ParcourirMonofichierPrecedent() {
  if (!FChoixFichier) throw Exception(CommandesServeurAdministre_RS_ChoixADistanceIndisponible.Texte());
  QString fichier;
  const PageEnvoiEmailVivante vivante(this);
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  if (!FChoixFichier->ChoisirFichier(fichier, false, FrameConfigurationEnvoiEmailServeur_RS_RechercherFichier.Texte(),
                                     QString(), FEditEmplacementMonoPrec->text(), u"bee"_s,
                                     TypeDefinitionsFiltre({TypeDefinitionFiltre(u"BEE"_s, u".bee"_s)}, false), false))
    return;
  const QString dossier = DossierDuFichierEnvoiEmail(fichier);
  service->SetEmplacementMonofichierPrecedent(dossier);
  if (vivante) FEditEmplacementMonoPrec->setText(dossier);
}

void TFrameConfigurationEnvoiEmailServeur::ParcourirComptesPrecedents() {
  if (!FChoixFichier) throw Exception(CommandesServeurAdministre_RS_ChoixADistanceIndisponible.Texte());
  QString fichier;
  // The chosen file is the user's answer: it goes to the server even if the page went meanwhile.
  const IPtr<IServiceConfigurationSMTPServeur> service = FService;
  if (!FChoixFichier->ChoisirFichier(fichier, false, FrameConfigurationEnvoiEmailServeur_RS_RechercherFichier.Texte(),
                                     QString(), QString(), u"archbee"_s,
                                     TypeDefinitionsFiltre({TypeDefinitionFiltre(u"archive"_s, u".archbee"_s)}, false),
                                     false))
    return;
  // The server is asked again here, because the panel's visibility does not prove that nothing is
  // stored: the panel also shows when FToujoursProposerRecuperation is set, and the earlier answer
  // may be out of date. An empty store needs no confirmation; otherwise only yes goes on.
  if (!service->LaBEEEstVide() &&
      MessageConfirmation(FrameConfigurationEnvoiEmailServeur_RS_BEENonVide.Texte(), QString()) != mrYes)
    return;
  // Reached with an empty store or after a yes. No widget changes afterwards, so this method needs
  // no pointer on the page, only its own reference to the service.
  service->InitialiserBEE(fichier);
}
