#include "Console/FormePrincipaleAdminServeur.h"

#include "CommunProduits/Affichage/QzControleCollectionAffichage.h"
#include "CommunProduits/Affichage/QzStyleElements.h"
#include "CommunProduits/Affichage/TuningEcranPrincipaux2022.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(const IPtr<IServeursAffiches>& serveurs,
                                                           const QString& titre, QWidget* parent,
                                                           std::function<int64_t()> horloge)
    : TQzFenetrePrincipaleCommune(parent, std::move(horloge)), FServeurs(serveurs) {
  setObjectName(QStringLiteral("FormePrincipaleAdminServeur"));
  setWindowTitle(titre);
  resize(640, 420);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);

  auto* pilotage = new QWidget(this);
  auto* dispositionPilotage = new QHBoxLayout(pilotage);
  dispositionPilotage->setContentsMargins(0, 0, 0, 0);
  auto* barreNavigation = new QWidget(pilotage);
  barreNavigation->setObjectName(QStringLiteral("PanelBarreNavigation"));
  barreNavigation->setFixedWidth(ScaleSelonPPI(LargeurBarreNavigation, PPIControle(this)));
  auto* dispositionNavigation = new QVBoxLayout(barreNavigation);
  dispositionNavigation->setContentsMargins(12, 0, 0, 0);
  FControleAffichage = new TQzControleCollectionAffichage(barreNavigation);
  FControleAffichage->SetOrientation(TOrientationGraphicTab::OGT_Vertical);
  dispositionNavigation->addWidget(FControleAffichage);
  dispositionPilotage->addWidget(barreNavigation);
  FListe = new QListWidget(pilotage);
  FListe->setObjectName(QStringLiteral("ListeServeurs"));
  dispositionPilotage->addWidget(FListe);
  disposition->addWidget(pilotage);

  ConstruireBarreOutils();
  if (FServeurs) FServeurs->SetSurChangement([this] { FAMettreAJour = true; });
  MettreAJourAffichages();
}

TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() {
  if (FServeurs) FServeurs->SetSurChangement({});
}

// The menu buttons on the left and the button panel on the right share the strip's dark colour.
void TFormePrincipaleAdminServeur::ConstruireBarreOutils() {
  FPanelOutils = new TBorderPanel(this);
  FPanelOutils->setObjectName(QStringLiteral("PanelOutils"));
  auto* disposition = new QHBoxLayout(FPanelOutils);
  disposition->setContentsMargins(0, 0, 0, 0);
  FBarre = new TQzToolBar(FPanelOutils);
  FBarre->setObjectName(QStringLiteral("MainToolBar"));
  FBarre->AjouterBouton(UtilitairesAffichageAdminServeur_RS_MenuFichier);
  FBarre->AjouterBouton(UtilitairesAffichageAdminServeur_RS_MenuConfiguration);
  FPanelBoutons = new TQzPanelTitre(FPanelOutils);
  FPanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
  disposition->addWidget(FBarre);
  disposition->addStretch(1);
  disposition->addWidget(FPanelBoutons);
  FBarre->JeuCouleurs = JeuCouleursNeutre();
  AppliquerCouleursBarre(FBarre, {FPanelOutils}, {FPanelBoutons},
                         FPanelBoutons->findChildren<TQzFlatBoutonImage*>(Qt::FindDirectChildrenOnly));
  AppliquerEtatActivationBarre(FBarre, isActiveWindow());
}

IControleCollectionAffichage* TFormePrincipaleAdminServeur::ControleAffichage() const { return FControleAffichage; }

void TFormePrincipaleAdminServeur::changeEvent(QEvent* evenement) {
  TQzFenetrePrincipaleCommune::changeEvent(evenement);
  TraiterMessageCadre(this, evenement, FBarre);
}

QStringList TFormePrincipaleAdminServeur::Lignes() const {
  QStringList lignes;
  for (int i = 0; i < FListe->count(); ++i) lignes << FListe->item(i)->text();
  return lignes;
}

void TFormePrincipaleAdminServeur::MettreAJourAffichages() {
  if (!FAMettreAJour) return;
  FAMettreAJour = false;
  FListe->clear();
  if (!FServeurs) return;
  for (const auto& serveur : FServeurs->Serveurs())
    FListe->addItem(serveur.Nom + QStringLiteral(" : ") + serveur.Etat);
}
