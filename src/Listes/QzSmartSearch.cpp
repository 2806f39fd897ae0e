/*
 * Turns typing in a one-line field into a ranked list of matches and a chosen item. A text change
 * arms a timer; when it fires, the box hands its text to the drop-down form, which scores the
 * items, refills its list and shows or hides itself. Row selections are posted to the event loop
 * and come back to the box through RowChanged, while Enter or a click closes the list first and
 * then applies the choice. The two classes share the item list, its normalised copy and AddRowPos,
 * a row number that holds just for the rows now in the list. The normalised copy must keep the
 * same count and order as the items, so callers change items through GetListeItems, which drops
 * that copy.
 */
#include "Listes/QzSmartSearch.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Rognage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimerEvent>

namespace {

// The rows of the drop-down: their heights and their drawing are the form's.
class TDelegueLignesSmartSearch : public QStyledItemDelegate {
 public:
  explicit TDelegueLignesSmartSearch(TQzListBoxForm* AForme) : QStyledItemDelegate(AForme), FForme(AForme) {}

  // The height depends on AddRowPos at the moment of the layout. With an unscaled row height of
  // 16, a result row gets 16 and the row to add gets 24.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    return QSize(AOption.rect.width(), FForme->HauteurLigne(AIndex.row()));
  }

  // DrawRow changes the painter's font and pen, so the state is saved and restored around it;
  // otherwise one row's settings would leak into the next.
  void paint(QPainter* APeintre, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TOwnerDrawState etat;
    if (AOption.state.testFlag(QStyle::State_Selected)) etat += TOwnerDrawStateFlag::odSelected;
    if (AOption.state.testFlag(QStyle::State_HasFocus)) etat += TOwnerDrawStateFlag::odFocused;
    APeintre->save();
    FForme->DrawRow(*APeintre, AIndex.row(), TRectDe(AOption.rect), etat);
    APeintre->restore();
  }

 private:
  TQzListBoxForm* FForme;
};

constexpr int RoleObjetSmartSearch = Qt::UserRole + 1;

bool EgauxSansCasseSmartSearch(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- The box's interface, handed out under the box.

class TQzSmartSearch::TRelaisAcces : public TObjetInterfacable, public IAccesSmartSearch {
  ORQ_INTERFACES(TQzSmartSearch::TRelaisAcces, TObjetInterfacable, IAccesSmartSearch)
 public:
  // The relay keeps a plain pointer back to the box, and the box's destructor releases it.
  explicit TRelaisAcces(TQzSmartSearch* ABox) : TObjetInterfacable(TLiberation::ParProprietaire), FBox(ABox) {}
  // The item list has no observers: the bracket only groups the changes for the reader.
  void BeginUpdate() override {}
  void EndUpdate() override {}
  // Going through GetListeItems also drops the normalised copy, so the next search rebuilds it
  // from the new items.
  void ClearItems() override { FBox->GetListeItems().Clear(); }
  void AddItem(const QString& AText, TObject* AObject) override { FBox->GetListeItems().Add(AText, AObject); }
  void RestartSearch() override { FBox->RestartSearch(); }

 private:
  TQzSmartSearch* FBox;
};

// ---- TQzSmartSearch

TQzSmartSearch::TQzSmartSearch(QWidget* AOwner) : TQzEdit(AOwner), FRelaisAcces(Creer<TRelaisAcces>(this)) {
  // Created before textChanged is connected, because a search started by that signal goes straight
  // to the form.
  FListBoxForm = new TQzListBoxForm(this);
  SetShowResetButton(true);
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TQzSmartSearch::~TQzSmartSearch() {
  // The drop-down listens to the application's focus changes, which the box's own destruction causes: it goes
  // first, while the box is still whole.
  delete std::exchange(FListBoxForm, nullptr);
  FMinuterieRecherche.Arreter();
  FRelaisAcces->Liberer();
}

IPtr<IAccesSmartSearch> TQzSmartSearch::AccesSmartSearch() const { return IPtr<IAccesSmartSearch>(FRelaisAcces); }

void TQzSmartSearch::SetAutosizeListWidth(bool AValeur) {
  FAutosizeListWidth = AValeur;
  // Turning the automatic width off also turns off the row to add; turning it back on does not
  // restore that row.
  if (!AValeur) AllowAddNewEntry = false;
}

void TQzSmartSearch::SetShowResetButton(bool AValeur) {
  FShowResetButton = AValeur;
  if (AValeur)
    SetBoutonTexte(QString(QChar(GlypheReset)), clNone);
  else
    SupprimerBouton();
}

void TQzSmartSearch::SetAlwaysShowButton(bool AValeur) {
  FAlwaysShowButton = AValeur;
  update();
}

bool TQzSmartSearch::BoutonVisible() const {
  return FShowResetButton && (FAlwaysShowButton || !text().isEmpty());
}

TItemsRecherche& TQzSmartSearch::GetListeItems() {
  // Search compares counts, so an item replaced by another would go unnoticed there; an emptied
  // copy forces the rebuild. Ask for the list again before changing it after a search.
  FListBoxForm->NormalizedItems.clear();
  return FListBoxForm->Items;
}

void TQzSmartSearch::SetTextWithoutSearch(const QString& AText) {
  // setText emits textChanged synchronously, and Change returns at once while this flag is up. The
  // flag is lowered on an exception too, or typing would stop starting searches.
  FSansRecherche = true;
  try {
    setText(AText);
  } catch (...) {
    FSansRecherche = false;
    throw;
  }
  FSansRecherche = false;
}

void TQzSmartSearch::Change() {
  if (FSansRecherche) return;
  RestartSearch();
}

void TQzSmartSearch::RestartSearch() {
  // Each call pushes the search back: changes at 0, 100 and 200 ms give one search at about 350
  // ms. The repaint is needed because the reset button's visibility depends on the text.
  FMinuterieRecherche.Arreter();
  FMinuterieRecherche.Demarrer(DelaiRechercheMs);
  update();
}

bool TQzSmartSearch::DroppedDown() const { return FListBoxForm->isVisible(); }

void TQzSmartSearch::CloseUp(bool AAccept) {
  if (!DroppedDown()) return;
  // The list is hidden before the choice is applied, but its rows and current row survive hiding,
  // and AcceptChoice reads them. In AutoComplete this call also posts a deselection, which
  // AcceptChoice makes harmless by emptying the list.
  FListBoxForm->CloseDropDown();
  FListBoxForm->MouseDownInList = false;
  if (AAccept) FListBoxForm->AcceptChoice();
}

void TQzSmartSearch::ApplySelection() {
  const int32_t ligne = FListBoxForm->LigneSelectionnee();
  // With no current row the previous choice is wiped, and OnItemSelected is still called below, so
  // a handler must expect a null SelectedObject. The same null comes with a row that carries no
  // object.
  if (ligne < 0) {
    SelectedText.clear();
    SelectedObject = nullptr;
  } else {
    // The row's text is set without a search, since a choice must not reopen the list. In
    // AutoComplete the typed text stays, so SelectedText is what was typed while SelectedObject
    // comes from the row.
    if (!FAutoComplete) SetTextWithoutSearch(FListBoxForm->ListBox()->item(ligne)->text());
    SelectedText = text();
    SelectedObject = FListBoxForm->ObjetLigne(ligne);
  }
  setCursorPosition(static_cast<int>(text().size()));
  deselect();
  if (OnItemSelected) OnItemSelected(this);
}

void TQzSmartSearch::ResetText() {
  setCursorPosition(0);
  setText(QString());
  // setText may have armed the timer, but with the last search also blank Rechercher returns at
  // once when it fires, unless AutoComplete is on. That is why the listener is given its empty
  // results here.
  FLastSearchText.clear();
  if (OnSearchDone) {
    FListBoxForm->Results.Clear();
    FListBoxForm->ListBox()->clear();
    FListBoxForm->AddRowPos = -1;
    OnSearchDone(this, QString(), FListBoxForm->Results);
  }
}

void TQzSmartSearch::Rechercher() {
  FMinuterieRecherche.Arreter();
  // Skips the search when both the previous and the present text are blank. Going from "abc" to an
  // empty text still passes once, which lets Search clear the list and the choice.
  if (Trim(FLastSearchText).isEmpty() && Trim(text()).isEmpty() && !FAutoComplete) return;
  const int position = cursorPosition();
  FLastSearchText = text();
  // The text is read again after this call, so if the handler changes it, the changed text is the
  // one searched. The cursor position taken above is put back after the search.
  if (OnUpdateValueNeeded) OnUpdateValueNeeded(this, text());
  FListBoxForm->Search(text());
  setCursorPosition(position);
  if (OnSearchDone) OnSearchDone(this, text(), FListBoxForm->Results);
}

void TQzSmartSearch::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterieRecherche.EstMienne(AEvenement)) {
    Rechercher();
    return;
  }
  TQzEdit::timerEvent(AEvenement);
}

void TQzSmartSearch::SelectionnerLigne(int32_t ALigne) { FListBoxForm->PosterSelection(true, ALigne); }

void TQzSmartSearch::keyPressEvent(QKeyEvent* AEvenement) {
  QListWidget* liste = FListBoxForm->ListBox();
  const int32_t lignes = liste->count();
  const int32_t courante = FListBoxForm->LigneSelectionnee();
  switch (AEvenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      AEvenement->accept();
      // The key is accepted even when the list is closed, so Enter does not travel on to the
      // parent window.
      if (DroppedDown()) CloseUp(true);
      return;
    case Qt::Key_Escape:
      // A closed box leaves Escape to its window (a modal box closes on it).
      if (!DroppedDown()) {
        AEvenement->ignore();
        return;
      }
      AEvenement->accept();
      setCursorPosition(static_cast<int>(text().size()));
      CloseUp(false);
      return;
    case Qt::Key_PageUp:
      AEvenement->accept();
      // A page is FMaxResults rows, clamped to the list. With 8, row 10 goes to 2 and row 5 to 0;
      // Page Down in a list of 20 goes from 10 to 18 and from 15 to 19.
      if (DroppedDown() && lignes > 0) SelectionnerLigne(std::max(courante - FMaxResults, 0));
      return;
    case Qt::Key_PageDown:
      AEvenement->accept();
      if (DroppedDown() && lignes > 0) SelectionnerLigne(std::min(courante + FMaxResults, lignes - 1));
      return;
    case Qt::Key_Up:
      AEvenement->accept();
      if (DroppedDown()) {
        // Up from the first row, or with no row selected, closes the list without accepting
        // anything.
        if (courante < 1)
          CloseUp(false);
        else
          SelectionnerLigne(courante - 1);
      }
      return;
    case Qt::Key_Down:
      if (!FAcceptDropDown) return;
      AEvenement->accept();
      // When closed, Down reopens the rows left by the last search without searching again.
      if (DroppedDown())
        SelectionnerLigne(std::min(courante + 1, lignes - 1));
      else if (lignes > 0)
        FListBoxForm->DropDown();
      return;
    default:
      TQzEdit::keyPressEvent(AEvenement);
  }
}

void TQzSmartSearch::RowChanged(bool AAvertir, int32_t ALigne) {
  // A real row moves the form again, because the preview and its height depend on the row. Without
  // AutoComplete nothing is applied here: the choice waits for CloseUp(true).
  if (ALigne >= 0) {
    FListBoxForm->PlaceDropDown();
    if (FAutoComplete && AAvertir) ApplySelection();
  } else if (ALigne == -1) {
    if (FAutoComplete && AAvertir) ApplySelection();
  } else if (ALigne == -2) {
    // The text was emptied: the preview's owner receives an empty string and null pointers, and
    // the height it returns is not used. ApplySelection then finds no current row and wipes the
    // choice.
    int32_t hauteur = 0;
    if (OnDropDownChange) OnDropDownChange(this, QString(), nullptr, nullptr, hauteur);
    ApplySelection();
  }
}

void TQzSmartSearch::focusOutEvent(QFocusEvent* AEvenement) {
  TQzEdit::focusOutEvent(AEvenement);
  // A window system that activates the drop-down when it shows takes the focus away: that is no leaving.
  if (QApplication::activeWindow() == FListBoxForm) return;
  // Queued so that EditLeft tests the focus and MouseDownInList once the current event has been
  // dealt with.
  QMetaObject::invokeMethod(this, [this] { EditLeft(); }, Qt::QueuedConnection);
}

void TQzSmartSearch::EditLeft() {
  // A mouse press in the list must not close it here, because the release that follows is what
  // accepts the row.
  if (!DroppedDown() || FListBoxForm->ListBox()->hasFocus() || FListBoxForm->MouseDownInList) return;
  CloseUp(false);
}

// Accepting the event without calling the base class keeps QLineEdit's standard menu from opening.
void TQzSmartSearch::contextMenuEvent(QContextMenuEvent* AEvenement) { AEvenement->accept(); }

// ---- TQzListBoxForm

TQzListBoxForm::TQzListBoxForm(TQzSmartSearch* ABox) : TQzSkinPanel(ABox), FBox(ABox) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setVisible(false);
  SetColor(CouleurFondPanneau());
  FPreview = new TQzSkinPanel(this);
  FPreview->setObjectName(QStringLiteral("Preview"));
  FPreview->setVisible(false);
  FListBox = new TQzListBox(this);
  FListBox->setObjectName(QStringLiteral("ListBox"));
  FListBox->setFrameShape(QFrame::NoFrame);
  FListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list takes no focus, so keystrokes stay with the box, whose keyPressEvent moves the
  // selection.
  FListBox->setFocusPolicy(Qt::NoFocus);
  // The row to add is taller than the others; uniform sizes would give every row the height of the
  // first.
  FListBox->setUniformItemSizes(false);
  FListBox->setItemDelegate(new TDelegueLignesSmartSearch(this));
  // Mouse events of an item view arrive at its viewport, not at the view itself.
  FListBox->viewport()->installEventFilter(this);
  // Another application became the active one.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AEtat) {
    if (AEtat != Qt::ApplicationActive && FBox->DroppedDown()) FBox->CloseUp(false);
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANouveau) {
    // A null new focus is ignored here; leaving the application is caught by the state change
    // above. Focus moving to a control inside the form, such as the preview's, keeps the list
    // open.
    if (FBox->DroppedDown() && ANouveau && ANouveau != FBox && ANouveau != FListBox && !isAncestorOf(ANouveau))
      FBox->CloseUp(false);
  });
}

TQzListBoxForm::~TQzListBoxForm() = default;

int32_t TQzListBoxForm::Marge() const { return ScaleSelonPPI(2, PPIControle(FBox)); }

int32_t TQzListBoxForm::RowHeight() const { return ScaleSelonPPI(FBox->DropDownItemHeight(), PPIControle(FBox)); }

int32_t TQzListBoxForm::LigneSelectionnee() const { return FListBox->currentRow(); }

TObject* TQzListBoxForm::ObjetLigne(int32_t ALigne) const {
  const QListWidgetItem* item = FListBox->item(ALigne);
  return item ? static_cast<TObject*>(item->data(RoleObjetSmartSearch).value<void*>()) : nullptr;
}

void TQzListBoxForm::AjouterLigne(const QString& ATexte, TObject* AObjet) {
  auto* item = new QListWidgetItem(ATexte);
  // The pointer is stored as void* and ObjetLigne reads it back the same way. The row does not own
  // the object: clearing the list deletes the rows and leaves the objects alone.
  item->setData(RoleObjetSmartSearch, QVariant::fromValue(static_cast<void*>(AObjet)));
  FListBox->addItem(item);
}

void TQzListBoxForm::ReconstruireNormalises() {
  NormalizedItems.clear();
  NormalizedItems.reserve(Items.Count());
  for (const QString& item : Items.Textes()) NormalizedItems.append(NormaliserPourRecherche(item));
}

void TQzListBoxForm::Search(const QString& AText) {
  AddRowPos = -1;
  // In custom mode the items are shown as they stand, in order, with no minimum length and no
  // limit on their number. Results is left untouched, so it may still describe an older search.
  if (FBox->SearchDepth() == TypeSearchDepth::sdCustom) {
    SearchText = AText;
    FListBox->setUpdatesEnabled(false);
    FListBox->clear();
    for (int32_t i = 0; i < Items.Count(); ++i) AjouterLigne(Items.Texte(i), Items.Objet(i));
    FListBox->setCurrentRow(-1);
    FListBox->setUpdatesEnabled(true);
    AddAddRow();
    ShowResults();
    return;
  }
  const QString texte = Trim(AText);
  // With the default minimum of 2, "a" closes the list and "ab" searches. Surrounding spaces do
  // not count towards the length.
  if (texte.isEmpty() || texte.size() < FBox->MinSearchLength()) {
    if (texte.isEmpty() && FListBox->count() > 0) {
      // The selection is posted but the list is cleared right after, so by the time -2 is handled
      // no row is left and the box drops its choice.
      PosterSelection(true, -2);
      FListBox->clear();
    }
    CloseDropDown();
    return;
  }
  SearchText = texte;
  // The normalised copy is reused between searches and rebuilt when it was dropped or its count
  // differs from the items'.
  if (NormalizedItems.isEmpty() || NormalizedItems.size() != Items.Count()) ReconstruireNormalises();
  ClasserItems(Items, NormalizedItems, AnalyserTexteRecherche(texte), FBox->SearchDepth(), FBox->MaxResults(),
               Results);
  if (FBox->FillDropDown) RemplirListe();
  ShowResults();
}

void TQzListBoxForm::RemplirListe() {
  FListBox->setUpdatesEnabled(false);
  FListBox->clear();
  bool sansResultatExact = true;
  const int32_t maximum = FBox->MaxResults();
  for (const TResultInfo& r : Results) {
    // A full list does not end the loop until an exact match has been met. With a maximum of 8 and
    // the exact text in eleventh place, eight rows are added, the loop goes on to the eleventh,
    // and no row to add is offered. This comparison respects case.
    if (FListBox->count() >= maximum && !sansResultatExact) break;
    if (r.FString == SearchText) sansResultatExact = false;
    if (FListBox->count() < maximum) AjouterLigne(r.FString, r.FObject);
  }
  // A refilled list has no selected row until one is chosen.
  FListBox->setCurrentRow(-1);
  FListBox->setUpdatesEnabled(true);
  if (sansResultatExact) AddAddRow();
}

void TQzListBoxForm::AddAddRow() {
  if (!FBox->AllowAddNewEntry || SearchText.isEmpty()) return;
  // Compares with the rows shown, ignoring case: when "Paris" is listed, typing "paris" offers no
  // new entry.
  for (int32_t i = 0; i < FListBox->count(); ++i)
    if (EgauxSansCasseSmartSearch(FListBox->item(i)->text(), SearchText)) return;
  // The two-argument form of arg replaces both markers at once, so a "%1" typed by the user stays
  // as typed.
  AjouterLigne(QStringLiteral("%1 %2").arg(QzSmartSearch_RS_AddNewItem.Texte(), FBox->text()), nullptr);
  AddRowPos = FListBox->count() - 1;
  // The row was inserted before AddRowPos was known, so the layout is redone to give it its taller
  // height.
  FListBox->doItemsLayout();
}

bool TQzListBoxForm::IsAddRowSelected() const {
  return FBox->AllowAddNewEntry && AddRowPos >= 0 && LigneSelectionnee() == AddRowPos;
}

void TQzListBoxForm::RemoveAddRow() {
  // takeItem hands ownership to the caller, hence the delete. Forgetting the position matters as
  // much: a stale number would make an ordinary row be drawn and accepted as the row to add.
  if (AddRowPos >= 0 && AddRowPos < FListBox->count()) delete FListBox->takeItem(AddRowPos);
  AddRowPos = -1;
}

void TQzListBoxForm::ShowResults() {
  if (!FBox->AcceptDropDown()) return;
  if (FListBox->count() == 0)
    CloseDropDown();
  else
    DropDown();
}

void TQzListBoxForm::DropDown() {
  FPreview->setVisible(false);
  // Hovering selects rows through the event filter, which acts only with tracking on; it is needed
  // when there is a tooltip or a preview to keep in step with the mouse.
  FListBox->setMouseTracking(!FBox->toolTip().isEmpty() || Previewer);
  PlaceDropDown();
  show();
  int32_t ligne = -1;
  // Outside AutoComplete a row is preselected so that Enter has something to accept: the one equal
  // to the text, ignoring case, or else the first. In AutoComplete no row is selected until the
  // user picks one.
  if (!FBox->AutoComplete()) {
    ligne = 0;
    for (int32_t i = 0; i < FListBox->count(); ++i)
      if (EgauxSansCasseSmartSearch(FListBox->item(i)->text(), FBox->text())) {
        ligne = i;
        break;
      }
  }
  PosterSelection(true, ligne);
}

void TQzListBoxForm::CloseDropDown() {
  hide();
  FPreview->setVisible(false);
  // The focus comes back from the drop-down, never from the control the user went to.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == FBox || isAncestorOf(focus)) EssayerDonnerFocus(FBox);
  // Undoes the choice that moving through the rows had already applied. After an accepted close
  // the list is empty by the time this is handled, so the row is already -1 and the choice stays.
  if (FBox->AutoComplete()) PosterSelection(true, -1);
}

void TQzListBoxForm::PlaceDropDown() {
  const QPoint origine = FBox->mapToGlobal(QPoint(0, 0));
  const int32_t r = RowHeight();
  const int32_t marge = Marge();
  int32_t haut = origine.y() + FBox->height() - 1;
  int32_t gauche = origine.x() - 2;
  const int32_t lignes = FListBox->count();
  const bool avecAjout = AddRowPos >= 0 && AddRowPos < lignes;
  // The count includes the row to add, so just its extra height is added. Unscaled, with rows of
  // 16 and a margin of 2, three results and that row give 4 * 16 + 2 + 8 = 74.
  int32_t hauteur = lignes * r + marge + (avecAjout ? HauteurLigneAjout() - r : 0);
  int32_t largeur = FBox->width();
  if (FBox->AutosizeListWidth()) {
    const QFontMetrics mesures(FListBox->font());
    for (int32_t i = 0; i < lignes; ++i)
      largeur = std::max(largeur, mesures.horizontalAdvance(FListBox->item(i)->text()) + 2 * marge);
    if (avecAjout) largeur += r + marge;
  }
  if (lignes > FBox->MaxResults()) largeur += LargeurBarreVerticale(PPIControle(FBox));
  const int32_t ligne = LigneSelectionnee();
  if (Previewer) {
    FPreview->setVisible(!IsAddRowSelected());
    // A child is not visible while its form is hidden, so a first placement sizes the list alone;
    // the call from RowChanged, once the form is shown, makes room for the preview.
    if (FPreview->isVisible() && ligne >= 0 && ligne < lignes) {
      int32_t h = hauteur;
      // The handler receives the list's height as a starting value and may change it. The
      // preview's margins are added afterwards, and the form takes the larger of the two heights.
      if (FBox->OnDropDownChange)
        FBox->OnDropDownChange(FBox, FListBox->item(ligne)->text(), ObjetLigne(ligne), Previewer, h);
      h += marge;
      const QMargins marges = Previewer->contentsMargins();
      h += marges.top() + marges.bottom();
      gauche = origine.x() - FPreview->width() - 1;
      largeur += FPreview->width();
      hauteur = std::max(h, hauteur);
    }
  }
  const TRect moniteur = MoniteurDuRect(TRectDe(QRect(origine, FBox->size()))).Bornes;
  // The height is capped by the larger space above or below the box, so a form that does not fit
  // below fits above. On a screen from 0 to 1080, a box at 1000 that is 24 high puts the list at
  // 1023; 74 more pixels would end at 1097, so it moves up to 926.
  hauteur = std::min(hauteur, std::max(origine.y() - moniteur.Top, moniteur.Bottom - haut));
  if (haut + hauteur > moniteur.Bottom) haut = origine.y() - hauteur;
  if (gauche + largeur > moniteur.Right) gauche = moniteur.Right - largeur;
  const QRect cible(gauche, haut, largeur, hauteur);
  if (FPreview->isVisible()) {
    FPreview->setGeometry(0, 0, FPreview->width(), hauteur);
    FListBox->setGeometry(FPreview->width(), 0, largeur - FPreview->width(), hauteur);
  } else {
    FListBox->setGeometry(0, 0, largeur, hauteur);
  }
  if (cible != geometry()) setGeometry(cible);
  setVisible(true);
}

void TQzListBoxForm::PosterSelection(bool AAvertir, int32_t ALigne) {
  // The form is the context object, so a call still waiting when it is destroyed is dropped. The
  // list may be refilled in between, so the row number is checked when it is handled.
  QMetaObject::invokeMethod(this, [this, AAvertir, ALigne] { SelectionnerLigne(AAvertir, ALigne); },
                            Qt::QueuedConnection);
}

void TQzListBoxForm::SelectionnerLigne(bool AAvertir, int32_t ALigne) {
  // The current row is -1 at the lowest, so -2 gets through even when nothing is selected.
  if (ALigne == LigneSelectionnee() && ALigne != -2) return;
  FListBox->setCurrentRow(ALigne >= 0 && ALigne < FListBox->count() ? ALigne : -1);
  // The box is not told about this row: nothing is applied until the user accepts it, and the form
  // is placed again without the preview.
  if (IsAddRowSelected()) {
    FPreview->setVisible(false);
    PlaceDropDown();
    return;
  }
  FBox->RowChanged(AAvertir, ALigne);
}

void TQzListBoxForm::AcceptChoice() {
  if (FBox->AutoComplete()) {
    // The choice was already applied when the row was selected. Emptying the list resets the
    // current row to -1, so the deselection posted by CloseDropDown finds nothing to change. The
    // added space lets typing go on with the next word, without a search.
    FListBox->clear();
    AddRowPos = -1;
    if (!FBox->text().isEmpty()) FBox->SetTextWithoutSearch(FBox->text() + u' ');
    FBox->setCursorPosition(static_cast<int>(FBox->text().size()));
    return;
  }
  if (IsAddRowSelected() && !AddNewEntry()) {
    // A refused new entry is no choice: the row to add goes before the selection is applied, so its caption never
    // replaces the typed text, which the box keeps; nothing is chosen and the refusal is a failure, said in an error
    // box.
    RemoveAddRow();
    FListBox->setCurrentRow(-1);
    FBox->ApplySelection();
    MessageAlerte(QzSmartSearch_RS_AjoutRefuse.Texte().arg(Trim(FBox->text())));
    return;
  }
  FBox->ApplySelection();
  RemoveAddRow();
}

bool TQzListBoxForm::AddNewEntry() {
  const QString entree = Trim(FBox->text());
  // Without a handler the entry is accepted.
  if (FBox->OnAddNewEntry && !FBox->OnAddNewEntry(FBox, entree)) return false;
  // The new row takes the index the removed one had: with results in rows 0 to 3, both are row 4.
  // Keeping AddRowPos would have the new item treated as the row to add.
  RemoveAddRow();
  AjouterLigne(entree, nullptr);
  FListBox->setCurrentRow(FListBox->count() - 1);
  Items.Add(entree);
  // Appended along with the item, so a complete normalised copy stays complete; a dropped one
  // differs in count and is rebuilt at the next search.
  NormalizedItems.append(NormaliserPourRecherche(entree));
  FBox->ApplySelection();
  return true;
}

void TQzListBoxForm::changeEvent(QEvent* AEvenement) {
  TQzSkinPanel::changeEvent(AEvenement);
  // A window system that activates every window it shows: the box's window takes the activation back.
  if (AEvenement->type() == QEvent::ActivationChange && QApplication::activeWindow() == this && isVisible()) {
    FBox->window()->activateWindow();
    EssayerDonnerFocus(FBox);
  }
}

bool TQzListBoxForm::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FListBox->viewport()) {
    switch (AEvenement->type()) {
      case QEvent::MouseButtonPress:
        MouseDownInList = true;
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton) {
          // Hovering moved the row without applying it, and posting the same row again would be
          // ignored, so the box is told directly.
          if (FBox->AutoComplete()) FBox->RowChanged(true, LigneSelectionnee());
          // The filter runs before the list handles the release itself. Closing is queued because
          // accepting a choice may delete rows the list is still working with.
          QMetaObject::invokeMethod(FBox, [box = FBox] { box->CloseUp(true); }, Qt::QueuedConnection);
        }
        break;
      case QEvent::MouseMove:
        if (FListBox->hasMouseTracking()) {
          const QModelIndex index = FListBox->indexAt(static_cast<QMouseEvent*>(AEvenement)->position().toPoint());
          // Passing false moves the row and the preview without applying a choice in AutoComplete.
          if (index.isValid()) PosterSelection(false, index.row());
        }
        break;
      default:
        break;
    }
  }
  return TQzSkinPanel::eventFilter(AObjet, AEvenement);
}

void TQzListBoxForm::DessinerLigneAjout(QPainter& APeintre, int32_t ALigne, const TRect& ARect, bool ASelectionnee) {
  const int32_t r = RowHeight();
  const int32_t marge = Marge();
  const int32_t x = ARect.Left + marge;
  APeintre.fillRect(QRectDe(ARect), Qt::white);
  // Alone in the list, the row has its line at the bottom, so the content is centred in what
  // remains: for 24 high, 16 of content and a margin of 2, the offset is 3 instead of 4.
  const int32_t y = ALigne == 0 ? ARect.Top + (ARect.Height() - r - marge) / 2 : ARect.Top + (ARect.Height() - r) / 2;
  TColor couleurTexte = CouleurTexte(false);
  if (ASelectionnee) {
    APeintre.fillRect(QRect(ARect.Left, y, ARect.Width(), r), TColorVersQColor(CouleurFocus()));
    couleurTexte = clHighlightText;
  }
  {
    TCanvasPeintre canevas(APeintre);
    DessinerBoutonPlus(canevas, couleurTexte, TRect{x, y, x + r, y + r});
  }
  // The item's own text is not drawn: the typed text comes first in bold, then the caption in bold
  // italic. The caption's position is measured with the bold font used for the typed text.
  QFont gras = FListBox->font();
  gras.setBold(true);
  APeintre.setFont(gras);
  APeintre.setPen(TColorVersQColor(couleurTexte));
  const int32_t xTexte = x + r + marge;
  const QRect bande(xTexte, ARect.Top + (ARect.Height() - r) / 2, ARect.Right - xTexte, r);
  APeintre.drawText(bande, Qt::AlignLeft | Qt::AlignVCenter, SearchText);
  QFont italique = gras;
  italique.setItalic(true);
  APeintre.setFont(italique);
  const int32_t xAjout = xTexte + QFontMetrics(gras).horizontalAdvance(SearchText) + marge;
  APeintre.drawText(bande.adjusted(xAjout - xTexte, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QzSmartSearch_RS_AddNewItem.Texte());
  APeintre.setPen(TColorVersQColor(CouleurLigneAjout));
  // The line separates this row from the results above it; as first row it has none, so the line
  // goes to the bottom.
  const int32_t yLigne = ALigne == 0 ? ARect.Bottom - marge : ARect.Top;
  APeintre.drawLine(ARect.Left, yLigne, ARect.Right, yLigne);
}

void TQzListBoxForm::DrawRow(QPainter& APeintre, int32_t ALigne, const TRect& ARect, TOwnerDrawState AEtat) {
  const bool selectionnee = AEtat.Contient(TOwnerDrawStateFlag::odSelected);
  if (ALigne == AddRowPos) {
    DessinerLigneAjout(APeintre, ALigne, ARect, selectionnee);
    return;
  }
  const QListWidgetItem* item = FListBox->item(ALigne);
  if (!item) return;
  const QString texte = item->text();
  const QColor fond = TColorVersQColor(selectionnee ? CouleurFocus() : CouleurFondInverse());
  const QColor encre = TColorVersQColor(selectionnee ? clHighlightText : CouleurTexte(true));
  APeintre.fillRect(QRectDe(ARect), fond);
  int32_t x = ARect.Left + Marge();
  bool parDefaut = true;
  QImage image;
  TypeInfoChar glyphe;
  // The handler can draw the whole row and clear parDefaut, or just supply an image or a glyph and
  // leave the rest to the code below. It is not called for the row to add.
  if (FBox->OnDropDownDrawItem) {
    TCanvasPeintre canevas(APeintre);
    FBox->OnDropDownDrawItem(FBox, canevas, ALigne, texte, ObjetLigne(ALigne), ARect, AEtat, image, glyphe, parDefaut);
  }
  if (!parDefaut) return;
  const int32_t cote = ARect.Height();
  // The picture gets a square as wide as the row is high and pushes the text to the right; an
  // image takes precedence over a glyph.
  if (!image.isNull() || glyphe.FCodeChar != 0 || !glyphe.FVornString.isEmpty()) {
    TCanvasPeintre canevas(APeintre);
    const TRect carre{x, ARect.Top, x + cote, ARect.Top + cote};
    if (!image.isNull())
      DessinerImageAlignee(canevas, carre, image, 2, 2);
    else
      DessinerCaractereVornFont(canevas, carre, glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                clNone);
    x += cote + Marge();
  }
  APeintre.setFont(FListBox->font());
  const QFontMetrics mesures(APeintre.font());
  const int32_t y = ARect.Top + (cote - mesures.height()) / 2;
  std::vector<bool> surlignes;
  // Rows are added in the order of Results, so a row's number also finds its mask. A selected row
  // keeps its plain selection colour.
  if (FBox->HighLightWords() && !selectionnee) {
    // The masks belong to the rows only when the results filled the list: a custom list keeps an older search's.
    if (ALigne < Results.Count() && FBox->FillDropDown && FBox->SearchDepth() != TypeSearchDepth::sdCustom)
      surlignes = CaracteresSurlignes(texte, Results[ALigne].FWordMask);
    else
      surlignes = CaracteresSurlignesParMots(texte, AnalyserTexteRecherche(SearchText).Mots);
  }
  // Without a highlighted character the background painted above is enough and the measuring is
  // skipped.
  if (std::find(surlignes.begin(), surlignes.end(), true) != surlignes.end()) {
    int32_t xc = x;
    for (qsizetype i = 0; i < texte.size(); ++i) {
      // A pair of surrogates is one character: one cell.
      const qsizetype longueur = texte[i].isHighSurrogate() && i + 1 < texte.size() ? 2 : 1;
      const int32_t l = mesures.horizontalAdvance(texte.mid(i, longueur));
      APeintre.fillRect(QRect(xc, y, l, mesures.height()),
                        surlignes[static_cast<size_t>(i)] ? TColorVersQColor(CouleurSurlignage) : fond);
      xc += l;
      i += longueur - 1;
    }
  }
  APeintre.setPen(encre);
  // drawText takes the baseline, hence the ascent added to the top of the centred text.
  APeintre.drawText(QPoint(x, y + mesures.ascent()), texte);
}
