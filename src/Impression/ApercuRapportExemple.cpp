/*
 * Previews, prints or writes to PDF the sample report, either from a print dialog or straight into
 * the preview. The dialog fills its panel with the printer's papers and the settings of the last
 * run, then gathers the panel into a plain structure when preview or print is clicked. The
 * preview, printer and PDF paths each build their own report from that structure, so runs share
 * nothing but the options stored under one name. In each path the stored options are loaded first
 * and the choices laid over them; the reverse order would bring the old settings back.
 */
#include "Impression/ApercuRapportExemple.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/CibleImprimante.h"
#include "Impression/CiblesPDF.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/QzSkinImprimanteListeDesign.h"
#include "Impression/RapportExemple.h"
#include "Impression/StockageOptionsImpression.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The choices of the print panel that the sample report follows.
struct TChoixImpressionExemple {
  // These defaults also serve the preview opened without the dialog, which passes an empty
  // structure.
  TPrinterOrientation Orientation = QPageLayout::Portrait;
  int32_t FormatPapier = 0;  // the paper's code; 0: the printer's own
  int32_t Copies = 1;
  bool UnDocumentParClasse = false;
  // The PDF output: its paper, protection and folder.
  bool VersPDF = false;
  // Read from the panel only when the PDF is the output; otherwise it keeps its defaults.
  TRenduImage RenduPDF;
  bool PDFProtege = false;
  bool PDFImprimable = true;
  bool PDFOuvrirDossier = false;
};

// The options of the sample report kept from one print to the next.
const QString NomOptionsExemple = QStringLiteral("RapportExemple");

// The sample report with its target of that kind and the options kept from the last time, the target's among them,
// in the orientation chosen: its grid's pages turn with it. The caller then sets the target from the choices.
template <class T>
T* RemplirExemple(TRapport& ARapport, TypeCibleRapport AType, TPrinterOrientation AOrientation) {
  RemplirRapportExemple(ARapport);
  T* cible = CreerCibleCourante<T>(ARapport, AType);
  TStockageOptionsImpression::Charger(NomOptionsExemple, ARapport);
  // Set after the loading, which could otherwise put the stored orientation back.
  ARapport.Options().Orientation = AOrientation;
  // If the first printable is of another kind the cast gives null, and only the report's own
  // option is set.
  if (auto* grille = dynamic_cast<TImprimableGrilleExemple*>(ARapport.GetImprimable(0))) grille->Orientation = AOrientation;
  return cible;
}

// The preview is launched before its window is made, so a failure is dealt with while no window is
// open. The window holds the address of the local report: the inner block ends the window first,
// and only then are the options stored and the preview released.
void ApercuExemple(QWidget* AProprietaire, const TChoixImpressionExemple& AChoix) {
  TRapport rapport;
  auto* cible =
      RemplirExemple<TCibleRapportImprimante>(rapport, TypeCibleRapport::impCibleImprimante, AChoix.Orientation);
  cible->OptionsImprimante().NbCopies = AChoix.Copies;
  cible->OptionsImprimante().UnDocumentParRessource = AChoix.UnDocumentParClasse;
  bool formatModifie = false;
  cible->ActualiserParametres(formatModifie);
  // The choice is applied after ActualiserParametres, so a nonzero one has the last word whatever
  // that call put there. A choice of 0 leaves the format found in the options, and 9 is the
  // fallback when that is 0 too: choice 0 over a format of 8 gives 8, choice 0 over 0 gives 9.
  if (AChoix.FormatPapier != 0) cible->OptionsImprimante().FormatPapier = static_cast<int16_t>(AChoix.FormatPapier);
  if (cible->OptionsImprimante().FormatPapier == 0) cible->OptionsImprimante().FormatPapier = 9;
  try {
    rapport.LancerApercu();
  } catch (const Exception& e) {
    // An exception that Traiter does not take goes on to the caller. After one it took, the
    // function leaves before the options are stored, so the kept ones stay as they were.
    if (!TExceptionImpression::Traiter(e)) throw;
    return;
  }
  {
    TFicheApercuImp fiche(AProprietaire);
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
    fiche.Executer();
  }
  // The zoom the preview closed at, among the rest, for the next time.
  TStockageOptionsImpression::Enregistrer(NomOptionsExemple, rapport);
  rapport.LibererApercu();
}

// The sample report written as a PDF file where the user says.
bool GenererPDFExemple(const TChoixImpressionExemple& AChoix) {
  TRapport rapport;
  auto* cible = RemplirExemple<TCibleRapportPDF>(rapport, TypeCibleRapport::impCiblePDF, AChoix.Orientation);
  TOptionsCiblePDF& options = cible->OptionsPDF();
  options.RenduImage().Assign(AChoix.RenduPDF);
  // The panel asks whether to protect the file while the option says whether it can be modified,
  // hence the inversion, undone in ReprendreChoixEnregistres.
  options.PDFModifiable = !AChoix.PDFProtege;
  options.PDFImprimable = AChoix.PDFImprimable;
  options.OuvertureDossier = AChoix.PDFOuvrirDossier;
  options.UnDocumentParRessource = AChoix.UnDocumentParClasse;
  // Stored before the launch, so the settings are kept even if the file cannot be made. The
  // preview stores after its window closes instead.
  TStockageOptionsImpression::Enregistrer(NomOptionsExemple, rapport);
  try {
    return rapport.Lancer();
  } catch (const Exception& e) {
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
}

// Gives the result of Lancer, or false after an exception that Traiter took; the dialog closes
// only on true. The paper is settled as in ApercuExemple, and the options are stored before
// printing.
bool ImprimerExemple(const TChoixImpressionExemple& AChoix) {
  if (AChoix.VersPDF) return GenererPDFExemple(AChoix);
  TRapport rapport;
  auto* cible =
      RemplirExemple<TCibleRapportImprimante>(rapport, TypeCibleRapport::impCibleImprimante, AChoix.Orientation);
  bool formatModifie = false;
  cible->ActualiserParametres(formatModifie);
  if (AChoix.FormatPapier != 0) cible->OptionsImprimante().FormatPapier = static_cast<int16_t>(AChoix.FormatPapier);
  if (cible->OptionsImprimante().FormatPapier == 0) cible->OptionsImprimante().FormatPapier = 9;
  cible->OptionsImprimante().NbCopies = AChoix.Copies;
  cible->OptionsImprimante().UnDocumentParRessource = AChoix.UnDocumentParClasse;
  TStockageOptionsImpression::Enregistrer(NomOptionsExemple, rapport);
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
    // The papers must be listed before ReprendreChoixEnregistres runs below, because it looks the
    // stored paper up in this list.
    RemplirFormatsImprimante(*FPanneau);
    FPanneau->SetAffichagePDFUnDocumentParRessource(true);
    FPanneau->RBSortieIcal->show();
    // Starting values, set before the stored choices are taken back so that those can replace
    // them.
    FPanneau->PDFRBA4->setChecked(true);
    FPanneau->PDFCBPDFImprimable->setChecked(true);
    FPanneau->EmailRBA4->setChecked(true);
    FPanneau->EmailCBAvecPDF->setChecked(true);
    FPanneau->EmailModeRBDoubleImpression->setChecked(true);
    FPanneau->IcalCBAvecDateDansNomFichier->setChecked(true);
    // The output chosen shows its own settings.
    for (QRadioButton* bouton : {FPanneau->RBSortieImprimante, FPanneau->RBSortieEmail, FPanneau->RBSortiePDF,
                                 FPanneau->RBSortieIcal})
      QObject::connect(bouton, &QRadioButton::toggled, this, [this](bool ACoche) {
        // Changing the output unticks one button and ticks another; reacting to the tick alone
        // updates the panels once.
        if (ACoche) AfficherSortie();
      });
    // Ticked after the connections are made, so that the change runs AfficherSortie and the panels
    // match the output from the start.
    FPanneau->RBSortieImprimante->setChecked(true);
    FPanneau->Portrait->setChecked(true);
    // This report only carries the stored options to the panel and ends with the constructor; each
    // preview or print builds another.
    TRapport derniers;
    RemplirRapportExemple(derniers);
    ReprendreChoixEnregistres(*FPanneau, derniers, NomOptionsExemple);
    FPanneau->OnClickButton = [this](QObject*, uint32_t ANumero) {
      switch (static_cast<TypeBouton>(ANumero)) {
        case TypeBouton::BoutonFermer: Fermer(mrCancel); break;
        case TypeBouton::BoutonApercu: {
          TChoixImpressionExemple choix;
          // The dialog stays open after the preview, so the settings can still be changed or
          // printed.
          if (Choix(choix)) ApercuExemple(this, choix);
          break;
        }
        case TypeBouton::BoutonImprimer: {
          TChoixImpressionExemple choix;
          if (!Choix(choix)) break;
          // A print that could not be made (no printer) was told: the dialog stays, its settings with it.
          if (ImprimerExemple(choix)) Fermer(mrOk);
          break;
        }
        default: break;
      }
    };
  }
  // The panel of the output chosen, the others hidden; the form's height follows. Only the printer and the PDF
  // file produce the sample report.
  void AfficherSortie() {
    const std::pair<QRadioButton*, QWidget*> sorties[] = {{FPanneau->RBSortieImprimante, FPanneau->PanelImprimante},
                                                          {FPanneau->RBSortieEmail, FPanneau->PanelEmail},
                                                          {FPanneau->RBSortiePDF, FPanneau->PanelPDF},
                                                          {FPanneau->RBSortieIcal, FPanneau->PanelIcal}};
    for (const auto& [bouton, panneau] : sorties) panneau->setVisible(bouton->isChecked());
    const bool produit = FPanneau->RBSortieImprimante->isChecked() || FPanneau->RBSortiePDF->isChecked();
    FPanneau->SetRaisonImpressionImpossible(produit ? QString() : ApercuRapportExemple_RS_SortieSansEnvoi.Texte());
    // The ticks made in the constructor come before the window is shown: they switch the panels
    // without touching the height.
    if (isVisible()) AjusterHauteur();
  }
  // The choices of the panel; false, after saying why, when the PDF's custom paper is not a size.
  bool Choix(TChoixImpressionExemple& AChoix) const {
    AChoix.Orientation = FPanneau->Paysage->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // With no paper selected the data is an invalid variant and toInt gives 0, which the printing
    // code takes as no choice.
    AChoix.FormatPapier = FPanneau->ELabelFormat->currentData().toInt();
    // The copies are the rank in the list plus one: the first entry gives 1, the third 3. With
    // nothing selected the index is -1, the sum 0, and the lower bound makes it 1.
    AChoix.Copies = std::max(1, FPanneau->ELabelCopies->currentIndex() + 1);
    AChoix.VersPDF = FPanneau->RBSortiePDF->isChecked();
    // Printer and PDF have a box each for this choice; only the box of the output chosen counts.
    AChoix.UnDocumentParClasse = AChoix.VersPDF ? FPanneau->PDFCBUnDocumentParRessource->isChecked()
                                                : FPanneau->CBUnDocumentParRessource->isChecked();
    AChoix.PDFProtege = FPanneau->PDFCBProtegerPDF->isChecked();
    AChoix.PDFImprimable = FPanneau->PDFCBPDFImprimable->isChecked();
    AChoix.PDFOuvrirDossier = FPanneau->PDFCBOuvertureDossier->isChecked();
    // The PDF paper is checked only for a PDF, so a wrong custom size left in that panel does not
    // prevent printing on paper.
    return !AChoix.VersPDF || LireFormatPDF(*FPanneau, AChoix.RenduPDF);
  }

 private:
  // Owned by the dialog as its Qt parent, so it is not deleted by hand.
  TQzSkinImprimanteListeDesign* FPanneau;
};

}  // namespace

// A temporary report with a printer target is made just to obtain the papers. Names and codes are
// two lists matched by rank, so they must keep the same order.
void RemplirFormatsImprimante(TQzSkinImprimanteListeDesign& APanneau) {
  TRapport rapport;
  auto* cible = Creer<TCibleRapportImprimante>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, TypeCibleRapport::impCibleImprimante);
  bool formatModifie = false;
  cible->ActualiserParametres(formatModifie);
  const TOptionsCibleImprimante& options = cible->OptionsImprimante();
  // Each paper's name, its code as the item's data.
  for (qsizetype i = 0; i < options.FormatPapierDisponible().size(); ++i)
    APanneau.ELabelFormat->addItem(options.FormatPapierDisponible()[i], cible->CodesPapiers().value(i));
  // The current paper is found by its code. A code not listed gives rank -1 and an empty text; in
  // a combo box that cannot be edited, a text matching no entry leaves the selection as it is.
  const int32_t rang = static_cast<int32_t>(cible->CodesPapiers().indexOf(options.FormatPapier));
  APanneau.ELabelFormat->setCurrentText(rang >= 0 ? options.FormatPapierDisponible().value(rang) : QString());
}

bool LireFormatPDF(const TQzSkinImprimanteListeDesign& APanneau, TRenduImage& ARendu) {
  // A4 is the answer when A5, A3 and the custom size are all unticked, so a paper always results
  // unless a custom size is refused.
  if (APanneau.PDFRBA5->isChecked()) ARendu.FormatDocument = TypeFormatDocument::impA5;
  else if (APanneau.PDFRBA3->isChecked()) ARendu.FormatDocument = TypeFormatDocument::impA3;
  else if (!APanneau.PDFRBPersonnalise->isChecked()) ARendu.FormatDocument = TypeFormatDocument::impA4;
  else {
    // Width and height have separate unit lists, where entry 0 means millimetres, as
    // ReprendreChoixEnregistres sets it.
    const std::optional<QSize> taille = TaillePersonnaliseeMm(
        APanneau.PDFEditL->text(), APanneau.PDFComboL->currentIndex() == 1, APanneau.PDFEditH->text(),
        APanneau.PDFComboH->currentIndex() == 1, ARendu.TailleMinDocPersoMM, ARendu.TailleMaxDocPersoMM);
    if (!taille) {
      MessageAlerteAvecTitre(Format(ApercuRapportExemple_RS_TaillePersonnaliseeInvalide,
                                    {ARendu.TailleMinDocPersoMM, ARendu.TailleMaxDocPersoMM}),
                             ApercuRapportExemple_RS_FormatInvalide);
      // ARendu has not been changed at this point, so a refused size leaves the caller's format
      // intact.
      return false;
    }
    ARendu.FormatDocument = TypeFormatDocument::impPersonnalise;
    ARendu.SetTailleDocumentPersonnaliseMM(*taille);
  }
  return true;
}

bool ReprendreChoixEnregistres(TQzSkinImprimanteListeDesign& APanneau, TRapport& ARapport, const QString& ANomRapport) {
  // The options of the target printed to are read into a target of its kind.
  const bool pdf = TStockageOptionsImpression::TypeCibleEnregistree(ANomRapport) == TypeCibleRapport::impCiblePDF;
  TCibleRapport* cible = nullptr;
  if (pdf) cible = CreerCibleCourante<TCibleRapportPDF>(ARapport, TypeCibleRapport::impCiblePDF);
  else cible = CreerCibleCourante<TCibleRapportImprimante>(ARapport, TypeCibleRapport::impCibleImprimante);
  // The panel is untouched up to here: when nothing can be loaded it keeps the settings the caller
  // gave it. The report, however, already has its new target.
  if (!TStockageOptionsImpression::Charger(ANomRapport, ARapport)) return false;
  (pdf ? APanneau.RBSortiePDF : APanneau.RBSortieImprimante)->setChecked(true);
  (ARapport.Options().Orientation == QPageLayout::Landscape ? APanneau.Paysage : APanneau.Portrait)->setChecked(true);
  const bool unParRessource = cible->Options().UnDocumentParRessource;
  (pdf ? APanneau.PDFCBUnDocumentParRessource : APanneau.CBUnDocumentParRessource)->setChecked(unParRessource);
  if (!pdf) {
    // The cast holds because the same flag decided which kind of target was created above.
    const int16_t papier = static_cast<TCibleRapportImprimante*>(cible)->OptionsImprimante().FormatPapier;
    // A stored paper that the current printer does not list gives -1, and the selection made by
    // RemplirFormatsImprimante stays.
    if (const int rang = APanneau.ELabelFormat->findData(static_cast<int>(papier)); rang >= 0)
      APanneau.ELabelFormat->setCurrentIndex(rang);
    return true;
  }
  const TOptionsCiblePDF& options = static_cast<TCibleRapportPDF*>(cible)->OptionsPDF();
  const TRenduImage& rendu = options.RenduImage();
  switch (rendu.FormatDocument) {
    case TypeFormatDocument::impA5: APanneau.PDFRBA5->setChecked(true); break;
    case TypeFormatDocument::impA3: APanneau.PDFRBA3->setChecked(true); break;
    case TypeFormatDocument::impPersonnalise: {
      APanneau.PDFRBPersonnalise->setChecked(true);
      // Tenths of millimetres, shown in millimetres.
      const QSize dixiemes = rendu.TailleDocumentPersonnaliseMM();
      // Rounded to whole millimetres, halves upwards: 2970 tenths show 297 and 2105 show 211, so a
      // size with a fraction does not come back exactly.
      APanneau.PDFEditL->setText(QString::number(std::lround(dixiemes.width() / 10.0)));
      APanneau.PDFEditH->setText(QString::number(std::lround(dixiemes.height() / 10.0)));
      // Both units return to millimetres to agree with the figures just written, whatever unit was
      // used when they were typed.
      APanneau.PDFComboL->setCurrentIndex(0);
      APanneau.PDFComboH->setCurrentIndex(0);
      break;
    }
    default: APanneau.PDFRBA4->setChecked(true); break;
  }
  APanneau.PDFCBProtegerPDF->setChecked(!options.PDFModifiable);
  APanneau.PDFCBPDFImprimable->setChecked(options.PDFImprimable);
  APanneau.PDFCBOuvertureDossier->setChecked(options.OuvertureDossier);
  return true;
}

// The empty choices put portrait, one copy and no split by class over the kept options, and these
// are stored when the preview closes. The paper, left at 0, still comes from the options.
void AfficherApercuRapportExemple(QWidget* AProprietaire) { ApercuExemple(AProprietaire, {}); }

// A preview alone does not give true: the dialog closes with mrOk after a print or PDF that
// succeeded, and with mrCancel from its close button.
bool AfficherImpressionRapportExemple(QWidget* AProprietaire) {
  TFicheImpressionExemple fiche(AProprietaire);
  return fiche.ShowModal() == mrOk;
}
