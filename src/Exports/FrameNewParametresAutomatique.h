#pragma once
// The frame that edits one trigger of an automatic task: the activation box, the hour of the first run and the
// repetition interval (or, in event mode, at each closing or at each save of the base), optionally the data to
// export and the data-exchange service that runs the task, and a button that runs it at once. The owner loads
// the stored trigger into it and reads the edited values back; the frame talks to no server.
//
// An interval the table does not hold (stored by another version or by hand) gets a row of its own, so that it
// shows as it is and is saved back unchanged.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dessin/Canevas.h"
#include "Exports/ListeServiceEchangeData.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"
#include "Texte/Dates/Duree.h"

#include <QList>
#include <QString>
#include <functional>

class TQzButton;
class TQzCheckBox;
class TQzComboBox;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzPanelEdit;
class TQzRadioButton;
class TQzSkinPanel;

ORQ_TEXTE(FrameNewParametresAutomatique_RS_TesterMaintenant, "Tester maintenant")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_AChaqueFermeture, "A chaque fermeture")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_AChaqueEnregistrement, "A chaque enregistrement")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_PremierDeclenchementA, "Premier déclenchement à")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_ExportToutesLes, "Export toutes les")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_ChoixDonneesExport, "Choix des données à exporter")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_ActiverExportAuto, "Activer l'export automatique")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_ActiverExportAutoAuTraversDe,
          "Activer l'export automatique de données au travers de")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_5Minutes, "5 minutes")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_QuartDHeure, "1/4 d'heure")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_DemiHeure, "1/2 heure")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_1Heure, "1 heure")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_NHeures_D, "%d heures")
ORQ_TEXTE(FrameNewParametresAutomatique_RS_NMinutes_D, "%d minutes")

// One row of an interval table.
struct TypeIntervalleTacheAuto {
  int32_t Minutes = 0;
  QString Libelle;
};

class TFrameNewParametresAuto : public TQzSkinFrame {
 public:
  using TSurActivation = std::function<bool(bool ACoche)>;
  using TSurService = std::function<void(const QString& AIdService)>;

  explicit TFrameNewParametresAuto(QWidget* AOwner = nullptr);
  ~TFrameNewParametresAuto() override;

  // The short table (16 rows, from 5 minutes) or the long one (12 rows, from 2 hours).
  static QList<TypeIntervalleTacheAuto> TableIntervalles(bool ACourte);

  void Initialiser(bool ASurEvenement, std::function<void()> ASurChangement, TSurActivation ASurActivation,
                   TSurService ASurService, const IPtr<IGestionListeServiceEchangeData>& AServices,
                   TNotifyEvent ASurTester, bool AFrequencesCourtes, bool ADispositionCompacte,
                   bool AAvecChoixDonnees);
  void SetActivable(bool AActivable);
  // The other controls are usable only while the activation box is ticked and enabled.
  void MettreAJourEtats();
  void SetLibelleActivation(const QString& ALibelle);
  void SetSurFermeture(bool ASurFermeture);
  bool SetActif(bool AActif);
  void SetHeure(TDateTime AHeure);
  void SetIntervalle(int32_t AMinutes);
  int32_t GetIntervalle() const;
  const TypeFiltresImportExport& GetFiltres() const { return FFiltres; }
  void SetFiltres(const TypeFiltresImportExport& AFiltres);
  bool Actif() const { return FActif; }
  bool SurFermeture() const { return FSurFermeture; }
  TDateTime Heure() const { return FHeure; }
  // The rows the interval combo offers.
  const QList<TypeIntervalleTacheAuto>& Intervalles() const { return FIntervalles; }
  // Its controls in the order a reader meets them: the activation, the data choice, the hour, the interval.
  QList<QWidget*> OrdreTabulation() const;

  // The handlers of the controls.
  void CheckBoxActiverClick();
  void ParamsAutomatiqueClick(QObject* ASender);
  void PanelHeureExportClick();
  void BtnChoixDonneesExportClick();
  void ButtonTesterClick();
  void RafraichirServices();

  TQzLabel* LblDeclencherA;
  TQzLabel* LblRepetitionToutesLes;
  TQzLabel* LblChoixDonneesExport;
  TQzButton* ButtonTester;
  TQzRadioButton* RadioFermeture;
  TQzRadioButton* RadioSave;
  TQzPanelEdit* PanelHeureExport;
  TQzComboBox* CBFrequence;
  TQzSkinPanel* PanelHaut;
  TQzSkinPanel* PanelActivation;
  TQzCheckBox* CheckBoxActiver;
  TQzComboBox* CBServicesData;
  TQzSkinPanel* PanelHautDroit;
  TQzFlatBoutonImage* BtnChoixDonneesExport;

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  class TNotifServices;

  void Disposer(bool ADispositionCompacte);
  // The first row of those minutes, or the row added for them.
  int32_t LigneDesMinutes(int32_t AMinutes);
  int32_t MinutesDeLaLigne(int32_t ALigne) const;
  void Changement() const;
  // A row of the services combo: the service's image from the image cache, then its display name (in silver when
  // the list reports it unavailable).
  void DessinerService(ICanvas& ACanvas, int32_t AIndex, const TRect& ARect);

  bool FSurEvenement = true;
  bool FFrequencesCourtes = false;
  std::function<void()> FSurChangement;
  TSurActivation FSurActivation;
  TNotifyEvent FSurTester;
  TSurService FSurService;
  IPtr<IGestionListeServiceEchangeData> FServices;
  IPtr<INotifListeServiceEchangeData> FNotif;
  bool FAvecChoixDonnees = false;
  bool FActif = false;
  bool FSurFermeture = false;
  TDateTime FHeure = 0;
  TypeDuree FIntervalle = 0;
  TypeFiltresImportExport FFiltres;
  QList<TypeIntervalleTacheAuto> FIntervalles;
  bool FActivationAlignee = false;
};
