#include "Listes/QzTreeTabAffList.h"

#include "Dessin/HtmlDocument.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- Node record

TypeTreeNode TypeTreeNode::DefaultTreeNode(const QString& ACaption, TObject* AData) {
  TypeTreeNode noeud;
  noeud.Caption = ACaption;
  noeud.Data = AData;
  noeud.Enabled = true;
  noeud.NombreLignes = 1;
  noeud.GroupIndex = -1;
  noeud.CustomSortIndex = -1;
  noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adMovePos};
  noeud.FontSize = 8;
  return noeud;
}

TypeTreeNode TypeTreeNode::DefaultHtmlTreeNode(const QString& AHTML, TObject* AData) {
  TypeTreeNode noeud = DefaultTreeNode(QString(), AData);
  noeud.HtmlDocument = new THtmlDocument();
  noeud.HtmlDocument->SetHTMLString(AHTML);
  return noeud;
}

const TypeTreeNodeRare& TypeTreeNode::RareParDefaut() {
  static const TypeTreeNodeRare rare;
  return rare;
}

// ---- Construction

TTableAffTreeList::TTableAffTreeList() {
  // The display index: the shown nodes by pre-order number; the base keeps Visible from the parent links.
  DefinirChampsStructure(u"NumeroPere"_s, QString(), QString(), u"EstDeploye"_s, u"ChampTri"_s, u"Visible"_s);
  SetAvecArborescence(true);
  FRacine = TypeTreeNode::DefaultTreeNode(QString(), nullptr);
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
}

TTableAffTreeList::~TTableAffTreeList() { Vider(); }

// ---- Walks

template <class TVisiter>
void TTableAffTreeList::ParcourirPreOrdre(TVisiter&& AVisiter) const {
  struct Cadre {
    const QList<uint32_t>* Fils;
    qsizetype Indice;
  };
  // The nodes lie all over memory and each is found only through its parent: the next few siblings are asked
  // for ahead of their visit, so that their cache misses overlap instead of following one another.
  constexpr qsizetype cAvance = 4;
  auto demander = [&](const QList<uint32_t>& AFils, qsizetype AIndice) {
    if (AIndice < AFils.size())
      if (const TypeTreeNode* noeud = Noeud(AFils[AIndice])) __builtin_prefetch(noeud);
  };
  auto empiler = [&](std::vector<Cadre>& APile, const QList<uint32_t>& AFils) {
    for (qsizetype i = 0; i < cAvance; ++i) demander(AFils, i);
    APile.push_back({&AFils, 0});
  };
  std::vector<Cadre> pile;
  empiler(pile, FRacine.NumerosFils);
  // A record stored with a child list that loops must not hang the walk.
  int64_t reste = NbArticles();
  while (!pile.empty()) {
    Cadre& cadre = pile.back();
    if (cadre.Indice >= cadre.Fils->size()) {
      pile.pop_back();
      continue;
    }
    demander(*cadre.Fils, cadre.Indice + cAvance);
    // The next sibling, asked for with this one, has come by now: its own children are asked for in turn.
    if (cadre.Indice + 1 < cadre.Fils->size())
      if (const TypeTreeNode* suivant = Noeud((*cadre.Fils)[cadre.Indice + 1]); suivant && !suivant->NumerosFils.isEmpty())
        __builtin_prefetch(suivant->NumerosFils.constData());
    const uint32_t numero = (*cadre.Fils)[cadre.Indice++];
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud || reste-- <= 0) continue;
    AVisiter(numero, *noeud, static_cast<int32_t>(pile.size()));
    if (!noeud->NumerosFils.isEmpty()) empiler(pile, noeud->NumerosFils);
  }
}

bool TTableAffTreeList::EstDansSousArbre(uint32_t ANumero, uint32_t AAncetre) const {
  int64_t reste = NbArticles();
  for (uint32_t a = ANumero; a != 0 && reste-- >= 0;) {
    if (a == AAncetre) return true;
    const TypeTreeNode* noeud = Noeud(a);
    if (!noeud) return false;
    a = noeud->NumeroPere;
  }
  return false;
}

void TTableAffTreeList::CompterToutesLesCoches() {
  std::vector<uint32_t> ordre;
  ParcourirPreOrdre([&](uint32_t ANumero, const TypeTreeNode&, int32_t) { ordre.push_back(ANumero); });
  const uint32_t plusGrand = ordre.empty() ? 0 : *std::max_element(ordre.begin(), ordre.end());
  FComptes.assign(static_cast<size_t>(plusGrand) + 1, {0, 0});
  // Children before their parents: each node hands its own count and its descendants' to its parent.
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) {
    const TypeTreeNode* noeud = Noeud(*it);
    const uint32_t pere = noeud->NumeroPere <= plusGrand ? noeud->NumeroPere : 0;
    auto& [coches, total] = FComptes[pere];
    coches += FComptes[*it].first + (noeud->ACaseACocher() && noeud->Checked ? 1 : 0);
    total += FComptes[*it].second + (noeud->ACaseACocher() ? 1 : 0);
  }
  FComptesValides = true;
}

void TTableAffTreeList::CompterCoches(uint32_t ANumero, int32_t& ACoches, int32_t& ATotal) {
  ACoches = 0;
  ATotal = 0;
  if (!NoeudOuRacine(ANumero)) return;
  if (!FComptesValides) CompterToutesLesCoches();
  if (ANumero >= FComptes.size()) return;
  ACoches = FComptes[ANumero].first;
  ATotal = FComptes[ANumero].second;
}

bool TTableAffTreeList::ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  FComptesValides = false;
  return Modifier(ANumero, ANoeud);
}

// ---- Recomputation

void TTableAffTreeList::Recalculer(uint8_t AParties) {
  FComptesValides = false;
  if (FMiseAJour) return;
  if (AParties & cRecalculOrdre) RenumeroterEtNiveler();
  if (AParties & cRecalculCoches) AppliquerContraintes();
  if (AParties & cRecalculVisibilite) RecalculerVisibilite();
  if (FSurModification) FSurModification();
}

void TTableAffTreeList::RenumeroterEtNiveler() {
  FMaxImagesGauche = 0;
  FNiveauMax = 1;
  // Straight into the articles when the table allows it: each node is then read and written in one visit.
  auto enPlace = [this](std::vector<uint32_t>& AOrdre, std::vector<uint32_t>& AAffiches,
                        std::vector<uint32_t>& AChanges) {
    // The walk visits each node at most once: the lists are sized once and written by index. Their buffers are
    // the last renumbering's, of that size already unless nodes came or went: nothing is filled in advance. The
    // changed nodes, fewer, are appended.
    AOrdre.resize(static_cast<size_t>(NbArticles()));
    AAffiches.resize(AOrdre.size());
    AChanges.clear();
    AChanges.reserve(AOrdre.size());
    size_t nbVus = 0;
    size_t nbAffiches = 0;
    ParcourirPreOrdre([&](uint32_t ANumero, const TypeTreeNode& ANoeud, int32_t ANiveau) {
      AOrdre[nbVus++] = ANumero;
      AAffiches[nbAffiches] = ANumero;
      nbAffiches += ANoeud.Visible ? 1 : 0;
      FMaxImagesGauche = std::max(FMaxImagesGauche, static_cast<int32_t>(ANoeud.LeftImageIndex.size()));
      FNiveauMax = std::max(FNiveauMax, ANiveau);
      const int32_t rang = static_cast<int32_t>(nbVus);
      if (ANoeud.ChampTri == rang && ANoeud.Level == ANiveau) return;
      auto& noeud = const_cast<TypeTreeNode&>(ANoeud);
      noeud.ChampTri = rang;
      noeud.Level = ANiveau;
      AChanges.push_back(ANumero);
    });
    AOrdre.resize(nbVus);
    AAffiches.resize(nbAffiches);
  };
  if (ReecrireEnPlace(ChampValeurTri(), FOrdreTri, enPlace)) {
    FGenerationRangs = GenerationArticles();
    return;
  }
  std::vector<int32_t> niveaux;
  FOrdreTri.clear();
  ParcourirPreOrdre([&](uint32_t ANumero, const TypeTreeNode& ANoeud, int32_t ANiveau) {
    FOrdreTri.push_back(ANumero);
    niveaux.push_back(ANiveau);
    FMaxImagesGauche = std::max(FMaxImagesGauche, static_cast<int32_t>(ANoeud.LeftImageIndex.size()));
    FNiveauMax = std::max(FNiveauMax, ANiveau);
  });
  for (size_t k = 0; k < FOrdreTri.size(); ++k) {
    TypeTreeNode noeud = *Noeud(FOrdreTri[k]);
    if (noeud.ChampTri == static_cast<int32_t>(k + 1) && noeud.Level == niveaux[k]) continue;
    noeud.ChampTri = static_cast<int32_t>(k + 1);
    noeud.Level = niveaux[k];
    Modifier(FOrdreTri[k], noeud);
  }
  FGenerationRangs = GenerationArticles();
}

int32_t TTableAffTreeList::RangApresSousArbre(uint32_t ANumero) const {
  int64_t reste = NbArticles();
  for (uint32_t n = ANumero; n != 0 && reste-- > 0;) {
    const TypeTreeNode* noeud = Noeud(n);
    const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
    if (!pere) return 0;
    const qsizetype i = pere->NumerosFils.indexOf(n);
    if (i < 0) return 0;
    if (i + 1 < pere->NumerosFils.size()) {
      const TypeTreeNode* suivant = Noeud(pere->NumerosFils[i + 1]);
      return suivant ? suivant->ChampTri : 0;
    }
    if (noeud->NumeroPere == 0) return static_cast<int32_t>(FOrdreTri.size()) + 1;
    n = noeud->NumeroPere;
  }
  return 0;
}

bool TTableAffTreeList::RenumeroterFreres(uint32_t ANumeroPere, const TypeTreeNode& APere, qsizetype ADe,
                                          qsizetype AA) {
  const QList<uint32_t>& fils = APere.NumerosFils;
  const auto nombre = static_cast<int32_t>(FOrdreTri.size());
  if (ADe < 0 || AA >= fils.size() || ADe > AA || nombre != NbArticles()) return false;
  // The former blocks, by former rank: each moved child's subtree began at its rank and ends where the next of
  // them begins; the last ends where the node after the whole part stands, which did not move.
  struct TBloc {
    int32_t De;
    int32_t A;
    uint32_t Numero;
  };
  std::vector<TBloc> blocs;
  blocs.reserve(static_cast<size_t>(AA - ADe + 1));
  for (qsizetype k = ADe; k <= AA; ++k) {
    const TypeTreeNode* enfant = Noeud(fils[k]);
    if (!enfant) return false;
    blocs.push_back({enfant->ChampTri, 0, fils[k]});
  }
  std::sort(blocs.begin(), blocs.end(), [](const TBloc& A, const TBloc& B) { return A.De < B.De; });
  int32_t fin = 0;
  if (AA + 1 < fils.size()) {
    const TypeTreeNode* suivant = Noeud(fils[AA + 1]);
    fin = suivant ? suivant->ChampTri : 0;
  } else {
    fin = ANumeroPere == 0 ? nombre + 1 : RangApresSousArbre(ANumeroPere);
  }
  const int32_t debut = blocs.front().De;
  if (debut < 1 || fin > nombre + 1) return false;
  for (size_t b = 0; b < blocs.size(); ++b) {
    blocs[b].A = b + 1 < blocs.size() ? blocs[b + 1].De : fin;
    if (blocs[b].A <= blocs[b].De || FOrdreTri[static_cast<size_t>(blocs[b].De - 1)] != blocs[b].Numero) return false;
  }
  // The part in its new order: each child's block where the child now stands.
  std::sort(blocs.begin(), blocs.end(), [](const TBloc& A, const TBloc& B) { return A.Numero < B.Numero; });
  FTranche.clear();
  for (qsizetype k = ADe; k <= AA; ++k) {
    const auto bloc = std::lower_bound(blocs.begin(), blocs.end(), fils[k],
                                       [](const TBloc& A, uint32_t ANumero) { return A.Numero < ANumero; });
    if (bloc == blocs.end() || bloc->Numero != fils[k]) return false;
    FTranche.insert(FTranche.end(), FOrdreTri.begin() + (bloc->De - 1), FOrdreTri.begin() + (bloc->A - 1));
  }
  if (FTranche.size() != static_cast<size_t>(fin - debut)) return false;
  auto enPlace = [&](std::vector<uint32_t>& AOrdre, std::vector<uint32_t>& AAffiches,
                     std::vector<uint32_t>& AChanges) {
    std::copy(FTranche.begin(), FTranche.end(), AOrdre.begin() + (debut - 1));
    // The part's nodes are known in advance, in order: each record is asked for a few visits ahead of its own,
    // so that the waits on memory overlap. Their ranks are written and their shown nodes kept in the new order.
    constexpr size_t cAvance = 8;
    const size_t tDebut = static_cast<size_t>(debut - 1);
    // Each record found once; the lists sized once and written by index (the changed nodes' list keeps the
    // size of the last pass, so that only a longer part pays for filling it first).
    ContenusDe(FTranche, FNoeudsTranche);
    const size_t taille = FTranche.size();
    FAffichesTranche.resize(taille);
    AChanges.resize(taille);
    const uint32_t* tranche = FTranche.data();
    const void* const* noeuds = FNoeudsTranche.data();
    uint32_t* affiches = FAffichesTranche.data();
    uint32_t* changes = AChanges.data();
    size_t nbAffiches = 0;
    size_t nbChanges = 0;
    for (size_t k = 0; k < taille; ++k) {
      if (k + cAvance < taille) __builtin_prefetch(noeuds[k + cAvance]);
      const auto* lu = static_cast<const TypeTreeNode*>(noeuds[k]);
      if (!lu) continue;
      auto& noeud = const_cast<TypeTreeNode&>(*lu);
      const uint32_t numero = tranche[k];
      affiches[nbAffiches] = numero;
      nbAffiches += noeud.Visible ? 1 : 0;
      const auto rang = static_cast<int32_t>(tDebut + k + 1);
      if (noeud.ChampTri == rang) continue;
      noeud.ChampTri = rang;
      changes[nbChanges++] = numero;
    }
    FAffichesTranche.resize(nbAffiches);
    AChanges.resize(nbChanges);
    // The shown rows outside the part neither moved nor changed: the display index keeps them, and the part's
    // shown nodes take the places of its rows of the part's ranks, as many of them. The ranks outside the part
    // still hold and those inside stay inside it, so the index's rows still go by rank around the part: two
    // binary searches over its rows find those places, reading a few records.
    const int32_t lignes = LignesAffichageModifiables();
    if (lignes >= 0) {
      // The first of the rows ADepuis .. lignes whose node's rank is at least ARang (lignes + 1 when none).
      auto premiereDeRang = [this, lignes](int32_t ADepuis, int32_t ARang) {
        int32_t bas = ADepuis;
        int32_t haut = lignes + 1;
        while (bas < haut) {
          const int32_t milieu = bas + (haut - bas) / 2;
          const TypeTreeNode* noeud = Noeud(NumeroArticleLigne(milieu));
          if (noeud && noeud->ChampTri < ARang)
            bas = milieu + 1;
          else
            haut = milieu;
        }
        return bas;
      };
      const int32_t premiere = premiereDeRang(1, debut);
      const int32_t apres = premiereDeRang(premiere, fin);
      if (static_cast<size_t>(apres - premiere) == FAffichesTranche.size()) {
        RemplacerLignesAffichage(premiere, FAffichesTranche);
        return;
      }
    }
    // Otherwise the shown nodes are read from all of them, as the part's were (the part's records are no
    // longer needed: their buffer takes every node's).
    ContenusDe(AOrdre, FNoeudsTranche);
    const void* const* tous = FNoeudsTranche.data();
    const size_t nbNoeuds = AOrdre.size();
    AAffiches.resize(nbNoeuds);
    size_t nbLignes = 0;
    for (size_t k = 0; k < nbNoeuds; ++k) {
      if (k + cAvance < nbNoeuds) __builtin_prefetch(tous[k + cAvance]);
      const auto* noeud = static_cast<const TypeTreeNode*>(tous[k]);
      if (!noeud) continue;
      AAffiches[nbLignes] = AOrdre[k];
      nbLignes += noeud->Visible ? 1 : 0;
    }
    AAffiches.resize(nbLignes);
  };
  if (!ReecrireEnPlace(ChampValeurTri(), FOrdreTri, enPlace)) return false;
  FGenerationRangs = GenerationArticles();
  return true;
}

void TTableAffTreeList::RecalculerApresFreres(uint32_t ANumeroPere, const TypeTreeNode& APere, qsizetype ADe,
                                              qsizetype AA, bool ARangsAJour, uint8_t AParties) {
  if (ARangsAJour && RenumeroterFreres(ANumeroPere, APere, ADe, AA)) {
    // Same nodes, same parents, same levels and expansions: neither the shown rows nor the counts change.
    FComptesValides = false;
    if (FSurModification) FSurModification();
    return;
  }
  Recalculer(AParties);
}

void TTableAffTreeList::AppliquerContraintes() {
  std::vector<uint32_t> ordre;
  ParcourirPreOrdre([&](uint32_t ANumero, const TypeTreeNode& ANoeud, int32_t) {
    if (ANoeud.ACaseACocher()) ordre.push_back(ANumero);
  });
  for (uint32_t n : ordre)
    if (const TypeTreeNode* noeud = Noeud(n)) CocherNoeud(n, noeud->Checked, TypeCheckContext::ccConstraints);
}

bool TTableAffTreeList::DebutMiseAJour() {
  if (FMiseAJour) return false;
  FMiseAJour = true;
  return true;
}

bool TTableAffTreeList::FinMiseAJour() {
  const bool etait = FMiseAJour;
  FMiseAJour = false;
  Recalculer(cRecalculOrdre | cRecalculVisibilite | cRecalculCoches);
  return etait;
}

// ---- Reading the structure

uint32_t TTableAffTreeList::GetNumeroPere(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud ? noeud->NumeroPere : 0;
}

int32_t TTableAffTreeList::IndiceParmiFreres(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud && noeud->NumeroPere ? Noeud(noeud->NumeroPere) : nullptr;
  return pere ? static_cast<int32_t>(pere->NumerosFils.indexOf(ANumero)) : -1;
}

int32_t TTableAffTreeList::NombreFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud ? static_cast<int32_t>(noeud->NumerosFils.size()) : 0;
}

int32_t TTableAffTreeList::ProfondeurNoeud(uint32_t ANumero) {
  int32_t profondeur = 1;
  int64_t reste = NbArticles();
  for (const TypeTreeNode* noeud = Noeud(ANumero); noeud && reste-- > 0; noeud = Noeud(noeud->NumeroPere))
    ++profondeur;
  return profondeur;
}

uint32_t TTableAffTreeList::PremierFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = NoeudOuRacine(ANumero);
  return noeud && !noeud->NumerosFils.isEmpty() ? noeud->NumerosFils.first() : 0;
}

uint32_t TTableAffTreeList::DernierFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = NoeudOuRacine(ANumero);
  return noeud && !noeud->NumerosFils.isEmpty() ? noeud->NumerosFils.last() : 0;
}

uint32_t TTableAffTreeList::FrereVoisin(uint32_t ANumero, int32_t ASens) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  if (!pere) return 0;
  const qsizetype i = pere->NumerosFils.indexOf(ANumero);
  if (i < 0) return 0;
  const qsizetype j = i + ASens;
  return j >= 0 && j < pere->NumerosFils.size() ? pere->NumerosFils[j] : 0;
}

void TTableAffTreeList::EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) {
  ABas = false;
  AHaut = false;
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  if (!pere) return;
  const qsizetype i = pere->NumerosFils.indexOf(ANumero);
  AHaut = i > 0;
  ABas = i >= 0 && i < pere->NumerosFils.size() - 1;
}

std::vector<uint32_t> TTableAffTreeList::GetListeFils(uint32_t ANumeroPere, bool, bool) {
  const TypeTreeNode* noeud = NoeudOuRacine(ANumeroPere);
  if (!noeud) return {};
  // A node whose children come on expansion shows an expand button before it has any.
  if (noeud->NumerosFils.isEmpty() && noeud->HasChildren) return {0};
  return {noeud->NumerosFils.begin(), noeud->NumerosFils.end()};
}

bool TTableAffTreeList::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud) return false;
  AInfos.CreateLevel(noeud->EstDeploye, noeud->Level, ProfondeurNoeud(ANumero), TypeDessinCumul::dcLigneCustom);
  AInfos.AvecCouleurs = false;
  AInfos.NumeroArticle = ANumero;
  // The grid paints a row as a grouping row only from a description marked complete.
  AInfos.Initialized = true;
  if (FSurInfosCumul) FSurInfosCumul(ANumero, AInfos);
  return true;
}

// ---- Adding

bool TTableAffTreeList::StockerParent(uint32_t ANumero, const TypeTreeNode& AParent) {
  if (ANumero == 0) {
    FRacine = AParent;
    FGenerationRangs = UINT64_MAX;
    return true;
  }
  return Modifier(ANumero, AParent);
}

uint32_t TTableAffTreeList::AjouterLie(uint32_t APere, TypeTreeNode& APereNoeud, TypeTreeNode ACopie,
                                       int32_t AIndex) {
  const uint32_t numero = Ajouter(ACopie);
  if (numero == 0) return 0;
  APereNoeud.NumerosFils.insert(std::clamp<qsizetype>(AIndex, 0, APereNoeud.NumerosFils.size()), numero);
  StockerParent(APere, APereNoeud);
  Recalculer(cRecalculOrdre | cRecalculVisibilite | cRecalculCoches);
  return numero;
}

uint32_t TTableAffTreeList::AjouterNoeudFils(uint32_t APere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) {
  TypeTreeNode copie = ANoeud;
  TypeTreeNode pere;
  if (APere == 0) {
    pere = FRacine;
    copie.Visible = true;
  } else if (!Lire(APere, pere)) {
    return 0;
  }
  copie.Level = pere.Level + 1;
  copie.NumeroPere = APere;
  if (pere.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade))
    copie.Enabled = pere.ACaseACocher() && !pere.Checked ? false : pere.Enabled;
  // Any position but the first goes last: a node outside every child list would never be reached.
  const int32_t index = APosition == cPositionPremierFils ? 0 : static_cast<int32_t>(pere.NumerosFils.size());
  return AjouterLie(APere, pere, std::move(copie), index);
}

uint32_t TTableAffTreeList::AjouterNoeudFrere(uint32_t AFrere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) {
  const TypeTreeNode* frere = Noeud(AFrere);
  if (!frere) return 0;
  TypeTreeNode copie = ANoeud;
  copie.Level = frere->Level;
  copie.NumeroPere = frere->NumeroPere;
  const uint32_t numeroPere = frere->NumeroPere;
  TypeTreeNode pere;
  if (numeroPere == 0)
    pere = FRacine;
  else if (!Lire(numeroPere, pere))
    return 0;
  if (pere.ACaseACocher() && !pere.Checked) copie.Enabled = false;
  const qsizetype i = pere.NumerosFils.indexOf(AFrere);
  const qsizetype fin = pere.NumerosFils.size();
  qsizetype index = fin;
  if (APosition == cPositionAvant && i >= 0)
    index = i;
  else if (APosition == cPositionApres && i >= 0)
    index = i + 1;
  else if (APosition == cPositionPremierFils)
    index = 0;
  return AjouterLie(numeroPere, pere, std::move(copie), static_cast<int32_t>(index));
}

// ---- Deleting

void TTableAffTreeList::LibererDocuments(const std::vector<THtmlDocument*>& ADocuments) {
  for (THtmlDocument* document : ADocuments) delete document;
}

bool TTableAffTreeList::Supprimer(const std::vector<uint32_t>& ANumeros) {
  std::vector<std::pair<uint32_t, THtmlDocument*>> documents;
  for (uint32_t n : ANumeros)
    if (const TypeTreeNode* noeud = Noeud(n); noeud && noeud->HtmlDocument) documents.emplace_back(n, noeud->HtmlDocument);
  const bool resultat = TXiTableAffListe<TypeTreeNode>::Supprimer(ANumeros);
  // Only the documents of the nodes that went: a refused deletion keeps its nodes whole.
  std::vector<THtmlDocument*> liberes;
  for (const auto& [numero, document] : documents)
    if (!Existe(numero)) liberes.push_back(document);
  LibererDocuments(liberes);
  std::erase_if(FOrdreTri, [this](uint32_t n) { return !Existe(n); });
  FComptesValides = false;
  return resultat;
}

void TTableAffTreeList::Vider() {
  std::vector<THtmlDocument*> documents;
  for (uint32_t n : TCustomXi::GetNumeros())
    if (const TypeTreeNode* noeud = Noeud(n); noeud && noeud->HtmlDocument) documents.push_back(noeud->HtmlDocument);
  FRacine.NumerosFils.clear();
  FOrdreTri.clear();
  FGenerationRangs = UINT64_MAX;
  FComptesValides = false;
  TXiTableAffListe<TypeTreeNode>::Vider();
  LibererDocuments(documents);
}

void TTableAffTreeList::RepliSiVide(uint32_t ANumero, TypeTreeNode& ANoeud) {
  if (!ANoeud.NumerosFils.isEmpty() || !ANoeud.EstDeploye) return;
  bool accepter = true;
  if (FSurRepliementVide) FSurRepliementVide(this, ANumero, ANoeud, accepter);
  if (accepter) ANoeud.EstDeploye = false;
}

void TTableAffTreeList::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> collectes;
  std::vector<uint32_t> pile;
  for (uint32_t n : ANumeros) {
    if (!Noeud(n)) continue;
    pile.push_back(n);
    while (!pile.empty()) {
      const uint32_t m = pile.back();
      pile.pop_back();
      const TypeTreeNode* noeud = Noeud(m);
      if (!noeud || collectes.size() > static_cast<size_t>(NbArticles()) * 2) continue;
      collectes.push_back(m);
      pile.insert(pile.end(), noeud->NumerosFils.begin(), noeud->NumerosFils.end());
    }
  }
  std::sort(collectes.begin(), collectes.end());
  collectes.erase(std::unique(collectes.begin(), collectes.end()), collectes.end());
  if (collectes.empty()) return;
  bool accepter = true;
  if (FSurSuppression) FSurSuppression(this, collectes, accepter);
  if (!accepter) return;
  for (uint32_t n : ANumeros) {
    const TypeTreeNode* noeud = Noeud(n);
    if (!noeud) continue;
    const uint32_t numeroPere = noeud->NumeroPere;
    if (numeroPere == 0) {
      FRacine.NumerosFils.removeAll(n);
      continue;
    }
    TypeTreeNode pere;
    if (!Lire(numeroPere, pere)) continue;
    pere.NumerosFils.removeAll(n);
    RepliSiVide(numeroPere, pere);
    Modifier(numeroPere, pere);
  }
  Supprimer(collectes);
  Recalculer(cRecalculVisibilite);
}

// ---- Moving and sorting

bool TTableAffTreeList::DeplacerNoeudVers(uint32_t ANumero, uint32_t ADestination, TypeDropKind ADropKind) {
  const TypeTreeNode* source = Noeud(ANumero);
  const TypeTreeNode* destination = Noeud(ADestination);
  if (!source || !destination) return false;
  // A node moved into its own subtree would leave the tree as a loop that no walk reaches.
  if (EstDansSousArbre(ADestination, ANumero)) return false;
  const uint32_t p = source->NumeroPere;
  // Dropped into its own parent, the node would be listed twice there.
  if (ADropKind == TypeDropKind::dkInside && ADestination == p) return false;
  TypeTreeNode noeud = *source;
  TypeTreeNode dest = *destination;
  TypeTreeNode pere;
  if (p == 0)
    pere = FRacine;
  else if (!Lire(p, pere))
    return false;
  if (ADropKind == TypeDropKind::dkInside) {
    pere.NumerosFils.removeAll(ANumero);
    RepliSiVide(p, pere);
    StockerParent(p, pere);
    if (dest.IndexDropIn == TypeIndexDropIn::idiInsertFirst)
      dest.NumerosFils.prepend(ANumero);
    else
      dest.NumerosFils.append(ANumero);
    Modifier(ADestination, dest);
    noeud.NumeroPere = ADestination;
    noeud.Level = dest.Level + 1;
    Modifier(ANumero, noeud);
    DeployerNumero(ADestination, true);
  } else {
    const uint32_t q = dest.NumeroPere;
    if (q == p) {
      const qsizetype depuis = pere.NumerosFils.indexOf(ANumero);
      const qsizetype vers = pere.NumerosFils.indexOf(ADestination);
      if (depuis < 0 || vers < 0) return false;
      const bool rangsAJour = RangsAJour();
      pere.NumerosFils.move(depuis, vers);
      StockerParent(p, pere);
      RecalculerApresFreres(p, pere, std::min(depuis, vers), std::max(depuis, vers), rangsAJour,
                            cRecalculOrdre | cRecalculVisibilite);
      return true;
    } else {
      TypeTreeNode pereDest;
      if (q == 0)
        pereDest = FRacine;
      else if (!Lire(q, pereDest))
        return false;
      const qsizetype i = pereDest.NumerosFils.indexOf(ADestination);
      const qsizetype place = (i < 0 ? pereDest.NumerosFils.size() : i) + (ADropKind == TypeDropKind::dkBottom ? 1 : 0);
      pereDest.NumerosFils.insert(std::min(place, pereDest.NumerosFils.size()), ANumero);
      pere.NumerosFils.removeAll(ANumero);
      RepliSiVide(p, pere);
      StockerParent(p, pere);
      StockerParent(q, pereDest);
      noeud.NumeroPere = q;
      noeud.Level = dest.Level;
      Modifier(ANumero, noeud);
    }
  }
  Recalculer(cRecalculOrdre | cRecalculVisibilite);
  return true;
}

bool TTableAffTreeList::DeplacerNoeud(uint32_t ANumero, int32_t ASens) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud) return false;
  const uint32_t p = noeud->NumeroPere;
  TypeTreeNode pere;
  if (p == 0)
    pere = FRacine;
  else if (!Lire(p, pere))
    return false;
  const qsizetype i = pere.NumerosFils.indexOf(ANumero);
  qsizetype vers = -1;
  if (ASens == 1 && i >= 0 && i < pere.NumerosFils.size() - 1)
    vers = i + 1;
  else if (ASens == -1 && i > 0)
    vers = i - 1;
  if (vers < 0) return false;
  const bool rangsAJour = RangsAJour();
  pere.NumerosFils.move(i, vers);
  StockerParent(p, pere);
  RecalculerApresFreres(p, pere, std::min(i, vers), std::max(i, vers), rangsAJour, cRecalculOrdre);
  return true;
}

namespace {
// Quick sort on the middle element, as the tree always sorted: equal keys may change places.
void TrierFilsParCleTree(std::vector<std::pair<int32_t, uint32_t>>& AFils, qsizetype ADebut, qsizetype AFin) {
  while (ADebut < AFin) {
    qsizetype i = ADebut;
    qsizetype j = AFin;
    const int32_t pivot = AFils[static_cast<size_t>((ADebut + AFin) / 2)].first;
    while (i <= j) {
      while (AFils[static_cast<size_t>(i)].first < pivot) ++i;
      while (AFils[static_cast<size_t>(j)].first > pivot) --j;
      if (i <= j) std::swap(AFils[static_cast<size_t>(i++)], AFils[static_cast<size_t>(j--)]);
    }
    // The smaller side by recursion, the larger by the loop: the depth stays logarithmic.
    if (j - ADebut < AFin - i) {
      TrierFilsParCleTree(AFils, ADebut, j);
      ADebut = i;
    } else {
      TrierFilsParCleTree(AFils, i, AFin);
      AFin = j;
    }
  }
}
}  // namespace

void TTableAffTreeList::CustomSortNode(uint32_t ANumero, bool ARafraichir) {
  const TypeTreeNode* source = NoeudOuRacine(ANumero);
  if (!source || source->NumerosFils.isEmpty()) return;
  const bool rangsAJour = RangsAJour();
  TypeTreeNode noeud = *source;
  std::vector<std::pair<int32_t, uint32_t>> fils;
  for (uint32_t f : noeud.NumerosFils) {
    const TypeTreeNode* enfant = Noeud(f);
    fils.emplace_back(enfant ? enfant->CustomSortIndex : -1, f);
  }
  TrierFilsParCleTree(fils, 0, static_cast<qsizetype>(fils.size()) - 1);
  for (size_t i = 0; i < fils.size(); ++i) noeud.NumerosFils[static_cast<qsizetype>(i)] = fils[i].second;
  StockerParent(ANumero, noeud);
  if (ARafraichir)
    RecalculerApresFreres(ANumero, noeud, 0, noeud.NumerosFils.size() - 1, rangsAJour, cRecalculOrdre);
}

// ---- Expanding and collapsing

bool TTableAffTreeList::AccepterDeploiement(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  if (ANoeud.NumerosFils.isEmpty() && !ANoeud.HasChildren) return false;
  bool accepter = true;
  const TProcAcceptNodeEvent& evenement = ANoeud.EstDeploye ? FSurRepliement : FSurDeploiement;
  if (evenement) evenement(this, ANumero, ANoeud, accepter);
  return accepter;
}

bool TTableAffTreeList::DeployerNumero(uint32_t ANumero, bool AValeur) {
  TypeTreeNode noeud;
  if (!Lire(ANumero, noeud)) return false;
  // A node already in that state asks nobody: collapsing the whole tree must not load the folded folders.
  if (noeud.EstDeploye == AValeur) return true;
  if (!AccepterDeploiement(ANumero, noeud)) return false;
  // The handler of a node whose children come on expansion may have added them.
  if (AValeur && noeud.HasChildren && noeud.NumerosFils.isEmpty() && FSurDeploiement)
    if (!Lire(ANumero, noeud) || noeud.NumerosFils.isEmpty()) return false;
  noeud.EstDeploye = AValeur;
  Modifier(ANumero, noeud);
  FDernierNoeudDeploye = ANumero;
  Recalculer(cRecalculVisibilite);
  return true;
}

bool TTableAffTreeList::DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement&,
                                       std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return DeployerNumero(ANumero, AValeur);
}

bool TTableAffTreeList::ToutDeployer(bool AValeur, TypeEtatDeploiement&, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  // One recomputation for the whole tree rather than one per node.
  const bool verrou = DebutMiseAJour();
  for (uint32_t n : TCustomXi::GetNumeros()) DeployerNumero(n, AValeur);
  if (verrou) {
    FMiseAJour = false;
    Recalculer(cRecalculVisibilite);
  }
  return true;
}

void TTableAffTreeList::ChangerDeploiementNoeud(uint32_t ANumero, bool AValeur, bool ARecursif) {
  if (!ARecursif) {
    DeployerNumero(ANumero, AValeur);
    return;
  }
  // A whole subtree costs one recomputation, not one per node.
  const bool verrou = DebutMiseAJour();
  DeployerSousArbre(ANumero, AValeur);
  if (verrou) {
    FMiseAJour = false;
    Recalculer(cRecalculVisibilite);
  }
}

void TTableAffTreeList::DeployerSousArbre(uint32_t ANumero, bool AValeur) {
  if (!DeployerNumero(ANumero, AValeur)) return;
  std::vector<uint32_t> pile;
  auto empilerFils = [&](uint32_t n) {
    if (const TypeTreeNode* noeud = Noeud(n))
      pile.insert(pile.end(), noeud->NumerosFils.rbegin(), noeud->NumerosFils.rend());
  };
  empilerFils(ANumero);
  while (!pile.empty()) {
    const uint32_t n = pile.back();
    pile.pop_back();
    if (DeployerNumero(n, AValeur)) empilerFils(n);
  }
}

void TTableAffTreeList::AfficherNoeud(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud || noeud->Visible) return;
  int64_t reste = NbArticles();
  for (uint32_t a = noeud->NumeroPere; a != 0 && Noeud(a) && reste-- > 0; a = GetNumeroPere(a))
    if (!DeployerNumero(a, true)) break;
}

bool TTableAffTreeList::ToutEstDeploye() {
  bool avecFils = false;
  for (uint32_t n : TCustomXi::GetNumeros()) {
    const TypeTreeNode* noeud = Noeud(n);
    if (!noeud || noeud->NumerosFils.isEmpty()) continue;
    if (!noeud->EstDeploye) return false;
    avecFils = true;
  }
  return avecFils;
}

void TTableAffTreeList::ActiverNoeud(uint32_t ANumero, bool AActif) {
  TypeTreeNode noeud;
  if (!Lire(ANumero, noeud)) return;
  noeud.Enabled = AActif;
  if (AActif) noeud.LockEnableCheck = false;
  Modifier(ANumero, noeud);
}

// ---- Check marks

void TTableAffTreeList::StockerEtNotifier(uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext AContexte) {
  FComptesValides = false;
  Modifier(ANumero, ANoeud);
  if (FSurCoche) FSurCoche(this, ANumero, ANoeud, AContexte);
}

void TTableAffTreeList::Cascade(uint32_t ANumero, bool AValeur) {
  std::vector<uint32_t> pile{ANumero};
  int64_t reste = NbArticles() + 1;
  while (!pile.empty() && reste-- > 0) {
    const TypeTreeNode* x = Noeud(pile.back());
    pile.pop_back();
    if (!x) continue;
    const bool actif = x->ACaseACocher() ? x->Checked && x->Enabled && AValeur : AValeur && x->Enabled;
    const QList<uint32_t> fils = x->NumerosFils;
    for (uint32_t c : fils) {
      TypeTreeNode enfant;
      if (!Lire(c, enfant)) continue;
      enfant.Enabled = enfant.LockEnableCheck ? false : actif;
      Modifier(c, enfant);
      pile.push_back(c);
    }
  }
}

void TTableAffTreeList::CocherRadio(uint32_t ANumero, TypeTreeNode& ANoeud, bool AAncien, bool ACoche,
                                    TypeCheckContext AContexte) {
  const TypeTreeNode* pere = NoeudOuRacine(ANoeud.NumeroPere);
  if (!pere) return;
  std::vector<uint32_t> coches;
  uint32_t premierRadio = 0;
  for (uint32_t f : pere->NumerosFils) {
    const TypeTreeNode* frere = Noeud(f);
    if (!frere || frere->CheckType != TypeNodeCheck::ncRadio) continue;
    if (!premierRadio) premierRadio = f;
    if (frere->Checked) coches.push_back(f);
  }
  if (coches.empty()) {
    // A radio group always keeps one checked.
    if (AAncien) {
      ANoeud.Checked = true;
      StockerEtNotifier(ANumero, ANoeud, AContexte);
    } else if (premierRadio) {
      TypeTreeNode premier;
      Lire(premierRadio, premier);
      premier.Checked = true;
      StockerEtNotifier(premierRadio, premier, AContexte);
    }
    return;
  }
  if (coches.size() == 1) return;
  const uint32_t garde = ACoche ? ANumero : coches.front();
  for (uint32_t f : coches) {
    if (f == garde) continue;
    TypeTreeNode frere;
    if (!Lire(f, frere)) continue;
    frere.Checked = false;
    StockerEtNotifier(f, frere, AContexte);
    if (frere.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) Cascade(f, false);
  }
}

bool TTableAffTreeList::PropagerVersLeHaut(uint32_t APere, TypeCheckContext AContexte) {
  const TypeTreeNode* premier = APere ? Noeud(APere) : nullptr;
  if (!premier || !premier->CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) return false;
  int64_t reste = NbArticles();
  for (uint32_t a = APere; a != 0 && reste-- > 0;) {
    const TypeTreeNode* ancetre = Noeud(a);
    if (!ancetre) break;
    bool filsCoche = false;
    for (uint32_t f : ancetre->NumerosFils) {
      const TypeTreeNode* fils = Noeud(f);
      if (fils && fils->Checked &&
          (fils->CheckType == TypeNodeCheck::ncCheck || fils->CheckType == TypeNodeCheck::ncToggle)) {
        filsCoche = true;
        break;
      }
    }
    const uint32_t suivant = ancetre->NumeroPere;
    if (filsCoche != ancetre->Checked) {
      TypeTreeNode change = *ancetre;
      change.Checked = filsCoche;
      StockerEtNotifier(a, change, AContexte);
      if (change.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) Cascade(a, filsCoche);
    }
    a = suivant;
  }
  return true;
}

void TTableAffTreeList::CocherNoeud(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) {
  // The steps of one node; false when the node takes no check mark or ends as a radio button. AFils: the
  // children the user's check reaches through a checked link; APere: where the upward propagation starts.
  auto cocherUn = [&](uint32_t ANum, QList<uint32_t>& AFils, uint32_t& APere) {
    TypeTreeNode noeud;
    if (!Lire(ANum, noeud) || !noeud.ACaseACocher() || noeud.LockEnableCheck) return false;
    const bool ancien = noeud.Checked;
    noeud.Checked = ACoche;
    StockerEtNotifier(ANum, noeud, AContexte);
    if (noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) Cascade(ANum, ACoche);
    if (noeud.CheckType == TypeNodeCheck::ncRadio) {
      CocherRadio(ANum, noeud, ancien, ACoche, AContexte);
      return false;
    }
    if (!ACoche && noeud.GroupIndex >= 0) {
      // A check group never ends empty.
      uint32_t premier = 0;
      bool uneCochee = false;
      if (const TypeTreeNode* pere = NoeudOuRacine(noeud.NumeroPere))
        for (uint32_t f : pere->NumerosFils) {
          const TypeTreeNode* frere = Noeud(f);
          if (!frere || frere->GroupIndex != noeud.GroupIndex) continue;
          if (!premier) premier = f;
          uneCochee = uneCochee || frere->Checked;
        }
      if (!uneCochee && premier) CocherNoeud(premier, true, TypeCheckContext::ccConstraints);
    }
    if (AContexte == TypeCheckContext::ccUserAction && noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink))
      AFils = noeud.NumerosFils;
    APere = noeud.NumeroPere;
    return true;
  };
  // The downward propagation keeps its own stack; each node's upward walk runs once its children are done.
  struct Cadre {
    QList<uint32_t> Fils;
    qsizetype Indice = 0;
    uint32_t Pere = 0;
  };
  std::vector<Cadre> pile;
  // Where the last upward walk started, while nothing changed since: a walk also settles every ancestor of
  // its start, so a node whose last child has just walked up from it needs no walk of its own. Without this a
  // linked chain would cost its depth squared.
  uint32_t marcheFaite = 0;
  auto entrer = [&](uint32_t ANum) {
    marcheFaite = 0;
    Cadre cadre;
    if (cocherUn(ANum, cadre.Fils, cadre.Pere)) pile.push_back(std::move(cadre));
  };
  entrer(ANumero);
  while (!pile.empty()) {
    Cadre& cadre = pile.back();
    if (cadre.Indice < cadre.Fils.size()) {
      const uint32_t f = cadre.Fils[cadre.Indice++];
      const TypeTreeNode* enfant = Noeud(f);
      if (enfant && !enfant->LockEnableCheck) entrer(f);
      continue;
    }
    const uint32_t pere = cadre.Pere;
    pile.pop_back();
    if (marcheFaite != 0 && (marcheFaite == pere || GetNumeroPere(marcheFaite) == pere)) continue;
    if (PropagerVersLeHaut(pere, AContexte)) marcheFaite = pere;
  }
}
