#pragma once
// A test server that listens on a pipe declares itself in the local list file of administrable servers, as a
// server of this machine does when it starts: its entry, written under the file's lock, names its pipe, its
// executable and its version. The file is the one named by ORQ_LISTE_SERVEURS_ESSAI (nothing is written without
// it), so that a test or a hand run picks the file that the console reads.

#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/Decouverte/InterfaceSignalementServeursAdministrables.h"

#include <QString>

namespace serveur_essai {

inline const char* const VariableListeServeursEssai = "ORQ_LISTE_SERVEURS_ESSAI";

// The entry's key is "orq-essai-" and the pipe's last name (a unit name).
void DeclarerServeurEssai(const QString& AFichier, const TEtatServeurOrqEssai& AEtat, const QString& ATube);
// DeclarerServeurEssai on the file of the environment variable, when it is set and a pipe is served; then the
// start is signalled to the console of the server's identity, as a server of this machine does. True once
// declared.
bool DeclarerServeurEssaiSiDemande(const IPtr<IAttente>& AAttente, const TEtatServeurOrqEssai& AEtat,
                                   const QString& ATube);

// Calls SignalerDemarrageServeur on that declaration pipe with those call options; false when no console answers
// within the delay or the call is refused.
bool SignalerDemarrageServeurEssai(const IPtr<IAttente>& AAttente, const QString& ATubeDeclaration,
                                   int32_t AOptions = OptionsAppelSignalementServeur, int ADelaiMs = 5000);

}  // namespace serveur_essai
