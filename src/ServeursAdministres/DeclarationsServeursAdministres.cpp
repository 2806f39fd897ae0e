#include "ServeursAdministres/DeclarationsServeursAdministres.h"

#include "Application/Fichiers/ErreursExtractionArchive.h"
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "Communication/ExceptionDeconnexionClient.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Reseau/Chiffrement/ChiffreurAESSerialisable.h"
#include "Serialisation/Formateurs/FormateurDuree.h"
#include "Serialisation/Tables/NetException.h"
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"
#include "ServeursAdministres/Messagerie/ResultatEnvoiMailServeur.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"

// Declared at each start: a declaration finds what the registry already holds, and a registry finalised with an
// earlier application object is filled again.
void DeclarerMetaInfoServeursAdministres() {
  // A server's composite annex-data manager, with the user's languages and session, read with its proxies.
  DeclarerMetaInfoServicesCommunication();
  TGestionDonneesAnnexesPreferencesLinguistiques::DeclarerMetaInfoClasse();
  DeclarerMetaInfoGestionDonneesAnnexesSession();
  DeclarerMetaInfoResultatsEnvoiMailServeur();
  DeclarerMetaInfoExceptionDeconnexionClient();
  DeclarerMetaInfoReseau();
  DeclarerMetaInfoExceptionGestionFichierADistance();
  DeclarerMetaInfoErreursActivationDesactivationServeur();
  DeclarerErreursActivationDesactivationBvk();
  // The errors of a server: insufficient rights, a backup, an archive or a hosted file that cannot be extracted, the
  // reading and writing of its files, a text that is not a duration.
  DeclarerMetaInfoSessionUtilisateur();
  DeclarerMetaInfoErreursExtractionArchive();
  DeclarerMetaInfoExceptionsNet();
  DeclarerMetaInfoFormateurDuree();
}
