// The grid's hints in its HTML dialect, at the grid's own font size, and the developer's table of the facts of
// the cell under the mouse. Every name and value of that table is escaped: cells show server data (user names,
// event texts) that must never become live HTML in a hint.

#include "Dessin/HtmlUtils.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/Rognage.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

namespace {

// The name is looked up by the numeric value of the enum, so the table must keep the enum's order:
// a value inserted in the middle of the enum without its name here would shift the names after it.
// A value past the table is shown as its number: 24 gives dwSplittedCell, 25 gives "25".
QString NomTypeDrawCellHint(TypeDrawCell AGenre) {
  static const char* const noms[] = {"dwDefault",    "dwTexte", "dwNombre", "dwCurrency", "dwDate",
                                     "dwPeriode",    "dwTime",  "dwImage",  "dwShapeTxt", "dwVornFont",
                                     "dwHtml",       "dwDuree", "dwCoche",  "dwValTexte", "dwCustom",
                                     "dwTel",        "dwMail",  "dwLink",   "dwDrawCtrl", "dwNote",
                                     "dwNoteBareme", "dwCoeff", "dwBareme", "dwBonus",    "dwSplittedCell"};
  // A negative value becomes a huge unsigned one, so the single upper-bound test covers both ends
  // of the table.
  const auto i = static_cast<size_t>(AGenre);
  return i < std::size(noms) ? QString::fromLatin1(noms[i]) : QString::number(i);
}

// Indexed by enum value like NomTypeDrawCellHint, with the same need to keep both orders aligned:
// 2 gives dcTitre, 5 gives "5".
QString NomDessinCumulHint(TypeDessinCumul AGenre) {
  static const char* const noms[] = {"dcLigne", "dcLigneCustom", "dcTitre", "dcCellule", "dcCustom"};
  const auto i = static_cast<size_t>(AGenre);
  return i < std::size(noms) ? QString::fromLatin1(noms[i]) : QString::number(i);
}

QString NomFormeHint(TypeCharShape AForme) {
  static const char* const noms[] = {"csInvalid",  "csRect",   "csFixedRect", "csRoundRect", "csLosange", "csCircle",
                                     "csTriangle", "csFicheT", "csPentagon",  "csHexagon",   "csOctogon"};
  const auto i = static_cast<size_t>(AForme);
  return i < std::size(noms) ? QString::fromLatin1(noms[i]) : QString::number(i);
}

// Each character's code, a colon, then the registered names of the characters, each after a blank.
QString DescriptionGlypheHint(const TypeInfoChar& AInfoChar) {
  const QString caracteres = AInfoChar.CharsString();
  QString codes, noms;
  for (const QChar c : caracteres) {
    // Four hexadecimal digits padded with zeros, with no separator between codes: the letter A
    // gives "#0041". A character outside the basic plane is two QChars here, hence two codes.
    codes += QStringLiteral("#%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    // The first registered name wins. A character without one adds nothing to the names, so there
    // can be fewer names than codes.
    for (const TNomGlyphe& glyphe : TDebuggerListeImage::NomsGlyphes())
      if (glyphe.CodePoint == c.unicode()) {
        noms += u' ' + glyphe.Nom;
        break;
      }
  }
  // With no characters the result is a lone colon, not an empty string.
  return codes + u':' + noms;
}

// Accumulates table rows only, in call order; the enclosing table tags are added by
// AjouterInfosDebugHint once all rows are in.
class TTableFaitsHint {
 public:
  void Section(const QString& ATitre) {
    FHtml += QStringLiteral(
                 "<tr><th colspan=\"2\" style=\"font-weight: bold; background-color: gray; color: "
                 "white;\">%1</th></tr>")
                 .arg(EchapperHtml(ATitre));
  }
  // ANomHtml is the system's own markup; AValeur is escaped.
  void FaitHtml(const QString& ANomHtml, const QString& AValeur) {
    // Both arguments go through one arg call, which replaces them in a single pass: a "%2" inside
    // the name stays as text instead of being taken for the value's place.
    FHtml += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(ANomHtml, EchapperHtml(AValeur));
  }
  void Fait(const QString& ANom, const QString& AValeur) { FaitHtml(EchapperHtml(ANom), AValeur); }
  const QString& Html() const { return FHtml; }

 private:
  QString FHtml;
};

QString VraiFauxHint(bool AValeur) { return AValeur ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// AHtml goes into the div as it is, so the caller must already have turned plain text into HTML,
// as TexteHintHtml does. Blank content gives an empty string rather than an empty styled div.
QString TTalmeoListe::TexteHintHtmlLargeur(const QString& AHtml, const TColorsArray& ACouleurs, TFontStyles AStyles,
                                           int32_t ALargeur) const {
  if (Trim(AHtml).isEmpty()) return {};
  QString style;
  if (!AStyles.EstVide()) style = StyleCssPolice(AStyles);
  style += StyleCssCouleurs(ACouleurs);
  const ICanvas* canvas = GetCanvasDessin();
  // Without a drawing canvas the size falls back on that of the cell font.
  const int32_t taille = canvas ? canvas->Font.Size() : TaillePoliceCellule();
  const QString attributs = QStringLiteral("style=\"%1 font-size: %2pt;\" overrideftsize").arg(style).arg(taille);
  return MarquerTexteHtml(QStringLiteral("<div %1>%2</div>").arg(attributs, AHtml), ALargeur);
}

// Both kinds of text are brought to bare HTML before styling: marked HTML is unwrapped, since
// TexteHintHtmlLargeur puts the mark back around the styled div, and plain text is converted.
QString TTalmeoListe::TexteHintHtml(const QString& ATexte, const TColorsArray& ACouleurs, TFontStyles AStyles) const {
  if (Trim(ATexte).isEmpty()) return {};
  // Stays 0 for plain text, which carries no width of its own.
  int32_t largeur = 0;
  const QString corps = EstTexteHtml(ATexte) ? ExtraireTexteHtml(ATexte, largeur, 0) : TexteVersHtml(ATexte);
  return TexteHintHtmlLargeur(corps, ACouleurs, AStyles, largeur);
}

// Returns plain text that is not escaped; the caller escapes it through Fait. Each element, even
// one that yields nothing, is followed by a comma and a blank, so the last one leaves a trailing
// separator.
QString TTalmeoListe::TexteElementsInfos(const QList<TElementInfo>& AElements) const {
  QString texte;
  for (const TElementInfo& e : AElements) {
    switch (e.FKind) {
      case TElementInfoKind::pkVorn: texte += DescriptionGlypheHint(e.FInfoChar); break;
      case TElementInfoKind::pkShapeEF:
        texte += NomFormeHint(e.FInfoShape.FShape) + u' ' + DescriptionGlypheHint(e.FInfoChar);
        break;
      case TElementInfoKind::pkShapeTxt: texte += NomFormeHint(e.FInfoShape.FShape) + u' ' + e.FInfoShape.FText; break;
      case TElementInfoKind::pkPng: texte += e.FText; break;
      case TElementInfoKind::pkDrawCtrl:
        if (e.FDrawCtrl) texte += e.FDrawCtrl->ClassName();
        break;
      case TElementInfoKind::pkEmpty: break;
    }
    texte += QStringLiteral(", ");
  }
  // A single empty element yields just ", " and is turned into an empty string, which lets the
  // caller leave out the row. Two empty elements yield ", , " and are kept.
  return Trim(texte) == QStringLiteral(",") ? QString() : texte;
}

// Rebuilds the facts of the cell from the mouse position X, Y and overwrites AResultat with the
// hint followed by the table. Outside the columns the table has no rows.
void TTalmeoListe::AjouterInfosDebugHint(QString& AResultat, const QString& AHint, int32_t X, int32_t Y) {
  const TListCoord cellule = MouseCoord(X, Y);
  TAbstractInfoColonneBase* colonne = cellule.X >= 0 ? ColonneEn(cellule.X) : nullptr;
  int32_t largeurHint = 0;
  // A plain hint is text: escaped like any text put into HTML.
  QString partieHint = EstTexteHtml(AHint) ? ExtraireTexteHtml(AHint, largeurHint, 0) : TexteVersHtml(AHint);
  // Set after the conversion above because it is markup itself and would otherwise be escaped.
  if (partieHint.isEmpty()) partieHint = QStringLiteral("<i>Pas de hint sur place suffisante</i>");
  TTableFaitsHint table;
  if (colonne) {
    const int32_t row = cellule.Y;
    table.Section(QStringLiteral("Info colonne"));
    table.Fait(QStringLiteral("ClassName"), colonne->ClassName());
    table.Fait(QStringLiteral("Nom"), colonne->Nom);
    table.Fait(QStringLiteral("Titre Long"), colonne->TitreLong);
    table.Fait(QStringLiteral("Titrel Court"), colonne->TitreCourt);
    table.Section(QStringLiteral("DrawCell"));
    table.Fait(QStringLiteral("Coord"), QStringLiteral("Col %1, Row %2").arg(cellule.X).arg(row));
    table.Fait(QStringLiteral("Rang"), QString::number(row - FFixedRows + 1));
    if (FInterfaceur) {
      table.Section(QStringLiteral("Interfaceur liste"));
      if (TIndexComparaison_* index = FInterfaceur->GetIndexAffichage()) {
        const int32_t position = row - FFixedRows + 1;
        // Positions in the index start at 1 after the fixed rows: with one fixed row, row 5 is
        // position 5 and row 0 is position 0. Outside 1 to NbElements the index is not queried and
        // 0 is shown.
        const uint32_t numero = position >= 1 && position <= index->NbElements() ? index->NumeroA(position) : 0;
        table.Fait(QStringLiteral("Numero"), QString::number(numero));
        table.Fait(QStringLiteral("GestionParente"), VraiFauxHint(FInterfaceur->GetAvecArborescence()));
      } else {
        table.FaitHtml(QStringLiteral("<span style=\"color: red;\">SansIndexAffichage"), QString());
      }
    }
    TypeInfoCumul cumul;
    TypeInfosCell infos;
    uint32_t article = 0;
    // The article number is used only once ArticleDeLigne has succeeded, hence the order of the
    // two tests.
    if (ArticleDeLigne(row, article) && InfosCumulArticle(article, cumul)) {
      cumul.NumeroArticle = article;
      cumul.Initialized = true;
      // The number and the flag are set before this call, which receives the cumul. On failure the
      // flag is cleared again, so the cumul section is left out.
      if (!CompleterCumul(cellule.X, cumul, infos)) cumul.Initialized = false;
    }
    // Taken before the column is asked below, as that call may fill infos: it records whether the
    // cumul step alone described the cell.
    const bool decrite = infos.Initialized();
    if (cumul.Initialized) {
      table.Section(QStringLiteral("Info cumuls"));
      table.Fait(QStringLiteral("Level/LevelMax"), QStringLiteral("%1/%2").arg(cumul.FLevel).arg(cumul.FLevelMax));
      table.Fait(QStringLiteral("DessinCumul"), NomDessinCumulHint(cumul.DessinCumul));
      if (!cumul.Texte.isEmpty()) {
        if (decrite)
          table.FaitHtml(QStringLiteral("<span style=\"color: red;\">Texte + InfosCell ???"), cumul.Texte);
        else
          table.Fait(QStringLiteral("Texte"), cumul.Texte);
      }
    }
    // The column is asked only when the cumul step described nothing. If it declines, a row with
    // an empty value says so; if it accepts but leaves infos uninitialized, no row is added.
    if (!decrite && !InfosCelluleColonne(cellule.X, row, CellRect(cellule.X, row, false), infos)) {
      table.Fait(QStringLiteral("DessinerCellule"), QString());
    } else if (infos.Initialized()) {
      table.Section(QStringLiteral("Info Cells"));
      table.Fait(QStringLiteral("TypeInfoCell"), NomTypeDrawCellHint(infos.FDrawCell));
      table.Fait(QStringLiteral("ToString"), infos.ToString(TypeInfoCellExport::iceDefault));
      // The single element is wrapped in a list of one so that all four sources share the same
      // formatting and the same skipping of empty results.
      const std::pair<const char*, QList<TElementInfo>> elements[] = {{"ElementInfo", {infos.FSingleElementInfo}},
                                                                      {"EltsInfosLeft", infos.FLeftElementInfos},
                                                                      {"EltsInfosCenter", infos.FCenterElementInfos},
                                                                      {"EltsInfosRight", infos.FRightElementInfos}};
      for (const auto& [nom, liste] : elements) {
        const QString texte = TexteElementsInfos(liste);
        if (!texte.isEmpty()) table.Fait(QString::fromLatin1(nom), texte);
      }
      if (infos.CustomExportCSV.isEmpty())
        table.Fait(QStringLiteral("ExportCSV"), infos.ToString(TypeInfoCellExport::iceCsv));
      else
        table.Fait(QStringLiteral("CustomExportCSV"), infos.CustomExportCSV);
    }
  }
  AResultat = MarquerTexteHtml(partieHint +
                                   QStringLiteral("<table style=\"border: 1px black solid; font-family: courier new; "
                                                  "margin-top: 12px;\">") +
                                   table.Html() + QStringLiteral("</table>"),
                               0);
}
