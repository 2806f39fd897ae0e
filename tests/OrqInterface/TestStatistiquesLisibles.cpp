// The statistics of a list read as the list does: an event log of twelve rows (a date with its time, a level shown
// as a picture with its hint, a message) behind the statistics window. The pie names the groups with the texts the
// list shows, dates group by whole day in the calendar's order, the cloud gives every row a point of its own over
// an axis of distinct, evenly spaced dates, and the numeric tab shows each figure whole.

#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "Dessin/Canevas.h"
#include "Dessin/GraphObjects.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzPieGraph.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/FicheGraphiquePointHisto.h"
#include "Listes/FicheRepartitionCamembert.h"
#include "Listes/GenerationStatistiquesListe.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/DateHeure.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace TestStatistiquesLisiblesNs {

constexpr int32_t NombreEvenements = 12;
const char16_t* const Images[] = {u"EvenementInformation", u"EvenementAvertissement", u"EvenementErreur"};
const char16_t* const Niveaux[] = {u"Information", u"Avertissement", u"Erreur"};

// Event i: one every three hours from 1 March 2024 at 0:30 (eight that day, four the next); its level i mod 3.
TDateTime DateEvenement(int32_t i) { return EncodeDate(2024, 3, 1) + 0.5 / 24 + i * 3.0 / 24; }

TypeInfosCell CelluleDate(int32_t i) {
  TypeInfosCell cellule;
  cellule.CreateDate(DateEvenement(i), TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures}, 0);
  cellule.FCellPos = QPoint(1, i + 1);
  return cellule;
}

TypeInfosCell CelluleNiveau(int32_t i) {
  TypeInfosCell cellule;
  cellule.CreateImage(QString::fromUtf16(Images[i % 3]), TAlignment::taCenter, QString::fromUtf16(Niveaux[i % 3]),
                      TVerticalAlignment::taVerticalCenter);
  cellule.FCellPos = QPoint(2, i + 1);
  return cellule;
}

TypeInfosCell CelluleMessage(int32_t i) {
  TypeInfosCell cellule;
  cellule.CreateStd(u"Evénement %1"_s.arg(i), TAlignment::taLeftJustify, QString());
  cellule.FCellPos = QPoint(3, i + 1);
  return cellule;
}

// The event log's list: its three columns "Date", "Niveau" and "Message" and their cells.
class TJournalEssai : public TGenStatsObjectSansListe {
 public:
  TJournalEssai() {
    const QString titres[] = {u"Date"_s, u"Niveau"_s, u"Message"_s};
    for (int32_t c = 0; c < 3; ++c) {
      auto colonne = CreerUnique<TInfoColonne>();
      colonne->CreateTitre(u"col%1"_s.arg(c + 1), QString(), titres[c], 100, QString());
      for (int32_t i = 0; i < NombreEvenements; ++i)
        *colonne->FStatInfosCell << (c == 0 ? CelluleDate(i) : c == 1 ? CelluleNiveau(i) : CelluleMessage(i));
      colonne->FStatTypeCell = c == 0 ? TypeDrawCell::dwDate : c == 1 ? TypeDrawCell::dwImage : TypeDrawCell::dwTexte;
      FColonnes.push_back(std::move(colonne));
    }
  }
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1, QString& ANomTri2) override {
    AColonnes.clear();
    for (const auto& colonne : FColonnes) AColonnes.push_back(colonne.get());
    ANomTri1 = u"col1"_s;
    ANomTri2.clear();
  }
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override {
    return AIndex >= 1 && AIndex <= 3 ? FColonnes[static_cast<size_t>(AIndex - 1)].get() : nullptr;
  }
  QString LibelleCellule(const TListCoord& ACell) override {
    return QString(QChar(u'A' + ACell.X - 1)) + QString::number(ACell.Y);
  }
  // The user selects the whole column ANumero (from 1), as through its lettered header.
  void SelectionnerColonne(int32_t ANumero) {
    for (const auto& colonne : FColonnes) colonne->Selected = false;
    TAbstractInfoColonneBase* colonne = FColonnes[static_cast<size_t>(ANumero - 1)].get();
    colonne->Selected = true;
    const QList<TypeInfosCell> cellules = *colonne->FStatInfosCell;
    SetCells(-1, &cellules);
  }
  IPtr<IInterface> Interface() { return IPtr<IInterface>(static_cast<IDataSourceListe*>(this)); }

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
};

// The statistics window as the list opens it beside itself.
class StatistiquesLisibles : public ::testing::Test {
 protected:
  StatistiquesLisibles() : Fenetre(nullptr, Journal.Interface()) {
    Fenetre.resize(699, 376);
    Fenetre.show();
    QCoreApplication::processEvents();
  }
  void Selectionner(int32_t AColonne) {
    Journal.SelectionnerColonne(AColonne);
    Fenetre.Actualiser();
    QCoreApplication::processEvents();
  }
  QStringList LibellesCamembert() {
    QStringList libelles;
    TSerie* valeurs = Fenetre.FormCamembert()->PieGraph->Values();
    for (int32_t i = 0; i < valeurs->Count(); ++i) libelles << valeurs->Items(i)->ValName;
    return libelles;
  }
  TJournalEssai Journal;
  TFormSkinListeStats Fenetre;
};

TEST_F(StatistiquesLisibles, LeCamembertDUneColonneDImagesPorteLesTextesQueLaListeMontre) {
  Selectionner(2);
  EXPECT_EQ(LibellesCamembert(), (QStringList{u"Information"_s, u"Avertissement"_s, u"Erreur"_s}));
  TFormGenerationStatistiquesListe& camembert = *Fenetre.FormCamembert();
  const QString lu = camembert.PieGraph->accessibleName();
  EXPECT_FALSE(lu.contains(u"Evenement"_s)) << lu.toStdString();
  // The slice's rows list the same text.
  TGraphValue* erreur = camembert.PieGraph->Values()->Items(2);
  camembert.PieGraphValueClick(erreur);
  EXPECT_EQ(camembert.LignesValeurs(), (QList<QPair<QString, int32_t>>{{u"Erreur"_s, 4}}));
  EXPECT_EQ(camembert.LblValues->text(), u"Valeurs de Erreur");
  // The bars of the chart tab too.
  TSerie* barres = Fenetre.FormPointHisto()->QzGraphique->Series().Items(0);
  QStringList noms;
  for (int32_t i = 0; i < barres->Count(); ++i) noms << barres->Items(i)->ValName;
  EXPECT_EQ(noms, (QStringList{u"Information"_s, u"Avertissement"_s, u"Erreur"_s}));
}

TEST_F(StatistiquesLisibles, LesDatesSeGroupentParJourEntierDansLOrdreDuCalendrier) {
  Selectionner(1);
  EXPECT_EQ(LibellesCamembert(), (QStringList{u"01/03/2024"_s, u"02/03/2024"_s}));
  const QList<TGroupedValues>& groupes = *Journal.GetGroupedValues();
  ASSERT_EQ(groupes.size(), 2);
  EXPECT_EQ(groupes[0].FValue, 8);
  EXPECT_EQ(groupes[1].FValue, 4);
}

TEST_F(StatistiquesLisibles, LeNuageDonneUnPointParLigneSurUnAxeDeDatesDistinctesEtRegulieres) {
  Selectionner(1);
  TFormGenerationGraphiquePointHisto& onglet = *Fenetre.FormPointHisto();
  Fenetre.PageCtrlStats->setCurrentWidget(Fenetre.TSHistoBase);
  QCoreApplication::processEvents();
  TGraphiqueNuage& graphe = *onglet.QzGraphique;
  QImage image(graphe.width(), graphe.height(), QImage::Format_RGB32);
  {
    TCanvasPeintre canevas(image);
    graphe.SetCanvasExterne(&canevas);
    graphe.DessinerSurCanvasExterne();
    graphe.SetCanvasExterne(nullptr);
  }
  // Twelve rows, twelve points, each at a place of its own, left to right in the order of their dates.
  std::vector<std::pair<double, int32_t>> points;
  for (int32_t s = 0; s < graphe.Series().Count(); ++s)
    for (int32_t i = 0; i < graphe.Series().Items(s)->Count(); ++i) {
      const TGraphValue* valeur = graphe.Series().Items(s)->Items(i);
      points.emplace_back(valeur->ValDouble, valeur->ValRect.Left);
    }
  ASSERT_EQ(points.size(), static_cast<size_t>(NombreEvenements));
  std::sort(points.begin(), points.end());
  for (size_t k = 1; k < points.size(); ++k)
    EXPECT_LT(points[k - 1].second, points[k].second) << "the " << k << "th and the next date share a column";
  EXPECT_TRUE(graphe.PointsSuperposes().empty());
  // The axis: distinct dates at one step, written with their time as the list writes it.
  const QStringList libelles = onglet.LibellesOrdonnees();
  const std::string lus = libelles.join(u" | ").toStdString();
  ASSERT_GE(libelles.size(), 5) << lus;
  EXPECT_EQ(QSet<QString>(libelles.begin(), libelles.end()).size(), libelles.size()) << lus;
  const QList<double>& graduations = graphe.OrdTicks();
  for (qsizetype k = 2; k < graduations.size(); ++k)
    EXPECT_NEAR(graduations[k] - graduations[k - 1], graduations[1] - graduations[0], 1e-9);
  EXPECT_NEAR(graduations[1] - graduations[0], 6.0 / 24, 1e-9) << "33 hours in steps of 6";
  TypeInfosCell premiere;
  premiere.CreateDate(EncodeDate(2024, 3, 1), TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures}, 0);
  EXPECT_EQ(libelles.first(), premiere.ToString(TypeInfoCellExport::iceStat)) << "a tick on a whole quarter of a day";
  EXPECT_TRUE(graphe.accessibleName().contains(libelles.last())) << graphe.accessibleName().toStdString();
}

TEST_F(StatistiquesLisibles, LOngletNumeriqueMontreChaqueChiffreEntier) {
  Selectionner(1);
  Fenetre.PageCtrlStats->setCurrentWidget(Fenetre.TSFunc);
  QCoreApplication::processEvents();
  TTalmeoListe* grille = Fenetre.FormFonctions()->ListeFunc->Grille();
  ASSERT_EQ(grille->ColCount(), 2);
  TPoliceCanevas police;
  InitialiserPolice(&police, TFontStyles{TFontStyle::fsBold}, grille->TaillePoliceCellule(), clBlack);
  police.PixelsPerInch = grille->PPI();
  const QFontMetrics mesure(police.VersQFont());
  int32_t lus = 0;
  for (int32_t c = 0; c < grille->ColCount(); ++c)
    for (int32_t r = grille->FixedRows(); r < grille->RowCount(); ++r) {
      TypeInfosCell infos;
      if (!grille->InfosCelluleColonne(c, r, TRect(), infos) || infos.ColSpan > 1) continue;
      const QString texte = infos.ToString(TypeInfoCellExport::iceDefault);
      EXPECT_GE(grille->GetColWidths(c), mesure.horizontalAdvance(texte) + 2 * grille->MargeCellule())
          << "column " << c << ": " << texte.toStdString();
      ++lus;
    }
  EXPECT_GE(lus, 10);
  // The minimum reads the first event's date and time whole.
  const QString lu = Fenetre.FormFonctions()->TexteAccessible();
  EXPECT_TRUE(lu.contains(CelluleDate(0).ToString(TypeInfoCellExport::iceStat))) << lu.toStdString();
}

// ---- The ticks of an axis of dates

TEST(GraduationsDates, UnPasDuCalendrierQuiDonneAssezDIntervalles) {
  const double jour = EncodeDate(2024, 3, 1);
  const struct {
    const char* Nom;
    double Min, Max, Pas, Premiere;
  } cas[] = {
      {"33 heures", jour + 0.5 / 24, jour + 33.5 / 24, 6.0 / 24, jour},
      {"une heure", jour + 10.0 / 24, jour + 11.0 / 24, 10.0 / 1440, jour + 10.0 / 24},
      {"dix jours", jour, jour + 10, 2, jour},
      {"deux mois", jour, jour + 61, 7, EncodeDate(2024, 2, 26)},
      {"deux ans", jour, EncodeDate(2026, 3, 1), 3 * 30.4375, EncodeDate(2024, 1, 1)},
      {"trente ans", jour, EncodeDate(2054, 3, 1), 60 * 30.4375, EncodeDate(2020, 1, 1)},
  };
  for (const auto& c : cas) {
    double mini = c.Min, maxi = c.Max;
    QList<double> graduations;
    EXPECT_NEAR(CalculerGraduationsDates(mini, maxi, graduations, 5, true), c.Pas, 1e-9) << c.Nom;
    ASSERT_FALSE(graduations.isEmpty()) << c.Nom;
    EXPECT_NEAR(graduations.first(), c.Premiere, 1e-9) << c.Nom;
    EXPECT_LE(mini, c.Min) << c.Nom;
    EXPECT_GE(maxi, c.Max) << c.Nom;
    EXPECT_GE(graduations.last(), c.Max) << c.Nom;
    EXPECT_GE(graduations.size(), 6) << c.Nom;
    EXPECT_LE(graduations.size(), 16) << c.Nom;
    for (qsizetype k = 1; k < graduations.size(); ++k) EXPECT_LT(graduations[k - 1], graduations[k]) << c.Nom;
  }
  double mini = jour, maxi = jour;
  QList<double> aucune;
  EXPECT_EQ(CalculerGraduationsDates(mini, maxi, aucune, 5, true), 0);
  EXPECT_TRUE(aucune.isEmpty());
}

}  // namespace TestStatistiquesLisiblesNs
