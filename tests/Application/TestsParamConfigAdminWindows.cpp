/*
 * Checks the one-line text that carries the settings of the Windows administration mode, written
 * by EnChaine and read by DepuisChaine. The tests cover the exact layout, the escaping, which
 * spellings the reading accepts or refuses, and the check on paths. Refusals are compared as text,
 * class name and message together.
 */
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Turns an exception into text that can be compared in a table, and gives an empty text when
// nothing is thrown. Only the program's own Exception family is caught; another kind goes through
// and fails the test.
QString Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return QString::fromUtf8(e.ClassName()) + QStringLiteral(": ") + e.Message();
  }
  return QString();
}

QString MessageLecture(const QString& ligne) {
  return Message([&] { TypeParamConfigAdminWindows::DepuisChaine(ligne); });
}

TEST(ParamConfigAdminWindows, RecordVideEtRelecture) {
  const TypeParamConfigAdminWindows vide;
  const QString ligne = vide.EnChaine();
  EXPECT_EQ(ligne, QStringLiteral("CAW3;0;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;"));
  // Each field ends with its semicolon, the last one included, so 20 separators mean 20 fields and
  // not 21.
  EXPECT_EQ(ligne.count(u';'), 20);
  EXPECT_EQ(TypeParamConfigAdminWindows::DepuisChaine(ligne), vide);
}

// Fills the fields with what could break the layout: semicolons, backslashes, accents, a leading
// space and a double one. The folder and the executable have to be absolute, or the reading would
// refuse them.
TEST(ParamConfigAdminWindows, RecordCompletAllerRetour) {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.Affichages = {cawServices};
  p.Titre = QStringLiteral("Administration ; réseau");
  p.DossierConfig = QStringLiteral("/var/lib/talmeo/Données\\partagées");
  p.ChangerConfigHttpSysteme = true;
  p.UrlAReserver = QStringLiteral("https://+:443/orq/");
  p.FiltreReservations = QStringLiteral("/orq/");
  p.HotePourLiaisonSni = QStringLiteral("edt.exemple.fr");
  p.ServiceWindows.Action = GASW_CreationDemarrage;
  p.ServiceWindows.NomApplication = QStringLiteral("Serveur Orq");
  p.ServiceWindows.Identifiant = QStringLiteral("ServeurORQ20251Service1A2B3C4D");
  p.ServiceWindows.Titre = QStringLiteral("ORQ Serveur 20251  (1A2B3C4D)");
  p.ServiceWindows.Executable = QStringLiteral("/opt/orq/ServeurOrq");
  p.ServiceWindows.LigneDeCommande = QStringLiteral(" -Serveur \\x\\;");
  p.ServiceWindows.Dependances = {QStringLiteral("A;B"), QStringLiteral("C")};
  const QString ligne = p.EnChaine();
  EXPECT_TRUE(ligne.startsWith(QStringLiteral("CAW3;-1;0;02;Administration \\; réseau;0;")));
  // The list is escaped twice. Its items are first joined as A\;B;C; and then that text becomes a
  // field of the line, where each backslash and semicolon is escaped again, giving A\\\;B\;C\;
  // before the closing semicolon.
  EXPECT_TRUE(ligne.endsWith(QStringLiteral(";A\\\\\\;B\\;C\\;;"))) << qPrintable(ligne);
  EXPECT_EQ(TypeParamConfigAdminWindows::DepuisChaine(ligne), p);
}

TEST(ParamConfigAdminWindows, EchappementDesChemins) {
  TypeParamConfigAdminWindows p;
  p.Titre = QStringLiteral("C:\\Program Files\\X");
  EXPECT_TRUE(p.EnChaine().contains(QStringLiteral(";C:\\\\Program Files\\\\X;")));
}

TEST(ParamConfigAdminWindows, LecturesRefusees) {
  const QString vide = QStringLiteral("CAW3;0;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;");
  const QString incorrect = QStringLiteral("Exception: Paramètre incorrect");
  // The fourth field is read as hexadecimal: 04 is a number but stands for no known display, and
  // 0G is no number at all. A line that stops inside a field or after a lone backslash has its own
  // message.
  const struct {
    QString ligne;
    QString attendu;
  } cas[] = {
      {vide.chopped(1), incorrect},                                        // 19 fields
      {vide + u';', incorrect},                                            // 21 fields
      {QStringLiteral("caw3") + vide.mid(4), incorrect},                   // the tag in lower case
      {QStringLiteral("CAW3;0;0;04;;0;;0;;;;GASW_Aucune;;;;;;;;;"), incorrect},
      {QString(), incorrect},
      {vide + QStringLiteral("x"), QStringLiteral("Exception: Chaîne de caractères tronquée")},
      {vide + u'\\', QStringLiteral("Exception: Chaîne de caractères tronquée")},
      {QStringLiteral("CAW3;oui;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;"),
       QStringLiteral("EConvertError: 'oui' n'est pas une valeur booléenne correcte")},
      {QStringLiteral("CAW3;0;0;0G;;0;;0;;;;GASW_Aucune;;;;;;;;;"),
       QStringLiteral("EConvertError: '$0G' n'est pas une valeur entière correcte")},
  };
  for (const auto& c : cas) EXPECT_EQ(MessageLecture(c.ligne), c.attendu) << qPrintable(c.ligne);
}

TEST(ParamConfigAdminWindows, LecturesAcceptees) {
  // The reading is wider than the writing: true and false may be words, and 2 counts as true. 03
  // gives both displays, being 1 + 2. An unknown action falls back to none, whereas a known one is
  // found whatever its case.
  const auto p = TypeParamConfigAdminWindows::DepuisChaine(
      QStringLiteral("CAW3;True;2;03;;false;;0;;;;GASW_Inconnue;;;;;;;;;"));
  EXPECT_TRUE(p.ModeSilencieux);
  EXPECT_TRUE(p.SansMessageReussite);
  EXPECT_FALSE(p.SignalementSvcMiseAJour);
  EXPECT_EQ(p.Affichages, TypeAffichagesConfigAdminWindows({cawServeurHttp, cawServices}));
  EXPECT_EQ(p.ServiceWindows.Action, GASW_Aucune);
  EXPECT_EQ(TypeParamConfigAdminWindows::DepuisChaine(QStringLiteral("CAW3;0;0;00;;0;;0;;;;gasw_arret;;;;;;;;;"))
                .ServiceWindows.Action,
            GASW_Arret);
}

// The folder and the executable decide what the elevated mode touches: relative paths and ".." are refused.
TEST(ParamConfigAdminWindows, CheminsRefuses) {
  const struct {
    int champ;  // 6: the folder, 16: the executable
    const char* chemin;
    // Two dots are refused only as a whole part of the path, so ..orq and a..b pass. An empty
    // executable is accepted.
    bool refuse;
  } cas[] = {{6, "/srv/orq", false},          {6, "srv/orq", true},           {6, "/srv/../etc", true},
             {6, "/srv/orq/..", true},        {6, "/srv/..orq/a..b", false},  {16, "/opt/orq/Serveur", false},
             {16, "Serveur", true},           {16, "../bin/sh", true},        {16, "/opt/orq/../../bin/sh", true},
             {16, "", false}};
  for (const auto& c : cas) {
    TypeParamConfigAdminWindows p;
    // A reference into the record, so that one loop can fill either field; the record is new at
    // each turn and the other path stays empty.
    QString& champ = c.champ == 6 ? p.DossierConfig : p.ServiceWindows.Executable;
    champ = QString::fromUtf8(c.chemin);
    const QString message = MessageLecture(p.EnChaine());
    if (c.refuse)
      EXPECT_EQ(message, QStringLiteral("Exception: Chemin incorrect « %1 » : un chemin absolu sans « .. » est attendu.")
                             .arg(champ))
          << c.chemin;
    else
      EXPECT_EQ(message, QString()) << c.chemin;
  }
}

}  // namespace
