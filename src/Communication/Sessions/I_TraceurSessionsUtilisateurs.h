/*
 * Lets user sessions report the steps of their life without knowing how, or whether, a line is
 * written. TracerInvalidation, TracerSessionInvalide and TracerSuppression take only a GUID, so
 * they need nothing from a session that is already closed or being destroyed.
 */
#pragma once
// The journal of the life of user sessions and of the moves of the sessions manager.

#include "Communication/Sessions/I_SessionUtilisateur.h"

class TQui;

struct ITraceurSessionsUtilisateurs : IInterface {
  ORQ_INTERFACE(ITraceurSessionsUtilisateurs, IInterface, "{FA6F8C2F-5FC8-449F-8308-87563947DF04}")
  virtual void TracerCreation(ISessionUtilisateur* ASession) = 0;
  virtual void TracerAffectationSessionLocale(const TGUID& AIdSession) = 0;
  // ARestants counts the fillers that were not ready: 0 means the filling is complete, 2 that two
  // still wait.
  virtual void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ARestants) = 0;
  virtual void TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ARestants) = 0;
  virtual void TracerMemorisation(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerPurge(int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerInvalidation(const TGUID& AIdSession) = 0;
  // AJetonChange is true when the reconnection token given at the take-up differs from the one
  // held before.
  virtual void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) = 0;
  virtual void TracerDegel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerGel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerDesenregistrement(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) = 0;
  virtual void TracerSuppression(const TGUID& AIdSession) = 0;
  virtual void TracerChangementSessionCourante(ISessionUtilisateur* AAncienne, ISessionUtilisateur* ANouvelle,
                                               int32_t ANiveauImpersonnalisation) = 0;
  virtual void TracerSessionInvalide(const TGUID& AIdSession) = 0;
};
