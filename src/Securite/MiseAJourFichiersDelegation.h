#pragma once
// The optional collaborators that keep a local copy of an identity provider's published documents for the
// delegation settings of SAML, WS-Federation and OpenID Connect: a file-update manager, which fetches the
// documents followed under an identifier, keeps them as files and tells its subscribers when a file changed or
// could not be fetched, and a metadata source, which gives one text to store as a file for a delegation. Each of
// these settings units holds the two in process-wide slots, given to the settings its instanciator makes and
// released by the finalisation of the end of the application.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Guid.h"

#include <QString>
#include <QStringList>
#include <mutex>

struct INotifMiseAJourFichier : IInterface {
  ORQ_INTERFACE(INotifMiseAJourFichier, IInterface, "{E29B53D8-6696-4E15-8958-A36BA4D727AB}")
  // The file of AIdentifiant was fetched; AAMettreAJour when its content changed.
  virtual void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) = 0;
  virtual void SurErreur(const TGUID& AIdentifiant, const QString& AMessage) = 0;
};

struct IGestionnaireMiseAjourFichiers : IInterface {
  ORQ_INTERFACE(IGestionnaireMiseAjourFichiers, IInterface, "{EA114551-AFAA-4CDF-A7F4-ED36D7528076}")
  // Keeps a file of that name and content for an identifier.
  virtual void EnregistrerFichier(const TGUID& AIdentifiant, const QString& ANomFichier, const QString& AContenu) = 0;
  virtual void SetUrl(const TGUID& AIdentifiant, const QString& AUrl) = 0;
  // The addresses followed for an identifier; none stops following it.
  virtual void SetUrls(const TGUID& AIdentifiant, const QStringList& AUrls) = 0;
  // The name of the file kept for an identifier; empty while none is.
  virtual QString GetNomFichier(const TGUID& AIdentifiant) = 0;
  // Fetches the documents of an identifier again; the subscribers hear of it.
  virtual void Actualiser(const TGUID& AIdentifiant) = 0;
  // Forgets an identifier and what it followed.
  virtual void Retirer(const TGUID& AIdentifiant) = 0;
  virtual void Abonner(INotifMiseAJourFichier* AAbonne) = 0;
  virtual void Desabonner(INotifMiseAJourFichier* AAbonne) = 0;
};

struct ISourceMetadataDelegation : IInterface {
  ORQ_INTERFACE(ISourceMetadataDelegation, IInterface, "{29F3FB0A-D108-43F6-B5EC-4D901B38F393}")
  virtual QString GetTexte() = 0;
};

// What a settings object does with the notifications of its file-update manager.
class TCibleNotificationsMiseAJour {
 public:
  virtual void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) = 0;
  virtual void SurErreurMiseAJour(const TGUID& AIdentifiant, const QString& AMessage) = 0;

 protected:
  ~TCibleNotificationsMiseAJour() = default;
};

// The subscriber of one settings object to its file-update manager: a plain back-reference to the settings, which
// unsubscribe it before they go.
class TAbonneNotificationsMiseAJour : public TObjetInterfacable, public INotifMiseAJourFichier {
  ORQ_INTERFACES(TAbonneNotificationsMiseAJour, TObjetInterfacable, INotifMiseAJourFichier)

 public:
  explicit TAbonneNotificationsMiseAJour(TCibleNotificationsMiseAJour* ACible)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FCible(ACible) {}
  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) override {
    FCible->SurReponseMiseAJour(AIdentifiant, AAMettreAJour);
  }
  void SurErreur(const TGUID& AIdentifiant, const QString& AMessage) override {
    FCible->SurErreurMiseAJour(AIdentifiant, AMessage);
  }

 private:
  TCibleNotificationsMiseAJour* FCible;
};

// The two process-wide slots of one settings unit. Filled, they enter the early finalisation list, which the end
// of the application runs: there they are released.
class TEmplacementsMiseAJourFichiers {
 public:
  void Definir(const IPtr<ISourceMetadataDelegation>& ASource, const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire,
               TypeClasseFinalisable AFinalisation);
  IPtr<ISourceMetadataDelegation> Source();
  IPtr<IGestionnaireMiseAjourFichiers> Gestionnaire();
  void Liberer();

 private:
  std::mutex FVerrou;
  IPtr<ISourceMetadataDelegation> FSource;
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaire;
  bool FEnregistre = false;
};
