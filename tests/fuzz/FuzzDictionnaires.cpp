// User dictionary files and checked texts from outside bytes. The first byte chooses: even, the rest is a
// dictionary file, read, written back with its header first and read again, which must give the same header
// and words; odd, the rest is UTF-8 text checked by the spell checker (when a French dictionary is installed),
// whose errors must lie inside the text.

#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

ITalmeoSpellChecker* CorrecteurFuzz() {
  static ITalmeoSpellChecker* correcteur = [] {
    IPtr<ITalmeoSpellChecker> c = CreerInterface<TMSTalmeoSpellChecker>(QStringLiteral("/nonexistent/Spelling/"));
    c->ChoisirLangue(QStringLiteral("fr-FR"));
    return c.Detacher();
  }();
  return correcteur;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  if ((donnees[0] & 1) == 0) {
    TFileDicObj dico;
    dico.ReadBytes(octets);
    const QString enTete = dico.DicFileHeaderLangID;
    const QStringList mots = dico.FileLines;
    if (!enTete.isEmpty()) dico.FileLines.prepend(enTete);
    TFileDicObj relu;
    relu.ReadBytes(dico.WriteBytes());
    if (relu.DicFileHeaderLangID != enTete || relu.FileLines != mots) std::abort();
    return 0;
  }
  ITalmeoSpellChecker* correcteur = CorrecteurFuzz();
  if (!correcteur->EstPret()) return 0;
  const QString texte = QString::fromUtf8(octets);
  QList<TSpellingErrorRec> erreurs;
  if (!correcteur->Verifier(texte, erreurs)) std::abort();
  for (const TSpellingErrorRec& e : erreurs)
    if (e.Length == 0 || e.Start + e.Length > static_cast<uint32_t>(texte.size())) std::abort();
  return 0;
}
