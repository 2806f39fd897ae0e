/*
 * Edits a support request in place: the fields of a modal form are filled from the FCourrier
 * object the caller supplies and write back into it. InitialiserFiche ties the form to the
 * request, deals the attachments out to the check boxes or to the free-files line, and displays
 * the values. From then on the fields write back as they are left, while free files come in by
 * dialog or drop and go out by keyboard. The send button writes the fields once more, runs the
 * checks in turn and closes with mrOk if they pass; no sending happens here.
 */
#include "Assistance/FicheCourrierAssistance.h"

#include "Assistance/CourrierAssistanceUtile.h"
#include "Assistance/FicheChangementAdresseContact.h"
#include "Assistance/FicheCourrierParamAvances.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzTelephonesEdit.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"
#include "Texte/FormatTicketAssistance.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The fixed positions inside the panels are computed from this width, so changing it moves the
// right-hand controls too.
constexpr int32_t LargeurFicheCourrier = 590;
// The fixed-height rows take 176 + 52 + 32 + 8 + 24 + 30 + 58 + 62 = 442 pixels, which leaves 186
// for the description.
constexpr int32_t HauteurFicheCourrier = 628;
constexpr TypeCodeChar GlypheParametresAvances = 61459;
constexpr TypeCodeChar GlyphePieceJointe = 0xF0C6;
// The red of the mandatory fields' asterisks.
constexpr TColor RougeObligatoire = 0x0000FF;

// The fixed height keeps the layout from stretching these panels: spare height goes to the
// description panel, the one added with a stretch factor.
TQzSkinPanel* PanneauCourrier(QWidget* AParent, const char* ANom, int32_t AHauteur) {
  auto* panneau = new TQzSkinPanel(AParent);
  panneau->setObjectName(QString::fromLatin1(ANom));
  panneau->setFixedHeight(AHauteur);
  return panneau;
}

// AZone is in the parent's coordinates: these labels are placed by hand inside their panel, and a
// longer translation does not widen them.
TQzLabel* LibelleCourrier(QWidget* AParent, const char* ANom, const QString& ATexte, const QRect& AZone,
                          bool AGras = false) {
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(QString::fromLatin1(ANom));
  libelle->SetCaption(ATexte);
  if (AGras) {
    QFont police = libelle->font();
    police.setBold(true);
    libelle->setFont(police);
  }
  libelle->setGeometry(AZone);
  return libelle;
}

// The label is returned because the telephone's asterisk has to be moved later; the other callers
// drop the result and leave the label to its parent.
TQzLabel* Asterisque(QWidget* AParent, int32_t X, int32_t Y) {
  auto* etoile = LibelleCourrier(AParent, "", QStringLiteral("*"), QRect(X, Y, 10, 18));
  etoile->SetPoliceCouleur(RougeObligatoire);
  return etoile;
}

TQzEdit* EditCourrier(QWidget* AParent, const char* ANom, const QRect& AZone) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(QString::fromLatin1(ANom));
  edit->setGeometry(AZone);
  return edit;
}

// Windows line ends are reduced to "\n" before the split, so "a\r\nb" gives "a" and "b" with no
// stray "\r". An empty text gives a list of one empty line, not an empty list. AfficherValeurs
// does the reverse by joining with "\n".
QStringList LignesDescription(const QString& ATexte) {
  QString texte = ATexte;
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texte.split(u'\n');
}

}  // namespace

// Builds the controls and their handlers without any request: FCourrier comes later, through
// InitialiserFiche, which is why the handlers test it before writing.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheEnvoiCourrierAssistance"));
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheCourrierAssistance_RS_TitreFenetre.Texte());
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  const int32_t l = LargeurFicheCourrier;
  // The panels are stacked in one column, so hiding one closes the gap it would leave. Inside a
  // panel the controls mostly have fixed positions.
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);

  PanelExpediteur = PanneauCourrier(this, "PanelExpediteur", 176);
  LabelReference = LibelleCourrier(PanelExpediteur, "LabelReference", QString(), {10, 8, l - 20, 18}, true);
  LabelNom = LibelleCourrier(PanelExpediteur, "LabelNom", FicheCourrierAssistance_RS_VotreNom.Texte(), {10, 36, 140, 18});
  LabelEmail =
      LibelleCourrier(PanelExpediteur, "LabelEmail", FicheCourrierAssistance_RS_VotreEmail.Texte(), {10, 64, 140, 18});
  LabelEtablissement = LibelleCourrier(PanelExpediteur, "LabelEtablissement",
                                       FicheCourrierAssistance_RS_VotreEtablissement.Texte(), {10, 92, 140, 18});
  // The edits stand after the widest of their labels.
  int32_t largeurLibelles = 0;
  // The width is measured in each label's own font, so the column follows the translation. If the
  // widest label takes 100 pixels, the edits start at 10 + 100 + 12 = 122 and their asterisks
  // stand at 122 + 304 = 426, four pixels past the 300-pixel edits.
  for (TQzLabel* libelle : {LabelNom, LabelEmail, LabelEtablissement})
    largeurLibelles = std::max(largeurLibelles, libelle->fontMetrics().horizontalAdvance(libelle->Caption()));
  const int32_t x = 10 + largeurLibelles + 12;
  EditNom = EditCourrier(PanelExpediteur, "EditNom", {x, 34, 300, 22});
  Asterisque(PanelExpediteur, x + 304, 36);
  EditEmail = EditCourrier(PanelExpediteur, "EditEmail", {x, 62, 300, 22});
  Asterisque(PanelExpediteur, x + 304, 64);
  EditEtablissement = EditCourrier(PanelExpediteur, "EditEtablissement", {x, 90, 300, 22});
  PanelTelephone = new TQzSkinPanel(PanelExpediteur);
  PanelTelephone->setObjectName(QStringLiteral("PanelTelephone"));
  // Its title stands in the column of the other labels.
  PanelTelephone->setGeometry(10, 116, l - 36, 58);
  EditTelephones = new TQzTelephonesEdit(PanelTelephone);
  EditTelephones->setObjectName(QStringLiteral("EditTelephones"));
  EditTelephones->SetGenreTelephones(TypeGenresTelephones{TGTFixe, TGTMobile});
  EditTelephones->SetGestionSMS(false);
  EditTelephones->setGeometry(0, 0, l - 36, 58);
  // Placed after the landline's number once the panel has laid it out (on show).
  FEtoileTelephone = Asterisque(PanelExpediteur, l - 22, 120);
  disposition->addWidget(PanelExpediteur);

  PanelDestinataire = PanneauCourrier(this, "PanelDestinataire", 52);
  LabelAdresseDestinataire = LibelleCourrier(PanelDestinataire, "LabelAdresseDestinataire", QString(), {10, 2, l - 20, 18}, true);
  // The filter catches the double click that opens the recipient's change; see eventFilter.
  LabelAdresseDestinataire->installEventFilter(this);
  EditAdresseDestinataire = EditCourrier(PanelDestinataire, "EditAdresseDestinataire", {10, 2, 300, 22});
  EditAdresseDestinataire->hide();
  LabelNumTicket = LibelleCourrier(PanelDestinataire, "LabelNumTicket", FicheCourrierAssistance_RS_NumeroTicket.Texte(),
                                   {10, 26, 250, 18});
  EditNumTicket = EditCourrier(PanelDestinataire, "EditNumTicket", {270, 24, 200, 22});
  disposition->addWidget(PanelDestinataire);

  PanelObjet = PanneauCourrier(this, "PanelObjet", 32);
  LibelleCourrier(PanelObjet, "LabelObjet", FicheCourrierAssistance_RS_Objet.Texte(), {10, 6, 100, 18});
  EditObjet = EditCourrier(PanelObjet, "EditObjet", {120, 4, l - 130, 22});
  disposition->addWidget(PanelObjet);
  auto* separation = new QFrame(this);
  separation->setFrameShape(QFrame::HLine);
  separation->setFrameShadow(QFrame::Sunken);
  separation->setFixedHeight(8);
  disposition->addWidget(separation);

  PanelDetailDemande = PanneauCourrier(this, "PanelDetailDemande", 24);
  LibelleCourrier(PanelDetailDemande, "LabelDetailDemande", FicheCourrierAssistance_RS_DetailDemande.Texte(),
                  {10, 2, l - 20, 18}, true);
  disposition->addWidget(PanelDetailDemande);
  PanelFonctionDemande = PanneauCourrier(this, "PanelFonctionDemande", 30);
  LibelleCourrier(PanelFonctionDemande, "LabelFonction", FicheCourrierAssistance_RS_FonctionConcernee.Texte(),
                  {10, 6, 140, 18});
  Asterisque(PanelFonctionDemande, 150, 6);
  ComboFonction = new TQzComboBox(PanelFonctionDemande);
  ComboFonction->setObjectName(QStringLiteral("ComboFonction"));
  ComboFonction->setGeometry(165, 4, 300, 22);
  disposition->addWidget(PanelFonctionDemande);

  PanelPiecesJointes = PanneauCourrier(this, "PanelPiecesJointes", 58);
  CBPieceJointe0 = new TQzCheckBox(PanelPiecesJointes);
  CBPieceJointe0->setObjectName(QStringLiteral("CBPieceJointe0"));
  CBPieceJointe0->setGeometry(10, 2, 280, 22);
  CBPieceJointe1 = new TQzCheckBox(PanelPiecesJointes);
  CBPieceJointe1->setObjectName(QStringLiteral("CBPieceJointe1"));
  CBPieceJointe1->setGeometry(295, 2, 280, 22);
  // A pool of boxes with no attachment of their own yet: InitialiserFiche assigns them in this
  // order and hides those left over.
  FCases = {CBPieceJointe0, CBPieceJointe1};
  PanelPiecesJointesutilisateur = new TQzSkinPanel(PanelPiecesJointes);
  PanelPiecesJointesutilisateur->setObjectName(QStringLiteral("PanelPiecesJointesutilisateur"));
  PanelPiecesJointesutilisateur->setGeometry(0, 28, l, 30);
  LibelleCourrier(PanelPiecesJointesutilisateur, "LabelJoindre", FicheCourrierAssistance_RS_Joindre.Texte(),
                  {10, 6, 70, 18});
  BtnPieceJointe = new TQzFlatBoutonImage(PanelPiecesJointesutilisateur);
  BtnPieceJointe->setObjectName(QStringLiteral("BtnPieceJointe"));
  BtnPieceJointe->SetImageVornFont(GlyphePieceJointe, clNone);
  BtnPieceJointe->setGeometry(82, 2, 26, 26);
  BtnPieceJointe->setAccessibleName(FicheCourrierAssistance_RS_SelectionFichiers.Texte());
  QzEditPiecesJointes = EditCourrier(PanelPiecesJointesutilisateur, "QzEditPiecesJointes", {112, 4, l - 122, 22});
  // The text is a rendering of the ticked files, rebuilt by ActualiserEditPiecesJointes. Typing in
  // it would break the match between character positions and files on which the removal relies.
  QzEditPiecesJointes->SetReadOnly(true);
  QzEditPiecesJointes->installEventFilter(this);
  disposition->addWidget(PanelPiecesJointes);

  PanelDescription = new TQzSkinPanel(this);
  PanelDescription->setObjectName(QStringLiteral("PanelDescription"));
  auto* dispositionDescription = new QVBoxLayout(PanelDescription);
  dispositionDescription->setContentsMargins(10, 2, 10, 2);
  auto* ligneTitre = new QHBoxLayout;
  auto* titreDescription = new TQzLabel(PanelDescription);
  titreDescription->SetCaption(FicheCourrierAssistance_RS_DescriptionProbleme.Texte());
  auto* etoileDescription = new TQzLabel(PanelDescription);
  etoileDescription->SetCaption(QStringLiteral("*"));
  etoileDescription->SetPoliceCouleur(RougeObligatoire);
  ligneTitre->addWidget(titreDescription);
  ligneTitre->addWidget(etoileDescription);
  ligneTitre->addStretch(1);
  dispositionDescription->addLayout(ligneTitre);
  MemoDescription = new TQzSpellRichEdit(PanelDescription);
  MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
  MemoDescription->SetWantReturns(true);
  MemoDescription->SetTexteIndicatif(FicheCourrierAssistance_RS_Indication.Texte());
  // The stretch factor gives the memo the height that the title line and the note below it do not
  // need.
  dispositionDescription->addWidget(MemoDescription, 1);
  auto* inapproprie = new TQzLabel(PanelDescription);
  inapproprie->SetCaption(FicheCourrierAssistance_RS_ProposInappropries.Texte());
  dispositionDescription->addWidget(inapproprie);
  disposition->addWidget(PanelDescription, 1);

  PanelBas = PanneauCourrier(this, "PanelBas", 62);
  auto* obligatoires = LibelleCourrier(PanelBas, "LabelChampsObligatoires",
                                       FicheCourrierAssistance_RS_ChampsObligatoires.Texte(), {10, 4, l - 20, 18});
  obligatoires->SetPoliceCouleur(RougeObligatoire);
  BtnParametresAvances = new TQzFlatBoutonImage(PanelBas);
  BtnParametresAvances->setObjectName(QStringLiteral("BtnParametresAvances"));
  BtnParametresAvances->SetImageVornFont(GlypheParametresAvances, clNone);
  BtnParametresAvances->setAccessibleName(FicheCourrierAssistance_RS_ParametresAvances.Texte());
  BtnParametresAvances->setGeometry(10, 28, 28, 28);
  BtnAnnuler = new TQzButton(PanelBas);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->SetCaption(FicheCourrierAssistance_RS_Annuler.Texte());
  BtnAnnuler->setGeometry(l - 210, 28, 95, 28);
  BtnValider = new TQzButton(PanelBas);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->SetCaption(FicheCourrierAssistance_RS_Envoyer.Texte());
  BtnValider->setGeometry(l - 105, 28, 95, 28);
  disposition->addWidget(PanelBas);
  resize(l, HauteurFicheCourrier);
  // A screen reader names each field after its label.
  EditNom->setAccessibleName(LabelNom->Caption());
  EditEmail->setAccessibleName(LabelEmail->Caption());
  EditEtablissement->setAccessibleName(LabelEtablissement->Caption());
  EditTelephones->Ligne(TGTFixe)->EditNumero()->setAccessibleName(QzTelephonesEdit_RS_Telephones.Texte());
  EditNumTicket->setAccessibleName(LabelNumTicket->Caption());
  EditObjet->setAccessibleName(FicheCourrierAssistance_RS_Objet.Texte());
  ComboFonction->setAccessibleName(FicheCourrierAssistance_RS_FonctionConcernee.Texte());
  MemoDescription->Edit()->setAccessibleName(FicheCourrierAssistance_RS_DescriptionProbleme.Texte());
  QzEditPiecesJointes->setAccessibleName(FicheCourrierAssistance_RS_Joindre.Texte());

  // The keyboard goes through the fields from top to bottom.
  QWidget* ordre[] = {EditNom,
                      EditEmail,
                      EditEtablissement,
                      EditTelephones->Ligne(TGTFixe)->EditNumero(),
                      EditTelephones->Ligne(TGTMobile)->EditNumero(),
                      EditNumTicket,
                      EditObjet,
                      ComboFonction,
                      MemoDescription->Edit(),
                      BtnValider};
  // Each call links one pair, so the ten widgets make nine links. A field added to the form has to
  // be put in the array at its place on screen to be reached in order.
  for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  // Each field writes into the request as it is left.
  EditNom->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetNomExpediteur(EditNom->text());
    // The access-information attachment is told the name as well as the request, as it is for the
    // ticket number and the description below.
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->DefinirNomDemandeur(EditNom->text());
  };
  EditEtablissement->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetNomEtablissement(EditEtablissement->text());
  };
  EditNumTicket->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetNumTicket(EditNumTicket->text());
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->DefinirNumTicket(EditNumTicket->text());
  };
  EditObjet->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetObjetDemande(EditObjet->text());
  };
  EditEmail->OnExit = [this](QObject*) {
    // The edit is processed first and read afterwards, so the request receives the text as this
    // call leaves it.
    TUtilitaireAdresseEmail::EditerDesAdresses(EditEmail->text(), EditEmail);
    if (FCourrier) FCourrier->SetAdresseExpediteur(EditEmail->text());
  };
  MemoDescription->OnKillFocus = [this](QObject*) {
    if (FCourrier) FCourrier->Description() = LignesDescription(MemoDescription->GetTexte());
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->DefinirDescription(MemoDescription->GetTexte());
  };
  // A number and its dialling prefix are reported by two separate events. Each goes to its own
  // setter, with the other half of the TypeTelephone left empty; kinds other than landline and
  // mobile are ignored.
  EditTelephones->NumeroDuGenreChanged = [this](TypeGenreTelephone AGenre, const QString& AValeur) {
    if (!FCourrier) return;
    if (AGenre == TGTFixe) FCourrier->SetTelephone(TypeTelephone(QString(), AValeur));
    if (AGenre == TGTMobile) FCourrier->SetPortable(TypeTelephone(QString(), AValeur));
  };
  EditTelephones->IndicatifDuGenreChanged = [this](TypeGenreTelephone AGenre, const QString& AValeur) {
    if (!FCourrier) return;
    if (AGenre == TGTFixe) FCourrier->SetTelephoneInd(TypeTelephone(AValeur, QString()));
    if (AGenre == TGTMobile) FCourrier->SetPortableInd(TypeTelephone(AValeur, QString()));
  };
  QObject::connect(ComboFonction, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int AIndex) {
    // Index -1 means that nothing is selected, as when InitialiserFiche clears the list. Skipping
    // it keeps the function code already in the request.
    if (FCourrier && AIndex >= 0) FCourrier->SetCodeFonctionDemande(ComboFonction->itemData(AIndex).toInt());
  });
  for (TQzCheckBox* caseACocher : FCases) {
    caseACocher->OnClick = [this, caseACocher](QObject*) {
      if (!FCourrier) return;
      // The box finds its attachment by the index InitialiserFiche stored on it, not by its own
      // rank among the boxes. The bounds test covers a list that has become shorter since then.
      const int32_t indice = caseACocher->property("indicePieceJointe").toInt();
      if (indice >= 0 && indice < FCourrier->PiecesJointes().size())
        FCourrier->PiecesJointes().at(indice)->SetCochee(caseACocher->Checked());
    };
  }
  BtnPieceJointe->OnClick = [this](QObject*) { BtnPieceJointeClick(); };
  BtnParametresAvances->OnClick = [this](QObject*) { BtnParametresAvancesClick(); };
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  // Cancelling runs no check and restores nothing: what the fields wrote into the request as they
  // were left stays there.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

TFicheEnvoiCourrierAssistance::~TFicheEnvoiCourrierAssistance() = default;

// Shows or hides the attachments' panel and changes the form's height by the same amount, so the
// description keeps its size: hiding the 58-pixel panel takes a form of 628 to 570.
void TFicheEnvoiCourrierAssistance::SetPanelPiecesJointesVisible(bool AVisible) {
  // isVisibleTo tells whether the panel would show with the form, so it also answers correctly
  // before the form is on screen, where isVisible would be false. Returning early keeps a repeated
  // call from changing the height twice.
  if (PanelPiecesJointes->isVisibleTo(this) == AVisible) return;
  const int32_t hauteur = PanelPiecesJointes->height();
  PanelPiecesJointes->setVisible(AVisible);
  resize(width(), height() + (AVisible ? hauteur : -hauteur));
}

// ACourrier must not be null, as it is read at once, and it has to stay alive while the form is
// used: the handlers write into this very object. AEtapeSuivante changes the caption of the send
// button, not what its click does.
void TFicheEnvoiCourrierAssistance::InitialiserFiche(TCourrierAssistanceUtile* ACourrier, bool AEtapeSuivante) {
  FCourrier = ACourrier;
  BtnValider->SetCaption(AEtapeSuivante ? FicheCourrierAssistance_RS_Suivant.Texte()
                                        : FicheCourrierAssistance_RS_Envoyer.Texte());
  // The button for the sending method is offered only when the request's strategy leaves the
  // choice to the user.
  BtnParametresAvances->setVisible(ACourrier->StrategieMethodeEnvoi() == SME_PermettreChoix);
  SetPanelPiecesJointesVisible(!ACourrier->PiecesJointes().isEmpty());
  ComboFonction->clear();
  if (ACourrier->FonctionsDemandes().isEmpty()) {
    // With no functions to choose from the row disappears. The form keeps its height here, so the
    // description gains the row's 30 pixels.
    PanelFonctionDemande->hide();
  } else {
    // A combo box selects its first item by itself when it is added to an empty list. Without the
    // blocker that would run the currentIndexChanged handler and overwrite the request's function
    // code with the first one.
    const QSignalBlocker bloqueur(ComboFonction);
    for (const TypeFonctionDemandeWDI& fonction : ACourrier->FonctionsDemandes())
      ComboFonction->addItem(fonction.Libelle, fonction.CodeWDI);
    // Undoes that automatic selection, so a code found in no item leaves the combo empty instead
    // of showing a function nobody chose.
    ComboFonction->setCurrentIndex(-1);
    for (int32_t i = 0; i < ComboFonction->count(); ++i)
      if (ComboFonction->itemData(i).toInt() == ACourrier->CodeFonctionDemande()) ComboFonction->setCurrentIndex(i);
  }
  size_t caseLibre = 0;
  FPieceJointeAccesBase = nullptr;
  FPieceJointeFichiersLibres = nullptr;
  // Dropping stays off until the loop below finds an attachment that can hold free files.
  setAcceptDrops(false);
  const TypePiecesJointesCourrierAssistance& pieces = ACourrier->PiecesJointes();
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const IPtr<IPieceJointeCourrierAssistance>& piece = pieces.at(i);
    // Attachments with a box of their own take the next free one. The others are examined for the
    // two roles the form handles itself: access information and free files.
    if (piece->AvecCaseACocher()) {
      // An attachment with a box of its own when none is left is not shown and keeps its state.
      if (caseLibre >= FCases.size()) continue;
      TQzCheckBox* caseACocher = FCases[caseLibre++];
      // The index in the request's list is stored because it can differ from the box's rank: if a
      // free-files attachment comes first and two boxed ones follow, the boxes carry 1 and 2, not
      // 0 and 1.
      caseACocher->setProperty("indicePieceJointe", static_cast<int>(i));
      caseACocher->SetCaption(piece->GetLibelle());
      caseACocher->setEnabled(piece->EstDisponible());
      // Set without its event: this is the request's state being displayed, not a click to be
      // written back.
      caseACocher->SetCheckedSansEvenement(piece->GetCochee());
      caseACocher->show();
      continue;
    }
    // The first attachment offering the interface is kept and later ones are passed over; the same
    // holds for the free files.
    if (!FPieceJointeAccesBase) FPieceJointeAccesBase = Supports<IPieceJointeInfosAccesBaseClient>(piece);
    if (!FPieceJointeFichiersLibres) {
      FPieceJointeFichiersLibres = Supports<IPieceJointeFichiersLibres>(piece);
      if (FPieceJointeFichiersLibres) setAcceptDrops(true);
    }
  }
  PanelPiecesJointesutilisateur->setVisible(FPieceJointeFichiersLibres != nullptr);
  // Hiding the unused boxes also takes them out of ValiderFermeture, which skips boxes that are
  // not visible and so does not read an old index from them.
  for (size_t i = caseLibre; i < FCases.size(); ++i) FCases[i]->hide();
  AfficherValeurs();
}

void TFicheEnvoiCourrierAssistance::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // The values are displayed here only if InitialiserFiche has not done it already, so showing the
  // form again does not replace what the user typed. With no request yet the flag stays false and
  // the next show tries again.
  if (!FValeursAffichees) AfficherValeurs();
  const QWidget* numero = EditTelephones->Ligne(TGTFixe)->EditNumero();
  // The number's edit lies several parents down, so the point is mapped into PanelExpediteur, the
  // asterisk's parent. The asterisk lands 4 pixels to the right of the edit and 2 below its top.
  FEtoileTelephone->move(numero->mapTo(PanelExpediteur, QPoint(numero->width() + 4, 2)));
  // The form takes the keyboard at once, the caret in the name field, whatever the window manager does; once more
  // when the window system has shown it, whose activation may leave no field focused. A field the user has already
  // gone to keeps the keyboard: what is being typed there stays there.
  activateWindow();
  EditNom->setFocus();
  // A zero delay runs this once control is back in the event loop. EditNom is the timer's context
  // object, so the call is dropped if the field, and with it the form, is gone by then.
  QTimer::singleShot(0, EditNom, [this] {
    activateWindow();
    const QWidget* saisie = focusWidget();
    if (!saisie || saisie == this || saisie == EditNom) EditNom->setFocus(Qt::ActiveWindowFocusReason);
  });
}

// Copies the request into the fields, the opposite way to EcrireChamps. Without a request it does
// nothing and leaves FValeursAffichees false, so a later call can still fill the form.
void TFicheEnvoiCourrierAssistance::AfficherValeurs() {
  if (!FCourrier) return;
  FValeursAffichees = true;
  EditNom->setText(FCourrier->NomExpediteur());
  EditEtablissement->setText(FCourrier->NomEtablissement());
  EditTelephones->SetNumero(TGTFixe, FCourrier->Telephone().GetNumero());
  EditTelephones->SetIndicatif(TGTFixe, FCourrier->Telephone().GetIndicatif());
  EditTelephones->SetNumero(TGTMobile, FCourrier->Portable().GetNumero());
  EditTelephones->SetIndicatif(TGTMobile, FCourrier->Portable().GetIndicatif());
  EditTelephones->Invalider();
  TUtilitaireAdresseEmail::EditerDesAdresses(FCourrier->EmailContact(), EditAdresseDestinataire);
  TUtilitaireAdresseEmail::EditerDesAdresses(FCourrier->AdresseExpediteur(), EditEmail);
  LabelReference->SetCaption(Format(FicheCourrierAssistance_RS_NumeroCompte_S, {FCourrier->NumeroClient()}));
  EditNumTicket->setText(FCourrier->NumTicket());
  LabelAdresseDestinataire->SetCaption(Format(FicheCourrierAssistance_RS_Destinataire_S, {FCourrier->EmailContact()}));
  // The recipient shows only with the debug option. Since a hidden label receives no mouse events,
  // the double click that changes the address depends on that option as well.
  LabelAdresseDestinataire->setVisible(OptionsCommunProduits()->debug);
  EditObjet->setText(FCourrier->ObjetDemande());
  MemoDescription->SetTexteInitial(FCourrier->Description().join(QStringLiteral("\n")));
  ActualiserEditPiecesJointes();
}

// Needs a request: FCourrier is used without a test, which BtnValiderClick makes before calling
// ValiderFermeture.
void TFicheEnvoiCourrierAssistance::EcrireChamps() {
  // What the fields show, as if each was left: a click on a button that takes no focus leaves none.
  FCourrier->SetNomExpediteur(EditNom->text());
  FCourrier->SetNomEtablissement(EditEtablissement->text());
  FCourrier->SetNumTicket(EditNumTicket->text());
  FCourrier->SetObjetDemande(EditObjet->text());
  FCourrier->SetAdresseExpediteur(EditEmail->text());
  FCourrier->Description() = LignesDescription(MemoDescription->GetTexte());
  // A number equal to the request's is not written again, since the TypeTelephone passed here has
  // an empty prefix; an unchanged telephone thus stays exactly as it is in the request.
  if (EditTelephones->GetNumero(TGTFixe) != FCourrier->Telephone().GetNumero())
    FCourrier->SetTelephone(TypeTelephone(QString(), EditTelephones->GetNumero(TGTFixe)));
  if (EditTelephones->GetNumero(TGTMobile) != FCourrier->Portable().GetNumero())
    FCourrier->SetPortable(TypeTelephone(QString(), EditTelephones->GetNumero(TGTMobile)));
}

// Builds a new list of the ticked free files in the order their attachment gives them, empty when
// there is no such attachment. The text shown and the removal by position both start from this
// list, so they agree on the order.
TypePiecesJointesCourrierAssistance TFicheEnvoiCourrierAssistance::FichiersCoches() const {
  TypePiecesJointesCourrierAssistance coches;
  if (!FPieceJointeFichiersLibres) return coches;
  for (const auto& fichier : FPieceJointeFichiersLibres->GetPiecesJointes())
    if (fichier->GetCochee()) coches << fichier;
  return coches;
}

// Shows the ticked files as one line, each name followed by ";" and separated by a space: "a.txt"
// and "b.pdf" give "a.txt; b.pdf;". RetirerFichiersSelection counts characters in this exact
// format, so the two have to change together.
void TFicheEnvoiCourrierAssistance::ActualiserEditPiecesJointes() {
  const TypePiecesJointesCourrierAssistance coches = FichiersCoches();
  QString texte;
  for (qsizetype i = 0; i < coches.size(); ++i)
    texte += (i == 0 ? QString() : QStringLiteral(" ")) + coches.at(i)->GetLibelle() + u';';
  if (coches.isEmpty()) {
    // Without files the line holds an invitation instead. Disabled, it receives no keys, so that
    // text is not taken for file names to remove.
    QzEditPiecesJointes->setEnabled(false);
    QzEditPiecesJointes->setAlignment(Qt::AlignCenter);
    QzEditPiecesJointes->setText(FicheCourrierAssistance_RS_GlisserFichiers.Texte());
    QzEditPiecesJointes->setToolTip(QString());
  } else {
    QzEditPiecesJointes->setEnabled(true);
    QzEditPiecesJointes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QzEditPiecesJointes->setText(texte);
    QzEditPiecesJointes->setToolTip(texte);
  }
}

// Removes the files whose span in the displayed line meets the selection, and returns how many. In
// "a.txt; b.pdf;" the first file spans 0 to 6 and the second 6 to 13. A caret at 3 with length 0
// removes the first; a selection from 2 of length 6 ends at 8 and removes both.
int32_t TFicheEnvoiCourrierAssistance::RetirerFichiersSelection(int32_t ADebut, int32_t ALongueur) {
  int32_t retires = 0;
  int32_t position = 0;
  // The list is a copy taken before any removal, so the loop is not disturbed and the positions go
  // on matching the text still on screen.
  const TypePiecesJointesCourrierAssistance coches = FichiersCoches();
  for (qsizetype i = 0; i < coches.size(); ++i) {
    // A file's span: its name and ";", with the leading space for all but the first.
    const int32_t longueur = static_cast<int32_t>(coches.at(i)->GetLibelle().size()) + 1 + (i == 0 ? 0 : 1);
    if (ADebut < position + longueur && ADebut + ALongueur >= position) {
      // The label served to measure the span; the removal itself goes by the file's name.
      FPieceJointeFichiersLibres->RetirerFichierLibre(coches.at(i)->GetNomFichier());
      ++retires;
    }
    // Advances for removed files too, because the text is rebuilt only after the loop.
    position += longueur;
  }
  if (retires > 0) ActualiserEditPiecesJointes();
  return retires;
}

bool TFicheEnvoiCourrierAssistance::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == QzEditPiecesJointes && FPieceJointeFichiersLibres) {
    if (AEvenement->type() == QEvent::KeyPress) {
      const auto* touche = static_cast<QKeyEvent*>(AEvenement);
      // Both keys remove whole files, not characters. The event is consumed even when nothing is
      // removed, so the edit does not handle it itself.
      if (touche->key() == Qt::Key_Delete || touche->key() == Qt::Key_Backspace) {
        const bool selection = QzEditPiecesJointes->hasSelectedText();
        const int32_t debut = selection ? QzEditPiecesJointes->selectionStart() : QzEditPiecesJointes->cursorPosition();
        const int32_t longueur = selection ? static_cast<int32_t>(QzEditPiecesJointes->selectedText().size()) : 0;
        // With no selection, a caret at the very start removes nothing.
        if (selection || debut > 0) RetirerFichiersSelection(debut, longueur);
        return true;
      }
    } else if (AEvenement->type() == QEvent::MouseButtonDblClick) {
      // Selects the whole line in place of the usual single word, so that one press of Delete then
      // removes all the files.
      QzEditPiecesJointes->selectAll();
      return true;
    }
  }
  if (AObjet == LabelAdresseDestinataire && AEvenement->type() == QEvent::MouseButtonDblClick) {
    const auto* souris = static_cast<QMouseEvent*>(AEvenement);
    // Shift and Ctrl must both be held; without them the double click is consumed and nothing
    // opens.
    if ((souris->modifiers() & Qt::ShiftModifier) && (souris->modifiers() & Qt::ControlModifier))
      LabelAdresseDestinataireDblClick();
    return true;
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

// FPieceJointeFichiersLibres must not be null, since it provides the dialog's filter;
// BtnPieceJointeClick tests it first.
bool TFicheEnvoiCourrierAssistance::ChoisirFichiers(QStringList& AFichiers) {
  return TQzDialogueFichiers::ChoisirFichiers(
      AFichiers, FPieceJointeFichiersLibres->GetFiltreDialogue(), QString(), QString(),
      FicheCourrierAssistance_RS_SelectionFichiers.Texte(), QString(),
      TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist, ofEnableSizing}, nullptr);
}

void TFicheEnvoiCourrierAssistance::BtnPieceJointeClick() {
  if (!FPieceJointeFichiersLibres) return;
  QStringList fichiers;
  // The dialog runs its own event loop, during which the form may be destroyed. The guarded
  // pointer then becomes null, and it is tested before any member is used again.
  const QPointer<TFicheEnvoiCourrierAssistance> moi(this);
  if (!ChoisirFichiers(fichiers) || !moi) return;
  for (const QString& fichier : fichiers) FPieceJointeFichiersLibres->AjouterFichierLibre(fichier);
  ActualiserEditPiecesJointes();
  // This is only a warning at this stage: the result is ignored and the files just added stay
  // attached. ValiderFermeture repeats the test and refuses to close.
  VerifierTaillePiecesJointes(QString());
}

// Adds the files and refreshes the line without measuring them; the size is tested when the form
// is validated.
void TFicheEnvoiCourrierAssistance::AjouterFichiersDeposes(const QStringList& AFichiers) {
  if (!FPieceJointeFichiersLibres) return;
  for (const QString& fichier : AFichiers) FPieceJointeFichiersLibres->AjouterFichierLibre(fichier);
  ActualiserEditPiecesJointes();
}

// One local file among the dragged items is enough to accept the drag, and accepting it is what
// lets the drop follow. Sorting the items is left to dropEvent.
void TFicheEnvoiCourrierAssistance::dragEnterEvent(QDragEnterEvent* AEvenement) {
  if (FPieceJointeFichiersLibres && AEvenement->mimeData()->hasUrls()) {
    for (const QUrl& url : AEvenement->mimeData()->urls()) {
      if (url.isLocalFile()) {
        AEvenement->acceptProposedAction();
        return;
      }
    }
  }
  AEvenement->ignore();
}

// Keeps the existing local files and leaves out folders and web links: a drop of one file, one
// folder and one link adds the file alone. If nothing remains the drop is ignored.
void TFicheEnvoiCourrierAssistance::dropEvent(QDropEvent* AEvenement) {
  QStringList fichiers;
  if (AEvenement->mimeData()->hasUrls())
    for (const QUrl& url : AEvenement->mimeData()->urls())
      if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) fichiers << url.toLocalFile();
  if (fichiers.isEmpty()) {
    AEvenement->ignore();
    return;
  }
  AEvenement->acceptProposedAction();
  AjouterFichiersDeposes(fichiers);
}

// Answers true when the form has no free-files attachment, as there is nothing to measure.
// Otherwise the compressed size decides, and a refusal is shown under ATitre, which is empty when
// called from the file button.
bool TFicheEnvoiCourrierAssistance::VerifierTaillePiecesJointes(const QString& ATitre) {
  if (!FPieceJointeFichiersLibres) return true;
  const IPtr<IProgression> patience =
      CreerProgression(TQzPatienceOptions{QzPOInfinie}, FicheCourrierAssistance_RS_VerificationPiecesJointes);
  if (patience) patience->Afficher();
  const bool acceptable = FPieceJointeFichiersLibres->TailleCompresseeAcceptable();
  // The wait window is taken down before the alert, so it does not stay up while the user reads
  // the message.
  if (patience) patience->Masquer();
  if (acceptable) return true;
  // The limit is divided by 1,000,000 for the message: 10,000,000 is shown as 10.
  MessageAlerteAvecTitre(Format(FicheCourrierAssistance_RS_TailleTropImportante_D,
                                {FPieceJointeFichiersLibres->GetTailleMax() / 1000000}),
                         ATitre);
  return false;
}

void TFicheEnvoiCourrierAssistance::LabelAdresseDestinataireDblClick() {
  if (!FCourrier) return;
  TFicheChangementAdresseContact fiche(this);
  fiche.SetAdresse(FCourrier->EmailContact());
  // A result other than mrOk leaves the request's recipient as it was.
  if (fiche.ShowModal() != mrOk) return;
  FCourrier->SetEmailContact(fiche.Adresse());
  LabelAdresseDestinataire->SetCaption(Format(FicheCourrierAssistance_RS_Destinataire_S, {FCourrier->EmailContact()}));
}

void TFicheEnvoiCourrierAssistance::BtnParametresAvancesClick() {
  if (!FCourrier) return;
  TFicheCourrierParamAvances fiche(this);
  // The dialog starts from the request's current method and works on its own copy of the choice,
  // which is written back only on mrOk.
  fiche.SetMethode(FCourrier->GetMethodeEnvoi());
  if (fiche.ShowModal() == mrOk) FCourrier->SetMethodeEnvoi(fiche.Methode());
}

// Writes the form into the request, then tests the request, not the controls. The first test to
// fail shows its message, puts the focus on the field concerned where there is one, and returns
// false; the later tests wait for the next attempt.
bool TFicheEnvoiCourrierAssistance::ValiderFermeture() {
  EcrireChamps();
  FCourrier->SetEmailContact(FCourrier->EmailContact().trimmed());
  for (TQzCheckBox* caseACocher : FCases) {
    // A box that is not visible either has no attachment or belongs to a hidden panel, so its
    // stored index is not to be used.
    if (!caseACocher->isVisibleTo(this)) continue;
    const int32_t indice = caseACocher->property("indicePieceJointe").toInt();
    if (indice >= 0 && indice < FCourrier->PiecesJointes().size())
      FCourrier->PiecesJointes().at(indice)->SetCochee(caseACocher->isEnabled() && caseACocher->Checked());
  }
  const QString titre = FicheCourrierAssistance_RS_EnvoiImpossible.Texte();
  // The sender's address is tested for its form before the mandatory fields are looked at, so a
  // malformed one gets the message about the format.
  if (!TOutilsAdresseMail::SontCorrectementFormees(FCourrier->AdresseExpediteur())) {
    MessageAlerteAvecTitre(FicheCourrierAssistance_RS_FormatEmailIncorrect.Texte(), titre);
    EditEmail->setFocus();
    return false;
  }
  QString message;
  // The ticket number is checked together with the client number, and the text of the alert comes
  // back in message.
  if (!VerifierNumeroTicket(FCourrier->NumTicket(), FCourrier->NumeroClient(), false, message)) {
    MessageAlerteAvecTitre(message, titre);
    EditNumTicket->setFocus();
    return false;
  }
  const TypeErreurConformiteInfos erreur = FCourrier->VerificationConformiteInfos();
  if (erreur != TECIAucun) {
    MessageAlerteAvecTitre(FicheCourrierAssistance_RS_ChampObligatoireVide.Texte(), titre);
    // One message serves for the missing fields, so the focus is what shows the user which one to
    // fill. A new error code needs its own case here, or the focus stays where it was.
    switch (erreur) {
      case TECIDescription: MemoDescription->setFocus(); break;
      case TECINomExpediteur: EditNom->setFocus(); break;
      case TECITelephone: PanelTelephone->setFocus(); break;
      case TECIEmail:
      case TECIEmailExp: EditEmail->setFocus(); break;
      case TECIFonctionDemande: ComboFonction->setFocus(); break;
      default: break;
    }
    return false;
  }
  // Tested last, so the files are measured, with a wait window, only for a request that has passed
  // the other checks.
  if (!VerifierTaillePiecesJointes(titre)) {
    QzEditPiecesJointes->setFocus();
    return false;
  }
  return true;
}

// Without a request the click does nothing. The form ends with mrOk from here alone, so that
// result tells the caller that the checks have passed.
void TFicheEnvoiCourrierAssistance::BtnValiderClick() {
  if (FCourrier && ValiderFermeture()) Fermer(mrOk);
}
