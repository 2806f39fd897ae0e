#pragma once
// TQzSmartSearch: a one-line field that searches a list of strings while the user types (150 ms after the last
// keystroke), ignoring case and accents, and offers the best matches in a drop-down under it, TQzListBoxForm,
// with the matched characters highlighted, an optional preview beside the list and an optional row that adds
// the typed text as a new item. The matching itself is CorrespondancesRecherche's.

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DrawTypes.h"
#include "Listes/CorrespondancesRecherche.h"
#include "Listes/I_SmartSearch.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <functional>

ORQ_TEXTE(QzSmartSearch_RS_AddNewItem, "(ajouter)")
ORQ_TEXTE(QzSmartSearch_RS_AjoutRefuse, "« %1 » n'a pas été ajouté à la liste.")

class ICanvas;
class QListWidget;
class QPainter;
class TQzListBox;
class TQzListBoxForm;

class TQzSmartSearch : public TQzEdit {
 public:
  using TypeSearchDepth = ::TypeSearchDepth;
  using TUpdateValueEvent = std::function<void(TQzSmartSearch* ASender, const QString& AText)>;
  using TDropDownChangeEvent = std::function<void(TQzSmartSearch* ASender, const QString& AItemString,
                                                  TObject* AItemObject, QWidget* APreviewer, int32_t& APreviewHeight)>;
  using TDropDownDrawItemEvent =
      std::function<void(TQzSmartSearch* ASender, ICanvas& ACnvs, int32_t AItemIndex, const QString& AItemString,
                         TObject* AItemObject, const TRect& ATxtRect, TOwnerDrawState AState, QImage& AItemGraphic,
                         TypeInfoChar& AVornFontInfo, bool& ADefaultDrawing)>;
  using TAddNewEntryEvent = std::function<bool(TQzSmartSearch* ASender, const QString& ANewEntry)>;
  using TSearchDoneEvent =
      std::function<void(TQzSmartSearch* ASender, const QString& AText, const TSearchResults& ASearchResults)>;

  // One search runs this long after the last change of the text.
  static constexpr int32_t DelaiRechercheMs = 150;
  // The glyph of the reset button in the icon font.
  static constexpr char16_t GlypheReset = 0xE98A;

  explicit TQzSmartSearch(QWidget* AOwner = nullptr);
  ~TQzSmartSearch() override;

  int32_t DropDownItemHeight() const { return FDropDownItemHeight; }
  void SetDropDownItemHeight(int32_t AValeur) { FDropDownItemHeight = std::max(16, AValeur); }
  int32_t MaxResults() const { return FMaxResults; }
  void SetMaxResults(int32_t AValeur) { FMaxResults = AValeur; }
  bool AutosizeListWidth() const { return FAutosizeListWidth; }
  void SetAutosizeListWidth(bool AValeur);
  TypeSearchDepth SearchDepth() const { return FSearchDepth; }
  void SetSearchDepth(TypeSearchDepth AValeur) { FSearchDepth = AValeur; }
  bool AcceptDropDown() const { return FAcceptDropDown; }
  void SetAcceptDropDown(bool AValeur) { FAcceptDropDown = AValeur; }
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValeur) { FAutoComplete = AValeur; }
  bool ShowResetButton() const { return FShowResetButton; }
  void SetShowResetButton(bool AValeur);
  bool HighLightWords() const { return FHighLightWords; }
  void SetHighLightWords(bool AValeur) { FHighLightWords = AValeur; }
  int32_t MinSearchLength() const { return FMinSearchLength; }
  void SetMinSearchLength(int32_t AValeur) { FMinSearchLength = std::max(0, AValeur); }
  // Shows the reset button also while the text is empty.
  bool AlwaysShowButton() const { return FAlwaysShowButton; }
  void SetAlwaysShowButton(bool AValeur);

  TUpdateValueEvent OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  TDropDownChangeEvent OnDropDownChange;
  TDropDownDrawItemEvent OnDropDownDrawItem;
  TAddNewEntryEvent OnAddNewEntry;
  TSearchDoneEvent OnSearchDone;

  // The sorted results go into the drop-down list; off, only the results are kept.
  bool FillDropDown = true;
  // A last row adds the typed text as a new item.
  bool AllowAddNewEntry = false;
  // The last applied choice.
  QString SelectedText;
  TObject* SelectedObject = nullptr;

  const QString& LastSearchText() const { return FLastSearchText; }
  TQzListBoxForm* DropDownForm() const { return FListBoxForm; }
  TMinuterieFenetre& MinuterieRecherche() { return FMinuterieRecherche; }
  IPtr<IAccesSmartSearch> AccesSmartSearch() const;

  // The items searched; the normalised copy is dropped, as the caller may change them.
  TItemsRecherche& GetListeItems();
  // Sets the text without searching and without the change event.
  void SetTextWithoutSearch(const QString& AText);
  // Searches again 150 ms from now.
  virtual void RestartSearch();
  bool DroppedDown() const;
  virtual void CloseUp(bool AAccept);
  // The drop-down's selected row becomes the choice (its text replaces the typed one unless AutoComplete).
  void ApplySelection();
  // The inner button: empties the text and the results.
  virtual void ResetText();

 protected:
  // Each change of the text.
  virtual void Change();
  void BoutonEnfonce() override { ResetText(); }
  bool BoutonVisible() const override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void focusOutEvent(QFocusEvent* AEvenement) override;
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;

 private:
  class TRelaisAcces;
  friend class TQzListBoxForm;
  void Rechercher();
  // The drop-down's selected row changed (AAvertir: a key, a click or a search chose it, not the hover).
  void RowChanged(bool AAvertir, int32_t ALigne);
  void EditLeft();
  void SelectionnerLigne(int32_t ALigne);

  TQzListBoxForm* FListBoxForm = nullptr;  // child
  TRelaisAcces* FRelaisAcces;              // owned
  TMinuterieFenetre FMinuterieRecherche{this};
  QString FLastSearchText;
  int32_t FDropDownItemHeight = 16;
  int32_t FMaxResults = 8;
  int32_t FMinSearchLength = 2;
  TypeSearchDepth FSearchDepth = TypeSearchDepth::sdPosIndependant;
  bool FAutosizeListWidth = true;
  bool FAcceptDropDown = true;
  bool FAutoComplete = false;
  bool FShowResetButton = true;
  bool FHighLightWords = true;
  bool FAlwaysShowButton = false;
  bool FSansRecherche = false;
};

// The drop-down of a smart search box: a frameless tool window under the box, shown without taking the focus,
// that also holds the items searched and the results of the last search.
class TQzListBoxForm : public TQzSkinPanel {
 public:
  // Highlighted characters of an unselected row.
  static constexpr TColor CouleurSurlignage = CouleurRGB(0xADD8E6);
  // The line that sets the "(ajouter)" row apart.
  static constexpr TColor CouleurLigneAjout = CouleurRGB(0x808080);

  explicit TQzListBoxForm(TQzSmartSearch* ABox);
  ~TQzListBoxForm() override;

  TItemsRecherche Items;
  QStringList NormalizedItems;
  TSearchResults Results;
  // A control the owner places in the preview panel; none by default.
  QPointer<QWidget> Previewer;
  QString SearchText;
  int32_t AddRowPos = -1;
  bool MouseDownInList = false;

  TQzListBox* ListBox() const { return FListBox; }
  TQzSkinPanel* Preview() const { return FPreview; }
  TQzSmartSearch* Box() const { return FBox; }

  // One search with the box's settings; the list is refilled and shown or hidden.
  void Search(const QString& AText);
  void ShowResults();
  void DropDown();
  void CloseDropDown();
  void PlaceDropDown();
  void AcceptChoice();
  // Adds the box's trimmed text as a new item; false when the owner refuses it.
  bool AddNewEntry();
  void AddAddRow();
  bool IsAddRowSelected() const;
  void RemoveAddRow();
  void DrawRow(QPainter& APeintre, int32_t ALigne, const TRect& ARect, TOwnerDrawState AEtat);

  int32_t Marge() const;
  // R, the height of a result row, and the "(ajouter)" row's 1.5 R.
  int32_t RowHeight() const;
  int32_t HauteurLigneAjout() const { return RowHeight() * 3 / 2; }
  int32_t HauteurLigne(int32_t ALigne) const { return ALigne == AddRowPos ? HauteurLigneAjout() : RowHeight(); }
  // The selection of a row, handled from the event loop (AAvertir tells the box); -1 no row, -2 text emptied.
  void PosterSelection(bool AAvertir, int32_t ALigne);
  void SelectionnerLigne(bool AAvertir, int32_t ALigne);
  int32_t LigneSelectionnee() const;
  TObject* ObjetLigne(int32_t ALigne) const;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  void RemplirListe();
  void AjouterLigne(const QString& ATexte, TObject* AObjet);
  void ReconstruireNormalises();
  void DessinerLigneAjout(QPainter& APeintre, int32_t ALigne, const TRect& ARect, bool ASelectionnee);

  TQzSmartSearch* FBox;
  TQzSkinPanel* FPreview = nullptr;
  TQzListBox* FListBox = nullptr;
};
