#pragma once
// The acceptance rule of e-mail addresses.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>

ORQ_TEXTE(OutilsAdresseMail_RS_AdresseMailIncorrecte, "Adresse e-mail est mal formée.")
ORQ_TEXTE(OutilsAdresseMail_RS_AdressesMailIncorrectes, "Au moins une des adresses e-mail est mal formée.")

class TOutilsAdresseMail : public TClasseNonInstanciable {
 public:
  // A local part of dot-separated runs, one "@", a domain of at least two dot-separated runs; a run holds
  // anything but white space, control characters, "@" and ".".
  static bool EstCorrectementFormee(const QString& adresseMail);
  // Every element of the ";"-separated list, trimmed, is well formed (an empty text is).
  static bool SontCorrectementFormees(const QString& adressesMail);
};
