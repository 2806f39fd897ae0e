#pragma once
// A server's communication settings as its pages show them (TCP, UDP search, IPv6), kept from the server's last
// refresh, and their changes. Changing the TCP port or IPv6 stops the publication: with users connected the
// server refuses, and the administrator is asked once whether to go on anyway. One of the server's auxiliary
// objects: registered under its class, refreshed first, owned by the server. Main thread.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Echanges/ServicesASPublication.h"

#include <QString>
#include <functional>

class TGestionServeurAdministreSignale;

ORQ_TEXTE(GestionASConfCommunication_RS_MessageArretServeur,
          "Pour changer de port d'écoute, le Serveur doit se désactiver puis se réactiver sur le nouveau port.")

class TGestionASConfCommunication : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionASConfCommunication, TObjetInterfacable, IActualisable)

 public:
  // Made with Creer: it then registers itself among the server's auxiliary objects. AMessageArret heads the
  // question asked when the change would disconnect users.
  TGestionASConfCommunication(TGestionServeurAdministreSignale* AServeur, const QString& AMessageArret);
  void AfterConstruction() override;

  // Reads the settings and the state when the server offers the service.
  void Actualiser() override;

  // One call each; the errors go to the caller.
  void SetActiverUDP(bool AActiver);
  void SetPortUDP(uint16_t APort);
  void SetAdresseGroupeMulticast(const QByteArray& AAdresse);
  // Asks once when users are connected; any other error is not shown.
  void SetPortTCP(uint16_t APort);
  void SetIPv6(bool AIPv6);

  const TypeParametresConfCommunication& Parametres() const { return FParametres; }
  const TypeEtatActivationCommunication& Etat() const { return FEtat; }
  const QString& MessageArret() const { return FMessageArret; }

 private:
  // The change that may stop the publication, with its context.
  void ChangerAvecArret(const std::function<void(IServiceASConfCommunication&, const TypeContexteDepublication&)>&
                            AChangement);

  QString FMessageArret;
  TGestionServeurAdministreSignale* FServeur;
  TypeParametresConfCommunication FParametres;
  TypeEtatActivationCommunication FEtat;
};
