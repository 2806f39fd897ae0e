#include "Objets/ClasseFinalisable.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Fautes.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QFile>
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
thread_local Liste ListeFinalisationThread;

Liste& ListeDe(TypeGenreClasseFinalisable genre) {
  switch (genre) {
    case cfFinalisationPrecoce: return ListeFinalisationPrecoce();
    case cfFinalisationTardive: return ListeFinalisationTardive();
    default: return ListeFinalisationThread;
  }
}

void ExecuterListe(Liste& liste) {
  int tours = 0;
  while (!liste.empty()) {
    const TypeClasseFinalisable classe = liste.back();
    liste.pop_back();
    const size_t taille = liste.size();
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
    if (liste.size() > taille && ++tours > TClasseFinalisable::MaxToursReenregistrement) return;
  }
}

}  // namespace

void TClasseFinalisable::Enregistrer(TypeClasseFinalisable classe, TypeGenreClasseFinalisable genre) {
  ListeDe(genre).push_back(classe);
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable genre) {
  if (genre != cfFinalisationThread) ExecuterListe(ListeFinalisationPrecoce());
  ExecuterListe(ListeFinalisationThread);
  if (genre == cfFinalisationTardive) ExecuterListe(ListeFinalisationTardive());
}

void TClasseFinalisable::OublierTout() {
  ListeFinalisationPrecoce().clear();
  ListeFinalisationTardive().clear();
  ListeFinalisationThread.clear();
}

int TClasseFinalisable::NombreEnregistres(TypeGenreClasseFinalisable genre) {
  return static_cast<int>(ListeDe(genre).size());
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
