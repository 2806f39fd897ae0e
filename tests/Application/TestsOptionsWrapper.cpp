/*
 * Drives the option sets through the ways their values can change: an override file read at
 * start-up, an edit in the list, and an exchange with a server. A wrapper works on a bag of values
 * kept apart from the record that the program reads: Initialiser fills the bag, ModifierOption
 * changes it, and Appliquer carries it to the record. Reading a file goes on to the record itself.
 * The fixture redirects the folder, command line, question and journal, which are shared by the
 * whole process, so each test starts from known values and must leave the records at their
 * defaults.
 */
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"
#include "Application/Parametres/TestOptionsParametrables.h"
#include "Plateforme/Exceptions.h"
#include "Serialisation/Objets/SauvegardeurXML.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Override files in a folder of their own, the command line, the question and the journal set by each test; all
// given back, and the program-wide records put back to their defaults.
class OptionsWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test runs against a
    // folder that was not created.
    ASSERT_TRUE(FDossier.isValid());
    ::chmod(QFile::encodeName(FDossier.path()).constData(), 0755);
    // The folder was first put at 0755, because a file is refused when another user could change
    // it through its folder, as the test on modes shows. Without a fixed mode the outcome would
    // depend on how the folder was created.
    TOptionsWrapper::DefinirDossierFichiers(FDossier.path());
    // With this argument the files are read without a question. The test that wants the question
    // sets the arguments again with the program's path alone.
    TLigneDeCommande::DefinirArguments({"/opt/orq/AdminServeurOrq", "-env", "development"});
    // The two hooks installed here capture this test object. TearDown has to put the former ones
    // back before the object goes, or a later reading would call into a destroyed fixture.
    FQuestionAvant = TOptionsWrapper::DefinirQuestionLecture([this](const QString& q) {
      FQuestions.append(q);
      return FReponse;
    });
    FJournalAvant = DefinirJournalOptions([this](const QString& m) { FJournal.append(m); });
  }
  void TearDown() override {
    LireFichiersOptionsAuDemarrage();  // empties the list of classes a test may have left
    TOptionsWrapper::DefinirDossierFichiers(QString());
    TOptionsWrapper::DefinirQuestionLecture(std::move(FQuestionAvant));
    DefinirJournalOptions(std::move(FJournalAvant));
    TLigneDeCommande::OublierArguments();
    // The records are reset last. The reading that opens TearDown may still find override files in
    // the folder and put their values into the records, so resetting any earlier could let an
    // option leak into the next test.
    PublicationOptionsLibrairies().Reinitialiser();
    PublicationOptionsAdminServeur().Reinitialiser();
    PublicationOptionsTalmeo().Reinitialiser();
  }

  QString Fichier(const QString& nomOptions) const { return FDossier.filePath(nomOptions + ".xml"); }
  // The mode is set by chmod after the write, since the mode given at creation is cut down by the
  // process's umask, and a file that already exists keeps its old one. An ASSERT that fails in
  // here leaves this helper only, not the test that called it.
  void Ecrire(const QString& nomOptions, const QByteArray& contenu, int mode = 0644) const {
    QFile f(Fichier(nomOptions));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
    f.close();
    ::chmod(QFile::encodeName(f.fileName()).constData(), static_cast<mode_t>(mode));
  }

  QTemporaryDir FDossier;
  QStringList FQuestions;
  // Reading is accepted unless a test says otherwise; it matters only when the command line leaves
  // the program to ask.
  bool FReponse = true;
  QStringList FJournal;

 private:
  // Hooks found in place by SetUp, moved back by TearDown, so they are good for one restoration.
  TOptionsWrapper::TQuestionLecture FQuestionAvant;
  TJournalOptions FJournalAvant;
};

// Goes through the list in its present order and compares the whole path, case included. The
// answer is -1 when the path is absent, which is no valid index: callers that loop over a table
// check it before using it.
int Indice(const TOptionsWrapper& w, const QString& path) {
  for (int32_t i = 0; i < w.NbOptions(); ++i)
    if (w.NomOption(i) == path) return i;
  return -1;
}

// Gives back a fixed value, or refuses, and records the captions.
class TSaisiesFactices : public TObjetInterfacable, public IOptionSaisiesDiverses {
  ORQ_INTERFACES(TSaisiesFactices, TObjetInterfacable, IOptionSaisiesDiverses)

 public:
  TSaisiesFactices(bool confirmer, TProprietes::TypeValeurProp valeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FConfirmer(confirmer), FValeur(std::move(valeur)) {}
  // Titles pile up from call to call, so a test can count the calls by comparing the whole list,
  // whereas Noms holds those of the last call only.
  bool SaisirValeur(TProprietes::TypeValeurProp& valeur, const QString& titre, QObject*, const QStringList& noms,
                    int32_t) override {
    Titres.append(titre);
    Noms = noms;
    // On a refusal the caller's value is left as it came, which lets a test see whether the
    // wrapper keeps its own.
    if (FConfirmer) valeur = FValeur;
    return FConfirmer;
  }
  QStringList Titres;
  QStringList Noms;

 private:
  bool FConfirmer;
  TProprietes::TypeValeurProp FValeur;
};

// Booleans are written as -1 for true in these files. A single option is named, so a change seen
// anywhere else in a record comes from the reading and not from the content.
const QByteArray DebugActif = "<?xml version=\"1.0\"?><Options><Boolean nom=\"debug\" val=\"-1\"/></Options>";

}  // namespace

// ---- Override files at start-up ----

TEST_F(OptionsWrapper, UnFichierNActiveQueLOptionQuIlNomme) {
  Ecrire("Options Librairies", DebugActif);
  Ecrire("Options Admin Serveur", DebugActif);
  // Registration must come before the reading, which goes through the registered classes and then
  // forgets them.
  EnregistrerClassesOptionsProgramme();
  LireFichiersOptionsAuDemarrage();
  EXPECT_TRUE(OptionsLibrairies()->debug);
  EXPECT_TRUE(OptionsAdminServeur()->debug);
  // A neighbour in the same record as debug: the set must not be replaced by a blank one in which
  // only the named option is filled.
  EXPECT_FALSE(OptionsAdminServeur()->ForcerVisibiliteBarre);
  EXPECT_EQ(OptionsLibrairies()->Interlocuteur.DelaiAttenteMax, 300000);
  EXPECT_EQ(OptionsLibrairies()->reseau.TaillePaquetsFlux, 1024u);
  EXPECT_TRUE(OptionsLibrairies()->ComparaisonsParIcu);
  // This set has no file in the folder, so both its flag and its text keep the defaults of the
  // product.
  EXPECT_FALSE(OptionsTalmeo()->debug);
  EXPECT_EQ(OptionsTalmeo()->repartitionsalles.max_depose_optimiseur, "4,3,2,1");
  EXPECT_TRUE(QFile::exists(Fichier("Options Librairies")));
  EXPECT_TRUE(FQuestions.isEmpty());
  // The classes are read once: the list is empty afterwards.
  PublicationOptionsLibrairies().Reinitialiser();
  // The file still says -1 and the record has just been reset. Had the class stayed in the list,
  // this second reading would set debug to true again.
  LireFichiersOptionsAuDemarrage();
  EXPECT_FALSE(OptionsLibrairies()->debug);
}

// Whatever is wrong with an override file, no option changes, the file stays byte for byte for its writer to mend,
// and the reason is told in French with the file and, when the reader knows it, the line.
TEST_F(OptionsWrapper, UnFichierQuiNeConvientPasResteTelQuelEtLesDefautsRestent) {
  // Nom labels the failure trace. A null Raison means that only the beginning and the end of the
  // message are compared, while a given one fixes the message in full.
  struct Cas {
    const char* Nom;
    QByteArray Contenu;
    const char* Raison;  // after the file's name
  };
  const Cas cas[] = {
      {"entier au lieu d'un booléen", "<Options><Integer nom=\"debug\" val=\"1\"/></Options>", nullptr},
      {"XML mal formé", "<Options>\n<Boolean nom=\"debug\" val=\"-1\">\n</Options>",
       ", ligne 3 : ce n'est pas un document XML complet et correct."},
      {"tronqué", "<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n<Bool",
       ", ligne 3 : ce n'est pas un document XML complet et correct."},
      {"vide", "", ", ligne 1 : ce n'est pas un document XML complet et correct."},
      {"du n'importe quoi", QByteArray("\x00\xFF\x12garbage", 10), nullptr},
      {"énuméré hors limites", "<Options><Proprietes nom=\"xi\"><Integer nom=\"decalagenumeros\" val=\"7\"/>"
                               "</Proprietes></Options>", nullptr},
      {"section remplacée par une valeur", "<Options><Boolean nom=\"xi\" val=\"0\"/></Options>", nullptr},
      // The options before the faulty one are not taken either: the file is applied whole or not at all.
      {"une bonne valeur puis une mauvaise",
       "<Options><Boolean nom=\"debug\" val=\"-1\"/><Integer nom=\"ComparaisonsParIcu\" val=\"1\"/></Options>", nullptr},
      {"balise inconnue", "<Options>\n<Boolean nom=\"debug\" val=\"-1\"/>\n<Entier nom=\"debug\" val=\"1\"/>\n</Options>",
       ", ligne 3 : Tag de type inconnu : Entier."},
      {"balise inconnue dans une section",
       "<Options>\n<Proprietes nom=\"xi\">\n\n<Entier nom=\"a\" val=\"1\"/>\n</Proprietes>\n</Options>",
       ", ligne 4 : Tag de type inconnu : Entier."},
      {"valeur non convertible", "<Options>\n<Integer nom=\"NotreInt\" val=\"douze\"/></Options>",
       ", ligne 2 : 'douze' n'est pas une valeur entière correcte."},
      {"trop gros", QByteArray(17 * 1024 * 1024, ' '), " : il dépasse la taille d'un fichier d'options (16 Mo)."},
  };
  const QString fichier = Fichier("Options Librairies");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Ecrire("Options Librairies", c.Contenu);
    // A new wrapper for each case, so that ErreurLecture can only hold the message of this
    // reading.
    TOptionsWrapperLibrairies wrapper;
    EXPECT_FALSE(wrapper.LireFichierXML());
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, so that a mismatch in the largest case does not print 17 MB of
    // text.
    EXPECT_TRUE(f.readAll() == c.Contenu);
    EXPECT_FALSE(OptionsLibrairies()->debug);
    // Guards the case that gives 7 to this enumerated option: a value outside the type must not
    // reach the record.
    EXPECT_EQ(OptionsLibrairies()->xi.decalagenumeros, cDecalageAucun);
    EXPECT_TRUE(OptionsLibrairies()->ComparaisonsParIcu);
    // The beginning stops just before the reason, because what follows differs: a comma and a line
    // number when the position is known, a colon otherwise.
    const QString debut = QString::fromUtf8("Le fichier d'options « ") + fichier + QString::fromUtf8(" » ne peut pas être lu");
    const QString fin = QString::fromUtf8("\r\nLes options par défaut sont utilisées ; le fichier est laissé tel quel, pour "
                                          "être corrigé ou supprimé.");
    EXPECT_TRUE(wrapper.ErreurLecture().startsWith(debut)) << wrapper.ErreurLecture().toStdString();
    EXPECT_TRUE(wrapper.ErreurLecture().endsWith(fin)) << wrapper.ErreurLecture().toStdString();
    if (c.Raison) {
      EXPECT_EQ(wrapper.ErreurLecture().toStdString(), (debut + QString::fromUtf8(c.Raison) + fin).toStdString());
    }
    // Calling last on an empty list is not allowed, hence the fatal check first. The journal must
    // receive the very text that the wrapper gives back.
    ASSERT_FALSE(FJournal.isEmpty());
    EXPECT_EQ(FJournal.last(), wrapper.ErreurLecture());
  }
  // A folder in place of the file is not read, and says what it is.
  QFile::remove(fichier);
  // The last case left its file under this name, and mkdir fails on a name already in use, so the
  // removal has to come first.
  ASSERT_TRUE(QDir().mkdir(fichier));
  TOptionsWrapperLibrairies wrapper;
  EXPECT_FALSE(wrapper.LireFichierXML());
  EXPECT_TRUE(QFileInfo(fichier).isDir());
  EXPECT_TRUE(wrapper.ErreurLecture().contains(QString::fromUtf8(" » ne peut pas être lu : Est un dossier.")))
      << wrapper.ErreurLecture().toStdString();
}

TEST_F(OptionsWrapper, SansArgumentLeProgrammeDemandeAvantDeLire) {
  // Replaces the arguments of SetUp, leaving out the environment, so that the program has to ask.
  TLigneDeCommande::DefinirArguments({"/opt/orq/AdminServeurOrq"});
  Ecrire("Options Librairies", DebugActif);
  Ecrire("Options Admin Serveur", DebugActif);
  FReponse = false;
  EnregistrerClassesOptionsProgramme();
  LireFichiersOptionsAuDemarrage();
  // Once per set whose file exists; No leaves the file unread and in place.
  ASSERT_EQ(FQuestions.size(), 2);
  // The question names the wrapper's class, and the order of the questions shows that the
  // libraries' set is handled first.
  EXPECT_EQ(FQuestions[0], QString::fromUtf8(
                               "Voulez-vous lire le fichier xml (TOptionsWrapperLibrairies) d'options alors que le "
                               "logiciel a été compilé en mode release\r\net que le fichier xml ne contient pas "
                               "forcément les options de production ?"));
  EXPECT_FALSE(OptionsLibrairies()->debug);
  EXPECT_FALSE(OptionsAdminServeur()->debug);
  EXPECT_TRUE(QFile::exists(Fichier("Options Librairies")));
  FReponse = true;
  // The file that the refusal left in place is now read with a yes, by a wrapper built on the
  // spot, which needs no registration.
  EXPECT_TRUE(TOptionsWrapperAdminServeur().LireFichierXML());
  EXPECT_TRUE(OptionsAdminServeur()->debug);
}

TEST_F(OptionsWrapper, UnFichierModifiableParUnAutreNEstPasLu) {
  struct Cas {
    const char* Nom;
    int ModeFichier;
    int ModeDossier;
  };
  // Each case opens one way for somebody else to change the options: 0666 through the write bit of
  // others, 0664 through that of the group, and 0777 on the folder, where anyone may replace a
  // file that is itself 0644.
  const Cas cas[] = {{"fichier ouvert à tous", 0666, 0755}, {"fichier ouvert au groupe", 0664, 0755},
                     {"dossier ouvert à tous", 0644, 0777}};
  // The folder goes back to 0755 at the end of each turn. Otherwise a case about the file's own
  // mode could pass because of the folder left open by the one before.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Ecrire("Options Librairies", DebugActif, c.ModeFichier);
    ::chmod(QFile::encodeName(FDossier.path()).constData(), static_cast<mode_t>(c.ModeDossier));
    EXPECT_FALSE(TOptionsWrapperLibrairies().LireFichierXML());
    EXPECT_FALSE(OptionsLibrairies()->debug);
    EXPECT_TRUE(QFile::exists(Fichier("Options Librairies")));
    ASSERT_FALSE(FJournal.isEmpty());
    EXPECT_TRUE(FJournal.last().contains(QString::fromUtf8("peut être modifié par un autre utilisateur")));
    ::chmod(QFile::encodeName(FDossier.path()).constData(), 0755);
  }
  // The same content is accepted once its owner alone can write it, which proves that the refusals
  // above came from the modes and not from the text.
  Ecrire("Options Librairies", DebugActif, 0600);
  EXPECT_TRUE(TOptionsWrapperLibrairies().LireFichierXML());
  EXPECT_TRUE(OptionsLibrairies()->debug);
}

// Unlike a faulty file, this one is not refused as a whole: the reading succeeds, debug is
// applied, and only the sensitive option depends on the kind of build.
TEST_F(OptionsWrapper, UneOptionQuiAffaiblitLaSecuriteEstRefuseeHorsDeveloppement) {
  Ecrire("Options Librairies",
         "<Options><Boolean nom=\"TolererInenxistenceJetonLogin\" val=\"-1\"/><Boolean nom=\"debug\" val=\"-1\"/>"
         "</Options>");
  EXPECT_TRUE(TOptionsWrapperLibrairies().LireFichierXML());
  EXPECT_TRUE(OptionsLibrairies()->debug);
  // The expected value follows the build under test: true in a developer's build, false in the
  // others. The journal line checked below must name the option in both.
  EXPECT_EQ(OptionsLibrairies()->TolererInenxistenceJetonLogin, EstVersionDeveloppeur());
  ASSERT_FALSE(FJournal.isEmpty());
  EXPECT_TRUE(FJournal.last().endsWith("TolererInenxistenceJetonLogin"));
}

TEST_F(OptionsWrapper, EcrireRelireEtSupprimerLeFichier) {
  TOptionsWrapperLibrairies ecrivain;
  ecrivain.Initialiser();
  // A Boolean is simply inverted, so it needs no editor. As debugxi is false by default, the file
  // must then hold -1 for it.
  ASSERT_TRUE(ecrivain.ModifierOption(Indice(ecrivain, "xi.debugxi"), nullptr));
  ecrivain.EcrireFichierXML();
  QFile f(Fichier("Options Librairies"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  f.close();
  // The three bytes before the declaration are the UTF-8 byte order mark.
  EXPECT_TRUE(contenu.startsWith("\xEF\xBB\xBF<?xml"));
  EXPECT_TRUE(contenu.contains("<Options>"));
  EXPECT_TRUE(contenu.contains("<Proprietes nom=\"xi\">"));
  EXPECT_TRUE(contenu.contains("<Boolean nom=\"debugxi\" val=\"-1\"/>"));
  // This option was not edited: the file holds the values left at their defaults too, not just the
  // differences.
  EXPECT_TRUE(contenu.contains("<Cardinal nom=\"TaillePaquetsFlux\" val=\"1024\"/>"));
  EXPECT_FALSE(OptionsLibrairies()->xi.debugxi);  // edits touch the bag only

  TOptionsWrapperLibrairies lecteur;
  // A second wrapper starts with nothing of the first one's bag, so what reaches the record here
  // can only have come through the file.
  EXPECT_TRUE(lecteur.LireFichierXML());
  EXPECT_TRUE(OptionsLibrairies()->xi.debugxi);
  EXPECT_EQ(OptionsLibrairies()->Interlocuteur.DelaiAttenteMax, 300000);
  lecteur.SupprimerFichierXML();
  EXPECT_FALSE(QFile::exists(Fichier("Options Librairies")));
}

// ---- Listing and editing ----

TEST_F(OptionsWrapper, LaListeEstTrieeParCheminEtDonneLesDefauts) {
  TOptionsWrapperLibrairies w;
  EXPECT_EQ(w.NbOptions(), 0);  // empty until initialised
  w.Initialiser();
  ASSERT_EQ(w.NbOptions(), 50);
  EXPECT_EQ(w.Nom(), "Options Librairies");
  // The order ignores case. By character code the capital A of AutoriserParseurListeAutomatique
  // would come before the small a of assertions; here the second letters decide, f then s then u.
  EXPECT_EQ(w.NomOption(0), "AffichagesToujoursVisibles");
  EXPECT_EQ(w.NomOption(1), "assertions.OptionAssertAutreThread");
  EXPECT_EQ(w.NomOption(2), "assertions.OptionAssertThreadPrincipal");
  EXPECT_EQ(w.NomOption(3), "AutoriserParseurListeAutomatique");
  EXPECT_EQ(w.NomOption(49), "xi.verifximodifie");
  // The path is printed on a failure because the index alone would not tell which option strayed
  // from its default.
  for (int32_t i = 0; i < w.NbOptions(); ++i) EXPECT_TRUE(w.EstValeurParDefaut(i)) << w.NomOption(i).toStdString();

  struct Cas {
    const char* Path;
    const char* Valeur;
    const char* Type;
  };
  // One option for each way of showing a value: an enumerated option gives the name of its value
  // and of its own type, a Boolean is spelled in capitals, and an empty text stays empty.
  const Cas cas[] = {{"Interlocuteur.DelaiAttenteMax", "300000", "Integer"},
                     {"reseau.TaillePaquetsFlux", "1024", "Cardinal"},
                     {"xi.decalagenumeros", "cDecalageAucun", "TypeOptionDecalage"},
                     {"ComparaisonsParIcu", "TRUE", "Boolean"},
                     {"GestionThemesVCL.fichier", "", "STRING"}};
  for (const Cas& c : cas) {
    const int i = Indice(w, c.Path);
    // Fatal, as an unknown path gives -1 and the calls below would use it as an index.
    ASSERT_GE(i, 0) << c.Path;
    EXPECT_EQ(w.ValeurOptionEnTexte(i), QString::fromUtf8(c.Valeur)) << c.Path;
    EXPECT_EQ(w.NomTypeOption(i), c.Type) << c.Path;
  }
  EXPECT_EQ(w.DescriptionOption(Indice(w, "Interlocuteur.DelaiAttenteMax")),
            "Attente maximale par un TTimeoutInterlocuteur (milli-secondes). 0 pour une attente infinie");

  TOptionsWrapperORQ orq;
  orq.Initialiser();
  EXPECT_EQ(orq.Nom(), "Options ORQ");
  EXPECT_EQ(orq.ValeurOptionEnTexte(Indice(orq, "repartitionsalles.max_depose_optimiseur")), "4,3,2,1");
  EXPECT_EQ(orq.ValeurOptionEnTexte(Indice(orq, "placementauto.timeout_resoluteur")), "300000");
  EXPECT_EQ(orq.ValeurOptionEnTexte(Indice(orq, "optimisation.parametres_amelioration")),
            "[TjsUtiliserGenantsIndirect]");
}

TEST_F(OptionsWrapper, ChaqueGenreDOptionSAfficheDansLaListe) {
  // This wrapper is given its name by the caller, and its small record holds one option or more of
  // each kind.
  TOptionsWrapperTest w(QStringLiteral("Test"));
  w.Initialiser();
  EXPECT_EQ(w.Nom(), "Test");
  EXPECT_EQ(w.NbOptions(), 11);
  struct Cas {
    const char* Path;
    QString Valeur;
    const char* Type;
  };
  // Sets of numbers are shortened to ranges: all of 1 to 52 becomes [1..52], while 1, 2, 3, 8 and
  // 9 become [1..3,8..9]. A set over an enumerated type lists the names instead. The Double and
  // the date are formatted by the program's own functions, so these two lines check the value and
  // not a fixed layout.
  const Cas cas[] = {
      {"NotreBool", "FALSE", "Boolean"},
      {"NotreInt", "3", "Integer"},
      {"MesOptions.MaChaine", "Yep", "STRING"},
      {"MesOptions.MonEnum", "Deux", "TypeEnumPourTest"},
      {"MesOptions.MesSemaines", "[1..52]", "Set"},
      {"MesOptions.UnCardinal", "1500", "Cardinal"},
      {"MesOptions.UnInt64", "99999999999", "Int64"},
      {"MesOptions.UnDouble", FloatToStr(3.141592653589793), "Double"},
      {"TesOptions.TonSetOfType", "[Un, Quatre]", "TypeSetOfPourTest"},
      {"TesOptions.TonSetOfNonType", "[1..3,8..9]", "Set"},
      {"TesOptions.UneDate", DateTimeEnTexte(EncodeDate(2001, 11, 5)), "TDateTime"},
  };
  for (const Cas& c : cas) {
    const int i = Indice(w, c.Path);
    ASSERT_GE(i, 0) << c.Path;
    EXPECT_EQ(w.ValeurOptionEnTexte(i), c.Valeur) << c.Path;
    EXPECT_EQ(w.NomTypeOption(i), c.Type) << c.Path;
  }
  EXPECT_EQ(w.DescriptionOption(Indice(w, "TesOptions.TonSetOfType")), QString::fromUtf8("set of typé"));
}

// Follows one value through its two places. The edit shows at once in the list, which reads the
// bag, while Options still gives the old value until Appliquer is called.
TEST_F(OptionsWrapper, ModifierInverseUnBooleenEtRemettreRendLeDefaut) {
  TOptionsWrapperTest w(QStringLiteral("Test"));
  w.Initialiser();
  const int booleen = Indice(w, "NotreBool");
  EXPECT_TRUE(w.ModifierOption(booleen, nullptr));
  EXPECT_EQ(w.ValeurOptionEnTexte(booleen), "TRUE");
  EXPECT_FALSE(w.EstValeurParDefaut(booleen));
  EXPECT_FALSE(w.Options().NotreBool);
  w.Appliquer();
  EXPECT_TRUE(w.Options().NotreBool);
  // Puts back the default of this one option in the bag, with no need of the editor.
  w.RemettreValeurParDefaut(booleen);
  EXPECT_TRUE(w.EstValeurParDefaut(booleen));

  // Another kind needs the editor: without one the edit is refused, the value kept.
  const int ensemble = Indice(w, "TesOptions.TonSetOfType");
  // This option is a set, which cannot be inverted like a Boolean. The wrapper has no editor yet,
  // so it throws instead of ignoring the request.
  EXPECT_THROW(w.ModifierOption(ensemble, nullptr), Exception);
  TProprietes::TypeValeurProp vide;
  // A value of the set kind with no member in it, to be told apart from no answer: the wrapper
  // must store it and show [].
  vide.TypeProp = TProprietes::tvSet;
  auto saisies = CreerInterface<TSaisiesFactices>(true, vide);
  w.SetSaisies(IPtr<IOptionSaisiesDiverses>(saisies));
  EXPECT_TRUE(w.ModifierOption(ensemble, nullptr));
  EXPECT_EQ(saisies->Titres, QStringList{"Modification de TesOptions.TonSetOfType (TypeSetOfPourTest)"});
  // The editor receives the names of all seven values of the type, in their order, not just the
  // two that are chosen at this point.
  EXPECT_EQ(saisies->Noms, (QStringList{"Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept"}));
  EXPECT_EQ(w.ValeurOptionEnTexte(ensemble), "[]");
  w.Appliquer();
  EXPECT_TRUE(w.Options().TesOptions.TonSetOfType.EstVide());
  w.RemettreValeurParDefaut(ensemble);
  EXPECT_EQ(w.ValeurOptionEnTexte(ensemble), "[Un, Quatre]");

  // A refused edit changes nothing.
  auto refus = CreerInterface<TSaisiesFactices>(false, TProprietes::TypeValeurProp::DeInteger(9));
  w.SetSaisies(IPtr<IOptionSaisiesDiverses>(refus));
  // The result is true although the user gave up, so it does not tell whether the value changed.
  // The fake editor held 9 and did not hand it over, hence the 3 below.
  EXPECT_TRUE(w.ModifierOption(Indice(w, "NotreInt"), nullptr));
  EXPECT_EQ(refus->Titres, QStringList{"Modification de NotreInt (Integer)"});
  EXPECT_EQ(w.ValeurOptionEnTexte(Indice(w, "NotreInt")), "3");
}

// ---- Server options ----

TEST_F(OptionsWrapper, LaCopieConsoleDUnServeurPartDeZeroEtNeTouchepasLaConsole) {
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperServeurBravikAS serveur;
  // Zero and not the product's 300000: a console copy must show what the server sent, so it does
  // not start from values that could be taken for the server's.
  EXPECT_EQ(librairies.Options().Interlocuteur.DelaiAttenteMax, 0);
  EXPECT_FALSE(librairies.Options().ComparaisonsParIcu);
  EXPECT_EQ(serveur.Options().WebApiServeur.port, 0u);

  // One optionsdyn element for each set, found by its name. The second has a name that no wrapper
  // carries and must be passed over without an error.
  const QString flux =
      "<?xml version=\"1.0\"?><root>"
      "<optionsdyn nom=\"Options Librairies\"><Boolean nom=\"debug\" val=\"-1\"/>"
      "<Proprietes nom=\"Interlocuteur\"><Integer nom=\"DelaiAttenteMax\" val=\"5000\"/></Proprietes></optionsdyn>"
      "<optionsdyn nom=\"Options Inconnues\"><Boolean nom=\"debug\" val=\"-1\"/></optionsdyn></root>";
  // Plain pointers to the two local wrappers, which must outlive the vector's use. Their order
  // here is the order of the sets in the text sent back.
  const std::vector<TOptionsWrapper*> wrappers{&librairies, &serveur};
  // Only the sets both present in the text and known to a wrapper are returned. The server's set
  // has a wrapper but no element, so it is not in the list.
  EXPECT_EQ(ChargerFluxOptionsDynamiques(flux, wrappers), QStringList{"Options Librairies"});
  EXPECT_TRUE(librairies.Options().debug);
  EXPECT_EQ(librairies.Options().Interlocuteur.DelaiAttenteMax, 5000);
  // The console runs with its own libraries' options in the same process, and the values received
  // for a server must not change them.
  EXPECT_FALSE(OptionsLibrairies()->debug);

  // Sent back: the console's wrappers only, in their order, each filled from its private record.
  const QString retour = ConstruireFluxOptionsDynamiques(wrappers, true);
  const auto document = TDocumentXml::ChargerTexte(retour);
  ASSERT_EQ(document->Racine().Nom(), "root");
  const QList<TNoeudXml> sets = document->Racine().ElementsFils();
  ASSERT_EQ(sets.size(), 2);
  EXPECT_EQ(sets[0].Nom(), "optionsdyn");
  EXPECT_EQ(sets[0].Attribut(u"nom"), "Options Librairies");
  EXPECT_EQ(sets[1].Attribut(u"nom"), "Options Serveur BRAVIK");
  // The 5000 loaded above comes out under the same section, which shows that the text was built
  // from the private copy and not from the program-wide record, still at 300000.
  EXPECT_EQ(sets[0].SelectionnerNoeud(u"Proprietes[@nom='Interlocuteur']/Integer").Attribut(u"val"), "5000");
  EXPECT_EQ(sets[1].SelectionnerNoeud(u"Proprietes[@nom='WebApiServeur']/Cardinal").Attribut(u"val"), "0");
  EXPECT_FALSE(retour.contains('\t'));  // without layout

  // A text that does not load, or a value of the wrong kind, stops the exchange.
  EXPECT_THROW(ChargerFluxOptionsDynamiques("<root><optionsdyn", wrappers), EErreurXml);
  // This text is well formed, so the error is about the value: a String element is given for an
  // option that is a Boolean.
  EXPECT_THROW(ChargerFluxOptionsDynamiques("<root><optionsdyn nom=\"Options Librairies\"><String nom=\"debug\">"
                                            "oui</String></optionsdyn></root>",
                                            wrappers),
               EExceptionPropriete);
}

namespace {

// Plays the server in memory: it gives back the last text it was sent, and keeps the two lists of
// names so that the test can look at them after the call.
class TServeurOptionsFactice : public TObjetInterfacable, public IServiceASOptionsDynamiquesServeur {
  ORQ_INTERFACES(TServeurOptionsFactice, TObjetInterfacable, IServiceASOptionsDynamiquesServeur)

 public:
  TServeurOptionsFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetFluxXML() override { return Flux; }
  void SetFluxXML(const QString& AFluxXML, TTableauOuvert<QString> ASauver, TTableauOuvert<QString> ASupprimer) override {
    // The arrays are turned into lists of the object's own because they are compared later, once
    // the call is over.
    Flux = AFluxXML;
    Sauver = ASauver.EnListe();
    Supprimer = ASupprimer.EnListe();
  }
  QString Flux;
  QStringList Sauver, Supprimer;
};

}  // namespace

TEST_F(OptionsWrapper, LEchangeAvecLeServeurPasseParLeServiceDistant) {
  auto serveur = CreerInterface<TServeurOptionsFactice>();
  TOptionsWrapperBravik source;  // the server's own record, at its defaults
  serveur->Flux = ConstruireFluxOptionsDynamiques({&source}, true);
  // Declared before the proxy, whose function refers to it: locals are destroyed in reverse order,
  // so the proxy goes first.
  TServiteurInvocable serviteur = ServiteurDe<IServiceASOptionsDynamiquesServeur>(
      IPtr<IServiceASOptionsDynamiquesServeur>(serveur));
  // Stands in for the network. The method's number and the request bytes go straight to the server
  // side, and its reply bytes come back, so the arguments and results are really written out and
  // read again on the way.
  const IPtr<IServiceASOptionsDynamiquesServeur> proxy = CreerProxy<IServiceASOptionsDynamiquesServeur>(
      [&serviteur](const TGUID&, int32_t numero, const QByteArray& requete) {
        return serviteur.Servir(numero, requete);
      });

  TOptionsWrapperBravikAS bravik;
  TOptionsWrapperORQAS orq;
  // The text was built from one set, so the second wrapper finds nothing in it and its name is not
  // returned.
  EXPECT_EQ(ChargerFluxOptionsDynamiques(proxy->GetFluxXML(), {&bravik, &orq}), QStringList{"Options BRAVIK"});
  // Done after the loading, so that the edit below starts from the server's values.
  bravik.Initialiser();
  ASSERT_TRUE(bravik.ModifierOption(Indice(bravik, "debug"), nullptr));
  // With false the bags are sent as they stand, which keeps the edit made just above. The private
  // record has it too afterwards, though no call to Appliquer is made here.
  const QString retour = ConstruireFluxOptionsDynamiques({&bravik, &orq}, false);
  proxy->SetFluxXML(retour, QList<QString>{"Options BRAVIK"}, QList<QString>{"Options ORQ"});
  EXPECT_EQ(serveur->Flux, retour);
  EXPECT_EQ(serveur->Sauver, QStringList{"Options BRAVIK"});
  EXPECT_EQ(serveur->Supprimer, QStringList{"Options ORQ"});
  EXPECT_TRUE(bravik.Options().debug);
  EXPECT_FALSE(OptionsBravik()->debug);
  // The server's values came through: a default of the product, not the zero of a fresh copy.
  EXPECT_EQ(bravik.Options().evaluateur.coeff_place_unique, 234);
  // Nothing was received for this set, so the text stays empty instead of taking the product's
  // default, 4,3,2,1.
  EXPECT_EQ(orq.Options().repartitionsalles.max_depose_optimiseur, "");
}
