#pragma once
// The developers' viewer of a list's display table, as the list panel sees it: the factory it finds in the
// extension dictionary, the window it keeps while open, and the list's answer to the viewer.

#include "Listes/I_InterfaceurListe.h"
#include "Plateforme/Interface.h"

#include <QPoint>

class QWidget;

struct IFicheVisuTableAff : IInterface {
  ORQ_INTERFACE(IFicheVisuTableAff, IInterface, "{2C544C3B-0BE1-4031-A253-276C3FF16709}")
  // Selects the viewer's row of the calling table's article; nothing for an article it does not show.
  virtual void SelectionnerArticle(uint32_t ANumero) = 0;
  // The window itself (its IWindowForm and IQzForm); none once it is gone.
  virtual QWidget* Fenetre() { return nullptr; }
};

struct IHandlerEventFicheVisuTableAff : IInterface {
  ORQ_INTERFACE(IHandlerEventFicheVisuTableAff, IInterface, "{99F6D751-42D3-4A75-ACF3-31D072947BAB}")
  // Selects the article's row in the calling list and brings it into view; false when the list does not show it.
  virtual bool TrouverArticle(uint32_t ANumero) = 0;
};

struct IInstanciateurVisuTableAff : IInterface {
  ORQ_INTERFACE(IInstanciateurVisuTableAff, IInterface, "{D6064EDB-CD6C-4F17-9C0A-56AEFBDE0985}")
  // A viewer of the table behind AInterfaceur, beside the control; none after an information message when the
  // interfacer gives no table. A modal viewer has been closed when it returns.
  virtual void Creer(IPtr<IFicheVisuTableAff>& AFiche, QWidget* AControl, QPoint& APosition,
                     IPtr<IInterfaceurListe> AInterfaceur, IPtr<IHandlerEventFicheVisuTableAff> AHandler,
                     bool ANonModal) = 0;
};
