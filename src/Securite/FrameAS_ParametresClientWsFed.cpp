/*
 * Edits the WS-Federation settings of an authentication delegation in a modal window and checks
 * the identity server's metadata address while the user types. The constructor builds the
 * controls, then Initialiser must load the provider's settings before Executer shows the window
 * and, after OK, writes them back. A check goes out through the provider under a fresh identifier
 * and its answer returns through a subscriber, which hands it to the window. FStatut holds the
 * outcome and AfficherStatut turns it into what is shown and enabled, while FParametres keeps the
 * last settings taken in and LireControles lays the controls' current values over them. A provider
 * class at the end creates the window with its user profiles and help topics.
 */
#include "Securite/FrameAS_ParametresClientWsFed.h"

#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Plateforme/Format.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "Securite/FicheParametresClientCas.h"
#include "Securite/FrameAS_ConfigClientWsFed.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "Texte/Balisage/XMLUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Pixel sizes shared by Construire and Disposer. The width is fixed, and the height follows from
// the panels shown, so a new row must be counted in Disposer.
constexpr int32_t LargeurFicheWsFed = 700;
constexpr int32_t HauteurLigneWsFed = 26;
constexpr int32_t HauteurEditWsFed = 22;
constexpr TypeCodeChar GlypheAideWsFed = 61736;
constexpr TColor CouleurErreurWsFed = 0x000000FF;

// Same order as parentsAide in Construire and as the initial values in FichesAideWsFed: one index
// picks the name, the parent panel and the help topic of a button, so the three lists must change
// together.
const char16_t* const NomsBoutonsAideWsFed[4] = {u"BtnAideLoginDirect", u"BtnAideUrlServeurWsFed",
                                                 u"BtnAideUrlPublique", u"BtnAideTelechargerMetadata"};

TQzSkinPanel* PanneauWsFed(QWidget* AParent, const QString& ANom) {
  auto* panneau = new TQzSkinPanel(AParent);
  panneau->setObjectName(ANom);
  return panneau;
}
TQzLabel* LibelleWsFed(QWidget* AParent, const QString& ANom) {
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(ANom);
  return libelle;
}
// An edit, named for a screen reader by the label ALibelle shown beside or above it.
TQzEdit* EditWsFed(QWidget* AParent, const QString& ANom, TQzLabel* ALibelle) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(ANom);
  if (ALibelle) ALibelle->setBuddy(edit);
  return edit;
}

// The two products that share one set of help topics in FichesAideWsFed.
bool EstProduitNotesWsFed(TypeProduitTalmeo AProduit) { return AProduit == ZKV_MERLUNE || AProduit == ZKV_MERLUNEPRIM; }

}  // namespace

// An empty topic means no help: Construire hides the matching button. A product that is neither
// ZKV_ORQ nor one of the two note products keeps two topics, the server address and the metadata
// download, and so shows two of the four buttons.
TypeFichesAideWsFed FichesAideWsFed(TypeProduitTalmeo AProduit) {
  TypeFichesAideWsFed fiches{QString(), u"MFicheUrlServeurAdfs"_s, QString(), u"MFicheTelechargerMetadataAdfs"_s};
  if (AProduit == ZKV_ORQ) {
    fiches[baLoginDirect] = u"MFicheAuthentificationServeurAdfsOrq"_s;
    fiches[baUrlPublique] = u"MFicheUrlPubliqueAdfsOrq"_s;
  } else if (EstProduitNotesWsFed(AProduit)) {
    fiches[baLoginDirect] = u"MFicheAuthentificationServeurAdfsQM"_s;
    fiches[baUrlPublique] = u"MFicheUrlPubliqueAdfsQM"_s;
  }
  return fiches;
}

// ---- The subscriber ----

TFrameParametresClientWsFed::TAbonne::TAbonne(const TGUID& AIdAppel, TFrameParametresClientWsFed* AFenetre)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FIdAppel(AIdAppel), FFenetre(AFenetre) {}

// An answer counts only if it bears this subscriber's call identifier and the window still holds
// this very object. A late answer to a replaced check therefore changes nothing.
void TFrameParametresClientWsFed::TAbonne::SurErreurVerificationMetadata(const TGUID& AIdAppel,
                                                                         const QString& AMessage,
                                                                         TypeStatutContactServeur AStatut) {
  if (AIdAppel != FIdAppel || !FFenetre || FFenetre->FAbonne.get() != this) return;
  // Must stay the last statement: the window drops its reference to this subscriber inside the
  // call, and the object is freed at its last release.
  FFenetre->SurErreurVerification(AMessage, AStatut);
}

void TFrameParametresClientWsFed::TAbonne::SurReussiteVerificationMetadata(const TGUID& AIdAppel,
                                                                           const TypeParamAuthWsFed& AParam,
                                                                           TypeStatutContactServeur AStatut) {
  // Same filter as for a failure, so that the claims and login address of an earlier check cannot
  // overwrite those of the current one.
  if (AIdAppel != FIdAppel || !FFenetre || FFenetre->FAbonne.get() != this) return;
  FFenetre->SurReussiteVerification(AParam, AStatut);
}

// ---- The window ----

TFrameParametresClientWsFed::TFrameParametresClientWsFed(
    QWidget* AProprietaire, TGestionServeurAdministreSignale* AServeur, const IPtr<IMonsieurFiche>& AMonsieurFiche,
    const IPtr<IFournisseurInformationDelegation>& AFournisseur, const QList<TypeProfilUtilisateur>& AProfils,
    const QStringList& ALibellesProfils, bool AModeServeurHttp, const TypeFichesAideWsFed& AFichesAide)
    : TFicheModaleSkin(AProprietaire, 1),
      FServeur(AServeur),
      FMonsieurFiche(AMonsieurFiche),
      FFournisseur(Supports<IFournisseurInformationWsFedEdition>(AFournisseur)),
      FProfils(AProfils),
      FLibellesProfils(ALibellesProfils),
      FModeServeurHttp(AModeServeurHttp),
      FFichesAide(AFichesAide) {
  setObjectName(u"FrameParametresClientWsFed"_s);
  SetPosition(TPosition::poMainFormCenter);
  // Each link of the chain may be null. The application name then stays empty in the captions, and
  // without FInvocateur no subscriber is registered.
  if (AServeur && AServeur->InformationApplication())
    FNomApplication = AServeur->InformationApplication()->GetNomApplication();
  if (AServeur && AServeur->Interlocuteur())
    if (auto* gestionnaire = AServeur->Interlocuteur()->GetGestionnaireInvocateursMultiples())
      FInvocateur = gestionnaire->Invocateur<INotifASIntegrationWsFed>();
  // Held as a replaceable function, like ExecuterIdentification below, so the dialogs can be
  // exchanged without touching the methods that call them. It returns false when no file was
  // chosen and otherwise leaves the path in AFichier.
  ChoixFichierMetadata = [this](QString& AFichier) {
    return TQzDialogueFichiers::ChoisirFichierPourSauvegarde(AFichier, u"|*.xml"_s, u"xml"_s, QString(), QString(),
                                                             QString(), {}, this);
  };
  ExecuterIdentification = [](TFicheAS_ConfigClientWsFed* AFiche) { return AFiche->ShowModal(); };
  // Comes last because the captions use FNomApplication and the layout depends on the provider,
  // the mode and the help topics set above.
  Construire();
}

// The subscriber points back to this window, so it must leave the invoker before the window goes.
TFrameParametresClientWsFed::~TFrameParametresClientWsFed() { RetirerAbonne(); }

// Creates every control once, fills in the texts that do not depend on the settings, then hides
// what the mode does not need. The captions of OK and Cancel come later, from Initialiser.
void TFrameParametresClientWsFed::Construire() {
  const int32_t l = LargeurFicheWsFed;
  const int32_t h = HauteurLigneWsFed;
  PanelEntete = PanneauWsFed(this, u"PanelEntete"_s);
  LabelNomDelegation = LibelleWsFed(PanelEntete, u"LabelNomDelegation"_s);
  LabelNomDelegation->setGeometry(12, 7, 150, h - 8);
  EditNomDelegation = EditWsFed(PanelEntete, u"EditNomDelegation"_s, LabelNomDelegation);
  EditNomDelegation->setGeometry(165, 4, 220, HauteurEditWsFed);
  btnParametresIdentification = new TQzButton(PanelEntete);
  btnParametresIdentification->setObjectName(u"btnParametresIdentification"_s);
  btnParametresIdentification->setGeometry(400, 2, l - 412, h);
  QObject::connect(btnParametresIdentification, &QPushButton::clicked, this,
                   [this] { btnParametresIdentificationClick(); });

  pnlUrlServeurWsFed = PanneauWsFed(this, u"pnlUrlServeurWsFed"_s);
  lblTitreUrlServeurWsFed = LibelleWsFed(pnlUrlServeurWsFed, u"lblTitreUrlServeurWsFed"_s);
  EditUrlServeurWsFed = EditWsFed(pnlUrlServeurWsFed, u"EditUrlServeurWsFed"_s, lblTitreUrlServeurWsFed);
  // Qt emits editingFinished on Return and on loss of focus, even when nothing was typed. The
  // modified flag limits the check to real edits, and clearing it afterwards keeps the next loss
  // of focus from sending the same address again.
  QObject::connect(EditUrlServeurWsFed, &QLineEdit::editingFinished, this, [this] {
    if (EditUrlServeurWsFed->isModified()) VerifierUrlMetadata();
    EditUrlServeurWsFed->setModified(false);
  });
  gaugeContactServeur = new TQzGaugeInfinie(pnlUrlServeurWsFed);
  gaugeContactServeur->setObjectName(u"gaugeContactServeur"_s);
  gaugeContactServeur->SetProgressCaptions({});
  gaugeContactServeur->SetParentColor(true);
  lblErreurContactServeur = LibelleWsFed(pnlUrlServeurWsFed, u"lblErreurContactServeur"_s);
  lblErreurContactServeur->SetPoliceCouleur(CouleurErreurWsFed);
  pnlUrlLogin = PanneauWsFed(pnlUrlServeurWsFed, u"pnlUrlLogin"_s);
  lblUrlLogin = LibelleWsFed(pnlUrlLogin, u"lblUrlLogin"_s);
  edtUrlLogin = EditWsFed(pnlUrlLogin, u"edtUrlLogin"_s, lblUrlLogin);
  // Read-only because the value comes from the server's answer: SurReussiteVerification stores it
  // and AfficherParametres shows it.
  edtUrlLogin->setReadOnly(true);

  pnlUrlPublique = PanneauWsFed(this, u"pnlUrlPublique"_s);
  lblTitrelUrlPublique = LibelleWsFed(pnlUrlPublique, u"lblTitrelUrlPublique"_s);
  EditUrlService = EditWsFed(pnlUrlPublique, u"EditUrlService"_s, lblTitrelUrlPublique);

  pnlUrlDirect = PanneauWsFed(this, u"pnlUrlDirect"_s);
  chkLoginDirect = new TQzCheckBox(pnlUrlDirect);
  chkLoginDirect->setObjectName(u"chkLoginDirect"_s);
  // The two radio buttons only qualify the direct login, so they follow its box.
  // AfficherParametres repeats this when it loads stored values.
  chkLoginDirect->OnClick = [this](QObject*) {
    rbToutLeTemps->setEnabled(EstCoche(chkLoginDirect));
    rbPasDeReponse->setEnabled(EstCoche(chkLoginDirect));
  };
  rbToutLeTemps = new TQzRadioButton(pnlUrlDirect);
  rbToutLeTemps->setObjectName(u"rbToutLeTemps"_s);
  rbToutLeTemps->GroupeIndex = 1;
  rbPasDeReponse = new TQzRadioButton(pnlUrlDirect);
  rbPasDeReponse->setObjectName(u"rbPasDeReponse"_s);
  rbPasDeReponse->GroupeIndex = 1;
  EditLoginDirect = EditWsFed(pnlUrlDirect, u"EditLoginDirect"_s, nullptr);
  EditLoginDirect->setReadOnly(true);

  pnlTelechargerMetadata = PanneauWsFed(this, u"pnlTelechargerMetadata"_s);
  lblTelechargerMetadata = LibelleWsFed(pnlTelechargerMetadata, u"lblTelechargerMetadata"_s);
  BtnTelechargerMetadata = new TQzButton(pnlTelechargerMetadata);
  BtnTelechargerMetadata->setObjectName(u"BtnTelechargerMetadata"_s);
  QObject::connect(BtnTelechargerMetadata, &QPushButton::clicked, this, [this] { TelechargerMetadata(); });

  pnlEntityIdForce = PanneauWsFed(this, u"pnlEntityIdForce"_s);
  chkEntityIdForce = new TQzCheckBox(pnlEntityIdForce);
  chkEntityIdForce->setObjectName(u"chkEntityIdForce"_s);

  PanelBoutons = PanneauWsFed(this, u"PanelBoutons"_s);
  BtnOK = new TQzButton(PanelBoutons);
  // Return validates the window wherever the focus is (Escape closes it, as every form).
  BtnOK->setDefault(true);
  BtnOK->setObjectName(u"BtnOK"_s);
  BtnCancel = new TQzButton(PanelBoutons);
  BtnCancel->setObjectName(u"BtnCancel"_s);
  // The window closes with mrOk only once the service address is accepted. Otherwise it stays open
  // with the entries in place.
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] {
    if (PeutFermerAvecOk()) Fermer(mrOk);
  });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });

  // Indexed like FFichesAide: the button at position b sits in the panel whose help topic is at
  // position b.
  QWidget* parentsAide[4] = {pnlUrlDirect, pnlUrlServeurWsFed, pnlUrlPublique, pnlTelechargerMetadata};
  for (int b = 0; b < 4; ++b) {
    BoutonsAide[b] = new TQzFlatBoutonImage(parentsAide[b]);
    BoutonsAide[b]->setObjectName(QString::fromUtf16(NomsBoutonsAideWsFed[b]));
    BoutonsAide[b]->SetImageVornFont(GlypheAideWsFed, clNone);
    BoutonsAide[b]->setFixedSize(20, 20);
    BoutonsAide[b]->setVisible(!FFichesAide[b].isEmpty());
    NommerParFicheAide(BoutonsAide[b], FFichesAide[b]);
    // The index is captured by value, since the loop variable no longer exists when the button is
    // clicked.
    BoutonsAide[b]->OnClick = [this, b](QObject*) {
      if (FMonsieurFiche) FMonsieurFiche->AfficherAide(FFichesAide[b]);
    };
  }

  // Texts.
  btnParametresIdentification->SetCaption(Glossaire_CP_DelegationAuthentification_RS_WsFed_ParametresIdentification.Texte());
  btnParametresIdentification->setToolTip(
      Glossaire_CP_DelegationAuthentification_RS_WsFed_Hint_IdentificationUtilisateurs.Texte());
  lblTitreUrlServeurWsFed->SetCaption(FrameAS_ParametresClientWsFed_RS_UrlServeur.Texte());
  lblTitrelUrlPublique->SetCaption(Format(FrameAS_ParametresClientWsFed_RS_UrlPublique_S.Texte(), {FNomApplication}));
  lblUrlLogin->SetCaption(FrameAS_ParametresClientWsFed_RS_UrlLogin.Texte());
  lblErreurContactServeur->SetCaption(FrameAS_ParametresClientWsFed_RS_ErreurContact.Texte());
  rbToutLeTemps->SetCaption(FrameAS_ParametresClientWsFed_RS_ToutLeTemps.Texte());
  rbPasDeReponse->SetCaption(FrameAS_ParametresClientWsFed_RS_PasDeReponse.Texte());
  lblTelechargerMetadata->SetCaption(FrameAS_ParametresClientWsFed_RS_TelechargerMetadata.Texte());
  BtnTelechargerMetadata->SetCaption(FrameAS_ParametresClientWsFed_RS_Telecharger.Texte());
  LabelNomDelegation->SetCaption(FrameAS_ParametresClientWsFed_RS_NomDelegation.Texte());
  // In HTTP mode the service address is shown but not editable, and that has effects elsewhere:
  // PeutFermerAvecOk skips its tests on a read-only field, and LireControles leaves the stored
  // address alone.
  if (FModeServeurHttp) {
    chkLoginDirect->SetCaption(Format(FrameAS_ParametresClientWsFed_RS_LoginDirectHttp_S.Texte(), {FNomApplication}));
    rbToutLeTemps->hide();
    rbPasDeReponse->hide();
    pnlTelechargerMetadata->hide();
    EditUrlService->setReadOnly(true);
  } else {
    chkLoginDirect->SetCaption(Format(FrameAS_ParametresClientWsFed_RS_LoginDirect_S.Texte(), {FNomApplication}));
    EditLoginDirect->hide();
  }
  // The forced entity identifier is offered only if the provider supports it. With a null provider
  // the panel is hidden, and Disposer gives it no room.
  const bool entityId = FFournisseur && FFournisseur->GetGereEntityIdForce();
  chkEntityIdForce->SetCaption(FrameAS_ParametresClientWsFed_RS_EntityIdForce.Texte());
  pnlEntityIdForce->setVisible(entityId);
  // Placed before the call to Disposer, which stacks the other panels from the bottom edge of this
  // one.
  PanelEntete->setGeometry(0, 4, l, h + 8);
  Disposer();
}

// Stacks the panels, each as high as what it shows, and fits the window to them.
void TFrameParametresClientWsFed::Disposer() {
  const int32_t l = LargeurFicheWsFed;
  const int32_t h = HauteurLigneWsFed;
  const int32_t largeurEdit = l - 24;
  // QRect::bottom() is top + height - 1. The header lies at 4 and is 34 high, so its bottom is 37
  // and the next panel starts at 45.
  int32_t y = PanelEntete->geometry().bottom() + 8;

  // yp runs inside the current panel while y runs down the window. Each panel gets its height from
  // yp once its rows are placed.
  int32_t yp = 0;
  lblTitreUrlServeurWsFed->setGeometry(12, yp + 3, 400, h - 8);
  BoutonsAide[baUrlServeurWsFed]->move(12 + 404, yp + 1);
  yp += h - 4;
  EditUrlServeurWsFed->setGeometry(12, yp, largeurEdit, HauteurEditWsFed);
  yp += h;
  // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
  // control until the window is shown, and this layout already runs before that.
  if (!gaugeContactServeur->isHidden()) {
    gaugeContactServeur->setGeometry(12, yp, largeurEdit, h);
    yp += h + 2;
  }
  if (!lblErreurContactServeur->isHidden()) {
    lblErreurContactServeur->setGeometry(12, yp, largeurEdit, h - 8);
    yp += h - 4;
  }
  if (!pnlUrlLogin->isHidden()) {
    pnlUrlLogin->setGeometry(0, yp, l, h);
    lblUrlLogin->setGeometry(12, 4, 170, h - 8);
    edtUrlLogin->setGeometry(185, 1, l - 197, HauteurEditWsFed);
    yp += h;
  }
  // With the server contacted, yp is 22 + 26 + 26 = 74: the panel is 78 high and the next one
  // starts at 45 + 82 = 127. In the unknown state yp stops at 48 and the next one starts at 101.
  pnlUrlServeurWsFed->setGeometry(0, y, l, yp + 4);
  y += yp + 8;

  lblTitrelUrlPublique->setGeometry(12, 3, 400, h - 8);
  BoutonsAide[baUrlPublique]->move(12 + 404, 1);
  EditUrlService->setGeometry(12, h - 4, largeurEdit, HauteurEditWsFed);
  pnlUrlPublique->setGeometry(0, y, l, 2 * h);
  y += 2 * h + 4;

  yp = 0;
  chkLoginDirect->setGeometry(12, yp, l - 60, h - 6);
  BoutonsAide[baLoginDirect]->move(l - 40, yp);
  yp += h;
  // Either the read-only login address or the pair of radio buttons takes this row, matching what
  // Construire hid. Both cases add the same height.
  if (FModeServeurHttp) {
    EditLoginDirect->setGeometry(36, yp, l - 48, HauteurEditWsFed);
    yp += h;
  } else {
    rbToutLeTemps->setGeometry(36, yp, 200, h - 6);
    rbPasDeReponse->setGeometry(250, yp, l - 262, h - 6);
    yp += h;
  }
  pnlUrlDirect->setGeometry(0, y, l, yp);
  y += yp + 4;

  if (!pnlTelechargerMetadata->isHidden()) {
    lblTelechargerMetadata->setGeometry(12, 6, l - 190, h - 8);
    BtnTelechargerMetadata->setGeometry(l - 170, 2, 120, 25);
    BoutonsAide[baTelechargerMetadata]->move(l - 40, 5);
    pnlTelechargerMetadata->setGeometry(0, y, l, h + 6);
    y += h + 10;
  }
  if (!pnlEntityIdForce->isHidden()) {
    chkEntityIdForce->setGeometry(12, 2, l - 24, h - 6);
    pnlEntityIdForce->setGeometry(0, y, l, h);
    y += h + 4;
  }
  PanelBoutons->setGeometry(0, y, l, 41);
  BtnOK->setGeometry(l - 105, 8, 95, 25);
  BtnCancel->setGeometry(l - 210, 8, 95, 25);
  // Outside HTTP mode, with the server contacted and the entity identifier shown, the buttons
  // start at 305 and the window is 346 high. Without that identifier it is 316.
  resize(l, y + 41);
}

// To be called before Executer. The settings must be read before the status and the service
// address, since both are taken from FParametres. With a null provider the window shows default
// settings.
void TFrameParametresClientWsFed::Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat,
                                              const QString& AUrlLoginDirect) {
  setWindowTitle(ATitre);
  FUrlLoginDirect = AUrlLoginDirect;
  BtnOK->SetCaption(FrameAS_ParametresClientWsFed_RS_Valider.Texte());
  BtnCancel->SetCaption(FrameAS_ParametresClientWsFed_RS_Annuler.Texte());
  if (FFournisseur) {
    EditNomDelegation->setText(FFournisseur->GetNom());
    FParametres = FFournisseur->GetParametres();
  }
  FCertificat = ACertificat;
  // The stored status is taken over without a new check, so settings whose server was already
  // contacted can be validated at once.
  FStatut = FParametres.ServeurContacte;
  AfficherParametres(FParametres);
  RemplirUrlService();
  AfficherStatut();
}

// Writes the settings into the controls, replacing what the user typed there. A caller that wants
// to keep current entries must first collect them with LireControles. The name and the service
// address are not touched here.
void TFrameParametresClientWsFed::AfficherParametres(const TypeParametresWsFed& AParametres) {
  const TypeParamAuthWsFed& param = AParametres.ParamAuthWsFed;
  DefinirCocheSansEvenement(chkLoginDirect, param.LoginDirect);
  DefinirCocheSansEvenement(rbToutLeTemps, param.DirectToutLeTemps);
  DefinirCocheSansEvenement(rbPasDeReponse, param.DirectPasDeReponse);
  // Both stored alike: "Tout le temps".
  if (rbToutLeTemps->Checked() == rbPasDeReponse->Checked()) {
    DefinirCocheSansEvenement(rbToutLeTemps, true);
    DefinirCocheSansEvenement(rbPasDeReponse, false);
  }
  DefinirCocheSansEvenement(chkEntityIdForce, AParametres.EstEntityIdForce);
  EditUrlServeurWsFed->setText(param.URLMetadataServeur);
  // Text written by the program is not an edit: leaving the field untouched must not send a check.
  EditUrlServeurWsFed->setModified(false);
  edtUrlLogin->setText(param.UrlLogin);
  // Set directly from the stored value, so the state of the radio buttons does not depend on the
  // click handler of the box.
  rbToutLeTemps->setEnabled(param.LoginDirect);
  rbPasDeReponse->setEnabled(param.LoginDirect);
}

// Outside HTTP mode the field holds the service address itself. In HTTP mode it shows the metadata
// address derived from it, which must therefore never be read back as the service address.
void TFrameParametresClientWsFed::RemplirUrlService() {
  if (!FModeServeurHttp) {
    EditUrlService->setText(FParametres.UrlDeService);
    return;
  }
  EditUrlService->setText(GetUrlMetadata(FParametres.UrlDeService));
  QString base = FUrlLoginDirect;
  // Adds the slash only when it is missing: "x/app" and "x/app/" both give "x/app/?login=true".
  if (!base.endsWith(u'/')) base += u'/';
  EditLoginDirect->setText(base + u"?login=true"_s);
}

// To be called after each change of FStatut. Error, pending and contacted each show one control of
// their own under the address, and the unknown state shows none. OK, the identification settings
// and the download need a contacted server.
void TFrameParametresClientWsFed::AfficherStatut() {
  lblErreurContactServeur->setVisible(FStatut == scs_Erreur);
  gaugeContactServeur->setVisible(FStatut == scs_EnCours);
  pnlUrlLogin->setVisible(FStatut == scs_Contacte);
  const bool contacte = FStatut == scs_Contacte;
  btnParametresIdentification->setEnabled(contacte);
  pnlTelechargerMetadata->setEnabled(contacte);
  lblTelechargerMetadata->setEnabled(contacte);
  BtnTelechargerMetadata->setEnabled(contacte);
  BoutonsAide[baTelechargerMetadata]->setEnabled(contacte);
  BtnOK->setEnabled(contacte);
  // The rows shown have changed, so the panels below move and the window is resized.
  Disposer();
}

TypeParametresWsFed TFrameParametresClientWsFed::LireControles() const {
  // Starts from a copy of FParametres so that values without an editable control, such as the
  // claims and the login address, survive the reading.
  TypeParametresWsFed parametres = FParametres;
  TypeParamAuthWsFed& param = parametres.ParamAuthWsFed;
  param.LoginDirect = EstCoche(chkLoginDirect);
  param.DirectToutLeTemps = rbToutLeTemps->Checked();
  param.DirectPasDeReponse = rbPasDeReponse->Checked();
  param.URLMetadataServeur = EditUrlServeurWsFed->text().trimmed();
  parametres.Nom = EditNomDelegation->text();
  // In HTTP mode the field holds the derived metadata address, so the service address stays as
  // stored.
  if (!FModeServeurHttp) parametres.UrlDeService = EditUrlService->text().trimmed();
  parametres.EstEntityIdForce = EstCoche(chkEntityIdForce);
  // The model waits after a creation while the check is pending: it reads the window's outcome.
  parametres.ServeurContacte = FStatut;
  return parametres;
}

// Can be called again without harm: it does nothing once FAbonne is null. The invoker is told
// first, while the pointer is still held, and with the same interface cast as at registration.
void TFrameParametresClientWsFed::RetirerAbonne() {
  if (!FAbonne) return;
  if (FInvocateur) FInvocateur->RetirerAbonne(static_cast<INotifASIntegrationWsFed*>(FAbonne.get()));
  FAbonne = nullptr;
}

void TFrameParametresClientWsFed::VerifierUrlMetadata() {
  const QString url = EditUrlServeurWsFed->text().trimmed();
  // Only the scheme is looked at here: the server fetches the address and says whether it answers. A refusal is
  // a failure, hence an alert rather than a plain information box.
  if (!url.isEmpty() && !url.startsWith(u"HTTP"_s, Qt::CaseInsensitive)) {
    MessageAlerteAvecTitre(FrameAS_ParametresClientWsFed_RS_URLCommencerparHttps.Texte(),
                           FrameAS_ParametresClientWsFed_RS_UrlInvalide.Texte());
    return;
  }
  // Only the latest check counts: the previous subscriber goes before a new one comes.
  RetirerAbonne();
  // Registered before the request leaves, so that even an immediate answer finds its subscriber.
  // The new identifier tells this check from earlier ones.
  FAbonne = CreerInterface<TAbonne>(TGUID::Nouveau(), this);
  if (FInvocateur) FInvocateur->AjouterAbonne(static_cast<INotifASIntegrationWsFed*>(FAbonne.get()));
  if (url.isEmpty()) {
    // An empty address is not sent. The status becomes unknown, which disables OK and hides the
    // gauge, the error and the login address.
    FStatut = scs_Inconnu;
    AfficherStatut();
    return;
  }
  // Pending before the call: an answer that comes while the call waits finds the window ready for it.
  FStatut = scs_EnCours;
  AfficherStatut();
  // This copy keeps the subscriber alive during the call and serves as a witness afterwards. If an
  // answer has come in the meantime, or another check has begun, FAbonne no longer equals it and
  // the newer status is left alone.
  const IPtr<TAbonne> abonne = FAbonne;
  const bool envoye = FFournisseur && FFournisseur->VerifierUrlMetadata(abonne->IdAppel(), url);
  // A check that could not be sent will never be answered: it fails here instead of waiting for ever.
  if (!envoye && FAbonne == abonne) {
    RetirerAbonne();
    FStatut = scs_Erreur;
    AfficherStatut();
  }
}

void TFrameParametresClientWsFed::SurErreurVerification(const QString& AMessage, TypeStatutContactServeur AStatut) {
  // The server's reason is its own wording, not the administrator's: the red label says enough.
  Q_UNUSED(AMessage);
  // The check is over, so its subscriber goes. The status is the one the server gave, and the red
  // label appears only if that is scs_Erreur.
  RetirerAbonne();
  FStatut = AStatut;
  AfficherStatut();
}

void TFrameParametresClientWsFed::SurReussiteVerification(const TypeParamAuthWsFed& AParam,
                                                          TypeStatutContactServeur AStatut) {
  RetirerAbonne();
  // The controls are read before anything is displayed, so that changes made elsewhere in the
  // window during the check are kept. Only the claims and the login address are taken from the
  // answer, then everything is shown again.
  FParametres = LireControles();
  FParametres.ParamAuthWsFed.Claims = AParam.Claims;
  FParametres.ParamAuthWsFed.UrlLogin = AParam.UrlLogin;
  AfficherParametres(FParametres);
  // Set after LireControles, which copied the earlier status into FParametres. A later reading
  // puts the new status there.
  FStatut = AStatut;
  AfficherStatut();
}

void TFrameParametresClientWsFed::btnParametresIdentificationClick() {
  // QPointer turns null if the form is destroyed while it is open. The form belongs to this
  // window, which may then be gone too, hence the return below before any member is used.
  QPointer<TFicheAS_ConfigClientWsFed> fiche = new TFicheAS_ConfigClientWsFed(this);
  auto* frame = new TFrameASConfigClientWsFed(fiche, FProfils, FLibellesProfils);
  // The form opens on the current entries, including those not yet saved.
  frame->AfficherParametres(LireControles());
  fiche->HebergerFrame(frame);
  const int32_t resultat = ExecuterIdentification(fiche);
  if (!fiche) return;
  if (resultat == mrOk) {
    // Read before the form is deleted, as the frame is its child. Any result other than mrOk
    // leaves FParametres and the controls as they were.
    FParametres = frame->LireParametres();
    AfficherParametres(FParametres);
  }
  // The form would otherwise live as long as this window, with one more added at each click.
  delete fiche.data();
}

void TFrameParametresClientWsFed::TelechargerMetadata() {
  const QString texte = FFournisseur ? FFournisseur->GetFederationMetadata() : QString();
  // A missing provider and an empty document end alike, with an alert and before any file is asked
  // for.
  if (texte.isEmpty()) {
    MessageAlerte(FrameAS_ParametresClientWsFed_RS_TelechargementImpossible.Texte());
    return;
  }
  QString fichier;
  // Giving up the choice of a file is not an error and shows no message.
  if (!ChoixFichierMetadata || !ChoixFichierMetadata(fichier) || fichier.isEmpty()) return;
  try {
    // The text is parsed before it is saved, so malformed XML raises its error here, before the
    // chosen file is written.
    const auto document = TDocumentXml::ChargerTexte(texte);
    TXMLUtils::SauverDocument(*document, fichier);
  } catch (const EAbort&) {
    // EAbort is the silent exception: it is caught first and passed on, otherwise the general
    // handler below would show it as an error.
    throw;
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

// Decides whether OK may close the window. A read-only or empty address passes without a test. Any
// other must be a web address and then, if a certificate was given, suit that certificate or be
// confirmed by the user.
bool TFrameParametresClientWsFed::PeutFermerAvecOk() {
  if (EditUrlService->isReadOnly()) return true;
  const QString url = EditUrlService->text().trimmed();
  if (url.isEmpty()) return true;
  // The whole address is read, not only its scheme: this one is saved and published in the service's
  // metadata, where "https:orq" would make a document no identity provider can use.
  if (!EstUrlWeb(url)) {
    MessageAlerteAvecTitre(FrameAS_ParametresClientWsFed_RS_URLCommencerparHttps.Texte(),
                           FrameAS_ParametresClientWsFed_RS_UrlInvalide.Texte());
    return false;
  }
  if (!FCertificat) return true;
  try {
    TesterCertificatPourUrl(url, FCertificat);
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    if (MessageConfirmation(FrameAS_ParametresClientWsFed_RS_UrlServiceModifiee.Texte(), QString()) != mrYes) {
      // Puts back the address held in FParametres. That is the one loaded at the start, or a later
      // one if a successful check or an accepted identification form has refreshed FParametres
      // since.
      EditUrlService->setText(FParametres.UrlDeService);
      return false;
    }
    // The user accepted the mismatch: without a certificate, a later OK does not repeat the test
    // or the question.
    FCertificat = nullptr;
    return true;
  }
}

// Returns true only when the settings were handed to the provider. The controls are read after the
// window has closed, which is possible because closing does not destroy it. After Cancel the
// provider is left untouched.
bool TFrameParametresClientWsFed::Executer() {
  if (ShowModal() != mrOk || !FFournisseur) return false;
  const TypeParametresWsFed parametres = LireControles();
  FFournisseur->SetNom(parametres.Nom);
  FFournisseur->SetParametres(parametres);
  return true;
}

// ---- The frame providers ----

QList<TypeProfilUtilisateur> TFournisseurFrameParametresDelegationWsFedBvk::Profils() {
  // Same order as LibellesProfils, entry by entry: the third profile, puParents, goes with the
  // third label. An insertion in one list needs the same insertion in the other.
  return {puProfesseurs, puEleves, puParents, puMaitresDeStage, puInspecteurs, puPersonnelsAdministratifs};
}

QStringList TFournisseurFrameParametresDelegationWsFedBvk::LibellesProfils() {
  // Some labels differ in wording from their profile: puMaitresDeStage is shown with the companies
  // label and puPersonnelsAdministratifs with the school life one. The position makes the link,
  // not the name.
  return {FournisseurFrameWsFed_RS_GroupeProfesseurs.Texte(), FournisseurFrameWsFed_RS_GroupeEleves.Texte(),
          FournisseurFrameWsFed_RS_GroupeParents.Texte(),     FournisseurFrameWsFed_RS_GroupeEntreprises.Texte(),
          FournisseurFrameWsFed_RS_GroupeInspecteurs.Texte(), FournisseurFrameWsFed_RS_GroupeVieScolaire.Texte()};
}

QWidget* TFournisseurFrameParametresDelegationWsFedBvk::CreerFrame(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) {
  // Returns null for a provider without the WS-Federation editing interface, so the caller must
  // test the result.
  if (!Supports<IFournisseurInformationWsFedEdition>(AFournisseur)) return nullptr;
  // Without a server or its application information, the help topics are those of ZKV_ORQ.
  const TypeProduitTalmeo produit =
      FServeur && FServeur->InformationApplication() ? FServeur->InformationApplication()->GetProduit() : ZKV_ORQ;
  // The false argument selects the mode outside HTTP: the service address is editable and the
  // metadata can be downloaded. The window comes back built but not loaded, so Initialiser remains
  // to be called.
  return new TFrameParametresClientWsFed(AProprietaire, FServeur, FMonsieurFiche, AFournisseur, Profils(),
                                         LibellesProfils(), false, FichesAideWsFed(produit));
}
