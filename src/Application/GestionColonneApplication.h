#pragma once
// The image of the application column in the list of the users connected to a server, chosen from the product
// and the kind of the connected client's application.

#include "Application/InformationApplication.h"
#include "Objets/ObjetInterfacable.h"

#include <QList>
#include <QString>

struct IGestionColonneApplication : IInterface {
  ORQ_INTERFACE(IGestionColonneApplication, IInterface, "{379A01A4-502E-47CA-BDA0-F32388B87FEC}")
  // (Re)fills the table of images.
  virtual void Initialiser() = 0;
  // The image of the first row with that product and kind; empty when none (or before Initialiser).
  virtual QString GetImage(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre) = 0;
  virtual bool EstActive() = 0;
};

class TGestionColonneApplicationBVK : public TObjetInterfacable, public IGestionColonneApplication {
  ORQ_INTERFACES(TGestionColonneApplicationBVK, TObjetInterfacable, IGestionColonneApplication)

 public:
  struct TypeImagesApplications {
    TypeProduitTalmeo Produit;
    TypeGenreApplicationTalmeo Genre;
    QString Image;
  };

  TGestionColonneApplicationBVK() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Initialiser() override;
  QString GetImage(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre) override;
  bool EstActive() override { return true; }

 private:
  QList<TypeImagesApplications> FImages;
};
