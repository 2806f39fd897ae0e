#pragma once
// TQzSpellRichEdit: the multi-line free-text field of the console's forms. A frame around a plain-text
// QPlainTextEdit; the frame paints an optional caption band above the text, a counter band under it (count,
// limit, caret position, the line-break hint, the overwrite indicator and the spell button) and a 1-pixel
// border. It adds a placeholder, an automatic height, a hard limit (MaxLength) on typing and pasting with a tip
// that explains it, a soft limit (LongueurLimite) for the spelling dialog, plain-text paste and detected links.
//
// Spelling goes through the application's checker (TSpellTalmeo): 500 ms after the last change the text is
// checked and its errors marked (a red wave, a dotted magenta line under a repeated word). The marks are extra
// selections of the view, never formats of the document: they neither enter the undo history nor move the
// selection. Each paragraph keeps what its last check found; a change makes only the paragraphs it touched
// stale, so that a keystroke in a long text asks the checker for one paragraph (a word repeated across a
// paragraph end is therefore not reported). The context menu offers suggestions, adding to the dictionary and the
// spelling dialog; the spell button opens the dictionaries menu. Without a registered checker the field is a
// plain one.
//
// Timers: 100 the pending check, 101 the automatic height (50 ms), 102 the tip's watch (100-ms tick).
// Texts cross the interface with CR LF breaks; a paragraph end counts as one character.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Orthographe/I_SpellRichEditDialog.h"
#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Bulles/QzInfoTypeWindow.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QTextCursor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QTextBlock;
class TQzPopupMenu;
class TMenuItem;
class TCanvasPeintre;

ORQ_TEXTE(QzSpellRichEdit_RS_SautDeLigne, "Saut de ligne : Maj+Entrée")
ORQ_TEXTE(QzSpellRichEdit_RS_Remplacement, "Remplacement")
ORQ_TEXTE(QzSpellRichEdit_RS_LimiteCaracteres_D, "Le nombre de caractères est limité à %d")
ORQ_TEXTE(QzSpellRichEdit_RS_AjouterAuDictionnaire, "Ajouter au dictionnaire")
ORQ_TEXTE(QzSpellRichEdit_RS_EffacerMotDuplique, "Effacer mot dupliqué")
ORQ_TEXTE(QzSpellRichEdit_RS_ParametresDictionnaires, "Paramètres des dictionnaires")
ORQ_TEXTE(QzSpellRichEdit_RS_Annuler, "Annuler")
ORQ_TEXTE(QzSpellRichEdit_RS_Couper, "Couper")
ORQ_TEXTE(QzSpellRichEdit_RS_Copier, "Copier")
ORQ_TEXTE(QzSpellRichEdit_RS_Coller, "Coller")
ORQ_TEXTE(QzSpellRichEdit_RS_Supprimer, "Supprimer")
ORQ_TEXTE(QzSpellRichEdit_RS_SelectionnerTout, "Sélectionner tout")
ORQ_TEXTE(QzSpellRichEdit_RS_CorrecteurAvance, "Afficher le correcteur avancé")
ORQ_TEXTE(QzSpellRichEdit_RS_DictionnairesPersonnalises, "Dictionnaires personnalisés")
ORQ_TEXTE(QzSpellRichEdit_RS_AjoutSuppressionLangues, "Ajout/Suppression de Langues")
ORQ_TEXTE(QzSpellRichEdit_RS_DictionnaireActif, "Dictionnaire actif")
ORQ_TEXTE(QzSpellRichEdit_RS_ParDefaut, "(par défaut)")
ORQ_TEXTE(QzSpellRichEdit_RS_CorrecteurDesactive, "Le correcteur orthographique a été désactivé.")
ORQ_TEXTE(QzSpellRichEdit_RS_Reactiver, "Souhaitez-vous le réactiver ?")
ORQ_TEXTE(QzSpellRichEdit_RS_Correcteur, "Correcteur orthographique")

class TQzSpellRichEdit : public QWidget, public IHoteDrawControl {
 public:
  static constexpr int32_t DelaiVerificationMs = 500;
  static constexpr int32_t DelaiHauteurMs = 50;
  static constexpr int32_t TicInfoBulleMs = 100;
  static constexpr int32_t DureeInfoBulleMs = 3000;

  explicit TQzSpellRichEdit(QWidget* AParent = nullptr);
  ~TQzSpellRichEdit() override;

  // The text view inside the frame (forms filter its keys).
  QPlainTextEdit* Edit() const;

  // --- Properties ---
  bool AutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool AValeur);
  bool SpellCheckingTalmeo() const { return FSpellCheckingTalmeo; }
  void SetSpellCheckingTalmeo(bool AValeur);
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& AValeur);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValeur);
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool AValeur);
  // Links detected in the text show their target as a hint.
  bool ShowURLHint() const { return FShowURLHint; }
  void SetShowURLHint(bool AValeur) { FShowURLHint = AValeur; }
  bool ShowCharCount() const { return FShowCharCount; }
  void SetShowCharCount(bool AValeur);
  int32_t MaxVisibleLines() const { return FMaxVisibleLines; }
  void SetMaxVisibleLines(int32_t AValeur);
  // Hard limit in characters, 0 for none.
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t AValeur);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool AValeur);
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool AValeur);
  bool ReadOnly() const;
  void SetReadOnly(bool AValeur);
  // The text's font (the bands write in Arial at its size); the line height follows it.
  const TPoliceCanevas& Police() const { return FPolice; }
  void SetPolice(const TPoliceCanevas& APolice);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  // Soft limit, 0 for none: the spelling dialog cuts the text to it.
  int32_t LongueurLimite() const { return FLongueurLimite; }
  void SetLongueurLimite(int32_t AValeur);
  // Whether the context menu may offer the spelling dialog (its own editor may not).
  bool AvecCorrecteurAvance = true;

  TOnCountCharProc OnCountChar;
  TNotifyEvent OnChange;
  TNotifyEvent OnKillFocus;  // every loss of focus, before the end of edit
  TNotifyEvent OnEndEdit;    // once when the focus leaves after a change

  // --- Text ---
  QString GetTexte() const;
  void SetTexte(const QString& ATexte);
  // SetTexte without OnChange; the field then counts as unchanged.
  void SetTexteInitial(const QString& ATexte);
  void SetTexteIndicatif(const QString& ATexte);
  const QString& TexteIndicatif() const { return FTexteIndicatif; }
  bool EstModifie() const { return FEtatModification != 0; }
  // GetTexte cut to LongueurLimite when it is longer.
  QString GetTexteLimite() const;
  // The limit (MaxLength, else LongueurLimite) is set and the count exceeds it.
  bool DepasseLongueurLimite() const;
  // The character count, each paragraph end counting as one.
  int32_t NombreCaracteres() const;
  int32_t SelStart() const;
  int32_t SelLength() const;
  void SetSelection(int32_t ADebut, int32_t ALongueur);
  QString SelText() const;
  bool Remplacement() const { return FRemplacement; }

  // --- Counter and layout ---
  const TCountCharInfo& Compteur() const { return FCompteur; }
  TColor CouleurCompteur() const;
  int32_t HauteurLigne() const { return FHauteurLigne; }
  int32_t HauteurBande() const;
  bool CompteurAffiche() const;
  // Where the text view lies in the frame.
  QRect RectTexte() const;
  QRect RectBandeCompteur() const;
  // Paints the bands, the border and their texts (the spell button apart).
  void DessinerDecorations(ICanvas& ACanvas);
  // A counter band fits when three lines are lower than AHauteur plus the frame's allowance.
  static bool CompteurAffichable(int32_t AHauteur, int32_t AHauteurLigne, bool AAvecBordure);
  // The automatic height: max(3, lines) lines, the frame, the counter and caption bands.
  static int32_t HauteurAutomatique(int32_t ALignes, int32_t AHauteurLigne, bool AAvecBordure, bool AAvecCompteur,
                                    bool AAvecCaption, int32_t AHauteurBande);
  // Computes the height now (ANouvelleLigne: for a line about to be inserted).
  void CalculerHauteurAuto(bool ANouvelleLigne = false);

  // --- Spelling ---
  bool VerifierOrthographe();
  // The next check asks the checker again for every paragraph (after a dictionary changed).
  void OublierVerifications();
  void ProgrammerVerification();
  bool ErreurSuivante(TSpellingErrorRec& AErreur);
  QStringList SuggestionsSelection(int32_t& AAction);
  bool RemplacerSelection(const QString& ATexte, bool AGarderDebut);
  void EditerDictionnairesPersonnalises();
  void OuvrirParametresLangues();
  bool AfficherCorrecteurAvance(const TRect& ARect, uint8_t AAlignHoriz, uint8_t AAlignVert,
                                TProcValidationCorrection AOnValidation);
  const QList<TSpellingErrorRec>& Erreurs() const;
  // The marks on screen: spelling errors, then links.
  const QList<QTextEdit::ExtraSelection>& Marques() const;
  // The links found in the text: [start, end) positions.
  const QList<std::pair<int32_t, int32_t>>& Liens() const;

  // --- Menus and spell button ---
  TQzPopupMenu* MenuContextuel() const { return FMenuContextuel; }
  TQzPopupMenu* MenuOptions() const { return FMenuOptions; }
  // Fills the context menu for a request at APointEcran (AClavier: from the keyboard); false when the
  // platform's own menu applies (read-only or disabled field).
  bool PreparerMenuContextuel(const QPoint& APointEcran, bool AClavier);
  // The word under the caret and its [start, end) positions; empty and -1 when none.
  const QString& MotMenu() const { return FMotMenu; }
  void ReconstruireMenuOptions();
  void ClicBoutonCorrecteur();
  TDrawButton* BoutonCorrecteur() const { return FBouton; }
  QRect RectBouton() const;

  // --- Tip ---
  void AfficherInfoBulle(const QString& ATexte);
  void MasquerInfoBulle();
  TInfoTipWindow* InfoBulle() const { return FInfoBulle; }

  TMinuterieFenetre& MinuterieOrthographe() { return FMinuterieOrthographe; }
  TMinuterieFenetre& MinuterieHauteur() { return FMinuterieHauteur; }
  TMinuterieFenetre& MinuterieInfoBulle() { return FMinuterieInfoBulle; }

  // IHoteDrawControl
  void ZoneDessinee(const TRect& ARect, bool ASurSuperposition) override;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  class TZoneTexte;
  friend class TZoneTexte;

  // Key handling of the view; true when the key is consumed.
  bool ToucheEnfoncee(QKeyEvent* AEvenement);
  void ApresTouche(QKeyEvent* AEvenement);
  void Coller(const QString& APressePapier);
  bool Plein() const;
  void Change();
  void AppliquerLimite();
  void CalculerCompteur();
  void Disposer();
  TPoliceCanevas PoliceBandes() const;
  void FinEdition();
  void ChercherLiens();
  class TParagrapheVerifie;
  void ParagraphesChanges(int32_t APosition, int32_t AAjoutes);
  void MettreAJourParagraphe(QTextBlock ABloc, ITalmeoSpellChecker* ACorrecteur, bool& AEchec);
  // Brings the stale paragraphs up to date (their spelling too with a checker) and shows the marks; false when
  // the checker could not check.
  bool Parcourir(ITalmeoSpellChecker* ACorrecteur);
  void AppliquerMarquesVisibles();
  QList<QTextEdit::ExtraSelection> MarquesDesParagraphes(const QTextBlock& APremier, const QTextBlock& ADernier) const;
  bool OuvrirLienEn(int32_t APosition);
  // The link's text at a position of the text, empty outside links.
  QString LienEn(int32_t APosition) const;
  void MettreAJourBouton();
  void AppliquerCouleurFond();
  void EffacerSurvolBouton();
  void MettreAJourMenus();
  void MettreAJourItemsEdition();
  void ChercherMotSousCurseur();
  void PreparerItemsOrthographe();
  void ChoisirSuggestion(const QString& ASuggestion);
  void RemplacerPlage(int32_t ADebut, int32_t AFin, const QString& ATexte);
  void ChoisirDictionnaire(TFileDicObj* ADico, TMenuItem* AItem);
  void EchangerItemsDictionnaires();
  bool PeutVerifier() const;
  static TColor CouleurMemo(TypeMemoFontColor ACouleur);

  TZoneTexte* FEdit = nullptr;
  bool FAutoTrim = true;
  bool FSpellCheckingTalmeo = true;
  QString FCaption;
  bool FShowCaption = false;
  bool FShowBorder = true;
  bool FShowCharCount = true;
  bool FShowURLHint = true;
  int32_t FMaxVisibleLines = 0;
  int32_t FMaxLength = 0;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FAutoSize = false;
  int32_t FLongueurLimite = 0;

  TPoliceCanevas FPolice;
  TCountCharInfo FCompteur;
  bool FCompteurChangeParEvenement = false;
  int32_t FLargeurCompteur = 0;
  int32_t FLargeurSautDeLigne = 0;
  QString FTexteIndicatif;
  int32_t FEtatModification = 0;  // 0 unchanged, 1 changed, 2 end of edit told
  bool FVide = true;
  bool FRemplacement = false;
  int32_t FHauteurLigne = 0;
  bool FChangementHauteur = false;
  bool FTexteParCode = false;
  // The field comes on screen with its caret at the start: at its first showing and after it was itself hidden
  // (its window hidden and shown again leaves the caret where it was).
  bool FCaretAuDebutAuProchainAffichage = true;
  int32_t FOnChangeSuspendu = 0;

  TMinuterieFenetre FMinuterieOrthographe{this};
  TMinuterieFenetre FMinuterieHauteur{this};
  TMinuterieFenetre FMinuterieInfoBulle{this};
  QPointer<TInfoTipWindow> FInfoBulle;
  int32_t FAgeInfoBulle = 0;
  QPoint FPositionInfoBulle;

  void RassemblerListes() const;
  mutable QList<TSpellingErrorRec> FErreurs;
  mutable bool FListesPerimees = false;
  // Bumped when the dictionaries change: every paragraph is checked again.
  uint32_t FGeneration = 0;
  uint32_t FGenerationVerifiee = 0;
  bool FToutAVerifier = true;
  // The paragraphs changed since the last check (a null cursor: none).
  QTextCursor FPerimes;
  mutable QList<QTextEdit::ExtraSelection> FMarques;
  mutable bool FMarquesPerimees = false;
  mutable QList<std::pair<int32_t, int32_t>> FLiens;
  QString FMotMenu;
  int32_t FDebutMot = -1;
  int32_t FFinMot = -1;

  // The spell button, painted on its own pictures and copied into the counter band.
  QImage FFondBouton;
  QImage FSurvolBouton;
  std::unique_ptr<TCanvasPeintre> FCanvasBouton;
  std::unique_ptr<TCanvasPeintre> FCanvasBoutonAlt;
  TDrawButton* FBouton = nullptr;  // owned: freed by the destructor

  TQzPopupMenu* FMenuContextuel = nullptr;
  TQzPopupMenu* FMenuOptions = nullptr;
  TMenuItem* FItemAjouter = nullptr;
  TMenuItem* FItemEffacerDuplique = nullptr;
  TMenuItem* FItemParametres = nullptr;
  TQzPopupMenu* FSousMenuParametres = nullptr;
  TMenuItem* FItemAnnuler = nullptr;
  TMenuItem* FItemCouper = nullptr;
  TMenuItem* FItemCopier = nullptr;
  TMenuItem* FItemColler = nullptr;
  TMenuItem* FItemSupprimer = nullptr;
  TMenuItem* FItemSelectionnerTout = nullptr;
  TMenuItem* FItemCorrecteurAvance = nullptr;
};
