/*
 * Holds the HTTP client settings: user agent, TLS options, proxies with their exceptions and
 * credentials, and test addresses. Setters trim texts, keep lists sorted and raise FRevision on a
 * change, so that a holder of the record can tell that it moved. LireXml and EcrireXml carry the
 * settings to and from a "Version1" element, while logins and passwords go to the user's registry
 * store, sealed, through TMotsDePasseProxiesUtilisateur. From the settings in force the record
 * then builds the session's creation data and answers which proxy a given server needs.
 */
#include "Reseau/Http/ConfigClientsHttp.h"

#include <mutex>

#include "Application/Systeme/MagasinRegistre.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Rognage.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Reseau/Proxy/ProxiesHttp.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Key in the user's hive with one value per proxy, named by the proxy in lower case.
constexpr char16_t CleMotsDePasseProxies[] = u"ClientsHttp\\MotsDePasseProxies";

// The texts of all the elements the path selects, in document order.
QStringList TextesElements(TNoeudXml noeud, QStringView xpath) {
  QStringList textes;
  for (const TNoeudXml& element : SelectionnerNoeuds(noeud, xpath)) textes.append(element.Texte());
  return textes;
}

// The list's element is written even when there are no values, and then has no children.
void AjouterListe(TNoeudXml parent, QStringView nom, QStringView nomElement, const QStringList& valeurs) {
  TNoeudXml liste = TXMLUtils::AjouterNoeudFils(parent, nom);
  for (const QString& valeur : valeurs) TXMLUtils::AjouterNoeudTexte(liste, nomElement, valeur);
}

// Whether a stored value was handed out as this very copy (its bytes shared, not equal by chance).
template <class T>
bool MemeOctets(const T& a, const T& b) {
  // Two empty values count as the same without looking at their addresses, which say nothing when
  // there are no bytes.
  if (a.ValeurOffusquee.isEmpty() || b.ValeurOffusquee.isEmpty())
    return a.ValeurOffusquee.isEmpty() && b.ValeurOffusquee.isEmpty();
  return a.ValeurOffusquee.constData() == b.ValeurOffusquee.constData();
}

}  // namespace

// --- The user's store of proxy credentials -----------------------------------------------------------------------

namespace {

constexpr char16_t CleIdentifiantsProxies[] = u"ClientsHttp\\IdentifiantsProxies";

// The stored text of a proxy's value in the user's store, sealed under the user's key and bound to its name (the
// prefix of the kind, then the proxy). An older unsealed value is read once and sealed in its place.
bool LireValeurScellee(const QString& cle, const QString& lien, const QString& nom, QString& stockage) {
  QString texte;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, nom, texte)) return false;
  // The name used for opening must be built exactly as for sealing, kind prefix then lower-case
  // proxy: a text moved under another proxy or to the other key does not open.
  const bool scelle = TSceauSecrets::Ouvrir(texte, lien + nom, stockage);
  // A sealed value that does not open (another user's key, a lost one) counts as none, as a damaged one does: the
  // user enters it again.
  if (!scelle && TSceauSecrets::EstScelle(texte)) return false;
  if (scelle) return true;
  // Reached only by a text that does not carry the mark of a seal: it is used as it stands, then
  // sealed for the next reading. The result of the writing is not looked at, since the value has
  // already been read.
  stockage = texte;
  try {
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, nom, TSceauSecrets::Sceller(texte, lien + nom));
  } catch (const Exception&) {
    // No key: the value stays as it was, and is sealed at the next writing that can.
  }
  return true;
}

// Makes the store's key hold exactly these stored texts, sealed, by proxy (same index); false when one cannot be
// written (never stored unsealed).
bool RemplacerValeursScellees(const QString& cle, const QString& lien, const QStringList& proxies,
                              const QStringList& valeurs) {
  QStringList gardes;
  bool ok = true;
  // Stops at the shorter list; a proxy without a value beside it is not kept and falls to the
  // removal below.
  for (qsizetype i = 0; i < proxies.size() && i < valeurs.size(); ++i) {
    const QString nom = proxies.at(i).toLower();
    // Noted before the sealing is tried, so that a failure to seal or write leaves the proxy's
    // earlier value in place instead of having the last loop delete it.
    gardes.append(nom);
    QString actuelle;
    QString stockage;
    // A value already sealed with the same content is left alone. One that is missing, unsealed,
    // unreadable or different goes on to be sealed and written.
    if (TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, cle, nom, actuelle) &&
        TSceauSecrets::Ouvrir(actuelle, lien + nom, stockage) && stockage == valeurs.at(i))
      continue;
    QString scellee;
    try {
      scellee = TSceauSecrets::Sceller(valeurs.at(i), lien + nom);
    } catch (const Exception&) {
      ok = false;
      continue;
    }
    // The writing stands before "&& ok" so that it still runs after an earlier failure; the other
    // way round, one failure would skip the proxies that follow.
    ok = TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, nom, scellee) && ok;
  }
  // Removes the values of proxies that are no longer in the list. Empty lists therefore empty the
  // key.
  for (const QString& nom : TMagasinRegistre::NomsValeurs(TypeRucheRegistre::Utilisateur, cle))
    if (!gardes.contains(nom)) ok = TMagasinRegistre::SupprimerValeur(TypeRucheRegistre::Utilisateur, cle, nom) && ok;
  return ok;
}

}  // namespace

// On false motDePasse keeps what it held: it is assigned only once CreateHexa has succeeded, and a
// stored text that CreateHexa refuses counts as no password.
bool TMotsDePasseProxiesUtilisateur::Lire(const QString& proxy, TypeMotDePasseOffusque& motDePasse) {
  QString stockage;
  if (!LireValeurScellee(QString::fromUtf16(CleMotsDePasseProxies), QStringLiteral("MotsDePasseProxies/"),
                         proxy.toLower(), stockage))
    return false;
  try {
    motDePasse = TypeMotDePasseOffusque::CreateHexa(stockage);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// Same path as Lire, with the other key and the other seal prefix; the two must stay distinct, or
// a login could be opened as a password.
bool TMotsDePasseProxiesUtilisateur::LireIdentifiant(const QString& proxy, TypeLoginOffusque& identifiant) {
  QString stockage;
  if (!LireValeurScellee(QString::fromUtf16(CleIdentifiantsProxies), QStringLiteral("IdentifiantsProxies/"),
                         proxy.toLower(), stockage))
    return false;
  try {
    identifiant = TypeLoginOffusque::CreateHexa(stockage);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// The entries of infosAuth answer to the proxies of the same index. Both keys are brought to
// exactly this list, so a proxy left out loses its login and its password.
bool TMotsDePasseProxiesUtilisateur::Remplacer(const QStringList& proxies, const QList<TypeInfoAuthHttp>& infosAuth) {
  QStringList motsDePasse;
  QStringList identifiants;
  for (const TypeInfoAuthHttp& info : infosAuth) {
    motsDePasse.append(info.MotDePasse.VersChaineStockage());
    identifiants.append(info.Identifiant.VersChaineStockage());
  }
  // Held in a variable so that the logins are written even when a password could not be; in a
  // single "&&" expression the first failure would skip the second key.
  const bool mots = RemplacerValeursScellees(QString::fromUtf16(CleMotsDePasseProxies),
                                             QStringLiteral("MotsDePasseProxies/"), proxies, motsDePasse);
  return RemplacerValeursScellees(QString::fromUtf16(CleIdentifiantsProxies), QStringLiteral("IdentifiantsProxies/"),
                                  proxies, identifiants) &&
         mots;
}

// --- Lists ---------------------------------------------------------------------------------------------------------

bool TypeConfigClientsHttp::ChercherDansTab(const QString& valeur, const QStringList& tab, qsizetype& indice) {
  for (indice = 0; indice < tab.size(); ++indice) {
    const int c = AnsiCompareText(tab.at(indice), valeur);
    if (c == 0) return true;
    if (c > 0) return false;
  }
  return false;
}

// False for a text that is blank once trimmed and for one already present; neither touches the
// list or the revision.
bool TypeConfigClientsHttp::AjouterDansTab(const QString& valeur, QStringList& tab) {
  const QString v = Trim(valeur);
  qsizetype indice = 0;
  if (v.isEmpty() || ChercherDansTab(v, tab, indice)) return false;
  tab.insert(indice, v);
  ++FRevision;
  return true;
}

// A value that is not in the list changes nothing, the revision included.
void TypeConfigClientsHttp::SupprimerDeTab(const QString& valeur, QStringList& tab) {
  qsizetype indice = 0;
  if (!ChercherDansTab(Trim(valeur), tab, indice)) return;
  tab.removeAt(indice);
  ++FRevision;
}

// Unlike AjouterDansTab, it neither trims, nor refuses an empty text, nor raises the revision: the
// caller hands over a text that is ready to store.
void TypeConfigClientsHttp::InsererDansTabExceptions(const QString& exception, QStringList& tabExceptions) {
  qsizetype indice = 0;
  if (!ChercherDansTab(exception, tabExceptions, indice)) tabExceptions.insert(indice, exception);
}

// The comparison is exact, so a change of case alone is stored and raises the revision. The result
// tells the setters whether to go on and record the value among the known ones.
bool TypeConfigClientsHttp::AffecterTexte(QString& champ, const QString& valeur) {
  const QString v = Trim(valeur);
  if (v == champ) return false;
  champ = v;
  ++FRevision;
  return true;
}

void TypeConfigClientsHttp::AffecterTab(QStringList& champ, const QStringList& valeurs, QStringList* connues) {
  // Giving a list to itself is no change: it leaves the revision alone.
  if (&valeurs == &champ) return;
  const QStringList copie = valeurs;  // the given list may be one of the record's own
  champ.clear();
  // Raised here even when the new list equals the old one, then again by each value added: {"b", "
  // a", "b"} leaves {"a", "b"} and, with no list of known values, adds 1 + 2 = 3. The revision
  // thus says that something may have changed, not how many times.
  ++FRevision;
  for (const QString& valeur : copie) {
    AjouterDansTab(valeur, champ);
    // Known values only grow here: one dropped from the list stays known, to be offered again.
    if (connues) AjouterDansTab(valeur, *connues);
  }
}

// --- Setters -------------------------------------------------------------------------------------------------------

bool TypeConfigClientsHttp::SetUserAgent(const QString& valeur) { return AffecterTexte(FUserAgent, valeur); }

namespace {
// Counterpart of AffecterTexte for flags and enumerations: the revision moves only when the value
// differs.
template <class T>
bool AffecterValeur(T& champ, T valeur, int32_t& revision) {
  if (champ == valeur) return false;
  champ = valeur;
  ++revision;
  return true;
}
}  // namespace

bool TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool valeur) {
  return AffecterValeur(FUtiliserVersionsTLSDuSysteme, valeur, FRevision);
}
bool TypeConfigClientsHttp::SetSansSupportTls1_3(bool valeur) {
  return AffecterValeur(FSansSupportTls1_3, valeur, FRevision);
}
bool TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool valeur) {
  return AffecterValeur(FAnciennesVersionsTLS, valeur, FRevision);
}
bool TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur) {
  return AffecterValeur(FGenreConfigProxy, valeur, FRevision);
}

// Defines one setter per proxy field. The known proxy is taken from the field and not from the
// argument, so that the trimmed text is recorded; an unchanged value returns before that step.
#define ORQ_SETTER_PROXY(Champ)                                            \
  bool TypeConfigClientsHttp::Set##Champ(const QString& valeur) {          \
    if (!AffecterTexte(F##Champ, valeur)) return false;                    \
    AjouterProxyConnu(F##Champ);                                           \
    return true;                                                           \
  }
ORQ_SETTER_PROXY(ProxyHttpSysteme)
ORQ_SETTER_PROXY(ProxyHttpsSysteme)
ORQ_SETTER_PROXY(ProxyHttpTalmeo)
ORQ_SETTER_PROXY(ProxyHttpsTalmeo)
#undef ORQ_SETTER_PROXY

bool TypeConfigClientsHttp::SetUrlConfigProxies(const QString& valeur) {
  if (!AffecterTexte(FUrlConfigProxies, valeur)) return false;
  AjouterUrlConfigProxiesConnue(FUrlConfigProxies);
  return true;
}

// The exceptions are also added to the known ones, which keeps each exception in use within the
// list of known exceptions.
void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(const QStringList& valeurs) {
  AffecterTab(FTabExceptionsProxiesSysteme, valeurs, &FTabExceptionsProxiesConnues);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesTalmeo(const QStringList& valeurs) {
  AffecterTab(FTabExceptionsProxiesTalmeo, valeurs, &FTabExceptionsProxiesConnues);
}
// The lists of known values and of test addresses have no wider list to feed, hence the null
// pointer here and in the setters below.
void TypeConfigClientsHttp::SetTabProxiesConnus(const QStringList& valeurs) {
  AffecterTab(FTabProxiesConnus, valeurs, nullptr);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(const QStringList& valeurs) {
  AffecterTab(FTabExceptionsProxiesConnues, valeurs, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(const QStringList& valeurs) {
  AffecterTab(FTabUrlConfigProxiesConnues, valeurs, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlTest(const QStringList& valeurs) { AffecterTab(FTabUrlTest, valeurs, nullptr); }

// --- Known values --------------------------------------------------------------------------------------------------

bool TypeConfigClientsHttp::ProxyConnuModifiable(const QString& proxy) const {
  return !proxy.isEmpty() && !AnsiSameText(proxy, FProxyHttpSysteme) && !AnsiSameText(proxy, FProxyHttpsSysteme);
}

// Leaves no trace of the proxy in the record: beside the known list, it is cleared from the Talmeo
// fields that name it and its credentials go. The user's store follows at the next EcrireXml.
void TypeConfigClientsHttp::SupprimerProxyConnu(const QString& proxy) {
  if (!ProxyConnuModifiable(proxy)) return;
  SupprimerDeTab(proxy, FTabProxiesConnus);
  if (AnsiSameText(FProxyHttpTalmeo, proxy)) AffecterTexte(FProxyHttpTalmeo, QString());
  if (AnsiSameText(FProxyHttpsTalmeo, proxy)) AffecterTexte(FProxyHttpsTalmeo, QString());
  SupprimerInfoAuthDeProxy(proxy);
}

// An exception of the system's configuration is not the user's to remove; any other text passes,
// even one that is not known.
bool TypeConfigClientsHttp::ExceptionProxiesConnueModifiable(const QString& exception) const {
  qsizetype indice = 0;
  return !ChercherDansTab(Trim(exception), FTabExceptionsProxiesSysteme, indice);
}

// Removed from the Talmeo exceptions as well, so that none stays in use there without being known.
void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(const QString& exception) {
  if (!ExceptionProxiesConnueModifiable(exception)) return;
  SupprimerDeTab(exception, FTabExceptionsProxiesConnues);
  SupprimerDeTab(exception, FTabExceptionsProxiesTalmeo);
}

// Also cleared as the address in use when it is the one removed; the kind of configuration stays,
// and TryGetProxyEffectif then answers "no proxy" for gcpUrlConfig.
void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(const QString& url) {
  SupprimerDeTab(url, FTabUrlConfigProxiesConnues);
  if (AnsiSameText(FUrlConfigProxies, Trim(url))) AffecterTexte(FUrlConfigProxies, QString());
}

// Only the user's own test addresses can be changed; the built-in one is not in this list unless
// the user added it too.
bool TypeConfigClientsHttp::UrlTestModifiable(const QString& url) const {
  qsizetype indice = 0;
  return ChercherDansTab(Trim(url), FTabUrlTest, indice);
}

namespace {

// Guards the text of UrlTestIntegreeDefinie; take it before calling that function and keep it as
// long as the reference is used.
std::mutex VerrouUrlTestIntegree;
QString& UrlTestIntegreeDefinie() {
  static QString url;
  return url;
}

// The machine's setting when it names an http or https address; else the default.
QString UrlTestIntegreeReglee() {
  QString valeur;
  if (TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesClientsHttp),
                                   QString::fromUtf16(ValeurUrlTestIntegree), valeur)) {
    valeur = valeur.trimmed();
    const QUrl url(valeur, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (schema == u"http" || schema == u"https")) return valeur;
  }
  return QString::fromUtf16(UrlTestIntegree);
}

}  // namespace

// Order of choice: the address set by DefinirUrlTestIntegree, then the machine's setting, then the
// built-in default.
QString TypeConfigClientsHttp::UrlTestIntegreeEnVigueur() {
  {
    std::lock_guard verrou(VerrouUrlTestIntegree);
    const QString& url = UrlTestIntegreeDefinie();
    // Built from the characters, so that the text handed out shares no buffer with the static one
    // once the lock is released.
    if (!url.isEmpty()) return QString(url.constData(), url.size());
  }
  // The registry is read after the lock is released, so a slow reading holds up no other thread.
  return UrlTestIntegreeReglee();
}

// Replaces the address for the whole process and returns the one before, so that the caller can
// put it back. An empty text ends the replacement.
QString TypeConfigClientsHttp::DefinirUrlTestIntegree(const QString& url) {
  QString avant;
  {
    std::lock_guard verrou(VerrouUrlTestIntegree);
    avant = UrlTestIntegreeDefinie();
    UrlTestIntegreeDefinie() = QString(url.constData(), url.size());
  }
  return avant;
}

// The built-in address comes first, then the user's in their sorted order; it appears twice if the
// user has entered it as well.
QStringList TypeConfigClientsHttp::GetTabUrlTestPlusBuiltIn() const {
  QStringList tab{UrlTestIntegreeEnVigueur()};
  tab.append(CopieProfonde(FTabUrlTest));
  return tab;
}

// --- Credentials ---------------------------------------------------------------------------------------------------

bool TypeConfigClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                                uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) {
  using namespace SchemasAuthHttp;
  // Chooses the scheme: the one asked for first if it is Digest or Basic, else the stronger of
  // those offered, else 0. With both offered and no first scheme, Digest is kept. schemaRetenu is
  // set even when the proxy turns out to have no credentials.
  if (premierSchema == Digest || premierSchema == Basic)
    schemaRetenu = premierSchema;
  else if (schemas & Digest)
    schemaRetenu = Digest;
  else if (schemas & Basic)
    schemaRetenu = Basic;
  else
    schemaRetenu = 0;
  qsizetype indice = 0;
  if (!ChercherDansTab(Trim(proxy), FTabProxiesAvecInfoAuth, indice)) return false;
  TypeInfoAuthHttp& entree = FTabInfoAuth[indice];
  // No usable scheme was given, so the one stored with the credentials serves, if it is Digest or
  // Basic. This branch does not check whether the caller already holds the entry.
  if (schemaRetenu == 0) {
    if (entree.Schema != Digest && entree.Schema != Basic) return false;
    schemaRetenu = entree.Schema;
  } else if (schemaRetenu != entree.Schema) {
    // The scheme is remembered in the entry for later calls, and the change of revision makes it
    // known. An entry stored as Basic and now asked for Digest is handed out as new, even with the
    // same login and password.
    entree.Schema = schemaRetenu;
    ++FRevision;
  } else if (infoAuth.Schema == entree.Schema && MemeOctets(infoAuth.Identifiant, entree.Identifiant) &&
             MemeOctets(infoAuth.MotDePasse, entree.MotDePasse)) {
    // The caller already holds this very entry, with the same scheme and the same shared bytes:
    // false tells it that there is nothing new to try.
    return false;
  }
  // This copy must go on sharing the entry's bytes: MemeOctets recognises it by them at the next
  // call, and copying the bytes would make the same credentials look new each time.
  infoAuth = entree;
  return true;
}

// A blank proxy is ignored. An existing entry is replaced whole, and a new one enters both lists
// at the same index: FTabInfoAuth has no key of its own and is found only through the place of the
// proxy in FTabProxiesAvecInfoAuth.
void TypeConfigClientsHttp::SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth) {
  const QString p = Trim(proxy);
  if (p.isEmpty()) return;
  qsizetype indice = 0;
  if (ChercherDansTab(p, FTabProxiesAvecInfoAuth, indice)) {
    FTabInfoAuth[indice] = infoAuth.Dupliquer();
  } else {
    FTabProxiesAvecInfoAuth.insert(indice, p);
    FTabInfoAuth.insert(indice, infoAuth.Dupliquer());
  }
  ++FRevision;
}

void TypeConfigClientsHttp::SupprimerInfoAuthDeProxy(const QString& proxy) {
  qsizetype indice = 0;
  if (!ChercherDansTab(Trim(proxy), FTabProxiesAvecInfoAuth, indice)) return;
  // Both lists lose the same index, or every later proxy would get its neighbour's credentials.
  FTabProxiesAvecInfoAuth.removeAt(indice);
  FTabInfoAuth.removeAt(indice);
  ++FRevision;
}

// Copies the settings and the revision, with texts and lists passed through CopieProfonde. The
// credentials lists FTabProxiesAvecInfoAuth and FTabInfoAuth are not carried over, so EcrireXml on
// the copy would leave the user's store without credentials. A new setting must be added here by
// hand.
TypeConfigClientsHttp TypeConfigClientsHttp::Dupliquer() const {
  TypeConfigClientsHttp copie;
  copie.FRevision = FRevision;
  copie.FUserAgent = CopieProfonde(FUserAgent);
  copie.FUtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  copie.FSansSupportTls1_3 = FSansSupportTls1_3;
  copie.FAnciennesVersionsTLS = FAnciennesVersionsTLS;
  copie.FGenreConfigProxy = FGenreConfigProxy;
  copie.FProxyHttpSysteme = CopieProfonde(FProxyHttpSysteme);
  copie.FProxyHttpsSysteme = CopieProfonde(FProxyHttpsSysteme);
  copie.FTabExceptionsProxiesSysteme = CopieProfonde(FTabExceptionsProxiesSysteme);
  copie.FProxyHttpTalmeo = CopieProfonde(FProxyHttpTalmeo);
  copie.FProxyHttpsTalmeo = CopieProfonde(FProxyHttpsTalmeo);
  copie.FTabExceptionsProxiesTalmeo = CopieProfonde(FTabExceptionsProxiesTalmeo);
  copie.FUrlConfigProxies = CopieProfonde(FUrlConfigProxies);
  copie.FTabProxiesConnus = CopieProfonde(FTabProxiesConnus);
  copie.FTabExceptionsProxiesConnues = CopieProfonde(FTabExceptionsProxiesConnues);
  copie.FTabUrlConfigProxiesConnues = CopieProfonde(FTabUrlConfigProxiesConnues);
  copie.FTabUrlTest = CopieProfonde(FTabUrlTest);
  return copie;
}

// --- File form -----------------------------------------------------------------------------------------------------

bool TypeConfigClientsHttp::LireXml(TNoeudXml racine) {
  const TNoeudXml v = racine.PremierElementFils(u"Version1");
  if (!v) return false;
  // Known values are added to those already in the record, whereas the lists in use further down
  // replace theirs.
  for (const QString& p : TextesElements(v, u"ProxiesConnus/Proxy")) AjouterProxyConnu(p);
  for (const QString& e : TextesElements(v, u"ExceptionsProxiesConnues/Exception")) AjouterExceptionProxiesConnue(e);
  for (const QString& u : TextesElements(v, u"UrlConfigProxiesConnues/Url")) AjouterUrlConfigProxiesConnue(u);
  // The element of this name carries AnciennesVersionsTLS, here as in EcrireXml; the two must
  // change together for existing files to keep their meaning. When it is absent the flag stays as
  // it is.
  if (const TNoeudXml tls = v.PremierElementFils(u"UtiliserVersionsTLSDuSysteme"))
    SetAnciennesVersionsTLS(ValeurBooleenXml(tls.Texte()));
  const TNoeudXml genre = v.PremierElementFils(u"GenreConfigProxy");
  if (!genre) {
    // A file that does not name a kind means the system's configuration, not the kind in force.
    SetGenreConfigProxy(gcpConfigSysteme);
  } else {
    // An unknown name keeps the kind in force.
    const int64_t ordinal = TypeInfo<TypeGenreConfigProxyClientsHttp>()->ValeurNom(Trim(genre.Texte()));
    if (ordinal >= 0) SetGenreConfigProxy(static_cast<TypeGenreConfigProxyClientsHttp>(ordinal));
  }
  SetProxyHttpTalmeo(TXMLUtils::ValeurTexte(v, u"ProxyHttpTalmeo", QString()));
  SetProxyHttpsTalmeo(TXMLUtils::ValeurTexte(v, u"ProxyHttpsTalmeo", QString()));
  SetTabExceptionsProxiesTalmeo(TextesElements(v, u"ExceptionsProxiesTalmeo/Exception"));
  SetUrlConfigProxies(TXMLUtils::ValeurTexte(v, u"UrlConfigProxies", QString()));
  SetTabUrlTest(TextesElements(v, u"UrlTest/Url"));

  // Read them all before changing anything, so that a malformed entry leaves the stored credentials as they were.
  QStringList proxies;
  QList<TypeInfoAuthHttp> infos;
  bool secretsDuFichier = false;
  for (const TNoeudXml& e : SelectionnerNoeuds(v, u"InfoAuthProxies/InfoAuthProxy")) {
    TypeInfoAuthHttp info;
    // An exception from here to the end of the loop leaves the credentials untouched, but the
    // settings read above are already applied.
    info.Schema = static_cast<uint32_t>(StrToInt(Trim(TXMLUtils::ValeurTexte(e, u"Schema", QString()))));
    const QString proxy = e.Attribut(u"Proxy");
    const TNoeudXml identifiant = e.PremierElementFils(u"Identifiant");
    if (identifiant && !identifiant.Texte().isEmpty()) {
      info.Identifiant = TypeLoginOffusque::CreateHexa(identifiant.Texte());  // a file written before the store
      secretsDuFichier = true;
    } else {
      // The result is not needed: with nothing in the store the login stays empty, and the entry
      // is kept with its scheme.
      TMotsDePasseProxiesUtilisateur::LireIdentifiant(Trim(proxy), info.Identifiant);
    }
    const TNoeudXml mdp = e.PremierElementFils(u"MotDePasse");
    if (mdp && !mdp.Texte().isEmpty()) {
      info.MotDePasse = TypeMotDePasseOffusque::CreateHexa(mdp.Texte());  // a file written before the user's store
      secretsDuFichier = true;
    } else {
      TMotsDePasseProxiesUtilisateur::Lire(Trim(proxy), info.MotDePasse);
    }
    proxies.append(proxy);
    infos.append(std::move(info));
  }
  // The lists are rebuilt through SetInfoAuthProxy, which sorts them and drops blank proxies; of
  // two entries for one proxy the last wins.
  FTabProxiesAvecInfoAuth.clear();
  FTabInfoAuth.clear();
  ++FRevision;
  for (qsizetype i = 0; i < proxies.size(); ++i) SetInfoAuthProxy(proxies.at(i), infos.at(i));
  // The file's form of a login name or a password is undone by anyone who reads the file: sealed in the user's
  // store at once, it leaves the file with its next writing. Without a key it stays where it is, and in use.
  return secretsDuFichier && TMotsDePasseProxiesUtilisateur::Remplacer(FTabProxiesAvecInfoAuth, FTabInfoAuth);
}

// The user agent, the system's proxies and the other two TLS flags are not written. False means
// that a login or a password could not be brought to the store; the XML is complete by then.
bool TypeConfigClientsHttp::EcrireXml(TNoeudXml racine) const {
  // Any earlier "Version1" goes first, so that writing twice into the same root does not leave two
  // of them, of which LireXml would read the first.
  for (TNoeudXml ancien : racine.ElementsFils(u"Version1")) TXMLUtils::SupprimerNoeud(ancien);
  TNoeudXml v = TXMLUtils::AjouterNoeudFils(racine, u"Version1");
  TXMLUtils::AjouterNoeudBool(v, u"UtiliserVersionsTLSDuSysteme", FAnciennesVersionsTLS);
  TXMLUtils::AjouterNoeudTexte(v, u"GenreConfigProxy",
                               TypeInfo<TypeGenreConfigProxyClientsHttp>()->NomValeur(FGenreConfigProxy));
  TXMLUtils::AjouterNoeudTexte(v, u"ProxyHttpTalmeo", FProxyHttpTalmeo);
  TXMLUtils::AjouterNoeudTexte(v, u"ProxyHttpsTalmeo", FProxyHttpsTalmeo);
  AjouterListe(v, u"ExceptionsProxiesTalmeo", u"Exception", FTabExceptionsProxiesTalmeo);
  TXMLUtils::AjouterNoeudTexte(v, u"UrlConfigProxies", FUrlConfigProxies);
  AjouterListe(v, u"ProxiesConnus", u"Proxy", FTabProxiesConnus);
  AjouterListe(v, u"ExceptionsProxiesConnues", u"Exception", FTabExceptionsProxiesConnues);
  AjouterListe(v, u"UrlConfigProxiesConnues", u"Url", FTabUrlConfigProxiesConnues);
  AjouterListe(v, u"UrlTest", u"Url", FTabUrlTest);
  TNoeudXml auths = TXMLUtils::AjouterNoeudFils(v, u"InfoAuthProxies");
  // Only the proxy and its scheme go to the file; the login and the password go to the store
  // below, where LireXml finds them by the proxy's name.
  for (qsizetype i = 0; i < FTabProxiesAvecInfoAuth.size(); ++i) {
    TNoeudXml e = TXMLUtils::AjouterNoeudFils(auths, u"InfoAuthProxy");
    TXMLUtils::AffecterAttribut(e, u"Proxy", FTabProxiesAvecInfoAuth.at(i));
    TXMLUtils::AjouterNoeudCard(e, u"Schema", FTabInfoAuth.at(i).Schema);
  }
  return TMotsDePasseProxiesUtilisateur::Remplacer(FTabProxiesAvecInfoAuth, FTabInfoAuth);
}

// --- Proxies -------------------------------------------------------------------------------------------------------

namespace {
// The exceptions are joined by ";", one of the separators that AffecterInfoProxySysteme splits on.
TypeInfoProxyHttp InfoProxyDepuis(const QString& proxyHttp, const QString& proxyHttps, const QStringList& exceptions) {
  return InfoProxyHttpDepuis(proxyHttp, proxyHttps, exceptions.join(QLatin1Char(';')));
}
}  // namespace

// An empty result means a direct connection. An exception is compared with the whole server name;
// "<local>" stands for names without a dot, so that "intranet" goes direct and "srv.lan" goes
// through the proxy. With no exception met, the proxy of the protocol is returned, which may
// itself be empty.
QString ProxyEffectifConfigClientsHttp(const QString& nomServeur, bool https, const QString& proxyHttp,
                                       const QString& proxyHttps, const QStringList& exceptions) {
  for (const QString& exception : exceptions) {
    if (AnsiSameText(exception, nomServeur)) return {};
    if (exception.compare(QLatin1String("<local>"), Qt::CaseInsensitive) == 0 && !nomServeur.contains(QLatin1Char('.')))
      return {};
  }
  return https ? proxyHttps : proxyHttp;
}

TypeInfoProxyHttp TypeConfigClientsHttp::ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp genre) const {
  switch (genre) {
    case gcpConfigSysteme:
      return InfoProxyDepuis(FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme);
    case gcpConfigTalmeo: return InfoProxyDepuis(FProxyHttpTalmeo, FProxyHttpsTalmeo, FTabExceptionsProxiesTalmeo);
    // The kinds that find their proxy by a configuration address or by discovery have no fixed
    // proxy to give.
    default: return InfoProxyDepuis({}, {}, {});
  }
}

// The old TLS versions come from the argument and not from FAnciennesVersionsTLS: the caller
// decides for each session.
TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::ConstruireInfoCreation(bool anciennesVersionsTLS) const {
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = FUserAgent;
  info.InfoProxy = ConstruireInfoProxy();
  info.UtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  info.SansSupportTls1_3 = FSansSupportTls1_3;
  info.AnciennesVersionsTLS = anciennesVersionsTLS;
  return info;
}

void TypeConfigClientsHttp::AffecterInfoProxySysteme(const TypeInfoProxyHttp& infoProxy) {
  // No proxy at the system's level clears all three fields; proxies recorded earlier stay among
  // the known ones.
  if (infoProxy.GenreConfig == GenresConfigProxy::SansProxy) {
    SetProxyHttpSysteme(QString());
    SetProxyHttpsSysteme(QString());
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  const TypeListeProxiesHttp liste = ChaineVersListeProxiesHttp(infoProxy.ServeurProxy);
  QString http;
  QString https;
  bool httpTrouve = false;
  bool httpsTrouve = false;
  // The first entry that fits wins for each protocol, and one without a protocol fits both: with
  // (http, a:80) then (no protocol, b:81), http gets a:80 and https gets b:81. Entries for other
  // protocols are only recorded as known.
  for (const TypeProxyHttp& p : liste) {
    AjouterProxyConnu(p.Adresse);
    if (!httpTrouve && (p.Protocole.isEmpty() || p.Protocole.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)) {
      http = p.Adresse;
      httpTrouve = true;
    }
    if (!httpsTrouve &&
        (p.Protocole.isEmpty() || p.Protocole.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)) {
      https = p.Adresse;
      httpsTrouve = true;
    }
  }
  // Set even when nothing was found, so that a proxy the system no longer has is cleared.
  SetProxyHttpSysteme(http);
  SetProxyHttpsSysteme(https);
  static const QRegularExpression separateurs(QStringLiteral("[;\\s]+"));
  // Empty parts are skipped, so "a; b" gives two exceptions and an empty text gives none.
  SetTabExceptionsProxiesSysteme(infoProxy.PasDeProxyPour.split(separateurs, Qt::SkipEmptyParts));
}

// Only the fields of the proposed kind are taken; those of the other kinds keep their values and
// are found again when the user switches back.
void TypeConfigClientsHttp::AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& proposition) {
  SetGenreConfigProxy(proposition.GenreConfigProxy);
  if (proposition.GenreConfigProxy == gcpConfigTalmeo) {
    SetProxyHttpTalmeo(proposition.ProxyHttpTalmeo);
    SetProxyHttpsTalmeo(proposition.ProxyHttpsTalmeo);
    SetTabExceptionsProxiesTalmeo(proposition.TabExceptionsProxiesTalmeo);
  } else if (proposition.GenreConfigProxy == gcpUrlConfig) {
    SetUrlConfigProxies(proposition.UrlConfigProxies);
  }
}

// True means that the answer is final, with an empty proxy for a direct connection. False means
// that the proxy remains to be found by automatic configuration, from urlAutoProxy when it is
// filled, else by discovery. Both outputs are cleared first, so nothing from an earlier call
// remains.
bool TypeConfigClientsHttp::TryGetProxyEffectif(const QString& nomServeur, bool https, QString& proxy,
                                                QString& urlAutoProxy) const {
  proxy.clear();
  urlAutoProxy.clear();
  switch (FGenreConfigProxy) {
    case gcpConfigSysteme: proxy = GetProxyEffectifConfigSysteme(nomServeur, https); return true;
    case gcpConfigTalmeo:
      proxy = ProxyEffectifConfigClientsHttp(nomServeur, https, FProxyHttpTalmeo, FProxyHttpsTalmeo,
                                             FTabExceptionsProxiesTalmeo);
      return true;
    case gcpUrlConfig:
      // Without an address there is no script to ask: the answer is final and the connection
      // direct.
      if (FUrlConfigProxies.isEmpty()) return true;
      urlAutoProxy = FUrlConfigProxies;
      return false;
    case gcpWpad: return false;
  }
  // Reached only by a value outside the four kinds, treated like discovery.
  return false;
}

QString TypeConfigClientsHttp::GetProxyEffectifConfigSysteme(const QString& nomServeur, bool https) const {
  return ProxyEffectifConfigClientsHttp(nomServeur, https, FProxyHttpSysteme, FProxyHttpsSysteme,
                                        FTabExceptionsProxiesSysteme);
}
