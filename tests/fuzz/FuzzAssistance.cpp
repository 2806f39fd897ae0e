// What the support side reads from outside: the support web service's answers to an upload and to the mail
// (JSON), archives that a user attaches (opened, listed, selected by masks, read), and the file masks themselves
// against entry names. The first byte chooses. A bad input may raise the zip error, never anything else.

#include "Assistance/GestionContactAssistance.h"
#include "Assistance/QzUnZipper.h"
#include "OutilsFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void LireReponses(const QByteArray& octets) {
  TResultatContactAssistance resultat;
  TPieceJointeAssistance piece;
  piece.NomFichier = QStringLiteral("a.txt");
  TGestionContactAssistance::LireReponseUpload(octets, piece, resultat);
  resultat.SetMessageSucces(QStringLiteral("S"));
  if (!resultat.GetTexte().startsWith(QStringLiteral("S"))) std::abort();
  try {
    TGestionContactAssistance::LireReponseMail(octets);
  } catch (const Exception&) {
  }
}

void LireArchive(TEntreeFuzz& entree) {
  const uint8_t longueurMasque = entree.Octet() % 32;
  QByteArray reste = entree.Reste();
  const QString masques = QString::fromUtf8(reste.left(longueurMasque));
  reste.remove(0, longueurMasque);
  QBuffer tampon(&reste);
  tampon.open(QIODevice::ReadOnly);
  const auto unzipper = CreerInterface<TQzUnZipper>();
  try {
    unzipper->OuvrirFlux(&tampon);
  } catch (const EZipException&) {
    return;
  }
  unzipper->Selectionner(masques, false);
  for (const int32_t index : unzipper->IndexSelectionnes()) {
    if (index < 0 || index >= unzipper->NombreFichiers()) std::abort();
    if (!unzipper->EstSelectionne(index)) std::abort();
  }
  QBuffer sortie;
  sortie.open(QIODevice::WriteOnly);
  for (int32_t i = 0; i < unzipper->NombreFichiers() && i < 16; ++i) {
    unzipper->NomFichier(i);
    try {
      unzipper->LireIndexVersFlux(i, &sortie);
    } catch (const EZipException&) {
    }
  }
}

void ComparerMasques(const QByteArray& octets) {
  const qsizetype milieu = octets.indexOf('\n');
  const QString masques = QString::fromUtf8(milieu < 0 ? octets : octets.left(milieu));
  const QString nom = milieu < 0 ? QString() : QString::fromUtf8(octets.mid(milieu + 1));
  const bool liste = CorrespondMasquesZip(masques, nom, false);
  CorrespondMasquesZip(masques, nom, true);
  // A list of one piece is that piece.
  if (!masques.contains(u';') && liste != (!masques.trimmed().isEmpty() && CorrespondMasqueZip(masques.trimmed(), nom, false)))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  TEntreeFuzz entree(donnees, taille);
  switch (entree.Octet() % 3) {
    case 0: LireReponses(entree.Reste()); break;
    case 1: LireArchive(entree); break;
    default: ComparerMasques(entree.Reste()); break;
  }
  return 0;
}
