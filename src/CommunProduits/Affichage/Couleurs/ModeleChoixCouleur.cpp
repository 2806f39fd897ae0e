/*
 * Holds the data and rules behind a colour picker and touches no widget. The honeycomb is laid out
 * once as polygons, which serve both for drawing and for finding the cell under a point. Custom
 * colours go from text lines through the hexadecimal reader into a fixed array, and back to lines
 * for storage; in that array white stands for an empty slot.
 */
#include "CommunProduits/Affichage/Couleurs/ModeleChoixCouleur.h"

#include "Dessin/GraphObjects.h"

namespace {

// Row by row from the top, each from the left.
constexpr uint32_t CouleursPalette[] = {
    0xC34C1F, 0xD4534C, 0xA71B18, 0x802019, 0xA02E65,
    0xEC6719, 0xF49737, 0xF08557, 0xE73A1F, 0xC93E69, 0x9D526A,
    0xDEBE62, 0xFDCF1D, 0xFDCF67, 0xED6566, 0xED679B, 0xCE6DA6, 0xB25A9E,
    0xC5B074, 0xEFE51F, 0xFFED00, 0xF3D0B4, 0xF4DAD7, 0xD6A0C8, 0xAC75AE, 0x5B215F,
    0xA49E6C, 0xC9D410, 0xF2ED82, 0xF6F0B5, 0xFFFFFF, 0xA0D0D8, 0x9495CA, 0x654B99, 0x6974B6,
    0x677363, 0x7CB927, 0xA2C62B, 0x59BEBD, 0xAFDEF9, 0x6ACAF2, 0x4576BA, 0x212853,
    0x5C782A, 0x75B951, 0x6EBC81, 0x11B1D2, 0x4EC2EE, 0x21BBEF, 0x3454A0,
    0x195A46, 0x43B061, 0x228F87, 0x0099DA, 0x408DCC, 0x1E64AD,
    0x367167, 0x2F866B, 0x41768B, 0x1F5E74, 0x144897};
// The rows hold 5 + 6 + 7 + 8 + 9 + 8 + 7 + 6 + 5 = 61 cells, and the builder indexes the table
// without a bounds check.
static_assert(std::size(CouleursPalette) == 61);

QList<TPolygoneCouleur> ConstruirePolygonesPalette() {
  QList<TPolygoneCouleur> polygones;
  constexpr int32_t decalages[] = {52, 39, 26, 13, 0, 13, 26, 39, 52};
  size_t suivante = 0;
  for (int32_t j = 0; j < 9; ++j) {
    const int32_t x0 = decalages[j];
    // Each half-cell of 13 pixels of offset costs one cell: 52 leaves 5, 0 leaves 9. Rows advance
    // by 21 while a cell spans 27, so the points nest between the neighbours above.
    for (int32_t k = 0; k < 9 - x0 / 13; ++k) {
      const int32_t x = x0 + 26 * k, y = 21 * j;
      polygones.append({{{x, y + 7}, {x + 12, y}, {x + 13, y}, {x + 25, y + 7}, {x + 25, y + 20}, {x + 13, y + 27},
                         {x + 12, y + 27}, {x, y + 20}},
                        CouleurRGB(CouleursPalette[suivante++])});
    }
  }
  return polygones;
}

}  // namespace

const QList<TPolygoneCouleur>& PolygonesPalette() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const QList<TPolygoneCouleur> polygones = ConstruirePolygonesPalette();
  return polygones;
}

std::optional<TColor> CouleurPaletteAuPoint(const QPoint& APoint) {
  for (const TPolygoneCouleur& p : PolygonesPalette())
    if (PointDansPolygone(APoint.x(), APoint.y(), p.Points)) return p.Couleur;
  return std::nullopt;
}

std::optional<TColor> LireLigneCouleurPersonnalisee(const QString& ALigne) {
  const qsizetype egal = ALigne.indexOf(u'=');
  // Refuses both a missing "=" (-1) and an empty name (0).
  if (egal < 1) return std::nullopt;
  return LireHexaCouleur(ALigne.mid(egal + 1));
}

std::optional<TColor> LireHexaCouleur(const QString& ATexte) {
  const QString texte = ATexte.trimmed();
  // Eight digits are the most that fit in 32 bits.
  if (texte.isEmpty() || texte.size() > 8) return std::nullopt;
  bool ok = false;
  const uint32_t valeur = texte.toUInt(&ok, 16);
  // toUInt accepts a sign or a 0x prefix in base 16, which this format does not allow.
  if (!ok || texte.startsWith(u'+') || texte.startsWith(u'-') || texte.contains(u'x', Qt::CaseInsensitive))
    return std::nullopt;
  return static_cast<TColor>(valeur);
}

QString HexaCouleur(TColor ACouleur) {
  // Six is a minimum width: 0x0000FF gives "0000ff", and a value with a high byte gives more
  // digits.
  return QStringLiteral("%1").arg(static_cast<uint32_t>(ACouleur), 6, 16, QChar(u'0'));
}

TypeCouleursPersonnalisees ChargerCouleursPersonnalisees(const QStringList& ALignes) {
  TypeCouleursPersonnalisees couleurs;
  couleurs.fill(clWhite);
  size_t suivante = 0;
  // The limit counts lines, not filled slots, so a skipped line uses up one of the sixteen and
  // suivante stays within the array. The filled slots stay contiguous from the first.
  for (qsizetype i = 0; i < std::min<qsizetype>(ALignes.size(), NombreCouleursPersonnalisees); ++i) {
    const std::optional<TColor> couleur = LireLigneCouleurPersonnalisee(ALignes[i]);
    // A line that reads as no colour fills no slot: the dialog still opens with the others.
    if (!couleur || *couleur == clWhite || std::find(couleurs.begin(), couleurs.end(), *couleur) != couleurs.end())
      continue;
    couleurs[suivante++] = *couleur;
  }
  return couleurs;
}

void AjouterCouleurPersonnalisee(TypeCouleursPersonnalisees& ACouleurs, TColor ACouleur) {
  for (TColor& c : ACouleurs) {
    if (c == ACouleur) return;
    if (c == clWhite) {
      c = ACouleur;
      return;
    }
  }
  ACouleurs.back() = ACouleur;
}

QStringList LignesCouleursPersonnalisees(const TypeCouleursPersonnalisees& ACouleurs) {
  QStringList lignes;
  for (size_t i = 0; i < ACouleurs.size(); ++i)
    lignes << QStringLiteral("Color%1=%2")
                  .arg(QChar(u'A' + static_cast<char16_t>(i)))
                  .arg(static_cast<uint32_t>(ACouleurs[i]), 8, 16, QChar(u'0'));
  return lignes;
}
