/*
 * Lets the user edit the OAuth2 settings of an SMTP account in a modal form, obtain or refresh
 * tokens, and send a test mail. EnregistrementsPredefinis first works out which predefined
 * registrations suit the server and login, and the constructor then builds the controls around a
 * working copy of the configuration. Charger moves a configuration into the controls, and
 * LireControles moves the controls back; the token requests, the test and Resultat each begin with
 * that reading. FScenario and FAppPredefinie decide which fields show and where the client
 * identifier comes from, so MettreAJourVisibilite has to follow a change to either.
 */
#include "Courrier/FicheConfigOAuthSmtp.h"

#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"
#include "Courrier/ProtectionEnvoi.h"
#include "Courrier/RecuperateurJetonsOAuth2.h"
#include "Courrier/TestParametresSMTP.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/CodeLangueCourante.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/TickCount.h"
#include "Serialisation/Services/Resultat.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>

namespace {
// The constructor sizes the controls with these two values and MettreAJourVisibilite places them
// with the same ones, so widths and positions stay in step.
constexpr int LargeurFicheOAuth = 560;
constexpr int MargeOAuth = 8;

// Reads one hexadecimal setting from the machine hive. An absent value, an empty text and a text
// that CreateHexa rejects with an Exception all give a default-constructed T, so callers have just
// EstVide to test and a damaged setting does not stop the form from opening.
template <class T>
T LireReglage(const char16_t* ANom) {
  QString texte;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleRegistreOAuthSmtp),
                                    QString::fromUtf16(ANom), texte) ||
      texte.isEmpty())
    return {};
  try {
    return T::CreateHexa(texte);
  } catch (const Exception&) {
    return {};
  }
}

// Builds the endpoints from the host and the tenant: with "common", the token path after the host
// is /common/oauth2/v2.0/token. The client identifier and secret are left for the caller to fill
// in.
TypeConfigOAuthSmtp ModeleMicrosoft(TypeScenarioOAuth AScenario, const char16_t* ATenant) {
  const QString hote = QString::fromUtf16(HoteConnexionMicrosoft) + u'/' + QString::fromUtf16(ATenant);
  TypeConfigOAuthSmtp config;
  config.Scenario = AScenario;
  config.PointTermAutorisation = hote + QStringLiteral("/oauth2/v2.0/authorize");
  config.PointTermJeton = hote + QStringLiteral("/oauth2/v2.0/token");
  // The device grant has its own starting endpoint, so the authorization address set just above is
  // emptied again; the token endpoint serves both grants.
  if (AScenario == soaDeviceGrant) {
    config.PointTermAutorisation.clear();
    config.PointTermPeripherique = hote + QStringLiteral("/oauth2/v2.0/devicecode");
  }
  config.Etendue = QString::fromUtf16(EtendueSmtpMicrosoft365);
  return config;
}

// An empty identifier on either side is no match. Without that rule, a blank configuration would
// seem to carry a registration that is absent from the settings.
bool IdentifiantPorte(const TypeConfigOAuthSmtp& AConfig, const TypeLoginOffusque& AIdentifiant) {
  return !AIdentifiant.EstVide() && !AConfig.IdClient.EstVide() && AConfig.IdClient.MemeValeurQue(AIdentifiant);
}

// Drops the identifier together with its secret, since the two belong to one registration.
// Endpoints, scope, PKCE and tokens stay as they are.
void Effacer(TypeConfigOAuthSmtp& AConfig) {
  AConfig.IdClient = TypeLoginOffusque();
  AConfig.SecretClient = TypeMotDePasseOffusque();
}
}  // namespace

TypeReglagesOAuthSmtp TypeReglagesOAuthSmtp::Lire() {
  TypeReglagesOAuthSmtp r;
  r.IdClientTalmeo = LireReglage<TypeLoginOffusque>(ValeurIdClientTalmeo);
  r.IdClientMinistere = LireReglage<TypeLoginOffusque>(ValeurIdClientMinistere);
  r.SecretClientMinistere = LireReglage<TypeMotDePasseOffusque>(ValeurSecretClientMinistere);
  r.CleRelais = LireReglage<TypeMotDePasseOffusque>(ValeurCleRelais);
  TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleRegistreOAuthSmtp),
                               QString::fromUtf16(ValeurUrlRelais), r.UrlRelais);
  return r;
}

// Returns early with both Avec flags false when nothing can be offered, so callers must check a
// flag before using the matching configuration. AConfig may be changed on those early returns too.
TypeEnregistrementsPredefinis EnregistrementsPredefinis(const TypeReglagesOAuthSmtp& AReglages,
                                                        const QString& ANomServeur, const QString& ALoginHint,
                                                        bool AShiftEtCtrl, TypeConfigOAuthSmtp& AConfig) {
  TypeEnregistrementsPredefinis p;
  // The predefined registrations apply to the Microsoft 365 SMTP host alone, compared without
  // regard to case. If the account has since moved to another server, an identifier taken from
  // either registration is removed, while one typed by the user is kept.
  if (ANomServeur.compare(QString::fromUtf16(HoteSmtpMicrosoft365), Qt::CaseInsensitive) != 0) {
    if (IdentifiantPorte(AConfig, AReglages.IdClientTalmeo) || IdentifiantPorte(AConfig, AReglages.IdClientMinistere))
      Effacer(AConfig);
    return p;
  }
  bool ministere = false;
  for (const char16_t* domaine : DomainesMinistere)
    ministere = ministere || ALoginHint.endsWith(u'@' + QString::fromUtf16(domaine), Qt::CaseInsensitive);
  // Shift+Ctrl inverts the choice made from the address. Equal values select IdClientTalmeo: an
  // ordinary address without the keys, or a ministry address with them. Different values select
  // IdClientMinistere: a ministry address without the keys, or an ordinary one with them.
  if (ministere == AShiftEtCtrl) {
    // The other registration's identifier is cleared before the test for an empty setting, so it
    // goes even when there is nothing to offer in its place.
    if (IdentifiantPorte(AConfig, AReglages.IdClientMinistere)) Effacer(AConfig);
    // Without an identifier in the settings, nothing is offered.
    if (AReglages.IdClientTalmeo.EstVide()) return p;
    p.AvecCodeGrant = p.AvecDeviceGrant = true;
    p.CodeGrant = ModeleMicrosoft(soaCodeGrant, u"common");
    p.DeviceGrant = ModeleMicrosoft(soaDeviceGrant, u"common");
    // Each grant gets its own duplicate of the identifier, so neither configuration depends on the
    // other or on AReglages, which may be a temporary.
    p.CodeGrant.IdClient = AReglages.IdClientTalmeo.Dupliquer();
    p.DeviceGrant.IdClient = AReglages.IdClientTalmeo.Dupliquer();
    p.Libelle = FicheConfigOAuthSmtp_RS_AppTalmeo.Texte();
  } else {
    if (IdentifiantPorte(AConfig, AReglages.IdClientTalmeo)) Effacer(AConfig);
    if (AReglages.IdClientMinistere.EstVide()) return p;
    // This registration offers the code grant alone. AvecDeviceGrant stays false, and
    // ChangerScenario falls back to the user's own application if the device grant is chosen.
    p.AvecCodeGrant = true;
    p.CodeGrant = ModeleMicrosoft(soaCodeGrant, u"organizations");
    p.CodeGrant.IdClient = AReglages.IdClientMinistere.Dupliquer();
    p.CodeGrant.SecretClient = AReglages.SecretClientMinistere.Dupliquer();
    p.Libelle = FicheConfigOAuthSmtp_RS_AppMinistere.Texte();
  }
  // Reached only when a registration is offered. DeviceGrant is completed even where it is not
  // offered; AvecDeviceGrant, not its content, tells whether it may be used.
  p.CodeGrant.Pkce = true;
  p.CodeGrant.CompleterValeursParDefaut();
  p.DeviceGrant.CompleterValeursParDefaut();
  return p;
}

TFicheConfigOAuthSmtp::TFicheConfigOAuthSmtp(QWidget* AOwner,
                                             const IPtr<IInformationApplication>& AInformationApplication,
                                             TSessionClientsHttp& ASessionHttp, const IPtr<IAttente>& AAttente,
                                             const TypeParametresSmtp& AParametresSmtp, const QString& AUrlPasserelle,
                                             bool AChoixScenario, TCustomTraceur* ATraceur,
                                             Qt::KeyboardModifiers AModificateurs,
                                             const TypeReglagesOAuthSmtp& AReglages)
    : TFicheModaleSkin(AOwner, 1),
      FInformationApplication(AInformationApplication),
      FSessionHttp(ASessionHttp),
      FAttente(AAttente),
      FParametresSmtp(AParametresSmtp),
      FUrlPasserelle(AUrlPasserelle.isEmpty() ? AReglages.UrlRelais.trimmed() : AUrlPasserelle),
      FChoixScenario(AChoixScenario),
      FTraceur(ATraceur) {
  setObjectName(QStringLiteral("FicheConfigOAuthSmtp"));
  setWindowTitle(FicheConfigOAuthSmtp_RS_Titre.Texte());
  // Over the SMTP form that opened it, which is modal itself.
  SetPosition(TPosition::poOwnerFormCenter);
  // The duplicate goes in before config is bound to it: assigned later, it would overwrite the
  // defaults and the clearing applied through that reference.
  FParametresSmtp.ConfigSmtp = AParametresSmtp.ConfigSmtp.Dupliquer();
  // The SMTP login in clear serves three times: it selects the registration by its domain, it goes
  // to the token retriever as a hint, and when empty it hides the test button.
  FLoginHint = EnClairOuVide(FParametresSmtp.ConfigSmtp.Identifiant);
  TypeConfigOAuthSmtp& config = FParametresSmtp.ConfigSmtp.ConfigOAuth;
  config.CompleterValeursParDefaut();
  // Exactly Shift and Ctrl must be held. Alt and Meta are in the mask so that Ctrl+Shift+Alt does
  // not count, whereas modifiers outside it, such as the keypad's, are ignored.
  const bool shiftCtrl = (AModificateurs & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                            Qt::MetaModifier)) == (Qt::ShiftModifier | Qt::ControlModifier);
  // This may clear the identifier and secret in config, so it has to come before the EstVide test
  // that decides whether to start from a predefined registration.
  FPredefinis = EnregistrementsPredefinis(AReglages, FParametresSmtp.ConfigSmtp.NomServeur, FLoginHint, shiftCtrl, config);
  // The call names no object: the key is given to the class itself, ahead of the retrievers that
  // DemanderJetons and ActualiserJetons create later.
  TRecuperateurJetonsOAuth2ClientGraphique::DefinirCleRelais(AReglages.CleRelais);
  // An empty configuration starts from the predefined code grant when there is one, otherwise as a
  // blank one with PKCE on. A configuration that already holds something keeps its own PKCE
  // choice.
  if (config.EstVide()) {
    if (FPredefinis.AvecCodeGrant) {
      config = FPredefinis.CodeGrant.Dupliquer();
    } else {
      config.Pkce = true;
    }
  }

  // The inner width li is 560 - 2 * 8 = 544.
  const int l = LargeurFicheOAuth, m = MargeOAuth, li = l - 2 * m;
  auto bouton = [](QWidget* parent, const QString& texte, const char* nom) {
    auto* b = new TQzButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetCaption(texte);
    return b;
  };
  // Each panel takes the full form width and holds the margin inside itself, which is why the
  // layout later puts panels at x = 0 and the group boxes at the margin. The edit is passed as a
  // reference to a pointer so that the matching member gets set.
  auto panneauEdit = [&](const QString& libelle, const char* nom, TQzEdit*& edit) {
    auto* p = new TQzSkinPanel(this);
    auto* lb = new TQzLabel(p);
    lb->SetCaption(libelle);
    lb->setGeometry(m, 2, li, 18);
    edit = new TQzEdit(p);
    edit->setObjectName(QString::fromLatin1(nom));
    edit->setAccessibleName(libelle);
    edit->setGeometry(m, 20, li - m, 21);
    p->resize(l, 46);
    return p;
  };
  gbScenario = new QGroupBox(FicheConfigOAuthSmtp_RS_Scenario.Texte(), this);
  gbScenario->resize(li, 68);
  rbCodeGrant = new TQzRadioButton(gbScenario);
  rbCodeGrant->setObjectName(QStringLiteral("rbCodeGrant"));
  rbCodeGrant->SetCaption(FicheConfigOAuthSmtp_RS_CodeGrant.Texte());
  rbCodeGrant->setGeometry(m, 20, li - 2 * m, 20);
  rbDeviceGrant = new TQzRadioButton(gbScenario);
  rbDeviceGrant->setObjectName(QStringLiteral("rbDeviceGrant"));
  rbDeviceGrant->SetCaption(FicheConfigOAuthSmtp_RS_DeviceGrant.Texte());
  rbDeviceGrant->setGeometry(m, 42, li - 2 * m, 20);
  gbAppPerso = new QGroupBox(FicheConfigOAuthSmtp_RS_Enregistrement.Texte(), this);
  gbAppPerso->resize(li, 100);
  auto* lbIdClient = new TQzLabel(gbAppPerso);
  lbIdClient->SetCaption(FicheConfigOAuthSmtp_RS_IdClient.Texte());
  lbIdClient->setGeometry(m, 22, 90, 18);
  edIdClient = new TQzEdit(gbAppPerso);
  edIdClient->setObjectName(QStringLiteral("edIdClient"));
  edIdClient->setAccessibleName(FicheConfigOAuthSmtp_RS_IdClient.Texte());
  edIdClient->setGeometry(100, 20, li - 110, 21);
  auto* lbSecretClient = new TQzLabel(gbAppPerso);
  lbSecretClient->SetCaption(FicheConfigOAuthSmtp_RS_SecretClient.Texte());
  lbSecretClient->setGeometry(m, 48, 90, 18);
  {
    // Masked by stars, and never shown: it is the stored secret.
    auto* secret = new TQzEditPassword(gbAppPerso);
    secret->SetModeBouton(2);
    // Kept through the TQzEdit base, so Charger and LireControles treat the secret like any other
    // text field.
    edSecretClient = secret;
  }
  edSecretClient->setObjectName(QStringLiteral("edSecretClient"));
  edSecretClient->setAccessibleName(FicheConfigOAuthSmtp_RS_SecretClient.Texte());
  edSecretClient->setGeometry(100, 46, li - 110, 21);
  btnVersAppTalmeo = bouton(gbAppPerso, FicheConfigOAuthSmtp_RS_VersAppTalmeo.Texte(), "btnVersAppTalmeo");
  btnVersAppTalmeo->setGeometry(li - 250 - m, 72, 250, 24);
  gbAppTalmeo = new QGroupBox(FicheConfigOAuthSmtp_RS_Enregistrement.Texte(), this);
  gbAppTalmeo->resize(li, 74);
  lbAppTalmeo = new TQzLabel(gbAppTalmeo);
  // The caption is set once, as FPredefinis does not change after construction. It stays empty
  // when no registration is offered, and the group is then hidden.
  lbAppTalmeo->SetCaption(FPredefinis.Libelle);
  lbAppTalmeo->setGeometry(m, 22, li - 2 * m, 18);
  btnVersAppPerso = bouton(gbAppTalmeo, FicheConfigOAuthSmtp_RS_VersAppPerso.Texte(), "btnVersAppPerso");
  btnVersAppPerso->setGeometry(li - 200 - m, 44, 200, 24);
  pnPointTermAutorisation =
      panneauEdit(FicheConfigOAuthSmtp_RS_PointTermAutorisation.Texte(), "edPointTermAutorisation", edPointTermAutorisation);
  pnPointTermPeripherique =
      panneauEdit(FicheConfigOAuthSmtp_RS_PointTermPeripherique.Texte(), "edPointTermPeripherique", edPointTermPeripherique);
  pnPointTermJeton = panneauEdit(FicheConfigOAuthSmtp_RS_PointTermJeton.Texte(), "edPointTermJeton", edPointTermJeton);
  pnEtendue = panneauEdit(FicheConfigOAuthSmtp_RS_Etendue.Texte(), "edEtendue", edEtendue);
  cbPkce = new TQzCheckBox(this);
  cbPkce->setObjectName(QStringLiteral("cbPkce"));
  cbPkce->SetCaption(FicheConfigOAuthSmtp_RS_Pkce.Texte());
  cbPkce->resize(li, 22);
  lbInfoJetons = new TQzLabel(this);
  lbInfoJetons->setObjectName(QStringLiteral("lbInfoJetons"));
  lbInfoJetons->setWordWrap(true);
  lbInfoJetons->resize(li, 36);
  lbInfoJetons->installEventFilter(this);
  lbEnSavoirPlus = new TQzLabel(this);
  lbEnSavoirPlus->setObjectName(QStringLiteral("lbEnSavoirPlus"));
  lbEnSavoirPlus->setTextFormat(Qt::RichText);
  // The "#" target is a placeholder: the click arrives through linkActivated, and
  // OuvrirEnSavoirPlus works out the real address. The caption is escaped because the label
  // interprets rich text.
  lbEnSavoirPlus->setText(QStringLiteral("<a href=\"#\">") + FicheConfigOAuthSmtp_RS_EnSavoirPlus.Texte().toHtmlEscaped() +
                          QStringLiteral("</a>"));
  lbEnSavoirPlus->resize(li, 18);
  btnDemanderJetons = bouton(this, FicheConfigOAuthSmtp_RS_DemanderJetons.Texte(), "btnDemanderJetons");
  btnActualiserJetons = bouton(this, FicheConfigOAuthSmtp_RS_ActualiserJetons.Texte(), "btnActualiserJetons");
  btnTestEMail = bouton(this, FicheConfigOAuthSmtp_RS_TestEMail.Texte(), "btnTestEMail");
  btnAnnuler = bouton(this, FicheConfigOAuthSmtp_RS_Annuler.Texte(), "btnAnnuler");
  btnValider = bouton(this, FicheConfigOAuthSmtp_RS_Valider.Texte(), "btnValider");
  // These two visibilities are fixed here for the life of the form. With the scenario group
  // hidden, the grant stays the one held by the configuration.
  gbScenario->setVisible(FChoixScenario);
  btnTestEMail->setVisible(!FLoginHint.isEmpty() && !FParametresSmtp.ComptesExpediteur.ParametresIncomplets());

  // The clicked signal reports user actions, so setting the radio buttons from Charger does not
  // come back into ChangerScenario.
  QObject::connect(rbCodeGrant, &QAbstractButton::clicked, this, [this] { ChangerScenario(soaCodeGrant); });
  QObject::connect(rbDeviceGrant, &QAbstractButton::clicked, this, [this] { ChangerScenario(soaDeviceGrant); });
  QObject::connect(btnVersAppTalmeo, &QPushButton::clicked, this, [this] {
    // The flag is set before Charger so that the identifier and secret fields are left alone: what
    // the user typed there is still present on returning to their own application.
    FAppPredefinie = true;
    if (const TypeConfigOAuthSmtp* p = Predefinie(FScenario)) Charger(*p, false);
    MettreAJourVisibilite();
  });
  QObject::connect(btnVersAppPerso, &QPushButton::clicked, this, [this] {
    // The flag alone changes. Endpoints, scope and PKCE keep the predefined values as a starting
    // point, and the identifier fields show what they last held, which is nothing if the form
    // opened on a predefined registration.
    FAppPredefinie = false;
    MettreAJourVisibilite();
  });
  QObject::connect(lbEnSavoirPlus, &QLabel::linkActivated, this, [this] { OuvrirEnSavoirPlus(); });
  QObject::connect(btnDemanderJetons, &QPushButton::clicked, this, [this] { DemanderJetons(); });
  QObject::connect(btnActualiserJetons, &QPushButton::clicked, this, [this] { ActualiserJetons(); });
  QObject::connect(btnTestEMail, &QPushButton::clicked, this, [this] { TesterEMail(); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  // Charger must run first, because it sets the scenario and the FAppPredefinie flag from which
  // the layout is computed.
  Charger(config, true);
  MettreAJourVisibilite();
}

// Gives a pointer into FPredefinis, valid as long as the form, or null when that grant has no
// registration. A scenario other than soaCodeGrant is treated as the device grant.
const TypeConfigOAuthSmtp* TFicheConfigOAuthSmtp::Predefinie(TypeScenarioOAuth AScenario) const {
  if (AScenario == soaCodeGrant) return FPredefinis.AvecCodeGrant ? &FPredefinis.CodeGrant : nullptr;
  return FPredefinis.AvecDeviceGrant ? &FPredefinis.DeviceGrant : nullptr;
}

// With AAvecScenario, the configuration also sets the grant, the origin of the application and the
// token line, as on opening. Without it, those stay as the caller has set them and only the fields
// are replaced.
void TFicheConfigOAuthSmtp::Charger(const TypeConfigOAuthSmtp& AConfig, bool AAvecScenario) {
  if (AAvecScenario) {
    FScenario = AConfig.Scenario;
    const TypeConfigOAuthSmtp* p = Predefinie(FScenario);
    // The stored configuration does not say that it uses a predefined registration; this is
    // recognised by its client identifier matching the one offered for the same grant.
    FAppPredefinie = p && IdentifiantPorte(AConfig, p->IdClient);
    rbCodeGrant->SetCheckedSansEvenement(FScenario == soaCodeGrant);
    rbDeviceGrant->SetCheckedSansEvenement(FScenario == soaDeviceGrant);
    MettreAJourInfoJetons();
  }
  // A predefined identifier and secret are not put into the fields; LireControles takes them from
  // the registration instead.
  if (!FAppPredefinie) {
    edIdClient->setText(EnClairOuVide(AConfig.IdClient));
    edSecretClient->setText(EnClairOuVide(AConfig.SecretClient));
  }
  edPointTermAutorisation->setText(AConfig.PointTermAutorisation);
  edPointTermPeripherique->setText(AConfig.PointTermPeripherique);
  edPointTermJeton->setText(AConfig.PointTermJeton);
  edEtendue->setText(AConfig.Etendue);
  cbPkce->SetCheckedSansEvenement(AConfig.Pkce);
}

// Fills the working configuration in place and leaves its tokens untouched, so tokens already
// obtained survive each reading. Hidden fields are read as well and keep the values last loaded
// into them.
void TFicheConfigOAuthSmtp::LireControles() {
  TypeConfigOAuthSmtp& c = FParametresSmtp.ConfigSmtp.ConfigOAuth;
  c.Scenario = FScenario;
  // The registration is used only if the flag is set and the current grant has one; otherwise the
  // identifier and secret come from the fields.
  const TypeConfigOAuthSmtp* p = FAppPredefinie ? Predefinie(FScenario) : nullptr;
  if (p) {
    c.IdClient = p->IdClient.Dupliquer();
    c.SecretClient = p->SecretClient.Dupliquer();
  } else {
    c.IdClient.AffecterEnClair(edIdClient->text());
    c.IdClient.ModeComparaison = 0;
    c.SecretClient.AffecterEnClair(edSecretClient->text());
  }
  c.PointTermAutorisation = edPointTermAutorisation->text().trimmed();
  c.PointTermPeripherique = edPointTermPeripherique->text().trimmed();
  c.PointTermJeton = edPointTermJeton->text().trimmed();
  c.Etendue = edEtendue->text().trimmed();
  c.Pkce = cbPkce->Checked();
}

// Reads the controls first, hence not const. Configuration() does no such reading and can lag
// behind what is on screen.
TypeConfigOAuthSmtp TFicheConfigOAuthSmtp::Resultat() {
  LireControles();
  return FParametresSmtp.ConfigSmtp.ConfigOAuth.Dupliquer();
}

void TFicheConfigOAuthSmtp::ChangerScenario(TypeScenarioOAuth AScenario) {
  FScenario = AScenario;
  if (FAppPredefinie) {
    // A predefined application follows the grant by loading that grant's endpoints. Where the
    // grant has none, the form turns to the user's own application with the fields unchanged, and
    // going back to the first grant does not restore the predefined one: its button has to be
    // pressed. With the user's own application, no field is reloaded.
    if (const TypeConfigOAuthSmtp* p = Predefinie(AScenario))
      Charger(*p, false);
    else
      FAppPredefinie = false;
  }
  MettreAJourVisibilite();
}

// Shows what suits the grant and the application, then stacks the visible controls from top to
// bottom and fits the form's height to them. It can be called again at any time, since positions
// are recomputed from the top.
void TFicheConfigOAuthSmtp::MettreAJourVisibilite() {
  gbAppPerso->setVisible(!FAppPredefinie);
  gbAppTalmeo->setVisible(FAppPredefinie);
  btnVersAppTalmeo->setVisible(!FAppPredefinie && Predefinie(FScenario));
  // Without its button the group ends below the secret: no empty band.
  gbAppPerso->resize(gbAppPerso->width(), btnVersAppTalmeo->isHidden() ? 76 : 100);
  pnPointTermAutorisation->setVisible(FScenario == soaCodeGrant);
  cbPkce->setVisible(FScenario == soaCodeGrant);
  pnPointTermPeripherique->setVisible(FScenario == soaDeviceGrant);
  const int m = MargeOAuth;
  int y = m;
  // The order of this list is the order on screen. With the scenario group, the user's application
  // without its button, and the code grant, y goes 8, 80, 160, 210, 260, 310 and ends at 336; the
  // form is then 476 high.
  for (QWidget* w : std::initializer_list<QWidget*>{gbScenario, gbAppPerso, gbAppTalmeo, pnPointTermAutorisation,
                                                    pnPointTermPeripherique, pnPointTermJeton, pnEtendue, cbPkce}) {
    // isHidden reports the explicit hiding even before the form is shown, whereas isVisible would
    // be false for every control during construction.
    if (w->isHidden()) continue;
    w->move(w->parentWidget() == this && (w == gbScenario || w == gbAppPerso || w == gbAppTalmeo || w == cbPkce) ? m : 0, y);
    y += w->height() + 4;
  }
  lbInfoJetons->move(m, y += 4);
  lbEnSavoirPlus->move(m, y += 40);
  y += 26;
  // Three columns and four margins: (560 - 32) / 3 = 176, so the buttons start at 8, 192 and 376,
  // and the last ends at 552, one margin from the edge.
  const int lb = (LargeurFicheOAuth - 4 * m) / 3;
  btnDemanderJetons->setGeometry(m, y, lb, 26);
  btnActualiserJetons->setGeometry(2 * m + lb, y, lb, 26);
  btnTestEMail->setGeometry(3 * m + 2 * lb, y, lb, 26);
  y += 36;
  btnValider->setGeometry(LargeurFicheOAuth - m - 100, y, 100, 26);
  btnAnnuler->setGeometry(LargeurFicheOAuth - 2 * m - 200, y, 100, 26);
  resize(LargeurFicheOAuth, y + 26 + m);
}

bool TFicheConfigOAuthSmtp::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == lbInfoJetons && AEvenement->type() == QEvent::MouseButtonRelease) MettreAJourVisibilite();
  // The event is passed on rather than consumed, so the label still gets the mouse release.
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

// Works from the working configuration, not from the controls, so it has to be called after tokens
// change; both token requests do so on success.
void TFicheConfigOAuthSmtp::MettreAJourInfoJetons() {
  const TypeConfigOAuthSmtp& c = FParametresSmtp.ConfigSmtp.ConfigOAuth;
  if (c.AvecJetons) {
    // The expiry as local date and time, as the run-time library writes a date and time. A stored expiry beyond
    // any date (a token said never to expire) names no date rather than keeping the form from opening.
    QString expiration;
    try {
      expiration = u' ' + FicheConfigOAuthSmtp_RS_Expiration.Texte() + u' ' +
                   FormatDateTime(u"c", TickCountEnDateTime(c.ExpirationJetonAcces, false));
    } catch (const Exception&) {
    }
    lbInfoJetons->SetCaption(FicheConfigOAuthSmtp_RS_AvecJetons.Texte() + expiration);
  } else {
    lbInfoJetons->SetCaption(FicheConfigOAuthSmtp_RS_SansJeton.Texte());
  }
  // Refreshing needs existing tokens. The test also needs tokens that are not due for an update,
  // so with outdated ones the user refreshes first, which runs this method again and can enable
  // the test.
  btnActualiserJetons->setEnabled(c.AvecJetons);
  btnTestEMail->setEnabled(c.AvecJetons && !c.JetonsOAuthAMettreAJour());
}

void TFicheConfigOAuthSmtp::DemanderJetons() {
  try {
    LireControles();
    TypeConfigOAuthSmtp& c = FParametresSmtp.ConfigSmtp.ConfigOAuth;
    // Thrown to reach the handler below, which shows the text as an alert, so an incomplete
    // configuration stops before any request is made.
    if (c.ParametresIncomplets(false)) throw Exception(FicheConfigOAuthSmtp_RS_Incomplete.Texte());
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente, FSessionHttp, FUrlPasserelle, c.PointTermAutorisation, c.PointTermPeripherique, c.PointTermJeton,
        c.IdClient, c.SecretClient, c.Etendue, FLoginHint, c.Pkce, FicheConfigOAuthSmtp_RS_Explications.Texte());
    // The retriever receives the token fields of the working configuration by name and ok reports
    // the outcome. Unless ok becomes true, the method ends without refreshing the token line or
    // showing a message of its own.
    bool ok = false;
    if (c.Scenario == soaCodeGrant)
      recuperateur.DemanderJetonsCodeGrant(this, FTraceur, ok, c.AvecJetons, c.JetonAcces, c.JetonActualisation,
                                           c.ExpirationJetonAcces);
    else
      recuperateur.DemanderJetonsDeviceGrant(this, FTraceur, ok, c.AvecJetons, c.JetonAcces, c.JetonActualisation,
                                             c.ExpirationJetonAcces);
    if (!ok) return;
    MettreAJourInfoJetons();
    MessageInformation(FicheConfigOAuthSmtp_RS_JetonsObtenus.Texte(), QString());
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // An EAbort is caught ahead of this handler and ends the request without a message; other
    // exceptions have their text shown here.
    MessageAlerte(e.Message());
  }
}

void TFicheConfigOAuthSmtp::ActualiserJetons() {
  try {
    LireControles();
    TypeConfigOAuthSmtp& c = FParametresSmtp.ConfigSmtp.ConfigOAuth;
    if (c.ParametresIncomplets(true)) throw Exception(FicheConfigOAuthSmtp_RS_Incomplete.Texte());
    // Unlike the first request, a refresh does not depend on the grant, and the explanations about
    // signing in through a browser are left empty.
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente, FSessionHttp, FUrlPasserelle, c.PointTermAutorisation, c.PointTermPeripherique, c.PointTermJeton,
        c.IdClient, c.SecretClient, c.Etendue, FLoginHint, c.Pkce, {});
    bool ok = false;
    recuperateur.ActualiserJetons(ok, c.AvecJetons, c.JetonAcces, c.JetonActualisation, c.ExpirationJetonAcces);
    if (!ok) return;
    MettreAJourInfoJetons();
    MessageInformation(FicheConfigOAuthSmtp_RS_JetonsActualises.Texte(), QString());
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

void TFicheConfigOAuthSmtp::TesterEMail() {
  // The test uses what the controls hold now, including changes not yet confirmed with OK.
  LireControles();
  // This manager lives for one test, and the SMTP constructor is the one sending method added to
  // it here.
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire(CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>(CreerInterface<TInstanciateurProtectionEnvoiCasParCas>())));
  gestionnaire->AjouterConstructeur(
      IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(FAttente)));
  TTestParametresSMTP test(FInformationApplication);
  test.SetParametresSmtp(FParametresSmtp);
  test.SetGestionnaireMethodeEnvoiEMail(gestionnaire);
  test.SetTraceur(FTraceur);
  // The success message is shown when the result is null or not in error.
  const IPtr<IResultat> resultat = test.Tester(nullptr);
  // The summary alone would hide why: each failure's own text follows it.
  resultat && resultat->EstErreur() ? MessageAlerte(ResultatEnTexte(resultat, QStringLiteral("\r\n")))
                                    : MessageInformation(FicheConfigOAuthSmtp_RS_Succes.Texte(), {});
}

QString TFicheConfigOAuthSmtp::LienEnSavoirPlus() const {
  return LienDocProduit(FInformationApplication, QStringLiteral("configuration_oauth"),
                        CodeLangueCourante_RS_SP_CodeLangueIso639_1.Texte(), QStringLiteral("TFicheConfigOAuthSmtp"));
}

void TFicheConfigOAuthSmtp::OuvrirEnSavoirPlus() {
  // A failure to open the documentation is shown as an alert and leaves the form usable.
  try {
    LancerProcessus(LienEnSavoirPlus(), {}, {}, QStringLiteral("open"), false, 5, true);
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

bool EditerConfigOAuthSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                           TSessionClientsHttp& ASessionHttp, const IPtr<IAttente>& AAttente,
                           const TypeParametresSmtp& AParametresSmtp, const QString& AUrlPasserelle,
                           bool AChoixScenario, TCustomTraceur* ATraceur, Qt::KeyboardModifiers AModificateurs,
                           TypeConfigOAuthSmtp& AResultat) {
  // The settings argument is left to its default, so the registry is read afresh each time the
  // form is opened.
  TFicheConfigOAuthSmtp fiche(AOwner, AInformationApplication, ASessionHttp, AAttente, AParametresSmtp, AUrlPasserelle,
                              AChoixScenario, ATraceur, AModificateurs);
  // On anything but OK, AResultat keeps its previous value and tokens obtained in the meantime go
  // away with the form. On OK, the result is read while the form and its controls still exist.
  if (fiche.ShowModal() != mrOk) return false;
  AResultat = fiche.Resultat();
  return true;
}
