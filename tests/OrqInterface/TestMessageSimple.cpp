// The simple-message routine and its stack of managers, with a recording manager in place of the boxes.

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>
#include <stdexcept>

namespace {

using enum TypeBoutonMessageSimple;

// One entry per call a manager receives. Delai stays at -1 when the call came through
// MessageSimple, so a test can tell the timed route from the plain one.
struct TAppel {
  QString Message;
  QString Titre;
  TypeGenreMessageSimple Genre;
  TypeBoutonsMessageSimple Boutons;
  int32_t Delai = -1;
};

// Stands in for a manager that shows boxes: it notes what it was handed and gives back the answer
// fixed at construction, so a test can tell which manager replied.
class TGestionEnregistreuseMessages : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TGestionEnregistreuseMessages, TObjetInterfacable, IGestionMessageSimple)

 public:
  explicit TGestionEnregistreuseMessages(int32_t AReponse, bool AIndicateur = true)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FReponse(AReponse), FIndicateur(AIndicateur) {}

  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple ABoutons, QWidget*, bool, bool, uint8_t,
                        TypeOptionsMessageSimple) override {
    // Thrown before the append, so a call that fails leaves no entry in Appels.
    if (FLever) throw std::runtime_error("boîte");
    Appels.append({AMessage, ATitre, AGenre, ABoutons});
    return FReponse;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool, uint8_t,
                                 TypeOptionsMessageSimple) override {
    Appels.append({AMessage, ATitre, AGenre, ABoutons, ADelai});
    return FReponse;
  }
  bool GetIndicateur() override { return FIndicateur; }

  QList<TAppel> Appels;
  bool FLever = false;

 private:
  int32_t FReponse;
  bool FIndicateur;
};

// Guards traces: Qt runs a message handler on the thread that logs, which here is a worker while
// the list belongs to the test.
QMutex verrouTraces;
QStringList traces;

// Keeps the messages of one logging category and drops the others while it is installed. Wrapping
// the category in a QByteArray compares the text rather than the pointer, and a null category
// becomes an empty array.
void EnregistrerTrace(QtMsgType, const QMessageLogContext& contexte, const QString& message) {
  QMutexLocker verrou(&verrouTraces);
  if (QByteArray(contexte.category) == "orq.messages") traces.append(message);
}

class MessageSimpleTest : public ::testing::Test {
 protected:
  // The extension dictionary outlives the test, so a stack left in it would answer the next test,
  // including the one that expects no service at all.
  void TearDown() override {
    if (FEnregistre) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // Builds a stack whose first manager is AGestion and publishes it under the stack's IID, where
  // the free message functions find it. The concrete pointer is returned so that a test can push,
  // pop and read the reference count.
  IPtr<TPileGestionMessageSimple> Enregistrer(const IPtr<IGestionMessageSimple>& AGestion) {
    IPtr<TPileGestionMessageSimple> pile = CreerInterface<TPileGestionMessageSimple>(AGestion);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(pile.get()));
    FEnregistre = true;
    return pile;
  }
  bool FEnregistre = false;
};

// Nothing is registered here, so the answers come from the fallback: No to a yes/no question,
// Cancel when OK and Cancel are offered, and OK when it is the sole button.
TEST_F(MessageSimpleTest, SansServiceLaReponseEstLaPlusSure) {
  EXPECT_EQ(MessageConfirmation("Supprimer ?", "Confirmation"), mrNo);
  EXPECT_EQ(MessageInformation("Fait.", "Information"), mrOk);
  EXPECT_EQ(MessageAlerte("Erreur"), mrOk);
  EXPECT_EQ(MessageSimple(true, "Continuer ?", "", TypeGenreMessageSimple::gmsQuestion, {bmsOK, bmsAnnuler}, nullptr,
                          false, true, 0, {}),
            mrCancel);
  EXPECT_EQ(MessageSimpleAvecDelai("Alerte", "", 10000, TypeGenreMessageSimple::gmsAlerte, {bmsOK}, true, 0, {}), mrOk);
}

struct CasReponse {
  TypeGenreMessageSimple Genre;
  TypeBoutonsMessageSimple Boutons;
  int32_t Attendu;
};

class ReponseSansMessageTable : public ::testing::TestWithParam<CasReponse> {};

TEST_P(ReponseSansMessageTable, NeRepondJamaisOui) {
  EXPECT_EQ(ReponseSansMessage(GetParam().Genre, GetParam().Boutons), GetParam().Attendu);
}

// No wins over Cancel when both are offered: Oui, Non, Annuler gives mrNo. With neither OK alone
// nor a Non button the answer is mrCancel, even if Cancel was not among the buttons, as for Oui
// alone or an empty set.
INSTANTIATE_TEST_SUITE_P(
    Genres, ReponseSansMessageTable,
    ::testing::Values(CasReponse{TypeGenreMessageSimple::gmsInformation, {bmsOK}, mrOk},
                      CasReponse{TypeGenreMessageSimple::gmsAlerte, {bmsOK}, mrOk},
                      CasReponse{TypeGenreMessageSimple::gmsConfirmation, {bmsOui, bmsNon}, mrNo},
                      CasReponse{TypeGenreMessageSimple::gmsConfirmation, {bmsOui, bmsNon, bmsAnnuler}, mrNo},
                      CasReponse{TypeGenreMessageSimple::gmsConfirmation, {bmsOui}, mrCancel},
                      CasReponse{TypeGenreMessageSimple::gmsQuestion, {bmsOK, bmsAnnuler}, mrCancel},
                      CasReponse{TypeGenreMessageSimple::gmsDialogue, {bmsOuiPourTous, bmsNonPourTous}, mrCancel},
                      CasReponse{TypeGenreMessageSimple::gmsFiche, {}, mrCancel}));

TEST_F(MessageSimpleTest, LesAppelsVontAuGestionnaireDuSommet) {
  IPtr<TGestionEnregistreuseMessages> a = CreerInterface<TGestionEnregistreuseMessages>(mrYes);
  IPtr<TGestionEnregistreuseMessages> b = CreerInterface<TGestionEnregistreuseMessages>(mrNo, true);
  IPtr<TPileGestionMessageSimple> pile = Enregistrer(IPtr<IGestionMessageSimple>(a.get()));

  EXPECT_EQ(MessageConfirmation("Q1", "T1"), mrYes);
  ASSERT_EQ(a->Appels.size(), 1);
  EXPECT_EQ(a->Appels[0].Genre, TypeGenreMessageSimple::gmsConfirmation);
  EXPECT_EQ(a->Appels[0].Boutons, (TypeBoutonsMessageSimple{bmsOui, bmsNon}));
  EXPECT_EQ(a->Appels[0].Titre, "T1");

  pile->Empiler(IPtr<IGestionMessageSimple>(b.get()));
  // An alert has no No button, so mrNo can only be the fixed answer of b, passed back unchanged by
  // the stack.
  EXPECT_EQ(MessageAlerte("A2"), mrNo);
  ASSERT_EQ(b->Appels.size(), 1);
  EXPECT_TRUE(b->Appels[0].Titre.isEmpty());
  EXPECT_EQ(b->Appels[0].Genre, TypeGenreMessageSimple::gmsAlerte);
  // Both recorders were built with a true indicator, so this false is the stack's own value and
  // not that of the manager on top.
  EXPECT_FALSE(pile->GetIndicateur());

  // With b gone, a is on top again: the timed call becomes its second entry and b stays at one.
  pile->Depiler();
  EXPECT_EQ(MessageSimpleAvecDelai("D", "", 10000, TypeGenreMessageSimple::gmsAlerte, {bmsOK}, true, 0, {}), mrYes);
  ASSERT_EQ(a->Appels.size(), 2);
  EXPECT_EQ(a->Appels[1].Delai, 10000);
  EXPECT_EQ(b->Appels.size(), 1);
}

TEST_F(MessageSimpleTest, UnAppelDUnAutreThreadNeMontreRienEtNeToucheAuDictionnaire) {
  IPtr<TGestionEnregistreuseMessages> a = CreerInterface<TGestionEnregistreuseMessages>(mrYes);
  Enregistrer(IPtr<IGestionMessageSimple>(a.get()));
  int32_t alerte = -1, confirmation = -1;
  bool erreur = false;
  traces.clear();
  // Installed just before the worker starts and put back after it ends, so that the traces come
  // from the two calls below.
  const QtMessageHandler precedent = qInstallMessageHandler(EnregistrerTrace);
  QThread* travailleur = QThread::create([&] {
    // An exception that escaped from the thread's function would end the whole program, so it is
    // turned into a flag that the main thread checks.
    try {
      alerte = MessageAlerte("depuis un travailleur");
      confirmation = MessageConfirmation("depuis un travailleur", "");
    } catch (...) {
      erreur = true;
    }
  });
  travailleur->start();
  // The worker writes to locals captured by reference; they may be read, and the thread object
  // deleted, only once it has finished.
  ASSERT_TRUE(travailleur->wait(10000));
  delete travailleur;
  qInstallMessageHandler(precedent);
  // One trace per call made from the worker.
  ASSERT_EQ(traces.size(), 2);
  EXPECT_TRUE(traces[0].contains("depuis un travailleur"));
  EXPECT_TRUE(traces[0].contains("hors du thread principal"));
  EXPECT_FALSE(erreur);
  EXPECT_EQ(alerte, mrOk);
  EXPECT_EQ(confirmation, mrNo);
  // The recorder would have answered mrYes, so the mrNo above and this empty list both show that
  // the registered manager was not reached.
  EXPECT_TRUE(a->Appels.isEmpty());
}

TEST_F(MessageSimpleTest, UneExceptionDuGestionnaireTraverseEtLaReferenceEstRendue) {
  IPtr<TGestionEnregistreuseMessages> a = CreerInterface<TGestionEnregistreuseMessages>(mrYes);
  a->FLever = true;
  IPtr<TPileGestionMessageSimple> pile = Enregistrer(IPtr<IGestionMessageSimple>(a.get()));
  // Taken after registration, so the count already includes the references held for the service.
  // An equal count after the throw means the call gave back what it took while unwinding.
  const int32_t avant = pile->RefCount();
  EXPECT_THROW(MessageInformation("x", "y"), std::runtime_error);
  EXPECT_EQ(pile->RefCount(), avant);
}

TEST(PileGestionMessageSimple, UnePileVideLeveUneErreurDePile) {
  // A null manager given at creation is not stacked, which leaves the size at 0. Empiler(nullptr)
  // further down does add an entry.
  IPtr<TPileGestionMessageSimple> pile = CreerInterface<TPileGestionMessageSimple>(nullptr);
  EXPECT_EQ(pile->Taille(), 0);
  try {
    pile->Depiler();
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8("Opération de pile ou de file non équilibrée"));
  }
  EXPECT_THROW(pile->MessageSimple(true, "m", "", TypeGenreMessageSimple::gmsInformation, {bmsOK}, nullptr, false,
                                   true, 0, {}),
               EListError);
  // A none manager on top: nothing shown, the safe answer.
  pile->Empiler(nullptr);
  EXPECT_EQ(pile->Taille(), 1);
  EXPECT_EQ(pile->MessageSimple(true, "m", "", TypeGenreMessageSimple::gmsConfirmation, {bmsOui, bmsNon}, nullptr,
                                false, true, 0, {}),
            mrNo);
  // A timed call on a null manager answers mrNone, even for an alert with OK, whereas the same
  // kind of call with no service registered answers mrOk.
  EXPECT_EQ(pile->MessageSimpleAvecDelai("m", "", 0, TypeGenreMessageSimple::gmsAlerte, {bmsOK}, true, 0, {}), mrNone);
}

TEST(PileGestionMessageSimple, LaPileRendSesReferencesEnMourant) {
  IPtr<TGestionEnregistreuseMessages> a = CreerInterface<TGestionEnregistreuseMessages>(mrYes);
  const int32_t avant = a->RefCount();
  {
    // The stack takes one reference for the manager given at creation and one for the push below,
    // although both are the same object: hence avant + 2. The temporary pointers have released
    // theirs by then.
    IPtr<IPileGestionMessageSimple> pile(CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(a.get())));
    pile->Empiler(IPtr<IGestionMessageSimple>(a.get()));
    EXPECT_EQ(a->RefCount(), avant + 2);
    EXPECT_TRUE(Supports<IGestionMessageSimple>(pile) != nullptr);
  }
  // The stack died with the block and gave back both references.
  EXPECT_EQ(a->RefCount(), avant);
}

}  // namespace
