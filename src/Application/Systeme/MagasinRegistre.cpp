#include "Application/Systeme/MagasinRegistre.h"

#include "Application/AvertissementsDemarrage.h"
#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

ORQ_TEXTE(MagasinRegistre_RS_Illisible_SS,
          "Le fichier du registre « %s » ne peut pas être lu (%s) : les réglages qu'il garde ne sont pas pris en compte "
          "pendant cette session, et ce fichier est laissé tel quel. Rendez-le lisible, puis relancez la console.")

namespace {
struct TEtatMagasin {
  QMutex Verrou;
  QString Machine;
  QString Utilisateur;
};
TEtatMagasin& EtatMagasin() {
  static TEtatMagasin* etat = new TEtatMagasin;  // lives to the end of the process
  return *etat;
}

// A hive larger than this is not one the program wrote: it reads as empty.
constexpr int64_t TailleMaximaleRuche = 4 * 1024 * 1024;

enum class TLecture { Absente, Lue, Illisible };

// A hive that cannot be read at all (a device or a pipe in its place, no right to read it) is told once, with its
// cause; it is kept as it is (what cannot be read is never written).
void SignalerRucheIllisible(const QString& AFichier, const QString& ACause) {
  static QMutex verrou;
  static QStringList signalees;
  QMutexLocker tenu(&verrou);
  if (signalees.contains(AFichier)) return;
  signalees.append(AFichier);
  SignalerAvertissementDemarrage(Format(MagasinRegistre_RS_Illisible_SS, {AFichier, ACause}));
}

TLecture LireRuche(const QString& AFichier, QJsonObject& ARuche) {
  const TLectureFichier lecture = LireFichierEntier(AFichier, TailleMaximaleRuche);
  if (lecture.Echec == TEchecLectureFichier::Absent) return TLecture::Absente;
  if (!lecture) {
    SignalerRucheIllisible(AFichier, lecture.Cause(AFichier, TailleMaximaleRuche));
    return TLecture::Illisible;
  }
  QJsonParseError erreur;
  const QJsonDocument document = QJsonDocument::fromJson(lecture.Octets, &erreur);
  if (erreur.error != QJsonParseError::NoError || !document.isObject()) return TLecture::Illisible;
  ARuche = document.object();
  return TLecture::Lue;
}

// The key's name as stored, found without regard to letter case; empty when missing.
QString CleTrouvee(const QJsonObject& ARuche, const QString& ACle) {
  for (auto it = ARuche.begin(); it != ARuche.end(); ++it)
    if (it.key().compare(ACle, Qt::CaseInsensitive) == 0 && it.value().isObject()) return it.key();
  return QString();
}

bool EcrireRuche(const QString& fichier, const QJsonObject& ruche);

bool Modifier(TypeRucheRegistre ARuche, const QString& ACle, const QString* ANom, const QString* AValeur) {
  const QString fichier = TMagasinRegistre::FichierRuche(ARuche);
  QJsonObject ruche;
  if (LireRuche(fichier, ruche) == TLecture::Illisible) return false;
  QString cle = CleTrouvee(ruche, ACle);
  // A key that is there already, with the value given: the hive stays as it is, unwritten (the program creates its
  // keys at every start, and a write waits for the disk).
  if (!cle.isEmpty() && (!ANom || ruche.value(cle).toObject().value(*ANom) == QJsonValue(*AValeur))) return true;
  if (cle.isEmpty()) cle = ACle;
  QJsonObject valeurs = ruche.value(cle).toObject();
  if (ANom) valeurs.insert(*ANom, *AValeur);
  ruche.insert(cle, valeurs);
  return EcrireRuche(fichier, ruche);
}

// Removes a value (ANom) or the whole key (none); the key goes when it is left without values.
bool Supprimer(TypeRucheRegistre ARuche, const QString& ACle, const QString* ANom) {
  const QString fichier = TMagasinRegistre::FichierRuche(ARuche);
  QJsonObject ruche;
  const TLecture lecture = LireRuche(fichier, ruche);
  if (lecture == TLecture::Illisible) return false;
  const QString cle = CleTrouvee(ruche, ACle);
  if (lecture == TLecture::Absente || cle.isEmpty()) return true;
  QJsonObject valeurs = ruche.value(cle).toObject();
  if (ANom && !valeurs.contains(*ANom)) return true;
  if (ANom) valeurs.remove(*ANom);
  if (!ANom || valeurs.isEmpty()) ruche.remove(cle);
  else ruche.insert(cle, valeurs);
  return EcrireRuche(fichier, ruche);
}

// Makes the folder and those missing above it with that mode, set after the creation so that no umask changes it;
// the folders there already are left as they are.
bool CreerDossiers(const QString& ADossier, mode_t AMode) {
  const QString dossier = QDir::cleanPath(QFileInfo(ADossier).absoluteFilePath());
  if (QFileInfo(dossier).isDir()) return true;
  const QString parent = QFileInfo(dossier).absolutePath();
  if (parent != dossier && !CreerDossiers(parent, AMode)) return false;
  const QByteArray chemin = QFile::encodeName(dossier);
  if (::mkdir(chemin.constData(), AMode) == 0) return ::chmod(chemin.constData(), AMode) == 0;
  return errno == EEXIST && QFileInfo(dossier).isDir();
}

bool EcrireRuche(const QString& fichier, const QJsonObject& ruche) {
  // The user's hive holds the user's own secrets (proxy passwords among them): readable by the user alone. The
  // machine's is read by every user.
  const bool utilisateur = fichier == TMagasinRegistre::FichierRuche(TypeRucheRegistre::Utilisateur);
  if (!CreerDossiers(QFileInfo(fichier).absolutePath(), utilisateur ? 0700 : 0755)) return false;
  QSaveFile f(fichier);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QFileDevice::Permissions lecture =
      utilisateur ? QFileDevice::Permissions() : QFileDevice::ReadGroup | QFileDevice::ReadOther;
  if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | lecture)) return false;
  f.write(QJsonDocument(ruche).toJson());
  return f.commit();
}
}  // namespace

QString TMagasinRegistre::RacineMachine() {
  const QString racine = qEnvironmentVariable("ORQ_RACINE_MACHINE");
  return QDir::isAbsolutePath(racine) ? QDir::cleanPath(racine) : QStringLiteral("/var/lib/talmeo");
}

bool TMagasinRegistre::CreerDossierMachine(const QString& ADossier) { return CreerDossiers(ADossier, 0755); }

QString TMagasinRegistre::FichierRuche(TypeRucheRegistre ARuche) {
  auto& e = EtatMagasin();
  QMutexLocker verrou(&e.Verrou);
  if (ARuche == TypeRucheRegistre::Machine)
    return e.Machine.isEmpty() ? RacineMachine() + QStringLiteral("/registre/machine.json") : e.Machine;
  if (!e.Utilisateur.isEmpty()) return e.Utilisateur;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/talmeo/registre.json");
}

void TMagasinRegistre::DefinirFichiers(const QString& AMachine, const QString& AUtilisateur) {
  auto& e = EtatMagasin();
  QMutexLocker verrou(&e.Verrou);
  e.Machine = AMachine;
  e.Utilisateur = AUtilisateur;
}

bool TMagasinRegistre::CleExiste(TypeRucheRegistre ARuche, const QString& ACle) {
  QJsonObject ruche;
  return LireRuche(FichierRuche(ARuche), ruche) == TLecture::Lue && !CleTrouvee(ruche, ACle).isEmpty();
}

bool TMagasinRegistre::LireValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom,
                                  QString& AValeur) {
  QJsonObject ruche;
  if (LireRuche(FichierRuche(ARuche), ruche) != TLecture::Lue) return false;
  const QString cle = CleTrouvee(ruche, ACle);
  if (cle.isEmpty()) return false;
  const QJsonValue valeur = ruche.value(cle).toObject().value(ANom);
  if (!valeur.isString()) return false;
  AValeur = valeur.toString();
  return true;
}

bool TMagasinRegistre::CreerCle(TypeRucheRegistre ARuche, const QString& ACle) {
  return Modifier(ARuche, ACle, nullptr, nullptr);
}

bool TMagasinRegistre::EcrireValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom,
                                    const QString& AValeur) {
  return Modifier(ARuche, ACle, &ANom, &AValeur);
}

QStringList TMagasinRegistre::NomsValeurs(TypeRucheRegistre ARuche, const QString& ACle) {
  QJsonObject ruche;
  if (LireRuche(FichierRuche(ARuche), ruche) != TLecture::Lue) return {};
  const QString cle = CleTrouvee(ruche, ACle);
  return cle.isEmpty() ? QStringList() : ruche.value(cle).toObject().keys();
}

QStringList TMagasinRegistre::NomsSousCles(TypeRucheRegistre ARuche, const QString& ACle) {
  QJsonObject ruche;
  if (LireRuche(FichierRuche(ARuche), ruche) != TLecture::Lue) return {};
  // Keys are written with or without their leading "\\": both name the same key.
  const auto sansRacine = [](QString ACheminCle) {
    while (ACheminCle.startsWith(u'\\')) ACheminCle.remove(0, 1);
    while (ACheminCle.endsWith(u'\\')) ACheminCle.chop(1);
    return ACheminCle;
  };
  const QString prefixe = sansRacine(ACle) + u'\\';
  QStringList noms;
  for (auto it = ruche.begin(); it != ruche.end(); ++it) {
    const QString cle = sansRacine(it.key());
    if (!it.value().isObject() || !cle.startsWith(prefixe, Qt::CaseInsensitive)) continue;
    const QString nom = cle.mid(prefixe.size()).section(u'\\', 0, 0);
    if (nom.isEmpty()) continue;
    const bool dejaLa = std::any_of(noms.cbegin(), noms.cend(),
                                    [&](const QString& n) { return n.compare(nom, Qt::CaseInsensitive) == 0; });
    if (!dejaLa) noms.append(nom);
  }
  std::sort(noms.begin(), noms.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return noms;
}

bool TMagasinRegistre::SupprimerValeur(TypeRucheRegistre ARuche, const QString& ACle, const QString& ANom) {
  return Supprimer(ARuche, ACle, &ANom);
}

bool TMagasinRegistre::SupprimerCle(TypeRucheRegistre ARuche, const QString& ACle) {
  return Supprimer(ARuche, ACle, nullptr);
}
