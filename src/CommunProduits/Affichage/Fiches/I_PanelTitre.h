#pragma once
// The title panel as other units see it: the title buttons added by code. A plain abstract class found with
// dynamic_cast on the panel's widget; the buttons belong to the panel.

#include "Plateforme/Guid.h"

#include <QString>
#include <cstdint>

class TQzBoutonTitre;

// The title levels: the height, the colours and the caption style of the panel.
enum class TypeTitre : uint8_t { TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage, TT_CommandesApplication };

class IPanelTitre {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{F23AD680-8A76-4999-8708-601F8CB33B5C}");

  // A new title button with that identifier, at AIndex among the added buttons (appended outside 0..count);
  // the caller gives its glyph, hint and events.
  virtual TQzBoutonTitre* AjouterBouton(int32_t AIndex, const QString& AIdentifiant) = 0;
  // The first added button with that identifier (case-sensitive), none when there is none.
  virtual TQzBoutonTitre* TrouverBouton(const QString& AIdentifiant) = 0;
  // 1 + the largest GroupIndex of the added buttons: a group of its own for a new toggle button.
  virtual int32_t ProchainGroupIndex() = 0;

 protected:
  ~IPanelTitre() = default;
};
