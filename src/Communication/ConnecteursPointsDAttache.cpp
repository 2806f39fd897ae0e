/*
 * Builds the end point of each kind of connection, wraps it in a service and hands that to
 * SetService of the base, which wires and registers it. An address of family 0 or an empty pipe
 * name leaves the connector without a service, and the requests it forwards then do nothing. Only
 * the socket client keeps the wait object, since it alone builds further services after
 * construction.
 */
#include "Communication/ConnecteursPointsDAttache.h"

#include "Communication/ServiceCommPointDAttache.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

TConnecteurClientSocket::TConnecteurClientSocket(const IPtr<IAttente>& AAttente, const sockaddr_storage& AAdresse,
                                                 const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                                                 uint32_t AVersionProtocole)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente) {
  // FAttente is already set by the initialiser list; SetAdresse needs it for the service it
  // builds.
  SetAdresse(AAdresse);
}

void TConnecteurClientSocket::SetAdresse(const sockaddr_storage& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.ss_family == 0) {
    SetService(nullptr);
    return;
  }
  const IPtr<IPointDAttacheCanauxCommunication> point(
      CreerInterface<TPointDAttacheClientSocket>(TypeAdressesSocket{FAdresse}).get());
  // The address is not compared with the previous one: giving the same address again also stops
  // the current service and puts a new one in its place.
  SetService(CreerServiceCommPointDAttache(point, FAttente, true));
}

TConnecteurClientTubeNomme::TConnecteurClientTubeNomme(const IPtr<IAttente>& AAttente, const QString& ANom,
                                                       const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                                                       uint32_t AVersionProtocole, uint32_t AAccesDesire, uint32_t AMode)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.isEmpty()) return;
  const IPtr<IPointDAttacheCanauxCommunication> point(
      CreerInterface<TPointDAttacheClientTubeNomme>(ANom, AAccesDesire, AMode).get());
  SetService(CreerServiceCommPointDAttache(point, AAttente, true));
}

TConnecteurServeurTubesNommes::TConnecteurServeurTubesNommes(
    const IPtr<IAttente>& AAttente, const QString& ANom, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
    uint32_t AVersionProtocole, uint32_t AModeOuverture, uint32_t AModeDonnees, bool APairsSAuthentifient)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.isEmpty()) return;
  const auto tube = CreerInterface<TPointDAttacheServeurTubesNommes>(
      ANom, AModeOuverture, AModeDonnees, NbInstancesMaxTubes, TailleTamponsTubes, TailleTamponsTubes,
      DelaiParDefautTubes, QString::fromUtf16(SddlTubesNommesParDefaut));
  // Set through the concrete type, before the service receives the end point as a plain interface.
  tube->SetPairsSAuthentifient(APairsSAuthentifient);
  const IPtr<IPointDAttacheCanauxCommunication> point(tube.get());
  SetService(CreerServiceCommPointDAttache(point, AAttente, true));
}
