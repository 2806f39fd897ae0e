#pragma once
// The resolution of a window's screen, followed by its controls. When a window moves to a screen of another
// ppi, its screen-change event is handed down once, from the window, to every control of it that keeps sizes in
// pixels (IChangementPPI): each is told the resolution its sizes are at and the new one. Controls do not watch
// the screen themselves.

#include <cstdint>

class QWidget;

class IChangementPPI {
 public:
  virtual ~IChangementPPI() = default;
  // The resolution the control's pixel sizes are at.
  virtual int32_t PPIActuel() const = 0;
  // The control's window is now on a screen of ANouveau ppi; its sizes were at AAncien.
  virtual void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) = 0;
};

// Installs, once for the application, the relay of the windows' screen changes. The controls that follow the
// resolution call it when they are created.
void SuivreChangementsEcran();
// Hands the resolution of AFenetre's screen to the controls of the window (itself included) that are at another,
// parents before their children.
void TransmettreChangementEcran(QWidget* AFenetre);
