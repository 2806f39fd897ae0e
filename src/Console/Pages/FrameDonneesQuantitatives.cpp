/*
 * Shows a product's quantitative data as read-only two-column lists standing side by side, one for
 * each group that has rows. Initialiser builds a table and a content per group from the provider's
 * numbers, then hands the content to a list that holds it by plain pointer. While the lists fill,
 * their size reports come back through the host THote and raise two maxima shared by the whole
 * frame. AjusterLargeurs, called after Initialiser, measures the lists again, gives them one
 * common width and height and returns the total width.
 */
#include "Console/Pages/FrameDonneesQuantitatives.h"

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

TTableAffBvkDonneesQuantitatives::TTableAffBvkDonneesQuantitatives(int AGroupe,
                                                                   IFournisseurDonneesQuantitativesBaseBvk* AFournisseur,
                                                                   TypeEnsembleDonneesQuantitatives ASelection)
    : TTableAff(u"FValeurTri"_s, QString(), QString(), QString(), QString(), {}, nullptr),
      FGroupe(AGroupe),
      FLibelleGroupe(LibelleGroupeDonneesQuantitatives(AGroupe)) {
  // Keeps the genres that are both in the group and selected: a group 0b0110 with a selection
  // 0b0011 leaves 0b0010, so one row. A group number out of range gives an empty table.
  const TypeEnsembleDonneesQuantitatives genres =
      AGroupe >= 0 && AGroupe < NombreGroupesDonneesQuantitatives ? GroupeDonneesQuantitatives[AGroupe] & ASelection : 0;
  for (int genre = 0; genre < NombreGenresDonneeQuantitative; ++genre) {
    if (!ContientDonneeQuantitative(genres, genre)) continue;
    const auto donnee = static_cast<TypeDonneeQuantitativeBaseBvk>(genre);
    TypeAffDonneeQuantitativeBase ligne;
    ligne.NomDonnee = LibelleDonneeQuantitative(donnee);
    // Without a provider the row still exists, with -1 as its number.
    ligne.Donnee = AFournisseur ? AFournisseur->GetDonneeQuantitative(donnee) : -1;
    ligne.TypeDonnee = static_cast<uint8_t>(genre);
    TableType()->Ajouter(ligne);
  }
  TableType()->RecalculerTri();
}

int32_t TTableAffBvkDonneesQuantitatives::ComparerType(const TypeAffDonneeQuantitativeBase& A,
                                                       const TypeAffDonneeQuantitativeBase& B) {
  // Widened to 32 bits before subtracting, so genre 2 against genre 5 gives -3 instead of wrapping
  // round.
  return static_cast<int32_t>(A.TypeDonnee) - static_cast<int32_t>(B.TypeDonnee);
}

QString TTableAffBvkDonneesQuantitatives::GetTexteColonne(uint32_t, const TypeAffDonneeQuantitativeBase& AArticle,
                                                          int32_t AColonne) {
  switch (AColonne) {
    case 0: return AArticle.NomDonnee;
    case 1: return QString::number(AArticle.Donnee);
    default: return {};
  }
}

// The base takes ownership of the table and FTable keeps the same object under its derived type.
// Bases are initialised before members, so get() reads the pointer before release() gives it up.
TContenuAffBvkDonneesQuantitatives::TContenuAffBvkDonneesQuantitatives(
    std::unique_ptr<TTableAffBvkDonneesQuantitatives> ATable)
    : TContenuSelecAff(std::unique_ptr<TTableAff<TypeAffDonneeQuantitativeBase>>(ATable.get())),
      FTable(ATable.release()) {}

bool TContenuAffBvkDonneesQuantitatives::GetOptionsAffichageTitre(TCochesListeSelec*, TypeLigneTitre ALigneTitre,
                                                                  int32_t, TypeOptionsAffichageTitre& AOptions) {
  // The title row passed as both first and last row keeps the merge inside that row: the group's
  // caption spans the two columns.
  AOptions.FusionnerCellules({0, 1}, ALigneTitre, ALigneTitre);
  return true;
}

bool TContenuAffBvkDonneesQuantitatives::GetOptionsAffichageCellule(TCochesListeSelec*, int32_t ACol, int32_t,
                                                                    TypeOptionsAffichageCellule& AOptions) {
  if (ACol == 1) AOptions.HAlign = TAlignment::taRightJustify;
  return true;
}

TypeOptionsListeSelec OptionsListesDonneesQuantitatives() {
  // Since the lists have no scroll bars, a row beyond a list's height could not be reached:
  // AjusterLargeurs must give them enough room.
  return {TypeOptionListeSelec::cSelecSansSeparateurColonne, TypeOptionListeSelec::cSelecSansParseur,
          TypeOptionListeSelec::cSelecSansColorierSelection, TypeOptionListeSelec::cSelecLectureSeule,
          TypeOptionListeSelec::cSelecSansScrollBars, TypeOptionListeSelec::cSelecSansBoutonRecherche};
}

// The lists' host: only their size reports concern the frame.
class TFrameDonneesQuantitatives::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(TFrameDonneesQuantitatives::THote, TObjetInterfacable, IContainerListeSelec)

 public:
  explicit THote(TFrameDonneesQuantitatives* AFrame) : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  // The host is reference-counted and a list may still hold it, so the frame cuts the link here; a
  // later size report is then ignored.
  void Detacher() { FFrame = nullptr; }
  void SurChangementSelection(const IPtr<IListeSelec>&) override {}
  void SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation) override {}
  void SurModification(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  void SurEdition(const IPtr<IListeSelec>&, bool) override {}
  void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t ALargeur, int32_t AHauteur) override {
    if (FFrame) FFrame->SurTailleListe(ALargeur, AHauteur);
  }

 private:
  TFrameDonneesQuantitatives* FFrame;
};

TFrameDonneesQuantitatives::TFrameDonneesQuantitatives(QWidget* AOwner)
    : TQzSkinFrame(AOwner), FHote(CreerInterface<THote>(this)) {
  setObjectName(u"FrameDonneesQuantitatives"_s);
  resize(473, 350);
  PanelDonnees = new TQzSkinPanel(this);
  PanelDonnees->setObjectName(u"PanelDonnees"_s);
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(PanelDonnees);
  auto* dispositionListes = new QHBoxLayout(PanelDonnees);
  dispositionListes->setContentsMargins(0, 0, 0, 0);
  dispositionListes->setSpacing(0);
  dispositionListes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TFrameDonneesQuantitatives::~TFrameDonneesQuantitatives() {
  // Detached first, so that a list being deleted can't report to a frame under destruction. The
  // lists are deleted here, not left to their parent panel, because they point to the contents in
  // FContenus, which go as soon as this body ends.
  FHote->Detacher();
  for (TListeSelec*& liste : FListes) {
    delete liste;
    liste = nullptr;
  }
}

void TFrameDonneesQuantitatives::Initialiser(IFournisseurDonneesQuantitativesBaseBvk* AFournisseur,
                                             IInformationApplication* AInformationApplication) {
  Initialiser(AFournisseur, AInformationApplication ? AInformationApplication->GetProduit() : ZKV_NONASSIGNE);
}

// Expects a frame that has no lists yet: it adds to the layout and takes nothing away.
void TFrameDonneesQuantitatives::Initialiser(IFournisseurDonneesQuantitativesBaseBvk* AFournisseur,
                                             TypeProduitTalmeo AProduit) {
  // Reset before the lists exist, since their reports only ever raise these maxima.
  FLargeurMax = 0;
  FHauteurMax = 0;
  FEcart = ScaleDPI(3);
  const TypeEnsembleDonneesQuantitatives selection = SelectionDonneesQuantitativesProduit(AProduit);
  // The cast holds because the constructor gave the panel a QHBoxLayout.
  auto* disposition = static_cast<QHBoxLayout*>(PanelDonnees->layout());
  // The lists stand one gap below the top of the tab.
  disposition->setContentsMargins(0, FEcart, 0, 0);
  for (int g = 0; g < NombreGroupesDonneesQuantitatives; ++g) {
    FContenus[static_cast<size_t>(g)] = CreerUnique<TContenuAffBvkDonneesQuantitatives>(
        CreerUnique<TTableAffBvkDonneesQuantitatives>(g, AFournisseur, selection));
    // A group without rows gets no list, which is why the loops over FListes test for null.
    if (FContenus[static_cast<size_t>(g)]->Table()->NombreLignes() == 0) continue;
    TListeSelec* liste = TListeSelec::Create(PanelDonnees, IPtr<IContainerListeSelec>(FHote.get()));
    liste->setObjectName(u"ListeDonnees%1"_s.arg(g));
    liste->DefinirColonnes({0, 1}, {LargeurColonneLibelles, 40});
    liste->SetNombreLignesTitre(1);
    // The gap depends on the group's number, not on what is already shown: if group 0 has no list,
    // the first visible list still has a gap on its left. AjusterLargeurs counts the same way.
    disposition->addSpacing(g == 0 ? 0 : FEcart);
    disposition->addWidget(liste, 0, Qt::AlignTop);
    if (liste->ListeChoix) liste->ListeChoix->SetAvecBouton(TypeBoutonInterne::bExport, false);
    liste->SetContenu(FContenus[static_cast<size_t>(g)].get(), OptionsListesDonneesQuantitatives());
    liste->SetLibelleSelection({});
    liste->SetLibelleExtraction({});
    // Comes after SetContenu so that the column is set on a list already filled.
    ElargirPourLibelles(liste, FContenus[static_cast<size_t>(g)].get());
    FListes[static_cast<size_t>(g)] = liste;
  }
}

// The captions' column keeps its 140 pixels unless a caption needs more ("Élèves archivés (MERLUNE)").
void TFrameDonneesQuantitatives::ElargirPourLibelles(TListeSelec* AListe, TContenuAffBvkDonneesQuantitatives* AContenu) {
  TTalmeoListe* grille = AListe->ListeChoix ? AListe->ListeChoix->Grille() : nullptr;
  if (!grille) return;
  const QFontMetrics mesure(grille->font());
  int32_t largeur = 0;
  for (int32_t i = 0; i < AContenu->Table()->NombreLignes(); ++i)
    largeur = std::max(largeur, static_cast<int32_t>(mesure.horizontalAdvance(AContenu->GetTexteCellule(nullptr, 0, i))));
  // Cell margin on both sides plus one pixel: a 150-pixel caption with a margin of 4 needs 159, so
  // at 100% scaling the column grows from 140 to 159. Only data rows are measured, not the title.
  largeur += 2 * grille->MargeCellule() + 1;
  if (largeur > ScaleDPI(LargeurColonneLibelles)) AListe->SetLargeurColonne(0, largeur, true);
}

void TFrameDonneesQuantitatives::SurTailleListe(int32_t ALargeur, int32_t AHauteur) {
  // Width and height are kept apart: reports of 180 x 90 and 160 x 120 give 180 x 120, a size that
  // fits both lists.
  FLargeurMax = std::max(FLargeurMax, ALargeur);
  FHauteurMax = std::max(FHauteurMax, AHauteur);
}

int32_t TFrameDonneesQuantitatives::AjusterLargeurs() {
  // What each list needs now, its captions' column widened and its rows at their final height: the sizes reported
  // while the lists were filled were taken before.
  for (TListeSelec* liste : FListes) {
    if (!liste) continue;
    const QSize voulue = liste->TailleVoulue();
    // The wanted height counts every row at the default height: the title row is higher.
    int32_t surplus = 0;
    if (const TTalmeoListe* grille = liste->ListeChoix ? liste->ListeChoix->Grille() : nullptr)
      for (int32_t ligne = 0; ligne < grille->RowCount(); ++ligne)
        surplus += std::max(0, grille->GetRowHeights(ligne) - grille->DefaultRowHeight());
    // Goes through the same maxima, so a larger size reported earlier still counts.
    SurTailleListe(voulue.width(), voulue.height() + surplus);
  }
  int32_t total = 0;
  for (int g = 0; g < NombreGroupesDonneesQuantitatives; ++g) {
    TListeSelec* liste = FListes[static_cast<size_t>(g)];
    if (!liste) continue;
    liste->setFixedWidth(FLargeurMax);
    // Aligned to the top of their panel, the lists take no height from the layout: the largest reported.
    if (FHauteurMax > 0) liste->setFixedHeight(FHauteurMax);
    // Three lists 200 wide with a gap of 3 give 200 + 203 + 203 = 606. Without any list the total
    // stays 0.
    total += FLargeurMax + (g == 0 ? 0 : FEcart);
  }
  return total;
}
