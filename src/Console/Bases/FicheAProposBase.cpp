/*
 * Builds the modal dialog that presents a database: its file details, three tabs of frames and an
 * editable comment. The constructor lays out empty widgets; Initialiser then stores the services
 * it is given and has Remplir fill the widgets, so it has to run before the dialog is shown. The
 * product shown is worked out from the server, the base and the file extension, and kept in
 * FProduit for the version text and the counts. PreparerAffichage enlarges the window to suit the
 * counts. Closing goes through BtnFermerClick, which first sends the comment and keeps the dialog
 * open when that fails.
 */
#include "Console/Bases/FicheAProposBase.h"

#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Bases/FrameBvk_InfoStructureGrille.h"
#include "Console/Bases/FrameBvk_InformationBase.h"
#include "Console/Bases/ImplGestionAProposBaseAS.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/Pages/FrameDonneesQuantitatives.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Communication/Authentification/Droit.h"
#include "Texte/Options/OptionsBravik.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Besides the picture, this test decides whether the journal button may show and whether the
// counts follow the server's information or the product deduced from the file.
bool ProduitAvecImage(TypeProduitTalmeo AProduit) {
  return AProduit == ZKV_ORQ || AProduit == ZKV_MERLUNE || AProduit == ZKV_MERLUNEPRIM;
}

// Must name a picture for each product that ProduitAvecImage accepts. For other products the name
// is empty.
QString NomImageDeProduit(TypeProduitTalmeo AProduit) {
  switch (AProduit) {
    case ZKV_ORQ: return u"AProposBaseORQ"_s;
    case ZKV_MERLUNE: return u"AProposBaseQM"_s;
    case ZKV_MERLUNEPRIM: return u"AProposBaseQMPrim"_s;
    default: return {};
  }
}

// The parent owns the label. The text may be left out for the labels that Remplir fills later.
QLabel* Libelle(QWidget* AParent, const char* ANom, const QString& ATexte = {}) {
  auto* label = new QLabel(ATexte, AParent);
  label->setObjectName(QString::fromLatin1(ANom));
  return label;
}

}  // namespace

// Picks the picture and, through AProduitFiche, the product the dialog presents; that output is
// set on every path. A base product that differs from the server's and has a picture wins, then
// the file extension, then the server's own product. With a ZKV_ORQ server and a ZKV_MERLUNE base,
// the result is "AProposBaseQM" and AProduitFiche is ZKV_MERLUNE, whatever the file is called.
QString NomImageProduitAProposBase(TypeProduitTalmeo AProduitServeur, TypeProduitTalmeo AProduitBase,
                                   const QString& ANomFichier, TypeProduitTalmeo& AProduitFiche) {
  AProduitFiche = AProduitServeur;
  if (AProduitBase != AProduitServeur && ProduitAvecImage(AProduitBase)) {
    AProduitFiche = AProduitBase;
    return NomImageDeProduit(AProduitBase);
  }
  const QString nom = NomFichierServeur(ANomFichier);
  // The last dot counts and stays in the extension, so "notes.2.ORQ" gives ".ORQ", which matches
  // ".orq" since case is ignored. A name without a dot gives -1 and leaves the choice to the
  // server's product.
  const qsizetype point = nom.lastIndexOf(u'.');
  if (point >= 0) {
    const QString extension = nom.mid(point);
    if (extension.compare(u".orq"_s, Qt::CaseInsensitive) == 0) {
      AProduitFiche = ZKV_ORQ;
      return NomImageDeProduit(ZKV_ORQ);
    }
    if (extension.compare(u".mer"_s, Qt::CaseInsensitive) == 0) {
      AProduitFiche = ZKV_MERLUNE;
      return NomImageDeProduit(ZKV_MERLUNE);
    }
  }
  // Reached when neither the base nor the extension settled the matter; AProduitFiche still holds
  // the server's product from the first line.
  if (AProduitServeur == ZKV_ORQ || AProduitServeur == ZKV_MERLUNE) return NomImageDeProduit(AProduitServeur);
  return {};
}

// Reads no service: the value labels stay empty and the tabs hold bare layouts until Initialiser
// runs.
TFicheAProposBase::TFicheAProposBase(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(u"FicheAProposBase"_s);
  SetPosition(TPosition::poMainFormCenter);
  SetResizeable(true);
  SetMaximiser(false);
  setWindowTitle(FicheAProposBase_RS_Informations.Texte());
  setMinimumSize(100, 100);
  resize(ScaleDPI(532), ScaleDPI(605));

  // The top: the product's picture beside the base's information.
  FPanelHaut = new TQzSkinPanel(this);
  FPanelHaut->setObjectName(u"PanelHaut"_s);
  FPanelHaut->setFixedHeight(ScaleDPI(119));
  Img1 = Libelle(FPanelHaut, "Img1");
  Img1->setFixedSize(ScaleDPI(100), ScaleDPI(100));
  Img1->setAlignment(Qt::AlignCenter);
  FPanelInfosBase = new TQzSkinPanel(FPanelHaut);
  FPanelInfosBase->setObjectName(u"PanelInfosBase"_s);
  LabelValeurVersion = Libelle(FPanelInfosBase, "LabelValeurVersion");
  LabelBase = Libelle(FPanelInfosBase, "LabelBase", FicheAProposBase_RS_Base.Texte());
  LabelValeurBase = Libelle(FPanelInfosBase, "LabelValeurBase");
  LabelDate = Libelle(FPanelInfosBase, "LabelDate", FicheAProposBase_RS_DerniereModification.Texte());
  LabelValeurDate = Libelle(FPanelInfosBase, "LabelValeurDate");
  LabelEmplacement = Libelle(FPanelInfosBase, "LabelEmplacement");
  LabelValeurEmplacement = Libelle(FPanelInfosBase, "LabelValeurEmplacement");
  LabelTaille = Libelle(FPanelInfosBase, "LabelTaille", FicheAProposBase_RS_TailleFichier.Texte());
  LabelValeurTaille = Libelle(FPanelInfosBase, "LabelValeurTaille");
  // A file name or folder can be longer than the dialog is wide. With no minimum width and an
  // ignored size hint, these two labels are cut instead of forcing the window wider; their
  // tooltips carry the full text.
  for (QLabel* valeur : {LabelValeurBase, LabelValeurEmplacement}) {
    valeur->setMinimumWidth(0);
    valeur->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  auto* infos = new QGridLayout(FPanelInfosBase);
  infos->setContentsMargins(ScaleDPI(11), ScaleDPI(5), 0, 0);
  infos->setVerticalSpacing(ScaleDPI(2));
  // The version has no caption of its own, so it spans both columns.
  infos->addWidget(LabelValeurVersion, 0, 0, 1, 2);
  infos->addWidget(LabelBase, 1, 0);
  infos->addWidget(LabelValeurBase, 1, 1);
  infos->addWidget(LabelDate, 2, 0);
  infos->addWidget(LabelValeurDate, 2, 1);
  infos->addWidget(LabelEmplacement, 3, 0);
  infos->addWidget(LabelValeurEmplacement, 3, 1);
  infos->addWidget(LabelTaille, 4, 0);
  infos->addWidget(LabelValeurTaille, 4, 1);
  infos->setColumnMinimumWidth(0, ScaleDPI(112));
  infos->setColumnStretch(1, 1);
  // Row 5 is empty and takes the spare height, which keeps rows 0 to 4 packed at the top.
  infos->setRowStretch(5, 1);
  auto* haut = new QHBoxLayout(FPanelHaut);
  haut->setContentsMargins(ScaleDPI(10), 0, ScaleDPI(10), 0);
  haut->addWidget(Img1, 0, Qt::AlignTop);
  haut->addWidget(FPanelInfosBase, 1);

  // The middle: the history, the counts and the grid.
  PageControlBase = new TQzPageControl(this);
  PageControlBase->setObjectName(u"PageControlBase"_s);
  // Three tabs always fit: no scroll buttons.
  PageControlBase->setUsesScrollButtons(false);
  // Created without a parent because addTab hands the pages over to the tab control.
  TabDernieresOperations = new QWidget;
  TabDernieresOperations->setObjectName(u"TabDernieresOperations"_s);
  TabDonnees = new QWidget;
  TabDonnees->setObjectName(u"TabDonnees"_s);
  TabStructureGrille = new QWidget;
  TabStructureGrille->setObjectName(u"TabStructureGrille"_s);
  PageControlBase->addTab(TabDernieresOperations, FicheAProposBase_RS_DernieresOperations.Texte());
  PageControlBase->addTab(TabDonnees, FicheAProposBase_RS_DonneesPrincipales.Texte());
  PageControlBase->addTab(TabStructureGrille, FicheAProposBase_RS_StructureGrille.Texte());
  // Remplir adds its frames through layout() on each page, which would be null without this loop.
  // The left margin given to TabDonnees is counted again in PreparerAffichage.
  for (QWidget* onglet : {TabDernieresOperations, TabDonnees, TabStructureGrille}) {
    auto* disposition = new QVBoxLayout(onglet);
    disposition->setContentsMargins(onglet == TabDonnees ? ScaleDPI(5) : 0, 0, 0, 0);
  }

  // The bottom: the comment, then the buttons.
  LabelTitreCommentaire = Libelle(this, "LabelTitreCommentaire");
  LabelTitreCommentaire->setFixedHeight(ScaleDPI(14) + 4);
  LabelTitreCommentaire->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  MemoCommentaire = new TQzSpellRichEdit(this);
  MemoCommentaire->setObjectName(u"MemoCommentaire"_s);
  MemoCommentaire->setFixedHeight(ScaleDPI(89));
  MemoCommentaire->SetMaxLength(255);
  MemoCommentaire->SetShowCharCount(false);
  // The memo takes the focus from a click but is skipped by the Tab key.
  MemoCommentaire->setFocusPolicy(Qt::ClickFocus);
  BtnFermer = new TQzButton(this);
  BtnFermer->setObjectName(u"BtnFermer"_s);
  BtnFermer->SetCaption(FicheAProposBase_RS_Fermer.Texte());
  BtnFermer->setFixedWidth(ScaleDPI(69));
  BtnFermer->setDefault(true);
  BtnConsulterJournal = new TQzButton(this);
  BtnConsulterJournal->setObjectName(u"BtnConsulterJournal"_s);
  BtnConsulterJournal->SetCaption(FicheAProposBase_RS_ConsulterJournal.Texte());
  BtnConsulterJournal->setFixedWidth(ScaleDPI(197));
  // Hidden until Remplir has checked the source, the product, the kind of application and the
  // user's rights.
  BtnConsulterJournal->hide();
  auto* boutons = new QHBoxLayout;
  boutons->setContentsMargins(ScaleDPI(5), 0, 0, 0);
  boutons->addStretch(1);
  boutons->addWidget(BtnConsulterJournal);
  boutons->addWidget(BtnFermer);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(ScaleDPI(5), ScaleDPI(5), ScaleDPI(5), ScaleDPI(5));
  disposition->setSpacing(ScaleDPI(4));
  disposition->addWidget(FPanelHaut);
  // The tabs alone have a stretch factor here, so height gained by resizing goes to them.
  disposition->addWidget(PageControlBase, 1);
  disposition->addWidget(LabelTitreCommentaire);
  disposition->addWidget(MemoCommentaire);
  disposition->addLayout(boutons);

  connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
  connect(BtnConsulterJournal, &QPushButton::clicked, this, [this] { BtnConsulterJournalClick(); });
}

TFicheAProposBase::~TFicheAProposBase() = default;

// Call it once per dialog, since Remplir creates new frames each time it runs. The dialog keeps
// its own pointers to the services: in AfficherAProposBase the local variables that created them
// are out of scope by the time ShowModal runs. AInformationApplication and AGestion may be null,
// and the code tests them before use.
void TFicheAProposBase::Initialiser(const IPtr<IInformationApplication>& AInformationApplication,
                                   const IPtr<IGestionAProposBaseBravik>& AGestion,
                                   const IPtr<IFournisseurDonneesQuantitativesBaseBvk>& AFournisseur,
                                   const IPtr<ISourceJournalEvenements>& ASourceJournal,
                                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente) {
  FInformation = AInformationApplication;
  FGestion = AGestion;
  FFournisseur = AFournisseur;
  FSourceJournal = ASourceJournal;
  FSessionsHttp = ASessionsHttp;
  FAttente = AAttente;
  // A provisional value: ChargerImageProduit replaces it with the product settled from the base
  // and its file.
  FProduit = FInformation ? FInformation->GetProduit() : ZKV_NONASSIGNE;
  Remplir();
}

// Each step guards the next: a session must exist and be open, and must provide the rights
// extension, before the rights are queried. A failure at any step gives false, so the button stays
// hidden. The cast relies on the extension having been requested by the IID of that same
// interface.
bool TFicheAProposBase::DroitJournal() const {
  IPtr<ISessionUtilisateur> session;
  if (FGestion) FGestion->GetSessionCourante(session);
  IPtr<IInterface> droits;
  return session && session->EstOuverte() && session->TryGetExtension(IDroitsAdministrationMetier::IID, droits) &&
         droits && static_cast<IDroitsAdministrationMetier*>(droits.get())->AUnDesDroits(MasqueDroitsJournalAProposBase);
}

void TFicheAProposBase::Remplir() {
  setWindowTitle(Format(FicheAProposBase_RS_Titre_S.Texte(), {FGestion ? FGestion->GetNomFichier(false) : QString()}));
  BtnFermer->SetCaption(FicheAProposBase_RS_Fermer.Texte());
  BtnConsulterJournal->SetCaption(FicheAProposBase_RS_ConsulterJournal.Texte());
  // This is the product the server declares, which can differ from FProduit, the one presented for
  // the base.
  const TypeProduitTalmeo produitServeur = FInformation ? FInformation->GetProduit() : ZKV_NONASSIGNE;
  // The journal needs an event source and one of the business rights. The family's client opens it for its own
  // base (kind client); this console for the data server it administers, whose journal the banner gives.
  const TypeGenreApplicationTalmeo genre = FInformation ? FInformation->GetGenreApplication() : GAT_Indefini;
  BtnConsulterJournal->setVisible(FSourceJournal && ProduitAvecImage(produitServeur) &&
                                  (genre == GAT_Client || genre == GAT_ServeurDonnees) && DroitJournal());
  // Must come before RemplirInfosBase and the creation of the counts frame, as both read the
  // FProduit it settles.
  ChargerImageProduit();
  FPanelInfosBase->show();
  RemplirInfosBase();

  // The frames start with the dialog as parent; adding them to a page's layout moves them under
  // that page, which then owns them.
  FrameHistorique = new TFrameBvkInformationBase(this, FGestion);
  TabDernieresOperations->layout()->addWidget(FrameHistorique);
  FrameStructureGrille = new TFrameInfoStructureGrille(this, FGestion);
  TabStructureGrille->layout()->addWidget(FrameStructureGrille);
  FrameDonnees = new TFrameDonneesQuantitatives(this);
  if (ProduitAvecImage(produitServeur))
    FrameDonnees->Initialiser(FFournisseur.get(), FInformation.get());
  else
    // A server that does not name one of the family's products would show an empty tab for a base whose file
    // says what it is: the counts of the product the dialog settled on from the file.
    FrameDonnees->Initialiser(FFournisseur.get(), FProduit);
  TabDonnees->layout()->addWidget(FrameDonnees);
  // Hiding the tab leaves its page and frame in place, so FrameDonnees remains valid for
  // PreparerAffichage.
  PageControlBase->setTabVisible(PageControlBase->indexOf(TabDonnees), produitServeur != ZKV_MERLUNEPRIM);

  RemplirCommentaire();
  PageControlBase->setCurrentWidget(TabDernieresOperations);
}

// Sets both FNomImage and FProduit. Without FGestion the base counts as ZKV_NONASSIGNE, which has
// no picture and so cannot override the server's product.
void TFicheAProposBase::ChargerImageProduit() {
  const TypeProduitTalmeo produitServeur = FInformation ? FInformation->GetProduit() : ZKV_NONASSIGNE;
  FNomImage = NomImageProduitAProposBase(produitServeur, FGestion ? FGestion->GetProduitFichierBase() : ZKV_NONASSIGNE,
                                         FGestion ? FGestion->GetNomFichier(false) : QString(), FProduit);
  const QPixmap image = ImageRessourceConsole(FNomImage);
  Img1->setPixmap(image);
  // A hidden label leaves its room in the layout to the information panel, so no blank square
  // remains when there is no picture.
  Img1->setVisible(!image.isNull());
}

// Without FGestion the labels keep what the constructor gave them.
void TFicheAProposBase::RemplirInfosBase() {
  if (!FGestion) return;
  QString taille, dateModification;
  TDateTime date = 0;
  FGestion->GetInfosFichier(taille, dateModification, date);
  const TypeVersion version = FGestion->GetVersionFichierBase();
  if (version.EstVide()) {
    LabelValeurVersion->setText(FicheAProposBase_RS_VersionInconnue.Texte());
  } else if (FInformation) {
    const TypeProduitTalmeo produitServeur = FInformation->GetProduit();
    // The server's own wording applies only when it matches the product presented. If the server's
    // product is ZKV_NONASSIGNE and the file ends in ".orq", FProduit is ZKV_ORQ and the second
    // call names that product explicitly.
    LabelValeurVersion->setText(
        produitServeur == FProduit
            ? FInformation->GetLibelleVersionDe(version, 4, {})
            : FInformation->GetLibelleVersionProduit(version, 4, {}, FProduit, FInformation->GetGenreApplication()));
  }
  LabelBase->setText(FicheAProposBase_RS_Base.Texte());
  QString nom = FGestion->GetNomFichier(false);
  QString hint = nom;
  if (OptionsBravik()->debug) {
    // The name is extended before the tooltip is built from it, so the tooltip shows both
    // identifiers and the label only the first.
    nom += Format(FicheAProposBase_RS_IdentificateurBase_D.Texte(), {FGestion->GetIdentificateurBase()});
    hint = nom + QChar(13) + FicheAProposBase_RS_IdentifiantBase.Texte() + FGestion->GetIdentifiantBase();
  }
  LabelValeurBase->setText(nom);
  LabelValeurBase->setToolTip(hint);
  LabelDate->setText(FicheAProposBase_RS_DerniereModification.Texte());
  LabelValeurDate->setText(dateModification.trimmed().isEmpty() ? FicheAProposBase_RS_DateInconnue.Texte()
                                                                : dateModification);
  const QString emplacement = DossierFichierServeur(FGestion->GetNomFichier(true));
  LabelEmplacement->setText(FicheAProposBase_RS_Emplacement.Texte());
  LabelValeurEmplacement->setText(emplacement);
  LabelValeurEmplacement->setToolTip(emplacement);
  LabelTaille->setText(FicheAProposBase_RS_TailleFichier.Texte());
  // A blank size and a size of "0" both read as unknown.
  LabelValeurTaille->setText(taille.trimmed().isEmpty() || taille.trimmed() == u"0"_s
                                  ? FicheAProposBase_RS_TailleInconnue.Texte()
                                  : taille);
}

void TFicheAProposBase::RemplirCommentaire() {
  QFont police = LabelTitreCommentaire->font();
  police.setBold(true);
  LabelTitreCommentaire->setFont(police);
  LabelTitreCommentaire->setText(FicheAProposBase_RS_CommentaireBase.Texte());
  QString commentaire;
  bool droit = false;
  // One call returns the text and the right to change it. Without FGestion the comment is empty
  // and locked.
  if (FGestion) FGestion->GetCommentaire(commentaire, droit);
  MemoCommentaire->SetTexte(commentaire);
  // Without the right it looks as read only as it is, not like a white field that takes no text.
  MemoCommentaire->SetReadOnly(!droit);
  // EnvoyerCommentaire relies on this state: a disabled memo is never sent.
  MemoCommentaire->setEnabled(droit);
}

// Returns true when the dialog may close, including when there is nothing to send. The stored
// comment is read again and the memo is written only if it differs, so closing an unchanged dialog
// causes no write.
bool TFicheAProposBase::EnvoyerCommentaire() {
  if (FCommentaireEnvoye || !FGestion || !MemoCommentaire->isEnabled()) return true;
  const QString texte = MemoCommentaire->GetTexte();
  QString lu;
  bool droit = false;
  FGestion->GetCommentaire(lu, droit);
  try {
    if (texte != lu) FGestion->ModifierCommentaire(texte);
  } catch (const EAbort&) {
    // A cancelled operation shows no message but still keeps the dialog open.
    return false;
  } catch (const Exception& erreur) {
    // A refused comment is a failure: an error box, and the dialog stays with the text typed.
    MessageAlerte(erreur.Message());
    return false;
  }
  // Also set when the text had not changed; later calls return at once without reading or writing.
  FCommentaireEnvoye = true;
  return true;
}

void TFicheAProposBase::keyPressEvent(QKeyEvent* AEvenement) {
  // "Fermer" is the cancel button: Escape presses it, and a changed comment goes with it.
  if (AEvenement->key() == Qt::Key_Escape && AEvenement->modifiers() == Qt::NoModifier && BtnFermer->isEnabled()) {
    // Clicking the button, rather than closing directly, makes Escape follow the same path as the
    // mouse. Accepting the key and returning keeps the base class from handling it as well.
    AEvenement->accept();
    BtnFermer->click();
    return;
  }
  TFicheModaleSkin::keyPressEvent(AEvenement);
}

void TFicheAProposBase::BtnFermerClick() {
  // After a failed send the dialog stays open, so the user can correct the text and try again.
  if (EnvoyerCommentaire()) Fermer(mrOk);
}

void TFicheAProposBase::BtnConsulterJournalClick() {
  if (!FSourceJournal) return;
  AfficherJournalDesEvenements(this, FicheAProposBase_RS_TitreJournal.Texte(), FSourceJournal, {}, {}, FInformation,
                               FSessionsHttp, FAttente);
}

// Enlarges the window where the lists need it and never shrinks it. If ScaleDPI leaves values
// unchanged, the tab frame takes 4 and the lists 600, the width needed is 4 + 10 + 5 + 600 = 619,
// which replaces the initial 532. With no list width the floor of 400 applies and 532 stays.
void TFicheAProposBase::PreparerAffichage() {
  TFicheModaleSkin::PreparerAffichage();
  // The lists give their common width once they have reported their sizes; never a width of 0.
  const int32_t largeurListes = FrameDonnees && FrameDonnees->LargeurMax() > 0 ? FrameDonnees->AjusterLargeurs() : 0;
  const int32_t hauteurListes = FrameDonnees ? FrameDonnees->Ecart() + FrameDonnees->HauteurMax() : 0;
  // The width the tab control uses around its page, to be added to what the lists need.
  const int32_t cadreOnglets = PageControlBase->width() - TabDonnees->width();
  // The 10 covers the dialog layout's two side margins of 5, and the 5 is the left margin of
  // TabDonnees; a change to those margins has to be carried over here.
  const int32_t largeur = std::max(ScaleDPI(400), cadreOnglets + ScaleDPI(10) + ScaleDPI(5) + largeurListes);
  const int32_t hauteur =
      std::max(ScaleDPI(450), FPanelHaut->height() + PageControlBase->tabBar()->height() + hauteurListes +
                                  LabelTitreCommentaire->height() + MemoCommentaire->height() + BtnFermer->height() +
                                  ScaleDPI(30));
  // Opened at least that large; the user may still make it smaller.
  resize(std::max(width(), largeur), std::max(height(), hauteur));
}
