#include "Objets/ClasseFinalisable.h"
#include "support/Fautes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

class TFinalisationQuiEchoue : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TFinalisationQuiEchoue)
 public:
  static inline int Passages = 0;
  static void Finaliser() {
    ++Passages;
    throw EListError(QStringLiteral("liste abîmée"));
  }
};

class TFinalisationInconnue : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TFinalisationInconnue)
 public:
  static void Finaliser() { throw std::runtime_error("ailleurs"); }
};

class TFinalisationSuivante : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TFinalisationSuivante)
 public:
  static inline int Passages = 0;
  static void Finaliser() { ++Passages; }
};

// A finaliser that fails does not stop the others, and its failure reaches the fault handler instead of being lost.
TEST(FinalisationFautes, UneExceptionDUnFinaliseurEstSignalee) {
  TEnregistreurFautes fautes;
  // On a thread of its own, so that no other list of the process runs.
  std::thread t([] {
    TClasseFinalisable::Enregistrer(TFinalisationSuivante::Classe(), cfFinalisationThread);
    TClasseFinalisable::Enregistrer(TFinalisationQuiEchoue::Classe(), cfFinalisationThread);
    TClasseFinalisable::Enregistrer(TFinalisationInconnue::Classe(), cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  });
  t.join();
  EXPECT_EQ(TFinalisationQuiEchoue::Passages, 1);
  EXPECT_EQ(TFinalisationSuivante::Passages, 1);
  ASSERT_EQ(fautes.Messages().size(), 2);
  EXPECT_EQ(fautes.Messages()[0],
            QStringLiteral("Erreur interne : échec de la finalisation de TFinalisationInconnue : ailleurs"));
  EXPECT_EQ(fautes.Messages()[1],
            QStringLiteral("Erreur interne : échec de la finalisation de TFinalisationQuiEchoue : liste abîmée"));
}

}  // namespace
