#pragma once
// Session events: the life of the sessions of a sessions manager (created, made current, closed, dropped), and
// what happens elsewhere that affects them (the base was loaded) or asks the manager for an impersonation section.
// Each notifier holds the multicast invoker of its subscribers; a sender calls the invoker's diffuser.

#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "Serialisation/Services/ServiceInvocable.h"

ORQ_RECORD(TypeContexteImpersonnalisation, ORQ_CHAMP(NiveauImpersonnalisation))

enum TypeEventImpactantSession : uint8_t { EIS_ChargementBase };
ORQ_ENUM(TypeEventImpactantSession, EIS_ChargementBase)

ORQ_INTERFACE_INVOCABLE(INotifSession, IInterface, "{B735F2A3-1154-4141-B0E6-FF63AF2F78BD}",
                        (void, NouvelleSession, (const IPtr<ISessionUtilisateur>&, ASession)),
                        (void, ChangementSessionCourante, (const IPtr<ISessionUtilisateur>&, ASession),
                         (int32_t, ANiveauImpersonnalisation)),
                        (void, FermetureSession, (const IPtr<ISessionUtilisateur>&, ASession)),
                        (void, SuppressionSession, (const IPtr<ISessionUtilisateur>&, ASession)))

ORQ_INTERFACE_INVOCABLE(INotifImpactSessionsUtilisateur, IInterface, "{37417EDD-CA17-4BDB-8828-6AA4A11216F2}",
                        (void, SurEvenementImpactantSessions, (TypeEventImpactantSession, AEvenement)),
                        (void, EntrerSectionImpersonnalisationEnTantQueApp,
                         (TypeContexteImpersonnalisation&, AContexte)),
                        (void, EntrerSectionImpersonnalisationEnTantQueClientLocale,
                         (TypeContexteImpersonnalisation&, AContexte), (bool, ATolererAbsenceSession)),
                        (void, SortirSectionImpersonnalisation, (const TypeContexteImpersonnalisation&, AContexte)),
                        (void, BasculerSurLaSessionApplicative))

struct INotifieurChangementSession : IInterface {
  ORQ_INTERFACE(INotifieurChangementSession, IInterface, "{7F00CF3C-C63D-4367-BB73-D198B3503666}")
  // The subscribers of INotifSession.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateur() = 0;
};

struct INotifieurEventImpactantSession : IInterface {
  ORQ_INTERFACE(INotifieurEventImpactantSession, IInterface, "{BD42DB71-76A4-49D6-A729-2EAE90E3CF8D}")
  // The subscribers of INotifImpactSessionsUtilisateur.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateur() = 0;
};
