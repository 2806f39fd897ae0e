#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"

#include "Dessin/Couleur.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

namespace {

bool EstFormulaire(const QWidget* AFenetre) {
  const Qt::WindowType genre = AFenetre->windowType();
  return genre == Qt::Window || genre == Qt::Dialog;
}

}  // namespace

// Watches, while the windows are disabled, the first left click on one of them: its press, and its release when it
// comes before the windows are usable again.
class TDesactivateurFenetres::TClicRetenu : public QObject {
 public:
  explicit TClicRetenu(const QList<TFenetreDesactivee>& AFenetres) : FFenetres(AFenetres) {
    qApp->installEventFilter(this);
  }

  // Once the windows are disabled they refuse the mouse themselves; before, the filter holds it back.
  void SetGrisees(bool AGrisees) { FGrisees = AGrisees; }

  // Given back, from the event loop (never inside the end of a remote call), to the control pressed, when it is
  // still under the press's place and can take it then.
  void Rendre() {
    qApp->removeEventFilter(this);
    RendreTouches();
    if (!FAppui || !FCible) return;
    std::shared_ptr<QMouseEvent> appui(FAppui.release()), relache(FRelache.release());
    QMetaObject::invokeMethod(
        qApp,
        [appui, relache, garde = FCible] {
          const QWidget* modale = QApplication::activeModalWidget();
          if (!garde || !garde->isEnabled() || !garde->isVisible() || (modale && garde->window() != modale) ||
              !garde->rect().contains(garde->mapFromGlobal(appui->globalPosition()).toPoint()))
            return;
          for (const QMouseEvent* evenement : {appui.get(), relache.get()}) {
            if (!evenement || !garde) return;
            QMouseEvent copie(evenement->type(), garde->mapFromGlobal(evenement->globalPosition()),
                              evenement->scenePosition(), evenement->globalPosition(), evenement->button(),
                              evenement->buttons(), evenement->modifiers());
            QApplication::sendEvent(garde, &copie);
          }
        },
        Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type type = AEvenement->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) return RetenirTouche(AObjet, AEvenement);
    if (!AObjet->isWidgetType() || !Desactivee(static_cast<QWidget*>(AObjet)->window())) return false;
    // Held back, not greyed: no other use of the mouse reaches the windows either.
    const bool retenue = !FGrisees && (type == QEvent::MouseButtonDblClick || type == QEvent::Wheel ||
                                       type == QEvent::ContextMenu || type == QEvent::MouseButtonPress ||
                                       type == QEvent::MouseButtonRelease);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return retenue;
    auto* souris = static_cast<QMouseEvent*>(AEvenement);
    auto* widget = static_cast<QWidget*>(AObjet);
    if (souris->button() != Qt::LeftButton) return retenue;
    if (type == QEvent::MouseButtonPress && !FAppui) {
      // The first to hear of it is the control under the pointer.
      FAppui.reset(souris->clone());
      FCible = widget;
    } else if (type == QEvent::MouseButtonRelease && FAppui && !FRelache) {
      FRelache.reset(souris->clone());
    }
    return retenue;
  }

 private:
  // At most this many keys typed meanwhile are kept (a held key repeats).
  static constexpr std::size_t MaxTouchesRetenues = 256;

  // A key typed on a disabled window (the user typing on while a call runs) is kept, not lost: the window gets it
  // back once it is usable again.
  bool RetenirTouche(QObject* AObjet, QEvent* AEvenement) {
    if (!AObjet->isWidgetType() || !Desactivee(static_cast<QWidget*>(AObjet)->window())) return false;
    if (FTouches.size() < MaxTouchesRetenues) FTouches.emplace_back(static_cast<QKeyEvent*>(AEvenement)->clone());
    return true;
  }

  // Given, from the event loop, to the control that has the focus again, in the order typed; none once another
  // modal window holds the keyboard.
  void RendreTouches() {
    if (FTouches.empty()) return;
    auto touches = std::make_shared<std::vector<std::unique_ptr<QKeyEvent>>>(std::move(FTouches));
    QMetaObject::invokeMethod(
        qApp,
        [touches] {
          for (const std::unique_ptr<QKeyEvent>& touche : *touches) {
            QWidget* cible = QApplication::focusWidget();
            const QWidget* modale = QApplication::activeModalWidget();
            if (!cible || !cible->isEnabled() || (modale && cible->window() != modale)) return;
            const std::unique_ptr<QKeyEvent> copie(touche->clone());
            QApplication::sendEvent(cible, copie.get());
          }
        },
        Qt::QueuedConnection);
  }

  bool Desactivee(const QWidget* AFenetre) const {
    for (const TFenetreDesactivee& desactivee : FFenetres)
      if (desactivee.Fenetre == AFenetre) return true;
    return false;
  }

  QList<TFenetreDesactivee> FFenetres;
  bool FGrisees = false;
  std::unique_ptr<QMouseEvent> FAppui, FRelache;
  QPointer<QWidget> FCible;
  std::vector<std::unique_ptr<QKeyEvent>> FTouches;
};

TDesactivateurFenetres::TDesactivateurFenetres() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

void TDesactivateurFenetres::Desactiver() {
  Retenir();
  Griser();
}

void TDesactivateurFenetres::Retenir() {
  FFenetres.clear();
  FIndiceActive = -1;
  FGrisees = false;
  const QWidget* active = QApplication::activeWindow();
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!EstFormulaire(fenetre) || !fenetre->isVisible() || !fenetre->isEnabled()) continue;
    if (auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(fenetre); requete && requete->ResterActive())
      continue;
    if (fenetre == active) FIndiceActive = static_cast<int32_t>(FFenetres.size());
    FFenetres.append(TFenetreDesactivee{fenetre, fenetre->focusWidget()});
  }
  if (!FFenetres.isEmpty()) FClic = std::make_unique<TClicRetenu>(FFenetres);
}

void TDesactivateurFenetres::Griser() {
  if (FGrisees) return;
  FGrisees = true;
  for (const TFenetreDesactivee& desactivee : FFenetres)
    if (desactivee.Fenetre) desactivee.Fenetre->setEnabled(false);
  if (FClic) FClic->SetGrisees(true);
}

void TDesactivateurFenetres::Reactiver() {
  // Windows only held back kept their focus and their activation: nothing to give back but the input held.
  if (FGrisees) {
    for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it) {
      if (!it->Fenetre) continue;
      it->Fenetre->setEnabled(true);
      // The control keeps its focus only if it is still there, usable, and in that window.
      if (it->Focus && it->Focus->window() == it->Fenetre && it->Focus->isEnabled() && it->Focus->isVisible() &&
          !it->Fenetre->focusWidget())
        it->Focus->setFocus(Qt::OtherFocusReason);
    }
    if (FIndiceActive != -1 && FFenetres[FIndiceActive].Fenetre) FFenetres[FIndiceActive].Fenetre->activateWindow();
  }
  FFenetres.clear();
  FIndiceActive = -1;
  FGrisees = false;
  if (const std::unique_ptr<TClicRetenu> clic = std::move(FClic)) clic->Rendre();
}

namespace {

class TListeFenetresDesactiveesQt : public TListeFenetresDesactivees {
 public:
  TDesactivateurFenetres Desactivateur;
};

}  // namespace

std::unique_ptr<TListeFenetresDesactivees> TAttenteApplicationFenetres::DesactiverFenetres() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto liste = std::make_unique<TListeFenetresDesactiveesQt>();
  liste->Desactivateur.Desactiver();
  return liste;
}

void TAttenteApplicationFenetres::ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> liste) {
  if (auto* fenetres = dynamic_cast<TListeFenetresDesactiveesQt*>(liste.get())) fenetres->Desactivateur.Reactiver();
}

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres() {
  return IPtr<IDesactivateurFenetres>(CreerInterface<TDesactivateurFenetres>());
}

void DessinerContourConception(QPainter& APeintre, const QWidget& AControle, uint8_t AOptions, TAlignment AAlignement,
                               TVerticalAlignment AAlignementVertical) {
  APeintre.save();
  const QColor gris = TColorVersQColor(clGrayText);
  QRect r = AControle.rect();
  APeintre.setPen(QPen(gris, 1, Qt::DotLine));
  APeintre.setBrush(Qt::NoBrush);
  APeintre.drawRect(r.adjusted(0, 0, -1, -1));
  QFont police = AControle.font();
  police.setBold(true);
  police.setUnderline(true);
  APeintre.setFont(police);
  const bool enfants = !AControle.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
  if ((AOptions & ContourSansTexteSiEnfants) && enfants) {
    APeintre.restore();
    return;
  }
  r.adjust(2, 2, -2, -2);
  QString texte;
  if (AOptions & ContourNomEtClasse)
    texte = QStringLiteral("%1: %2").arg(AControle.objectName(),
                                         QString::fromLatin1(AControle.metaObject()->className()));
  if (AOptions & ContourPositionEtTaille)
    texte += QStringLiteral(", Left: %1, Top: %2, Width: %3, Height: %4")
                 .arg(AControle.x())
                 .arg(AControle.y())
                 .arg(AControle.width())
                 .arg(AControle.height());
  if (!texte.isEmpty()) {
    const int horizontal = AAlignement == TAlignment::taLeftJustify    ? Qt::AlignLeft
                           : AAlignement == TAlignment::taRightJustify ? Qt::AlignRight
                                                                       : Qt::AlignHCenter;
    if (AAlignementVertical != TVerticalAlignment::taAlignTop) {
      const int hauteur = APeintre.boundingRect(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texte).height();
      if (AAlignementVertical == TVerticalAlignment::taAlignBottom)
        r.setTop(r.bottom() + 1 - hauteur);
      else
        r.setTop(r.top() + (r.height() - hauteur) / 2);
    }
    APeintre.setPen(gris);
    APeintre.drawText(r, Qt::TextWordWrap | Qt::AlignTop | horizontal, texte);
  }
  APeintre.restore();
}
