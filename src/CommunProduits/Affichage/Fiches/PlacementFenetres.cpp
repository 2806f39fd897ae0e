#include "CommunProduits/Affichage/Fiches/PlacementFenetres.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame the window system drew around the window; none before it has drawn one.
QMargins CadreDe(const QWidget* AFenetre) {
  const QRect client = AFenetre->geometry();
  const QRect cadre = AFenetre->frameGeometry();
  return {client.left() - cadre.left(), client.top() - cadre.top(), cadre.right() - client.right(),
          cadre.bottom() - client.bottom()};
}

bool SansCadre(const QWidget* AFenetre) { return AFenetre->windowFlags().testFlag(Qt::FramelessWindowHint); }

// The windows the placement looks after: the program's windows and dialogs, not its menus, tips or splash.
bool FenetrePlacee(const QWidget* AWidget) {
  if (!AWidget || !AWidget->isWindow()) return false;
  const Qt::WindowType genre = AWidget->windowType();
  return (genre == Qt::Window || genre == Qt::Dialog) && !AWidget->testAttribute(Qt::WA_DontShowOnScreen);
}

// Set while a shown window waits for the frame of the window system: the placement is run again when it comes.
constexpr char ProprieteCadreAttendu[] = "orqCadreAttendu";

class TFiltrePlacementFenetres : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type type = AEvenement->type();
    // ShowToParent comes once the window has shown and run its own placement rules (its show event).
    if (type != QEvent::ShowToParent && type != QEvent::Move && type != QEvent::Resize) return false;
    auto* fenetre = qobject_cast<QWidget*>(AObjet);
    if (!FenetrePlacee(fenetre)) return false;
    if (type == QEvent::ShowToParent) {
      fenetre->setProperty(ProprieteCadreAttendu, !SansCadre(fenetre) && CadreDe(fenetre).isNull());
      PlacerFenetreEntiere(fenetre);
    } else if (fenetre->isVisible() && fenetre->property(ProprieteCadreAttendu).toBool() &&
               !CadreDe(fenetre).isNull()) {
      // The window system has framed the window: placed again with its real frame, once.
      fenetre->setProperty(ProprieteCadreAttendu, false);
      PlacerFenetreEntiere(fenetre);
    }
    return false;
  }
};

}  // namespace

TRect RectFenetreEntiere(const TRect& ARect, const QMargins& ACadre, const TRect& AZone) {
  TRect cadre{ARect.Left - ACadre.left(), ARect.Top - ACadre.top(), ARect.Right + ACadre.right(),
              ARect.Bottom + ACadre.bottom()};
  cadre = ContenirDansZone(cadre, AZone);
  return TRect{cadre.Left + ACadre.left(), cadre.Top + ACadre.top(),
               std::max(cadre.Left + ACadre.left(), cadre.Right - ACadre.right()),
               std::max(cadre.Top + ACadre.top(), cadre.Bottom - ACadre.bottom())};
}

QWidget* ProprietaireFenetre(const QWidget* AFenetre) {
  QWidget* proprietaire = nullptr;
  if (AFenetre->parentWidget())
    proprietaire = AFenetre->parentWidget()->window();
  else if (QWidget* active = FicheActive(AFenetre))
    proprietaire = active;
  else
    proprietaire = FichePrincipale();
  if (proprietaire == AFenetre || (proprietaire && !proprietaire->isVisible())) return nullptr;
  return proprietaire;
}

void PlacerFenetreEntiere(QWidget* AFenetre) {
  if (!FenetrePlacee(AFenetre) || (AFenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  QWidget* proprietaire = ProprietaireFenetre(AFenetre);
  QMargins cadre = SansCadre(AFenetre) ? QMargins() : CadreDe(AFenetre);
  if (cadre.isNull() && !SansCadre(AFenetre) && proprietaire && !SansCadre(proprietaire)) cadre = CadreDe(proprietaire);
  const TRect zone =
      MoniteurDuRect(TRectDe(proprietaire ? proprietaire->frameGeometry() : AFenetre->frameGeometry())).ZoneTravail;
  const TRect actuel = TRectDe(AFenetre->geometry());
  const TRect place = RectFenetreEntiere(actuel, cadre, zone);
  if (place != actuel) {
    // A minimum size larger than the screen's would keep the window past its edges.
    AFenetre->setMinimumSize(AFenetre->minimumSize().boundedTo(QSize(place.Width(), place.Height())));
    AFenetre->setGeometry(QRectDe(place));
  }
  // Owned at the window system's level: it opens above its owner, never behind it.
  if (proprietaire && AFenetre->windowHandle() && !AFenetre->windowHandle()->transientParent() &&
      proprietaire->windowHandle())
    AFenetre->windowHandle()->setTransientParent(proprietaire->windowHandle());
}

void InstallerPlacementFenetres() {
  static QObject* filtre = nullptr;
  if (filtre || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  filtre = new TFiltrePlacementFenetres(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filtre);
}
