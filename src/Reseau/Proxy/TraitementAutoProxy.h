#pragma once
// Proxy discovery treatments. The automatic-proxy treatment asks which proxy serves one address, through an
// automatic-configuration (PAC) address or through WPAD discovery: its worker downloads the script (directly,
// without credentials) and has it evaluated in a process of its own (Reseau/Proxy/EvaluateurPac.h). The WPAD treatment
// looks for the automatic-configuration address the network announces. The browser-settings treatment reads the
// system's proxy settings and the Firefox profiles of the user. What they find becomes known to the master
// configuration (proxies, exceptions, configuration addresses), from which the user and the searches choose.
//
// WPAD asks the network who serves proxy scripts: it runs only when the user chose it (the kind gcpWpad, or an
// explicit search).

#include "Reseau/Http/TraitementConfigClientsHttp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class TSessionClientsHttp;
class TRequeteHttp;
class TPoolTravauxConfigClientsHttp;

ORQ_TEXTE(TraitementAutoProxy_RS_AutoProxyUrl_S,
          "Appel au service AutoProxy en utilisant l'adresse de configuration automatique %s")
ORQ_TEXTE(TraitementAutoProxy_RS_AutoProxyWpad, "Appel au service AutoProxy en mode automatique")
ORQ_TEXTE(TraitementAutoProxy_RS_UrlEvaluee_S, "Adresse évaluée : %s")
ORQ_TEXTE(TraitementAutoProxy_RS_ProxiesObtenus_S, "Serveurs proxy obtenus : %s")
ORQ_TEXTE(TraitementAutoProxy_RS_ScriptIllisible_SS, "Le script de configuration automatique \"%s\" n'a pas pu être lu : %s")
ORQ_TEXTE(TraitementAutoProxy_RS_AdresseScriptInvalide_S,
          "L'adresse de configuration automatique \"%s\" n'est pas une adresse http ou https.")

struct ITraitementAutoProxy : ITraitementConfigClientsHttp {
  ORQ_INTERFACE(ITraitementAutoProxy, ITraitementConfigClientsHttp, "{6531AF96-4641-4B9F-BA30-1C1E578FBC43}")
  virtual QString GetUrl() = 0;
  virtual bool GetSucces() = 0;
  // The first proxy found; empty for direct access or a failure.
  virtual QString GetProxy() = 0;
  // Lines ended by CR LF.
  virtual QString GetTraces() = 0;
};

// Settings of the discoveries, for the whole process.
class TReglagesDecouverteProxy {
 public:
  // The largest script downloaded, in bytes.
  static constexpr int64_t TailleMaxScript = 1024 * 1024;
  // How long one script evaluation may take, in ms.
  static uint32_t DelaiEvaluation();
  static void DefinirDelaiEvaluation(uint32_t delaiMs);
  // The WPAD detection: the script address found for the targets (1 DHCP, 2 DNS), empty when none. Tests put
  // their own in place; an empty function gives the usual one back.
  using TDetecteurWpad = std::function<QString(uint32_t cible)>;
  static QString DetecterUrlWpad(uint32_t cible);
  static TDetecteurWpad DefinirDetecteurWpad(TDetecteurWpad detecteur);
  // The WPAD addresses tried for a DNS domain, from the longest: "http://wpad.a.b.c/wpad.dat", then b.c.
  static QStringList CandidatsWpad(const QString& domaine);
  // The folders whose files are read for DHCP's WPAD announcement (option 252), newest file first:
  // NetworkManager's device states and leases, then dhclient's leases. Tests give their own; an empty list gives
  // the usual ones back.
  static QStringList DossiersBauxDhcp();
  static void DefinirDossiersBauxDhcp(const QStringList& dossiers);
  // The WPAD address a lease file announces: "wpad=" in the [dhcp4] section of a NetworkManager device state,
  // or the option "wpad", "wpad-url" or "unknown-252" (quoted text or hexadecimal bytes) of the last lease of a
  // dhclient file. Empty when none, or when it is not an http or https address of printable characters.
  static QString UrlWpadBailDhcp(const QByteArray& contenu);
};

class TThreadAutoProxy : public TThreadTraitementConfigClientsHttp {
  ORQ_CLASSE(TThreadAutoProxy, TThreadTraitementConfigClientsHttp)

 public:
  // userAgent: the one the script is downloaded with. urlConfig empty: WPAD discovery.
  TThreadAutoProxy(TThreadConfigClientsHttp* threadConfig, const QString& userAgent, const QString& urlConfig,
                   const QString& url);
  ~TThreadAutoProxy() override;
  void Annuler();

  bool Succes() const { return FSucces; }
  const QString& Proxies() const { return FProxies; }
  const QString& Traces() const { return FTraces; }

 protected:
  void Execute() override;

 private:
  void Tracer(const QString& ligne) { FTraces += ligne + QStringLiteral("\r\n"); }
  QByteArray TelechargerScript(const QString& urlConfig);

  QString FUserAgent;
  QString FUrl;
  QString FUrlConfig;
  bool FSucces = false;
  QString FProxies;
  QString FTraces;
  std::atomic<bool> FAnnuler{false};
  std::mutex FVerrouRequete;
  TRequeteHttp* FRequete = nullptr;
};

class TTraitementAutoProxy : public TTraitementConfigClientsHttp, public ITraitementAutoProxy {
  ORQ_INTERFACES(TTraitementAutoProxy, TTraitementConfigClientsHttp, ITraitementAutoProxy)

 public:
  TTraitementAutoProxy(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                       const QString& userAgent, const QString& urlConfig, const QString& url);
  // The same, its worker run as a job of the pool (the evaluations of a search share its bound). A job cancelled
  // before it ran completes the treatment without a proxy.
  static IPtr<TTraitementAutoProxy> CreerDansPool(TThreadConfigClientsHttp* threadConfig, const QString& userAgent,
                                                  const QString& urlConfig, const QString& url,
                                                  TPoolTravauxConfigClientsHttp& pool);
  struct TSansDemarrer {};
  TTraitementAutoProxy(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                       const QString& userAgent, const QString& urlConfig, const QString& url, TSansDemarrer);
  // The address composed of the scheme, the server and the port (raises the address error when they make none).
  static IPtr<TTraitementAutoProxy> CreateCompUrl(const IPtr<IReveilThread>& reveil,
                                                  TThreadConfigClientsHttp* threadConfig, const QString& userAgent,
                                                  const QString& urlConfig, const QString& nomServeur,
                                                  uint16_t portTcp, bool https);
  ~TTraitementAutoProxy() override;

  void Traiter(TypeConfigClientsHttp& config) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  void Annuler() override { FThread->Annuler(); }
  QString GetUrl() override { return FUrl; }
  bool GetSucces() override { return FSucces; }
  QString GetProxy() override { return FProxy; }
  QString GetTraces() override { return FTraces; }

 private:
  std::unique_ptr<TThreadAutoProxy> FThread;
  std::atomic<bool> FAbandonne{false};
  QString FUrl;
  bool FSucces = false;
  QString FProxy;
  QString FTraces;
};

class TThreadWpad : public TThreadTraitementConfigClientsHttp {
  ORQ_CLASSE(TThreadWpad, TThreadTraitementConfigClientsHttp)

 public:
  TThreadWpad(TThreadConfigClientsHttp* threadConfig, uint32_t cible)
      : TThreadTraitementConfigClientsHttp(threadConfig), FCible(cible) {}
  ~TThreadWpad() override { Arreter(); }
  const QString& Url() const { return FUrl; }

 protected:
  void Execute() override;

 private:
  uint32_t FCible;
  QString FUrl;
};

class TTraitementWpad : public TTraitementConfigClientsHttp {
  ORQ_CLASSE(TTraitementWpad, TTraitementConfigClientsHttp)

 public:
  // cible: 1 DHCP, 2 DNS.
  TTraitementWpad(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig, uint32_t cible);
  ~TTraitementWpad() override;
  void Traiter(TypeConfigClientsHttp& config) override;

 private:
  std::unique_ptr<TThreadWpad> FThread;
};

// Reads the system's proxy settings and the user's Firefox profiles in its first step, and completes there.
class TTraitementRechercheParamProxyNavigateurs : public TTraitementConfigClientsHttp {
  ORQ_CLASSE(TTraitementRechercheParamProxyNavigateurs, TTraitementConfigClientsHttp)

 public:
  TTraitementRechercheParamProxyNavigateurs() : TTraitementConfigClientsHttp(IPtr<IReveilThread>()) {}
  void Traiter(TypeConfigClientsHttp& config) override;

  static void RechercherParamProxySysteme(TypeConfigClientsHttp& config);
  static void RechercherParamProxyFirefox(TypeConfigClientsHttp& config);
  // The values of one prefs.js text (the keys in the file's alphabetical order).
  static void LirePrefsFirefox(const QString& texte, TypeConfigClientsHttp& config);
  // The text between the start marker (searched from position) and the end marker; empty and the position kept
  // when either is missing, else the position moves past the end marker.
  static QString ExtraireValeurPrefs(const QString& texte, qsizetype& position, QStringView debut, QStringView fin);
  // The folder of the Firefox profiles: "~/.mozilla/firefox/" unless a test set another (empty: the usual one).
  static QString DossierProfilsFirefox();
  static void DefinirDossierProfilsFirefox(const QString& dossier);
};
