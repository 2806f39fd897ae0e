/*
 * Reads a base's identity card from XML text into dates, texts and 33 counts, and writes the same
 * fields back through a formatter. Loading goes from text to document to the virtual LireXML, so a
 * family card first lets the general part read its fields, then walks the elements for its counts;
 * writing follows the same split inside one CARTEIDENTITE section. The element names, the count
 * enum and the array of counts share one index. Only text that is no XML or a wrong root raises; a
 * field that is missing or unreadable falls back to a default.
 */
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"

#include "Plateforme/ConversionsNombres.h"
#include "Serialisation/Formateurs/Formateur.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {

constexpr char16_t ElementCarte[] = u"CARTEIDENTITE";
constexpr char16_t ElementVersion[] = u"VERSION";
constexpr char16_t ElementDateConstruction[] = u"DATECONSTRUCTION";
constexpr char16_t ElementDateEcriture[] = u"DATEECRITURE";
constexpr char16_t ElementNomBaseOriginal[] = u"NOMBASEORIGINAL";

// Indexed by TypeCompteCarteIdentite, so the order here must follow the enum: CCI_Eleves is 7 and
// entry 7 is "NBELEVES". Swapping two names would file counts under the wrong kind without any
// error, and a name too few would leave a null pointer at the end.
const std::array<const char16_t*, NombreComptesCarteIdentite> ElementsComptes{
    u"NBMATIERES",        u"NBPROFS",     u"NBCLASSES",      u"NBPARTIES",         u"NBGROUPES",
    u"NBSALLES",          u"NBSITES",     u"NBELEVES",       u"NBRESPONSABLES",    u"NBPERSONNELS",
    u"NBCOURS",           u"NBCOURSPLACES", u"NBCOURSNONPLACES", u"NBCOURSENECHEC", u"NBCONSEILS",
    u"NBRENCONTRES",      u"NBABSENCESRESSOURCES", u"NBMEFS", u"NBSERVICEPREVISIONNELS", u"NBDEVOIRS",
    u"NBEVALUATIONS",     u"NBABSENCESELEVES", u"NBNOTES",   u"NBAPPREC",          u"NBDOCJOINT",
    u"NBANCIENELEVE",     u"NBSANCTION",  u"NBRETARD",       u"NBSUIVI",           u"NBPUNITION",
    u"NBCAHIERTEXTE",     u"NBAMENAGEMENTS", u"NBRESEVALS"};

// The text of a child element, or none.
bool TexteEnfant(TNoeudXml ANoeud, QStringView ANom, QString& ATexte) {
  const TNoeudXml enfant = ANoeud.PremierElementFils(ANom);
  if (enfant.EstNul()) return false;
  ATexte = TXMLUtils::ValeurTexte(enfant, {}, QString());
  return true;
}

// Gives 0 both for a missing element and for a text LireDateCarte refuses, so a caller can't tell
// the two apart.
TDateTime DateEnfant(TNoeudXml ANoeud, QStringView ANom) {
  QString texte;
  TDateTime date = 0;
  if (!TexteEnfant(ANoeud, ANom, texte) || !TCarteIdentiteCP::LireDateCarte(texte, date)) return 0;
  return date;
}

// AValeur runs before this returns, which is why the callers' lambdas may capture by reference.
void EcrireSection(IFormatter* AFormateur, QStringView ANom, const std::function<void()>& AValeur) {
  AFormateur->DebutSectionEcriture(ANom.toString());
  AValeur();
  AFormateur->FinSectionEcriture();
}

}  // namespace

// The enum is unsigned, so the upper bound is the only one to test; a value of 33 or more gives an
// empty text instead of reading past the table.
QString ElementCompteCarteIdentite(TypeCompteCarteIdentite ACompte) {
  return ACompte < NombreComptesCarteIdentite ? QString::fromUtf16(ElementsComptes[ACompte]) : QString();
}

// ADate is written only on success; on false it keeps the caller's value.
bool TCarteIdentiteCP::LireDateCarte(const QString& ATexte, TDateTime& ADate) {
  // Year, month and day joined by hyphens, then the time after one blank, whatever the workstation's settings.
  static const QRegularExpression forme(
      QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
  const QRegularExpressionMatch m = forme.match(ATexte);
  if (!m.hasMatch()) return false;
  TDateTime date = 0, heure = 0;
  // The pattern only limits the number of digits; a text such as "2024-13-40" matches it and is
  // refused here.
  if (!TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date)) return false;
  // Hour and minute are captured together or not at all, so testing group 4 covers both. Without a
  // time, heure stays 0 and the date stands at midnight; without seconds, 0 is used.
  if (m.hasCaptured(4) &&
      !TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0, 0,
                     heure))
    return false;
  // The fraction of a negative date counts away from zero: day -2 at 06:00 is -2 - 0.25 = -2.25,
  // whereas adding would give -1.75, which belongs to day -1.
  ADate = date + (date < 0 ? -heure : heure);
  return true;
}

// Only -1 means unknown: 0 shows as "0" and -5 as "-5".
QString TCarteIdentiteCP::TexteNombre(int32_t ANombre) {
  return ANombre == -1 ? QStringLiteral("-") : QString::number(ANombre);
}

void TCarteIdentiteCP::ChargerDepuisTexteXML(const QString& ATexte) {
  // The fields keep what they held, so a card loaded earlier is not cleared by an empty text.
  if (ATexte.isEmpty()) return;
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::ChargerTexte(ATexte);
  } catch (const Exception&) {
    // A parser error is reduced to a null document, so that both ways of failing end in the single
    // message raised below.
    document.reset();
  }
  if (!document) throw Exception(CarteIdentiteCP_RS_ErreurLecture.Texte());
  ChargerDepuisDocument(*document);
}

void TCarteIdentiteCP::ChargerDepuisDocument(const TDocumentXml& ADocument) {
  const TNoeudXml racine = ADocument.Racine();
  // The null test comes first so that the name is asked of an existing node only.
  if (racine.EstNul() || racine.Nom() != QStringView(ElementCarte))
    throw Exception(CarteIdentiteCP_RS_NoeudRacineInvalide.Texte());
  // Virtual call: on a TCarteIdentiteBvk this reads the counts as well.
  LireXML(racine);
}

void TCarteIdentiteCP::LireXML(TNoeudXml ANoeud) {
  // The default replaces a missing element only; one that is present but holds no text does not
  // take it.
  if (!TexteEnfant(ANoeud, ElementVersion, FVersion)) FVersion = QString::fromUtf16(VersionCarteIdentite);
  FDateConstruction = DateEnfant(ANoeud, ElementDateConstruction);
  FDateEcriture = DateEnfant(ANoeud, ElementDateEcriture);
  if (!TexteEnfant(ANoeud, ElementNomBaseOriginal, FNomBaseOriginal))
    FNomBaseOriginal = QString::fromUtf16(NomBaseOriginalAbsent);
}

void TCarteIdentiteCP::EcrireXML(IFormatter* AFormateur) {
  EcrireSection(AFormateur, ElementVersion,
                [&] { AFormateur->EcrireChaine(QString::fromUtf16(VersionCarteIdentite)); });
  EcrireSection(AFormateur, ElementDateConstruction, [&] { AFormateur->EcrireDateTime(FDateConstruction, false); });
  EcrireSection(AFormateur, ElementDateEcriture, [&] { AFormateur->EcrireDateTime(FDateEcriture, false); });
  EcrireSection(AFormateur, ElementNomBaseOriginal, [&] { AFormateur->EcrireChaine(FNomBaseOriginal); });
}

void TCarteIdentiteCP::SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // The section bears the name ChargerDepuisDocument demands of the root. EcrireXML is virtual, so
  // a derived card's fields land inside the same section.
  AFormateur->DebutSectionEcriture(QString::fromUtf16(ElementCarte));
  EcrireXML(AFormateur);
  AFormateur->FinSectionEcriture();
}

void TCarteIdentiteBvk::LireXML(TNoeudXml ANoeud) {
  TCarteIdentiteCP::LireXML(ANoeud);
  // One walk over the card's elements, the first of each name counting: looking each count up walked them all
  // again, for each of the thousand cards of a restore list.
  static const QHash<QString, size_t> rangs = [] {
    QHash<QString, size_t> r;
    // Maps each element name to its enum rank, for instance "NBSALLES" to 5; built once, at the
    // first card read.
    for (size_t i = 0; i < ElementsComptes.size(); ++i) r.insert(QString::fromUtf16(ElementsComptes[i]), i);
    return r;
  }();
  // A missing count is unknown.
  FComptes.fill(-1);
  // Records which counts were met, since the value can't tell: an unreadable first element leaves
  // -1 too. With NBNOTES "abc" followed by NBNOTES "12", the count stays -1.
  std::array<bool, NombreComptesCarteIdentite> lus{};
  for (TNoeudXml fils = ANoeud.PremierFils(); fils; fils = fils.Suivant()) {
    if (!fils.EstElement()) continue;
    const auto rang = rangs.constFind(fils.Nom());
    // Names outside the table are passed over, among them the version, dates and original name
    // already read by the general card. The end test must come before *rang is used.
    if (rang == rangs.cend() || lus[*rang]) continue;
    lus[*rang] = true;
    // A count that is no whole number is unknown; the rest of the card stays readable.
    int32_t valeur = -1;
    // Set again on failure, so the result doesn't depend on what the conversion left in valeur.
    if (!TryStrToInt(TXMLUtils::ValeurTexte(fils, {}, QString()), valeur)) valeur = -1;
    FComptes[*rang] = valeur;
  }
}

void TCarteIdentiteBvk::EcrireXML(IFormatter* AFormateur) {
  TCarteIdentiteCP::EcrireXML(AFormateur);
  // Every count is written, an unknown one as -1 rather than left out.
  for (int i = 0; i < NombreComptesCarteIdentite; ++i)
    EcrireSection(AFormateur, ElementsComptes[static_cast<size_t>(i)],
                  [&] { AFormateur->EcrireInteger(FComptes[static_cast<size_t>(i)]); });
}

// The two enums are ordered differently (DQ_Eleves is 5, CCI_Eleves is 7), so each kind is mapped
// by hand and a cast would return another count.
int32_t TCarteIdentiteBvk::GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) {
  switch (ADonnee) {
    case DQ_Matieres: return Compte(CCI_Matieres);
    case DQ_Professeurs: return Compte(CCI_Profs);
    case DQ_Classes: return Compte(CCI_Classes);
    case DQ_Parties: return Compte(CCI_Parties);
    case DQ_Groupes: return Compte(CCI_Groupes);
    case DQ_Eleves: return Compte(CCI_Eleves);
    case DQ_ElevesArchives: return Compte(CCI_AncienEleve);
    case DQ_Cours: return Compte(CCI_Cours);
    case DQ_CoursPlaces: return Compte(CCI_CoursPlaces);
    case DQ_CoursNonPlaces: return Compte(CCI_CoursNonPlaces);
    case DQ_CoursEnEchec: return Compte(CCI_CoursEnEchec);
    case DQ_MEFs: return Compte(CCI_MEFs);
    // Both kinds return the same single count, so adding them up would count the absences twice.
    case DQ_AbsencesProfesseurs:
    case DQ_AbsencesClasses: return Compte(CCI_AbsencesRessources);
    case DQ_ConseilsDeClasse: return Compte(CCI_Conseils);
    case DQ_Rencontres: return Compte(CCI_Rencontres);
    case DQ_Amenagements: return Compte(CCI_Amenagements);
    case DQ_Devoirs: return Compte(CCI_Devoirs);
    case DQ_Notes: return Compte(CCI_Notes);
    case DQ_Evaluations: return Compte(CCI_Evaluations);
    case DQ_Validations: return Compte(CCI_ResEvals);
    case DQ_Appreciations: return Compte(CCI_Apprec);
    case DQ_CahiersDeTextes: return Compte(CCI_CahierTexte);
    case DQ_DocumentsJoints: return Compte(CCI_DocJoint);
    case DQ_Absences: return Compte(CCI_AbsencesEleves);
    case DQ_Retards: return Compte(CCI_Retard);
    case DQ_Suivis: return Compte(CCI_Suivi);
    case DQ_Punitions: return Compte(CCI_Punition);
    case DQ_Sanctions: return Compte(CCI_Sanction);
    // These kinds have no element in the card; 0 says they don't exist in this family's data,
    // unlike the -1 of an unknown count.
    case DQ_QCM:
    case DQ_Corriges:
    case DQ_Orientations:
    case DQ_Stages: return 0;
    // The card does not carry the rooms (its own count is not the one the product shows) nor the alerts.
    case DQ_Salles:
    case DQ_Alerte:
    case DQ_AlerteExercice: return -1;
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new kind is not handled.
  return -1;
}
