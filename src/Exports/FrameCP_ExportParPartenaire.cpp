/*
 * Lets the user pick where an export goes, a URL or a folder, either common to the establishments
 * or one for each, and keeps one export record per establishment in FParamEtab. Initialiser must
 * come first, as it reads the records and builds the tables; SetSocle then adapts them to a
 * partner and fills the controls. Edits and clicks lead to a check that marks the faulty choice in
 * red, then to MettreAJourEtats, which sets what is enabled and notifies the owner. To save,
 * Collecter moves the controls' values into the records and EnregistrerFiltres adds the filters
 * and sends them to the server.
 */
#include "Exports/FrameCP_ExportParPartenaire.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/Couleur.h"
#include "Exports/VerificationSaisieDifferee.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// A TColor holds red in its low byte, so this is red and not blue.
constexpr TColor PartCouleurRefus = 0x0000FF;
constexpr int32_t PartMargeGauche = 10;
constexpr int32_t PartGaucheSaisie = 120;
constexpr int32_t PartHauteurSaisie = 22;
// Holds the entry and the hint under it: the entry starts at 3 and is 22 high, the hint comes 4
// lower at 29, which leaves it 27.
constexpr int32_t PartHauteurURL1Etab = 56;
constexpr int32_t PartHauteurDir1Etab = 32;
constexpr int32_t PartHauteurLabelEtab = 25;

// A radio button or a check box in red with the reason as its hint, or back to its colour without hint.
void PartSignaler(TQzBoutonCocheHtml* ABouton, TColor ACouleurNormale, const QString& ARaison) {
  TPoliceCanevas police = ABouton->Police();
  police.Color = ARaison.isEmpty() ? ACouleurNormale : PartCouleurRefus;
  // The font is set only when it differs, since this runs at each change of the text and usually
  // changes nothing.
  if (!(police == ABouton->Police())) ABouton->SetPolice(police);
  ABouton->ShowHint = !ARaison.isEmpty();
  // The hint is also where the reason is kept: RaisonDestinationRefusee reads it back from the
  // radio buttons.
  ABouton->setToolTip(ARaison);
}

void PartSignalerSaisie(TQzEdit* AEdit, const QString& ARaison) {
  QPalette palette = AEdit->palette();
  // The normal colour comes from the style and not from the entry, whose own palette may still
  // hold the red of an earlier refusal.
  palette.setColor(QPalette::Text, ARaison.isEmpty() ? AEdit->style()->standardPalette().color(QPalette::Text)
                                                     : TColorVersQColor(PartCouleurRefus));
  AEdit->setPalette(palette);
  AEdit->setToolTip(ARaison);
}

TQzSkinPanel* PartPanneau(QWidget* AParent, const QString& ANom) {
  auto* panneau = new TQzSkinPanel(AParent);
  panneau->setObjectName(ANom);
  return panneau;
}

}  // namespace

// Builds the tree of panels that the rest relies on: the URL side and the folder side each have a
// panel for the common destination and one for the destinations per establishment, so a whole part
// can be hidden or resized at once. The two radio buttons have different parents, so their click
// handlers untick each other by hand.
TFrameExportParPartenaire::TFrameExportParPartenaire(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameExportParPartenaire"_s);
  PanelEtablissements = PartPanneau(this, u"PanelEtablissements"_s);
  PanelURL = PartPanneau(PanelEtablissements, u"PanelURL"_s);
  PanelURL1Etab = PartPanneau(PanelURL, u"PanelURL1Etab"_s);
  PanelURLParEtab = PartPanneau(PanelURL, u"PanelURLParEtab"_s);
  CBUneUrlParEtab = new TQzCheckBox(PanelURLParEtab);
  CBUneUrlParEtab->setObjectName(u"CBUneUrlParEtab"_s);
  LabelPasURL = new TQzLabel(PanelURL1Etab);
  LabelPasURL->setObjectName(u"LabelPasURL"_s);
  LabelInfoUrl = new TQzLabel(PanelURL1Etab);
  LabelInfoUrl->setObjectName(u"LabelInfoUrl"_s);
  LabelVersURL = new TQzLabel(PanelURL1Etab);
  LabelVersURL->setObjectName(u"LabelVersURL"_s);
  RBVersURL = new TQzRadioButton(PanelURL1Etab);
  RBVersURL->setObjectName(u"RBVersURL"_s);
  EditURL = new TQzEdit(PanelURL1Etab);
  EditURL->setObjectName(u"EditURL"_s);
  PanelDir = PartPanneau(PanelEtablissements, u"PanelDir"_s);
  PanelDir1Etab = PartPanneau(PanelDir, u"PanelDir1Etab"_s);
  PanelDirParEtab = PartPanneau(PanelDir, u"PanelDirParEtab"_s);
  CBUnDirParEtab = new TQzCheckBox(PanelDirParEtab);
  CBUnDirParEtab->setObjectName(u"CBUnDirParEtab"_s);
  LabelVersUnDir = new TQzLabel(PanelDir1Etab);
  LabelVersUnDir->setObjectName(u"LabelVersUnDir"_s);
  BtnParcourir = new TQzFlatBoutonImage(PanelDir1Etab);
  BtnParcourir->setObjectName(u"BtnParcourir"_s);
  RBVersUnDir = new TQzRadioButton(PanelDir1Etab);
  RBVersUnDir->setObjectName(u"RBVersUnDir"_s);
  EditPath = new TQzEdit(PanelDir1Etab);
  EditPath->setObjectName(u"EditPath"_s);
  PanelLabelEtab = PartPanneau(PanelEtablissements, u"PanelLabelEtab"_s);
  CBOrqALaSemaine = new TQzCheckBox(PanelLabelEtab);
  CBOrqALaSemaine->setObjectName(u"CBOrqALaSemaine"_s);

  CBUneUrlParEtab->OnClick = [this](QObject*) { CBUnExportParEtabClick(); };
  CBUnDirParEtab->OnClick = [this](QObject*) { CBUnExportParEtabClick(); };
  RBVersUnDir->OnClick = [this](QObject*) { RBVersUnDirClick(); };
  RBVersURL->OnClick = [this](QObject*) { RBVersURLClick(); };
  BtnParcourir->SetOnClick([this](QObject*) { BtnParcourirClick(); });
  // The first callback tests the folder; the second only refreshes the message and the states,
  // without any test.
  FVerificationPath = new TVerificationSaisieDifferee(EditPath, [this] { VerifierPath(); }, [this] {
    SignalerPath();
    MettreAJourEtats(true);
  });
  // textChanged also fires when the code changes the text, so the URL put by SetSocle goes through
  // the same check as a typed one.
  QObject::connect(EditURL, &QLineEdit::textChanged, this, [this] { EditURLChange(); });
  CBOrqALaSemaine->OnClick = [this](QObject*) { CBOrqALaSemaineClick(); };
  resize(520, 200);
}

// The tables hold their lines' panels, children of this frame: they go first.
TFrameExportParPartenaire::~TFrameExportParPartenaire() {
  FTableURL.reset();
  FTableRepertoire.reset();
}

// Tells what the partner allows for the URL: 0 no URL at all, 1 a fixed URL, 2 a URL the school
// must type, 3 a proposed URL the school may change. SetSocle and MettreAJourEtats both decide
// from this number.
int32_t TFrameExportParPartenaire::ModeURL(const TypeInformationsSocleENT& AInfosSocle) {
  const bool avecURL = !AInfosSocle.URLParDefaut.isEmpty();
  if (!AInfosSocle.URLModifiable) return avecURL ? 1 : 0;
  return avecURL ? 3 : 2;
}

// To be called before SetSocle, which uses FInfos, the records and the tables prepared here.
// AModeENT selects the wording of the messages and also whether AjouterFiltresPartenaire adds
// anything.
void TFrameExportParPartenaire::Initialiser(const IPtr<IGUIChoixRepertoire>& AChoixRepertoire,
                                            const IPtr<IExportOrqVersENT>& AInfos, const QString& ASocle,
                                            std::function<void()> ASurChangement, bool AModeENT) {
  FChoixRepertoire = AChoixRepertoire;
  FInfos = AInfos;
  FSocleInitial = ASocle;
  FSurChangement = std::move(ASurChangement);
  FModeENT = AModeENT;

  CBOrqALaSemaine->SetCaption(FrameCP_ExportParPartenaire_RS_EmploiDuTempsALaSemaine);
  RBVersURL->SetCaption(FrameCP_ExportParPartenaire_RS_VersURL);
  LabelVersURL->SetCaption(FrameCP_ExportParPartenaire_RS_VersURL);
  CBUneUrlParEtab->SetCaption(FrameCP_ExportParPartenaire_RS_UneURLParEtablissement);
  RBVersUnDir->SetCaption(FrameCP_ExportParPartenaire_RS_DansUnRepertoire);
  LabelVersUnDir->SetCaption(FrameCP_ExportParPartenaire_RS_DansUnRepertoire);
  CBUnDirParEtab->SetCaption(FrameCP_ExportParPartenaire_RS_UnRepertoireParEtablissement);
  LabelPasURL->SetCaption(FModeENT ? FrameCP_ExportParPartenaire_RS_PasURLENT.Texte()
                                   : FrameCP_ExportParPartenaire_RS_PasURLPartenaire.Texte());
  // The labels take their size before Disposer, which centres LabelPasURL by its height.
  for (TQzLabel* l : {LabelVersURL, LabelVersUnDir, LabelPasURL}) l->adjustSize();
  BtnParcourir->SetStyleParcourir();

  FNumeros = FInfos->GetNumerosEtablissements();
  FPlusieursEtablissements = FNumeros.size() > 1;
  // One record per establishment, keyed by its number and read for the initial partner; SetSocle
  // rewrites those that belong to another one.
  for (const uint32_t numero : FNumeros) FParamEtab.insert(numero, FInfos->LireExportationPartenaire(numero, FSocleInitial));
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  if (FParamEtab.contains(principal)) FExportPrincipal = FParamEtab.value(principal);

  Disposer();
  // The tables exist only with two establishments or more. Elsewhere a null table means there is a
  // single establishment, which is why their uses are guarded.
  if (FPlusieursEtablissements) {
    const auto notifier = [this] { Changement(); };
    FTableURL = std::make_unique<TTableauSaisieURLPourLesEtablissements>(PanelURLParEtab, CBUneUrlParEtab->height(),
                                                                         FInfos, notifier);
    FTableRepertoire = std::make_unique<TTableauSaisiePathPourLesEtablissements>(
        PanelDirParEtab, CBUnDirParEtab->height(), FInfos, FChoixRepertoire, notifier);
  } else {
    PanelURLParEtab->hide();
    PanelDirParEtab->hide();
  }
  // Both sides are offered: the radio buttons choose, the labels stay hidden.
  LabelVersURL->hide();
  LabelVersUnDir->hide();
  RBVersURL->show();
  RBVersUnDir->show();

  AjusterHauteurs();
  const int32_t tableMax =
      qMax(FTableURL ? PanelURLParEtab->height() : 0, FTableRepertoire ? PanelDirParEtab->height() : 0);
  // The height to reserve so that the larger table fits under each visible side. With both sides,
  // the week line and a table panel of 100, that is 25 + 56 + 32 + 2 * 100 + 30 = 343; without
  // tables it is 143. isVisibleTo is used because isVisible stays false until the window is shown.
  FHauteurNecessaire = (PanelLabelEtab->isVisibleTo(this) ? PanelLabelEtab->height() : 0) +
                       (PanelURL->isVisibleTo(this) ? PanelURL1Etab->height() : 0) +
                       (PanelDir->isVisibleTo(this) ? PanelDir1Etab->height() : 0) +
                       (int32_t(PanelURL->isVisibleTo(this)) + int32_t(PanelDir->isVisibleTo(this))) * tableMax + 30;
}

// The places of the controls within the frame's width; the heights come from AjusterHauteurs.
void TFrameExportParPartenaire::Disposer() {
  // Below 400 the controls keep the layout of a frame 400 wide and the excess is cut off, so no
  // entry gets a negative width.
  const int32_t largeur = qMax(width(), 400);
  PanelEtablissements->setGeometry(0, 0, largeur, height());
  for (TQzSkinPanel* p : {PanelURL, PanelDir, PanelLabelEtab, PanelURL1Etab, PanelURLParEtab, PanelDir1Etab,
                          PanelDirParEtab})
    p->resize(largeur, p->height());
  PanelLabelEtab->resize(largeur, PartHauteurLabelEtab);
  CBOrqALaSemaine->move(PartMargeGauche, (PartHauteurLabelEtab - CBOrqALaSemaine->height()) / 2);
  PanelURL1Etab->setGeometry(0, 0, largeur, PartHauteurURL1Etab);
  RBVersURL->move(PartMargeGauche, 6);
  LabelVersURL->move(PartMargeGauche + 18, 6);
  EditURL->setGeometry(PartGaucheSaisie, 3, largeur - PartGaucheSaisie - 20, PartHauteurSaisie);
  LabelPasURL->move(PartGaucheSaisie, RBVersURL->y() + (RBVersURL->height() - LabelPasURL->height()) / 2);
  LabelInfoUrl->move(PartGaucheSaisie, EditURL->y() + EditURL->height() + 4);
  LabelInfoUrl->resize(largeur - PartGaucheSaisie - 20, LabelInfoUrl->sizeHint().height());
  CBUneUrlParEtab->move(PartMargeGauche + 20, 0);
  PanelDir1Etab->setGeometry(0, 0, largeur, PartHauteurDir1Etab);
  RBVersUnDir->move(PartMargeGauche, 6);
  LabelVersUnDir->move(PartMargeGauche + 18, 6);
  // Leaves room for the browse button so that both sides end at the same place. For a width of 520
  // the entry takes 120 to 473 and the button 478 to 500, and the URL entry also stops at 500.
  EditPath->setGeometry(PartGaucheSaisie, 3, largeur - PartGaucheSaisie - 20 - PartHauteurSaisie - 5, PartHauteurSaisie);
  BtnParcourir->setGeometry(EditPath->x() + EditPath->width() + 5, EditPath->y(), PartHauteurSaisie, PartHauteurSaisie);
  CBUnDirParEtab->move(PartMargeGauche + 20, 0);
}

// Works from the inside out: the table panels first, then the side that contains them, then the
// stack and the frame. It must run again after a panel is shown or hidden, as SetSocle does at its
// end. With a table 80 high, the URL side is 56 + 85 = 141.
void TFrameExportParPartenaire::AjusterHauteurs() {
  PanelURLParEtab->resize(PanelURLParEtab->width(), FTableURL ? FTableURL->Hauteur() + 5 : 0);
  PanelURLParEtab->move(0, PanelURL1Etab->height());
  PanelURL->resize(PanelURL->width(), (PanelURLParEtab->isVisibleTo(this) ? PanelURLParEtab->height() : 0) +
                                          PanelURL1Etab->height());
  PanelDirParEtab->resize(PanelDirParEtab->width(), FTableRepertoire ? FTableRepertoire->Hauteur() + 5 : 0);
  PanelDirParEtab->move(0, PanelDir1Etab->height());
  PanelDir->resize(PanelDir->width(), (PanelDirParEtab->isVisibleTo(this) ? PanelDirParEtab->height() : 0) +
                                          PanelDir1Etab->height());
  // Stacked from the top in this order; a hidden panel takes no room.
  int32_t y = 0;
  for (TQzSkinPanel* p : {PanelLabelEtab, PanelURL, PanelDir}) {
    p->move(0, y);
    if (p->isVisibleTo(this)) y += p->height();
  }
  PanelEtablissements->resize(PanelEtablissements->width(), y);
  resize(width(), y);
}

void TFrameExportParPartenaire::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  // Only a change of width needs a new layout. The comparison uses the same floor of 400 as
  // Disposer, so the height set by AjusterHauteurs does not start another layout, nor does a
  // narrow frame repeat it.
  if (PanelEtablissements->width() != qMax(width(), 400)) Disposer();
}

// Switches the frame to a partner. The records are adapted first, then the controls are filled
// from the principal establishment's record, and the states and heights come last because they
// depend on both.
void TFrameExportParPartenaire::SetSocle(const QString& ASocle, const TypeInformationsSocleENT& AInfosSocle) {
  FSocle = ASocle;
  FInfosSocle = AInfosSocle;
  for (TypeExportationNewPourENT& exportation : FParamEtab) {
    // A record of this partner keeps the URL the school typed when the partner lets it change it.
    if (exportation.Partenaire == FSocle && !exportation.URL.isEmpty() && FInfosSocle.URLModifiable) continue;
    // The record belonged to another partner, had no URL, or the partner imposes its own: the
    // default replaces what was there, even when that default is empty.
    exportation.URL = FInfosSocle.URLParDefaut;
    exportation.Partenaire = FSocle;
  }
  // FExportPrincipal is a copy, so it has to be taken again after the loop has changed the
  // records.
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  if (FParamEtab.contains(principal)) FExportPrincipal = FParamEtab.value(principal);

  const bool semaine = FInfos->ProposeEmploiDuTempsALaSemaine(FSocle);
  CBOrqALaSemaine->setVisible(semaine);
  if (semaine) {
    FOrqALaSemaine = FExportPrincipal.GenreFiltres.Contient(ExpStd_OrqOperationnel);
    CBOrqALaSemaine->SetCheckedSansEvenement(FOrqALaSemaine);
  }
  PanelLabelEtab->setVisible(semaine);

  // Ticked before the text is put, because the check started by the text shows no error unless
  // this button is ticked.
  RBVersURL->SetCheckedSansEvenement(FExportPrincipal.Destination == TypeExportDestination::URL);
  // The text shown is checked as a typed one.
  EditURL->setText(FExportPrincipal.URL);
  if (FTableURL) {
    // The box says the opposite of the record: ticked means one URL for each establishment, while
    // TousEtabsEnsembles means one for all.
    CBUneUrlParEtab->SetCheckedSansEvenement(!FExportPrincipal.TousEtabsEnsembles);
    FTableURL->Initialiser(FParamEtab);
  }
  RBVersUnDir->SetCheckedSansEvenement(FExportPrincipal.Destination == TypeExportDestination::Chemin);
  // Checked as it is put when the folder side is already usable; otherwise once the states are set, below.
  EditPath->setText(FExportPrincipal.Chemin);
  if (FTableRepertoire) {
    CBUnDirParEtab->SetCheckedSansEvenement(!FExportPrincipal.TousEtabsEnsembles);
    FTableRepertoire->Initialiser(FParamEtab);
  }

  const int32_t mode = ModeURL(FInfosSocle);
  QString info;
  if (FSocle.compare(u"ORQ"_s) != 0 && FSocle.compare(u"MERLUNE"_s) != 0) {
    if (mode == 1)
      info = FModeENT ? FrameCP_ExportParPartenaire_RS_URLFixeeENT.Texte()
                      : FrameCP_ExportParPartenaire_RS_URLFixeePartenaire.Texte();
    else if (mode == 2)
      info = FModeENT ? FrameCP_ExportParPartenaire_RS_RemplirURLENT.Texte()
                      : FrameCP_ExportParPartenaire_RS_RemplirURLPartenaire.Texte();
    else if (mode == 3)
      info = FModeENT ? FrameCP_ExportParPartenaire_RS_CompleterURLENT.Texte()
                      : FrameCP_ExportParPartenaire_RS_CompleterURLPartenaire.Texte();
  }
  LabelInfoUrl->SetCaption(info);
  // The label and the entry share the same place, so exactly one of them is shown: the label when
  // the partner has no URL and accepts none.
  LabelPasURL->setVisible(mode == 0);
  EditURL->setVisible(mode != 0);
  PanelURLParEtab->setVisible(FPlusieursEtablissements && mode != 0);
  MettreAJourEtats(true);
  // Has to follow MettreAJourEtats, as RepertoireCommun is false while the radio button is
  // disabled. PathConnu avoids testing again a folder already tested when its text was put.
  if (RepertoireCommun() && !PathConnu()) EditPathChange();
  AjusterHauteurs();
}

// Follows the screen from top to bottom, each table's entries right after the box that activates
// them. A new control has to be inserted here at its visual place.
QList<QWidget*> TFrameExportParPartenaire::OrdreTabulation() const {
  QList<QWidget*> ordre{CBOrqALaSemaine, RBVersURL, EditURL, CBUneUrlParEtab};
  if (FTableURL) ordre << FTableURL->ControlesSaisie();
  ordre << QList<QWidget*>{RBVersUnDir, EditPath, BtnParcourir, CBUnDirParEtab};
  if (FTableRepertoire) ordre << FTableRepertoire->ControlesSaisie();
  return ordre;
}

// A ticked button is not enough: it must also be enabled, so a partner without URL, or a frame
// made inactive, does not count as sending to a URL. The four tests below build on this one and on
// VersRepertoire.
bool TFrameExportParPartenaire::VersURL() const {
  return PanelURL->isVisibleTo(this) && RBVersURL->isEnabled() && RBVersURL->Checked();
}

bool TFrameExportParPartenaire::VersRepertoire() const {
  return PanelDir->isVisibleTo(this) && RBVersUnDir->isEnabled() && RBVersUnDir->Checked();
}

// A hidden table panel means a common URL whatever its box says, which covers the single
// establishment. When VersURL is true, exactly one of URLCommune and URLParEtab is true; the
// folder pair works the same way.
bool TFrameExportParPartenaire::URLCommune() const {
  return VersURL() && (!PanelURLParEtab->isVisibleTo(this) || !CBUneUrlParEtab->Checked());
}

bool TFrameExportParPartenaire::URLParEtab() const {
  return VersURL() && PanelURLParEtab->isVisibleTo(this) && CBUneUrlParEtab->Checked();
}

bool TFrameExportParPartenaire::RepertoireCommun() const {
  return VersRepertoire() && (!PanelDirParEtab->isVisibleTo(this) || !CBUnDirParEtab->Checked());
}

bool TFrameExportParPartenaire::RepertoireParEtab() const {
  return VersRepertoire() && PanelDirParEtab->isVisibleTo(this) && CBUnDirParEtab->Checked();
}

// Sets every enabled state from the partner, the number of establishments and the ticked choices,
// then notifies the owner. The order matters: each radio button is enabled before VersRepertoire
// or VersURL is asked, since those read its enabled state and would otherwise answer for the
// previous one.
void TFrameExportParPartenaire::MettreAJourEtats(bool AActif) {
  const bool ok = AActif && !FSocle.isEmpty();
  const int32_t mode = ModeURL(FInfosSocle);
  CBOrqALaSemaine->setEnabled(ok);
  RBVersUnDir->setEnabled(ok);
  CBUnDirParEtab->setEnabled(ok && FPlusieursEtablissements && VersRepertoire());
  const bool repertoireCommun = ok && RepertoireCommun();
  EditPath->setEnabled(repertoireCommun);
  BtnParcourir->setEnabled(repertoireCommun);
  if (FTableRepertoire) FTableRepertoire->Activer(RepertoireParEtab());
  RBVersURL->setEnabled(ok && mode != 0);
  CBUneUrlParEtab->setEnabled(ok && FPlusieursEtablissements && VersURL());
  // A fixed URL stays visible but cannot be edited.
  EditURL->setEnabled(ok && URLCommune() && FInfosSocle.URLModifiable);
  if (FTableURL) FTableURL->Activer(URLParEtab() && FInfosSocle.URLModifiable);
  // Each choice is alone in its panel: both stay Tab stops, or the unchecked one could not be reached by keyboard.
  for (TQzRadioButton* choix : {RBVersURL, RBVersUnDir}) choix->setFocusPolicy(Qt::StrongFocus);
  Changement();
}

// The callback is optional. It runs at the end of each MettreAJourEtats and on changes in the
// tables, so it may be called often and with nothing new.
void TFrameExportParPartenaire::Changement() const {
  if (FSurChangement) FSurChangement();
}

// The other choice is unticked without event, so that its own handler does not run and tick things
// back; only the URL is then checked.
void TFrameExportParPartenaire::RBVersURLClick() {
  RBVersUnDir->SetCheckedSansEvenement(false);
  EditURLChange();
}

void TFrameExportParPartenaire::RBVersUnDirClick() {
  RBVersURL->SetCheckedSansEvenement(false);
  EditPathChange();
}

// Shared by both boxes. The URL check is run only while the URL box is enabled and ticked; the
// remaining cases, unticking that box included, go through the folder check.
void TFrameExportParPartenaire::CBUnExportParEtabClick() {
  if (CBUneUrlParEtab->isEnabled() && CBUneUrlParEtab->Checked())
    EditURLChange();
  else
    EditPathChange();
}

// Only remembered here: the filter itself is added by AjouterFiltresPartenaire when the records
// are prepared.
void TFrameExportParPartenaire::CBOrqALaSemaineClick() { FOrqALaSemaine = CBOrqALaSemaine->Checked(); }

void TFrameExportParPartenaire::BtnParcourirClick() {
  if (!FChoixRepertoire) return;
  // From the folder of the path typed, without its last component.
  QString chemin = EditPath->text();
  // Either separator is accepted and the last one wins. From "/srv/exports/ent" the index is 12
  // and the dialog opens on "/srv/exports/"; a text without separator gives -1 and an empty start.
  const int32_t fin = qMax(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
  chemin = fin >= 0 ? chemin.left(fin + 1) : QString();
  if (FChoixRepertoire->ChoisirRepertoire(chemin, false, FrameCP_ExportParPartenaire_RS_ChoixRepertoireExport.Texte(),
                                          FrameCP_ExportParPartenaire_RS_Valider.Texte()))
    EditPath->setText(chemin);
}

void TFrameExportParPartenaire::EditPathChange() { FVerificationPath->VerifierMaintenant(); }

// Tests the folder and records the answer together with the text it applies to. Without a common
// folder, with an empty text or without FChoixRepertoire nothing is tested, and the path is
// recorded as untested.
void TFrameExportParPartenaire::VerifierPath() {
  const QString chemin = EditPath->text();
  bool teste = false;
  bool accessible = false;
  if (RepertoireCommun() && !chemin.trimmed().isEmpty() && FChoixRepertoire) {
    // The wait lets the window's events run: the frame may go, the text may change meanwhile.
    const QPointer<TFrameExportParPartenaire> vivant(this);
    try {
      accessible = FChoixRepertoire->TesterAcces(chemin, true);
    } catch (const EAbort&) {
      // the application is stopping
      return;
    } catch (const Exception&) {
      // No answer: the folder is not known to be usable.
      accessible = false;
    }
    // Must come before any access to a member, as the frame may have been destroyed during the
    // wait.
    if (!vivant) return;
    teste = true;
  }
  // The text read before the wait is recorded, not the current one: if the user typed meanwhile,
  // PathConnu answers false for the new text and the old result is not applied to it.
  FPathVerifie = chemin;
  FPathTeste = teste;
  FPathAccessible = accessible;
  SignalerPath();
  MettreAJourEtats(true);
}

// The comparison is exact, spaces included, so any edit makes the last answer void until the next
// test.
bool TFrameExportParPartenaire::PathConnu() const { return FPathTeste && FPathVerifie == EditPath->text(); }

// A path not tested yet gets no message, although DestinationValide refuses it: red is kept for an
// empty path, a test that failed or a missing FChoixRepertoire. An empty message puts the normal
// colour back when the common folder is not in use.
void TFrameExportParPartenaire::SignalerPath() {
  QString message;
  if (RepertoireCommun()) {
    const QString chemin = EditPath->text();
    if (chemin.trimmed().isEmpty())
      message = FrameCP_ExportParPartenaire_RS_RepertoireObligatoire;
    else if (!FChoixRepertoire || (PathConnu() && !FPathAccessible))
      message = Format(FrameCP_ExportParPartenaire_RS_RepertoireInaccessible_S.Texte(), {chemin});
  }
  PartSignaler(RBVersUnDir, clWindowText, message);
}

void TFrameExportParPartenaire::EditURLChange() {
  const QString valeur = EditURL->text().trimmed();
  QString message;
  if (valeur.isEmpty())
    message = SaisiePourUnEtablissement_RS_URLObligatoire;
  else if (!TSaisieURLPourUnEtablissement::EstUneURLValide(valeur))
    message = SaisiePourUnEtablissement_RS_URLMalFormee;
  // An empty or malformed URL is not an error while the folder is the chosen destination.
  if (!RBVersURL->Checked()) message.clear();
  PartSignaler(RBVersURL, clWindowText, message);
  PartSignalerSaisie(EditURL, message);
  MettreAJourEtats(true);
}

// One valid destination is enough among the four forms. For the common folder, the last test must
// have succeeded on exactly the text now shown; a path still waiting for its test is refused.
bool TFrameExportParPartenaire::DestinationValide() const {
  return (URLCommune() && TSaisieURLPourUnEtablissement::EstUneURLValide(EditURL->text().trimmed())) ||
         (URLParEtab() && FTableURL && FTableURL->EstOK()) ||
         (RepertoireCommun() && !EditPath->text().trimmed().isEmpty() && PathConnu() && FPathAccessible) ||
         (RepertoireParEtab() && FTableRepertoire && FTableRepertoire->EstOK());
}

// For the common forms the reason is the hint left by the last check; for the tables, the first
// one they report. It can be empty although the destination is refused, when the folder is not
// tested yet or no side is chosen.
QString TFrameExportParPartenaire::RaisonDestinationRefusee() const {
  if (DestinationValide()) return QString();
  if (URLCommune()) return RBVersURL->toolTip();
  if (RepertoireCommun()) return RBVersUnDir->toolTip();
  if (URLParEtab() && FTableURL) return FTableURL->PremiereRaisonRefus();
  if (RepertoireParEtab() && FTableRepertoire) return FTableRepertoire->PremiereRaisonRefus();
  return QString();
}

// Adds filters and removes none, so it can be applied twice to the same record. Outside ENT mode
// the annual timetable always goes; the operational one goes when the week box is ticked, or when
// the partner is not offered that choice.
void TFrameExportParPartenaire::AjouterFiltresPartenaire(TypeExportationNewPourENT& AExport) const {
  if (FModeENT) return;
  AExport.GenreFiltres.Inclure(Std_OrqAnnuel);
  if (FOrqALaSemaine || !FInfos->ProposeEmploiDuTempsALaSemaine(FSocle))
    AExport.GenreFiltres.Inclure(ExpStd_OrqOperationnel);
}

// Copies the controls into FParamEtab without writing to the server, so it must run before
// EnregistrerFiltres. Destinations per establishment are left to the matching table; the common
// ones are handled here.
void TFrameExportParPartenaire::Collecter() {
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  const bool versURL = VersURL();
  if (versURL && URLParEtab() && FTableURL) {
    FTableURL->Finaliser(FSocle, FExportActif, FParamEtab);
    return;
  }
  // No destination is chosen: the records are kept for this partner but made inactive, whatever
  // FExportActif says.
  if (!versURL && !VersRepertoire()) {
    for (TypeExportationNewPourENT& exportation : FParamEtab) {
      exportation.Partenaire = FSocle;
      exportation.ExportActif = false;
      AjouterFiltresPartenaire(exportation);
    }
    return;
  }
  if (!versURL && RepertoireParEtab() && FTableRepertoire) {
    FTableRepertoire->Finaliser(FSocle, FExportActif, FParamEtab);
    return;
  }
  // One destination for all: the principal's, the others go with it.
  for (auto it = FParamEtab.begin(); it != FParamEtab.end(); ++it) {
    TypeExportationNewPourENT& exportation = it.value();
    exportation.Partenaire = FSocle;
    exportation.TousEtabsEnsembles = true;
    exportation.ExportActif = FExportActif;
    // Only the chosen side is written; the record keeps its earlier value for the other.
    if (versURL)
      exportation.URL = EditURL->text().trimmed();
    else
      exportation.Chemin = EditPath->text().trimmed();
    // With establishments 1 and 2 and 1 as principal, record 1 says URL or Chemin and record 2
    // says VoirEtabPrincipal, though both carry the same address.
    exportation.Destination = it.key() == principal
                                  ? (versURL ? TypeExportDestination::URL : TypeExportDestination::Chemin)
                                  : TypeExportDestination::VoirEtabPrincipal;
    AjouterFiltresPartenaire(exportation);
  }
}

bool TFrameExportParPartenaire::EnregistrerFiltres(const TypeFiltresImportExport& AFiltres, TDateTime ADate) {
  bool ok = true;
  for (const uint32_t numero : FNumeros) {
    // Tested first because the operator below would insert an empty record for an unknown number,
    // which would then be sent.
    if (!FParamEtab.contains(numero)) continue;
    TypeExportationNewPourENT& exportation = FParamEtab[numero];
    // The whole set is replaced, which wipes what Collecter had added; the partner's filters are
    // therefore put back right after.
    exportation.GenreFiltres = AFiltres;
    AjouterFiltresPartenaire(exportation);
    exportation.FiltreSurDateModif = ADate;
    // Every record is offered to the server, even after a refusal: the answer says whether all were kept.
    if (!FInfos->ModifierExportationPartenaire(numero, exportation)) ok = false;
  }
  return ok;
}
