/*
 * Loads and saves the sender accounts and the mail server settings, either in an XML settings file
 * or in the user's registry. Both stores use the same sealing helpers for credentials and the same
 * two conversions for token expiries. File readers turn one section into a structure and fall back
 * on defaults when the storage or the section cannot be had, while file writers share one routine
 * that reports a failure as a single error. Registry readers try sources in a fixed order, the
 * program's own key first and then accounts left by mail clients, and stop at the first that
 * answers. Registry writers go to the program's own key alone, so a taken-over account is read
 * from there once it has been saved.
 */
#include "Courrier/StrategiesParametresSMTP.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

constexpr QStringView SectionInfoExpediteur = u"InfoExpediteur";
constexpr QStringView SectionConfigSmtp = u"ConfigSMTP";
// Older files keep both kinds of settings in this one section. Section falls back on it when the
// newer section is missing, so the sender reader and the server reader can both end up on the same
// node.
constexpr QStringView SectionAncienne = u"ParametresSMTP";

// A stored credential: its stored text sealed under the user's key; a value that does not open is empty.
template <class TValeur>
TValeur CredentielDepuisStockage(const QString& AScelle, const QString& ANom) {
  QString texte;
  // ANom takes part in opening as it did in sealing, so a value must be read under the very name
  // it was sealed with. Renaming an element or a registry value also means handling the text
  // sealed under its old name.
  if (!TSceauSecrets::Ouvrir(AScelle, ANom, texte)) return TValeur();
  try {
    TValeur valeur = TValeur::CreateHexa(texte);
    // The opened text is cleared as soon as the credential object has been built, and again in the
    // handler below, because CreateHexa can throw before this line is reached.
    EffacerTexte(texte);
    return valeur;
  } catch (const Exception&) {
    EffacerTexte(texte);
    return TValeur();
  }
}

// Counterpart of CredentielDepuisStockage: the storage text that CreateHexa can parse is sealed
// under ANom. An empty credential is stored as an empty text without calling the sealer.
template <class TValeur>
QString CredentielVersStockage(const TValeur& AValeur, const QString& ANom) {
  if (AValeur.EstVide()) return {};
  return TSceauSecrets::Sceller(AValeur.VersChaineStockage(), ANom);
}

QString TexteBool(bool AValeur) { return AValeur ? QStringLiteral("true") : QStringLiteral("false"); }

// Everything but gasOAuth is written as a user name with a password. The readers pass this text to
// GenreAuthentificationDepuisTexte, so the two spellings are part of the stored format and must
// stay in step with that parser.
QString TexteGenre(TypeGenreAuthentificationSmtp AGenre) {
  return AGenre == gasOAuth ? QStringLiteral("OAuth") : QStringLiteral("IdentifiantMotDePasse");
}

// Same rule as TexteGenre: these spellings are read back by ScenarioOAuthDepuisTexte. When that
// parser refuses the text, the readers keep the default scenario.
QString TexteScenario(TypeScenarioOAuth AScenario) {
  return AScenario == soaDeviceGrant ? QStringLiteral("DeviceGrant") : QStringLiteral("CodeGrant");
}

// ---- Settings file ----

QString TexteElement(TNoeudXml ASection, QStringView ANom) { return TXMLUtils::ValeurTexte(ASection, ANom, QString()); }

// The element's own name doubles as the sealing name, which is why Ecrire seals each credential
// under the name of the element that will hold it.
template <class TValeur>
TValeur CredentielElement(TNoeudXml ASection, QStringView ANom) {
  return CredentielDepuisStockage<TValeur>(TexteElement(ASection, ANom), ANom.toString());
}

// Takes a text that is already sealed. The caller must have passed it through
// CredentielVersStockage with the same ANom, or CredentielElement will not be able to open it.
void AjouterCredentiel(TNoeudXml ASection, QStringView ANom, const QString& AScelle) {
  TXMLUtils::AjouterNoeudTexte(ASection, ANom, AScelle);
}

// The expiry of a token is held on the tick clock of this session; it is stored as UTC time, so that it stays
// right across a restart of the machine.
int64_t HeureSystemeHorloge() { return DateTimeEnHeureSysteme(Horloge().Maintenant(), false); }

// The time left, ATick minus the current tick, is added to the current system time. With a tick of
// 1000 and an expiry at 4000, the stored time is the present time plus 3000.
QString ExpirationEnTexte(int64_t ATick) {
  return HeureSystemeEnChaineISO8601(ATick - Horloge().TickCount() + HeureSystemeHorloge());
}

// Inverse of ExpirationEnTexte: the time left is the stored time minus the present time, put back
// on this session's tick clock. For an expiry stored 3000 ahead and read 1000 later, after a
// restart, at tick 50, the result is 2050, so 2000 are left. An expiry already past gives a tick
// below the current one.
int64_t ExpirationDepuisTexte(const QString& ATexte) {
  return ChaineISO8601EnHeureSysteme(ATexte) - HeureSystemeHorloge() + Horloge().TickCount();
}

}  // namespace

// Zero stands for a port that is missing or out of range. The 64-bit parameter lets the range be
// checked before narrowing: 587 is kept, whereas 70000 gives 0 and not the 4464 that a bare cast
// would produce.
uint16_t PortTcpDepuisEntier(int64_t AValeur) {
  return AValeur >= 1 && AValeur <= 65535 ? static_cast<uint16_t>(AValeur) : 0;
}

// The common data folder is created when it is not there yet, so asking for the path can touch the
// disk, and this holds for reads too since OuvrirStockage calls it.
QString TStrategieParametresSMTPXCFG::Fichier() const {
  const QString dossier = FDossierSpecial->GetDossier(rdsDonneesCommunes, NDS_Societe,
                                                      TypeOptionsDossierSpecial{odsCreer}, QStringLiteral("Commun"));
  return CombinerChemin(dossier, QString::fromUtf16(NomFichierParametresSmtp), true);
}

// Three choices in order: the shared application storage when the scope is shared and the list can
// supply one, then a file opened with the application information, then a file opened from its
// path alone. A shared scope whose list returns nothing falls through to the file instead of
// failing.
IPtr<IPersistanceParametresApplicatif> TStrategieParametresSMTPXCFG::OuvrirStockage() const {
  if (FInfosPortee && FInfosPortee->EstPartage() && FListePersistances)
    if (auto partage = FListePersistances->GetPersistance(NDS_Application)) return partage;
  if (FInformationApplication)
    return IPtr<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::CreateFichier(FInformationApplication, Fichier(), nullptr, NDS_Societe));
  return IPtr<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::Creer(Fichier(), nullptr, QString(), NDS_Societe));
}

// Returns a null node when the storage has no root; the section readers accept that and answer
// with defaults. The older section is looked for when ANom is absent, so once the newer section
// has been written it hides the older one for that kind of settings.
TNoeudXml TStrategieParametresSMTPXCFG::Section(const IPtr<IPersistanceParametresApplicatif>& AStockage,
                                                QStringView ANom) {
  const TNoeudXml racine = AStockage->GetNodeRoot();
  if (!racine) return {};
  if (TNoeudXml section = racine.PremierElementFils(ANom)) return section;
  return racine.PremierElementFils(SectionAncienne);
}

// AEcrire fills the section inside the try, so an exception it throws, one from opening the
// storage and a false from EcrireFichier all end in the same write error. Nothing is saved unless
// AEcrire has run to its end, because EcrireFichier comes after it.
void TStrategieParametresSMTPXCFG::EcrireSection(QStringView ANom, const std::function<void(TNoeudXml)>& AEcrire) const {
  bool ecrit = false;
  try {
    const auto stockage = OuvrirStockage();
    AEcrire(stockage->AjouterNoeud(ANom, 1, true));
    ecrit = stockage->EcrireFichier();
  } catch (const Exception&) {
    ecrit = false;
  }
  if (ecrit) return;
  QString dossier;
  try {
    // This lookup serves the error message and does not ask for the folder to be created. If it
    // fails too, the message is still thrown, with an empty folder name, so the caller gets the
    // write error and not this secondary one.
    dossier = FDossierSpecial->GetDossier(rdsDonneesCommunes, NDS_Societe, TypeOptionsDossierSpecial{}, QString());
  } catch (const Exception&) {
  }
  throw Exception(Format(StrategiesParametresSMTP_RS_ErreurEcriture_S, {dossier}));
}

// A null section gives the plain defaults. For a section that exists, Confirmes is set before the
// fields are read, so an exception midway keeps that flag, the fields read so far and the defaults
// for the others.
TypeInfoExpediteurSmtp LireSectionInfoExpediteur(TNoeudXml ASection) {
  TypeInfoExpediteurSmtp info = InfoExpediteurSmtpParDefaut();
  if (!ASection) return info;
  try {
    info.Confirmes = true;
    info.NomEtAdresse =
        TypeNomEtAdresseEMail(TexteElement(ASection, u"NomExpediteur"), TexteElement(ASection, u"AdresseExpediteur"));
    info.AdresseReponse = TexteElement(ASection, u"AdresseReponse");
    info.ConserverUneCopie = TXMLUtils::ValeurBool(ASection, u"ConserverUneCopie", false);
    info.AdresseDesCopies = TexteElement(ASection, u"AdresseDesCopies");
    info.TousEnCopieCachee = TXMLUtils::ValeurBool(ASection, u"TousEnCopieCachee", false);
    info.UtiliserIdentiteConnecte = TXMLUtils::ValeurBool(ASection, u"UtiliserIdentiteConnectee", false);
  } catch (const Exception&) {
  }
  return info;
}

// Unlike the sender reader, this one sets Confirmes as the last step of a complete read. A failure
// midway therefore leaves the flag at its default, and the end of the function uses it to decide
// whether the credentials may stay.
TypeConfigSmtp LireSectionConfigSmtp(TNoeudXml ASection) {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  if (ASection) {
    try {
      config.NomServeur = TexteElement(ASection, u"NomServeur");
      // A missing port reads as 0, and an out-of-range one becomes 0 through the same helper, so
      // CompleterValeursParDefaut sees one single form of an unset port.
      config.PortTcpServeur = PortTcpDepuisEntier(TXMLUtils::ValeurInt64(ASection, u"PortIpServeur", 0));
      config.NomClient = TexteElement(ASection, u"NomClient");
      config.AvecAuthentification = TXMLUtils::ValeurBool(ASection, u"AvecAuthentification", false);
      config.Identifiant = CredentielElement<TypeLoginOffusque>(ASection, u"IdentifiantChiffre");
      TypeGenreAuthentificationSmtp genre;
      // The whole OAuth block depends on a recognised kind of authentication. With a missing or
      // unknown text, the kind and the OAuth settings keep their defaults and the read goes on
      // with the password.
      if (GenreAuthentificationDepuisTexte(TexteElement(ASection, u"GenreAuthentification"), genre)) {
        config.GenreAuthentification = genre;
        TypeConfigOAuthSmtp& oauth = config.ConfigOAuth;
        TypeScenarioOAuth scenario;
        if (ScenarioOAuthDepuisTexte(TexteElement(ASection, u"Scenario"), scenario)) oauth.Scenario = scenario;
        oauth.IdClient = CredentielElement<TypeLoginOffusque>(ASection, u"IdClient");
        oauth.SecretClient = CredentielElement<TypeMotDePasseOffusque>(ASection, u"SecretClient");
        oauth.PointTermAutorisation = TexteElement(ASection, u"PointTermAutorisation");
        oauth.PointTermJeton = TexteElement(ASection, u"PointTermJeton");
        oauth.PointTermPeripherique = TexteElement(ASection, u"PointTermPeripherique");
        oauth.Etendue = TexteElement(ASection, u"Etendue");
        oauth.Pkce = TXMLUtils::ValeurBool(ASection, u"Pkce", false);
        // The Expiration attribute on JetonAcces decides whether tokens exist at all. Without it
        // neither token is loaded and AvecJetons keeps its default, even if the token elements
        // hold text.
        const QString expiration = TXMLUtils::ValeurAttribut(ASection.PremierElementFils(u"JetonAcces"), u"Expiration");
        if (!expiration.isEmpty()) {
          // The date is converted before AvecJetons is set, so a conversion that throws does not
          // leave the structure announcing tokens without an expiry.
          oauth.ExpirationJetonAcces = ExpirationDepuisTexte(expiration);
          oauth.AvecJetons = true;
          oauth.JetonAcces = CredentielElement<TypeMotDePasseOffusque>(ASection, u"JetonAcces");
          oauth.JetonActualisation = CredentielElement<TypeMotDePasseOffusque>(ASection, u"JetonActualisation");
        }
      }
      config.MotDePasse = CredentielElement<TypeMotDePasseOffusque>(ASection, u"MotDePasseChiffre");
      config.TLSImplicite = TXMLUtils::ValeurBool(ASection, u"TLSImplicite", false);
      // The element name differs from the field: IgnorerStartTls in the file holds
      // SansChiffrement. The registry store uses the same pairing.
      config.SansChiffrement = TXMLUtils::ValeurBool(ASection, u"IgnorerStartTls", false);
      config.AccepterAnciennesVersionsTLS = TXMLUtils::ValeurBool(ASection, u"AccepterAnciennesVersionsTLS", false);
      // An older file without it, or a zero, would end every exchange at once: the default then.
      const int64_t delai = TXMLUtils::ValeurInt64(ASection, u"TimeOut", 0);
      config.TimeOut = delai > 0 ? delai : TypeConfigSmtp().TimeOut;
      config.CompleterValeursParDefaut();
      config.Confirmes = true;
    } catch (const Exception&) {
    }
  }
  // Credentials from an incomplete read are dropped, so that a user name or password is not paired
  // with server settings that stopped loading halfway.
  if (!config.Confirmes) {
    config.Identifiant = TypeLoginOffusque();
    config.MotDePasse = TypeMotDePasseOffusque();
  }
  // This call covers the paths that did not reach the one inside the try: a null section, or an
  // exception. Whatever the path, the caller receives a completed configuration.
  config.CompleterValeursParDefaut();
  return config;
}

// Opening the storage can throw, unlike reading a section, which handles its own exceptions. Here
// a storage that cannot be opened counts as one without settings.
TypeInfoExpediteurSmtp TStrategieComptesExpediteurXCFG::LireInfoExpediteur() {
  try {
    const auto stockage = OuvrirStockage();
    return LireSectionInfoExpediteur(Section(stockage, SectionInfoExpediteur));
  } catch (const Exception&) {
    return InfoExpediteurSmtpParDefaut();
  }
}

// The file holds a single sender, which becomes a list of one entry. CompteUtilise refers to an
// account by its address, so it is taken from that same entry and both must change together.
TypeComptesExpediteur TStrategieComptesExpediteurXCFG::Lire() {
  const TypeInfoExpediteurSmtp info = LireInfoExpediteur();
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  comptes.InfoExpediteurs = {info};
  comptes.CompteUtilise = info.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = info.EnvoyerSurLeServeur;
  return comptes;
}

// Only the first account of the list is stored; an empty list stores the default sender. Element
// names must match those in LireSectionInfoExpediteur.
void TStrategieComptesExpediteurXCFG::Ecrire(const TypeComptesExpediteur& AComptes) {
  TypeInfoExpediteurSmtp info =
      AComptes.InfoExpediteurs.isEmpty() ? InfoExpediteurSmtpParDefaut() : AComptes.InfoExpediteurs.first();
  info.EnvoyerSurLeServeur = AComptes.EnvoyerSurLeServeur;
  EcrireSection(SectionInfoExpediteur, [&](TNoeudXml section) {
    TXMLUtils::AjouterNoeudTexte(section, u"NomExpediteur", info.NomEtAdresse.Nom);
    TXMLUtils::AjouterNoeudTexte(section, u"AdresseExpediteur", info.NomEtAdresse.Adresse);
    TXMLUtils::AjouterNoeudTexte(section, u"AdresseReponse", info.AdresseReponse);
    TXMLUtils::AjouterNoeudTexte(section, u"ConserverUneCopie", TexteBool(info.ConserverUneCopie));
    TXMLUtils::AjouterNoeudTexte(section, u"AdresseDesCopies", info.AdresseDesCopies);
    TXMLUtils::AjouterNoeudTexte(section, u"TousEnCopieCachee", TexteBool(info.TousEnCopieCachee));
    TXMLUtils::AjouterNoeudTexte(section, u"UtiliserIdentiteConnectee", TexteBool(info.UtiliserIdentiteConnecte));
  });
}

TypeConfigSmtp TStrategieConfigSMTPXCFG::Lire() {
  try {
    const auto stockage = OuvrirStockage();
    return LireSectionConfigSmtp(Section(stockage, SectionConfigSmtp));
  } catch (const Exception&) {
    // A null section goes through the same reader, so a storage that fails to open and a section
    // that is not there give the same completed defaults.
    return LireSectionConfigSmtp(TNoeudXml());
  }
}

void TStrategieConfigSMTPXCFG::Ecrire(const TypeConfigSmtp& AConfig) {
  // Sealed before the file is touched: a failure to seal writes nothing.
  const TypeConfigOAuthSmtp& oauth = AConfig.ConfigOAuth;
  const QString identifiant = CredentielVersStockage(AConfig.Identifiant, QStringLiteral("IdentifiantChiffre"));
  const QString motDePasse = CredentielVersStockage(AConfig.MotDePasse, QStringLiteral("MotDePasseChiffre"));
  const QString idClient = CredentielVersStockage(oauth.IdClient, QStringLiteral("IdClient"));
  const QString secretClient = CredentielVersStockage(oauth.SecretClient, QStringLiteral("SecretClient"));
  // Without tokens nothing is sealed, and the block guarded by AvecJetons below does not write
  // these empty texts.
  const QString jetonAcces =
      oauth.AvecJetons ? CredentielVersStockage(oauth.JetonAcces, QStringLiteral("JetonAcces")) : QString();
  const QString jetonActualisation =
      oauth.AvecJetons ? CredentielVersStockage(oauth.JetonActualisation, QStringLiteral("JetonActualisation"))
                       : QString();
  // The sealed texts are captured by reference. That is sound because EcrireSection runs the
  // function before it returns, while these locals still exist.
  EcrireSection(SectionConfigSmtp, [&](TNoeudXml section) {
    TXMLUtils::AjouterNoeudTexte(section, u"NomServeur", AConfig.NomServeur);
    TXMLUtils::AjouterNoeudTexte(section, u"PortIpServeur", QString::number(AConfig.PortTcpServeur));
    TXMLUtils::AjouterNoeudTexte(section, u"NomClient", AConfig.NomClient);
    TXMLUtils::AjouterNoeudTexte(section, u"AvecAuthentification", TexteBool(AConfig.AvecAuthentification));
    AjouterCredentiel(section, u"IdentifiantChiffre", identifiant);
    TXMLUtils::AjouterNoeudTexte(section, u"GenreAuthentification", TexteGenre(AConfig.GenreAuthentification));
    AjouterCredentiel(section, u"MotDePasseChiffre", motDePasse);
    TXMLUtils::AjouterNoeudTexte(section, u"Scenario", TexteScenario(oauth.Scenario));
    AjouterCredentiel(section, u"IdClient", idClient);
    AjouterCredentiel(section, u"SecretClient", secretClient);
    TXMLUtils::AjouterNoeudTexte(section, u"PointTermAutorisation", oauth.PointTermAutorisation);
    TXMLUtils::AjouterNoeudTexte(section, u"PointTermJeton", oauth.PointTermJeton);
    TXMLUtils::AjouterNoeudTexte(section, u"PointTermPeripherique", oauth.PointTermPeripherique);
    TXMLUtils::AjouterNoeudTexte(section, u"Etendue", oauth.Etendue);
    TXMLUtils::AjouterNoeudTexte(section, u"Pkce", TexteBool(oauth.Pkce));
    if (oauth.AvecJetons) {
      // The expiry is attached to the access token's element, where LireSectionConfigSmtp looks
      // for it before loading either token. A token element written without this attribute would
      // be ignored at the next read.
      TNoeudXml acces = TXMLUtils::AjouterNoeudTexte(section, u"JetonAcces", jetonAcces);
      TXMLUtils::AffecterAttribut(acces, u"Expiration", ExpirationEnTexte(oauth.ExpirationJetonAcces));
      AjouterCredentiel(section, u"JetonActualisation", jetonActualisation);
    }
    // No encryption takes precedence over implicit TLS. When both are set, TLSImplicite is stored
    // as false and IgnorerStartTls as true, so the stored pair never asks for both. The registry
    // writer applies the same rule.
    TXMLUtils::AjouterNoeudTexte(section, u"TLSImplicite", TexteBool(AConfig.TLSImplicite && !AConfig.SansChiffrement));
    TXMLUtils::AjouterNoeudTexte(section, u"IgnorerStartTls", TexteBool(AConfig.SansChiffrement));
    TXMLUtils::AjouterNoeudTexte(section, u"AccepterAnciennesVersionsTLS",
                                 TexteBool(AConfig.AccepterAnciennesVersionsTLS));
    TXMLUtils::AjouterNoeudTexte(section, u"TimeOut", QString::number(AConfig.TimeOut));
  });
}

// ---- Registry store ----

namespace {

const TypeRucheRegistre RucheSmtp = TypeRucheRegistre::Utilisateur;

// A source that cannot be read as it must is skipped as a whole.
struct ESourceIllisible {};

QString CleConsole() { return QString::fromUtf16(CleRegistreParametresSmtp); }

bool LireTexte(const QString& ACle, const QString& ANom, QString& AValeur) {
  return TMagasinRegistre::LireValeur(RucheSmtp, ACle, ANom, AValeur);
}

// For optional texts: a value that is absent reads as an empty one. Where the difference matters,
// callers use the result of LireTexte instead.
QString TexteOuVide(const QString& ACle, const QString& ANom) {
  QString valeur;
  LireTexte(ACle, ANom, valeur);
  return valeur;
}

// A DWORD is kept as its decimal text; a text that is not one makes the source unreadable.
bool LireDword(const QString& ACle, const QString& ANom, uint32_t& AValeur) {
  QString texte;
  // Absence and malformed content are kept apart: false means the value is not there and AValeur
  // is untouched, while the exception abandons the whole source. "587" gives 587; an empty text,
  // "abc" or 4294967296 throws.
  if (!LireTexte(ACle, ANom, texte)) return false;
  bool ok = false;
  const uint32_t valeur = texte.trimmed().toUInt(&ok, 10);
  if (!ok) throw ESourceIllisible();
  AValeur = valeur;
  return true;
}

// For values a source must have: absence is treated like malformed text, and EssayerSource then
// moves on to the next source.
uint32_t DwordObligatoire(const QString& ACle, const QString& ANom) {
  uint32_t valeur = 0;
  if (!LireDword(ACle, ANom, valeur)) throw ESourceIllisible();
  return valeur;
}

// AValeur must already hold its default, since an absent value leaves it as it is. Any number
// other than zero counts as true, and a text that is no number still throws.
void LireBoolSiPresent(const QString& ACle, const QString& ANom, bool& AValeur) {
  uint32_t valeur = 0;
  if (LireDword(ACle, ANom, valeur)) AValeur = valeur != 0;
}

// Writes go one value at a time, and a failure throws at once with the name of the value
// concerned. Values written before it stay in the key.
void EcrireValeurRegistre(const QString& ANom, const QString& AValeur) {
  if (!TMagasinRegistre::EcrireValeur(RucheSmtp, CleConsole(), ANom, AValeur))
    throw Exception(Format(StrategiesParametresSMTP_RS_ErreurEcritureRegistre_S, {ANom}));
}

void EcrireDword(const QString& ANom, uint32_t AValeur) { EcrireValeurRegistre(ANom, QString::number(AValeur)); }

void SupprimerValeurRegistre(const QString& ANom) {
  if (!TMagasinRegistre::SupprimerValeur(RucheSmtp, CleConsole(), ANom))
    throw Exception(Format(StrategiesParametresSMTP_RS_ErreurEcritureRegistre_S, {ANom}));
}

// The older mail client's default account, as a key; empty when there is none.
QString CleCompteGestionnaireComptes() {
  const QString base = QStringLiteral("\\Software\\Microsoft\\Internet Account Manager");
  QString compte;
  // The account name is used as a single key name below Accounts. One that is empty, holds a
  // backslash or is a dot form would not designate a direct sub-key, so it counts as no account.
  if (!LireTexte(base, QStringLiteral("Default Mail Account"), compte) || compte.isEmpty() ||
      compte.contains(u'\\') || compte == u"." || compte == u"..")
    return {};
  return base + QStringLiteral("\\Accounts\\") + compte;
}

// A binary value is kept as the hexadecimal of its bytes; the one read here holds a UTF-16 text (little-endian)
// ending with its null, which is dropped. Anything else makes the source unreadable.
bool LireTexteBinaire(const QString& ACle, const QString& ANom, QString& AValeur) {
  QString hexa;
  if (!LireTexte(ACle, ANom, hexa)) return false;
  // Four hexadecimal digits make one UTF-16 unit, so the length must be a multiple of four. An
  // empty value passes and yields an empty text.
  static const QRegularExpression chiffres(QStringLiteral("^(?:[0-9A-Fa-f]{4})*$"));
  if (!chiffres.match(hexa).hasMatch()) throw ESourceIllisible();
  QByteArray octets = QByteArray::fromHex(hexa.toLatin1());
  // The closing null takes two bytes. For "480069000000" the bytes are 48 00 69 00 00 00; four
  // remain after the cut, and the loop joins each pair low byte first, giving U+0048 and U+0069,
  // "Hi". The minimum keeps an empty value from being cut below zero.
  octets.chop(std::min<qsizetype>(2, octets.size()));
  QString texte;
  texte.reserve(octets.size() / 2);
  for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
    texte += QChar(static_cast<char16_t>(static_cast<uint8_t>(octets[i]) | static_cast<uint8_t>(octets[i + 1]) << 8));
  AValeur = texte;
  return true;
}

// A key opens when it is there, or when keys lie below it.
bool CleOuverte(const QString& ACle) {
  return TMagasinRegistre::CleExiste(RucheSmtp, ACle) || !TMagasinRegistre::NomsSousCles(RucheSmtp, ACle).isEmpty();
}

// The messaging profiles' key: the newer place, else the older one; empty when neither opens.
QString CleProfilsMessagerie() {
  for (const char16_t* cle : {u"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles",
                              u"\\Software\\Microsoft\\Windows Messaging Subsystem\\Profiles"})
    if (CleOuverte(QString::fromUtf16(cle))) return QString::fromUtf16(cle);
  return {};
}

// Deeper than this, a profile tree is not one a mail client wrote.
constexpr int ProfondeurMaxProfils = 16;

// Depth first from the key: the first key AVoulue accepts wins, sub-keys in the registry's order.
template <class TVoulue>
bool ChercherProfil(const QString& ACle, const TVoulue& AVoulue, int AProfondeur = 0) {
  // The key itself is tested before its sub-keys, and the root counts as depth 0. Keys at depth 16
  // are thus still tested, but nothing below them is visited. AVoulue usually fills the caller's
  // variables as it accepts a key, and an exception it throws ends the entire search, not just
  // that branch.
  if (AVoulue(ACle)) return true;
  if (AProfondeur >= ProfondeurMaxProfils) return false;
  for (const QString& sousCle : TMagasinRegistre::NomsSousCles(RucheSmtp, ACle))
    if (ChercherProfil(ACle + u'\\' + sousCle, AVoulue, AProfondeur + 1)) return true;
  return false;
}

template <class TVoulue>
bool ChercherDansLesProfils(const TVoulue& AVoulue) {
  const QString racine = CleProfilsMessagerie();
  return !racine.isEmpty() && ChercherProfil(racine, AVoulue);
}

// "%NOM%" replaced by the environment's value, as the system expands a stored path.
QString DevelopperVariables(const QString& ATexte) {
  // At least one character is needed between the signs, so "%%" is left as it is. An unknown name
  // is copied back with its percent signs. For "%A%\Mail" with A set to "C:\Data", the match
  // covers positions 0 to 2, the copy resumes at 3 and the result is "C:\Data\Mail".
  static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
  const QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  QString resultat;
  qsizetype debut = 0;
  for (auto it = variable.globalMatch(ATexte); it.hasNext();) {
    const auto m = it.next();
    resultat += ATexte.mid(debut, m.capturedStart() - debut);
    resultat += environnement.contains(m.captured(1)) ? environnement.value(m.captured(1)) : m.captured(0);
    debut = m.capturedEnd();
  }
  return resultat + ATexte.mid(debut);
}

// The first account file of the newer mail client; null when there is none.
std::unique_ptr<TDocumentXml> FichierCompteMessagerie() {
  QString racine;
  if (!LireTexte(QStringLiteral("\\Software\\Microsoft\\Windows Mail"), QStringLiteral("Store Root"), racine) ||
      racine.isEmpty())
    return nullptr;
  // Variables are expanded first, then backslashes become slashes, so that separators coming from
  // the environment's values are converted as well.
  const QDir dossier(CombinerChemin(DevelopperVariables(racine).replace(u'\\', u'/'), QStringLiteral("Local Folders")));
  // Sorting by name makes the choice of the first file repeatable. A folder that does not exist
  // gives an empty list and so no account.
  const QStringList fichiers =
      dossier.entryList({QStringLiteral("*.oeaccount")}, QDir::Files | QDir::Readable, QDir::Name);
  if (fichiers.isEmpty()) return nullptr;
  return TDocumentXml::ChargerFichier(dossier.filePath(fichiers.first()));
}

QString TexteXPath(const TDocumentXml& ADocument, QStringView AXPath) {
  const TNoeudXml noeud = ADocument.SelectionnerNoeud(AXPath);
  return noeud ? noeud.Valeur() : QString();
}

// An account file's numbers are hexadecimal digits ("0000024b" is 587).
bool NombreHexa(const QString& ATexte, uint32_t& AValeur) {
  bool ok = false;
  const uint32_t valeur = ATexte.trimmed().toUInt(&ok, 16);
  if (ok) AValeur = valeur;
  return ok;
}

// Turns an exception into a plain false, so that sources can be chained with || and the next one
// gets its turn. ESourceIllisible has no base class and needs its own handler. Whatever ASource
// changed before throwing stays changed, so each source has to start from fresh values.
template <class TSource>
bool EssayerSource(const TSource& ASource) {
  try {
    return ASource();
  } catch (const ESourceIllisible&) {
    return false;
  } catch (const Exception&) {
    return false;
  }
}

// Starts from the defaults, so the result replaces the caller's structure as a whole and nothing
// survives from a source that failed partway.
TypeInfoExpediteurSmtp CompteDepuis(const QString& ANom, const QString& AAdresse, const QString& AReponse) {
  TypeInfoExpediteurSmtp info = InfoExpediteurSmtpParDefaut();
  info.NomEtAdresse = TypeNomEtAdresseEMail(ANom, AAdresse);
  info.AdresseReponse = AReponse;
  return info;
}

}  // namespace

TypeComptesExpediteur TStrategieComptesExpediteurRegistre::Lire() {
  TypeInfoExpediteurSmtp info = InfoExpediteurSmtpParDefaut();
  // The order is one of preference: the program's own key, the older mail client's default
  // account, the messaging profiles, then the newer client's account file. The || chain stops at
  // the first source that returns true, so later ones are not even opened.
  const bool trouve =
      EssayerSource([&] {
        const QString cle = CleConsole();
        if (!TMagasinRegistre::CleExiste(RucheSmtp, cle)) return false;
        info = CompteDepuis(TexteOuVide(cle, QStringLiteral("NomExpediteur")),
                            TexteOuVide(cle, QStringLiteral("AdresseExpediteur")),
                            TexteOuVide(cle, QStringLiteral("AdresseReponse")));
        // Confirmes is set for the program's own key and not by the sources below, which lets
        // callers tell settings saved here from an account merely taken over.
        info.Confirmes = true;
        LireBoolSiPresent(cle, QStringLiteral("ConserverUneCopie"), info.ConserverUneCopie);
        LireTexte(cle, QStringLiteral("AdresseDesCopies"), info.AdresseDesCopies);
        LireBoolSiPresent(cle, QStringLiteral("TousEnCopieCachee"), info.TousEnCopieCachee);
        LireBoolSiPresent(cle, QStringLiteral("UtiliserIdentiteConnectee"), info.UtiliserIdentiteConnecte);
        return true;
      }) ||
      EssayerSource([&] {
        const QString cle = CleCompteGestionnaireComptes();
        QString nom, adresse;
        // Name and address must both be there, or the account is passed over; the reply address is
        // optional.
        if (cle.isEmpty() || !LireTexte(cle, QStringLiteral("SMTP Display Name"), nom) ||
            !LireTexte(cle, QStringLiteral("SMTP Email Address"), adresse))
          return false;
        info = CompteDepuis(nom, adresse, TexteOuVide(cle, QStringLiteral("AdresseReponse")));
        return true;
      }) ||
      EssayerSource([&] {
        return ChercherDansLesProfils([&](const QString& ACle) {
          QString nom, adresse;
          // Both values must sit on the same key. A key that has just one of them is refused and
          // the search goes on below it and beside it.
          if (!LireTexteBinaire(ACle, QStringLiteral("Display Name"), nom) ||
              !LireTexteBinaire(ACle, QStringLiteral("Email"), adresse))
            return false;
          info = CompteDepuis(nom, adresse, QString());
          return true;
        });
      }) ||
      EssayerSource([&] {
        const auto document = FichierCompteMessagerie();
        if (!document) return false;
        info = CompteDepuis(TexteXPath(*document, u"/MessageAccount/SMTP_Display_Name/text()"),
                            TexteXPath(*document, u"/MessageAccount/SMTP_Email_Address/text()"),
                            TexteXPath(*document, u"/MessageAccount/SMTP_Reply_To_Email_Address/text()"));
        return true;
      });
  // The first source may have filled part of info before throwing, so the defaults are put back
  // when no source succeeded.
  if (!trouve) info = InfoExpediteurSmtpParDefaut();
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  comptes.InfoExpediteurs = {info};
  comptes.CompteUtilise = info.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = info.EnvoyerSurLeServeur;
  return comptes;
}

// As with the file store, the first account alone is kept. Flags are converted to 0 or 1 and
// written as decimal text, the form LireBoolSiPresent reads.
void TStrategieComptesExpediteurRegistre::Ecrire(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp info =
      AComptes.InfoExpediteurs.isEmpty() ? InfoExpediteurSmtpParDefaut() : AComptes.InfoExpediteurs.first();
  EcrireValeurRegistre(QStringLiteral("NomExpediteur"), info.NomEtAdresse.Nom);
  EcrireValeurRegistre(QStringLiteral("AdresseExpediteur"), info.NomEtAdresse.Adresse);
  EcrireValeurRegistre(QStringLiteral("AdresseReponse"), info.AdresseReponse);
  EcrireDword(QStringLiteral("ConserverUneCopie"), info.ConserverUneCopie);
  EcrireValeurRegistre(QStringLiteral("AdresseDesCopies"), info.AdresseDesCopies);
  EcrireDword(QStringLiteral("TousEnCopieCachee"), info.TousEnCopieCachee);
  EcrireDword(QStringLiteral("UtiliserIdentiteConnectee"), info.UtiliserIdentiteConnecte);
}

namespace {

// The result tells whether the value is present, not whether it opened: a sealed text that cannot
// be opened gives an empty credential and true. When the value is absent, AValeur is left alone.
template <class TValeur>
bool LireCredentielRegistre(const QString& ACle, const QString& ANom, TValeur& AValeur) {
  QString scelle;
  if (!LireTexte(ACle, ANom, scelle)) return false;
  AValeur = CredentielDepuisStockage<TValeur>(scelle, ANom);
  return true;
}

// AConfig must hold the defaults on entry, since optional values are skipped when absent. False
// means there is no key; a missing or malformed required number throws and gives the next source
// its turn. A missing credential or an unknown kind of authentication still returns true, but with
// Confirmes false, so the rest of the settings is used without looking further.
bool LireConfigConsole(TypeConfigSmtp& AConfig) {
  const QString cle = CleConsole();
  if (!TMagasinRegistre::CleExiste(RucheSmtp, cle)) return false;
  AConfig.Confirmes = true;
  AConfig.NomServeur = TexteOuVide(cle, QStringLiteral("NomServeur"));
  AConfig.PortTcpServeur = PortTcpDepuisEntier(DwordObligatoire(cle, QStringLiteral("PortIpServeur")));
  AConfig.NomClient = TexteOuVide(cle, QStringLiteral("NomClient"));
  AConfig.AvecAuthentification = DwordObligatoire(cle, QStringLiteral("AvecAuthentification")) != 0;
  if (!LireCredentielRegistre(cle, QStringLiteral("IdentifiantChiffre"), AConfig.Identifiant)) {
    AConfig.Confirmes = false;
    AConfig.Identifiant = TypeLoginOffusque::Create(QString());
    AConfig.Identifiant.ModeComparaison = 0;
  }
  QString genreTexte;
  // No text at all keeps the default kind and leaves Confirmes as it is; a text that is present
  // but unknown clears Confirmes.
  if (LireTexte(cle, QStringLiteral("GenreAuthentification"), genreTexte)) {
    TypeGenreAuthentificationSmtp genre;
    if (GenreAuthentificationDepuisTexte(genreTexte, genre)) {
      AConfig.GenreAuthentification = genre;
      TypeConfigOAuthSmtp& oauth = AConfig.ConfigOAuth;
      TypeScenarioOAuth scenario;
      if (ScenarioOAuthDepuisTexte(TexteOuVide(cle, QStringLiteral("Scenario")), scenario)) oauth.Scenario = scenario;
      LireCredentielRegistre(cle, QStringLiteral("IdClient"), oauth.IdClient);
      LireCredentielRegistre(cle, QStringLiteral("SecretClient"), oauth.SecretClient);
      oauth.PointTermAutorisation = TexteOuVide(cle, QStringLiteral("PointTermAutorisation"));
      oauth.PointTermJeton = TexteOuVide(cle, QStringLiteral("PointTermJeton"));
      oauth.PointTermPeripherique = TexteOuVide(cle, QStringLiteral("PointTermPeripherique"));
      oauth.Etendue = TexteOuVide(cle, QStringLiteral("Etendue"));
      // Pkce is required as soon as the kind of authentication is recognised, password kind
      // included. Without it the source is abandoned, so the writer stores it for both kinds.
      oauth.Pkce = DwordObligatoire(cle, QStringLiteral("Pkce")) != 0;
      QString expiration;
      // The presence of the expiry decides whether tokens are loaded. This is why the writer
      // removes the value when there are no tokens.
      if (LireTexte(cle, QStringLiteral("ExpirationJetonAcces"), expiration)) {
        oauth.AvecJetons = true;
        oauth.ExpirationJetonAcces = ExpirationDepuisTexte(expiration);
        LireCredentielRegistre(cle, QStringLiteral("JetonAcces"), oauth.JetonAcces);
        LireCredentielRegistre(cle, QStringLiteral("JetonActualisation"), oauth.JetonActualisation);
      }
    } else {
      AConfig.Confirmes = false;
    }
  }
  if (!LireCredentielRegistre(cle, QStringLiteral("MotDePasseChiffre"), AConfig.MotDePasse)) {
    AConfig.Confirmes = false;
    AConfig.MotDePasse = TypeMotDePasseOffusque::Create(QString());
  }
  LireBoolSiPresent(cle, QStringLiteral("TLSImplicite"), AConfig.TLSImplicite);
  LireBoolSiPresent(cle, QStringLiteral("IgnorerStartTls"), AConfig.SansChiffrement);
  LireBoolSiPresent(cle, QStringLiteral("AccepterAnciennesVersionsTLS"), AConfig.AccepterAnciennesVersionsTLS);
  // A zero wait, as an older version could leave it, would fail every reply at once: the default stands.
  uint32_t delai = 0;
  if (LireDword(cle, QStringLiteral("TimeOut"), delai) && delai > 0) AConfig.TimeOut = delai;
  AConfig.CompleterValeursParDefaut();
  return true;
}

// The authentication of a taken-over account: 2 the incoming user name, 3 the outgoing one, else none.
void AuthentificationReprise(TypeConfigSmtp& AConfig, uint32_t ASicily, const QString& AUtilisateurPop3,
                             const QString& AUtilisateurSmtp) {
  QString utilisateur;
  // With 2 the incoming user name is taken, with 3 the outgoing one. Any other value, such as 0 or
  // 1, turns authentication off and leaves an empty user name.
  AConfig.AvecAuthentification = ASicily == 2 || ASicily == 3;
  if (ASicily == 2) utilisateur = AUtilisateurPop3;
  if (ASicily == 3) utilisateur = AUtilisateurSmtp;
  if (AConfig.AvecAuthentification) AConfig.GenreAuthentification = gasIdentifiantMotDePasse;
  AConfig.Identifiant = TypeLoginOffusque::Create(utilisateur);
  AConfig.Identifiant.ModeComparaison = 0;
}

}  // namespace

TypeConfigSmtp TStrategieConfigSmtpRegistre::Lire() {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  const bool trouve =
      EssayerSource([&] { return LireConfigConsole(config = ConfigSmtpParDefaut()); }) ||
      EssayerSource([&] {
        // Each source resets config first, because the one before it may have thrown after filling
        // some fields.
        config = ConfigSmtpParDefaut();
        const QString cle = CleCompteGestionnaireComptes();
        if (cle.isEmpty() || !LireTexte(cle, QStringLiteral("SMTP Server"), config.NomServeur)) return false;
        uint32_t port = 0;
        if (LireDword(cle, QStringLiteral("SMTP Port"), port)) config.PortTcpServeur = PortTcpDepuisEntier(port);
        uint32_t sicily = 0;
        LireDword(cle, QStringLiteral("SMTP Use Sicily"), sicily);
        AuthentificationReprise(config, sicily, TexteOuVide(cle, QStringLiteral("POP3 User Name")),
                                TexteOuVide(cle, QStringLiteral("SMTP User Name")));
        // The password is not taken over from the mail client; the user name comes without one.
        config.MotDePasse = TypeMotDePasseOffusque();
        config.CompleterValeursParDefaut();
        return true;
      }) ||
      EssayerSource([&] {
        config = ConfigSmtpParDefaut();
        return ChercherDansLesProfils([&](const QString& ACle) {
          // The server name marks the key that describes an account. Once it is found, the key is
          // accepted whatever else is missing, while a malformed number throws and abandons the
          // profiles altogether.
          if (!LireTexteBinaire(ACle, QStringLiteral("SMTP Server"), config.NomServeur)) return false;
          uint32_t port = 0;
          if (LireDword(ACle, QStringLiteral("SMTP Port"), port)) config.PortTcpServeur = PortTcpDepuisEntier(port);
          uint32_t avecAuthentification = 0;
          QString utilisateur;
          if (LireDword(ACle, QStringLiteral("SMTP Use Auth"), avecAuthentification) && avecAuthentification != 0) {
            config.AvecAuthentification = true;
            config.GenreAuthentification = gasIdentifiantMotDePasse;
            uint32_t methode = 0;
            // Without a method the incoming user name is used, and with method 1 the outgoing one.
            // Any other method leaves the user name empty though authentication stays on.
            if (!LireDword(ACle, QStringLiteral("SMTP Auth Method"), methode))
              LireTexteBinaire(ACle, QStringLiteral("POP3 User"), utilisateur);
            else if (methode == 1)
              LireTexteBinaire(ACle, QStringLiteral("SMTP User"), utilisateur);
          }
          config.Identifiant = TypeLoginOffusque::Create(utilisateur);
          config.Identifiant.ModeComparaison = 0;
          config.CompleterValeursParDefaut();
          return true;
        });
      }) ||
      EssayerSource([&] {
        config = ConfigSmtpParDefaut();
        const auto document = FichierCompteMessagerie();
        if (!document) return false;
        config.NomServeur = TexteXPath(*document, u"/MessageAccount/SMTP_Server/text()");
        uint32_t nombre = 0;
        // A port that is missing or unreadable keeps the default; one that is readable but out of
        // range becomes 0 and is left to CompleterValeursParDefaut.
        if (NombreHexa(TexteXPath(*document, u"/MessageAccount/SMTP_Port/text()"), nombre))
          config.PortTcpServeur = PortTcpDepuisEntier(nombre);
        // Starts at 0 because NombreHexa leaves it alone on failure, so a file without this
        // element means no authentication.
        uint32_t sicily = 0;
        NombreHexa(TexteXPath(*document, u"/MessageAccount/SMTP_Use_Sicily/text()"), sicily);
        AuthentificationReprise(config, sicily, TexteXPath(*document, u"/MessageAccount/POP3_User_Name/text()"),
                                TexteXPath(*document, u"/MessageAccount/SMTP_User_Name/text()"));
        config.CompleterValeursParDefaut();
        return true;
      });
  // A failed source can leave partial values in config, so it is rebuilt from the defaults and
  // completed as a successful source would be.
  if (!trouve) {
    config = ConfigSmtpParDefaut();
    config.CompleterValeursParDefaut();
  }
  return config;
}

// Value names and sealing names must match those in LireConfigConsole. The numbers it requires,
// the port, AvecAuthentification and Pkce, are written unconditionally, and so are the two
// credentials whose absence would clear Confirmes.
void TStrategieConfigSmtpRegistre::Ecrire(const TypeConfigSmtp& AConfig) {
  const TypeConfigOAuthSmtp& oauth = AConfig.ConfigOAuth;
  EcrireValeurRegistre(QStringLiteral("NomServeur"), AConfig.NomServeur);
  EcrireDword(QStringLiteral("PortIpServeur"), AConfig.PortTcpServeur);
  EcrireValeurRegistre(QStringLiteral("NomClient"), AConfig.NomClient);
  EcrireDword(QStringLiteral("AvecAuthentification"), AConfig.AvecAuthentification);
  EcrireValeurRegistre(QStringLiteral("IdentifiantChiffre"),
           CredentielVersStockage(AConfig.Identifiant, QStringLiteral("IdentifiantChiffre")));
  EcrireValeurRegistre(QStringLiteral("GenreAuthentification"), TexteGenre(AConfig.GenreAuthentification));
  EcrireValeurRegistre(QStringLiteral("MotDePasseChiffre"),
           CredentielVersStockage(AConfig.MotDePasse, QStringLiteral("MotDePasseChiffre")));
  EcrireValeurRegistre(QStringLiteral("Scenario"), TexteScenario(oauth.Scenario));
  EcrireValeurRegistre(QStringLiteral("IdClient"), CredentielVersStockage(oauth.IdClient, QStringLiteral("IdClient")));
  EcrireValeurRegistre(QStringLiteral("SecretClient"), CredentielVersStockage(oauth.SecretClient, QStringLiteral("SecretClient")));
  EcrireValeurRegistre(QStringLiteral("PointTermAutorisation"), oauth.PointTermAutorisation);
  EcrireValeurRegistre(QStringLiteral("PointTermJeton"), oauth.PointTermJeton);
  EcrireValeurRegistre(QStringLiteral("PointTermPeripherique"), oauth.PointTermPeripherique);
  EcrireValeurRegistre(QStringLiteral("Etendue"), oauth.Etendue);
  EcrireDword(QStringLiteral("Pkce"), oauth.Pkce);
  if (oauth.AvecJetons) {
    EcrireValeurRegistre(QStringLiteral("ExpirationJetonAcces"), ExpirationEnTexte(oauth.ExpirationJetonAcces));
    EcrireValeurRegistre(QStringLiteral("JetonAcces"), CredentielVersStockage(oauth.JetonAcces, QStringLiteral("JetonAcces")));
    EcrireValeurRegistre(QStringLiteral("JetonActualisation"),
             CredentielVersStockage(oauth.JetonActualisation, QStringLiteral("JetonActualisation")));
  } else {
    // Values from an earlier save would otherwise remain, and a leftover expiry would make
    // LireConfigConsole bring the old tokens back.
    for (const char16_t* nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"})
      SupprimerValeurRegistre(QString::fromUtf16(nom));
  }
  EcrireDword(QStringLiteral("TLSImplicite"), AConfig.TLSImplicite && !AConfig.SansChiffrement);
  EcrireDword(QStringLiteral("IgnorerStartTls"), AConfig.SansChiffrement);
  EcrireDword(QStringLiteral("AccepterAnciennesVersionsTLS"), AConfig.AccepterAnciennesVersionsTLS);
  EcrireDword(QStringLiteral("TimeOut"), static_cast<uint32_t>(AConfig.TimeOut));
}
