// Cell and grouping records of the lists, their texts, and the column base class.

#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Objets/ObjetInterfacable.h"

#include <gtest/gtest.h>

namespace {

using D = TypeDrawCell;
using Mode = TypeInfoCellExport;

// Exercises the cells' parsing and formatting, the grouping levels, the grades and the column base
// class. A Create method fills a TypeInfosCell with a kind, a value and its trimmings, and
// ToString turns it into text for one purpose: display, statistics, CSV export or parser. Depuis
// and Texte use the same French formats, so a typed text can be compared with what the cell shows
// afterwards. The column tests look at how titles, widths and statistic levels are settled.
TypeInfosCell Depuis(const QString& texte) {
  TypeInfosCell c;
  c.CreateDepuisChaine(texte, TFormatSettings::Francais());
  return c;
}

// Takes the cell by value, so ToString works on a copy and leaves the caller's cell as it was. The
// test of the cached texts calls ToString on the cell itself for that reason.
QString Texte(TypeInfosCell c, Mode mode = Mode::iceDefault) { return c.ToString(mode, TFormatSettings::Francais()); }

TEST(TypesListeTalmeo, CreateDepuisChaineDonneLeTypeDuTexte) {
  struct Cas {
    const char16_t* texte;
    D genre;
    // A fraction gives its quotient, 3/4 being 0.75, but a percentage keeps the number as typed:
    // 12, not 0.12.
    double valeur;
    // Decimals of the value, not of the typed text: "3/4" has 2 because of 0.75.
    int32_t decimales;
    // The suffix is held without the blank before it; the shown text still tells "12,5 kg" from
    // "12,5kg".
    const char16_t* suffixe;
    const char16_t* affiche;
  };
  const Cas cas[] = {
      {u"12", D::dwNombre, 12, 0, u"", u"12"},
      {u"12,5", D::dwNombre, 12.5, 1, u"", u"12,5"},
      {u"-12,5", D::dwNombre, -12.5, 1, u"", u"-12,5"},
      {u"3/4", D::dwValTexte, 0.75, 2, u"", u"3/4"},
      {u"3/4 kg", D::dwValTexte, 0.75, 2, u"kg", u"3/4 kg"},
      {u"12%", D::dwValTexte, 12, 0, u"%", u"12%"},
      {u"12,5 kg", D::dwValTexte, 12.5, 1, u"kg", u"12,5 kg"},
      {u"12,5kg", D::dwValTexte, 12.5, 1, u"kg", u"12,5kg"},
      {u"abc", D::dwTexte, 0, 0, u"", u"abc"},
  };
  for (const Cas& c : cas) {
    // Names the typed text in the message of a failing case.
    SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
    TypeInfosCell cellule = Depuis(QString::fromUtf16(c.texte));
    EXPECT_EQ(cellule.FDrawCell, c.genre);
    EXPECT_DOUBLE_EQ(cellule.FValue, c.valeur);
    EXPECT_EQ(cellule.FDigit, c.decimales);
    EXPECT_EQ(cellule.FSuffix, QString::fromUtf16(c.suffixe));
    EXPECT_EQ(Texte(cellule), QString::fromUtf16(c.affiche));
  }
  TypeInfosCell duree = Depuis("7h30");
  EXPECT_EQ(duree.FDrawCell, D::dwDuree);
  // A duration is a fraction of a day: 7h30 is 7.5 / 24 = 0.3125. The prefix and suffix keep the
  // typed hours and minutes.
  EXPECT_DOUBLE_EQ(duree.FValue * 24, 7.5);
  EXPECT_EQ(duree.FPrefix, "7");
  EXPECT_EQ(duree.FSuffix, "30");
  TypeInfosCell vide = Depuis("");
  EXPECT_FALSE(vide.Initialized());
  EXPECT_TRUE(vide.FTexte.isEmpty());
}

TEST(TypesListeTalmeo, ZeroEtCochesEtTelephone) {
  TypeInfosCell c;
  c.CreateNombre(0, 2, TypeAffichageZero::azVide, false);
  EXPECT_EQ(Texte(c), "");
  c.CreateNombre(0, 2, TypeAffichageZero::azTiret, false);
  EXPECT_EQ(Texte(c), "-");
  c.CreateNombre(0, 2, TypeAffichageZero::azDefaut, false);
  EXPECT_EQ(Texte(c), "0,00");
  // The last argument asks for thousands to be grouped.
  c.CreateNombre(1234567.5, 1, TypeAffichageZero::azDefaut, true);
  EXPECT_EQ(Texte(c), "1 234 567,5");
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5, below, gives 4.
  c.CreateNombre(2.5, 0, TypeAffichageZero::azDefaut, false);
  EXPECT_EQ(Texte(c), "2");
  c.CreateNombre(3.5, 0, TypeAffichageZero::azDefaut, false);
  EXPECT_EQ(Texte(c), "4");
  // Typed digits beyond 64 bits.
  TypeInfosCell grand = Depuis("9991990555555555555555555555599919");
  EXPECT_EQ(grand.FDrawCell, D::dwNombre);
  // The exact digits are not compared, since a double cannot hold that many.
  EXPECT_FALSE(Texte(grand).isEmpty());
  // A day has 86,400,000 milliseconds, so this is half a millisecond: it is treated as zero and
  // follows the zero display, here a dash.
  c.CreateDuree(0.5 / 86400000.0, nullptr, TypeAffichageZero::azTiret);
  EXPECT_EQ(Texte(c), "-");
  c.CreateCoche(TypeCocheSelec::csCocheVerteAvecCadre, false);
  EXPECT_EQ(Texte(c), "[X]");
  EXPECT_TRUE(c.EstCoche());
  c.CreateCoche(TypeCocheSelec::csCocheGriseInactiveAvecCadre, false);
  EXPECT_EQ(Texte(c), "[/]");
  c.CreateCoche(TypeCocheSelec::csCocheVideAvecCadre, false);
  EXPECT_EQ(Texte(c), "");
  EXPECT_FALSE(c.EstCoche());

  TypeInfosCell tel;
  // The fields are set by hand. The prefix goes in brackets in front of a number, and loses them
  // when it stands alone.
  tel.FDrawCell = D::dwTel;
  tel.FPrefix = "33";
  tel.FTexte = "1 23 45 67 89";
  EXPECT_EQ(Texte(tel), "(+ 33) 1 23 45 67 89");
  tel.FTexte.clear();
  EXPECT_EQ(Texte(tel), "+ 33");
}

TEST(TypesListeTalmeo, MasqueEtElementsSelonLeMode) {
  TypeInfosCell c;
  c.CreateStd("secret", TAlignment::taLeftJustify, {});
  // Must come after CreateStd: the Create methods start the cell afresh, as CreateNombre is seen
  // to clear this flag further down.
  c.FXXX = true;
  // The icon adds nothing to the default text, its name to the statistics and its hint to the CSV,
  // in front of the masked text.
  c.AddElementsToCell({TElementInfo::CreatePng("ICONE_ELEVE", "Élève", TVerticalAlignment::taVerticalCenter)},
                      TAlignment::taLeftJustify);
  EXPECT_EQ(Texte(c, Mode::iceDefault), "xxx");
  EXPECT_EQ(Texte(c, Mode::iceStat), "ICONE_ELEVE xxx");
  EXPECT_EQ(Texte(c, Mode::iceCsv), "Élève xxx");
}

// A text alone or a personalised export text loses its blanks and control characters at both ends, not inside.
TEST(TypesListeTalmeo, TexteSeulRogneAuxDeuxBouts) {
  const struct {
    const char16_t* texte;
    const char16_t* attendu;
  } cas[] = {{u"  Élève\tNoël \r\n", u"Élève\tNoël"}, {u"\tA", u"A"}, {u"A ", u"A"}, {u" \t ", u""}, {u"A  B", u"A  B"}};
  for (const auto& c : cas) {
    TypeInfosCell t;
    t.CreateStd(QString::fromUtf16(c.texte), TAlignment::taLeftJustify, {});
    EXPECT_EQ(Texte(t, Mode::iceCsv), QString::fromUtf16(c.attendu));
    TypeInfosCell personnalise;
    personnalise.CreateNombre(3, 0, TypeAffichageZero::azDefaut, false);
    // Replaces the number 3 in the CSV text and goes through the same trimming as a plain text.
    personnalise.CustomExportCSV = QString::fromUtf16(c.texte);
    EXPECT_EQ(Texte(personnalise, Mode::iceCsv), QString::fromUtf16(c.attendu));
  }
}

// Each purpose keeps its own text: statistics show glyphs, the export their hints.
TEST(TypesListeTalmeo, UnCacheParMode) {
  TypeInfoChar glyphe = TypeInfoChar::CreateBasic(0xE001, 0, TypeVornFontState::efsNormal, TypeVornFontRatio::rGrand);
  glyphe.HintVornFont = "Absent";
  TypeInfosCell c;
  c.CreateVornFontInfos(glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter);
  const TFormatSettings fr = TFormatSettings::Francais();
  // The same cell is asked for several modes in turn, and for the first one again at the end. One
  // cached text shared by the modes would return the hint or the default text there.
  EXPECT_EQ(c.ToString(Mode::iceStat, fr), QString(QChar(0xE001)));
  EXPECT_EQ(c.ToString(Mode::iceCsv, fr), "Absent");
  EXPECT_EQ(c.ToString(Mode::iceDefault, fr), "");
  EXPECT_EQ(c.ToString(Mode::iceStat, fr), QString(QChar(0xE001)));

  TypeInfosCell t;
  t.CreateStd("Élève Noël", TAlignment::taLeftJustify, {});
  // The parser's text is in lower case without accents; the default text asked for next must still
  // be the original.
  EXPECT_EQ(t.ToString(Mode::iceParseur, fr), "eleve noel");
  EXPECT_EQ(t.ToString(Mode::iceDefault, fr), "Élève Noël");
}

TEST(TypesListeTalmeo, ExportPersonnaliseEtLookStatistiques) {
  TypeInfosCell c;
  // The amount is an integer in ten-thousandths: 125000 / 10000 = 12.50.
  c.CreateMonetaire(125000, 2, "€", false);
  c.CustomExportCSV = "douze";
  // The custom text serves the CSV only; the other two modes still format the amount.
  EXPECT_EQ(Texte(c, Mode::iceCsv), "douze");
  EXPECT_EQ(Texte(c, Mode::iceDefault), "12,50 €");
  EXPECT_EQ(Texte(c, Mode::iceStat), "12,50 €");

  TypeInfosCell lien;
  lien.FDrawCell = D::dwMail;
  lien.FTexte = "a@b.fr";
  lien.ColSpan = 3;
  lien.Alterne = true;
  // Gives the mail cell its link look, underlined and coloured, and drops what belonged to the
  // list's layout: the span of 3 and the alternate row.
  lien.ConvertToStat();
  EXPECT_EQ(lien.FFontStyle, TFontStyles{TFontStyle::fsUnderline});
  EXPECT_EQ(lien.FFontColor, 0xD25214);
  EXPECT_EQ(lien.FTxtHAlign, TAlignment::taLeftJustify);
  EXPECT_EQ(lien.ColSpan, 0);
  EXPECT_FALSE(lien.Alterne);
  // A style asked for after the conversion does not replace the underline.
  lien.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(lien.FFontStyle, TFontStyles{TFontStyle::fsUnderline});
}

TEST(TypesListeTalmeo, ConstructeursGardentLesBorduresEtNiveaux) {
  TypeInfosCell c;
  c.Borders = TypeCellBorders{TypeCellBorder::cbBottom};
  c.FXXX = true;
  // Creating new content keeps the borders chosen before but clears the mask; Invalider, below,
  // resets the borders too.
  c.CreateNombre(3, 0, TypeAffichageZero::azDefaut, false);
  EXPECT_EQ(c.Borders, TypeCellBorders{TypeCellBorder::cbBottom});
  EXPECT_FALSE(c.FXXX);
  c.Invalider();
  EXPECT_EQ(c.Borders, BordersParDefaut);

  TypeInfoCumul cumul;
  cumul.CreateLevel(false, 0, 3, TypeDessinCumul::dcLigne);
  // Level 0 is raised to 1, the lowest level.
  EXPECT_EQ(cumul.FLevel, 1);
  EXPECT_EQ(cumul.FLevelMax, 3);
  EXPECT_EQ(cumul.CustomColIndex, -1);
  EXPECT_TRUE(cumul.EstDeployable());
  // The maximum is kept above the level: 1 with level 1 becomes 2, whereas 3 was left alone.
  cumul.CreateLevel(false, 0, 1, TypeDessinCumul::dcLigne);
  EXPECT_EQ(cumul.FLevel, 1);
  EXPECT_EQ(cumul.FLevelMax, 2);
  // Same levels as the first case, but drawn as a title, so it cannot be expanded.
  cumul.CreateLevel(false, 0, 3, TypeDessinCumul::dcTitre);
  EXPECT_FALSE(cumul.EstDeployable());

  EXPECT_EQ(LibelleBoutonNiveau(3), QString(QChar(0xE95D)) + "3");
  TypeDelimiteurCadranMatrix limites;
  EXPECT_EQ(limites.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin), -1);
  limites.SetLimites(TypeCadranMatrix::cmVertNormal, 2, 9);
  // A limit reads -1 until SetLimites gives it a value.
  EXPECT_EQ(limites.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin), 9);
}

// Fixed grading parameters. The object is released with its last reference, which the IPtr of the
// test holds.
class TParametresNotesEssai : public TObjetInterfacable, public IParametresNotes {
  ORQ_INTERFACES(TParametresNotesEssai, TObjetInterfacable, IParametresNotes)

 public:
  TParametresNotesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t GetNbDecimalesASaisir() override { return 2; }
  TypeNote GetBaremeGeneral() override { return 20; }
  bool GetAvecFelicitations() override { return true; }
};

TEST(TypesListeTalmeo, NotesLisentLesParametres) {
  IPtr<IParametresNotes> parametres(CreerInterface<TParametresNotesEssai>());
  TypeInfosCell c;
  c.CreateNoteBareme(parametres.get(), 5, 10);
  EXPECT_EQ(c.FNbDecimalesASaisir, 2);
  EXPECT_DOUBLE_EQ(c.FBaremeGeneral, 20);
  EXPECT_TRUE(c.FAvecFelicitations);
  EXPECT_DOUBLE_EQ(c.GetStatDouble(), 10);  // 5 on 10 is 10 on 20
  c.CreateCoefficient(parametres.get(), 2, true);
  EXPECT_EQ(c.FNbDecimalesASaisir, 2);
  EXPECT_DOUBLE_EQ(c.FBaremeGeneral, 0);  // a coefficient reads only the decimals
  // Null parameters are accepted and give 0 decimals; the bonus counts as it stands, without any
  // scaling.
  c.CreateBonus(nullptr, 1.5);
  EXPECT_EQ(c.FNbDecimalesASaisir, 0);
  EXPECT_DOUBLE_EQ(c.GetStatDouble(), 1.5);
  // An absence must survive the change of scale: doubling its marker as if it were a grade could
  // make it look valid.
  EXPECT_TRUE(EstNoteValide(NoteSurBareme(NoteAbsent, 10, 20)) == false);
}

class ColonneEssai : public TAbstractInfoColonneBase {
 public:
  // A value that no test passes in, so finding it in Largeur proves that the override was asked.
  int32_t GetLargeurDefaultAuDPI() const override { return 77; }
  bool GetEditable() const override { return false; }
};

TEST(TypeInfoColonne, TitresFixeEtLargeurs) {
  ColonneEssai c;
  c.CreateTitre("naissance", "", "Date de naissance", 80, "aide", true);
  EXPECT_EQ(c.TitreCourt, "Date de naissance");
  EXPECT_EQ(c.TitreLong, "Date de naissance");
  EXPECT_EQ(c.Largeur, 80);
  EXPECT_TRUE(c.Autorisee);
  EXPECT_EQ(c.HintCelluleTitre(), "aide");
  EXPECT_FALSE(c.EditableAvecProcedureEdition());  // follows the override

  // A column that is not fixed is always visible, and the other way round.
  c.SetFixed(false);
  EXPECT_TRUE(c.ToujoursVisible);
  c.SetFixed(true);
  EXPECT_FALSE(c.ToujoursVisible);

  // Zero characters leaves the width alone; any other count tried here takes the default width
  // from the override.
  c.SetNombreDefaultChar(0);
  EXPECT_EQ(c.Largeur, 80);
  c.SetNombreDefaultChar(12);
  EXPECT_EQ(c.Largeur, 77);
  c.Largeur = 50;
  // Marks the width as read from the saved settings, after which the default no longer replaces
  // it.
  c.SetLargeurLuePersistance();
  c.SetNombreDefaultChar(12);
  EXPECT_EQ(c.Largeur, 50);

  TAbstractInfoColonneBase nom;
  nom.CreateNom("n", 10, {});
  EXPECT_TRUE(nom.TitreCourt.isEmpty() && nom.TitreLong.isEmpty());
  EXPECT_FALSE(nom.ToujoursVisible);
  EXPECT_EQ(nom.ParametresCouleursTitre.FFontColor, clNone);
}

TEST(TypeInfoColonne, NiveauxStatistiques) {
  TAbstractInfoColonneBase c;
  int32_t min = 5, max = 5;
  // Without statistic cells the call fails and sets both bounds to -1, so the 5 given at the start
  // does not survive.
  EXPECT_FALSE(c.GetNiveauxStat(0, min, max));
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, -1);
  QList<TypeInfosCell> cellules(3);
  cellules[0].Level = 2;
  cellules[1].Level = 0;
  cellules[2].Level = 3;
  // The column holds only a pointer to the list, which must stay alive while levels are read.
  c.FStatInfosCell = &cellules;
  // The first argument is the index of the first cell read: 3 is past the end, 0 covers levels 2,
  // 0 and 3, and 2 leaves only the last cell, of level 3.
  EXPECT_FALSE(c.GetNiveauxStat(3, min, max));
  EXPECT_EQ(min, -1);
  EXPECT_TRUE(c.GetNiveauxStat(0, min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 3);
  EXPECT_TRUE(c.GetNiveauxStat(2, min, max));
  EXPECT_EQ(min, 3);
}

}  // namespace
