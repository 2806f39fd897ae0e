/*
 * Builds and runs the second step of a support request, where the user allows or refuses sending
 * the database and opening access to it. The constructor lays out the controls and wires their
 * handlers. InitialiserFiche must then supply the request before the form is shown, and the first
 * showEvent loads its values into the fields. AppliquerActivation derives which controls are
 * usable from the two radio buttons. The handlers write straight into the shared request
 * (FCourrier) and its access attachment (FPieceJointeAccesBase), and ValiderFermeture settles the
 * final values before the form closes with mrOk.
 */
#include "Assistance/FicheCourrierAssistance_Etape2.h"

#include "Application/LiensDocumentation.h"
#include "Assistance/FicheCourrierAssistance.h"
#include "Assistance/FicheCourrierParamAvances.h"
#include "Assistance/FicheListeTokenSAV.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Objets/CodeLangueCourante.h"
#include "Texte/Liens.h"

#include <QEvent>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

// Width of the form in pixels, from which the positions are computed. With side margins of 10 the
// panels get 570: the file field runs from 165 to 455 and the browse button from 462 to 562.
constexpr int32_t LargeurEtape2 = 590;
constexpr TypeCodeChar GlypheParametresAvancesEtape2 = 61459;
// TColor holds red in its low byte (0xBBGGRR), so 0x0000FF is red here and not blue.
constexpr TColor RougeObligatoireEtape2 = 0x0000FF;

// The parent passed in owns the label. No object name is given; the callers that need one set it
// on the result.
TQzLabel* LibelleEtape2(QWidget* AParent, const QString& ATexte, const QRect& AZone) {
  auto* libelle = new TQzLabel(AParent);
  libelle->SetCaption(ATexte);
  libelle->setGeometry(AZone);
  return libelle;
}

TQzCheckBox* CaseEtape2(QWidget* AParent, const char* ANom, const QString& ATexte, const QRect& AZone) {
  auto* caseACocher = new TQzCheckBox(AParent);
  caseACocher->setObjectName(QString::fromLatin1(ANom));
  caseACocher->SetCaption(ATexte);
  caseACocher->setGeometry(AZone);
  return caseACocher;
}

// Works on a copy of the control's current font, so its family and size are kept.
void Gras(QWidget* AControle) {
  QFont police = AControle->font();
  police.setBold(true);
  AControle->setFont(police);
}

}  // namespace

// The panels are stacked by vertical layouts, so a hidden panel leaves no gap, while the controls
// inside a panel sit at fixed coordinates. Each panel therefore needs its own fixed height, to be
// changed together with the coordinates of its controls.
TFicheEnvoiCourrierAssistance_Etape2::TFicheEnvoiCourrierAssistance_Etape2(QWidget* AOwner)
    : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheEnvoiCourrierAssistance_Etape2"));
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheCourrierAssistance_RS_TitreFenetre.Texte());
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  const int32_t l = LargeurEtape2;
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(10, 8, 10, 8);
  disposition->setSpacing(6);

  LabelRGPD = new TQzLabel(this);
  LabelRGPD->setObjectName(QStringLiteral("LabelRGPD"));
  LabelRGPD->setTextFormat(Qt::RichText);
  LabelRGPD->setWordWrap(true);
  // Makes the link clickable without making the text selectable. QLabel then emits linkActivated,
  // and the handler below opens the address.
  LabelRGPD->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  QObject::connect(LabelRGPD, &QLabel::linkActivated, this, [](const QString& ALien) { OuvrirUrl(ALien); });
  disposition->addWidget(LabelRGPD);
  RBAutoriser = new TQzRadioButton(this);
  RBAutoriser->setObjectName(QStringLiteral("RBAutoriser"));
  RBAutoriser->SetCaption(FicheCourrierAssistance_Etape2_RS_Autoriser.Texte());
  RBAutoriser->setFixedHeight(22);
  Gras(RBAutoriser);
  disposition->addWidget(RBAutoriser);
  RBNonAutoriser = new TQzRadioButton(this);
  RBNonAutoriser->setObjectName(QStringLiteral("RBNonAutoriser"));
  RBNonAutoriser->SetCaption(FicheCourrierAssistance_Etape2_RS_NePasAutoriser.Texte());
  RBNonAutoriser->setFixedHeight(22);
  Gras(RBNonAutoriser);
  disposition->addWidget(RBNonAutoriser);

  PanelAccesSAV = new TQzSkinPanel(this);
  PanelAccesSAV->setObjectName(QStringLiteral("PanelAccesSAV"));
  auto* dispositionAcces = new QVBoxLayout(PanelAccesSAV);
  dispositionAcces->setContentsMargins(0, 0, 0, 0);
  PanelEnvoiBase = new TQzSkinPanel(PanelAccesSAV);
  PanelEnvoiBase->setObjectName(QStringLiteral("PanelEnvoiBase"));
  PanelEnvoiBase->setFixedHeight(102);
  LibelleEtape2(PanelEnvoiBase, FicheCourrierAssistance_Etape2_RS_PourLaBase.Texte(), {20, 2, 300, 18});
  CBAvecBase = CaseEtape2(PanelEnvoiBase, "CBAvecBase", FicheCourrierAssistance_Etape2_RS_JoindreFichier.Texte(),
                          {20, 28, 140, 22});
  EditNomFichier = new TQzEdit(PanelEnvoiBase);
  EditNomFichier->setObjectName(QStringLiteral("EditNomFichier"));
  EditNomFichier->setMaxLength(200);
  EditNomFichier->setGeometry(165, 28, l - 300, 22);
  BtnParcourir = new TQzButton(PanelEnvoiBase);
  BtnParcourir->setObjectName(QStringLiteral("BtnParcourir"));
  BtnParcourir->SetCaption(FicheCourrierAssistance_Etape2_RS_Parcourir.Texte());
  BtnParcourir->setGeometry(l - 128, 26, 100, 26);
  LabelContenuEnvoye = LibelleEtape2(PanelEnvoiBase, FicheCourrierAssistance_Etape2_RS_ContenuEnvoye.Texte(),
                                     {20, 54, l - 48, 46});
  LabelContenuEnvoye->setObjectName(QStringLiteral("LabelContenuEnvoye"));
  LabelContenuEnvoye->setWordWrap(true);
  dispositionAcces->addWidget(PanelEnvoiBase);
  PanelAutorisation = new TQzSkinPanel(PanelAccesSAV);
  PanelAutorisation->setObjectName(QStringLiteral("PanelAutorisation"));
  PanelAutorisation->setFixedHeight(30);
  auto* revoquee =
      LibelleEtape2(PanelAutorisation, FicheCourrierAssistance_Etape2_RS_RevoqueeApres.Texte(), {20, 6, 400, 18});
  // The day count follows the caption's real width, which varies with font and language. A caption
  // 180 pixels wide gives 20 + 180 + 8 = 208 for the field, and the unit label starts at 258, 6
  // pixels after the field's 44.
  const int32_t xJours = 20 + revoquee->fontMetrics().horizontalAdvance(revoquee->Caption()) + 8;
  EditNbJours = new TQzNumericEdit(PanelAutorisation);
  EditNbJours->setObjectName(QStringLiteral("EditNbJours"));
  EditNbJours->SetMinValue(1);
  EditNbJours->SetMaxValue(10);
  EditNbJours->SetValueSansEvenement(5);
  EditNbJours->setGeometry(xJours, 4, 44, 22);
  LibelleEtape2(PanelAutorisation, FicheCourrierAssistance_Etape2_RS_Jours.Texte(), {xJours + 50, 6, 60, 18});
  dispositionAcces->addWidget(PanelAutorisation);
  PanelAccesReseau = new TQzSkinPanel(PanelAccesSAV);
  PanelAccesReseau->setObjectName(QStringLiteral("PanelAccesReseau"));
  PanelAccesReseau->setFixedHeight(112);
  LibelleEtape2(PanelAccesReseau, FicheCourrierAssistance_Etape2_RS_PourBaseEnService.Texte(), {20, 2, 300, 18});
  CBMoiMeme = CaseEtape2(PanelAccesReseau, "CBMoiMeme", FicheCourrierAssistance_Etape2_RS_MoiMeme.Texte(),
                         {20, 22, 300, 22});
  CBAutreUtilisateur = CaseEtape2(PanelAccesReseau, "CBAutreUtilisateur",
                                  FicheCourrierAssistance_Etape2_RS_AutreUtilisateur.Texte(), {20, 44, 300, 22});
  CBAttestation = CaseEtape2(PanelAccesReseau, "CBAttestation", FicheCourrierAssistance_Etape2_RS_Attestation.Texte(),
                             {20, 66, 400, 22});
  LabelAsterisqueAttestation = LibelleEtape2(PanelAccesReseau, QString(), {424, 68, 12, 18});
  LabelAsterisqueAttestation->SetPoliceCouleur(RougeObligatoireEtape2);
  LienRevoquer = LibelleEtape2(PanelAccesReseau, FicheCourrierAssistance_Etape2_RS_RevoquerAcces.Texte(),
                               {20, 90, 300, 18});
  LienRevoquer->setObjectName(QStringLiteral("LienRevoquer"));
  LienRevoquer->SetLblStyle(TypeLblStyle::lHyperText);
  LienRevoquer->hide();
  dispositionAcces->addWidget(PanelAccesReseau);
  disposition->addWidget(PanelAccesSAV);
  disposition->addStretch(1);

  auto* bas = new TQzSkinPanel(this);
  bas->setFixedHeight(34);
  BtnParametresAvances = new TQzFlatBoutonImage(bas);
  BtnParametresAvances->setObjectName(QStringLiteral("BtnParametresAvances"));
  BtnParametresAvances->SetImageVornFont(GlypheParametresAvancesEtape2, clNone);
  BtnParametresAvances->setAccessibleName(FicheCourrierAssistance_RS_ParametresAvances.Texte());
  BtnParametresAvances->setGeometry(0, 4, 28, 28);
  BtnAnnuler = new TQzButton(bas);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->SetCaption(FicheCourrierAssistance_RS_Annuler.Texte());
  BtnAnnuler->setGeometry(l - 230, 4, 95, 28);
  BtnValider = new TQzButton(bas);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->SetCaption(FicheCourrierAssistance_RS_Envoyer.Texte());
  BtnValider->setGeometry(l - 125, 4, 95, 28);
  disposition->addWidget(bas);
  // Provisional height: AjusterHauteur replaces it once InitialiserFiche has decided which panels
  // are visible.
  resize(l, 380);

  // Refusal is the starting choice, so nothing is sent or opened until the user picks the other
  // button. It is set before the click handlers are attached, while there is no request yet.
  RBNonAutoriser->SetCheckedSansEvenement(true);
  RBAutoriser->OnClick = [this](QObject*) { AppliquerActivation(); };
  RBNonAutoriser->OnClick = [this](QObject*) { AppliquerActivation(); };
  CBAvecBase->OnClick = [this](QObject*) { CBAvecBaseClick(); };
  EditNomFichier->OnExit = [this](QObject*) { EditNomFichierExit(); };
  // The handlers are attached before InitialiserFiche has looked for the access attachment, and a
  // request may have none, so each one tests the pointer before using it.
  EditNbJours->OnChange = [this](QObject*) {
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->DefinirNbJours(NbJours());
  };
  CBMoiMeme->OnClick = [this](QObject*) {
    if (!FPieceJointeAccesBase) return;
    if (CBMoiMeme->Checked())
      FPieceJointeAccesBase->AutoriserMoiMeme();
    else
      FPieceJointeAccesBase->RetirerMoiMeme();
  };
  // The attestation concerns access by other people only: its box and its asterisk follow this
  // tick, even when there is no access attachment to inform.
  CBAutreUtilisateur->OnClick = [this](QObject*) {
    const bool autres = CBAutreUtilisateur->Checked();
    CBAttestation->setEnabled(autres);
    LabelAsterisqueAttestation->SetCaption(autres ? QStringLiteral("*") : QString());
    if (!FPieceJointeAccesBase) return;
    if (autres)
      FPieceJointeAccesBase->AutoriserAutresPersonnes();
    else
      FPieceJointeAccesBase->RetirerAutresPersonnes();
  };
  // The label's click is caught in eventFilter, which calls LienRevoquerClick on mouse release.
  LienRevoquer->installEventFilter(this);
  QObject::connect(BtnParcourir, &QPushButton::clicked, this, [this] { BtnParcourirClick(); });
  // The dialog works on its own copy of the sending method; the request receives the new one only
  // when the dialog is closed with OK.
  BtnParametresAvances->OnClick = [this](QObject*) {
    if (!FCourrier) return;
    TFicheCourrierParamAvances fiche(this);
    fiche.SetMethode(FCourrier->GetMethodeEnvoi());
    if (fiche.ShowModal() == mrOk) FCourrier->SetMethodeEnvoi(fiche.Methode());
  };
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  // Cancelling runs none of the checks and undoes nothing: what the handlers have already written
  // stays in the request.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// ACourrier must not be null and must outlive the form, which keeps the bare pointer. The two
// interfaces may be null: without a token manager the revoke link stays hidden, and without
// application information the description gets an empty link. Call this before showing the form,
// since showEvent relies on FOption and FPieceJointeAccesBase.
void TFicheEnvoiCourrierAssistance_Etape2::InitialiserFiche(TCourrierAssistanceUtile* ACourrier,
                                                           TypeOptionBaseJointe AOption,
                                                           const IPtr<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                                                           const IPtr<IInformationApplication>& AInformationApplication) {
  FCourrier = ACourrier;
  FOption = AOption;
  FGestionnaireListeToken = AGestionnaireListeToken;
  FInformationApplication = AInformationApplication;
  LienRevoquer->setVisible(AGestionnaireListeToken && AGestionnaireListeToken->ContientAcces());
  const QString lien = AInformationApplication
                           ? LienDocProduit(AInformationApplication, QStringLiteral("consentement-cbc"),
                                            CodeLangueCourante_RS_SP_CodeLangueIso639_1.Texte(), QString())
                           : QString();
  // The address goes into rich text, so it is escaped first: an "&" between two parameters becomes
  // "&amp;" and the link survives the HTML parsing.
  LabelRGPD->SetCaption(Format(FicheCourrierAssistance_Etape2_RS_Description, {lien.toHtmlEscaped()}));
  BtnParametresAvances->setVisible(ACourrier->StrategieMethodeEnvoi() == SME_PermettreChoix);
  PanelEnvoiBase->setVisible(AOption != objSansBaseJointe);
  FPieceJointeAccesBase = nullptr;
  // Keeps the first attachment that has no check box of its own and offers the access interface.
  // If none does, FPieceJointeAccesBase stays null and the network access panel is hidden.
  for (const auto& piece : ACourrier->PiecesJointes()) {
    if (piece->AvecCaseACocher()) continue;
    FPieceJointeAccesBase = Supports<IPieceJointeInfosAccesBaseClient>(piece);
    if (FPieceJointeAccesBase) break;
  }
  PanelAccesReseau->setVisible(FPieceJointeAccesBase != nullptr);
  // Only objBaseJointeAChoisir lets the user name the file. For the other options the field is
  // purely informative, so its exit check is removed along with the browse button.
  if (AOption != objBaseJointeAChoisir) {
    EditNomFichier->OnExit = nullptr;
    EditNomFichier->setEnabled(false);
    BtnParcourir->setEnabled(false);
    BtnParcourir->hide();
  }
  // isVisibleTo is used because isVisible would be false for every panel while the form itself is
  // not yet shown. When both inner panels are hidden the whole block goes, including the number of
  // days.
  PanelAccesSAV->setVisible(PanelEnvoiBase->isVisibleTo(this) || PanelAccesReseau->isVisibleTo(this));
  AjusterHauteur();
}

// The description wraps, so its height depends on its width: it is fixed at 590 - 20 = 570 and the
// height asked for that width. The layout is then activated so that sizeHint takes the new label
// height and the hidden panels into account.
void TFicheEnvoiCourrierAssistance_Etape2::AjusterHauteur() {
  LabelRGPD->setFixedWidth(LargeurEtape2 - 20);
  LabelRGPD->setFixedHeight(LabelRGPD->heightForWidth(LargeurEtape2 - 20));
  layout()->activate();
  resize(LargeurEtape2, layout()->sizeHint().height());
}

void TFicheEnvoiCourrierAssistance_Etape2::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // A form can receive several show events; loading the values again would overwrite what the user
  // has entered. The flag is only cleared once a request is present.
  if (!FPremierAffichage || !FCourrier) return;
  FPremierAffichage = false;
  // The box starts ticked only if the request wants the base, names one and has no access
  // attachment. The request is not informed, so its AvecBase may still be true with the box
  // unticked; ValiderFermeture brings the two together.
  CBAvecBase->SetCheckedSansEvenement(FCourrier->AvecBase() && !FPieceJointeAccesBase &&
                                      !FCourrier->NomBase().trimmed().isEmpty());
  // A base held in memory shows its file name alone, for example "base.db" for
  // "C:/Donnees/base.db", whereas a base to be chosen shows the full path, which is read back from
  // the field.
  if (FOption == objBaseJointeEnMemoire)
    EditNomFichier->setText(QFileInfo(FCourrier->NomBase()).fileName());
  else if (FOption == objBaseJointeAChoisir)
    EditNomFichier->setText(FCourrier->NomBase());
  else
    EditNomFichier->clear();
  AppliquerActivation();
}

// Called at first display and on each click of a radio button. It first sets all the controls to
// the same state, then narrows some of them down, so the finer rules must stay after the loop.
void TFicheEnvoiCourrierAssistance_Etape2::AppliquerActivation() {
  const bool autorise = RBAutoriser->Checked();
  // The controls are disabled one by one and not through their panel: in Qt a child cannot be
  // enabled inside a disabled parent, and LabelContenuEnvoye has to be.
  for (QWidget* panneau : {static_cast<QWidget*>(PanelEnvoiBase), static_cast<QWidget*>(PanelAutorisation),
                           static_cast<QWidget*>(PanelAccesReseau)})
    for (QWidget* controle : panneau->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) controle->setEnabled(autorise);
  // What would be sent stays readable before the choice.
  LabelContenuEnvoye->setEnabled(true);
  if (!FCourrier) return;
  // The box is usable when there is something to send: a file the user may still choose, one that
  // exists, or a base in memory. baseCochee reads this state, so it must be computed afterwards.
  CBAvecBase->setEnabled(autorise && (FOption == objBaseJointeAChoisir ||
                                      TCourrierAssistanceSimple::VerificationExistenceBase(FCourrier->NomBase()) ||
                                      FCourrier->EnvoiBaseMemoire()));
  const bool baseCochee = CBAvecBase->isEnabled() && CBAvecBase->Checked();
  EditNomFichier->setEnabled(autorise && FOption == objBaseJointeAChoisir && FCourrier->AvecBase() &&
                             !FCourrier->EnvoiBaseMemoire() && baseCochee);
  BtnParcourir->setEnabled(autorise && FOption == objBaseJointeAChoisir && FCourrier->AvecBase() && baseCochee);
  CBAttestation->setEnabled(autorise && CBAutreUtilisateur->Checked());
  // Refusing withdraws the other people's access at once. CBMoiMeme keeps its tick, and
  // ValiderFermeture withdraws that access if the refusal stands.
  if (!autorise && CBAutreUtilisateur->Checked()) CBAutreUtilisateur->SetChecked(false);
  // Authorising proposes the user's own access by default, so a tick removed earlier comes back
  // when the user switches to refusal and then authorises again.
  if (autorise && FPieceJointeAccesBase && !CBMoiMeme->Checked()) CBMoiMeme->SetChecked(true);
}

void TFicheEnvoiCourrierAssistance_Etape2::CBAvecBaseClick() {
  if (!FCourrier) return;
  // The request is updated first because the two lines below read AvecBase back from it. The
  // authorisation is not tested again: without it this box is disabled.
  FCourrier->SetAvecBase(CBAvecBase->Checked());
  EditNomFichier->setEnabled(FOption == objBaseJointeAChoisir && FCourrier->AvecBase() && !FCourrier->EnvoiBaseMemoire());
  BtnParcourir->setEnabled(FOption == objBaseJointeAChoisir && FCourrier->AvecBase());
}

// ANomFichier carries the current name in and the chosen one out. The request's default location
// is used only when that name is blank. FCourrier must be set, which BtnParcourirClick checks.
bool TFicheEnvoiCourrierAssistance_Etape2::ChoisirBase(QString& ANomFichier) {
  const QString depart = ANomFichier.trimmed().isEmpty() ? FCourrier->EmplacementBaseParDefaut() : QString();
  return TQzDialogueFichiers::ChoisirFichier(ANomFichier, FCourrier->FiltreRecherche(), FCourrier->ExtensionBase(),
                                             depart, QString(), QString(),
                                             TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing}, this);
}

void TFicheEnvoiCourrierAssistance_Etape2::BtnParcourirClick() {
  if (!FCourrier) return;
  QString nom = EditNomFichier->text().trimmed();
  // The dialog runs its own event loop, during which the form may be destroyed. The guard is
  // tested after ChoisirBase returns and before any member is touched.
  const QPointer<TFicheEnvoiCourrierAssistance_Etape2> moi(this);
  if (!ChoisirBase(nom) || !moi) return;
  // The name goes in before ActualiserVersionBase, which takes no argument and works from the
  // request. EditNomFichierExit keeps the same order.
  FCourrier->SetNomBase(nom);
  FCourrier->ActualiserVersionBase();
  EditNomFichier->setText(nom);
  if (QFileInfo(nom).isFile()) CBAvecBase->setEnabled(true);
}

// Only an empty name or that of an existing file reaches the request; with any other text the
// request keeps its previous name. An empty name is stored without refreshing the version.
void TFicheEnvoiCourrierAssistance_Etape2::EditNomFichierExit() {
  if (!FCourrier || FOption != objBaseJointeAChoisir) return;
  const QString nom = EditNomFichier->text().trimmed();
  if (nom.isEmpty() || QFileInfo(nom).isFile()) {
    FCourrier->SetNomBase(nom);
    if (!nom.isEmpty()) FCourrier->ActualiserVersionBase();
    return;
  }
  // Leaving for the browse button is accepted silently, as the user is about to choose another
  // file. Leaving for the cancel button gives no alert, but the focus still returns to the field.
  if (BtnParcourir->hasFocus()) return;
  if (!BtnAnnuler->hasFocus())
    MessageAlerteAvecTitre(FicheCourrierAssistance_Etape2_RS_VerifierNomBase.Texte(),
                           FicheCourrierAssistance_Etape2_RS_BaseInexistante.Texte());
  EditNomFichier->setFocus();
}

void TFicheEnvoiCourrierAssistance_Etape2::LienRevoquerClick() {
  // The list belongs to the main form: it outlives this form's modal loop.
  RevoquerAccesTemporaires(nullptr, FGestionnaireListeToken);
}

bool TFicheEnvoiCourrierAssistance_Etape2::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == LienRevoquer && AEvenement->type() == QEvent::MouseButtonRelease) {
    LienRevoquerClick();
    return true;
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

int32_t TFicheEnvoiCourrierAssistance_Etape2::NbJours() const { return static_cast<int32_t>(EditNbJours->Value()); }

// FCourrier must not be null; BtnValiderClick tests it first. On false the form stays open, but
// the trimmed address and the AvecBase value already written remain in the request.
bool TFicheEnvoiCourrierAssistance_Etape2::ValiderFermeture() {
  if (!FCourrier->VerifierConnectionInternet()) return false;
  FCourrier->SetEmailContact(FCourrier->EmailContact().trimmed());
  // Recomputed from the controls, replacing what CBAvecBaseClick wrote: a tick left in a box that
  // refusal has disabled does not count.
  FCourrier->SetAvecBase(RBAutoriser->Checked() && PanelEnvoiBase->isVisibleTo(this) && CBAvecBase->isEnabled() &&
                         CBAvecBase->Checked());
  const QString titre = FicheCourrierAssistance_RS_EnvoiImpossible.Texte();
  // A missing file blocks the sending only when the user could choose it here. The message tells a
  // blank name from a file that cannot be found.
  if (FCourrier->AvecBase() && !FCourrier->EnvoiBaseMemoire() &&
      !TCourrierAssistanceSimple::VerificationExistenceBase(FCourrier->NomBase()) &&
      FOption == objBaseJointeAChoisir && PanelEnvoiBase->isVisibleTo(this)) {
    MessageAlerteAvecTitre(FCourrier->NomBase().trimmed().isEmpty()
                               ? FicheCourrierAssistance_Etape2_RS_NomBaseVide.Texte()
                               : FicheCourrierAssistance_Etape2_RS_BaseAbsente.Texte(),
                           titre);
    EditNomFichier->setFocus();
    return false;
  }
  if (FPieceJointeAccesBase && FPieceJointeAccesBase->AttestationRequise() && !CBAttestation->Checked()) {
    MessageAlerteAvecTitre(FicheCourrierAssistance_RS_ChampObligatoireVide.Texte(), titre);
    CBAttestation->setFocus();
    return false;
  }
  if (RBNonAutoriser->Checked()) {
    // Both accesses are withdrawn here because CBMoiMeme may still be ticked after a return to
    // refusal, leaving its access recorded in the attachment.
    if (FPieceJointeAccesBase) {
      FPieceJointeAccesBase->RetirerMoiMeme();
      FPieceJointeAccesBase->RetirerAutresPersonnes();
    }
    FCourrier->SetAvecBase(false);
  }
  return true;
}

void TFicheEnvoiCourrierAssistance_Etape2::BtnValiderClick() {
  if (FCourrier && ValiderFermeture()) Fermer(mrOk);
}
