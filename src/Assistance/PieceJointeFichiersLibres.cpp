#include "Assistance/PieceJointeFichiersLibres.h"

#include "Application/Fichiers/QzZipFile.h"
#include "Assistance/QzUnZipper.h"
#include "Assistance/QzZipper.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// The whole file, in blocks; false when it cannot be read whole.
bool LireFichier(const QString& AChemin, QByteArray& AContenu) {
  AContenu.clear();
  QFile fichier(AChemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  while (!fichier.atEnd()) {
    const QByteArray bloc = fichier.read(TQzZipFile::TailleBloc);
    if (bloc.isEmpty()) return false;
    AContenu += bloc;
  }
  return true;
}

bool Ecrire(QIODevice* AFlux, const QByteArray& AContenu) { return AFlux->write(AContenu) == AContenu.size(); }

}  // namespace

QString TPieceJointeFichierLibre::GetLibelle() { return QFileInfo(FCheminFichier).fileName(); }

bool TPieceJointeFichierLibre::EcrireDansFlux(QIODevice* AFlux) {
  try {
    QByteArray contenu;
    return LireFichier(FCheminFichier, contenu) && Ecrire(AFlux, contenu);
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

bool TPieceJointeFichiersLibres::CopierArchiveUnique(QIODevice* AFlux) {
  if (FFichiers.size() != 1 || QFileInfo(FFichiers.first()->GetNomFichier()).suffix().toUpper() != u"ZIP") return false;
  QByteArray contenu;
  if (!LireFichier(FFichiers.first()->GetNomFichier(), contenu)) return false;
  try {
    QBuffer tampon(&contenu);
    tampon.open(QIODevice::ReadOnly);
    const auto unzipper = CreerInterface<TQzUnZipper>();
    unzipper->OuvrirFlux(&tampon);
    if (unzipper->NombreFichiers() < 1) return false;
  } catch (const Exception&) {
    return false;
  }
  return Ecrire(AFlux, contenu);
}

bool TPieceJointeFichiersLibres::EcrireDansFlux(QIODevice* AFlux) {
  try {
    return EcrireContenu(AFlux);
  } catch (const Exception&) {
    return false;
  }
}

bool TPieceJointeFichiersLibres::EcrireContenu(QIODevice* AFlux) {
  if (CopierArchiveUnique(AFlux)) return true;
  bool tousLus = true;
  int lus = 0;
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->OuvrirFlux(AFlux);
  QStringList noms;
  for (const auto& fichier : FFichiers) {
    if (!fichier->GetCochee()) continue;
    QBuffer tampon;
    tampon.open(QIODevice::ReadWrite);
    const bool lu = fichier->EcrireDansFlux(&tampon);
    tousLus = tousLus && lu;
    if (lu) ++lus;
    // The entry goes even when reading failed, with what was read.
    const QString nom = NomEntreeLibre(fichier->GetLibelle(), noms);
    noms << nom;
    zipper->AjouterOctets(nom, tampon.data());
  }
  zipper->Fermer();
  return tousLus && lus > 0;
}

bool TPieceJointeFichiersLibres::TailleCompresseeAcceptable() {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  EcrireDansFlux(&tampon);
  return TailleAcceptable(tampon.size());
}
