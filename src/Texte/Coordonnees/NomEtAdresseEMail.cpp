/*
 * Turns names and addresses into mail header texts. The constructor cleans the name, so the
 * conversion to QString can quote it as it stands; code that sets Nom directly has to clean it
 * first. The list functions apply that conversion in order.
 */
#include "Texte/Coordonnees/NomEtAdresseEMail.h"

TypeNomEtAdresseEMail::TypeNomEtAdresseEMail(const QString& nom, const QString& adresse)
    : Nom(RemplacerCaracteresIndesirables(nom)), Adresse(adresse) {}

QString TypeNomEtAdresseEMail::RemplacerCaracteresIndesirables(const QString& nom) {
  QString resultat = nom;
  for (QChar& c : resultat)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return resultat;
}

TypeNomEtAdresseEMail TypeNomEtAdresseEMail::Dupliquer() const {
  TypeNomEtAdresseEMail copie;
  // Copying a QString shares its characters under a reference count; building from pointer and
  // length allocates new ones.
  copie.Nom = QString(Nom.constData(), Nom.size());
  copie.Adresse = QString(Adresse.constData(), Adresse.size());
  return copie;
}

TypeNomEtAdresseEMail::operator QString() const {
  if (Nom.isEmpty()) return Adresse;
  return u'"' + Nom + QStringLiteral("\" <") + Adresse + u'>';
}

QStringList NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& noms) {
  QStringList resultat;
  resultat.reserve(noms.size());
  for (const TypeNomEtAdresseEMail& n : noms) resultat.append(QString(n));
  return resultat;
}

QStringList DestinatairesEnChaines(const TypeDestinatairesEMail& destinataires) {
  QStringList resultat;
  for (TypeGenreDestinataireEMail genre : {gdeDirect, gdeEnCopie, gdeEnCopieCachee})
    resultat += NomsEtAdressesEnChaines(destinataires[genre]);
  return resultat;
}
