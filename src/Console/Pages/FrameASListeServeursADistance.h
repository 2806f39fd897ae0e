#pragma once
// The page of the remote-server list: the editable list of remote servers under its title, with the creation
// row, the deletion (after a question) and the "Administrer" button and popup item that switch the console to
// the selected server.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/ContenuServeursADistance.h"
#include "Dialogues/ListeSelec/ListeSelec.h"

#include <functional>
#include <vector>

class QMenu;
class TQzButton;
class TQzPanelTitre;
class TQzSkinPanel;

ORQ_TEXTE(FrameASListeServeursADistance_RS_Titre, "Liste des serveurs administrés à distance")
ORQ_TEXTE(FrameASListeServeursADistance_RS_Administrer, "Administrer")
ORQ_TEXTE(FrameASListeServeursADistance_RS_SupprimerAdministration, "Supprimer l'administration à distance")

class TFrameASListeServeursADistance : public TQzSkinFrame {
 public:
  // Switches the console to the server of that identifier.
  using TBasculerVers = std::function<void(const QString& AIdentifiantUnique)>;

  // ATitre and ALibelleNouveau empty: the default texts.
  TFrameASListeServeursADistance(QWidget* AOwner, const IPtr<IListeServeursAdministresADistance>& AListe,
                                 TBasculerVers ABasculerVers, uint16_t APortParDefaut, const QString& ATitre,
                                 const QString& ALibelleNouveau);
  ~TFrameASListeServeursADistance() override;

  TQzPanelTitre* PanelTitreListe = nullptr;
  TQzButton* BtnAdministrer = nullptr;
  TListeSelec* Liste() const { return FListe; }
  TContenuServeursADistance* Contenu() const { return FContenu; }

  void BtnAdministrerClick();
  // Empties the menu, then offers "Administrer" and the deletion when exactly one row is selected.
  void InitialiserPopupMenuListeServeurs(QMenu* AMenu, const std::vector<int32_t>& ALignes);

 private:
  class THote;
  void SurChangementSelection();
  // The sort cursor on a content column, in that direction, without sorting.
  void PlacerCurseurTri(int32_t AColonne, int8_t ASens);
  // A title click on the column already sorted on reverses its order; false for another column.
  bool InverserTriSurColonne(const QString& ANomColonne);
  // The identifier of the one selected row; empty otherwise.
  QString IdentifiantSelectionne(const std::vector<int32_t>& ALignes) const;

  TBasculerVers FBasculerVers;
  IPtr<IContainerListeSelec> FHote;
  TContenuServeursADistance* FContenu = nullptr;  // owned
  TListeSelec* FListe = nullptr;
};
