#pragma once
// The rows of the remote-server list page: one per server of the remote list, in locale order of names (case
// ignored), and what the selection list asks of them: titles, cell texts, in-place edits, the creation row and
// the deletion. Every change goes to the remote list, which saves it and tells its subscribers.
//
// The content follows the list's notifications and rebuilds its rows from it, so that a row never keeps the
// identifier of a server that the list replaced (an address or port change carried out later).

#include "Console/Pages/TableAffServeurADistance.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

ORQ_TEXTE(ContenuServeursADistance_RS_Nom, "Nom")
ORQ_TEXTE(ContenuServeursADistance_RS_NomDomaine, "Nom domaine")
ORQ_TEXTE(ContenuServeursADistance_RS_Port, "Port")
ORQ_TEXTE(ContenuServeursADistance_RS_Description, "Description")
ORQ_TEXTE(ContenuServeursADistance_RS_AdministrerNouveauServeur, "Administrer un nouveau serveur")
ORQ_TEXTE(ContenuServeursADistance_RS_ConfirmerSuppression,
          "Confirmez-vous la suppression de l'administration à distance de ce serveur ?")
ORQ_TEXTE(ContenuServeursADistance_RS_NomDejaUtilise, "Ce nom est déjà utilisé dans la liste !")
ORQ_TEXTE(ContenuServeursADistance_RS_CreationImpossible, "Création impossible !")

class TContenuServeursADistance : public TContenuSelec {
  ORQ_CLASSE(TContenuServeursADistance, TContenuSelec)

 public:
  // ALibelleNouveau empty: the creation row shows "Administrer un nouveau serveur".
  TContenuServeursADistance(const IPtr<IListeServeursAdministresADistance>& AListe, uint16_t APortParDefaut,
                            const QString& ALibelleNouveau);
  ~TContenuServeursADistance() override;
  TContenuServeursADistance(const TContenuServeursADistance&) = delete;
  TContenuServeursADistance& operator=(const TContenuServeursADistance&) = delete;

  static QString TitreColonne(int32_t ACol);
  // The longest text a column takes; 0 for the port and the unknown columns.
  static int32_t LongueurMaxColonne(int32_t ACol);

  // Rebuilds the rows from the remote list.
  void Remplir();
  // Orders the rows on a content column (none: by name) in that direction (1 or -1).
  void Trier(int32_t AColonne, int8_t ASens);
  TTableAffServeurADistance* Table() const { return FTable.get(); }
  const QList<TypeAffServeurADistance>& Lignes() const { return FLignes; }
  // The row of ALigne, or none.
  const TypeAffServeurADistance* Ligne(int32_t ALigne) const;
  QString LibelleNouveau() const { return FLibelleNouveau; }
  // Told after the rows were rebuilt on a notification of the list (the page refreshes its list).
  std::function<void()> SurChangementLignes;

  // TContenuSelec.
  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec* AListe, std::vector<int32_t>& ACoches, std::vector<int32_t>& ADecoches,
                     int32_t& ANbLignes, bool AGarderSelection) override;
  QString GetTitreColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  QString GetTexteCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  bool EditerCellule(TCochesListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& ALigne) override;
  void SurValidation(TCochesListeSelec* AListe, TypeEtatValidation AEtat) override;
  bool PeutSupprimer(TCochesListeSelec* AListe, std::span<const int32_t> ALignes, QString& AMessage) override;
  bool SupprimerLignes(TCochesListeSelec* AListe, std::span<const int32_t> ALignes) override;
  bool GererException(uint8_t AContexte, const std::exception& E) override;
  void SurChangementColonnesTri(TCochesListeSelec* AListe, int32_t ACol1, int32_t ACol2) override;

 private:
  class TAbonne;
  // Edits the column ACol of ARow over the cell the list is editing; true when a value was accepted.
  bool EditerChamp(TCochesListeSelec* AListe, int32_t ACol, TypeAffServeurADistance& ARow);
  bool AppliquerEdition(int32_t ACol, const TypeAffServeurADistance& ARow, int32_t& ALigne);
  bool CreerServeur(int32_t ACol);
  int32_t IndiceLigne(const QString& AIdentifiant) const;
  void SurNotificationListe();

  std::unique_ptr<TTableAffServeurADistance> FTable;
  IPtr<IListeServeursAdministresADistance> FListe;
  uint16_t FPortParDefaut;
  QString FLibelleNouveau;
  QList<TypeAffServeurADistance> FLignes;
  // The creation row while it is entered.
  TypeAffServeurADistance FNouvelle;
  bool FCreationEnCours = false;
  IPtr<IAbonneListeServeursAdministresADistance> FAbonne;
};
