#pragma once
// TQzControleCollectionAffichage shows one display collection as a strip of tabs (TGraphicTab), one per shown
// display. A click activates the display; hovering a text tab for 1.5 s, or its context menu, opens a menu of
// its sub-displays; an address of identifiers selects a display deep in the tree. Captions become their short
// form, then tabs shrink, when room is short; in customisation mode each tab shows the check box of its
// display. One hover timer (TUTabTimer, 100 ms) serves every tab of every strip; it watches its tab through a
// QPointer, and its clock, cursor and application state can be replaced by tests.

#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class TQzControleCollectionAffichage;

ORQ_TEXTE(QzControleCollectionAffichage_RS_OubliDescription, " Oubli de la description !")

enum class TOrientationGraphicTab : uint8_t { OGT_Horizontal, OGT_Vertical };

class TGraphicTab : public QWidget {
 public:
  // The tab is placed in the strip; the strip finishes it (TerminerCreation) once its class is complete.
  TGraphicTab(TQzControleCollectionAffichage* AOwner, TObjetAffichage* AObjet);
  ~TGraphicTab() override;

  // The virtual steps of the creation: whether a click on the current tab counts, the caption and size.
  void TerminerCreation();

  TObjetAffichage* ObjetAffichage() const { return FObjetAffichage; }
  TQzControleCollectionAffichage* Controle() const { return FControle; }
  bool SansGlyphe() const { return FSansGlyphe; }
  const QString& Caption() const { return FCaption; }
  const TRect& RectCoche() const { return FRectCoche; }
  bool Survol() const { return FSurvol; }

  bool EstCourant() const { return FObjetAffichage && FObjetAffichage->EstCourant(); }
  // What a click does: asks the strip, then makes the tab's display current; false when refused or impossible.
  bool Choisir();
  // The current tab answers on its text only; APoint in screen coordinates unless AClient.
  bool PointDansOnglet(const QPoint& APoint, bool AClient) const;
  // Empty: the text of the strip's caption variant. Resizes the tab.
  void SetCaption(const QString& ATexte);
  int32_t LargeurTexte(const QString& ATexte) const;
  QString TexteSelonVariante(uint8_t AVariante) const;
  int32_t DecalageCoche() const;
  bool AvecCoche() const;
  void BasculerCoche();
  // The tab's bottom-left corner on the screen, where its menu opens.
  QPoint PointMenu() const;
  static int32_t MargeTexte();

  // The sub-display menu at that point (client coordinates), as the context menu or the hover opens it;
  // false when the point is not on the tab.
  bool OuvrirMenuContextuel(const QPoint& APoint);
  // The menu of the sub-displays, owned by the tab; none when nothing can be built.
  virtual QMenu* CreerMenu();
  // Paints the whole tab.
  void Peindre(ICanvas& ACanvas);

  virtual int32_t LargeurSouhaitee(uint8_t AVariante) const;

 protected:
  virtual void DessinerTexte(ICanvas& ACanvas);
  virtual bool CliquableSiCourant() const { return false; }
  // The cursor may leave the tab without the menu closing.
  virtual bool GarderMenu(const QPoint&) const { return false; }
  virtual void PeindreFond(ICanvas& ACanvas, TColor ACouleur);
  virtual void DessinerSeparateur(ICanvas& ACanvas);
  virtual void PeindreFondCourant(ICanvas& ACanvas);
  virtual void PeindreFondSurvol(ICanvas& ACanvas);
  virtual void PeindreFondNormal(ICanvas& ACanvas);
  virtual void PreparerPolice(ICanvas& ACanvas);
  virtual TRect RectTexte(ICanvas& ACanvas) const;

  void paintEvent(QPaintEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void enterEvent(QEnterEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;

 private:
  friend class TQzControleCollectionAffichage;
  friend class TUTabTimer;
  void QuitterOnglet();
  void MenuItemClick(TObjetAffichage* AObjet);
  void ChangerPPI(int32_t APPI);

  TObjetAffichage* FObjetAffichage;
  TQzControleCollectionAffichage* FControle;
  bool FSansGlyphe;
  QString FCaption;
  std::optional<QPoint> FPointAppui;
  TRect FRectCoche;
  bool FSurvol = false;
  bool FCliquableSiCourant = false;
  TPoliceCanevas FPolice;
  TColor FCouleur = clNone;
};

// The program's one hover timer. It watches one tab at a time and opens the tab's menu once the cursor stayed
// on it for Delai ms; while a menu is open, it closes it when the cursor goes elsewhere than the menu or the
// strip.
class TUTabTimer : public QObject {
 public:
  static constexpr int32_t IntervalleMs = 100;
  static constexpr int32_t DelaiMs = 1500;

  // What the timer reads of the world; tests replace it.
  struct TEnvironnement {
    std::function<int64_t()> Horloge;         // milliseconds
    std::function<QPoint()> PositionCurseur;  // screen coordinates
    std::function<bool()> ApplicationActive;
  };
  static TEnvironnement& Environnement();

  // Created at the first hover, freed with the application object.
  static TUTabTimer* Instance(bool ACreer);

  TGraphicTab* Onglet() const { return FOnglet; }
  bool Actif() const { return FMinuterie.Active(); }
  int64_t Debut() const { return FDebut; }
  TMinuterieFenetre& Minuterie() { return FMinuterie; }
  // One tick.
  void SurvolTimer();

  // Stops the timer and forgets its tab.
  void Arreter();
  // Stops watching (the cursor off the tab ends the hover first).
  static void ArreterSurvol();
  // A sub-display menu is open.
  static bool MenuOuvert();

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  friend class TGraphicTab;
  explicit TUTabTimer(QObject* AParent);
  void Surveiller(TGraphicTab* AOnglet);

  TMinuterieFenetre FMinuterie{this};
  QPointer<TGraphicTab> FOnglet;
  int64_t FDebut = 0;
};

class TQzControleCollectionAffichage : public TQzCustomSkinPanel, public IControleCollectionAffichage {
 public:
  enum class TypeLook : uint8_t { lookMainForm, lookParam };
  using TNotifyQueryActionObjetAffichage =
      std::function<void(TQzControleCollectionAffichage* ASender, TObjetAffichage* AObjet, bool& AActiver)>;
  using TNotifyActionObjetAffichage =
      std::function<void(TQzControleCollectionAffichage* ASender, TObjetAffichage* AObjet)>;
  using TNotifyTreeSettings = std::function<void(TQzControleCollectionAffichage* ASender, TypeTreeMode AMode)>;
  // Makes the tabs of a descendant's class.
  using TClasseOnglet = std::function<TGraphicTab*(TQzControleCollectionAffichage* AOwner, TObjetAffichage* AObjet)>;

  explicit TQzControleCollectionAffichage(QWidget* AParent = nullptr);
  ~TQzControleCollectionAffichage() override;

  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate, OnPageEnter, OnPageLeave;
  TNotifyTreeSettings OnNotifyTreeSettings;
  // The colour set the showing form copies in; the strip itself does not read it.
  TJeuxCouleurs JeuxCouleurs;

  // IControleCollectionAffichage.
  TCollectionAffichage* Collection() const override { return FCollection; }
  void SetCollection(TCollectionAffichage* ACollection) override;
  void Actualiser(bool AConserverOnglets) override;
  TObjetAffichage* AfficherAdresseObjet(const QString& AAdresse, bool AForcer) override;
  bool EstActif() const override { return isEnabled(); }
  void SetActif(bool AActif) override { setEnabled(AActif); }

  TGraphicTab* AfficherAdresse(const QString& AAdresse, bool AForcer);
  TGraphicTab* OngletDe(const TObjetAffichage* AObjet) const;
  TGraphicTab* OngletParID(const QString& AID) const;
  // The tabs in the order of their displays.
  const QList<TGraphicTab*>& Onglets() const { return FOnglets; }

  TOrientationGraphicTab Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationGraphicTab AValeur);
  TypeLook Look() const { return FLook; }
  void SetLook(TypeLook AValeur);
  TypeTreeMode ModeParametrage() const { return FModeParametrage; }
  virtual void SetModeParametrage(TypeTreeMode AMode);
  uint8_t VarianteLibelle() const { return FVarianteLibelle; }
  int32_t LargeurReservee() const { return FLargeurReservee; }
  void SetLargeurReservee(int32_t AValeur) { FLargeurReservee = AValeur; }
  int32_t LargeurOnglets() const { return FLargeurOnglets; }
  // Pairs both strips with each other.
  TQzControleCollectionAffichage* JumelageControleGroupeEtOnglets() const { return FJumelage; }
  void SetJumelageControleGroupeEtOnglets(TQzControleCollectionAffichage* AAutre);
  void SetClasseOnglet(TClasseOnglet AClasse) { FClasseOnglet = std::move(AClasse); }

  virtual TColor CouleurFond() const;
  virtual void LibererOnglets();
  virtual void Disposer();
  // Work groups: the collection holds TGroupeDeTravail displays, each with its TOnglets.
  virtual bool GestionGroupes() const { return true; }
  virtual bool DemanderActivation(TGraphicTab* AOnglet);
  virtual void ActiverOnglet(TGraphicTab* AOnglet, bool AParCode);
  virtual TGraphicTab* CreerOnglets();

  // A menu handed over once closed; freed later.
  void LibererMenu(QMenu* AMenu);
  // The tabs' font follows the strip to its new screen.
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  // Chooses the next tab (APas 1) or the previous one (-1) from the current one, as a click would; false at an
  // end or when the choice is refused. The arrow keys of the strip's direction call it.
  bool ChoisirOngletVoisin(int32_t APas);
  // Vertical: as high as its tabs, so that a scroll area around it reaches them all.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  virtual void VarianteLibelleChangee() {}

  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void focusInEvent(QFocusEvent* AEvenement) override;

 private:
  // While the strip has the keyboard, a screen reader is told the current tab has it.
  void AnnoncerOngletCourant();
  TGraphicTab* NouvelOnglet(TObjetAffichage* AObjet);
  void DisposerHorizontal(int32_t APlace);
  void DisposerVertical();

  TCollectionAffichage* FCollection = nullptr;
  TGroupesDeTravail* FGroupesDeTravail = nullptr;
  TClasseOnglet FClasseOnglet;
  uint8_t FVarianteLibelle = 0;
  int32_t FLargeurReservee = 0;
  QList<TGraphicTab*> FOnglets;
  TypeTreeMode FModeParametrage = TypeTreeMode::tmApplySettings;
  int32_t FLargeurOnglets = 0;
  TOrientationGraphicTab FOrientation = TOrientationGraphicTab::OGT_Horizontal;
  TypeLook FLook = TypeLook::lookMainForm;
  QPointer<TQzControleCollectionAffichage> FJumelage;
  bool FDisposition = false;
  int32_t FHauteurOngletsVerticaux = 0;
};
