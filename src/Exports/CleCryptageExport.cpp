/*
 * Gives export partners their display names and builds the list offered to the user. The constant
 * table maps code to name; the list builder passes each code through it, drops unknown codes and
 * repeated names, sorts by name and puts Aucun in front. Aucun is not in the table and is handled
 * apart.
 */
#include "Exports/CleCryptageExport.h"

#include "Objets/GenericsCommun.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct TypeLignePartenaire {
  const char16_t* Code;
  const char16_t* Nom;
};

// In the order the codes are tried.
constexpr TypeLignePartenaire TablePartenaires[] = {
    {u"KOSMOS", u"Skolengo"},
    {u"Sopra", u"Sopra"},
    {u"AC-RENNES", u"ENT Toutatice Rennes"},
    {u"SCOLASTANCE", u"Scolastance"},
    {u"CHARLEMAGNE", u"Charlemagne"},
    {u"LIBERSCOL", u"Liberscol"},
    {u"ENT02", u"ENT02"},
    {u"iTop", u"iTop"},
    {u"ENT95", u"ENT du Val d'Oise"},
    {u"LaclasseCom", u"Laclasse.com"},
    {CodePartenaireDistributeur, u"Édu Diffusion"},
    {u"itslearning", u"itslearning"},
    {u"ENTLeA", u"ENT LéA"},
    {u"ENTHdS", u"ENT HdS"},
    {u"ENEJ", u"ENEJ Vienne"},
    {u"ENEJ-GENERIQUE", u"ENEJ"},
    {u"eCollegeYvelines", u"eCollège Yvelines"},
    {u"NEO-Open", u"NEO-Open ENT"},
    {u"Unowhy", u"Unowhy"},
    {u"ARD", u"ARD Access"},
    {u"ArcEnSelf", u"Arc En Self"},
    {u"TurboSelf", u"TurboSelf"},
    {u"ScolaConcept", u"Scola Concept"},
    {u"AGATE", u"AGATE"},
    {u"EDUKA", u"EDUKA"},
    {u"LAGAPEO", u"LAGAPEO"},
    {u"LAGAPEP", u"LAGAPEP"},
    {u"CLOEE2", u"CLOEE"},
    {u"e-lyco", u"e-lyco"},
    {u"PROGINOV", u"PROGINOV"},
    {u"Ymag", u"YPAREO"},
    {u"AXIOS", u"AXIOS"},
    {u"CNPH", u"Réseau numérique d'enseignement de la Province de Hainaut"},
    {u"IMTLazarus", u"IMT Lazarus"},
    {u"CDVI", u"CDVI"},
    {u"TES", u"T.E.S"},
    {u"OZE", u"oZe Polynésie"},
    {u"CPRO", u"CPRO"},
    {u"ORQ", u"ORQ"},
    {u"MERLUNE", u"MERLUNE"},
    {u"MERLUNE Tessel", u"MERLUNE Tessel"},
};

// Case matters here, unlike in the table: "aucun" is not Aucun, so it gets an empty name and yet
// counts as activable.
bool EstAucun(const QString& ACode) { return ACode == QStringView(u"Aucun"); }

}  // namespace

// Scans the table in order: "kosmos" matches the KOSMOS row and gives "Skolengo".
QString TCleCryptageExport::GetStringAffichagePartenaire(const QString& ASocleEnt) {
  for (const TypeLignePartenaire& ligne : TablePartenaires)
    if (ASocleEnt.compare(QStringView(ligne.Code), Qt::CaseInsensitive) == 0) return QString::fromUtf16(ligne.Nom);
  return EstAucun(ASocleEnt) ? UtilitaireCP_CryptageExportOrqVersENT_RS_Aucun.Texte() : QString();
}

bool TCleCryptageExport::GetActivablePartenaire(const QString& ASocleEnt) { return !EstAucun(ASocleEnt); }

TypeTabInfosPartenaireENT TCleCryptageExport::GetInfosAffichablePartenairesENT(const QStringList& APartenairesExport) {
  // (display name, code), each name once.
  QList<QPair<QString, QString>> retenus;
  for (const QString& code : APartenairesExport) {
    if (EstAucun(code)) continue;
    const QString nom = GetStringAffichagePartenaire(code);
    if (nom.isEmpty()) continue;
    // Names are compared, not codes: "KOSMOS" and "kosmos" share one name, and the first keeps its
    // spelling as the code.
    if (std::any_of(retenus.cbegin(), retenus.cend(), [&](const auto& paire) { return paire.first == nom; })) continue;
    retenus << qMakePair(nom, code);
  }
  // The sort is stable, so names that compare as equal keep the order in which they came.
  std::stable_sort(retenus.begin(), retenus.end(),
                   [](const auto& a, const auto& b) { return ComparerChainesLocale(a.first, b.first) < 0; });
  // Placed outside the sort to stay first; it is the whole result when no code is retained.
  TypeTabInfosPartenaireENT resultat{
      {u"Aucun"_s, UtilitaireCP_CryptageExportOrqVersENT_RS_Aucun.Texte(), false}};
  for (const auto& [nom, code] : retenus) resultat << TypeInfosPartenaireENT{code, nom, GetActivablePartenaire(code)};
  return resultat;
}
