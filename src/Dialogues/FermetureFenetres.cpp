#include "Dialogues/FermetureFenetres.h"

#include "Application/FenetresSecondaires.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "Plateforme/FenetresX11.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QGuiApplication>
#include <QPointer>

namespace {

// One window to close: a window of the console, or a window of another X client.
struct TypeInfosFenetre {
  QPointer<QWidget> Fiche;
  TFenetreX11 FenetreX11 = 0;
};

bool EstFenetreDeLaConsole(const QWidget* AFenetre, const QWidget* AGardee, const QWidget* APrincipale) {
  return AFenetre->isWindow() && AFenetre != AGardee && AFenetre != APrincipale && AFenetre->isVisible() &&
         AFenetre->testAttribute(Qt::WA_WState_Created);
}

TFenetreX11 IdentifiantX11(const QWidget* AFenetre) {
  return AFenetre && AFenetre->testAttribute(Qt::WA_WState_Created) ? static_cast<TFenetreX11>(AFenetre->winId()) : 0;
}

QList<TypeInfosFenetre> ConstruireListeFenetres(QWidget* AControleAGarder) {
  QWidget* principale = FichePrincipale();
  QWidget* gardee = AControleAGarder ? AControleAGarder->window() : nullptr;
  QList<TypeInfosFenetre> fenetres;
  QList<TFenetreX11> nosFenetresX11;
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && fenetre->testAttribute(Qt::WA_WState_Created))
      nosFenetresX11 << IdentifiantX11(fenetre);
    if (EstFenetreDeLaConsole(fenetre, gardee, principale)) fenetres.append({fenetre, 0});
  }
  // Other programs' windows can only be seen on X11; Wayland and the offscreen platform show none.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return fenetres;
  QList<TFenetreX11> listees;
  for (const TypeInfosFenetre& info : fenetres) listees << IdentifiantX11(info.Fiche);
  for (const TFenetreX11 etrangere : FenetresTransitoiresX11(listees, nosFenetresX11)) fenetres.append({nullptr, etrangere});
  return fenetres;
}

// A modal box of the console ends with Cancel (2), without a close request.
bool TerminerModaleAvecAnnuler(QWidget* AFiche) {
  if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(AFiche); boite && boite->EnModal()) {
    boite->AnnulerModal();
    return true;
  }
  if (auto* dialogue = qobject_cast<QDialog*>(AFiche); dialogue && dialogue->isModal()) {
    dialogue->done(2);
    return true;
  }
  return false;
}

// The mouse held by a control (a drag, a drop-down being opened) is let go.
void AbandonnerCapture() {
  if (QWidget* capture = QWidget::mouseGrabber()) capture->releaseMouse();
  QDrag::cancel();
}

void FermerFiche(QWidget* AFiche) {
  if (!AFiche || AFiche == FichePrincipale()) return;
  // A form that would ask before closing closes without asking.
  if (auto* forme = dynamic_cast<IQzForm*>(AFiche)) forme->SetFermetureSansConfirmation(true);
  if (TerminerModaleAvecAnnuler(AFiche)) return;
  // Closed, not only hidden: a form that frees itself when closed goes, instead of lingering unseen.
  AFiche->close();
}

}  // namespace

bool FermerFenetresSecondaires(QWidget* AControleAGarder) {
  const QList<TypeInfosFenetre> fenetres = ConstruireListeFenetres(AControleAGarder);
  // Open menus and drop-down lists first, then the hint.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
  THintManager::Application().CacherHint();
  // A drag in progress, in the kept control, the main form or a form about to close, is abandoned.
  AbandonnerCapture();
  for (const TypeInfosFenetre& info : fenetres) {
    if (info.FenetreX11 != 0)
      DemanderFermetureX11(info.FenetreX11);
    else
      FermerFiche(info.Fiche);
  }
  return !fenetres.isEmpty();
}

bool SortirSaisieEtFermerFenetres(QWidget* AControleAGarder) {
  const bool fermees = FermerFenetresSecondaires(AControleAGarder);
  const bool enSaisie = TSingletonGestionSaisies::SortirSiEnSaisie(true);
  return fermees || enSaisie;
}

bool ListeDeroulanteComboOuverte() {
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (!fenetre->isVisible()) continue;
    if (qobject_cast<QComboBox*>(fenetre->parentWidget())) return true;
    // The drawn list of the grids' combo boxes shows exactly while it is dropped down.
    if (dynamic_cast<TAutoCloseListBox*>(fenetre)) return true;
  }
  return false;
}

void InstallerReponsesFenetresSecondaires() {
  DefinirFermetureFenetresSecondaires(
      [](QObject* AControleAGarder) { return SortirSaisieEtFermerFenetres(qobject_cast<QWidget*>(AControleAGarder)); });
  DefinirTestListeDeroulanteOuverte(ListeDeroulanteComboOuverte);
}

void RetirerReponsesFenetresSecondaires() {
  DefinirFermetureFenetresSecondaires(nullptr);
  DefinirTestListeDeroulanteOuverte(nullptr);
}
