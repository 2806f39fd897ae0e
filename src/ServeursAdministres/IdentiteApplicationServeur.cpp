/*
 * Converts an application's information to a JSON object and back, with one set of member keys for
 * both directions. Reading checks each member before it converts it and raises at the first one
 * refused, so the caller gets either a complete information object or an exception, not a partly
 * filled one.
 */
#include "ServeursAdministres/IdentiteApplicationServeur.h"

#include "Application/ImplInformationApplication.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QJsonValue>

namespace {

// The callers count on this not returning: the code after each call uses the value as already
// checked.
[[noreturn]] void RefuserIdentiteApplication(const QString& AMembre) {
  throw Exception(Format(IdentiteApplicationServeur_RS_Illisible_S, {AMembre}));
}

// A whole number within [0, AMax]; anything else is refused.
uint8_t LireOrdinalIdentite(const QJsonObject& AObjet, const QString& ANom, int AMax) {
  const QJsonValue valeur = AObjet.value(ANom);
  // A missing member reads as an undefined value, which is not a number either, so it gets the
  // same refusal.
  if (!valeur.isDouble()) RefuserIdentiteApplication(ANom);
  const double nombre = valeur.toDouble();
  // The range is tested first, so the conversion to int only sees a value that fits. 2.5 becomes
  // 2, differs and is refused; 3.0 passes. AMax must stay within 255, or the returned byte would
  // lose part of the number.
  if (nombre < 0 || nombre > AMax || nombre != static_cast<int>(nombre)) RefuserIdentiteApplication(ANom);
  return static_cast<uint8_t>(nombre);
}

const QString CleCodeIdentite = QStringLiteral("code");
const QString CleProduitIdentite = QStringLiteral("produit");
const QString CleGenreIdentite = QStringLiteral("genre");
const QString CleVersionIdentite = QStringLiteral("version");
const QString ClePlateformeIdentite = QStringLiteral("plateforme");
const QString ClePaysIdentite = QStringLiteral("pays");

}  // namespace

void EcrireInformationApplicationIdentite(QJsonObject& AIdentite, const IPtr<IInformationApplication>& AInformation) {
  QJsonObject application;
  application.insert(CleCodeIdentite, AInformation->GetCodeProduit());
  application.insert(CleProduitIdentite, static_cast<int>(AInformation->GetProduit()));
  application.insert(CleGenreIdentite, static_cast<int>(AInformation->GetGenreApplication()));
  application.insert(CleVersionIdentite, AInformation->GetVersion().EnChaine());
  application.insert(ClePlateformeIdentite, static_cast<int>(AInformation->GetPlateforme()));
  application.insert(ClePaysIdentite, static_cast<int>(AInformation->GetPaysDistribution()));
  // Replaces a member already present under this key; the identity's other members stay.
  AIdentite.insert(CleIdentiteApplication, application);
}

IPtr<IInformationApplication> LireInformationApplicationIdentite(const QJsonObject& AIdentite) {
  const QJsonValue valeur = AIdentite.value(CleIdentiteApplication);
  if (!valeur.isObject()) RefuserIdentiteApplication(CleIdentiteApplication);
  const QJsonObject application = valeur.toObject();
  const QJsonValue code = application.value(CleCodeIdentite);
  // 64 characters pass, 65 are refused. An empty code is accepted.
  if (!code.isString() || code.toString().size() > 64) RefuserIdentiteApplication(CleCodeIdentite);
  TypeVersion version;
  const QJsonValue texteVersion = application.value(CleVersionIdentite);
  // The order matters: the type and the length are checked before the text is parsed, and version
  // is filled only by the last test.
  if (!texteVersion.isString() || texteVersion.toString().size() > 64 ||
      !TypeVersion::TryDepuisChaine(texteVersion.toString(), version))
    RefuserIdentiteApplication(CleVersionIdentite);
  const auto produit = static_cast<TypeProduitTalmeo>(
      LireOrdinalIdentite(application, CleProduitIdentite, BornesOrdinal(TTypeTag<TypeProduitTalmeo>{}).Max));
  // The last kind accepted is named here, not taken from the type's own bounds as for the product
  // and the country: a kind with a higher ordinal is refused until this line changes.
  const auto genre =
      static_cast<TypeGenreApplicationTalmeo>(LireOrdinalIdentite(application, CleGenreIdentite, GAT_ClientEchangeData));
  const auto plateforme = static_cast<TypePlateforme>(
      LireOrdinalIdentite(application, ClePlateformeIdentite, static_cast<int>(TypePlateforme::osx64)));
  const auto pays = static_cast<TypePaysDistribution>(
      LireOrdinalIdentite(application, ClePaysIdentite, BornesOrdinal(TTypeTag<TypePaysDistribution>{}).Max));
  return CreerInterface<TInformationApplication>(code.toString(), produit, genre, version, plateforme, pays, sedAucune);
}
