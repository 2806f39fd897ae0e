// The elevated mode's standard input: one whole record, or "Paramètre incorrect" and nothing.
#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// The texts carry a semicolon, a backslash and accented letters, so that a writer that forgot to
// escape its own separators would fail the round trip. The damaged cases below look for
// "Administration" and "réseau" in the written bytes.
TypeParamConfigAdminWindows EntreeEssai() {
  TypeParamConfigAdminWindows p;
  p.Titre = QStringLiteral("Administration ; réseau \\ essai");
  p.Affichages = TypeAffichagesConfigAdminWindows{cawServices};
  p.DossierConfig = QStringLiteral("/var/lib/orq");
  p.ServiceWindows.Action = GASW_CreationDemarrage;
  p.ServiceWindows.Identifiant = QStringLiteral("ServeurORQ");
  p.ServiceWindows.Executable = QStringLiteral("/opt/orq/ServeurOrq");
  // Two items, the first holding a semicolon: a plain join on semicolons would read back as three.
  p.ServiceWindows.Dependances = {QStringLiteral("a;b"), QStringLiteral("c")};
  return p;
}

// Gives the text of the refusal, or an empty string when the record is accepted, so a bad input
// that gets through shows up as a failed comparison.
QString MessageEntree(const QByteArray& octets) {
  try {
    LireEntreeConfigAdminWindows(octets);
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

}  // namespace

TEST(EntreeConfigAdminWindows, UnEnregistrementEcritSeRelitALIdentique) {
  const TypeParamConfigAdminWindows p = EntreeEssai();
  const QByteArray octets = EcrireEntreeConfigAdminWindows(p);
  EXPECT_TRUE(octets.endsWith('\n'));
  EXPECT_EQ(LireEntreeConfigAdminWindows(octets), p);
  // Without its line end too.
  EXPECT_EQ(LireEntreeConfigAdminWindows(octets.chopped(1)), p);
}

TEST(EntreeConfigAdminWindows, ToutAutreEntreeEstUnParametreIncorrect) {
  const QByteArray bonne = EcrireEntreeConfigAdminWindows(EntreeEssai());
  const QByteArray ligne = bonne.chopped(1);
  // A well-formed record whose executable climbs out with "..": writing it succeeds, and the
  // refusal must come from reading.
  QByteArray relativeOuRemontee = EcrireEntreeConfigAdminWindows([] {
    TypeParamConfigAdminWindows p = EntreeEssai();
    p.ServiceWindows.Executable = QStringLiteral("/opt/orq/../../bin/sh");
    return p;
  }());
  // The replacements need the written line to keep the two words as plain UTF-8. If a word were
  // absent, replace() would change nothing and the case would be a good record.
  const QByteArray cas[] = {
      QByteArray(),
      QByteArrayLiteral("\n"),
      QByteArrayLiteral("n'importe quoi\n"),
      bonne + bonne,                               // two records
      ligne + QByteArrayLiteral("\r\n"),           // a carriage return
      ligne + QByteArrayLiteral("\n\n"),           // a second line end
      ligne.left(ligne.size() / 2),                // cut short
      QByteArray(ligne).insert(10, '\0'),          // a NUL inside
      QByteArray(ligne).replace("Administration", "Adm\x1b[2Jn"),  // a control character
      QByteArray(ligne).replace("r\xc3\xa9seau", "r\xc3seau"),      // not UTF-8
      ligne + QByteArray(TailleMaxEntreeConfigAdminWindows, 'x'),  // too long
      relativeOuRemontee,
  };
  for (const QByteArray& octets : cas)
    EXPECT_EQ(MessageEntree(octets), QStringLiteral("Paramètre incorrect")) << octets.left(80).toStdString();
}
