#pragma once
// TypeDescriptifColonne: one column of a list as the column chooser and the list settings see it, and, for an
// over-column (a title spanning several columns), the columns under it.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Couleur.h"

#include <QList>
#include <QString>
#include <cstdint>

class QImage;

struct TypeDescriptifColonne {
  QString Nom;  // the column's identifier
  QString LibelleCourt;
  QString LibelleLong;
  QString Hint;
  bool Visible = false;
  bool ToujoursVisible = false;  // cannot be hidden
  bool Fixe = false;             // does not scroll
  bool Cachee = false;
  bool Cumulable = false;  // may show a total
  bool Cumulee = false;    // shows a total
  bool AvecImgPaletteCouleur = false;
  bool FixedRight = false;
  bool EstAutogen = false;        // an over-column built from its sub-columns
  const QImage* Image = nullptr;  // title picture, not owned
  TypeInfoChar InfoVornFont;      // title glyph
  TColor Couleur = 0;             // clNone for none
  int32_t Rang = 0;               // display rank
  int32_t IndexSurcolonne = 0;    // the over-column this column belongs to
  QList<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(const QString& ANom, const QString& ALibelleCourt, const QString& ALibelleLong,
                                      const QString& AHint, bool AVisible, bool AToujoursVisible, bool AFixe,
                                      int32_t ARang, int32_t AIndexSurcolonne);
  // An over-column named "Surcol_<index>" holding a copy of its first sub-column.
  static TypeDescriptifColonne CreateSurcol(const QString& ALibelle, const TypeDescriptifColonne& APremiereSouscolonne);
  // Joins the hints (and, for a generated over-column, the names and titles) with " / " and ors the flags.
  void AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne);
};

class TUtilitaireDescriptifColonne {
 public:
  TUtilitaireDescriptifColonne() = delete;
  // Display order: left-fixed and scrolling columns before right-fixed ones, then by rank, then visible first.
  static void Trier(QList<TypeDescriptifColonne>& ADescriptifs);
};
