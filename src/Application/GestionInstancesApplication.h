#pragma once
// How many copies of one application may run at the same time, and the wake-up of the running copy by a copy
// that is refused.
//
// A copy is named after the application's identity: "Local\" (or "Global\"), the application's name, its version
// cut or padded to a number of numbers, the distribution country's code and a suffix, for instance
// "Local\Administration Serveur ORQ2025.0.1.3FRLOCAL". Copy 1 uses that name, copy i (from 2) the name followed
// by i. A copy holds its name through an exclusive lock on a lock file named after it, in a folder of the user
// ("Local", the user's runtime folder, private to the user) or of the machine ("Global"); the lock goes with the
// process, so that the name of a copy that crashed is free again. Each held name has a datagram socket beside
// its lock, on which a refused copy posts the application's message number and its session number; the running
// copy checks that the sender is the same user ("Local") and hands the session number to its subscriber.

#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

ORQ_TEXTE(GestionInstancesApplication_RS_DossierNonPrive_S,
          "Le dossier %s ne peut pas être utilisé : il doit être un dossier de l'utilisateur, fermé à tous les autres.")
ORQ_TEXTE(ImplGestionInstancesApplication_RS_MessageDeuxiemeLancement,
          "Cette application ne peut être lancée qu'une seule fois sur ce poste.")
ORQ_TEXTE(ImplGestionInstancesApplication_RS_MessageNiemeLancement,
          "Cette application ne peut être lancée que %d fois sur ce poste.")

// A folder of the user's own for run-time files: nom in the runtime folder, else in the user's cache folder (never
// in a folder that everybody may write to), made with mode 0700. Raises
// GestionInstancesApplication_RS_DossierNonPrive_S when it is not a folder of the user's that nobody else may enter.
QString DossierPriveExecution(const QString& nom);

// A new file nomFichier holding contenu in the private folder dossier (DossierPriveExecution), readable by its owner
// only from its creation: never an existing file nor a link left under that name. Empty when it cannot be made.
QString CreerFichierPriveExecution(const QString& dossier, const QString& nomFichier, const QByteArray& contenu = {});

struct IGestionInstancesApplication : IInterface {
  ORQ_INTERFACE(IGestionInstancesApplication, IInterface, "{F8D63F24-72CB-4558-9E87-E9A09D0FEA02}")
  virtual QString GetNomInstance() = 0;
  // The message number of the instance name; 0 when none.
  virtual uint32_t GetMessageInstance() = 0;
  // True when one of the first nombreMax copy names was free and is now held by this copy.
  virtual bool AcquerirInstance(int32_t nombreMax) = 0;
  // True when this copy may run; otherwise the message says why and, with diffuser, the running copies are told.
  virtual bool VerifierInstanceUnique(int32_t nombreMax, QString& message, bool diffuser) = 0;
  // True when one of the first nombreMax copy names is held by another copy; this copy keeps nothing.
  virtual bool AutreInstanceEnCours(int32_t nombreMax) = 0;
};

// What a refused copy posts to the running ones.
struct TypeMessageInstance {
  uint32_t Message = 0;
  uint32_t Session = 0;
};
QByteArray EcrireMessageInstance(const TypeMessageInstance& message);
// False for anything but a message as EcrireMessageInstance writes it.
bool LireMessageInstance(const QByteArray& octets, TypeMessageInstance& message);

class TGestionInstancesApplication : public TObjetInterfacable, public IGestionInstancesApplication {
  ORQ_INTERFACES(TGestionInstancesApplication, TObjetInterfacable, IGestionInstancesApplication)

 public:
  // dossier: where the locks lie; empty for the user's ("Local") or the machine's ("Global") folder.
  TGestionInstancesApplication(const IPtr<IInformationApplication>& informationApplication, bool global,
                               int32_t nombreNumeros, const QString& suffixe, const QString& dossier = QString());
  ~TGestionInstancesApplication() override;

  QString GetNomInstance() override { return FNomInstance; }
  uint32_t GetMessageInstance() override { return FMessageInstance; }
  bool AcquerirInstance(int32_t nombreMax) override;
  bool VerifierInstanceUnique(int32_t nombreMax, QString& message, bool diffuser) override;
  bool AutreInstanceEnCours(int32_t nombreMax) override;

  static QString NomInstanceDe(const IPtr<IInformationApplication>& informationApplication, bool global,
                               int32_t nombreNumeros, const QString& suffixe);
  // The message number of a name (0xC000 to 0xFFFF, as the desktop's registered messages).
  static uint32_t MessageDe(const QString& nom);
  // The default folders: the machine's shared one (empty when it cannot be used), or the user's private one
  // (DossierPriveExecution, which raises when it is not the user's alone).
  static QString DossierInstances(bool global);
  // The name of copy i.
  QString NomCopie(int32_t copie) const;
  // The name this copy holds, empty when none.
  QString NomCopieTenue() const { return FCopieTenue > 0 ? NomCopie(FCopieTenue) : QString(); }

  // Called with the session number of each refused copy that tells this one (on the main thread, from its event
  // loop, or from TraiterMessages).
  void SetSurMessageInstance(std::function<void(uint32_t session)> surMessage) { FSurMessage = std::move(surMessage); }
  // Reads the messages waiting on the held name's socket; the number handed to the subscriber.
  int TraiterMessages();

 private:
  // The lock file's descriptor when the name was free (kept when garder), -1 when it is taken.
  bool TesterNomInstance(int32_t copie, bool garder);
  QString Chemin(int32_t copie, const char* extension) const;
  void Ecouter();
  void Diffuser(int32_t nombreMax);

  QString FNomInstance;
  uint32_t FMessageInstance = 0;
  bool FGlobal;
  QString FDossier;
  int FVerrou = -1;
  int32_t FCopieTenue = 0;
  int FSocket = -1;
  std::unique_ptr<QSocketNotifier> FNotification;
  std::function<void(uint32_t)> FSurMessage;
};
