// The grid as host of its drawn controls: the callbacks every registered control gets, the control under a
// point by quadrant and category, and the overlay controls, which paint over the back image at each paint of
// the window.

#include "CommunProduits/Affichage/QzListBox.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TalmeoListeControles.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWheelEvent>

namespace {

// The host a control answers to: the grid, its panel, or another.
enum class THoteControleListe : uint8_t { hcGrille, hcPanneau, hcAutre };

THoteControleListe HoteControleListe(const TTalmeoListe& AGrille, const TDrawControl* AControle) {
  if (!AControle) return THoteControleListe::hcAutre;
  IHoteDrawControl* hote = AControle->Owner();
  if (hote == static_cast<const IHoteDrawControl*>(&AGrille)) return THoteControleListe::hcGrille;
  if (hote && AGrille.Liste() && dynamic_cast<TProprietaireTalmeoListe*>(hote) == AGrille.Liste())
    return THoteControleListe::hcPanneau;
  return THoteControleListe::hcAutre;
}

}  // namespace

void TTalmeoListe::EnregistrerControle(TDrawControlPossede AControle, int32_t AIndiceListe) {
  if (!AControle) return;
  AControle->OnPeutDessiner = [this](TDrawControl* ASender) { return ControlePeutDessiner(ASender); };
  AControle->OnAffiche = [this](TDrawControl* ASender) { return ControleAffiche(ASender); };
  AControle->OnModifie = [this](TDrawControl* ASender) { ControleModifie(ASender); };
  AControle->OnZoom = [this](TDrawControl* ASender) { return GetZoomControle(ASender); };
  AControle->OnPolice = [this](TDrawControl* ASender) { PreparerCanvasControle(ASender); };
  FControles->Ajouter(std::move(AControle), AIndiceListe);
}

bool TTalmeoListe::ControlePeutDessiner(TDrawControl* AControle) const {
  // The grid's controls draw into its back image while it paints, and on the window's painter for the
  // overlays: there is no drawing on the window outside a paint.
  switch (HoteControleListe(*this, AControle)) {
    case THoteControleListe::hcGrille: return !FOperationPanneau && !CanvasSansHandle();
    case THoteControleListe::hcPanneau: return !CanvasSansHandle();
    case THoteControleListe::hcAutre: break;
  }
  return false;
}

bool TTalmeoListe::ControleAffiche(TDrawControl* AControle) const {
  return HoteControleListe(*this, AControle) != THoteControleListe::hcAutre && !FDescriptionEnCours;
}

void TTalmeoListe::ControleModifie(TDrawControl* AControle) {
  // What was drawn over the image for it is out of date.
  if (HoteControleListe(*this, AControle) == THoteControleListe::hcGrille && !FDessinEnCours &&
      !FPeintureSurcouche)
    update();
}

double TTalmeoListe::GetZoomControle(TDrawControl*) const { return FFacteurZoom; }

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

void TTalmeoListe::PeindreControlesSurcouche(ICanvas& ACanvas) {
  FPeintureSurcouche = true;
  const auto fin = qScopeGuard([this] { FPeintureSurcouche = false; });
  FControles->PourChaque([&](TDrawControl& AControle) {
    if (!AControle.ModeAlterne() || !AControle.GetVisible()) return;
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
  if (ListeDeroulanteOuverte()) FControles->ListeDeroulante()->Hide();
}

bool TTalmeoListe::RelayerMoletteListeDeroulante(QWheelEvent* AEvent) {
  if (!ListeDeroulanteOuverte()) return false;
  TAutoCloseListBox* boite = FControles->ListeDeroulante()->ListBox();
  QWidget* cible = boite && boite->viewport() ? boite->viewport() : boite;
  if (cible) {
    QWheelEvent relais(cible->mapFromGlobal(AEvent->globalPosition()), AEvent->globalPosition(), AEvent->pixelDelta(),
                       AEvent->angleDelta(), AEvent->buttons(), AEvent->modifiers(), AEvent->phase(),
                       AEvent->inverted());
    QApplication::sendEvent(cible, &relais);
  }
  AEvent->accept();
  return true;
}
