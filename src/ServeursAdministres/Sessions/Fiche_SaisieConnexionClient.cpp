/*
 * Builds and runs a modal form of three stacked panels: the manual entry, an optional search row
 * and the buttons. Executer creates the form, fills it through Preparer, shows it, then has
 * LireSaisie turn the texts into a result. A text change re-evaluates the OK button; leaving the
 * host or port field compares it with the server picked by the search, which is forgotten when
 * they differ. A pick fills the fields and closes the form with mrOk at once. The caller's entry
 * is replaced only after an OK whose port could be read.
 */
#include "ServeursAdministres/Sessions/Fiche_SaisieConnexionClient.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "ServeursAdministres/Decouverte/Fiche_RechercheServeurParUDP.h"

#include <QApplication>
#include <memory>

namespace {
// The panel heights add up to the height of the form: 137 + 39 + 28 = 204 with the search row, 137
// + 28 = 165 without it.
constexpr int HauteurSaisieManuelleConnexion = 137;
constexpr int HauteurRechercheUDPConnexion = 39;
constexpr int HauteurBoutonsConnexion = 28;
constexpr int MargeConnexion = 8;
constexpr int LargeurPortConnexion = 65;
constexpr int HauteurEditConnexion = 21;
constexpr int LargeurBoutonConnexion = 75;
constexpr int HauteurBoutonConnexion = 23;

// The base name without its extension, from the last period.
QString NomSansExtensionConnexion(const QString& ANom) {
  // Only the last extension goes: "base.v2.dat" gives "base.v2". A name without a period comes
  // back whole.
  const qsizetype point = ANom.lastIndexOf(u'.');
  return point < 0 ? ANom : ANom.left(point);
}
}  // namespace

TFicheSaisieConnexionClient::TFicheSaisieConnexionClient(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poMainFormCenter);
  const int l = LargeurClient, m = MargeConnexion;

  PanelSaisieManuelle = new TQzSkinPanel(this);
  PanelSaisieManuelle->setGeometry(0, 0, l, HauteurSaisieManuelleConnexion);
  LabelExplications = new TQzLabel(PanelSaisieManuelle);
  LabelExplications->setWordWrap(true);
  LabelExplications->SetCaption(Fiche_SaisieConnexionClient_RS_Explications.Texte());
  LabelExplications->setGeometry(m, m, l - 2 * m, 20);
  LabelNomDomaine = new TQzLabel(PanelSaisieManuelle);
  LabelNomDomaine->SetCaption(Fiche_SaisieConnexionClient_RS_NomDomaine.Texte());
  LabelNomDomaine->setGeometry(m, 36, l - 2 * m, 16);
  EditNomDHote = new TQzEdit(PanelSaisieManuelle);
  EditNomDHote->setObjectName(QStringLiteral("EditNomDHote"));
  EditNomDHote->setGeometry(m, 54, l - 2 * m, HauteurEditConnexion);
  LabelPort = new TQzLabel(PanelSaisieManuelle);
  LabelPort->SetCaption(Fiche_SaisieConnexionClient_RS_Port.Texte());
  LabelPort->setGeometry(m, 86, LargeurPortConnexion, 16);
  EditPort = new TQzEdit(PanelSaisieManuelle);
  EditPort->setObjectName(QStringLiteral("EditPort"));
  EditPort->setGeometry(m, 104, LargeurPortConnexion, HauteurEditConnexion);
  // The description starts at 8 + 65 + 8 = 81 and is 483 - 81 - 8 = 394 wide, so it ends at 475
  // like the host field above it.
  const int xDescription = m + LargeurPortConnexion + m;
  LabelDescription = new TQzLabel(PanelSaisieManuelle);
  LabelDescription->SetCaption(Fiche_SaisieConnexionClient_RS_Description.Texte());
  LabelDescription->setGeometry(xDescription, 86, l - xDescription - m, 16);
  EditDescription = new TQzEdit(PanelSaisieManuelle);
  EditDescription->setObjectName(QStringLiteral("EditDescription"));
  EditDescription->setGeometry(xDescription, 104, l - xDescription - m, HauteurEditConnexion);

  PanelRechercheUDP = new TQzSkinPanel(this);
  PanelRechercheUDP->setGeometry(0, HauteurSaisieManuelleConnexion, l, HauteurRechercheUDPConnexion);
  LabelRechercherServeurUDP = new TQzLabel(PanelRechercheUDP);
  LabelRechercherServeurUDP->SetCaption(Fiche_SaisieConnexionClient_RS_RechercherServeurUDP.Texte());
  // The label must take the size of its text first: its height centres it in the row and its width
  // places the button 10 pixels after it.
  LabelRechercherServeurUDP->adjustSize();
  LabelRechercherServeurUDP->move(m, (HauteurRechercheUDPConnexion - LabelRechercherServeurUDP->height()) / 2);
  BtnRechercherServeurUDP = new TQzFlatBoutonImage(PanelRechercheUDP);
  BtnRechercherServeurUDP->setObjectName(QStringLiteral("BtnRechercherServeurUDP"));
  BtnRechercherServeurUDP->SetImagePng(QStringLiteral("SystemeRechercher"));
  BtnRechercherServeurUDP->move(LabelRechercherServeurUDP->x() + LabelRechercherServeurUDP->width() + 10,
                                (HauteurRechercheUDPConnexion - BtnRechercherServeurUDP->height()) / 2);

  // No geometry yet for this panel: its top depends on whether the search row is shown, which only
  // Preparer knows.
  PanelBoutons = new TQzSkinPanel(this);
  BtnAnnuler = new TQzButton(PanelBoutons);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->SetCaption(BoiteDeDialogue_RS_Annuler.Texte());
  BtnValider = new TQzButton(PanelBoutons);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->SetCaption(BoiteDeDialogue_RS_Valider.Texte());
  BtnValider->setDefault(true);
  const int yBouton = (HauteurBoutonsConnexion - HauteurBoutonConnexion) / 2;
  // Placed from the right edge: OK at 483 - 8 - 75 = 400, Cancel at 483 - 2 * 83 = 317, which
  // leaves the same margin of 8 between them.
  BtnValider->setGeometry(l - m - LargeurBoutonConnexion, yBouton, LargeurBoutonConnexion, HauteurBoutonConnexion);
  BtnAnnuler->setGeometry(l - 2 * (m + LargeurBoutonConnexion), yBouton, LargeurBoutonConnexion,
                          HauteurBoutonConnexion);
  setTabOrder(EditNomDHote, EditPort);
  setTabOrder(EditPort, EditDescription);

  // textChanged is also emitted by setText, so filling the fields from code re-evaluates the OK
  // button just as typing does.
  for (TQzEdit* edit : {EditNomDHote, EditPort, EditDescription})
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { MettreAJourValider(); });
  EditPort->OnExit = [this](QObject*) { EditPortExit(); };
  EditNomDHote->OnExit = [this](QObject*) { EditNomDHoteExit(); };
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] {
    if (BtnValider->isEnabled()) Fermer(mrOk);
  });
  BtnRechercherServeurUDP->OnClick = [this](QObject*) { RechercherServeurUDP(); };
}

TRechercheServeurUDP& TFicheSaisieConnexionClient::RechercheUDP() {
  // One function object shared by all the dialogs. It starts empty, and RechercherServeurUDP then
  // opens the real search form.
  static TRechercheServeurUDP recherche;
  return recherche;
}

void TFicheSaisieConnexionClient::Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                                          const TypeParametresRechercheUDPClient& ADefauts,
                                          const TypeParametresRechercheUDPClient& AParametres, bool AAvecRecherche,
                                          const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                                          const TypePortsTcp& APortsInterdits,
                                          const TypeSaisieConnexionClient& ASaisie) {
  // The form works on its own copies. The search may change FParametres, which Executer reads back
  // through ParametresUDP. The forbidden ports must be stored before the texts are set below,
  // since each change of text checks the port against them.
  FInformationApplication = AInformationApplication;
  FDefauts = ADefauts;
  FParametres = AParametres;
  FAvecRecherche = AAvecRecherche;
  FArguments = AArguments;
  FPortsInterdits = APortsInterdits;
  setWindowTitle(Fiche_SaisieConnexionClient_RS_Titre.Texte());
  PanelRechercheUDP->setVisible(AAvecRecherche);
  // A hidden search row counts for no height, so the buttons move up from 176 to 137 and the form
  // shrinks with them.
  const int hauteurRecherche = AAvecRecherche ? HauteurRechercheUDPConnexion : 0;
  PanelBoutons->setGeometry(0, HauteurSaisieManuelleConnexion + hauteurRecherche, LargeurClient,
                            HauteurBoutonsConnexion);
  resize(LargeurClient, HauteurSaisieManuelleConnexion + hauteurRecherche + HauteurBoutonsConnexion);
  EditNomDHote->setText(ASaisie.Hote);
  EditPort->setText(PortTcpVersChaine(ASaisie.Port));
  EditDescription->setText(ASaisie.Designation);
  // Still needed after the three setText calls: a text equal to the one already shown emits no
  // signal, as when the whole entry is empty.
  MettreAJourValider();
}

bool TFicheSaisieConnexionClient::VerifierPort(bool AAvecMessages) const {
  const QString texte = EditPort->text().trimmed();
  // An empty port is refused without a message, even when messages are asked for.
  if (texte.isEmpty()) return false;
  uint16_t port = 0;
  QString message;
  const bool valide = VerifierPortTcp(texte, false, FPortsInterdits, port, message);
  // An accepted port can still come with a message, which is then shown as information. A refused
  // one is shown as an alert.
  if (AAvecMessages && (!valide || !message.isEmpty()))
    valide ? MessageInformation(message, QString()) : MessageAlerte(message);
  return valide;
}

void TFicheSaisieConnexionClient::MettreAJourValider() {
  // This runs at each keystroke, so the port is checked without messages; EditPortExit shows them
  // when the field is left. Spaces alone do not count as a host or a port.
  BtnValider->setEnabled(!EditNomDHote->text().trimmed().isEmpty() && !EditPort->text().trimmed().isEmpty() &&
                         !EditDescription->text().isEmpty() && VerifierPort(false));
}

void TFicheSaisieConnexionClient::EditPortExit() {
  // The focus has already moved when this runs. Going to Cancel skips the check, otherwise a wrong
  // port would raise its alert and take the focus back from a user who only wants to give up.
  if (QApplication::focusWidget() == BtnAnnuler) return;
  if (VerifierPort(true)) {
    // A port that differs from the picked server's no longer designates that server. Forgetting it
    // resets the GenreProduit that LireSaisie would otherwise return for an address typed by hand.
    if (EditPort->text() != PortTcpVersChaine(FServeurChoisi.PortTCP)) OublierServeurChoisi();
  } else {
    EditPort->setFocus();
  }
}

void TFicheSaisieConnexionClient::EditNomDHoteExit() {
  // The text is compared as typed, without trimming, so an added space is enough to forget the
  // picked server.
  if (EditNomDHote->text() != FServeurChoisi.Hote) OublierServeurChoisi();
}

void TFicheSaisieConnexionClient::RechercherServeurUDP() {
  TypeAffichageServeurUDP serveur;
  // A replacement search, when one is set, takes the place of the real form. Both receive
  // FParametres itself, so what they change in it is kept even when no server is picked.
  const bool choisi = RechercheUDP() ? RechercheUDP()(FParametres, FDefauts, serveur)
                                     : TFicheRechercheServeurParUDP::Executer(
                                           FParametres, FDefauts, FInformationApplication, true, FArguments,
                                           Fiche_SaisieConnexionClient_RS_Selectionner.Texte(), serveur, {}, {});
  if (!choisi) return;
  EditNomDHote->setText(serveur.Hote);
  EditPort->setText(PortTcpVersChaine(serveur.PortTCP));
  // This designation only shows in the field: once FChoisi is set, LireSaisie returns the initial
  // one instead.
  EditDescription->setText(NomSansExtensionConnexion(serveur.NomBase));
  FServeurChoisi = serveur;
  FChoisi = true;
  // Picking a server counts as the OK, without a click on BtnValider. FServeurChoisi and FChoisi
  // must be set before this, as LireSaisie reads them once the form has closed.
  Fermer(mrOk);
}

void TFicheSaisieConnexionClient::LireSaisie(const TypeSaisieConnexionClient& AInitiale,
                                             TypeSaisieConnexionClient& ASaisie) const {
  // Starting from the caller's values keeps GenreProduit when neither host nor port has changed.
  // If "srv1" becomes "srv2", it comes from FServeurChoisi: the picked server's kind, or the
  // default one when no server is remembered.
  TypeSaisieConnexionClient lue = ASaisie;
  if (EditNomDHote->text() != AInitiale.Hote || EditPort->text() != PortTcpVersChaine(AInitiale.Port))
    lue.GenreProduit = FServeurChoisi.GenreProduit;
  lue.Hote = EditNomDHote->text().trimmed();
  lue.Port = ChaineVersPortTcp(EditPort->text().trimmed());
  // A server picked from the search keeps the designation the dialog was opened with.
  lue.Designation = FChoisi ? AInitiale.Designation : EditDescription->text();
  // Assigned last, so a port conversion that raises leaves ASaisie as it was.
  ASaisie = lue;
}

bool TFicheSaisieConnexionClient::Executer(const IPtr<IInformationApplication>& AInformationApplication,
                                           const TypeParametresRechercheUDPClient& ADefauts,
                                           TypeParametresRechercheUDPClient& AParametres, bool AAvecRecherche,
                                           const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                                           const TypePortsTcp& APortsInterdits, TypeSaisieConnexionClient& ASaisie) {
  const TypeSaisieConnexionClient initiale = ASaisie;
  // The form has the active window as parent but belongs to this pointer, which destroys it on
  // every way out, exceptions included.
  const auto fiche = std::make_unique<TFicheSaisieConnexionClient>(QApplication::activeWindow());
  fiche->Preparer(AInformationApplication, ADefauts, AParametres, AAvecRecherche, AArguments, APortsInterdits,
                  initiale);
  const bool ok = fiche->ShowModal() == mrOk;
  // Read first: a port that does not read raises before anything is written back.
  TypeSaisieConnexionClient lue = initiale;
  if (ok) fiche->LireSaisie(initiale, lue);
  AParametres = fiche->ParametresUDP();
  if (ok) ASaisie = lue;
  return ok;
}
