#pragma once
// What the sessions manager is given to make a session: the factories of acting users (the first that accepts
// makes it) and the fillers that attach rights and services to the new session.

#include "Communication/Sessions/I_SessionUtilisateur.h"

class TQui;

struct IRemplisseurSessionUtilisateur : IInterface {
  ORQ_INTERFACE(IRemplisseurSessionUtilisateur, IInterface, "{FB978C08-984B-40D0-9800-9D06A2F2F4EE}")
  // Asked once per filling pass: a filler that does not concern the session is not asked again.
  virtual bool Concerne(ISessionUtilisateur* ASession) = 0;
  // False: the filler waits for the completion of the filling.
  virtual bool EstPret(ISessionUtilisateur* ASession) = 0;
  virtual void Remplir(ISessionUtilisateur* ASession) = 0;
};

struct IInstanciateurQui : IInterface {
  ORQ_INTERFACE(IInstanciateurQui, IInterface, "{0727C338-B8C5-47A7-9479-DD38626040C3}")
  virtual bool Accepte(TypeGenreSession AGenre, const TGUID& AIdSession, const IPtr<IInterface>& AContexte,
                       uint8_t ACategorie, uint32_t AIdentUtilisateur) = 0;
  // A new acting user, owned by the caller.
  virtual TQui* Creer(TypeGenreSession AGenre, const TGUID& AIdSession, const IPtr<IInterface>& AContexte,
                      uint8_t ACategorie, uint32_t AIdentUtilisateur, uint32_t AValeurCreateur) = 0;
};
