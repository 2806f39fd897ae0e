/*
 * Edits a duration in the unit the user picks, writing straight into the caller's parameter
 * record. TypeParamsEditDuree::Initialiser fills the record first; EditerDuree then runs a form
 * that holds a reference to it, so the record must outlive the form. The numeric field shows Duree
 * converted to UniteCourante, and leaving the field, changing the unit or validating converts it
 * back. Cancelling leaves in Duree what was already written; FDureeInitiale keeps the starting
 * value for RestaurerDuree.
 */
#include "Dialogues/Saisies/FicheBvk_EditerDuree.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int32_t LargeurFicheEditDuree = 420;
constexpr int32_t MargeFicheEditDuree = 8;
constexpr int32_t LargeurBoutonEditDuree = 90;
constexpr int32_t LargeurSaisieEditDuree = 80;
}  // namespace

void TypeParamsEditDuree::Initialiser(TypeDuree ADuree, TypeDuree ADureeMin, TypeDuree ADureeMax,
                                      TypeUniteEditDuree AUniteCourante, TypeSetOfUnitesEditDuree AUnitesVisibles,
                                      const QString& ATitre, const QString& ALibInvitSaisie,
                                      const QString& AMessageInfoHTML) {
  *this = TypeParamsEditDuree();
  // The clamped value is also the reference for EstModifiee, so bringing a duration within bounds
  // does not count as a change: with bounds 10 and 60, 5 starts as 10 and 90 as 60. The lower
  // bound is tested first and wins if the two conflict.
  if (ADureeMin > ADuree)
    FDureeInitiale = ADureeMin;
  else if (ADureeMax > 0 && ADuree > ADureeMax)
    FDureeInitiale = ADureeMax;
  else
    FDureeInitiale = ADuree;
  Duree = FDureeInitiale;
  DureeMin = ADureeMin;
  DureeMax = ADureeMax;
  UniteCourante = AUniteCourante;
  // The set is a by-value parameter, so the caller's own is untouched. Adding the current unit
  // ensures that IndiceUnite finds a row for it when the form fills its list.
  AUnitesVisibles += AUniteCourante;
  UnitesVisibles = ListeUnites(AUnitesVisibles);
  Titre = ATitre.isEmpty() ? FicheBvk_EditerDuree_RS_ModifierLaDuree.Texte() : ATitre;
  LibInvitSaisie = ALibInvitSaisie;
  MessageInfoHTML = AMessageInfoHTML;
}

// A result of 0 means there is no unit to convert with; EnUnite and SetDureeEnUnite test for it
// before they convert.
int32_t TypeParamsEditDuree::UnitesParJour(TypeUniteEditDuree AUnite) {
  switch (AUnite) {
    case UED_Minutes:
      return MinutesParJour;
    case UED_Heures:
      return HeuresParJourDuree;
    case UED_Indefini:
      break;
  }
  return 0;
}

double TypeParamsEditDuree::EnUnite(TypeDuree ADuree) const {
  const int32_t unites = UnitesParJour(UniteCourante);
  return unites == 0 ? 0.0 : static_cast<double>(DureeEnUnites(ADuree, unites));
}

void TypeParamsEditDuree::SetDureeEnUnite(double AValeur) {
  const int32_t unites = UnitesParJour(UniteCourante);
  if (unites != 0) UnitesReellesEnDuree(Duree, unites, AValeur);
}

QString TypeParamsEditDuree::LibelleUnite(TypeUniteEditDuree AUnite) {
  switch (AUnite) {
    case UED_Minutes:
      return FicheBvk_EditerDuree_RS_Minutes.Texte();
    case UED_Heures:
      return FicheBvk_EditerDuree_RS_Heures.Texte();
    case UED_Indefini:
      break;
  }
  return {};
}

// The order of the units comes from this loop, not from the set: minutes and hours give minutes at
// 0 and hours at 1. The combo box is filled in the same order, so its row number can index
// UnitesVisibles directly.
TypeUnitesEditDuree TypeParamsEditDuree::ListeUnites(TypeSetOfUnitesEditDuree AUnites) {
  TypeUnitesEditDuree unites;
  for (const TypeUniteEditDuree unite : {UED_Indefini, UED_Minutes, UED_Heures})
    if (AUnites.Contient(unite)) unites.append(unite);
  return unites;
}

// Gives -1 when the unit is not in the list.
int32_t TypeParamsEditDuree::IndiceUnite(TypeUniteEditDuree AUnite, const TypeUnitesEditDuree& AUnites) {
  return static_cast<int32_t>(AUnites.indexOf(AUnite));
}

TFicheEditDuree::TFicheEditDuree(QWidget* AOwner, TypeParamsEditDuree& AParams)
    : TFicheModaleSkin(AOwner, 1), FParams(AParams) {
  setObjectName(QStringLiteral("FicheEditDuree"));
  HTML_MessageInfo = new TQzHTMLViewer(this);
  HTML_MessageInfo->setObjectName(QStringLiteral("HTML_MessageInfo"));
  HTML_MessageInfo->SetEditable(false);
  HTML_MessageInfo->SetSelectText(false);
  PAN_Duree_CentrerInt = new TQzSkinPanel(this);
  LBL_LibelleInvitSaisie = new TQzLabel(PAN_Duree_CentrerInt);
  LBL_LibelleInvitSaisie->setObjectName(QStringLiteral("LBL_LibelleInvitSaisie"));
  LBL_LibelleInvitSaisie->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CBB_Unite = new TQzComboBox(PAN_Duree_CentrerInt);
  CBB_Unite->setObjectName(QStringLiteral("CBB_Unite"));
  CBB_Unite->installEventFilter(this);
  NUM_Duree = new TQzNumericEdit(PAN_Duree_CentrerInt);
  NUM_Duree->setObjectName(QStringLiteral("NUM_Duree"));
  NUM_Duree->SetDecimal(0);
  NUM_Duree->SetIncrement(1);
  NUM_Duree->SetLargeIncrement(10);
  NUM_Duree->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NUM_Duree->setFixedWidth(LargeurSaisieEditDuree);
  NUM_Duree->installEventFilter(this);
  auto* ligne = new QHBoxLayout(PAN_Duree_CentrerInt);
  ligne->setContentsMargins(0, 0, 0, 0);
  ligne->addWidget(LBL_LibelleInvitSaisie);
  ligne->addWidget(NUM_Duree);
  ligne->addWidget(CBB_Unite);
  PAN_Boutons = new TQzSkinPanel(this);
  BTN_Valider = new TQzButton(PAN_Boutons);
  BTN_Valider->setObjectName(QStringLiteral("BTN_Valider"));
  BTN_Annuler = new TQzButton(PAN_Boutons);
  BTN_Annuler->setObjectName(QStringLiteral("BTN_Annuler"));
  QObject::connect(BTN_Valider, &QPushButton::clicked, this, [this] {
    // Return in the field clicks this button from code without moving the focus, so no FocusOut
    // has stored the typed value yet; it is stored here before the form closes.
    NUM_Duree_OnExit();
    Fermer(mrOk);
  });
  QObject::connect(BTN_Annuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  DisposerBoutonsDialogue(PAN_Boutons, nullptr, {BTN_Annuler, BTN_Valider}, LargeurBoutonEditDuree);
  auto* d = new QVBoxLayout(this);
  d->setContentsMargins(MargeFicheEditDuree, MargeFicheEditDuree, MargeFicheEditDuree, MargeFicheEditDuree);
  d->addWidget(HTML_MessageInfo);
  d->addWidget(PAN_Duree_CentrerInt, 0, Qt::AlignHCenter);
  d->addSpacing(MargeFicheEditDuree);
  d->addWidget(PAN_Boutons);
  setFixedWidth(LargeurFicheEditDuree);
  QObject::connect(CBB_Unite, &QComboBox::currentIndexChanged, this, [this] { CBB_Unite_OnChange(); });
  // Comes last, since it fills widgets that must all exist by now.
  Initialiser();
}

// The bounds are expressed in the current unit, so this must run again after each change of
// UniteCourante.
void TFicheEditDuree::AppliquerBornes() {
  NUM_Duree->SetMinValue(FParams.DureeMinEnUnite());
  NUM_Duree->SetMaxValue(FParams.DureeMaxEnUnite());
}

void TFicheEditDuree::Initialiser() {
  setWindowTitle(FParams.Titre);
  HTML_MessageInfo->setVisible(!FParams.MessageInfoHTML.isEmpty());
  if (!FParams.MessageInfoHTML.isEmpty()) {
    // The width left between the layout's margins: 420 - 2 * 8 = 404.
    HTML_MessageInfo->SetTailleMaximale(LargeurFicheEditDuree - 2 * MargeFicheEditDuree, 0);
    HTML_MessageInfo->SetHTMLString(QStringLiteral("<div style=\"margin: 0px;\">") + FParams.MessageInfoHTML +
                                    QStringLiteral("</div>"));
  }
  LBL_LibelleInvitSaisie->setVisible(!FParams.LibInvitSaisie.isEmpty());
  LBL_LibelleInvitSaisie->SetCaption(Format(FicheBvk_EditerDuree_RS_Invite_S, {FParams.LibInvitSaisie}));
  NUM_Duree->SetMinValue(0);
  NUM_Duree->SetMaxValue(0);
  NUM_Duree->SetValueSansEvenement(FParams.DureeEnUnite());
  AppliquerBornes();
  CBB_Unite->setVisible(FParams.UniteCourante != UED_Indefini);
  if (FParams.UniteCourante != UED_Indefini) {
    // Without the blocker, the first addItem would select row 0 and call CBB_Unite_OnChange: with
    // minutes and hours offered and hours current, UniteCourante would turn into minutes before
    // setCurrentIndex reads it.
    const QSignalBlocker blocage(CBB_Unite);
    CBB_Unite->clear();
    for (const TypeUniteEditDuree unite : FParams.UnitesVisibles)
      CBB_Unite->addItem(TypeParamsEditDuree::LibelleUnite(unite));
    CBB_Unite->setCurrentIndex(TypeParamsEditDuree::IndiceUnite(FParams.UniteCourante, FParams.UnitesVisibles));
  }
  BTN_Valider->SetCaption(FicheBvk_EditerDuree_RS_Valider.Texte());
  BTN_Annuler->SetCaption(FicheBvk_EditerDuree_RS_Annuler.Texte());
}

void TFicheEditDuree::CBB_Unite_OnChange() {
  const int32_t indice = CBB_Unite->currentIndex();
  // An empty combo box reports -1, which must not be used as an index.
  if (indice < 0 || indice >= FParams.UnitesVisibles.size()) return;
  FParams.UniteCourante = FParams.UnitesVisibles.at(indice);
  // UniteCourante is already the new unit, so DureeEnUnite converts to it. The bounds are reset
  // before the value is set and put back after it, so that bounds in the old unit never meet a
  // value in the new one.
  NUM_Duree->SetMinValue(0);
  NUM_Duree->SetMaxValue(0);
  NUM_Duree->SetValueSansEvenement(FParams.DureeEnUnite());
  AppliquerBornes();
  // The duration becomes a whole number of the new unit.
  FParams.SetDureeEnUnite(NUM_Duree->Value());
}

void TFicheEditDuree::NUM_Duree_OnExit() { FParams.SetDureeEnUnite(NUM_Duree->Value()); }

void TFicheEditDuree::showEvent(QShowEvent* AEvenement) {
  // The height of the HTML depends on its layout, so it is fixed at show time and before
  // adjustSize, which fits the form around it. The minimum of 1 covers an empty document.
  if (HTML_MessageInfo->isVisibleTo(this))
    HTML_MessageInfo->setFixedHeight(std::max(HTML_MessageInfo->HauteurDocument(), 1));
  adjustSize();
  TFicheModaleSkin::showEvent(AEvenement);
  NUM_Duree->setFocus(Qt::OtherFocusReason);
  NUM_Duree->selectAll();
}

bool TFicheEditDuree::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The value is stored as the focus leaves, and the event still goes on to the field.
  if (AEvenement->type() == QEvent::FocusOut && AObjet == NUM_Duree) NUM_Duree_OnExit();
  if (AEvenement->type() == QEvent::KeyPress && (AObjet == NUM_Duree || AObjet == CBB_Unite)) {
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      BTN_Valider->click();
      // The key is consumed, so that neither the field nor the combo box acts on it after the form
      // has been validated.
      return true;
    }
  }
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

bool EditerDuree(QWidget* AOwner, TypeParamsEditDuree& AParams, bool AExigerModification) {
  QPointer<TFicheEditDuree> fiche = new TFicheEditDuree(AOwner, AParams);
  // The form may be destroyed during its modal loop; that counts as not validated, and deleting
  // the null pointer afterwards does nothing.
  const bool valide = fiche->ShowModal() == mrOk && fiche;
  delete fiche;
  // With AExigerModification, validating an unchanged duration returns false, just as cancelling
  // does.
  return valide && (!AExigerModification || AParams.EstModifiee());
}
