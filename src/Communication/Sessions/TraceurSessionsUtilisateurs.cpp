/*
 * Writes the sessions' journal as text lines, one per event, through the Tracer method of its base
 * class. The helpers turn a session, a kind or a token into something fit for a line. Methods
 * called during building, filling or a change of current session swallow exceptions; the others
 * let them reach the caller, which is why the session's destructor catches for itself. EstActif is
 * tested first where preparing the arguments means querying the session or the acting user.
 */
#include "Communication/Sessions/TraceurSessionsUtilisateurs.h"

#include "Communication/Authentification/Qui.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Reseau/Chiffrement/Hachage.h"

#include <QDir>

TTraceurSessionsUtilisateurs::TTraceurSessionsUtilisateurs(const QString& ADossierBase)
    : TJournalHttpPeriodiqueSimple(QStringLiteral("SessionsUtilisateurs"),
                                   QDir(ADossierBase).filePath(QStringLiteral("Journaux/SessionsUtilisateurs/*.log")),
                                   1, false, TailleMaxDossierMo, false, true, hjIso, true, QString()) {}

QString TTraceurSessionsUtilisateurs::EmpreinteJeton(const TGUID& AJeton) {
  // Keeps 8 of the 64 hexadecimal digits of the SHA-256, so the token itself never appears in the
  // line. Equal tokens give equal prints, which lets lines be matched; different tokens may rarely
  // share one.
  return QString::fromLatin1(HacherSha256Chaine(AJeton.EnChaine()).toHex().left(8).toUpper());
}

QString TTraceurSessionsUtilisateurs::LibelleSession(ISessionUtilisateur* ASession) {
  if (!ASession) return QStringLiteral("null");
  // Only the open state gives the identifier; any other state gives the text of the invalid
  // session. Testing the state rather than calling a guarded method avoids an exception here.
  if (ASession->EstOuverte()) return ASession->GetIdSession().EnChaine();
  return SessionUtilisateur_RS_SessionInvalide.Texte();
}

QString TTraceurSessionsUtilisateurs::NomGenreSession(uint8_t AGenre) {
  switch (AGenre) {
    case Applicative: return QStringLiteral("Applicative");
    case ClientExecutable: return QStringLiteral("ClientExecutable");
    case ClientHttp: return QStringLiteral("ClientHttp");
    case ApiRest: return QStringLiteral("ApiRest");
    // A value outside the four kinds still yields a line instead of an error.
    default: return QStringLiteral("???");
  }
}

// The lines written while a session is being built or filled, or the current session changes, never fail
// the operation that writes them.
void TTraceurSessionsUtilisateurs::TracerCreation(ISessionUtilisateur* ASession) {
  try {
    // Leaves before the acting user is read and the token hashed when the journal is off.
    if (!EstActif()) return;
    TQui* qui = ASession->GetQui();
    Tracer(TraceurSessionsUtilisateurs_RS_Creation,
           {ASession->GetIdSession().EnChaine(), NomGenreSession(ASession->GetGenreSession()),
            static_cast<int>(qui->GetGenreUtilisateur()), qui->GetIdentUtilisateur(),
            EmpreinteJeton(ASession->GetJetonReconnexion())});
  } catch (...) {
  }
}

void TTraceurSessionsUtilisateurs::TracerAffectationSessionLocale(const TGUID& AIdSession) {
  try {
    Tracer(TraceurSessionsUtilisateurs_RS_AffectationSessionLocale, {AIdSession.EnChaine()});
  } catch (...) {
  }
}

void TTraceurSessionsUtilisateurs::TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ARestants) {
  try {
    if (!EstActif()) return;
    // The name of the acting user is asked only once the filling is complete; while fillers wait,
    // the line gives their number instead.
    if (ARestants == 0)
      Tracer(TraceurSessionsUtilisateurs_RS_Remplissage, {LibelleSession(ASession), AQui->GetNom(FormeNomQuiJournal)});
    else
      Tracer(TraceurSessionsUtilisateurs_RS_RemplissagePartiel, {LibelleSession(ASession), ARestants});
  } catch (...) {
  }
}

void TTraceurSessionsUtilisateurs::TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                        int32_t ARestants) {
  try {
    if (!EstActif()) return;
    // Both branches use one text with four arguments. When nothing is left the last one is empty;
    // otherwise the acting user is given by numbers, such as genre=1, ident=7, and the last tells
    // how many fillers remain.
    if (ARestants == 0)
      Tracer(TraceurSessionsUtilisateurs_RS_FinRemplissage,
             {TraceurSessionsUtilisateurs_RS_Fin.Texte(), LibelleSession(ASession), AQui->GetNom(FormeNomQuiJournal),
              QString()});
    else
      Tracer(TraceurSessionsUtilisateurs_RS_FinRemplissage,
             {TraceurSessionsUtilisateurs_RS_Suite.Texte(), LibelleSession(ASession),
              Format(QStringLiteral("genre=%d, ident=%d"),
                     {static_cast<int>(AQui->GetGenreUtilisateur()), AQui->GetIdentUtilisateur()}),
              Format(TraceurSessionsUtilisateurs_RS_IlReste, {ARestants})});
  } catch (...) {
  }
}

// From here on, apart from TracerChangementSessionCourante, an exception raised while writing
// passes to the caller.
void TTraceurSessionsUtilisateurs::TracerMemorisation(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Tracer(TraceurSessionsUtilisateurs_RS_Memorisation, {AIdSession.EnChaine(), AOuvertes, AGelees});
}

void TTraceurSessionsUtilisateurs::TracerPurge(int32_t AOuvertes, int32_t AGelees) {
  Tracer(TraceurSessionsUtilisateurs_RS_Purge, {AOuvertes, AGelees});
}

// Fermer calls this once the state is already closed, when LibelleSession would no longer give the
// identifier; hence the GUID.
void TTraceurSessionsUtilisateurs::TracerInvalidation(const TGUID& AIdSession) {
  Tracer(TraceurSessionsUtilisateurs_RS_Invalidation, {AIdSession.EnChaine()});
}

// The session has stored its new token before this call, so the print is that of the token now in
// force. Of the second and fourth arguments exactly one is filled: the word for a new token or the
// word for an unchanged one.
void TTraceurSessionsUtilisateurs::TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) {
  if (!EstActif()) return;
  Tracer(TraceurSessionsUtilisateurs_RS_Revalidation,
         {ASession->GetIdSession().EnChaine(),
          AJetonChange ? TraceurSessionsUtilisateurs_RS_Nouveau.Texte() : QString(),
          EmpreinteJeton(ASession->GetJetonReconnexion()),
          AJetonChange ? QString() : TraceurSessionsUtilisateurs_RS_Inchange.Texte()});
}

void TTraceurSessionsUtilisateurs::TracerDegel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Tracer(TraceurSessionsUtilisateurs_RS_Degel, {AIdSession.EnChaine(), AOuvertes, AGelees});
}

void TTraceurSessionsUtilisateurs::TracerGel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Tracer(TraceurSessionsUtilisateurs_RS_Gel, {AIdSession.EnChaine(), AOuvertes, AGelees});
}

void TTraceurSessionsUtilisateurs::TracerDesenregistrement(const TGUID& AIdSession, int32_t AOuvertes,
                                                           int32_t AGelees) {
  Tracer(TraceurSessionsUtilisateurs_RS_Desenregistrement, {AIdSession.EnChaine(), AOuvertes, AGelees});
}

// Called from the session's destructor: only the GUID may be used, and no reference to the session
// can be taken.
void TTraceurSessionsUtilisateurs::TracerSuppression(const TGUID& AIdSession) {
  Tracer(TraceurSessionsUtilisateurs_RS_Suppression, {AIdSession.EnChaine()});
}

void TTraceurSessionsUtilisateurs::TracerChangementSessionCourante(ISessionUtilisateur* AAncienne,
                                                                   ISessionUtilisateur* ANouvelle,
                                                                   int32_t ANiveauImpersonnalisation) {
  try {
    // This line has its own switch besides the journal's, and both must be on. Either session may
    // be null, which LibelleSession writes as null.
    if (!FTracerChangementSessionCourante || !EstActif()) return;
    Tracer(TraceurSessionsUtilisateurs_RS_ChangementSessionCourante,
           {LibelleSession(AAncienne), LibelleSession(ANouvelle), ANiveauImpersonnalisation});
  } catch (...) {
  }
}

// The session calls this just before it raises its own exception, so the line names the session
// whose guarded method was refused.
void TTraceurSessionsUtilisateurs::TracerSessionInvalide(const TGUID& AIdSession) {
  Tracer(TraceurSessionsUtilisateurs_RS_SessionInvalide, {AIdSession.EnChaine()});
}
