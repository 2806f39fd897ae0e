// Builds the console's resource module from the list of its user texts (scripts/lister-textes-utilisateur.py):
// the French translation base, the module's version (the program's) and the language file that names the module,
// all three beside the program.
//
//   GenererModuleRessources DOSSIER PROGRAMME
//
// The base is read back through the translation dictionary before it is written: a text that the base would give
// otherwise than the program's own (line breaks, or a name given two texts) is left out, so that the program keeps
// its source text for it.

#include "Application/ModuleRessources.h"
#include "Application/Langues/PreferencesLinguistiques.h"
#include "Application/Langues/Traduction.h"
#include "Application/Version.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <cstdio>
#include <vector>

namespace {
struct TypeTexteListe {
  const char* Nom;
  const char16_t* Texte;
};

#define ORQ_TEXTE_LISTE(Nom, Texte) {#Nom, u"" Texte},
const TypeTexteListe TextesListes[] = {
#include "textes-utilisateur.inc"
};
#undef ORQ_TEXTE_LISTE

const QByteArray NomBases = QByteArrayLiteral("CHAINES");

// One text per name; a name given two different texts is no text of the base.
std::vector<TypeEntreeTableNoms> TableTextes() {
  std::vector<TypeEntreeTableNoms> table;
  QHash<QString, qsizetype> indices;
  QSet<QString> ambigus;
  for (const TypeTexteListe& t : TextesListes) {
    const QString nom = QString::fromLatin1(t.Nom), texte = QString::fromUtf16(t.Texte);
    if (const auto i = indices.constFind(nom); i != indices.cend()) {
      if (table[*i].Texte != texte) ambigus.insert(nom);
      continue;
    }
    indices.insert(nom, static_cast<qsizetype>(table.size()));
    table.push_back({nom, texte, nullptr});
  }
  std::erase_if(table, [&ambigus](const TypeEntreeTableNoms& e) { return ambigus.contains(e.Nom); });
  for (TypeEntreeTableNoms& e : table) e.IdRessource = &e;
  return table;
}

QByteArray Base(const std::vector<TypeEntreeTableNoms>& ATable, const QSet<QString>& AExclus) {
  QString base;
  for (const TypeEntreeTableNoms& e : ATable)
    if (!AExclus.contains(e.Nom))
      base += QStringLiteral("<chaine cle=\"%1\">%2</chaine>\r\n").arg(e.Nom, EchapperXml(e.Texte, true));
  return base.toUtf8();
}

QList<TypeRessourceModule> Ressources(const QByteArray& ABase) { return {{NomBases, IdLangueFrancais, ABase}}; }

// The texts that the dictionary reads from the base otherwise than from the program's names table.
QSet<QString> TextesDivergents(const std::vector<TypeEntreeTableNoms>& ATable, const QByteArray& ABase) {
  const TModuleRessourcesCharge module(QStringLiteral("verification"), Ressources(ABase));
  const IPtr<TDictionnaireTraductions> dictionnaire = CreerInterface<TDictionnaireTraductions>(&module, ATable, false);
  QSet<QString> divergents;
  for (const TypeEntreeTableNoms& e : ATable)
    if (dictionnaire->GetTraductionRessource(e.IdRessource, nullptr) != e.Texte) divergents.insert(e.Nom);
  return divergents;
}

bool Ecrire(const QString& AFichier, const QByteArray& AOctets) {
  QSaveFile fichier(AFichier);
  if (fichier.open(QIODevice::WriteOnly) && fichier.write(AOctets) == AOctets.size() && fichier.commit()) return true;
  std::fprintf(stderr, "Impossible d'écrire %s : %s\n", qUtf8Printable(AFichier), qUtf8Printable(fichier.errorString()));
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "Usage : GenererModuleRessources DOSSIER PROGRAMME\n");
    return 2;
  }
  const QDir dossier(QString::fromLocal8Bit(argv[1]));
  const QString programme = QString::fromLocal8Bit(argv[2]);
  const QString nomModule = programme + QStringLiteral(".ressources");

  const std::vector<TypeEntreeTableNoms> table = TableTextes();
  QSet<QString> exclus = TextesDivergents(table, Base(table, {}));
  const QByteArray base = Base(table, exclus);
  // Elements are read one by one: leaving some out changes nothing of the others.
  if (!TextesDivergents(table, base).isEmpty()) {
    std::fprintf(stderr, "La base de traduction ne redonne pas les textes du programme.\n");
    return 1;
  }
  const QString langues = QStringLiteral(
                              "; The console's resource module and its languages.\r\n[Module_FR]\r\nFichier=%1\r\n"
                              "Langues=%2\r\n")
                              .arg(nomModule)
                              .arg(IdLangueFrancais);
  if (!Ecrire(dossier.filePath(nomModule), TModuleRessourcesCharge::Encoder(Ressources(base))) ||
      !Ecrire(FichierVersionDe(dossier.filePath(nomModule)), VersionExecutable().EnChaine().toUtf8() + '\n') ||
      !Ecrire(dossier.filePath(programme + QStringLiteral(".lng")), langues.toUtf8()))
    return 1;
  std::printf("%s : %lld textes, %lld laissés au programme\n", qUtf8Printable(nomModule),
              static_cast<long long>(table.size()) - exclus.size(), static_cast<long long>(exclus.size()));
  return 0;
}
