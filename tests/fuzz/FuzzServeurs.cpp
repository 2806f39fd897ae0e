// What the console reads of servers from outside bytes: the JSON identity a server's interlocutor announces, the
// announcement a server sends to a network search, and the two lists of servers kept on disk (the remote-server
// node of the module settings, the local list file that the servers write). Every input goes through each
// reader; what reads is written back and read again, which must give the same thing.

#include "Application/ImplInformationApplication.h"
#include "ServeursAdministres/Decouverte/EnvoiHost.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Checks the JSON identity by a round trip. Bytes that are not a JSON object are dropped, since
// fromJson gives a null document on a parse error and isObject is then false.
void FuzzIdentiteServeur(const QByteArray& octets) {
  const QJsonDocument document = QJsonDocument::fromJson(octets);
  if (!document.isObject()) return;
  IPtr<IInformationApplication> information;
  try {
    // An Exception here is an accepted refusal of the input. The second read below sits outside
    // the try, so an identity that was accepted once and then refused after being written back
    // ends the run as a failure.
    information = LireInformationApplicationIdentite(document.object());
  } catch (const Exception&) {
    return;
  }
  QJsonObject identite;
  EcrireInformationApplicationIdentite(identite, information);
  const auto relue = LireInformationApplicationIdentite(identite);
  // The platform is compared separately, on top of the compatibility test.
  if (!ApplicationsCompatibles(relue, information, 64) || relue->GetPlateforme() != information->GetPlateforme())
    std::abort();
}

void FuzzAnnonceServeur(const QByteArray& octets) {
  TEnvoiHostServeurAncien envoi;
  // A false return is the normal refusal; the checks below apply to an accepted announcement.
  if (!envoi.Deserialiser(octets)) return;
  TEnvoiHostServeurAncien relu;
  relu.Deserialiser(envoi.Serialiser());
  if (relu.FVersion != envoi.FVersion || relu.FHost != envoi.FHost || relu.FUrlsEspaces != envoi.FUrlsEspaces ||
      relu.FNomPlanning != envoi.FNomPlanning)
    std::abort();
  // The console's identity is fixed, so the input varies the announcement side of the
  // compatibility check alone.
  const auto console = CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({1, 2, 3, 4}), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune);
  uint8_t raison = 0;
  // Whatever the announcement holds, the verdict may not be above CA_ApplicationsIncompatibles.
  if (envoi.VerifierCompatibilite(IPtr<IInformationApplication>(console), 4, 2, 2, 0xFFFFFFFF, 0xFFFFFFFF, raison) >
      CA_ApplicationsIncompatibles)
    std::abort();
}

// Created on the first call and kept for the whole process, so both list checks and the lock
// folder share it; its destructor deletes it at exit.
QTemporaryDir& DossierFuzzServeurs() {
  static QTemporaryDir dossier;
  return dossier;
}

// The QFile closes when the function returns, which flushes the bytes before a reader opens the
// path.
void EcrireFichierFuzzServeurs(const QString& chemin, const QByteArray& octets) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) std::abort();
  fichier.write(octets);
}

void FuzzListeADistance(const QByteArray& octets) {
  const QString chemin = DossierFuzzServeurs().filePath(QStringLiteral("module.xcfg"));
  QFile::remove(chemin);
  EcrireFichierFuzzServeurs(chemin, octets);
  const IPtr<IPersistanceParametresApplicatif> persistance(
      TPersistanceParametresApplicatif::Creer(chemin, {}, QStringLiteral("1.0")));
  const auto liste = CreerInterface<TListeServeursAdministresADistance>(persistance, nullptr, QList<uint16_t>());
  const auto serveurs = liste->GetServeurs();
  // Counted before the save below, to be compared with what a fresh load finds.
  const int illisibles = liste->GetErreursChargement().size();
  // A save keeps every entry, readable or not.
  liste->SetActive(!liste->GetActive());
  // A second persistence object on the same path, so that the comparison rests on the file and not
  // on the first object's state.
  const IPtr<IPersistanceParametresApplicatif> relue(
      TPersistanceParametresApplicatif::Creer(chemin, {}, QStringLiteral("1.0")));
  const auto seconde = CreerInterface<TListeServeursAdministresADistance>(relue, nullptr, QList<uint16_t>());
  // With 3 readable entries and 2 unreadable ones, the reload must give 3 and 2 again. Equal sizes
  // also make the index in the loop below valid for both lists.
  if (seconde->GetServeurs().size() != serveurs.size() || seconde->GetErreursChargement().size() != illisibles)
    std::abort();
  // Entries are compared by position, so a save must keep their order too.
  for (int i = 0; i < serveurs.size(); ++i)
    if (seconde->GetServeurs()[i].PortServeur != serveurs[i].PortServeur ||
        seconde->GetServeurs()[i].Nom != serveurs[i].Nom)
      std::abort();
}

void FuzzListeLocale(const QByteArray& octets) {
  const QString chemin = DossierFuzzServeurs().filePath(QStringLiteral("ListeServeursAdministrables.xml"));
  QFile::remove(chemin);
  EcrireFichierFuzzServeurs(chemin, octets);
  const auto console = CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({1, 2, 3, 4}), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune);
  TPersistanceInfosServeursAdministres persistance(IPtr<IInformationApplication>(console), chemin,
                                                   QStringLiteral("ADMINSERVEUR"));
  // The first read sets the expected count, even when the file is unreadable as a list and nothing
  // comes out of it.
  const TypeInfosServeurs infos = persistance.GetInfosServeursAdministres();
  // What is left reads the same again.
  if (persistance.GetInfosServeursAdministres().InfosServeursSignales.size() != infos.InfosServeursSignales.size())
    std::abort();
  // Runs last because a removal may change the count compared above, and only on a non-empty list,
  // as first() needs an element.
  if (!infos.InfosServeursSignales.isEmpty())
    persistance.SupprimerServeur(infos.InfosServeursSignales.first().IdentifiantServiceWindows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  // Runs once per process, before any reader: the lock folder has to exist when it is handed to
  // TVerrouNomme.
  static const bool pret = [] {
    if (!DossierFuzzServeurs().isValid()) std::abort();
    QDir().mkpath(DossierFuzzServeurs().filePath(QStringLiteral("verrous")));
    TVerrouNomme::DefinirDossier(DossierFuzzServeurs().filePath(QStringLiteral("verrous")));
    return true;
  }();
  (void)pret;
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  // The four checks get the same bytes, and a refusal returns from its own function only, so the
  // next ones still run.
  FuzzIdentiteServeur(octets);
  FuzzAnnonceServeur(octets);
  FuzzListeADistance(octets);
  FuzzListeLocale(octets);
  return 0;
}
