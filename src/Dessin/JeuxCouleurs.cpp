/*
 * Answers colour, font and grid-state requests from constant tables. Theme-dependent colours go
 * through EstThemeSombre, which reads the option again each time, while NiveauPolice is the only
 * value written here. The predefined sets are rebuilt from their table on request, and both the
 * lookup by name and the lookup by colour search that fresh list. In the other direction, a colour
 * is turned into text by trying the fixed names, then the system names, then hexadecimal, and
 * NomJeuCouleurs adds a set label to the result.
 */
#include "Dessin/JeuxCouleurs.h"

#include "Texte/Options/OptionsLibrairies.h"

#include <atomic>

namespace {

// The positions matter: the colour functions and the labels in NomJeuCouleurs pick greys by index,
// so inserting or reordering an entry changes them all.
constexpr std::array<TColor, 9> Gris = {CouleurRGB(0xF8F8F8), CouleurRGB(0xF6F6F6), CouleurRGB(0xEDEDED),
                                        CouleurRGB(0xE2E2E2), CouleurRGB(0xD9DBDC), CouleurRGB(0xC5C5C5),
                                        CouleurRGB(0x949494), CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B)};

constexpr int32_t TaillesBase[] = {8, 7, 8};  // by TypeFontName
// Points added to the base size, indexed by level. NiveauMax must remain the last valid index
// here, because the clamps rely on it to stay inside the array.
constexpr int32_t DeltasNiveau[] = {0, 1, 2, 3};
constexpr uint8_t NiveauMax = 3;

// Atomic, so one thread may read the level while another sets it. SetNiveauTaillePolice clamps
// before storing, which keeps the value within 0 to 3.
std::atomic<uint8_t> NiveauPolice{0};

TColor Theme(TColor clair, TColor sombre) { return EstThemeSombre() ? sombre : clair; }

// One row of the catalogue. The shades are written 0xRRGGBB and must pass through CouleurRGB
// before they are used as a TColor.
struct TJeuPredefini {
  const TTexteUtilisateur* Nom;  // null: the fixed name below
  const char16_t* NomFixe;
  uint32_t Claire, Moyen, Foncee, Sombre;
};

// Row order decides ties when a colour is looked up: 0xDAE5F2 is the light shade of both Bleu and
// BleuOcean, and the Bleu row answers because it comes first. The NEUTRE row must keep its fixed
// name, since JeuCouleursNeutre finds it by that.
const TJeuPredefini Predefinis[] = {
    {nullptr, u"GRIS", 0xC7C7C7, 0xB3B3B3, 0x737373, 0x555555},
    {nullptr, u"NEUTRE", 0xE2E2E2, 0xD9DBDC, 0x6B6E77, 0x4B4B4B},
    {&QzJeuxCouleurs_RS_Framboise, nullptr, 0xEDD5DB, 0xF8C2CD, 0xB9335F, 0x911C42},
    {&QzJeuxCouleurs_RS_Fraise, nullptr, 0xF1D7D9, 0xFFB5B9, 0xC23B44, 0x972028},
    {&QzJeuxCouleurs_RS_Citrouille, nullptr, 0xEED7CC, 0xFAB99D, 0xD05722, 0xAC4011},
    {&QzJeuxCouleurs_RS_Mandarine, nullptr, 0xF1DBBD, 0xFFCA80, 0xE18400, 0xB96103},
    {&QzJeuxCouleurs_RS_Mure, nullptr, 0xEAD7E3, 0xE4C1D8, 0x9D447F, 0x6B174E},
    {&QzJeuxCouleurs_RS_Lavande, nullptr, 0xE9DFEE, 0xDCC5F7, 0x8855A3, 0x6A3288},
    {&QzJeuxCouleurs_RS_Prune, nullptr, 0xDCD9ED, 0xC8BAF6, 0x705CB1, 0x49358C},
    {&QzJeuxCouleurs_RS_Bleu, nullptr, 0xDAE5F2, 0xB5D6F9, 0x3273B5, 0x114B88},
    {&QzJeuxCouleurs_RS_BleuOcean, nullptr, 0xDAE5F2, 0xAAE0F0, 0x0281A6, 0x045F79},
    {&QzJeuxCouleurs_RS_BleuCanard, nullptr, 0xD4E9E9, 0x9EDEDC, 0x158786, 0x096665},
    {&QzJeuxCouleurs_RS_Emeraude, nullptr, 0xD1E9DA, 0xA1E5C6, 0x0A9B6A, 0x057C54},
    {&QzJeuxCouleurs_RS_Feuille, nullptr, 0xDBE4C8, 0xCDE893, 0x699A00, 0x547A04},
    {&QzJeuxCouleurs_RS_Taupe, nullptr, 0xE4DADD, 0xCCBEC2, 0x877379, 0x6F5960},
    {&QzJeuxCouleurs_RS_Chocolat, nullptr, 0xE2DCCD, 0xDECB95, 0x937A33, 0x7A6321},
    {&QzJeuxCouleurs_RS_Orq, nullptr, 0xD39F27, 0xB58E33, 0x7A5C0D, 0x7A5C0D},
};

struct TNomCouleur {
  TColor Couleur;
  const char* Nom;
};

// These values are raw TColor, with red in the low byte (0x0000FF is clRed), unlike the 0xRRGGBB
// values given to CouleurRGB elsewhere.
const TNomCouleur NomsCouleurs[] = {
    {0x000000, "clBlack"},          {0x000080, "clMaroon"},          {0x008000, "clGreen"},
    {0x008080, "clOlive"},          {0x800000, "clNavy"},            {0x800080, "clPurple"},
    {0x808000, "clTeal"},           {0x808080, "clGray"},            {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},            {0x00FF00, "clLime"},            {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},           {0xFF00FF, "clFuchsia"},         {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},          {0xC0DCC0, "clMoneyGreen"},      {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},          {0xA4A0A0, "clMedGray"},         {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Indexed by the low byte of a system colour, so the null at index 25 has to stay: without it
// clHotLight (26) and the names after it would shift by one.
const char* const NomsCouleursSysteme[] = {
    "clScrollBar",     "clBackground",          "clActiveCaption",    "clInactiveCaption",
    "clMenu",          "clWindow",              "clWindowFrame",      "clMenuText",
    "clWindowText",    "clCaptionText",         "clActiveBorder",     "clInactiveBorder",
    "clAppWorkSpace",  "clHighlight",           "clHighlightText",    "clBtnFace",
    "clBtnShadow",     "clGrayText",            "clBtnText",          "clInactiveCaptionText",
    "clBtnHighlight",  "cl3DDkShadow",          "cl3DLight",          "clInfoText",
    "clInfoBk",        nullptr,                 "clHotLight",         "clGradientActiveCaption",
    "clGradientInactiveCaption", "clMenuHighlight", "clMenuBar"};

}  // namespace

const std::array<TColor, 9>& NuancesGris() { return Gris; }

bool EstThemeSombre() { return OptionsLibrairies()->GestionThemesVCL.ModeSombre; }

// In the light theme the main text is the system colour clWindowText, not a fixed RGB value, so
// its low byte is an index and not a red component.
TColor CouleurTexte(bool APrincipal) {
  if (EstThemeSombre()) return APrincipal ? CouleurRGB(0xFFFFFF) : CouleurRGB(0x808080);
  return APrincipal ? clWindowText : Gris[7];
}
TColor CouleurFondSaisie(bool ALectureSeule) {
  if (EstThemeSombre()) return ALectureSeule ? Gris[7] : CouleurRGB(0x000000);
  return ALectureSeule ? Gris[2] : CouleurRGB(0xFFFFFF);
}
TColor CouleurBordure(bool AActif) {
  if (EstThemeSombre()) return AActif ? CouleurRGB(0xFFFFFF) : Gris[7];
  return AActif ? Gris[8] : Gris[5];
}
TColor CouleurLien() { return Theme(CouleurRGB(0x1452D2), CouleurRGB(0x5889EF)); }
// The flag matters only in the light theme; the dark theme gives the lighter grey whatever its
// value. The AClair functions below follow the same pattern.
TColor CouleurGrisClair(bool AInverse) { return EstThemeSombre() || AInverse ? Gris[4] : Gris[7]; }
TColor CouleurOrange(bool AClair) { return EstThemeSombre() || AClair ? CouleurRGB(0xFF7F50) : CouleurRGB(0xFFA500); }
TColor CouleurRouge(bool AClair) { return EstThemeSombre() || AClair ? CouleurRGB(0xF58B91) : CouleurRGB(0xDC001E); }
TColor CouleurVerte(bool AClair) { return EstThemeSombre() || AClair ? CouleurRGB(0xC0DCC0) : CouleurRGB(0x008000); }
TColor CouleurBleue(bool AClair) { return EstThemeSombre() || AClair ? CouleurRGB(0x87CEFA) : CouleurRGB(0x0000FF); }
TColor CouleurBleueSecondaire(bool AClair) {
  return EstThemeSombre() || AClair ? CouleurRGB(0xADD8E6) : CouleurRGB(0x0E78D5);
}
TColor CouleurFocus() { return CouleurRGB(0x0175E4); }
TColor CouleurTexteSelection() { return clHighlightText; }
TColor CouleurFondSecondaire() { return Theme(Gris[7], Gris[1]); }
TColor CouleurTresClaire() { return CouleurRGB(0xF9F9F9); }
TColor CouleurCadre() { return Theme(Gris[5], CouleurRGB(0xFFFFFF)); }
TColor CouleurPremierPlan() { return Theme(CouleurRGB(0x000000), CouleurRGB(0xFFFFFF)); }
TColor CouleurFond() { return Theme(CouleurRGB(0xFFFFFF), CouleurRGB(0x000000)); }
TColor CouleurFondInverse() { return Theme(CouleurRGB(0xFFFFFF), Gris[7]); }
TColor CouleurFondTitre() { return Theme(Gris[3], Gris[8]); }
TColor CouleurFondPanneau() { return Theme(Gris[0], CouleurRGB(0x000000)); }

void InitialiserPolice(TPoliceCanevas* AFont, TFontStyles AStyles, int32_t ATaille, TColor ACouleur) {
  if (!AFont) return;
  AFont->Name = QStringLiteral("Arial");
  AFont->SetSize(ATaille);
  AFont->Style = AStyles;
  AFont->Color = ACouleur;
}
void InitialiserPoliceDefaut(TPoliceCanevas* AFont) { InitialiserPolice(AFont, {}, 8, CouleurTexte(true)); }
void InitialiserPoliceGras(TPoliceCanevas* AFont, TColor ACouleur) {
  InitialiserPolice(AFont, {TFontStyle::fsBold}, 8, ACouleur == clWindowText ? CouleurTexte(true) : ACouleur);
}
void InitialiserPoliceNormale9(TPoliceCanevas* AFont) { InitialiserPolice(AFont, {}, 9, clWindowText); }
// The size is read from the level at the time of the call: at level 2 the font gets 8 + 2 = 10
// points. A font already set up keeps its size when the level changes, until this is called on it
// again.
void InitialiserPoliceListe(TPoliceCanevas* AFont) {
  InitialiserPolice(AFont, {}, TaillePolice(NiveauTaillePolice(), TypeFontName::fontDefault), CouleurTexte(true));
}

void SetNiveauTaillePolice(uint8_t ANiveau) { NiveauPolice.store(std::min(ANiveau, NiveauMax)); }
uint8_t NiveauTaillePolice() { return NiveauPolice.load(); }

// The level is clamped here too, because callers may pass one that never went through the setter:
// level 7 with fontSmall gives 7 + 3 = 10.
int32_t TaillePolice(uint8_t ANiveau, TypeFontName AGenrePolice) {
  return TaillesBase[static_cast<int>(AGenrePolice)] + DeltasNiveau[std::min(ANiveau, NiveauMax)];
}

// Inverse of TaillePolice: 9 points is level 1 for fontDefault but level 2 for fontSmall. A result
// of 0 can mean either the base size or a size that no level gives.
uint8_t NiveauDepuisTaillePolice(int32_t ATaille, TypeFontName AGenrePolice) {
  for (uint8_t niveau = 0; niveau <= NiveauMax; ++niveau)
    if (TaillePolice(niveau, AGenrePolice) == ATaille) return niveau;
  return 0;
}

std::vector<TJeuxCouleurs> JeuxCouleursPredefinis() {
  std::vector<TJeuxCouleurs> jeux;
  jeux.reserve(std::size(Predefinis));
  for (const TJeuPredefini& j : Predefinis)
    jeux.push_back(TJeuxCouleurs{CouleurRGB(j.Claire), CouleurRGB(j.Moyen), CouleurRGB(j.Foncee), CouleurRGB(j.Sombre),
                                 j.Nom ? j.Nom->Texte() : QString::fromUtf16(j.NomFixe)});
  return jeux;
}

// The comparison is case-sensitive and uses the names as Texte() returns them at this moment, so
// "bleu" does not find "Bleu" and yields the neutral set.
TJeuxCouleurs JeuCouleursPredefini(const QString& ANom) {
  const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  for (const TJeuxCouleurs& jeu : jeux)
    if (jeu.Nom == ANom) return jeu;
  return JeuCouleursNeutre();
}

TJeuxCouleurs JeuCouleursNeutre() {
  for (const TJeuPredefini& j : Predefinis)
    if (j.NomFixe && QStringView(j.NomFixe) == u"NEUTRE")
      return TJeuxCouleurs{CouleurRGB(j.Claire), CouleurRGB(j.Moyen), CouleurRGB(j.Foncee), CouleurRGB(j.Sombre),
                           QString::fromUtf16(j.NomFixe)};
  // Reached only if the table has no row with the fixed name NEUTRE.
  return {};
}

QString CouleurVersTexte(TColor ACouleur) {
  for (const TNomCouleur& n : NomsCouleurs)
    if (n.Couleur == ACouleur) return QLatin1String(n.Nom);
  // Bits 8 to 30 must be clear, so that the low byte alone identifies the colour; bit 31, the
  // system colour mark, is left out of the mask. $80000008 passes and gives index 8, clWindowText.
  if (EstCouleurSysteme(ACouleur) && (static_cast<uint32_t>(ACouleur) & 0x7FFFFF00u) == 0) {
    const uint8_t index = GetRValue(ACouleur);
    // An index past the table or on its null entry falls through to the hexadecimal form.
    if (index < std::size(NomsCouleursSysteme) && NomsCouleursSysteme[index])
      return QLatin1String(NomsCouleursSysteme[index]);
  }
  return QStringLiteral("$%1").arg(static_cast<uint32_t>(ACouleur), 8, 16, QLatin1Char('0')).toUpper();
}

QString NomJeuCouleurs(TColor ACouleur) {
  // Same order as the couleurs array below, since one index serves both.
  static const char16_t* const nuances[] = {u"Claire", u"Moyen", u"Fonce", u"Sombre"};
  QString etiquette;
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis()) {
    const TColor couleurs[] = {jeu.CouleurClaire, jeu.CouleurMoyen, jeu.CouleurFoncee, jeu.CouleurSombre};
    // Stops at the first matching shade: 0x7A5C0D is both the dark and the darkest shade of ORQ,
    // and is labelled "Fonce".
    for (int i = 0; i < 4 && etiquette.isEmpty(); ++i)
      if (couleurs[i] == ACouleur)
        etiquette = QStringLiteral("[JC%1] %2").arg(jeu.Nom, QString::fromUtf16(nuances[i]));
    if (!etiquette.isEmpty()) break;
  }
  if (etiquette.isEmpty()) {
    // Tried only after every set has failed, so a grey that NEUTRE also holds is already labelled:
    // 0xE2E2E2 gives "[JCNEUTRE] Claire", while 0xEDEDED gets "[JCNeutre] Legere2" here.
    static const struct {
      int Entree;
      const char16_t* Mot;
    } gris[] = {{0, u"Light"}, {1, u"Legere"}, {2, u"Legere2"}, {4, u"Moyen1"}, {5, u"Moyen2"}};
    for (const auto& g : gris)
      if (Gris[g.Entree] == ACouleur) {
        etiquette = QStringLiteral("[JCNeutre] %1").arg(QString::fromUtf16(g.Mot));
        break;
      }
  }
  return CouleurVersTexte(ACouleur) + u' ' + etiquette;
}

// The order of the tests is the priority when several flags are set: deactivated first, then
// alternate 1, alternate 2 and fixed. Cells that are not editable use entries 1 to 4 and the
// others 5 to 8, so gdNotEditable with gdFixed gives 0 + 3 = 3, and no flag at all gives 4 + 4 =
// 8.
int32_t EntreeSelonEtat(TGridDrawState AEtats) {
  using enum TGridDrawStateFlag;
  if (AEtats.Contient(gdDeactivate)) return 9;
  const int32_t base = AEtats.Contient(gdNotEditable) ? 0 : 4;
  if (AEtats.Contient(gdAlternate1)) return base + 1;
  if (AEtats.Contient(gdAlternate2)) return base + 2;
  if (AEtats.Contient(gdFixed)) return base + 3;
  return base + 4;
}

TColor CouleurSelonEtat(TGridDrawState AEtats, const TCouleursEtatsCellule& ACouleurs) {
  // Entries count from 1 and the array from 0; as the entry is always 1 to 9, the index stays
  // within 0 to 8.
  return ACouleurs[EntreeSelonEtat(AEtats) - 1];
}
