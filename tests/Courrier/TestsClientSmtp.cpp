/*
 * Exercises an SMTP client at three levels. The first tests drive it without a network:
 * TClientSmtpEssai records the bytes the client sends and feeds it replies by hand, while
 * TCallBackEssai supplies the mails and notes each outcome. The ClientSmtpReel tests then run the
 * same client against server processes on loopback, with TLS and certificates, through EnvoyerTout
 * or the whole mail sending. The last tests cover the thread that queues the client's events and
 * the asynchronous method built on it. An exchange goes from greeting to EHLO, authentication and
 * mails, then QUIT, and the order of the recorded events is part of what is checked.
 */
#include "Courrier/ClientSmtp.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Courrier/ThreadClientSmtp.h"

#include "Reseau/Sockets/UtilitairesReseau.h"
#include "Serialisation/Objets/AfficheurTrace.h"

#include "../Reseau/GenerateurCertificats.h"
#include "ServeurSmtpEssai.h"
#include "support/HorlogeFactice.h"
#include "support/Impression.h"

#include <QJsonArray>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the client told its owner, in order, one line per event.
class TCallBackEssai : public TObjetInterfacable, public ICallBackClientSmtp {
  ORQ_INTERFACES(TCallBackEssai, TObjetInterfacable, ICallBackClientSmtp)

 public:
  // Freed at the last release: the IPtr a test holds keeps the recorded events readable after the
  // client that used them is gone.
  TCallBackEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The swap hands the mails over and leaves Courriers empty, so a second request gets an empty
  // list. That empty answer is what leads the client to QUIT, and why a sending that goes to its
  // end counts two requests.
  TypeCourriersSmtp DemanderApprovisionement() override {
    ++Demandes;
    TypeCourriersSmtp c;
    c.swap(Courriers);
    return c;
  }
  // Traces stay apart from Evenements, so that a test can compare the whole list of events
  // exactly, whatever the client traces in between.
  void TraiterTrace(const QString& ATrace) override { Traces << ATrace; }
  void TraiterErreur(const QString& AErreur) override { Evenements << u"erreur:"_s + AErreur; }
  // The text is "echec:", the subject, a colon and the error. A mail that failed because the whole
  // exchange did carries no message of its own and ends with the colon, as in "echec:un:".
  void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) override {
    Evenements << u"echec:"_s + ACourrier.Objet + u':' + AErreur;
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    Evenements << u"succes:"_s + ACourrier.Objet;
  }
  QString TraceComplete() const { return Traces.join(u'\n'); }

  TypeCourriersSmtp Courriers;
  int Demandes = 0;
  QStringList Traces;
  QStringList Evenements;
};

// Builds a mail ready for the client: the recipients are all direct ones without a display name,
// and the subject doubles as the key by which the events name the mail. The default data end with
// a line end, so the final dot is simply added after them.
TypeCourrierSmtp CourrierSmtpEssai(const QString& AObjet, const QStringList& ADestinataires,
                          const QString& ADonnees = u"Subject: essai\r\n\r\nCorps\r\n"_s,
                          const QString& AExpediteur = u"expediteur@exemple.fr"_s) {
  TypeDestinatairesEMail destinataires;
  for (const QString& a : ADestinataires) destinataires[gdeDirect].append(TypeNomEtAdresseEMail(QString(), a));
  return TypeCourrierSmtp::Create(u"id-"_s + AObjet, TypeNomEtAdresseEMail(u"Expéditeur"_s, AExpediteur),
                                  destinataires, AObjet, false, ADonnees, QString());
}

// The defaults give a connection in clear, on purpose: most tests without a network need no TLS
// then. A test about encryption passes false for ASansChiffrement, and AImplicite then tells TLS
// from the first byte from STARTTLS.
TypeConfigSmtp ConfigSmtpEssai(bool AAuth, TypeGenreAuthentificationSmtp AGenre = gasIdentifiantMotDePasse,
                      bool ASansChiffrement = true, bool AImplicite = false) {
  TypeConfigSmtp c;
  c.NomServeur = u"localhost"_s;
  c.PortTcpServeur = 2525;
  c.NomClient = u"poste.exemple.fr"_s;
  c.AvecAuthentification = AAuth;
  c.GenreAuthentification = AGenre;
  c.Identifiant = TypeLoginOffusque::Create(u"id@exemple.fr"_s);
  // The accent and the blanks matter: the expected AUTH payloads hold the accented letter as its
  // two UTF-8 bytes, so a password encoded in Latin-1 would be noticed.
  c.MotDePasse = TypeMotDePasseOffusque::Create(u"mot dé passe"_s);
  // The OAuth fields are filled whatever AGenre says, so switching a test to gasOAuth needs no
  // other setting.
  c.ConfigOAuth.AvecJetons = true;
  c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton-essai"_s);
  c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client"_s);
  c.ConfigOAuth.PointTermAutorisation = u"https://auth.exemple.fr/a"_s;
  c.ConfigOAuth.PointTermJeton = u"https://auth.exemple.fr/t"_s;
  c.ConfigOAuth.Etendue = u"smtp"_s;
  // Far enough in the future for the token to count as valid; half of the maximum leaves room to
  // add a margin to it without overflowing the 64-bit integer.
  c.ConfigOAuth.ExpirationJetonAcces = std::numeric_limits<int64_t>::max() / 2;
  c.SansChiffrement = ASansChiffrement;
  c.TLSImplicite = AImplicite;
  // In milliseconds. The tests on the fake clock count on this value: 10000 is still in time,
  // 10001 is too late.
  c.TimeOut = 10000;
  c.Confirmes = true;
  return c;
}

// The client without network: the test plays the sequencer and the server.
class TClientSmtpEssai : public TClientSmtp {
 public:
  // The TSansReseau argument selects the constructor that opens no connection. Transmettre and
  // ArreterCommunication are overridden below, so what the client would send or stop ends up in
  // the fields of this class.
  TClientSmtpEssai(const TypeConfigSmtp& AConfig, const IPtr<ICallBackClientSmtp>& ACallBack, bool ADecouverte = false)
      : TClientSmtp(AConfig, ACallBack, ADecouverte, TSansReseau{}) {}

  // Plays the start of a connection: activation first, then the opening of channel 7. The number
  // is arbitrary, but the later notifications must carry the same one. Unless TLS starts at once,
  // the client sends nothing here, since in SMTP the server speaks first.
  void Ouvrir() {
    Abonne()->TraiterActivation();
    Abonne()->TraiterOuvertureCanal(7, QString());
  }
  // The server's bytes, after the client's last send completed.
  void Repondre(const QByteArray& AOctets) {
    // The end of the previous send is reported before the reply arrives, the order in which a real
    // channel would tell it.
    Abonne()->TraiterEnvoiDonnees(7, 1);
    QByteArray octets = AOctets;
    Abonne()->TraiterReceptionDonnees(7, octets);
  }
  // What the client sent since the last call.
  QByteArray Emis() {
    // The swap empties the buffer, so two calls never return the same bytes. Some tests call this
    // and drop the result, just to forget what has left so far.
    QByteArray e;
    e.swap(FEmis);
    return e;
  }
  // Keeps the limits between the blocks, which FEmis loses by joining them. Emis does not clear
  // it, so a test interested in one part of the exchange notes the size beforehand.
  QList<QByteArray> Blocs;
  int Arrets = 0;

 protected:
  void Transmettre(uint64_t, const QByteArray& AOctets) override {
    FEmis += AOctets;
    Blocs << AOctets;
  }
  // Counts the request and does nothing else: the channel stays open for the client until the test
  // itself reports its closing with TraiterFermetureCanal.
  void ArreterCommunication() override { ++Arrets; }

 private:
  QByteArray FEmis;
};

// The word ESMTP is what makes the client answer EHLO; a greeting without it gets HELO.
const QByteArray AccueilSmtp = "220 smtp.exemple.fr ESMTP pret\r\n";

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Replies and tasks

TEST(ClientSmtpTaches, UneReponseSurPlusieursLignesTermineLaTacheOuLeveAvecToutesSesLignes) {
  // The task is driven directly here, with no exchange around it: the client is there because the
  // task needs one. In a reply of several lines a hyphen after the code announces another line,
  // and a blank marks the last.
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  {
    // The last argument is the start that the final line must have for the command to count as
    // accepted. The two "250-" lines therefore leave the task open and "250 last" completes it.
    TTacheSimpleClientSmtp tache(&client, u"NOOP\r\n"_s, u"250 "_s);
    ASSERT_EQ(tache.GetMessageAEnvoyer(), u"NOOP\r\n"_s);
    for (const char* l : {"250-first\r\n", "250-second\r\n", "250 last\r\n"}) tache.TraiterMessage(QString::fromLatin1(l));
    EXPECT_TRUE(tache.GetTerminee());
  }
  {
    TTacheSimpleClientSmtp tache(&client, u"NOOP\r\n"_s, u"250 "_s);
    tache.GetMessageAEnvoyer();
    tache.TraiterMessage(u"550-first\r\n"_s);
    tache.TraiterMessage(u"550-second\r\n"_s);
    // The refusal is raised at the final line and not before, so that its message can hold the
    // three lines the server sent. The task is finished all the same: a failed task must not go on
    // waiting for replies.
    const QString message = MessageDe([&] { tache.TraiterMessage(u"550 last\r\n"_s); });
    EXPECT_EQ(message, u"Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n"
                       "550-first\r\n550-second\r\n550 last\r\n"_s);
    EXPECT_TRUE(tache.GetTerminee());
  }
  {
    // Continuation lines without end: the reply is cut once it is too long.
    TTacheSimpleClientSmtp tache(&client, u"NOOP\r\n"_s, u"250 "_s);
    tache.GetMessageAEnvoyer();
    // Each line has 996 characters: 4 for the code and its hyphen, 990 of text and 2 for the line
    // end. It is the sum of the lines that has to trigger the refusal.
    const QString ligne = u"250-"_s + QString(990, u'x') + u"\r\n"_s;
    QString message;
    // Stops at the first message raised. The bound of 100 turns, about 99600 characters, keeps the
    // test finite: if the client accepted them all, the message would stay empty and the
    // comparison after the loop would fail.
    for (int i = 0; i < 100 && message.isEmpty(); ++i) message = MessageDe([&] { tache.TraiterMessage(ligne); });
    EXPECT_EQ(message, u"Réponse du serveur SMTP trop longue."_s);
    EXPECT_TRUE(tache.GetTerminee());
  }
  {
    // A bare code is a final line.
    TTacheSimpleClientSmtp tache(&client, u"NOOP\r\n"_s, u"250 "_s);
    tache.GetMessageAEnvoyer();
    tache.TraiterMessage(u"250\r\n"_s);
    EXPECT_TRUE(tache.GetTerminee());
  }
}

TEST(ClientSmtpTaches, PositionTiretSuiteEtTexteVisible) {
  // The position counts from 1, so the hyphen after a three-digit code is at 4, and 0 means that
  // no line follows. A hyphen further on ("250 a-b") or one after three letters ("abc-d") does not
  // announce a continuation.
  EXPECT_EQ(TClientSmtp::PositionTiretSuite(u"250-PIPELINING\r\n"_s), 4);
  EXPECT_EQ(TClientSmtp::PositionTiretSuite(u"250 a-b\r\n"_s), 0);
  EXPECT_EQ(TClientSmtp::PositionTiretSuite(u"abc-d\r\n"_s), 0);
  // The trace shows line ends as text, so that one command stays on one line of the trace and its
  // end can still be checked.
  EXPECT_EQ(TClientSmtp::TexteVisible(u"EHLO x\r\n"_s), u"EHLO x<cr><lf>"_s);
}

TEST(ClientSmtpTaches, LesPointsDesDonneesSontDoublesEtLaFinEstUnPointSeul) {
  // The data of a mail as they leave, in one piece.
  const auto octets = [](const QByteArray& ADonnees) {
    // The object keeps its state between calls, as a mail may come in several pieces; Terminer
    // adds the end of the data after the last one.
    TBourrageDonneesSmtp bourrage;
    QByteArray resultat = bourrage.Bourrer(ADonnees);
    bourrage.Terminer(resultat);
    return resultat;
  };
  // The start of the data counts as the start of a line, so ".debut" gets its second dot although
  // no line end comes before it. A line that already has two dots gets a third, since the server
  // removes exactly one.
  EXPECT_EQ(octets(".debut\r\nligne\r\n.point\r\n..deux\r\n"),
            QByteArray("..debut\r\nligne\r\n..point\r\n...deux\r\n.\r\n"));
  // A line holding a single dot would end the mail for the server, and what follows would be read
  // as commands. Doubled, it stays text, and the lone dot after it is the real end.
  EXPECT_EQ(octets("a\r\n.\r\n"), QByteArray("a\r\n..\r\n.\r\n"));
}

// The whole exchange of a plain connection: order of the tasks, pipelined envelope, DATA after its replies.
TEST(ClientSmtp, EchangeCompletEnClairAvecPipelining) {
  auto callBack = CreerInterface<TCallBackEssai>();
  // The recipients are given as b then a, and the envelope expected below names a first: the order
  // on the wire is not the order of the list.
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"b@exemple.fr"_s, u"a@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  // The client must stay silent until the greeting has come.
  EXPECT_EQ(client.Emis(), QByteArray());
  client.Repondre(AccueilSmtp);
  EXPECT_EQ(client.Emis(), QByteArray("EHLO poste.exemple.fr\r\n"));
  // PIPELINING on one of the continuation lines is enough to let the commands of the envelope
  // leave together, without waiting for each reply.
  client.Repondre("250-smtp.exemple.fr\r\n250-PIPELINING\r\n250 8BITMIME\r\n");
  EXPECT_EQ(client.Emis(),
            QByteArray("MAIL FROM: <expediteur@exemple.fr>\r\nRCPT TO: <a@exemple.fr>\r\nRCPT TO: <b@exemple.fr>\r\n"));
  // Two replies for three commands: the envelope is not settled yet, because the last recipient
  // could still be refused.
  client.Repondre("250 ok\r\n250 ok\r\n");
  EXPECT_EQ(client.Emis(), QByteArray()) << "DATA waits for every reply of the envelope";
  client.Repondre("250 ok\r\n");
  EXPECT_EQ(client.Emis(), QByteArray("DATA\r\n"));
  client.Repondre("354 go\r\n");
  EXPECT_EQ(client.Emis(), QByteArray("Subject: essai\r\n\r\nCorps\r\n.\r\n"));
  client.Repondre("250 accepte\r\n");
  // The accepted mail makes the client ask its owner for more. It receives nothing, hence QUIT.
  EXPECT_EQ(client.Emis(), QByteArray("QUIT\r\n"));
  EXPECT_TRUE(client.ApresQuit());
  client.Repondre("221 bye\r\n");
  EXPECT_EQ(callBack->Evenements, QStringList{u"succes:un"_s});
  EXPECT_EQ(callBack->Demandes, 2);
  // The mail's text is traced by its size only.
  EXPECT_TRUE(callBack->Traces.contains(u">> <données : 28 octets>"_s)) << qPrintable(callBack->TraceComplete());
  EXPECT_FALSE(callBack->TraceComplete().contains(u"Corps"_s));
}

// A large mail leaves in several blocks: a dot that starts a line is doubled also where its line starts at the edge
// of a block, and a character of two UTF-16 units is never cut in two.
TEST(ClientSmtp, UnGrandCourrierPartEnPlusieursBlocsSansPerdreUnPointNiCouperUnCaractere) {
  struct TCas {
    const char* Nom;
    QByteArray Capacites;
    // Must follow the way the client cuts the text, since the delicate characters below are placed
    // at multiples of it. If the cutting changed, they would fall inside a block and the test
    // would pass without testing the edges.
    qsizetype Piece;  // characters of text per block
  };
  // In ASCII a character is one byte, and the worst growth comes from lines of one dot, where 3
  // bytes become 4: three quarters of a block still fit once dotted. With SMTPUTF8 a character may
  // take up to 4 bytes, hence a quarter.
  for (const TCas& c : {TCas{"ascii", "250 PIPELINING\r\n", TailleMorceauEnvoiSmtp / 4 * 3},
                        TCas{"utf8", "250-PIPELINING\r\n250 SMTPUTF8\r\n", TailleMorceauEnvoiSmtp / 4}}) {
    SCOPED_TRACE(c.Nom);
    // Lines of 60 characters, line end included, until the text passes the third edge by 1000
    // characters. The special pieces placed up to 600 characters after that edge therefore fall
    // inside the text, and its end remains a line end.
    QString texte = u"Subject: grand\r\n\r\n"_s;
    while (texte.size() < 3 * c.Piece + 1000) texte += QString(58, u'a') + u"\r\n"_s;
    // Overwrites as many characters as it writes, so the length of the text and the positions of
    // the other pieces do not move.
    const auto placer = [&](qsizetype APosition, const QString& AMorceau) {
      texte.replace(APosition, AMorceau.size(), AMorceau);
    };
    // Counting from 0, the CR is at Piece - 2, the LF at Piece - 1 and the dot at Piece, the first
    // character of the second block. The client has to remember across the cut that a line has
    // just begun.
    placer(c.Piece - 2, u"\r\n.x"_s);             // the dot opens the second block
    placer(2 * c.Piece - 1, u"\r\n.y"_s);         // the CR closes the second block, its LF opens the third
    // This character is a surrogate pair: its first half is the last unit of the third block, its
    // second half the first unit of the next. Converted apart, the halves would not give the four
    // UTF-8 bytes expected.
    placer(3 * c.Piece - 1, u"\U0001F600"_s);       // a character across the third block's edge
    placer(3 * c.Piece + 300, u"\r\n.\r\n"_s);   // a line of one dot, as the end would be
    placer(3 * c.Piece + 600, u"é"_s);            // a letter outside ASCII: '?' without SMTPUTF8
    QByteArray attendu = texte.toUtf8();
    // Without SMTPUTF8 the text must leave as ASCII, with a question mark for what ASCII lacks. In
    // Latin-1 the accented letter is a single byte above 0x7F, which the loop below replaces.
    if (c.Capacites.contains("SMTPUTF8") == false) {
      attendu = texte.toLatin1();
      for (char& octet : attendu)
        if (static_cast<unsigned char>(octet) > 0x7F) octet = '?';
    }
    // The text opens with its subject line and not with a dot, so looking for dots after a line
    // end finds every dot to double. The replacement runs on the whole text at once and so knows
    // nothing of blocks, which makes it a fair reference.
    attendu.replace("\r\n.", "\r\n..");
    attendu += ".\r\n";

    auto callBack = CreerInterface<TCallBackEssai>();
    callBack->Courriers = {CourrierSmtpEssai(u"grand"_s, {u"a@exemple.fr"_s}, texte)};
    TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    client.Repondre(c.Capacites);
    // One reply for MAIL FROM and one for the single RCPT TO, which lets DATA go. Emis has not
    // been called yet, so the comparison below covers all the commands since the greeting.
    client.Repondre("250 ok\r\n250 ok\r\n");
    EXPECT_EQ(client.Emis(), QByteArray("EHLO poste.exemple.fr\r\nMAIL FROM: <expediteur@exemple.fr>\r\n"
                                        "RCPT TO: <a@exemple.fr>\r\nDATA\r\n"));
    const qsizetype blocsAvant = client.Blocs.size();
    client.Repondre("354 go\r\n");
    const QByteArray emis = client.Emis();
    EXPECT_EQ(emis.size(), attendu.size());
    // Compared as a boolean so that a failure gives the offset of the first difference and not two
    // texts of several blocks. The size is checked just before, because one text may be the start
    // of the other.
    EXPECT_TRUE(emis == attendu) << "first difference at "
                                 << std::mismatch(emis.begin(), emis.end(), attendu.begin(), attendu.end()).first -
                                        emis.begin();
    // The text is longer than three pieces, so at least four blocks have to leave. The loop after
    // it checks that none exceeds the limit once its dots are doubled.
    EXPECT_GE(client.Blocs.size() - blocsAvant, 4);
    for (qsizetype i = blocsAvant; i < client.Blocs.size(); ++i)
      EXPECT_LE(client.Blocs.at(i).size(), TailleMorceauEnvoiSmtp);
    client.Repondre("250 accepte\r\n");
    EXPECT_EQ(callBack->Evenements, QStringList{u"succes:grand"_s});
  }
}

// The greeting does not mention ESMTP, so the client keeps to the older HELO, whose reply
// announces no extensions.
TEST(ClientSmtp, SansEsmtpLeClientDitHelo) {
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre("220 vieux serveur\r\n");
  EXPECT_EQ(client.Emis(), QByteArray("HELO poste.exemple.fr\r\n"));
}

// A relay may announce itself before the real server greets. Such a line, whatever the case of the
// word, is passed over and the client goes on waiting; a name that merely contains it, SplitProxy,
// is the server's own greeting.
TEST(ClientSmtp, UneAnnonceDeRelaisEstIgnoreeSaufSplitProxy) {
  struct Cas {
    QByteArray Annonces;
    bool Attend;
  };
  // Attend is true when the client must still be waiting, that is, must have sent nothing. In the
  // second case the relay's line and the greeting come in one block, and the second line alone
  // sets the client going.
  const Cas cas[] = {{"220 Proxy ready\r\n", true},
                     {"220 PROXY ready\r\n220 smtp ESMTP\r\n", false},
                     {"220 SplitProxy ESMTP\r\n", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Annonces.constData());
    auto callBack = CreerInterface<TCallBackEssai>();
    TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(c.Annonces);
    EXPECT_EQ(client.Emis().isEmpty(), c.Attend);
  }
}

// Byte-exact payloads of each mechanism, and the order in which they are chosen.
TEST(ClientSmtp, ChargesUtilesDesMecanismesEtOrdreDeChoix) {
  struct Cas {
    TypeGenreAuthentificationSmtp Genre;
    QByteArray Capacite;
    QList<QByteArray> Attendus;
  };
  // The length is given because the text contains null bytes, at which a plain C string would
  // stop. It is 1 + 13 for the identifier, then 1 + 13 for the password, whose accented letter
  // counts for two bytes.
  const QByteArray plain = "AUTH PLAIN " + QByteArray("\0id@exemple.fr\0mot d\xc3\xa9 passe", 28).toBase64() + "\r\n";
  // The literal is cut before "auth" because a hexadecimal escape takes every hexadecimal digit
  // that follows: joined, the "a" would become part of the escape. The host and port in the
  // payload are those of ConfigSmtpEssai.
  const QByteArray bearer =
      "AUTH OAUTHBEARER " +
      QByteArray("n,a=id@exemple.fr,\x01host=localhost\x01port=2525\x01" "auth=Bearer jeton-essai\x01\x01").toBase64() +
      "\r\n";
  const QByteArray xoauth =
      "AUTH XOAUTH2 " + QByteArray("user=id@exemple.fr\x01" "auth=Bearer jeton-essai\x01\x01").toBase64() + "\r\n";
  // The order of choice is the client's, not the server's: PLAIN wins over LOGIN and OAUTHBEARER
  // over XOAUTH2, though listed after them. The older form "AUTH=" is understood as well, and the
  // PLAIN offered in the OAuth cases is left aside.
  const Cas cas[] = {
      {gasIdentifiantMotDePasse, "250 AUTH LOGIN PLAIN\r\n", {plain}},
      {gasIdentifiantMotDePasse, "250 AUTH=LOGIN PLAIN\r\n", {plain}},
      {gasIdentifiantMotDePasse, "250 AUTH LOGIN\r\n", {"AUTH LOGIN\r\n"}},
      {gasOAuth, "250 AUTH XOAUTH2 OAUTHBEARER PLAIN\r\n", {bearer}},
      {gasOAuth, "250 AUTH XOAUTH2 PLAIN\r\n", {xoauth}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Capacite.constData());
    auto callBack = CreerInterface<TCallBackEssai>();
    // Without encryption by choice: credentials may leave in clear.
    TClientSmtpEssai client(ConfigSmtpEssai(true, c.Genre), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    client.Emis();
    client.Repondre(c.Capacite);
    EXPECT_EQ(client.Emis(), c.Attendus.first());
  }
}

// LOGIN normally waits for a challenge before the identifier and another before the password. With
// PIPELINING the three lines leave in one block, and the three replies are then matched to them in
// order.
TEST(ClientSmtp, LoginEnTroisEtapesEnUnSeulBlocAvecPipelining) {
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(true), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Emis();
  client.Repondre("250-PIPELINING\r\n250 AUTH LOGIN\r\n");
  EXPECT_EQ(client.Emis(), "AUTH LOGIN\r\n" + QByteArray("id@exemple.fr").toBase64() + "\r\n" +
                               QByteArray("mot d\xc3\xa9 passe").toBase64() + "\r\n");
  client.Repondre("334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n235 ok\r\n");
  // No mail: QUIT.
  EXPECT_EQ(client.Emis(), QByteArray("QUIT\r\n"));
  // Credentials and challenges never reach the trace.
  const QString trace = callBack->TraceComplete();
  EXPECT_TRUE(trace.contains(u"<< 334 <masqué>"_s)) << qPrintable(trace);
  EXPECT_TRUE(trace.contains(u"<masqué>"_s));
  // The encoded form is looked for because it is the one sent: base64 hides nothing, so tracing it
  // would be tracing the identifier itself.
  EXPECT_FALSE(trace.contains(QString::fromLatin1(QByteArray("id@exemple.fr").toBase64())));
  EXPECT_FALSE(trace.contains(u"VXNlcm5hbWU6"_s));
}

// The settings ask for OAuth and the server offers passwords only. The client does not fall back
// on the password it also holds: it reports one error for the exchange, then the failure of the
// waiting mail, without a text of its own.
TEST(ClientSmtp, AucunMecanismeUtilisable) {
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(true, gasOAuth), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Repondre("250 AUTH PLAIN LOGIN\r\n");
  EXPECT_EQ(callBack->Evenements,
            (QStringList{u"erreur:Le serveur SMTP ne supporte pas la méthode d'authentification choisie."_s,
                         u"echec:un:"_s}));
}

// A server silent about AUTH gets PLAIN only inside TLS: in clear, the credentials stay here.
TEST(ClientSmtp, PlainSansAuthAnnonceEstRefuseHorsTLS) {
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(true), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Emis();
  // A reply without any AUTH line. The settings do accept a connection in clear, but that covers a
  // mechanism the server announced, not credentials sent on a guess.
  client.Repondre("250 SIZE 1000\r\n");
  EXPECT_FALSE(client.Emis().contains("AUTH"));
  EXPECT_EQ(callBack->Evenements,
            QStringList{u"erreur:Le serveur SMTP ne supporte pas la méthode d'authentification choisie."_s});
}

// STARTTLS stripping: with encryption chosen, a server that does not offer STARTTLS gets no credential.
TEST(ClientSmtp, SansStartTlsAnnonceLeClientRefuseAvantAuth) {
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(true, gasIdentifiantMotDePasse, false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  // EHLO has to leave in clear, since its reply is what tells whether STARTTLS exists. The refusal
  // comes with the next step, although the server does offer mechanisms the client could use.
  EXPECT_EQ(client.Emis(), QByteArray("EHLO poste.exemple.fr\r\n"));
  client.Repondre("250-PIPELINING\r\n250 AUTH PLAIN LOGIN\r\n");
  EXPECT_EQ(client.Emis(), QByteArray("QUIT\r\n"));
  EXPECT_EQ(callBack->Evenements,
            (QStringList{u"erreur:Le serveur SMTP ne propose pas STARTTLS : la communication ne peut pas être chiffrée."_s,
                         u"echec:un:"_s}));
}

// The server announces no extension here, so each command waits for the reply to the one before
// it, and a test step stands for exactly one command.
TEST(ClientSmtp, LeDeuxiemeDeTroisCourriersRefuseAuRcptEchoueSeulEtRsetPrecedeLeTroisieme) {
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}),
                         CourrierSmtpEssai(u"deux"_s, {u"ok@exemple.fr"_s, u"refuse@exemple.fr"_s}),
                         CourrierSmtpEssai(u"trois"_s, {u"c@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Repondre("250 ok\r\n");
  // The four replies an accepted mail needs: to MAIL FROM, to its single RCPT TO, to DATA, and to
  // the text itself.
  const auto courrierAccepte = [&] {
    client.Repondre("250 ok\r\n");
    client.Repondre("250 ok\r\n");
    client.Repondre("354 go\r\n");
    client.Repondre("250 ok\r\n");
  };
  courrierAccepte();
  // After an accepted mail the next one starts at once with MAIL FROM: the server has closed the
  // transaction itself, and no RSET is needed.
  EXPECT_EQ(client.Emis().right(16), QByteArray("MAIL FROM: <expediteur@exemple.fr>\r\n").right(16));
  client.Repondre("250 ok\r\n");  // MAIL FROM
  client.Repondre("250 ok\r\n");  // RCPT TO ok@
  client.Repondre("550 5.1.1 inconnu\r\n");
  const QByteArray apres = client.Emis();
  // The refused recipient leaves a transaction open on the server, with its sender and the
  // recipient already accepted. Without RSET the third mail would begin inside it, and its MAIL
  // FROM would be out of sequence.
  EXPECT_TRUE(apres.endsWith("RSET\r\n")) << apres.constData();
  client.Repondre("250 ok\r\n");
  // The third mail starts once the reply to RSET has come, and as a whole: nothing of the refused
  // envelope is used again.
  EXPECT_EQ(client.Emis(), QByteArray("MAIL FROM: <expediteur@exemple.fr>\r\n"));
  courrierAccepte();
  EXPECT_EQ(client.Emis().right(6), QByteArray("QUIT\r\n"));
  EXPECT_EQ(callBack->Evenements,
            (QStringList{u"succes:un"_s,
                         u"echec:deux:Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n"
                         "550 5.1.1 inconnu\r\n"_s,
                         u"succes:trois"_s}));
}

// With the extension, the address leaves in UTF-8 as written, and the SMTPUTF8 parameter goes on
// MAIL FROM, the command that carries it for the whole mail. Without it, a domain can still be
// written in its ASCII form, but a local part cannot.
TEST(ClientSmtp, Smtputf8SeulementSurMailFromEtIdnaSeulementSurLeDomaine) {
  {
    auto callBack = CreerInterface<TCallBackEssai>();
    callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"élève@école.fr"_s})};
    TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    client.Repondre("250-PIPELINING\r\n250 SMTPUTF8\r\n");
    EXPECT_EQ(client.Emis(), QByteArray("EHLO poste.exemple.fr\r\nMAIL FROM: <expediteur@exemple.fr> SMTPUTF8\r\n"
                                        "RCPT TO: <\xc3\xa9l\xc3\xa8ve@\xc3\xa9" "cole.fr>\r\n"));
  }
  {
    auto callBack = CreerInterface<TCallBackEssai>();
    // The two addresses share their domain, so the local part alone decides: accented, the mail
    // fails; plain, it leaves with the converted domain.
    callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"élève@école.fr"_s}), CourrierSmtpEssai(u"deux"_s, {u"eleve@école.fr"_s})};
    TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    client.Emis();
    client.Repondre("250 PIPELINING\r\n");
    // Nothing of the first mail is on the wire. It fails before its envelope starts, so it needs
    // no RSET and the second mail is not delayed.
    EXPECT_EQ(client.Emis(), QByteArray("MAIL FROM: <expediteur@exemple.fr>\r\nRCPT TO: <eleve@xn--cole-9oa.fr>\r\n"));
    EXPECT_EQ(callBack->Evenements, QStringList{u"echec:un:Adresse e-mail incorrecte \"élève@école.fr\""_s});
  }
}

// Time-outs, on a fake clock.
TEST(ClientSmtp, SansReponseLeDelaiEchoueLEchangeEtLesCourriers) {
  // Declared before the client, so that it is in place for the client's whole life and is
  // destroyed after it.
  THorlogeFactice horloge;
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}), CourrierSmtpEssai(u"deux"_s, {u"b@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  // Exactly the delay of the settings, which still counts as in time. One more millisecond makes
  // it too late.
  horloge.Avancer(10000);
  client.VerifierDelaiReponse();
  EXPECT_EQ(client.Arrets, 0);
  horloge.Avancer(1);
  client.VerifierDelaiReponse();
  EXPECT_EQ(client.Arrets, 1);
  // No sequencer is there to react to the request to stop, so the test reports the closing itself.
  // The list that follows must hold the error and each mail once, with no second error for the
  // closed channel.
  client.Abonne()->TraiterFermetureCanal(7);
  EXPECT_EQ(callBack->Evenements, (QStringList{u"erreur:Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s,
                                               u"echec:un:"_s, u"echec:deux:"_s}));
}

// A reply begun and never finished times out: each block restarts the clock.
TEST(ClientSmtp, UneReponsePartiellePuisLeSilenceFinitParLeDelai) {
  THorlogeFactice horloge;
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  horloge.Avancer(9000);
  // The hyphen leaves the reply unfinished. 18000 ms after the opening the client is still
  // patient, since 9000 have passed since this block; 1001 more make 10001, beyond the delay.
  client.Repondre("220-un\r\n");
  horloge.Avancer(9000);
  client.VerifierDelaiReponse();
  EXPECT_EQ(client.Arrets, 0);
  horloge.Avancer(1001);
  client.VerifierDelaiReponse();
  EXPECT_EQ(client.Arrets, 1);
  EXPECT_EQ(callBack->Evenements, QStringList{u"erreur:Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s});
}

// Once QUIT is sent there is nothing left to lose, so a silent server is given one second, not the
// ten of the settings, and the silence goes to the trace without becoming an error.
TEST(ClientSmtp, ApresQuitLeDelaiEstDUneSecondeEtSeulementTrace) {
  THorlogeFactice horloge;
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Repondre("250 ok\r\n");
  ASSERT_EQ(client.Emis().right(6), QByteArray("QUIT\r\n"));
  client.Abonne()->TraiterEnvoiDonnees(7, 1);
  horloge.Avancer(1001);
  client.VerifierDelaiReponse();
  EXPECT_EQ(client.Arrets, 1);
  EXPECT_TRUE(callBack->Evenements.isEmpty()) << qPrintable(callBack->Evenements.join(u'\n'));
  EXPECT_TRUE(callBack->Traces.contains(u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s));
}

TEST(ClientSmtp, UneLigneTropLongueFinitLEchange) {
  // The first input is a complete line, of 1006 bytes with its end. The second has no line end at
  // all, so the limit must also act on bytes still waiting for one; otherwise they would pile up
  // until the delay ran out.
  for (const QByteArray& octets : {"220 " + QByteArray(1000, 'x') + "\r\n", QByteArray(65537, 'x')}) {
    auto callBack = CreerInterface<TCallBackEssai>();
    callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})};
    TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
    client.Ouvrir();
    client.Repondre(octets);
    EXPECT_EQ(client.Arrets, 1);
    EXPECT_EQ(callBack->Evenements,
              (QStringList{u"erreur:Réponse du serveur SMTP trop longue."_s, u"echec:un:"_s}));
  }
}

// A request made while a mail is being sent does not cut it short: the server's reply is awaited,
// so that it is known whether the mail was accepted. A second request before that moment replaces
// the reason and adds no second error.
TEST(ClientSmtp, UneInterruptionAgitUneFoisAvecLaDerniereRaisonEtQuitEstEnvoye) {
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}), CourrierSmtpEssai(u"deux"_s, {u"b@exemple.fr"_s})};
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  // From here each reply releases one step: EHLO, MAIL FROM, RCPT TO, DATA, then the text of the
  // first mail.
  client.Repondre(AccueilSmtp);
  client.Repondre("250 ok\r\n");
  client.Repondre("250 ok\r\n");
  client.Repondre("250 ok\r\n");
  client.Repondre("354 go\r\n");
  client.Emis();
  // Asked while the data are on their way: acted upon when the reply comes.
  client.DemanderInterruption(u"première"_s);
  client.DemanderInterruption(u"seconde"_s);
  client.Repondre("250 ok\r\n");
  EXPECT_EQ(client.Emis(), QByteArray("QUIT\r\n"));
  client.Repondre("221 bye\r\n");
  // The interruption is reported first, then the success of the mail already under way, which the
  // server did accept. The second mail was not begun and fails without a message of its own.
  EXPECT_EQ(callBack->Evenements,
            (QStringList{u"erreur:L'envoi de courriers électroniques a été interrompu (seconde)"_s,
                         u"succes:un"_s, u"echec:deux:"_s}));
}

TEST(ClientSmtp, UneLigneApresLaFinDesTachesEstSeulementTracee) {
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(ConfigSmtpEssai(false), IPtr<ICallBackClientSmtp>(callBack));
  client.Ouvrir();
  client.Repondre(AccueilSmtp);
  client.Repondre("250 ok\r\n");
  // Both lines arrive in one block: the first finishes the last task, so the second finds no task
  // to go to. It must neither be taken for a reply nor raise an error.
  client.Repondre("221 bye\r\n250 encore\r\n");
  EXPECT_TRUE(callBack->Evenements.isEmpty());
  EXPECT_TRUE(callBack->Traces.contains(u"[Info] Message reçu alors que les tâches sont terminées"_s));
}

// Discovery: TLS from the first byte on 465, STARTTLS tried on 587, the mechanisms noted, no AUTH sent.
TEST(ClientSmtpDecouverte, PortsEtMecanismes) {
  {
    // The settings say "no encryption" and the port is 465: in discovery the port decides, and the
    // client changes its own configuration accordingly.
    TypeConfigSmtp config = ConfigSmtpEssai(false);
    config.PortTcpServeur = 465;
    auto callBack = CreerInterface<TCallBackEssai>();
    TClientSmtpEssai client(config, IPtr<ICallBackClientSmtp>(callBack), true);
    client.Ouvrir();
    const QByteArray bonjour = client.Emis();
    ASSERT_GE(bonjour.size(), 3);
    // 0x16 is the content type of a handshake record in TLS. It shows that the client spoke first,
    // without waiting for a greeting in clear.
    EXPECT_EQ(bonjour.at(0), '\x16') << "a TLS handshake record";
    EXPECT_TRUE(client.ConfigSmtp().TLSImplicite);
  }
  {
    // Encryption is not asked here either, yet STARTTLS is tried because the server offers it on
    // this port. The mechanism announced in clear beside it is not used.
    TypeConfigSmtp config = ConfigSmtpEssai(false);
    config.PortTcpServeur = 587;
    auto callBack = CreerInterface<TCallBackEssai>();
    TClientSmtpEssai client(config, IPtr<ICallBackClientSmtp>(callBack), true);
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    EXPECT_EQ(client.Emis(), QByteArray("EHLO poste.exemple.fr\r\n"));
    client.Repondre("250-STARTTLS\r\n250 AUTH XOAUTH2\r\n");
    EXPECT_EQ(client.Emis(), QByteArray("STARTTLS\r\n"));
  }
  {
    // Port 2525, no STARTTLS offered, mechanisms of OAuth only: reported, nothing sent but QUIT.
    TypeConfigSmtp config = ConfigSmtpEssai(false, gasIdentifiantMotDePasse, false);
    auto callBack = CreerInterface<TCallBackEssai>();
    TClientSmtpEssai client(config, IPtr<ICallBackClientSmtp>(callBack), true);
    client.Ouvrir();
    client.Repondre(AccueilSmtp);
    client.Emis();
    client.Repondre("250-PIPELINING\r\n250 AUTH XOAUTH2 OAUTHBEARER\r\n");
    EXPECT_EQ(client.Emis(), QByteArray("QUIT\r\n"));
    // The settings came without authentication and with the password kind. Discovery replaces both
    // with what the server's AUTH line shows, and here that line holds OAuth mechanisms only.
    EXPECT_TRUE(client.ConfigSmtp().AvecAuthentification);
    EXPECT_EQ(client.ConfigSmtp().GenreAuthentification, gasOAuth);
    // Encryption stays asked: discovery only notes that the server offers none.
    EXPECT_FALSE(client.ConfigSmtp().SansChiffrement);
    EXPECT_TRUE(client.ChiffrementNonPropose());
    EXPECT_TRUE(callBack->Evenements.isEmpty()) << qPrintable(callBack->Evenements.join(u'\n'));
  }
}

// Settings that leave the EHLO name or the time-out unset (an older settings file) still make a sound exchange.
TEST(ClientSmtpDecouverte, UnNomDePosteVideEtUnDelaiNulPrennentLesValeursParDefaut) {
  THorlogeFactice horloge;
  TypeConfigSmtp config = ConfigSmtpEssai(false);
  config.NomClient.clear();
  config.TimeOut = 0;
  auto callBack = CreerInterface<TCallBackEssai>();
  TClientSmtpEssai client(config, IPtr<ICallBackClientSmtp>(callBack));
  EXPECT_EQ(client.ConfigSmtp().NomClient, NomCompletMachine().toLower());
  EXPECT_FALSE(client.ConfigSmtp().NomClient.isEmpty());
  // The default is read from a fresh TypeConfigSmtp and not repeated as a number, so the test
  // follows it if it changes.
  EXPECT_EQ(client.ConfigSmtp().TimeOut, TypeConfigSmtp().TimeOut);
  client.Ouvrir();
  // A delay of 0 taken literally would already be over by now, and the check would report the
  // server as silent before it has greeted.
  horloge.Avancer(5000);
  client.VerifierDelaiReponse();
  client.Repondre(AccueilSmtp);
  EXPECT_EQ(client.Emis(), "EHLO " + NomCompletMachine().toLower().toUtf8() + "\r\n");
  EXPECT_TRUE(callBack->Evenements.isEmpty()) << qPrintable(callBack->Evenements.join(u'\n'));
}

// ---------------------------------------------------------------------------------------------------------------
// Real peers on loopback

namespace {

// The base of the tests that use real sockets and server processes. It supplies the trust in the
// test authority, the settings aimed at the server's port, and two ways to send: the client alone,
// or the whole mail sending with its IResultat.
class ClientSmtpReel : public AvecMagasinsTemporaires {
 protected:
  void SetUp() override {
    AvecMagasinsTemporaires::SetUp();
    // The base has to set up its certificate stores before this one is opened. Trusting the shared
    // test authority is what lets the handshakes with the shared server certificate succeed, while
    // a self-signed certificate stays refused.
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  }
  // Runs the client on this thread against the peer; the events of the callback.
  IPtr<TCallBackEssai> Envoyer(const TypeConfigSmtp& AConfig, const TypeCourriersSmtp& ACourriers) {
    auto callBack = CreerInterface<TCallBackEssai>();
    callBack->Courriers = ACourriers;
    TClientSmtp client(AConfig, IPtr<ICallBackClientSmtp>(callBack), false);
    // Returns when the exchange is over, so no event can come later: the list a test then reads is
    // final.
    client.EnvoyerTout();
    return callBack;
  }
  // The connection test of the mail sending, as the settings' "Tester" runs it; its result.
  static IPtr<IResultat> TesterConnexion(const TypeConfigSmtp& AConfig) {
    TypeParametresSmtp parametres = ParametresSmtpParDefaut();
    parametres.ConfigSmtp = AConfig;
    TypeParametresEmail services;
    services.MethodeEnvoiEMail = IPtr<IMethodeEnvoiEMail>(
        CreerInterface<TMethodeSmtpAsync>(parametres, IPtr<IAttente>(CreerInterface<TAttenteBloquante>())));
    services.ConvertisseurEMail = IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(parametres));
    TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
    // The second argument asks for a test of the connection. No mail has been added to the
    // sending, so the result speaks of the connection and nothing else.
    return envoi.EnvoyerTout(services, true, nullptr, false, IPtr<ICallbackEMail>());
  }
  TypeConfigSmtp ConfigPour(const TServeurSmtpEssai& AServeur, bool AAuth, TypeGenreAuthentificationSmtp AGenre,
                            bool ASansChiffrement, bool AImplicite) {
    TypeConfigSmtp c = ConfigSmtpEssai(AAuth, AGenre, ASansChiffrement, AImplicite);
    // The port is read from the server once it has started, so this must come after a successful
    // Demarrer.
    c.PortTcpServeur = AServeur.Port();
    return c;
  }
};

}  // namespace

TEST_F(ClientSmtpReel, CasDesServeursAiosmtpd) {
  struct Cas {
    const char* Mode;
    bool Auth;
    TypeGenreAuthentificationSmtp Genre;
    bool SansChiffrement;
    bool Implicite;
    const char* Exclus;
    const char* AuthAttendue;  // what the server noted, a part of it
  };
  // Each way of connecting comes first without authentication, then each mechanism under STARTTLS.
  // Exclus takes a mechanism away from the server, which pushes the client to its next choice:
  // LOGIN without PLAIN, XOAUTH2 without OAUTHBEARER. An empty AuthAttendue is found in any text,
  // so those cases put no condition on it.
  const Cas cas[] = {
      {"clair", false, gasIdentifiantMotDePasse, true, false, "", ""},
      {"starttls", false, gasIdentifiantMotDePasse, false, false, "", ""},
      {"implicite", false, gasIdentifiantMotDePasse, false, true, "", ""},
      {"starttls", true, gasIdentifiantMotDePasse, false, false, "", "PLAIN"},
      {"starttls", true, gasIdentifiantMotDePasse, false, false, "PLAIN", "LOGIN"},
      {"starttls", true, gasOAuth, false, false, "", "oauthbearer:n,a=id@exemple.fr,^Ahost=localhost^Aport="},
      {"starttls", true, gasOAuth, false, false, "OAUTHBEARER",
       "xoauth2:user=id@exemple.fr^Aauth=Bearer jeton-essai^A^A"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.Mode) + " " + c.Exclus + " " + c.AuthAttendue);
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(QString::fromLatin1(c.Mode), JeuCommun().Serveur.Pem(), JeuCommun().Serveur.PemCle(),
                          QString::fromLatin1(c.Exclus)))
      GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
    const auto callBack = Envoyer(ConfigPour(serveur, c.Auth, c.Genre, c.SansChiffrement, c.Implicite),
                                  {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}, u"Subject: un\r\n\r\n.point\r\n"_s),
                                   CourrierSmtpEssai(u"deux"_s, {u"b@exemple.fr"_s, u"c@exemple.fr"_s})});
    EXPECT_EQ(callBack->Evenements, (QStringList{u"succes:un"_s, u"succes:deux"_s}))
        << qPrintable(callBack->TraceComplete());
    const auto journal = serveur.Journal();
    ASSERT_EQ(journal.size(), 2);
    // The line comes back with one dot: the client doubled it and the server removed the extra
    // one, so the mail is received as it was written.
    EXPECT_EQ(journal[0][u"donnees"_s].toString(), u"Subject: un\r\n\r\n.point\r\n"_s);
    // Two recipients make one mail with two RCPT TO, not two mails, which is also why the journal
    // has two entries.
    EXPECT_EQ(journal[1][u"a"_s].toArray().size(), 2);
    EXPECT_TRUE(journal[0][u"auth"_s].toString().contains(QString::fromLatin1(c.AuthAttendue)))
        << qPrintable(journal[0][u"auth"_s].toString());
    EXPECT_FALSE(callBack->TraceComplete().contains(u"jeton-essai"_s));
  }
}

// A standard server refuses "EHLO" without a name: every exchange names the machine when the settings leave it empty.
TEST_F(ClientSmtpReel, UnNomDePosteVideEnvoieLeNomDeLaMachine) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  TypeConfigSmtp config = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
  config.NomClient.clear();
  const auto callBack = Envoyer(config, {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})});
  EXPECT_EQ(callBack->Evenements, QStringList{u"succes:un"_s}) << qPrintable(callBack->TraceComplete());
  // HELO or EHLO, as the greeting says.
  EXPECT_TRUE(callBack->TraceComplete().contains(u"LO "_s + NomCompletMachine().toLower() + u"<cr><lf>"_s))
      << qPrintable(callBack->TraceComplete());
}

// What the server announced in clear no longer holds once TLS starts (RFC 3207): inside TLS this one offers LOGIN
// alone, and refuses the PLAIN it offered in clear.
TEST_F(ClientSmtpReel, LesCapacitesAnnonceesEnClairSontOublieesApresStartTls) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"capacites-tls"_s, JeuCommun().Serveur.Pem(), JeuCommun().Serveur.PemCle()))
    GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  // The settings allow a password, and PLAIN would be preferred to LOGIN if the client still
  // remembered the list received in clear.
  const auto callBack = Envoyer(ConfigPour(serveur, true, gasIdentifiantMotDePasse, false, false),
                                {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})});
  EXPECT_EQ(callBack->Evenements, QStringList{u"succes:un"_s}) << qPrintable(callBack->TraceComplete());
  QStringList commandesTls;
  bool authLogin = false;
  for (const QJsonObject& ligne : serveur.Journal()) {
    // The first two words are kept, which is enough to recognise "AUTH PLAIN" and leaves its
    // payload out of the messages of the test.
    if (ligne[u"commande"_s].isString() && ligne[u"tls"_s].toBool())
      commandesTls << ligne[u"commande"_s].toString().section(u' ', 0, 1).trimmed();
    if (ligne[u"auth"_s].toString() == u"LOGIN"_s)
      authLogin = ligne[u"tls"_s].toBool() && ligne[u"accepte"_s].toBool();
  }
  EXPECT_FALSE(commandesTls.contains(u"AUTH PLAIN"_s)) << qPrintable(commandesTls.join(u" | "_s));
  EXPECT_TRUE(authLogin) << qPrintable(commandesTls.join(u" | "_s));
}

// The STARTTLS reply is the last line read in clear: bytes a third party adds after it, in the same block or in a
// block of their own once the handshake has begun, end the exchange with what happened, and nothing goes out inside
// TLS.
TEST_F(ClientSmtpReel, DesOctetsEnClairApresLaReponseAStartTlsFinissentLEchange) {
  const QString injection = u"erreur:Le serveur SMTP a envoyé des données avant le début du chiffrement TLS : "
                            "l'échange est interrompu."_s;
  const struct {
    const char* Mode;
    QString Erreur;
  } cas[] = {{"injection-partielle", injection}, {"injection-lignes", injection}, {"injection-apres-hello", injection}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(QString::fromLatin1(c.Mode), JeuCommun().Serveur.Pem(), JeuCommun().Serveur.PemCle()))
      GTEST_SKIP() << "python3 absent";
    const auto callBack = Envoyer(ConfigPour(serveur, true, gasIdentifiantMotDePasse, false, false),
                                  {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})});
    // Checked with ASSERT because first() on an empty list is not allowed. Only the start of the
    // first event is compared.
    ASSERT_FALSE(callBack->Evenements.isEmpty());
    EXPECT_TRUE(callBack->Evenements.first().startsWith(c.Erreur)) << qPrintable(callBack->Evenements.join(u'\n'));
    EXPECT_FALSE(callBack->Evenements.contains(u"succes:un"_s));
    // The server's own journal is the proof: no command inside TLS, and no AUTH in clear either,
    // since the client must not carry on without encryption after such an incident.
    for (const QJsonObject& ligne : serveur.Journal()) {
      EXPECT_FALSE(ligne[u"tls"_s].toBool()) << qPrintable(ligne[u"commande"_s].toString());
      EXPECT_FALSE(ligne[u"commande"_s].toString().startsWith(u"AUTH"_s));
    }
  }
}

// A connection test sends no mail: a refused greeting, EHLO, STARTTLS or authentication is its failure, with the
// server's reply.
TEST_F(ClientSmtpReel, UnTestDeConnexionEchoueQuandUneEtapeEstRefusee) {
  struct Cas {
    const char* Mode;
    bool SansChiffrement;
    bool Implicite;
    bool Auth;
    const char* Reponse;
  };
  // One refusal for each step, and the EHLO and AUTH ones again inside implicit TLS. The codes are
  // all in the 400 or 500 range; Reponse is the line that has to reach the user as the server sent
  // it.
  const Cas cas[] = {
      {"refus-accueil", true, false, false, "554 5.3.2 Service indisponible pour ce poste"},
      {"refus-ehlo", true, false, false, "554 5.7.1 Acces refuse a ce poste"},
      {"refus-starttls", false, false, false, "454 4.7.0 TLS temporairement indisponible"},
      {"refus-auth", true, false, true, "535 5.7.8 Identifiants refuses"},
      {"refus-ehlo-implicite", false, true, false, "554 5.7.1 Acces refuse a ce poste"},
      {"refus-auth-implicite", false, true, true, "535 5.7.8 Identifiants refuses"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Mode);
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(QString::fromLatin1(c.Mode), JeuCommun().Serveur.Pem(), JeuCommun().Serveur.PemCle()))
      GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    const IPtr<IResultat> resultat =
        TesterConnexion(ConfigPour(serveur, c.Auth, gasIdentifiantMotDePasse, c.SansChiffrement, c.Implicite));
    ASSERT_TRUE(resultat);
    EXPECT_TRUE(resultat->EstErreur()) << qPrintable(ResultatEnChaine(resultat, 0));
    EXPECT_TRUE(resultat->GetTexte().contains(u"L'échange avec le serveur de messagerie a échoué."_s))
        << qPrintable(resultat->GetTexte());
    // The server's text is looked for in the whole result, with its details, whereas the general
    // sentence above has to be in the result's own text.
    EXPECT_TRUE(ResultatEnChaine(resultat, 0).contains(QString::fromLatin1(c.Reponse)))
        << qPrintable(ResultatEnChaine(resultat, 0));
    // The refusal is the whole story: the connection's end that follows adds nothing to it.
    EXPECT_FALSE(ResultatEnChaine(resultat, 0).contains(u"canal de communication"_s))
        << qPrintable(ResultatEnChaine(resultat, 0));
  }
}

// A port of this machine where nothing listens refuses the connection: the box says so once, without a second line
// about the channel that the refusal left closed.
TEST_F(ClientSmtpReel, UneConnexionRefuseeNeDitQueLeRefus) {
  const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(prise, 0);
  // The port stays at 0, so the system chooses a free one at bind, and getsockname then tells
  // which.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ASSERT_EQ(::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
  // Bound but not listening: a connection to it is refused at once.
  TypeConfigSmtp config = ConfigSmtpEssai(false, gasIdentifiantMotDePasse, true, false);
  config.PortTcpServeur = ntohs(adresse.sin_port);
  // The socket is kept open, bound, during the attempt: closed earlier, its port could be given to
  // another program that does listen, and the connection would succeed.
  const IPtr<IResultat> resultat = TesterConnexion(config);
  ::close(prise);
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  const QString texte = ResultatEnChaine(resultat, 0);
  EXPECT_TRUE(texte.contains(u"Connexion refusée"_s)) << qPrintable(texte);
  EXPECT_FALSE(texte.contains(u"canal de communication"_s)) << qPrintable(texte);
}

// A standard server refuses a data line over 1000 octets ("500 Line too long"): a 999-character sender name and
// subject leave folded, and the accented name is a phrase of encoded words without its quotes.
TEST_F(ClientSmtpReel, DesEntetesLongsPartentPlies) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  parametres.ConfigSmtp = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
  // The long name and subject check the folding, the accented name the encoding. The server is
  // shared by both turns, so the journal holds the mails in this order.
  for (const QString& nom : {QString(999, u'n'), u"Collège Jean Moulin"_s}) {
    TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
    compte.NomEtAdresse = TypeNomEtAdresseEMail(nom, u"vs@college.fr"_s);
    compte.TousEnCopieCachee = false;
    // Without a kept copy each turn gives one mail, hence the two entries expected in the journal.
    compte.ConserverUneCopie = false;
    compte.Confirmes = true;
    parametres.ComptesExpediteur = TypeComptesExpediteur();
    parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
    TypeParametresEmail services;
    services.MethodeEnvoiEMail = IPtr<IMethodeEnvoiEMail>(
        CreerInterface<TMethodeSmtpAsync>(parametres, IPtr<IAttente>(CreerInterface<TAttenteBloquante>())));
    services.ConvertisseurEMail = IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(parametres));
    TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
    TCourrierHtml* courrier = envoi.NouveauCourrierHtml();
    courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"a@exemple.fr"_s), gdeDirect);
    courrier->SetObjet(QString(999, u's'));
    courrier->SetContenuHtml(u"<p>x</p>"_s);
    const IPtr<IResultat> resultat = envoi.EnvoyerTout(services, false, nullptr, false, IPtr<ICallbackEMail>());
    EXPECT_FALSE(resultat->EstErreur()) << qPrintable(ResultatEnChaine(resultat, 0));
  }
  const auto journal = serveur.Journal();
  ASSERT_EQ(journal.size(), 2);
  // 998 bytes and the line end make the 1000 that a line may have. The length is measured on the
  // UTF-8 bytes, as these are what the server counts.
  for (const QJsonObject& ligne : journal)
    for (const QString& l : ligne[u"donnees"_s].toString().split(u"\r\n"_s)) EXPECT_LE(l.toUtf8().size(), 998);
  const QString accentue = journal[1][u"donnees"_s].toString();
  // The accented letter is C3 A8 in UTF-8 and the blank is written =20. Quotes around the encoded
  // word would make a mail reader show it as it stands, undecoded.
  EXPECT_TRUE(accentue.contains(u"\r\nFrom: =?utf-8?Q?Coll=C3=A8ge=20Jean=20Moulin?= <vs@college.fr>\r\n"_s))
      << qPrintable(accentue.left(400));
}

// A line end in the name the EHLO line gives, or in the kept copy's address that RCPT TO carries, would start an
// SMTP command of its own (another sender, another recipient), and a ">" or a blank would end the address and give
// the server parameters of its own (a delivery report sent elsewhere): the sending is refused, in French, before any
// connection to the server. The same settings without it reach the server, a blank inside quotes too.
TEST_F(ClientSmtpReel, UnCaractereDeControleDansLeNomDuPosteOuLAdresseDesCopiesRefuseLEnvoiAvantToutConnexion) {
  const struct {
    const char* Nom;
    QString NomPoste;
    QString AdresseDesCopies;
    // Compared with the start of the error, so a case may give its first words only. In these
    // texts each control character is shown as a blank: a CR and LF give two, a tab or a lone LF
    // gives one.
    QString Erreur;  // empty: sent
  } cas[] = {
      {"sain", u"poste.college.fr"_s, u"copies@college.fr"_s, QString()},
      {"nom du poste", u"poste.college.fr\r\nMAIL FROM:<pirate@exemple.fr>"_s, u"copies@college.fr"_s,
       u"Le nom du poste annoncé au serveur SMTP (« poste.college.fr  MAIL FROM:<pirate@exemple.fr> ») contient un "
       "caractère de contrôle, une fin de ligne par exemple : corrigez-le dans les paramètres d'envoi des e-mails. "
       "Aucun courrier n'a été envoyé."_s},
      {"nom du poste, tabulation", u"poste\tcollege"_s, u"copies@college.fr"_s,
       u"Le nom du poste annoncé au serveur SMTP (« poste college ») contient un caractère de contrôle"_s},
      {"adresse des copies", u"poste.college.fr"_s, u"copies@college.fr\r\nRCPT TO:<pirate@exemple.fr>"_s,
       u"L'adresse e-mail « copies@college.fr  RCPT TO:<pirate@exemple.fr> » contient un caractère de contrôle, une "
       "fin de ligne par exemple : aucun courrier n'a été envoyé."_s},
      {"adresse des copies, fin de ligne seule", u"poste.college.fr"_s, u"copies@college.fr\nRCPT TO:<p@e.fr>"_s,
       u"L'adresse e-mail « copies@college.fr RCPT TO:<p@e.fr> » contient un caractère de contrôle"_s},
      {"adresse des copies, paramètres après un chevron", u"poste.college.fr"_s,
       u"copies@college.fr> NOTIFY=SUCCESS ORCPT=rfc822;pirate@exemple.test"_s,
       u"L'adresse e-mail « copies@college.fr> NOTIFY=SUCCESS ORCPT=rfc822;pirate@exemple.test » contient un chevron "
       "(« < » ou « > ») ou un blanc hors d'une partie locale entre guillemets : aucun courrier n'a été envoyé."_s},
      {"adresse des copies, blanc", u"poste.college.fr"_s, u"copies@college.fr NOTIFY=NEVER"_s,
       u"L'adresse e-mail « copies@college.fr NOTIFY=NEVER » contient un chevron"_s},
      {"adresse des copies, chevron ouvrant", u"poste.college.fr"_s, u"<copies@college.fr"_s,
       u"L'adresse e-mail « <copies@college.fr » contient un chevron"_s},
      {"adresse des copies, guillemets ouverts sans fin", u"poste.college.fr"_s, u"\"copies college@college.fr"_s,
       u"L'adresse e-mail « \"copies college@college.fr » contient un chevron"_s},
      {"adresse des copies, blanc entre guillemets", u"poste.college.fr"_s, u"\"copies college\"@college.fr"_s,
       QString()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServeurSmtpEssai serveur;
    // In this mode the server also notes the connection itself. An empty journal therefore proves
    // that none was opened, not merely that no mail came.
    if (!serveur.Demarrer(u"temoin"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
    TypeParametresSmtp parametres = ParametresSmtpParDefaut();
    parametres.ConfigSmtp = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
    parametres.ConfigSmtp.NomClient = c.NomPoste;
    TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
    compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, u"vs@college.fr"_s);
    // The kept copy has to be on, as it is what brings AdresseDesCopies into an envelope.
    compte.ConserverUneCopie = true;
    compte.AdresseDesCopies = c.AdresseDesCopies;
    compte.Confirmes = true;
    parametres.ComptesExpediteur = TypeComptesExpediteur();
    parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
    TypeParametresEmail services;
    services.MethodeEnvoiEMail = IPtr<IMethodeEnvoiEMail>(
        CreerInterface<TMethodeSmtpAsync>(parametres, IPtr<IAttente>(CreerInterface<TAttenteBloquante>())));
    services.ConvertisseurEMail = IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(parametres));
    TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
    TCourrierHtml* courrier = envoi.NouveauCourrierHtml();
    courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"parent@exemple.fr"_s), gdeDirect);
    courrier->SetObjet(u"Absence"_s);
    courrier->SetContenuHtml(u"<p>x</p>"_s);
    QString erreur;
    // The refusal may come as a result in error or as an exception. Both end in the same text, so
    // the cases below do not depend on which it is.
    try {
      const IPtr<IResultat> resultat = envoi.EnvoyerTout(services, false, nullptr, false, IPtr<ICallbackEMail>());
      if (resultat->EstErreur()) erreur = ResultatEnChaine(resultat, 0);
    } catch (const Exception& e) {
      erreur = e.Message();
    }
    const auto journal = serveur.Journal();
    if (c.Erreur.isEmpty()) {
      EXPECT_TRUE(erreur.isEmpty()) << qPrintable(erreur);
      // One connection; the mail and its kept copy.
      ASSERT_EQ(journal.size(), 3);
      EXPECT_TRUE(journal[0][u"connexion"_s].toBool());
      EXPECT_EQ(journal[1][u"a"_s].toArray(), QJsonArray{u"parent@exemple.fr"_s});
      // The address with a blank inside quotes must arrive unchanged: the check refuses what would
      // end the address, not what a quoted local part may contain.
      EXPECT_EQ(journal[2][u"a"_s].toArray(), QJsonArray{c.AdresseDesCopies});
    } else {
      EXPECT_TRUE(erreur.startsWith(c.Erreur)) << qPrintable(erreur);
      EXPECT_TRUE(journal.isEmpty()) << qPrintable(QJsonDocument(journal.value(0)).toJson());
    }
  }
}

TEST_F(ClientSmtpReel, Smtputf8) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"utf8"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  // The server's side of the same rule: the address arrives with its accents in both parts, and
  // the option is noted on the mail itself.
  const auto callBack =
      Envoyer(ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false), {CourrierSmtpEssai(u"un"_s, {u"élève@école.fr"_s})});
  EXPECT_EQ(callBack->Evenements, QStringList{u"succes:un"_s}) << qPrintable(callBack->TraceComplete());
  const auto journal = serveur.Journal();
  ASSERT_EQ(journal.size(), 1);
  EXPECT_EQ(journal[0][u"a"_s].toArray().first().toString(), u"élève@école.fr"_s);
  EXPECT_TRUE(journal[0][u"options"_s].toArray().contains(u"SMTPUTF8"_s));
}

TEST_F(ClientSmtpReel, UnCertificatAutoSigneOuDUnAutreNomEstRefuse) {
  // Each certificate is wrong in one respect alone. This one has the right name but is signed by
  // no trusted authority; the next is signed by the trusted authority but names another host.
  TypeParametresCertificatTest autoSigne;
  autoSigne.NomsDns = {u"localhost"_s};
  TypeParametresCertificatTest autreNom;
  autreNom.NomsDns = {u"autre.test"_s};
  autreNom.NumeroSerie = 0x4321;
  const TypeCertificatTest certificats[] = {CreerCertificatTest(autoSigne),
                                            CreerCertificatTest(autreNom, &JeuCommun().Autorite)};
  for (const TypeCertificatTest& certificat : certificats) {
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(u"implicite"_s, certificat.Pem(), certificat.PemCle()))
      GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
    const auto callBack = Envoyer(ConfigPour(serveur, true, gasIdentifiantMotDePasse, false, true),
                                  {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})});
    ASSERT_EQ(callBack->Evenements.size(), 2) << qPrintable(callBack->Evenements.join(u'\n'));
    EXPECT_TRUE(callBack->Evenements[0].startsWith(u"erreur:Impossible de sécuriser l'échange avec TLS"_s))
        << qPrintable(callBack->Evenements[0]);
    EXPECT_EQ(callBack->Evenements[1], u"echec:un:"_s);
    // Authentication was asked for, and the journal is empty: the client gave up during the
    // handshake, before any credential or mail could go to an unproven server.
    EXPECT_TRUE(serveur.Journal().isEmpty());
  }
}

// The SMTP submission port with TLS from the first byte (465) against aiosmtpd listening there itself: discovery
// speaks TLS at once on that port, finds the mechanisms and keeps what it found; the mail then leaves through it.
// The port needs the right to listen below 1024 (root, as the test command runs): without it the test is skipped.
TEST_F(ClientSmtpReel, LePort465ParleTLSDesLePremierOctetEtLaDecouverteLeRetient) {
  {
    // Tries the port with a socket of its own and closes it before the server starts, so that a
    // port that is taken or not allowed skips the test and does not look like a failure of the
    // client.
    const int essai = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(essai, 0);
    // For SO_REUSEADDR: connections lately closed on this port would otherwise make the bind fail
    // for a while and skip the test for no good reason.
    const int oui = 1;
    ::setsockopt(essai, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(465);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool libre = ::bind(essai, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    // Saved at once, because the close that follows may change errno before the message is
    // written.
    const int erreur = errno;
    ::close(essai);
    if (!libre) GTEST_SKIP() << "port 465 de 127.0.0.1 indisponible : " << std::strerror(erreur);
  }
  const struct {
    const char* Exclus;
    TypeGenreAuthentificationSmtp Genre;
  } cas[] = {{"", gasIdentifiantMotDePasse}, {"PLAIN,LOGIN,OAUTHBEARER", gasOAuth}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Exclus);
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(u"implicite"_s, JeuCommun().Serveur.Pem(), JeuCommun().Serveur.PemCle(),
                          QString::fromLatin1(c.Exclus), 465))
      GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
    ASSERT_EQ(serveur.Port(), 465);
    // What the user typed: the port alone, no encryption chosen.
    TypeConfigSmtp config = ConfigSmtpEssai(false, gasIdentifiantMotDePasse, true, false);
    config.PortTcpServeur = 465;
    auto callBack = CreerInterface<TCallBackEssai>();
    TypeConfigSmtp trouvee;
    {
      TClientSmtp client(config, IPtr<ICallBackClientSmtp>(callBack), true);
      client.EnvoyerTout();
      // Duplicated while the client still exists, since its configuration goes with it at the end
      // of this block. The exchange that follows opens a new connection from this copy.
      trouvee = client.ConfigSmtp().Dupliquer();
    }
    // Discovery sends no mail and succeeds without any event: what it learned is in the
    // configuration alone.
    EXPECT_TRUE(callBack->Evenements.isEmpty()) << qPrintable(callBack->Evenements.join(u'\n'));
    EXPECT_FALSE(trouvee.SansChiffrement);
    EXPECT_TRUE(trouvee.TLSImplicite);
    EXPECT_TRUE(trouvee.AvecAuthentification);
    EXPECT_EQ(trouvee.GenreAuthentification, c.Genre);
    // The text stops after "1." so that any version of TLS 1 the two sides agree on will do.
    EXPECT_TRUE(callBack->TraceComplete().contains(u"Info TLS : TLS 1."_s)) << qPrintable(callBack->TraceComplete());
    EXPECT_FALSE(callBack->TraceComplete().contains(u">> AUTH"_s)) << qPrintable(callBack->TraceComplete());
    EXPECT_TRUE(serveur.Journal().isEmpty());

    // The configuration found sends.
    trouvee.AvecAuthentification = true;
    const auto envoi = Envoyer(trouvee, {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})});
    EXPECT_EQ(envoi->Evenements, QStringList{u"succes:un"_s}) << qPrintable(envoi->TraceComplete());
    const auto journal = serveur.Journal();
    ASSERT_EQ(journal.size(), 1);
    // Discovery had turned authentication on by itself; here the server confirms that it was
    // really used for this mail.
    EXPECT_NE(journal[0][u"auth"_s].toString(), QString()) << "signed in through the TLS channel";
    EXPECT_TRUE(envoi->TraceComplete().contains(u"Info TLS : TLS 1."_s));
  }
}

TEST_F(ClientSmtpReel, ServeursHostiles) {
  struct Cas {
    const char* Mode;
    bool HorlogeFactice;
    QString Erreur;
  };
  // Servers that say nothing, stop within a reply, send an enormous line, or cut the connection
  // during the data. The first two end by the delay and so use the fake clock; the last has no
  // fixed text, so only the kind of its event is checked.
  const Cas cas[] = {
      {"muet", true, u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s},
      {"partiel", true, u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s},
      {"ligne1mo", false, u"Réponse du serveur SMTP trop longue."_s},
      {"coupure-data", false, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Mode);
    TServeurSmtpEssai serveur;
    if (!serveur.Demarrer(QString::fromLatin1(c.Mode))) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    // Present for the cases that need it and destroyed at the end of each turn, before the server,
    // so that the next case runs on real time again.
    std::unique_ptr<THorlogeFactice> horloge;
    if (c.HorlogeFactice) horloge = std::make_unique<THorlogeFactice>();
    const auto callBack = Envoyer(ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false),
                                  {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}), CourrierSmtpEssai(u"deux"_s, {u"b@exemple.fr"_s})});
    // Every mail is reported once, failed with no message of its own.
    ASSERT_EQ(callBack->Evenements.size(), 3) << qPrintable(callBack->Evenements.join(u'\n'));
    if (!c.Erreur.isEmpty()) {
      EXPECT_EQ(callBack->Evenements[0], u"erreur:"_s + c.Erreur);
    }
    EXPECT_TRUE(callBack->Evenements[0].startsWith(u"erreur:"_s));
    EXPECT_EQ(callBack->Evenements.mid(1), (QStringList{u"echec:un:"_s, u"echec:deux:"_s}));
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Thread and sending method

namespace {

// Stands for the main loop that the thread would wake. It only counts the calls, so a test itself
// chooses when to fetch the queue.
class TReveilCompteur : public TObjetInterfacable, public IReveilThread {
  ORQ_INTERFACES(TReveilCompteur, TObjetInterfacable, IReveilThread)

 public:
  TReveilCompteur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Reveiller(TObject*) override { ++Reveils; }
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  // Atomic because the thread under test may wake its owner from its own side while the test reads
  // the count.
  std::atomic<int> Reveils{0};
};

class TThreadQuiLeve : public TThreadClientSmtp {
 public:
  using TThreadClientSmtp::TThreadClientSmtp;
  // The thread must be stopped here, while the object is still a TThreadQuiLeve. Once this
  // destructor is over, the overridden Execute no longer belongs to the object, and a thread still
  // on its way to it would run on a half-destroyed one.
  ~TThreadQuiLeve() override { Arreter(); }

 protected:
  void Execute() override { throw Exception(u"panne du thread"_s); }
};

class TResultatRecu : public TObjetInterfacable, public ICallbackEMail {
  ORQ_INTERFACES(TResultatRecu, TObjetInterfacable, ICallbackEMail)

 public:
  TResultatRecu() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurFinEnvoi(const IPtr<IResultat>& AResultat, const QString& ATrace) override {
    Resultat = AResultat;
    Trace = ATrace;
    ++Appels;
  }
  IPtr<IResultat> Resultat;
  // A starting text that no sending gives, so that an empty trace handed over by SurFinEnvoi can
  // be told from a call that did not take place.
  QString Trace = u"non appelé"_s;
  int Appels = 0;
};

// Answers the whole interface with neutral values and does not report an interruption, so the
// sending goes to its end. Pas counts the calls to Avancer, whatever step they ask for.
class TProgressionCompteuse : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionCompteuse, TObjetInterfacable, IProgression)

 public:
  TProgressionCompteuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool EstInterrompu() override { return false; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString&) override {}
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return Valeur; }
  void SetValeur(int32_t AValeur) override { Valeur = AValeur; }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return 100; }
  void SetValeurMax(int32_t) override {}
  void Avancer(int32_t ADelta) override {
    Valeur += ADelta;
    ++Pas;
  }
  TQzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQzPatienceOptions) override {}
  bool EstAffiche() override { return false; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {}
  void Masquer() override {}
  int32_t Valeur = 0;
  int Pas = 0;
};

}  // namespace

TEST(ThreadClientSmtp, UneRafaleReveilleUneFoisEtSExecuteDansLOrdre) {
  auto reveil = CreerInterface<TReveilCompteur>();
  TypeConfigSmtp config = ConfigSmtpEssai(false);
  config.NomServeur = u"127.0.0.1"_s;
  auto thread = CreerUnique<TThreadClientSmtp>(IPtr<IReveilThread>(reveil), config);
  // The thread is not started: the queue is filled from here. The first element finds it empty and
  // wakes the owner; the four others find it already waiting to be fetched and stay silent.
  for (int i = 0; i < 5; ++i) thread->Empiler(Creer<TParamTraiterTrace>(QString::number(i)));
  EXPECT_EQ(reveil->Reveils, 1);
  TPileObjetsEmpilables pile;
  // Takes over all that is waiting. From then on the queue counts as empty again, which is why the
  // element pushed at the end of the test gives a second wake.
  thread->RecupererParam(pile);
  auto callBack = CreerInterface<TCallBackEssai>();
  TObjetEmpilable* element = nullptr;
  while (pile.TryDepiler(element)) {
    // The queue hands over a bare pointer, and whoever takes it must free it. Holding it here
    // frees it even if InvoquerCallBack raises.
    std::unique_ptr<TObjetEmpilable> libere(element);
    // The cast is not checked at run time: it relies on this thread's queue holding nothing but
    // TParamThreadClientSmtp objects.
    static_cast<TParamThreadClientSmtp*>(element)->InvoquerCallBack(IPtr<ICallBackClientSmtp>(callBack));
  }
  EXPECT_EQ(callBack->Traces, (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
  thread->Empiler(Creer<TParamTraiterTrace>(u"5"_s));
  EXPECT_EQ(reveil->Reveils, 2);
}

TEST(ThreadClientSmtp, UneExceptionDuThreadEstRelanceeParAttendreArret) {
  auto reveil = CreerInterface<TReveilCompteur>();
  TypeConfigSmtp config = ConfigSmtpEssai(false);
  config.NomServeur = u"127.0.0.1"_s;
  auto thread = CreerUnique<TThreadQuiLeve>(IPtr<IReveilThread>(reveil), config);
  thread->Start();
  // An exception cannot leave the thread it was raised in without ending the program. It is kept
  // there and raised again here, in the caller's thread, with its message.
  EXPECT_EQ(MessageDe([&] { thread->AttendreArret(); }), u"panne du thread"_s);
}

TEST(ThreadClientSmtp, UneConfigurationIncompleteLeveALaCreation) {
  auto reveil = CreerInterface<TReveilCompteur>();
  TypeConfigSmtp config = ConfigSmtpEssai(false);
  config.NomServeur.clear();
  // The server name is missing, and the constructor itself raises: no thread exists that would
  // have to be stopped.
  EXPECT_EQ(MessageDe([&] { CreerUnique<TThreadClientSmtp>(IPtr<IReveilThread>(reveil), config); }),
            u"Les paramètres d'envoi des e-mails sont incomplets."_s);
}

TEST_F(ClientSmtpReel, LaMethodeAsynchroneEnvoieSurSonThreadEtRapporteIci) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
  auto attente = CreerInterface<TAttenteBloquante>();
  auto constructeur = CreerInterface<TConstructeurMethodeSmtpAsync>(IPtr<IAttente>(attente));
  EXPECT_TRUE(constructeur->AccepteParametres(parametres));
  // The builder accepts the parameters first, then gives the method as an interface, the way a
  // caller that does not know the class obtains it.
  const IPtr<IMethodeEnvoiEMail> methode = constructeur->ConstruireMethode(parametres);
  auto progression = CreerInterface<TProgressionCompteuse>();
  methode->SetProgression(IPtr<IProgression>(progression));
  // Without effect, because no sending is under way: the request must not be remembered and stop
  // the one that follows.
  methode->DemanderInterruption(u"avant"_s);  // nothing outside a sending
  auto fin = CreerInterface<TResultatRecu>();
  TypeCourrierSmtp refuse = CourrierSmtpEssai(u"deux"_s, {u"refuse@exemple.fr"_s});
  // A text the mail carries for its own failure: it has to appear right after the server's reply
  // in the details.
  refuse.ComplErreur = u" (complément)"_s;
  const IPtr<IResultat> resultat =
      methode->Envoyer({CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s}), refuse, CourrierSmtpEssai(u"trois"_s, {u"c@exemple.fr"_s})},
                       IPtr<ICallbackEMail>(fin), false);
  ASSERT_TRUE(resultat);
  EXPECT_EQ(fin->Appels, 1);
  // The callback and the caller receive the same object, not two equal ones, and the callback is
  // called once for the whole batch, not once for each mail.
  EXPECT_EQ(fin->Resultat.get(), resultat.get());
  EXPECT_EQ(fin->Trace, QString());
  auto* lot = dynamic_cast<TResultatEnvoiCourriersHtml*>(resultat.get());
  ASSERT_NE(lot, nullptr);
  // The refusal of the middle mail does not touch its neighbours, and the result names the
  // recipient concerned, so that the user knows whom to write to again.
  EXPECT_EQ(lot->GetNombreEnvoyes(), 2);
  EXPECT_EQ(lot->GetNombreEchecs(), 1);
  EXPECT_EQ(lot->GetDestinatairesEnEchec(), QStringList{u"refuse@exemple.fr"_s});
  EXPECT_TRUE(ResultatEnChaine(resultat, 0).contains(u"550 5.1.1 Destinataire refuse\r\n (complément)"_s))
      << qPrintable(ResultatEnChaine(resultat, 0));
  // Three mails, one of them refused, give two steps of progress.
  EXPECT_EQ(progression->Pas, 2);
  EXPECT_EQ(serveur.Journal().size(), 2);
}

TEST_F(ClientSmtpReel, LArretDeLApplicationInterromptLEnvoi) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"muet"_s)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
  // Ten minutes: against this silent server the delay cannot be what ends the sending, so an
  // interruption that did not work would leave the test waiting instead of letting it pass.
  parametres.ConfigSmtp.TimeOut = 600000;
  auto attente = CreerInterface<TAttenteBloquante>();
  auto methode = CreerInterface<TMethodeSmtpAsync>(parametres, IPtr<IAttente>(attente));
  // Set before the sending, so the request is already there when Envoyer starts to wait for its
  // thread.
  DemanderArretApplication(true);
  const IPtr<IResultat> resultat =
      methode->Envoyer({CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})}, IPtr<ICallbackEMail>(), false);
  // Withdrawn before the checks: the request concerns the whole program, and an ASSERT that fails
  // leaves the test at once, which would otherwise stop the sendings of the tests that follow.
  DemanderArretApplication(false);
  auto* lot = dynamic_cast<TResultatEnvoiCourriersHtml*>(resultat.get());
  ASSERT_NE(lot, nullptr);
  EXPECT_EQ(lot->GetNombreEchecs(), 1);
  EXPECT_TRUE(ResultatEnChaine(resultat, 0).contains(
      u"L'envoi de courriers électroniques a été interrompu (Arrêt de l'application en cours...)"_s))
      << qPrintable(ResultatEnChaine(resultat, 0));
}

// Asked twice, the thread passes only the first reason; the client still says QUIT and ends.
TEST_F(ClientSmtpReel, LeThreadNeTransmetQueLaPremiereDemandeDInterruption) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"muet"_s)) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  THorlogeFactice horloge;
  TypeConfigSmtp config = ConfigPour(serveur, false, gasIdentifiantMotDePasse, true, false);
  config.TimeOut = 600000;
  auto reveil = CreerInterface<TReveilCompteur>();
  auto thread = CreerUnique<TThreadClientSmtp>(IPtr<IReveilThread>(reveil), config);
  auto callBack = CreerInterface<TCallBackEssai>();
  callBack->Courriers = {CourrierSmtpEssai(u"un"_s, {u"a@exemple.fr"_s})};
  // Hands the mails of the callback to the thread before it starts. The callback itself is not
  // called from the thread: it serves again below, when the events are replayed.
  thread->Approvisionner(IPtr<ICallBackClientSmtp>(callBack));
  // Both requests come before Start, so their order does not depend on the speed of the threads.
  // This is the reverse of the client used alone, which keeps the last reason.
  thread->DemanderInterruption(u"première"_s);
  thread->DemanderInterruption(u"seconde"_s);
  thread->Start();
  // The thread has to be over before the queue is fetched: events pushed later would be missing
  // from the list compared below.
  thread->AttendreArret();
  TPileObjetsEmpilables pile;
  thread->RecupererParam(pile);
  TObjetEmpilable* element = nullptr;
  while (pile.TryDepiler(element)) {
    std::unique_ptr<TObjetEmpilable> libere(element);
    // Replays on the test's own thread what the client reported on the other, so the callback
    // needs no lock.
    static_cast<TParamThreadClientSmtp*>(element)->InvoquerCallBack(IPtr<ICallBackClientSmtp>(callBack));
  }
  EXPECT_EQ(callBack->Evenements,
            (QStringList{u"erreur:L'envoi de courriers électroniques a été interrompu (première)"_s, u"echec:un:"_s}));
  EXPECT_TRUE(callBack->Traces.contains(u">> QUIT<cr><lf>"_s)) << qPrintable(callBack->TraceComplete());
}
