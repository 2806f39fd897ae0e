#pragma once
// A server's communication settings as the console keeps them: read from the server's communication service at
// each refresh, and changed through it. Changing the TCP port or IP v6 stops the server's listening: when
// clients are connected the server refuses, and the administrator is asked whether to go on.

#include "Application/ServiceTalmeoActualisation.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Echanges/ServicesASPublication.h"

#include <functional>

class TGestionServeurAdministre;

ORQ_TEXTE(GestionPageConfCommunication_RS_ChangementPort,
          "Pour changer de port d'écoute, le Serveur doit se désactiver puis se réactiver sur le nouveau port.")

class TGestionPageConfCommunication : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TGestionPageConfCommunication, TObjetInterfacable, IActualisable)

 public:
  // AConfirmer asks a yes/no question and answers yes.
  TGestionPageConfCommunication(TGestionServeurAdministre* AServeur, const QString& ATexteConfirmation,
                              std::function<bool(const QString&)> AConfirmer);

  // Reads the settings again; without the server's service they stay as they were.
  void Actualiser() override;
  const TypeParametresConfCommunication& Parametres() const { return FParametres; }
  bool ActifTcp() const { return FEtat.ActifTcp; }
  // Whether the server offers the settings' service.
  bool AvecService() const { return Service() != nullptr; }

  // False when the administrator gave up; the server's other errors are raised.
  bool SetPortTCP(uint16_t APort);
  bool SetIPv6(bool AIPv6);
  void SetPortUDP(uint16_t APort);
  void SetActiverUDP(bool AActiver);
  void SetAdresseGroupeMulticast(const QByteArray& AAdresse);

  // The manager of that server, made when first asked for and owned by the server.
  static TGestionPageConfCommunication* DuServeur(TGestionServeurAdministre* AServeur);

 private:
  IPtr<IServiceASConfCommunication> Service() const;
  // Calls AAppel with the checks on; asks and calls again without the clients' check when clients are connected.
  bool AppelerAvecDepublication(const std::function<void(const TypeContexteDepublication&)>& AAppel);

  TGestionServeurAdministre* FServeur;
  QString FTexteConfirmation;
  std::function<bool(const QString&)> FConfirmer;
  TypeParametresConfCommunication FParametres;
  TypeEtatActivationCommunication FEtat;
};
