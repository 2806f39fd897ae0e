/*
 * Runs the in-place text edit of a list cell through an editor function that can be swapped.
 * EditerCelluleListe asks the host for its widget, rectangle and creation-row state, packs them
 * with the caller's options into a request, and passes it to the editor held by
 * EditeurTexteCellule. DebutEditionTexte comes before the editor runs and FinEditionTexte after
 * it, with the result. In the creation row the caller's key filter gives way to
 * FiltreToucheLigneCreation.
 */
#include "Listes/EditionCelluleListe.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"

#include <QPointer>
#include <QWidget>

namespace {

constexpr uint16_t ToucheTab = 9;
constexpr uint16_t ToucheRetour = 13;
constexpr uint16_t ToucheDroite = 39;

// The in-place text editor of the controls, unless another was registered. The request's character filter is the
// editor's character procedure.
bool EditerTexteCelluleDansRect(const TDemandeEditionTexte& ADemande, TypeToucheDeValidation& AToucheFinale,
                                QString& ATexte) {
  return EditerTexteDansRect(ADemande.Controle, ADemande.Rect, ADemande.LongueurMax, ADemande.AutoSelect,
                             ADemande.VideAnnule, ADemande.FiltreTouches ? ADemande.FiltreTouches : &FiltreToucheRetour,
                             AToucheFinale, ATexte, ADemande.FiltreCaracteres, ADemande.TexteInchangeAnnule);
}

// The function-local static is built on first use, so code run during start-up can register an
// editor without depending on initialization order.
TEditeurTexteCellule& EditeurTexteCellule() {
  static TEditeurTexteCellule editeur = &EditerTexteCelluleDansRect;
  return editeur;
}

}  // namespace

void DefinirEditeurTexteCellule(TEditeurTexteCellule AEditeur) {
  EditeurTexteCellule() = AEditeur ? std::move(AEditeur) : TEditeurTexteCellule(&EditerTexteCelluleDansRect);
}

bool FiltreToucheLigneCreation(uint16_t AKey, TShiftState AShift, bool, bool ACurseurAFin,
                               TypeToucheDeValidation& AToucheFinale) {
  const bool valide = (AKey == ToucheRetour && !AShift.Contient(TShiftStateFlag::ssShift)) || AKey == ToucheTab ||
                      (AKey == ToucheDroite && (AShift.Contient(TShiftStateFlag::ssCtrl) || ACurseurAFin));
  // Written only on a match, so a key that does not validate leaves the caller's value alone.
  if (valide) AToucheFinale = TypeToucheDeValidation::tvRetour;
  return valide;
}

bool EditerCelluleListe(IHoteEditionCellule* AListe, int32_t ALongueurMax, bool AAutoSelect, bool AVideAnnule,
                        TFiltreTouchesCellule AFiltreTouches, TypeToucheDeValidation& AToucheFinale, QString& ATexte,
                        const TFiltreCaracteresCellule& AFiltreCaracteres) {
  AToucheFinale = TypeToucheDeValidation::tvAucune;
  const TEditeurTexteCellule& editeur = EditeurTexteCellule();
  // AToucheFinale is already reset here, so a refused call reports tvAucune and not a stale key.
  if (!AListe || !editeur) return false;
  // In the creation row an unchanged text still creates the row.
  const bool creation = AListe->EditionLigneCreation();
  TDemandeEditionTexte demande;
  demande.Controle = AListe->ControleHote();
  demande.Rect = AListe->RectEdition();
  demande.LongueurMax = ALongueurMax;
  demande.AutoSelect = AAutoSelect;
  demande.VideAnnule = AVideAnnule;
  demande.FiltreTouches = creation ? &FiltreToucheLigneCreation : AFiltreTouches;
  demande.FiltreCaracteres = AFiltreCaracteres;
  demande.TexteInchangeAnnule = !creation;
  // The host knows its edit under way until it ends, also by an exception; a host widget gone by then hears
  // nothing.
  const QPointer<QWidget> controle(demande.Controle);
  const bool surWidget = demande.Controle != nullptr;
  bool validee = false;
  // Holds references, so the destructor reads the result and the key as they stand when the scope
  // is left: after an exception in the editor, validee is still false.
  struct TFinEdition {
    IHoteEditionCellule* Hote;
    const QPointer<QWidget>& Controle;
    bool SurWidget;
    const bool& Validee;
    const TypeToucheDeValidation& Touche;
    ~TFinEdition() {
      if (!SurWidget || !Controle.isNull()) Hote->FinEditionTexte(Validee, Touche);
    }
  };
  AListe->DebutEditionTexte();
  const TFinEdition fin{AListe, controle, surWidget, validee, AToucheFinale};
  validee = editeur(demande, AToucheFinale, ATexte);
  return validee;
}
