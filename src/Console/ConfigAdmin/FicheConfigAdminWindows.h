#pragma once
// The two forms that hold the administration of the machine settings: TFicheConfigAdminWindows, the main window of
// the elevated mode (its closing ends the application), and TFicheConfigAdminWindowsSkinnee, the skinned modal
// form the console shows in its own process. Both give their key-up and close-query events to the frame.

#include "Console/ConfigAdmin/FrameConfigAdminWindows.h"
#include "Dialogues/FicheModaleSkin.h"

#include <QWidget>
#include <memory>

class TRecepteurMessagesInterProcessus;

class TFicheConfigAdminWindows : public QWidget {
 public:
  explicit TFicheConfigAdminWindows(QWidget* AParent, bool AAdministrateur);
  ~TFicheConfigAdminWindows() override;
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres, const IPtr<ISessionsClientsHttp>& ASessions,
                   const IPtr<IAttente>& AAttente);
  TFrameConfigAdminWindows* Frame() const { return FFrame; }
  // Told once the window is closed, with whether a change asked by the record failed.
  std::function<void(bool AEchec)> SurFermee;

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void keyReleaseEvent(QKeyEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;

 private:
  TFrameConfigAdminWindows* FFrame;
  // The stop request that the program's other copies send (an update, an uninstallation) closes the window.
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
};

class TFicheConfigAdminWindowsSkinnee : public TFicheModaleSkin {
 public:
  explicit TFicheConfigAdminWindowsSkinnee(QWidget* AOwner, bool AAdministrateur);
  bool Initialiser(const TypeParamConfigAdminWindows& AParametres, const IPtr<ISessionsClientsHttp>& ASessions,
                   const IPtr<IAttente>& AAttente);
  TFrameConfigAdminWindows* Frame() const { return FFrame; }
  bool CloseQuery() override { return FFrame->SurFermetureDemandee(); }

 protected:
  void keyReleaseEvent(QKeyEvent* AEvenement) override;

 private:
  TFrameConfigAdminWindows* FFrame;
};

// The skinned form over AOwner with the record, shown modally when it has a tab to show; otherwise its messages
// are let out by one turn of the event loop. False when no form was shown. ASessionsHttp: the HTTP-client sessions
// of its pages (none: the application's).
bool AfficherFicheConfigAdminWindows(QWidget* AOwner, const TypeParamConfigAdminWindows& AParametres,
                                     bool AAdministrateur, const IPtr<IInterface>& ASessionsHttp = nullptr);
