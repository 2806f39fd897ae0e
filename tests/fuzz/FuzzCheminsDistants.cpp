// Paths of a server's disk as the console builds and splits them with the server's delimiter, and the file names it
// makes from what a user types: any text (the input read as UTF-8).
// - chemins_distants: a path, then after a line end a name. The folder part and the name part make the path again,
//   the folder part ends with a delimiter (or is empty), a final delimiter added once is added once only and taken
//   away as the path's own, the extension is the name's end, the share of a UNC path begins it; a valid name joined
//   to the path is the joined path's name, its folder the path with its final delimiter.
// - nom_fichier_lisible: a name typed by a user made into a file name: none of ? * , " ~ / \ < > : | nor a control
//   character, no "..", never "." alone, and made again it stays as it is.

#include "Application/Fichiers/QzPath.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

#ifdef ORQ_FUZZ_NOM_FICHIER_LISIBLE

void LireNom(const QString& ATexte) {
  const QString nom = NomFichierLisible(ATexte);
  const QString interdits = QStringLiteral("?*,\"~/\\<>:|");
  for (const QChar c : nom) Verifier(c.category() != QChar::Other_Control && !interdits.contains(c));
  Verifier(!nom.contains(QStringLiteral("..")) && nom != QStringLiteral("."));
  Verifier(NomFichierLisible(nom) == nom);
}

#else

namespace cd = chemins_distants;

bool FinitParDelimiteur(const QString& AChemin) { return AChemin.endsWith(u'/') || AChemin.endsWith(u'\\'); }

void LireChemin(const QString& AChemin, const QString& ANom) {
  const QString dossier = cd::Dossier(AChemin);
  const QString fichier = cd::NomFichier(AChemin);
  Verifier(dossier + fichier == AChemin);
  Verifier(cd::NomFichier(dossier).isEmpty());
  const QString avec = cd::AvecBarreFinale(AChemin);
  Verifier(AChemin.isEmpty() ? avec.isEmpty() : (FinitParDelimiteur(avec) && avec.startsWith(AChemin)));
  Verifier(cd::AvecBarreFinale(avec) == avec);
  Verifier(cd::SansBarreFinale(avec) == cd::SansBarreFinale(AChemin));
  const QString extension = cd::Extension(AChemin);
  Verifier(fichier.endsWith(extension) && (extension.isEmpty() || extension.startsWith(u'.')));
  Verifier(cd::ChangerExtension(AChemin, extension) == AChemin);
  const QString partage = cd::PartieePartage(AChemin);
  Verifier(partage.isEmpty() || (AChemin.startsWith(partage) && cd::PartieePartage(partage) == partage));
  if (AChemin.isEmpty() || ANom.isEmpty() || !cd::NomValide(ANom)) return;
  const QString joint = cd::Joindre(AChemin, ANom);
  Verifier(cd::NomFichier(joint) == ANom && cd::Dossier(joint) == avec);
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
#ifdef ORQ_FUZZ_NOM_FICHIER_LISIBLE
  LireNom(texte);
#else
  const qsizetype fin = texte.indexOf(u'\n');
  LireChemin(fin < 0 ? texte : texte.left(fin), fin < 0 ? QString() : texte.mid(fin + 1));
#endif
  return 0;
}
