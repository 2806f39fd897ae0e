/*
 * Lets an administrator edit the settings of a CAS delegation: its name, its addresses, its direct
 * login and, where the supplier offers some, its model. Initialiser loads the supplier's settings
 * into FParametres and the controls, and LireControles lays the controls over a copy of
 * FParametres, so that values without a control survive. A change passes through SurModification,
 * for the computed links and the model notice, then through MettreAJourAffichage and Agencer, for
 * visibility and positions. The edited settings are handed to the supplier only by Executer, once
 * the checks of the OK button have passed.
 */
#include "Securite/FicheParametresClientCas.h"

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Securite/FichesConfigClientDelegation.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t LargeurFicheParametresCas = 794;
constexpr int32_t HauteurLigneParametresCas = 28;
constexpr TColor CouleurFondDoubleAuthentification = 15132415;
constexpr TypeCodeChar GlypheAideLoginDirectCas = 61736;
// The console has no picture of that name: the refresh glyph of the console's font draws the button.
constexpr TypeCodeChar GlypheActualiserModeles = 0xF021;
// The notice of settings that differ from the model, inside the addresses' group.
constexpr int32_t HauteurAlerteParametres = 2 * HauteurLigneParametresCas - 4;

TQzLabel* LibelleParametresCas(QWidget* AParent, const QString& ANom, const QRect& AZone) {
  auto* libelle = new TQzLabel(AParent);
  libelle->setObjectName(ANom);
  libelle->setGeometry(AZone);
  return libelle;
}

// An edit, named for a screen reader by the label ALibelle shown beside it. A read-only one stays a Tab stop, for its
// address to be selected and copied.
TQzEdit* EditParametresCas(QWidget* AParent, const QString& ANom, const QRect& AZone, TQzLabel* ALibelle,
                           bool ALectureSeule = false) {
  auto* edit = new TQzEdit(AParent);
  edit->setObjectName(ANom);
  edit->setGeometry(AZone);
  edit->setReadOnly(ALectureSeule);
  if (ALibelle) ALibelle->setBuddy(edit);
  return edit;
}

// A web address ending with one of the paths, compared without case.
bool UrlWebSeTerminantPar(const QString& AUrl, std::initializer_list<QStringView> AFins) {
  // The ending is compared with the whole text, query included, so an address that goes on after
  // "login" with a parameter is refused. No slash is required before the ending: a path finishing
  // in "weblogin" passes for "login".
  if (!EstUrlWeb(AUrl)) return false;
  for (const QStringView fin : AFins)
    if (AUrl.endsWith(fin, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

bool EstUrlWeb(const QString& AUrl) {
  // StrictMode rejects malformed text instead of repairing it. The scheme and host tests then turn
  // away what is a valid QUrl without being a web address, such as a mail address or a bare path.
  // Spaces around the text are tolerated here, so a caller that keeps the text has to trim it
  // itself.
  const QUrl url(AUrl.trimmed(), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  return url.isValid() && (schema == u"http"_s || schema == u"https"_s) && !url.host().isEmpty();
}

// Products other than those named get an empty name. The constructor of the family's window and
// its help button both use this choice, so the name given to the button and the sheet it opens
// agree.
QString FicheAideLoginDirectCas(TypeProduitTalmeo AProduit) {
  if (AProduit == ZKV_ORQ) return u"MFicheAuthentificationServeurOrq"_s;
  if (AProduit == ZKV_MERLUNE || AProduit == ZKV_MERLUNEPRIM) return u"MFicheAuthentificationServeurQM"_s;
  return QString();
}

// An empty address is accepted because this rule serves when the user leaves the field, which may
// be filled later; PeutFermerAvecOk is what refuses an empty field.
bool UrlServeurCasAcceptee(const QString& AUrl) { return AUrl.isEmpty() || EstUrlWeb(AUrl); }

// The only relative form accepted is "/login" itself. A longer path without a host, such as
// "/cas/login", fails the web address test and is refused.
bool UrlLoginCasAcceptee(const QString& AUrl) {
  return AUrl.isEmpty() || AUrl.compare(u"/login"_s, Qt::CaseInsensitive) == 0 || UrlWebSeTerminantPar(AUrl, {u"login"});
}

// Three endings are accepted for a full address, but a single short form: "/serviceValidate" alone
// is refused, where "/samlValidate" alone passes.
bool UrlValidationCasAcceptee(const QString& AUrl) {
  return AUrl.isEmpty() || AUrl.compare(u"/samlValidate"_s, Qt::CaseInsensitive) == 0 ||
         UrlWebSeTerminantPar(AUrl, {u"samlValidate", u"serviceValidate", u"proxyValidate"});
}

// Returns true when the window may close with the address typed. ACertificat is read and written:
// it is the caller's own pointer, emptied when the user chooses to keep an address for which the
// certificate test failed.
bool AdresseDeServiceAcceptee(TQzEdit* AEdit, const QString& AUrlPrecedente, IPtr<ICertificat>& ACertificat,
                              const QString& AMessageUrl, const QString& ATitreUrl, const QString& AQuestion) {
  // A read-only address cannot have been changed here, and an empty one is left to the caller's
  // own test, so both pass without a question.
  if (AEdit->isReadOnly()) return true;
  const QString url = AEdit->text().trimmed();
  if (url.isEmpty()) return true;
  if (!EstUrlWeb(url)) {
    MessageAlerteAvecTitre(AMessageUrl, ATitreUrl);
    return false;
  }
  // Without a certificate there is nothing to compare the address with, so its form alone decides.
  if (!ACertificat) return true;
  try {
    TesterCertificatPourUrl(url, ACertificat);
    return true;
  } catch (const EAbort&) {
    // Caught ahead of Exception so that an abandoned operation goes up to the caller, instead of
    // being taken for a failed test and leading to the question below.
    throw;
  } catch (const Exception&) {
    if (MessageConfirmation(AQuestion, QString()) != mrYes) {
      // Declining puts the former address back in the field, beside the certificate that was kept,
      // and the window stays open.
      AEdit->setText(AUrlPrecedente);
      return false;
    }
    // The address is kept and the certificate is dropped with it; a later call then returns at the
    // test for a missing certificate and does not ask again.
    ACertificat = nullptr;
    return true;
  }
}

// FFournisseur is null when the supplier does not offer the CAS interface, so each use of it in
// this class is preceded by a test. Construire is not called here, because it needs DefinirTextes
// from the derived class, and a virtual call made during this constructor would not reach it.
TFrameParametresClientCas::TFrameParametresClientCas(QWidget* AProprietaire,
                                                     const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                                     const IPtr<IFournisseurInformationDelegation>& AFournisseur)
    : TFicheModaleSkin(AProprietaire, 1),
      FFournisseur(Supports<IFournisseurInformationCas>(AFournisseur)),
      FMonsieurFiche(AMonsieurFiche) {
  setObjectName(u"FrameParametresClientCas"_s);
  SetPosition(TPosition::poMainFormCenter);
}

// Places the rows once, at the positions of the fullest layout, and records that reference in
// FHautZoneFacultative, FHautSousZoneFacultative, FHauteurGroupe, FHauteurPleine and the two lists
// of places. Agencer computes the later positions from these values. A row added under the
// optional band therefore has to join FPlacesSousZone too, or it stays still while its neighbours
// move.
void TFrameParametresClientCas::Construire() {
  const int32_t l = LargeurFicheParametresCas;
  const int32_t h = HauteurLigneParametresCas;
  const int32_t libelle = 230;
  int32_t y = 8;
  PanelEntete = new TQzSkinPanel(this);
  PanelEntete->setObjectName(u"PanelEntete"_s);
  PanelEntete->setGeometry(0, y, l, h + 4);
  LabelNomDelegation = LibelleParametresCas(PanelEntete, u"LabelNomDelegation"_s, QRect(12, 4, 150, h - 8));
  LabelNomDelegation->SetCaption(FrameAS_ParametresClientCas_RS_NomDelegation.Texte());
  EditNomDelegation =
      EditParametresCas(PanelEntete, u"EditNomDelegation"_s, QRect(165, 2, 260, h - 6), LabelNomDelegation);
  btnParametresIdentification = new TQzButton(PanelEntete);
  btnParametresIdentification->setObjectName(u"btnParametresIdentification"_s);
  btnParametresIdentification->setGeometry(440, 0, l - 452, h - 2);
  QObject::connect(btnParametresIdentification, &QPushButton::clicked, this, [this] { btnParametresIdentificationClick(); });
  y += h + 8;

  // Top of the optional band: 8 for the margin, then 28 + 8 for the header row, so 44.
  FHautZoneFacultative = y;
  // Shown only when the provider offers models (the family's offers none); its rows are placed by Agencer.
  pnlSelectModel = new TQzSkinPanel(this);
  pnlSelectModel->setObjectName(u"pnlSelectModel"_s);
  pnlSelectModel->setGeometry(0, y, l, h);
  LabelDescription = LibelleParametresCas(pnlSelectModel, u"LabelDescription"_s, QRect(12, 0, l - 24, 2 * h - 8));
  LabelDescription->SetAutoSize(false);
  LabelDescription->setWordWrap(true);
  LabelDescription->hide();
  LabelDocumentation = LibelleParametresCas(pnlSelectModel, u"LabelDocumentation"_s, QRect(12, 0, l - 24, h - 8));
  // A click opens the address through the console's link opener (web and mail addresses only), where the desktop
  // would be asked to open any address.
  LabelDocumentation->SetLblStyle(TypeLblStyle::lHyperText);
  LabelDocumentation->hide();
  pnlSelection = new TQzSkinPanel(pnlSelectModel);
  pnlSelection->setObjectName(u"pnlSelection"_s);
  pnlSelection->setGeometry(0, 0, l, h);
  LabelSelectModel = LibelleParametresCas(pnlSelection, u"LabelSelectModel"_s, QRect(12, 4, 150, h - 8));
  cbModelesENT = new TQzComboBox(pnlSelection);
  cbModelesENT->setObjectName(u"cbModelesENT"_s);
  cbModelesENT->setGeometry(165, 2, 300, h - 6);
  btnMettreAJourModeles = new TQzFlatBoutonImage(pnlSelection);
  btnMettreAJourModeles->setObjectName(u"btnMettreAJourModeles"_s);
  btnMettreAJourModeles->SetImageVornFont(GlypheActualiserModeles, clNone);
  btnMettreAJourModeles->setGeometry(472, 2, h - 6, h - 6);
  pnlSelectModel->hide();
  // Beside the model chooser rather than in it: the family offers no model, and its warning must show all the same.
  LabelDoubleAuthentification = LibelleParametresCas(this, u"LabelDoubleAuthentification"_s, QRect(12, y, l - 24, 2 * h));
  LabelDoubleAuthentification->setWordWrap(true);
  LabelDoubleAuthentification->setAutoFillBackground(true);
  QPalette palette = LabelDoubleAuthentification->palette();
  // The colour holds red in its lowest byte, the reverse of the usual RGB notation: 15132415 is
  // 0xE6E6FF, which gives red 255, green 230 and blue 230, a pale pink.
  palette.setColor(QPalette::Window, QColor(CouleurFondDoubleAuthentification & 0xFF,
                                            (CouleurFondDoubleAuthentification >> 8) & 0xFF,
                                            (CouleurFondDoubleAuthentification >> 16) & 0xFF));
  LabelDoubleAuthentification->setPalette(palette);
  LabelDoubleAuthentification->hide();
  // The reference layout reserves room for both the model row and the two-line notice: 28 + 4 + 56
  // + 4 = 92, so the band runs from 44 to 136. Agencer takes back the part that is not shown.
  y += h + 4 + 2 * h + 4;
  FHautSousZoneFacultative = y;

  grpURLCas = new TQzCustomGroupBox(this);
  grpURLCas->setObjectName(u"grpURLCas"_s);
  grpURLCas->setGeometry(8, y, l - 16, 6 * h + 12);
  rbConfigStd = new TQzRadioButton(grpURLCas);
  rbConfigStd->setObjectName(u"rbConfigStd"_s);
  rbConfigStd->setGeometry(12, h - 6, 250, h - 6);
  rbConfigPerso = new TQzRadioButton(grpURLCas);
  rbConfigPerso->setObjectName(u"rbConfigPerso"_s);
  rbConfigPerso->setGeometry(280, h - 6, 300, h - 6);
  pnlAlertParametresPersonalise = new TQzSkinPanel(grpURLCas);
  pnlAlertParametresPersonalise->setObjectName(u"pnlAlertParametresPersonalise"_s);
  pnlAlertParametresPersonalise->setGeometry(12, 2 * h - 4, l - 40, HauteurAlerteParametres);
  LabelAlertParametres = LibelleParametresCas(pnlAlertParametresPersonalise, u"LabelAlertParametres"_s,
                                              QRect(0, 0, l - 40 - 290, HauteurAlerteParametres));
  LabelAlertParametres->SetAutoSize(false);
  LabelAlertParametres->setWordWrap(true);
  LabelAlertParametres->SetLblStyle(TypeLblStyle::lWarning);
  btnAppliquerModele = new TQzButton(pnlAlertParametresPersonalise);
  btnAppliquerModele->setObjectName(u"btnAppliquerModele"_s);
  btnAppliquerModele->setGeometry(l - 40 - 280, (HauteurAlerteParametres - (h - 2)) / 2, 280, h - 2);
  pnlAlertParametresPersonalise->hide();
  // Named by its group's caption.
  EditUrlServeurCas =
      EditParametresCas(grpURLCas, u"EditUrlServeurCas"_s, QRect(12, 2 * h - 4, l - 40, h - 6), nullptr);
  const int32_t largeurEdit = l - 40 - libelle;
  GridConfigStd = new TQzSkinPanel(grpURLCas);
  GridConfigStd->setObjectName(u"GridConfigStd"_s);
  GridConfigStd->setGeometry(12, 3 * h - 2, l - 40, 2 * h);
  // The label gets only an object name here. DefinirTextes finds it again by that name under this
  // same parent, so a name changed in one place and not in the other leaves the label without its
  // text.
  EditUrlAuthServeurCas = EditParametresCas(
      GridConfigStd, u"EditUrlAuthServeurCas"_s, QRect(libelle, 0, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigStd, u"LabelUrlAuthServeurCas"_s, QRect(0, 4, libelle, h - 8)), true);
  EditUrlValidServeurCas = EditParametresCas(
      GridConfigStd, u"EditUrlValidServeurCas"_s, QRect(libelle, h, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigStd, u"LabelUrlValidServeurCas"_s, QRect(0, h + 4, libelle, h - 8)), true);
  // This grid starts at 52, the top of EditUrlServeurCas, and covers the place of GridConfigStd,
  // which starts at 82. The two layouts share the area, and MettreAJourAffichage shows one of them
  // at a time.
  GridConfigPerso = new TQzSkinPanel(grpURLCas);
  GridConfigPerso->setObjectName(u"GridConfigPerso"_s);
  GridConfigPerso->setGeometry(12, 2 * h - 4, l - 40, 4 * h);
  EditUrlLoginCas = EditParametresCas(
      GridConfigPerso, u"EditUrlLoginCas"_s, QRect(libelle, 0, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigPerso, u"LabelUrlLoginCas"_s, QRect(0, 4, libelle, h - 8)));
  EditUrlLoginCasComplet = EditParametresCas(
      GridConfigPerso, u"EditUrlLoginCasComplet"_s, QRect(libelle, h, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigPerso, u"LabelUrlLoginCasComplet"_s, QRect(0, h + 4, libelle, h - 8)), true);
  EditUrlValidationCas = EditParametresCas(
      GridConfigPerso, u"EditUrlValidationCas"_s, QRect(libelle, 2 * h, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigPerso, u"LabelUrlValidationCas"_s, QRect(0, 2 * h + 4, libelle, h - 8)));
  EditUrlValidationCasComplet = EditParametresCas(
      GridConfigPerso, u"EditUrlValidationCasComplet"_s, QRect(libelle, 3 * h, largeurEdit, h - 6),
      LibelleParametresCas(GridConfigPerso, u"LabelUrlValidationCasComplet"_s, QRect(0, 3 * h + 4, libelle, h - 8)),
      true);
  y += grpURLCas->height() + 8;
  FHauteurGroupe = grpURLCas->height();
  // These tops are those of a group without its notice. Agencer adds the height of the notice to
  // the recorded values, not to the current positions, so that repeated calls do not push the
  // controls further down.
  for (QWidget* w : std::initializer_list<QWidget*>{EditUrlServeurCas, GridConfigStd, GridConfigPerso})
    FPlacesGroupe.append({w, w->y()});

  LabelUrlService = LibelleParametresCas(this, u"LabelUrlService"_s, QRect(12, y + 4, libelle + 60, h - 8));
  EditUrlService =
      EditParametresCas(this, u"EditUrlService"_s, QRect(libelle + 80, y, l - libelle - 92, h - 6), LabelUrlService);
  y += h + 4;
  chkLoginDirect = new TQzCheckBox(this);
  chkLoginDirect->setObjectName(u"chkLoginDirect"_s);
  chkLoginDirect->setGeometry(12, y, l - 60, h - 6);
  BtnAideLoginDirect = new TQzFlatBoutonImage(this);
  BtnAideLoginDirect->setObjectName(u"BtnAideLoginDirect"_s);
  BtnAideLoginDirect->SetImageVornFont(GlypheAideLoginDirectCas, clNone);
  BtnAideLoginDirect->setGeometry(l - 32, y, 20, 20);
  BtnAideLoginDirect->setVisible(AideLoginDirectVisible());
  BtnAideLoginDirect->OnClick = [this](QObject*) { AfficherAideLoginDirect(); };
  y += h;
  rbToutLeTemps = new TQzRadioButton(this);
  rbToutLeTemps->setObjectName(u"rbToutLeTemps"_s);
  rbToutLeTemps->setGeometry(36, y, 200, h - 6);
  rbToutLeTemps->GroupeIndex = 1;
  rbPasDeReponse = new TQzRadioButton(this);
  rbPasDeReponse->setObjectName(u"rbPasDeReponse"_s);
  rbPasDeReponse->setGeometry(250, y, 400, h - 6);
  rbPasDeReponse->GroupeIndex = 1;
  y += h + 8;

  // No hidden direct-login address nor debug check box: the window never uses them.
  BtnOK = new TQzButton(this);
  // Return validates the window wherever the focus is (Escape closes it, as every form).
  BtnOK->setDefault(true);
  BtnOK->setObjectName(u"BtnOK"_s);
  BtnOK->setGeometry(l - 105, y, 95, 25);
  BtnCancel = new TQzButton(this);
  BtnCancel->setObjectName(u"BtnCancel"_s);
  BtnCancel->setGeometry(l - 210, y, 95, 25);
  // The window stays open while a check fails. Cancel closes without any check, and its result
  // makes Executer return before it reads the controls.
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] {
    if (PeutFermerAvecOk()) Fermer(mrOk);
  });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  resize(l, y + 25 + 12);
  // Read after the resize above, since it is the height from which Agencer subtracts the unused
  // band.
  FHauteurPleine = height();
  for (QWidget* w : std::initializer_list<QWidget*>{grpURLCas, LabelUrlService, EditUrlService, chkLoginDirect,
                                                    BtnAideLoginDirect, rbToutLeTemps, rbPasDeReponse, BtnOK,
                                                    BtnCancel})
    FPlacesSousZone.append({w, w->y()});

  rbToutLeTemps->SetCaption(FrameAS_ParametresClientCas_RS_ToutLeTemps.Texte());
  rbPasDeReponse->SetCaption(FrameAS_ParametresClientCas_RS_PasDeReponse.Texte());
  // No model has been loaded yet, so this leaves the manual entry alone in the list; Initialiser
  // fills it again with the supplier's models.
  RemplirModeles();
  DefinirTextes();

  for (TQzBoutonCocheHtml* bouton : std::initializer_list<TQzBoutonCocheHtml*>{
           chkLoginDirect, rbToutLeTemps, rbPasDeReponse, rbConfigStd, rbConfigPerso})
    bouton->OnClick = [this](QObject*) {
      // This comes before the display update: it decides whether the model notice is visible, and
      // the layout that follows reads that visibility.
      SurModification();
      MettreAJourAffichage();
    };
  for (TQzEdit* edit : {EditUrlServeurCas, EditUrlLoginCas, EditUrlValidationCas})
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      // editingFinished comes when the field is left or Return is pressed, so an address is judged
      // once complete and not at each key. The flag keeps the check out while AfficherParametres
      // fills the fields.
      if (FEvenementsActifs) VerifierSortieUrl(edit);
    });
  // A choice of the user's only: the window's own selections do not come here.
  QObject::connect(cbModelesENT, &QComboBox::activated, this, [this] { cbModelesENTChange(); });
  btnMettreAJourModeles->OnClick = [this](QObject*) {
    if (FFournisseur) FFournisseur->MettreAJourModelesConfiguration(false);
  };
  QObject::connect(btnAppliquerModele, &QPushButton::clicked, this, [this] { btnAppliquerModeleClick(); });
}

void TFrameParametresClientCas::Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat,
                                            const QString&) {
  setWindowTitle(ATitre);
  BtnOK->SetCaption(FrameAS_ParametresClientCas_RS_Valider.Texte());
  BtnCancel->SetCaption(FrameAS_ParametresClientCas_RS_Annuler.Texte());
  // Without a CAS supplier the window has its title and its button captions, but no values;
  // Executer then returns false even after OK.
  if (!FFournisseur) return;
  // The models come before the selection further down, because SelectionnerModele can only select
  // a number already present in the list.
  FModeles = FFournisseur->GetTypeInfosModelesConfiguration();
  RemplirModeles();
  EditNomDelegation->setText(FFournisseur->GetNom());
  // Opening asks the server nothing about the model: the stored flag says whether the settings depart from it.
  AfficherParametres(FFournisseur->GetParametres(), ACertificat, false);
  const TypeParamAuthCas& cas = FParametres.ParamAuthCas;
  SelectionnerModele(cas.IDModeleConfig);
  AfficherDescriptionModele(cas.IDModeleConfig);
  // AfficherDescriptionModele has already arranged the window without taking this notice into
  // account, so the display update comes last, to give the notice its room.
  pnlAlertParametresPersonalise->setVisible(cas.IDModeleConfig != 0 && cas.ModelePersonnalisee);
  MettreAJourAffichage();
}

// Replaces the loaded settings, the certificate and the controls together. AAvecModification tells
// whether the new values count as a change, in which case the supplier is asked whether they
// depart from their model; otherwise only the links are computed. The name field is not touched:
// its text is set by Initialiser and by the user.
void TFrameParametresClientCas::AfficherParametres(const TypeParametresCas& AParametres,
                                                   const IPtr<ICertificat>& ACertificat, bool AAvecModification) {
  // While the flag is false SurModification returns at once, so half-filled controls are not read
  // back. It has to be true again before the last step of this method, where SurModification would
  // otherwise do nothing.
  FEvenementsActifs = false;
  FParametres = AParametres;
  FCertificat = ACertificat;
  const TypeParamAuthCas& cas = AParametres.ParamAuthCas;
  DefinirCocheSansEvenement(chkLoginDirect, cas.LoginDirect);
  DefinirCocheSansEvenement(rbToutLeTemps, cas.DirectToutLeTemps);
  DefinirCocheSansEvenement(rbPasDeReponse, cas.DirectPasDeReponse);
  // Both stored alike: "Tout le temps".
  if (rbToutLeTemps->Checked() == rbPasDeReponse->Checked()) {
    DefinirCocheSansEvenement(rbToutLeTemps, true);
    DefinirCocheSansEvenement(rbPasDeReponse, false);
  }
  DefinirCocheSansEvenement(rbConfigStd, cas.ConfigStandard);
  DefinirCocheSansEvenement(rbConfigPerso, !cas.ConfigStandard);
  EditUrlServeurCas->setText(cas.UrlServeurCas);
  // Empty stored paths are shown as their defaults, so the controls hold a usable value and the
  // empty-field test of the OK button does not stop on settings that simply rely on the defaults.
  EditUrlLoginCas->setText(cas.UrlLoginCas.isEmpty() ? u"/login"_s : cas.UrlLoginCas);
  EditUrlValidationCas->setText(cas.UrlValidationCas.isEmpty() ? u"/samlValidate"_s : cas.UrlValidationCas);
  EditUrlService->setText(AParametres.UrlDeService);
  FEvenementsActifs = true;
  if (AAvecModification)
    SurModification();
  else
    CalculerLiensComplets(LireControles());
}

TypeParametresCas TFrameParametresClientCas::LireControles() {
  // Starting from a copy of FParametres keeps what has no control here, such as the number of the
  // model and the first-connection mode. The name and the service address in the result are also
  // the loaded ones, not the typed ones: Executer takes those two from their fields.
  TypeParametresCas parametres = FParametres;
  TypeParamAuthCas& cas = parametres.ParamAuthCas;
  cas.LoginDirect = EstCoche(chkLoginDirect);
  cas.DirectToutLeTemps = rbToutLeTemps->Checked();
  cas.DirectPasDeReponse = rbPasDeReponse->Checked();
  cas.ConfigStandard = rbConfigStd->Checked();
  cas.UrlServeurCas = EditUrlServeurCas->text();
  cas.UrlLoginCas = EditUrlLoginCas->text();
  cas.UrlValidationCas = EditUrlValidationCas->text();
  cas.Normaliser();
  return parametres;
}

void TFrameParametresClientCas::CalculerLiensComplets(const TypeParametresCas& AParametres) {
  const TypeParamAuthCas& cas = AParametres.ParamAuthCas;
  // The service address used is the loaded one, so typing in EditUrlService does not change the
  // links shown. Both layouts receive the same two results, and switching between them shows links
  // that are already filled.
  const QString login = cas.GetUrlLogin(FParametres.UrlDeService, u"/"_s);
  const QString validation = cas.GetUrlValidation(FParametres.UrlDeService, u"/"_s, u"/samlValidate?TARGET="_s, QString());
  EditUrlAuthServeurCas->setText(login);
  EditUrlLoginCasComplet->setText(login);
  EditUrlValidServeurCas->setText(validation);
  EditUrlValidationCasComplet->setText(validation);
}

void TFrameParametresClientCas::SurModification() {
  if (!FEvenementsActifs) return;
  // The typed values stay in the controls: FParametres is left as it was loaded, which keeps the
  // former service address available to the certificate question.
  const TypeParametresCas parametres = LireControles();
  CalculerLiensComplets(parametres);
  AfficherDoubleAuthentification(parametres.PremierReconnaissance.ModePremiereConnexion);
  const uint32_t modele = parametres.ParamAuthCas.IDModeleConfig;
  // Hidden again once the settings match the model: the notice says what is, not what was.
  if (modele != 0 && FFournisseur)
    pnlAlertParametresPersonalise->setVisible(FFournisseur->EstUnModeleCasPersonnalise(parametres, modele));
}

void TFrameParametresClientCas::MettreAJourAffichage() {
  // The test is on the loaded models and not on the list box, which holds at least the manual
  // entry even when the supplier offers no model.
  pnlSelectModel->setVisible(!FModeles.Modeles.isEmpty());
  AfficherDoubleAuthentification(FParametres.PremierReconnaissance.ModePremiereConnexion);
  const bool standard = rbConfigStd->Checked();
  GridConfigStd->setVisible(standard);
  EditUrlServeurCas->setVisible(standard);
  GridConfigPerso->setVisible(!standard);
  // Without direct login the two choices under it are greyed but keep their marks, and
  // LireControles still reads them, so ticking the box again finds the former choice.
  const bool direct = EstCoche(chkLoginDirect);
  rbToutLeTemps->setEnabled(direct);
  rbPasDeReponse->setEnabled(direct);
  // Last, because the layout is worked out from the visibilities set above.
  Agencer();
}

// The model chooser and the double-authentication notice take their band only when shown, one under the other;
// the rows under them follow, so that the window keeps no empty band. The notice of settings that differ from the
// model widens the addresses' group in the same way.
void TFrameParametresClientCas::Agencer() {
  // The rows of the model chooser are stacked first, since the height of their panel is needed to
  // place what comes under it.
  int32_t hautModele = 0;
  for (QWidget* ligne : std::initializer_list<QWidget*>{LabelDescription, LabelDocumentation, pnlSelection}) {
    // isVisibleTo tells whether the row would show if its panel did. isVisible would answer false
    // for each row until the window is on screen, and the layout is already computed before that.
    if (!ligne->isVisibleTo(pnlSelectModel)) continue;
    ligne->move(ligne->x(), hautModele);
    // A text row is followed by a gap of 2, the chooser row by none: a description of 48 with the
    // chooser of 28 gives 48 + 2 + 28 = 78.
    hautModele += ligne->height() + (ligne == pnlSelection ? 0 : 2);
  }
  pnlSelectModel->resize(pnlSelectModel->width(), hautModele);
  int32_t y = FHautZoneFacultative;
  if (pnlSelectModel->isVisibleTo(this)) {
    pnlSelectModel->move(pnlSelectModel->x(), y);
    y += pnlSelectModel->height() + 4;
  }
  if (LabelDoubleAuthentification->isVisibleTo(this)) {
    LabelDoubleAuthentification->move(LabelDoubleAuthentification->x(), y);
    y += LabelDoubleAuthentification->height() + 4;
  }
  // With the notice shown, the address fields move down by 52 + 4 = 56 inside their group.
  const int32_t alerte = pnlAlertParametresPersonalise->isVisibleTo(grpURLCas) ? HauteurAlerteParametres + 4 : 0;
  for (const auto& [widget, haut] : std::as_const(FPlacesGroupe)) widget->move(widget->x(), haut + alerte);
  // The standard layout's two links take a row less than the separate addresses with theirs.
  const int32_t groupe = alerte - (rbConfigStd->Checked() ? HauteurLigneParametresCas - 2 : 0);
  // From a reference height of 180, the separate addresses keep 180 and the standard layout takes
  // 180 - 26 = 154. With the notice these become 236 and 210.
  grpURLCas->resize(grpURLCas->width(), FHauteurGroupe + groupe);
  // With nothing optional shown, y is still 44 and 44 - 136 = -92 pulls the lower rows up by the
  // whole band. With a chooser row of 28 alone, y is 76 and the shift is -60.
  const int32_t decalage = y - FHautSousZoneFacultative;
  // The group itself moves only by the change of the band above it; the rows after it also follow
  // the change of its own height.
  for (const auto& [widget, haut] : std::as_const(FPlacesSousZone))
    widget->move(widget->x(), haut + decalage + (widget == grpURLCas ? 0 : groupe));
  resize(width(), FHauteurPleine + decalage + groupe);
}

// The mode is ignored at this level and the notice stays hidden; the family's window overrides
// this to show it for one mode.
void TFrameParametresClientCas::AfficherDoubleAuthentification(TypeModePremiereConnexion) {
  LabelDoubleAuthentification->hide();
}

// Applies to each address field its own rule and message. A refusal gives the focus back to the
// field and leaves both its text and the computed links as they are; an acceptance refreshes the
// links, the model notice and the layout.
bool TFrameParametresClientCas::VerifierSortieUrl(TQzEdit* AEdit) {
  const QString texte = AEdit->text().trimmed();
  bool accepte = false;
  QString message;
  if (AEdit == EditUrlServeurCas) {
    accepte = UrlServeurCasAcceptee(texte);
    message = FrameAS_ParametresClientCas_RS_DoitCommencerParHttp.Texte();
  } else if (AEdit == EditUrlLoginCas) {
    accepte = UrlLoginCasAcceptee(texte);
    // The default is written into the field before SurModification reads the controls below, so
    // the complete link is computed from "/login" and not from an empty text.
    if (accepte && texte.isEmpty()) AEdit->setText(u"/login"_s);
    message = Format(FrameAS_ParametresClientCas_RS_DoitCommencerEtFinir_S.Texte(),
                     {FrameAS_ParametresClientCas_RS_FinLogin.Texte()});
  } else if (AEdit == EditUrlValidationCas) {
    accepte = UrlValidationCasAcceptee(texte);
    if (accepte && texte.isEmpty()) AEdit->setText(u"/samlValidate"_s);
    message = Format(FrameAS_ParametresClientCas_RS_DoitCommencerEtFinir_S.Texte(),
                     {FrameAS_ParametresClientCas_RS_FinValidation.Texte()});
  }
  if (!accepte) {
    MessageAlerteAvecTitre(message, FrameAS_ParametresClientCas_RS_UrlInvalide.Texte());
    AEdit->setFocus();
    return false;
  }
  SurModification();
  MettreAJourAffichage();
  return true;
}

// The visibility test limits the requirement to the layout in use: with the standard one the
// separate login and validation addresses are hidden and skipped, with the other it is the server
// address that is skipped.
bool TFrameParametresClientCas::PeutFermerAvecOk() {
  // A set without a name, a CAS server or a service address would be kept nameless or unusable by the server:
  // refused with the reason, the cursor in the first field left empty.
  for (TQzEdit* edit : {EditNomDelegation, EditUrlServeurCas, EditUrlLoginCas, EditUrlValidationCas, EditUrlService})
    if (edit && edit->isVisibleTo(this) && !edit->isReadOnly() && edit->text().trimmed().isEmpty()) {
      MessageAlerteAvecTitre(FrameAS_ParametresClientCas_RS_ChampObligatoire.Texte(),
                             FrameAS_ParametresClientCas_RS_DelegationIncomplete.Texte());
      edit->setFocus(Qt::OtherFocusReason);
      return false;
    }
  // Reached only when the visible fields are filled. The former address given here is the last one
  // loaded into FParametres, which is what the field gets back if the user declines the question.
  return AdresseDeServiceAcceptee(EditUrlService, FParametres.UrlDeService, FCertificat,
                                  FrameAS_ParametresClientCas_RS_DoitCommencerParHttp.Texte(),
                                  FrameAS_ParametresClientCas_RS_UrlInvalide.Texte(),
                                  FrameAS_ParametresClientCas_RS_UrlServiceModifiee.Texte());
}

// Shows the window and hands the result to the supplier. False means that nothing was handed over,
// because the window was cancelled or there is no CAS supplier.
bool TFrameParametresClientCas::Executer() {
  if (ShowModal() != mrOk || !FFournisseur) return false;
  TypeParametresCas parametres = LireControles();
  // The flag is computed again on the final values because the next opening trusts it: Initialiser
  // shows the notice from the stored flag, without comparing the settings with their model.
  parametres.ParamAuthCas.ModelePersonnalisee =
      FFournisseur->EstUnModeleCasPersonnalise(parametres, parametres.ParamAuthCas.IDModeleConfig);
  // LireControles leaves these two values as they were loaded, so they are taken from their fields
  // here, the address without the spaces around it.
  parametres.UrlDeService = EditUrlService->text().trimmed();
  parametres.Nom = EditNomDelegation->text();
  // The name is given on its own as well as inside the settings, from the same value, so that the
  // two agree.
  FFournisseur->SetNom(parametres.Nom);
  FFournisseur->SetParametres(parametres);
  return true;
}

void TFrameParametresClientCas::btnParametresIdentificationClick() {
  if (!FFournisseur) return;
  // The guarded pointer becomes null if the dialog is destroyed while it is open, for instance
  // along with its owner. That is why it is tested again after ShowModal, before the dialog is
  // read.
  QPointer<QWidget> fiche = FFournisseur->CreerFicheConfigClient(this);
  auto* dialogue = dynamic_cast<TFicheAS_ConfigClientCas*>(fiche.data());
  if (!dialogue) {
    // Covers both a supplier that returned no dialog, since deleting null does nothing, and one
    // whose dialog is of another class, which is freed here without being shown.
    delete fiche.data();
    return;
  }
  // The dialog starts from the values now in the controls, so changes not yet validated in this
  // window are not lost on its return.
  dialogue->SetParametres(LireControles());
  if (dialogue->ShowModal() == mrOk && fiche) {
    TypeParametresCas parametres = dialogue->GetParametres();
    parametres.ParamAuthCas.Normaliser();
    // The name and the service address stay those of the controls.
    parametres.Nom = FParametres.Nom;
    // Passed as a change, since values coming back from the dialog can depart from the model and
    // the notice has to be worked out again.
    AfficherParametres(parametres, FCertificat, true);
    MettreAJourAffichage();
  }
  delete fiche.data();
}

// ---- The models ----

void TFrameParametresClientCas::RemplirModeles() {
  cbModelesENT->clear();
  // A copy is sorted, so FModeles keeps the supplier's order. The stable sort leaves models whose
  // labels differ only by case in that order too.
  QList<TypeModeleConfigENT> modeles = FModeles.Modeles;
  std::stable_sort(modeles.begin(), modeles.end(), [](const TypeModeleConfigENT& A, const TypeModeleConfigENT& B) {
    return A.Libelle.compare(B.Libelle, Qt::CaseInsensitive) < 0;
  });
  for (const TypeModeleConfigENT& modele : std::as_const(modeles))
    cbModelesENT->addItem(modele.Libelle, QVariant::fromValue(modele.IDModeleConfig));
  // Inserted after the sort so that it stays first whatever its label. Its number 0 is the value
  // that stands for no model in the rest of the window.
  cbModelesENT->insertItem(0, FrameAS_ParametresClientCas_RS_ConfigurationManuelle.Texte(), QVariant::fromValue(0u));
}

// No entry is selected when the list has none of that number.
void TFrameParametresClientCas::SelectionnerModele(uint32_t ANumero) {
  int32_t index = -1;
  for (int32_t i = 0; i < cbModelesENT->count() && index < 0; ++i)
    if (cbModelesENT->itemData(i).toUInt() == ANumero) index = i;
  cbModelesENT->setCurrentIndex(index);
}

// Gives 0 both for the manual entry and for a list without selection; a caller that needs to tell
// them apart has to look at the index.
uint32_t TFrameParametresClientCas::NumeroModeleChoisi() const {
  const int32_t index = cbModelesENT->currentIndex();
  return index < 0 ? 0 : cbModelesENT->itemData(index).toUInt();
}

void TFrameParametresClientCas::AfficherDescriptionModele(uint32_t ANumero) {
  QString description;
  // Emptied before the search so that a number found in no model, 0 included, hides the
  // description and the link instead of leaving those of the previous choice.
  FUrlDocumentation.clear();
  for (const TypeModeleConfigENT& modele : std::as_const(FModeles.Modeles))
    if (modele.IDModeleConfig == ANumero) {
      description = modele.Description;
      FUrlDocumentation = modele.URLDocumentation;
    }
  LabelDescription->SetCaption(description);
  LabelDescription->setVisible(!description.isEmpty());
  LabelDocumentation->Lien = FUrlDocumentation;
  LabelDocumentation->SetHint(FUrlDocumentation);
  LabelDocumentation->SetShowHint(!FUrlDocumentation.isEmpty());
  LabelDocumentation->setVisible(!FUrlDocumentation.isEmpty());
  // The two labels change the height of the chooser, so the rows under it have to be placed again.
  Agencer();
}

void TFrameParametresClientCas::cbModelesENTChange() {
  // The list already shows the new entry at this point, while FParametres still names the former
  // model; that is how a declined choice can be put back.
  const uint32_t nouveau = NumeroModeleChoisi();
  const uint32_t courant = FModeles.Modeles.isEmpty() ? 0 : FParametres.ParamAuthCas.IDModeleConfig;
  // The settings the question protects are those shown, typed ones included.
  if (nouveau != 0 && LireControles().ParamAuthCas.EstComplet()) {
    // Choosing the current model again asks nothing and changes nothing while the settings are
    // complete. The question is put only for another model, because the second half of the test is
    // not evaluated when the first is true.
    if (nouveau == courant ||
        MessageConfirmation(Format(FrameAS_ParametresClientCas_RS_NouvelleConfiguration_S.Texte(),
                                   {cbModelesENT->currentText()}),
                            QString()) != mrYes) {
      SelectionnerModele(courant);
      return;
    }
  }
  // Reached without a question for the manual entry, and for settings that are not complete, as
  // they have less to lose.
  AppliquerModele(nouveau);
  // The settings now are those of the model, so the notice has no reason to show. The display is
  // updated once more because AppliquerModele arranged the window before the notice was hidden.
  pnlAlertParametresPersonalise->hide();
  MettreAJourAffichage();
}

// The model's values in place of the settings; the set's identity and the service address typed stay.
void TFrameParametresClientCas::AppliquerModele(uint32_t ANumero) {
  if (!FFournisseur) return;
  // The model arrives as a complete set of settings. The identity, the name and the loaded service
  // address are copied into it before AfficherParametres, which replaces FParametres with this
  // set.
  TypeParametresCas parametres = FFournisseur->GetModeleConfigurationCas(ANumero);
  parametres.UrlDeService = FParametres.UrlDeService;
  parametres.IdParametres = FParametres.IdParametres;
  parametres.Nom = FParametres.Nom;
  // Two service addresses are kept apart: the loaded one goes back into the settings, and the
  // typed one is saved here because AfficherParametres overwrites the field with the loaded one.
  const QString urlService = EditUrlService->text();
  AfficherParametres(parametres, FCertificat, true);
  EditUrlService->setText(urlService);
  MettreAJourAffichage();
  AfficherDescriptionModele(ANumero);
}

// Without a selected entry (the list lacks the model the settings name), the model the settings name.
void TFrameParametresClientCas::btnAppliquerModeleClick() {
  // The index is tested directly because NumeroModeleChoisi would give 0 without a selection, and
  // the manual configuration would then be applied in place of the model named by the settings.
  const uint32_t numero =
      cbModelesENT->currentIndex() < 0 ? FParametres.ParamAuthCas.IDModeleConfig : NumeroModeleChoisi();
  AppliquerModele(numero);
  pnlAlertParametresPersonalise->hide();
  MettreAJourAffichage();
}

// ---- The family's window ----

TFrameParametresClientCasBvk::TFrameParametresClientCasBvk(QWidget* AProprietaire,
                                                           TGestionServeurAdministreSignale* AServeur,
                                                           const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                                           const IPtr<IFournisseurInformationDelegation>& AFournisseur)
    : TFrameParametresClientCas(AProprietaire, AMonsieurFiche, AFournisseur) {
  // Read before Construire, because DefinirTextes puts the product name into two captions. Without
  // a server or its application information those captions are built with an empty name.
  if (AServeur && AServeur->InformationApplication()) {
    FNomProduit = AServeur->InformationApplication()->GetNomProduit();
    FProduit = AServeur->InformationApplication()->GetProduit();
  }
  // Called from this constructor so that the virtual calls made while building reach the methods
  // of this class.
  Construire();
  // The button exists only once Construire has run.
  NommerParFicheAide(BtnAideLoginDirect, FicheAideLoginDirectCas(FProduit));
}

// Called by Construire after the controls are made, and before the handlers of the check boxes and
// address fields are connected.
void TFrameParametresClientCasBvk::DefinirTextes() {
  btnParametresIdentification->SetCaption(FrameParametresClientCasBvk_RS_ParametresIdentification.Texte());
  btnParametresIdentification->setToolTip(FrameParametresClientCasBvk_RS_HintParametresIdentification.Texte());
  grpURLCas->SetCaption(FrameParametresClientCasBvk_RS_UrlServeurCas.Texte());
  LabelUrlService->SetCaption(Format(FrameParametresClientCasBvk_RS_UrlService_S.Texte(), {FNomProduit}));
  const struct {
    QWidget* Parent;
    const char16_t* Nom;
    const TTexteUtilisateur* Texte;
  } libelles[] = {{GridConfigStd, u"LabelUrlAuthServeurCas", &FrameParametresClientCasBvk_RS_LienAuthentification},
                  {GridConfigStd, u"LabelUrlValidServeurCas", &FrameParametresClientCasBvk_RS_LienValidation},
                  {GridConfigPerso, u"LabelUrlLoginCas", &FrameParametresClientCasBvk_RS_UrlAuthentification},
                  {GridConfigPerso, u"LabelUrlValidationCas", &FrameParametresClientCasBvk_RS_UrlValidation},
                  {GridConfigPerso, u"LabelUrlLoginCasComplet", &FrameParametresClientCasBvk_RS_LienComplet},
                  {GridConfigPerso, u"LabelUrlValidationCasComplet", &FrameParametresClientCasBvk_RS_LienComplet}};
  // A label is searched for under its own grid, and a name that is not found there is skipped
  // without an error. The two complete links share one caption.
  for (const auto& l : libelles)
    if (auto* label = l.Parent->findChild<TQzLabel*>(QString::fromUtf16(l.Nom))) label->SetCaption(l.Texte->Texte());
  rbConfigStd->SetCaption(FrameParametresClientCasBvk_RS_ConfigStd.Texte());
  rbConfigStd->setToolTip(FrameParametresClientCasBvk_RS_HintConfigStd.Texte());
  rbConfigPerso->SetCaption(FrameParametresClientCasBvk_RS_ConfigPerso.Texte());
  rbConfigPerso->setToolTip(FrameParametresClientCasBvk_RS_HintConfigPerso.Texte());
  chkLoginDirect->SetCaption(Format(FrameParametresClientCasBvk_RS_LoginDirect_S.Texte(), {FNomProduit}));
  LabelDoubleAuthentification->SetCaption(FrameParametresClientCasBvk_RS_DoubleAuthentification.Texte());
  btnMettreAJourModeles->SetHint(FrameParametresClientCasBvk_RS_HintMettreAJourModeles.Texte());
  LabelSelectModel->SetCaption(FrameParametresClientCasBvk_RS_MonEnt.Texte());
  LabelDocumentation->SetCaption(FrameParametresClientCasBvk_RS_Documentation.Texte());
  btnAppliquerModele->SetCaption(FrameParametresClientCasBvk_RS_AppliquerModele.Texte());
  LabelAlertParametres->SetCaption(FrameParametresClientCasBvk_RS_AlerteParametres.Texte());
}

void TFrameParametresClientCasBvk::AfficherAideLoginDirect() {
  if (FMonsieurFiche) FMonsieurFiche->AfficherFiche(FicheAideLoginDirectCas(FProduit));
}

// Changes the visibility only. The room for the notice is made by Agencer, which
// MettreAJourAffichage runs after calling this method.
void TFrameParametresClientCasBvk::AfficherDoubleAuthentification(TypeModePremiereConnexion AMode) {
  LabelDoubleAuthentification->setVisible(AMode == mpcDoubleAuth);
}

// A supplier without the CAS interface gets no window, rather than one that could neither load nor
// keep settings. The window returned is built but holds no values yet: Initialiser loads them,
// then Executer shows it and hands over the result.
QWidget* TFournisseurFrameParametresDelegationCasBvk::CreerFrame(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) {
  if (!Supports<IFournisseurInformationCas>(AFournisseur)) return nullptr;
  return new TFrameParametresClientCasBvk(AProprietaire, FServeur, FMonsieurFiche, AFournisseur);
}
