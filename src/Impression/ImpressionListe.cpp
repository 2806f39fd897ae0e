/*
 * Turns what a list shows into a printed report. The list's grid is exported as tab-delimited
 * text, parsed into titles and rows, and handed to a modal dialog that works on this snapshot. The
 * dialog's controls are read into a choice structure, which fills a fresh report for each preview
 * or print: a printable that draws one row a block, a source with the kept columns, and stored
 * options overridden by the choices. Column indexes tie the chooser to the cells drawn. Options
 * are stored after a preview or just before a print, and the next dialog starts from them.
 */
#include "Impression/ImpressionListe.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/ApercuRapportExemple.h"
#include "Impression/CibleImprimante.h"
#include "Impression/CiblesPDF.h"
#include "Impression/ErreursImpression.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/StockageOptionsImpression.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzSkinTransfert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// ---- What a list shows

QStringList ItemsLigneExportListe(QStringView ALigne, QChar ADelimiteur) {
  while (ALigne.endsWith(u'\n') || ALigne.endsWith(u'\r')) ALigne.chop(1);
  // With ';' as delimiter, the line a;"b;""c""";d gives three items: a, then b;"c", then d. Inside
  // quotes the delimiter is plain text and a doubled quote stands for one.
  QStringList items;
  QString item;
  bool entreGuillemets = false;
  bool debutItem = true;
  for (qsizetype i = 0; i < ALigne.size(); ++i) {
    const QChar c = ALigne[i];
    if (entreGuillemets) {
      if (c != u'"') item.append(c);
      else if (i + 1 < ALigne.size() && ALigne[i + 1] == u'"') item.append(ALigne[++i]);
      else entreGuillemets = false;
      continue;
    }
    if (c == ADelimiteur) {
      // The exchange hands over the finished item and leaves an empty one, ready for the next
      // characters.
      items.append(std::exchange(item, QString()));
      debutItem = true;
      continue;
    }
    // A quote opens a quoted item only as its first character; further on it is kept as text, so
    // 5" stays 5".
    if (c == u'"' && debutItem) entreGuillemets = true;
    else item.append(c);
    debutItem = false;
  }
  // The last item has no delimiter after it, so it is added here: an empty line gives one empty
  // item, and a trailing delimiter gives a last empty item.
  items.append(item);
  return items;
}

TContenuListeImpression ContenuLignesExportees(const QStringList& AExport, int32_t ATitres, QChar ADelimiteur) {
  TContenuListeImpression contenu;
  // Leaving here on an empty export also keeps the clamp below valid: its upper bound would be 0,
  // under its lower bound of 1.
  if (AExport.isEmpty()) return contenu;
  // Without a title line, the first line stands for the titles all the same: a list always prints its columns.
  const qsizetype titres = std::clamp<qsizetype>(ATitres, 1, AExport.size());
  QList<QStringList> lignesTitres;
  // The widest title line sets the number of columns, since title lines may differ in length.
  qsizetype largeur = 0;
  for (qsizetype i = 0; i < titres; ++i) {
    lignesTitres.append(ItemsLigneExportListe(AExport[i], ADelimiteur));
    largeur = std::max(largeur, lignesTitres.last().size());
  }
  for (qsizetype c = 0; c < largeur; ++c) {
    // Blank titles are skipped so that no stray separator is printed: "Adresse" over "Ville" gives
    // "Adresse : Ville", a blank over "Ville" just "Ville". A column blank in every title line
    // still gets an empty title, which keeps titles and row items on the same indexes.
    QStringList parties;
    for (const QStringList& ligne : lignesTitres)
      if (c < ligne.size() && !ligne[c].trimmed().isEmpty()) parties.append(ligne[c].trimmed());
    contenu.Colonnes.append(parties.join(u" : "_s));
  }
  contenu.Lignes = LignesExportees(AExport.mid(titres), contenu.Colonnes.size(), ADelimiteur);
  return contenu;
}

QList<QStringList> LignesExportees(const QStringList& AExport, qsizetype AColonnes, QChar ADelimiteur) {
  QList<QStringList> lignes;
  for (const QString& ligne : AExport) {
    // Short rows are padded but long ones are not cut; the report later picks items by column
    // index, so items beyond the titles are never picked.
    QStringList items = ItemsLigneExportListe(ligne, ADelimiteur);
    while (items.size() < AColonnes) items.append(QString());
    lignes.append(items);
  }
  return lignes;
}

TContenuListeImpression ContenuListeAImprimer(TQzCustomSkinListe* AListe, const QString& ATitre) {
  // Without a grid there is nothing to export: the content has its title but no columns, and the
  // dialog's Choix() then refuses to print it.
  if (!AListe || !AListe->Grille()) return TContenuListeImpression{ATitre, {}, {}, {}};
  TTalmeoListe* grille = AListe->Grille();
  // The export writes the fixed rows as title lines, but the creation row.
  const bool creation = grille->OrqOptions().Contient(TOrqOption::AvecCreation) && grille->FixedRows() > 0;
  // Three fixed rows with a creation row give two title lines. A single fixed row that is the
  // creation row gives 0, which ContenuLignesExportees raises to 1.
  TContenuListeImpression contenu =
      ContenuLignesExportees(grille->ExporterCSV(u'\t', AListe, nullptr, -1, false, false),
                             grille->FixedRows() - (creation ? 1 : 0), u'\t');
  contenu.Titre = ATitre;
  // The same export, with its fifth argument true, gives the selected rows. All its lines are read
  // as rows, none as titles, and they are padded to the column count found above.
  if (AListe->NombreLignesSelectionnees() > 0)
    contenu.LignesSelection =
        LignesExportees(grille->ExporterCSV(u'\t', AListe, nullptr, -1, true, false), contenu.Colonnes.size(), u'\t');
  return contenu;
}

// ---- The printable

QList<double> TImprimableListe::PartsColonnes(const QStringList& AColonnes, const QList<QStringList>& ALignes) {
  // Lengths are counted in characters, not measured in pixels. Two columns whose longest texts
  // have 15 and 5 characters get shares of 0.75 and 0.25. The minimum of 1 keeps an empty column
  // visible and the total above zero for the division.
  QList<double> longueurs;
  for (qsizetype c = 0; c < AColonnes.size(); ++c) {
    qsizetype longueur = std::max<qsizetype>(1, AColonnes[c].size());
    for (const QStringList& ligne : ALignes)
      if (c < ligne.size()) longueur = std::max(longueur, ligne[c].size());
    longueurs.append(static_cast<double>(longueur));
  }
  double total = 0;
  for (double l : longueurs) total += l;
  for (double& l : longueurs) l /= total;
  return longueurs;
}

// A line is 1.6 times the font's pixel size, multiplied before the whole division: 11 pixels give
// 88 / 5 = 17. It never goes below 8.
int32_t TImprimableListe::HauteurLigne() const { return std::max(8, Options().Police.TailleSouhaiteeEnPixels() * 8 / 5); }

bool TImprimableListe::AvecTitre() const {
  const TSourceListe* source = SourceListe();
  return source && !source->Titre.isEmpty();
}

// The first block of a page carries the column titles, the very first the title line too.
int32_t TImprimableListe::HauteurBloc(bool ANouvellePage) const {
  // ImprimerBloc() draws under the same conditions, so the two must change together or the drawing
  // no longer fits its block. With lines of 17 and a title, the very first block takes 17 + 17 +
  // 34 = 68, the first of a later page 34, the others 17.
  int32_t hauteur = HauteurLigne();
  if (ANouvellePage || FLigne == 0) hauteur += HauteurLigne();
  if (FLigne == 0 && AvecTitre()) hauteur += 2 * HauteurLigne();
  return hauteur;
}

QSize TImprimableListe::GetTailleBloc(bool ANouvellePage, bool, TypeOptionsBloc& AOptionsBloc) {
  AOptionsBloc = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
  const int32_t hauteur = HauteurBloc(ANouvellePage);
  const int32_t bas = Rapport()->OriginePage().y() + Rapport()->TaillePage().height();
  const int32_t gouttiere = Options().GouttieresBlocs.VerticalEnPixels();
  // Asks for a new page when the row would pass the bottom: with the bottom at 1000, no gutter and
  // a row of 17, a row starting at 983 still fits and one at 984 does not. The first row of the
  // list, or one that already opens a page, never asks for it.
  if (!ANouvellePage && FLigne > 0 && Rapport()->PosLigneLibreY() + gouttiere + HauteurBloc(false) > bas)
    AOptionsBloc |= static_cast<uint8_t>(TypeOptionBloc::obNouvellePage);
  return {Rapport()->TaillePage().width(), hauteur};
}

void TImprimableListe::DessinerLigne(ICanvas& ACanevas, const TRect& ARect, const QStringList& ATextes,
                                     bool AEntete) const {
  // The source is used unchecked here: the caller must have made sure there is one, as
  // ImprimerBloc() does.
  const TSourceListe* source = SourceListe();
  // The shares come from all the rows of the source, not from the row drawn, so the column borders
  // line up from row to row and from page to page.
  const QList<double> parts = PartsColonnes(source->Colonnes, source->Lignes);
  ACanevas.Font.Style = AEntete ? TFontStyles{TFontStyle::fsBold} : TFontStyles{};
  ACanevas.Brush.Style = TBrushStyle::bsClear;
  double gauche = ARect.Left;
  for (qsizetype c = 0; c < parts.size(); ++c) {
    // The position stays fractional and is only truncated for the cell, so rounding losses do not
    // add up; the last column ends exactly at the right edge. Three equal columns over 100 pixels
    // have borders at 33, 66 and 100.
    const double droite = c + 1 == parts.size() ? ARect.Right : gauche + parts[c] * ARect.Width();
    const TRect cellule{static_cast<int32_t>(gauche), ARect.Top, static_cast<int32_t>(droite), ARect.Bottom};
    ACanevas.Rectangle(cellule.Left, cellule.Top, cellule.Right, cellule.Bottom);
    TRect zone{cellule.Left + 3, cellule.Top, cellule.Right - 3, cellule.Bottom};
    // A row with fewer texts than columns gets empty cells, since value() answers an empty string
    // past the end. Text too wide for its cell ends with an ellipsis.
    ACanevas.DrawText(ATextes.value(c), zone, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    gauche = droite;
  }
}

bool TImprimableListe::ImprimerBloc(TBlocImpression& ABloc, bool ANouvellePage) {
  ICanvas* canevas = ABloc.Canvas();
  const TSourceListe* source = SourceListe();
  if (canevas == nullptr || source == nullptr) return false;
  TGardeCanevas garde(*canevas);
  const TRect rect = ABloc.Rect();
  const int32_t ligne = HauteurLigne();
  canevas->Font.Name = Options().Police.Nom;
  canevas->Font.Height = -Options().Police.TailleSouhaiteeEnPixels();
  canevas->Font.Color = clBlack;
  canevas->Pen.Color = 0x808080;
  int32_t haut = rect.Top;
  if (FLigne == 0 && AvecTitre()) {
    // Nothing after this block sets the font height back, so the rows rely on this guard, whose
    // scope ends with the title.
    TGardeCanevas gardeTitre(*canevas);
    canevas->Font.Height = -Options().Police.TailleSouhaiteeEnPixels(4);
    canevas->Font.Style = TFontStyles{TFontStyle::fsBold};
    canevas->Brush.Style = TBrushStyle::bsClear;
    TRect zone{rect.Left, haut, rect.Right, haut + 2 * ligne};
    canevas->DrawText(source->Titre, zone, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    haut += 2 * ligne;
  }
  // Both tests are needed: the first row carries the column titles even when its block is not
  // announced as opening a page.
  if (ANouvellePage || FLigne == 0) {
    DessinerLigne(*canevas, TRect{rect.Left, haut, rect.Right, haut + ligne}, source->Colonnes, true);
    haut += ligne;
  }
  DessinerLigne(*canevas, TRect{rect.Left, haut, rect.Right, haut + ligne}, source->Lignes.value(FLigne), false);
  return true;
}

bool TImprimableListe::EstTermine() {
  const TSourceListe* source = SourceListe();
  // A missing source counts as finished, and so does a list without rows from the start.
  return source == nullptr || FLigne >= source->Lignes.size();
}

QString TImprimableListe::GetNomDocument(int32_t) {
  const TSourceListe* source = SourceListe();
  return source ? source->Titre : QString();
}

namespace {
// The print options of the lists, kept from one print to the next.
const QString NomOptionsListe = QStringLiteral("Liste");
}  // namespace

void RemplirRapportListe(TRapport& ARapport, const TContenuListeImpression& AContenu,
                         const TChoixImpressionListe& AChoix) {
  auto* imprimable = Creer<TImprimableListe>(&ARapport);
  imprimable->Orientation = AChoix.Orientation;
  // The rows follow one another like the list's.
  imprimable->Options().GouttieresBlocs.SetVertical(0);
  auto* source = Creer<TSourceListe>();
  source->Titre = AChoix.Titre;
  // The chosen indexes give both the choice and the order: 2, 0 out of Nom, Date, Ville prints
  // Ville then Nom. The rows below are picked with the same indexes, so cells stay under their
  // titles.
  for (int32_t c : AChoix.Colonnes) source->Colonnes.append(AContenu.Colonnes.value(c));
  for (const QStringList& ligne : AChoix.SelectionSeule ? AContenu.LignesSelection : AContenu.Lignes) {
    QStringList textes;
    for (int32_t c : AChoix.Colonnes) textes.append(ligne.value(c));
    source->Lignes.append(textes);
  }
  ARapport.AjouterSourceImprimable(source);
  // What the user chose the last time a list was printed (the preview's zoom, the margins, the fonts, the current
  // target's own settings), then what the dialog chooses now.
  TStockageOptionsImpression::Charger(NomOptionsListe, ARapport);
  // These settings must come after the load, which would otherwise put the stored values back over
  // the dialog's. An empty font name leaves the font as loaded.
  imprimable->Options().Police.TailleSouhaitee = AChoix.TaillePolice;
  if (!AChoix.Police.isEmpty()) imprimable->Options().Police.Nom = AChoix.Police;
  TOptionsRapport& options = ARapport.Options();
  // The job is named after the list itself, not after the title typed in the dialog, which may be
  // empty or switched off.
  options.NomDuJob = AContenu.Titre.isEmpty() ? ImpressionListe_RS_ListeSansTitre.Texte() : AContenu.Titre;
  options.Orientation = AChoix.Orientation;
  options.AvecDate = AChoix.AvecDate;
  options.AvecPage = AChoix.AvecPage;
  options.AvecNomEtab = false;
  options.AvecPied = !AChoix.Pied.isEmpty();
  options.Pied = AChoix.Pied.isEmpty() ? QStringList() : QStringList{AChoix.Pied};
  options.NomProduit = u"Orq"_s;
}

// ---- The dialog

namespace {

// A control of the panel's header and footer rows, by its name.
template <class T>
T* ControleEntete(const TQzSkinImprimanteListeDesign* APanneau, const char* ANom) {
  // The name must match the control's object name in the panel, and T its type: findChild()
  // answers null otherwise, and the callers use the result directly.
  return APanneau->findChild<T*>(QLatin1StringView(ANom));
}

// A column title in the column chooser: the element is the column's index.
class TInfoColonneImpressionListe : public TInfoColonne {
  ORQ_CLASSE(TInfoColonneImpressionListe, TInfoColonne)
 public:
  TInfoColonneImpressionListe& Definir(TQzSkinTransfert* ATransfert, const QStringList* AColonnes, bool ADestination,
                                     const QString& ATitre) {
    FTransfert = ATransfert;
    FColonnes = AColonnes;
    FDestination = ADestination;
    CreateTitre(u"Colonne"_s, ATitre, ATitre, 220, QString());
    return *this;
  }
  bool GetInfosCell(uint32_t ARow, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override {
    // Grid row 0 holds the title, so row 1 shows the element of rank 0.
    if (!FTransfert || !FColonnes || ARow < 1) return false;
    const auto rang = static_cast<int32_t>(ARow) - 1;
    uint32_t element = 0;
    // The destination is read as an ordered list, whose order becomes the print order; the origin
    // is a set of the columns left out.
    if (FDestination) {
      const TypeListe<uint32_t>& destination = FTransfert->ElementsDestination();
      if (rang >= destination.Count()) return false;
      element = destination[rang];
    } else {
      const TypeEnsemble<uint32_t>& origine = FTransfert->ElementsOrigine();
      if (rang >= origine.Count()) return false;
      element = origine[rang];
    }
    AEtats.Inclure(TOrqDrawState::gdNotEditable);
    AInfos.FDrawCell = TypeDrawCell::dwTexte;
    AInfos.NonEditable = true;
    AInfos.FTexte = FColonnes->value(static_cast<qsizetype>(element));
    return true;
  }
  // The chooser's lists have no display table: a grid row stands for the element of that rank.
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override {
    DessinerCelluleParRang(ACol, ARow, ARect, AEtats);
  }

 private:
  QPointer<TQzSkinTransfert> FTransfert;
  // Points into the dialog's own content, which must outlive the column; the transfer pointer
  // above clears itself when its widget is destroyed.
  const QStringList* FColonnes = nullptr;
  bool FDestination = false;
};

}  // namespace

TFicheImpressionListe::TFicheImpressionListe(QWidget* AProprietaire, TContenuListeImpression AContenu)
    : TQzSkinFormImpression(AProprietaire), FContenu(std::move(AContenu)) {
  setObjectName(u"FicheImpressionListe"_s);
  setWindowTitle(ImpressionListe_RS_Titre);
  // Centred on the window it is asked from, not beside the pointer of a list's menu, against the screen's edge.
  SetPosition(TPosition::poMainFormCenter);
  resize(680, 520);
  FPanneau = new TQzSkinImprimanteListeDesign(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanneau);
  FPanneau->SetAvecChoixMarges(false);
  FPanneau->SetContenu_Affichage(true);
  FPanneau->SetTailleFontMin(6);
  FPanneau->SetTailleFontMax(16);
  // Assigned before Loaded(), so the handler is in place while the panel loads.
  FPanneau->OnDefinirContenuListe = [this](QObject*, TQzSkinTransfert*) { RemplirColonnes(); };
  FPanneau->Loaded();
  // The chooser's lists, laid out while their tab was hidden, share their width once it shows.
  QObject::connect(FPanneau->PageControle, &QTabWidget::currentChanged, this, [this] {
    // The zero delay waits for the event loop, so the widths are adjusted once the tab change has
    // been dealt with. Passing the dialog as context drops the call if it is destroyed meanwhile.
    QTimer::singleShot(0, this, [this] { FPanneau->EdtSelection->AjusterColonnes(); });
  });
  RemplirFormatsImprimante(*FPanneau);
  // The rows: the selection only when there is one; no extraction in a plain list.
  FPanneau->RBExtraction->hide();
  FPanneau->RBSelection->setEnabled(!FContenu.LignesSelection.isEmpty());
  (FContenu.LignesSelection.isEmpty() ? FPanneau->RBTout : FPanneau->RBSelection)->setChecked(true);
  // A list goes to the printer or to a PDF file.
  FPanneau->RBSortieEmail->hide();
  FPanneau->PDFRBA4->setChecked(true);
  FPanneau->PDFCBPDFImprimable->setChecked(true);
  for (QRadioButton* bouton : {FPanneau->RBSortieImprimante, FPanneau->RBSortiePDF})
    QObject::connect(bouton, &QRadioButton::toggled, this, [this](bool ACoche) {
      if (ACoche) AfficherSortie();
    });
  // Checked after the connections above, so that a change of state already shows the matching
  // output panel.
  FPanneau->RBSortieImprimante->setChecked(true);
  FPanneau->Portrait->setChecked(true);
  // The header and footer: the list's title, the date and the page number proposed.
  for (const char* nom : {"ImpressionDateEtHeure", "ImpressionNumeroPage", "ChkTitre"})
    ControleEntete<QCheckBox>(FPanneau, nom)->setChecked(true);
  for (const char* nom : {"AvecNomBase", "ImpressionNomEtablissement", "FLblChoixEnteteEtab", "ChoixEnteteEtablissement",
                          "FLblChoixPied", "ChoixPiedDePagePersonnalise"})
    ControleEntete<QWidget>(FPanneau, nom)->hide();
  ControleEntete<QLineEdit>(FPanneau, "ETitre")->setText(FContenu.Titre);
  // Comes after the defaults, which stay in force when no stored choices are found.
  ReprendreDerniersChoix();
  FPanneau->OnClickButton = [this](QObject*, uint32_t ANumero) {
    TChoixImpressionListe choix;
    switch (static_cast<TypeBouton>(ANumero)) {
      case TypeBouton::BoutonFermer: Fermer(mrCancel); break;
      case TypeBouton::BoutonApercu:
        // A preview leaves the dialog open, whatever its result, so the user can adjust the
        // choices and print afterwards.
        if (Choix(choix)) Apercu(choix);
        break;
      case TypeBouton::BoutonImprimer:
        if (!Choix(choix)) break;
        // A print that could not be made (no printer) was told: the dialog stays, its settings with it.
        if (Imprimer(choix)) Fermer(mrOk);
        break;
      default: break;
    }
  };
}

void TFicheImpressionListe::ReprendreDerniersChoix() {
  // This report is never printed: it and its printable only receive the stored options, from which
  // the controls are then set.
  TRapport rapport;
  auto* imprimable = Creer<TImprimableListe>(&rapport);
  if (!ReprendreChoixEnregistres(*FPanneau, rapport, NomOptionsListe)) return;
  const TOptionsRapport& options = rapport.Options();
  ControleEntete<QCheckBox>(FPanneau, "ImpressionDateEtHeure")->setChecked(options.AvecDate);
  ControleEntete<QCheckBox>(FPanneau, "ImpressionNumeroPage")->setChecked(options.AvecPage);
  const QString pied = options.AvecPied ? options.Pied.join(u' ') : QString();
  ControleEntete<QCheckBox>(FPanneau, "ChkPied")->setChecked(!pied.isEmpty());
  if (!pied.isEmpty()) ControleEntete<QLineEdit>(FPanneau, "EPied")->setText(pied);
  const TPoliceImpression& police = imprimable->Options().Police;
  // A stored font or size that the combo box does not offer gives -1 and leaves the current entry
  // selected.
  if (const int rang = FPanneau->EFont->findText(police.Nom); rang >= 0) FPanneau->EFont->setCurrentIndex(rang);
  const QString taille = QString::number(static_cast<int32_t>(police.TailleSouhaitee));
  if (const int rang = FPanneau->ETailleFont->findText(taille); rang >= 0) FPanneau->ETailleFont->setCurrentIndex(rang);
}

void TFicheImpressionListe::RemplirColonnes() {
  TQzSkinTransfert* transfert = FPanneau->EdtSelection;
  transfert->Vider();
  for (const bool destination : {true, false})
    transfert->AjouterColonne(destination, &Creer<TInfoColonneImpressionListe>()->Definir(
                                               transfert, &FContenu.Colonnes, destination,
                                               destination ? ImpressionListe_RS_ColonnesImprimees.Texte()
                                                           : ImpressionListe_RS_ColonnesDisponibles.Texte()));
  transfert->RegrouperColonnes();
  transfert->SetLibellesTousAucun(ImpressionListe_RS_Toutes.Texte(), ImpressionListe_RS_Aucune.Texte());
  transfert->SetSurRequeteTransfert([](QObject*, uint32_t, uint32_t) { return true; });
  transfert->SetOnAcceptMove([](QObject*, int32_t, int32_t) { return true; });
  // Every column the list shows is printed, in its order.
  for (qsizetype c = 0; c < FContenu.Colonnes.size(); ++c) transfert->AjouterADestination(static_cast<uint32_t>(c));
  transfert->Actualiser();
}

void TFicheImpressionListe::AfficherSortie() {
  FPanneau->PanelImprimante->setVisible(FPanneau->RBSortieImprimante->isChecked());
  FPanneau->PanelPDF->setVisible(FPanneau->RBSortiePDF->isChecked());
  for (QWidget* autre : {FPanneau->PanelEmail, FPanneau->PanelIcal, FPanneau->PanelMaileva}) autre->hide();
  // The constructor also gets here before the dialog is shown; the height is adjusted only once it
  // is visible.
  if (isVisible()) AjusterHauteur();
}

bool TFicheImpressionListe::Choix(TChoixImpressionListe& AChoix) const {
  AChoix.SelectionSeule = FPanneau->RBSelection->isChecked();
  // Tested again although the button is disabled without selected rows, since code can still check
  // a disabled button.
  if (AChoix.SelectionSeule && FContenu.LignesSelection.isEmpty()) {
    MessageAlerteAvecTitre(ImpressionListe_RS_SelectionVide, ImpressionListe_RS_ImpressionImpossible);
    return false;
  }
  AChoix.Colonnes.clear();
  const TypeListe<uint32_t>& destination = FPanneau->EdtSelection->ElementsDestination();
  for (int32_t i = 0; i < destination.Count(); ++i) AChoix.Colonnes.append(static_cast<int32_t>(destination[i]));
  if (AChoix.Colonnes.isEmpty()) {
    MessageAlerteAvecTitre(ImpressionListe_RS_AucuneColonne, ImpressionListe_RS_ImpressionImpossible);
    return false;
  }
  // An unticked box gives an empty text whatever its field holds, and an empty text means no title
  // or footer line in the report.
  const auto texte = [this](const char* ACoche, const char* ASaisie) {
    return ControleEntete<QCheckBox>(FPanneau, ACoche)->isChecked()
               ? ControleEntete<QLineEdit>(FPanneau, ASaisie)->text().trimmed()
               : QString();
  };
  AChoix.Titre = texte("ChkTitre", "ETitre");
  AChoix.Pied = texte("ChkPied", "EPied");
  AChoix.AvecDate = ControleEntete<QCheckBox>(FPanneau, "ImpressionDateEtHeure")->isChecked();
  AChoix.AvecPage = ControleEntete<QCheckBox>(FPanneau, "ImpressionNumeroPage")->isChecked();
  // Text that is not a number converts to 0, raised here to 1.
  AChoix.TaillePolice = std::max(1, FPanneau->ETailleFont->currentText().toInt());
  AChoix.Police = FPanneau->EFont->currentText();
  AChoix.Orientation = FPanneau->Paysage->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  AChoix.FormatPapier = FPanneau->ELabelFormat->currentData().toInt();
  // The first entry, index 0, means one copy; with no entry selected the index is -1 and the
  // result is still 1.
  AChoix.Copies = std::max(1, FPanneau->ELabelCopies->currentIndex() + 1);
  AChoix.VersPDF = FPanneau->RBSortiePDF->isChecked();
  AChoix.PDFProtege = FPanneau->PDFCBProtegerPDF->isChecked();
  AChoix.PDFImprimable = FPanneau->PDFCBPDFImprimable->isChecked();
  AChoix.PDFOuvrirDossier = FPanneau->PDFCBOuvertureDossier->isChecked();
  // The PDF format is read only for a PDF output, and a failed read refuses the choices as a
  // whole.
  return !AChoix.VersPDF || LireFormatPDF(*FPanneau, AChoix.RenduPDF);
}

namespace {

// The printer target of the workstation's current queue, with the paper and copies chosen.
void ReglerCibleImprimanteListe(TCibleRapportImprimante* ACible, const TChoixImpressionListe& AChoix) {
  bool formatModifie = false;
  // Must run after RemplirRapportListe(), whose loading of stored options also covers the current
  // target's settings and would undo the paper and copies chosen. A paper of 0 in the choices
  // keeps the target's own, and 9 is used if that is 0 too.
  ACible->ActualiserParametres(formatModifie);
  if (AChoix.FormatPapier != 0) ACible->OptionsImprimante().FormatPapier = static_cast<int16_t>(AChoix.FormatPapier);
  if (ACible->OptionsImprimante().FormatPapier == 0) ACible->OptionsImprimante().FormatPapier = 9;
  ACible->OptionsImprimante().NbCopies = AChoix.Copies;
}

}  // namespace

bool TFicheImpressionListe::Apercu(const TChoixImpressionListe& AChoix) {
  TRapport rapport;
  // The target is created before the report is filled, so that the stored settings are loaded into
  // it. The preview uses the printer target even when PDF output is chosen.
  auto* cible = CreerCibleCourante<TCibleRapportImprimante>(rapport, TypeCibleRapport::impCibleImprimante);
  RemplirRapportListe(rapport, FContenu, AChoix);
  ReglerCibleImprimanteListe(cible, AChoix);
  try {
    rapport.LancerApercu();
  } catch (const Exception& e) {
    // An exception that Traiter() does not take on is passed further; one it handles ends the
    // preview, with nothing stored.
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
  {
    // The inner block destroys the preview window, which was given a pointer to the report, before
    // the preview is released and the report goes out of scope.
    TFicheApercuImp fiche(this);
    fiche.SetRapport(&rapport);
    fiche.SetTypeCible(TypeCibleRapport::impCibleImprimante);
    fiche.Executer();
  }
  // Stored after the window closes, so that what the user changed in the preview is kept too.
  TStockageOptionsImpression::Enregistrer(NomOptionsListe, rapport);
  rapport.LibererApercu();
  return true;
}

bool TFicheImpressionListe::Imprimer(const TChoixImpressionListe& AChoix) {
  TRapport rapport;
  if (AChoix.VersPDF) {
    auto* cible = CreerCibleCourante<TCibleRapportPDF>(rapport, TypeCibleRapport::impCiblePDF);
    RemplirRapportListe(rapport, FContenu, AChoix);
    TOptionsCiblePDF& options = cible->OptionsPDF();
    options.RenduImage().Assign(AChoix.RenduPDF);
    options.PDFModifiable = !AChoix.PDFProtege;
    options.PDFImprimable = AChoix.PDFImprimable;
    options.OuvertureDossier = AChoix.PDFOuvrirDossier;
  } else {
    auto* cible = CreerCibleCourante<TCibleRapportImprimante>(rapport, TypeCibleRapport::impCibleImprimante);
    RemplirRapportListe(rapport, FContenu, AChoix);
    ReglerCibleImprimanteListe(cible, AChoix);
  }
  // Stored before the launch, so the choices are kept even when printing fails.
  TStockageOptionsImpression::Enregistrer(NomOptionsListe, rapport);
  try {
    return rapport.Lancer();
  } catch (const Exception& e) {
    if (!TExceptionImpression::Traiter(e)) throw;
    return false;
  }
}

QString TitreListeAImprimer(const QWidget* AListe) {
  // The list's own name, or that of the nearest part of its window that has one; a dialog's title; else none (the
  // main window's title names the program, not the list).
  for (const QWidget* w = AListe; w && !w->isWindow(); w = w->parentWidget()) {
    // At each level the accessible name wins over the window title, and both are tried before
    // moving up to the parent.
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (!w->windowTitle().isEmpty()) return w->windowTitle();
  }
  const QWidget* fenetre = AListe ? AListe->window() : nullptr;
  return qobject_cast<const QDialog*>(fenetre) ? fenetre->windowTitle() : QString();
}

bool AfficherImpressionListe(TQzCustomSkinListe* AListe) {
  if (!AListe) return false;
  // The content is read before the dialog opens: later changes to the list or its selection do not
  // reach the print.
  TFicheImpressionListe fiche(AListe->window(), ContenuListeAImprimer(AListe, TitreListeAImprimer(AListe)));
  return fiche.ShowModal() == mrOk;
}
