#pragma once
// TThreadConfigClientsHttp: the one thread of the process that owns the master copy of the HTTP client
// configuration. It reads "ConfigClientsHttp.xcfg" at start, writes it back after every change, re-reads it when
// another process changes it (its folder is watched), takes the system's default proxy at start and every 50
// seconds, serialises every change under one lock with a revision check against the caller's copy, and steps the
// configuration treatments (proxy discoveries, tests, searches) each time it is signalled.
//
// A change asked from a stale copy is not made: the copy is refreshed and the answer is true, so the caller shows
// the fresh configuration and may ask again. The lock is never held while waiting.

#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/Systeme/QzThread.h"
#include "Reseau/Http/ConfigClientsHttp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <mutex>

ORQ_TEXTE(ThreadConfigClientsHttp_RS_SlashInterdit, "Un nom de serveur ne doit pas contenir le caractère \"/\"")

inline constexpr char16_t NomFichierConfigClientsHttp[] = u"ConfigClientsHttp.xcfg";

// A piece of work on the configuration that takes time, stepped by the configuration thread without blocking.
struct ITraitementConfigClientsHttp : IInterface {
  ORQ_INTERFACE(ITraitementConfigClientsHttp, IInterface, "{28E1B94F-5931-4E1F-8AE1-21CB2BA15FDC}")
  // One step, on the configuration thread, under its lock, with the master copy.
  virtual void Traiter(TypeConfigClientsHttp& config) = 0;
  virtual bool EstAcheve() = 0;
  // The thread stops: end the slow work at once (its results then say it was cancelled).
  virtual void Annuler() = 0;
};

class TThreadConfigClientsHttp : public TQzThread {
  ORQ_CLASSE(TThreadConfigClientsHttp, TQzThread)

 public:
  // The file is dossier + "ConfigClientsHttp.xcfg". The defaults (user agent, TLS flags of the platform, known
  // local exceptions, two test addresses) are set here; the file read at start comes over them. Created
  // suspended: Start, then AttendreFinInitialisation.
  TThreadConfigClientsHttp(const QString& dossierFichierConfig, const QString& userAgent);
  ~TThreadConfigClientsHttp() override;

  QString Fichier() const;

  void SignalerEvenement();
  void AjouterTraitement(const IPtr<ITraitementConfigClientsHttp>& traitement);
  // The loop ends at the first turn after which no treatment is pending; pending treatments are cancelled.
  void DemanderArret();

  // Refreshes a stale copy (true); with verifierConfigSysteme, reads the system's proxy first (its failure is
  // raised here).
  bool VerifierChangementConfig(TypeConfigClientsHttp& config, bool verifierConfigSysteme);

  // Changes, each against the caller's copy (see above). Server names with "/" are refused before anything.
  bool SetAnciennesVersionsTLS(bool valeur, TypeConfigClientsHttp& config);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur, TypeConfigClientsHttp& config);
  bool SetProxyHttpTalmeo(const QString& valeur, TypeConfigClientsHttp& config);
  bool SetProxyHttpsTalmeo(const QString& valeur, TypeConfigClientsHttp& config);
  bool SetTabExceptionsProxiesTalmeo(const QStringList& valeurs, TypeConfigClientsHttp& config);
  bool SetUrlConfigProxies(const QString& valeur, TypeConfigClientsHttp& config);
  bool AjouterProxyConnu(const QString& proxy, TypeConfigClientsHttp& config);
  bool RenommerProxyConnu(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabProxiesConnus(const QStringList& proxies, TypeConfigClientsHttp& config);
  bool AjouterExceptionProxiesConnue(const QString& exception, TypeConfigClientsHttp& config);
  bool RenommerExceptionProxiesConnue(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabExceptionsProxiesConnues(const QStringList& exceptions, TypeConfigClientsHttp& config);
  bool AjouterUrlConfigProxiesConnue(const QString& url, TypeConfigClientsHttp& config);
  bool RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabUrlConfigProxiesConnues(const QStringList& urls, TypeConfigClientsHttp& config);
  bool AjouterUrlTest(const QString& url, TypeConfigClientsHttp& config);
  bool RenommerUrlTest(const QString& avant, const QString& apres, TypeConfigClientsHttp& config);
  bool SupprimerTabUrlTest(const QStringList& urls, TypeConfigClientsHttp& config);
  // The custom proxies become the machine's default proxy settings, then the kind in force is the system's.
  // Raises (the kind unchanged) when the machine's settings cannot be written.
  bool CopierConfigTalmeoVersConfigSysteme(TypeConfigClientsHttp& config);
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition,
                                       TypeConfigClientsHttp& config);

  // Credentials, on the master copy only.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema, uint32_t& schemaRetenu,
                           TypeInfoAuthHttp& infoAuth);
  void SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth);
  QStringList GetTabProxiesAvecInfoAuth();
  void SupprimerInfoAuthDeProxies(const QStringList& proxies);

  // Called when the settings file finds that another process changed it.
  void RelireConfig(const IPtr<IPersistanceParametresApplicatif>& persistance);

  static bool NomServeurValide(const QString& nom) { return !nom.contains(QLatin1Char('/')); }
  // How often the system's proxy is read, and how long the loop sleeps at most, in ms.
  static constexpr int64_t DelaiVerifConfigSysteme = 50000;
  static constexpr int DelaiBoucle = 10000;

 protected:
  void Execute() override;

 private:
  template <class F>
  bool Modifier(TypeConfigClientsHttp& config, F&& modification);
  static void VerifierNomServeur(const QString& nom);
  bool MettreAJourConfig(TypeConfigClientsHttp& config);
  void VerifierConfigProxySysteme();
  void EpurerNomsServeurs();
  // Under the lock: takes the file's settings as the ones written. True when the file is to be written again at
  // once (the root already holds its new form): it held passwords, now sealed in the user's store.
  bool LireConfig(TNoeudXml racine);
  void Boucler();

  int FEvenement = -1;  // an event file descriptor: readable once set
  QString FNomDossierASurveiller;
  std::mutex FSectionCritique;
  TypeConfigClientsHttp FConfig;
  int32_t FRevisionDerniereEcriture = 0;
  QList<IPtr<ITraitementConfigClientsHttp>> FTraitementsEnCours;
  TypeInfoProxyHttp FInfoProxyParDefautSysteme;
  bool FInfoProxyLue = false;
  std::atomic<bool> FArretDemande{false};
  IPtr<IPersistanceParametresApplicatifPartages> FPersistance;
};

// Hands the outside changes of the settings file to the thread.
class TTraitementModifExterneConfigClientsHttp : public TObjetInterfacable,
                                                 public ITraitementModifExternePersistanceApplicatif {
  ORQ_INTERFACES(TTraitementModifExterneConfigClientsHttp, TObjetInterfacable,
                 ITraitementModifExternePersistanceApplicatif)

 public:
  explicit TTraitementModifExterneConfigClientsHttp(TThreadConfigClientsHttp* thread)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FThread(thread) {}
  void SurModificationExterne(const IPtr<IPersistanceParametresApplicatif>& persistance, bool) override {
    FThread->RelireConfig(persistance);
  }

 private:
  TThreadConfigClientsHttp* FThread;
};
