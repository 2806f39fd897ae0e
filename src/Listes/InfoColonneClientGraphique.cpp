/*
 * Fills a column descriptor, either from explicit arguments or from a column utility questioned by
 * name. The routes that receive a skin list set the grid, gather the shared objects, let the base
 * class record the description and then append the column to the grid. The two utility routes stop
 * before that last step and leave the placing to their caller. The grid pointer ORQStringList
 * links the steps: once it is set, the search through the objects map is skipped.
 */
#include "Listes/InfoColonneClientGraphique.h"

#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

TQzInfoColonneClientGraphique& TQzInfoColonneClientGraphique::CreateNom(TQzCustomSkinListe* AListe,
                                                                        const TObjetsParClasse& AObjets,
                                                                        const QString& ANom, int32_t ALargeur,
                                                                        const QString& ADefaultHintCelluleTitre) {
  // Set before RecupererObjets, which leaves an existing grid alone: the list passed in therefore
  // wins over one found in AObjets. AListe must not be null.
  ORQStringList = AListe->Grille();
  RecupererObjets(AObjets);
  TAbstractInfoColonneBase::CreateNom(ANom, ALargeur, ADefaultHintCelluleTitre);
  // Appended last, so that the grid receives a column whose name and width are already recorded.
  AjouterALaListe(AListe);
  return *this;
}

TQzInfoColonneClientGraphique& TQzInfoColonneClientGraphique::CreateTitre(
    TQzCustomSkinListe* AListe, const TObjetsParClasse& AObjets, const QString& ANom, const QString& ATitreCourt,
    const QString& ATitreLong, int32_t ALargeur, const QString& ADefaultHintCelluleTitre, bool AToujoursVisible,
    const QImage* AImage) {
  ORQStringList = AListe->Grille();
  RecupererObjets(AObjets);
  TAbstractInfoColonneBase::CreateTitre(ANom, ATitreCourt, ATitreLong, ALargeur, ADefaultHintCelluleTitre,
                                        AToujoursVisible, AImage);
  AjouterALaListe(AListe);
  return *this;
}

// Takes a number of characters where CreateTitre takes a width; the base class receives it as it
// is.
TQzInfoColonneClientGraphique& TQzInfoColonneClientGraphique::CreateNbChr(
    TQzCustomSkinListe* AListe, const TObjetsParClasse& AObjets, const QString& ANom, const QString& ATitreCourt,
    const QString& ATitreLong, const QString& ADefaultHintCelluleTitre, int32_t ANombreDefaultChar,
    bool AToujoursVisible, const QImage* AImage) {
  ORQStringList = AListe->Grille();
  RecupererObjets(AObjets);
  TAbstractInfoColonneBase::CreateNbChr(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, ANombreDefaultChar,
                                        AToujoursVisible, AImage);
  AjouterALaListe(AListe);
  return *this;
}

TQzInfoColonneClientGraphique& TQzInfoColonneClientGraphique::CreateUtil(
    TTalmeoListe* AListe, const QString& ANom, const IPtr<IUtilitaireAffichageColonneStr>& AUtilitaireColonne,
    const TObjetsParClasse& AObjets) {
  // AListe is the grid itself here, not a skin list that holds one.
  ORQStringList = AListe;
  RecupererObjets(AObjets);
  // Dereferenced without a test, so the caller must supply a utility. The reference serves for
  // this call alone, and FUtilColStr stays untouched.
  IUtilitaireAffichageColonneStr& u = *AUtilitaireColonne;
  TAbstractInfoColonneBase::CreateTitre(ANom, u.GetTitreCourt(ANom), u.GetTitreLong(ANom), u.GetLargeur96(ANom),
                                        u.GetHintTitre(ANom), u.GetToujoursVisible(ANom), u.GetImageTitre(ANom));
  ChaineLargeurInitialeUC = u.GetChaineLargeurInitiale(ANom);
  return *this;
}

TQzInfoColonneClientGraphique& TQzInfoColonneClientGraphique::CreateIO(const QString& ANom,
                                                                       const TObjetsParClasse& AObjets,
                                                                       const TInterfacesParGUID& AInterfaces) {
  RecupererObjets(AObjets);
  RecupererInterfaces(AInterfaces);
  // Runs ahead of the assignments below, so that the name and the utility's answers are written
  // over the defaults and not the reverse.
  InitialiserDefauts();
  Nom = ANom;
  // Without a utility the column is still usable by name: it keeps the defaults, and no title or
  // width is read.
  if (!FUtilColStr) return *this;
  IUtilitaireAffichageColonneStr& u = *FUtilColStr;
  DefinirTitres(u.GetTitreCourt(ANom), u.GetTitreLong(ANom));
  Largeur = u.GetLargeur96(ANom);
  FLargeurDefautDPI96 = Largeur;
  FDefaultHintCelluleTitre = u.GetHintTitre(ANom);
  Autorisee = true;
  SetEditable(u.GetEditable(ANom));
  ToujoursVisible = u.GetToujoursVisible(ANom);
  SetImage(u.GetImageTitre(ANom));
  ChaineLargeurInitialeUC = u.GetChaineLargeurInitiale(ANom);
  return *this;
}

void TQzInfoColonneClientGraphique::RecupererObjets(const TObjetsParClasse& AObjets) {
  TAbstractInfoColonne::RecupererObjets(AObjets);
  if (ORQStringList) return;
  // Two keys are tried in turn, the more specific class first. When neither gives a list, the
  // column stays without a grid.
  TQzCustomSkinListe* liste = ObjetColonne<TQzSkinListe>(AObjets);
  if (!liste) liste = ObjetColonne<TQzCustomSkinListe>(AObjets);
  if (liste) ORQStringList = liste->Grille();
}

void TQzInfoColonneClientGraphique::RecupererInterfaces(const TInterfacesParGUID& AInterfaces) {
  const auto it = AInterfaces.find(IUtilitaireAffichageColonneStr::IID);
  // A missing or null entry is no error: FUtilColStr keeps its value, and CreateIO then tests it.
  if (it == AInterfaces.end() || !it->second) return;
  // The map holds plain IInterface references, so the wanted interface is queried for and stored
  // only if the object supports it.
  if (IPtr<IUtilitaireAffichageColonneStr> utilitaire = Supports<IUtilitaireAffichageColonneStr>(it->second))
    FUtilColStr = utilitaire;
}

void TQzInfoColonneClientGraphique::AjouterALaListe(TQzCustomSkinListe* AListe) {
  // Hands over the bare this pointer. As the grid then owns the column, its creator must not free
  // it as well.
  AListe->Grille()->AjouterColonne(this);
}
