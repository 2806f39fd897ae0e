#pragma once
// The console's tabs and their pages. Each administrable entity gives a display collection of TOngletAS tabs; each
// tab knows its entity and holds the instanciator that makes its page on demand. The vertical strip
// (TQzControleCollectionAffichageAS) draws the tabs and tells which display becomes current; the main window then
// shows its page through a deferred treatment. A page exists only while its tab is shown.
//
// A tab activated by a click asks its entity's authentication first: a refusal keeps the former tab and page.

#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "Dessin/ImagePng.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QWidget>
#include <functional>
#include <memory>

ORQ_TEXTE(Const_AffichageAdministration_RS_AffUtilisateurConnectes, "Utilisateurs connectés")
ORQ_TEXTE(MoteurAffichageAS_RS_SauvegardesArchives, "Sauvegardes et archives")
ORQ_TEXTE(MoteurAffichageAS_RS_ParametresPublication, "Paramètres de publication")
ORQ_TEXTE(MoteurAffichageAS_RS_DeleguerAuthentification, "Déléguer l'authentification")
ORQ_TEXTE(MoteurAffichageAS_RS_ParametresSecurite, "Paramètres de sécurité")
ORQ_TEXTE(MoteurAffichageAS_RS_ParametresEmails, "Paramètres d'envoi des e-mails")
ORQ_TEXTE(MoteurAffichageAS_RS_MiseAJour, "Mise à jour automatique")
ORQ_TEXTE(MoteurAffichageAS_RS_JournalOperations, "Journal des opérations")
ORQ_TEXTE(MoteurAffichageAS_RS_AdministrationDistance, "Administration à distance")

// Makes one console page.
struct IInstanciateurFrameAS : IInterface {
  ORQ_INTERFACE(IInstanciateurFrameAS, IInterface, "{E5BA6A0D-FAAA-4ACC-86B6-2A635DC0B12F}")
  // A new page owned by AOwner; the main window keeps it until another page is shown.
  virtual QWidget* CreerFrame(QWidget* AOwner) = 0;
};

// The base of every page instanciator: the entity whose page it makes (not counted).
class TInstanciateurFrameAS : public TObjetInterfacable, public IInstanciateurFrameAS {
  ORQ_INTERFACES(TInstanciateurFrameAS, TObjetInterfacable, IInstanciateurFrameAS)

 public:
  explicit TInstanciateurFrameAS(TEntiteAdministrable* AEntite)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEntite(AEntite) {}
  TEntiteAdministrable* Entite() const { return FEntite; }

 protected:
  TEntiteAdministrable* FEntite;
};

// A display of an administrable entity, with the instanciator of its page (none: no page, its caption shows).
class TAffichageAS : public TObjetAffichage {
  ORQ_CLASSE(TAffichageAS, TObjetAffichage)

 public:
  TAffichageAS(TCollectionAffichage* ACollection, const QString& AID, TEntiteAdministrable* AEntite);

  IPtr<IInstanciateurFrameAS> FInstanciateur;
  TEntiteAdministrable* Entite() const { return FEntite; }

 private:
  TEntiteAdministrable* FEntite;
};

// One console tab: its icon in three states, cut from a three-state PNG strip, and an empty sub-collection.
class TOngletAS : public TAffichageAS {
  ORQ_CLASSE(TOngletAS, TAffichageAS)

 public:
  TOngletAS(TCollectionAffichage* ACollection, const QString& AID, TEntiteAdministrable* AEntite);
  ~TOngletAS() override;

  // Empty: no icon. A resource that does not exist leaves no icon either.
  void SetIcone(const QString& ANomRessource);
  const TQzPngImage* IconeNormale() const { return FIconeNormale.get(); }
  const TQzPngImage* IconeInactive() const { return FIconeInactive.get(); }
  const TQzPngImage* IconeActive() const { return FIconeActive.get(); }

 private:
  std::unique_ptr<TQzPngImage> FIconeNormale;
  std::unique_ptr<TQzPngImage> FIconeInactive;
  std::unique_ptr<TQzPngImage> FIconeActive;
};

class TQzControleCollectionAffichageAS;

// The drawn tab of a TOngletAS: icon on the left, text from 1.1 × the icon's width, the current tab dark with its
// two left corners rounded and white text, a hovered one light. A click on the current tab activates it again.
class TGraphicOngletAS : public TGraphicTab {
 public:
  TGraphicOngletAS(TQzControleCollectionAffichageAS* AOwner, TObjetAffichage* AObjet);

  TOngletAS* Onglet() const;
  // The text's rectangle: left = trunc(icon width × 1.1), bottom = 3 × the height of "0" in Tahoma 10.
  QRect RectTexteOnglet() const;
  // max(trunc(icon height × 1.1), the text rectangle's bottom).
  int32_t HauteurOnglet() const;
  int32_t LargeurSouhaitee(uint8_t AVariante) const override;

 protected:
  bool CliquableSiCourant() const override { return true; }
  void paintEvent(QPaintEvent* AEvenement) override;
};

class TQzControleCollectionAffichageAS : public TQzControleCollectionAffichage {
 public:
  using TNotifyChangementAffichage =
      std::function<void(TQzControleCollectionAffichageAS* ASender, TObjetAffichage* AAffichage)>;

  explicit TQzControleCollectionAffichageAS(QWidget* AParent = nullptr);

  TNotifyChangementAffichage OnChangementAffichage;

  bool GestionGroupes() const override { return false; }
  void ActiverOnglet(TGraphicTab* AOnglet, bool AParCode) override;
};

// The pages of the product's server tabs, registered by the layer that has them; none: tabs without pages.
struct IFabriqueInstanciateursPagesAS : IInterface {
  ORQ_INTERFACE(IFabriqueInstanciateursPagesAS, IInterface, "{7F31C2D8-94B6-4E0A-A5D7-1B8E6C3F9024}")
  // The instanciator of the page AID of that server; none when the page does not exist yet.
  virtual IPtr<IInstanciateurFrameAS> Instanciateur(const QString& AID, TGestionServeurAdministre* AServeur) = 0;
};

// A server's tabs in order, "UTILISATEURSCONNECTES" current ("ADMINISTRATIONDISTANCE" for a local server only).
void RemplirOngletsServeur(TCollectionAffichage* ACollection, TGestionServeurAdministre* AServeur,
                           const IPtr<IFabriqueInstanciateursPagesAS>& AFabrique);
