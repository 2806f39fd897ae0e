#pragma once
// Connection re-establishment: the side that tries to re-establish a lost connection tells its observers that it
// entered that mode (with the longest time it will try) and, later, why it left it. The notifications are
// multicast, so any number of subscribers listen; TAbonneGestionRetablissementConnexion is their base.

#include "Objets/DictionnaireObjetParClasse.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TypeInfo.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <cstdint>

// Why the re-establishment mode ended.
enum TypeRaisonSortieModeRetablissementConnexion : uint8_t {
  RSMRC_Connecte,              // the connection is back
  RSMRC_ReconnexionImpossible, // re-establishing failed
  RSMRC_AbandonUtilisateur     // the user gave up
};
ORQ_ENUM(TypeRaisonSortieModeRetablissementConnexion, RSMRC_Connecte, RSMRC_ReconnexionImpossible,
         RSMRC_AbandonUtilisateur)

// What the re-establishing side hands to the subscribers, in this process: a dictionary where they may leave
// objects for the time of the re-establishment (the network messages hold their first one there).
struct IInfosRetablissementConnexion : IInterface {
  ORQ_INTERFACE(IInfosRetablissementConnexion, IInterface, "{740D4C7A-3961-4E96-A3A5-6364137EB913}")
  virtual TDictionnaireObjetParClasse* GetDictionnaire() = 0;
};

ORQ_INTERFACE_INVOCABLE(IAbonneGestionRetablissementConnexion_, IInterface, "{6F08245F-C64A-4945-979A-0F06F4506120}",
                        (void, SurEntreeModeRetablissementConnexion,
                         (const IPtr<IInfosRetablissementConnexion>&, AInfosRetablissementConnexion),
                         (int32_t, ANbMaxSecondes)),
                        (void, SurSortieModeRetablissementConnexion,
                         (TypeRaisonSortieModeRetablissementConnexion, ARaison),
                         (const IPtr<IInfosRetablissementConnexion>&, AInfosRetablissementConnexion)))

ORQ_INTERFACE_INVOCABLE(IAbonneGestionRetablissementConnexion, IAbonneGestionRetablissementConnexion_,
                        "{1D73D31A-D006-42E2-BE9F-C44265289EBD}",
                        (void, Desabonner))

// A subscriber that subscribes itself, at the end, to the multicast it is given (none: it hears nothing).
class TAbonneGestionRetablissementConnexion : public TObjetInterfacable, public IAbonneGestionRetablissementConnexion {
  ORQ_INTERFACES(TAbonneGestionRetablissementConnexion, TObjetInterfacable, IAbonneGestionRetablissementConnexion,
                 IAbonneGestionRetablissementConnexion_)

 public:
  explicit TAbonneGestionRetablissementConnexion(
      const IPtr<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>>& AInvocateurMultiple);

  // Leaves the multicast; nothing without one.
  void Desabonner() override;

 protected:
  // Subscribes once the object is whole, as the multicast may call it from then on.
  void AfterConstruction() override;

 private:
  IPtr<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>> FInvocateurMultiple;
};
