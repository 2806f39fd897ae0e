#pragma once
// The update settings frame: whether the program reaches the update service, the automatic-update options, a
// search for an update now and the update service's journal. It works on any update-service client: the console's
// own, shown by the action "Mise à jour ..." in a dialog, and a server's, on the server's page. Every change is
// written through at once. Two layouts: the simple one, and the complete one for a frame created while Ctrl and
// Shift are held.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Menus/MenusActions.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"

#include <QPointer>
#include <functional>

class TQzLabel;
class TQzCustomCheckBoxGroupBox;
class TQzRadioButton;
class TQzCheckBox;
class TQzSkinPanel;
class TQzButton;
class TQzPanelEdit;

ORQ_TEXTE(FrameConfigMaj_RS_gbMajAutomatique, "Activer la mise à jour automatique")
ORQ_TEXTE(FrameConfigMaj_RS_rbMajHeureFixe, "Mettre à jour silencieusement à heure fixe")
ORQ_TEXTE(FrameConfigMaj_RS_rbMajDesQuePossible, "Mettre à jour silencieusement dès que possible")
ORQ_TEXTE(FrameConfigMaj_RS_btnRechercherMaj, "Rechercher les mises à jour maintenant")
ORQ_TEXTE(FrameConfigMaj_RS_btnJournal, "Voir le journal du service de mise à jour")
ORQ_TEXTE(FrameConfigMaj_RS_ServiceMajArrete, "Le service de mise à jour est arrêté.")
ORQ_TEXTE(FrameConfigMaj_RS_ServiceMajDemarrer, "Démarrer le service de mise à jour")
ORQ_TEXTE(FrameConfigMaj_RS_TelechargementInaccessible_S,
          "%s est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet.")
ORQ_TEXTE(FrameConfigMaj_RS_Connecte_S, "%s est connecté au service de mise à jour.")
ORQ_TEXTE(FrameConfigMaj_RS_NonConnecte_S, "%s ne parvient pas à accéder au service de mise à jour.")
ORQ_TEXTE(FrameConfigMaj_RS_cbMajDemarragePrincipal_S, "Mettre à jour à chaque démarrage de %s")
ORQ_TEXTE(FrameConfigMaj_RS_cbMajDemarrageSecondaire, "Mettre à jour à chaque connexion")
ORQ_TEXTE(FrameConfigMaj_RS_MajDisponible_S,
          "Il existe une mise à jour plus récente : %s, nous vous recommandons de l'installer.")
ORQ_TEXTE(ActionMiseAJour_RS_CmdMiseAJour, "Mise à jour ...")
ORQ_TEXTE(ActionMiseAJour_RS_TitreFicheConfigMaj, "Mise à jour")

// The Windows service of the update service, whose stop the frame shows.
inline constexpr char16_t NomServiceSystemeMaj[] = u"MajTalmeoService";

class TFrameConfigMaj : public TQzSkinFrame {
 public:
  explicit TFrameConfigMaj(QWidget* AOwner);
  ~TFrameConfigMaj() override;

  // Binds the frame to a client and fills it; again after the service was started.
  void Initialiser(const IPtr<IClientSvcMaj>& AClientSvcMaj);
  IClientSvcMaj* Client() const { return FClientSvcMaj.get(); }
  bool ModeComplet() const { return FModeComplet; }

  // The keys held, read at creation and at the journal's click (the keyboard's state by default).
  static std::function<Qt::KeyboardModifiers()>& Modificateurs();
  // Whether the update service's system service exists and is stopped (the service manager's answer by default).
  static std::function<bool()>& ServiceMajArrete();
  // Starts the update service's system service (through the elevated mode by default).
  static std::function<void()>& DemarrerServiceMaj();
  // Opens the journal window over the source with those categories (empty: all).
  static std::function<void(const IPtr<ISourceJournalEvenements>&, const QStringList&)>& OuvrirJournal();

  TQzLabel* LabelConnecte = nullptr;
  TQzLabel* LabelMeilleureVersion = nullptr;
  TQzLabel* hlAction = nullptr;
  TQzCustomCheckBoxGroupBox* gbMajAutomatique = nullptr;
  TQzRadioButton* rbMajHeureFixe = nullptr;
  TQzRadioButton* rbMajDesQuePossible = nullptr;
  TQzCheckBox* cbMajDemarrage = nullptr;
  TQzSkinPanel* PanelMajHeureFixe = nullptr;
  TQzCheckBox* cbMajHeureFixe = nullptr;
  TQzCheckBox* cbMajDesQuePossible = nullptr;
  QWidget* PanelBoutons = nullptr;
  TQzButton* btnRechercherMaj = nullptr;
  TQzButton* btnJournal = nullptr;
  TQzPanelEdit* edHeureMaj = nullptr;

  void SurModifMajAutomatique();
  // The hour edited in place, then written through.
  void edHeureMajClick();
  // Applies an hour edited (a time of day) and its text.
  void AppliquerHeure(TDateTime AHeure, const QString& ATexte);
  void btnRechercherMajClick();
  void btnJournalClick();

 private:
  void AfficherParam(const TypeParamClientSvcMaj& AParam);
  TypeParamClientSvcMaj LireParam() const;
  void MettreAJourActivation();
  void AfficherMeilleureVersion();
  void AfficherEtat(const QString& ATexte, TColor ACouleur);

  IPtr<IClientSvcMaj> FClientSvcMaj;
  QString FNomApplication;
  bool FMajHeureFixe = false;
  bool FMajDerniereVersion = false;
  int32_t FHeureMaj = 0;
  bool FModeComplet = false;
};

// "Mise à jour ...": the update settings of the console's own client in a dialog.
class TAction_MiseAJour : public TActionMenu {
 public:
  explicit TAction_MiseAJour(QObject* AOwner);
  virtual void Executer();
};

// The console's update-service clients registered (IClientSvcMaj and IClientSvcMajSecondaire, one object) over
// its low-level client, and the journal's events allowed in the event-log viewer; none when there is no low-level
// client. RetirerClientSvcMajConsole removes them.
IPtr<TClientSvcMajGraphiqueSecondaire> EnregistrerClientSvcMajConsole(const IPtr<IClientBasNiveauSvcMaj>& AClient,
                                                                      std::function<void()> ATerminaison);
void RetirerClientSvcMajConsole();
// The journal's events allowed in the event-log viewer.
void AutoriserEvenementsSvcMaj();
