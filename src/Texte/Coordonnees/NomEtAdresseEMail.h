#pragma once
// A display name with its e-mail address, and the recipients of a mail.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct TypeNomEtAdresseEMail {
  QString Nom;
  QString Adresse;

  TypeNomEtAdresseEMail() = default;
  // The name loses what would break a quoted mail header; the address is kept as it is.
  TypeNomEtAdresseEMail(const QString& nom, const QString& adresse);

  // Double quotes, "<" and ">" replaced by "_".
  static QString RemplacerCaracteresIndesirables(const QString& nom);
  // A copy that shares no text with this one, to hand to another thread.
  TypeNomEtAdresseEMail Dupliquer() const;
  // The mail header form: "Nom" <adresse>, or the address alone without a name.
  explicit operator QString() const;
};

using TypeNomsEtAdressesEMail = QList<TypeNomEtAdresseEMail>;

enum TypeGenreDestinataireEMail : uint8_t { gdeDirect, gdeEnCopie, gdeEnCopieCachee };

using TypeDestinatairesEMail = std::array<TypeNomsEtAdressesEMail, 3>;

QStringList NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& noms);
// The direct recipients, then the copies, then the blind copies.
QStringList DestinatairesEnChaines(const TypeDestinatairesEMail& destinataires);
