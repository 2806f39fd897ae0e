#pragma once
// An in-cell control created late: the list that shows it registers it while the user scrolls and finishes it
// once scrolling stops, so that scrolling never waits for costly controls. Registration and the scrolling
// question are queued calls to the host, made after the event that created the control has ended.

#include <QObject>
#include <QPointer>
#include <cstdint>

class TTalmeoListe;
class TControleParesseuxBase;

// The list that hosts lazy controls.
class IHoteControlesParesseux {
 public:
  virtual ~IHoteControlesParesseux() = default;
  // A control asks to be placed: the host places it with its grid, the parameter and its scrolling flag.
  virtual void PlacerControleDiffere(TControleParesseuxBase* AControle, intptr_t AParametre) = 0;
  // A control asks whether scrolling is in progress: the host tells it.
  virtual void InformerDefilement(TControleParesseuxBase* AControle) = 0;
};

class TControleParesseuxBase : public QObject {
 public:
  explicit TControleParesseuxBase(QObject* AParent = nullptr) : QObject(AParent) {}

  // Queued to the host (AContexte: the host's widget, whose end cancels the call).
  void DemanderPlacement(IHoteControlesParesseux* AHote, QObject* AContexte, intptr_t AParametre);
  void DemanderDefilement(IHoteControlesParesseux* AHote, QObject* AContexte);

  virtual void Placer(TTalmeoListe* AGrille, intptr_t AParametre, bool ADefilement);
  virtual void SetDefilement(bool ADefilement) { FDefilement = ADefilement; }
  // Not ready: the control keeps waiting among the host's controls.
  virtual bool EstPret() const { return FPret; }
  void SetPret(bool APret) { FPret = APret; }
  // The control is created for good; the host forgets it.
  virtual void Finaliser() { FFinalise = true; }

  TTalmeoListe* Grille() const { return FGrille; }
  intptr_t Parametre() const { return FParametre; }
  bool Defilement() const { return FDefilement; }
  bool Finalise() const { return FFinalise; }

 private:
  TTalmeoListe* FGrille = nullptr;
  intptr_t FParametre = 0;
  bool FDefilement = false;
  bool FPret = true;
  bool FFinalise = false;
};
