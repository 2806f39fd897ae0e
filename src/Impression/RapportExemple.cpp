/*
 * Fills a report with two classes and prints each as a grid, one text line per block. For each
 * block the report takes the size and page-break wish from GetTailleBloc, then ImprimerBloc draws
 * line FLigne, Avancer moves it on and EstTermine ends the source. FLigne and FPageNumerotee carry
 * the position between those calls, and Vider puts both back to zero. GetTailleBloc and
 * ReserverNumeroPage must agree on HauteurLigne, since one leaves free the strip the other
 * reserves for the page number.
 */
#include "Impression/RapportExemple.h"

namespace {

constexpr int32_t NombreColonnesExemple = 4;

const QStringList& MatieresExemple() {
  static const QStringList matieres{QStringLiteral("Français"), QStringLiteral("Mathématiques"),
                                    QStringLiteral("Histoire-géographie"), QStringLiteral("Anglais"),
                                    QStringLiteral("Sciences"), QStringLiteral("Éducation physique")};
  return matieres;
}

}  // namespace

int32_t TImprimableGrilleExemple::HauteurLigne() const {
  // A line of the grid: twice the height of the printable's font.
  return std::max(8, Options().Police.TailleSouhaiteeEnPixels() * 2);
}

QSize TImprimableGrilleExemple::GetTailleBloc(bool ANouvellePage, bool, TypeOptionsBloc& AOptionsBloc) {
  AOptionsBloc = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
  const int32_t hauteur = HauteurLigne();
  // The last line of each page is kept for its number: a line that would take it goes to the next page.
  const int32_t bas = Rapport()->OriginePage().y() + Rapport()->TaillePage().height();
  const int32_t gouttiere = Options().GouttieresBlocs.VerticalEnPixels();
  // Room is asked for two lines: this one and the number's. With lines of 20, a gutter of 4 and a
  // bottom at 1000, a free position of 956 still fits (956 + 4 + 40 = 1000) and 957 breaks. A new
  // page never asks for another, however short it is.
  if (!ANouvellePage && Rapport()->PosLigneLibreY() + gouttiere + 2 * hauteur > bas)
    AOptionsBloc |= static_cast<uint8_t>(TypeOptionBloc::obNouvellePage);
  return {Rapport()->TaillePage().width(), hauteur};
}

void TImprimableGrilleExemple::ReserverNumeroPage() {
  const int32_t page = Rapport()->NumeroDernierePage();
  // Called for every block, but only the first on a page reserves a zone. Pages count from 1, so
  // the initial 0 matches none.
  if (page == FPageNumerotee) return;
  FPageNumerotee = page;
  const QPoint origine = Rapport()->OriginePage();
  const QSize taille = Rapport()->TaillePage();
  const int32_t bas = origine.y() + taille.height();
  Rapport()->ReservationRectsNumeroPage().Ajouter(
      page, TRect{origine.x() + taille.width() / 2, bas - HauteurLigne(), origine.x() + taille.width(), bas});
}

bool TImprimableGrilleExemple::ImprimerBloc(TBlocImpression& ABloc, bool) {
  ICanvas* canevas = ABloc.Canvas();
  if (canevas == nullptr) return false;
  ReserverNumeroPage();
  const TRect rect = ABloc.Rect();
  // Whole division: a width of 1003 gives four cells of 250 and leaves 3 pixels blank on the
  // right.
  const int32_t largeur = rect.Width() / NombreColonnesExemple;
  TGardeCanevas garde(*canevas);
  canevas->Font.Name = QStringLiteral("DejaVu Sans");
  canevas->Font.Height = -std::max(6, rect.Height() / 2);
  canevas->Font.Color = clBlack;
  canevas->Brush.Style = TBrushStyle::bsClear;
  canevas->Pen.Color = 0x808080;
  const QString classe = SourceExemple()->Nom;
  for (int32_t c = 0; c < NombreColonnesExemple; ++c) {
    TRect cellule{rect.Left + c * largeur, rect.Top, rect.Left + (c + 1) * largeur, rect.Bottom};
    canevas->Rectangle(cellule.Left, cellule.Top, cellule.Right, cellule.Bottom);
    // The subjects shift by one each line and wrap around: FLigne 0 shows entries 1, 2, 3 and
    // FLigne 5 shows 0, 1, 2.
    const QString texte = c == 0 ? QStringLiteral("%1 - ligne %2").arg(classe).arg(FLigne + 1)
                                 : MatieresExemple()[(FLigne + c) % MatieresExemple().size()];
    EcrireTexteDansMarges(*canevas, cellule, texte, 0, 2, true, QStringLiteral("..."));
  }
  return true;
}

bool TImprimableGrilleExemple::EstTermine() {
  const TSourceExemple* source = SourceExemple();
  // FLigne counts from 0, so 70 lines end once it reaches 70; a source without lines is finished
  // at once.
  return source == nullptr || FLigne >= source->NombreLignes;
}

QString TImprimableGrilleExemple::GetNomDocument(int32_t) {
  const TSourceExemple* source = SourceExemple();
  return source ? source->Nom : QString();
}

void RemplirRapportExemple(TRapport& ARapport) {
  // The result can be dropped because the printable's constructor registers it with the report.
  Creer<TImprimableGrilleExemple>(&ARapport);
  ARapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("6e A"), 70));
  ARapport.AjouterSourceImprimable(Creer<TSourceExemple>(QStringLiteral("5e B"), 40));
  ARapport.Options().NomDuJob = QStringLiteral("Rapport exemple");
  ARapport.Options().Orientation = QPageLayout::Portrait;
  ARapport.Options().EnteteGauche = QStringLiteral("Collège exemple");
  ARapport.Options().AvecNomEtab = true;
  ARapport.Options().AvecDate = true;
  ARapport.Options().AvecPage = true;
  ARapport.Options().Pied = QStringList{QStringLiteral("Rapport exemple : une grille de texte par classe")};
  ARapport.Options().AvecCopyright = true;
  ARapport.Options().NomProduit = QStringLiteral("Orq");
  ARapport.ReservationRectsNumeroPage().AvecPageTotale = true;
}
