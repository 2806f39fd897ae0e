// The questions a client asks a laid-out document (which node lies under a point, the link around a node, the
// text of a node or of the whole document) and the marking of searched words with highlight spans.

#include "Dessin/HtmlDocument.h"
#include "Dessin/JeuxCouleurs.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QLocale>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Half-open on both axes, so two rectangles sharing an edge do not both claim a point: with Left
// 10 and Right 20, x = 19 is inside and x = 20 is not.
bool Contient(const TRect& ARect, int32_t AX, int32_t AY) {
  return ARect.Left <= AX && AX < ARect.Right && ARect.Top <= AY && AY < ARect.Bottom;
}

bool UnRectangleContient(const std::vector<TRect>& ARects, int32_t AX, int32_t AY) {
  return std::any_of(ARects.begin(), ARects.end(), [&](const TRect& r) { return Contient(r, AX, AY); });
}

// The last node of the band (in flat-list order) that APredicat accepts.
template <typename P>
THtmlContent* DernierDeLaBande(const std::vector<THtmlContent*>& APlats, const std::vector<uint32_t>* ABande,
                               P APredicat) {
  if (!ABande) return nullptr;
  // IndexSurvol appends ranks in increasing order, so the reverse walk meets the latest node of
  // the flat list first and can stop at the first one accepted.
  for (auto it = ABande->rbegin(); it != ABande->rend(); ++it)
    if (APredicat(APlats[*it])) return APlats[*it];
  return nullptr;
}

bool EstTexte(const THtmlContent* AHC) { return THtmlDocument::TestInLineType(AHC, {TypeHtmlInLine::hiText}); }

// Runs of these characters are what the filter of indentations folds.
bool EstBlanc(QChar AC) {
  const char16_t u = AC.unicode();
  return u == u'\t' || u == u'\n' || u == u'\r' || u == u' ' || u == 0x00A0;
}

// Folds a run of blanks into its last character and drops a run that opens the text; a run at the
// end still leaves one character. For example two spaces, "a", space, line feed, tab, "b", space
// become "a", tab, "b", space.
QString FiltrerIndentations(const QString& ATexte) {
  // Blank or empty text goes back unchanged: the loop below would drop it as an opening run and
  // return nothing.
  if (std::all_of(ATexte.begin(), ATexte.end(), EstBlanc)) return ATexte;
  // Written in place into room for the whole text, which it never outgrows: appended one by one, each character
  // cost a call.
  const qsizetype n = ATexte.size();
  QString resultat(n, Qt::Uninitialized);
  QChar* p = resultat.data();
  qsizetype i = 0;
  while (i < n) {
    if (!EstBlanc(ATexte[i])) {
      *p++ = ATexte[i++];
      continue;
    }
    qsizetype j = i;
    while (j < n && EstBlanc(ATexte[j])) ++j;
    if (i > 0) *p++ = ATexte[j - 1];
    i = j;
  }
  resultat.truncate(p - resultat.constData());
  return resultat;
}

// A text folded for the search, with, for each of its characters, the index of the character of the original
// text it comes from (folding may drop combining marks or turn one letter into two).
struct TexteReplie {
  QString Texte;
  // As long as Texte and never decreasing; MarquerMot uses it to turn a match in the folded text
  // back into a cut in the original.
  std::vector<qsizetype> Origine;
};

// Folds the searched word and the searched texts by the same rules, so that MarquerMot can compare
// them with a plain indexOf. A sensitivity present in the set turns the matching folding off.
class Replieur {
 public:
  explicit Replieur(TypeSearchSensitives ASensibilites)
      : FCasse(!(ASensibilites & (1u << ssCaseSensitive))),
        FAccents(!(ASensibilites & (1u << ssDiacriticsSensitive))) {}

  QString Replier(const QString& ATexte) const { return Replier(ATexte, nullptr); }
  TexteReplie ReplierAvecOrigines(const QString& ATexte) const {
    TexteReplie r;
    r.Texte = Replier(ATexte, &r.Origine);
    return r;
  }

 private:
  // Goes through the text by whole code points and notes, for each character produced, the index
  // where its source starts. With case folded, "Straße" gives "STRASSE" with origins 0 1 2 3 4 4
  // 5: both S come from the ß at index 4.
  QString Replier(const QString& ATexte, std::vector<qsizetype>* AOrigines) const {
    QString resultat;
    resultat.reserve(ATexte.size());
    if (AOrigines) AOrigines->reserve(static_cast<size_t>(ATexte.size()));
    const qsizetype n = ATexte.size();
    for (qsizetype i = 0; i < n;) {
      const QChar c = ATexte[i];
      const qsizetype longueur = c.isHighSurrogate() && i + 1 < n && ATexte[i + 1].isLowSurrogate() ? 2 : 1;
      QString plie;
      if (c.unicode() < 0x80) {
        plie = FCasse ? c.toUpper() : c;
      } else {
        plie = ATexte.mid(i, longueur);
        if (FCasse) plie = FLocale.toUpper(plie);
        if (FAccents) plie = SupprimerAccents(plie);
      }
      resultat += plie;
      if (AOrigines) AOrigines->insert(AOrigines->end(), static_cast<size_t>(plie.size()), i);
      i += longueur;
    }
    return resultat;
  }

  bool FCasse, FAccents;
  QLocale FLocale;
};

// What the user typed or checked in an input, a select or a text area.
struct EtatSaisie {
  TypeHtmlInLine Genre;
  QString Valeur;
  bool Coche = false, Enfonce = false, Modifie = false;
};

bool EstSaisie(const THtmlContent* AHC) {
  using enum TypeHtmlInLine;
  return THtmlDocument::TestInLineType(AHC, {hiInput, hiSelect, hiTextArea});
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Hit tests

const std::vector<uint32_t>* THtmlDocument::TIndexSurvol::Bande(int32_t AY) const {
  const int64_t b = (static_cast<int64_t>(AY) - Haut) / HauteurBande;
  // AY < Haut needs its own test because division truncates towards zero: with Haut 100 and bands
  // of 32, AY 99 gives -1 / 32 = 0 and would land in the first band. AY 163 gives 63 / 32 = 1.
  if (AY < Haut || b >= static_cast<int64_t>(Bandes.size())) return nullptr;
  return &Bandes[static_cast<size_t>(b)];
}

// Built by the first query and kept in FIndexSurvol until that pointer is reset. It lists, for
// each horizontal band, the ranks of the flat nodes whose zone touches it. A band just narrows the
// candidates: callers still test the node's own rectangles or ZoneRect.
const THtmlDocument::TIndexSurvol& THtmlDocument::IndexSurvol() const {
  if (FIndexSurvol) return *FIndexSurvol;
  auto index = std::make_unique<TIndexSurvol>();
  const size_t n = FFlatChildNodes.size();
  std::unordered_map<const THtmlContent*, uint32_t> rangs;
  rangs.reserve(n);
  for (size_t i = 0; i < n; ++i) rangs.emplace(FFlatChildNodes[i], static_cast<uint32_t>(i));

  // The zone of every node, children before their parent, without recursion (trees can be deep): its own
  // rectangles when it has some, else those of its descendants.
  std::vector<TRect> zones(n);
  struct Cadre {
    const THtmlContent* Noeud;
    size_t Suivant;
    TRect ZoneEnfants;
  };
  std::vector<Cadre> pile{{this, 0, TRect()}};
  while (!pile.empty()) {
    Cadre& c = pile.back();
    if (c.Suivant < c.Noeud->FChildNodes.size()) {
      // The child pointer is taken before push_back, which may move the stack and leave c
      // dangling; the loop then starts over with a new reference.
      const THtmlContent* enfant = c.Noeud->FChildNodes[c.Suivant++].get();
      pile.push_back({enfant, 0, TRect()});
      continue;
    }
    TRect zone = c.ZoneEnfants;
    // A node's own rectangles replace the union of its children instead of adding to it. The
    // document's own rectangles are left aside here; HitTest looks at them last.
    if (!c.Noeud->FRects.empty() && c.Noeud != this) {
      zone = TRect();
      for (const TRect& r : c.Noeud->FRects) zone = UnionRect(zone, r);
    }
    const THtmlContent* noeud = c.Noeud;
    pile.pop_back();
    if (const auto it = rangs.find(noeud); it != rangs.end()) zones[it->second] = zone;
    if (!pile.empty()) pile.back().ZoneEnfants = UnionRect(pile.back().ZoneEnfants, zone);
  }

  int64_t haut = INT64_MAX, bas = INT64_MIN;
  for (const TRect& z : zones)
    if (!RectVide(z)) {
      haut = std::min<int64_t>(haut, z.Top);
      bas = std::max<int64_t>(bas, z.Bottom);
    }
  if (haut < bas) {
    // Bands of 32 rows, fewer and taller on a very tall placement.
    constexpr int64_t BandesMax = 1 << 18;
    // A height of 1000 gives 1, raised to 32, hence 32 bands; 26214400 rows give bands of 100.
    // Rounding up keeps the number of bands within BandesMax.
    const int64_t hauteur = std::max<int64_t>(32, (bas - haut + BandesMax - 1) / BandesMax);
    index->Haut = static_cast<int32_t>(haut);
    index->HauteurBande = static_cast<int32_t>(hauteur);
    index->Bandes.resize(static_cast<size_t>((bas - haut + hauteur - 1) / hauteur));
    for (size_t i = 0; i < n; ++i) {
      const TRect& z = zones[i];
      if (RectVide(z)) continue;
      // Bottom is exclusive, hence the - 1: with haut 0 and bands of 32, a zone from 30 to 64 goes
      // into bands 0 and 1, not into band 2.
      const int64_t premiere = (z.Top - haut) / hauteur, derniere = (static_cast<int64_t>(z.Bottom) - 1 - haut) / hauteur;
      for (int64_t b = premiere; b <= derniere; ++b) index->Bandes[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
    }
  }
  FIndexSurvol = std::move(index);
  return *FIndexSurvol;
}

// Searches in passes, each run when the earlier ones found nothing: inputs and selects, text
// areas, other inline nodes, blocks, and finally the document itself. A control therefore wins
// over text or a block listed after it. AHtmlContent is null after a miss.
bool THtmlDocument::HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) const {
  AHtmlContent = nullptr;
  if (!DocumentReady()) return false;
  using enum TypeHtmlInLine;
  const std::vector<uint32_t>* bande = IndexSurvol().Bande(AY);
  const auto chercher = [&](auto APredicat) { return DernierDeLaBande(FFlatChildNodes, bande, APredicat); };
  AHtmlContent = chercher([&](const THtmlContent* n) {
    return TestInLineType(n, {hiInput, hiSelect}) && UnRectangleContient(n->FRects, AX, AY);
  });
  if (!AHtmlContent)
    AHtmlContent = chercher([&](const THtmlContent* n) {
      return TestInLineType(n, {hiTextArea}) && !n->FRects.empty() && Contient(n->FRects.front(), AX, AY);
    });
  if (!AHtmlContent)
    AHtmlContent = chercher(
        [&](const THtmlContent* n) { return !n->EstBloc() && UnRectangleContient(n->FRects, AX, AY); });
  if (!AHtmlContent)
    AHtmlContent = chercher([&](const THtmlContent* n) {
      // The first rectangle is enough: for a table cell it is the whole box, the second being the
      // content inside it.
      return n->EstBloc() && !n->FRects.empty() && Contient(n->FRects.front(), AX, AY);
    });
  if (!AHtmlContent && !FRects.empty() && Contient(FRects.front(), AX, AY))
    AHtmlContent = const_cast<THtmlDocument*>(this);
  return AHtmlContent != nullptr;
}

// Unlike HitTest, a miss leaves AHtmlBlock as the caller passed it, so the return value must be
// checked first. All the rectangles of a block count here, not just the first.
bool THtmlDocument::HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock) const {
  if (!DocumentReady()) return false;
  THtmlContent* n = DernierDeLaBande(FFlatChildNodes, IndexSurvol().Bande(AY), [&](const THtmlContent* c) {
    return TestBlockType(c, ABlockTypes) && UnRectangleContient(c->FRects, AX, AY);
  });
  if (n) AHtmlBlock = n->CommeBloc();
  return n != nullptr;
}

bool THtmlDocument::HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes,
                                  THtmlInLine*& AHtmlInLine) const {
  if (!DocumentReady()) return false;
  THtmlContent* n = DernierDeLaBande(FFlatChildNodes, IndexSurvol().Bande(AY), [&](const THtmlContent* c) {
    return TestInLineType(c, AInlineTypes) && Contient(c->ZoneRect(), AX, AY);
  });
  if (n) AHtmlInLine = n->CommeInline();
  return n != nullptr;
}

void THtmlDocument::GetContentsAt(const QPoint& APt, std::vector<THtmlBlock*>& ABlocks,
                                  std::vector<THtmlInLine*>& AInlines) const {
  ABlocks.clear();
  AInlines.clear();
  if (!DocumentReady()) return;
  const std::vector<uint32_t>* bande = IndexSurvol().Bande(APt.y());
  if (!bande) return;
  for (const uint32_t rang : *bande) {
    THtmlContent* n = FFlatChildNodes[rang];
    const bool dedans = n->FRects.empty() ? Contient(n->ZoneRect(), APt.x(), APt.y())
                                          : UnRectangleContient(n->FRects, APt.x(), APt.y());
    if (!dedans) continue;
    if (n->EstBloc())
      ABlocks.push_back(n->CommeBloc());
    else
      AInlines.push_back(n->CommeInline());
  }
}

// Climbs from the node itself and stops at the first block: a link outside the enclosing block is
// not reported. Null in gives null out.
THtmlContent* THtmlDocument::GetAHrefParent(THtmlContent* AHC) {
  for (THtmlContent* n = AHC; n && !n->EstBloc(); n = n->Parent())
    if (TestInLineType(n, {TypeHtmlInLine::hiA})) return n;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Texts

QString THtmlDocument::GetNodeText(const THtmlContent* AHC) {
  QString texte;
  if (!AHC) return texte;
  std::vector<const THtmlContent*> pile{AHC};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    if (EstTexte(n)) texte += static_cast<const THtmlInLine*>(n)->FClearText;
    // Pushed in reverse so that the first child is popped first: for children a, b the stack
    // receives b then a.
    for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) pile.push_back(it->get());
  }
  return texte;
}

void THtmlDocument::OublierTextesBruts(bool AArbreSeulement) {
  for (size_t i = 0; i < FTextesBruts.size(); ++i)
    if (!AArbreSeulement || i >= 2) FTextesBruts[i].reset();
}

// Once the document is ready the text comes from the flat list; otherwise tags are stripped from
// FHTMLString and entities decoded, without building a tree. AForceDecode prepares the document
// first, but the source still serves if that does not make it ready.
QString THtmlDocument::ToPlainText(bool AForceDecode, bool AFiltrerIndentations) {
  if (AForceDecode && !DocumentReady()) PrepareDocument();
  const bool arbre = DocumentReady();
  // Ready and filtered gives slot 3, source and unfiltered slot 0. A filled slot is returned as it
  // is, so whatever changes the texts has to call OublierTextesBruts.
  std::optional<QString>& cache = FTextesBruts[(arbre ? 2 : 0) + (AFiltrerIndentations ? 1 : 0)];
  if (cache) return *cache;
  QString texte;
  if (arbre) {
    for (const THtmlContent* n : FFlatChildNodes)
      if (EstTexte(n)) texte += static_cast<const THtmlInLine*>(n)->FClearText;
  } else {
    if (FHTMLString.isEmpty()) return {};
    texte = TexteSansBalisesHtml(FHTMLString, false);
    try {
      texte = DecoderEntitesSgml(texte, *FEntitesHtml, false);
    } catch (const Exception&) {
      // A stray "&" or an unknown entity: the text keeps it as written, as the parser does.
    }
  }
  if (AFiltrerIndentations) texte = FiltrerIndentations(texte);
  cache = texte;
  return texte;
}

// ---------------------------------------------------------------------------------------------------------------
// Word search

THtmlInLine* THtmlDocument::NouveauNoeudRecherche(TypeHtmlInLine AType, THtmlContent* AParent) {
  // The node leaves through release(), so the caller owns it: MarquerMot puts spans and runs in
  // Nouveaux and marks in the span's children.
  auto noeud = std::make_unique<THtmlInLine>(AType);
  noeud->SetParent(AParent);
  noeud->FDocument = this;
  noeud->AppliquerDefauts();
  noeud->FInternalUse = true;
  noeud->FParent = AParent;
  noeud->FParentBlock = nullptr;
  noeud->FProfondeur = AParent == this ? 1 : AParent->FProfondeur + 1;
  return noeud.release();
}

// Marks one folded word in four steps: cut the matching runs, report the marks, splice the pieces
// into the parents, rebuild the flat list. FFlatChildNodes stays unchanged while runs are being
// cut, so the loop over it is valid. Searching "chat" in "un chat noir" leaves "un " in the run,
// then a span holding "chat", then a new run with " noir". Each run is searched alone, so a word
// divided between two runs is not found.
void THtmlDocument::MarquerMot(const QString& AMotReplie, const TReplier& AReplier,
                               std::vector<THtmlContent*>& ATrouves) {
  // A run cut around its matches: the nodes taking its place among its parent's children, in order (the run
  // itself holds its first piece, or the rest after the first match when its text starts with one), the new ones
  // it owns until they are spliced in, and the texts of the marks.
  struct TDecoupe {
    std::vector<THtmlContent*> Ordre;
    std::vector<std::unique_ptr<THtmlContent>> Nouveaux;
    std::vector<THtmlContent*> Marques;
  };
  std::unordered_map<THtmlContent*, TDecoupe> decoupes;
  std::vector<THtmlContent*> coupes, parents;
  std::unordered_set<THtmlContent*> parentsVus;
  for (THtmlContent* x : FFlatChildNodes) {
    // The text of a text area is what the user edits, not a text of the document.
    if (!EstTexte(x) || !x->FParent || TestInLineType(x->FParent, {TypeHtmlInLine::hiTextArea})) continue;
    auto* run = static_cast<THtmlInLine*>(x);
    // A copy, because run->FClearText is overwritten below while s is still being cut.
    const QString s = run->FClearText;
    if (s.isEmpty()) continue;
    const auto [replie, origine] = AReplier(s);
    qsizetype q = replie.indexOf(AMotReplie);
    if (q < 0) continue;
    THtmlContent* parent = run->FParent;
    TDecoupe d;
    // Ordre and Nouveaux are filled together, so the new nodes sit in both in the same order; the
    // splice counts on it.
    const auto placer = [&d](THtmlContent* ANoeud, bool ANouveau) {
      d.Ordre.push_back(ANoeud);
      if (ANouveau) d.Nouveaux.emplace_back(ANoeud);
    };
    THtmlInLine* courant = run;  // holds the text from pos on, not placed yet
    qsizetype pos = 0;
    while (q >= 0 && pos < s.size()) {
      const qsizetype debut = std::max(origine[static_cast<size_t>(q)], pos);
      const qsizetype finRepliee = q + AMotReplie.size();
      // The match ends where the next folded character comes from, which takes in combining marks
      // that folding dropped after it.
      qsizetype fin = finRepliee < replie.size() ? origine[static_cast<size_t>(finRepliee)] : s.size();
      // A match may cover part of an expanded letter. Searching "S" in "aßb", folded to "ASSB"
      // with origins 0 1 1 2, gives debut 1 and fin 1, raised to 2 so that the whole ß is marked
      // and the loop advances.
      fin = std::max(fin, debut + 1);
      THtmlInLine* span = NouveauNoeudRecherche(TypeHtmlInLine::hiSpan, parent);
      span->SetColorBack(CouleurFocus());
      span->SetColorFont(CouleurTexteSelection());
      span->SetColorFrame(clNone);
      span->FState = TypeBlockState::closed;
      THtmlInLine* marque = NouveauNoeudRecherche(TypeHtmlInLine::hiText, span);
      span->FChildNodes.emplace_back(marque);
      marque->FClearText = s.mid(debut, fin - debut);
      d.Marques.push_back(marque);
      // Text before the match closes the current piece and a new node takes the rest; without any,
      // the current piece stays unplaced and moves on behind the span.
      if (debut > pos) {
        courant->FClearText = s.mid(pos, debut - pos);
        placer(courant, courant != run);
        placer(span, true);
        courant = NouveauNoeudRecherche(TypeHtmlInLine::hiText, parent);
      } else {
        // The piece holding the rest moves after the span.
        placer(span, true);
      }
      pos = fin;
      // Skips folded characters that come from a letter already marked: in the "aßb" example suite
      // goes from 2 to 3, so the second S does not mark the ß again.
      qsizetype suite = finRepliee;
      while (suite < replie.size() && origine[static_cast<size_t>(suite)] < pos) ++suite;
      q = suite < replie.size() ? replie.indexOf(AMotReplie, suite) : -1;
    }
    // The rest is placed even when empty, as with a match ending the text. The run thus appears
    // exactly once in Ordre, which the splice needs to keep the original node.
    courant->FClearText = s.mid(pos);
    placer(courant, courant != run);
    decoupes.emplace(x, std::move(d));
    coupes.push_back(x);
    // A parent with several cut runs is listed once; a second splice would find the same keys and
    // move pointers already emptied.
    if (parentsVus.insert(parent).second) parents.push_back(parent);
  }
  if (coupes.empty()) return;

  // The marks in the order the search reports them: the runs from the last to the first.
  for (auto it = coupes.rbegin(); it != coupes.rend(); ++it) {
    const auto& marques = decoupes.at(*it).Marques;
    ATrouves.insert(ATrouves.end(), marques.begin(), marques.end());
  }
  for (THtmlContent* parent : parents) {
    std::vector<std::unique_ptr<THtmlContent>> enfants;
    enfants.reserve(parent->FChildNodes.size());
    for (auto& e : parent->FChildNodes) {
      const auto it = decoupes.find(e.get());
      if (it == decoupes.end()) {
        enfants.push_back(std::move(e));
        continue;
      }
      auto nouveaux = it->second.Nouveaux.begin();
      for (THtmlContent* n : it->second.Ordre)
        enfants.push_back(n == it->first ? std::move(e) : std::move(*nouveaux++));
    }
    parent->FChildNodes = std::move(enfants);
  }
  std::vector<THtmlContent*> plat;
  plat.reserve(FFlatChildNodes.size() + 3 * coupes.size());
  for (THtmlContent* x : FFlatChildNodes) {
    const auto it = decoupes.find(x);
    if (it == decoupes.end()) {
      plat.push_back(x);
      continue;
    }
    for (THtmlContent* n : it->second.Ordre) {
      plat.push_back(n);
      // The flat list puts a node before its children, so a span is followed by its mark.
      if (n != x && !EstTexte(n)) plat.push_back(n->FChildNodes.front().get());
    }
  }
  FFlatChildNodes = std::move(plat);
  PlacementPerime();
}

// Prepares the document again, puts the saved input states back, then marks the words one after
// another. A later word searches the list left by the earlier ones, marks included. The nodes
// returned are owned by the document.
std::vector<THtmlContent*> THtmlDocument::SearchWords(const QStringList& AWords,
                                                      TypeSearchSensitives ASearchSensitives) {
  std::vector<THtmlContent*> trouves;
  // What the user typed or checked survives the new preparation: the same text gives the same inputs, in order.
  std::vector<EtatSaisie> saisies;
  for (const THtmlContent* n : FFlatChildNodes) {
    if (!EstSaisie(n)) continue;
    const auto* i = static_cast<const THtmlInLine*>(n);
    EtatSaisie e{i->FInLineType, {}, i->FChecked, i->FDown, i->FContentModified};
    if (i->FInLineType == TypeHtmlInLine::hiInput)
      e.Valeur = i->FValue;
    else if (i->FInLineType == TypeHtmlInLine::hiSelect)
      e.Valeur = i->FClearText;
    else
      e.Valeur = i->ClearText();
    saisies.push_back(std::move(e));
  }
  PrepareDocument();
  if (!saisies.empty()) {
    std::vector<THtmlInLine*> nouvelles;
    for (THtmlContent* n : FFlatChildNodes)
      if (EstSaisie(n)) nouvelles.push_back(n->CommeInline());
    // States are matched by position, so differing counts mean nothing can be paired and
    // everything stays as prepared.
    if (nouvelles.size() == saisies.size())
      for (size_t k = 0; k < saisies.size(); ++k) {
        THtmlInLine* i = nouvelles[k];
        const EtatSaisie& e = saisies[k];
        if (i->FInLineType != e.Genre) continue;
        switch (e.Genre) {
          case TypeHtmlInLine::hiInput:
            i->FValue = e.Valeur;
            i->FMaxLValue.clear();
            i->FChecked = e.Coche;
            i->FDown = e.Enfonce;
            break;
          case TypeHtmlInLine::hiSelect: i->FClearText = e.Valeur; break;
          default:
            if (i->ClearText() != e.Valeur) i->SetClearText(e.Valeur);
            break;
        }
        i->FContentModified = e.Modifie;
      }
  }
  if (!DocumentReady()) return trouves;

  const Replieur replieur(ASearchSensitives);
  for (const QString& mot : AWords) {
    const QString motReplie = replieur.Replier(mot);
    // An empty word is skipped: indexOf finds it at every position, and each character would be
    // marked.
    if (!motReplie.isEmpty()) MarquerMot(motReplie, [&](const QString& ATexte) {
      TexteReplie f = replieur.ReplierAvecOrigines(ATexte);
      return std::make_pair(std::move(f.Texte), std::move(f.Origine));
    }, trouves);
  }
  FWordsSelected = !trouves.empty();
  return trouves;
}

// ---------------------------------------------------------------------------------------------------------------
// Debug frames

void THtmlDocument::ShowDebugBorders(ICanvas* ACanvas, bool ABlocks, bool AInlines) const {
  if (!ACanvas || !FLoaded || !(ABlocks || AInlines)) return;
  ICanvas& c = *ACanvas;
  TGardeCanevas garde(c);
  c.Pen.Width = 1;
  c.Brush.Style = TBrushStyle::bsClear;
  const auto tracer = [&](const std::vector<TRect>& ARects) {
    for (const TRect& r : ARects) c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  };
  if (ABlocks)
    for (const THtmlContent* n : FFlatChildNodes) {
      if (!n->EstBloc()) continue;
      const auto* b = static_cast<const THtmlBlock*>(n);
      // Set again for every block, because the previous one left the pen dotted.
      c.Pen.Style = TPenStyle::psSolid;
      c.Pen.Width = 1;
      if (b->FBlockType == TypeHtmlBlock::hbTable) {
        c.Pen.Width = 2;
        switch (b->TableLayout()) {
          case TypeTableLayout::tlCollapsed: c.Pen.Color = CouleurRGB(0xFF0000); break;
          case TypeTableLayout::tlExpanded: c.Pen.Color = CouleurRGB(0x0000FF); break;
          case TypeTableLayout::tlFixed: c.Pen.Color = CouleurRGB(0x008000); break;
        }
      } else if (b->FBlockType == TypeHtmlBlock::hbTd || b->FBlockType == TypeHtmlBlock::hbTh) {
        c.Pen.Color = CouleurRGB(0x000080);
      } else {
        c.Pen.Color = CouleurRGB(0x00FFFF);
      }
      tracer(b->FRects);
      c.Pen.Width = 1;
      c.Pen.Style = TPenStyle::psDot;
      c.Pen.Color = CouleurRGB(0x00FF00);
      tracer(b->FCalcRects);
    }
  c.Pen.Style = TPenStyle::psSolid;
  c.Pen.Width = 1;
  c.Pen.Color = CouleurRGB(0x00FF00);
  if (AInlines)
    for (const THtmlContent* n : FFlatChildNodes)
      if (!n->EstBloc()) tracer(n->FRects);
}
