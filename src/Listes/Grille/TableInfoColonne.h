#pragma once
// The grid's column tables: ordered lists of column descriptions. The creation table owns its descriptions and
// is never reordered; the display tables (every column in the user's order, the columns on screen) hold
// references to the same objects. Positions are 1-based, indexes 0-based; lookups that find nothing answer nil.

#include <QString>
#include <cstdint>
#include <vector>

#include "Listes/Grille/TypesListeTalmeo.h"

class TAbstractInfoColonneBase;

class TTableInfoColonne : public std::vector<TAbstractInfoColonneBase*> {
 public:
  using std::vector<TAbstractInfoColonneBase*>::vector;
  using std::vector<TAbstractInfoColonneBase*>::operator=;

  int32_t Nombre() const { return static_cast<int32_t>(size()); }
  TAbstractInfoColonneBase* ParIndex(int32_t AIndex) const;
  TAbstractInfoColonneBase* ParPosition(int32_t APosition) const { return ParIndex(APosition - 1); }
  TAbstractInfoColonneBase* ParNom(const QString& ANom) const;
  TAbstractInfoColonneBase* ParNumero(int32_t ANumero) const;
  int32_t IndexDe(const TAbstractInfoColonneBase* AColonne) const;
  int32_t IndexParNom(const QString& ANom) const;
  bool Contient(const TAbstractInfoColonneBase* AColonne) const { return IndexDe(AColonne) >= 0; }
  // False when the column was not in the table.
  bool Retirer(const TAbstractInfoColonneBase* AColonne);
  // Clamped to the table's bounds.
  void Inserer(int32_t AIndex, TAbstractInfoColonneBase* AColonne);
};

// Display order or columns on screen: references only.
class TTableInfoColonneOrdonnee : public TTableInfoColonne {
 public:
  using TTableInfoColonne::TTableInfoColonne;
  using TTableInfoColonne::operator=;
};

// Every column in the order of declaration; frees its descriptions.
class TTableInfoColonneOrdreCreation : public TTableInfoColonne {
 public:
  TTableInfoColonneOrdreCreation() = default;
  TTableInfoColonneOrdreCreation(const TTableInfoColonneOrdreCreation&) = delete;
  TTableInfoColonneOrdreCreation& operator=(const TTableInfoColonneOrdreCreation&) = delete;
  ~TTableInfoColonneOrdreCreation() { Vider(); }
  void Vider();
};

// The spreadsheet letters of a 0-based column number: A..Z, AA..AZ, BA.., AAA from 702.
QString LettresColonne(int32_t ANumero);
// The cell kind most of the described cells have; texts count only when not empty, ties go to the lowest kind.
TypeDrawCell TypeCelluleMajoritaire(const QList<TypeInfosCell>& ACellules);
