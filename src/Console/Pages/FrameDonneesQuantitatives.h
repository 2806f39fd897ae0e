#pragma once
// The counts of a base's data as up to three read-only lists side by side, one per group of kinds (the
// resources, the timetable's data, the grades product's data), each titled with its group across both columns
// and its counts right-aligned. Which kinds are shown follows the product; a group with no kind has no list.
// The counts come from a provider: the server's, or a base's identity card. Main thread.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dialogues/ListeSelec/ContenuSelecAff.h"
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"

#include <array>
#include <memory>

class TListeSelec;
class TQzSkinPanel;

struct TypeAffDonneeQuantitativeBase {
  int32_t FValeurTri = 0;
  QString NomDonnee;
  int32_t Donnee = 0;
  uint8_t TypeDonnee = 0;  // a TypeDonneeQuantitativeBaseBvk
};
ORQ_RECORD(TypeAffDonneeQuantitativeBase, ORQ_CHAMP(FValeurTri), ORQ_CHAMP(NomDonnee), ORQ_CHAMP(Donnee),
           ORQ_CHAMP(TypeDonnee))

// The rows of one group, in the order of the kinds; the provider is asked once per kind shown.
class TTableAffBvkDonneesQuantitatives : public TTableAff<TypeAffDonneeQuantitativeBase> {
 public:
  TTableAffBvkDonneesQuantitatives(int AGroupe, IFournisseurDonneesQuantitativesBaseBvk* AFournisseur,
                                   TypeEnsembleDonneesQuantitatives ASelection);
  int32_t ComparerType(const TypeAffDonneeQuantitativeBase& A, const TypeAffDonneeQuantitativeBase& B) override;
  // Column 0 the kind's caption, column 1 the count.
  QString GetTexteColonne(uint32_t, const TypeAffDonneeQuantitativeBase& AArticle, int32_t AColonne) override;
  int Groupe() const { return FGroupe; }
  const QString& LibelleGroupe() const { return FLibelleGroupe; }
  int32_t NombreLignes() const { return TableType()->NbArticles(); }

 private:
  int FGroupe;
  QString FLibelleGroupe;
};

class TContenuAffBvkDonneesQuantitatives : public TContenuSelecAff<TypeAffDonneeQuantitativeBase> {
 public:
  explicit TContenuAffBvkDonneesQuantitatives(std::unique_ptr<TTableAffBvkDonneesQuantitatives> ATable);
  TTableAffBvkDonneesQuantitatives* Table() const { return FTable; }
  QString GetTitreColonne(TCochesListeSelec*, int32_t, TypeLigneTitre) override { return FTable->LibelleGroupe(); }
  bool GetOptionsAffichageTitre(TCochesListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                                TypeOptionsAffichageTitre& AOptions) override;
  bool GetOptionsAffichageCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override;

 private:
  TTableAffBvkDonneesQuantitatives* FTable;
};

// The options of the lists: no column separators, no type-ahead, no coloured selection, read-only, no scroll
// bars, no search button.
TypeOptionsListeSelec OptionsListesDonneesQuantitatives();

class TFrameDonneesQuantitatives : public TQzSkinFrame {
 public:
  explicit TFrameDonneesQuantitatives(QWidget* AOwner = nullptr);
  ~TFrameDonneesQuantitatives() override;

  // The groups of the product of that application (none for a product outside the family).
  void Initialiser(IFournisseurDonneesQuantitativesBaseBvk* AFournisseur, IInformationApplication* AInformationApplication);
  void Initialiser(IFournisseurDonneesQuantitativesBaseBvk* AFournisseur, TypeProduitTalmeo AProduit);
  // A list reports the size it needs: the largest are kept.
  void SurTailleListe(int32_t ALargeur, int32_t AHauteur);
  // Every list takes the largest width and height; the total width of the lists and their gaps.
  int32_t AjusterLargeurs();
  int32_t LargeurMax() const { return FLargeurMax; }
  int32_t HauteurMax() const { return FHauteurMax; }
  int32_t Ecart() const { return FEcart; }
  TContenuAffBvkDonneesQuantitatives* Contenu(int AGroupe) const { return FContenus[static_cast<size_t>(AGroupe)].get(); }
  TListeSelec* Liste(int AGroupe) const { return FListes[static_cast<size_t>(AGroupe)]; }

  TQzSkinPanel* PanelDonnees;
  // The design width of the captions' column.
  static constexpr int32_t LargeurColonneLibelles = 140;

 private:
  class THote;
  void ElargirPourLibelles(TListeSelec* AListe, TContenuAffBvkDonneesQuantitatives* AContenu);
  IPtr<THote> FHote;
  std::array<std::unique_ptr<TContenuAffBvkDonneesQuantitatives>, NombreGroupesDonneesQuantitatives> FContenus;
  std::array<TListeSelec*, NombreGroupesDonneesQuantitatives> FListes{};
  int32_t FLargeurMax = 0;
  int32_t FHauteurMax = 0;
  int32_t FEcart = 3;
};
