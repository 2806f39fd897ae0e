/*
 * Runs the choice of a database file, backup or archive in a modal list, then puts the chosen one
 * in service or prepares the name of a local archive. Initialiser must be called before the dialog
 * is shown: it builds the model that the columns, hints and selection all read. Selecting a line
 * enables the button and proposes a name, Valider stores the choice in FChoix, and
 * ChoisirFichierRestauration hands it to its caller. RestaurerSauvegardeOuArchive goes on from
 * there with permissions, save-as name, server stop and change of base. The class at the end
 * adapts that flow to the backups page.
 */
#include "Console/Pages/FicheRestaurationBase.h"

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Console/Pages/OutilsPages.h"
#include "Console/Pages/UtilitaireParametresSauvegarde.h"
#include "Dialogues/FermetureFenetres.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LargeurFicheRestauration = 900;
// The refused name's label.
constexpr TColor CouleurNomRefuse = 0x0000FF;
constexpr int32_t HauteurFicheRestauration = 420;

// In this format "nn" stands for the minutes, because "mm" is already the month. The French
// settings are passed explicitly so the text does not follow the machine's locale.
QString TexteDateChoix(TDateTime ADate) {
  return FormatDateTime(u"dd/mm/yyyy hh:nn", ADate, TFormatSettings::Francais());
}

// The extension of a name, its point included; empty without one.
QString ExtensionNom(const QString& ANom) {
  // A point inside a folder name does not count: in "C:\v1.2\base" the last point comes before the
  // last separator, so the result is empty. With neither point nor separator both positions are -1
  // and the strict comparison also gives an empty result.
  const qsizetype point = ANom.lastIndexOf(u'.');
  const qsizetype separateur = std::max(ANom.lastIndexOf(u'\\'), ANom.lastIndexOf(u'/'));
  return point > separateur ? ANom.mid(point) : QString();
}

// Removes only the last extension: "a.b.orq" gives "a.b". A name that is nothing but an extension,
// such as ".orq", becomes empty, and VerifierNomEnregistrerSous counts on that to recognise a
// missing name.
QString SansExtension(const QString& ANom) {
  const QString extension = ExtensionNom(ANom);
  return ANom.left(ANom.size() - extension.size());
}

}  // namespace

// Builds the controls and wires the events only. The columns, the rows and the model come with
// Initialiser, so the handlers set here must cope with a null FInfosAffichage.
TFicheRestaurationBase::TFicheRestaurationBase(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(u"FicheRestaurationBase"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheBvk_RestaurationBase_RS_Titre.Texte());
  resize(LargeurFicheRestauration, HauteurFicheRestauration);
  const auto information = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  // When no application information is registered the dialog behaves as the data server
  // administration, which selects the "open" captions instead of the client's "put in service"
  // ones.
  FGenreApplication = information ? information->GetGenreApplication() : GAT_AdminServeurDonnees;

  ListeArchives = new TQzSkinListe(this);
  ListeArchives->setObjectName(u"ListeArchives"_s);
  ListeArchives->SetAvecBouton(TypeBoutonInterne::bExport, false);

  PanelBouton = new TQzSkinPanel(this);
  PanelBouton->setObjectName(u"PanelBouton"_s);
  LabelNomFichierRenomme = new TQzLabel(PanelBouton);
  LabelNomFichierRenomme->setObjectName(u"LabelNomFichierRenomme"_s);
  LabelNomFichierRenomme->SetCaption(FicheBvk_RestaurationBase_RS_EnregistrerSous.Texte());
  EditNomFichierRenomme = new TQzEdit(PanelBouton);
  EditNomFichierRenomme->setObjectName(u"EditNomFichierRenomme"_s);
  BtnRestauBase = new TQzButton(PanelBouton);
  BtnRestauBase->setObjectName(u"BtnRestauBase"_s);
  BtnRestauBase->SetCaption(FicheBvk_RestaurationBase_RS_Ouvrir.Texte());
  // Return opens (or puts in service, or shows) the chosen backup, once one is chosen.
  BtnRestauBase->setDefault(true);
  BtnClose = new TQzButton(PanelBouton);
  BtnClose->setObjectName(u"BtnClose"_s);
  BtnClose->SetCaption(FicheBvk_RestaurationBase_RS_Annuler.Texte());
  LabelListeIncomplete = new QLabel(this);
  LabelListeIncomplete->setObjectName(u"LabelListeIncomplete"_s);
  LabelListeIncomplete->setWordWrap(true);
  LabelListeIncomplete->setStyleSheet(u"color: #C00000; font-weight: bold;"_s);
  // Stays hidden until RemplirListe finds that the search could not be completed.
  LabelListeIncomplete->hide();

  PopupMenuListe = new TQzPopupMenu(this);
  CmdConsulterArchive = PopupMenuListe->AjouterItem(FicheBvk_RestaurationBase_RS_CmdConsulter.Texte(),
                                                    [this](QObject*) { CmdConsulterArchiveClick(); });
  CmdMettreEnService = PopupMenuListe->AjouterItem(FicheBvk_RestaurationBase_RS_CmdOuvrir.Texte(),
                                                   [this](QObject*) { CmdMettreEnServiceClick(); });

  auto* boutons = new QHBoxLayout(PanelBouton);
  boutons->setContentsMargins(6, 4, 6, 4);
  boutons->addWidget(LabelNomFichierRenomme);
  boutons->addWidget(EditNomFichierRenomme, 1);
  // When the name field is hidden this spacer takes the free width and keeps the buttons on the
  // right. When the field is shown, its stretch of 1 wins over the 0 given here.
  boutons->addStretch(0);
  boutons->addWidget(BtnRestauBase);
  boutons->addWidget(BtnClose);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(6, 6, 6, 6);
  disposition->addWidget(ListeArchives, 1);
  disposition->addWidget(LabelListeIncomplete);
  disposition->addWidget(PanelBouton);

  connect(BtnRestauBase, &QPushButton::clicked, this, [this] { BtnRestauBaseClick(); });
  // Cancelling closes without going through Valider, so no new choice is stored.
  connect(BtnClose, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  connect(EditNomFichierRenomme, &QLineEdit::editingFinished, this, [this] { EditNomFichierRenommeExit(); });
  ListeArchives->SurSelection = [this](QObject*) { ListeArchivesSurSelection(); };
  ListeArchives->SurAfficherInfos = [](QObject*) {};
  ListeArchives->SurForcerHint = [](QObject*, int32_t, const QString&) { return true; };
  // The line received here is passed on as it is, whereas the title, drag and deletion events give
  // a grid row that has to be converted first.
  ListeArchives->SurAccederHint = [this](QObject*, int32_t, int32_t ALigne, const QString& ANomCol, int32_t&) {
    return ListeArchivesSurAccederHint(ALigne, ANomCol);
  };
  // The title row gives its column's hint; the base in service, pinned among the fixed rows, its own as a data row.
  ListeArchives->ShowHintTitre = true;
  ListeArchives->OnHintTitre = [this](QObject*, int32_t ACol, int32_t ARow) -> QString {
    TTalmeoListe* grille = ListeArchives->Grille();
    const TAbstractInfoColonneBase* colonne = grille->ColonneEn(ACol);
    if (!FInfosAffichage || !colonne ||
        ARow < FInfosAffichage->NbLigneFixe() - FInfosAffichage->NbLigneFixeDansTableAffichage())
      return {};
    return ListeArchivesSurAccederHint(ARow - grille->FixedRows() + 1, colonne->Nom);
  };
  ListeArchives->OnDragTitle = [this](QObject*, int32_t, int32_t ARow) {
    return ListeArchivesSurAccederInfoFantome(ARow - ListeArchives->Grille()->FixedRows() + 1);
  };
  // The cell's row counts the fixed rows, so it gets the same conversion as the hints before the
  // model is asked.
  ListeArchives->SurRequeteSuppressionEvt = [this](QObject*, const TListCoord& ACellule) {
    return ListeArchivesSurRequeteSuppression(ACellule.Y - ListeArchives->Grille()->FixedRows() + 1);
  };
  ListeArchives->SurSuppressionEvt = [this](QObject*) { ListeArchivesSurSuppression(); };
}

TFicheRestaurationBase::~TFicheRestaurationBase() = default;

// Loads the dialog for one kind of list. The order matters: the services and the mode are stored
// first, then the model is built from them, then the columns from the model, and the rows are
// counted only after the model has been refreshed.
void TFicheRestaurationBase::Initialiser(uint32_t AOptions,
                                         const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                                         const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                         const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRecherche,
                                         const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestion,
                                         TypeModeAffichageListeRestauration AModeAffichage,
                                         TypeGenreAffichageRestaurationBase AGenre,
                                         const IPtr<IProgression>& APatience) {
  FGestionExploitationArchive = AGestionExploitationArchive;
  FServiceInfosFichiersServeur = AServiceInfosFichiersServeur;
  FServiceRechercheSauvegardeArchivage = AServiceRecherche;
  FAdminGestionArchivageSauvegarde = AAdminGestion;
  FModeAffichage = AModeAffichage;
  FGenre = AGenre;
  try {
    if (FServiceInfosFichiersServeur) FNomCompletBaseEnMemoire = FServiceInfosFichiersServeur->NomCompletBaseEnMemoire();
  } catch (const Exception&) {
    // A server that cannot name its base does not stop the dialog: the name is left empty and the
    // work goes on.
    FNomCompletBaseEnMemoire.clear();
  }
  FExtensionBase = ExtensionNom(FNomCompletBaseEnMemoire);
  // Guarantees that the extension is never empty, since VerifierNomEnregistrerSous appends it to
  // each name and compares names with it.
  if (FExtensionBase.isEmpty()) FExtensionBase = u".orq"_s;

  // Puts the controls in their neutral state, with no action offered, while the model and the
  // columns are being replaced. The options really asked for are applied further down.
  AppliquerOptions(0);
  FInfosAffichage = std::make_unique<TInfosAffichageRestaurationBase>(
      FServiceInfosFichiersServeur, FServiceRechercheSauvegardeArchivage, FAdminGestionArchivageSauvegarde, 2, 1,
      FModeAffichage);
  TOrqOptions options = ListeArchives->OrqOptions();
  // Deletion is offered only if the general permission, asked without an action number, is
  // granted. ListeArchivesSurRequeteSuppression then narrows it line by line.
  if (ActionAutorisee())
    options.Inclure(TOrqOption::AvecSuppression);
  else
    options.Exclure(TOrqOption::AvecSuppression);
  ListeArchives->SetOrqOptions(options);
  ViderChoix();

  const QString nomBase = NomSansExtensionCheminServeur(FNomCompletBaseEnMemoire);
  // The first two lists are not tied to the base in service, so their titles do not name it. The
  // others insert its name without folder or extension, and an unlisted kind gets the title for
  // backups and archives together.
  switch (FGenre) {
    case GARB_DernieresBases: setWindowTitle(FicheBvk_RestaurationBase_RS_DernieresBases.Texte()); break;
    case GARB_BasesDossierActuel: setWindowTitle(FicheBvk_RestaurationBase_RS_BasesMemeDossier.Texte()); break;
    case GARB_Sauvegardes: setWindowTitle(Format(FicheBvk_RestaurationBase_RS_Sauvegardes_S, {nomBase})); break;
    case GARB_Archives: setWindowTitle(Format(FicheBvk_RestaurationBase_RS_Archives_S, {nomBase})); break;
    default: setWindowTitle(Format(FicheBvk_RestaurationBase_RS_SauvegardesEtArchives_S, {nomBase})); break;
  }
  // AppliquerOptions(0) has just turned this caption into "close". It must be put back here,
  // before the real options are applied, because AppliquerOptions does not restore it when an
  // action is available.
  BtnClose->SetCaption(FicheBvk_RestaurationBase_RS_Annuler.Texte());
  LabelNomFichierRenomme->SetCaption(FicheBvk_RestaurationBase_RS_EnregistrerSous.Texte());
  AjouterColonnes();
  ListeArchives->SetFixedCols(2);
  // The two fixed rows are the titles and the pinned base in service. RemplirListe uses the same
  // number as its minimum row count.
  ListeArchives->SetFixedRows(2);
  AppliquerOptions(AOptions);
  // The search runs here, with the caller's progress window, and the user may interrupt it.
  // RechercheInterrompue tells the caller afterwards.
  FInfosAffichage->Actualiser(FNomCompletBaseEnMemoire, APatience, FGenre);
  RemplirListe();
}

// Chooses the columns from the kind of list and the display mode, then rebuilds the grid's
// columns. The folder is shown only for the latest bases, and the file name only for the two lists
// of bases. Each column receives a raw pointer to the model, so FInfosAffichage must exist before
// this call.
void TFicheRestaurationBase::AjouterColonnes() {
  QList<TypeColonneAffichageRestaurationBase> colonnes{TCAC_Type};
  if (FGenre == GARB_DernieresBases) colonnes << TCAC_NomRepertoireSeul;
  if (FGenre == GARB_DernieresBases || FGenre == GARB_BasesDossierActuel) colonnes << TCAC_NomFichierSeul;
  colonnes << TCAC_DateHeure;
  // This group is placed before or after the timetable counts depending on the mode: MALR_QMORQ
  // puts it first, MALR_ORQQM puts it last, and MALR_QM shows it alone.
  const QList<TypeColonneAffichageRestaurationBase> merlune{TCAC_NbDevoirs,        TCAC_NbEvaluations,
                                                            TCAC_NbAbsencesEleves, TCAC_NbAppreciations,
                                                            TCAC_NbNotes,          TCAC_NbResEvaluations};
  if (FModeAffichage == MALR_QR) {
    colonnes << TCAC_NbEvaluations << TCAC_NbAbsencesEleves << TCAC_NbAppreciations << TCAC_NbResEvaluations
             << TCAC_NbCours << TCAC_NbMatieres << TCAC_NbProfs << TCAC_NbClasses << TCAC_NbGroupes << TCAC_NbEleves
             << TCAC_NbResponsables << TCAC_NbPersonnels;
  } else {
    if (FModeAffichage == MALR_QM || FModeAffichage == MALR_QMORQ) colonnes << merlune;
    if (FModeAffichage != MALR_QM)
      colonnes << TCAC_NbCours << TCAC_NbMatieres << TCAC_NbProfs << TCAC_NbClasses << TCAC_NbParties
               << TCAC_NbGroupes << TCAC_NbSalles << TCAC_NbEleves << TCAC_NbResponsables << TCAC_NbPersonnels
               << TCAC_NbAbsences << TCAC_NbRencontres << TCAC_NbConseils << TCAC_NbMefs << TCAC_NbServPrev;
    if (FModeAffichage == MALR_ORQQM) colonnes << merlune;
  }
  // The old columns are removed first, otherwise a second call to Initialiser would add the new
  // ones after them.
  ListeArchives->SupprimerColonnes();
  for (const TypeColonneAffichageRestaurationBase colonne : colonnes)
    Creer<TInfoColAffichageRestaurationBase>(colonne, FInfosAffichage.get())->CreateCol(ListeArchives);
  ListeArchives->AppliquerColonnes();
}

// Sizes the grid from the model, so it must follow each refresh. One row is added for the titles:
// 5 entries give 6 rows, of which 2 are fixed and 4 are data. An empty model still gives 2 rows,
// so the row count never drops below the fixed rows.
void TFicheRestaurationBase::RemplirListe() {
  // The pinned line is the model's first: the grid's data rows are the others.
  ListeArchives->SetRowCount(std::max(2, FInfosAffichage->NombreDeRestaurationBase() + 1));
  // A partial result is still displayed, with the search error under the list, so that the user
  // does not take it for the full set.
  if (FInfosAffichage->ListeIncomplete()) {
    LabelListeIncomplete->setText(Format(FicheBvk_RestaurationBase_RS_ListeIncomplete_S, {FInfosAffichage->ErreurRecherche()}));
    LabelListeIncomplete->show();
  } else {
    LabelListeIncomplete->hide();
  }
  ListeArchives->Grille()->update();
}

// Answers false before Initialiser, when there is no model yet.
bool TFicheRestaurationBase::RechercheInterrompue() const {
  return FInfosAffichage && FInfosAffichage->TraitementInterrompuParUtilisateur();
}

// General permission, asked with an empty action. Without an exploitation object the answer is no,
// so the restricted commands stay closed by default.
bool TFicheRestaurationBase::ActionAutorisee() const {
  return FGestionExploitationArchive && FGestionExploitationArchive->OperationReservee9(QString(), QString());
}

// Permission for one action, sent as decimal text: PopupMenuListeInitBeforePopup uses "1" for an
// archive, "2" for a backup and "3" for a latest base.
bool TFicheRestaurationBase::ActionAutorisee(int32_t AGenreAction) const {
  return FGestionExploitationArchive &&
         FGestionExploitationArchive->OperationReservee9(QString(), QString::number(AGenreAction));
}

// Enables the commands for the selected line. The action number stays 0, which disables both, when
// there is not exactly one selected line or when the line's type does not belong to the kind of
// list, for example any line of GARB_BasesDossierActuel. Consulting needs only a suitable line,
// while putting in service also needs permission for that number.
void TFicheRestaurationBase::PopupMenuListeInitBeforePopup(QObject*) {
  TypeAffichageRestaurationBase ligne;
  int32_t genreAction = 0;
  if (LireLigneSelectionnee(ligne)) {
    const bool listeSauvegardes =
        FGenre == GARB_SauvegardesEtArchives || FGenre == GARB_Sauvegardes || FGenre == GARB_Archives;
    if (listeSauvegardes && ligne.TypeRestauration == TypeAffichageRestauration::Archive) genreAction = 1;
    if (listeSauvegardes && ligne.TypeRestauration == TypeAffichageRestauration::Sauvegarde) genreAction = 2;
    if (FGenre == GARB_DernieresBases && ligne.TypeRestauration == TypeAffichageRestauration::DerniereBase)
      genreAction = 3;
  }
  CmdConsulterArchive->setEnabled(genreAction != 0);
  CmdMettreEnService->setEnabled(genreAction != 0 && ActionAutorisee(genreAction));
}

// Derives the whole state of the controls from the option bits. FOptions has to be set before
// MettreAJourMenu, which reads it.
void TFicheRestaurationBase::AppliquerOptions(uint32_t AOptions) {
  FOptions = AOptions;
  MettreAJourMenu();
  // Consulting wins when both bits are set: the button then consults, and opening remains
  // reachable through the context menu if that command is visible.
  FModeAction = (AOptions & cOptRestauConsulter) ? ARB_Consulter
                : (AOptions & cOptRestauOuvrir)  ? ARB_Ouvrir
                                                 : ARB_Aucune;
  // Renaming has a meaning only when the button opens a file, so the bit is ignored in the other
  // modes.
  FAvecRenommage = (AOptions & cOptRestauRenommer) && FModeAction == ARB_Ouvrir;
  EditNomFichierRenomme->setVisible(FAvecRenommage);
  LabelNomFichierRenomme->setVisible(FAvecRenommage);
  EditNomFichierRenomme->setEnabled(false);
  BtnRestauBase->setVisible(FModeAction != ARB_Aucune);
  // The button and the name field start disabled, and ListeArchivesSurSelection enables them once
  // a usable line is selected.
  BtnRestauBase->setEnabled(false);
  if (FModeAction == ARB_Ouvrir)
    BtnRestauBase->SetCaption(FGenreApplication == GAT_Client ? FicheBvk_RestaurationBase_RS_MettreEnService.Texte()
                                                              : FicheBvk_RestaurationBase_RS_Ouvrir.Texte());
  else if (FModeAction == ARB_Consulter)
    BtnRestauBase->SetCaption(FicheBvk_RestaurationBase_RS_Consulter.Texte());
  else
    BtnClose->SetCaption(FicheBvk_RestaurationBase_RS_Fermer.Texte());
  ViderChoix();
}

void TFicheRestaurationBase::MettreAJourMenu() {
  CmdConsulterArchive->setText(FicheBvk_RestaurationBase_RS_CmdConsulter.Texte());
  CmdConsulterArchive->setVisible((FOptions & cOptRestauConsulter) != 0);
  const bool client = FGenreApplication == GAT_Client;
  CmdMettreEnService->setText(client ? FicheBvk_RestaurationBase_RS_CmdMettreEnService.Texte()
                                     : FicheBvk_RestaurationBase_RS_CmdOuvrir.Texte());
  // A client must also hold the general permission to see this command. Elsewhere it is shown as
  // soon as the option is present, and the permission is checked per line when the menu opens.
  CmdMettreEnService->setVisible((FOptions & cOptRestauOuvrir) != 0 && (!client || ActionAutorisee()));
  // With no visible command the menu is detached, which avoids popping up an empty one.
  ListeArchives->SetMenuContextuel(CmdConsulterArchive->isVisible() || CmdMettreEnService->isVisible() ? PopupMenuListe
                                                                                                       : nullptr);
}

// The base in service cannot be chosen as its own replacement, and a line without a full file name
// gives nothing to open.
bool TFicheRestaurationBase::EstChoisissable(const TypeAffichageRestaurationBase& ALigne) {
  return ALigne.TypeRestauration != TypeAffichageRestauration::Memoire && !ALigne.StrNomFichierComplet.isEmpty();
}

// Reads the model line behind the selection. The output is cleared first, so a caller never sees
// data from an earlier line, and the answer is false unless exactly one line is selected.
bool TFicheRestaurationBase::LireLigneSelectionnee(TypeAffichageRestaurationBase& ALigne) const {
  ALigne = {};
  if (!FInfosAffichage || ListeArchives->NombreLignesSelectionnees() != 1) return false;
  // The argument is the rank among the selected lines, counted from 1. The grid line it returns is
  // not yet a model line, hence the conversion that follows.
  const int32_t selection = ListeArchives->Grille()->GetLigneSelectionnee(1);
  return FInfosAffichage->AffichageDeLigneNumero(FInfosAffichage->LigneSelectionnee2Ligne(ListeArchives, selection),
                                                 ALigne);
}

// Selects a line from code, replacing the previous selection, then runs the selection handler
// itself so that the button and the proposed name match the new line.
void TFicheRestaurationBase::SelectionnerLigne(int32_t ALigneSelectionnee) {
  ListeArchives->Grille()->ViderSelection();
  ListeArchives->Grille()->SelectionnerLigne(ALigneSelectionnee);
  ListeArchives->Grille()->update();
  ListeArchivesSurSelection();
}

void TFicheRestaurationBase::ListeArchivesSurSelection() {
  // Both tests are needed. A Qt widget reports itself as not visible until its window is shown, so
  // visibility alone would wrongly stop a selection made before that.
  if (!BtnRestauBase->isVisible() && FModeAction == ARB_Aucune) return;
  TypeAffichageRestaurationBase ligne;
  const bool choisissable = LireLigneSelectionnee(ligne) && EstChoisissable(ligne);
  BtnRestauBase->setEnabled(choisissable);
  // Without a usable line the name stays empty and is not mandatory, so the field is emptied
  // without a warning.
  QString nom;
  if (choisissable && FGestionExploitationArchive)
    nom = FGestionExploitationArchive->NomFichierRenommePropose(
        TInfosAffichageRestaurationBase::TypeAffichage2GenreBaseDemandee(ligne.TypeRestauration),
        ligne.StrNomBaseOriginal, u".orq"_s, QString());
  // The proposal goes through the same check as a typed name, which replaces its ".orq" with the
  // extension of the base in service and reports a file that already exists.
  VerifierNomEnregistrerSous(nom, choisissable);
  EditNomFichierRenomme->setEnabled(choisissable && FAvecRenommage);
}

// Normalises a name, writes it back to the field and returns true if it can be used. An empty name
// is accepted only when it is not mandatory. Refusal shows as a hint on both controls and a
// coloured label.
bool TFicheRestaurationBase::VerifierNomEnregistrerSous(const QString& ANom, bool AObligatoire) {
  // Only a name: the file stays in the folder of the base in service, with the base's extension.
  QString nom = NomSeulCheminServeur(ANom);
  if (!nom.isEmpty()) nom = SansExtension(nom) + FExtensionBase;
  // With ".orq" as the base's extension, "copie.zip" becomes "copie.orq", while ".zip" is reduced
  // to ".orq" alone and counts as no name. A name already normalised comes out unchanged, so it
  // can be checked again.
  if (nom.compare(FExtensionBase, Qt::CaseInsensitive) == 0) nom.clear();
  QString hint;
  if (!nom.isEmpty()) {
    const QString complet = CombinerCheminServeur(RepertoireCheminServeur(FNomCompletBaseEnMemoire), nom);
    // The report starts as an error, so a missing service leaves it that way and the name is
    // refused.
    TypesExisteCptr compteRendu{eTEC_ErreurLorsDuTraitement};
    try {
      if (FServiceInfosFichiersServeur)
        FServiceInfosFichiersServeur->ExisteRepertoireOuFichier({eTAV_NomFichierComplet, eTAV_ExisteFichier}, complet,
                                                                compteRendu);
    } catch (const Exception&) {
      compteRendu = {eTEC_ErreurLorsDuTraitement};
    }
    // Only an explicit "does not exist" answer accepts the name. A check that failed is handled
    // like an existing file and shows the same hint, so that a file is not overwritten on a
    // doubtful answer.
    if (!compteRendu.Contient(eTEC_FichierNotExiste)) hint = FicheBvk_RestaurationBase_RS_FichierExiste.Texte();
  } else if (AObligatoire) {
    hint = FicheBvk_RestaurationBase_RS_NomObligatoire.Texte();
  }
  // Setting the text from code does not emit editingFinished, so this does not call
  // EditNomFichierRenommeExit again.
  EditNomFichierRenomme->setText(nom);
  EditNomFichierRenomme->setToolTip(hint);
  LabelNomFichierRenomme->setToolTip(hint);
  LabelNomFichierRenomme->SetPoliceCouleur(hint.isEmpty() ? clBlack : CouleurNomRefuse);
  return hint.isEmpty();
}

// Checks the name when editing ends. If nothing is left after normalising, the proposal for the
// selected line is put back. A name refused because the file exists stays in place, with its
// warning, for the user to correct.
void TFicheRestaurationBase::EditNomFichierRenommeExit() {
  if (!FAvecRenommage || !EditNomFichierRenomme->isEnabled()) return;
  if (!VerifierNomEnregistrerSous(EditNomFichierRenomme->text(), true) && EditNomFichierRenomme->text().isEmpty())
    ListeArchivesSurSelection();
}

// Turns the selected line into FChoix and closes the dialog with mrOk. The line is read again
// rather than remembered, so a selection that is no longer usable ends without a choice and leaves
// the dialog open.
void TFicheRestaurationBase::Valider(TypeActionRestaurationBase AAction) {
  TypeAffichageRestaurationBase ligne;
  if (AAction == ARB_Aucune || !LireLigneSelectionnee(ligne) || !EstChoisissable(ligne)) {
    ViderChoix();
    return;
  }
  const QString date = TexteDateChoix(ligne.DateHeure);
  // This value remains for a line that is neither an archive nor a backup, such as a latest base.
  // RestaurerSauvegardeOuArchive does not go on with it.
  TypeGenreBaseDemandee genre = GBD_Nul;
  QString question;
  if (ligne.TypeRestauration == TypeAffichageRestauration::Archive) {
    genre = GBD_BaseArchive;
    question = Format(FicheBvk_RestaurationBase_RS_ConsulterArchive_S, {date});
  } else if (ligne.TypeRestauration == TypeAffichageRestauration::Sauvegarde) {
    genre = GBD_BaseSauvegarde;
    question = Format(FicheBvk_RestaurationBase_RS_ConsulterSauvegarde_S, {date});
  }
  // Only consulting is confirmed here. For opening, RestaurerSauvegardeOuArchive asks for a file
  // name and then for agreement to stop the server.
  if (AAction == ARB_Consulter && MessageConfirmation(question, QString()) != mrYes) {
    ViderChoix();
    return;
  }
  FChoix.Genre = genre;
  FChoix.Action = AAction;
  FChoix.NomFichier = ligne.StrNomFichierComplet;
  FChoix.DateHeure = ligne.StrDateHeure;
  FChoix.NomEnregistrerSous = FAvecRenommage ? EditNomFichierRenomme->text() : QString();
  // With renaming off or the field empty, a name is proposed directly, this time with the
  // extension of the base in service because it does not go through VerifierNomEnregistrerSous.
  if (FChoix.NomEnregistrerSous.isEmpty() && FGestionExploitationArchive)
    FChoix.NomEnregistrerSous =
        FGestionExploitationArchive->NomFichierRenommePropose(genre, ligne.StrNomBaseOriginal, FExtensionBase, QString());
  Fermer(mrOk);
}

// Gives the hint of a cell from its line and column name. A line that converts to less than 1 is
// outside the model and gets the column's own explanation.
QString TFicheRestaurationBase::ListeArchivesSurAccederHint(int32_t ALigne, const QString& ANomCol) const {
  const TypeColonneAffichageRestaurationBase colonne = TInfosAffichageRestaurationBase::GetColonneDeNom(ANomCol);
  if (!FInfosAffichage) return {};
  const int32_t ligneModele = FInfosAffichage->LigneSelectionnee2Ligne(ListeArchives, ALigne);
  if (ligneModele < 1) return TInfosAffichageRestaurationBase::GetHintColonne(colonne);
  TypeAffichageRestaurationBase ligne;
  if (!FInfosAffichage->AffichageDeLigneNumero(ligneModele, ligne)) return {};
  const bool enService = ligne.TypeRestauration == TypeAffichageRestauration::Memoire;
  // In the two lists of bases the files can be told apart only by their full path. In the lists of
  // backups and archives the file name alone is shown.
  const bool parNomComplet = FGenre == GARB_DernieresBases || FGenre == GARB_BasesDossierActuel;
  switch (colonne) {
    case TCAC_Type:
      if (enService) return FicheBvk_RestaurationBase_RS_EnMemoire.Texte();
      return parNomComplet ? ligne.StrNomFichierComplet : ligne.StrNomFichierSeul;
    case TCAC_DateHeure:
      return enService || parNomComplet ? ligne.StrNomFichierComplet : ligne.StrNomFichierSeul;
    case TCAC_NomRepertoireSeul: return ligne.StrNomRepertoireSeul;
    case TCAC_NomFichierSeul: return ligne.StrNomFichierSeul;
    default:
      // The count columns depend on the file's identity card. When it is empty the hint says the
      // information is not available, instead of explaining a count that cannot be shown.
      return ligne.StrCarteIdentite.isEmpty() ? FicheBvk_RestaurationBase_RS_InformationNonDisponible.Texte()
                                              : TInfosAffichageRestaurationBase::GetHintColonne(colonne);
  }
}

// Gives the text shown while a line is dragged. Only an exceptional backup or archive has one, and
// an empty text is returned for anything else.
QString TFicheRestaurationBase::ListeArchivesSurAccederInfoFantome(int32_t ALigneSelectionnee) const {
  TypeAffichageRestaurationBase ligne;
  if (!FInfosAffichage || !FInfosAffichage->AffichageDeLigneNumero(
                              FInfosAffichage->LigneSelectionnee2Ligne(ListeArchives, ALigneSelectionnee), ligne) ||
      !ligne.EstExceptionnel)
    return {};
  const QString date = TexteDateChoix(ligne.DateHeure);
  if (ligne.TypeRestauration == TypeAffichageRestauration::Sauvegarde)
    return Format(FicheBvk_RestaurationBase_RS_SauvegardeAvant_S, {date});
  if (ligne.TypeRestauration == TypeAffichageRestauration::Archive)
    return Format(FicheBvk_RestaurationBase_RS_ArchiveAvant_S, {date});
  return {};
}

// Only lines marked exceptional may be deleted. An unreadable line is refused too, because the
// flag is tested after the model has supplied the line.
bool TFicheRestaurationBase::ListeArchivesSurRequeteSuppression(int32_t ALigneSelectionnee) const {
  TypeAffichageRestaurationBase ligne;
  return FInfosAffichage &&
         FInfosAffichage->AffichageDeLigneNumero(FInfosAffichage->LigneSelectionnee2Ligne(ListeArchives, ALigneSelectionnee),
                                                 ligne) &&
         ligne.EstExceptionnel;
}

void TFicheRestaurationBase::ListeArchivesSurSuppression() {
  TypeAffichageRestaurationBase ligne;
  // The conditions are checked again on the current selection, since this handler receives no
  // line. A true result from LireLigneSelectionnee also proves that the model exists, which the
  // refresh below relies on.
  if (!LireLigneSelectionnee(ligne) || !ligne.EstExceptionnel || ligne.StrNomFichierComplet.isEmpty()) return;
  const QString date = TexteDateChoix(ligne.DateHeure);
  QString quoi;
  if (ligne.TypeRestauration == TypeAffichageRestauration::Sauvegarde)
    quoi = Format(FicheBvk_RestaurationBase_RS_LaSauvegardeAvant_S, {date});
  else if (ligne.TypeRestauration == TypeAffichageRestauration::Archive)
    quoi = Format(FicheBvk_RestaurationBase_RS_LArchiveAvant_S, {date});
  else
    return;
  if (MessageConfirmation(Format(FicheBvk_RestaurationBase_RS_ConfirmerSuppression_S, {quoi}), QString()) != mrYes)
    return;
  try {
    if (FServiceInfosFichiersServeur) FServiceInfosFichiersServeur->SupprimerFichier(ligne.StrNomFichierComplet);
  } catch (const Exception& erreur) {
    // Said, and the list is read again anyway: it shows what the server holds.
    MessageAlerte(Format(FicheBvk_RestaurationBase_RS_SuppressionImpossible_S, {erreur.Message()}));
  }
  // The progress window is a convenience: if it cannot be created, the list is reloaded without
  // it.
  IPtr<IProgression> patience;
  try {
    patience = CreerProgressionAffichee(TQzPatienceOptions{QzPOPourcentageProgression},
                                        FicheBvk_RestaurationBase_RS_Rechargement.Texte(), true);
  } catch (const Exception&) {
    patience = nullptr;
  }
  // The selection is dropped before the refresh because line numbers may designate other files
  // afterwards.
  ListeArchives->Grille()->ViderSelection();
  FInfosAffichage->Actualiser(FNomCompletBaseEnMemoire, patience, FGenre);
  if (patience) patience->Masquer();
  RemplirListe();
  // With nothing selected any more, this disables the button and empties the proposed name.
  ListeArchivesSurSelection();
}

// ---- The flows ----

QString ChoisirFichierRestauration(const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                                   const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                   const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRecherche,
                                   const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestion, uint32_t AOptions,
                                   TypeModeAffichageListeRestauration AModeAffichage,
                                   TypeGenreAffichageRestaurationBase AGenre, TypeChoixRestaurationBase& AChoix) {
  // Cleared first, so that the caller holds an empty choice if an exception leaves this function.
  AChoix = {};
  IPtr<IProgression> patience;
  try {
    patience = CreerProgression(TQzPatienceOptions{QzPOInfinie},
                                AGenre == GARB_DernieresBases ? FicheBvk_RestaurationBase_RS_RechercheDernieresBases.Texte()
                                                              : FicheBvk_RestaurationBase_RS_RechercheSauvegardes.Texte());
  } catch (const Exception&) {
    patience = nullptr;
  }
  // Hides the progress window even if Initialiser throws. On the normal path it has already been
  // hidden before the dialog, and this second call comes at the end.
  struct TMasquerPatience {
    IPtr<IProgression> Patience;
    ~TMasquerPatience() {
      if (Patience) Patience->Masquer();
    }
  } masquer{patience};
  if (patience) patience->Afficher();
  const std::unique_ptr<TFicheRestaurationBase> fiche = std::make_unique<TFicheRestaurationBase>();
  fiche->Initialiser(AOptions, AGestionExploitationArchive, AServiceInfosFichiersServeur, AServiceRecherche,
                     AAdminGestion, AModeAffichage, AGenre, patience);
  // Must be hidden before ShowModal, otherwise the progress window would remain displayed along
  // with the modal dialog.
  if (patience) patience->Masquer();
  // A search stopped by the user is taken as giving up, so the partial list is not shown.
  if (!fiche->RechercheInterrompue()) fiche->ShowModal();
  AChoix = fiche->Choix();
  return AChoix.NomFichier;
}

bool RestaurerSauvegardeOuArchive(const IPtr<IGestionExploitationArchive>& AGestionExploitationArchive,
                                  const IPtr<IServiceInfosFichiersServeur>& AServiceInfosFichiersServeur,
                                  const IPtr<IServiceRechercheSauvegardeArchivage>& AServiceRecherche,
                                  const IPtr<IAdminGestionArchivageSauvegarde>& AAdminGestion,
                                  const IPtr<IASUtilFichier>& AUtilFichier, uint32_t AOptionsDemandees,
                                  TypeModeAffichageListeRestauration AModeAffichage, QWidget* AFenetreAGarder) {
  // These three are needed from the start. The search service may be null here, and the file
  // utility is tested only when the name has to be asked.
  if (!AGestionExploitationArchive || !AServiceInfosFichiersServeur || !AAdminGestion) return false;
  // The cast keeps the low 8 bits of the request: 0x102 is passed as 0x02. What comes back
  // replaces the request for the rest of the function.
  const uint32_t options = AGestionExploitationArchive->OptionsPermises(static_cast<uint8_t>(AOptionsDemandees));
  TypeChoixRestaurationBase choix;
  // The renaming bit is removed because the name is asked later through ChoisirNomEnregistrerSous,
  // and the user would otherwise be asked twice.
  ChoisirFichierRestauration(AGestionExploitationArchive, AServiceInfosFichiersServeur, AServiceRecherche,
                             AAdminGestion, options & ~cOptRestauRenommer, AModeAffichage,
                             GARB_SauvegardesEtArchives, choix);
  // Only the opening of a backup or an archive goes further. The option is tested again on the
  // permitted bits, so the choice alone is not enough to change the base.
  if (choix.Action != ARB_Ouvrir || !(options & cOptRestauOuvrir) || choix.NomFichier.isEmpty() ||
      (choix.Genre != GBD_BaseArchive && choix.Genre != GBD_BaseSauvegarde))
    return false;
  QString nomBase;
  try {
    nomBase = AServiceInfosFichiersServeur->NomCompletBaseEnMemoire();
  } catch (const Exception& erreur) {
    // Without the name of the base in service the save-as choice would start from nothing and the outgoing base
    // could not be kept: the failure is said in an error box and nothing is done.
    MessageAlerte(erreur.Message());
    return false;
  }
  // The outgoing base is kept the way the chosen file was made, unless it is not replaced.
  TypesActionAFaireAvant avant =
      choix.Genre == GBD_BaseSauvegarde ? TypesActionAFaireAvant{eAAFA_Sauvegarde} : TypesActionAFaireAvant{eAAFA_Archivage};
  QString nomChoisi;
  if (!AUtilFichier || !AUtilFichier->ChoisirNomEnregistrerSous(false, nomBase, QString(), nomChoisi)) return false;
  // Case is ignored: for "D:\b\lycee.orq", choosing "D:\B\Lycee.orq" replaces the base and keeps
  // the prior backup or archive. Choosing "lycee2.orq" leaves the old file in place, so nothing
  // has to be done beforehand.
  if (nomChoisi.compare(nomBase, Qt::CaseInsensitive) != 0) avant = {};
  if (!AGestionExploitationArchive->ConfirmerArretServeur(QString())) return false;
  // Windows are closed only after this succeeds. A refusal or a failure leaves the user's open
  // dialogs as they were.
  if (!AGestionExploitationArchive->ChangerBaseServeurEnService(choix.NomFichier, nomChoisi, avant)) return false;
  // The main window stays whatever the platform calls it: only the dialogs of the old base go.
  QWidget* garder = AFenetreAGarder ? AFenetreAGarder : FichePrincipale();
  FermerFenetresSecondaires(garder);
  return true;
}

// Keeps the original extension visible inside the name: "lycee.orq" with ".zip" gives
// "lycee(orq).zip". A name without an extension simply receives the new one, as in "lycee.zip".
QString NomArchiveLocaleProposee(const QString& ANomBase, const QString& AExtension) {
  const QString extension = ExtensionNom(ANomBase);
  if (extension.isEmpty()) return ANomBase + AExtension;
  return SansExtension(ANomBase) + Format(u"(%s)%s", {extension.mid(1), AExtension});
}

// The kinds of attached files the user may tick for each product. An unlisted product gets an
// empty set, so nothing is proposed.
TypeFichiersAnnexesArchives FichiersAnnexesProposesArchiveLocale(TypeProduitTalmeo AProduit) {
  TypeFichiersAnnexesArchives proposes{FAA_Photos,     FAA_EnvoiDocumentArchive, FAA_DocumentsJoints,
                                       FAA_JournalEvt, FAA_ImageFondEcran,        FAA_ModelesDocuments};
  switch (AProduit) {
    case ZKV_ORQ: return proposes;
    case ZKV_MERLUNE: return proposes + TypeFichiersAnnexesArchives{FAA_QCM};
    default: return {};
  }
}

// The kinds added without asking, whatever the user ticked. FAA_QCM is imposed for ZKV_ORQ,
// whereas ZKV_MERLUNE offers it as a choice.
TypeFichiersAnnexesArchives FichiersAnnexesAjoutesArchiveLocale(TypeProduitTalmeo AProduit) {
  TypeFichiersAnnexesArchives ajoutes{FAA_FormatImpExp, FAA_SignatureEmail};
  if (AProduit == ZKV_ORQ) ajoutes.Inclure(FAA_QCM);
  if (AProduit == ZKV_MERLUNE || AProduit == ZKV_MERLUNEPRIM) ajoutes.Inclure(FAA_ImagePageEtablissement);
  return ajoutes;
}

// Asks for the archive's name and attached files. Both outputs are written only at the end, so a
// cancelled dialog leaves the caller's values untouched.
bool DemanderNomArchiveLocale(bool AZip, const QString& ANomBase, TypeProduitTalmeo AProduit, QString& ANomFichier,
                              TypeFichiersAnnexesArchives& AFichiersAnnexes, const IPtr<IGUIChoixFichier>& AChoix) {
  const QString extension = AZip ? u".zip"_s : u".archs"_s;
  // Serves both as the proposal and as the variable that receives the answer from either kind of
  // dialog.
  QString nom = NomArchiveLocaleProposee(NomSeulCheminServeur(ANomBase), extension);
  const QString titreFiltre =
      (AZip ? UtilitairesBvk_GUIArchivageBase_RS_FichiersArchives : UtilitairesBvk_GUIArchivageBase_RS_FichiersArchivesSecurisees)
          .Texte();
  const QString titre = UtilitairesBvk_GUIArchivageBase_RS_SauvegarderArchiveSous.Texte();
  TypeFichiersAnnexesArchives choisis;
  // With a file chooser supplied, two questions follow each other, the attached files and then the
  // name, and cancelling the first skips the second. Without one, a single call asks for both.
  if (AChoix) {
    if (!TUtilitaireParametresSauvegarde::ChoisirFichiersAnnexesArchive(FichiersAnnexesProposesArchiveLocale(AProduit),
                                                                        choisis, nullptr) ||
        !AChoix->ChoisirFichierPourSauvegarde(nom, false, titre, QString(), RepertoireCheminServeur(ANomBase),
                                              extension.mid(1),
                                              TypeDefinitionsFiltre({{titreFiltre, extension}}, false)))
      return false;
  } else if (!TUtilitaireParametresSauvegarde::ChoisirFichierArchive(
                 nom, FichiersAnnexesProposesArchiveLocale(AProduit), choisis,
                 titreFiltre + u" (*"_s + extension + u")"_s, extension, QString(), titre,
                 TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing}, nullptr)) {
    return false;
  }
  ANomFichier = nom;
  // The compulsory kinds are joined to the ticked ones only now, so the user never sees them among
  // the choices.
  AFichiersAnnexes = choisis + FichiersAnnexesAjoutesArchiveLocale(AProduit);
  return true;
}

// ---- The backups page's list ----

namespace {

// The page's number is compared with the display modes themselves. A value other than these two,
// including MALR_QM, falls back to the combined MALR_QMORQ display.
TypeModeAffichageListeRestauration ModeDepuisProduitPage(int32_t AProduit) {
  switch (AProduit) {
    case MALR_ORQ: return MALR_ORQ;
    case MALR_QR: return MALR_QR;
    default: return MALR_QMORQ;
  }
}

// Lets the backups page open the restoration flow through an interface. It holds no state of its
// own: the services are fetched from the server at each call, and the object is freed when its
// last reference is released.
class TAfficheurListeSauvegardesArchives : public TObjetInterfacable, public IAfficheurListeSauvegardesArchives {
  ORQ_INTERFACES(TAfficheurListeSauvegardesArchives, TObjetInterfacable, IAfficheurListeSauvegardesArchives)

 public:
  TAfficheurListeSauvegardesArchives() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AfficherListeSauvegardesArchives(TGestionServeurAdministre* AServeur,
                                        const IPtr<IAdminGestionArchivageSauvegarde>& AGestion, QWidget* AOwner,
                                        int32_t AGenre, int32_t AProduit) override {
    // Without an administered server there is nothing to ask for services, so the request ends
    // silently.
    if (!AServeur) return;
    auto* exploitation = AServeur->Assistant<TGestionASExploitationArchive>();
    auto* fichierBase = AServeur->Assistant<TGestionASFichierBase>();
    // AGenre is passed on as the option bits, not as a kind of list, which is fixed inside the
    // flow. The owner's top-level window is the one kept open after a change of base. The result
    // is not used, because the flow shows its own messages.
    try {
      RestaurerSauvegardeOuArchive(
          IPtr<IGestionExploitationArchive>(exploitation), ServiceDuServeur<IServiceInfosFichiersServeur>(AServeur),
          ServiceDuServeur<IServiceRechercheSauvegardeArchivage>(AServeur), AGestion,
          IPtr<IASUtilFichier>(fichierBase), static_cast<uint32_t>(AGenre), ModeDepuisProduitPage(AProduit),
          AOwner ? AOwner->window() : nullptr);
    } catch (const Exception& erreur) {
      // The button's failure, as any failure, in an error box.
      MessageAlerte(erreur.Message());
    }
  }
};

}  // namespace

// Returned as the base interface, so the caller has to ask for IAfficheurListeSauvegardesArchives.
// The class itself stays private to the file.
IPtr<IInterface> CreerAfficheurListeSauvegardesArchives() {
  return IPtr<IInterface>(CreerInterface<TAfficheurListeSauvegardesArchives>()->CommeIInterface());
}
