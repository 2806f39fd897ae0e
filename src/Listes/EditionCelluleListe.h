#pragma once
// The in-place text edit of a list cell, used by the columns' edit procedures. The grid takes part through a
// small host interface (its edit rectangle, whether it is editing its creation row, its widget); the text
// editor itself is the controls' in-place editor, EditerTexteDansRect.

#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "Listes/Grille/TypesListeTalmeo.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// A key filter: True when the key (a virtual-key code) ends the edit as a validation, AToucheFinale then
// being the key reported. ACurseurAuDebut and ACurseurAFin: the caret at the start or the end of the text,
// nothing selected.
using TFiltreTouchesCellule = bool (*)(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurAFin,
                                       TypeToucheDeValidation& AToucheFinale);
// A character filter: may replace a typed or pasted character, or turn it into character 0 to refuse it (the
// in-place editor's character procedure).
using TFiltreCaracteresCellule = std::function<void(QChar& ACaractere)>;

// The grid's side of a cell edit; the grid implements it (found with dynamic_cast).
class IHoteEditionCellule {
 public:
  virtual ~IHoteEditionCellule() = default;
  // The rectangle of the cell being edited, in the host widget's coordinates.
  virtual TRect RectEdition() const = 0;
  // The edition under way is that of the creation row.
  virtual bool EditionLigneCreation() const = 0;
  virtual QWidget* ControleHote() const = 0;
  // Around each text edit over the host: its start, then its end (validated, and the key that ended it). Hosts
  // that keep no account of their edits leave them alone.
  virtual void DebutEditionTexte() {}
  virtual void FinEditionTexte(bool /*AValidee*/, TypeToucheDeValidation /*AToucheFinale*/) {}
};

// What the text editor is asked to do.
struct TDemandeEditionTexte {
  QWidget* Controle = nullptr;
  TRect Rect;
  int32_t LongueurMax = 0;
  bool AutoSelect = false;
  bool VideAnnule = false;  // an empty text is never validated
  TFiltreTouchesCellule FiltreTouches = nullptr;  // none: the editor's default filter
  TFiltreCaracteresCellule FiltreCaracteres;  // none: every character as typed
  // Ended by a click elsewhere or by leaving the field, a text equal to the initial one is a cancellation.
  bool TexteInchangeAnnule = false;
};
// Runs the edit; True when validated, ATexte then holding the edited text.
using TEditeurTexteCellule =
    std::function<bool(const TDemandeEditionTexte& ADemande, TypeToucheDeValidation& AToucheFinale, QString& ATexte)>;

// Replaces the in-place text editor of the controls (tests fake it); an empty function puts it back.
void DefinirEditeurTexteCellule(TEditeurTexteCellule AEditeur);

// The creation row's filter: Return without Shift, Tab with or without Shift, Ctrl+Right, and Right at the end
// of the text validate, each reported as tvRetour.
bool FiltreToucheLigneCreation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurAFin,
                               TypeToucheDeValidation& AToucheFinale);

// Edits ATexte over the cell the grid is editing; True when validated. AToucheFinale always receives the key
// that ended the edit.
bool EditerCelluleListe(IHoteEditionCellule* AListe, int32_t ALongueurMax, bool AAutoSelect, bool AVideAnnule,
                        TFiltreTouchesCellule AFiltreTouches, TypeToucheDeValidation& AToucheFinale, QString& ATexte,
                        const TFiltreCaracteresCellule& AFiltreCaracteres = {});
