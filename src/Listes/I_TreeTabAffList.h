#pragma once
// The node record of a tree list and what the tree table offers its view. The tree lives in the nodes: each
// node names its parent and lists its children in display order; a root record that is no article lists the
// top-level nodes. The table numbers the nodes in pre-order (ChampTri) after each structural change, so that
// the list's rows are the visible nodes in that order.

#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Listes/I_InterfaceurListe.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class THtmlDocument;
class TObject;

enum class TypeNodeCheck : uint8_t { ncNone, ncRadio, ncCheck, ncToggle };
ORQ_ENUM(TypeNodeCheck, ncNone, ncRadio, ncCheck, ncToggle)

enum class TypeChildCheckCtrl : uint8_t { ccDisableCascade, ccCheckedLink };
ORQ_ENUM(TypeChildCheckCtrl, ccDisableCascade, ccCheckedLink)
using TypeChildCheckCtrls = EnumSet<TypeChildCheckCtrl>;

enum class TypeActionDropElement : uint8_t { adDropIn, adMovePos };
ORQ_ENUM(TypeActionDropElement, adDropIn, adMovePos)
using TypeActionDrop = EnumSet<TypeActionDropElement>;

enum class TypeIndexDropIn : uint8_t { idiAppendLast, idiInsertFirst };
ORQ_ENUM(TypeIndexDropIn, idiAppendLast, idiInsertFirst)

enum class TypeDropKind : uint8_t { dkUp, dkBottom, dkInside };
ORQ_ENUM(TypeDropKind, dkUp, dkBottom, dkInside)

enum class TypeCheckContext : uint8_t { ccUserAction, ccConstraints };
ORQ_ENUM(TypeCheckContext, ccUserAction, ccConstraints)

// Where a new node goes, next to a reference node or under a parent.
using TypePositionNoeud = int32_t;
enum : TypePositionNoeud {
  cPositionAvant = 0,
  cPositionApres = 1,
  cPositionPremierFils = 2,
  cPositionDernierFils = 3,
};

// What few nodes set, kept apart from the node (see TypeTreeNode::Rare).
struct TypeTreeNodeRare {
  QString IdString;
  QString ClassInfo;
  QString ExtendedInfo;
  QList<uint32_t> Numeros;
  QList<int32_t> LeftImageIndexExpanded;
  QList<int32_t> RightImageIndex;
  uint32_t NumeroData = 0;
  int32_t CustomIdInteger = 0;
  int32_t CustomCheckCount = 0;
  int32_t CustomChildCount = 0;
  TColor BkgColor = 0;
  bool HasCustomCheckCount = false;
  bool HasCustomChildCount = false;
};

// One node. The HTML document is owned by the stored node: the table frees it with the node, when the table is
// emptied, and the view when a modification brings another one; copies of the record only refer to it.
struct TypeTreeNode {
  // First, side by side, what every walk over the tree reads (renumbering, visibility, radio and check
  // groups): a whole tree is walked touching little more than these bytes of each node.
  int32_t ChampTri = 0;
  int32_t Level = 0;
  uint32_t NumeroPere = 0;
  bool Visible = false;
  bool EstDeploye = false;
  bool Checked = false;
  TypeNodeCheck CheckType = TypeNodeCheck::ncNone;
  QList<uint32_t> NumerosFils;
  QList<int32_t> LeftImageIndex;
  QString Caption;
  TObject* Data = nullptr;
  THtmlDocument* HtmlDocument = nullptr;
  int32_t GroupIndex = 0;
  int32_t NombreLignes = 0;
  TColor FontColor = 0;
  int32_t FontSize = 0;
  int32_t Tag = 0;
  int32_t CustomSortIndex = 0;
  bool Enabled = false;
  bool LockEnableCheck = false;
  bool HasChildren = false;
  TFontStyles FontStyles;
  TypeChildCheckCtrls CheckCtrls;
  TypeNodeCheck AlignAsCheckType = TypeNodeCheck::ncNone;
  TypeActionDrop ActionDrop;
  TypeIndexDropIn IndexDropIn = TypeIndexDropIn::idiAppendLast;

  // The fields few nodes set, read as their defaults until one is written: a tree of many nodes then holds
  // one pointer for them in each node instead of their room. A copy of the node copies them.
  const TypeTreeNodeRare& Rare() const { return FRare.Valeur ? *FRare.Valeur : RareParDefaut(); }
  TypeTreeNodeRare& RareModifiable() {
    if (!FRare.Valeur) FRare.Valeur = new TypeTreeNodeRare();
    return *FRare.Valeur;
  }

  // A plain node: enabled, one line high, no group, no sort key, movable, font size 8.
  static TypeTreeNode DefaultTreeNode(const QString& ACaption, TObject* AData);
  // A node captioned by a new HTML document (which the caller hands to the table with the node).
  static TypeTreeNode DefaultHtmlTreeNode(const QString& AHTML, TObject* AData);
  bool ACaseACocher() const { return CheckType != TypeNodeCheck::ncNone; }

  // Read through Rare and written through RareModifiable only (public: the record keeps one access for all its
  // fields, which its field table's offsets need).
  static const TypeTreeNodeRare& RareParDefaut();
  // Owns its copy of the rare fields through a plain pointer: the node stays a standard-layout record, which
  // every compiler's check accepts (a smart pointer's own layout differs between them).
  struct TRareCopiee {
    TypeTreeNodeRare* Valeur = nullptr;
    TRareCopiee() = default;
    TRareCopiee(const TRareCopiee& A) : Valeur(A.Valeur ? new TypeTreeNodeRare(*A.Valeur) : nullptr) {}
    TRareCopiee(TRareCopiee&& A) noexcept : Valeur(std::exchange(A.Valeur, nullptr)) {}
    TRareCopiee& operator=(const TRareCopiee& A) {
      if (this != &A) {
        TypeTreeNodeRare* copie = A.Valeur ? new TypeTreeNodeRare(*A.Valeur) : nullptr;
        delete Valeur;
        Valeur = copie;
      }
      return *this;
    }
    TRareCopiee& operator=(TRareCopiee&& A) noexcept {
      if (this != &A) {
        delete Valeur;
        Valeur = std::exchange(A.Valeur, nullptr);
      }
      return *this;
    }
    ~TRareCopiee() { delete Valeur; }
  };
  TRareCopiee FRare;
};
// Every node of a tree is stored: it holds the fields every node uses, the others lie apart.
static_assert(sizeof(TypeTreeNode) < 150);
ORQ_RECORD(TypeTreeNode, ORQ_CHAMP(ChampTri), ORQ_CHAMP(Visible), ORQ_CHAMP(NumeroPere), ORQ_CHAMP(EstDeploye),
           ORQ_CHAMP(Level), ORQ_CHAMP(Caption))

using TProcNodeEvent = std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
using TProcCheckNodeEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContext)>;
using TProcAcceptNodeEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
using TProcAcceptEditingEvent = std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                                   QString& AText, bool& AAccept)>;
using TProcNodeStringEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, QString& AText)>;
using TProcDeletingEvent =
    std::function<void(TObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
using TProcEtatFlecheEvent = std::function<void(TObject* ASender, const std::vector<uint32_t>& ANumeros,
                                                bool& AEtatFlecheBas, bool& AEtatFlecheHaut)>;

struct ITreeTabAffList : IInterface {
  ORQ_INTERFACE(ITreeTabAffList, IInterface, "{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}")
  virtual uint32_t AjouterNoeudFils(uint32_t APere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) = 0;
  virtual uint32_t AjouterNoeudFrere(uint32_t AFrere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) = 0;
  virtual uint32_t NumeroArticleLigne(int32_t ALigne) = 0;
  virtual int32_t LigneArticle(uint32_t ANumero) = 0;
  virtual void CustomSortNode(uint32_t ANumero, bool ARafraichir) = 0;
  virtual int32_t IndiceParmiFreres(uint32_t ANumero) = 0;
  virtual int32_t NombreFils(uint32_t ANumero) = 0;
  virtual int32_t ProfondeurNoeud(uint32_t ANumero) = 0;
  virtual uint32_t PremierFils(uint32_t ANumero) = 0;
  virtual uint32_t DernierFils(uint32_t ANumero) = 0;
  virtual uint32_t DernierNoeud() = 0;
  virtual uint32_t FrereSuivant(uint32_t ANumero) = 0;
  virtual uint32_t FrerePrecedent(uint32_t ANumero) = 0;
  virtual int32_t NombreNoeuds() = 0;
  virtual int32_t NombreLignesAffichees() = 0;
  virtual uint32_t PremierNoeud() = 0;
  virtual bool EstEnMiseAJour() = 0;
  virtual std::vector<uint32_t> GetNumeros() = 0;
  virtual uint32_t GetNumeroPere(uint32_t ANumero) = 0;
  virtual void ReplierNoeud(uint32_t ANumero, bool ARecursif) = 0;
  virtual void DeployerNoeud(uint32_t ANumero, bool ARecursif) = 0;
  virtual void AfficherNoeud(uint32_t ANumero) = 0;
  virtual void ActiverNoeud(uint32_t ANumero, bool AActif) = 0;
  virtual void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) = 0;
  virtual bool DebutMiseAJour() = 0;
  virtual bool FinMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual bool DeplacerNoeudVers(uint32_t ANumero, uint32_t ADestination, TypeDropKind ADropKind) = 0;
  virtual bool DeplacerNoeud(uint32_t ANumero, int32_t ASens) = 0;
  virtual void EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) = 0;
  virtual bool AccepterDeploiement(uint32_t ANumero, const TypeTreeNode& ANoeud) = 0;
  virtual void CocherNoeud(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) = 0;
  virtual bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) = 0;
  virtual bool ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) = 0;
  virtual TypeTreeNode GetRacine() = 0;
  virtual void SetRacine(const TypeTreeNode& ARacine) = 0;
};
