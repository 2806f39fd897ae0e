/*
 * Makes each notifier with an invoker that carries on to the next subscriber after one fails, and
 * a lifetime that ends at the last release.
 */
#include "ServeursAdministres/Sessions/NotifieurChangementSession.h"

TNotifieurChangementSession::TNotifieurChangementSession()
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInvocateur(CreerInvocateurMultiple<INotifSession>(geiPoursuivre)) {}

TNotifieurEventImpactantSession::TNotifieurEventImpactantSession()
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInvocateur(CreerInvocateurMultiple<INotifImpactSessionsUtilisateur>(geiPoursuivre)) {}
