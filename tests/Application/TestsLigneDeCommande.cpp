/*
 * Checks how the command line is counted and searched for switches, then how system errors are
 * turned into messages. The arguments are a process-wide list that a test can replace; the fixture
 * forgets the replacement afterwards, so the real arguments are used again. The error tests set
 * errno themselves and compare with the system's own text, which keeps them independent of its
 * language.
 */
#include "Application/Systeme/ExceptionSysteme.h"
#include "Application/LigneDeCommande.h"

#include <gtest/gtest.h>
#include <cerrno>

namespace {

class LigneDeCommande : public ::testing::Test {
 protected:
  void TearDown() override { TLigneDeCommande::OublierArguments(); }
  // Adds the program path as argument 0, so a test's own arguments start at index 1.
  static void Arguments(const QStringList& arguments) {
    TLigneDeCommande::DefinirArguments(QStringList{QStringLiteral("/opt/orq/AdminServeurOrq")} + arguments);
  }
};

TEST_F(LigneDeCommande, LeDoubleTiretTermineLesArgumentsComptes) {
  // Counting stops at "--": "a", "-x" and "v" have the indexes 1 to 3. Index 4 exists in the list
  // but reads as empty, and "-y" behind it isn't found.
  Arguments({"a", "-x", "v", "--", "-y", "w"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 3);
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent("x"));
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent("y"));
  QString valeur;
  EXPECT_TRUE(TLigneDeCommande::ValeurParam("x", valeur));
  EXPECT_EQ(valeur, "v");
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), "v");
  EXPECT_EQ(TLigneDeCommande::ParamStr(4), "");
  EXPECT_EQ(TLigneDeCommande::ParamStr(-1), "");
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), "/opt/orq/AdminServeurOrq");
  // An absent switch leaves the caller's string as it was, so a default can be set beforehand.
  valeur = "inchangée";
  EXPECT_FALSE(TLigneDeCommande::ValeurParam("y", valeur));
  EXPECT_EQ(valeur, "inchangée");
}

TEST_F(LigneDeCommande, LaValeurDUnCommutateurEstLArgumentQuiLeSuit) {
  struct Cas {
    const char* nom;
    QStringList arguments;
    bool trouve;
    const char* valeur;
  };
  // A return of false doesn't mean the string is untouched: when another option follows the
  // switch, that option is still copied out. A switch just before "--" is found with an empty
  // value, and "v" isn't taken.
  const Cas cas[] = {
      {"une valeur qui est une option n'en est pas une", {"-x", "-y"}, false, "-y"},
      {"le dernier commutateur compté a une valeur vide", {"a", "-x", "--", "v"}, true, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Arguments(c.arguments);
    QString valeur = "avant";
    EXPECT_EQ(TLigneDeCommande::ValeurParam("x", valeur), c.trouve);
    EXPECT_EQ(valeur, c.valeur);
  }
}

TEST_F(LigneDeCommande, LeNomSeCompareExactementApresUnTiretOuUneBarre) {
  struct Cas {
    const char* argument;
    const char* commutateur;
    bool present;
  };
  // One leading "-" or "/" is removed and the rest must match exactly, case included. "--serveur"
  // therefore matches "-serveur", whereas "-serveur" leaves "serveur" and doesn't.
  const Cas cas[] = {
      {"-x", "x", true},        {"/x", "x", true},         {"-X", "x", false},      {"x", "x", false},
      {"--x", "x", false},      {"-xy", "x", false},       {"--serveur", "-serveur", true},
      {"/-serveur", "-serveur", true}, {"-serveur", "-serveur", false}, {"-maj", "maj", true},
      {"-MAJ", "maj", false},
  };
  for (const Cas& c : cas) {
    Arguments({c.argument});
    EXPECT_EQ(TLigneDeCommande::ParametrePresent(c.commutateur), c.present) << c.argument << " " << c.commutateur;
  }
}

TEST_F(LigneDeCommande, LeCheminDuProgrammeEstExamineCommeLesAutres) {
  // Without a program path in front, "-svc" is argument 0. It isn't counted, but the search for
  // switches starts there and finds it.
  TLigneDeCommande::DefinirArguments({"-svc"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent("svc"));
}

TEST_F(LigneDeCommande, UnCompteNulEstRecalculeAChaqueAppel) {
  Arguments({});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  // The list changes under the cached count: a count of 0 is not kept.
  TLigneDeCommande::DefinirArguments({"prog"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  Arguments({"a", "b"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 2);
}

TEST_F(LigneDeCommande, SansSubstitutionLesArgumentsDuProcessusSontLus) {
  // The test program itself runs with no argument after "--".
  EXPECT_GE(TLigneDeCommande::ParamCount(), 0);
  // No list is set here, so argument 0 is the path of the running test program.
  EXPECT_FALSE(TLigneDeCommande::ParamStr(0).isEmpty());
}

TEST_F(LigneDeCommande, ParametreEstUneOption) {
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption("-a"));
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption("/a"));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(""));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption("a-"));
}

TEST(ExceptionSysteme, LeMessageNommeLAppelLeCodeEtLeTexteDuSysteme) {
  const EOSError e = ExceptionErreurSystemeRes(ExceptionSysteme_RS_ErreurInterne_DSS, EACCES, "open");
  EXPECT_EQ(e.Message(), "Erreur interne : " + TexteErreurSysteme(EACCES));
  EXPECT_EQ(e.CodeErreur(), EACCES);
  // Placeholder indexes start at 0, so "%1:s" selects the second value, the system's text for the
  // error code.
  EXPECT_EQ(FormaterErreurSysteme("%1:s", ENOENT, "x"), TexteErreurSysteme(ENOENT));
  // A format with fewer placeholders ignores the other values.
  EXPECT_EQ(FormaterErreurSysteme("sans valeur", ENOENT, "x"), "sans valeur");
}

TEST(ExceptionSysteme, LaDerniereErreurEstCelleDuThread) {
  // errno belongs to the thread and keeps its value until something sets it. ErreurSiEchec(true)
  // must return 0 although ENOENT is still there.
  errno = ENOENT;
  EXPECT_EQ(ErreurSiEchec(false), ENOENT);
  EXPECT_EQ(ErreurSiEchec(true), 0);
  errno = EPERM;
  // EPERM is 1, shown as eight hexadecimal digits.
  EXPECT_EQ(FormaterDerniereErreurRes(ExceptionSysteme_RS_ErreurInterne_DSS, "kill"),
            "Erreur interne (kill, 0x00000001) : " + TexteErreurSysteme(EPERM));
}

}  // namespace
