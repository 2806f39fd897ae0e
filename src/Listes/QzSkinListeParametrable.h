#pragma once
// TQzSkinListeParametrable: the group box " Organisation des colonnes " in which the user lays out the columns of
// a printed list. The columns of the inner list stand for the printed ones: the user reorders them by dragging
// their titles and sets their printed widths (kept in tenths of a millimetre) by sizing them. A band above the
// list shows the printed zone's width as a dimension line, a thin separator marks where the zone ends, and what
// lies beyond it is hatched. One scale converts pixels and millimetres: the zone's width in millimetres maps onto
// RapportPositionHorsZone of the control's width.
//
// The owner gives the columns (in SurDefinirColonne, once the control has a parent) and the zone's width; until
// that width is known the columns keep their pixel widths. Main thread only.

#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TConvertisseurUnitesImp;
class TQzSkinPanel;

ORQ_TEXTE(QzSkinListeParametrable_RS_Titre, "Organisation des colonnes")
ORQ_TEXTE(QzSkinListeParametrable_RS_ZoneImprimee, "Zone imprimée :")
ORQ_TEXTE(QzSkinListeParametrable_RS_MM, "mm")
ORQ_TEXTE(QzSkinListeParametrable_RS_InfoHaut, "Modifiez l'ordre des colonnes en les déplaçant à la souris.")
ORQ_TEXTE(QzSkinListeParametrable_RS_InfoBas,
          "Modifiez la largeur des colonnes à la souris ou en saisissant une nouvelle valeur en mm.")
ORQ_TEXTE(QzSkinListeParametrable_RS_LargeurInvalide,
          "La largeur doit être un nombre entier de millimètres compris entre %d et %d.")

// The sort levels changed, ascending.
using TypeTrisChanges = std::vector<int32_t>;

// What the owner of the printed columns hears of them when it has not set the control's events.
struct IGestionnaireColonnes : IInterface {
  ORQ_INTERFACE(IGestionnaireColonnes, IInterface, "{5ED89834-65D3-4608-9A3D-DA337DD458E8}")
  // The column descriptors changed (a width, an order): references to them are refreshed.
  virtual void ActualiserPointeurInfosColonne() = 0;
  virtual void ColonneDeplacee() = 0;
  virtual void TrierColonnes(const TypeTrisChanges& ATrisChanges) = 0;
  // The column chooser of a print panel whose host handles none of these itself: the chosen columns changed, may
  // a column change sides, may the chosen one go down or up (yes unless told otherwise), two chosen columns
  // swapped places, columns changed sides.
  virtual void ListeColonnesChangee() {}
  virtual bool AutoriserPassageColonne(uint32_t /*AElement*/) { return true; }
  virtual bool AutoriserColonneDescendre() { return true; }
  virtual bool AutoriserColonneMonter() { return true; }
  virtual void EchangerColonnes(uint32_t /*ANouvelElementInf*/, uint32_t /*ANouvelElementSup*/) {}
  virtual void ColonnesChoisies(const QList<uint32_t>& /*AElements*/) {}
  virtual void ColonnesRetirees(const QList<uint32_t>& /*AElements*/) {}
};

class TQzSkinListeParametrable : public TQzCustomGroupBox {
 public:
  using TMovedEvent = std::function<void(QObject* ASender, int32_t AFromIndex, int32_t AToIndex)>;
  using TTrisChangesEvent = std::function<void(QObject* ASender, const TypeTrisChanges& ATrisChanges)>;

  explicit TQzSkinListeParametrable(QWidget* AParent = nullptr);
  ~TQzSkinListeParametrable() override;

  TQzSkinListe* Liste() const { return FListe; }
  TQzSkinPanel* PanneauZoneImprimee() const { return FPanneauZoneImprimee; }
  TQzSkinPanel* PanneauSeparation() const { return FPanneauSeparation; }

  double RapportPositionHorsZone() const { return FRapportPositionHorsZone; }
  // Only a share above 0 and at most 1 is taken; the pixel zone follows at the next resize.
  void SetRapportPositionHorsZone(double AValeur);
  double LargeurZoneMm() const { return FLargeurZoneMm; }
  // The printed zone's width: the columns take their printed widths once it is above 0.
  void SetLargeurZoneMm(double AValeur);
  int32_t LargeurZonePixels() const { return FLargeurZonePixels; }
  int32_t DecalageHorizontal() const { return FDecalageHorizontal; }
  IPtr<IGestionnaireColonnes> GestionnaireColonnes() const { return FGestionnaireColonnes; }
  void SetGestionnaireColonnes(IPtr<IGestionnaireColonnes> AGestionnaire) {
    FGestionnaireColonnes = std::move(AGestionnaire);
  }
  int32_t NombreLignesTitre() const;
  void SetNombreLignesTitre(int32_t AValeur);
  int32_t NombreTris();
  void SetNombreTris(int32_t AValeur);

  TMovedEvent SurColonneDeplacee;
  TTrisChangesEvent SurTrierColonnes;
  // The owner appends its columns (the control has a parent then).
  TNotifyEvent SurDefinirColonne;
  // The owner refreshes its references to the column descriptors.
  TNotifyEvent ActualiserPointeurInfosColonne;

  // The printer-unit converter, made at the first call; none when no printer answers.
  TConvertisseurUnitesImp* Convertisseur();

  // Conversions of the control's scale: 0 while the zone is unknown in the other unit.
  double PixelsEnMm(double APixels) const;
  int32_t MmEnPixels(double AMm) const;
  // A column's printed width in whole millimetres.
  static int32_t LargeurColonneMm(const TAbstractInfoColonneBase& AColonne);

  void AppliquerLargeursMm();
  void PlacerSeparation();
  void Notifier();
  void AjusterHauteur();

  // The hint of a data cell: the column's printed width ("35 mm"); empty for an unknown column.
  QString HintColonne(const QString& ANomColonne) const;
  // The text of the band: "Zone imprimée : 210 mm".
  QString TexteZone() const;
  // Where the band's right arrow was last drawn (band coordinates), and whether the marker drawn while a column is
  // sized last stood on the separator (the widths then filling the zone); for the tests.
  int32_t XFlecheDroite() const { return FXFlecheDroite; }
  bool MarqueurSurSeparation() const { return FMarqueurSurSeparation; }

  // The printed width typed in the edit row: taken in whole millimetres from 1 to LargeurSaisieMaxMm, the columns
  // then sized again. False, the column left alone, for any other value.
  static constexpr int32_t LargeurSaisieMaxMm = 9999;
  bool DefinirLargeurColonneMm(TAbstractInfoColonneBase& AColonne, int32_t AMm);

  // The list's relays (the inner list calls them).
  void ColonneRedimensionnee(int32_t ANumero);
  void ColonneDeplacee(int32_t AFrom, int32_t ATo);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;

 private:
  void LierEvenementsListe();
  void PeindreZoneImprimee(ICanvas& ACanvas);
  void PeindreHachures();
  void PeindreRedimensionnement(ICanvas& ACanvas, int32_t ACol, const TRect& ARect);
  void SurAvantDefilement(const TListCoord& ANouveau);
  void SurSourisListe(int32_t X, int32_t Y);
  void ApresParent();

  TQzSkinListe* FListe = nullptr;
  TQzSkinPanel* FPanneauZoneImprimee = nullptr;
  TQzSkinPanel* FPanneauSeparation = nullptr;
  double FRapportPositionHorsZone = 0.8;
  double FLargeurZoneMm = 0;
  int32_t FLargeurZonePixels = 0;
  int32_t FDecalageHorizontal = 0;
  IPtr<IGestionnaireColonnes> FGestionnaireColonnes;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
  bool FApplicationLargeurs = false;
  bool FDestruction = false;
  QPointer<QWidget> FParentConnu;
  int32_t FXFlecheDroite = 0;
  bool FMarqueurSurSeparation = false;
};

// A printed column of the organiser: its cell under the titles shows its printed width in millimetres, and a
// double click there types a new one.
class TInfoColonneListeParametrable : public TAbstractInfoColonne {
  ORQ_CLASSE(TInfoColonneListeParametrable, TAbstractInfoColonne)

 public:
  TInfoColonneListeParametrable();
  // The text of the edit row: "35 mm".
  QString TexteLargeur() const;
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

 private:
  TQzSkinListeParametrable* Organisateur() const;
};
