/*
 * Edits the spell checker's own dictionary objects in place, through a word list and a combo box
 * whose items carry pointers to them. The constructor fills the combo, CBDictNamesChange loads the
 * chosen dictionary's FileLines into LBWords, and the add, modify and delete methods then change
 * both together, so that row i keeps matching FileLines[i]. Each change sets the dictionary's
 * Modified flag, and BtnOKClick writes the flagged ones to their files. ShowModal runs a local
 * event loop that ends when the form hides, whichever way it is closed.
 */
#include "Dialogues/Saisies/FicheEditCustomDicts.h"

#include "Application/BoucleModale.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// AValeur works both ways: it prefills the input line and receives the typed text only on
// acceptance, so a cancelled dialog leaves it as it was.
bool SaisieMotParDefaut(QWidget* AParent, const QString& ATitre, const QString& AInvite, QString& AValeur) {
  QInputDialog saisie(AParent);
  saisie.setWindowTitle(ATitre);
  saisie.setLabelText(AInvite);
  saisie.setTextValue(AValeur);
  const bool ok = ExecuterDialogue(saisie) == QDialog::Accepted;
  if (ok) AValeur = saisie.textValue();
  return ok;
}

TQzButton* NouveauBouton(QWidget* AParent, const QString& ATexte) {
  auto bouton = new TQzButton(AParent);
  bouton->setText(ATexte);
  return bouton;
}

}  // namespace

TFormEditCustomDicts::TFormEditCustomDicts(QWidget* AOwner)
    : TQzSkinForm(AOwner, FicheEditCustomDicts_RS_Titre.Texte(), 1), FSaisieMot(SaisieMotParDefaut) {
  setWindowTitle(FicheEditCustomDicts_RS_Titre.Texte());
  SetResizeable(true);
  SetPadding(QMargins(5, 5, 5, 5));
  setMinimumSize(500, 260);
  resize(484, 221);

  auto general = new QVBoxLayout(this);
  general->setContentsMargins(5, 5, 5, 5);
  general->setSpacing(0);

  auto panelObject = new TQzSkinPanel(this);
  panelObject->setFixedHeight(22);
  auto ligneObject = new QHBoxLayout(panelObject);
  ligneObject->setContentsMargins(0, 0, 0, 0);
  LblDictNames = new QLabel(FicheEditCustomDicts_RS_ListeDictionnaires.Texte(), panelObject);
  LblDictNames->setMinimumWidth(100);
  LblDictNames->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CBDictNames = new TQzComboBox(panelObject);
  ligneObject->addWidget(LblDictNames);
  ligneObject->addWidget(CBDictNames, 1);
  general->addWidget(panelObject);
  general->addSpacing(3);

  auto milieu = new QHBoxLayout;
  milieu->setContentsMargins(0, 0, 0, 0);
  LBWords = new TQzListBox(this);
  LBWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LBWords->setUniformItemSizes(true);
  milieu->addWidget(LBWords, 1);
  auto panelCmd = new TQzSkinPanel(this);
  panelCmd->setFixedWidth(138);
  auto colonneCmd = new QVBoxLayout(panelCmd);
  // Each button keeps 3 pixels of margin on its left, top and right, none below.
  colonneCmd->setContentsMargins(3, 3, 3, 0);
  colonneCmd->setSpacing(3);
  BtnAdd = NouveauBouton(panelCmd, FicheEditCustomDicts_RS_Ajouter.Texte());
  BtnMod = NouveauBouton(panelCmd, FicheEditCustomDicts_RS_Modifier.Texte());
  BtnDel = NouveauBouton(panelCmd, FicheEditCustomDicts_RS_Supprimer.Texte());
  for (TQzButton* bouton : {BtnAdd, BtnMod, BtnDel}) {
    bouton->setFixedHeight(22);
    colonneCmd->addWidget(bouton);
  }
  colonneCmd->addStretch(1);
  milieu->addWidget(panelCmd);
  general->addLayout(milieu, 1);

  auto panelBtns = new TQzSkinPanel(this);
  panelBtns->setFixedHeight(24);
  auto ligneBtns = new QHBoxLayout(panelBtns);
  ligneBtns->setContentsMargins(0, 0, 0, 0);
  ligneBtns->addStretch(1);
  BtnOK = NouveauBouton(panelBtns, FicheEditCustomDicts_RS_Valider.Texte());
  BtnCancel = NouveauBouton(panelBtns, FicheEditCustomDicts_RS_Annuler.Texte());
  BtnOK->setDefault(true);
  // "Valider" stands on the right, "Annuler" just left of it.
  for (TQzButton* bouton : {BtnCancel, BtnOK}) {
    bouton->setFixedWidth(69);
    ligneBtns->addWidget(bouton);
  }
  general->addSpacing(3);
  general->addWidget(panelBtns);

  connect(BtnAdd, &QPushButton::clicked, this, &TFormEditCustomDicts::BtnAddClick);
  connect(BtnMod, &QPushButton::clicked, this, &TFormEditCustomDicts::BtnModClick);
  connect(BtnDel, &QPushButton::clicked, this, &TFormEditCustomDicts::BtnDelClick);
  connect(BtnOK, &QPushButton::clicked, this, &TFormEditCustomDicts::BtnOKClick);
  connect(BtnCancel, &QPushButton::clicked, this, [this] { Terminer(mrCancel); });
  connect(LBWords, &QListWidget::itemSelectionChanged, this, &TFormEditCustomDicts::MettreAJourBoutons);
  // Key releases go to the control that has the focus, so the form filters the list and the combo
  // to see its shortcuts there too.
  LBWords->installEventFilter(this);
  CBDictNames->installEventFilter(this);

  // The checker's dictionaries, read again from their files.
  TListeFileDicObj* dictionnaires = nullptr;
  IPtr<ITalmeoSpellChecker> correcteur;
  if (TSpellTalmeo::TryGet(correcteur)) {
    correcteur->Actualiser(1);
    if (!correcteur->GetDictionnaires(dictionnaires) || !dictionnaires || dictionnaires->isEmpty())
      MessageAlerte(FicheEditCustomDicts_RS_AucunDictionnaire.Texte());
  } else {
    MessageAlerte(FicheEditCustomDicts_RS_AucunCorrecteur.Texte());
  }
  {
    const QSignalBlocker blocage(CBDictNames);
    // A list can only have come from a checker that was found, so this test also covers the use of
    // correcteur just below.
    if (dictionnaires) {
      const QString langue = correcteur->GetNomLangueAffiche();
      for (TFileDicObj* dico : std::as_const(*dictionnaires)) {
        if (!dico->DicIsPresent()) continue;
        QString texte = dico->DictLangName;
        if (dico->Default) texte += u' ' + FicheEditCustomDicts_RS_ParDefaut.Texte();
        // Absent dictionaries are skipped, so a combo index need not match a position in the
        // checker's list; the item therefore carries the pointer itself. Readers must cast the
        // void* back to TFileDicObj*, and the form never deletes these objects.
        CBDictNames->addItem(texte, QVariant::fromValue(static_cast<void*>(dico)));
        if (dico->UIName == langue) CBDictNames->setCurrentIndex(CBDictNames->count() - 1);
      }
    }
    if (CBDictNames->count() > 0 && CBDictNames->currentIndex() < 0) CBDictNames->setCurrentIndex(0);
  }
  // Connected only once the combo is filled, so the word list is loaded a single time, by the
  // explicit call below, and not for each item added.
  connect(CBDictNames, &QComboBox::currentIndexChanged, this, &TFormEditCustomDicts::CBDictNamesChange);
  if (CBDictNames->count() == 0)
    MettreAJourBoutons();
  else
    CBDictNamesChange();
}

// Copies FileLines in its own order, which sets up the row-to-line match the editing methods index
// by. Sorting or filtering the list here would make them change the wrong words. With no current
// item, FDictionnaire becomes null and the list stays empty.
void TFormEditCustomDicts::CBDictNamesChange() {
  LBWords->clear();
  const int index = CBDictNames->currentIndex();
  FDictionnaire = index < 0 ? nullptr : static_cast<TFileDicObj*>(CBDictNames->itemData(index).value<void*>());
  if (FDictionnaire) LBWords->addItems(FDictionnaire->FileLines);
  MettreAJourBoutons();
}

// Modifying needs exactly one selected word, deleting at least one: with two selected, BtnMod is
// off and BtnDel on. An empty list is disabled and takes the matching input background.
void TFormEditCustomDicts::MettreAJourBoutons() {
  const qsizetype choisis = LBWords->selectedItems().size();
  BtnAdd->setEnabled(FDictionnaire != nullptr);
  BtnMod->setEnabled(choisis == 1);
  BtnDel->setEnabled(choisis > 0);
  const bool actif = LBWords->count() > 0;
  LBWords->setEnabled(actif);
  QPalette palette = LBWords->palette();
  palette.setColor(QPalette::Base, TColorVersQColor(CouleurFondSaisie(!actif)));
  LBWords->setPalette(palette);
}

void TFormEditCustomDicts::BtnAddClick() {
  if (!FDictionnaire) return;
  QString mot;
  // The input dialog runs its own event loop, during which the form may be destroyed; no member
  // may be touched afterwards until garde is checked.
  const QPointer<TFormEditCustomDicts> garde(this);
  const bool saisi = FSaisieMot(this, FicheEditCustomDicts_RS_TitreAjout.Texte(), FicheEditCustomDicts_RS_Mot.Texte(),
                                mot);
  if (!garde || !saisi) return;
  mot = mot.trimmed();
  // The comparison ignores case: with "Paris" listed, typing " paris " is trimmed to "paris" and
  // dropped without a message.
  if (mot.isEmpty() || FDictionnaire->FileLines.contains(mot, Qt::CaseInsensitive)) return;
  FDictionnaire->FileLines.append(mot);
  LBWords->addItem(mot);
  FDictionnaire->Modified = true;
  LBWords->clearSelection();
  // Selecting the new row fires itemSelectionChanged, whose slot enables a list that was empty
  // until now; setFocus would have no effect on a disabled list.
  LBWords->setCurrentRow(LBWords->count() - 1, QItemSelectionModel::ClearAndSelect);
  LBWords->setFocus();
  MettreAJourBoutons();
}

// Also reached by F2, whatever the state of BtnMod, hence its own checks; with several words
// selected, the topmost one is edited.
void TFormEditCustomDicts::BtnModClick() {
  if (!FDictionnaire) return;
  int ligne = -1;
  for (int i = 0; i < LBWords->count() && ligne < 0; ++i)
    if (LBWords->item(i)->isSelected()) ligne = i;
  if (ligne < 0) return;
  const QString ancien = LBWords->item(ligne)->text();
  QString mot = ancien;
  const QPointer<TFormEditCustomDicts> garde(this);
  const bool saisi = FSaisieMot(this, FicheEditCustomDicts_RS_TitreModification.Texte(),
                                FicheEditCustomDicts_RS_Mot.Texte(), mot);
  if (!garde || !saisi) return;
  mot = mot.trimmed();
  if (mot.isEmpty() || mot == ancien || FDictionnaire->FileLines.contains(mot, Qt::CaseInsensitive)) return;
  LBWords->clearSelection();
  if (ligne < FDictionnaire->FileLines.size()) FDictionnaire->FileLines[ligne] = mot;
  LBWords->item(ligne)->setText(mot);
  LBWords->setCurrentRow(ligne, QItemSelectionModel::ClearAndSelect);
  FDictionnaire->Modified = true;
}

void TFormEditCustomDicts::BtnDelClick() {
  if (!FDictionnaire) return;
  int plusBasse = -1;
  // Goes from bottom to top so that a removal never shifts a row still to be visited. With rows 1
  // and 3 selected out of five, row 3 goes first, then row 1; plusBasse ends at 1 and the word
  // formerly in row 2 becomes selected. If the last rows were deleted, plusBasse equals the new
  // count and nothing is reselected.
  for (int i = LBWords->count() - 1; i >= 0; --i) {
    if (!LBWords->item(i)->isSelected()) continue;
    if (i < FDictionnaire->FileLines.size()) FDictionnaire->FileLines.removeAt(i);
    // takeItem only detaches the item and hands over its ownership, so it must be deleted here.
    delete LBWords->takeItem(i);
    FDictionnaire->Modified = true;
    plusBasse = i;
  }
  if (plusBasse >= 0 && plusBasse < LBWords->count())
    LBWords->setCurrentRow(plusBasse, QItemSelectionModel::ClearAndSelect);
  MettreAJourBoutons();
}

// Covers every dictionary in the combo, not just the displayed one. Modified is cleared after each
// successful save: if the second of three fails, the first is not written again at the next
// attempt.
void TFormEditCustomDicts::BtnOKClick() {
  for (int i = 0; i < CBDictNames->count(); ++i) {
    auto dico = static_cast<TFileDicObj*>(CBDictNames->itemData(i).value<void*>());
    if (!dico || !dico->Modified) continue;
    try {
      dico->SaveDicAvecEnTete();
      dico->Modified = false;
    } catch (const Exception& e) {
      MessageAlerte(e.Message());
      return;
    }
  }
  Terminer(mrOk);
}

// Returns true when the key is consumed. The shortcuts call the button methods directly, without
// looking at the enabled state, so those methods must cope with no dictionary or no selection. A
// plain A is left to the default handling.
bool TFormEditCustomDicts::ToucheRelachee(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Insert:
      if (FDictionnaire) BtnAddClick();
      return true;
    case Qt::Key_Delete: BtnDelClick(); return true;
    case Qt::Key_F2: BtnModClick(); return true;
    case Qt::Key_A:
      if (AEvent->modifiers() & Qt::ControlModifier) {
        LBWords->selectAll();
        MettreAJourBoutons();
        return true;
      }
      break;
    default: break;
  }
  return false;
}

void TFormEditCustomDicts::keyReleaseEvent(QKeyEvent* AEvent) {
  if (!ToucheRelachee(AEvent)) TQzSkinForm::keyReleaseEvent(AEvent);
}

// Returning true stops the release at the filter; otherwise it could climb from the control to
// keyReleaseEvent and run the same shortcut twice.
bool TFormEditCustomDicts::eventFilter(QObject* AObjet, QEvent* AEvent) {
  // The form sees the keys before its controls.
  if (AEvent->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(AEvent)->isAutoRepeat())
    if (ToucheRelachee(static_cast<QKeyEvent*>(AEvent))) return true;
  return TQzSkinForm::eventFilter(AObjet, AEvent);
}

// The result must be set before hide(), which runs hideEvent at once: a result still at 0 would be
// turned into mrCancel there.
void TFormEditCustomDicts::Terminer(int32_t AResultat) {
  FModalResult = AResultat;
  hide();
}

// Common exit of all closings: one that did not go through Terminer still has 0 as its result and
// counts as a cancel. FFinBoucle is empty outside ShowModal, hence the test before calling it.
void TFormEditCustomDicts::hideEvent(QHideEvent* AEvent) {
  TQzSkinForm::hideEvent(AEvent);
  if (FModalResult == 0) FModalResult = mrCancel;
  if (FFinBoucle) FFinBoucle();
}

int32_t TFormEditCustomDicts::ShowModal() {
  FModalResult = 0;
  QEventLoop boucle;
  bool fini = false;
  // Captures the local variable fini by reference, so it must be cleared before ShowModal returns;
  // a later hide would otherwise write to a dead variable.
  FFinBoucle = [&fini] { fini = true; };
  setWindowModality(Qt::ApplicationModal);
  show();
  const QPointer<TFormEditCustomDicts> garde(this);
  // Until it hides; the peers' calls are served meanwhile, and the program's end asked leaves it as cancelled.
  ExecuterBoucleModale(boucle, [&] { return fini || !garde || !garde->isVisible(); });
  // If the form was destroyed during the loop, its members are gone, FFinBoucle included, so the
  // method leaves without reading any of them.
  if (!garde) return mrCancel;
  FFinBoucle = nullptr;
  // Still visible means that the loop was ended from outside; the form is then hidden and the
  // result is mrCancel.
  if (isVisible()) Terminer(mrCancel);
  return FModalResult;
}
