/*
 * Checks the sending of a support request with its attachments, from the reading of single replies
 * up to whole exchanges with a test service on loopback. In an exchange, attachments go first as
 * PUT requests, cut into chunks when large; the identifiers returned are written into the mail,
 * which leaves last as a POST. The tests judge an exchange by the result returned, by the journal
 * of requests kept by the service and, in some cases, by the recorded progress. The fixture sets
 * up the registry files and the certificate store first, then a test starts the service, and only
 * then asks for a client, since the client takes the service's address when it is built.
 */
#include "Assistance/GestionContactAssistance.h"

#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "ProgressionEnregistreuse.h"
#include "equipement/ServeurAssistanceEssai.h"

#include <QBuffer>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace gestion_contact_essai {

// A device that claims more bytes than it gives.
class TFluxTronque : public QBuffer {
 public:
  // With 300000 bytes of data it announces 301000, while reading still stops at the real end.
  qint64 size() const override { return QBuffer::size() + 1000; }
};

// Fills the buffer with a repeatable pattern, 3, 10, 17 and so on, cut to one byte. As 7 is odd,
// the pattern goes through all 256 values before it repeats.
QByteArray Octets(qsizetype ATaille) {
  QByteArray octets(ATaille, '\0');
  for (qsizetype i = 0; i < ATaille; ++i) octets[i] = static_cast<char>(i * 7 + 3);
  return octets;
}

TEST(ResultatContactAssistance, TexteAvecLesPiecesJointesRefusees) {
  TResultatContactAssistance une;
  une.SetMessageSucces(u"Votre demande a été envoyée avec succès."_s);
  une.AjouterRefus(u"scan.pdf"_s, u"X"_s);
  EXPECT_FALSE(une.EstErreur());
  // One refusal takes the singular sentence, several take the plural. Each name sits on its own
  // line after a tab, followed by its reason.
  EXPECT_EQ(une.GetTexte(), u"Votre demande a été envoyée avec succès.\r\nLa pièce jointe suivante n'a pas été "
                            "envoyée :\r\n\tscan.pdf : X"_s);
  TResultatContactAssistance deux;
  deux.SetMessageSucces(u"S"_s);
  deux.AjouterRefus(u"b.txt"_s, {});
  deux.AjouterRefus(u"a.txt"_s, {});
  deux.AjouterRefus(u"b.txt"_s, {});
  // The names come out sorted and without duplicates: b, a, b gives a then b. An empty reason
  // still leaves the separator after the name.
  EXPECT_EQ(deux.GetTexte(), u"S\r\nLes pièces jointes suivantes n'ont pas été envoyées :\r\n\ta.txt : \r\n\tb.txt : "_s);
  // An error shows its message alone.
  deux.SetMessageErreur(u"E"_s);
  EXPECT_TRUE(deux.EstErreur());
  EXPECT_EQ(deux.GetTexte(), u"E"_s);
}

struct CasReponseMail {
  const char* Reponse;
  const char16_t* Erreur;  // none: success
};

// Statuses 1, 2, 3 and 5 raise an exception, with the address or the service's own text in the
// message where there is one. Anything else counts as success: status 0, an unknown status 7, an
// empty reply, HTML, or JSON that is not an object.
TEST(ReponseMailAssistance, LeStatutDecide) {
  for (const CasReponseMail& c :
       {CasReponseMail{R"({"Statut":3,"Adresse":"A"})", u"Impossible d'envoyer le courrier à l'adresse A"},
        CasReponseMail{R"({"Statut":5,"Adresse":"B"})", u"Impossible d'envoyer le courrier à l'adresse B"},
        CasReponseMail{R"({"Statut":2})", u"Impossible de se connecter à la base de données assistance"},
        CasReponseMail{R"({"Statut":1,"Exception":"Refus"})", u"Refus"}, CasReponseMail{R"({"Statut":0})", nullptr},
        CasReponseMail{R"({"Statut":7})", nullptr}, CasReponseMail{"<html>erreur</html>", nullptr},
        CasReponseMail{"", nullptr}, CasReponseMail{"[1]", nullptr}}) {
    try {
      TGestionContactAssistance::LireReponseMail(c.Reponse);
      // Reached only when nothing was thrown, so it fails for a case that expected an error.
      EXPECT_EQ(c.Erreur, nullptr) << c.Reponse;
    } catch (const Exception& e) {
      ASSERT_NE(c.Erreur, nullptr) << c.Reponse;
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.Erreur));
    }
  }
}

TEST(ReponseUploadAssistance, IdentifiantOuRefus) {
  TResultatContactAssistance resultat;
  TPieceJointeAssistance piece;
  piece.NomFichier = u"a.txt"_s;
  // An empty identifier leaves the attachment untouched: it keeps the name a.txt and does not take
  // the n of the reply.
  TGestionContactAssistance::LireReponseUpload(R"({"Statut":0,"UploadStatus":0,"NomFichier":"n","IdentifiantFichier":""})",
                                               piece, resultat);
  EXPECT_EQ(piece.NomFichier, u"a.txt"_s);
  TGestionContactAssistance::LireReponseUpload(R"({"Statut":0,"NomFichier":"n","IdentifiantFichier":"i"})", piece,
                                               resultat);
  // With an identifier present, the service's name replaces the local one, and later messages use
  // it.
  EXPECT_EQ(piece.NomFichier, u"n"_s);
  EXPECT_EQ(piece.Identifiant, u"i"_s);
  resultat.SetMessageSucces(u"S"_s);
  // Neither of the first two replies added a refusal, otherwise the text would go on after the S.
  EXPECT_EQ(resultat.GetTexte(), u"S"_s);
  TGestionContactAssistance::LireReponseUpload("pas du JSON", piece, resultat);
  TGestionContactAssistance::LireReponseUpload(R"({"Statut":1})", piece, resultat);
  // The refusal is filed under n, the name taken from the earlier reply. Refusals of the same name
  // are listed once, hence the singular sentence after two bad replies.
  EXPECT_EQ(resultat.GetTexte(), u"S\r\nLa pièce jointe suivante n'a pas été envoyée :\r\n\tn : "_s);
}

TEST(GestionContactAssistance, CleApiEtEntetes) {
  const QString cle = QString::fromUtf16(CleApiAssistanceParDefaut);
  // Only the form of the default key is checked: its length and its upper-case hexadecimal digits,
  // which can go into a header unchanged.
  EXPECT_EQ(cle.size(), 116);
  EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]+$"_s).match(cle).hasMatch());
  // Carriage returns and line feeds are removed and the rest is kept, so a value cannot open a
  // header line of its own.
  EXPECT_EQ(TGestionContactAssistance::ValeurEntete(u"a\r\nX-Faux: 1\nb"_s), u"aX-Faux: 1b"_s);
}

TEST(MailAssistance, JSONEtPiecesJointesDeMemeNom) {
  TMailAssistance mail;
  mail.Sujet = u"S"_s;
  mail.Description = u"<p>é</p>"_s;
  QBuffer premier, second;
  premier.setData("premier");
  second.setData("second plus long");
  premier.open(QIODevice::ReadOnly);
  second.open(QIODevice::ReadOnly);
  mail.AjouterFlux(u"a.zip"_s, &premier);
  // A second attachment of the same name is ignored: the list keeps one entry and the total stays
  // at 7, the length of the first content.
  mail.AjouterFlux(u"a.zip"_s, &second);
  ASSERT_EQ(mail.ListePJ().size(), 1u);
  EXPECT_EQ(mail.TailleTotale(), 7);
  EXPECT_EQ(mail.ListePJ().front()->FluxFichier()->readAll(), QByteArray("premier"));
  // No identifier yet: no "PiecesJointes".
  EXPECT_EQ(TJSONUtilitaire::ToStr(mail.JSONValue().get()),
            uR"({"AdresseExpediteur":"","AdresseDestinataire":"","ClientId":"","NomProduit":"","Sujet":"S","Corps":"<p>é</p>"})"_s);
  // An attachment enters the JSON only once it has an identifier, that is after a successful
  // upload.
  mail.ListePJ().front()->Identifiant = u"id"_s;
  EXPECT_TRUE(TJSONUtilitaire::ToStr(mail.JSONValue().get()).endsWith(uR"("PiecesJointes":[{"Nom":"a.zip","Identifiant":"id"}]})"_s));
}

// The service on loopback, trusted through the test authority.
class ContactAssistance : public AvecMagasinsTemporaires {
 protected:
  // The base goes first, then its folder receives the registry files. The test authority is added
  // to the ROOT store before any connection, because the service presents a certificate that must
  // chain up to it.
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  }
  // Undoes the setup in reverse: the registry lets go of its files before the base cleans up.
  void TearDown() override {
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    AvecMagasinsTemporaires::TearDown();
  }
  // The service is given the key that CleApi returns at this moment, so a test that changes the
  // setting must do so before starting it. The argument selects how the service answers the mail;
  // false means that it did not start.
  bool Demarrer(const QString& AReponseMail) {
    const TypeCertificatTest& c = JeuCommun().Serveur;
    return FServeur.Demarrer(c.Pem(), c.PemCle(), TGestionContactAssistance::CleApi(), AReponseMail);
  }
  // Reads the address of the service when called, so Demarrer has to come first.
  std::unique_ptr<TGestionContactAssistance> Client() {
    return std::make_unique<TGestionContactAssistance>(FSessions, FAttente, FServeur.Url());
  }
  // Picks the requests of one method and keeps them in the order of the journal.
  QList<QJsonObject> Requetes(const QString& AMethode) const {
    QList<QJsonObject> r;
    for (const QJsonObject& o : FServeur.Journal())
      if (o[u"methode"_s].toString() == AMethode) r << o;
    return r;
  }

  TServeurAssistanceEssai FServeur;
  IPtr<ISessionsClientsHttp> FSessions{CreerInterface<TSessionsClientsHttpEssai>()};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
};

// The three sizes cover the three ways of sending: 600000 bytes make chunks of 262144, 262144 and
// 75712, 1000 bytes go in a single request, and an empty content is not sent at all.
TEST_F(ContactAssistance, TroisMorceauxUnSeulEtAucunPuisLeMailAvecLeCookie) {
  if (!Demarrer(u"ok"_s)) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  TMailAssistance mail;
  mail.Sujet = u"Sujet"_s;
  for (const auto& [nom, taille] : {std::pair{u"gros.bin"_s, 600000}, std::pair{u"petit.txt"_s, 1000},
                                    std::pair{u"vide.txt"_s, 0}}) {
    // The buffer is destroyed at the end of each turn, well before the sending, so the mail has to
    // hold the content on its own.
    QBuffer b;
    b.setData(Octets(taille));
    b.open(QIODevice::ReadOnly);
    mail.AjouterFlux(nom, &b);
  }
  const auto client = Client();
  const auto progression = CreerInterface<TProgressionEnregistreuse>();
  client->SetProgression(IPtr<IProgression>(progression));
  const IPtr<IResultat> resultat = client->EnvoyerAttente(mail);
  // A determinate window over the whole size, then each chunk's position within its attachment.
  EXPECT_EQ(progression->Options, TQzPatienceOptions{QzPOAvecInterruption});
  EXPECT_EQ(progression->Titres, QStringList{u"Envoi de votre demande en cours"_s});
  // The maximum is the sum of the three sizes, 600000 + 1000 + 0.
  EXPECT_EQ(progression->Maximums.value(0), 601000);
  EXPECT_EQ(progression->Valeurs, (QList<int32_t>{0, 262144, 524288, 0}));
  // One entry for each chunk; the empty attachment has none and never appears.
  EXPECT_EQ(progression->Textes, (QStringList{u"gros.bin"_s, u"gros.bin"_s, u"gros.bin"_s, u"petit.txt"_s}));
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << resultat->GetTexte().toStdString();
  EXPECT_EQ(resultat->GetTexte(), u"Votre demande a été envoyée avec succès."_s);

  const QList<QJsonObject> puts = Requetes(u"PUT"_s);
  ASSERT_EQ(puts.size(), 4);
  // The end of a range is inclusive: the first chunk of 262144 bytes ends at 262143 and the next
  // one starts at 262144.
  const QStringList plages{u"bytes 0-262143/600000"_s, u"bytes 262144-524287/600000"_s,
                           u"bytes 524288-599999/600000"_s};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject entetes = puts[i][u"entetes"_s].toObject();
    EXPECT_EQ(entetes[u"Content-Range"_s].toString(), plages[i]);
    EXPECT_EQ(entetes[u"X-Upload-Content-Name"_s].toString(), u"gros.bin"_s);
    EXPECT_EQ(entetes[u"Content-Type"_s].toString(), u"application/octet-stream"_s);
  }
  // The first request has no cookie to send. Each later chunk returns the one set by the reply
  // before it, which lets the service link the chunks together.
  EXPECT_FALSE(puts[0][u"entetes"_s].toObject().contains(u"Cookie"_s));
  EXPECT_EQ(puts[1][u"entetes"_s].toObject()[u"Cookie"_s].toString(), u"session=grosbin-262144"_s);
  EXPECT_EQ(puts[2][u"entetes"_s].toObject()[u"Cookie"_s].toString(), u"session=grosbin-524288"_s);
  // An attachment that fits in one chunk is sent whole, without a range.
  EXPECT_FALSE(puts[3][u"entetes"_s].toObject().contains(u"Content-Range"_s));
  EXPECT_EQ(puts[3][u"taille"_s].toInt(), 1000);

  const QList<QJsonObject> posts = Requetes(u"POST"_s);
  ASSERT_EQ(posts.size(), 1);
  const QJsonObject entetes = posts[0][u"entetes"_s].toObject();
  // The mail still carries the last cookie received during the upload of the large file.
  EXPECT_EQ(entetes[u"Cookie"_s].toString(), u"session=grosbin-524288"_s);
  EXPECT_EQ(entetes[u"Content-Type"_s].toString(), u"application/json; charset=utf-8"_s);
  const QJsonObject corps = QJsonDocument::fromJson(posts[0][u"corps"_s].toString().toUtf8()).object();
  EXPECT_EQ(corps[u"Sujet"_s].toString(), u"Sujet"_s);
  const QJsonArray pieces = corps[u"PiecesJointes"_s].toArray();
  // The empty attachment was never uploaded, so it has no identifier and is left out. The other
  // names are those returned by the service, not the local ones.
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_EQ(pieces[0].toObject()[u"Nom"_s].toString(), u"stocke-gros.bin"_s);
  EXPECT_EQ(pieces[0].toObject()[u"Identifiant"_s].toString(), u"id-gros.bin"_s);
}

TEST_F(ContactAssistance, UnePieceInfecteeEstNommeeSousLeSucces) {
  if (!Demarrer(u"ok"_s)) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  TMailAssistance mail;
  QBuffer b;
  b.setData("contenu");
  b.open(QIODevice::ReadOnly);
  mail.AjouterFlux(u"infecte.doc"_s, &b);
  mail.AjouterFlux(u"refuse\r\nX-Injecte: 1.txt"_s, &b);
  const IPtr<IResultat> resultat = Client()->EnvoyerAttente(mail);
  // A refused attachment does not make the sending fail; the mail still leaves and the refusals
  // are listed under the success message.
  EXPECT_FALSE(resultat->EstErreur());
  // The message keeps the name as it was given, line break included; only the header value is
  // stripped. The reason X belongs to the first file, and the second has none.
  EXPECT_EQ(resultat->GetTexte(), u"Votre demande a été envoyée avec succès.\r\nLes pièces jointes suivantes n'ont "
                                  "pas été envoyées :\r\n\tinfecte.doc : X\r\n\trefuse\r\nX-Injecte: 1.txt : "_s);
  // The name went on one header line.
  for (const QJsonObject& put : Requetes(u"PUT"_s))
    EXPECT_FALSE(put[u"entetes"_s].toObject().contains(u"X-Injecte"_s));
  // Neither attachment has an identifier: the mail names none.
  const QJsonObject corps =
      QJsonDocument::fromJson(Requetes(u"POST"_s).value(0)[u"corps"_s].toString().toUtf8()).object();
  EXPECT_FALSE(corps.contains(u"PiecesJointes"_s));
}

struct CasMailRefuse {
  const char16_t* Mode;
  const char16_t* Texte;  // none: success
};

// Runs the reply rules through a whole exchange. An error from the service is placed under a
// general sentence, while an unreadable HTML reply is still reported as a success.
TEST_F(ContactAssistance, LaReponseDuMailDecide) {
  for (const CasMailRefuse& c :
       {CasMailRefuse{u"statut3", u"Votre demande n'a pas pu être envoyée.\r\nImpossible d'envoyer le courrier à "
                                  "l'adresse A"},
        CasMailRefuse{u"statut1", u"Votre demande n'a pas pu être envoyée.\r\nRefus du service"},
        CasMailRefuse{u"html", nullptr}}) {
    // The answer to the mail is chosen when the service starts, so each case needs a service of
    // its own instead of the fixture's.
    TServeurAssistanceEssai serveur;
    const TypeCertificatTest& cert = JeuCommun().Serveur;
    if (!serveur.Demarrer(cert.Pem(), cert.PemCle(), TGestionContactAssistance::CleApi(), QString::fromUtf16(c.Mode)))
      GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
    // A mail with no attachment and no text is enough here: it goes straight to the POST.
    TMailAssistance mail;
    TGestionContactAssistance client(FSessions, FAttente, serveur.Url());
    const IPtr<IResultat> resultat = client.EnvoyerAttente(mail);
    EXPECT_EQ(resultat->EstErreur(), c.Texte != nullptr);
    EXPECT_EQ(resultat->GetTexte(),
              c.Texte ? QString::fromUtf16(c.Texte) : u"Votre demande a été envoyée avec succès."_s);
  }
}

// A content short of its size ends the sending with an error instead of sending empty chunks forever.
TEST_F(ContactAssistance, UnFluxPlusCourtQueSaTailleFinitEnErreur) {
  if (!Demarrer(u"ok"_s)) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  auto flux = std::make_unique<TFluxTronque>();
  // The data must be set before the device is opened, as QBuffer refuses to change it afterwards.
  flux->setData(Octets(300000));
  flux->open(QIODevice::ReadOnly);
  TMailAssistance mail;
  mail.AjouterPieceJointe(TPieceJointeAssistance::CreerPieceJointeSurFlux(u"court.bin"_s, std::move(flux)));
  const IPtr<IResultat> resultat = Client()->EnvoyerAttente(mail);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetTexte(), u"Votre demande n'a pas pu être envoyée.\r\nLa pièce jointe « court.bin » est "
                                  "plus courte que sa taille annoncée."_s);
  // Of the 301000 bytes announced, 262144 then 37856 are sent; the third read gives nothing and
  // ends the sending. The mail itself must not leave after such a failure.
  EXPECT_EQ(Requetes(u"PUT"_s).size(), 2);
  EXPECT_TRUE(Requetes(u"POST"_s).isEmpty());
}

// A content beyond 2 GiB: the total is counted in 64 bits and the gauge, whose values are 32-bit, counts in units
// that keep every value positive and in proportion; the chunks name their 64-bit range.
TEST_F(ContactAssistance, AuDelaDeDeuxGioLaJaugeResteJuste) {
  if (!Demarrer(u"ok"_s)) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  class TFluxGeant : public QBuffer {
   public:
    // Announces 3 GiB without allocating them; only the 300000 bytes set below can be read.
    qint64 size() const override { return int64_t{3221225472}; }
  };
  auto flux = std::make_unique<TFluxGeant>();
  flux->setData(Octets(300000));
  flux->open(QIODevice::ReadOnly);
  TMailAssistance mail;
  mail.AjouterPieceJointe(TPieceJointeAssistance::CreerPieceJointeSurFlux(u"base.zip"_s, std::move(flux)));
  EXPECT_EQ(mail.TailleTotale(), int64_t{3221225472});
  const auto client = Client();
  const auto progression = CreerInterface<TProgressionEnregistreuse>();
  client->SetProgression(IPtr<IProgression>(progression));
  // The device gives far less than it claims: the sending stops after the bytes it has.
  EXPECT_TRUE(client->EnvoyerAttente(mail)->EstErreur());
  // 3221225472 exceeds the 32-bit limit of 2147483647, so it is halved to 1610612736. The maximum
  // must be the same at each update, or the gauge would jump.
  EXPECT_EQ(progression->Maximums, (QList<int32_t>{1610612736, 1610612736, 1610612736, 1610612736}));
  // Positions are halved like the maximum: 262144 gives 131072 and 300000 gives 150000. The third
  // position is shown before the read that finds nothing, hence three values for two requests.
  EXPECT_EQ(progression->Valeurs, (QList<int32_t>{0, 131072, 150000}));
  const QList<QJsonObject> puts = Requetes(u"PUT"_s);
  ASSERT_EQ(puts.size(), 2);
  EXPECT_EQ(puts[1][u"entetes"_s].toObject()[u"Content-Range"_s].toString(), u"bytes 262144-299999/3221225472"_s);
  // A total of 2^40 is brought down to 2^30, the largest power of two that fits in 32 signed bits.
  // The expected value is written as max / 2 + 1 so that it does not overflow itself.
  EXPECT_EQ(TGestionContactAssistance::ValeurProgression(int64_t{1} << 40, int64_t{1} << 40),
            std::numeric_limits<int32_t>::max() / 2 + 1);
}

// The key is a setting of the machine; the service refuses any other.
TEST_F(ContactAssistance, LaCleApiEstUnReglage) {
  // The setting is written before the service starts, because Demarrer passes the current key on
  // to it.
  ASSERT_TRUE(TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance)));
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                             QString::fromUtf16(ReglageCleApiAssistance), u"ABCDEF"_s));
  EXPECT_EQ(TGestionContactAssistance::CleApi(), u"ABCDEF"_s);
  if (!Demarrer(u"ok"_s)) GTEST_FAIL() << "le service d'essai ne démarre pas (python3 et tests/fixtures)";
  TMailAssistance mail;
  EXPECT_FALSE(Client()->EnvoyerAttente(mail)->EstErreur());
  // The header shows that the client sent the configured key and not the default one.
  EXPECT_EQ(Requetes(u"POST"_s).value(0)[u"entetes"_s].toObject()[u"Api-Key"_s].toString(), u"ABCDEF"_s);
}

}  // namespace gestion_contact_essai
