// The postal-mail output: which letters go, what the user is told before they go, and the XML description of each
// archived letter with its own PDF, checked by the command-line XML and PDF tools.

#include "Impression/CibleMaileva.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsImpression.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

namespace cible_maileva {

// The boxes shown, answering the questions as the test says.
class TBoitesRepondues : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesRepondues, TObjetInterfacable, IGestionMessageSimple)
 public:
  TBoitesRepondues() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Puts title and message in one entry, "title|message", so one comparison checks both. The icon,
  // the buttons and the other options are ignored, so a change in those goes unnoticed here.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.append(ATitre + u'|' + AMessage);
    return Reponse;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.append(ATitre + u'|' + AMessage);
    return Reponse;
  }
  bool GetIndicateur() override { return false; }
  QStringList Boites;
  // A test that says nothing confirms the sending; one that wants a refusal sets mrNo before
  // Lancer, since the answer is read while the run goes on.
  int32_t Reponse = mrYes;
};

// One letter: its recipient, its pages, its text.
class TSourceLettre : public TSourceImprimable, public ISourceImprimableDestinataireUnique {
  ORQ_INTERFACES(TSourceLettre, TSourceImprimable, ISourceImprimableDestinataireUnique)
 public:
  TSourceLettre(const QString& ANomDocument, const QString& ANomDestinataire, int32_t APages)
      : NomDocument(ANomDocument), NomDestinataire(ANomDestinataire), Pages(APages) {}
  // Accepts whatever the target and adds no refusal to the list, so the refusals these tests see
  // come from the postal fields, not from the letter.
  bool EstCompatible(TypeCibleRapport, QList<TypeRefusDestinataire>&) override { return true; }
  // Only the name is filled in. It is the key under which TRapportCourriers finds the postal
  // fields, so it must match the name passed to the fixture's Lettre.
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override {
    ADestinataire.Initialiser();
    ADestinataire.FNom = NomDestinataire;
  }
  TObject* GetSourceSubstituee() override { return nullptr; }
  QString NomDocument, NomDestinataire;
  int32_t Pages;
};

// A page per block, each page naming its letter.
class TImprimableLettre : public TImprimable {
  ORQ_CLASSE(TImprimableLettre, TImprimable)
 public:
  using TImprimable::TImprimable;
  // At three quarters of the page height, two blocks one above the other would need one and a half
  // pages. Each block therefore starts a new page, and a letter of 2 blocks makes 2 pages.
  QSize GetTailleBloc(bool, bool, TypeOptionsBloc& AOptions) override {
    AOptions = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
    return {Rapport()->TaillePage().width() / 2, Rapport()->TaillePage().height() * 3 / 4};
  }
  bool ImprimerBloc(TBlocImpression& ABloc, bool) override {
    ICanvas* canevas = ABloc.Canvas();
    TGardeCanevas garde(*canevas);
    canevas->Font.Name = QStringLiteral("DejaVu Sans");
    canevas->Font.Height = -16;
    TRect zone = ABloc.Rect();
    // The text the tests look for with pdftotext, for example "Bulletin pour Durand". It names
    // both letter and recipient, which tells apart two letters sent to one person.
    canevas->DrawText(Lettre()->NomDocument + QStringLiteral(" pour ") + Lettre()->NomDestinataire, zone,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    return true;
  }
  // One printable serves the whole report, so the count has to go back to zero between letters.
  // After a letter of 2 pages FPage is 2, and a following letter of 1 page would otherwise count
  // as finished before its first block.
  void Vider() override { FPage = 0; }
  void Avancer() override { ++FPage; }
  // Tested against the current letter: with Pages at 2, the blocks for FPage 0 and 1 are printed
  // and 2 ends the letter. A letter of 0 pages is finished at once.
  bool EstTermine() override { return FPage >= Lettre()->Pages; }
  QString GetNomDocument(int32_t) override { return Lettre()->NomDocument; }
  TPrinterOrientation GetOrientation() override { return QPageLayout::Portrait; }
  bool AvecCadreAdresse() override { return CadreAdresse; }
  // When false, the pages have no address frame and the target adds an address page to the letter:
  // the confirmation test gets 3 pages for a letter of 2.
  bool CadreAdresse = true;

 private:
  // The cast gives null for a source of another class, and the callers use the result without
  // testing it. Only TSourceLettre sources may be added to a report that has this printable.
  TSourceLettre* Lettre() const { return dynamic_cast<TSourceLettre*>(Source()); }
  int32_t FPage = 0;
};

// A report whose letters are archived and whose recipients have the postal fields the test gives, by name.
class TRapportCourriers : public TRapport {
 public:
  bool EstImpressionArchivee() override { return Archivee; }
  // The archive of each letter, handed to the postal target as a report of the product does.
  void TraiterArchives(const QList<TLettreArchivee>& AArchives) override {
    // The name and the bytes are taken out of the archive here, so the tests can compare them
    // after the run without going through the document pointer.
    for (const TLettreArchivee& lettre : AArchives) Archives.append({lettre.Document->Nom, lettre.Flux});
    // Two conditions: the current target must support deferred sending, and the test must have
    // asked for it. When the flag stays false, the test hands the archives over itself with
    // PreparerArchives.
    if (auto* envoi = dynamic_cast<ICibleAvecEnvoiDiffere*>(CibleRapport()); envoi && PreparerApresArchivage)
      envoi->PreparerEnvoi(QStringLiteral("Secrétariat"), AArchives);
    // Counts calls, not letters: two letters in one batch give 1, which the number of archives
    // alone could not show.
    ++Lots;
  }
  bool PreparerApresArchivage = false;
  QList<QPair<QString, QByteArray>> Archives;
  int32_t Lots = 0;
  TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& ADestinataire, int32_t,
                                                   bool) override {
    // An unknown name gives default fields rather than an error. Two letters to the same name
    // share one entry, so their postal fields cannot differ.
    return Champs.value(ADestinataire.FNom);
  }
  bool Archivee = true;
  QHash<QString, TypeDestinataireMaileva> Champs;
};

// The state of the postal service as the target sees it. With 0 the run goes on; the test that
// sets 3 expects Lancer to fail without showing a box.
class TContexteEssai : public TObjetInterfacable, public IFournisseurContexteMaileva {
  ORQ_INTERFACES(TContexteEssai, TObjetInterfacable, IFournisseurContexteMaileva)
 public:
  TContexteEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t GetEtat(QString& AMessage) override {
    AMessage = QStringLiteral("service indisponible");
    return Etat;
  }
  int32_t Etat = 0;
};

// The postal service of the tests: items named after their recipient and letter, sent letters counted.
class TCibleMailevaEssai : public TCibleRapportMailEva {
  ORQ_CLASSE(TCibleMailevaEssai, TCibleRapportMailEva)
 public:
  using TCibleRapportMailEva::TCibleRapportMailEva;
  // Gives for example "PLI-Durand-Bulletin". The letter's name is part of it because descriptions
  // are keyed by this identifier, and two letters to one person need two keys. The tests get the
  // letter back from the third dash-separated section onwards, so a recipient's name must not
  // contain a dash.
  QString GetIdPliProduit(const TLettreArchivee& ALettre, const TypeDestinataireMaileva& AChamps) override {
    return QStringLiteral("PLI-%1-%2").arg(AChamps.Nom, ALettre.Document->Nom);
  }
  // The code is stored as its number, so the expected strings depend on the enumeration's values:
  // a country that cannot be franked reads "=101".
  void EnregistrerRefusPli(const QString& AIdPli, TypeRefusEnvoiVersMaileva ACode) override {
    Refus.append(AIdPli + u'=' + QString::number(static_cast<int>(ACode)));
  }
  // Replaces what an earlier call left, so the tests see the last set of descriptions and not a
  // sum.
  void TraiterDescriptionsXml(const std::map<QString, QByteArray>& ADescriptions) override { Descriptions = ADescriptions; }
  bool Envoyer() override {
    ++Envois;
    // The documents as the archive will hand them over.
    Documents.clear();
    // Copies by value, so the documents remain usable after the run whatever becomes of the
    // target's own list. PreparerArchives takes pointers into this vector, which must not change
    // while those archives are in use.
    for (int32_t i = 0; i < ListeDocuments().Count(); ++i) Documents.push_back(*ListeDocuments()[i]);
    return true;
  }
  // A fixed number that the XML test finds again in the IDLettreEnvoyee attribute.
  uint32_t GetIdLettreEnvoyee(const TLettreArchivee&) override { return 42; }
  // With no name given here, the description is expected to carry the job's name: NomLettre is
  // "Courriers" in the XML test.
  QString GetNomLettre(const TLettreArchivee&) override { return {}; }
  // Hands out a reference to the same object on each call, so a test can change Contexte->Etat
  // between two runs and the target sees the new state.
  IPtr<IFournisseurContexteMaileva> GetFournisseurContexte() override { return IPtr<IFournisseurContexteMaileva>(Contexte.get()); }
  QList<TypeDestinataireImpressionCourrier> GetDestinatairesDejaEnvoyes() override { return DejaEnvoyes; }
  void EnvoyerDiffere(IProgression* AProgression) override {
    ++EnvoisDifferes;
    ProgressionEnvoi = AProgression;
  }

  int32_t EnvoisDifferes = 0;
  IProgression* ProgressionEnvoi = nullptr;
  IPtr<TContexteEssai> Contexte = CreerInterface<TContexteEssai>();
  QList<TypeDestinataireImpressionCourrier> DejaEnvoyes;
  QStringList Refus;
  std::map<QString, QByteArray> Descriptions;
  std::vector<TDocument> Documents;
  int32_t Envois = 0;
};

// The same valid Paris address for everyone; only the name, the country and the title change. What
// a test observes about refusals or wording therefore comes from those three.
TypeDestinataireMaileva ChampsPostaux(const QString& ANom, const QString& APays, const QString& ACiv = QStringLiteral("M.")) {
  TypeDestinataireMaileva champs;
  champs.Civ = ACiv;
  champs.Nom = ANom;
  champs.Prenom = QStringLiteral("Jean");
  champs.AdresseLigne1 = QStringLiteral("3 rue des Écoles");
  champs.CodePostal = QStringLiteral("75005");
  champs.Ville = QStringLiteral("Paris");
  champs.Pays = APays;
  return champs;
}

struct TResultatOutil {
  int Code = -1;
  QString Sortie;
};

// Standard output comes first, then the error stream, so a failed check can show the tool's own
// message. A tool that crashes gives -1, which no normal exit code on Unix can equal.
TResultatOutil Outil(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  // No time limit, unlike the default wait of 30 seconds: a tool that hangs blocks the test
  // program.
  processus.waitForFinished(-1);
  return {processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1,
          QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

class CibleMaileva : public ::testing::Test {
 protected:
  CibleMaileva() : FBoites(CreerInterface<TBoitesRepondues>()) {
    // Has to be in place before a run, since this is how the target's questions reach FBoites
    // instead of a window. The fixture keeps its own reference to read the entries and to set the
    // answer.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FBoites.get())).get()));
    FRapport.Options().NomDuJob = QStringLiteral("Courriers");
    FRapport.Options().Orientation = QPageLayout::Portrait;
    FRapport.Options().AvecDate = false;
    FRapport.Options().AvecPage = false;
    FRapport.Options().AvecNomEtab = false;
    // Neither this object nor the target is deleted by the fixture. Passing the report at
    // construction is the only link made here between the printable and the report, whereas the
    // target is also added to the list and then selected.
    FImprimable = Creer<TImprimableLettre>(&FRapport);
    Cible = Creer<TCibleMailevaEssai>(&FRapport);
    FRapport.ListeCibles().AjouterCible(Cible, TypeCibleRapport::impCibleMaileva);
    FRapport.SetCibleRapport(Cible, TypeCibleRapport::impCibleMaileva);
  }
  // The registry is shared by the whole process; without this removal, the recorder of a finished
  // test would still be registered when the next one starts.
  ~CibleMaileva() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }

  void Lettre(const QString& ADocument, const QString& ADestinataire, int32_t APages, const QString& APays) {
    FRapport.AjouterSourceImprimable(Creer<TSourceLettre>(ADocument, ADestinataire, APages));
    // The insertion overwrites the entry of the same name. A test that adjusts a recipient's
    // fields must do so after its last call to Lettre for that name.
    FRapport.Champs.insert(ADestinataire, ChampsPostaux(ADestinataire, APays));
  }
  // The archive handed over after the run: each letter's PDF beside its document.
  void PreparerArchives() {
    QList<TLettreArchivee> archives;
    // The address is that of the element in Cible->Documents, not of a loop copy. Envoyer fills
    // that vector, so without a confirmed run there is nothing to hand over. The bytes are not a
    // real PDF: the descriptions carry the PDF the target prepared itself, which is why pdfinfo
    // can read it in the test of two letters to one person.
    for (const TDocument& document : Cible->Documents) archives.append({QByteArray("%PDF archive"), &document});
    Cible->PreparerEnvoi(QStringLiteral("Secrétariat"), archives);
  }
  const QStringList& Boites() const { return FBoites->Boites; }

  IPtr<TBoitesRepondues> FBoites;
  TRapportCourriers FRapport;
  TImprimableLettre* FImprimable;
  TCibleMailevaEssai* Cible;
};

// An empty country is accepted, and "reunion" and "RÉUNION" are the same one. The comparison is
// with known names, not with their meaning: "France métropolitaine" is refused although no country
// at all is accepted.
TEST_F(CibleMaileva, LesPaysAffranchissablesSeReconnaissentSansCasseNiAccents) {
  const struct {
    const char* Pays;
    bool Accepte;
  } cas[] = {{"", true},          {"reunion", true},         {"RÉUNION", true}, {"guyane francaise", true},
             {"Monaco", true},    {"Belgique", false},       {"France métropolitaine", false}};
  for (const auto& c : cas) {
    TypeDestinataireImpressionCourrier destinataire;
    destinataire.FChampsMaileva.Pays = QString::fromUtf8(c.Pays);
    // Starts at "no refusal", so an accepted country passes whether VerifierPays writes the code
    // or leaves it alone, while a refused one must change it.
    TypeRefusEnvoiVersMaileva code = TypeRefusEnvoiVersMaileva::RefusAucun;
    EXPECT_EQ(Cible->VerifierPays(destinataire, code), c.Accepte) << c.Pays;
    EXPECT_EQ(code, c.Accepte ? TypeRefusEnvoiVersMaileva::RefusAucun
                              : TypeRefusEnvoiVersMaileva::RefusPaysHorsAffranchissement)
        << c.Pays;
  }
}

// Three letters, one accepted: Dupont's 2 pages are announced, not the 4 pages of the whole run.
// The address page is mentioned separately and not counted in that figure.
TEST_F(CibleMaileva, LaConfirmationDitLesPagesLesPagesDeGardeEtLesRefus) {
  FImprimable->CadreAdresse = false;
  Lettre(QStringLiteral("Lettre Dupont"), QStringLiteral("Dupont"), 2, QStringLiteral("reunion"));
  Lettre(QStringLiteral("Lettre Peeters"), QStringLiteral("Peeters"), 1, QStringLiteral("Belgique"));
  Lettre(QStringLiteral("Lettre Janssens"), QStringLiteral("Janssens"), 1, QStringLiteral("Belgique"));
  ASSERT_TRUE(FRapport.Lancer());
  ASSERT_EQ(Boites().size(), 1);
  const QString boite = Boites()[0];
  EXPECT_TRUE(boite.startsWith(QStringLiteral("Envoi par Maileva|Vous allez envoyer <strong>2</strong> pages par Maileva. "
                                              "Cet envoi sera facturé sur la base de l'affranchissement Envoi Economique J+4.<br />")))
      << boite.toStdString();
  EXPECT_TRUE(boite.contains(QStringLiteral("ajoutera des pages porte adresses <strong>facturées</strong>")));
  // Refusals are grouped by reason: one heading, then the people in the order of their letters.
  // The count of the heading below makes sure it is not repeated for each person.
  EXPECT_TRUE(boite.contains(QStringLiteral("<strong>Les courriers de 2 destinataires ne seront pas envoyés :</strong><br />"
                                            "Pays hors affranchissements disponibles :<br />"
                                            "- M.  Peeters  Jean (Belgique)<br />- M.  Janssens  Jean (Belgique)<br />")))
      << boite.toStdString();
  EXPECT_EQ(boite.count(QStringLiteral("Pays hors affranchissements disponibles")), 1);
  EXPECT_TRUE(boite.endsWith(QStringLiteral(" <br />Confirmez-vous l'envoi ?"))) << boite.toStdString();
  EXPECT_EQ(Cible->Envois, 1);
  ASSERT_EQ(Cible->DestinatairesAcceptes().size(), 1);
  const TypeDestinataireMaileva& champs = Cible->DestinatairesAcceptes()[0].FChampsMaileva;
  // The 2 pages of the letter plus the address page, which is needed because the address frame was
  // switched off above.
  EXPECT_EQ(champs.NombrePages, 3u);
  EXPECT_TRUE(champs.AjoutPageDeGarde);
  // Not initialised, so it may be read only after ChercherRefus has returned true, hence the
  // ASSERT.
  TypeRefusEnvoiVersMaileva code;
  TypeDestinataireImpressionCourrier stocke, cherche;
  // The name alone is enough to find the refusal; the stored recipient comes back in the third
  // argument.
  cherche.FNom = QStringLiteral("Peeters");
  ASSERT_TRUE(Cible->ChercherRefus(cherche, code, stocke));
  EXPECT_EQ(code, TypeRefusEnvoiVersMaileva::RefusPaysHorsAffranchissement);

  // The refused letters are recorded against their items, the accepted one described.
  PreparerArchives();
  // The archives still include the refused letters, and it is PreparerEnvoi that sorts them:
  // refusals go to EnregistrerRefusPli, the rest are described.
  EXPECT_EQ(Cible->Refus, (QStringList{QStringLiteral("PLI-Peeters-Lettre Peeters=101"),
                                       QStringLiteral("PLI-Janssens-Lettre Janssens=101")}));
  ASSERT_EQ(Cible->Descriptions.size(), 1u);
  EXPECT_TRUE(Cible->Descriptions.count(QStringLiteral("PLI-Dupont-Lettre Dupont")));
}

TEST_F(CibleMaileva, UneSeuleLettreDUnePageEtLesLettresDejaEnvoyeesParNom) {
  Lettre(QStringLiteral("Lettre Martin"), QStringLiteral("Martin"), 1, QString());
  TypeDestinataireImpressionCourrier martin, dupont;
  // An empty title leaves its separator in the list, hence the two spaces before Martin in the
  // expected text. With no country, no parentheses follow the first name.
  martin.FChampsMaileva = ChampsPostaux(QStringLiteral("Martin"), QString(), QString());
  dupont.FChampsMaileva = ChampsPostaux(QStringLiteral("Dupont"), QString(), QStringLiteral("Mme"));
  // Given as Martin then Dupont, while the box lists Dupont first: the target sorts them by name.
  Cible->DejaEnvoyes = {martin, dupont};
  FBoites->Reponse = mrNo;
  EXPECT_FALSE(FRapport.Lancer());
  ASSERT_EQ(Boites().size(), 1);
  EXPECT_TRUE(Boites()[0].contains(QStringLiteral("Vous allez envoyer <strong>1</strong> page par Maileva.")));
  EXPECT_FALSE(Boites()[0].contains(QStringLiteral("porte adresses")));
  EXPECT_TRUE(Boites()[0].contains(
      QStringLiteral("<br /><strong>Attention certains courriers (2) ont déjà été envoyés récemment à Maileva :</strong>"
                     "<br />- Mme  Dupont  Jean<br />-  Martin  Jean<br /><br />")))
      << Boites()[0].toStdString();
  // Refused: nothing sent, nothing kept.
  EXPECT_EQ(Cible->Envois, 0);
  // The PDF is made before the question is asked or dropped on refusal; either way none may
  // remain, or a later run could take it for one of its own.
  EXPECT_EQ(Cible->NombrePDFsPrepares(), 0);
  EXPECT_TRUE(Cible->DestinatairesAcceptes().isEmpty());
}

TEST_F(CibleMaileva, SansServicePretRienNeSAfficheEtSansArchivageLEnvoiEchoue) {
  Lettre(QStringLiteral("Lettre Martin"), QStringLiteral("Martin"), 1, QString());
  // Any box at this stage would also break the count of 1 further down, because FBoites keeps its
  // entries from one run to the next.
  Cible->Contexte->Etat = 3;
  EXPECT_FALSE(FRapport.Lancer());
  EXPECT_TRUE(Boites().isEmpty());

  Lettre(QStringLiteral("Lettre Martin"), QStringLiteral("Martin"), 1, QString());
  // Back to a ready service, so that the second failure can only come from the missing archiving.
  Cible->Contexte->Etat = 0;
  FRapport.Archivee = false;
  EXPECT_FALSE(FRapport.Lancer());
  ASSERT_EQ(Boites().size(), 1);
  EXPECT_TRUE(Boites()[0].startsWith(QStringLiteral("L'envoi via Maileva a échoué.|Veuillez vérifier"))) << Boites()[0].toStdString();
  EXPECT_EQ(Cible->Envois, 0);
}

// With nobody left to send to, there is no question to confirm: Lancer fails even though the
// recorded answer is yes. The whole box is compared, including the singular used for one
// recipient.
TEST_F(CibleMaileva, SansDestinataireAffranchissableAucunCourrierNePart) {
  Lettre(QStringLiteral("Lettre Peeters"), QStringLiteral("Peeters"), 1, QStringLiteral("Belgique"));
  EXPECT_FALSE(FRapport.Lancer());
  ASSERT_EQ(Boites().size(), 1);
  EXPECT_EQ(Boites()[0], QStringLiteral("Aucun courrier à envoyer|<strong>Le courrier de 1 destinataire ne sera pas envoyé :"
                                        "</strong><br />Pays hors affranchissements disponibles :<br />"
                                        "- M.  Peeters  Jean (Belgique)<br /><br />"));
}

// Two letters to one person were keyed by the person, whose equality ignores the letters: the same PDF went out
// twice. Each letter keeps its own.
TEST_F(CibleMaileva, DeuxLettresAUneMemePersonneGardentChacuneLeurPDFEtLeurDescription) {
  Lettre(QStringLiteral("Convocation"), QStringLiteral("Durand"), 1, QString());
  Lettre(QStringLiteral("Bulletin"), QStringLiteral("Durand"), 2, QString());
  // Done after both letters, since the second call to Lettre put the default title back. The
  // description must then hold an empty Civ element, not leave it out.
  FRapport.Champs[QStringLiteral("Durand")].Civ.clear();
  // A fixed clock makes the sending time predictable. Its single digits check the padding: 9:05:03
  // and 42 ms must read "09:05:03:042".
  Cible->Horloge = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 42)); };
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(Cible->NombrePDFsPrepares(), 2);
  PreparerArchives();
  ASSERT_EQ(Cible->Descriptions.size(), 2u);

  const QTemporaryDir dossier;
  for (const auto& [idPli, xml] : Cible->Descriptions) {
    // "PLI-Durand-Bulletin" gives "Bulletin", used for the file names and to choose the page count
    // expected.
    const QString lettre = idPli.section(u'-', 2);
    SCOPED_TRACE(lettre.toStdString());
    const QString cheminXml = dossier.filePath(lettre + QStringLiteral(".xml"));
    {
      // The inner block closes the file, and so writes out its buffer, before xmllint opens it.
      // The same holds for the PDF further down.
      QFile f(cheminXml);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(xml);
    }
    // Checks that the XML is well formed, without printing it; the content is compared afterwards
    // through the parsed document.
    const TResultatOutil lint = Outil(QStringLiteral("xmllint"), {QStringLiteral("--noout"), cheminXml});
    EXPECT_EQ(lint.Code, 0) << lint.Sortie.toStdString();

    const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(xml);
    const TNoeudXml racine = document->Racine();
    EXPECT_EQ(racine.Nom(), "ObjMaileva");
    QStringList attributs;
    for (const auto& [nom, valeur] : racine.Attributs()) attributs.append(nom + u'=' + valeur);
    // Compared as a list, so the order of the attributes counts as well as their values; the same
    // goes for the elements below.
    EXPECT_EQ(attributs, (QStringList{"Version=1.0", "IDPliProduit=" + idPli, "IDLettreEnvoyee=42", "NomLettre=Courriers",
                                      "DateTimeEnvoi=07/03/2026 09:05:03:042", QString::fromUtf8("Utilisateur=Secrétariat")}));
    const QList<TNoeudXml> enfants = racine.ElementsFils();
    ASSERT_EQ(enfants.size(), 2);
    EXPECT_EQ(enfants[1].Nom(), "PDF");
    QStringList champs;
    for (const TNoeudXml& champ : enfants[0].ElementsFils()) champs.append(champ.Nom() + u'=' + champ.Texte());
    // Empty fields are still written as elements. Only NPages differs between the two letters: 2
    // for Bulletin, 1 for Convocation.
    EXPECT_EQ(champs, (QStringList{"Civ=", "Nom=Durand", "Prenom=Jean", "Civ2=", "Nom2=", "Prenom2=", "NomEntite=",
                                   QString::fromUtf8("AdrLigne1=3 rue des Écoles"), "AdrLigne2=", "AdrLigne3=",
                                   "AdrLigne4=", "CP=75005", "Ville=Paris", "Coul=false", "Reduc=false",
                                   "FPaysage=false", "RV=true", "PND=false", "Affranchissement=1",
                                   "AjusterAffranchissement=true", "AjoutPageGarde=false",
                                   QStringLiteral("NPages=%1").arg(lettre == "Bulletin" ? 2 : 1), "Email=",
                                   "Destinataire2AAfficherEnPremier=false"}));

    // The PDF on one line, its own letter inside.
    const QString base64 = enfants[1].Texte();
    EXPECT_FALSE(base64.contains(u'\n'));
    const QString cheminPdf = dossier.filePath(lettre + QStringLiteral(".pdf"));
    {
      QFile f(cheminPdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::fromBase64(base64.toLatin1()));
    }
    const TResultatOutil info = Outil(QStringLiteral("pdfinfo"), {cheminPdf});
    EXPECT_EQ(info.Code, 0) << info.Sortie.toStdString();
    const QString texte = Outil(QStringLiteral("pdftotext"), {cheminPdf, QStringLiteral("-")}).Sortie;
    // The check that matters for two letters to one person: if both descriptions held the same
    // PDF, one of the two names would be missing from its text.
    EXPECT_TRUE(texte.contains(lettre + QStringLiteral(" pour Durand"))) << texte.toStdString();
  }
}

// The time of sending was written with the locale's separators; it keeps "/" and ":" everywhere.
TEST_F(CibleMaileva, LaDateDEnvoiGardeSesSeparateursQuelleQueSoitLaLangue) {
  // A default-constructed QLocale takes the current default, put back at the end because it is
  // global to the process. The loop uses EXPECT, not ASSERT, so a failure does not leave before
  // that.
  const QLocale avant;
  // German separates dates with dots and Finnish separates times with dots, so a format that
  // followed the locale would fail on one or the other; French serves as the plain case.
  for (const QLocale& langue : {QLocale(QLocale::German), QLocale(QLocale::Finnish), QLocale(QLocale::French)}) {
    QLocale::setDefault(langue);
    EXPECT_EQ(TCibleRapportMailEva::DateTimeEnvoi(QDateTime(QDate(2026, 12, 1), QTime(17, 4, 9, 7))),
              "01/12/2026 17:04:09:007");
  }
  QLocale::setDefault(avant);
}

// After the run, each letter is archived as its own PDF, opened without password and printable, handed to the report
// in one batch, which gives each letter its description; the postal target, its letters laid out in the postal
// margins, then sends them.
TEST_F(CibleMaileva, LesLettresEnvoyeesSontArchiveesPuisEnvoyeesEnDiffere) {
  Lettre(QStringLiteral("Lettre Martin"), QStringLiteral("Martin"), 2, QString());
  Lettre(QStringLiteral("Lettre Durand"), QStringLiteral("Durand"), 1, QString());
  // The report calls PreparerEnvoi during Lancer, as soon as it receives the archives, so this
  // test does not use PreparerArchives.
  FRapport.PreparerApresArchivage = true;
  Cible->SetMargesMaileva(true);
  ASSERT_TRUE(FRapport.Lancer()) << Boites().join(u'\n').toStdString();
  EXPECT_EQ(Cible->Envois, 1);
  ASSERT_EQ(FRapport.Archives.size(), 2);
  EXPECT_EQ(FRapport.Lots, 1);
  QTemporaryDir dossier;
  const int pagesAttendues[] = {2, 1};
  for (int i = 0; i < 2; ++i) {
    const auto& [nom, pdf] = FRapport.Archives[i];
    EXPECT_EQ(nom, i == 0 ? QStringLiteral("Lettre Martin") : QStringLiteral("Lettre Durand"));
    const QString chemin = dossier.filePath(QStringLiteral("archive%1.pdf").arg(i));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(pdf);
    // Closed before pdfinfo runs; otherwise the end of the PDF could still be in the buffer and
    // the tool would read a truncated file.
    fichier.close();
    const TResultatOutil info = Outil(QStringLiteral("pdfinfo"), {chemin});
    EXPECT_EQ(info.Code, 0) << info.Sortie.toStdString();
    // pdfinfo prints the permissions only for an encrypted document, so this also shows that the
    // archive is encrypted, while the exit code of 0 shows that it opens without a password.
    EXPECT_TRUE(info.Sortie.contains(QStringLiteral("print:yes"))) << info.Sortie.toStdString();
    // The spaces are those of pdfinfo's column layout, and the line end keeps 2 from matching 20.
    // The page counts follow the order in which the letters were added.
    EXPECT_TRUE(info.Sortie.contains(QStringLiteral("Pages:           %1\n").arg(pagesAttendues[i]))) << info.Sortie.toStdString();
  }
  EXPECT_EQ(Cible->EnvoisDifferes, 1);
  // Each archived letter has its description, with the letter's PDF in Base64.
  ASSERT_EQ(Cible->Descriptions.size(), 2u);
  for (const auto& [id, xml] : Cible->Descriptions) EXPECT_TRUE(xml.contains("JVBERi")) << id.toStdString();
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
}

// Without archiving, nothing is archived nor sent afterwards.
TEST_F(CibleMaileva, SansArchivageRienNEstEnvoyeEnDiffere) {
  Lettre(QStringLiteral("Lettre Martin"), QStringLiteral("Martin"), 1, QString());
  FRapport.Archivee = false;
  // The result is left unchecked here, as another test already covers that failure and its box;
  // this one looks only at what must not happen afterwards.
  FRapport.Lancer();
  EXPECT_TRUE(FRapport.Archives.isEmpty());
  EXPECT_EQ(Cible->EnvoisDifferes, 0);
}

}  // namespace cible_maileva
