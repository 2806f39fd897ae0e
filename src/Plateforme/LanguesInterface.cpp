/*
 * Keeps the process's language list and the user and machine overrides behind one mutex, and each
 * thread's own list in thread-local storage without a lock. Queries for the user's or machine's
 * languages answer the override when there is one, otherwise they read the locale afresh.
 */
#include "Plateforme/LanguesInterface.h"

#include <QLocale>
#include <QMutex>
#include <optional>

namespace {
struct TEtatLangues {
  QMutex Verrou;
  TypeListeLangues Processus;
  // Having no value means asking the locale; an empty list put in place is a real answer and is
  // returned as such.
  std::optional<QStringList> Utilisateur;
  std::optional<QStringList> Systeme;
};
TEtatLangues& Etat() {
  static TEtatLangues* etat = new TEtatLangues;  // read by worker threads until the end of the process
  return *etat;
}
thread_local TypeListeLangues tLanguesFil;

QStringList LanguesLocale() {
  QStringList noms;
  const QLocale locale = QLocale::system();
  // The C locale expresses no language preference, so the answer is an empty list.
  if (locale.language() == QLocale::C) return noms;
  for (const QString& nom : locale.uiLanguages())
    if (!noms.contains(nom)) noms << nom;
  return noms;
}
}  // namespace

TypeListeLangues LanguesInterfaceProcessus() {
  auto& e = Etat();
  QMutexLocker verrou(&e.Verrou);
  return e.Processus;
}

void DefinirLanguesInterfaceProcessus(const TypeListeLangues& ALangues) {
  auto& e = Etat();
  QMutexLocker verrou(&e.Verrou);
  e.Processus = ALangues;
}

TypeListeLangues LanguesInterfaceFil() { return tLanguesFil; }

void DefinirLanguesInterfaceFil(const TypeListeLangues& ALangues) { tLanguesFil = ALangues; }

QStringList LanguesInterfaceUtilisateur() {
  auto& e = Etat();
  {
    // The lock covers only the copy of the override; the locale is read after its release.
    QMutexLocker verrou(&e.Verrou);
    if (e.Utilisateur) return *e.Utilisateur;
  }
  return LanguesLocale();
}

QStringList LanguesInterfaceSysteme() {
  auto& e = Etat();
  {
    QMutexLocker verrou(&e.Verrou);
    if (e.Systeme) return *e.Systeme;
  }
  return LanguesLocale();
}

void DefinirLanguesInterfaceEnvironnement(const QStringList& AUtilisateur, const QStringList& ASysteme) {
  auto& e = Etat();
  QMutexLocker verrou(&e.Verrou);
  e.Utilisateur = AUtilisateur;
  e.Systeme = ASysteme;
  e.Processus.clear();
  // Reaches the calling thread's list only; other threads keep theirs.
  tLanguesFil.clear();
}

void OublierLanguesInterface() {
  auto& e = Etat();
  QMutexLocker verrou(&e.Verrou);
  e.Utilisateur.reset();
  e.Systeme.reset();
  e.Processus.clear();
  tLanguesFil.clear();
}
