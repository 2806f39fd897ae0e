/*
 * Shows the remotely administered servers in an editable, sortable list, with a button and a
 * context menu to switch to the selected one. FContenu holds the rows and FListe displays them; a
 * change of rows comes back through SurChangementLignes and refreshes the list, while a change of
 * selection comes back through THote and updates the button. Switching itself is left to the
 * FBasculerVers callback, which receives the server's identifier. Since list, content and host all
 * point at one another or at the frame, the destructor unties them in a set order.
 */
#include "Console/Pages/FrameASListeServeursADistance.h"

#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/QzSkinListe.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

// The list's host: the frame follows the selection, the other events do not concern it.
class TFrameASListeServeursADistance::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(TFrameASListeServeursADistance::THote, TObjetInterfacable, IContainerListeSelec)

 public:
  explicit THote(TFrameASListeServeursADistance* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  // The host is reference-counted and may outlive the frame; once detached, it ignores selection
  // changes instead of calling a destroyed frame.
  void Detacher() { FFrame = nullptr; }
  void SurChangementSelection(const IPtr<IListeSelec>&) override {
    if (FFrame) FFrame->SurChangementSelection();
  }
  void SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation) override {}
  void SurModification(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  void SurEdition(const IPtr<IListeSelec>&, bool) override {}
  void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t, int32_t) override {}

 private:
  TFrameASListeServeursADistance* FFrame;
};

TFrameASListeServeursADistance::TFrameASListeServeursADistance(
    QWidget* AOwner, const IPtr<IListeServeursAdministresADistance>& AListe, TBasculerVers ABasculerVers,
    uint16_t APortParDefaut, const QString& ATitre, const QString& ALibelleNouveau)
    : TQzSkinFrame(AOwner), FBasculerVers(std::move(ABasculerVers)) {
  auto* panelPrincipal = new TQzSkinPanel(this);
  panelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  auto* dispositionFrame = new QVBoxLayout(this);
  dispositionFrame->setContentsMargins(0, 0, 0, 0);
  dispositionFrame->addWidget(panelPrincipal);

  PanelTitreListe = new TQzPanelTitre(panelPrincipal);
  PanelTitreListe->setObjectName(QStringLiteral("PanelTitreListe"));
  PanelTitreListe->SetCaption(ATitre.isEmpty() ? QString(FrameASListeServeursADistance_RS_Titre) : ATitre);

  auto* panelBouton = new TQzSkinPanel(panelPrincipal);
  panelBouton->setObjectName(QStringLiteral("PanelBouton"));
  BtnAdministrer = new TQzButton(panelBouton);
  BtnAdministrer->setObjectName(QStringLiteral("BtnAdministrer"));
  BtnAdministrer->setText(FrameASListeServeursADistance_RS_Administrer);
  QObject::connect(BtnAdministrer, &QPushButton::clicked, this, [this] { BtnAdministrerClick(); });
  auto* dispositionBouton = new QHBoxLayout(panelBouton);
  dispositionBouton->setContentsMargins(0, 0, 0, 0);
  dispositionBouton->addWidget(BtnAdministrer);
  dispositionBouton->addStretch();

  auto* panelListe = new TQzSkinPanel(panelPrincipal);
  panelListe->setObjectName(QStringLiteral("PanelListe"));
  auto* dispositionPrincipale = new QVBoxLayout(panelPrincipal);
  dispositionPrincipale->setContentsMargins(3, 3, 3, 3);
  dispositionPrincipale->addWidget(PanelTitreListe);
  dispositionPrincipale->addWidget(panelBouton);
  // The stretch of 1 gives the list all the height left by the title and the button.
  dispositionPrincipale->addWidget(panelListe, 1);

  // The host must exist before the list, which receives it at creation; FHote keeps a reference
  // for the destructor.
  const IPtr<THote> hote = CreerInterface<THote>(this);
  FHote = IPtr<IContainerListeSelec>(hote.get());
  FListe = TListeSelec::Create(panelListe, FHote);
  auto* dispositionListe = new QVBoxLayout(panelListe);
  dispositionListe->setContentsMargins(0, 0, 0, 0);
  dispositionListe->addWidget(FListe);
  // Columns, widths and titles are given in the same order: the name is 200 wide, the domain name
  // 150, the port 50 and the description 250.
  FListe->DefinirColonnes({ColonneServeurADistanceNom, ColonneServeurADistanceNomDomaine,
                           ColonneServeurADistancePort, ColonneServeurADistanceDescription},
                          {200, 150, 50, 250}, {},
                          {TContenuServeursADistance::TitreColonne(ColonneServeurADistanceNom),
                           TContenuServeursADistance::TitreColonne(ColonneServeurADistanceNomDomaine),
                           TContenuServeursADistance::TitreColonne(ColonneServeurADistancePort),
                           TContenuServeursADistance::TitreColonne(ColonneServeurADistanceDescription)});
  FListe->SetNombreLignesTitre(1);
  // The description is not asked when a server is created.
  FListe->DefinirColonnesEditables({ColonneServeurADistanceNom, ColonneServeurADistanceNomDomaine,
                                    ColonneServeurADistancePort, ColonneServeurADistanceDescription},
                                   {ColonneServeurADistanceNom, ColonneServeurADistanceNomDomaine,
                                    ColonneServeurADistancePort});
  // A click on a title sorts on its column; a second click on the sorted column reverses the order.
  FListe->ListeChoix->SetNombreTris(1);
  // The handler already in place is copied into the lambda before being replaced, and still
  // decides first. When InverserTriSurColonne has reversed the order itself, the click is refused
  // so that the list does not sort a second time; on another column the list's own sort goes
  // ahead.
  FListe->ListeChoix->SurAutoriserTri = [this, autoriser = FListe->ListeChoix->SurAutoriserTri](
                                            QObject* AObjetListe, int32_t AX, int32_t AY, const QString& ANom,
                                            bool& AAccepte) {
    if (autoriser) autoriser(AObjetListe, AX, AY, ANom, AAccepte);
    if (AAccepte && InverserTriSurColonne(ANom)) AAccepte = false;
  };
  FListe->SetProcMenuContextuel([this](QMenu* AMenu, TListeSelec*, const std::vector<int32_t>& ALignes) {
    InitialiserPopupMenuListeServeurs(AMenu, ALignes);
  });
  // A list of a handful of servers has nothing worth exporting.
  FListe->SetAvecBoutonExportCSV(false);

  FContenu = Creer<TContenuServeursADistance>(AListe, APortParDefaut, ALibelleNouveau);
  // Uses FListe, which is why the destructor clears this callback before deleting the list.
  FContenu->SurChangementLignes = [this] { FListe->Actualiser(true); };
  FListe->SetContenu(FContenu, TypeOptionsListeSelec{TypeOptionListeSelec::cSelecAvecLigneNouveau,
                                                            TypeOptionListeSelec::cSelecEditableDoubleClic,
                                                            TypeOptionListeSelec::cSelecSupprAvecInfoFantome});
  FListe->Actualiser(true);
  // The rows come in name order: the sort cursor says so.
  PlacerCurseurTri(ColonneServeurADistanceNom, 1);
  // Sets the button's first state without waiting for a selection event.
  SurChangementSelection();
}

TFrameASListeServeursADistance::~TFrameASListeServeursADistance() {
  // The order matters. The host and the row callback are cut first, so nothing raised during the
  // teardown reaches the frame; the list then lets go of the content and is deleted while the
  // content still exists; the content is released last. The cast relies on FHote holding nothing
  // but a THote.
  static_cast<THote*>(FHote.get())->Detacher();
  FContenu->SurChangementLignes = nullptr;
  FListe->DetacherContenu();
  delete FListe;
  FListe = nullptr;
  FContenu->Liberer();
}

// Empty unless exactly one row is given and the content has an entry for it; callers take an empty
// text as "nothing to act on".
QString TFrameASListeServeursADistance::IdentifiantSelectionne(const std::vector<int32_t>& ALignes) const {
  if (ALignes.size() != 1) return {};
  const TypeAffServeurADistance* ligne = FContenu->Ligne(ALignes.front());
  return ligne ? ligne->IdentifiantUnique : QString();
}

void TFrameASListeServeursADistance::SurChangementSelection() {
  BtnAdministrer->setEnabled(FListe->GetLignesSelectionnees().size() == 1);
}

void TFrameASListeServeursADistance::BtnAdministrerClick() {
  const QString identifiant = IdentifiantSelectionne(FListe->GetLignesSelectionnees());
  // The button is enabled on the number of selected rows alone, so the identifier is checked again
  // here, as is the callback, which may be unset.
  if (!identifiant.isEmpty() && FBasculerVers) FBasculerVers(identifiant);
}

void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs(QMenu* AMenu,
                                                                      const std::vector<int32_t>& ALignes) {
  AMenu->clear();
  // Leaves the menu empty when no row, several rows or a row without identifier is concerned.
  if (IdentifiantSelectionne(ALignes).isEmpty()) return;
  AMenu->addAction(FrameASListeServeursADistance_RS_Administrer, this, [this] { BtnAdministrerClick(); });
  AMenu->addAction(FrameASListeServeursADistance_RS_SupprimerAdministration, this, [this] {
    // Works on the list's selection at the time of the click, not on ALignes.
    FListe->SupprimerSelection();
    FListe->Actualiser(true);
  });
}

void TFrameASListeServeursADistance::PlacerCurseurTri(int32_t AColonne, int8_t ASens) {
  // AColonne is a content column, whereas the cursor wants the list's own column number; the name
  // links the two. If no column bears that name, the cursor stays where it was.
  const QString nom = FListe->NomColonne(AColonne);
  for (const TAbstractInfoColonneBase* colonne : FListe->ListeChoix->FColonnesOrdonnees)
    if (colonne->Nom == nom) {
      FListe->ListeChoix->CurseurTri(1)->Definir(colonne->Numero, ASens);
      FListe->ListeChoix->update();
      return;
    }
}

// Returns true only when it has done the sort itself, that is when the clicked column is the one
// already sorted.
bool TFrameASListeServeursADistance::InverserTriSurColonne(const QString& ANomColonne) {
  // The sort handler is installed before the content is created, so it may be null here.
  if (!FContenu) return false;
  const int32_t colonne = FListe->ColonneContenuDuNom(ANomColonne);
  const TTableAffServeurADistance* table = FContenu->Table();
  // Without a positive sort column the rows are in name order, so a first click on the name title
  // already counts as a second click.
  const int32_t triee = table->ColonneTri() > 0 ? table->ColonneTri() : ColonneServeurADistanceNom;
  if (colonne != triee) return false;
  // Flips the direction: 1 becomes -1, and the next click gives 1 again. The negation yields an
  // int, hence the cast.
  const int8_t sens = static_cast<int8_t>(-table->SensTri());
  // The rows are sorted first, then the cursor is moved to match, and only then is the list
  // refreshed, so the title and the rows agree.
  FContenu->Trier(colonne, sens);
  PlacerCurseurTri(colonne, sens);
  FListe->Actualiser(true);
  return true;
}
