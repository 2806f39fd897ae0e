#include "Listes/StatistiquesListe.h"

#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

ORQ_TEXTE(StatistiquesListe_RS_Vide, "<vide>")

const std::array<TColor, 10> CouleursGroupes = {0xC0DCC0, 0xFF6666, 0x66FFFF, 0x9966FF, 0x33CC99,
                                                0xFF9966, 0x66CCFF, 0xFFCC66, 0x6699FF, 0xFFFF66};

bool EstGenreStatistique(TypeDrawCell AGenre) {
  using enum TypeDrawCell;
  switch (AGenre) {
    case dwNombre:
    case dwCurrency:
    case dwDate:
    case dwPeriode:
    case dwTime:
    case dwDuree:
    case dwCoche:
    case dwValTexte:
    case dwNote:
    case dwNoteBareme:
    case dwCoeff:
    case dwBareme:
    case dwBonus: return true;
    default: return false;
  }
}

bool EstGenreTextuel(TypeDrawCell AGenre) {
  using enum TypeDrawCell;
  return AGenre == dwTexte || AGenre == dwTel || AGenre == dwMail || AGenre == dwLink;
}

bool EstGenreHoraire(TypeDrawCell AGenre) { return AGenre == TypeDrawCell::dwTime || AGenre == TypeDrawCell::dwDuree; }

// ---- The statistics table

TXiStatsData::TXiStatsData() { DefinirChampsStructure({}, {}, {}, {}, u"FChampTri"_s, {}); }

std::vector<TValeurCellule>& TXiStatsData::DefinirCellules(const QList<TypeInfosCell>& ACellules) {
  // The buffer of the values keeps its size through the emptying: the caller writes every value, and a buffer
  // sized again from empty would be written twice.
  std::vector<TValeurCellule> valeurs = std::move(FValeursCellules);
  Vider();
  FValeurs = ACellules;
  FValeursCellules = std::move(valeurs);
  FValeursCellules.resize(static_cast<size_t>(ACellules.size()));
  return FValeursCellules;
}

void TXiStatsData::DefinirCompteurs(const std::array<int32_t, NombreGenresCellule>& ACompteurs) {
  FCompteurs = ACompteurs;
  FLignesFaites = false;
  FLignesTriees = false;
  FArticlesAJour = false;
}

namespace {

// The kinds whose number for the statistics (GetStatDouble) is the cell's FValue, read in place: a pass over many
// cells that calls GetStatDouble for each holds back the reads of the next cells, which wait for memory. (A test
// compares ValeurCellule with GetStatDouble for every kind.)
constexpr bool NombreEnPlace(TypeDrawCell AGenre) {
  using enum TypeDrawCell;
  switch (AGenre) {
    case dwCurrency:
    case dwCoche:
    case dwDrawCtrl:
    case dwNote:
    case dwBonus:
    case dwNoteBareme:
    case dwCoeff:
    case dwBareme: return false;
    default: return true;
  }
}

inline TValeurCellule LireValeurCellule(const TypeInfosCell& ACellule) {
  return TValeurCellule{NombreEnPlace(ACellule.FDrawCell) ? ACellule.FValue : ACellule.GetStatDouble(),
                        ACellule.Level, ACellule.FCellPos.x(), ACellule.FDrawCell};
}

}  // namespace

TValeurCellule ValeurCellule(const TypeInfosCell& ACellule) { return LireValeurCellule(ACellule); }

TLigneData TXiStatsData::LigneDe(const TValeurCellule& AValeur, int32_t AIndex) {
  TLigneData ligne;
  ligne.FColonne = AValeur.Colonne;
  ligne.FLevel = AValeur.Niveau;
  ligne.FType = AValeur.Genre;
  ligne.FValue = AIndex;
  ligne.FValeurStat = AValeur.Valeur;
  return ligne;
}

void TXiStatsData::AssurerLignes() {
  if (FLignesFaites) return;
  FLignesFaites = true;
  FLignes.clear();
  for (size_t i = 0; i < FValeursCellules.size(); ++i)
    if (EstGenreStatistique(FValeursCellules[i].Genre))
      FLignes.push_back(LigneDe(FValeursCellules[i], static_cast<int32_t>(i)));
}

void TXiStatsData::Vider() {
  FCompteurs.fill(0);
  TXiTableAffListe<TLigneData>::Vider();
  FValeurs.clear();
  FValeursCellules.clear();
  FLignes.clear();
  FTriees.clear();
  FLignesFaites = true;
  FLignesTriees = true;
  FVueTriee = false;
  FArticlesAJour = true;
}

int32_t TXiStatsData::ComparerType(const TLigneData& A1, const TLigneData& A2) {
  const auto comparer = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (const int32_t r = comparer(static_cast<int32_t>(A1.FType), static_cast<int32_t>(A2.FType))) return r;
  if (const int32_t r = comparer(A1.FColonne, A2.FColonne)) return r;
  return comparer(A1.FLevel, A2.FLevel);
}

const std::vector<TLigneData>& TXiStatsData::Lignes() {
  AssurerLignes();
  if (!FLignesTriees) {
    FLignesTriees = true;
    FVueTriee = TrierLignes();
  }
  return FVueTriee ? FTriees : FLignes;
}

bool TXiStatsData::TrierLignes() {
  // A selection has few (kind, column, level) keys: the rows go to their key's place in one stable pass.
  struct TCle {
    int32_t Genre, Colonne, Niveau;
    auto operator<=>(const TCle&) const = default;
  };
  const auto cleDe = [](const TLigneData& l) { return TCle{static_cast<int32_t>(l.FType), l.FColonne, l.FLevel}; };
  constexpr size_t MaxCles = 256;
  std::vector<TCle> cles;
  std::vector<uint16_t>& seaux = FSeaux;
  seaux.resize(FLignes.size());
  size_t derniere = 0;
  // Rows already in order (one column of one kind, as a column's selection gives) need no sorted copy.
  bool enOrdre = true;
  for (size_t i = 0; i < FLignes.size(); ++i) {
    const TCle cle = cleDe(FLignes[i]);
    if (i > 0 && cle < cleDe(FLignes[i - 1])) enOrdre = false;
    if (cles.empty() || !(cles[derniere] == cle)) {
      derniere = std::find(cles.begin(), cles.end(), cle) - cles.begin();
      if (derniere == cles.size()) {
        if (cles.size() == MaxCles) {
          FTriees.assign(FLignes.begin(), FLignes.end());
          std::stable_sort(FTriees.begin(), FTriees.end(),
                           [&](const TLigneData& a, const TLigneData& b) { return cleDe(a) < cleDe(b); });
          return true;
        }
        cles.push_back(cle);
      }
    }
    seaux[i] = static_cast<uint16_t>(derniere);
  }
  if (enOrdre) return false;
  std::vector<size_t> ordre(cles.size());
  for (size_t k = 0; k < ordre.size(); ++k) ordre[k] = k;
  std::sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return cles[a] < cles[b]; });
  std::vector<size_t> debuts(cles.size(), 0), comptes(cles.size(), 0);
  for (uint16_t s : seaux) ++comptes[s];
  size_t debut = 0;
  for (size_t k : ordre) {
    debuts[k] = debut;
    debut += comptes[k];
  }
  FTriees.resize(FLignes.size());
  for (size_t i = 0; i < FLignes.size(); ++i) FTriees[debuts[seaux[i]]++] = FLignes[i];
  return true;
}

void TXiStatsData::AssurerArticles() {
  if (FArticlesAJour) return;
  FArticlesAJour = true;
  TXiTableAffListe<TLigneData>::Vider();
  for (const TLigneData& ligne : Lignes()) Ajouter(ligne);
  RecalculerTri();
}

// ---- The five statistics

namespace {

TypeInfosCell CelluleNombre(double AValeur, int32_t APrecision) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, APrecision, TypeAffichageZero::azDefaut, false);
  return cellule;
}

// The sum and the mean of a kind, shown as the cells of that kind show their values.
void CellulesSommeMoyenne(TypeDrawCell AGenre, const TypeInfosCell& ADerniere, double ASomme, int32_t ANombre,
                          TypeInfosCell& ASommeCellule, TypeInfosCell& AMoyenne) {
  using enum TypeDrawCell;
  const double moyenne = ASomme / ANombre;
  switch (AGenre) {
    case dwNombre:
      ASommeCellule = CelluleNombre(ASomme, 2);
      AMoyenne = CelluleNombre(moyenne, 2);
      break;
    case dwCurrency:
      ASommeCellule.CreateMonetaire(std::llround(ASomme * 10000.0), 0, ADerniere.FSuffix, false);
      AMoyenne.CreateMonetaire(std::llround(moyenne * 10000.0), 0, ADerniere.FSuffix, false);
      break;
    case dwDate:
      ASommeCellule.CreateDate(0, TypeDateTimeFormat{TypeOptionDateTimeFormat::dfAnnee4Digits}, 0);
      AMoyenne.CreateDate(moyenne, ADerniere.FDateFormat, 0);
      break;
    case dwTime:
      ASommeCellule.CreateTime(0);
      AMoyenne.CreateTime(moyenne);
      break;
    case dwDuree:
      if (ADerniere.FAvecFormatDuree)
        ASommeCellule.CreateDureeAvecFormat(ASomme, ADerniere.FIOutilDuree, ADerniere.FFormatDuree,
                                            TypeAffichageZero::azDefaut);
      else
        ASommeCellule.CreateDuree(ASomme, ADerniere.FIOutilDuree, TypeAffichageZero::azDefaut);
      AMoyenne.CreateDuree(moyenne, ADerniere.FIOutilDuree, TypeAffichageZero::azDefaut);
      break;
    case dwCoche: ASommeCellule = CelluleNombre(ANombre, 0); break;
    case dwValTexte:
      ASommeCellule.CreateValTexte(ASomme, ADerniere.FSuffix, QString(), 2, TypeAffichageZero::azDefaut);
      AMoyenne.CreateValTexte(moyenne, ADerniere.FSuffix, QString(), 2, TypeAffichageZero::azDefaut);
      break;
    case dwNote:
      ASommeCellule.CreateNote(nullptr, ASomme, true, false, true, false);
      AMoyenne.CreateNote(nullptr, moyenne, true, false, true, false);
      break;
    case dwNoteBareme:
      ASommeCellule.CreateNoteBareme(nullptr, ASomme, ADerniere.FBareme);
      AMoyenne.CreateNoteBareme(nullptr, ADerniere.FBareme != 0 ? ASomme / ADerniere.FBareme / ANombre : 0,
                                ADerniere.FBareme);
      break;
    case dwCoeff:
      ASommeCellule.CreateCoefficient(nullptr, ASomme, true);
      AMoyenne.CreateCoefficient(nullptr, moyenne, true);
      break;
    case dwBareme:
      ASommeCellule.CreateBareme(nullptr, ASomme, true);
      AMoyenne.CreateBareme(nullptr, moyenne, true);
      break;
    case dwBonus:
      ASommeCellule.CreateBonus(nullptr, ASomme);
      AMoyenne.CreateBonus(nullptr, moyenne);
      break;
    default: break;
  }
}

}  // namespace

bool CalculerStatistiques(TXiStatsData& ATable, TypeDrawCell AGenre, int32_t AColonne, int32_t ANiveau,
                          TFuncResult& AResultat) {
  for (TypeInfosCell& cellule : AResultat) cellule = CelluleNombre(0, 0);
  if (!EstGenreStatistique(AGenre)) return false;
  const bool horaire = EstGenreHoraire(AGenre);
  // The cells' values are read in the cells' order, the order their rows are added in, unsorted: the table's
  // order (column, then level, then as added, for one kind) only decides which cell is the first minimum, the
  // first maximum and the last one, and is compared for those alone. The sum runs in the order of the cells,
  // whether or not the table was sorted since.
  const std::vector<TValeurCellule>& lignes = ATable.ValeursCellules();
  const auto avant = [&](size_t A1, size_t A2) {
    const TValeurCellule &l1 = lignes[A1], &l2 = lignes[A2];
    if (l1.Colonne != l2.Colonne) return l1.Colonne < l2.Colonne;
    if (l1.Niveau != l2.Niveau) return l1.Niveau < l2.Niveau;
    return A1 < A2;
  };
  constexpr size_t Aucune = SIZE_MAX;
  size_t derniere = Aucune, minimum = Aucune, maximum = Aucune;
  double somme = 0, vMin = 0, vMax = 0;
  int64_t heures = 0, minutes = 0;
  int32_t nombre = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const TValeurCellule& ligne = lignes[i];
    if (ligne.Genre != AGenre || (AColonne > 0 && ligne.Colonne != AColonne) ||
        (ANiveau >= 0 && ligne.Niveau != ANiveau))
      continue;
    if (derniere == Aucune || avant(derniere, i)) derniere = i;
    const double v = ligne.Valeur;
    // A cell without a number is left out of every figure.
    if (std::isnan(v)) continue;
    if (horaire) {
      const double jours = std::trunc(v);
      somme += jours;
      int h = 0, m = 0, s = 0, ms = 0;
      DecodeTime(std::fabs(v - jours), h, m, s, ms);
      heures += h;
      minutes += m;
    } else {
      somme += v;
    }
    if (minimum == Aucune || v < vMin || (v == vMin && avant(i, minimum))) {
      minimum = i;
      vMin = v;
    }
    if (maximum == Aucune || v > vMax || (v == vMax && avant(i, maximum))) {
      maximum = i;
      vMax = v;
    }
    ++nombre;
  }
  if (nombre == 0) return false;
  if (horaire) somme += static_cast<double>(heures) / 24.0 + static_cast<double>(minutes) / 1440.0;
  Resultat(AResultat, TFuncType::ftCnt) = CelluleNombre(nombre, 0);
  Resultat(AResultat, TFuncType::ftMin) = ATable.Cellule(minimum);
  Resultat(AResultat, TFuncType::ftMin).ConvertToStat();
  Resultat(AResultat, TFuncType::ftMax) = ATable.Cellule(maximum);
  Resultat(AResultat, TFuncType::ftMax).ConvertToStat();
  CellulesSommeMoyenne(AGenre, ATable.Cellule(derniere), somme, nombre, Resultat(AResultat, TFuncType::ftSum),
                       Resultat(AResultat, TFuncType::ftAvg));
  return true;
}

// ---- The statistics object

struct TGenStatsObject::TTampons {
  // The group of each cell, -1 when it joins none, and the name and number of cells of each group.
  std::vector<int32_t> Groupes;
  QStringList NomsGroupes;
  std::vector<int32_t> NombresGroupes;
  std::vector<uint64_t> Cases;
};

TGenStatsObject::TGenStatsObject()
    : TObjetInterfacable(TLiberation::ParProprietaire),
      FTampons(std::make_unique<TTampons>()),
      FStatsData(CreerUnique<TXiStatsData>()) {}

TGenStatsObject::~TGenStatsObject() = default;

namespace {

// The readers of the values for GenererStatistiques: AValeurs[i] where the list gives the values, read out of the
// cells otherwise. TailleBloc is how many values the first pass reads in a loop of their own before it goes
// through them.
struct TLectureValeurs {
  static constexpr size_t TailleBloc = 1;
  std::span<const TValeurCellule> Valeurs;
  TValeurCellule operator()(size_t AIndex) const { return Valeurs[AIndex]; }
};

// A cell is far larger than what is read of it (kind, level, place and a number's value: its first 24 bytes): the
// hardware does not guess the stride, so the cells a few places ahead are asked for while this one is read. Each
// read waits for memory (a cell a page in four): 16 cells ahead keep enough requests in flight to cover that wait,
// where 8 left it half exposed. The second line is asked for only when the first 24 bytes cross into it (a quarter
// of the cells). The cells are read by blocks, in a loop that does nothing else: their reads then wait for memory
// together, where a read between two values' work waited alone.
struct TLectureCellules {
  static constexpr size_t TailleBloc = 64;
  static constexpr size_t AvanceLecture = 16;
  explicit TLectureCellules(const QList<TypeInfosCell>& ACellules)
      : Premiere(ACellules.constData()), Nombre(static_cast<size_t>(ACellules.size())) {
    if (Nombre > 0)
      FinLue = static_cast<uintptr_t>(reinterpret_cast<const char*>(&Premiere->FValue) -
                                      reinterpret_cast<const char*>(Premiere)) + sizeof(double) - 1;
  }
  TValeurCellule operator()(size_t AIndex) const {
    if (AIndex + AvanceLecture < Nombre) {
      const char* devant = reinterpret_cast<const char*>(Premiere + AIndex + AvanceLecture);
      __builtin_prefetch(devant);
      if ((reinterpret_cast<uintptr_t>(devant) & 63) + FinLue >= 64) __builtin_prefetch(devant + FinLue);
    }
    return LireValeurCellule(Premiere[AIndex]);
  }
  const TypeInfosCell* Premiere;
  size_t Nombre;
  uintptr_t FinLue = 0;
};

}  // namespace

void TGenStatsObject::SetCells(int32_t ANiveau, const QList<TypeInfosCell>* ACellules) {
  FNiveau = ANiveau;
  if (!ACellules) return;
  FCellules = *ACellules;
  GenerateStats();
}

void TGenStatsObject::SetCellsValeurs(int32_t ANiveau, const QList<TypeInfosCell>* ACellules,
                                      std::span<const TValeurCellule> AValeurs) {
  FNiveau = ANiveau;
  if (!ACellules) return;
  FCellules = *ACellules;
  if (AValeurs.size() != static_cast<size_t>(FCellules.size()))
    GenerateStats();
  else
    GenererStatistiques(TLectureValeurs{AValeurs});
}

void TGenStatsObject::GenerateStats() { GenererStatistiques(TLectureCellules(FCellules)); }

void TGenStatsObject::ClearData() {
  FCellulesGroupes.clear();
  FCellulesGroupesAJour = true;
  FCellules.clear();
}

TCellulesGroupes* TGenStatsObject::GetGroupCells() {
  AssurerCellulesGroupes();
  return &FCellulesGroupes;
}

void TGenStatsObject::AssurerCellulesGroupes() {
  if (FCellulesGroupesAJour) return;
  FCellulesGroupesAJour = true;
  const QStringList& noms = FTampons->NomsGroupes;
  std::vector<TypeEnsemble<int32_t>*> ensembles;
  ensembles.reserve(static_cast<size_t>(noms.size()));
  for (qsizetype g = 0; g < noms.size(); ++g)
    FCellulesGroupes[noms[g]].Reserver(FTampons->NombresGroupes[static_cast<size_t>(g)]);
  // Taken once every group is in the hash, which moves its entries as it grows.
  for (const QString& nom : noms) ensembles.push_back(&FCellulesGroupes[nom]);
  // The positions come in increasing order: each goes at the end of its group, with no search nor comparison.
  const std::vector<int32_t>& groupesCellules = FTampons->Groupes;
  for (size_t i = 0; i < groupesCellules.size(); ++i) {
    if (groupesCellules[i] < 0) continue;
    TypeEnsemble<int32_t>& ensemble = *ensembles[static_cast<size_t>(groupesCellules[i])];
    ensemble.Inserer(ensemble.Count(), static_cast<int32_t>(i));
  }
}

QString TexteStatistique(const TypeInfosCell& ACellule) {
  using enum TypeDrawCell;
  TypeInfosCell copie = ACellule;
  if (ACellule.FDrawCell != dwImage && ACellule.FDrawCell != dwVornFont && ACellule.FDrawCell != dwShapeTxt)
    return copie.ToString(TypeInfoCellExport::iceStat);
  const TElementInfo& element = ACellule.FSingleElementInfo;
  QString image;
  switch (element.FKind) {
    case TElementInfoKind::pkPng: image = element.FHintPng; break;
    case TElementInfoKind::pkVorn:
    case TElementInfoKind::pkShapeEF: image = element.FInfoChar.HintVornFont; break;
    case TElementInfoKind::pkShapeTxt:
      image = element.FInfoShape.FHint.isEmpty() ? element.FInfoShape.FText : element.FInfoShape.FHint;
      break;
    default: break;
  }
  if (image.trimmed().isEmpty()) image = ACellule.FHint;
  // The cell's text on the side the list draws it.
  const bool texteAGauche = ACellule.FTxtHAlign == TAlignment::taLeftJustify;
  QStringList parties;
  for (const QString& partie : texteAGauche ? QStringList{ACellule.FTexte, image} : QStringList{image, ACellule.FTexte})
    if (!partie.trimmed().isEmpty()) parties << partie.trimmed();
  // A picture that says nothing of itself keeps the name the statistics always gave it.
  return parties.isEmpty() ? copie.ToString(TypeInfoCellExport::iceStat) : parties.join(u' ');
}

namespace {

enum class TModeDate : uint8_t { mdJour, mdMois, mdAnnee };
enum class TModeHeure : uint8_t { mhSeconde, mhMinute, mhHeure };

struct TParametresGroupes {
  double LargeurClasse = 0;
  TModeDate ModeDate = TModeDate::mdJour;
  TModeHeure ModeHeure = TModeHeure::mhSeconde;
  bool TextesTronques = false;
};

constexpr int32_t MaxTextesDistincts = 30;

// The distinct values of a selection: a table of their bits, open, probed linearly, made for as many values as
// the selection has cells (a hash set of nodes costs more per value than the rest of the statistics). Its places
// are read at random in a table larger than the fast caches: the values are added by batches, whose places are
// all asked for before the first is read, so that the batch waits for memory once, not once per value.
class TEnsembleDoubles {
 public:
  // ACases is the table's buffer, kept by the caller from one selection to the next.
  TEnsembleDoubles(size_t ACapacite, std::vector<uint64_t>& ACases) : FCases(ACases) {
    size_t taille = 16;
    while (taille < 2 * ACapacite) taille *= 2;
    FCases.assign(taille, Vide);
  }
  void Ajouter(double AValeur) {
    uint64_t bits = 0;
    std::memcpy(&bits, &AValeur, sizeof bits);
    const size_t place = Melanger(bits) & (FCases.size() - 1);
    __builtin_prefetch(FCases.data() + place);
    FLot[FDansLot] = {bits, place};
    if (++FDansLot == TailleLot) AjouterLot();
  }
  // The number of distinct values among those added, but for the batch under way (AjouterLot).
  size_t Taille() const { return FTaille; }
  // Adds the values of the batch under way.
  void AjouterLot() {
    uint64_t* const cases = FCases.data();
    const size_t masque = FCases.size() - 1;
    for (size_t k = 0; k < FDansLot; ++k) {
      const uint64_t bits = FLot[k].Bits;
      // The one pattern no number given here has (a NaN's) marks an empty place.
      for (size_t i = FLot[k].Place;; i = (i + 1) & masque) {
        if (cases[i] == bits) break;
        if (cases[i] == Vide) {
          cases[i] = bits;
          ++FTaille;
          break;
        }
      }
    }
    FDansLot = 0;
  }

 private:
  static constexpr uint64_t Vide = 0x7FF8DEADBEEF0001ULL;
  static constexpr size_t TailleLot = 32;
  static size_t Melanger(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    return static_cast<size_t>(x);
  }
  struct TEnAttente {
    uint64_t Bits;
    size_t Place;
  };
  std::vector<uint64_t>& FCases;
  std::array<TEnAttente, TailleLot> FLot{};
  size_t FDansLot = 0;
  size_t FTaille = 0;
};

QString NomClasse(double AK, double ALargeur) { return Format(u"%.1f < X < %.1f", {AK * ALargeur, (AK + 1) * ALargeur}); }

// The first day of the day, month or year of a date (above 0) by the mode.
double DebutPeriode(double ADate, TModeDate AMode) {
  int annee = 0, mois = 0, jour = 0;
  DecodeDate(ADate, annee, mois, jour);
  switch (AMode) {
    case TModeDate::mdAnnee: return EncodeDate(annee, 1, 1);
    case TModeDate::mdMois: return EncodeDate(annee, mois, 1);
    case TModeDate::mdJour: break;
  }
  return std::floor(ADate);
}

// The key of the group of a cell. A date's key names its whole day, month or year as the list writes it, with
// AOrdre the period's first day, by which the groups of dates follow the calendar.
QString CleGroupe(const TypeInfosCell& ACellule, const TParametresGroupes& AParametres, double& AOrdre) {
  using enum TypeDrawCell;
  const auto texte = [&] { return TexteStatistique(ACellule); };
  switch (ACellule.FDrawCell) {
    case dwTexte: {
      const QString t = texte();
      return AParametres.TextesTronques && !t.isEmpty() ? t.left(1) : t;
    }
    case dwNombre:
    case dwValTexte: {
      const double w = AParametres.LargeurClasse;
      const double v = ACellule.GetStatDouble();
      if (w <= 0 || std::isnan(v)) return texte();
      // The class below the value, also for the negative ones: -1 lies between -w and 0.
      return NomClasse(std::floor(v / w), w);
    }
    case dwDate: {
      const double v = ACellule.GetStatDouble();
      if (!(v > 0)) return QString();
      int annee = 0, mois = 0, jour = 0;
      DecodeDate(v, annee, mois, jour);
      AOrdre = DebutPeriode(v, AParametres.ModeDate);
      switch (AParametres.ModeDate) {
        case TModeDate::mdAnnee: return QString::number(annee);
        case TModeDate::mdMois:
          return FormatSettings().LongMonthNames[static_cast<size_t>(mois - 1)] + u' ' + QString::number(annee);
        case TModeDate::mdJour: {
          TypeInfosCell jourEntier;
          jourEntier.CreateDate(AOrdre, TypeDateTimeFormat{TypeOptionDateTimeFormat::dfAnnee4Digits}, 0);
          return jourEntier.ToString(TypeInfoCellExport::iceStat);
        }
      }
      return QString();
    }
    case dwTime: {
      int h = 0, m = 0, s = 0, ms = 0;
      const double v = ACellule.GetStatDouble();
      DecodeTime(std::isnan(v) ? 0 : std::fabs(v - std::trunc(v)), h, m, s, ms);
      switch (AParametres.ModeHeure) {
        case TModeHeure::mhHeure: return QString::number(h);
        case TModeHeure::mhMinute: return QString::number(m);
        case TModeHeure::mhSeconde: return QString::number(s);
      }
      return QString();
    }
    case dwCoche: {
      using enum TypeCocheSelec;
      const TypeCocheSelec c = ACellule.FTypeCoche;
      return c == csCocheVerteAvecCadre || c == csCocheGriseAvecCadre || c == csCocheVerteInactiveAvecCadre ||
                     c == csCocheGriseInactiveAvecCadre
                 ? u"X"_s
                 : QString();
    }
    default: return texte();
  }
}

}  // namespace

template <class TLecture>
void TGenStatsObject::GenererStatistiques(TLecture ALire) {
  using enum TypeDrawCell;
  FCellulesGroupes.clear();
  FCellulesGroupesAJour = true;
  FGroupedValues.clear();
  if (FCellules.isEmpty()) {
    FStatsData->Vider();
    return;
  }

  // The statistics table, over the cells it shares. The list's cells are only read (a QList shared with the list
  // is never copied): a cell's texts are asked of a copy of it, only when its group needs them. Everything else
  // comes from the values, which the table keeps, read in one pass that counts the table's cells of each kind
  // and finds the extent of each kind's numbers at the level and the distinct values.
  const QList<TypeInfosCell>& cellules = FCellules;
  std::vector<TValeurCellule>& valeursTable = FStatsData->DefinirCellules(cellules);
  const size_t nombre = valeursTable.size();
  TValeurCellule* const valeurs = valeursTable.data();
  const auto duNiveau = [&](const TValeurCellule& AValeur) { return FNiveau < 0 || AValeur.Niveau == FNiveau; };

  // The distinct values of the level's cells are only counted when numbers may group by classes: more than
  // MaxTextesDistincts of them and more than half the values counted. Past both bounds (half of the cells bounds
  // half of the values) the count is left, as nothing more can change: a count past them (by less than a batch of
  // values) makes the same groups. The count starts with the first number cell, over the cells before it too.
  const size_t seuilDistincts = std::max<size_t>(MaxTextesDistincts, nombre / 2);
  std::optional<TEnsembleDoubles> distincts;
  bool distinctsAssez = false;
  const auto compterDistinct = [&](const TValeurCellule& AValeur) {
    if (distinctsAssez || !EstGenreStatistique(AValeur.Genre) || !duNiveau(AValeur) || std::isnan(AValeur.Valeur))
      return;
    distincts->Ajouter(AValeur.Valeur == 0 ? 0.0 : AValeur.Valeur);
    distinctsAssez = distincts->Taille() > seuilDistincts;
  };
  // The smallest and largest number of each kind at the level, and how many there are (a cell without a number
  // is left out, as from every figure).
  struct TEtendue {
    double Min = 0, Max = 0;
    int32_t Nombre = 0;
  };
  std::array<TEtendue, NombreGenresCellule> etendues{};
  std::array<int32_t, NombreGenresCellule> compteurs{};
  QSet<QString> textes;
  // What the pass does with the value of the cell i.
  const auto traiter = [&](size_t i) {
    const TValeurCellule& valeur = valeurs[i];
    if (EstGenreStatistique(valeur.Genre)) {
      ++compteurs[static_cast<size_t>(valeur.Genre)];
      if (!distincts && (valeur.Genre == dwNombre || valeur.Genre == dwValTexte)) {
        distincts.emplace(std::min(nombre, seuilDistincts + 1), FTampons->Cases);
        for (size_t j = 0; j < i && !distinctsAssez; ++j) compterDistinct(valeurs[j]);
      }
      if (!duNiveau(valeur) || std::isnan(valeur.Valeur)) return;
      const double v = valeur.Valeur;
      TEtendue& etendue = etendues[static_cast<size_t>(valeur.Genre)];
      if (etendue.Nombre == 0 || v < etendue.Min) etendue.Min = v;
      if (etendue.Nombre == 0 || v > etendue.Max) etendue.Max = v;
      ++etendue.Nombre;
      if (distincts) compterDistinct(valeur);
    } else if (EstGenreTextuel(valeur.Genre) && duNiveau(valeur) && textes.size() < MaxTextesDistincts) {
      TypeInfosCell copie = cellules[static_cast<qsizetype>(i)];
      textes.insert(copie.ToString(TypeInfoCellExport::iceStat));
    }
  };
  constexpr size_t TailleBloc = TLecture::TailleBloc;
  if constexpr (TailleBloc == 1) {
    for (size_t i = 0; i < nombre; ++i) {
      valeurs[i] = ALire(i);
      traiter(i);
    }
  } else {
    for (size_t debut = 0; debut < nombre; debut += TailleBloc) {
      const size_t fin = std::min(nombre, debut + TailleBloc);
      for (size_t i = debut; i < fin; ++i) valeurs[i] = ALire(i);
      for (size_t i = debut; i < fin; ++i) traiter(i);
    }
  }
  FStatsData->DefinirCompteurs(compteurs);
  if (distincts) distincts->AjouterLot();

  // How the cells group: classes of numbers, dates by year, month or day, times by hour, minute or second.
  TParametresGroupes parametres;
  parametres.TextesTronques = textes.size() >= MaxTextesDistincts;
  for (size_t g = 0; g < NombreGenresCellule; ++g) {
    const auto genre = static_cast<TypeDrawCell>(g);
    if (FStatsData->Compteur(genre) <= 0) continue;
    const TEtendue& etendue = etendues[g];
    switch (genre) {
      case dwNombre:
      case dwValTexte: {
        if (etendue.Nombre == 0) break;
        const double n = distincts ? static_cast<double>(distincts->Taille()) : 0;
        if (n > MaxTextesDistincts && n / etendue.Nombre > 0.5)
          parametres.LargeurClasse = (etendue.Max - etendue.Min) / std::min(n, 10.0);
        break;
      }
      case dwDate: {
        if (etendue.Nombre == 0) break;
        int a1 = 0, m1 = 0, j1 = 0, a2 = 0, m2 = 0, j2 = 0;
        DecodeDate(etendue.Min, a1, m1, j1);
        DecodeDate(etendue.Max, a2, m2, j2);
        if (a2 - a1 > 2)
          parametres.ModeDate = TModeDate::mdAnnee;
        else if (m2 + 12 * (a2 - a1) - m1 > 3)
          parametres.ModeDate = TModeDate::mdMois;
        break;
      }
      case dwTime: {
        if (etendue.Nombre == 0) break;
        int h1 = 0, n1 = 0, s1 = 0, ms1 = 0, h2 = 0, n2 = 0, s2 = 0, ms2 = 0;
        DecodeTime(std::fabs(etendue.Min - std::trunc(etendue.Min)), h1, n1, s1, ms1);
        DecodeTime(std::fabs(etendue.Max - std::trunc(etendue.Max)), h2, n2, s2, ms2);
        if (h2 - h1 > 2)
          parametres.ModeHeure = TModeHeure::mhHeure;
        else if (n2 - n1 > 2)
          parametres.ModeHeure = TModeHeure::mhMinute;
        break;
      }
      case dwDuree: parametres.ModeHeure = TModeHeure::mhHeure; break;
      default: break;
    }
  }

  // The groups: numbers add their values, other cells count. A class is named once, not once per cell, and
  // found by its number.
  struct TGroupeEnCours {
    TGroupedValues Groupe;
    int32_t Nombre = 0;
    // The first day of a group of dates; NaN for other groups.
    double Ordre = std::numeric_limits<double>::quiet_NaN();
  };
  std::vector<TGroupeEnCours> enCours;
  QHash<QString, size_t> indicesParCle;
  // The classes met follow each other: a window of class numbers finds their groups without hashing; the
  // numbers out of it go through the map.
  constexpr int64_t LargeurFenetre = 64;
  std::array<int32_t, LargeurFenetre> fenetreClasses;
  fenetreClasses.fill(-1);
  std::optional<int64_t> baseFenetre;
  std::unordered_map<int64_t, size_t> indicesParClasse;
  const auto indiceDeCle = [&](const QString& ACle, TypeDrawCell AGenre) {
    const auto trouve = indicesParCle.constFind(ACle);
    if (trouve != indicesParCle.cend()) return *trouve;
    indicesParCle.insert(ACle, enCours.size());
    enCours.push_back({TGroupedValues{ACle, 0, 0, AGenre}, 0});
    return enCours.size() - 1;
  };
  const auto indiceDeClasse = [&](int64_t AClasse, TypeDrawCell AGenre) -> size_t {
    if (!baseFenetre) baseFenetre = AClasse - LargeurFenetre / 4;
    const uint64_t decalage = static_cast<uint64_t>(AClasse) - static_cast<uint64_t>(*baseFenetre);
    if (decalage < static_cast<uint64_t>(LargeurFenetre)) {
      int32_t& place = fenetreClasses[decalage];
      if (place < 0)
        place = static_cast<int32_t>(
            indiceDeCle(NomClasse(static_cast<double>(AClasse), parametres.LargeurClasse), AGenre));
      return static_cast<size_t>(place);
    }
    const auto trouve = indicesParClasse.find(AClasse);
    if (trouve != indicesParClasse.end()) return trouve->second;
    const size_t indice = indiceDeCle(NomClasse(static_cast<double>(AClasse), parametres.LargeurClasse), AGenre);
    indicesParClasse.emplace(AClasse, indice);
    return indice;
  };
  std::unordered_map<double, size_t> indicesParPeriode;
  std::vector<int32_t>& groupesCellules = FTampons->Groupes;
  groupesCellules.assign(nombre, -1);
  for (size_t i = 0; i < nombre; ++i) {
    const TValeurCellule& valeur = valeurs[i];
    if (valeur.Genre == dwHtml || !duNiveau(valeur)) continue;
    const bool enNombre = valeur.Genre == dwNombre || valeur.Genre == dwValTexte;
    size_t indice = 0;
    if (enNombre && parametres.LargeurClasse > 0 && !std::isnan(valeur.Valeur)) {
      // The class below the value, also for the negative ones: -1 lies between -w and 0.
      indice = indiceDeClasse(static_cast<int64_t>(std::floor(valeur.Valeur / parametres.LargeurClasse)), valeur.Genre);
    } else if (valeur.Genre == dwDate && valeur.Valeur > 0 && std::isfinite(valeur.Valeur)) {
      // A period's key is written once: the other dates of the period find its group by its first day.
      const double debut = DebutPeriode(valeur.Valeur, parametres.ModeDate);
      const auto trouve = indicesParPeriode.find(debut);
      if (trouve != indicesParPeriode.end()) {
        indice = trouve->second;
      } else {
        double ordre = debut;
        indice = indiceDeCle(CleGroupe(cellules[static_cast<qsizetype>(i)], parametres, ordre), dwDate);
        enCours[indice].Ordre = debut;
        indicesParPeriode.emplace(debut, indice);
      }
    } else {
      double ordre = std::numeric_limits<double>::quiet_NaN();
      QString cle = CleGroupe(cellules[static_cast<qsizetype>(i)], parametres, ordre);
      if (cle.isEmpty()) cle = StatistiquesListe_RS_Vide.Texte();
      indice = indiceDeCle(cle, valeur.Genre);
      if (!std::isnan(ordre)) enCours[indice].Ordre = ordre;
    }
    double v = enNombre ? valeur.Valeur : 1;
    if (std::isnan(v)) v = 0;
    TGroupeEnCours& groupe = enCours[indice];
    groupe.Groupe.FValue += v;
    ++groupe.Nombre;
    groupesCellules[i] = static_cast<int32_t>(indice);
  }
  // The cells of each group are written only when asked for (GetGroupCells): only a click on a group reads them.
  QHash<QString, TGroupedValues> groupes;
  QHash<QString, double> ordres;
  QStringList cles;
  FTampons->NombresGroupes.clear();
  for (const TGroupeEnCours& groupe : enCours) {
    cles.append(groupe.Groupe.FCaption);
    groupes.insert(groupe.Groupe.FCaption, groupe.Groupe);
    FTampons->NombresGroupes.push_back(groupe.Nombre);
    if (!std::isnan(groupe.Ordre)) ordres.insert(groupe.Groupe.FCaption, groupe.Ordre);
  }
  // Groups that are all periods of dates (but for the cells without a date) follow the calendar.
  const QString vide = StatistiquesListe_RS_Vide.Texte();
  const bool calendrier =
      !ordres.isEmpty() && std::all_of(enCours.begin(), enCours.end(), [&](const TGroupeEnCours& AGroupe) {
        return !std::isnan(AGroupe.Ordre) || AGroupe.Groupe.FCaption == vide;
      });
  FTampons->NomsGroupes = cles;
  FCellulesGroupesAJour = false;

  if (calendrier) {
    // The earliest period first, the cells without a date last.
    std::stable_sort(cles.begin(), cles.end(), [&](const QString& a, const QString& b) {
      const auto oa = ordres.constFind(a), ob = ordres.constFind(b);
      if (oa == ordres.cend() || ob == ordres.cend()) return ob == ordres.cend() && oa != ordres.cend();
      return *oa < *ob;
    });
  } else {
    // The larger values first.
    std::stable_sort(cles.begin(), cles.end(), [&](const QString& a, const QString& b) {
      return groupes.value(b).FValue < groupes.value(a).FValue;
    });
  }
  // The colours by rank.
  for (int32_t r = 0; r < cles.size(); ++r) {
    TGroupedValues groupe = groupes.value(cles[r]);
    groupe.FColor = CouleursGroupes[static_cast<size_t>(r) % CouleursGroupes.size()];
    FGroupedValues.append(groupe);
  }
}
