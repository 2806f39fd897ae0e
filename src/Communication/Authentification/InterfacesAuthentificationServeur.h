#pragma once
// Interfaces of a server's authentication that the console does not implement: only their GUIDs and the number
// of their operations are fixed, and the one operation that a served call's account check asks. Nothing in the
// console registers an IGestionSecurisationCompteServeur among its extensions.

#include "Plateforme/Interface.h"

#include <cstdint>

struct IAccesseurEspacesModesDeLogin : IInterface {
  ORQ_INTERFACE(IAccesseurEspacesModesDeLogin, IInterface, "{E1EB1BB1-B770-4598-9B95-FB9F4B4397F7}")
  static constexpr int32_t NombreOperations = 2;
};

struct IGestionVerificationMDPReseau : IInterface {
  ORQ_INTERFACE(IGestionVerificationMDPReseau, IInterface, "{1D6C550C-8928-4598-B8A1-CF910CAD8203}")
  static constexpr int32_t NombreOperations = 3;
};

struct IGestionSecurisationCompteServeur : IInterface {
  ORQ_INTERFACE(IGestionSecurisationCompteServeur, IInterface, "{59EB816C-3A10-4683-80D3-A209BC038500}")
  static constexpr int32_t NombreOperations = 32;
  // Its fourteenth operation, the only one a served call asks: whether the session's account may still use the
  // server (false refuses the call).
  virtual bool CompteAutorise() = 0;
};
