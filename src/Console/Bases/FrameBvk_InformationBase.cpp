/*
 * Shows the history of operations of a database in a four-column list: date, application icon,
 * description and mode icon. The rows are not copied here: the column objects ask the frame for a
 * cell's text or icon when it is painted, and the frame asks its source by a rank that starts at
 * 1. When the source offers a reduced list, one more row at the end carries a clickable text that
 * switches between reduced and full history. Painting that row records where its text lies, and
 * the mouse handlers test against that rectangle.
 */
#include "Console/Bases/FrameBvk_InformationBase.h"

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Console/ControleServeurAdministrable.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/QzSkinListe.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// These values index NomsColonnes and the column table in PreparerListe, so the three must keep
// the same order. ColMode must also stay last, since painting the switch row relies on it.
enum ColonneOperation : int32_t { ColDate, ColAppli, ColLibelle, ColMode };

// Width before screen scaling; it goes through ScaleDPI wherever it is used.
constexpr int32_t LargeurMinLibelle = 200;

}  // namespace

// Several kinds of application share one icon: servers, relays and their administration tools take
// the server one. A pair not listed gives an empty name, which leaves the cell without an image.
QString NomIconeApplicationOperation(TypeProduitTalmeo AProduit, TypeGenreApplicationTalmeo AGenre) {
  switch (AProduit) {
    case ZKV_ORQ:
      switch (AGenre) {
        case GAT_Monoposte: return u"IconeMonoposteOrq"_s;
        case GAT_Client: return u"IconeClientOrq"_s;
        case GAT_ServeurDonnees:
        case GAT_Relais:
        case GAT_AdminServeurDonnees:
        case GAT_AdminRelais: return u"IconeServeurOrq"_s;
        default: return {};
      }
    case ZKV_MERLUNE:
      switch (AGenre) {
        case GAT_Monoposte: return u"IconeMonoposteQM"_s;
        case GAT_Client: return u"IconeClientQM"_s;
        case GAT_ServeurDonnees:
        case GAT_Relais:
        case GAT_ServeurHttp:
        case GAT_AdminServeurDonnees:
        case GAT_AdminRelais:
        case GAT_AdminServeurHttp: return u"IconeServeurQM"_s;
        default: return {};
      }
    case ZKV_MERLUNEPRIM:
      switch (AGenre) {
        case GAT_Client: return u"IconeClientQMPrim"_s;
        case GAT_ServeurDonnees:
        case GAT_AdminServeurDonnees: return u"IconeServeurQMPrim"_s;
        default: return {};
      }
    default: return {};
  }
}

// A column of the history: its cells and its title drawn from the frame.
class TInfoColonneListeOperations : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneListeOperations, TQzInfoColonneClientGraphique)

 public:
  // AFiche is kept as a plain pointer and used at each painting, so the frame must outlive its
  // columns.
  TInfoColonneListeOperations(TFrameBvkInformationBase* AFiche, int32_t AColonne, QString ATitre)
      : FFiche(AFiche), FColonne(AColonne), FTitre(std::move(ATitre)) {}

  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override {
    TTalmeoListe* grille = ORQStringList;
    ICanvas* canvas = grille ? grille->GetCanvasDessin() : nullptr;
    if (!canvas) return;
    // Grid rows include the title row, ranks do not: with one fixed row, grid row 1 is rank 1.
    const int32_t rang = ARow - grille->FixedRows() + 1;
    if (FFiche->EstLigneBascule(rang)) {
      // The line is drawn once, over the whole row, when its last cell comes.
      if (FColonne != ColMode) return;
      // ARect covers only the last cell, so the left edge is taken from the first column to span
      // the whole row. The fill then wipes what the row showed before.
      const TRect debut = grille->CellRect(0, ARow, false);
      TRect ligne{debut.Left, ARect.Top, ARect.Right, ARect.Bottom};
      const TGardeCanevas garde(*canvas);
      canvas->Brush.Style = TBrushStyle::bsSolid;
      canvas->Brush.Color = grille->CouleurFond();
      canvas->FillRect(ligne);
      canvas->Brush.Style = TBrushStyle::bsClear;
      canvas->Font.Color = clBlack;
      canvas->Font.Style = TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline};
      // The rectangle returned by the drawing is handed to the frame, so the clickable area
      // follows the text as last painted.
      FFiche->SetRectBascule(
          DessinerTexteAligne(*canvas, ligne, FFiche->TexteBascule(), AlignCentreH, OptionTexteUneLigne, clNone));
      return;
    }
    const QString icone = FFiche->IconeCellule(rang, FColonne);
    if (FColonne == ColAppli || FColonne == ColMode) {
      // The background is painted before the icon is looked at, so an operation without an icon
      // still gets a proper empty cell.
      grille->FillStdCell(ARect, AEtats);
      const QPixmap image = ImageRessourceConsole(icone);
      if (image.isNull()) return;
      // Centres the image in the cell: 16 pixels wide in a cell of 18 starts 1 pixel in.
      canvas->Draw(ARect.Left + (ARect.Width() - image.width()) / 2, ARect.Top + (ARect.Height() - image.height()) / 2,
                   image.toImage());
      return;
    }
    grille->DrawStdCell(ARect, FFiche->TexteCellule(rang, FColonne), AEtats);
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    if (ORQStringList) ORQStringList->DrawTitle(ARect, FTitre, FTitre);
  }

 private:
  TFrameBvkInformationBase* FFiche;
  int32_t FColonne;
  QString FTitre;
};

// The names identify the columns in the list; the hint methods turn a name back into its
// ColonneOperation value by its position here.
const QStringList& TFrameBvkInformationBase::NomsColonnes() {
  static const QStringList noms = {u"ColDate"_s, u"ColAppli"_s, u"ColLibelle"_s, u"ColMode"_s};
  return noms;
}

TFrameBvkInformationBase::TFrameBvkInformationBase(QWidget* AOwner, const IPtr<IGestionAProposBaseBravik>& ASource)
    : TQzSkinFrame(AOwner), FSource(ASource) {
  setObjectName(u"FrameBvkInformationBase"_s);
  FPanelHistorique = new TQzSkinPanel(this);
  FPanelHistorique->setObjectName(u"PanelHistorique"_s);
  FListe = new TQzSkinListe(FPanelHistorique);
  FListe->setObjectName(u"ListeOperations"_s);
  auto* dispositionPanel = new QVBoxLayout(FPanelHistorique);
  dispositionPanel->setContentsMargins(0, 3, 0, 0);
  dispositionPanel->addWidget(FListe);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanelHistorique);
  PreparerListe();
}

// Sets up the list in order: handlers, then the display mode, then the columns, and last the row
// count, which depends on that mode.
void TFrameBvkInformationBase::PreparerListe() {
  FListe->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FListe->SetScrollBars(TScrollStyle::ssVertical);
  FListe->SetOrqOptions(TOrqOptions{});
  FListe->SetFixedRows(1);
  FListe->ShowHintTitre = true;
  // An empty handler: the selection rectangle is left as it was received.
  FListe->OnSelectCustomRect = [](QObject*, int32_t, int32_t, TypeCellSelectKind, TypeSelectRectDrawing, TRect&) {};
  FListe->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int32_t X, int32_t Y) {
    SourisEnfoncee(X, Y);
  };
  FListe->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int32_t X, int32_t Y) { SourisDeplacee(X, Y); };
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t ALigne, const QString& ANomCol, int32_t&) {
    return ListeOperationsSurAccederHint(ALigne, ANomCol);
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ALigne, const QString& ANomCol) {
    return ListeOperationsSurForcerHint(ALigne, ANomCol);
  };
  // With a reduced list the frame opens on it and adds the switch row; otherwise the full history
  // shows from the start and there is nothing to switch.
  FAvecLigneBascule = FSource && FSource->AvecListeOperationsReduite();
  FHistoriqueAffiche = !FAvecLigneBascule;
  const struct {
    int32_t Largeur;
    QString Titre;
    QString Hint;
  } colonnes[] = {
      {100, FrameBvk_InformationBase_RS_Date.Texte(), {}},
      {18, FrameBvk_InformationBase_RS_InitialeApplication.Texte(), FrameBvk_InformationBase_RS_HintApplication.Texte()},
      {LargeurMinLibelle, FrameBvk_InformationBase_RS_NatureOperation.Texte(), {}},
      {18, FrameBvk_InformationBase_RS_InititialeMode.Texte(), FrameBvk_InformationBase_RS_HintMode.Texte()},
  };
  for (int32_t i = 0; i < 4; ++i) {
    const auto& c = colonnes[i];
    Creer<TInfoColonneListeOperations>(this, i, c.Titre)
        ->CreateTitre(FListe, TObjetsParClasse{}, NomsColonnes().at(i), c.Titre, c.Titre, ScaleDPI(c.Largeur), c.Hint);
  }
  TOrqOptions options;
  options.Inclure(TOrqOption::SansSelection);
  FListe->SetOrqOptions(options);
  // The count includes the title row: 12 operations and the switch row make 1 + 13 = 14.
  FListe->SetRowCount(FListe->FixedRows() + NombreLignes());
}

// Counts the operations in the current display mode, plus the switch row if there is one. Without
// a source the list has no rows below its title.
int32_t TFrameBvkInformationBase::NombreLignes() const {
  const int32_t operations = FSource ? FSource->GetNombreOperations(FHistoriqueAffiche) : 0;
  return operations + (FAvecLigneBascule ? 1 : 0);
}

// The switch row has the last rank: with 5 operations NombreLignes gives 6, and rank 6 is the
// switch. It must be ruled out before asking the source, which has no operation of that rank.
bool TFrameBvkInformationBase::EstLigneBascule(int32_t ARang) const {
  return FAvecLigneBascule && ARang == NombreLignes();
}

QString TFrameBvkInformationBase::TexteBascule() const {
  return FHistoriqueAffiche ? FrameBvk_InformationBase_RS_CliquerPourMasquer.Texte()
                            : FrameBvk_InformationBase_RS_CliquerPourReveler.Texte();
}

QString TFrameBvkInformationBase::TexteCellule(int32_t ARang, int32_t AColonne) {
  if (!FSource || EstLigneBascule(ARang)) return {};
  if (AColonne == ColDate) return FSource->GetDateOperation(ARang);
  if (AColonne == ColLibelle) return FSource->GetLibelleOperation(ARang);
  return {};
}

QString TFrameBvkInformationBase::IconeCellule(int32_t ARang, int32_t AColonne) {
  if (!FSource || EstLigneBascule(ARang) || ARang < 1) return {};
  if (AColonne == ColMode)
    return FSource->EstOperationAutomatique(ARang) ? u"OperationAutomatique"_s : u"OperationManuelle"_s;
  if (AColonne != ColAppli) return {};
  TypeProduitTalmeo produit = ZKV_NONASSIGNE;
  TypeGenreApplicationTalmeo genre = GAT_Indefini;
  // The source fills both variables; when it answers false the cell stays without an icon.
  if (!FSource->GetProduitEtGenreOperation(ARang, produit, genre)) return {};
  return NomIconeApplicationOperation(produit, genre);
}

QString TFrameBvkInformationBase::ListeOperationsSurAccederHint(int32_t ARang, const QString& ANomCol) {
  if (!FSource || EstLigneBascule(ARang) || ARang < 1) return {};
  // An unknown name gives -1, which falls to the default case and an empty hint.
  const int32_t colonne = static_cast<int32_t>(NomsColonnes().indexOf(ANomCol));
  switch (colonne) {
    case ColDate:
    case ColAppli: return FSource->GetApplicationOperation(ARang);
    case ColMode:
      return FSource->EstOperationAutomatique(ARang) ? FrameBvk_InformationBase_RS_OperationAutomatique.Texte()
                                                     : FrameBvk_InformationBase_RS_OperationManuelle.Texte();
    case ColLibelle: return FSource->GetLibelleOperation(ARang);
    default: return {};
  }
}

bool TFrameBvkInformationBase::ListeOperationsSurForcerHint(int32_t ARang, const QString& ANomCol) {
  if (!FSource || EstLigneBascule(ARang)) return false;
  const int32_t colonne = static_cast<int32_t>(NomsColonnes().indexOf(ANomCol));
  // The date and application columns both show the application as their hint, so it is forced only
  // when that text exists.
  if (colonne == ColDate || colonne == ColAppli) return !FSource->GetApplicationOperation(ARang).isEmpty();
  return true;
}

// Left and top edges belong to the text, right and bottom do not: from 40 to 160, X = 159 hits and
// 160 misses.
bool TFrameBvkInformationBase::SurTexteBascule(int32_t X, int32_t Y) const {
  return FAvecLigneBascule && X >= 0 && Y >= 0 && X >= FRectBascule.Left && X < FRectBascule.Right &&
         Y >= FRectBascule.Top && Y < FRectBascule.Bottom;
}

void TFrameBvkInformationBase::SourisEnfoncee(int32_t X, int32_t Y) {
  if (!SurTexteBascule(X, Y)) return;
  // The flag must change before the row count is set, because NombreLignes reads it. The repaint
  // then draws the other text and records its new rectangle.
  FHistoriqueAffiche = !FHistoriqueAffiche;
  FListe->SetRowCount(FListe->FixedRows() + NombreLignes());
  FListe->Grille()->update();
}

void TFrameBvkInformationBase::SourisDeplacee(int32_t X, int32_t Y) {
  FListe->Grille()->setCursor(SurTexteBascule(X, Y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFrameBvkInformationBase::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  const int32_t indice = FListe->GetIndiceColonne(NomsColonnes().at(ColLibelle));
  if (indice < 0) return;
  // The description column is only ever widened here: below the scaled minimum it is brought up to
  // it, and a larger width is kept.
  const int32_t largeur = FListe->Grille()->GetColWidths(FListe->GetPositionColonne(NomsColonnes().at(ColLibelle)));
  FListe->SetLargeurColonneParNom(NomsColonnes().at(ColLibelle), std::max(largeur, ScaleDPI(LargeurMinLibelle)));
}
