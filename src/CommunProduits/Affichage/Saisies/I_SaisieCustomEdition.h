#pragma once
// Hosts that want another geometry or font size for the editors placed over them (the list grid, the
// selection lists). A widget host derives from it; the grid hands its own to the bound display adapter.

#include "Plateforme/Interface.h"
#include "Dessin/DrawTypes.h"

#include <cstdint>

struct ISaisieCustomEdition : IInterface {
  ORQ_INTERFACE(ISaisieCustomEdition, IInterface, "{41E52FF7-B0B9-4F26-8C85-4F2ED0BA151D}")
  // The rectangle the editor really takes for a requested cell rectangle (client coordinates of the host).
  virtual TRect RectangleSaisie(const TRect& ARect) = 0;
  // The font size of the editors placed in this host.
  virtual int32_t TaillePoliceSaisie() = 0;
};
