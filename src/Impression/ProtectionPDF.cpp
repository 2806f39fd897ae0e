#include "Impression/ProtectionPDF.h"

#include "Impression/FinitionPDF/ModuleFinitionPDF.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace {

// Built beside the console (src/AdminServeurOrq in a build tree) and installed beside it; the test programs, the
// fuzz targets and the benchmarks have that folder in their library search path.
constexpr char NomModuleFinitionPDF[] = "libOrqFinitionPDF.so";

// The module's entry points, each of the type its declaration gives; found once, the module never closed.
struct TModuleFinitionPDF {
  bool Charge = false;
  decltype(&::OrqVersionModuleFinitionPDF) Version = nullptr;
  decltype(&::OrqFinirPDF) Finir = nullptr;
};

QString& CheminModuleImpose() {
  static QString chemin;
  return chemin;
}

// The folders of the program's library search path (its run path, LD_LIBRARY_PATH, the system's), as the loader
// itself would search them. The module is looked for along it by path, not by its bare name: a sanitizer's
// interception of dlopen makes the loader search the sanitizer's own run path instead of the program's.
QStringList CheminRechercheProgramme() {
  QStringList dossiers;
  void* programme = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo taille;
  if (programme == nullptr || dlinfo(programme, RTLD_DI_SERINFOSIZE, &taille) != 0) return dossiers;
  // Dl_serinfo is followed by the paths it points to; allocated as the structure for its alignment.
  const std::unique_ptr<Dl_serinfo[]> info(new Dl_serinfo[taille.dls_size / sizeof(Dl_serinfo) + 1]);
  *info.get() = taille;
  if (dlinfo(programme, RTLD_DI_SERINFOSIZE, info.get()) != 0 || dlinfo(programme, RTLD_DI_SERINFO, info.get()) != 0)
    return dossiers;
  for (unsigned int i = 0; i < info[0].dls_cnt; ++i) dossiers.append(QString::fromLocal8Bit(info[0].dls_serpath[i].dls_name));
  return dossiers;
}

// The files the module may be: the one imposed, else beside the program, then along its search path.
QStringList EmplacementsModule() {
  if (!CheminModuleImpose().isEmpty()) return {CheminModuleImpose()};
  QStringList chemins{QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path()};
  chemins.append(CheminRechercheProgramme());
  for (QString& dossier : chemins) dossier += u'/' + QLatin1String(NomModuleFinitionPDF);
  chemins.removeDuplicates();
  return chemins;
}

template <class F>
bool ChargerPointEntree(void* AModule, const char* ANom, F& APointEntree) {
  APointEntree = reinterpret_cast<F>(dlsym(AModule, ANom));
  return APointEntree != nullptr;
}

// The first file that opens and whose table is of this build's version.
TModuleFinitionPDF OuvrirModule() {
  TModuleFinitionPDF module;
  for (const QString& chemin : EmplacementsModule()) {
    if (!QFileInfo::exists(chemin)) continue;
    void* m = dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m == nullptr) continue;
    module.Charge = ChargerPointEntree(m, "OrqVersionModuleFinitionPDF", module.Version) &&
                    ChargerPointEntree(m, "OrqFinirPDF", module.Finir) &&
                    module.Version() == VersionModuleFinitionPDF;
    if (module.Charge) return module;
    dlclose(m);
    module = {};
  }
  return module;
}

// Opened at the first finishing; a module that could not be opened is looked for again at the next one.
const TModuleFinitionPDF& ModuleFinitionPDF() {
  static std::mutex verrou;
  static TModuleFinitionPDF module;
  const std::lock_guard<std::mutex> garde(verrou);
  if (!module.Charge) module = OuvrirModule();
  return module;
}

void RecevoirPDF(void* AContexte, const char* AOctets, size_t ATaille) {
  *static_cast<QByteArray*>(AContexte) = QByteArray(AOctets, static_cast<qsizetype>(ATaille));
}

}  // namespace

void DefinirCheminModuleFinitionPDF(const QString& AChemin) { CheminModuleImpose() = AChemin; }

QString MotDePasseProprietairePDF() {
  static const QString alphabet = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
  QString motDePasse;
  for (int i = 0; i < 10; ++i)
    motDePasse += alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))];
  return motDePasse;
}

bool FinirPDF(const QByteArray& APdf, const TFinitionPDF& AFinition, QByteArray& ASortie) {
  const TModuleFinitionPDF& module = ModuleFinitionPDF();
  if (!module.Charge) throw EModuleFinitionPDF(ProtectionPDF_RS_ModuleIndisponible.Texte());
  // The owner password is never kept, and never the user password.
  QString proprietaire = AFinition.MotDePasseProprietaire;
  if (AFinition.Proteger)
    while (proprietaire.isEmpty() || proprietaire == AFinition.MotDePasseUtilisateur)
      proprietaire = MotDePasseProprietairePDF();
  const QByteArray auteur = AFinition.Auteur.toUtf8();
  const QByteArray producteur = AFinition.Producteur.toUtf8();
  const QByteArray utilisateur = AFinition.MotDePasseUtilisateur.toUtf8();
  const QByteArray proprietaireUtf8 = proprietaire.toUtf8();
  const TParametresFinitionPDF parametres{auteur.constData(),      producteur.constData(), AFinition.Proteger,
                                          utilisateur.constData(), proprietaireUtf8.constData(),
                                          AFinition.Imprimable,    AFinition.Modifiable,   AFinition.EncodageHexadecimal};
  QByteArray sortie;
  if (!module.Finir(APdf.constData(), static_cast<size_t>(APdf.size()), &parametres, &RecevoirPDF, &sortie)) return false;
  ASortie = std::move(sortie);
  return true;
}
