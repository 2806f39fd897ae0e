/*
 * Holds the single state shared by the in-place edits and the routines that end them. Registering
 * an editor resets the state to esInit and installs the mouse filter; AttendreFinSaisie then runs
 * a local loop until a key, a click elsewhere, a focus loss, an error or other code sets another
 * state. That state is both the signal to leave the loop and the outcome to read afterwards. The
 * rest translates keys, decides which ones validate, shows alerts and suspends the key preview of
 * the host form.
 */
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"

#include "Application/BoucleModale.h"
#include "CommunProduits/Affichage/Fiches/I_QzForm.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/ErreursSysteme.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <exception>

namespace {

// Watches the presses of the application while an editor is registered.
class TFiltreSourisSaisie : public QObject {
 public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
};

struct TEtatGestionSaisies {
  TEtatSaisie Etat = esInit;
  IControleDynamiqueSaisie* Controle = nullptr;
  // The editor's widget: the registration ends by itself when it is freed.
  QPointer<QWidget> Widget;
  TFiltreSourisSaisie* Filtre = nullptr;
  QPointer<QEventLoop> Boucle;
};

// Built on first use and never deleted, so it can still be read late in the program's end. The
// same initialiser registers the class for finalisation, so this happens once, and only when the
// state was needed.
TEtatGestionSaisies& EtatGestionSaisies() {
  static TEtatGestionSaisies* etat = [] {
    TClasseFinalisable::Enregistrer(TSingletonGestionSaisies::Classe(), cfFinalisationPrecoce);
    return new TEtatGestionSaisies;
  }();
  return *etat;
}

TSignalSonore& SignalSonoreEnForce() {
  static auto* signal = new TSignalSonore;
  return *signal;
}

bool EstClicSurveille(const QEvent& AEvenement) {
  switch (AEvenement.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
      // The release of the left button is not watched: it ends a press that was.
      return static_cast<const QMouseEvent&>(AEvenement).button() != Qt::LeftButton;
    default: return false;
  }
}

bool TFiltreSourisSaisie::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // An application filter also sees events sent to objects that are not widgets, such as the
  // QWindow of a form. Those pass, and the press is judged on the widget that receives it.
  if (!EstClicSurveille(*AEvenement) || !AObjet->isWidgetType()) return false;
  auto* fenetre = static_cast<QWidget*>(AObjet);
  if (!fenetre->isVisible() || !fenetre->isEnabled()) return false;
  IControleDynamiqueSaisie* controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  if (!controle || ClicAutorise(fenetre, controle->GetHandleSaisie())) return false;
  // The press is consumed even when the registered editor is hidden; only the state change needs a
  // visible one.
  if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  return true;
}

bool EstFicheHote(const QWidget* AWidget) { return AWidget->isWindow() || dynamic_cast<const IWindowForm*>(AWidget); }

constexpr char ProprieteApercuTouches[] = "KeyPreview";

}  // namespace

uint16_t CodeToucheVirtuelle(int AToucheQt) {
  switch (AToucheQt) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

void TSingletonGestionSaisies::Finaliser() {
  // The editors belong to their hosts; only the watch goes.
  AffecterControleDynamiqueSaisie(nullptr);
}

TEtatSaisie TSingletonGestionSaisies::EtatSaisie() { return EtatGestionSaisies().Etat; }

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie AEtat) {
  TEtatGestionSaisies& etat = EtatGestionSaisies();
  // The state is stored before the loop is asked to quit, because AttendreFinSaisie reads it on
  // leaving: a state still at esInit would be taken for a cancel.
  etat.Etat = AEtat;
  if (AEtat != esInit && etat.Boucle) etat.Boucle->quit();
}

bool TSingletonGestionSaisies::TestEnSaisie() {
  const TEtatGestionSaisies& etat = EtatGestionSaisies();
  // The widget is tested first: its QPointer turns null when the editor is freed, whereas Controle
  // is a plain pointer that would then dangle. ControleDynamiqueSaisie relies on the same test.
  return etat.Widget && etat.Controle && etat.Controle->EstVisible();
}

bool TSingletonGestionSaisies::EstEnSaisie() { return TestEnSaisie(); }

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool AAbandonner) {
  const bool resultat = EstEnSaisie();
  if (resultat) SetEtatSaisie(AAbandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return resultat;
}

IControleDynamiqueSaisie* TSingletonGestionSaisies::ControleDynamiqueSaisie() {
  TEtatGestionSaisies& etat = EtatGestionSaisies();
  return etat.Widget ? etat.Controle : nullptr;
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AControle) {
  TEtatGestionSaisies& etat = EtatGestionSaisies();
  if (AControle) {
    etat.Controle = AControle;
    etat.Widget = AControle->GetHandleSaisie();
    etat.Etat = esInit;
    // One filter serves successive editors: registering another without unregistering the first
    // keeps it. Without an application object there is nothing to watch, and the editor is
    // registered alone.
    if (!etat.Filtre && QCoreApplication::instance()) {
      etat.Filtre = new TFiltreSourisSaisie;
      QCoreApplication::instance()->installEventFilter(etat.Filtre);
    }
    return;
  }
  delete etat.Filtre;  // removes itself from the application's filters
  etat.Filtre = nullptr;
  // Etat is left as it is, so the outcome can still be read once the editor is forgotten; the next
  // registration resets it.
  etat.Controle = nullptr;
  etat.Widget = nullptr;
}

void TSingletonGestionSaisies::AttendreFinSaisie(QWidget* AEditeur) {
  TEtatGestionSaisies& etat = EtatGestionSaisies();
  const QPointer<QWidget> editeur(AEditeur);
  QEventLoop boucle;
  // Loops can nest when an edit starts while another waits. The outer loop is put back afterwards,
  // so that SetEtatSaisie again quits the one that is still running.
  const QPointer<QEventLoop> precedente = etat.Boucle;
  etat.Boucle = &boucle;
  ExecuterBoucleModale(boucle, [&etat, &editeur] { return etat.Etat != esInit || !editeur; });
  etat.Boucle = precedente;
  // Still running: the program's end was asked, and the edit is cancelled.
  if (etat.Etat == esInit && editeur) SetEtatSaisie(esAnnulation);
}

void DesinscrireSiEnregistre(IControleDynamiqueSaisie* AControle) {
  TEtatGestionSaisies& etat = EtatGestionSaisies();
  // An editor already replaced by a newer registration must neither cancel nor unregister its
  // successor.
  if (etat.Controle != AControle) return;
  // Freed while its edit runs (its host went away): the edit is cancelled.
  if (etat.Etat == esInit) TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
}

bool ClicAutorise(QWidget* AFenetre, QWidget* AFenetreSaisie) {
  if (!AFenetre || AFenetre == AFenetreSaisie) return true;
  if (AFenetreSaisie) {
    // A modal window above the edit receives the click.
    QWidget* fiche = AFenetreSaisie->window();
    if (!fiche->isEnabled()) return true;
    const QWidget* modale = QApplication::activeModalWidget();
    // A modal window that is an ancestor of the edit's own form is not above it, so it does not
    // let the press through.
    if (modale && modale != fiche && !modale->isAncestorOf(fiche)) return true;
  }
  // A menu or a drop-down list open over the edit.
  if (AFenetre->window()->windowType() == Qt::Popup) return true;
  // A child widget of the editor counts as the editor itself.
  return AFenetreSaisie && AFenetreSaisie->isAncestorOf(AFenetre);
}

TRect RectangleSaisieControle(QWidget* AControle, const TRect& ARect) {
  if (auto* hote = dynamic_cast<ISaisieCustomEdition*>(AControle)) return hote->RectangleSaisie(ARect);
  return ARect;
}

int32_t TaillePoliceSaisieControle(QObject* AComposant, int32_t ADefaut) {
  if (auto* hote = dynamic_cast<ISaisieCustomEdition*>(AComposant)) return hote->TaillePoliceSaisie();
  return ADefaut;
}

bool EstToucheDeValidation(std::initializer_list<uint16_t> ATouches, uint16_t AKey, TShiftState AShift,
                           bool ACaretAuDebut, bool ACaretALaFin, TypeToucheDeValidation& ATouche) {
  using enum TypeToucheDeValidation;
  // The key must first be in the caller's list; modifiers and caret then decide whether it
  // validates or keeps its editing role. ATouche is written only on success, so a refused key
  // leaves the caller's value intact.
  if (std::find(ATouches.begin(), ATouches.end(), AKey) == ATouches.end()) return false;
  const bool shift = AShift.Contient(TShiftStateFlag::ssShift);
  const bool ctrl = AShift.Contient(TShiftStateFlag::ssCtrl);
  TypeToucheDeValidation touche = tvAucune;
  switch (AKey) {
    case VK_TAB: touche = shift ? tvTabulationArriere : tvTabulationAvant; break;
    case VK_RETURN: touche = shift ? tvAucune : tvRetour; break;
    case VK_PRIOR: touche = tvPageHaut; break;
    case VK_NEXT: touche = tvPageBas; break;
    case VK_END: touche = ctrl ? tvFin : tvAucune; break;
    case VK_HOME: touche = ctrl ? tvDebut : tvAucune; break;
    // An arrow leaves the field only when it has nowhere to go: Left validates with the caret at
    // position 0, while at position 3 it needs Ctrl and otherwise just moves the caret. Right
    // mirrors this at the end of the text.
    case VK_LEFT: touche = ctrl || ACaretAuDebut ? tvFlecheGauche : tvAucune; break;
    case VK_UP: touche = shift ? tvAucune : tvFlecheHaut; break;
    case VK_RIGHT: touche = ctrl || ACaretALaFin ? tvFlecheDroite : tvAucune; break;
    case VK_DOWN: touche = shift ? tvAucune : tvFlecheBas; break;
    default: break;
  }
  if (touche == tvAucune) return false;
  ATouche = touche;
  return true;
}

bool FiltreToucheRetour(uint16_t AKey, TShiftState AShift, bool ACaretAuDebut, bool ACaretALaFin,
                        TypeToucheDeValidation& ATouche) {
  return EstToucheDeValidation({VK_RETURN}, AKey, AShift, ACaretAuDebut, ACaretALaFin, ATouche);
}

bool FiltreToucheRetourOuTabulation(uint16_t AKey, TShiftState AShift, bool ACaretAuDebut, bool ACaretALaFin,
                                    TypeToucheDeValidation& ATouche) {
  return EstToucheDeValidation({VK_RETURN, VK_TAB}, AKey, AShift, ACaretAuDebut, ACaretALaFin, ATouche);
}

bool TraiterToucheValidation(QLineEdit* AEditeur, const QKeyEvent& AEvenement, TypeFonctionToucheValidation AFiltre,
                             bool AObligatoire, TypeToucheDeValidation& AToucheValidation) {
  const uint16_t touche = CodeToucheVirtuelle(AEvenement.key());
  // Escape is treated before the filter, so it cancels even when AFiltre is null.
  if (touche == VK_ESCAPE) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    return true;
  }
  if (touche == 0 || !AFiltre) return false;
  const bool sansSelection = !AEditeur->hasSelectedText();
  // With a selection both flags are false, so a plain arrow acts on the selection instead of
  // leaving. In an empty field both are true.
  const bool caretAuDebut = sansSelection && AEditeur->cursorPosition() == 0;
  const bool caretALaFin = sansSelection && AEditeur->cursorPosition() == AEditeur->text().size();
  if (!AFiltre(touche, EtatTouches(AEvenement.modifiers()), caretAuDebut, caretALaFin, AToucheValidation))
    return false;
  // The editor's own answer comes first, since an editor may count as empty while its text is not;
  // a plain QLineEdit falls back on its text.
  const auto* dynamique = dynamic_cast<const IControleDynamiqueSaisie*>(AEditeur);
  const bool vide = dynamique ? dynamique->EstVide() : AEditeur->text().isEmpty();
  // The edit goes on and the key is reported as not handled, although the filter has already
  // written AToucheValidation.
  if (vide && AObligatoire) return false;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  return true;
}

int32_t AlerteSaisieIncorrecte(const QString& ATitre, const QString& AMessage) {
  return MessageSimple(true, AMessage, ATitre, TypeGenreMessageSimple::gmsAlerte,
                       TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, nullptr, false, true, 1, {});
}

void AfficherExceptionStandard(const Exception& AException) {
  if (dynamic_cast<const EAbort*>(&AException)) return;
  MessageSimple(true, AException.Message(), QString(), TypeGenreMessageSimple::gmsAlerte,
                TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, nullptr, false, true, 1, {});
}

void ExecuterDansSaisie(const std::function<void()>& AAction) {
  try {
    AAction();
    return;
  } catch (const Exception& e) {
    // The state changes before the alert opens, so code that runs while the box is shown already
    // finds the edit ended.
    TSingletonGestionSaisies::SetEtatSaisie(esError);
    AfficherExceptionStandard(e);
  } catch (const std::exception& e) {
    TSingletonGestionSaisies::SetEtatSaisie(esError);
    AfficherExceptionStandard(Exception(MessageUtilisateur(e)));
  }
}

TSignalSonore DefinirSignalSonore(TSignalSonore ASignal) {
  TSignalSonore precedent = std::move(SignalSonoreEnForce());
  SignalSonoreEnForce() = std::move(ASignal);
  // The caller gets the former signal back and can reinstall it by passing it to this function
  // again.
  return precedent;
}

void SignalSonore() {
  if (const TSignalSonore& signal = SignalSonoreEnForce())
    signal();
  else
    QApplication::beep();
}

TGardeApercuTouches::TGardeApercuTouches(QWidget* AControle) {
  QWidget* fiche = AControle;
  while (fiche && !EstFicheHote(fiche)) fiche = fiche->parentWidget();
  if (!fiche) return;
  FFiche = fiche;
  FApercu = fiche->property(ProprieteApercuTouches);
  // A form without the property gives an invalid QVariant and is left alone; setting it would
  // create a dynamic property. A guard nested in another reads false and puts false back, so the
  // outer one still restores the original value.
  if (FApercu.isValid()) fiche->setProperty(ProprieteApercuTouches, false);
}

TGardeApercuTouches::~TGardeApercuTouches() {
  if (FFiche && FApercu.isValid()) FFiche->setProperty(ProprieteApercuTouches, FApercu);
}
