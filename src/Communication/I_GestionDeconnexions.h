#pragma once
// How the sessions of remote users learn that a client's image disappeared from an interlocutor. The console
// implements only the subscriber; a disconnection manager, when a caller is given one, is called through the
// first three operations.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"

ORQ_INTERFACE_INVOCABLE(IAbonneDeconnexions, IInterface, "{116812E6-6801-4EFB-9877-9D00C3BC14E9}",
                        (void, SurSuppressionIdentifiantImageClient, (const TGUID&, AIdInterlocuteur),
                         (const IPtr<IInterlocuteur>&, AInterlocuteur)))

struct IGestionDeconnexions : IInterface {
  ORQ_INTERFACE(IGestionDeconnexions, IInterface, "{8F10641A-F5DF-46BA-BAC2-35453C1256CB}")
  // A session's use of an interlocutor's client image, recorded and released.
  virtual void AjouterReference(const TGUID& AIdInterlocuteur, const TGUID& AIdImageClient, const QString& ARaison) = 0;
  virtual void RetirerReference(const TGUID& AIdInterlocuteur, const TGUID& AIdImageClient, const QString& ARaison) = 0;
  // The multicast of its IAbonneDeconnexions subscribers.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  // Declared by the contract, called by no one here.
  virtual void Reserve() = 0;
};
