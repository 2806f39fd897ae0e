/*
 * Reads and writes dates, times and intervals under the caller's format settings. The positions of
 * d, m and y in the short date pattern decide the order: GetFormatsDate derives the display
 * pattern and entry mask from it, and both readers assign the typed numbers by it through
 * RangerNombresDateSelonModele. DateEnChaineSelonFormat takes its pattern from a per-thread cache,
 * and the interval function combines the date and time writers.
 */
#include "Texte/Dates/DateFormat.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/FormatDateHeure.h"
#include "Texte/Dates/Times.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// 1-based position, 0 when absent, as the comparisons of positions below expect.
qsizetype Position(const QString& texte, QChar c) { return texte.indexOf(c) + 1; }

QString Remplir(const QString& modele, const QString& separateur) {
  QString texte = modele;
  texte.replace(QStringLiteral("%s"), separateur);
  return texte;
}

// A whole number of the partial date: False when the part is not one; the value is kept on 16 bits.
bool LireNombre(const QString& texte, uint16_t& valeur) {
  int32_t v;
  if (!TryStrToInt(texte, v)) return false;
  valeur = static_cast<uint16_t>(v);
  return true;
}

// Puts the three numbers typed in the order of the short date pattern into day, month and year.
void RangerNombresDateSelonModele(const uint16_t (&nombres)[3], const TFormatSettings& reglages, uint16_t& jour,
                                  uint16_t& mois, uint16_t& annee) {
  const QString modele = reglages.ShortDateFormat.toLower();
  const qsizetype d = Position(modele, u'd'), m = Position(modele, u'm'), y = Position(modele, u'y');
  if (y < m && m < d) {
    annee = nombres[0], mois = nombres[1], jour = nombres[2];
  } else if (d < m && m < y) {
    jour = nombres[0], mois = nombres[1], annee = nombres[2];
  } else {
    // Month first is also the fallback for an order such as year, day, month.
    mois = nombres[0], jour = nombres[1], annee = nombres[2];
  }
}

}  // namespace

TypeFormatsDate GetFormatsDate(const TFormatSettings& reglages) {
  const QString modele = reglages.ShortDateFormat.toUpper();
  const qsizetype d = Position(modele, u'D'), m = Position(modele, u'M'), y = Position(modele, u'Y');
  const QString separateur(reglages.DateSeparator);
  // The display pattern keeps "/" whatever the separator, because ModeleDateSelonFormat looks for
  // "/yyyy" or "yyyy/" when it drops the year. The mask and the empty text carry the actual
  // separator.
  const QString barre = QStringLiteral("/");
  TypeFormatsDate formats;
  if (y < m && m < d) {
    formats.Affichage = Remplir(QStringLiteral("yyyy%smm%sdd"), barre);
    formats.Masque = Remplir(QStringLiteral("!0000\\%s90\\%s90;1;0"), separateur);
    formats.TexteVide = Remplir(QStringLiteral("0000%s00%s00"), separateur);
  } else {
    formats.Masque = Remplir(QStringLiteral("!90\\%s90\\%s0000;1;0"), separateur);
    formats.TexteVide = Remplir(QStringLiteral("00%s00%s0000"), separateur);
    formats.Affichage = Remplir(d < m && m < y ? QStringLiteral("dd%smm%syyyy") : QStringLiteral("mm%sdd%syyyy"), barre);
  }
  return formats;
}

bool DecoderDateSaisie(const QString& chaine, uint16_t& annee, uint16_t& mois, uint16_t& jour,
                       const TFormatSettings& reglages) {
  uint16_t nombres[3] = {0, 0, 0};
  const QChar s = reglages.DateSeparator;
  const qsizetype premier = chaine.indexOf(s);
  if (premier < 0) {
    LireNombre(chaine, nombres[0]);
  } else if (LireNombre(chaine.left(premier), nombres[0])) {
    const QString reste = chaine.mid(premier + 1);
    const qsizetype second = reste.indexOf(s);
    if (second < 0) {
      LireNombre(reste, nombres[1]);
    } else if (LireNombre(reste.left(second), nombres[1])) {
      LireNombre(reste.mid(second + 1), nombres[2]);
    }
  }
  // The first part typed is the one required, be it day, month or year; on failure the outputs are
  // left untouched.
  if (nombres[0] == 0) return false;

  uint16_t a, mo, j;
  RangerNombresDateSelonModele(nombres, reglages, j, mo, a);
  // A missing day becomes 1 and 45 becomes 31, whereas a missing month stays 0 so that the caller
  // can tell; 13 becomes 12.
  jour = std::clamp<uint16_t>(j, 1, 31);
  mois = mo == 0 ? 0 : std::min<uint16_t>(mo, 12);
  annee = a;
  return true;
}

bool LireDatePartielle(const QString& texte, uint16_t& jour, uint16_t& mois, uint16_t& annee,
                       const TFormatSettings& reglages) {
  jour = mois = annee = 0;
  const QStringList parties = texte.split(reglages.DateSeparator);
  // Splitting an empty text still yields one part, hence the separate test.
  if (texte.isEmpty() || parties.size() > 3) return false;
  uint16_t nombres[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parties.size(); ++i) {
    const QString& partie = parties[i];
    // A separator typed last leaves the next part to come.
    if (partie.isEmpty() && i > 0 && i == parties.size() - 1) break;
    // An empty part is accepted at the end alone: "12/" passes, "12//2024" does not. Four digits
    // at most keep the value within 16 bits.
    if (partie.isEmpty() || partie.size() > 4) return false;
    for (const QChar c : partie)
      if (c < u'0' || c > u'9') return false;
    nombres[i] = static_cast<uint16_t>(partie.toUInt());
  }
  RangerNombresDateSelonModele(nombres, reglages, jour, mois, annee);
  return true;
}

namespace {

QString ModeleDateSelonFormat(TypeDateTimeFormat format, const TFormatSettings& reglages) {
  QString modele = GetFormatsDate(reglages).Affichage;
  if (format.Contient(dfPrefixeNomJour))
    modele.prepend(QStringLiteral("ddd "));
  else if (format.Contient(dfPrefixeNomJourLong))
    modele.prepend(QStringLiteral("dddd "));
  // Two digits win over four when both options are set. With neither, the year goes together with
  // its slash: "dd/mm/yyyy" becomes "dd/mm" and "yyyy/mm/dd" becomes "mm/dd".
  if (format.Contient(dfAnnee2Digits)) {
    const qsizetype i = modele.indexOf(QStringLiteral("yyyy"));
    if (i >= 0) modele.replace(i, 4, QStringLiteral("yy"));
  } else if (!format.Contient(dfAnnee4Digits)) {
    qsizetype i = modele.indexOf(QStringLiteral("/yyyy"));
    if (i < 0) i = modele.indexOf(QStringLiteral("yyyy/"));
    if (i >= 0) modele.remove(i, 5);
  }
  return modele;
}

// The last pattern built in this thread, kept while the short date pattern and the options stay the same: a
// column writes its dates one after the other, and building the pattern cost more than writing the date.
const QString& ModeleDateEnCache(TypeDateTimeFormat format, const TFormatSettings& reglages) {
  // Being per thread, the cache needs no lock; the reference returned holds its text until the
  // next call in the same thread changes it.
  thread_local struct {
    QString CourteDate;
    std::optional<TypeDateTimeFormat> Options;
    QString Modele;
  } dernier;
  // The short date pattern and the options are all that the built pattern depends on; any other
  // setting that came to affect it would have to join this test.
  if (dernier.Options != format || dernier.CourteDate != reglages.ShortDateFormat) {
    dernier.Modele = ModeleDateSelonFormat(format, reglages);
    dernier.CourteDate = reglages.ShortDateFormat;
    dernier.Options = format;
  }
  return dernier.Modele;
}

}  // namespace

QString DateEnChaineSelonFormat(TDateTime date, TypeDateTimeFormat format, const TFormatSettings& reglages) {
  const QString texte = FormatDateTime(ModeleDateEnCache(format, reglages), date, reglages);
  // Either option adds the time, so dfAvecSecondes works without dfAvecHeures.
  if (format.Contient(dfAvecHeures) || format.Contient(dfAvecSecondes))
    return Format(u"%s %s %s", {texte, DateFormat_RS_ALHeure.Texte(), HeureEnChaineSelonFormat(date, format)});
  return texte;
}

QString HeureEnChaineSelonFormat(TDateTime date, TypeDateTimeFormat format) {
  // Fresh settings with a fixed colon keep the time independent of the caller's separators.
  TFormatSettings invariants;
  invariants.TimeSeparator = u':';
  return FormatDateTime(format.Contient(dfAvecSecondes) ? u"hh:nn:ss" : u"hh:nn", date, invariants);
}

QString IntervalleEnChaineSelonFormat(TDateTime debut, TDateTime fin, TypeDateTimeFormat format,
                                      const TFormatSettings& reglages) {
  double jourDebut, jourFin;
  const double heureDebut = std::modf(debut, &jourDebut);
  const double heureFin = std::modf(fin, &jourFin);
  // Whole parts are days and fractions are times; different days give two complete dates, with
  // their times if asked.
  if (jourDebut != jourFin)
    return Format(DateFormat_RS_DuAu, {DateEnChaineSelonFormat(debut, format, reglages),
                                       DateEnChaineSelonFormat(fin, format, reglages)});
  if (format.Contient(dfAvecHeures) && heureDebut != heureFin) {
    TypeDateTimeFormat sansHeure = format;
    // Both options are removed, since either would make the date write its own time; the two times
    // still use the full format and keep their seconds.
    sansHeure.Exclure(dfAvecHeures).Exclure(dfAvecSecondes);
    return Format(DateFormat_RS_EntreLesHeures, {DateEnChaineSelonFormat(debut, sansHeure, reglages),
                                                 HeureEnChaineSelonFormat(debut, format),
                                                 HeureEnChaineSelonFormat(fin, format)});
  }
  return DateEnChaineSelonFormat(debut, format, reglages);
}

QString HeuresCumuleesEnChaine(TDateTime duree, TypeDateTimeFormat format) {
  if (!std::isfinite(duree)) return {};
  // Counted from whole milliseconds, so that a time that rounds up to midnight carries into the hours.
  const double ms = std::round(std::fabs(duree) * MsParJour);
  // The limit lies just under the largest 64-bit signed integer, beyond which the conversion below
  // would be undefined.
  if (ms > 9.2e18) return {};
  const int64_t total = static_cast<int64_t>(ms);
  const int64_t secondesTotales = total / 1000;
  // Hours are not reduced to a day: 1.5 gives 129600 seconds, hence 36 hours and 0 minutes.
  const int64_t heures = secondesTotales / 3600;
  const int64_t minutes = secondesTotales / 60 % 60;
  const int64_t secondes = secondesTotales % 60;
  QString texte;
  if (format.Contient(dfAvecSecondes))
    texte = Format(u"%.2d%s%.2d%s%.2d%s",
                   {heures, QString(CaractereHeure), minutes, SuffixeMinutes, secondes, QString(CaractereSecondes)});
  else
    texte = Format(u"%.2d%s%.2d", {heures, QString(CaractereHeure), minutes});
  // The sign was dropped by fabs; testing the rounded total avoids a minus on a duration that
  // rounds to zero.
  if (duree < 0 && total != 0) texte.prepend(u'-');
  return texte;
}
