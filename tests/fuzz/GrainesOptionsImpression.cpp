// The seeds of the print options' target: the bags the options write, as the settings keep them, and an older bag
// with its image keys nested and a password.

#include "Impression/OptionsImpression.h"
#include "Serialisation/Objets/Proprietes.h"
#include "Serialisation/Objets/SauvegardeurXML.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Builds three property bags and saves each one as an XML document of its own, in the folder
// options_impression under racine. Two bags are filled by the EcrireProps of the option classes,
// so those seeds follow whatever these classes write; the third is filled by hand, key by key. The
// number passed with each bag only names its file.
void EcrireGraineOptions(const QString& racine, int numero, const TProprietes& props) {
  TDocumentXml document;
  TSauvegardeurXML::EcrireXML(props, document.CreerRacine(u"Proprietes"));
  const QByteArray octets = document.Enregistrer();
  QDir().mkpath(racine + QStringLiteral("/options_impression"));
  QFile fichier(QStringLiteral("%1/options_impression/graine-%2").arg(racine).arg(numero));
  // The write is tried only once the file is open, and a short write counts as a failure. Either
  // way a message goes to stderr and the next seed is still attempted.
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

}  // namespace

void GrainesOptionsImpression(const QString& racine) {
  using V = TProprietes::TypeValeurProp;
  TProprietes rapport;
  TOptionsRapport options;
  options.Pied = QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Ligne 2")};
  options.EcrireProps(rapport);
  EcrireGraineOptions(racine, 0, rapport);
  TProprietes imprimable;
  // Nothing is set here, so this seed holds what EcrireProps gives for default options, while the
  // report above has two footer lines.
  const TOptionsImprimable optionsImprimable;
  optionsImprimable.EcrireProps(imprimable);
  EcrireGraineOptions(racine, 1, imprimable);
  TProprietes ancien;
  ancien.Ajouter(QStringLiteral("ImageHTML.FormatDocument"), V::DeInteger(3));
  ancien.Ajouter(QStringLiteral("ImageHTML.TailleDocumentPersonnaliseX"), V::DeInteger(10000));
  ancien.Ajouter(QStringLiteral("PDFMdP"), V::DeString(QStringLiteral("ancien")));
  ancien.Ajouter(QStringLiteral("Pied.IdentModelePied"), V::DeInteger(-1));
  ancien.Ajouter(QStringLiteral("Entete.IdentModeleEnteteEtablissement"), V::DeCardinal(7));
  EcrireGraineOptions(racine, 2, ancien);
}
