/*
 * Lets a user edit SMTP sending settings and have the mail server queried for settings that work.
 * The frame holds one configuration: ChargerConfiguration puts it on the controls,
 * LireConfiguration writes the controls back into it, and the OAuth dialog replaces its token
 * part. Interroger reads the form, runs an SMTP client on that copy and reloads the form with what
 * the client found. The callback object gathers errors, warnings and an optional trace meanwhile,
 * then shows the outcome. Changes on the controls end in MettreAJourActivation, which decides what
 * is enabled.
 */
#include "Courrier/FrameParametresMessagerie.h"

#include "Application/GestionInstancesApplication.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Plateforme/CommandeShell.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Courrier/FicheConfigOAuthSmtp.h"
#include "Courrier/RecuperateurJetonsOAuth2.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Traces/Traceur.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>

namespace {
constexpr int LargeurFrameMessagerie = 540;
constexpr int MargeMessagerie = 8;
constexpr int HauteurLigneMessagerie = 22;
constexpr TypeCodeChar GlypheOAuth = 61459;
}  // namespace

// The mask drops modifiers outside the four named, such as the keypad flag, and the comparison
// refuses any extra one: Shift+Ctrl gives true, Shift+Ctrl+Alt or Shift alone gives false.
bool ExactementShiftEtCtrlMessagerie(Qt::KeyboardModifiers AModificateurs) {
  return (AModificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
         (Qt::ShiftModifier | Qt::ControlModifier);
}

QString CreerTracePriveeMessagerie(const QString& ANomFichier) {
  // The exchange names the server and the account.
  return CreerFichierPriveExecution(QStringLiteral("traces-messagerie"), ANomFichier);
}

// ---- TCallBackClientSmtpInterrogateurServeur ----

TCallBackClientSmtpInterrogateurServeur::TCallBackClientSmtpInterrogateurServeur(const QString& ACheminTrace)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FCheminTrace(ACheminTrace) {
  // An empty path means no trace: FTraceur stays null, and the other methods test it before
  // writing or opening anything.
  if (!FCheminTrace.isEmpty()) FTraceur = std::make_unique<TCustomTraceur>(FCheminTrace);
}

TCallBackClientSmtpInterrogateurServeur::~TCallBackClientSmtpInterrogateurServeur() = default;

// Text passes through MasquerSecretsOAuth2 before it reaches the file, so new trace lines should
// go through here and not to FTraceur directly. Without a tracer the text is dropped.
void TCallBackClientSmtpInterrogateurServeur::TraiterTrace(const QString& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(MasquerSecretsOAuth2(ATrace));
}

// The error is kept in the list even when no trace is written, because MessageFin builds the
// user's message from that list.
void TCallBackClientSmtpInterrogateurServeur::TraiterErreur(const QString& AErreur) {
  TraiterTrace(AErreur);
  FErreurs << AErreur;
}

QString TCallBackClientSmtpInterrogateurServeur::MessageFin() const {
  // Errors come before warnings, one per line: an error "A" and a warning "B" give "A\r\nB". The
  // success text appears when both lists are empty, so a warning alone replaces it.
  const QStringList messages = FErreurs + FAvertissements;
  return messages.isEmpty() ? FrameParametresMessagerie_RS_Succes.Texte() : messages.join(QStringLiteral("\r\n"));
}

void TCallBackClientSmtpInterrogateurServeur::Terminer() {
  // A server found usable is an information; an error, or a server unusable as configured, an error box.
  if (EchecFin())
    MessageAlerte(MessageFin());
  else
    MessageInformation(MessageFin(), QString());
  // The tracer is destroyed before the shell opens the file, so that this object no longer holds
  // it while another program reads it. The reset also means that later trace calls write nothing
  // and a second call would not open the file again.
  if (FTraceur) {
    FTraceur.reset();
    ExecuterCommandeShell(FCheminTrace);
  }
}

// ---- TFrameParametresMessagerie ----

TFrameParametresMessagerie::TFrameParametresMessagerie(QWidget* AOwner,
                                                       const IPtr<IInformationApplication>& AInformationApplication,
                                                       const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                       const IPtr<IAttente>& AAttente,
                                                       const TypeParametresSmtp& AParametresSmtp,
                                                       bool AOffrirAnciennesVersionsTLS)
    : TQzSkinFrame(AOwner),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FParametresSmtp(AParametresSmtp),
      FOffrirAnciennesVersionsTLS(AOffrirAnciennesVersionsTLS) {
  setObjectName(QStringLiteral("FrameParametresMessagerie"));
  // The plain copy made in the initialiser list is replaced by a duplicate, as is done again
  // wherever ChargerConfiguration and LireConfiguration pass a configuration in or out.
  FParametresSmtp.ConfigSmtp = AParametresSmtp.ConfigSmtp.Dupliquer();
  // Taken before the first loading at the end of this constructor, since ChargerConfiguration
  // falls back on it when the configuration has no account name.
  FNomCompteParDefaut = FParametresSmtp.GetInfoExpediteur().NomEtAdresse.Adresse;
  // With l = 540 and m = 8, a group is 524 wide and li is 492: a child placed at x = 16 ends at
  // 508, which leaves 16 pixels before the group's right edge.
  const int l = LargeurFrameMessagerie, m = MargeMessagerie, h = HauteurLigneMessagerie;
  // Inside a group, two margins each side: nothing covers its border.
  const int li = l - 6 * m;
  // The default height of 18 holds one line; texts expected to wrap are given 32 by the caller,
  // and the controls below them are placed accordingly.
  auto label = [](QWidget* parent, const QString& texte, int x, int y, int largeur, int hauteur = 18) {
    auto* lb = new TQzLabel(parent);
    lb->SetCaption(texte);
    lb->setWordWrap(true);
    lb->setGeometry(x, y, largeur, hauteur);
    return lb;
  };
  auto edit = [](QWidget* parent, const char* nom, int x, int y, int largeur) {
    auto* e = new TQzEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(x, y, largeur, 21);
    return e;
  };

  gbServeurSmtp = new QGroupBox(FrameParametresMessagerie_RS_ServeurSmtp.Texte(), this);
  gbServeurSmtp->setObjectName(QStringLiteral("gbServeurSmtp"));
  lbServeurSmtp = label(gbServeurSmtp, FrameParametresMessagerie_RS_NomServeur.Texte(), 2 * m, 20, li, 32);
  EditSmtp = edit(gbServeurSmtp, "EditSmtp", 2 * m, 54, li);
  EditSmtp->setAccessibleName(FrameParametresMessagerie_RS_NomServeurSmtp.Texte());
  lbPortTcp = label(gbServeurSmtp, FrameParametresMessagerie_RS_Port.Texte(), 2 * m, 82, li);
  // A number field: a letter typed is refused and said, never read as port 0.
  EditPortSmtp = new TQzNumericEdit(gbServeurSmtp);
  EditPortSmtp->setObjectName(QStringLiteral("EditPortSmtp"));
  EditPortSmtp->SetValueType(TypeValueType::vtInteger);
  EditPortSmtp->SetMinValue(0);
  // The bounds are those of the 16-bit port in which LireConfiguration stores the value.
  EditPortSmtp->SetMaxValue(65535);
  EditPortSmtp->SetIncrement(1);
  EditPortSmtp->setGeometry(2 * m, 102, 70, 21);
  EditPortSmtp->setAccessibleName(FrameParametresMessagerie_RS_NomPort.Texte());
  btnInterroger = new TQzButton(gbServeurSmtp);
  btnInterroger->setObjectName(QStringLiteral("btnInterroger"));
  btnInterroger->SetCaption(FrameParametresMessagerie_RS_Interroger.Texte());
  btnInterroger->setGeometry(l - 2 * m - 200 - m, 100, 200, 25);
  gbServeurSmtp->setGeometry(m, m, l - 2 * m, 134);

  gbConfig = new QGroupBox(FrameParametresMessagerie_RS_Config.Texte(), this);
  gbConfig->setObjectName(QStringLiteral("gbConfig"));
  // A running top position within the group: each "y +=" both moves down and places the control,
  // so inserting or removing a row shifts everything after it. The rows fall at 20, 40, 68, 96,
  // 118, 188 and 210.
  int y = 20;
  lbNomClient = label(gbConfig, FrameParametresMessagerie_RS_NomClient.Texte(), 2 * m, y, li);
  EditNomClient = edit(gbConfig, "EditNomClient", 2 * m, y += 20, li);
  LabelTimeout = label(gbConfig, FrameParametresMessagerie_RS_Timeout.Texte(), 2 * m, y += 28, 170);
  RegletteTimeout = new TQzTrackBar(gbConfig);
  RegletteTimeout->setObjectName(QStringLiteral("RegletteTimeout"));
  RegletteTimeout->setOrientation(Qt::Horizontal);
  RegletteTimeout->setRange(5, 300);
  RegletteTimeout->setGeometry(2 * m + 175, y, 200, h);
  LabelValeurTimeout = label(gbConfig, {}, 2 * m + 385, y, 110);
  cbChiffrement = new TQzCheckBox(gbConfig);
  cbChiffrement->setObjectName(QStringLiteral("cbChiffrement"));
  cbChiffrement->SetCaption(FrameParametresMessagerie_RS_Chiffrement.Texte());
  cbChiffrement->setGeometry(2 * m, y += 28, li, h);
  // The encryption choices share one panel so that MettreAJourActivation can enable or disable
  // them together. Its height is three rows, which the next "y +=" has to skip: 118 + 66 + 4 =
  // 188.
  pnChiffrement = new TQzSkinPanel(gbConfig);
  pnChiffrement->setGeometry(4 * m, y += h, li - 2 * m, 3 * h);
  rbTLSExplicite = new TQzRadioButton(pnChiffrement);
  rbTLSExplicite->setObjectName(QStringLiteral("rbTLSExplicite"));
  rbTLSExplicite->SetCaption(FrameParametresMessagerie_RS_TLSExplicite.Texte());
  rbTLSExplicite->setGeometry(0, 0, li - 2 * m, h);
  rbTLSImplicite = new TQzRadioButton(pnChiffrement);
  rbTLSImplicite->setObjectName(QStringLiteral("rbTLSImplicite"));
  rbTLSImplicite->SetCaption(FrameParametresMessagerie_RS_TLSImplicite.Texte());
  rbTLSImplicite->setGeometry(0, h, li - 2 * m, h);
  cbAccepterAnciennesVersionsTLS = new TQzCheckBox(pnChiffrement);
  cbAccepterAnciennesVersionsTLS->setObjectName(QStringLiteral("cbAccepterAnciennesVersionsTLS"));
  cbAccepterAnciennesVersionsTLS->SetCaption(FrameParametresMessagerie_RS_AnciennesVersionsTLS.Texte());
  cbAccepterAnciennesVersionsTLS->setGeometry(0, 2 * h, li - 2 * m, h);
  CheckBoxRequiertAuthentification = new TQzCheckBox(gbConfig);
  CheckBoxRequiertAuthentification->setObjectName(QStringLiteral("CheckBoxRequiertAuthentification"));
  CheckBoxRequiertAuthentification->SetCaption(FrameParametresMessagerie_RS_Authentification.Texte());
  CheckBoxRequiertAuthentification->setGeometry(2 * m, y += 3 * h + 4, li, h);
  pnAuthentification = new TQzSkinPanel(gbConfig);
  pnAuthentification->setGeometry(4 * m, y += h, li - 2 * m, 190);
  const int la = li - 2 * m;
  // The account name sits outside the password and OAuth panels because it serves both ways of
  // signing in; it stays usable whichever one is chosen.
  pnIdentifiant = new TQzSkinPanel(pnAuthentification);
  pnIdentifiant->setGeometry(0, 0, la, 26);
  LabelNomCompteSMTP = label(pnIdentifiant, FrameParametresMessagerie_RS_Identifiant.Texte(), 0, 3, 100);
  EditNomCompteSMTP = edit(pnIdentifiant, "EditNomCompteSMTP", 105, 2, la - 110);
  rbIdMdp = new TQzRadioButton(pnAuthentification);
  rbIdMdp->setObjectName(QStringLiteral("rbIdMdp"));
  rbIdMdp->SetCaption(FrameParametresMessagerie_RS_IdMdp.Texte());
  rbIdMdp->setGeometry(0, 30, la, h);
  pnMotDePasse = new TQzSkinPanel(pnAuthentification);
  pnMotDePasse->setGeometry(2 * m, 54, la - 2 * m, 58);
  LabelMotDePasseSMTP = label(pnMotDePasse, FrameParametresMessagerie_RS_MotDePasse.Texte(), 0, 3, 100);
  {
    // Masked by stars, and never shown: it is the stored password.
    auto* motDePasse = new TQzEditPassword(pnMotDePasse);
    motDePasse->SetModeBouton(2);
    motDePasse->setObjectName(QStringLiteral("EditMotDePasseSMTP"));
    motDePasse->setGeometry(105, 2, la - 2 * m - 110, 21);
    EditMotDePasseSMTP = motDePasse;
  }
  lbMdpGMail = label(pnMotDePasse, FrameParametresMessagerie_RS_MdpGMail.Texte(), 0, 26, la - 2 * m, 32);
  lbMdpGMail->setObjectName(QStringLiteral("lbMdpGMail"));
  rbOAuth = new TQzRadioButton(pnAuthentification);
  rbOAuth->setObjectName(QStringLiteral("rbOAuth"));
  rbOAuth->SetCaption(FrameParametresMessagerie_RS_OAuth.Texte());
  rbOAuth->setGeometry(0, 116, la, h);
  pnOAuth = new TQzSkinPanel(pnAuthentification);
  pnOAuth->setGeometry(2 * m, 140, la - 2 * m, 30);
  lbOAuth = label(pnOAuth, {}, 0, 5, la - 2 * m - 40);
  lbOAuth->setObjectName(QStringLiteral("lbOAuth"));
  btnOAuth = new TQzFlatBoutonImage(pnOAuth);
  btnOAuth->setObjectName(QStringLiteral("btnOAuth"));
  btnOAuth->SetImageVornFont(GlypheOAuth, clNone);
  btnOAuth->setGeometry(la - 2 * m - 28, 2, 26, 26);
  // A picture alone: its name is what a screen reader says and what the pointer's hint shows.
  btnOAuth->setAccessibleName(FicheConfigOAuthSmtp_RS_Titre.Texte());
  btnOAuth->setToolTip(FicheConfigOAuthSmtp_RS_Titre.Texte());
  // The top is the first group's height plus two margins, 134 + 16 = 150, and the height is 210 +
  // 190 + 8 = 408. The 190 repeats the height of pnAuthentification, so both must change together.
  gbConfig->setGeometry(m, 134 + 2 * m, l - 2 * m, y + 190 + m);
  resize(l, gbConfig->geometry().bottom() + m);

  // Typing the first character of a server name opens the rest of the form, and clearing the name
  // closes it again.
  QObject::connect(EditSmtp, &QLineEdit::textChanged, this, [this] { MettreAJourActivation(); });
  // Before the enabling: a refused untick ticks the box again first.
  QObject::connect(cbChiffrement, &QAbstractButton::clicked, this, [this] {
    if (!cbChiffrement->Checked()) ConfirmerSansChiffrement();
  });
  // Qt runs slots in the order they were connected, so for cbChiffrement this refresh comes after
  // the confirmation above and sees the final state of the box.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cbChiffrement, CheckBoxRequiertAuthentification,
                                                                    rbIdMdp, rbOAuth, rbTLSExplicite, rbTLSImplicite})
    QObject::connect(b, &QAbstractButton::clicked, this, [this] { MettreAJourActivation(); });
  QObject::connect(rbIdMdp, &QAbstractButton::clicked, this, [this] { rbOAuth->SetCheckedSansEvenement(false); });
  QObject::connect(rbOAuth, &QAbstractButton::clicked, this, [this] { rbIdMdp->SetCheckedSansEvenement(false); });
  QObject::connect(RegletteTimeout, &QSlider::valueChanged, this, [this](int v) {
    LabelValeurTimeout->SetCaption(Format(FrameParametresMessagerie_RS_Secondes_D.Texte(), {v}));
  });
  // The clicked signal carries no modifier keys, so the keyboard is read at that moment and handed
  // on as a parameter.
  QObject::connect(btnInterroger, &QPushButton::clicked, this,
                   [this] { Interroger(QGuiApplication::queryKeyboardModifiers()); });
  btnOAuth->OnClick = [this](QObject*) { EditerOAuth(QGuiApplication::queryKeyboardModifiers()); };
  // Last, because it fills the controls created above and relies on their connections.
  ChargerConfiguration(FParametresSmtp.ConfigSmtp);
}

TFrameParametresMessagerie::~TFrameParametresMessagerie() = default;

void TFrameParametresMessagerie::ChargerConfiguration(const TypeConfigSmtp& AConfig) {
  // Duplicated before anything is assigned, so the argument may be the frame's own configuration,
  // as it is when the constructor calls this.
  FParametresSmtp.ConfigSmtp = AConfig.Dupliquer();
  const TypeConfigSmtp& c = FParametresSmtp.ConfigSmtp;
  EditSmtp->setText(c.NomServeur);
  EditPortSmtp->SetValueSansEvenement(c.PortTcpServeur);
  EditNomClient->setText(c.NomClient);
  // The timeout is stored in milliseconds and shown in whole seconds. The slider's range is
  // widened before the value is set, otherwise Qt would clamp it: 600000 ms gives a range of 5 to
  // 600, and 2000 ms gives 2 to 300.
  const int secondes = static_cast<int>(c.TimeOut / 1000);
  RegletteTimeout->setRange(std::min(5, secondes), std::max(300, secondes));
  RegletteTimeout->setValue(secondes);
  // Set by hand as well, since the slider emits valueChanged only when its value really changes; a
  // timeout equal to the current position would leave the caption empty.
  LabelValeurTimeout->SetCaption(Format(FrameParametresMessagerie_RS_Secondes_D.Texte(), {secondes}));
  cbChiffrement->SetCheckedSansEvenement(!c.SansChiffrement);
  // One flag drives two buttons with opposite values, so exactly one of them is checked after
  // loading.
  rbTLSImplicite->SetCheckedSansEvenement(c.TLSImplicite);
  rbTLSExplicite->SetCheckedSansEvenement(!c.TLSImplicite);
  cbAccepterAnciennesVersionsTLS->setVisible(FOffrirAnciennesVersionsTLS);
  // When the option is not offered, the hidden box is left unchecked, and the next
  // LireConfiguration therefore stores false whatever was loaded.
  cbAccepterAnciennesVersionsTLS->SetCheckedSansEvenement(FOffrirAnciennesVersionsTLS && c.AccepterAnciennesVersionsTLS);
  CheckBoxRequiertAuthentification->SetCheckedSansEvenement(c.AvecAuthentification);
  rbIdMdp->SetCheckedSansEvenement(c.GenreAuthentification == gasIdentifiantMotDePasse);
  rbOAuth->SetCheckedSansEvenement(c.GenreAuthentification == gasOAuth);
  const QString identifiant = EnClairOuVide(c.Identifiant);
  // The sender's address is proposed when no account name is stored. Once on screen it is an
  // ordinary value, and LireConfiguration saves it like a typed one.
  EditNomCompteSMTP->setText(identifiant.isEmpty() ? FNomCompteParDefaut : identifiant);
  EditMotDePasseSMTP->setText(EnClairOuVide(c.MotDePasse));
  MettreAJourInfoJetons();
  // Needed although setting the server's text may already have triggered it: that happened before
  // the boxes and radio buttons below it were loaded.
  MettreAJourActivation();
}

// Writes the form into the frame's own configuration and returns a duplicate. It is called for the
// first effect as much as for the second. Parts without a control here, such as ConfigOAuth, keep
// their values, and nothing is validated: that is Verifier's work.
TypeConfigSmtp TFrameParametresMessagerie::LireConfiguration() {
  TypeConfigSmtp& c = FParametresSmtp.ConfigSmtp;
  c.NomServeur = EditSmtp->text().trimmed();
  // Rounded and clamped before the cast, because a conversion to 16 bits wraps: 70000 would become
  // 4464, whereas here it becomes 65535.
  c.PortTcpServeur = static_cast<uint16_t>(std::clamp<long>(std::lround(EditPortSmtp->Value()), 0, 65535));
  c.NomClient = EditNomClient->text().trimmed();
  // Back to milliseconds, widened to 64 bits before multiplying: 30 seconds gives 30000.
  c.TimeOut = int64_t(RegletteTimeout->value()) * 1000;
  c.SansChiffrement = !cbChiffrement->Checked();
  c.TLSImplicite = rbTLSImplicite->Checked();
  c.AccepterAnciennesVersionsTLS = cbAccepterAnciennesVersionsTLS->Checked();
  c.AvecAuthentification = CheckBoxRequiertAuthentification->Checked();
  // Only the password button is tested, so anything else counts as OAuth.
  c.GenreAuthentification = rbIdMdp->Checked() ? gasIdentifiantMotDePasse : gasOAuth;
  c.Identifiant.AffecterEnClair(EditNomCompteSMTP->text());
  c.Identifiant.ModeComparaison = 0;
  c.MotDePasse.AffecterEnClair(EditMotDePasseSMTP->text());
  c.Confirmes = true;
  return c.Dupliquer();
}

// Stops at the first failing check, with the focus placed on the field to fill in. Spaces alone
// count as empty, and the account name is required only when authentication is ticked.
bool TFrameParametresMessagerie::Verifier() {
  if (EditSmtp->text().trimmed().isEmpty()) {
    EditSmtp->setFocus();
    MessageAlerte(FrameParametresMessagerie_RS_ServeurVide.Texte());
    return false;
  }
  if (CheckBoxRequiertAuthentification->Checked() && EditNomCompteSMTP->text().trimmed().isEmpty()) {
    EditNomCompteSMTP->setFocus();
    MessageAlerte(FrameParametresMessagerie_RS_IdentifiantVide.Texte());
    return false;
  }
  return true;
}

// The caption does not follow the configuration by itself, so this must be called after each
// change to ConfigOAuth, as loading and the OAuth dialog do.
void TFrameParametresMessagerie::MettreAJourInfoJetons() {
  lbOAuth->SetCaption(FParametresSmtp.ConfigSmtp.ConfigOAuth.AvecJetons ? FrameParametresMessagerie_RS_AvecJetons.Texte()
                                                                        : FrameParametresMessagerie_RS_SansJeton.Texte());
}

void TFrameParametresMessagerie::MettreAJourActivation() {
  const QString serveur = EditSmtp->text().trimmed();
  // Done before the early return below, so the hint follows the server name even when the rest is
  // disabled.
  lbMdpGMail->setVisible(serveur.compare(QString::fromUtf16(HoteSmtpGMail), Qt::CaseInsensitive) == 0);
  const bool e = gbServeurSmtp->isEnabled() && !serveur.isEmpty();
  btnInterroger->setEnabled(e);
  gbConfig->setEnabled(e);
  // Qt disables the children of a disabled group, so the inner panels need no update here; they
  // are worked out again once the group is enabled.
  if (!e) return;
  pnChiffrement->setEnabled(cbChiffrement->Checked());
  pnAuthentification->setEnabled(CheckBoxRequiertAuthentification->Checked());
  // With authentication off, the enclosing panel already disables both sub-panels, and their own
  // state can wait until it is ticked.
  if (CheckBoxRequiertAuthentification->Checked()) {
    pnMotDePasse->setEnabled(rbIdMdp->Checked());
    pnOAuth->setEnabled(rbOAuth->Checked());
  }
}

void TFrameParametresMessagerie::EditerOAuth(Qt::KeyboardModifiers AModificateurs) {
  const bool choix = FParametresSmtp.ConfigSmtp.ConfigOAuth.Scenario == soaDeviceGrant ||
                     ExactementShiftEtCtrlMessagerie(AModificateurs);
  // Called for its effect on FParametresSmtp, so that the dialog works with the server and account
  // on screen and not those last loaded. The returned copy is not needed.
  LireConfiguration();
  TypeConfigOAuthSmtp resultat;
  bool ok;
  if (EditerConfigOAuth) {
    ok = EditerConfigOAuth(FParametresSmtp, choix, resultat);
  } else {
    // A page built without the HTTP sessions (a server's mail page) signs in through the application's own.
    const IPtr<ISessionsClientsHttp> sessions =
        FSessionsHttp ? FSessionsHttp : TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
    if (!sessions) throw Exception(FrameParametresMessagerie_RS_SansSessionsHttp.Texte());
    ok = EditerConfigOAuthSmtp(window(), FInformationApplication, sessions->GetSession(), FAttente,
                               FParametresSmtp, OptionsCommunProduits()->UrlPasserelleNavigateur, choix, nullptr,
                               AModificateurs, resultat);
  }
  // On cancel the former tokens and the caption stay, but the form values read above remain in the
  // frame's configuration.
  if (!ok) return;
  FParametresSmtp.ConfigSmtp.ConfigOAuth = resultat.Dupliquer();
  MettreAJourInfoJetons();
}

void TFrameParametresMessagerie::ConfirmerSansChiffrement() {
  // Any answer other than Yes ticks the box again, without raising its event, so encryption is
  // given up only on an explicit agreement.
  if (MessageConfirmation(FrameParametresMessagerie_RS_ConfirmerSansChiffrement.Texte(), QString()) != mrYes)
    cbChiffrement->SetCheckedSansEvenement(true);
  MettreAJourActivation();
}

void TFrameParametresMessagerie::Interroger(Qt::KeyboardModifiers AModificateurs) {
  // Kept as the reference for what the user had asked; the result is compared with it below before
  // it reaches the form.
  const TypeConfigSmtp avant = LireConfiguration();
  const QString trace = ExactementShiftEtCtrlMessagerie(AModificateurs)
                            ? CreerTracePriveeMessagerie(QString::fromUtf16(NomFichierTraceInterrogateur))
                            : QString();
  // Created outside the try block so that the catch can add the failure to it and the ending can
  // still report it. The path is empty unless Shift and Ctrl are held, which turns the trace off.
  const auto callback = CreerInterface<TCallBackClientSmtpInterrogateurServeur>(trace);
  try {
    TClientSmtp client(avant, IPtr<ICallBackClientSmtp>(callback.get()), true);
    {
      // The inner block ends the waiting display before the form is reloaded; if EnvoyerTout
      // throws, unwinding removes it before the catch runs.
      const IPtr<IProgression> progression = CreerProgression(TQzPatienceOptions{QzPOInfinie}, QString());
      client.EnvoyerTout();
    }
    TypeConfigSmtp trouvee = client.ConfigSmtp().Dupliquer();
    // An empty EHLO name stays empty: it means the machine's name, which the client put in its place.
    trouvee.NomClient = avant.NomClient;
    // Encryption stays asked: only the user turns it off, warned that the password would travel in clear.
    if (client.ChiffrementNonPropose())
      callback->AjouterAvertissement(FrameParametresMessagerie_RS_ChiffrementNonPropose.Texte());
    // An old TLS version stays the user's choice: the query only says so.
    if (trouvee.AccepterAnciennesVersionsTLS && !avant.AccepterAnciennesVersionsTLS) {
      // Applies only when the query turned the option on by itself; an acceptance the user had
      // already given is kept without a warning.
      trouvee.AccepterAnciennesVersionsTLS = false;
      callback->AjouterAvertissement(FrameParametresMessagerie_RS_AncienneVersionTLS.Texte());
    }
    // The OAuth part comes from the frame and not from the client's result, so a query leaves the
    // frame's tokens as they were.
    trouvee.ConfigOAuth = FParametresSmtp.ConfigSmtp.ConfigOAuth.Dupliquer();
    // The last step of the try block: when the query throws earlier, the controls keep what the
    // user had entered.
    ChargerConfiguration(trouvee);
  } catch (const Exception& e) {
    // The resolver's own words and code go to the trace only; the user reads what they mean.
    if (const auto* resolution = dynamic_cast<const EResolutionNom*>(&e)) callback->TraiterTrace(resolution->Detail());
    // A failure becomes an entry in the callback's list, so errors and successes share the same
    // ending below.
    callback->TraiterErreur(e.Message());
  }
  // When this hook is set, it receives the message and the failure flag in place of the message
  // box, and Terminer is not run, so the shell does not open the trace either.
  if (MontrerFinInterrogation) {
    MontrerFinInterrogation(callback->MessageFin(), callback->EchecFin());
    if (!trace.isEmpty() && OuvrirTrace) OuvrirTrace(trace);
  } else {
    callback->Terminer();
  }
}
