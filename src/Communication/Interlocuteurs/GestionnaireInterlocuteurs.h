#pragma once
// The registry of the interlocutors the application publishes, so that code far from the connections finds the
// interlocutor that plays a role, directly or among those a relay interlocutor reaches. The application registers
// it in the program-wide extension dictionary under IGestionnaireInterlocuteurs while it runs.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"

#include <QList>
#include <QPair>

ORQ_TEXTE(GestionnaireInterlocuteurs_RS_RoleDejaPublie,
          "Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément.")

struct IGestionnaireInterlocuteurs : IInterface {
  ORQ_INTERFACE(IGestionnaireInterlocuteurs, IInterface, "{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}")
  // Refuses an interlocutor that shares a role bit with one already published.
  virtual void Publier(const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
  // The first published interlocutor whose roles share a bit with ARoles; none otherwise.
  virtual IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARoles) = 0;
  // Empties the registry, then releases each interlocutor it held.
  virtual void LibererTout() = 0;
};

class TGestionnaireInterlocuteurs : public TObjetInterfacable, public IGestionnaireInterlocuteurs {
  ORQ_INTERFACES(TGestionnaireInterlocuteurs, TObjetInterfacable, IGestionnaireInterlocuteurs)

 public:
  TGestionnaireInterlocuteurs() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  ~TGestionnaireInterlocuteurs() override;

  void Publier(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARoles) override;
  // Every interlocutor is released even when one raises; the first exception is raised afterwards.
  void LibererTout() override;

 private:
  QList<IPtr<IInterlocuteur>> FInterlocuteurs;
};

// What the application registers at start-up (TApplicationCommuneTalmeo::CreerGestionnaireInterlocuteurs).
QPair<TGUID, IPtr<IInterface>> CreerGestionnaireInterlocuteursApplication();

// The registry of the extension dictionary, or none.
IPtr<IGestionnaireInterlocuteurs> GetGestionnaireInterlocuteurs();
// The registry's interlocutor of that role; none without registry.
IPtr<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles);
// The interlocutor of the roles, else the first one with them reached by the interlocutor of the relay roles.
IPtr<IInterlocuteur> GetInterlocuteurParRole(int32_t ARoles, int32_t ARolesRelais);
// The same; "Interlocuteur non trouvé." when there is none.
IPtr<IInterlocuteur> ExigerInterlocuteurParRole(int32_t ARoles, int32_t ARolesRelais);
