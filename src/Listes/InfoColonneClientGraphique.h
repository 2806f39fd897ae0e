#pragma once
// The column descriptor of the console's lists. A screen declares a column in one step: it creates the descriptor,
// which takes the grid and the services it needs from the maps handed over, describes the column and appends it to
// the list's grid, which then owns it. A column utility, when one is handed over, gives the presentation by name.

#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/I_UtilitaireAffichageColonne.h"
#include "Plateforme/Guid.h"
#include "Plateforme/Interface.h"

#include <unordered_map>

class TQzCustomSkinListe;

// The services handed to a column, keyed by their interface's GUID.
using TInterfacesParGUID = std::unordered_map<TGUID, IPtr<IInterface>>;

enum class TypeGenreCadreSelection : uint8_t { gcs_ligne, gcs_cellule };
enum class TypeSurFond : uint8_t { tsfStandard, tsfCumul };

// An edit in progress that a screen keeps while the list is refreshed.
struct TypeInfosEdition {
  int32_t Col = 0;
  int32_t Row = 0;
  TypeToucheDeValidation ToucheFinale{};
  bool ContinuerEdition = false;
  bool Trier = false;
};

class TQzInfoColonneClientGraphique : public TAbstractInfoColonne {
  ORQ_CLASSE(TQzInfoColonneClientGraphique, TAbstractInfoColonne)

 public:
  // Each Create… of a list appends the column (made with Creer) to the list's grid, which owns it from then on.
  TQzInfoColonneClientGraphique& CreateNom(TQzCustomSkinListe* AListe, const TObjetsParClasse& AObjets,
                                           const QString& ANom, int32_t ALargeur,
                                           const QString& ADefaultHintCelluleTitre);
  TQzInfoColonneClientGraphique& CreateTitre(TQzCustomSkinListe* AListe, const TObjetsParClasse& AObjets,
                                             const QString& ANom, const QString& ATitreCourt,
                                             const QString& ATitreLong, int32_t ALargeur,
                                             const QString& ADefaultHintCelluleTitre, bool AToujoursVisible = false,
                                             const QImage* AImage = nullptr);
  TQzInfoColonneClientGraphique& CreateNbChr(TQzCustomSkinListe* AListe, const TObjetsParClasse& AObjets,
                                             const QString& ANom, const QString& ATitreCourt,
                                             const QString& ATitreLong, const QString& ADefaultHintCelluleTitre,
                                             int32_t ANombreDefaultChar, bool AToujoursVisible = false,
                                             const QImage* AImage = nullptr);
  // The presentation read from a column utility; the column stays its creator's and the utility is not kept.
  TQzInfoColonneClientGraphique& CreateUtil(TTalmeoListe* AListe, const QString& ANom,
                                            const IPtr<IUtilitaireAffichageColonneStr>& AUtilitaireColonne,
                                            const TObjetsParClasse& AObjets);
  // A column by name, its presentation from the utility found among AInterfaces; it stays its creator's.
  TQzInfoColonneClientGraphique& CreateIO(const QString& ANom, const TObjetsParClasse& AObjets,
                                          const TInterfacesParGUID& AInterfaces);

  // The grid of the list found among the objects, unless the column has one already.
  void RecupererObjets(const TObjetsParClasse& AObjets) override;
  virtual void RecupererInterfaces(const TInterfacesParGUID& AInterfaces);

  const IPtr<IUtilitaireAffichageColonneStr>& UtilColStr() const { return FUtilColStr; }

 private:
  void AjouterALaListe(TQzCustomSkinListe* AListe);

  IPtr<IUtilitaireAffichageColonneStr> FUtilColStr;
};
