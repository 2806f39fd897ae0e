/*
 * Answers the automatic-task calls of a console from a state held in memory, which a JSON scenario
 * can fill beforehand. Each service method first goes through Noter, which logs the call and may
 * raise a simulated failure, and only then reads or changes the state; a failed write therefore
 * changes nothing but the log. Export records and triggers are found by text keys, built by the
 * same two functions for the scenario and for the calls. Writes can also move the active partner
 * that later calls report.
 */
#include "ServeurEssai/ServiceParametresTacheAutoEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"

#include <QJsonArray>
#include <cstdio>

namespace serveur_essai {

namespace {

// The ordinal as text, used both in the keys and in the logged arguments, so renumbering the
// enumeration would change both.
QString Genre(TypeExportGenre AGenre) { return QString::number(static_cast<int>(AGenre)); }

// Never returns, so the checks that call it can go straight on with a valid value.
[[noreturn]] void RefuserScenario(const QString& ACle) {
  throw Exception(QStringLiteral("Membre \"tacheAuto\" du scénario illisible : ") + ACle);
}

// A kind that is missing, not a number or not whole gives the default; only a whole number outside
// 0 to ImportSSO is refused.
TypeExportGenre GenreDuScenario(const QJsonObject& AObjet, TypeExportGenre ADefaut) {
  const int genre = AObjet.value(QStringLiteral("genre")).toInt(static_cast<int>(ADefaut));
  if (genre < 0 || genre > static_cast<int>(TypeExportGenre::ImportSSO)) RefuserScenario(QStringLiteral("genre"));
  return static_cast<TypeExportGenre>(genre);
}

// Read as a double because toInt would not hold the upper half of the unsigned range: 3000000000
// is accepted here. A missing or non-numeric member becomes -1 and is refused, which makes the
// number mandatory, and a fraction is cut off (12.7 gives 12).
uint32_t NumeroDuScenario(const QJsonObject& AObjet, const QString& ACle) {
  const double numero = AObjet.value(ACle).toDouble(-1);
  if (numero < 0 || numero > 4294967295.0) RefuserScenario(ACle);
  return static_cast<uint32_t>(numero);
}

}  // namespace

// Kind ordinal 0 and partner "ClientServeur" give "0|ClientServeur". The free text comes last, so
// a bar inside it cannot make two different pairs collide.
QString TEtatParametresTacheAutoEssai::CleExport(TypeExportGenre AGenre, const QString& APartenaire) {
  return Genre(AGenre) + QLatin1Char('|') + APartenaire;
}

// Establishment 12, kind ordinal 0 and subject "ClientServeur" give "12|0|ClientServeur".
QString TEtatParametresTacheAutoEssai::CleDeclencheur(uint32_t AEtablissement, TypeExportGenre AGenre,
                                                      const QString& ASujet) {
  return QString::number(AEtablissement) + QLatin1Char('|') + Genre(AGenre) + QLatin1Char('|') + ASujet;
}

// The pointer leads into the list itself, so changes made through it are kept; it must not be held
// across an addition to the list or its clearing. An unknown number gives null, and of two equal
// numbers the first wins.
TEtablissementTacheAutoEssai* TEtatParametresTacheAutoEssai::Etablissement(uint32_t ANumero) {
  for (TEtablissementTacheAutoEssai& etablissement : Etablissements)
    if (etablissement.Numero == ANumero) return &etablissement;
  return nullptr;
}

// The failure is raised last, so a call that is made to fail still appears in Appels and in the
// printed log.
void TServiceParametresTacheAutoEssai::Noter(const QString& AOperation, const QStringList& AArguments) {
  FEtat->Appels << (AArguments.isEmpty() ? AOperation : AOperation + QLatin1Char(' ') + AArguments.join(u' '));
  // The prefix selects the two writing operations, whose names must go on starting with "Modifier"
  // to be printed.
  if (FEtat->JournalEcritures && AOperation.startsWith(QLatin1StringView("Modifier"))) {
    std::printf("tacheAuto %s\n", qPrintable(FEtat->Appels.last()));
    // Output to a pipe or a file is normally buffered; the flush lets a program reading the log
    // see the line at once.
    std::fflush(stdout);
  }
  if (FEtat->Echecs.contains(AOperation)) throw Exception(QStringLiteral("Échec simulé de %1.").arg(AOperation));
}

TypeInfosBasePourExportAuto TServiceParametresTacheAutoEssai::LireInfosBasePourExportAuto() {
  Noter(QStringLiteral("LireInfosBasePourExportAuto"));
  return FEtat->Base;
}

TypeDeclencheurTacheAuto TServiceParametresTacheAutoEssai::LireDeclencheurAuto(uint32_t AEtablissement,
                                                                              TypeExportGenre AExportGenre,
                                                                              const QString& ASujet) {
  Noter(QStringLiteral("LireDeclencheurAuto"), {QString::number(AEtablissement), Genre(AExportGenre), ASujet});
  // A trigger never recorded comes back as a default one, without being added to the state.
  return FEtat->Declencheurs.value(TEtatParametresTacheAutoEssai::CleDeclencheur(AEtablissement, AExportGenre, ASujet));
}

void TServiceParametresTacheAutoEssai::ModifierDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre,
                                                               const QString& ASujet,
                                                               const TypeDeclencheurTacheAuto& AInfo) {
  Noter(QStringLiteral("ModifierDeclencheurAuto"),
        {QString::number(AEtablissement), Genre(AExportGenre), ASujet, QString::number(AInfo.Actif),
         QString::number(AInfo.Intervalle), AInfo.IDServiceExecution});
  FEtat->Declencheurs.insert(TEtatParametresTacheAutoEssai::CleDeclencheur(AEtablissement, AExportGenre, ASujet), AInfo);
  // Choosing "Aucun" counts even with an inactive trigger, whereas switching off a named partner's
  // trigger leaves the active partner as it was.
  if (AInfo.Actif || ASujet == QLatin1StringView("Aucun")) RetenirSocleActif(AEtablissement, AExportGenre, ASujet);
}

// The ENT partner the console switched on for the principal establishment (its export or its trigger), or
// "Aucun" chosen, is the one the server reports active from then on, for the session.
void TServiceParametresTacheAutoEssai::RetenirSocleActif(uint32_t AEtablissement, TypeExportGenre AExportGenre,
                                                         const QString& APartenaire) {
  // Other kinds and other establishments are ignored: with principal 1, activating an export for
  // establishment 2 does not change SocleActif.
  if (AExportGenre == TypeExportGenre::ExportENT && AEtablissement == FEtat->Base.NumeroEtablissementPrincipal)
    FEtat->SocleActif = APartenaire;
}

TypeInfoEtablissementPourExportAuto TServiceParametresTacheAutoEssai::LireInfosEtablissementBaseNumero(
    uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre, const QString& APartenaire) {
  Noter(QStringLiteral("LireInfosEtablissementBaseNumero"),
        {QString::number(ANumeroEtablissement), Genre(AExportGenre), APartenaire});
  const TEtablissementTacheAutoEssai* etablissement = FEtat->Etablissement(ANumeroEtablissement);
  // An unknown establishment raises here, while the matching write only returns false.
  if (!etablissement) throw Exception(QStringLiteral("Établissement inconnu : %1.").arg(ANumeroEtablissement));
  // The values follow the declaration order of the structure's fields; the export record is left
  // empty and filled below.
  TypeInfoEtablissementPourExportAuto infos{etablissement->Numero, etablissement->NomEtRNE, etablissement->Hebergement,
                                            etablissement->PathExport, {}};
  const QString cle = TEtatParametresTacheAutoEssai::CleExport(AExportGenre, APartenaire);
  if (etablissement->Exports.contains(cle)) {
    infos.SocleENT = etablissement->Exports.value(cle);
  } else {
    // With no record for this kind and partner, the answer is a default record carrying the number
    // and partner asked for. It is not stored, so reading never creates an export.
    infos.SocleENT.NumeroEtablissement = ANumeroEtablissement;
    infos.SocleENT.Partenaire = APartenaire;
  }
  return infos;
}

bool TServiceParametresTacheAutoEssai::ModifierInfosEtablissementBaseNumero(
    uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre, const TypeInfoEtablissementPourExportAuto& AInfo) {
  const TypeExportationNewPourENT& e = AInfo.SocleENT;
  Noter(QStringLiteral("ModifierInfosEtablissementBaseNumero"),
        {QString::number(ANumeroEtablissement), Genre(AExportGenre), AInfo.Hebergement, AInfo.PathExport,
         e.Partenaire, QString::number(e.ExportActif), QString::number(static_cast<int>(e.Destination)), e.URL,
         e.Chemin});
  TEtablissementTacheAutoEssai* etablissement = FEtat->Etablissement(ANumeroEtablissement);
  // The call has already been logged at this point, although nothing is written.
  if (!etablissement) return false;
  etablissement->Hebergement = AInfo.Hebergement;
  etablissement->PathExport = AInfo.PathExport;
  // The key uses the partner named in the record, so a later read with that partner and the same
  // kind finds it. An earlier record under that key is replaced.
  etablissement->Exports.insert(TEtatParametresTacheAutoEssai::CleExport(AExportGenre, e.Partenaire), e);
  // Only switching an export on moves the active partner; switching it off leaves SocleActif
  // alone.
  if (e.ExportActif) RetenirSocleActif(ANumeroEtablissement, AExportGenre, e.Partenaire);
  return true;
}

TypeNumerosEtablissements TServiceParametresTacheAutoEssai::LireListeNumeroEtablissementsBase() {
  Noter(QStringLiteral("LireListeNumeroEtablissementsBase"));
  TypeNumerosEtablissements numeros;
  for (const TEtablissementTacheAutoEssai& etablissement : FEtat->Etablissements) numeros << etablissement.Numero;
  return numeros;
}

QString TServiceParametresTacheAutoEssai::RechercherSocleENTActif(const TypeExportTache& ATypeTache) {
  Noter(QStringLiteral("RechercherSocleENTActif"), {QString::number(static_cast<int>(ATypeTache))});
  // The kind of task is only logged: the same partner is reported for all of them.
  return FEtat->SocleActif;
}

QStringList TServiceParametresTacheAutoEssai::RechercherAutresPartenaires(const TypeExportTache& ATypeTache,
                                                                         bool AActifSeul) {
  Noter(QStringLiteral("RechercherAutresPartenaires"),
        {QString::number(static_cast<int>(ATypeTache)), QString::number(AActifSeul)});
  return AActifSeul ? FEtat->AutresPartenairesActifs : FEtat->AutresPartenaires;
}

TypeErreurExportENT TServiceParametresTacheAutoEssai::LireInformationSoclePourEtablissements(
    const QString& ASocleENT, const TypeNumerosEtablissements& AEtablissements,
    TypeInformationsSocleENT& AInfosSocleENT, QString& AMessageErreur) {
  QStringList numeros;
  // The numbers are joined by commas into one logged argument, such as "12,13".
  for (const uint32_t numero : AEtablissements) numeros << QString::number(numero);
  Noter(QStringLiteral("LireInformationSoclePourEtablissements"), {ASocleENT, numeros.join(u',')});
  // Both output values are filled before the verdict is chosen, so the caller gets them even with
  // "Aucun".
  AInfosSocleENT = FEtat->InfosSocle;
  AMessageErreur = FEtat->MessageSocle;
  // No partner: no verdict to give, as a real server answers.
  if (ASocleENT == QLatin1StringView("Aucun")) return EEE_ENTAucun;
  return FEtat->Verdict;
}

bool TServiceParametresTacheAutoEssai::ActivationExportPossible(QString& ATitre, QString& AMessage) {
  Noter(QStringLiteral("ActivationExportPossible"));
  ATitre = FEtat->TitreRefusActivation;
  AMessage = FEtat->MessageRefusActivation;
  // The answer is read before the countdown, so the call that uses up the last refusal is itself
  // still refused. With 2 refusals left, the first call lowers the count to 1, the second lowers
  // it to 0 and reopens activation, and the third is accepted. A count starting at 0 is never
  // lowered, so the refusal lasts.
  const bool possible = FEtat->ActivationPossible;
  if (!possible && FEtat->RefusActivationRestants > 0 && --FEtat->RefusActivationRestants == 0)
    FEtat->ActivationPossible = true;
  return possible;
}

bool TServiceParametresTacheAutoEssai::EstUneBaseClient() {
  Noter(QStringLiteral("EstUneBaseClient"));
  return FEtat->BaseClient;
}

// Members are applied as they are read, so what came before a refused value stays in the state.
// Most simple members keep their current value when absent, which lets a scenario give only what
// differs.
bool AppliquerScenarioParametresTacheAuto(const QJsonObject& AScenario, TEtatParametresTacheAutoEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("tacheAuto"))) return false;
  const QJsonValue valeur = AScenario.value(QStringLiteral("tacheAuto"));
  if (!valeur.isObject()) RefuserScenario(QStringLiteral("tacheAuto"));
  const QJsonObject tache = valeur.toObject();
  // The presence test is needed because NumeroDuScenario refuses a missing number, while here the
  // current one must stay.
  if (tache.contains(QStringLiteral("principal")))
    AEtat.Base.NumeroEtablissementPrincipal = NumeroDuScenario(tache, QStringLiteral("principal"));
  AEtat.Base.RNEEtablissementPrincipal = tache.value(QStringLiteral("rne")).toString(AEtat.Base.RNEEtablissementPrincipal);
  AEtat.Base.AvecGestionSite = tache.value(QStringLiteral("avecGestionSite")).toBool(AEtat.Base.AvecGestionSite);
  AEtat.Base.AvecGestionEleves = tache.value(QStringLiteral("avecGestionEleves")).toBool(AEtat.Base.AvecGestionEleves);
  if (tache.contains(QStringLiteral("etablissements"))) {
    // Given establishments replace the list, even by an empty one, whereas triggers, partners and
    // failures are added to those already there.
    AEtat.Etablissements.clear();
    for (const QJsonValue& v : tache.value(QStringLiteral("etablissements")).toArray()) {
      if (!v.isObject()) RefuserScenario(QStringLiteral("etablissements"));
      const QJsonObject o = v.toObject();
      TEtablissementTacheAutoEssai etablissement;
      etablissement.Numero = NumeroDuScenario(o, QStringLiteral("numero"));
      etablissement.NomEtRNE = o.value(QStringLiteral("nom")).toString();
      etablissement.Hebergement = o.value(QStringLiteral("hebergement")).toString();
      etablissement.PathExport = o.value(QStringLiteral("chemin")).toString();
      for (const QJsonValue& ve : o.value(QStringLiteral("exports")).toArray()) {
        const QJsonObject e = ve.toObject();
        TypeExportationNewPourENT exportation;
        exportation.NumeroEtablissement = etablissement.Numero;
        exportation.Partenaire = e.value(QStringLiteral("partenaire")).toString(QStringLiteral("ClientServeur"));
        exportation.ExportActif = e.value(QStringLiteral("actif")).toBool();
        exportation.TousEtabsEnsembles = e.value(QStringLiteral("tousEnsemble")).toBool();
        exportation.URL = e.value(QStringLiteral("url")).toString();
        exportation.Chemin = e.value(QStringLiteral("chemin")).toString();
        // The destination is not read from the scenario but derived: a non-empty address means
        // URL, anything else means a path.
        exportation.Destination =
            exportation.URL.isEmpty() ? TypeExportDestination::Chemin : TypeExportDestination::URL;
        for (const QJsonValue& f : e.value(QStringLiteral("filtres")).toArray()) {
          // The default of -1 makes an entry that is not a whole number fail the range check
          // instead of passing as filter 0.
          const int membre = f.toInt(-1);
          if (membre < 0 || membre > tfie_Optionnel_3) RefuserScenario(QStringLiteral("filtres"));
          exportation.GenreFiltres.Inclure(static_cast<TypeFiltreImportExport>(membre));
        }
        // Two exports of the same kind and partner share a key, so the later one wins.
        etablissement.Exports.insert(TEtatParametresTacheAutoEssai::CleExport(
                                         GenreDuScenario(e, TypeExportGenre::ExportENT), exportation.Partenaire),
                                     exportation);
      }
      AEtat.Etablissements << etablissement;
    }
  }
  // A missing member reads as an empty array, so the loop simply does nothing.
  for (const QJsonValue& v : tache.value(QStringLiteral("declencheurs")).toArray()) {
    const QJsonObject o = v.toObject();
    TypeDeclencheurTacheAuto declencheur;
    declencheur.Actif = o.value(QStringLiteral("actif")).toBool();
    declencheur.Frequence = FE_IntervalleRegulier;
    // Minutes after midnight become a fraction of a day of 1440 minutes: 390, or 06:30, gives
    // about 0.2708. The decimal divisor avoids an integer division, which would give 0.
    declencheur.DateOuHeure = o.value(QStringLiteral("heure")).toInt() / 1440.0;
    declencheur.Intervalle = o.value(QStringLiteral("intervalle")).toInt(1440);
    declencheur.IDServiceExecution = o.value(QStringLiteral("service")).toString();
    AEtat.Declencheurs.insert(
        TEtatParametresTacheAutoEssai::CleDeclencheur(NumeroDuScenario(o, QStringLiteral("etablissement")),
                                                      GenreDuScenario(o, TypeExportGenre::ExportENT),
                                                      o.value(QStringLiteral("sujet")).toString(QStringLiteral("ClientServeur"))),
        declencheur);
  }
  AEtat.SocleActif = tache.value(QStringLiteral("socleActif")).toString(AEtat.SocleActif);
  for (const QJsonValue& v : tache.value(QStringLiteral("autresPartenaires")).toArray()) AEtat.AutresPartenaires << v.toString();
  for (const QJsonValue& v : tache.value(QStringLiteral("autresPartenairesActifs")).toArray())
    AEtat.AutresPartenairesActifs << v.toString();
  const int verdict = tache.value(QStringLiteral("verdict")).toInt(AEtat.Verdict);
  // The value 5 lies inside the range but is refused separately, before the cast to the
  // enumeration.
  if (verdict < 0 || verdict > EEE_RestrictionDepartement || verdict == 5) RefuserScenario(QStringLiteral("verdict"));
  AEtat.Verdict = static_cast<TypeErreurExportENT>(verdict);
  AEtat.InfosSocle.Autorisation = tache.value(QStringLiteral("autorisation")).toBool(AEtat.InfosSocle.Autorisation);
  AEtat.InfosSocle.URLParDefaut = tache.value(QStringLiteral("urlParDefaut")).toString(AEtat.InfosSocle.URLParDefaut);
  AEtat.MessageSocle = tache.value(QStringLiteral("messageSocle")).toString(AEtat.MessageSocle);
  if (tache.contains(QStringLiteral("refusActivation"))) {
    const QJsonObject refus = tache.value(QStringLiteral("refusActivation")).toObject();
    // The mere presence of "refusActivation" closes activation; without "nombre" the count is 0
    // and ActivationExportPossible goes on refusing.
    AEtat.ActivationPossible = false;
    AEtat.TitreRefusActivation = refus.value(QStringLiteral("titre")).toString();
    AEtat.MessageRefusActivation = refus.value(QStringLiteral("message")).toString();
    AEtat.RefusActivationRestants = refus.value(QStringLiteral("nombre")).toInt(0);
  }
  AEtat.BaseClient = tache.value(QStringLiteral("baseClient")).toBool(AEtat.BaseClient);
  for (const QJsonValue& v : tache.value(QStringLiteral("echecs")).toArray()) AEtat.Echecs << v.toString();
  return true;
}

// The service keeps this pointer and copies nothing, so tests can change the state between two
// calls, and it must live as long as the services that use it.
void ServirParametresTacheAutoEssai(TServeurOrqEssai& AServeur, TEtatParametresTacheAutoEssai* AEtat) {
  AjouterServiceEssai<IServiceASParametresTacheAuto, TServiceParametresTacheAutoEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
