/*
 * Lists the stations that connected to a server, with the time, address, suspension state and
 * number of suspensions of each. LireCache takes the security level and the stations from a cache,
 * RemplirTable puts them in an indexed table, and ReconstruireListe then sets the heading, the
 * sort order and the number of rows. The list keeps no cell text: at each paint a column asks
 * DecrireCellule, which finds the record through the index chosen by FOrdre. That order must
 * therefore be set before the list is redrawn. Refreshing and unblocking are left to two
 * callbacks, which the buttons run when they are set.
 */
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/TickCount.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A red that the fallback picture (pure red) is not.
constexpr TColor CouleurRougePosteConnecte = RGB(224, 0, 0);

// What is needed to create one column. The texts are held by pointer and read when used; Hint may
// be null, Titre may not.
struct TypeDescriptionColonnePoste {
  TypeColListIPPosteConnecte Colonne;
  const char16_t* Nom;
  int32_t Largeur;
  const TTexteUtilisateur* Titre;
  const TTexteUtilisateur* Hint;
};

// The entries must stay in the order of the enumeration: the title drawing and SuivreColonneDeTri
// index this array by its values, and the list creates its columns in this order.
const TypeDescriptionColonnePoste ColonnesPostes[] = {
    {colPosteconnecteHeure, u"ColPosteconnecteHeure", 94, &FrameCP_PanneauControleSecuriteClientServeur_RS_Heure,
     nullptr},
    {colPosteconnecteIP, u"ColPosteconnecteIP", 240, &FrameCP_PanneauControleSecuriteClientServeur_RS_IP,
     &FrameCP_PanneauControleSecuriteClientServeur_RS_HintIP},
    {colPosteconnecteEtat, u"ColPosteconnecteEtat", 54, &FrameCP_PanneauControleSecuriteClientServeur_RS_Etat,
     &FrameCP_PanneauControleSecuriteClientServeur_RS_HintEtat},
    {colPosteconnecteNbSusp, u"ColPosteconnecteNbSusp", 68,
     &FrameCP_PanneauControleSecuriteClientServeur_RS_NbSuspensions,
     &FrameCP_PanneauControleSecuriteClientServeur_RS_HintNbSuspensions},
};

// An address of no family reads as nothing rather than raising in the middle of a paint.
QString TexteAdressePoste(const TypeAdresseIp& AAdresse) {
  return AAdresse.size() == 4 || AAdresse.size() == 16 ? AdresseIpVersChaine(AAdresse, 2) : QString();
}

// One column of the list: its cells and title drawn from the panel's description.
class TInfoColonneOrqSortedStringListIPPosteConnecte : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneOrqSortedStringListIPPosteConnecte, TQzInfoColonneClientGraphique)

 public:
  // The column keeps no data, only the panel to ask and which column it is, so a repaint shows the
  // table as it stands.
  TInfoColonneOrqSortedStringListIPPosteConnecte(TFrameCP_PanneauControleSecuriteClientServeur* APanneau,
                                                 TypeColListIPPosteConnecte AColonne)
      : FPanneau(APanneau), FColonne(AColonne) {}

  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState) override {
    ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
    if (!canvas) return;
    // DecrireCellule counts rows from 0 without the title: with one fixed row, grid row 1 is
    // station 0.
    const TypeCellulePosteConnecte cellule = FPanneau->DecrireCellule(FColonne, ARow - ORQStringList->FixedRows());
    const TGardeCanevas garde(*canvas);
    // clNone means that the cell has no background of its own; what is already drawn there then
    // stays.
    if (cellule.CouleurFond != clNone) {
      canvas->Brush.Style = TBrushStyle::bsSolid;
      canvas->Brush.Color = cellule.CouleurFond;
      canvas->FillRect(ARect);
    }
    TFontStyles styles;
    if (cellule.Gras) styles.Inclure(TFontStyle::fsBold);
    if (cellule.Italique) styles.Inclure(TFontStyle::fsItalic);
    canvas->Font.Style = styles;
    // On a coloured background the text is white, whatever text colour the description holds.
    canvas->Font.Color = cellule.CouleurFond != clNone ? clWhite : cellule.CouleurTexte;
    // The brush is cleared after the fill, so that the text does not paint a background over it.
    canvas->Brush.Style = TBrushStyle::bsClear;
    // The margin is taken from a copy, because ARect is the caller's own rectangle.
    TRect texte = ARect;
    texte.Left += 2;
    DessinerTexteAligne(*canvas, texte, cellule.Texte, cellule.Centre ? AlignCentreH : 0, OptionTexteUneLigne,
                        clNone);
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
    if (!canvas) return;
    const TGardeCanevas garde(*canvas);
    canvas->Font.Style = TFontStyles{TFontStyle::fsBold};
    canvas->Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(*canvas, ARect, ColonnesPostes[FColonne].Titre->Texte(), AlignCentreH, OptionTexteUneLigne,
                        clNone);
  }

 private:
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau;
  TypeColListIPPosteConnecte FColonne;
};

}  // namespace

// The list of the panel: a title clicked moves the sort cursor, and the rows follow it at once.
class TListePostesConnectes : public TQzSkinListe {
 public:
  explicit TListePostesConnectes(TFrameCP_PanneauControleSecuriteClientServeur* APanneau)
      : TQzSkinListe(APanneau), FPanneau(APanneau) {}
  // The base class must move the sort cursor first: ReconstruireListe reads it to choose the
  // order, and would otherwise redraw the rows in the previous one.
  void ClicTitreTri(int32_t ACol, const QPoint& APoint) override {
    TQzSkinListe::ClicTitreTri(ACol, APoint);
    FPanneau->ReconstruireListe();
  }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override {
    TQzSkinListe::resizeEvent(AEvenement);
    // The list can be resized before the panel has set this function, and an empty std::function
    // would throw when called.
    if (SurRedimensionnement) SurRedimensionnement();
  }

 public:
  // Set by the panel, which uses it to give the address column the width left over.
  std::function<void()> SurRedimensionnement;

 private:
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau;
};

TFrameCP_PanneauControleSecuriteClientServeur::TFrameCP_PanneauControleSecuriteClientServeur(QWidget* AOwner)
    : TQzSkinFrame(AOwner), FTable(CreerUnique<TXiIPPosteConnecte>()) {
  setObjectName(u"FrameCP_PanneauControleSecuriteClientServeur"_s);
  LabelDerniereConnexion = new QLabel(this);
  LabelDerniereConnexion->setObjectName(u"LabelDerniereConnexion"_s);
  OrqSpeedButtonRafraichir = new TQzButton(this);
  OrqSpeedButtonRafraichir->setObjectName(u"OrqSpeedButtonRafraichir"_s);
  OrqSpeedButtonRafraichir->SetCaption(FrameCP_PanneauControleSecuriteClientServeur_RS_Rafraichir.Texte());
  LabelIPPosteConnecte =
      new QLabel(FrameCP_PanneauControleSecuriteClientServeur_RS_AdressesConnectees.Texte(), this);
  LabelIPPosteConnecte->setObjectName(u"LabelIPPosteConnecte"_s);
  auto* liste = new TListePostesConnectes(this);
  // Set before the columns exist; the resize method therefore does nothing while the grid has
  // fewer than 4.
  liste->SurRedimensionnement = [this] { OrqSortedStringListIPPosteConnecteResize(); };
  OrqSortedStringListIPPosteConnecte = liste;
  OrqSortedStringListIPPosteConnecte->setObjectName(u"OrqSortedStringListIPPosteConnecte"_s);
  OrqSortedStringListIPPosteConnecte->SetAvecBouton(TypeBoutonInterne::bExport, false);
  OrqSortedStringListIPPosteConnecte->SetScrollBars(TScrollStyle::ssVertical);
  // The single title row, which ReconstruireListe adds to the number of stations.
  OrqSortedStringListIPPosteConnecte->SetFixedRows(1);
  // One sort cursor, the one SuivreColonneDeTri asks for under the number 1.
  OrqSortedStringListIPPosteConnecte->SetNombreTris(1);
  // The titles tell what their column holds; the cells say it themselves.
  OrqSortedStringListIPPosteConnecte->ShowHintTitre = true;
  // Created in the order of the array, so a column's position equals its enumeration value, on
  // which the resize method relies.
  for (const TypeDescriptionColonnePoste& colonne : ColonnesPostes)
    Creer<TInfoColonneOrqSortedStringListIPPosteConnecte>(this, colonne.Colonne)
        ->CreateTitre(OrqSortedStringListIPPosteConnecte, TObjetsParClasse{}, QString::fromUtf16(colonne.Nom),
                      colonne.Titre->Texte(), colonne.Titre->Texte(), colonne.Largeur,
                      colonne.Hint ? colonne.Hint->Texte() : QString());
  // The sort cursor finds the columns by their names among the list's own.
  OrqSortedStringListIPPosteConnecte->AppliquerColonnes();
  // The label above the list names it for a screen reader.
  LabelIPPosteConnecte->setBuddy(OrqSortedStringListIPPosteConnecte->Grille());
  QzbsSkinButtonViderListeIPSuspendues1 = new TQzButton(this);
  QzbsSkinButtonViderListeIPSuspendues1->setObjectName(u"QzbsSkinButtonViderListeIPSuspendues1"_s);
  QzbsSkinButtonViderListeIPSuspendues1->SetCaption(FrameCP_PanneauControleSecuriteClientServeur_RS_Debloquer.Texte());

  auto* haut = new QHBoxLayout;
  haut->addWidget(LabelDerniereConnexion, 1);
  haut->addWidget(OrqSpeedButtonRafraichir);
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  bas->addWidget(QzbsSkinButtonViderListeIPSuspendues1);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(6, 6, 6, 6);
  disposition->addLayout(haut);
  disposition->addWidget(LabelIPPosteConnecte);
  disposition->addWidget(OrqSortedStringListIPPosteConnecte, 1);
  disposition->addLayout(bas);

  QObject::connect(OrqSpeedButtonRafraichir, &QPushButton::clicked, this, [this] { OrqSpeedButtonRafraichirClick(); });
  QObject::connect(QzbsSkinButtonViderListeIPSuspendues1, &QPushButton::clicked, this,
                   [this] { QzbsSkinButtonViderListeIPSuspendues1Click(); });
  // The table is still empty: this first pass puts the sort cursor on the time column and leaves
  // only the title row.
  ReconstruireListe();
  QFont gras = LabelDerniereConnexion->font();
  gras.setBold(true);
  LabelDerniereConnexion->setFont(gras);
}

TFrameCP_PanneauControleSecuriteClientServeur::~TFrameCP_PanneauControleSecuriteClientServeur() = default;

// Without a cache, the level and stations already held stay, and the list is only rebuilt from
// them.
void TFrameCP_PanneauControleSecuriteClientServeur::LireCache(TGestionCacheParametresSecurite* ACache) {
  if (ACache) {
    // Only the level is kept from this call; the other variables are there to receive results that
    // the panel does not show.
    bool filtrage = false, gerer = false, consistant = false;
    TypeParametreInterdictionApplication interdictions;
    TypeBlocsIpBlacklistage blocs;
    ACache->GetParametresCache(FNiveau, filtrage, gerer, interdictions, blocs, consistant);
    RemplirTable(ACache->GetPostesConnectesCache());
  }
  ReconstruireListe();
}

// Replaces the whole content in two passes: the stations are added first, because the second pass
// needs the final number of records per address.
void TFrameCP_PanneauControleSecuriteClientServeur::RemplirTable(const TArrayIPsPosteConnecte& APostes) {
  FTable->Vider();
  for (const TypeIPPosteConnecte& poste : APostes) {
    // An address has 4 bytes in IPv4 and 16 in IPv6; a station with another size is left out.
    if (poste.IP.size() != 4 && poste.IP.size() != 16) continue;
    try {
      FTable->Ajouter(poste);
    } catch (const Exception&) {
      // The same address and machine twice: the first one stays.
    }
  }
  // A record without a machine is dropped when its address has exactly one other record, as that
  // machine's row already shows the address. Address A with no machine and with M1 counts 2, so
  // only M1's row stays. With M1 and M2 it counts 3, and the row without a machine stays as the
  // heading of both.
  std::vector<uint32_t> aSupprimer;
  for (uint32_t numero : FTable->IndexAdresse()->GetNumeros()) {
    const TypeIPPosteConnecte* poste = FTable->Pointeur(numero);
    if (poste && poste->IdentifiantMachine.isEmpty() && NombreEnregistremenIPDansListeIPPosteConnecte(*poste) == 2)
      aSupprimer.push_back(numero);
  }
  // Deleted after the loop, since a deletion changes the very index that the loop walks through.
  if (!aSupprimer.empty()) FTable->Supprimer(aSupprimer);
}

int32_t TFrameCP_PanneauControleSecuriteClientServeur::NombreEnregistremenIPDansListeIPPosteConnecte(
    const TypeIPPosteConnecte& APoste) const {
  // The 1 limits the comparison to the index's first field, the address. With the machine compared
  // too, the count could not exceed 1 and the callers' tests for 2 or more would never hold.
  return FTable->IndexAdresse()->NbEgaux(&APoste, 1);
}

int32_t TFrameCP_PanneauControleSecuriteClientServeur::NombreLignes() const { return FTable->NbArticles(); }

// The order of the list's sort column; without one (or another), by time, the cursor put on "Heure".
void TFrameCP_PanneauControleSecuriteClientServeur::SuivreColonneDeTri() {
  // The cursor remembers its column by name, so the name is looked up among the descriptions.
  TCurseurTri* curseur = OrqSortedStringListIPPosteConnecte->CurseurTri(1);
  const QString nom = curseur ? curseur->NomColonne() : QString();
  for (const TypeDescriptionColonnePoste& colonne : ColonnesPostes)
    if (nom == QString::fromUtf16(colonne.Nom)) {
      // Index numbers start at 1 and columns at 0: the state column, third in the array with the
      // value 2, uses index 3.
      FOrdre = colonne.Colonne + 1;
      return;
    }
  FOrdre = 1;
  // The cursor is moved as well, so that the title marked as sorted agrees with the order of the
  // rows.
  if (curseur) curseur->SetNomColonne(QString::fromUtf16(ColonnesPostes[colPosteconnecteHeure].Nom));
}

void TFrameCP_PanneauControleSecuriteClientServeur::ReconstruireListe() {
  // Levels 2 and 3 share one heading. Another value, such as 0, leaves the present heading in
  // place.
  switch (FNiveau) {
    case 1: LabelDerniereConnexion->setText(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions60); break;
    case 2:
    case 3: LabelDerniereConnexion->setText(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions30); break;
    case 4: LabelDerniereConnexion->setText(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions10); break;
    default: break;
  }
  // Must precede the repaint, because ArticleLigne picks its index from the order set here.
  SuivreColonneDeTri();
  // One more than the stations, for the title: 5 stations make 6 rows.
  OrqSortedStringListIPPosteConnecte->SetRowCount(FTable->NbArticles() + 1);
  // Repeated here because a new number of rows may bring or remove the vertical scroll bar, and so
  // change the width available.
  OrqSortedStringListIPPosteConnecteResize();
  OrqSortedStringListIPPosteConnecte->Grille()->update();
}

// Turns a row counted from 0 into an article number through the current sort index; 0 stands for
// no article.
uint32_t TFrameCP_PanneauControleSecuriteClientServeur::ArticleLigne(int32_t ALigne) const {
  // The list may ask for a row beyond the table, which gives 0 and in the end a blank cell.
  if (ALigne < 0 || ALigne >= FTable->NbArticles()) return 0;
  TIndexComparaison_* index = FTable->GetIndex(FOrdre);
  // Index positions count from 1.
  return index ? index->NumeroA(ALigne + 1) : 0;
}

TypeCellulePosteConnecte TFrameCP_PanneauControleSecuriteClientServeur::DecrireCellule(
    TypeColListIPPosteConnecte AColonne, int32_t ALigne) const {
  // Starts as a blank cell, returned as it is when the row has no record; each column then fills
  // only what it needs.
  TypeCellulePosteConnecte cellule;
  const uint32_t numero = ArticleLigne(ALigne);
  const TypeIPPosteConnecte* poste = numero ? FTable->Pointeur(numero) : nullptr;
  if (!poste) return cellule;
  switch (AColonne) {
    case colPosteconnecteHeure:
      // The server's tick may lie outside any date this machine can show: the cell stays blank.
      try {
        cellule.Texte = FormatDateTime(FormatSettings().LongTimeFormat,
                                       TickCountEnDateTime(poste->TickcountDernierEvenement, false));
      } catch (const ERangeError&) {
      }
      break;
    case colPosteconnecteIP: {
      const QString adresse = TexteAdressePoste(poste->IP);
      // In address order the rows of one address are neighbours and form a group. A record without
      // a machine is its heading, in bold; the machines of an address with several records come
      // indented in italics. For address A with M1 and M2, the rows read "A", "   M1 (A)" and "
      // M2 (A)".
      if (FOrdre == TXiIPPosteConnecte::cParAdresse && poste->IdentifiantMachine.isEmpty()) {
        cellule.Texte = adresse;
        cellule.Gras = true;
      } else if (FOrdre == TXiIPPosteConnecte::cParAdresse && NombreEnregistremenIPDansListeIPPosteConnecte(*poste) > 1) {
        // The machines indented under their address's row.
        cellule.Texte = u"   "_s + poste->IdentifiantMachine + u" ("_s + adresse + u')';
        cellule.Italique = true;
      } else {
        // Used for a machine alone at its address, and in the other orders, where rows of one
        // address may be far apart and each must be readable by itself: "A - M1".
        cellule.Texte = poste->IdentifiantMachine.isEmpty() ? adresse : adresse + u" - "_s + poste->IdentifiantMachine;
      }
      break;
    }
    case colPosteconnecteEtat:
      // Only a suspended station gets a mark. The background set here makes DessinerCellule write
      // the letter in white.
      if (poste->EnBlackListe) {
        cellule.Texte = u"S"_s;
        cellule.Centre = true;
        cellule.CouleurFond = CouleurRougePosteConnecte;
      }
      break;
    case colPosteconnecteNbSusp:
      cellule.Centre = true;
      // The debug option adds the points in brackets. With 2 suspensions and 5 points the cell
      // reads "2 (5)", and with none "(5)"; without the option these become "2" and a blank cell.
      if (OptionsLibrairies()->debug) {
        cellule.Texte = poste->NombreSuspension != 0
                            ? Format(u"%d (%d)", {static_cast<int64_t>(poste->NombreSuspension),
                                                  static_cast<int64_t>(poste->PointBlackList)})
                            : Format(u"(%d)", {static_cast<int64_t>(poste->PointBlackList)});
      } else if (poste->NombreSuspension != 0) {
        cellule.Texte = Format(u"%d", {static_cast<int64_t>(poste->NombreSuspension)});
      }
      // Only the text turns red here: with no background set, DessinerCellule keeps this colour.
      if (poste->NombreSuspension != 0) cellule.CouleurTexte = CouleurRougePosteConnecte;
      break;
  }
  return cellule;
}

void TFrameCP_PanneauControleSecuriteClientServeur::OrqSortedStringListIPPosteConnecteResize() {
  TTalmeoListe* grille = OrqSortedStringListIPPosteConnecte->Grille();
  // A resize can come during construction, before the 4 columns are in place; setting a width then
  // would address a missing column.
  if (!grille || grille->ColCount() < 4) return;
  // The list's room, not the grid's: the grid is only as wide as its columns, so the address column would never
  // grow past its first width.
  const int32_t largeur = OrqSortedStringListIPPosteConnecte->LargeurDisponiblePourColonne(colPosteconnecteIP) - 2;
  // A list too narrow, or not laid out yet, leaves the column at its present width: 22 pixels
  // available give 20, which is refused, while 23 give 21, which is set.
  if (largeur > 20) grille->SetColWidths(colPosteconnecteIP, largeur);
}

void TFrameCP_PanneauControleSecuriteClientServeur::OrqSpeedButtonRafraichirClick() {
  // The list stays hidden while the callback runs, so the rows are not seen changing, and appears
  // again once it has returned.
  OrqSortedStringListIPPosteConnecte->hide();
  // The panel does not read the server itself: without a callback the content stays as it was.
  if (SurDemandeRafraichissement) SurDemandeRafraichissement();
  OrqSortedStringListIPPosteConnecte->show();
}

void TFrameCP_PanneauControleSecuriteClientServeur::QzbsSkinButtonViderListeIPSuspendues1Click() {
  // Unblocking comes before the refresh, so that the stations read afterwards reflect it. Without
  // this callback the button only refreshes.
  if (SurDemandeDeblocage) SurDemandeDeblocage();
  OrqSpeedButtonRafraichirClick();
}
