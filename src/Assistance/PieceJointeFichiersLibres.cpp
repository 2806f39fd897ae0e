#include "Assistance/PieceJointeFichiersLibres.h"

#include "Application/Fichiers/QzZipFile.h"
#include "Assistance/QzUnZipper.h"
#include "Assistance/QzZipper.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Copies the whole file into the device, by blocks; false when it cannot be read or written whole.
bool CopierFichier(const QString& AChemin, QIODevice* AFlux) {
  QFile fichier(AChemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  while (!fichier.atEnd()) {
    const QByteArray bloc = fichier.read(TQzZipFile::TailleBloc);
    if (bloc.isEmpty() || AFlux->write(bloc) != bloc.size()) return false;
  }
  return true;
}

// A device that keeps nothing and counts what it is given.
class TCompteurOctets : public QIODevice {
 public:
  TCompteurOctets() { open(QIODevice::WriteOnly); }
  int64_t Compte() const { return FCompte; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 ATaille) override {
    FCompte += ATaille;
    return ATaille;
  }

 private:
  int64_t FCompte = 0;
};

// Deflate never shrinks data more than 1032 times: a set whose files together pass this many bytes cannot fit.
constexpr int64_t RapportCompressionMax = 1032;
// What an archive adds to its entries' data, at most, per entry (local and central headers, with their extra
// fields, twice the name) and once (the end records).
constexpr int64_t SurcoutEntree = 256;
constexpr int64_t SurcoutArchive = 256;

}  // namespace

QString TPieceJointeFichierLibre::GetLibelle() { return QFileInfo(FCheminFichier).fileName(); }

bool TPieceJointeFichierLibre::EcrireDansFlux(QIODevice* AFlux) {
  try {
    return CopierFichier(FCheminFichier, AFlux);
  } catch (const Exception&) {
    return false;
  }
}

TPieceJointeFichiersLibres::TPieceJointeFichiersLibres() : TObjetInterfacable(TLiberation::AuDernierRelease) {
  const QString tous = PieceJointeFichiersLibres_RS_FiltreFichierTous;
  const std::pair<const TTexteUtilisateur*, const char*> types[] = {
      {&PieceJointeFichiersLibres_RS_FiltreFichierTXT, ".txt"}, {&PieceJointeFichiersLibres_RS_FiltreFichierCSV, ".csv"},
      {&PieceJointeFichiersLibres_RS_FiltreFichierXML, ".xml"}, {&PieceJointeFichiersLibres_RS_FiltreFichierZIP, ".zip"},
      {&PieceJointeFichiersLibres_RS_FiltreFichierRAR, ".rar"}, {&PieceJointeFichiersLibres_RS_FiltreFichierPNG, ".png"},
      {&PieceJointeFichiersLibres_RS_FiltreFichierBMP, ".bmp"}, {&PieceJointeFichiersLibres_RS_FiltreFichierJPG, ".jpg"},
      {&PieceJointeFichiersLibres_RS_FiltreFichierDOC, ".doc"}, {&PieceJointeFichiersLibres_RS_FiltreFichierXLS, ".xls"},
      {&PieceJointeFichiersLibres_RS_FiltreFichierPDF, ".pdf"}};
  QList<TypeDefinitionFiltre> definitions;
  for (const auto& [titre, extension] : types)
    definitions << TypeDefinitionFiltre::Create(titre->Texte(), QString::fromLatin1(extension), tous);
  FFiltres = TypeDefinitionsFiltre::Create(definitions, false);
}

bool TPieceJointeFichiersLibres::GetCochee() {
  for (const auto& fichier : FFichiers)
    if (fichier->GetCochee()) return true;
  return false;
}

void TPieceJointeFichiersLibres::AjouterFichierLibre(const QString& ACheminFichier) {
  const QString suffixe = QFileInfo(ACheminFichier).suffix();
  if (suffixe.isEmpty()) return;
  const QString extension = u'.' + suffixe;
  bool admise = false;
  for (const TypeDefinitionFiltre& definition : FFiltres.FDefinitions)
    admise = admise || definition.Extension.compare(extension, Qt::CaseInsensitive) == 0;
  if (!admise) return;
  for (const auto& fichier : FFichiers) {
    if (fichier->GetNomFichier() == ACheminFichier) {
      fichier->SetCochee(true);
      return;
    }
  }
  FFichiers << IPtr<IPieceJointeCourrierAssistance>(CreerInterface<TPieceJointeFichierLibre>(ACheminFichier).get());
}

void TPieceJointeFichiersLibres::RetirerFichierLibre(const QString& ACheminFichier) {
  for (const auto& fichier : FFichiers) {
    if (fichier->GetNomFichier() == ACheminFichier) {
      fichier->SetCochee(false);
      return;
    }
  }
}

QString TPieceJointeFichiersLibres::NomEntreeLibre(const QString& ANom, const QStringList& ANomsPris) {
  if (!ANomsPris.contains(ANom, Qt::CaseInsensitive)) return ANom;
  const qsizetype point = ANom.lastIndexOf(u'.');
  const QString base = point > 0 ? ANom.left(point) : ANom;
  const QString extension = point > 0 ? ANom.mid(point) : QString();
  for (int n = 2;; ++n) {
    const QString nom = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
    if (!ANomsPris.contains(nom, Qt::CaseInsensitive)) return nom;
  }
}

bool TPieceJointeFichiersLibres::EstArchiveUnique() {
  if (FFichiers.size() != 1 || QFileInfo(FFichiers.first()->GetNomFichier()).suffix().toUpper() != u"ZIP") return false;
  try {
    const auto unzipper = CreerInterface<TQzUnZipper>();
    unzipper->Ouvrir(FFichiers.first()->GetNomFichier());
    return unzipper->NombreFichiers() >= 1;
  } catch (const Exception&) {
    return false;
  }
}

bool TPieceJointeFichiersLibres::EcrireDansFlux(QIODevice* AFlux) {
  try {
    return EcrireContenu(AFlux);
  } catch (const Exception&) {
    return false;
  }
}

bool TPieceJointeFichiersLibres::EcrireContenu(QIODevice* AFlux) {
  if (EstArchiveUnique() && CopierFichier(FFichiers.first()->GetNomFichier(), AFlux)) return true;
  bool tousLus = true;
  int lus = 0;
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->OuvrirFlux(AFlux);
  QStringList noms;
  for (const auto& fichier : FFichiers) {
    if (!fichier->GetCochee()) continue;
    // The entry goes even when the file cannot be read, empty then; a file that can is read by blocks as the
    // archive is written, never whole in memory.
    // Two files of one name from different folders get distinct entries: equal names would overwrite each
    // other when the support extracts the archive.
    const QString nom = NomEntreeLibre(fichier->GetLibelle(), noms);
    noms << nom;
    const QString chemin = fichier->GetNomFichier();
    if (QFile(chemin).open(QIODevice::ReadOnly)) {
      zipper->AjouterFichier(chemin, nom);
      ++lus;
    } else {
      tousLus = false;
      zipper->AjouterOctets(nom, QByteArray());
    }
  }
  zipper->Fermer();
  return tousLus && lus > 0;
}

bool TPieceJointeFichiersLibres::TailleCompresseeAcceptable() {
  // The sizes the file system gives first: a set small enough fits whatever the compression, one too large
  // cannot fit whatever it is; only between the two is the archive made, streamed into a counter.
  int64_t brute = 0;
  int64_t entrees = 0;
  for (const auto& fichier : FFichiers) {
    if (!fichier->GetCochee()) continue;
    const QFileInfo info(fichier->GetNomFichier());
    brute += info.isFile() ? info.size() : 0;
    ++entrees;
  }
  if (brute + brute / 1024 + entrees * SurcoutEntree + SurcoutArchive <= TailleMax) return true;
  if (brute / RapportCompressionMax > TailleMax) return false;
  TCompteurOctets compteur;
  EcrireDansFlux(&compteur);
  return TailleAcceptable(compteur.Compte());
}
