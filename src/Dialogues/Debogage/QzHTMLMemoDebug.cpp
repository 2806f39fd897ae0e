/*
 * Shows HTML source in a modal window, where it can be edited, coloured, turned into a string
 * expression and handed back to the caller. The first show re-indents and colours the whole text;
 * after that, typing restarts a short timer whose expiry recolours just the caret's line. Typing
 * also looks up the word at the caret and records its bounds, which the insertion of a chosen
 * suggestion reads later, so the lookup has to come first. While the suggestion list is visible,
 * the editor's key handler steers it, because the keyboard focus stays in the editor.
 */
#include "Dialogues/Debogage/QzHTMLMemoDebug.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Debogage/TexteHTMLMemoDebug.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTimerEvent>

namespace {

constexpr int32_t LargeurSourceDebug = 800;
constexpr int32_t HauteurSourceDebug = 600;
constexpr int32_t HauteurBoutonSourceDebug = 25;

QFont PoliceMemo() {
  QFont police(QStringLiteral("Courier New"));
  police.setPointSize(9);
  return police;
}

QTextCharFormat FormatSegment(TypeSegmentHTML AGenre) {
  QTextCharFormat format;
  format.setFontWeight(AGenre == TypeSegmentHTML::Texte ? QFont::Normal : QFont::Bold);
  format.setUnderlineStyle(QTextCharFormat::NoUnderline);
  switch (AGenre) {
    case TypeSegmentHTML::Texte:
      format.setForeground(Qt::black);
      break;
    case TypeSegmentHTML::Balise:
      format.setForeground(QColor(0, 0, 255));
      break;
    case TypeSegmentHTML::Attribut:
      format.setForeground(QColor(255, 0, 0));
      break;
    case TypeSegmentHTML::Valeur:
      format.setForeground(QColor(0x80, 0, 0x80));
      break;
    case TypeSegmentHTML::Inconnu:
      format.setForeground(QColor(255, 0, 0));
      format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      format.setUnderlineColor(QColor(255, 0, 0));
      break;
  }
  return format;
}

// The caret's column in its line.
int32_t ColonneCurseur(const QTextCursor& ACurseur) { return ACurseur.positionInBlock(); }

}  // namespace

TSuggestListBoxHTMLMemoDebug::TSuggestListBoxHTMLMemoDebug(TEditeurHTMLMemoDebug* AMemo)
    : TSuggestListBox(AMemo), FMemo(AMemo) {}

// With no current row there is nothing to insert, so the list just closes. Otherwise the memo
// hides the list itself in InsererSuggestion.
void TSuggestListBoxHTMLMemoDebug::ValiderSuggestion() {
  if (!currentItem()) {
    MasquerSiVisible();
    return;
  }
  if (FMemo) FMemo->InsererSuggestion(currentItem()->text());
}

TEditeurHTMLMemoDebug::TEditeurHTMLMemoDebug(QWidget* AOwner) : QTextEdit(AOwner) {
  // Pasted text arrives without its formatting, so the colours come from the colouring code alone.
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFont(PoliceMemo());
  FSuggestions = new TSuggestListBoxHTMLMemoDebug(this);
  FSuggestions->hide();
}

// Segment offsets count from the start of the line, so the block's position is added: in a line
// starting at 120, a segment with Debut 3 and Longueur 4 formats positions 123 to 127. Characters
// outside the returned segments keep the format they had.
void TEditeurHTMLMemoDebug::ColorierLigne(int32_t ALigne) {
  const QTextBlock bloc = document()->findBlockByNumber(ALigne);
  if (!bloc.isValid()) return;
  QTextCursor curseur(document());
  for (const TSegmentHTML& s : ColorierLigneHTML(bloc.text())) {
    curseur.setPosition(bloc.position() + s.Debut);
    curseur.setPosition(bloc.position() + s.Debut + s.Longueur, QTextCursor::KeepAnchor);
    curseur.setCharFormat(FormatSegment(s.Genre));
  }
}

void TEditeurHTMLMemoDebug::ColorierTout() {
  QTextCursor curseur(document());
  // The edit block covers the whole document, including the changes ColorierLigne makes through
  // its own cursor, so the colouring counts as one undo step.
  curseur.beginEditBlock();
  curseur.select(QTextCursor::Document);
  QTextCharFormat base = FormatSegment(TypeSegmentHTML::Texte);
  base.setFontFamilies({QStringLiteral("Courier New")});
  // Wipes earlier colours before the lines are coloured one by one. The segment formats then
  // replace this one entirely, font family included, and fall back on the memo's own font.
  curseur.setCharFormat(base);
  for (int32_t ligne = 0; ligne < document()->blockCount(); ++ligne) ColorierLigne(ligne);
  curseur.endEditBlock();
  // From here on, edits start the recolour timer; before the first full colouring they don't.
  FColorationActive = true;
}

void TEditeurHTMLMemoDebug::RecolorerLigneCourante() {
  // A QBasicTimer keeps firing until stopped, so this makes each start count once.
  FMinuterie.stop();
  QTextCursor curseur = textCursor();
  const bool enFin = curseur.atBlockEnd();
  curseur.beginEditBlock();
  ColorierLigne(curseur.blockNumber());
  curseur.endEditBlock();
  // What is typed next at the end of the line starts as plain text.
  if (enFin) setCurrentCharFormat(FormatSegment(TypeSegmentHTML::Texte));
}

void TEditeurHTMLMemoDebug::Formater(bool AColorer) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Read before setPlainText, which sends the caret back to the start. It is a plain character
  // offset, so after re-indenting it may fall on another character.
  const int32_t position = textCursor().position();
  setFont(PoliceMemo());
  setPlainText(ReindenterHTML(toPlainText()).join(u'\n'));
  if (AColorer) ColorierTout();
  QTextCursor curseur = textCursor();
  // characterCount includes the final paragraph separator, hence the - 1. If the caret was at 500
  // and the new text has 300 characters, the count is 301 and the caret goes to 300, the end.
  curseur.setPosition(std::min<int32_t>(position, document()->characterCount() - 1));
  setTextCursor(curseur);
  QApplication::restoreOverrideCursor();
}

void TEditeurHTMLMemoDebug::ConvertirEnChaine() {
  setPlainText(ExpressionChaineHTML(toPlainText().split(u'\n')));
}

// Rebuilds the caret's whole line around AMot, using the word bounds last stored by
// MettreAJourSuggestions. The helper also returns the caret's new column in that line.
void TEditeurHTMLMemoDebug::InsererSuggestion(const QString& AMot) {
  FSuggestions->MasquerSiVisible();
  QTextCursor curseur = textCursor();
  const QString ligne = curseur.block().text();
  // The bounds date from an earlier key press and the line may have changed since, so they are
  // checked against its present length.
  if (FDebutMot < 0 || FFinMot > ligne.size() || FDebutMot > FFinMot) return;
  int32_t colonne = 0;
  const QString nouvelle = LigneAvecSuggestionHTML(ligne, FDebutMot, FFinMot, AMot, colonne);
  const int32_t debutLigne = curseur.block().position();
  curseur.beginEditBlock();
  curseur.setPosition(debutLigne);
  // The selection stops before the paragraph separator, so the line break survives the
  // replacement.
  curseur.setPosition(debutLigne + static_cast<int32_t>(ligne.size()), QTextCursor::KeepAnchor);
  curseur.insertText(nouvelle);
  curseur.endEditBlock();
  curseur.setPosition(debutLigne + colonne);
  setTextCursor(curseur);
  if (FColorationActive) FMinuterie.start(DelaiRecoloration, this);
}

void TEditeurHTMLMemoDebug::MettreAJourSuggestions() {
  const QTextCursor curseur = textCursor();
  const QString ligne = curseur.block().text();
  const int32_t colonne = ColonneCurseur(curseur);
  // The bounds go straight into the members, where InsererSuggestion finds them when a word is
  // accepted.
  if (!BornesMotHTML(ligne, colonne, FDebutMot, FFinMot)) {
    FSuggestions->MasquerSiVisible();
    return;
  }
  // Outside a tag the list is left as it is.
  if (!DansBaliseHTML(ligne, colonne)) return;
  // Only the part before the caret is matched: for a word from 5 to 11 with the caret at 8, the
  // three characters from 5 are looked up, although accepting a word replaces the range up to
  // FFinMot.
  const QStringList mots = SuggestionsHTML(ligne.mid(FDebutMot, colonne - FDebutMot));
  if (mots.isEmpty()) {
    FSuggestions->MasquerSiVisible();
    return;
  }
  FSuggestions->clear();
  FSuggestions->addItems(mots);
  const QFontMetrics mesure(FSuggestions->font());
  // The list is sized from its own font, 30 digits wide and 6 lines high: a digit of 7 pixels and
  // a line of 15 give 210 by 90.
  const int32_t w = mesure.horizontalAdvance(u'0');
  const int32_t h = mesure.height();
  const QRect caret = cursorRect();
  QPoint coin = viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + h));
  const QPoint basMemo = mapToGlobal(QPoint(0, height()));
  if (coin.y() + 6 * h > basMemo.y()) coin.setY(viewport()->mapToGlobal(caret.topLeft()).y() - h);
  FSuggestions->setGeometry(coin.x(), coin.y(), 30 * w, 6 * h);
  // Enter can accept the first word at once, as ValiderSuggestion needs a current row.
  FSuggestions->setCurrentRow(0);
  // The memo must keep the focus: losing it hides the list, and the arrow keys reach the list
  // through the memo's keyPressEvent.
  FSuggestions->AfficherSansActiver();
}

// Returns true when it has done the deletion itself; false leaves the key to QTextEdit, which also
// deals with a selection.
bool TEditeurHTMLMemoDebug::RetourArriereIntelligent() {
  QTextCursor curseur = textCursor();
  if (curseur.hasSelection()) return false;
  const QTextBlock bloc = curseur.block();
  const QString precedente = bloc.previous().isValid() ? bloc.previous().text() : QString();
  const int32_t colonne = ColonneCurseur(curseur);
  // A null pointer tells a first line, which has nothing above it, from a line below an empty one.
  const int32_t n = BlancsARetirerHTML(bloc.text(), colonne, bloc.previous().isValid() ? &precedente : nullptr);
  if (n <= 0) return false;
  // With the caret at column 8 and n equal to 4, columns 4 to 8 are removed and the caret ends at
  // column 4.
  curseur.setPosition(bloc.position() + colonne - n);
  curseur.setPosition(bloc.position() + colonne, QTextCursor::KeepAnchor);
  curseur.removeSelectedText();
  setTextCursor(curseur);
  return true;
}

// A negative column means there is no special place to go, and the normal Home handling takes
// over.
bool TEditeurHTMLMemoDebug::DebutIntelligent() {
  QTextCursor curseur = textCursor();
  const int32_t colonne = ColonneDebutHTML(curseur.block().text(), ColonneCurseur(curseur));
  if (colonne < 0) return false;
  curseur.setPosition(curseur.block().position() + colonne);
  setTextCursor(curseur);
  return true;
}

// Must run after QTextEdit has split the line, so that the previous block is the one just left. If
// that one starts with 4 spaces, 4 are inserted; counting stops at the first other character, tabs
// included.
void TEditeurHTMLMemoDebug::IndenterNouvelleLigne() {
  QTextCursor curseur = textCursor();
  const QTextBlock precedent = curseur.block().previous();
  // Shift+Enter puts a line separator inside the same block, so the column isn't 0 and nothing is
  // inserted.
  if (ColonneCurseur(curseur) != 0 || !precedent.isValid()) return;
  const QString texte = precedent.text();
  int32_t blancs = 0;
  while (blancs < texte.size() && texte.at(blancs) == u' ') ++blancs;
  if (blancs > 0) curseur.insertText(QString(blancs, u' '));
  setTextCursor(curseur);
}

void TEditeurHTMLMemoDebug::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  // A visible list takes its navigation keys before the text sees them. Other keys, Backspace
  // included, fall through to normal editing and then refresh the list.
  if (FSuggestions->isVisible()) {
    switch (touche) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        FSuggestions->ValiderSuggestion();
        return;
      case Qt::Key_Escape:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_End:
      case Qt::Key_Home:
      case Qt::Key_Left:
      case Qt::Key_Right:
        FSuggestions->MasquerSiVisible();
        return;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const int32_t rang = FSuggestions->currentRow() + (touche == Qt::Key_Up ? -1 : 1);
        // Moving past either end is ignored rather than wrapped: Up on row 0 gives -1 and the row
        // stays.
        if (rang >= 0 && rang < FSuggestions->count()) FSuggestions->setCurrentRow(rang);
        return;
      }
      default:
        break;
    }
  } else if (touche == Qt::Key_Backspace && AEvenement->modifiers() == Qt::NoModifier) {
    if (RetourArriereIntelligent()) {
      // This path returns before the timer start at the end of the method, so the edit has to
      // schedule its recolouring here.
      if (FColorationActive) FMinuterie.start(DelaiRecoloration, this);
      return;
    }
  } else if (touche == Qt::Key_Home && AEvenement->modifiers() == Qt::NoModifier) {
    if (DebutIntelligent()) return;
  }
  const bool listeVisible = FSuggestions->isVisible();
  QTextEdit::keyPressEvent(AEvenement);
  const QString texte = AEvenement->text();
  // Keys that produce no text, such as the arrows, neither refresh the list nor schedule a
  // recolouring.
  if (texte.isEmpty()) return;
  const char16_t c = texte.at(0).unicode();
  if (c == u'\r' || c == u'\n') IndenterNouvelleLigne();
  // The erasing, escape and punctuation keys only refresh a list already shown.
  const bool ponctuation = c == 8 || c == 27 || (c >= 33 && c <= 40);
  // With the list hidden, typing a double quote (34) leaves it hidden, while '<' (60) looks for
  // suggestions at once.
  if (!ponctuation || listeVisible) MettreAJourSuggestions();
  // Starting a running timer restarts it, so the colouring waits for a pause of DelaiRecoloration
  // milliseconds in the typing.
  if (FColorationActive) FMinuterie.start(DelaiRecoloration, this);
}

void TEditeurHTMLMemoDebug::timerEvent(QTimerEvent* AEvenement) {
  // QTextEdit runs timers of its own on the same object, so other identifiers must be passed on.
  if (AEvenement->timerId() == FMinuterie.timerId())
    RecolorerLigneCourante();
  else
    QTextEdit::timerEvent(AEvenement);
}

void TEditeurHTMLMemoDebug::focusOutEvent(QFocusEvent* AEvenement) {
  QTextEdit::focusOutEvent(AEvenement);
  FSuggestions->MasquerSiVisible();
}

// The text goes in as received; indenting and colouring wait for the first showEvent.
TShowSourceForm::TShowSourceForm(QWidget* AOwner, const QString& AText, TApplyProc AApplyProc)
    : TFicheModaleSkin(AOwner ? AOwner->window() : nullptr, 1), FApplyProc(std::move(AApplyProc)) {
  setWindowTitle(QzHTMLMemoDebug_RS_Titre.Texte());
  SetResizeable(true);
  Memo = new TEditeurHTMLMemoDebug(this);
  Memo->setPlainText(AText);
  const auto bouton = [this](const TTexteUtilisateur& ATexte) {
    auto* b = new TQzButton(this);
    b->SetCaption(ATexte.Texte());
    return b;
  };
  // Created top to bottom, as they are stacked: that is the Tab order.
  BtnConvertir = bouton(QzHTMLMemoDebug_RS_Convertir);
  BtnApply = bouton(QzHTMLMemoDebug_RS_Appliquer);
  QObject::connect(BtnConvertir, &QPushButton::clicked, this, [this] { Memo->ConvertirEnChaine(); });
  QObject::connect(BtnApply, &QPushButton::clicked, this, [this] { Appliquer(); });
  resize(LargeurSourceDebug, HauteurSourceDebug);
  // A hidden widget gets its resize event only when shown, so the first layout is done by hand.
  Disposer();
}

void TShowSourceForm::Appliquer() {
  // The apply procedure is outside code that may destroy this window, so the object is touched
  // afterwards only if the guard still holds.
  const QPointer<TShowSourceForm> moi(this);
  // The procedure may re-render the viewer: it gets its own copy of the text.
  if (FApplyProc) FApplyProc(Memo->toPlainText());
  // The caller's result says whether the text was applied.
  if (moi) Fermer(mrOk);
}

void TShowSourceForm::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // Only the first show formats the text; showing the window again must not re-indent what the
  // user has edited.
  if (FFormate) return;
  FFormate = true;
  Memo->Formater(true);
}

void TShowSourceForm::keyPressEvent(QKeyEvent* AEvenement) {
  // When the memo's suggestion list is visible, the memo consumes Escape to close it, so that key
  // press doesn't cancel the window.
  if (AEvenement->key() == Qt::Key_Escape) {
    Fermer(mrCancel);
    return;
  }
  TFicheModaleSkin::keyPressEvent(AEvenement);
}

void TShowSourceForm::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TShowSourceForm::Disposer() {
  // Resize events can come before the constructor has created the children.
  if (!Memo || !BtnApply) return;
  // Two full-width buttons stacked at the bottom, "Apply" lowest; the memo fills the rest.
  const int32_t yApply = std::max(0, height() - HauteurBoutonSourceDebug);
  // At a height of 600 the buttons start at 575 and 550, and the memo takes the 550 pixels above.
  // Below 50 pixels the zero bound keeps positions and the memo's height from going negative.
  const int32_t yConvertir = std::max(0, yApply - HauteurBoutonSourceDebug);
  BtnApply->setGeometry(0, yApply, width(), HauteurBoutonSourceDebug);
  BtnConvertir->setGeometry(0, yConvertir, width(), HauteurBoutonSourceDebug);
  Memo->setGeometry(0, 0, width(), yConvertir);
}

TQzHTMLMemoDebug::TQzHTMLMemoDebug(QWidget* AOwner)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FOwner(AOwner) {}

void TQzHTMLMemoDebug::InsererSuggestion(const QString& AMot) {
  if (FMemo) FMemo->InsererSuggestion(AMot);
}

// Returns true only when the window closed with OK. ARect places the window on entry and receives
// its final geometry on exit.
bool TQzHTMLMemoDebug::AfficherSource(const QString& AText, TRect& ARect, TApplyProc AApplyProc) {
  auto* fiche = new TShowSourceForm(FOwner, AText, std::move(AApplyProc));
  const QPointer<TShowSourceForm> garde(fiche);
  // Set before the modal loop so that InsererSuggestion reaches this memo while the window is
  // open; the QPointer clears itself when the window is deleted.
  FMemo = fiche->Memo;
  AppliquerRectDebug(ARect, fiche);
  const int32_t resultat = fiche->ShowModal();
  // Its owner may have gone with it during the loop.
  if (!garde) return false;
  const QRect g = fiche->geometry();
  // QRect::right() is one less than left plus width, so the edges are computed: left 100 and width
  // 800 give 900, not 899.
  ARect = TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  delete fiche;
  return resultat == mrOk;
}
