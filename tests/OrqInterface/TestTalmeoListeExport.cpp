// The grid's export of what it shows as delimited lines, its clipboard copies and their message, the column
// fitted to its painted content, the hints in HTML with the developer's cell facts, and its small services to
// the panel.

#include "GrilleSelectionEssai.h"
#include "Dessin/HtmlUtils.h"
#include "Listes/CanvasExportCSV.h"
#include "Plateforme/Exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>

namespace {

using namespace GrilleSelectionEssaiNs;

// Owner double that the tests drive through its public fields: a test fills a list or sets a
// callback, runs the grid, then reads the recorded messages and counters. With nothing set, the
// answers are neutral.
class TProprietaireExport : public TProprietaireSelection {
 public:
  void AfficherMessageTemporaire(const QString& ATexte, int32_t ADuree) override {
    Messages.push_back({ATexte, ADuree});
    MessageVisible = true;
  }
  bool MessageTemporaireVisible() override { return MessageVisible; }
  void MasquerMessageTemporaire() override { MessageVisible = false; }
  // Without a callback it returns true and leaves ALargeur as received. A callback returning false
  // refuses the fit, and one returning true may first write its own width.
  bool SurCalculLargeurColonne(int32_t ACol, int32_t& ALargeur) override {
    return CalculLargeur ? CalculLargeur(ACol, ALargeur) : true;
  }
  // The callback is tested before the call because an empty std::function throws when called. The
  // fallback idxAjouter with ATexte untouched leaves the exported line as it is.
  TypeIndexation SurIndexationLigne(int32_t ACol, int32_t ALigne, QString& ATexte) override {
    return Indexation ? Indexation(ACol, ALigne, ATexte) : TypeIndexation::idxAjouter;
  }
  std::vector<int32_t> HauteursLignesFixesBas() override { return HauteursBas; }
  bool LigneMasqueeParRecherche(int32_t ARow) override { return Masquees.count(ARow) > 0; }
  int32_t LargeurDisponibleColonnes() override { return Disponible; }
  // One width of 50 for each entry of FixesDroite, so the number of widths cannot differ from the
  // number of columns given by ColonneFixeDroite.
  std::vector<int32_t> LargeursColonnesFixesDroite() override { return std::vector<int32_t>(FixesDroite.size(), 50); }
  TAbstractInfoColonneBase* ColonneFixeDroite(int32_t AIndex) override {
    return AIndex < static_cast<int32_t>(FixesDroite.size()) ? FixesDroite[static_cast<size_t>(AIndex)] : nullptr;
  }
  int32_t NombreCellulesPiedFixeDroite(int32_t) override { return Pieds; }
  // These two counters let a test check that each save of the pointers is matched by a restore,
  // even when an export ends in an exception.
  void SurSauverPointeurs() override { ++Sauvegardes; }
  void SurRestaurerPointeurs() override { ++Restaurations; }

  std::vector<std::pair<QString, int32_t>> Messages;
  bool MessageVisible = false;
  std::function<bool(int32_t, int32_t&)> CalculLargeur;
  std::function<TypeIndexation(int32_t, int32_t, QString&)> Indexation;
  std::vector<int32_t> HauteursBas;
  std::set<int32_t> Masquees;
  std::vector<TAbstractInfoColonneBase*> FixesDroite;
  int32_t Pieds = 0;
  int32_t Disponible = -1, Sauvegardes = 0, Restaurations = 0;
};

// A column that paints its cells itself: its text, a picture after it, or only the picture; its title too.
class TColonnePeinte : public TColonneSelection {
 public:
  explicit TColonnePeinte(TTalmeoListe* AGrille) : FGrille(AGrille) {}
  // Returning false gives the grid no description of a data cell, so its text or picture reaches
  // an export or a measure through the drawing calls of DessinerCellule.
  bool GetInfosCell(uint32_t, TListOrqDrawState&, TypeInfosCell&) override { return false; }
  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override {
    // ImageSeule wins over Texte. Otherwise an empty Texte becomes "P" and the row, so row 2 gives
    // "P2" and a test can tell which row was painted.
    const QString texte = ImageSeule ? QString() : Texte.isEmpty() ? QStringLiteral("P%1").arg(ARow) : Texte;
    if (!Image.isNull())
      FGrille->DrawPicCell(ARect, &Image, AEtats, TAlignment::taRightJustify, TVerticalAlignment::taVerticalCenter,
                           texte, TAlignment::taLeftJustify, {}, clNone, TBrushStyle::bsSolid);
    else
      FGrille->DrawStdCell(ARect, texte, AEtats);
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    // The picture title passes two empty texts, so a title exported for such a column cannot come
    // from this drawing call.
    if (!Image.isNull() && ImageSeule)
      FGrille->DrawPicTitle(ARect, &Image, TPicTextPosition::ptpRightPicCenterTxt, QString(), QString());
    else
      FGrille->DrawTitle(ARect, TitreLong, TitreCourt);
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t ARow, TListOrqDrawState&,
                         TypeInfosCell& AInfos) override {
    // Answers for fixed bottom rows alone, and just when the test has set Bas. Any other kind of
    // fixed cell gets false, which means no description.
    if (AGenre != TypeFixedCellKind::fckFixedBottomRow || !Bas) return false;
    return Bas(ARow, AInfos);
  }
  QString Texte;
  QImage Image;
  bool ImageSeule = false;
  std::function<bool(int32_t, TypeInfosCell&)> Bas;

 private:
  TTalmeoListe* FGrille;
};

class TalmeoListeExport : public FixtureGrilleSelectionDe<TProprietaireExport> {
 protected:
  void SetUp() override {
    // The base SetUp runs first because the lines below already use Grille, which this class does
    // not create.
    FixtureGrilleSelectionDe<TProprietaireExport>::SetUp();
    // The clipboard is shared by the whole process, so a known word is put there before each test.
    // Finding "avant" afterwards proves that nothing was copied.
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    // With no fixed column on the left, column 0 is a data column and the expected lines begin
    // with C0.
    Grille->SetFixedCols(0);
  }
  // Column AIndex becomes one painted by itself.
  TColonnePeinte& Peindre(int32_t AIndex, const QString& ATitre = QString()) {
    auto colonne = CreerUnique<TColonnePeinte>(Grille.get());
    colonne->Nom = QStringLiteral("C%1").arg(AIndex);
    colonne->TitreLong = colonne->TitreCourt = ATitre;
    // The reference is taken before the move, which empties the local pointer. It stays valid
    // because the move hands over ownership and leaves the object where it is.
    TColonnePeinte& resultat = *colonne;
    // The grid's raw pointer is switched before the assignment below destroys the former column,
    // so the grid does not point to a deleted object in between.
    Grille->FColonnesAffichees[static_cast<size_t>(AIndex)] = colonne.get();
    Colonnes[static_cast<size_t>(AIndex)] = std::move(colonne);
    return resultat;
  }
  // The last argument is false, so the lines are returned and the clipboard is left alone. The
  // defaults export the whole list, with no level filter (-1) and tabs between items.
  QStringList Exporter(bool ASelection = false, int32_t ANiveau = -1, QChar ADelimiteur = u'\t') {
    return Grille->ExporterCSV(ADelimiteur, nullptr, Hint, ANiveau, ASelection, false);
  }
  // Empty items keep their place: {"a", "", "b"} gives two tabs in a row. The literals are read as
  // UTF-8 because some hold accented letters.
  static QString Ligne(std::initializer_list<const char*> AItems) {
    QStringList items;
    for (const char* item : AItems) items.append(QString::fromUtf8(item));
    return items.join(u'\t');
  }

  TSurAccederHintListe Hint;
};

// ---- Export

TEST_F(TalmeoListeExport, ToutesLesLignesDecritesPuisLePressePapiersEtSonMessage) {
  // Row 0 holds the titles, so three rows leave data rows 1 and 2. Columns 0 to 3 describe their
  // cells while column 4 paints them, so each line mixes both sources of text.
  Grille->SetRowCount(3);
  Peindre(4, QStringLiteral("Dernière"));
  const QStringList lignes = Exporter();
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[0], Ligne({"", "", "", "", "Dernière"}));
  EXPECT_EQ(lignes[1], Ligne({"C0.1", "C1.1", "C2.1", "C3.1", "P1"}));
  EXPECT_EQ(lignes[2], Ligne({"C0.2", "C1.2", "C2.2", "C3.2", "P2"}));
  EXPECT_EQ(Proprietaire.Sauvegardes, 1);
  EXPECT_EQ(Proprietaire.Restaurations, 1);
  EXPECT_TRUE(Proprietaire.Messages.empty());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));

  // With the copy asked for, the returned list is empty and the text goes to the clipboard, where
  // each line, the last one too, ends with CR LF.
  EXPECT_TRUE(Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, true).isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  ASSERT_EQ(Proprietaire.Messages.size(), 1u);
  EXPECT_EQ(Proprietaire.Messages[0].first, QStringLiteral("La liste a été copiée dans le presse-papiers"));
  EXPECT_EQ(Proprietaire.Messages[0].second, 2500);
  // A null capture canvas shows that the export closed the capture it worked with.
  EXPECT_EQ(Grille->CanvasCapture(), nullptr);
}

TEST_F(TalmeoListeExport, TableDesColonnesIncoherenteNExporteRien) {
  // The grid now counts 6 columns while its table of displayed columns still holds 5. The export
  // then gives no line at all, and neither clipboard nor message changes.
  Grille->SetColCount(6);
  EXPECT_TRUE(Exporter().isEmpty());
  EXPECT_TRUE(Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, true).isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));
  EXPECT_TRUE(Proprietaire.Messages.empty());
}

TEST_F(TalmeoListeExport, SansLigneDeDonneesLesTitresSeulsEtJamaisLaLigneDeCreation) {
  Peindre(0, QStringLiteral("Nom"));
  // Both rows are fixed, so no data row is left. One line is expected, the titles of row 0, and
  // row 1 adds nothing even with the creation option on.
  Grille->SetRowCount(2);
  Grille->SetFixedRows(2);
  TOrqOptions options = Grille->OrqOptions();
  options.Inclure(TOrqOption::AvecCreation);
  Grille->SetOrqOptions(options);
  EXPECT_EQ(Exporter(), QStringList{Ligne({"Nom", "", "", "", ""})});
}

TEST_F(TalmeoListeExport, SelectionSeuleSelonCeQuiEstChoisi) {
  // Nothing selected: the whole list, with the list's message.
  EXPECT_EQ(Exporter(true).size(), 11);
  Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, true, true);
  ASSERT_EQ(Proprietaire.Messages.size(), 1u);
  EXPECT_EQ(Proprietaire.Messages.back().first, QStringLiteral("La liste a été copiée dans le presse-papiers"));

  // The second call adds to the selection instead of replacing it, so rows 2 and 5 are both
  // exported, without a title line.
  Grille->SelectionnerLigne(2);
  Grille->SelectionnerLigne(5);
  EXPECT_EQ(Exporter(true), (QStringList{Ligne({"C0.2", "C1.2", "C2.2", "C3.2", "C4.2"}),
                                         Ligne({"C0.5", "C1.5", "C2.5", "C3.5", "C4.5"})}));
  Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, true, true);
  EXPECT_EQ(Proprietaire.Messages.back().first, QStringLiteral("La sélection a été copiée dans le presse-papiers"));
  // A level filter (0 here) with ASelection false gives the third message, although two rows are
  // still selected.
  Grille->ExporterCSV(u'\t', nullptr, nullptr, 0, false, true);
  EXPECT_EQ(Proprietaire.Messages.back().first, QStringLiteral("Les lignes ont été copiées dans le presse-papiers"));
}

TEST_F(TalmeoListeExport, ModeCellulesDeuxLignesDeTroisItems) {
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goCellSelect);
  Grille->SetOptions(options);
  // The chosen cells span columns 2 to 4, so each line has three items, with blanks where a cell
  // was not chosen. Row 6, between the two, has no chosen cell and gives no line.
  Grille->FCellulesSelectionnees.Ajouter(TListCoord{2, 5});
  Grille->FCellulesSelectionnees.Ajouter(TListCoord{4, 7});
  EXPECT_EQ(Exporter(true), (QStringList{Ligne({"C2.5", "", ""}), Ligne({"", "", "C4.7"})}));
}

TEST_F(TalmeoListeExport, UneFusionDonneSesItemsVidesSansDepasserLesColonnes) {
  Colonnes[1]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("large"), TAlignment::taLeftJustify, {});
    // A span of 3 from column 1 covers columns 1 to 3: the text comes first, then two empty items,
    // so "fin" stays in the fifth place.
    AInfos.ColSpan = 3;
    return true;
  };
  Colonnes[4]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("fin"), TAlignment::taLeftJustify, {});
    // A span of 4 from column 4 would reach column 7, but column 4 is the last. The span is cut
    // there and the line keeps five items.
    AInfos.ColSpan = 4;
    return true;
  };
  EXPECT_EQ(Exporter()[1], Ligne({"C0.1", "large", "", "", "fin"}));
}

// The sources come back on rows after others: each row gives its own source's words, the second time as the first.
TEST_F(TalmeoListeExport, UnTexteHtmlQuiRevientDonneToujoursSesMots) {
  const QStringList sources{QStringLiteral("<b>Salle</b> 12"), QStringLiteral("A &amp; <i>B</i>"),
                            QStringLiteral("<p>Cours</p>")};
  // The article number modulo 3 picks the source, so each one returns every third row. The lambda
  // holds sources by reference, which works because the list lives until the end of the test.
  Colonnes[0]->Decrire = [&](uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateHtmlStd(sources[AArticle % 3]);
    return true;
  };
  // The blank at the end of the last two texts is part of what is expected. Row 4 gives 4 % 3 = 1,
  // hence "A & B " again, as on row 1.
  const QStringList mots{QStringLiteral("Salle 12"), QStringLiteral("A & B "), QStringLiteral("Cours ")};
  const QStringList lignes = Exporter();
  ASSERT_EQ(lignes.size(), 11);
  for (int32_t i = 1; i < 11; ++i) EXPECT_EQ(lignes[i].section(u'\t', 0, 0), mots[i % 3]) << i;
}

TEST_F(TalmeoListeExport, LignesMasqueesAbsentesColonneEtroiteToujoursPresente) {
  Grille->SetRowCount(4);
  // Row 2 is hidden by the search, so the title line and rows 1 and 3 remain. Column 3 has width 0
  // but still gives its item, which keeps the columns aligned.
  Proprietaire.Masquees = {2};
  Grille->SetColWidths(3, 0);
  const QStringList lignes = Exporter();
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[1], Ligne({"C0.1", "C1.1", "C2.1", "C3.1", "C4.1"}));
  EXPECT_EQ(lignes[2], Ligne({"C0.3", "C1.3", "C2.3", "C3.3", "C4.3"}));
}

TEST_F(TalmeoListeExport, FiltreDeNiveauArreteALaFinDesDescriptions) {
  // The levels are stored by row: rows 0 to 4 get 0, 0, 1, 2, 1. Filtering on level 1 keeps rows 2
  // and 4 after the titles, and rows 5 to 10, which have no entry, give no line.
  for (int32_t niveau : {0, 0, 1, 2, 1}) {
    TypeInfosCell infos;
    infos.Level = niveau;
    Grille->FInfosLignes.append(infos);
  }
  EXPECT_EQ(Exporter(false, 1),
            (QStringList{Ligne({"", "", "", "", ""}), Ligne({"C0.2", "C1.2", "C2.2", "C3.2", "C4.2"}),
                         Ligne({"C0.4", "C1.4", "C2.4", "C3.4", "C4.4"})}));
}

TEST_F(TalmeoListeExport, IndexationRemplaceOuTermineLaLigne) {
  Grille->SetRowCount(3);
  Proprietaire.Indexation = [](int32_t ACol, int32_t ALigne, QString& ATexte) {
    // ALigne counts data rows from 0, so 1 means grid row 2, found in lignes[2]. The line is
    // replaced by ATexte, left empty here, hence an empty string rather than a line of empty
    // items.
    if (ALigne == 1) return TypeIndexation::idxRemplacerLigne;
    if (ACol == 1) {
      ATexte = QStringLiteral("autre");
      return TypeIndexation::idxRemplacerCellule;
    }
    // With idxAjouter, a text that is not empty becomes an extra item before the cell's own, so
    // this line has six items for five columns. In the other columns the text stays empty and
    // nothing is added.
    if (ACol == 3) ATexte = QStringLiteral("avant");
    return TypeIndexation::idxAjouter;
  };
  const QStringList lignes = Exporter();
  EXPECT_EQ(lignes[1], Ligne({"C0.1", "autre", "C2.1", "avant", "C3.1", "C4.1"}));
  EXPECT_EQ(lignes[2], QString());
}

TEST_F(TalmeoListeExport, UnEvenementQuiEchoueLaisseLaGrilleCommeAvant) {
  Proprietaire.Indexation = [](int32_t ACol, int32_t ALigne, QString&) -> TypeIndexation {
    // The exception comes in the middle of the export, after several lines have been read, so it
    // tests the way out with a capture open and pointers saved.
    if (ACol == 2 && ALigne == 3) throw Exception(u"refus"_s);
    return TypeIndexation::idxAjouter;
  };
  EXPECT_THROW(Grille->ExporterCSV(u'\t', nullptr, nullptr, -1, false, true), Exception);
  EXPECT_EQ(Grille->CanvasCapture(), nullptr);
  // The counters are compared with each other rather than with a number: what matters is that each
  // save was undone.
  EXPECT_EQ(Proprietaire.Restaurations, Proprietaire.Sauvegardes);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));
  Proprietaire.Indexation = nullptr;
  // A full export afterwards shows that the failed one left no state behind that would disturb the
  // next.
  EXPECT_EQ(Exporter().size(), 11);
}

TEST_F(TalmeoListeExport, ImageSansTexteDonneLeHintDemande) {
  Grille->SetRowCount(2);
  TColonnePeinte& colonne = Peindre(0);
  colonne.Image = ImageBlanche(12, 12);
  colonne.ImageSeule = true;
  colonne.CreateNom(QStringLiteral("C0"), 60, QStringLiteral("Indicateur"));
  // Hint is still unset here, so a cell with a picture and no text gives an empty item.
  EXPECT_EQ(Exporter()[1].section(u'\t', 0, 0), QString());
  // The callback returns its own arguments as text, so the expected "C0 1 1" shows what it
  // receives: the column at index 0 arrives as number 1, and the first data row as 1.
  Hint = [](QObject*, int32_t AColonne, int32_t ALigne, const QString& ANom, int32_t&) {
    return QStringLiteral("%1 %2 %3").arg(ANom).arg(AColonne).arg(ALigne);
  };
  const QStringList lignes = Exporter();
  EXPECT_EQ(lignes[0].section(u'\t', 0, 0), QStringLiteral("Indicateur"));
  EXPECT_EQ(lignes[1].section(u'\t', 0, 0), QStringLiteral("C0 1 1"));
}

TEST_F(TalmeoListeExport, IndexDeRechercheSeparePasBlancsEtGuillemets) {
  Grille->SetRowCount(2);
  Colonnes[0]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("Jean Dupont"), TAlignment::taLeftJustify, {});
    return true;
  };
  // The blank is the delimiter here, so a text that contains one is put between quotes to remain a
  // single item. Texts without a blank stay bare.
  EXPECT_EQ(Exporter(false, -1, u' ')[1], QStringLiteral("\"Jean Dupont\" C1.1 C2.1 C3.1 C4.1"));
}

// Grouping rows drawn as a line, with their name as text.
class TTableGroupesNommes : public TTableSelection {
 public:
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeLigneSelection& A) override {
    // The base fills the structure first and the name is written after it, so nothing the base
    // sets can replace it.
    TTableSelection::RemplirInfosCumulType(AInfos, ANumero, A);
    AInfos.Texte = A.Nom;
  }
};

TEST(TalmeoListeExportGroupes, LigneDeGroupementEnLigneDonneUnItem) {
  TProprietaireExport proprietaire;
  TGrilleSelection grille(&proprietaire);
  grille.SetDefaultRowHeight(20);
  grille.SetFixedCols(0);
  grille.SetColCount(2);
  std::vector<std::unique_ptr<TColonneSelection>> colonnes;
  for (int32_t i = 0; i < 2; ++i) {
    colonnes.push_back(CreerUnique<TColonneSelection>());
    colonnes.back()->Nom = QStringLiteral("C%1").arg(i);
    grille.FColonnesAffichees.push_back(colonnes.back().get());
  }
  TTableGroupesNommes table;
  const uint32_t groupe = table.Ajout(QStringLiteral("Groupe"), 1, 0, true);
  const uint32_t feuille = table.Ajout(QStringLiteral("Feuille"), 2, groupe);
  table.SetAvecArborescence(true);
  const IPtr<IInterfaceurListe> lien = LierTableGrille(grille, table);
  const QStringList lignes = grille.ExporterCSV(u'\t', nullptr, nullptr, -1, false, false);
  ASSERT_EQ(lignes.size(), 3);
  // The grouping row gives one item with no delimiter after it, although the grid has two columns.
  // The leaf row below gives one item for each column.
  EXPECT_EQ(lignes[1], QStringLiteral("Groupe"));
  EXPECT_EQ(lignes[2], QStringLiteral("C0.%1\tC1.%1").arg(feuille));
  // The table and its link were declared after the grid and are destroyed before it, so the grid
  // lets go of them here.
  grille.SetInterfaceur(nullptr);
}

// A fixed right column: "D<row>" on the data rows, "Pied <row>" in the footer.
class TColonneFixeDroiteExport : public TColonneSelection {
 public:
  // Gives texts for the fixed right cells and the footer. Any other kind returns false, so the
  // column's title in the export comes from TitreLong.
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t ARow, TListOrqDrawState&,
                         TypeInfosCell& AInfos) override {
    if (AGenre == TypeFixedCellKind::fckFixedRightCol)
      AInfos.CreateStd(QStringLiteral("D%1").arg(ARow), TAlignment::taLeftJustify, {});
    else if (AGenre == TypeFixedCellKind::fckFooter)
      AInfos.CreateStd(QStringLiteral("Pied %1").arg(ARow), TAlignment::taLeftJustify, {});
    else
      return false;
    return true;
  }
};

TEST_F(TalmeoListeExport, LignesFixesDuBasEtColonnesFixesADroite) {
  Grille->SetRowCount(3);
  Proprietaire.HauteursBas = {20, 20};
  TColonnePeinte& colonne = Peindre(2);
  colonne.Bas = [](int32_t ARow, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("Total %1").arg(ARow), TAlignment::taLeftJustify, {});
    return true;
  };
  auto droite = CreerUnique<TColonneFixeDroiteExport>();
  droite->TitreLong = QStringLiteral("Droite");
  Proprietaire.FixesDroite = {droite.get()};
  // One footer cell for two bottom rows: the first bottom line gets a sixth item and the second
  // stops at five. The footer is asked for row 3, the first number after grid rows 0 to 2, while
  // Bas counts its rows from 0.
  Proprietaire.Pieds = 1;
  EXPECT_EQ(Exporter(),
            (QStringList{Ligne({"", "", "", "", "", "Droite"}), Ligne({"C0.1", "C1.1", "P1", "C3.1", "C4.1", "D1"}),
                         Ligne({"C0.2", "C1.2", "P2", "C3.2", "C4.2", "D2"}),
                         Ligne({"", "", "Total 0", "", "", "Pied 3"}), Ligne({"", "", "Total 1", "", ""})}));
  // Selected rows carry neither titles, nor fixed bottom lines, but their fixed right texts.
  Grille->SelectionnerLigne(2);
  EXPECT_EQ(Exporter(true), QStringList{Ligne({"C0.2", "C1.2", "P2", "C3.2", "C4.2", "D2"})});
}

TEST_F(TalmeoListeExport, DescriptionsDUneColonneAvecOuSansCaptureOuverte) {
  Grille->SetRowCount(4);
  Grille->CollecterInfosColonne(1, 0);
  QList<TypeInfosCell> infos = Grille->InfosColonneCollectees();
  // The list has one entry for each grid row, so its index is the row number. Entry 0, the title
  // row, stays uninitialized.
  ASSERT_EQ(infos.size(), 4);
  EXPECT_FALSE(infos[0].Initialized());
  EXPECT_EQ(infos[3].ToString(TypeInfoCellExport::iceCsv), QStringLiteral("C1.3"));
  EXPECT_EQ(Grille->CanvasCapture(), nullptr);

  // The capture is opened here by the test, so the collection must work inside it and leave the
  // closing to TerminerCapture.
  TCanvasExportCSV* ouverte = Grille->DebuterCapture(TModeExport::meCalcInfoCell);
  EXPECT_TRUE(Grille->CaptureInfosCellule());
  Grille->CollecterInfosColonne(2, 1);
  EXPECT_EQ(Grille->CanvasCapture(), ouverte) << "an open capture of descriptions is used, not closed";
  EXPECT_EQ(Grille->InfosColonneCollectees().size(), 4);
  Grille->TerminerCapture();
  EXPECT_EQ(Grille->CanvasCapture(), nullptr);
  Grille->CollecterInfosColonne(9, 0);
  EXPECT_TRUE(Grille->InfosColonneCollectees().size() == 4) << "a column outside the grid changes nothing";
}

// ---- Column width

TEST_F(TalmeoListeExport, LargeurRefuseeParLeProprietaire) {
  // When the owner refuses, the result is 0 and the column keeps its 60 pixels, even though
  // applying the width was asked for.
  Proprietaire.CalculLargeur = [](int32_t, int32_t&) { return false; };
  EXPECT_EQ(Grille->AjusterLargeurColonne(1, true), 0);
  EXPECT_EQ(Grille->GetColWidths(1), 60);
  EXPECT_EQ(Grille->AjusterLargeurColonne(7, true), 0);
}

TEST_F(TalmeoListeExport, LargeurMesureeCompteLesImages) {
  TColonnePeinte& colonne = Peindre(2);
  // Image is still null, so the column draws an empty text and the first measure is 0.
  colonne.ImageSeule = true;
  EXPECT_EQ(Grille->AjusterLargeurColonne(2, false), 0) << "nothing painted, nothing measured";
  colonne.Image = ImageBlanche(90, 12);
  // The picture's 90 pixels plus a margin on each side is the least acceptable width. The second
  // argument is false, so the result is returned without being applied and the column stays at 60.
  EXPECT_GE(Grille->AjusterLargeurColonne(2, false), 90 + 2 * Grille->MargeCellule());
  EXPECT_EQ(Grille->GetColWidths(2), 60);
  EXPECT_EQ(Grille->CanvasCapture(), nullptr);
  // Two measures were made, the empty one included, and each saved and restored the pointers once.
  EXPECT_EQ(Proprietaire.Sauvegardes, 2);
  EXPECT_EQ(Proprietaire.Restaurations, 2);
}

TEST_F(TalmeoListeExport, TexteModeleSeulSansPeindreLesLignes) {
  Colonnes[1]->ChaineTypeCol.CreateStd(QStringLiteral("00/00/0000"), TAlignment::taLeftJustify, {});
  // The count of descriptions is taken before the fit. Finding it unchanged afterwards proves that
  // the width came from the model text without asking for a single cell.
  const int32_t descriptions = Grille->NombreDescriptions();
  const int32_t largeur = Grille->AjusterLargeurColonne(1, true);
  EXPECT_EQ(Grille->NombreDescriptions(), descriptions);
  const int32_t modele = Grille->CanvasMesures().TextWidth(QStringLiteral("00/00/0000"));
  // The width is checked between two bounds, one and two model widths plus margins, because the
  // exact number of pixels depends on the font.
  EXPECT_GE(largeur, modele + 2 * Grille->MargeCellule());
  EXPECT_LE(largeur, 2 * modele + 2 * Grille->MargeCellule());
  EXPECT_EQ(Grille->GetColWidths(1), largeur);
}

TEST_F(TalmeoListeExport, LargeurAppliqueeBorneeParLaGrille) {
  struct Cas {
    int32_t Donnee, Attendue;
  };
  // A width of 2 given by the owner is raised to 20, and 5000 is lowered to 300. Both the returned
  // value and the applied width must show the corrected number.
  for (const Cas& cas : {Cas{2, 20}, Cas{5000, 300}}) {
    Proprietaire.CalculLargeur = [&cas](int32_t, int32_t& ALargeur) {
      ALargeur = cas.Donnee;
      return true;
    };
    // The column's own character limits are set very wide so that they do not decide the result.
    Colonnes[0]->NombreMinChar = 0;
    Colonnes[0]->NombreMaxChar = 1000;
    EXPECT_EQ(Grille->AjusterLargeurColonne(0, true), cas.Attendue) << cas.Donnee;
    EXPECT_EQ(Grille->GetColWidths(0), cas.Attendue);
  }
}

TEST_F(TalmeoListeExport, DoubleClicSurLaBordureDUnTitreAjusteLaColonne) {
  TListOptions options = Grille->Options();
  options.Inclure(TListOption::goColSizing);
  Grille->SetOptions(options);
  TColonnePeinte& colonne = Peindre(1);
  colonne.Texte = QStringLiteral("Une cellule bien plus large que soixante");
  Grille->show();
  // The drawing information is refreshed before CellRect is read, since the click position is
  // computed from that rectangle.
  Grille->MettreAJourDrawInfo();
  const TRect titre = Grille->CellRect(1, 0);
  // The click lands one pixel right of the title's right edge, on the border used for resizing,
  // which goColSizing makes active.
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, QPoint(titre.Right + 1, titre.Top + 5));
  // Events are processed before the check, so that work posted by the double click is done by
  // then.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Grille->GetColWidths(1), Grille->AjusterLargeurColonne(1, false));
  EXPECT_GT(Grille->GetColWidths(1), 60);
}

// ---- Fixed bottom rows in the measure

TEST_F(TalmeoListeExport, LignesFixesDuBasDansLaMesure) {
  TColonnePeinte& colonne = Peindre(1);
  colonne.Texte = QStringLiteral("court");
  int32_t maximum = 5, disponible = 0;
  TListOrqDrawInfo info;
  Grille->CalcDrawInfo(info);
  Proprietaire.Disponible = 250;
  // Without bottom rows the maximum received stays at 5, while the available width is still filled
  // in from the owner's 250.
  Grille->LargeurFixedBottom(info, &colonne, 1, maximum, disponible);
  EXPECT_EQ(maximum, 5);
  EXPECT_EQ(disponible, 250);

  Proprietaire.HauteursBas = {20};
  colonne.Bas = [](int32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("Un total bien plus long que tout le reste"), TAlignment::taLeftJustify, {});
    return true;
  };
  // The size capture must be open for the drawing to be measured. It stays open for both measures
  // below and is closed at the end of the test.
  Grille->DebuterCapture(TModeExport::meCalcSize);
  Grille->LargeurFixedBottom(info, &colonne, 1, maximum, disponible);
  EXPECT_GT(maximum, 100);

  // The continuation of a cell merged from column 0 adds nothing.
  Grille->SetFusionCellules(true);
  TColonnePeinte& premiere = Peindre(0);
  premiere.Bas = [](int32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("fusion"), TAlignment::taLeftJustify, {});
    // A span of 2 from column 0 covers column 1, so the long total of column 1 is not measured
    // there.
    AInfos.ColSpan = 2;
    return true;
  };
  // The maximum is reset because the previous measure raised it above 100, which would hide
  // whether this one adds anything.
  maximum = 5;
  Grille->LargeurFixedBottom(info, &colonne, 1, maximum, disponible);
  EXPECT_EQ(maximum, 5);
  Grille->TerminerCapture();
}

// ---- Copies

TEST_F(TalmeoListeExport, CopieVideLaissePressePapiersEtMessage) {
  // An empty text stops the copy before both effects: the clipboard keeps its content and the
  // message "rien" is not shown.
  Grille->CopierDansPressePapiers(QString(), QStringLiteral("rien"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("avant"));
  EXPECT_TRUE(Proprietaire.Messages.empty());
  Grille->CopierDansPressePapiers(QStringLiteral("x"), QStringLiteral("copié"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x"));
  EXPECT_TRUE(Proprietaire.MessageVisible);
  // A mouse press in the grid hides the message that the copy has just shown.
  QTest::mousePress(Grille.get(), Qt::LeftButton, {}, QPoint(5, 40));
  EXPECT_FALSE(Proprietaire.MessageVisible);
}

// ---- Hints

TEST_F(TalmeoListeExport, HintsEnHtmlALaTailleDeLaGrille) {
  const TColorsArray aucune = InitialiserCouleurs();
  // A hint made of blanks and line ends counts as empty, so no HTML is built around it.
  EXPECT_EQ(Grille->TexteHintHtml(QStringLiteral("  \r\n "), aucune, {}), QString());
  const int32_t taille = Grille->TaillePoliceCellule();
  // Plain text is escaped, "<" becoming "&lt;", then wrapped in a div with the grid's font size
  // and marked as HTML with width 0.
  EXPECT_EQ(Grille->TexteHintHtml(QStringLiteral("a < b"), aucune, {}),
            MarquerTexteHtml(
                QStringLiteral("<div style=\" font-size: %1pt;\" overrideftsize>a &lt; b</div>").arg(taille), 0));
  // A text already marked as HTML keeps its tags, and its width of 120 survives the new wrapping,
  // as ExtraireTexteHtml shows by writing it into largeur.
  const QString marque = MarquerTexteHtml(QStringLiteral("<b>gras</b>"), 120);
  int32_t largeur = 0;
  const QString html = Grille->TexteHintHtml(marque, aucune, {});
  EXPECT_TRUE(EstTexteHtml(html));
  EXPECT_TRUE(ExtraireTexteHtml(html, largeur, 0).contains(QStringLiteral("<b>gras</b>")));
  EXPECT_EQ(largeur, 120);
  EXPECT_TRUE(Grille->TexteHintHtml(QStringLiteral("x"), aucune, {TFontStyle::fsBold})
                  .contains(StyleCssPolice({TFontStyle::fsBold})));
}

TEST_F(TalmeoListeExport, FaitsDeLaCelluleEchappesEtHorsColonne) {
  Grille->SetRowCount(3);
  // The name, the cell text and the hint each hold markup, so a missing escape in any of the three
  // would show in the result.
  Colonnes[1]->Nom = QStringLiteral("<b>nom</b>");
  Colonnes[1]->Decrire = [](uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) {
    AInfos.CreateStd(QStringLiteral("<script>x</script>"), TAlignment::taLeftJustify, {});
    return true;
  };
  Grille->MettreAJourDrawInfo();
  const TRect cellule = Grille->CellRect(1, 1);
  QString resultat;
  // Two pixels inside the rectangle's corner make sure the point falls in cell (1, 1) and not on
  // its border.
  Grille->AjouterInfosDebugHint(resultat, QStringLiteral("a<b"), cellule.Left + 2, cellule.Top + 2);
  int32_t largeur = 0;
  const QString html = ExtraireTexteHtml(resultat, largeur, 0);
  EXPECT_TRUE(html.startsWith(QStringLiteral("a&lt;b<table")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>Nom</td><td>&lt;b&gt;nom&lt;/b&gt;</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>Coord</td><td>Col 1, Row 1</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>TypeInfoCell</td><td>dwTexte</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
  EXPECT_FALSE(html.contains(QStringLiteral("<script>")));

  // An x of 5000 is beyond the columns, so the table of facts is empty, and the empty hint gives
  // the sentence in italics. resultat is replaced, not extended: the facts of the first call are
  // gone.
  Grille->AjouterInfosDebugHint(resultat, QString(), 5000, 5);
  EXPECT_EQ(ExtraireTexteHtml(resultat, largeur, 0),
            QStringLiteral("<i>Pas de hint sur place suffisante</i><table style=\"border: 1px black solid; "
                           "font-family: courier new; margin-top: 12px;\"></table>"));
}

TEST(TalmeoListeExportGroupes, FaitsDUneLigneDeNiveauDeuxSurTrois) {
  TProprietaireExport proprietaire;
  TGrilleSelection grille(&proprietaire);
  grille.SetFixedCols(0);
  grille.SetColCount(1);
  grille.SetDefaultRowHeight(20);
  grille.resize(200, 200);
  auto colonne = CreerUnique<TColonneSelection>();
  colonne->Nom = QStringLiteral("C0");
  grille.FColonnesAffichees.push_back(colonne.get());
  TTableTroisNiveaux table;
  // Each Ajout returns the number that the next one takes as its parent, which builds a chain of
  // three levels: a, a1, a11.
  const uint32_t a = table.Ajout(QStringLiteral("a"), 1, 0, true);
  const uint32_t a1 = table.Ajout(QStringLiteral("a1"), 2, a, true);
  table.Ajout(QStringLiteral("a11"), 3, a1);
  table.SetAvecArborescence(true);
  const IPtr<IInterfaceurListe> lien = LierTableGrille(grille, table);
  grille.MettreAJourDrawInfo();
  // Row 0 is the title row and row 1 is "a", so row 2 is "a1": level 2 of 3, shown with the number
  // its Ajout returned.
  const TRect cellule = grille.CellRect(0, 2);
  QString resultat;
  grille.AjouterInfosDebugHint(resultat, QStringLiteral("h"), cellule.Left + 2, cellule.Top + 2);
  EXPECT_TRUE(resultat.contains(QStringLiteral("<td>Level/LevelMax</td><td>2/3</td>"))) << resultat.toStdString();
  EXPECT_TRUE(resultat.contains(QStringLiteral("<td>Numero</td><td>%1</td>").arg(a1)));
  grille.SetInterfaceur(nullptr);
}

// ---- Services

TEST_F(TalmeoListeExport, FenetresEnfantsEtNomsDesColonnes) {
  EXPECT_EQ(Grille->GetNomsColonnesAffichees(), (QStringList{u"C0"_s, u"C1"_s, u"C2"_s, u"C3"_s, u"C4"_s}));
  QWidget liste;
  Grille->SetListeDeroulanteCombos(&liste);
  auto* premier = new QWidget(Grille.get());
  EXPECT_TRUE(Grille->AvecFenetresEnfants());
  auto* second = new QWidget(Grille.get());
  delete second;
  // One of the two children is gone and the other remains, so the answer must still be true. It
  // turns false when the last one is deleted.
  EXPECT_TRUE(Grille->AvecFenetresEnfants());
  delete premier;
  EXPECT_FALSE(Grille->AvecFenetresEnfants());
  // The combos' drop-down list does not count as a child window, even once the grid is its parent.
  liste.setParent(Grille.get());
  EXPECT_FALSE(Grille->AvecFenetresEnfants());
  // The list is a local object, so it is taken back from the grid before the test ends.
  liste.setParent(nullptr);
}

}  // namespace
