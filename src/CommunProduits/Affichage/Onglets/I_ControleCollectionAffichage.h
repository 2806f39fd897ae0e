#pragma once
// What the owner of a display tree asks of the tab strip that shows one of its collections, without knowing
// the widget: show another collection, follow a change of the tree, select the display at an address.

#include <QString>

class TCollectionAffichage;
class TObjetAffichage;

class IControleCollectionAffichage {
 public:
  virtual ~IControleCollectionAffichage() = default;

  virtual TCollectionAffichage* Collection() const = 0;
  // Rebuilds the tabs; an enabled strip activates the tab of the collection's current display.
  virtual void SetCollection(TCollectionAffichage* ACollection) = 0;
  // After the tree changed (Update): tabs added, removed, enabled or disabled; AConserverOnglets keeps them.
  virtual void Actualiser(bool AConserverOnglets) = 0;
  // Selects the display at the address; the first-level display whose tab was activated, none when nothing
  // was done (the current one is not activated again unless AForcer).
  virtual TObjetAffichage* AfficherAdresseObjet(const QString& AAdresse, bool AForcer) = 0;
  // A disabled strip has no current display and no usable tab.
  virtual bool EstActif() const = 0;
  virtual void SetActif(bool AActif) = 0;
};
