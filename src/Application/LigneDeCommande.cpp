/*
 * Reads the process's arguments and answers questions about its switches. Arguments() supplies the
 * list, either one set by DefinirArguments or the process's own. ParametrePresent and ValeurParam
 * walk the indexes from 0 to ParamCount and test each with IemeParametreEst, so a bare "--" hides
 * what follows from them. The substituted list sits behind a mutex, while the count is cached in a
 * separate atomic that must be reset whenever the list changes.
 */
#include "Application/LigneDeCommande.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <mutex>

namespace {

// Verrou guards the two fields below. Substitution is kept apart from the list so that an empty
// list can also stand in for the process's arguments.
struct TEtatLigneDeCommande {
  std::mutex Verrou;
  bool Substitution = false;
  QStringList Arguments;
};

// Function-local and never destroyed: threads may read the command line until the very end of the process.
TEtatLigneDeCommande& EtatLigneDeCommande() {
  static auto* etat = new TEtatLigneDeCommande;
  return *etat;
}

// The count kept between calls; -1 until computed.
std::atomic<int>& CompteMemorise() {
  static std::atomic<int> compte{-1};
  return compte;
}

// The process's arguments as the system split them, read from the kernel when no Qt application exists yet.
QStringList ArgumentsProcessus() {
  if (QCoreApplication::instance()) return QCoreApplication::arguments();
  QFile fichier(QStringLiteral("/proc/self/cmdline"));
  QStringList arguments;
  if (!fichier.open(QIODevice::ReadOnly)) return arguments;
  const QByteArray contenu = fichier.readAll();
  // An empty argument survives the split: "a\0\0" gives "a", "" and "", and dropping the last
  // piece still leaves the empty argument in place.
  for (const QByteArray& argument : contenu.split('\0')) arguments.append(QString::fromLocal8Bit(argument));
  // The contents end with a zero byte, which leaves one empty piece behind.
  if (!arguments.isEmpty() && contenu.endsWith('\0')) arguments.removeLast();
  return arguments;
}

QStringList Arguments() {
  TEtatLigneDeCommande& etat = EtatLigneDeCommande();
  {
    std::lock_guard verrou(etat.Verrou);
    if (etat.Substitution) return etat.Arguments;
  }
  return ArgumentsProcessus();
}

const QString DoubleTiret = QStringLiteral("--");

}  // namespace

int TLigneDeCommande::ParamCount() {
  int compte = CompteMemorise().load(std::memory_order_relaxed);
  if (compte > 0) return compte;
  const QStringList arguments = Arguments();
  compte = 0;
  // Index 0 is the program's path and is not counted: {"prog", "a", "--", "b"} gives 1.
  for (int i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == DoubleTiret) break;
    ++compte;
  }
  CompteMemorise().store(compte, std::memory_order_relaxed);
  return compte;
}

QString TLigneDeCommande::ParamStr(int index) {
  if (index < 0 || index > ParamCount()) return {};
  const QStringList arguments = Arguments();
  // The list is fetched again after the count and may be shorter, for instance an empty
  // substituted list asked for index 0.
  return index < arguments.size() ? arguments[index] : QString();
}

bool TLigneDeCommande::IemeParametreEst(int index, const QString& commutateur) {
  const QString param = ParamStr(index);
  if (param.size() != commutateur.size() + 1) return false;
  return (param.startsWith(u'-') || param.startsWith(u'/')) && QStringView(param).mid(1) == commutateur;
}

bool TLigneDeCommande::ParametrePresent(const QString& commutateur) {
  const int compte = ParamCount();
  for (int i = 0; i <= compte; ++i)
    if (IemeParametreEst(i, commutateur)) return true;
  return false;
}

bool TLigneDeCommande::ValeurParam(const QString& commutateur, QString& valeur) {
  const int compte = ParamCount();
  for (int i = 0; i <= compte; ++i) {
    if (!IemeParametreEst(i, commutateur)) continue;
    // A switch in last place has no argument after it: ParamStr answers an empty text, which is
    // not an option, so the result is true with an empty valeur.
    valeur = ParamStr(i + 1);
    return !ParametreEstUneOption(valeur);
  }
  return false;
}

QString TLigneDeCommande::LigneComplete() { return Arguments().join(QLatin1Char(' ')); }

bool TLigneDeCommande::ParametreEstUneOption(const QString& param) {
  return !param.isEmpty() && (param[0] == u'/' || param[0] == u'-');
}

void TLigneDeCommande::DefinirArguments(const QStringList& arguments) {
  TEtatLigneDeCommande& etat = EtatLigneDeCommande();
  {
    std::lock_guard verrou(etat.Verrou);
    etat.Substitution = true;
    etat.Arguments = arguments;
  }
  // Without this reset, a positive count taken from the former list would still be answered.
  CompteMemorise().store(-1);
}

void TLigneDeCommande::OublierArguments() {
  TEtatLigneDeCommande& etat = EtatLigneDeCommande();
  {
    std::lock_guard verrou(etat.Verrou);
    etat.Substitution = false;
    etat.Arguments.clear();
  }
  CompteMemorise().store(-1);
}
