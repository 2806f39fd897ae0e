/*
 * Prepares a batch of letters for a postal service and describes each one in XML. Lancer asks for
 * the postal fields of each document's first recipient, sets aside those whose country is not
 * served, makes the other PDFs in memory and has the user confirm before Envoyer is called.
 * PreparerEnvoi later pairs archived letters with those PDFs by document name and source ids, and
 * passes the XML texts on together, keyed by item id. It therefore depends on the PDFs and
 * refusals Lancer has stored; a run that fails or is declined drops the PDFs but keeps the
 * refusals.
 */
#include "Impression/CibleMaileva.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Texte/Chaine.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <QCollator>
#include <algorithm>

// --- the postal fields as XML ------------------------------------------------------------------------------------

namespace {

QString BooleenXmlMaileva(bool AValeur) { return AValeur ? QStringLiteral("true") : QStringLiteral("false"); }

// An element holding that text, kept even when the text is empty.
void AjouterChampMaileva(TNoeudXml AParent, QStringView ANom, const QString& AValeur) {
  TNoeudXml noeud = TXMLUtils::AjouterNoeudFils(AParent, ANom);
  if (!AValeur.isEmpty()) TXMLUtils::AffecterTexte(noeud, AValeur);
}

// The countries whose postage the service offers.
const QStringList& PaysAffranchissables() {
  // Whole names are compared, not beginnings, which is why both forms of GUYANE are listed. Case
  // and accents need no further variants as far as the usual search normalisation in VerifierPays
  // evens them out.
  static const QStringList pays{QStringLiteral("FRANCE"),     QStringLiteral("ANDORRE"),
                                QStringLiteral("MONACO"),     QStringLiteral("GUADELOUPE"),
                                QStringLiteral("GUYANE FRANÇAISE"), QStringLiteral("GUYANE"),
                                QStringLiteral("RÉUNION"),    QStringLiteral("MARTINIQUE"),
                                QStringLiteral("MAYOTTE")};
  return pays;
}

// "-", then the title, last name and first name each after a blank when given, each followed by a blank.
QString LigneDestinataireMaileva(const TypeDestinataireMaileva& AChamps) {
  // The separating blanks are added even when a part is missing: "M", "A" and "B" give "- M  A  B"
  // with double blanks, and a last name alone gives "-  A ". The result goes into HTML messages,
  // where a run of blanks shows as one.
  QString ligne = QStringLiteral("-");
  if (!AChamps.Civ.isEmpty()) ligne += u' ' + AChamps.Civ;
  ligne += u' ';
  if (!AChamps.Nom.isEmpty()) ligne += u' ' + AChamps.Nom;
  ligne += u' ';
  if (!AChamps.Prenom.isEmpty()) ligne += u' ' + AChamps.Prenom;
  return ligne;
}

}  // namespace

// Writes the fields as children of AParent in a fixed order. Several element names are shorter
// than the fields they carry, so renaming a field here must not change its element. Empty texts
// still give an empty element, the country excepted.
void TypeDestinataireMaileva::SaveToXMLNode(TNoeudXml AParent) const {
  AjouterChampMaileva(AParent, u"Civ", Civ);
  AjouterChampMaileva(AParent, u"Nom", Nom);
  AjouterChampMaileva(AParent, u"Prenom", Prenom);
  AjouterChampMaileva(AParent, u"Civ2", Civ2);
  AjouterChampMaileva(AParent, u"Nom2", Nom2);
  AjouterChampMaileva(AParent, u"Prenom2", Prenom2);
  AjouterChampMaileva(AParent, u"NomEntite", NomEntite);
  AjouterChampMaileva(AParent, u"AdrLigne1", AdresseLigne1);
  AjouterChampMaileva(AParent, u"AdrLigne2", AdresseLigne2);
  AjouterChampMaileva(AParent, u"AdrLigne3", AdresseLigne3);
  AjouterChampMaileva(AParent, u"AdrLigne4", AdresseLigne4);
  AjouterChampMaileva(AParent, u"CP", CodePostal);
  AjouterChampMaileva(AParent, u"Ville", Ville);
  // An empty country leaves the element out altogether. The case does occur, as VerifierPays
  // accepts a recipient without a country.
  if (!Pays.isEmpty()) AjouterChampMaileva(AParent, u"Pays", Pays);
  AjouterChampMaileva(AParent, u"Coul", BooleenXmlMaileva(EnCouleur));
  AjouterChampMaileva(AParent, u"Reduc", BooleenXmlMaileva(AvecReduction));
  AjouterChampMaileva(AParent, u"FPaysage", BooleenXmlMaileva(FormatPaysage));
  AjouterChampMaileva(AParent, u"RV", BooleenXmlMaileva(RectoVerso));
  AjouterChampMaileva(AParent, u"PND", BooleenXmlMaileva(PND));
  // Written as the number OrdinalAffranchissementMaileva gives, not as the label shown to the
  // user, which comes from LibelleAffranchissementMaileva.
  AjouterChampMaileva(AParent, u"Affranchissement", QString::number(OrdinalAffranchissementMaileva(Affranchissement)));
  AjouterChampMaileva(AParent, u"AjusterAffranchissement", BooleenXmlMaileva(AjusterAffranchissement));
  AjouterChampMaileva(AParent, u"AjoutPageGarde", BooleenXmlMaileva(AjoutPageDeGarde));
  AjouterChampMaileva(AParent, u"NPages", QString::number(NombrePages));
  AjouterChampMaileva(AParent, u"Email", Email);
  AjouterChampMaileva(AParent, u"Destinataire2AAfficherEnPremier", BooleenXmlMaileva(Destinataire2AAfficherEnPremier));
}

// --- the target --------------------------------------------------------------------------------------------------

TCibleRapportMailEva::TCibleRapportMailEva(TRapport* ARapport)
    : TCibleRapportPDF(ARapport), FOptionsPDF(std::make_unique<TOptionsCiblePDF>()) {
  InitialiserOptions();
  // The letters go to the service as they are: neither protected nor asked where to be saved.
  FOptionsPDF->ConfirmationRepertoire = false;
  FOptionsPDF->PDFModifiable = true;
  FOptionsPDF->PDFImprimable = true;
}

TCibleRapportMailEva::~TCibleRapportMailEva() = default;

// Needs both a context provider and a state of 0. The message that comes with another state is
// dropped, so the caller learns that the service is not ready but not why.
bool TCibleRapportMailEva::EstPretPourEnvoi() {
  const IPtr<IFournisseurContexteMaileva> contexte = GetFournisseurContexte();
  if (!contexte) return false;
  QString message;
  return contexte->GetEtat(message) == 0;
}

bool TCibleRapportMailEva::VerifierPays(const TypeDestinataireImpressionCourrier& ADestinataire,
                                        TypeRefusEnvoiVersMaileva& ACode) const {
  // Set before the first return, so the caller can read the code whatever the answer. It changes
  // just before the false at the end.
  ACode = TypeRefusEnvoiVersMaileva::RefusAucun;
  const QString& pays = ADestinataire.FChampsMaileva.Pays;
  if (pays.isEmpty()) return true;
  // Both sides go through the same normalisation; changing the options on one side alone would
  // make valid countries fail the comparison.
  const QString cherche = NormaliserChainePourRecherche(pays, kOptionsRechercheUsuelles, false);
  for (const QString& accepte : PaysAffranchissables())
    if (NormaliserChainePourRecherche(accepte, kOptionsRechercheUsuelles, false) == cherche) return true;
  ACode = TypeRefusEnvoiVersMaileva::RefusPaysHorsAffranchissement;
  return false;
}

void TCibleRapportMailEva::AjouterRefus(const TypeDestinataireImpressionCourrier& ADestinataire,
                                        TypeRefusEnvoiVersMaileva ACode) {
  // The operator creates the list for a reason at its first refusal, so a reason without refusals
  // has no entry in the map.
  FDestinatairesRefuses[ACode].append(ADestinataire);
}

bool TCibleRapportMailEva::ChercherRefus(const TypeDestinataireImpressionCourrier& ADestinataire,
                                         TypeRefusEnvoiVersMaileva& ACode,
                                         TypeDestinataireImpressionCourrier& AStocke) const {
  // Answers with the stored copy, not the recipient asked about: Lancer put the postal fields into
  // that copy, and PreparerEnvoi needs them to work out the item id. When nothing matches, both
  // outputs are left as they were.
  for (const auto& [code, liste] : FDestinatairesRefuses)
    for (const TypeDestinataireImpressionCourrier& refuse : liste)
      if (refuse == ADestinataire) {
        ACode = code;
        AStocke = refuse;
        return true;
      }
  return false;
}

QList<TypeDestinataireImpressionCourrier> TCibleRapportMailEva::GetDestinatairesRefuses(
    TypeRefusEnvoiVersMaileva ACode) const {
  // Looks up with find, since the subscript operator would add an entry and cannot be used in a
  // const method. A reason without refusals gives an empty list.
  const auto trouve = FDestinatairesRefuses.find(ACode);
  return trouve == FDestinatairesRefuses.end() ? QList<TypeDestinataireImpressionCourrier>() : trouve->second;
}

int32_t TCibleRapportMailEva::NombreDestinatairesRefuses() const {
  int32_t total = 0;
  for (const auto& [code, liste] : FDestinatairesRefuses) total += static_cast<int32_t>(liste.size());
  return total;
}

int32_t TCibleRapportMailEva::NombrePagesDeGarde() const {
  // Counts among the accepted recipients, from the fields Lancer stored with each, so refused
  // letters do not weigh on the message shown before sending.
  return static_cast<int32_t>(std::count_if(FDestinatairesAcceptes.begin(), FDestinatairesAcceptes.end(),
                                            [](const auto& d) { return d.FChampsMaileva.AjoutPageDeGarde; }));
}

int32_t TCibleRapportMailEva::NombreFormatsPaysage() const {
  return static_cast<int32_t>(std::count_if(FDestinatairesAcceptes.begin(), FDestinatairesAcceptes.end(),
                                            [](const auto& d) { return d.FChampsMaileva.FormatPaysage; }));
}

QString TCibleRapportMailEva::GetChaineDestinatairesRefuses() const {
  // The first line counts refusals of all reasons, while the names below it are those refused for
  // their country. Another reason would be counted but needs its own block here to be listed.
  const int32_t total = NombreDestinatairesRefuses();
  if (total == 0) return {};
  QString texte = total == 1 ? CibleMaileva_RS_UnRefus.Texte() : Format(CibleMaileva_RS_Refus, {total});
  texte += QStringLiteral("<br />");
  const QList<TypeDestinataireImpressionCourrier> horsPays =
      GetDestinatairesRefuses(TypeRefusEnvoiVersMaileva::RefusPaysHorsAffranchissement);
  if (!horsPays.isEmpty()) {
    texte += CibleMaileva_RS_PaysHorsAffranchissement.Texte() + QStringLiteral("<br />");
    for (const TypeDestinataireImpressionCourrier& d : horsPays)
      texte += LigneDestinataireMaileva(d.FChampsMaileva) + QStringLiteral(" (") + d.FChampsMaileva.Pays +
               QStringLiteral(")<br />");
  }
  return texte;
}

QString TCibleRapportMailEva::GetChaineDestinatairesDejaEnvoyes(QList<TypeDestinataireImpressionCourrier> ADestinataires) {
  if (ADestinataires.isEmpty()) return {};
  QString texte = ADestinataires.size() == 1
                      ? CibleMaileva_RS_UnDejaEnvoye.Texte()
                      : Format(CibleMaileva_RS_DejaEnvoyes, {static_cast<int32_t>(ADestinataires.size())});
  texte += QStringLiteral("<br />");
  QCollator collation;
  collation.setCaseSensitivity(Qt::CaseSensitive);
  // Sorts the method's own copy, so the caller's list keeps its order. Last names are compared
  // first and first names break a tie; recipients equal in both stay in the order received. The
  // collator applies the locale's alphabetical order instead of comparing character codes.
  std::stable_sort(ADestinataires.begin(), ADestinataires.end(), [&](const auto& a, const auto& b) {
    const int nom = collation.compare(a.FChampsMaileva.Nom, b.FChampsMaileva.Nom);
    return nom != 0 ? nom < 0 : collation.compare(a.FChampsMaileva.Prenom, b.FChampsMaileva.Prenom) < 0;
  });
  for (const TypeDestinataireImpressionCourrier& d : ADestinataires)
    texte += LigneDestinataireMaileva(d.FChampsMaileva) + QStringLiteral("<br />");
  return texte;
}

const TCibleRapportMailEva::TPDFLettre* TCibleRapportMailEva::ChercherPDF(const TDocument& ADocument) const {
  // Compares name and source ids by value, so the document of an archived letter need not be the
  // very object Lancer drew. The pointer leads into FPDFsParDocument and must not be kept across a
  // change to that list.
  for (const TPDFLettre& lettre : FPDFsParDocument)
    if (lettre.NomDocument == ADocument.Nom && lettre.IdsSource == ADocument.IdsSource()) return &lettre;
  return nullptr;
}

bool TCibleRapportMailEva::Lancer() {
  TypeDestinataireMaileva champs;
  // A report whose printing is not archived counts as failed from the start: the loop makes no
  // letter and the failure message is shown.
  bool echec = !FRapport->EstImpressionArchivee();
  int32_t pagesRefusees = 0;
  ViderRefus();
  // Emptied before the readiness check, so that a run stopped there leaves no PDFs of an earlier
  // one for PreparerEnvoi to find.
  FPDFsParDocument.clear();
  if (!EstPretPourEnvoi()) return false;

  // Releases the PDF export on each way out from here, exceptions included. It is declared before
  // CreerExportPDF so that it also covers a failure there, and it acts when Lancer ends, after the
  // call to Envoyer.
  struct TLiberer {
    TCibleRapportMailEva* Cible;
    ~TLiberer() { Cible->LibererExportPDF(); }
  } liberer{this};
  FRapport->ValiderGenerationPage();
  CreerExportPDF(false);
  QByteArray octets;
  FRapport->InitProgression(static_cast<uint32_t>(ListeDocuments().NombrePagesTotal()));
  FRapport->TitreInfoProgression(CibleMaileva_RS_CreationFichiers.Texte() + QStringLiteral(" ..."));
  FDestinatairesAcceptes.clear();

  for (int32_t i = 0; !echec && i < ListeDocuments().Count(); ++i) {
    const TDocument& document = *ListeDocuments()[i];
    TypeDestinataireImpressionCourrier destinataire;
    // The first recipient alone counts; without one a blank recipient goes on to the next step.
    // PreparerEnvoi chooses in the same way, which its search among the refusals depends on.
    if (document.Destinataires.Count() > 0) destinataire = document.Destinataires[0];
    try {
      // A printing exception here fails the whole batch, and the letters already made are dropped
      // at the end. Exceptions of other types go on to the caller.
      champs = FRapport->GetChampsIndividuMaileva(destinataire, FRapport->Options()._CategorieImpression, true);
    } catch (const EExceptionImpression&) {
      echec = true;
      break;
    }
    const int32_t pages = document.Pages().Count();
    champs.EnCouleur = FEnCouleur;
    champs.AvecReduction = false;
    // The first page decides for the whole letter; a document without pages counts as portrait.
    champs.FormatPaysage = pages > 0 && document.Pages()[0].FOrientation == QPageLayout::Landscape;
    champs.RectoVerso = FRectoVerso;
    champs.PND = FPND;
    champs.Affranchissement = FAffranchissement;
    champs.AjusterAffranchissement = FAjusterAffranchissement;
    champs.AjoutPageDeGarde = !document.AvecCadreAdresse;
    // A document without an address frame gets a cover page to carry the address, and that page is
    // counted: 3 pages give 3 with a frame, 4 without.
    champs.NombrePages = static_cast<uint32_t>(pages + (document.AvecCadreAdresse ? 0 : 1));
    // Must come before VerifierPays, which reads the country from these fields, and before either
    // list takes its copy of the recipient.
    destinataire.SetChampsMaileva(champs);

    TypeRefusEnvoiVersMaileva code;
    if (!VerifierPays(destinataire, code)) {
      AjouterRefus(destinataire, code);
      // A refusal drops this letter and the loop goes on, unlike a failure, which ends the batch.
      // The pages are added up so that they can be taken off the number the user confirms.
      pagesRefusees += pages;
      continue;
    }
    FDestinatairesAcceptes.append(destinataire);
    octets.clear();
    QBuffer flux(&octets);
    flux.open(QIODevice::WriteOnly);
    if (!GenererPDFDocument(document, &flux, OptionPDFEncodageHexadecimal)) {
      // A letter whose PDF cannot be made is not posted half made.
      echec = true;
      break;
    }
    // Base64 turns the binary PDF into plain characters that can stand as the text of an XML
    // element. The recipient is stored alongside, complete with the fields sent later.
    FPDFsParDocument.push_back({document.IdsSource(), document.Nom, destinataire,
                                QString::fromLatin1(octets.toBase64())});
  }

  bool resultat = false;
  if (echec) {
    FRapport->MasquerProgression();
    MessageAlerteAvecTitre(CibleMaileva_RS_VerifierAdresses.Texte(), CibleMaileva_RS_EchecEnvoi.Texte());
  } else if (FDestinatairesAcceptes.isEmpty()) {
    // In silent mode a batch with no accepted letter ends with false and no message.
    if (!EstModeSilencieux()) {
      FRapport->MasquerProgression();
      const QString texte = NombreDestinatairesRefuses() == 0
                                ? CibleMaileva_RS_AucunDestinataire.Texte()
                                : GetChaineDestinatairesRefuses() + QStringLiteral("<br />");
      MessageAlerteAvecTitre(texte, CibleMaileva_RS_AucunCourrier.Texte(), {TypeOptionMessageSimple::omsHTML});
    }
  } else {
    const QString libelle = LibelleAffranchissementMaileva(FAffranchissement);
    // With 10 pages in the report and 3 in refused letters, the message speaks of 7. Cover pages
    // are not part of this number, although NombrePages of each letter includes them.
    const int32_t nombre = FRapport->NumeroDernierePage() - pagesRefusees;
    QString texte = nombre <= 1 ? Format(CibleMaileva_RS_UnePage, {libelle})
                                : Format(CibleMaileva_RS_Pages, {nombre, libelle});
    texte += QStringLiteral("<br />");
    if (NombreFormatsPaysage() > 0 || NombrePagesDeGarde() > 0) texte += CibleMaileva_RS_PagesPorteAdresse.Texte();
    if (NombreDestinatairesRefuses() > 0)
      texte += QStringLiteral("<br />") + GetChaineDestinatairesRefuses() + QStringLiteral("<br />");
    // These recipients are just named in the question; the code here does not take them out of the
    // batch, so a yes covers them too.
    const QList<TypeDestinataireImpressionCourrier> dejaEnvoyes = GetDestinatairesDejaEnvoyes();
    if (!dejaEnvoyes.isEmpty())
      texte += QStringLiteral("<br />") + GetChaineDestinatairesDejaEnvoyes(dejaEnvoyes) + QStringLiteral("<br />");
    texte += u' ' + CibleMaileva_RS_Confirmez.Texte();
    // Hidden while the question is open and shown again after a yes, as the sending still follows.
    FRapport->MasquerProgression();
    resultat = MessageConfirmation(texte, CibleMaileva_RS_TitreEnvoi.Texte(), {TypeOptionMessageSimple::omsHTML}) ==
               mrYes;
    if (resultat) FRapport->AfficherProgression();
  }
  if (resultat) resultat = Envoyer();
  // Reached after a failure, an empty batch, a no from the user or a sending that did not succeed.
  // The refusals stay, so they can still be read after the run.
  if (!resultat) {
    FPDFsParDocument.clear();
    FDestinatairesAcceptes.clear();
  }
  return resultat;
}

QString TCibleRapportMailEva::DateTimeEnvoi(const QDateTime& AMoment) {
  // Written out field by field: the workstation's locale never changes the separators.
  const QDate d = AMoment.date();
  const QTime t = AMoment.time();
  // Day before month, each number padded with zeros, and a colon before the milliseconds too: 9 h
  // 7 min 2 s and 45 ms is written 09:07:02:045.
  return QStringLiteral("%1/%2/%3 %4:%5:%6:%7")
      .arg(d.day(), 2, 10, QChar(u'0'))
      .arg(d.month(), 2, 10, QChar(u'0'))
      .arg(d.year(), 4, 10, QChar(u'0'))
      .arg(t.hour(), 2, 10, QChar(u'0'))
      .arg(t.minute(), 2, 10, QChar(u'0'))
      .arg(t.second(), 2, 10, QChar(u'0'))
      .arg(t.msec(), 3, 10, QChar(u'0'));
}

void TCibleRapportMailEva::ConstruireXmlMaileva(const TypeDestinataireMaileva& AChamps, const QString& AIdPli,
                                                uint32_t ANumeroLettre, const QString& ANomLettre,
                                                const QString& AUtilisateur, QIODevice& AFlux,
                                                const QString& APdfBase64) {
  std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(u"ObjMaileva");
  TNoeudXml racine = document->Racine();
  // Every attribute is written, even empty, in this order.
  racine.SetAttribut(u"Version", QStringLiteral("1.0"));
  racine.SetAttribut(u"IDPliProduit", AIdPli);
  racine.SetAttribut(u"IDLettreEnvoyee", QString::number(ANumeroLettre));
  racine.SetAttribut(u"NomLettre", ANomLettre);
  // The moment is read when this XML is built, so letters of one batch may carry different times.
  racine.SetAttribut(u"DateTimeEnvoi", DateTimeEnvoi(Horloge()));
  racine.SetAttribut(u"Utilisateur", AUtilisateur);
  AChamps.SaveToXMLNode(TXMLUtils::AjouterNoeudFils(racine, u"Destinataire"));
  AjouterChampMaileva(racine, u"PDF", APdfBase64);
  TXMLUtils::SauverDocument(*document, AFlux, false);
}

void TCibleRapportMailEva::PreparerEnvoi(const QString& AUtilisateur, const QList<TLettreArchivee>& AArchives) {
  // Keyed by item id: if two letters gave the same id, the later description would replace the
  // earlier one.
  std::map<QString, QByteArray> descriptions;
  for (const TLettreArchivee& lettre : AArchives) {
    if (lettre.Document == nullptr) continue;
    const TDocument& document = *lettre.Document;
    TypeDestinataireImpressionCourrier destinataire;
    if (document.Destinataires.Count() > 0) destinataire = document.Destinataires[0];
    // The PDFs are searched before the refusals. A letter found in neither adds no description and
    // records no refusal.
    if (const TPDFLettre* pdf = ChercherPDF(document)) {
      const TypeDestinataireMaileva& champs = pdf->Destinataire.FChampsMaileva;
      const QString idPli = GetIdPliProduit(lettre, champs);
      QString nom = GetNomLettre(lettre);
      // A letter without a name of its own takes the name of the print job.
      if (nom.isEmpty()) nom = FRapport->Options().NomDuJob;
      QByteArray xml;
      QBuffer flux(&xml);
      flux.open(QIODevice::WriteOnly);
      ConstruireXmlMaileva(champs, idPli, GetIdLettreEnvoyee(lettre), nom, AUtilisateur, flux, pdf->PdfBase64);
      descriptions[idPli] = xml;
      continue;
    }
    TypeRefusEnvoiVersMaileva code;
    TypeDestinataireImpressionCourrier stocke;
    // The id is worked out from the stored recipient's fields, because the one read from the
    // archived document above has not been given them by Lancer.
    if (ChercherRefus(destinataire, code, stocke)) EnregistrerRefusPli(GetIdPliProduit(lettre, stocke.FChampsMaileva), code);
  }
  // Called once, after the loop has recorded the refusals, and also when the map is empty.
  TraiterDescriptionsXml(descriptions);
}
