// The seeds of the application layer's readers: files and texts as the program writes them.

#include "Application/ModuleRessources.h"
#include "Application/Fichiers/ErreursExtractionArchive.h"
#include "Application/Fichiers/QzZipFile.h"
#include "Application/Version.h"
#include "OutilsFuzz.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>

// Makes sample inputs for five fuzz targets and writes them below racine, one numbered file per
// input. An input is a choice byte from Octet followed by a payload. The helpers build payloads in
// memory with the program's own writers, except the archive, which passes through a temporary file
// in racine. The counter restarts at zero for each target, so an input's position in its list is
// its file number. The zip target comes last: its helper needs racine to exist, and the earlier
// writes create it.
void GrainesApplication(const QString& racine);

namespace {

// WriteOnly truncates, so a new run replaces the file of the same number. A failure is reported on
// stderr and the run goes on with the next input.
void Ecrire(const QString& racine, const char* cible, int numero, const QByteArray& octets) {
  QDir().mkpath(racine + u'/' + QLatin1String(cible));
  // The two-string arg fills %1 and %2 together, which leaves %3 for the number: "zip" and 2 give
  // zip/graine-2 under racine.
  QFile fichier(QStringLiteral("%1/%2/graine-%3").arg(racine, QLatin1String(cible)).arg(numero));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

// A settings file with one section, as a store writes it.
QByteArray FichierParametres() {
  // The root and the section carry separate VERSION attributes, 2025.0.1.0 for the one and 1 for
  // the other.
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  TXMLUtils::AffecterAttribut(document->Racine(), u"VERSION", QStringLiteral("2025.0.1.0"));
  const TNoeudXml section = TXMLUtils::AjouterNoeudFils(document->Racine(), u"RechercheFichiers");
  TXMLUtils::AffecterAttribut(section, u"VERSION", QStringLiteral("1"));
  TXMLUtils::AjouterNoeudTexte(section, u"HistoRepertoires", QStringLiteral("/srv/bases"));
  return TXMLUtils::OctetsFichier(*document);
}

// A journal with two older files listed and three events.
QByteArray FichierJournal() {
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const TNoeudXml precedents = TXMLUtils::AjouterNoeudFils(document->Racine(), u"JOURNAUXPRECEDENTS");
  // INDICEMAX equals the highest suffix among the JOURNAL entries below, which are listed from 2
  // down to 1.
  TXMLUtils::AffecterAttribut(precedents, u"INDICEMAX", QStringLiteral("2"));
  TXMLUtils::AjouterNoeudTexte(precedents, u"JOURNAL", QStringLiteral("JournalOperations_2.xml"));
  TXMLUtils::AjouterNoeudTexte(precedents, u"JOURNAL", QStringLiteral("JournalOperations_1.xml"));
  const TNoeudXml evenements = TXMLUtils::AjouterNoeudFils(document->Racine(), u"EVENTS");
  for (int i = 0; i < 3; ++i) {
    const TNoeudXml evenement = TXMLUtils::AjouterNoeudFils(evenements, u"EVENT");
    // Event 0 is HIST with STATUT 0; events 1 and 2 are TRACE with STATUT 1 and 2.
    TXMLUtils::AjouterNoeudTexte(evenement, u"CATEGORIE", i ? QStringLiteral("TRACE") : QStringLiteral("HIST"));
    TXMLUtils::AjouterNoeudInt(evenement, u"STATUT", i);
    TXMLUtils::AjouterNoeudTexte(evenement, u"MESSAGE", QStringLiteral("Événement %1").arg(i));
    TXMLUtils::AjouterNoeudTexte(evenement, u"DATE", QStringLiteral("2026-03-05T14:07:09.120+01:00"));
  }
  return TXMLUtils::OctetsFichier(*document);
}

QByteArray VersionXml() {
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"Produit");
  TypeVersion{2025, 0, 1, 3}.SerialiserDansXml(document->Racine());
  return document->Enregistrer();
}

QByteArray VersionFormateur() {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    // The block destroys the formatter before tampon is read, so anything it still writes at its
    // end is included.
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    TypeVersion{2025, 1, 3}.Serialiser(static_cast<IBinaryFormatter*>(formateur.get()));
  }
  return tampon.data();
}

// An archive of three entries (deflated, stored, a UTF-8 name), as the program writes it.
QByteArray ArchiveZip(const QString& racine) {
  // TQzZipFile writes to a path here, hence a real file that is read back and then deleted.
  const QString chemin = racine + QStringLiteral("/exemple.zip");
  {
    TQzZipFile zip;
    zip.Open(chemin, TZipMode::zmWrite);
    // 303 bytes, nearly all the same letter, give the deflater something to shorten.
    zip.AddDonnees(QByteArray(300, 'a') + "fin", QStringLiteral("dossier/texte.txt"));
    zip.AddDonnees("brut", QStringLiteral("brut.bin"), TZipCompression::zcStored);
    zip.AddDonnees("é", QStringLiteral("Été/Résumé.txt"));
    zip.Close();
  }
  QFile fichier(chemin);
  // An unreadable file yields an empty array and does not stop the run.
  const QByteArray octets = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  // remove() closes the file before deleting it, so no archive stays beside the target
  // directories.
  fichier.remove();
  return octets;
}

QByteArray ErreurVersion() {
  // Kept ahead of EcrireInterface, which receives the error as a plain IResultat and not as its
  // concrete class.
  DeclarerMetaInfoErreursExtractionArchive();
  const IPtr<IResultat> erreur(IPtr<TResultat>(
      CreerInterface<TErreurExtracteurVersionNonSupportee>(TypeVersion{2026, 1}, TypeVersion{2025, 3})));
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    formateur->EcrireInterface(erreur.get(), nullptr);
  }
  return tampon.data();
}

}  // namespace

void GrainesApplication(const QString& racine) {
  int n = 0;
  for (const QByteArray& g : {Octet(0) + FichierParametres(), Octet(0x80) + FichierJournal(),
                              Octet(1) + QByteArray("<a><b>t</b><!-- c --><c/></a>"), Octet(2) + VersionXml(),
                              Octet(3) + FichierParametres()})
    Ecrire(racine, "xml_application", n++, g);
  n = 0;
  for (const QByteArray& g :
       {Octet(0) + FichierParametres(), Octet(1) + FichierJournal(), Octet(6) + FichierJournal(),
        Octet(2) + QByteArray(" PaysDistribution=Belgique \r\n"),
        Octet(3) + QByteArray("{\"SOFTWARE\\\\Talmeo\\\\SurchargeRepertoiresWindows\":"
                              "{\"CSIDL_COMMON_APPDATA\":\"/srv/talmeo\"}}"),
        Octet(4) + QByteArray("7.0.2.0\n")})
    Ecrire(racine, "fichiers_application", n++, g);
  n = 0;
  // The command lines hold zero bytes between arguments. QByteArray would stop at the first one
  // without the length 59, which must follow any change of the text; QByteArrayLiteral takes the
  // length from the literal. The literals are split before 127 and 49700 because the digits would
  // otherwise join the octal escape: \0127 reads as \012 and then 7.
  for (const QByteArray& g :
       {Octet(0) + QByteArray("2025.0.1 build 7"), Octet(5) + TypeVersion{2025, 1}.EnOctets(),
        Octet(5) + TypeVersion{3, 1, 255}.EnOctets(), Octet(10) + VersionFormateur(),
        Octet(1) + QByteArray("D:NO_ACCESS_CONTROL"), Octet(0x81) + QByteArray("D:(A;;GA;;;WD)(D;;GW;;;AN)(A;;0x1F01FF;;;S-1-5-32-544)"),
        Octet(2) + QByteArray("O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;;FR;;;AU)"),
        Octet(3) + QByteArray("/opt/orq/AdminServeurOrq\0-instance\0essai\0-env\0Staging\0--\0-x", 59),
        Octet(4) + QByteArrayLiteral("/opt/orq/AdminServeurOrq\0-AdminDistance\0-AdresseServeur\0" "127.0.0.1\0"
                                     "-PortServeur\0" "49700\0-ForcerSuffixeXFCGApp\0essai"),
        Octet(3) + QByteArrayLiteral("/opt/orq/AdminServeurOrq\0CONFIG_ADMIN_WINDOWS\0/maj")})
    Ecrire(racine, "application", n++, g);
  n = 0;
  // One element has a number, an entity and a line break, the other is empty and has no number.
  // The text serves raw and, encoded, for languages 12 and 1033.
  const QByteArray base(
      "<chaine numero=\"412\" cle=\"Unite_RS_A\">Hello &amp; bye\r\nnext</chaine>\r\n<chaine cle=\"Unite_RS_SP_B\"/>");
  for (const QByteArray& g :
       {Octet(0) + QByteArray("\xEF\xBB\xBF[Configuration]\r\nCheminMiseAJour=\r\n[Module_Fr]\r\nFichier=Console.lng\r\n"
                              "Langues=12,1033\r\nLangueParDefaut=1036\r\n"),
        Octet(1) + TModuleRessourcesCharge::Encoder({{"CHAINES", 12, base}, {"CHAINES", 1033, base}}),
        Octet(2) + base, Octet(7) + base, Octet(3) + QByteArray::fromHex("020000000904" "0C04")})
    Ecrire(racine, "langues", n++, g);
  n = 0;
  const QByteArray archive = ArchiveZip(racine);
  QByteArray flux;
  {
    // Entry 0 is the first one added, the deflated text, so flux holds its compressed bytes
    // without the zip headers around them.
    TQzZipFile zip;
    zip.OpenDepuisOctets(archive);
    flux = zip.RecupererFluxCompresse(0);
  }
  for (const QByteArray& g : {Octet(0) + archive, Octet(1) + flux, Octet(2) + ErreurVersion()})
    Ecrire(racine, "zip", n++, g);
}
