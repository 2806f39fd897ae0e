#pragma once
// TTraceurSessionsUtilisateurs: the daily journal of the user sessions (Journaux/SessionsUtilisateurs under the
// base folder, one "yyyy-mm-dd.log" per day, 10 MB for the folder, lines stamped in ISO 8601 local time). It is
// created inactive and follows the common product option TracesSessionsUtilisateurs. Reconnection tokens are
// secrets that take a frozen session up again: the journal shows only a short fingerprint of them.

#include "Application/Journal/JournalCommun.h"
#include "Communication/Sessions/I_TraceurSessionsUtilisateurs.h"
#include "Texte/Options/OptionsCommunProduits.h"

ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Creation,
          "Création de la session %s de genre %s (utilisateur : genre=%d, ident=%d) avec le token de reconnexion %s")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_AffectationSessionLocale, "La session %s est affectée à la session locale")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Remplissage, "Remplissage de la session %s (utilisateur : %s)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_RemplissagePartiel,
          "Remplissage de la session %s (reste %d remplisseurs à appeler)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_FinRemplissage, "%s du remplissage de la session %s de l'utilisateur %s%s")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Fin, "Fin")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Suite, "Suite")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_IlReste, " (il reste %d remplisseurs à appeler)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Memorisation,
          "Nouvelle session mémorisée : %s (nb sessions ouvertes : %d; nb sessions gelées : %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Purge,
          "Purge vieilles sessions gelées (nb sessions ouvertes : %d; nb sessions gelées : %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Invalidation, "La session %s est invalide")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Revalidation,
          "La session %s est à nouveau valide. Le %stoken de reconnexion est %s%s")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Nouveau, "nouveau ")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Inchange, " (inchangé)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Degel,
          "La session %s est dégelée (nb sessions ouvertes : %d; nb sessions gelées : %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Gel,
          "La session %s est gelée (nb sessions ouvertes : %d; nb sessions gelées : %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Desenregistrement,
          "La session %s n'est plus enregistrée (nb sessions ouvertes : %d; nb sessions gelées : %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_Suppression, "Suppression de la session %s")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_ChangementSessionCourante,
          "Changement de session courante : %s - > %s (niveau impersonnalisation = %d)")
ORQ_TEXTE(TraceurSessionsUtilisateurs_RS_SessionInvalide, "Session invalide : %s")

class TTraceurSessionsUtilisateurs : public TJournalHttpPeriodiqueSimple, public ITraceurSessionsUtilisateurs {
  ORQ_INTERFACES(TTraceurSessionsUtilisateurs, TJournalHttpPeriodiqueSimple, ITraceurSessionsUtilisateurs)

 public:
  static constexpr uint32_t TailleMaxDossierMo = 10;

  // The journal's files go to ADossierBase/Journaux/SessionsUtilisateurs.
  explicit TTraceurSessionsUtilisateurs(const QString& ADossierBase);

  // Switches the journal after the common product options.
  void AppliquerOptions(const TypeOptionsCommunProduits& AOptions) {
    DefinirActif(AOptions.TracesSessionsUtilisateurs);
  }
  // Also writes the line of a change of current session (none by default).
  void SetTracerChangementSessionCourante(bool ATracer) { FTracerChangementSessionCourante = ATracer; }

  // The short fingerprint under which a reconnection token is written: the first 8 hexadecimal digits of the
  // SHA-256 digest of its text.
  static QString EmpreinteJeton(const TGUID& AJeton);
  // "null", the session's identifier while it is open, "Session invalide" otherwise.
  static QString LibelleSession(ISessionUtilisateur* ASession);
  static QString NomGenreSession(uint8_t AGenre);

  void TracerCreation(ISessionUtilisateur* ASession) override;
  void TracerAffectationSessionLocale(const TGUID& AIdSession) override;
  void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ARestants) override;
  void TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ARestants) override;
  void TracerMemorisation(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerPurge(int32_t AOuvertes, int32_t AGelees) override;
  void TracerInvalidation(const TGUID& AIdSession) override;
  void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) override;
  void TracerDegel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerGel(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerDesenregistrement(const TGUID& AIdSession, int32_t AOuvertes, int32_t AGelees) override;
  void TracerSuppression(const TGUID& AIdSession) override;
  void TracerChangementSessionCourante(ISessionUtilisateur* AAncienne, ISessionUtilisateur* ANouvelle,
                                       int32_t ANiveauImpersonnalisation) override;
  void TracerSessionInvalide(const TGUID& AIdSession) override;

 private:
  void Tracer(const TTexteUtilisateur& AFormat, std::initializer_list<TVarRec> AArguments) {
    FormaterEtEcrire(AFormat.Texte(), AArguments);
  }

  bool FTracerChangementSessionCourante = false;
};
