/*
 * Keeps the master HTTP client configuration behind one mutex and compares revision numbers to
 * tell whether a caller's copy, or the settings file, lags behind it. Changes made against a
 * caller's copy go through Modifier, which alters the master and then sets the event descriptor.
 * The loop in Execute wakes on that descriptor, steps the pending treatments and writes the file
 * if the revision moved. It also wakes when the watched folder changes, which can lead to
 * RelireConfig. The mutex is not recursive, so the private helpers expect it to be held already,
 * and the file is written outside it.
 */
#include "Reseau/Http/ThreadConfigClientsHttp.h"

#include "Application/Systeme/ExceptionSysteme.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Plateforme/Horloge.h"

#include <QDir>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Writes the file again once its passwords are sealed. A file that cannot be written now keeps them: the next writing
// drops them.
void EcrireSansMotsDePasse(IPersistanceParametresApplicatif& persistance) {
  try {
    persistance.EcrireFichier();
  } catch (const Exception&) {
  }
}

// To be called straight after the failing call, since errno is read here and another system call
// could overwrite it.
[[noreturn]] void LeverErreurSysteme(const char* appel) {
  throw ExceptionErreurSystemeRes(ExceptionSysteme_RS_ErreurInterne_DSS, errno, QString::fromLatin1(appel));
}

// Closes a file descriptor when it goes.
struct TDescripteur {
  int Fd = -1;
  ~TDescripteur() {
    // Zero is a valid descriptor, so -1 stands for none and the test is >= 0.
    if (Fd >= 0) ::close(Fd);
  }
};

// Two public sites answering HTTPS, tried besides the built-in address.
constexpr const char16_t* UrlsTestParDefaut[] = {u"https://www.debian.org/", u"https://www.wikipedia.org/"};

}  // namespace

TThreadConfigClientsHttp::TThreadConfigClientsHttp(const QString& dossierFichierConfig, const QString& userAgent)
    : TQzThread(IPtr<IReveilThread>(), true) {
  // Non-blocking, so that neither the loop's read nor a signal can stall. The descriptor holds a
  // counter: three signals before a wake add up to 3, and one read takes them all.
  FEvenement = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FEvenement < 0) LeverErreurSysteme("CreateEvent");
  FNomDossierASurveiller = QDir::fromNativeSeparators(dossierFichierConfig);
  // Fichier simply appends the file name, so the folder must end with a slash: "/a/b" becomes
  // "/a/b/".
  if (!FNomDossierASurveiller.endsWith(QLatin1Char('/'))) FNomDossierASurveiller += QLatin1Char('/');
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  // No lock is needed for these settings: the thread is created suspended and nobody else knows
  // the object yet.
  FConfig.SetUserAgent(userAgent);
  FConfig.SetUtiliserVersionsTLSDuSysteme(restrictions.UtiliserVersionsTLSDuSysteme);
  FConfig.SetSansSupportTls1_3(restrictions.WinhttpSansSupportTls1_3);
  for (const char* exception : {"127.0.0.1", "localhost", "<local>"})
    FConfig.AjouterExceptionProxiesConnue(QString::fromLatin1(exception));
  for (const char16_t* url : UrlsTestParDefaut) FConfig.AjouterUrlTest(QString::fromUtf16(url));
}

TThreadConfigClientsHttp::~TThreadConfigClientsHttp() {
  // The order matters: the stop is asked for, the loop is left to finish, and only then is the
  // descriptor it polls closed. A thread that was never started has no end to wait for.
  DemanderArret();
  if (Started()) WaitFor();
  ::close(FEvenement);
}

QString TThreadConfigClientsHttp::Fichier() const {
  return FNomDossierASurveiller + QString::fromUtf16(NomFichierConfigClientsHttp);
}

void TThreadConfigClientsHttp::SignalerEvenement() {
  const uint64_t un = 1;
  // EAGAIN means the counter is full, hence already readable: the wake-up is pending and nothing
  // is lost.
  if (::write(FEvenement, &un, sizeof un) < 0 && errno != EAGAIN) LeverErreurSysteme("SetEvent");
}

// The signal follows the release of the lock, so the woken thread does not run straight into it.
// The treatment is in the list by then, and that turn gives it its first step.
void TThreadConfigClientsHttp::AjouterTraitement(const IPtr<ITraitementConfigClientsHttp>& traitement) {
  {
    std::lock_guard verrou(FSectionCritique);
    FTraitementsEnCours.append(traitement);
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::DemanderArret() {
  // Set before the signal, so that the turn it wakes sees the request.
  FArretDemande = true;
  {
    // The owner waits for this thread without limit when the console closes: pending tests and discoveries are
    // told to end now rather than hold the closing for their whole time-outs.
    std::lock_guard verrou(FSectionCritique);
    for (const IPtr<ITraitementConfigClientsHttp>& traitement : FTraitementsEnCours) traitement->Annuler();
  }
  SignalerEvenement();
}

// The lock must be held. Only the revisions are compared, not the contents, and the caller
// receives a duplicate, so its copy stays as it is while the master moves on.
bool TThreadConfigClientsHttp::MettreAJourConfig(TypeConfigClientsHttp& config) {
  if (config.Revision() == FConfig.Revision()) return false;
  config = FConfig.Dupliquer();
  return true;
}

// The lock must be held. The signal is sent from under it, which is harmless because
// SignalerEvenement takes no lock and does not block.
void TThreadConfigClientsHttp::VerifierConfigProxySysteme() {
  const TypeInfoProxyHttp info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  // FInfoProxyLue lets the first reading through even when it equals the initial value of the
  // field; later, an unchanged proxy ends here without touching the revision.
  if (FInfoProxyLue && info == FInfoProxyParDefautSysteme) return;
  FInfoProxyParDefautSysteme = info;
  FInfoProxyLue = true;
  FConfig.AffecterInfoProxySysteme(info);
  SignalerEvenement();
}

void TThreadConfigClientsHttp::EpurerNomsServeurs() {
  const int32_t avant = FConfig.Revision();
  // The loops walk copies of the lists, because each removal alters the list being read.
  for (const QString& proxy : QStringList(FConfig.TabProxiesConnus()))
    if (!NomServeurValide(proxy)) FConfig.SupprimerProxyConnu(proxy);
  for (const QString& exception : QStringList(FConfig.TabExceptionsProxiesConnues()))
    if (!NomServeurValide(exception)) FConfig.SupprimerExceptionProxiesConnue(exception);
  if (FConfig.Revision() != avant) SignalerEvenement();
}

void TThreadConfigClientsHttp::VerifierNomServeur(const QString& nom) {
  if (!NomServeurValide(nom)) throw Exception(ThreadConfigClientsHttp_RS_SlashInterdit);
}

bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& config, bool verifierConfigSysteme) {
  std::lock_guard verrou(FSectionCritique);
  if (verifierConfigSysteme) VerifierConfigProxySysteme();
  return MettreAJourConfig(config);
}

// The revision is checked twice under one lock. With the caller and the master both at 7, the
// change is made, the master moves to, say, 8, and the second check refreshes the copy and answers
// true; if the change altered nothing, the answer is false. A caller at 6 is refreshed to 7 and
// its change is dropped. True therefore means that the copy was replaced, not that the change was
// made.
template <class F>
bool TThreadConfigClientsHttp::Modifier(TypeConfigClientsHttp& config, F&& modification) {
  bool reponse = true;
  {
    std::lock_guard verrou(FSectionCritique);
    if (MettreAJourConfig(config)) return true;  // stale: refreshed, the change is not made
    modification(FConfig);
    reponse = MettreAJourConfig(config);
  }
  // Sent even when nothing changed: the loop then finds the revision equal to the last one written
  // and leaves the file alone.
  SignalerEvenement();
  return reponse;
}

bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool valeur, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetAnciennesVersionsTLS(valeur); });
}
bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur,
                                                   TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetGenreConfigProxy(valeur); });
}
bool TThreadConfigClientsHttp::SetProxyHttpTalmeo(const QString& valeur, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpTalmeo(valeur); });
}
bool TThreadConfigClientsHttp::SetProxyHttpsTalmeo(const QString& valeur, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpsTalmeo(valeur); });
}
bool TThreadConfigClientsHttp::SetTabExceptionsProxiesTalmeo(const QStringList& valeurs,
                                                             TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetTabExceptionsProxiesTalmeo(QStringList(valeurs)); });
}
bool TThreadConfigClientsHttp::SetUrlConfigProxies(const QString& valeur, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.SetUrlConfigProxies(valeur); });
}
bool TThreadConfigClientsHttp::AjouterProxyConnu(const QString& proxy, TypeConfigClientsHttp& config) {
  VerifierNomServeur(proxy);
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterProxyConnu(proxy); });
}
bool TThreadConfigClientsHttp::RenommerProxyConnu(const QString& avant, const QString& apres,
                                                  TypeConfigClientsHttp& config) {
  VerifierNomServeur(apres);
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    // Removal comes first: in the other order, renaming a name to itself would take it out of the
    // list. Both steps run under one lock, so no other thread sees the list without the name.
    c.SupprimerProxyConnu(avant);
    c.AjouterProxyConnu(apres);
  });
}
bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(const QStringList& proxies, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    // The whole list goes in one modification, so the caller's revision is checked once and one
    // signal covers all the removals.
    for (const QString& p : proxies) c.SupprimerProxyConnu(p);
  });
}
bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(const QString& exception, TypeConfigClientsHttp& config) {
  VerifierNomServeur(exception);
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterExceptionProxiesConnue(exception); });
}
bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(const QString& avant, const QString& apres,
                                                              TypeConfigClientsHttp& config) {
  VerifierNomServeur(apres);
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerExceptionProxiesConnue(avant);
    c.AjouterExceptionProxiesConnue(apres);
  });
}
bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(const QStringList& exceptions,
                                                                    TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& e : exceptions) c.SupprimerExceptionProxiesConnue(e);
  });
}
bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(const QString& url, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterUrlConfigProxiesConnue(url); });
}
bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres,
                                                              TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlConfigProxiesConnue(avant);
    c.AjouterUrlConfigProxiesConnue(apres);
  });
}
bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(const QStringList& urls,
                                                                   TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : urls) c.SupprimerUrlConfigProxiesConnue(u);
  });
}
bool TThreadConfigClientsHttp::AjouterUrlTest(const QString& url, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AjouterUrlTest(url); });
}
bool TThreadConfigClientsHttp::RenommerUrlTest(const QString& avant, const QString& apres,
                                               TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlTest(avant);
    c.AjouterUrlTest(apres);
  });
}
bool TThreadConfigClientsHttp::SupprimerTabUrlTest(const QStringList& urls, TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    for (const QString& u : urls) c.SupprimerUrlTest(u);
  });
}
bool TThreadConfigClientsHttp::CopierConfigTalmeoVersConfigSysteme(TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) {
    // The order protects the kind in force: if writing or re-reading the system's proxy raises,
    // SetGenreConfigProxy is not reached. The re-reading brings the new proxy into the master at
    // once instead of at the next periodic check.
    TypeInfoProxyHttp::SetConfigProxyParDefaut(c.ConstruireInfoProxyDeGenre(gcpConfigTalmeo));
    VerifierConfigProxySysteme();
    c.SetGenreConfigProxy(gcpConfigSysteme);
  });
}
bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition,
                                                               TypeConfigClientsHttp& config) {
  return Modifier(config, [&](TypeConfigClientsHttp& c) { c.AppliquerPropositionModif(proposition.Dupliquer()); });
}

// The lookup may itself alter the master, hence the comparison of revisions around it: the loop is
// signalled only if there is something new to write. No caller's copy is refreshed here; a holder
// learns of the change at its next check.
bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                                   uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) {
  bool reponse = false;
  bool change = false;
  {
    std::lock_guard verrou(FSectionCritique);
    const int32_t avant = FConfig.Revision();
    reponse = FConfig.TryGetInfoAuthProxy(proxy, schemas, premierSchema, schemaRetenu, infoAuth);
    change = FConfig.Revision() != avant;
  }
  if (change) SignalerEvenement();
  return reponse;
}

void TThreadConfigClientsHttp::SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth) {
  {
    std::lock_guard verrou(FSectionCritique);
    // Building the string from its characters makes a real copy, so the master does not share the
    // caller's buffer.
    FConfig.SetInfoAuthProxy(QString(proxy.constData(), proxy.size()), infoAuth.Dupliquer());
  }
  SignalerEvenement();
}

QStringList TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  std::lock_guard verrou(FSectionCritique);
  return FConfig.GetTabProxiesAvecInfoAuth();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(const QStringList& proxies) {
  bool change = false;
  {
    std::lock_guard verrou(FSectionCritique);
    const int32_t avant = FConfig.Revision();
    for (const QString& p : proxies) FConfig.SupprimerInfoAuthDeProxy(p);
    change = FConfig.Revision() != avant;
  }
  if (change) SignalerEvenement();
}

// The lock must be held. The revision is recorded as written after the file and the system's proxy
// are taken in, but before the server names are purged. Taking in the file therefore does not
// cause a writing, whereas a purged name moves the revision past the recorded one and the
// signalled loop writes the cleaned list.
bool TThreadConfigClientsHttp::LireConfig(TNoeudXml racine) {
  const bool aReecrire = FConfig.LireXml(racine);
  if (aReecrire) FConfig.EcrireXml(racine);
  VerifierConfigProxySysteme();
  FRevisionDerniereEcriture = FConfig.Revision();
  EpurerNomsServeurs();
  return aReecrire;
}

// Takes the lock itself, so it must not be called with it held. The file is read and rewritten
// outside the lock, which covers only the transfer into the master.
void TThreadConfigClientsHttp::RelireConfig(const IPtr<IPersistanceParametresApplicatif>& persistance) {
  persistance->LireFichier();
  bool aReecrire = false;
  {
    std::lock_guard verrou(FSectionCritique);
    aReecrire = LireConfig(persistance->GetNodeRoot());
  }
  if (aReecrire) EcrireSansMotsDePasse(*persistance);
  ReveillerThreadPrincipal();
}

void TThreadConfigClientsHttp::Execute() {
  NameThreadForDebugging(QStringLiteral("ConfigClientsHttp"));
  // The folder is watched from the start, so it must exist before the file is first written.
  if (!QDir().mkpath(FNomDossierASurveiller))
    throw EWriteError(Format(PersistanceParametres_RS_DossierImpossible_S, {FNomDossierASurveiller}));
  FPersistance = TPersistanceParametresApplicatif::Creer(Fichier(), {}, QStringLiteral("1"));
  FPersistance->SetTraitementModifExterne(CreerInterface<TTraitementModifExterneConfigClientsHttp>(this));
  int64_t prochaineVerif = 0;
  bool aReecrire = false;
  {
    std::lock_guard verrou(FSectionCritique);
    aReecrire = LireConfig(FPersistance->GetNodeRoot());
    // LireConfig has just read the system's proxy, so the first periodic check is due a full 50
    // 000 ms from now.
    prochaineVerif = Horloge().TickCount() + DelaiVerifConfigSysteme;
  }
  if (aReecrire) EcrireSansMotsDePasse(*FPersistance);
  // Comes after the file has been taken in, so that whoever waits for it finds the stored settings
  // and not the defaults.
  SignalerFinInitialisation();
  try {
    TDescripteur surveillance{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    // The folder is watched rather than the file, because a file replaced by renaming is a new one
    // that a watch on the old would miss. The thread's own writings raise events too;
    // VerifierModifExterne decides what counts as an outside change.
    if (surveillance.Fd < 0 ||
        ::inotify_add_watch(surveillance.Fd, QFile::encodeName(FNomDossierASurveiller).constData(),
                            IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE) < 0)
      LeverErreurSysteme("FindFirstChangeNotification");
    // Catches a change made between the first reading and the start of the watch, for which no
    // event will come. As at the later call, the lock must be free, since RelireConfig takes it.
    FPersistance->VerifierModifExterne();
    for (;;) {
      pollfd attentes[2] = {{FEvenement, POLLIN, 0}, {surveillance.Fd, POLLIN, 0}};
      // The time-out only serves the periodic check: without events the loop turns every 10 000
      // ms, so a check due at 50 000 ms runs at most about one turn late. Treatments are not
      // stepped on such a turn; they need a signal.
      const int n = ::poll(attentes, 2, DelaiBoucle);
      // An interrupted wait leaves n at -1: both branches are skipped and the loop goes on.
      if (n < 0 && errno != EINTR) LeverErreurSysteme("WaitForMultipleObjects");
      if (n > 0 && (attentes[0].revents & POLLIN)) {
        uint64_t compte = 0;
        // The counter is reset before the work, so a signal arriving meanwhile makes the
        // descriptor readable again and brings another turn.
        [[maybe_unused]] const ssize_t lu = ::read(FEvenement, &compte, sizeof compte);
        bool ecrire = false;
        bool arret = false;
        {
          std::lock_guard verrou(FSectionCritique);
          // A copy is walked because finished treatments leave the real list. Traiter runs under
          // the lock, so it must not call a method that takes it; SignalerEvenement is allowed.
          const QList<IPtr<ITraitementConfigClientsHttp>> traitements = FTraitementsEnCours;
          for (const IPtr<ITraitementConfigClientsHttp>& traitement : traitements) {
            traitement->Traiter(FConfig);
            if (traitement->EstAcheve()) FTraitementsEnCours.removeOne(traitement);
          }
          // Covers changes from callers and treatments alike, however many came since the last
          // writing. The XML tree is filled under the lock, the slower file writing waits until it
          // is released.
          if (FConfig.Revision() != FRevisionDerniereEcriture) {
            FConfig.EcrireXml(FPersistance->GetNodeRoot());
            FRevisionDerniereEcriture = FConfig.Revision();
            ecrire = true;
          }
          // Judged after the steps: with two treatments pending and one finishing now, the loop
          // goes on until a later signalled turn finishes the other. The break comes after the
          // writing, so the last changes are saved.
          arret = FArretDemande && FTraitementsEnCours.isEmpty();
        }
        if (ecrire) {
          FPersistance->EcrireFichier();
          ReveillerThreadPrincipal();
        }
        if (arret) break;
      } else if (n > 0 && (attentes[1].revents & POLLIN)) {
        char tampon[4096];
        // The events are emptied unread, as one check covers them all; the non-blocking read fails
        // once none is left and ends the loop.
        while (::read(surveillance.Fd, tampon, sizeof tampon) > 0) {
        }
        FPersistance->VerifierModifExterne();
      }
      // Checked on every turn, so that a busy loop does not put the check off.
      std::lock_guard verrou(FSectionCritique);
      const int64_t maintenant = Horloge().TickCount();
      if (maintenant >= prochaineVerif) {
        // Counted from now, not from the missed time: a check due at 60 000 and made at 61 000
        // sets the next at 111 000, with no catching up.
        prochaineVerif = maintenant + DelaiVerifConfigSysteme;
        VerifierConfigProxySysteme();
      }
    }
  } catch (...) {
    // Released on the failing exit as on the normal one: the object was given a treatment holding
    // a bare pointer to this thread.
    FPersistance = IPtr<IPersistanceParametresApplicatifPartages>();
    throw;
  }
  FPersistance = IPtr<IPersistanceParametresApplicatifPartages>();
}
