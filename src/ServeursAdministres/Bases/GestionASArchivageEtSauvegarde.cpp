/*
 * Keeps a local copy of a server's archive and backup settings and passes the user's commands on
 * to the server's service. Commands go through Appeler, which shows a refusal and, where the
 * settings may have changed, reads them again through Actualiser. The yes/no folder checks go
 * through VerifierRepertoire instead, because an abort there must stay silent. The getters answer
 * from the local copy, so they are only as fresh as the last successful Actualiser.
 */
#include "ServeursAdministres/Bases/GestionASArchivageEtSauvegarde.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

TGestionASArchivageEtSauvegarde::TGestionASArchivageEtSauvegarde(TGestionServeurAdministreSignale* AServeur)
    : TObjetInterfacable(TLiberation::ParProprietaire), FServeur(AServeur) {}

void TGestionASArchivageEtSauvegarde::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServeur->EnregistrerAssistant(StaticClass(), this, false, true, true);
  // Looked up once, which is why the base-file manager must be registered first. BaseChargee tests
  // the pointer, so without that manager the settings are simply not read.
  FFichierBase = FServeur->Assistant<TGestionASFichierBase>();
}

void TGestionASArchivageEtSauvegarde::Actualiser() {
  if (!BaseChargee()) return;
  // Filled in locals first: if GetInfos throws, the three members keep their previous values
  // together.
  TypeParametresArchivage archivage;
  TypeParametresSauvegarde sauvegarde;
  bool contexte = false;
  ServiceServeur<IServiceASArchivageEtSauvegarde>(FServeur)->GetInfos(archivage, sauvegarde, contexte);
  FParametresArchivage = archivage;
  FParametresSauvegarde = sauvegarde;
  FContexteSAVBaseClient = contexte;
}

int32_t TGestionASArchivageEtSauvegarde::GetNbHeuresEntreSauvegardes() {
  const int32_t frequence = FParametresSauvegarde.FrequenceSauvegarde;
  // Whole division: 3 backups a day give 8 hours, 5 give 4. The test also keeps a zero frequency
  // from dividing.
  return frequence <= 0 ? 24 : 24 / frequence;
}

bool TGestionASArchivageEtSauvegarde::BaseChargee() {
  // Reads the manager's own last copy; the server is not asked.
  return FFichierBase && FFichierBase->InfosBaseChargee().BaseChargee;
}

template <class F>
void TGestionASArchivageEtSauvegarde::Appeler(F&& AAppel, bool AActualiser) {
  const auto service = ServiceServeur<IServiceASArchivageEtSauvegarde>(FServeur);
  try {
    AAppel(*service);
    // Inside the try, so an error while reading back is shown like a refusal of the call itself.
    // When the call throws, this line is skipped and the old settings stay.
    if (AActualiser) Actualiser();
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

// The first matching handler wins, so the abort cases must stand before the general one, or a
// cancelled check would show a message.
template <class F>
bool TGestionASArchivageEtSauvegarde::VerifierRepertoire(F&& AAppel) {
  const auto service = ServiceServeur<IServiceASArchivageEtSauvegarde>(FServeur);
  try {
    return AAppel(*service);
  } catch (const EAbort&) {
  } catch (const EExceptionRendueSerialisable& erreur) {
    // The server's own abort crosses under the name of its class.
    if (erreur.NomClasseExceptionOrigine() != QLatin1String(EAbort().ClassName()))
      MessageAlerte(erreur.Message());
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
  return false;
}

QString TGestionASArchivageEtSauvegarde::VerifierRepertoireArchivage() {
  QString texte;
  // The lambda writes to texte by reference; a call that throws leaves it unassigned, hence the
  // empty answer.
  Appeler([&texte](IServiceASArchivageEtSauvegarde& AService) { texte = AService.VerifierRepertoireArchivage(); },
          false);
  return texte;
}

QString TGestionASArchivageEtSauvegarde::VerifierRepertoireSauvegarde() {
  QString texte;
  Appeler([&texte](IServiceASArchivageEtSauvegarde& AService) { texte = AService.VerifierRepertoireSauvegarde(); },
          false);
  return texte;
}

bool TGestionASArchivageEtSauvegarde::RepertoireArchivageOK() {
  return VerifierRepertoire([](IServiceASArchivageEtSauvegarde& AService) { return AService.RepertoireArchivageOK(); });
}

bool TGestionASArchivageEtSauvegarde::RepertoireSauvegardeOK() {
  return VerifierRepertoire([](IServiceASArchivageEtSauvegarde& AService) { return AService.RepertoireSauvegardeOK(); });
}

void TGestionASArchivageEtSauvegarde::Initialiser(bool ARAJDateArchivage) {
  Appeler([ARAJDateArchivage](IServiceASArchivageEtSauvegarde& AService) { AService.Initialiser(ARAJDateArchivage); },
          true);
}

void TGestionASArchivageEtSauvegarde::InitialiserArchivage(bool ARAJDateArchivage) {
  Appeler([ARAJDateArchivage](
              IServiceASArchivageEtSauvegarde& AService) { AService.InitialiserArchivage(ARAJDateArchivage); },
          true);
}

void TGestionASArchivageEtSauvegarde::InitialiserSauvegarde() {
  Appeler([](IServiceASArchivageEtSauvegarde& AService) { AService.InitialiserSauvegarde(); }, true);
}

void TGestionASArchivageEtSauvegarde::ModifierParametresArchivage(const TypeParametresArchivage& AParametres) {
  Appeler([&AParametres](IServiceASArchivageEtSauvegarde& AService) { AService.ModifierParametresArchivage(AParametres); },
          true);
}

void TGestionASArchivageEtSauvegarde::ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) {
  Appeler(
      [&AParametres](IServiceASArchivageEtSauvegarde& AService) { AService.ModifierParametresSauvegarde(AParametres); },
      true);
}

void TGestionASArchivageEtSauvegarde::SauvegarderManuellement() {
  Appeler([](IServiceASArchivageEtSauvegarde& AService) { AService.SauvegarderManuellement(); }, false);
}

void TGestionASArchivageEtSauvegarde::LancerArchivageSpecial() {
  Appeler([](IServiceASArchivageEtSauvegarde& AService) { AService.LancerArchivageSpecial(); }, true);
}
