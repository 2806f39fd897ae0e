// The OAuth2 retrieval's readers of outside bytes: a token endpoint's answer, a device authorisation answer and
// the relay's poll body, each with any status and media type. The first bytes choose the status and the type;
// the rest is the body. A read either gives its values or raises its error; an accepted token answer holds an
// access token and an expiry in the future, a rejected one leaves the refusal flag down, and no trace ever shows
// a token's value.

#include "OutilsFuzz.h"
#include "Courrier/RecuperateurJetonsOAuth2.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"

#include <cstdlib>

namespace {

const char* const StatutsFuzzJetons[] = {"200", "400", "428", "401", "500", ""};
const char* const TypesFuzzJetons[] = {"application/json", "application/json; charset=utf-8", "Application/JSON",
                                       "text/plain", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  const TypeReponseHttpOAuth2 reponse{QString::fromLatin1(StatutsFuzzJetons[choix % 6]), QStringLiteral("Statut"),
                                      QString::fromLatin1(TypesFuzzJetons[(choix / 6) % 5]), entree.Reste()};
  bool ok = true, avecJetons = false;
  TypeMotDePasseOffusque acces, actualisation;
  int64_t expiration = 0;
  try {
    TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(reponse, (choix & 0x80) != 0,
                                                                 {ok, avecJetons, acces, actualisation, expiration});
    if (!ok || acces.EstVide() || expiration <= Horloge().TickCount()) std::abort();
  } catch (const Exception&) {
    if (ok) std::abort();
  }
  try {
    const TypeReponsePeripheriqueOAuth2 lue = LireReponsePeripheriqueOAuth2(reponse);
    if (lue.IntervalleMs < 1000 || lue.IntervalleMs > 600000 || lue.ExpirationS < 1) std::abort();
  } catch (const Exception&) {
  }
  try {
    const QString code = ParametreCodeDepuisPasserelle(reponse, QStringLiteral("state=etat"));
    if (!code.startsWith(QStringLiteral("&code="))) std::abort();
  } catch (const Exception&) {
  }
  ReponseAutorisationEnAttente(reponse);
  ReponseRalentirPoll(reponse);
  const QString masque = MasquerSecretsOAuth2(QString::fromUtf8(reponse.Corps));
  if (masque.contains(QStringLiteral("\"access_token\":\"")) &&
      !masque.contains(QStringLiteral("\"access_token\":\"***\"")))
    std::abort();
  return 0;
}
