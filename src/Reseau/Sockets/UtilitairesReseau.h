#pragma once
// TCP port texts and numbers: reading a port typed as a number or a service name, its class, and the port rules
// of the settings screens with their messages.

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(UtilitairesReseau_RS_PortInvalide_S, "%s n'est pas un numéro de port valide.")
ORQ_TEXTE(UtilitairesReseau_RS_PortInvalide_D, "%d n'est pas un numéro de port valide.")
ORQ_TEXTE(UtilitairesReseau_RS_PortReserve_D,
          "%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
          "d'autres applications.")
ORQ_TEXTE(UtilitairesReseau_RS_PortInterdit_D, "Le port %d n'est pas autorisé dans ce contexte")
ORQ_TEXTE(UtilitairesReseau_RS_ServiceInconnu_S,
          "Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.")

enum TypeControlePort : uint8_t { cpServiceInconnu, cpHorsBornes, cpZero, cpReserve, cpEnregistre, cpDynamique };
ORQ_ENUM(TypeControlePort, cpServiceInconnu, cpHorsBornes, cpZero, cpReserve, cpEnregistre, cpDynamique)

using TypePortsTcp = QList<uint16_t>;

TypeControlePort ControlerNumeroPort(uint16_t port);
// The class of a text (a decimal number, or a "tcp" service name) and the port it denotes (0 unless valid).
TypeControlePort AnalyserPortTcp(const QString& texte, uint16_t& port);
// The port of a text that denotes one from 1 to 65535; raises otherwise.
uint16_t ChaineVersPortTcp(const QString& texte);
// Decimal text; 0 gives the empty text.
QString PortTcpVersChaine(uint16_t port);
// The port rules: false with an error message, or true with a warning or no message.
bool VerifierNumeroPortTcp(uint16_t port, bool sansAvertissementReserve, const TypePortsTcp& portsInterdits,
                           QString& message);
bool VerifierPortTcp(const QString& texte, bool sansAvertissementReserve, const TypePortsTcp& portsInterdits,
                     uint16_t& port, QString& message);

ORQ_TEXTE(UtilitairesReseau_RS_ParametresReseau_DS, "Impossible d'accéder aux paramètres réseau : %1:s")

// The machine's DNS name: host name, and "." and the domain when there is one.
QString NomCompletMachine();
// The payload of a datagram answering the UDP server search ("\x50Talmeox", check value, payload), or nothing
// when it is too short, badly marked or fails its check. Never raises.
QByteArray ExtraireDonneesDatagrammeRecherche(const QByteArray& datagramme);
// The datagram carrying that payload.
QByteArray ConstruireDatagrammeRecherche(const QByteArray& donnees);
// The presence request of the search: the same mark as the answers, then the text, unchecked.
QByteArray ConstruireRequeteRecherche(const QByteArray& texte);
