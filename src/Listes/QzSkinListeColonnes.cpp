// The list panel's columns: lookups by number, position and name, their widths, the saved layout read back
// from a column store, the descriptions handed to the column chooser and the spreading of the columns over the
// panel's width.

#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/I_FicheCPColonne.h"
#include "Listes/QzSkinListe.h"
#include "Listes/InstanciateursServicesListe.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

// Most calls here hand the work to the grid, then copy its column order back into the panel's own
// list, so a change of order made past these methods leaves that copy stale. Positions count from
// 1 and a missing column gives -1 or an empty name. Loading a layout reads the store column by
// column, rebuilds the sort cursors, then restores the order and applies the columns in a single
// update bracket. Spreading the widths relies on the optimal widths measured and kept by an
// earlier pass.
ORQ_TEXTE(QzSkinListe_RS_PersonnalisationListe, "Personnalisation de la liste")

namespace {

// The widest a stored width may make a column: wider would only come from a damaged store.
constexpr int32_t LargeurSauveeMaximale = 32767;

// Gathered for each column while the store is read, then sorted by Rang and split into the two
// parallel lists the grid takes.
struct TypeRangVisibilite {
  int32_t Numero;
  int32_t Rang;
  bool Visible;
};

// What a sort level was before loading: its direction, its column's name and number.
struct TypeTriMemorise {
  // Either 1 or -1 once read from the store; a level without a stored direction keeps the one it
  // had before loading.
  int8_t Sens = 1;
  QString Nom;
  int32_t Colonne = -1;
  // True only when the store itself gave a direction, which decides whether the directions are
  // passed on to the interface.
  bool SensLu = false;
};

}  // namespace

// ---- Lookups

void TQzCustomSkinListe::SupprimerColonnes() {
  // The fixed right columns show descriptors of the list: they go with them.
  FFixedRightCols.clear();
  // The copied order and the measured widths describe the columns about to go, so both are emptied
  // before the grid drops them and the panel is laid out again.
  FColonnesOrdonnees.clear();
  FLargeursOptimales.clear();
  FGrille->SupprimerColonnes();
  Realigner();
}

int32_t TQzCustomSkinListe::AjouterColonne(TAbstractInfoColonneBase* AColonne) {
  const int32_t nombre = FGrille->AjouterColonne(AColonne);
  // The copy is retaken whole after each change, since the grid alone decides where the column
  // lands.
  FColonnesOrdonnees.assign(FGrille->ColonnesOrdonnees().begin(), FGrille->ColonnesOrdonnees().end());
  return nombre;
}

void TQzCustomSkinListe::AppliquerColonnes() {
  FGrille->AppliquerColonnes();
  FColonnesOrdonnees.assign(FGrille->ColonnesOrdonnees().begin(), FGrille->ColonnesOrdonnees().end());
}

TAbstractInfoColonneBase* TQzCustomSkinListe::GetInfoColonneNumero(int32_t ANumero) const {
  return FGrille->GetInfoColonneParNumero(ANumero);
}

TAbstractInfoColonneBase* TQzCustomSkinListe::GetInfoColonneParNom(const QString& ANom) const {
  return FGrille->GetInfoColonneParNom(ANom);
}

QString TQzCustomSkinListe::GetNomColonne(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneNumero(ANumero);
  return colonne ? colonne->Nom : QString();
}

// Positions start at 1: the fixed columns are read elsewhere with positions 1 to FixedCols().
QString TQzCustomSkinListe::GetNomColonneAffichee(int32_t APosition) const {
  const TAbstractInfoColonneBase* colonne = FGrille->FColonnesAffichees.ParPosition(APosition);
  return colonne ? colonne->Nom : QString();
}

int32_t TQzCustomSkinListe::GetNumeroColonneAffichee(int32_t APosition) const {
  const TAbstractInfoColonneBase* colonne = FGrille->FColonnesAffichees.ParPosition(APosition);
  return colonne ? colonne->Numero : -1;
}

int32_t TQzCustomSkinListe::GetNumeroColonneOrdonnee(int32_t APosition) const {
  const TAbstractInfoColonneBase* colonne = FGrille->ColonnesOrdonnees().ParPosition(APosition);
  return colonne ? colonne->Numero : -1;
}

// Turns the table's index from 0 into a position from 1, so index 0 gives 1. An unknown number and
// a column that is not displayed both give -1.
int32_t TQzCustomSkinListe::GetPositionColonneAffichee(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneNumero(ANumero);
  const int32_t index = colonne ? FGrille->FColonnesAffichees.IndexDe(colonne) : -1;
  return index < 0 ? -1 : index + 1;
}

// Same counting as for displayed columns, but in the grid's ordered table, so the two positions of
// one column can differ.
int32_t TQzCustomSkinListe::GetPositionColonneOrdonnee(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneNumero(ANumero);
  const int32_t index = colonne ? FGrille->ColonnesOrdonnees().IndexDe(colonne) : -1;
  return index < 0 ? -1 : index + 1;
}

int32_t TQzCustomSkinListe::GetPositionColonne(const QString& ANom) const {
  const int32_t index = FGrille->ColonnesOrdonnees().IndexParNom(ANom);
  return index < 0 ? -1 : index + 1;
}

// The value returned is the column's Numero, not its place in a table; an unknown name gives -1.
int32_t TQzCustomSkinListe::GetIndiceColonne(const QString& ANom) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNom(ANom);
  return colonne ? colonne->Numero : -1;
}

void TQzCustomSkinListe::DeplacerColonne(const QString& ANom, int32_t APosition) {
  FGrille->DeplacerColonne(ANom, APosition);
  FColonnesOrdonnees.assign(FGrille->ColonnesOrdonnees().begin(), FGrille->ColonnesOrdonnees().end());
}

int32_t TQzCustomSkinListe::GetLargeurColonneNumero(int32_t ANumero) const {
  return FGrille->GetLargeurColonne(ANumero);
}

void TQzCustomSkinListe::SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur) {
  FGrille->SetLargeurColonne(ANumero, ALargeur);
}

int32_t TQzCustomSkinListe::GetLargeurColonneParNom(const QString& ANom) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNom(ANom);
  // An unknown name gets the grid's default width rather than an error value, so the result alone
  // does not tell whether the column exists.
  return colonne ? colonne->Largeur : FGrille->DefaultColWidth();
}

void TQzCustomSkinListe::SetLargeurColonneParNom(const QString& ANom, int32_t ALargeur) {
  FGrille->SetLargeurColonneNom(ANom, ALargeur);
}

bool TQzCustomSkinListe::ColonneAffichee(const QString& ANom) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNom(ANom);
  return colonne && FGrille->FColonnesAffichees.Contient(colonne);
}

void TQzCustomSkinListe::SetColonneVisibleParNom(const QString& ANom, bool AVisible) {
  // The grid shows only displayable columns and never hides a never-hidden one.
  FGrille->SetColonneVisibleNom(ANom, AVisible);
  // Goes through the panel's method rather than the grid's, so the ordered copy is refreshed too.
  AppliquerColonnes();
}

void TQzCustomSkinListe::SetOrdreEdition(int32_t ANumeroColonne, int32_t APosition) {
  FGrille->SetOrdreSaisieColonne(ANumeroColonne, APosition);
}

// Asks the grid for its default widths and nothing more: no order, visibility or sort is touched
// from here.
void TQzCustomSkinListe::RestaurerColonnesParDefaut() { FGrille->AppliquerLargeursParDefaut(); }

// ---- Saved layout

void TQzCustomSkinListe::SauverColonnes(IPersistanceColonnes& APersistance, uint8_t AOptions) {
  FGrille->EcrireColonnes(APersistance, AOptions);
}

// Each bit of AOptions opens one kind of setting. The result is true when the store knows at least
// one of the columns, whatever was actually read for it; a null store gives false before anything
// is touched.
bool TQzCustomSkinListe::ChargerColonnes(IPersistanceColonnes* APersistance, uint8_t AOptions) {
  if (!APersistance) return false;
  // Whatever the store does, even raise, the grid goes back to its first scrolling cell and the bracket ends.
  struct TFinChargement {
    TQzCustomSkinListe* Liste;
    bool Ouvert;
    ~TFinChargement() {
      TTalmeoListe* grille = Liste->Grille();
      // The scroll comes before EndUpdate so that it belongs to the same update. The fixed counts
      // are read at this late moment, after the loading.
      grille->MoveTopLeft(grille->FixedCols(), grille->FixedRows());
      // BeginUpdate's answer is kept in Ouvert, so EndUpdate is called only for a bracket that was
      // really opened.
      if (Ouvert) Liste->EndUpdate();
    }
  } fin{this, BeginUpdate()};
  bool resultat = false;
  const TTableInfoColonneOrdreCreation& creation = FGrille->ColonnesCreation();
  const int32_t nombre = creation.Nombre();
  // A list whose columns cannot be resized ignores the stored widths, even when the caller asks
  // for them.
  const bool largeurs = (AOptions & ccoLargeurs) && Options().Contient(TListOption::goColSizing);
  const int32_t largeurMin = std::max(0, FGrille->DefaultMinColWidth());
  std::vector<TypeRangVisibilite> rangs;
  // One entry more than there are columns, because ranks start at 1 and index the vector directly;
  // entry 0 stays unused.
  std::vector<bool> rangPris(static_cast<size_t>(nombre) + 1, false);
  for (int32_t i = 0; i < nombre; ++i) {
    TAbstractInfoColonneBase* colonne = creation[static_cast<size_t>(i)];
    const QString& nom = colonne->Nom;
    int32_t largeur = 0;
    if (largeurs) {
      if (APersistance->LireLargeur(nom, largeur, FGrille->PPI())) {
        // With a minimum of 20, a stored 5 becomes 20 and a stored 100000 becomes 32767. The mark
        // on the next line is set only for a width that came from the store.
        colonne->Largeur = std::clamp(largeur, largeurMin, LargeurSauveeMaximale);
        colonne->SetLargeurLuePersistance();
      }
      if (APersistance->LireLargeurImpression(nom, largeur))
        colonne->LargeurImpression = std::clamp(largeur, 0, LargeurSauveeMaximale);
    }
    bool valeur = false;
    // Must be read before the visibility below, which depends on Autorisee.
    if ((AOptions & ccoAffichables) && APersistance->LireAffichable(nom, valeur)) colonne->Autorisee = valeur;
    if ((AOptions & ccoEditables) && APersistance->LireEditable(nom, valeur)) colonne->SetEditable(valeur);
    // Without a usable stored rank, a column keeps its creation place. With stored ranks 2, 2 and
    // 9 for three columns, the first takes 2, the second finds 2 taken and keeps its own 2, the
    // third is out of range and keeps 3.
    int32_t rang = i + 1;
    int32_t rangLu = 0;
    // A rank outside the columns or already taken by another column is not one the list saved.
    if ((AOptions & ccoRangs) && APersistance->LireRang(nom, rangLu) && rangLu >= 1 && rangLu <= nombre &&
        !rangPris[static_cast<size_t>(rangLu)]) {
      rang = rangLu;
      rangPris[static_cast<size_t>(rangLu)] = true;
    }
    // What the grid shows now is the starting value, so a store silent about visibility changes
    // nothing.
    bool visible = FGrille->FColonnesAffichees.Contient(colonne);
    if ((AOptions & ccoVisibles) && APersistance->LireVisible(nom, valeur)) visible = valeur;
    // The list's own rules stand over the store: a non-displayable column does not show, a never-hidden one stays.
    if (!colonne->Autorisee) visible = false;
    // Tested after the displayable rule, so a column that is both non-displayable and never-hidden
    // ends up visible.
    if (colonne->ToujoursVisible) visible = true;
    // Every column gets an entry, known to the store or not, so the grid later receives the
    // complete set.
    rangs.push_back({colonne->Numero, rang, visible});
    if (APersistance->ContientColonne(nom)) resultat = true;
  }

  if (AOptions & ccoTris) {
    // The two levels are remembered before their cursors are destroyed, so a level the store says
    // nothing about can be rebuilt with its former column and direction.
    std::array<TypeTriMemorise, 2> tris;
    for (size_t n = 0; n < 2; ++n) {
      std::unique_ptr<TCurseurTri>& curseur = FCurseursTri[n];
      if (curseur && curseur->NumeroColonne() > 0) {
        tris[n].Sens = curseur->SensTri();
        tris[n].Nom = curseur->NomColonne();
        tris[n].Colonne = curseur->NumeroColonne();
      }
      curseur.reset();
    }
    const int32_t nombreTrisAvant = FNombreTris;
    FNombreTris = 0;
    int32_t lus = 0;
    for (TAbstractInfoColonneBase* colonne : creation) {
      if (colonne->Nom.isEmpty()) continue;
      int32_t niveau = 0;
      bool avecSens = false;
      int8_t sens = 1;
      if (!APersistance->LireTri(colonne->Nom, niveau, avecSens, sens)) continue;
      // Only two sort levels exist; another value would index outside tris.
      if (niveau != 1 && niveau != 2) continue;
      SetColonneVisibleParNom(colonne->Nom, true);
      TypeTriMemorise& tri = tris[static_cast<size_t>(niveau - 1)];
      tri.Nom = colonne->Nom;
      tri.Colonne = GetIndiceColonne(colonne->Nom);
      if (avecSens) {
        // Reduces the stored direction to its sign: -3 becomes -1, while 0 and 5 become 1.
        tri.Sens = sens < 0 ? -1 : 1;
        tri.SensLu = true;
      }
      ++lus;
    }
    // Reading never lowers the number of levels: with two before and one read, two remain, the
    // other coming from memory.
    SetNombreTris(std::max(lus, nombreTrisAvant));
    if (FNombreTris > 0) {
      // The three callbacks are taken away and the lock set while the cursors are placed, so that
      // restoring a sort neither asks permission nor runs a sort for each level.
      const TTriAutoriseEvent autoriser = std::exchange(SurAutoriserTri, nullptr);
      const TTrisChangesEvent trier = std::exchange(SurTrierColonnes, nullptr);
      const std::function<void(int32_t)> selonCurseur = std::exchange(TrierSelonCurseur, nullptr);
      VerrouTri = true;
      for (int32_t j = 1; j <= FNombreTris; ++j) {
        const TypeTriMemorise& tri = tris[static_cast<size_t>(j - 1)];
        QString nom = tri.Nom;
        // A level with neither a stored nor a remembered column falls back on the displayed column
        // of the same position: level 2 takes the second one, if there are that many.
        if (nom.isEmpty() && FGrille->FColonnesAffichees.Nombre() >= j) nom = GetNomColonneAffichee(j);
        TCurseurTri* curseur = CurseurTri(j);
        // The name goes first because the number given to Definir on the next line is read back
        // from the cursor.
        curseur->SetNomColonne(nom);
        curseur->Definir(curseur->NumeroColonne(), tri.Sens);
      }
      // The callbacks must be back before the interface is informed, since SurTrierColonnes is
      // tested there.
      SurAutoriserTri = autoriser;
      SurTrierColonnes = trier;
      TrierSelonCurseur = selonCurseur;
      VerrouTri = false;
    }
    if (const IPtr<IInterfaceurListe> interfaceur = GetInterfaceur()) {
      // One direction read is enough to send both, the other level giving its remembered or
      // default one. The sort columns are sent only when the list has no SurTrierColonnes handler,
      // with -1 for a missing cursor.
      if (tris[0].SensLu || tris[1].SensLu) interfaceur->SetSensTris({tris[0].Sens, tris[1].Sens});
      if (!SurTrierColonnes)
        interfaceur->SetColonnesTri({FCurseursTri[0] ? FCurseursTri[0]->NumeroColonne() : -1,
                                     FCurseursTri[1] ? FCurseursTri[1]->NumeroColonne() : -1});
    }
  }

  // A store that knows none of the columns leaves the present order alone.
  if ((AOptions & ccoRangs) && resultat) {
    std::stable_sort(rangs.begin(), rangs.end(), [](const TypeRangVisibilite& A, const TypeRangVisibilite& B) {
      // Equal ranks happen when a stored rank meets another column's default one; the lower Numero
      // then goes first, which keeps the result repeatable.
      return A.Rang != B.Rang ? A.Rang < B.Rang : A.Numero < B.Numero;
    });
    std::vector<int32_t> numeros;
    std::vector<bool> visibles;
    for (const TypeRangVisibilite& r : rangs) {
      numeros.push_back(r.Numero);
      visibles.push_back(r.Visible);
    }
    FGrille->RestaurerOrdreColonnes(numeros, visibles);
  }
  // Runs even when the store knew no column, so the grid and the ordered copy agree in every case
  // that gets this far.
  AppliquerColonnes();

  if (resultat) {
    int32_t valeur = 0, niveaux = 0, courant = 0;
    if ((AOptions & ccoValeurUtilisateur) && APersistance->LireValeurUtilisateur(valeur)) FValeurUtilisateur = valeur;
    if ((AOptions & ccoNiveaux) && APersistance->LireNiveaux(niveaux, courant)) {
      SetNombreNiveaux(niveaux);
      SetNiveauCourant(courant);
    } else {
      // A known store without levels, or a caller not asking for them, resets both to 0, whereas
      // the user value above keeps its former content when it is not read.
      SetNombreNiveaux(0);
      SetNiveauCourant(0);
    }
  }
  return resultat;
}

// ---- Column chooser

QString TQzCustomSkinListe::CheminGroupesColonne(const QString& ANom) const {
  // The title rows above the column's own title (the last fixed row) may each hold one of its groups.
  QString chemin;
  // With three fixed rows, rows 0 and 1 are asked; with one or none, row 0 is still asked.
  for (int32_t row = 0; row < std::max(1, FGrille->FixedRows() - 1); ++row) {
    TGroupeColonne groupe;
    if (!FGrille->GetGroupeDeColonne(ANom, row, groupe)) break;
    const QString titre = TexteSansBalisesHtml(groupe.Titre, false).trimmed();
    // Each title brings its own separator, so groups A and B give "A > B > " and the caller only
    // appends the column's title. Titles empty once their tags are removed add nothing.
    if (!titre.isEmpty()) chemin += titre + u" > "_s;
  }
  return chemin;
}

QList<TypeDescriptifColonne> TQzCustomSkinListe::DescriptifsColonnes(const QStringList& AFixes,
                                                                     const QStringList& AGroupeA,
                                                                     const QStringList& AGroupeB,
                                                                     const QStringList& AGroupeC,
                                                                     bool* ATitreCourt) const {
  QList<TypeDescriptifColonne> descriptifs;
  bool titreCourt = false;
  const TTableInfoColonneOrdreCreation& creation = FGrille->ColonnesCreation();
  for (int32_t i = 0; i < creation.Nombre(); ++i) {
    TAbstractInfoColonneBase* colonne = creation[static_cast<size_t>(i)];
    // Two ways to be fixed: being among the first FixedCols() columns created, or being named by
    // the caller.
    const bool fixe = i < FixedCols() || AFixes.contains(colonne->Nom);
    const QString titre = CheminGroupesColonne(colonne->Nom) + TexteSansBalisesHtml(colonne->TitreLong, false).trimmed();
    TypeDescriptifColonne d = TypeDescriptifColonne::Create(
        colonne->Nom, colonne->TitreCourt, titre, colonne->HintCelluleTitre(), ColonneAffichee(colonne->Nom),
        fixe || colonne->ToujoursVisible, fixe, FGrille->ColonnesOrdonnees().IndexDe(colonne), 0);
    d.Cumulable = AGroupeA.contains(colonne->Nom);
    d.Cumulee = AGroupeB.contains(colonne->Nom);
    d.Cachee = AGroupeC.contains(colonne->Nom);
    d.AvecImgPaletteCouleur = colonne->GenreColonne == GenreColonnePaletteCouleurs;
    d.Image = colonne->Image();
    d.InfoVornFont = colonne->VornFontTitre();
    // Becomes true as soon as one column has a short title, and is returned only if the caller
    // gave a pointer.
    titreCourt = titreCourt || !colonne->TitreCourt.isEmpty();
    descriptifs.append(d);
  }
  TUtilitaireDescriptifColonne::Trier(descriptifs);
  if (ATitreCourt) *ATitreCourt = titreCourt;
  return descriptifs;
}

bool TQzCustomSkinListe::OuvrirPersonnalisationColonnes(const QStringList& AFixes, const QStringList& AGroupeA,
                                                        const QStringList& AGroupeB, const QStringList& AGroupeC,
                                                        int32_t& AValeur, int32_t AOption,
                                                        IPtr<IInterface> AParametre, bool AAvecDefaut) {
  FGrille->ReinitialiserZoom(true);
  if (OnActionPersoColonne) OnActionPersoColonne(this, TActionPersoColonne::pcAvantModale);
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  const IPtr<IInstanciateurFicheChoixColonne> instanciateur =
      services ? services->InstanciateurFicheChoixColonne() : nullptr;
  // Without a service or a form the answer is false, as for a cancelled dialog, but pcAvantModale
  // has already been sent.
  if (!instanciateur) return false;
  IPtr<IFicheCPChoixColonne> fiche;
  instanciateur->CreerFiche(fiche, window());
  if (!fiche) return false;
  bool titreCourt = false;
  const QList<TypeDescriptifColonne> descriptifs = DescriptifsColonnes(AFixes, AGroupeA, AGroupeB, AGroupeC,
                                                                       &titreCourt);
  fiche->Initialiser(descriptifs, static_cast<int32_t>(AGroupeC.size()), QzSkinListe_RS_PersonnalisationListe.Texte(),
                     false, AValeur, AOption, titreCourt);
  // The dialog is modal and runs its own event loop, during which the panel can be destroyed; both
  // the callback and the code after ShowModal test this pointer before touching the panel.
  const QPointer<TQzCustomSkinListe> soi(this);
  if (AAvecDefaut)
    fiche->SetSurLargeursParDefaut([soi](QObject*) {
      if (!soi) return;
      // A handler that returns true has dealt with the defaults itself, and the list's own reset
      // is skipped.
      if (soi->OnActionPersoColonne && soi->OnActionPersoColonne(soi, TActionPersoColonne::pcParDefaut)) return;
      soi->RestaurerColonnesParDefaut();
    });
  fiche->SetFournisseurPanneau(AParametre);
  const bool ok = fiche->ShowModal() == 1;
  if (ok && soi) {
    QList<QPair<QString, bool>> resultat;
    fiche->GetResultat(resultat);
    // The caller's value changes only when the dialog is accepted.
    AValeur = fiche->GetNombreCumuls();
    std::vector<std::pair<QString, bool>> liste;
    for (const auto& [nom, visible] : resultat) liste.emplace_back(nom, visible);
    FGrille->AppliquerColonnes(std::move(liste));
    // The grid's overload with a list was called directly, so the copy that the panel's
    // AppliquerColonnes would have refreshed is retaken here.
    FColonnesOrdonnees.assign(FGrille->ColonnesOrdonnees().begin(), FGrille->ColonnesOrdonnees().end());
    if (OnActionPersoColonne) OnActionPersoColonne(this, TActionPersoColonne::pcApresModale);
  }
  // Done on cancel too, and possible even if the panel has gone, since the form is held by this
  // function.
  fiche->LibererFournisseurPanneau();
  return ok;
}

// ---- Widths over the panel

int32_t TQzCustomSkinListe::LargeurOptimale() {
  // The measuring canvas must carry the cells' font before the columns are measured on it.
  FGrille->AppliquerPoliceCellule(FGrille->CanvasDeMesure());
  FLargeursOptimales.assign(static_cast<size_t>(std::max(0, ColCount())), 0);
  // Summed on 64 bits and brought back under the 32-bit maximum only at the return, so very wide
  // columns cannot overflow.
  int64_t somme = 0;
  for (int32_t col = 0; col < ColCount(); ++col) {
    FLargeursOptimales[static_cast<size_t>(col)] = std::max(0, FGrille->AjusterLargeurColonne(col, false));
    somme += FLargeursOptimales[static_cast<size_t>(col)];
  }
  const int64_t colonnes = LargeurHorsColonnes() + somme;
  // The least width that leaves room for the scroll bars: columns needing 300 against bars needing
  // 340 give 340.
  const int32_t barres = 2 * MetriqueAscenseur(FGrille->PPI()) + FAscenseurH->ScrollBar()->x() + FLargeurAscenseurV;
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(colonnes, barres),
                                                std::numeric_limits<int32_t>::max()));
}

void TQzCustomSkinListe::AjusterColonnesALaLargeur() {
  if (ColCount() == 0) return;
  // The kept widths serve again as long as their number matches the columns; a change of content
  // alone does not measure them anew.
  if (static_cast<int32_t>(FLargeursOptimales.size()) != ColCount()) LargeurOptimale();
  std::vector<int64_t> w(FLargeursOptimales.begin(), FLargeursOptimales.end());
  int64_t total = 0;
  for (const int64_t l : w) total += l;
  // Every share is divided by this total, so it must not be zero.
  if (total == 0) return;
  int64_t place = width() - LargeurHorsColonnes();
  TGardeMiseAJour garde(this);
  // Captures by reference, so after place and total are reduced below, the same expression shares
  // out only what remains. Optimal widths of 100 and 300 over 200 give 50 and 150, rounded down
  // where needed.
  const auto part = [&](size_t i) { return static_cast<int32_t>(w[i] * place / total); };
  int64_t utilise = 0;
  bool marque = false;
  for (size_t i = 0; i < w.size(); ++i) {
    const int32_t s = part(i);
    const int32_t m = FGrille->LimitesLargeurColonne(static_cast<int32_t>(i), s);
    if (s >= m) continue;
    FGrille->SetColWidths(static_cast<int32_t>(i), m);
    // Marks a column already set at its minimum, so that the second pass leaves it out of both the
    // total and the sharing.
    w[i] = -1;
    utilise += m;
    marque = true;
  }
  if (!marque) {
    for (size_t i = 0; i < w.size(); ++i) {
      const int32_t l = FGrille->LimitesLargeurColonne(static_cast<int32_t>(i), part(i));
      FGrille->SetColWidths(static_cast<int32_t>(i), l);
      utilise += l;
    }
  } else {
    // With optimal widths 100 and 300 over 200, a minimum of 80 holds the first column at 80
    // instead of 50; the second then gets 300 * 120 / 300 = 120.
    place -= utilise;
    total = 0;
    for (const int64_t l : w)
      if (l > 0) total += l;
    if (total > 0)
      for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] <= 0) continue;
        const int32_t l = FGrille->LimitesLargeurColonne(static_cast<int32_t>(i), part(i));
        FGrille->SetColWidths(static_cast<int32_t>(i), l);
        utilise += l;
      }
  }
  // What rounding down and the columns' maximum widths left unused.
  int64_t reste = width() - LargeurHorsColonnes() - utilise;
  for (int32_t i = 0; reste > 0 && i < ColCount(); ++i) {
    const auto offerte = static_cast<int32_t>(std::min<int64_t>(FGrille->GetColWidths(i) + reste, LargeurSauveeMaximale));
    const int32_t posee = FGrille->LimitesLargeurColonne(i, offerte);
    FGrille->SetColWidths(i, posee);
    if (posee >= offerte) break;
    // What a column refuses goes to the next one: at 100 with 50 left and a maximum of 120, it
    // takes 20 and passes on 30.
    reste = offerte - posee;
  }
}

// ---- Hooks

void TQzCustomSkinListe::InstallerColonnesEtTableur() {
  PersonnaliserColonnes = [this] {
    QuitterModeTableur();
    QStringList fixes;
    // Fixed columns are named by displayed position, from 1, so that the chooser treats them as
    // fixed.
    for (int32_t p = 1; p <= FixedCols(); ++p) fixes.append(GetNomColonneAffichee(p));
    int32_t valeur = 0;
    OuvrirPersonnalisationColonnes(fixes, {}, {}, {}, valeur, 0, nullptr, true);
  };
  InstallerEntetesTableur();
}
