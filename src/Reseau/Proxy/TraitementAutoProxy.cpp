/*
 * Looks for proxies and script addresses for the HTTP clients and hands them to the master
 * configuration. The automatic-proxy and WPAD treatments each own a thread: it fills its own
 * result fields, and Traiter does nothing until it has finished, then copies them into the
 * configuration and completes the treatment. The automatic-proxy thread chains detection, download
 * and evaluation, and turns failures into trace lines. The browser search has no thread and does
 * its work in one Traiter call. The detector, the lease folders and the Firefox folder are
 * process-wide settings under one mutex.
 */
#include "Reseau/Proxy/TraitementAutoProxy.h"

#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"

#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Proxy/EvaluateurPac.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Proxy/ProxiesHttp.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <netdb.h>
#include <unistd.h>

namespace {

// Created at first use and never deleted, so a thread still running at exit does not find it
// destroyed; the settings below are kept the same way. The mutex is not recursive: a function that
// holds it must not call another that takes it, such as DossiersBauxDhcp.
std::mutex& VerrouReglages() {
  static auto* verrou = new std::mutex;
  return *verrou;
}

// Read and written without the mutex. Execute reads it once per evaluation, so a change counts for
// the evaluations that start afterwards.
std::atomic<uint32_t> DelaiEvaluationEnVigueur{TEvaluateurPac::DelaiParDefaut};

// Returns a reference to the shared object: the caller must hold VerrouReglages for as long as it
// uses it. An empty function means that DetecterUrlWpad does its own search.
TReglagesDecouverteProxy::TDetecteurWpad& DetecteurInstalle() {
  static auto* detecteur = new TReglagesDecouverteProxy::TDetecteurWpad;
  return *detecteur;
}

// Empty as long as no folder is set, in which case DossierProfilsFirefox works it out from the
// home folder. To be used under VerrouReglages.
QString& DossierFirefoxDefini() {
  static auto* dossier = new QString;
  return *dossier;
}

// The machine's DNS domain: what follows the first dot of its canonical name.
QString DomaineDns() {
  // The buffer starts as zeros and one byte less than its size is offered, so the name is
  // terminated even when gethostname cuts it.
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0) return {};
  addrinfo* adresses = nullptr;
  const addrinfo indices{AI_CANONNAME, AF_UNSPEC, SOCK_STREAM, 0, 0, nullptr, nullptr, nullptr};
  // The plain host name stays in use when the resolution fails or gives no canonical name.
  QString canonique = QString::fromUtf8(nom);
  if (::getaddrinfo(nom, nullptr, &indices, &adresses) == 0 && adresses && adresses->ai_canonname)
    canonique = QString::fromUtf8(adresses->ai_canonname);
  if (adresses) ::freeaddrinfo(adresses);
  const qsizetype point = canonique.indexOf(QLatin1Char('.'));
  // "poste.a.b" gives "a.b". A name without a dot gives an empty domain, for which CandidatsWpad
  // has no candidate.
  return point < 0 ? QString() : canonique.mid(point + 1);
}

// An empty list stands for the usual folders, so it cannot be used to turn the DHCP search off.
QStringList& DossiersBauxDefinis() {
  static auto* dossiers = new QStringList;
  return *dossiers;
}

// A lease file is a few kilobytes: anything far longer is not one.
constexpr qint64 TailleMaxBail = 1024 * 1024;

// The value of a dhclient option: a quoted text, or bytes in colon-separated hexadecimal.
QByteArray ValeurOptionDhclient(QByteArray valeur) {
  // The value still carries the semicolon that ends the line. It is trimmed again after that is
  // removed, since blanks may stand before it and would hide the closing quote.
  valeur = valeur.trimmed();
  if (valeur.endsWith(';')) valeur.chop(1);
  valeur = valeur.trimmed();
  // The size test keeps a single quote character from counting as both the opening and the closing
  // one.
  if (valeur.size() >= 2 && valeur.startsWith('"') && valeur.endsWith('"')) return valeur.mid(1, valeur.size() - 2);
  QByteArray octets;
  // 68:74:74:70 gives the four bytes of "http".
  for (const QByteArray& hexa : valeur.split(':')) {
    bool ok = false;
    const uint octet = hexa.toUInt(&ok, 16);
    // One bad group refuses the whole value. Two digits at most keep each number within a byte, so
    // the conversion below loses nothing.
    if (!ok || hexa.isEmpty() || hexa.size() > 2) return {};
    octets.append(static_cast<char>(octet));
  }
  return octets;
}

// Only a web address of printable characters is taken; the option often ends with a null byte.
QString AdresseWpadAcceptee(QByteArray valeur) {
  while (!valeur.isEmpty() && (valeur.endsWith('\0') || valeur.endsWith(' '))) valeur.chop(1);
  // This also refuses a null byte in the middle, as only those at the end were removed. What
  // passes is plain ASCII, which the Latin-1 conversion renders exactly.
  for (const char c : valeur)
    if (static_cast<uint8_t>(c) <= 0x20 || static_cast<uint8_t>(c) >= 0x7F) return {};
  // Strict mode refuses a malformed address where the tolerant mode would repair it. The text is
  // returned as received and not as QUrl would write it again.
  const QUrl url(QString::fromLatin1(valeur), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  return url.isValid() && (schema == u"http" || schema == u"https") && !url.host().isEmpty() ? QString::fromLatin1(valeur)
                                                                                              : QString();
}

}  // namespace

// --- Settings ------------------------------------------------------------------------------------------------------

uint32_t TReglagesDecouverteProxy::DelaiEvaluation() { return DelaiEvaluationEnVigueur.load(); }
void TReglagesDecouverteProxy::DefinirDelaiEvaluation(uint32_t delaiMs) { DelaiEvaluationEnVigueur.store(delaiMs); }

// Each turn drops the leftmost label: a.b.c gives candidates for a.b.c and b.c, then stops because
// c is a single label. Empty parts are skipped, so a final dot changes nothing, and an empty
// domain gives an empty list.
QStringList TReglagesDecouverteProxy::CandidatsWpad(const QString& domaine) {
  QStringList etiquettes = domaine.trimmed().toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
  QStringList candidats;
  // Never beyond a second-level domain: "wpad.com" is nobody's to trust.
  while (etiquettes.size() >= 2) {
    candidats.append(QStringLiteral("http://wpad.") + etiquettes.join(QLatin1Char('.')) + QStringLiteral("/wpad.dat"));
    etiquettes.removeFirst();
  }
  return candidats;
}

// Returns a copy made under the lock, so the caller can go through the folders without holding it.
QStringList TReglagesDecouverteProxy::DossiersBauxDhcp() {
  std::lock_guard verrou(VerrouReglages());
  if (!DossiersBauxDefinis().isEmpty()) return DossiersBauxDefinis();
  return {QStringLiteral("/run/NetworkManager/devices"), QStringLiteral("/var/lib/NetworkManager"),
          QStringLiteral("/var/lib/dhcp"), QStringLiteral("/var/lib/dhclient")};
}

void TReglagesDecouverteProxy::DefinirDossiersBauxDhcp(const QStringList& dossiers) {
  std::lock_guard verrou(VerrouReglages());
  DossiersBauxDefinis() = dossiers;
}

// Goes through the lines once and keeps the last value met, for both file formats. A "lease" line
// forgets what earlier leases gave: when the first lease has the option and the second has not,
// the result is empty.
QString TReglagesDecouverteProxy::UrlWpadBailDhcp(const QByteArray& contenu) {
  QByteArray trouvee;
  QByteArray section;
  for (QByteArray ligne : contenu.split('\n')) {
    ligne = ligne.trimmed();
    // The section name is kept with its brackets and holds until the next one, so a "wpad=" line
    // of another section is not taken.
    if (ligne.startsWith('[') && ligne.endsWith(']')) {
      section = ligne;
    } else if (section == "[dhcp4]" && ligne.startsWith("wpad=")) {
      trouvee = ligne.mid(5);
    } else if (ligne.startsWith("lease ")) {
      // A newer lease of a dhclient file: only its own options count.
      trouvee.clear();
    } else if (ligne.startsWith("option ")) {
      const QByteArray reste = ligne.mid(7).trimmed();
      const qsizetype blanc = reste.indexOf(' ');
      const QByteArray nom = reste.left(blanc);
      // The test on the space leaves out an option that has a name and no value. The list of names
      // is exact: "wpad-url" is accepted as a whole word and not by its beginning.
      if (blanc > 0 && (nom == "wpad" || nom == "wpad-url" || nom == "unknown-252"))
        trouvee = ValeurOptionDhclient(reste.mid(blanc + 1));
    }
  }
  // Only the value kept at the end is checked. When it is refused, no earlier one is tried.
  return AdresseWpadAcceptee(trouvee);
}

// An installed detector replaces the whole search. Otherwise DHCP comes before DNS, each when its
// bit is set in cible, and the first address found ends the search. It reads files and waits for
// name resolution, which is why the treatments call it from their threads.
QString TReglagesDecouverteProxy::DetecterUrlWpad(uint32_t cible) {
  TDetecteurWpad detecteur;
  {
    // The function is copied under the lock and called after its release, so a slow detector holds
    // up no other setting and may itself change the settings without blocking on the mutex.
    std::lock_guard verrou(VerrouReglages());
    detecteur = DetecteurInstalle();
  }
  if (detecteur) return detecteur(cible);
  // DHCP: option 252 of the newest lease that carries it, as NetworkManager or dhclient kept it.
  if (cible & 1) {
    // The sort by time applies within one folder. The folders keep their own order, so the files
    // of the first are all tried before those of the next.
    QFileInfoList baux;
    for (const QString& dossier : DossiersBauxDhcp())
      baux += QDir(dossier).entryInfoList(QDir::Files | QDir::Readable, QDir::Time);
    for (const QFileInfo& bail : baux) {
      QFile fichier(bail.filePath());
      // A file that is too long or cannot be opened is passed over and the search goes on. The
      // read is bounded as well, since the file may have grown after its size was taken.
      if (bail.size() > TailleMaxBail || !fichier.open(QIODevice::ReadOnly)) continue;
      const QString url = UrlWpadBailDhcp(fichier.read(TailleMaxBail));
      if (!url.isEmpty()) return url;
    }
  }
  // DNS: the first candidate whose name resolves.
  if (!(cible & 2)) return {};
  for (const QString& candidat : CandidatsWpad(DomaineDns())) {
    addrinfo* adresses = nullptr;
    const addrinfo indices{0, AF_UNSPEC, SOCK_STREAM, 0, 0, nullptr, nullptr, nullptr};
    // Only the name is resolved: nothing is asked of the server, so a missing script shows up
    // later, at the download. The addresses themselves are not used and are freed at once.
    const int erreur = ::getaddrinfo(QUrl(candidat).host().toUtf8().constData(), nullptr, &indices, &adresses);
    if (adresses) ::freeaddrinfo(adresses);
    if (erreur == 0) return candidat;
  }
  return {};
}

TReglagesDecouverteProxy::TDetecteurWpad TReglagesDecouverteProxy::DefinirDetecteurWpad(TDetecteurWpad detecteur) {
  std::lock_guard verrou(VerrouReglages());
  // The swap leaves the previous detector in the parameter, which is returned so that the caller
  // can put it back later.
  std::swap(DetecteurInstalle(), detecteur);
  return detecteur;
}

// --- Automatic proxy -----------------------------------------------------------------------------------------------

TThreadAutoProxy::TThreadAutoProxy(TThreadConfigClientsHttp* threadConfig, const QString& userAgent,
                                   const QString& urlConfig, const QString& url)
    : TThreadTraitementConfigClientsHttp(threadConfig), FUserAgent(userAgent), FUrl(url), FUrlConfig(urlConfig) {}

// Cancelling first shortens the wait for the thread. Both calls belong in this destructor, because
// the fields used by Execute are destroyed right after it.
TThreadAutoProxy::~TThreadAutoProxy() {
  Annuler();
  Arreter();
}

// The flag is raised before the request is looked up, while TelechargerScript publishes the
// request before it tests the flag. Whichever comes first, the cancellation is seen. The lock
// keeps the request alive during Interrompre, since its pointer is cleared under the same lock
// before it is destroyed.
void TThreadAutoProxy::Annuler() {
  FAnnuler = true;
  std::lock_guard verrou(FVerrouRequete);
  if (FRequete) FRequete->Interrompre();
}

// Blocks until the script is received and returns its raw bytes. A refused address, a status other
// than 200 or too long an answer raises an exception, which Execute writes to the traces.
QByteArray TThreadAutoProxy::TelechargerScript(const QString& urlConfig) {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(urlConfig) ||
      (url.Protocole.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
       url.Protocole.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
    throw Exception(TraitementAutoProxy_RS_AdresseScriptInvalide_S, {urlConfig});
  // Directly, without any stored credentials: the script's server is not trusted with them.
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = FUserAgent;
  info.InfoProxy.GenreConfig = GenresConfigProxy::SansProxy;
  TSessionClientsHttp session(info);
  TClientHttp client(session, url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, CreerInterface<TAttenteBloquante>(), QStringLiteral("GET"),
                       url.ParamUrl + url.ExtraInfo, url.Https, true, QStringLiteral("HTTP/1.1"));
  requete.AffecterTimeOuts(10000, 10000, 10000, 10000);
  QByteArray script;
  bool tropLong = false;
  // The size is tested before the block is added, so the script never exceeds the limit: 1048576
  // bytes pass, one more interrupts the request. The flag remembers that this interruption is not
  // a cancellation.
  requete.SetRecepteurReponse([&](const char* donnees, int64_t taille) {
    if (script.size() + taille > TReglagesDecouverteProxy::TailleMaxScript) {
      tropLong = true;
      requete.Interrompre();
      return;
    }
    script.append(donnees, taille);
  });
  {
    std::lock_guard verrou(FVerrouRequete);
    FRequete = &requete;
  }
  // Declared after the request and therefore destroyed before it: FRequete is null again by the
  // time the request disappears, also when an exception leaves the function.
  struct TOubli {
    TThreadAutoProxy* Thread;
    ~TOubli() {
      std::lock_guard verrou(Thread->FVerrouRequete);
      Thread->FRequete = nullptr;
    }
  } oubli{this};
  // A cancellation that came before the request was published had nothing to interrupt and left
  // only the flag.
  if (FAnnuler) throw EAbort(ClientHttp_RS_Interrompue);
  try {
    requete.Executer({}, {}, false);
  } catch (const EAbort&) {
    // Both kinds of interruption arrive as EAbort; the flag tells an answer that is too long from
    // a cancellation, which is passed on as it is.
    if (!tropLong) throw;
    throw Exception(TraitementAutoProxy_RS_ScriptIllisible_SS,
                    {urlConfig, ExplicationErreurHttp(CodesErreurHttp::ReponseTropLongue)});
  }
  if (requete.StatutReponse() != QLatin1String("200"))
    throw Exception(TraitementAutoProxy_RS_ScriptIllisible_SS,
                    {urlConfig, requete.StatutReponse() + QLatin1Char(' ') + requete.StrStatutReponse()});
  return script;
}

// FSucces is set last, so each early return and each exception caught here leaves it false with
// the reason in the traces.
void TThreadAutoProxy::Execute() {
  try {
    if (!FUrlConfig.isEmpty())
      Tracer(Format(TraitementAutoProxy_RS_AutoProxyUrl_S, {FUrlConfig}));
    else
      Tracer(TraitementAutoProxy_RS_AutoProxyWpad);
    Tracer(Format(TraitementAutoProxy_RS_UrlEvaluee_S, {FUrl}));
    // 3 asks for both targets, DHCP (1) and DNS (2).
    const QString urlConfig = FUrlConfig.isEmpty() ? TReglagesDecouverteProxy::DetecterUrlWpad(3) : FUrlConfig;
    if (urlConfig.isEmpty()) {
      Tracer(EExceptionWinhttp(CodesErreurHttp::DetectionAutoEchouee, QStringLiteral("WinHttpGetProxyForUrl")).TexteTrace());
      return;
    }
    // The download runs while the arguments are prepared, so its failure goes straight to the
    // handlers below. The evaluation receives the address of the cancel flag and can thus be
    // stopped too.
    const TResultatPac resultat =
        TEvaluateurPac::Evaluer(TelechargerScript(urlConfig), FUrl, TReglagesDecouverteProxy::DelaiEvaluation(), &FAnnuler);
    if (!resultat.Succes) {
      Tracer(EExceptionWinhttp(CodesErreurHttp::ErreurServiceAutoProxy, QStringLiteral("WinHttpGetProxyForUrl"))
                 .TexteTrace());
      Tracer(resultat.Erreur);
      return;
    }
    FProxies = resultat.Proxies;
    Tracer(Format(TraitementAutoProxy_RS_ProxiesObtenus_S, {FProxies}));
    FSucces = true;
  } catch (const Exception& e) {
    Tracer(e.Message());
  } catch (const std::exception& e) {
    Tracer(QString::fromLocal8Bit(e.what()));
  }
}

TTraitementAutoProxy::TTraitementAutoProxy(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                                           const QString& userAgent, const QString& urlConfig, const QString& url)
    : TTraitementConfigClientsHttp(reveil),
      FThread(CreerUnique<TThreadAutoProxy>(threadConfig, userAgent, urlConfig, url)),
      FUrl(url) {
  // Started in the body, once the other fields are built.
  FThread->Start();
}

TTraitementAutoProxy::TTraitementAutoProxy(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                                           const QString& userAgent, const QString& urlConfig, const QString& url,
                                           TSansDemarrer)
    : TTraitementConfigClientsHttp(reveil),
      FThread(CreerUnique<TThreadAutoProxy>(threadConfig, userAgent, urlConfig, url)),
      FUrl(url) {}

IPtr<TTraitementAutoProxy> TTraitementAutoProxy::CreerDansPool(TThreadConfigClientsHttp* threadConfig,
                                                               const QString& userAgent, const QString& urlConfig,
                                                               const QString& url,
                                                               TPoolTravauxConfigClientsHttp& pool) {
  IPtr<TTraitementAutoProxy> traitement =
      CreerInterface<TTraitementAutoProxy>(IPtr<IReveilThread>(), threadConfig, userAgent, urlConfig, url, TSansDemarrer{});
  // The job holds a reference to the treatment, which therefore outlives a caller that lets go of
  // it. It waits for the thread it starts, so it keeps its place in the pool during the whole
  // evaluation and the pool's bound counts evaluations.
  pool.Ajouter([traitement](bool annule) {
    if (annule) {
      // The thread will not be started, so Traiter cannot count on its end: this flag takes its
      // place.
      traitement->FAbandonne = true;
      return;
    }
    traitement->FThread->Start();
    traitement->FThread->WaitFor();
  });
  return traitement;
}

IPtr<TTraitementAutoProxy> TTraitementAutoProxy::CreateCompUrl(const IPtr<IReveilThread>& reveil,
                                                               TThreadConfigClientsHttp* threadConfig,
                                                               const QString& userAgent, const QString& urlConfig,
                                                               const QString& nomServeur, uint16_t portTcp,
                                                               bool https) {
  TypeUrlDecomposee url;
  url.Https = https;
  url.NomServeur = nomServeur;
  url.PortTcp = portTcp;
  return CreerInterface<TTraitementAutoProxy>(reveil, threadConfig, userAgent, urlConfig, url.GetUrlComplete());
}

// Waits without cancelling: a caller that wants a quick release calls Annuler first.
TTraitementAutoProxy::~TTraitementAutoProxy() { FThread->WaitFor(); }

// Can be called again and again: it returns at once while the thread works, and after completion,
// so nothing is added twice. The thread's results are read only after its end, which is why they
// have no lock.
void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& config) {
  if (EstAcheve() || !(FAbandonne || FThread->Finished())) return;
  if (FAbandonne) {
    Achever();
    return;
  }
  FSucces = FThread->Succes();
  // Splitting an empty text would give one empty part, which would then be added as a proxy.
  // "a:8080;b:3128" makes both known and leaves "a:8080" in FProxy.
  if (!FThread->Proxies().isEmpty()) {
    const QStringList parties = FThread->Proxies().split(QLatin1Char(';'));
    for (const QString& partie : parties) config.AjouterProxyConnu(partie);
    FProxy = parties.first().trimmed();
  }
  FTraces = FThread->Traces();
  Achever();
}

// --- WPAD ----------------------------------------------------------------------------------------------------------

void TThreadWpad::Execute() {
  // A failure of the detection counts as no address found, and the treatment still completes.
  try {
    FUrl = TReglagesDecouverteProxy::DetecterUrlWpad(FCible);
  } catch (...) {
    FUrl.clear();
  }
}

TTraitementWpad::TTraitementWpad(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                                 uint32_t cible)
    : TTraitementConfigClientsHttp(reveil), FThread(CreerUnique<TThreadWpad>(threadConfig, cible)) {
  FThread->Start();
}

TTraitementWpad::~TTraitementWpad() { FThread->WaitFor(); }

void TTraitementWpad::Traiter(TypeConfigClientsHttp& config) {
  if (EstAcheve() || !FThread->Finished()) return;
  const QString url = FThread->Url();
  if (!url.isEmpty()) {
    // A configuration address already chosen is not replaced: the one found only joins the known
    // ones.
    if (config.UrlConfigProxies().isEmpty())
      config.SetUrlConfigProxies(url);
    else
      config.AjouterUrlConfigProxiesConnue(url);
  }
  Achever();
}

// --- Browser settings ----------------------------------------------------------------------------------------------

void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& config) {
  // Each source has its own handler, so a failure in one does not keep the other from being read,
  // nor the treatment from completing.
  try {
    RechercherParamProxySysteme(config);
  } catch (...) {
  }
  try {
    RechercherParamProxyFirefox(config);
  } catch (...) {
  }
  Achever();
}

void TTraitementRechercheParamProxyNavigateurs::RechercherParamProxySysteme(TypeConfigClientsHttp& config) {
  // One probe per scheme, since the system may name different proxies for HTTP and HTTPS. The
  // top-level name "invalid" is reserved and designates no real host.
  for (const char* sonde : {"http://sonde.invalid/", "https://sonde.invalid/"}) {
    for (const QString& proxy : TProxySysteme::ProxiesPour(QString::fromLatin1(sonde))) {
      // What follows the four characters "pac+" is the address of a script. It is made known as
      // such and is not evaluated here.
      if (proxy.startsWith(QLatin1String("pac+"), Qt::CaseInsensitive)) {
        config.AjouterUrlConfigProxiesConnue(proxy.mid(4));
        continue;
      }
      // Direct access and the other proxy kinds, such as SOCKS, fail the scheme test below. QUrl
      // gives -1 for a missing port, in which case the host is added alone.
      const QUrl u(proxy);
      if (u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty())
        config.AjouterProxyConnu(u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host());
    }
  }
  // The direct-access list of the environment, the usual form of the system's exceptions here.
  for (const char* nom : {"no_proxy", "NO_PROXY"}) {
    for (const QString& partie : qEnvironmentVariable(nom).split(QLatin1Char(',')))
      if (TThreadConfigClientsHttp::NomServeurValide(partie)) config.AjouterExceptionProxiesConnue(partie);
  }
}

QString TTraitementRechercheParamProxyNavigateurs::DossierProfilsFirefox() {
  {
    // The lock covers only the setting; the home folder is looked up after its release. Without a
    // home folder the result is empty and the Firefox search stops there.
    std::lock_guard verrou(VerrouReglages());
    if (!DossierFirefoxDefini().isEmpty()) return DossierFirefoxDefini();
  }
  const QString maison = QDir::homePath();
  return maison.isEmpty() ? QString() : maison + QStringLiteral("/.mozilla/firefox/");
}

void TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox(const QString& dossier) {
  std::lock_guard verrou(VerrouReglages());
  DossierFirefoxDefini() = dossier;
}

void TTraitementRechercheParamProxyNavigateurs::RechercherParamProxyFirefox(TypeConfigClientsHttp& config) {
  const QString dossier = DossierProfilsFirefox();
  if (dossier.isEmpty()) return;
  const QDir profils(dossier);
  // Every profile folder is read, not just the one in use, and their values add up in the
  // configuration.
  for (const QString& profil : profils.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(profils.filePath(profil + QStringLiteral("/prefs.js")));
    // A profile's preferences are small; a larger file is not one and is passed over.
    if (!f.exists() || f.size() > 16 * 1024 * 1024 || !f.open(QIODevice::ReadOnly)) continue;
    const QByteArray octets = f.readAll();
    // UTF-8 unless a byte-order mark says otherwise.
    QStringDecoder decodeur(QStringConverter::encodingForData(octets).value_or(QStringConverter::Utf8),
                            QStringConverter::Flag::ConvertInitialBom);
    const QString texte = decodeur.decode(octets);
    // An error in one profile loses the rest of that profile only.
    try {
      LirePrefsFirefox(texte, config);
    } catch (...) {
    }
  }
}

QString TTraitementRechercheParamProxyNavigateurs::ExtraireValeurPrefs(const QString& texte, qsizetype& position,
                                                                      QStringView debut, QStringView fin) {
  // With the text k="ab"; from position 0, the start marker k=" and a quote as end marker, d is 0,
  // valeur 3 and f 5: the result is "ab" and the position becomes 6.
  const qsizetype d = texte.indexOf(debut, position);
  if (d < 0) return {};
  const qsizetype valeur = d + debut.size();
  const qsizetype f = texte.indexOf(fin, valeur);
  if (f < 0) return {};
  position = f + fin.size();
  return texte.mid(valeur, f - valeur);
}

// The position only moves forward, so the keys must be asked for in the order of the file:
// autoconfig_url, http, http_port, no_proxies_on, ssl, ssl_port. Asking for a later one first
// would skip those before it. A missing key leaves the position where it was and does not disturb
// the next.
void TTraitementRechercheParamProxyNavigateurs::LirePrefsFirefox(const QString& texte, TypeConfigClientsHttp& config) {
  qsizetype position = 0;
  // A host without a port, or the reverse, is dropped: the pair is needed to form "host:port".
  const auto ajouterProxy = [&config](const QString& hote, const QString& port) {
    if (hote.isEmpty() || port.isEmpty()) return;
    const QString proxy = hote.trimmed() + QLatin1Char(':') + port.trimmed();
    if (TThreadConfigClientsHttp::NomServeurValide(proxy)) config.AjouterProxyConnu(proxy);
  };
  config.AjouterUrlConfigProxiesConnue(
      ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.autoconfig_url\", \"", u"\""));
  QString hote = ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.http\", \"", u"\"");
  // The port is looked for only when there is a host. It is written as a bare number, hence the
  // closing parenthesis as its end marker.
  if (!hote.isEmpty())
    ajouterProxy(hote, ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.http_port\", ", u")"));
  const QString exceptions =
      ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.no_proxies_on\", \"", u"\"");
  if (!exceptions.isEmpty()) {
    for (const QString& partie : exceptions.split(QLatin1Char(',')))
      if (TThreadConfigClientsHttp::NomServeurValide(partie)) config.AjouterExceptionProxiesConnue(partie);
  }
  hote = ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.ssl\", \"", u"\"");
  ajouterProxy(hote, ExtraireValeurPrefs(texte, position, u"user_pref(\"network.proxy.ssl_port\", ", u")"));
}
