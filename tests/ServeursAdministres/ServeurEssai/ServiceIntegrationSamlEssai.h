#pragma once
// The test server's check of a SAML identity provider's metadata address (IServiceASIntegrationSaml): once the
// call has been answered, the document is fetched and read with TInterpreteurMetadataSaml, the set of that
// identifier (when the server has it) keeps what was read, and the console that asked gets
// SurReussiteVerificationMetadata (login address, claims) or SurErreurVerificationMetadata with its call
// identifier. Test equipment only.

#include "ServeurEssai/ServicesDelegationsEssai.h"

namespace serveur_essai {

// Serves the check on every interlocutor the server makes from now on, each answering its own console.
void ServirIntegrationSamlEssai(TServeurOrqEssai& AServeur, TEtatDelegationsEssai* AEtat);

}  // namespace serveur_essai
