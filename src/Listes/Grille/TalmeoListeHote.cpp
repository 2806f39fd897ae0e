// The grid as host of its drawn controls: the callbacks every registered control gets, the control under a
// point by quadrant and category, and the overlay controls, which paint over the back image at each paint of
// the window.

#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/I_HTMLDebug.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWheelEvent>

ORQ_TEXTE(TalmeoListe_RS_HintSourceHtml, "Voir le source HTML de la cellule")

namespace {

// The glyph of the developer's HTML button.
constexpr TypeCodeChar cGlypheDebugHtml = 0xF188;

// The host a control answers to: the grid, its panel, or another.
enum class THoteControleListe : uint8_t { hcGrille, hcPanneau, hcAutre };

// The owner pointer decides: the grid itself, else its panel, else another. A null control and a
// control without an owner both count as hcAutre, so the callbacks refuse them.
THoteControleListe HoteControleListe(const TTalmeoListe& AGrille, const TDrawControl* AControle) {
  if (!AControle) return THoteControleListe::hcAutre;
  IHoteDrawControl* hote = AControle->Owner();
  if (hote == static_cast<const IHoteDrawControl*>(&AGrille)) return THoteControleListe::hcGrille;
  // The panel is tested for null before the comparison: a failed cast gives null, and null would
  // otherwise equal the missing panel of a grid that has none.
  if (hote && AGrille.Liste() && dynamic_cast<TProprietaireTalmeoListe*>(hote) == AGrille.Liste())
    return THoteControleListe::hcPanneau;
  return THoteControleListe::hcAutre;
}

}  // namespace

// Takes ownership of the control and routes its callbacks to the grid before handing it to
// FControles. The callbacks hold the bare grid pointer, so a registered control must not outlive
// the grid. A null control is ignored.
void TTalmeoListe::EnregistrerControle(TDrawControlPossede AControle, int32_t AIndiceListe) {
  if (!AControle) return;
  AControle->OnPeutDessiner = [this](TDrawControl* ASender) { return ControlePeutDessiner(ASender); };
  AControle->OnAffiche = [this](TDrawControl* ASender) { return ControleAffiche(ASender); };
  AControle->OnModifie = [this](TDrawControl* ASender) { ControleModifie(ASender); };
  AControle->OnZoom = [this](TDrawControl* ASender) { return GetZoomControle(ASender); };
  AControle->OnPolice = [this](TDrawControl* ASender) { PreparerCanvasControle(ASender); };
  // The move empties AControle; a caller that still needs the control takes its raw pointer
  // beforehand, as PlacerBoutonsDebugHtml does.
  FControles->Ajouter(std::move(AControle), AIndiceListe);
}

bool TTalmeoListe::ControlePeutDessiner(TDrawControl* AControle) const {
  // The grid's controls draw into its back image while it paints, and on the window's painter for the
  // overlays: there is no drawing on the window outside a paint.
  switch (HoteControleListe(*this, AControle)) {
    // FOperationPanneau holds back the grid's own controls but not the panel's. Both need a canvas
    // with a handle, so neither kind draws while an export or a measure is captured.
    case THoteControleListe::hcGrille: return !FOperationPanneau && !CanvasSansHandle();
    case THoteControleListe::hcPanneau: return !CanvasSansHandle();
    case THoteControleListe::hcAutre: break;
  }
  return false;
}

// A control of the grid or its panel counts as shown except while FDescriptionEnCours is set; one
// with another host does not.
bool TTalmeoListe::ControleAffiche(TDrawControl* AControle) const {
  return HoteControleListe(*this, AControle) != THoteControleListe::hcAutre && !FDescriptionEnCours;
}

// The two flags keep a change made during a paint from asking for the next one; without them a
// control that changes while it is drawn could make the window repaint without end. Changes to the
// panel's controls ask for nothing here.
void TTalmeoListe::ControleModifie(TDrawControl* AControle) {
  // What was drawn over the image for it is out of date.
  if (HoteControleListe(*this, AControle) == THoteControleListe::hcGrille && !FDessinEnCours &&
      !FPeintureSurcouche)
    update();
}

double TTalmeoListe::GetZoomControle(TDrawControl*) const { return FFacteurZoom; }

// Chooses between the title look and the cell look. The title look needs three things: the grid as
// host, a control that implements IAccepterLookTitre, and a top edge above the end of the titles,
// the creation row not counted. With titles 24 pixels high, a control at y 23 gets the title font
// and one at y 24 the cell font. Without a current canvas nothing is done.
void TTalmeoListe::PreparerCanvasControle(TDrawControl* AControle) {
  ICanvas* canvas = AControle ? AControle->GetCanvasCourant() : nullptr;
  if (!canvas) return;
  bool titre = false;
  if (HoteControleListe(*this, AControle) == THoteControleListe::hcGrille &&
      dynamic_cast<IAccepterLookTitre*>(AControle)) {
    TListOrqDrawInfo info;
    CalcDrawInfoXY(info, width(), height(), 2);
    titre = AControle->GetPosition().y() < HauteurTitresHorsCreation(info);
  }
  if (titre) {
    AppliquerPoliceTitre(*canvas);
    canvas->Font.Color = CouleurTexteTitre();
  } else {
    AppliquerPoliceCellule(*canvas);
    canvas->Font.Color = CouleurTexte(true);
  }
}

TDrawControl* TTalmeoListe::ControleSousPoint(int32_t AX, int32_t AY, TypeCadran AZone, int32_t ACategorie,
                                              bool AInactifsAussi) const {
  return FControles->ControleSousPoint(QPoint(AX, AY), AZone, ACategorie, AInactifsAussi);
}

// Draws the visible controls in ModeAlterne straight on the canvas of the running paint.
// FPeintureSurcouche is raised meanwhile, so that ControleModifie ignores the changes this causes.
void TTalmeoListe::PeindreControlesSurcouche(ICanvas& ACanvas) {
  FPeintureSurcouche = true;
  // The guard lowers the flag even when a control throws while drawing; a flag left up would stop
  // later changes from repainting the window.
  const auto fin = qScopeGuard([this] { FPeintureSurcouche = false; });
  FControles->PourChaque([&](TDrawControl& AControle) {
    if (!AControle.ModeAlterne() || !AControle.GetVisible()) return;
    // The control's own canvas is kept as first argument in both SetCanvas calls; the second
    // argument alone changes for the time of the drawing.
    ICanvas* canvas = AControle.Canvas();
    AControle.SetCanvas(canvas, &ACanvas);
    AControle.Redessiner();
    // The painter ends with this paint.
    AControle.SetCanvas(canvas, &CanvasDeMesure());
  });
}

bool TTalmeoListe::ListeDeroulanteOuverte() const {
  const TAutoCloseListBoxAbstractLinker* liste = FControles->ListeDeroulante();
  return liste && liste->DroppedDown();
}

void TTalmeoListe::FermerListeDeroulante() {
  // The test also covers a missing list, so the pointer followed here is not null.
  if (ListeDeroulanteOuverte()) FControles->ListeDeroulante()->Hide();
}

// Gives the wheel to the open drop-down list. False means no list is open and the caller handles
// the event itself; true means it is used up, even when there was no widget to send it to, so the
// grid does not scroll beneath the list.
bool TTalmeoListe::RelayerMoletteListeDeroulante(QWheelEvent* AEvent) {
  if (!ListeDeroulanteOuverte()) return false;
  TAutoCloseListBox* boite = FControles->ListeDeroulante()->ListBox();
  // A scroll area handles the wheel through its viewport, hence the preference for it over the box
  // itself.
  QWidget* cible = boite && boite->viewport() ? boite->viewport() : boite;
  if (cible) {
    // The local position is worked out again for the target, as the one in AEvent is relative to
    // the widget that received it. The global position and the deltas are passed on as they are.
    QWheelEvent relais(cible->mapFromGlobal(AEvent->globalPosition()), AEvent->globalPosition(), AEvent->pixelDelta(),
                       AEvent->angleDelta(), AEvent->buttons(), AEvent->modifiers(), AEvent->phase(),
                       AEvent->inverted());
    // sendEvent delivers before it returns and does not take the event over, so a local event is
    // enough.
    QApplication::sendEvent(cible, &relais);
  }
  AEvent->accept();
  return true;
}

// ---- The developer's HTML buttons

void TTalmeoListe::PlacerBoutonsDebugHtml() {
  // The buttons are gathered first and removed afterwards, so that the control collection does not
  // change while PourChaque walks it.
  std::vector<THtmlDebugButton*> boutons;
  FControles->PourChaque([&](TDrawControl& AControle) {
    if (auto* bouton = dynamic_cast<THtmlDebugButton*>(&AControle)) boutons.push_back(bouton);
  });
  // Buttons need the debug option, a canvas with a handle and a back image; when one of these is
  // missing, the existing buttons are removed and no new one is made.
  const bool actif = OptionsLibrairies()->debug && !CanvasSansHandle() && FCanvasBitmap;
  // A button stays with its document while it is painted, so that a click across a repaint reaches it.
  for (THtmlDebugButton* bouton : boutons)
    if (!actif || std::find(FDocumentsHtmlPeints.begin(), FDocumentsHtmlPeints.end(), bouton->Document) ==
                      FDocumentsHtmlPeints.end())
      FControles->SupprimerControle(bouton);
  if (!actif) return;
  const int32_t cote = TaillePicto(2);
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    if (document->Rects().empty()) continue;
    // The smallest rectangle around the document's painted parts: {10,0,50,20} and {10,20,90,40}
    // give {10,0,90,40}.
    TRect zone = document->Rects().front();
    for (const TRect& r : document->Rects()) zone = TRect{std::min(zone.Left, r.Left), std::min(zone.Top, r.Top),
                                                          std::max(zone.Right, r.Right), std::max(zone.Bottom, r.Bottom)};
    const auto existant = std::find_if(boutons.begin(), boutons.end(),
                                       [document](const THtmlDebugButton* B) { return B->Document == document; });
    THtmlDebugButton* bouton = existant != boutons.end() ? *existant : nullptr;
    if (!bouton) {
      auto nouveau = CreerUnique<THtmlDebugButton>(this, FCanvasBitmap, FCanvasBitmap, false,
                                                   TGestionControlesListe::CurseurControle);
      nouveau->Nom = QStringLiteral("DebugHtml");
      nouveau->SetHint(TalmeoListe_RS_HintSourceHtml.Texte());
      nouveau->DefinirPicto(cGlypheDebugHtml, cote, cote);
      nouveau->Document = document;
      // The source window is modal and its paints may take the button away: it opens after the click.
      nouveau->OnClick = [this](TDrawControl* ASender) {
        // The grid is the context of the queued call, so Qt drops the call if the grid is
        // destroyed first. A button gone by then comes as null, which AfficherSourceHtml ignores.
        QMetaObject::invokeMethod(
            this, [this, bouton = TDrawControlFaible(ASender)] { AfficherSourceHtml(bouton.get()); },
            Qt::QueuedConnection);
      };
      // The raw pointer is taken before EnregistrerControle receives the ownership; the settings
      // below still need it.
      bouton = nouveau.get();
      EnregistrerControle(std::move(nouveau), 0);
    }
    // Text, canvas, size and place are set again on kept buttons too, since the document, the back
    // image and the picture size may have changed since the last paint.
    bouton->Html = document->HTMLString();
    bouton->SetCanvas(FCanvasBitmap, FCanvasBitmap);
    bouton->SetLargeur(cote);
    bouton->SetHauteur(cote);
    bouton->SetVisible(true);
    // The button sits inside the bottom right corner: a zone ending at 90, 40 and a side of 16
    // place it at 74, 24.
    bouton->SetPosition(QPoint(zone.Right - cote, zone.Bottom - cote));
  }
}

// One rectangle for the whole program, shared by the grids and handed out by reference, so a
// change made through it is seen at the next call.
TRect& TTalmeoListe::RectSourceHtml() {
  static TRect rect;
  return rect;
}

// Opens the source of the button's document. The document's address is first looked up among the
// painted ones, and only then followed, because its owner may have freed it since the click. A
// missing service, factory or window ends the call without a message.
void TTalmeoListe::AfficherSourceHtml(TDrawControl* AControle) {
  auto* bouton = dynamic_cast<THtmlDebugButton*>(AControle);
  if (!bouton || std::find(FDocumentsHtmlPeints.begin(), FDocumentsHtmlPeints.end(), bouton->Document) ==
                     FDocumentsHtmlPeints.end())
    return;
  IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  if (!services) return;
  IPtr<IInstanciateurMemoDebugger> fabrique = Supports<IInstanciateurMemoDebugger>(services->InstanciateurDebuggerMemo());
  IPtr<IHTMLMemoDebug> memo = fabrique ? fabrique->CreerMemoDebugger(this) : IPtr<IHTMLMemoDebug>();
  if (!memo) return;
  THtmlDocument* document = bouton->Document;
  memo->AfficherSource(document->HTMLString(), RectSourceHtml(),
                       [grille = QPointer<TTalmeoListe>(this), document](const QString& AHtml) {
                         // The grid, or the document with the paint that listed it, may be gone meanwhile.
                         if (!grille || std::find(grille->FDocumentsHtmlPeints.begin(),
                                                  grille->FDocumentsHtmlPeints.end(),
                                                  document) == grille->FDocumentsHtmlPeints.end())
                           return;
                         // The new text replaces the nodes, so the node kept by PeindreHtmlCellule
                         // in ReservedDoNotUse must be forgotten with it: the next paint would
                         // otherwise reach a node of the old text.
                         document->SetHTMLString(AHtml);
                         document->SetReservedDoNotUse(nullptr);
                         grille->Invalider();
                       });
}
