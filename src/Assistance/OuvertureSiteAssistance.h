#pragma once
// Opens a page of the maker's site for the support actions: the redirect link of the product the action
// describes (or of the running application), in the current language, flagged "ServiceAssistance", opened in the
// browser.

#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Objets/ObjetInterfacable.h"

#include <functional>

class TOuvertureSiteAssistance : public TObjetInterfacable, public IOuvertureSiteAssistance {
  ORQ_INTERFACES(TOuvertureSiteAssistance, TObjetInterfacable, IOuvertureSiteAssistance)

 public:
  using TLanceur = std::function<void(const QString& ALien)>;
  // Without a launcher, the desktop's browser.
  explicit TOuvertureSiteAssistance(TLanceur ALanceur = {});

  void OuvrirPage(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) override;
  // The link opened for the page; empty when no application is known.
  static QString Lien(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage);

 private:
  TLanceur FLanceur;
};
