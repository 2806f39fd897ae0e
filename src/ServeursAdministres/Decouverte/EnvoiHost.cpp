/*
 * Turns the description a host gives of itself into XML and back, and judges whether a console can
 * work with the server described. Deserialiser filters and parses the bytes, then Lire fills the
 * base fields and the server's own; Serialiser takes the reverse path through Ecrire. Enumerated
 * values are kept as one-byte ordinals but travel as names, and an unknown name becomes 255.
 * Reading goes on after a missing element, so a false result can come with partly filled fields.
 * VerifierCompatibilite relies on those fields and therefore belongs after a successful read.
 */
#include "ServeursAdministres/Decouverte/EnvoiHost.h"

#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Balisage/XMLUtils.h"

#include <array>
#include <memory>

namespace {

// TypeGenreApplicationTalmeo carries no type description: its value names, by ordinal.
constexpr std::array<const char16_t*, 17> NomsGenresApplicationEnvoiHost = {
    u"GAT_Monoposte",        u"GAT_Client",           u"GAT_ServeurDonnees",         u"GAT_Relais",
    u"GAT_ServeurHttp",      u"GAT_Controleur",       u"GAT_ServiceWeb",             u"GAT_AdminServeurDonnees",
    u"GAT_AdminRelais",      u"GAT_AdminServeurHttp", u"GAT_AdminControleur",        u"GAT_AdminServiceWeb",
    u"GAT_Varnelle",         u"GAT_Indefini",         u"GAT_Surveillant",            u"GAT_AdminClientEchangeData",
    u"GAT_ClientEchangeData"};

// Lies outside the name table and the bit masks used below: written back it gives an empty genre
// name, and VerifierCompatibilite refuses it as product or genre.
constexpr uint8_t OrdinalInconnuEnvoiHost = 255;

QString NomGenreApplicationEnvoiHost(uint8_t AGenre) {
  return AGenre < NomsGenresApplicationEnvoiHost.size() ? QString::fromUtf16(NomsGenresApplicationEnvoiHost[AGenre])
                                                        : QString();
}

// The position in the table is the ordinal, so the table must keep the order of the enumeration.
// Case is ignored: "gat_relais" gives 3.
uint8_t GenreApplicationDepuisNomEnvoiHost(const QString& ANom) {
  for (size_t i = 0; i < NomsGenresApplicationEnvoiHost.size(); ++i)
    if (ANom.compare(QString::fromUtf16(NomsGenresApplicationEnvoiHost[i]), Qt::CaseInsensitive) == 0)
      return static_cast<uint8_t>(i);
  return OrdinalInconnuEnvoiHost;
}

template <class T>
uint8_t OrdinalDepuisNomEnvoiHost(const QString& ANom) {
  // A negative value signals a name the type does not know.
  const int64_t ordinal = TypeInfo<T>()->ValeurNom(ANom);
  return ordinal < 0 ? OrdinalInconnuEnvoiHost : static_cast<uint8_t>(ordinal);
}

template <class T>
QString NomDepuisOrdinalEnvoiHost(uint8_t AOrdinal) {
  return TypeInfo<T>()->NomValeur(AOrdinal);
}

// The element's text, when the element is there.
bool TexteElementEnvoiHost(TNoeudXml ANoeud, QStringView ANom, QString& ATexte) {
  const TNoeudXml element = ANoeud.PremierElementFils(ANom);
  // ATexte is left as it was when the element is missing; callers that need a default must set it
  // themselves.
  if (element.EstNul()) return false;
  ATexte = element.Texte();
  return true;
}

// Delphi's StrToIntDef over the whole text: 0 for anything that is not a decimal integer.
int64_t EntierOuZeroEnvoiHost(const QString& ATexte) {
  bool ok = false;
  // A number too large for 64 bits fails the conversion as well and gives 0.
  const qlonglong valeur = ATexte.trimmed().toLongLong(&ok);
  return ok ? valeur : 0;
}

// Equal once both are cut or padded to ANombre numbers.
bool VersionsEgalesSurEnvoiHost(const TypeVersion& A, const TypeVersion& B, int ANombre) {
  return TypeVersion(A, ANombre, true) == TypeVersion(B, ANombre, true);
}

}  // namespace

// Several administration genres share one process, so the conversion loses detail: GAT_AdminRelais
// becomes GP_AdminClientControleur, which GenreApplicationDeGenreProcess turns into
// GAT_AdminControleur. Genres with no case here, such as GAT_Monoposte, become GP_Inconnu.
TypeGenreProcess GenreProcessDeGenreApplication(TypeGenreApplicationTalmeo AGenre) {
  switch (AGenre) {
    case GAT_Client: return GP_Client;
    case GAT_ServeurDonnees: return GP_Serveur;
    case GAT_Relais: return GP_Relais;
    case GAT_ServeurHttp: return GP_ServeurHttp;
    case GAT_Controleur: return GP_Controleur;
    case GAT_ServiceWeb: return GP_ServiceWeb;
    case GAT_AdminServeurDonnees:
    case GAT_AdminRelais:
    case GAT_AdminServeurHttp:
    case GAT_AdminControleur:
    case GAT_AdminServiceWeb:
    case GAT_AdminClientEchangeData: return GP_AdminClientControleur;
    case GAT_ClientEchangeData: return GP_ClientEchangeData;
    default: return GP_Inconnu;
  }
}

TypeGenreApplicationTalmeo GenreApplicationDeGenreProcess(TypeGenreProcess AGenre) {
  switch (AGenre) {
    case GP_Controleur: return GAT_Controleur;
    case GP_Serveur: return GAT_ServeurDonnees;
    case GP_Client: return GAT_Client;
    case GP_ServeurHttp: return GAT_ServeurHttp;
    case GP_Relais: return GAT_Relais;
    case GP_ServiceWeb: return GAT_ServiceWeb;
    case GP_AdminClientControleur: return GAT_AdminControleur;
    case GP_ClientEchangeData: return GAT_ClientEchangeData;
    default: return GAT_Indefini;
  }
}

void TEnvoiHost::Ecrire(TNoeudXml ANoeudPere) const {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProduit", NomDepuisOrdinalEnvoiHost<TypeProduitTalmeo>(FGenreProduit));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreApplication", NomGenreApplicationEnvoiHost(FGenreApplication));
  // The process is derived from the genre, not stored. It serves a reader that finds no
  // GenreApplication, as Lire does.
  TXMLUtils::AjouterNoeudTexte(
      ANoeudPere, u"GenreProcess",
      NomDepuisOrdinalEnvoiHost<TypeGenreProcess>(
          GenreProcessDeGenreApplication(static_cast<TypeGenreApplicationTalmeo>(FGenreApplication))));
  // One element per number, in order: 25.0.7 gives three NumeroVersion elements, and Lire rebuilds
  // the version from their sequence.
  for (uint32_t numero : FVersion.Numeros) TXMLUtils::AjouterNoeudCard(ANoeudPere, u"NumeroVersion", numero);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"StrVersion", FStrVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PaysDistribution",
                               NomDepuisOrdinalEnvoiHost<TypePaysDistribution>(FPaysDeDistribution));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"VersionWindows", FVersionWindows);
}

// Returns false for a missing product, a missing genre and process, or an unreadable version
// number, but still reads the rest. A name that is present but unknown is not a failure: it is
// stored as 255.
bool TEnvoiHost::Lire(TNoeudXml ANoeud) {
  bool resultat = true;
  QString texte;
  if (TexteElementEnvoiHost(ANoeud, u"GenreProduit", texte))
    FGenreProduit = OrdinalDepuisNomEnvoiHost<TypeProduitTalmeo>(texte);
  else
    resultat = false;
  if (TexteElementEnvoiHost(ANoeud, u"GenreApplication", texte)) {
    // The genre wins over the process because it is more precise. An unknown genre name does not
    // fall back on GenreProcess, and an unknown process name ends as GAT_Indefini.
    FGenreApplication = GenreApplicationDepuisNomEnvoiHost(texte);
  } else if (TexteElementEnvoiHost(ANoeud, u"GenreProcess", texte)) {
    const uint8_t process = OrdinalDepuisNomEnvoiHost<TypeGenreProcess>(texte);
    FGenreApplication = GenreApplicationDeGenreProcess(static_cast<TypeGenreProcess>(process));
  } else {
    resultat = false;
  }
  QList<uint32_t> numeros;
  for (const TNoeudXml& numero : ANoeud.ElementsFils(u"NumeroVersion")) {
    try {
      numeros.append(TypeVersion::NumeroDepuisTexte(numero.Texte()));
    } catch (const Exception&) {
      // The 0 keeps the following numbers in their places: 25, x, 7 is read as 25.0.7, with a
      // false result.
      numeros.append(0);
      resultat = false;
    }
  }
  FVersion = TypeVersion(numeros);
  // The text version and the country are optional: when absent they keep their previous value and
  // do not affect the result.
  if (TexteElementEnvoiHost(ANoeud, u"StrVersion", texte)) FStrVersion = texte;
  if (TexteElementEnvoiHost(ANoeud, u"PaysDistribution", texte))
    FPaysDeDistribution = OrdinalDepuisNomEnvoiHost<TypePaysDistribution>(texte);
  // Cleared first because the helper does not touch its output when the element is missing.
  FVersionWindows.clear();
  TexteElementEnvoiHost(ANoeud, u"VersionWindows", FVersionWindows);
  return resultat;
}

void TEnvoiHostServeurAncien::Ecrire(TNoeudXml ANoeudPere) const {
  TEnvoiHost::Ecrire(ANoeudPere);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomFichier", FNomFichier);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Host", FHost);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"PortTcp", FPortTCP);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"IdentServeurDonnees", FIdentServeurDonnees);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomPlanning", FNomPlanning);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantBase", FIdentifiantBase);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"EstUneBaseClient", FEstUneBaseClient);
  for (const QString& url : FUrlsEspaces) TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"UrlEspace", url);
}

// The file name, host, port, server identifier and base identifier are required; the planning
// name, the client-base flag and the addresses are optional. A port or identifier that is present
// but not a number gives 0 without failing the read.
bool TEnvoiHostServeurAncien::Lire(TNoeudXml ANoeud) {
  bool resultat = TEnvoiHost::Lire(ANoeud);
  if (!TexteElementEnvoiHost(ANoeud, u"NomFichier", FNomFichier)) resultat = false;
  if (!TexteElementEnvoiHost(ANoeud, u"Host", FHost)) resultat = false;
  QString texte;
  if (TexteElementEnvoiHost(ANoeud, u"PortTcp", texte))
    FPortTCP = static_cast<uint16_t>(EntierOuZeroEnvoiHost(texte));
  else
    resultat = false;
  if (TexteElementEnvoiHost(ANoeud, u"IdentServeurDonnees", texte)) {
    const int64_t ident = EntierOuZeroEnvoiHost(texte);
    // A value outside 32 bits becomes 0 instead of being cut to its low bits: 4294967296 and -1
    // both give 0.
    FIdentServeurDonnees = ident >= 0 && ident <= 0xFFFFFFFF ? static_cast<uint32_t>(ident) : 0;
  } else {
    resultat = false;
  }
  if (!TexteElementEnvoiHost(ANoeud, u"NomPlanning", FNomPlanning)) FNomPlanning = QStringLiteral("???");
  if (!TexteElementEnvoiHost(ANoeud, u"IdentifiantBase", FIdentifiantBase)) resultat = false;
  FEstUneBaseClient = TexteElementEnvoiHost(ANoeud, u"EstUneBaseClient", texte) &&
                      (texte.compare(u"true", Qt::CaseInsensitive) == 0 || texte == u"1");
  // Emptied before the additions so that reading twice into one object does not accumulate
  // addresses.
  FUrlsEspaces.clear();
  for (const TNoeudXml& url : ANoeud.ElementsFils(u"UrlEspace")) FUrlsEspaces.append(url.Texte());
  return resultat;
}

bool TEnvoiHostServeurAncien::Deserialiser(const QByteArray& ABuffer) {
  // Cheap tests before the parser: the size is bounded and the XML declaration must open the
  // buffer, so even a leading blank is refused. A false result from here, from the parser or from
  // an empty root leaves the fields untouched, unlike one from Lire.
  if (ABuffer.size() < 3 || ABuffer.size() > TailleMaximumEnvoiHost || !ABuffer.startsWith("<?")) return false;
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::Charger(ABuffer);
  } catch (const Exception&) {
    return false;
  }
  if (document->Racine().EstNul()) return false;
  FVersionDeserialisation = VHS_HostServeur4;
  return Lire(document->Racine());
}

QByteArray TEnvoiHostServeurAncien::Serialiser() const {
  // Deserialiser does not check this root name.
  const std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(u"EnvoiHost");
  Ecrire(document->Racine());
  return document->Enregistrer();
}

// Tests product, genre, country and then year, and reports only the first that fails. ARaison is
// written only with a refusal or a mandatory update or installation, so the caller must initialise
// it.
TypeCompatibiliteApplications TEnvoiHostServeurAncien::VerifierCompatibilite(
    const IPtr<IInformationApplication>& AConsole, int ANbNumeros, int AEcartPlusRecent, int AEcartPlusAncien,
    uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, uint8_t& ARaison, bool AControlerPays) const {
  const TypeVersion console = AConsole->GetVersion();
  const TypeVersion& serveur = FVersion;
  bool tolere = VersionsEgalesSurEnvoiHost(console, serveur, ANbNumeros);
  if (!tolere && (AEcartPlusRecent > 0 || AEcartPlusAncien > 0) && VersionsEgalesSurEnvoiHost(console, serveur, 2)) {
    // When the first two numbers agree, a gap in the third may be tolerated, with a separate limit
    // for each direction. Console 25.0.7 with server 25.0.9 gives 2, checked against
    // AEcartPlusRecent; server 25.0.4 gives -3, checked as 3 against AEcartPlusAncien. The signed
    // 64-bit type keeps the unsigned numbers from wrapping.
    const int64_t ecart =
        static_cast<int64_t>(serveur.GetNumeroOuZero(2)) - static_cast<int64_t>(console.GetNumeroOuZero(2));
    tolere = ecart > 0 ? AEcartPlusRecent > 0 && ecart <= AEcartPlusRecent
                       : AEcartPlusAncien > 0 && -ecart <= AEcartPlusAncien;
  }
  // Only the part of the second number above its low eight bits counts: 258 and 511 both give 1
  // and match, while 512 gives 2.
  const bool memeMillesime = console.GetNumeroOuZero(0) == serveur.GetNumeroOuZero(0) &&
                             (console.GetNumeroOuZero(1) >> 8) == (serveur.GetNumeroOuZero(1) >> 8);
  const bool paysOk =
      !AControlerPays || FPaysDeDistribution == static_cast<uint8_t>(AConsole->GetPaysDistribution());
  // The bound keeps the shift within 32 bits and also rejects 255. Ordinal 3 is accepted when the
  // mask contains 8.
  const bool produitOk = FGenreProduit < 32 && (AProduitsAcceptes >> FGenreProduit & 1u) != 0;
  // Bits 2, 3 and 5, which the name table gives to GAT_ServeurDonnees, GAT_Relais and
  // GAT_Controleur. Another genre is refused even if AGenresAcceptes contains it.
  constexpr uint32_t GenresServeurs = 0x2C;
  const bool genreOk = FGenreApplication < 8 && (GenresServeurs >> FGenreApplication & 1u) != 0 &&
                       (AGenresAcceptes >> FGenreApplication & 1u) != 0;
  if (!produitOk) return ARaison = RaisonCompatibiliteProduit, CA_ApplicationsIncompatibles;
  if (!genreOk) return ARaison = RaisonCompatibiliteGenre, CA_ApplicationsIncompatibles;
  if (!paysOk) return ARaison = RaisonCompatibilitePays, CA_ApplicationsIncompatibles;
  if (!memeMillesime) return ARaison = RaisonCompatibiliteVersion, CA_InstallationMillesimeObligatoire;
  // Compares the whole versions, not just the first ANbNumeros, so a tolerated difference can
  // still lead to a proposed update. A negative result is treated as a console behind its server.
  const int32_t comparaison = TypeVersion::Comparer(console, serveur);
  if (comparaison == 0) return CA_MiseAJourInutile;
  if (comparaison < 0) {
    if (tolere) return CA_MiseAJourPossible;
    return ARaison = RaisonCompatibiliteVersion, CA_MiseAJourObligatoire;
  }
  // Here the console is ahead of the server: no update is proposed, and only the tolerance
  // decides.
  if (tolere) return CA_VersionsCompatibles;
  return ARaison = RaisonCompatibiliteVersion, CA_VersionsIncompatibles;
}
