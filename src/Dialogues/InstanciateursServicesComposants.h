#pragma once
// The component-service instanciators: the factories through which forms and panels make their toasts and
// popup menus offer their item search, without the control library depending on the units that build those
// windows. The graphic application layer creates them at start-up and sets them in the process-wide variable
// below; it is none before that and after the layer terminates, and callers then make no toast and no search.
//
//   if (IPtr<IInstanciateursServicesComposants> i = InstanciateursServicesComposants())
//     if (IPtr<IInstanciateurToast> t = i->InstanciateurToast()) FToast = t->CreerToast(this);
//
// The information-sheet service IMonsieurFiche is found in the service registry; its absence is allowed.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <functional>

class QWidget;
class TQzPopupMenu;
struct IToast;

// The factory of the passing notices shown over a control.
struct IInstanciateurToast : IInterface {
  ORQ_INTERFACE(IInstanciateurToast, IInterface, "{8B4B3C52-4EA9-4C27-8B73-18A72FA3AE57}")
  // None for no control.
  virtual IPtr<IToast> CreerToast(QWidget* AControle) = 0;
};

// The search box over the items of a long popup menu.
struct IInstanciateurSearchPopupMenuItem : IInterface {
  ORQ_INTERFACE(IInstanciateurSearchPopupMenuItem, IInterface, "{A10E879B-9073-4CF6-B32D-B2F8187F4D8B}")
  // True when an item was chosen and clicked.
  virtual bool DoSearch(TQzPopupMenu* AMenu) = 0;
};

struct IInstanciateursServicesComposants : IInterface {
  ORQ_INTERFACE(IInstanciateursServicesComposants, IInterface, "{59906ABB-97BD-40F6-9522-A18375C59721}")
  // Each call gives a new factory, or none when the application has none of that kind.
  virtual IPtr<IInstanciateurToast> InstanciateurToast() = 0;
  virtual IPtr<IInterface> InstanciateurDialogueRichEdit() = 0;
  virtual IPtr<IInterface> InstanciateurDebuggerMemo() = 0;
  virtual IPtr<IInterface> InstanciateurDebuggerTreeView() = 0;
  virtual IPtr<IInstanciateurSearchPopupMenuItem> InstanciateurSearchPopupMenuItem() = 0;
};

// The information sheets: help pages stored as resources, shown modally.
struct IMonsieurFiche : IInterface {
  ORQ_INTERFACE(IMonsieurFiche, IInterface, "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}")
  // The dialog's result; 0 for an empty identifier or when showing fails.
  virtual int32_t AfficherFiche(const QString& AIdentifiant) = 0;
  // The sheet's title; empty when the sheet is empty or missing.
  virtual QString GetTitreFiche(const QString& AIdentifiant) = 0;
  // The same two operations under the names of help buttons.
  virtual int32_t AfficherAide(const QString& AIdentifiant) { return AfficherFiche(AIdentifiant); }
  virtual QString GetTitreAide(const QString& AIdentifiant) { return GetTitreFiche(AIdentifiant); }
};

// The instanciators of the application: each kind made by the function the graphic layer gives (none when it
// gives none), a new object at each request.
class TInstanciateursServicesComposants : public TObjetInterfacable, public IInstanciateursServicesComposants {
  ORQ_INTERFACES(TInstanciateursServicesComposants, TObjetInterfacable, IInstanciateursServicesComposants)

 public:
  template <class I>
  using TFabrique = std::function<IPtr<I>()>;

  TInstanciateursServicesComposants() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  TFabrique<IInstanciateurToast> FabriqueToast;
  TFabrique<IInterface> FabriqueDialogueRichEdit;
  TFabrique<IInterface> FabriqueDebuggerMemo;
  TFabrique<IInterface> FabriqueDebuggerTreeView;
  TFabrique<IInstanciateurSearchPopupMenuItem> FabriqueSearchPopupMenuItem;

  IPtr<IInstanciateurToast> InstanciateurToast() override;
  IPtr<IInterface> InstanciateurDialogueRichEdit() override;
  IPtr<IInterface> InstanciateurDebuggerMemo() override;
  IPtr<IInterface> InstanciateurDebuggerTreeView() override;
  IPtr<IInstanciateurSearchPopupMenuItem> InstanciateurSearchPopupMenuItem() override;
};

// The process-wide variable; released by the early finalisation.
class TVariableInstanciateursServicesComposants : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TVariableInstanciateursServicesComposants)

 public:
  static IPtr<IInstanciateursServicesComposants> Get();
  // None clears it.
  static void Set(const IPtr<IInstanciateursServicesComposants>& AInstanciateurs);
  static void Finaliser();
};

inline IPtr<IInstanciateursServicesComposants> InstanciateursServicesComposants() {
  return TVariableInstanciateursServicesComposants::Get();
}

// The application's instanciators, to which the graphic layer gives its factories: those of the variable, or
// new ones set in it when it holds none of this class.
TInstanciateursServicesComposants& InstanciateursApplication();
