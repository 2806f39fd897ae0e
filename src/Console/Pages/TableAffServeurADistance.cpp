/*
 * Turns the administered servers into display rows, fills the table with them and answers for
 * their text, order and replacement. Filling empties the table, adds the rows, then recomputes
 * visibility and order once at the end. A sort request stores the column and direction and
 * re-sorts the rows already there, without reloading them; ComparerColonne holds the rules of that
 * order.
 */
#include "Console/Pages/TableAffServeurADistance.h"

#include "Objets/Comparaisons.h"

namespace {

int32_t ComparerTexteServeurADistance(const QString& A1, const QString& A2) {
  int32_t resultat = 0;
  ComparerTexte(A1, A2, resultat);
  return resultat;
}

}  // namespace

// Ranked on FValeurTri, rows found by their identifier; every row counts and may be chosen.
TTableAffServeurADistance::TTableAffServeurADistance()
    : TTableAff(QStringLiteral("FValeurTri"), QString(), QString(), QString(), QString(),
                {QStringLiteral("IdentifiantUnique")}, [](const TypeAffServeurADistance&) { return true; }) {}

QString TTableAffServeurADistance::TexteColonne(const TypeAffServeurADistance& ALigne, int32_t ACol) {
  switch (ACol) {
    case ColonneServeurADistanceNom:
      return ALigne.Nom;
    case ColonneServeurADistanceNomDomaine:
      return ALigne.NomDomaine;
    // Port 0 counts as no port and shows as an empty cell.
    case ColonneServeurADistancePort:
      return ALigne.Port == 0 ? QString() : QString::number(ALigne.Port);
    case ColonneServeurADistanceDescription:
      return ALigne.Description;
    default:
      return {};
  }
}

void TTableAffServeurADistance::Remplir(const QList<TypeServeurAdministreADistance>& AServeurs) {
  TableType()->Vider();
  for (const TypeServeurAdministreADistance& serveur : AServeurs) {
    TypeAffServeurADistance ligne;
    ligne.Nom = serveur.Nom;
    ligne.NomDomaine = serveur.AdresseServeur;
    ligne.Port = serveur.PortServeur;
    ligne.Description = serveur.Description;
    ligne.IdentifiantUnique = serveur.Identifiant;
    TableType()->Ajouter(ligne);
  }
  TableType()->RecalculerVisibilite();
  TableType()->RecalculerTri();
}

void TTableAffServeurADistance::Trier(int32_t AColonne, int8_t ASens) {
  // A column outside 1 to 4 means no column: Trier(0, 1) stores -1 and leaves ColonnesTri empty,
  // whereas Trier(3, -1) sorts on the port, descending.
  FColonneTri = AColonne >= ColonneServeurADistanceNom && AColonne <= ColonneServeurADistanceDescription ? AColonne
                                                                                                        : -1;
  // A direction that is not negative becomes ascending, so 0 gives 1.
  FSensTri = ASens < 0 ? -1 : 1;
  ColonnesTri = FColonneTri < 0 ? QList<int32_t>{} : QList<int32_t>{FColonneTri};
  TableType()->Interfaceur()->SetSensTris({FSensTri, 1});
  TableType()->RecalculerTri();
}

QList<TypeAffServeurADistance> TTableAffServeurADistance::LignesAffichees() {
  QList<TypeAffServeurADistance> lignes;
  const int32_t nombre = TableType()->NombreLignesAffichees();
  // Display lines count from 1 to nombre inclusive, and each is translated to its article number
  // before the row is read.
  for (int32_t i = 1; i <= nombre; ++i) lignes << TableType()->Article(TableType()->NumeroArticleLigne(i));
  return lignes;
}

bool TTableAffServeurADistance::RemplacerLigne(const TypeAffServeurADistance& ALigne) {
  const std::vector<uint32_t> numeros = NumerosMemeReference(&ALigne);
  if (numeros.empty()) return false;
  TypeAffServeurADistance ligne = ALigne;
  // The stored rank replaces the caller's, so the row keeps its place; no sort is run here, even
  // when the name has changed.
  ligne.FValeurTri = TableType()->Article(numeros.front()).FValeurTri;
  return TableType()->Modifier(numeros.front(), ligne);
}

int32_t TTableAffServeurADistance::ComparerColonne(const TypeAffServeurADistance& A1,
                                                   const TypeAffServeurADistance& A2, int32_t ACol) {
  switch (ACol) {
    case ColonneServeurADistancePort:
      // Ports compare as numbers: as text, 10000 would come before 443.
      return A1.Port < A2.Port ? -1 : (A1.Port > A2.Port ? 1 : 0);
    case ColonneServeurADistanceNomDomaine:
    case ColonneServeurADistanceDescription:
      return ComparerTexteServeurADistance(TexteColonne(A1, ACol), TexteColonne(A2, ACol));
    default:
      // The name, also the table's own order.
      return ComparerTexteServeurADistance(A1.Nom, A2.Nom);
  }
}
