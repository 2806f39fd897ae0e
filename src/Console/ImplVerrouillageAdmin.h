#pragma once
// The console's lock. Each server is locked or unlocked; the lock sets the active server's state, or every
// server's, and keeps the activity watch running exactly while some server is unlocked: when the watch's delay
// runs out, the lock of every server is queued as an idle-time deferred treatment that first closes the secondary
// windows and leaves the input in progress, and waits while a dialog is still open or a wait is in progress. The
// padlock button of the main window shows the active server's state (down: unlocked) and offers the delays menu
// on a right click. Every change is told to the subscribers of GetAbonnes with the new state. Main thread only.

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Console/ControleurActiviteUtilisateur.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include <QPointer>
#include <memory>

class TQzFlatBoutonImage;

ORQ_TEXTE(ImplVerrouillageAdmin_RS_3Minutes, "3 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_5Minutes, "5 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_10Minutes, "10 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_20Minutes, "20 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_30Minutes, "30 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_60Minutes, "60 min")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_VerouillerAccesALApplication, "Verrouiller l'accès à l'application.")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_DeverouillerAccesALApplication, "Déverrouiller l'accès à l'application.")
ORQ_TEXTE(ImplVerrouillageAdmin_RS_DelaiVerrouillageAuto,
          "Clic droit pour paramétrer le délais de verrouillage automatique.")

// The padlock's glyphs: up (locked) and down (unlocked).
inline constexpr int32_t GlypheVerrouFerme = 61475;
inline constexpr int32_t GlypheVerrouOuvert = 61596;

using TEvenementNotificationChangementVerrouillageIU = TPtrMethode<void(bool)>;

class TCustomVerrouillageAdmin;

// The watch of the console's lock: inactivity queues the lock of every server.
class TControleurActiviteUtilisateurVerrouillageIU : public TControleurActiviteUtilisateur {
  ORQ_CLASSE(TControleurActiviteUtilisateurVerrouillageIU, TControleurActiviteUtilisateur)

 public:
  TControleurActiviteUtilisateurVerrouillageIU(TCustomVerrouillageAdmin* AVerrouillage,
                                               const IPtr<IPersistanceParametresApplicatif>& AParametres,
                                               int32_t ADelai)
      : TControleurActiviteUtilisateur(AParametres, ADelai), FVerrouillage(AVerrouillage) {}

 protected:
  void SurInactivite() override;

 private:
  TCustomVerrouillageAdmin* FVerrouillage;
};

// Ready once no input is left to end and no secondary window is left to close (both asked again at each
// examination), and no wait is in progress; given up while the application terminates.
class TTraitementVerrouillageDiffere : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  ORQ_CLASSE(TTraitementVerrouillageDiffere, TTraitementDiffereApresSortieSaisieEtFermetureFiches)

 public:
  TTraitementVerrouillageDiffere(const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                 QWidget* AFicheAGarder);
  uint8_t PeutEtreExecute(bool ATerminaison) override;
  bool Executer() override;

 private:
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
};

class TCustomVerrouillageAdmin : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
  ORQ_INTERFACES(TCustomVerrouillageAdmin, TObjetInterfacable, IVerrouillageAdministrationAuthentification)

 public:
  // AControleur none: the console's watch over AParametres, with the stored or the default delay.
  TCustomVerrouillageAdmin(const IPtr<IPersistanceParametresApplicatif>& AParametres,
                           const IPtr<IControleurActiviteUtilisateur>& AControleur);
  ~TCustomVerrouillageAdmin() override;

  // The active server is locked.
  virtual bool EstVerrouille() = 0;
  // Nothing when the active server is already in that state; otherwise ChangerVerrouillage.
  void SetVerrouille(bool AVerrou) override;
  void VerrouillerTout();
  // Sets the active server's state; the watch runs while some server stays unlocked; the subscribers are told
  // even when starting or stopping the watch failed.
  void ChangerVerrouillage(bool AVerrou);
  int32_t GetDelai();
  // Written to the settings file; the watch restarts with it.
  void SetDelai(int32_t ADelai);
  void ActiverControleActivite(bool AActif);
  TDateTime GetEcheance();
  void InitialiserBouton(TQzFlatBoutonImage* ABouton);
  void MettreAJourBouton(TQzFlatBoutonImage* ABouton);
  IPtr<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> GetAbonnes() const { return FAbonnes; }
  IPtr<IControleurActiviteUtilisateur> Controleur() const { return FControleur; }
  // The delays menu, made at its first opening.
  TQzPopupMenu* MenuDelais() const { return FMenuDelais.get(); }
  // The delays menu at the screen point, its items made anew.
  void OuvrirMenuDelais(const QPoint& APoint);

  // The neighbours' names of the same operations.
  void ForcerVerrouille(bool AVerrouille) override { ChangerVerrouillage(AVerrouille); }
  void ActiverSurveillanceActivite(bool AActiver) override { ActiverControleActivite(AActiver); }
  // Asks the entity (the active one when none) to unlock through its own procedure.
  bool Deverrouiller(TEntiteAdministrable* AEntite, bool AOption) override;

 protected:
  virtual void AffecterVerrouillage(bool AVerrou, bool ATous) = 0;
  virtual bool TousVerrouilles() = 0;
  virtual TEntiteAdministrable* EntiteActive() = 0;
  void Notifier(bool AVerrou);
  // After a change of one server: the watch runs while some server is unlocked, and stops when none is.
  void SuivreControleActivite();

 private:
  class TSourisBouton;
  void RemplirMenuDelais();

  IPtr<IControleurActiviteUtilisateur> FControleur;
  std::unique_ptr<TQzPopupMenu> FMenuDelais;
  std::unique_ptr<TSourisBouton> FSourisBouton;
  IPtr<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> FAbonnes;
};
