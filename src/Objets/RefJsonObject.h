#pragma once
// A JSON object shared by reference count, and its UTF-8 bytes.

#include "Objets/ObjetInterfacable.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

struct IRefJsonObject : IInterface {
  ORQ_INTERFACE(IRefJsonObject, IInterface, "{0C9D8977-009F-4F92-AF69-8208908A81A4}")
  // The held object itself, not a copy.
  virtual QJsonObject* GetObjetJson() = 0;
};

class TRefJsonObject : public TObjetInterfacable, public IRefJsonObject {
  ORQ_INTERFACES(TRefJsonObject, TObjetInterfacable, IRefJsonObject)

 public:
  // With none, holds a new empty object of its own; otherwise holds objet, freeing it at the end if possede.
  TRefJsonObject(QJsonObject* objet, bool possede);
  QJsonObject* GetObjetJson() override { return FObjet; }
  // The members of these names are written last, in this order, after the others (which a JSON object keeps
  // in the order of their names): an identity's last members are read in a fixed order.
  void DefinirClesEnFin(const QStringList& cles) { FClesEnFin = cles; }
  const QStringList& ClesEnFin() const { return FClesEnFin; }
  // The text the object was read from, written back as it is while the object is unchanged: a text that
  // passes through keeps its member order.
  void ConserverTexte(const QByteArray& texte);
  // The kept text, or none when there is none or the object changed since.
  QByteArray TexteConserve() const;

 public:
  ~TRefJsonObject() override;

 private:
  QJsonObject* FObjet;
  bool FPossede;
  QStringList FClesEnFin;
  QByteArray FTexteConserve;
  QJsonObject FObjetConserve;
};

IPtr<IRefJsonObject> CreerRefJsonObject(QJsonObject* objet, bool possede);
// None for no bytes; a holder of a new empty object for bytes that are not JSON; EInvalidCast when the top
// value is not an object.
IPtr<IRefJsonObject> RefJsonObjectDepuisOctets(const QByteArray& octets);
IPtr<IRefJsonObject> RefJsonObjectDepuisTexte(const QString& texte);
// The compact UTF-8 text of the object; no bytes for none.
QByteArray RefJsonObjectEnOctets(const IPtr<IRefJsonObject>& objet);
