#pragma once
// TQzSelec: the "Choix" dialog. A small skinned form around one selection list, with "Annuler" and "Valider"
// (or a single "Fermer"), an optional custom button and an optional additional control beside or above the
// list. It opens beside a protected rectangle (the control that opened it) without covering it, follows the
// size the list asks for and stays inside the work area of its monitor. Shown modal, waiting, or left to free
// itself when closed; the answer is a modal result, a chosen row or the checked rows.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/TypesListeSelec.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <functional>
#include <vector>

class QEventLoop;
class TQzButton;
class TQzFlatBoutonImage;
class TQzSkinPanel;

ORQ_TEXTE(QzSelec_RS_Choix, "Choix")
ORQ_TEXTE(QzSelec_RS_Annuler, "Annuler")
ORQ_TEXTE(QzSelec_RS_Valider, "Valider")
ORQ_TEXTE(QzSelec_RS_Fermer, "Fermer")
ORQ_TEXTE(QzSelec_RS_Nouveau, "Nouveau")

enum class TypeOptionSelec : uint8_t {
  cSelecModale,               // ShowModal; never closed on losing the focus
  cSelecResterSurPerteFocus,  // not closed on losing the focus
  cSelecAutodetruire,         // shown without waiting; frees itself when closed
  cSelecDetruireContenu,      // the content is detached and freed with the dialog
  cSelecResizeable,
  cSelecAvecBoutonFermer,  // a single "Fermer" instead of "Annuler" and "Valider"
  cSelecSansAdapterHauteur,
  cSelecSansAdapterLargeur
};
ORQ_ENUM(TypeOptionSelec, cSelecModale, cSelecResterSurPerteFocus, cSelecAutodetruire, cSelecDetruireContenu,
         cSelecResizeable, cSelecAvecBoutonFermer, cSelecSansAdapterHauteur, cSelecSansAdapterLargeur)
using TypeOptionsSelec = EnumSet<TypeOptionSelec>;

enum class TypeResultatActionCustom : uint8_t {
  cActionNeutre,
  cActionMajGarderSelection,
  cActionMajOublierSelection
};
// The custom button's action: receives the client rectangle of the list panel.
using TypeActionCustom = std::function<TypeResultatActionCustom(const TRect& ARectListe)>;

// The modal result of a dialog closed because its content has no rows.
inline constexpr int32_t mrAbortSelec = 3;

// The bounds of a dialog of ALargeur × AHauteur placed at the bottom-right of ARect (5 pixels apart) and moved
// above or to the left of it when it would pass the work area's edges; the height is cut when the top would
// rise above the area.
TRect BornesHorsRectProtegeSelec(const TRect& ARect, int32_t ALargeur, int32_t AHauteur, const TRect& AZone);

class TQzSelec : public TQzSkinForm, public IContainerListeSelec {
 public:
  // The protected rectangle is AControleProtege's on the screen (none without control).
  TQzSelec(const QString& ATitre, QWidget* AControleProtege);
  static TQzSelec* CreateAvecRect(const QString& ATitre, const TRect& ARectProtege);
  ~TQzSelec() override;

  TQzSkinPanel* PanelPrincipal = nullptr;
  QWidget* PanelBoutons = nullptr;
  TQzButton* BoutonValider = nullptr;
  TQzButton* BoutonFermer = nullptr;
  TQzButton* BoutonCustom = nullptr;
  TQzFlatBoutonImage* BoutonAide = nullptr;

  // A component's references: the dialog belongs to its caller.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IContainerListeSelec.
  virtual void SurChangementSelection(const IPtr<IListeSelec>& AListe) override;
  virtual void SurEtatValidation(const IPtr<IListeSelec>& AListe, TypeEtatValidation AEtat) override;
  virtual void SurModification(const IPtr<IListeSelec>& AListe, int32_t AGenre, int32_t ALigne) override;
  virtual void SurEdition(const IPtr<IListeSelec>& AListe, bool AEnCours) override;
  virtual void SurDemandeDimensions(const IPtr<IListeSelec>& AListe, int32_t ALargeur, int32_t AHauteur) override;

  TListeSelec* Liste() const { return FListe; }
  TypeOptionsSelec Options() const { return FOptions; }
  const TRect& RectProtege() const { return FRectProtege; }
  int32_t ModalResult() const { return FModalResult; }

  // BoutonCustom shows ACaption (hidden when empty) and runs AAction.
  void SetActionCustom(const QString& ACaption, TypeActionCustom AAction);
  // A control beside (alLeft, alRight) or above or below (alTop, alBottom) the list; the dialog does not own it.
  void SetControleAdditionnel(QWidget* AControle, TAlign AAlign, bool AMesurer);

  // The modal result; 3 without showing when the content gives no rows.
  int32_t Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe);
  // The chosen row, AValeurAnnulation when cancelled or when none is chosen.
  int32_t ExecuterSimple(TContenuSelecSimple* AContenu, int32_t ANbLignes, int32_t ALigneChoisie,
                         int32_t AValeurAnnulation, TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe,
                         int32_t ALargeurMin = 0);
  // The checked rows in ascending order, none when cancelled.
  std::vector<int32_t> ExecuterEnumeration(TContenuSelec* AContenu, int32_t ANbLignes,
                                           std::span<const int32_t> ALignesCochees, int32_t& AModalResult,
                                           TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe);
  // Records the result; a non-modal dialog closes, a modal one ends its loop.
  void Fermer(int32_t AModalResult);

  void BoutonValiderClick();
  void BoutonFermerClick();
  void BoutonCustomClick();

  int32_t LargeurBoutons() const;
  QSize TailleSupplementaire() const;
  int32_t LargeurCadre() const;
  int32_t HauteurCadre() const;
  // Keeps a resizable, activated dialog inside its work area: once fitted, later requests shrink the list down
  // to AHauteurMin before moving the dialog up.
  void AjusterAuPlanDeTravail(int32_t AHauteurMin);
  void PlacerHorsRectProtege();
  // Whether a resizable dialog follows the user's resizing (after its first activation).
  bool RedimensionnementInstalle() const { return FRedimInstalle; }

  void PreparerAffichage() override;
  void AppliquerPosition() override;
  TypeAjustementsFiche AjusterAZoneTravail() override;

 protected:
  // A dialog opening over AOwner.
  TQzSelec(QWidget* AOwner, const QString& ATitre, const TRect& ARectProtege);
  void showEvent(QShowEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void changeEvent(QEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  int32_t Afficher();
  void MesurerControle();
  void Redimensionner(int32_t ALargeur, int32_t AHauteur, int32_t AHauteurMin);
  void AjusterTaille(bool AMesurer, bool AGarderHauteur);
  void SetTailleClient(int32_t ALargeur, int32_t AHauteur);
  void Disposer();
  void AppliquerTailleMin();
  bool BoutonUnique() const;
  TRect ZoneTravail() const;
  int32_t NbLignes() const;

  TListeSelec* FListe = nullptr;
  TypeOptionsSelec FOptions;
  TRect FRectProtege;
  bool FPlaceHorsRect = false;
  int32_t FLargeurSupplementaire = 0, FHauteurSupplementaire = 0;
  int32_t FLargeurDemandee = 0;
  QPointer<QWidget> FControleAdditionnel;
  int32_t FHauteurControle = 0, FLargeurControle = 0;
  TAlign FAlignControle = TAlign::alNone;
  bool FRempli = false;
  TypeActionCustom FActionCustom;
  bool FAjusteUneFois = false;
  bool FRedimInstalle = false;
  // The resize and fitting handlers are detached while the dialog sizes itself.
  int32_t FSansEvenements = 0;
  bool FValidationAvantFermeture = false;
  int32_t FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
};
