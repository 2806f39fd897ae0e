/*
 * Runs a small application through its start, its work and its end, and checks which steps run, in
 * what order, and which handler gets the error of a step that fails. A test subclass writes its
 * steps to a journal list and throws where its flags say; the test then compares the whole list.
 * The remaining tests work on the register of services behind the application: an object is added
 * under interface GUIDs, looked up with a flag that says whether it may be missing, and removed.
 * That register is a singleton, so the fixture finalises it after each test.
 */
#include "Application/ApplicationTalmeo.h"
#include "Application/Systeme/ContexteExecution.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

ORQ_EXCEPTION(EEchecEssai, Exception)

struct IServiceEssai : IInterface {
  // No methods of its own: the GUID is what counts, as the key for registering, finding and
  // removing the test service.
  ORQ_INTERFACE(IServiceEssai, IInterface, "{3E0F6B42-9A1D-4C57-8E26-71B0D4A9C315}")
};

class TServiceEssai : public TInformationApplication, public IServiceEssai {
  ORQ_INTERFACES(TServiceEssai, TInformationApplication, IServiceEssai)
 public:
  TServiceEssai()
      : TInformationApplication(QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025},
                                TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune) {}
};

class TContexteEssai : public TContexteExecution {
  ORQ_CLASSE(TContexteEssai, TContexteExecution)
 public:
  TContexteEssai() : TContexteExecution(GenreContexteServeurs, QStringLiteral("essai")) {}
};

// Bit flags, to be combined with |. EnInitialisation | HorsException is 9 and makes Initialiser
// throw a std::runtime_error; HorsException is read only inside that branch, so by itself it
// causes no failure.
enum Echec { Aucun = 0, EnInitialisation = 1, EnExecution = 2, EnTerminaison = 4, HorsException = 8 };

class TApplicationEssai : public TApplicationTalmeo {
 public:
  TApplicationEssai(int echecs, QStringList& journal, const IPtr<IInformationApplication>& information = nullptr,
                    const IPtr<IContexteExecution>& contexte = nullptr)
      : TApplicationTalmeo(information, contexte, false), FEchecs(echecs), FJournal(journal) {}

 protected:
  void Initialiser() override {
    TApplicationTalmeo::Initialiser();
    FJournal << "Initialiser";
    // Done before the possible throw, so that a failed initialisation also leaves a service for
    // Terminer to remove.
    AjouterExtension(IServiceEssai::IID, IPtr<IInterface>(CreerInterface<TServiceEssai>()->CommeIInterface()));
    if (FEchecs & EnInitialisation) {
      if (FEchecs & HorsException) throw std::runtime_error("hors exception");
      throw EEchecEssai(QStringLiteral("Initialisation impossible."));
    }
  }
  void Executer() override {
    FJournal << "Executer";
    if (FEchecs & EnExecution) throw EEchecEssai(QStringLiteral("Exécution impossible."));
  }
  void Terminer() override {
    // The removal and the journal entry come before the throw: a failing termination has still
    // withdrawn the service, and skips just the base class's part.
    SupprimerExtension(IServiceEssai::IID);
    FJournal << "Terminer";
    if (FEchecs & EnTerminaison) throw EEchecEssai(QStringLiteral("Terminaison impossible."));
    TApplicationTalmeo::Terminer();
  }
  void ErreurInitialisation(const QString& classe, const QString& message) override {
    FJournal << "ErreurInitialisation " + classe + " " + message;
  }
  void ErreurExecution(const QString& classe, const QString& message) override {
    FJournal << "ErreurExecution " + classe + " " + message;
  }
  void ErreurTerminaison(const QString& classe, const QString& message) override {
    FJournal << "ErreurTerminaison " + classe + " " + message;
  }

 private:
  int FEchecs;
  // A reference to the caller's list: it must outlive the application, and it stays readable after
  // the application is destroyed.
  QStringList& FJournal;
};

class ApplicationTalmeo : public ::testing::Test {
 protected:
  void TearDown() override { Nettoyer(); }
  // Clears the state that outlives an application object. The table-driven test also calls it
  // between its cases, since TearDown runs once for the whole test.
  static void Nettoyer() {
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
  }
  QStringList FJournal;
};

TEST_F(ApplicationTalmeo, LesEtapesSEnchainentEtChaqueErreurVaASonGestionnaire) {
  struct Cas {
    const char* nom;
    int echecs;
    bool leveEtrangere;
    QStringList journal;
  };
  const Cas cas[] = {
      {"les trois étapes s'enchaînent", Aucun, false, {"Initialiser", "Executer", "Terminer"}},
      {"une erreur d'initialisation saute l'exécution mais pas la terminaison", EnInitialisation, false,
       {"Initialiser", "ErreurInitialisation EEchecEssai Initialisation impossible.", "Terminer"}},
      {"les erreurs d'exécution puis de terminaison vont chacune à son gestionnaire", EnExecution | EnTerminaison,
       false,
       {"Initialiser", "Executer", "ErreurExecution EEchecEssai Exécution impossible.", "Terminer",
        "ErreurTerminaison EEchecEssai Terminaison impossible."}},
      {"une exception étrangère sort après la terminaison", EnInitialisation | HorsException, true,
       {"Initialiser", "Terminer"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FJournal.clear();
    {
      TApplicationEssai application(c.echecs, FJournal);
      // The foreign exception reaches the caller, yet the expected journal still holds Terminer
      // and no Erreur line: the three handlers are not given it.
      if (c.leveEtrangere)
        EXPECT_THROW(application.Execute(), std::runtime_error);
      else
        application.Execute();
      EXPECT_EQ(FJournal, c.journal);
      // Terminer removed what Initialiser registered.
      EXPECT_FALSE(application.GetExtension<IServiceEssai>(true));
    }
    Nettoyer();
  }
}

TEST_F(ApplicationTalmeo, LaConstructionEnregistreLInformationEtLeContexte) {
  const auto information = CreerInterface<TServiceEssai>();
  const auto contexte = CreerInterface<TContexteEssai>();
  {
    TApplicationEssai application(Aucun, FJournal, IPtr<IInformationApplication>(information),
                                  IPtr<IContexteExecution>(contexte));
    EXPECT_TRUE(application.GetExtension<IInformationApplication>(false));
    EXPECT_TRUE(application.GetExtension<IContexteExecution>(false));
    EXPECT_TRUE(RestrictionsApiWindows().Definies);
  }
  // Destroying the application removed them (the dictionary was finalised with them).
  EXPECT_EQ(information->RefCount(), 1);
  // The 1 is the test's own variable; a higher count would mean that something still held the
  // object after the application's end.
  EXPECT_EQ(contexte->RefCount(), 1);
}

TEST_F(ApplicationTalmeo, UnContexteSansInformationNEstPasEnregistre) {
  // The information argument is null, and the context depends on it: it is not registered, and the
  // lookup with true gives an empty pointer instead of an exception.
  TApplicationEssai application(Aucun, FJournal, nullptr, IPtr<IContexteExecution>(CreerInterface<TContexteEssai>()));
  EXPECT_FALSE(application.GetExtension<IContexteExecution>(true));
}

TEST_F(ApplicationTalmeo, UnServiceManquantLeveSaufSiAutorise) {
  TApplicationEssai application(Aucun, FJournal);
  EXPECT_FALSE(application.GetAttente(true));
  try {
    application.GetAttente(false);
    FAIL() << "rien n'a été levé";
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), "Extension non recensée {6D833844-7B19-415A-8A8E-41181CDF1B18}");
  }
  // The removal of a service never registered is harmless.
  application.SupprimerExtension(IAttente::IID);
}

TEST_F(ApplicationTalmeo, LeServiceDAttenteEnregistreEstTrouve) {
  TApplicationEssai application(Aucun, FJournal);
  const auto attente = CreerInterface<TAttenteBloquante>();
  // One object under two keys, so that the removal by the first key can be checked through the
  // second.
  application.AjouterExtensions({IAttente::IID, IReveilThread::IID}, IPtr<IInterface>(attente->CommeIInterface()));
  EXPECT_TRUE(application.GetAttente(false));
  application.SupprimerExtension(IAttente::IID);
  // Removed under every GUID it had.
  EXPECT_FALSE(application.GetExtension<IReveilThread>(true));
  EXPECT_TRUE(application.TitreAide("x").isEmpty());
}

}  // namespace
