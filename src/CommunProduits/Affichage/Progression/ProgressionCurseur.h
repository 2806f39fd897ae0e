#pragma once
// The lightest progress indicator: an IProgression that shows no window and only turns the application's
// cursor into the busy cursor while it is active (quick local operations, where a wait form would be too
// heavy). The indicator pushes its own override cursor at the start and pops it at the stop, so that a busy
// cursor set by someone else stays; one released while active stops first. Main thread only.

#include "Objets/Progression.h"

class TProgressionCurseurVcl : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionCurseurVcl, TObjetInterfacable, IProgression)
 public:
  TProgressionCurseurVcl() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  ~TProgressionCurseurVcl() override;

  // The user cannot interrupt.
  bool EstInterrompu() override { return false; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString&) override {}
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return FPosition; }
  void SetValeur(int32_t AValeur) override { FPosition = AValeur; }
  int32_t GetValeurMin() override { return FMinimum; }
  void SetValeurMin(int32_t AValeur) override { FMinimum = AValeur; }
  int32_t GetValeurMax() override { return FMaximum; }
  void SetValeurMax(int32_t AValeur) override { FMaximum = AValeur; }
  // Shows the busy cursor again; the position does not move.
  void Avancer(int32_t ADelta) override;
  TQzPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TQzPatienceOptions AOptions) override { FOptions = AOptions; }
  bool EstAffiche() override { return FActif; }
  // All zeros.
  QRect GetScreenRect() override { return QRect(); }
  void Afficher() override { Demarrer(); }
  void Masquer() override { Arreter(); }

  void Demarrer();
  void Arreter();

 private:
  bool FActif = false;
  // Whether our override cursor is on the application's stack.
  bool FCurseurPose = false;
  int32_t FPosition = 0;
  int32_t FMinimum = 0;
  int32_t FMaximum = 0;
  TQzPatienceOptions FOptions;
};

IPtr<IProgression> CreerProgressionCurseur();
