/*
 * Lets an administrator view and change a server's connection security: the protection level, the
 * address blocks, and which applications may not connect from which addresses. LireParametres
 * copies the server's values into the controls and into FEditions, which holds one set of blocks
 * per kind of address. A user change goes through FModification to SurModificationDonnees, which
 * sends the whole set back; that callback is empty while the page fills itself, so a read never
 * triggers a write. Nothing can be written until a read has succeeded, and a failed read is
 * retried by a timer. MettreAJourAffichage must follow each read.
 */
#include "Console/Pages/FicheParametreSecuriteClientServeur.h"

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// DecrireCelluleBloc picks among these: blue for privileged blocks, red for prohibited ones, green
// for the other kinds.
constexpr TColor CouleurBleueBlocs = RGB(0, 0, 255);
constexpr TColor CouleurRougeBlocs = RGB(255, 0, 0);
constexpr TColor CouleurVerteBlocs = RGB(0, 128, 0);

// The kinds of application of the product that have a panel: bit n of the set for the kind n.
bool AvecGenre(uint32_t AGenres, TypeGenreApplicationTalmeo AGenre) { return (AGenres >> AGenre) & 1u; }

// Word wrap is turned off for short captions, such as those under the track bar, which must stay
// on one line.
QLabel* LibelleSecurite(QWidget* AParent, const QString& ANom, bool ARetour = true) {
  auto* libelle = new QLabel(AParent);
  libelle->setObjectName(ANom);
  libelle->setWordWrap(ARetour);
  return libelle;
}

// Without a valid colour the style sheet is emptied, not left alone: this is what takes the red
// off a label when the level moves away from "Désactivé".
void StyleLibelle(QLabel* ALabel, bool AGras, const QColor& ACouleur = QColor()) {
  QFont police = ALabel->font();
  police.setBold(AGras);
  ALabel->setFont(police);
  ALabel->setStyleSheet(ACouleur.isValid() ? u"color: %1"_s.arg(ACouleur.name()) : QString());
}

// The single column of a block list fills the list's width. The list's width, not its grid's: the grid is only as
// wide as its columns, so a column sized after it would never grow.
class TRemplissageColonneBlocs : public QObject {
 public:
  // The list is the parent of the filter, so the filter is deleted with it and FListe needs no
  // check.
  explicit TRemplissageColonneBlocs(TQzSkinListe* AListe) : QObject(AListe), FListe(AListe) {}
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    // The grid and its column may not exist yet when a resize arrives. With 200 pixels available
    // the column gets 198; below 62 it stays at 60.
    if (AEvenement->type() == QEvent::Resize && FListe->Grille() && FListe->Grille()->ColCount() > 0)
      FListe->Grille()->SetColWidths(0, std::max(60, FListe->LargeurDisponiblePourColonne(0) - 2));
    // The event is let through, so the list still performs its own resize.
    return false;
  }

 private:
  TQzSkinListe* FListe;
};

}  // namespace

// The single column of every block list: its cells and title drawn by the page.
class TInfoColonneListeCommune : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneListeCommune, TQzInfoColonneClientGraphique)

 public:
  // Both pointers are borrowed. The page is asked for the blocks at each drawing, so the column
  // holds no copy that could become stale.
  TInfoColonneListeCommune(TFicheParametreSecuriteClientServeur* AFiche, TQzSkinListe* AListe)
      : FFiche(AFiche), FListe(AListe) {}

  // The kind of address is asked from the page at drawing time, because one of the lists changes
  // kind with the mode. Subtracting the fixed rows turns a grid row into a block index: with two
  // fixed rows, row 2 is block 0.
  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState) override {
    ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
    if (!canvas) return;
    const TypeCelluleBlocIp cellule =
        FFiche->DecrireCelluleBloc(FFiche->ValeurListe(FListe), ARow - ORQStringList->FixedRows());
    // A row without a block has no text and is left as the grid painted it.
    if (cellule.Texte.isEmpty()) return;
    const TGardeCanevas garde(*canvas);
    canvas->Font.Style = TFontStyles{TFontStyle::fsBold};
    canvas->Font.Color = cellule.Couleur;
    canvas->Brush.Style = TBrushStyle::bsClear;
    TRect texte = ARect;
    texte.Left += 3;
    DessinerTexteAligne(*canvas, texte, cellule.Texte, 0, OptionTexteUneLigne, clNone);
  }
  void DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) override {
    ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
    if (!canvas) return;
    const TGardeCanevas garde(*canvas);
    canvas->Font.Style = TFontStyles{TFontStyle::fsBold};
    canvas->Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(*canvas, ARect, EditionBlocsIp_RS_BlocsIp.Texte(), AlignCentreH, OptionTexteUneLigne, clNone);
  }
  // The row is turned into a block index as for drawing: with two fixed rows, row 2 edits block 0,
  // and row 1 gives -1, the index that the plus button passes to add a block. The fallback of 2
  // must stay equal to the count set in CreerListeBlocs.
  void AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuer) override {
    // The dialog edits the block; no in-place edit follows.
    AContinuer = false;
    const int32_t fixes = ORQStringList ? ORQStringList->FixedRows() : 2;
    FFiche->EditerBloc(FFiche->ValeurListe(FListe), ARow - fixes);
  }

 private:
  TFicheParametreSecuriteClientServeur* FFiche;
  TQzSkinListe* FListe;
};

// Gives the four lines of text that describe a level from 1 to 4. Any other level gives empty
// texts, and ChangerLeNiveauDeSecurite tests the empty title to leave its labels alone. The
// durations, attempts and limits shown, such as 200, 100 and 50, are fixed texts here and not
// values read from the server, so they must be kept in step with what the server applies.
TypeTextesNiveauSecurite TextesNiveauSecurite(int32_t ANiveau) {
  const QString protection = FrameCP_ParametreSecuriteClientServeur_RS_Protection.Texte() + u' ';
  const QString limitation = FrameCP_ParametreSecuriteClientServeur_RS_Limitation.Texte();
  switch (ANiveau) {
    case 1:
      return {FrameCP_ParametreSecuriteClientServeur_RS_Desactive, FrameCP_ParametreSecuriteClientServeur_RS_AucuneProtection,
              FrameCP_ParametreSecuriteClientServeur_RS_AucuneJournalisation,
              FrameCP_ParametreSecuriteClientServeur_RS_AucuneLimitation};
    case 2:
      return {FrameCP_ParametreSecuriteClientServeur_RS_NiveauFaible,
              protection + FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Min5Essais.Texte(),
              FrameCP_ParametreSecuriteClientServeur_RS_Journalisation30, limitation + u" (200)"_s};
    case 3:
      return {FrameCP_ParametreSecuriteClientServeur_RS_NiveauMoyen,
              protection + FrameCP_ParametreSecuriteClientServeur_RS_Blocage1Min3Essais.Texte(),
              FrameCP_ParametreSecuriteClientServeur_RS_Journalisation30, limitation + u" (100)"_s};
    case 4:
      return {FrameCP_ParametreSecuriteClientServeur_RS_NiveauEleve,
              protection + FrameCP_ParametreSecuriteClientServeur_RS_Blocage5Min3Essais.Texte(),
              FrameCP_ParametreSecuriteClientServeur_RS_Journalisation10, limitation + u" (50)"_s};
    default: return {};
  }
}

// Pair i belongs to the check box at index i of FCasesInterdiction, for reading as for writing, so
// the order here must match the indices given in Construire. The first member is the application
// refused, the second the list of addresses it is refused from. For example index 4 forbids the
// client from the HTTP server's addresses, and its box is CheckBoxPointNetInterdireClient. Indices
// 0 to 3 all concern the data server's addresses.
const std::array<TypeInterdictionAffichee, 8>& TFicheParametreSecuriteClientServeur::InterdictionsAffichees() {
  // The client application is the administration-and-client kind of the prohibition table.
  static const std::array<TypeInterdictionAffichee, 8> interdictions = {{
      {GP_AdminClientControleur, GP_Serveur},
      {GP_ServeurHttp, GP_Serveur},
      {GP_ServiceWeb, GP_Serveur},
      {GP_ClientEchangeData, GP_Serveur},
      {GP_AdminClientControleur, GP_ServeurHttp},
      {GP_AdminClientControleur, GP_Relais},
      {GP_AdminClientControleur, GP_ServiceWeb},
      {GP_AdminClientControleur, GP_ClientEchangeData},
  }};
  return interdictions;
}

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FicheParametreSecuriteClientServeur"_s);
  Construire();
}

// The child widgets are deleted by the base class after this body, when the members of the page
// are already gone. Emptying the callbacks first keeps a late deletion event or change from
// reaching the page or the server.
TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() {
  FModification = nullptr;
  for (const auto& [liste, valeur] : FListes) liste->SurSuppressionEvt = nullptr;
}

// Builds one block list and wires its creation, deletion, hint and drag callbacks to the page. The
// callbacks do not capture AValeur: they ask ValeurListe when they run, since the list of
// controlled addresses becomes the list of prohibited ones when the mode changes.
TQzSkinListe* TFicheParametreSecuriteClientServeur::CreerListeBlocs(QWidget* AParent, const QString& ANom,
                                                                    TypeParametreSecuriteClientServeur AValeur) {
  auto* liste = new TQzSkinListe(AParent);
  liste->setObjectName(ANom);
  liste->SetAvecBouton(TypeBoutonInterne::bExport, false);
  liste->SetScrollBars(TScrollStyle::ssVertical);
  TOrqOptions options = liste->OrqOptions();
  options.Inclure(TOrqOption::AvecCreation);
  options.Inclure(TOrqOption::AvecSuppression);
  options.Inclure(TOrqOption::AvecModification);
  liste->SetOrqOptions(options);
  // The blocks start at row 2, so the block index is the row less 2. Callers read this count back
  // with FixedRows rather than repeat it, save for the fallback in AppliquerProcedureEdition.
  liste->SetFixedRows(2);
  liste->Grille()->SetLibellesCreation(EditionBlocsIp_RS_AjouterBlocIp.Texte(), EditionBlocsIp_RS_AjouterBlocIp.Texte());
  Creer<TInfoColonneListeCommune>(this, liste)->CreateTitre(liste, TObjetsParClasse{}, u"BlocIp"_s,
                                                            EditionBlocsIp_RS_BlocsIp.Texte(),
                                                            EditionBlocsIp_RS_BlocsIp.Texte(), 100,
                                                            EditionBlocsIp_RS_BlocsIp.Texte());
  liste->SetAvecBouton(TypeBoutonInterne::bPlus, true);
  liste->OnBoutonPlusClick = [this, liste](QObject*) {
    // The index -1 stands for a block to create.
    ExecuterDansSaisie([this, liste] { EditerBloc(ValeurListe(liste), -1); });
  };
  liste->SurSuppressionEvt = [this, liste](QObject*) {
    ExecuterDansSaisie([this, liste] {
      // The first selected line, numbered from 1 for the first block.
      SupprimerBloc(ValeurListe(liste), liste->Grille()->GetLigneSelectionnee(1) - 1);
    });
  };
  // Every block tells its addresses in full, even when its text fits; the title cell names the column.
  liste->ShowHintTitre = true;
  liste->SurAccederHint = [this, liste](QObject*, int32_t, int32_t ALigne, const QString&, int32_t&) {
    return HintBloc(ValeurListe(liste), ALigne - 1);
  };
  liste->SurForcerHint = [](QObject*, int32_t, const QString&) { return true; };
  // A dragged line carries its block's text; the creation line and the lines after the blocks carry none.
  liste->OnDragTitle = [this, liste](QObject*, int32_t, int32_t ARow) {
    return DecrireCelluleBloc(ValeurListe(liste), ARow - liste->FixedRows()).Texte;
  };
  liste->setMinimumHeight(70);
  liste->installEventFilter(new TRemplissageColonneBlocs(liste));
  // MettreAJourNombreLignes, ValeurListe and the destructor walk FListes: a list left out of it
  // would never get its rows.
  FListes.append({liste, AValeur});
  return liste;
}

// Creates the widgets and layouts of the three sheets, then connects the events last, so that the
// values set on the way are heard by nobody. Most captions are left to InitialiserAffichage. The
// object names are set on the widgets one by one, and the tab order on screen follows the order of
// the addTab calls, whose indices 0 and 1 are tested in ChoisirOnglet and Actualiser.
void TFicheParametreSecuriteClientServeur::Construire() {
  OrqPanelTitre = new TQzPanelTitre(this);
  OrqPanelTitre->setObjectName(u"OrqPanelTitre"_s);
  PageControlSecurite = new TQzPageControl(this);
  PageControlSecurite->setObjectName(u"PageControlSecurite"_s);
  TabSheetTouteConnexion = new QWidget;
  TabSheetTouteConnexion->setObjectName(u"TabSheetTouteConnexion"_s);
  TabSheetVoirLesConnexions = new QWidget;
  TabSheetVoirLesConnexions->setObjectName(u"TabSheetVoirLesConnexions"_s);
  TabSheetJournalEvenements = new QWidget;
  TabSheetJournalEvenements->setObjectName(u"TabSheetJournalEvenements"_s);
  PageControlSecurite->addTab(TabSheetTouteConnexion, FrameCP_ParametreSecuriteClientServeur_RS_GestionAdresses.Texte());
  PageControlSecurite->addTab(TabSheetVoirLesConnexions, FrameCP_ParametreSecuriteClientServeur_RS_VoirConnexions.Texte());
  PageControlSecurite->addTab(TabSheetJournalEvenements, FrameCP_ParametreSecuriteClientServeur_RS_JournalSecurite.Texte());

  // The level.
  // The level is the first sheet's own: hidden on the other sheets, it leaves the tabs where they are.
  GroupBoxNiveauSecurite = new QGroupBox(TabSheetTouteConnexion);
  GroupBoxNiveauSecurite->setObjectName(u"GroupBoxNiveauSecurite"_s);
  LabelTitreTexteNiveauSecurite = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelTitreTexteNiveauSecurite"_s);
  LabelProtectionDesIdentifiants = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelProtectionDesIdentifiants"_s);
  LabeljournalisationSaturation = LibelleSecurite(GroupBoxNiveauSecurite, u"LabeljournalisationSaturation"_s);
  LabelLimitationDuNombreDeTentative =
      LibelleSecurite(GroupBoxNiveauSecurite, u"LabelLimitationDuNombreDeTentative"_s);
  TrackBarNiveauSecurite = new TQzTrackBar(GroupBoxNiveauSecurite);
  TrackBarNiveauSecurite->setObjectName(u"TrackBarNiveauSecurite"_s);
  // What a screen reader says of the track bar.
  TrackBarNiveauSecurite->setAccessibleName(u"Niveau de sécurité"_s);
  // These bounds match the cases of TextesNiveauSecurite and the four captions of the scale. They
  // also bound any value set later: 0, used when nothing was read, puts the bar at 1.
  TrackBarNiveauSecurite->setRange(1, 4);
  TrackBarNiveauSecurite->setPageStep(1);
  TrackBarNiveauSecurite->setTickPosition(QSlider::TicksBelow);
  TrackBarNiveauSecurite->setTickInterval(1);
  LabelTexteNiveauDesactive = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelTexteNiveauDesactive"_s, false);
  LabelTexteNiveauFaible = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelTexteNiveauFaible"_s, false);
  LabelTexteNiveauMoyen = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelTexteNiveauMoyen"_s, false);
  LabelTexteNiveauEleve = LibelleSecurite(GroupBoxNiveauSecurite, u"LabelTexteNiveauEleve"_s, false);
  auto* echelle = new QHBoxLayout;
  // The stretches between the captions spread them over the width of the bar, the first at its
  // left end and the last at its right end.
  echelle->addWidget(LabelTexteNiveauDesactive);
  echelle->addStretch(1);
  echelle->addWidget(LabelTexteNiveauFaible);
  echelle->addStretch(1);
  echelle->addWidget(LabelTexteNiveauMoyen);
  echelle->addStretch(1);
  echelle->addWidget(LabelTexteNiveauEleve);
  auto* curseur = new QVBoxLayout;
  curseur->addWidget(TrackBarNiveauSecurite);
  curseur->addLayout(echelle);
  auto* textes = new QVBoxLayout;
  textes->setSpacing(1);
  textes->addWidget(LabelTitreTexteNiveauSecurite);
  textes->addWidget(LabelProtectionDesIdentifiants);
  textes->addWidget(LabeljournalisationSaturation);
  textes->addWidget(LabelLimitationDuNombreDeTentative);
  auto* niveau = new QHBoxLayout(GroupBoxNiveauSecurite);
  niveau->setContentsMargins(8, 4, 8, 4);
  niveau->addLayout(curseur, 2);
  niveau->addSpacing(12);
  niveau->addLayout(textes, 5);

  // The addresses.
  QzSkinGroupBoxAdressesIP = new QGroupBox(TabSheetTouteConnexion);
  QzSkinGroupBoxAdressesIP->setObjectName(u"QzSkinGroupBoxAdressesIP"_s);
  LabelAvertissementParametresIncoherents =
      LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelAvertissementParametresIncoherents"_s);
  RadioButtonInterdireParDefaut = new TQzRadioButton(QzSkinGroupBoxAdressesIP);
  RadioButtonInterdireParDefaut->setObjectName(u"RadioButtonInterdireParDefaut"_s);
  RadioButtonControlerParDefaut = new TQzRadioButton(QzSkinGroupBoxAdressesIP);
  RadioButtonControlerParDefaut->setObjectName(u"RadioButtonControlerParDefaut"_s);
  // A mode is checked from the start because the page keeps no field for it: ValeurListe and
  // MettreAJourAffichage read it from these buttons.
  RadioButtonInterdireParDefaut->SetCheckedSansEvenement(true);
  LabelInfoFonctionnementMode = LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelInfoFonctionnementMode"_s);
  LabelAdressesPrivilegiees = LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelAdressesPrivilegiees"_s);
  LabelInfoPrivilegiees = LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelInfoPrivilegiees"_s);
  ListeAdressesPrivilegieesClient = CreerListeBlocs(QzSkinGroupBoxAdressesIP, u"ListeAdressesPrivilegieesClient"_s,
                                                    ParametreSecurite_AdressePrivilegiee);
  LabelAdressesControlees = LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelAdressesControlees"_s);
  LabelInfoControlees = LibelleSecurite(QzSkinGroupBoxAdressesIP, u"LabelInfoControlees"_s);
  // The kind given here is the one of the starting mode. ValeurListe does not use it for this list
  // and decides from the mode instead.
  ListeAdressesControleesOuInterditesClient =
      CreerListeBlocs(QzSkinGroupBoxAdressesIP, u"ListeAdressesControleesOuInterditesClient"_s,
                      ParametreSecurite_AdresseControlee);
  // One mode above the other: side by side, their captions do not fit the group at the page's width in a window of
  // 800 pixels.
  auto* modes = new QVBoxLayout;
  modes->setSpacing(2);
  modes->addWidget(RadioButtonInterdireParDefaut);
  modes->addWidget(RadioButtonControlerParDefaut);
  auto* privilegiees = new QVBoxLayout;
  privilegiees->addWidget(LabelAdressesPrivilegiees);
  privilegiees->addWidget(LabelInfoPrivilegiees);
  privilegiees->addWidget(ListeAdressesPrivilegieesClient, 1);
  auto* controlees = new QVBoxLayout;
  controlees->addWidget(LabelAdressesControlees);
  controlees->addWidget(LabelInfoControlees);
  controlees->addWidget(ListeAdressesControleesOuInterditesClient, 1);
  // Each list reads, for a screen reader, the label above it, whose text follows the mode.
  LabelAdressesPrivilegiees->setBuddy(ListeAdressesPrivilegieesClient->Grille());
  LabelAdressesControlees->setBuddy(ListeAdressesControleesOuInterditesClient->Grille());
  auto* listes = new QHBoxLayout;
  listes->addLayout(privilegiees, 1);
  listes->addLayout(controlees, 1);
  auto* adresses = new QVBoxLayout(QzSkinGroupBoxAdressesIP);
  adresses->setContentsMargins(6, 4, 6, 4);
  adresses->addLayout(modes);
  adresses->addWidget(LabelInfoFonctionnementMode);
  adresses->addWidget(LabelAvertissementParametresIncoherents);
  adresses->addLayout(listes, 1);

  // The applications.
  GroupBoxAdresseApplications = new QGroupBox(TabSheetTouteConnexion);
  GroupBoxAdresseApplications->setObjectName(u"GroupBoxAdresseApplications"_s);
  CheckBoxAdresseApplication = new TQzCheckBox(GroupBoxAdresseApplications);
  CheckBoxAdresseApplication->setObjectName(u"CheckBoxAdresseApplication"_s);
  auto* dispositionApplications = new QVBoxLayout(GroupBoxAdresseApplications);
  dispositionApplications->setContentsMargins(6, 4, 6, 4);
  dispositionApplications->addWidget(CheckBoxAdresseApplication);
  // The panels of the applications scroll when the page is too short for all of them, each list keeping its height.
  auto* defilement = new QScrollArea(GroupBoxAdresseApplications);
  defilement->setObjectName(u"DefilementApplications"_s);
  defilement->setFrameShape(QFrame::NoFrame);
  // No Tab stop of its own, unnamed for a screen reader: Tab goes to its lists and boxes, which it scrolls into view.
  defilement->setFocusPolicy(Qt::NoFocus);
  // The inner widget takes the width of the view, so the panels shrink or grow with the group and
  // scroll vertically only.
  defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  defilement->setWidgetResizable(true);
  defilement->viewport()->setAutoFillBackground(false);
  auto* panneaux = new QWidget;
  panneaux->setObjectName(u"PanneauxApplications"_s);
  panneaux->setAutoFillBackground(false);
  auto* applications = new QVBoxLayout(panneaux);
  applications->setContentsMargins(0, 0, 0, 0);
  defilement->setWidget(panneaux);
  dispositionApplications->addWidget(defilement, 1);
  // Adds one application's panel, a label above its block list, and returns it so that the caller
  // can put check boxes beneath the list. The label and the list are written into the members
  // passed by reference. The panels appear in the order of the calls, and the list takes the spare
  // height because the boxes are added without a stretch.
  const auto panneau = [&](const QString& ANom, QLabel*& ALabel, const QString& ANomLabel, TQzSkinListe*& AListe,
                           const QString& ANomListe, TypeParametreSecuriteClientServeur AValeur) {
    auto* panel = new QWidget(panneaux);
    panel->setObjectName(ANom);
    ALabel = LibelleSecurite(panel, ANomLabel);
    AListe = CreerListeBlocs(panel, ANomListe, AValeur);
    ALabel->setBuddy(AListe->Grille());
    auto* disposition = new QVBoxLayout(panel);
    disposition->setContentsMargins(0, 2, 0, 2);
    disposition->addWidget(ALabel);
    disposition->addWidget(AListe, 1);
    applications->addWidget(panel, 1);
    return panel;
  };
  // AIndice is the position of the box's pair in InterdictionsAffichees. The indices 0 to 7 must
  // each be used once: the loops over FCasesInterdiction use the pointers without testing them.
  const auto caseInterdiction = [&](QWidget* AParent, const QString& ANom, int32_t AIndice) {
    auto* caseACocher = new TQzCheckBox(AParent);
    caseACocher->setObjectName(ANom);
    FCasesInterdiction[static_cast<size_t>(AIndice)] = caseACocher;
    return caseACocher;
  };
  PanelServeur = panneau(u"PanelServeur"_s, LabelAutoriserServeur, u"LabelAutoriserServeur"_s,
                         ListeIPServeurAutorisees, u"ListeIPServeurAutorisees"_s, ParametreSecurite_AdresseServeur);
  // The data server's addresses can be refused to four applications, hence a sub-panel with its
  // own heading; the other panels have a single box, for the client.
  auto* interdirePour = new QWidget(PanelServeur);
  interdirePour->setObjectName(u"PanelServeurInterdirePour"_s);
  LabelInterdireCesAdressesPour = LibelleSecurite(interdirePour, u"LabelInterdireCesAdressesPour"_s, false);
  auto* grilleCases = new QGridLayout(interdirePour);
  grilleCases->setContentsMargins(0, 0, 0, 0);
  // One application a line: two a line do not fit the group's width in a window of 800 pixels.
  grilleCases->setVerticalSpacing(2);
  grilleCases->addWidget(LabelInterdireCesAdressesPour, 0, 0);
  grilleCases->addWidget(caseInterdiction(interdirePour, u"CheckBoxServeurInterdireClient"_s, 0), 1, 0);
  grilleCases->addWidget(caseInterdiction(interdirePour, u"CheckBoxServeurInterdireServeurhttp"_s, 1), 2, 0);
  grilleCases->addWidget(caseInterdiction(interdirePour, u"CheckBoxServeurInterdireServiceWeb"_s, 2), 3, 0);
  grilleCases->addWidget(caseInterdiction(interdirePour, u"CheckBoxServeurInterdireEchangeData"_s, 3), 4, 0);
  PanelServeur->layout()->addWidget(interdirePour);
  PanelServeurHttp = panneau(u"PanelServeurHttp"_s, LabelAutoriserPointNet, u"LabelAutoriserPointNet"_s,
                             ListeIPPointNetAutorisees, u"ListeIPPointNetAutorisees"_s,
                             ParametreSecurite_AdresseServeurHttp);
  PanelServeurHttp->layout()->addWidget(caseInterdiction(PanelServeurHttp, u"CheckBoxPointNetInterdireClient"_s, 4));
  PanelRelais = panneau(u"PanelRelais"_s, LabelAutoriserRelais, u"LabelAutoriserRelais"_s, ListeIPRelaisAutorisees,
                        u"ListeIPRelaisAutorisees"_s, ParametreSecurite_AdresseRelais);
  PanelRelais->layout()->addWidget(caseInterdiction(PanelRelais, u"CheckBoxRelaisInterdireClient"_s, 5));
  PanelServiceWeb = panneau(u"PanelServiceWeb"_s, LabelAutoriserServiceWeb, u"LabelAutoriserServiceWeb"_s,
                            ListeIPServiceWebAutorisees, u"ListeIPServiceWebAutorisees"_s,
                            ParametreSecurite_AdresseServiceWeb);
  PanelServiceWeb->layout()->addWidget(caseInterdiction(PanelServiceWeb, u"CheckBoxServiceWebInterdireClient"_s, 6));
  PanelEchangeData = panneau(u"PanelEchangeData"_s, LabelAutoriserEchangeData, u"LabelAutoriserEchangeData"_s,
                             ListeIPEchangeDataAutorisees, u"ListeIPEchangeDataAutorisees"_s,
                             ParametreSecurite_AdresseClientEchangeData);
  PanelEchangeData->layout()->addWidget(
      caseInterdiction(PanelEchangeData, u"CheckBoxEchangeDataInterdireClient"_s, 7));

  auto* haut = new QHBoxLayout;
  // The applications' group keeps room for its captions and its scroll bar at the page's width in a window of 800
  // pixels.
  haut->addWidget(QzSkinGroupBoxAdressesIP, 3);
  haut->addWidget(GroupBoxAdresseApplications, 2);
  auto* feuille = new QVBoxLayout(TabSheetTouteConnexion);
  feuille->setContentsMargins(4, 4, 4, 4);
  feuille->addWidget(GroupBoxNiveauSecurite);
  feuille->addLayout(haut, 1);

  FPanneau = new TFrameCP_PanneauControleSecuriteClientServeur(TabSheetVoirLesConnexions);
  auto* connexions = new QVBoxLayout(TabSheetVoirLesConnexions);
  connexions->setContentsMargins(0, 0, 0, 0);
  connexions->addWidget(FPanneau);
  // This sheet gets an empty layout here; Initialiser puts the journal in it when there is a
  // factory to make one.
  new QVBoxLayout(TabSheetJournalEvenements);
  TabSheetJournalEvenements->layout()->setContentsMargins(0, 0, 0, 0);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(2);
  disposition->addWidget(OrqPanelTitre);
  disposition->addWidget(PageControlSecurite, 1);

  // Every user change goes through the modification callback, empty while the page is filled.
  QObject::connect(TrackBarNiveauSecurite, &QSlider::valueChanged, this, [this](int) { ChangerLeNiveauDeSecurite(); });
  CheckBoxAdresseApplication->OnClick = [this](QObject*) { AppelerModification(); };
  for (TQzCheckBox* caseACocher : FCasesInterdiction) caseACocher->OnClick = [this](QObject*) { AppelerModification(); };
  RadioButtonInterdireParDefaut->OnClick = [this](QObject*) { AppelerModification(); };
  RadioButtonControlerParDefaut->OnClick = [this](QObject*) { AppelerModification(); };
  // A tab chosen by the user and one chosen by code both arrive here, so the work tied to a sheet
  // is done in ChoisirOnglet alone.
  QObject::connect(PageControlSecurite, &QTabWidget::currentChanged, this, [this](int AIndex) { ChoisirOnglet(AIndex); });
  // ChoisirOnglet also calls this callback directly, without testing it, so it must be set before
  // the second sheet can be shown. FCache is read at the time of the call, since Initialiser sets
  // it after this construction.
  FPanneau->SurDemandeRafraichissement = [this] {
    if (FCache) {
      try {
        FCache->Actualiser();
      } catch (const Exception&) {
        // The server went away: the panel shows what the cache last held.
      }
    }
    FPanneau->LireCache(FCache);
  };
  FPanneau->SurDemandeDeblocage = [this] {
    if (FCache) FCache->EffacerBlackList();
  };
  // The timer fires once per start. LireParametres or Relire starts it again as long as nothing
  // has been read, so a slow attempt never has a second one queued behind it.
  FRelecture = new QTimer(this);
  FRelecture->setSingleShot(true);
  FRelecture->setInterval(1000);
  QObject::connect(FRelecture, &QTimer::timeout, this, [this] { Relire(); });
}

// Gives the page its server and its context, then fills it. The cache is held by a plain pointer
// that the page never deletes, so it must stay valid as long as the page can use it; a null cache
// is accepted and leaves the page read-only.
void TFicheParametreSecuriteClientServeur::Initialiser(TGestionCacheParametresSecurite* ACache,
                                                       const IPtr<IInformationApplication>& AInformation,
                                                       const IPtr<IInterface>& ASessionsHttp,
                                                       const IPtr<IAttente>& AAttente, uint32_t AGenresApplication,
                                                       const QString& AAideTitre, int32_t AOptions) {
  FCache = ACache;
  FInformation = AInformation;
  FSessionsHttp = ASessionsHttp;
  FAttente = AAttente;
  FGenresApplication = AGenresApplication;
  FAideTitre = AAideTitre;
  FOptions = AOptions;
  // The journal is made once, even if the page is initialised again. Without a factory, or if it
  // returns nothing, the sheet stays empty.
  if (FabriqueJournal && !FJournal) {
    FJournal = FabriqueJournal(TabSheetJournalEvenements);
    if (FJournal) TabSheetJournalEvenements->layout()->addWidget(FJournal);
  }
  InitialiserAffichage();
}

// Sets the captions, shows the panels that the product has, then reads the server. The order
// matters at the end: the reading fills the controls, the display follows from them, and the
// modification callback is installed once both are done.
void TFicheParametreSecuriteClientServeur::InitialiserAffichage() {
  OrqPanelTitre->SetCaption(u' ' + FrameCP_ParametreSecuriteClientServeur_RS_Titre.Texte());
  OrqPanelTitre->SetIdentifiantAide(FAideTitre);
  GroupBoxNiveauSecurite->setTitle(FrameCP_ParametreSecuriteClientServeur_RS_NiveauControle.Texte());
  LabelTexteNiveauDesactive->setText(FrameCP_ParametreSecuriteClientServeur_RS_Desactive);
  LabelTexteNiveauFaible->setText(FrameCP_ParametreSecuriteClientServeur_RS_Faible);
  LabelTexteNiveauMoyen->setText(FrameCP_ParametreSecuriteClientServeur_RS_Moyen);
  LabelTexteNiveauEleve->setText(FrameCP_ParametreSecuriteClientServeur_RS_Eleve);
  // The boxes 4 to 7 each stand alone in a panel and share one caption that says what they forbid.
  // The boxes 0 to 3 follow a common heading, so their captions name just the application.
  for (int32_t i = 4; i < 8; ++i)
    FCasesInterdiction[static_cast<size_t>(i)]->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_InterdireClient);
  FCasesInterdiction[0]->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_ClientTessel);
  FCasesInterdiction[1]->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_TesselNet);
  FCasesInterdiction[2]->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_ServiceWebTessel);
  FCasesInterdiction[3]->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_TesselData);
  RadioButtonInterdireParDefaut->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_InterdireTout);
  RadioButtonControlerParDefaut->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_ControlerTout);
  LabelAdressesPrivilegiees->setText(FrameCP_ParametreSecuriteClientServeur_RS_AdressesPrivilegiees);
  LabelInfoPrivilegiees->setText(FrameCP_ParametreSecuriteClientServeur_RS_InfoPrivilegiees);
  CheckBoxAdresseApplication->SetCaption(FrameCP_ParametreSecuriteClientServeur_RS_FiltrageApplications);
  LabelInterdireCesAdressesPour->setText(FrameCP_ParametreSecuriteClientServeur_RS_InterdirePour.Texte() + u" :"_s);
  StyleLibelle(LabelTitreTexteNiveauSecurite, true);
  StyleLibelle(LabelAdressesPrivilegiees, true);
  StyleLibelle(LabelAdressesControlees, true);
  // StyleLibelle takes labels only, so these buttons get their bold font here.
  for (QWidget* gras : std::initializer_list<QWidget*>{RadioButtonInterdireParDefaut, RadioButtonControlerParDefaut,
                                                       CheckBoxAdresseApplication}) {
    QFont police = gras->font();
    police.setBold(true);
    gras->setFont(police);
  }

  // A hidden panel keeps its blocks and its boxes: they are still read, and SurModificationDonnees
  // sends them back unchanged. Hiding therefore loses no setting of the server.
  PanelServeur->setVisible(AvecGenre(FGenresApplication, GAT_ServeurDonnees));
  PanelServeurHttp->setVisible(AvecGenre(FGenresApplication, GAT_ServeurHttp));
  PanelRelais->setVisible(AvecGenre(FGenresApplication, GAT_Relais));
  PanelServiceWeb->setVisible(AvecGenre(FGenresApplication, GAT_ServiceWeb));
  PanelEchangeData->setVisible(AvecGenre(FGenresApplication, GAT_ClientEchangeData));
  // With none of these five kinds, the whole group goes, filter box included, and leaves its width
  // to the addresses.
  const bool avecApplications =
      AvecGenre(FGenresApplication, GAT_ServeurDonnees) || AvecGenre(FGenresApplication, GAT_ServeurHttp) ||
      AvecGenre(FGenresApplication, GAT_Relais) || AvecGenre(FGenresApplication, GAT_ServiceWeb) ||
      AvecGenre(FGenresApplication, GAT_ClientEchangeData);
  GroupBoxAdresseApplications->setVisible(avecApplications);
  CheckBoxAdresseApplication->setVisible(avecApplications);

  // Without application information the general wording is used, and the relay's label below gets
  // an empty product name.
  const bool planning = FInformation && FInformation->GetProduit() == ZKV_ORQ;
  LabelAutoriserPointNet->setText(planning ? FrameCP_ParametreSecuriteClientServeur_RS_AutoriserTesselNet
                                           : FrameCP_ParametreSecuriteClientServeur_RS_AutoriserNet);
  LabelAutoriserServiceWeb->setText(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserServiceWeb);
  LabelAutoriserEchangeData->setText(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserEchangeData);
  LabelAutoriserRelais->setText(Format(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserRelais_S,
                                       {FInformation ? FInformation->GetNomProduit() : QString()}));
  LabelAutoriserServeur->setText(FrameCP_ParametreSecuriteClientServeur_RS_AutoriserServeur);

  // Provisional texts: LireParametres, called below, replaces them with those of the level read or
  // with the reason why none was.
  const TypeTextesNiveauSecurite provisoire = TextesNiveauSecurite(3);
  LabelTitreTexteNiveauSecurite->setText(provisoire.Titre);
  LabelProtectionDesIdentifiants->setText(u"- "_s + provisoire.Protection);
  LabeljournalisationSaturation->setText(u"- "_s + provisoire.Journalisation);
  LabelLimitationDuNombreDeTentative->setText(u"- "_s + provisoire.Limitation);

  LabelAvertissementParametresIncoherents->setText(FrameCP_ParametreSecuriteClientServeur_RS_ParametresIncoherents);
  StyleLibelle(LabelAvertissementParametresIncoherents, true, QColor(Qt::red));
  LabelAvertissementParametresIncoherents->hide();
  PageControlSecurite->setCurrentIndex(0);
  LireParametres();
  MettreAJourAffichage();
  // Installed last, so that a first filling cannot send anything. Later readings take the callback
  // away themselves while they work.
  FModification = [this] { SurModificationDonnees(); };
}

// A reading replaces the controls and the blocks, so it would overwrite what the user is entering:
// during an entry the refresh is dropped, not postponed.
void TFicheParametreSecuriteClientServeur::Actualiser() {
  if (TSingletonGestionSaisies::EstEnSaisie()) return;
  LireParametres();
  MettreAJourAffichage();
  // The tab does not change, so no signal would come: the connections sheet is refreshed by a
  // direct call.
  if (PageControlSecurite->currentIndex() == 1) ChoisirOnglet(1);
}

// The kind of address is the index into FEditions, the same as in the Listes of the block set
// exchanged with the server. The modulo keeps the index within the array whatever the value.
const TypeEditionBlocsIp& TFicheParametreSecuriteClientServeur::Edition(TypeParametreSecuriteClientServeur AListe) const {
  return FEditions[static_cast<size_t>(AListe) % FEditions.size()];
}

// Says which set of blocks a list shows at this moment. When unknown addresses are forbidden by
// default, the second list shows the controlled addresses; when they are controlled by default, it
// shows the prohibited ones. Each set has its own entry in FEditions, so changing the mode
// switches the view and loses neither set. A list that was not registered falls back on the client
// addresses.
TypeParametreSecuriteClientServeur TFicheParametreSecuriteClientServeur::ValeurListe(TQzSkinListe* AListe) const {
  if (AListe == ListeAdressesControleesOuInterditesClient)
    return RadioButtonControlerParDefaut->Checked() ? ParametreSecurite_AdresseInterdite
                                                    : ParametreSecurite_AdresseControlee;
  for (const auto& [liste, valeur] : FListes)
    if (liste == AListe) return valeur;
  return ParametreSecurite_AdresseClient;
}

// The text and colour of a block, from its index counted from 0. With three blocks, the indices -1
// and 3 give an empty cell, which the column does not draw and which a drag carries as empty text.
// The names are tested as well as the count, since they are a separate array.
TypeCelluleBlocIp TFicheParametreSecuriteClientServeur::DecrireCelluleBloc(TypeParametreSecuriteClientServeur AListe,
                                                                           int32_t ALigne) const {
  const TypeEditionBlocsIp& edition = Edition(AListe);
  if (ALigne < 0 || ALigne >= edition.NombreBlocsIp || ALigne >= edition.NomsBlocsIp.size()) return {};
  const TColor couleur = AListe == ParametreSecurite_AdressePrivilegiee ? CouleurBleueBlocs
                         : AListe == ParametreSecurite_AdresseInterdite ? CouleurRougeBlocs
                                                                        : CouleurVerteBlocs;
  return {edition.NomsBlocsIp.at(ALigne), couleur};
}

QString TFicheParametreSecuriteClientServeur::HintBloc(TypeParametreSecuriteClientServeur AListe, int32_t ALigne) const {
  const TypeEditionBlocsIp& edition = Edition(AListe);
  if (ALigne < 0 || ALigne >= edition.NombreBlocsIp) return {};
  // An index beyond the hints gives an empty text instead of an access out of bounds.
  return edition.HintsBlocsIp.value(ALigne);
}

// Reads the server's settings into the page, or puts the page in a neutral, read-only state when
// they cannot be had. It does not raise on a failed read: FParametresLus records the outcome, and
// the write paths test it. The state of the application lists and the row counts are not updated
// here, so the callers go on to MettreAJourAffichage.
void TFicheParametreSecuriteClientServeur::LireParametres() {
  int32_t niveau = 0;
  bool filtrage = false, gerer = false, consistant = true;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  IPtr<IServiceSecuriteServeurTCP> service;
  bool lu = false;
  // Kept apart from the outcome of the read: it chooses between the message that a reading is
  // awaited and the one that the service is absent. A null cache counts as absent.
  FServiceOffert = FCache && FCache->GetServiceSecurite(service);
  if (FServiceOffert) {
    try {
      service->GetParametres(niveau, filtrage, gerer, interdiction, blocs, consistant);
      lu = true;
    } catch (const Exception&) {
      // Unread: the page shows nothing and changes nothing until a read succeeds.
    }
  }
  // The call may have filled some of its outputs before raising, so each is put back to its
  // neutral value. The interdictions and blocks are thus emptied instead of half read.
  if (!lu) {
    niveau = 0;
    filtrage = gerer = false;
    interdiction = {};
    blocs = {};
    consistant = true;
  }
  FParametresLus = lu;
  // Reading failures set this to true, so that the warning about inconsistent settings is not
  // shown for values nobody read.
  FConsistant = consistant;
  FInterdictionLue = interdiction;
  // The data for display is rebuilt after the blocks are replaced, because the cells and hints are
  // taken from it and not from BlocsIp.
  for (size_t i = 0; i < FEditions.size(); ++i) {
    FEditions[i].BlocsIp = blocs.Listes[i];
    FEditions[i].ConstruireDonneesAffichage();
  }
  // The callback is set aside while the controls are filled: ChangerLeNiveauDeSecurite below would
  // otherwise send to the server the values just read from it. On the first reading it is empty
  // already, and it is put back empty.
  const auto modification = std::exchange(FModification, nullptr);
  {
    // The signal is blocked and ChangerLeNiveauDeSecurite called by hand, because the bar signals
    // a change only when its value differs: a server at the level already shown would leave the
    // texts as they were.
    const QSignalBlocker bloqueur(TrackBarNiveauSecurite);
    TrackBarNiveauSecurite->setValue(niveau);
  }
  ChangerLeNiveauDeSecurite();
  // Each box shows the interdiction of the pair at its own index.
  for (size_t i = 0; i < FCasesInterdiction.size(); ++i) {
    const TypeInterdictionAffichee& paire = InterdictionsAffichees()[i];
    FCasesInterdiction[i]->SetCheckedSansEvenement(interdiction.EstInterdit(paire.Application, paire.Liste));
  }
  CheckBoxAdresseApplication->SetCheckedSansEvenement(filtrage);
  RadioButtonControlerParDefaut->SetCheckedSansEvenement(gerer);
  RadioButtonInterdireParDefaut->SetCheckedSansEvenement(!gerer);
  FModification = modification;
  Desactiver(!lu);
  if (!lu) {
    // The track bar cannot say "unknown": its lowest position would read "Désactivé", which the server never said.
    // A server without the service is not promised a page that a read would make editable.
    LabelTitreTexteNiveauSecurite->setText(FServiceOffert ? FrameCP_ParametreSecuriteClientServeur_RS_LectureEnAttente
                                                          : FrameCP_ParametreSecuriteClientServeur_RS_ServiceAbsent);
    for (QLabel* libelle : {LabelProtectionDesIdentifiants, LabeljournalisationSaturation,
                            LabelLimitationDuNombreDeTentative})
      libelle->clear();
    // With nothing read the bar stands at 1, and the call above has just made "Désactivé" bold and
    // red: this undoes it.
    StyleLibelle(LabelTexteNiveauDesactive, false);
  }
  // The security service of a server just reached may come a moment after it: the page asks again, every second
  // while it is shown, until a read succeeds.
  if (!lu && FCache && FRelecture) FRelecture->start();
}

// Tries again after a failed read. While the page is hidden or an entry is under way, it only
// winds the timer again and asks the server nothing. Otherwise LireParametres decides: a failure
// starts the timer there, a success lets it rest.
void TFicheParametreSecuriteClientServeur::Relire() {
  if (FParametresLus || !FCache) return;
  if (!isVisible() || TSingletonGestionSaisies::EstEnSaisie()) {
    FRelecture->start();
    return;
  }
  LireParametres();
  MettreAJourAffichage();
}

// Locks the level, the modes and the two general lists, and explains it in the tooltips of the
// groups. The lists and boxes of the applications are not handled here: they also depend on the
// filter box, so MettreAJourAffichage sets them.
void TFicheParametreSecuriteClientServeur::Desactiver(bool ALectureSeule) {
  const bool actif = !ALectureSeule;
  TrackBarNiveauSecurite->setEnabled(actif);
  RadioButtonInterdireParDefaut->setEnabled(actif);
  RadioButtonControlerParDefaut->setEnabled(actif);
  CheckBoxAdresseApplication->setEnabled(actif);
  ListeAdressesPrivilegieesClient->setEnabled(actif);
  ListeAdressesControleesOuInterditesClient->setEnabled(actif);
  const QString hint = actif ? QString() : FrameCP_ParametreSecuriteClientServeur_RS_LectureImpossible.Texte();
  GroupBoxNiveauSecurite->setToolTip(hint);
  QzSkinGroupBoxAdressesIP->setToolTip(hint);
  GroupBoxAdresseApplications->setToolTip(hint);
}

// Brings the rest of the page in line with the controls: the applications' lists and boxes follow
// the filter, the captions of the second list follow the mode, and the row counts follow the
// blocks. It asks the server nothing, so it can be called after a user change as well as after a
// reading.
void TFicheParametreSecuriteClientServeur::MettreAJourAffichage() {
  // An unread page keeps the applications locked whatever the box says.
  const bool filtrage = CheckBoxAdresseApplication->Checked() && FParametresLus;
  for (TQzSkinListe* liste : {ListeIPServeurAutorisees, ListeIPPointNetAutorisees, ListeIPRelaisAutorisees,
                              ListeIPServiceWebAutorisees, ListeIPEchangeDataAutorisees})
    liste->setEnabled(filtrage);
  for (TQzCheckBox* caseACocher : FCasesInterdiction) caseACocher->setEnabled(filtrage);
  for (QLabel* libelle : {LabelAutoriserServeur, LabelAutoriserPointNet, LabelAutoriserRelais, LabelAutoriserServiceWeb,
                          LabelAutoriserEchangeData, LabelInterdireCesAdressesPour})
    libelle->setEnabled(filtrage);
  // The second list holds controlled or prohibited addresses according to this same choice, in
  // ValeurListe; both places must agree, or the label would describe the wrong blocks.
  if (RadioButtonInterdireParDefaut->Checked()) {
    LabelInfoFonctionnementMode->setText(FrameCP_ParametreSecuriteClientServeur_RS_InfoModeInterdire);
    LabelAdressesControlees->setText(FrameCP_ParametreSecuriteClientServeur_RS_AdressesControlees);
    LabelInfoControlees->setText(FrameCP_ParametreSecuriteClientServeur_RS_InfoControlees);
  } else {
    LabelInfoFonctionnementMode->setText(FrameCP_ParametreSecuriteClientServeur_RS_InfoModeControler);
    LabelAdressesControlees->setText(FrameCP_ParametreSecuriteClientServeur_RS_AdressesInterdites);
    LabelInfoControlees->setText(FrameCP_ParametreSecuriteClientServeur_RS_InfoInterdites);
  }
  LabelAvertissementParametresIncoherents->setVisible(!FConsistant);
  MettreAJourNombreLignes();
}

void TFicheParametreSecuriteClientServeur::MettreAJourNombreLignes() {
  for (const auto& [liste, valeur] : FListes) {
    // With two fixed rows and three blocks the list has five rows. The kind is asked from
    // ValeurListe, so a change of mode gives the second list the count of its new set.
    liste->SetRowCount(liste->FixedRows() + Edition(ValeurListe(liste)).NombreBlocsIp);
    // The count may be the same while the blocks differ, after an edit or a change of mode, so the
    // grid is repainted in each case.
    liste->Grille()->update();
  }
}

// Shows the texts of the level under the cursor and marks its caption on the scale, then reports a
// change. It runs when the user moves the bar and when LireParametres fills it; in the second case
// the callback is empty and nothing is sent.
void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite() {
  const int32_t position = TrackBarNiveauSecurite->value();
  // In the order of the positions: position 2 marks the caption at index 1, "Faible".
  QLabel* echelle[] = {LabelTexteNiveauDesactive, LabelTexteNiveauFaible, LabelTexteNiveauMoyen, LabelTexteNiveauEleve};
  for (QLabel* libelle : echelle) StyleLibelle(libelle, false);
  const TypeTextesNiveauSecurite textes = TextesNiveauSecurite(position);
  if (!textes.Titre.isEmpty()) {
    LabelTitreTexteNiveauSecurite->setText(textes.Titre);
    LabelProtectionDesIdentifiants->setText(u"- "_s + textes.Protection);
    LabeljournalisationSaturation->setText(u"- "_s + textes.Journalisation);
    LabelLimitationDuNombreDeTentative->setText(u"- "_s + textes.Limitation);
    // Position 1 means no protection, so its caption is red as well as bold.
    StyleLibelle(echelle[position - 1], true, position == 1 ? QColor(Qt::red) : QColor());
  }
  AppelerModification();
}

// An empty callback means that the page is being filled or destroyed, and the change is then
// ignored.
void TFicheParametreSecuriteClientServeur::AppelerModification() {
  if (FModification) FModification();
}

// Sends the whole set of values to the server after a user change, whatever control it came from:
// blocks, level, options, then interdictions. These are four separate calls, so an error can leave
// the earlier ones applied; the page is then read again. On success the controls keep what the
// user set, and the cache is refreshed to learn whether the server finds the settings consistent.
void TFicheParametreSecuriteClientServeur::SurModificationDonnees() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!FParametresLus || !FCache || !FCache->GetServiceSecurite(service)) {
    // Nothing goes to a server whose values were never read: say so, then show what it holds.
    MessageAlerteAvecTitre(FrameCP_ParametreSecuriteClientServeur_RS_ServeurInjoignable.Texte(), QString());
    LireParametres();
    MettreAJourAffichage();
    return;
  }
  // From what was read, not from zero: the bits no box shows go back as the server gave them.
  TypeParametreInterdictionApplication interdiction = FInterdictionLue;
  // The pairs shown are overwritten from their boxes. With box 4 ticked, the client is forbidden
  // from the HTTP server's addresses, and pairs outside the table keep the value read.
  for (size_t i = 0; i < FCasesInterdiction.size(); ++i) {
    const TypeInterdictionAffichee& paire = InterdictionsAffichees()[i];
    interdiction.SetInterdit(paire.Application, paire.Liste, FCasesInterdiction[i]->Checked());
  }
  TypeBlocsIpBlacklistage blocs;
  for (size_t i = 0; i < FEditions.size(); ++i) blocs.Listes[i] = FEditions[i].BlocsIp;
  // The page may be destroyed while the alert is on screen. The pointer then becomes null, and the
  // lines after it leave the members alone.
  const QPointer<TFicheParametreSecuriteClientServeur> moi(this);
  try {
    service->SetBlocsIpBlacklistage(blocs);
    service->SetNiveauSecurite(TrackBarNiveauSecurite->value());
    service->SetOptionsSecurite(CheckBoxAdresseApplication->Checked(), RadioButtonControlerParDefaut->Checked());
    service->SetInterdictionApplication(interdiction);
    // The accepted set becomes the base of the next change. It is stored after the four calls, so
    // a refusal leaves the former base until the new reading replaces it.
    FInterdictionLue = interdiction;
    FCache->Actualiser();
    bool filtrage = false, gerer = false;
    int32_t niveau = 0;
    TypeParametreInterdictionApplication lue;
    TypeBlocsIpBlacklistage blocsLus;
    // Of these outputs the page keeps just the consistency flag, which MettreAJourAffichage turns
    // into the warning; the others are there because the call requires them.
    FCache->GetParametresCache(niveau, filtrage, gerer, lue, blocsLus, FConsistant);
  } catch (const Exception& erreur) {
    // A refusal is a failure: an alert rather than a plain information box.
    MessageAlerte(erreur.Message());
    // Part of the set may have gone: show what the server now holds.
    if (moi) LireParametres();
  }
  if (moi) MettreAJourAffichage();
}

// Opens the dialog on a block, or on a new one for the index -1, and sends the result. The change
// is made in FEditions first: if the server refuses it, SurModificationDonnees reads the server
// again and the list returns to what it holds.
void TFicheParametreSecuriteClientServeur::EditerBloc(TypeParametreSecuriteClientServeur AListe, int32_t AIndice) {
  if (!FParametresLus) return;
  const QPointer<TFicheParametreSecuriteClientServeur> moi(this);
  TypeEditionBlocsIp& edition = FEditions[static_cast<size_t>(AListe) % FEditions.size()];
  // A false result means there is nothing to send. The page itself is tested after the dialog,
  // since it may have been closed meanwhile.
  if (!edition.EditerBlocIp(window(), AIndice) || !moi) return;
  MettreAJourNombreLignes();
  AppelerModification();
}

// Removes the block from FEditions, then sends the remaining set, as there is no separate call for
// a deletion. An index outside the blocks does nothing, which covers a request that does not point
// at a block.
void TFicheParametreSecuriteClientServeur::SupprimerBloc(TypeParametreSecuriteClientServeur AListe, int32_t AIndice) {
  TypeEditionBlocsIp& edition = FEditions[static_cast<size_t>(AListe) % FEditions.size()];
  if (!FParametresLus || AIndice < 0 || AIndice >= edition.NombreBlocsIp) return;
  edition.SupprimerBlocIp(AIndice);
  MettreAJourNombreLignes();
  AppelerModification();
}

// Prepares the sheet that is shown, whether the request comes from the tabs or from code.
void TFicheParametreSecuriteClientServeur::ChoisirOnglet(int32_t AIndex) {
  if (PageControlSecurite->currentIndex() != AIndex) {
    // Changing the tab signals currentChanged, which calls this method again with the same index.
    // That second call does the work, and returning here keeps it from being done twice.
    PageControlSecurite->setCurrentIndex(AIndex);
    return;
  }
  const bool adresses = AIndex == 0;
  GroupBoxNiveauSecurite->setVisible(adresses);
  // The help sheet tells of the addresses' sheet only.
  if (TQzBoutonTitre* aide = OrqPanelTitre->BoutonStd(TypeBoutonTitre::btAide)) aide->setVisible(adresses);
  OrqPanelTitre->InvaliderDisposition();
  if (AIndex == 1) {
    // The machines as the server now reports them.
    FPanneau->SetNiveau(TrackBarNiveauSecurite->value());
    // The same callback as the panel's own refresh request, so a server that does not answer still
    // leaves the last known connections on view.
    FPanneau->SurDemandeRafraichissement();
  }
}
