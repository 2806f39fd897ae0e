#pragma once
// The console's side of the local servers' start signals. The first console of the machine (for one identity)
// serves the "Declaration" pipe, on which a starting server calls SignalerDemarrageServeur, and the "Diffusion"
// pipe, on which it passes the news to the other consoles; a console that cannot serve them listens to the
// serving one's "Diffusion" pipe, and serves them itself once that one is gone. Each signal makes the set read
// the local list file again. Main thread only.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Objets/ObjetInterfacable.h"
#include "Application/Attente.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "ServeursAdministres/Decouverte/InterfaceSignalementServeursAdministrables.h"

#include <QString>

class TGestionServeursAdministres;

// Sent by the serving console to the listening ones, on the "Diffusion" pipe.
ORQ_INTERFACE_INVOCABLE(INotifieurSignalementServeurAdministrable, IInterface,
                        "{DFE4F734-E8CA-4C06-9EAC-4F37C600DB45}", (void, SignalerDemarrageServeur))

// The client kinds: the servers calling on "Declaration", the consoles listening on "Diffusion".
inline constexpr uint32_t TypeClientSignalementServeur = 2048;
inline constexpr uint32_t TypeClientDiffusionSignalement = 512;

class TGestionSignalementServeursAdministrables : public TObjetInterfacable,
                                                  public INotifieurSignalementServeurAdministrable {
  ORQ_INTERFACES(TGestionSignalementServeursAdministrables, TObjetInterfacable,
                 INotifieurSignalementServeurAdministrable)

 public:
  // Nothing is opened here: serving is tried from the idle queue. AIdentite: the console's identity, given to the
  // pipes' interlocutors.
  TGestionSignalementServeursAdministrables(TGestionServeursAdministres* AGestionServeurs,
                                            const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                            const QString& ANomBase, const IPtr<IAttente>& AAttente,
                                            const IPtr<IRefJsonObject>& AIdentite);
  ~TGestionSignalementServeursAdministrables() override;

  // The serving console broadcast a start: the local list file is read again.
  void SignalerDemarrageServeur() override;

  // Both pipes served (declaration and diffusion), or the other console's diffusion pipe listened to.
  void ServirTubes();
  void EcouterDiffusion();
  // The listened console went away, or could not be reached: serving is tried again from the idle queue, after
  // that pause.
  void AbandonnerDiffusion(int64_t APauseMs = 0);
  // A start signalled on the declaration pipe, run from the main loop: read the file, tell the other consoles.
  void TraiterSignalementDemarrage();

  bool Sert() const { return FInterlocuteurDeclaration != nullptr; }
  bool Ecoute() const { return FInterlocuteurClient != nullptr; }
  const QString& NomTubeDeclaration() const { return FNomTubeDeclaration; }
  const QString& NomTubeDiffusion() const { return FNomTubeDiffusion; }
  // Forgets the set (it goes first) and closes the pipes: a queued attempt then does nothing.
  void Detacher();

 private:
  IPtr<IInterlocuteur> CreerInterlocuteurServeur(const QString& ANomTube,
                                                 const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabrique);
  void LibererInterlocuteursServeurs();
  void LibererClient();
  void DesabonnerClient();
  void FermerClientAbandonne();
  void AjouterTentative(bool AServir, int64_t APauseMs);

  IPtr<IAttente> FAttente;
  QString FNomTubeDeclaration;
  QString FNomTubeDiffusion;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TGestionServeursAdministres* FGestionServeurs;
  IPtr<IRefJsonObject> FIdentite;
  IPtr<IInterlocuteur> FInterlocuteurDeclaration;
  IPtr<IInterlocuteur> FInterlocuteurDiffusion;
  IPtr<IInterlocuteur> FInterlocuteurClient;
  IPtr<IAbonneInterlocuteur> FAbonneClient;
  // The client whose connection ended, closed at the next attempt.
  IPtr<IInterlocuteur> FClientAbandonne;
};
