/*
 * Describes what one grid cell shows and turns that description into text. The Create… methods of
 * a cell reset the record, set its kind in FDrawCell and fill the fields this kind needs;
 * PartiePrincipale later switches on the kind to format them. ToString adds the texts of the
 * elements placed left, centre and right, then caches the result by export type, so a cell should
 * be fully described before its text is asked for. CreateDepuisChaine picks the kind by trying to
 * read a string in several ways. The remaining code covers the elements themselves, the look of
 * totals, the number given to statistics, and the small records for grouping levels and section
 * limits.
 */
#include "Listes/Grille/TypesListeTalmeo.h"

#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlUtils.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"
#include "Texte/Chaine.h"

#include <cmath>
#include <memory>
#include <type_traits>

namespace {

// One millisecond in days: a duration at most this long shows as zero.
constexpr double ToleranceDureeNulle = 1.1574074074074074e-08;

// Accepts the ASCII digits only, whereas QChar::isDigit would also take the digits of other
// scripts.
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// "3/4" or "3/4 kg": the numerator before the first "/", the digits after it as a non-zero denominator, the
// rest as a unit.
bool ExtraireFraction(const QString& AChaine, double& AValeur, QString& ASuffixe) {
  const qsizetype barre = AChaine.indexOf(u'/');
  // Covers a missing slash (-1) as well as one in first or last place, where one side would be
  // empty.
  if (barre < 1 || barre >= AChaine.size() - 1) return false;
  if (!EstChiffre(AChaine.at(barre - 1)) || !EstChiffre(AChaine.at(barre + 1))) return false;
  int32_t numerateur = 0, denominateur = 0;
  if (!TryStrToInt(QStringView(AChaine).left(barre), numerateur)) return false;
  qsizetype fin = barre + 1;
  while (fin < AChaine.size() && EstChiffre(AChaine.at(fin))) ++fin;
  // The whole run of digits after the slash is the denominator. In "3/4 kg" the slash is at 1 and
  // fin stops at 3, so the length is 3 - 1 - 1 = 1 and the suffix becomes "kg".
  if (!TryStrToInt(QStringView(AChaine).mid(barre + 1, fin - barre - 1), denominateur) || denominateur == 0)
    return false;
  AValeur = static_cast<double>(numerateur) / denominateur;
  ASuffixe = Trim(AChaine.mid(fin));
  return true;
}

// A whole date in the order of the short date pattern, its parts split by the date separator.
bool LireDate(const QString& AChaine, const TFormatSettings& AReglages, TDateTime& ADate) {
  const QStringList parties = AChaine.split(AReglages.DateSeparator);
  if (parties.size() != 3) return false;
  int32_t n[3];
  for (int i = 0; i < 3; ++i)
    if (!TryStrToInt(Trim(parties[i]), n[i])) return false;
  // Only the first letter of the pattern decides the order, and an empty pattern counts as day
  // first. With "m", the parts 5 and 12 give day 12 and month 5.
  const QChar premier = AReglages.ShortDateFormat.isEmpty() ? u'd' : AReglages.ShortDateFormat.at(0).toLower();
  int jour = n[0], mois = n[1], annee = n[2];
  if (premier == u'm') jour = n[1], mois = n[0];
  else if (premier == u'y') annee = n[0], mois = n[1], jour = n[2];
  return TryEncodeDate(annee, mois, jour, ADate);
}

// "hh:nn" or "hh:nn:ss" with the time separator.
bool LireHeure(const QString& AChaine, const TFormatSettings& AReglages, TDateTime& AHeure) {
  const QStringList parties = AChaine.split(AReglages.TimeSeparator);
  if (parties.size() < 2 || parties.size() > 3) return false;
  // The seconds stay at zero when only two parts were given.
  int32_t n[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parties.size(); ++i)
    if (!TryStrToInt(Trim(parties[i]), n[i])) return false;
  return TryEncodeTime(n[0], n[1], n[2], 0, AHeure);
}

// Zero rule of number, value and duration cells: true when the main part is settled (nothing or "-").
bool RegleZero(bool AEstZero, TypeAffichageZero AZero, QString& APartie) {
  // A false result leaves the formatting to the caller. With azDefaut a zero is therefore written
  // like any other number, while azTiret gives "-" and the remaining modes give nothing.
  if (!AEstZero || AZero == TypeAffichageZero::azDefaut) return false;
  APartie = AZero == TypeAffichageZero::azTiret ? QStringLiteral("-") : QString();
  return true;
}

// Slot of FToString for an export type. ToString keeps the parser text in a field of its own,
// because iceParseur would otherwise share slot 0 with the default text.
int IndexCache(TypeInfoCellExport AType) {
  switch (AType) {
    case TypeInfoCellExport::iceStat: return 1;
    case TypeInfoCellExport::iceCsv: return 2;
    default: return 0;
  }
}

}  // namespace

// Trim's text, the string itself when it has nothing to trim.
QString TexteCelluleRogne(const QString& ATexte) {
  // The two end characters are enough to know whether there is something to trim. When there is
  // not, the returned QString shares its data with the argument and no character is copied.
  if (ATexte.isEmpty() || (ATexte.front().unicode() > u' ' && ATexte.back().unicode() > u' ')) return ATexte;
  return Trim(ATexte);
}

// ---------------------------------------------------------------------------------------------------------------

TElementInfo TElementInfo::CreatePng(const QString& AResName, const QString& AHintPng, TVerticalAlignment AVAlign) {
  // The resource name goes into FText, which Texte returns for statistics; the CSV export gets the
  // hint instead.
  TElementInfo e;
  e.FKind = TElementInfoKind::pkPng;
  e.FText = AResName;
  e.FHintPng = AHintPng;
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreateVornFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = TElementInfoKind::pkVorn;
  e.FInfoChar = AInfoChar;
  e.FVAlign = AVAlign;
  return e;
}

// The text and the hint both travel inside AInfoShape, and Texte reads them from there.
TElementInfo TElementInfo::CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = TElementInfoKind::pkShapeTxt;
  e.FInfoShape = AInfoShape;
  e.FVAlign = AVAlign;
  return e;
}

void TElementInfo::SetInfoChar(const TypeInfoChar& AInfoChar) {
  // The other kinds do not read FInfoChar in Texte, so the call is ignored for them.
  if (FKind == TElementInfoKind::pkVorn || FKind == TElementInfoKind::pkShapeEF) FInfoChar = AInfoChar;
}

// Elements have a text for statistics and CSV only. Any other export type gets an empty string, so
// pictures add nothing to the default text or to the parser text.
QString TElementInfo::Texte(TypeInfoCellExport AType) const {
  const bool stat = AType == TypeInfoCellExport::iceStat;
  if (!stat && AType != TypeInfoCellExport::iceCsv) return {};
  switch (FKind) {
    case TElementInfoKind::pkVorn:
    case TElementInfoKind::pkShapeEF:
      return stat ? FInfoChar.CharsString() : FInfoChar.HintVornFont;
    case TElementInfoKind::pkShapeTxt:
      // A shape with text "A" and hint "Absent" gives "Absent" to statistics and "[A]" to CSV;
      // without a text, CSV falls back on the hint.
      if (stat || FInfoShape.FText.isEmpty()) return FInfoShape.FHint;
      return u'[' + FInfoShape.FText + u']';
    case TElementInfoKind::pkPng:
      return stat ? FText : FHintPng;
    case TElementInfoKind::pkDrawCtrl:
      return TexteDrawControl(FDrawCtrl);
    case TElementInfoKind::pkEmpty:
      break;
  }
  return {};
}

// A dynamic_cast of a null pointer gives null, so a null control fails each test and ends with the
// empty string. For a group, the captions of the pressed buttons follow one another without a
// space, as in "[A][C]".
QString TexteDrawControl(const TDrawControl* AControl) {
  if (auto groupe = dynamic_cast<const TDrawGroupButtons*>(AControl)) {
    QString texte;
    for (const auto& bouton : groupe->Boutons)
      if (bouton.FDown) texte += u'[' + bouton.FCaption + u']';
    return texte;
  }
  if (auto radio = dynamic_cast<const TDrawRadioButton*>(AControl))
    return radio->Checked() ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB");
  if (auto coche = dynamic_cast<const TDrawCBRB*>(AControl))
    return coche->Checked() ? QStringLiteral("\u25A1") : QStringLiteral("\u25A0");
  if (auto combo = dynamic_cast<const TDrawCombobox*>(AControl)) return combo->Texte();
  if (auto bascule = dynamic_cast<const TDrawToggleSwitch*>(AControl))
    return bascule->Checked ? bascule->Texte1 : bascule->Texte2;
  return {};
}

// ---------------------------------------------------------------------------------------------------------------

void TypeInfosCell::Reinitialiser() {
  // If the constructor could throw, an exception after the destruction would leave a dead object
  // behind; this rules it out at compile time.
  static_assert(std::is_nothrow_default_constructible_v<TypeInfosCell>);
  // Borders is the one setting that survives a reset, so it must be copied out before the object
  // is destroyed.
  const TypeCellBorders bordures = Borders;
  // Made again in place rather than moved from a new record: the move visits every member twice, and each
  // described cell starts afresh twice. Default-initialised, each member from its own initialiser (every member
  // has one): value-initialised, the record would first be zeroed whole, 872 bytes by a string instruction slower
  // than all the members' own stores.
  std::destroy_at(this);
  ::new (static_cast<void*>(this)) TypeInfosCell;
  Borders = bordures;
}

// The reset comes first because it would wipe the rectangle and the position. DefaultsProps sets
// the same two fields and leaves the rest of the cell as it is.
void TypeInfosCell::DefaultInfoCell(const TRect& ARect, const QPoint& APos) {
  Reinitialiser();
  FCellRect = ARect;
  FCellPos = APos;
}

// As in the other Create… methods, everything but Borders is lost, including the cell's rectangle
// and position. An argument must not refer to a field of this same cell: it would be read after
// the reset and give the default value.
void TypeInfosCell::CreateStd(const QString& ATexte, TAlignment ATxtAlign, const QString& AHint) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwTexte;
  FTexte = ATexte;
  FHint = AHint;
  FTxtHAlign = ATxtAlign;
}

// APrecision is the number of decimals. At 0 without thousands separators, PartiePrincipale takes
// its own path and rounds to a whole number.
void TypeInfosCell::CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero,
                                 bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwNombre;
  FValue = AValue;
  FDigit = APrecision;
  FAffZero = AZero;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = TAlignment::taRightJustify;
}

// AValue counts ten-thousandths: 125000 stands for 12.5, since the text and the statistics both
// divide it by 10000.
void TypeInfosCell::CreateMonetaire(int64_t AValue, int32_t APrecision, const QString& ASuffix,
                                    bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwCurrency;
  FCurrency = AValue;
  FDigit = APrecision;
  FSuffix = ASuffix;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = TAlignment::taRightJustify;
}

// A positive ADateFin makes the cell an interval; zero leaves a single date.
void TypeInfosCell::CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwDate;
  FValue = ADate;
  FStopValue = ADateFin;
  FDateFormat = AFormat;
  // Formats that begin with the name of the day are left aligned, the others centred.
  FTxtHAlign = AFormat.Contient(dfPrefixeNomJour) || AFormat.Contient(dfPrefixeNomJourLong)
                   ? TAlignment::taLeftJustify
                   : TAlignment::taCenter;
}

void TypeInfosCell::CreateTime(TDateTime ATime) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwTime;
  FValue = ATime;
  FTxtHAlign = TAlignment::taRightJustify;
}

// ADuree is in days, so 1.5 means thirty-six hours. A null tool is accepted: the text then comes
// from HeuresCumuleesEnChaine.
void TypeInfosCell::CreateDuree(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree, TypeAffichageZero AZero) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwDuree;
  FValue = ADuree;
  FIOutilDuree = AIOutilDuree;
  FAffZero = AZero;
  FTxtHAlign = TAlignment::taRightJustify;
}

// The flag tells PartiePrincipale to use the format. Both are set after CreateDuree because its
// reset would clear them, and they have no effect on the text when the tool is null.
void TypeInfosCell::CreateDureeAvecFormat(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree,
                                          TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero) {
  CreateDuree(ADuree, AIOutilDuree, AZero);
  FFormatDuree = AFormat;
  FAvecFormatDuree = true;
}

// The resource name is kept twice, in FNomRes and in the element, whose text is the one exported.
void TypeInfosCell::CreateImage(const QString& ANomRessource, TAlignment APicHAlign, const QString& AHint,
                                TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwImage;
  FNomRes = ANomRessource;
  FSingleElementInfo = TElementInfo::CreatePng(ANomRessource, AHint, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
}

void TypeInfosCell::CreateVornFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign,
                                        TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwVornFont;
  FSingleElementInfo = TElementInfo::CreateVornFont(AInfoChar, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
}

// ATxtHAlign also decides the order of the exported text: left alignment puts ATexte before the
// shape's text, any other alignment after it.
void TypeInfosCell::CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign,
                                    TVerticalAlignment APicVAlign, const QString& ATexte, TAlignment ATxtHAlign) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwShapeTxt;
  FSingleElementInfo = TElementInfo::CreateShapeText(AInfoShape, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  FTexte = ATexte;
  FTxtHAlign = ATxtHAlign;
}

// The CSV export writes this source as it stands; for the other export types the main part of an
// HTML cell is empty.
void TypeInfosCell::CreateHtmlStd(const QString& AHTML) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwHtml;
  FTexte = AHTML;
}

// FTexte stays at its default here, so ToHint takes the HTML from the document instead.
void TypeInfosCell::CreateHtmlCache(THtmlDocument* ADoc) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwHtml;
  FHtmlDoc = ADoc;
}

void TypeInfosCell::CreateCoche(TypeCocheSelec ACoche, bool AFille) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwCoche;
  FTypeCoche = ACoche;
  FCocheFille = AFille;
}

// Borrows the value, the precision and the right alignment from CreateNombre, then changes the
// kind. A non-empty AOrigin is what the cell shows while the value serves the statistics: "3/4 kg"
// appears as typed and counts as 0.75.
void TypeInfosCell::CreateValTexte(double AValue, const QString& ASuffix, const QString& AOrigin,
                                   int32_t APrecision, TypeAffichageZero AZero) {
  CreateNombre(AValue, APrecision, TypeAffichageZero::azDefaut, false);
  FDrawCell = TypeDrawCell::dwValTexte;
  FSuffix = ASuffix;
  FTexte = AOrigin;
  FVAlign = TVerticalAlignment::taVerticalCenter;
  FAffZero = AZero;
}

// Null parameters leave the defaults of the cell in place. With ATous false only the number of
// decimals is read, which is all that the coefficient and scale texts take from these settings.
void TypeInfosCell::LireNotes(IParametresNotes* AParametresNotes, bool ATous) {
  if (!AParametresNotes) return;
  FNbDecimalesASaisir = AParametresNotes->GetNbDecimalesASaisir();
  if (!ATous) return;
  FBaremeGeneral = AParametresNotes->GetBaremeGeneral();
  FAvecFelicitations = AParametresNotes->GetAvecFelicitations();
}

// The settings are read once and kept in the cell, so a later change in AParametresNotes shows
// only after the cell is described again.
void TypeInfosCell::CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote, bool AAvecZero,
                               bool AAuFormatIDNB, bool AAfficherDecimale, bool AAuFormatSIDI) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwNote;
  FNote = ANote;
  FAvecZero = AAvecZero;
  FAuFormatIDNB = AAuFormatIDNB;
  FAfficherDecimale = AAfficherDecimale;
  FAuFormatSIDI = AAuFormatSIDI;
  FTxtHAlign = TAlignment::taRightJustify;
  LireNotes(AParametresNotes, true);
}

// Both figures are kept because the text and GetStatDouble each need the note together with its
// own scale.
void TypeInfosCell::CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote, TypeNote ABareme) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwNoteBareme;
  FNote = ANote;
  FBareme = ABareme;
  FTxtHAlign = TAlignment::taRightJustify;
  LireNotes(AParametresNotes, true);
}

void TypeInfosCell::CreateCoefficient(IParametresNotes* AParametresNotes, TypeCoefficient ACoefficient,
                                      bool AAvecZero) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwCoeff;
  FCoefficient = ACoefficient;
  FAvecZero = AAvecZero;
  FTxtHAlign = TAlignment::taRightJustify;
  LireNotes(AParametresNotes, false);
}

void TypeInfosCell::CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme, bool AAfficherDecimale) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwBareme;
  FBareme = ABareme;
  FAfficherDecimale = AAfficherDecimale;
  FTxtHAlign = TAlignment::taRightJustify;
  LireNotes(AParametresNotes, false);
}

// The bonus is stored in FNote, so GetStatDouble returns it the way it does a note.
void TypeInfosCell::CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus) {
  Reinitialiser();
  FDrawCell = TypeDrawCell::dwBonus;
  FNote = ABonus;
  FTxtHAlign = TAlignment::taRightJustify;
  LireNotes(AParametresNotes, true);
}

void TypeInfosCell::CreateDepuisChaine(const QString& AChaine) { CreateDepuisChaine(AChaine, FormatSettings()); }

// Tries in turn a number, a fraction, a date, a time, a number with a one-character unit, a
// duration written with "h", and a number with another decimal mark. The first reading that
// succeeds wins; if none does, the left-aligned text cell made at the start remains.
void TypeInfosCell::CreateDepuisChaine(const QString& AChaine, const TFormatSettings& AReglages) {
  if (AChaine.isEmpty()) {
    Reinitialiser();
    return;
  }
  CreateStd(AChaine, TAlignment::taLeftJustify, {});
  // Only a digit or a minus sign opens the way to the other readings, so "+3" and ".5" stay text.
  if (!EstChiffre(AChaine.at(0)) && AChaine.at(0) != u'-') return;

  double valeur = 0;
  if (TryStrToFloat(AChaine, valeur, AReglages)) {
    int32_t decimales = 0;
    // A whole value gets no decimals even when some were typed. Otherwise their number is counted
    // from the text: with a dot as separator, "12.50" gives 5 - 2 - 1 = 2.
    if (valeur != std::trunc(valeur)) {
      const qsizetype separateur = AChaine.indexOf(AReglages.DecimalSeparator);
      decimales = separateur < 0 ? 2 : static_cast<int32_t>(AChaine.size() - separateur - 1);
    }
    CreateNombre(valeur, decimales, TypeAffichageZero::azDefaut, false);
    return;
  }
  QString suffixe;
  if (ExtraireFraction(AChaine, valeur, suffixe)) {
    CreateValTexte(valeur, suffixe, AChaine, 2, TypeAffichageZero::azDefaut);
    return;
  }
  TDateTime date = 0;
  if (LireDate(AChaine, AReglages, date)) {
    CreateDate(date, TypeDateTimeFormat{dfAnnee4Digits}, 0);
    return;
  }
  if (LireHeure(AChaine, AReglages, date)) {
    CreateTime(date);
    return;
  }

  // The positions below refer to this copy without thousands separators; AChaine stays untouched
  // because it is the text shown by a value cell.
  QString t = AChaine;
  t.remove(AReglages.ThousandSeparator);
  qsizetype p1 = -1, p2 = -1;
  // Index 0 is already known to be a digit or a minus sign. p1 becomes the first other character
  // and p2 the second: "12,5kg" gives p1 = 2 and p2 = 4, provided the comma is not the thousands
  // separator removed above.
  for (qsizetype i = 1; i < t.size(); ++i)
    if (!EstChiffre(t.at(i))) {
      if (p1 < 0) p1 = i;
      else {
        p2 = i;
        break;
      }
    }
  // Nothing is left that could be a unit or a separator, so the cell keeps its text.
  if (p1 < 0) return;
  // A single non-digit in last place is taken as a unit: "15%" gives the value 15 and the suffix
  // "%", and still shows as typed.
  if (p1 == t.size() - 1) {
    if (TryStrToFloat(QStringView(t).left(p1), valeur, AReglages))
      CreateValTexte(valeur, t.mid(p1), AChaine, 0, TypeAffichageZero::azDefaut);
    return;
  }
  int32_t heures = 0, minutes = 0;
  if (t.at(p1) == u'h' && TryStrToInt(QStringView(t).left(p1), heures) &&
      TryStrToInt(QStringView(t).mid(p1 + 1), minutes)) {
    // Hours and minutes become a fraction of a day: "2h30" gives 2/24 + 30/1440, about 0.104. The
    // two typed halves are then stored as prefix and suffix, after the call because its reset
    // would clear them.
    CreateDuree(heures / 24.0 + minutes / 1440.0, nullptr, TypeAffichageZero::azDefaut);
    FPrefix = t.left(p1);
    FSuffix = t.mid(p1 + 1);
    return;
  }
  // The character at p1 stands for the decimal separator, on a copy of the settings.
  TFormatSettings reglages = AReglages;
  reglages.DecimalSeparator = t.at(p1);
  const qsizetype fin = p2 < 0 ? t.size() : p2;  // one past the number's last character
  // A failed reading leaves the text cell made at the start.
  if (!TryStrToFloat(QStringView(t).left(fin), valeur, reglages)) return;
  // In "12,5kg" fin is 4 and p1 is 2, which leaves 4 - 2 - 1 = 1 decimal; the rest, "kg", becomes
  // the suffix. When the number reaches the end of the text, a plain number cell is enough.
  const int32_t decimales = static_cast<int32_t>(fin - p1 - 1);
  if (fin == t.size()) CreateNombre(valeur, decimales, TypeAffichageZero::azDefaut, false);
  else CreateValTexte(valeur, Trim(t.mid(fin)), AChaine, decimales, TypeAffichageZero::azDefaut);
}

// Clears less than Reinitialiser: fields not named here, such as the value, the text, the hint and
// the position, keep their content. Borders, on the other hand, goes back to its default, whereas
// Reinitialiser preserves it.
void TypeInfosCell::Invalider() {
  FDrawCell = TypeDrawCell::dwDefault;
  CustomIdEditionSplitted = -1;
  Borders = BordersParDefaut;
  FTxtHAlign = TAlignment::taLeftJustify;
  FVAlign = TVerticalAlignment::taVerticalCenter;
  FFontColor = 0;
  FLeftElementInfos.clear();
  FRightElementInfos.clear();
  FCenterElementInfos.clear();
  FSplittedCells.clear();
  FInfosSplit.clear();
  FLookCell = TypeLookCell::lcStd;
  NonEditable = false;
}

void TypeInfosCell::DefaultsProps(const TRect& ARect, const QPoint& APos) {
  FCellRect = ARect;
  FCellPos = APos;
}

// Elements are appended, so repeated calls add up in the order they are made.
void TypeInfosCell::AddElementsToCell(const QList<TElementInfo>& AElementInfos, TAlignment AHAlign) {
  switch (AHAlign) {
    case TAlignment::taLeftJustify: FLeftElementInfos += AElementInfos; break;
    case TAlignment::taRightJustify: FRightElementInfos += AElementInfos; break;
    case TAlignment::taCenter: FCenterElementInfos += AElementInfos; break;
  }
  // A cell without a kind becomes dwCustom, whose main part is empty, so its text comes from the
  // elements alone. A cell that has a kind keeps it, and the elements surround its text.
  if (FDrawCell == TypeDrawCell::dwDefault) FDrawCell = TypeDrawCell::dwCustom;
}

// Writes FFontStyle directly, so the kinds that SetFontStyle refuses also turn bold here.
void TypeInfosCell::AppliquerLookTotal(TypeTotalStyle AStyle) {
  FTotalStyle = AStyle;
  FLookCell = TypeLookCell::lcTotal;
  FFontColor = 0;
  FFontStyle = TFontStyles{TFontStyle::fsBold};
  FVAlign = TVerticalAlignment::taVerticalCenter;
  FTxtHAlign = TAlignment::taRightJustify;
}

void TypeInfosCell::ConvertToStat() {
  // The total look has to come first: the switch below then corrects it by kind, giving links
  // their underline again and moving dates, times and durations to the left.
  AppliquerLookTotal(TypeTotalStyle::tsDarkTotal);
  Alterne = false;
  NonEditable = false;
  ColSpan = 0;
  switch (FDrawCell) {
    case TypeDrawCell::dwNombre:
    case TypeDrawCell::dwValTexte:
      FTxtHAlign = TAlignment::taRightJustify;
      FFontColor = 0;
      break;
    case TypeDrawCell::dwMail:
    case TypeDrawCell::dwLink:
      FFontStyle = TFontStyles{TFontStyle::fsUnderline};
      FFontColor = 0xD25214;
      FTxtHAlign = TAlignment::taLeftJustify;
      break;
    case TypeDrawCell::dwDate:
    case TypeDrawCell::dwTime:
    case TypeDrawCell::dwDuree:
      FFontColor = 0;
      FTxtHAlign = TAlignment::taLeftJustify;
      break;
    default:
      break;
  }
}

// Text of the cell's own kind, without its elements and not yet trimmed; ToString does both. FXXX
// masks the content whatever the kind.
QString TypeInfosCell::PartiePrincipale(TypeInfoCellExport AType, const TFormatSettings& AReglages) {
  if (FXXX) return QStringLiteral("xxx");
  QString partie;
  switch (FDrawCell) {
    case TypeDrawCell::dwTexte:
    case TypeDrawCell::dwMail:
    case TypeDrawCell::dwLink:
      return FTexte;
    case TypeDrawCell::dwNombre: {
      if (RegleZero(FValue == 0, FAffZero, partie)) return partie;
      // The decimal mark follows the settings, but thousands are separated by a plain space
      // whatever the settings say. The null character on the next path asks for no separator.
      if (FThousandSep) return FloatToStrFixe(FValue, 10, FDigit, AReglages.DecimalSeparator, u' ');
      if (FDigit != 0) return FloatToStrFixe(FValue, 10, FDigit, AReglages.DecimalSeparator, QChar());
      {
        // Halves go to the even neighbour; beyond 64 bits the rounded value is written in full.
        const double arrondi = std::nearbyint(FValue);
        // The limit lies just under the largest 64-bit integer, so the cast cannot overflow. A NaN
        // fails the comparison as well and goes to FloatToStrF. In the default rounding mode 2.5
        // gives 2 and 3.5 gives 4.
        if (std::fabs(arrondi) < 9.2e18) return QString::number(static_cast<int64_t>(arrondi));
        return FloatToStrF(arrondi, TFloatFormat::ffFixed, 18, 0, AReglages);
      }
    }
    case TypeDrawCell::dwCurrency: {
      // Works on a copy, so that the suffix can take the place of the currency symbol without
      // changing the caller's settings.
      TFormatSettings reglages = AReglages;
      reglages.CurrencyString = FSuffix;
      reglages.ThousandSeparator = FThousandSep ? QChar(u' ') : QChar();
      return FloatToStrF(static_cast<double>(FCurrency) / 10000.0, TFloatFormat::ffCurrency, 18, FDigit, reglages);
    }
    case TypeDrawCell::dwDate:
      // A zero or negative value counts as no date and gives an empty text.
      if (FValue <= 0) return {};
      if (FStopValue > 0) return IntervalleEnChaineSelonFormat(FValue, FStopValue, FDateFormat, AReglages);
      return DateEnChaineSelonFormat(FValue, FDateFormat, AReglages);
    case TypeDrawCell::dwTime:
      return HeureEnChaineSelonFormat(FValue, {});
    case TypeDrawCell::dwImage:
    case TypeDrawCell::dwShapeTxt:
    case TypeDrawCell::dwVornFont: {
      const QString element = FSingleElementInfo.Texte(AType);
      const QString a = FTxtHAlign == TAlignment::taLeftJustify ? FTexte : element;
      const QString b = FTxtHAlign == TAlignment::taLeftJustify ? element : FTexte;
      // If one of the two is empty, the joining space is left at an end, where ToString trims it.
      return Trim(a) + u' ' + Trim(b);
    }
    case TypeDrawCell::dwHtml:
      return AType == TypeInfoCellExport::iceCsv ? FTexte : QString();
    case TypeDrawCell::dwDuree:
      if (RegleZero(std::fabs(FValue) <= ToleranceDureeNulle, FAffZero, partie)) return partie;
      if (!FIOutilDuree) return HeuresCumuleesEnChaine(FValue, {});
      return FAvecFormatDuree ? FIOutilDuree->DureeEnChaineSelonFormat(FValue, FFormatDuree)
                              : FIOutilDuree->DureeEnChaine(FValue);
    case TypeDrawCell::dwCoche:
      // Only framed ticks have a text, the same whether active or inactive; the other states give
      // nothing.
      switch (FTypeCoche) {
        case TypeCocheSelec::csCocheVerteAvecCadre:
        case TypeCocheSelec::csCocheVerteInactiveAvecCadre: return QStringLiteral("[X]");
        case TypeCocheSelec::csCocheGriseAvecCadre:
        case TypeCocheSelec::csCocheGriseInactiveAvecCadre: return QStringLiteral("[/]");
        default: return {};
      }
    case TypeDrawCell::dwValTexte:
      if (RegleZero(FValue == 0, FAffZero, partie)) return partie;
      if (!FTexte.isEmpty()) return FTexte;
      // The inner call builds the pattern and the outer one applies it: with FDigit at 2, "%%.%df"
      // becomes "%.2f".
      partie = Format(Format(u"%%.%df", {FDigit}), {FValue}, AReglages);
      if (!FSuffix.isEmpty()) partie += u' ' + FSuffix;
      return partie;
    case TypeDrawCell::dwTel:
      // With both parts, the prefix "33" and the text "612" give "(+ 33) 612".
      if (!FPrefix.isEmpty() && !FTexte.isEmpty()) return Format(u"(+ %s) %s", {FPrefix, FTexte});
      if (!FPrefix.isEmpty()) return Format(u"+ %s", {FPrefix});
      return FTexte;
    case TypeDrawCell::dwDrawCtrl:
      if (AType == TypeInfoCellExport::iceStat || AType == TypeInfoCellExport::iceCsv)
        return TexteDrawControl(FSingleElementInfo.FDrawCtrl);
      return {};
    case TypeDrawCell::dwNote:
      return TUtilitaireNoteString::NoteToStr(FNote, FAvecZero, FNbDecimalesASaisir, FBaremeGeneral,
                                              FAvecFelicitations, FAuFormatIDNB, FAfficherDecimale, FAuFormatSIDI);
    case TypeDrawCell::dwNoteBareme:
      return TUtilitaireNoteString::NoteToStrBareme(FNote, FBareme, FNbDecimalesASaisir, FBaremeGeneral,
                                                    FAvecFelicitations);
    case TypeDrawCell::dwCoeff:
      return TUtilitaireNoteString::CoefficientToStr(FCoefficient, FAvecZero, FNbDecimalesASaisir);
    case TypeDrawCell::dwBareme:
      return TUtilitaireNoteString::BaremeToStr(FBareme, FAfficherDecimale, FNbDecimalesASaisir);
    case TypeDrawCell::dwBonus:
      return TUtilitaireNoteString::BonusToStr(FNote, FNbDecimalesASaisir, FBaremeGeneral, FAvecFelicitations);
    case TypeDrawCell::dwSplittedCell: {
      QStringList textes;
      // Each sub-cell goes through the full ToString, with its own elements and caches, and may
      // itself be split.
      for (TypeInfosCell& sousCellule : FSplittedCells) textes << sousCellule.ToString(AType, AReglages);
      return textes.join(u' ');
    }
    case TypeDrawCell::dwDefault:
    case TypeDrawCell::dwPeriode:
    case TypeDrawCell::dwCustom:
      break;
  }
  return {};
}

QString TypeInfosCell::ToString(TypeInfoCellExport AType) { return ToString(AType, FormatSettings()); }

// The cache is chosen by export type alone, so the settings of the first call fix the text until
// the cell is reset.
QString TypeInfosCell::ToString(TypeInfoCellExport AType, const TFormatSettings& AReglages) {
  const bool parseur = AType == TypeInfoCellExport::iceParseur;
  // Taken by reference so that the assignment at the end fills the chosen slot.
  QString& cache = parseur ? FStringForParseur : FToString[IndexCache(AType)];
  // Empty also means not computed yet, so a cell whose text is empty works it out again at each
  // call.
  if (!cache.isEmpty()) return cache;

  // The order is left elements, main part, centre elements, right elements. Parts are trimmed and
  // empty ones dropped before joining, so "[A]", "12" and "" give "[A] 12" with no stray space.
  const auto joindreLesParties = [&] {
    QStringList textes;
    for (const TElementInfo& e : FLeftElementInfos) textes << e.Texte(AType);
    textes << PartiePrincipale(AType, AReglages);
    for (const TElementInfo& e : FCenterElementInfos) textes << e.Texte(AType);
    for (const TElementInfo& e : FRightElementInfos) textes << e.Texte(AType);
    QStringList gardes;
    for (const QString& t : textes) {
      const QString propre = Trim(t);
      if (!propre.isEmpty()) gardes << propre;
    }
    return gardes.join(u' ');
  };
  // For CSV, a custom text replaces everything else, the elements and the FXXX mask included.
  QString texte;
  if (AType == TypeInfoCellExport::iceCsv && !CustomExportCSV.isEmpty())
    texte = TexteCelluleRogne(CustomExportCSV);
  else if (FLeftElementInfos.isEmpty() && FCenterElementInfos.isEmpty() && FRightElementInfos.isEmpty())
    texte = TexteCelluleRogne(PartiePrincipale(AType, AReglages));  // most cells: nothing to join
  else
    texte = joindreLesParties();
  // The lower-cased, accent-stripped form goes only into the parser's own cache; the other export
  // types keep their case.
  if (parseur) texte = SupprimerAccents(texte.toLower());
  cache = texte;
  return texte;
}

// An explicit hint wins. HTML cells need their own branch because their default text has an empty
// main part; the document is preferred to FTexte when there is one.
QString TypeInfosCell::ToHint() {
  if (!FHint.isEmpty()) return FHint;
  if (FDrawCell == TypeDrawCell::dwHtml)
    return MarquerTexteHtml(FHtmlDoc ? FHtmlDoc->HTMLString() : FTexte, 0);
  return ToString(TypeInfoCellExport::iceDefault);
}

// Grey ticks count as ticked just like green ones, inactive ones included. Among drawn controls
// only TDrawCBRB and TDrawToggleSwitch can answer true, and a null control gives false.
bool TypeInfosCell::EstCoche() const {
  if (FDrawCell == TypeDrawCell::dwCoche)
    return FTypeCoche == TypeCocheSelec::csCocheVerteAvecCadre || FTypeCoche == TypeCocheSelec::csCocheGriseAvecCadre ||
           FTypeCoche == TypeCocheSelec::csCocheVerteInactiveAvecCadre ||
           FTypeCoche == TypeCocheSelec::csCocheGriseInactiveAvecCadre;
  if (FDrawCell == TypeDrawCell::dwDrawCtrl) {
    const TDrawControl* c = FSingleElementInfo.FDrawCtrl;
    if (auto cbrb = dynamic_cast<const TDrawCBRB*>(c)) return cbrb->Checked();
    if (auto bascule = dynamic_cast<const TDrawToggleSwitch*>(c)) return bascule->Checked;
  }
  return false;
}

// The figure used for statistics, always a double: ticked cells count as 1 and others as 0, so
// their sum is the number of ticks. Kinds without a case of their own return FValue, which for
// dates, times and durations is in days.
double TypeInfosCell::GetStatDouble() const {
  switch (FDrawCell) {
    case TypeDrawCell::dwCurrency: return static_cast<double>(FCurrency) / 10000.0;
    case TypeDrawCell::dwCoche:
    case TypeDrawCell::dwDrawCtrl: return EstCoche() ? 1 : 0;
    case TypeDrawCell::dwNote:
    case TypeDrawCell::dwBonus: return FNote;
    // The note's own scale and the general scale are both passed, since the note alone would not
    // be comparable between scales.
    case TypeDrawCell::dwNoteBareme: return NoteSurBareme(FNote, FBareme, FBaremeGeneral);
    case TypeDrawCell::dwCoeff: return FCoefficient;
    case TypeDrawCell::dwBareme: return FBareme;
    default: return FValue;
  }
}

// The call is silently ignored for phone, mail and link cells, which keep the style they have.
void TypeInfosCell::SetFontStyle(TFontStyles AStyles) {
  if (FDrawCell == TypeDrawCell::dwTel || FDrawCell == TypeDrawCell::dwMail || FDrawCell == TypeDrawCell::dwLink)
    return;
  FFontStyle = AStyles;
}

// Has an effect only once one of these three kinds is set, so the kind must be chosen before the
// element.
void TypeInfosCell::SetSingleElementInfo(const TElementInfo& AElementInfo) {
  if (FDrawCell == TypeDrawCell::dwImage || FDrawCell == TypeDrawCell::dwVornFont ||
      FDrawCell == TypeDrawCell::dwDrawCtrl)
    FSingleElementInfo = AElementInfo;
}

// ---------------------------------------------------------------------------------------------------------------

void TypeInfoCumul::CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax, TypeDessinCumul ADessinCumul) {
  *this = TypeInfoCumul();
  DessinCumul = ADessinCumul;
  OptionsCumul = TypeOptionsCumul{TypeOptionCumul::ocDeployable};
  FEstDeploye = AEstDeploye;
  FLevel = ALevel;
  FLevelMax = ALevelMax;
  CustomColIndex = -1;
  AvecCouleurs = true;
  // Level 0 of a real hierarchy is shown as level 1, with at least two levels: 0 of 1 becomes 1 of
  // 2, and 0 of 3 becomes 1 of 3. FLevel thus stays below FLevelMax, as EstDeployable requires.
  // With a maximum of 0 nothing is shifted and the row cannot be unfolded.
  if (ALevel == 0 && ALevelMax > 0) {
    FLevel = 1;
    FLevelMax = std::max(ALevelMax, 2);
  }
}

// The deepest level has nothing beneath it to unfold, and a row drawn as a title is excluded
// whatever its level.
bool TypeInfoCumul::EstDeployable() const {
  return OptionsCumul.Contient(TypeOptionCumul::ocDeployable) && DessinCumul != TypeDessinCumul::dcTitre &&
         FLevel < FLevelMax;
}

void TListOrqDrawInfo::ReinitialiserColonnes() {
  // -1 cannot be an index, so it marks both bounds of a part as not set.
  for (auto& partie : FTabIndexCol) partie[0] = partie[1] = -1;
}

void TListOrqDrawInfo::ReinitialiserRows() {
  for (auto& partie : FTabIndexRow) partie[0] = partie[1] = -1;
}

void TypeDelimiteurCadranMatrix::Reinitialiser() {
  for (auto& cadran : FTabLimitesCadransMatrix) cadran[0] = cadran[1] = -1;
}

// The quadrant's numeric value is used directly as the row of the table, so it must be one of the
// real quadrants. The bounds are stored as given, with no check of their order.
void TypeDelimiteurCadranMatrix::SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin) {
  FTabLimitesCadransMatrix[static_cast<int>(ACadran)][0] = ADebut;
  FTabLimitesCadransMatrix[static_cast<int>(ACadran)][1] = AFin;
}

// The character belongs to the Unicode private use area, so it shows properly only in a font that
// defines it. Level 2 gives this glyph followed by "2".
QString LibelleBoutonNiveau(int32_t ANiveau) { return Format(u"%s%d", {QString(QChar(0xE95D)), ANiveau}); }
