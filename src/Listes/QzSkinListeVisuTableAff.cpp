// The list panel's side of the developers' display-table viewer: the factory comes from the extension dictionary,
// the viewer opens beside the panel, follows its selection and answers through the panel.

#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "Listes/QzSkinListe.h"
#include "Listes/InstanciateursServicesListe.h"

#include <QPointer>
#include <algorithm>

namespace {

IPtr<IInstanciateurVisuTableAff> FabriqueVisuTableAff() {
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  return services ? services->InstanciateurVisuTableAff() : nullptr;
}

// The panel's answer to the viewer: the article's row selected and brought into view.
class THandlerEventFicheVisuTableAff : public TObjetInterfacable, public IHandlerEventFicheVisuTableAff {
  ORQ_INTERFACES(THandlerEventFicheVisuTableAff, TObjetInterfacable, IHandlerEventFicheVisuTableAff)
 public:
  explicit THandlerEventFicheVisuTableAff(TQzCustomSkinListe* AListe)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FListe(AListe) {}
  bool TrouverArticle(uint32_t ANumero) override { return FListe && FListe->SelectionnerArticle(ANumero); }

 private:
  QPointer<TQzCustomSkinListe> FListe;
};

}  // namespace

void TQzCustomSkinListe::OuvrirVisuTableAff() {
  if (FFicheVisuTableAff) {
    if (QWidget* fenetre = FFicheVisuTableAff->Fenetre()) {
      fenetre->show();
      fenetre->raise();
      fenetre->activateWindow();
      return;
    }
    FFicheVisuTableAff = nullptr;
  }
  const IPtr<IInstanciateurVisuTableAff> fabrique = FabriqueVisuTableAff();
  if (!fabrique) return;
  QPoint position = mapToGlobal(QPoint(std::max(FGrille->width(), FAscenseurV->geometry().right()), 0));
  IPtr<IFicheVisuTableAff> fiche;
  fabrique->Creer(fiche, this, position, GetInterfaceur(),
                  IPtr<IHandlerEventFicheVisuTableAff>(
                      static_cast<IHandlerEventFicheVisuTableAff*>(Creer<THandlerEventFicheVisuTableAff>(this))),
                  true);
  FFicheVisuTableAff = fiche;
  auto* forme = dynamic_cast<IQzForm*>(fiche ? fiche->Fenetre() : nullptr);
  if (!forme) return;
  const QPointer<TQzCustomSkinListe> soi(this);
  forme->SetOnClose([soi] {
    if (soi) soi->FFicheVisuTableAff = nullptr;
  });
  SuivreSelectionVisuTableAff();
}

void TQzCustomSkinListe::LibererVisuTableAff() {
  const IPtr<IFicheVisuTableAff> fiche = std::exchange(FFicheVisuTableAff, nullptr);
  if (auto* forme = dynamic_cast<IQzForm*>(fiche ? fiche->Fenetre() : nullptr)) {
    forme->SetOnClose(nullptr);
    forme->Release();
  }
}

void TQzCustomSkinListe::SuivreSelectionVisuTableAff() {
  if (!FFicheVisuTableAff) return;
  const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur();
  if (!interfaceur || !interfaceur->GetIndexAffichage()) return;
  // The grid row of the first selected row, or of the first selected cell when cells are selected.
  int32_t ligne = -1;
  if (!FGrille->FLignesSelectionnees.empty())
    ligne = FGrille->FLignesSelectionnees.front() + FGrille->FixedRows() - 1;
  else if (FGrille->FCellulesSelectionnees.Nombre() > 0)
    ligne = FGrille->FCellulesSelectionnees.front().Y;
  uint32_t article = 0;
  if (FGrille->ArticleDeLigne(ligne, article)) FFicheVisuTableAff->SelectionnerArticle(article);
}
