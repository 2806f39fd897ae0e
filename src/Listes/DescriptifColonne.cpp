/*
 * Builds the descriptors of single columns and of over-columns, and puts a list of them in display
 * order. An over-column starts from one sub-column and takes in the others one call at a time, its
 * texts joined and its flags ored. Sub-columns are held as copies, so a later change to the
 * original does not reach them.
 */
#include "Listes/DescriptifColonne.h"

#include "Plateforme/Format.h"

#include <algorithm>

TypeDescriptifColonne TypeDescriptifColonne::Create(const QString& ANom, const QString& ALibelleCourt,
                                                    const QString& ALibelleLong, const QString& AHint, bool AVisible,
                                                    bool AToujoursVisible, bool AFixe, int32_t ARang,
                                                    int32_t AIndexSurcolonne) {
  TypeDescriptifColonne d;
  d.Nom = ANom;
  d.LibelleCourt = ALibelleCourt;
  d.LibelleLong = ALibelleLong;
  d.Hint = AHint;
  d.Visible = AVisible;
  d.ToujoursVisible = AToujoursVisible;
  d.Fixe = AFixe;
  d.Rang = ARang;
  d.IndexSurcolonne = AIndexSurcolonne;
  d.Couleur = clNone;
  d.InfoVornFont = TypeInfoChar::Empty();
  return d;
}

// EstAutogen stays false here: a caller that wants names and titles joined has to set it before
// the first AjouterSouscolonne. With IndexSurcolonne 3 the name is "Surcol_3".
TypeDescriptifColonne TypeDescriptifColonne::CreateSurcol(const QString& ALibelle,
                                                          const TypeDescriptifColonne& APremiereSouscolonne) {
  const TypeDescriptifColonne& s = APremiereSouscolonne;
  TypeDescriptifColonne d;
  d.Nom = Format(u"Surcol_%d", {s.IndexSurcolonne});
  d.LibelleCourt = ALibelle;
  d.LibelleLong = ALibelle;
  d.Hint = s.Hint;
  d.Visible = s.Visible;
  d.ToujoursVisible = s.ToujoursVisible;
  d.Fixe = s.Fixe;
  d.Cumulable = s.Cumulable;
  d.Cumulee = s.Cumulee;
  d.Rang = s.Rang;
  d.Couleur = clNone;
  d.InfoVornFont = TypeInfoChar::Empty();
  d.IndexSurcolonne = s.IndexSurcolonne;
  d.Souscolonnes = {s};
  return d;
}

// Rang and IndexSurcolonne are left alone, so the over-column keeps the place of its first
// sub-column.
void TypeDescriptifColonne::AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne) {
  auto joindre = [](const QString& a, const QString& b) { return Format(u"%s / %s", {a, b}); };
  if (EstAutogen) {
    Nom = joindre(Nom, ASouscolonne.Nom);
    LibelleCourt = joindre(LibelleCourt, ASouscolonne.LibelleCourt);
    LibelleLong = joindre(LibelleLong, ASouscolonne.LibelleLong);
  }
  Hint = joindre(Hint, ASouscolonne.Hint);
  Visible = Visible || ASouscolonne.Visible;
  ToujoursVisible = ToujoursVisible || ASouscolonne.ToujoursVisible;
  Fixe = Fixe || ASouscolonne.Fixe;
  Cumulable = Cumulable || ASouscolonne.Cumulable;
  Cumulee = Cumulee || ASouscolonne.Cumulee;
  Souscolonnes.append(ASouscolonne);
}

void TUtilitaireDescriptifColonne::Trier(QList<TypeDescriptifColonne>& ADescriptifs) {
  if (ADescriptifs.size() < 2) return;
  // FixedRight outweighs the rank: a right-fixed column of rank 1 still comes after a scrolling
  // one of rank 9. Columns equal on all three tests may end in either order, since std::sort is
  // not stable.
  std::sort(ADescriptifs.begin(), ADescriptifs.end(), [](const TypeDescriptifColonne& a, const TypeDescriptifColonne& b) {
    if (a.FixedRight != b.FixedRight) return !a.FixedRight;
    if (a.Rang != b.Rang) return a.Rang < b.Rang;
    return a.Visible && !b.Visible;
  });
}
