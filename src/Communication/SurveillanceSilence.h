#pragma once
// The watch of a peer that stops answering. Peers do not answer the protocol's keep-alive (it only refreshes their
// inactivity clock), so silence is judged on this side only: while calls wait for their answers, a peer from which
// no byte came for the delay (the setting DelaiSilenceServeur, Reseau/Echanges/ValeursParDefaut.h) is taken for not
// answering, and the first bytes that come back end that state by themselves. A long call whose progress the peer
// reports is not silent: each report is bytes. The watch follows its connector's events as one of its subscribers
// (bytes received, channel opened or closed); whoever watches the calls tells it when waits begin and end. Its
// subscribers hear each change of state. Main thread only, as the connector's events; the clock is injectable.

#include "Communication/ConnecteurServiceCommunication.h"
#include "Plateforme/Horloge.h"

#include <cstdint>

ORQ_INTERFACE_INVOCABLE(IAbonneSurveillanceSilence, IInterface, "{C68F7035-7CD8-4604-8FA2-5E978FC52DA8}",
                        (void, SurChangementSilence, (bool, ASilencieux)))

class TSurveillanceSilence : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TSurveillanceSilence, TObjetInterfacable, IAbonneCommunication)

 public:
  // No clock: the one in force. A delay below 1: the setting's.
  explicit TSurveillanceSilence(IHorloge* AHorloge = nullptr, int64_t ADelaiMs = 0);
  ~TSurveillanceSilence() override;

  // Follows the events of that connector (none: none), leaving those it followed. The connector holds its
  // subscribers: the owner lets the watch go with Suivre(nullptr).
  void Suivre(const IPtr<IConnecteurServiceCommunication>& AConnecteur);
  // Another clock (none: the one in force); the silence counts from now.
  void SetHorloge(IHorloge* AHorloge);
  // Calls wait from now on (the first of a busy period); they all ended.
  void DebutAttente();
  void FinAttente();
  // Judges the silence now; the subscribers hear a change.
  void Verifier();
  // Closes the channel of the peer that does not answer: its calls end as on any loss, and the connector's owner
  // connects again as after a lost peer. Nothing without a channel.
  void AbandonnerConnexion(const QString& ARaison);

  bool Silencieux() const { return FSilencieux; }
  bool EnAttente() const { return FEnAttente; }
  int64_t DelaiMs() const { return FDelaiMs; }
  // The channel of the peer (the last one opened), 0 for none.
  uint64_t Canal() const { return FCanal; }
  // The multicast of the IAbonneSurveillanceSilence subscribers.
  IPtr<IInvocateurMultipleInterface> GetAbonnes() const { return FAbonnes; }

  // IAbonneCommunication
  void TraiterActivation() override {}
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal) override;
  void TraiterFermetureCanal(uint64_t ACanal) override;
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) override;
  void TraiterErreur(uint64_t, const QString&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const QString&) override {}

 private:
  int64_t Maintenant() const { return FHorloge ? FHorloge->TickCount() : Horloge().TickCount(); }
  void Changer(bool ASilencieux);

  IHorloge* FHorloge;
  int64_t FDelaiMs;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  uint64_t FCanal = 0;
  bool FEnAttente = false;
  bool FSilencieux = false;
  // Since when the wait runs, and when the peer's last bytes came.
  int64_t FDebutAttente = 0;
  int64_t FDerniereReception = 0;
};
