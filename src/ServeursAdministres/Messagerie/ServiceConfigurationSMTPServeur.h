#pragma once
// The remote services through which the console reads and changes how a server sends mail on its own
// (notifications, the mails the console's users hand it, tests), and the callback that tells the end of a sending.
// The order of their methods belongs to the remote-call protocol.
//
// The SMTP settings cross with their credentials obfuscated, never in clear (ParametresInternet.h).

#include "Communication/Services/SerialisateursCallback.h"
#include "Serialisation/Services/Resultat.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include <QByteArray>
#include <QString>

// Told once when a sending is over, with its result and a trace of the exchange.
ORQ_INTERFACE_CALLBACK(ICallbackEMail, IInterface, "{149053CA-C0B6-4DBD-970D-5B08CA2F3704}",
                       (void, SurFinEnvoi, (const IPtr<IResultat>&, AResultat), (const QString&, ATrace)))

ORQ_INTERFACE_INVOCABLE(
    IServiceConfigurationSMTPServeur, IInterface, "{5400FB27-6D37-4465-AAFE-06A16B6F376A}",
    (void, SetConfiguration, (const TypeConfigSmtp&, AConfig)),
    (TypeConfigSmtp, GetConfiguration),
    // Whether the server sends the mails in the console users' place.
    (void, SetEnvoiServeurPossible, (bool, APossible)),
    (bool, GetEnvoiServeurPossible),
    // The maker's hosted sending service (true) or the server's own SMTP settings (false).
    (void, SetEnvoiServeurParApi, (bool, AValeur)),
    (bool, GetActivationEnvoiNotifications),
    (void, SetActivationEnvoiNotifications, (bool, AValeur)),
    (TypeInfosEnvoiMailServeur, GetInfosEnvoiMailServeur),
    (void, SetNomExpediteurEnvoiMailServeur, (const QString&, ANom)),
    (void, SetAdresseExpediteurApiEnvoiMailServeur, (const QString&, AAdresse)),
    (void, SetAdresseExpediteurSmtpEnvoiMailServeur, (const QString&, AAdresse)),
    // Domains separated by ";".
    (void, SetListeDomainesAutorises, (const QString&, AListe)),
    (void, SetDesactivationProtectionDomainesNonAutorises, (bool, ADesactiver)),
    // The server sends a test mail from that address; its end comes through the callback.
    (void, Tester, (const QString&, AAdresseExpediteur), (const IPtr<ICallbackEMail>&, ACallback)),
    // The recipients whose mails bounced, as the bounced-addresses form reads them; empty for none.
    (QByteArray, GetAdressesIncorrectes),
    // "BEE": the server's store of sent mails.
    (void, SetEmplacementArchivesBEE, (const QString&, AEmplacement)),
    (QString, GetEmplacementArchivesBEE),
    (void, SetEmplacementMonofichierPrecedent, (const QString&, AEmplacement)),
    (QString, GetEmplacementMonofichierPrecedent),
    (bool, LaBEEEstVide),
    // Rebuilds the store from an archive file, recovering earlier sender accounts.
    (void, InitialiserBEE, (const QString&, AChemin)))
