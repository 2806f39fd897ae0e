#pragma once
// The display table of the remote-server list page: one row per server of the remote list, ordered by name in
// locale order (case ignored) until the user sorts on a column by a click on its title; a second click on the
// same title reverses the order.

#include "Listes/TableAffListeSelec.h"
#include "Plateforme/TypeInfo.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"

#include <QList>
#include <QString>
#include <cstdint>

// The content columns, numbered from 1.
enum : int32_t {
  ColonneServeurADistanceNom = 1,
  ColonneServeurADistanceNomDomaine = 2,
  ColonneServeurADistancePort = 3,
  ColonneServeurADistanceDescription = 4
};

struct TypeAffServeurADistance {
  int32_t FValeurTri = 0;  // the display table's rank of the row
  QString Nom;
  QString NomDomaine;
  uint16_t Port = 0;
  QString Description;
  QString IdentifiantUnique;  // the server's identifier in the remote list
};
ORQ_RECORD(TypeAffServeurADistance, ORQ_CHAMP(FValeurTri), ORQ_CHAMP(Nom), ORQ_CHAMP(NomDomaine), ORQ_CHAMP(Port),
           ORQ_CHAMP(Description), ORQ_CHAMP(IdentifiantUnique))

class TTableAffServeurADistance : public TTableAff<TypeAffServeurADistance> {
  ORQ_CLASSE(TTableAffServeurADistance, TTableAff<TypeAffServeurADistance>)

 public:
  TTableAffServeurADistance();

  static QString TexteColonne(const TypeAffServeurADistance& ALigne, int32_t ACol);

  // Empties the table, then one row per server, in the list's order.
  void Remplir(const QList<TypeServeurAdministreADistance>& AServeurs);
  // A content column (none below 1: by name) and its direction (1 ascending, -1 descending).
  void Trier(int32_t AColonne, int8_t ASens);
  int32_t ColonneTri() const { return FColonneTri; }
  int8_t SensTri() const { return FSensTri; }
  // The rows in display order.
  QList<TypeAffServeurADistance> LignesAffichees();
  // The row of the same identifier takes these values and keeps its place; false when there is none.
  bool RemplacerLigne(const TypeAffServeurADistance& ALigne);

  int32_t ComparerColonne(const TypeAffServeurADistance& A1, const TypeAffServeurADistance& A2,
                          int32_t ACol) override;
  QString GetTexteColonne(uint32_t, const TypeAffServeurADistance& ALigne, int32_t ACol) override {
    return TexteColonne(ALigne, ACol);
  }

 private:
  int32_t FColonneTri = -1;
  int8_t FSensTri = 1;
};
