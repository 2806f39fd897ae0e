/*
 * Turns an HTML string into a tree of block and inline nodes, with the document itself as root,
 * and keeps the colours, font, zoom and registered objects that go with it. A caller stores the
 * source with SetHTMLString, then runs PrepareDocument, which strips declarations, cuts the source
 * at its tags, builds nodes through OpenTag, CloseTag and AddText, and finally repairs tables.
 * Parents own their children, while FFlatChildNodes and FOuverts hold bare pointers to the same
 * nodes, so an edit must keep all three in step. FOuverts is filled only during a parse and
 * decides where the next tag or text goes.
 */
#include "Dessin/HtmlDocument.h"

#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/Encodages.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace {

Q_LOGGING_CATEGORY(categorieDocumentHtml, "orq.html")

inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);

// Separates a real tag from a "<" used as text: in "a < b" a space follows, so the sign stays in
// the text. A "<" at the very end counts as a tag, whose empty name OpenTag then ignores.
bool EstDebutBalise(const QString& ATexte, qsizetype AApres, qsizetype AFin) {
  if (AApres >= AFin) return true;
  const QChar c = ATexte[AApres];
  return c == u'/' || c.isLetter();
}

}  // namespace

THtmlDocument::THtmlDocument() : THtmlBlock(TypeHtmlBlock::hbDiv) {
  // The root is its own document, so code that goes through FDocument works on it as on the other
  // nodes.
  FDocument = this;
  FEntitesHtml = GetEntitesHtml();
  FJeuCouleur = TJeuxCouleurs{CouleurRGB(0xE2E2E2), CouleurRGB(0xD9DBDC), CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B),
                              QStringLiteral("NEUTRE")};
  Reset();
}

// OnDestroy runs first, while the tree still exists. The nodes are then freed here because the
// child list belongs to a base class and would otherwise outlive the members declared in
// THtmlDocument.
THtmlDocument::~THtmlDocument() {
  if (OnDestroy) OnDestroy(this);
  ViderNoeuds();
}

// Empties the source and the nodes and restores the default font, but leaves the zoom, margin,
// automatic colour setting and registered objects as they are.
void THtmlDocument::Reset() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  FLoaded = false;
  FTxtOverflowAttribute = TypeTxtOverflowAttr::toaEllipsis;
  FWhiteSpace = TypeWhiteSpace::whsNormal;
  SetDefaultFont(QStringLiteral("Arial"), 8, {});
  FHTMLString.clear();
  OublierTextesBruts(false);
  FColors[TypeFontColorStyle::fcsFont] = clWindowText;
  ViderNoeuds();
  FVClEnabled = true;
  FOverrideFtClr = 0;
}

// The size is in points. Changes to the font, the zoom and the tree all call PlacementPerime, and
// a new setter of that kind has to do the same.
void THtmlDocument::SetDefaultFont(const QString& AFontName, int32_t AFontSize, TFontStyles AFontStyles) {
  PlacementPerime();
  FftName = AFontName;
  FftSize = AFontSize;
  FFtUnit = TypeParamUnit::puPt;
  FftStyles = AFontStyles;
}

// Only stores the source; nodes appear once PrepareDocument runs. Reset has to come first, since
// it clears FHTMLString.
void THtmlDocument::SetHTMLString(const QString& AValue) {
  Reset();
  FHTMLString = AValue;
}

// Reset also drops the source and the nodes, so this must be called before SetHTMLString, not
// after it.
void THtmlDocument::SetCouleursAuto(bool AValue) {
  FCouleursAuto = AValue;
  Reset();
}

void THtmlDocument::SetZoomFactor(double AValue) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too; the
  // previous zoom then stays.
  if (!(AValue >= 0.25 && AValue <= 8.0)) return;
  const double arrondi = std::round(AValue);
  // Snaps to a whole factor when within 0.1 of it: 1.95 becomes 2, while 1.25 is 0.25 away from 1
  // and is kept. The lower bound of 0.25 is too far from 0 to be snapped to it.
  FZoomFactor = static_cast<float>(std::fabs(arrondi - AValue) <= 0.1 ? arrondi : AValue);
  PlacementPerime();
}

// A stored margin of -1 means the default of 3; 0 is a real value and gives no margin. The scaling
// applies to both cases.
int32_t THtmlDocument::DocMargin() const { return RealDPISize(FDocMargin == -1 ? 3 : FDocMargin); }

QSize THtmlDocument::TextExtentCanevas(const QString& ATexte) const {
  return FCanvas ? FCanvas->TextExtent(ATexte) : QSize(0, 0);
}

// The map does not own the objects. Registering null removes the entry, and registering a known
// identifier again replaces its object.
void THtmlDocument::EnregistrerObjet(int64_t AIdentifiant, QObject* AObjet) {
  if (AObjet)
    FObjets.insert(AIdentifiant, QPointer<QObject>(AObjet));
  else
    FObjets.remove(AIdentifiant);
}

QObject* THtmlDocument::ObjetEnregistre(int64_t AIdentifiant) const {
  const auto it = FObjets.constFind(AIdentifiant);
  // The QPointer turns null when its object is destroyed, so null means either an unknown
  // identifier or an object that has since gone.
  return it == FObjets.constEnd() ? nullptr : it->data();
}

// ---------------------------------------------------------------------------------------------------------------
// Colours

TColor THtmlDocument::AutoBackColor() const { return FCouleursAuto ? CouleurFond() : clWhite; }
TColor THtmlDocument::AutoFrameColor() const { return FCouleursAuto ? CouleurFondTitre() : CouleurRGB(0x808080); }
TColor THtmlDocument::AutoChipsColor() const {
  return FCouleursAuto && EstThemeSombre() ? CouleurRGB(0x797676) : CouleurRGB(0xC0C0C0);
}
// Uses the same two greys as AutoChipsColor with their roles swapped, so the hovered state always
// differs from the resting one.
TColor THtmlDocument::AutoChipsHoverColor() const {
  return FCouleursAuto && EstThemeSombre() ? CouleurRGB(0xC0C0C0) : CouleurRGB(0x797676);
}
TColor THtmlDocument::AutoDisabledTextColor() const { return FCouleursAuto ? CouleurTexte(false) : clGrayText; }
TColor THtmlDocument::AutoInputTextColor() const { return FCouleursAuto ? CouleurPremierPlan() : clBlack; }

// The order of the tests matters. Red, green and blue come before the general selection test
// because they have their own selected variants; any other colour gives way to the selection text
// colour. Only unselected text reaches the black, link and grey replacements, and an unlisted
// colour passes through unchanged.
TColor THtmlDocument::MapColor(TColor AColor) const {
  if (!FCouleursAuto) return AColor;
  if (AColor == clRed) return CouleurRouge(FSelected);
  if (AColor == clGreen) return CouleurVerte(FSelected);
  if (AColor == clBlue) return CouleurBleue(FSelected);
  if (FSelected) return CouleurTexteSelection();
  if (AColor == clBlack || AColor == clNone || AColor == clWindowText) return CouleurTexte(true);
  if (AColor == CouleurLienFixe) return CouleurLien();
  if (AColor == clGrayText) return CouleurFondTitre();
  return AColor;
}

// Accepts null and answers false for it, which lets callers pass a parent without checking it.
// EstBloc must be tested before the cast, since BlockType exists only on blocks.
bool THtmlDocument::TestBlockType(const THtmlContent* AHC, TypeHtmlsBlock ATypes) {
  return AHC && AHC->EstBloc() && ATypes.Contient(static_cast<const THtmlBlock*>(AHC)->BlockType());
}

bool THtmlDocument::TestInLineType(const THtmlContent* AHC, TypeHtmlsInLine ATypes) {
  return AHC && !AHC->EstBloc() && ATypes.Contient(static_cast<const THtmlInLine*>(AHC)->InLineType());
}

// ---------------------------------------------------------------------------------------------------------------
// Tree edits

void THtmlDocument::AttacherNoeud(THtmlContent* AParent, std::unique_ptr<THtmlContent> AEnfant) {
  THtmlContent* noeud = AEnfant.get();
  noeud->FParent = AParent;
  noeud->FParentBlock = nullptr;
  noeud->FDocument = this;
  // Depth counts from 1 for children of the document; OpenTag compares it with ProfondeurMaxHtml.
  noeud->FProfondeur = AParent == this ? 1 : AParent->FProfondeur + 1;
  AParent->FChildNodes.push_back(std::move(AEnfant));
  // Appending keeps the flat list in document order during a parse, with a parent ahead of its
  // descendants, which ReparerTables relies on.
  FFlatChildNodes.push_back(noeud);
  PlacementPerime();
  if (FAnalyseEnCours && noeud->FState == TypeBlockState::opened) FOuverts.push_back(noeud);
}

// Removes only the bare pointer; the node stays alive in its parent's child list.
void THtmlDocument::RetirerDeLaListe(THtmlContent* ANoeud) {
  const auto it = std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), ANoeud);
  if (it != FFlatChildNodes.end()) FFlatChildNodes.erase(it);
  PlacementPerime();
}

void THtmlDocument::DeplacerNoeudAvant(THtmlContent* ANoeud, THtmlContent* AAvant) {
  THtmlContent* ancien = ANoeud->FParent;
  THtmlContent* nouveau = AAvant->FParent;
  if (!ancien || !nouveau || ANoeud == AAvant) return;
  auto& enfants = ancien->FChildNodes;
  const auto it = std::find_if(enfants.begin(), enfants.end(), [&](const auto& e) { return e.get() == ANoeud; });
  if (it == enfants.end()) return;
  // Ownership is held here while the node is between two lists; erasing the entry without this
  // would destroy it.
  std::unique_ptr<THtmlContent> detache = std::move(*it);
  enfants.erase(it);
  RetirerDeLaListe(ANoeud);
  auto& cible = nouveau->FChildNodes;
  // Searched only after the erase above: when both nodes share a parent, the two lists are the
  // same vector and an earlier iterator would no longer be valid.
  const auto position = std::find_if(cible.begin(), cible.end(), [&](const auto& e) { return e.get() == AAvant; });
  cible.insert(position, std::move(detache));
  const auto dansListe = std::find(FFlatChildNodes.begin(), FFlatChildNodes.end(), AAvant);
  FFlatChildNodes.insert(dansListe, ANoeud);
  PlacementPerime();
  ANoeud->FParent = nouveau;
  ANoeud->FParentBlock = nullptr;
}

// Gathers the whole subtree first, with an explicit stack rather than recursion, then removes it
// from the flat and open lists, and only then frees it by erasing the owning entry in the parent.
// Freeing earlier would leave dangling pointers in both lists. ANoeud must not be used afterwards.
void THtmlDocument::SupprimerNoeud(THtmlContent* ANoeud) {
  THtmlContent* parent = ANoeud->FParent;
  std::unordered_set<const THtmlContent*> sousArbre;
  std::vector<const THtmlContent*> pile{ANoeud};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    sousArbre.insert(n);
    for (const auto& e : n->FChildNodes) pile.push_back(e.get());
  }
  std::erase_if(FFlatChildNodes, [&](const THtmlContent* n) { return sousArbre.count(n) != 0; });
  PlacementPerime();
  std::erase_if(FOuverts, [&](const THtmlContent* n) { return sousArbre.count(n) != 0; });
  if (parent)
    std::erase_if(parent->FChildNodes, [&](const auto& e) { return e.get() == ANoeud; });
}

// The lists of bare pointers are emptied before FChildNodes, whose clearing destroys the nodes.
void THtmlDocument::ViderNoeuds() {
  PlacementPerime();
  FFlatChildNodes.clear();
  FOuverts.clear();
  FChildNodes.clear();
}

// The search starts at the grandparent. A node misplaced in a row therefore lands before that
// row's table, whereas one placed directly in a table skips that table and goes before an
// enclosing one, if there is one. True means moved; false means no table was found and AHC was
// deleted, so the caller must drop its pointer.
bool THtmlDocument::EjectTableNode(THtmlContent* AHC) {
  THtmlContent* ancienParent = AHC->FParent;
  THtmlContent* table = nullptr;
  for (THtmlContent* a = ancienParent ? ancienParent->FParent : nullptr; a && a != this; a = a->FParent)
    if (TestBlockType(a, {TypeHtmlBlock::hbTable})) {
      table = a;
      break;
    }
  if (table) {
    DeplacerNoeudAvant(AHC, table);
    return true;
  }
  SupprimerNoeud(AHC);
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Parsing

void THtmlDocument::RemoveDeclarations() {
  const qsizetype n = FHTMLString.size();
  if (FHTMLString.indexOf(QStringLiteral("<!")) < 0) return;
  QString resultat;
  resultat.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    const QChar c = FHTMLString[i];
    if (c == u'!' && resultat.endsWith(u'<')) {
      const qsizetype fin = FHTMLString.indexOf(u'>', i + 1);
      if (fin < 0) {
        resultat += QStringView(FHTMLString).mid(i);
        break;
      }
      resultat.chop(1);
      i = fin + 1;
      continue;
    }
    resultat += c;
    ++i;
  }
  FHTMLString = resultat;
}

// Rebuilds the tree from FHTMLString and can be called again, since the old nodes are cleared
// first. Returns true when at least one node remains after the table repair; an empty source gives
// false.
bool THtmlDocument::PrepareDocument() {
  FPrepareTime = 0;
  FDrawingTime = 0;
  PlacementPerime();
  ViderNoeuds();
  FWordsSelected = false;
  OublierTextesBruts(true);
  if (FHTMLString.isEmpty()) return false;
  if (OnBackgroundReady) SetColorBack(clNone);
  QElapsedTimer chrono;
  chrono.start();
  FDocument = this;
  RemoveDeclarations();
  FState = TypeBlockState::opened;
  // While this is set, AttacherNoeud also records opened nodes in FOuverts, where the container
  // searches look for them.
  FAnalyseEnCours = true;
  FProfondeurAtteinte = false;
  // A reference, not a copy: the views passed on below point into FHTMLString, which must not
  // change until the loop ends.
  const QString& s = FHTMLString;
  // Parsing stops at the first null character, if there is one; what follows is ignored.
  qsizetype n = s.indexOf(QChar(0));
  if (n < 0) n = s.size();
  try {
    qsizetype debutTexte = 0;
    qsizetype i = 0;
    while (i < n) {
      qsizetype p = s.indexOf(u'<', i);
      while (p >= 0 && p < n && !EstDebutBalise(s, p + 1, n)) p = s.indexOf(u'<', p + 1);
      if (p < 0 || p >= n) {
        if (debutTexte < n) AddText(QStringView(s).mid(debutTexte, n - debutTexte));
        break;
      }
      if (p > debutTexte) AddText(QStringView(s).mid(debutTexte, p - debutTexte));
      qsizetype j = p + 1;
      THtmlContent* noeud = nullptr;
      if (j < n && s[j] == u'/') {
        ++j;
        const qsizetype debutNom = j;
        while (j < n && s[j] != u' ' && s[j] != u'>') ++j;
        CloseTag(QStringView(s).mid(debutNom, j - debutNom));
      } else {
        const qsizetype debutNom = j;
        while (j < n && s[j] != u' ' && s[j] != u'/' && s[j] != u'>') ++j;
        noeud = OpenTag(QStringView(s).mid(debutNom, j - debutNom));
      }
      qsizetype fin = s.indexOf(u'>', j);
      if (fin < 0 || fin >= n) fin = n;
      // The view includes the closing ">" when there is one. OpenTag returns null for a tag it
      // ignores, and the attributes are then skipped while the text after the tag is still read.
      if (noeud) noeud->ReadAttributes(QStringView(s).mid(j, std::min(fin + 1, n) - j));
      // For an unclosed tag fin equals n, so this goes past the end and stops the loop.
      i = debutTexte = fin + 1;
    }
  } catch (const Exception& e) {
    // An interrupted parse is not fatal: the nodes built so far are kept and go through the same
    // closing steps as a complete tree.
    qCWarning(categorieDocumentHtml).noquote() << QStringLiteral("Analyse HTML interrompue : %1").arg(e.Message());
  }
  FAnalyseEnCours = false;
  // Must come before ReparerTables, which frees discarded nodes without removing them from
  // FOuverts.
  FOuverts.clear();
  ReparerTables();
  FState = TypeBlockState::closed;
  FPrepareTime = chrono.nsecsElapsed() / 1e9;
  return !FFlatChildNodes.empty();
}

namespace {

// A table may directly hold only rows and captions, and a row only cells. A node without a parent
// is never a stray.
bool EstEgare(const THtmlContent* ANoeud) {
  using enum TypeHtmlBlock;
  const THtmlContent* parent = ANoeud->Parent();
  return (THtmlDocument::TestBlockType(parent, {hbTable}) && !THtmlDocument::TestBlockType(ANoeud, {hbTr, hbCaption})) ||
         (THtmlDocument::TestBlockType(parent, {hbTr}) && !THtmlDocument::TestBlockType(ANoeud, {hbTd, hbTh}));
}

// The nearest table above the parent of ANoeud's parent.
THtmlContent* TableEnglobante(const THtmlContent* ANoeud, const THtmlContent* ADocument) {
  const THtmlContent* parent = ANoeud->Parent();
  for (THtmlContent* a = parent ? parent->Parent() : nullptr; a && a != ADocument; a = a->Parent())
    if (THtmlDocument::TestBlockType(a, {TypeHtmlBlock::hbTable})) return a;
  return nullptr;
}

}  // namespace

// The repair of EjectTableNode applied to the whole flat list in one pass: the tree's parent links change at once
// (later decisions read them), while the child lists and the flat list are rebuilt once at the end, so that many
// stray nodes cost no more than a few.
void THtmlDocument::ReparerTables() {
  std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>> avant;  // table -> nodes moved before it
  std::unordered_set<const THtmlContent*> deplaces, jetes;
  std::vector<THtmlContent*> racinesJetees;
  std::unordered_set<THtmlContent*> anciensParents, nouveauxParents;
  for (THtmlContent* n : FFlatChildNodes) {
    // Descendants of a discarded node are already marked and need no decision of their own. The
    // others are judged by their current parent link, which an earlier step of this loop may have
    // changed.
    if (jetes.count(n) || !EstEgare(n)) continue;
    THtmlContent* table = TableEnglobante(n, this);
    if (table) {
      // The former parent has to be noted before FParent is overwritten below, as its child list
      // still owns the node.
      anciensParents.insert(n->FParent);
      nouveauxParents.insert(table->FParent);
      avant[table].push_back(n);
      deplaces.insert(n);
      // The table stands earlier in the flat list, so its own move, if it had one, is already
      // decided and its FParent is final. Example: in a top-level table T with row R holding span
      // S with text x, S gets the document as parent and x stays under S.
      n->FParent = table->FParent;
      n->FParentBlock = nullptr;
    } else {
      racinesJetees.push_back(n);
      std::vector<const THtmlContent*> pile{n};
      while (!pile.empty()) {
        const THtmlContent* x = pile.back();
        pile.pop_back();
        jetes.insert(x);
        for (const auto& e : x->FChildNodes) pile.push_back(e.get());
      }
    }
  }
  if (deplaces.empty() && racinesJetees.empty()) return;
  // The moved nodes leave their former parents' lists (the pointers they own are kept aside).
  std::unordered_map<const THtmlContent*, std::unique_ptr<THtmlContent>> detaches;
  for (THtmlContent* p : anciensParents) {
    auto& enfants = p->FChildNodes;
    for (auto& e : enfants)
      if (deplaces.count(e.get())) {
        const THtmlContent* cle = e.get();
        detaches.emplace(cle, std::move(e));
      }
    // Moving the pointers out left null entries, removed here in one go.
    std::erase_if(enfants, [](const auto& e) { return !e; });
  }
  // Then enter their new parents' lists, each just before its table (a moved table brings its own).
  std::function<void(std::vector<std::unique_ptr<THtmlContent>>&, std::unique_ptr<THtmlContent>)> placer =
      [&](std::vector<std::unique_ptr<THtmlContent>>& AListe, std::unique_ptr<THtmlContent> ANoeud) {
        const auto it = avant.find(ANoeud.get());
        if (it != avant.end())
          for (THtmlContent* m : it->second) {
            auto d = detaches.find(m);
            // Recursive because a moved node may itself be a table with nodes waiting in front of
            // it.
            if (d != detaches.end() && d->second) placer(AListe, std::move(d->second));
          }
        AListe.push_back(std::move(ANoeud));
      };
  for (THtmlContent* p : nouveauxParents) {
    std::vector<std::unique_ptr<THtmlContent>> liste;
    liste.reserve(p->FChildNodes.size());
    for (auto& e : p->FChildNodes)
      if (e) placer(liste, std::move(e));
    p->FChildNodes = std::move(liste);
  }
  // The flat list, in one pass: each kept node preceded by what moved before it, a moved node followed by its
  // descendants (in their former order), so that the list still follows the tree. A node's parent comes before it
  // in the former list, so one pass finds the nearest moved node above each node.
  std::unordered_map<const THtmlContent*, THtmlContent*> deplaceAuDessus;
  std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>> suites;
  for (THtmlContent* n : FFlatChildNodes) {
    if (jetes.count(n)) continue;
    if (deplaces.count(n)) {
      deplaceAuDessus[n] = n;
      continue;
    }
    // The parent has been handled already, so its entry gives the nearest moved node above; a node
    // without such an entry keeps its place.
    const auto p = deplaceAuDessus.find(n->FParent);
    if (p == deplaceAuDessus.end()) continue;
    deplaceAuDessus[n] = p->second;
    suites[p->second].push_back(n);
  }
  std::vector<THtmlContent*> plats;
  plats.reserve(FFlatChildNodes.size());
  // Writes what goes before the node, then the node, then its unmoved descendants. With the T, R,
  // S, x example, the former order T, R, S, x becomes S, x, T, R.
  std::function<void(THtmlContent*)> emettre = [&](THtmlContent* ANoeud) {
    const auto it = avant.find(ANoeud);
    if (it != avant.end())
      for (THtmlContent* m : it->second) emettre(m);
    plats.push_back(ANoeud);
    const auto suite = suites.find(ANoeud);
    if (suite != suites.end())
      for (THtmlContent* d : suite->second) emettre(d);
  };
  for (THtmlContent* n : FFlatChildNodes)
    if (!jetes.count(n) && !deplaceAuDessus.count(n)) emettre(n);
  FFlatChildNodes = std::move(plats);
  PlacementPerime();
  // Last, the discarded subtrees are freed, each parent's list compacted once.
  std::unordered_set<THtmlContent*> parentsJetes;
  // A discarded root never has a discarded parent, because nodes under one were skipped in the
  // first loop. No list is therefore compacted after its owner has been freed.
  for (THtmlContent* r : racinesJetees)
    if (r->FParent) parentsJetes.insert(r->FParent);
  for (THtmlContent* p : parentsJetes)
    std::erase_if(p->FChildNodes, [&](const auto& e) { return jetes.count(e.get()) != 0; });
}

// Block tags attach to the nearest open block, passing over open inline nodes, while inline tags
// may nest in other inline nodes. Returns null for an empty or unknown name, or when the container
// is already at the maximum depth.
THtmlContent* THtmlDocument::OpenTag(QStringView ATagName) {
  if (ATagName.isEmpty()) return nullptr;
  const QString nom = ATagName.toString().toLower();
  THtmlContent* conteneur = nullptr;
  const auto bloc = ValeurDeNom<TypeHtmlBlock>(NomsBalisesBlocs, nom, false);
  const auto genre = bloc ? std::nullopt : ValeurDeNom<TypeHtmlInLine>(NomsBalisesInline, nom, false);
  if (bloc)
    conteneur = CurrentBlockContainer();
  else if (genre)
    conteneur = CurrentContainer();
  else
    return nullptr;
  if (conteneur != this && conteneur->FProfondeur >= ProfondeurMaxHtml) {
    if (!FProfondeurAtteinte)
      qCWarning(categorieDocumentHtml).noquote()
          << QStringLiteral("Balises imbriquées au-delà de %1 niveaux ignorées").arg(ProfondeurMaxHtml);
    // Limits the warning to one per parse; PrepareDocument clears the flag.
    FProfondeurAtteinte = true;
    return nullptr;
  }
  if (bloc) return static_cast<THtmlBlock*>(conteneur)->AddBlockChild(*bloc);
  return conteneur->AddInlineChild(*genre);
}

// Closes the innermost open node of that very type. A closing tag with an unknown name or no open
// match has no effect.
void THtmlDocument::CloseTag(QStringView ATagName) {
  if (FFlatChildNodes.empty() || ATagName.isEmpty()) return;
  const QString nom = ATagName.toString().toLower();
  THtmlContent* noeud = nullptr;
  if (auto bloc = ValeurDeNom<TypeHtmlBlock>(NomsBalisesBlocs, nom, false))
    noeud = LastOpenBlock(*bloc);
  else if (auto genre = ValeurDeNom<TypeHtmlInLine>(NomsBalisesInline, nom, false))
    noeud = LastOpenInline(*genre);
  if (noeud) noeud->Fermer();
}

namespace {

// Walks the open nodes from the last one, dropping the closed ones met on the way.
template <class Predicat>
THtmlContent* DernierOuvert(std::vector<THtmlContent*>& AOuverts, Predicat APredicat) {
  while (!AOuverts.empty() && AOuverts.back()->State() == TypeBlockState::closed) AOuverts.pop_back();
  size_t fermes = 0;
  THtmlContent* trouve = nullptr;
  for (auto it = AOuverts.rbegin(); it != AOuverts.rend(); ++it) {
    if ((*it)->State() == TypeBlockState::closed) {
      ++fermes;
      continue;
    }
    if (APredicat(*it)) {
      trouve = *it;
      break;
    }
  }
  // Closed nodes buried under open ones are purged only when over 64 were passed and they exceed
  // half the list: 100 closed out of 150 triggers it, 100 out of 300 does not. This keeps long
  // documents from rescanning them for each tag without compacting each time. The result points to
  // a node, not into the vector, so it survives the purge.
  if (fermes > 64 && fermes * 2 > AOuverts.size())
    std::erase_if(AOuverts, [](const THtmlContent* n) { return n->State() == TypeBlockState::closed; });
  return trouve;
}

}  // namespace

// Falls back to the document itself, so the result is never null. The const_cast is needed because
// the search trims closed nodes from FOuverts, which does not change which nodes are open.
THtmlBlock* THtmlDocument::CurrentBlockContainer() const {
  auto& ouverts = const_cast<std::vector<THtmlContent*>&>(FOuverts);
  THtmlContent* n = DernierOuvert(ouverts, [](THtmlContent* c) { return c->EstBloc(); });
  return n ? static_cast<THtmlBlock*>(n) : const_cast<THtmlDocument*>(this);
}

THtmlContent* THtmlDocument::CurrentContainer() const {
  auto& ouverts = const_cast<std::vector<THtmlContent*>&>(FOuverts);
  THtmlContent* n = DernierOuvert(ouverts, [](THtmlContent* c) {
    if (c->EstBloc()) return true;
    const TypeHtmlInLine t = static_cast<THtmlInLine*>(c)->InLineType();
    // Text and input nodes are passed over even when open, so later content goes to the container
    // around them.
    return t != TypeHtmlInLine::hiText && t != TypeHtmlInLine::hiInput;
  });
  return n ? n : const_cast<THtmlDocument*>(this);
}

THtmlBlock* THtmlDocument::LastOpenBlock(TypeHtmlBlock ABlockType) const {
  auto& ouverts = const_cast<std::vector<THtmlContent*>&>(FOuverts);
  return static_cast<THtmlBlock*>(DernierOuvert(
      ouverts, [&](THtmlContent* c) { return c->EstBloc() && static_cast<THtmlBlock*>(c)->BlockType() == ABlockType; }));
}

THtmlInLine* THtmlDocument::LastOpenInline(TypeHtmlInLine AInLineType) const {
  auto& ouverts = const_cast<std::vector<THtmlContent*>&>(FOuverts);
  return static_cast<THtmlInLine*>(DernierOuvert(ouverts, [&](THtmlContent* c) {
    return !c->EstBloc() && static_cast<THtmlInLine*>(c)->InLineType() == AInLineType;
  }));
}

// Cleans a run of text according to its container, then stores it in a new text node, or directly
// in the option when the container is one. Text areas and preformatted nodes keep their runs of
// spaces; elsewhere a run shrinks to a single space.
void THtmlDocument::AddText(QStringView ATexte) {
  THtmlContent* conteneur = CurrentContainer();
  const THtmlInLine* inl = conteneur->EstBloc() ? nullptr : static_cast<THtmlInLine*>(conteneur);
  const TypeHtmlInLine genre = inl ? inl->InLineType() : TypeHtmlInLine::hiSpan;
  QString texte;
  texte.reserve(ATexte.size());
  if (inl && (genre == TypeHtmlInLine::hiTextArea || genre == TypeHtmlInLine::hiInput)) {
    for (const QChar c : ATexte)
      if (c != u'\t' && c != u'\n') texte += c;
  } else if (inl && genre == TypeHtmlInLine::hiPre) {
    for (const QChar c : ATexte)
      if (c != u'\n') texte += c;
  } else {
    // Indentation between tags creates no node. A no-break space has code 160, so a run containing
    // one is kept.
    if (std::all_of(ATexte.begin(), ATexte.end(), [](QChar c) { return c.unicode() <= 32; })) return;
    for (const QChar c : ATexte) {
      if (c == u'\t' || c == u'\n' || c == u'\r') continue;
      if (c == u' ' && texte.endsWith(u' ')) continue;
      texte += c;
    }
  }
  if (texte.isEmpty()) return;
  THtmlInLine* receveur = nullptr;
  if (inl && genre == TypeHtmlInLine::hiOption)
    receveur = static_cast<THtmlInLine*>(conteneur);
  else
    receveur = conteneur->AddInlineChild(TypeHtmlInLine::hiText);
  if (!receveur) return;
  // Decoded after the spaces were collapsed, so characters produced by entities are left as they
  // are.
  if (texte.contains(u'&')) {
    try {
      texte = DecoderEntitesSgml(texte, *FEntitesHtml, false);
    } catch (const Exception&) {
      // A stray "&" or an unknown entity: the run keeps its text as written.
    }
  }
  receveur->FClearText = texte;
}

// Parses the addition in a temporary document and then takes over its nodes, leaving the existing
// ones untouched. If the addition yields no node, this document and its source stay unchanged and
// the result is false.
bool THtmlDocument::AppendDocument(const QString& AHTML) {
  if (FChildNodes.empty()) {
    FHTMLString = AHTML;
    return PrepareDocument();
  }
  THtmlDocument temporaire;
  // These settings are copied before the parse so that the added nodes are built under the same
  // conditions as the present ones.
  temporaire.FPixelsPerInch = FPixelsPerInch;
  temporaire.FUrlType = FUrlType;
  temporaire.FCouleursAuto = FCouleursAuto;
  temporaire.OnDecodeClass = OnDecodeClass;
  temporaire.FObjets = FObjets;
  temporaire.FHTMLString = AHTML;
  const bool resultat = temporaire.PrepareDocument();
  if (resultat) {
    for (auto& enfant : temporaire.FChildNodes) FChildNodes.push_back(std::move(enfant));
    temporaire.FChildNodes.clear();
    for (THtmlContent* n : temporaire.FFlatChildNodes) {
      // The temporary document dies at the end of this block, so each link to it is redirected:
      // FDocument on every node, FParent only on top-level ones. Depths remain valid because both
      // roots give their children depth 1.
      n->FDocument = this;
      if (n->FParent == &temporaire) n->FParent = this;
      n->FParentBlock = nullptr;
      FFlatChildNodes.push_back(n);
    }
    temporaire.FFlatChildNodes.clear();
    PlacementPerime();
    FHTMLString += AHTML;
    FPrepareTime += temporaire.FPrepareTime;
    OublierTextesBruts(false);
  }
  return resultat;
}

// Ends each line with CR LF whatever the source used: "a\nb" is written as two terminated lines.
// An empty source still gives one line end. Failure to create the file and failure to write it
// raise different exceptions.
void THtmlDocument::SaveToFile(const QString& AFileName) const {
  QString texte = FHTMLString;
  // CR LF pairs are replaced first; otherwise each would count as two line ends.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QStringList lignes = texte.split(u'\n');
  // A final line end leaves an empty last item after the split; without this removal the file
  // would gain a blank line.
  if (!lignes.isEmpty() && lignes.back().isEmpty() && texte.endsWith(u'\n')) lignes.removeLast();
  QString sortie;
  for (const QString& l : lignes) sortie += l + QStringLiteral("\r\n");
  QFile fichier(AFileName);
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError(Format(QzDrawHTML_RS_CreationFichier_SS, {AFileName, fichier.errorString()}));
  const QByteArray octets = TEncoding::ANSI()->GetBytes(sortie);
  if (fichier.write(octets) != octets.size())
    throw EWriteError(Format(QzDrawHTML_RS_EcritureFichier_SS, {AFileName, fichier.errorString()}));
}
