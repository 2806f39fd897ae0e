/*
 * Shows a server's backup and archiving settings and sends back each change the user makes.
 * AfficherParametres fills the controls from the manager; a handler changes a copy of the settings
 * through EnvoyerSauvegarde or EnvoyerArchivage, which send it and display again what the manager
 * holds. Sends and in-place inputs may run the message loop, so the code watches the page with a
 * QPointer before touching it again. The frame for one server binds the manager and registers both
 * with the server for refreshes; the last functions choose the attached file kinds and create that
 * frame.
 */
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"

#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/ChampsSaisieDuree.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Console/Pages/OutilsPages.h"
#include "Console/Pages/UtilitaireParametresSauvegarde.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Dates/Times.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Both bounds are accepted values; AppliquerNbArchives uses them for its test and for its message,
// so the two cannot disagree.
constexpr int32_t NbArchivesMinSauvegarde = 1;
constexpr int32_t NbArchivesMaxSauvegarde = 100;

QLabel* LibelleSauvegarde(const QString& ATexte, QWidget* AParent, const QString& ANom) {
  auto* libelle = new QLabel(ATexte, AParent);
  // The object name lets the control be found by name with findChild; the helpers below set it in
  // the same way.
  libelle->setObjectName(ANom);
  return libelle;
}

QPushButton* BoutonSauvegarde(const QString& ATexte, QWidget* AParent, const QString& ANom) {
  auto* bouton = new QPushButton(ATexte, AParent);
  bouton->setObjectName(ANom);
  // The caption decides the width: a browse button is capped at 30 units scaled to the screen,
  // while buttons with words keep their natural size.
  if (ATexte == u"...") bouton->setMaximumWidth(ScaleDPI(30));
  return bouton;
}

TQzCheckBox* CaseSauvegarde(const QString& ATexte, QWidget* AParent, const QString& ANom) {
  auto* cases = new TQzCheckBox(AParent);
  cases->SetCaption(ATexte);
  cases->setObjectName(ANom);
  return cases;
}

TQzEdit* RepertoireSauvegardeLectureSeule(QWidget* AParent, const QString& ANom) {
  auto* edit = new TQzEdit(AParent);
  // The folder is changed through the browse or reset button, so that the path shown comes from
  // the settings and not from free typing.
  edit->setReadOnly(true);
  edit->setObjectName(ANom);
  return edit;
}

// A folder edit with its browse and reset buttons on its right.
QHBoxLayout* LigneRepertoireSauvegarde(QWidget* AEdit, QWidget* AParcourir, QWidget* AReinit) {
  // Created without a parent: the grid that receives it through addLayout takes ownership. The
  // stretch of 1 gives the spare width to the edit.
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(AEdit, 1);
  ligne->addWidget(AParcourir);
  ligne->addWidget(AReinit);
  return ligne;
}

// The palette and font, not a style sheet, which would change the label's font.
void CouleurLibelleSauvegarde(QLabel* ALabel, const QColor& ACouleur, bool AGras) {
  // A copy is changed and set back, which leaves the other palette roles and font attributes of
  // the label as they were.
  QPalette palette = ALabel->palette();
  palette.setColor(QPalette::WindowText, ACouleur);
  ALabel->setPalette(palette);
  QFont police = ALabel->font();
  police.setBold(AGras);
  ALabel->setFont(police);
}

// A folder the server cannot reach is told in red bold.
void StyleLibelleRepertoire(QLabel* ALabel, bool AAccessible) {
  ALabel->setText(AAccessible ? FicheCPArchivageEtSauvegarde_RS_RepertoireDestination.Texte()
                              : FicheCPArchivageEtSauvegarde_RS_RepertoireInaccessible.Texte());
  // Black and normal weight are set again when the folder is reachable, since the same label may
  // have been red since the last display.
  CouleurLibelleSauvegarde(ALabel, AAccessible ? QColor(Qt::black) : QColor(Qt::red), !AAccessible);
}

}  // namespace

TPanelSaisieSauvegarde::TPanelSaisieSauvegarde(QWidget* AOwner) : TQzPanelEdit(AOwner) {
  // StrongFocus accepts both Tab and click. ArretTabulationSuivant looks for the Tab part of it,
  // so a weaker policy would make Tab skip this field after an input.
  setFocusPolicy(Qt::StrongFocus);
  // A screen reader reads a button, named by its label and its value, where the toolkit would see an empty area.
  InstallerAccessibiliteControle(this, QAccessible::Button);
}

void TPanelSaisieSauvegarde::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzPanelEdit::mouseReleaseEvent(AEvenement);
  // The base class handles the release first. The handler comes last because it may run an input
  // with its own loop, during which the page can be destroyed: nothing here touches the panel
  // afterwards.
  if (AEvenement->button() == Qt::LeftButton && SurClic && isEnabled()) SurClic();
}

// From the keyboard, Space opens the input as a click does; so does Return while the field shows nothing (a field
// that shows a value leaves Return to the window's default button). A character typed on the field opens the input
// too and is its first character: the digits of an address typed as its window opens are not lost.
void TPanelSaisieSauvegarde::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
  // No opening while another input is running, while the panel is disabled or before Connecter has
  // set the handler; the key then goes to the base class.
  const bool ouvrable = SurClic && isEnabled() && !TSingletonGestionSaisies::EstEnSaisie();
  // Space opens whatever the field shows. Return opens an empty field, but with "12" shown it
  // fails this test, and the printable test below too, and so reaches the base class.
  if (AEvenement->modifiers() == Qt::NoModifier && ouvrable &&
      (touche == Qt::Key_Space || (entree && Caption().isEmpty()))) {
    AEvenement->accept();
    SurClic();
    return;
  }
  const QString texte = AEvenement->text();
  // Shift is left out on purpose of the test: it takes part in typing ordinary characters. Ctrl,
  // Alt and Meta mark a shortcut, which must not open the input.
  const bool raccourci = AEvenement->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Exactly one visible character: "7" opens the input, while an arrow key, whose text is empty,
  // or a space typed with Shift goes on to the base class.
  if (ouvrable && !raccourci && texte.size() == 1 && texte[0].isPrint() && !texte[0].isSpace()) {
    // The call below is queued before SurClic runs, because SurClic does not return until the
    // input's loop ends; queued afterwards, the character would come too late.
    AEvenement->accept();
    // The character goes to the input once it runs, in its own loop.
    QMetaObject::invokeMethod(
        this,
        [touche, texte, modificateurs = AEvenement->modifiers()] {
          // The editor is looked up at delivery time, as it does not exist yet when the call is
          // queued. If no input opened, the character is dropped.
          IControleDynamiqueSaisie* saisie = TSingletonGestionSaisies::ControleDynamiqueSaisie();
          QWidget* editeur = saisie ? saisie->GetHandleSaisie() : nullptr;
          if (!editeur) return;
          // An event on the stack suits sendEvent, which delivers it at once and does not take
          // ownership; postEvent would need one made with new.
          QKeyEvent appui(QEvent::KeyPress, touche, modificateurs, texte);
          QCoreApplication::sendEvent(editeur, &appui);
        },
        Qt::QueuedConnection);
    // Nothing may read the panel after this call: the input's loop may have seen it destroyed.
    SurClic();
    return;
  }
  TQzPanelEdit::keyPressEvent(AEvenement);
}

void TPanelSaisieSauvegarde::focusInEvent(QFocusEvent* AEvenement) {
  // The base class sees the arrival first, so the focus is settled before SurEntree opens an input
  // that may move it.
  TQzPanelEdit::focusInEvent(AEvenement);
  // A click already opens the input; the keyboard's arrival opens it too.
  if (AEvenement->reason() != Qt::MouseFocusReason && SurEntree && !TSingletonGestionSaisies::EstEnSaisie())
    SurEntree();
}

TFicheCPArchivageEtSauvegarde::TFicheCPArchivageEtSauvegarde(QWidget* AOwner) : TQzCustomFrame(AOwner) {
  setObjectName(u"FicheCPArchivageEtSauvegarde"_s);
  // The default kinds, which AffecterFichiersAnnexes replaces when the server's own choice is
  // known.
  FFichiersAnnexes = {FAA_Photos, FAA_DocumentsJoints, FAA_ModelesDocuments};
  // The order matters: Disposer places controls that Construire has created, and Connecter sets
  // handlers on them. No settings are shown until Lier gives the manager.
  Construire();
  Disposer();
  Connecter();
}

TFicheCPArchivageEtSauvegarde::~TFicheCPArchivageEtSauvegarde() {
  // An input still open would be left working on a panel of this page, so it is closed before the
  // child controls are destroyed.
  TSingletonGestionSaisies::SortirSiEnSaisie(true);
}

// Creates the controls with their texts and names, with no layout and no handler. Qt's parent
// links own them, so the fields are plain pointers that stay valid as long as the page.
void TFicheCPArchivageEtSauvegarde::Construire() {
  PanelTitre = new TQzPanelTitre(this);
  PanelTitre->SetCaption(FicheCPArchivageEtSauvegarde_RS_Titre.Texte());
  PanelSauvegardeEtArchivage = new QWidget(this);
  PanelSauvegardeEtArchivage->setObjectName(u"PanelSauvegardeEtArchivage"_s);
  QWidget* panel = PanelSauvegardeEtArchivage;
  LabelPasDeBase = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_PasDeBase.Texte() + u'\n' +
                                         FicheCPArchivageEtSauvegarde_RS_PasDeBaseExplication.Texte(),
                                     panel, u"LabelPasDeBase"_s);
  LabelPasDeBase->setWordWrap(true);
  // Hidden until AfficherParametres finds that there is no manager or no loaded base.
  LabelPasDeBase->hide();

  PanelSauvegarde = new TQzGroupBox(panel);
  PanelSauvegarde->setObjectName(u"PanelSauvegarde"_s);
  LabelRepertoireDestinationSauv = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_RepertoireDestination.Texte(),
                                                     PanelSauvegarde, u"LabelRepertoireDestinationSauv"_s);
  EditRepertoireSauvegarde = RepertoireSauvegardeLectureSeule(PanelSauvegarde, u"EditRepertoireSauvegarde"_s);
  BtnParcourir = BoutonSauvegarde(u"..."_s, PanelSauvegarde, u"BtnParcourir"_s);
  // The same numbers that Connecter passes to BtnParcourirClick: 1 for the backup folder, 2 for
  // the archive folder.
  BtnParcourir->setProperty("tag", 1);
  FBoutonReinitSauvegarde = BoutonSauvegarde(FicheCPArchivageEtSauvegarde_RS_Reinitialiser.Texte(), PanelSauvegarde,
                                             u"FBoutonReinitSauvegarde"_s);
  LabelFrequenceSauvegarde = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_Frequence.Texte(), PanelSauvegarde,
                                               u"LabelFrequenceSauvegarde"_s);
  ComboBoxFrequenceSauvegardes = new TQzComboBox(PanelSauvegarde);
  ComboBoxFrequenceSauvegardes->setObjectName(u"ComboBoxFrequenceSauvegardes"_s);
  // The items must be in place before AfficherSauvegarde selects one by its index.
  TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(ComboBoxFrequenceSauvegardes);
  LabelFreq = LibelleSauvegarde(QString(), PanelSauvegarde, u"LabelFreq"_s);

  PanelArchivage = new TQzGroupBox(panel);
  PanelArchivage->setObjectName(u"PanelArchivage"_s);
  LabelHeureArchivage = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_HeureArchivage.Texte(), PanelArchivage,
                                          u"LabelHeureArchivage"_s);
  PanelHoraireArchivage = new TPanelSaisieSauvegarde(PanelArchivage);
  PanelHoraireArchivage->setObjectName(u"PanelHoraireArchivage"_s);
  LabelNbArchivesConservees = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_NbArchives.Texte(), PanelArchivage,
                                                u"LabelNbArchivesConservees"_s);
  PanelNbArchivesConservees = new TPanelSaisieSauvegarde(PanelArchivage);
  PanelNbArchivesConservees->setObjectName(u"PanelNbArchivesConservees"_s);
  LabelRepertoireDestinationArch = LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_RepertoireDestination.Texte(),
                                                     PanelArchivage, u"LabelRepertoireDestinationArch"_s);
  EditRepertoireArchivage = RepertoireSauvegardeLectureSeule(PanelArchivage, u"EditRepertoireArchivage"_s);
  BtnParcourirBis = BoutonSauvegarde(u"..."_s, PanelArchivage, u"BtnParcourirBis"_s);
  BtnParcourirBis->setProperty("tag", 2);
  // The browse buttons show "...": a screen reader says the window they open.
  for (QPushButton* parcourir : {BtnParcourir, BtnParcourirBis})
    parcourir->setAccessibleName(FicheCPArchivageEtSauvegarde_RS_RechercherDossier.Texte());
  FBoutonReinitaliserArchive = BoutonSauvegarde(FicheCPArchivageEtSauvegarde_RS_Reinitialiser.Texte(),
                                                PanelArchivage, u"FBoutonReinitaliserArchive"_s);
  LabelArchiver =
      LibelleSauvegarde(FicheCPArchivageEtSauvegarde_RS_Archiver.Texte(), PanelArchivage, u"LabelArchiver"_s);
  CBPhotos = CaseSauvegarde(FicheCPArchivageEtSauvegarde_RS_Photos.Texte(), PanelArchivage, u"CBPhotos"_s);
  CBLettreEnvoyee = CaseSauvegarde(FicheCPArchivageEtSauvegarde_RS_CourriersEnvoyes.Texte(), PanelArchivage,
                                   u"CBLettreEnvoyee"_s);
  CBDocumentsJoints = CaseSauvegarde(FicheCPArchivageEtSauvegarde_RS_DocumentsJoints.Texte(), PanelArchivage,
                                     u"CBDocumentsJoints"_s);

  BtnDefaut =
      BoutonSauvegarde(FicheCPArchivageEtSauvegarde_RS_ReinitialiserParametres.Texte(), panel, u"BtnDefaut"_s);
  BtnRestaurerBase =
      BoutonSauvegarde(FicheCPArchivageEtSauvegarde_RS_VoirSauvegardes.Texte(), panel, u"BtnRestaurerBase"_s);
  // Created under the outer panel, but Disposer puts these two boxes into the grids of the group
  // boxes, and Qt then makes the group boxes their parents: hiding a group hides its box.
  CBActiverDesactiverSauvegarde = CaseSauvegarde(FicheCPArchivageEtSauvegarde_RS_ActiverSauvegarde.Texte(), panel,
                                                 u"CBActiverDesactiverSauvegarde"_s);
  CBActiverDesactiverArchivage = CaseSauvegarde(FicheCPArchivageEtSauvegarde_RS_ActiverArchivage.Texte(), panel,
                                                u"CBActiverDesactiverArchivage"_s);

  // A sibling of the settings panel, not a child: in read-only mode AfficherParametres disables
  // that panel, and the warning must not be greyed with it.
  PanelAvertissement = new QWidget(this);
  PanelAvertissement->setObjectName(u"PanelAvertissement"_s);
  LabelParametresLectureSeule = LibelleSauvegarde(QString(), PanelAvertissement, u"LabelParametresLectureSeule"_s);
  LabelParametresLectureSeule->setWordWrap(true);
  CouleurLibelleSauvegarde(LabelParametresLectureSeule, Qt::red, false);
  LabelParametresLectureSeule->hide();
}

// Places the controls in two grids of three columns, then stacks title, settings and warning.
// Controls hidden later by AfficherParametres give up their room, so the layout is built once and
// not touched again.
void TFicheCPArchivageEtSauvegarde::Disposer() {
  // Each control reads, for a screen reader, the label beside it.
  LabelRepertoireDestinationSauv->setBuddy(EditRepertoireSauvegarde);
  LabelFrequenceSauvegarde->setBuddy(ComboBoxFrequenceSauvegardes);
  LabelHeureArchivage->setBuddy(PanelHoraireArchivage);
  LabelNbArchivesConservees->setBuddy(PanelNbArchivesConservees);
  LabelRepertoireDestinationArch->setBuddy(EditRepertoireArchivage);
  auto* grilleSauvegarde = new QGridLayout(PanelSauvegarde);
  // Spans the three columns, as a heading over the settings it switches on or off.
  grilleSauvegarde->addWidget(CBActiverDesactiverSauvegarde, 0, 0, 1, 3);
  grilleSauvegarde->addWidget(LabelRepertoireDestinationSauv, 1, 0);
  grilleSauvegarde->addLayout(
      LigneRepertoireSauvegarde(EditRepertoireSauvegarde, BtnParcourir, FBoutonReinitSauvegarde), 1, 1, 1, 2);
  grilleSauvegarde->addWidget(LabelFrequenceSauvegarde, 2, 0);
  grilleSauvegarde->addWidget(ComboBoxFrequenceSauvegardes, 2, 1);
  grilleSauvegarde->addWidget(LabelFreq, 2, 2);

  auto* grilleArchivage = new QGridLayout(PanelArchivage);
  grilleArchivage->addWidget(CBActiverDesactiverArchivage, 0, 0, 1, 3);
  grilleArchivage->addWidget(LabelHeureArchivage, 1, 0);
  grilleArchivage->addWidget(PanelHoraireArchivage, 1, 1);
  grilleArchivage->addWidget(LabelNbArchivesConservees, 2, 0);
  grilleArchivage->addWidget(PanelNbArchivesConservees, 2, 1);
  grilleArchivage->addWidget(LabelRepertoireDestinationArch, 3, 0);
  grilleArchivage->addLayout(
      LigneRepertoireSauvegarde(EditRepertoireArchivage, BtnParcourirBis, FBoutonReinitaliserArchive), 3, 1, 1, 2);
  grilleArchivage->addWidget(LabelArchiver, 4, 0);
  // The three boxes share one cell range through this row, and the stretch after them keeps them
  // together on the left.
  auto* cases = new QHBoxLayout;
  for (QWidget* c : {static_cast<QWidget*>(CBPhotos), static_cast<QWidget*>(CBLettreEnvoyee),
                     static_cast<QWidget*>(CBDocumentsJoints)})
    cases->addWidget(c);
  cases->addStretch();
  grilleArchivage->addLayout(cases, 4, 1, 1, 2);

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(BtnDefaut);
  boutons->addWidget(BtnRestaurerBase);
  boutons->addStretch();

  auto* contenu = new QVBoxLayout(PanelSauvegardeEtArchivage);
  contenu->addWidget(LabelPasDeBase);
  contenu->addWidget(PanelSauvegarde);
  contenu->addWidget(PanelArchivage);
  contenu->addLayout(boutons);
  // Takes the spare height, so that the groups stay at the top instead of spreading over the page.
  contenu->addStretch();

  auto* avertissement = new QVBoxLayout(PanelAvertissement);
  avertissement->addWidget(LabelParametresLectureSeule);
  avertissement->addStretch();

  auto* corps = new QHBoxLayout;
  // Stretch factors of 3 and 1: the settings get about three quarters of the width and the warning
  // the rest.
  corps->addWidget(PanelSauvegardeEtArchivage, 3);
  corps->addWidget(PanelAvertissement, 1);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(PanelTitre);
  disposition->addLayout(corps, 1);
}

void TFicheCPArchivageEtSauvegarde::Connecter() {
  // On the user's choice only: a display that selects an item sends nothing.
  connect(ComboBoxFrequenceSauvegardes, &QComboBox::activated, this, [this] { ComboBoxFrequenceChange(); });
  // The number tells the shared handler which folder is meant. BtnRestaurerBase is left without a
  // handler here, as showing the list needs the server, which the derived frame knows.
  connect(BtnParcourir, &QPushButton::clicked, this, [this] { BtnParcourirClick(1); });
  connect(BtnParcourirBis, &QPushButton::clicked, this, [this] { BtnParcourirClick(2); });
  connect(FBoutonReinitSauvegarde, &QPushButton::clicked, this, [this] { FBoutonReinitSauvegardeClick(); });
  connect(FBoutonReinitaliserArchive, &QPushButton::clicked, this, [this] { FBoutonReinitaliserArchiveClick(); });
  connect(BtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
  // Click and keyboard arrival lead to the same input. The panel itself keeps a click from opening
  // it twice, by leaving SurEntree aside when the focus came from the mouse.
  PanelHoraireArchivage->SurClic = [this] { PanelHoraireArchivageClick(); };
  PanelHoraireArchivage->SurEntree = [this] { PanelHoraireArchivageClick(); };
  PanelNbArchivesConservees->SurClic = [this] { PanelNbArchivesConserveesClick(); };
  PanelNbArchivesConservees->SurEntree = [this] { PanelNbArchivesConserveesClick(); };
  // The display changes these boxes with SetCheckedSansEvenement, so that showing a server's value
  // does not send it back as a change.
  CBPhotos->OnClick = [this](QObject*) { CBPhotosClick(); };
  CBLettreEnvoyee->OnClick = [this](QObject*) { CBLettreEnvoyeeClick(); };
  CBDocumentsJoints->OnClick = [this](QObject*) { CBDocumentsJointsClick(); };
  CBActiverDesactiverSauvegarde->OnClick = [this](QObject*) { CBActiverDesactiverSauvegardeClick(); };
  CBActiverDesactiverArchivage->OnClick = [this](QObject*) { CBActiverDesactiverArchivageClick(); };
}

void TFicheCPArchivageEtSauvegarde::Lier(const IPtr<IAdminGestionArchivageSauvegarde>& AGestion) {
  // A null manager is accepted: the page then shows the message that there is no base.
  FGestion = AGestion;
  AfficherParametres();
}

void TFicheCPArchivageEtSauvegarde::AffecterFichiersAnnexes(TypeFichiersAnnexesArchives AFichiers) {
  // The set is kept for the frame, but the visible effect here is limited to the attached
  // documents box; the photos and sent letters boxes do not depend on it.
  FFichiersAnnexes = AFichiers;
  CBDocumentsJoints->setVisible(AFichiers.Contient(FAA_DocumentsJoints));
}

void TFicheCPArchivageEtSauvegarde::AfficherParametres() {
  // The manager may exist before its base is loaded. Its settings are read below under this
  // condition alone.
  const bool avecBase = FGestion && FGestion->BaseChargee();
  if (avecBase) {
    PanelSauvegarde->setTitle(FicheCPArchivageEtSauvegarde_RS_Sauvegarde.Texte());
    PanelArchivage->setTitle(FicheCPArchivageEtSauvegarde_RS_Archivage.Texte());
    AfficherSauvegarde(FGestion->GetParametresSauvegarde());
    AfficherArchivage(FGestion->GetParametresArchivage());
    BtnDefaut->setEnabled(FModifiable);
    // These two calls come after the settings are displayed, and show from the manager's last
    // known state whether each folder can be reached.
    AfficherRepertoire(FGestion->RepertoireArchivageOK(), LabelRepertoireDestinationArch, FBoutonReinitaliserArchive);
    AfficherRepertoire(FGestion->RepertoireSauvegardeOK(), LabelRepertoireDestinationSauv, FBoutonReinitSauvegarde);
  }
  for (QWidget* controle : {static_cast<QWidget*>(PanelSauvegarde), static_cast<QWidget*>(PanelArchivage),
                            PanelAvertissement})
    controle->setVisible(avecBase);
  // Offered only when a list of the backups and archives is there to show them: never a dead command.
  BtnRestaurerBase->setVisible(avecBase && TSingletonDictionnaireExtensions::Connait(IAfficheurListeSauvegardesArchives::IID));
  // Two conditions: a base to reset, and a page configured to offer the full reset. BtnDefautClick
  // tests the second again.
  BtnDefaut->setVisible(avecBase && FAvecReinitTout);
  LabelPasDeBase->setVisible(!avecBase);
  // Set after the group boxes, though a hidden group hides its box anyway: FAvecActivation decides
  // whether the switch appears in a visible group.
  CBActiverDesactiverSauvegarde->setVisible(FAvecActivation && avecBase);
  CBActiverDesactiverArchivage->setVisible(FAvecActivation && avecBase);

  const bool lectureSeule = avecBase && FGestion->ContexteSAVBaseClient();
  // Disabling the parent disables its children without changing their own state, so a later
  // display in normal mode finds the FModifiable settings intact.
  PanelSauvegardeEtArchivage->setEnabled(!lectureSeule);
  LabelParametresLectureSeule->setText(lectureSeule ? FicheCPArchivageEtSauvegarde_RS_LectureSeuleSAV.Texte()
                                                    : QString());
  LabelParametresLectureSeule->setVisible(lectureSeule);
}

// Precondition: FGestion is set, as the branch below reads it. AfficherParametres calls this when
// a base is loaded.
void TFicheCPArchivageEtSauvegarde::AfficherSauvegarde(const TypeParametresSauvegarde& ASauvegarde) {
  const int32_t frequence = ASauvegarde.FrequenceSauvegarde;
  // A number of backups the six choices do not hold selects none rather than a choice that is not in force.
  int32_t item = -1;
  // The option chooses how the same setting is turned into a list index: from the number of
  // backups, or from the hours between two backups given by the manager. Otherwise -1 stays and
  // the list shows no choice.
  if (TUtilitaireParametresSauvegarde::EstFrequenceProposee(frequence))
    item = OptionsCommunProduits()->sauvegardeserveur.enminutes
               ? TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(frequence)
               : TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(
                     FGestion->GetNbHeuresEntreSauvegardes());
  ComboBoxFrequenceSauvegardes->setCurrentIndex(item);
  // 0 and 1 both show the single-backup text; with 4, the "%d" of the plural text becomes "4".
  LabelFreq->setText(frequence < 2 ? FicheCPArchivageEtSauvegarde_RS_UneSauvegarde.Texte()
                                   : FicheCPArchivageEtSauvegarde_RS_NSauvegardes_D.Texte().replace(
                                         u"%d"_s, QString::number(frequence)));
  EditRepertoireSauvegarde->setText(ASauvegarde.RepertoireSauvegarde);
  // The tooltip repeats the path, which may be longer than the edit can show.
  EditRepertoireSauvegarde->setToolTip(ASauvegarde.RepertoireSauvegarde);
  ComboBoxFrequenceSauvegardes->setEnabled(FModifiable);
  BtnParcourir->setEnabled(FModifiable);
  // Visibility follows the page's configuration and the enabled state above follows the right to
  // change: a page may show the button greyed.
  BtnParcourir->setVisible(FAvecParcourir);
  CBActiverDesactiverSauvegarde->SetCheckedSansEvenement(ASauvegarde.SauvegardeActive);
}

void TFicheCPArchivageEtSauvegarde::AfficherArchivage(const TypeParametresArchivage& AArchivage) {
  // The captions are written again from the record, which replaces whatever text an input left on
  // the two panels.
  PanelHoraireArchivage->SetCaption(TCustomTime::FormatHeure(AArchivage.HeureArchivage));
  PanelNbArchivesConservees->SetCaption(QString::number(AArchivage.NombreArchivesMax));
  EditRepertoireArchivage->setText(AArchivage.RepertoireArchivage);
  EditRepertoireArchivage->setToolTip(AArchivage.RepertoireArchivage);
  CBPhotos->SetCheckedSansEvenement(AArchivage.AvecPhoto);
  CBLettreEnvoyee->SetCheckedSansEvenement(AArchivage.AvecLettreEnvoyee);
  CBDocumentsJoints->SetCheckedSansEvenement(AArchivage.AvecDocJoint);
  CBActiverDesactiverArchivage->SetCheckedSansEvenement(AArchivage.ArchivageActif);
  // The activation box is not in this list: FAvecActivation governs whether it is shown, in
  // AfficherParametres. The reset button is handled by AfficherRepertoire.
  for (QWidget* controle : {static_cast<QWidget*>(PanelHoraireArchivage),
                            static_cast<QWidget*>(PanelNbArchivesConservees), static_cast<QWidget*>(BtnParcourirBis),
                            static_cast<QWidget*>(CBPhotos), static_cast<QWidget*>(CBLettreEnvoyee),
                            static_cast<QWidget*>(CBDocumentsJoints)})
    controle->setEnabled(FModifiable);
  BtnParcourirBis->setVisible(FAvecParcourir);
}

void TFicheCPArchivageEtSauvegarde::AfficherRepertoire(bool AAccessible, QLabel* ALabel,
                                                       QPushButton* ABoutonReinit) {
  // Reset is offered as the way out of an unreachable folder, and on pages that let the folder be
  // chosen; with a reachable folder it disappears.
  ABoutonReinit->setVisible(!AAccessible && FAvecParcourir);
  StyleLibelleRepertoire(ALabel, AAccessible);
}

// The server's refusal is shown by the manager, whose copy then still holds the server's values: they are shown
// again, so that a refused setting never looks in force.
void TFicheCPArchivageEtSauvegarde::EnvoyerSauvegarde(
    const std::function<void(TypeParametresSauvegarde&)>& AChangement) {
  if (!FGestion) return;
  // A copy of the whole record: the callback changes its own field and the others go back as the
  // manager holds them. Changing the manager's values directly would lose what must be shown after
  // a refusal.
  TypeParametresSauvegarde parametres = FGestion->GetParametresSauvegarde();
  AChangement(parametres);
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // A refused send is not swallowed: passed over in silence, it would leave the page showing a setting the server
  // does not hold. The failure reaches the console's error box; the next refresh shows the server's values.
  FGestion->ModifierParametresSauvegarde(parametres);
  // The wait for the server turns the message loop: the page may have gone meanwhile.
  if (vivante) AfficherParametres();
}

// The archive counterpart of EnvoyerSauvegarde, with the same steps: copy, change, send, then
// display if the page is still there. The callback runs before this returns, so it may capture the
// caller's locals by reference.
void TFicheCPArchivageEtSauvegarde::EnvoyerArchivage(const std::function<void(TypeParametresArchivage&)>& AChangement) {
  if (!FGestion) return;
  TypeParametresArchivage parametres = FGestion->GetParametresArchivage();
  AChangement(parametres);
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // Refused: said, as above.
  FGestion->ModifierParametresArchivage(parametres);
  if (vivante) AfficherParametres();
}

void TFicheCPArchivageEtSauvegarde::ComboBoxFrequenceChange() {
  // Converted before the send: the display that follows may select another item, and the callback
  // must keep the user's choice.
  const int32_t frequence = TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(
      ComboBoxFrequenceSauvegardes->currentIndex());
  EnvoyerSauvegarde([frequence](TypeParametresSauvegarde& AParametres) { AParametres.FrequenceSauvegarde = frequence; });
}

void TFicheCPArchivageEtSauvegarde::BtnParcourirClick(int32_t ATag) {
  // An input open on one of the panels is ended first, so that it does not stay open under the
  // folder window or overlap the send.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // Runs even when the page has no chooser, so the check is still made. The folder returned is the
  // text handed to the chooser below.
  QString repertoire = ATag == 1 ? FGestion->VerifierRepertoireSauvegarde() : FGestion->VerifierRepertoireArchivage();
  // The page is tested before its fields: the evaluation order keeps FAvecParcourir and
  // FChoixRepertoire from being read on a freed page.
  if (!vivante || !FAvecParcourir || !FChoixRepertoire) return;
  if (!FChoixRepertoire->ChoisirRepertoire(repertoire, false, FicheCPArchivageEtSauvegarde_RS_RechercherDossier.Texte(),
                                           QString()) ||
      repertoire.isEmpty())
    return;
  // The captures by reference are valid because the send functions call the change at once and do
  // not keep it.
  if (ATag == 1)
    EnvoyerSauvegarde([&repertoire](TypeParametresSauvegarde& AParametres) {
      AParametres.RepertoireSauvegarde = repertoire;
    });
  else
    EnvoyerArchivage([&repertoire](TypeParametresArchivage& AParametres) {
      AParametres.RepertoireArchivage = repertoire;
    });
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitSauvegardeClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // The manager outlives the page, which may go while the server answers.
  const IPtr<IAdminGestionArchivageSauvegarde> gestion = FGestion;
  // The check follows the reset, since it must bear on the folder now in force; the display comes
  // last and shows the result of both. The folder it returns is not needed here.
  gestion->InitialiserSauvegarde();
  gestion->VerifierRepertoireSauvegarde();
  if (vivante) AfficherParametres();
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitaliserArchiveClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // A second reference, as in the backup reset: the two calls below go through the local and not
  // through a field of a page that may be gone.
  const IPtr<IAdminGestionArchivageSauvegarde> gestion = FGestion;
  gestion->InitialiserArchivage(true);
  gestion->VerifierRepertoireArchivage();
  if (vivante) AfficherParametres();
}

void TFicheCPArchivageEtSauvegarde::BtnDefautClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // Without the full-reset option, the click ends the open input and shows the settings again,
  // with nothing sent.
  if (FAvecReinitTout) {
    const IPtr<IAdminGestionArchivageSauvegarde> gestion = FGestion;
    // Both folders are checked after the reset, as it may change either; a single display at the
    // end then covers the whole page.
    gestion->Initialiser(true);
    gestion->VerifierRepertoireSauvegarde();
    gestion->VerifierRepertoireArchivage();
  }
  if (vivante) AfficherParametres();
}

void TFicheCPArchivageEtSauvegarde::PanelHoraireArchivageClick() {
  // The panel is disabled when the settings cannot be changed, but the handler checks for itself,
  // since it may be called by another way than a click.
  if (!FGestion || !FModifiable) return;
  // The input starts from the manager's value, not from the caption, and writes the new time, its
  // text and the closing key into these locals. They live on the stack, so they outlast the page
  // if it goes.
  TDateTime heure = FGestion->GetParametresArchivage().HeureArchivage;
  QString texte;
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // The input runs its own loop: the page may be freed before it ends.
  if (!EditerHeureSurPlace(PanelHoraireArchivage, 0, FiltreToucheRetourOuTabulation, touche, heure, texte) ||
      !vivante)
    return;
  // The current time is passed in, which leaves the date calculation depending on its arguments
  // alone.
  AppliquerHeureArchivage(heure, texte, touche, Horloge().Maintenant());
}

void TFicheCPArchivageEtSauvegarde::AppliquerHeureArchivage(TDateTime AHeure, const QString& ATexte,
                                                            TypeToucheDeValidation ATouche, TDateTime AMaintenant) {
  // Shows the typed text during the send; the display that follows replaces it with the time the
  // manager holds.
  PanelHoraireArchivage->SetCaption(ATexte);
  // A TDateTime counts days, with the time of day as its fraction. Removing the whole part leaves
  // the time: 45000.125 gives 0.125, which is 03:00.
  const double heureDuJour = AHeure - std::floor(AHeure);
  // Today at the chosen time, or tomorrow if that moment is past or is now. At 45000.5 (noon),
  // 0.125 gives 45000.125, moved to 45001.125; 0.75 gives 45000.75, kept for this evening.
  TDateTime prochain = std::floor(AMaintenant) + heureDuJour;
  if (prochain <= AMaintenant) prochain += 1;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // Time and next date travel in one change, so that the server does not hold a new time with the
  // date worked out from the old one.
  EnvoyerArchivage([heureDuJour, prochain](TypeParametresArchivage& AParametres) {
    AParametres.HeureArchivage = heureDuJour;
    AParametres.DateProchainArchivage = prochain;
  });
  // The focus moves after the display, because moving it may open the next panel's input, which
  // should start from refreshed values.
  if (vivante) FocusApresSaisie(PanelHoraireArchivage, ATouche);
}

void TFicheCPArchivageEtSauvegarde::PanelNbArchivesConserveesClick() {
  if (!FGestion || !FModifiable) return;
  // The input starts from the stored number, so a text refused last time does not come back.
  QString texte = QString::number(FGestion->GetParametresArchivage().NombreArchivesMax);
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  // A cancelled input or a vanished page ends here: nothing is checked, sent or redrawn.
  if (!EditerTexteSurPlace(PanelNbArchivesConservees, 3, true, false, FiltreToucheRetourOuTabulation, touche, texte) ||
      !vivante)
    return;
  AppliquerNbArchives(texte, touche);
}

void TFicheCPArchivageEtSauvegarde::AppliquerNbArchives(const QString& ATexte, TypeToucheDeValidation ATouche) {
  bool entier = false;
  // The conversion tells failure through entier, as its result alone cannot: "abc" and "0" both
  // give 0. Surrounding spaces are dropped, so " 12 " gives 12, and a number too large for an int
  // fails as well.
  const int32_t nombre = ATexte.trimmed().toInt(&entier);
  // A text that is no whole number is refused as a number out of bounds is. A refused value is a failure: an error
  // box rather than an information.
  if (!entier || nombre < NbArchivesMinSauvegarde || nombre > NbArchivesMaxSauvegarde) {
    MessageAlerte(FicheCPArchivageEtSauvegarde_RS_ValeurInvalide.Texte() + u' ' +
                  QString::number(NbArchivesMinSauvegarde) + u' ' + FicheCPArchivageEtSauvegarde_RS_Et.Texte() +
                  u' ' + QString::number(NbArchivesMaxSauvegarde) + u'.');
    // Returning before the caption is set leaves the previous number on the panel, and the
    // manager's record is untouched. 1 and 100 pass; 0 and 101 stop here.
    return;
  }
  PanelNbArchivesConservees->SetCaption(ATexte);
  const QPointer<TFicheCPArchivageEtSauvegarde> vivante(this);
  EnvoyerArchivage([nombre](TypeParametresArchivage& AParametres) { AParametres.NombreArchivesMax = nombre; });
  // Return leaves the focus where it is. The page is tested first, since the send may have seen it
  // destroyed.
  if (vivante && ATouche != TypeToucheDeValidation::tvRetour) FocusApresSaisie(PanelNbArchivesConservees, ATouche);
}

namespace {

// The control Tab (or Shift+Tab) reaches from AControle: the next in the focus chain that takes Tab and is shown and
// enabled. The chain also holds the labels, which setFocus would give the keys to without a sign.
QWidget* ArretTabulationSuivant(QWidget* AControle, bool AAvant) {
  // The focus chain is a ring, so coming back to AControle means that no other stop exists.
  // Testing visibility and state at this moment skips controls the last display has hidden or
  // disabled.
  for (QWidget* w = AAvant ? AControle->nextInFocusChain() : AControle->previousInFocusChain(); w && w != AControle;
       w = AAvant ? w->nextInFocusChain() : w->previousInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}

}  // namespace

// Tab and Shift+Tab go on to the next stop, whose input opens as the keyboard arrives; Return validates and stays
// (moving on, it would open the next input, which Return did not ask for).
void DonnerFocusApresSaisie(QWidget* AControle, TypeToucheDeValidation ATouche) {
  // Two keys move the focus; the rest, such as tvRetour and tvAucune, return on the next line.
  // With no stop found, the focus stays put.
  const bool avant = ATouche == TypeToucheDeValidation::tvTabulationAvant;
  if (!avant && ATouche != TypeToucheDeValidation::tvTabulationArriere) return;
  if (QWidget* suivant = ArretTabulationSuivant(AControle, avant))
    suivant->setFocus(avant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TFicheCPArchivageEtSauvegarde::FocusApresSaisie(QWidget* AControle, TypeToucheDeValidation ATouche) {
  // The work is in a function outside the class, which needs no page and can serve other panels of
  // the same kind.
  DonnerFocusApresSaisie(AControle, ATouche);
}

void TFicheCPArchivageEtSauvegarde::CBPhotosClick() {
  // Read before the send and captured by value: the display after the send may set the box back to
  // the server's value, which is how a refused tick disappears.
  const bool coche = CBPhotos->Checked();
  EnvoyerArchivage([coche](TypeParametresArchivage& AParametres) { AParametres.AvecPhoto = coche; });
}

void TFicheCPArchivageEtSauvegarde::CBLettreEnvoyeeClick() {
  const bool coche = CBLettreEnvoyee->Checked();
  EnvoyerArchivage([coche](TypeParametresArchivage& AParametres) { AParametres.AvecLettreEnvoyee = coche; });
}

void TFicheCPArchivageEtSauvegarde::CBDocumentsJointsClick() {
  const bool coche = CBDocumentsJoints->Checked();
  EnvoyerArchivage([coche](TypeParametresArchivage& AParametres) { AParametres.AvecDocJoint = coche; });
}

void TFicheCPArchivageEtSauvegarde::CBActiverDesactiverSauvegardeClick() {
  // Goes through the backup record, unlike the boxes above, which change the archive record.
  const bool coche = CBActiverDesactiverSauvegarde->Checked();
  EnvoyerSauvegarde([coche](TypeParametresSauvegarde& AParametres) { AParametres.SauvegardeActive = coche; });
}

void TFicheCPArchivageEtSauvegarde::CBActiverDesactiverArchivageClick() {
  const bool coche = CBActiverDesactiverArchivage->Checked();
  EnvoyerArchivage([coche](TypeParametresArchivage& AParametres) { AParametres.ArchivageActif = coche; });
}

namespace {

TGestionServeurAdministreSignale* ServeurSignaleSauvegarde(TGestionServeurAdministre* AServeur) {
  // Null when the server is null or is not of the signalling kind; the caller then does without a
  // folder chooser.
  return dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
}

TGestionASArchivageEtSauvegarde* GestionSauvegardeDuServeur(TGestionServeurAdministre* AServeur) {
  auto* gestion = AServeur ? AServeur->Assistant<TGestionASArchivageEtSauvegarde>() : nullptr;
  // A null server and a server without this assistant both end here, so callers receive a usable
  // pointer or an exception.
  if (!gestion) throw EProxyNonRecense_GraveNePasIgnorer(IServiceASArchivageEtSauvegarde::IID);
  return gestion;
}

// The kinds offered, narrowed by the server to those its base in memory uses.
TypeFichiersAnnexesArchives FichiersAnnexesPertinents(TGestionServeurAdministre* AServeur,
                                                      TypeFichiersAnnexesArchives AFichiers) {
  // Without attached documents in the set, the server is not asked and the set comes back as it
  // is.
  if (!AFichiers.Contient(FAA_DocumentsJoints)) return AFichiers;
  // The server must not be null from here on; the frame's constructor ensures it by calling
  // GestionSauvegardeDuServeur first, which raises on a null one.
  const auto information = AServeur->InformationApplication();
  if (!information || information->GetProduit() != ZKV_ORQ) return AFichiers;
  const auto service = ServiceDuServeur<IServiceInfosFichiersServeur>(AServeur);
  if (!service) return AFichiers;
  try {
    // The answer replaces the whole set. On failure the full offer is kept: a kind too many on the
    // page is preferred to a page that cannot open.
    return service->FichiersAnnexesArchivesPertinentsBaseEnMemoire(AFichiers);
  } catch (const Exception&) {
    return AFichiers;
  }
}

int32_t ProduitListeSauvegardes(TGestionServeurAdministre* AServeur) {
  const auto information = AServeur->InformationApplication();
  // Without application information the product counts as unassigned and falls through to the last
  // value, 4.
  const TypeProduitTalmeo produit = information ? information->GetProduit() : ZKV_NONASSIGNE;
  if (produit == ZKV_ORQ) return 0;
  if (produit == ZKV_MERLUNEPRIM) return 5;
  return 4;
}

}  // namespace

// Ties the page to one server: finds the manager, narrows the file kinds, then binds and
// registers. A server without a backup manager raises before anything is registered, so there is
// nothing to undo.
TFrameGestionArchivageSauvegardeAS::TFrameGestionArchivageSauvegardeAS(QWidget* AOwner,
                                                                       TGestionServeurAdministre* AServeur,
                                                                       TypeFichiersAnnexesArchives AFichiersAnnexes)
    : TFicheCPArchivageEtSauvegarde(AOwner), FServeur(AServeur) {
  // Replaces the name the base constructor has just set.
  setObjectName(u"FrameGestionArchivageSauvegardeAS"_s);
  TGestionASArchivageEtSauvegarde* gestion = GestionSauvegardeDuServeur(AServeur);
  AffecterFichiersAnnexes(FichiersAnnexesPertinents(AServeur, AFichiersAnnexes));
  if (auto* serveur = ServeurSignaleSauvegarde(AServeur)) {
    // A server whose disk cannot be browsed still shows its page.
    try {
      // If this raises, no chooser is set by this call and the rest of the construction goes on;
      // BtnParcourirClick tests for the chooser before using it.
      SetChoixRepertoire(serveur->Commandes().CreerChoixRepertoire(false, false));
    } catch (const Exception&) {
    }
  }
  // The manager is refreshed first, so that the page then shows what it has just read.
  FActualisableGestion = IPtr<IActualisable>(static_cast<IActualisable*>(gestion));
  FServeur->AjouterActualisable(FActualisableGestion, true);
  // Read before Lier, so that the first display already shows the server's values.
  gestion->Actualiser();
  Lier(IPtr<IAdminGestionArchivageSauvegarde>(static_cast<IAdminGestionArchivageSauvegarde*>(gestion)));
  FActualisable = CreerInterface<TActualisablePage<TFicheCPArchivageEtSauvegarde>>(this);
  FServeur->AjouterActualisable(FActualisable, false);
  // Connected here and not in Connecter, since the handler needs FServeur.
  connect(BtnRestaurerBase, &QPushButton::clicked, this, [this] { BtnRestaurerBaseClick(); });
}

TFrameGestionArchivageSauvegardeAS::~TFrameGestionArchivageSauvegardeAS() {
  // The page is withdrawn first, then the manager, each with the flag it was added with. A page
  // left registered would be refreshed after its destruction. This also means that the server must
  // outlive the frame.
  FServeur->EnleverActualisable(FActualisable, false);
  FServeur->EnleverActualisable(FActualisableGestion, true);
}

void TFrameGestionArchivageSauvegardeAS::BtnRestaurerBaseClick() {
  const auto afficheur = TSingletonDictionnaireExtensions::Get<IAfficheurListeSauvegardesArchives>(true);
  // The button is hidden when no viewer is known, but that was decided at the last display, so the
  // click checks again.
  if (!afficheur) return;
  // The window is attached to the top-level window of the parent, or to the frame's own when it
  // has no parent.
  afficheur->AfficherListeSauvegardesArchives(FServeur, IPtr<IAdminGestionArchivageSauvegarde>(Gestion()),
                                              parentWidget() ? parentWidget()->window() : window(), 4,
                                              ProduitListeSauvegardes(FServeur));
}

TInstanciateurFrameGestionArchivageEtSauvegarde::TInstanciateurFrameGestionArchivageEtSauvegarde(
    TGestionServeurAdministre* AServeur, TypeFichiersAnnexesArchives AFichiersAnnexes)
    : TInstanciateurFrameAS(AServeur), FServeur(AServeur), FFichiersAnnexes(AFichiersAnnexes) {}

QWidget* TInstanciateurFrameGestionArchivageEtSauvegarde::CreerFrame(QWidget* AOwner) {
  // The frame receives its own copy of the kinds and the server's pointer, and does not refer back
  // to this object.
  return new TFrameGestionArchivageSauvegardeAS(AOwner, FServeur, FFichiersAnnexes);
}

TypeFichiersAnnexesArchives FichiersAnnexesPageSauvegardes(TGestionServeurAdministre* AServeur) {
  // A server of the family says which kinds its backups tab offers, one bit per kind; another keeps the frame's own.
  auto* famille = dynamic_cast<TGestionServeurAdministreServeurBravik*>(AServeur);
  // The same three kinds as the page's constructor sets. A null server also comes here, as the
  // cast then gives null.
  if (!famille) return {FAA_Photos, FAA_DocumentsJoints, FAA_ModelesDocuments};
  // Unsigned, so that the bit tests below do not depend on a sign.
  const uint32_t options = static_cast<uint32_t>(famille->GetOptionsPageSauvegardes());
  TypeFichiersAnnexesArchives fichiers;
  // Bit n stands for the kind of rank n: options equal to 1u << FAA_DocumentsJoints gives that
  // kind alone, and 0 gives an empty set. Bits outside the two ranks are ignored, and the last
  // rank must stay below 32.
  for (int32_t rang = FAA_Photos; rang <= FAA_ImagePageEtablissement; ++rang)
    if (options & (1u << rang)) fichiers.Inclure(static_cast<TypeFichierAnnexeArchive>(rang));
  return fichiers;
}

QWidget* CreerPageSauvegardeEtArchivage(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  // The maker's reference is released on return; the page does not need it, and belongs to AOwner
  // through Qt's parent link.
  const auto instanciateur = CreerInterface<TInstanciateurFrameGestionArchivageEtSauvegarde>(
      AServeur, FichiersAnnexesPageSauvegardes(AServeur));
  return instanciateur->CreerFrame(AOwner);
}
