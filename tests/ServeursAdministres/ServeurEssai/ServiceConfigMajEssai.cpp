/*
 * Simulates the update service of the server's machine without downloading or installing anything.
 * The methods write their call in Appels, then answer from the shared TEtatConfigMajEssai, which
 * the test owns and must keep alive while it is served. Few calls change that state: the settings,
 * the best version, and the journal, which gains an event when an installation is requested. The
 * scenario reader fills part of the state, and the test sets the rest directly.
 */
#include "ServeurEssai/ServiceConfigMajEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Horloge.h"
#include "Texte/Balisage/XMLUtils.h"

namespace serveur_essai {

namespace {

QString TexteVersionConfigMajEssai(const TypeVersion& AVersion) { return AVersion.EnChaine(); }

TypeVersion VersionScenarioConfigMaj(const QJsonObject& AConfig, const QString& AMembre, const TypeVersion& ADefaut) {
  // Only an absent member falls back on the default: a member that is present but unreadable is an
  // error.
  if (!AConfig.contains(AMembre)) return ADefaut;
  TypeVersion version;
  if (!TypeVersion::TryDepuisChaine(AConfig.value(AMembre).toString(), version))
    throw Exception(QStringLiteral("Version du scénario illisible : ") + AConfig.value(AMembre).toString());
  return version;
}

// The journal with one more event of the history (HIST), as the update service writes its steps. A journal that is
// not a page of events (a test's own text) is left as it is.
QString JournalAvecEvenement(const QString& AJournal, const QString& AMessage) {
  std::unique_ptr<TDocumentXml> document;
  try {
    // An empty journal is not parsed. It leaves the pointer null, and a new ROOT document is built
    // below.
    document = AJournal.isEmpty() ? nullptr : TDocumentXml::ChargerTexte(AJournal);
  } catch (const Exception&) {
    // Text that does not parse comes back unchanged, so a test can script any text as its journal.
    return AJournal;
  }
  if (!document) {
    document = std::make_unique<TDocumentXml>();
    document->CreerRacine(u"ROOT");
  }
  const TNoeudXml racine = document->Racine();
  // Text that parses but has another root is not a page of events either, and is returned
  // untouched.
  if (!racine || racine.Nom() != u"ROOT") return AJournal;
  // An existing EVENTS node is reused: two installation requests give two EVENT nodes under the
  // same parent, the older first.
  TNoeudXml evenements = racine.PremierElementFils(u"EVENTS");
  if (!evenements) evenements = TXMLUtils::AjouterNoeudFils(racine, u"EVENTS");
  const TNoeudXml evenement = TXMLUtils::AjouterNoeudFils(evenements, u"EVENT");
  TXMLUtils::AjouterNoeudTexte(evenement, u"CATEGORIE", QStringLiteral("HIST"));
  TXMLUtils::AjouterNoeudInt(evenement, u"STATUT", 0);
  TXMLUtils::AjouterNoeudTexte(evenement, u"MESSAGE", AMessage);
  TXMLUtils::AjouterNoeudDatetime(evenement, u"DATE", Horloge().Maintenant(), true);
  return document->EnTexte();
}

}  // namespace

void TServiceConfigMajEssai::GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                                             TypeVersion& AMeilleureVersion) {
  Noter(QStringLiteral("GetInformations"));
  AParam = FEtat->Param;
  AConnecte = FEtat->Connecte;
  AMeilleureVersion = FEtat->MeilleureVersion;
}

void TServiceConfigMajEssai::SetParam(const TypeParamClientSvcMaj& AParam) {
  // Written down before the refusal, so a rejected change still shows in Appels. The flag appears
  // as 1 or 0.
  Noter(QStringLiteral("SetParam %1 %2 %3").arg(AParam.OptionsMaj).arg(AParam.HeureMaj).arg(AParam.MajDemarrage));
  if (!FEtat->RefusParam.isEmpty()) throw Exception(FEtat->RefusParam);
  FEtat->Param = AParam;
}

void TServiceConfigMajEssai::SetMeilleureVersion(const TypeVersion& AVersion) {
  Noter(QStringLiteral("SetMeilleureVersion ") + TexteVersionConfigMajEssai(AVersion));
  // Only the best version moves. DerniereVersion, which the search returns, keeps its own value.
  FEtat->MeilleureVersion = AVersion;
}

void TServiceConfigMajEssai::ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) {
  // Forcing the query changes only the written line, as the answer is the scripted version either
  // way.
  Noter(QStringLiteral("ChercherDerniereVersionEx %1").arg(AForcerInterrogation));
  AVersion = FEtat->DerniereVersion;
}

bool TServiceConfigMajEssai::VersionDisponible(const TypeVersion& AVersion) {
  Noter(QStringLiteral("VersionDisponible ") + TexteVersionConfigMajEssai(AVersion));
  // The answer is the same whatever version is asked about, and the version can be checked in
  // Appels.
  return FEtat->Disponible;
}

void TServiceConfigMajEssai::TelechargerVersion(const TypeVersion& AVersion) {
  Noter(QStringLiteral("TelechargerVersion ") + TexteVersionConfigMajEssai(AVersion));
}

int32_t TServiceConfigMajEssai::NombreAutresClientsDeMemeExecutable() {
  Noter(QStringLiteral("NombreAutresClientsDeMemeExecutable"));
  return FEtat->AutresClients;
}

void TServiceConfigMajEssai::InstallerVersion(const TypeVersion& AVersion) {
  // The request leaves its trace in two places, Appels for the test and the journal for the
  // console. The versions in the state do not change.
  Noter(QStringLiteral("InstallerVersion ") + TexteVersionConfigMajEssai(AVersion));
  // The console tells the user that the installation's steps are in this journal: the request is written there.
  FEtat->Journal = JournalAvecEvenement(
      FEtat->Journal,
      QStringLiteral("Installation de la version %1 demandée.").arg(TexteVersionConfigMajEssai(AVersion)));
}

bool TServiceConfigMajEssai::ServiceTelechargementAccessible() {
  Noter(QStringLiteral("ServiceTelechargementAccessible"));
  return FEtat->TelechargementAccessible;
}

bool TServiceConfigMajEssai::DroitDEcrireDans(const QString& ACheminUnc) {
  Noter(QStringLiteral("DroitDEcrireDans ") + ACheminUnc);
  // The literal stands for two backslashes. A path such as \\serveur\partage is accepted and
  // C:\Temp is refused, from the text alone: no folder is opened.
  return ACheminUnc.startsWith(QStringLiteral("\\\\"));
}

QString TServiceConfigMajEssai::GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) {
  QStringList categories;
  for (const QString& categorie : ACategories) categories << categorie;
  // Both values go in through a single arg call, so a percent sign in a category is not taken for
  // a placeholder. The categories and the index are only recorded, and the whole journal is
  // returned.
  Noter(QStringLiteral("GetJournal %1 %2").arg(categories.join(u','), QString::number(AIndiceJournal)));
  return FEtat->Journal;
}

bool TServiceConfigMajEssai::ArretPossiblePourDemandeMaj(QString& ARaisonRefus) {
  Noter(QStringLiteral("ArretPossiblePourDemandeMaj"));
  // The reason is written even when the stop is allowed. It is then empty, which is what makes the
  // result true.
  ARaisonRefus = FEtat->RaisonRefus;
  return FEtat->RaisonRefus.isEmpty();
}

void TServiceConfigMajEssai::Demarrer() { Noter(QStringLiteral("Demarrer")); }

// Returns at once, since there is no connection to wait for here.
void TServiceConfigMajEssai::AttendreConnexionServiceMaj() { Noter(QStringLiteral("AttendreConnexionServiceMaj")); }

bool TServiceConfigMajEssai::MajProgrammee(TypeProduitTalmeo& AProduit, uint8_t& AGenreApp, TypeVersion& AVersion,
                                           int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) {
  // The outputs are filled in even when no update is scheduled, so only the returned value tells
  // whether they mean anything.
  Noter(QStringLiteral("MajProgrammee"));
  AProduit = ZKV_ORQ;
  AGenreApp = 1;
  AVersion = FEtat->MeilleureVersion;
  ANbSecondesAvantMaj = FEtat->SecondesAvantMaj;
  ANatureDelai = ndmDelaiLong;
  return FEtat->Programmee;
}

bool AppliquerScenarioConfigMaj(const QJsonObject& AScenario, TEtatConfigMajEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("configMaj"))) return false;
  const QJsonObject config = AScenario.value(QStringLiteral("configMaj")).toObject();
  const int options = config.value(QStringLiteral("options")).toInt(AEtat.Param.OptionsMaj);
  const int heure = config.value(QStringLiteral("heure")).toInt(AEtat.Param.HeureMaj);
  // Options run from 0 to 7, and the time counts minutes in the day: 1439 is 23:59, and 1440 is
  // refused. The check comes before the first write, so a bad value here leaves the state intact.
  if (options < 0 || options > 7 || heure < 0 || heure >= 24 * 60)
    throw Exception(QStringLiteral("Paramètres de mise à jour du scénario illisibles."));
  AEtat.Param = {static_cast<TypeOptionsSvcMaj>(options), heure,
                 config.value(QStringLiteral("demarrage")).toBool(AEtat.Param.MajDemarrage)};
  AEtat.Connecte = config.value(QStringLiteral("connecte")).toBool(AEtat.Connecte);
  // Must be read before DerniereVersion, which takes it as its default: "6.0.2" given here alone
  // sets both.
  AEtat.MeilleureVersion = VersionScenarioConfigMaj(config, QStringLiteral("meilleureVersion"), AEtat.MeilleureVersion);
  // Unless the scenario says otherwise, the best version is the latest one published: the console's installation
  // then targets the version its page shows.
  AEtat.DerniereVersion = VersionScenarioConfigMaj(config, QStringLiteral("derniereVersion"), AEtat.MeilleureVersion);
  AEtat.Journal = config.value(QStringLiteral("journal")).toString(AEtat.Journal);
  // The two refusals are emptied when the scenario omits them, whereas the journal above keeps its
  // current text.
  AEtat.RaisonRefus = config.value(QStringLiteral("raisonRefus")).toString();
  AEtat.RefusParam = config.value(QStringLiteral("refusParam")).toString();
  return true;
}

void ServirConfigMajEssai(TServeurOrqEssai& AServeur, TEtatConfigMajEssai* AEtat) {
  AjouterServiceEssai<IServiceASConfigMaj, TServiceConfigMajEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
