/*
 * Checks the encoding of URL text, the handling of query parameters, the splitting and rebuilding
 * of addresses, and the wording of HTTP errors. Most cases sit in tables that pair an input with
 * its exact expected text. Splitting and rebuilding are tested together, so that a change in one
 * that the other doesn't follow shows up at once. Refused addresses must leave the object as it
 * was, whether the refusal is a false result or an exception. The last tests separate what a user
 * reads from what goes into a trace.
 */
#include "Reseau/Http/CodageUrl.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

struct CasEncodage {
  const char16_t* texte;
  const char16_t* valeur;      // EncoderValeurParametreUrl
  const char16_t* formulaire;  // EncoderFormulaireUrl
};

TEST(EncodageUrl, ValeursEtFormulaires) {
  // The two encoders differ in this table only on ":" and "~", which the value encoder leaves
  // alone and the form encoder writes as %3A and %7E. Both turn a space into "+" and other
  // characters into their UTF-8 bytes, so "é" becomes %C3%A9. A "%" is encoded too: text that is
  // already encoded, such as "%41", gets encoded a second time.
  const CasEncodage cas[] = {
      {u"a b+c/é", u"a+b%2Bc%2F%C3%A9", u"a+b%2Bc%2F%C3%A9"},
      {u"x:y~z", u"x:y~z", u"x%3Ay%7Ez"},
      {u"", u"", u""},
      {u"%41", u"%2541", u"%2541"},
      {u"*-._AZaz09", u"*-._AZaz09", u"*-._AZaz09"},
      {u"!\"#$&'()+,/;<=>?@[\\]^`{|}", u"%21%22%23%24%26%27%28%29%2B%2C%2F%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D",
       u"%21%22%23%24%26%27%28%29%2B%2C%2F%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
      {u"\t\u007F€", u"%09%7F%E2%82%AC", u"%09%7F%E2%82%AC"},
  };
  for (const CasEncodage& c : cas) {
    const QString texte = QString::fromUtf16(c.texte);
    EXPECT_EQ(EncoderValeurParametreUrl(texte), QString::fromUtf16(c.valeur)) << texte.toStdString();
    EXPECT_EQ(EncoderFormulaireUrl(texte), QString::fromUtf16(c.formulaire)) << texte.toStdString();
  }
}

TEST(ParametresUrl, LectureRemplacementEtEcriture) {
  TypeParametresUrl parametres = TypeParametresUrl::DecoderUrl(QStringLiteral("http://h/p?b=2&a=1"));
  EXPECT_EQ(parametres.EnChaine(), QStringLiteral("?b=2&a=1"));
  // Names match without regard to case. The new value takes the place of the old one and the first
  // spelling stays, so "a" keeps its position and its lower case.
  parametres.Ajouter(QStringLiteral("?A=3"));
  EXPECT_EQ(parametres.EnChaine(), QStringLiteral("?b=2&a=3"));
  // A leading "&" is accepted like a leading "?". The value comes back as %20 and not as "+", so
  // it is kept as written and not encoded again.
  parametres.Ajouter(QStringLiteral("&c=%20"));
  EXPECT_EQ(parametres.EnChaine(), QStringLiteral("?b=2&a=3&c=%20"));

  // The name runs up to the first "=", so the "&" before it becomes part of the name instead of
  // separating two parameters.
  const TypeParametresUrl sansEgal = TypeParametresUrl::DecoderUrl(QStringLiteral("?a&b=1"));
  ASSERT_EQ(sansEgal.Liste.size(), 1);
  EXPECT_EQ(sansEgal.Liste[0], (TypeParametreUrl{QStringLiteral("a&b"), QStringLiteral("1")}));

  EXPECT_EQ(TypeParametresUrl::DecoderUrl(QStringLiteral("http://h/p")).EnChaine(), QString());
  // Neither a name with an empty value nor a name without "=" produces an entry.
  EXPECT_TRUE(TypeParametresUrl::DecoderUrl(QStringLiteral("?a=&b")).Liste.isEmpty());
}

TEST(ParametresUrl, Jonction) {
  // The base's parameters move behind the joined path, and the slash on both sides of the joint is
  // written once.
  EXPECT_EQ(CombinerUrl(QStringLiteral("https://h/base/?x=1&y=2"), QStringLiteral("/rel"), false, true),
            QStringLiteral("https://h/base/rel?x=1&y=2"));
  // The relative address may carry parameters of its own: X=5 replaces the value of x under the
  // base's spelling, y-like additions such as z are appended.
  EXPECT_EQ(CombinerUrl(QStringLiteral("https://h/base/?x=1"), QStringLiteral("/rel?X=5&z=3"), false, false),
            QStringLiteral("https://h/base/rel?x=5&z=3"));
  // With the third argument true, the relative path is left out and the base loses its final
  // slash, but its parameters stay.
  EXPECT_EQ(CombinerUrl(QStringLiteral("https://h/base/?x=1"), QStringLiteral("/rel"), true, true),
            QStringLiteral("https://h/base?x=1"));
  EXPECT_EQ(CombinerUrl(QStringLiteral("https://h/base/"), QStringLiteral(""), false, true),
            QStringLiteral("https://h/base/"));
  // Only one slash is removed, not the whole run.
  EXPECT_EQ(SupprimerSlashFinal(QStringLiteral("a//")), QStringLiteral("a/"));
  EXPECT_EQ(SupprimerSlashInitial(QStringLiteral("/a")), QStringLiteral("a"));
  // An empty text stays empty; it doesn't become "/".
  EXPECT_EQ(AjouterSlashFinal(QString()), QString());
  EXPECT_EQ(UrlSansParametres(QStringLiteral("a?b?c")), QStringLiteral("a"));
}

struct CasCraquage {
  const char* url;
  const char* protocole;
  bool https;
  const char* serveur;
  uint16_t port;
  const char* identifiant;
  const char* motDePasse;
  const char* chemin;
  const char* extra;
  const char* reconstruite;
};

TEST(UrlDecomposee, CraquageEtReconstruction) {
  const CasCraquage cas[] = {
      {"ftp://h:21/x", "ftp", false, "h", 21, "", "", "/x", "", "ftp://h:21/x"},
      {"http://h", "http", false, "h", 80, "", "", "", "", "http://h"},
      {"HTTPS://u:p@Serveur.fr:8443/a/b?q=1#f", "https", true, "Serveur.fr", 8443, "u", "p", "/a/b", "?q=1#f",
       "https://u:p@Serveur.fr:8443/a/b?q=1#f"},
      {"https://h:443/?x", "https", true, "h", 443, "", "", "/", "?x", "https://h/?x"},
      {"http://[::1]:8080/p", "http", false, "::1", 8080, "", "", "/p", "", "http://[::1]:8080/p"},
      {"http://h#frag", "http", false, "h", 80, "", "", "", "#frag", "http://h#frag"},
      {"http://[[]", "http", false, "[", 80, "", "", "", "", "http://[[]"},
  };
  for (const CasCraquage& c : cas) {
    SCOPED_TRACE(c.url);
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(QString::fromUtf8(c.url));
    EXPECT_EQ(url.Protocole, QString::fromUtf8(c.protocole));
    EXPECT_EQ(url.Https, c.https);
    EXPECT_EQ(url.NomServeur, QString::fromUtf8(c.serveur));
    EXPECT_EQ(url.PortTcp, c.port);
    EXPECT_EQ(url.Identifiant, QString::fromUtf8(c.identifiant));
    EXPECT_EQ(url.MotDePasse, QString::fromUtf8(c.motDePasse));
    EXPECT_EQ(url.ParamUrl, QString::fromUtf8(c.chemin));
    EXPECT_EQ(url.ExtraInfo, QString::fromUtf8(c.extra));
    EXPECT_EQ(url.GetUrlComplete(), QString::fromUtf8(c.reconstruite));
  }
}

TEST(UrlDecomposee, AdressesRefuseesLaissentLesChamps) {
  // Among these are ports outside 1 to 65535 (0 and 65536), a port with a letter, an unclosed
  // bracket, an empty server and a scheme without "//".
  const char* refusees[] = {"", "h/x", "http:/h", "http://", "http://:80/", "http://h:0/", "http://h:65536/",
                            "http://h:8a/", "http://[::1/", "mailto:x", "://h/"};
  // The starting address has its own server, port and path, so a field overwritten before the
  // refusal would show in the comparison.
  const TypeUrlDecomposee avant = TypeUrlDecomposee::Create(QStringLiteral("https://garde:9/chemin"));
  for (const char* texte : refusees) {
    SCOPED_TRACE(texte);
    TypeUrlDecomposee url = avant;
    EXPECT_FALSE(url.TrySetUrlComplete(QString::fromUtf8(texte)));
    EXPECT_EQ(url, avant);
    EXPECT_EQ(MessageLeve<EExceptionWinhttp>([&] { url.Decomposer(QString::fromUtf8(texte)); }),
              QStringLiteral("Échec de la requête http\r\nL'URL n'est pas valide."));
  }
  TypeUrlDecomposee vide;
  // The text starts non-empty to prove that a failed call clears it.
  QString texte = QStringLiteral("x");
  EXPECT_FALSE(vide.TryGetUrlComplete(texte));
  EXPECT_TRUE(texte.isEmpty());
  // The exception itself is needed here, because both its message and its trace text are examined.
  // The error number is left open: only the text up to "0x" is compared.
  try {
    (void)vide.GetUrlComplete();
    ADD_FAILURE() << "aucune erreur";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Échec de la requête http\r\n"))) << qPrintable(e.Message());
    EXPECT_TRUE(e.TexteTrace().contains(QStringLiteral(" (WinHttpCreateUrl - 0x"))) << qPrintable(e.TexteTrace());
  }
}

TEST(UrlDecomposee, AuthentificationBasiqueEnPageDeCodeAnsi) {
  TypeUrlDecomposee url;
  url.MotDePasse = QStringLiteral("secret");
  // A password without a user name produces no header at all.
  EXPECT_EQ(url.AuthentificationBasique(), QString());
  url.Identifiant = QStringLiteral("élève");
  url.MotDePasse = QStringLiteral("mot€");
  // The bytes are those of Windows-1252, one per character: "élève:mot€" is E9 6C E8 76 65 3A 6D
  // 6F 74 80. In UTF-8 the accented letters and the euro sign would take several bytes and give
  // another Base64 text.
  EXPECT_EQ(url.AuthentificationBasique(), QStringLiteral("Authorization: Basic 6WzodmU6bW90gA=="));
}

TEST(UrlDecomposee, AuthentificationBasiqueDecodeLesEchappements) {
  struct Cas {
    const char* url;
    const char* entete;
  };
  // Escapes are decoded after the address is split, so a name or password may contain the
  // separators: "a%40b" and "p%3Aw" are sent as "a@b:p:w". %C3%A9 and %E9 both end up as the
  // single byte E9, hence the same start in the last two headers.
  for (const Cas& c : {Cas{"http://a%40b:p%3Aw@h/", "Authorization: Basic YUBiOnA6dw=="},
                       // A "%" that starts no escape is sent as written.
                       Cas{"http://a%40b:p%zz%4@h/", "Authorization: Basic YUBiOnAlenolNA=="},
                       // A UTF-8 escape is the character, sent in the code page; other bytes are sent as written.
                       Cas{"http://%C3%A9:x%25@h/", "Authorization: Basic 6Tp4JQ=="},
                       Cas{"http://%E9:x@h/", "Authorization: Basic 6Tp4"}}) {
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(QString::fromUtf8(c.url));
    EXPECT_EQ(url.AuthentificationBasique(), QString::fromUtf8(c.entete)) << c.url;
    // The parts stay the text's own: the address builds back as written.
    EXPECT_EQ(url.GetUrlComplete(), QString::fromUtf8(c.url));
  }
}

TEST(ExceptionWinhttp, Messages) {
  // A user reads the meaning and the server; the call and the code are for the trace only.
  EXPECT_EQ(EExceptionWinhttp(0, QString()).Message(), QStringLiteral("Échec de la requête http"));
  EXPECT_EQ(EExceptionWinhttp(0, QStringLiteral("détail")).Message(), QStringLiteral("Échec de la requête http"));
  // Server and call are separate arguments: Message shows the server but not the call, and the
  // trace expected below shows the call but not the server.
  const EExceptionWinhttp envoi(12029, QStringLiteral("WinHttpSendRequest"), QStringLiteral("aide.orq.fr:443"));
  EXPECT_EQ(envoi.Message(), QStringLiteral("Échec de la requête http vers aide.orq.fr:443\r\n"
                                            "Impossible d'établir une connexion avec le serveur."));
  EXPECT_EQ(EExceptionWinhttp(12153, QString()).Message(),
            QStringLiteral("Échec de la requête http\r\nEntête HTTP invalide."));
  // The code is written in hexadecimal on eight digits: 12153 is 0x00002F79. With no call name, it
  // stands alone in the parentheses.
  EXPECT_EQ(EExceptionWinhttp(12153, QString()).TexteTrace(),
            QStringLiteral("Échec de la requête http (0x00002F79)\r\nEntête HTTP invalide."));
  // A trace line carries everything, in the order of the message: call and code in parentheses, then the meaning.
  EXPECT_EQ(envoi.TexteTrace(), QStringLiteral("Échec de la requête http (WinHttpSendRequest - 0x00002EFD)\r\n"
                                               "Impossible d'établir une connexion avec le serveur."));
  // A code of 0 adds neither a number nor an explanation, so the parentheses hold only the detail
  // and disappear when there is none.
  EXPECT_EQ(EExceptionWinhttp(0, QStringLiteral("détail")).TexteTrace(), QStringLiteral("Échec de la requête http (détail)"));
  EXPECT_EQ(EExceptionWinhttp(0, QString()).TexteTrace(), QStringLiteral("Échec de la requête http"));
  EXPECT_EQ(EExceptionWinhttp(12186, QString()).Code(), 12186u);
  // A code without an explanation of its own gets this general text instead of an empty one.
  EXPECT_EQ(ExplicationErreurHttp(12999), QStringLiteral("Erreur non précisée."));
  EXPECT_EQ(ExplicationErreurHttp(12178), QStringLiteral("Auncun proxy n'a pu être localisé pour l'URL spécifiée."));
  // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
  EXPECT_STREQ(EExceptionWinhttp(1, QString()).ClassName(), "EExceptionWinhttp");
}

}  // namespace
