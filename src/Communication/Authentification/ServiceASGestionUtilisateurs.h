#pragma once
// The user-management service of an administered server: its password rules, and the creation of the first
// super-administrator of a server whose user base is empty. Login and password travel obfuscated.

#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>
#include <cstdint>

ORQ_INTERFACE_INVOCABLE(IServiceASGestionUtilisateurs, IInterface, "{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}",
                        (void, RecupererOptionsGenerationMotDePasse, (int32_t&, ATailleMin, out),
                         (TypeOptionsGenerationMotDePasse&, AOptions, out)),
                        (void, CreerPremierSuperAdministrateur, (const QString&, ANom), (const QString&, APrenom),
                         (const TypeLoginOffusque&, ALogin), (const TypeMotDePasseOffusque&, AMotDePasse)))
