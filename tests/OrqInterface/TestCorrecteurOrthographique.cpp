// The spell-checking service: user dictionary files, the application's holder, the notice, the inert checker
// and the checker over the system's Hunspell dictionaries, compared with the hunspell command.

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"
#include "CommunProduits/Affichage/Orthographe/QzWineTalmeoSpellChecker.h"
#include "OrqInterface/AlertesEnregistrees.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/LanguesInterface.h"
#include "support/BibliothequeChargee.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace correcteur_tests {

// A file that cannot be opened gives an empty array, just as an empty file does, so a caller that
// needs the file to exist has to test for emptiness itself.
QByteArray LireOctets(const QString& AChemin) {
  QFile fichier(AChemin);
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Creates the parent folders first, since QFile does not. A failed ASSERT only leaves this helper:
// the calling test goes on, with the file missing.
void EcrireOctets(const QString& AChemin, const QByteArray& AOctets) {
  QDir().mkpath(QFileInfo(AChemin).absolutePath());
  QFile fichier(AChemin);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write(AOctets);
}

// Copies the code units as they lie in memory, two bytes each, so the result is little-endian only
// on a little-endian machine. It adds no byte order mark; the caller puts one in front. The
// explicit size matters because the bytes contain zeros, at which a QByteArray built from a plain
// pointer would stop.
QByteArray Utf16LE(const QString& ATexte) {
  return QByteArray(reinterpret_cast<const char*>(ATexte.utf16()), ATexte.size() * 2);
}

// One dictionary file as it lies on disk, with the header line and the words expected from reading
// it. Nom becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct CasFichierDic {
  const char* Nom;
  QByteArray Octets;
  QString EnTete;
  QStringList Mots;
};

class FichierDicTable : public ::testing::TestWithParam<CasFichierDic> {};

// Read, the words and the header come apart; written back with the header first, the bytes are the same.
TEST_P(FichierDicTable, LuPuisRecritALIdentique) {
  const CasFichierDic& cas = GetParam();
  QTemporaryDir dossier;
  TFileDicObj dico;
  dico.FilePath = dossier.filePath(QStringLiteral("fr-FR/default.dic"));
  EcrireOctets(dico.FilePath, cas.Octets);
  // A word already in memory shows that loading replaces the list instead of adding to it; in the
  // empty file's case the list must end up empty.
  dico.FileLines = {QStringLiteral("ancien")};
  dico.LoadDic();
  EXPECT_EQ(dico.DicFileHeaderLangID, cas.EnTete);
  EXPECT_EQ(dico.FileLines, cas.Mots);
  // Encoding, byte order mark, line ending and the presence of a last line break must all survive
  // from the load: "mot\nautre" has to come back as the same 9 bytes, with no break added at the
  // end. The words are compared again afterwards because writing the header must not leave it
  // among them.
  dico.SaveDicAvecEnTete();
  EXPECT_EQ(LireOctets(dico.FilePath), cas.Octets);
  EXPECT_EQ(dico.FileLines, cas.Mots);
}

// A first line is the header when it contains #LID, even in its middle as in "x #LID y"; otherwise
// it is a word, as "mot" is. Without a byte order mark, the lone byte E9 is not valid UTF-8 and is
// read as the one-byte character é.
INSTANTIATE_TEST_SUITE_P(
    Formats, FichierDicTable,
    ::testing::Values(
        CasFichierDic{"EnTeteUtf8BomCRLF", QByteArray("\xEF\xBB\xBF#LID 1036\r\nbonjour\r\nété\r\nzèbre\r\n"),
                      QStringLiteral("#LID 1036"),
                      {QStringLiteral("bonjour"), QStringLiteral("été"), QStringLiteral("zèbre")}},
        CasFichierDic{"Utf16LEBomLF", QByteArray("\xFF\xFE") + Utf16LE(QStringLiteral("x #LID y\nœuvre\nça\n")),
                      QStringLiteral("x #LID y"), {QStringLiteral("œuvre"), QStringLiteral("ça")}},
        CasFichierDic{"PremiereLigneMot", QByteArray("mot\nautre"), QString(),
                      {QStringLiteral("mot"), QStringLiteral("autre")}},
        CasFichierDic{"Vide", QByteArray(), QString(), {}},
        CasFichierDic{"Ansi", QByteArray("caf\xE9\r\nna\xEFve\r\n"), QString(),
                      {QStringLiteral("café"), QStringLiteral("naïve")}}),
    [](const ::testing::TestParamInfo<CasFichierDic>& parametre) { return std::string(parametre.param.Nom); });

TEST(FichierDic, UnMotHorsDeLaPageDeCodePasseEnUtf8AvecBomSansRienPerdre) {
  TFileDicObj dico;
  dico.ReadBytes(QByteArray("caf\xE9\n"));
  // The omega does not exist in the one-byte code page the content was read in. The whole content
  // must then change encoding, not just the new line: é, read from the single byte E9, has to be
  // rewritten in UTF-8 for the second object to read both words back.
  dico.FileLines.append(QStringLiteral("Ωmega"));
  const QByteArray octets = dico.WriteBytes();
  EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF"));
  TFileDicObj relu;
  relu.ReadBytes(octets);
  EXPECT_EQ(relu.FileLines, (QStringList{QStringLiteral("café"), QStringLiteral("Ωmega")}));
}

TEST(FichierDic, FichierAbsentInchangeEtEcritureImpossibleNommeLeFichier) {
  QTemporaryDir dossier;
  TFileDicObj dico;
  dico.FilePath = dossier.filePath(QStringLiteral("absent/default.dic"));
  dico.FileLines = {QStringLiteral("garde")};
  EXPECT_FALSE(dico.DicIsPresent());
  // An absent file leaves the list as it was, unlike an empty file, which clears it.
  dico.LoadDic();
  EXPECT_EQ(dico.FileLines, QStringList{QStringLiteral("garde")});
  // The folder "absent" was never created, and saving must not create it quietly: the error has to
  // reach the caller with the full path in its message.
  try {
    dico.SaveDic();
    FAIL() << "pas d'erreur";
  } catch (const EFCreateError& e) {
    EXPECT_TRUE(e.Message().contains(dico.FilePath)) << e.Message().toStdString();
  }
}

// Does nothing and answers zero, false or empty throughout. Only its identity counts: the holder's
// test compares the pointer it gets back with the one it handed over.
class TCorrecteurFactice : public TObjetInterfacable, public ITalmeoSpellChecker {
  ORQ_INTERFACES(TCorrecteurFactice, TObjetInterfacable, ITalmeoSpellChecker)
 public:
  TCorrecteurFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetEtatActivation(int32_t) override {}
  int32_t GetEtatActivation() override { return 0; }
  QString GetNomLangueAffiche() override { return {}; }
  void ChoisirLangue(const QString&) override {}
  QString GetNomLangue() override { return {}; }
  bool EstPret() override { return false; }
  bool GetDictionnaires(TListeFileDicObj*&) override { return false; }
  void AjouterMot(const QString&) override {}
  bool Suggerer(const QString&, QStringList&) override { return false; }
  bool Verifier(const QString&, QList<TSpellingErrorRec>&) override { return false; }
  void IgnorerMots(const QStringList&) override {}
  void Actualiser(uint8_t) override {}
  void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>&) override {}
};

TEST(SpellTalmeo, TryGetFauxAvantInitEtApresSetNil) {
  IPtr<ITalmeoSpellChecker> correcteur;
  // The holder is shared by the whole process, so it is emptied first in case an earlier test left
  // a checker in it.
  TSpellTalmeo::SetNil();
  EXPECT_FALSE(TSpellTalmeo::TryGet(correcteur));
  IPtr<ITalmeoSpellChecker> factice = CreerInterface<TCorrecteurFactice>();
  TSpellTalmeo::Init(factice);
  ASSERT_TRUE(TSpellTalmeo::TryGet(correcteur));
  EXPECT_EQ(correcteur, factice);
  TSpellTalmeo::SetNil();
  // The variable still points to the fake checker from the previous call, so this also proves that
  // a failed TryGet resets its output instead of leaving the old pointer there.
  EXPECT_FALSE(TSpellTalmeo::TryGet(correcteur));
  EXPECT_FALSE(correcteur);
}

// The language name holds the less-than, greater-than and ampersand signs, and each must come out
// escaped exactly once, while the notice's own line breaks stay real markup.
TEST(SpellTalmeo, AvisLangueNonSupporteeEchappeLaLangue) {
  EXPECT_EQ(TGenHTML::SpellCheckerNotSupported(QStringLiteral("a<b>&"), QStringLiteral("ms-settings:x")),
            QStringLiteral("Le chargement du correcteur pour la langue « a&lt;b&gt;&amp; » a échoué.<br />"
                           "Soit la langue a été installée sans son module de correcteur orthographique soit des "
                           "mises à jour sont en attente.<br />Installez le dictionnaire orthographique de cette "
                           "langue sur le système pour régler le problème."));
}

using alertes_enregistrees::TEnregistrementAlertes;

TEST(CorrecteurInerte, RefuseDeSActiverEtRendLaLangue) {
  TEnregistrementAlertes enregistrement;
  IPtr<ITalmeoSpellChecker> inerte = CreerInterface<TWineTalmeoSpellChecker>();
  // Switching off what is already off must stay silent; only the request to switch on raises the
  // alert, and the state remains 0 after it.
  inerte->SetEtatActivation(0);
  EXPECT_TRUE(enregistrement.Alertes->Messages.isEmpty());
  inerte->SetEtatActivation(1);
  EXPECT_EQ(enregistrement.Alertes->Messages,
            QStringList{QStringLiteral("Le correcteur orthographique n'est pas activable sur votre système.")});
  EXPECT_EQ(inerte->GetEtatActivation(), 0);
  inerte->ChoisirLangue(QStringLiteral("de-CH"));
  EXPECT_EQ(inerte->GetNomLangue(), QStringLiteral("de-CH"));
  EXPECT_FALSE(inerte->EstPret());
  // The list starts with one entry so that the refusal can be told from an empty result: Verifier
  // returns false and must not touch the caller's list.
  QList<TSpellingErrorRec> erreurs{{1, 2, 1, QStringLiteral("x")}};
  EXPECT_FALSE(inerte->Verifier(QStringLiteral("mauvai"), erreurs));
  EXPECT_EQ(erreurs.size(), 1);
}

// A Hunspell folder holding the system's French dictionary under the names asked for, a spelling folder, and
// French as the user's language.
class CorrecteurHunspellTest : public ::testing::Test {
 protected:
  // A skip here prevents the test body from running, but TearDown still runs, so the two calls
  // there must cope with nothing having been set. The languages and restrictions are process-wide,
  // hence forgetting the restrictions before defining them, which keeps out values left by an
  // earlier test.
  void SetUp() override {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/fr_FR.aff"))) GTEST_SKIP() << "hunspell-fr absent";
    DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {QStringLiteral("fr-FR")});
    OublierRestrictionsApiWindows();
    DefinirRestrictionsApiWindows();
  }
  void TearDown() override {
    OublierLanguesInterface();
    OublierRestrictionsApiWindows();
  }
  // Links the system's French files under another name, so "fr_BE" knows exactly the same words as
  // "fr_FR". Removing such a link later leaves the system's file in place. QFile::link does not
  // replace an existing file, so a name can be installed once per test.
  void Installer(const QString& ANom) {
    QDir().mkpath(Hunspell());
    for (const char* ext : {".aff", ".dic"})
      QFile::link(QStringLiteral("/usr/share/hunspell/fr_FR") + QLatin1StringView(ext),
                  Hunspell() + u'/' + ANom + QLatin1StringView(ext));
  }
  QString Hunspell() const { return FDossier.filePath(QStringLiteral("hunspell")); }
  QString Orthographe() const { return FDossier.filePath(QStringLiteral("Spelling")); }
  // Both folders lie in the test's temporary directory, which keeps the user's own dictionaries
  // out of the results. The tests fill the folders before calling this.
  IPtr<ITalmeoSpellChecker> Creer() {
    return CreerInterface<TMSTalmeoSpellChecker>(Orthographe(), QStringList{Hunspell()});
  }
  // The list returned is a copy, but its pointers are the ones the checker handed out. A failed
  // EXPECT does not stop the function, hence the null test.
  static QList<TFileDicObj*> Liste(ITalmeoSpellChecker* ACorrecteur) {
    TListeFileDicObj* liste = nullptr;
    EXPECT_TRUE(ACorrecteur->GetDictionnaires(liste));
    return liste ? *liste : QList<TFileDicObj*>();
  }
  // Cuts the faulty words out of the text by Start and Length instead of reading Word, which
  // checks the positions and keeps the text's capitals. Positions count a CRLF as one character,
  // so this suits only texts without CRLF. AErreurs, when given, receives the full records.
  static QStringList Fautes(ITalmeoSpellChecker* ACorrecteur, const QString& ATexte,
                            QList<TSpellingErrorRec>* AErreurs = nullptr) {
    QList<TSpellingErrorRec> erreurs;
    EXPECT_TRUE(ACorrecteur->Verifier(ATexte, erreurs));
    QStringList mots;
    for (const TSpellingErrorRec& e : erreurs) mots.append(ATexte.mid(e.Start, e.Length));
    if (AErreurs) *AErreurs = erreurs;
    return mots;
  }
  // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
  // deleted with the fixture.
  QTemporaryDir FDossier;
};

// Returns what the command prints, or an empty string when it cannot be started. HOME is
// redirected so that a personal word list in the user's home cannot change the answer.
QString LancerHunspell(const QStringList& AArguments, const QByteArray& AEntree, const QString& AMaison) {
  QProcess processus;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("HOME"), AMaison);
  processus.setProcessEnvironment(environnement);
  processus.start(QStringLiteral("hunspell"), AArguments);
  if (!processus.waitForStarted()) return {};
  processus.write(AEntree);
  // Closing the input tells the command that the text is complete; without it the command would
  // keep waiting and waitForFinished would run into its timeout.
  processus.closeWriteChannel();
  processus.waitForFinished();
  return QString::fromUtf8(processus.readAllStandardOutput());
}

// The program starts without the spelling library: the checker made at start loads no dictionary yet, and the
// first one loaded opens the library.
TEST_F(CorrecteurHunspellTest, BibliothequeOuverteAuPremierDictionnaire) {
  // A library opened by an earlier test stays loaded, so its absence can only be observed in a new
  // process. When the call returns true, nothing is left to do in this one.
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libhunspell-1.7.so.0"));
  Installer(QStringLiteral("fr_FR"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  ASSERT_TRUE(correcteur->EstPret());
  EXPECT_TRUE(BibliothequeChargee("libhunspell-1.7.so.0"));
  EXPECT_EQ(Fautes(correcteur.get(), QStringLiteral("une maisonn")), QStringList{QStringLiteral("maisonn")});
}

TEST_F(CorrecteurHunspellTest, MotsInconnusEtSuggestionsCommeLaCommandeHunspell) {
  Installer(QStringLiteral("fr_FR"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  ASSERT_TRUE(correcteur->EstPret());
  // The dictionary file is named with an underscore, fr_FR, while the checker reports the language
  // tag with a hyphen.
  EXPECT_EQ(correcteur->GetNomLangue(), QStringLiteral("fr-FR"));
  EXPECT_EQ(correcteur->GetNomLangueAffiche(), QStringLiteral("français (France)"));
  // The text is found through the ORQ_FIXTURES environment variable; if it is not set, the path
  // leads nowhere and the assertion on the empty content stops the test.
  const QByteArray octets =
      LireOctets(qEnvironmentVariable("ORQ_FIXTURES") + QStringLiteral("/correcteur/texte-francais.txt"));
  ASSERT_FALSE(octets.isEmpty());
  const QString texte = QString::fromUtf8(octets);
  const QString sortie =
      LancerHunspell({QStringLiteral("-d"), QStringLiteral("fr_FR"), QStringLiteral("-i"), QStringLiteral("utf-8"),
                      QStringLiteral("-l")},
                     octets, FDossier.path());
  // An empty output is taken as a missing command, but a faultless text would give the same, so
  // the fixture text must keep at least one unknown word.
  if (sortie.isEmpty()) GTEST_SKIP() << "commande hunspell absente";
  QStringList attendus;
  // The command keeps a sentence's final stop in its word.
  for (QString mot : sortie.split(u'\n', Qt::SkipEmptyParts)) {
    while (mot.endsWith(u'.')) mot.chop(1);
    attendus.append(mot);
  }
  QList<TSpellingErrorRec> erreurs;
  // Order and repetitions count: a word the command prints twice must also be reported twice.
  EXPECT_EQ(Fautes(correcteur.get(), texte, &erreurs), attendus);
  for (const TSpellingErrorRec& e : erreurs) {
    EXPECT_EQ(e.CorrectiveAction, CORRECTIVE_ACTION_GET_SUGGESTIONS);
    // The command gets Word, the same string as Suggerer below, because its case may differ from
    // the text's and suggestions depend on it.
    const QString a = LancerHunspell({QStringLiteral("-d"), QStringLiteral("fr_FR"), QStringLiteral("-i"),
                                      QStringLiteral("utf-8"), QStringLiteral("-a")},
                                     e.Word.toUtf8() + '\n', FDossier.path());
    // With -a, a word that has suggestions is answered in the form "& maisonn 2 0: maison,
    // maisons". Cutting after the first colon and space, then splitting at the commas, gives
    // "maison" and "maisons". An answer without that colon means no suggestion, and Suggerer must
    // then return false.
    const qsizetype deuxPoints = a.indexOf(QStringLiteral(": "));
    const QStringList attendues =
        deuxPoints < 0 ? QStringList() : a.mid(deuxPoints + 2).trimmed().split(QStringLiteral(", "));
    QStringList suggestions;
    EXPECT_EQ(correcteur->Suggerer(e.Word, suggestions), !attendues.isEmpty());
    // Hunspell's slower suggestion passes stop on a clock, so how many come depends on the machine's load; the
    // best one does not.
    if (!attendues.isEmpty() && !suggestions.isEmpty()) {
      EXPECT_EQ(suggestions.first(), attendues.first()) << e.Word.toStdString();
    }
  }
}

TEST_F(CorrecteurHunspellTest, MotRepeteEtSautDeLigneCRLF) {
  Installer(QStringLiteral("fr_FR"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  QList<TSpellingErrorRec> erreurs;
  ASSERT_TRUE(correcteur->Verifier(QStringLiteral("Voici le le chat"), erreurs));
  ASSERT_EQ(erreurs.size(), 1);
  // In "Voici le le chat" the first "le" is at 6 and the second at 9. The second one is reported,
  // with deletion as its remedy.
  EXPECT_EQ(erreurs[0].Start, 9u);
  EXPECT_EQ(erreurs[0].Length, 2u);
  EXPECT_EQ(erreurs[0].CorrectiveAction, CORRECTIVE_ACTION_DELETE);
  // The same list is passed again and must be refilled, not extended. CRLF counts as one
  // character: "Bonjour" fills 0 to 6, the break is 7, "Salu" starts at 8, where the string itself
  // has it at 9, and "Mesage" at 13. Word comes back in lower case.
  ASSERT_TRUE(correcteur->Verifier(QStringLiteral("Bonjour\r\nSalu\nMesage"), erreurs));
  ASSERT_EQ(erreurs.size(), 2);
  EXPECT_EQ(erreurs[0].Start, 8u);
  EXPECT_EQ(erreurs[0].Word, QStringLiteral("salu"));
  EXPECT_EQ(erreurs[1].Start, 13u);
  EXPECT_EQ(erreurs[1].Word, QStringLiteral("mesage"));
}

TEST_F(CorrecteurHunspellTest, DictionnaireUtilisateurMotsAjoutesEtIgnores) {
  Installer(QStringLiteral("fr_FR"));
  EcrireOctets(Orthographe() + QStringLiteral("/fr-FR/default.dic"), "#LID 1036\r\nOrqtest\r\n");
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  EXPECT_TRUE(Fautes(correcteur.get(), QStringLiteral("Orqtest parle")).isEmpty());
  EXPECT_EQ(Fautes(correcteur.get(), QStringLiteral("zorglub")), QStringList{QStringLiteral("zorglub")});
  // The word must be known at once and also written to the user's file straight away, after the
  // existing words, with the header and the CRLF endings kept.
  correcteur->AjouterMot(QStringLiteral("zorglub"));
  EXPECT_TRUE(Fautes(correcteur.get(), QStringLiteral("zorglub")).isEmpty());
  EXPECT_EQ(LireOctets(Orthographe() + QStringLiteral("/fr-FR/default.dic")),
            QByteArray("#LID 1036\r\nOrqtest\r\nzorglub\r\n"));
  correcteur->IgnorerMots({QStringLiteral("blorp")});
  EXPECT_TRUE(Fautes(correcteur.get(), QStringLiteral("blorp")).isEmpty());
  // Ignored words last only until this call: after Actualiser(2), "blorp" is a fault again.
  correcteur->Actualiser(2);
  EXPECT_EQ(Fautes(correcteur.get(), QStringLiteral("blorp")), QStringList{QStringLiteral("blorp")});
}

TEST_F(CorrecteurHunspellTest, MotsIgnoresAvantToutChargementValentAuChargement) {
  // Replaces the French set by SetUp, before the checker is created. With German as the user's
  // language and only a French dictionary installed, nothing is ready, so the ignored word has to
  // be kept until ChoisirLangue loads French.
  DefinirLanguesInterfaceEnvironnement({QStringLiteral("de-DE")}, {QStringLiteral("de-DE")});
  Installer(QStringLiteral("fr_FR"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  ASSERT_FALSE(correcteur->EstPret());
  correcteur->IgnorerMots({QStringLiteral("blorp")});
  correcteur->ChoisirLangue(QStringLiteral("fr-FR"));
  ASSERT_TRUE(correcteur->EstPret());
  EXPECT_TRUE(Fautes(correcteur.get(), QStringLiteral("blorp")).isEmpty());
}

TEST_F(CorrecteurHunspellTest, NomsAffichesEgauxPrennentLeurTag) {
  Installer(QStringLiteral("fr_FR"));
  // "iw" is the older code for Hebrew and "he" the current one, so both get the same display name
  // and need their tag to be told apart. A folder under the spelling directory is enough for a
  // language to be listed. The names are sorted because the order of the list is not what is
  // tested.
  QDir().mkpath(Orthographe() + QStringLiteral("/iw"));
  QDir().mkpath(Orthographe() + QStringLiteral("/he"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  QStringList noms;
  for (const TFileDicObj* dico : Liste(correcteur.get())) noms.append(dico->UIName);
  noms.sort();
  EXPECT_EQ(noms, (QStringList{QStringLiteral("français (France)"), QStringLiteral("hébreu (he)"),
                               QStringLiteral("hébreu (iw)")}));
}

TEST_F(CorrecteurHunspellTest, LangueDisparueRemplaceeParLaLangueParDefaut) {
  Installer(QStringLiteral("fr_FR"));
  Installer(QStringLiteral("fr_BE"));
  QDir().mkpath(Orthographe() + QStringLiteral("/fr-BE"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  correcteur->ChoisirLangue(QStringLiteral("fr-BE"));
  ASSERT_EQ(correcteur->GetNomLangue(), QStringLiteral("fr-BE"));
  // The language loses its user folder and both Hunspell files while it is the current one; the
  // checker has to notice on Actualiser and fall back to French of France.
  QDir(Orthographe() + QStringLiteral("/fr-BE")).removeRecursively();
  QFile::remove(Hunspell() + QStringLiteral("/fr_BE.aff"));
  QFile::remove(Hunspell() + QStringLiteral("/fr_BE.dic"));
  correcteur->Actualiser(0);
  EXPECT_EQ(correcteur->GetNomLangue(), QStringLiteral("fr-FR"));
  EXPECT_TRUE(correcteur->EstPret());
  // An entry for the vanished language may stay in the list, but then its flag must be false,
  // while that of every other entry stays true.
  for (const TFileDicObj* dico : Liste(correcteur.get()))
    EXPECT_EQ(dico->RepertoireDicoIdentifie, dico->DictLangName != QStringLiteral("fr-BE"));
}

// The edit's dictionary choice: the installed Hunspell dictionaries are listed, one of them becomes active, and a
// language without installed dictionary leaves the active one.
TEST_F(CorrecteurHunspellTest, LeChoixDuDictionnaireActifSurLesDictionnairesInstalles) {
  Installer(QStringLiteral("fr_FR"));
  Installer(QStringLiteral("fr_BE"));
  QDir().mkpath(Orthographe() + QStringLiteral("/de-DE"));
  IPtr<ITalmeoSpellChecker> correcteur = Creer();
  TListeFileDicObj* liste = nullptr;
  ASSERT_TRUE(correcteur->TryGetDictionnaires(liste));
  ASSERT_NE(liste, nullptr);
  QStringList langues;
  for (const TFileDicObj* dico : *liste) langues.append(dico->DictLangName);
  EXPECT_TRUE(langues.contains(QStringLiteral("fr-FR")));
  EXPECT_TRUE(langues.contains(QStringLiteral("fr-BE")));
  correcteur->ActiverDictionnaire(QStringLiteral("fr-BE"));
  EXPECT_EQ(correcteur->GetLangueActive(), QStringLiteral("fr-BE"));
  EXPECT_TRUE(correcteur->EstPret());
  // "de-DE" has only a spelling folder and "xx-XX" has nothing; neither has Hunspell files, so
  // both choices must leave fr-BE active and ready.
  for (const char* absente : {"de-DE", "xx-XX"}) {
    correcteur->ActiverDictionnaire(QString::fromLatin1(absente));
    EXPECT_EQ(correcteur->GetLangueActive(), QStringLiteral("fr-BE")) << absente;
    EXPECT_TRUE(correcteur->EstPret());
  }
  EXPECT_EQ(Fautes(correcteur.get(), QStringLiteral("bonjour")), QStringList());
}

TEST_F(CorrecteurHunspellTest, SansDictionnaireLeCorrecteurInerteEstEnregistre) {
  // The folder does not exist, so the check raises the flag. It has to come before the
  // registration, which is then expected to install a checker whose activation state is 0.
  VerifierDisponibiliteCorrecteur({FDossier.filePath(QStringLiteral("vide"))});
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryErreurCOM);
  EnregistrerCorrecteurOrthographique();
  IPtr<ITalmeoSpellChecker> correcteur;
  ASSERT_TRUE(TSpellTalmeo::TryGet(correcteur));
  EXPECT_EQ(correcteur->GetEtatActivation(), 0);
  TSpellTalmeo::SetNil();
  // Starts again from fresh restrictions, so that the flag raised by the first half cannot be
  // carried over into the second.
  OublierRestrictionsApiWindows();
  DefinirRestrictionsApiWindows();
  Installer(QStringLiteral("fr_FR"));
  VerifierDisponibiliteCorrecteur({Hunspell()});
  EXPECT_FALSE(RestrictionsApiWindows().SpellCheckerFactoryErreurCOM);
}

}  // namespace correcteur_tests
