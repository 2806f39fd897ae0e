#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include "Plateforme/Rognage.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

bool TOutilsAdresseMail::EstCorrectementFormee(const QString& adresseMail) {
  // \z rather than $, which would also match before a final line break; control characters are refused
  // because they would carry over into a mail header. Compiled at each call: nothing shared between threads.
  const QRegularExpression expression(
      QStringLiteral(R"(\A([^\s@.\p{Cc}]+\.)*[^\s@.\p{Cc}]+@([^\s@.\p{Cc}]+\.)+[^\s@.\p{Cc}]+\z)"));
  return expression.match(adresseMail).hasMatch();
}

bool TOutilsAdresseMail::SontCorrectementFormees(const QString& adressesMail) {
  if (adressesMail.isEmpty()) return true;
  const QStringList adresses = adressesMail.split(u';');
  return std::all_of(adresses.begin(), adresses.end(),
                     [](const QString& adresse) { return EstCorrectementFormee(Trim(adresse)); });
}
