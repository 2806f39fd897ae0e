/*
 * Builds the filter text of the file dialogs and proposes a starting path for choosing a database
 * file. The filter text is made in one pass over the definitions: the pair for all files first,
 * then each definition's pair, with its group's pair placed before it where the group first
 * appears. The proposed path comes from the first recent base when the extension dictionary knows
 * a list of them that is not empty, otherwise from a Documents folder.
 */
#include "Application/Fichiers/GUISystemeFichiers.h"

#include "Application/Fichiers/DossierSpecial.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

void TypeDefinitionFiltre::Init(const QString& ATitre, const QString& AExtension, const QString& ATitreRegroupement) {
  Titre = ATitre;
  Extension = AExtension;
  TitreRegroupement = ATitreRegroupement;
}

const TypeDefinitionFiltre& TypeDefinitionsFiltre::Get(int32_t AIndex) const {
  // The bounds are checked here because QList::at raises nothing for a bad index.
  if (AIndex < 0 || AIndex >= FDefinitions.size())
    throw EListError(Format(QStringView(RtlTextes::IndexHorsLimites), {AIndex}));
  return FDefinitions.at(AIndex);
}

namespace {

// "*" and the extension of each definition from the first index on (of that group only, when one is given),
// joined by ";".
QString Motifs(const QList<TypeDefinitionFiltre>& definitions, qsizetype debut, const QString* groupe) {
  QStringList motifs;
  for (qsizetype i = debut; i < definitions.size(); ++i)
    if (!groupe || definitions.at(i).TitreRegroupement == *groupe) motifs.append(u'*' + definitions.at(i).Extension);
  return motifs.join(u';');
}

}  // namespace

bool TypeDefinitionsFiltre::TryContruireFiltreTous(TypeDefinitionFiltre& ADefinitionFiltre) const {
  // Emptied first, so that a caller answered false holds no stale filter. On success Extension
  // holds whole patterns, "*.orq;*.arch", where a plain definition holds ".orq": no other "*" may
  // be put before it.
  ADefinitionFiltre = TypeDefinitionFiltre();
  if (!FAvecFiltreTous || FDefinitions.size() < 2) return false;
  const QString motifs = Motifs(FDefinitions, 0, nullptr);
  ADefinitionFiltre.Titre = Format(u"%s (%s)", {I_GUISystemeFichiers_RS_TousLesFichiers.Texte(), motifs});
  ADefinitionFiltre.Extension = motifs;
  return true;
}

QString TypeDefinitionsFiltre::ConstruireChaineFiltre() const {
  QString resultat;
  TypeDefinitionFiltre tous;
  if (TryContruireFiltreTous(tous))
    resultat += Format(u"%s (%s)|%s|", {I_GUISystemeFichiers_RS_TousLesFichiers.Texte(), tous.Extension, tous.Extension});
  QSet<QString> groupesVus;
  for (qsizetype i = 0; i < FDefinitions.size(); ++i) {
    const TypeDefinitionFiltre& d = FDefinitions.at(i);
    // With .orq in group G, .txt in none and .arch in G, the pair "G (*.orq;*.arch)|*.orq;*.arch"
    // is written before that of .orq; at .arch the group is already seen and only the definition's
    // own pair follows. Searching from i on misses no member, since this is the group's first.
    if (!d.TitreRegroupement.isEmpty() && !groupesVus.contains(d.TitreRegroupement)) {
      groupesVus.insert(d.TitreRegroupement);
      const QString motifs = Motifs(FDefinitions, i, &d.TitreRegroupement);
      resultat += Format(u"%s (%s)|%s|", {d.TitreRegroupement, motifs, motifs});
    }
    resultat += Format(u"%s (*%s)|*%s", {d.Titre, d.Extension, d.Extension});
    if (i < FDefinitions.size() - 1) resultat += u'|';
  }
  return resultat;
}

namespace {

// Looks for the point in the file name alone, so that one in a folder name does not count:
// "/a.b/base" gives the empty text, "/a/base.orq" gives ".orq".
QString ExtensionDe(const QString& chemin) {
  const QString nom = QFileInfo(chemin).fileName();
  const qsizetype point = nom.lastIndexOf(u'.');
  return point < 0 ? QString() : nom.mid(point);
}

QString DossierDe(const QString& chemin) {
  const qsizetype separateur = chemin.lastIndexOf(u'/');
  return separateur < 0 ? QString() : chemin.left(separateur + 1);
}

}  // namespace

QString CheminInitialChoixBase(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve) {
  return CheminInitialChoixBaseDepuis(AExtension, APrefixe, AVideSiNonTrouve, TDossierSpecial::RacineDocumentsSysteme());
}

QString CheminInitialChoixBaseDepuis(const QString& AExtension, const QString& APrefixe, bool AVideSiNonTrouve,
                                     const QString& ADossierDocuments) {
  QString resultat;
  bool nonTrouve = false;
  IPtr<IGestionDernieresBasesOuvertes> dernieres;
  // The list is optional: when the dictionary does not know it, dernieres stays null and the
  // Documents folder is used.
  if (TSingletonDictionnaireExtensions::Connait(IGestionDernieresBasesOuvertes::IID))
    dernieres = TSingletonDictionnaireExtensions::Get<IGestionDernieresBasesOuvertes>(true);
  if (dernieres && dernieres->NombreBases() > 0) {
    resultat = dernieres->NomFichierBase(0);
    if (ExtensionDe(resultat).compare(AExtension, Qt::CaseInsensitive) != 0 && !QFileInfo::exists(resultat)) {
      resultat = DossierDe(resultat) + u'*' + AExtension;
      nonTrouve = true;
    }
  } else {
    QString documents = ADossierDocuments;
    if (!documents.endsWith(u'/')) documents += u'/';
    resultat = documents + APrefixe + u'*' + AExtension;
    nonTrouve = true;
  }
  const QString dossier = DossierDe(resultat);
  if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
    resultat += u'*' + AExtension;
    nonTrouve = true;
  }
  if (nonTrouve && AVideSiNonTrouve) return QString();
  return resultat;
}
