/*
 * Answers questions about the host: system version and architecture, remote file systems and the
 * current session, plus a byte search. TypeInfoOS::Remplir gathers the system data from uname, and
 * InfosOS caches it for the process.
 */
#include "Application/Systeme/InfosSysteme.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

QString TexteTypeProduitOS(uint32_t AType) {
  switch (AType) {
    case 1: return QStringLiteral("VER_NT_WORKSTATION");
    case 2: return QStringLiteral("VER_NT_DOMAIN_CONTROLLER");
    case 3: return QStringLiteral("VER_NT_SERVER");
    default: return Format(u"%.8X", {AType});
  }
}

QString TexteArchitectureProcesseur(uint32_t AArchitecture) {
  switch (AArchitecture) {
    case 0: return QStringLiteral("PROCESSOR_ARCHITECTURE_INTEL");
    case 6: return QStringLiteral("PROCESSOR_ARCHITECTURE_IA64");
    case 9: return QStringLiteral("PROCESSOR_ARCHITECTURE_AMD64");
    default: return Format(u"%.8X", {AArchitecture});
  }
}

// Keeps up to three leading numbers and fills the absent ones with 0: "6.8-rc1" gives "6.8.0". A
// text that does not start with a digit gives an empty string.
QString VersionDepuisNoyau(const QString& ARelease) {
  static const QRegularExpression numeros(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
  const auto m = numeros.match(ARelease);
  if (!m.hasMatch()) return QString();
  QStringList r;
  for (int i = 1; i <= 3; ++i) r << (m.captured(i).isEmpty() ? QStringLiteral("0") : m.captured(i));
  return r.join(QLatin1Char('.'));
}

void TypeInfoOS::Remplir() {
  utsname u{};
  // On failure the fields keep the values they had.
  if (::uname(&u) != 0) return;
  Version = VersionDepuisNoyau(QString::fromLocal8Bit(u.release));
  ServicePack.clear();
  ProductType = TexteTypeProduitOS(1);
  const QByteArray machine(u.machine);
  uint32_t architecture = 0xFFFF;  // unknown
  if (machine == "x86_64") architecture = 9;
  else if (machine == "ia64") architecture = 6;
  else if (machine.size() == 4 && machine.startsWith('i') && machine.endsWith("86")) architecture = 0;
  else if (machine == "aarch64") architecture = 12;
  ProcesseurArchitecture = TexteArchitectureProcesseur(architecture);
  VersionWine.clear();
  SystemeHoteWine.clear();
  VersionSystemeHoteWine.clear();
}

const TypeInfoOS& InfosOS() {
  // The static is initialised once, even with concurrent first calls. The object is not deleted,
  // so the reference stays valid during static destruction.
  static const TypeInfoOS* infos = [] {
    auto* i = new TypeInfoOS;  // lives to the end of the process
    i->Remplir();
    return i;
  }();
  return *infos;
}

// The path need not exist: the search climbs to an existing parent and ends at the root, which is
// its own parent. An empty path or a failed statfs answers false.
bool TQzPartition::EstDisqueDistant(const QString& APartionName) {
  if (APartionName.isEmpty()) return false;
  // The nearest existing folder of the path.
  QFileInfo info(APartionName);
  while (!info.exists() && info.absolutePath() != info.absoluteFilePath()) info = QFileInfo(info.absolutePath());
  struct statfs s {};
  if (::statfs(QFile::encodeName(info.absoluteFilePath()).constData(), &s) != 0) return false;
  switch (static_cast<unsigned long>(s.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x564C:      // NCP
    case 0x65735546:  // FUSE (sshfs and the like)
      return true;
    default:
      return false;
  }
}

uint32_t IdentifiantSessionCourante() {
  bool numero = false;
  const uint32_t connexion = qEnvironmentVariable("XDG_SESSION_ID").toUInt(&numero);
  // An unset or non-numeric identifier, such as "c2", falls through to getsid.
  if (numero) return connexion;
  // No login session known: the session leader's id, which is 0 when the leader lies outside our process namespace.
  const pid_t session = ::getsid(0);
  if (session < 0) throw ExceptionErreurSysteme(ExceptionSysteme_RS_ErreurInterne_DSS.Texte(), errno, QStringLiteral("getsid"));
  return static_cast<uint32_t>(session);
}

int32_t PositionOctets(const uint8_t* AMotif, int32_t ATailleMotif, const uint8_t* ABuffer, int32_t ATailleBuffer) {
  if (ATailleMotif < 0 || ATailleBuffer < ATailleMotif) return -1;
  const uint8_t* fin = ABuffer + ATailleBuffer;
  const uint8_t* p = std::search(ABuffer, fin, AMotif, AMotif + ATailleMotif);
  // An empty pattern is found at 0, even in an empty buffer where p equals fin; hence the size
  // test. Searching {2, 3} in {1, 2, 3} gives 1.
  return p == fin && ATailleMotif > 0 ? -1 : static_cast<int32_t>(p - ABuffer);
}
