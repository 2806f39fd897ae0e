#pragma once
// The console's main window: the dark tool strip at the top (menu buttons on the left, the button panel on the
// right, the strip moving the window), the navigation panel on the left whose tab strip shows the pages of the
// active entity once one gives its display collection, and for now a list of the administered servers, each
// with its name and state text, followed through the servers' change notification and refreshed at idle time.

#include "Console/QzFenetrePrincipaleCommune.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/ServeursAffiches.h"

class QListWidget;
class QToolButton;
class TBorderPanel;
class TQzControleCollectionAffichage;
class TQzPanelTitre;
class TQzToolBar;
class IControleCollectionAffichage;

ORQ_TEXTE(UtilitairesAffichageAdminServeur_RS_MenuFichier, "Fichier")
ORQ_TEXTE(UtilitairesAffichageAdminServeur_RS_MenuConfiguration, "Configuration")

class TFormePrincipaleAdminServeur : public TQzFenetrePrincipaleCommune {
 public:
  // The width of the navigation panel at 96 ppi.
  static constexpr int32_t LargeurBarreNavigation = 210;

  TFormePrincipaleAdminServeur(const IPtr<IServeursAffiches>& serveurs, const QString& titre,
                               QWidget* parent = nullptr, std::function<int64_t()> horloge = {});
  ~TFormePrincipaleAdminServeur() override;

  // The lines shown, "name : state".
  QStringList Lignes() const;
  TQzToolBar* BarreOutils() const { return FBarre; }
  TBorderPanel* PanneauOutils() const { return FPanelOutils; }
  // The tab strip of the navigation panel, where the active entity shows its pages.
  IControleCollectionAffichage* ControleAffichage() const;

 protected:
  void MettreAJourAffichages() override;
  void changeEvent(QEvent* evenement) override;

 private:
  void ConstruireBarreOutils();

  IPtr<IServeursAffiches> FServeurs;
  TBorderPanel* FPanelOutils = nullptr;
  TQzToolBar* FBarre = nullptr;
  TQzPanelTitre* FPanelBoutons = nullptr;
  TQzControleCollectionAffichage* FControleAffichage = nullptr;
  QListWidget* FListe;
  bool FAMettreAJour = true;
};
