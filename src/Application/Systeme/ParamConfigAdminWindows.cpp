/*
 * Turns the record of administrator changes into one line of text and back, so that it can pass as
 * a command-line argument. EnChaine and DepuisChaine share one field order, one separator and one
 * escape character: a change to either method needs the same change in the other. Reading checks
 * the shape of the line first, then fills the record field by field, raising on the first field it
 * refuses.
 */
#include "Application/Systeme/ParamConfigAdminWindows.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Chaine.h"

#include <QDir>

namespace {

// Counts the tag as well as the 19 fields of the record.
constexpr int NombreChamps = 20;
constexpr QChar Separateur = u';';
constexpr QChar Echappement = u'\\';
const QString Etiquette = QStringLiteral("CAW3");

QString Booleen(bool valeur) { return valeur ? QStringLiteral("-1") : QStringLiteral("0"); }

[[noreturn]] void ParametreIncorrect() { throw Exception(ParamConfigAdminWindows_RS_ParametreIncorrect.Texte()); }

// An empty path asks nothing; any other must be absolute without a ".." step.
QString Chemin(const QString& chemin) {
  if (!chemin.isEmpty() && !EstCheminAbsoluSansRemontee(chemin))
    throw Exception(ParamConfigAdminWindows_RS_CheminIncorrect_S, {chemin});
  return chemin;
}

}  // namespace

bool EstCheminAbsoluSansRemontee(QStringView AChemin) {
  // Steps are compared whole, so "/a/..b" is accepted while "/a/../b" is refused.
  if (!QDir::isAbsolutePath(AChemin.toString())) return false;
  for (const QStringView etape : AChemin.tokenize(u'/'))
    if (etape == QStringLiteral("..")) return false;
  return true;
}

QString TypeParamConfigAdminWindows::EnChaine() const {
  // Padded to two digits: a first byte of 3 is written "03".
  const QString affichages =
      QStringLiteral("%1").arg(static_cast<unsigned>(Affichages.Octets()[0]), 2, 16, QChar(u'0')).toUpper();
  // The position in this list is the index DepuisChaine reads, so a field added here shifts those
  // after it and changes NombreChamps.
  const QStringList champs{
      Etiquette,
      Booleen(ModeSilencieux),
      Booleen(SansMessageReussite),
      affichages,
      Titre,
      Booleen(SignalementSvcMiseAJour),
      DossierConfig,
      Booleen(ChangerConfigHttpSysteme),
      UrlAReserver,
      FiltreReservations,
      HotePourLiaisonSni,
      TypeInfo<TypeGenreActionServiceWindows>()->NomValeur(ServiceWindows.Action),
      ServiceWindows.NomApplication,
      ServiceWindows.Identifiant,
      ServiceWindows.Titre,
      ServiceWindows.Description,
      ServiceWindows.Executable,
      ServiceWindows.LigneDeCommande,
      ServiceWindows.CritereTitre,
      JoindreChainesAvecEchappement(ServiceWindows.Dependances, Separateur, Echappement)};
  // The dependencies are escaped twice: "a" and "b" join as "a;b;", which this second pass writes
  // as "a\;b\;" before the field's own ";".
  return JoindreChainesAvecEchappement(champs, Separateur, Echappement);
}

TypeParamConfigAdminWindows TypeParamConfigAdminWindows::DepuisChaine(QStringView AChaine) {
  const QStringList champs = DecouperChaineAvecEchappement(AChaine, Separateur, Echappement);
  // The count is tested first, so that champs[0] exists when the tag is compared.
  if (champs.size() != NombreChamps || champs[0] != Etiquette) ParametreIncorrect();

  TypeParamConfigAdminWindows r;
  r.ModeSilencieux = StrToBool(champs[1]);
  r.SansMessageReussite = StrToBool(champs[2]);
  // The "$" prefix makes the number read as hexadecimal: "03" becomes "$03", then 3.
  const int64_t affichages = StrToInt64(QString(u'$' + champs[3]));
  // Two pages exist, so a value above 3 would set bits that name no page.
  if (affichages < 0 || affichages > 3) ParametreIncorrect();
  r.Affichages.Octets()[0] = static_cast<uint8_t>(affichages);
  r.Titre = champs[4];
  r.SignalementSvcMiseAJour = StrToBool(champs[5]);
  r.DossierConfig = Chemin(champs[6]);
  r.ChangerConfigHttpSysteme = StrToBool(champs[7]);
  r.UrlAReserver = champs[8];
  r.FiltreReservations = champs[9];
  r.HotePourLiaisonSni = champs[10];
  // ValeurNom answers a negative number for an unknown name, which leaves the service untouched
  // instead of refusing the line.
  const int64_t action = TypeInfo<TypeGenreActionServiceWindows>()->ValeurNom(champs[11]);
  r.ServiceWindows.Action = action < 0 ? GASW_Aucune : static_cast<TypeGenreActionServiceWindows>(action);
  r.ServiceWindows.NomApplication = champs[12];
  r.ServiceWindows.Identifiant = champs[13];
  r.ServiceWindows.Titre = champs[14];
  r.ServiceWindows.Description = champs[15];
  r.ServiceWindows.Executable = Chemin(champs[16]);
  r.ServiceWindows.LigneDeCommande = champs[17];
  r.ServiceWindows.CritereTitre = champs[18];
  // The first split removed the outer escapes, so the field is again "a;b;" and splits into its
  // names.
  r.ServiceWindows.Dependances = DecouperChaineAvecEchappement(champs[19], Separateur, Echappement);
  return r;
}
