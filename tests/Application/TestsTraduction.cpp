/*
 * Checks the path of a user text from a resource module to the answer given in the user's
 * language. The first tests encode small modules in memory, each holding one base of texts per
 * language, and query a dictionary built on them. The later ones write a module and its language
 * file in a temporary folder, then check which module and language are chosen, how the module is
 * updated, and how the program's texts are routed through the dictionary. Preferred languages,
 * command line, registry store and downloader are process-wide or per-thread settings, so the
 * fixtures replace them before a test and reset them after it.
 */
#include "Application/Langues/ChangementDeLangue.h"
#include "Application/ChargementRessources.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/ModuleRessources.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Application/Langues/Traduction.h"
#include "Application/Version.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/InitialisationDifferee.h"
#include "support/MessageLeve.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

// The French source texts of two program texts. The second name holds _SP_, the mark of a value,
// which the dictionary answers without a number in front.
ORQ_TEXTE(TestsTraduction_RS_Bonjour, "Bonjour")
ORQ_TEXTE(TestsTraduction_RS_SP_Code, "fr")

namespace {

// The resource type under which a module keeps its bases; the number beside it in the tests is a
// Windows language identifier, such as 12 for neutral French or 1033 for American English.
const QByteArray Chaines = QByteArrayLiteral("CHAINES");

QByteArray Base(const char* texte) { return QByteArray(texte); }

TModuleRessourcesCharge Module(const QList<TypeRessourceModule>& ressources) {
  return TModuleRessourcesCharge(QStringLiteral("essai.res"), ressources);
}

// Identities standing for the texts of a names table.
const int Id1 = 0, Id2 = 0, Id3 = 0;

// Starts each test from a French interface: until a test sets the thread's preferred languages,
// lookups answer from the French base 12.
class DictionnaireTraductions : public ::testing::Test {
 protected:
  void SetUp() override { DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {}); }
  void TearDown() override { OublierLanguesInterface(); }
};

}  // namespace

TEST(ModuleRessources, SeRelitCommeIlAEteEcritEtRefuseLesOctetsEndommages) {
  // Covers a resource without data and a second type name, which must both survive the round trip.
  const QList<TypeRessourceModule> ressources{{Chaines, 12, "a"}, {Chaines, 1033, QByteArray()}, {"AUTRE", 12, "bc"}};
  const QByteArray octets = TModuleRessourcesCharge::Encoder(ressources);
  QList<TypeRessourceModule> relues;
  ASSERT_TRUE(TModuleRessourcesCharge::Decoder(octets, relues));
  ASSERT_EQ(relues.size(), 3);
  EXPECT_EQ(relues[2].Donnees, "bc");
  const TModuleRessourcesCharge module = Module(relues);
  EXPECT_EQ(module.LanguesRessource(Chaines), (TypeListeLangues{12, 1033}));
  // Tries each shorter prefix, from no byte to one byte missing. A decoder that stopped at the end
  // of its input without an error would accept some of them.
  for (qsizetype longueur = 0; longueur < octets.size(); ++longueur)
    EXPECT_FALSE(TModuleRessourcesCharge::Decoder(octets.left(longueur), relues)) << longueur;
  // The length must match exactly: a single byte after the last resource is refused as well.
  EXPECT_FALSE(TModuleRessourcesCharge::Decoder(octets + "x", relues));
  QByteArray nomInvalide = octets;
  // A slash is not accepted in a type name, so a damaged name is refused even though the lengths
  // around it are still right.
  nomInvalide[13] = '/';  // first character of the first name
  EXPECT_FALSE(TModuleRessourcesCharge::Decoder(nomInvalide, relues));
}

TEST_F(DictionnaireTraductions, LaLangueSuitLesPreferencesDuFilEtRetombeSurLeFrancais) {
  // English is put first on purpose: GetLangues keeps the module's order, while the choice of the
  // text follows the preferences and not that order.
  const TModuleRessourcesCharge module = Module(
      {{Chaines, 1033, Base("<chaine cle=\"Unite_RS_A\">Hello</chaine><chaine cle=\"Unite_RS_Vide\"/>")},
       {Chaines, 12, Base("<chaine cle=\"Unite_RS_A\">Bonjour</chaine><chaine cle=\"Unite_RS_B\">Au revoir</chaine>"
                          "<chaine cle=\"Unite_RS_Vide\">Rien</chaine>")}});
  const auto dictionnaire = CreerInterface<TDictionnaireTraductions>(
      &module,
      std::vector<TypeEntreeTableNoms>{{"Unite_RS_A", "Source A", &Id1}, {"Unite_RS_B", "Source B", &Id2},
                                       {"Unite_RS_C", "  Source C\r\n", &Id3}},
      false);
  EXPECT_EQ(dictionnaire->GetLangues(), (TypeListeLangues{1033, 12}));
  EXPECT_FALSE(dictionnaire->LangueDevAjoutee());
  EXPECT_TRUE(dictionnaire->GetCharge());
  // A text is identified by the address of its id, not by its value: Id1, Id2 and Id3 all hold 0.
  // The reference parameter matters, since a parameter taken by value would give the address of a
  // copy.
  const auto texte = [&](const int& id) { return dictionnaire->GetTraductionRessource(&id, nullptr); };
  EXPECT_EQ(texte(Id1), "Bonjour");
  EXPECT_EQ(dictionnaire->GetLanguesEvaluees(), TypeListeLangues{12});

  // The dictionary is the same object as before. It follows the thread's new preference at the
  // next lookup, and its evaluated languages go from 12 to 1033.
  DefinirLanguesPrefereesFil({1033});
  EXPECT_EQ(texte(Id1), "Hello");
  EXPECT_EQ(texte(Id2), "Au revoir");  // no English text: French
  EXPECT_EQ(texte(Id3), "  Source C\r\n");  // in no base: the source text as written, in every language
  // The French base has "Rien" for this key, so the empty answer shows that English was not passed
  // over. The key is asked in capitals, as case does not count.
  EXPECT_EQ(dictionnaire->GetTraductionCle("UNITE_RS_VIDE"), "");  // an empty element is a translation
  EXPECT_EQ(dictionnaire->GetLanguesEvaluees(), TypeListeLangues{1033});
  bool trouvee = true;
  // The address of trouvee serves as an id that no table holds, and also as the place for the
  // result, which must go from true to false.
  EXPECT_EQ(dictionnaire->GetTraductionRessource(&trouvee, &trouvee), "");
  EXPECT_FALSE(trouvee);
  // A key not known yet gets an empty entry.
  EXPECT_EQ(dictionnaire->GetTraductionCle("Inconnue_RS_X"), "");
}

TEST_F(DictionnaireTraductions, LeNumeroDevantLeTexteSaufPourLesValeurs) {
  // The third element has no number and stands just before one that has 414; it shows whether a
  // number is taken from the wrong element.
  const TModuleRessourcesCharge module =
      Module({{Chaines, 12,
               Base("<chaine numero=\"412\" cle=\"Unite_RS_A\">Bonjour</chaine>\r\n"
                    "<chaine numero=\"413\" cle=\"Unite_RS_SP_B\">Bonjour</chaine>\r\n"
                    "<chaine cle=\"Unite_RS_C\">Sans num&#233;ro &amp; ligne\nsuivante </chaine>\r\n"
                    "<chaine numero=\"414\" cle=\"Unite_RS_D\">Dernier</chaine>")}});
  for (const bool prefixe : {false, true}) {
    SCOPED_TRACE(prefixe);
    const auto d = CreerInterface<TDictionnaireTraductions>(&module, std::vector<TypeEntreeTableNoms>{}, prefixe);
    EXPECT_TRUE(d->LangueDevAjoutee() == false);
    // English is preferred but the module has only French, so French is answered. The preference
    // stays set for the second loop below.
    DefinirLanguesPrefereesFil({1033});
    // With a single language the text is answered as it is.
    EXPECT_EQ(d->GetTraductionCle("Unite_RS_A"), "Bonjour");
  }
  QByteArray base;
  ASSERT_TRUE(module.TrouverRessource(Chaines, 12, base));
  // The same French bytes, with an empty English base beside them. Two languages are now present,
  // which is what lets the number appear, and since English gives no text the answers still come
  // from French.
  const TModuleRessourcesCharge module2 = Module({{Chaines, 1033, QByteArray()}, {Chaines, 12, base}});
  for (const bool prefixe : {false, true}) {
    SCOPED_TRACE(prefixe);
    const auto d = CreerInterface<TDictionnaireTraductions>(&module2, std::vector<TypeEntreeTableNoms>{}, prefixe);
    EXPECT_EQ(d->GetTraductionCle("Unite_RS_A"), prefixe ? "412 Bonjour" : "Bonjour");
    // This element does carry the number 413, but its key is that of a value: a number in front
    // would change what the program reads from it.
    EXPECT_EQ(d->GetTraductionCle("Unite_RS_SP_B"), "Bonjour");
    // The number of the element after it is not its own.
    // Blanks at a text's ends are its own.
    EXPECT_EQ(d->GetTraductionCle("Unite_RS_C"), QString::fromUtf8("Sans numéro & ligne\r\nsuivante "));
    // The last element keeps its own number, 414, although the element before it has none.
    EXPECT_EQ(d->GetTraductionCle("Unite_RS_D"), prefixe ? "414 Dernier" : "Dernier");
  }
}

// What a French base gives each key, with the number prefix on: the base's text behind its element's number, or,
// for a key the base did not give, the names table's source text "Source". A table of bases where numbers are
// everywhere, nowhere, only at one end, or stand where no element's start tag is.
TEST(DictionnaireTraductionsBase, LesElementsLusDUneBaseSelonSesNumeros) {
  // This test has no fixture, so it declares the French interface here and forgets it itself at
  // the end.
  DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {});
  struct TCas {
    const char* Nom;
    QByteArray Base;
    QList<QPair<QString, QString>> Attendus;  // key, answer
  };
  QByteArray sansNumero, numeroAuDernier;
  // Elements n0 to n2999, none with a number; the variant below adds one numbered element, n3000,
  // at the very end. A search for the next number has to go through the whole base here and still
  // give nothing to the first elements.
  for (int i = 0; i < 3000; ++i) sansNumero += "<chaine cle=\"U_RS_N" + QByteArray::number(i) + "\">n" + QByteArray::number(i) + "</chaine>\r\n";
  numeroAuDernier = sansNumero + "<chaine numero=\"3000\" cle=\"U_RS_N3000\">n3000</chaine>";
  // An empty element with a number gives the number and the blank alone, "7 ". With a repeated key
  // the last element wins whole: "a2" does not inherit the 1 of the first. An element cut off
  // before its end tag counts as not given, so the source text comes back, without any number even
  // if the element had one.
  const QList<TCas> cas{
      {"numéros partout", "<chaine numero=\"1\" cle=\"U_RS_A\">a</chaine><chaine numero=\"2\" cle=\"U_RS_B\">b</chaine>",
       {{"U_RS_A", "1 a"}, {"U_RS_B", "2 b"}}},
      {"aucun numéro", "<chaine cle=\"U_RS_A\">a</chaine>\r\n<chaine cle=\"U_RS_B\"/>", {{"U_RS_A", "a"}, {"U_RS_B", ""}}},
      {"numéro au premier seul", "<chaine numero=\"1\" cle=\"U_RS_A\">a</chaine><chaine cle=\"U_RS_B\">b</chaine>",
       {{"U_RS_A", "1 a"}, {"U_RS_B", "b"}}},
      {"numéro au dernier seul",
       "<chaine cle=\"U_RS_A\">a</chaine><chaine cle=\"U_RS_B\">b</chaine><chaine numero=\"3\" cle=\"U_RS_C\">c</chaine>",
       {{"U_RS_A", "a"}, {"U_RS_B", "b"}, {"U_RS_C", "3 c"}}},
      {"numéro d'un élément vide", "<chaine numero=\"7\" cle=\"U_RS_A\"/><chaine cle=\"U_RS_B\">b</chaine>",
       {{"U_RS_A", "7 "}, {"U_RS_B", "b"}}},
      // Written in a text, it is no element's number: neither the element's whose text holds it nor the next one's.
      {"numéro dans un texte", "<chaine cle=\"U_RS_A\">voir numero=\"9\" ici</chaine><chaine cle=\"U_RS_B\">b</chaine>",
       {{"U_RS_A", "voir numero=\"9\" ici"}, {"U_RS_B", "b"}}},
      {"numéro sans guillemet fermant avant la clé", "<chaine numero=\"12 cle=\"U_RS_A\">a</chaine>", {{"U_RS_A", "a"}}},
      {"valeur sans numéro", "<chaine numero=\"5\" cle=\"U_RS_SP_A\">fr</chaine><chaine cle=\"U_RS_B\">b</chaine>",
       {{"U_RS_SP_A", "fr"}, {"U_RS_B", "b"}}},
      {"clé répétée sans numéro", "<chaine numero=\"1\" cle=\"U_RS_A\">a</chaine><chaine cle=\"U_RS_A\">a2</chaine>",
       {{"U_RS_A", "a2"}}},
      {"élément ouvert à la fin", "<chaine numero=\"1\" cle=\"U_RS_A\">a</chaine><chaine numero=\"2\" cle=\"U_RS_B\">b",
       {{"U_RS_A", "1 a"}, {"U_RS_B", "Source"}}},
      {"clé non fermée", "<chaine numero=\"1\" cle=\"U_RS_A\">a</chaine><chaine cle=\"U_RS_B", {{"U_RS_A", "1 a"}, {"U_RS_B", "Source"}}},
      {"trois mille éléments sans numéro", sansNumero,
       {{"U_RS_N0", "n0"}, {"U_RS_N1500", "n1500"}, {"U_RS_N2999", "n2999"}, {"U_RS_N3000", "Source"}}},
      {"trois mille éléments puis un numéro", numeroAuDernier,
       {{"U_RS_N0", "n0"}, {"U_RS_N2999", "n2999"}, {"U_RS_N3000", "3000 n3000"}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The empty English base is there only to make two languages: with French alone no number
    // would be put in front and the cases could not tell a right number from a wrong one.
    const TModuleRessourcesCharge module = Module({{Chaines, 1033, QByteArray()}, {Chaines, 12, c.Base}});
    std::vector<TypeEntreeTableNoms> table;
    // Sized once before its addresses are taken. Growing it while the table is filled could move
    // the elements and leave the table with dangling ids.
    std::vector<int> ids(static_cast<size_t>(c.Attendus.size()));
    for (qsizetype i = 0; i < c.Attendus.size(); ++i)
      table.push_back({c.Attendus[i].first, QStringLiteral("Source"), &ids[static_cast<size_t>(i)]});
    const auto d = CreerInterface<TDictionnaireTraductions>(&module, table, true);
    for (qsizetype i = 0; i < c.Attendus.size(); ++i)
      EXPECT_EQ(d->GetTraductionRessource(&ids[static_cast<size_t>(i)], nullptr), c.Attendus[i].second) << c.Attendus[i].first.toStdString();
  }
  OublierLanguesInterface();
}

// A key of the base and a name of the table are the same text whatever their case, accented letters included,
// once the base's references are decoded; a line break of any kind becomes CR LF.
TEST_F(DictionnaireTraductions, LesClesSansLaCasseDecodeesEtLesSautsDeLigne) {
  struct TCas {
    const char* Nom;
    QByteArray Base;
    QString NomTable, Attendu;
  };
  // In the second case \xc3\x89 is the UTF-8 form of É, to be matched with a lower-case é: folding
  // ASCII letters alone would miss it. In the third, &#201; is É again and &amp; is &, so the key
  // must be decoded before it is compared.
  const QList<TCas> cas{
      {"capitales", "<chaine cle=\"Unite_RS_CLE\">a</chaine>", QStringLiteral("unite_rs_cle"), QStringLiteral("a")},
      {"lettres accentuées", "<chaine cle=\"Unite_RS_\xc3\x89T\xc3\x89\">b</chaine>", QString::fromUtf8("unite_rs_été"),
       QStringLiteral("b")},
      {"références dans la clé", "<chaine cle=\"Unite_RS_&#201;&amp;X\">c</chaine>", QString::fromUtf8("unite_rs_é&x"),
       QStringLiteral("c")},
      {"retour chariot seul", "<chaine cle=\"Unite_RS_A\">d\re</chaine>", QStringLiteral("Unite_RS_A"),
       QStringLiteral("d\r\ne")},
      {"saut de ligne seul", "<chaine cle=\"Unite_RS_A\">d\ne</chaine>", QStringLiteral("Unite_RS_A"),
       QStringLiteral("d\r\ne")},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TModuleRessourcesCharge module = Module({{Chaines, 12, c.Base}});
    const auto d = CreerInterface<TDictionnaireTraductions>(
        &module, std::vector<TypeEntreeTableNoms>{{c.NomTable, QStringLiteral("Source"), &Id1}}, false);
    // Goes through the id, hence through the name in the table; the line after asks for the key
    // itself, in capitals. Both have to reach the same entry.
    EXPECT_EQ(d->GetTraductionRessource(&Id1, nullptr), c.Attendu);
    EXPECT_EQ(d->GetTraductionCle(c.NomTable.toUpper()), c.Attendu);
  }
}

TEST_F(DictionnaireTraductions, SansBaseFrancaiseLeFrancaisEstAjouteDepuisLaTableDesNoms) {
  const TModuleRessourcesCharge module = Module({{Chaines, 1033, Base("<chaine cle=\"Unite_RS_A\">Hello</chaine>")}});
  const auto d = CreerInterface<TDictionnaireTraductions>(
      &module, std::vector<TypeEntreeTableNoms>{{"Unite_RS_A", "Bonjour", &Id1}}, false);
  // The added French comes after the module's languages. It has no base of its own: its texts are
  // the source texts of the names table.
  EXPECT_EQ(d->GetLangues(), (TypeListeLangues{1033, 12}));
  EXPECT_TRUE(d->LangueDevAjoutee());
  EXPECT_EQ(d->GetTraductionRessource(&Id1, nullptr), "Bonjour");
  DefinirLanguesPrefereesFil({1033});
  EXPECT_EQ(d->GetTraductionRessource(&Id1, nullptr), "Hello");
}

TEST_F(DictionnaireTraductions, CreationRefusee) {
  // A module without any resource is accepted; the first refusal comes from the table alone, where
  // two names differ only by case. The message quotes the second one.
  const TModuleRessourcesCharge module = Module({});
  EXPECT_EQ(MessageLeve<Exception>([&] {
              CreerInterface<TDictionnaireTraductions>(
                  &module, std::vector<TypeEntreeTableNoms>{{"Unite_RS_A", "a", &Id1}, {"UNITE_RS_A", "b", &Id2}}, false);
            }),
            QStringLiteral("La clé de traduction UNITE_RS_A est en doublon."));
  EXPECT_EQ(MessageLeve<Exception>([&] {
              CreerInterface<TDictionnaireTraductions>(nullptr, std::vector<TypeEntreeTableNoms>{}, false);
            }),
            QStringLiteral("Installation incorrecte : impossible de charger le module de ressources."));
  // The program's own names table has no name twice.
  const auto programme = CreerInterface<TDictionnaireTraductions>(&module, TableNomsProgramme(), false);
  EXPECT_TRUE(programme->GetCharge());
  EXPECT_EQ(programme->GetTraductionRessource(&TestsTraduction_RS_Bonjour, nullptr), "Bonjour");
}

TEST_F(DictionnaireTraductions, LaPersonnalisationPartToujoursDuTexteCharge) {
  // Appends its suffix and the language it was called with, so a text customised twice in a row
  // would show both marks.
  struct TAjout : TObjetInterfacable, IPersonnalisationTraductions {
    ORQ_INTERFACES(TAjout, TObjetInterfacable, IPersonnalisationTraductions)
   public:
    explicit TAjout(QString suffixe) : TObjetInterfacable(TLiberation::AuDernierRelease), Suffixe(std::move(suffixe)) {}
    void PersonnaliserTraduction(QString& t, uint16_t langue) override { t += Suffixe + QString::number(langue); }
    QString Suffixe;
  };
  const TModuleRessourcesCharge module =
      Module({{Chaines, 12, Base("<chaine cle=\"A\">Un</chaine>")}, {Chaines, 1033, Base("<chaine cle=\"A\">One</chaine>")}});
  const auto d = CreerInterface<TDictionnaireTraductions>(&module, std::vector<TypeEntreeTableNoms>{}, false);
  d->PersonnaliserTraductions(CreerInterface<TAjout>(" +").get(), 1036);  // 1036 is not there; its neutral 12 is
  EXPECT_EQ(d->GetTraductionCle("A"), "Un +1036");
  // The second customisation replaces the first: "Un *1036", not "Un +1036 *1036". The text keeps
  // no trace of the earlier call because each one starts again from the loaded "Un".
  d->PersonnaliserTraductions(CreerInterface<TAjout>(" *").get(), 1036);
  EXPECT_EQ(d->GetTraductionCle("A"), "Un *1036");
  DefinirLanguesPrefereesFil({1033});
  // English has no link with 1036, so its text stays as loaded.
  EXPECT_EQ(d->GetTraductionCle("A"), "One");
}

// ---- The language switch, the program's dictionary and the routing of the user texts

namespace {

// Stands in for the network: it serves the contents of Fichiers by address and keeps the list of
// requests, which lets a test check what was asked and in which order.
class TTelechargementEssai : public TObjetInterfacable, public ITelechargementModuleRessources {
  ORQ_INTERFACES(TTelechargementEssai, TObjetInterfacable, ITelechargementModuleRessources)

 public:
  TTelechargementEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Telecharger(const QString& AUrl, QByteArray& ACorps) override {
    // Noted before the lookup, so that a request which fails is listed too.
    Demandes << AUrl;
    if (!Fichiers.contains(AUrl)) return false;
    ACorps = Fichiers.value(AUrl);
    return true;
  }
  QHash<QString, QByteArray> Fichiers;
  QStringList Demandes;
};

// Gives each test an installation of its own in a temporary folder: an executable path, a registry
// store kept in two files, a command line, a program version and a downloader. The module and the
// language file are written by the tests themselves.
class ChangementDeLangue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept to be put back in TearDown, as a test may change this process-wide value.
    FRestrictions = RestrictionsApiWindows();
    ASSERT_TRUE(FDossier.isValid());
    ASSERT_TRUE(QDir().mkpath(Bin()));
    DefinirCheminExecutable(Bin() + "Console");
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    TLigneDeCommande::DefinirArguments({Bin() + "Console"});
    DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {QStringLiteral("fr-FR")});
    // The version that a module's own version is compared with: its first three numbers must be
    // 2025, 0 and 1.
    DefinirVersionExecutable({2025, 0, 1, 0});
    FTelechargement = CreerInterface<TTelechargementEssai>();
    // The fixture keeps its own reference beside the one given here, so that the tests can fill
    // Fichiers and read Demandes.
    DefinirTelechargementModuleRessources(IPtr<ITelechargementModuleRessources>(FTelechargement.get()));
  }
  void TearDown() override {
    // The order goes from the users to what they use: routing stops before the dictionary is
    // forgotten, and the dictionary goes before the module it reads. The replaced settings are
    // reset last.
    ArreterRoutageTextesUtilisateur();
    OublierInitialisationsDifferees();
    TSingletonDictionnaireTraductions::Oublier();
    LibererChangementDeLangue();
    OublierModuleRessources();
    DefinirTelechargementModuleRessources(nullptr);
    DefinirVersionExecutable({});
    OublierLanguesInterface();
    OublierLanguesPrefereesProcessus();
    TLigneDeCommande::OublierArguments();
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    DefinirCheminExecutable(QString());
    RestrictionsApiWindows() = FRestrictions;
  }
  QString Bin() const { return FDossier.path() + "/bin/"; }
  void Ecrire(const QString& nom, const QByteArray& contenu) {
    // A name that starts with a slash is a full path, any other is placed in the program's folder.
    // An existing file is emptied first, so a test can rewrite the language file as often as it
    // needs.
    QFile f(nom.startsWith('/') ? nom : Bin() + nom);
    // A failure here ends only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  // A module of the program's texts in French and English, with its version.
  QByteArray EcrireModule(const QString& nom, const char* version) {
    // TestsTraduction_RS_SP_Code is given in English only, so in French its answer can only be the
    // source text "fr".
    const QByteArray octets = TModuleRessourcesCharge::Encoder(
        {{Chaines, 12, "<chaine numero=\"412\" cle=\"TestsTraduction_RS_Bonjour\">Bonjour</chaine>"},
         {Chaines, 1033, "<chaine numero=\"412\" cle=\"TestsTraduction_RS_Bonjour\">Hello</chaine>"
                         "<chaine cle=\"TestsTraduction_RS_SP_Code\">en</chaine>"}});
    Ecrire(nom, octets);
    // The version is read from a separate file beside the module, not from the module's bytes, so
    // changing it leaves the digest as it is.
    Ecrire(nom + ".version", version);
    return octets;
  }
  TypeRestrictionsApiWindows FRestrictions;
  QTemporaryDir FDossier;
  IPtr<TTelechargementEssai> FTelechargement;
};

}  // namespace

TEST(FichierIni, SectionsEtClesDansLOrdre) {
  // The text starts with a byte order mark and a comment. The key before the first section belongs
  // to none and is lost, and a line without an equals sign gives no section.
  const QList<TypeSectionIni> s = LireTexteIni(QString::fromUtf8(
      "\xEF\xBB\xBF; commentaire\r\nperdue=1\r\n[Configuration]\r\nCheminMiseAJour = http://x/ \r\n[Module_A]\r\n"
      "Fichier=a.res\r\nfichier=b.res\r\n[configuration]\r\nAutre=été\r\nsans égal\r\n"));
  // [configuration] continues [Configuration], as case does not count: three headers, two
  // sections. The first one therefore also holds Autre.
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0].Nom, "Configuration");
  // The blank after the address in the text is removed.
  EXPECT_EQ(s[0].Valeur("cheminmiseajour"), "http://x/");
  EXPECT_EQ(s[0].Valeur("Autre"), QString::fromUtf8("été"));
  EXPECT_EQ(s[1].Valeur("Fichier"), "a.res");  // the first of a key given twice
  // A missing key gives an empty text and not an error.
  EXPECT_EQ(s[1].Valeur("Langues"), "");
}

TEST_F(ChangementDeLangue, LeModuleChoisiEtLaLangueDeDemarrage) {
  EcrireModule("b.res", "2025.0.1.0");
  // Only Module_B can give these results. Module_A names a file that does not exist, and module_X
  // is passed over although b.res exists: chosen, it would have given no languages and no default.
  Ecrire("Console.lng", "[Module_A]\nFichier=absent.res\nLangues=12\n[module_X]\nFichier=b.res\n"
                        "[Module_B]\nFichier=b.res\nLangues=12, 1033\nLangueParDefaut=1033\n");
  {
    TChangementDeLangue changement;
    EXPECT_EQ(changement.NomFichierDll(), Bin() + "b.res");
    EXPECT_EQ(changement.LanguesLng(), (TypeListeLangues{12, 1033}));
    EXPECT_EQ(changement.LangueDemarrage(), 1033);
    EXPECT_EQ(changement.CheminMiseAJour(), "");
    // Building the object also sets the thread's preferred languages: the chosen one, then its
    // neutral language, the low ten bits of the identifier. For 1033, or 0x409, that is 9.
    EXPECT_EQ(LanguesPrefereesFil().mid(0, 2), (TypeListeLangues{1033, 9}));
  }
  // The registry's choice wins over the file's, the user's over the machine's, the command line over both.
  EcrireLangueRegistre(true, Bin() + "Console", 3082);
  // The first argument of EcrireLangueRegistre selects the machine's store when true and the
  // user's when false. Here the machine's 3082 wins over the 1033 of the language file.
  EXPECT_EQ(TChangementDeLangue().LangueDemarrage(), 3082);
  EcrireLangueRegistre(false, Bin() + "Console", 1031);
  EXPECT_EQ(TChangementDeLangue().LangueDemarrage(), 1031);
  TLigneDeCommande::DefinirArguments({Bin() + "Console", "-Locale", "12"});
  EXPECT_EQ(TChangementDeLangue().LangueDemarrage(), 12);
  // Neutral French, 12, is followed by its default country form: 1024 + 12 = 1036.
  EXPECT_EQ(LanguesPrefereesFil().mid(0, 2), (TypeListeLangues{12, 1036}));  // a neutral language alone

  // With an update URL the first section is taken, even though its file is missing.
  Ecrire("Console.lng", "[Configuration]\nCheminMiseAJour=http://127.0.0.1/maj/\n[Module_A]\nFichier=absent.res\n"
                        "[Module_B]\nFichier=b.res\n");
  EXPECT_EQ(TChangementDeLangue().NomFichierDll(), Bin() + "absent.res");
  // With updates turned off nothing could fetch the missing file, so the search goes back to the
  // first section whose file exists.
  TLigneDeCommande::DefinirArguments({Bin() + "Console", "-MettreAJourDll", "faux"});
  EXPECT_EQ(TChangementDeLangue().NomFichierDll(), Bin() + "b.res");

  Ecrire("Console.lng", "[Module_A]\nFichier=absent.res\n");
  // The constructor itself raises the error, so no object exists to be used without a module.
  EXPECT_EQ(MessageLeve<Exception>([] { TChangementDeLangue(); }),
            "Module de ressource introuvable : le fichier des langues « " + Bin() + "Console.lng » ne désigne aucun "
            "fichier de module qui existe");
  Ecrire("Console.lng", "[Module_B]\nFichier=b.res\nLangues=12,anglais\n");
  // A word among the numbers of Langues is not skipped: the conversion error leaves the
  // constructor.
  EXPECT_NE(MessageLeve<EConvertError>([] { TChangementDeLangue(); }), "<rien>");
}

TEST_F(ChangementDeLangue, LaVersionDuModuleEstVerifieeSaufAvecMettreAJourDllFaux) {
  Ecrire("Console.lng", "[Module_B]\nFichier=b.res\n");
  struct Cas {
    const char* Version;
    QStringList Arguments;
    bool Charge;
  };
  // The third number decides: 2025.0.2 does not match the program's 2025.0.1. The argument lifts
  // the check only when written "faux" in lower case; "FAUX" leaves it in force.
  const Cas cas[] = {
      {"2025.0.1.0", {}, true},
      {"2025.0.1.7", {}, true},  // the fourth number does not count
      {"2025.0.2.0", {}, false},
      {"1.0.0.0", {}, true},  // always accepted
      {"2025.0.2.0", {"-MettreAJourDll", "faux"}, true},
      {"2025.0.2.0", {"-MettreAJourDll", "FAUX"}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Version + c.Arguments.join(' ').toStdString());
    // Drops the module attached by the case before; otherwise a refused case would still find one
    // attached.
    OublierModuleRessources();
    EcrireModule("b.res", c.Version);
    TLigneDeCommande::DefinirArguments(QStringList{Bin() + "Console"} + c.Arguments);
    TChangementDeLangue changement;
    EXPECT_EQ(changement.ChargerModuleDeRessources(nullptr), c.Charge);
    EXPECT_EQ(ModuleRessourcesAttache() != nullptr, c.Charge);
  }
  // "FAUX" does not turn the updates off: the update folder is asked.
  Ecrire("Console.lng",
         "[Configuration]\nCheminMiseAJour=http://127.0.0.1/maj/\nMiseAJourHttpAutorisee=1\n[Module_B]\nFichier=b.res\n");
  TLigneDeCommande::DefinirArguments({Bin() + "Console", "-MettreAJourDll", "FAUX"});
  TChangementDeLangue().ChargerModuleDeRessources(nullptr);
  // The fake downloader has no files here, so the digest is asked, fails, and the module itself is
  // never requested.
  EXPECT_EQ(FTelechargement->Demandes, QStringList{"http://127.0.0.1/maj/b.res.sha256"});
  FTelechargement->Demandes.clear();
  TLigneDeCommande::DefinirArguments({Bin() + "Console", "-MettreAJourDll", "faux"});
  TChangementDeLangue().ChargerModuleDeRessources(nullptr);
  EXPECT_TRUE(FTelechargement->Demandes.isEmpty());
}

TEST_F(ChangementDeLangue, LaMiseAJourNAccepteQueLeModuleAnnonce) {
  const QString url = "http://127.0.0.1/maj/b.res";
  const QByteArray ancien = EcrireModule("b.res", "2025.0.1.0");
  const QByteArray nouveau = TModuleRessourcesCharge::Encoder({{Chaines, 12, "<chaine cle=\"X\">Nouveau</chaine>"}});
  // Gives the digest as lower-case hexadecimal text, the form in which the update folder announces
  // it.
  const auto empreinte = [](const QByteArray& o) { return QCryptographicHash::hash(o, QCryptographicHash::Sha256).toHex(); };
  const auto local = [&] {
    QFile f(Bin() + "b.res");
    // A missing file reads as empty, which none of the expected contents is.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  TModuleDeRessources module(Bin() + "b.res", nullptr);

  // Up to date: only the digest is asked.
  FTelechargement->Fichiers = {{url + ".sha256", empreinte(ancien).toUpper() + "\r\n"}, {url, nouveau}};
  // The announced digest is in capitals and ends with a line break; both are tolerated when it is
  // compared. It matches the local file, so the different module on offer is not fetched. The
  // second argument allows plain http.
  EXPECT_TRUE(module.MettreAJour("http://127.0.0.1/maj/", true));
  EXPECT_EQ(FTelechargement->Demandes, QStringList{url + ".sha256"});
  EXPECT_EQ(local(), ancien);

  // A module that is not the one announced is refused; the old file stays.
  FTelechargement->Fichiers = {{url + ".sha256", empreinte(nouveau)}, {url, nouveau + "!"}};
  // The digest is that of nouveau but the body has one more byte. The check has to come before the
  // local file is replaced, or the old module would be lost.
  EXPECT_FALSE(module.MettreAJour("http://127.0.0.1/maj/", true));
  EXPECT_EQ(local(), ancien);
  // Without a digest, nothing can be checked: nothing is fetched.
  FTelechargement->Demandes.clear();
  FTelechargement->Fichiers = {{url, nouveau}};
  EXPECT_FALSE(module.MettreAJour("http://127.0.0.1/maj/", true));
  // The module is on offer at its address, yet only the digest is requested: the refusal comes
  // before any download.
  EXPECT_EQ(FTelechargement->Demandes, QStringList{url + ".sha256"});
  EXPECT_EQ(local(), ancien);

  // The announced module replaces the local one.
  FTelechargement->Fichiers = {{url + ".sha256", empreinte(nouveau)}, {url, nouveau}};
  EXPECT_TRUE(module.MettreAJour("http://127.0.0.1/maj/", true));
  EXPECT_EQ(local(), nouveau);
  // A missing local module is fetched.
  QFile::remove(Bin() + "b.res");
  // Without a local file there is no digest to compare, which counts as out of date and not as an
  // error.
  EXPECT_TRUE(module.MettreAJour("http://127.0.0.1/maj/", true));
  EXPECT_EQ(local(), nouveau);
}

TEST_F(ChangementDeLangue, UneMiseAJourEnClairEstRefuseeSaufSiLeFichierDesLanguesLAutorise) {
  EcrireModule("b.res", "2025.0.1.0");
  const QByteArray nouveau = TModuleRessourcesCharge::Encoder({{Chaines, 12, "<chaine cle=\"X\">Nouveau</chaine>"}});
  const QByteArray empreinte = QCryptographicHash::hash(nouveau, QCryptographicHash::Sha256).toHex();
  for (const char* dossier : {"http://127.0.0.1/maj/", "https://127.0.0.1/maj/"})
    FTelechargement->Fichiers.insert(QString::fromLatin1(dossier) + "b.res.sha256", empreinte);
  // An MD5 announcement is no longer taken.
  FTelechargement->Fichiers.insert("https://127.0.0.1/maj/b.res.md5", QCryptographicHash::hash(nouveau, QCryptographicHash::Md5).toHex());
  TModuleDeRessources module(Bin() + "b.res", nullptr);
  // Without the second argument an http address is refused by an exception, raised before any
  // request, as the empty list below shows.
  EXPECT_EQ(MessageLeve<Exception>([&] { module.MettreAJour("http://127.0.0.1/maj/"); }),
            "La mise à jour du module de ressources depuis http://127.0.0.1/maj/ est refusée : l'adresse doit "
            "commencer par https://.");
  EXPECT_TRUE(FTelechargement->Demandes.isEmpty());

  // Through the language file: refused, then allowed by its setting.
  for (const char* autorisation : {"", "MiseAJourHttpAutorisee=1\n"}) {
    FTelechargement->Demandes.clear();
    Ecrire("Console.lng", QByteArray("[Configuration]\nCheminMiseAJour=http://127.0.0.1/maj/\n") + autorisation +
                              "[Module_B]\nFichier=b.res\n");
    TChangementDeLangue().ChargerModuleDeRessources(nullptr);
    // Here the refusal does not come out as an exception: it shows only in the absence of
    // requests. An empty autorisation means no setting, hence no request expected.
    EXPECT_EQ(FTelechargement->Demandes.isEmpty(), *autorisation == 0) << autorisation;
  }
  FTelechargement->Demandes.clear();
  FTelechargement->Fichiers.insert("https://127.0.0.1/maj/b.res", nouveau);
  // Puts the old module in place again, so that its digest differs from the announced one and the
  // body has to be fetched.
  EcrireModule("b.res", "2025.0.1.0");
  EXPECT_TRUE(module.MettreAJour("https://127.0.0.1/maj/"));
  // Digest first, then body. The .md5 file is on offer too but is never asked for.
  EXPECT_EQ(FTelechargement->Demandes, (QStringList{"https://127.0.0.1/maj/b.res.sha256", "https://127.0.0.1/maj/b.res"}));
}

TEST_F(ChangementDeLangue, DefinitionsDesLanguesChoisissables) {
  EcrireModule("b.res", "2025.0.1.0");
  Ecrire("Console.lng", "[Module_B]\nFichier=b.res\nLangues=12,1033\n");
  // The user has no language of his own here; the machine has French and German.
  DefinirLanguesInterfaceEnvironnement({}, {QStringLiteral("fr-FR"), QStringLiteral("de-DE")});
  TChangementDeLangue changement;
  changement.ConstruireDefinitionsLangues({12, 1033});
  const TypeDefinitionsLangues& d = changement.DefinitionsLangues();
  // The two languages of the module, plus the machine's fr-FR (1036) because the module has its
  // neutral language 12. German adds nothing, as the module has no German base. The order is not
  // that of the call: English comes first.
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0].IdLangue, 1033);
  EXPECT_EQ(d[0].Description, "English");
  EXPECT_TRUE(d[0].SeuleLangueDeCetteLangueNeutre);
  EXPECT_EQ(d[1].IdLangue, 12);
  EXPECT_EQ(d[1].Description, QString::fromUtf8("Français"));
  // False for 12 because 1036 shares its neutral language: 1036 - 1024 = 12. English has only
  // 1033, so it is alone.
  EXPECT_FALSE(d[1].SeuleLangueDeCetteLangueNeutre);
  EXPECT_EQ(d[2].IdLangue, 1036);
  EXPECT_EQ(d[2].Description, QString::fromUtf8("Français (France)"));
  for (const auto& definition : d) EXPECT_FALSE(definition.Actif);
}

TEST_F(ChangementDeLangue, LaLangueGardeeDansLeRegistre) {
  const QString programme = Bin() + "Console";
  const QString disparu = Bin() + "Disparu";
  // Only the existence of this file matters: the purge below keeps the entry of a program that is
  // still there and removes the one of Disparu, which was never created.
  Ecrire(programme, "");
  uint16_t langue = 0;
  EXPECT_FALSE(LireLangueRegistre(false, programme, langue));
  EcrireLangueRegistre(false, programme, 1033);
  EcrireLangueRegistre(false, disparu, 1031);
  ASSERT_TRUE(LireLangueRegistre(false, programme, langue));
  EXPECT_EQ(langue, 1033);
  // The value was written for the user; the machine's store is a separate one and stays empty.
  EXPECT_FALSE(LireLangueRegistre(true, programme, langue));
  PurgerLanguesRegistre(false);
  EXPECT_FALSE(LireLangueRegistre(false, disparu, langue));
  EXPECT_TRUE(LireLangueRegistre(false, programme, langue));
  SupprimerLangueRegistre(false, programme);
  EXPECT_FALSE(LireLangueRegistre(false, programme, langue));
  // Removing the last entry also removes the key that held it, so nothing is left behind.
  EXPECT_FALSE(TMagasinRegistre::CleExiste(TypeRucheRegistre::Utilisateur, "\\Software\\Talmeo\\Locales"));
}

TEST_F(ChangementDeLangue, LesTextesPassentParLeDictionnaireAvecLeFrancaisEnRepli) {
  EcrireModule("b.res", "2025.0.1.0");
  Ecrire("Console.lng", "[Module_B]\nFichier=b.res\nLangues=12,1033\nLangueParDefaut=1033\n");
  RouterTextesUtilisateur();
  // A worker thread asking first gets the French original and builds nothing.
  QString texteFil;
  // Joined at once, so texteFil is read only after the thread has ended.
  std::thread([&] { texteFil = TestsTraduction_RS_Bonjour; }).join();
  EXPECT_EQ(texteFil, "Bonjour");

  // This first request from the main thread builds the dictionary. English comes from
  // LangueParDefaut, against the French environment, and the element's number 412 is not shown.
  EXPECT_EQ(QString(TestsTraduction_RS_Bonjour), "Hello");
  EXPECT_EQ(QString(TestsTraduction_RS_SP_Code), "en");
  // Texts without an English translation stay French.
  EXPECT_EQ(QString(Traduction_RS_CleEnDoublon_S), QStringLiteral("La clé de traduction %s est en doublon."));
  // The dictionary already exists at this point; running the deferred initialisations after it
  // must be harmless.
  EXPECT_NO_THROW(ExecuterInitialisationsDifferees());
  ASSERT_NE(TSingletonDictionnaireTraductions::GetDictionnaire(), nullptr);
  EXPECT_EQ(DefinitionsLangues().size(), 3);  // 12 and 1033 of the module, 1036 of the machine
  // Now that it exists, the worker threads are answered in the user's language too.
  std::thread([&] {
    // Preferred languages belong to a thread: the main thread's choice does not reach this one,
    // which has to state its own.
    DefinirLanguesPrefereesFil({1033});
    texteFil = TestsTraduction_RS_Bonjour;
  }).join();
  EXPECT_EQ(texteFil, "Hello");
  // A replacement given for a name still comes first.
  TRegistreTextesUtilisateur::DefinirTraduction(u"TestsTraduction_RS_Bonjour", QStringLiteral("Salut"));
  EXPECT_EQ(QString(TestsTraduction_RS_Bonjour), "Salut");
  // These replacements are shared by the whole program and TearDown does not clear them by name,
  // so the test does it before it ends.
  TRegistreTextesUtilisateur::EffacerTraductions();
}

TEST_F(ChangementDeLangue, SansModuleLesTextesRestentFrancaisEtLeDemarrageEstRefuse) {
  Ecrire("Console.lng", "[Module_B]\nFichier=absent.res\n");
  RouterTextesUtilisateur();
  // Asking for a text must not fail for want of a module: the French original is answered, and the
  // error is kept for the deferred initialisations, where it stops the start.
  EXPECT_EQ(QString(TestsTraduction_RS_Bonjour), "Bonjour");
  EXPECT_EQ(TSingletonDictionnaireTraductions::GetDictionnaire(), nullptr);
  // The file at fault is named, and what is wrong with it.
  EXPECT_EQ(MessageLeve<Exception>([] { ExecuterInitialisationsDifferees(); }),
            "Installation incorrecte : impossible de charger le module de ressources. Module de ressource introuvable : "
            "le fichier des langues « " + Bin() + "Console.lng » ne désigne aucun fichier de module qui existe.");
}
