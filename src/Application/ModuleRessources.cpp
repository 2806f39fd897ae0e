/*
 * Decodes and encodes resource modules, looks up their contents by name and language, and keeps
 * the one attached to the process. Charger reads a file whole and hands its bytes to Decoder,
 * which refuses any departure from the layout. The attached module, the mark that it was looked
 * for and the error text share one mutex. The lookup functions return bare pointers, valid until
 * the module is replaced or forgotten.
 */
#include "Application/ModuleRessources.h"

#include "Application/ChargementRessources.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/FichiersEntiers.h"

#include <QFile>
#include <QMutex>
#include <QtEndian>

namespace {
constexpr char Signature[] = "ORQRES01";
constexpr qsizetype TailleSignature = 8;
constexpr int64_t TailleMaximale = 64 * 1024 * 1024;

// Attache is null both before the lookup and after one that found nothing; Cherche tells the two
// apart.
struct TEtatModules {
  QMutex Verrou;
  std::unique_ptr<TModuleRessourcesCharge> Attache;
  bool Cherche = false;
  QString Erreur;
};
TEtatModules& EtatModules() {
  static auto* etat = new TEtatModules;  // texts are looked up until the end of the process
  return *etat;
}

// The limit of 255 is the largest length that the 8-bit length field can hold. The explicit ranges
// keep the test independent of the locale.
bool NomCorrect(const QByteArray& ANom) {
  if (ANom.isEmpty() || ANom.size() > 255) return false;
  for (const char c : ANom)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// A cursor over bytes it does not own: the array must outlive the reader. A read that fails leaves
// the position where it was.
class TLecteur {
 public:
  explicit TLecteur(const QByteArray& AOctets) : FOctets(AOctets) {}
  bool Lire(qsizetype ATaille, QByteArray& AResultat) {
    // The size is compared with what remains rather than added to the position, so a huge size
    // cannot overflow the sum. With 10 bytes and position 8, asking for 3 fails because 3 > 2.
    if (ATaille < 0 || ATaille > FOctets.size() - FPosition) return false;
    AResultat = FOctets.mid(FPosition, ATaille);
    FPosition += ATaille;
    return true;
  }
  template <class T>
  bool LireEntier(T& AValeur) {
    if (qsizetype(sizeof(T)) > FOctets.size() - FPosition) return false;
    AValeur = qFromLittleEndian<T>(FOctets.constData() + FPosition);
    FPosition += sizeof(T);
    return true;
  }
  bool Fini() const { return FPosition == FOctets.size(); }

 private:
  const QByteArray& FOctets;
  qsizetype FPosition = 0;
};
}  // namespace

bool TModuleRessourcesCharge::Decoder(const QByteArray& AOctets, QList<TypeRessourceModule>& ARessources) {
  ARessources.clear();
  TLecteur lecteur(AOctets);
  QByteArray signature;
  uint32_t nombre = 0;
  if (!lecteur.Lire(TailleSignature, signature) || signature != QByteArray(Signature, TailleSignature) ||
      !lecteur.LireEntier(nombre) || nombre > 0xFFFF)
    return false;
  for (uint32_t i = 0; i < nombre; ++i) {
    TypeRessourceModule ressource;
    uint8_t longueurNom = 0;
    uint32_t taille = 0;
    // The order follows the layout, and the short-circuit stops at the first failure, so no length
    // is used before it has been read.
    if (!lecteur.LireEntier(longueurNom) || !lecteur.Lire(longueurNom, ressource.Nom) || !NomCorrect(ressource.Nom) ||
        !lecteur.LireEntier(ressource.Langue) || !lecteur.LireEntier(taille) ||
        !lecteur.Lire(static_cast<qsizetype>(taille), ressource.Donnees))
      return false;
    ARessources << std::move(ressource);
  }
  // Bytes left over after the last resource make the whole module invalid.
  return lecteur.Fini();
}

// Checks nothing itself: names and counts must already respect the limits that Decoder tests. One
// resource named "AB" with 3 bytes of data takes 8 + 4 bytes of header, then 1 + 2 + 2 + 4 + 3, so
// 24 in all.
QByteArray TModuleRessourcesCharge::Encoder(const QList<TypeRessourceModule>& ARessources) {
  QByteArray octets(Signature, TailleSignature);
  const auto ajouter = [&octets](auto valeur) {
    char tampon[sizeof(valeur)];
    qToLittleEndian(valeur, tampon);
    octets.append(tampon, sizeof(valeur));
  };
  ajouter(static_cast<uint32_t>(ARessources.size()));
  for (const TypeRessourceModule& r : ARessources) {
    ajouter(static_cast<uint8_t>(r.Nom.size()));
    octets += r.Nom;
    ajouter(r.Langue);
    ajouter(static_cast<uint32_t>(r.Donnees.size()));
    octets += r.Donnees;
  }
  return octets;
}

std::unique_ptr<TModuleRessourcesCharge> TModuleRessourcesCharge::Charger(const QString& AFichier) {
  // Only a regular file: a pipe in its place would hold the start, a device would never end.
  const TLectureFichier lecture = LireFichierEntier(AFichier, TailleMaximale);
  QList<TypeRessourceModule> ressources;
  if (!lecture || !Decoder(lecture.Octets, ressources)) return nullptr;
  return std::make_unique<TModuleRessourcesCharge>(AFichier, std::move(ressources));
}

TypeListeLangues TModuleRessourcesCharge::LanguesRessource(const QByteArray& ANom) const {
  TypeListeLangues langues;
  for (const TypeRessourceModule& r : FRessources)
    if (r.Nom == ANom && !langues.contains(r.Langue)) langues << r.Langue;
  return langues;
}

bool TModuleRessourcesCharge::TrouverRessource(const QByteArray& ANom, uint16_t ALangue, QByteArray& ADonnees) const {
  // With duplicates of a name and language, the first one wins. ADonnees is left untouched when
  // nothing matches.
  for (const TypeRessourceModule& r : FRessources)
    if (r.Nom == ANom && r.Langue == ALangue) {
      ADonnees = r.Donnees;
      return true;
    }
  return false;
}

const TModuleRessourcesCharge* ModuleRessourcesAttache() {
  auto& e = EtatModules();
  QMutexLocker verrou(&e.Verrou);
  return e.Attache.get();
}

void AttacherModuleRessources(std::unique_ptr<TModuleRessourcesCharge> AModule) {
  auto& e = EtatModules();
  QMutexLocker verrou(&e.Verrou);
  // The former module is destroyed here, so pointers obtained earlier from the lookups must no
  // longer be used.
  e.Attache = std::move(AModule);
}

const TModuleRessourcesCharge* ModuleRessourcesProgramme() {
  auto& e = EtatModules();
  {
    QMutexLocker verrou(&e.Verrou);
    if (e.Cherche) return e.Attache.get();
    // Marked before the loading starts, and the lock is released first: the functions that attach
    // a module or note an error take the same non-recursive mutex and would block. A call made
    // during the loading gets what is attached so far instead of starting a second one.
    e.Cherche = true;
  }
  return ChargerModuleRessourcesProcessus(CheminExecutable());
}

void OublierModuleRessources() {
  auto& e = EtatModules();
  QMutexLocker verrou(&e.Verrou);
  e.Attache.reset();
  // Clearing the mark makes the next ModuleRessourcesProgramme prepare the module again.
  e.Cherche = false;
  e.Erreur.clear();
}

QString ErreurChargementModuleRessources() {
  auto& e = EtatModules();
  QMutexLocker verrou(&e.Verrou);
  return e.Erreur;
}

void NoterErreurChargementModuleRessources(const QString& AErreur) {
  auto& e = EtatModules();
  QMutexLocker verrou(&e.Verrou);
  e.Erreur = AErreur;
}
