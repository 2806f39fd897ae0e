#include "Application/Journal/AdminJournalEvenement.h"

#include "Application/AvertissementsDemarrage.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

ORQ_TEXTE(AdminJournal_RS_Illisible_SS,
          "Le journal des opérations « %s » ne peut pas être lu (%s) : il est laissé tel quel et les opérations de "
          "cette session n'y sont pas notées. Remplacez-le par un fichier ordinaire, puis relancez la console.")

namespace {

const QString ROOT = QStringLiteral("ROOT");
const QString EVENTS = QStringLiteral("EVENTS");
const QString EVENT = QStringLiteral("EVENT");
const QString PRECEDENTS = QStringLiteral("JOURNAUXPRECEDENTS");
const QString INDICEMAX = QStringLiteral("INDICEMAX");
const QString JOURNAL = QStringLiteral("JOURNAL");
// How the laid-out file ends when "EVENTS" is the root's last child and ends with an element.
const QByteArray FERMETURE = QByteArrayLiteral("\r\n\t</EVENTS>\r\n</ROOT>");
// How the laid-out file of a document holding only "ROOT" and its "EVENTS" begins, up to its first event.
const QByteArray ENTETE =
    QByteArrayLiteral("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n\t<EVENTS>");

QList<TNoeudXml> JournauxDe(TNoeudXml precedents) {
  return precedents ? precedents.ElementsFils(JOURNAL) : QList<TNoeudXml>();
}

// The largest number after the first "_" of the names, their extension dropped (0 when none).
int32_t IndiceMaxDesNoms(const QList<TNoeudXml>& journaux) {
  int32_t maximum = 0;
  for (const TNoeudXml& journal : journaux) {
    QString nom = TXMLUtils::ValeurTexte(journal, {}, {});
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0) nom.truncate(point);
    const qsizetype souligne = nom.indexOf(u'_');
    int32_t valeur = 0;
    if (souligne >= 0 && TryStrToInt(QStringView(nom).mid(souligne + 1), valeur) && valeur > maximum) maximum = valeur;
  }
  return maximum;
}

// The bytes an event takes in the laid-out file, two levels deep, from the line end before it; empty when its
// markup holds a raw line end (a comment, a CDATA section), which the layout of a lone element could not tell
// from its own. The element is written where it stands, as the document's text writes it.
QByteArray OctetsEvenement(TNoeudXml evenement) {
  const QByteArray balisage = evenement.EnOctets();
  if (balisage.contains('\r')) return {};
  // Two levels in, from the line end before it.
  return TXMLUtils::FormaterXMLUtf8(balisage, 2, true);
}

// Writes all the bytes at that offset of the file.
bool EcrireA(int fichier, const QByteArray& octets, int64_t position) {
  const char* donnees = octets.constData();
  qsizetype reste = octets.size();
  while (reste > 0) {
    const ssize_t ecrits = ::pwrite(fichier, donnees, size_t(reste), off_t(position));
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) return false;
    donnees += ecrits;
    reste -= ecrits;
    position += ecrits;
  }
  return true;
}

}  // namespace

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(const IPtr<IDossierSpecial>& dossierSpecial)
    : TAdminServeurJournalEvenement(CombinerChemin(dossierSpecial->GetDossierDonnees(), QStringLiteral("Journaux"))) {}

TAdminServeurJournalEvenement::TAdminServeurJournalEvenement(const QString& dossier, const QString& premierMessage,
                                                             const QString& sousDossier,
                                                             const QString& modelePrecedents, const QString& nomFichier,
                                                             int32_t evenementsParFichier, int32_t fichiersConserves,
                                                             int64_t tailleMaximale)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FModelePrecedents(modelePrecedents),
      FEvenementsParFichier(evenementsParFichier),
      FFichiersConserves(fichiersConserves),
      FTailleMaximale(tailleMaximale),
      FDossier(QDir(dossier).filePath(sousDossier)) {
  FFichier = QDir(FDossier).filePath(nomFichier);
  FCheminFichier = QFile::encodeName(FFichier);
  ChargerOuCreer();
  if (FIllisible) return;
  if (SupprimerAnciens(FFichiersConserves)) Sauver();
  if (!premierMessage.isEmpty()) AjouterEvenement({QStringLiteral("HIST")}, 0, premierMessage);
}

void TAdminServeurJournalEvenement::Sauver() {
  FFinEvenements = -1;
  errno = 0;
  if (!QDir().mkpath(FDossier))
    throw EWriteError(Format(XMLUtils_RS_EcritureImpossible_SS, {FFichier, TexteErreurFichier(FDossier, errno)}));
  // Written as TXMLUtils::SauverDocument writes it, the bytes kept to find the closing tags.
  const QByteArray octets = TXMLUtils::OctetsFichier(*FDocument);
  if (const int code = EcrireFichierEntier(FFichier, octets))
    throw EWriteError(Format(XMLUtils_RS_EcritureImpossible_SS, {FFichier, TexteErreurFichier(FFichier, code)}));
  FTailleFichier = octets.size();
  const TNoeudXml racine = FDocument->Racine();
  const TNoeudXml dernier = FEvenements.DernierFils();
  if (!racine.Suivant() && racine.DernierFils() == FEvenements && dernier && dernier.EstElement() &&
      octets.endsWith(FERMETURE))
    FFinEvenements = octets.size() - FERMETURE.size();
}

bool TAdminServeurJournalEvenement::AjouterEnPlace() {
  // A decorator may have changed more than the new event.
  if (FFinEvenements < 0 || FDecorateur) return false;
  QByteArray evenement;
  try {
    evenement = OctetsEvenement(FEvenements.DernierFils());
  } catch (const Exception&) {
    return false;
  }
  if (evenement.isEmpty()) return false;
  const QByteArray octets = evenement + FERMETURE;
  // A file changed behind the journal (gone, replaced, of another size) is rewritten whole.
  const int fichier = ::open(FCheminFichier.constData(), O_RDWR | O_CLOEXEC);
  if (fichier < 0) return false;
  struct stat etat;
  bool ecrit = ::fstat(fichier, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size == FTailleFichier;
  if (ecrit) {
    FFinEvenements = -1;
    ecrit = EcrireA(fichier, octets, FTailleFichier - FERMETURE.size()) && ::fdatasync(fichier) == 0;
  }
  ::close(fichier);
  if (!ecrit) return false;
  FTailleFichier += octets.size() - FERMETURE.size();
  FFinEvenements = FTailleFichier - FERMETURE.size();
  return true;
}

bool TAdminServeurJournalEvenement::Adopter(std::unique_ptr<TDocumentXml>& document) {
  const TNoeudXml racine = document->Racine();
  // A root or an "EVENTS" in a namespace is another element: the pages would not find the events written under it.
  const TNoeudXml evenements = racine && racine.Nom() == ROOT && racine.UriEspaceNoms().isEmpty()
                                   ? racine.PremierElementFils(EVENTS)
                                   : TNoeudXml();
  if (!evenements || !evenements.UriEspaceNoms().isEmpty()) return false;
  const TNoeudXml precedents = racine.PremierElementFils(PRECEDENTS);
  for (TNoeudXml journal : JournauxDe(precedents))
    if (!EstNomSimple(TXMLUtils::ValeurTexte(journal, {}, {}))) TXMLUtils::SupprimerNoeud(journal);
  if (precedents && !precedents.AAttribut(INDICEMAX))
    TXMLUtils::AffecterAttribut(precedents, INDICEMAX, QString::number(IndiceMaxDesNoms(JournauxDe(precedents))));
  FDocument = std::move(document);
  FEvenements = evenements;
  return true;
}

std::unique_ptr<TDocumentXml> TAdminServeurJournalEvenement::Recuperer(const QByteArray& octets) {
  static const QByteArray finEvenement = QByteArrayLiteral("</EVENT>");
  qsizetype fin = octets.size();
  // Only the last event can be cut short; its own content may close an inner "EVENT", so a few ends are tried.
  for (int essai = 0; essai < 8 && fin > 0; ++essai) {
    fin = octets.lastIndexOf(finEvenement, fin - 1);
    if (fin < 0) break;
    try {
      return TDocumentXml::Charger(octets.left(fin + finEvenement.size()) + FERMETURE);
    } catch (const Exception&) {
      // An end inside the cut event: the one before.
    }
  }
  return {};
}

void TAdminServeurJournalEvenement::ChargerOuCreer() {
  FDocument.reset();
  FEvenements = {};
  FFinEvenements = -1;
  FNombreEvenements = -1;
  if (QFileInfo::exists(FFichier)) {
    const TLectureFichier lecture = LireFichierEntier(FFichier);
    // What cannot be read at all (a device, a pipe or a folder in its place, no right to read it) is no journal to
    // replace: it stays as it is, and this session's events are not written.
    if (!lecture && lecture.Echec != TEchecLectureFichier::Absent) {
      FIllisible = true;
      SignalerAvertissementDemarrage(
          Format(AdminJournal_RS_Illisible_SS, {FFichier, lecture.Cause(FFichier, TailleMaximaleFichierEntier)}));
      return;
    }
    try {
      std::unique_ptr<TDocumentXml> document;
      try {
        document = TDocumentXml::Charger(lecture.Octets);
      } catch (const Exception&) {
        // Cut short by a crash during an append: the events written whole are kept and the file is mended.
        document = Recuperer(lecture.Octets);
        if (document && Adopter(document)) {
          Sauver();
          return;
        }
        document.reset();
      }
      if (document && Adopter(document)) {
        FTailleFichier = QFileInfo(FFichier).size();
        return;
      }
    } catch (const Exception&) {
      // Not a journal: replaced below by a new one.
    }
  }
  FDocument = TXMLUtils::NouveauDocumentAvecRacine(ROOT);
  TXMLUtils::AffecterAttribut(TXMLUtils::AjouterNoeudFils(FDocument->Racine(), PRECEDENTS), INDICEMAX,
                              QStringLiteral("0"));
  FEvenements = TXMLUtils::AjouterNoeudFils(FDocument->Racine(), EVENTS);
  Sauver();
}

QList<TNoeudXml> TAdminServeurJournalEvenement::Journaux() const {
  return JournauxDe(FDocument ? FDocument->Racine().PremierElementFils(PRECEDENTS) : TNoeudXml());
}

void TAdminServeurJournalEvenement::AjouterEvenement(const QStringList& categories, int32_t statut,
                                                     const QString& message) {
  Ajouter(categories, statut, message, nullptr);
}

void TAdminServeurJournalEvenement::AjouterEvenementObjet(const QStringList& categories, int32_t statut,
                                                          const IPtr<IEvenementJournal>& evenement) {
  Ajouter(categories, statut, evenement ? evenement->GetMessage() : QString(), evenement.get());
}

void TAdminServeurJournalEvenement::Ajouter(const QStringList& categories, int32_t statut, QString message,
                                            IEvenementJournal* objet) {
  try {
    if (FIllisible) return;
    if (!FDocument) ChargerOuCreer();
    // Counted again should the event be left half built.
    const int32_t avant = std::exchange(FNombreEvenements, -1);
    TNoeudXml evenement = TXMLUtils::AjouterNoeudFils(FEvenements, EVENT);
    if (objet) TFSSerialisationXml::SerialiserDansXml(evenement, objet);
    if (FDecorateur) {
      FDecorateur->DecorerEvenement(evenement);
      FDecorateur->DecorerMessage(message);
    }
    for (const QString& categorie : categories) TXMLUtils::AjouterNoeudTexte(evenement, u"CATEGORIE", categorie);
    TXMLUtils::AjouterNoeudInt(evenement, u"STATUT", statut);
    TXMLUtils::AjouterNoeudTexte(evenement, u"MESSAGE", message);
    TXMLUtils::AjouterNoeudDatetime(evenement, u"DATE", Horloge().Maintenant(), true);
    // A decorator may add or remove events: they are counted again.
    FNombreEvenements = avant >= 0 && !FDecorateur ? avant + 1 : -1;
    Basculer();
    if (!AjouterEnPlace()) Sauver();
  } catch (...) {
    // The journal never fails the operation that reports to it.
  }
}

void TAdminServeurJournalEvenement::Basculer() {
  try {
    if (FNombreEvenements < 0) FNombreEvenements = int32_t(FEvenements.ElementsFils(EVENT).size());
    const int32_t nombre = FNombreEvenements;
    const int32_t parFichier = FTailleFichier >= FTailleMaximale ? nombre / 2 : FEvenementsParFichier;
    if (parFichier <= 0 || nombre < 2 * parFichier) return;
    FFinEvenements = -1;
    FNombreEvenements = -1;
    TNoeudXml precedents = FDocument->Racine().PremierElementFils(PRECEDENTS);
    if (!precedents) precedents = AjouterPrecedentsAvantEvenements();
    const QList<TNoeudXml> evenements = FEvenements.ElementsFils(EVENT);
    SupprimerAnciens(FFichiersConserves - 1);
    // The number read back may be anything: past the largest one, the numbering starts again from 1.
    int32_t indice = TXMLUtils::ValeurAttributInt(precedents, INDICEMAX, 0);
    indice = indice >= 0 && indice < INT32_MAX ? indice + 1 : 1;
    QString nom = Format(FModelePrecedents, {indice});
    while (QFileInfo::exists(QDir(FDossier).filePath(nom)) && !QFile::remove(QDir(FDossier).filePath(nom))) {
      if (indice == INT32_MAX) return;
      nom = Format(FModelePrecedents, {++indice});
    }
    SauverAncien(evenements.first(parFichier), QDir(FDossier).filePath(nom));
    TXMLUtils::AffecterAttribut(precedents, INDICEMAX, QString::number(indice));
    for (int32_t i = 0; i < parFichier; ++i) TXMLUtils::SupprimerNoeud(evenements[i]);
    // The new name goes first: the list is kept newest first.
    QStringList noms{nom};
    for (TNoeudXml journal : JournauxDe(precedents)) {
      noms.append(TXMLUtils::ValeurTexte(journal, {}, {}));
      TXMLUtils::SupprimerNoeud(journal);
    }
    for (const QString& n : noms) TXMLUtils::AjouterNoeudTexte(precedents, JOURNAL, n);
  } catch (...) {
    // Tried again at the next event.
  }
}

TNoeudXml TAdminServeurJournalEvenement::AjouterPrecedentsAvantEvenements() {
  // A journal without its list of older files gets one where a new journal has it, before "EVENTS".
  TNoeudXml racine = FDocument->Racine();
  if (FEvenements && FEvenements.Parent() == racine) return FEvenements.InsererElementAvant(PRECEDENTS);
  return TXMLUtils::AjouterNoeudFils(racine, PRECEDENTS);
}

void TAdminServeurJournalEvenement::SauverAncien(const QList<TNoeudXml>& evenements, const QString& fichier) {
  // The events' bytes as they stand in the current file make the older file's text, when their markup means the
  // same out of this document; else they are copied into a document of their own, saved whole.
  QByteArray octets = ENTETE;
  for (const TNoeudXml& evenement : evenements) {
    const QByteArray texte = evenement.SansEspaceDeNoms() ? OctetsEvenement(evenement) : QByteArray();
    if (texte.isEmpty()) {
      octets.clear();
      break;
    }
    octets += texte;
  }
  if (octets.isEmpty()) {
    auto ancien = TXMLUtils::NouveauDocumentAvecRacine(ROOT);
    TNoeudXml cible = TXMLUtils::AjouterNoeudFils(ancien->Racine(), EVENTS);
    for (const TNoeudXml& evenement : evenements) cible.AjouterCopie(evenement);
    TXMLUtils::SauverDocument(*ancien, fichier);
    return;
  }
  octets += FERMETURE;
  QSaveFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit())
    throw EWriteError(Format(XMLUtils_RS_EcritureImpossible_SS, {fichier, sortie.errorString()}));
}

bool TAdminServeurJournalEvenement::SupprimerAnciens(int32_t conserves) {
  const TNoeudXml precedents = FDocument->Racine().PremierElementFils(PRECEDENTS);
  QList<TNoeudXml> journaux = JournauxDe(precedents);
  bool supprime = false;
  if (conserves <= 0 || journaux.size() < conserves) return false;
  for (qsizetype i = journaux.size() - 1; i >= conserves - 1; --i) {
    const QString chemin = CheminJournal(journaux[i]);
    if (!chemin.isEmpty() && QFileInfo::exists(chemin) && !QFile::remove(chemin)) break;
    TXMLUtils::SupprimerNoeud(journaux[i]);
    supprime = true;
  }
  return supprime;
}

QString TAdminServeurJournalEvenement::CheminJournal(TNoeudXml journal) const {
  const QString nom = TXMLUtils::ValeurTexte(journal, {}, {});
  return EstNomSimple(nom) ? QDir(FDossier).filePath(nom) : QString();
}

bool TAdminServeurJournalEvenement::PageExiste(int32_t page) const {
  if (page == 0) return true;
  const QList<TNoeudXml> journaux = Journaux();
  if (page < 0 || page > journaux.size()) return false;
  const QString chemin = CheminJournal(journaux[page - 1]);
  return !chemin.isEmpty() && QFileInfo(chemin).isFile();
}

std::unique_ptr<TDocumentXml> TAdminServeurJournalEvenement::ConstruirePage(const QStringList& categories,
                                                                            int32_t page) {
  try {
    if (!FDocument || !PageExiste(page)) return {};
    std::unique_ptr<TDocumentXml> lu;
    const TDocumentXml* source = FDocument.get();
    if (page > 0) {
      lu = TDocumentXml::ChargerFichier(CheminJournal(Journaux()[page - 1]));
      source = lu.get();
    }
    QStringList conditions;
    for (QString categorie : categories) {
      categorie.remove(u'/').remove(u'.').remove(u'"');
      conditions.append(QStringLiteral(".=\"") + categorie + u'"');
    }
    const QString filtre = conditions.isEmpty() ? QString()
                                                : Format(u"/%s[%s]/..", {QStringLiteral("CATEGORIE"), conditions.join(QStringLiteral(" or "))});
    const QString chemin = Format(u"/%s/%s/%s%s", {ROOT, EVENTS, EVENT, filtre});
    auto resultat = TXMLUtils::NouveauDocumentAvecRacine(ROOT);
    const TNoeudXml racine = resultat->Racine();
    TXMLUtils::AjouterNoeudBool(racine, u"JOURNALPRECEDENT", page > 0 && PageExiste(page - 1));
    TXMLUtils::AjouterNoeudBool(racine, u"JOURNALSUIVANT", PageExiste(page + 1));
    TNoeudXml evenements = TXMLUtils::AjouterNoeudFils(racine, EVENTS);
    for (const TNoeudXml& evenement : source->SelectionnerNoeuds(chemin)) evenements.AjouterCopie(evenement);
    return resultat;
  } catch (...) {
    return {};
  }
}

TNoeudXml TAdminServeurJournalEvenement::GetPage(const QStringList& categories, int32_t page) {
  FDocumentConsultation = ConstruirePage(categories, page);
  return FDocumentConsultation ? FDocumentConsultation->Racine() : TNoeudXml();
}

QString TAdminServeurJournalEvenement::GetPageXml(const QStringList& categories, int32_t page) {
  auto document = ConstruirePage(categories, page);
  return document ? TXMLUtils::DocumentEnChaine(*document, false) : QString();
}

std::unique_ptr<TDocumentXml> TAdminServeurJournalEvenement::DocumentJournal(const QStringList& categories,
                                                                             int32_t page) {
  auto document = ConstruirePage(categories, page);
  return document ? std::move(document) : TXMLUtils::NouveauDocument();
}

QString TAdminServeurJournalEvenement::GetTexteFournisseur(const QStringList& textes) {
  return FFournisseur ? FFournisseur->Texte(FFichier, textes) : QString();
}

std::unique_ptr<TDocumentXml> TAdminServeurJournalEvenement::DocumentExtraction(const QStringList& textes) {
  const QString texte = GetTexteFournisseur(textes);
  return texte.isEmpty() ? TXMLUtils::NouveauDocument() : TDocumentXml::ChargerTexte(texte);
}
