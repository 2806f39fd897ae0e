/*
 * Exercises a support-request mail from its composition to its delivery: subject, HTML body, SMTP
 * headers, remembered values, choice of the sending way and checks before sending. A fixture
 * points the registry store at files of a temporary folder and builds requests through a subclass
 * that records result texts. The tests fill a request with common sample data, then compare its
 * output or send it to loopback servers whose journals tell what arrived. Registry files,
 * published options, the certificate store and the extension dictionary outlive a single request,
 * so they must be set before the request is built or used.
 */
#include "Assistance/CourrierAssistance.h"

#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Assistance/PieceJointeFichiersLibres.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "../Courrier/ServeurSmtpEssai.h"
#include "../Courrier/StockageEssai.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "ProgressionEnregistreuse.h"
#include "equipement/ServeurAssistanceEssai.h"
#include "support/BoitesEnregistrees.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace courrier_assistance_essai {

// The fixed arguments show up in the expectations: ORQ as the product in the web-service mail and
// as X-Gamme, win64 as "64bit", FRANCE as "FR" and "fr-FR". Each call makes a new object with the
// same values, so a test can call it again to work out the expected product name or registry key.
IPtr<IInformationApplication> InformationCourrier(TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 2, 3}, TypePlateforme::win64, APays, sedAucune));
}

// Opens the two virtual steps a test has to control: how the result is shown, and with which
// settings the SMTP way sends. Composition and the web-service way remain those of the base class.
class TCourrierAssistanceEssai : public TCourrierAssistance {
 public:
  TCourrierAssistanceEssai(const IPtr<IInformationApplication>& AInformation, const IPtr<ISessionsClientsHttp>& ASessions,
                           const IPtr<IAttente>& AAttente, TypeStrategieMethodeEnvoiCA AStrategie)
      : TCourrierAssistance(AInformation, ASessions, AAttente, AStrategie) {}
  // The text is noted before the choice, so Affiches is filled in both modes. With Montrer false
  // the base class is not called and no box opens; 1 stands in for its answer.
  int32_t AfficherResultatEnvoi(const IPtr<IResultat>& AResultat) override {
    Affiches << AResultat->GetTexte();
    return Montrer ? TCourrierAssistance::AfficherResultatEnvoi(AResultat) : 1;
  }
  // Without a sending method in ParametresSmtp the call goes to the base class, which needs the
  // registered settings store; the tests built on TStockageRecenseEssai take that path. With one,
  // the mail leaves directly with the test's settings and no store is consulted.
  IPtr<IResultat> EnvoyerParSmtp(TEnvoiCourriersHtml& AEnvoi) override {
    if (!ParametresSmtp.MethodeEnvoiEMail) return TCourrierAssistance::EnvoyerParSmtp(AEnvoi);
    return AEnvoi.EnvoyerTout(ParametresSmtp, false, nullptr, false, IPtr<ICallbackEMail>());
  }
  TypeParametresEmail ParametresSmtp;
  // Grows by one text per result and is not emptied between sendings, so a test that sends twice
  // must compare the whole list before the second sending.
  QStringList Affiches;
  // The result also goes to the boxes, as in the console.
  bool Montrer = false;
};

// An editor that answers as told, noting the options of each opening; a validation gives the test's settings.
class TEditeurCourrierEssai : public TObjetInterfacable, public IEditeurParametresEMails {
  ORQ_INTERFACES(TEditeurCourrierEssai, TObjetInterfacable, IEditeurParametresEMails)

 public:
  TEditeurCourrierEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Takes one answer from the front of Reponses per opening; an empty list counts as a cancel, and
  // a cancel leaves AParametres untouched. With {false, true}, the first opening is refused, the
  // second hands over Valides, and a third would be refused. The options are noted first, so that
  // refused openings are counted too.
  bool Editer(TypeParametresSmtp& AParametres, const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t AOptions,
              TCustomTraceur*, const IPtr<IInfoCreationComptePartage>&) override {
    Options << AOptions;
    if (Reponses.isEmpty() || !Reponses.takeFirst()) return false;
    AParametres = Valides;
    return true;
  }
  bool EstDisponible() override { return true; }
  QList<bool> Reponses;
  QList<uint8_t> Options;
  TypeParametresSmtp Valides;
};

class CourrierAssistance : public AvecMagasinsTemporaires {
 protected:
  // Both hives are redirected before a test builds its first request, because a request reads its
  // remembered values and the machine's settings from them.
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
  }
  // Undone in the reverse order of SetUp: the registry store lets go of the two files before the
  // base fixture cleans up.
  void TearDown() override {
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    AvecMagasinsTemporaires::TearDown();
  }
  // Forces the web service by default, so a test of the SMTP way has to ask for SME_PermettreChoix
  // before it calls SetMethodeEnvoi. Requests built for the same country share one registry key,
  // which lets a second request read back what the first one kept.
  std::unique_ptr<TCourrierAssistanceEssai> Courrier(TypeStrategieMethodeEnvoiCA AStrategie = SME_ForcerEnvoiHttp,
                                                     TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
    return TCourrierAssistanceSimple::Creer<TCourrierAssistanceEssai>(InformationCourrier(APays), FSessions, FAttente,
                                                                      AStrategie);
  }
  // The sample values are chosen for the edges they touch: spaces around the number must be
  // trimmed, and the accent and the "<b>" of the description must come out escaped in HTML. No
  // function code is set, which the tests of the missing function and of the conformity checks
  // rely on.
  void Remplir(TCourrierAssistance& ACourrier) {
    ACourrier.SetNumeroClient(u" 12345 "_s);
    ACourrier.SetNomExpediteur(u"Jeanne Dupont"_s);
    ACourrier.SetTelephone(TypeTelephone(QString(), u"0123456789"_s));
    ACourrier.SetAdresseExpediteur(u"jeanne@college.fr"_s);
    ACourrier.SetObjetDemande(u"S"_s);
    ACourrier.Description() = QStringList{u"Première ligne é <b>"_s, u"Seconde"_s};
  }
  // Answers a marker for a missing value, so that a value never written can be told from one
  // written empty.
  QString Valeur(const QString& AClef, const QString& ANom) {
    QString valeur;
    return TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, AClef, ANom, valeur) ? valeur : u"<absent>"_s;
  }

  // This and the wait object are made with the fixture, before SetUp runs, and are shared by the
  // requests of one test.
  IPtr<ISessionsClientsHttp> FSessions{CreerInterface<TSessionsClientsHttpEssai>()};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
};

TEST_F(CourrierAssistance, SujetAvecEtSansObjet) {
  auto courrier = Courrier();
  Remplir(*courrier);
  const QString nom = InformationCourrier()->GetNomProduit();
  EXPECT_EQ(courrier->Sujet(false), nom + u" - Client : 12345 - SAV - S"_s);
  EXPECT_EQ(courrier->Sujet(true), nom + u" - Client : 12345 - SAV - S - Envoi CBC direct"_s);
  // An object made of spaces counts as none: its part goes together with its separator, so the
  // subject ends at "SAV" and not at "SAV - ".
  courrier->SetObjetDemande(u"   "_s);
  EXPECT_EQ(courrier->Sujet(false), nom + u" - Client : 12345 - SAV"_s);
}

TEST_F(CourrierAssistance, CorpsHtml) {
  auto courrier = Courrier();
  Remplir(*courrier);
  courrier->SetCodeFonctionDemande(34);
  courrier->SetCodeFonctionDemande(424242);  // unknown: nothing changes
  courrier->SetNumTicket(u"T-1"_s);
  // The quote and bracket would close the content attribute and open a new element if they were
  // copied as they are; the expected line below has them as &quot;, &gt; and &lt;.
  courrier->SetRneEtablissement(u"0130001A\"><script>"_s);
  const QString html = courrier->CorpsHtml(false, u"tech"_s);
  const QStringList lignes = html.split(u"\r\n"_s);
  ASSERT_GT(lignes.size(), 20);
  EXPECT_EQ(lignes.mid(0, 5), (QStringList{u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"_s,
                                           u"<html>"_s, u"  <head>"_s, u"    <meta http-equiv=\"Content-Type\""_s,
                                           u"          content=\"text/html; charset=us-ascii\">"_s}));
  // Collects the names in the order they are written, since the comparison covers order as well as
  // presence. section() takes the text between the first two quotes: <meta name="rne"
  // content="..."/> gives rne. The Content-Type line is left out because it is indented and starts
  // with http-equiv.
  QStringList noms;
  for (const QString& ligne : lignes)
    if (ligne.startsWith(u"<meta name=\""_s)) noms << ligne.section(u'"', 1, 1);
  // identifiant_saviste is in the list because "tech" was passed to CorpsHtml; the last check of
  // this test passes an empty value and expects the name to be gone.
  EXPECT_EQ(noms, (QStringList{u"ref_client"_s, u"cbcdirect"_s, u"identifiant_saviste"_s, u"rne"_s, u"heberge"_s,
                               u"logiciel_version"_s, u"plateforme"_s, u"gamme"_s, u"pays_distribution"_s,
                               u"langue_logiciel"_s, u"fonction"_s, u"ref_ticket"_s}));
  EXPECT_TRUE(lignes.contains(u"<meta name=\"rne\" content=\"0130001A&quot;&gt;&lt;script&gt;\"/>"_s)) << qPrintable(html);
  EXPECT_TRUE(lignes.contains(u"<meta name=\"fonction\" content=\"34|STSWEB\"/>"_s));
  EXPECT_TRUE(lignes.contains(u"<meta name=\"plateforme\" content=\"64bit\"/>"_s));
  EXPECT_TRUE(lignes.contains(u"<meta name=\"pays_distribution\" content=\"FR\"/>"_s));
  EXPECT_TRUE(lignes.contains(u"<meta name=\"langue_logiciel\" content=\"fr-FR\"/>"_s));
  // The two description lines become one paragraph, joined by <br> and a CRLF, with the accents
  // turned into entities.
  EXPECT_TRUE(html.contains(u"<p><b>Premi&egrave;re ligne &eacute; &lt;b&gt;<br>\r\nSeconde</b></p>"_s)) << qPrintable(html);
  // The ten digits are shown in pairs, 0123456789 as 01 23 45 67 89. The row says "Ligne directe"
  // because the store holds no TelephoneDirect value, which reads as a direct line.
  EXPECT_TRUE(html.contains(u"      <td>Ligne directe :</td>\r\n      <td><b>01 23 45 67 89</b></td>"_s));
  EXPECT_TRUE(html.contains(u"      <td>Fonction :</td>\r\n      <td><b>STSWEB</b></td>"_s));
  EXPECT_TRUE(html.endsWith(u"  </body>\r\n</html>"_s));
  // Hosted: said in the account row.
  courrier->SetVersionHebergee(true);
  EXPECT_TRUE(courrier->CorpsHtml(false, {}).contains(u"<td><b>12345 (Hébergé)</b></td>"_s));
  EXPECT_FALSE(courrier->CorpsHtml(false, {}).contains(u"identifiant_saviste"_s));
}

TEST_F(CourrierAssistance, SansFonctionNiLigneTropLongue) {
  auto courrier = Courrier();
  Remplir(*courrier);
  // One word of 2000 characters has no space to break at, so it has to be cut inside. 998 is the
  // longest line a mail may carry, CRLF not counted.
  courrier->Description() = QStringList{QString(2000, u'x')};
  const QString html = courrier->CorpsHtml(false, {});
  EXPECT_FALSE(html.contains(u"fonction"_s));
  EXPECT_FALSE(html.contains(u"Fonction :"_s));
  for (const QString& ligne : html.split(u"\r\n"_s)) EXPECT_LE(ligne.size(), 998);
  // The opening tags count towards the limit: the 6 characters of <p><b> and 992 x make 998. The
  // other 1008 x go to the following lines.
  EXPECT_TRUE(html.contains(u"<p><b>"_s + QString(992, u'x') + u"\r\n"_s));
  // With a limit of 8, the 11 characters are broken at the last space that fits. That space is
  // replaced by the CRLF, leaving lines of 7 and 3 characters.
  EXPECT_EQ(TCourrierAssistanceSimple::CouperLignes(u"aaa bbb ccc"_s, 8), u"aaa bbb\r\nccc"_s);
  // The SMTP headers, even without an area; CR and LF never reach them.
  courrier->SetNumTicket(u"12\r\nBcc: x@y.fr"_s);
  // Without a function the code is 0 and the label after the bar is empty, where a known one reads
  // like 34|STSWEB in the HTML. The ticket loses its CR and LF, so "Bcc:" stays inside the value
  // and cannot begin a header of its own.
  EXPECT_EQ(courrier->EntetesSmtp(),
            (QStringList{u"X-NClient: 12345"_s, u"X-Gamme: ORQ"_s, u"X-Fonction: 0|"_s, u"X-PaysDistribution: FR"_s,
                         u"X-LangueLogiciel: fr-FR"_s, u"X-NTicket : 12Bcc: x@y.fr"_s}));
}

TEST_F(CourrierAssistance, ValeursRetenues) {
  // The key holds product, country and version, so values remembered for one of these combinations
  // are not read by another.
  const QString clef = u"Software\\Talmeo\\InfoCourrierAssistance\\"_s + InformationCourrier()->GetNomProduit() +
                       u"\\FR\\"_s + InformationCourrier()->GetLibelleNumeroVersion();
  {
    // This request lives in its own block: it is gone before the store is read below, so whatever
    // it keeps must have been written by then.
    auto courrier = Courrier();
    EXPECT_EQ(courrier->ClefRegistre(), clef);
    EXPECT_TRUE(courrier->TelephoneDirect());  // absent: direct
    EXPECT_FALSE(courrier->VersionHebergee());
    Remplir(*courrier);
    courrier->SetVersionHebergee(true);
    // Sets the country prefix with an empty number after Remplir. The checks below expect both the
    // prefix 33 and the earlier number, so the prefix must not wipe the number.
    courrier->SetTelephoneInd(TypeTelephone(u"33"_s, QString()));
    courrier->SetEmailContact(u"x@y.fr"_s);
  }
  EXPECT_EQ(Valeur(clef, u"NumeroClient"_s), u"12345"_s);
  EXPECT_EQ(Valeur(clef, u"VersionHebergee"_s), u"1"_s);
  // Nothing in the console writes the direct line: the value read stays.
  EXPECT_EQ(Valeur(clef, u"TelephoneDirect"_s), u"<absent>"_s);
  // Written by hand, as a request would find it in the store; the next request must then read a
  // standard line instead of the default direct one.
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, clef, u"TelephoneDirect"_s, u"0"_s);
  EXPECT_EQ(Valeur(clef, u"Telephone"_s), u"0123456789"_s);
  EXPECT_EQ(Valeur(clef, u"TelephoneIndicatif"_s), u"33"_s);
  auto relu = Courrier();
  EXPECT_EQ(relu->NumeroClient(), u"12345"_s);
  EXPECT_TRUE(relu->VersionHebergee());
  EXPECT_FALSE(relu->TelephoneDirect());
  EXPECT_TRUE(relu->CorpsHtml(false, {}).contains(u"<td>Ligne standard :</td>"_s));
  EXPECT_TRUE(relu->CorpsHtml(false, {}).contains(u"<td><b>(+ 33) 01 23 45 67 89</b></td>"_s)
              || relu->CorpsHtml(false, {}).contains(u"33) 01 23 45 67 89</b></td>"_s));
  // Values that a request cannot understand fall back without an error: "oui" is not read as
  // hosted, and an unknown method name gives the web service even though the strategy leaves the
  // choice open.
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, clef, u"VersionHebergee"_s, u"oui"_s);
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, clef, u"MethodeEnvoiCourrier"_s, u"me_Fax"_s);
  auto autre = Courrier(SME_PermettreChoix);
  EXPECT_FALSE(autre->VersionHebergee());
  EXPECT_EQ(autre->GetMethodeEnvoi(), TCourrierAssistanceSimple::me_Http);
}

TEST_F(CourrierAssistance, MethodeSelonLaStrategie) {
  auto courrier = Courrier(SME_PermettreChoix);
  courrier->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Smtp);
  EXPECT_EQ(courrier->GetMethodeEnvoi(), TCourrierAssistanceSimple::me_Smtp);
  EXPECT_EQ(Courrier(SME_ForcerEnvoiHttp)->GetMethodeEnvoi(), TCourrierAssistanceSimple::me_Http);
  // A country whose row has no service address: the web service's built-in one stays, unless the setting is blank.
  ASSERT_TRUE(TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance)));
  auto belge = Courrier(SME_PermettreChoix, TypePaysDistribution::BELGIQUE);
  belge->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Http);
  EXPECT_EQ(belge->GetMethodeEnvoi(), TCourrierAssistanceSimple::me_Http);
  // A web-service client without address (the test address left empty): the mail goes by SMTP.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& AOptions) {
    // The empty test address must be published before the request is built, as the request takes
    // its address at construction: the URL is still empty after the publication has been reset.
    // Resetting at once keeps the empty address away from the requests built later.
    AOptions.CourrierAssistance.urltestactive = true;
    AOptions.CourrierAssistance.urltest.clear();
  });
  auto sansAdresse = Courrier(SME_PermettreChoix);
  PublicationOptionsCommunProduits().Reinitialiser();
  sansAdresse->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Http);
  EXPECT_TRUE(sansAdresse->GestionContactAssistance().URL().isEmpty());
  EXPECT_EQ(sansAdresse->GetMethodeEnvoi(), TCourrierAssistanceSimple::me_Smtp);
  // No calculator installed: the application's strategy is the web service.
  EXPECT_EQ(Courrier(SME_Applicative)->StrategieMethodeEnvoi(),
            CalculateurStrategieMethodeEnvoiCA() ? CalculateurStrategieMethodeEnvoiCA()->GetStrategie()
                                                 : SME_ForcerEnvoiHttp);
}

TEST_F(CourrierAssistance, Conformite) {
  auto courrier = Courrier();
  // One error is answered per call, the first in a fixed order. An empty request lacks several
  // things but reports its description; once filled, it reports the missing function; with code 30
  // nothing is left. The malformed address set afterwards brings the e-mail error.
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIDescription);
  Remplir(*courrier);
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIFonctionDemande);
  courrier->SetCodeFonctionDemande(30);
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIAucun);
  courrier->SetAdresseExpediteur(u"pas une adresse"_s);
  EXPECT_EQ(courrier->VerificationConformiteInfos(), TECIEmail);
  QString message;
  // Settings without a sending method are refused with a message, before any server is needed.
  EXPECT_FALSE(TCourrierAssistance::TesterConnexionSmtp(TypeParametresEmail{}, message));
  EXPECT_EQ(message, u"Les paramètres d'envoi des e-mails sont incomplets."_s);
  EXPECT_FALSE(TCourrierAssistanceSimple::VerificationExistenceBase({}));
}

// The whole request through the support web service on loopback: the user's files zipped, the HTML as "Corps".
TEST_F(CourrierAssistance, EnvoiParLeServiceWeb) {
  // The test authority has to be in the ROOT store before the first request, otherwise the HTTPS
  // client would refuse the certificate that the loopback service presents.
  OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  TServeurAssistanceEssai serveur;
  const TypeCertificatTest& c = JeuCommun().Serveur;
  if (!serveur.Demarrer(c.Pem(), c.PemCle(), TGestionContactAssistance::CleApi(), u"ok"_s))
    GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance));
  // The address is read from the machine's settings when the request is built, so it is written
  // after the service has started, when its URL is known, and before Courrier().
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                 QString::fromUtf16(ReglageUrlAssistance), serveur.Url());
  auto courrier = Courrier();
  EXPECT_EQ(courrier->GestionContactAssistance().URL(), serveur.Url());
  Remplir(*courrier);
  QFile notes(FDossier.filePath(u"notes.txt"_s));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("mes notes");
  // Closing writes the buffered bytes out, so the attachment finds the whole file when it is
  // zipped.
  notes.close();
  const auto fichiers = CreerInterface<TPieceJointeFichiersLibres>();
  fichiers->AjouterFichierLibre(notes.fileName());
  courrier->PiecesJointes() << IPtr<IPieceJointeCourrierAssistance>(fichiers);
  EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, {}));
  EXPECT_EQ(courrier->Affiches, QStringList{u"Votre demande a été envoyée avec succès."_s});
  QJsonObject mail;
  QStringList televerses;
  // The journal holds the HTTP calls the service received: a PUT uploads an attachment, named in
  // its X-Upload-Content-Name header, and the POST carries the mail as JSON. The user's notes.txt
  // must not appear under its own name, as loose files travel in one zip.
  for (const QJsonObject& o : serveur.Journal()) {
    if (o[u"methode"_s] == u"POST"_s) mail = QJsonDocument::fromJson(o[u"corps"_s].toString().toUtf8()).object();
    if (o[u"methode"_s] == u"PUT"_s) televerses << o[u"entetes"_s].toObject()[u"X-Upload-Content-Name"_s].toString();
  }
  EXPECT_EQ(televerses, QStringList{u"PiecesJointesUtilisateur.zip"_s});
  EXPECT_EQ(mail[u"ClientId"_s].toString(), u"12345"_s);
  EXPECT_EQ(mail[u"NomProduit"_s].toString(), u"ORQ"_s);
  EXPECT_EQ(mail[u"AdresseExpediteur"_s].toString(), u"jeanne@college.fr"_s);
  EXPECT_EQ(mail[u"AdresseDestinataire"_s].toString(), courrier->EmailContact());
  EXPECT_EQ(mail[u"Sujet"_s].toString(), courrier->Sujet(false));
  EXPECT_TRUE(mail[u"Corps"_s].toString().contains(u"Premi&egrave;re ligne"_s));
  EXPECT_EQ(mail[u"PiecesJointes"_s].toArray().size(), 1);
  // The mail and its attachment carry their own members only (in sorted order here).
  EXPECT_EQ(mail.keys(), (QStringList{u"AdresseDestinataire"_s, u"AdresseExpediteur"_s, u"ClientId"_s, u"Corps"_s,
                                      u"NomProduit"_s, u"PiecesJointes"_s, u"Sujet"_s}));
  EXPECT_EQ(mail[u"PiecesJointes"_s].toArray().first().toObject().keys(),
            (QStringList{u"Identifiant"_s, u"Nom"_s}));
}

// The SMTP way: the mail that aiosmtpd received, read back by Python's email package.
TEST_F(CourrierAssistance, EnvoiParSmtp) {
  TServeurSmtpEssai smtp;
  if (!smtp.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>());
  // The manager builds a method from the constructors it knows, so this one is added before
  // ConstruireMethodeEnvoi is called; the assertion below stops the test if nothing was built.
  gestionnaire->AjouterConstructeur(
      IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(FAttente)));
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Jeanne"_s, u"jeanne@college.fr"_s);
  compte.Confirmes = true;
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  parametres.ConfigSmtp.NomServeur = u"127.0.0.1"_s;
  parametres.ConfigSmtp.PortTcpServeur = smtp.Port();
  parametres.ConfigSmtp.NomClient = u"poste.exemple.fr"_s;
  // The loopback server was started in clear text ("clair"), so the client must not ask for
  // encryption.
  parametres.ConfigSmtp.SansChiffrement = true;
  parametres.ConfigSmtp.Confirmes = true;

  auto courrier = Courrier(SME_PermettreChoix);
  // Filling the method here makes EnvoyerParSmtp of the test class send with these settings,
  // without any registered store.
  courrier->ParametresSmtp.MethodeEnvoiEMail = gestionnaire->ConstruireMethodeEnvoi(parametres);
  courrier->ParametresSmtp.ConvertisseurEMail = gestionnaire->CreerConvertisseur(parametres);
  ASSERT_TRUE(courrier->ParametresSmtp.MethodeEnvoiEMail);
  // The connection test sends nothing.
  QString message;
  EXPECT_TRUE(TCourrierAssistance::TesterConnexionSmtp(courrier->ParametresSmtp, message)) << qPrintable(message);
  EXPECT_TRUE(smtp.Journal().isEmpty());
  Remplir(*courrier);
  courrier->SetEmailContact(u"support@talmeo.fr"_s);
  courrier->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Smtp);
  auto progression = CreerInterface<TProgressionEnregistreuse>();
  courrier->SetProgression(IPtr<IProgression>(progression));
  EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, {})) << qPrintable(courrier->Affiches.join(u'|'));
  // The progress window counted the one mail sent.
  EXPECT_EQ(progression->Maximums, QList<int32_t>{0});
  EXPECT_EQ(progression->Avances, 1);
  const auto journal = smtp.Journal();
  ASSERT_EQ(journal.size(), 1);
  EXPECT_EQ(journal[0][u"a"_s].toArray(), QJsonArray{u"support@talmeo.fr"_s});
  QProcess lecteur;
  // Reading the mail with another library checks that it is well formed, not merely that it
  // matches what was written. The default policy decodes the headers and the body, so the
  // expectations below are plain text. The script prints one JSON object on its standard output.
  lecteur.start(u"/usr/bin/python3"_s,
                {u"-c"_s, uR"(import email, email.policy, json, sys
m = email.message_from_string(sys.stdin.read(), policy=email.policy.default)
html = m.get_body(('html',)).get_content()
print(json.dumps({k: str(m[k]) for k in ['Subject', 'X-NClient', 'X-Gamme', 'X-Fonction', 'X-PaysDistribution', 'X-LangueLogiciel', 'X-NTicket ']} | {'html': html}))
)"_s});
  ASSERT_TRUE(lecteur.waitForStarted(10000));
  lecteur.write(journal[0][u"donnees"_s].toString().toUtf8());
  // The script reads its input to the end; without this close it would wait for more and the test
  // would fail at the 30-second limit.
  lecteur.closeWriteChannel();
  ASSERT_TRUE(lecteur.waitForFinished(30000));
  const QJsonObject lu = QJsonDocument::fromJson(lecteur.readAllStandardOutput()).object();
  // An empty object means that the script failed or printed no JSON; its error output is then the
  // useful message.
  ASSERT_FALSE(lu.isEmpty()) << lecteur.readAllStandardError().toStdString();
  EXPECT_EQ(lu[u"Subject"_s].toString(), courrier->Sujet(false));
  EXPECT_EQ(lu[u"X-NClient"_s].toString(), u"12345"_s);
  EXPECT_EQ(lu[u"X-Fonction"_s].toString(), u"0|"_s);
  EXPECT_EQ(lu[u"X-PaysDistribution"_s].toString(), u"FR"_s);
  EXPECT_TRUE(lu[u"html"_s].toString().contains(u"<meta name=\"ref_client\" content=\"12345\"/>"_s));
  EXPECT_TRUE(lu[u"html"_s].toString().contains(u"Premi&egrave;re ligne &eacute; &lt;b&gt;<br>"_s));
}

// The console's settings store while it lives: its editor the test's, its sending services built by the SMTP method.
class TStockageRecenseEssai {
 public:
  // Sets the file of the secrets' key first, then creates the store and gives it its editor and
  // its sending manager. The registration in the extension dictionary comes last, so that a
  // request finding the store there finds it complete.
  TStockageRecenseEssai(const QString& ADossier, const IPtr<IAttente>& AAttente)
      : Editeur(CreerInterface<TEditeurCourrierEssai>()) {
    TSceauSecrets::DefinirFichierCle(ADossier + u"/cle-secrets"_s);
    Stockage = CreerInterface<TStockageParametresInternet>(
        GenreStockageFichier,
        OptionsStockageParametresInternet::JamaisEnvoiParServeur | OptionsStockageParametresInternet::MasquerIdentiteConnectee,
        InformationCourrier(), IPtr<IDossierSpecial>(CreerInterface<TDossierSpecialEssai>(ADossier + u"/donnees"_s)),
        nullptr, nullptr, nullptr, nullptr);
    Stockage->SetEditeurParametresEMails(IPtr<IEditeurParametresEMails>(Editeur.get()));
    auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
        IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
        IPtr<IInstanciateurProtectionEnvoi>());
    gestionnaire->AjouterConstructeur(
        IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(AAttente)));
    Stockage->SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IStockageParametresInternet::IID,
                                                       IPtr<IInterface>(Stockage->CommeIInterface()));
  }
  // Withdraws the store from the dictionary first, so that no request can find it while it is
  // being taken apart, then removes its manager and lets go of the key file.
  ~TStockageRecenseEssai() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
    Stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
    TSceauSecrets::DefinirFichierCle(QString());
  }
  // A copy would withdraw the shared registration at its own end, while the first object still
  // counts on it.
  TStockageRecenseEssai(const TStockageRecenseEssai&) = delete;
  TStockageRecenseEssai& operator=(const TStockageRecenseEssai&) = delete;

  // Settings that reach the loopback SMTP server on APort.
  static TypeParametresSmtp Complets(uint16_t APort) {
    TypeParametresSmtp p = ParametresSmtpParDefaut();
    TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
    compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Jeanne"_s, u"jeanne@college.fr"_s);
    compte.EnvoyerSurLeServeur = false;
    compte.UtiliserIdentiteConnecte = false;
    compte.TousEnCopieCachee = false;
    compte.Confirmes = true;
    p.ComptesExpediteur.AjouterInfoExpediteur(compte);
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    p.ConfigSmtp.NomServeur = u"127.0.0.1"_s;
    p.ConfigSmtp.PortTcpServeur = APort;
    p.ConfigSmtp.NomClient = u"poste.college.fr"_s;
    p.ConfigSmtp.SansChiffrement = true;
    p.ConfigSmtp.Confirmes = true;
    // Called after the explicit values, to complete what they leave open; the settings must count
    // as complete, or the editor would be opened again.
    p.ConfigSmtp.CompleterValeursParDefaut();
    return p;
  }

  // The same object that the store uses, kept here so that a test can set its answers and read the
  // options it noted.
  IPtr<TEditeurCourrierEssai> Editeur;
  IPtr<TStockageParametresInternet> Stockage;
};

// The outcome of a sending is shown at once, without title, a failure as any other result.
TEST_F(CourrierAssistance, LeResultatSeMontreAussitotSansTitre) {
  // Declared before the sending, as it has to be in place when the box would open.
  const boites_essai::TEnregistrementBoites boites;
  auto courrier = Courrier(SME_PermettreChoix);
  // Lets the base class show the result, which the other tests replace by a mere record.
  courrier->Montrer = true;
  Remplir(*courrier);
  courrier->SetEmailContact(u"support@talmeo.fr"_s);
  courrier->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Smtp);
  // No settings store: the SMTP way cannot send.
  EXPECT_FALSE(courrier->EnvoyerMailAssistance(false, {}));
  ASSERT_EQ(boites.Boites().size(), 1);
  const boites_essai::TBoite& boite = boites.Boites().first();
  EXPECT_TRUE(boite.Titre.isEmpty());
  EXPECT_TRUE(boite.Message.contains(u"Les paramètres d'envoi des e-mails sont incomplets."_s)) << qPrintable(boite.Message);
  EXPECT_EQ(boite.Genre, TypeGenreMessageSimple::gmsAlerte);
  EXPECT_EQ(boite.ModeMiseEnAttente, 1);
}

// The SMTP way asks the store's editor for missing settings: cancelled, its reason is the error shown and nothing
// leaves; validated, the settings are kept and the mail reaches the server.
TEST_F(CourrierAssistance, LEnvoiSmtpDemandeLesParametresManquants) {
  TServeurSmtpEssai smtp;
  if (!smtp.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  const boites_essai::TEnregistrementBoites boites;
  TStockageRecenseEssai recense(FDossier.path(), FAttente);
  // Needs the port of the server, which is known once it has started.
  recense.Editeur->Valides = TStockageRecenseEssai::Complets(smtp.Port());
  recense.Editeur->Reponses = {false, true};
  auto courrier = Courrier(SME_PermettreChoix);
  Remplir(*courrier);
  courrier->SetEmailContact(u"support@talmeo.fr"_s);
  courrier->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Smtp);
  EXPECT_FALSE(courrier->EnvoyerMailAssistance(false, {}));
  EXPECT_EQ(courrier->Affiches, QStringList{u"Les paramètres d'envoi des e-mails sont incomplets."_s});
  EXPECT_TRUE(smtp.Journal().isEmpty());
  EXPECT_TRUE(courrier->EnvoyerMailAssistance(false, {})) << qPrintable(courrier->Affiches.join(u'|'));
  // The store hides the connected identity: the editor is told so, the keep-a-copy choice stays.
  EXPECT_EQ(recense.Editeur->Options, (QList<uint8_t>{1, 1}));
  EXPECT_FALSE(recense.Stockage->LireParametresSmtp().ParametresIncomplets());
  ASSERT_EQ(smtp.Journal().size(), 1);
  EXPECT_EQ(smtp.Journal()[0][u"a"_s].toArray(), QJsonArray{u"support@talmeo.fr"_s});
}

// Before the wizard sends by SMTP, the connection is tried with the stored settings, the store's editor offered
// while the try fails; the try sends nothing.
TEST_F(CourrierAssistance, LaVerificationSmtpOuvreLEditeurDuStockage) {
  TServeurSmtpEssai smtp;
  if (!smtp.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  const boites_essai::TEnregistrementBoites boites;
  TStockageRecenseEssai recense(FDossier.path(), FAttente);
  recense.Editeur->Valides = TStockageRecenseEssai::Complets(smtp.Port());
  auto courrier = Courrier(SME_PermettreChoix);
  courrier->SetMethodeEnvoi(TCourrierAssistanceSimple::me_Smtp);
  // Reponses is still empty, so the editor's opening counts as cancelled and the check fails after
  // one box.
  EXPECT_FALSE(courrier->VerifierConnectionInternet());
  recense.Editeur->Reponses = {true};
  EXPECT_TRUE(courrier->VerifierConnectionInternet());
  EXPECT_EQ(recense.Editeur->Options, (QList<uint8_t>{1, 1}));
  // Title and message are separated by the bar, so nothing before it means no title. The two boxes
  // match the two openings: the cancelled check, then the one where the editor validates and the
  // new try succeeds.
  EXPECT_EQ(boites.Textes(), (QStringList{u"|Les paramètres d'envoi des e-mails sont incomplets."_s,
                                          u"|Les paramètres d'envoi des e-mails sont incomplets."_s}));
  // The validated settings were kept by the store: the third check succeeds at the first try, and
  // the count of openings stays at 2.
  EXPECT_TRUE(courrier->VerifierConnectionInternet());
  EXPECT_EQ(recense.Editeur->Options.size(), 2);
  EXPECT_TRUE(smtp.Journal().isEmpty());
}

}  // namespace courrier_assistance_essai
