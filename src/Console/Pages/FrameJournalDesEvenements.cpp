/*
 * Builds and drives the event-log viewer: a date range and category filter on top, a list in the
 * middle, and refresh and support buttons below. The frame holds the widgets, while a table object
 * loads, filters, groups and sorts the events and turns rows into article numbers. The user
 * handlers that change what is shown follow one path: remember the selected articles, change or
 * recompute the table, let ActualiserListeEvenements bring the widgets in line, then select the
 * articles again. Nothing can be displayed before Initialiser has created the table, so the
 * handlers test for it. The category chooser and the support launcher are shared by all frames of
 * the process.
 */
#include "Console/Pages/FrameJournalDesEvenements.h"

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/ControleServeurAdministrable.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>
#include <cmath>

ORQ_TEXTE(FrameJournalDesEvenements_RS_JournalVide, "Ce journal ne contient encore aucun événement.")

namespace {

// Held in a function-local static, created on first use, so SetChoixCategories can be called at
// any time, even during the static initialisation of another unit. An empty function means the
// built-in dialog below.
TFrameJournalDesEvenements::TChoixCategories& ChoixCategoriesJournal() {
  static TFrameJournalDesEvenements::TChoixCategories choix;
  return choix;
}

// Same holder pattern for the support launcher; empty until SetLanceurAssistance registers one.
TLanceurAssistanceJournal& LanceurAssistanceJournal() {
  static TLanceurAssistanceJournal lanceur;
  return lanceur;
}

// The multiple choice of the "Choix" dialog: one check per name (its own hint), the chosen ones checked.
bool ChoisirCategoriesJournal(QWidget*, const QStringList& ANoms, QStringList& AChoisis) {
  // The dialog works with positions in ANoms, not with names. With ANoms {A, B, C} and AChoisis
  // {C}, selection becomes {2}; a chosen name missing from ANoms is not checked.
  std::vector<int32_t> selection;
  for (int32_t i = 0; i < ANoms.size(); ++i)
    if (AChoisis.contains(ANoms[i])) selection.push_back(i);
  // Starts as a cancel, so that only an explicit mrOk from the dialog changes the caller's choice.
  int32_t resultat = mrCancel;
  const std::vector<int32_t> lignes = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      FrameJournalDesEvenements_RS_SelectionCategories.Texte(), ANoms, ANoms, {}, {}, selection, {},
      {TypeOptionSelec::cSelecModale}, {TypeOptionListeSelec::cSelecAvecCheck},
      FrameJournalDesEvenements_RS_Categorie.Texte(), nullptr, resultat);
  // Leaves before AChoisis is cleared: on a cancel the caller's list keeps its content.
  if (resultat != mrOk) return false;
  AChoisis.clear();
  // Positions are turned back into names, and those outside ANoms are dropped. Validating with
  // nothing checked gives an empty list and still returns true.
  for (int32_t ligne : lignes)
    if (ligne >= 0 && ligne < ANoms.size()) AChoisis << ANoms[ligne];
  return true;
}

// Describes one column. Nom is more than a label: the sort cursor, the widening rule and the
// visibility of the category column find the column by this text, so a rename here must be carried
// to the literals used in the methods below.
struct TypeDescriptionColonneJournal {
  TypeColListeEvenements Colonne;
  const char16_t* Nom;
  const char16_t* TitreCourt;
  const char16_t* TitreLong;
  int32_t Largeur;
  bool ToujoursVisible;
};

// The order of the entries is the order in which CreerColonnes adds the columns to the list.
const TypeDescriptionColonneJournal ColonnesJournal[] = {
    {colDate, u"colDate", u"Date", u"Date", 120, true},
    {colNiveau, u"colNiveau", u"Niv.", u"Niveau", 30, true},
    {colCategorie, u"colCategorie", u"Catégorie", u"Catégorie", 95, false},
    {colMessage, u"colMessage", u"Message", u"Message", 500, true}};

}  // namespace

// ---- Columns

bool TInfoColonneListeEvenements::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  const TypeAffEvenement* evenement = nullptr;
  // An unknown article and a group's total row have no event fields to show; false is returned
  // with AInfos untouched.
  if (!FTable->TryGetPointeurArticle(AArticle, evenement) || evenement->FEstUnCumul) return false;
  switch (FColonne) {
    case colDate:
      AInfos.CreateDate(evenement->Date, TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures}, 0);
      break;
    case colNiveau: {
      // Both arrays are indexed directly by Niveau, so their entries must stay in the order of the
      // enumeration's values: 0 information, 1 warning, 2 error. A new level needs an entry in
      // each.
      static const TTexteUtilisateur* const hints[] = {&TableAffEvenement_RS_Information,
                                                       &TableAffEvenement_RS_Avertissement, &TableAffEvenement_RS_Erreur};
      static const char16_t* const images[] = {u"EvenementInformation", u"EvenementAvertissement", u"EvenementErreur"};
      // Tested before the arrays are read, as neAucun has no entry in them; the cell is then left
      // blank.
      if (evenement->Niveau == neAucun) {
        AInfos.CreateStd(QString(), TAlignment::taCenter, QString());
      } else {
        AInfos.CreateImage(QString::fromUtf16(images[evenement->Niveau]), TAlignment::taCenter,
                           hints[evenement->Niveau]->Texte(), TVerticalAlignment::taVerticalCenter);
      }
      break;
    }
    case colCategorie: AInfos.CreateStd(evenement->Categorie, TAlignment::taLeftJustify, QString()); break;
    case colMessage: AInfos.CreateStd(evenement->Msg, TAlignment::taLeftJustify, QString()); break;
  }
  return true;
}

// ---- The frame as a refreshable object: it may go before the services that hold it.

class TFrameJournalDesEvenements::TRelaisActualisation : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TRelaisActualisation, TObjetInterfacable, IActualisable)

 public:
  // The relay is freed at its last release, not with the frame, so a refresh service may still
  // hold it once the frame is gone.
  explicit TRelaisActualisation(TFrameJournalDesEvenements* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  void Actualiser() override {
    if (FFrame) FFrame->Actualiser();
  }

 private:
  // QPointer becomes null when the frame is destroyed, which turns a late Actualiser into a no-op
  // instead of a call on a dead object.
  QPointer<TFrameJournalDesEvenements> FFrame;
};

// ---- Frame

TFrameJournalDesEvenements::TFrameJournalDesEvenements(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  FActualisable = IPtr<IActualisable>(CreerInterface<TRelaisActualisation>(this));
  FDisposition = new QVBoxLayout(this);
  FDisposition->setContentsMargins(0, 0, 0, 0);
  FDisposition->setSpacing(ScaleDPI(4));

  FPanelHaut = new QWidget(this);
  auto* haut = new QHBoxLayout(FPanelHaut);
  haut->setContentsMargins(ScaleDPI(4), ScaleDPI(4), ScaleDPI(4), 0);
  FLabelDu = new TQzLabel(FPanelHaut);
  FLabelDu->SetCaption(FrameJournalDesEvenements_RS_Du.Texte());
  FDCDu = new TQzEditDateCalendar(FPanelHaut);
  FLabelAu = new TQzLabel(FPanelHaut);
  FLabelAu->SetCaption(FrameJournalDesEvenements_RS_Au.Texte());
  FDCAu = new TQzEditDateCalendar(FPanelHaut);
  // Each date is named by its label for a screen reader.
  FLabelDu->setBuddy(FDCDu);
  FLabelAu->setBuddy(FDCAu);
  FPanelCat = new TQzSkinPanel(FPanelHaut);
  auto* categories = new QHBoxLayout(FPanelCat);
  categories->setContentsMargins(0, 0, 0, 0);
  FBtnCategorie = new TQzButton(FPanelCat);
  FBtnCategorie->SetCaption(QStringLiteral("..."));
  FLabelCat = new TQzLabel(FPanelCat);
  categories->addWidget(FBtnCategorie);
  categories->addWidget(FLabelCat);
  // An empty journal has no period to choose: a sentence takes the place of the two dates.
  auto* vide = new TQzLabel(FPanelHaut);
  vide->setObjectName(QStringLiteral("LabelJournalVide"));
  vide->SetCaption(FrameJournalDesEvenements_RS_JournalVide.Texte());
  vide->hide();
  // The sentence sits between the dates and the category panel. ActualiserListeEvenements shows
  // either the dates or the sentence, so the row keeps its order in both states.
  for (QWidget* controle : QList<QWidget*>{FLabelDu, FDCDu, FLabelAu, FDCAu, vide, FPanelCat}) haut->addWidget(controle);
  haut->addStretch(1);
  FDisposition->addWidget(FPanelHaut);

  FListe = new TQzSkinListe(this);
  FListe->SetScrollBars(TScrollStyle::ssVertical);
  FListe->SetFixedRows(1);
  FListe->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FListe->SetAvecBouton(TypeBoutonInterne::bCumulEnListe, true);
  FListe->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  FListe->LibelleSelection()->SetVisible(false);
  // The caption is written by ActualiserListeEvenements with the number of events, which differs
  // from the number of rows once group rows are present.
  FListe->LibelleExtraction()->SetAutomatique(false);
  FListe->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe)
      ->SetHint(FrameJournalDesEvenements_RS_OrdonnerParCategorie.Texte());
  // The stretch of 1 gives the spare height to the list; the top and bottom panels keep their own.
  FDisposition->addWidget(FListe, 1);

  FPanelBas = new QWidget(this);
  auto* bas = new QHBoxLayout(FPanelBas);
  bas->setContentsMargins(ScaleDPI(4), 0, ScaleDPI(4), ScaleDPI(4));
  FBtnAssistance = new TQzButton(FPanelBas);
  FBtnAssistance->setObjectName(QStringLiteral("EnvoyerJournalSav"));
  // The picture of the journal's sending to the support; the hint says what it does.
  FBtnAssistance->setIcon(QIcon(ImageRessourceConsole(QStringLiteral("EnvoyerJournalSav"))));
  FBtnAssistance->setToolTip(FrameJournalDesEvenements_RS_HintAssistance.Texte());
  // Without a caption, the hint names the button for screen readers.
  FBtnAssistance->setAccessibleName(FrameJournalDesEvenements_RS_HintAssistance.Texte());
  // Read once, while the frame is built: the launcher must be registered before the frame is
  // created for its button to be enabled.
  FBtnAssistance->setEnabled(static_cast<bool>(LanceurAssistanceJournal()));
  FBtnRafraichir = new TQzButton(FPanelBas);
  FBtnRafraichir->SetCaption(FrameJournalDesEvenements_RS_Rafraichir.Texte());
  bas->addStretch(1);
  bas->addWidget(FBtnRafraichir);
  bas->addWidget(FBtnAssistance);
  FDisposition->addWidget(FPanelBas);

  // A TDateTime counts days, with the time of day as its fraction: floor turns 45000.75 (18:00)
  // into 45000, midnight of the same day. Neither date can then be set past today.
  const TDateTime aujourdhui = std::floor(Horloge().Maintenant());
  FDCDu->SetDateMax(aujourdhui);
  FDCAu->SetDateMax(aujourdhui);
  // The handlers are connected after the first limits are set. They capture this, which is sound
  // because the widgets are children of the frame and go with it.
  FDCDu->OnDateChange = [this](QObject*) { DCDateChange(); };
  FDCAu->OnDateChange = [this](QObject*) { DCDateChange(); };
  connect(FBtnCategorie, &QAbstractButton::clicked, this, [this] { BtnCategorieClick(); });
  connect(FBtnRafraichir, &QAbstractButton::clicked, this, [this] { BtnRafraichirClick(); });
  connect(FBtnAssistance, &QAbstractButton::clicked, this, [this] { BtnAssistanceClick(); });
  FListe->OnBoutonFamillesClick = [this](QObject*) { BoutonFamillesClick(); };
  FListe->SurAutoriserTri = [this](QObject*, int32_t, int32_t, const QString& ANom, bool& AAccepte) {
    AAccepte = ListeEvenementsSurAutoriserTri(ANom);
  };
  FListe->TrierSelonCurseur = [this](int32_t) { ListeEvenementsSurTrierColonnes(); };
  CreerControlesSupplementaires();
}

// The members, FTable among them, are destroyed after this body but before QWidget deletes its
// children. The list therefore outlives the table, and would keep pointing to it without the steps
// below.
TFrameJournalDesEvenements::~TFrameJournalDesEvenements() {
  // The grid lets go of the table and of the columns that read it before either goes.
  FListe->SetInterfaceur(nullptr);
  FListe->FColonnesOrdonnees.clear();
  FListe->Grille()->SupprimerColonnes();
}

void TFrameJournalDesEvenements::SetChoixCategories(TChoixCategories AChoix) { ChoixCategoriesJournal() = std::move(AChoix); }

void TFrameJournalDesEvenements::SetLanceurAssistance(TLanceurAssistanceJournal ALanceur) {
  LanceurAssistanceJournal() = std::move(ALanceur);
}

void TFrameJournalDesEvenements::Initialiser(const IPtr<ISourceJournalEvenements>& ASource,
                                             const QStringList& ACategories, const QStringList& ADescripteur,
                                             const IPtr<IInformationApplication>& AInformation,
                                             const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente) {
  // The table comes first: the list's interface, the columns and the loading below all read it.
  FTable = CreerUnique<TTableAffEvenement>(ASource, ACategories, ADescripteur, CreerFabriqueMerePatience(false));
  FListe->SetInterfaceur(FTable->Interfaceur());
  FTable->SetGroupage(false);
  CreerColonnes();
  FInformation = AInformation;
  FSessionsHttp = ASessionsHttp;
  FAttente = AAttente;
  FSource = ASource;
  // Set once the table and columns exist; from here on Actualiser is allowed to act.
  FInitialise = true;
  FTable->AfficherLesPremiersEvenements();
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::CreerColonnes() {
  TTalmeoListe* grille = FListe->Grille();
  // The grid's columns and the ordered list that refers to them are emptied together, so that a
  // second call does not add to the first one's columns.
  grille->SupprimerColonnes();
  FListe->FColonnesOrdonnees.clear();
  FListe->SetFixedRows(1);
  for (const TypeDescriptionColonneJournal& description : ColonnesJournal) {
    // When a single category was requested, the column would repeat the same text on each row, so
    // it is not created.
    if (description.Colonne == colCategorie && FTable->CategoriesDemandees().size() == 1) continue;
    auto* colonne = Creer<TInfoColonneListeEvenements>(FTable.get(), description.Colonne);
    colonne->CreateTitre(FListe, {}, QString::fromUtf16(description.Nom), QString::fromUtf16(description.TitreCourt),
                         QString::fromUtf16(description.TitreLong), description.Largeur, QString(),
                         description.ToujoursVisible);
    FListe->FColonnesOrdonnees.push_back(colonne);
  }
  FElargissements.Clear();
  // The message column is the one registered for widening, so it absorbs the width that
  // PartagerLargeur hands out while the others keep theirs.
  FElargissements.DefinirElargissement(QStringLiteral("colMessage"), 1, 0);
  // A single sort key, placed on the date at the start. ListeEvenementsSurTrierColonnes reads this
  // same cursor 1.
  FListe->SetNombreTris(1);
  FListe->CurseurTri(1)->SetNomColonne(QStringLiteral("colDate"));
}

void TFrameJournalDesEvenements::Actualiser() {
  // A refresh service can reach this method through the relay before Initialiser has run, when
  // there is no table yet.
  if (!FInitialise) return;
  MemoriserSelection();
  FTable->Raffraichir();
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::ActualiserListeEvenements() {
  if (!FTable) return;
  // The row count and the columns change inside one bracket: the running sums of the row heights (a million
  // rows) are then made once, when it ends, instead of after each change.
  const bool debut = FListe->BeginUpdate();
  // The title row counts as a row: 250 displayed lines give a row count of 251.
  FListe->SetRowCount(FListe->FixedRows() + FTable->NombreLignesAffichees());
  const QStringList rencontrees = FTable->CategoriesRencontrees();
  const QStringList affichees = FTable->CategoriesAffichees();
  const auto nombre = static_cast<int32_t>(rencontrees.size());
  // Counts the displayed categories that were really met, since the filter may name others. With
  // A, B, C met and A, C, D displayed, montrees is 2 and the caption reads "2/3"; at 3 of 3 it
  // reads "Toutes".
  const auto montrees = static_cast<int32_t>(std::count_if(affichees.begin(), affichees.end(), [&](const QString& c) {
    return rencontrees.contains(c);
  }));
  // With one category or none there is nothing to filter or group, so the panel, both grouping
  // buttons and the column disappear together.
  const bool plusieurs = nombre > 1;
  FPanelCat->setVisible(plusieurs);
  FListe->SetAvecBouton(TypeBoutonInterne::bCumulEnListe, plusieurs);
  FListe->SetAvecBouton(TypeBoutonInterne::bDeploiement, plusieurs);
  FLabelCat->SetCaption(Format(FrameJournalDesEvenements_RS_Categories.Texte(),
                               {montrees == nombre ? FrameJournalDesEvenements_RS_Toutes.Texte()
                                                   : Format(u"%d/%d", {montrees, nombre})}));
  FPanelCat->setToolTip(affichees.join(u'\n'));
  // The table may still be set to grouping when a single category remains; the display then counts
  // as ungrouped.
  const bool groupe = plusieurs && FTable->Groupe();
  if (TQzSkinListeBoutonImage* deploiement = FListe->GetBoutonInterne(TypeBoutonInterne::bDeploiement))
    deploiement->setEnabled(groupe);
  FListe->Grille()->SetColonneVisibleNom(QStringLiteral("colCategorie"), plusieurs && !groupe);
  // Closes the bracket only if BeginUpdate reported having opened it.
  if (debut) FListe->EndUpdate();
  FListe->LibelleExtraction()->SetCaption(QString::number(FTable->NombreEvenementsAffiches()));
  PartagerLargeur();

  // Both tests are needed: a filter or period that hides every row leaves categories met, and the
  // date fields must then stay usable to widen the view again.
  const bool rien = FTable->NombreLignesAffichees() == 0 && FTable->CategoriesRencontrees().isEmpty();
  // The oldest loaded date is a true lower limit only when everything is loaded; until then,
  // earlier events may remain to be fetched. A date of 0 stands for no date and sets no limit.
  if (FTable->ToutEstCharge() && FTable->DebutCharge() != 0) {
    FDCDu->SetDateMin(FTable->DebutCharge());
    FDCAu->SetDateMin(FTable->DebutCharge());
  }
  // Each date bounds the other so that the period cannot be reversed: with events shown from the
  // 10th to the 20th, "Du" stops at the 20th and "Au" starts at the 10th. This second minimum
  // replaces the one set on "Au" just above.
  if (FTable->FinAffiche() != 0) FDCDu->SetDateMax(FTable->FinAffiche());
  if (FTable->DebutAffiche() != 0) FDCAu->SetDateMin(FTable->DebutAffiche());
  // The fields are aligned on the period actually displayed. The variant without event matters, as
  // OnDateChange leads to DCDateChange, which calls this method again.
  FDCDu->SetDateSansEvenement(FTable->DebutAffiche());
  FDCAu->SetDateSansEvenement(FTable->FinAffiche());
  FDCDu->setEnabled(!rien);
  FDCAu->setEnabled(!rien);
  for (QWidget* date : QList<QWidget*>{FLabelDu, FDCDu, FLabelAu, FDCAu}) date->setVisible(!rien);
  if (auto* vide = FPanelHaut->findChild<TQzLabel*>(QStringLiteral("LabelJournalVide"))) vide->setVisible(rien);
}

void TFrameJournalDesEvenements::PartagerLargeur() {
  // The space may be negative. For a list 800 wide with 20 outside the columns and columns
  // totalling 745, 35 is to be added; at a width of 700, 65 is to be taken back.
  const int32_t espace = FListe->width() - FListe->LargeurHorsColonnes() - FListe->LargeurTotaleColonnes();
  if (espace != 0) FElargissements.Elargir(*FListe->Grille(), espace);
}

int32_t TFrameJournalDesEvenements::LargeurColonnes() const {
  return FListe->LargeurTotaleColonnes() + FListe->LargeurHorsColonnes();
}

void TFrameJournalDesEvenements::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  // Qt can resize the frame before Initialiser, when there are no columns to share the width
  // between.
  if (FTable) PartagerLargeur();
}

std::vector<uint32_t> TFrameJournalDesEvenements::ArticlesSelectionnes() const {
  std::vector<uint32_t> articles;
  if (!FTable) return articles;
  // Article number 0 means that the row carries no event; such rows are left out.
  for (int32_t ligne : FListe->Grille()->FLignesSelectionnees)
    if (const uint32_t article = FTable->NumeroArticleLigne(ligne)) articles.push_back(article);
  return articles;
}

void TFrameJournalDesEvenements::SelectionnerArticles(const std::vector<uint32_t>& AArticles) {
  std::vector<int32_t> lignes;
  // An article that is no longer displayed, for example filtered out, gives row 0, which is the
  // title row, and drops out of the selection.
  for (uint32_t article : AArticles)
    if (const int32_t ligne = FTable->LigneArticle(article)) lignes.push_back(ligne);
  // The articles come in their former display order, which a new sort or grouping may have
  // changed; sorting the rows restores the top-to-bottom order that ArticlesSelectionnes relies
  // on.
  std::sort(lignes.begin(), lignes.end());
  FListe->Grille()->FLignesSelectionnees = std::move(lignes);
  FListe->DoSelection();
}

// The selection is kept as article numbers because row numbers change with a sort, a grouping or a
// filter. It must be taken before the table is recomputed, while the rows still match the
// articles.
void TFrameJournalDesEvenements::MemoriserSelection() { FSelection = ArticlesSelectionnes(); }

void TFrameJournalDesEvenements::RestaurerSelection() { SelectionnerArticles(FSelection); }

void TFrameJournalDesEvenements::DCDateChange() {
  if (!FTable) return;
  MemoriserSelection();
  FTable->AfficherLesEvements(FDCDu->Date(), FDCAu->Date());
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::BoutonFamillesClick() {
  if (!FTable) return;
  MemoriserSelection();
  TQzSkinListeBoutonImage* bouton = FListe->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  // The button's pressed state decides the grouping; without a button the list is ungrouped.
  FTable->SetGroupage(bouton && bouton->EstEnfonce());
  FTable->Recalculer();
  ActualiserListeEvenements();
  RestaurerSelection();
}

bool TFrameJournalDesEvenements::ListeEvenementsSurAutoriserTri(const QString& ANomColonne) const {
  // Every column but the message can be sorted.
  return ANomColonne != u"colMessage";
}

void TFrameJournalDesEvenements::ListeEvenementsSurTrierColonnes() {
  if (!FTable) return;
  TCurseurTri* curseur = FListe->CurseurTri(1);
  const QString nom = curseur->NomColonne();
  MemoriserSelection();
  FTable->Interfaceur()->SetSensTris({curseur->SensTri(), 1});
  // Translates the cursor's column name into the table's column; a name absent from
  // ColonnesJournal leaves the table's sort column as it was.
  for (const TypeDescriptionColonneJournal& description : ColonnesJournal)
    if (nom == QStringView(description.Nom)) FTable->AffecterColonneTri(description.Colonne);
  FTable->Recalculer();
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::BtnCategorieClick() {
  if (!FTable) return;
  // A copy is handed to the chooser, so a cancelled choice leaves the table's filter alone.
  QStringList choisis = FTable->CategoriesAffichees();
  const TChoixCategories& choix = ChoixCategoriesJournal();
  const bool valide = choix ? choix(this, FTable->CategoriesRencontrees(), choisis)
                            : ChoisirCategoriesJournal(this, FTable->CategoriesRencontrees(), choisis);
  if (!valide) return;
  FTable->AffecterCategoriesAffichees(choisis);
  MemoriserSelection();
  FTable->Recalculer();
  ActualiserListeEvenements();
  RestaurerSelection();
}

void TFrameJournalDesEvenements::BtnAssistanceClick() {
  // Without a registered launcher the click does nothing, even if the handler is called directly.
  if (const TLanceurAssistanceJournal& lanceur = LanceurAssistanceJournal())
    lanceur(TypeDemandeAssistanceJournal{FInformation, FSessionsHttp, FAttente, FSource});
}

bool AfficherJournalDesEvenements(QWidget* AParent, const QString& ACaption,
                                  const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
                                  const QStringList& ADescripteur, const IPtr<IInformationApplication>& AInformation,
                                  const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente) {
  auto* frame = new TFrameJournalDesEvenements(nullptr);
  frame->Initialiser(ASource, ACategories, ADescripteur, AInformation, ASessionsHttp, AAttente);
  // Without a parent, the active window becomes the dialog's owner.
  QWidget* proprietaire = AParent ? AParent : FicheActive(nullptr);
  TQzBoiteDeDialogueGenerale boite(proprietaire, TQzBDBoutons{TQzBDBouton::QzBFermer}, ACaption, frame);
  boite.ShowModal();
  return true;
}
