/*
 * Draws a column of clickable tiles, one per administered server, and keeps it in step with the
 * set of servers. The set's notices reach the bar, and each server's notices reach its tile,
 * through small relay objects held by the subscriber and unsubscribed when it is destroyed. Texts
 * and layout are separate steps: MettreAJourTextes reads the entity again, then Disposer measures
 * the result, so a change of text has to be followed by a layout. A click goes from the tile to
 * the bar, which moves the selection and notifies the set. The bar must be initialised before
 * servers are shown, and the server objects must outlive their tiles.
 */
#include "Console/ControleServeurAdministrable.h"

#include "Application/Systeme/DroitsWindows.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/ImagePng.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QCollator>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QThread>
#include <QTimer>
#include <algorithm>

// Gives a null pixmap for an empty name, a missing resource or a picture that can't be decoded;
// callers test isNull() to choose another display.
QPixmap ImageRessourceConsole(const QString& ANom) {
  if (ANom.isEmpty()) return {};
  const QString chemin = QStringLiteral(":/images/") + ANom + QStringLiteral(".png");
  if (!QFile::exists(chemin)) return {};
  // Each picture decoded once, as a pixmap read from a file is, in the toolkit's cache of pixmaps.
  const bool filPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
  QPixmap image;
  // QPixmapCache may only be used from the application's main thread, so a call from another
  // thread decodes the picture each time.
  if (filPrincipal && QPixmapCache::find(chemin, &image)) return image;
  // Read as the PNG it is, without the toolkit's image format plugins.
  QFile fichier(chemin);
  if (fichier.open(QIODevice::ReadOnly)) image = QPixmap::fromImage(DecoderPng(fichier.readAll()));
  // A failed decoding is not cached: the next call tries again.
  if (filPrincipal && !image.isNull()) QPixmapCache::insert(chemin, image);
  return image;
}

namespace {

constexpr int32_t MargeHautImageTuile = 10;

// What sets a server apart from another of the same name: a remote one's address and port, the service of one of
// this machine.
QString DistinctionServeur(TGestionServeurAdministre* AServeur) {
  // A server of another type has no address or service to show and gives an empty text, which
  // MettreAJourTextes replaces by a rank.
  const auto* signale = dynamic_cast<const TGestionServeurAdministreSignale*>(AServeur);
  if (!signale) return {};
  if (!signale->IdentifiantServiceWindows().isEmpty()) return signale->IdentifiantServiceWindows();
  if (signale->AdresseServeur().isEmpty()) return {};
  // Port 0 counts as no port: host "alpha" with port 4000 gives "alpha:4000", with port 0 just
  // "alpha".
  return signale->PortServeur() == 0 ? signale->AdresseServeur()
                                     : signale->AdresseServeur() + u':' + QString::number(signale->PortServeur());
}
constexpr int32_t MargeGaucheLibelleTuile = 2;
constexpr int32_t MargeHautLibelleTuile = 3;
constexpr int32_t MargeEtatTuile = 3;

// A tile not selected shows the bar's colour through it.
void ColorerFondTuile(QWidget* AWidget, bool ASelectionne, TColor ACouleur) {
  QPalette palette = AWidget->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(ACouleur));
  AWidget->setPalette(palette);
  // The palette colour is set in both cases, but Qt paints it only while the automatic fill is on.
  AWidget->setAutoFillBackground(ASelectionne);
}

// Relays the notifications of a server to its tile while the tile exists.
class TRelaisTuileServeur : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TRelaisTuileServeur, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  TRelaisTuileServeur(TControleServeurAdministrable* ATuile, TBarreServeursAdministrables* ABarre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FTuile(ATuile), FBarre(ABarre) {}
  // The bar is laid out as a whole here, because the new texts may change the tile's height and so
  // move the tiles below it.
  void SurSignalement(TGestionServeurAdministre*) override {
    if (!FTuile) return;
    FTuile->MettreAJourTextes();
    if (FBarre) FBarre->Disposer();
  }
  void SurChangementEtat(TGestionServeurAdministre*) override { MettreAJour(); }
  void SurModificationLibelles(TGestionServeurAdministre*) override {
    // A new name may meet another tile's: every tile's label is looked at again, and the tiles laid out anew.
    if (FBarre) FBarre->MettreAJourTextesTuiles();
    MettreAJour();
  }

 private:
  // Lays out the tile alone, after its texts, since the layout measures them.
  void MettreAJour() {
    if (!FTuile) return;
    FTuile->MettreAJourTextes();
    FTuile->Disposer();
  }
  // QPointer turns null when the widget is destroyed, so a relay still referenced elsewhere does
  // nothing instead of reaching a dead tile or bar.
  QPointer<TControleServeurAdministrable> FTuile;
  QPointer<TBarreServeursAdministrables> FBarre;
};

// Passes the notices of the set of servers on to the bar while it exists. For a change of active
// server only the new entity matters: the bar finds the old one from its tiles' own flags.
class TRelaisBarreServeurs : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
  ORQ_INTERFACES(TRelaisBarreServeurs, TObjetInterfacable, IAbonneGestionServeursAdministres)

 public:
  explicit TRelaisBarreServeurs(TBarreServeursAdministrables* ABarre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FBarre(ABarre) {}
  void SurAjoutServeur(TGestionServeurAdministre* AGestion) override {
    if (FBarre) FBarre->SurAjoutServeur(AGestion);
  }
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override {
    if (FBarre) FBarre->SurSuppressionServeur(AGestion);
  }
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* ANouvelle, bool) override {
    if (FBarre) FBarre->SurChangementServeurActif(ANouvelle);
  }

 private:
  QPointer<TBarreServeursAdministrables> FBarre;
};

}  // namespace

// ---- Tiles ----------------------------------------------------------------------------------------------------

TCustomControleServeurAdministrable::TCustomControleServeurAdministrable(TBarreServeursAdministrables* ABarre)
    : QWidget(ABarre), FBarre(ABarre) {
  setCursor(Qt::PointingHandCursor);
  FImage = new QLabel(this);
  FLibelle = new TQzLabel(this);
  // Automatic sizing is off because Disposer sets the width and cuts the text to fit it.
  FLibelle->SetAutoSize(false);
  FLibelle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FLibelleDistinction = new TQzLabel(this);
  FLibelleDistinction->SetAutoSize(false);
  FLibelleDistinction->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FLibelleDistinction->hide();
  FImageEtat = new QLabel(this);
  FLibelleEtat = new TQzLabel(this);
  FLibelleEtat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The labels cover much of the tile and receive the mouse in its place; the filter turns a click
  // on them into a click on the tile.
  for (QWidget* enfant : {static_cast<QWidget*>(FImage), static_cast<QWidget*>(FLibelle),
                          static_cast<QWidget*>(FLibelleDistinction), static_cast<QWidget*>(FImageEtat),
                          static_cast<QWidget*>(FLibelleEtat)})
    enfant->installEventFilter(this);
  // Stays hidden until the bar's Disposer has given it a place, so it never shows at the default
  // position.
  hide();
}

void TCustomControleServeurAdministrable::Lier(TEntiteAdministrable* AEntite, const QString& ANomImage,
                                               const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurSelection,
                                               bool AAvecEtat) {
  // The fields come first: AppliquerAspect already runs a layout that reads the entity, the colour
  // and the state flag. The last Disposer is still needed, as MettreAJourTextes changes the texts
  // after that.
  FEntite = AEntite;
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurSelection = ACouleurSelection;
  FAvecEtat = AAvecEtat;
  FImage->setPixmap(ImageRessourceConsole(ANomImage));
  FImageEtat->setVisible(AAvecEtat);
  FLibelleEtat->setVisible(AAvecEtat);
  // Without a state row the name may run over several lines; with one it stays on a single line
  // and is elided.
  if (!AAvecEtat) FLibelle->setWordWrap(true);
  AppliquerAspect(false);
  MettreAJourTextes();
  Disposer();
}

QString TCustomControleServeurAdministrable::Libelle() const { return FLibelle->Caption(); }
QString TCustomControleServeurAdministrable::LibelleEtat() const { return FLibelleEtat->Caption(); }
QString TCustomControleServeurAdministrable::Distinction() const { return FLibelleDistinction->Caption(); }
// isHidden() tells whether the label itself was hidden, whereas isVisible() would also be false
// whenever the tile or the window is not shown.
bool TCustomControleServeurAdministrable::DistinctionVisible() const { return !FLibelleDistinction->isHidden(); }
bool TCustomControleServeurAdministrable::ImageEtatVisible() const { return !FImageEtat->isHidden(); }

void TCustomControleServeurAdministrable::MettreAJourTextes() {
  if (!FEntite) return;
  setToolTip(FEntite->GetInfoBulle());
  FLibelle->SetCaption(FEntite->Nom());
}

// The flag is set before AppliquerAspect, which takes the background from it. An unchanged value
// returns early and so spares a layout, which lets the bar call this on all its tiles at each
// selection.
void TCustomControleServeurAdministrable::SetSelectionne(bool ASelectionne) {
  if (FSelectionne == ASelectionne) return;
  FSelectionne = ASelectionne;
  AppliquerAspect(ASelectionne);
}

// Black bold on the page colour when selected (or hovered), white regular on the bar's colour otherwise.
void TCustomControleServeurAdministrable::AppliquerAspect(bool AEnGras) {
  // The fill follows the selection and not AEnGras: hovering changes the text alone.
  ColorerFondTuile(this, FSelectionne, FCouleurSelection);
  for (TQzLabel* libelle : {FLibelle, FLibelleDistinction, FLibelleEtat}) {
    libelle->SetPoliceCouleur(AEnGras ? clBlack : clWhite);
    QFont police = libelle->font();
    police.setBold(AEnGras);
    libelle->setFont(police);
  }
  // Bold text is wider than regular, so the name has to be elided and the state row centred again.
  Disposer();
}

void TCustomControleServeurAdministrable::RevoirSurvol() {
  if (FSelectionne) return;
  // When the pointer's position is not available the tile counts as not hovered.
  const std::optional<QPoint> curseur = PositionCurseur();
  AppliquerAspect(curseur && isVisible() && rect().contains(mapFromGlobal(*curseur)));
}

// Stacks the parts from top to bottom and ends with the tile's height; the position is left to the
// bar. With a picture 48 high and text lines of 16, the name starts at 10 + 48 + 3 = 61 and ends
// at 77, the state row starts at 80, and the tile is 80 + 16 + 3 = 99 high if the light is no
// taller than the text.
void TCustomControleServeurAdministrable::Disposer() {
  if (!parentWidget()) return;
  const int32_t largeur = parentWidget()->width();
  const QSize tailleImage = FImage->pixmap().isNull() ? QSize(0, 0) : FImage->pixmap().size();
  FImage->setGeometry((largeur - tailleImage.width()) / 2, MargeHautImageTuile, tailleImage.width(),
                      tailleImage.height());
  const int32_t hautLibelle = MargeHautImageTuile + tailleImage.height() + MargeHautLibelleTuile;
  const int32_t largeurLibelle = std::max(0, largeur - MargeGaucheLibelleTuile);
  const QFontMetrics mesures(FLibelle->font());
  int32_t hauteurLibelle = mesures.height();
  // A wrapping name is measured in a rectangle of 10000, high enough not to limit it. Otherwise
  // the text is elided from the entity's full name and not from the label's, so a bar made wider
  // shows more of it again.
  if (FLibelle->wordWrap())
    hauteurLibelle =
        mesures.boundingRect(QRect(0, 0, largeurLibelle, 10000), Qt::TextWordWrap, FLibelle->Caption()).height();
  else
    FLibelle->setText(mesures.elidedText(FEntite ? FEntite->Nom() : FLibelle->text(), Qt::ElideRight, largeurLibelle));
  FLibelle->setGeometry(MargeGaucheLibelleTuile, hautLibelle, largeurLibelle, hauteurLibelle);
  int32_t hauteur = hautLibelle + hauteurLibelle;
  if (!FLibelleDistinction->Caption().isEmpty()) {
    const QFontMetrics mesuresDistinction(FLibelleDistinction->font());
    // Elided in the middle, which keeps both the start of the address and the port at its end.
    FLibelleDistinction->setText(
        mesuresDistinction.elidedText(FLibelleDistinction->Caption(), Qt::ElideMiddle, largeurLibelle));
    FLibelleDistinction->setGeometry(MargeGaucheLibelleTuile, hauteur, largeurLibelle, mesuresDistinction.height());
    hauteur += mesuresDistinction.height();
  }
  if (FAvecEtat) {
    // A hidden light takes no width, so the state text is centred alone.
    const QSize tailleEtat = FImageEtat->isHidden() ? QSize(0, 0) : FImageEtat->pixmap().size();
    const QFontMetrics mesuresEtat(FLibelleEtat->font());
    const QSize tailleTexte(mesuresEtat.horizontalAdvance(FLibelleEtat->Caption()) + 2, mesuresEtat.height());
    const int32_t largeurPaire =
        (tailleEtat.width() > 0 ? tailleEtat.width() + MargeEtatTuile : 0) + tailleTexte.width();
    const int32_t hautEtat = hauteur + MargeEtatTuile;
    // Light and text are centred as one block. In a tile 120 wide, a light of 12 and a text of 52
    // make 12 + 3 + 52 = 67: the light goes to (120 - 67) / 2 = 26 and the text to 26 + 12 + 3 =
    // 41.
    int32_t gauche = (largeur - largeurPaire) / 2;
    if (tailleEtat.width() > 0) {
      FImageEtat->setGeometry(gauche, hautEtat, tailleEtat.width(), tailleEtat.height());
      gauche += tailleEtat.width() + MargeEtatTuile;
    }
    FLibelleEtat->setGeometry(gauche, hautEtat, tailleTexte.width(), tailleTexte.height());
    hauteur = hautEtat + std::max(tailleEtat.height(), tailleTexte.height()) + MargeEtatTuile;
  }
  resize(largeur, hauteur);
}

bool TCustomControleServeurAdministrable::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The type is tested first, as the cast to QMouseEvent is valid only for a mouse event.
  if (AEvenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton) {
    Cliquer();
    // Reported as handled, so that the same release does not go on to the tile's mouseReleaseEvent
    // and count twice.
    return true;
  }
  return QWidget::eventFilter(AObjet, AEvenement);
}

void TCustomControleServeurAdministrable::mouseReleaseEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() == Qt::LeftButton) Cliquer();
  QWidget::mouseReleaseEvent(AEvenement);
}

void TCustomControleServeurAdministrable::enterEvent(QEnterEvent* AEvenement) {
  // A selected tile keeps its bold look whether or not the pointer is over it.
  if (!FSelectionne) AppliquerAspect(true);
  QWidget::enterEvent(AEvenement);
}

void TCustomControleServeurAdministrable::leaveEvent(QEvent* AEvenement) {
  if (!FSelectionne) AppliquerAspect(false);
  QWidget::leaveEvent(AEvenement);
}

void TCustomControleServeurAdministrable::Cliquer() {
  // A click on the tile already selected sends no notification.
  if (!FSelectionne && FBarre) FBarre->SelectionnerControle(this, true);
}

// Builds the context menu's actions and subscribes to the server. AServeur must not be null: it is
// used here, in the destructor and in the actions without a test. The tile does not own it.
TControleServeurAdministrable::TControleServeurAdministrable(TBarreServeursAdministrables* ABarre,
                                                             TGestionServeurAdministre* AServeur,
                                                             bool AOcculterModificationLibelles)
    : TCustomControleServeurAdministrable(ABarre),
      FServeur(AServeur),
      FOcculterModificationLibelles(AOcculterModificationLibelles) {
  FMenu = new TQzPopupMenu(this);
  // Once the tile's menu closed, from the event loop, where the pointer stands then.
  connect(FMenu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { RevoirSurvol(); }); });
  FActions = new TListeActions(this);
  // The shield, when there is one, is the only picture in the list, hence index 0 in the update of
  // the delete action.
  if (!ABarre->Bouclier().isNull()) FActions->Images << ABarre->Bouclier();
  FActionModifierLibelles = FActions->Ajouter(ControleServeurAdministrable_RS_ModifierLibelles);
  FActionModifierLibelles->OnExecute = [this](TActionMenu*) {
    if (FBarre && FBarre->SurModifierLibelles) FBarre->SurModifierLibelles(FServeur);
  };
  // Hidden when the program hides label editing altogether, only greyed while the server can't be
  // reached.
  FActionModifierLibelles->OnUpdate = [this](TActionMenu* AAction) {
    AAction->setVisible(!FOcculterModificationLibelles);
    AAction->setEnabled(!FServeur->EstInaccessible());
  };
  FActionSupprimer = FActions->Ajouter(ControleServeurAdministrable_RS_SupprimerServeur);
  FActionSupprimer->OnExecute = [this](TActionMenu*) {
    if (!FBarre) return;
    const auto gestion = FBarre->GestionServeurs();
    const auto traitements = FBarre->GestionTraitementDiffere();
    if (!gestion || !traitements) return;
    // Removed once the context menu's handler has ended; a server gone meanwhile is not looked for.
    const QString cle = FServeur->IdentifiantUnique();
    // The callback holds its own copies of the interface and the key and does not capture the
    // tile, because removing the server destroys the tile.
    traitements->AjouterCallback(
        [gestion, cle] {
          if (TGestionServeurAdministre* serveur = gestion->ServeurDeCle(cle)) gestion->SupprimerServeur(serveur, true);
        },
        true);
  };
  FActionSupprimer->OnUpdate = [this](TActionMenu* AAction) {
    // A server that is not local can be removed in any state; a local one only while it is
    // inaccessible.
    if (!FServeur->EstLocal()) {
      AAction->setEnabled(true);
      return;
    }
    AAction->setEnabled(FServeur->EstInaccessible());
    const bool serviceInstalle = FServeur->GetEtat()[1] == 2;
    // The bar has a shield only when the process runs without administrator rights, so an
    // administrator sees no icon here.
    const bool bouclier = serviceInstalle && FBarre && !FBarre->Bouclier().isNull();
    AAction->ImageIndex = bouclier ? 0 : -1;
    AAction->setIcon(bouclier ? FBarre->Bouclier() : QIcon());
  };
  // FRelais keeps the relay alive, which frees itself at its last release, and is the very object
  // the destructor unsubscribes.
  FRelais = IPtr<IAbonneGestionServeurAdministre>(CreerInterface<TRelaisTuileServeur>(this, ABarre));
  FServeur->Abonner(FRelais);
}

// Calls the server, which must therefore still exist when its tile is destroyed.
TControleServeurAdministrable::~TControleServeurAdministrable() { FServeur->Desabonner(FRelais); }

// Sets the texts and the light without laying them out. While Lier runs, the tile is not yet in
// the bar's list and its second line is provisional; AjouterTuile reads every tile again once it
// has been added.
void TControleServeurAdministrable::MettreAJourTextes() {
  TCustomControleServeurAdministrable::MettreAJourTextes();
  // Two servers of the same name are told apart on a second line: by their address and port, or the service of a
  // server of this machine; by their rank when even that is the same.
  QString distinction;
  if (FBarre && FServeur) {
    QList<TControleServeurAdministrable*> homonymes;
    for (TControleServeurAdministrable* tuile : FBarre->TuilesTriees())
      if (tuile->Serveur() && tuile->Serveur()->Nom().compare(FServeur->Nom(), Qt::CaseInsensitive) == 0)
        homonymes << tuile;
    if (homonymes.size() > 1) {
      distinction = DistinctionServeur(FServeur);
      // The rank counts all tiles of that name in display order, not just those with the same
      // address. Three servers "Paris" at "alpha:4000", "beta:4000" and "alpha:4000" show
      // "alpha:4000 (1)", "beta:4000" and "alpha:4000 (3)".
      qsizetype memes = 0;
      for (TControleServeurAdministrable* tuile : homonymes)
        if (DistinctionServeur(tuile->Serveur()) == distinction) ++memes;
      if (distinction.isEmpty() || memes > 1)
        distinction = (distinction.isEmpty() ? QString() : distinction + u' ') + u'(' +
                      QString::number(homonymes.indexOf(this) + 1) + u')';
    }
  }
  FLibelleDistinction->SetCaption(distinction);
  FLibelleDistinction->setToolTip(distinction);
  FLibelleDistinction->setVisible(!distinction.isEmpty());
  QString image;
  QString libelle;
  FServeur->GetLibelleEtat(image, libelle);
  // A server that is off or out of reach has no light: its state text stands alone, centred.
  const QPixmap pixmap = ImageRessourceConsole(image);
  FImageEtat->setPixmap(pixmap);
  FImageEtat->setVisible(!pixmap.isNull());
  if (pixmap.isNull()) FImageEtat->resize(0, 0);
  FLibelleEtat->SetCaption(libelle);
}

void TControleServeurAdministrable::ConstruireMenu() {
  // Emptied first, otherwise each opening would add the entries once more.
  FMenu->clear();
  TUtilAffichageListeActions::ConstruireMenu(FActions, FMenu, false);
}

void TControleServeurAdministrable::contextMenuEvent(QContextMenuEvent* AEvenement) {
  // Accepted so that the event does not travel on to the parent widgets.
  AEvenement->accept();
  ConstruireMenu();
  FMenu->Popup(AEvenement->globalPos().x(), AEvenement->globalPos().y());
}

// ---- The bar --------------------------------------------------------------------------------------------------

TBarreServeursAdministrables::TBarreServeursAdministrables(QWidget* AOwner) : QWidget(AOwner) {
  setObjectName(QStringLiteral("BarreServeurs"));
  FFlecheHaut = new TQzFlatBoutonImage(this);
  FFlecheBas = new TQzFlatBoutonImage(this);
  for (auto [fleche, image, texte, pas] : {std::tuple{FFlecheHaut, "ConsoleFlecheHautPlanning", "\u25B2", -1},
                                           std::tuple{FFlecheBas, "ConsoleFlecheBasPlanning", "\u25BC", 1}}) {
    // Without the program's picture the arrow is a glyph of the font.
    if (ImageRessourceConsole(QString::fromLatin1(image)).isNull())
      fleche->SetCaption(QString::fromUtf8(texte));
    else
      fleche->SetImagePng(QString::fromLatin1(image));
    fleche->resize(24, 16);
    fleche->hide();
    // The step is copied under its own name because C++17 does not allow a structured binding to
    // be captured directly.
    fleche->SetOnClick([this, pas = pas](QObject*) { Defiler(pas); });
  }
  // Loaded before any tile exists, since a tile's constructor reads it. It stays null for an
  // administrator.
  if (!EstAdministrateurWindows()) IconeBouclierSysteme(FBouclier);
}

// Unsubscribes first, so that no notice arrives during the teardown. The tiles are deleted here
// because QWidget would delete them only after the bar's members, its reference to the set of
// servers included, are gone, while a tile's destructor still calls its server.
TBarreServeursAdministrables::~TBarreServeursAdministrables() {
  if (FGestionServeurs) FGestionServeurs->Desabonner(FRelais);
  qDeleteAll(FTuiles);
  FTuiles.clear();
}

void TBarreServeursAdministrables::Initialiser(const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurFond,
                                               const IPtr<IGestionServeursAdministres>& AGestionServeurs,
                                               const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                               bool AOcculterModificationLibelles, int32_t AHautDepart) {
  // A second call, or one without a set of servers, changes nothing; a non-null FGestionServeurs
  // is what marks the bar as initialised.
  if (FGestionServeurs || !AGestionServeurs) return;
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurFond = ACouleurFond;
  FGestionServeurs = AGestionServeurs;
  FGestionTraitementDiffere = AGestionTraitementDiffere;
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  FHautDepart = AHautDepart;
  const auto serveurs = FGestionServeurs->Serveurs();
  if (TEntiteAdministrable* entite = FGestionServeurs->EntiteAPart()) {
    FTuileEntite = new TControleInstanciateurServeur(this);
    FTuileEntite->Lier(entite, entite->NomImageGrande(), FJeuxCouleurs, ACouleurFond, false);
    // With servers present nothing is selected at this point: the Disposer at the end then selects
    // the first tile in display order.
    if (serveurs.isEmpty()) SelectionnerControle(FTuileEntite, true);
  }
  FRelais = IPtr<IAbonneGestionServeursAdministres>(CreerInterface<TRelaisBarreServeurs>(this));
  FGestionServeurs->Abonner(FRelais);
  // Added without selection or layout, so that a single layout serves them all.
  for (TGestionServeurAdministre* serveur : serveurs) AjouterTuile(serveur, false);
  Disposer();
}

void TBarreServeursAdministrables::AjouterTuile(TGestionServeurAdministre* AServeur, bool ASelectionner) {
  auto* tuile = new TControleServeurAdministrable(this, AServeur, FOcculterModificationLibelles);
  // Linked before it joins FTuiles: TuilesTriees reads Entite()->Nom() on each tile there without
  // testing for null.
  tuile->Lier(AServeur, AServeur->NomImage(), FJeuxCouleurs, FCouleurFond, true);
  FTuiles << tuile;
  // A newcomer may share its name with a tile already there: both read again (the caller lays them out).
  for (TControleServeurAdministrable* autre : FTuiles) autre->MettreAJourTextes();
  // Selected only once in FTuiles, as SelectionnerControle sets the flags by going through that
  // list.
  if (ASelectionner) SelectionnerControle(tuile, true);
}

// Sorts a copy, so FTuiles keeps the order of arrival. The stable sort leaves equal names in that
// order, which keeps the ranks shown for servers of the same name from changing between calls.
QList<TControleServeurAdministrable*> TBarreServeursAdministrables::TuilesTriees() const {
  QCollator collation;
  collation.setCaseSensitivity(Qt::CaseInsensitive);
  auto tuiles = FTuiles;
  std::stable_sort(tuiles.begin(), tuiles.end(), [&collation](const auto* AGauche, const auto* ADroite) {
    return collation.compare(AGauche->Entite()->Nom(), ADroite->Entite()->Nom()) < 0;
  });
  return tuiles;
}

TControleServeurAdministrable* TBarreServeursAdministrables::Tuile(const TGestionServeurAdministre* AServeur) const {
  for (auto* tuile : FTuiles)
    if (tuile->Serveur() == AServeur) return tuile;
  return nullptr;
}

// The selection is stored only as a flag in each tile; null means that none is selected.
TCustomControleServeurAdministrable* TBarreServeursAdministrables::TuileSelectionnee() const {
  if (FTuileEntite && FTuileEntite->Selectionne()) return FTuileEntite;
  for (auto* tuile : FTuiles)
    if (tuile->Selectionne()) return tuile;
  return nullptr;
}

// Moves the selection to ATuile, or clears it when ATuile is null. The old entity is read before
// the flags change, as it can't be found afterwards. The flags are set before the notification, so
// a notice coming back to SurChangementServeurActif finds the tile already selected and stops
// there. ANotifier is false when the change comes from the set itself.
void TBarreServeursAdministrables::SelectionnerControle(TCustomControleServeurAdministrable* ATuile, bool ANotifier) {
  TCustomControleServeurAdministrable* ancienne = TuileSelectionnee();
  TEntiteAdministrable* ancienneEntite = ancienne ? ancienne->Entite() : nullptr;
  if (FTuileEntite) FTuileEntite->SetSelectionne(FTuileEntite == ATuile);
  for (auto* tuile : FTuiles) tuile->SetSelectionne(tuile == ATuile);
  if (ANotifier && FGestionServeurs)
    FGestionServeurs->NotifierChangementServeurActif(ancienneEntite, ATuile ? ATuile->Entite() : nullptr, true);
}

void TBarreServeursAdministrables::ActualiserServeur(const QString& ACle) {
  for (auto* tuile : FTuiles)
    if (tuile->Serveur()->IdentifiantUnique() == ACle) {
      tuile->MettreAJourTextes();
      tuile->Disposer();
    }
}

void TBarreServeursAdministrables::Disposer() {
  // Without an entity tile the list starts a fifth of the way down; with one, right below that
  // tile.
  int32_t haut = height() / 5;
  if (FTuileEntite) {
    FTuileEntite->move(0, FHautDepart);
    FTuileEntite->Disposer();
    FTuileEntite->show();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a tile at 40 and 100
    // high has bottom 139, and the list starts at 139 + 1 + 5 = 145.
    haut = FTuileEntite->geometry().bottom() + 1 + Espacement;
  }
  const auto tuiles = TuilesTriees();
  int32_t besoin = 0;
  for (auto* tuile : tuiles) {
    // Each tile is laid out first, because its height is known only afterwards. Three tiles of 99
    // need 297 plus two gaps of 5, so 307.
    tuile->Disposer();
    besoin += tuile->height();
  }
  if (!tuiles.isEmpty()) besoin += Espacement * static_cast<int32_t>(tuiles.size() - 1);
  // In a bar 400 high with the list starting at 145, 255 are left: a need of 307 brings up the
  // arrows.
  const bool fleches = besoin > height() - haut;
  if (fleches) {
    FFlecheHaut->move((width() - FFlecheHaut->width()) / 2, haut);
    FFlecheHaut->show();
    haut += FFlecheHaut->height();
    // A provisional place, kept only if no tile is shown; the loop moves the arrow below each tile
    // it places.
    FFlecheBas->move((width() - FFlecheBas->width()) / 2, haut);
    FFlecheBas->show();
  } else {
    // Once everything fits there are no arrows to scroll back with, so a remaining offset would
    // keep the first tiles hidden.
    FDecalage = 0;
    FFlecheHaut->hide();
    FFlecheBas->hide();
  }
  qsizetype derniereAffichee = -1;
  for (qsizetype position = 0; position < tuiles.size(); ++position) {
    auto* tuile = tuiles[position];
    // A tile is placed only if the down arrow still fits below it. Continuing the example, the up
    // arrow takes 16 and the tiles start at 161: 161 + 99 + 16 = 276 and 265 + 99 + 16 = 380 stay
    // under 400, but 369 + 99 + 16 = 484 does not, so the third is hidden. The loop goes on to the
    // end since later tiles may still be visible from an earlier layout.
    if (position < FDecalage || (fleches && haut + tuile->height() + FFlecheBas->height() >= height())) {
      tuile->hide();
      continue;
    }
    tuile->move(0, haut);
    tuile->show();
    haut += tuile->height() + Espacement;
    FFlecheBas->move((width() - FFlecheBas->width()) / 2, haut);
    derniereAffichee = position;
  }
  FFlecheHaut->setEnabled(FDecalage > 0);
  // In that example position 1 is the last one shown, below 2, so the arrow is enabled; after one
  // step down position 2 is shown and it is disabled. With no tiles, -1 < -1 is false as well.
  FFlecheBas->setEnabled(derniereAffichee < tuiles.size() - 1);
  // The selection is looked for among all tiles: one scrolled out of view stays selected.
  if (!TuileSelectionnee()) {
    if (!tuiles.isEmpty())
      SelectionnerControle(tuiles.first(), true);
    else if (FTuileEntite)
      SelectionnerControle(FTuileEntite, true);
  }
}

void TBarreServeursAdministrables::Defiler(int32_t APas) {
  // Only the lower end is bounded here; at the other end Disposer disables the down arrow once the
  // last tile is shown.
  FDecalage = std::max(0, FDecalage + APas);
  Disposer();
}

void TBarreServeursAdministrables::SurAjoutServeur(TGestionServeurAdministre* AServeur) {
  // A server added while the bar is running becomes the active one, unlike those loaded by
  // Initialiser.
  AjouterTuile(AServeur, true);
  Disposer();
}

void TBarreServeursAdministrables::MettreAJourTextesTuiles() {
  for (TControleServeurAdministrable* tuile : FTuiles) tuile->MettreAJourTextes();
  // A second line that comes or goes changes the tiles' heights.
  if (Initialise()) Disposer();
}

void TBarreServeursAdministrables::SurSuppressionServeur(TGestionServeurAdministre* AServeur) {
  auto* tuile = Tuile(AServeur);
  if (!tuile) return;
  // Taken out of the list before it is deleted, so that the reading of names below neither touches
  // a dead tile nor counts it as a namesake. A tile left alone with its name loses its second
  // line.
  FTuiles.removeAll(tuile);
  delete tuile;
  MettreAJourTextesTuiles();
  Disposer();
}

void TBarreServeursAdministrables::SurChangementServeurActif(TEntiteAdministrable* ANouvelle) {
  TCustomControleServeurAdministrable* tuile = nullptr;
  if (FTuileEntite && FTuileEntite->Entite() == ANouvelle) tuile = FTuileEntite;
  for (auto* candidate : FTuiles)
    if (candidate->Entite() == ANouvelle) tuile = candidate;
  // Without notification, as the set already knows of the change. An entity that no tile shows
  // leaves the selection as it is.
  if (tuile && !tuile->Selectionne()) SelectionnerControle(tuile, false);
}

void TBarreServeursAdministrables::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  // A resize may come before Initialiser; laying out then would be too early.
  if (Initialise()) Disposer();
}

void TBarreServeursAdministrables::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Paints the background that the unselected tiles, which don't fill their own, let through.
  peintre.fillRect(rect(), palette().color(QPalette::Window));
}
