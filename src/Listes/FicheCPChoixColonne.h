#pragma once
// The column chooser "Personnalisation des listes": the hidden columns on the left, the shown columns in display
// order on the right, and, when the list groups its rows, how many leading shown columns form the grouping
// levels. The dialog knows nothing of the list: it receives column descriptions, applies the rules on fixed,
// always-visible and level columns while the user rearranges them, and hands the result back. It is reached only
// through IFicheCPChoixColonne, made by TInstanciateurFicheCPColonne.

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Listes/DescriptifColonne.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/I_FicheCPColonne.h"
#include "Listes/I_TransfertOrigineDestination.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TQzButton;
class TQzComboBox;
class TQzCustomGroupBox;
class TQzCustomGridPanel;
class TQzFlatBoutonImage;
class TQzHTMLViewer;
class TQzLabel;
class TQzSkinTransfert;
class TQzPngImage;

ORQ_TEXTE(FicheCP_ChoixColonne_RS_Titre, "Personnalisation des listes")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_ColonnesAffichees, "Colonnes affichées")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_ColonnesDisponibles, "Colonnes cachées")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_Toutes, "Toutes")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_Aucune, "Aucune")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_TitreGBDefinition, "Définition des cumuls")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_DefinitionCumuls,
          ": seules les colonnes marquées de ce symbole sont cumulables, leur ordre détermine leur niveau de cumul.")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_NombreCumuls, "Nombre de rubriques à cumuler :")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_Valider, "Valider")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_LargeursParDefaut, "Largeur par défaut des colonnes")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_ProblemeCumul, "Seules les colonnes marquées de (Σ) peuvent être cumulables")
ORQ_TEXTE(FicheCP_ChoixColonne_RS_ModificationImpossible, "Modification impossible")

// What a screen may add to the dialog: a control placed on it (aligned bottom: above the footer; aligned top: below
// the grouping definition) and, when it asks for them, the shown column names and the level count after every
// change of the lists.
struct IFournisseurPanneauChoixColonne : IInterface {
  ORQ_INTERFACE(IFournisseurPanneauChoixColonne, IInterface, "{5B0B8E0C-61A7-4F0E-9F47-2C1D1E6F4A93}")
  virtual QWidget* GetControle() = 0;
  virtual bool GetAvecNotifications() = 0;
  virtual void SurChangementColonnes(const QStringList& AColonnesAffichees, int32_t ANombreCumuls) = 0;
};

class TFicheCPChoixColonne : public TFicheModaleSkin {
 public:
  explicit TFicheCPChoixColonne(QWidget* AOwner = nullptr);
  ~TFicheCPChoixColonne() override;

  // IFicheCPChoixColonne, through the dialog's interface (Interface()).
  void Initialiser(const QList<TypeDescriptifColonne>& AColonnes, int32_t AMaxListe, const QString& ATitre,
                   bool AZeroCumulPermis, int32_t ANombreCumuls, int32_t AMaxCumuls, bool AAvecLibelleCourt);
  void SetSurLargeursParDefaut(TNotifyEvent AEvenement);
  void SetFournisseurPanneau(const IPtr<IInterface>& AFournisseur);
  void LibererFournisseurPanneau();
  void Vider();
  void SetCumulParIndicateur(bool AValeur) { FCumulParIndicateur = AValeur; }
  void SetAvecSurcolonnes(bool AValeur) { FAvecSurcolonnes = AValeur; }
  void SetSurcolonnes(const QHash<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes);
  int32_t GetResultat(QList<QPair<QString, bool>>& AResultat) const;
  void GetColonnesAffichees(TypeListe<QString>& ANoms) const;
  void GetDescriptifsResultat(QList<TypeDescriptifColonne>& AResultat) const;
  int32_t GetNombreCumuls() const { return FNombreCumuls; }
  int32_t GetMaxCumuls() const { return FMaxCumuls; }
  bool GetToutesFixes() const { return FToutesFixes; }
  // The column on 1-based row ARow of the shown list (Destination) or of the hidden list (Origine); empty outside.
  QString GetNomColonne(TypeListeSelection AZone, int32_t ARow) const;
  const QStringList& GetColonnesCumul() const { return FColonnesCumul; }
  const QHash<QString, TypeDescriptifColonne>& GetDescriptifs() const { return FDescriptifs; }
  bool GetCumulParIndicateur() const { return FCumulParIndicateur; }
  bool GetAvecLibelleCourt() const { return FAvecLibelleCourt; }
  bool GetLargeursParDefautDemandees() const { return FLargeursParDefautDemandees; }
  bool GetZeroCumulPermis() const { return FZeroCumulPermis; }

  // The interface handed out; the form is freed at its last release (or with its owner, the interface then
  // answering as an empty dialog).
  IPtr<IFicheCPChoixColonne> Interface();

  // The rules, public for the transfer lists' events and the tests.
  // Whether the selected rows of the shown list may move from 1-based row AOld to ANew.
  bool PeutDeplacer(int32_t AOld, int32_t ANew) const;
  // Whether this column may go to the other list.
  bool PeutPasser(uint32_t AElement, TypeRequete ARequete) const;
  // Whether ANombre grouping levels can be carried by the shown columns.
  bool NombreCumulsPossible(int32_t ANombre) const;
  // Applies ANombre levels when possible; whether it was.
  bool SetNombreCumuls(int32_t ANombre);
  void CalculerColonnesCumul();
  // Moves the shown column AElementA to the place of AElementB (the transfer lists' move handler).
  void DeplacerElement(uint32_t AElementA, uint32_t AElementB);

  // The column names sorted by long label; the transfer lists' elements are 1-based positions in it.
  const QStringList& Noms() const { return FNoms; }
  const QStringList& Ordre() const { return FOrdre; }
  // 1-based position of the name in Noms(); 0 when unknown.
  uint32_t ElementDe(const QString& ANom) const;
  QString NomElement(uint32_t AElement) const;
  // The names of the shown list in display order.
  QStringList NomsAffiches() const;
  bool EstAffichee(const QString& ANom) const;
  // The transfer lists; none before Initialiser.
  ITransfertOrigineDestination* Transfert() const;
  TQzSkinTransfert* PanneauTransfert() const;

  // Handlers of the form.
  void CBNombresCumulsChange();
  void LargeursParDefautClick();
  void QzSkinFormClose();
  void QzSkinFormPostResize();

  TQzCustomGroupBox* GB_DefinitionCumul = nullptr;
  TQzCustomGridPanel* PanelDefinitionCumuls = nullptr;
  TQzHTMLViewer* HTMLViewerDefinitionCumuls = nullptr;
  TQzLabel* LabelNombreCumuls = nullptr;
  TQzComboBox* CBNombresCumuls = nullptr;
  TQzSkinPanel* PanelPiedDePage = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnFermer = nullptr;
  TQzButton* BtnLargeursParDefaut = nullptr;
  TQzFlatBoutonImage* BtnFicheAide = nullptr;

 protected:
  void PreparerAffichage() override;
  void ApresRedimensionnement() override;
  void closeEvent(QCloseEvent* AEvenement) override;
  // The control a descendant puts above the lists (none here).
  virtual QWidget* PanneauHaut() const { return nullptr; }
  void ConstruireAffichage();
  // A column made while the dialog is open (the dynamic variant): stored, appended to the order and to a list.
  void AjouterColonneDynamique(const TypeDescriptifColonne& ADescriptif);
  void RetirerColonne(const QString& ANom);
  void Disposer();

 private:
  void CreerControles();
  void LireDescriptifs(const QList<TypeDescriptifColonne>& AColonnes);
  void RemplirComboCumuls(int32_t AMaxListe);
  void SelectionnerComboCumuls();
  void BrancherTransfert();
  void ApresPassage(const QList<uint32_t>& AElements);
  void Changement();
  bool EstCumulable(const QString& ANom) const;
  bool EstSurcolonne(const QString& ANom) const;
  // The title of dragged rows: the column's label, as HTML.
  QString TitreGlissement(const QString& ANom) const;
  const TypeDescriptifColonne* Descriptif(const QString& ANom) const;

  QStringList FNoms;
  QStringList FOrdre;
  QStringList FColonnesCumul;
  QHash<QString, TypeDescriptifColonne> FDescriptifs;
  int32_t FNombreCumuls = 0;
  int32_t FMaxCumuls = 0;
  bool FToutesFixes = false;
  bool FAvecLibelleCourt = false;
  bool FLargeursParDefautDemandees = false;
  bool FZeroCumulPermis = true;
  bool FCumulParIndicateur = false;
  bool FAvecSurcolonnes = false;
  std::function<void()> FSurChangement;
  IPtr<IFournisseurPanneauChoixColonne> FFournisseurPanneau;
  QPointer<QWidget> FControleFournisseur;
  QPointer<TQzSkinTransfert> FPanneauTransfert;
  QHash<int32_t, TypeDescriptifColonne> FSurcolonnes;
};

// Draws the rows of both lists of the dialog: "1" the short label, "2" the long label with its grouping marks.
class TInfoColonneChoixColonne : public TInfoColonne {
  ORQ_CLASSE(TInfoColonneChoixColonne, TInfoColonne)

 public:
  TInfoColonneChoixColonne() = default;
  ~TInfoColonneChoixColonne() override;
  TInfoColonneChoixColonne& CreateChxCol(TFicheCPChoixColonne* AFicheCP, TypeListeSelection AZone, const QString& ANom,
                                         const QString& ATitre, int32_t ALargeur);
  // ARow: the row of the list, from 1 (the lists have no display table: the row stands for the article).
  bool GetInfosCell(uint32_t ARow, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  // Paints the grid row ARow with the description above.
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  TypeListeSelection Zone() const { return FZone; }
  // The grouping level the row shows (0: none).
  int32_t NiveauCumul(int32_t ARow, const QString& ANom) const;

 private:
  TypeListeSelection FZone = TypeListeSelection::Origine;
  const TQzPngImage* FImgCouleur = nullptr;
  const TQzPngImage* FImageSigma = nullptr;
  const TQzPngImage* FImageSigmaInactif = nullptr;
  QPointer<TFicheCPChoixColonne> FFicheCPChoixColonne;
};

// The dialog with, above the lists, one combo box per utility that adds or removes generated columns by count.
class TFicheCPChoixColonneDynamique : public TFicheCPChoixColonne {
 public:
  TFicheCPChoixColonneDynamique(QWidget* AOwner, const QList<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires);

  // Applies the count chosen in the combo box of utility AIndex.
  void ChangerNombre(int32_t AIndex, int32_t ANombre);
  const QList<TQzComboBox*>& Combos() const { return FCombos; }

 protected:
  QWidget* PanneauHaut() const override { return FPanneauHaut; }

 private:
  QList<IPtr<IUtilitaireAffichageColonneDynamique>> FUtilitaires;
  QList<int32_t> FNombres;
  QList<TQzComboBox*> FCombos;
  TQzSkinPanel* FPanneauHaut = nullptr;
};

class TInstanciateurFicheCPColonne : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
  ORQ_INTERFACES(TInstanciateurFicheCPColonne, TObjetInterfacable, IInstanciateurFicheChoixColonne)
 public:
  TInstanciateurFicheCPColonne() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void CreerFiche(IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner) override;
  void CreerFicheDynamique(IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner,
                           const QList<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) override;
};
