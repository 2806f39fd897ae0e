#pragma once
// The watch of the user's activity: an event filter of the application counts the key presses and releases, the
// mouse presses, releases, double clicks and wheel turns, and the mouse moves while the application is active and
// the pointer really moved; a counted event pushes the deadline back by the delay, from the next poll of the
// deadline (every second: an event only sets a flag, and the filter stops listening until that poll, so that the
// events of a busy second pass by it). When the deadline passes without one, SurInactivite runs once and the watch
// stops until Activer. Nothing is consumed. The delay (180 s unless set; 0: never) is kept in the console's
// settings file, element "ControleurActiviteUtilisateur" (VERSION 1) with its child "Delai" in seconds. Time is
// read from the clock in force (Horloge.h). Main thread only.

#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <memory>

ORQ_TEXTE(ControleurActiviteUtilisateur_RS_DelaiInvalide_D,
          "Délai de verrouillage invalide : %d secondes (de 0 à 86400 secondes).")

inline constexpr int32_t DelaiVerrouillageParDefaut = 180;
// One day: beyond it a stored delay is taken for a mistake.
inline constexpr int32_t DelaiVerrouillageMaximum = 86400;
inline constexpr char16_t NoeudControleurActiviteUtilisateur[] = u"ControleurActiviteUtilisateur";

struct IControleurActiviteUtilisateur : IInterface {
  ORQ_INTERFACE(IControleurActiviteUtilisateur, IInterface, "{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}")
  virtual void Desactiver() = 0;
  // Starts the watch, or leaves a running one as it is; a delay of 0 stops it. APolitique is kept while it runs.
  virtual void Activer(const IPtr<IInterface>& APolitique) = 0;
  // Kept and written to the settings file; the watch is neither started nor restarted.
  virtual void SetDelai(int32_t ADelai) = 0;
  virtual bool EstActif() = 0;
  virtual int32_t GetDelai() = 0;
  // 180 s, not written, watch left as it is.
  virtual void AppliquerDelaiParDefaut() = 0;
  // When the delay runs out if nothing happens.
  virtual TDateTime GetEcheance() = 0;
};

// The stored delay under the settings file's root, or -1 when the section is absent, doubled, or not a number
// from 0 to 86400.
int32_t LireDelaiVerrouillage(const TNoeudXml& ARacine);
int32_t LireDelaiVerrouillage(const IPtr<IPersistanceParametresApplicatif>& AParametres);

class TControleurActiviteUtilisateur : public TObjetInterfacable, public IControleurActiviteUtilisateur {
  ORQ_INTERFACES(TControleurActiviteUtilisateur, TObjetInterfacable, IControleurActiviteUtilisateur)

 public:
  // ADelai 0: the default, replaced by a valid stored delay.
  TControleurActiviteUtilisateur(const IPtr<IPersistanceParametresApplicatif>& AParametres, int32_t ADelai);
  ~TControleurActiviteUtilisateur() override;

  void Desactiver() override;
  void Activer(const IPtr<IInterface>& APolitique) override;
  void SetDelai(int32_t ADelai) override;
  bool EstActif() override { return FActif; }
  int32_t GetDelai() override { return FDelai; }
  void AppliquerDelaiParDefaut() override { FDelai = DelaiVerrouillageParDefaut; }
  TDateTime GetEcheance() override;

  // What the filter does with one event: whether it counted (the countdown starts anew at the next poll).
  bool CompterEvenement(QEvent* AEvenement);
  // The poll: counts the input seen since the last one, then runs SurInactivite when the deadline has passed
  // (the polling timer calls it; tests too, after moving the clock).
  void VerifierEcheance();

 protected:
  // The delay has run out; the watch is stopped right after.
  virtual void SurInactivite() = 0;

 private:
  class TFiltre;
  void Redemarrer();
  void PrendreEnCompteActivite();
  void EcrireParametres();

  IPtr<IPersistanceParametresApplicatif> FParametres;
  int32_t FDelai = DelaiVerrouillageParDefaut;
  int64_t FEcheanceTick = 0;
  bool FActif = false;
  bool FActiviteVue = false;
  QPoint FDernierePosition{-1, -1};
  IPtr<IInterface> FPolitique;
  std::unique_ptr<TFiltre> FFiltre;
};
