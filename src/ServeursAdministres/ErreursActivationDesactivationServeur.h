#pragma once
// The refusals of a server asked to put its database in service or to stop it. The server raises them, the call
// carries them back and the console raises them again; each then deals with the administrator itself through
// GererErreur (shows its message, or asks), may change the context of the next call and the page to show, and
// says whether to call again. Class names, fields and their order are shared with the servers.

#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Echanges/ServicesASPublication.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"

// The pages a refusal may ask to show.
inline constexpr char IDAffichageParametresConnexion[] = "PARAMETRESCONNEXION";
inline constexpr char IDAffichageUtilisateursConnectes[] = "UTILISATEURSCONNECTES";
inline constexpr char IDAffichageSauvegardeEtArchivage[] = "SAUVEGARDEETARCHIVAGE";
inline constexpr char IDAffichageDeleguerAuthentification[] = "DELEGUERAUTHENTIFICATION";

inline constexpr int32_t DelaiMessageErreurService = 10000;

// Written: the message, the title, whether it is recoverable (handled without showing the message).
class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EErreurActivationDesactivationServeur, EExceptionSerialisable)

 public:
  EErreurActivationDesactivationServeur() = default;
  EErreurActivationDesactivationServeur(const QString& ATitre, const QString& AMessage)
      : EExceptionSerialisable(AMessage), FTitre(ATitre) {}

  const QString& Titre() const { return FTitre; }
  bool Recuperable() const { return FRecuperable; }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The message under the title, in an alert; in a process run as a service, one that closes after
  // DelaiMessageErreurService ms.
  void AfficherMessageDErreur() const;

 protected:
  QString FTitre;
  bool FRecuperable = false;
};

// Refusals of putting in service.
class EErreurActivationServeur : public EErreurActivationDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurActivationServeur, EErreurActivationDesactivationServeur)

 public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  EErreurActivationServeur() = default;
  // Shows the message unless recoverable; true: call again with the context as it now stands.
  virtual bool GererErreur(TypeContextePublication& AContexte, QString& AIDAffichage);
};

// Refusals of stopping.
class EErreurDesactivationServeur : public EErreurActivationDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurDesactivationServeur, EErreurActivationDesactivationServeur)

 public:
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;
  EErreurDesactivationServeur() = default;
  virtual bool GererErreur(TypeContexteDepublication& AContexte, QString& AIDAffichage);
};

class EErreurRecuperableActivationServeur : public EErreurActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurRecuperableActivationServeur, EErreurActivationServeur)

 public:
  EErreurRecuperableActivationServeur() { FRecuperable = true; }
  EErreurRecuperableActivationServeur(const QString& ATitre, const QString& AMessage)
      : EErreurActivationServeur(ATitre, AMessage) {
    FRecuperable = true;
  }
};

class EErreurNonRecuperableActivationServeur : public EErreurActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurNonRecuperableActivationServeur, EErreurActivationServeur)

 public:
  using EErreurActivationServeur::EErreurActivationServeur;
  EErreurNonRecuperableActivationServeur() = default;
};

class EErreurRecuperableDesactivationServeur : public EErreurDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur)

 public:
  EErreurRecuperableDesactivationServeur() { FRecuperable = true; }
  EErreurRecuperableDesactivationServeur(const QString& ATitre, const QString& AMessage)
      : EErreurDesactivationServeur(ATitre, AMessage) {
    FRecuperable = true;
  }
};

class EErreurNonRecuperableDesactivationServeur : public EErreurDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur)

 public:
  using EErreurDesactivationServeur::EErreurDesactivationServeur;
  EErreurNonRecuperableDesactivationServeur() = default;
};

// The database lies in an unsuitable place: told always, then tried again without that check. Adds the base's
// name and whether it lies on a network drive.
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementBaseInaproprie, EErreurRecuperableActivationServeur)

 public:
  EErreurMiseEnServiceEmplacementBaseInaproprie() = default;
  EErreurMiseEnServiceEmplacementBaseInaproprie(const QString& AMessage, const QString& ANomBase, bool ADisqueReseau)
      : EErreurRecuperableActivationServeur(QString(), AMessage), FNomBase(ANomBase), FDisqueReseau(ADisqueReseau) {}
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GererErreur(TypeContextePublication& AContexte, QString& AIDAffichage) override;

 private:
  QString FNomBase;
  bool FDisqueReseau = false;
};

// A refusal that adds nothing to its parent: its own name on the wire, its parent's handling.
#define ORQ_ERREUR_ACTIVATION_SIMPLE(EName, EBase)      \
  class EName : public EBase {                          \
    ORQ_EXCEPTION_SERIALISABLE(EName, EBase)            \
                                                        \
   public:                                              \
    using EBase::EBase;                                 \
    EName() = default;                                  \
  };

// The backup and archiving settings prevent it: told, then the page of those settings is shown.
class EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage : public EErreurNonRecuperableActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                             EErreurNonRecuperableActivationServeur)

 public:
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage() = default;
  bool GererErreur(TypeContextePublication& AContexte, QString& AIDAffichage) override;
};

// The backup folder, or the archive folder, is read-only.
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                             EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                             EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)
// No database is loaded; its file cannot be reached; it has not been saved; its files are invalid; their format is
// not known; the open file is an archive; a system service of the server is present; the data server has no
// published name; the client/server security settings are wrong.
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceFichierInaccessible, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceBaseNonSauvee, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceFichiersBaseInvalides, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceFormatFichierInconnu, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceArchiveOuverte, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceServiceNTPresent, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceServeurDonneesSansNomPublie, EErreurNonRecuperableActivationServeur)
ORQ_ERREUR_ACTIVATION_SIMPLE(EErreurMiseEnServiceParametresSecuriteIncorrects, EErreurNonRecuperableActivationServeur)

// The authentication-delegation settings are wrong: told, then the delegation page is shown.
class EErreurMiseEnServiceParametresDelegationsIncorrects : public EErreurNonRecuperableActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresDelegationsIncorrects,
                             EErreurNonRecuperableActivationServeur)

 public:
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  EErreurMiseEnServiceParametresDelegationsIncorrects() = default;
  bool GererErreur(TypeContextePublication& AContexte, QString& AIDAffichage) override;
};

// A client holds the database in exclusive mode.
class EErreurArretMiseEnServiceClientEnModeExclusif : public EErreurNonRecuperableDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientEnModeExclusif, EErreurNonRecuperableDesactivationServeur)

 public:
  using EErreurNonRecuperableDesactivationServeur::EErreurNonRecuperableDesactivationServeur;
  EErreurArretMiseEnServiceClientEnModeExclusif() = default;
};

// Clients are still connected: the administrator confirms, and Yes calls again without the clients check. Adds
// the data server's name and five of the session counts (the data-exchange clients do not travel).
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectes, EErreurRecuperableDesactivationServeur)

 public:
  EErreurArretMiseEnServiceClientsConnectes() = default;
  EErreurArretMiseEnServiceClientsConnectes(const QString& ATitre, const QString& AMessage,
                                            const QString& ANomServeurDonnees, const TypeDecompteSessions& ADecompte)
      : EErreurRecuperableDesactivationServeur(ATitre, AMessage),
        FNomServeurDonnees(ANomServeurDonnees),
        FDecompteSessions(ADecompte) {}
  const QString& NomServeurDonnees() const { return FNomServeurDonnees; }
  const TypeDecompteSessions& DecompteSessions() const { return FDecompteSessions; }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Asks ConstruireMessage under ConstruireTitre.
  bool GererErreur(TypeContexteDepublication& AContexte, QString& AIDAffichage) override;
  // The title and the text of the question. Here what the server wrote; the product family builds its own.
  virtual QString ConstruireTitre() const { return FTitre; }
  virtual QString ConstruireMessage() const { return Message(); }

 private:
  QString FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

// Declares the classes that travel, so that the answers carrying them are read back (at start-up; declaring again
// changes nothing).
void DeclarerMetaInfoErreursActivationDesactivationServeur();
