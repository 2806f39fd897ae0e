#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QReadWriteLock>
#include <atomic>

namespace {

struct Registre {
  QReadWriteLock verrou;
  // Made at the first search by name, not as each text registers: the program's thousands of texts register
  // before its start, and nothing searches them by name until a translation is set or a text looked up.
  QHash<QString, const TTexteUtilisateur*> parNom;
  // The texts of tous already in parNom, the first ones.
  qsizetype nommes = 0;
  QList<const TTexteUtilisateur*> tous;
  QHash<const TTexteUtilisateur*, QString> traductions;
};

// Adds to parNom the texts registered since its last use, in their order (a name registered twice keeps the last
// text); the write lock is held.
void Nommer(Registre& r) {
  if (r.nommes == r.tous.size()) return;
  r.parNom.reserve(r.tous.size());
  for (; r.nommes < r.tous.size(); ++r.nommes) {
    const TTexteUtilisateur* texte = r.tous.at(r.nommes);
    r.parNom.insert(QString::fromLatin1(texte->Nom()), texte);
  }
}

// Spares the lock while no translation is set.
std::atomic<bool> gTraduit{false};
std::atomic<TRegistreTextesUtilisateur::TSourceTraductions> gSource{nullptr};

// Built on first use and never destroyed: texts are read until the very end of the process.
Registre& LeRegistre() {
  static Registre* r = new Registre;
  return *r;
}

}  // namespace

TTexteUtilisateur::TTexteUtilisateur(const char* nom, const char16_t* texte) : FNom(nom), FTexte(texte) {
  TRegistreTextesUtilisateur::Recenser(this);
}

QString TTexteUtilisateur::Texte() const {
  QString traduction;
  if (TRegistreTextesUtilisateur::Traduction(this, traduction)) return traduction;
  if (const auto source = gSource.load(std::memory_order_acquire); source && source(*this, traduction))
    return traduction;
  return QString::fromRawData(reinterpret_cast<const QChar*>(FTexte), static_cast<qsizetype>(std::char_traits<char16_t>::length(FTexte)));
}

void TRegistreTextesUtilisateur::Recenser(const TTexteUtilisateur* texte) {
  Registre& r = LeRegistre();
  QWriteLocker verrou(&r.verrou);
  r.tous.append(texte);
}

const TTexteUtilisateur* TRegistreTextesUtilisateur::Chercher(QStringView nom) {
  Registre& r = LeRegistre();
  {
    QReadLocker verrou(&r.verrou);
    if (r.nommes == r.tous.size()) return r.parNom.value(nom.toString(), nullptr);
  }
  QWriteLocker verrou(&r.verrou);
  Nommer(r);
  return r.parNom.value(nom.toString(), nullptr);
}

void TRegistreTextesUtilisateur::PourChaque(const std::function<void(const TTexteUtilisateur&)>& action) {
  Registre& r = LeRegistre();
  QList<const TTexteUtilisateur*> textes;
  {
    QReadLocker verrou(&r.verrou);
    textes = r.tous;
  }
  for (const TTexteUtilisateur* t : textes) action(*t);
}

bool TRegistreTextesUtilisateur::DefinirTraduction(QStringView nom, const QString& texte) {
  Registre& r = LeRegistre();
  QWriteLocker verrou(&r.verrou);
  Nommer(r);
  const TTexteUtilisateur* t = r.parNom.value(nom.toString(), nullptr);
  if (!t) return false;
  if (texte.isEmpty())
    r.traductions.remove(t);
  else
    r.traductions.insert(t, texte);
  gTraduit.store(!r.traductions.isEmpty(), std::memory_order_release);
  return true;
}

void TRegistreTextesUtilisateur::EffacerTraductions() {
  Registre& r = LeRegistre();
  QWriteLocker verrou(&r.verrou);
  r.traductions.clear();
  gTraduit.store(false, std::memory_order_release);
}

bool TRegistreTextesUtilisateur::Traduction(const TTexteUtilisateur* texte, QString& traduction) {
  Registre& r = LeRegistre();
  if (!gTraduit.load(std::memory_order_acquire)) return false;
  QReadLocker verrou(&r.verrou);
  auto it = r.traductions.constFind(texte);
  if (it == r.traductions.cend()) return false;
  traduction = it.value();
  return true;
}

void TRegistreTextesUtilisateur::DefinirSourceTraductions(TSourceTraductions source) {
  gSource.store(source, std::memory_order_release);
}

TRegistreTextesUtilisateur::TSourceTraductions TRegistreTextesUtilisateur::SourceTraductions() {
  return gSource.load(std::memory_order_acquire);
}
