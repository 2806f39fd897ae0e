#pragma once
// The in-place text editor and its two entry routines. The routine shows the editor over a rectangle of its
// host and returns only when the edit ends: true when validated, the text then in ATexte. A keyboard validation
// of an unchanged text counts as a validation; a click elsewhere or SortirSiEnSaisie on an unchanged text
// counts as a cancel when AAnnulerSiInchange.

#include "CommunProduits/Affichage/Saisies/EditeurEnPlace.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"

class TChampsSaisieSimple : public TEditeurEnPlace<TQzEdit> {
 public:
  explicit TChampsSaisieSimple(QWidget* AOwner);

  bool FObligatoire = false;
  TypeFonctionToucheValidation FFiltreTouches = FiltreToucheRetour;
  TypeProcKeyOverride FKeyOverride;
  TypeToucheDeValidation FToucheValidation = TypeToucheDeValidation::tvAucune;

  // Passes every character through FKeyOverride, last to first: those turned into 0 go, the others are
  // replaced; the caret keeps its place.
  void FiltrerTexte();

 protected:
  void ToucheEnfoncee(QKeyEvent* AEvenement) override;
};

bool EditerTexteDansRect(QWidget* AControle, const TRect& ARect, int32_t AMaxLength, bool AAutoSelect,
                         bool AObligatoire, TypeFonctionToucheValidation AFiltreTouches,
                         TypeToucheDeValidation& AToucheValidation, QString& ATexte,
                         const TypeProcKeyOverride& AKeyOverride = {}, bool AAnnulerSiInchange = false);
// Over the rectangle the control reports as an IControleFacadeEdition (EInvalidCast otherwise), unchanged
// text counting as a cancel. During another edit: validates it and answers false.
bool EditerTexteSurPlace(QWidget* AControle, int32_t AMaxLength, bool AAutoSelect, bool AObligatoire,
                         TypeFonctionToucheValidation AFiltreTouches, TypeToucheDeValidation& AToucheValidation,
                         QString& ATexte, const TypeProcKeyOverride& AKeyOverride = {});
