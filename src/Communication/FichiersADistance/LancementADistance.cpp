/*
 * Sorts the command line into the local-copy switches and the parameters the first executable was
 * given, then joins the latter back into a line that can be launched. One shared instance holds
 * the result, and the static methods go through it. A mutex guards its creation and its deletion.
 */
#include "Communication/FichiersADistance/LancementADistance.h"

#include "Application/LigneDeCommande.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

const QString CommutateurCopieLocale = QStringLiteral("CopieLocale");
const QString CommutateurExeOriginal = QStringLiteral("ExeOriginal");
const QString CommutateurContexte = QStringLiteral("Contexte");

// The parameter as QProcess::splitCommand reads it back: quoted when it holds a blank or a quote.
QString Citer(const QString& parametre) {
  const bool aCiter = std::any_of(parametre.begin(), parametre.end(), [](QChar c) { return c.isSpace() || c == u'"'; });
  if (!aCiter) return parametre;
  QString cite = parametre;
  // Quotes are tripled before the outer pair is added, otherwise the outer ones would be tripled
  // too: a"b c becomes "a"""b c".
  cite.replace(u'"', QStringLiteral("\"\"\""));
  return QStringLiteral("\"") + cite + QStringLiteral("\"");
}

std::mutex VerrouInstance;
TLancementADistance* Instance = nullptr;

}  // namespace

TLancementADistance::TLancementADistance()
    : FEstInitialementLanceSurDisqueDistant(TLigneDeCommande::ParametrePresent(CommutateurCopieLocale)) {
  TLigneDeCommande::ValeurParam(CommutateurExeOriginal, FExeOriginalDistant);
  const int compte = TLigneDeCommande::ParamCount();
  for (int i = 1; i <= compte; ++i) {
    if (TLigneDeCommande::IemeParametreEst(i, CommutateurCopieLocale)) continue;
    // The switch and its value.
    if (TLigneDeCommande::IemeParametreEst(i, CommutateurExeOriginal) ||
        TLigneDeCommande::IemeParametreEst(i, CommutateurContexte)) {
      // Steps over the value, and the loop then steps over the switch: with -ExeOriginal X -a, i
      // goes from 1 to 3 and only -a is kept.
      ++i;
      continue;
    }
    FParametresOriginaux.append(TLigneDeCommande::ParamStr(i));
  }
}

QString TLancementADistance::LigneDeCommandeOriginale() const {
  QString ligne = Citer(FExeOriginalDistant) + u' ';
  for (const QString& parametre : FParametresOriginaux) ligne += Citer(parametre) + u' ';
  return ligne;
}

const TLancementADistance& TSingletonLancementADistance::GetLancementADistance() {
  std::lock_guard verrou(VerrouInstance);
  if (!Instance) {
    Instance = Creer<TLancementADistance>();
    // Done at each creation, so an instance made again after Finaliser is registered too.
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationTardive);
  }
  return *Instance;
}

bool TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() {
  return GetLancementADistance().EstInitialementLanceSurDisqueDistant();
}

QString TSingletonLancementADistance::ExeOriginalDistant() { return GetLancementADistance().ExeOriginalDistant(); }

QStringList TSingletonLancementADistance::ParametresOriginaux() { return GetLancementADistance().ParametresOriginaux(); }

QString TSingletonLancementADistance::LigneDeCommandeOriginale() {
  return GetLancementADistance().LigneDeCommandeOriginale();
}

void TSingletonLancementADistance::Finaliser() {
  std::lock_guard verrou(VerrouInstance);
  // The pointer is cleared as the object goes, so references handed out earlier must no longer be
  // used.
  delete std::exchange(Instance, nullptr);
}
