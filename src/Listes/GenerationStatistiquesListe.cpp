/*
 * Builds a list's statistics window: three forms, each in its own tab and all reading the same
 * source, under a title that names the selected range. The window does no computing; it passes
 * Actualiser and Vider on to the tabs through their IFicheStats relays and has a relay of its own
 * for its caller. SignalerSelection covers the pages with a waiting label, which the next
 * Actualiser removes. The tab to show is chosen after the tabs are refreshed, because the choice
 * depends on which of them have data.
 */
#include "Listes/GenerationStatistiquesListe.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Listes/FicheFonctionsStats.h"
#include "Listes/FicheGraphiquePointHisto.h"
#include "Listes/FicheRepartitionCamembert.h"
#include "Dessin/DessinVornFont.h"
#include "Listes/RelaisFicheStats.h"
#include "Plateforme/Format.h"
#include "Texte/ChainesStd.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A tab sheet that holds one form over its whole surface.
QWidget* OngletAvec(TQzPageControl* APages, TQzCustomForm* AFiche, const QString& ATitre, const QString& ANom) {
  auto* onglet = new QWidget(APages);
  onglet->setObjectName(ANom);
  auto* disposition = new QVBoxLayout(onglet);
  disposition->setContentsMargins(0, 0, 0, 0);
  AFiche->SetParent(onglet);
  disposition->addWidget(AFiche);
  // A layout gives no room to a hidden widget, so the form is shown explicitly; it appears on
  // screen only with its tab.
  AFiche->show();
  APages->addTab(onglet, ATitre);
  return onglet;
}

// The picture of a tab: the icon font's glyph at the tab bar's icon size.
QIcon ImageOnglet(const TQzPageControl* APages, TypeCodeChar AGlyphe) {
  // The height serves for both sides, so the picture is square even if the icon size is not.
  const int32_t cote = APages->tabBar()->iconSize().height();
  const TypeInfoChar glyphe =
      TypeInfoChar::CreateBasic(AGlyphe, CouleurImagesOnglets, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  return QIcon(QPixmap::fromImage(BitmapDepuisVornFont(glyphe, QSize(cote, cote), clWhite)));
}

}  // namespace

TFormSkinListeStats::TFormSkinListeStats(QWidget* AOwner, IPtr<IInterface> ASource)
    : TQzSkinForm(AOwner, FormSkinListeStats_RS_Graphique.Texte(), 1), FSource(std::move(ASource)) {
  SetResizeable(true);
  SetMaximiser(true);
  resize(699, 376);
  PanelTitre = new TQzPanelTitre(this);
  PanelTitre->setObjectName(u"PanelTitre"_s);
  DefinirAlignement(PanelTitre, TAlign::alTop);
  DefinirMarges(PanelTitre, QMargins(MargeTitre, MargeTitre, MargeTitre, MargeTitre));
  PanelTitre->SetBouton(TypeBoutonTitre::btAide, true);
  PanelTitre->SetBouton(TypeBoutonTitre::btQuitter, true);
  // Closing the window is what ends the list's statistics mode (its close handler).
  PanelTitre->OnQuitterClick = [this](QObject*) { close(); };
  // A picture without a hint: a screen reader reads what it does.
  PanelTitre->BoutonStd(TypeBoutonTitre::btQuitter)->setAccessibleName(ChainesStd_RS_Fermer.Texte());
  PageCtrlStats = new TQzPageControl(this);
  PageCtrlStats->setObjectName(u"PageCtrlStats"_s);
  DefinirAlignement(PageCtrlStats, TAlign::alClient);
  // The forms get the member FSource, since ASource was moved from in the initializer list.
  FFonctions = new TFormFonctionsStats(this, FSource);
  FCamembert = new TFormGenerationStatistiquesListe(this, FSource);
  FPointHisto = new TFormGenerationGraphiquePointHisto(this, FSource);
  TSFunc = OngletAvec(PageCtrlStats, FFonctions, FormSkinListeStats_RS_StatistiquesNumeriques.Texte(), u"TSFunc"_s);
  TSPie = OngletAvec(PageCtrlStats, FCamembert, FormSkinListeStats_RS_StatistiquesCamembert.Texte(), u"TSPie"_s);
  TSHistoBase =
      OngletAvec(PageCtrlStats, FPointHisto, FormSkinListeStats_RS_StatistiquePointHisto.Texte(), u"TSHistoBase"_s);
  PageCtrlStats->setTabIcon(PageCtrlStats->indexOf(TSPie), ImageOnglet(PageCtrlStats, GlypheOngletCamembert));
  PageCtrlStats->setTabIcon(PageCtrlStats->indexOf(TSHistoBase), ImageOnglet(PageCtrlStats, GlypheOngletPointHisto));
  // ChoisirOnglet reads this array by position: 0 is the numeric tab, 1 the pie, 2 the point and
  // histogram tab. The order must change in both places.
  FOnglets = {FFonctions->FicheStats(), FCamembert->FicheStats(), FPointHisto->FicheStats()};
  FPatience = new QLabel(this);
  FPatience->setObjectName(u"Patience"_s);
  FPatience->setAlignment(Qt::AlignCenter);
  // The label lies over the pages and needs a filled background to hide them.
  FPatience->setAutoFillBackground(true);
  FPatience->hide();
  PanelTitre->SetCaption(FormSkinListeStats_RS_SelectionnerCellules.Texte());
  Disposer();
}

// The relays are released first, while the forms their actions point to still exist; those go
// later, with the child widgets.
TFormSkinListeStats::~TFormSkinListeStats() { FOnglets = {}; }

void TFormSkinListeStats::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  Disposer();
}

void TFormSkinListeStats::showEvent(QShowEvent* AEvenement) {
  TQzSkinForm::showEvent(AEvenement);
  // Opened from the list's menu, whose closing gives the keyboard back to the list's window: the window comes in
  // front of its owner, active, once that is done.
  const QPointer<TFormSkinListeStats> soi(this);
  QMetaObject::invokeMethod(
      this,
      [soi] {
        // This runs from the event loop, after showEvent has returned. By then the window may have
        // been deleted, which empties soi, or hidden again, and raising it would be wrong.
        if (!soi || !soi->isVisible()) return;
        soi->raise();
        soi->activateWindow();
      },
      Qt::QueuedConnection);
}

void TFormSkinListeStats::Disposer() {
  // Lets a resize that comes before the constructor has made both children pass without effect.
  // FPatience is tested separately below because it is created after them.
  if (!PanelTitre || !PageCtrlStats) return;
  const QRect client = contentsRect();
  const QMargins marges = MargesAlignement(PanelTitre);
  const int32_t haut = std::max(PanelTitre->height(), PanelTitre->sizeHint().height());
  const QRect titre(client.left() + marges.left(), client.top() + marges.top(),
                    std::max(0, client.width() - marges.left() - marges.right()), haut);
  PanelTitre->setGeometry(titre);
  // QRect::bottom() is the last row inside: a title 30 high at y 4 ends at 33, so with a bottom
  // margin of 4 the pages start at 33 + 1 + 4 = 38.
  const int32_t debutOnglets = titre.bottom() + 1 + marges.bottom();
  PageCtrlStats->setGeometry(client.left(), debutOnglets, client.width(),
                             std::max(0, client.bottom() + 1 - debutOnglets));
  if (FPatience) FPatience->setGeometry(PageCtrlStats->geometry());
}

// Placed over the pages and raised above them, as both are children of the window. Actualiser
// takes it down again.
void TFormSkinListeStats::AfficherPatience(const QString& ATexte) {
  FPatience->setText(ATexte);
  FPatience->setGeometry(PageCtrlStats->geometry());
  FPatience->raise();
  FPatience->show();
}

void TFormSkinListeStats::MasquerPatience() { FPatience->hide(); }

// isVisibleTo asks whether the label would show if the window did, so the answer does not depend
// on the window being on screen.
bool TFormSkinListeStats::PatienceVisible() const { return FPatience->isVisibleTo(const_cast<TFormSkinListeStats*>(this)); }

void TFormSkinListeStats::Actualiser() {
  // Read before the tabs are refreshed, to recognise at the end the change from no data to some.
  const bool avaitDonnees = AvecDonnees();
  // The range runs from the first cell that is not the corner to the last one.
  if (TGenStatsObject* statistiques = StatistiquesDeSource(FSource)) {
    const QList<TypeInfosCell>& cellules = *statistiques->GetCells();
    const auto premiere = std::find_if(cellules.cbegin(), cellules.cend(),
                                       [](const TypeInfosCell& ACellule) { return ACellule.FCellPos != QPoint(0, 0); });
    // With no cell other than the corner, the title stays as it was.
    if (premiere != cellules.cend()) {
      const auto nom = [&](const TypeInfosCell& ACellule) {
        return statistiques->LibelleCellule(TListCoord{ACellule.FCellPos.x(), ACellule.FCellPos.y()});
      };
      // The ends are the first and last cells in list order, not the corners of a rectangle. A
      // single cell gives its name twice.
      PanelTitre->SetCaption(
          Format(FormSkinListeStats_RS_PlageSelection_SS.Texte(), {nom(*premiere), nom(cellules.last())}));
    }
  }
  MasquerPatience();
  for (const IPtr<IFicheStats>& onglet : FOnglets)
    if (onglet) onglet->Actualiser();
  // The list always opens the window before any selection, hence on the pie tab; its first figures show on the tab
  // a window opened on them would show, rather than only at the next placement.
  if (!avaitDonnees && AvecDonnees()) ChoisirOnglet();
}

// The point and histogram tab wins if it has data, then the numeric tab. The pie is the fallback
// and is not asked, so it also shows when no tab has data.
void TFormSkinListeStats::ChoisirOnglet() {
  if (FOnglets[2] && FOnglets[2]->AvecDonnees())
    PageCtrlStats->setCurrentWidget(TSHistoBase);
  else if (FOnglets[0] && FOnglets[0]->AvecDonnees())
    PageCtrlStats->setCurrentWidget(TSFunc);
  else
    PageCtrlStats->setCurrentWidget(TSPie);
}

// Puts the opening title back and empties the tabs; the waiting label and the current tab stay as
// they are.
void TFormSkinListeStats::Vider() {
  PanelTitre->SetCaption(FormSkinListeStats_RS_SelectionnerCellules.Texte());
  for (const IPtr<IFicheStats>& onglet : FOnglets)
    if (onglet) onglet->Vider();
}

void TFormSkinListeStats::SignalerSelection() { AfficherPatience(FormSkinListeStats_RS_EnCoursDeSelection.Texte()); }

bool TFormSkinListeStats::AvecDonnees() const {
  return std::any_of(FOnglets.begin(), FOnglets.end(), [](const IPtr<IFicheStats>& AOnglet) {
    return AOnglet && AOnglet->AvecDonnees();
  });
}

// The tab is chosen here whatever was shown before, whereas Actualiser alone does so only when
// data first appears and otherwise keeps the user's tab.
void TFormSkinListeStats::AppliquerPosition() {
  TQzSkinForm::AppliquerPosition();
  Actualiser();
  ChoisirOnglet();
}

// Unlike the relay of the pie tab, this one also carries SignalerSelection, as the waiting label
// belongs to the window.
IPtr<IFicheStats> TFormSkinListeStats::FicheStats() {
  TRelaisFicheStats::TypeActions actions;
  actions.Actualiser = [this] { Actualiser(); };
  actions.Vider = [this] { Vider(); };
  actions.SignalerSelection = [this] { SignalerSelection(); };
  actions.AvecDonnees = [this] { return AvecDonnees(); };
  return IPtr<IFicheStats>(CreerInterface<TRelaisFicheStats>(this, std::move(actions), true));
}

IPtr<IFicheStats> TInstanciateurStatistiquesListe::CreerFicheStats(QWidget* AControle, IPtr<IInterface> ASource) {
  // window() gives the top-level widget above the control, or the control itself if it has no
  // parent; in that case it is kept only if it is a form.
  QWidget* fiche = AControle ? AControle->window() : nullptr;
  // A control with no parent is its own window without being on a form.
  if (fiche == AControle && !dynamic_cast<TQzCustomForm*>(AControle)) fiche = nullptr;
  // Also the path for a null AControle, so the main form is the default owner.
  if (!fiche) fiche = FichePrincipale();
  // The new window is handed its owner here and is not shown; the caller receives only the
  // IFicheStats that drives it.
  auto* fenetre = new TFormSkinListeStats(fiche, std::move(ASource));
  return fenetre->FicheStats();
}
