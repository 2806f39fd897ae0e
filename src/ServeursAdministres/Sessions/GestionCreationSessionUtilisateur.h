#pragma once
// The console's own user session on a server. When the administrator logs in on a server, the console records a
// client session in the server's sessions manager, so that its later calls carry it. A server that opens its
// user base only after the login is waited for, then logged in again with the credentials kept from the login.
// When the console locks, it logs out of the server. Main thread only.

#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"

class TGestionServeurAdministreSignale;

class TGestionCreationSessionUtilisateur : public TObjetInterfacable,
                                           public IAbonneEvenementLoginServeurAdministre {
  ORQ_INTERFACES(TGestionCreationSessionUtilisateur, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)

 public:
  // Subscribes to the server's login events; Detacher unsubscribes.
  TGestionCreationSessionUtilisateur(TGestionServeurAdministreSignale* AServeur,
                                     const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions,
                                     const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere);
  void AfterConstruction() override;
  void Detacher();

  void SurMemorisationLogin(const TypeLoginOffusque&) override {}
  void SurReussiteLogin(const TypeLoginOffusque& ALogin, const TypeJetonLogin& AIdSession,
                        uint32_t AIdentUtilisateur) override;
  void SurServeurBaseUtilisateursPret() override;
  void SurDeLogin(bool ASurVerrouillage) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
};

// Logs in again on a server whose user base has become ready; waits while the server answers that it is not
// ready yet, gives up when it is no longer connected.
class TTraitementDiffereCreerSessionComplete : public TTraitementDiffereAbonneEntiteAdministrable {
  ORQ_CLASSE(TTraitementDiffereCreerSessionComplete, TTraitementDiffereAbonneEntiteAdministrable)

 public:
  explicit TTraitementDiffereCreerSessionComplete(TGestionServeurAdministreSignale* AServeur);
  // Given up (the pending credentials are then wiped) once the application terminates or the server is no longer
  // connected; not yet while the server waits or cannot answer.
  uint8_t PeutEtreExecute(bool terminaison) override;
  bool Executer() override;

 private:
  TGestionServeurAdministreSignale* Serveur() const;
  static uint8_t EtatBaseServeur(TGestionServeurAdministreSignale* AServeur);
};
