#pragma once
// The list of the data-exchange services that can run an automatic task (the server itself among them), with its
// selected service, and the subscribers it tells to refresh when it changes. The console's export owners pass
// none yet; the trigger frame shows it when given one.

#include "Plateforme/Interface.h"

#include <QString>
#include <QStringList>

// The id of the server itself as a data-exchange service; its handlers receive an empty id.
inline constexpr char16_t IdServiceServeurHQ[] = u"SERVEUR_HQ";

struct INotifListeServiceEchangeData : IInterface {
  ORQ_INTERFACE(INotifListeServiceEchangeData, IInterface, "{B8E2D417-5C3A-4F0E-9D61-2A7C4E83F15B}")
  virtual void RafraichirServices() = 0;
};

struct IGestionListeServiceEchangeData : IInterface {
  ORQ_INTERFACE(IGestionListeServiceEchangeData, IInterface, "{4D1A9C62-E07B-4B35-8F24-C93E6A51D7B0}")
  virtual QStringList IdsServices() = 0;
  virtual QString NomAffiche(const QString& AId) = 0;
  virtual QString NomImage(const QString& AId) = 0;
  virtual bool EstDisponible(const QString& AId) = 0;
  virtual QString IdSelectionne() = 0;
  virtual void SetIdSelectionne(const QString& AId) = 0;
  virtual void Abonner(const IPtr<INotifListeServiceEchangeData>& ANotif) = 0;
  virtual void Desabonner(const IPtr<INotifListeServiceEchangeData>& ANotif) = 0;
};
