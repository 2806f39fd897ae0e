/*
 * Edits and saves an automatic export whose destination is either a hosting number or a folder.
 * The main frame loads the stored trigger and filters through FInfos, shows them in a trigger
 * frame, four condition boxes and two option frames, one per kind of destination, and works on
 * local copies until the user validates. A change of text makes an option frame check its entry,
 * then call back the main frame, which checks again to enable the validation button or show why it
 * is disabled. Saving writes the destination first and the trigger last. Initialiser must succeed
 * before anything else is used.
 */
#include "Exports/Frame_ExportMerlune.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Exports/FicheDialogueExport.h"
#include "Exports/FrameNewParametresAutomatique.h"
#include "Exports/VerificationSaisieDifferee.h"
#include "Plateforme/Format.h"

#include <QPalette>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// A TColor keeps red in its low byte, so this value goes through TColorVersQColor before it enters
// a QPalette.
constexpr TColor MerluneCouleurRefus = 0x0000FF;
constexpr int32_t MerluneHauteurSaisie = 21;
constexpr int32_t MerluneHauteurIntro = 33;
// Disposer places the first of the four condition boxes at 22 and steps by 23, and 22 + 4 * 23 =
// 114. Another box needs a larger value here, or it would be cut.
constexpr int32_t MerluneHauteurConditions = 114;
constexpr int32_t MerluneHauteurTopLabel = 25;
constexpr int32_t MerluneHauteurChoix = 24;
constexpr int32_t MerluneHauteurBoutons = 28;

// Trimmed of the characters of code 32 or below at both ends.
QString MerluneSansBlancs(const QString& ATexte) {
  // On a text made of blanks alone, debut climbs to fin, the second loop does not run and mid
  // returns an empty string. Blanks inside the text are kept.
  int32_t debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte[debut].unicode() <= 32) ++debut;
  while (fin > debut && ATexte[fin - 1].unicode() <= 32) --fin;
  return ATexte.mid(debut, fin - debut);
}

// A control of the row in red with the reason as its hint, or back to normal.
void MerluneSignaler(QWidget* AControle, const QString& ARaison) {
  // The tooltip is also state: VerifierSaisies reads it to know whether a control already carries
  // a reason, so an empty ARaison has to clear it.
  AControle->setToolTip(ARaison);
  if (auto* label = dynamic_cast<TQzLabel*>(AControle)) {
    label->SetPoliceCouleur(ARaison.isEmpty() ? clBlack : MerluneCouleurRefus);
    label->SetHint(ARaison);
    label->SetShowHint(!ARaison.isEmpty());
  } else if (auto* edit = dynamic_cast<TQzEdit*>(AControle)) {
    QPalette palette = edit->palette();
    // The normal colour comes from the style's standard palette and not from the entry's own,
    // which may still hold the red of an earlier refusal.
    palette.setColor(QPalette::Text, ARaison.isEmpty() ? edit->style()->standardPalette().color(QPalette::Text)
                                                       : TColorVersQColor(MerluneCouleurRefus));
    edit->setPalette(palette);
  }
}

TQzSkinPanel* MerlunePanneau(QWidget* AParent, const QString& ANom) {
  // The Qt parent owns the panel, so nothing here deletes it.
  auto* p = new TQzSkinPanel(AParent);
  p->setObjectName(ANom);
  return p;
}

}  // namespace

// ---- Options frame of one destination

TFrameOptionsPourExportMerlune::TFrameOptionsPourExportMerlune(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameOptionsPourExportMerlune"_s);
  PanelEtablissements = MerlunePanneau(this, u"PanelEtablissements"_s);
}

// Builds the single row, a labelled number or a folder with its browse button, fills it and
// returns the height the owner must reserve: an entry of 21, plus 5, plus 20 gives 46. Call it
// once, as each call creates new controls, and give the frame its width first, because the panel
// takes it.
int32_t TFrameOptionsPourExportMerlune::Initialiser(const IPtr<IGUIChoixRepertoire>& AChoixRepertoire,
                                                   const IPtr<IExportOrqVersENT_Bvk>& AInfos, TypeExportGenre AGenre,
                                                   bool AAutomatique, std::function<void()> ASurChangement) {
  FChoixRepertoire = AChoixRepertoire;
  FInfos = AInfos;
  FGenre = AGenre;
  FAutomatique = AAutomatique;
  FSurChangement = std::move(ASurChangement);
  const int32_t retrait = ScaleDPI(20);
  int32_t y = 0;
  TypeComposantsEtabs ligne;
  ligne.REdit = new TQzEdit(PanelEtablissements);
  ligne.REdit->setObjectName(FGenre == TypeExportGenre::MerluneHeberge ? u"EditHebergement"_s : u"EditRepertoire"_s);
  if (FGenre == TypeExportGenre::MerluneHeberge) {
    ligne.RLabelNoHeberg = new TQzLabel(PanelEtablissements);
    ligne.RLabelNoHeberg->setObjectName(u"RLabelNoHeberg"_s);
    ligne.RLabelNoHeberg->SetCaption(Frame_ExportMerlune_RS_NoHebergement);
    ligne.RLabelNoHeberg->adjustSize();
    // The label is centred on the height of the entry.
    ligne.RLabelNoHeberg->move(retrait + 40, y + (MerluneHauteurSaisie - ligne.RLabelNoHeberg->height()) / 2);
    // label->x() already contains retrait, so adding it again makes the gap between label and
    // entry. With retrait 20 and a label 100 wide, the label starts at 60 and ends at 160, and the
    // entry starts at 180.
    ligne.REdit->setGeometry(retrait + ligne.RLabelNoHeberg->x() + ligne.RLabelNoHeberg->width(), y, ScaleDPI(214),
                             MerluneHauteurSaisie);
    // The missing number is shown on the entry itself, and its label turns red.
    ligne.RControlsWarn << ligne.RLabelNoHeberg << ligne.REdit;
  } else {
    ligne.REdit->setGeometry(retrait + 20, y, ScaleDPI(360), MerluneHauteurSaisie);
    ligne.RBtnParcourir = new TQzButton(PanelEtablissements);
    ligne.RBtnParcourir->setObjectName(u"RBtnParcourir"_s);
    ligne.RBtnParcourir->SetCaption(Frame_ExportMerlune_RS_Parcourir);
    ligne.RBtnParcourir->setProperty("Tag", CleLigne);
    ligne.RBtnParcourir->resize(qMax(80, ligne.RBtnParcourir->sizeHint().width()), 24);
    ligne.RBtnParcourir->move(ligne.REdit->x() + ligne.REdit->width() + ScaleDPI(5),
                              ligne.REdit->y() + ligne.REdit->height() / 2 - ligne.RBtnParcourir->height() / 2 + 2);
    // The click passes the key and not the row, because ligne is a local copy that is gone when
    // the button is used.
    QObject::connect(ligne.RBtnParcourir, &QPushButton::clicked, this, [this] { SurClicParcourir(CleLigne); });
    ligne.RControlsWarn << ligne.REdit;
  }
  // This tag holds the establishment number, which Enregistrer reads back to know where to write.
  // The tag of the browse button holds the row key instead.
  ligne.REdit->setProperty("Tag", FInfos->GetNumeroEtablissementPrincipal());
  if (ligne.RBtnParcourir)
    // The server judges a folder: what is typed, once the typing pauses or the field is left.
    ligne.RVerification = new TVerificationSaisieDifferee(ligne.REdit, [this] { SurModificationSaisie(); }, nullptr);
  else
    QObject::connect(ligne.REdit, &QLineEdit::textChanged, this, [this] { SurModificationSaisie(); });
  y += ligne.REdit->height() + 5;
  // The row has to be in FComposants before AfficherValeurs, which looks it up there. Filling the
  // entry can also start a check, and that check walks the same map.
  FComposants.insert(CleLigne, ligne);
  PanelEtablissements->setGeometry(ScaleDPI(6), 0, qMax(width(), 480), y);
  AfficherValeurs();
  return y + 20;
}

// Does nothing until Initialiser has stored the row.
void TFrameOptionsPourExportMerlune::AfficherValeurs() {
  const auto it = FComposants.constFind(CleLigne);
  if (it == FComposants.constEnd() || !it->REdit) return;
  it->REdit->setText(FInfos->LireDestination(FInfos->GetNumeroEtablissementPrincipal(), FGenre));
}

QList<QWidget*> TFrameOptionsPourExportMerlune::OrdreTabulation() const {
  QList<QWidget*> ordre;
  // A hosting row has no browse button, so its second item is null, and whoever takes the list
  // must expect that.
  for (const TypeComposantsEtabs& ligne : std::as_const(FComposants)) ordre << ligne.REdit << ligne.RBtnParcourir;
  return ordre;
}

// The owner calls this when the activation box or the chosen destination changes. It ends in
// FSurChangement through VerifierSaisies, so that callback must not call SetActif again, or the
// two would loop.
void TFrameOptionsPourExportMerlune::SetActif(bool AActif) {
  FActif = AActif;
  MettreAJourEtats();
}

void TFrameOptionsPourExportMerlune::MettreAJourEtats() {
  // A frame that is not automatic has no activation to wait for, so its controls stay usable
  // whatever FActif says.
  const bool actif = FActif || !FAutomatique;
  for (const TypeComposantsEtabs& ligne : std::as_const(FComposants))
    for (QWidget* w : std::initializer_list<QWidget*>{ligne.RLabelNoHeberg, ligne.REdit, ligne.RBtnParcourir})
      if (w) w->setEnabled(actif);
  VerifierSaisies();
}

// Returns whether the entry can be saved and, when it cannot, leaves the reason in FMessageErreur.
// Success does not clear an older reason, so a caller that shows the message must first look at
// the result or clear it.
bool TFrameOptionsPourExportMerlune::SaisieValide(const QString& ATexte) {
  if (FGenre == TypeExportGenre::MerluneHeberge) {
    if (!ATexte.isEmpty()) return true;
    FMessageErreur = Frame_ExportMerlune_RS_HebergementObligatoire;
    return false;
  }
  if (ATexte.isEmpty()) {
    FMessageErreur = Frame_ExportMerlune_RS_RepertoireObligatoire;
    return false;
  }
  // Without a folder chooser no access can be tested, and the folder is refused as inaccessible.
  if (FChoixRepertoire && FChoixRepertoire->TesterAcces(ATexte, true)) return true;
  // What happened, then what to do.
  FMessageErreur = Format(Frame_ExportMerlune_RS_RepertoireInaccessible_S.Texte(), {ATexte}) + u".\n"_s +
                   Frame_ExportMerlune_RS_ChoisirRepertoireServeur.Texte();
  return false;
}

// Clears the marks of the row, checks each enabled entry and marks the refused ones, then tells
// the owner. Disabled entries are skipped and so show no reason.
void TFrameOptionsPourExportMerlune::VerifierSaisies() {
  // Checking a folder can change the text and bring control back here. The inner call leaves at
  // once, and the outer loop sees that the text differs and makes another pass.
  if (FVerificationEnCours) return;
  FVerificationEnCours = true;
  bool encore = true;
  while (encore) {
    encore = false;
    // Marks are wiped at the start of each pass, otherwise the reason of the previous text would
    // survive and the empty-tooltip test below would keep the new one out.
    for (const TypeComposantsEtabs& ligne : std::as_const(FComposants))
      for (QWidget* w : ligne.RControlsWarn) MerluneSignaler(w, QString());
    for (const TypeComposantsEtabs& ligne : std::as_const(FComposants)) {
      if (!ligne.REdit || !ligne.REdit->isEnabled()) continue;
      const QString texte = ligne.REdit->text();
      FMessageErreur.clear();
      if (!SaisieValide(texte))
        for (QWidget* w : ligne.RControlsWarn)
          if (w->toolTip().isEmpty()) MerluneSignaler(w, FMessageErreur);
      // A text changed while it was checked (the chooser's dialog) is checked again.
      if (ligne.REdit->text() != texte) encore = true;
    }
  }
  // The flag is released before the callback, so a change of text made by the owner gets its own
  // check.
  FVerificationEnCours = false;
  if (FSurChangement) FSurChangement();
}

void TFrameOptionsPourExportMerlune::SurModificationSaisie() { VerifierSaisies(); }

// Returns the main establishment when this frame is active and its entry valid, else an empty
// list. It runs SaisieValide again, so it tests the folder once more and refreshes the reason that
// MessageErreur gives.
TypeNumerosEtablissements TFrameOptionsPourExportMerlune::GetEtablissementsSelectionnes() {
  TypeNumerosEtablissements numeros;
  if (!FActif) return numeros;
  const auto it = FComposants.constFind(CleLigne);
  if (it != FComposants.constEnd() && it->REdit && SaisieValide(it->REdit->text()))
    numeros << FInfos->GetNumeroEtablissementPrincipal();
  return numeros;
}

// Returns true when the save must stop, not when it succeeded. ErreurEnregistrement then holds the
// server's refusal, or stays empty when the entry itself is invalid and shows its reason. A
// disabled entry is skipped and writes nothing, which lets the owner save a trigger that is
// switched off.
bool TFrameOptionsPourExportMerlune::Enregistrer(const QString& APartenaire) {
  FErreurEnregistrement.clear();
  for (const TypeComposantsEtabs& ligne : std::as_const(FComposants)) {
    if (!ligne.REdit || !ligne.REdit->isEnabled()) continue;
    TypeExportationNewPourENT exportation;
    exportation.Automatique = FAutomatique;
    exportation.NumeroEtablissement = ligne.REdit->property("Tag").toUInt();
    exportation.Partenaire = APartenaire;
    exportation.ExportActif = true;
    exportation.TousEtabsEnsembles = true;
    exportation.Destination = TypeExportDestination::Chemin;
    exportation.Chemin = ligne.REdit->text();
    // FFiltres must have been set through SetFiltres before this call, which the main frame does
    // in LireSaisies.
    exportation.GenreFiltres = FFiltres;
    const QString texte = ligne.REdit->text();
    if (SaisieValide(texte)) {
      // A write the server refuses stops the save: the trigger must not outlive its destination.
      if (!FInfos->ModifierExportation(exportation.NumeroEtablissement, exportation) ||
          !FInfos->ModifierDestination(exportation.NumeroEtablissement, FGenre, MerluneSansBlancs(texte))) {
        FErreurEnregistrement =
            RaisonRefusEcriture(IPtr<IExportOrqVersENT>(FInfos), Frame_ExportMerlune_RS_ServeurRefuse);
        return true;
      }
    } else if (FActif) {
      // Marks the entry, since the user gets no message box for this case.
      VerifierSaisies();
      return true;
    }
  }
  return false;
}

void TFrameOptionsPourExportMerlune::SurClicParcourir(int32_t ACle) {
  const auto it = FComposants.constFind(ACle);
  if (it == FComposants.constEnd() || !it->REdit || !FChoixRepertoire) return;
  // chemin goes in as the current folder and comes back as the chosen one. When ChoisirRepertoire
  // returns false, the entry keeps its text.
  QString chemin = it->REdit->text();
  if (FChoixRepertoire->ChoisirRepertoire(chemin, false, Frame_ExportMerlune_RS_ExporterDans.Texte(), QString()))
    it->REdit->setText(chemin);
}

// ---- Export frame

TFrame_ExportMerlune::TFrame_ExportMerlune(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"Frame_ExportMerlune"_s);
  PanelMessageIntro = MerlunePanneau(this, u"PanelMessageIntro"_s);
  LabelExplication = new TQzLabel(PanelMessageIntro);
  LabelExplication->setObjectName(u"LabelExplication"_s);
  LabelExplication->setWordWrap(true);
  PanelAutomatique = MerlunePanneau(this, u"PanelAutomatique"_s);
  PanelSep2 = MerlunePanneau(PanelAutomatique, u"PanelSep2"_s);
  PanelFormat = MerlunePanneau(this, u"PanelFormat"_s);
  PanelConditionsExportAuto = MerlunePanneau(PanelFormat, u"PanelConditionsExportAuto"_s);
  LabelSi = new TQzLabel(PanelConditionsExportAuto);
  LabelSi->setObjectName(u"LabelSi"_s);
  // The four boxes share one handler, which reads all of them again and so needs no sender.
  const auto caseACocher = [this](const QString& ANom) {
    auto* c = new TQzCheckBox(PanelConditionsExportAuto);
    c->setObjectName(ANom);
    c->OnClick = [this](QObject*) { CheckBoxOrqClick(); };
    return c;
  };
  CheckBoxOrq = caseACocher(u"CheckBoxOrq"_s);
  CheckBoxAbsences = caseACocher(u"CheckBoxAbsences"_s);
  CheckBoxRessources = caseACocher(u"CheckBoxRessources"_s);
  CheckBoxGAEV = caseACocher(u"CheckBoxGAEV"_s);
  PanelEtablissements = MerlunePanneau(PanelFormat, u"PanelEtablissements"_s);
  PanelTopLabel = MerlunePanneau(PanelEtablissements, u"PanelTopLabel"_s);
  LabelEnregistrer = new TQzLabel(PanelTopLabel);
  LabelEnregistrer->setObjectName(u"LabelEnregistrer"_s);
  PanelHebergement = MerlunePanneau(PanelEtablissements, u"PanelHebergement"_s);
  // Each radio button sits alone in its panel, next to the entry it governs, so the two click
  // handlers keep them exclusive.
  PanelChoixHeberge = MerlunePanneau(PanelHebergement, u"PanelChoixHeberge"_s);
  RBHeberge = new TQzRadioButton(PanelChoixHeberge);
  RBHeberge->setObjectName(u"RBHeberge"_s);
  PanelSaisieHeberge = MerlunePanneau(PanelHebergement, u"PanelSaisieHeberge"_s);
  PanelPath = MerlunePanneau(PanelEtablissements, u"PanelPath"_s);
  PanelChoixPath = MerlunePanneau(PanelPath, u"PanelChoixPath"_s);
  RBPath = new TQzRadioButton(PanelChoixPath);
  RBPath->setObjectName(u"RBPath"_s);
  PanelSaisiePath = MerlunePanneau(PanelPath, u"PanelSaisiePath"_s);
  PanelBtn = MerlunePanneau(this, u"PanelBtn"_s);
  BtnAnnuler = new TQzButton(PanelBtn);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  BtnExporter = new TQzButton(PanelBtn);
  BtnExporter->setObjectName(u"BtnExporter"_s);
  // One group aligned on the right: a button that its caption widens pushes the other away, the gap kept.
  BtnAnnuler->SetGroupeAlignementIndex(1);
  BtnExporter->SetGroupeAlignementIndex(1);
  LabelRaisonValider = new TQzLabel(PanelBtn);
  LabelRaisonValider->setObjectName(u"LabelRaisonValider"_s);
  // AppliquerLibelles and AjusterPanneauBoutons set the size of this label. An automatic size
  // would work against the fixed width at which the reason has to wrap.
  LabelRaisonValider->SetAutoSize(false);
  LabelRaisonValider->setWordWrap(true);
  LabelRaisonValider->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LabelRaisonValider->SetPoliceCouleur(MerluneCouleurRefus);

  FFrameAuto = new TFrameNewParametresAuto(PanelAutomatique);
  FOptionsHeberge = new TFrameOptionsPourExportMerlune(PanelSaisieHeberge);
  FOptionsHeberge->setObjectName(u"OptionsHeberge"_s);
  FOptionsRepertoire = new TFrameOptionsPourExportMerlune(PanelSaisiePath);
  FOptionsRepertoire->setObjectName(u"OptionsRepertoire"_s);

  RBHeberge->OnClick = [this](QObject*) { RBHebergeClick(); };
  RBPath->OnClick = [this](QObject*) { RBPathClick(); };
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
  QObject::connect(BtnExporter, &QPushButton::clicked, this, [this] { BtnExporterClick(); });
  // This width matters more than the height: Initialiser and Disposer take it for every panel,
  // whereas Disposer computes the height.
  resize(ScaleDPI(LargeurConception), 400);
}

// Loads the stored settings and builds the dialog. It returns false, with nothing loaded or laid
// out, when no main establishment is set, and the frame is then not usable.
bool TFrame_ExportMerlune::Initialiser(const IPtr<IExportOrqVersENT_Bvk>& AInfos, TypeExportGenre AGenre) {
  FGenre = AGenre;
  FInfos = AInfos;
  if (!FInfos->EtablissementPrincipalRenseigne()) return false;
  const uint32_t principal = FInfos->GetNumeroEtablissementPrincipal();
  FDeclencheur = FInfos->LireDeclencheur(principal);
  FExportation = FInfos->LireExportation(principal);

  const int32_t largeur = width();
  PanelAutomatique->setGeometry(0, MerluneHauteurIntro, largeur, 88);
  FFrameAuto->setGeometry(0, 0, largeur, 86);
  // Interval mode with the short table of intervals. The three null arguments mean no service
  // handler, no list of services and no handler for an immediate run, and the last two values ask
  // for neither the compact layout nor the data choice.
  FFrameAuto->Initialiser(false, [this] { MettreAJourEtats(); }, [this](bool ACoche) { return SurActivationExportAuto(ACoche); },
                          nullptr, nullptr, nullptr, true, false, false);
  FFrameAuto->SetLibelleActivation(Frame_ExportMerlune_RS_ActiverEnregistrement);
  const IPtr<IGUIChoixRepertoire> choix = FInfos->GetChoixRepertoire();
  // The width is given before Initialiser, which sizes the inner panel from it.
  FOptionsHeberge->resize(largeur, FOptionsHeberge->height());
  FOptionsRepertoire->resize(largeur, FOptionsRepertoire->height());
  // Both destinations are built whichever one is stored, so the user can switch between them.
  // Passing true for AAutomatique ties their controls to SetActif.
  const int32_t h1 = FOptionsHeberge->Initialiser(choix, FInfos, TypeExportGenre::MerluneHeberge, true,
                                                  [this] { MettreAJourBoutonValider(); });
  const int32_t h2 = FOptionsRepertoire->Initialiser(choix, FInfos, TypeExportGenre::Merlune, true,
                                                     [this] { MettreAJourBoutonValider(); });
  // The layout needs the two heights just returned, and it has to come before the button panel is
  // adjusted, which does nothing while FHauteurNecessaire is 0.
  Disposer(h1, h2);
  // Tab follows the dialog from the top, the activation box first.
  ChainerTabulation(FFrameAuto->OrdreTabulation() +
                    QList<QWidget*>{CheckBoxOrq, CheckBoxAbsences, CheckBoxRessources, CheckBoxGAEV, RBHeberge} +
                    FOptionsHeberge->OrdreTabulation() + QList<QWidget*>{RBPath} +
                    FOptionsRepertoire->OrdreTabulation() + QList<QWidget*>{BtnAnnuler, BtnExporter});
  // The dialog opens there, not on "Annuler".
  FFrameAuto->CheckBoxActiver->setFocus(Qt::OtherFocusReason);
  AfficherValeurs();
  // Captions come before the last updates because they settle the width of the refusal label, from
  // which the height of its wrapped text is computed.
  AppliquerLibelles();
  MettreAJourEtats();
  MettreAJourBoutonValider();
  return true;
}

// Stacks the panels from top to bottom, each one starting at the bottom() of the previous plus 1,
// since QRect::bottom() is the last row inside the rectangle. A panel at 33 with a height of 88
// has its bottom at 120, and the next starts at 121.
void TFrame_ExportMerlune::Disposer(int32_t AHauteurHeberge, int32_t AHauteurPath) {
  const int32_t largeur = width();
  PanelMessageIntro->setGeometry(0, 0, largeur, MerluneHauteurIntro);
  LabelExplication->setGeometry(10, 4, largeur - 20, MerluneHauteurIntro - 6);
  FFrameAuto->resize(largeur, qMax(86, FFrameAuto->childrenRect().bottom() + 4));
  // The separator goes under the height the trigger frame keeps (at least its minimum), not over it.
  const int32_t hauteurAuto = FFrameAuto->height() + 2;
  PanelAutomatique->setGeometry(0, MerluneHauteurIntro, largeur, hauteurAuto);
  PanelSep2->setGeometry(10, hauteurAuto - 2, largeur - 20, 2);
  PanelSep2->SetColor(0xC0C0C0);

  PanelConditionsExportAuto->setGeometry(0, 0, largeur, MerluneHauteurConditions);
  LabelSi->move(10, 4);
  int32_t y = 22;
  for (TQzCheckBox* c : {CheckBoxOrq, CheckBoxAbsences, CheckBoxRessources, CheckBoxGAEV}) {
    c->move(20, y);
    y += 23;
  }
  PanelTopLabel->setGeometry(0, 0, largeur, MerluneHauteurTopLabel);
  LabelEnregistrer->move(10, 5);
  PanelChoixHeberge->setGeometry(0, 0, largeur, MerluneHauteurChoix);
  RBHeberge->move(20, 2);
  PanelSaisieHeberge->setGeometry(0, MerluneHauteurChoix, largeur, AHauteurHeberge);
  FOptionsHeberge->setGeometry(0, 0, largeur, AHauteurHeberge);
  PanelHebergement->setGeometry(0, MerluneHauteurTopLabel, largeur, AHauteurHeberge + MerluneHauteurChoix);
  PanelChoixPath->setGeometry(0, 0, largeur, MerluneHauteurChoix);
  RBPath->move(20, 2);
  PanelSaisiePath->setGeometry(0, MerluneHauteurChoix, largeur, AHauteurPath);
  FOptionsRepertoire->setGeometry(0, 0, largeur, AHauteurPath);
  PanelPath->setGeometry(0, PanelHebergement->geometry().bottom() + 1, largeur, AHauteurPath + MerluneHauteurChoix);
  PanelEtablissements->setGeometry(0, MerluneHauteurConditions, largeur, PanelPath->geometry().bottom() + 1);
  PanelFormat->setGeometry(0, PanelAutomatique->geometry().bottom() + 1, largeur,
                           MerluneHauteurConditions + PanelEtablissements->height());
  PanelBtn->setGeometry(0, PanelFormat->geometry().bottom() + 1, largeur, MerluneHauteurBoutons + 18);
  // "Annuler" left of "Valider", as in every dialog of the console.
  BtnAnnuler->setGeometry(largeur - 9 - 2 * 69 - 6, 9, 69, MerluneHauteurBoutons);
  // With a width of 500 this button starts at 422 and leaves 9 at the right. The other runs from
  // 347 to 416, which makes a gap of 6.
  BtnExporter->setGeometry(largeur - 9 - 69, 9, 69, MerluneHauteurBoutons);
  // With a trigger frame of 86 and option heights of 46, the format panel takes 114 + 165 = 279
  // from 121, the buttons take 46 from 400, and the height needed is 446.
  FHauteurNecessaire = PanelBtn->geometry().bottom() + 1;
  resize(largeur, FHauteurNecessaire);
}

void TFrame_ExportMerlune::AfficherValeurs() {
  FFrameAuto->SetActif(FDeclencheur.Actif);
  FFrameAuto->SetHeure(FDeclencheur.DateOuHeure);
  FFrameAuto->SetIntervalle(FDeclencheur.Intervalle);
  // The boxes are set without their event. Otherwise the first one would run CheckBoxOrqClick,
  // which would read the boxes not yet set as unticked and drop their stored members from
  // FExportation.
  CheckBoxOrq->SetCheckedSansEvenement(FExportation.GenreFiltres.Contient(Modif_Orq));
  CheckBoxAbsences->SetCheckedSansEvenement(FExportation.GenreFiltres.Contient(Modif_Abs));
  CheckBoxGAEV->SetCheckedSansEvenement(FExportation.GenreFiltres.Contient(Modif_Gaev));
  CheckBoxRessources->SetCheckedSansEvenement(FExportation.GenreFiltres.Contient(Modif_Ress));
  // A stored hosting number selects the hosting choice. Without one the folder is selected, even
  // if no folder is stored either.
  const bool heberge =
      !FInfos->LireDestination(FInfos->GetNumeroEtablissementPrincipal(), TypeExportGenre::MerluneHeberge).isEmpty();
  RBHeberge->SetCheckedSansEvenement(heberge);
  RBPath->SetCheckedSansEvenement(!heberge);
  MettreAJourBoutonValider();
}

void TFrame_ExportMerlune::AppliquerLibelles() {
  LabelExplication->SetCaption(Frame_ExportMerlune_RS_Explication);
  BtnAnnuler->SetCaption(Frame_ExportMerlune_RS_Annuler);
  BtnExporter->SetCaption(Frame_ExportMerlune_RS_Valider);
  LabelEnregistrer->SetCaption(Frame_ExportMerlune_RS_EnregistrerDans);
  RBHeberge->SetCaption(Frame_ExportMerlune_RS_Heberge);
  RBPath->SetCaption(Frame_ExportMerlune_RS_PasHeberge);
  LabelSi->SetCaption(Frame_ExportMerlune_RS_Si);
  CheckBoxOrq->SetCaption(Frame_ExportMerlune_RS_EmploiDuTempsModifie);
  CheckBoxAbsences->SetCaption(Frame_ExportMerlune_RS_AbsencesSaisies);
  CheckBoxGAEV->SetCaption(Frame_ExportMerlune_RS_GAEVModifies);
  CheckBoxRessources->SetCaption(Frame_ExportMerlune_RS_ElevesChange);
  // Disposer only moved these controls, so they take their size here, once they have their text.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelSi, LabelEnregistrer, RBHeberge, RBPath, CheckBoxOrq,
                                                    CheckBoxAbsences, CheckBoxGAEV, CheckBoxRessources})
    w->adjustSize();
  // Left of the buttons as their captions placed them.
  LabelRaisonValider->setGeometry(10, 0, qMax(0, qMin(BtnExporter->x(), BtnAnnuler->x()) - 20), PanelBtn->height());
}

// Passes the activation box and the radio buttons on to everything that depends on them. Each
// SetActif calls MettreAJourBoutonValider while the other frame may still have its old state, so
// the final call is the one that counts.
void TFrame_ExportMerlune::MettreAJourEtats() {
  const bool automatique = FFrameAuto->CheckBoxActiver->Checked();
  FOptionsHeberge->SetActif(automatique && RBHeberge->Checked());
  FOptionsRepertoire->SetActif(automatique && RBPath->Checked());
  for (QWidget* w : std::initializer_list<QWidget*>{RBHeberge, RBPath, CheckBoxOrq, CheckBoxAbsences, CheckBoxGAEV,
                                                    CheckBoxRessources})
    w->setEnabled(automatique);
  // Each choice is alone in its panel: both stay Tab stops, or the unchecked one could not be reached by keyboard.
  for (TQzRadioButton* choix : {RBHeberge, RBPath}) choix->setFocusPolicy(Qt::StrongFocus);
  MettreAJourBoutonValider();
}

// The other button is set without its event, so the two handlers do not call each other.
void TFrame_ExportMerlune::RBHebergeClick() {
  RBPath->SetCheckedSansEvenement(!RBHeberge->Checked());
  MettreAJourEtats();
}

void TFrame_ExportMerlune::RBPathClick() {
  RBHeberge->SetCheckedSansEvenement(!RBPath->Checked());
  MettreAJourEtats();
}

void TFrame_ExportMerlune::CheckBoxOrqClick() {
  // Only the four conditions change: a click here does not drop the other members the server stored.
  const auto suivre = [this](TQzCheckBox* ACase, TypeFiltreImportExport AMembre) {
    // Works on the local copy in FExportation, which reaches the server only through Enregistrer.
    if (ACase->Checked())
      FExportation.GenreFiltres.Inclure(AMembre);
    else
      FExportation.GenreFiltres.Exclure(AMembre);
  };
  suivre(CheckBoxOrq, Modif_Orq);
  suivre(CheckBoxAbsences, Modif_Abs);
  suivre(CheckBoxGAEV, Modif_Gaev);
  suivre(CheckBoxRessources, Modif_Ress);
  MettreAJourBoutonValider();
}

void TFrame_ExportMerlune::MettreAJourBoutonValider() {
  // The option frames and the trigger frame can call back before everything is loaded.
  if (!FFrameAuto || !FInfos) return;
  const bool automatique = FFrameAuto->CheckBoxActiver->Checked();
  // Switching the export off needs neither destination nor condition, so it can be validated at
  // once.
  if (!automatique) {
    BtnExporter->setEnabled(true);
    BtnExporter->setToolTip(QString());
    LabelRaisonValider->hide();
    AjusterPanneauBoutons();
    return;
  }
  // The inactive frame answers with an empty list, so the chosen destination alone counts. The
  // folder is not tested when the hosting number already suffices.
  bool destination = !FOptionsHeberge->GetEtablissementsSelectionnes().isEmpty();
  if (!destination) destination = !FOptionsRepertoire->GetEtablissementsSelectionnes().isEmpty();
  const TypeFiltresImportExport conditions{Modif_Orq, Modif_Abs, Modif_Gaev, Modif_Ress};
  // The intersection leaves out the other members the server may have stored: a filter that holds
  // none of these four gives an empty set, and the button stays disabled.
  const bool condition = !(FExportation.GenreFiltres * conditions).EstVide();
  BtnExporter->setEnabled(destination && condition);
  // A disabled "Valider" says why: the destination's refusal, else the missing condition.
  const TFrameOptionsPourExportMerlune* choisie = FOptionsHeberge->Actif() ? FOptionsHeberge : FOptionsRepertoire;
  // MessageErreur is read after the calls above, which have just refreshed it.
  BtnExporter->setToolTip(!destination ? choisie->MessageErreur()
                          : !condition ? Frame_ExportMerlune_RS_ConditionObligatoire.Texte()
                                       : QString());
  LabelRaisonValider->SetCaption(BtnExporter->toolTip());
  LabelRaisonValider->setVisible(!BtnExporter->isEnabled() && !BtnExporter->toolTip().isEmpty());
  AjusterPanneauBoutons();
}

void TFrame_ExportMerlune::AjusterPanneauBoutons() {
  // A folder's long path makes its reason wrap over more lines than the buttons' height: the window grows so that the
  // reason is read whole instead of being cut by its bottom, and shrinks back once it is gone.
  const int32_t minimum = MerluneHauteurBoutons + 18;
  // isHidden tells whether the label itself was hidden. isVisible would be false until the window
  // is shown, and a reason present at opening would get no room.
  const int32_t texte = LabelRaisonValider->isHidden()
                            ? 0
                            : LabelRaisonValider->heightForWidth(LabelRaisonValider->width()) + 8;
  // The difference may be negative. A reason 60 high needs 68 against a minimum of 46, so
  // everything grows by 22, and once it is hidden the difference is -22 and the height returns.
  const int32_t ecart = qMax(minimum, texte) - PanelBtn->height();
  if (ecart == 0 || FHauteurNecessaire == 0) return;
  PanelBtn->resize(PanelBtn->width(), PanelBtn->height() + ecart);
  LabelRaisonValider->resize(LabelRaisonValider->width(), PanelBtn->height());
  FHauteurNecessaire += ecart;
  // Taken before the window is resized: if a layout then changes the frame's height, the
  // comparison below notices it and the frame does not grow twice.
  const int32_t avant = height();
  if (QWidget* fenetre = window(); fenetre != this) fenetre->resize(fenetre->width(), fenetre->height() + ecart);
  // A window that does not lay the frame out leaves it to grow by itself.
  if (height() == avant) resize(width(), avant + ecart);
}

// Unticking is accepted without a question. Ticking is submitted to FInfos, and a refusal shows
// its message and answers false.
bool TFrame_ExportMerlune::SurActivationExportAuto(bool ACoche) {
  if (!ACoche) return true;
  QString titre, message;
  if (FInfos->ActivationExportPossible(titre, message)) return true;
  MessageAlerteAvecTitre(message, titre);
  return false;
}

// Copies the controls into FDeclencheur, whose other fields keep their loaded values, and hands
// the filters to both option frames. It has to run before either of them saves.
void TFrame_ExportMerlune::LireSaisies() {
  FDeclencheur.Actif = FFrameAuto->Actif();
  FDeclencheur.Frequence = FE_IntervalleRegulier;
  FDeclencheur.DateOuHeure = FFrameAuto->Heure();
  FDeclencheur.Intervalle = FFrameAuto->GetIntervalle();
  // This dialog offers no choice of service, so no identifier is kept.
  FDeclencheur.IDServiceExecution.clear();
  FOptionsHeberge->SetFiltres(FExportation.GenreFiltres);
  FOptionsRepertoire->SetFiltres(FExportation.GenreFiltres);
}

// Returns false on failure. AErreur then holds the reason, or stays empty when the destination
// entry is invalid and already shows it.
bool TFrame_ExportMerlune::Enregistrer(QString& AErreur) {
  AErreur.clear();
  try {
    LireSaisies();
    // Only the chosen destination is written, and the trigger comes after it, so a refused
    // destination leaves the stored trigger as it was.
    TFrameOptionsPourExportMerlune* options = RBHeberge->Checked() ? FOptionsHeberge : FOptionsRepertoire;
    if (options->Enregistrer(FInfos->GetPartenaire())) {
      AErreur = options->ErreurEnregistrement();
      return false;
    }
    if (!FInfos->ModifierDeclencheur(FInfos->GetNumeroEtablissementPrincipal(), FDeclencheur)) {
      AErreur = RaisonRefusEcriture(IPtr<IExportOrqVersENT>(FInfos), Frame_ExportMerlune_RS_ServeurRefuse);
      return false;
    }
    return true;
  } catch (const Exception& erreur) {
    AErreur = erreur.Message();
    return false;
  }
}

void TFrame_ExportMerlune::BtnExporterClick() {
  QString erreur;
  // The dialog closes only after a complete save, so on failure the user keeps what was typed.
  if (Enregistrer(erreur)) {
    FermerFicheExport(this, mrOk);
    return;
  }
  // An entry that became invalid shows its own reason on the entry.
  if (!erreur.isEmpty()) MessageAlerteAvecTitre(erreur, Frame_ExportMerlune_RS_TransfertNonEnregistre);
}

// Nothing has to be undone, as the edits live in the controls and local copies until Enregistrer.
void TFrame_ExportMerlune::BtnAnnulerClick() { FermerFicheExport(this, mrCancel); }
