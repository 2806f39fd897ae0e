// The month calendar, its drop-down and the date edit in a French locale: the grid of a month and its HTML, the
// forbidden weekdays and days, the month list of a range, the year spin's limits, clicks in the grid, the date
// edit's mask, its four refusal messages, typing in an empty field, the bounds, and where the calendar drops.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"
#include "Dialogues/Saisies/FrameSaisieDiverse.h"
#include "Objets/ObjetInterfacable.h"
#include "OutilsChamps.h"
#include "OutilsMinuteries.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {

// Tests the calendar at three levels: the functions that build the month grid, read dates and
// place the drop-down, the month calendar as a widget, and the date edit that opens it. Grid tests
// read the HTML back through the cell ids, which are whole day numbers and so compare directly
// with the dates made here. Widget tests share a fixture that fixes the locale, the clock and the
// parent window. A calendar opened by the edit hands over its date on a day click or Return, and
// drops it on Escape, a foreign key or deactivation.
TDateTime Jour(int AAnnee, int AMois, int AJour) { return EncodeDate(AAnnee, AMois, AJour); }

// The ids of the day cells, in the order of the HTML.
QList<int32_t> IdsCellules(const QString& AHtml) {
  // The pattern keeps the digits of each id, so the list holds day numbers such as 45383 for 1
  // April 2024. Header cells carry no id and are left out.
  QList<int32_t> ids;
  static const QRegularExpression motif(QStringLiteral("<td id=\"(\\d+)\""));
  for (auto it = motif.globalMatch(AHtml); it.hasNext();) ids << it.next().captured(1).toInt();
  return ids;
}

// The HTML of one day's cell.
QString CelluleDe(const QString& AHtml, TDateTime AJour) {
  // The closing quote makes the id match whole, so 4538 cannot find 45380. The result stops just
  // before the cell's closing tag, and is empty when the grid does not show the day.
  const qsizetype debut = AHtml.indexOf(QStringLiteral("<td id=\"%1\"").arg(JourEntier(AJour)));
  return debut < 0 ? QString() : AHtml.mid(debut, AHtml.indexOf(QStringLiteral("</td>"), debut) - debut);
}

// The order matters on both sides. The base fixture is set up first and torn down last, and the
// French locale is in place before the window and its controls are built, since names, masks and
// messages are expected in French. The previous default locale is kept in FLocale because
// setDefault acts on the whole process.
class FixtureCalendrier : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    FLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(400, 300)));
  }
  void TearDown() override {
    // Done while the window still exists; deleting FFiche then deletes the controls it owns.
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    // An empty list drops the monitor that the drop-down test installs, so it does not shape later
    // placements.
    DefinirMoniteurs({});
    QLocale::setDefault(FLocale);
    FixtureMinuteriesManuelles::TearDown();
  }
  // Sets only the date and the present moment, which comes from the fixture's clock; the first
  // weekday and the restrictions keep their defaults until a test overrides them.
  TypeParametresGrille Grille(TDateTime ADate) {
    TypeParametresGrille p;
    p.Date = ADate;
    p.Maintenant = FHorloge.Maintenant();
    return p;
  }
  // The field belongs to FFiche, which deletes it in TearDown, so tests hold a plain pointer and
  // must not free it.
  TQzEditDateCalendar* ChampDate() {
    auto* champ = new TQzEditDateCalendar(FFiche.get());
    MontrerChampActif(FFiche.get(), champ);
    return champ;
  }
  // 09/12/2025 at noon.
  THorlogeFactice FHorloge{1000000, 46000.5};
  std::unique_ptr<QWidget> FFiche;
  QLocale FLocale;
};

using GrilleCalendrier = FixtureCalendrier;

TEST_F(GrilleCalendrier, UnMoisCommencantLeDernierJourDeLaGrilleMontreLePremierEnFinDePremiereLigne) {
  // September 2024 starts on a Sunday.
  const QList<int32_t> ids = IdsCellules(ConstruireHtmlGrille(Grille(Jour(2024, 9, 15)), QLocale()));
  // Fatal, because the checks below index the list directly.
  ASSERT_EQ(ids.size(), NombreCellulesGrille);
  EXPECT_EQ(ids[6], JourEntier(Jour(2024, 9, 1)));
  EXPECT_EQ(ids[0], JourEntier(Jour(2024, 8, 26)));
  // Each cell is one day after the one before, so the grid has no gap or repeat where August meets
  // September.
  for (int i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

TEST_F(GrilleCalendrier, UnMoisCommencantLePremierJourDeLaGrilleMontreAussiLeMoisPrecedent) {
  // April 2024 starts on a Monday: the 1st opens the second row.
  const QString html = ConstruireHtmlGrille(Grille(Jour(2024, 4, 10)), QLocale());
  EXPECT_TRUE(html.contains(QStringLiteral("<td id=\"45383\"")));
  EXPECT_EQ(IdsCellules(html).indexOf(45383), 7);
  // A month that opens on the first weekday still gets a full row of the month before: the grid
  // starts seven days before Monday 1 April, on 25 March, which puts the 1st at index 7.
  EXPECT_EQ(PremiereCelluleGrille(Jour(2024, 4, 10), TbsDaysOfWeek::Mon), Jour(2024, 3, 25));
}

TEST_F(GrilleCalendrier, UnJourDeLaSemaineInterditEstGriseDansLEnteteEtLesCellules) {
  TypeParametresGrille p = Grille(Jour(2024, 4, 10));
  p.Restrictions.Interdits.InterdireJour(static_cast<uint8_t>(TbsDaysOfWeek::Sat));
  const QString html = ConstruireHtmlGrille(p, QLocale());
  // The header writes the grey as a decimal number and the cells write it in hexadecimal. They are
  // the same colour: 226 * 65536 + 226 * 256 + 226 = 14869218, and 226 is E2. The count of one
  // shows that no other weekday is greyed.
  EXPECT_EQ(html.count(QStringLiteral("<td style=\"color: 14869218;\">")), 1);
  EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"color: 14869218;\">sam.</td>")));
  const QString samedi = CelluleDe(html, Jour(2024, 4, 13));
  const QString vendredi = CelluleDe(html, Jour(2024, 4, 12));
  EXPECT_TRUE(samedi.contains(QStringLiteral("color: #E2E2E2;"))) << samedi.toStdString();
  EXPECT_FALSE(vendredi.contains(QStringLiteral("#E2E2E2"))) << vendredi.toStdString();
}

TEST_F(GrilleCalendrier, LEnteteCommenceParLePremierJourChoisi) {
  TypeParametresGrille p = Grille(Jour(2024, 4, 10));
  p.PremierJour = TbsDaysOfWeek::Sun;
  const QString html = ConstruireHtmlGrille(p, QLocale());
  EXPECT_TRUE(html.startsWith(
      QStringLiteral("<table style=\"width: 100%; text-align: center;\"><tr>"
                     "<td style=\"color: black;\">dim.</td><td style=\"color: black;\">lun.</td>")))
      << html.left(200).toStdString();
  // April 2024 starts on a Monday: in a Sunday-first grid it is the second cell.
  EXPECT_EQ(IdsCellules(html).indexOf(45383), 1);
}

// The added 0.75 is 18:00. The cell is found by whole day, so a date with a time must highlight
// the same cell as midnight, and only that one.
TEST_F(GrilleCalendrier, LaDateChoisieEstSurligneeQuelleQueSoitSonHeure) {
  const TDateTime date = Jour(2024, 4, 10) + 0.75;
  const QString html = ConstruireHtmlGrille(Grille(date), QLocale());
  EXPECT_TRUE(CelluleDe(html, Jour(2024, 4, 10)).contains(QStringLiteral("background-color:#0175E4")));
  EXPECT_EQ(html.count(QStringLiteral("background-color:#0175E4")), 1);
}

TEST_F(GrilleCalendrier, AujourdhuiEstEncadreEtLesJoursHorsDuMoisEnItalique) {
  const TDateTime aujourdhui = std::trunc(FHorloge.Maintenant());
  // The chosen date is three days after today, 12 December against the 9th, so today's frame is
  // tested on a cell that is not also the selected one.
  const QString html = ConstruireHtmlGrille(Grille(aujourdhui + 3), QLocale());
  EXPECT_TRUE(CelluleDe(html, aujourdhui).contains(QStringLiteral("border: 1px #6B6E77 solid;")));
  // December 2025 starts on a Monday, so the first cell is 24 November, outside the month.
  EXPECT_TRUE(CelluleDe(html, PremiereCelluleGrille(aujourdhui, TbsDaysOfWeek::Mon)).contains(u"font-style:italic"));
}

// Weekdays are numbered from 0 to 6, with Saturday as 6, and larger numbers are ignored. A period
// works on whole days: its start at noon still forbids 1 May from midnight, and its last day is
// forbidden up to its end, here checked at 3 May + 0.9.
TEST(JoursInterdits, UnJourAuDelaDeSamediNeChangeRienEtUnePeriodeCompteSesDeuxBouts) {
  TJoursInterdits interdits;
  interdits.InterdireJour(7);
  interdits.InterdireJour(200);
  EXPECT_TRUE(interdits.JoursInterdits.EstVide());
  interdits.InterdirePeriode(Jour(2024, 5, 1) + 0.5, Jour(2024, 5, 3));
  EXPECT_TRUE(interdits.EstJourInterdit(Jour(2024, 5, 1)));
  EXPECT_TRUE(interdits.EstJourInterdit(Jour(2024, 5, 3) + 0.9));
  EXPECT_FALSE(interdits.EstJourInterdit(Jour(2024, 5, 4)));
  // 4 May 2024 is a Saturday, so the day just found allowed becomes forbidden by its weekday
  // alone.
  interdits.InterdireJour(6);
  EXPECT_TRUE(interdits.EstJourInterdit(Jour(2024, 5, 4)));
}

TEST_F(GrilleCalendrier, LaListeDUnePlageTientTousSesMoisAvecLeurAnnee) {
  const QList<TDateTime> mois = MoisDeLaListe(Jour(2024, 6, 1), Jour(2024, 3, 15), Jour(2025, 9, 20), true);
  // March to December 2024 gives 10 months and January to September 2025 gives 9. The bounds fall
  // in mid-month, yet both their months are listed, each by its first day.
  ASSERT_EQ(mois.size(), 19);
  EXPECT_EQ(mois.first(), Jour(2024, 3, 1));
  EXPECT_EQ(mois.last(), Jour(2025, 9, 1));
  EXPECT_EQ(NomMoisListe(QLocale(), mois.first(), true), QStringLiteral("mars 2024"));
  // March 2024 is index 0, so December is 9 and January 2025 is 10. A miss has two values, -1
  // before the list and -2 after it, so callers must not test for -1 alone.
  EXPECT_EQ(IndexMois(mois, 2025, 1), 10);
  EXPECT_EQ(IndexMois(mois, 2026, 1), -2);
  EXPECT_EQ(IndexMois(mois, 2023, 1), -1);
  // Outside the range mode: the months of the year within the bounds, without years.
  EXPECT_EQ(MoisDeLaListe(Jour(2024, 6, 1), Jour(2024, 3, 15), Jour(2025, 9, 20), false).size(), 10);
  EXPECT_EQ(NomMoisListe(QLocale(), mois.first(), false), QStringLiteral("mars"));
}

// The separator and the year to assume are passed in, so these cases need neither the locale nor
// the fixture. Two parts are read as day and month in the order of the format, with 2025 as the
// year. Two-digit years go to either century: 24 becomes 2024 and 80 becomes 1980. Spaces before a
// digit are accepted, while a missing part, a fourth part, a five-digit year or another separator
// is refused.
TEST(LectureDates, LesTroisOrdresEtLesTextesQuiNeSontPasDesDates) {
  struct Cas {
    const char* Texte;
    const char* Format;
    bool Lu;
    TDateTime Attendu;
  };
  const Cas cas[] = {
      {"15/08/2024", "dd/mm/yyyy", true, Jour(2024, 8, 15)},
      {" 1/ 8/2024", "dd/mm/yyyy", true, Jour(2024, 8, 1)},
      {"08/15/2024", "mm/dd/yyyy", true, Jour(2024, 8, 15)},
      {"2024/08/15", "yyyy/mm/dd", true, Jour(2024, 8, 15)},
      {"15/08", "dd/mm/yyyy", true, Jour(2025, 8, 15)},
      {"08/15", "yyyy/mm/dd", true, Jour(2025, 8, 15)},
      {"15/08/24", "dd/mm/yyyy", true, Jour(2024, 8, 15)},
      {"15/08/80", "dd/mm/yyyy", true, Jour(1980, 8, 15)},
      {"30/02/2024", "dd/mm/yyyy", false, 0},
      {"15/08/", "dd/mm/yyyy", false, 0},
      {"15", "dd/mm/yyyy", false, 0},
      {"1/2/3/4", "dd/mm/yyyy", false, 0},
      {"15/08/20245", "dd/mm/yyyy", false, 0},
      {"15.08.2024", "dd/mm/yyyy", false, 0},
      {"", "dd/mm/yyyy", false, 0},
      {"00/00/0000", "dd/mm/yyyy", false, 0},
  };
  for (const Cas& c : cas) {
    // Starts at -1, which no case expects, so an accepted text whose date was not written fails
    // the comparison below.
    TDateTime date = -1;
    EXPECT_EQ(LireDateSelonFormat(QString::fromLatin1(c.Texte), QString::fromLatin1(c.Format), u'/', date, 2025), c.Lu)
        << c.Texte;
    // After a refusal the content of date is not checked: the returned flag alone tells whether it
    // may be used.
    if (c.Lu) {
      EXPECT_EQ(date, c.Attendu) << c.Texte;
    }
  }
}

// The arguments are the field's corner, the field's size, the calendar's size and the work area.
// The first case drops below: 100 + 20 = 120. In the second, 620 + 180 = 800 passes the bottom at
// 700, so the calendar goes above, at 600 - 180 = 420. In the third, 900 + 200 = 1100 passes the
// right edge at 1000, so the right edges are aligned: 900 + 120 - 200 = 820.
TEST(PlacementCalendrier, DessousSaufPresDuBasEtAligneADroitePresDuBordDroit) {
  const TRect zone{0, 0, 1000, 700};
  EXPECT_EQ(PositionCalendrier({100, 100}, {120, 20}, {200, 180}, zone), QPoint(100, 120));
  EXPECT_EQ(PositionCalendrier({100, 600}, {120, 20}, {200, 180}, zone), QPoint(100, 420));
  EXPECT_EQ(PositionCalendrier({900, 100}, {120, 20}, {200, 180}, zone), QPoint(820, 120));
}

using MoisCalendrier = FixtureCalendrier;

TEST_F(MoisCalendrier, UnePlageListeSesDixNeufMoisEtCacheLAnnee) {
  // On the stack although it has a parent: it is destroyed at the end of the test body, before
  // TearDown deletes FFiche, and so is never deleted twice. The other month tests rely on the same
  // order.
  TQzMonthCalendar calendrier(FFiche.get());
  calendrier.SetTodayDefault(false);
  calendrier.SetDateMin(Jour(2024, 3, 15));
  calendrier.SetDateMax(Jour(2025, 9, 20));
  calendrier.SetDate(Jour(2024, 6, 1));
  calendrier.SetModeAffichageMois(TypeModeAffichageMois::MAM_TousEntreMinEtMax);
  FFiche->show();
  calendrier.show();
  ASSERT_EQ(calendrier.ListeMois()->count(), 19);
  EXPECT_EQ(calendrier.ListeMois()->itemText(0), QStringLiteral("mars 2024"));
  EXPECT_EQ(calendrier.ListeMois()->itemText(18), QStringLiteral("septembre 2025"));
  // June 2024 is three months after March, the first item.
  EXPECT_EQ(calendrier.ListeMois()->currentIndex(), 3);
  // The items carry their year in this mode, so the separate year field is hidden.
  EXPECT_TRUE(calendrier.Annee()->isHidden());
  // Choosing a month in the list moves the date there.
  calendrier.ListeMois()->setCurrentIndex(12);
  // Item 12 is March 2025, one year after item 0.
  EXPECT_EQ(calendrier.Date(), Jour(2025, 3, 1));
}

TEST_F(MoisCalendrier, UneAnneeTapeeHorsDesLimitesNeDeplaceRienEtUneAutreChangeLAnnee) {
  TQzMonthCalendar calendrier(FFiche.get());
  calendrier.SetTodayDefault(false);
  // Without a lower bound the spin lets any year in; the calendar takes none before 1761.
  calendrier.SetDateMin(0);
  calendrier.SetDate(Jour(2024, 6, 12));
  FFiche->show();
  calendrier.show();
  EXPECT_FALSE(calendrier.Annee()->isHidden());
  EXPECT_EQ(calendrier.ListeMois()->count(), 12);
  // A refused year leaves the whole date alone; an accepted one changes the year and keeps the day
  // and month, so 12 June 2024 becomes 12 June 2026.
  calendrier.Annee()->SetValue(1760);
  EXPECT_EQ(calendrier.Date(), Jour(2024, 6, 12));
  calendrier.Annee()->SetValue(2026);
  EXPECT_EQ(calendrier.Date(), Jour(2026, 6, 12));
  // Without the range mode the list holds the twelve months, so June is index 5.
  EXPECT_EQ(calendrier.ListeMois()->currentIndex(), 5);
}

TEST_F(MoisCalendrier, UnClicSurUnJourDuMoisSuivantLeChoisitEtChangeDeMois) {
  TQzMonthCalendar calendrier(FFiche.get());
  calendrier.SetTodayDefault(false);
  calendrier.SetDate(Jour(2024, 2, 15));
  int clics = 0;
  calendrier.OnNumberClick = [&](QObject*) { ++clics; };
  FFiche->show();
  calendrier.show();
  // The zone is painted before the cell's rectangle is asked for, and the rectangle must not be
  // empty, or the click below would have no target.
  calendrier.Zone()->Repaint();
  // February 2024 starts on a Thursday: the last row runs from 4 to 10 March.
  const QRect cellule = calendrier.RectJour(Jour(2024, 3, 5));
  ASSERT_FALSE(cellule.isEmpty());
  QTest::mouseClick(calendrier.Zone(), Qt::LeftButton, {}, cellule.center());
  EXPECT_EQ(calendrier.Date(), Jour(2024, 3, 5));
  EXPECT_EQ(clics, 1);
  // The click moves the month list too: choosing a day of the trailing row turns the page to
  // March.
  EXPECT_EQ(calendrier.ListeMois()->currentText(), QStringLiteral("mars"));
}

TEST_F(MoisCalendrier, UnJourInterditIgnoreLesClicsEtLeSurvol) {
  TQzMonthCalendar calendrier(FFiche.get());
  calendrier.SetTodayDefault(false);
  calendrier.SetDate(Jour(2024, 4, 10));
  calendrier.InterdireJour(static_cast<uint8_t>(TbsDaysOfWeek::Sat));
  FFiche->show();
  calendrier.show();
  calendrier.Zone()->Repaint();
  const QRect samedi = calendrier.RectJour(Jour(2024, 4, 13));
  ASSERT_FALSE(samedi.isEmpty());
  QTest::mouseMove(calendrier.Zone(), samedi.center());
  // A forbidden day gets no hover rectangle, and the click that follows leaves the date on the
  // 10th.
  EXPECT_TRUE(calendrier.Zone()->RectSurvol().isEmpty());
  QTest::mouseClick(calendrier.Zone(), Qt::LeftButton, {}, samedi.center());
  EXPECT_EQ(calendrier.Date(), Jour(2024, 4, 10));
  // The allowed neighbour is the control: it shows that hovering does work, so the empty rectangle
  // above comes from the ban and not from a mouse move that went unseen.
  const QRect vendredi = calendrier.RectJour(Jour(2024, 4, 12));
  QTest::mouseMove(calendrier.Zone(), vendredi.center());
  EXPECT_EQ(calendrier.Zone()->RectSurvol(), vendredi);
}

TEST_F(MoisCalendrier, IGestionCalendrierSeTrouveParSonIdentifiant) {
  TQzMonthCalendar calendrier(FFiche.get());
  void* gestion = nullptr;
  ASSERT_EQ(calendrier.QueryInterface(IGestionCalendrier::IID, &gestion), S_OK);
  // The void pointer must be cast to the very interface that was asked for. The value 7 is outside
  // the weekdays, so the call goes through the interface and leaves the set empty.
  static_cast<IGestionCalendrier*>(gestion)->InterdireJour(7);
  EXPECT_TRUE(calendrier.JoursInterdits().EstVide());
  // The identifiers are compared as text because interfaces are looked up by them: a changed digit
  // would break every caller that holds the old value.
  EXPECT_EQ(IGestionCalendrier::IID.EnChaine(), QStringLiteral("{8ED1C7BE-EA83-47CD-B60F-952B7C235967}"));
  EXPECT_EQ(IPersonnalisationCalendrier::IID.EnChaine(), QStringLiteral("{1FA92DA2-BDFF-4448-9CE2-A1A3DE819E3C}"));
}

// Forbids Sundays through the calendar it is attached to, marks the 10th of the shown month and frames every day.
class TPersonnalisationEssai : public TObjetInterfacable, public IPersonnalisationCalendrier {
  ORQ_INTERFACES(TPersonnalisationEssai, TObjetInterfacable, IPersonnalisationCalendrier)
 public:
  // Freed with its last reference, so it is held through IPtr and is not placed on the stack.
  TPersonnalisationEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AttacherCalendrier(IGestionCalendrier* AGestion) override {
    AGestion->InterdireJour(static_cast<uint8_t>(TbsDaysOfWeek::Sun));
  }
  void RemplirDatesMarquees(TDateTime ADebut, TDateTime AFin, TypeDatesMarquees& ADates,
                            const TypeStyleDateMarquees& AStyleDefaut) override {
    // Kept so that the test can check which days the calendar asked about.
    Bornes = {ADebut, AFin};
    TypeStyleDateMarquees style = AStyleDefaut;
    style.StyleJour = TFontStyles{TFontStyle::fsBold};
    // ADebut is the first cell, one to seven days before the 1st, so a week later is always within
    // the shown month. For April 2024, 25 March + 7 is 1 April, and nine days after the 1st is the
    // 10th.
    ADates.insert(JourEntier(PremierDuMois(ADebut + 7) + 9), style);
  }
  // Sets the framing option alone; the two other values stay as the caller passed them.
  void LireOptions(double&, bool& AEncadrerJours, bool&) override { AEncadrerJours = true; }
  QPair<TDateTime, TDateTime> Bornes;
};

TEST_F(MoisCalendrier, UnePersonnalisationInterditMarqueEtEncadreParSesInterfaces) {
  TQzMonthCalendar calendrier(FFiche.get());
  calendrier.SetTodayDefault(false);
  IPtr<TPersonnalisationEssai> essai = CreerInterface<TPersonnalisationEssai>();
  // The calendar receives its own reference, while essai keeps one so that Bornes can be read
  // afterwards.
  calendrier.SetPersonnalisationCalendrier(IPtr<IPersonnalisationCalendrier>(essai.get()));
  calendrier.SetDate(Jour(2024, 4, 3));
  EXPECT_TRUE(calendrier.JoursInterdits().Contient(TbsDaysOfWeek::Sun));
  // The bounds are the first and last cells of the grid, not of the month: 25 March to 5 May is 42
  // days, both ends included. They are already up to date before ConstruireHtml is called.
  EXPECT_EQ(essai->Bornes.first, Jour(2024, 3, 25));
  EXPECT_EQ(essai->Bornes.second, Jour(2024, 5, 5));
  const QString html = calendrier.ConstruireHtml();
  const QString marque = CelluleDe(html, Jour(2024, 4, 10));
  EXPECT_TRUE(marque.contains(QStringLiteral("border=\"1\""))) << marque.toStdString();
  EXPECT_TRUE(marque.contains(QStringLiteral("font-weight:bold"))) << marque.toStdString();
  // The 11th is not marked, so its border comes from the framing option alone.
  EXPECT_TRUE(CelluleDe(html, Jour(2024, 4, 11)).contains(QStringLiteral("border: 1px #E2E2E2 solid;")));
}

using EditDateCalendrier = FixtureCalendrier;

TEST_F(EditDateCalendrier, LeMasqueLeFormatEtLeTexteVideSuiventLOrdreFrancais) {
  TQzEditDateCalendar* champ = ChampDate();
  // The last part of the mask is the character shown for an empty position. It is 0 here, which is
  // why an empty field reads 00/00/0000 and not blanks.
  EXPECT_EQ(champ->EditMask(), QStringLiteral("!90\\/90\\/0000;1;0"));
  EXPECT_EQ(champ->FormatDate(), QStringLiteral("dd/mm/yyyy"));
  EXPECT_EQ(champ->TexteVideDate(), QStringLiteral("00/00/0000"));
  // A new field starts on the day of the fixture's clock, without its noon.
  EXPECT_EQ(champ->Date(), Jour(2025, 12, 9));
  EXPECT_EQ(champ->text(), QStringLiteral("09/12/2025"));
  EXPECT_EQ(champ->TexteBouton(), QString(QChar(0xF073)));
}

// Each text is built to meet one refusal: 30 February does not exist, 15 August is before the
// lower bound, 5 October 2024 is a Saturday, and 11 November is a Monday within the bounds but
// forbidden by date. A refusal changes neither the date nor the event count.
TEST_F(EditDateCalendrier, ChaqueRefusDonneSonMessageEtGardeLaDate) {
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetDateMin(Jour(2024, 9, 1));
  champ->SetDateMax(Jour(2025, 6, 30));
  champ->SetDate(Jour(2024, 10, 1));
  champ->SetJoursInterdits(TbsDaysOfWeeks{TbsDaysOfWeek::Sat});
  champ->InterdireDate(Jour(2024, 11, 11));
  struct Cas {
    const char* Texte;
    QString Message;
  };
  const Cas cas[] = {
      {"30/02/2024", QStringLiteral("Ce format de date n'est pas valide")},
      {"15/08/2024", QStringLiteral("La date doit être comprise entre 01/09/2024 et 30/06/2025")},
      {"05/10/2024", QStringLiteral("Ce jour de la semaine (samedi) n'est pas autorisé")},
      {"11/11/2024", QStringLiteral("Cette date ne fait pas partie des dates autorisées")},
  };
  int changements = 0;
  champ->OnDateChange = [&](QObject*) { ++changements; };
  for (const Cas& c : cas) {
    champ->SetValeur(QString::fromLatin1(c.Texte));
    EXPECT_EQ(TexteInfoBulle(champ), c.Message) << c.Texte;
    EXPECT_EQ(champ->Date(), Jour(2024, 10, 1)) << c.Texte;
  }
  EXPECT_EQ(changements, 0);
  // The day after the forbidden date passes every check, so the event counter is shown to work.
  champ->SetValeur(QStringLiteral("12/11/2024"));
  EXPECT_EQ(champ->Date(), Jour(2024, 11, 12));
  EXPECT_EQ(changements, 1);
}

TEST_F(EditDateCalendrier, UneAnneeAvant1900NeChangeRienEtUnChampVideGardeLePremierChiffreTape) {
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetValeur(QStringLiteral("15/08/1850"));
  EXPECT_EQ(champ->Date(), Jour(2025, 12, 9));
  // This refusal is silent: unlike the four others it shows no message.
  EXPECT_EQ(TexteInfoBulle(champ), QString());
  // Zero stands for no date, and the field then shows its empty text.
  champ->SetDate(0);
  EXPECT_EQ(champ->text(), QStringLiteral("00/00/0000"));
  EXPECT_EQ(champ->Date(), 0);
  champ->setCursorPosition(0);
  QTest::keyClick(champ, Qt::Key_1);
  // The digit replaces the first zero only. The other zeros stay as fillers, and the next digits
  // overwrite them past the slashes until the text is a full date.
  EXPECT_EQ(champ->text(), QStringLiteral("10/00/0000"));
  QTest::keyClicks(champ, QStringLiteral("5082024"));
  EXPECT_EQ(champ->text(), QStringLiteral("15/08/2024"));
  EXPECT_EQ(champ->Date(), Jour(2024, 8, 15));
}

TEST_F(EditDateCalendrier, DateMinApresLaDateLaDeplaceSansEvenementEtLaSortieRetablitLeTexte) {
  TQzEditDateCalendar* champ = ChampDate();
  int changements = 0;
  champ->OnDateChange = [&](QObject*) { ++changements; };
  // Raising the lower bound above the current date pulls the date up to it. This is an adjustment
  // and not a user's choice, so OnDateChange stays quiet.
  champ->SetDateMin(Jour(2026, 1, 5));
  EXPECT_EQ(champ->Date(), Jour(2026, 1, 5));
  EXPECT_EQ(champ->text(), QStringLiteral("05/01/2026"));
  EXPECT_EQ(changements, 0);
  champ->SetValeur(QStringLiteral("31/02/2026"));
  // A second field is needed to take the focus: leaving the first one is what replaces the refused
  // 31/02/2026 by the text of the date still held.
  auto* autre = new TQzEdit(FFiche.get());
  autre->show();
  autre->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(champ->text(), QStringLiteral("05/01/2026"));
}

TEST_F(EditDateCalendrier, LeCalendrierDescenduPresDuBasSOuvreAuDessusEtRendSaDate) {
  const QRect ecran = EcranDe(96)->geometry();
  // The work area is only 300 pixels high. The window starts at 10 and the field at 250 inside it,
  // so about 40 pixels remain below the field's top and the calendar must open upwards. QRect's
  // right edge is inclusive and TRect's is not, hence the + 1.
  const TRect zone{ecran.left(), ecran.top(), ecran.right() + 1, ecran.top() + 300};
  DefinirMoniteurs({TMoniteur{TRectDe(ecran), zone, 96}});
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetDate(Jour(2024, 2, 15));
  champ->move(10, 250);
  QApplication::processEvents();
  champ->OuvrirCalendrier();
  // A guarded pointer, since the calendar deletes itself after closing and the end of the test
  // checks that it has.
  QPointer<TQzPopupMonthCalendar> calendrier = champ->Calendrier();
  ASSERT_TRUE(calendrier);
  EXPECT_TRUE(champ->CalendrierOuvert());
  // mapToGlobal gives the inside of the field; with a frame, the outer corner is 2 pixels further
  // up and left, and the calendar's bottom must touch that corner.
  const QPoint origine = champ->mapToGlobal(QPoint(0, 0)) - (champ->hasFrame() ? QPoint(2, 2) : QPoint());
  EXPECT_EQ(calendrier->geometry().bottom() + 1, origine.y());
  EXPECT_EQ(calendrier->Date(), Jour(2024, 2, 15));
  const QRect cellule = calendrier->RectJour(Jour(2024, 2, 20));
  ASSERT_FALSE(cellule.isEmpty());
  QTest::mouseClick(calendrier->Zone(), Qt::LeftButton, {}, cellule.center());
  EXPECT_FALSE(champ->CalendrierOuvert());
  EXPECT_EQ(champ->Date(), Jour(2024, 2, 20));
  EXPECT_EQ(champ->text(), QStringLiteral("20/02/2024"));
  // Freed once the click has run its course.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(calendrier);
}

TEST_F(EditDateCalendrier, UneToucheEtrangereOuEchapFermeLeCalendrierSansSaDate) {
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetDate(Jour(2024, 2, 15));
  int annulations = 0;
  champ->OnCancel = [&](QObject*) { ++annulations; };
  champ->OuvrirCalendrier();
  // The calendar is moved to another day before each way of closing it, so a date wrongly handed
  // over would show in the field.
  champ->Calendrier()->SetDate(Jour(2024, 2, 1));
  QTest::keyClick(champ, Qt::Key_A);
  EXPECT_FALSE(champ->CalendrierOuvert());
  EXPECT_EQ(annulations, 1);
  EXPECT_EQ(champ->Date(), Jour(2024, 2, 15));
  champ->OuvrirCalendrier();
  champ->Calendrier()->SetDate(Jour(2024, 2, 2));
  QTest::keyClick(champ->Calendrier()->ListeMois(), Qt::Key_Escape);
  EXPECT_FALSE(champ->CalendrierOuvert());
  EXPECT_EQ(champ->Date(), Jour(2024, 2, 15));
  champ->OuvrirCalendrier();
  champ->Calendrier()->SetDate(Jour(2024, 2, 2));
  // Same steps with Return, which does hand over the date: 2 February replaces the 15th.
  QTest::keyClick(champ->Calendrier()->ListeMois(), Qt::Key_Return);
  EXPECT_EQ(champ->Date(), Jour(2024, 2, 2));
}

TEST_F(EditDateCalendrier, LeBoutonOuvreLeCalendrierOuTabVaEtVientEtLAnneeTapeePuisEntreeDonnentLaDate) {
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetDate(Jour(2024, 2, 15));
  QTest::mouseClick(champ, Qt::LeftButton, {}, champ->RectBouton().center());
  ASSERT_TRUE(champ->CalendrierOuvert());
  TQzPopupMonthCalendar* calendrier = champ->Calendrier();
  // Active, as the window system makes a window that takes the focus.
  calendrier->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(calendrier));
  QTest::keyClick(calendrier->ListeMois(), Qt::Key_Tab);
  TQzSpinNumericEdit* annee = calendrier->Annee()->Edit();
  // Tab goes round the month list and the year field without leaving the calendar, which would
  // close it.
  EXPECT_EQ(calendrier->focusWidget(), annee);
  QTest::keyClick(annee, Qt::Key_Tab);
  EXPECT_EQ(calendrier->focusWidget(), calendrier->ListeMois());
  EXPECT_TRUE(champ->CalendrierOuvert());
  annee->selectAll();
  QTest::keyClicks(annee, QStringLiteral("2025"));
  // Typing the year digit by digit leaves the day and month as they were.
  EXPECT_EQ(calendrier->Date(), Jour(2025, 2, 15));
  QTest::keyClick(annee, Qt::Key_Return);
  EXPECT_FALSE(champ->CalendrierOuvert());
  EXPECT_EQ(champ->Date(), Jour(2025, 2, 15));
  EXPECT_EQ(champ->text(), QStringLiteral("15/02/2025"));
}

TEST_F(EditDateCalendrier, LeCalendrierDesactiveSeFermeSansSaDate) {
  TQzEditDateCalendar* champ = ChampDate();
  champ->SetDate(Jour(2024, 2, 15));
  champ->OuvrirCalendrier();
  TQzPopupMonthCalendar* calendrier = champ->Calendrier();
  calendrier->SetDate(Jour(2024, 2, 1));
  // The events are sent by hand, so the result does not depend on a window manager. Activation
  // alone must leave the calendar open; losing activation closes it like a cancel, and 1 February
  // is dropped.
  QEvent activation(QEvent::WindowActivate), desactivation(QEvent::WindowDeactivate);
  QApplication::sendEvent(calendrier, &activation);
  EXPECT_TRUE(champ->CalendrierOuvert());
  QApplication::sendEvent(calendrier, &desactivation);
  EXPECT_FALSE(champ->CalendrierOuvert());
  EXPECT_EQ(champ->Date(), Jour(2024, 2, 15));
}

TEST_F(EditDateCalendrier, LaSaisieDiverseDUneDateGardeSonHeure) {
  TFrameDeSaisieDiverse cadre(FFiche.get());
  // The added 0.25 is 06:00. The field shows only the day, so the frame has to keep the time
  // itself and add it back on reading, even after another day is typed.
  const TDateTime valeur = Jour(2024, 8, 15) + 0.25;
  ASSERT_TRUE(cadre.Initialiser(6, TypeDateSaisie{valeur}, {}, 0, 0));
  EXPECT_EQ(cadre.ControleSaisie(), cadre.EditDate);
  EXPECT_EQ(cadre.EditDate->text(), QStringLiteral("15/08/2024"));
  TypeValeurSaisie lue;
  ASSERT_TRUE(cadre.LireValeur(lue));
  EXPECT_EQ(std::get<TypeDateSaisie>(lue).Valeur, valeur);
  cadre.EditDate->SetValeur(QStringLiteral("02/01/2030"));
  ASSERT_TRUE(cadre.LireValeur(lue));
  EXPECT_EQ(std::get<TypeDateSaisie>(lue).Valeur, Jour(2030, 1, 2) + 0.25);
}

}  // namespace
