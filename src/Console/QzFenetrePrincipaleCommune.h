#pragma once
// The base of a graphic program's main window. It comes to the front when a refused later copy of the same
// session tells it, stops when another process posts the stop request to every copy of the executable, and
// serves the idle turns as an application service that refreshes the displays at most every 500 ms. It filters the
// keyboard shortcuts of its widgets while an input is being edited, and ends the program without asking anything
// when the desktop session ends.

#include "Application/GestionInstancesApplication.h"
#include "Application/ServicesApplication.h"

#include <QKeyCombination>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class TRecepteurMessagesInterProcessus;

class TQzFenetrePrincipaleCommune : public QWidget {
 public:
  // horloge: milliseconds (the monotonic clock by default).
  explicit TQzFenetrePrincipaleCommune(QWidget* parent = nullptr, std::function<int64_t()> horloge = {});
  ~TQzFenetrePrincipaleCommune() override;

  // What a stop request or the end of the session does (the application's Terminate).
  void SetSurArretDemande(std::function<void()> surArret) { FSurArretDemande = std::move(surArret); }
  uint32_t MessageInstance() const { return FMessageInstance; }
  uint32_t MessageArretDemande() const { return FMessageArretDemande; }
  // A message of another process: the second launch (its session) or the stop request.
  void TraiterMessage(uint32_t message, uint64_t parametre);
  // The idle service of the window (registered by the derived window).
  IPtr<IServiceTalmeo> ServiceAffichage() const { return FService; }
  // Whether the key typed in AFocus (a widget of this window) may act as a shortcut: always when
  // TraiterRaccourciSpecifique takes it; never while an in-place edit is in progress or the window is hidden, nor
  // in an edit-like control (EstControleSaisie) unless it is a menu mnemonic (Alt+letter) or F10; otherwise the
  // window's shortcuts act.
  bool RaccourciAccepte(QKeyCombination ATouche, QWidget* AFocus);
  // The desktop session ends: nothing is asked, the program ends as by a stop request, saving what it saves
  // when it quits.
  void FinSessionBureau();
  bool FinSessionEnCours() const { return FFinSession; }
  // A single- or multi-line edit, a combo box, a date or calendar control, a rich-text editor, a list box, a tree
  // view or an HTML view.
  virtual bool EstControleSaisie(const QWidget* AControle) const;

 protected:
  virtual void MettreAJourAffichages() {}
  virtual void SurAffichage() {}
  virtual void RamenerAuPremierPlan();
  virtual bool TraiterRaccourciSpecifique(QKeyCombination) { return false; }
  virtual bool RaccourciAutorise(QKeyCombination) { return false; }
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  class TService;
  friend class TService;
  bool ExecuterService();

  std::function<int64_t()> FHorloge;
  int64_t FProchaineMiseAJour = 0;
  IPtr<IGestionInstancesApplication> FGestionInstances;
  uint32_t FMessageInstance = 0;
  uint32_t FMessageArretDemande = 0;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
  std::function<void()> FSurArretDemande;
  IPtr<IServiceTalmeo> FService;
  bool FFinSession = false;
};
