// The stream of a client/server table, read into a table (empty, or already holding an article) as a peer's
// bytes would be; then the table must be consistent (every article with an identifier found through the
// identifier index) and write itself again.

#include "OutilsFuzz.h"

#include "../Reseau/NetXiEssai.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet();
  QByteArray octets = entree.Reste();
  TXiFiches table;
  if (choix & 1) table.Ajouter(TypeFiche{7, QStringLiteral("présent"), 1});
  TNetFiches flux(&table);
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    try {
      flux.Deserialiser(formateur->CommeIFormatter(), TFSTout::Classe());
    } catch (const Exception& e) {
      (void)e.Message().size();
    }
  }
  for (uint32_t n : table.GetNumeros()) {
    const uint32_t ident = table.IdentDeNumero(n);
    if (ident != 0 && table.NumeroDeIdent(ident) != n) std::abort();
  }
  QByteArray sortie;
  QBuffer tampon(&sortie);
  tampon.open(QIODevice::WriteOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  try {
    flux.Serialiser(formateur->CommeIFormatter(), TFSTout::Classe());
  } catch (const Exception& e) {
    (void)e.Message().size();
  }
  return 0;
}
