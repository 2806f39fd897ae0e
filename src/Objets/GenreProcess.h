#pragma once
// The kind of a process of the product family, one byte: what a connecting application says it is, and what
// the bans between kinds of applications are keyed on.

#include "Plateforme/TypeInfo.h"

#include <cstdint>

enum TypeGenreProcess : uint8_t {
  GP_Inconnu,
  GP_Controleur,
  GP_Serveur,
  GP_Client,
  GP_ServeurHttp,
  GP_Relais,
  GP_ServiceWeb,
  GP_AdminClientControleur,
  GP_ClientEchangeData
};
ORQ_ENUM(TypeGenreProcess, GP_Inconnu, GP_Controleur, GP_Serveur, GP_Client, GP_ServeurHttp, GP_Relais,
         GP_ServiceWeb, GP_AdminClientControleur, GP_ClientEchangeData)
