#include "Objets/ClasseFinalisable.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Fautes.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QFile>
#include <mutex>
#include <optional>
#include <vector>

ORQ_TEXTE(ClasseFinalisable_RS_EchecFinalisation_SS, "Erreur interne : échec de la finalisation de %s : %s")

namespace {

using Liste = std::vector<TypeClasseFinalisable>;

// The process-wide lists live until the end of the process: they are never destroyed by static destructors.
Liste& ListeFinalisationPrecoce() {
  static Liste* l = new Liste;
  return *l;
}
Liste& ListeFinalisationTardive() {
  static Liste* l = new Liste;
  return *l;
}

void ExecuterListe(Liste& liste);

// The calling thread's list. A thread that ends runs what is left in it, also when it ends by an exception, so
// that every thread releases its own class-level state whoever started it (the program's thread classes, the
// completion-port and pool threads). The main thread's list has already run with the late list by then.
struct TListeThread {
  Liste Entrees;
  ~TListeThread() { ExecuterListe(Entrees); }
};
thread_local TListeThread tListeThread;

Liste& ListeFinalisationThread() { return tListeThread.Entrees; }

// Guards the two process-wide lists (threads register while the main thread finalises); the thread's own list
// needs none. Lives as long as the process, like the lists.
std::mutex& VerrouListes() {
  static std::mutex* verrou = new std::mutex;
  return *verrou;
}

// A lock on the process-wide lists, none for the thread's own.
std::optional<std::unique_lock<std::mutex>> VerrouDe(const Liste& liste) {
  if (&liste == &ListeFinalisationThread()) return std::nullopt;
  return std::unique_lock<std::mutex>(VerrouListes());
}

Liste& ListeDe(TypeGenreClasseFinalisable genre) {
  switch (genre) {
    case cfFinalisationPrecoce: return ListeFinalisationPrecoce();
    case cfFinalisationTardive: return ListeFinalisationTardive();
    default: return ListeFinalisationThread();
  }
}

// The entry taken from the end of the list and the size left, or none when the list is empty.
bool Retirer(Liste& liste, TypeClasseFinalisable& classe, size_t& taille) {
  const auto verrou = VerrouDe(liste);
  if (liste.empty()) return false;
  classe = liste.back();
  liste.pop_back();
  taille = liste.size();
  return true;
}

size_t Taille(const Liste& liste) {
  const auto verrou = VerrouDe(liste);
  return liste.size();
}

void ExecuterListe(Liste& liste) {
  int tours = 0;
  TypeClasseFinalisable classe = nullptr;
  size_t taille = 0;
  // The finaliser runs without the lock: it may register again, or release objects whose finalisation does.
  while (Retirer(liste, classe, taille)) {
    // A finaliser's failure must not keep the others from running; it goes to the fault handler.
    try {
      classe->Finaliser();
    } catch (const Exception& e) {
      SignalerFaute(Exception(ClasseFinalisable_RS_EchecFinalisation_SS, {QString::fromLatin1(classe->Nom), e.Message()}));
    } catch (const std::exception& e) {
      SignalerFaute(Exception(ClasseFinalisable_RS_EchecFinalisation_SS,
                              {QString::fromLatin1(classe->Nom), QString::fromLocal8Bit(e.what())}));
    } catch (...) {
      SignalerFaute(Exception(ClasseFinalisable_RS_EchecFinalisation_SS, {QString::fromLatin1(classe->Nom), QString()}));
    }
    if (Taille(liste) > taille && ++tours > TClasseFinalisable::MaxToursReenregistrement) return;
  }
}

}  // namespace

void TClasseFinalisable::Enregistrer(TypeClasseFinalisable classe, TypeGenreClasseFinalisable genre) {
  Liste& liste = ListeDe(genre);
  const auto verrou = VerrouDe(liste);
  liste.push_back(classe);
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable genre) {
  if (genre != cfFinalisationThread) ExecuterListe(ListeFinalisationPrecoce());
  ExecuterListe(ListeFinalisationThread());
  if (genre == cfFinalisationTardive) ExecuterListe(ListeFinalisationTardive());
}

void TClasseFinalisable::OublierTout() {
  {
    const std::lock_guard verrou(VerrouListes());
    ListeFinalisationPrecoce().clear();
    ListeFinalisationTardive().clear();
  }
  ListeFinalisationThread().clear();
}

int TClasseFinalisable::NombreEnregistres(TypeGenreClasseFinalisable genre) {
  return static_cast<int>(Taille(ListeDe(genre)));
}

TFinalisationProgramme::~TFinalisationProgramme() {
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  TClasseFinalisable::OublierTout();
}

uint64_t TMemory::ProcessMemory() {
  QFile fichier(QStringLiteral("/proc/self/smaps_rollup"));
  if (!fichier.open(QIODevice::ReadOnly))
    throw EOSError(QStringLiteral("Erreur système : %1").arg(fichier.errorString()), fichier.error());
  uint64_t octets = 0;
  for (const QByteArray& ligne : fichier.readAll().split('\n')) {
    if (!ligne.startsWith("Private_")) continue;
    const QList<QByteArray> champs = ligne.simplified().split(' ');
    if (champs.size() >= 2) octets += champs[1].toULongLong() * 1024;
  }
  return octets;
}
