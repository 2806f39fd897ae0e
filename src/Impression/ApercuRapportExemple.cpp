#include "Impression/ApercuRapportExemple.h"

#include "Impression/CibleImprimante.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/RapportExemple.h"

void AfficherApercuRapportExemple(QWidget* AProprietaire) {
  TRapport rapport;
  RemplirRapportExemple(rapport);
  auto* cible = Creer<TCibleRapportImprimante>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleImprimante);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCibleImprimante);
  bool formatModifie = false;
  cible->ActualiserParametres(formatModifie);
  if (cible->OptionsImprimante().FormatPapier == 0) cible->OptionsImprimante().FormatPapier = 9;
  try {
    rapport.LancerApercu();
  } catch (const Exception& e) {
    if (!TExceptionImpression::Traiter(e)) throw;
    return;
  }
  {
    TFicheApercuImp fiche(AProprietaire);
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
    fiche.Executer();
  }
  rapport.LibererApercu();
}
