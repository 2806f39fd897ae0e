#include "Objets/RefJsonObject.h"

#include "Plateforme/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

TRefJsonObject::TRefJsonObject(QJsonObject* objet, bool possede)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FObjet(objet ? objet : new QJsonObject), FPossede(objet ? possede : true) {}

TRefJsonObject::~TRefJsonObject() {
  if (FPossede) delete FObjet;
}

void TRefJsonObject::ConserverTexte(const QByteArray& texte) {
  FTexteConserve = texte;
  FObjetConserve = *FObjet;
}

QByteArray TRefJsonObject::TexteConserve() const {
  return !FTexteConserve.isEmpty() && *FObjet == FObjetConserve ? FTexteConserve : QByteArray();
}

IPtr<IRefJsonObject> CreerRefJsonObject(QJsonObject* objet, bool possede) {
  return IPtr<IRefJsonObject>(CreerInterface<TRefJsonObject>(objet, possede));
}

IPtr<IRefJsonObject> RefJsonObjectDepuisOctets(const QByteArray& octets) {
  if (octets.isEmpty()) return nullptr;
  QJsonParseError erreur;
  const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
  if (erreur.error == QJsonParseError::NoError) {
    if (!document.isObject()) throw EInvalidCast();
    return CreerRefJsonObject(new QJsonObject(document.object()), true);
  }
  // The document reader takes only objects and arrays at the top; a lone value is still JSON, of the wrong kind.
  // Wrapped in brackets, the bytes are one value exactly when they make an array of one item (blanks make none,
  // "1,2" two).
  QJsonParseError erreurValeur;
  const QJsonDocument valeur = QJsonDocument::fromJson('[' + octets + ']', &erreurValeur);
  if (erreurValeur.error == QJsonParseError::NoError && valeur.array().size() == 1) throw EInvalidCast();
  return CreerRefJsonObject(nullptr, true);
}

IPtr<IRefJsonObject> RefJsonObjectDepuisTexte(const QString& texte) {
  return RefJsonObjectDepuisOctets(texte.toUtf8());
}

QByteArray RefJsonObjectEnOctets(const IPtr<IRefJsonObject>& objet) {
  if (!objet) return {};
  const auto* ordonne = dynamic_cast<const TRefJsonObject*>(objet.get());
  if (ordonne)
    if (QByteArray texte = ordonne->TexteConserve(); !texte.isEmpty()) return texte;
  if (!ordonne || ordonne->ClesEnFin().isEmpty())
    return QJsonDocument(*objet->GetObjetJson()).toJson(QJsonDocument::Compact);
  QJsonObject debut = *objet->GetObjetJson();
  QByteArray fin;
  for (const QString& cle : ordonne->ClesEnFin()) {
    const auto it = debut.constFind(cle);
    if (it == debut.constEnd()) continue;
    // The member as the writer gives it: the one-member object's text without its braces.
    const QByteArray membre = QJsonDocument(QJsonObject{{cle, it.value()}}).toJson(QJsonDocument::Compact);
    fin += ',' + membre.mid(1, membre.size() - 2);
    debut.remove(cle);
  }
  QByteArray texte = QJsonDocument(debut).toJson(QJsonDocument::Compact);
  texte.chop(1);
  if (texte.size() == 1) fin.remove(0, 1);  // "{": no member before
  return texte + fin + '}';
}
