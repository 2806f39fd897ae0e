/*
 * Decides whether the program may start, then registers the extensions that the rest of it uses.
 * Initialiser gathers the facts in a TypeEtatDemarrage and VerifierConditionsDemarrage judges
 * them, throwing at the first one that fails, so the checks can also be run on invented facts. The
 * XML test drives a TMoteurXmlEssai that keeps its loaded document from one step to the next:
 * Charger has to come before Selectionner and LireAttributs. Terminer relies on the GUID that
 * Initialiser stored to know whether there is a registry to remove.
 */
#include "Application/ApplicationCommuneTalmeo.h"

#include "Application/ImplInformationApplication.h"
#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Application/Journal/JournalEvenements.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Application/Version.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/FichiersEntiers.h"
#include "Texte/GestionIcu.h"

namespace {

// A namespace whose host is never resolved: nothing is fetched.
constexpr char16_t UriEspaceEssai[] = u"https://espace-essai.invalid/xml";

// The oldest kernel that gives the process descriptors the external processes are waited on through.
constexpr char16_t VersionNoyauMinimale[] = u"5.4";

// The class holds its document as a void pointer, which keeps the XML types out of the header. The
// cast holds because Charger stores nothing but a TDocumentXml there.
TDocumentXml* Document(const std::shared_ptr<void>& document) { return static_cast<TDocumentXml*>(document.get()); }

}  // namespace

// The namespace is written as an xmlns attribute on the child, not on the root. Once the bytes are
// read back, "element" belongs to uriEspace while "racine" belongs to no namespace, which is what
// the prefixed selection then exercises.
QByteArray TMoteurXmlEssai::CreerDocument(const QString& uriEspace) {
  TDocumentXml document;
  TNoeudXml racine = document.CreerRacine(u"racine");
  TNoeudXml element = racine.AjouterElement(u"element");
  element.SetAttribut(u"xmlns", uriEspace);
  element.AjouterTexte(QStringLiteral("valeur"));
  return document.Enregistrer(u"UTF-8");
}

void TMoteurXmlEssai::Charger(const QByteArray& octets, const QString& espacesNoms) {
  std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(octets);
  document->SetEspacesNomsSelection(espacesNoms);
  // The deleter casts back to the real type, since a void pointer cannot run the destructor. The
  // assignment comes last: if reading or declaring the prefixes throws, the document held before
  // stays in place.
  FDocument = std::shared_ptr<void>(document.release(), [](void* d) { delete static_cast<TDocumentXml*>(d); });
}

// When no node matches, valeur keeps what the caller had in it; only the result tells the two
// cases apart.
bool TMoteurXmlEssai::Selectionner(const QString& xpath, QString& valeur) {
  const TNoeudXml noeud = Document(FDocument)->SelectionnerNoeud(xpath);
  if (noeud.EstNul()) return false;
  valeur = noeud.Valeur();
  return true;
}

// The values read are dropped: what counts is that the access succeeds. A missing node throws, but
// a node without attributes is accepted.
void TMoteurXmlEssai::LireAttributs(const QString& xpath) {
  const TNoeudXml noeud = Document(FDocument)->SelectionnerNoeud(xpath);
  if (noeud.EstNul()) throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  const auto attributs = noeud.Attributs();
  if (!attributs.isEmpty()) (void)attributs.first();
}

// etape counts the steps completed, so the code shown is that of the last success: 0 when creating
// fails, 1 for the header or the loading, 2 for the selection by prefix, 3 for the selection by
// name, 4 for the attributes. A document that cannot be read back thus ends in "Code = 1".
void VerifierMoteurXml(TMoteurXmlEssai& moteur) {
  int etape = 0;
  try {
    const QString uri = QString::fromUtf16(UriEspaceEssai);
    const QByteArray octets = moteur.CreerDocument(uri);
    etape = 1;
    // "<?xml" is five characters long, so a result holding just those five is refused as well.
    if (octets.size() <= 5 || !octets.startsWith("<?xml")) throw Exception(QStringLiteral("Entête XML manquant"));
    // The prefix truc appears nowhere in the document. XPath matches on the namespace's address,
    // not on the prefix, so the same uri must serve for creating and for selecting.
    moteur.Charger(octets, QStringLiteral("xmlns:truc='") + uri + QLatin1Char('\''));
    etape = 2;
    QString valeur;
    if (!moteur.Selectionner(QStringLiteral("//truc:element/text()"), valeur) || valeur != QLatin1String("valeur"))
      throw Exception(QStringLiteral("Erreur IDOMNodeSelect"));
    etape = 3;
    // Emptied so that the comparison below cannot be satisfied by the text of the first selection.
    valeur.clear();
    // name() gives the name as written in the document. The namespace is declared there without a
    // prefix, so the name is plain "element".
    if (!moteur.Selectionner(QStringLiteral("//*[name()='element']/text()"), valeur) ||
        valeur != QLatin1String("valeur"))
      throw Exception(QStringLiteral("Erreur IDOMNodeSelect"));
    etape = 4;
    moteur.LireAttributs(QStringLiteral("//truc:element"));
  } catch (const Exception&) {
    // The text of the original exception is not carried over; the step number is the one trace of
    // where the engine failed.
    throw Exception(ApplicationCommuneTalmeo_RS_CapacitesMsXmlInsuffisantes.Texte() + QStringLiteral("\r\n") +
                    Format(ApplicationCommuneTalmeo_RS_CodeEtape_D, {etape}));
  }
}

// Meant to be called once the country is known to have failed: the file is read again, up to 4096
// bytes, to find out why. A file that now reads correctly is therefore reported as having invalid
// contents.
QString CauseEchecPaysDistribution(const QString& AFichier) {
  const TLectureFichier lecture = LireFichierEntier(AFichier, 4096);
  if (lecture.Echec == TEchecLectureFichier::Absent) return Format(ApplicationCommuneTalmeo_RS_PaysDistributionAbsent_S, {AFichier});
  if (!lecture)
    return Format(ApplicationCommuneTalmeo_RS_PaysDistributionIllisible_SS, {AFichier, lecture.Cause(AFichier, 4096)});
  return Format(ApplicationCommuneTalmeo_RS_PaysDistributionInvalide_S, {AFichier});
}

void VerifierConditionsDemarrage(const TypeEtatDemarrage& etat, TMoteurXmlEssai& moteur) {
  // A version text that cannot be read does not stop the program.
  TypeVersion version;
  // Outside Wine the text is empty and the check is passed over. A detected "9.0" is refused.
  if (TypeVersion::TryDepuisChaine(etat.VersionWine, version) && !version.EstVide() && version < TypeVersion{10})
    throw Exception(Format(ApplicationCommuneTalmeo_RS_WineTropAncien_SS, {QStringLiteral("10.0"), etat.VersionWine}));
  const QString minimale = QString::fromUtf16(VersionNoyauMinimale);
  TypeVersion versionMinimale;
  TypeVersion::TryDepuisChaine(minimale, versionMinimale);
  // version is shared with the Wine check above. The order of the conditions matters: it is
  // compared only after the system's own text has been parsed into it.
  if (TypeVersion::TryDepuisChaine(etat.VersionSysteme, version) && !version.EstVide() && version < versionMinimale)
    throw Exception(Format(ApplicationCommuneTalmeo_RS_SystemeTropAncien_SS, {minimale, etat.VersionSysteme}));
  VerifierMoteurXml(moteur);
  // The comparison is strict: a version equal to TypeVersion{2025} starts without ICU.
  if (etat.VersionApplication > TypeVersion{2025} && !etat.IcuChargee)
    throw Exception(I_GestionIcu_RS_LibIcuNonChargee.Texte());
  if (etat.PaysDistributionParDefaut) {
    // The sentence alone does not tell the installer what to mend: the file and what is wrong with it follow.
    QString message = ApplicationCommuneTalmeo_RS_EchecLecturePaysDistribution.Texte();
    if (!etat.FichierPaysDistribution.isEmpty()) message += u' ' + CauseEchecPaysDistribution(etat.FichierPaysDistribution);
    throw Exception(message);
  }
}

// ---------------------------------------------------------------------------------------------------------------

QString TApplicationCommuneTalmeo::VersionSysteme() { return InfosOS().Version; }

std::unique_ptr<TMoteurXmlEssai> TApplicationCommuneTalmeo::CreerMoteurXml() {
  return std::make_unique<TMoteurXmlEssai>();
}

// The checks run before this method adds its first extension, so a refused start leaves none of
// them registered.
void TApplicationCommuneTalmeo::Initialiser() {
  TApplicationTalmeoVcl::Initialiser();
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  const IPtr<IGestionIcu> gestionIcu = GetExtension<IGestionIcu>(false);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);

  TypeEtatDemarrage etat;
  etat.VersionWine = RestrictionsApiWindows().VersionWine;
  etat.VersionSysteme = VersionSysteme();
  etat.VersionApplication = information->GetVersion();
  etat.IcuChargee = gestionIcu->IcuChargee();
  etat.PaysDistributionParDefaut = information->GetPaysDistributionParDefaut();
  // The path is asked for only when the country fell back to its default; otherwise it stays
  // empty.
  if (etat.PaysDistributionParDefaut) etat.FichierPaysDistribution = TInformationApplicationCommuneTalmeo::FichierDistribution();
  {
    // The engine, with the document it holds, is released at the end of this block, before the
    // registrations.
    const std::unique_ptr<TMoteurXmlEssai> moteur = CreerMoteurXml();
    VerifierConditionsDemarrage(etat, *moteur);
  }

  const QPair<TGUID, IPtr<IInterface>> interlocuteurs = CreerGestionnaireInterlocuteurs();
  // The default CreerGestionnaireInterlocuteurs returns an empty pair: nothing is added then, and
  // the stored GUID stays empty, which is what Terminer tests.
  if (interlocuteurs.second && !interlocuteurs.first.EstVide()) {
    AjouterExtension(interlocuteurs.first, interlocuteurs.second);
    FGuidGestionnaireInterlocuteurs = interlocuteurs.first;
  }
  const QString journaux = CombinerChemin(dossierSpecial->GetDossierDonnees(), QStringLiteral("Journaux"));
  AjouterExtension(IAdminJournalEvenement::IID,
                   IPtr<IInterface>(CreerInterface<TAdminServeurJournalEvenement>(journaux)->CommeIInterface()));
  AjouterExtension(IJournalEvenements::IID,
                   IPtr<IInterface>(CreerInterface<TJournalEvenementsWindows>(information, CreerSortieEvenements())
                                        ->CommeIInterface()));
}

void TApplicationCommuneTalmeo::Terminer() {
  SupprimerExtension(IJournalEvenements::IID);
  SupprimerExtension(IAdminJournalEvenement::IID);
  if (!FGuidGestionnaireInterlocuteurs.EstVide()) SupprimerExtension(FGuidGestionnaireInterlocuteurs);
  // Cleared so that another call does not try to remove the same registry again.
  FGuidGestionnaireInterlocuteurs = TGUID{};
  TApplicationTalmeoVcl::Terminer();
}
