// The messaging settings frame, the SMTP settings form and the OAuth settings form, driven as a user would, the
// server query against aiosmtpd on loopback.
#include "Courrier/FicheConfigOAuthSmtp.h"
#include "Courrier/FicheConfigurationSmtp.h"
#include "Courrier/FrameParametresMessagerie.h"

#include "Application/ImplInformationApplication.h"
#include "Application/LiensDocumentation.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/TickCount.h"
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GenerateurCertificats.h"
#include "ServeurSmtpEssai.h"
#include "../ServeursAdministres/BoitesMessagesEssai.h"
#include "support/BoitesEnregistrees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QGroupBox>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace formes_messagerie_essai {

// A profile service of the console's side whose list is given, or that fails.
class TProfilsEssai : public TObjetInterfacable, public IServiceProfilsMessagerie {
  ORQ_INTERFACES(TProfilsEssai, TObjetInterfacable, IServiceProfilsMessagerie)

 public:
  // The object frees itself when its last interface reference goes, so a test creates it with
  // CreerInterface and holds it by a counted pointer, not on the stack.
  TProfilsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Echec is looked at before Liste, so a service set to fail throws even when its list is filled;
  // otherwise the caller gets a copy in the order the test gave.
  TArrayProfilMessagerie RecupererListe() override {
    if (Echec) throw Exception(u"Service indisponible"_s);
    return Liste;
  }
  // The three writes do nothing, so Liste changes only when the test itself touches it.
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const QString&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const QString&) override {}
  TArrayProfilMessagerie Liste;
  // Read again at each call, so a test can switch it between two forms that share the same
  // service.
  bool Echec = false;
};

// The fixture brings up temporary stores, recorded message boxes, and one set of application
// information, HTTP sessions and wait object that its frames share. Parametres() gives a complete
// configuration from which each test departs by one or two fields, and Frame() builds the frame on
// it. The members with initialisers are built by the constructor, before SetUp() opens the
// temporary stores.
class FormesMessagerie : public AvecMagasinsTemporaires {
 protected:
  // The base comes first because the certificate added on the next line must land in the temporary
  // store. That authority belongs to the same certificate set as the server certificate which the
  // STARTTLS tests give to their server.
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
    Boites = std::make_unique<TServiceBoitesMessagesEssai>();
    // A second reference to the recorder owned by the service: tests read the messages and
    // questions from it, and set ReponseOui before the action that will ask.
    Messages = Boites->Boites;
  }
  // The reverse order of SetUp(): the box service goes while the base's temporary stores are still
  // there.
  void TearDown() override {
    Boites.reset();
    AvecMagasinsTemporaires::TearDown();
  }
  // No identifier is set, so the frame falls back on the sender's address. The timeout of 45500 ms
  // is not a whole number of seconds, which shows what the frame does with the remainder.
  // Confirmes is set on the sender account alone, not on the SMTP settings.
  static TypeParametresSmtp Parametres() {
    TypeParametresSmtp p = ParametresSmtpParDefaut();
    TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
    compte.NomEtAdresse.Nom = u"Vie scolaire"_s;
    compte.NomEtAdresse.Adresse = u"vie.scolaire@college.test"_s;
    compte.Confirmes = true;
    p.ComptesExpediteur.AjouterInfoExpediteur(compte);
    p.ConfigSmtp.NomServeur = u"smtp.college.test"_s;
    p.ConfigSmtp.NomClient = u"poste.college.test"_s;
    p.ConfigSmtp.AvecAuthentification = true;
    p.ConfigSmtp.TimeOut = 45500;
    return p;
  }
  // The settings of a peer on loopback at that port.
  static TypeParametresSmtp ParametresLocaux(uint16_t APort) {
    // Only the server's name and port change; authentication stays required, so a query also has
    // to settle which kind of authentication to use.
    TypeParametresSmtp p = Parametres();
    p.ConfigSmtp.NomServeur = u"localhost"_s;
    p.ConfigSmtp.PortTcpServeur = APort;
    return p;
  }
  // The frame has no parent widget, so the returned pointer is its only owner. AAnciennesTLS
  // decides whether the box accepting old TLS versions is offered; left false, the box is hidden
  // and its value reads back as false.
  std::unique_ptr<TFrameParametresMessagerie> Frame(const TypeParametresSmtp& AParametres, bool AAnciennesTLS = false) {
    return std::make_unique<TFrameParametresMessagerie>(nullptr, Info, Sessions, Attente, AParametres, AAnciennesTLS);
  }

  std::unique_ptr<TServiceBoitesMessagesEssai> Boites;
  IPtr<TBoitesMessagesEssai> Messages;
  // The documentation link is built from these values: version 2025.1.0.3 and France come out as
  // "version=2025.1.0.3&distrib=FR".
  IPtr<IInformationApplication> Info{CreerInterface<TInformationApplication>(
      u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 0, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune)};
  IPtr<ISessionsClientsHttp> Sessions{CreerInterface<TSessionsClientsHttpEssai>()};
  // Tests read the outcome on the line after Interroger(), so the wait object given here has to
  // hold that call until the query has ended.
  IPtr<IAttente> Attente{CreerInterface<TAttenteBloquante>()};
};

}  // namespace formes_messagerie_essai

using namespace formes_messagerie_essai;

TEST_F(FormesMessagerie, LeCadreChargeEtRelitLaConfiguration) {
  TypeParametresSmtp p = Parametres();
  // Stored as true while the frame is built without offering the box: the reading below gives
  // false, so an acceptance the user cannot see is not carried over.
  p.ConfigSmtp.AccepterAnciennesVersionsTLS = true;
  auto frame = Frame(p);
  // 45500 ms is 45.5 s; the label keeps the whole seconds, 45.
  EXPECT_EQ(frame->LabelValeurTimeout->text(), u"45 secondes"_s);
  // Without identifier, the sender's address.
  EXPECT_EQ(frame->EditNomCompteSMTP->text(), u"vie.scolaire@college.test"_s);
  // isHidden() and not isVisible(): the frame has not been shown, and every child of an unshown
  // widget reports itself as not visible.
  EXPECT_TRUE(frame->cbAccepterAnciennesVersionsTLS->isHidden());
  EXPECT_EQ(frame->lbOAuth->text(), u"Il n'y a pas de jeton OAuth pour l'instant"_s);
  const TypeConfigSmtp lue = frame->LireConfiguration();
  // The value is rebuilt from the seconds displayed, 45 x 1000 = 45000, so the 500 ms of the
  // stored value are lost on a plain load and read.
  EXPECT_EQ(lue.TimeOut, 45000);
  // The fallback is more than a display: the sender's address comes back as the identifier itself.
  EXPECT_EQ(lue.Identifiant.EnClair(), u"vie.scolaire@college.test"_s);
  EXPECT_FALSE(lue.AccepterAnciennesVersionsTLS);
  // Reading the frame is what marks the SMTP settings as confirmed.
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_EQ(lue.NomServeur, u"smtp.college.test"_s);

  // Offered, the box shows the stored value and reads it back.
  auto avec = Frame(p, true);
  EXPECT_FALSE(avec->cbAccepterAnciennesVersionsTLS->isHidden());
  EXPECT_TRUE(avec->LireConfiguration().AccepterAnciennesVersionsTLS);
}

// Verifier() stops at the first missing field, one message a call. The first call lacks only the
// identifier. The second lacks both the identifier and the server and names the server, which
// shows that the server is checked first; two messages are expected, not three.
TEST_F(FormesMessagerie, LaValidationNommeLeChampManquant) {
  auto frame = Frame(Parametres());
  frame->EditNomCompteSMTP->clear();
  EXPECT_FALSE(frame->Verifier());
  frame->EditSmtp->clear();
  EXPECT_FALSE(frame->Verifier());
  EXPECT_EQ(Messages->Messages,
            (QStringList{u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP."_s,
                         u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique "
                         "\"Courrier sortant (SMTP)\"."_s}));
  // Looked at while the server's name is still empty: the configuration group cannot be used in
  // that state.
  EXPECT_FALSE(frame->gbConfig->isEnabled());
}

TEST_F(FormesMessagerie, LeBoutonOAuthProposeLeScenarioAvecShiftCtrl) {
  auto frame = Frame(Parametres());
  QList<bool> choix;
  // Stands in for the modal OAuth form, which would otherwise wait for a user. AChoix tells
  // whether the scenario choice is offered; returning true means the form was accepted, and the
  // frame then takes AResultat as its OAuth configuration.
  frame->EditerConfigOAuth = [&](const TypeParametresSmtp&, bool AChoix, TypeConfigOAuthSmtp& AResultat) {
    choix << AChoix;
    AResultat.AvecJetons = true;
    return true;
  };
  // The modifiers are compared exactly: Shift+Ctrl gives true, while Shift+Ctrl+Alt gives false
  // like no key at all, hence false, true, false.
  frame->EditerOAuth(Qt::NoModifier);
  frame->EditerOAuth(Qt::ShiftModifier | Qt::ControlModifier);
  frame->EditerOAuth(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(choix, (QList<bool>{false, true, false}));
  EXPECT_EQ(frame->lbOAuth->text(), u"Il y a un jeton d'accès et un jeton d'actualisation OAuth."_s);
  EXPECT_TRUE(frame->Configuration().ConfigOAuth.AvecJetons);
}

TEST_F(FormesMessagerie, LInterrogationDuServeurChargeCeQuElleATrouve) {
  const TypeCertificatTest& c = JeuCommun().Serveur;
  TServeurSmtpEssai serveur;
  // GTEST_FAIL() returns from the test, so a machine without the Python server shows a failure,
  // not a skipped test, and the lines below can rely on a listening port.
  if (!serveur.Demarrer(u"starttls"_s, c.Pem(), c.PemCle())) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp p = ParametresLocaux(serveur.Port());
  auto frame = Frame(p);
  QStringList fins;
  QString traceOuverte;
  // With this callback set, the end of the query lands in the list and not in a message box.
  frame->MontrerFinInterrogation = [&](const QString& AMessage, bool) { fins << AMessage; };
  frame->OuvrirTrace = [&](const QString& AChemin) { traceOuverte = AChemin; };
  // Shift and Ctrl held together make the query hand its trace file to OuvrirTrace; the tests that
  // pass Qt::NoModifier leave that callback unset.
  frame->Interroger(Qt::ShiftModifier | Qt::ControlModifier);
  // An ASSERT, because fins[0] is read next and would be out of range on an empty list.
  ASSERT_EQ(fins.size(), 1);
  EXPECT_EQ(fins[0], u"La communication a été établie avec succès."_s);
  // STARTTLS offered on that port: encryption on demand of the server.
  EXPECT_TRUE(frame->cbChiffrement->Checked());
  EXPECT_TRUE(frame->rbTLSExplicite->Checked());
  EXPECT_FALSE(frame->cbAccepterAnciennesVersionsTLS->Checked());
  ASSERT_FALSE(traceOuverte.isEmpty());
  EXPECT_TRUE(traceOuverte.endsWith(u"/InterrogateurServeur.log"_s));
  // In the user's private folder (below), never straight in the shared temporary one.
  EXPECT_NE(QFileInfo(traceOuverte).absolutePath(), QDir(QDir::tempPath()).absolutePath()) << qPrintable(traceOuverte);
  // The mask 0777 drops the file type bits that stat() puts in st_mode. What remains must be 0600
  // for the file, read and write for its owner alone, and 0700 for its folder, which nobody else
  // may list or enter.
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(traceOuverte).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(traceOuverte).absolutePath()).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  // "EHLO" proves that the exchange was recorded. "AUTH PLAIN " with its trailing space is the
  // start of the command as a client sends it with its credentials, which base64 only encodes, so
  // it must not reach the trace.
  QFile trace(traceOuverte);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QByteArray contenu = trace.readAll();
  EXPECT_TRUE(contenu.contains("EHLO")) << contenu.toStdString();
  EXPECT_FALSE(contenu.contains("AUTH PLAIN ")) << contenu.toStdString();
}

TEST_F(FormesMessagerie, LInterrogationChoisitOAuthQuandSeulsLesMecanismesOAuthSontProposes) {
  const TypeCertificatTest& c = JeuCommun().Serveur;
  // Each turn leaves the server one family of mechanisms. Excluding PLAIN and LOGIN leaves OAuth,
  // so oauth is true; excluding XOAUTH2 and OAUTHBEARER leaves the password, so it is false.
  for (const auto& [exclus, oauth] : {std::pair{u"PLAIN,LOGIN"_s, true}, std::pair{u"XOAUTH2,OAUTHBEARER"_s, false}}) {
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(u"starttls"_s, c.Pem(), c.PemCle(), exclus)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
    TypeParametresSmtp p = ParametresLocaux(serveur.Port());
    // The frame starts on the opposite of what is expected, so the radio buttons come out right
    // only if the query itself moved them. In the first turn it starts on the password and must
    // end on OAuth.
    p.ConfigSmtp.GenreAuthentification = oauth ? gasIdentifiantMotDePasse : gasOAuth;
    auto frame = Frame(p);
    QStringList fins;
    frame->MontrerFinInterrogation = [&](const QString& AMessage, bool) { fins << AMessage; };
    frame->Interroger(Qt::NoModifier);
    EXPECT_EQ(fins, QStringList{u"La communication a été établie avec succès."_s}) << exclus.toStdString();
    EXPECT_EQ(frame->rbOAuth->Checked(), oauth) << exclus.toStdString();
    EXPECT_EQ(frame->rbIdMdp->Checked(), !oauth) << exclus.toStdString();
  }
}

TEST_F(FormesMessagerie, UneInterrogationQuiEchoueMontreSonErreur) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.NomServeur = u"localhost"_s;
  // The test counts on nothing listening on port 1 of the loopback, so the connection fails
  // without a test server.
  p.ConfigSmtp.PortTcpServeur = 1;
  auto frame = Frame(p);
  QStringList fins;
  frame->MontrerFinInterrogation = [&](const QString& AMessage, bool AErreur) {
    EXPECT_TRUE(AErreur);
    fins << AMessage;
  };
  frame->Interroger(Qt::NoModifier);
  ASSERT_EQ(fins.size(), 1);
  // The wording depends on the cause of the failure, so only what holds for any cause is checked:
  // a text that exists and is not the success message.
  EXPECT_NE(fins[0], u"La communication a été établie avec succès."_s);
  EXPECT_FALSE(fins[0].isEmpty());
}

// A standard server answers "501" to an EHLO without a name: an empty "Nom du poste transmis" means the machine's
// name, which the query sends, and the field stays empty.
TEST_F(FormesMessagerie, LInterrogationAvecUnNomDePosteVideEnvoieLeNomDeLaMachine) {
  const TypeCertificatTest& c = JeuCommun().Serveur;
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"starttls"_s, c.Pem(), c.PemCle())) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp p = ParametresLocaux(serveur.Port());
  p.ConfigSmtp.NomClient.clear();
  auto frame = Frame(p);
  // The field is not filled with the machine's name when the frame loads; without this check, the
  // last line would not show that the query left the field as it was.
  ASSERT_TRUE(frame->EditNomClient->text().isEmpty());
  QStringList fins;
  frame->MontrerFinInterrogation = [&](const QString& AMessage, bool AErreur) {
    EXPECT_FALSE(AErreur);
    fins << AMessage;
  };
  frame->Interroger(Qt::NoModifier);
  // The server's success is the proof that a name was sent, since it would have refused an EHLO
  // without one.
  EXPECT_EQ(fins, QStringList{u"La communication a été établie avec succès."_s});
  EXPECT_TRUE(frame->EditNomClient->text().isEmpty());
}

// A success is an information box, a failure an error box (an alert), both through the real boxes.
TEST_F(FormesMessagerie, LaFinDeLInterrogationEstUneInformationOuUneErreur) {
  const TypeCertificatTest& c = JeuCommun().Serveur;
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"starttls"_s, c.Pem(), c.PemCle())) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  // MontrerFinInterrogation is left unset here, so the frame goes through the application's
  // message boxes. The recorder pushed on their stack catches them, and no real box waits for a
  // click.
  auto boites = CreerInterface<boites_essai::TBoitesEnregistrees>();
  const auto pile = TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>();
  pile->Empiler(IPtr<IGestionMessageSimple>(boites));
  // The order gives the indexes below: the test server's port succeeds and fills Boites[0], port 1
  // fails and fills Boites[1].
  for (const uint16_t port : {serveur.Port(), uint16_t(1)}) {
    // The frame is a temporary destroyed at the end of the statement, which works because
    // Interroger() returns only once the query has ended.
    Frame(ParametresLocaux(port))->Interroger(Qt::NoModifier);
  }
  // Popped before the first ASSERT: a failed ASSERT leaves the test at once, and the recorder
  // would stay on the application-wide stack for the tests that follow.
  pile->Depiler();
  ASSERT_EQ(boites->Boites.size(), 2);
  EXPECT_EQ(boites->Boites[0].Message, u"La communication a été établie avec succès."_s);
  EXPECT_EQ(boites->Boites[0].Genre, TypeGenreMessageSimple::gmsInformation);
  EXPECT_NE(boites->Boites[1].Message, u"La communication a été établie avec succès."_s);
  EXPECT_EQ(boites->Boites[1].Genre, TypeGenreMessageSimple::gmsAlerte);
}

// A server without STARTTLS (or a relay that hides it): the query keeps encryption asked and says the server offers
// none; only the user's untick, confirmed after a warning that the password would travel in clear, turns it off.
TEST_F(FormesMessagerie, LInterrogationNeRetireJamaisLeChiffrementDElleMeme) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"sans-starttls"_s)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp p = ParametresLocaux(serveur.Port());
  // These two values ask for encryption negotiated by STARTTLS, the one thing this server does not
  // offer.
  p.ConfigSmtp.SansChiffrement = false;
  p.ConfigSmtp.TLSImplicite = false;
  auto frame = Frame(p);
  QStringList fins;
  bool erreur = false;
  frame->MontrerFinInterrogation = [&](const QString& AMessage, bool AErreur) {
    erreur = AErreur;
    fins << AMessage;
  };
  frame->Interroger(Qt::NoModifier);
  ASSERT_EQ(fins.size(), 1);
  EXPECT_TRUE(erreur);
  EXPECT_TRUE(fins[0].startsWith(u"Le serveur SMTP ne propose aucun chiffrement"_s)) << qPrintable(fins[0]);
  EXPECT_TRUE(frame->cbChiffrement->Checked());
  EXPECT_FALSE(frame->LireConfiguration().SansChiffrement);
  // Authentication was found, and no credential left in clear.
  EXPECT_TRUE(frame->CheckBoxRequiertAuthentification->Checked());
  // The journal is the server's own record of the commands it received, so this checks what went
  // over the wire and not what the frame says it sent.
  for (const QJsonObject& ligne : serveur.Journal())
    EXPECT_FALSE(ligne[u"commande"_s].toString().startsWith(u"AUTH"_s)) << qPrintable(ligne[u"commande"_s].toString());

  // Unticking asks first; refused, encryption stays.
  Messages->ReponseOui = false;
  // click() runs the box's handlers before it returns, so the answer has to be set beforehand and
  // the question can be counted right after.
  frame->cbChiffrement->click();
  // One question in all, the click's: the query itself asked nothing.
  ASSERT_EQ(Messages->Questions.size(), 1);
  EXPECT_TRUE(Messages->Questions[0].contains(u"le mot de passe et le contenu des e-mails circuleront en clair"_s))
      << qPrintable(Messages->Questions[0]);
  EXPECT_TRUE(frame->cbChiffrement->Checked());
  EXPECT_FALSE(frame->LireConfiguration().SansChiffrement);
  // The same click with the other answer. Questions is not emptied between clicks, so the count
  // goes from 1 to 2, and it must still be 2 after the box is ticked again.
  Messages->ReponseOui = true;
  frame->cbChiffrement->click();
  EXPECT_EQ(Messages->Questions.size(), 2);
  EXPECT_FALSE(frame->cbChiffrement->Checked());
  EXPECT_TRUE(frame->LireConfiguration().SansChiffrement);
  // Ticking again asks nothing.
  frame->cbChiffrement->click();
  EXPECT_EQ(Messages->Questions.size(), 2);
  EXPECT_TRUE(frame->cbChiffrement->Checked());
}

// A server name that does not resolve reads in French by its meaning; the resolver's call and code stay in the trace.
TEST_F(FormesMessagerie, UnNomDeServeurIntrouvableEstDitEnFrancais) {
  TypeParametresSmtp p = Parametres();
  // The domain ".invalid" is reserved by standard for names that must not exist, so no DNS server
  // should ever give it an address. Port 587 plays no part, because resolution fails before any
  // connection.
  p.ConfigSmtp.NomServeur = u"smtp.lycee.invalid"_s;
  p.ConfigSmtp.PortTcpServeur = 587;
  auto frame = Frame(p);
  QStringList fins;
  QString traceOuverte;
  frame->MontrerFinInterrogation = [&](const QString& AMessage, bool AErreur) {
    EXPECT_TRUE(AErreur);
    fins << AMessage;
  };
  frame->OuvrirTrace = [&](const QString& AChemin) { traceOuverte = AChemin; };
  frame->Interroger(Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(fins.size(), 1);
  // Without a resolver that answers, the name may also be unverifiable: the same frame, still in French.
  EXPECT_TRUE(fins[0].startsWith(u"Échec de la résolution DNS du nom \"smtp.lycee.invalid\" : "_s)) << qPrintable(fins[0]);
  // Only the start and the end of the message are fixed; the reason between them depends on how
  // the machine's resolver answers.
  EXPECT_TRUE(fins[0].endsWith(u".\r\nVeuillez vérifier que l'adresse saisie \"smtp.lycee.invalid\" est correcte."_s))
      << qPrintable(fins[0]);
  // Traces of a system call in what the user reads: the function's name, a hexadecimal code, or
  // the resolver's English text.
  for (const char* technique : {"GetAddrInfo", "getaddrinfo", "0x", "Name or service"})
    EXPECT_FALSE(fins[0].contains(QString::fromLatin1(technique), Qt::CaseInsensitive)) << technique;
  ASSERT_FALSE(traceOuverte.isEmpty());
  QFile trace(traceOuverte);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  // The technical detail is moved, not lost: the trace names the call together with its argument.
  EXPECT_TRUE(trace.readAll().contains("getaddrinfo(\"smtp.lycee.invalid\""));
}

TEST_F(FormesMessagerie, LaFicheSmtpTrieSesProfilsEtLesCacheSansService) {
  auto profils = CreerInterface<TProfilsEssai>();
  // Given out of order, with mixed case and accents. The form sorts by character code, capitals
  // before small letters: A (0x41), Z (0x5A), a (0x61), r (0x72), hence Alpha, Zèbre, académie,
  // relais.
  for (const char* nom : {"relais", "Zèbre", "académie", "Alpha"}) {
    TypeProfilMessagerie profil;
    profil.Identifiant = QString::fromUtf8(nom);
    profil.Nom = QString::fromUtf8(nom);
    profil.ConfigSmtp = ConfigSmtpParDefaut();
    profil.ConfigSmtp.NomServeur = u"smtp."_s + QString::fromUtf8(nom) + u".test"_s;
    profils->Liste << profil;
  }
  {
    // The form receives another reference to the same service object, so the changes made to
    // profils further down reach the next forms.
    TFicheConfigurationSmtp fiche(nullptr, Info, Sessions, Attente, IPtr<IServiceProfilsMessagerie>(profils.get()),
                                  Parametres(), false);
    EXPECT_EQ(fiche.windowTitle(), u"Paramètres du serveur SMTP"_s);
    EXPECT_FALSE(fiche.pnlProfilsMessagerie->isHidden());
    EXPECT_EQ(fiche.btnRecuperationProfils->text(), u"Récupérer un profil d'envoi d'e-mails"_s);
    QStringList noms;
    for (const TypeProfilMessagerie& p : fiche.Profils()) noms << p.Nom;
    EXPECT_EQ(noms, (QStringList{u"Alpha"_s, u"Zèbre"_s, u"académie"_s, u"relais"_s}));
    fiche.MontrerProfils();
    ASSERT_EQ(fiche.popupChoixProfil->actions().size(), 4);
    // Index 3 is the last of the four sorted names, "relais": the menu follows the order of
    // Profils(), and triggering an entry loads that profile's server into the form.
    fiche.popupChoixProfil->actions()[3]->trigger();
    // trigger() runs the action without closing the menu, which a user's click would do, so the
    // popup is closed by hand.
    fiche.popupChoixProfil->hide();
    EXPECT_EQ(fiche.Resultat().NomServeur, u"smtp.relais.test"_s);
  }
  // The failing turn comes first, while the list still holds its four profiles, so there the
  // exception alone hides the panel. The second turn answers normally with an empty list. In both,
  // the form opens and keeps the settings it was given.
  for (const bool echec : {true, false}) {
    profils->Echec = echec;
    if (!echec) profils->Liste.clear();
    TFicheConfigurationSmtp fiche(nullptr, Info, Sessions, Attente, IPtr<IServiceProfilsMessagerie>(profils.get()),
                                  Parametres(), false);
    EXPECT_TRUE(fiche.pnlProfilsMessagerie->isHidden());
    EXPECT_EQ(fiche.Resultat().NomServeur, u"smtp.college.test"_s);
  }
  // The third case, no service at all: a null pointer is accepted and hides the panel like an
  // empty list.
  TFicheConfigurationSmtp sans(nullptr, Info, Sessions, Attente, nullptr, Parametres(), false);
  EXPECT_TRUE(sans.pnlProfilsMessagerie->isHidden());
}

TEST_F(FormesMessagerie, LaFicheOAuthSansReglagesNOffreAucuneApplicationPredefinie) {
  TypeParametresSmtp p = Parametres();
  // With this server the second half of the test does get a predefined application, so here it is
  // the empty settings that rule it out. The capitals show that the host name is matched whatever
  // its case.
  p.ConfigSmtp.NomServeur = u"SMTP.office365.com"_s;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"prof@college.test"_s);
  // Declared before the forms that use it, so it is destroyed after them.
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp vide(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                             Qt::NoModifier, TypeReglagesOAuthSmtp{});
  EXPECT_EQ(vide.windowTitle(), u"Configuration OAuth"_s);
  EXPECT_FALSE(vide.AppPredefinieUtilisee());
  EXPECT_TRUE(vide.gbAppTalmeo->isHidden());
  EXPECT_TRUE(vide.btnVersAppTalmeo->isHidden());
  EXPECT_TRUE(vide.gbScenario->isHidden());
  // An empty configuration opens as a code grant with PKCE.
  EXPECT_TRUE(vide.cbPkce->Checked());
  EXPECT_EQ(vide.Scenario(), soaCodeGrant);
  // The link combines the product, version and country of Info with the form's class name as its
  // flag.
  EXPECT_EQ(vide.LienEnSavoirPlus(),
            QString::fromUtf16(HoteRedirecteurDocumentationParDefaut) +
                u"/redirect.php?produit=orq&page=configuration_oauth&version=2025.1.0.3&distrib=FR&lg=fr"
                "&flag=TFicheConfigOAuthSmtp&type=LienDocProduit"_s);
  // Asking for tokens with nothing filled in ends in a message naming the incomplete
  // configuration.
  vide.btnDemanderJetons->click();
  EXPECT_EQ(Messages->Messages, QStringList{u"La configuration OAuth est incomplète."_s});

  // With the settings: the predefined code grant, PKCE on; Shift and Ctrl swap the registration.
  TypeReglagesOAuthSmtp reglages;
  reglages.IdClientTalmeo = TypeLoginOffusque::Create(u"id-talmeo"_s);
  reglages.IdClientMinistere = TypeLoginOffusque::Create(u"id-ministere"_s);
  reglages.SecretClientMinistere = TypeMotDePasseOffusque::Create(u"secret-ministere"_s);
  // Each turn pairs the keys held when the form is built with the label and the client identifier
  // expected. Without a key the first registration is used; Shift+Ctrl selects the second, the
  // only one here with a secret.
  for (const auto& [modificateurs, libelle, id] :
       {std::tuple{Qt::KeyboardModifiers(Qt::NoModifier), "- Application prédéfinie enregistrée par Talmeo -", "id-talmeo"},
        std::tuple{Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier),
                   "- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -", "id-ministere"}}) {
    TFicheConfigOAuthSmtp fiche(nullptr, Info, session, Attente, p, u"https://relais.test"_s, true, nullptr,
                                modificateurs, reglages);
    EXPECT_TRUE(fiche.AppPredefinieUtilisee());
    EXPECT_EQ(fiche.lbAppTalmeo->text(), QString::fromUtf8(libelle));
    EXPECT_TRUE(fiche.cbPkce->Checked());
    // The test puts no client identifier in p, so the one returned comes from the predefined
    // registration.
    EXPECT_EQ(fiche.Resultat().IdClient.EnClair(), QString::fromLatin1(id));
  }
}

// A frame built without HTTP sessions, as a server's mail page builds it: the OAuth button takes the application's
// sessions and opens its form; with none at all, it says why instead of failing.
TEST_F(FormesMessagerie, SansSessionsLeBoutonOAuthPrendCellesDeLApplication) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.GenreAuthentification = gasOAuth;
  TFrameParametresMessagerie frame(nullptr, Info, nullptr, Attente, p, false);
  // With no sessions in the frame and none registered in the application, EditerOAuth() throws
  // before any form opens. FAIL() reports the case where nothing was thrown and leaves the test.
  try {
    frame.EditerOAuth(Qt::NoModifier);
    FAIL() << "rien n'a été levé";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les jetons OAuth ne peuvent pas être demandés : l'application n'a pas de session HTTP."_s);
  }
  // Registered under the interface's identifier, where the button looks when its frame holds no
  // sessions. The dictionary is shared by the whole process, so the entry is removed after the
  // call, or later tests would find it.
  TSingletonDictionnaireExtensions::AjouterExtension(ISessionsClientsHttp::IID, IPtr<IInterface>(Sessions.get()));
  QString ouverte;
  // Armed before EditerOAuth(), because the modal form runs its own event loop and the call
  // returns only once it closes. The timer fires inside that loop, notes the title of the visible
  // form and closes it as cancelled; without it the test would hang.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheModaleSkin*>(w); fiche && fiche->isVisible()) {
        ouverte = fiche->windowTitle();
        fiche->Fermer(mrCancel);
      }
  });
  // EditerConfigOAuth is not replaced here, so the real form opens.
  frame.EditerOAuth(Qt::NoModifier);
  TSingletonDictionnaireExtensions::SupprimerExtension(ISessionsClientsHttp::IID);
  EXPECT_EQ(ouverte, u"Configuration OAuth"_s);
}

TEST_F(FormesMessagerie, LesJetonsSontPerdusALAnnulation) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.GenreAuthentification = gasOAuth;
  auto frame = Frame(p);
  // Returning false is the form being cancelled, the counterpart of the accepted case above: the
  // frame's configuration stays without tokens.
  frame->EditerConfigOAuth = [](const TypeParametresSmtp&, bool, TypeConfigOAuthSmtp&) { return false; };
  frame->EditerOAuth(Qt::NoModifier);
  EXPECT_FALSE(frame->Configuration().ConfigOAuth.AvecJetons);
}

// A click on the token line lays the form out again: a control put out of its place goes back into the stack.
TEST_F(FormesMessagerie, UnClicSurLaLigneDesJetonsReordonneLaFiche) {
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp fiche(nullptr, Info, session, Attente, Parametres(), u"https://relais.test"_s, false, nullptr,
                              Qt::NoModifier, TypeReglagesOAuthSmtp{});
  // Positions mean something only once the form has been shown and laid out, so place is read
  // after this.
  fiche.show();
  ASSERT_FALSE(fiche.gbAppPerso->isHidden());
  const QPoint place = fiche.gbAppPerso->pos();
  // Moved 300 pixels down, far enough that only a new layout can bring it back to the very same
  // point.
  fiche.gbAppPerso->move(place.x(), place.y() + 300);
  QTest::mouseClick(fiche.lbInfoJetons, Qt::LeftButton);
  EXPECT_EQ(fiche.gbAppPerso->pos(), place);
}

// The tokens' line gives the access token's expiry as local date and time, seconds included.
TEST_F(FormesMessagerie, LaFicheOAuthDitLExpirationDuJetonEnDateEtHeureLocales) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.ConfigOAuth.AvecJetons = true;
  // The expiry is a tick count in milliseconds: 2 x 3600 x 1000 + 17000 = 7217000, that is 2 h 0
  // min 17 s from now.
  p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = TickCountCourant() + 2 * 3600 * 1000 + 17000;
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp fiche(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                              Qt::NoModifier, TypeReglagesOAuthSmtp{});
  // The expected text goes through the same conversion functions, so the test holds in whatever
  // time zone and date format the machine uses.
  EXPECT_EQ(fiche.lbInfoJetons->text(),
            u"Il y a un jeton d'accès et un jeton d'actualisation OAuth. Expiration du jeton d'accès : "_s +
                FormatDateTime(u"c", TickCountEnDateTime(p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces, false)));
  EXPECT_TRUE(fiche.btnActualiserJetons->isEnabled());

  // A stored expiry beyond any date names no date, and the form still opens.
  p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = std::numeric_limits<int64_t>::max();
  // The largest int64_t, in milliseconds, is some 292 million years, outside what a date can
  // express. The line then ends after its first sentence, with no expiry part.
  TFicheConfigOAuthSmtp sansDate(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                                 Qt::NoModifier, TypeReglagesOAuthSmtp{});
  EXPECT_EQ(sansDate.lbInfoJetons->text(), u"Il y a un jeton d'accès et un jeton d'actualisation OAuth."_s);
}

// The SMTP password and the OAuth client secret are masked by stars and have no button that would show them.
TEST_F(FormesMessagerie, LeMotDePasseEtLeSecretSontMasquesParDesEtoiles) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.GenreAuthentification = gasIdentifiantMotDePasse;
  p.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"abcd"_s);
  p.ConfigSmtp.ConfigOAuth.SecretClient = TypeMotDePasseOffusque::Create(u"secret"_s);
  p.ConfigSmtp.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"console-orq"_s);
  auto frame = Frame(p);
  frame->show();
  // Focus comes before the check because some password fields show their text while being edited;
  // this one must stay masked then too. "abcd" gives four stars, one for each character.
  frame->EditMotDePasseSMTP->setFocus();
  EXPECT_EQ(frame->EditMotDePasseSMTP->displayText(), u"****"_s);
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp fiche(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                              Qt::NoModifier, TypeReglagesOAuthSmtp{});
  fiche.show();
  fiche.edSecretClient->setFocus();
  // text() still holds the real value, which the form needs; only displayText(), what is painted,
  // is masked.
  EXPECT_EQ(fiche.edSecretClient->text(), u"secret"_s);
  EXPECT_EQ(fiche.edSecretClient->displayText(), u"******"_s);
  for (TQzEdit* champ : {frame->EditMotDePasseSMTP, fiche.edSecretClient}) {
    const auto* masque = dynamic_cast<TQzEditPassword*>(champ);
    ASSERT_NE(masque, nullptr) << champ->objectName().toStdString();
    // Qt gives the keyboard focus only inside the active window, and the two fields are in
    // different windows, so each window is activated in turn. The button is looked at once the
    // field is active, so its absence cannot be put down to a missing focus.
    QApplication::setActiveWindow(champ->window());
    champ->setFocus();
    ASSERT_TRUE(masque->Actif()) << champ->objectName().toStdString();
    EXPECT_FALSE(masque->BoutonVisible()) << champ->objectName().toStdString();
  }
}

// The port is a number field: typed at the keyboard, a letter is refused and the digits make the port read back.
TEST_F(FormesMessagerie, LePortSeSaisitEnChiffresSeulement) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.PortTcpServeur = 587;
  auto frame = Frame(p);
  frame->show();
  QApplication::setActiveWindow(frame.get());
  EXPECT_EQ(frame->EditPortSmtp->text(), u"587"_s);
  frame->EditPortSmtp->setFocus();
  // The whole text is selected so that the typing replaces 587 and is not added to it.
  frame->EditPortSmtp->selectAll();
  // The "a" is dropped and the typing goes on: 2, then 5, 2, 5, which makes 2525.
  QTest::keyClicks(frame->EditPortSmtp, u"2a525"_s);
  EXPECT_EQ(frame->EditPortSmtp->text(), u"2525"_s);
  EXPECT_EQ(frame->LireConfiguration().PortTcpServeur, 2525);
}

// What the two groups of the messaging settings hold stays inside their borders, a margin away.
TEST_F(FormesMessagerie, LesControlesDesGroupesRestentDansLeursBordures) {
  auto frame = Frame(Parametres());
  // Shown first, so that the layout has given the controls their final geometry.
  frame->show();
  for (QGroupBox* groupe : frame->findChildren<QGroupBox*>()) {
    // Direct children only, because geometry() is relative to the immediate parent; a deeper
    // control would be measured against the wrong widget.
    for (QWidget* controle : groupe->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (controle->isHidden()) continue;
      // right() is the last column a control covers, x + width - 1, and the group's own last
      // column is width() - 1. With a margin of 4 pixels, a group 300 wide allows controls up to
      // column 295.
      EXPECT_LE(controle->geometry().right(), groupe->width() - 1 - 4)
          << groupe->objectName().toStdString() << " / " << controle->objectName().toStdString();
    }
  }
}

// The own registration's group holds the way back to the predefined one only when there is one; without it the group
// ends below the secret.
TEST_F(FormesMessagerie, LeGroupeDeLApplicationPersonnelleNeGardeQueLaPlaceDeSesControles) {
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp sans(nullptr, Info, session, Attente, Parametres(), u"https://relais.test"_s, false, nullptr,
                             Qt::NoModifier, TypeReglagesOAuthSmtp{});
  sans.show();
  ASSERT_TRUE(sans.btnVersAppTalmeo->isHidden());
  // The hidden button keeps its position, which serves as a mark: the group may not reach more
  // than 4 pixels past the button's top.
  EXPECT_LE(sans.gbAppPerso->height(), sans.btnVersAppTalmeo->y() + 4);
  // bottom() is the last row covered, so + 1 gives the height needed to hold the field whole: at y
  // 100 with a height of 21, bottom() is 120 and the group needs at least 121.
  EXPECT_GE(sans.gbAppPerso->height(), sans.edSecretClient->geometry().bottom() + 1);

  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.NomServeur = u"SMTP.office365.com"_s;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"prof@college.test"_s);
  TypeReglagesOAuthSmtp reglages;
  // A single predefined client identifier, with this server, is enough for the form to open on the
  // predefined application and offer the way to the user's own.
  reglages.IdClientTalmeo = TypeLoginOffusque::Create(u"id-talmeo"_s);
  TFicheConfigOAuthSmtp avec(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                             Qt::NoModifier, reglages);
  avec.show();
  // Moves to the user's own application, which brings out the button for going back; the group
  // must then have grown to contain it.
  QTest::mouseClick(avec.btnVersAppPerso, Qt::LeftButton);
  ASSERT_FALSE(avec.btnVersAppTalmeo->isHidden());
  EXPECT_GE(avec.gbAppPerso->height(), avec.btnVersAppTalmeo->geometry().bottom() + 1);
}

// The e-mail test of the OAuth form: a failure shows the whole result, the exchange's own reply under the summary,
// in an alert box.
TEST_F(FormesMessagerie, LeTestDEnvoiOAuthMontreLaReponseDuServeurSousLeResume) {
  // Port 1 again, so the sending fails at the connection. The rest of the configuration is
  // complete, which keeps the test button enabled.
  TypeParametresSmtp p = ParametresLocaux(1);
  p.ConfigSmtp.GenreAuthentification = gasOAuth;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"vie.scolaire@college.test"_s);
  // A reference into p, so the assignments below change the settings themselves; they come before
  // the form, which is built from p.
  TypeConfigOAuthSmtp& oauth = p.ConfigSmtp.ConfigOAuth;
  oauth.IdClient = TypeLoginOffusque::Create(u"id-client"_s);
  oauth.PointTermAutorisation = u"https://connexion.test/autoriser"_s;
  oauth.PointTermJeton = u"https://connexion.test/jeton"_s;
  oauth.Etendue = u"SMTP.Send offline_access"_s;
  oauth.AvecJetons = true;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton-acces"_s);
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(u"jeton-actualisation"_s);
  // An expiry this far away keeps the access token valid, so the failure reported is the SMTP
  // connection's and not that of a token renewal.
  oauth.ExpirationJetonAcces = std::numeric_limits<int64_t>::max();
  TSessionClientsHttp session({});
  TFicheConfigOAuthSmtp fiche(nullptr, Info, session, Attente, p, u"https://relais.test"_s, false, nullptr,
                              Qt::NoModifier, TypeReglagesOAuthSmtp{});
  fiche.show();
  // isVisible() can be used here because the form is shown. Both checks are ASSERTs, since a click
  // on a hidden or disabled button would record no box and blur the cause.
  ASSERT_TRUE(fiche.btnTestEMail->isVisible());
  ASSERT_TRUE(fiche.btnTestEMail->isEnabled());
  auto boites = CreerInterface<boites_essai::TBoitesEnregistrees>();
  const auto pile = TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>();
  pile->Empiler(IPtr<IGestionMessageSimple>(boites));
  QTest::mouseClick(fiche.btnTestEMail, Qt::LeftButton);
  // Popped before the ASSERTs, for the same reason as in the query's test: leaving early must not
  // leave the recorder on the shared stack.
  pile->Depiler();
  ASSERT_EQ(boites->Boites.size(), 1);
  EXPECT_EQ(boites->Boites[0].Genre, TypeGenreMessageSimple::gmsAlerte);
  const QStringList lignes = boites->Boites[0].Message.split(u"\r\n"_s);
  ASSERT_GE(lignes.size(), 5) << boites->Boites[0].Message.toStdString();
  EXPECT_EQ(lignes[0], u"Envoi d'e-mails : 1"_s);
  EXPECT_EQ(lignes[2], u"Des e-mails n'ont pas pu être envoyés : 1/1"_s);
  EXPECT_EQ(lignes[4], u"Erreur de connexion : Connexion refusée (serveur 127.0.0.1:1)"_s);
}
