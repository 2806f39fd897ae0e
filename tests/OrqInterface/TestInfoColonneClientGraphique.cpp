// Column descriptors of the console's lists: made and appended in one step, or read from a column utility.
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/QzSkinListe.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every column is presented the same way, from its name.
class TUtilitaireColonneEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneStr {
  ORQ_INTERFACES(TUtilitaireColonneEssai, TObjetInterfacable, IUtilitaireAffichageColonneStr)
 public:
  // The object is freed at its last release, so the tests hold it through an IPtr and do not
  // delete it.
  TUtilitaireColonneEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Each text getter puts its own word before the column's name. A test can then see which getter
  // filled a field and that the right name was passed.
  QString GetTitreLong(const QString& N) override { return u"Long "_s + N; }
  QString GetTitreCourt(const QString& N) override { return u"Court "_s + N; }
  // The pointer refers to a member, so it is valid only while this utility lives.
  const QImage* GetImageTitre(const QString&) override { return &Image; }
  // The width differs from every width the tests pass by hand, so 87 in a column can only have
  // come from here.
  int32_t GetLargeur96(const QString&) override { return 87; }
  int32_t GetLargeurMinimale96(const QString&) override { return 0; }
  int32_t GetLargeurImpressionMM(const QString&) override { return 0; }
  QString GetChaineLargeurInitiale(const QString&) override { return u"WWWW"_s; }
  QString GetHintTitre(const QString& N) override { return u"Aide "_s + N; }
  bool GetToujoursVisible(const QString&) override { return true; }
  bool GetVisibleParDefaut(const QString&) override { return true; }
  // False is the opposite of what a column made without a utility answers, which shows that the
  // utility is asked.
  bool GetEditable(const QString&) override { return false; }
  bool GetCumulable(const QString&) override { return false; }
  bool GetFixe(const QString&) override { return false; }
  bool ContientColonne(const QString&) override { return true; }
  QStringList GetNomsColonnes() override { return {}; }
  // From here on the answers are neutral values, and no test checks them.
  QString GetTexteCellule(const QString&, uint32_t) override { return {}; }
  QString GetHintCellule(const QString&, uint32_t) override { return {}; }
  int32_t CompareCellules(const QString&, uint32_t, uint32_t) override { return 0; }
  bool GetCelluleEditable(const QString&, uint32_t) override { return false; }
  bool EditerCellule(const QString&, uint32_t, QString&) override { return false; }
  int32_t GetAlignement(const QString&) override { return 0; }
  int32_t GetLongueurMax(const QString&) override { return 0; }
  QString GetTexteExport(const QString&, uint32_t) override { return {}; }
  QString GetTexteStatistiques(const QString&, uint32_t) override { return {}; }
  QString GetTexteTitre(const QString&) override { return {}; }
  int32_t GetCouleurPolice(const QString&, uint32_t) override { return 0; }
  int32_t GetCouleurFond(const QString&, uint32_t) override { return 0; }
  bool GetGras(const QString&, uint32_t) override { return false; }
  bool GetItalique(const QString&, uint32_t) override { return false; }
  bool GetBarre(const QString&, uint32_t) override { return false; }
  bool GetAvecZero(const QString&) override { return false; }
  int32_t GetNombreDecimales(const QString&) override { return 0; }
  bool GetSeparateurMilliers(const QString&) override { return false; }
  QString GetSuffixe(const QString&) override { return {}; }
  QString GetPrefixe(const QString&) override { return {}; }
  bool GetEstNombre(const QString&) override { return false; }
  double GetValeurNumerique(const QString&, uint32_t) override { return 0; }
  bool GetEstDate(const QString&) override { return false; }
  double GetValeurDate(const QString&, uint32_t) override { return 0; }
  QString GetNomImage(const QString&, uint32_t) override { return {}; }
  bool GetAvecFiltre(const QString&) override { return false; }
  QImage Image;
};

// The tests follow one question through the ways of making a column: where its texts come from,
// which grid it belongs to, and whether it is appended to that grid. Numero tells the last point:
// 0 for a column left out, 1 and up for one appended.
class InfoColonneClientGraphique : public FixtureDessin {};

TEST_F(InfoColonneClientGraphique, UnTitreSeulSertDeTitreCourtEtLong) {
  TQzSkinListe liste;
  // The set of objects is empty, so these columns can get their grid only from the list passed
  // beside it.
  const TObjetsParClasse objets;
  // The long title is left empty here and the short one in the next column: each must be filled
  // from the other. CreateNom gives no title at all.
  auto& courte = Creer<TQzInfoColonneClientGraphique>()
                     ->CreateTitre(&liste, objets, u"a"_s, u"Court"_s, QString(), 50, u"aide"_s);
  auto& longue = Creer<TQzInfoColonneClientGraphique>()
                     ->CreateNbChr(&liste, objets, u"b"_s, QString(), u"Long"_s, QString(), 6);
  auto& nom = Creer<TQzInfoColonneClientGraphique>()->CreateNom(&liste, objets, u"c"_s, 40, u"aide c"_s);
  EXPECT_EQ(courte.TitreLong, u"Court"_s);
  EXPECT_EQ(longue.TitreCourt, u"Long"_s);
  for (TQzInfoColonneClientGraphique* c : {&courte, &longue, &nom}) {
    // A column is tied to the grid inside the list and not to the list itself.
    EXPECT_EQ(c->ORQStringList, liste.Grille()) << c->Nom.toStdString();
    EXPECT_TRUE(c->Autorisee);
    // Without a utility to decide, a column can be edited.
    EXPECT_TRUE(c->Editable());
  }
  EXPECT_EQ(courte.Numero, 1) << "appended to the grid, in creation order";
  EXPECT_EQ(longue.Numero, 2);
  EXPECT_EQ(nom.Numero, 3);
  EXPECT_EQ(nom.HintCelluleTitre(), u"aide c"_s);
}

TEST_F(InfoColonneClientGraphique, CreateIOSansUtilitaireNeGardeQueLeNom) {
  TQzInfoColonneClientGraphique colonne;
  // With neither objects nor interfaces the call still succeeds. It leaves a column with a name,
  // no grid and no permission, which a caller must expect when no utility is registered.
  colonne.CreateIO(u"seule"_s, {}, {});
  EXPECT_EQ(colonne.Nom, u"seule"_s);
  EXPECT_TRUE(colonne.TitreCourt.isEmpty());
  EXPECT_TRUE(colonne.TitreLong.isEmpty());
  EXPECT_EQ(colonne.Largeur, 0);
  EXPECT_FALSE(colonne.Autorisee);
  EXPECT_EQ(colonne.ORQStringList, nullptr);
}

TEST_F(InfoColonneClientGraphique, CreateIOLitLaPresentationDeLUtilitaire) {
  IPtr<IUtilitaireAffichageColonneStr> utilitaire = CreerInterface<TUtilitaireColonneEssai>();
  // The utility is looked up by its interface identifier, so it must be stored under the IID of
  // the very interface the column asks for.
  TInterfacesParGUID interfaces{{IUtilitaireAffichageColonneStr::IID, utilitaire}};
  TQzInfoColonneClientGraphique colonne;
  colonne.CreateIO(u"x"_s, {}, interfaces);
  EXPECT_EQ(colonne.TitreCourt, u"Court x"_s);
  EXPECT_EQ(colonne.TitreLong, u"Long x"_s);
  EXPECT_EQ(colonne.Largeur, 87);
  EXPECT_EQ(colonne.HintCelluleTitre(), u"Aide x"_s);
  EXPECT_TRUE(colonne.Autorisee);
  EXPECT_FALSE(colonne.Editable());
  EXPECT_TRUE(colonne.ToujoursVisible);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"WWWW"_s);
  // CreateIO keeps the utility for later questions, whereas CreateUtil reads it once and lets it
  // go, as the next test shows.
  EXPECT_EQ(colonne.UtilColStr(), utilitaire);
}

TEST_F(InfoColonneClientGraphique, CreateUtilNAjoutePasLaColonneAuxColonnesDeLaGrille) {
  TQzSkinListe liste;
  IPtr<IUtilitaireAffichageColonneStr> utilitaire = CreerInterface<TUtilitaireColonneEssai>();
  // The column can be a local variable because it is not appended: the grid has no entry left
  // pointing to it when the test ends.
  TQzInfoColonneClientGraphique colonne;
  colonne.CreateUtil(liste.Grille(), u"y"_s, utilitaire, {});
  // Knowing the grid and being one of its columns are separate: the link is set here while Numero
  // stays 0.
  EXPECT_EQ(colonne.ORQStringList, liste.Grille());
  EXPECT_EQ(colonne.TitreLong, u"Long y"_s);
  EXPECT_EQ(colonne.Largeur, 87);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"WWWW"_s);
  EXPECT_EQ(colonne.Numero, 0) << "not appended";
  EXPECT_FALSE(colonne.UtilColStr()) << "the utility is not kept";
}

TEST_F(InfoColonneClientGraphique, RecupererObjetsNeRemplacePasLaGrilleDuConstructeur) {
  TQzSkinListe liste, autre;
  TObjetsParClasse objets;
  // The set offers a second list, in competition with the one passed to CreateNom. The explicit
  // one must win, both at creation and when RecupererObjets reads the set again.
  AjouterObjetColonne<TQzSkinListe>(objets, &autre);
  auto& colonne = Creer<TQzInfoColonneClientGraphique>()->CreateNom(&liste, objets, u"n"_s, 30, QString());
  EXPECT_EQ(colonne.ORQStringList, liste.Grille());
  colonne.RecupererObjets(objets);
  EXPECT_EQ(colonne.ORQStringList, liste.Grille());

  TQzInfoColonneClientGraphique seule;
  // No grid was given to this column, so here the list found in the set is used.
  seule.CreateIO(u"o"_s, objets, {});
  EXPECT_EQ(seule.ORQStringList, autre.Grille()) << "without a grid, the list handed over gives it";
}

}  // namespace
