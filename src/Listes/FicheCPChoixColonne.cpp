/*
 * Runs the modal dialog in which the user picks which columns of a list are shown, in what order,
 * and how many of them serve as grouping levels. Initialiser fills FDescriptifs (by name) and
 * FOrdre (display order, hidden columns included); the place of a name in FNoms gives the element
 * number that the transfer panel handles. The panel calls back for permission (PeutPasser,
 * PeutDeplacer) and after a change, and CalculerColonnesCumul derives the levels again from
 * FOrdre. The over-column settings and the indicator mode belong before Initialiser, which reads
 * them. Callers hold the form through a counted relay.
 */
#include "Listes/FicheCPChoixColonne.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinTransfert.h"
#include "Plateforme/Format.h"

#include <QCloseEvent>
#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int32_t ChoixColonneLargeurClient = 467;
constexpr int32_t ChoixColonneHauteurClient = 424;
constexpr int32_t ChoixColonneHauteurDefinition = 73;
constexpr int32_t ChoixColonneHauteurPied = 25;
constexpr int32_t ChoixColonneMarge = 3;
constexpr int32_t ChoixColonneLargeurCombo = 60;
// Highest level count the combo offers, and also the limit used when the caller gives none (zero
// or negative).
constexpr int32_t ChoixColonneNiveauxMax = 8;

// The dialog as the list panel holds it: released last, it frees the form; a form freed first (with its owner)
// leaves an empty dialog behind.
class TFicheCPChoixColonneRelais : public TObjetInterfacable, public IFicheCPChoixColonne {
  ORQ_INTERFACES(TFicheCPChoixColonneRelais, TObjetInterfacable, IFicheCPChoixColonne)
 public:
  explicit TFicheCPChoixColonneRelais(TFicheCPChoixColonne* AFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(AFiche) {}
  ~TFicheCPChoixColonneRelais() override {
    // Deferred deletion: a last release made from inside one of the form's own handlers does not
    // destroy the form under that handler.
    if (FFiche) FFiche->deleteLater();
  }
  void Initialiser(const QList<TypeDescriptifColonne>& AColonnes, int32_t AMaxListe, const QString& ATitre,
                   bool AZeroCumulPermis, int32_t ANombreCumuls, int32_t AMaxCumuls, bool AAvecLibelleCourt) override {
    if (FFiche)
      FFiche->Initialiser(AColonnes, AMaxListe, ATitre, AZeroCumulPermis, ANombreCumuls, AMaxCumuls, AAvecLibelleCourt);
  }
  void SetSurLargeursParDefaut(TNotifyEvent AEvenement) override {
    if (FFiche) FFiche->SetSurLargeursParDefaut(std::move(AEvenement));
  }
  void SetFournisseurPanneau(IPtr<IInterface> AFournisseur) override {
    if (FFiche) FFiche->SetFournisseurPanneau(AFournisseur);
  }
  void LibererFournisseurPanneau() override {
    if (FFiche) FFiche->LibererFournisseurPanneau();
  }
  void Vider() override {
    if (FFiche) FFiche->Vider();
  }
  void SetCumulParIndicateur(bool AValeur) override {
    if (FFiche) FFiche->SetCumulParIndicateur(AValeur);
  }
  void SetAvecSurcolonnes(bool AValeur) override {
    if (FFiche) FFiche->SetAvecSurcolonnes(AValeur);
  }
  void SetSurcolonnes(const QHash<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) override {
    if (FFiche) FFiche->SetSurcolonnes(ASurcolonnes, AAvecSurcolonnes);
  }
  int32_t GetResultat(QList<QPair<QString, bool>>& AResultat) override {
    // The form's method appends to the list, so the relay empties it first; with the form gone the
    // caller gets an empty list and 0, not old entries.
    AResultat.clear();
    return FFiche ? FFiche->GetResultat(AResultat) : 0;
  }
  void GetColonnesAffichees(TypeListe<QString>& ANoms) override {
    ANoms.Vider();
    if (FFiche) FFiche->GetColonnesAffichees(ANoms);
  }
  void GetDescriptifsResultat(QList<TypeDescriptifColonne>& AResultat) override {
    AResultat.clear();
    if (FFiche) FFiche->GetDescriptifsResultat(AResultat);
  }
  int32_t GetNombreCumuls() override { return FFiche ? FFiche->GetNombreCumuls() : 0; }
  int32_t GetMaxCumuls() override { return FFiche ? FFiche->GetMaxCumuls() : 0; }
  bool GetToutesFixes() override { return FFiche && FFiche->GetToutesFixes(); }
  QString GetNomColonne(TypeListeSelection AZone, int32_t ARow) override {
    return FFiche ? FFiche->GetNomColonne(AZone, ARow) : QString();
  }
  QStringList GetColonnesCumul() override { return FFiche ? FFiche->GetColonnesCumul() : QStringList(); }
  QHash<QString, TypeDescriptifColonne> GetDescriptifs() override {
    return FFiche ? FFiche->GetDescriptifs() : QHash<QString, TypeDescriptifColonne>();
  }
  // A form that is already gone reads as a cancelled dialog, so the caller does not apply a
  // result.
  int32_t ShowModal() override { return FFiche ? FFiche->ShowModal() : mrCancel; }
  bool GetCumulParIndicateur() override { return FFiche && FFiche->GetCumulParIndicateur(); }

 private:
  // A QPointer, reset by Qt when the owner destroys the form; the null tests in this class rest on
  // it.
  QPointer<TFicheCPChoixColonne> FFiche;
};

QList<uint32_t> ElementsDeListe(const TypeListe<uint32_t>& AListe) {
  QList<uint32_t> elements;
  for (int32_t i = 0; i < AListe.Count(); ++i) elements << AListe[i];
  return elements;
}

}  // namespace

// ---- Creation

TFicheCPChoixColonne::TFicheCPChoixColonne(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poMainFormCenter);
  SetResizeable(true);
  SetMaximiser(false);
  setWindowTitle(FicheCP_ChoixColonne_RS_Titre.Texte());
  // The controls must exist before the size changes: ApresRedimensionnement leads to Disposer,
  // which uses the group box, the footer and the grid without null tests.
  CreerControles();
  resize(ChoixColonneLargeurClient, ChoixColonneHauteurClient);
  OnPostResize = [this] { QzSkinFormPostResize(); };
}

TFicheCPChoixColonne::~TFicheCPChoixColonne() {
  // Takes the provider's control out of the dialog first; left as a child widget, it would be
  // deleted by Qt along with the dialog.
  LibererFournisseurPanneau();
  // The lists and their row columns call back into the dialog: they go while it is whole.
  delete FPanneauTransfert.data();
}

// Builds the fixed controls, each with a Qt parent that frees it. The transfer panel is not built
// here but in ConstruireAffichage, so code that can run earlier tests FPanneauTransfert or
// Transfert() for null.
void TFicheCPChoixColonne::CreerControles() {
  GB_DefinitionCumul = new TQzCustomGroupBox(this);
  GB_DefinitionCumul->setObjectName(QStringLiteral("GB_DefinitionCumul"));
  GB_DefinitionCumul->SetAlign(TAlign::alTop);
  GB_DefinitionCumul->SetCaption(FicheCP_ChoixColonne_RS_TitreGBDefinition.Texte());
  GB_DefinitionCumul->resize(ChoixColonneLargeurClient, ChoixColonneHauteurDefinition);

  PanelDefinitionCumuls = new TQzCustomGridPanel(GB_DefinitionCumul);
  PanelDefinitionCumuls->setObjectName(QStringLiteral("PanelDefinitionCumuls"));
  DefinirAlignement(PanelDefinitionCumuls, TAlign::alTop);
  PanelDefinitionCumuls->ModifierCollections([](std::vector<TElementGrille>& AColonnes,
                                                std::vector<TElementGrille>& ALignes) {
    // Two equal columns and two rows that fit their content: the explanation spans both columns of
    // row 0, the label and the count share row 1.
    AColonnes = {{TSizeStyle::ssPercent, 50}, {TSizeStyle::ssPercent, 50}};
    ALignes = {{TSizeStyle::ssAuto, 0}, {TSizeStyle::ssAuto, 0}};
  });

  HTMLViewerDefinitionCumuls = new TQzHTMLViewer(PanelDefinitionCumuls);
  HTMLViewerDefinitionCumuls->setObjectName(QStringLiteral("HTMLViewerDefinitionCumuls"));
  HTMLViewerDefinitionCumuls->setFixedHeight(22);
  HTMLViewerDefinitionCumuls->SetRemoveScroll(true);
  HTMLViewerDefinitionCumuls->SetEditable(false);
  HTMLViewerDefinitionCumuls->SetSelectText(false);
  // The explanatory text is escaped because it goes into markup; the picture helper's result is
  // markup already and must not be escaped.
  HTMLViewerDefinitionCumuls->SetHTMLString(
      Format(u"<div style=\"text-overflow:clip;\"> %s %s </div>",
             {HtmlImageDepuisCache(QStringLiteral("Sigma"), TRect{}, QString(), QString()),
              EchapperHtml(FicheCP_ChoixColonne_RS_DefinitionCumuls.Texte())}));
  PanelDefinitionCumuls->AjouterControle(HTMLViewerDefinitionCumuls, 0, 0, 2, 1);

  LabelNombreCumuls = new TQzLabel(PanelDefinitionCumuls);
  LabelNombreCumuls->setObjectName(QStringLiteral("LabelNombreCumuls"));
  LabelNombreCumuls->SetCaption(FicheCP_ChoixColonne_RS_NombreCumuls.Texte());
  DefinirAlignement(LabelNombreCumuls, TAlign::alLeft);
  PanelDefinitionCumuls->AjouterControle(LabelNombreCumuls, 0, 1);

  CBNombresCumuls = new TQzComboBox(PanelDefinitionCumuls);
  CBNombresCumuls->setObjectName(QStringLiteral("CBNombresCumuls"));
  DefinirAlignement(CBNombresCumuls, TAlign::alLeft);
  DefinirMarges(CBNombresCumuls, QMargins(ChoixColonneMarge, 0, 0, 0));
  CBNombresCumuls->resize(ChoixColonneLargeurCombo, CBNombresCumuls->height());
  PanelDefinitionCumuls->AjouterControle(CBNombresCumuls, 1, 1);
  // Only the user's choice asks for a new count: the dialog's own changes of the box do not.
  QObject::connect(CBNombresCumuls, &QComboBox::activated, this, [this](int) { CBNombresCumulsChange(); });

  PanelPiedDePage = new TQzSkinPanel(this);
  PanelPiedDePage->setObjectName(QStringLiteral("PanelPiedDePage"));
  DefinirAlignement(PanelPiedDePage, TAlign::alBottom);
  DefinirMarges(PanelPiedDePage, QMargins(ChoixColonneMarge, ChoixColonneMarge, ChoixColonneMarge, ChoixColonneMarge));
  PanelPiedDePage->resize(width(), ChoixColonneHauteurPied);

  // Makes a right-aligned footer button. With autoDefault off, Qt does not turn it into the button
  // that Return presses in a dialog.
  auto bouton = [this](const QString& ANom, const QString& ACaption, int32_t ALargeur) {
    auto* b = new TQzButton(PanelPiedDePage);
    b->setObjectName(ANom);
    b->SetCaption(ACaption);
    b->setAutoDefault(false);
    DefinirAlignement(b, TAlign::alRight);
    DefinirMarges(b, QMargins(ChoixColonneMarge, 0, 0, 0));
    b->setGeometry(0, 0, ALargeur, ChoixColonneHauteurPied);
    return b;
  };
  BtnAnnuler = bouton(QStringLiteral("BtnAnnuler"), FicheCP_ChoixColonne_RS_Annuler.Texte(), 75);
  BtnFermer = bouton(QStringLiteral("BtnFermer"), FicheCP_ChoixColonne_RS_Valider.Texte(), 71);
  BtnLargeursParDefaut =
      bouton(QStringLiteral("BtnLargeursParDefaut"), FicheCP_ChoixColonne_RS_LargeursParDefaut.Texte(), 195);
  // Stays hidden until SetSurLargeursParDefaut supplies a handler and shows it.
  BtnLargeursParDefaut->hide();
  BtnFicheAide = new TQzFlatBoutonImage(PanelPiedDePage);
  BtnFicheAide->setObjectName(QStringLiteral("BtnFicheAide"));
  DefinirAlignement(BtnFicheAide, TAlign::alRight);
  DefinirMarges(BtnFicheAide, QMargins(ChoixColonneMarge, 3, 0, 3));
  BtnFicheAide->setGeometry(0, 3, 20, 19);
  SetFicheAide(QStringLiteral("MFichePersonnaliserLaListe"), BtnFicheAide);

  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnLargeursParDefaut, &QPushButton::clicked, this, [this] { LargeursParDefautClick(); });
  // An empty function stands for "nobody to notify"; SetFournisseurPanneau replaces it when the
  // provider wants notifications.
  FSurChangement = [] {};
}

void TFicheCPChoixColonne::PreparerAffichage() {
  TFicheModaleSkin::PreparerAffichage();
  Disposer();
}

void TFicheCPChoixColonne::ApresRedimensionnement() {
  TFicheModaleSkin::ApresRedimensionnement();
  Disposer();
}

// Stacks the visible top controls downwards from haut, then the footer and a bottom provider
// control upwards from bas, and gives the transfer panel what is left. With a client area of 467 x
// 424, the group box at 73 high and no extra panel, the footer starts at 424 - 3 - 25 = 396, bas
// becomes 393, and the transfer panel gets top 76, height 393 - 73 - 6 = 314 and width 461.
void TFicheCPChoixColonne::Disposer() {
  const int32_t m = ChoixColonneMarge;
  // The widget's own size stands in while the client area still reports zero.
  const int32_t largeur = ClientWidth() > 0 ? ClientWidth() : width();
  const int32_t hauteur = ClientHeight() > 0 ? ClientHeight() : height();
  int32_t haut = 0;
  auto placerEnHaut = [&](QWidget* AControle, int32_t AHauteur, int32_t AMarge) {
    // A missing or hidden control takes no room: haut stays where it is and the next control moves
    // up.
    if (!AControle || AControle->isHidden()) return;
    AControle->setGeometry(AMarge, haut + AMarge, std::max(0, largeur - 2 * AMarge), AHauteur);
    haut += AHauteur + 2 * AMarge;
  };
  // The height is read before the helper can test for null, hence the test in the argument as
  // well.
  placerEnHaut(PanneauHaut(), PanneauHaut() ? PanneauHaut()->height() : 0, m);
  placerEnHaut(GB_DefinitionCumul, GB_DefinitionCumul->height(), 0);
  if (FControleFournisseur && Alignement(FControleFournisseur) == TAlign::alTop)
    placerEnHaut(FControleFournisseur, FControleFournisseur->height(), 0);
  int32_t bas = hauteur;
  PanelPiedDePage->setGeometry(m, bas - m - ChoixColonneHauteurPied, std::max(0, largeur - 2 * m),
                               ChoixColonneHauteurPied);
  // From here bas is the lower limit for what lies above the footer, one margin included.
  bas = PanelPiedDePage->y() - m;
  if (FControleFournisseur && Alignement(FControleFournisseur) == TAlign::alBottom &&
      !FControleFournisseur->isHidden()) {
    FControleFournisseur->setGeometry(0, bas - FControleFournisseur->height(), largeur, FControleFournisseur->height());
    bas = FControleFournisseur->y();
  }
  if (FPanneauTransfert)
    FPanneauTransfert->setGeometry(m, haut + m, std::max(0, largeur - 2 * m), std::max(0, bas - haut - 2 * m));
  if (!GB_DefinitionCumul->isHidden()) {
    const TRect contenu = GB_DefinitionCumul->RectContenu();
    // The grid is at least as high as the text plus the count, even when the group box content is
    // smaller.
    PanelDefinitionCumuls->setGeometry(contenu.Left, contenu.Top, contenu.Width(),
                                       std::max(HTMLViewerDefinitionCumuls->height() + CBNombresCumuls->height(),
                                                contenu.Height()));
    // Runs before the move below, which reads the label's place and width as the grid has just set
    // them. The label's left offset serves as the gap: at x 4 and 100 wide, it puts the count at
    // 108.
    PanelDefinitionCumuls->Disposer();
    // The count right after its label.
    CBNombresCumuls->move(LabelNombreCumuls->x() + LabelNombreCumuls->width() + LabelNombreCumuls->x(),
                          CBNombresCumuls->y());
  }
  OrdonnerControlesAlignes({BtnFermer, BtnAnnuler, BtnLargeursParDefaut, BtnFicheAide});
}

// ---- Opening

void TFicheCPChoixColonne::Initialiser(const QList<TypeDescriptifColonne>& AColonnes, int32_t AMaxListe,
                                       const QString& ATitre, bool AZeroCumulPermis, int32_t ANombreCumuls,
                                       int32_t AMaxCumuls, bool AAvecLibelleCourt) {
  // Stored first because the two steps that follow depend on it: whether a count of 0 is raised to
  // 1, and whether the combo starts at 0 or at 1.
  FZeroCumulPermis = AZeroCumulPermis;
  FNombreCumuls = std::max(0, ANombreCumuls);
  FMaxCumuls = std::max(0, AMaxCumuls);
  // A maximum of 0 turns grouping off: the box is hidden and the count forced to 0, whatever
  // ANombreCumuls says.
  if (FMaxCumuls != 0) {
    if (FNombreCumuls == 0 && !FZeroCumulPermis) FNombreCumuls = 1;
    GB_DefinitionCumul->show();
    RemplirComboCumuls(AMaxListe);
  } else {
    GB_DefinitionCumul->hide();
    FNombreCumuls = 0;
  }
  // Adds to FDescriptifs and FOrdre without emptying them; Vider does that before a dialog is
  // filled a second time.
  LireDescriptifs(AColonnes);
  FAvecLibelleCourt = AAvecLibelleCourt;
  // The numbering of the elements is fixed here. The panel keeps the available columns as a sorted
  // set of these numbers, so sorting the names by long label is what puts that list in
  // alphabetical order.
  FNoms = FDescriptifs.keys();
  QCollator collation{QLocale()};
  collation.setCaseSensitivity(Qt::CaseInsensitive);
  // Equal labels fall back on the name: the keys come out of a hash in no defined order, and
  // without this the numbering could differ from one opening to the next.
  std::stable_sort(FNoms.begin(), FNoms.end(), [&](const QString& a, const QString& b) {
    const int comparaison = collation.compare(FDescriptifs[a].LibelleLong, FDescriptifs[b].LibelleLong);
    return comparaison != 0 ? comparaison < 0 : a < b;
  });
  // Needs FNoms complete, since each column is handed to the panel under its number from
  // ElementDe.
  ConstruireAffichage();
  if (FSurChangement) FSurChangement();
  // Comes after the lists are filled, because the count is checked against the displayed columns.
  // A refusal leaves the count and levels that ConstruireAffichage settled on.
  SetNombreCumuls(FNombreCumuls);
  setWindowTitle(ATitre);
  SetFicheAide(
      FToutesFixes ? QStringLiteral("MFichePersoListeSaufOrdre") : QStringLiteral("MFichePersonnaliserLaListe"),
      BtnFicheAide);
  Disposer();
}

void TFicheCPChoixColonne::RemplirComboCumuls(int32_t AMaxListe) {
  CBNombresCumuls->clear();
  // Example: with AMaxListe 5, FMaxCumuls 3 and zero allowed, the loop runs to 5 but adds 0, 1, 2,
  // 3. With AMaxListe 0 the limit is 8, and FMaxCumuls still cuts the entries.
  const int32_t maximum = AMaxListe <= 0 || AMaxListe > ChoixColonneNiveauxMax ? ChoixColonneNiveauxMax : AMaxListe;
  for (int32_t i = FZeroCumulPermis ? 0 : 1; i <= maximum; ++i)
    if (i < 9 && i <= FMaxCumuls) CBNombresCumuls->addItem(QString::number(i));
  SelectionnerComboCumuls();
}

void TFicheCPChoixColonne::SelectionnerComboCumuls() {
  // Entry 0 is the count 1 when zero is not allowed, so a count of 3 selects entry 2; with zero
  // allowed the entry equals the count.
  const int32_t index = FZeroCumulPermis ? FNombreCumuls : std::max(0, FNombreCumuls - 1);
  const QSignalBlocker bloqueur(CBNombresCumuls);
  // A count beyond the entries selects the last one. In an empty combo the minimum is -1, which Qt
  // takes as no selection.
  CBNombresCumuls->setCurrentIndex(std::min(index, CBNombresCumuls->count() - 1));
}

// Turns the caller's columns into the dialog's entries, sub-columns being folded into one entry
// per over-column. Example without supplied over-columns: A (index 0), B and C (index 1), D (index
// 0) give the order A, S, D, where S is created from B and then receives C.
void TFicheCPChoixColonne::LireDescriptifs(const QList<TypeDescriptifColonne>& AColonnes) {
  QList<int32_t> surcolonnesCreees;
  for (const TypeDescriptifColonne& d : AColonnes) {
    if (d.Nom.isEmpty()) continue;
    // An index below 1 means the column belongs to no over-column; with over-columns switched off
    // the index is ignored.
    if (!FAvecSurcolonnes || d.IndexSurcolonne < 1) {
      FOrdre << d.Nom;
      FDescriptifs.insert(d.Nom, d);
      continue;
    }
    // Three cases: an index met for the first time creates the over-column and records it as
    // created here; a later column of one created here is added to it; for one supplied through
    // SetSurcolonnes, only the name is put in the order, once, and its content is left as
    // supplied.
    auto it = FSurcolonnes.find(d.IndexSurcolonne);
    if (it == FSurcolonnes.end()) {
      const TypeDescriptifColonne surcolonne = TypeDescriptifColonne::CreateSurcol(d.LibelleCourt, d);
      FOrdre << surcolonne.Nom;
      FSurcolonnes.insert(d.IndexSurcolonne, surcolonne);
      surcolonnesCreees << d.IndexSurcolonne;
    } else if (surcolonnesCreees.contains(d.IndexSurcolonne)) {
      it->AjouterSouscolonne(d);
    } else if (!FOrdre.contains(it->Nom)) {
      FOrdre << it->Nom;
    }
  }
  // Copied only after the loop, when the over-columns created here have received their
  // sub-columns; a copy taken at creation would miss the later ones. Supplied over-columns that no
  // column refers to stay out.
  for (const TypeDescriptifColonne& surcolonne : std::as_const(FSurcolonnes))
    if (FOrdre.contains(surcolonne.Nom)) FDescriptifs.insert(surcolonne.Nom, surcolonne);
  // Selects the help page in Initialiser and makes DeplacerElement do nothing. For an empty set
  // std::all_of gives true; Vider puts the flag back to false.
  FToutesFixes = std::all_of(FDescriptifs.cbegin(), FDescriptifs.cend(),
                             [](const TypeDescriptifColonne& d) { return d.Fixe; });
}

void TFicheCPChoixColonne::ConstruireAffichage() {
  // The panel is created at the first opening and reused afterwards, so its old elements and
  // columns are emptied below before new ones go in.
  if (!FPanneauTransfert) {
    FPanneauTransfert = new TQzSkinTransfert(this);
    FPanneauTransfert->setObjectName(QStringLiteral("Transfert"));
    FPanneauTransfert->ToutSelectionnerSurToutTransferer = true;
    DefinirAlignement(FPanneauTransfert, TAlign::alClient);
    DefinirMarges(FPanneauTransfert, QMargins(ChoixColonneMarge, ChoixColonneMarge, ChoixColonneMarge,
                                              ChoixColonneMarge));
    FPanneauTransfert->show();
  }
  ITransfertOrigineDestination* transfert = Transfert();
  transfert->Vider();
  for (const TypeListeSelection zone : {TypeListeSelection::Destination, TypeListeSelection::Origine}) {
    const QString titre = zone == TypeListeSelection::Destination ? FicheCP_ChoixColonne_RS_ColonnesAffichees.Texte()
                                                                  : FicheCP_ChoixColonne_RS_ColonnesDisponibles.Texte();
    const bool destination = zone == TypeListeSelection::Destination;
    // The row column named "1" shows the short label and "2" the long one; GetInfosCell tells them
    // apart by that name. Both layouts have the same total width, 50 + 130 = 180.
    if (FAvecLibelleCourt) {
      transfert->AjouterColonne(
          destination, &Creer<TInfoColonneChoixColonne>()->CreateChxCol(this, zone, QStringLiteral("1"), titre, 50));
      transfert->AjouterColonne(
          destination, &Creer<TInfoColonneChoixColonne>()->CreateChxCol(this, zone, QStringLiteral("2"), titre, 130));
    } else {
      transfert->AjouterColonne(
          destination, &Creer<TInfoColonneChoixColonne>()->CreateChxCol(this, zone, QStringLiteral("2"), titre, 180));
    }
  }
  transfert->RegrouperColonnes();
  transfert->SetLibellesTousAucun(FicheCP_ChoixColonne_RS_Toutes.Texte(), FicheCP_ChoixColonne_RS_Aucune.Texte());
  BrancherTransfert();

  FPanneauTransfert->ViderHints();
  // Walks FOrdre, not FNoms, so that the displayed list receives its elements in display order.
  for (const QString& nom : std::as_const(FOrdre)) {
    const TypeDescriptifColonne& d = FDescriptifs[nom];
    const uint32_t element = ElementDe(nom);
    // A FixedRight column is listed as displayed even when its descriptor says it is not visible.
    if (d.Visible || d.FixedRight)
      transfert->AjouterADestination(element);
    else
      transfert->AjouterAOrigine(element);
    FPanneauTransfert->AjouterHint(element, d.Hint.isEmpty() ? d.LibelleLong : d.Hint);
  }
  CalculerColonnesCumul();
  // Last, so that the rows are refreshed once the levels computed just above are known:
  // GetInfosCell reads them for its pictures and bold text.
  transfert->Actualiser();
}

// Connects the panel to the dialog's rules. The lambdas capture this, which is why the destructor
// deletes the panel while the dialog is still whole.
void TFicheCPChoixColonne::BrancherTransfert() {
  ITransfertOrigineDestination* transfert = Transfert();
  transfert->SetOnListeChange([this](QObject*) {
    CalculerColonnesCumul();
    Changement();
  });
  // Asks about one element at a time; PeutPasser looks up the rest of the selection itself.
  transfert->SetSurRequetePassage(
      [this](QObject*, uint32_t AElement, TypeRequete ARequete) { return PeutPasser(AElement, ARequete); });
  transfert->SetSurRequeteTransfert([](QObject*, uint32_t, uint32_t) { return true; });
  // The panel counts rows from 0 here, while PeutDeplacer and GetNomColonne count from 1; the + 1
  // in this handler and in the two drag titles makes the change.
  transfert->SetOnAcceptMove([this](QObject*, int32_t AOld, int32_t ANew) { return PeutDeplacer(AOld + 1, ANew + 1); });
  transfert->SetSurInfoDragDestination([this](QObject*, int32_t, int32_t ARow) {
    return TitreGlissement(GetNomColonne(TypeListeSelection::Destination, ARow + 1));
  });
  transfert->SetSurInfoDragOrigine([this](QObject*, int32_t, int32_t ARow) {
    return TitreGlissement(GetNomColonne(TypeListeSelection::Origine, ARow + 1));
  });
  transfert->SetSurPassageVersOrigine([this](QObject*, const QList<uint32_t>& AElements) { ApresPassage(AElements); });
  // Visible is brought up to date first, then the displayed list is sorted by place in FOrdre, so
  // a column taken out and put back returns to its former place instead of the end.
  transfert->SetSurPassageVersDestination([this](QObject*, const QList<uint32_t>& AElements) {
    ApresPassage(AElements);
    // Columns coming back take their place in the display order again.
    Transfert()->TrierDestination([this](const uint32_t& a, const uint32_t& b) {
      const auto ia = FOrdre.indexOf(NomElement(a)), ib = FOrdre.indexOf(NomElement(b));
      return ia < ib ? -1 : ia > ib ? 1 : 0;
    });
  });
  // The selection holds rows counted from 1. Only the offset matters to PeutDeplacer, which
  // applies it to the whole selection: with rows 2 and 3 selected, the call is (2, 1) and checks
  // both 2 to 1 and 3 to 2.
  transfert->SetSurAutoriserBoutonHaut([this](QObject*) {
    const TypeEnsemble<uint32_t> selection = Transfert()->GetSelectionDestination();
    return selection.Count() > 0 &&
           PeutDeplacer(static_cast<int32_t>(selection[0]), static_cast<int32_t>(selection[0]) - 1);
  });
  transfert->SetSurAutoriserBoutonBas([this](QObject*) {
    const TypeEnsemble<uint32_t> selection = Transfert()->GetSelectionDestination();
    return selection.Count() > 0 &&
           PeutDeplacer(static_cast<int32_t>(selection[0]), static_cast<int32_t>(selection[0]) + 1);
  });
  transfert->SetOnMoveItem(
      [this](QObject*, uint32_t AElementA, uint32_t AElementB) { DeplacerElement(AElementA, AElementB); });
}

TQzSkinTransfert* TFicheCPChoixColonne::PanneauTransfert() const { return FPanneauTransfert; }

ITransfertOrigineDestination* TFicheCPChoixColonne::Transfert() const {
  return FPanneauTransfert ? static_cast<ITransfertOrigineDestination*>(FPanneauTransfert.data()) : nullptr;
}

// ---- Names and elements

uint32_t TFicheCPChoixColonne::ElementDe(const QString& ANom) const {
  // Numbers start at 1. For an unknown name indexOf gives -1, so the result is 0, which stands for
  // no element.
  return static_cast<uint32_t>(FNoms.indexOf(ANom) + 1);
}

// Reverse of ElementDe; 0 or a number past the end gives an empty name, which Descriptif does not
// find.
QString TFicheCPChoixColonne::NomElement(uint32_t AElement) const {
  return AElement >= 1 && AElement <= static_cast<uint32_t>(FNoms.size()) ? FNoms[static_cast<qsizetype>(AElement - 1)]
                                                                          : QString();
}

QStringList TFicheCPChoixColonne::NomsAffiches() const {
  QStringList noms;
  // Read from the panel and not from FOrdre, which also contains the columns that are not shown.
  if (ITransfertOrigineDestination* transfert = Transfert())
    for (const uint32_t element : ElementsDeListe(transfert->GetDestination())) noms << NomElement(element);
  return noms;
}

bool TFicheCPChoixColonne::EstAffichee(const QString& ANom) const {
  ITransfertOrigineDestination* transfert = Transfert();
  return transfert && transfert->GetDestination().Contient(ElementDe(ANom));
}

// The pointer leads into FDescriptifs and is good only until that hash is next changed; use it at
// once and do not keep it.
const TypeDescriptifColonne* TFicheCPChoixColonne::Descriptif(const QString& ANom) const {
  const auto it = FDescriptifs.constFind(ANom);
  return it == FDescriptifs.cend() ? nullptr : &it.value();
}

bool TFicheCPChoixColonne::EstCumulable(const QString& ANom) const {
  const TypeDescriptifColonne* d = Descriptif(ANom);
  return d && d->Cumulable;
}

QString TFicheCPChoixColonne::GetNomColonne(TypeListeSelection AZone, int32_t ARow) const {
  ITransfertOrigineDestination* transfert = Transfert();
  // Rows count from 1, and a row outside the list gives an empty name, so callers need not check
  // the range. The displayed list is read in its own order, the available one in the order of the
  // element numbers.
  if (!transfert || ARow < 1) return {};
  if (AZone == TypeListeSelection::Destination) {
    const TypeListe<uint32_t> destination = transfert->GetDestination();
    return ARow <= destination.Count() ? NomElement(destination[ARow - 1]) : QString();
  }
  const TypeEnsemble<uint32_t> origine = transfert->GetOrigine();
  return ARow <= origine.Count() ? NomElement(origine[ARow - 1]) : QString();
}

QString TFicheCPChoixColonne::TitreGlissement(const QString& ANom) const {
  const TypeDescriptifColonne* d = Descriptif(ANom);
  if (!d) return {};
  // First label that is not empty: long, then short, then the hint.
  const QString libelle = !d->LibelleLong.isEmpty()    ? d->LibelleLong
                          : !d->LibelleCourt.isEmpty() ? d->LibelleCourt
                                                       : d->Hint;
  QString image;
  if (d->InfoVornFont.Initialized())
    image = HtmlVornFont(d->InfoVornFont, QString(), 0, QString(), QString());
  else if (d->Image)
    image = HtmlImageDepuisGraphic(*d->Image, 0, TRect{}, QString(), QString());
  // Only the label is escaped; the picture before it is markup made by the Html helpers.
  return MarquerTexteHtml(image.isEmpty() ? EchapperHtml(libelle) : image + u' ' + EchapperHtml(libelle), 0);
}

// ---- Grouping levels

void TFicheCPChoixColonne::CalculerColonnesCumul() {
  // Recomputes the levels from FOrdre and the Visible flags. By position, the levels are the
  // leading visible columns as long as they are Cumulable. With FCumulParIndicateur, the columns
  // flagged Cumulee come first, wherever they stand.
  FColonnesCumul.clear();
  if (FNombreCumuls <= 0) return;
  for (const QString& nom : std::as_const(FOrdre)) {
    if (FColonnesCumul.size() >= FNombreCumuls) break;
    const TypeDescriptifColonne& d = FDescriptifs[nom];
    if (!d.Visible) continue;
    if (FCumulParIndicateur) {
      if (d.Cumulee) FColonnesCumul << nom;
    } else if (d.Cumulable) {
      FColonnesCumul << nom;
    } else {
      // A visible column that cannot be a level ends the run, and the count drops to what was
      // found. Example: a count of 3 with A and B cumulable and C not gives the levels A, B, a
      // count of 2 and a combo set to 2.
      FNombreCumuls = static_cast<int32_t>(FColonnesCumul.size());
      SelectionnerComboCumuls();
      break;
    }
  }
  // Second pass: levels still free go to other visible cumulable columns. With a count of 2, A
  // cumulable and B flagged, the list becomes B, A, so a level's rank need not follow the display
  // order.
  if (FCumulParIndicateur)
    for (const QString& nom : std::as_const(FOrdre)) {
      if (FColonnesCumul.size() >= FNombreCumuls) break;
      const TypeDescriptifColonne& d = FDescriptifs[nom];
      if (d.Visible && d.Cumulable && !FColonnesCumul.contains(nom)) FColonnesCumul << nom;
    }
}

bool TFicheCPChoixColonne::NombreCumulsPossible(int32_t ANombre) const {
  const QStringList affiches = NomsAffiches();
  // The size test also protects the iterator arithmetic below, where cbegin() + ANombre must not
  // pass the end. A count of 0 passes, as both tests hold for no columns.
  if (ANombre < 0 || affiches.size() < ANombre) return false;
  // By indicator, enough cumulable columns anywhere in the displayed list will do; by position,
  // the first ANombre must be cumulable without a gap. With A cumulable, B not and C cumulable, a
  // count of 2 passes in the first mode and fails in the second.
  if (FCumulParIndicateur)
    return std::count_if(affiches.cbegin(), affiches.cend(), [this](const QString& n) { return EstCumulable(n); }) >=
           ANombre;
  return std::all_of(affiches.cbegin(), affiches.cbegin() + ANombre,
                     [this](const QString& n) { return EstCumulable(n); });
}

bool TFicheCPChoixColonne::SetNombreCumuls(int32_t ANombre) {
  // A refused count changes nothing; the caller learns it from the result and puts the combo right
  // itself.
  if (!NombreCumulsPossible(ANombre)) return false;
  FNombreCumuls = ANombre;
  CalculerColonnesCumul();
  if (ITransfertOrigineDestination* transfert = Transfert()) transfert->Actualiser();
  return true;
}

void TFicheCPChoixColonne::CBNombresCumulsChange() {
  // Turns the entry back into a count, the reverse of SelectionnerComboCumuls: without a zero
  // entry, entry 0 is the count 1.
  const int32_t nombre = CBNombresCumuls->currentIndex() + (FZeroCumulPermis ? 0 : 1);
  if (SetNombreCumuls(nombre)) {
    Changement();
    return;
  }
  // Puts the combo back on the count still in force before the message is shown.
  SelectionnerComboCumuls();
  // A refused choice is shown as the refusal it is, in the error box.
  MessageAlerteAvecTitre(FicheCP_ChoixColonne_RS_ProblemeCumul.Texte(),
                         FicheCP_ChoixColonne_RS_ModificationImpossible.Texte());
}

// ---- Rules of the lists

bool TFicheCPChoixColonne::PeutDeplacer(int32_t AOld, int32_t ANew) const {
  // In this mode the levels come from a flag and not from the position, and the position rules
  // below are not applied.
  if (FCumulParIndicateur) return true;
  ITransfertOrigineDestination* transfert = Transfert();
  if (!transfert) return false;
  const QStringList affiches = NomsAffiches();
  const auto nombre = static_cast<int32_t>(affiches.size());
  // Just the difference between the two rows is used: the whole selection is checked as if moved
  // by it. An empty selection passes every test and gives true.
  const int32_t decalage = ANew - AOld;
  // A name without a descriptor counts as one that cannot move.
  const auto immobile = [this](const QString& ANom) {
    const TypeDescriptifColonne* d = Descriptif(ANom);
    return !d || d->Fixe || d->FixedRight;
  };
  const TypeEnsemble<uint32_t> selection = transfert->GetSelectionDestination();
  // Example for the last test, with levels A and B (count 2) followed by C, which is not
  // cumulable: moving B from row 2 to row 3 takes it past the count, the column that would come up
  // is affiches[2], C, and the move is refused. If C were cumulable it would take over the level.
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const auto ligne = static_cast<int32_t>(selection[i]);
    // One selected row that would fall outside the list is enough to refuse the whole move; it
    // also keeps the two list accesses below in range.
    if (ligne < 1 || ligne > nombre || ligne + decalage < 1 || ligne + decalage > nombre) return false;
    const QString& nom = affiches[ligne - 1];
    const QString& cible = affiches[ligne + decalage - 1];
    if (immobile(nom)) return false;
    // Without an offset the target is the column itself, already tested just above.
    if (decalage != 0 && immobile(cible)) return false;
    // When at least one level is required, a column that cannot be a level may not take the place
    // of one that is.
    if (!FZeroCumulPermis && !EstCumulable(nom) && FColonnesCumul.contains(cible)) return false;
    // A level column leaving the levels hands its level to the column that comes up.
    if (FColonnesCumul.contains(nom) && ligne + decalage > FNombreCumuls && FNombreCumuls >= 1 &&
        (FNombreCumuls >= nombre || !EstCumulable(affiches[FNombreCumuls])))
      return false;
  }
  return true;
}

// Tells whether a column may change lists. A column that is not a level may do so unless it is
// ToujoursVisible or FixedRight; for a level, the rest of the method looks for another column able
// to fill the level it frees.
bool TFicheCPChoixColonne::PeutPasser(uint32_t AElement, TypeRequete ARequete) const {
  const QString x = NomElement(AElement);
  const TypeDescriptifColonne* dx = Descriptif(x);
  if (!dx) return false;
  if (dx->ToujoursVisible || dx->FixedRight) return false;
  if (FNombreCumuls <= 0 || !FColonnesCumul.contains(x)) return true;

  const QStringList affiches = NomsAffiches();
  // The selection is in rows from 1; names are gathered because the walk below compares names from
  // FOrdre.
  QStringList selectionnes;
  const TypeEnsemble<uint32_t> selection = Transfert()->GetSelectionDestination();
  for (int32_t i = 0; i < selection.Count(); ++i)
    if (selection[i] >= 1 && selection[i] <= static_cast<uint32_t>(affiches.size()))
      selectionnes << affiches[static_cast<qsizetype>(selection[i] - 1)];

  // Here k counts the levels from x onwards, x included, and j the displayed cumulable columns
  // after x that are not selected. Example: levels A and B, then C cumulable and D not, with A
  // leaving. B gives k = 2 and j = 1, C gives j = 2, so k <= j stops the walk at C and A may
  // leave. If C were not cumulable the walk would stop there and A would be refused.
  int32_t k = 1, j = 0;
  qsizetype dernier = -1;
  for (qsizetype i = FOrdre.indexOf(x) + 1; i < FOrdre.size(); ++i) {
    dernier = i;
    const QString& y = FOrdre[i];
    if (!affiches.contains(y)) continue;
    const bool cumulable = EstCumulable(y);
    const bool niveau = FColonnesCumul.contains(y);
    const bool choisi = selectionnes.contains(y);
    if (niveau) ++k;
    if (cumulable && !choisi) ++j;
    if (!cumulable) break;
    if (!niveau && !choisi && k <= j) break;
  }
  // Nothing follows x in the order, so there is no column to take its level.
  if (dernier < 0) return false;
  const QString& y = FOrdre[dernier];
  if (!EstCumulable(y)) return false;
  // A stop on a cumulable column before the end can only come from the k <= j test: there are
  // enough columns left to fill the levels.
  if (dernier != FOrdre.size() - 1) return true;
  // The walk got as far as the last column. If that one is hidden or is a level already, it cannot
  // fill the freed level and the passage is refused.
  if (k < j || !affiches.contains(y) || FColonnesCumul.contains(y)) return false;
  return !(EstRequeteSelection(ARequete) && selectionnes.contains(y));
}

// Copies the side each element is now on, as the panel gives it, into Visible.
// CalculerColonnesCumul reads that flag and not the panel, so without this the levels would be
// computed from the old state.
void TFicheCPChoixColonne::ApresPassage(const QList<uint32_t>& AElements) {
  for (const uint32_t element : AElements) {
    const QString nom = NomElement(element);
    auto it = FDescriptifs.find(nom);
    if (it != FDescriptifs.end()) it->Visible = EstAffichee(nom);
  }
}

void TFicheCPChoixColonne::DeplacerElement(uint32_t AElementA, uint32_t AElementB) {
  if (FToutesFixes) return;
  ITransfertOrigineDestination* transfert = Transfert();
  if (!transfert) return;
  const TypeListe<uint32_t> destination = transfert->GetDestination();
  // Rows from 1, as PeutDeplacer expects; an element missing from the displayed list gives a row
  // below 1 and ends the move.
  const int32_t ligneA = destination.IndexOf(AElementA) + 1, ligneB = destination.IndexOf(AElementB) + 1;
  if (ligneA < 1 || ligneB < 1 || !PeutDeplacer(ligneA, ligneB)) return;
  transfert->DeplacerDansDestination(ligneA - 1, ligneB - 1);
  const QString nomA = NomElement(AElementA), nomB = NomElement(AElementB);
  // The order is moved by name, because FOrdre also holds hidden columns and its places differ
  // from the rows. Example: with A, H, B, C and H hidden, moving A onto B gives H, B, A, C, which
  // matches the displayed B, A, C.
  FOrdre.move(FOrdre.indexOf(nomA), FOrdre.indexOf(nomB));
  Changement();
  if (EstCumulable(nomB)) CalculerColonnesCumul();
}

bool TFicheCPChoixColonne::EstSurcolonne(const QString& ANom) const {
  return std::any_of(FSurcolonnes.cbegin(), FSurcolonnes.cend(),
                     [&ANom](const TypeDescriptifColonne& d) { return d.Nom == ANom; });
}

void TFicheCPChoixColonne::Changement() {
  if (FSurChangement) FSurChangement();
}

// ---- Results

int32_t TFicheCPChoixColonne::GetResultat(QList<QPair<QString, bool>>& AResultat) const {
  // Appends one pair per column of FOrdre, hidden ones included, and returns how many are
  // displayed.
  int32_t affiches = 0;
  for (const QString& nom : FOrdre) {
    const bool affiche = EstAffichee(nom);
    AResultat.append({nom, affiche});
    if (affiche) ++affiches;
  }
  return affiches;
}

void TFicheCPChoixColonne::GetColonnesAffichees(TypeListe<QString>& ANoms) const {
  for (const QString& nom : NomsAffiches()) ANoms.Ajouter(nom);
}

void TFicheCPChoixColonne::GetDescriptifsResultat(QList<TypeDescriptifColonne>& AResultat) const {
  // The shift makes up for over-columns that expand into several results. Example: A, S (with B
  // and C), D gives A rank 1, B 2, C 3; the shift becomes 1 and D gets 2 + 1 + 1 = 4.
  int32_t decalage = 0;
  for (qsizetype i = 0; i < FOrdre.size(); ++i) {
    const QString& nom = FOrdre[i];
    // A copy: rank, visibility and level are set for the caller without touching the dialog's own
    // descriptors.
    TypeDescriptifColonne d = FDescriptifs.value(nom);
    const bool affiche = EstAffichee(nom);
    const bool niveau = FColonnesCumul.contains(nom);
    const int32_t rang = static_cast<int32_t>(i) + 1 + decalage;
    if (FAvecSurcolonnes && EstSurcolonne(nom)) {
      // An over-column is a single level in the dialog, so only its first cumulable sub-column is
      // marked Cumulee; marking them all would hand back more levels than were chosen.
      bool cumuleePosee = false;
      for (qsizetype s = 0; s < d.Souscolonnes.size(); ++s) {
        TypeDescriptifColonne sous = d.Souscolonnes[s];
        sous.Rang = rang + static_cast<int32_t>(s);
        sous.Visible = affiche;
        sous.Cumulee = niveau && sous.Cumulable && !cumuleePosee;
        cumuleePosee = cumuleePosee || sous.Cumulee;
        AResultat.append(sous);
      }
      // The entry itself already counts for one place, hence the - 1. An over-column without
      // sub-columns shifts by -1 and leaves no gap in the ranks.
      decalage += static_cast<int32_t>(d.Souscolonnes.size()) - 1;
      continue;
    }
    d.Rang = rang;
    d.Visible = affiche;
    d.Cumulee = niveau;
    AResultat.append(d);
  }
}

// ---- Other operations

void TFicheCPChoixColonne::SetSurLargeursParDefaut(TNotifyEvent AEvenement) {
  BtnLargeursParDefaut->show();
  // Removes the handler connected in CreerControles, or one set by an earlier call; otherwise a
  // click would run both.
  QObject::disconnect(BtnLargeursParDefaut, &QPushButton::clicked, this, nullptr);
  QObject::connect(BtnLargeursParDefaut, &QPushButton::clicked, this, [this, AEvenement] {
    if (AEvenement) AEvenement(this);
  });
  Disposer();
}

// Used as long as no handler has been supplied: the click is only noted in a flag.
void TFicheCPChoixColonne::LargeursParDefautClick() { FLargeursParDefautDemandees = true; }

void TFicheCPChoixColonne::SetFournisseurPanneau(const IPtr<IInterface>& AFournisseur) {
  const IPtr<IFournisseurPanneauChoixColonne> fournisseur = Supports<IFournisseurPanneauChoixColonne>(AFournisseur);
  // An object without the expected interface is ignored, and the provider already in place stays.
  if (!fournisseur) return;
  // Must come before the new provider is stored: it clears both provider fields and resets
  // FSurChangement.
  LibererFournisseurPanneau();
  FFournisseurPanneau = fournisseur;
  FControleFournisseur = fournisseur->GetControle();
  if (FControleFournisseur) {
    FControleFournisseur->setParent(this);
    // Needed even for a control that was visible, since Qt hides a widget when its parent changes.
    FControleFournisseur->show();
  }
  if (fournisseur->GetAvecNotifications())
    FSurChangement = [this] {
      // The notification gives the names in displayed order together with the current number of
      // levels.
      if (FFournisseurPanneau) FFournisseurPanneau->SurChangementColonnes(NomsAffiches(), FNombreCumuls);
    };
  Disposer();
}

void TFicheCPChoixColonne::LibererFournisseurPanneau() {
  if (FControleFournisseur) {
    FControleFournisseur->hide();
    // Without a parent the control is no longer among the children Qt deletes with the dialog.
    FControleFournisseur->setParent(nullptr);
  }
  FControleFournisseur = nullptr;
  FFournisseurPanneau = nullptr;
  FSurChangement = [] {};
}

// Empties the descriptors and the order. FNoms and the panel's lists keep their content until the
// next Initialiser, which rebuilds both.
void TFicheCPChoixColonne::Vider() {
  FDescriptifs.clear();
  FOrdre.clear();
  if (ITransfertOrigineDestination* transfert = Transfert())
    transfert->SetOnMoveItem([this](QObject*, uint32_t a, uint32_t b) { DeplacerElement(a, b); });
  FToutesFixes = false;
}

void TFicheCPChoixColonne::SetSurcolonnes(const QHash<int32_t, TypeDescriptifColonne>& ASurcolonnes,
                                          bool AAvecSurcolonnes) {
  // The hash is keyed by the IndexSurcolonne that the columns carry. LireDescriptifs reads it, so
  // a call made after Initialiser has no effect on the entries already built.
  FSurcolonnes = ASurcolonnes;
  FAvecSurcolonnes = AAvecSurcolonnes;
}

void TFicheCPChoixColonne::QzSkinFormClose() {
  // The row columns refer to the dialog: they go before it.
  if (ITransfertOrigineDestination* transfert = Transfert()) transfert->SupprimerColonnes();
}

void TFicheCPChoixColonne::closeEvent(QCloseEvent* AEvenement) {
  // The base class decides first; the row columns go only if the close is accepted, so a dialog
  // that stays open keeps its lists.
  TFicheModaleSkin::closeEvent(AEvenement);
  if (AEvenement->isAccepted()) QzSkinFormClose();
}

void TFicheCPChoixColonne::QzSkinFormPostResize() {
  if (GB_DefinitionCumul->isHidden()) return;
  // The box fits the laid-out text and the count's row.
  const int32_t texte = HTMLViewerDefinitionCumuls->HauteurDocument();
  // No height means the text is not laid out yet; the box keeps its size until a later resize.
  if (texte <= 0) return;
  // The viewer's height is fixed before Disposer runs, because Disposer reads it to size the grid.
  HTMLViewerDefinitionCumuls->setFixedHeight(texte);
  GB_DefinitionCumul->SetHauteurContenu(texte + std::max(LabelNombreCumuls->height(), CBNombresCumuls->height()));
  Disposer();
}

// Each call creates a new relay, and the last release of a relay deletes the form. Call it once
// per form and share the pointer it returns.
IPtr<IFicheCPChoixColonne> TFicheCPChoixColonne::Interface() {
  return IPtr<IFicheCPChoixColonne>(CreerInterface<TFicheCPChoixColonneRelais>(this));
}

void TFicheCPChoixColonne::AjouterColonneDynamique(const TypeDescriptifColonne& ADescriptif) {
  // An unnamed column or one already present is ignored, so adding the same column twice leaves
  // one entry.
  if (ADescriptif.Nom.isEmpty() || FDescriptifs.contains(ADescriptif.Nom)) return;
  // A column removed earlier keeps its element number.
  if (!FNoms.contains(ADescriptif.Nom)) FNoms << ADescriptif.Nom;
  // The new column goes to the end of the display order, and an unseen name to the end of FNoms:
  // sorting it in would shift the numbers the lists already hold.
  FOrdre << ADescriptif.Nom;
  TypeDescriptifColonne d = ADescriptif;
  d.Rang = static_cast<int32_t>(ElementDe(d.Nom));
  FDescriptifs.insert(d.Nom, d);
  if (ITransfertOrigineDestination* transfert = Transfert()) {
    transfert->Ajouter(ElementDe(d.Nom), d.Visible, false);
    FPanneauTransfert->AjouterHint(ElementDe(d.Nom), d.Hint.isEmpty() ? d.LibelleLong : d.Hint);
  }
}

void TFicheCPChoixColonne::RetirerColonne(const QString& ANom) {
  const uint32_t element = ElementDe(ANom);
  // Element 0 means the name was never given to the dialog.
  if (element == 0) return;
  if (ITransfertOrigineDestination* transfert = Transfert()) transfert->Retirer(element);
  // The name keeps its place in FNoms: the element numbers of the lists stay valid.
  FOrdre.removeAll(ANom);
  FDescriptifs.remove(ANom);
  // The removed column may have been a level, and the next one may now take its place.
  CalculerColonnesCumul();
}

// ---- Rows of the lists

TInfoColonneChoixColonne::~TInfoColonneChoixColonne() = default;

TInfoColonneChoixColonne& TInfoColonneChoixColonne::CreateChxCol(TFicheCPChoixColonne* AFicheCP,
                                                                 TypeListeSelection AZone, const QString& ANom,
                                                                 const QString& ATitre, int32_t ALargeur) {
  // The name passed as ANom ("1" or "2") decides what GetInfosCell shows. Returning *this lets
  // ConstruireAffichage create the column and take its address in one expression.
  FFicheCPChoixColonne = AFicheCP;
  FZone = AZone;
  FImgCouleur = ImageDepuisCache(QStringLiteral("PaletteDesCouleurs"));
  FImageSigma = ImageDepuisCache(QStringLiteral("Sigma"));
  FImageSigmaInactif = ImageDepuisCache(QStringLiteral("SigmaInactif"));
  CreateTitre(ANom, ATitre, ATitre, ALargeur, QString());
  return *this;
}

// Gives the level shown in a row, from 1, or 0 for none; the available list has no levels. By
// indicator it is the place in the level list: with levels B, A, column A is level 2 in whatever
// row it stands. By position it is the row number itself, as long as it stays within the count.
int32_t TInfoColonneChoixColonne::NiveauCumul(int32_t ARow, const QString& ANom) const {
  const TFicheCPChoixColonne* fiche = FFicheCPChoixColonne;
  if (!fiche || FZone != TypeListeSelection::Destination) return 0;
  const QStringList& niveaux = fiche->GetColonnesCumul();
  if (!niveaux.contains(ANom)) return 0;
  if (fiche->GetCumulParIndicateur()) return static_cast<int32_t>(niveaux.indexOf(ANom)) + 1;
  return ARow <= fiche->GetNombreCumuls() && ARow <= niveaux.size() ? ARow : 0;
}

bool TInfoColonneChoixColonne::GetInfosCell(uint32_t ARow, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
  const TFicheCPChoixColonne* fiche = FFicheCPChoixColonne;
  if (!fiche) return false;
  const auto ligne = static_cast<int32_t>(ARow);
  const QString nom = fiche->GetNomColonne(FZone, ligne);
  const auto it = fiche->GetDescriptifs().constFind(nom);
  // A row past the end has an empty name, which has no descriptor: no description is given for it.
  if (it == fiche->GetDescriptifs().cend()) return false;
  const TypeDescriptifColonne& d = it.value();
  AEtats.Inclure(TOrqDrawState::gdNotEditable);
  AInfos.FDrawCell = TypeDrawCell::dwTexte;
  AInfos.NonEditable = true;
  // The font glyph is left out when there is a picture, which DessinerCellule draws itself.
  if (d.InfoVornFont.Initialized() && !d.Image)
    AInfos.FLeftElementInfos << TElementInfo::CreateVornFont(d.InfoVornFont, TVerticalAlignment::taVerticalCenter);
  const bool niveau = fiche->GetColonnesCumul().contains(nom);
  if (Nom == u"1") {
    // A column shown by the palette picture has no short label, unless it is FixedRight.
    AInfos.FTexte = d.AvecImgPaletteCouleur && !d.FixedRight ? QString() : d.LibelleCourt;
    if (d.FixedRight) AInfos.FLookCell = TypeLookCell::lcTotal;
    if (niveau) AInfos.FFontStyle.Inclure(TFontStyle::fsBold);
    // Grey wins in the short label.
    AInfos.FFontColor = d.Cachee ? CouleurRGB(0x808080) : d.ToujoursVisible ? CouleurRGB(0xFF0000) : clNone;
    return true;
  }
  const int32_t niveauLigne = NiveauCumul(ligne, nom);
  AInfos.FTexte = d.LibelleLong;
  // Without a picture or glyph of its own, the column gets the palette picture or a square filled
  // with its colour; with neither, nothing is added.
  if (!d.Image && !d.InfoVornFont.Initialized()) {
    if (d.AvecImgPaletteCouleur)
      AInfos.FLeftElementInfos << TElementInfo::CreatePng(QStringLiteral("PaletteDesCouleurs"), QString(),
                                                          TVerticalAlignment::taVerticalCenter);
    else if (d.Couleur != clNone)
      AInfos.FLeftElementInfos << TElementInfo::CreateShapeText(
          TShapeInfos::CreateFull(TypeCharShape::csFixedRect, QString(),
                                  TCtrlColors::CreateMulti(clNone, d.Couleur, clBlack, clNone), QString(),
                                  TypePerimetre::pFin),
          TVerticalAlignment::taVerticalCenter);
  }
  if (d.FixedRight) {
    AInfos.FLookCell = TypeLookCell::lcTotal;
  } else if (fiche->GetMaxCumuls() > 0) {
    // The active sigma marks a column that is a level in this row, the inactive one a column that
    // could be. A column that cannot be a level gets an empty element in the sigma's place.
    if (d.Cumulable)
      AInfos.FLeftElementInfos << TElementInfo::CreatePng(niveauLigne > 0 ? QStringLiteral("Sigma")
                                                                          : QStringLiteral("SigmaInactif"),
                                                          QString(), TVerticalAlignment::taVerticalCenter);
    else
      AInfos.FLeftElementInfos << TElementInfo{};
  }
  if (d.Cumulable && niveauLigne > 0) AInfos.FFontStyle.Inclure(TFontStyle::fsBold);
  // Red wins in the long label.
  AInfos.FFontColor = d.ToujoursVisible ? CouleurRGB(0xFF0000) : d.Cachee ? CouleurRGB(0x808080) : clNone;
  // Level 3 uses the picture "DeployerPourListe3"; level 10 uses "CumulSans", and beyond 10 there
  // is no picture.
  if (niveauLigne >= 1 && niveauLigne <= 10)
    AInfos.FRightElementInfos << TElementInfo::CreatePng(
        niveauLigne <= 9 ? Format(u"DeployerPourListe%d", {niveauLigne}) : QStringLiteral("CumulSans"), QString(),
        TVerticalAlignment::taVerticalCenter);
  return true;
}

void TInfoColonneChoixColonne::DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) {
  const TFicheCPChoixColonne* fiche = FFicheCPChoixColonne;
  const QImage* image = nullptr;
  if (fiche && ORQStringList) {
    const QHash<QString, TypeDescriptifColonne>& descriptifs = fiche->GetDescriptifs();
    // Turns the grid row into a row from 1: with one fixed heading row, grid row 1 gives 1 - 1 + 1
    // = 1. A heading row gives 0 or less, so it finds no name and no picture.
    const auto it = descriptifs.constFind(fiche->GetNomColonne(FZone, ARow - ORQStringList->FixedRows() + 1));
    if (it != descriptifs.cend()) image = it->Image;
  }
  if (!image) {
    DessinerCelluleParRang(ACol, ARow, ARect, AEtats);
    return;
  }
  // A column's title picture is no element of a cell description: it is drawn first, in a square at the left,
  // and the row's texts after it.
  TListOrqDrawState etats = AEtats;
  etats.Inclure(TOrqDrawState::gdNotEditable);
  // The background is filled over the whole cell before the picture, which it would otherwise
  // cover. ORQStringList needs no test here: a picture is found only when it is set.
  ORQStringList->FillStdCell(ARect, etats);
  const TRect carre{ARect.Left, ARect.Top, ARect.Left + ARect.Height(), ARect.Bottom};
  const TypeZonesCellule zones =
      ORQStringList->DrawPicCell(carre, image, etats, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                 QString(), TAlignment::taLeftJustify, {}, clNone, TBrushStyle::bsClear);
  TRect reste = ARect;
  // The texts start one margin after the picture's right edge, or after the cell's left edge if
  // the picture's rectangle ends before it. The minimum keeps the remaining rectangle from getting
  // a negative width.
  reste.Left = std::min(ARect.Right, std::max(zones.RectImage.Right, carre.Left) + ORQStringList->MargeCellule());
  DessinerCelluleParRang(ACol, ARow, reste, AEtats);
}

// ---- Dynamic variant

TFicheCPChoixColonneDynamique::TFicheCPChoixColonneDynamique(
    QWidget* AOwner, const QList<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires)
    : TFicheCPChoixColonne(AOwner), FUtilitaires(AUtilitaires) {
  // Each helper is told of the opening before its current count is read. FNombres and FCombos run
  // parallel to FUtilitaires, one entry per helper.
  for (const auto& utilitaire : FUtilitaires) {
    utilitaire->SurOuverture();
    FNombres << utilitaire->GetNombreCourant();
  }
  FPanneauHaut = new TQzSkinPanel(this);
  FPanneauHaut->setObjectName(QStringLiteral("PanneauUtilitaires"));
  DefinirAlignement(FPanneauHaut, TAlign::alTop);
  int32_t hauteur = 0;
  for (qsizetype i = 0; i < FUtilitaires.size(); ++i) {
    const auto& utilitaire = FUtilitaires[i];
    const QString libelle = utilitaire->GetLibelle();
    if (libelle.isEmpty()) {
      // A helper without a label gets no row, but a null entry keeps the combos on the same
      // indexes as the helpers.
      FCombos << nullptr;
      continue;
    }
    auto* ligne = new TQzSkinPanel(FPanneauHaut);
    auto* label = new TQzLabel(ligne);
    label->SetCaption(libelle);
    label->adjustSize();
    auto* combo = new TQzComboBox(ligne);
    combo->setProperty("Tag", static_cast<int>(i));
    // The entries start at 0 and leave no number out, so the entry index is the count itself; the
    // activated handler relies on this when it passes the index to ChangerNombre.
    for (int32_t n = 0; n <= utilitaire->GetNombreMax(); ++n) combo->addItem(QString::number(n));
    combo->setCurrentIndex(utilitaire->GetNombreCourant());
    const int32_t h = std::max(label->height(), combo->height());
    ligne->setGeometry(0, hauteur + 5, width(), h);
    label->move(0, (h - label->height()) / 2);
    combo->move(label->width() + 5, (h - combo->height()) / 2);
    hauteur += h + 5;
    const auto index = static_cast<int32_t>(i);
    QObject::connect(combo, &QComboBox::activated, this, [this, index](int ANombre) { ChangerNombre(index, ANombre); });
    FCombos << combo;
  }
  FPanneauHaut->resize(width(), hauteur);
  // A second connection on the button: Qt calls slots in the order they were connected, so the
  // base dialog's Fermer(mrCancel) runs before the helpers are told.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] {
    for (const auto& utilitaire : FUtilitaires) utilitaire->SurAnnulation();
  });
  // The base constructor finished before this panel existed; a new layout makes room for it.
  Disposer();
}

void TFicheCPChoixColonneDynamique::ChangerNombre(int32_t AIndex, int32_t ANombre) {
  if (AIndex < 0 || AIndex >= FUtilitaires.size()) return;
  const auto& utilitaire = FUtilitaires[AIndex];
  const int32_t courant = FNombres[AIndex];
  // Asked for with the new count while FNombres still holds the old one. When the count grows the
  // names returned are added, when it shrinks they are removed, and an equal count changes no
  // column.
  const QStringList noms = utilitaire->GetNomsColonnes(ANombre);
  if (ANombre > courant) {
    for (const QString& nom : noms) {
      // A column already in the dialog keeps its descriptor, with the visibility the user may have
      // changed.
      if (GetDescriptifs().contains(nom)) continue;
      TypeDescriptifColonne d = TypeDescriptifColonne::Create(
          nom, utilitaire->GetLibelleCourt(nom), utilitaire->GetLibelleLong(nom), utilitaire->GetHint(nom),
          utilitaire->GetVisibiliteParDefaut(nom), false, false, 0, 0);
      AjouterColonneDynamique(d);
    }
  } else if (ANombre < courant) {
    for (const QString& nom : noms) RetirerColonne(nom);
  }
  FNombres[AIndex] = ANombre;
  // One refresh after the whole series, not one per column.
  if (ITransfertOrigineDestination* transfert = Transfert()) transfert->Actualiser();
}

// ---- Factory

void TInstanciateurFicheCPColonne::CreerFiche(IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner) {
  // The caller receives just the relay: releasing it deletes the form, unless AOwner has destroyed
  // the form first.
  AFiche = (new TFicheCPChoixColonne(AOwner))->Interface();
}

void TInstanciateurFicheCPColonne::CreerFicheDynamique(
    IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner,
    const QList<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) {
  // Same ownership as CreerFiche; the helpers are told of the opening during construction, before
  // the caller gets the interface.
  AFiche = (new TFicheCPChoixColonneDynamique(AOwner, AUtilitaires))->Interface();
}
