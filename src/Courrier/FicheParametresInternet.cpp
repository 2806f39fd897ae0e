/*
 * Edits the sender identity and the SMTP settings of outgoing mail, can test them, and returns
 * them as one TypeParametresSmtp. TAncienEditeurParametresEmails::Editer follows the whole path:
 * it builds the window, loads it with ChargerParametres, shows it, and calls LireParametres if it
 * closed with OK. FConfigSmtp holds the SMTP part between these calls and is replaced by the
 * settings dialog or by a token refresh, while the sender's data live in the controls until they
 * are read. The layout depends on which controls are hidden, so AjusterHauteurs has to run after a
 * stacked control is shown or hidden. VerifierSaisie stands before both the validation and the
 * test.
 */
#include "Courrier/FicheParametresInternet.h"

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Console/Pages/JournalEnvoiEmailServeur.h"
#include "Courrier/ActualisationJetonsOAuthSmtp.h"
#include "Courrier/FicheConfigurationSmtp.h"
#include "Courrier/TestParametresSMTP.h"
#include "Dialogues/Messages/AfficherResultat.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Dialogues/Saisies/UtilitaireAdresseEmail.h"
#include "Plateforme/CommandeShell.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"
#include "Texte/Traces/Traceur.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>

namespace {
constexpr int LargeurFicheInternet = 520;
constexpr int MargeInternet = 8;
constexpr int LigneInternet = 24;
constexpr int HauteurPanneauBoutonsInternet = 42;
constexpr TypeCodeChar GlypheParametresSmtp = 61459;
// The red of undefined SMTP settings.
constexpr TColor CouleurSmtpNonDefinis = 0x1E00DC;

// Characters up to the space go at both ends, nothing else.
QString RogneInternet(const QString& ATexte) { return Trim(ATexte); }

// Puts the shown children of a panel one below the other, in their order, and answers the bottom.
int EmpilerInternet(QWidget* AParent, std::initializer_list<std::pair<QWidget*, int>> ALignes, int AY = 0) {
  // The heights come from the caller, while x and width stay those of the control. Heights of 28,
  // 24 and 24 with the second control hidden give tops at 0 and 28 and a bottom at 52.
  for (const auto& [controle, hauteur] : ALignes) {
    // isHidden tells whether the control itself was hidden. isVisible would be false for all of
    // them until the window shows, and the first layout runs in the constructor.
    if (controle->isHidden()) continue;
    controle->move(controle->x(), AY);
    controle->resize(controle->width(), hauteur);
    AY += hauteur;
  }
  // The parent shrinks or grows to what was stacked, so hidden controls leave no gap.
  AParent->resize(AParent->width(), AY);
  return AY;
}
}  // namespace

// Creates the controls, settles whether the connected identity is offered, then wires the handlers
// and lays out. No setting is loaded here: ChargerParametres comes next. The mail service and the
// application information may be null, as FormShow tests them. ATraceur is a plain pointer that
// the window does not delete, so it must outlive the window.
TFicheParametresInternet::TFicheParametresInternet(
    QWidget* AOwner, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
    const IPtr<IServiceEnvoiMailServeur>& AServiceEnvoiMailServeur,
    const IPtr<IServiceProfilsMessagerie>& AServiceProfilsMessagerie,
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IAccesseurLectureSessionCourante>& AAccesseurSession, const IPtr<IAttente>& AAttente,
    bool AMasquerIdentiteConnectee, TCustomTraceur* ATraceur, bool AMasquerCopie, bool AAvecOptionAnciennesVersionsTLS)
    : TFicheModaleSkin(AOwner, 1),
      FSessionsHttp(ASessionsHttp),
      FServiceProfilsMessagerie(AServiceProfilsMessagerie),
      FServiceEnvoiMailServeur(AServiceEnvoiMailServeur),
      FTraceur(ATraceur),
      FMasquerCopie(AMasquerCopie),
      FMasquerIdentiteConnectee(AMasquerIdentiteConnectee),
      FInformationApplication(AInformationApplication),
      FAccesseurSession(AAccesseurSession),
      FAttente(AAttente),
      FAvecOptionAnciennesVersionsTLS(AAvecOptionAnciennesVersionsTLS) {
  setObjectName(QStringLiteral("FicheParametresInternet"));
  setWindowTitle(FicheParametresInternet_RS_Titre.Texte());
  // Centred on the window that asked, not beside the pointer.
  SetPosition(TPosition::poMainFormCenter);
  const int l = LargeurFicheInternet, m = MargeInternet;
  // Width inside the window margins, then inside the group box: 520 - 16 = 504, then 504 - 16 =
  // 488.
  const int lg = l - 2 * m, li = lg - 2 * m;
  // These helpers create a named control at a first position. Those that take no y leave it at 0,
  // because AjusterHauteurs places the stacked controls; the y given to labels, edits and buttons
  // counts where they sit in a panel whose inside is fixed.
  auto titre = [](QWidget* parent, const char* nom, const QString& texte, int largeur) {
    auto* t = new TQzPanelTitre(parent);
    t->setObjectName(QString::fromLatin1(nom));
    t->SetCaption(texte);
    t->setGeometry(0, 0, largeur, LigneInternet);
    return t;
  };
  auto radio = [](QWidget* parent, const char* nom, const QString& texte, int x, int largeur) {
    auto* r = new TQzRadioButton(parent);
    r->setObjectName(QString::fromLatin1(nom));
    r->SetCaption(texte);
    r->setGeometry(x, 0, largeur, LigneInternet);
    return r;
  };
  auto coche = [](QWidget* parent, const char* nom, const QString& texte, int x, int largeur) {
    auto* c = new TQzCheckBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetCaption(texte);
    c->setGeometry(x, 0, largeur, LigneInternet);
    return c;
  };
  auto label = [](QWidget* parent, const char* nom, const QString& texte, int x, int y, int largeur) {
    auto* lb = new TQzLabel(parent);
    lb->setObjectName(QString::fromLatin1(nom));
    lb->SetCaption(texte);
    lb->setGeometry(x, y, largeur, 20);
    return lb;
  };
  auto edit = [](QWidget* parent, const char* nom, int x, int y, int largeur) {
    auto* e = new TQzEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setGeometry(x, y, largeur, 22);
    return e;
  };
  auto bouton = [](QWidget* parent, const char* nom, const QString& texte, int x, int y, int largeur) {
    auto* b = new TQzButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetCaption(texte);
    b->setGeometry(x, y, largeur, 26);
    return b;
  };
  auto panneau = [](QWidget* parent, const char* nom, int x, int largeur) {
    auto* p = new TQzSkinPanel(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setGeometry(x, 0, largeur, LigneInternet);
    return p;
  };

  GroupBoxSmtp = new QGroupBox(FicheParametresInternet_RS_EnvoiEMails.Texte(), this);
  GroupBoxSmtp->setObjectName(QStringLiteral("GroupBoxSmtp"));
  GroupBoxSmtp->setGeometry(m, m, lg, 400);

  PanelUtilisateur = panneau(GroupBoxSmtp, "PanelUtilisateur", m, li);
  PuceParametresUtilisateurs =
      titre(PanelUtilisateur, "PuceParametresUtilisateurs", FicheParametresInternet_RS_IdentiteExpediteur.Texte(), li);
  rbUtiliserIdenteConnectee = radio(PanelUtilisateur, "rbUtiliserIdenteConnectee",
                                    FicheParametresInternet_RS_IdentiteConnectee.Texte(), m, li - m);
  lblIdentiteConnectee = label(PanelUtilisateur, "lblIdentiteConnectee", {}, 3 * m, 0, li - 3 * m);
  rbIdentitePersonnalisee = radio(PanelUtilisateur, "rbIdentitePersonnalisee",
                                  FicheParametresInternet_RS_IdentitePersonnalisee.Texte(), m, li - m);
  // The typed identity is the starting choice, in line with the edits, which start enabled.
  rbIdentitePersonnalisee->SetCheckedSansEvenement(true);
  pnlInformationsExpediteur = panneau(PanelUtilisateur, "pnlInformationsExpediteur", 3 * m, li - 3 * m);
  // What remains to the right of the 120 pixels of the labels: 488 - 24 - 120 = 344.
  const int le = li - 3 * m - 120;
  LabelNom = label(pnlInformationsExpediteur, "LabelNom", FicheParametresInternet_RS_Nom.Texte(), 0, 3, 115);
  EditName = edit(pnlInformationsExpediteur, "EditName", 120, 2, le);
  EditName->setAccessibleName(FicheParametresInternet_RS_Nom.Texte());
  LabelEmail =
      label(pnlInformationsExpediteur, "LabelEmail", FicheParametresInternet_RS_AdresseEMail.Texte(), 0, 29, 115);
  EditEmail = edit(pnlInformationsExpediteur, "EditEmail", 120, 28, le);
  EditEmail->setAccessibleName(FicheParametresInternet_RS_AdresseEMail.Texte());
  PuceOptions = titre(PanelUtilisateur, "PuceOptions", FicheParametresInternet_RS_Options.Texte(), li);
  chkCustomReply =
      coche(PanelUtilisateur, "chkCustomReply", FicheParametresInternet_RS_AdresseReponse.Texte(), m, li - m);
  EditReplyTo = edit(PanelUtilisateur, "EditReplyTo", 3 * m, 0, li - 3 * m);
  EditReplyTo->setAccessibleName(FicheParametresInternet_RS_AdresseReponse.Texte());
  CBConserverUneCopie =
      coche(PanelUtilisateur, "CBConserverUneCopie", FicheParametresInternet_RS_ConserverCopie.Texte(), m, li - m);
  EditAdresseDesCopies = edit(PanelUtilisateur, "EditAdresseDesCopies", 3 * m, 0, li - 3 * m);
  EditAdresseDesCopies->setAccessibleName(FicheParametresInternet_RS_ConserverCopie.Texte());
  CBEnCopieCachee =
      coche(PanelUtilisateur, "CBEnCopieCachee", FicheParametresInternet_RS_CopieCachee.Texte(), m, li - m);

  pnlEnvoiEMails = panneau(GroupBoxSmtp, "pnlEnvoiEMails", m, li);
  PuceParametresServeurSMTP =
      titre(pnlEnvoiEMails, "PuceParametresServeurSMTP", FicheParametresInternet_RS_ParametresEnvoi.Texte(), li);
  lblPriseEnCharge = label(pnlEnvoiEMails, "lblPriseEnCharge", {}, m, 0, li - m);
  lblPriseEnCharge->setWordWrap(true);
  // This label, the two radio buttons and the log button start hidden; they depend on whether the
  // server can send, which FormShow finds out.
  lblPriseEnCharge->hide();
  rbParamServeur = radio(pnlEnvoiEMails, "rbParamServeur", FicheParametresInternet_RS_ParamServeur.Texte(), m, li - m);
  rbParamServeur->hide();
  rbParamPerso = radio(pnlEnvoiEMails, "rbParamPerso", FicheParametresInternet_RS_ParamPerso.Texte(), m, li - m);
  rbParamPerso->hide();
  pnlSMTPServeurAvecApercu = panneau(pnlEnvoiEMails, "pnlSMTPServeurAvecApercu", m, li - m);
  lblParamSMTPServeur = label(pnlSMTPServeurAvecApercu, "lblParamSMTPServeur", {}, 0, 4, li - m - 40);
  lblApercuParamSMTPServeur = label(pnlSMTPServeurAvecApercu, "lblApercuParamSMTPServeur", {}, 2 * m, 26, li - 5 * m - 40);
  // Shown by RafraichirApercu once the SMTP settings are complete.
  lblApercuParamSMTPServeur->hide();
  {
    QFont gras = lblApercuParamSMTPServeur->font();
    gras.setBold(true);
    lblApercuParamSMTPServeur->setFont(gras);
  }
  BtnParamSMTPServeur = new TQzFlatBoutonImage(pnlSMTPServeurAvecApercu);
  BtnParamSMTPServeur->setObjectName(QStringLiteral("BtnParamSMTPServeur"));
  BtnParamSMTPServeur->SetImageVornFont(GlypheParametresSmtp, clNone);
  BtnParamSMTPServeur->setGeometry(li - m - 32, 8, 28, 28);
  BtnParamSMTPServeur->setAccessibleName(FicheConfigurationSmtp_RS_Titre.Texte());
  pnlTesterEnvoiMails = panneau(pnlEnvoiEMails, "pnlTesterEnvoiMails", m, li - m);
  BtnTesterSmtp = bouton(pnlTesterEnvoiMails, "BtnTesterSmtp", FicheParametresInternet_RS_TesterEnvoi.Texte(), 0, 6, 200);
  btnJournalEvt =
      bouton(pnlTesterEnvoiMails, "btnJournalEvt", FicheParametresInternet_RS_JournalEnvoi.Texte(), 210, 6, 240);
  btnJournalEvt->hide();

  PanelBoutons = panneau(this, "PanelBoutons", 0, l);
  BtnAnnuler = bouton(PanelBoutons, "BtnAnnuler", FicheParametresInternet_RS_Annuler.Texte(), l - 2 * (m + 100), 8, 100);
  BtnValider = bouton(PanelBoutons, "BtnValider", FicheParametresInternet_RS_Valider.Texte(), l - m - 100, 8, 100);
  // The height is provisional; AjusterHauteurs computes the real one at the end of the
  // constructor.
  resize(l, 600);

  // The connected identity, when the reader of the current session tells one.
  if (const auto identite = Supports<IIdentiteEMailSession>(FAccesseurSession)) {
    // Without this interface both members stay empty, and the empty address list hides the
    // identity choice just below.
    FNomIdentiteConnectee = identite->GetNomAffiche();
    FAdressesIdentiteConnectee = identite->GetAdressesEMail();
  }
  // The choice is hidden as a whole. ChargerParametres relies on this state to fall back on the
  // typed identity, so it has to be settled before any loading.
  if (FMasquerIdentiteConnectee || FAdressesIdentiteConnectee.isEmpty()) {
    rbUtiliserIdenteConnectee->hide();
    lblIdentiteConnectee->hide();
    rbIdentitePersonnalisee->hide();
  } else {
    QFont gras = lblIdentiteConnectee->font();
    gras.setBold(true);
    lblIdentiteConnectee->setFont(gras);
    // The addresses are separated by semicolons and the label shows the first one alone: "a; b"
    // gives "a". The full list stays in FAdressesIdentiteConnectee for LireParametres.
    lblIdentiteConnectee->SetCaption(
        Format(FicheParametresInternet_RS_NomIdentite_SS,
               {FNomIdentiteConnectee, FAdressesIdentiteConnectee.split(u';').value(0).trimmed()}));
  }

  // Both buttons share one handler, which reads the resulting state and not which button was
  // clicked.
  for (TQzRadioButton* r : {rbUtiliserIdenteConnectee, rbIdentitePersonnalisee})
    r->OnClick = [this](QObject*) { OnChoixIdentite(); };
  for (TQzRadioButton* r : {rbParamServeur, rbParamPerso}) r->OnClick = [this](QObject*) { chkIgnorerServeurClick(); };
  // Unticking greys the address but keeps its text, so ticking again brings it back.
  CBConserverUneCopie->OnClick = [this](QObject*) {
    EditAdresseDesCopies->setEnabled(CBConserverUneCopie->Checked());
  };
  chkCustomReply->OnClick = [this](QObject*) { EditReplyTo->setEnabled(chkCustomReply->Checked()); };
  for (TQzEdit* e : {EditEmail, EditAdresseDesCopies, EditReplyTo}) e->OnExit = [this, e](QObject*) { EditEmailExit(e); };
  BtnParamSMTPServeur->OnClick = [this](QObject*) { EditerParametresSmtp(); };
  // The modifier keys are read at the moment of the click, because Shift and Ctrl held together
  // ask TesterSmtp for a trace file.
  QObject::connect(BtnTesterSmtp, &QPushButton::clicked, this,
                   [this] { TesterSmtp(QGuiApplication::queryKeyboardModifiers()); });
  QObject::connect(btnJournalEvt, &QPushButton::clicked, this, [this] { AfficherJournal(); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { Valider(); });
  AjusterHauteurs();
}

TFicheParametresInternet::~TFicheParametresInternet() = default;

// Works from the inside out: the two inner panels first, then the group box that uses their
// heights, then the buttons and the window. Another order would stack on outdated heights.
void TFicheParametresInternet::AjusterHauteurs() {
  const int m = MargeInternet, h = LigneInternet;
  EmpilerInternet(PanelUtilisateur, {{PuceParametresUtilisateurs, h + 4},
                                     {rbUtiliserIdenteConnectee, h},
                                     {lblIdentiteConnectee, h},
                                     {rbIdentitePersonnalisee, h},
                                     {pnlInformationsExpediteur, 56},
                                     {PuceOptions, h + 4},
                                     {chkCustomReply, h},
                                     {EditReplyTo, 28},
                                     {CBConserverUneCopie, h},
                                     {EditAdresseDesCopies, 28},
                                     {CBEnCopieCachee, h}});
  // The height of lblPriseEnCharge is read from the label, as its text wraps; it must have been
  // adjusted before this call.
  EmpilerInternet(pnlEnvoiEMails, {{PuceParametresServeurSMTP, h + 4},
                                   {lblPriseEnCharge, lblPriseEnCharge->height()},
                                   {rbParamServeur, h},
                                   {rbParamPerso, h},
                                   {pnlSMTPServeurAvecApercu, 50},
                                   {pnlTesterEnvoiMails, 40}});
  // The stacking starts at 20 to leave room for the title of the group box.
  EmpilerInternet(GroupBoxSmtp, {{PanelUtilisateur, PanelUtilisateur->height()},
                                 {pnlEnvoiEMails, pnlEnvoiEMails->height()}},
                  20);
  // EmpilerInternet sized the box right down to its last panel; this adds the lower margin.
  GroupBoxSmtp->resize(GroupBoxSmtp->width(), GroupBoxSmtp->height() + m);
  // In Qt bottom() is the last row inside the rectangle, hence the + 1. A box at 8 with a height
  // of 500 has its bottom at 507, so the buttons start at 516 and the window is 558 high.
  const int bas = GroupBoxSmtp->geometry().bottom() + 1 + m;
  PanelBoutons->setGeometry(0, bas, width(), HauteurPanneauBoutonsInternet);
  resize(width(), bas + HauteurPanneauBoutonsInternet);
}

// Fills the controls without firing their click handlers, so each enabled state that a handler
// would have set is set here by hand. It reads which controls the constructor hid, and ends with a
// new preview and layout.
void TFicheParametresInternet::ChargerParametres(const TypeParametresSmtp& AParametres) {
  // The window works on its own duplicate; the caller gets the edited settings back through
  // LireParametres.
  FConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
  const TypeInfoExpediteurSmtp i = AParametres.GetInfoExpediteur();
  // Confirmed only if the SMTP settings and the sender both were; Valider later sets it for the
  // two together.
  FConfirme = AParametres.ConfigSmtp.Confirmes && i.Confirmes;
  EditName->setText(i.NomEtAdresse.Nom);
  TUtilitaireAdresseEmail::EditerDesAdresses(i.NomEtAdresse.Adresse, EditEmail);
  TUtilitaireAdresseEmail::EditerDesAdresses(i.AdresseDesCopies, EditAdresseDesCopies);
  CBConserverUneCopie->SetCheckedSansEvenement(i.ConserverUneCopie);
  EditAdresseDesCopies->setEnabled(i.ConserverUneCopie);
  CBEnCopieCachee->SetCheckedSansEvenement(i.TousEnCopieCachee);
  TUtilitaireAdresseEmail::EditerDesAdresses(i.AdresseReponse, EditReplyTo);
  // No separate flag is read for the reply address: the box is ticked exactly when there is an
  // address.
  chkCustomReply->SetCheckedSansEvenement(!i.AdresseReponse.isEmpty());
  EditReplyTo->setEnabled(!i.AdresseReponse.isEmpty());
  rbParamServeur->SetCheckedSansEvenement(i.EnvoyerSurLeServeur);
  rbParamPerso->SetCheckedSansEvenement(!i.EnvoyerSurLeServeur);
  // A stored choice of the connected identity counts only if that choice is on offer. With it
  // stored but the buttons hidden, this one ends unticked and rbIdentitePersonnalisee ticked.
  rbUtiliserIdenteConnectee->SetCheckedSansEvenement(i.UtiliserIdentiteConnecte &&
                                                     !rbUtiliserIdenteConnectee->isHidden());
  lblIdentiteConnectee->setEnabled(rbUtiliserIdenteConnectee->Checked());
  // With the identity choice hidden the typed identity is always the one used.
  rbIdentitePersonnalisee->SetCheckedSansEvenement(!(i.UtiliserIdentiteConnecte && !rbIdentitePersonnalisee->isHidden()));
  // The name and address can be typed only for the personal identity, the same rule as in
  // OnChoixIdentite.
  const bool personnalisee = rbIdentitePersonnalisee->Checked();
  for (QWidget* w : std::initializer_list<QWidget*>{pnlInformationsExpediteur, LabelEmail, LabelNom, EditEmail, EditName})
    w->setEnabled(personnalisee);
  RafraichirApercu();
}

// Runs after a loading and after an accepted SMTP edit. Each branch sets text, colour and preview,
// since the labels still carry the state of the previous call.
void TFicheParametresInternet::RafraichirApercu() {
  if (FConfigSmtp.ParametresIncomplets()) {
    lblParamSMTPServeur->SetCaption(FicheParametresInternet_RS_SmtpNonDefinis.Texte());
    lblParamSMTPServeur->SetPoliceCouleur(CouleurSmtpNonDefinis);
    lblApercuParamSMTPServeur->hide();
  } else {
    lblParamSMTPServeur->SetCaption(FicheParametresInternet_RS_SmtpDefinis.Texte());
    lblParamSMTPServeur->SetPoliceCouleur(clWindowText);
    lblApercuParamSMTPServeur->SetCaption(FConfigSmtp.Adresse());
    lblApercuParamSMTPServeur->show();
  }
  AjusterHauteurs();
}

// Builds the result from the controls and FConfigSmtp without changing the window, which lets the
// test and the SMTP dialog call it in the middle of an edit. It starts from default values, so a
// field that is not set below comes out with its default and not with what was loaded.
TypeParametresSmtp TFicheParametresInternet::LireParametres() const {
  TypeParametresSmtp p = ParametresSmtpParDefaut();
  TypeConfigSmtp config = FConfigSmtp.Dupliquer();
  // The same flag goes to the settings and to the sender. Until Valider has run it keeps the value
  // found at loading.
  config.Confirmes = FConfirme;
  TypeInfoExpediteurSmtp i = InfoExpediteurSmtpParDefaut();
  i.AdresseReponse = RogneInternet(EditReplyTo->text());
  i.ConserverUneCopie = CBConserverUneCopie->Checked();
  i.AdresseDesCopies = RogneInternet(EditAdresseDesCopies->text());
  i.TousEnCopieCachee = CBEnCopieCachee->Checked();
  i.Confirmes = FConfirme;
  i.EnvoyerSurLeServeur = rbParamServeur->Checked();
  i.UtiliserIdentiteConnecte = rbUtiliserIdenteConnectee->Checked();
  // The connected identity gives its whole address list as received; the typed one gives the name
  // as typed and the address without outer spaces.
  i.NomEtAdresse = rbUtiliserIdenteConnectee->Checked()
                       ? TypeNomEtAdresseEMail(FNomIdentiteConnectee, FAdressesIdentiteConnectee)
                       : TypeNomEtAdresseEMail(EditName->text(), RogneInternet(EditEmail->text()));
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  // The result holds exactly one sender, and the account in use is designated by that sender's
  // address, so these two lines must stay in agreement.
  comptes.InfoExpediteurs = {i};
  comptes.CompteUtilise = i.NomEtAdresse.Adresse;
  // The choice of sending through the server is written both here and in the sender above, from
  // the same button.
  comptes.EnvoyerSurLeServeur = rbParamServeur->Checked();
  p.ComptesExpediteur = comptes;
  p.ConfigSmtp = config;
  return p;
}

void TFicheParametresInternet::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // FormShow must run once: it appends the server's state to the heading, and a second run would
  // append it again.
  if (FMontree) return;
  FMontree = true;
  FormShow();
}

// Settles what depends on the options and on the server, at the first show and therefore after
// ChargerParametres, whose ticked buttons it reads.
void TFicheParametresInternet::FormShow() {
  CBConserverUneCopie->setVisible(!FMasquerCopie);
  EditAdresseDesCopies->setVisible(!FMasquerCopie);
  // With no mail service, no application information or the kind GAT_Monoposte, the server is not
  // asked, its controls stay hidden and the heading stays as it was.
  if (FServiceEnvoiMailServeur && FInformationApplication &&
      FInformationApplication->GetGenreApplication() != GAT_Monoposte) {
    QString etat = FicheParametresInternet_RS_ServeurNEnvoiePas.Texte();
    // Stays false if the question fails, so an error and a refusal lead to the same display.
    bool permet = false;
    try {
      permet = FServiceEnvoiMailServeur->PermetEnvoi();
    } catch (const Exception&) {
      // A server that does not answer does not send.
    }
    if (permet) {
      etat = FicheParametresInternet_RS_ServeurEnvoie.Texte();
      rbParamServeur->show();
      rbParamPerso->show();
      btnJournalEvt->show();
      // The log is offered for sending through the server and the SMTP panel for personal
      // settings, the same rule as in chkIgnorerServeurClick.
      btnJournalEvt->setEnabled(rbParamServeur->Checked());
      pnlSMTPServeurAvecApercu->setVisible(rbParamPerso->Checked());
    } else {
      lblPriseEnCharge->SetCaption(FicheParametresInternet_RS_EnvoiParClient.Texte());
      lblPriseEnCharge->show();
      // The wrapped text needs its height now, because AjusterHauteurs reads it at the end of this
      // method.
      lblPriseEnCharge->AjusterHauteurPourLargeur(lblPriseEnCharge->width(), false);
    }
    PuceParametresServeurSMTP->SetCaption(
        Format(FicheParametresInternet_RS_TitreEtat_SS, {PuceParametresServeurSMTP->Caption(), etat}));
  }
  // Needed in every case, since the copy controls may have been hidden above even when the server
  // was not asked.
  AjusterHauteurs();
}

// Handler of both rbParamServeur and rbParamPerso. Hiding the SMTP panel frees its 50 pixels, so
// the window is laid out again and becomes that much shorter.
void TFicheParametresInternet::chkIgnorerServeurClick() {
  pnlSMTPServeurAvecApercu->setVisible(rbParamPerso->Checked());
  btnJournalEvt->setEnabled(rbParamServeur->Checked());
  AjusterHauteurs();
}

// Changes enabled states alone: the typed name and address remain for a return to the personal
// identity, and no new layout is needed.
void TFicheParametresInternet::OnChoixIdentite() {
  const bool connectee = rbUtiliserIdenteConnectee->Checked();
  lblIdentiteConnectee->setEnabled(connectee);
  for (QWidget* w : std::initializer_list<QWidget*>{pnlInformationsExpediteur, LabelEmail, LabelNom, EditEmail, EditName})
    w->setEnabled(!connectee);
}

// Passes the typed text through the same call as ChargerParametres, so typed and loaded addresses
// are treated alike.
void TFicheParametresInternet::EditEmailExit(TQzEdit* AEdit) {
  TUtilitaireAdresseEmail::EditerDesAdresses(AEdit->text(), AEdit);
}

// Answers false whatever happens, so that VerifierSaisie can return the call directly. The focus
// is set before the message, and an edit that is disabled or hidden is not given it.
bool TFicheParametresInternet::Refuser(TQzEdit* AEdit, const QString& AMessage) {
  if (AEdit->isEnabled() && !AEdit->isHidden()) AEdit->setFocus();
  MessageAlerte(AMessage);
  return false;
}

// Stops at the first refusal, so the user sees one message at a time. The name and address are
// checked for the personal identity alone, as the connected one does not come from the edits.
bool TFicheParametresInternet::VerifierSaisie() {
  // Only an edit without any character counts as empty: a malformed address is the user's choice.
  if (rbIdentitePersonnalisee->Checked()) {
    if (EditName->text().isEmpty()) return Refuser(EditName, FicheParametresInternet_RS_NomVide.Texte());
    if (EditEmail->text().isEmpty()) return Refuser(EditEmail, FicheParametresInternet_RS_AdresseVide.Texte());
  }
  if (CBConserverUneCopie->Checked() && EditAdresseDesCopies->text().isEmpty())
    return Refuser(EditAdresseDesCopies, FicheParametresInternet_RS_AdresseCopiesVide.Texte());
  return true;
}

void TFicheParametresInternet::Valider() {
  if (!VerifierSaisie()) return;
  // Set before the window closes, because the caller reads it through LireParametres once
  // ShowModal has returned.
  FConfirme = true;
  Fermer(mrOk);
}

// The SMTP dialog receives LireParametres(), so it sees the sender as typed so far.
// EditerConfigSmtp, when set, takes the place of that dialog.
void TFicheParametresInternet::EditerParametresSmtp() {
  TypeConfigSmtp nouvelle;
  const bool ok = EditerConfigSmtp ? EditerConfigSmtp(nouvelle)
                                   : EditerConfigurationSmtp(this, FInformationApplication, FSessionsHttp, FAttente,
                                                             FServiceProfilsMessagerie, LireParametres(),
                                                             FAvecOptionAnciennesVersionsTLS, nouvelle);
  // A cancelled dialog leaves FConfigSmtp and the preview as they were.
  if (!ok) return;
  FConfigSmtp = nouvelle.Dupliquer();
  RafraichirApercu();
}

void TFicheParametresInternet::AfficherJournal() {
  AfficherJournalEnvoiCourriers(this, FInformationApplication, IPtr<IInterface>(FSessionsHttp.get()), FAttente);
}

// Tests what the window shows at this moment without closing it. The order is: check the input,
// require complete SMTP settings, refresh the OAuth tokens if due, run the test under a wait
// window, then show the result and the trace if one was asked for.
void TFicheParametresInternet::TesterSmtp(Qt::KeyboardModifiers AModificateurs) {
  if (!VerifierSaisie()) return;
  if (FConfigSmtp.ParametresIncomplets()) {
    MessageAlerte(ParametresInternet_RS_ParametresSmtpIncomplets.Texte());
    return;
  }
  if (FConfigSmtp.JetonsOAuthAMettreAJour()) {
    // The refresh works on a duplicate, so a failure leaves the tokens of FConfigSmtp untouched.
    TypeConfigOAuthSmtp oauth = FConfigSmtp.ConfigOAuth.Dupliquer();
    const bool actualises = ActualiserJetons ? ActualiserJetons(oauth)
                                             : ActualiserJetonsOAuthSmtp(FSessionsHttp, FAttente, oauth);
    if (!actualises) {
      MessageAlerte(ParametresInternet_RS_EchecMajJetonsOAuthSmtp.Texte());
      return;
    }
    // Written back before the test, which takes its settings from LireParametres; a later
    // validation returns these tokens too.
    FConfigSmtp.ConfigOAuth = oauth.Dupliquer();
    MessageInformation(ParametresInternet_RS_JetonsOAuthActualises.Texte(), QString());
  }
  // The trace file carries only the client's masked trace (no credential, no mail text) and is its owner's alone.
  QString cheminTrace;
  // Declared outside the test block because traceur may point to this object for the whole test.
  std::unique_ptr<TCustomTraceur> traceFichier;
  // The trace goes to the constructor's tracer unless a file takes its place below.
  TCustomTraceur* traceur = FTraceur;
  if (ExactementShiftEtCtrlMessagerie(AModificateurs)) {
    cheminTrace = CreerTracePriveeMessagerie(QString::fromUtf16(NomFichierTraceTestSmtp));
    // An empty path means there is no file to write: the test still runs, with the usual tracer.
    if (!cheminTrace.isEmpty()) {
      traceFichier = std::make_unique<TCustomTraceur>(cheminTrace);
      traceur = traceFichier.get();
    }
  }
  // Lives outside the block so that the result is shown after progression has been released at the
  // closing brace.
  IPtr<IResultat> resultat;
  {
    const IPtr<IProgression> progression = CreerProgression(TQzPatienceOptions{QzPOInfinie}, QString());
    try {
      TTestParametresSMTP test(FInformationApplication);
      test.SetParametresSmtp(LireParametres());
      test.SetTraceur(traceur);
      test.SetGestionnaireMethodeEnvoiEMail(FGestionnaireMethodeEnvoiEMail);
      resultat = test.Tester(nullptr);
    } catch (const Exception& e) {
      // An exception becomes an error result, so a failed test and an interrupted one are shown in
      // the same way.
      resultat = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(e.Message())));
    }
  }
  // A null result shows nothing, but the trace below is still opened.
  if (resultat) {
    const QString titre = resultat->EstErreur() ? FicheParametresInternet_RS_EchecConnexion.Texte()
                                                 : FicheParametresInternet_RS_SuccesConnexion.Texte();
    AfficherResultat(resultat, titre);
  }
  if (traceFichier) {
    // The tracer is destroyed before the file is opened, so the reader does not get a file that is
    // still being written.
    traceFichier.reset();
    // OuvrirTrace, when set, replaces the opening by the shell.
    if (OuvrirTrace)
      OuvrirTrace(cheminTrace);
    else
      ExecuterCommandeShell(cheminTrace, QStringLiteral("open"));
  }
}

// ---- TAncienEditeurParametresEmails ----

TAncienEditeurParametresEmails::TAncienEditeurParametresEmails(
    const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IAccesseurLectureSessionCourante>& AAccesseurSession, const IPtr<IAttente>& AAttente,
    bool AAvecOptionAnciennesVersionsTLS, const IPtr<IFournisseurServicesEMails>& AFournisseurServicesEMails)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FSessionsHttp(ASessionsHttp),
      FInformationApplication(AInformationApplication),
      FAccesseurSession(AAccesseurSession),
      FAttente(AAttente),
      FFournisseurServicesEMails(AFournisseurServicesEMails),
      FAvecOptionAnciennesVersionsTLS(AAvecOptionAnciennesVersionsTLS) {}

// One hook for all the editors, returned by reference so that it can be assigned; it is empty
// until then. Editer calls it with the loaded window just before showing it.
std::function<void(TFicheParametresInternet*)>& TAncienEditeurParametresEmails::AvantAffichage() {
  static std::function<void(TFicheParametresInternet*)> avant;
  return avant;
}

// AParametres changes only if the window closes with OK. In AOptions, bit 1 hides the connected
// identity and bit 2 hides the copy controls, so 3 hides both; the other bits are not read. The
// last parameter is ignored.
bool TAncienEditeurParametresEmails::Editer(TypeParametresSmtp& AParametres,
                                            const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire, uint8_t AOptions,
                                            TCustomTraceur* ATraceur, const IPtr<IInfoCreationComptePartage>&) {
  // Without a supplier both services stay null, and the window then leaves out the choice of
  // sending through the server.
  IPtr<IServiceEnvoiMailServeur> envoi;
  IPtr<IServiceProfilsMessagerie> profils;
  if (FFournisseurServicesEMails) {
    envoi = FFournisseurServicesEMails->GetServiceEnvoiMailServeur();
    profils = FFournisseurServicesEMails->GetServiceProfilsMessagerie();
  }
  TFicheParametresInternet fiche(QApplication::activeWindow(), FSessionsHttp, envoi, profils, FInformationApplication,
                                 FAccesseurSession, FAttente, (AOptions & 1) != 0, ATraceur, (AOptions & 2) != 0,
                                 FAvecOptionAnciennesVersionsTLS);
  // Loading comes after the construction, which decided whether the identity choice is hidden, and
  // before the display, where FormShow reads the ticked buttons.
  fiche.ChargerParametres(AParametres);
  fiche.SetGestionnaireMethodeEnvoiEMail(AGestionnaire);
  if (AvantAffichage()) AvantAffichage()(&fiche);
  if (fiche.ShowModal() != mrOk) return false;
  // The window is a local object that is closed but still alive here, so its controls can still be
  // read.
  AParametres = fiche.LireParametres();
  return true;
}
