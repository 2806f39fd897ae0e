#include "Reseau/Proxy/EvaluateurPac.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <chrono>

#include <sys/resource.h>

namespace {

QMutex& VerrouEvaluateur() {
  static auto* verrou = new QMutex;
  return *verrou;
}

QString& ProgrammeDefini() {
  static auto* chemin = new QString;
  return *chemin;
}

constexpr char NomProgramme[] = "orq-evaluateur-pac";
// The evaluator's memory, and the most of an answer that is read.
constexpr rlim_t MemoireMax = 512ull * 1024 * 1024;
constexpr qint64 TailleMaxReponse = 64 * 1024;

}  // namespace

void TEvaluateurPac::DefinirProgramme(const QString& chemin) {
  QMutexLocker verrou(&VerrouEvaluateur());
  ProgrammeDefini() = chemin;
}

QString TEvaluateurPac::Programme() {
  {
    QMutexLocker verrou(&VerrouEvaluateur());
    if (!ProgrammeDefini().isEmpty()) return ProgrammeDefini();
  }
  // Beside the executable, else where the installation put it; never a path of the build, which may lie in a folder
  // anybody can write to.
  const QString installe = QStringLiteral(ORQ_DOSSIER_LIBEXEC "/") + QLatin1String(NomProgramme);
  if (!QCoreApplication::instance()) return installe;
  const QString voisin = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(NomProgramme);
  return QFileInfo(voisin).isExecutable() || !QFileInfo(installe).isExecutable() ? voisin : installe;
}

bool TEvaluateurPac::LireReponse(const QString& reponse, QString& proxies) {
  QStringList liste;
  bool reconnue = false;
  for (const QString& brute : reponse.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList mots = brute.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (mots.isEmpty()) continue;
    const QString genre = mots.first().toUpper();
    if (genre == QLatin1String("DIRECT")) {
      reconnue = true;
      break;
    }
    if (mots.size() != 2) continue;
    if (genre == QLatin1String("PROXY") || genre == QLatin1String("HTTP") || genre == QLatin1String("HTTPS")) {
      reconnue = true;
      // An address is a host and a port, nothing that could add a separator or a scheme.
      const QString& adresse = mots.at(1);
      if (adresse.contains(QLatin1Char('/')) || adresse.contains(QLatin1Char('='))) continue;
      liste.append(adresse);
    } else if (genre.startsWith(QLatin1String("SOCKS"))) {
      reconnue = true;
    }
  }
  proxies = liste.join(QLatin1Char(';'));
  return reconnue;
}

// A helper built with AddressSanitizer reserves terabytes of address space for its shadow memory at start: a
// bound on the address space would stop it before it reads the script. The other bounds hold in every build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SousAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SousAddressSanitizer = true;
#else
constexpr bool SousAddressSanitizer = false;
#endif
#else
constexpr bool SousAddressSanitizer = false;
#endif

TResultatPac TEvaluateurPac::Evaluer(const QByteArray& script, const QString& url, uint32_t delaiMs,
                                     const std::atomic<bool>* annuler) {
  TResultatPac resultat;
  const QString hote = QUrl(url).host();
  QByteArray sortie;
  QByteArray erreurs;
  QProcess processus;
  processus.setProgram(Programme());
  processus.setArguments({url, hote});
  processus.setProcessChannelMode(QProcess::SeparateChannels);
  const rlim_t secondes = delaiMs / 1000 + 1;
  processus.setChildProcessModifier([secondes] {
    const rlimit cpu{secondes, secondes + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if constexpr (!SousAddressSanitizer) {
      const rlimit memoire{MemoireMax, MemoireMax};
      setrlimit(RLIMIT_AS, &memoire);
    }
    const rlimit fichiers{0, 0};
    setrlimit(RLIMIT_FSIZE, &fichiers);
  });
  processus.start(QIODevice::ReadWrite);
  if (!processus.waitForStarted()) {
    resultat.Erreur = Format(EvaluateurPac_RS_Lancement_S, {processus.errorString()});
    return resultat;
  }
  // Each output is taken as it comes, one pipe's worth at a time, and kept up to the cap: an answer beyond it stops
  // the helper, and what it wrote first is the answer.
  bool arrete = false;
  const auto prendre = [&](QByteArray& tampon, const QByteArray& bloc) {
    tampon.append(bloc.left(TailleMaxReponse - tampon.size()));
    if (!bloc.isEmpty() && tampon.size() >= TailleMaxReponse && !arrete) {
      arrete = true;
      processus.kill();
    }
  };
  QObject::connect(&processus, &QProcess::readyReadStandardOutput,
                   [&] { prendre(sortie, processus.readAllStandardOutput()); });
  QObject::connect(&processus, &QProcess::readyReadStandardError,
                   [&] { prendre(erreurs, processus.readAllStandardError()); });
  processus.write(script);
  processus.closeWriteChannel();
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs);
  while (!processus.waitForFinished(20)) {
    if (processus.state() == QProcess::NotRunning) break;
    const bool annule = annuler && annuler->load();
    if (annule || std::chrono::steady_clock::now() >= fin) {
      processus.kill();
      processus.waitForFinished(-1);
      resultat.Erreur = annule ? QString(EvaluateurPac_RS_Annule) : Format(EvaluateurPac_RS_Delai_D, {int(delaiMs)});
      return resultat;
    }
  }
  prendre(sortie, processus.readAllStandardOutput());
  prendre(erreurs, processus.readAllStandardError());
  const bool reponseComplete = sortie.size() >= TailleMaxReponse;
  if (!reponseComplete && (processus.exitStatus() != QProcess::NormalExit || processus.exitCode() != 0)) {
    QString raison = QString::fromUtf8(erreurs).trimmed();
    if (raison.isEmpty()) raison = processus.exitStatus() == QProcess::NormalExit
                                       ? QString::number(processus.exitCode())
                                       : Format(EvaluateurPac_RS_Delai_D, {int(delaiMs)});
    resultat.Erreur = Format(EvaluateurPac_RS_Erreur_S, {raison});
    return resultat;
  }
  resultat.Reponse = QString::fromUtf8(sortie).trimmed();
  if (!LireReponse(resultat.Reponse, resultat.Proxies)) {
    resultat.Erreur = Format(EvaluateurPac_RS_ReponseInvalide_S, {resultat.Reponse});
    return resultat;
  }
  resultat.Succes = true;
  return resultat;
}
