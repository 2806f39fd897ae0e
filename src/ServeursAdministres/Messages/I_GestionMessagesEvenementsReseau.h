#pragma once
// The messages that tell the user of network events (a connection lost, a logout forced by the server, a
// connection test that succeeded): producers add them by kind and ask for them to be shown; the console's
// displayer is found in the extension dictionary under IGestionMessagesEvenementsReseau.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

// The kind of a message, which is also its queue.
enum TypeGenreMessageReseau : uint8_t { GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion };
ORQ_ENUM(TypeGenreMessageReseau, GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion)

enum class TypeOptionMessageReseau : uint8_t {
  omrAvecBoutonDiagReseau,  // offer the network diagnosis button
  omrFormatHTML             // the text is HTML
};
ORQ_ENUM(TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML)
using TypeOptionsMessageReseau = EnumSet<TypeOptionMessageReseau>;

// One queued message.
struct TypeInfosMessageReseau {
  double Date = 0;  // declared; the displayer leaves it 0
  QString AdresseIpServeur;
  uint16_t PortTCPServeur = 0;
  QString StrMessage;
  QString StrTitre;
  TypeOptionsMessageReseau Options;
};

struct IGestionMessagesEvenementsReseau : IInterface {
  ORQ_INTERFACE(IGestionMessagesEvenementsReseau, IInterface, "{910CBCC9-ADA6-425A-A00B-62D1128F87E4}")
  // Shows the oldest waiting message of that kind; nothing while another message is on screen.
  virtual void AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AAvecDelai) = 0;
  virtual void AjouterMessage(TypeGenreMessageReseau AGenre, const QString& AAdresseIpServeur,
                              uint16_t APortTCPServeur, const QString& AMessage, const QString& ATitre,
                              TypeOptionsMessageReseau AOptions) = 0;
  // Always false for the console's displayer.
  virtual bool GererMessagesHorsConsole() = 0;
};

// Starts a diagnosis of the machine's network access.
struct IDiagnostiqueurReseau : IInterface {
  ORQ_INTERFACE(IDiagnostiqueurReseau, IInterface, "{566D1F6A-408C-49D0-A7E2-3D11BE82E270}")
  virtual bool DiagnosticDisponible() = 0;
  virtual void LancerDiagnostic(bool AAutomatique) = 0;
};

// The automaton of a client program that drives its connections alone (none in the console): only whether one is
// given matters to the displayer.
struct IAutomateClient : IInterface {
  ORQ_INTERFACE(IAutomateClient, IInterface, "{3B0F6E2C-71D4-4A8E-9C55-2E6A1F0D94B7}")
};
