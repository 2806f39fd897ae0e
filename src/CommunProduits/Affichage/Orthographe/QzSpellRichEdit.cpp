/*
 * Edits multi-line text in an inner view, framed by a caption band and a counter band, with a
 * length limit, spelling marks and links that open. The view submits keys, pastes and focus
 * changes to the frame, which may refuse them. A change first marks its paragraphs stale, then
 * Change applies the limit, starts the height and spelling timers, and refreshes links and
 * counter. Parcourir checks the stale paragraphs and stores the results on them; lists and marks
 * are gathered from there. A generation number makes all results stale when the dictionaries
 * change. Dictionary items move between two menus depending on whether the counter is shown.
 */
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Saisies/LimiteSaisieTexte.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Bulles/QzInfoTypeWindow.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Saisies/FicheEditCustomDicts.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"
#include "Texte/Liens.h"
#include "Texte/Lignes.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <algorithm>
#include <utility>

namespace {

constexpr TypeCodeChar GlypheBoutonCorrecteur = 0xF013;
constexpr TypeCodeChar GlypheDictionnairesPersonnalises = 0xE919;
constexpr TypeCodeChar GlypheLangues = 0xF0AC;
// Marks the context menu items that stay from one opening to the next; PreparerMenuContextuel
// removes those without it.
constexpr int32_t TagItemPermanent = 1;
const QString PageParametresLangues = QStringLiteral("ms-settings:regionlanguage-adddisplaylanguage");

// A character a word never starts or ends with.
bool EstBordDeMotRichEdit(QChar c) {
  // The soft hyphen U+00AD is a format character for Unicode, neither punctuation nor symbol, so
  // it has its own test.
  return c.isSpace() || c.isPunct() || c.isSymbol() || c == QChar(0x00AD) || c.category() == QChar::Separator_Line ||
         c.category() == QChar::Separator_Paragraph;
}

bool EstToucheEntree(const QKeyEvent* AEvenement) {
  return AEvenement->key() == Qt::Key_Return || AEvenement->key() == Qt::Key_Enter;
}

// The keys that reach a full field: select all, copy, paste, cut and undo.
bool EstRaccourciPermisRichEdit(const QKeyEvent* AEvenement) {
  return AEvenement->matches(QKeySequence::SelectAll) || AEvenement->matches(QKeySequence::Copy) ||
         AEvenement->matches(QKeySequence::Paste) || AEvenement->matches(QKeySequence::Cut) ||
         AEvenement->matches(QKeySequence::Undo) || AEvenement->matches(QKeySequence::Redo);
}

TRect RectRichEdit(const QRect& ARect) {
  // QRect's right and bottom are the last pixel inside, whereas TRect's are one past it: a QRect
  // at 0, 0 of size 10 by 5 has right 9 and bottom 4, and gives 0, 0, 10, 5.
  return TRect{ARect.left(), ARect.top(), ARect.right() + 1, ARect.bottom() + 1};
}

bool EstFlecheRichEdit(int ATouche) {
  return ATouche == Qt::Key_Left || ATouche == Qt::Key_Right || ATouche == Qt::Key_Up || ATouche == Qt::Key_Down ||
         ATouche == Qt::Key_Home || ATouche == Qt::Key_End || ATouche == Qt::Key_PageUp || ATouche == Qt::Key_PageDown;
}

}  // namespace

// The text view: its keys, paste, placeholder, focus and link clicks go to the frame.
class TQzSpellRichEdit::TZoneTexte : public QPlainTextEdit {
 public:
  explicit TZoneTexte(TQzSpellRichEdit* AProprietaire) : QPlainTextEdit(AProprietaire), FProprietaire(AProprietaire) {
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(false);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override {
    // True means the frame dealt with the key or refused it, so the view must not insert anything.
    // ApresTouche runs once the view has moved its cursor.
    if (FProprietaire->ToucheEnfoncee(AEvenement)) return;
    QPlainTextEdit::keyPressEvent(AEvenement);
    FProprietaire->ApresTouche(AEvenement);
  }
  void resizeEvent(QResizeEvent* AEvenement) override {
    QPlainTextEdit::resizeEvent(AEvenement);
    FProprietaire->AppliquerMarquesVisibles();
  }
  void keyReleaseEvent(QKeyEvent* AEvenement) override {
    QPlainTextEdit::keyReleaseEvent(AEvenement);
    FProprietaire->update();
  }
  bool canInsertFromMimeData(const QMimeData* ASource) const override {
    return !isReadOnly() && ASource->hasText();
  }
  void insertFromMimeData(const QMimeData* ASource) override {
    // Both the shortcut and the menu's paste arrive here, so Coller applies the length limit to
    // each.
    if (!isReadOnly() && ASource->hasText()) FProprietaire->Coller(ASource->text());
  }
  // Copies carry plain text only.
  QMimeData* createMimeDataFromSelection() const override {
    auto donnees = new QMimeData;
    donnees->setText(textCursor().selection().toPlainText());
    return donnees;
  }
  void contextMenuEvent(QContextMenuEvent* AEvenement) override {
    FProprietaire->MasquerInfoBulle();
    const bool clavier = AEvenement->reason() == QContextMenuEvent::Keyboard;
    // A menu opened from the keyboard has no useful mouse position; it opens under the caret
    // instead.
    const QPoint point = clavier ? viewport()->mapToGlobal(cursorRect().bottomLeft()) : AEvenement->globalPos();
    // False for a read-only or disabled field, which then gets Qt's standard menu.
    if (!FProprietaire->PreparerMenuContextuel(point, clavier)) {
      QPlainTextEdit::contextMenuEvent(AEvenement);
      return;
    }
    FProprietaire->FMenuContextuel->Popup(point.x(), point.y());
  }
  void focusOutEvent(QFocusEvent* AEvenement) override {
    QPlainTextEdit::focusOutEvent(AEvenement);
    // A popup menu of the field does not end the edit.
    if (AEvenement->reason() != Qt::PopupFocusReason) FProprietaire->FinEdition();
  }
  bool viewportEvent(QEvent* AEvenement) override {
    if (AEvenement->type() != QEvent::ToolTip) return QPlainTextEdit::viewportEvent(AEvenement);
    // The hint over a link is its target.
    const auto* aide = static_cast<QHelpEvent*>(AEvenement);
    const QString lien = FProprietaire->ShowURLHint() ? FProprietaire->LienEn(cursorForPosition(aide->pos()).position())
                                                      : QString();
    if (lien.isEmpty())
      THintManager::Application().CacherHint(viewport());
    else
      THintManager::Application().MontrerHint(viewport(), lien, aide->globalPos());
    // The event is consumed even without a link, so the view's own tooltip handling does not run.
    return true;
  }
  void mouseReleaseEvent(QMouseEvent* AEvenement) override {
    QPlainTextEdit::mouseReleaseEvent(AEvenement);
    // The base class has settled the selection by now: a drag that ends over a link leaves a
    // selection and opens nothing.
    if (AEvenement->button() == Qt::LeftButton && !textCursor().hasSelection())
      FProprietaire->OuvrirLienEn(cursorForPosition(AEvenement->pos()).position());
    FProprietaire->update();
  }
  void paintEvent(QPaintEvent* AEvenement) override {
    if (!document()->isEmpty() || FProprietaire->FTexteIndicatif.isEmpty()) {
      QPlainTextEdit::paintEvent(AEvenement);
      return;
    }
    QPainter peintre(viewport());
    TCanvasPeintre canvas(peintre);
    // The base painting is skipped while the placeholder shows, so the background has to be filled
    // here.
    canvas.Brush.Color = QColorVersTColor(palette().color(QPalette::Base));
    canvas.FillRect(RectRichEdit(viewport()->rect()));
    InitialiserPolice(&canvas.Font, TFontStyles{TFontStyle::fsItalic}, 8, FProprietaire->FPolice.Color);
    canvas.Font = PoliceSelonPPI(canvas.Font, PPIEcran());
    canvas.Brush.Style = TBrushStyle::bsClear;
    const int32_t marge = static_cast<int32_t>(document()->documentMargin());
    // Inset by the document's margin, so that the placeholder stands where the typed text will.
    TRect zone = RectRichEdit(viewport()->rect().adjusted(marge, marge, -marge, -marge));
    canvas.DrawText(FProprietaire->FTexteIndicatif, zone, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  }

 private:
  TQzSpellRichEdit* FProprietaire;
};

// Builds the view, the button and the menus first and connects the view's signals after them,
// since Change and the repaints use all of these. The counter and the button's visibility are
// computed last, from the finished field.
TQzSpellRichEdit::TQzSpellRichEdit(QWidget* AParent) : QWidget(AParent) {
  FEdit = new TZoneTexte(this);
  FEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEdit->document()->setDocumentMargin(2);
  connect(FEdit->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { AppliquerMarquesVisibles(); });
  setFocusProxy(FEdit);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  InitialiserPolice(&FPolice, TFontStyles{}, 8, CouleurTexte(true));
  FPolice.Name = QStringLiteral("Segoe UI Emoji");
  FEdit->setFont(PoliceSelonPPI(FPolice, PPIEcran()).VersQFont());
  // The height of one line, measured on "0"; the automatic height and the test that shows the
  // counter both multiply it.
  FHauteurLigne = TailleTexteSelonPPI(&FPolice, QStringLiteral("0"), PPIEcran()).height();

  QPalette palette = FEdit->palette();
  palette.setColor(QPalette::Base, TColorVersQColor(CouleurFondSaisie(false)));
  palette.setColor(QPalette::Text, TColorVersQColor(FPolice.Color));
  FEdit->setPalette(palette);

  FBouton = Creer<TDrawButton>(this, nullptr, nullptr, false, TCursor{crDefault});
  FBouton->OnClick = [this](TDrawControl*) { ClicBoutonCorrecteur(); };
  FBouton->Nom = QStringLiteral("BoutonCorrecteur");

  FMenuOptions = new TQzPopupMenu(this);
  FMenuContextuel = new TQzPopupMenu(this);
  // Items made through this helper carry the tag that keeps them in the menu when it is prepared
  // again.
  const auto permanent = [this](const QString& ACaption, TNotifyEvent AClic) {
    TMenuItem* item = FMenuContextuel->AjouterItem(ACaption, std::move(AClic));
    item->Tag = TagItemPermanent;
    return item;
  };
  const auto separateur = [this] {
    QAction* s = FMenuContextuel->addSeparator();
    // A separator is a plain QAction without a Tag member, so it carries the same mark as a
    // dynamic property.
    s->setProperty("TagRichEdit", TagItemPermanent);
  };
  FItemAjouter = permanent(QzSpellRichEdit_RS_AjouterAuDictionnaire.Texte(), [this](QObject*) {
    IPtr<ITalmeoSpellChecker> correcteur;
    if (FMotMenu.isEmpty() || !TSpellTalmeo::TryGet(correcteur)) return;
    correcteur->AjouterMot(FMotMenu);
    // The added word may stand in other paragraphs too, so every result is made stale, not just
    // that of the clicked paragraph.
    OublierVerifications();
    ProgrammerVerification();
  });
  FItemEffacerDuplique = permanent(QzSpellRichEdit_RS_EffacerMotDuplique.Texte(),
                                   [this](QObject*) { RemplacerPlage(FDebutMot, FFinMot, QString()); });
  FSousMenuParametres = new TQzPopupMenu(this);
  FSousMenuParametres->setTitle(QzSpellRichEdit_RS_ParametresDictionnaires.Texte());
  FItemParametres = new TMenuItem(FMenuContextuel);
  FItemParametres->setText(QzSpellRichEdit_RS_ParametresDictionnaires.Texte());
  FItemParametres->setMenu(FSousMenuParametres);
  FItemParametres->Tag = TagItemPermanent;
  FMenuContextuel->addAction(FItemParametres);
  separateur();
  FItemAnnuler = permanent(QzSpellRichEdit_RS_Annuler.Texte(), [this](QObject*) { FEdit->undo(); });
  separateur();
  FItemCouper = permanent(QzSpellRichEdit_RS_Couper.Texte(), [this](QObject*) { FEdit->cut(); });
  FItemCopier = permanent(QzSpellRichEdit_RS_Copier.Texte(), [this](QObject*) { FEdit->copy(); });
  FItemColler = permanent(QzSpellRichEdit_RS_Coller.Texte(), [this](QObject*) { FEdit->paste(); });
  FItemSupprimer =
      permanent(QzSpellRichEdit_RS_Supprimer.Texte(), [this](QObject*) { FEdit->textCursor().removeSelectedText(); });
  separateur();
  FItemSelectionnerTout = permanent(QzSpellRichEdit_RS_SelectionnerTout.Texte(), [this](QObject*) { FEdit->selectAll(); });
  separateur();
  FItemCorrecteurAvance = permanent(QzSpellRichEdit_RS_CorrecteurAvance.Texte(), [this](QObject*) {
    const QPoint origine = mapToGlobal(QPoint(0, 0));
    // A rectangle of the field's own size directly to its right: a field 100 wide at x 50 gives
    // 150 to 250.
    const TRect rect{origine.x() + width(), origine.y(), origine.x() + 2 * width(), origine.y() + height()};
    AfficherCorrecteurAvance(rect, 0, 2, {});
  });

  QObject::connect(FEdit, &QPlainTextEdit::textChanged, this, [this] { Change(); });
  QObject::connect(FEdit, &QPlainTextEdit::cursorPositionChanged, this, [this] { update(); });
  // Qt emits contentsChange before the signal behind textChanged, so the changed paragraphs are
  // already stale when Change looks for links.
  QObject::connect(FEdit->document(), &QTextDocument::contentsChange, this,
                   [this](int APosition, int, int AAjoutes) { ParagraphesChanges(APosition, AAjoutes); });
  FEdit->installEventFilter(this);

  IPtr<ITalmeoSpellChecker> correcteur;
  // Looks for dictionaries installed or removed since the last scan.
  if (TSpellTalmeo::TryGet(correcteur)) correcteur->Actualiser(0);
  resize(ScaleDPI(60), ScaleDPI(20));
  CalculerCompteur();
  MettreAJourBouton();
}

TQzSpellRichEdit::~TQzSpellRichEdit() {
  // The view goes first, so that nothing it sends on its way reaches a half-destroyed field.
  QObject::disconnect(FEdit, nullptr, this, nullptr);
  FEdit->removeEventFilter(this);
  delete FEdit;
  FEdit = nullptr;
  delete FInfoBulle.data();
  TDrawControlPossede bouton(FBouton);
  FBouton = nullptr;
}

QPlainTextEdit* TQzSpellRichEdit::Edit() const { return FEdit; }

// --- Properties ---

void TQzSpellRichEdit::SetAutoTrim(bool AValeur) {
  // Turning it on rewrites the text already in the field; afterwards GetTexte and SetTexte trim by
  // themselves.
  FAutoTrim = AValeur;
  if (AValeur) {
    const QString texte = FEdit->toPlainText();
    if (Trim(texte) != texte) SetTexte(texte);
  }
}

void TQzSpellRichEdit::SetSpellCheckingTalmeo(bool AValeur) {
  FSpellCheckingTalmeo = AValeur;
  // A check already planned would otherwise still run after the option is turned off.
  if (!AValeur) FMinuterieOrthographe.Arreter();
  MettreAJourBouton();
}

void TQzSpellRichEdit::SetCaption(const QString& AValeur) {
  if (FCaption == AValeur) return;
  FCaption = AValeur;
  Disposer();
  update();
}

void TQzSpellRichEdit::SetShowCaption(bool AValeur) {
  FShowCaption = AValeur;
  Disposer();
  CalculerHauteurAuto();
}

void TQzSpellRichEdit::SetShowBorder(bool AValeur) {
  FShowBorder = AValeur;
  Disposer();
  CalculerHauteurAuto();
}

void TQzSpellRichEdit::SetShowCharCount(bool AValeur) {
  FShowCharCount = AValeur;
  // MettreAJourBouton lays out only when the button's visibility changes, so Disposer is still
  // called for the band itself.
  MettreAJourBouton();
  Disposer();
  CalculerHauteurAuto();
}

void TQzSpellRichEdit::SetMaxVisibleLines(int32_t AValeur) {
  FMaxVisibleLines = AValeur;
  CalculerHauteurAuto();
}

void TQzSpellRichEdit::SetMaxLength(int32_t AValeur) {
  // Zero means no limit, and a negative value becomes zero. A text already longer is not cut here,
  // but by AppliquerLimite at the user's next change.
  FMaxLength = std::max(AValeur, 0);
  CalculerCompteur();
  update();
}

void TQzSpellRichEdit::SetWantReturns(bool AValeur) {
  FWantReturns = AValeur;
  // The line-break label is shown and measured only when plain Enter is not accepted, so its width
  // is computed again.
  CalculerCompteur();
  update();
}

void TQzSpellRichEdit::SetWantTabs(bool AValeur) {
  FWantTabs = AValeur;
  FEdit->setTabChangesFocus(!AValeur);
}

bool TQzSpellRichEdit::ReadOnly() const { return FEdit->isReadOnly(); }

void TQzSpellRichEdit::SetReadOnly(bool AValeur) {
  FEdit->setReadOnly(AValeur);
  AppliquerCouleurFond();
}

void TQzSpellRichEdit::AppliquerCouleurFond() {
  QPalette palette = FEdit->palette();
  palette.setColor(QPalette::Base, TColorVersQColor(CouleurFondSaisie(FEdit->isReadOnly())));
  FEdit->setPalette(palette);
}

void TQzSpellRichEdit::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  // Turning it off leaves the field at its present height.
  if (!AValeur) return;
  FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  CalculerHauteurAuto();
  if (isVisible()) FEdit->verticalScrollBar()->setValue(0);
}

void TQzSpellRichEdit::SetLongueurLimite(int32_t AValeur) {
  FLongueurLimite = std::max(AValeur, 0);
  CalculerCompteur();
  update();
}

void TQzSpellRichEdit::SetPolice(const TPoliceCanevas& APolice) {
  FPolice = APolice;
  FEdit->setFont(PoliceSelonPPI(FPolice, PPIEcran()).VersQFont());
  // Must precede the layout and the height, which both rely on the new line height.
  FHauteurLigne = TailleTexteSelonPPI(&FPolice, QStringLiteral("0"), PPIEcran()).height();
  CalculerCompteur();
  Disposer();
  CalculerHauteurAuto();
}

// --- Text ---

QString TQzSpellRichEdit::GetTexte() const {
  const QString texte = AjusterSautsDeLigneParDefaut(FEdit->toPlainText());
  return FAutoTrim ? Trim(texte) : texte;
}

// An equal text returns early, which spares a change notice and keeps the undo history that
// setPlainText would clear. The flag exempts text given by code from MaxLength; its previous value
// is put back, so that a nested call does not end the exemption of the outer one.
void TQzSpellRichEdit::SetTexte(const QString& ATexte) {
  const QString texte = SautsDeParagrapheLF(FAutoTrim ? Trim(ATexte) : ATexte);
  if (texte == FEdit->toPlainText()) return;
  const bool parCode = FTexteParCode;
  FTexteParCode = true;
  FEdit->setPlainText(texte);
  FTexteParCode = parCode;
}

void TQzSpellRichEdit::SetTexteInitial(const QString& ATexte) {
  // Silences OnChange alone: Change still runs and marks the field as modified, so the state is
  // reset afterwards and leaving the field does not report an edit. A counter, not a flag, lets
  // such calls nest.
  ++FOnChangeSuspendu;
  SetTexte(ATexte);
  --FOnChangeSuspendu;
  FEtatModification = 0;
}

void TQzSpellRichEdit::SetTexteIndicatif(const QString& ATexte) {
  FTexteIndicatif = ATexte;
  FEdit->viewport()->update();
}

QString TQzSpellRichEdit::GetTexteLimite() const {
  // Counts the characters of the document, not those of GetTexte, whose line breaks and trimming
  // can give another length.
  if (FLongueurLimite <= 0 || NombreCaracteres() <= FLongueurLimite) return GetTexte();
  return AjusterSautsDeLigneParDefaut(CouperALaLimite(FEdit->toPlainText(), FLongueurLimite));
}

bool TQzSpellRichEdit::DepasseLongueurLimite() const {
  // MaxLength takes precedence; LongueurLimite serves when there is no MaxLength. Unlike
  // MaxLength, it does not stop typing.
  const int32_t limite = FMaxLength > 0 ? FMaxLength : FLongueurLimite;
  return limite > 0 && NombreCaracteres() > limite;
}

// Qt counts the final paragraph separator, so an empty document has 1 character and gives 0 here.
int32_t TQzSpellRichEdit::NombreCaracteres() const { return FEdit->document()->characterCount() - 1; }

int32_t TQzSpellRichEdit::SelStart() const { return FEdit->textCursor().selectionStart(); }

int32_t TQzSpellRichEdit::SelLength() const {
  const QTextCursor c = FEdit->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TQzSpellRichEdit::SetSelection(int32_t ADebut, int32_t ALongueur) {
  QTextCursor c = FEdit->textCursor();
  const int32_t fin = NombreCaracteres();
  // Both ends are brought into the text: with 10 characters, a start of 8 and a length of 5 give
  // positions 8 and 10, thus 2 characters selected.
  c.setPosition(std::clamp(ADebut, 0, fin));
  c.setPosition(std::clamp(ADebut + ALongueur, 0, fin), QTextCursor::KeepAnchor);
  FEdit->setTextCursor(c);
}

QString TQzSpellRichEdit::SelText() const {
  return SautsDeParagrapheLF(FEdit->textCursor().selection().toPlainText());
}

// --- Typing and pasting ---

bool TQzSpellRichEdit::Plein() const {
  // A selection will be replaced by what is typed, so a field at its limit is not full while
  // something is selected.
  return FMaxLength > 0 && !FEdit->textCursor().hasSelection() && NombreCaracteres() >= FMaxLength;
}

// Decides on a key before the view sees it; true means that the view must do nothing with it.
// Enter and Insert are settled first, then the shortcuts, which pass even at the limit, and last
// the printable characters, which the limit can refuse.
bool TQzSpellRichEdit::ToucheEnfoncee(QKeyEvent* AEvenement) {
  const auto refuser = [this] {
    AfficherInfoBulle(Format(QzSpellRichEdit_RS_LimiteCaracteres_D.Texte(), {FMaxLength}));
    // Returning true swallows the key, so a refusal shows the tip and inserts nothing.
    return true;
  };
  // Insert with a modifier is not the overwrite toggle and goes on to the tests below.
  if (AEvenement->key() == Qt::Key_Insert && AEvenement->modifiers() == Qt::NoModifier) {
    FRemplacement = !FRemplacement;
    FEdit->setOverwriteMode(FRemplacement);
    update();
    return true;
  }
  if (EstToucheEntree(AEvenement)) {
    // Shift+Enter inserts a line even when WantReturns is off; plain Enter then goes to the form.
    const bool maj = AEvenement->modifiers().testFlag(Qt::ShiftModifier);
    if (!FWantReturns && !maj) {
      // Left to the form (its default button).
      AEvenement->ignore();
      return true;
    }
    if (FEdit->isReadOnly()) return true;
    if (Plein()) return refuser();
    MasquerInfoBulle();
    // Called before the insertion and counting one line more, so the field has already grown when
    // the new paragraph arrives and the view need not scroll.
    CalculerHauteurAuto(true);
    FEdit->textCursor().insertBlock();
    FEdit->ensureCursorVisible();
    return true;
  }
  // With WantTabs a tab is a character like any other and counts towards the limit.
  if (AEvenement->key() == Qt::Key_Tab && FWantTabs && Plein()) return refuser();
  if (EstRaccourciPermisRichEdit(AEvenement)) {
    MasquerInfoBulle();
    return false;
  }
  const QString texte = AEvenement->text();
  if (!texte.isEmpty() && texte[0].isPrint() && !FEdit->isReadOnly()) {
    const QTextCursor c = FEdit->textCursor();
    // In overwrite mode, a character typed before the end of the line takes the place of another.
    // The count does not grow, so a full field accepts it.
    const bool avantFinDeLigne = FRemplacement && !c.atBlockEnd();
    if (Plein() && !avantFinDeLigne) return refuser();
    MasquerInfoBulle();
  }
  return false;
}

void TQzSpellRichEdit::ApresTouche(QKeyEvent* AEvenement) {
  // The frame draws the caret's position in the counter band, so it is repainted once the view has
  // moved the caret.
  if (EstFlecheRichEdit(AEvenement->key())) update();
}

void TQzSpellRichEdit::Coller(const QString& APressePapier) {
  const TCollageLimite collage =
      TexteAColler(APressePapier, NombreCaracteres(), SelLength(), FMaxLength);
  if (collage.Tronque) AfficherInfoBulle(Format(QzSpellRichEdit_RS_LimiteCaracteres_D.Texte(), {FMaxLength}));
  // Nothing fitted: returning here keeps the selection, which inserting an empty text would
  // delete.
  if (collage.Texte.isEmpty() && collage.Tronque) return;
  FEdit->textCursor().insertText(collage.Texte);
  FEdit->ensureCursorVisible();
}

// A user's change never leaves more than MaxLength characters; a text given by code may.
void TQzSpellRichEdit::AppliquerLimite() {
  // Catches the changes that do not go through ToucheEnfoncee or Coller, such as those of an input
  // method.
  if (FTexteParCode || FMaxLength <= 0 || NombreCaracteres() <= FMaxLength) return;
  const int32_t position = std::min(FMaxLength, SelStart());
  const int32_t coupe = LongueurSansScinderPaire(FEdit->toPlainText(), FMaxLength);
  // The cut is itself a change and calls Change again; the flag stops that inner call from cutting
  // in turn.
  FTexteParCode = true;
  QTextCursor c(FEdit->document());
  // Joins the cut to the user's change, so that a single undo takes back both.
  c.joinPreviousEditBlock();
  c.setPosition(coupe);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  c.endEditBlock();
  FTexteParCode = false;
  QTextCursor curseur = FEdit->textCursor();
  // The caret's place was noted before the cut and may now lie past the end of the text.
  curseur.setPosition(std::min(position, NombreCaracteres()));
  FEdit->setTextCursor(curseur);
  AfficherInfoBulle(Format(QzSpellRichEdit_RS_LimiteCaracteres_D.Texte(), {FMaxLength}));
}

// Handles each change of content, whether typed, pasted or set by code. AppliquerLimite comes
// before the counter, which must show the length that remains.
void TQzSpellRichEdit::Change() {
  if (FOnChangeSuspendu == 0 && OnChange) OnChange(this);
  AppliquerLimite();
  // The view reports content changes only (SetTexte leaves an equal text alone).
  const bool vide = FEdit->document()->isEmpty();
  // The placeholder is painted over the whole view, so passing from empty to not empty, or back,
  // needs a full repaint, not just that of the changed line.
  if (vide != FVide) FEdit->viewport()->update();
  FVide = vide;
  // The delay groups the keystrokes of a burst into one resize.
  if (!FChangementHauteur && FAutoSize) FMinuterieHauteur.Demarrer(DelaiHauteurMs);
  FEtatModification = 1;
  // Must come before ChercherLiens, which searches at once only when no check is pending;
  // otherwise the planned check finds the links with the errors.
  ProgrammerVerification();
  ChercherLiens();
  CalculerCompteur();
  update();
}

void TQzSpellRichEdit::FinEdition() {
  MasquerInfoBulle();
  if (OnKillFocus) OnKillFocus(this);
  if (FEtatModification != 1) return;
  // FEtatModification is 1 after a change and 2 once it is reported. It is set before the handler
  // runs, so a handler that moves the focus, with a dialog for instance, does not cause a second
  // report. Leaving without a change calls OnKillFocus alone.
  FEtatModification = 2;
  if (OnEndEdit) OnEndEdit(this);
}

// --- Counter and layout ---

void TQzSpellRichEdit::CalculerCompteur() {
  const int32_t compte = NombreCaracteres();
  const int32_t limite = FMaxLength > 0 ? FMaxLength : FLongueurLimite;
  FCompteur = TCountCharInfo{compte, QString(), TypeMemoFontColor::mfcGrayed};
  TCanvasCapture mesure;
  mesure.Font = PoliceBandes();
  FLargeurCompteur = 0;
  if (limite <= 0) {
    FCompteur.FCaption = Format(QStringLiteral("%d"), {compte});
  } else {
    FCompteur.FCaption = Format(QStringLiteral("%d/%d"), {compte, limite});
    // Red above nine tenths of the limit: with 100, a count of 90 compares 900 to 900 and stays
    // grey, and 91 turns red. The 64-bit products cannot overflow.
    if (int64_t{compte} * 10 > int64_t{limite} * 9) FCompteur.FCaptionClr = TypeMemoFontColor::mfcRed;
    // Reserves room for the caret position drawn before the counter, measured with the limit
    // itself as the number.
    FLargeurCompteur = mesure.TextWidth(Format(QStringLiteral("%d - "), {limite}));
  }
  FCompteurChangeParEvenement = false;
  if (OnCountChar) {
    OnCountChar(this, GetTexte(), FCompteur);
    // The handler may rewrite the counter. When it changes the count, the caret position no longer
    // compares with it and DessinerDecorations leaves it out.
    FCompteurChangeParEvenement = FCompteur.FTxtLength != compte;
  }
  FLargeurCompteur += mesure.TextWidth(FCompteur.FCaption);
  FLargeurSautDeLigne = FWantReturns ? 0 : mesure.TextWidth(QzSpellRichEdit_RS_SautDeLigne.Texte());
}

TColor TQzSpellRichEdit::CouleurMemo(TypeMemoFontColor ACouleur) {
  switch (ACouleur) {
    case TypeMemoFontColor::mfcRed: return CouleurRouge(false);
    case TypeMemoFontColor::mfcGreen: return CouleurVerte(false);
    case TypeMemoFontColor::mfcBlue: return CouleurBleue(false);
    case TypeMemoFontColor::mfcOrange: return CouleurOrange(false);
    case TypeMemoFontColor::mfcGrayed: return CouleurTexte(false);
    case TypeMemoFontColor::mfcDefault: break;
  }
  return CouleurTexte(true);
}

TColor TQzSpellRichEdit::CouleurCompteur() const { return CouleurMemo(FCompteur.FCaptionClr); }

TPoliceCanevas TQzSpellRichEdit::PoliceBandes() const {
  TPoliceCanevas police = FPolice;
  police.Name = QStringLiteral("Arial");
  return PoliceSelonPPI(police, PPIEcran());
}

// The height of a canvas font can be negative, hence the absolute value; 4 pixels are added around
// the text.
int32_t TQzSpellRichEdit::HauteurBande() const { return std::abs(PoliceSelonPPI(FPolice, PPIEcran()).Height) + 4; }

// The counter shows only when the field is taller than three lines. With lines of 16 and a height
// of 48, the borderless field compares 48 to 48 and hides it, while the bordered one compares 48
// to 50 and shows it.
bool TQzSpellRichEdit::CompteurAffichable(int32_t AHauteur, int32_t AHauteurLigne, bool AAvecBordure) {
  const int32_t h = AAvecBordure ? AHauteur - 2 + 4 : AHauteur;
  return 3 * AHauteurLigne < h;
}

bool TQzSpellRichEdit::CompteurAffiche() const {
  return FShowCharCount && CompteurAffichable(height(), FHauteurLigne, FShowBorder);
}

int32_t TQzSpellRichEdit::HauteurAutomatique(int32_t ALignes, int32_t AHauteurLigne, bool AAvecBordure,
                                             bool AAvecCompteur, bool AAvecCaption, int32_t AHauteurBande) {
  // At least three lines are counted, even for an empty text. Five lines of 16 with a border, a
  // counter and a band of 18 give 80 + 4 + 18 = 102.
  return std::max(3, ALignes) * AHauteurLigne + (AAvecBordure ? 4 : 0) + (AAvecCompteur ? AHauteurBande : 0) +
         (AAvecCaption ? AHauteurBande : 0);
}

void TQzSpellRichEdit::CalculerHauteurAuto(bool ANouvelleLigne) {
  // resize below comes back through resizeEvent; the flag stops this method and the height timer
  // from answering the field's own resize.
  if (!FAutoSize || FChangementHauteur) return;
  const auto plafonner = [this](int32_t ALignes) {
    return FMaxVisibleLines > 0 ? std::min(ALignes, FMaxVisibleLines) : ALignes;
  };
  // Counts paragraphs: a long one wrapped over several lines counts as one. A cap of 2 still gives
  // a field of three lines, the minimum set by HauteurAutomatique.
  int32_t lignes = plafonner(FEdit->document()->blockCount());
  if (ANouvelleLigne && !FEdit->isReadOnly()) lignes = plafonner(lignes + 1);
  const int32_t hauteur = HauteurAutomatique(lignes, FHauteurLigne, FShowBorder, FShowCharCount, !FCaption.isEmpty(),
                                             HauteurBande());
  if (hauteur == height()) return;
  FChangementHauteur = true;
  resize(width(), hauteur);
  updateGeometry();
  FChangementHauteur = false;
}

QSize TQzSpellRichEdit::sizeHint() const { return QSize(ScaleDPI(60), std::max(height(), ScaleDPI(20))); }

QRect TQzSpellRichEdit::RectTexte() const {
  const int32_t b = FShowBorder ? 1 : 0;
  const int32_t bande = HauteurBande();
  QRect r = rect().adjusted(b, b, -b, -b);
  // The bounds stop at an empty rectangle when the field is too small for its bands, instead of
  // letting the edges cross.
  if (CompteurAffiche()) r.setBottom(std::max(r.top() - 1, r.bottom() - bande));
  if (FShowCaption) r.setTop(std::min(r.bottom() + 1, r.top() + bande));
  return r;
}

QRect TQzSpellRichEdit::RectBandeCompteur() const {
  if (!CompteurAffiche()) return {};
  const int32_t b = FShowBorder ? 1 : 0;
  const int32_t bas = height() - b;
  // QRect takes its last pixel as included, hence the two -1. With a height of 60, a border and a
  // band of 18, the band covers rows 41 to 58, and the text area ends at row 40.
  return QRect(QPoint(b, std::max(b, bas - HauteurBande())), QPoint(width() - b - 1, bas - 1));
}

QRect TQzSpellRichEdit::RectBouton() const {
  const QRect bande = RectBandeCompteur();
  // Empty when the button cannot be seen; the mouse and paint methods test this before using the
  // rectangle.
  if (bande.isEmpty() || !FBouton->GetVisible()) return {};
  const int32_t cote = HauteurBande() - 1;
  const int32_t droite = width() - (FShowBorder ? 4 : 2);
  return QRect(droite - cote, bande.top(), cote, cote);
}

// Places the view between the bands and prepares the two images the button draws on: its
// background and its hover layer. Anything that changes the size, the font, the caption or the
// border must call it.
void TQzSpellRichEdit::Disposer() {
  FEdit->setGeometry(RectTexte());
  const int32_t cote = HauteurBande() - 1;
  // The images are made again only when the side of the button changes, which depends on the font.
  if (cote > 0 && FFondBouton.size() != QSize(cote, cote)) {
    FFondBouton = QImage(cote, cote, QImage::Format_RGB32);
    FSurvolBouton = QImage(cote, cote, QImage::Format_ARGB32_Premultiplied);
    FSurvolBouton.fill(Qt::transparent);
    FCanvasBoutonAlt.reset();
    FCanvasBouton.reset();
    FCanvasBouton = std::make_unique<TCanvasPeintre>(FFondBouton);
    FCanvasBoutonAlt = std::make_unique<TCanvasPeintre>(FSurvolBouton);
    // The button has to be given the new canvases, as the former ones have just been destroyed.
    FBouton->SetCanvas(FCanvasBouton.get(), FCanvasBoutonAlt.get());
    FBouton->DefinirPicto(GlypheBoutonCorrecteur, cote, cote);
  }
  if (FCanvasBouton) {
    FCanvasBouton->Brush.Color = CouleurFondTitre();
    FCanvasBouton->FillRect(TRect{0, 0, cote, cote});
    FCanvasBoutonAlt->Brush.Color = CouleurFondTitre();
    if (FBouton->GetVisible()) FBouton->SetPosition(QPoint(0, 0));
  }
  update();
}

void TQzSpellRichEdit::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  Disposer();
  if (isVisible() && FAutoSize && !FChangementHauteur) FMinuterieHauteur.Demarrer(DelaiHauteurMs);
}

void TQzSpellRichEdit::showEvent(QShowEvent* AEvenement) {
  QWidget::showEvent(AEvenement);
  // Set by hideEvent when the field itself was hidden: it then reappears with its caret at the
  // start.
  if (FCaretAuDebutAuProchainAffichage) {
    FCaretAuDebutAuProchainAffichage = false;
    SetSelection(0, 0);
  }
  Disposer();
  // The dictionaries or the checker's state may have changed while the field was not shown.
  MettreAJourMenus();
  ProgrammerVerification();
}

void TQzSpellRichEdit::hideEvent(QHideEvent* AEvenement) {
  QWidget::hideEvent(AEvenement);
  // Hidden itself, not only with its window.
  if (isHidden()) FCaretAuDebutAuProchainAffichage = true;
}

void TQzSpellRichEdit::changeEvent(QEvent* AEvenement) {
  QWidget::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::EnabledChange && isEnabled()) AppliquerCouleurFond();
}

void TQzSpellRichEdit::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canvas(peintre);
  DessinerDecorations(canvas);
  const QRect bouton = RectBouton();
  if (!bouton.isEmpty()) {
    // The button draws into its own images; they are copied over the band once the band is
    // painted, the hover layer just while the mouse is over it.
    peintre.drawImage(bouton.topLeft(), FFondBouton);
    if (FBouton->Survole()) peintre.drawImage(bouton.topLeft(), FSurvolBouton);
  }
}

void TQzSpellRichEdit::DessinerDecorations(ICanvas& ACanvas) {
  const int32_t largeur = width();
  const int32_t bande = HauteurBande();
  // With a caption the border starts below its band, so the caption stays outside the frame.
  const int32_t hautCadre = FShowCaption ? bande : 0;
  if (FShowCaption) {
    ACanvas.Brush.Color = CouleurFondPanneau();
    ACanvas.FillRect(TRect{0, 0, largeur, bande});
  }
  const QRect rectBande = RectBandeCompteur();
  if (!rectBande.isEmpty()) {
    ACanvas.Brush.Color = CouleurFondTitre();
    ACanvas.FillRect(RectRichEdit(rectBande));
    ACanvas.Pen.Color = CouleurCadre();
    ACanvas.MoveTo(1, rectBande.top() - 1);
    ACanvas.LineTo(largeur - 1, rectBande.top() - 1);
  }
  if (FShowBorder) {
    ACanvas.Brush.Color = CouleurFondSecondaire();
    ACanvas.FrameRect(TRect{0, hautCadre, largeur, height()});
  }
  ACanvas.Font = PoliceBandes();
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  if (!rectBande.isEmpty()) {
    const int32_t hautTexte = rectBande.top() + (rectBande.height() - ACanvas.TextHeight(QStringLiteral("0"))) / 2;
    // x is the right edge of the next element and moves leftwards: the button, the line-break
    // label, the counter, then the caret position. Each text starts at x minus its own width.
    int32_t x = largeur - (FShowBorder ? 4 : 2);
    const QRect bouton = RectBouton();
    if (!bouton.isEmpty()) x = bouton.left() - 2;
    // On a narrow field the label gives way, so that the counter keeps its room.
    if (!FWantReturns && FLargeurSautDeLigne + FLargeurCompteur + 8 < largeur) {
      ACanvas.Font.Color = CouleurTexte(false);
      ACanvas.TextOut(x - FLargeurSautDeLigne, hautTexte, QzSpellRichEdit_RS_SautDeLigne.Texte());
      x -= FLargeurSautDeLigne + 4;
    }
    ACanvas.Font.Color = CouleurCompteur();
    ACanvas.TextOut(x - ACanvas.TextWidth(FCompteur.FCaption), hautTexte, FCompteur.FCaption);
    x -= ACanvas.TextWidth(FCompteur.FCaption) + 4;
    const int32_t limite = FMaxLength > 0 ? FMaxLength : FLongueurLimite;
    const int32_t p = SelStart();
    if (!FCompteurChangeParEvenement && limite > 0 && p > 0) {
      const QString position = Format(QStringLiteral("%d -"), {p});
      const int32_t l = ACanvas.TextWidth(position);
      ACanvas.Font.Color = CouleurTexte(false);
      // The caret stands beyond LongueurLimite: its position is drawn on red to show that the text
      // there exceeds the limit.
      if (FLongueurLimite > 0 && p > FLongueurLimite) {
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.Brush.Color = CouleurRouge(false);
        ACanvas.FillRect(TRect{x - l, rectBande.top(), x, rectBande.bottom() + 1});
        ACanvas.Brush.Style = TBrushStyle::bsClear;
        ACanvas.Font.Color = CouleurFond();
      }
      ACanvas.TextOut(x - l, hautTexte, position);
    }
    if (FRemplacement) {
      ACanvas.Font.Color = CouleurTexte(true);
      ACanvas.TextOut(2, hautTexte, QzSpellRichEdit_RS_Remplacement.Texte());
    }
  }
  if (FShowCaption && !FCaption.isEmpty()) {
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = CouleurFondPanneau();
    ACanvas.FillRect(TRect{0, 0, largeur, bande});
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Font.Color = FPolice.Color;
    ACanvas.TextOut(ScaleDPI(2), (bande - ACanvas.TextHeight(FCaption)) / 2, FCaption);
  }
}

// --- Spell button ---

void TQzSpellRichEdit::ZoneDessinee(const TRect&, bool) { update(RectBouton()); }

void TQzSpellRichEdit::EffacerSurvolBouton() {
  if (!FCanvasBoutonAlt) return;
  QPainter& peintre = FCanvasBoutonAlt->Peintre();
  // Source mode replaces the pixels. In the usual mode, painting with a transparent colour would
  // leave the old hover drawing in place, so that mode is restored just afterwards.
  peintre.setCompositionMode(QPainter::CompositionMode_Source);
  peintre.fillRect(FSurvolBouton.rect(), Qt::transparent);
  peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQzSpellRichEdit::MettreAJourBouton() {
  // The button stands in the counter band, so it needs both the checking option and the counter.
  const bool visible = FSpellCheckingTalmeo && FShowCharCount;
  if (FBouton->GetVisible() == visible) return;
  FBouton->SetVisible(visible);
  Disposer();
}

void TQzSpellRichEdit::mouseMoveEvent(QMouseEvent* AEvenement) {
  const QRect bouton = RectBouton();
  const bool dessus = !bouton.isEmpty() && bouton.contains(AEvenement->pos());
  // Acts only when the mouse enters or leaves the button, not at each move over it.
  if (dessus != FBouton->Survole()) {
    EffacerSurvolBouton();
    if (dessus)
      FBouton->SetSurvole(true, fontMetrics().boundingRect(u'0').size());
    else
      FBouton->SourisSortie();
    update(bouton);
  }
  QWidget::mouseMoveEvent(AEvenement);
}

void TQzSpellRichEdit::mousePressEvent(QMouseEvent* AEvenement) {
  const QRect bouton = RectBouton();
  if (AEvenement->button() == Qt::LeftButton && !bouton.isEmpty() && bouton.contains(AEvenement->pos())) {
    MasquerInfoBulle();
    // The button lies at the origin of its own image, so it expects coordinates relative to its
    // corner.
    const QPoint p = AEvenement->pos() - bouton.topLeft();
    FBouton->SourisEnfoncee(TEtatsSouris{TEtatSouris::ssLeft}, p.x(), p.y());
    update(bouton);
    return;
  }
  QWidget::mousePressEvent(AEvenement);
}

void TQzSpellRichEdit::mouseReleaseEvent(QMouseEvent* AEvenement) {
  const QRect bouton = RectBouton();
  if (AEvenement->button() == Qt::LeftButton && FBouton->Enfonce()) {
    const QPoint p = AEvenement->pos() - bouton.topLeft();
    // A press that began on the button becomes a click only if it is also released there;
    // elsewhere the button is merely released.
    if (!bouton.isEmpty() && bouton.contains(AEvenement->pos()))
      FBouton->Clic();
    else
      FBouton->SourisRelachee(TEtatsSouris{TEtatSouris::ssLeft}, p.x(), p.y());
    update();
    return;
  }
  QWidget::mouseReleaseEvent(AEvenement);
}

void TQzSpellRichEdit::leaveEvent(QEvent* AEvenement) {
  // Outside the field no mouse move arrives any more, so the hover has to be removed here.
  if (FBouton->Survole()) {
    FBouton->SourisSortie();
    EffacerSurvolBouton();
    update(RectBouton());
  }
  QWidget::leaveEvent(AEvenement);
}

void TQzSpellRichEdit::ClicBoutonCorrecteur() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (!TSpellTalmeo::TryGet(correcteur)) return;
  if (correcteur->GetEtatActivation() == 0) {
    const QString question = QzSpellRichEdit_RS_CorrecteurDesactive.Texte() + QStringLiteral("<br />") +
                             QzSpellRichEdit_RS_Reactiver.Texte();
    if (MessageConfirmation(question, QzSpellRichEdit_RS_Correcteur.Texte(),
                            TypeOptionsMessageSimple{TypeOptionMessageSimple::omsHTML}) == mrYes) {
      correcteur->SetEtatActivation(1);
      OublierVerifications();
      ProgrammerVerification();
    }
  }
  // The user refused to turn the checker on again: no menu opens.
  if (correcteur->GetEtatActivation() == 0) return;
  // The rebuild fills the options menu, then the exchange puts the items where the present mode
  // wants them; the reverse order would move the old items.
  ReconstruireMenuOptions();
  EchangerItemsDictionnaires();
  const QRect bouton = RectBouton();
  const QPoint point = mapToGlobal(bouton.isEmpty() ? rect().bottomRight() : bouton.bottomLeft());
  FMenuOptions->Popup(point.x(), point.y());
}

// --- Tip ---

void TQzSpellRichEdit::AfficherInfoBulle(const QString& ATexte) {
  // The tip is tied to the caret, so it is shown only for the field that has the focus, in a
  // visible window.
  if (Trim(ATexte).isEmpty() || !FEdit->hasFocus()) return;
  QWidget* fiche = window();
  if (!fiche || !fiche->isVisible()) return;
  const int32_t h = FEdit->fontMetrics().height();
  const QTextCursor fin = [this] {
    QTextCursor c = FEdit->textCursor();
    c.setPosition(c.selectionEnd());
    return c;
  }();
  const QPoint caret = FEdit->viewport()->mapToGlobal(FEdit->cursorRect(fin).topLeft());
  // Half a line to the right of the selection's end and two lines above it: with a height of 16, 8
  // pixels right and 32 up.
  const QPoint point(caret.x() + h / 2, caret.y() - 2 * h);
  if (!FInfoBulle) FInfoBulle = new TInfoTipWindow(this);
  FInfoBulle->DisplayHint(ATexte, MoniteurDuPoint(caret).Bornes, point);
  // Noted so that the timer can tell that the field has moved on the screen, which hides the tip.
  FPositionInfoBulle = mapToGlobal(QPoint(0, 0));
  FAgeInfoBulle = 0;
  FMinuterieInfoBulle.Demarrer(TicInfoBulleMs);
}

void TQzSpellRichEdit::MasquerInfoBulle() {
  FMinuterieInfoBulle.Arreter();
  delete FInfoBulle.data();
}

// --- Timers ---

void TQzSpellRichEdit::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterieOrthographe.EstMienne(AEvenement)) {
    // Stopped at its first tick, so each start gives a single check; the height timer works the
    // same way.
    FMinuterieOrthographe.Arreter();
    VerifierOrthographe();
  } else if (FMinuterieHauteur.EstMienne(AEvenement)) {
    FMinuterieHauteur.Arreter();
    CalculerHauteurAuto();
  } else if (FMinuterieInfoBulle.EstMienne(AEvenement)) {
    // This timer keeps ticking. The tip goes at the end of its time, or at the first tick that
    // finds the field hidden or moved.
    FAgeInfoBulle += TicInfoBulleMs;
    if (FAgeInfoBulle >= DureeInfoBulleMs || !isVisible() || mapToGlobal(QPoint(0, 0)) != FPositionInfoBulle)
      MasquerInfoBulle();
  } else {
    QWidget::timerEvent(AEvenement);
  }
}

bool TQzSpellRichEdit::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // Catches a read-only state set directly on the view that Edit() hands out, without SetReadOnly.
  if (AObjet == FEdit && AEvenement->type() == QEvent::ReadOnlyChange) AppliquerCouleurFond();
  return QWidget::eventFilter(AObjet, AEvenement);
}

// --- Spelling ---

bool TQzSpellRichEdit::PeutVerifier() const {
  IPtr<ITalmeoSpellChecker> correcteur;
  // The order matters: the checker is read only after TryGet has supplied it.
  return FSpellCheckingTalmeo && TSpellTalmeo::TryGet(correcteur) && correcteur->GetEtatActivation() != 0;
}

void TQzSpellRichEdit::ProgrammerVerification() {
  // Each change restarts the delay, so the check runs when typing pauses. When checking is not
  // possible the timer stays stopped, and ChercherLiens then searches at once.
  FMinuterieOrthographe.Arreter();
  if (PeutVerifier()) FMinuterieOrthographe.Demarrer(DelaiVerificationMs);
}

// What a paragraph's last check and link search found, positions within the paragraph, with their marks. A
// change of the paragraph makes it stale; the marks of the others follow the text by themselves.
class TQzSpellRichEdit::TParagrapheVerifie : public QTextBlockUserData {
 public:
  bool LiensAJour = false;
  bool ErreursAJour = false;
  // The value of FGeneration at the last check. A different one means the dictionaries or the
  // ignored words have changed since, and the errors are checked again even though the text is the
  // same.
  uint32_t Generation = 0;
  QList<TSpellingErrorRec> Erreurs;
  QList<std::pair<int32_t, int32_t>> Liens;
  // Each mark holds a text cursor, which Qt moves with the edits made before it.
  QList<QTextEdit::ExtraSelection> MarquesErreurs;
  QList<QTextEdit::ExtraSelection> MarquesLiens;
};

namespace {

QTextEdit::ExtraSelection MarqueRichEdit(const QTextBlock& ABloc, int32_t ADebut, int32_t AFin) {
  QTextEdit::ExtraSelection marque;
  marque.cursor = QTextCursor(ABloc);
  // A block's length counts its paragraph separator, which a mark must not reach. Both ends are
  // clamped to the text before it.
  const int32_t longueur = ABloc.length() - 1;
  marque.cursor.setPosition(ABloc.position() + std::clamp(ADebut, 0, longueur));
  marque.cursor.setPosition(ABloc.position() + std::clamp(AFin, 0, longueur), QTextCursor::KeepAnchor);
  return marque;
}

}  // namespace

void TQzSpellRichEdit::ParagraphesChanges(int32_t APosition, int32_t AAjoutes) {
  QTextDocument* document = FEdit->document();
  // The span of the changed paragraphs, which its cursor keeps in step with later edits.
  int32_t debutPerime = APosition, finPerime = APosition + AAjoutes;
  if (!FPerimes.isNull()) {
    // Widens the span still waiting: with 10 to 20 pending, 3 characters added at 25 make it 10 to
    // 28. Paragraphs between the two are visited for nothing, but return at once.
    debutPerime = std::min(debutPerime, FPerimes.selectionStart());
    finPerime = std::max(finPerime, FPerimes.selectionEnd());
  } else {
    FPerimes = QTextCursor(document);
  }
  const int32_t dernier = document->characterCount() - 1;
  FPerimes.setPosition(std::clamp(debutPerime, 0, dernier));
  FPerimes.setPosition(std::clamp(finPerime, 0, dernier), QTextCursor::KeepAnchor);
  // A position past the end gives an invalid block; the loop then matches no end and runs to the
  // last paragraph.
  const QTextBlock fin = document->findBlock(APosition + AAjoutes);
  for (QTextBlock bloc = document->findBlock(APosition); bloc.isValid(); bloc = bloc.next()) {
    // A paragraph without data has not been checked yet, so there is nothing to mark stale.
    if (auto* donnees = static_cast<TParagrapheVerifie*>(bloc.userData())) {
      donnees->LiensAJour = false;
      donnees->ErreursAJour = false;
    }
    if (bloc == fin) break;
  }
}

// Brings one paragraph up to date, its links first, then its errors when a checker is given. A
// paragraph already current returns early. If the checker is not ready, AEchec is set and the
// paragraph stays stale, to be tried again.
void TQzSpellRichEdit::MettreAJourParagraphe(QTextBlock ABloc, ITalmeoSpellChecker* ACorrecteur,
                                            bool& AEchec) {
  static const QRegularExpression lien(QStringLiteral(R"((?:https?://|mailto:|www\.)[^\s<>"]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  auto* donnees = static_cast<TParagrapheVerifie*>(ABloc.userData());
  if (!donnees) {
    donnees = new TParagrapheVerifie;
    // The block takes ownership of the data and deletes it with the paragraph.
    ABloc.setUserData(donnees);
  }
  const bool verifier = ACorrecteur && (!donnees->ErreursAJour || donnees->Generation != FGeneration);
  if (donnees->LiensAJour && !verifier) return;
  const QString texte = ABloc.text();
  if (!donnees->LiensAJour) {
    donnees->Liens.clear();
    donnees->MarquesLiens.clear();
    for (auto it = lien.globalMatch(texte); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      int32_t fin = static_cast<int32_t>(m.capturedEnd());
      // A sentence's final punctuation is not part of the link.
      while (fin > m.capturedStart() && QStringLiteral(".,;:!?)").contains(texte[fin - 1])) --fin;
      // What LienOuvrable answers with an empty text for is neither underlined nor opened.
      if (LienOuvrable(texte.mid(m.capturedStart(), fin - m.capturedStart())).isEmpty()) continue;
      donnees->Liens.append({static_cast<int32_t>(m.capturedStart()), fin});
      QTextEdit::ExtraSelection marque = MarqueRichEdit(ABloc, static_cast<int32_t>(m.capturedStart()), fin);
      marque.format.setFontUnderline(true);
      marque.format.setForeground(TColorVersQColor(CouleurBleue(false)));
      donnees->MarquesLiens.append(marque);
    }
    donnees->LiensAJour = true;
  }
  if (!verifier) return;
  QList<TSpellingErrorRec> erreurs;
  if (!ACorrecteur->Verifier(texte, erreurs)) {
    AEchec = true;
    return;
  }
  donnees->Erreurs = erreurs;
  donnees->MarquesErreurs.clear();
  for (const TSpellingErrorRec& erreur : std::as_const(erreurs)) {
    if (erreur.CorrectiveAction == CORRECTIVE_ACTION_NONE) continue;
    QTextEdit::ExtraSelection marque = MarqueRichEdit(ABloc, static_cast<int32_t>(erreur.Start),
                                                      static_cast<int32_t>(erreur.Start + erreur.Length));
    const bool doublon = erreur.CorrectiveAction == CORRECTIVE_ACTION_DELETE;
    marque.format.setUnderlineStyle(doublon ? QTextCharFormat::DotLine : QTextCharFormat::WaveUnderline);
    marque.format.setUnderlineColor(doublon ? QColor(Qt::magenta) : QColor(Qt::red));
    donnees->MarquesErreurs.append(marque);
  }
  // Marked current only after a successful check, together with the generation it was made with.
  donnees->ErreursAJour = true;
  donnees->Generation = FGeneration;
}

// Each paragraph is checked once for its text: a keystroke checks again only the paragraph it changed. A word
// repeated across a paragraph end is not reported.
bool TQzSpellRichEdit::Parcourir(ITalmeoSpellChecker* ACorrecteur) {
  bool echec = false;
  QTextDocument* document = FEdit->document();
  // Every paragraph after a new generation (or before the first check); else those changed since the last check.
  const bool tout = FToutAVerifier || (ACorrecteur && FGenerationVerifiee != FGeneration);
  // A null checker means a search for links alone, over the same span of stale paragraphs. When
  // the whole text is walked, the paragraphs already current cost no more than a test.
  if (tout || !FPerimes.isNull()) {
    const QTextBlock fin = tout ? document->lastBlock() : document->findBlock(FPerimes.selectionEnd());
    for (QTextBlock bloc = tout ? document->begin() : document->findBlock(FPerimes.selectionStart());
         bloc.isValid() && !echec; bloc = bloc.next()) {
      MettreAJourParagraphe(bloc, ACorrecteur, echec);
      if (bloc == fin) break;
    }
  }
  // Leaves before the stale span is cleared, so that the next pass takes the same paragraphs
  // again.
  if (echec) return false;
  if (ACorrecteur) {
    // Links alone leave the changed paragraphs to check.
    FToutAVerifier = false;
    // Recorded once the whole text has passed; until then each pass with a checker starts from the
    // first paragraph.
    FGenerationVerifiee = FGeneration;
    FPerimes = QTextCursor();
  }
  // The lists in text positions, and the marks of the whole text, are gathered when asked for.
  FListesPerimees = true;
  FMarquesPerimees = true;
  AppliquerMarquesVisibles();
  return true;
}

// The marks of the paragraphs from APremier to ADernier: their errors, then their links.
QList<QTextEdit::ExtraSelection> TQzSpellRichEdit::MarquesDesParagraphes(const QTextBlock& APremier,
                                                                       const QTextBlock& ADernier) const {
  QList<QTextEdit::ExtraSelection> marques, liens;
  for (QTextBlock bloc = APremier; bloc.isValid(); bloc = bloc.next()) {
    if (const auto* donnees = static_cast<const TParagrapheVerifie*>(bloc.userData())) {
      // A paragraph waiting for its check shows no error marks, as they may no longer fit its
      // text; its link marks stay until they are searched again.
      if (donnees->ErreursAJour) marques.append(donnees->MarquesErreurs);
      liens.append(donnees->MarquesLiens);
    }
    if (bloc == ADernier) break;
  }
  marques.append(liens);
  return marques;
}

const QList<QTextEdit::ExtraSelection>& TQzSpellRichEdit::Marques() const {
  // Gathered at the first request after a check and then kept, since a long text has many
  // paragraphs to walk.
  if (FMarquesPerimees) {
    FMarques = MarquesDesParagraphes(FEdit->document()->begin(), FEdit->document()->lastBlock());
    FMarquesPerimees = false;
  }
  return FMarques;
}

// Only the marks of the paragraphs in view go to the edit: it compares and copies every mark it is given at each
// change, and a long text holds hundreds. Scrolling and resizing give it those of the new view.
void TQzSpellRichEdit::AppliquerMarquesVisibles() {
  if (!FEdit) return;
  const QRect vue = FEdit->viewport()->rect();
  FEdit->setExtraSelections(MarquesDesParagraphes(FEdit->cursorForPosition(vue.topLeft()).block(),
                                                  FEdit->cursorForPosition(vue.bottomRight()).block()));
}

// Checks now, without the timer. False means there is no registered checker, the field is disabled
// or read-only, or no dictionary is loaded.
bool TQzSpellRichEdit::VerifierOrthographe() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (!TSpellTalmeo::TryGet(correcteur) || !isEnabled() || FEdit->isReadOnly()) return false;
  return Parcourir(correcteur.get());
}

// Touches no paragraph: each one sees at its next visit that its own number differs. It starts no
// check, so callers follow it with ProgrammerVerification or VerifierOrthographe.
void TQzSpellRichEdit::OublierVerifications() { ++FGeneration; }

void TQzSpellRichEdit::RassemblerListes() const {
  if (!FListesPerimees) return;
  FErreurs.clear();
  FLiens.clear();
  for (QTextBlock bloc = FEdit->document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    const auto* donnees = static_cast<const TParagrapheVerifie*>(bloc.userData());
    if (!donnees) continue;
    const int32_t position = bloc.position();
    if (donnees->ErreursAJour) {
      // Taken by value because Start is shifted to a position in the whole text: an error at 3 in
      // a paragraph that begins at 20 becomes 23. The stored record must stay relative to its
      // paragraph.
      for (TSpellingErrorRec erreur : donnees->Erreurs) {
        erreur.Start += static_cast<uint32_t>(position);
        FErreurs.append(erreur);
      }
    }
    for (const auto& [debut, fin] : donnees->Liens) FLiens.append({debut + position, fin + position});
  }
  FListesPerimees = false;
}

const QList<TSpellingErrorRec>& TQzSpellRichEdit::Erreurs() const {
  // The reference returned is to the gathered list, which a later call fills again once a check
  // has made it stale.
  RassemblerListes();
  return FErreurs;
}

const QList<std::pair<int32_t, int32_t>>& TQzSpellRichEdit::Liens() const {
  RassemblerListes();
  return FLiens;
}

// The links at once when no check is pending; with one, after it.
void TQzSpellRichEdit::ChercherLiens() {
  if (!FMinuterieOrthographe.Active()) Parcourir(nullptr);
}

QString TQzSpellRichEdit::LienEn(int32_t APosition) const {
  for (const auto& [debut, fin] : Liens())
    if (APosition >= debut && APosition < fin) return FEdit->toPlainText().mid(debut, fin - debut);
  return {};
}

bool TQzSpellRichEdit::OuvrirLienEn(int32_t APosition) {
  const QString lien = LienEn(APosition);
  if (lien.isEmpty()) return false;
  OuvrirUrl(lien);
  return true;
}

bool TQzSpellRichEdit::ErreurSuivante(TSpellingErrorRec& AErreur) {
  // The dialog ignores and adds words between two steps.
  OublierVerifications();
  // The check runs at once, since the answer must reflect the words just ignored or added.
  if (!VerifierOrthographe() || Erreurs().isEmpty()) return false;
  const int32_t p = SelStart();
  // Takes the first error at or after the selection's start, else goes back to the first one. With
  // errors at 4 and 12, a start of 5 gives 12 and a start of 13 gives 4.
  if (p > 0) {
    for (const TSpellingErrorRec& erreur : Erreurs()) {
      if (static_cast<int32_t>(erreur.Start) >= p) {
        AErreur = erreur;
        return true;
      }
    }
  }
  AErreur = Erreurs().first();
  return true;
}

QStringList TQzSpellRichEdit::SuggestionsSelection(int32_t& AAction) {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (!TSpellTalmeo::TryGet(correcteur) || SelLength() == 0) return {};
  const QString t = Trim(SelText());
  const int32_t debut = SelStart();
  QStringList suggestions;
  for (const TSpellingErrorRec& erreur : Erreurs()) {
    // The selection must cover the error exactly, by start and by length. AAction is left as the
    // caller set it when no error matches.
    if (static_cast<int32_t>(erreur.Start) != debut || erreur.Length != static_cast<uint32_t>(t.size())) continue;
    AAction = erreur.CorrectiveAction;
    suggestions.clear();
    if (correcteur->Suggerer(erreur.Word, suggestions) && !suggestions.isEmpty()) break;
  }
  return suggestions;
}

bool TQzSpellRichEdit::RemplacerSelection(const QString& ATexte, bool AGarderDebut) {
  if (SelLength() == 0) return false;
  const QString selection = SelText();
  qsizetype fin = selection.size();
  while (fin > 0 && selection[fin - 1].unicode() <= u' ') --fin;
  // The blanks that end the selection are put back after the new text: replacing "mto " by "mot"
  // inserts "mot ", so the next word stays apart.
  const QString texte = ATexte + selection.mid(fin);
  const int32_t debut = SelStart();
  // The handler is silenced for this replacement, but Change still runs: the limit, the counter
  // and the next check follow as usual.
  ++FOnChangeSuspendu;
  FEdit->textCursor().insertText(texte);
  --FOnChangeSuspendu;
  if (AGarderDebut) SetSelection(debut, 0);
  return true;
}

void TQzSpellRichEdit::RemplacerPlage(int32_t ADebut, int32_t AFin, const QString& ATexte) {
  // Negative bounds mean that the context menu found no word, so there is nothing to replace.
  if (ADebut < 0 || AFin < 0) return;
  SetSelection(ADebut, AFin - ADebut);
  FEdit->textCursor().insertText(ATexte);
}

void TQzSpellRichEdit::ChoisirSuggestion(const QString& ASuggestion) {
  RemplacerPlage(FDebutMot, FFinMot, ASuggestion);
}

void TQzSpellRichEdit::EditerDictionnairesPersonnalises() {
  // A QPointer becomes null if the form is destroyed while it is open; the delete then does
  // nothing.
  QPointer<TFormEditCustomDicts> fiche = new TFormEditCustomDicts(FicheActive(nullptr));
  fiche->ShowModal();
  delete fiche.data();
  OublierVerifications();
  ProgrammerVerification();
}

void TQzSpellRichEdit::OuvrirParametresLangues() {
  // No settings page to open here: the dictionaries installed meanwhile are found by a rescan.
  IPtr<ITalmeoSpellChecker> correcteur;
  // Mode 1, unlike mode 0, also reads the user word files again.
  if (TSpellTalmeo::TryGet(correcteur)) correcteur->Actualiser(1);
  OublierVerifications();
  VerifierOrthographe();
}

bool TQzSpellRichEdit::AfficherCorrecteurAvance(const TRect& ARect, uint8_t AAlignHoriz, uint8_t AAlignVert,
                                                TProcValidationCorrection AOnValidation) {
  const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  if (!services) return false;
  const IPtr<IInstanciateurSpellRichEditDialog> fabrique =
      Supports<IInstanciateurSpellRichEditDialog>(services->InstanciateurDialogueRichEdit());
  if (!fabrique) return false;
  // Moving the focus to the dialog must not end the edit.
  TNotifyEvent finEdition = std::exchange(OnEndEdit, {});
  // The field may be destroyed while the dialog is open, so its members are touched afterwards
  // only if this pointer is still set.
  QPointer<TQzSpellRichEdit> moi(this);
  bool corrige = false;
  try {
    QString texteCorrige;
    corrige = fabrique->Executer(this, FMaxLength, ARect, AAlignHoriz, AAlignVert, GetTexte(), texteCorrige,
                                 OnCountChar, std::move(AOnValidation), {}, true);
    if (corrige && moi) SetTexte(texteCorrige);
  } catch (...) {
    // The handler taken away above has to come back on failure too, or the field would stop
    // reporting the end of its edits.
    if (moi) OnEndEdit = std::move(finEdition);
    throw;
  }
  if (moi) OnEndEdit = std::move(finEdition);
  return corrige;
}

// --- Context menu ---

void TQzSpellRichEdit::MettreAJourItemsEdition() {
  const bool selection = FEdit->textCursor().hasSelection();
  const bool modifiable = !FEdit->isReadOnly();
  FItemAnnuler->setEnabled(FEdit->document()->isUndoAvailable());
  FItemCouper->setEnabled(selection && modifiable);
  FItemCopier->setEnabled(selection);
  const QClipboard* pressePapier = QApplication::clipboard();
  FItemColler->setEnabled(modifiable && pressePapier && pressePapier->mimeData() &&
                          pressePapier->mimeData()->hasText());
  FItemSupprimer->setEnabled(modifiable && selection);
  // Disabled when the whole text is already selected; both sides are brought to the same line
  // breaks before they are compared.
  FItemSelectionnerTout->setEnabled(SelText() != SautsDeParagrapheLF(GetTexte()));
}

void TQzSpellRichEdit::MettreAJourMenus() {
  IPtr<ITalmeoSpellChecker> correcteur;
  const bool enregistre = TSpellTalmeo::TryGet(correcteur);
  // Without the counter band there is no button to reach the dictionary settings, so they appear
  // as a submenu here.
  FItemParametres->setVisible(!FShowCharCount && FSpellCheckingTalmeo &&
                              (!enregistre || correcteur->GetEtatActivation() != 0));
  if (enregistre && correcteur->GetEtatActivation() != 0) {
    ReconstruireMenuOptions();
    EchangerItemsDictionnaires();
  }
}

// Prepares the menu for the word clicked or under the caret, and selects that word. False leaves
// the view to its standard menu; true with FMotMenu empty shows the editing items without
// spelling.
bool TQzSpellRichEdit::PreparerMenuContextuel(const QPoint& APointEcran, bool AClavier) {
  MasquerInfoBulle();
  if (FEdit->isReadOnly() || !isEnabled()) return false;
  MettreAJourMenus();
  MettreAJourItemsEdition();
  // actions() returns a copy of the list, so items can be removed during the loop. Those removed
  // are the suggestions and their separator from the last opening.
  for (QAction* item : FMenuContextuel->actions()) {
    const auto* menuItem = dynamic_cast<TMenuItem*>(item);
    const bool permanent =
        menuItem ? menuItem->Tag == TagItemPermanent : item->property("TagRichEdit").toInt() == TagItemPermanent;
    if (!permanent) {
      FMenuContextuel->removeAction(item);
      item->deleteLater();
    }
  }
  FMotMenu.clear();
  // -1 stands for no word; RemplacerPlage ignores such a range.
  FDebutMot = FFinMot = -1;
  FItemAjouter->setVisible(false);
  FItemEffacerDuplique->setVisible(false);
  FItemCorrecteurAvance->setVisible(false);
  if (!PeutVerifier()) return true;
  FItemCorrecteurAvance->setVisible(AvecCorrecteurAvance && !OnCountChar);
  // No word lookup over a selection of several words.
  const QString selection = SelText();
  // The last character is not tested, so a single word selected with the space after it is still
  // looked up.
  for (qsizetype i = 0; i + 1 < selection.size(); ++i)
    if (selection[i].isSpace()) return true;
  if (AClavier) {
    if (FEdit->textCursor().hasSelection()) SetSelection(SelStart(), 0);
  } else {
    // A right click does not move the caret by itself; it is placed at the click so that the word
    // found is the one under the mouse.
    QTextCursor c = FEdit->cursorForPosition(FEdit->viewport()->mapFromGlobal(APointEcran));
    FEdit->setTextCursor(c);
  }
  ChercherMotSousCurseur();
  if (FMotMenu.isEmpty()) return true;
  SetSelection(FDebutMot, FFinMot - FDebutMot);
  PreparerItemsOrthographe();
  // Done a second time because the word has just been selected, which enables cut, copy and
  // delete.
  MettreAJourItemsEdition();
  return true;
}

// Widens from the caret to the blanks on both sides, then strips the edge characters. In "dit
// (mot), puis" with the caret at 6, the span 4 to 10 is "(mot),", and stripping leaves 5 to 8,
// "mot". FMotMenu and its bounds stay as the caller reset them when nothing is found.
void TQzSpellRichEdit::ChercherMotSousCurseur() {
  const QTextCursor c = FEdit->textCursor();
  const QTextBlock bloc = c.block();
  const QString ligne = bloc.text();
  int32_t colonne = c.positionInBlock();
  // With a blank just before the caret, the search starts one character further on: in "le chat"
  // at column 3 it starts from 4 and finds "chat". The next line brings the column back when that
  // passes the end of the line.
  if (colonne >= 1 && colonne <= ligne.size() && ligne[colonne - 1].isSpace()) ++colonne;
  colonne = std::min<int32_t>(colonne, static_cast<int32_t>(ligne.size()));
  int32_t debut = colonne;
  int32_t fin = colonne;
  while (debut > 0 && !ligne[debut - 1].isSpace()) --debut;
  while (fin < ligne.size() && !ligne[fin].isSpace()) ++fin;
  while (debut < fin && EstBordDeMotRichEdit(ligne[debut])) ++debut;
  while (fin > debut && EstBordDeMotRichEdit(ligne[fin - 1])) --fin;
  // A single character is not treated as a word.
  if (fin - debut < 2) return;
  FMotMenu = ligne.mid(debut, fin - debut);
  FDebutMot = bloc.position() + debut;
  FFinMot = bloc.position() + fin;
}

void TQzSpellRichEdit::PreparerItemsOrthographe() {
  for (const TSpellingErrorRec& erreur : Erreurs()) {
    // Only an error on exactly the selected word decides which items show. A repetition offers its
    // deletion, an unknown word its addition to the dictionary.
    if (static_cast<int32_t>(erreur.Start) != FDebutMot ||
        static_cast<int32_t>(erreur.Length) != FFinMot - FDebutMot)
      continue;
    if (erreur.CorrectiveAction == CORRECTIVE_ACTION_DELETE) FItemEffacerDuplique->setVisible(true);
    if (erreur.CorrectiveAction == CORRECTIVE_ACTION_GET_SUGGESTIONS ||
        erreur.CorrectiveAction == CORRECTIVE_ACTION_REPLACE)
      FItemAjouter->setVisible(true);
  }
  IPtr<ITalmeoSpellChecker> correcteur;
  QStringList suggestions;
  // Suggestions are asked for whether or not the word was reported, and are added at the end of
  // the menu without the permanent tag, so the next opening removes them.
  if (!TSpellTalmeo::TryGet(correcteur) || !correcteur->Suggerer(FMotMenu, suggestions)) return;
  FMenuContextuel->addSeparator();
  for (const QString& suggestion : std::as_const(suggestions))
    FMenuContextuel->AjouterItem(suggestion, [this, suggestion](QObject*) { ChoisirSuggestion(suggestion); });
}

// --- Options menu ---

void TQzSpellRichEdit::ReconstruireMenuOptions() {
  IPtr<ITalmeoSpellChecker> correcteur;
  if (!TSpellTalmeo::TryGet(correcteur) || correcteur->GetEtatActivation() == 0) return;
  // The items may stand in either menu (see EchangerItemsDictionnaires); the options menu owns them.
  for (QMenu* menu : {static_cast<QMenu*>(FMenuOptions), static_cast<QMenu*>(FSousMenuParametres)}) {
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
      menu->removeAction(item);
      // The submenu entry belongs to its own menu, not to the options menu, and goes with it
      // below.
      if (item->parent() == FMenuOptions) delete item;
    }
  }
  qDeleteAll(FMenuOptions->findChildren<TQzPopupMenu*>(Qt::FindDirectChildrenOnly));
  const TColor couleur = CouleurTexte(true);
  FMenuOptions->AjouterItemGlyphe(
      QzSpellRichEdit_RS_DictionnairesPersonnalises.Texte(),
      TypeInfoChar::CreateBasic(GlypheDictionnairesPersonnalises, couleur, TypeVornFontState::efsNormal,
                                TypeVornFontRatio::rNormal),
      [this](QObject*) { EditerDictionnairesPersonnalises(); });
  FMenuOptions->AjouterItemGlyphe(
      QzSpellRichEdit_RS_AjoutSuppressionLangues.Texte(),
      TypeInfoChar::CreateBasic(GlypheLangues, couleur, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
      [this](QObject*) { OuvrirParametresLangues(); });
  // Rescans before listing, so that the menu offers the languages present now.
  correcteur->Actualiser(0);
  TListeFileDicObj* dictionnaires = nullptr;
  if (!correcteur->TryGetDictionnaires(dictionnaires) || !dictionnaires) return;
  TQzPopupMenu* sousMenu = nullptr;
  QActionGroup* groupe = nullptr;
  const QString active = correcteur->GetLangueActive();
  for (TFileDicObj* dico : std::as_const(*dictionnaires)) {
    // Entries whose language has vanished stay in the checker's list with this flag off, and must
    // not be offered.
    if (!dico->IsALang() || !dico->RepertoireDicoIdentifie) continue;
    // Made for the first language kept, so no empty submenu appears when there is none.
    if (!sousMenu) {
      sousMenu = new TQzPopupMenu(FMenuOptions);
      sousMenu->setTitle(QzSpellRichEdit_RS_DictionnaireActif.Texte());
      FMenuOptions->addMenu(sousMenu);
      // An action group is exclusive by default: checking one language unchecks the others.
      groupe = new QActionGroup(sousMenu);
    }
    const QString caption = dico->Default ? dico->UIName + u' ' + QzSpellRichEdit_RS_ParDefaut.Texte() : dico->UIName;
    TMenuItem* item = sousMenu->AjouterItem(caption, {});
    item->setCheckable(true);
    item->setActionGroup(groupe);
    item->setChecked(dico->DictLangName == active);
    // The click comes later, so the handler keeps copies of the texts instead of a pointer into
    // the checker's list.
    const QString langue = dico->DictLangName;
    const QString nom = dico->UIName;
    item->OnClick = [this, langue, nom](QObject* ASender) {
      IPtr<ITalmeoSpellChecker> c;
      if (!TSpellTalmeo::TryGet(c)) return;
      c->ActiverDictionnaire(langue);
      auto* choisi = dynamic_cast<QAction*>(ASender);
      // ActiverDictionnaire returns nothing; comparing the active language afterwards tells
      // whether the choice took effect. If it did not, the user is told and the menu is built
      // again, which checks the language still active.
      if (c->GetLangueActive() != langue) {
        if (choisi) choisi->setChecked(false);
        MessageAlerteAvecTitre(TGenHTML::SpellCheckerNotSupported(nom, PageParametresLangues),
                               QzSpellRichEdit_RS_Correcteur.Texte(),
                               TypeOptionsMessageSimple{TypeOptionMessageSimple::omsHTML});
        ReconstruireMenuOptions();
        EchangerItemsDictionnaires();
        return;
      }
      if (choisi) choisi->setChecked(true);
      // The new language judges every paragraph afresh.
      OublierVerifications();
      ProgrammerVerification();
    };
  }
}

// Moves the items, without making new ones, to the menu that can be opened: the button's when the
// counter shows, else the submenu of the context menu. Moving does not change their owner, which
// is how the next rebuild recognises them.
void TQzSpellRichEdit::EchangerItemsDictionnaires() {
  if (FShowCharCount) {
    const QList<QAction*> items = FSousMenuParametres->actions();
    // Each item goes in before the entry that was first at the start, so they keep their order
    // ahead of it; with an empty menu this is null and they are appended.
    QAction* avant = FMenuOptions->actions().value(0);
    for (QAction* item : items) {
      FSousMenuParametres->removeAction(item);
      FMenuOptions->insertAction(avant, item);
    }
  } else {
    const QList<QAction*> items = FMenuOptions->actions();
    for (QAction* item : items) {
      FMenuOptions->removeAction(item);
      FSousMenuParametres->addAction(item);
    }
  }
}
