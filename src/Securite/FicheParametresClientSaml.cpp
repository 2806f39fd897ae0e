/*
 * Builds and runs the modal window that edits one set of SAML settings, together with the small
 * dialog that picks the identifying claim. Leaving the metadata address field starts a check under
 * a fresh call identifier; a subscriber filters the notifications by that identifier and hands the
 * matching answer back to the window. The resulting status drives what is visible, enabled and how
 * tall the window is, so a change of status has to be followed by a new layout pass. Edits stay in
 * the controls and in a working record, and reach the provider when the window is validated. A
 * factory at the end wires the window to the server's invoker and product.
 */
#include "Securite/FicheParametresClientSaml.h"

#include "Application/InformationApplication.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Format.h"
#include "Securite/FicheParametresClientCas.h"

#include <QRegularExpression>
#include <QTimerEvent>
#include <utility>
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LargeurFicheParametresSaml = 640;
constexpr int32_t HauteurLigneParametresSaml = 28;
constexpr TypeCodeChar GlypheAideParametresSaml = 61736;
// Interval between two runs of the idle services while a check is pending, in milliseconds: it
// bounds how long an answer waits for the next tick.
constexpr int PeriodeSuiviReponseSamlMs = 50;

// Ownership goes to AParent through Qt's parent-child tree, so the pointer returned must not be
// deleted separately. The same holds for the two helpers below.
TQzLabel* LibelleSaml(QWidget* AParent, const QString& ANom, const QRect& AZone) {
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(ANom);
  libelle->setGeometry(AZone);
  return libelle;
}

TQzEdit* EditSaml(QWidget* AParent, const QString& ANom, const QRect& AZone, bool ALectureSeule = false) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(ANom);
  edit->setGeometry(AZone);
  edit->setReadOnly(ALectureSeule);
  return edit;
}

TQzSkinPanel* PanneauSaml(QWidget* AParent, const QString& ANom) {
  auto* panneau = new TQzSkinPanel(AParent);
  panneau->setObjectName(ANom);
  return panneau;
}

void MessageUrlSamlInvalide() {
  MessageAlerteAvecTitre(FrameAS_ParametresClientSaml_RS_URLCommencerparHttps.Texte(),
                         FrameAS_ParametresClientSaml_RS_ErreurFormat.Texte());
}

}  // namespace

// Indexed by TypeContexteAide, so the array size and the enumeration must change together. Two
// entries depend on the product: ZKV_ORQ gets the "Orq" sheets, the two ZKV_MERLUNE products share
// the "QM" ones, and another product gets empty names, which hide the corresponding help buttons.
TypeAidesParametresSaml AidesParametresSaml(TypeProduitTalmeo AProduit) {
  const bool orq = AProduit == ZKV_ORQ;
  const bool notes = AProduit == ZKV_MERLUNE || AProduit == ZKV_MERLUNEPRIM;
  TypeAidesParametresSaml aides;
  aides[CA_LoginDirect] = orq ? u"MFicheAuthentificationServeurSamlOrq"_s
                              : (notes ? u"MFicheAuthentificationServeurSamlQM"_s : QString());
  aides[CA_UrlServeurIdp] = u"MFicheUrlServeurSaml"_s;
  aides[CA_UrlPublique] = orq ? u"MFicheUrlPubliqueSamlOrq"_s : (notes ? u"MFicheUrlPubliqueSamlQM"_s : QString());
  aides[CA_TelechargerMetadata] = u"MFicheTelechargerMetadataSaml"_s;
  return aides;
}

// ---- The claim frame ----

TFrameASConfigClientSaml::TFrameASConfigClientSaml(QWidget* AProprietaire) : TQzSkinFrame(AProprietaire) {
  setObjectName(u"FrameASConfigClientSaml"_s);
  resize(460, 48);
  lblIdentifiantUnique = LibelleSaml(this, u"lblIdentifiantUnique"_s, QRect(12, 16, 130, 20));
  lblIdentifiantUnique->SetCaption(FrameAS_ConfigClientSaml_RS_IdentifiantUnique.Texte());
  // Read-only: the text changes through the browse button, so what is shown always comes from the
  // description list.
  edtClaimIdentifiantUnique = EditSaml(this, u"edtClaimIdentifiantUnique"_s, QRect(145, 12, 260, 24), true);
  lblIdentifiantUnique->setBuddy(edtClaimIdentifiantUnique);
  BtnParcourirIdentifiant = new TQzButton(this);
  BtnParcourirIdentifiant->setObjectName(u"BtnParcourirIdentifiant"_s);
  BtnParcourirIdentifiant->setGeometry(412, 12, 36, 24);
  BtnParcourirIdentifiant->SetCaption(u"…"_s);
  QObject::connect(BtnParcourirIdentifiant, &QPushButton::clicked, this, [this] { BtnParcourirClick(); });
  // Puts the "no attribute" entry in place at once, so the lists are never without their entry 0
  // even if the caller has not filled the frame yet.
  Remplir({}, QString());
}

// Rebuilds two parallel lists in which a claim at position n of AClaims sits at index n + 1, entry
// 0 being "no attribute". With claims A and B and current URI B, FUris becomes {"", A, B} and
// index 2 is shown.
void TFrameASConfigClientSaml::Remplir(const TypeListeClaims& AClaims, const QString& AUriCourante) {
  FUris = {QString()};
  FDescriptions = {FrameAS_ConfigClientSaml_RS_NePasLire.Texte()};
  // Doubles as "nothing found yet": a match is never at index 0, so the test in the loop keeps the
  // first of several claims with the same URI, and an empty or unknown URI leaves entry 0
  // selected.
  int32_t courant = 0;
  for (const TypeClaim& claim : AClaims) {
    FUris << claim.Uri;
    FDescriptions << claim.Description;
    if (courant == 0 && !AUriCourante.isEmpty() && claim.Uri == AUriCourante) courant = static_cast<int32_t>(FUris.size() - 1);
  }
  Afficher(courant);
}

// The tooltip is more than a hint: it holds the URI of the selection, and UriChoisie reads it back
// from there. QStringList::value gives an empty string for an index out of range, which then reads
// as no attribute.
void TFrameASConfigClientSaml::Afficher(int32_t AIndice) {
  edtClaimIdentifiantUnique->setText(FDescriptions.value(AIndice));
  edtClaimIdentifiantUnique->setToolTip(FUris.value(AIndice));
}

// Reads the state left by Afficher; setting this tooltip for another purpose would change the
// claim that gets saved.
QString TFrameASConfigClientSaml::UriChoisie() const { return edtClaimIdentifiantUnique->toolTip(); }

void TFrameASConfigClientSaml::BtnParcourirClick() {
  // "Ne pas lire cet attribut" is never offered: only the provider's claims.
  const QStringList libelles = FDescriptions.mid(1);
  // The URIs serve as hints and must drop the same first entry as the labels, so that one row
  // number designates the same claim in both lists.
  const QStringList aides = FUris.mid(1);
  // With no claim announced there is nothing to choose, and the current selection stays as it is.
  if (libelles.isEmpty()) return;
  // The default row is found by matching the whole URI without regard to case; escaping keeps
  // characters such as "." and "?" literal. When no row matches, indexOf returns -1 and no row is
  // proposed. This is looser than Remplir, which compares exactly.
  const int32_t defaut = static_cast<int32_t>(aides.indexOf(QRegularExpression(
      u"^"_s + QRegularExpression::escape(UriChoisie()) + u"$"_s, QRegularExpression::CaseInsensitiveOption)));
  const QString titre = Format(FrameAS_ConfigClientSaml_RS_ChoixRevendication_S.Texte(),
                               {FrameAS_ConfigClientSaml_RS_IdentifiantUnique.Texte()});
  const int32_t choix = Choisir ? Choisir(titre, libelles, aides, defaut)
                                : TSaisieStd::SaisirEnumeration(titre, libelles, aides, {}, {}, defaut, -1, {}, {}, TRect());
  // Rows are counted without entry 0, hence the + 1: picking row 0 shows index 1, the first claim.
  // A negative or out-of-range choice leaves the selection unchanged.
  if (choix >= 0 && choix < libelles.size()) Afficher(choix + 1);
}

// ---- The claim dialog ----

namespace {
constexpr int32_t HauteurBoutonsConfigClientSaml = 41;
}

TFicheAS_ConfigClientSaml::TFicheAS_ConfigClientSaml(QWidget* AProprietaire) : TFicheModaleSkin(AProprietaire, 0) {
  setObjectName(u"FicheAS_ConfigClientSaml"_s);
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(FicheAS_ConfigClientSaml_RS_Titre.Texte());
  PanelBoutons = PanneauSaml(this, u"PanelBoutons"_s);
  btnValider = new TQzButton(PanelBoutons);
  btnValider->setObjectName(u"btnValider"_s);
  btnValider->SetCaption(FicheAS_ConfigClientSaml_RS_Valider.Texte());
  btnAnnuler = new TQzButton(PanelBoutons);
  btnAnnuler->setObjectName(u"btnAnnuler"_s);
  btnAnnuler->SetCaption(FicheAS_ConfigClientSaml_RS_Annuler.Texte());
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
}

// Takes the frame's current size as the basis, so the frame must have been sized first. For a
// frame of 460 x 48 the dialog becomes 460 x 89, the button panel starts at y = 48, and the two
// buttons sit at x = 260 and x = 360. A null frame leaves the dialog untouched.
void TFicheAS_ConfigClientSaml::HebergerFrame(TQzSkinFrame* AFrame) {
  if (!AFrame) return;
  AFrame->setParent(this);
  // The buttons get their own room below the frame: sized to the frame alone they would cover it.
  const int32_t largeur = AFrame->width();
  resize(largeur, AFrame->height() + HauteurBoutonsConfigClientSaml);
  AFrame->setGeometry(0, 0, largeur, AFrame->height());
  PanelBoutons->setGeometry(0, AFrame->height(), largeur, HauteurBoutonsConfigClientSaml);
  btnAnnuler->setGeometry(largeur - 200, 8, 90, 25);
  btnValider->setGeometry(largeur - 100, 8, 90, 25);
}

// ---- The window ----

// Follows one check: passes on only the answers of its call identifier.
class TFrameParametresClientSaml::TAbonne : public TObjetInterfacable, public INotifASIntegrationSaml {
  ORQ_INTERFACES(TAbonne, TObjetInterfacable, INotifASIntegrationSaml)

 public:
  // The identifier is fixed at construction, so each check needs its own subscriber. The
  // TLiberation::AuDernierRelease mode ties its life to the references held on it, which is why
  // the window keeps one even after unsubscribing.
  TAbonne(const TGUID& AIdAppel, TFrameParametresClientSaml* AFenetre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FIdAppel(AIdAppel), FFenetre(AFenetre) {}

  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const QString& AMessage,
                                     TypeStatutContactServeur AServeurSamlContacte) override {
    if (EstCourant(AIdAppel)) FFenetre->SurErreurVerification(AServeurSamlContacte, AMessage);
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const QString& AUrlLogin, const TypeListeClaims& AClaims,
                                       TypeStatutContactServeur AServeurSamlContacte) override {
    if (EstCourant(AIdAppel)) FFenetre->SurReussiteVerification(AUrlLogin, AClaims, AServeurSamlContacte);
  }

 private:
  // Only the first answer of the window's current check counts.
  bool EstCourant(const TGUID& AIdAppel) const {
    // Three conditions: the answer carries this subscriber's identifier, the window still exists,
    // and the window still follows this very subscriber. The last one drops a second answer to the
    // same check, since the first handler clears the window's current subscriber.
    return AIdAppel == FIdAppel && FFenetre &&
           FFenetre->AbonneCourant() == static_cast<const INotifASIntegrationSaml*>(this);
  }

  TGUID FIdAppel;
  // A QPointer turns null when the window is destroyed, so an answer arriving later finds no
  // window instead of a dangling address.
  QPointer<TFrameParametresClientSaml> FFenetre;
};

// Construire runs last because it reads FNomApplication for the captions and FAides for the help
// buttons. FFournisseur is null when the provider does not support the SAML editing interface, and
// the methods that use it test for that.
TFrameParametresClientSaml::TFrameParametresClientSaml(QWidget* AProprietaire,
                                                       const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                                       const IPtr<IFournisseurInformationDelegation>& AFournisseur,
                                                       const IPtr<IInvocateurMultipleInterface>& AInvocateur,
                                                       const QString& ANomApplication,
                                                       const TypeAidesParametresSaml& AAides)
    : TFicheModaleSkin(AProprietaire, 1),
      FFournisseur(Supports<IFournisseurInformationSamlEdition>(AFournisseur)),
      FMonsieurFiche(AMonsieurFiche),
      FInvocateur(AInvocateur),
      FNomApplication(ANomApplication),
      FAides(AAides) {
  setObjectName(u"FrameParametresClientSaml"_s);
  SetPosition(TPosition::poMainFormCenter);
  Construire();
}

// The invoker was given a raw pointer to the subscriber, so it has to be withdrawn before the
// window's own references are released.
TFrameParametresClientSaml::~TFrameParametresClientSaml() { Desabonner(); }

// Creates the controls once, with positions relative to their panel. Panel widths and vertical
// positions in the window are settled by AfficherSelonStatut, which closes this method; panels
// other than pnlUrlServeurSaml must have their height set here, since the layout pass only stacks
// them.
void TFrameParametresClientSaml::Construire() {
  const int32_t l = LargeurFicheParametresSaml;
  const int32_t h = HauteurLigneParametresSaml;
  // Makes a help button for one context. Its visibility is decided here once, from whether the
  // product has a sheet for that context.
  const auto aide = [this](QWidget* AParent, const QString& ANom, TypeContexteAide AContexte, const QRect& AZone) {
    auto* bouton = new TQzFlatBoutonImage(AParent);
    bouton->setObjectName(ANom);
    bouton->SetImageVornFont(GlypheAideParametresSaml, clNone);
    bouton->setGeometry(AZone);
    bouton->setVisible(!FAides[AContexte].isEmpty());
    // AContexte is captured by value because the click comes long after this helper has returned.
    bouton->OnClick = [this, AContexte](QObject*) { BtnAideClick(AContexte); };
    NommerParFicheAide(bouton, FAides[AContexte]);
    return bouton;
  };

  PanelEntete = PanneauSaml(this, u"PanelEntete"_s);
  PanelEntete->resize(l, h + 8);
  LabelNomDelegation = LibelleSaml(PanelEntete, u"LabelNomDelegation"_s, QRect(12, 8, 150, h - 8));
  EditNomDelegation = EditSaml(PanelEntete, u"EditNomDelegation"_s, QRect(165, 6, 160, h - 6));
  LabelNomDelegation->setBuddy(EditNomDelegation);
  btnParametresIdentification = new TQzButton(PanelEntete);
  btnParametresIdentification->setObjectName(u"btnParametresIdentification"_s);
  btnParametresIdentification->setGeometry(335, 4, l - 347, h - 2);
  QObject::connect(btnParametresIdentification, &QPushButton::clicked, this, [this] { btnParametresIdentificationClick(); });

  pnlUrlServeurSaml = PanneauSaml(this, u"pnlUrlServeurSaml"_s);
  lblTitreUrlServeurSaml = LibelleSaml(pnlUrlServeurSaml, u"lblTitreUrlServeurSaml"_s, QRect(12, 8, 300, h - 8));
  BtnAideUrlServeurSaml = aide(pnlUrlServeurSaml, u"BtnAideUrlServeurSaml"_s, CA_UrlServeurIdp, QRect(l - 32, 6, 20, 20));
  EditUrlServeurSaml = EditSaml(pnlUrlServeurSaml, u"EditUrlServeurSaml"_s, QRect(12, h + 4, l - 24, h - 6));
  lblTitreUrlServeurSaml->setBuddy(EditUrlServeurSaml);
  // Leaving the field is what triggers a check; typing alone sends nothing.
  EditUrlServeurSaml->OnExit = [this](QObject*) { EditUrlServeurSamlExit(); };
  // The login panel, the gauge and the two messages share the band that starts at 2 * h + 4 = 60
  // below the panel's top. AfficherSelonStatut decides which of them shows, so a control added
  // here needs its own case there.
  pnlUrlLogin = PanneauSaml(pnlUrlServeurSaml, u"pnlUrlLogin"_s);
  pnlUrlLogin->setGeometry(0, 2 * h + 4, l, h);
  lblUrlLogin = LibelleSaml(pnlUrlLogin, u"lblUrlLogin"_s, QRect(12, 6, 170, h - 8));
  edtUrlLogin = EditSaml(pnlUrlLogin, u"edtUrlLogin"_s, QRect(185, 2, l - 197, h - 6), true);
  lblUrlLogin->setBuddy(edtUrlLogin);
  gaugeContactServeur = new TQzGaugeInfinie(pnlUrlServeurSaml);
  gaugeContactServeur->setObjectName(u"gaugeContactServeur"_s);
  gaugeContactServeur->setGeometry((l - 120) / 2, 2 * h + 4, 120, 40);
  gaugeContactServeur->SetProgressCaptions({});
  // The animation is started and stopped explicitly with the status, not by the gauge itself.
  gaugeContactServeur->SetStartAuto(false);
  gaugeContactServeur->hide();
  lblErreurContactServeur = LibelleSaml(pnlUrlServeurSaml, u"lblErreurContactServeur"_s, QRect(12, 2 * h + 4, l - 24, h));
  lblErreurContactServeur->setAlignment(Qt::AlignCenter);
  lblErreurContactServeur->setWordWrap(true);
  QPalette rouge = lblErreurContactServeur->palette();
  rouge.setColor(QPalette::WindowText, Qt::red);
  lblErreurContactServeur->setPalette(rouge);
  lblErreurContactServeur->hide();
  lblEtatContact = LibelleSaml(pnlUrlServeurSaml, u"lblEtatContact"_s, QRect(12, 2 * h + 4, l - 24, 2 * h));
  lblEtatContact->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblEtatContact->setWordWrap(true);
  lblEtatContact->hide();

  pnlUrlPublique = PanneauSaml(this, u"pnlUrlPublique"_s);
  pnlUrlPublique->resize(l, 2 * h + 8);
  lblTitrelUrlPublique = LibelleSaml(pnlUrlPublique, u"lblTitrelUrlPublique"_s, QRect(12, 8, l - 60, h - 8));
  BtnAideUrlPublique = aide(pnlUrlPublique, u"BtnAideUrlPublique"_s, CA_UrlPublique, QRect(l - 32, 6, 20, 20));
  EditUrlService = EditSaml(pnlUrlPublique, u"EditUrlService"_s, QRect(12, h + 4, l - 24, h - 6));
  lblTitrelUrlPublique->setBuddy(EditUrlService);

  pnlTelechargerMetadata = PanneauSaml(this, u"pnlTelechargerMetadata"_s);
  pnlTelechargerMetadata->resize(l, h + 4);
  lblTelechargerMetadata = LibelleSaml(pnlTelechargerMetadata, u"lblTelechargerMetadata"_s, QRect(12, 6, l - 110, h - 8));
  BtnTelechargerMetadata = new TQzButton(pnlTelechargerMetadata);
  BtnTelechargerMetadata->setObjectName(u"BtnTelechargerMetadata"_s);
  BtnTelechargerMetadata->setGeometry(l - 88, 2, 48, h - 6);
  BtnTelechargerMetadata->SetCaption(u"…"_s);
  QObject::connect(BtnTelechargerMetadata, &QPushButton::clicked, this, [this] { BtnTelechargerMetadataClick(); });
  BtnAideTelechargerMetadata = aide(pnlTelechargerMetadata, u"BtnAideTelechargerMetadata"_s, CA_TelechargerMetadata,
                                    QRect(l - 32, 4, 20, 20));

  pnlUrlDirect = PanneauSaml(this, u"pnlUrlDirect"_s);
  pnlUrlDirect->resize(l, 2 * h + 4);
  chkLoginDirect = new TQzCheckBox(pnlUrlDirect);
  chkLoginDirect->setObjectName(u"chkLoginDirect"_s);
  chkLoginDirect->setGeometry(12, 4, l - 60, h - 6);
  BtnAideLoginDirect = aide(pnlUrlDirect, u"BtnAideLoginDirect"_s, CA_LoginDirect, QRect(l - 32, 4, 20, 20));
  rbToutLeTemps = new TQzRadioButton(pnlUrlDirect);
  rbToutLeTemps->setObjectName(u"rbToutLeTemps"_s);
  rbToutLeTemps->setGeometry(36, h + 2, 160, h - 6);
  rbToutLeTemps->GroupeIndex = 1;
  rbPasDeReponse = new TQzRadioButton(pnlUrlDirect);
  rbPasDeReponse->setObjectName(u"rbPasDeReponse"_s);
  rbPasDeReponse->setGeometry(210, h + 2, l - 222, h - 6);
  rbPasDeReponse->GroupeIndex = 1;
  // The two radio buttons only make sense while direct login is allowed; they are disabled rather
  // than unchecked, so their choice survives switching the box off and on again.
  chkLoginDirect->OnClick = [this](QObject*) {
    rbToutLeTemps->setEnabled(EstCoche(chkLoginDirect));
    rbPasDeReponse->setEnabled(EstCoche(chkLoginDirect));
  };

  PanelBoutons = PanneauSaml(this, u"PanelBoutons"_s);
  PanelBoutons->resize(l, 41);
  BtnOK = new TQzButton(PanelBoutons);
  // Return validates the window wherever the focus is (Escape closes it, as every form).
  BtnOK->setDefault(true);
  BtnOK->setObjectName(u"BtnOK"_s);
  BtnOK->setGeometry(l - 105, 8, 95, 25);
  BtnCancel = new TQzButton(PanelBoutons);
  BtnCancel->setObjectName(u"BtnCancel"_s);
  BtnCancel->setGeometry(l - 210, 8, 95, 25);
  // The close is conditional: a refused service address leaves the window open with the entries
  // intact.
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] {
    if (PeutFermerAvecOk()) Fermer(mrOk);
  });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });

  LabelNomDelegation->SetCaption(FrameAS_ParametresClientSaml_RS_NomDelegation.Texte());
  btnParametresIdentification->SetCaption(FrameAS_ParametresClientSaml_RS_ParametresIdentification.Texte());
  btnParametresIdentification->setToolTip(FrameAS_ParametresClientSaml_RS_HintParametresIdentification.Texte());
  lblTitreUrlServeurSaml->SetCaption(FrameAS_ParametresClientSaml_RS_UrlServeurSaml.Texte());
  lblTitrelUrlPublique->SetCaption(Format(FrameAS_ParametresClientSaml_RS_UrlPublique_S.Texte(), {FNomApplication}));
  lblUrlLogin->SetCaption(FrameAS_ParametresClientSaml_RS_UrlLogin.Texte());
  lblErreurContactServeur->SetCaption(FrameAS_ParametresClientSaml_RS_ErreurContact.Texte());
  chkLoginDirect->SetCaption(Format(FrameAS_ParametresClientSaml_RS_LoginDirect_S.Texte(), {FNomApplication}));
  rbToutLeTemps->SetCaption(FrameAS_ParametresClientSaml_RS_ToutLeTemps.Texte());
  rbPasDeReponse->SetCaption(FrameAS_ParametresClientSaml_RS_PasDeReponse.Texte());
  lblTelechargerMetadata->SetCaption(FrameAS_ParametresClientSaml_RS_TelechargerMetadata.Texte());
  AfficherSelonStatut();
}

// Loads the provider's values into the controls and the working record. Without a provider the
// record keeps its default values, and the window still opens.
void TFrameParametresClientSaml::Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat,
                                             const QString&) {
  setWindowTitle(ATitre);
  BtnOK->SetCaption(FrameAS_ParametresClientSaml_RS_Valider.Texte());
  BtnCancel->SetCaption(FrameAS_ParametresClientSaml_RS_Annuler.Texte());
  FCertificat = ACertificat;
  if (FFournisseur) {
    EditNomDelegation->setText(FFournisseur->GetNom());
    FParametres = FFournisseur->GetParametres();
    edtUrlLogin->setText(FFournisseur->GetUrlLogin());
  }
  // The stored status is taken over without a new check, so a set whose metadata was already read
  // can be validated straight away.
  FStatut = FParametres.ServeurContacte;
  AfficherDrapeaux(FParametres);
  EditUrlService->setText(FParametres.UrlDeService);
  // Must come after the address has been put in its field: for an unknown status the message
  // depends on whether that field is empty.
  AfficherSelonStatut();
}

// Sets the controls without raising their click events. As the handler of chkLoginDirect therefore
// does not run, the enabled state of the two radio buttons is set explicitly at the end.
void TFrameParametresClientSaml::AfficherDrapeaux(const TypeParametresSaml& AParametres) {
  DefinirCocheSansEvenement(chkLoginDirect, AParametres.LoginDirect);
  DefinirCocheSansEvenement(rbToutLeTemps, AParametres.DirectToutLeTemps);
  DefinirCocheSansEvenement(rbPasDeReponse, AParametres.DirectPasDeReponse);
  // Both stored alike: "Tout le temps".
  if (rbToutLeTemps->Checked() == rbPasDeReponse->Checked()) {
    DefinirCocheSansEvenement(rbToutLeTemps, true);
    DefinirCocheSansEvenement(rbPasDeReponse, false);
  }
  rbToutLeTemps->setEnabled(AParametres.LoginDirect);
  rbPasDeReponse->setEnabled(AParametres.LoginDirect);
  EditUrlServeurSaml->setText(AParametres.URLMetadataServeur);
}

// Starts from a copy of FParametres, so what has no control here (claims, chosen identifier,
// contact status) is carried over. The name and the service address are not read either: Executer
// adds them, and the stored service address stays available for the comparison on OK.
TypeParametresSaml TFrameParametresClientSaml::LireControles() const {
  TypeParametresSaml parametres = FParametres;
  parametres.LoginDirect = EstCoche(chkLoginDirect);
  parametres.DirectToutLeTemps = rbToutLeTemps->Checked();
  parametres.DirectPasDeReponse = rbPasDeReponse->Checked();
  parametres.URLMetadataServeur = EditUrlServeurSaml->text().trimmed();
  return parametres;
}

// Derives the whole display from FStatut and can be called repeatedly. Whoever changes FStatut
// must call it afterwards, otherwise the timer, the enabled buttons and the window height no
// longer agree with the status.
void TFrameParametresClientSaml::AfficherSelonStatut() {
  const bool contacte = FStatut == scs_Contacte;
  lblErreurContactServeur->setVisible(FStatut == scs_Erreur);
  gaugeContactServeur->setVisible(FStatut == scs_EnCours);
  const int32_t h = HauteurLigneParametresSaml;
  lblEtatContact->setVisible(FStatut == scs_Inconnu || FStatut == scs_Erreur);
  // After an error the advice goes one row lower, at y = 3 * 28 + 4 = 88, to leave y = 60 to the
  // red message; otherwise it takes y = 60 itself.
  lblEtatContact->move(12, (FStatut == scs_Erreur ? 3 * h : 2 * h) + 4);
  lblEtatContact->SetCaption(FStatut == scs_Erreur ? FrameAS_ParametresClientSaml_RS_Reessayer.Texte()
                             : EditUrlServeurSaml->text().trimmed().isEmpty()
                                 ? FrameAS_ParametresClientSaml_RS_SaisirUrl.Texte()
                                 : FrameAS_ParametresClientSaml_RS_UrlNonLue.Texte());
  if (FStatut == scs_EnCours)
    gaugeContactServeur->Demarrer();
  else
    gaugeContactServeur->Arreter();
  pnlUrlLogin->setVisible(contacte);
  // The timer lives exactly as long as the pending status, so the idle services are not run from
  // here when no answer is expected.
  if (FStatut == scs_EnCours)
    FSuiviReponse.start(PeriodeSuiviReponseSamlMs, this);
  else
    FSuiviReponse.stop();
  // Validation, claim choice and metadata download depend on a contacted server. Disabling BtnOK
  // also keeps the Return key from validating through the default button.
  for (QWidget* controle : std::initializer_list<QWidget*>{btnParametresIdentification, pnlTelechargerMetadata,
                                                            lblTelechargerMetadata, BtnTelechargerMetadata,
                                                            BtnAideTelechargerMetadata, BtnOK})
    controle->setEnabled(contacte);

  // The panels one under the other, each the height of what it shows; the window fits them.
  const int32_t l = LargeurFicheParametresSaml;
  // Height of the status band: 44 for the gauge, 56 for the advice alone, 88 for error plus
  // advice, 32 for the login address. The address panel is then 104, 116, 148 or 92 high. The
  // other five panels add up to 233, so the window is 325 high once contacted and 381 after an
  // error.
  const int32_t hauteurEtat = FStatut == scs_EnCours   ? 44
                              : FStatut == scs_Inconnu ? 2 * h
                              : FStatut == scs_Erreur  ? 3 * h + 4
                                                       : h + 4;
  pnlUrlServeurSaml->resize(l, 2 * h + 4 + hauteurEtat);
  int32_t y = 0;
  for (QWidget* panneau : std::initializer_list<QWidget*>{PanelEntete, pnlUrlServeurSaml, pnlUrlPublique,
                                                           pnlTelechargerMetadata, pnlUrlDirect, PanelBoutons}) {
    panneau->move(0, y);
    y += panneau->height();
  }
  resize(l, y);
}

void TFrameParametresClientSaml::timerEvent(QTimerEvent* AEvenement) {
  // Timers other than the answer timer belong to the base class and must reach it.
  if (AEvenement->timerId() != FSuiviReponse.timerId()) {
    TFicheModaleSkin::timerEvent(AEvenement);
    return;
  }
  // A modal loop is no wait of the application: the communication services, which deliver the answer, run here.
  if (FStatut == scs_EnCours)
    TServicesApplication::Invoquer(dsiIdle);
  else
    FSuiviReponse.stop();
}

// Can be called with no current subscriber, as the destructor may do. FAbonne is emptied here,
// which is what makes EstCourant refuse further answers from the old subscriber.
void TFrameParametresClientSaml::Desabonner() {
  if (FAbonne && FInvocateur) FInvocateur->RetirerAbonne(FAbonne.get());
  // An answer unsubscribes its own subscriber while it runs: it lives on until the next check.
  FAbonneTermine = std::exchange(FAbonne, nullptr);
}

void TFrameParametresClientSaml::EditUrlServeurSamlExit() {
  const QString url = EditUrlServeurSaml->text().trimmed();
  // An invalid address stops here, before anything is changed: the status and any check under way
  // stay as they were. An empty address is accepted and leads back to the unknown status.
  if (!url.isEmpty() && !EstUrlWeb(url)) {
    MessageUrlSamlInvalide();
    return;
  }
  // The previous check is abandoned before the new one starts, so a late answer about the former
  // address cannot overwrite the new status.
  Desabonner();
  const TGUID idAppel = TGUID::Nouveau();
  FAbonne = IPtr<INotifASIntegrationSaml>(CreerInterface<TAbonne>(idAppel, this).get());
  // Subscribing comes before sending, so an answer that arrives very quickly already finds its
  // subscriber.
  if (FInvocateur) FInvocateur->AjouterAbonne(FAbonne.get());
  if (url.isEmpty()) {
    FStatut = scs_Inconnu;
  } else {
    // Set before the call, not after: an answer delivered during VerifierUrlMetadata sets its own
    // status, which a later assignment would overwrite with "pending".
    FStatut = scs_EnCours;
    // A check that could not be sent would never be answered: it ends at once as a failure.
    if (!FFournisseur || !FFournisseur->VerifierUrlMetadata(idAppel, url)) {
      Desabonner();
      FStatut = scs_Erreur;
    }
  }
  AfficherSelonStatut();
}

// Only the status changes: FParametres keeps the claims and identifier of the last successful
// reading, and the typed address stays in its field for correction.
void TFrameParametresClientSaml::SurErreurVerification(TypeStatutContactServeur AStatut, const QString& AMessage) {
  Desabonner();
  FStatut = AStatut;
  // The server's reason is there for whoever looks closer.
  lblErreurContactServeur->setToolTip(AMessage);
  AfficherSelonStatut();
}

void TFrameParametresClientSaml::SurReussiteVerification(const QString& AUrlLogin, const TypeListeClaims& AClaims,
                                                         TypeStatutContactServeur AStatut) {
  Desabonner();
  // Read from the controls first, so options changed while the check was running are kept when
  // AfficherDrapeaux writes the record back. The chosen identifier is kept too, while the claims
  // are replaced as a whole.
  TypeParametresSaml parametres = LireControles();
  parametres.Claims = AClaims;
  parametres.ServeurContacte = AStatut;
  FParametres = parametres;
  FStatut = AStatut;
  AfficherDrapeaux(FParametres);
  edtUrlLogin->setText(AUrlLogin);
  // Clears the reason left by an earlier failure.
  lblErreurContactServeur->setToolTip(QString());
  AfficherSelonStatut();
}

// Passes the service address stored at opening next to the field being edited.
// FParametres.UrlDeService must therefore not be refreshed from the control while the window is
// open, or a change of address would no longer be noticed.
bool TFrameParametresClientSaml::PeutFermerAvecOk() {
  return AdresseDeServiceAcceptee(EditUrlService, FParametres.UrlDeService, FCertificat,
                                  FrameAS_ParametresClientSaml_RS_URLCommencerparHttps.Texte(),
                                  FrameAS_ParametresClientSaml_RS_ErreurFormat.Texte(),
                                  FrameAS_ParametresClientSaml_RS_UrlServiceIncoherent.Texte());
}

bool TFrameParametresClientSaml::Executer() {
  // With no provider there is nowhere to save, so the result is false even after OK. On cancel
  // nothing is written either.
  if (ShowModal() != mrOk || !FFournisseur) return false;
  TypeParametresSaml parametres = LireControles();
  // Completes the record with the values LireControles does not take from the window: the current
  // status, the name and the service address.
  parametres.ServeurContacte = FStatut;
  parametres.Nom = EditNomDelegation->text();
  parametres.UrlDeService = EditUrlService->text().trimmed();
  FFournisseur->SetNom(parametres.Nom);
  FFournisseur->SetParametres(parametres);
  return true;
}

// Runs the claim dialog on the current claims and keeps the chosen URI in FParametres only. It
// reaches the provider later, when Executer saves the record, so cancelling the main window drops
// it.
void TFrameParametresClientSaml::btnParametresIdentificationClick() {
  // The dialog is a child of this window and runs a nested event loop, during which both may be
  // destroyed. The QPointer reveals that on return.
  QPointer<TFicheAS_ConfigClientSaml> dialogue = new TFicheAS_ConfigClientSaml(this);
  auto* frame = new TFrameASConfigClientSaml(dialogue);
  const TypeParametresSaml parametres = LireControles();
  frame->Remplir(parametres.Claims, parametres.IdentifiantUnique);
  dialogue->HebergerFrame(frame);
  const bool valide = ExecuterIdentification ? ExecuterIdentification(dialogue, frame) : dialogue->ShowModal() == mrOk;
  // The frame is a child of the dialog, so testing the dialog also covers reading the frame.
  if (valide && dialogue) FParametres.IdentifiantUnique = frame->UriChoisie();
  // Deletes the dialog and its frame; if the dialog has already gone, the pointer is null and the
  // delete does nothing.
  delete dialogue.data();
}

void TFrameParametresClientSaml::BtnTelechargerMetadataClick() {
  // The metadata comes from the provider, not from the fields of the window, so edits not yet
  // saved are not taken from here.
  const QString metadata = FFournisseur ? FFournisseur->GetFederationMetadata() : QString();
  if (metadata.isEmpty()) {
    MessageAlerte(FrameAS_ParametresClientSaml_RS_MetaDataNonDisponible.Texte());
    return;
  }
  QString fichier;
  if (ChoisirFichierMetadata)
    fichier = ChoisirFichierMetadata();
  else if (!TQzDialogueFichiers::ChoisirFichierPourSauvegarde(fichier, u"|*.xml"_s, u"xml"_s, QString(), QString(),
                                                             QString(), {}, this))
    return;
  // An empty name from the replaceable chooser means cancelled, and nothing is written.
  if (fichier.isEmpty()) return;
  // The text goes through an XML document instead of being written as it stands.
  TDocumentXml::ChargerTexte(metadata)->EnregistrerFichier(fichier);
}

// Does nothing without a sheet viewer or when the product has no sheet for this context.
void TFrameParametresClientSaml::BtnAideClick(TypeContexteAide AContexte) {
  if (FMonsieurFiche && !FAides[AContexte].isEmpty()) FMonsieurFiche->AfficherFiche(FAides[AContexte]);
}

// Returns null for a provider without the SAML editing interface, which the caller has to expect.
// Otherwise the window belongs to AProprietaire through Qt's parent link.
QWidget* TFournisseurFrameParametresDelegationSamlBvk::CreerFrame(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) {
  if (!Supports<IFournisseurInformationSamlEdition>(AFournisseur)) return nullptr;
  IPtr<IInvocateurMultipleInterface> invocateur;
  // The window names the server's application ("Serveur ORQ"), as the authentication it offers is the server's.
  QString nomApplication;
  TypeProduitTalmeo produit = ZKV_NONASSIGNE;
  if (FServeur) {
    // Each step may yield nothing; the invoker then stays null and the window opens without being
    // able to receive answers to its checks.
    if (const IPtr<IInterlocuteur> interlocuteur = FServeur->Interlocuteur())
      if (auto* gestionnaire = interlocuteur->GetGestionnaireInvocateursMultiples())
        invocateur = gestionnaire->Invocateur<INotifASIntegrationSaml>();
    // Without this information the product stays ZKV_NONASSIGNE, so the sheets for direct login
    // and the public address are empty and their buttons hidden, and the captions are formatted
    // with an empty name.
    if (const auto information = FServeur->InformationApplication()) {
      nomApplication = information->GetNomApplication();
      produit = information->GetProduit();
    }
  }
  return new TFrameParametresClientSaml(AProprietaire, FMonsieurFiche, AFournisseur, invocateur, nomApplication,
                                        AidesParametresSaml(produit));
}
