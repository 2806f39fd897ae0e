#pragma once
// The in-place editor of durations and times of day. The value is shown in the notation of the options
// (hours and minutes, hundredths of an hour, a number of sequences, a time of day), read back when the edit
// ends and checked against the bounds; a refused value is explained and the initial text comes back selected
// while the editor keeps the focus. A cancelled edit leaves the caller's value as it was.

#include "CommunProduits/Affichage/Saisies/EditeurEnPlace.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Plateforme/DateHeure.h"
#include "Texte/Dates/Duree.h"
#include "Texte/Dates/OptionSaisieDuree.h"
#include "Texte/Dates/SaisieHoraire.h"

ORQ_TEXTE(SaisieDuree_RS_FormatInvalide, "La valeur saisie n'a pas le format attendu")
ORQ_TEXTE(SaisieDuree_RS_HeureErreurMinMax_SS, "L'heure doit être comprise entre %s et %s")
ORQ_TEXTE(SaisieDuree_RS_DureeErreurMinMax_SS, "La durée doit être comprise entre %s et %s.")

inline constexpr TypeDuree DureeNulle = 0.0;
inline constexpr TypeDuree DureeUnJour = 1.0;
// The bounds of an edited duration, in days either way.
inline constexpr TypeDuree DureeLimiteSaisie = 20000.0;

class TChampsSaisieDuree : public TEditeurEnPlace<TQzEdit> {
 public:
  TChampsSaisieDuree(QWidget* AOwner, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                     TypeDuree ADureeSequence, TypeOptionsSaisieDuree AOptions);

  TypeToucheDeValidation FToucheValidation = TypeToucheDeValidation::tvAucune;

  // The initial text of a value in the editor's notation.
  QString TexteDuree(TypeDuree ADuree) const;
  // Reads the text into ADuree; an allowed empty text is valid and leaves it alone.
  TSaisieHoraire::TypeErreurSaisieHoraire ValiderTexte(TypeDuree& ADuree) const;
  // The message of a refused value.
  QString MessageErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur) const;

 protected:
  void ToucheEnfoncee(QKeyEvent* AEvenement) override;
  // Any loss of the focus but to a pop-up validates.
  void FocusPerdu(const QFocusEvent& AEvenement) override;

 private:
  QString TexteBorne(TypeDuree ABorne) const;

  bool FHeure;
  bool FVideAutorise;
  TypeDuree FDureeMax;
  TypeDuree FDureeMin;
  TypeDuree FDureeSequence;
  TypeOptionsSaisieDuree FOptions;
};

bool EditerDureeDansRect(QWidget* AControle, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                         TypeDuree ADureeSequence, TypeToucheDeValidation& AToucheValidation, TypeDuree& ADuree,
                         TypeOptionsSaisieDuree AOptions);
// A time of day, always validated by Return or Tab: the integer and the filter are kept for the callers and
// have no effect. ATexte is the time's text afterwards, whatever the result.
bool EditerHeureDansRect(QWidget* AControle, const TRect& ARect, int32_t AInutilise,
                         TypeFonctionToucheValidation AFiltreTouches, TypeToucheDeValidation& AToucheValidation,
                         TDateTime& AHeure, QString& ATexte);
// Over the rectangle the control lends as an IControleFacadeEdition (EInvalidCast otherwise).
bool EditerHeureSurPlace(QWidget* AControle, int32_t AInutilise, TypeFonctionToucheValidation AFiltreTouches,
                         TypeToucheDeValidation& AToucheValidation, TDateTime& AHeure, QString& ATexte);
