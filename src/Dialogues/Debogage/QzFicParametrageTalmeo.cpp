/*
 * Shows the options of one or more wrappers in a sortable list and carries each edit back to the
 * wrapper that holds the option. Wrappers are registered first, then Charger fills the table from
 * them; the list knows lines, the table knows article numbers, and the columns draw a cell by
 * looking up the article. An edit in a cell, the context menu or a button changes the table or the
 * wrapper, then goes through AppliquerSiImmediat and Rafraichir. The free functions at the end
 * build the dialog for its different uses, and differ in who owns the wrappers and who frees the
 * dialog.
 */
#include "Dialogues/Debogage/QzFicParametrageTalmeo.h"

#include "Application/Parametres/TestOptionsParametrables.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/FrameSaisieDiverse.h"
#include "Dialogues/UtilitaireCP_Affichage.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A null Titre stands for a column without a title.
struct TDescriptionColonneOption {
  const TTexteUtilisateur* Titre;
  int32_t NombreCaracteres;
};

// The columns in the order of TypeColonneListe: long title and maximum characters.
const TDescriptionColonneOption& DescriptionColonne(TypeColonneListe AType) {
  // The entries are found by the numeric value of the type, so their order must follow the
  // enumeration and that of NomsColonnesOptions.
  static const TDescriptionColonneOption descriptions[NombreColonnesOptions] = {
      {nullptr, 5},
      {&QzFicParametrageTalmeo_RS_Identifiant, 250},
      {&QzFicParametrageTalmeo_RS_Description, 500},
      {&QzFicParametrageTalmeo_RS_Type, 15},
      {&QzFicParametrageTalmeo_RS_Valeur, 100},
      {&QzFicParametrageTalmeo_RS_Defaut, 10},
  };
  return descriptions[static_cast<int32_t>(AType)];
}

// Internal column names, read in both directions: CreateColOption goes from type to name by
// position, and ListeParamSurTrierColonnes goes from name back to type with indexOf. A name out of
// place would sort on another column than the one chosen.
const QStringList& NomsColonnesOptions() {
  static const QStringList noms{u"colId"_s,   u"colProp"_s, u"colDesc"_s,
                                u"colType"_s, u"colVal"_s,  u"colDefault"_s};
  return noms;
}

TypeListe<QString> ChoixDepuisNoms(const QStringList& ANoms) {
  TypeListe<QString> choix;
  for (const QString& nom : ANoms) choix.Ajouter(nom);
  return choix;
}

// Adds the name unless it is there already, so pressing the same button twice leaves it in the
// list once.
void AjouterNom(QStringList& ANoms, const QString& ANom) {
  if (!ANoms.contains(ANom)) ANoms << ANom;
}

}  // namespace

// The value entry of the options that are not Booleans, over the dialog.
class TQzFicheParametrageTalmeo::TSaisies : public TObjetInterfacable, public IOptionSaisiesDiverses {
  ORQ_INTERFACES(TQzFicheParametrageTalmeo::TSaisies, TObjetInterfacable, IOptionSaisiesDiverses)

 public:
  TSaisies() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ATitre, QObject* AFormulaire,
                    const QStringList& ANomsValeurs, int32_t AMin) override {
    // The cast gives a null parent when AFormulaire is not a widget.
    return SaisirValeurPropriete(AValeur, ATitre, qobject_cast<QWidget*>(AFormulaire), ChoixDepuisNoms(ANomsValeurs),
                                 AMin);
  }
};

// ---- The columns

TInfoColonneOption& TInfoColonneOption::CreateColOption(TQzSkinListe* AListe, TypeColonneListe AType,
                                                        TTableAffOptions* ATable, TQzFicheParametrageTalmeo* AFiche) {
  FType = AType;
  FTableAffOptions = ATable;
  FFiche = AFiche;
  const TDescriptionColonneOption& description = DescriptionColonne(AType);
  const QString titre = description.Titre ? description.Titre->Texte() : QString();
  CreateTitre(AListe, TObjetsParClasse{}, NomsColonnesOptions()[static_cast<int32_t>(AType)], titre, titre, 25,
              QString());
  // The column's model text is a run of the wide letter W, as long as the maximum in the
  // description: "WWWWW" for the first column, 250 letters for the path.
  ChaineTypeCol.CreateStd(QString(description.NombreCaracteres, u'W'), TAlignment::taLeftJustify, QString());
  SetEditable(true);
  return *this;
}

// Fills one cell from the article ANumero. Answers false, with the cell and its state untouched,
// when there is no table or no such article.
bool TInfoColonneOption::GetInfosCell(uint32_t ANumero, TListOrqDrawState& AEtat, TypeInfosCell& AInfosCell) {
  const TypeOption* ligne = nullptr;
  if (!FTableAffOptions || !FTableAffOptions->TryGetPointeurArticle(ANumero, ligne) || !ligne) return false;
  // Rows alternate by their distance on screen from their parent row.
  const int32_t distance = FTableAffOptions->LigneArticle(ANumero) - FTableAffOptions->LigneArticle(ligne->FNumeroPere);
  AEtat.Exclure(TOrqDrawState::gdAlternate1).Exclure(TOrqDrawState::gdAlternate2);
  AEtat.Inclure(distance % 2 != 0 ? TOrqDrawState::gdAlternate2 : TOrqDrawState::gdAlternate1);
  switch (FType) {
    case TypeColonneListe::colId:
      // The position in the wrapper counts from 0 and is shown from 1, so index 0 reads "1". A
      // record's row has no position and stays blank.
      AInfosCell.CreateStd(ligne->EstOption() ? QString::number(ligne->FIdxWrapper + 1) : QString(),
                           TAlignment::taRightJustify, QString());
      break;
    case TypeColonneListe::colDefault:
      if (ligne->EstOption() && ligne->FDefault)
        AInfosCell.CreateImage(u"CocheVerte"_s, TAlignment::taCenter, QString(), TVerticalAlignment::taVerticalCenter);
      else
        AInfosCell.CreateStd(QString(), TAlignment::taCenter, QString());
      break;
    default:
      AInfosCell.CreateStd(ligne->Info(FType), TAlignment::taLeftJustify, QString());
      // Bold marks an option away from its default. Record rows are excluded here and get their
      // bold from CompleterInfosCumul.
      if (ligne->EstOption() && !ligne->FDefault) AInfosCell.SetFontStyle(TFontStyles{TFontStyle::fsBold});
      break;
  }
  return true;
}

// A record's heading shows the description text whatever the column asked for, hence colDesc
// rather than FType.
bool TInfoColonneOption::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul&, TypeInfosCell& ASpecialiserCell) {
  const TypeOption* ligne = nullptr;
  if (!FTableAffOptions || !FTableAffOptions->TryGetPointeurArticle(ANumero, ligne) || !ligne) return false;
  ASpecialiserCell.CreateStd(ligne->Info(TypeColonneListe::colDesc), TAlignment::taLeftJustify, QString());
  ASpecialiserCell.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  return true;
}

// Turns an edit in a cell into an operation of the dialog, chosen by the column: the default
// column resets the option, any other column edits its value, even when the cell clicked is the
// description or the type.
void TInfoColonneOption::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuer) {
  // The edit never goes on to another cell.
  AContinuer = false;
  // ARow is a line of the list, while the table and the dialog work with article numbers, so the
  // line is translated first. A line without an article ends the edit here.
  uint32_t numero = 0;
  if (!FFiche || !ORQStringList || !ORQStringList->ArticleDeLigne(ARow, numero)) return;
  const TypeOption* ligne = nullptr;
  if (!FTableAffOptions->TryGetPointeurArticle(numero, ligne) || !ligne->EstOption()) return;
  if (FType == TypeColonneListe::colDefault) {
    // An option already at its default is left alone, which spares a needless application and
    // redraw.
    if (!ligne->FDefault) FFiche->RemettreValeurParDefaut(numero);
  } else {
    FFiche->ModifierOption(numero);
  }
}

// ---- The dialog

TQzFicheParametrageTalmeo::TQzFicheParametrageTalmeo(QWidget* AOwner, const QString& ACaption, bool AModeJeux)
    : TFicheModaleSkin(AOwner, 1),
      FModeJeux(AModeJeux),
      FSaisies(CreerInterface<TSaisies>()),
      FTable(CreerUnique<TTableAffOptions>()) {
  setObjectName(u"QzFicheParametrageTalmeo"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(ACaption.isEmpty() ? QzFicParametrageTalmeo_RS_Configuration.Texte() : ACaption);
  SetResizeable(true);
  SetMaximiser(true);
  setMinimumSize(100, 100);
  SetPadding(QMargins(3, 3, 3, 3));
  const auto bouton = [](QWidget* AParent, const QString& ANom, const QString& ATexte) {
    auto* b = new TQzButton(AParent);
    b->setObjectName(ANom);
    b->SetCaption(ATexte);
    return b;
  };

  ListeParam = new TQzSkinListe(this);
  ListeParam->setObjectName(u"ListeParam"_s);
  TListOptions options;
  options.Inclure(TListOption::goFixedVertLine)
      .Inclure(TListOption::goFixedHorzLine)
      .Inclure(TListOption::goVertLine)
      .Inclure(TListOption::goColSizing)
      .Inclure(TListOption::goThumbTracking);
  ListeParam->SetOptions(options);
  TOrqOptions orqOptions;
  orqOptions.Inclure(TOrqOption::AvecMultiSelec).Inclure(TOrqOption::AvecModification);
  ListeParam->SetOrqOptions(orqOptions);
  ListeParam->SetScrollBars(TScrollStyle::ssBoth);
  ListeParam->SetNombreTris(1);
  ListeParam->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  ListeParam->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  ListeParam->SupprimerColonnes();
  // The columns are created in the order of the enumeration. They keep plain pointers to the table
  // and to this dialog, and own neither.
  for (int32_t c = 0; c < NombreColonnesOptions; ++c)
    Creer<TInfoColonneOption>()->CreateColOption(ListeParam, static_cast<TypeColonneListe>(c), FTable.get(), this);
  ListeParam->SetFixedRows(1);
  // Sort cursor 1 on the option's path.
  ListeParam->SetInterfaceur(FTable->Interfaceur());
  if (TCurseurTri* curseur = ListeParam->CurseurTri(1)) curseur->SetNomColonne(u"colProp"_s);
  ListeParam->SetNombreNiveaux(1);
  for (TInfosLibelle* libelle : {ListeParam->LibelleExtraction(), ListeParam->LibelleSelection()}) {
    libelle->SetAlignment(TAlignment::taCenter);
    libelle->SetAutomatique(false);
  }
  // Provisional captions. ListeParamSurAfficherInfos replaces them when the list is refreshed, the
  // first one in tree mode only.
  ListeParam->LibelleExtraction()->SetCaption(u"4"_s);
  ListeParam->LibelleSelection()->SetCaption(u"0"_s);
  ListeParam->SurTrierColonnes = [this](QObject*, const std::vector<int32_t>&) { ListeParamSurTrierColonnes(); };
  ListeParam->OnBoutonNiveauClick = [this](QObject*) { ListeParamBoutonNiveauClick(); };
  // Both events lead to the same method because its labels depend on the scroll position as well
  // as on the selection.
  ListeParam->SurAfficherInfos = [this](QObject*) { ListeParamSurAfficherInfos(); };
  ListeParam->SurSelection = [this](QObject*) { ListeParamSurAfficherInfos(); };
  ListeParam->SurRequeteSelectionEvt = [this](QObject*, const TListCoord& ACell) {
    return ListeParamSurRequeteSelection(ACell.Y);
  };
  ListeParam->SurAccederHint = [this](QObject*, int32_t, int32_t ALigne, const QString&, int32_t&) {
    return ListeParamSurAccederHint(ALigne);
  };
  // When the list has no context menu, CmdValeurParDefaut stays null.
  if (TQzPopupMenu* menu = ListeParam->GetMenuContextuel())
    CmdValeurParDefaut = menu->AjouterItem(QzFicParametrageTalmeo_RS_ValeurParDefaut.Texte(),
                                           [this](QObject*) { CmdValeurParDefautClick(); });

  PanelValeursParDefaut = new TQzSkinPanel(this);
  PanelValeursParDefaut->setObjectName(u"PanelValeursParDefaut"_s);
  BtnValeursParDefaut = bouton(PanelValeursParDefaut, u"BtnValeursParDefaut"_s,
                               QzFicParametrageTalmeo_RS_ValeursParDefaut.Texte());
  BtnSave = bouton(PanelValeursParDefaut, u"BtnSave"_s, QzFicParametrageTalmeo_RS_Sauvegarder.Texte());
  BtnSave->setToolTip(QzFicParametrageTalmeo_RS_SauvegarderHint.Texte());
  BtnDelete = bouton(PanelValeursParDefaut, u"BtnDelete"_s, QzFicParametrageTalmeo_RS_SupprimerSauvegarde.Texte());
  auto* dispositionDefauts = new QHBoxLayout(PanelValeursParDefaut);
  dispositionDefauts->setContentsMargins(3, 3, 3, 3);
  dispositionDefauts->addWidget(BtnValeursParDefaut);
  dispositionDefauts->addStretch();
  dispositionDefauts->addWidget(BtnSave);
  dispositionDefauts->addWidget(BtnDelete);

  PanelBouton = new TQzSkinPanel(this);
  PanelBouton->setObjectName(u"PanelBouton"_s);
  BtnDemo = bouton(PanelBouton, u"BtnDemo"_s, QzFicParametrageTalmeo_RS_Exemple.Texte());
  BtnFermer = bouton(PanelBouton, u"BtnFermer"_s, QzFicParametrageTalmeo_RS_Ok.Texte());
  BtnAnnuler = bouton(PanelBouton, u"BtnAnnuler"_s, QzFicParametrageTalmeo_RS_Annuler.Texte());
  auto* dispositionBoutons = new QHBoxLayout(PanelBouton);
  dispositionBoutons->setContentsMargins(3, 3, 3, 3);
  dispositionBoutons->addWidget(BtnDemo);
  dispositionBoutons->addStretch();
  dispositionBoutons->addWidget(BtnFermer);
  dispositionBoutons->addWidget(BtnAnnuler);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  // The stretch factor gives the list the extra height when the dialog grows; the two panels keep
  // theirs.
  disposition->addWidget(ListeParam, 1);
  disposition->addWidget(PanelValeursParDefaut);
  disposition->addWidget(PanelBouton);
  resize(900, 550);

  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
  // Cancelling restores nothing in the wrappers. The edits stay there, and it is for the caller to
  // act on the modal result, as BtnDemoClick does by applying on mrOk only.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnDemo, &QPushButton::clicked, this, [this] { BtnDemoClick(); });
  QObject::connect(BtnValeursParDefaut, &QPushButton::clicked, this, [this] { BtnValeursParDefautClick(); });
  QObject::connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  QObject::connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
}

// Cuts the links that would outlive their targets. Wrappers that are not owned may live longer
// than the dialog, so they let go of the value entry; those that are owned still exist at this
// point, since members are destroyed after this body. The list is a child widget, destroyed by the
// base class after FTable is gone, so it must drop the table's interface now.
TQzFicheParametrageTalmeo::~TQzFicheParametrageTalmeo() {
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetSaisies(nullptr);
  ListeParam->SetInterfaceur(nullptr);
}

// A null wrapper is ignored. Registration alone adds no rows: Charger has to run afterwards for
// the options to appear.
void TQzFicheParametrageTalmeo::AjouterWrapper(TOptionsWrapper* AWrapper) {
  if (!AWrapper) return;
  AWrapper->SetSaisies(FSaisies);
  FWrappers.push_back(AWrapper);
}

bool TQzFicheParametrageTalmeo::DeploiementEnfonce() const {
  TQzSkinListeBoutonImage* bouton = ListeParam->GetBoutonInterne(TypeBoutonInterne::bDeploiement);
  return bouton && bouton->EstEnfonce();
}

// May be called before the dialog is shown; the flag then keeps showEvent from loading again.
void TQzFicheParametrageTalmeo::Charger() {
  FCharge = true;
  FTable->Remplir(FWrappers);
  // The button is put in its pressed state without its event, so that no handler acts on the rows
  // just filled.
  if (TQzSkinListeBoutonImage* bouton = ListeParam->GetBoutonInterne(TypeBoutonInterne::bDeploiement))
    bouton->SetEnfonceSansEvenement(true);
  Rafraichir();
  ListeParam->AjusterColonnesALaLargeur();
}

void TQzFicheParametrageTalmeo::showEvent(QShowEvent* AEvenement) {
  RestaurerPlacementFenetre(this, {u"FicheParametrageTalmeo"_s}, QString(), 0);
  // Loads only if nobody has done so. Loading again on a later show would take the records' values
  // afresh and lose edits not yet applied.
  if (!FCharge) Charger();
  TFicheModaleSkin::showEvent(AEvenement);
}

// Shrinks a normal window to the work area before the base class makes its own adjustments. A
// maximised or full-screen window is left at the size its state gives it.
TypeAjustementsFiche TQzFicheParametrageTalmeo::AjusterAZoneTravail() {
  if (isWindow() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    const TRect zone = MoniteurDuRect(Bornes()).ZoneTravail;
    // The frame the window system draws around the dialog counts as well.
    const QSize cadre = frameGeometry().size() - size();
    // The frame is taken off the work area first, because size() excludes it. With a work area of
    // 800 x 500 and a frame of 16 x 39, the limit is 784 x 461, so a dialog of 900 x 550 becomes
    // 784 x 461. The minimum size is applied last and wins over a smaller area.
    const QSize taille = size().boundedTo(QSize(zone.Width(), zone.Height()) - cadre).expandedTo(minimumSize());
    if (taille != size()) resize(taille);
  }
  return TFicheModaleSkin::AjusterAZoneTravail();
}

void TQzFicheParametrageTalmeo::closeEvent(QCloseEvent* AEvenement) {
  // Stored under the same key that showEvent restores from; the two must stay equal.
  EnregistrerPlacementFenetre(this, {u"FicheParametrageTalmeo"_s}, QString());
  TFicheModaleSkin::closeEvent(AEvenement);
}

void TQzFicheParametrageTalmeo::SetModeImmediat(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers) {
  FModeImmediat = true;
  // Shown without an owner or a loop waiting for it: however it is closed (button, Escape, title bar), it goes.
  setAttribute(Qt::WA_DeleteOnClose);
  for (auto& wrapper : AWrappers) {
    // The plain pointer is registered before the ownership moves. Moving a unique_ptr does not
    // move the object, so the pointer in FWrappers stays valid for as long as FWrappersPossedes
    // holds it.
    AjouterWrapper(wrapper.get());
    FWrappersPossedes.push_back(std::move(wrapper));
  }
}

// Called after each change of value, and without effect outside immediate mode. It applies all the
// wrappers, not just the one edited.
void TQzFicheParametrageTalmeo::AppliquerSiImmediat() {
  if (!FModeImmediat) return;
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->Appliquer();
}

void TQzFicheParametrageTalmeo::BtnFermerClick() {
  // No modal loop waits in immediate mode, so there is no result to give: a plain close is what
  // triggers WA_DeleteOnClose.
  if (FModeImmediat)
    close();
  else
    Fermer(mrOk);
}

// Brings the list in line with the table after a change of values, sorting or presentation. The
// table is recalculated first because the row count and the labels are read from it.
void TQzFicheParametrageTalmeo::Rafraichir() {
  FTable->Recalculer();
  // One title row plus at least one body row: 12 rows shown give 13, and an empty table gives 2
  // rather than 1.
  ListeParam->SetRowCount(1 + std::max(1, FTable->NombreLignesAffichees()));
  ListeParamSurAfficherInfos();
  ListeParam->update();
}

// Searches the options one by one and answers the first whose record name and path both match
// exactly. Article number 0 is reserved for "not found".
uint32_t TQzFicheParametrageTalmeo::NumeroOption(const QString& ANomRecord, const QString& AChemin) {
  for (uint32_t n : FTable->NumerosOptions()) {
    const TypeOption* ligne = nullptr;
    if (FTable->TryGetPointeurArticle(n, ligne) && ligne->FWrapper && ligne->FWrapper->Nom() == ANomRecord &&
        ligne->Info(TypeColonneListe::colProp) == AChemin)
      return n;
  }
  return 0;
}

void TQzFicheParametrageTalmeo::ModifierOption(uint32_t ANumero) {
  // A copy of the row, not a pointer into the table, so it stays usable while the value entry is
  // open.
  TypeOption ligne;
  if (!FTable->Lire(ANumero, ligne) || !ligne.EstOption() || !ligne.FWrapper) return;
  // The value entry can let events through, and in immediate mode closing the dialog frees it. The
  // guard becomes null in that case, and no member may be touched after the call.
  const QPointer<TQzFicheParametrageTalmeo> garde(this);
  ligne.FWrapper->ModifierOption(ligne.FIdxWrapper, this);
  if (!garde) return;
  AppliquerSiImmediat();
  // The row is renewed from its wrapper before the whole list is recalculated, so that sorting and
  // drawing see the new value.
  FTable->RafraichirLigne(ANumero);
  Rafraichir();
}

void TQzFicheParametrageTalmeo::RemettreValeurParDefaut(uint32_t ANumero) {
  // When the table reports that nothing was reset, there is nothing to apply or redraw.
  if (!FTable->RemettreParDefaut(ANumero)) return;
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::BtnValeursParDefautClick() {
  // Only the rows shown: the options of collapsed records keep their values.
  for (int32_t i = 1; i <= FTable->NombreLignesAffichees(); ++i) FTable->RemettreParDefaut(FTable->NumeroArticleLigne(i));
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::CmdValeurParDefautClick() {
  // The selected lines are all turned into article numbers before the first reset, so a change in
  // the rows cannot shift the lines still to be handled.
  std::vector<uint32_t> numeros;
  for (const int32_t ligne : ListeParam->Grille()->FLignesSelectionnees)
    numeros.push_back(FTable->NumeroArticleLigne(ligne));
  for (const uint32_t numero : numeros) FTable->RemettreParDefaut(numero);
  AppliquerSiImmediat();
  Rafraichir();
}

// Outside sets mode the save takes effect at once, and a later "Annuler" does not take it back.
// The edits are applied before the file is written.
void TQzFicheParametrageTalmeo::BtnSaveClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (!FModeJeux) {
      wrapper->Appliquer();
      wrapper->EcrireFichierXML();
      continue;
    }
    // A name is kept in one of the two lists at most, and the last button pressed wins: saving and
    // then deleting leaves it in FSupprimes alone.
    FSupprimes.removeAll(wrapper->Nom());
    AjouterNom(FSauvegardes, wrapper->Nom());
  }
}

// The counterpart of BtnSaveClick, for all the wrappers at once. Outside sets mode the files are
// deleted immediately, without a question asked here.
void TQzFicheParametrageTalmeo::BtnDeleteClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (!FModeJeux) {
      wrapper->SupprimerFichierXML();
      continue;
    }
    FSauvegardes.removeAll(wrapper->Nom());
    AjouterNom(FSupprimes, wrapper->Nom());
  }
}

// Inverts the current presentation. The state of the deployment button is handed over with it, and
// the position column and the record label are visible in the tree only.
void TQzFicheParametrageTalmeo::ListeParamBoutonNiveauClick() {
  const bool arbre = !FTable->ModeArbre();
  FTable->SetModeArbre(arbre, DeploiementEnfonce());
  ListeParam->SetColonneVisibleParNom(u"colId"_s, arbre);
  ListeParam->LibelleExtraction()->SetVisible(arbre);
  Rafraichir();
  ListeParam->AjusterColonnesALaLargeur();
}

void TQzFicheParametrageTalmeo::ListeParamSurTrierColonnes() {
  TCurseurTri* curseur = ListeParam->CurseurTri(1);
  // The name's position is the column type: "colType" gives 3. Without a cursor or with an unknown
  // name the result is -1, and the table keeps its present sort column.
  const qsizetype colonne = curseur ? NomsColonnesOptions().indexOf(curseur->NomColonne()) : -1;
  if (colonne >= 0) FTable->SetColonneTri(static_cast<TypeColonneListe>(colonne));
  Rafraichir();
}

// Updates the two labels: the record at the top of the visible rows, and the number of selected
// rows over the total.
void TQzFicheParametrageTalmeo::ListeParamSurAfficherInfos() {
  if (FTable->ModeArbre()) {
    // The record of the row at the top of the list; nothing when no row is shown.
    QString nom;
    // Converts the grid's top row to a body line counted from 1. With one fixed row, a top row of
    // 6 gives 6 - 1 + 1 = 6; the lower bound of 1 keeps the title out. An article number of 0
    // means no row there.
    const uint32_t haut = FTable->NumeroArticleLigne(std::max(1, ListeParam->Grille()->TopRow() -
                                                                    ListeParam->Grille()->FixedRows() + 1));
    const TypeOption* ligne = nullptr;
    if (haut && FTable->TryGetPointeurArticle(haut, ligne)) {
      // A record's row gives its own text; an option goes through FPereBackup to reach its record.
      const TypeOption* record = nullptr;
      if (ligne->EstRecord())
        nom = ligne->Info(TypeColonneListe::colDesc);
      else if (FTable->TryGetPointeurArticle(ligne->FPereBackup, record))
        nom = record->Info(TypeColonneListe::colDesc);
    }
    ListeParam->LibelleExtraction()->SetCaption(nom);
  }
  // In the tree the displayed lines include the record rows, which cannot be selected, so the
  // options themselves are counted. In the flat list the displayed rows are counted. Three
  // selected out of 40 read "3 / 40".
  int32_t nombre = 0;
  if (FTable->ModeArbre()) {
    nombre = static_cast<int32_t>(FTable->NumerosOptions().size());
  } else {
    nombre = FTable->NombreLignesAffichees();
  }
  ListeParam->LibelleSelection()->SetCaption(
      QStringLiteral("%1 / %2").arg(ListeParam->NombreLignesSelectionnees()).arg(nombre));
}

// The conditions are evaluated from left to right, so the row is read only after both lookups have
// succeeded. A line without an article is refused.
bool TQzFicheParametrageTalmeo::ListeParamSurRequeteSelection(int32_t ARow) {
  uint32_t numero = 0;
  const TypeOption* ligne = nullptr;
  return ListeParam->Grille()->ArticleDeLigne(ARow, numero) && FTable->TryGetPointeurArticle(numero, ligne) &&
         ligne->EstOption();
}

// The hint is the row's description whatever the column, and is empty for a line without an
// article.
QString TQzFicheParametrageTalmeo::ListeParamSurAccederHint(int32_t ARow) {
  const TypeOption* ligne = nullptr;
  if (!FTable->TryGetPointeurArticle(FTable->NumeroArticleLigne(ARow), ligne)) return {};
  return ligne->Info(TypeColonneListe::colDesc);
}

// The example wrapper lives in this method and outlasts its dialog, which TesterJeuOptions
// destroys before returning. That order matters because the dialog's destructor still calls the
// wrapper. The nested dialog hides its own example button.
void TQzFicheParametrageTalmeo::BtnDemoClick() {
  const std::unique_ptr<TOptionsWrapperTest> test = CreerUnique<TOptionsWrapperTest>(QzFicParametrageTalmeo_RS_Test.Texte());
  test->Initialiser();
  if (TesterJeuOptions(test.get(), QzFicParametrageTalmeo_RS_JeuxDeTests.Texte(), false) == mrOk) test->Appliquer();
}

// ---- Openings

TQzFicheParametrageTalmeo* CreerFicheParametrage(const QString& ACaption, bool AAvecExemple, bool AModeJeux) {
  auto* fiche = new TQzFicheParametrageTalmeo(nullptr, ACaption, AModeJeux);
  fiche->BtnDemo->setVisible(AAvecExemple);
  return fiche;
}

bool ChoisirJeuxOptions(const std::vector<TOptionsWrapper*>& AWrappers, const QString& ACaption,
                        QStringList& ASauvegardes, QStringList& ASupprimes) {
  // Cleared at the start so that the caller finds both lists empty, not stale, when the dialog is
  // cancelled.
  ASauvegardes.clear();
  ASupprimes.clear();
  QPointer<TQzFicheParametrageTalmeo> fiche = CreerFicheParametrage(ACaption, false, true);
  for (TOptionsWrapper* wrapper : AWrappers) fiche->AjouterWrapper(wrapper);
  fiche->Charger();
  // The pointer is tested after the modal loop has ended: the dialog may have been destroyed
  // meanwhile, and the QPointer is then null.
  const bool confirme = fiche->ShowModal() == mrOk && fiche;
  if (confirme) {
    // The names are copied out before the dialog is deleted. Deleting a null pointer, if it is
    // already gone, has no effect.
    ASauvegardes = fiche->Sauvegardes();
    ASupprimes = fiche->Supprimes();
  }
  delete fiche.data();
  return confirme;
}

TQzFicheParametrageTalmeo* AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                     const QString& ACaption, bool AAvecExemple) {
  TQzFicheParametrageTalmeo* fiche = CreerFicheParametrage(ACaption, AAvecExemple, false);
  // Must come before Charger, which builds the rows from the wrappers registered here.
  fiche->SetModeImmediat(std::move(AWrappers));
  // Edits are already in the live records in this mode, so there is nothing left to cancel.
  fiche->BtnAnnuler->hide();
  fiche->BtnFermer->SetCaption(QzFicParametrageTalmeo_RS_Fermer.Texte());
  fiche->Charger();
  fiche->show();
  // The pointer is valid until the dialog is closed, since closing frees it; a caller that keeps
  // it needs a QPointer.
  return fiche;
}

int32_t TesterJeuOptions(TOptionsWrapper* AWrapper, const QString& ACaption, bool AAvecExemple) {
  QPointer<TQzFicheParametrageTalmeo> fiche = CreerFicheParametrage(ACaption, AAvecExemple, false);
  fiche->AjouterWrapper(AWrapper);
  // The saved file is read before Charger, so that the rows are built from the values it holds. A
  // null wrapper gives an empty list.
  if (AWrapper) AWrapper->LireFichierXML();
  fiche->Charger();
  const int32_t resultat = fiche->ShowModal();
  // The dialog goes before the result is returned, and AWrapper stays the caller's, with the edits
  // in it; applying them on mrOk is left to the caller.
  delete fiche.data();
  return resultat;
}
