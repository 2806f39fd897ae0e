// The launch from a network drive: the switches of a local copy and the command line that starts the original.

#include "Communication/FichiersADistance/LancementADistance.h"
#include "Application/LigneDeCommande.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {

// Checks what the program works out from its command line when it runs as a local copy: whether it
// is one, the original executable, the parameters left once the switches are removed, and the line
// rebuilt from them. Each case goes through Lancer, which sets the arguments and then drops the
// singleton, because the accessors keep the values of their first reading. TearDown clears both,
// so no test inherits another's arguments.
class LancementADistance : public ::testing::Test {
 protected:
  void TearDown() override {
    TSingletonLancementADistance::Finaliser();
    TLigneDeCommande::OublierArguments();
  }
  static void Lancer(const QStringList& arguments) {
    TLigneDeCommande::DefinirArguments(QStringList{QStringLiteral("/tmp/copie/AdminServeurOrq")} + arguments);
    // Without this, the second case of a loop would still be answered from the first one's
    // arguments.
    TSingletonLancementADistance::Finaliser();
  }
};

struct TCasLancement {
  QStringList Arguments;
  bool CopieLocale;
  QString Exe;
  QStringList Parametres;
  QString Ligne;
};

TEST_F(LancementADistance, LaLigneOriginaleOteLesCommutateursDeLaCopieLocale) {
  // A switch may begin with "-" or "/", and one that takes a value consumes the next argument even
  // if that begins with a dash: "/Contexte" swallows "-Y". Each part of the line is followed by a
  // blank, so an empty executable leaves a leading one, as in " A B ".
  const TCasLancement cas[] = {
      {{"-CopieLocale", "-ExeOriginal", "X", "-Contexte", "Y", "A", "B"}, true, "X", {"A", "B"}, "X A B "},
      {{"A", "/CopieLocale", "B", "/Contexte", "-Y"}, true, "", {"A", "B"}, " A B "},
      {{"A"}, false, "", {"A"}, " A "},
      {{}, false, "", {}, " "},
      // A switch without its value at the end; nothing after a bare "--" counts.
      {{"A", "-ExeOriginal"}, false, "", {"A"}, " A "},
      {{"A", "--", "-CopieLocale", "B"}, false, "", {"A"}, " A "},
  };
  for (const TCasLancement& c : cas) {
    Lancer(c.Arguments);
    const QString contexte = c.Arguments.join(u' ');
    EXPECT_EQ(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant(), c.CopieLocale) << contexte.toStdString();
    EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), c.Exe) << contexte.toStdString();
    EXPECT_EQ(TSingletonLancementADistance::ParametresOriginaux(), c.Parametres) << contexte.toStdString();
    EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), c.Ligne) << contexte.toStdString();
  }
}

// A parameter that holds a blank or a quote comes back whole from the line.
TEST_F(LancementADistance, LesParametresAvecBlancsOuGuillemetsSontCites) {
  const QString exe = QStringLiteral("/mnt/partage/Orq Admin/AdminServeurOrq");
  const QStringList parametres{"mon fichier.txt", "dit \"oui\"", "\"", "B", "tab\tulation"};
  Lancer(QStringList{"-CopieLocale", "-ExeOriginal", exe} + parametres);
  const QString ligne = TSingletonLancementADistance::LigneDeCommandeOriginale();
  // An inner quote is written as three quotes inside the surrounding pair, so the lone quote
  // becomes five in a row, while B, with neither blank nor quote, stays bare.
  EXPECT_EQ(ligne, "\"/mnt/partage/Orq Admin/AdminServeurOrq\" \"mon fichier.txt\" \"dit \"\"\"oui\"\"\"\" \"\"\"\"\" B "
                   "\"tab\tulation\" ");
  EXPECT_EQ(QProcess::splitCommand(ligne), QStringList{exe} + parametres);
  EXPECT_EQ(TSingletonLancementADistance::ParametresOriginaux(), parametres);
}

TEST_F(LancementADistance, LesValeursSontLuesUneFois) {
  Lancer({"-CopieLocale", "-ExeOriginal", "X"});
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), "X");
  // No Finaliser here: the new arguments name Z and omit -CopieLocale, yet both earlier answers
  // must stand.
  TLigneDeCommande::DefinirArguments({"prog", "-ExeOriginal", "Z"});
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), "X");
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
}

}  // namespace
