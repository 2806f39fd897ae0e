#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

namespace {

// Whether the clear value of a credential is empty; the clear text is wiped at once.
template <class TValeur>
bool CredentielSmtpSansTexte(const TValeur& AValeur) {
  if (AValeur.EstVide()) return true;
  QString clair = AValeur.EnClair();
  const bool vide = clair.isEmpty();
  EffacerTexte(clair);
  return vide;
}

template <class TValeur>
void CompleterCredentielSmtpVide(TValeur& AValeur) {
  // Only an absent credential is replaced; one that already holds text, even empty, keeps its
  // bytes.
  if (AValeur.EstVide()) AValeur = TValeur::Create(QString());
}

}  // namespace

void TypeConfigOAuthSmtp::CompleterValeursParDefaut() {
  CompleterCredentielSmtpVide(IdClient);
  // A login made from text compares ignoring case; completed here it compares exactly.
  if (IdClient.ModeComparaison != 0 && CredentielSmtpSansTexte(IdClient)) IdClient.ModeComparaison = 0;
  CompleterCredentielSmtpVide(SecretClient);
  CompleterCredentielSmtpVide(JetonAcces);
  CompleterCredentielSmtpVide(JetonActualisation);
}

bool TypeConfigOAuthSmtp::ParametresIncomplets(bool AJetonObligatoire) const {
  // The client identifier comes last because testing it may build its clear text; the cheaper
  // tests settle most incomplete settings before that.
  if (PointTermJeton.isEmpty() || Etendue.isEmpty() || (AJetonObligatoire && !AvecJetons) ||
      CredentielSmtpSansTexte(IdClient))
    return true;
  // Each scenario needs its own endpoint: a code grant with only PointTermPeripherique filled is
  // incomplete, and so is a device grant with only PointTermAutorisation.
  return Scenario == soaCodeGrant ? PointTermAutorisation.isEmpty() : PointTermPeripherique.isEmpty();
}

// The clock in force, so that a test clock moves the expiry as it moves the store's refresh.
bool TypeConfigOAuthSmtp::JetonsOAuthAMettreAJour() const { return ExpirationJetonAcces < Horloge().TickCount(); }

TypeConfigOAuthSmtp TypeConfigOAuthSmtp::Dupliquer() const {
  // The plain copy brings over the scalar fields; each credential and text is then given its own
  // storage, so a new credential or text field must be added to the steps below.
  TypeConfigOAuthSmtp copie = *this;
  copie.IdClient = IdClient.Dupliquer();
  copie.SecretClient = SecretClient.Dupliquer();
  copie.JetonAcces = JetonAcces.Dupliquer();
  copie.JetonActualisation = JetonActualisation.Dupliquer();
  // QString shares its buffer between copies until one is written to; detach forces a separate
  // buffer at once.
  for (QString* texte : {&copie.PointTermAutorisation, &copie.PointTermJeton, &copie.PointTermPeripherique,
                         &copie.Etendue})
    texte->detach();
  return copie;
}

namespace {

// Two credentials, one of them possibly never set, compare as their texts.
template <class TValeur>
bool MemeCredentielSmtp(const TValeur& AGauche, const TValeur& ADroite) {
  if (AGauche.EstVide() || ADroite.EstVide()) return CredentielSmtpSansTexte(AGauche) && CredentielSmtpSansTexte(ADroite);
  return AGauche.MemeValeurQue(ADroite);
}

}  // namespace

bool TypeConfigOAuthSmtp::MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const {
  // The expiry is compared even when neither side has tokens, unlike the tokens themselves.
  if (Scenario != AConfig.Scenario || PointTermAutorisation != AConfig.PointTermAutorisation ||
      PointTermJeton != AConfig.PointTermJeton || PointTermPeripherique != AConfig.PointTermPeripherique ||
      Etendue != AConfig.Etendue || Pkce != AConfig.Pkce || AvecJetons != AConfig.AvecJetons ||
      ExpirationJetonAcces != AConfig.ExpirationJetonAcces || !MemeCredentielSmtp(IdClient, AConfig.IdClient) ||
      !MemeCredentielSmtp(SecretClient, AConfig.SecretClient))
    return false;
  // AvecJetons is known to be equal on both sides here, so testing this side is enough.
  return !AvecJetons || (MemeCredentielSmtp(JetonAcces, AConfig.JetonAcces) &&
                         MemeCredentielSmtp(JetonActualisation, AConfig.JetonActualisation));
}

bool TypeConfigOAuthSmtp::EstVide() const {
  // Scenario, Pkce and the token fields are not looked at: settings holding nothing but tokens
  // still count as empty.
  return PointTermAutorisation.isEmpty() && PointTermJeton.isEmpty() && PointTermPeripherique.isEmpty() &&
         Etendue.isEmpty() && CredentielSmtpSansTexte(IdClient) && CredentielSmtpSansTexte(SecretClient);
}

void TypeConfigSmtp::CompleterValeursParDefaut() {
  if (NomClient.isEmpty()) NomClient = NomCompletMachine().toLower();
  CompleterCredentielSmtpVide(Identifiant);
  CompleterCredentielSmtpVide(MotDePasse);
  ConfigOAuth.CompleterValeursParDefaut();
}

bool TypeConfigSmtp::ParametresIncomplets() const {
  // Settings not yet confirmed are incomplete however well they are filled in, which includes
  // freshly built default ones.
  if (!Confirmes || NomServeur.isEmpty() || PortTcpServeur == 0) return true;
  if (!AvecAuthentification) return false;
  // The login is required for OAuth as well as for a password.
  if (CredentielSmtpSansTexte(Identifiant)) return true;
  // Passing true demands that tokens were obtained. Their expiry plays no part: expired tokens
  // leave the settings complete, and JetonsOAuthAMettreAJour is the call that reports them.
  return GenreAuthentification == gasIdentifiantMotDePasse ? CredentielSmtpSansTexte(MotDePasse)
                                                           : ConfigOAuth.ParametresIncomplets(true);
}

bool TypeConfigSmtp::JetonsOAuthAMettreAJour() const {
  // The expiry means something only when OAuth is really in use; its default of 0 would otherwise
  // make password accounts look due for a refresh as soon as the tick count is positive.
  return AvecAuthentification && GenreAuthentification == gasOAuth && ConfigOAuth.JetonsOAuthAMettreAJour();
}

void TypeConfigSmtp::Verifier() const {
  if (ParametresIncomplets()) throw Exception(ParametresInternet_RS_ParametresSmtpIncomplets.Texte());
}

TypeConfigSmtp TypeConfigSmtp::Dupliquer() const {
  TypeConfigSmtp copie = *this;
  copie.NomServeur.detach();
  copie.NomClient.detach();
  copie.Identifiant = Identifiant.Dupliquer();
  copie.MotDePasse = MotDePasse.Dupliquer();
  copie.ConfigOAuth = ConfigOAuth.Dupliquer();
  return copie;
}

bool TypeConfigSmtp::Equals(const TypeConfigSmtp& AConfig) const {
  // Every field counts, even one the chosen authentication does not use: two password accounts
  // that differ only in their OAuth settings are not equal.
  return AvecAuthentification == AConfig.AvecAuthentification &&
         GenreAuthentification == AConfig.GenreAuthentification && TLSImplicite == AConfig.TLSImplicite &&
         SansChiffrement == AConfig.SansChiffrement &&
         AccepterAnciennesVersionsTLS == AConfig.AccepterAnciennesVersionsTLS &&
         PortTcpServeur == AConfig.PortTcpServeur && TimeOut == AConfig.TimeOut && NomServeur == AConfig.NomServeur &&
         NomClient == AConfig.NomClient && MemeCredentielSmtp(Identifiant, AConfig.Identifiant) &&
         MemeCredentielSmtp(MotDePasse, AConfig.MotDePasse) && ConfigOAuth.MemeValeurQue(AConfig.ConfigOAuth);
}

QString TypeConfigSmtp::Adresse() const { return NomServeur + u':' + QString::number(PortTcpServeur); }

bool TypeInfoExpediteurSmtp::ParametresIncomplets() const {
  return !Confirmes || NomEtAdresse.Nom.isEmpty() || NomEtAdresse.Adresse.isEmpty() ||
         (ConserverUneCopie && AdresseDesCopies.isEmpty());
}

namespace {

// The result points into the caller's list and is valid only while that list is neither changed
// nor destroyed. The first match wins.
const TypeInfoExpediteurSmtp* CompteDAdresse(const QList<TypeInfoExpediteurSmtp>& AComptes, const QString& AAdresse) {
  for (const TypeInfoExpediteurSmtp& compte : AComptes)
    if (compte.NomEtAdresse.Adresse == AAdresse) return &compte;
  return nullptr;
}

}  // namespace

bool TypeComptesExpediteur::ParametresIncomplets() const {
  const TypeInfoExpediteurSmtp* compte = CompteDAdresse(InfoExpediteurs, CompteUtilise);
  return compte == nullptr || compte->ParametresIncomplets();
}

TypeInfoExpediteurSmtp TypeComptesExpediteur::GetInfoExpediteur() const {
  if (const TypeInfoExpediteurSmtp* compte = CompteDAdresse(InfoExpediteurs, CompteUtilise)) {
    TypeInfoExpediteurSmtp copie = *compte;
    // The structure copy is followed by a duplicate of the recovery key, as for the credentials in
    // the other deep copies.
    copie.CleRecuperation = compte->CleRecuperation.Dupliquer();
    return copie;
  }
  // The stand-by account has Confirmes false and no name, so it is itself incomplete, in agreement
  // with ParametresIncomplets.
  TypeInfoExpediteurSmtp defaut = InfoExpediteurSmtpParDefaut();
  defaut.NomEtAdresse.Adresse = CompteUtilise;
  return defaut;
}

void TypeComptesExpediteur::AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  CompteUtilise = AInfoExpediteur.NomEtAdresse.Adresse;
  for (TypeInfoExpediteurSmtp& compte : InfoExpediteurs)
    if (compte.NomEtAdresse.Adresse == CompteUtilise) {
      // Replacing in place keeps the account's position and avoids a second entry with the same
      // address: adding b to the list a, b, c still leaves three accounts.
      compte = AInfoExpediteur;
      return;
    }
  InfoExpediteurs.append(AInfoExpediteur);
}

bool TypeParametresSmtp::ParametresIncomplets() const {
  // The flag read here is the one of the account list, not the field of the same name in each
  // account. When it is true, unfinished SMTP settings do not block sending.
  return ComptesExpediteur.ParametresIncomplets() ||
         (!ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.ParametresIncomplets());
}

bool TypeParametresSmtp::JetonsOAuthAMettreAJour() const {
  return !ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.JetonsOAuthAMettreAJour();
}

void TypeParametresSmtp::Verifier() const {
  if (ParametresIncomplets()) throw Exception(ParametresInternet_RS_ParametresSmtpIncomplets.Texte());
}

TypeInfoExpediteurSmtp InfoExpediteurSmtpParDefaut() { return TypeInfoExpediteurSmtp(); }

TypeComptesExpediteur ComptesExpediteurParDefaut() { return TypeComptesExpediteur(); }

TypeConfigSmtp ConfigSmtpParDefaut() { return TypeConfigSmtp(); }

TypeParametresSmtp ParametresSmtpParDefaut() {
  TypeParametresSmtp parametres;
  // The list's own default is true, so it has to be turned off here. The accounts' own flags are
  // not affected, and with no account in the list the result is still incomplete.
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = false;
  return parametres;
}

bool ScenarioOAuthDepuisTexte(const QString& ATexte, TypeScenarioOAuth& AScenario) {
  // AScenario is written only on a match, so after false the caller still has its previous value.
  if (ATexte == QStringLiteral("CodeGrant")) AScenario = soaCodeGrant;
  else if (ATexte == QStringLiteral("DeviceGrant")) AScenario = soaDeviceGrant;
  else return false;
  return true;
}

bool GenreAuthentificationDepuisTexte(const QString& ATexte, TypeGenreAuthentificationSmtp& AGenre) {
  // As for the scenario, an unknown text leaves AGenre untouched.
  if (ATexte == QStringLiteral("IdentifiantMotDePasse")) AGenre = gasIdentifiantMotDePasse;
  else if (ATexte == QStringLiteral("OAuth")) AGenre = gasOAuth;
  else return false;
  return true;
}

bool DomaineExpediteurAutorise(const QString& AAdresseExpediteur, const QString& ANomServeurSmtp,
                               const QString& AListeDomainesAutorises) {
  const qsizetype arobase = AAdresseExpediteur.indexOf(u'@');
  const QString domaine = arobase < 0 ? AAdresseExpediteur : AAdresseExpediteur.mid(arobase + 1);
  // The added dot keeps the match on a label boundary: for "exemple.fr", the server
  // "smtp.exemple.fr" matches but "smtpexemple.fr" does not. A server named exactly "exemple.fr"
  // does not match either and depends on the list.
  if (ANomServeurSmtp.endsWith(u'.' + domaine)) return true;
  // Items are not trimmed: "a.fr; b.fr" yields " b.fr", which does not match "b.fr".
  const QStringList domaines = AListeDomainesAutorises.split(u';');
  for (const QString& autorise : domaines)
    if (autorise.compare(domaine, Qt::CaseInsensitive) == 0) return true;
  return false;
}
