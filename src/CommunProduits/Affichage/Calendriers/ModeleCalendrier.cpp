/*
 * Computes what a month calendar shows and accepts, from dates held as day serials whose fraction
 * is the time of day. ConstruireHtmlGrille finds the first cell, then writes 42 day cells, each
 * coloured according to the restrictions, the marks and the selected day. The month-list functions
 * give the months to offer and the place of a date among them. LireDateSelonFormat is a small
 * left-to-right parser that works out the roles of the numbers only after reading them all.
 */
#include "CommunProduits/Affichage/Calendriers/ModeleCalendrier.h"

#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"

#include <cmath>

int32_t JourEntier(TDateTime ADate) { return static_cast<int32_t>(std::trunc(ADate)); }

// DayOfWeek counts from 1 for Sunday, the enumeration from 0.
TbsDaysOfWeek JourSemaine(TDateTime ADate) { return static_cast<TbsDaysOfWeek>(DayOfWeek(ADate) - 1); }

TDateTime PremierDuMois(TDateTime ADate) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  return EncodeDate(a, m, 1);
}

TDateTime DecalerMois(TDateTime ADate, int32_t AMois) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  // Months are counted from year 0, so a shift crosses years by itself: January 2024 less one
  // month is 24288 - 1 = 24287, that is year 2023 and month 11 + 1 = 12.
  const int32_t total = a * 12 + (m - 1) + AMois;
  const int annee = total / 12, mois = total % 12 + 1;
  // Outside years 1 to 9999 the date comes back unchanged.
  if (annee < 1 || annee > 9999) return ADate;
  const double heure = ADate - std::trunc(ADate);
  // The 31st of January moved by one month gives the last day of February; the time of day is put
  // back afterwards.
  return EncodeDate(annee, mois, std::min(j, DaysInAMonth(annee, mois))) + heure;
}

QString NomJour(const QLocale& ALocale, TbsDaysOfWeek AJour, bool ALong) {
  // QLocale counts from Monday (1) to Sunday (7).
  const int jour = AJour == TbsDaysOfWeek::Sun ? 7 : static_cast<int>(AJour);
  return ALocale.dayName(jour, ALong ? QLocale::LongFormat : QLocale::ShortFormat);
}

void TJoursInterdits::InterdireDate(TDateTime ADate) { DatesInterdites.Ajouter(JourEntier(ADate)); }

void TJoursInterdits::InterdirePeriode(TDateTime ADebut, TDateTime AFin) {
  // AFin keeps its time of day in the comparison, so its own day is included: 10.5 to 12.25
  // forbids 10, 11 and 12. An end before the first day forbids nothing.
  for (int32_t d = JourEntier(ADebut); d <= AFin; ++d) DatesInterdites.Ajouter(d);
}

void TJoursInterdits::InterdireDates(const QList<TDateTime>& ADates) {
  for (const TDateTime d : ADates) InterdireDate(d);
}

void TJoursInterdits::InterdireJour(uint8_t AJour) {
  if (AJour <= static_cast<uint8_t>(TbsDaysOfWeek::Sat)) JoursInterdits += static_cast<TbsDaysOfWeek>(AJour);
}

bool TJoursInterdits::EstJourInterdit(TDateTime ADate) const {
  return JoursInterdits.Contient(JourSemaine(ADate)) || DatesInterdites.Contient(JourEntier(ADate));
}

bool TRestrictionsCalendrier::EstDateInterdite(TDateTime ADate) const {
  // A bound of 0 is skipped. The others are compared with the time of day included, so noon on the
  // day of a whole-day DateMax is already beyond it.
  return (DateMin != 0 && ADate < DateMin) || (DateMax != 0 && ADate > DateMax) || Interdits.EstJourInterdit(ADate);
}

TDateTime PremiereCelluleGrille(TDateTime ADate, TbsDaysOfWeek APremierJour) {
  const TDateTime premier = PremierDuMois(ADate);
  // Adding 7 keeps the remainder positive. With Monday first, a month starting on Sunday gives (1
  // - 1 - 1 + 7) % 7 = 6, so the grid starts six days before the 1st.
  const int32_t colonne = (DayOfWeek(premier) - 1 - static_cast<int32_t>(APremierJour) + 7) % 7;
  // The 1st on the first column starts the second row, so the previous month always shows.
  return premier - (colonne == 0 ? 7 : colonne);
}

namespace {

QString CelluleEnteteCalendrier(const QLocale& ALocale, TbsDaysOfWeek AJour, bool AInterdit) {
  const QString nom = NomJour(ALocale, AJour, false);
  if (AInterdit)
    return QStringLiteral("<td style=\"color: %1;\">%2</td>").arg(NuancesGris()[3]).arg(nom);
  return QStringLiteral("<td style=\"color: black;\">%1</td>").arg(nom);
}

QString CelluleJourCalendrier(const TypeParametresGrille& AParametres, TDateTime AJour, bool ADansLeMois) {
  TColor fond = clNone, texte = clNone, cadre = clNone, fondInterieur = clNone;
  TFontStyles style;
  int32_t epaisseur = 0;
  const int32_t jour = JourEntier(AJour);
  const auto marque = AParametres.DatesMarquees.constFind(jour);
  const bool estMarque = marque != AParametres.DatesMarquees.constEnd();
  // A greyed past day gets no frame from EncadrerJours; the remaining days do when that option is
  // set.
  if (AParametres.GriserJoursPasses && AJour < AParametres.Maintenant)
    fondInterieur = NuancesGris()[0];
  else if (AParametres.EncadrerJours)
    cadre = NuancesGris()[3];
  const bool interdit = AParametres.Restrictions.EstDateInterdite(AJour);
  // A mark replaces the frame chosen above, except on a forbidden day, which keeps its plain look.
  if (estMarque && !interdit) {
    cadre = marque->CouleurCadreJour;
    epaisseur = marque->EpaisseurCadreJour;
  }
  // The selected day is the whole day of the date, whatever its time of day.
  if (jour == JourEntier(AParametres.Date) && !interdit) {
    texte = clHighlightText;
    fondInterieur = CouleurRGB(0x0175E4);
    style = {};
  } else if (interdit) {
    texte = NuancesGris()[3];
  } else if (estMarque) {
    style = marque->StyleJour;
    texte = marque->CouleurJour;
    // Marked days outside the month keep their mark and become italic on top of it.
    if (!ADansLeMois) style += TFontStyle::fsItalic;
  } else if (!ADansLeMois) {
    style = TFontStyles{TFontStyle::fsItalic};
    texte = NuancesGris()[7];
  }
  // Comes last so that today's frame colour wins over that of a mark; the thickness set by the
  // mark stays.
  if (!AParametres.GriserJoursPasses && jour == JourEntier(AParametres.Maintenant)) cadre = NuancesGris()[7];
  int a, m, j;
  DecodeDate(AJour, a, m, j);
  const QString interieur =
      fondInterieur == clNone
          ? QStringLiteral("<div style=\"margin: 1px;\">%1</div>").arg(j)
          : QStringLiteral("<div style=\"margin: 1px; background-color:%1;\">%2</div>")
                .arg(CouleurVersHtml(fondInterieur))
                .arg(j);
  // The day serial written as the id is what later links a cell under the mouse to its date.
  return QStringLiteral("<td id=\"%1\" border=\"%2\" style=\"%3 %4\">%5</td>")
      .arg(jour)
      .arg(epaisseur)
      .arg(StyleCssCouleurs(InitialiserCouleursDe(fond, texte, cadre)), StyleCssPolice(style), interieur);
}

}  // namespace

QString ConstruireHtmlGrille(const TypeParametresGrille& AParametres, const QLocale& ALocale) {
  QString html = QStringLiteral("<table style=\"width: 100%; text-align: center;\"><tr>");
  for (int32_t c = 0; c < 7; ++c) {
    // The remainder wraps the week: starting on Monday (1), the seventh column is (1 + 6) % 7 = 0,
    // Sunday.
    const auto jour = static_cast<TbsDaysOfWeek>((static_cast<int32_t>(AParametres.PremierJour) + c) % 7);
    html += CelluleEnteteCalendrier(ALocale, jour, AParametres.Restrictions.Interdits.JoursInterdits.Contient(jour));
  }
  html += QStringLiteral("</tr>");
  const TDateTime premier = PremierDuMois(AParametres.Date);
  // The first day of the next month, used as an exclusive end.
  const TDateTime dernier = DecalerMois(premier, 1);
  const TDateTime debut = PremiereCelluleGrille(AParametres.Date, AParametres.PremierJour);
  // At most 7 days precede the 1st and a month has at most 31, so 38 cells are needed and six rows
  // always suffice.
  for (int32_t r = 0; r < 6; ++r) {
    html += QStringLiteral("<tr>");
    for (int32_t c = 0; c < 7; ++c) {
      const TDateTime jour = debut + r * 7 + c;
      html += CelluleJourCalendrier(AParametres, jour, jour >= premier && jour < dernier);
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

QList<TDateTime> MoisDeLaListe(TDateTime ADate, TDateTime ADateMin, TDateTime ADateMax, bool APlage) {
  QList<TDateTime> mois;
  TDateTime debut, fin;
  if (APlage && ADateMin != 0 && ADateMax != 0) {
    debut = PremierDuMois(ADateMin);
    fin = PremierDuMois(ADateMax);
  } else {
    int a, m, j;
    DecodeDate(ADate, a, m, j);
    debut = EncodeDate(a, 1, 1);
    fin = EncodeDate(a, 12, 1);
    // A bound narrows the list only when it falls in the year of ADate: a minimum of 15 March
    // starts the list at 1 March. A bound in another year leaves January to December.
    if (ADateMin != 0 && ADateMin >= debut && ADateMin < EncodeDate(a + 1, 1, 1)) debut = PremierDuMois(ADateMin);
    // Compares with 1 January again because debut may just have moved.
    if (ADateMax != 0 && ADateMax >= EncodeDate(a, 1, 1) && ADateMax < EncodeDate(a + 1, 1, 1))
      fin = PremierDuMois(ADateMax);
  }
  // The list is empty when the first month comes after the last.
  for (TDateTime m = debut; m <= fin; m = DecalerMois(m, 1)) mois.append(m);
  return mois;
}

QString NomMoisListe(const QLocale& ALocale, TDateTime AMois, bool AAvecAnnee) {
  int a, m, j;
  DecodeDate(AMois, a, m, j);
  const QString nom = ALocale.standaloneMonthName(m, QLocale::LongFormat);
  return AAvecAnnee ? QStringLiteral("%1 %2").arg(nom).arg(a, 4, 10, QChar(u'0')) : nom;
}

int32_t IndexMois(const QList<TDateTime>& AMois, int32_t AAnnee, int32_t AMoisAnnee) {
  if (AMois.isEmpty()) return -1;
  for (qsizetype i = 0; i < AMois.size(); ++i) {
    int a, m, j;
    DecodeDate(AMois[i], a, m, j);
    if (a == AAnnee && m == AMoisAnnee) return static_cast<int32_t>(i);
  }
  int a, m, j;
  DecodeDate(AMois.first(), a, m, j);
  // Only the first month is compared, since the month sought is known to be absent. For a list
  // from January to March 2024, May 2024 gives -2 and December 2023 gives -1.
  return (a < AAnnee || (a == AAnnee && AMoisAnnee >= m)) ? -2 : -1;
}

namespace {

// The digit count is kept beside the value because it decides whether a year gets a century: "24"
// does, "0024" does not.
struct TNombreLuDate {
  int32_t Valeur = 0;
  int32_t Chiffres = 0;
};

void PasserBlancsDate(const QString& ATexte, qsizetype& APos) {
  while (APos < ATexte.size() && ATexte[APos] == u' ') ++APos;
}

bool LireNombreDate(const QString& ATexte, qsizetype& APos, TNombreLuDate& ANombre) {
  PasserBlancsDate(ATexte, APos);
  ANombre = {};
  while (APos < ATexte.size() && ATexte[APos] >= u'0' && ATexte[APos] <= u'9') {
    // A fifth digit makes the whole text unreadable.
    if (ANombre.Chiffres == 4) return false;
    ANombre.Valeur = ANombre.Valeur * 10 + (ATexte[APos].unicode() - u'0');
    ++ANombre.Chiffres;
    ++APos;
  }
  return ANombre.Chiffres > 0;
}

// Moves past the separator only when it is there; blanks before it are skipped in both cases.
bool LireSeparateurDate(const QString& ATexte, qsizetype& APos, QChar ASeparateur) {
  PasserBlancsDate(ATexte, APos);
  if (APos < ATexte.size() && ATexte[APos] == ASeparateur) {
    ++APos;
    return true;
  }
  return false;
}

}  // namespace

bool LireDateSelonFormat(const QString& ATexte, const QString& AFormat, QChar ASeparateur, TDateTime& ADate,
                         int32_t AAnneeCourante) {
  TNombreLuDate n[3];
  qsizetype pos = 0;
  int32_t compte = 0;
  if (!LireNombreDate(ATexte, pos, n[0]) || !LireSeparateurDate(ATexte, pos, ASeparateur) ||
      !LireNombreDate(ATexte, pos, n[1]))
    return false;
  compte = 2;
  // A second separator calls for a third number, so "12/05/" is refused.
  if (LireSeparateurDate(ATexte, pos, ASeparateur)) {
    if (!LireNombreDate(ATexte, pos, n[2])) return false;
    compte = 3;
  }
  PasserBlancsDate(ATexte, pos);
  // Anything left after the last number makes the text no date.
  if (pos != ATexte.size()) return false;
  const QString modele = AFormat.toLower();
  const qsizetype d = modele.indexOf(u'd'), m = modele.indexOf(u'm'), y = modele.indexOf(u'y');
  // The positions of day, month and year among the numbers read; without the year, day and month keep their order.
  int32_t iJour = 0, iMois = 1, iAnnee = 2;
  if (y < m && m < d)
    iAnnee = 0, iMois = 1, iJour = 2;
  else if (m < d)
    iMois = 0, iJour = 1;
  // With the year left out of a year-first pattern, month and day move up one place: "05/12" is 12
  // May.
  if (compte == 2 && iAnnee == 0) iMois = 0, iJour = 1;
  const TNombreLuDate jour = n[iJour], mois = n[iMois];
  // The current year is given four digits so that the century step below leaves it alone.
  TNombreLuDate annee = compte == 3 ? n[iAnnee] : TNombreLuDate{AAnneeCourante, 4};
  if (annee.Chiffres <= 2) {
    // The window starts fifty years back. For 2024 it runs from 1974 to 2073: 74 becomes 1974,
    // while 73 gives 1973, which is too early and becomes 2073.
    const int32_t siecle = AAnneeCourante - 50;
    annee.Valeur += siecle / 100 * 100;
    if (annee.Valeur < siecle) annee.Valeur += 100;
  }
  // Refuses numbers that form no real day, such as 31 February.
  return TryEncodeDate(annee.Valeur, mois.Valeur, jour.Valeur, ADate);
}
