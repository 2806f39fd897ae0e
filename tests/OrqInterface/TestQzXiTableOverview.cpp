/*
 * Checks the data behind the table viewer without opening its window: rows copied out of a source
 * table, the cells made from them, then grouping, sorting and filtering. A test fills a TXi,
 * passes it to Remplir, and reads rows back either by article number or by displayed line. Groups
 * are rows of the same table, linked to their parent by number, with 0 as the root. Columns and
 * groups use field descriptions taken from the source, so the source is kept alive beside the
 * table. After a filter is set or cancelled, RecalculerVisibilite must run before displayed lines
 * are counted.
 */
#include "Dialogues/Debogage/QzXiTableOverview.h"

#include "Dialogues/Debogage/QzXiOverview.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"
#include "Serialisation/Tables/Xi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EssaisXiTableOverview {

// Describes a 32-bit integer under the name "TColor", which lets Couleur be shown as a colour
// while Age, also an int32_t, stays a number. The static builds the description once and keeps the
// pointer valid for later calls.
PTypeInfo TypeInfoCouleurEssai() {
  static const PTypeInfo info = typeinfo_detail::CreerEntier("TColor", otSLong, INT32_MIN, INT32_MAX);
  return info;
}

// One field for each kind of display the tests expect: text, integer, Boolean, colour, date and
// decimal number.
struct TArticleEssaiXi {
  QString Nom;
  int32_t Age = 0;
  bool Actif = false;
  int32_t Couleur = 0;
  // A plain double for the compiler; the type given in ORQ_RECORD is what makes it a date.
  double Quand = 0;
  double Poids = 0;
};
// The order here must match the position constants below, which start with the article number.
ORQ_RECORD(TArticleEssaiXi, ORQ_CHAMP(Nom), ORQ_CHAMP(Age), ORQ_CHAMP(Actif),
           ORQ_CHAMP_TYPE(Couleur, &TypeInfoCouleurEssai), ORQ_CHAMP_TYPE(Quand, &TypeInfoTDateTime), ORQ_CHAMP(Poids))

// Positions of the values in a row: the number, then the fields in their order.
enum : int32_t { cNumero, cNom, cAge, cActif, cCouleur, cQuand, cPoids };

// A source table and the display table filled from it, with helpers to find rows and groups. Table
// is declared after Source and is therefore destroyed before it.
struct TEssai {
  TXi<TArticleEssaiXi> Source;
  TAffichageTableXi Table;
  QList<QString> Progres;

  // The other values derive from the age: Actif is true for even ages and Poids is a quarter, so
  // age 2 gives true and 0.5. Remplir must be called afterwards for the row to reach Table.
  void Ajouter(const QString& ANom, int32_t AAge, double AQuand = 0) {
    Source.Ajouter(TArticleEssaiXi{ANom, AAge, AAge % 2 == 0, 0xFF8000, AQuand, AAge / 4.0});
  }
  // Group rows are included along with the articles, and the result holds copies, so later changes
  // to the table do not touch it.
  std::vector<TypeLigneTable> Lignes() {
    std::vector<TypeLigneTable> lignes;
    for (uint32_t n : Table.GetNumeros()) lignes.push_back(Table.Article(n));
    return lignes;
  }
  // Gives only the groups directly under APere, not those nested deeper; 0 asks for the root
  // groups.
  std::vector<TypeLigneTable> Groupes(uint32_t APere) {
    std::vector<TypeLigneTable> groupes;
    for (const TypeLigneTable& l : Lignes())
      if (l.FEstUnPere && l.FNumeroPere == APere) groupes.push_back(l);
    return groupes;
  }
  // Returns the first match, with case taken into account, or 0 when none is found. As 0 also
  // means the root, a caller must check it before passing it on as a parent.
  uint32_t NumeroGroupe(uint32_t APere, const QString& ATitre) {
    for (uint32_t n : Table.GetNumeros()) {
      const TypeLigneTable l = Table.Article(n);
      if (l.FEstUnPere && l.FNumeroPere == APere && l.FTitle.Champ == ATitre) return n;
    }
    return 0;
  }
  TInfoChamp* Champ(const QString& ANom) { return TInfosChamps::GetInfoChamp(Source.InfosChamps(), ANom); }
};

TEST(TableXiData, UneTableVideNeDonneNiLigneNiProgression) {
  TXi<TArticleEssaiXi> source;
  QStringList progres;
  TTableXiData table([&](const QString& ATexte, int32_t, int32_t) { progres << ATexte; });
  table.Remplir(&source);
  EXPECT_EQ(table.NbArticles(), 0);
  // With no article the callback is not called at all, not even for the closing call that a filled
  // table makes.
  EXPECT_TRUE(progres.isEmpty());
}

TEST(TableXiData, LeChargementRapporteSaProgressionEtDonneUneLigneParArticle) {
  TXi<TArticleEssaiXi> source;
  source.Ajouter(TArticleEssaiXi{u"a"_s, 1});
  source.Ajouter(TArticleEssaiXi{u"b"_s, 2});
  QList<std::pair<QString, int32_t>> progres;
  TTableXiData table([&](const QString& ATexte, int32_t APosition, int32_t ATotal) {
    progres.append({ATexte, APosition});
    // Checked on each call, so the closing one must carry the total of 2 as well.
    EXPECT_EQ(ATotal, 2);
  });
  table.Remplir(&source);
  ASSERT_EQ(table.NbArticles(), 2);
  // Two articles give one call for the serialization, then the split from 0 to 2; an empty text
  // with position -1 marks the end.
  const QList<std::pair<QString, int32_t>> attendu{{u"Sérialisation table..."_s, 0},
                                                   {u"Découpage des données..."_s, 0},
                                                   {u"Découpage des données..."_s, 1},
                                                   {u"Découpage des données..."_s, 2},
                                                   {QString(), -1}};
  EXPECT_EQ(progres, attendu);
  const TypeLigneTable ligne = table.Article(table.GetNumeros().front());
  // Seven values: the article number, then the six fields.
  ASSERT_EQ(ligne.Champs.size(), cPoids + 1);
  EXPECT_EQ(ligne.GetStrChamp(cNumero), QString::number(ligne.FNumeroDistant));
  EXPECT_EQ(ligne.Champs[cNumero].TypeAff, TypeAffichable::sUInt);
  EXPECT_EQ(ligne.GetStrChamp(cNom), u"a");
  EXPECT_EQ(ligne.Champs[cAge].IntValue, 1);
  // Position 7 is one past the last value: reading it gives an error text, and its invalid flag
  // reads as false.
  EXPECT_EQ(ligne.GetStrChamp(cPoids + 1), u"#ErrField");
  EXPECT_FALSE(ligne.GetRefInvalide(cPoids + 1));
}

TEST(TableXiData, LesTypesDesChamps) {
  TXi<TArticleEssaiXi> source;
  const std::pair<QString, TypeAffichable> cas[] = {
      {u"Nom"_s, TypeAffichable::sString},   {u"Age"_s, TypeAffichable::sInt},
      {u"Actif"_s, TypeAffichable::sOther},  {u"Couleur"_s, TypeAffichable::sColor},
      {u"Quand"_s, TypeAffichable::sDate},   {u"Poids"_s, TypeAffichable::sFloat}};
  for (const auto& [nom, type] : cas)
    EXPECT_EQ(TypeAffichableDe(TInfosChamps::GetInfoChamp(source.InfosChamps(), nom)), type) << nom.toStdString();
  // The number column has no field, so a null description stands for an unsigned number.
  EXPECT_EQ(TypeAffichableDe(nullptr), TypeAffichable::sUInt);
}

TEST(TableXiData, UneDateNeMontreLHeureQueDepuisUneMilliseconde) {
  TChampInfoXi valeur;
  valeur.TypeAff = TypeAffichable::sDate;
  TypeInfosCell cellule;
  // A date without time is a whole number of days, so no hours are shown.
  valeur.Value = EncodeDate(2024, 3, 1);
  ASSERT_TRUE(TTableXiData::FormaterValeur(valeur, cellule));
  EXPECT_TRUE(cellule.FDateFormat.Contient(dfAnnee4Digits));
  EXPECT_FALSE(cellule.FDateFormat.Contient(dfAvecHeures));
  // One millisecond after midnight, about 0.0000000116 of a day, is enough to bring in hours and
  // seconds.
  valeur.Value = EncodeDateTime(2024, 3, 1, 0, 0, 0, 1);
  ASSERT_TRUE(TTableXiData::FormaterValeur(valeur, cellule));
  EXPECT_TRUE(cellule.FDateFormat.Contient(dfAvecHeures));
  EXPECT_TRUE(cellule.FDateFormat.Contient(dfAvecSecondes));
}

TEST(TableXiData, LesCellulesSelonLeType) {
  TEssai essai;
  essai.Ajouter(u"a"_s, 2);
  essai.Table.Remplir(&essai.Source);
  TQzSkinListe liste;
  TInfoColXi* colonnes[cPoids + 1] = {};
  const QStringList noms = NomsChampsTableXi(&essai.Source);
  // The number comes first and the fields follow in declaration order, which lets the loop below
  // use i both as name index and as value position.
  ASSERT_EQ(noms, (QStringList{u"Numero"_s, u"Nom"_s, u"Age"_s, u"Actif"_s, u"Couleur"_s, u"Quand"_s, u"Poids"_s}));
  for (int32_t i = 0; i <= cPoids; ++i) {
    // Columns are created in order on the same list, and each must find its own value position.
    // Only the first gets no field.
    colonnes[i] = Creer<TInfoColXi>();
    colonnes[i]->CreateCol(&liste, &essai.Table, -1, noms[i], i == 0 ? nullptr : essai.Champ(noms[i]), nullptr,
                           nullptr);
    EXPECT_EQ(colonnes[i]->FIndexChamp, i);
  }
  // The second line of the title is the field's type name.
  EXPECT_EQ(colonnes[cAge]->TitreLong, u"Age\r\nInteger");
  const uint32_t numero = essai.Table.GetNumeros().front();
  TListOrqDrawState etat;
  TypeInfosCell cellule;
  // A Boolean is shown as its text, in navy.
  ASSERT_TRUE(colonnes[cActif]->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FTexte, u"True");
  // TColor keeps blue in its high byte: 0x800000 is navy, and the 255 expected further down is
  // pure red.
  EXPECT_EQ(cellule.FFontColor, TColor(0x800000));
  // A colour: its swatch and its code.
  ASSERT_TRUE(colonnes[cCouleur]->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FDrawCell, TypeDrawCell::dwShapeTxt);
  EXPECT_EQ(cellule.FTexte, Format(u"#%.6x", {0xFF8000}));
  EXPECT_EQ(cellule.FSingleElementInfo.FInfoShape.Colors.FClientColor, TColor(0xFF8000));
  ASSERT_TRUE(colonnes[cPoids]->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FDrawCell, TypeDrawCell::dwNombre);
  // The cell asks for two decimals; the weight behind it is 2 / 4 = 0.5.
  EXPECT_EQ(cellule.FDigit, 2);
  // An invalid reference is red and struck out.
  TypeLigneTable ligne = essai.Table.Article(numero);
  // The flag is set on a copy of the row; the cell changes only once Modifier has stored that
  // copy.
  ligne.SetRefInvalide(cNom);
  essai.Table.Modifier(numero, ligne);
  ASSERT_TRUE(colonnes[cNom]->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FFontColor, TColor(255));
  EXPECT_TRUE(cellule.FFontStyle.Contient(TFontStyle::fsStrikeOut));
  EXPECT_EQ(cellule.FHint, u"Référence invalide");
  // The table holds one article, so this number does not exist and the column must report that it
  // has no cell.
  EXPECT_FALSE(colonnes[cNom]->GetInfosCell(numero + 100, etat, cellule));
}

// A row's values changed through its setters show in the cells: an alternative text in italics instead of the
// value, a new text, an inserted or removed value; a position outside the values changes nothing.
TEST(TableXiData, LesSettersDUneLigneChangentSesCellules) {
  TEssai essai;
  essai.Ajouter(u"a"_s, 2);
  essai.Table.Remplir(&essai.Source);
  TQzSkinListe liste;
  const QStringList noms = NomsChampsTableXi(&essai.Source);
  TInfoColXi* colonne = nullptr;
  // The number column is created too, so that Nom gets position 1; the pointer ends on the last
  // column created, Nom.
  for (int32_t i = 0; i <= cNom; ++i) {
    colonne = Creer<TInfoColXi>();
    colonne->CreateCol(&liste, &essai.Table, -1, noms[i], i == 0 ? nullptr : essai.Champ(noms[i]), nullptr, nullptr);
  }
  ASSERT_EQ(colonne->FIndexChamp, cNom);
  const uint32_t numero = essai.Table.GetNumeros().front();
  TypeLigneTable ligne = essai.Table.Article(numero);
  // Seven at this point. The cast gives the position list below a single type, which its braces
  // require.
  const int32_t taille = static_cast<int32_t>(ligne.Champs.size());
  EXPECT_TRUE(ligne.GetStrVue(cNom).isEmpty());
  ligne.SetStrVue(cNom, u"vu"_s);
  ligne.SetStrChamp(cAge, u"42"_s);
  essai.Table.Modifier(numero, ligne);
  TListOrqDrawState etat;
  TypeInfosCell cellule;
  ASSERT_TRUE(colonne->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FTexte, u"vu");
  EXPECT_TRUE(cellule.FFontStyle.Contient(TFontStyle::fsItalic));
  EXPECT_EQ(ligne.GetStrVue(cNom), u"vu");
  // A text written to an integer value reads back as that text.
  EXPECT_EQ(ligne.GetStrChamp(cAge), u"42");

  // Outside the values: nothing changes, nothing breaks.
  for (const int32_t position : {-1, taille, taille + 5}) {
    ligne.SetStrChamp(position, u"x"_s);
    ligne.SetStrVue(position, u"x"_s);
    ligne.SetRefInvalide(position);
    ligne.RemoveChamp(position);
    EXPECT_EQ(ligne.Champs.size(), taille) << position;
    EXPECT_TRUE(ligne.GetStrVue(position).isEmpty());
    EXPECT_FALSE(ligne.GetRefInvalide(position));
  }

  // An inserted value moves the later ones one place; a removal brings them back.
  TChampInfoXi nouveau;
  nouveau.Champ = u"inséré"_s;
  // Inserted at 1, so the old Nom with its "vu" moves to 2 and the row grows from 7 values to 8.
  ligne.AddChamp(nouveau, cNom);
  ASSERT_EQ(ligne.Champs.size(), taille + 1);
  EXPECT_EQ(ligne.GetStrChamp(cNom), u"inséré");
  EXPECT_EQ(ligne.GetStrVue(cNom + 1), u"vu");
  essai.Table.Modifier(numero, ligne);
  // The column keeps reading position 1, so it now shows the inserted value in place of the name.
  ASSERT_TRUE(colonne->GetInfosCell(numero, etat, cellule));
  EXPECT_EQ(cellule.FTexte, u"inséré");
  ligne.RemoveChamp(cNom);
  EXPECT_EQ(ligne.GetStrVue(cNom), u"vu");
  // Unlike the setters, an insertion outside the range still adds its value: 7 values become 9,
  // and the one at index 8 is the new one.
  ligne.AddChamp(nouveau, -1);
  ligne.AddChamp(nouveau, taille + 10);
  ASSERT_EQ(ligne.Champs.size(), taille + 2);
  EXPECT_EQ(ligne.GetStrChamp(taille + 1), u"inséré");
}

TEST(AffichageTableXi, GrouperPuisDegrouperLePremierRamèneLesGroupesInternesALaRacine) {
  TEssai essai;
  essai.Ajouter(u"x"_s, 1);
  essai.Ajouter(u"x"_s, 2);
  essai.Ajouter(u"y"_s, 1);
  essai.Ajouter(u"y"_s, 3);
  essai.Table.Remplir(&essai.Source);
  TInfoChamp* nom = essai.Champ(u"Nom"_s);
  TInfoChamp* age = essai.Champ(u"Age"_s);

  // Grouper works as a switch: called again with the same field further down, it removes that
  // grouping. One grouping counts as two levels, the groups and their articles.
  essai.Table.Grouper(nom, cNom);
  EXPECT_TRUE(essai.Table.EstGroupePar(nom));
  EXPECT_EQ(essai.Table.NombreNiveaux(), 2);
  ASSERT_EQ(essai.Groupes(0).size(), 2U);
  essai.Table.Grouper(age, cAge);
  EXPECT_EQ(essai.Table.NombreNiveaux(), 3);
  const uint32_t x = essai.NumeroGroupe(0, u"x"_s);
  // Without this check a missing group would give 0, and the next line would count the root groups
  // instead.
  ASSERT_NE(x, 0U);
  EXPECT_EQ(essai.Groupes(x).size(), 2U) << "the ages 1 and 2 under x";
  EXPECT_EQ(essai.Table.Article(x).FCntFils, 2);
  TypeInfoCumul cumul;
  // Age 1 under x sits at level 2 of 3: name, age, article.
  ASSERT_TRUE(essai.Table.GetInfosCumul(essai.NumeroGroupe(x, u"1"_s), cumul));
  EXPECT_EQ(cumul.FLevel, 2);
  EXPECT_EQ(cumul.FLevelMax, 3);

  // Removes the outer grouping while the inner one stays: the age groups 1 and 2 from x and 1 and
  // 3 from y move up to the root, four in all and not merged by age.
  essai.Table.Grouper(nom, cNom);
  EXPECT_FALSE(essai.Table.EstGroupePar(nom));
  const std::vector<TypeLigneTable> racine = essai.Groupes(0);
  ASSERT_EQ(racine.size(), 4U) << "1 under x and 1 under y stay two groups";
  for (const TypeLigneTable& g : racine) EXPECT_EQ(g.FGroupByChamp, age);
  // Age 3 exists only once, so the search by title is unambiguous; "1" would match two groups.
  ASSERT_TRUE(essai.Table.GetInfosCumul(essai.NumeroGroupe(0, u"3"_s), cumul));
  EXPECT_EQ(cumul.FLevel, 1);
  EXPECT_EQ(cumul.FLevelMax, 2);
}

TEST(AffichageTableXi, DesTextesQuiNeDifferentQueParLaCasseFontDeuxGroupes) {
  TEssai essai;
  essai.Ajouter(u"Abc"_s, 1);
  essai.Ajouter(u"abc"_s, 2);
  essai.Ajouter(u"abc"_s, 3);
  essai.Table.Remplir(&essai.Source);
  essai.Table.Grouper(essai.Champ(u"Nom"_s), cNom);
  EXPECT_EQ(essai.Groupes(0).size(), 2U);
  // Only the two lowercase rows fall in this group. Grouping tells case apart, whereas the "equal"
  // filter tested below does not.
  EXPECT_EQ(essai.Table.Article(essai.NumeroGroupe(0, u"abc"_s)).FCntFils, 2);
}

TEST(AffichageTableXi, LeTriSuitLaColonneEtSonSens) {
  TEssai essai;
  for (int32_t age : {5, 1, 3}) essai.Ajouter(u"n"_s + QString::number(age), age);
  essai.Table.Remplir(&essai.Source);
  // Displayed lines are numbered from 1, so the last one is included. Each line is turned into an
  // article number before the age is read.
  auto ages = [&] {
    QList<int32_t> resultat;
    for (int32_t l = 1; l <= essai.Table.NombreLignesAffichees(); ++l)
      resultat << essai.Table.Article(essai.Table.NumeroArticleLigne(l)).Champs[cAge].IntValue;
    return resultat;
  };
  essai.Table.SetColonneTri(cAge);
  EXPECT_EQ(ages(), (QList<int32_t>{1, 3, 5}));
  // The -1 in first place reverses the column's order; RecalculerTri then applies it to the lines
  // already shown.
  essai.Table.Interfaceur()->SetSensTris({-1, 1});
  essai.Table.RecalculerTri();
  EXPECT_EQ(ages(), (QList<int32_t>{5, 3, 1}));
}

TEST(FiltreTableXi, LesOperateursSurLesNombresEtLesTextes) {
  struct TCas {
    TypeOperateurFiltreXi Operateur;
    int32_t Colonne;
    TypeAffichable Type;
    QString Texte;
    QList<int32_t> AgesRestants;
  };
  // Plain text operators ignore case: "BOB" keeps 2 and 3, and "LI" finds Alice and Elise. The
  // strict ones respect it: "LI" finds nothing, and excluding "bo" drops bob but keeps Bob. Weight
  // 0.5 belongs to age 2, as 2 / 4 = 0.5.
  const TCas cas[] = {
      {TypeOperateurFiltreXi::ofPlusPetit, cAge, TypeAffichable::sInt, u"3"_s, {1, 2}},
      {TypeOperateurFiltreXi::ofPlusPetitOuEgal, cAge, TypeAffichable::sInt, u"3"_s, {1, 2, 3}},
      {TypeOperateurFiltreXi::ofPlusGrand, cAge, TypeAffichable::sInt, u"3"_s, {4}},
      {TypeOperateurFiltreXi::ofDifferent, cAge, TypeAffichable::sInt, u"3"_s, {1, 2, 4}},
      {TypeOperateurFiltreXi::ofEgal, cPoids, TypeAffichable::sFloat, u"0.5"_s, {2}},
      {TypeOperateurFiltreXi::ofEgal, cNom, TypeAffichable::sString, u"BOB"_s, {2, 3}},
      {TypeOperateurFiltreXi::ofContient, cNom, TypeAffichable::sString, u"LI"_s, {1, 4}},
      {TypeOperateurFiltreXi::ofContientStrict, cNom, TypeAffichable::sString, u"LI"_s, {}},
      {TypeOperateurFiltreXi::ofNeContientPasStrict, cNom, TypeAffichable::sString, u"bo"_s, {1, 3, 4}},
      {TypeOperateurFiltreXi::ofPlusGrand, cNom, TypeAffichable::sString, u"a"_s, {1, 2, 3, 4}},
  };
  for (const TCas& c : cas) {
    // A new table for each case, so that no filter or row from the previous case remains.
    TEssai essai;
    essai.Ajouter(u"Alice"_s, 1);
    essai.Ajouter(u"bob"_s, 2);
    essai.Ajouter(u"Bob"_s, 3);
    essai.Ajouter(u"Elise"_s, 4);
    essai.Table.Remplir(&essai.Source);
    EXPECT_TRUE(FiltrerTableXi(essai.Table, c.Colonne, c.Type, c.Operateur, c.Texte));
    essai.Table.RecalculerVisibilite();
    QList<int32_t> restants;
    for (int32_t l = 1; l <= essai.Table.NombreLignesAffichees(); ++l)
      restants << essai.Table.Article(essai.Table.NumeroArticleLigne(l)).Champs[cAge].IntValue;
    // Display order is not under test here, so the ages are sorted to match the ascending expected
    // lists.
    std::sort(restants.begin(), restants.end());
    EXPECT_EQ(restants, c.AgesRestants) << c.Texte.toStdString() << " " << static_cast<int>(c.Operateur);
    // Cancelling also needs a new visibility pass before the count; all four rows must then be
    // back.
    essai.Table.AnnulerFiltres();
    essai.Table.RecalculerVisibilite();
    EXPECT_EQ(essai.Table.NombreLignesAffichees(), 4);
  }
}

TEST(FiltreTableXi, UnNombreIlisibleOuUnTexteVideNeChangeRien) {
  TEssai essai;
  essai.Ajouter(u"a"_s, 1);
  essai.Table.Remplir(&essai.Source);
  // The result is false when no filter could be set: "x" is not a number, and text made only of
  // spaces counts as empty.
  EXPECT_FALSE(FiltrerTableXi(essai.Table, cAge, TypeAffichable::sInt, TypeOperateurFiltreXi::ofEgal, u"x"_s));
  EXPECT_FALSE(FiltrerTableXi(essai.Table, cNom, TypeAffichable::sString, TypeOperateurFiltreXi::ofEgal, u"  "_s));
  // Recomputed so that a filter set in spite of the false result would show up in the count.
  essai.Table.RecalculerVisibilite();
  EXPECT_EQ(essai.Table.NombreLignesAffichees(), 1);
}

TEST(FiltreTableXi, LesFiltresSuccessifsSeCumulent) {
  TEssai essai;
  for (int32_t age : {1, 2, 3, 4}) essai.Ajouter(u"a"_s, age);
  essai.Table.Remplir(&essai.Source);
  // "> 1" leaves 2, 3 and 4, then "< 4" leaves 2 and 3. If the second filter replaced the first, 1
  // would return and the count would be 3.
  FiltrerTableXi(essai.Table, cAge, TypeAffichable::sInt, TypeOperateurFiltreXi::ofPlusGrand, u"1"_s);
  FiltrerTableXi(essai.Table, cAge, TypeAffichable::sInt, TypeOperateurFiltreXi::ofPlusPetit, u"4"_s);
  essai.Table.RecalculerVisibilite();
  EXPECT_EQ(essai.Table.NombreLignesAffichees(), 2);
}

}  // namespace EssaisXiTableOverview
