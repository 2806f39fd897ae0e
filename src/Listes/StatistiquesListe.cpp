#include "Listes/StatistiquesListe.h"

#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"

#include <QSet>
#include <algorithm>
#include <cmath>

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

void TXiStatsData::DefinirCellules(const QList<TypeInfosCell>& ACellules) {
  Vider();
  FValeurs = ACellules;
}

uint32_t TXiStatsData::AjouterLigne(int32_t AIndex) {
  const TypeInfosCell& cellule = std::as_const(FValeurs)[AIndex];
  TLigneData ligne;
  ligne.FColonne = cellule.FCellPos.x();
  ligne.FLevel = cellule.Level;
  ligne.FType = cellule.FDrawCell;
  ligne.FValue = AIndex;
  const uint32_t numero = Ajouter(ligne);
  if (numero != 0) ++FCompteurs[static_cast<size_t>(ligne.FType)];
  return numero;
}

void TXiStatsData::Vider() {
  FCompteurs.fill(0);
  TXiTableAffListe<TLigneData>::Vider();
  FValeurs.clear();
}

int32_t TXiStatsData::ComparerType(const TLigneData& A1, const TLigneData& A2) {
  const auto comparer = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (const int32_t r = comparer(static_cast<int32_t>(A1.FType), static_cast<int32_t>(A2.FType))) return r;
  if (const int32_t r = comparer(A1.FColonne, A2.FColonne)) return r;
  return comparer(A1.FLevel, A2.FLevel);
}

std::vector<const TLigneData*> TXiStatsData::Lignes() {
  std::vector<const TLigneData*> lignes;
  const int32_t nombre = NombreLignesAffichees();
  lignes.reserve(static_cast<size_t>(std::max(nombre, 0)));
  for (int32_t i = 1; i <= nombre; ++i) {
    const TLigneData* ligne = nullptr;
    if (TryGetPointeurArticle(NumeroArticleLigne(i), ligne)) lignes.push_back(ligne);
  }
  return lignes;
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
  const TLigneData* derniere = nullptr;
  const TLigneData* minimum = nullptr;
  const TLigneData* maximum = nullptr;
  double somme = 0, vMin = 0, vMax = 0;
  int64_t heures = 0, minutes = 0;
  int32_t nombre = 0;
  for (const TLigneData* ligne : ATable.Lignes()) {
    if (ligne->FType != AGenre || (AColonne > 0 && ligne->FColonne != AColonne) ||
        (ANiveau >= 0 && ligne->FLevel != ANiveau))
      continue;
    const TypeInfosCell& valeur = ATable.Valeur(*ligne);
    derniere = ligne;
    const double v = valeur.GetStatDouble();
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
    if (!minimum || v < vMin) {
      minimum = ligne;
      vMin = v;
    }
    if (!maximum || v > vMax) {
      maximum = ligne;
      vMax = v;
    }
    ++nombre;
  }
  if (nombre == 0) return false;
  if (horaire) somme += static_cast<double>(heures) / 24.0 + static_cast<double>(minutes) / 1440.0;
  Resultat(AResultat, TFuncType::ftCnt) = CelluleNombre(nombre, 0);
  Resultat(AResultat, TFuncType::ftMin) = ATable.Valeur(*minimum);
  Resultat(AResultat, TFuncType::ftMin).ConvertToStat();
  Resultat(AResultat, TFuncType::ftMax) = ATable.Valeur(*maximum);
  Resultat(AResultat, TFuncType::ftMax).ConvertToStat();
  CellulesSommeMoyenne(AGenre, ATable.Valeur(*derniere), somme, nombre, Resultat(AResultat, TFuncType::ftSum),
                       Resultat(AResultat, TFuncType::ftAvg));
  return true;
}

// ---- The statistics object

TGenStatsObject::TGenStatsObject()
    : TObjetInterfacable(TLiberation::ParProprietaire), FStatsData(CreerUnique<TXiStatsData>()) {}

TGenStatsObject::~TGenStatsObject() = default;

void TGenStatsObject::SetCells(int32_t ANiveau, const QList<TypeInfosCell>* ACellules) {
  FNiveau = ANiveau;
  if (!ACellules) return;
  FCellules = *ACellules;
  GenerateStats();
}

void TGenStatsObject::ClearData() {
  FCellulesGroupes.clear();
  FCellules.clear();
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

QString CleGroupe(const TypeInfosCell& ACellule, const TParametresGroupes& AParametres) {
  using enum TypeDrawCell;
  const auto texte = [&] {
    TypeInfosCell copie = ACellule;
    return copie.ToString(TypeInfoCellExport::iceStat);
  };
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
      const double k = std::floor(v / w);
      return Format(u"%.1f < X < %.1f", {k * w, (k + 1) * w});
    }
    case dwDate: {
      const double v = ACellule.GetStatDouble();
      if (!(v > 0)) return QString();
      int annee = 0, mois = 0, jour = 0;
      DecodeDate(v, annee, mois, jour);
      switch (AParametres.ModeDate) {
        case TModeDate::mdAnnee: return QString::number(annee);
        case TModeDate::mdMois: return FormatSettings().ShortMonthNames[static_cast<size_t>(mois - 1)];
        case TModeDate::mdJour: return QString::number(jour);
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

void TGenStatsObject::GenerateStats() {
  using enum TypeDrawCell;
  FCellulesGroupes.clear();
  FGroupedValues.clear();
  FStatsData->Vider();
  if (FCellules.isEmpty()) return;

  // The statistics table, over the cells it shares. The list's cells are only read (a QList shared with the list
  // is never copied): a cell's texts are asked of a copy of it, only when its group needs them.
  const QList<TypeInfosCell>& cellules = FCellules;
  FStatsData->DefinirCellules(cellules);
  for (int32_t i = 0; i < cellules.size(); ++i)
    if (EstGenreStatistique(cellules[i].FDrawCell)) FStatsData->AjouterLigne(i);
  FStatsData->RecalculerTri();

  // Distinct values and texts of the level's cells.
  const auto duNiveau = [this](const TypeInfosCell& ACellule) { return FNiveau < 0 || ACellule.Level == FNiveau; };
  QSet<double> distincts;
  QSet<QString> textes;
  for (const TypeInfosCell& cellule : cellules) {
    if (!duNiveau(cellule)) continue;
    if (EstGenreStatistique(cellule.FDrawCell)) {
      const double v = cellule.GetStatDouble();
      if (!std::isnan(v)) distincts.insert(v == 0 ? 0.0 : v);
    } else if (EstGenreTextuel(cellule.FDrawCell) && textes.size() < MaxTextesDistincts) {
      TypeInfosCell copie = cellule;
      textes.insert(copie.ToString(TypeInfoCellExport::iceStat));
    }
  }

  // How the cells group: classes of numbers, dates by year, month or day, times by hour, minute or second.
  TParametresGroupes parametres;
  parametres.TextesTronques = textes.size() >= MaxTextesDistincts;
  for (size_t g = 0; g < NombreGenresCellule; ++g) {
    const auto genre = static_cast<TypeDrawCell>(g);
    if (FStatsData->Compteur(genre) <= 0) continue;
    TFuncResult resultat;
    switch (genre) {
      case dwNombre:
      case dwValTexte: {
        if (!CalculerStatistiques(*FStatsData, genre, 0, FNiveau, resultat)) break;
        const double n = distincts.size();
        const double compte = Resultat(resultat, TFuncType::ftCnt).GetStatDouble();
        if (n > MaxTextesDistincts && compte > 0 && n / compte > 0.5)
          parametres.LargeurClasse = (Resultat(resultat, TFuncType::ftMax).GetStatDouble() -
                                      Resultat(resultat, TFuncType::ftMin).GetStatDouble()) /
                                     std::min(n, 10.0);
        break;
      }
      case dwDate: {
        if (!CalculerStatistiques(*FStatsData, genre, 0, FNiveau, resultat)) break;
        int a1 = 0, m1 = 0, j1 = 0, a2 = 0, m2 = 0, j2 = 0;
        DecodeDate(Resultat(resultat, TFuncType::ftMin).GetStatDouble(), a1, m1, j1);
        DecodeDate(Resultat(resultat, TFuncType::ftMax).GetStatDouble(), a2, m2, j2);
        if (a2 - a1 > 2)
          parametres.ModeDate = TModeDate::mdAnnee;
        else if (m2 + 12 * (a2 - a1) - m1 > 3)
          parametres.ModeDate = TModeDate::mdMois;
        break;
      }
      case dwTime: {
        if (!CalculerStatistiques(*FStatsData, genre, 0, FNiveau, resultat)) break;
        int h1 = 0, n1 = 0, s1 = 0, ms1 = 0, h2 = 0, n2 = 0, s2 = 0, ms2 = 0;
        const double tMin = Resultat(resultat, TFuncType::ftMin).GetStatDouble();
        const double tMax = Resultat(resultat, TFuncType::ftMax).GetStatDouble();
        DecodeTime(std::fabs(tMin - std::trunc(tMin)), h1, n1, s1, ms1);
        DecodeTime(std::fabs(tMax - std::trunc(tMax)), h2, n2, s2, ms2);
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

  // The groups: numbers add their values, other cells count.
  QHash<QString, TGroupedValues> groupes;
  QStringList cles;
  for (int32_t i = 0; i < cellules.size(); ++i) {
    const TypeInfosCell& cellule = cellules[i];
    if (cellule.FDrawCell == dwHtml || !duNiveau(cellule)) continue;
    QString cle = CleGroupe(cellule, parametres);
    if (cle.isEmpty()) cle = StatistiquesListe_RS_Vide.Texte();
    const bool nombre = cellule.FDrawCell == dwNombre || cellule.FDrawCell == dwValTexte;
    double v = nombre ? cellule.GetStatDouble() : 1;
    if (std::isnan(v)) v = 0;
    auto groupe = groupes.find(cle);
    if (groupe == groupes.end()) {
      groupes.insert(cle, TGroupedValues{cle, v, 0, cellule.FDrawCell});
      cles.append(cle);
    } else {
      groupe->FValue += v;
    }
    FCellulesGroupes[cle].Ajouter(i);
  }

  // The larger values first; the colours by rank.
  std::stable_sort(cles.begin(), cles.end(),
                   [&](const QString& a, const QString& b) { return groupes.value(b).FValue < groupes.value(a).FValue; });
  for (int32_t r = 0; r < cles.size(); ++r) {
    TGroupedValues groupe = groupes.value(cles[r]);
    groupe.FColor = CouleursGroupes[static_cast<size_t>(r) % CouleursGroupes.size()];
    FGroupedValues.append(groupe);
  }
}
