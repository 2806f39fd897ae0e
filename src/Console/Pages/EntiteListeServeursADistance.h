/*
 * Declares a list entity that answers the server bar's questions with constants, and the maker of
 * its single page. The entity keeps the list and the display settings given at construction;
 * CreerCollectionAffichage copies the settings into the page maker, which reads the list back from
 * the entity when the frame is created. The maker holds the entity by plain pointer, so it must
 * not be used after the entity is gone.
 */
#pragma once
// The entity that stands for the list of remote servers in the server bar of the remote-administration mode:
// one tab, the editable list of remote servers. It connects to nothing: always reachable, no error page, no
// lock button.

#include "Console/Pages/FrameASListeServeursADistance.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

ORQ_TEXTE(EntiteListeServeursADistance_RS_GestionServeursDistants, "Gestion des serveurs distants")
ORQ_TEXTE(EntiteListeServeursADistance_RS_ListeDesServeurs, "Liste des serveurs")
ORQ_TEXTE(EntiteListeServeursADistance_RS_AdministrationADistance, "Administration à distance")

inline constexpr const char16_t* IdOngletListeServeursADistance = u"LISTESERVEURSADISTANCE";
// The entity does not read this value: its port comes through the constructor.
inline constexpr uint16_t PortParDefautServeurADistance = 8191;

class TEntiteAdministrableListeServeursADistance : public TEntiteAdministrable {
  ORQ_CLASSE(TEntiteAdministrableListeServeursADistance, TEntiteAdministrable)

 public:
  // ALibelleOnglet, ATitreListe and ALibelleNouveau empty: the default texts.
  TEntiteAdministrableListeServeursADistance(const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                             const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                             const QString& ANom, const QString& ALibelleOnglet,
                                             const QString& AIcone, const QString& AIcone64,
                                             const IPtr<IListeServeursAdministresADistance>& AListe,
                                             uint16_t APortParDefaut, const QString& ATitreListe,
                                             const QString& ALibelleNouveau);

  TCollectionAffichage* CreerCollectionAffichage() override;
  // Records the state and nothing more; no server is told, in keeping with AfficherVerrou, which
  // answers false.
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  uint8_t GetGenre() override { return 1; }
  QString GetLibelle() override;
  // With no connection to watch, the channel counts as active and the entity as reachable, hence
  // the empty message below.
  bool CanalActif() override { return true; }
  bool EstAccessible() override { return true; }
  QString GetMessageInaccessible() override { return {}; }
  bool Deverrouiller() override;
  bool AfficherVerrou() override { return false; }

  // Returns a counted reference, so the list stays alive for a page that keeps it.
  IPtr<IListeServeursAdministresADistance> Liste() const { return FListe; }

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  QString FLibelleOnglet;
  uint16_t FPortParDefaut;
  QString FTitreListe;
  QString FLibelleNouveau;
  // True while Deverrouiller is waiting for the console's lock; a nested call sees it and returns
  // at once.
  bool FDeverrouillageEnCours = false;
};

// Makes the page of the list entity.
class TInstanciateurFrameASListeServeursADistance : public TInstanciateurFrameAS {
  ORQ_CLASSE(TInstanciateurFrameASListeServeursADistance, TInstanciateurFrameAS)

 public:
  // The entity goes to the base class and is also kept under its own type, because CreerFrame
  // needs Liste and DemanderBasculerVers.
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrableListeServeursADistance* AEntite,
                                              uint16_t APortParDefaut, const QString& ATitre,
                                              const QString& ALibelleNouveau)
      : TInstanciateurFrameAS(AEntite),
        FEntite(AEntite),
        FPortParDefaut(APortParDefaut),
        FTitre(ATitre),
        FLibelleNouveau(ALibelleNouveau) {}
  QWidget* CreerFrame(QWidget* AOwner) override;

 private:
  TEntiteAdministrableListeServeursADistance* FEntite;
  uint16_t FPortParDefaut;
  QString FTitre;
  QString FLibelleNouveau;
};
