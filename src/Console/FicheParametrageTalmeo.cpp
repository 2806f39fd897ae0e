/*
 * Builds a modal or free-standing window that lists the options of several records and lets the
 * user edit them, reset them, and save or delete them. The wrappers are registered first, then
 * loading initialises them and flattens them into rows that the list reads cell by cell. A click
 * or double click travels from the list to the row content, which checks the row and calls back
 * into the dialog; the dialog changes the wrapper, writes the live record when in immediate mode,
 * and redraws. The rows hold plain pointers to the wrappers, so the wrappers must live as long as
 * the dialog.
 */
#include "Console/FicheParametrageTalmeo.h"

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Saisies/FrameSaisieDiverse.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Must match the number of values in TypeColonneListe (colId is 0, colDefault is 5) and the number
// of widths given to DefinirColonnes; a new column means changing all three.
constexpr int32_t NbColonnesParametrage = 6;

int32_t RangColonneParametrage(TypeColonneListe AColonne) { return static_cast<int32_t>(AColonne); }

TypeListe<QString> ChoixDepuisNoms(const QStringList& ANoms) {
  TypeListe<QString> choix;
  for (const QString& nom : ANoms) choix.Ajouter(nom);
  return choix;
}

}  // namespace

// The value entry of the options that are not Booleans, centred on the dialog.
class TQzFicheParametrageTalmeo::TSaisies : public TObjetInterfacable, public IOptionSaisiesDiverses {
  ORQ_INTERFACES(TQzFicheParametrageTalmeo::TSaisies, TObjetInterfacable, IOptionSaisiesDiverses)

 public:
  TSaisies() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ATitre, QObject* AFormulaire,
                    const QStringList& ANomsValeurs, int32_t AMin) override {
    // The cast gives a null parent when AFormulaire is null or is not a widget.
    return SaisirValeurPropriete(AValeur, ATitre, qobject_cast<QWidget*>(AFormulaire), ChoixDepuisNoms(ANomsValeurs),
                                 AMin);
  }
};

// ---- The rows ----

TContenuParametrageOptions::TContenuParametrageOptions(std::function<void(int32_t)> AEditer,
                                                       std::function<void(int32_t)> ARemettre)
    : TContenuSelec(TLiberation::ParProprietaire), FEditer(std::move(AEditer)), FRemettre(std::move(ARemettre)) {}

// Flattens the wrappers into rows, each record row directly followed by its options. Two records
// with 2 and 1 options give five rows: record, option 0, option 1, record, option 0. Rebuilding
// invalidates any reference previously taken from Lignes().
void TContenuParametrageOptions::Remplir(const std::vector<TOptionsWrapper*>& AWrappers) {
  FLignes.clear();
  for (TOptionsWrapper* wrapper : AWrappers) {
    FLignes.push_back({wrapper, -1});
    for (int32_t i = 0; i < wrapper->NbOptions(); ++i) FLignes.push_back({wrapper, i});
  }
}

QString TContenuParametrageOptions::Texte(int32_t ALigne, TypeColonneListe AColonne) const {
  // A row number left over from an earlier filling yields an empty text instead of reading past
  // the rows.
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size())) return {};
  const TypeLigneOptionParametrage& ligne = FLignes[static_cast<size_t>(ALigne)];
  // A record row shows only its name, in the description column. Leaving here also keeps its index
  // of -1 from reaching the wrapper's option methods.
  if (ligne.EstRecord()) return AColonne == TypeColonneListe::colDesc ? ligne.Wrapper->Nom() : QString();
  switch (AColonne) {
    case TypeColonneListe::colId:
      // Numbering restarts with each record: the option of index 0 shows "1", whatever its row in
      // the list.
      return QString::number(ligne.Indice + 1);
    case TypeColonneListe::colProp:
      return ligne.Wrapper->NomOption(ligne.Indice);
    case TypeColonneListe::colDesc:
      return ligne.Wrapper->DescriptionOption(ligne.Indice);
    case TypeColonneListe::colType:
      return ligne.Wrapper->NomTypeOption(ligne.Indice);
    case TypeColonneListe::colVal:
      return ligne.Wrapper->ValeurOptionEnTexte(ligne.Indice);
    case TypeColonneListe::colDefault:
      // Stands for the green tick where no picture is drawn.
      return EstParDefaut(ALigne) ? QStringLiteral("X") : QString();
  }
  return {};
}

bool TContenuParametrageOptions::EstParDefaut(int32_t ALigne) const {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size())) return false;
  const TypeLigneOptionParametrage& ligne = FLignes[static_cast<size_t>(ALigne)];
  // A record row counts as not at its default, and the short circuit keeps its -1 away from the
  // wrapper.
  return !ligne.EstRecord() && ligne.Wrapper->EstValeurParDefaut(ligne.Indice);
}

bool TContenuParametrageOptions::RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&,
                                               int32_t& ANbLignes, bool) {
  // Only the number of rows is supplied; the texts are obtained one cell at a time through
  // GetTexteCellule.
  ANbLignes = static_cast<int32_t>(FLignes.size());
  return false;
}

// The number column falls to the default case and has no title. The constructor calls this with a
// null list while it prepares the columns, so the list argument must stay unused.
QString TContenuParametrageOptions::GetTitreColonne(TCochesListeSelec*, int32_t ACol, TypeLigneTitre) {
  switch (static_cast<TypeColonneListe>(ACol)) {
    case TypeColonneListe::colProp:
      return FicheParametrageTalmeo_RS_Identifiant;
    case TypeColonneListe::colDesc:
      return FicheParametrageTalmeo_RS_Description;
    case TypeColonneListe::colType:
      return FicheParametrageTalmeo_RS_Type;
    case TypeColonneListe::colVal:
      return FicheParametrageTalmeo_RS_Valeur;
    case TypeColonneListe::colDefault:
      return FicheParametrageTalmeo_RS_Defaut;
    default:
      return {};
  }
}

QString TContenuParametrageOptions::GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) {
  // Checked before the cast, so that Texte receives only declared column values.
  if (ACol < 0 || ACol >= NbColonnesParametrage) return {};
  return Texte(ALigne, static_cast<TypeColonneListe>(ACol));
}

bool TContenuParametrageOptions::GetOptionsAffichageCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                                                            TypeOptionsAffichageCellule& AOptions) {
  // Outside the rows, AOptions is left as it came.
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size())) return true;
  // For an option that differs from its default, columns 0 to 4 are bold and the tick column is
  // not; a record row is bold throughout.
  const bool record = FLignes[static_cast<size_t>(ALigne)].EstRecord();
  // The record's name and the values that differ from their defaults stand out.
  if (record || (ACol != RangColonneParametrage(TypeColonneListe::colDefault) && !EstParDefaut(ALigne)))
    AOptions.FontStyles.Inclure(TFontStyle::fsBold);
  if (ACol == RangColonneParametrage(TypeColonneListe::colDefault)) AOptions.HAlign = TAlignment::taCenter;
  return true;
}

// Record rows cannot be selected. EditerCellule relies on this same test to refuse them.
bool TContenuParametrageOptions::EstSelectionnable(TCochesListeSelec*, int32_t ALigne, int32_t) {
  return ALigne >= 0 && ALigne < static_cast<int32_t>(FLignes.size()) &&
         !FLignes[static_cast<size_t>(ALigne)].EstRecord();
}

bool TContenuParametrageOptions::EditerCellule(TCochesListeSelec*, TypeModeEditionSelec AMode, int32_t ACol,
                                               int32_t& ALigne) {
  // The list is not read by EstSelectionnable, so null is enough here. Creating a new row is
  // refused because the rows come only from the wrappers.
  if (AMode == TypeModeEditionSelec::cEditSelecNouveau || !EstSelectionnable(nullptr, ALigne, ACol)) return false;
  if (ACol == RangColonneParametrage(TypeColonneListe::colDefault)) {
    // Nothing to reset, so the callback is not run and no record is written.
    if (EstParDefaut(ALigne)) return false;
    if (FRemettre) FRemettre(ALigne);
  } else if (FEditer) {
    // A click in any column but the last edits the value. The dialog that owns this content may be
    // freed while the value is being entered, so no member may be read after this call.
    FEditer(ALigne);
  }
  return true;
}

// ---- The dialog ----

TQzFicheParametrageTalmeo::TQzFicheParametrageTalmeo(QWidget* AOwner, const QString& ACaption, bool AModeJeux)
    : TFicheModaleSkin(AOwner, 1), FModeJeux(AModeJeux), FSaisies(CreerInterface<TSaisies>()) {
  setObjectName(QStringLiteral("QzFicheParametrageTalmeo"));
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(ACaption.isEmpty() ? FicheParametrageTalmeo_RS_Configuration.Texte() : ACaption);
  setMinimumSize(100, 100);
  const auto bouton = [](QWidget* AParent, const QString& ANom, const QString& ACaption) {
    auto* b = new TQzButton(AParent);
    b->setObjectName(ANom);
    b->SetCaption(ACaption);
    return b;
  };

  auto* panelListe = new TQzSkinPanel(this);
  panelListe->setObjectName(QStringLiteral("PanelListe"));
  // The callbacks capture the dialog, which is sound because the dialog owns the content and the
  // content goes with it.
  FContenu = CreerUnique<TContenuParametrageOptions>([this](int32_t ALigne) { ModifierOption(ALigne); },
                                                           [this](int32_t ALigne) { RemettreValeurParDefaut(ALigne); });
  FListe = TListeSelec::Create(panelListe, nullptr);
  FListe->setObjectName(QStringLiteral("ListeParam"));
  auto* dispositionListe = new QVBoxLayout(panelListe);
  dispositionListe->setContentsMargins(0, 0, 0, 0);
  dispositionListe->addWidget(FListe);
  QList<int32_t> colonnes;
  QStringList titres;
  // Column numbers are the ranks of TypeColonneListe, which is what lets GetTexteCellule cast them
  // back.
  for (int32_t c = 0; c < NbColonnesParametrage; ++c) {
    colonnes << c;
    titres << FContenu->GetTitreColonne(nullptr, c, 0);
  }
  // One width per column, in the order of the enumeration: 30 for the number, 300 for the
  // description, 50 for the default mark.
  FListe->DefinirColonnes(colonnes, {30, 200, 300, 70, 120, 50}, {}, titres);
  FListe->SetNombreLignesTitre(1);
  FListe->DefinirColonnesEditables(colonnes, {});
  // The menu is emptied before each filling so that the entry does not pile up; with no row it
  // stays empty. The action does not use ALignes: it reads the selection again when it is chosen.
  FListe->SetProcMenuContextuel([this](QMenu* AMenu, TListeSelec*, const std::vector<int32_t>& ALignes) {
    AMenu->clear();
    if (!ALignes.empty())
      AMenu->addAction(FicheParametrageTalmeo_RS_ValeurParDefaut, this, [this] { CmdValeurParDefautClick(); });
  });

  PanelValeursParDefaut = new TQzSkinPanel(this);
  PanelValeursParDefaut->setObjectName(QStringLiteral("PanelValeursParDefaut"));
  BtnValeursParDefaut = bouton(PanelValeursParDefaut, QStringLiteral("BtnValeursParDefaut"),
                               FicheParametrageTalmeo_RS_ValeursParDefaut);
  BtnSave = bouton(PanelValeursParDefaut, QStringLiteral("BtnSave"), FicheParametrageTalmeo_RS_Sauvegarder);
  BtnSave->setToolTip(FicheParametrageTalmeo_RS_SauvegarderHint);
  BtnDelete = bouton(PanelValeursParDefaut, QStringLiteral("BtnDelete"), FicheParametrageTalmeo_RS_SupprimerSauvegarde);
  auto* dispositionDefauts = new QHBoxLayout(PanelValeursParDefaut);
  dispositionDefauts->setContentsMargins(3, 3, 3, 3);
  dispositionDefauts->addWidget(BtnValeursParDefaut);
  dispositionDefauts->addStretch();
  dispositionDefauts->addWidget(BtnSave);
  dispositionDefauts->addWidget(BtnDelete);

  PanelBouton = new TQzSkinPanel(this);
  PanelBouton->setObjectName(QStringLiteral("PanelBouton"));
  BtnFermer = bouton(PanelBouton, QStringLiteral("BtnFermer"), FicheParametrageTalmeo_RS_Ok);
  BtnAnnuler = bouton(PanelBouton, QStringLiteral("BtnAnnuler"), FicheParametrageTalmeo_RS_Annuler);
  auto* dispositionBoutons = new QHBoxLayout(PanelBouton);
  dispositionBoutons->setContentsMargins(3, 3, 3, 3);
  dispositionBoutons->addStretch();
  dispositionBoutons->addWidget(BtnFermer);
  dispositionBoutons->addWidget(BtnAnnuler);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  // The stretch gives the list all the spare height; the two button panels keep their own.
  disposition->addWidget(panelListe, 1);
  disposition->addWidget(PanelValeursParDefaut);
  disposition->addWidget(PanelBouton);
  resize(800, 500);

  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
  // Cancelling only ends the dialog with mrCancel; it does not undo what has already been applied
  // or written to a file.
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValeursParDefaut, &QPushButton::clicked, this, [this] { BtnValeursParDefautClick(); });
  QObject::connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  QObject::connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
}

// The body runs while the wrappers are still there: the owned ones are freed with the members just
// after it, and those of a caller must not have been freed earlier.
TQzFicheParametrageTalmeo::~TQzFicheParametrageTalmeo() {
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetSaisies(nullptr);
  // The list is a child widget, destroyed by the base class after the members. Without detaching,
  // it would still point to the content, which FContenu has already freed by then.
  if (FListe) FListe->DetacherContenu();
}

// Null is ignored. A wrapper added after Charger gets no row until Charger runs again.
void TQzFicheParametrageTalmeo::AjouterWrapper(TOptionsWrapper* AWrapper) {
  if (!AWrapper) return;
  AWrapper->SetSaisies(FSaisies);
  FWrappers.push_back(AWrapper);
}

void TQzFicheParametrageTalmeo::Charger() {
  // Initialised before Remplir, which asks each wrapper for its number of options.
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->Initialiser();
  FContenu->Remplir(FWrappers);
  // The content is attached on the first load only; later loads keep it and just redraw the list
  // with the new rows.
  if (FListe->Contenu() != FContenu.get())
    FListe->SetContenu(FContenu.get(), {TypeOptionListeSelec::cSelecEditableDoubleClic,
                                        TypeOptionListeSelec::cSelecAvecMultiSelection,
                                        TypeOptionListeSelec::cSelecSansBoutonRecherche});
  else
    FListe->Actualiser(true);
}

void TQzFicheParametrageTalmeo::SetModeImmediat(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers) {
  FModeImmediat = true;
  // Shown without an owner or a loop waiting for it: however it is closed (button, Escape, title bar), it goes.
  setAttribute(Qt::WA_DeleteOnClose);
  // Adds the wrappers to the dialog, so this has to come before Charger. The raw pointer is
  // registered before the move, since the unique_ptr is null afterwards.
  for (auto& wrapper : AWrappers) {
    AjouterWrapper(wrapper.get());
    FWrappersPossedes.push_back(std::move(wrapper));
  }
}

void TQzFicheParametrageTalmeo::AppliquerSiImmediat() {
  if (!FModeImmediat) return;
  // Every wrapper is applied, not just the one that was edited.
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->Appliquer();
}

void TQzFicheParametrageTalmeo::BtnFermerClick() {
  // In immediate mode no modal loop waits for a result, and close() triggers the deletion set by
  // WA_DeleteOnClose. Otherwise mrOk is the result ChoisirJeuxOptions looks for.
  if (FModeImmediat)
    close();
  else
    Fermer(mrOk);
}

void TQzFicheParametrageTalmeo::Rafraichir() {
  // Before the first Charger the list has no content to redraw.
  if (FListe->Contenu()) FListe->Actualiser(true);
}

void TQzFicheParametrageTalmeo::ModifierOption(int32_t ALigne) {
  const auto& lignes = FContenu->Lignes();
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(lignes.size()) || lignes[static_cast<size_t>(ALigne)].EstRecord())
    return;
  // A copy, not a reference: the entry of a value can let other code run, and a new Charger would
  // replace the rows meanwhile.
  const TypeLigneOptionParametrage ligne = lignes[static_cast<size_t>(ALigne)];
  // Becomes null if the dialog is destroyed during the entry; the test after the call then leaves
  // without touching any member.
  const QPointer<TQzFicheParametrageTalmeo> garde(this);
  ligne.Wrapper->ModifierOption(ligne.Indice, this);
  if (!garde) return;
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::RemettreValeurParDefaut(int32_t ALigne) {
  const auto& lignes = FContenu->Lignes();
  // Record rows are refused as well as numbers out of range, because their index of -1 designates
  // no option.
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(lignes.size()) || lignes[static_cast<size_t>(ALigne)].EstRecord())
    return;
  const TypeLigneOptionParametrage& ligne = lignes[static_cast<size_t>(ALigne)];
  ligne.Wrapper->RemettreValeurParDefaut(ligne.Indice);
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::BtnValeursParDefautClick() {
  // Every record is shown expanded here: every option goes back.
  for (const TypeLigneOptionParametrage& ligne : FContenu->Lignes())
    if (!ligne.EstRecord()) ligne.Wrapper->RemettreValeurParDefaut(ligne.Indice);
  // Applied once after the loop, so the live records are written a single time for the whole
  // reset.
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::CmdValeurParDefautClick() {
  const auto& lignes = FContenu->Lignes();
  // The selection is read when the command runs, and each row is checked again; those that are not
  // options are skipped.
  for (const int32_t ligne : FListe->GetLignesSelectionnees())
    if (ligne >= 0 && ligne < static_cast<int32_t>(lignes.size()) && !lignes[static_cast<size_t>(ligne)].EstRecord())
      lignes[static_cast<size_t>(ligne)].Wrapper->RemettreValeurParDefaut(lignes[static_cast<size_t>(ligne)].Indice);
  AppliquerSiImmediat();
  Rafraichir();
}

void TQzFicheParametrageTalmeo::BtnSaveClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (!FModeJeux) {
      // The record takes the edited values before its file is written.
      wrapper->Appliquer();
      wrapper->EcrireFichierXML();
      continue;
    }
    // A name sits in at most one of the two lists, and the last click decides: "Sauvegarder" then
    // "Supprimer sauvegarde" leaves it only in FSupprimes. The test on the next line keeps a
    // second click from adding it twice.
    FSupprimes.removeAll(wrapper->Nom());
    if (!FSauvegardes.contains(wrapper->Nom())) FSauvegardes << wrapper->Nom();
  }
}

void TQzFicheParametrageTalmeo::BtnDeleteClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (!FModeJeux) {
      // Only the file is concerned: the rows and the values being edited are not changed here.
      wrapper->SupprimerFichierXML();
      continue;
    }
    FSauvegardes.removeAll(wrapper->Nom());
    if (!FSupprimes.contains(wrapper->Nom())) FSupprimes << wrapper->Nom();
  }
}

bool ChoisirJeuxOptions(const std::vector<TOptionsWrapper*>& AWrappers, const QString& ACaption,
                        QStringList& ASauvegardes, QStringList& ASupprimes) {
  // Emptied first, so that a cancelled dialog leaves the caller with two empty lists.
  ASauvegardes.clear();
  ASupprimes.clear();
  QPointer<TQzFicheParametrageTalmeo> fiche = new TQzFicheParametrageTalmeo(nullptr, ACaption, true);
  for (TOptionsWrapper* wrapper : AWrappers) fiche->AjouterWrapper(wrapper);
  fiche->Charger();
  // The order matters: the pointer is tested after the modal loop, during which the dialog may
  // have been destroyed. In that case the answer is false and the lists are not read.
  const bool confirme = fiche->ShowModal() == mrOk && fiche;
  if (confirme) {
    ASauvegardes = fiche->Sauvegardes();
    ASupprimes = fiche->Supprimes();
  }
  // Deleting does nothing if the dialog is already gone. The wrappers remain the caller's, with
  // the edited values in them.
  delete fiche.data();
  return confirme;
}

// Returns without waiting for the user. The dialog frees itself when closed, so the caller must
// neither delete the result nor use it after that.
TQzFicheParametrageTalmeo* AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
                                                     const QString& ACaption) {
  auto* fiche = new TQzFicheParametrageTalmeo(nullptr, ACaption, false);
  fiche->SetModeImmediat(std::move(AWrappers));
  // Each edit is already in the live records, so there is nothing left to cancel and the remaining
  // button is renamed.
  fiche->BtnAnnuler->hide();
  fiche->BtnFermer->SetCaption(FicheParametrageTalmeo_RS_Fermer);
  fiche->Charger();
  fiche->show();
  return fiche;
}
