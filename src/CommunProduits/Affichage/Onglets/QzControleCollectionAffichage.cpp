#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Objets/CollectionFabriqueAdresse.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleHints>
#include <chrono>
#include <cmath>

namespace {

// Narrowest text tab before shrinking, in pixels whatever the screen.
constexpr int32_t LargeurMinOngletTexte = 40;
constexpr int32_t HauteurBaseOngletsGroupes = 30;

// The grey palette entries the tabs use.
TColor GrisOnglets(int AEntree) { return NuancesGris()[static_cast<size_t>(AEntree)]; }

void CocherDescendantsAffichage(TObjetAffichage* AObjet, bool ACoche) {
  if (!AObjet->SousCollection()) return;
  for (TObjetAffichage* o : AObjet->SousCollection()->Elements()) {
    if (!o) continue;
    o->SetChecked(ACoche);
    CocherDescendantsAffichage(o, ACoche);
  }
}

void DonnerModeAffichages(TCollectionAffichage* ACollection, TypeTreeMode AMode) {
  if (!ACollection) return;
  for (TObjetAffichage* o : ACollection->Elements()) {
    if (!o) continue;
    o->SetModeParametrage(AMode);
    DonnerModeAffichages(o->SousCollection(), AMode);
  }
}

// One menu item per shown display of ACollection, its sub-displays in a sub-menu.
void ConstruireMenuAffichages(TGraphicTab* AOnglet, QMenu* AMenu, TCollectionAffichage* ACollection,
                              const std::function<void(TObjetAffichage*)>& AClic) {
  if (!ACollection) return;
  for (TObjetAffichage* o : ACollection->Elements()) {
    if (!o || !o->EstAffiche()) continue;
    const QString caption =
        o->Libelle.isEmpty() ? o->ID + QzControleCollectionAffichage_RS_OubliDescription.Texte() : o->Libelle;
    const QImage* image = o->Image();
    const QIcon icone = image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
    TCollectionAffichage* sous = o->SousCollection();
    if (sous && sous->ADesElementsVisiblesChecked()) {
      QMenu* sousMenu = AMenu->addMenu(icone, caption);
      sousMenu->setProperty("IdAffichage", o->ID);
      ConstruireMenuAffichages(AOnglet, sousMenu, sous, AClic);
    } else {
      QAction* action = AMenu->addAction(icone, caption);
      action->setProperty("IdAffichage", o->ID);
      QObject::connect(action, &QAction::triggered, AOnglet, [AClic, o] { AClic(o); });
    }
  }
}

// A screen reader reads the strip as a list of page tabs, the current one selected: the tabs are drawn, not Qt's.
// A tab is named by its caption.
class TAccessibleOnglet : public QAccessibleWidget {
 public:
  explicit TAccessibleOnglet(TGraphicTab* AOnglet) : QAccessibleWidget(AOnglet, QAccessible::PageTab) {}
  QString text(QAccessible::Text AGenre) const override {
    if (AGenre == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const TGraphicTab*>(widget())->Caption();
    return QAccessibleWidget::text(AGenre);
  }
  QAccessible::State state() const override {
    QAccessible::State etat = QAccessibleWidget::state();
    etat.selectable = true;
    etat.selected = static_cast<const TGraphicTab*>(widget())->EstCourant();
    etat.focused = etat.selected && widget()->parentWidget() && widget()->parentWidget()->hasFocus();
    return etat;
  }
};

// The strip takes the keyboard for its tabs: as a toolkit's tab bar, its focused child is the current tab, which a
// screen reader reads (the strip itself has no caption).
class TAccessibleListeOnglets : public QAccessibleWidget {
 public:
  explicit TAccessibleListeOnglets(TQzControleCollectionAffichage* AControle)
      : QAccessibleWidget(AControle, QAccessible::PageTabList) {}
  QAccessibleInterface* focusChild() const override {
    if (TGraphicTab* onglet = OngletSelectionne(); onglet && widget()->hasFocus())
      return QAccessible::queryAccessibleInterface(onglet);
    return QAccessibleWidget::focusChild();
  }

 private:
  TGraphicTab* OngletSelectionne() const {
    for (TGraphicTab* onglet : static_cast<const TQzControleCollectionAffichage*>(widget())->Onglets())
      if (onglet->EstCourant() && onglet->isVisible()) return onglet;
    return nullptr;
  }
};

QAccessibleInterface* FabriqueAccessibleOnglets(const QString&, QObject* AObjet) {
  if (auto* onglet = dynamic_cast<TGraphicTab*>(AObjet)) return new TAccessibleOnglet(onglet);
  if (auto* controle = dynamic_cast<TQzControleCollectionAffichage*>(AObjet))
    return new TAccessibleListeOnglets(controle);
  return nullptr;
}

// An interface asked while the widget was still being built (its base class only, as the toolkit's own events do,
// screen reader or not) is the plain one: it is made again once the widget is whole.
void InstallerAccessibiliteOnglets(QWidget* AWidget, QAccessible::Role ARole) {
  static const bool installee = [] {
    QAccessible::installFactory(&FabriqueAccessibleOnglets);
    return true;
  }();
  (void)installee;
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(AWidget);
  if (interface && interface->role() != ARole) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

}  // namespace

// --- Hover timer ---

TUTabTimer::TUTabTimer(QObject* AParent) : QObject(AParent) {}

TUTabTimer::TEnvironnement& TUTabTimer::Environnement() {
  static TEnvironnement environnement{[] {
                                        return std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now().time_since_epoch())
                                            .count();
                                      },
                                      [] { return QCursor::pos(); },
                                      [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }};
  return environnement;
}

TUTabTimer* TUTabTimer::Instance(bool ACreer) {
  static QPointer<TUTabTimer> instance;
  if (!instance && ACreer && QCoreApplication::instance()) instance = new TUTabTimer(QCoreApplication::instance());
  return instance;
}

void TUTabTimer::Surveiller(TGraphicTab* AOnglet) {
  if (!FMinuterie.Active()) {
    FDebut = Environnement().Horloge();
    FMinuterie.Demarrer(IntervalleMs);
  }
  FOnglet = AOnglet;
}

void TUTabTimer::Arreter() {
  FMinuterie.Arreter();
  FOnglet = nullptr;
}

void TUTabTimer::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterie.EstMienne(AEvenement))
    SurvolTimer();
  else
    QObject::timerEvent(AEvenement);
}

bool TUTabTimer::MenuOuvert() {
  const TUTabTimer* t = Instance(false);
  if (!t || !t->FOnglet) return false;
  const QWidget* popup = QApplication::activePopupWidget();
  return popup && popup->isVisible() && qobject_cast<const QMenu*>(popup);
}

void TUTabTimer::ArreterSurvol() {
  TUTabTimer* t = Instance(false);
  if (!t) return;
  if (TGraphicTab* onglet = t->FOnglet; onglet && !onglet->PointDansOnglet(Environnement().PositionCurseur(), false))
    onglet->QuitterOnglet();
  t->Arreter();
}

void TUTabTimer::SurvolTimer() {
  TGraphicTab* onglet = FOnglet;
  if (!Environnement().ApplicationActive() || !onglet || !onglet->FSansGlyphe || !onglet->FObjetAffichage) {
    Arreter();
    return;
  }
  const QPoint curseur = Environnement().PositionCurseur();
  if (MenuOuvert()) {
    TQzControleCollectionAffichage* controle = onglet->Controle();
    QWidget* sous = QApplication::widgetAt(curseur);
    const auto dansControle = [curseur](const QWidget* AControle) {
      return AControle && AControle->isVisible() &&
             QRect(AControle->mapToGlobal(QPoint(0, 0)), AControle->size()).contains(curseur);
    };
    const bool surMenu = sous && qobject_cast<QMenu*>(sous->window());
    if (!surMenu && dansControle(controle) && (!sous || sous->window() == controle->window())) {
      if (onglet->PointDansOnglet(curseur, false) || onglet->GarderMenu(onglet->mapFromGlobal(curseur))) return;
    }
    if (!surMenu) {
      // The menu closes itself: no key is sent to the system.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (!dansControle(controle) && !dansControle(controle->JumelageControleGroupeEtOnglets())) {
        FDebut = Environnement().Horloge();
        Arreter();
      }
    }
    return;
  }
  if (onglet->PointDansOnglet(curseur, false) && Environnement().Horloge() - FDebut > DelaiMs)
    onglet->OuvrirMenuContextuel(onglet->mapFromGlobal(curseur));
}

// --- Tab ---

TGraphicTab::TGraphicTab(TQzControleCollectionAffichage* AOwner, TObjetAffichage* AObjet)
    : QWidget(AOwner), FObjetAffichage(AObjet), FControle(AOwner), FSansGlyphe(!AObjet->Glyphe.Initialized()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setEnabled(AObjet->Actif && AOwner->isEnabled());
  if (AOwner->Orientation() == TOrientationGraphicTab::OGT_Horizontal)
    resize(width(), AOwner->height());
  else
    resize(AOwner->width(), height());
  FPolice.Name = QStringLiteral("Tahoma");
  FPolice.Color = clBlack;
  ChangerPPI(PPIControle(AOwner));
}

void TGraphicTab::ChangerPPI(int32_t APPI) {
  FPolice.PixelsPerInch = APPI;
  FPolice.SetSize(10);
  setFont(FPolice.VersQFont());
}

TGraphicTab::~TGraphicTab() {
  if (TUTabTimer* t = TUTabTimer::Instance(false); t && t->Onglet() == this) t->Arreter();
}

void TGraphicTab::TerminerCreation() {
  InstallerAccessibiliteOnglets(this, QAccessible::PageTab);
  FCliquableSiCourant = CliquableSiCourant();
  SetCaption(FObjetAffichage->Libelle);
  FSurvol = false;
}

int32_t TGraphicTab::MargeTexte() { return ScaleDPI(6); }

QString TGraphicTab::TexteSelonVariante(uint8_t AVariante) const {
  if (!FObjetAffichage) return {};
  if (AVariante == 1 && !FObjetAffichage->LibelleCourt.isEmpty()) return FObjetAffichage->LibelleCourt;
  return FObjetAffichage->Libelle;
}

int32_t TGraphicTab::LargeurTexte(const QString& ATexte) const {
  TPoliceCanevas gras = FPolice;
  gras.Style = TFontStyles{TFontStyle::fsBold};
  return std::max(LargeurMinOngletTexte, TMesuresPolice::De(gras)->Largeur(ATexte) + 2 * MargeTexte());
}

int32_t TGraphicTab::DecalageCoche() const {
  return FControle->ModeParametrage() == TypeTreeMode::tmChangeSettings ? height() / 2 : 0;
}

int32_t TGraphicTab::LargeurSouhaitee(uint8_t AVariante) const {
  return (FSansGlyphe ? LargeurTexte(TexteSelonVariante(AVariante)) : height()) + DecalageCoche();
}

void TGraphicTab::SetCaption(const QString& ATexte) {
  FCaption = ATexte.isEmpty() ? TexteSelonVariante(FControle->VarianteLibelle()) : ATexte;
  setAccessibleName(QString(FCaption).remove(u'&'));
  const int32_t taille = std::max(LargeurMinOngletTexte, LargeurSouhaitee(FControle->VarianteLibelle()));
  if (FControle->Orientation() == TOrientationGraphicTab::OGT_Horizontal)
    resize(FSansGlyphe ? taille : height(), height());
  else
    resize(width(), taille);
}

bool TGraphicTab::AvecCoche() const {
  return FControle->ModeParametrage() == TypeTreeMode::tmChangeSettings && FSansGlyphe;
}

bool TGraphicTab::PointDansOnglet(const QPoint& APoint, bool AClient) const {
  const QPoint p = AClient ? APoint : mapFromGlobal(APoint);
  if (EstCourant()) return QRect(0, 0, LargeurTexte(FCaption), height()).contains(p);
  return rect().contains(p);
}

QPoint TGraphicTab::PointMenu() const { return mapToGlobal(QPoint(0, height())); }

void TGraphicTab::BasculerCoche() {
  TObjetAffichage* o = FObjetAffichage;
  if (!o) return;
  o->SetChecked(!o->Checked);
  CocherDescendantsAffichage(o, o->Checked);
  if (TObjetAffichage* parent = o->Parent()) {
    parent->SetChecked(o->Checked);
    if (!o->Checked) {
      const auto& freres = parent->SousCollection()->Elements();
      if (std::any_of(freres.begin(), freres.end(),
                      [](const TObjetAffichage* f) { return f && f->DroitAcces && f->Checked; }))
        parent->SetChecked(true);
    }
  }
  if (TQzControleCollectionAffichage* jumeau = FControle->JumelageControleGroupeEtOnglets()) {
    jumeau->update();
    for (TGraphicTab* t : jumeau->Onglets()) t->update();
  }
  for (TGraphicTab* t : FControle->Onglets()) t->update();
}

// --- Tab painting ---

void TGraphicTab::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  Peindre(canevas);
}

void TGraphicTab::Peindre(ICanvas& ACanvas) {
  if (!FObjetAffichage) return;
  if (EstCourant()) {
    PeindreFondCourant(ACanvas);
  } else if (FSurvol) {
    PeindreFondSurvol(ACanvas);
  } else {
    PeindreFondNormal(ACanvas);
    DessinerSeparateur(ACanvas);
  }
  PreparerPolice(ACanvas);
  FRectCoche = {};
  if (AvecCoche()) {
    const TRect zone{0, 0, static_cast<int32_t>(height() * 2 / 3), height()};
    const int32_t cote = static_cast<int32_t>(ACanvas.TextHeight(QStringLiteral("0")) * 2 / 3);
    FRectCoche = RectAligne(cote, cote, zone, AlignCentreH, AlignCentreV);
    TEtatDessinCoche etat;
    etat.Coche = FObjetAffichage->Checked;
    etat.Actif = isEnabled();
    DessinerCocheGP(ACanvas, FRectCoche, etat);
  }
  if (!FSansGlyphe) {
    TypeInfoChar glyphe = FObjetAffichage->Glyphe;
    glyphe.FontColor = ACanvas.Font.Color;
    const int32_t cote = width() * 3 / 5;
    DessinerCaractereVornFont(ACanvas,
                              RectAligne(cote, cote, TRect{0, 0, width(), height()}, AlignCentreH, AlignCentreV),
                              glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, clNone);
  } else {
    DessinerTexte(ACanvas);
  }
}

void TGraphicTab::PeindreFond(ICanvas& ACanvas, TColor ACouleur) {
  FCouleur = ACouleur;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = ACouleur;
  ACanvas.FillRect(TRect{0, 0, width(), height()});
}

void TGraphicTab::PeindreFondCourant(ICanvas& ACanvas) {
  PeindreFond(ACanvas, FObjetAffichage->CouleurOngletCourant());
}

void TGraphicTab::PeindreFondSurvol(ICanvas& ACanvas) {
  // A display that is no work group has no colour set: it is hovered in the settings grey rather than
  // aborting the paint.
  const auto* groupe = FObjetAffichage->InheritsFrom(TGroupeDeTravail::StaticClass())
                           ? static_cast<const TGroupeDeTravail*>(FObjetAffichage)
                           : nullptr;
  if (FControle->Look() == TQzControleCollectionAffichage::TypeLook::lookMainForm && groupe)
    PeindreFond(ACanvas, groupe->JeuxCouleurs().CouleurMoyen);
  else
    PeindreFond(ACanvas, GrisOnglets(2));
}

void TGraphicTab::PeindreFondNormal(ICanvas& ACanvas) { PeindreFond(ACanvas, GrisOnglets(4)); }

void TGraphicTab::DessinerSeparateur(ICanvas& ACanvas) {
  const TCollectionAffichage* collection = FObjetAffichage->Collection();
  if (!collection || !collection->ObjetAffichageCourant()) return;
  const int32_t position = FObjetAffichage->Position();
  if (position == 0 || position == collection->ObjetAffichageCourant()->Position() + 1) return;
  TGardeCanevas garde(ACanvas);
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Pen.Width = 1;
  if (FControle->ModeParametrage() == TypeTreeMode::tmChangeSettings) {
    ACanvas.Pen.Color = GrisOnglets(6);
    ACanvas.MoveTo(0, 4);
    ACanvas.LineTo(0, height() - 5);
  } else {
    const int32_t h = height() / 2, d = (height() - h) / 2;
    ACanvas.Pen.Color = GrisOnglets(5);
    ACanvas.MoveTo(0, d);
    ACanvas.LineTo(0, d + h);
  }
}

void TGraphicTab::PreparerPolice(ICanvas& ACanvas) {
  ACanvas.Font = FPolice;
  ACanvas.Font.Style = {};
  if (!isEnabled()) {
    ACanvas.Font.Color = CouleurTexte(false);
  } else if (EstCourant()) {
    ACanvas.Font.Style = TFontStyles{TFontStyle::fsBold};
    ACanvas.Font.Color = clWhite;
  } else {
    ACanvas.Font.Color = clBlack;
  }
}

TRect TGraphicTab::RectTexte(ICanvas& ACanvas) const {
  const QSize texte = ACanvas.TextExtent(FCaption);
  TRect r;
  r.Left = 0;
  r.Top = (height() - texte.height()) / 2;
  r.Right = r.Left + std::min(texte.width() + 2 * MargeTexte(), width());
  r.Bottom = r.Top + texte.height();
  if (FControle->ModeParametrage() == TypeTreeMode::tmChangeSettings) {
    const int32_t decalage = DecalageCoche();
    r.Left += decalage;
    r.Right += decalage;
  }
  return r;
}

void TGraphicTab::DessinerTexte(ICanvas& ACanvas) {
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteDansRect(ACanvas, RectTexte(ACanvas), FCaption, 2, ACanvas.Font.Style, 0, clNone);
}

// --- Tab mouse ---

void TGraphicTab::mousePressEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(AEvenement);
    return;
  }
  // On the screen: the strip may scroll or lay its tabs out again between the press and the release.
  FPointAppui = AEvenement->globalPosition().toPoint();
  FControle->MasquerToast();
  if (TUTabTimer* t = TUTabTimer::Instance(false)) t->Arreter();
}

void TGraphicTab::mouseReleaseEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(AEvenement);
    return;
  }
  const QPoint p = AEvenement->position().toPoint();
  const QPoint ecran = AEvenement->globalPosition().toPoint();
  const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  // A press taken by an edit in progress (the press ended it) leaves the release as the click.
  const std::optional<QPoint> appui = std::exchange(FPointAppui, std::nullopt);
  if (appui && (std::abs(ecran.x() - appui->x()) > distance || std::abs(ecran.y() - appui->y()) > distance)) return;
  if (AvecCoche() && p.x() >= FRectCoche.Left && p.x() < FRectCoche.Right && p.y() >= FRectCoche.Top &&
      p.y() < FRectCoche.Bottom) {
    BasculerCoche();
    return;
  }
  Choisir();
}

bool TGraphicTab::Choisir() {
  if (!isEnabled() || !FControle->isEnabled() || (EstCourant() && !FCliquableSiCourant) || !FObjetAffichage)
    return false;
  // The handlers may rebuild the tabs, this one included.
  const QPointer<TGraphicTab> moi(this);
  const QPointer<TQzControleCollectionAffichage> controle(FControle);
  if (!controle->DemanderActivation(this) || !moi) return false;
  if (!ActiverObjetAffichage(FObjetAffichage, false, true) || !moi || !controle) return false;
  controle->ActiverOnglet(this, false);
  return true;
}

void TGraphicTab::enterEvent(QEnterEvent* AEvenement) {
  QWidget::enterEvent(AEvenement);
  if (!isEnabled() || !FControle->isEnabled() || !FObjetAffichage) return;
  FSurvol = true;
  if (FControle->OnPageEnter) FControle->OnPageEnter(FControle, FObjetAffichage);
  if (!EstCourant()) update();
  if (FControle->ModeParametrage() != TypeTreeMode::tmChangeSettings) TUTabTimer::Instance(true)->Surveiller(this);
}

void TGraphicTab::leaveEvent(QEvent* AEvenement) {
  QWidget::leaveEvent(AEvenement);
  QuitterOnglet();
}

void TGraphicTab::QuitterOnglet() {
  if (!isEnabled()) return;
  if (TUTabTimer* t = TUTabTimer::Instance(false); t && !TUTabTimer::MenuOuvert()) {
    t->Arreter();
    if (FControle->OnPageLeave && FObjetAffichage) FControle->OnPageLeave(FControle, FObjetAffichage);
  }
  FSurvol = false;
  if (!EstCourant()) update();
}

void TGraphicTab::contextMenuEvent(QContextMenuEvent* AEvenement) {
  if (OuvrirMenuContextuel(AEvenement->pos()))
    AEvenement->accept();
  else
    AEvenement->ignore();
}

// --- Sub-display menu ---

bool TGraphicTab::OuvrirMenuContextuel(const QPoint& APoint) {
  if (!FSansGlyphe || !PointDansOnglet(APoint, true)) return false;
  QMenu* menu = CreerMenu();
  if (!menu) return false;
  const QPointer<TQzControleCollectionAffichage> controle(FControle);
  connect(menu, &QMenu::aboutToHide, menu, [controle, menu] {
    // After the chosen item ran.
    QMetaObject::invokeMethod(
        menu,
        [controle, menu] {
          TUTabTimer::ArreterSurvol();
          if (controle)
            controle->LibererMenu(menu);
          else
            menu->deleteLater();
        },
        Qt::QueuedConnection);
  });
  menu->popup(PointMenu());
  return true;
}

QMenu* TGraphicTab::CreerMenu() {
  auto* menu = new QMenu(this);
  try {
    const QPointer<TGraphicTab> moi(this);
    ConstruireMenuAffichages(this, menu, FObjetAffichage ? FObjetAffichage->SousCollection() : nullptr,
                             [moi](TObjetAffichage* AObjet) {
                               if (moi) moi->MenuItemClick(AObjet);
                             });
  } catch (...) {
    delete menu;
    if (TUTabTimer* t = TUTabTimer::Instance(false)) t->Arreter();
    return nullptr;
  }
  if (menu->isEmpty()) {
    delete menu;
    return nullptr;
  }
  return menu;
}

void TGraphicTab::MenuItemClick(TObjetAffichage* AObjet) {
  const QPointer<TQzControleCollectionAffichage> controle(FControle);
  if (controle->DemanderActivation(this) && ActiverObjetAffichage(AObjet, true, true) && controle)
    controle->Actualiser(true);
}

// --- Strip ---

TQzControleCollectionAffichage::TQzControleCollectionAffichage(QWidget* AParent) : TQzCustomSkinPanel(AParent) {
  AppliquerStyleElements(this, TStyleElements());
  SetColor(CouleurFondPanneau());
  resize(width(), HauteurBaseOngletsGroupes);
  InstallerAccessibiliteOnglets(this, QAccessible::PageTabList);
}

TQzControleCollectionAffichage::~TQzControleCollectionAffichage() {
  if (FJumelage && FJumelage->FJumelage == this) FJumelage->FJumelage = nullptr;
  LibererOnglets();
}

TColor TQzControleCollectionAffichage::CouleurFond() const { return CouleurFondPanneau(); }

void TQzControleCollectionAffichage::SetOrientation(TOrientationGraphicTab AValeur) {
  if (FOrientation == AValeur) return;
  FOrientation = AValeur;
  // A vertical strip is a list of pages: it takes the focus and answers the arrow keys.
  setFocusPolicy(AValeur == TOrientationGraphicTab::OGT_Vertical ? Qt::StrongFocus : Qt::NoFocus);
  updateGeometry();
  Disposer();
  update();
}

void TQzControleCollectionAffichage::SetLook(TypeLook AValeur) {
  FLook = AValeur;
  Disposer();
  update();
}

void TQzControleCollectionAffichage::SetJumelageControleGroupeEtOnglets(TQzControleCollectionAffichage* AAutre) {
  FJumelage = AAutre;
  if (AAutre) AAutre->FJumelage = this;
}

TGraphicTab* TQzControleCollectionAffichage::NouvelOnglet(TObjetAffichage* AObjet) {
  TGraphicTab* onglet = FClasseOnglet ? FClasseOnglet(this, AObjet) : new TGraphicTab(this, AObjet);
  onglet->TerminerCreation();
  onglet->show();
  return onglet;
}

void TQzControleCollectionAffichage::LibererOnglets() {
  for (TGraphicTab* onglet : std::exchange(FOnglets, {})) {
    // Freed once the event that may be running on it has returned.
    onglet->FObjetAffichage = nullptr;
    onglet->hide();
    onglet->deleteLater();
  }
  if (TUTabTimer* t = TUTabTimer::Instance(false); t && t->Onglet() && t->Onglet()->Controle() == this) t->Arreter();
}

TGraphicTab* TQzControleCollectionAffichage::OngletDe(const TObjetAffichage* AObjet) const {
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->ObjetAffichage() == AObjet) return onglet;
  return nullptr;
}

TGraphicTab* TQzControleCollectionAffichage::OngletParID(const QString& AID) const {
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->ObjetAffichage() && onglet->ObjetAffichage()->ID.toUpper() == AID.toUpper()) return onglet;
  return nullptr;
}

void TQzControleCollectionAffichage::Disposer() {
  if (FDisposition) return;
  FDisposition = true;
  const bool horizontal = FOrientation == TOrientationGraphicTab::OGT_Horizontal;
  const int32_t place = horizontal ? width() - FLargeurReservee : height();
  uint8_t variante = 1;
  for (uint8_t v : {uint8_t{0}, uint8_t{1}}) {
    int32_t somme = 0;
    for (const TGraphicTab* onglet : FOnglets) somme += onglet->LargeurSouhaitee(v);
    if (somme < place) {
      variante = v;
      break;
    }
  }
  const bool changee = variante != FVarianteLibelle;
  FVarianteLibelle = variante;
  if (horizontal)
    DisposerHorizontal(place);
  else
    DisposerVertical();
  FDisposition = false;
  if (changee) VarianteLibelleChangee();
}

void TQzControleCollectionAffichage::DisposerHorizontal(int32_t APlace) {
  FLargeurOnglets = 0;
  int32_t largeurCourant = 0;
  QList<int32_t> largeurs;
  for (TGraphicTab* onglet : FOnglets) {
    onglet->SetCaption({});
    largeurs.append(onglet->width());
    FLargeurOnglets += onglet->width();
    if (onglet->EstCourant()) largeurCourant = onglet->width();
  }
  if (FLargeurOnglets > APlace) {
    const int32_t denominateur = FLargeurOnglets - largeurCourant;
    const double facteur = denominateur < 1 ? 1.0 : double(APlace - largeurCourant) / denominateur;
    for (qsizetype i = 0; i < FOnglets.size(); ++i)
      if (!FOnglets[i]->EstCourant())
        largeurs[i] = std::max(0, static_cast<int32_t>(std::trunc(largeurs[i] * facteur)));
  }
  FLargeurOnglets += FLargeurReservee;
  int32_t haut = 0, hauteur = height();
  if (GestionGroupes()) {
    hauteur = ScaleSelonPPI(HauteurBaseOngletsGroupes, PPIActuel());
    haut = FModeParametrage == TypeTreeMode::tmChangeSettings ? hauteur : 0;
  }
  int32_t x = 0;
  for (qsizetype i = 0; i < FOnglets.size(); ++i) {
    FOnglets[i]->setGeometry(x, haut, largeurs[i], hauteur);
    x += largeurs[i];
  }
}

void TQzControleCollectionAffichage::DisposerVertical() {
  int32_t y = 0;
  for (TGraphicTab* onglet : FOnglets) {
    onglet->setGeometry(0, y, width(), onglet->height());
    onglet->SetCaption({});
    y += onglet->height();
  }
  // What a scroll area around the strip needs to reach every tab.
  if (y != FHauteurOngletsVerticaux) {
    FHauteurOngletsVerticaux = y;
    updateGeometry();
  }
}

QSize TQzControleCollectionAffichage::minimumSizeHint() const {
  if (FOrientation != TOrientationGraphicTab::OGT_Vertical) return TQzCustomSkinPanel::minimumSizeHint();
  return QSize(0, FHauteurOngletsVerticaux);
}

QSize TQzControleCollectionAffichage::sizeHint() const {
  if (FOrientation != TOrientationGraphicTab::OGT_Vertical) return TQzCustomSkinPanel::sizeHint();
  return QSize(TQzCustomSkinPanel::sizeHint().width(), FHauteurOngletsVerticaux);
}

bool TQzControleCollectionAffichage::ChoisirOngletVoisin(int32_t APas) {
  qsizetype courant = -1;
  for (qsizetype i = 0; i < FOnglets.size(); ++i)
    if (FOnglets[i]->EstCourant()) courant = i;
  // From the current tab, the next one (or previous one) that accepts to be chosen; none past the ends.
  for (qsizetype i = courant < 0 ? (APas > 0 ? 0 : FOnglets.size() - 1) : courant + APas;
       i >= 0 && i < FOnglets.size(); i += APas) {
    const QPointer<TGraphicTab> onglet(FOnglets[i]);
    if (!onglet->isEnabled() || !onglet->ObjetAffichage() || onglet->isHidden()) continue;
    return onglet->Choisir();
  }
  return false;
}

void TQzControleCollectionAffichage::focusInEvent(QFocusEvent* AEvenement) {
  TQzCustomSkinPanel::focusInEvent(AEvenement);
  AnnoncerOngletCourant();
}

void TQzControleCollectionAffichage::AnnoncerOngletCourant() {
  if (!QAccessible::isActive() || !hasFocus()) return;
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->EstCourant() && onglet->isVisible()) {
      QAccessibleEvent focus(onglet, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
      return;
    }
}

void TQzControleCollectionAffichage::keyPressEvent(QKeyEvent* AEvenement) {
  const bool vertical = FOrientation == TOrientationGraphicTab::OGT_Vertical;
  int32_t pas = 0;
  switch (AEvenement->key()) {
    case Qt::Key_Up: pas = vertical ? -1 : 0; break;
    case Qt::Key_Down: pas = vertical ? 1 : 0; break;
    case Qt::Key_Left: pas = vertical ? 0 : -1; break;
    case Qt::Key_Right: pas = vertical ? 0 : 1; break;
    default: break;
  }
  if (pas == 0 || AEvenement->modifiers() != Qt::NoModifier) {
    TQzCustomSkinPanel::keyPressEvent(AEvenement);
    return;
  }
  AEvenement->accept();
  ChoisirOngletVoisin(pas);
  AnnoncerOngletCourant();
}

TGraphicTab* TQzControleCollectionAffichage::CreerOnglets() {
  LibererOnglets();
  if (!FCollection) return nullptr;
  const TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  const bool remplacer = isEnabled() && (!courant || !courant->EstAffiche() || !courant->Actif);
  TGraphicTab* resultat = nullptr;
  const auto& elements = FCollection->Elements();
  for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
    TObjetAffichage* o = *it;
    if (!o || !o->EstAffiche()) continue;
    TGraphicTab* onglet = NouvelOnglet(o);
    // The last shown display stands in for a current display that cannot be shown.
    if (FOnglets.isEmpty() && remplacer) FCollection->SetObjetAffichageCourant(o);
    FOnglets.prepend(onglet);
    if (!resultat && o->EstCourant()) resultat = onglet;
  }
  Disposer();
  return resultat;
}

void TQzControleCollectionAffichage::SetCollection(TCollectionAffichage* ACollection) {
  FCollection = ACollection;
  FGroupesDeTravail = GestionGroupes() && ACollection && ACollection->InheritsFrom(TGroupesDeTravail::StaticClass())
                          ? static_cast<TGroupesDeTravail*>(ACollection)
                          : nullptr;
  if (TUTabTimer* t = TUTabTimer::Instance(false)) t->Arreter();
  TGraphicTab* onglet = CreerOnglets();
  if (isEnabled() && onglet) ActiverOnglet(onglet, true);
}

void TQzControleCollectionAffichage::Actualiser(bool AConserverOnglets) {
  if (!FCollection) return;
  if (!AConserverOnglets) {
    QList<TGraphicTab*> anciens = FOnglets;
    QList<TGraphicTab*> nouveaux;
    for (TObjetAffichage* o : FCollection->Elements()) {
      if (!o || !o->EstAffiche()) continue;
      TGraphicTab* onglet = nullptr;
      for (TGraphicTab* ancien : anciens)
        if (ancien->ObjetAffichage() == o) onglet = ancien;
      if (onglet) {
        anciens.removeOne(onglet);
        onglet->setEnabled(o->Actif && isEnabled());
      } else {
        onglet = NouvelOnglet(o);
      }
      nouveaux.append(onglet);
    }
    FOnglets = nouveaux;
    for (TGraphicTab* onglet : anciens) {
      if (TUTabTimer* t = TUTabTimer::Instance(false); t && t->Onglet() == onglet) t->Arreter();
      onglet->FObjetAffichage = nullptr;
      onglet->hide();
      onglet->deleteLater();
    }
  }
  if (TGraphicTab* onglet = OngletDe(FCollection->ObjetAffichageCourant())) {
    Disposer();
    ActiverOnglet(onglet, false);
  }
  Disposer();
}

void TQzControleCollectionAffichage::SetModeParametrage(TypeTreeMode AMode) {
  if (GestionGroupes()) {
    const int32_t h = ScaleSelonPPI(HauteurBaseOngletsGroupes, PPIActuel());
    resize(width(), AMode == TypeTreeMode::tmChangeSettings ? 2 * h : h);
    update();
  }
  FModeParametrage = AMode;
  DonnerModeAffichages(FCollection, AMode);
  if (AMode == TypeTreeMode::tmChangeSettings)
    Actualiser(false);
  else
    SetCollection(FCollection);
  if (OnNotifyTreeSettings) OnNotifyTreeSettings(this, AMode);
}

bool TQzControleCollectionAffichage::DemanderActivation(TGraphicTab* AOnglet) {
  if (!OnQueryPageActivate) return true;
  bool activer = true;
  OnQueryPageActivate(this, AOnglet->ObjetAffichage(), activer);
  return activer;
}

void TQzControleCollectionAffichage::ActiverOnglet(TGraphicTab* AOnglet, bool) {
  update();
  for (TGraphicTab* onglet : FOnglets) {
    onglet->update();
    if (QAccessible::isActive()) {
      QAccessible::State selection;
      selection.selected = true;
      QAccessibleStateChangeEvent changement(onglet, selection);
      QAccessible::updateAccessibility(&changement);
    }
  }
  if (GestionGroupes()) ConvertirObjetAffichage<TGroupeDeTravail>(AOnglet->ObjetAffichage())->Onglets();
  if (OnPageActivate) OnPageActivate(this, AOnglet->ObjetAffichage());
}

TGraphicTab* TQzControleCollectionAffichage::AfficherAdresse(const QString& AAdresse, bool AForcer) {
  const std::optional<QStringList> parties = TFabriqueurAdresseCollection::SplitAdresse(AAdresse);
  if (!parties) return nullptr;
  TObjetAffichage* courant = FCollection ? FCollection->ObjetAffichageCourant() : nullptr;
  TGraphicTab* onglet = OngletParID(parties->first());
  if (!onglet) return nullptr;
  TObjetAffichage* cible = onglet->ObjetAffichage();
  TGraphicTab* resultat = (!courant || courant != cible || AForcer) ? onglet : nullptr;
  for (qsizetype i = 1; i < parties->size() && cible; ++i) {
    if (courant && courant->SousCollection()) courant = courant->SousCollection()->ObjetAffichageCourant();
    const TCollectionAffichage* sous = cible->SousCollection();
    if (!sous) {
      cible = nullptr;
      break;
    }
    TObjetAffichage* trouve = sous->GetItemFromID(parties->at(i));
    cible = trouve ? trouve : sous->ObjetAffichageCourant();
  }
  if (!resultat) return nullptr;
  const QPointer<TGraphicTab> garde(resultat);
  const bool active = cible ? ActiverObjetAffichage(cible, cible != courant, true)
                            : ActiverObjetAffichage(resultat->ObjetAffichage(), true, true);
  if (active && garde) {
    Disposer();
    ActiverOnglet(resultat, true);
  }
  return garde;
}

TObjetAffichage* TQzControleCollectionAffichage::AfficherAdresseObjet(const QString& AAdresse, bool AForcer) {
  const TGraphicTab* onglet = AfficherAdresse(AAdresse, AForcer);
  return onglet ? onglet->ObjetAffichage() : nullptr;
}

void TQzControleCollectionAffichage::LibererMenu(QMenu* AMenu) {
  try {
    if (AMenu) AMenu->deleteLater();
  } catch (...) {
  }
}

void TQzControleCollectionAffichage::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzCustomSkinPanel::ChangerPPIEcran(ANouveau, AAncien);
  for (TGraphicTab* onglet : FOnglets) onglet->ChangerPPI(ANouveau);
  Disposer();
}

void TQzControleCollectionAffichage::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), TColorVersQColor(Color()));
}

void TQzControleCollectionAffichage::resizeEvent(QResizeEvent* AEvenement) {
  TQzCustomSkinPanel::resizeEvent(AEvenement);
  Disposer();
  update();
}

void TQzControleCollectionAffichage::changeEvent(QEvent* AEvenement) {
  TQzCustomSkinPanel::changeEvent(AEvenement);
  if (AEvenement->type() != QEvent::EnabledChange) return;
  for (TGraphicTab* onglet : FOnglets)
    onglet->setEnabled(isEnabled() && onglet->ObjetAffichage() && onglet->ObjetAffichage()->Actif);
  // Only a strip disabled itself (its entity out of reach) forgets its current tab: a window disabled for a
  // while (during a remote call) gives its strip back as it was.
  if (!isEnabled()) {
    if (FCollection && testAttribute(Qt::WA_ForceDisabled)) FCollection->SetObjetAffichageCourant(nullptr);
    if (TUTabTimer* t = TUTabTimer::Instance(false)) t->Arreter();
  }
  Disposer();
}
