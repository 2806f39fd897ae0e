#include "Listes/GenerationStatistiquesListe.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Listes/FicheFonctionsStats.h"
#include "Plateforme/Format.h"

#include <algorithm>

namespace {

// The window's interface: it outlives the window when the owner frees it first, and frees the window at its
// last release otherwise.
class TFicheStatsRelais : public TObjetInterfacable, public IFicheStats {
  ORQ_INTERFACES(TFicheStatsRelais, TObjetInterfacable, IFicheStats)
 public:
  explicit TFicheStatsRelais(TFormSkinListeStats* AFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche) {}
  ~TFicheStatsRelais() override {
    if (FFiche) FFiche->deleteLater();
  }
  void Actualiser() override {
    if (FFiche) FFiche->Actualiser();
  }
  void Vider() override {
    if (FFiche) FFiche->Vider();
  }
  void SignalerSelection() override {}
  bool AvecDonnees() override { return FFiche && FFiche->AvecDonnees(); }
  QWidget* Fenetre() override { return FFiche; }

 private:
  QPointer<TFormSkinListeStats> FFiche;
};

}  // namespace

TFormSkinListeStats::TFormSkinListeStats(QWidget* AOwner, IPtr<IInterface> ASource)
    : TQzSkinForm(AOwner, FormSkinListeStats_RS_Graphique.Texte(), 1), FSource(std::move(ASource)) {
  SetResizeable(true);
  SetMaximiser(true);
  resize(699, 376);
  PanelTitre = new TQzPanelTitre(this);
  PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
  DefinirAlignement(PanelTitre, TAlign::alTop);
  PanelTitre->SetCaption(FormSkinListeStats_RS_SelectionnerCellules.Texte());
  FFonctions = new TFormFonctionsStats(this, FSource);
  FFonctions->SetParent(this);
  DefinirAlignement(FFonctions, TAlign::alClient);
  FFonctions->show();
  FFicheFonctions = FFonctions->FicheStats();
  Disposer();
}

void TFormSkinListeStats::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

void TFormSkinListeStats::Disposer() {
  if (!PanelTitre || !FFonctions) return;
  const QRect client = contentsRect();
  const int32_t haut = PanelTitre->isVisible() || !isVisible() ? std::max(PanelTitre->height(), PanelTitre->sizeHint().height()) : 0;
  PanelTitre->setGeometry(client.left(), client.top(), client.width(), haut);
  FFonctions->setGeometry(client.left(), client.top() + haut, client.width(), std::max(0, client.height() - haut));
}

void TFormSkinListeStats::Actualiser() {
  // The range runs from the first cell that is not the corner to the last one.
  if (TGenStatsObject* statistiques = StatistiquesDeSource(FSource)) {
    const QList<TypeInfosCell>& cellules = *statistiques->GetCells();
    const auto premiere = std::find_if(cellules.cbegin(), cellules.cend(),
                                       [](const TypeInfosCell& ACellule) { return ACellule.FCellPos != QPoint(0, 0); });
    if (premiere != cellules.cend()) {
      const auto nom = [&](const TypeInfosCell& ACellule) {
        return statistiques->LibelleCellule(TListCoord{ACellule.FCellPos.x(), ACellule.FCellPos.y()});
      };
      PanelTitre->SetCaption(
          Format(FormSkinListeStats_RS_PlageSelection_SS.Texte(), {nom(*premiere), nom(cellules.last())}));
    }
  }
  if (FFicheFonctions) FFicheFonctions->Actualiser();
}

void TFormSkinListeStats::Vider() {
  PanelTitre->SetCaption(FormSkinListeStats_RS_SelectionnerCellules.Texte());
  if (FFicheFonctions) FFicheFonctions->Vider();
}

bool TFormSkinListeStats::AvecDonnees() const { return FFicheFonctions && FFicheFonctions->AvecDonnees(); }

IPtr<IFicheStats> TFormSkinListeStats::FicheStats() {
  return IPtr<IFicheStats>(CreerInterface<TFicheStatsRelais>(this));
}

IPtr<IFicheStats> TInstanciateurStatistiquesListe::CreerFicheStats(QWidget* AControle, IPtr<IInterface> ASource) {
  QWidget* fiche = AControle ? AControle->window() : nullptr;
  // A control with no parent is its own window without being on a form.
  if (fiche == AControle && !dynamic_cast<TQzCustomForm*>(AControle)) fiche = nullptr;
  if (!fiche) fiche = FichePrincipale();
  auto* fenetre = new TFormSkinListeStats(fiche, std::move(ASource));
  return fenetre->FicheStats();
}
