// A selection list on a screen of another resolution: its frame, its grouping bar and its columns, designed at
// 96 dpi, follow the new resolution.

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Dialogues/ListeSelec/ColonnesListeSelec.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <cstdlib>

int32_t TListeSelec::HauteurPanelTri() const { return ScaleSelonPPI(21, FPPI); }

void TListeSelec::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  TQzSkinFrame::ChangerPPIEcran(ANouveau, AAncien);
  if (ANouveau <= 0 || AAncien <= 0 || ANouveau == AAncien) return;
  const auto echelonner = [&](int32_t AValeur) {
    return static_cast<int32_t>(static_cast<int64_t>(AValeur) * ANouveau / AAncien);
  };
  FPPI = ANouveau;
  ListeChoix->ChangerPPIEcran(ANouveau, AAncien);
  TTalmeoListe* grille = ListeChoix->Grille();
  grille->VerifierPPI(ANouveau);
  ComboBoxTri->setGeometry(ComboBoxTri->x(), 0, echelonner(ComboBoxTri->width()), HauteurPanelTri());
  // Widths the user chose scale as they are; the others come again from their declared width.
  const bool manuelles = FOptions.Contient(TypeOptionListeSelec::cSelecAvecColonnesManuelles);
  for (const int32_t colonne : FRangsColonnes) {
    const int32_t declaree = FLargeursInitialesColonnes.value(colonne);
    const int32_t actuelle = FLargeursColonnes.value(colonne);
    int32_t largeur = manuelles ? echelonner(std::abs(actuelle)) : ScaleSelonPPI(std::abs(declaree), ANouveau);
    if (actuelle < 0 || (!manuelles && declaree < 0)) largeur = -largeur;
    FLargeursColonnes.insert(colonne, largeur);
    const int32_t numero = grille->GetNumeroColonne(NomColonne(colonne));
    if (numero > 0) grille->SetLargeurColonne(numero, std::abs(largeur));
  }
  if (const int32_t check = grille->GetNumeroColonne(QStringLiteral("Check")); check > 0)
    grille->SetLargeurColonne(check, ScaleSelonPPI(LargeurColonneCheckSelec, ANouveau));
  FHauteursTextes.clear();
  resize(echelonner(width()), echelonner(height()));
  SetLibelleTri(LabelPar->Caption());
  Disposer();
  if (FConstruit) DisposerLignes();
}
