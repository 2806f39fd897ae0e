/*
 * Writes grouped integers, and code addresses for error reports. AdresseExceptionEnTexte hands its
 * return address to AdresseCodeEnTexte, which asks the dynamic loader for the module and can fall
 * back on AdresseEnHexa.
 */
#include "Texte/Coordonnees/NombresEtAdresses.h"

#include "Plateforme/Format.h"

#include <dlfcn.h>

QString EntierAvecSeparateurMilliers(int64_t valeur) {
  // Counting in unsigned keeps the smallest value, whose opposite a signed integer cannot hold.
  const bool negatif = valeur < 0;
  uint64_t absolu = negatif ? 0 - static_cast<uint64_t>(valeur) : static_cast<uint64_t>(valeur);
  const QString chiffres = QString::number(absolu);
  const qsizetype n = chiffres.size();
  const QChar separateur = FormatSettings().ThousandSeparator;
  QString sortie;
  sortie.reserve(1 + n + (n - 1) / 3);
  if (negatif) sortie.append(u'-');
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes where the digits left are a multiple of three: in 1234567, before index 1
    // (six left) and index 4 (three left).
    if (i > 0 && (n - i) % 3 == 0) sortie.append(separateur);
    sortie.append(chiffres[i]);
  }
  return sortie;
}

QString AdresseEnHexa(const void* adresse) {
  return QString::number(reinterpret_cast<quintptr>(adresse), 16).toUpper().rightJustified(16, u'0');
}

QString AdresseCodeEnTexte(const void* adresse, bool repliHexa) {
  QString resultat;
  Dl_info info{};
  if (dladdr(adresse, &info) != 0 && info.dli_fname && *info.dli_fname) {
    const QString chemin = QString::fromLocal8Bit(info.dli_fname);
    // The offset stays comparable between runs, while the load base may change.
    const quintptr decalage = reinterpret_cast<quintptr>(adresse) - reinterpret_cast<quintptr>(info.dli_fbase);
    resultat = chemin.mid(chemin.lastIndexOf(u'/') + 1) + u'+' + QString::number(decalage, 16).toUpper();
  }
  if (resultat.isEmpty() && repliHexa) resultat = AdresseEnHexa(adresse);
  return resultat;
}

// This must remain a real call: inlined, it would give its container's return address.
QString AdresseExceptionEnTexte() { return AdresseCodeEnTexte(__builtin_return_address(0), true); }
