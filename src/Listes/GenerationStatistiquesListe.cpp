#include "Listes/GenerationStatistiquesListe.h"

#include "CommunProduits/Affichage/QzStyleElements.h"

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
    if (FFiche) FFiche->update();
  }
  void Vider() override {}
  void SignalerSelection() override {}
  bool AvecDonnees() override { return false; }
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
}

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
