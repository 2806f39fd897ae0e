/*
 * Turns a failed assertion into an exception, a debugger stop or a dialog. AssertionEchouee calls
 * whatever procedure the AssertErrorProc slot holds; installation puts GestionnaireInstalle there
 * and keeps the previous procedure for the standard mode. GestionnaireAssertion then picks the
 * mode by calling thread, and in dialog mode DemanderPointArret returns the user's choice. The
 * ignored addresses, the saved procedure and the replaceable services live in one process-wide
 * state, so they outlast a single failure.
 */
#include "Texte/Traces/GestionnaireAssertion.h"

#include "Objets/AidesDeveloppement.h"
#include "Objets/TypeEnsemble.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <unistd.h>

// The Qt message boxes, in their own unit (it alone needs widgets).
IPtr<IBoitesMessagesAssertion> CreerBoitesMessagesAssertionQt();

namespace {

// Precedent has a meaning only while Installe is true. Boites and Debogueur stay null until first
// needed, and Ignorees holds addresses shortened by Bas32.
struct TEtatAssertion {
  TypeEnsemble<uint32_t> Ignorees;
  TAssertErrorProc Precedent = nullptr;
  bool Installe = false;
  int32_t Imbrication = 0;
  IPtr<IBoitesMessagesAssertion> Boites;
  IPtr<IDebogueurProcessus> Debogueur;
};

// Never destroyed: an assertion may fail during the last finalisations.
TEtatAssertion& EtatAssertion() {
  static auto* etat = new TEtatAssertion;
  return *etat;
}

// The thread that runs the static initialisation is the first thread of the process.
const Qt::HANDLE ThreadInitial = QThread::currentThreadId();

// Keeps the low 32 bits: 0x7F1200001040 becomes 0x1040. Storing and looking up an ignored address
// must both go through here, or they would not match.
uint32_t Bas32(const void* adresse) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(adresse)); }

class TDebogueurProcessus : public TObjetInterfacable, public IDebogueurProcessus {
  ORQ_INTERFACES(TDebogueurProcessus, TObjetInterfacable, IDebogueurProcessus)
 public:
  TDebogueurProcessus() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  bool EstAttache() override {
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly)) return false;
    // The kernel writes the tracer's process number on the TracerPid line, 0 when there is none.
    // mid(10) skips the ten characters of the label, so "TracerPid:", a tab and "0" gives False.
    // The file is read again at each call, so a debugger attached later is noticed.
    for (const QByteArray& ligne : statut.readAll().split('\n'))
      if (ligne.startsWith("TracerPid:")) return ligne.mid(10).trimmed().toLongLong() != 0;
    return false;
  }
  void PointArret() override { ArretDebogueur(); }
  void EnvoyerTexte(const QString& ATexte) override {
    std::fprintf(stderr, "%s\n", ATexte.toLocal8Bit().constData());
    std::fflush(stderr);
  }
};

// Creates the default boxes on demand, which is why passing null to DefinirBoites restores them.
// The state keeps ownership: the pointer must not be held across a replacement.
IBoitesMessagesAssertion* Boites() {
  TEtatAssertion& e = EtatAssertion();
  if (!e.Boites) e.Boites = CreerBoitesMessagesAssertionQt();
  return e.Boites.get();
}

IDebogueurProcessus* Debogueur() {
  TEtatAssertion& e = EtatAssertion();
  if (!e.Debogueur) e.Debogueur = IPtr<IDebogueurProcessus>(CreerInterface<TDebogueurProcessus>());
  return e.Debogueur.get();
}

// Its address also marks the slot as ours, which RetirerGestionnaireAssertion checks before
// restoring.
void GestionnaireInstalle(const QString& m, const QString& f, int32_t l, const void* a) {
  TGestionnaireAssertion::GestionnaireAssertion(m, f, l, a);
}

}  // namespace

// A local static, so the slot already holds the standard handler when an assertion fails during
// another unit's static initialisation.
TAssertErrorProc& AssertErrorProc() {
  static TAssertErrorProc proc = &AssertionStandard;
  return proc;
}

// A blank message is replaced by the default text. "x > 0", "a.cpp" and 12 give "x > 0 (a.cpp,
// ligne 12)".
void AssertionStandard(const QString& AMessage, const QString& ANomFichier, int32_t ALigne, const void*) {
  const QString message = AMessage.trimmed().isEmpty() ? GestionAssert_RS_EchecAssertion.Texte() : AMessage;
  throw EAssertionFailed(GestionAssert_RS_ErreurAssertion_SSD, {message, ANomFichier, ALigne});
}

// A slot set to null falls back on the standard handler. When the handler in force returns instead
// of raising, execution goes on after the assertion although its condition was false.
void AssertionEchouee(const QString& AMessage, const char* ANomFichier, int32_t ALigne, const void* AAdresse) {
  TAssertErrorProc proc = AssertErrorProc();
  (proc ? proc : &AssertionStandard)(AMessage, QString::fromUtf8(ANomFichier), ALigne, AAdresse);
}

void TGestionnaireAssertion::InstallerGestionnaireAssertion() {
  TEtatAssertion& e = EtatAssertion();
  // A repeated installation still forgets the ignored assertions.
  e.Ignorees.Vider();
  // Saving the slot a second time would make Precedent our own handler, and the standard mode
  // would then call itself without end.
  if (e.Installe) return;
  e.Precedent = AssertErrorProc();
  AssertErrorProc() = &GestionnaireInstalle;
  e.Installe = true;
}

void TGestionnaireAssertion::RetirerGestionnaireAssertion() {
  TEtatAssertion& e = EtatAssertion();
  e.Ignorees.Vider();
  if (!e.Installe) return;
  // The slot is restored only if it still holds our handler; one set by other code since the
  // installation stays in place.
  if (AssertErrorProc() == &GestionnaireInstalle) AssertErrorProc() = e.Precedent ? e.Precedent : &AssertionStandard;
  e.Precedent = nullptr;
  e.Installe = false;
}

bool TGestionnaireAssertion::EstInstalle() { return EtatAssertion().Installe; }

bool TGestionnaireAssertion::EstIgnoree(const void* AAdresse) { return EtatAssertion().Ignorees.Contient(Bas32(AAdresse)); }

int32_t TGestionnaireAssertion::NiveauImbrication() { return EtatAssertion().Imbrication; }

void TGestionnaireAssertion::DefinirBoites(IPtr<IBoitesMessagesAssertion> ABoites) { EtatAssertion().Boites = std::move(ABoites); }

void TGestionnaireAssertion::DefinirDebogueur(IPtr<IDebogueurProcessus> ADebogueur) {
  EtatAssertion().Debogueur = std::move(ADebogueur);
}

bool TGestionnaireAssertion::EstThreadPrincipal() {
  if (QCoreApplication* application = QCoreApplication::instance())
    return QThread::currentThread() == application->thread();
  return QThread::currentThreadId() == ThreadInitial;
}

QString TGestionnaireAssertion::NomExecutable() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  // Without an application object Qt cannot give the path, so the kernel's link to the running
  // program is resolved.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Adds the task-modal style to every box. An exception becomes 0, which DemanderPointArret takes
// as "continue", so a failing box does not raise into the asserting code.
int32_t TGestionnaireAssertion::MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle,
                                                     const TypeNomsBoutons& ANoms) {
  try {
    return Boites()->MessageBoutonsNommes(ATitre, ATexte, AStyle | MB_TASKMODAL, ANoms);
  } catch (...) {
    return 0;  // the box could not be shown
  }
}

int32_t TGestionnaireAssertion::MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle) {
  return MessageBoutonsNommes(ATitre, ATexte, AStyle, TypeNomsBoutons());
}

// Shows the box again until there is a final choice: a declined confirmation and a stop requested
// without a debugger both return to the first box.
TypeChoixPointArret TGestionnaireAssertion::DemanderPointArret(const QString& ATitre, const QString& ATexte,
                                                                const QString& AConfirmation) {
  TEtatAssertion& e = EtatAssertion();
  ++e.Imbrication;
  // Lowers the nesting level on every exit, including an exception.
  struct Sortie {
    TEtatAssertion& e;
    ~Sortie() { --e.Imbrication; }
  } sortie{e};
  TypeNomsBoutons noms;
  // The table is indexed by identifier minus one: IDYES (6) fills Nom[5], IDNO (7) Nom[6] and
  // IDCANCEL (2) Nom[1].
  noms.Nom[IDYES - 1] = GestionAssert_RS_ArreterInt3;
  noms.Nom[IDNO - 1] = GestionAssert_RS_Continuer;
  noms.Nom[IDCANCEL - 1] = GestionAssert_RS_TjsIgnorer;
  for (;;) {
    const int32_t r = MessageBoutonsNommes(ATitre, ATexte, MB_YESNOCANCEL | MB_ICONERROR, noms);
    if (r == IDCANCEL) {
      const QString texte = AConfirmation + QStringLiteral("\r\n\r\n") + GestionAssert_RS_RevenirEcranPrecedent.Texte();
      if (MessageBoutonsNommes(GestionAssert_RS_Confirmation, texte, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return cpaIgnorerToujours;
    } else if (r == IDYES) {
      // Tested at each press, so the user can attach a debugger to the process number shown below,
      // then choose to stop again.
      if (Debogueur()->EstAttache()) return cpaArreter;
      const QString texte = GestionAssert_RS_AucunDebugger.Texte() + QStringLiteral("\r\n") +
                            GestionAssert_RS_AttacherDebugger.Texte() + QStringLiteral("\r\n\r\n") + NomExecutable() +
                            QStringLiteral(" (") + QString::number(QCoreApplication::applicationPid()) +
                            QStringLiteral(")");
      MessageBoutonsNommes(GestionAssert_RS_OperationImpossible, texte, MB_OK | MB_ICONERROR);
    } else {
      // "Continuer", or a box that could not be shown: the program goes on.
      return cpaContinuer;
    }
  }
}

void TGestionnaireAssertion::GestionnaireAssertion(const QString& AMessage, const QString& ANomFichier, int32_t ALigne,
                                                   const void* AAdresse) {
  TEtatAssertion& e = EtatAssertion();
  const TypeOptionAssert mode = EstThreadPrincipal() ? OptionsLibrairies()->assertions.OptionAssertThreadPrincipal
                                                     : OptionsLibrairies()->assertions.OptionAssertAutreThread;
  switch (mode) {
    // Precedent is null when this method is called without an installation; the standard handler
    // then serves.
    case cAssertStd:
      (e.Precedent ? e.Precedent : &AssertionStandard)(AMessage, ANomFichier, ALigne, AAdresse);
      return;
    case cAssertAsmInt3:
      // A trap without a debugger would normally end the process, so in that case the assertion is
      // passed over.
      if (Debogueur()->EstAttache()) Debogueur()->PointArret();
      return;
    case cAssertDialogue: break;
  }
  // The ignored list counts in dialog mode only, as the other modes have returned by now.
  if (e.Ignorees.Contient(Bas32(AAdresse))) return;
  if (Debogueur()->EstAttache())
    Debogueur()->EnvoyerTexte(GestionAssert_RS_AssertionNonValide.Texte() + ANomFichier + QStringLiteral("(") +
                              QString::number(ALigne) + QStringLiteral(") :") + AMessage);
  // "src/a.cpp" and 12 give "a.cpp (ligne 12)"; the opening parenthesis comes from the text
  // constant.
  const QString lieu = QFileInfo(ANomFichier).fileName() + GestionAssert_RS_Ligne.Texte() + QString::number(ALigne) +
                       QStringLiteral(")");
  QString detail;
  QString titre;
  if (!AMessage.trimmed().isEmpty()) {
    detail = AMessage;
    // The default message already reads as a title and gets no prefix. "x > 0" becomes "Assertion
    // non valide : x > 0", and a blank message puts the place there instead.
    titre = AMessage == GestionAssert_RS_EchecAssertion.Texte() ? AMessage
                                                                 : GestionAssert_RS_AssertionNonValideTitre.Texte() + AMessage;
  } else {
    detail = GestionAssert_RS_AucunMessage;
    titre = GestionAssert_RS_AssertionNonValideTitre.Texte() + lieu;
  }
  const QString texte = lieu + QStringLiteral("\r\n\r\n") + detail;
  // The confirmation shows the file name with its folder, unlike the first box.
  const QString confirmation = GestionAssert_RS_DesactiverAssertion.Texte() + QStringLiteral("\r\n\r\n") + ANomFichier +
                               QStringLiteral("\r\n") + GestionAssert_RS_LigneConfirmation.Texte() +
                               QString::number(ALigne);
  switch (DemanderPointArret(titre, texte, confirmation)) {
    // Later failures at this address stop at the test above until the handler is installed again
    // or removed.
    case cpaIgnorerToujours: e.Ignorees.Ajouter(Bas32(AAdresse)); break;
    case cpaArreter:
      // Asked again because the debugger may have detached since the answer.
      if (Debogueur()->EstAttache()) Debogueur()->PointArret();
      break;
    case cpaContinuer: break;
  }
}
