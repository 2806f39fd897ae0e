/*
 * Drives the assertion handler with scripted message boxes and a fake debugger, so no window opens
 * and no real breakpoint is hit. The fixture saves the library options, plugs in both doubles and
 * installs the handler, then undoes this after each test because that state is shared by the whole
 * process. A test chooses the reaction with Mode, fails an assertion through Echouer, then reads
 * what the doubles recorded.
 */
#include "Texte/Traces/GestionnaireAssertion.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <thread>

namespace {

// Answers the boxes from a script and records each one.
class TBoitesScriptees : public TObjetInterfacable, public IBoitesMessagesAssertion {
  ORQ_INTERFACES(TBoitesScriptees, TObjetInterfacable, IBoitesMessagesAssertion)
 public:
  TBoitesScriptees() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  struct Boite {
    QString Titre, Texte;
    uint32_t Style;
    TypeNomsBoutons Noms;
    // Nesting level at the moment the box is shown: 1 inside the handler, and back to 0 once it
    // has returned.
    int32_t Imbrication;
  };
  QList<int32_t> Reponses;
  QList<Boite> Boites;
  int32_t MessageBoutonsNommes(const QString& t, const QString& x, uint32_t s, const TypeNomsBoutons& n) override {
    // Recorded before answering, so a box that is answered with 0 still counts.
    Boites.append({t, x, s, n, TGestionnaireAssertion::NiveauImbrication()});
    // When the script runs out the answer is IDNO, which the main dialog labels "Continuer", so an
    // unscripted box ends the handling instead of looping.
    return Reponses.isEmpty() ? IDNO : Reponses.takeFirst();
  }
};

class TDebogueurFactice : public TObjetInterfacable, public IDebogueurProcessus {
  ORQ_INTERFACES(TDebogueurFactice, TObjetInterfacable, IDebogueurProcessus)
 public:
  TDebogueurFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Attache = false;
  int Arrets = 0;
  QStringList Textes;
  bool EstAttache() override { return Attache; }
  // Counts the stop instead of making it, so a test can check it and carry on.
  void PointArret() override { ++Arrets; }
  void EnvoyerTexte(const QString& t) override { Textes << t; }
};

class GestionnaireAssertion : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy by value, so later changes made through Mode do not touch it and TearDown can publish
    // it back.
    FOptions = *OptionsLibrairies();
    FBoites = CreerInterface<TBoitesScriptees>();
    FDebogueur = CreerInterface<TDebogueurFactice>();
    TGestionnaireAssertion::DefinirBoites(IPtr<IBoitesMessagesAssertion>(FBoites));
    TGestionnaireAssertion::DefinirDebogueur(IPtr<IDebogueurProcessus>(FDebogueur));
    // Installing also clears the list of ignored assertions. Echouer fails at the same code
    // address in every test, so an assertion muted by one test would otherwise stay silent in the
    // next.
    TGestionnaireAssertion::InstallerGestionnaireAssertion();
  }
  void TearDown() override {
    TGestionnaireAssertion::RetirerGestionnaireAssertion();
    TGestionnaireAssertion::DefinirBoites(nullptr);
    TGestionnaireAssertion::DefinirDebogueur(nullptr);
    PublicationOptionsLibrairies().Publier(FOptions);
  }
  static void Mode(TypeOptionAssert principal, TypeOptionAssert autre = cAssertStd) {
    PublicationOptionsLibrairies().Modifier([=](TypeOptionsLibrairies& o) {
      o.assertions.OptionAssertThreadPrincipal = principal;
      o.assertions.OptionAssertAutreThread = autre;
    });
  }
  // The same assertion (one code address) each time.
  static void Echouer(const QString& message) { ORQ_ASSERT(false, message); }

  TypeOptionsLibrairies FOptions;
  // The fixture keeps its own references to the doubles, so tests can script and inspect the very
  // objects the handler calls.
  IPtr<TBoitesScriptees> FBoites;
  IPtr<TDebogueurFactice> FDebogueur;
};

TEST_F(GestionnaireAssertion, ParDefautLEchecHabituelLeveEAssertionFailed) {
  int32_t ligne = 0;
  try {
    // Must stay directly above the assertion: the + 1 is what makes the expected line number
    // match.
    ligne = __LINE__ + 1;
    ORQ_ASSERT(1 + 1 == 3, QStringLiteral("calcul"));
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("calcul (%1, ligne %2)").arg(QString::fromUtf8(__FILE__)).arg(ligne));
  }
  EXPECT_NO_THROW(ORQ_ASSERT(true, QStringLiteral("jamais")));
  EXPECT_TRUE(FBoites->Boites.isEmpty());
}

TEST_F(GestionnaireAssertion, Int3SansDebuggerNeFaitRienEtAvecDebuggerArrete) {
  Mode(cAssertAsmInt3);
  // No exception either: in this mode a failed assertion without a debugger simply lets the
  // program go on.
  EXPECT_NO_THROW(Echouer(QStringLiteral("x")));
  EXPECT_EQ(FDebogueur->Arrets, 0);
  FDebogueur->Attache = true;
  Echouer(QStringLiteral("x"));
  EXPECT_EQ(FDebogueur->Arrets, 1);
}

TEST_F(GestionnaireAssertion, TjsIgnorerConfirmeRendLaMemeAssertionMuette) {
  Mode(cAssertDialogue);
  // Four answers make four boxes: always ignore, No to the confirmation, the dialog again with
  // always ignore, then Yes.
  FBoites->Reponses = {IDCANCEL, IDNO, IDCANCEL, IDYES};
  Echouer(QStringLiteral("Compte faux"));
  ASSERT_EQ(FBoites->Boites.size(), 4);
  const auto& d = FBoites->Boites[0];
  EXPECT_EQ(d.Titre, QStringLiteral("Assertion non valide : Compte faux"));
  EXPECT_TRUE(d.Texte.endsWith(QStringLiteral(")\r\n\r\nCompte faux")));
  EXPECT_TRUE(d.Texte.startsWith(QStringLiteral("TestsGestionnaireAssertion.cpp (ligne ")));
  EXPECT_EQ(d.Style, MB_YESNOCANCEL | MB_ICONERROR | MB_TASKMODAL);
  // Button labels are stored at the button's identifier minus one.
  EXPECT_EQ(d.Noms.Nom[IDYES - 1], QStringLiteral("Arrêter (INT3)"));
  EXPECT_EQ(d.Noms.Nom[IDNO - 1], QStringLiteral("Continuer"));
  EXPECT_EQ(d.Noms.Nom[IDCANCEL - 1], QStringLiteral("Tjs ignorer"));
  EXPECT_EQ(d.Imbrication, 1);
  const auto& c = FBoites->Boites[1];
  EXPECT_EQ(c.Titre, QStringLiteral("Confirmation"));
  EXPECT_TRUE(c.Texte.startsWith(QStringLiteral("Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n")));
  EXPECT_TRUE(c.Texte.endsWith(QStringLiteral("\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)")));
  EXPECT_EQ(c.Style, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
  EXPECT_EQ(FBoites->Boites[2].Titre, d.Titre);  // No to the confirmation: the dialog again
  // Same code address, now muted: the count stays at 4 because no fifth box appears.
  Echouer(QStringLiteral("Compte faux"));
  EXPECT_EQ(FBoites->Boites.size(), 4);
  EXPECT_EQ(TGestionnaireAssertion::NiveauImbrication(), 0);
  // Installing the handler again forgets the ignored assertions.
  TGestionnaireAssertion::InstallerGestionnaireAssertion();
  Echouer(QStringLiteral("Compte faux"));
  EXPECT_EQ(FBoites->Boites.size(), 5);
}

TEST_F(GestionnaireAssertion, ArreterSansDebuggerMontreOperationImpossiblePuisLeDialogue) {
  Mode(cAssertDialogue);
  // Stop, OK on the error box, then Continue. The refused stop leads back to the dialog, which
  // explains the third box.
  FBoites->Reponses = {IDYES, IDOK, IDNO};
  Echouer(QStringLiteral("x"));
  ASSERT_EQ(FBoites->Boites.size(), 3);
  const auto& e = FBoites->Boites[1];
  EXPECT_EQ(e.Titre, QStringLiteral("Opération impossible"));
  EXPECT_TRUE(e.Texte.startsWith(QStringLiteral(
      "Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n")));
  EXPECT_TRUE(e.Texte.endsWith(QStringLiteral(" (%1)").arg(QCoreApplication::applicationPid())));
  EXPECT_EQ(e.Style, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  // The error box belongs to the same handler call as the dialog, so the level does not rise to 2.
  EXPECT_EQ(e.Imbrication, 1);
  EXPECT_EQ(FDebogueur->Arrets, 0);
}

TEST_F(GestionnaireAssertion, ArreterAvecDebuggerYEnvoieLeTexteEtArrete) {
  Mode(cAssertDialogue);
  FDebogueur->Attache = true;
  // One answer is enough: with a debugger attached, the handler sends the text and stops without
  // showing another box.
  FBoites->Reponses = {IDYES};
  Echouer(QStringLiteral("x"));
  EXPECT_EQ(FDebogueur->Arrets, 1);
  ASSERT_EQ(FDebogueur->Textes.size(), 1);
  EXPECT_TRUE(FDebogueur->Textes[0].startsWith(QStringLiteral("Assertion non valide ")));
  EXPECT_TRUE(FDebogueur->Textes[0].endsWith(QStringLiteral(") :x")));
}

TEST_F(GestionnaireAssertion, UnMessageBlancDonneAucunMessageEtLeLieuEnTitre) {
  Mode(cAssertDialogue);
  // Calling the handler directly fixes the path and line, which shows that only the file name is
  // kept. Three spaces count as no message, so the location takes its place in the title.
  TGestionnaireAssertion::GestionnaireAssertion(QStringLiteral("   "), QStringLiteral("/src/Unite.cpp"), 42, this);
  ASSERT_EQ(FBoites->Boites.size(), 1);
  EXPECT_EQ(FBoites->Boites[0].Titre, QStringLiteral("Assertion non valide : Unite.cpp (ligne 42)"));
  EXPECT_EQ(FBoites->Boites[0].Texte, QStringLiteral("Unite.cpp (ligne 42)\r\n\r\n(Aucun message)"));
  // This exact message becomes the title alone, without the "Assertion non valide : " prefix.
  TGestionnaireAssertion::GestionnaireAssertion(QStringLiteral("Echec de l'assertion"), QStringLiteral("U.cpp"), 1, this);
  EXPECT_EQ(FBoites->Boites[1].Titre, QStringLiteral("Echec de l'assertion"));
}

TEST_F(GestionnaireAssertion, UneBoiteQuiNePeutSAfficherLaisseLeProgrammeContinuer) {
  Mode(cAssertDialogue);
  // 0 is what a Windows message box returns when it cannot be shown. The handler must neither
  // throw nor ask again.
  FBoites->Reponses = {0};
  EXPECT_NO_THROW(Echouer(QStringLiteral("x")));
  EXPECT_EQ(FBoites->Boites.size(), 1);
}

TEST_F(GestionnaireAssertion, UnAutreThreadSuitSonOption) {
  // The two options differ, so using the main thread's one by mistake would show a box.
  Mode(cAssertDialogue, cAssertAsmInt3);
  FDebogueur->Attache = true;
  std::thread t([] { Echouer(QStringLiteral("ailleurs")); });
  // The doubles have no locking; the join makes it valid to read their records afterwards.
  t.join();
  EXPECT_TRUE(FBoites->Boites.isEmpty());
  EXPECT_EQ(FDebogueur->Arrets, 1);
}

TEST_F(GestionnaireAssertion, RetirerRemetLeGestionnairePrecedent) {
  Mode(cAssertDialogue);
  // TearDown removes the handler a second time, so removal has to accept being repeated.
  TGestionnaireAssertion::RetirerGestionnaireAssertion();
  EXPECT_FALSE(TGestionnaireAssertion::EstInstalle());
  // The dialog option is still set, but the previous handler ignores it and throws.
  EXPECT_THROW(Echouer(QStringLiteral("x")), EAssertionFailed);
  EXPECT_TRUE(FBoites->Boites.isEmpty());
}

}  // namespace
