#pragma once
// The caller's session carried with each remote call. The calling side writes the identifier of its current
// session into the request's annex data (16 bytes); the serving side reads it back and runs the call inside that
// session of its sessions manager, then puts back the session that was current before, also when the call
// raised. Notifications and the calls that carry no session (options 0x10, 0x100, 0x800000) write and read
// nothing. The manager travels as its class only; on reading it finds its sessions manager in the reading context
// (ContexteSerialisationSessionUtilisateur.h), and on writing, without one, in the process's extension registry.

#include "Serialisation/Services/GestionDonneesAnnexes.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"

ORQ_TEXTE(GestionDonneesAnnexesSession_RS_UtilisateurInconnu, "L'accès est interdit aux utilisateurs non authentifiés.")
ORQ_TEXTE(GestionDonneesAnnexesSession_RS_InvocationPourSession, "Invocation de service pour la session ")

// The call options whose requests carry no session.
inline constexpr int32_t AutorisationsSansSession = 0x10 | 0x100 | 0x800000;
// The call option that spares the account check.
inline constexpr int32_t AutorisationSansVerificationCompte = 0x20000;
// The name under which a reading context holds the sessions manager.
inline const QString NomGestionSessionsContexte = QStringLiteral("GestionSessionsUtilisateurs");

class TGestionDonneesAnnexesSession : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORQ_INTERFACES(TGestionDonneesAnnexesSession, TObjetSerialisable, IGestionDonneesAnnexes)
  ORQ_SERIALISABLE(TGestionDonneesAnnexesSession)

 public:
  explicit TGestionDonneesAnnexesSession(bool libererAuDernierRelease = true)
      : TObjetSerialisable(libererAuDernierRelease) {}
  explicit TGestionDonneesAnnexesSession(const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions)
      : TObjetSerialisable(true), FGestionSessions(AGestionSessions) {}

  // Raises "L'accès est interdit aux utilisateurs non authentifiés." without a current user session (none, or the
  // application's own).
  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  // The null identifier raises the same text; an unknown one raises when the transaction begins.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;

  // Nothing of its own is written; reading takes the sessions manager from the reading context.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const IPtr<IGestionSessionsUtilisateurs>& GestionSessions() const { return FGestionSessions; }

 private:
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  // Nothing in the console sets it.
  bool FVerifierCompte = false;
};

// Makes the caller's session current for one served call.
class TTransactionBackendServicesIdSession : public TObjetInterfacable, public ITransactionBackendServices {
  ORQ_INTERFACES(TTransactionBackendServicesIdSession, TObjetInterfacable, ITransactionBackendServices)

 public:
  TTransactionBackendServicesIdSession(const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions,
                                       const TGUID& AIdSession, bool AVerifierCompte)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FGestionSessions(AGestionSessions),
        FIdSession(AIdSession),
        FVerifierCompte(AVerifierCompte) {}

  // Saves the current session, activates the caller's ("Erreur. Session utilisateur %s invalide" when it is not
  // registered), with the account check refuses an account the server no longer lets in (the saved session back),
  // and writes the journal line when a journal (ICustomJournal) is given.
  void Commencer(IInterface* AJournalInvocation) override;
  // Puts the saved session and impersonation level back, whatever the outcome.
  void Terminer(bool ASucces) override;

  TGUID IdSession() const { return FIdSession; }

 private:
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  TGUID FIdSession;
  bool FVerifierCompte;
  TypeEtatSessionCourante FEtatSauve;
};

// Declares the class of the annex-data manager, so that it is received (once; at start-up).
void DeclarerMetaInfoGestionDonneesAnnexesSession();
