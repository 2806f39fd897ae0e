#pragma once
// The server bar of the main window: one tile per administered server, sorted by name with the user's locale
// ignoring case, under the tile of the entity held apart from the list when the set of servers has one. A click
// makes a tile's entity the active one (the set of servers tells its subscribers); a server tile shows the
// server's state and offers "Modifier les libellés ..." and "Supprimer" in its context menu. When the tiles do
// not fit, two arrows scroll them.

#include "Console/GestionServeursAdministres.h"
#include "Console/ActionsAssistance/UtilAffichageListeActions.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TBarreServeursAdministrables;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzPopupMenu;

ORQ_TEXTE(ControleServeurAdministrable_RS_ModifierLibelles, "Modifier les libellés ...")
ORQ_TEXTE(ControleServeurAdministrable_RS_SupprimerServeur, "Supprimer")

// The picture of a resource of the program (":/images/<name>.png"); empty when the program has none.
QPixmap ImageRessourceConsole(const QString& ANom);

class TCustomControleServeurAdministrable : public QWidget {
 public:
  TCustomControleServeurAdministrable(TBarreServeursAdministrables* ABarre);

  void Lier(TEntiteAdministrable* AEntite, const QString& ANomImage, const TJeuxCouleurs& AJeuxCouleurs,
            TColor ACouleurSelection, bool AAvecEtat);
  TEntiteAdministrable* Entite() const { return FEntite; }
  bool Selectionne() const { return FSelectionne; }
  void SetSelectionne(bool ASelectionne);
  QString Libelle() const;
  QString LibelleEtat() const;
  // The second line under the name, which tells apart two servers of the same name (empty: none).
  QString Distinction() const;
  bool DistinctionVisible() const;
  bool ImageEtatVisible() const;
  // Fits the tile to its parent's width and lays out its parts.
  void Disposer();
  virtual void MettreAJourTextes();

 protected:
  void AppliquerAspect(bool AEnGras);
  // The hovered look again from where the pointer is now: a menu that held the mouse kept the tile from hearing that
  // the pointer left.
  void RevoirSurvol();
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void enterEvent(QEnterEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void Cliquer();

  TBarreServeursAdministrables* FBarre;
  TEntiteAdministrable* FEntite = nullptr;
  QLabel* FImage;
  TQzLabel* FLibelle;
  TQzLabel* FLibelleDistinction;
  QLabel* FImageEtat;
  TQzLabel* FLibelleEtat;
  TJeuxCouleurs FJeuxCouleurs;
  TColor FCouleurSelection = clWhite;
  bool FAvecEtat = false;
  bool FSelectionne = false;
};

class TControleServeurAdministrable : public TCustomControleServeurAdministrable {
 public:
  TControleServeurAdministrable(TBarreServeursAdministrables* ABarre, TGestionServeurAdministre* AServeur,
                                bool AOcculterModificationLibelles);
  ~TControleServeurAdministrable() override;

  TGestionServeurAdministre* Serveur() const { return FServeur; }
  void MettreAJourTextes() override;
  TListeActions* Actions() const { return FActions; }
  TActionMenu* ActionModifierLibelles() const { return FActionModifierLibelles; }
  TActionMenu* ActionSupprimer() const { return FActionSupprimer; }
  TQzPopupMenu* Menu() const { return FMenu; }
  // Rebuilds the context menu from the actions (before it opens at APoint, screen coordinates).
  void ConstruireMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IAbonneGestionServeurAdministre> FRelais;
  TQzPopupMenu* FMenu;
  TListeActions* FActions;
  TActionMenu* FActionModifierLibelles;
  TActionMenu* FActionSupprimer;
  bool FOcculterModificationLibelles;
};

// The tile of the entity held apart: no state row.
class TControleInstanciateurServeur : public TCustomControleServeurAdministrable {
 public:
  using TCustomControleServeurAdministrable::TCustomControleServeurAdministrable;
};

class TBarreServeursAdministrables : public QWidget {
 public:
  static constexpr int32_t Espacement = 5;

  explicit TBarreServeursAdministrables(QWidget* AOwner);
  ~TBarreServeursAdministrables() override;

  // Once; AHautDepart: the top of the entity's tile (the tool bar's height).
  void Initialiser(const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurFond,
                   const IPtr<IGestionServeursAdministres>& AGestionServeurs,
                   const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere, bool AOcculterModificationLibelles,
                   int32_t AHautDepart);
  bool Initialise() const { return static_cast<bool>(FGestionServeurs); }
  void SelectionnerControle(TCustomControleServeurAdministrable* ATuile, bool ANotifier);
  void ActualiserServeur(const QString& ACle);
  void Disposer();

  // The server tiles in display order.
  QList<TControleServeurAdministrable*> TuilesTriees() const;
  TControleServeurAdministrable* Tuile(const TGestionServeurAdministre* AServeur) const;
  TControleInstanciateurServeur* TuileEntite() const { return FTuileEntite; }
  TCustomControleServeurAdministrable* TuileSelectionnee() const;
  TQzFlatBoutonImage* FlecheHaut() const { return FFlecheHaut; }
  TQzFlatBoutonImage* FlecheBas() const { return FFlecheBas; }
  int32_t Decalage() const { return FDecalage; }
  const QIcon& Bouclier() const { return FBouclier; }
  TColor CouleurFond() const { return FCouleurFond; }
  IPtr<IGestionServeursAdministres> GestionServeurs() const { return FGestionServeurs; }
  IPtr<IGestionTraitementDiffere> GestionTraitementDiffere() const { return FGestionTraitementDiffere; }

  // The edit of a server's name and description (the main window's labels form).
  std::function<void(TGestionServeurAdministre*)> SurModifierLibelles;

  // Subscriber of the set of servers.
  void SurAjoutServeur(TGestionServeurAdministre* AServeur);
  // The labels of every tile again (two servers of the same name are told apart), then the layout.
  void MettreAJourTextesTuiles();
  void SurSuppressionServeur(TGestionServeurAdministre* AServeur);
  void SurChangementServeurActif(TEntiteAdministrable* ANouvelle);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  void AjouterTuile(TGestionServeurAdministre* AServeur, bool ASelectionner);
  void Defiler(int32_t APas);

  QList<TControleServeurAdministrable*> FTuiles;
  TControleInstanciateurServeur* FTuileEntite = nullptr;
  TJeuxCouleurs FJeuxCouleurs;
  TColor FCouleurFond = clGrayText;
  IPtr<IGestionServeursAdministres> FGestionServeurs;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IAbonneGestionServeursAdministres> FRelais;
  int32_t FHautDepart = 0;
  bool FOcculterModificationLibelles = false;
  TQzFlatBoutonImage* FFlecheHaut;
  TQzFlatBoutonImage* FFlecheBas;
  int32_t FDecalage = 0;
  QIcon FBouclier;
};
