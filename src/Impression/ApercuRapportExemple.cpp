#include "Impression/ApercuRapportExemple.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/CibleImprimante.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Impression/RapportExemple.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The choices of the print panel that the sample report follows.
struct TChoixImpressionExemple {
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  int32_t Copies = 1;
  bool UnDocumentParClasse = false;
};

// The sample report in the orientation chosen: its grid's pages turn with it.
void RemplirExemple(TRapport& ARapport, TPrinterOrientation AOrientation) {
  RemplirRapportExemple(ARapport);
  ARapport.Options().Orientation = AOrientation;
  if (auto* grille = dynamic_cast<TImprimableGrilleExemple*>(ARapport.GetImprimable(0))) grille->Orientation = AOrientation;
}

void ApercuExemple(QWidget* AProprietaire, const TChoixImpressionExemple& AChoix) {
  TRapport rapport;
  RemplirExemple(rapport, AChoix.Orientation);
  auto* cible = Creer<TCibleRapportImprimante>(&rapport);
  cible->OptionsImprimante().NbCopies = AChoix.Copies;
  cible->OptionsImprimante().UnDocumentParRessource = AChoix.UnDocumentParClasse;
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

bool ImprimerExemple(const TChoixImpressionExemple& AChoix) {
  TRapport rapport;
  RemplirExemple(rapport, AChoix.Orientation);
  auto* cible = Creer<TCibleRapportImprimante>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleImprimante);
  rapport.SetCibleRapport(cible, TypeCibleRapport::impCibleImprimante);
  bool formatModifie = false;
  cible->ActualiserParametres(formatModifie);
  if (cible->OptionsImprimante().FormatPapier == 0) cible->OptionsImprimante().FormatPapier = 9;
  cible->OptionsImprimante().NbCopies = AChoix.Copies;
  cible->OptionsImprimante().UnDocumentParRessource = AChoix.UnDocumentParClasse;
  try {
    return rapport.Lancer();
  } catch (const Exception& e) {
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
}

class TFicheImpressionExemple : public TQzSkinFormImpression {
 public:
  explicit TFicheImpressionExemple(QWidget* AProprietaire) : TQzSkinFormImpression(AProprietaire) {
    setObjectName(QStringLiteral("FicheImpressionRapportExemple"));
    setWindowTitle(ApercuRapportExemple_RS_TitreImpression);
    resize(640, 400);
    FPanneau = new TQzSkinImprimanteListeDesign(this);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(FPanneau);
    FPanneau->SetAvecChoixDonnees(false);
    FPanneau->SetAvecChoixMarges(false);
    FPanneau->SetAffichageUnDocumentParRessource(true);
    FPanneau->SetAvecChoixInfosPageTitreDePage(false);
    FPanneau->SetAvecChoixInfosPagePiedDePage(false);
    FPanneau->Loaded();
    RemplirFormats();
    FPanneau->RBSortieImprimante->setChecked(true);
    FPanneau->RBSortieEmail->setEnabled(false);
    FPanneau->RBSortiePDF->setEnabled(false);
    FPanneau->Portrait->setChecked(true);
    FPanneau->OnClickButton = [this](QObject*, uint32_t ANumero) {
      switch (static_cast<TypeBouton>(ANumero)) {
        case TypeBouton::BoutonFermer: Fermer(mrCancel); break;
        case TypeBouton::BoutonApercu: ApercuExemple(this, Choix()); break;
        case TypeBouton::BoutonImprimer: Fermer(ImprimerExemple(Choix()) ? mrOk : mrCancel); break;
        default: break;
      }
    };
  }
  // The papers of the current printer, its own selected.
  void RemplirFormats() {
    TRapport rapport;
    auto* cible = Creer<TCibleRapportImprimante>(&rapport);
    rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleImprimante);
    bool formatModifie = false;
    cible->ActualiserParametres(formatModifie);
    const TOptionsCibleImprimante& options = cible->OptionsImprimante();
    FPanneau->ELabelFormat->addItems(options.FormatPapierDisponible());
    const int32_t rang = static_cast<int32_t>(cible->CodesPapiers().indexOf(options.FormatPapier));
    FPanneau->ELabelFormat->setCurrentText(rang >= 0 ? options.FormatPapierDisponible().value(rang) : QString());
  }
  TChoixImpressionExemple Choix() const {
    TChoixImpressionExemple choix;
    choix.Orientation = FPanneau->Paysage->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    choix.Copies = std::max(1, FPanneau->ELabelCopies->currentIndex() + 1);
    choix.UnDocumentParClasse = FPanneau->CBUnDocumentParRessource->isChecked();
    return choix;
  }

 private:
  TQzSkinImprimanteListeDesign* FPanneau;
};

}  // namespace

void AfficherApercuRapportExemple(QWidget* AProprietaire) { ApercuExemple(AProprietaire, {}); }

bool AfficherImpressionRapportExemple(QWidget* AProprietaire) {
  TFicheImpressionExemple fiche(AProprietaire);
  return fiche.ShowModal() == mrOk;
}
