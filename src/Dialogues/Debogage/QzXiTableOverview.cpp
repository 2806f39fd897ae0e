/*
 * Turns the articles of a table into rows of typed display values and presents them as a sortable,
 * groupable and filterable tree. TTableXiData::Remplir cuts the flat list of values from TDbgXi
 * into rows; TAffichageTableXi inserts group rows, linked through FNumeroPere, and compares rows
 * for the sort; TInfoColXi draws the cells. Position ties them together: value i of a row belongs
 * to field i of NomsChampsTableXi, and a column reads it through FIndexChamp. Grouping and
 * filtering change the rows without recomputing the sort or the visibility themselves, which is
 * left to their caller.
 */
#include "Dialogues/Debogage/QzXiTableOverview.h"

#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Serialisation/Tables/XiDebogage.h"

#include <QCollator>
#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Font colour of a value that FormaterValeur cannot format and that is shown as its raw text.
constexpr TColor cCouleurValeurBrute = 0x800000;
constexpr TColor cCouleurReferenceInvalide = 255;
constexpr TColor cFondParent = 14540253;
constexpr TColor cFondTable = 13421823;
// Dates count in days, so a millisecond is 1/86400000; FormaterValeur ignores any smaller time
// part.
constexpr double cUneMilliseconde = 1.0 / 86400000.0;

// Case counts here, unlike in the viewer's "=" filter. The result is reduced to -1, 0 or 1 because
// ComparerType multiplies it by the sort direction.
int32_t ComparerTextes(const QString& A, const QString& B) {
  static const QCollator collation = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  const int32_t r = collation.compare(A, B);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Compares instead of subtracting, which would overflow or wrap: for unsigned 3 and 5 the result
// is -1, where 3 - 5 would give a huge positive number.
template <class T>
int32_t Comparer3(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

// NaN is neither below nor above any number, which would break the order a sort needs; it is
// ranked as 0.
double SansNaN(double A) { return std::isnan(A) ? 0 : A; }

}  // namespace

TypeAffichable TypeAffichableDe(const TInfoChamp* AChamp) {
  // No field description stands for the article number, an unsigned integer. A caller with an
  // unknown field must therefore not rely on this function, as Remplir shows.
  if (!AChamp) return TypeAffichable::sUInt;
  const PTypeInfo info = AChamp->GetTypeInfo();
  if (!info) return TypeAffichable::sOther;
  switch (info->Kind) {
    case tkInteger:
      // Colours are integers for the type information, so the name has to be tested before the
      // ordinal type; dates, times and durations are told from plain floats in the same way.
      if (info->Nom == u"TColor"_s) return TypeAffichable::sColor;
      return info->OrdType == otULong ? TypeAffichable::sUInt : TypeAffichable::sInt;
    case tkChar:
    case tkString:
    case tkWChar:
    case tkLString:
    case tkWString:
    case tkUString: return TypeAffichable::sString;
    case tkFloat:
      if (info->Nom == u"TDate"_s || info->Nom == u"TDateTime"_s) return TypeAffichable::sDate;
      if (info->Nom == u"TTime"_s) return TypeAffichable::sTime;
      if (info->Nom == u"TypeDuree"_s) return TypeAffichable::sDuree;
      return TypeAffichable::sFloat;
    // The bounds are held as signed numbers, so the unsigned maximum, with all bits set, reads as
    // -1.
    case tkInt64: return info->MinValue == 0 && info->MaxValue == -1 ? TypeAffichable::sUInt64 : TypeAffichable::sInt64;
    case tkDynArray: return TypeAffichable::sDynArray;
    case tkClassRef:
    case tkPointer: return TypeAffichable::sPointer;
    default: return TypeAffichable::sOther;
  }
}

bool ValeursXiEgales(double A, double B) {
  // Relative to the smaller magnitude, with a floor for values near zero: around 1000000 the
  // tolerance is 0.000001, while 0 and 1e-13 are equal through the floor. NaN equals nothing,
  // itself included.
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(A), std::fabs(B)));
  return std::fabs(A - B) <= tolerance;
}

QStringList NomsChampsTableXi(TCustomXi* ATable) {
  QStringList noms;
  // A description starts with the field's name, followed by a space: "Prix Double" gives "Prix".
  // The order is kept, as it is also the order of the values in a row.
  for (const QString& description : TDbgXi::NomsChamps(ATable)) noms << description.section(u' ', 0, 0);
  return noms;
}

// ---- TypeLigneTable

QString TypeLigneTable::GetStrChamp(int32_t ACol) const { return EstPosition(ACol) ? Champs[ACol].Champ : u"#ErrField"_s; }

// A position refused by EstPosition is tolerated throughout: the readers return false, an empty
// text or "#ErrField", and the setters do nothing.
bool TypeLigneTable::GetRefInvalide(int32_t ACol) const { return EstPosition(ACol) && Champs[ACol].RefInvalide; }

QString TypeLigneTable::GetStrVue(int32_t ACol) const { return EstPosition(ACol) ? Champs[ACol].Vue : QString(); }

void TypeLigneTable::AddChamp(const TChampInfoXi& AChamp, int32_t APos) {
  // With 3 values, positions 0 to 3 insert, while -1 or 7 append. An insertion shifts the values
  // after it, so the FIndexChamp of their columns has to follow.
  if (APos >= 0 && APos <= Champs.size())
    Champs.insert(APos, AChamp);
  else
    Champs.append(AChamp);
}

void TypeLigneTable::RemoveChamp(int32_t APos) {
  if (EstPosition(APos)) Champs.removeAt(APos);
}

void TypeLigneTable::SetRefInvalide(int32_t ACol) {
  if (EstPosition(ACol)) Champs[ACol].RefInvalide = true;
}

void TypeLigneTable::SetStrChamp(int32_t ACol, const QString& ANew) {
  if (EstPosition(ACol)) Champs[ACol].Champ = ANew;
}

void TypeLigneTable::SetStrVue(int32_t ACol, const QString& ANew) {
  if (EstPosition(ACol)) Champs[ACol].Vue = ANew;
}

// ---- TTableXiData

TTableXiData::TTableXiData(TOnProgressProc AOnProgress) : FOnProgress(std::move(AOnProgress)) {
  // These strings name members of TypeLigneTable that carry the tree, the sort and the visibility;
  // a renamed member has to be renamed here too.
  DefinirChampsStructure(u"FNumeroPere"_s, QString(), QString(), u"FEstDeploye"_s, u"FChampTri"_s, u"FVisible"_s);
  SetAvecArborescence(true);
}

void TTableXiData::Progresser(const QString& ATexte, int32_t APosition) {
  if (FOnProgress) FOnProgress(ATexte, APosition, FTable ? FTable->NbArticles() : 0);
}

// Adds to the rows already present; TAffichageTableXi::Remplir empties the table first.
void TTableXiData::Remplir(TCustomXi* ATable) {
  FTable = ATable;
  const bool avecArticles = ATable && ATable->NbArticles() > 0;
  if (avecArticles) {
    try {
      Progresser(QzXiTableOverview_RS_Serialisation.Texte(), 0);
      const std::vector<uint32_t> numeros = ATable->GetNumeros();
      // One flat list, article after article: 3 articles of 4 fields give 12 values, and the loop
      // below starts a row at 0, 4 and 8. It holds only while the names and the values list the
      // same fields in the same order.
      const QList<TValueAffichable> valeurs = TDbgXi::ValeursAffichables(ATable, numeros);
      const QStringList noms = NomsChampsTableXi(ATable);
      std::vector<TInfoChamp*> champs;
      std::vector<TypeAffichable> types;
      for (const QString& nom : noms) {
        // The article number and a field missing from the field table both have no description,
        // but the first is typed as unsigned and the second as other, shown by its text.
        TInfoChamp* champ = nom == u"Numero"_s ? nullptr : TInfosChamps::GetInfoChamp(ATable->InfosChamps(), nom);
        champs.push_back(champ);
        types.push_back(champ ? TypeAffichableDe(champ) : (nom == u"Numero"_s ? TypeAffichable::sUInt
                                                                              : TypeAffichable::sOther));
      }
      Progresser(QzXiTableOverview_RS_Decoupage.Texte(), 0);
      qsizetype position = 0;
      int32_t ajoutees = 0;
      while (position < valeurs.size()) {
        TypeLigneTable ligne;
        // The second condition ends a row early if the values run out; such a row has fewer
        // values, which the readers allow for.
        for (size_t i = 0; i < champs.size() && position < valeurs.size(); ++i, ++position) {
          const TValueAffichable& valeur = valeurs[position];
          TChampInfoXi info;
          info.TypeAff = types[i];
          switch (info.TypeAff) {
            case TypeAffichable::sColor:
            case TypeAffichable::sInt: info.IntValue = valeur.Value.toInt(); break;
            case TypeAffichable::sUInt: info.UIntValue = valeur.Value.toUInt(); break;
            case TypeAffichable::sInt64:
            case TypeAffichable::sPointer: info.Int64Value = valeur.Value.toLongLong(); break;
            case TypeAffichable::sUInt64: info.UInt64Value = valeur.Value.toULongLong(); break;
            case TypeAffichable::sString:
            case TypeAffichable::sDynArray:
            case TypeAffichable::sOther: info.Champ = valeur.AsString; break;
            // The types left, among them floats, dates, times and durations, are all held as a
            // double.
            default: info.Value = valeur.Value.toDouble(); break;
          }
          if (i == 0) {
            // The first value is the source article's number. It is kept as plain digits and in
            // FNumeroDistant, the row's way back to its article.
            info.Champ = QString::number(info.UIntValue);
            ligne.FNumeroDistant = info.UIntValue;
          } else if (info.Champ.isEmpty()) {
            TypeInfosCell cellule;
            // The formatted text is stored with the typed value: grouping, text filters and the
            // suggested values use the text, sorting uses the typed value.
            if (FormaterValeur(info, cellule)) info.Champ = cellule.ToString(TypeInfoCellExport::iceDefault);
          }
          ligne.Champs << info;
        }
        Ajouter(ligne);
        Progresser(QzXiTableOverview_RS_Decoupage.Texte(), ++ajoutees);
      }
    } catch (const Exception&) {
      // The rows loaded so far are shown.
    }
    // Position -1 with an empty text ends the progress display; it is sent after a failed load as
    // well.
    Progresser(QString(), -1);
  }
  RecalculerTri();
}

// False means the type has no format, as for dynamic arrays and other types; AInfosCell is then
// untouched and the caller shows the raw text.
bool TTableXiData::FormaterValeur(const TChampInfoXi& AValeur, TypeInfosCell& AInfosCell) {
  switch (AValeur.TypeAff) {
    case TypeAffichable::sDate: {
      TypeDateTimeFormat format;
      format.Inclure(dfAnnee4Digits);
      // The time is added only when there is one: 45000 shows a date alone, 45000.5 the date and
      // noon. The absolute value covers negative dates.
      if (std::fabs(AValeur.Value - std::trunc(AValeur.Value)) >= cUneMilliseconde)
        format.Inclure(dfAvecHeures).Inclure(dfAvecSecondes);
      AInfosCell.CreateDate(AValeur.Value, format, 0);
      return true;
    }
    case TypeAffichable::sTime: AInfosCell.CreateTime(AValeur.Value); return true;
    case TypeAffichable::sDuree: AInfosCell.CreateDuree(AValeur.Value, nullptr, TypeAffichageZero::azDefaut); return true;
    case TypeAffichable::sColor: {
      // A sample filled with the colour itself, followed by its value on at least six hexadecimal
      // digits: 18 gives "#000012".
      const TColor couleur = static_cast<TColor>(AValeur.IntValue);
      AInfosCell.CreateShapeText(
          TShapeInfos::CreateFull(TypeCharShape::csRect, QString(),
                                  TCtrlColors::CreateMulti(couleur, couleur, couleur, couleur), QString(),
                                  TypePerimetre::pFin),
          TAlignment::taLeftJustify, TVerticalAlignment::taVerticalCenter, Format(u"#%.6x", {AValeur.IntValue}),
          TAlignment::taLeftJustify);
      return true;
    }
    case TypeAffichable::sFloat: AInfosCell.CreateNombre(AValeur.Value, 2, TypeAffichageZero::azDefaut, false); return true;
    case TypeAffichable::sInt:
      AInfosCell.CreateNombre(AValeur.IntValue, 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sInt64:
      // Shown through a double, which holds integers exactly up to 2^53; sorting compares the
      // stored 64-bit value instead.
      AInfosCell.CreateNombre(static_cast<double>(AValeur.Int64Value), 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sUInt:
      AInfosCell.CreateNombre(AValeur.UIntValue, 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sUInt64:
      AInfosCell.CreateNombre(static_cast<double>(AValeur.UInt64Value), 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sPointer:
      // Converted to unsigned first, so that a high address gets no minus sign: 255 gives "$FF".
      AInfosCell.CreateStd(u"$"_s + QString::number(static_cast<quint64>(AValeur.Int64Value), 16).toUpper(),
                           TAlignment::taLeftJustify, QString());
      return true;
    case TypeAffichable::sString: AInfosCell.CreateStd(AValeur.Champ, TAlignment::taLeftJustify, QString()); return true;
    default: return false;
  }
}

bool TTableXiData::EstLigneAffichable(uint32_t ANumero) {
  if (!TXiTableAffListe<TypeLigneTable>::EstLigneAffichable(ANumero)) return false;
  const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(ANumero));
  // A group row stays visible even when all its rows are filtered out.
  return ligne && (ligne->FEstUnPere || !ligne->FFiltre);
}

// Gives a copy of a data row. On a missing row or a group row it returns false and leaves ALigne
// as it was.
bool TTableXiData::LireLigneDonnees(uint32_t ANumero, TypeLigneTable& ALigne) const {
  const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(ANumero));
  if (!ligne || ligne->FEstUnPere) return false;
  ALigne = *ligne;
  return true;
}

void TTableXiData::MarquerFiltre(uint32_t ANumero, bool AFiltre) {
  TypeLigneTable ligne;
  // A row that already has the wanted state is not rewritten. The change is made on a copy and
  // stored through Modifier, never in the table's record directly.
  if (!LireLigneDonnees(ANumero, ligne) || ligne.FFiltre == AFiltre) return;
  ligne.FFiltre = AFiltre;
  Modifier(ANumero, ligne);
}

void TTableXiData::AnnulerFiltres() {
  for (uint32_t n : GetNumeros()) {
    TypeLigneTable ligne;
    if (Lire(n, ligne) && ligne.FFiltre) {
      ligne.FFiltre = false;
      Modifier(n, ligne);
    }
  }
}

// ---- TAffichageTableXi

void TAffichageTableXi::Remplir(TCustomXi* ATable) {
  // Emptied before the base loads, since it adds rows and sorts them at once. The groupings go
  // too: one left in the list would make the next Grouper on that field remove a level instead of
  // adding it.
  Vider();
  FGroupements.clear();
  FColonneTri = 0;
  TTableXiData::Remplir(ATable);
  RecalculerVisibilite();
}

// The type of A decides for both, which suits two values of the same column.
int32_t TAffichageTableXi::ComparerValeurs(const TChampInfoXi& A, const TChampInfoXi& B) {
  switch (A.TypeAff) {
    case TypeAffichable::sColor:
    case TypeAffichable::sInt: return Comparer3(A.IntValue, B.IntValue);
    case TypeAffichable::sInt64:
    case TypeAffichable::sPointer: return Comparer3(A.Int64Value, B.Int64Value);
    case TypeAffichable::sUInt: return Comparer3(A.UIntValue, B.UIntValue);
    case TypeAffichable::sUInt64: return Comparer3(A.UInt64Value, B.UInt64Value);
    case TypeAffichable::sString:
    case TypeAffichable::sDynArray:
    case TypeAffichable::sOther: return ComparerTextes(A.Champ, B.Champ);
    default: {
      const double a = SansNaN(A.Value);
      const double b = SansNaN(B.Value);
      // Floats equal within the tolerance rank as equal, the same rule as the viewer's numeric
      // filter.
      return ValeursXiEgales(a, b) ? 0 : (a < b ? -1 : 1);
    }
  }
}

int32_t TAffichageTableXi::ComparerType(const TypeLigneTable& A, const TypeLigneTable& B) {
  int32_t resultat;
  if (A.FEstUnPere) {
    // Group rows are ordered by the typed value they stand for, so numeric groups follow their
    // numbers: 9 before 10.
    resultat = ComparerValeurs(A.FTitle, B.FTitle);
  } else {
    // The operands are swapped on purpose: in ascending order a row with FReference set comes
    // before the others, whatever the sorted column.
    resultat = Comparer3(B.FReference, A.FReference);
    if (resultat == 0) {
      static const TChampInfoXi vide;
      // A row too short for the sorted column is compared as an empty value.
      const TChampInfoXi& a = FColonneTri < A.Champs.size() ? A.Champs[FColonneTri] : vide;
      const TChampInfoXi& b = FColonneTri < B.Champs.size() ? B.Champs[FColonneTri] : vide;
      // Where a value has a Vue text, the cell shows that text, so the sort follows it too.
      resultat = a.Vue.isEmpty() ? ComparerValeurs(a, b) : ComparerTextes(a.Vue, b.Vue);
    }
  }
  // The direction applies to the whole result, so a descending sort also puts the FReference rows
  // last.
  return resultat * GetSensTri(1);
}

bool TAffichageTableXi::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(ANumero));
  // Only group rows have level information; false tells the list that this is an ordinary row.
  if (!ligne || !ligne->FEstUnPere) return false;
  RemplirInfosCumulType(AInfo, ANumero, *ligne);
  return true;
}

void TAffichageTableXi::RemplirInfosCumulType(TypeInfoCumul& AInfo, uint32_t, const TypeLigneTable& ALigne) {
  // The level is the rank of the group's field in FGroupements, plus one: grouped by city then by
  // status, city rows are level 1 and status rows level 2.
  const auto position = std::find(FGroupements.begin(), FGroupements.end(), ALigne.FGroupByChamp);
  AInfo.CreateLevel(ALigne.FEstDeploye, static_cast<int32_t>(position - FGroupements.begin()) + 1, NombreNiveaux(),
                    TypeDessinCumul::dcLigne);
}

bool TAffichageTableXi::EstGroupePar(const TInfoChamp* AChamp) const {
  return std::find(FGroupements.begin(), FGroupements.end(), AChamp) != FGroupements.end();
}

void TAffichageTableXi::SetColonneTri(int32_t AIndexChamp) {
  FColonneTri = AIndexChamp;
  RecalculerTri();
}

void TAffichageTableXi::GrouperFils(uint32_t APere, TInfoChamp* AChamp, int32_t AIndexChamp) {
  // The rows are collected before any group is created, so that the group rows added below are not
  // grouped in turn. Only data rows directly under APere qualify.
  std::vector<uint32_t> fils;
  for (uint32_t n : GetNumeros()) {
    const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(n));
    if (ligne && !ligne->FEstUnPere && ligne->FNumeroPere == APere) fils.push_back(n);
  }
  // Grouped by the exact text of the value.
  std::unordered_map<QString, uint32_t> groupes;
  for (uint32_t n : fils) {
    TypeLigneTable ligne;
    if (!Lire(n, ligne)) continue;
    const TChampInfoXi valeur = AIndexChamp >= 0 && AIndexChamp < ligne.Champs.size() ? ligne.Champs[AIndexChamp]
                                                                                     : TChampInfoXi{};
    auto groupe = groupes.find(valeur.Champ);
    if (groupe == groupes.end()) {
      // The first row with a given text creates its group, open and visible: "A", "B", "A" give
      // two groups, and rows 1 and 3 share the first.
      TypeLigneTable pere;
      pere.FEstUnPere = true;
      pere.FEstDeploye = true;
      pere.FVisible = true;
      pere.FGroupByChamp = AChamp;
      // The title keeps the typed value, which the sort and CompleterInfosCumul need, not just its
      // text.
      pere.FTitle = valeur;
      pere.FNumeroPere = APere;
      groupe = groupes.emplace(valeur.Champ, Ajouter(pere)).first;
    }
    ligne.FNumeroPere = groupe->second;
    Modifier(n, ligne);
  }
}

// Adds a grouping level for the field, or removes it if the field is already grouped, then
// recounts the children of the groups.
void TAffichageTableXi::Grouper(TInfoChamp* AChamp, int32_t AIndexChamp) {
  std::vector<uint32_t> groupes;
  for (uint32_t n : GetNumeros()) {
    const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(n));
    if (ligne && ligne->FEstUnPere) groupes.push_back(n);
  }
  const auto position = std::find(FGroupements.begin(), FGroupements.end(), AChamp);
  if (position != FGroupements.end()) {
    for (uint32_t g : groupes) {
      TypeLigneTable groupe;
      if (!Lire(g, groupe) || groupe.FGroupByChamp != AChamp) continue;
      for (uint32_t n : GetNumeros()) {
        TypeLigneTable ligne;
        if (Lire(n, ligne) && ligne.FNumeroPere == g) {
          // The children of a removed group, data rows or deeper groups, move up to its own
          // parent. With city above status, removing status puts the rows back under the city.
          ligne.FNumeroPere = groupe.FNumeroPere;
          Modifier(n, ligne);
        }
      }
      // Deleted only once its children have moved, so that none refers to a missing parent.
      SupprimerArticle(g);
    }
    FGroupements.erase(position);
  } else {
    FGroupements.push_back(AChamp);
    // The first level groups the root rows, under parent 0. Later levels are tried under every
    // existing group, but only the innermost ones hold data rows, so the others gain nothing.
    if (groupes.empty())
      GrouperFils(0, AChamp, AIndexChamp);
    else
      for (uint32_t g : groupes) GrouperFils(g, AChamp, AIndexChamp);
  }
  // Counts direct children only, groups included, and rewrites only the groups whose count has
  // changed.
  std::unordered_map<uint32_t, int32_t> nombres;
  for (uint32_t n : GetNumeros()) {
    const auto* ligne = static_cast<const TypeLigneTable*>(Contenu(n));
    if (ligne && ligne->FNumeroPere) ++nombres[ligne->FNumeroPere];
  }
  for (uint32_t n : GetNumeros()) {
    TypeLigneTable ligne;
    if (Lire(n, ligne) && ligne.FEstUnPere && ligne.FCntFils != nombres[n]) {
      ligne.FCntFils = nombres[n];
      Modifier(n, ligne);
    }
  }
}

// ---- TInfoColXi

TInfoColXi& TInfoColXi::CreateCol(TQzCustomSkinListe* AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                                  const QString& ALong, TInfoChamp* AChamp, TCustomXi* ATable, TInfoChamp* AParent) {
  // The title is the name with the type's name below it, or "nil" when the field has no type
  // information.
  QString titre = ALong;
  if (AChamp) {
    const PTypeInfo info = AChamp->GetTypeInfo();
    titre += u"\r\n"_s + (info ? info->Nom : u"nil"_s);
  }
  FChamp = AChamp;
  FTable = ATable;
  FParent = AParent;
  FAffichageXi = AAffichageXi;
  FTypeAff = TypeAffichableDe(AChamp);
  // Read before the new column's title is created, so the first column gets 0. The caller corrects
  // it when a skipped field makes columns and values diverge.
  FIndexChamp = AListe->NombreColonnes();
  // The column count at the end of the first text keeps two columns with the same field name and
  // type apart.
  CreateTitre(AListe, TObjetsParClasse{}, titre + QString::number(AListe->NombreColonnes()), QString(), titre, 10,
              QString(), AChamp == nullptr, nullptr);
  // One sample value per type, formatted in the manner of the column's cells; all integer types
  // share the largest signed 32-bit number.
  switch (FTypeAff) {
    case TypeAffichable::sDate: {
      TypeDateTimeFormat format;
      format.Inclure(dfAnnee4Digits);
      ChaineTypeCol.CreateDate(Horloge().Maintenant(), format, 0);
      break;
    }
    case TypeAffichable::sTime: ChaineTypeCol.CreateTime(Horloge().Maintenant()); break;
    case TypeAffichable::sDuree: ChaineTypeCol.CreateDuree(416.6666666666667, nullptr, TypeAffichageZero::azDefaut); break;
    case TypeAffichable::sColor: ChaineTypeCol.CreateStd(u"___ #AARRGGBB"_s, TAlignment::taLeftJustify, QString()); break;
    case TypeAffichable::sFloat: ChaineTypeCol.CreateNombre(10000000, 2, TypeAffichageZero::azDefaut, false); break;
    case TypeAffichable::sInt:
    case TypeAffichable::sInt64:
    case TypeAffichable::sUInt:
    case TypeAffichable::sUInt64: ChaineTypeCol.CreateNombre(2147483647, 0, TypeAffichageZero::azDefaut, false); break;
    default: ChaineTypeCol.CreateStd(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, TAlignment::taLeftJustify, QString()); break;
  }
  // A negative AIndex leaves the column where it was added.
  if (AIndex >= 0) AListe->DeplacerColonne(Nom, AIndex + 1);
  return *this;
}

bool TInfoColXi::GetInfosCell(uint32_t ANumero, TListOrqDrawState&, TypeInfosCell& AInfosCell) {
  const TypeLigneTable* ligne = nullptr;
  if (!FAffichageXi || !FAffichageXi->TryGetPointeurArticle(ANumero, ligne) || !ligne) return false;
  const bool existe = FIndexChamp >= 0 && FIndexChamp < ligne->Champs.size();
  // A row without a value at this position gets the text of GetStrChamp, "#ErrField", in its
  // place.
  const TChampInfoXi valeur = existe ? ligne->Champs[FIndexChamp] : TChampInfoXi{ligne->GetStrChamp(FIndexChamp)};
  // The Vue text replaces the value, in italics to tell it from what the table really holds.
  if (!valeur.Vue.isEmpty()) {
    AInfosCell.CreateStd(valeur.Vue, TAlignment::taLeftJustify, QString());
    AInfosCell.SetFontStyle(TFontStyles{TFontStyle::fsItalic});
  } else if (!TTableXiData::FormaterValeur(valeur, AInfosCell)) {
    AInfosCell.CreateStd(valeur.Champ, TAlignment::taLeftJustify, QString());
    AInfosCell.SetFontColor(cCouleurValeurBrute);
  }
  // Comes after the text is set, to override its colour and add the strike-out to any style
  // already there.
  if (valeur.RefInvalide) {
    AInfosCell.SetFontColor(cCouleurReferenceInvalide);
    AInfosCell.SetFontStyle(AInfosCell.FFontStyle + TFontStyles{TFontStyle::fsStrikeOut});
    AInfosCell.FHint = QzXiTableOverview_RS_ReferenceInvalide.Texte();
  }
  // Bold marks the FReference rows, in the first column alone.
  if (FIndexChamp == 0 && ligne->FReference) AInfosCell.SetFontStyle(AInfosCell.FFontStyle + TFontStyles{TFontStyle::fsBold});
  // A column with a parent takes the parent background even if it also has a table.
  if (FParent)
    AInfosCell.SetCustomBkgColor(cFondParent);
  else if (FTable)
    AInfosCell.SetCustomBkgColor(cFondTable);
  return true;
}

// Gives a group row its title: the grouped value, formatted like a cell, or its raw text when the
// type has no format.
bool TInfoColXi::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul&, TypeInfosCell& ASpecialiserCell) {
  const TypeLigneTable* ligne = nullptr;
  if (!FAffichageXi || !FAffichageXi->TryGetPointeurArticle(ANumero, ligne) || !ligne) return false;
  TypeInfosCell cellule;
  const QString texte = TTableXiData::FormaterValeur(ligne->FTitle, cellule)
                            ? cellule.ToString(TypeInfoCellExport::iceDefault)
                            : ligne->FTitle.Champ;
  ASpecialiserCell.CreateStd(texte, TAlignment::taLeftJustify, QString());
  return true;
}
