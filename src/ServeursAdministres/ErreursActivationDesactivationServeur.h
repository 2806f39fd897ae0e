#pragma once
// The refusals of a server asked to put its database in service or to stop it. The server raises them, the call
// carries them back and the console raises them again; each then deals with the administrator itself through
// GererErreur (shows its message, or asks), may change the context of the next call and the page to show, and
// says whether to call again. Class names, fields and their order are shared with the servers.

#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Echanges/ServicesASPublication.h"
#include "Serialisation/ExceptionSerialisable.h"
#include "ServeursAdministres/I_GestionSessionsUtilisateurs.h"

// The pages a refusal may ask to show.
inline constexpr char IDAffichageParametresConnexion[] = "PARAMETRESCONNEXION";
inline constexpr char IDAffichageUtilisateursConnectes[] = "UTILISATEURSCONNECTES";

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
  // The message under the title, in an alert.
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

// No database is loaded.
class EErreurMiseEnServiceBaseNonChargee : public EErreurNonRecuperableActivationServeur {
  ORQ_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur)

 public:
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  EErreurMiseEnServiceBaseNonChargee() = default;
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
  bool GererErreur(TypeContexteDepublication& AContexte, QString& AIDAffichage) override;

 private:
  QString FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

// Declares the classes that travel, so that the answers carrying them are read back (once; at start-up).
void DeclarerMetaInfoErreursActivationDesactivationServeur();
