/*
 * Checks text comparison through ICU and through the platform's own functions, and how the two are
 * wired together. A test asks the fixture for a service, takes comparators of a given strength and
 * locale from it, and compares texts or raw buffers. While a service using ICU lives, it also
 * fills a process-wide interceptor slot, from which the AnsiCompare functions and the sorted
 * containers get their order; once it is released, the slot is empty and comparison is ordinal
 * again. Sort orders are checked against a fixed list and, where Python has ICU, against its
 * collator.
 */
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Texte/GestionIcu.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "support/Impression.h"
#include "support/MessageLeve.h"
#include "support/OraclePython.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

int Signe(int v) { return (v > 0) - (v < 0); }

// Each test owns the service it makes, so that the process-wide slot is empty between tests.
class Collation : public ::testing::Test {
 protected:
  // The fixture keeps one reference and the test gets another. The service lives until both are
  // gone, so a local one must leave its scope before TearDown looks at the slot, which the end of
  // the test body ensures.
  IPtr<IGestionIcu> Service(bool icu, const char* locale = "fr-FR") {
    FService = CreerInterface<TGestionIcu>(icu, QString::fromUtf8(locale));
    return FService;
  }
  void TearDown() override {
    FService = nullptr;
    EXPECT_FALSE(IntercepteurComparaisonsProcessus());
  }

  IPtr<IGestionIcu> FService;
};

TEST_F(Collation, ForcesDuFrancais) {
  auto service = Service(true);
  // Strength 0 ignores accents and case, 1 ignores case only, and 15 counts both. Only equality is
  // checked here, not the order.
  const struct {
    int force;
    const char* a;
    const char* b;
    bool egaux;
  } cas[] = {
      {0, "Élève", "eleve", true},   {0, "élève", "ÉLÈVE", true},   {1, "élève", "ÉLÈVE", true},
      {1, "élève", "eleve", false},  {1, "Élève", "eleve", false},  {15, "Élève", "eleve", false},
      {15, "élève", "ÉLÈVE", false}, {15, "élève", "eleve", false},
  };
  for (const auto& c : cas) {
    auto comparateur = service->CreerComparateur(c.force, "fr-FR");
    EXPECT_EQ(comparateur->Compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)) == 0, c.egaux)
        << c.force << " " << c.a << " " << c.b;
  }
}

TEST_F(Collation, TexteVideEtMemeTampon) {
  auto comparateur = Service(true)->CreerComparateur(ForceCollationPrimaire, "fr-FR");
  EXPECT_EQ(comparateur->Compare("", "a"), -1);
  EXPECT_EQ(comparateur->Compare("a", ""), 1);
  EXPECT_EQ(comparateur->Compare("", ""), 0);
  // The empty buffer is never read, not even its address.
  EXPECT_EQ(comparateur->ComparerTampons(nullptr, 0, u"abc", 3), -1);
  const char16_t* texte = u"Abc";
  // One buffer compared with itself is equal only when both lengths agree: 2 units against 3 gives
  // -1.
  EXPECT_EQ(comparateur->ComparerTampons(texte, 3, texte, 3), 0);
  EXPECT_EQ(comparateur->ComparerTampons(texte, 2, texte, 3), -1);
  EXPECT_EQ(comparateur->ComparerTampons(u"abc", -1, u"ABD", -1), -1);
}

// A text and the same text with an ignorable control character: ICU finds them equal, the platform's comparison
// at the same strength orders them.
TEST_F(Collation, EgauxPourIcuDeLongueursDifferentes) {
  auto service = Service(true);
  const QString court = QStringLiteral("abc");
  const QString long_ = QStringLiteral("abc\u0001");
  for (int force : {ForceCollationPrimaire, ForceCollationSecondaire, ForceCollationIdentique}) {
    auto comparateur = service->CreerComparateur(force, "fr-FR");
    EXPECT_EQ(comparateur->Compare(court, long_), -1) << force;
    EXPECT_EQ(comparateur->Compare(long_, court), 1) << force;
  }
  // Canonically equivalent texts stay equal whatever their lengths.
  EXPECT_EQ(service->CreerComparateur(ForceCollationPrimaire, "fr-FR")->Compare(u"e\u0301"_qs, u"É"_qs), 0);
}

TEST_F(Collation, LIntercepteurSertToutesLesComparaisonsLocales) {
  EXPECT_GT(AnsiCompareStr(u"é", u"f"), 0);  // ordinal before the service
  {
    auto service = Service(true);
    EXPECT_TRUE(service->IcuChargee());
    EXPECT_TRUE(IntercepteurComparaisonsProcessus());
    // In ordinal order é (U+00E9) comes after f (U+0066); with the service in place it sorts as an
    // accented e, before f.
    EXPECT_LT(AnsiCompareStr(u"é", u"f"), 0);
    EXPECT_GT(AnsiCompareStr(u"é", u"e"), 0);
    // Case-insensitive is the secondary strength: accents still count.
    EXPECT_NE(AnsiCompareText(u"e", u"é"), 0);
    EXPECT_TRUE(AnsiSameText(u"élève", u"ÉLÈVE"));
    EXPECT_FALSE(AnsiSameStr(u"élève", u"ÉLÈVE"));
    EXPECT_EQ(AnsiCompareStr(u"", u"a"), -1);
    // Drops the fixture's reference; the local one goes at the closing brace, and the checks after
    // it need both gone.
    FService = nullptr;
  }
  EXPECT_FALSE(IntercepteurComparaisonsProcessus());
  EXPECT_GT(AnsiCompareStr(u"é", u"f"), 0);
}

// In Swedish "ä" comes after "z"; the root collation puts it beside "a".
TEST_F(Collation, LesEnsemblesEtListesDeChainesSuiventLOrdreLinguistique) {
  const QList<QString> melange{QStringLiteral("é"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("a")};
  const QList<QString> linguistique{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("é")};
  // The service has to be there before the set and the list are filled and sorted, since they take
  // their order from the process-wide comparison. Ordinal order would give B, a, b, é.
  auto service = Service(true);
  TypeEnsemble<QString> ensemble;
  for (const QString& s : melange) ensemble.Ajouter(s);
  EXPECT_EQ(ensemble.EnTableau(), linguistique);
  TypeListe<QString> liste;
  for (const QString& s : melange) liste.Ajouter(s);
  liste.Trier();
  EXPECT_EQ(liste.ToArray(), linguistique);
  EXPECT_EQ(liste.IndexOf(QStringLiteral("B")), 2);
}

TEST_F(Collation, IdentifiantInvariantEtLocaleRacine) {
  auto service = Service(true, "sv-SE");
  auto intercepteur = IntercepteurComparaisonsProcessus();
  ASSERT_TRUE(intercepteur);
  EXPECT_EQ(intercepteur->CompareString(LOCALE_USER_DEFAULT, 0, u"ä", -1, u"z", -1), CSTR_GREATER_THAN);
  // The interceptor uses the service's locale even for 0x040C, which is French and would put ä
  // before z. The invariant identifier and the empty name select the root collation, while a null
  // name means the service's locale.
  EXPECT_EQ(intercepteur->CompareString(0x040C, 0, u"ä", 1, u"z", 1), CSTR_GREATER_THAN);
  EXPECT_EQ(intercepteur->CompareString(LOCALE_INVARIANT, 0, u"ä", 1, u"z", 1), CSTR_LESS_THAN);
  EXPECT_EQ(intercepteur->CompareStringEx(u"", 0, u"ä", 1, u"z", 1), CSTR_LESS_THAN);
  EXPECT_EQ(intercepteur->CompareStringEx(nullptr, 0, u"ä", 1, u"z", 1), CSTR_GREATER_THAN);
  // Ignoring accents also ignores case here, so Ä equals a. Ignoring case alone makes Ä equal to
  // ä, and with no flag the case decides and Ä comes after ä.
  EXPECT_EQ(intercepteur->CompareString(LOCALE_INVARIANT, NORM_IGNORENONSPACE, u"Ä", 1, u"a", 1), CSTR_EQUAL);
  EXPECT_EQ(intercepteur->CompareString(LOCALE_INVARIANT, NORM_IGNORECASE, u"Ä", 1, u"ä", 1), CSTR_EQUAL);
  EXPECT_EQ(intercepteur->CompareString(LOCALE_INVARIANT, 0, u"Ä", 1, u"ä", 1), CSTR_GREATER_THAN);
  EXPECT_EQ(intercepteur->CompareString(LOCALE_INVARIANT, 0, u"", 0, u"a", 1), CSTR_LESS_THAN);
  EXPECT_LT(service->CreerComparateurLcid(ForceCollationIdentique, LOCALE_INVARIANT)->Compare(u"ä"_qs, u"z"_qs), 0);
  EXPECT_GT(service->CreerComparateurLcid(ForceCollationIdentique, 0x041D)->Compare(u"ä"_qs, u"z"_qs), 0);
  EXPECT_GT(service->CreerComparateurLcid(ForceCollationIdentique, LOCALE_USER_DEFAULT)->Compare(u"ä"_qs, u"z"_qs), 0);
}

TEST_F(Collation, NomsDesIdentifiantsDeLocale) {
  EXPECT_EQ(NomLocaleDepuisLcid(0x040C, "sv-SE"), "fr-FR");
  EXPECT_EQ(NomLocaleDepuisLcid(LOCALE_INVARIANT, "sv-SE"), "");
  EXPECT_EQ(NomLocaleDepuisLcid(LOCALE_USER_DEFAULT, "sv-SE"), "sv-SE");
  EXPECT_EQ(NomLocaleDepuisLcid(LOCALE_SYSTEM_DEFAULT, "sv-SE"), "sv-SE");
  const QString message = MessageLeve<EOSError>([] { NomLocaleDepuisLcid(0xFFFF); });
  EXPECT_TRUE(message.startsWith("Erreur interne : ")) << message.toStdString();
  auto service = Service(true);
  EXPECT_TRUE(MessageLeve<EOSError>([&] { service->CreerComparateurLcid(0, 0x12345); })
                  .startsWith("Erreur interne : "));
}

// Turning ICU off leaves the process-wide comparison ordinal, so é comes after f there, yet the
// comparators the service makes still sort linguistically, through the platform.
TEST_F(Collation, SansIcuLesComparateursSontNatifs) {
  auto service = Service(false);
  EXPECT_FALSE(service->IcuChargee());
  EXPECT_FALSE(IntercepteurComparaisonsProcessus());
  EXPECT_GT(AnsiCompareStr(u"é", u"f"), 0);
  auto comparateur = service->CreerComparateur(ForceCollationPrimaire, "");
  auto* natif = dynamic_cast<TComparateurChainesNatif*>(comparateur.get());
  ASSERT_NE(natif, nullptr);
  EXPECT_EQ(natif->Options(), NORM_IGNORENONSPACE | NORM_IGNORECASE);
  EXPECT_EQ(natif->Locale(), "");
  EXPECT_EQ(comparateur->Compare(u"Élève"_qs, u"eleve"_qs), 0);
  EXPECT_LT(comparateur->Compare(u"élève"_qs, u"élèves"_qs), 0);
  // Primary maps to both ignore flags, 3, secondary to ignoring case, 1, and the other strengths
  // tried here to no flag, so 2 gets the same options as identical.
  const struct {
    int force;
    uint32_t options;
  } forces[] = {{ForceCollationPrimaire, 3}, {ForceCollationSecondaire, 1}, {ForceCollationIdentique, 0}, {2, 0}};
  for (const auto& f : forces) {
    auto c = service->CreerComparateur(f.force, "fr-FR");
    EXPECT_EQ(dynamic_cast<TComparateurChainesNatif*>(c.get())->Options(), f.options) << f.force;
    EXPECT_LT(c->Compare(u"é"_qs, u"f"_qs), 0) << f.force;
  }
  auto secondaire = service->CreerComparateur(ForceCollationSecondaire, "fr-FR");
  EXPECT_EQ(secondaire->Compare(u"élève"_qs, u"ÉLÈVE"_qs), 0);
  EXPECT_NE(secondaire->Compare(u"élève"_qs, u"eleve"_qs), 0);
  // A locale the platform does not know sorts as the invariant one.
  auto inconnue = service->CreerComparateur(ForceCollationIdentique, "zz-ZZ");
  EXPECT_LT(inconnue->Compare(u"a"_qs, u"b"_qs), 0);
}

TEST_F(Collation, LOptionDecideAuDemarrage) {
  const bool avant = OptionsLibrairies()->ComparaisonsParIcu;
  EXPECT_TRUE(avant);
  // A service made without arguments reads the option when it is created, so the change has to be
  // published first. The inner block frees the service before the option is put back, and EXPECT
  // lets the restoring line run even when the check fails.
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.ComparaisonsParIcu = false; });
  {
    IPtr<IGestionIcu> service = CreerInterface<TGestionIcu>();
    EXPECT_FALSE(service->IcuChargee());
  }
  PublicationOptionsLibrairies().Modifier([avant](TypeOptionsLibrairies& o) { o.ComparaisonsParIcu = avant; });
}

TEST_F(Collation, ErreursIcu) {
  auto service = Service(true);
  // 7 is no ICU strength, so setting the attribute fails; a locale name of 300 characters already
  // fails when the collator is opened. In both cases the message names the ICU function and its
  // error code, 1 being an illegal argument.
  EXPECT_EQ(MessageLeve<Exception>([&] { service->CreerComparateur(7, "fr-FR"); }),
            "Erreur dans le composant ICU (ucol_setAttribute, code 1)");
  EXPECT_EQ(MessageLeve<Exception>([&] { service->CreerComparateur(0, QString(300, u'x')); }),
            "Erreur dans le composant ICU (ucol_open, code 1)");
}

// A buffer that cannot be read gives an error, never an order that a sort would take for "less than".
TEST_F(Collation, TamponIllisibleLeveUneErreur) {
  // For the ICU comparator a null buffer is an error only when its length is not zero; with length
  // 0 it counts as an empty text.
  auto icu = Service(true)->CreerComparateur(ForceCollationSecondaire, "fr-FR");
  EXPECT_EQ(MessageLeve<Exception>([&] { icu->ComparerTampons(nullptr, 3, u"abc", 3); }),
            "Erreur dans le composant ICU (ucol_strcoll, code 1)");
  IPtr<IComparateurChaines> natif = CreerInterface<TComparateurChainesNatif>(ForceCollationSecondaire, "fr-FR");
  EXPECT_TRUE(MessageLeve<EOSError>([&] { natif->ComparerTampons(u"abc", 3, nullptr, 2); })
                  .startsWith("Erreur interne : "));
}

// The order of this list matters: it holds "Noël" before "noël", and the sort at secondary
// strength must keep that order because the two tie. The oracle test also uses the positions as
// row and column numbers.
const QStringList NomsFrancais = {
    "Éloïse",     "eloise",        "Zoé",           "zoe",    "Lefèvre", "Lefebvre",   "Lefevre",  "Côté",
    "cote",       "coté",          "côte",          "Ægir",   "Aegir",   "Œuvre",      "oeuvre",   "Müller",
    "Muller",     "Ångström",      "angstrom",      "Noël",   "Noel",    "noël",       "Çelik",    "celik",
    "D'Artagnan", "Dartagnan",     "de la Tour",    "Delatour", "L'Hôpital", "lhopital", "Saint-Exupéry",
    "Saint Exupery", "Ibáñez",     "ibanez",        "Ñandú",  "nandu"};

// The list is taken by value, so the caller's stays as it was. The sort is stable so that names
// the comparator finds equal keep their given order, which makes the result predictable. The
// comparator is borrowed for the call only.
QStringList Trier(QStringList noms, IComparateurChaines* comparateur) {
  std::stable_sort(noms.begin(), noms.end(),
                   [&](const QString& a, const QString& b) { return comparateur->Compare(a, b) < 0; });
  return noms;
}

// Orders computed once with ICU's own French collation.
TEST_F(Collation, OrdreDeNomsFrancais) {
  auto service = Service(true);
  // Accents are weighed from left to right: "coté" comes before "côte" because the first
  // difference, at the second letter, is o against ô.
  const QStringList ordreIdentique = {
      "Aegir",      "Ægir",      "angstrom",   "Ångström", "celik",     "Çelik",    "cote",   "coté",
      "côte",       "Côté",      "D'Artagnan", "Dartagnan", "de la Tour", "Delatour", "eloise", "Éloïse",
      "ibanez",     "Ibáñez",    "L'Hôpital",  "Lefebvre", "Lefevre",   "Lefèvre",  "lhopital", "Muller",
      "Müller",     "nandu",     "Ñandú",      "Noel",     "noël",      "Noël",     "oeuvre", "Œuvre",
      "Saint Exupery", "Saint-Exupéry", "zoe", "Zoé"};
  EXPECT_EQ(Trier(NomsFrancais, service->CreerComparateur(ForceCollationIdentique, "fr-FR").get()), ordreIdentique);
  // Case ignored: "Noël" and "noël" tie and keep the order they were given in.
  QStringList ordreSecondaire = ordreIdentique;
  ordreSecondaire.swapItemsAt(ordreSecondaire.indexOf("noël"), ordreSecondaire.indexOf("Noël"));
  EXPECT_EQ(Trier(NomsFrancais, service->CreerComparateur(ForceCollationSecondaire, "fr-FR").get()), ordreSecondaire);
}

// python3-icu as an independent oracle: the sign of every pair at each strength. Pairs that ICU finds equal with
// different lengths are left out: the platform's comparison orders them here, not ICU.
TEST_F(Collation, OracleIcuDePython) {
  // The names go to the script as a JSON array on its standard input, and it prints one matrix per
  // strength, where row i, column j holds the sign of name i against name j.
  const QByteArray entree = QJsonDocument(QJsonArray::fromStringList(NomsFrancais)).toJson(QJsonDocument::Compact);
  const auto sortie = ExecuterOraclePython("icu", R"(
import icu, json, sys
noms = json.loads(sys.stdin.read())
res = {}
for force in (0, 1, 15):
    c = icu.Collator.createInstance(icu.Locale("fr_FR"))
    c.setStrength(force)
    res[str(force)] = [[c.compare(a, b) for b in noms] for a in noms]
print(json.dumps(res))
)",
                                           entree);
  if (!sortie) GTEST_SKIP() << "python3-icu absent";
  const QJsonObject signes = QJsonDocument::fromJson(*sortie).object();
  auto service = Service(true);
  for (int force : {ForceCollationPrimaire, ForceCollationSecondaire, ForceCollationIdentique}) {
    auto comparateur = service->CreerComparateur(force, "fr-FR");
    const QJsonArray lignes = signes[QString::number(force)].toArray();
    ASSERT_EQ(lignes.size(), NomsFrancais.size());
    for (int i = 0; i < NomsFrancais.size(); ++i)
      for (int j = 0; j < NomsFrancais.size(); ++j) {
        const int attendu = Signe(lignes[i].toArray()[j].toInt());
        // At primary strength ICU finds "Œuvre" and "oeuvre" equal, but they have 5 and 6 units,
        // so the pair is skipped; equal pairs of the same length are still checked.
        if (attendu == 0 && NomsFrancais[i].size() != NomsFrancais[j].size()) continue;
        EXPECT_EQ(comparateur->Compare(NomsFrancais[i], NomsFrancais[j]), attendu)
            << force << " " << NomsFrancais[i].toStdString() << " / " << NomsFrancais[j].toStdString();
      }
  }
}

}  // namespace
