#pragma once
// The input state of the in-place edits: one temporary borderless editor at a time, placed over a rectangle of
// its host, whose entry routine runs a local event loop until the edit ends. Other code asks EstEnSaisie before
// it acts and ends the running edit with SortirSiEnSaisie before anything that would conflict with it.
//
// While an editor is registered an application event filter watches the mouse: a press elsewhere than in the
// editor, an open pop-up (menu, drop-down list) or a window above a modal one ends the edit as a validation
// and is consumed, so that it never reaches its target.
//
// The editors' own handlers never let an exception out: one ends the edit as esError and is shown by
// AfficherExceptionStandard. Main thread only.

#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "CommunProduits/Affichage/Saisies/I_SaisieCustomEdition.h"
#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "Dessin/DrawTypes.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QLineEdit;

ORQ_TEXTE(QzChampsSaisie_RS_TitreEntreeInvalide, "Saisie incorrecte")

enum TEtatSaisie : uint8_t {
  esInit,                          // the edit runs
  esAnnulation,
  esError,                         // an exception escaped an editor's handler
  esValidationParClavier,
  esValidationParClickAilleurs,    // a click elsewhere, or the editor lost the focus
  esValidationParSortirSiEnSaisie
};

// The key codes the filters compare, those of the keyboard layer the hosts were written for.
inline constexpr uint16_t VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
                          VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
// The code of a Qt key (Enter as Return, Backtab as Tab); 0 for the keys no filter knows.
uint16_t CodeToucheVirtuelle(int AToucheQt);

// Answers true when the key validates the edit, and then only writes ATouche.
using TypeFonctionToucheValidation = bool (*)(uint16_t AKey, TShiftState AShift, bool ACaretAuDebut,
                                              bool ACaretALaFin, TypeToucheDeValidation& ATouche);
// May replace a typed character, or turn it into character 0 to refuse it.
using TypeProcKeyOverride = std::function<void(QChar& AKey)>;

// Implemented by every in-place editor; found with dynamic_cast.
class IControleDynamiqueSaisie {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{58366D2B-98DB-4F02-993B-22A3F5383FA0}");
  virtual bool EstVisible() const = 0;
  virtual QWidget* GetHandleSaisie() = 0;
  virtual bool EstVide() const = 0;

 protected:
  ~IControleDynamiqueSaisie() = default;
};

class TSingletonGestionSaisies : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonGestionSaisies)

 public:
  static void Finaliser();

  static TEtatSaisie EtatSaisie();
  // A state other than esInit ends the running local loop once the current event returns.
  static void SetEtatSaisie(TEtatSaisie AEtat);
  // An editor is registered and visible.
  static bool EstEnSaisie();
  // Answers EstEnSaisie; when true, the running edit ends, cancelled or validated, once the current event
  // returns.
  static bool SortirSiEnSaisie(bool AAbandonner);
  // With an editor: registers it, state esInit, the mouse watch installed. With none: the watch removed and
  // the editor forgotten.
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AControle);
  static IControleDynamiqueSaisie* ControleDynamiqueSaisie();

  // Runs the local loop until the state leaves esInit (at once when it already has) or the editor is freed.
  static void AttendreFinSaisie(QWidget* AEditeur);

 private:
  static bool TestEnSaisie();
};

// Whether a press on AFenetre may reach it while AFenetreSaisie edits.
bool ClicAutorise(QWidget* AFenetre, QWidget* AFenetreSaisie);

// The host's rectangle or font size when it implements ISaisieCustomEdition; otherwise the ones given.
TRect RectangleSaisieControle(QWidget* AControle, const TRect& ARect);
int32_t TaillePoliceSaisieControle(QObject* AComposant, int32_t ADefaut);

bool EstToucheDeValidation(std::initializer_list<uint16_t> ATouches, uint16_t AKey, TShiftState AShift,
                           bool ACaretAuDebut, bool ACaretALaFin, TypeToucheDeValidation& ATouche);
// Return only: the default filter of every in-place editor.
bool FiltreToucheRetour(uint16_t AKey, TShiftState AShift, bool ACaretAuDebut, bool ACaretALaFin,
                        TypeToucheDeValidation& ATouche);
bool FiltreToucheRetourOuTabulation(uint16_t AKey, TShiftState AShift, bool ACaretAuDebut, bool ACaretALaFin,
                                    TypeToucheDeValidation& ATouche);

// The validation keys of an editor, before its normal key handling: Escape cancels; a key the filter accepts
// validates unless the text is empty and AObligatoire. Answers whether the key was handled.
bool TraiterToucheValidation(QLineEdit* AEditeur, const QKeyEvent& AEvenement, TypeFonctionToucheValidation AFiltre,
                             bool AObligatoire, TypeToucheDeValidation& AToucheValidation);

// The alert of a refused value: OK only, shown at once outside the queue of pending boxes.
int32_t AlerteSaisieIncorrecte(const QString& ATitre, const QString& AMessage);

// The application's standard display of an exception: an alert with its message; nothing for EAbort.
void AfficherExceptionStandard(const Exception& AException);
// Runs AAction; an exception it lets out ends the running edit as esError and is shown.
void ExecuterDansSaisie(const std::function<void()>& AAction);

// The beep of a refused keystroke; tests install a counter (none restores the system's beep).
using TSignalSonore = std::function<void()>;
TSignalSonore DefinirSignalSonore(TSignalSonore ASignal);
void SignalSonore();

// The nearest form holding a control, whose key preview is off for the time of an edit: restored when the
// guard ends, unless the form was freed meanwhile. The preview is the form's "KeyPreview" property.
class TGardeApercuTouches {
 public:
  explicit TGardeApercuTouches(QWidget* AControle);
  ~TGardeApercuTouches();
  TGardeApercuTouches(const TGardeApercuTouches&) = delete;
  TGardeApercuTouches& operator=(const TGardeApercuTouches&) = delete;

 private:
  QPointer<QWidget> FFiche;
  QVariant FApercu;
};

// The shared handling of a registered editor widget: it is unregistered when freed, which cancels the edit
// still running.
void DesinscrireSiEnregistre(IControleDynamiqueSaisie* AControle);
