#pragma once
// A phrase composed from one, two or more fragments ('A', 'A et B', 'A, B et C'), each count with its own
// format around "$1", "$2" and "$3".

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(ChaineComposee_RS_FormatIncorrect_S, "Erreur de format de chaine composée \"%s\"")

struct TypeChaineComposee {
  uint32_t FNombreDeFragments = 0;
  QString FChaine1, FChaine2, FChaine3;  // past three fragments, FChaine1 holds the merged head of the list
  QString FPrefixeUnFragment, FSuffixeUnFragment;
  QString FPrefixeDeuxFragments, FSeparateurDeuxFragments, FSuffixeDeuxFragments;
  QString FPrefixeNFragments, FSeparateurRepeteNFragments, FSeparateurFinalNFragments, FSuffixeNFragments;

  TypeChaineComposee() = default;
  // Raises the format error when a format lacks its markers or has them out of order.
  TypeChaineComposee(const QString& AFormatUneChaine, const QString& AFormatDeuxChaines,
                     const QString& AFormatTroisChaines);

  void AjouterFragment(const QString& AFragment);
  QString EnChaine() const;
};
