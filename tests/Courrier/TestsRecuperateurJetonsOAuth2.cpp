/*
 * Checks how OAuth2 tokens are obtained, first through the functions that build addresses and
 * messages and read answers, then through whole sign-ins over loopback HTTPS. For those, a Python
 * relay and a Node provider run as child processes, a hook on the modal sign-in window starts a
 * script that plays the browser, and the JSON lines the children print tell what was really sent.
 * The relay starts first, because its port goes into the provider's arguments and into the
 * addresses given to the object under test. The relay key, the poll interval and the roots of the
 * certificate stores are shared by the whole process, so the fixture sets them before each test
 * and clears them after. Tokens come back through references into a small holder whose starting
 * values show what a call wrote.
 */
#include "Courrier/RecuperateurJetonsOAuth2.h"

#include "Courrier/FicheLancementAuthNavigateur.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dessin/DessinVornFont.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Http/ClientHttp.h"
#include "Texte/Hexa.h"
#include "Texte/Traces/Traceur.h"
#include "../Reseau/GenerateurCertificats.h"
#include "support/BibliothequeChargee.h"
#include "support/FicheModaleEnCours.h"
#include "support/HorlogeFactice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace recuperateur_essai {

// Turns an outcome into text: the message of the exception, or a fixed marker when nothing was
// thrown, so that success and failure are checked with the same comparison. Other exception types
// pass through and fail the test.
QString Message(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(aucune erreur)"_s;
}

// The outputs of one request, filled beforehand with values no answer here contains. Ok starts at
// true, so finding false afterwards proves that the call itself cleared it, and an old token still
// in place proves that nothing was written.
struct TSorties {
  bool Ok = true;
  bool AvecJetons = false;
  TypeMotDePasseOffusque Acces = TypeMotDePasseOffusque::Create(u"acces-ancien"_s);
  TypeMotDePasseOffusque Actualisation = TypeMotDePasseOffusque::Create(u"actualisation-ancienne"_s);
  int64_t Expiration = 7;
  // The result refers to the members of this object, which is how a call's writes become visible
  // here; the object has to outlive the call.
  TypeSortiesJetonsOAuth2 Refs() { return {Ok, AvecJetons, Acces, Actualisation, Expiration}; }
};

}  // namespace recuperateur_essai

using namespace recuperateur_essai;

TEST(RecuperateurJetonsOAuth2, AdresseDAutorisation) {
  // The name, with its leading "&", is put before the value in form encoding: a space becomes "+",
  // as in "id+client", and "/" becomes "%2F".
  const QString client = ParametreOAuth2(u"&client_id="_s, u"id client"_s);
  const QString redirection = ParametreOAuth2(u"&redirect_uri="_s, u"https://relais.test/r/callback"_s);
  // The state is passed bare, as "state=ABC", and the function puts the "&" before it; the other
  // parameters bring their own. Swapping the two habits would double or lose a separator.
  EXPECT_EQ(AdresseAutorisationOAuth2(u"https://fournisseur.test/auth"_s, client, redirection,
                                      ParametreOAuth2(u"&scope="_s, u"smtp offline_access"_s), u"state=ABC"_s,
                                      u"&code_challenge_method=S256&code_challenge=XYZ"_s,
                                      ParametreOAuth2(u"&login_hint="_s, u"a@b.fr"_s)),
            u"https://fournisseur.test/auth?response_type=code&client_id=id+client"
            "&redirect_uri=https%3A%2F%2Frelais.test%2Fr%2Fcallback&scope=smtp+offline_access&state=ABC"
            "&code_challenge_method=S256&code_challenge=XYZ&login_hint=a%40b.fr"_s);
  // A query already there: "&", never a second "?"; empty scope and hint leave their parameters out.
  EXPECT_EQ(AdresseAutorisationOAuth2(u"https://f.test/auth?tenant=x"_s, client, redirection,
                                      ParametreOAuth2(u"&scope="_s, {}), u"state=S"_s, {},
                                      ParametreOAuth2(u"&login_hint="_s, {})),
            u"https://f.test/auth?tenant=x&response_type=code&client_id=id+client"
            "&redirect_uri=https%3A%2F%2Frelais.test%2Fr%2Fcallback&state=S"_s);
}

TEST(RecuperateurJetonsOAuth2, PkceEtEtatSontDeLongueurSure) {
  // Computed apart with Python's hashlib and base64.
  EXPECT_EQ(DefiPkceS256(u"dBjftJeZ4CVP-mJ0kzTPYhaxP4Vzc0o5u35tLswxtyA"_s), u"_AWtDRv6EMyV11EquXrs7qZgb4vHkOJK0_savp78RbE"_s);
  // 43 characters of Base64 without padding carry 32 bytes, and 43 is also the shortest verifier
  // PKCE allows.
  const QString verificateur = ValeurAleatoireBase64Url(OctetsVerificateurPkce);
  EXPECT_EQ(verificateur.size(), 43);
  // A SHA-256 digest is 32 bytes whatever the length of the verifier, hence 43 characters again.
  EXPECT_EQ(DefiPkceS256(verificateur).size(), 43);
  // 14 characters carry 10 bytes: 80 bits at 6 per character, rounded up. The relay test further
  // down counts on this length.
  EXPECT_EQ(ValeurAleatoireBase64Url(OctetsEtatOAuth2).size(), 14);
  // With 80 random bits, two equal draws would mean a constant or badly seeded source rather than
  // chance.
  EXPECT_NE(ValeurAleatoireBase64Url(OctetsEtatOAuth2), ValeurAleatoireBase64Url(OctetsEtatOAuth2));
  // These characters go into an address or a form as they are, with no percent encoding.
  for (QChar c : verificateur) EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_') << int(c.unicode());
}

TEST(RecuperateurJetonsOAuth2, ControleEtMessagesDuRelais) {
  const TypeMotDePasseOffusque cle = TypeMotDePasseOffusque::Create(u"cle-essai"_s);
  const QString controle = CalculerControlePasserelle(u"https://a?b=é"_s, u"state=S"_s, cle);
  // The control is rebuilt by hand: address, "|", state, then the key with no separator before it,
  // hashed with SHA-256 and written in hexadecimal. The "é" makes the text encoding part of what
  // is checked.
  EXPECT_EQ(controle, TBytesEnHexa(HacherSha256Chaine(u"https://a?b=é|state=Scle-essai"_s), true));
  EXPECT_EQ(controle.size(), 64);
  // The case matters as soon as the other side compares the control as text, so it is pinned to
  // capitals.
  EXPECT_EQ(controle, controle.toUpper());
  // The comparison is on raw bytes, which fixes the order of the keys and the absence of spaces,
  // and shows a quote inside the address escaped.
  EXPECT_EQ(CorpsInitPasserelle(u"https://a/?x=\"1\""_s, u"state=S"_s, u"C0"_s),
            QByteArray(R"({"urlredirect":"https://a/?x=\"1\"","paramcallback":"state=S","control":"C0"})"));
  EXPECT_EQ(CorpsPollPasserelle(u"12ab"_s, u"C0"_s), QByteArray(R"({"code":"12ab","control":"C0"})"));
}

TEST(RecuperateurJetonsOAuth2, CodeDuRelais) {
  struct Cas {
    const char* Statut;
    QByteArray Corps;
    const char* Attendu;  // the code parameter, or the start of the error
  };
  // The code keeps its percent encoding and comes back as a parameter ready to append. Of two
  // codes the first wins, and the name is matched with its case. "state=SS" against "state=S"
  // shows that the whole value is compared and not its beginning. A status other than 200 is
  // refused even with a good body.
  for (const Cas& c : {
           Cas{"200", "state=S&code=a%2Fb&session=1", "&code=a%2Fb"},
           Cas{"200", "code=premier&state=S&code=second", "&code=premier"},
           Cas{"200", "state=S&Code=x", "Réponse incorrecte du serveur, le code d'autorisation"},
           Cas{"200", "", "Réponse incorrecte du serveur, le code d'autorisation"},
           Cas{"200", "code=x", "Réponse incorrecte du serveur, la demande d'autorisation reçue"},
           Cas{"200", "code=x&state=autre", "Réponse incorrecte du serveur, la demande d'autorisation reçue"},
           Cas{"200", "code=x&state=SS", "Réponse incorrecte du serveur, la demande d'autorisation reçue"},
           Cas{"500", "state=S&code=x", "Rejet de la demande de jeton (code 500, Erreur)"},
       }) {
    const TypeReponseHttpOAuth2 reponse{QString::fromLatin1(c.Statut), u"Erreur"_s, u"text/plain"_s, c.Corps};
    // Throwing the returned text sends both outcomes through Message: the row compares either the
    // parameter or the error raised on the way. An error comes first, since the inner call runs
    // before the throw.
    EXPECT_TRUE(Message([&] { throw Exception(ParametreCodeDepuisPasserelle(reponse, u"state=S"_s)); })
                    .startsWith(QString::fromUtf8(c.Attendu)))
        << c.Corps.toStdString();
  }
}

TEST(RecuperateurJetonsOAuth2, ReponsesDAttente) {
  struct Cas {
    const char* Statut;
    QByteArray Corps;
    bool Attente;
    bool Ralentir;
  };
  // A 428 means "not yet" whatever its body; a 400 does so only with the right error code inside
  // JSON, so the bare text "authorization_pending" does not count. "slow_down" is reported apart
  // from waiting, and "expired_token" is neither, so it ends the polling.
  for (const Cas& c : {Cas{"428", "", true, false}, Cas{"400", R"({"error":"authorization_pending"})", true, false},
                       Cas{"400", R"({"error":"slow_down"})", false, true}, Cas{"200", "{}", false, false},
                       Cas{"400", "authorization_pending", false, false},
                       Cas{"400", R"({"error":"expired_token"})", false, false}}) {
    const TypeReponseHttpOAuth2 r{QString::fromLatin1(c.Statut), {}, {}, c.Corps};
    EXPECT_EQ(ReponseAutorisationEnAttente(r), c.Attente) << c.Corps.toStdString();
    EXPECT_EQ(ReponseRalentirPoll(r), c.Ralentir) << c.Corps.toStdString();
  }
}

TEST(RecuperateurJetonsOAuth2, ReponseDuPeripherique) {
  const QString json = u"application/json"_s;
  // The defaults describe a good answer, with a charset after the media type, so a case names only
  // what it changes.
  auto lire = [&](const QByteArray& corps, const QString& type = u"application/json; charset=utf-8"_s,
                  const QString& statut = u"200"_s) {
    return LireReponsePeripheriqueOAuth2({statut, u"OK"_s, type, corps});
  };
  // All three address fields are present with different values, to show which one is taken: the
  // complete one, which already carries the user's code.
  TypeReponsePeripheriqueOAuth2 lue = lire(
      R"({"device_code":"D","user_code":"U","verification_uri":"https://v/1","verification_url":"https://v/2",)"
      R"("verification_uri_complete":"https://v/3","expires_in":600,"interval":7})");
  EXPECT_EQ(lue.AdresseVerification, u"https://v/3"_s);
  // The server counts in seconds and the window in milliseconds: 7 becomes 7000. The lifetime just
  // below stays in seconds.
  EXPECT_EQ(lue.IntervalleMs, 7000);
  EXPECT_EQ(lue.ExpirationS, 600);
  // Some answers deviate from the standard: "verification_url" replaces "verification_uri", and
  // the lifetime arrives as a string. Both are accepted.
  lue = lire(R"({"device_code":"D","user_code":"U","verification_url":"https://v/2","expires_in":"60"})");
  EXPECT_EQ(lue.AdresseVerification, u"https://v/2"_s);
  // Without an interval the poll runs every 5 seconds, the standard's default.
  EXPECT_EQ(lue.IntervalleMs, 5000);
  // An unreadable interval falls back to the default instead of failing, whereas "expires_in" has
  // no default and is refused when missing or wrong.
  EXPECT_EQ(lire(R"({"device_code":"D","user_code":"U","verification_uri":"x","expires_in":9,"interval":"lent"})")
                .IntervalleMs,
            5000);
  struct Cas {
    QByteArray Corps;
    QString Type;
    QString Statut;
    const char* Erreur;
  };
  // Each row lacks or spoils one thing, and the message has to name it. A body that is not JSON
  // reads as an object without fields, so the first required one is reported missing. The media
  // type is compared with its case, and a refusal by the server quotes its body.
  for (const Cas& c : {
           Cas{R"({"user_code":"U","verification_uri":"x","expires_in":9})", json, u"200"_s,
               "La réponse du serveur ne contient pas le paramètre \"device_code\" :\r\n{"},
           Cas{R"({"device_code":"D","user_code":"U","expires_in":9})", json, u"200"_s,
               "La réponse du serveur ne contient pas le paramètre \"verification_uri\""},
           Cas{R"({"device_code":"D","user_code":"U","verification_uri":"x"})", json, u"200"_s,
               "La réponse du serveur ne contient pas le paramètre \"expires_in\""},
           Cas{"pas du json", json, u"200"_s, "La réponse du serveur ne contient pas le paramètre \"device_code\""},
           // A number beyond any whole count is refused as a value, not converted.
           Cas{R"({"device_code":"D","user_code":"U","verification_uri":"x","expires_in":1e81})", json, u"200"_s,
               "'9.9999999999999992e+80' n'est pas une valeur entière correcte"},
           Cas{"{}", u"Application/JSON"_s, u"200"_s,
               "Le serveur a répondu avec le type média Application/JSON et non application/json."},
           Cas{R"({"error":"invalid_client"})", json, u"401"_s,
               "Rejet de la demande de jeton (code 401, OK). Message du serveur :\r\n{\"error\":\"invalid_client\"}"},
       })
    EXPECT_TRUE(Message([&] { lire(c.Corps, c.Type, c.Statut); }).startsWith(QString::fromUtf8(c.Erreur)))
        << Message([&] { lire(c.Corps, c.Type, c.Statut); }).toStdString();
}

TEST(RecuperateurJetonsOAuth2, InterpretationDeLaReponseDuPointDeJeton) {
  // The clock stands at a known value, so the expiry can be compared exactly instead of within a
  // margin.
  THorlogeFactice horloge(1000000);
  const QString json = u"application/json; charset=utf-8"_s;
  {
    TSorties s;
    // The flag after the answer makes a refresh token compulsory, as after a first sign-in; the
    // refresh case below passes false.
    TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
        {u"200"_s, u"OK"_s, json, R"({"access_token":"A1","expires_in":3600,"refresh_token":"R1"})"}, true, s.Refs());
    EXPECT_TRUE(s.Ok);
    EXPECT_TRUE(s.AvecJetons);
    EXPECT_EQ(s.Acces.EnClair(), u"A1"_s);
    EXPECT_EQ(s.Actualisation.EnClair(), u"R1"_s);
    // The lifetime is added to the current time in milliseconds: 1000000 + 3600 × 1000 = 4600000.
    EXPECT_EQ(s.Expiration, 1000000 + 3600000);
  }
  {
    // A refresh without a new refresh token keeps the stored one, and AvecJetons as it was.
    TSorties s;
    // The lifetime is a string here and still counts: 60 seconds give 1000000 + 60000 = 1060000.
    TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
        {u"200"_s, u"OK"_s, json, R"({"access_token":"A2","expires_in":"60"})"}, false, s.Refs());
    EXPECT_TRUE(s.Ok);
    EXPECT_FALSE(s.AvecJetons);
    EXPECT_EQ(s.Actualisation.EnClair(), u"actualisation-ancienne"_s);
    EXPECT_EQ(s.Expiration, 1000000 + 60000);
  }
  struct Cas {
    const char* Statut;
    QString Type;
    QByteArray Corps;
    bool Obligatoire;
    const char* Erreur;
  };
  // An error such as "slow_down" has no special meaning at this stage: any status but 200 is a
  // refusal. Several rows carry a valid access token beside a missing or wrong field, which sets
  // up the check on the old token after the loop's call.
  for (const Cas& c : {
           Cas{"400", json, R"({"error":"slow_down"})", true, "Rejet de la demande de jeton (code 400, OK)."},
           Cas{"200", u"Application/JSON"_s, "{}", true, "Le serveur a répondu avec le type média"},
           Cas{"200", u"text/html"_s, "{}", true, "Le serveur a répondu avec le type média text/html"},
           Cas{"200", json, "<html>", true, "La réponse du serveur ne contient pas le paramètre \"access_token\""},
           Cas{"200", json, R"({"access_token":"A"})", true,
               "La réponse du serveur ne contient pas le paramètre \"expires_in\""},
           Cas{"200", json, R"({"access_token":"A","expires_in":3600})", true,
               "La réponse du serveur ne contient pas le paramètre \"refresh_token\""},
           Cas{"200", json, R"({"access_token":"A","expires_in":"bientôt","refresh_token":"R"})", true,
               "'bientôt' n'est pas une valeur entière correcte"},
           Cas{"200", json, R"({"access_token":"A","expires_in":-1,"refresh_token":"R"})", true,
               "'-1' n'est pas une valeur entière correcte"},
       }) {
    // New outputs for each row, so that no row sees what an earlier one left.
    TSorties s;
    EXPECT_TRUE(Message([&] {
                  TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
                      {QString::fromLatin1(c.Statut), u"OK"_s, c.Type, c.Corps}, c.Obligatoire, s.Refs());
                }).startsWith(QString::fromUtf8(c.Erreur)))
        << c.Corps.toStdString();
    EXPECT_FALSE(s.Ok);
    // The old token survives even when the answer held a new one, so the access token is stored
    // only after the other fields have been accepted. A failed request must not leave a token
    // paired with the wrong expiry.
    EXPECT_EQ(s.Acces.EnClair(), u"acces-ancien"_s);
  }
}

TEST(RecuperateurJetonsOAuth2, LaTraceNeMontreAucunJeton) {
  // The space after the colon is kept and the unrelated "x" stays readable: only the values of the
  // listed names are replaced.
  EXPECT_EQ(MasquerSecretsOAuth2(u"{\"access_token\": \"A1\",\"refresh_token\":\"R1\",\"id_token\":\"I\",\"x\":\"y\"}"_s),
            u"{\"access_token\": \"***\",\"refresh_token\":\"***\",\"id_token\":\"***\",\"x\":\"y\"}"_s);
  // A cut answer, or a value holding an escaped quote, shows no part of the token either.
  EXPECT_EQ(MasquerSecretsOAuth2(u"{\"access_token\":\"A1B2"_s), u"{\"access_token\":\"***\""_s);
  // A match that stopped at the first quote would take the escaped one for the end and leave B2 in
  // the trace.
  EXPECT_EQ(MasquerSecretsOAuth2(u"{\"access_token\":\"A1\\\"B2\",\"x\":1}"_s), u"{\"access_token\":\"***\",\"x\":1}"_s);
  // A malformed answer whose masked value's closing quote also opens the next name: that value is masked too.
  EXPECT_EQ(MasquerSecretsOAuth2(u"{\"device_code\":\"d{\"access_token\":\"A1\":600}"_s),
            u"{\"device_code\":\"***\"access_token\":\"***\":600}"_s);
  // The form body sent to the server is masked too; "client_id" is no secret and stays, which
  // keeps the trace useful.
  EXPECT_EQ(MasquerSecretsOAuth2(u"client_id=c&device_code=D1&client_secret=S&grant_type=g"_s),
            u"client_id=c&device_code=***&client_secret=***&grant_type=g"_s);
  // In a mail dialogue the text after AUTH XOAUTH2 is Base64 that contains the token. It is masked
  // up to the end of its line, and the server's reply remains.
  EXPECT_EQ(MasquerSecretsOAuth2(u"C: AUTH XOAUTH2 dXNlcj1h\nS: 235 ok"_s), u"C: AUTH XOAUTH2 ***\nS: 235 ok"_s);

  // With an empty name the tracer writes to memory, which the cast to QBuffer below confirms
  // before the content is read.
  TCustomTraceur traceur(QString{});
  TSorties s;
  TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
      {u"200"_s, u"OK"_s, u"application/json"_s, R"({"access_token":"secret-A","expires_in":60,"refresh_token":"secret-R"})"},
      true, s.Refs(), &traceur);
  auto* flux = qobject_cast<QBuffer*>(traceur.Stream());
  ASSERT_NE(flux, nullptr);
  const QString trace = QString::fromUtf8(flux->data());
  // Proves that something was traced; without it the next check would also pass on an empty trace.
  EXPECT_TRUE(trace.contains(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"_s));
  EXPECT_FALSE(trace.contains(u"secret-"_s)) << trace.toStdString();
}

TEST(RecuperateurJetonsOAuth2, SeulesLesAdressesHttpsSontAcceptees) {
  // The scheme is recognised in either case, and an empty address is refused.
  for (const auto& [adresse, accepte] :
       {std::pair{u"https://login.test/jeton"_s, true}, std::pair{u"http://login.test/jeton"_s, false},
        std::pair{u"HTTPS://login.test/"_s, true}, std::pair{u"ftp://login.test/"_s, false}, std::pair{u""_s, false}})
    EXPECT_EQ(AdresseHttpsOAuth2(adresse), accepte) << adresse.toStdString();
  TSessionClientsHttp session({});
  // The relay, authorisation and device addresses are https; only the token address is not. The
  // refusal therefore has to come from the address a refresh uses.
  TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
      nullptr, session, u"https://relais.test"_s, u"https://f.test/auth"_s, u"https://f.test/device"_s,
      u"http://f.test/token"_s, TypeLoginOffusque::Create(u"c"_s), {}, {}, {}, true, {});
  TSorties s;
  EXPECT_EQ(Message([&] { recuperateur.ActualiserJetons(s.Ok, s.AvecJetons, s.Acces, s.Actualisation, s.Expiration); }),
            u"L'adresse \"http://f.test/token\" n'est pas une adresse sécurisée (https) : la demande de jeton OAuth est refusée."_s);
}

// What the browser may be asked to open: https, or http to the provider's own host only (never another address of
// this machine, whose services the provider's answer could reach through the user's browser).
TEST(RecuperateurJetonsOAuth2, SeulesLesAdressesSecuriseesOuDuFournisseurSOuvrentDansLeNavigateur) {
  // The host must equal the provider's whole, ignoring case and port: a longer name that begins
  // with it is refused, and so is one with a user name before "@". The loopback rows include a
  // hexadecimal form and the IPv6 one, which a filter on "127." or "localhost" would let through.
  for (const auto& [adresse, accepte] : {
           std::pair{u"https://login.test/device"_s, true},      std::pair{u"http://127.0.0.1:631/admin"_s, false},
           std::pair{u"http://localhost/device"_s, false},       std::pair{u"http://[::1]:80/"_s, false},
           std::pair{u"http://0x7f000001/"_s, false},            std::pair{u"http://fournisseur.test/device"_s, true},
           std::pair{u"http://FOURNISSEUR.test:8080/d"_s, true}, std::pair{u"http://fournisseur.test.evil/"_s, false},
           std::pair{u"http://login.test/device"_s, false},      std::pair{u"javascript:alert(1)"_s, false},
           std::pair{u"file:///etc/passwd"_s, false},            std::pair{u"/usr/bin/xterm"_s, false},
           std::pair{u""_s, false},                              std::pair{u"http://127.0.0.1.evil.test/"_s, false},
           std::pair{u"http://moi@fournisseur.test/"_s, false},  std::pair{u"smb://serveur/partage"_s, false},
       })
    EXPECT_EQ(AdresseNavigateurOAuth2(adresse, u"fournisseur.test"_s), accepte) << adresse.toStdString();
  // With no known provider host, no http address can match, not even against an empty name.
  EXPECT_FALSE(AdresseNavigateurOAuth2(u"http://fournisseur.test/"_s, QString()));
}

// The program starts without the QR code library: the first code drawn opens it.
TEST(RecuperateurJetonsOAuth2, BibliothequeQRCodeOuverteAuPremierCode) {
  // A library stays loaded once an earlier test has drawn a code, so the check below makes sense
  // only in a new process. The process that launched the replay has nothing left to do.
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libqrencode.so.4"));
  EXPECT_FALSE(ImageQRCode(u"https://a.test/"_s).isNull());
  EXPECT_TRUE(BibliothequeChargee("libqrencode.so.4"));
  EXPECT_TRUE(QRCodeIndisponible().isEmpty());
}

TEST(RecuperateurJetonsOAuth2, LeQRCodeAUnPixelParModuleEtUneMargeDeDeux) {
  const QImage court = ImageQRCode(u"https://a.test/"_s);
  // Version 1: 21 modules, plus 2 on each side.
  EXPECT_EQ(court.width(), 25);
  EXPECT_EQ(court.height(), 25);
  // Walks the two outer rows and columns on each side. The mask drops the alpha byte, so only the
  // colour is compared.
  for (int i = 0; i < 25; ++i)
    for (int bord : {0, 1, 23, 24}) {
      EXPECT_EQ(court.pixel(i, bord) & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_EQ(court.pixel(bord, i) & 0xFFFFFF, 0xFFFFFFu);
    }
  // The finder pattern's corner is dark.
  EXPECT_EQ(court.pixel(2, 2) & 0xFFFFFF, 0u);
  // Over 400 characters force a much larger code than the first address, one whose size is not
  // written down here.
  const QString longue = u"https://relais.test/r?code="_s + QString(400, u'x');
  const QImage image = ImageQRCode(longue);
  ASSERT_FALSE(image.isNull());
  // The side of a QR code is 17 + 4 × version modules. With the margins (4) and the 17 removed, a
  // multiple of 4 must remain; version 1 gives 25 - 4 - 17 = 4.
  EXPECT_EQ((image.width() - 4 - 17) % 4, 0);
  // zbarimg reads it back, when installed.
  const QString zbar = QStandardPaths::findExecutable(u"zbarimg"_s);
  // The checks above have already run at this point; only the reading back needs the external
  // tool.
  if (zbar.isEmpty()) GTEST_SKIP() << "zbarimg absent";
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"qr.png"_s);
  // One pixel per module is too fine for a reader. A whole factor of 4 with Qt's default scaling
  // repeats pixels without blurring them.
  ASSERT_TRUE(image.scaled(image.width() * 4, image.height() * 4).save(fichier));
  QProcess p;
  p.start(zbar, {u"--raw"_s, u"-q"_s, fichier});
  ASSERT_TRUE(p.waitForFinished(30000));
  // trimmed() removes the line break that zbarimg adds after the text.
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), longue);
}

namespace recuperateur_essai {

// Where the npm packages are installed: the ORQ_NPM variable when set, otherwise an npm directory
// two levels above the executable.
QString DossierNpmEssai() {
  const QString variable = qEnvironmentVariable("ORQ_NPM");
  return variable.isEmpty() ? QDir(QCoreApplication::applicationDirPath() + u"/../../npm"_s).absolutePath() : variable;
}

// Needs ORQ_FIXTURES in the environment; without it the path would start at "/oauth/".
QString Fixture(const char* ANom) {
  return QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) + u"/oauth/"_s + QString::fromLatin1(ANom);
}

// A helper process that prints its port on its first line, then JSON lines.
struct TProcessusEssai {
  QProcess P;
  uint16_t Port = 0;
  QList<QJsonObject> Lignes;

  // Returns true only once the child has announced its port. As the port goes out on the first
  // line, a caller can connect right after, with no delay to guess.
  bool Demarrer(const QString& AProgramme, const QStringList& AArguments, const QString& ADossier = {},
                const QProcessEnvironment& AEnv = QProcessEnvironment::systemEnvironment()) {
    P.setProcessEnvironment(AEnv);
    if (!ADossier.isEmpty()) P.setWorkingDirectory(ADossier);
    // The child's errors appear in the test's own output and do not mix with the lines read from
    // its standard output.
    P.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    P.start(AProgramme, AArguments);
    if (!P.waitForStarted(10000)) return false;
    // Waits for a whole line, not just some bytes: a port read halfway would be a valid but wrong
    // number.
    while (!P.canReadLine())
      if (!P.waitForReadyRead(30000)) return false;
    // toUInt gives 0 for anything but a number, so a child that prints an error first counts as
    // not started.
    Port = static_cast<uint16_t>(P.readLine().trimmed().toUInt());
    return Port != 0;
  }
  // Reads until 100 ms pass without output, so lines still on their way are caught. Lines
  // accumulate: a second call returns the earlier ones as well, followed by the new ones.
  QList<QJsonObject> Lire() {
    while (P.canReadLine() || P.waitForReadyRead(100))
      while (P.canReadLine()) Lignes << QJsonDocument::fromJson(P.readLine()).object();
    return Lignes;
  }
  ~TProcessusEssai() {
    // The helpers are servers that would not stop by themselves. Waiting after the kill lets the
    // process be gone before QProcess is destroyed.
    P.kill();
    P.waitForFinished(5000);
  }
};

// The relay of the project's test equipment and the npm authorisation server, both on loopback HTTPS under the
// test authority; the browser is a script that signs in through their pages.
class RecuperateurJetonsReel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    // Both stores are moved into the temporary directory before the test authority is added, so
    // the certificate stores of the person running the tests are left alone.
    DefinirRacinesMagasinsCertificats(FTemp.filePath(u"utilisateur"_s), FTemp.filePath(u"machine"_s));
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
    const TypeCertificatTest& c = JeuCommun().Serveur;
    FCert = FTemp.filePath(u"s.pem"_s);
    FCle = FTemp.filePath(u"s.key"_s);
    FAutorite = FTemp.filePath(u"ca.pem"_s);
    // The helpers read PEM files, while the console finds the authority in its own store; the same
    // certificates are therefore provided in both forms.
    ASSERT_TRUE(c.Ecrire(FCert, c.Pem()) && c.Ecrire(FCle, c.PemCle()) &&
                JeuCommun().Autorite.Ecrire(FAutorite, JeuCommun().Autorite.Pem()));
    // The same text is passed to the Python relay on its command line: both sides must share the
    // key for the controls to agree.
    TRecuperateurJetonsOAuth2ClientGraphique::DefinirCleRelais(TypeMotDePasseOffusque::Create(u"cle-relais-essai"_s));
    // 40 ms between polls instead of seconds; TearDown puts 0 back to end this setting.
    TRecuperateurJetonsOAuth2ClientGraphique::DefinirIntervallePollEssai(40);
  }
  void TearDown() override {
    // These settings are static and would otherwise reach the next tests, as would the store
    // roots, which point into a directory about to be deleted.
    TRecuperateurJetonsOAuth2ClientGraphique::DefinirCleRelais({});
    TRecuperateurJetonsOAuth2ClientGraphique::DefinirIntervallePollEssai(0);
    DefinirRacinesMagasinsCertificats(QString(), QString());
  }
  void DemarrerRelais(const QStringList& AOptions = {}, const QByteArray& ASuite = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!ASuite.isEmpty()) env.insert(u"RELAIS_SUITE"_s, QString::fromUtf8(ASuite));
    // The certificate, its key and the relay key come first in the arguments; the options that
    // change the relay's behaviour follow.
    if (!FRelais.Demarrer(u"/usr/bin/python3"_s,
                          QStringList{Fixture("relais-oauth-essai.py"), FCert, FCle, u"cle-relais-essai"_s} + AOptions,
                          {}, env))
      GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  }
  // False (the test skipped) without node or the package.
  bool DemarrerFournisseur() {
    if (!QFile::exists(DossierNpmEssai() + u"/node_modules/oidc-provider/package.json"_s)) return false;
    // Beside its package, so that node resolves it.
    const QString script = DossierNpmEssai() + u"/fournisseur-oidc-essai-%1.mjs"_s.arg(QCoreApplication::applicationPid());
    // QFile::copy refuses to replace an existing file, so a copy left by an interrupted run would
    // make the start fail.
    QFile::remove(script);
    if (!QFile::copy(Fixture("fournisseur-oidc-essai.mjs"), script)) return false;
    // Relais() is evaluated here and contains the relay's port, so DemarrerRelais must have run
    // before.
    const bool demarre = FFournisseur.Demarrer(u"node"_s, {script, FCert, FCle, Relais()}, DossierNpmEssai());
    // The script has printed its port by now, so Node has loaded it and the file is no longer
    // needed. It is removed on failure as well.
    QFile::remove(script);
    return demarre;
  }
  QString Relais() const { return u"https://localhost:%1/relais"_s.arg(FRelais.Port); }
  QString Fournisseur(const char* AChemin) const {
    // Without the server, a port that answers nothing of the kind: those tests stop before any token request.
    return u"https://localhost:%1%2"_s.arg(FFournisseur.Port ? FFournisseur.Port : FRelais.Port)
        .arg(QString::fromLatin1(AChemin));
  }
  // The addresses are fixed at construction, so call this after the helpers have started; before
  // that the ports in them would be 0. The client has no secret, which the first test verifies in
  // the address sent.
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(const QString& AEtendue = u"openid offline_access smtp"_s) {
    return std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        FAttente, FSession, Relais(), Fournisseur("/auth"), Fournisseur("/device/auth"), Fournisseur("/token"),
        TypeLoginOffusque::Create(u"console-orq"_s), TypeMotDePasseOffusque(), AEtendue, u"eleve@college.test"_s, true,
        u"<p>Connectez-vous.</p>"_s);
  }
  // When the sign-in window shows, the browser script opens its address.
  void NaviguerQuandLaFicheApparait() {
    // Call this before the request: the request blocks in the modal window, and this hook is what
    // acts meanwhile.
    AgirSurFicheModale<TFicheLancementAuthNavigateur>([this](TFicheLancementAuthNavigateur& f) {
      // The address and the code are copied while the window exists, because the tests check them
      // after it has closed.
      FAdresseVue = f.edUrl->text();
      FCodeVu = f.edCode->text();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      // Node checks certificates against its own list and not the console's store, so the test
      // authority is handed to it separately.
      env.insert(u"NODE_EXTRA_CA_CERTS"_s, FAutorite);
      FNavigateur.setProcessEnvironment(env);
      FNavigateur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      // start() returns at once, so the window goes on polling while the script signs in.
      FNavigateur.start(u"node"_s, {Fixture("navigateur-essai.mjs"), FAdresseVue});
      // A guard against a test that would wait for ever: not a measure of time.
      QTimer::singleShot(120000, &f, [&f] { f.Fermer(mrCancel); });
    });
  }

  // Members are destroyed in reverse order: declared first, the directory goes last, after the
  // helpers that use its certificate files have been killed.
  QTemporaryDir FTemp;
  QString FCert, FCle, FAutorite;
  TSessionClientsHttp FSession{TypeInfoCreationSessionClientsHttp{}};
  IPtr<IAttente> FAttente{CreerInterface<TAttenteBloquante>()};
  TProcessusEssai FRelais, FFournisseur;
  QProcess FNavigateur;
  QString FAdresseVue, FCodeVu;
};

}  // namespace recuperateur_essai

TEST_F(RecuperateurJetonsReel, CodeGrantParLeRelaisPuisActualisation) {
  DemarrerRelais();
  if (!DemarrerFournisseur()) GTEST_SKIP() << "node ou oidc-provider absent";
  auto recuperateur = Recuperateur();
  TSorties s;
  // Set up before the blocking call below, which returns only when the window has closed.
  NaviguerQuandLaFicheApparait();
  recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation, s.Expiration);
  // The window can close before the script has ended; waiting keeps QProcess from being destroyed
  // while it still runs.
  FNavigateur.waitForFinished(10000);
  EXPECT_TRUE(s.Ok);
  EXPECT_TRUE(s.AvecJetons);
  EXPECT_FALSE(s.Acces.EnClair().isEmpty());
  const QString actualisation = s.Actualisation.EnClair();
  EXPECT_FALSE(actualisation.isEmpty());
  EXPECT_TRUE(FAdresseVue.startsWith(Relais() + u"?code="_s)) << FAdresseVue.toStdString();
  // The browser is sent to the relay and not to the provider: the address is the relay's with the
  // displayed code, nothing more.
  EXPECT_EQ(FAdresseVue, Relais() + u"?code="_s + FCodeVu);

  // What the relay saw: the init message whole, the address with its state, PKCE and no secret.
  const QList<QJsonObject> relais = FRelais.Lire();
  ASSERT_FALSE(relais.isEmpty());
  EXPECT_EQ(relais[0].value(u"chemin").toString(), u"/relais/init"_s);
  EXPECT_EQ(relais[0].value(u"type").toString(), u"application/json; charset=utf-8"_s);
  // The relay reports the body it received as a string, so the JSON inside it is parsed a second
  // time.
  const QJsonObject init = QJsonDocument::fromJson(relais[0].value(u"corps").toString().toUtf8()).object();
  const QString adresse = init.value(u"urlredirect").toString();
  EXPECT_TRUE(adresse.startsWith(Fournisseur("/auth?response_type=code&client_id=console-orq&redirect_uri="))) << adresse.toStdString();
  EXPECT_TRUE(adresse.contains(u"&code_challenge_method=S256&code_challenge="_s));
  EXPECT_FALSE(adresse.contains(u"client_secret"_s));
  // "state=" is 6 characters and the random value 14, so the relay receives the state and nothing
  // else.
  EXPECT_EQ(init.value(u"paramcallback").toString().size(), 6 + 14);

  // The refresh grant renews the access token.
  const QString accesPrecedent = s.Acces.EnClair();
  // The refresh token obtained above is both the input and an output of this call, so it must not
  // be cleared in between.
  recuperateur->ActualiserJetons(s.Ok, s.AvecJetons, s.Acces, s.Actualisation, s.Expiration);
  EXPECT_TRUE(s.Ok);
  EXPECT_NE(s.Acces.EnClair(), accesPrecedent);
  EXPECT_FALSE(s.Actualisation.EnClair().isEmpty());
}

TEST_F(RecuperateurJetonsReel, DeviceGrant) {
  // The relay plays no part in the address this test expects, but the provider takes the relay's
  // address as an argument and so needs it started.
  DemarrerRelais();
  if (!DemarrerFournisseur()) GTEST_SKIP() << "node ou oidc-provider absent";
  auto recuperateur = Recuperateur();
  TSorties s;
  NaviguerQuandLaFicheApparait();
  recuperateur->DemanderJetonsDeviceGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                          s.Expiration);
  FNavigateur.waitForFinished(10000);
  EXPECT_TRUE(s.Ok);
  EXPECT_TRUE(s.AvecJetons);
  EXPECT_FALSE(s.Acces.EnClair().isEmpty());
  // Here the window opens the provider's own page, and the code already sits in the address, so
  // the user has nothing to type.
  EXPECT_TRUE(FAdresseVue.startsWith(Fournisseur("/device"))) << FAdresseVue.toStdString();
  EXPECT_TRUE(FAdresseVue.contains(u"user_code="_s)) << FAdresseVue.toStdString();
  EXPECT_FALSE(FCodeVu.isEmpty());
}

TEST_F(RecuperateurJetonsReel, LaDemandePeripheriqueExpireALEcheance) {
  DemarrerRelais();
  if (!DemarrerFournisseur()) GTEST_SKIP() << "node ou oidc-provider absent";
  THorlogeFactice horloge;
  horloge.AvancerPendantLesAttentes(false);
  auto recuperateur = Recuperateur();
  TSorties s;
  // Nobody signs in; the clock passes the answer's "expires_in".
  AgirSurFicheModale<TFicheLancementAuthNavigateur>([&horloge](TFicheLancementAuthNavigateur&) {
    // 601 seconds in one step, just over ten minutes. The step has to exceed the lifetime the
    // provider gives its device codes, or the window would go on waiting.
    horloge.Avancer(601000);
  });
  EXPECT_EQ(Message([&] {
              recuperateur->DemanderJetonsDeviceGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                                      s.Expiration);
            }),
            u"La demande d'autorisation a expiré."_s);
  EXPECT_FALSE(s.Ok);
}

TEST_F(RecuperateurJetonsReel, FermerLaFichePosteCancelEtFinitSansErreur) {
  DemarrerRelais();
  auto recuperateur = Recuperateur();
  TSorties s;
  AgirSurFicheModale<TFicheLancementAuthNavigateur>([](TFicheLancementAuthNavigateur& f) {
    // Once the relay said "not yet" a few times.
    auto* minuteur = new QTimer(&f);
    // The window is both the timer's parent and the context of the connection, so no tick can
    // arrive after it is gone.
    QObject::connect(minuteur, &QTimer::timeout, &f, [&f] {
      // Cancelling between two polls, never during one, makes the order of the relay's lines
      // certain: no poll can be logged after the cancellation.
      if (f.NombrePolls() >= 3 && !f.PollEnCours()) f.btnAnnuler->click();
    });
    minuteur->start(10);
  });
  // Closing the window is the user's decision and not a failure: no exception, but Ok is false and
  // the old token stays.
  EXPECT_EQ(Message([&] {
              recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                                    s.Expiration);
            }),
            u"(aucune erreur)"_s);
  EXPECT_FALSE(s.Ok);
  EXPECT_EQ(s.Acces.EnClair(), u"acces-ancien"_s);
  QStringList chemins;
  for (const QJsonObject& ligne : FRelais.Lire()) chemins << ligne.value(u"chemin").toString();
  // One init, at least three polls and one cancel make five requests.
  ASSERT_GE(chemins.size(), 5) << chemins.join(u' ').toStdString();
  EXPECT_EQ(chemins.first(), u"/relais/init"_s);
  EXPECT_EQ(chemins.last(), u"/relais/cancel"_s);
  // With init first and cancel last, all the others must be polls: the total less two.
  EXPECT_EQ(chemins.count(u"/relais/pull"_s), chemins.size() - 2);
}

TEST_F(RecuperateurJetonsReel, UnEtatEtrangerEstRefuse) {
  // The sign-in itself goes through, but the relay hands back a state other than the one sent. The
  // code that comes with it must be dropped, since it may belong to another request.
  DemarrerRelais({u"--rejouer-etat-etranger"_s});
  if (!DemarrerFournisseur()) GTEST_SKIP() << "node ou oidc-provider absent";
  auto recuperateur = Recuperateur();
  TSorties s;
  NaviguerQuandLaFicheApparait();
  EXPECT_EQ(Message([&] {
              recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                                    s.Expiration);
            }),
            RecuperateurJetonsOAuth2_RS_EtatIncorrect.Texte());
  // The script is allowed to finish before the provider's lines are read, so that a late token
  // request would still be seen.
  FNavigateur.waitForFinished(10000);
  // No token was asked for with that code.
  for (const QJsonObject& ligne : FFournisseur.Lire()) EXPECT_NE(ligne.value(u"evenement").toString(), u"jeton"_s);
}

TEST_F(RecuperateurJetonsReel, SansCleDeRelaisNiAdresseHttpsRienNePart) {
  DemarrerRelais();
  // Removes the key that SetUp installed; the rest of the fixture stays complete, so the missing
  // key is the only possible cause of the refusal.
  TRecuperateurJetonsOAuth2ClientGraphique::DefinirCleRelais({});
  TSorties s;
  EXPECT_EQ(Message([&] {
              Recuperateur()->DemanderJetonsCodeGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                                      s.Expiration);
            }),
            RecuperateurJetonsOAuth2_RS_CleRelaisAbsente.Texte());
  // Not even the init message went out: the key is checked before the first request.
  EXPECT_TRUE(FRelais.Lire().isEmpty());
}

// The sign-in window against a scripted endpoint: "not yet" answers keep it polling, one poll at a time;
// "slow_down" lengthens the interval; any other answer closes it with OK.
TEST_F(RecuperateurJetonsReel, LaFichePollJusquALaReponseFinale) {
  struct Cas {
    QByteArray Suite;
    int Polls;
    int32_t Intervalle;
  };
  // Each script lists the answers in order as status, type and body. "access_denied" ends the
  // polling with OK as well, because the window only separates waiting from a final answer and
  // leaves the judgement to its caller. Two "slow_down" answers lengthen the interval twice: 40 +
  // 2 × 40 = 120 ms.
  for (const Cas& c : {
           Cas{R"([[428,"text/plain",""],[428,"text/plain",""],[200,"text/plain","code=x&state=y"]])", 3, 40},
           Cas{R"([[400,"application/json","{\"error\":\"authorization_pending\"}"],[400,"application/json","{\"error\":\"access_denied\"}"]])",
               2, 40},
           Cas{R"([[400,"application/json","{\"error\":\"slow_down\"}"],[400,"application/json","{\"error\":\"slow_down\"}"],[200,"application/json","{}"]])",
               3, 40 + 2 * 40},
       }) {
    // A new process for each row, so that the script of answers starts from its beginning.
    TProcessusEssai relais;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"RELAIS_SUITE"_s, QString::fromUtf8(c.Suite));
    if (!relais.Demarrer(u"/usr/bin/python3"_s, {Fixture("relais-oauth-essai.py"), FCert, FCle, u"k"_s}, {}, env))
      GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    TClientHttp client(FSession, u"localhost"_s, relais.Port);
    TFicheLancementAuthNavigateur fiche(nullptr, u"C"_s, u"https://a.test/"_s, client, FAttente, u"/essai/suite"_s,
                                        true, QString::fromLatin1(EnteteFormulaireOAuth2), "corps", 40, nullptr, {});
    fiche.DefinirEcheance(0, 40);
    // Blocks until a final answer closes the window. The assertion stops the test here, as the
    // counters below mean little after any other ending.
    ASSERT_EQ(fiche.ShowModal(), mrOk) << c.Suite.toStdString();
    EXPECT_EQ(fiche.NombrePolls(), c.Polls) << c.Suite.toStdString();
    EXPECT_EQ(fiche.IntervalleMs(), c.Intervalle);
    // The window must hand over the last scripted body unchanged: the third item of the last
    // entry.
    EXPECT_EQ(fiche.DerniereReponse().Corps, QJsonDocument::fromJson(c.Suite).array().last().toArray()[2].toString().toUtf8());
  }
}

// A device endpoint whose verification address is not secure: nothing is opened nor polled, the user reads why.
TEST_F(RecuperateurJetonsReel, UneAdresseDeVerificationNonSecuriseeNEstPasOuverte) {
  // The provider's host is localhost in this test, so plain http to fournisseur.test is refused
  // like the others: the exception for http covers the provider's own host only.
  for (const char* adresse : {"file:///etc/passwd", "http://fournisseur.test/device", "http://127.0.0.1:631/admin"}) {
    SCOPED_TRACE(adresse);
    TProcessusEssai relais;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QJsonObject reponse{{u"device_code"_s, u"D"_s}, {u"user_code"_s, u"U"_s},
                              {u"verification_uri"_s, QString::fromLatin1(adresse)}, {u"expires_in"_s, 600}};
    // The answer is serialised, then placed as a string in the script, which is serialised again;
    // letting Qt do both gets the nested quotes right.
    const QJsonArray suite{QJsonArray{200, u"application/json"_s,
                                      QString::fromUtf8(QJsonDocument(reponse).toJson(QJsonDocument::Compact))}};
    env.insert(u"RELAIS_SUITE"_s, QString::fromUtf8(QJsonDocument(suite).toJson(QJsonDocument::Compact)));
    if (!relais.Demarrer(u"/usr/bin/python3"_s, {Fixture("relais-oauth-essai.py"), FCert, FCle, u"k"_s}, {}, env))
      GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
    // A single scripted address serves as authorisation, device and token point, so any request
    // beyond the first would show up in the same log.
    const QString point = u"https://localhost:%1/essai/suite"_s.arg(relais.Port);
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(FAttente, FSession, Relais(), point, point, point,
                                                          TypeLoginOffusque::Create(u"console-orq"_s), {},
                                                          u"smtp"_s, {}, true, {});
    TSorties s;
    // No hook is set on the window: if it opened, the test would hang instead of passing by
    // accident.
    EXPECT_EQ(Message([&] {
                recuperateur.DemanderJetonsDeviceGrant(nullptr, nullptr, s.Ok, s.AvecJetons, s.Acces, s.Actualisation,
                                                       s.Expiration);
              }),
              Format(RecuperateurJetonsOAuth2_RS_AdresseVerificationRefusee_S.Texte(), {QString::fromLatin1(adresse)}));
    EXPECT_EQ(relais.Lire().size(), 1) << "the device request only, no poll";
  }
}

// The sign-in window itself refuses to open an address that is not secure, and says so.
TEST(FicheLancementAuthNavigateur, UneAdresseNonSecuriseeNEstPasOuverte) {
  TSessionClientsHttp session{TypeInfoCreationSessionClientsHttp{}};
  // Nothing has to answer on this port: the test clicks a button and needs no reply from a server.
  TClientHttp client(session, u"localhost"_s, 9);
  const IPtr<IAttente> attente{CreerInterface<TAttenteBloquante>()};
  TFicheLancementAuthNavigateur fiche(nullptr, u"CODE-12"_s, u"file:///etc/passwd"_s, client, attente, u"/essai"_s,
                                      true, QString::fromLatin1(EnteteFormulaireOAuth2), "corps", 40, nullptr, {});
  fiche.btnNavigateur->click();
  // isHidden reads the label's own flag. The window is never shown, so isVisible would be false
  // whether or not the message had been revealed.
  EXPECT_FALSE(fiche.LabelErreur->isHidden());
  EXPECT_EQ(fiche.LabelErreur->text(),
            Format(RecuperateurJetonsOAuth2_RS_AdresseVerificationRefusee_S.Texte(), {u"file:///etc/passwd"_s}));
}

// The two copy buttons of the sign-in window draw the copy pictogram of the icon font (59718): each picture holds
// the glyph's ink, and the font the console registers at start has that glyph (an empty box was seen there).
TEST(FicheLancementAuthNavigateur, LesBoutonsCopierDessinentLeurPictogramme) {
  ASSERT_GE(ChargerPoliceVornFont(), 0);
  const QRawFont police = QRawFont::fromFont(QFont(QString::fromUtf16(NomPoliceVornFont)));
  // Qt silently falls back to another font when a family is missing. Without this check, the glyph
  // test below could be answered by the wrong font.
  ASSERT_EQ(police.familyName(), QString::fromUtf16(NomPoliceVornFont));
  EXPECT_TRUE(police.supportsCharacter(char32_t(59718)));
  TSessionClientsHttp session{TypeInfoCreationSessionClientsHttp{}};
  TClientHttp client(session, u"localhost"_s, 9);
  const IPtr<IAttente> attente{CreerInterface<TAttenteBloquante>()};
  TFicheLancementAuthNavigateur fiche(nullptr, u"CODE-12"_s, u"https://a.test/"_s, client, attente, u"/essai"_s, true,
                                      QString::fromLatin1(EnteteFormulaireOAuth2), "corps", 40, nullptr, {});
  for (TQzFlatBoutonImage* bouton : {fiche.btnCopierUrl, fiche.btnCopierCode}) {
    SCOPED_TRACE(bouton->objectName().toStdString());
    // grab() paints the button without the window being shown, and the fixed format makes the
    // pixels comparable.
    const QImage image = bouton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    // The ink: pixels far from the button's background (its corner), within the frame's inner part.
    const QRgb fond = image.pixel(1, 1);
    int encre = 0;
    // Three pixels are left out on each side, so that the button's frame is not counted as ink.
    for (int y = 3; y < image.height() - 3; ++y)
      for (int x = 3; x < image.width() - 3; ++x) {
        const QRgb p = image.pixel(x, y);
        // A difference of 60 grey levels out of 255 ignores the shading of the background and the
        // faintest smoothed edges.
        if (std::abs(qGray(p) - qGray(fond)) > 60) ++encre;
      }
    EXPECT_GT(encre, 12) << "no pictogram drawn";
    // On request only: saves each picture, enlarged eight times, into the directory the variable
    // names, to be looked at by eye.
    if (!qEnvironmentVariableIsEmpty("ORQ_CAPTURES_ESSAI"))
      image.scaled(image.size() * 8).save(qEnvironmentVariable("ORQ_CAPTURES_ESSAI") + u'/' + bouton->objectName() + u".png"_s);
    EXPECT_EQ(bouton->Hint(), u"Copier dans le presse-papiers"_s);
  }
}

// The two ways to sign in are headed by title panels, this computer's above the browser button, the other device's
// above the QR code.
TEST(FicheLancementAuthNavigateur, ChaqueManiereDeSIdentifierASonTitre) {
  TSessionClientsHttp session{TypeInfoCreationSessionClientsHttp{}};
  TClientHttp client(session, u"localhost"_s, 9);
  const IPtr<IAttente> attente{CreerInterface<TAttenteBloquante>()};
  TFicheLancementAuthNavigateur fiche(nullptr, u"CODE-12"_s, u"https://a.test/"_s, client, attente, u"/essai"_s, true,
                                      QString::fromLatin1(EnteteFormulaireOAuth2), "corps", 40, nullptr, {});
  // The window has to be shown: the layout then sets the positions compared below, and isVisible
  // can be true.
  fiche.show();
  // Found by object name, so renaming the widget breaks this test even if the window looks the
  // same.
  const auto* cePoste = fiche.findChild<TQzPanelTitre*>(u"LabelDepuisCePoste"_s);
  const auto* autre = fiche.findChild<TQzPanelTitre*>(u"LabelDepuisAutrePeripherique"_s);
  ASSERT_NE(cePoste, nullptr);
  ASSERT_NE(autre, nullptr);
  EXPECT_EQ(cePoste->Caption(), u"Authentification depuis ce poste"_s);
  EXPECT_EQ(autre->Caption(), u"Authentification depuis un autre appareil"_s);
  EXPECT_TRUE(cePoste->isVisible());
  EXPECT_TRUE(autre->isVisible());
  // Edges are converted to the window's coordinates, because the panels and the controls may have
  // different parents and their own positions would not compare.
  const auto bas = [&fiche](const QWidget* w) { return w->mapTo(&fiche, QPoint(0, w->height())).y(); };
  const auto haut = [&fiche](const QWidget* w) { return w->mapTo(&fiche, QPoint(0, 0)).y(); };
  // Touching edges are accepted; only an overlap or a reversed order fails.
  EXPECT_LE(bas(cePoste), haut(fiche.btnNavigateur));
  EXPECT_LE(bas(autre), haut(fiche.imgFlashCode));
}
