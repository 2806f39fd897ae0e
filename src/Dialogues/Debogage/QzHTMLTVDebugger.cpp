/*
 * Shows the node tree of an HTML viewer's document in a window, with the details of the selected
 * node below it. Filling the tree walks the document and ties each row to its node through a small
 * data object that the window keeps. Selection works both ways: choosing a row writes the node's
 * details, scrolls the viewer to it and frames it, while the viewer can ask for a node's row to be
 * selected without those effects. The viewer talks to the window through a relay that stops
 * answering once the window is going. The last functions create these debug tools and register
 * their factories with the application.
 */
#include "Dialogues/Debogage/QzHTMLTVDebugger.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/InstanciateurSearchPopupMenuItem.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Debogage/QzHTMLMemoDebug.h"
#include "Listes/QzTreeviewListe.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QPlainTextEdit>

namespace {

constexpr int32_t LargeurDebuggerHtml = 624;
constexpr int32_t HauteurDebuggerHtml = 441;
constexpr int32_t HauteurMemoDebuggerHtml = 89;
// The node is brought this far below the top of the viewer.
constexpr int32_t MargeDefilementDebuggerHtml = 20;
constexpr TColor RougeDebuggerHtml = CouleurRGB(0xFF0000);

bool EstCelluleDebuggerHtml(const THtmlContent* AContenu) {
  const QString type = AContenu->TypeToString();
  return type == u"td" || type == u"th";
}

// Whether the drawn rectangle disagrees with the computed one in a way that matters: a moved node only outside
// tables (cells are moved by their rows), a resized cell only in height (its width follows its column).
bool RectsEnDesaccordDebuggerHtml(const THtmlContent* AContenu, const TRect& ACalcule, const TRect& ADessine) {
  if (ACalcule == ADessine) return false;
  const bool cellule = EstCelluleDebuggerHtml(AContenu);
  // Equal sizes mean that only the position differs, so a shifted cell is accepted and another
  // shifted node is reported.
  if (ACalcule.Width() == ADessine.Width() && ACalcule.Height() == ADessine.Height()) return !cellule;
  // A cell computed as 100x20 and drawn as 120x20 is accepted; drawn as 100x24 it is reported.
  // Outside cells, a change of either size counts.
  return !cellule || ACalcule.Height() != ADessine.Height();
}

// Builds the row's HTML from the type name in red, a sample "F" in the node's own colours and its
// debug line.
QString LibelleNoeudDebuggerHtml(const THtmlContent* AContenu) {
  TColorsArray couleurs;
  couleurs[TypeFontColorStyle::fcsBkg] = AContenu->ColorBack();
  couleurs[TypeFontColorStyle::fcsFont] = AContenu->ColorFont();
  const TColor cadre = AContenu->ColorFrame();
  // A node without a frame colour gets the foreground colour instead, so that clNone isn't passed
  // on as the sample's frame colour.
  couleurs[TypeFontColorStyle::fcsFrame] = cadre == clNone ? CouleurPremierPlan() : cadre;
  return Format(u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">%s&nbsp;</span>",
                {AContenu->TypeToString()}) +
         HtmlSpanAttributs(QStringLiteral("&nbsp;F&nbsp;"), couleurs, QString()) + AContenu->DebugLine(false);
}

}  // namespace

// The data of a tree row: the node it stands for.
class TQzHtmlDebugger::TDonneeNoeud : public TObject {
 public:
  explicit TDonneeNoeud(THtmlContent* AContenu) : Contenu(AContenu) {}
  // Not owned: child nodes belong to their parents in the document, so a row can be used only
  // while its node lives.
  THtmlContent* Contenu;
};

// What the viewer holds: it answers for the window while the window exists.
class TQzHtmlDebugger::TRelais : public TObjetInterfacable, public IHtmlTVDebugger {
  ORQ_INTERFACES(TQzHtmlDebugger::TRelais, TObjetInterfacable, IHtmlTVDebugger)

 public:
  explicit TRelais(TQzHtmlDebugger* AFiche) : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche) {}
  void SelectionnerContenu(THtmlContent* AContent) override {
    if (TQzHtmlDebugger* fiche = Fiche()) fiche->SelectionnerContenu(AContent);
  }
  void Remplir() override {
    if (TQzHtmlDebugger* fiche = Fiche()) fiche->Remplir();
  }
  QWidget* GetFiche() override { return FFiche.data(); }

 private:
  // None once the window is going: its destruction still sends events that the viewer watches.
  TQzHtmlDebugger* Fiche() const { return dynamic_cast<TQzHtmlDebugger*>(FFiche.data()); }
  // Held as a QWidget so that the cast in Fiche() tests what the object still is. Once the
  // TQzHtmlDebugger destructor has finished, only a base part remains and the cast gives null,
  // even if the pointer hasn't been cleared yet.
  QPointer<QWidget> FFiche;
};

TQzHtmlDebugger::TQzHtmlDebugger(QWidget* AOwner, TQzCustomHTMLViewer* AViewer)
    : TQzSkinForm(AOwner, 1), FViewer(AViewer) {
  SetPosition(TPosition::poDesigned);
  SetMaximiser(false);
  SetResizeable(true);
  TVDebug = new TQzTreeviewListe(this);
  TVDebug->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  TVDebug->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  TVDebug->SetAvecBouton(TypeBoutonInterne::bExport, false);
  TVDebug->OnNodeChange = [this](QObject*, uint32_t ANumero, const TypeTreeNode& ANode) {
    TVDebugChange(ANumero, ANode);
  };
  // The check marks are results set by ComparerRects, so the user's attempts to change them are
  // refused.
  TVDebug->OnNodeChecking = [](QObject*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  TVDebug->OnNodeAccederHint = [this](QObject*, uint32_t, const TypeTreeNode& ANode, QString& AText) {
    TVDebugHint(ANode, AText);
  };
  Memo = new QPlainTextEdit(this);
  QFont police(QStringLiteral("Courier New"));
  police.setPointSize(8);
  Memo->setFont(police);
  FormCreate();
  resize(LargeurDebuggerHtml, HauteurDebuggerHtml);
  Disposer();
}

TQzHtmlDebugger::~TQzHtmlDebugger() {
  // The rows refer to the data: the tree goes first.
  delete TVDebug;
  // Disposer tests this pointer, so a layout requested after this point does nothing.
  TVDebug = nullptr;
}

// The relay watches the window through a QPointer and doesn't own it: releasing the interface
// leaves the window open, and closing the window leaves the relay usable but silent.
IPtr<IHtmlTVDebugger> TQzHtmlDebugger::Interface() {
  return IPtr<IHtmlTVDebugger>(CreerInterface<TRelais>(this));
}

void TQzHtmlDebugger::FormCreate() {
  TVDebug->SetActiverEdition(false);
  TVDebug->SetActiverDragDrop(false);
  BoutonComparer = TVDebug->AjouterBoutonAscenseur(true, 1);
  BoutonComparer->SetImageVornFont(GlypheComparerRects, clNone);
  BoutonComparer->OnClick = [this](QObject*) { ComparerRects(); };
}

// FDonnees owns the data and the row gets a plain pointer. When the container grows, only the
// owning pointers move, so addresses already given to rows stay valid.
TObject* TQzHtmlDebugger::Donnee(THtmlContent* AContenu) {
  FDonnees.push_back(CreerUnique<TDonneeNoeud>(AContenu));
  return FDonnees.back().get();
}

// Gives null for a row with no data or with data of another type; callers have to test for it.
THtmlContent* TQzHtmlDebugger::Contenu(const TypeTreeNode& ANode) {
  const auto* donnee = dynamic_cast<const TDonneeNoeud*>(ANode.Data);
  return donnee ? donnee->Contenu : nullptr;
}

void TQzHtmlDebugger::Remplir() {
  if (!FViewer) return;
  THtmlDocument* document = FViewer->Document();
  {
    // The update guard lasts until the end of this block, so the whole tree is built within one
    // update.
    TQzCustomSkinListe::TGardeMiseAJour garde(TVDebug);
    TVDebug->RafraichirLignes();
    const uint32_t racine =
        TVDebug->AjouterNoeudFils(0, TypeTreeNode::DefaultTreeNode(document->TypeToString(), Donnee(document)));
    // No label names the tree or the details under it: a screen reader reads the tree by its root's caption, the
    // details by the caption of the node they describe.
    TVDebug->Grille()->setAccessibleName(document->TypeToString());
    Memo->setAccessibleName(document->TypeToString());
    AjouterEnfants(document, racine);
    if (TVDebug->NombreNoeuds() > 0) TVDebug->DeployerNoeud(TVDebug->PremierNoeud(), false);
  }
}

// Goes depth first: a row is added before its children because they need its number as their
// parent. An empty child list ends the recursion.
void TQzHtmlDebugger::AjouterEnfants(THtmlContent* AContenu, uint32_t ANumero) {
  for (const std::unique_ptr<THtmlContent>& enfant : AContenu->ChildNodes()) {
    const uint32_t numero = TVDebug->AjouterNoeudFils(
        ANumero, TypeTreeNode::DefaultHtmlTreeNode(LibelleNoeudDebuggerHtml(enfant.get()), Donnee(enfant.get())));
    AjouterEnfants(enfant.get(), numero);
  }
}

// Searches the rows one by one for the node. If none stands for it, the selection stays as it was.
void TQzHtmlDebugger::SelectionnerContenu(THtmlContent* AContent) {
  for (uint32_t numero : TVDebug->GetNumerosNoeuds()) {
    TypeTreeNode noeud;
    if (!TVDebug->LireNoeud(numero, noeud) || Contenu(noeud) != AContent) continue;
    // Following the pointer selects the row but leaves the memo as it is.
    auto evenement = std::exchange(TVDebug->OnNodeChange, nullptr);
    TVDebug->SelectionnerNoeud(numero);
    TVDebug->OnNodeChange = std::move(evenement);
    return;
  }
}

// Number 0 stands for no node: the memo is emptied and keeps its last accessible name.
void TQzHtmlDebugger::TVDebugChange(uint32_t ANumero, const TypeTreeNode& ANode) {
  Memo->clear();
  if (ANumero != 0) Memo->setAccessibleName(ANode.Caption);
  if (ANumero != 0) AfficherDetails(ANode);
}

void TQzHtmlDebugger::AfficherDetails(const TypeTreeNode& ANode) {
  THtmlContent* N = Contenu(ANode);
  if (!N) return;
  QStringList lignes{N->DebugLine(false), N->InfosToString()};
  const std::vector<TRect>& calcules = N->CalcRects();
  const std::vector<TRect>& dessines = N->Rects();
  // Computed and drawn rectangles are paired by index, and the lists may differ in length, so the
  // loop stops at the shorter one. Equal pairs are left out of the details.
  for (size_t i = 0; i < std::min(calcules.size(), dessines.size()); ++i) {
    const TRect& c = calcules[i];
    const TRect& d = dessines[i];
    if (c == d) continue;
    lignes << Format(u"Calc rect [%d,%d,%d,%d] %dx%d\r\nDraw rect [%d,%d,%d,%d] %dx%d",
                     {c.Left, c.Top, c.Right, c.Bottom, c.Width(), c.Height(), d.Left, d.Top, d.Right, d.Bottom,
                      d.Width(), d.Height()});
  }
  Memo->setPlainText(lignes.join(u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Without a viewer the details are still written; the scrolling and the frame are skipped.
  if (!FViewer) return;
  // The first drawn rectangle gives the node's top. Failing that, a node that isn't a block uses
  // its zone, and a block with nothing drawn leaves the scroll position alone.
  std::optional<int32_t> haut;
  if (!dessines.empty())
    haut = dessines.front().Top;
  else if (!N->EstBloc())
    haut = N->ZoneRect().Top;
  if (haut) {
    const int32_t position = FViewer->PositionDefilement();
    // Scrolls only when the top is out of view. At position 100 with a viewport 400 high, a top of
    // 300 changes nothing, while 650 is past 500 and scrolls to 630.
    if (*haut < position || *haut > position + FViewer->viewport()->height())
      FViewer->SetPositionDefilement(*haut - MargeDefilementDebuggerHtml);
  }
  FViewer->DessinerSurcouche();
  FViewer->DessinerCadreDebug(N);
}

void TQzHtmlDebugger::TVDebugHint(const TypeTreeNode& ANode, QString& AText) {
  // The title is added after whatever hint text is already there; a node without a title adds
  // nothing.
  if (const THtmlContent* N = Contenu(ANode); N && !N->Title().isEmpty())
    AText += Format(u"<div>Title: %s<div>", {N->Title()});
}

// Ticks and reddens the rows whose drawn rectangles disagree with the computed ones, then shows
// and selects those rows.
void TQzHtmlDebugger::ComparerRects() {
  std::vector<uint32_t> marques;
  {
    TQzCustomSkinListe::TGardeMiseAJour garde(TVDebug);
    for (uint32_t numero : TVDebug->GetNumerosNoeuds()) {
      TypeTreeNode noeud;
      if (!TVDebug->LireNoeud(numero, noeud)) continue;
      const THtmlContent* N = Contenu(noeud);
      if (!N) continue;
      // Marks from an earlier comparison are removed first, so a row that now agrees goes back to
      // plain black.
      noeud.Checked = false;
      noeud.CheckType = TypeNodeCheck::ncNone;
      noeud.FontColor = clBlack;
      const std::vector<TRect>& calcules = N->CalcRects();
      const std::vector<TRect>& dessines = N->Rects();
      for (size_t i = 0; i < std::min(calcules.size(), dessines.size()); ++i)
        if (RectsEnDesaccordDebuggerHtml(N, calcules[i], dessines[i])) {
          marques.push_back(numero);
          noeud.Checked = true;
          noeud.CheckType = TypeNodeCheck::ncCheck;
          noeud.FontColor = RougeDebuggerHtml;
          // One disagreement is enough, and stopping here puts the row in marques only once.
          break;
        }
      // LireNoeud filled a local copy, so the new state takes effect only when written back, for
      // unmarked rows too.
      TVDebug->ModifierNoeud(numero, noeud);
    }
  }
  // The rows are laid out again at the end of the update: the selection comes after.
  for (uint32_t numero : marques) TVDebug->AfficherEtSelectionnerNoeud(numero);
}

void TQzHtmlDebugger::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

void TQzHtmlDebugger::Disposer() {
  if (!TVDebug || !Memo) return;
  // At the initial height of 441 the memo keeps its 89 pixels and the tree gets 352. In a window
  // lower than 89 the memo takes all the height and the tree gets none, rather than a negative
  // size.
  const int32_t hauteurMemo = std::min(HauteurMemoDebuggerHtml, height());
  TVDebug->setGeometry(0, 0, width(), height() - hauteurMemo);
  Memo->setGeometry(0, height() - hauteurMemo, width(), hauteurMemo);
}

IPtr<IHtmlTVDebugger> TInstanciateurTVDebugger::CreerDebugger(QWidget* AViewer) {
  auto* viewer = dynamic_cast<TQzCustomHTMLViewer*>(AViewer);
  // A null pointer fails the cast as well, so it ends in the same exception as a widget of another
  // type.
  if (!viewer) throw EInvalidCast();
  QWidget* proprietaire = viewer->window();
  // window() returns the viewer itself when it is a top-level widget; the main window is then used
  // as the owner.
  if (proprietaire == viewer) proprietaire = FichePrincipale();
  // The caller receives only the relay, so letting go of it doesn't delete the new window.
  return (new TQzHtmlDebugger(proprietaire, viewer))->Interface();
}

IPtr<IHTMLMemoDebug> TInstanciateurMemoDebugger::CreerMemoDebugger(QWidget* AOwner) {
  return IPtr<IHTMLMemoDebug>(CreerInterface<TQzHTMLMemoDebug>(AOwner));
}

// Stores the factories without creating anything: each service is built when its factory is
// called. Has to run before a component asks for one of them.
void EnregistrerInstanciateursDebugEtRecherche() {
  TInstanciateursServicesComposants& instanciateurs = InstanciateursApplication();
  instanciateurs.FabriqueDebuggerMemo = [] {
    return IPtr<IInterface>(CreerInterface<TInstanciateurMemoDebugger>()->CommeIInterface());
  };
  instanciateurs.FabriqueDebuggerTreeView = [] {
    return IPtr<IInterface>(CreerInterface<TInstanciateurTVDebugger>()->CommeIInterface());
  };
  instanciateurs.FabriqueSearchPopupMenuItem = [] {
    return IPtr<IInstanciateurSearchPopupMenuItem>(CreerInterface<TInstanciateurSearchPopupMenuItem>());
  };
}
