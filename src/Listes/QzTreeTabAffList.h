#pragma once
// The display table of a tree list. The articles are the nodes; after each structural change the table numbers
// them in pre-order (ChampTri, the display index's key) and recomputes which are shown (every ancestor
// expanded), so that the list's rows are the shown nodes in pre-order. It also carries the check-box logic of
// the tree: radio siblings, check groups, the enabled state cascading from a checked parent and check marks
// propagated up and down.
//
//   TTableAffTreeList table;
//   table.SetSurModification([&] { liste.RafraichirLignes(); });
//   const uint32_t dossier = table.AjouterNoeudFils(0, cPositionDernierFils, TypeTreeNode::DefaultTreeNode(u"Dossier"_s, nullptr));
//   table.AjouterNoeudFils(dossier, cPositionDernierFils, TypeTreeNode::DefaultTreeNode(u"Fichier"_s, nullptr));
//
// Every walk over the tree keeps its own stack: a chain of any depth is walked without recursion.

#include "Listes/I_TreeTabAffList.h"
#include "Listes/TableAffListe.h"

#include <functional>
#include <vector>

class TTableAffTreeList : public TXiTableAffListe<TypeTreeNode>, public ITreeTabAffList {
  ORQ_INTERFACES(TTableAffTreeList, TXiTableAffListe<TypeTreeNode>, ITreeTabAffList)
 public:
  // The parts of a recomputation.
  enum : uint8_t { cRecalculOrdre = 1, cRecalculVisibilite = 2, cRecalculCoches = 4 };

  TTableAffTreeList();
  ~TTableAffTreeList() override;

  // ITreeTabAffList
  uint32_t AjouterNoeudFils(uint32_t APere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) override;
  uint32_t AjouterNoeudFrere(uint32_t AFrere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) override;
  uint32_t NumeroArticleLigne(int32_t ALigne) override { return TXiTableAffListe_::NumeroArticleLigne(ALigne); }
  int32_t LigneArticle(uint32_t ANumero) override { return TXiTableAffListe_::LigneArticle(ANumero); }
  void CustomSortNode(uint32_t ANumero, bool ARafraichir) override;
  int32_t IndiceParmiFreres(uint32_t ANumero) override;
  int32_t NombreFils(uint32_t ANumero) override;
  int32_t ProfondeurNoeud(uint32_t ANumero) override;
  uint32_t PremierFils(uint32_t ANumero) override;
  uint32_t DernierFils(uint32_t ANumero) override;
  uint32_t DernierNoeud() override { return FOrdreTri.empty() ? 0 : FOrdreTri.back(); }
  uint32_t FrereSuivant(uint32_t ANumero) override { return FrereVoisin(ANumero, 1); }
  uint32_t FrerePrecedent(uint32_t ANumero) override { return FrereVoisin(ANumero, -1); }
  int32_t NombreNoeuds() override { return NbArticles(); }
  int32_t NombreLignesAffichees() override { return TXiTableAffListe_::NombreLignesAffichees(); }
  uint32_t PremierNoeud() override { return FOrdreTri.empty() ? 0 : FOrdreTri.front(); }
  bool EstEnMiseAJour() override { return FMiseAJour; }
  std::vector<uint32_t> GetNumeros() override { return TCustomXi::GetNumeros(); }
  uint32_t GetNumeroPere(uint32_t ANumero) override;
  void ReplierNoeud(uint32_t ANumero, bool ARecursif) override { ChangerDeploiementNoeud(ANumero, false, ARecursif); }
  void DeployerNoeud(uint32_t ANumero, bool ARecursif) override { ChangerDeploiementNoeud(ANumero, true, ARecursif); }
  void AfficherNoeud(uint32_t ANumero) override;
  void ActiverNoeud(uint32_t ANumero, bool AActif) override;
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) override;
  bool DebutMiseAJour() override;
  bool FinMiseAJour() override;
  void Vider() override;
  bool DeplacerNoeudVers(uint32_t ANumero, uint32_t ADestination, TypeDropKind ADropKind) override;
  bool DeplacerNoeud(uint32_t ANumero, int32_t ASens) override;
  void EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) override;
  bool AccepterDeploiement(uint32_t ANumero, const TypeTreeNode& ANoeud) override;
  void CocherNoeud(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) override;
  bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) override { return Lire(ANumero, ANoeud); }
  TypeTreeNode GetRacine() override { return FRacine; }
  void SetRacine(const TypeTreeNode& ARacine) override {
    FRacine = ARacine;
    FGenerationRangs = UINT64_MAX;
  }

  // The display table's questions, answered from the nodes.
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) override;
  bool DeployerNumero(uint32_t ANumero, bool AValeur, TypeEtatDeploiement& AEtat,
                      std::vector<uint32_t>& ALignes) override;
  bool DeployerNumero(uint32_t ANumero, bool AValeur);
  bool ToutDeployer(bool AValeur, TypeEtatDeploiement& AEtat, std::vector<uint32_t>& ALignes) override;
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects = true, bool ATrier = false) override;
  bool AFils(uint32_t ANumero) override { return !GetListeFils(ANumero).empty(); }
  uint32_t GetNumeroParent(uint32_t ANumero) override { return GetNumeroPere(ANumero); }
  bool ToutEstDeploye() override;
  // Rows keep the pre-order whatever sort columns the list asks for.
  int32_t ComparerType(const TypeTreeNode& A1, const TypeTreeNode& A2) override {
    return A1.ChampTri < A2.ChampTri ? -1 : (A1.ChampTri > A2.ChampTri ? 1 : 0);
  }
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;

  // The events, set by the owner.
  void SetSurDeploiement(TProcAcceptNodeEvent AEvenement) { FSurDeploiement = std::move(AEvenement); }
  void SetSurRepliement(TProcAcceptNodeEvent AEvenement) { FSurRepliement = std::move(AEvenement); }
  void SetSurCoche(TProcCheckNodeEvent AEvenement) { FSurCoche = std::move(AEvenement); }
  void SetSurRepliementVide(TProcAcceptNodeEvent AEvenement) { FSurRepliementVide = std::move(AEvenement); }
  void SetSurSuppression(TProcDeletingEvent AEvenement) { FSurSuppression = std::move(AEvenement); }
  void SetSurModification(std::function<void()> AEvenement) { FSurModification = std::move(AEvenement); }
  // The owner's completion of a node row's grouping description (its options), which the grid reads through
  // the interfacer alone when it checks a row's selection.
  void SetSurInfosCumul(std::function<void(uint32_t, TypeInfoCumul&)> AEvenement) {
    FSurInfosCumul = std::move(AEvenement);
  }

  // Recomputes the given parts (cRecalcul...), unless the update lock is set.
  void Recalculer(uint8_t AParties);
  int32_t MaxImagesGauche() const { return FMaxImagesGauche; }
  // The node last expanded or collapsed, for the owner's notification (the grid tells it without the node).
  uint32_t DernierNoeudDeploye() const { return FDernierNoeudDeploye; }
  int32_t NiveauMax() const { return FNiveauMax; }
  // Whether ANumero is AAncetre or lies below it.
  bool EstDansSousArbre(uint32_t ANumero, uint32_t AAncetre) const;
  // The checked and checkable descendants of a node (radio children included), every level. Counted for the
  // whole tree in one pass after a change, not for each painted row.
  void CompterCoches(uint32_t ANumero, int32_t& ACoches, int32_t& ATotal);
  bool ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) override;
  const TypeTreeNode* Noeud(uint32_t ANumero) const { return static_cast<const TypeTreeNode*>(Contenu(ANumero)); }

 private:
  // The stored node of that number, or the root for 0; none for an unknown number.
  const TypeTreeNode* NoeudOuRacine(uint32_t ANumero) const { return ANumero ? Noeud(ANumero) : &FRacine; }
  // Stores a changed parent: the root is kept by the table itself.
  bool StockerParent(uint32_t ANumero, const TypeTreeNode& AParent);
  uint32_t FrereVoisin(uint32_t ANumero, int32_t ASens);
  uint32_t AjouterLie(uint32_t APere, TypeTreeNode& APereNoeud, TypeTreeNode ACopie, int32_t AIndex);
  void RepliSiVide(uint32_t ANumero, TypeTreeNode& ANoeud);
  void ChangerDeploiementNoeud(uint32_t ANumero, bool AValeur, bool ARecursif);
  void DeployerSousArbre(uint32_t ANumero, bool AValeur);
  void StockerEtNotifier(uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext AContexte);
  void Cascade(uint32_t ANumero, bool AValeur);
  void CocherRadio(uint32_t ANumero, TypeTreeNode& ANoeud, bool AAncien, bool ACoche, TypeCheckContext AContexte);
  // False when the parent has no checked link: nothing was walked.
  bool PropagerVersLeHaut(uint32_t APere, TypeCheckContext AContexte);
  void RenumeroterEtNiveler();
  // Whether every node's rank is its place in the pre-order of the child lists: nothing changed since the
  // last renumbering.
  bool RangsAJour() const { return !FMiseAJour && FGenerationRangs == GenerationArticles(); }
  // After the children ADe to AA of APere, number ANumeroPere (its list as it now stands) changed places among themselves, with the
  // ranks up to date before: their subtrees are blocks of the pre-order that only change places, so only their
  // nodes are renumbered, from the pre-order list, without walking the tree. False, with nothing changed, when
  // the ranks do not hold or the table must write through Modifier.
  bool RenumeroterFreres(uint32_t ANumeroPere, const TypeTreeNode& APere, qsizetype ADe, qsizetype AA);
  // The rank that follows the subtree of ANumero (one past the last node when none follows); 0 when a link is
  // missing.
  int32_t RangApresSousArbre(uint32_t ANumero) const;
  // A change among the children of APere already stored, renumbered by RenumeroterFreres when ARangsAJour (the
  // ranks held before the change) and it can, or else by Recalculer(AParties).
  void RecalculerApresFreres(uint32_t ANumeroPere, const TypeTreeNode& APere, qsizetype ADe, qsizetype AA,
                             bool ARangsAJour, uint8_t AParties);
  void AppliquerContraintes();
  void LibererDocuments(const std::vector<THtmlDocument*>& ADocuments);
  void CompterToutesLesCoches();
  // Depth-first pre-order of the nodes from the root's list; AVisiter(numero, noeud, niveau).
  template <class TVisiter>
  void ParcourirPreOrdre(TVisiter&& AVisiter) const;

  bool FMiseAJour = false;
  std::vector<uint32_t> FOrdreTri;  // every node, in pre-order
  // The articles' generation when the ranks last matched the pre-order (UINT64_MAX: unknown, as after a change
  // of the root's list, which the table itself keeps).
  uint64_t FGenerationRangs = UINT64_MAX;
  // The moved part of the pre-order in RenumeroterFreres, kept from one move to the next.
  std::vector<uint32_t> FTranche;
  // The records of that part, and its shown nodes in their new order.
  std::vector<const void*> FNoeudsTranche;
  std::vector<uint32_t> FAffichesTranche;
  TypeTreeNode FRacine;
  TProcAcceptNodeEvent FSurDeploiement;
  TProcAcceptNodeEvent FSurRepliement;
  TProcCheckNodeEvent FSurCoche;
  TProcAcceptNodeEvent FSurRepliementVide;
  TProcDeletingEvent FSurSuppression;
  std::function<void()> FSurModification;
  std::function<void(uint32_t, TypeInfoCumul&)> FSurInfosCumul;
  int32_t FMaxImagesGauche = 0;
  int32_t FNiveauMax = 1;
  // Checked and checkable descendants by node number (the root's at 0), valid until the next change.
  std::vector<std::pair<int32_t, int32_t>> FComptes;
  bool FComptesValides = false;
  uint32_t FDernierNoeudDeploye = 0;
};
