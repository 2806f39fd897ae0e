#pragma once
// Questions about the machine: the operating system's description, whether a path lies on a network drive, the
// process's session, and a byte-pattern search.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TypeInfoOS {
  QString Version;                 // the kernel's major.minor.build
  QString ServicePack;             // empty here
  QString ProductType;             // "VER_NT_WORKSTATION"… (TexteTypeProduitOS)
  QString ProcesseurArchitecture;  // "PROCESSOR_ARCHITECTURE_AMD64"… (TexteArchitectureProcesseur)
  QString VersionWine;             // the Wine texts: empty outside Wine
  QString SystemeHoteWine;
  QString VersionSystemeHoteWine;

  // Fills the record from the system; left as it is when the system does not answer.
  void Remplir();
};

// The process-wide record, filled on first use.
const TypeInfoOS& InfosOS();

// 1, 2, 3: "VER_NT_WORKSTATION", "VER_NT_DOMAIN_CONTROLLER", "VER_NT_SERVER"; others in 8 upper-case hex digits.
QString TexteTypeProduitOS(uint32_t AType);
// 0, 6, 9: "PROCESSOR_ARCHITECTURE_INTEL", "…_IA64", "…_AMD64"; others in 8 upper-case hex digits.
QString TexteArchitectureProcesseur(uint32_t AArchitecture);
// "6.1.0-18-amd64" gives "6.1.0": the first three numbers of a kernel release text.
QString VersionDepuisNoyau(const QString& ARelease);

class TQzPartition {
 public:
  // False for an empty text or a local disk; true for a path on a network file system.
  static bool EstDisqueDistant(const QString& APartionName);
};

// The number of the login session of the process; without one, its session leader's id (0 when that leader is
// outside the process's namespace). Raises the internal system error naming "getsid".
uint32_t IdentifiantSessionCourante();

// The 0-based position of the first copy of the pattern in the buffer; -1 when none (or the buffer is shorter).
int32_t PositionOctets(const uint8_t* AMotif, int32_t ATailleMotif, const uint8_t* ABuffer, int32_t ATailleBuffer);
