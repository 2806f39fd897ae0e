/*
 * Builds and runs the page on which a server's TCP port, UDP port, multicast group and IP v6
 * choice are shown and changed. The constructor lays out the controls and registers the page with
 * the administered server; from then on Actualiser has the manager read the server again, and
 * ActualiserAffichage copies the manager's Parametres into the controls. A click opens an editor
 * over the field or reads a check box, the typed text is checked, and Changer sends the value,
 * reads the server back and redraws. The controls are thus a view of what the manager last
 * reported, not a store of their own. A derived class supplies the texts and GetEtatSaisie, and
 * has to start the first reading itself.
 */
#include "Console/Pages/FrameParametresPublicationServeur.h"
#include "Console/ErreursUtilisateur.h"

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/Pages/OutilsPages.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/SaisiePortTcp.h"
#include "Plateforme/Format.h"
#include "Reseau/Sockets/AdresseMulticast.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The tag tells the shared port handlers which port they work on. ValiderSaisiePort and
// PanelSaisiePortClick test only for TagPortUDP and take another value as TCP.
constexpr int32_t TagPortUDP = 0;
constexpr int32_t TagPortTCP = 1;
// An IP v6 group is written in up to 45 characters.
constexpr int32_t LongueurMaxAdresseMulticast = 45;
// Well above the five digits of 65535, so that a port typed or pasted with blanks around it still
// fits in the editor; the value itself is checked later, in ValiderSaisiePort.
constexpr int32_t LongueurMaxPortPublication = 30;

// A flat button stands in for an edit field: it gives the click that opens the editor, and its own
// text is the value shown.
QPushButton* ChampCliquablePublication(QWidget* AParent, const QString& ANom) {
  auto* champ = new QPushButton(AParent);
  champ->setObjectName(ANom);
  champ->setFlat(true);
  champ->setStyleSheet(u"text-align: left; border: 1px solid palette(mid); padding: 2px 4px;"_s);
  champ->setMinimumWidth(120);
  return champ;
}

QLabel* LibellePublication(QWidget* AParent, const QString& ANom, const QString& ATexte) {
  auto* libelle = new QLabel(ATexte, AParent);
  libelle->setObjectName(ANom);
  return libelle;
}

// A field drawn as a button reads, for a screen reader, as its label and the value it shows, not as a button
// named by a number.
void NommerChampPublication(QPushButton* AChamp, const QString& ALibelle) {
  // The name is a copy of the text at this moment, so this has to be called again after each
  // setText. With the label "Port TCP :" and 1234 shown, the name becomes "Port TCP : 1234".
  AChamp->setAccessibleName(ALibelle + u' ' + AChamp->text());
}

// Colours go through the palette: a style sheet would give the widget and its children another font at each
// refresh.
void ColorerLibellePublication(QWidget* ALibelle, const QColor& ACouleur) {
  QPalette palette = ALibelle->palette();
  palette.setColor(QPalette::WindowText, ACouleur);
  ALibelle->setPalette(palette);
}

}  // namespace

// Members are initialised in the order the header declares them, so FGBTCP, FGBUDP and FGBIPv6
// must stay declared before the controls that take them as parent. No value is read here:
// ActualiserAffichage calls GetEtatSaisie, which is pure virtual at this stage, so the reading is
// left to the derived constructor.
TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP(
    QWidget* AOwner, TGestionServeurAdministre* AServeur, const QString& ACaptionUDP, const QString& ACommentaireUDP,
    const QString& ACaptionTCP, const QString& ACommentaireTCP, const QString& ACaptionIPv6)
    : TQzSkinFrame(AOwner),
      FServeur(AServeur),
      FGestion(TGestionPageConfCommunication::DuServeur(AServeur)),
      FCommentaireUDP(ACommentaireUDP),
      FPanelTitre(new TQzPanelTitre(this)),
      FLabelMessage(LibellePublication(this, u"LabelMessage"_s, QString())),
      FGBTCP(new TQzCustomGroupBox(this)),
      FEditNom(new QLineEdit(FGBTCP)),
      FPortTCP(ChampCliquablePublication(FGBTCP, u"PanelSaisiePortDEcouteTCP"_s)),
      FLabelErreurTCP(LibellePublication(FGBTCP, u"LabelErreurActivationTCP"_s, QString())),
      FBtnRetenter(new QPushButton(Frame_ParametresPublicationServeurAvecUDP_RS_RetenterActivationTCP.Texte(), FGBTCP)),
      FLabelCommentaireTCP(LibellePublication(FGBTCP, u"LabelCommentaireTCP"_s, ACommentaireTCP)),
      FGBUDP(new TQzCustomCheckBoxGroupBox(this)),
      FPortUDP(ChampCliquablePublication(FGBUDP, u"PanelSaisiePortDEcouteUDP"_s)),
      FEditMulticast(ChampCliquablePublication(FGBUDP, u"EditAdresseMulticast"_s)),
      FLabelCommentaireUDP(LibellePublication(FGBUDP, u"LabelCommentaireUDP"_s, ACommentaireUDP)),
      FGBIPv6(new TQzCustomGroupBox(this)),
      FCbIPv6(new TQzCheckBox(FGBIPv6)) {
  setObjectName(u"FrameParametresPublicationServeur"_s);
  FPanelTitre->setObjectName(u"PanelTitreConnexions"_s);
  FPanelTitre->SetCaption(u" "_s + Frame_ParametresPublicationServeurAvecUDP_RS_TitreConnections.Texte());
  ColorerLibellePublication(FLabelMessage, Qt::red);
  ColorerLibellePublication(FLabelErreurTCP, CouleurErreurActivationTCP);
  FLabelErreurTCP->setWordWrap(true);
  FLabelErreurTCP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FLabelCommentaireTCP->setWordWrap(true);
  FLabelCommentaireUDP->setWordWrap(true);
  FGBTCP->setObjectName(u"GBConfigurationTCP"_s);
  FGBTCP->SetCaption(ACaptionTCP);
  FGBUDP->setObjectName(u"GBConfigurationUDP"_s);
  FGBUDP->SetCaption(ACaptionUDP);
  FGBIPv6->setObjectName(u"GBIPv6"_s);
  FGBIPv6->SetCaption(Frame_ParametresPublicationServeurAvecUDP_RS_ConfigurationIP.Texte());
  FEditNom->setObjectName(u"EditNomAvecDomaine"_s);
  FEditNom->setReadOnly(true);
  // Read only, it does not take the white of a field the user types in.
  QPalette paletteNom = FEditNom->palette();
  paletteNom.setColor(QPalette::Base, paletteNom.color(QPalette::Window));
  FEditNom->setPalette(paletteNom);
  FBtnRetenter->setObjectName(u"BtnRetenterActivationTCP"_s);
  FCbIPv6->setObjectName(u"cbIPv6"_s);
  FCbIPv6->SetCaption(ACaptionIPv6);
  // IP v6 is changed only on the server's own machine.
  FCbIPv6->setEnabled(AServeur && AServeur->EstLocal());

  auto* grilleTCP = new QGridLayout(FGBTCP);
  QLabel* labelAdresse = LibellePublication(FGBTCP, u"LabelPourInformations"_s,
                                            Frame_ParametresPublicationServeurAvecUDP_RS_Adresse.Texte());
  QLabel* labelPortTCP = LibellePublication(FGBTCP, u"LabelPortDEcouteTCP"_s,
                                            Frame_ParametresPublicationServeurAvecUDP_RS_PortTCPServeur.Texte());
  // These labels get a black of their own because SetCouleurTitreTCP recolours the palette of the
  // whole group box, and children that have not set the colour themselves would turn red with its
  // caption.
  for (QLabel* libelle : {labelAdresse, labelPortTCP, FLabelCommentaireTCP}) ColorerLibellePublication(libelle, Qt::black);
  grilleTCP->addWidget(labelAdresse, 0, 0);
  grilleTCP->addWidget(FEditNom, 0, 1);
  grilleTCP->addWidget(labelPortTCP, 1, 0);
  grilleTCP->addWidget(FPortTCP, 1, 1);
  // The error and the retry button share the third column, which takes the spare width, so showing
  // or hiding them leaves the address and port fields in place.
  grilleTCP->addWidget(FLabelErreurTCP, 0, 2);
  grilleTCP->addWidget(FBtnRetenter, 1, 2, Qt::AlignRight);
  grilleTCP->addWidget(FLabelCommentaireTCP, 2, 0, 1, 3);
  grilleTCP->setColumnStretch(2, 1);
  auto* grilleUDP = new QGridLayout(FGBUDP);
  grilleUDP->addWidget(LibellePublication(FGBUDP, u"LabelPortDEcouteUDP"_s,
                                          Frame_ParametresPublicationServeurAvecUDP_RS_PortUDPServeur.Texte()), 0, 0);
  grilleUDP->addWidget(FPortUDP, 0, 1);
  grilleUDP->addWidget(LibellePublication(FGBUDP, u"LabelAdresseMulticast"_s,
                                          Frame_ParametresPublicationServeurAvecUDP_RS_GroupeMulticast.Texte()), 1, 0);
  grilleUDP->addWidget(FEditMulticast, 1, 1);
  grilleUDP->addWidget(FLabelCommentaireUDP, 2, 0, 1, 3);
  grilleUDP->setColumnStretch(2, 1);
  auto* grilleIPv6 = new QVBoxLayout(FGBIPv6);
  grilleIPv6->addWidget(FCbIPv6);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FPanelTitre);
  disposition->addWidget(FLabelMessage);
  disposition->addWidget(FGBTCP);
  disposition->addWidget(FGBUDP);
  disposition->addWidget(FGBIPv6);
  disposition->addStretch(1);

  connect(FPortTCP, &QPushButton::clicked, this, [this] { PanelSaisiePortClick(TagPortTCP); });
  connect(FPortUDP, &QPushButton::clicked, this, [this] { PanelSaisiePortClick(TagPortUDP); });
  connect(FEditMulticast, &QPushButton::clicked, this, [this] { EditAdresseMulticastClick(); });
  connect(FBtnRetenter, &QPushButton::clicked, this, [this] { BtnRetenterActivationTCPClick(); });
  FGBUDP->SetOnCBClick([this](QObject*) { GBConfigurationUDPCBClick(); });
  FCbIPv6->OnClick = [this](QObject*) { cbIPv6Click(); };

  // Registered last, once the controls exist, since a refresh writes to nearly all of them.
  FActualisable = CreerInterface<TActualisablePage<TFrameParametresPublicationServeurAvecUDP>>(this);
  if (FServeur) FServeur->AjouterActualisable(FActualisable, false);
}

// The registered object was made with a pointer to this page, so it is withdrawn before the
// members go; a later refresh by the server would otherwise reach a destroyed page.
TFrameParametresPublicationServeurAvecUDP::~TFrameParametresPublicationServeurAvecUDP() {
  if (FServeur) FServeur->EnleverActualisable(FActualisable, false);
}

void TFrameParametresPublicationServeurAvecUDP::Actualiser() {
  try {
    if (FGestion) FGestion->Actualiser();
  } catch (const Exception&) {
    // The server went away: the last values stay until it answers again.
  }
  ActualiserAffichage();
}

// To be called from the constructor of the concrete class, where its GetEtatSaisie can already be
// reached. When this throws there, the base part is complete, so its destructor still runs and
// withdraws the registration. Without a manager nothing is thrown and default values are shown.
void TFrameParametresPublicationServeurAvecUDP::ActualiserALaCreation() {
  // A server without the service gets no page of blank fields: the page area says so, as for the other pages.
  if (FGestion && !FGestion->AvecService()) throw Exception(ErreursUtilisateur_RS_ServiceNonPropose.Texte());
  Actualiser();
}

void TFrameParametresPublicationServeurAvecUDP::SetCouleurTitreTCP(const QColor& ACouleur) {
  FCouleurTitreTCP = ACouleur;
  // The caption takes the box's colour; the labels inside keep their own.
  ColorerLibellePublication(FGBTCP, ACouleur);
}

void TFrameParametresPublicationServeurAvecUDP::ActualiserAffichage() {
  // One copy serves the whole redraw. Without a manager it holds default values, so the rest of
  // the method needs no further test for null.
  const TypeParametresConfCommunication parametres = FGestion ? FGestion->Parametres() : TypeParametresConfCommunication{};
  QString message;
  bool afficherMessage = false, modifiable = false;
  // The three results start as no message and not modifiable; the derived class decides from
  // there.
  GetEtatSaisie(FGestion && FGestion->ActifTcp(), message, afficherMessage, modifiable);

  // The error text is its own flag: an empty text means that there is no error to show and hides
  // both the label and the retry button.
  const bool erreurTCP = !parametres.ErreurActivationTCP.isEmpty();
  FLabelErreurTCP->setVisible(erreurTCP);
  FLabelErreurTCP->setText(parametres.ErreurActivationTCP);
  SetCouleurTitreTCP(erreurTCP ? CouleurErreurActivationTCP : QColor(Qt::black));
  FBtnRetenter->setVisible(erreurTCP);

  const bool erreurUDP = !parametres.ErreurActivationUDP.isEmpty();
  // UDP has no error label of its own: the error takes the place of the explanation, which is put
  // back from FCommentaireUDP once the error is gone.
  FLabelCommentaireUDP->setText(erreurUDP ? parametres.ErreurActivationUDP : FCommentaireUDP);
  FCouleurCommentaireUDP = erreurUDP ? CouleurErreurActivationUDP : QColor(Qt::black);
  ColorerLibellePublication(FLabelCommentaireUDP, FCouleurCommentaireUDP);

  FLabelMessage->setVisible(afficherMessage);
  FLabelMessage->setText(message);

  TypeAdresseIp groupe = parametres.AdresseGroupeMulticast;
  // An address of another length than IP v4's or IP v6's shows as none.
  FEditMulticast->setText(groupe.size() == 4 || groupe.size() == 16 ? AdresseIpVersChaine(groupe) : QString());
  FPortUDP->setText(PortTcpVersChaine(parametres.PortUDP));
  FPortTCP->setText(PortTcpVersChaine(parametres.PortTCP));
  // Named after the three texts above are set, because each accessible name includes the value
  // shown.
  NommerChampPublication(FEditMulticast, Frame_ParametresPublicationServeurAvecUDP_RS_GroupeMulticast.Texte());
  NommerChampPublication(FPortUDP, Frame_ParametresPublicationServeurAvecUDP_RS_PortUDPServeur.Texte());
  NommerChampPublication(FPortTCP, Frame_ParametresPublicationServeurAvecUDP_RS_PortTCPServeur.Texte());

  // Set without raising the event: a refresh must not pass for a user's click, which would send
  // the value just read back to the server. The IP v6 box below is set the same way.
  FGBUDP->SetCBCheckedSansEvenement(parametres.ActiverUDP);
  FGBUDP->setEnabled(modifiable);
  // The UDP fields need both conditions. If the page is modifiable but UDP is off, the group's
  // check box stays usable, the two fields are greyed and the hint names the box to tick. If the
  // page is not modifiable there is no hint, since ticking would not be possible.
  const bool udpModifiable = modifiable && parametres.ActiverUDP;
  FPortUDP->setEnabled(udpModifiable);
  FEditMulticast->setEnabled(udpModifiable);
  const QString hintUDP =
      modifiable && !parametres.ActiverUDP
          ? Format(Frame_ParametresPublicationServeurAvecUDP_RS_ExplicationUDPDesactiveSiGrise_S.Texte(), {FGBUDP->Caption()})
          : QString();
  FPortUDP->setToolTip(hintUDP);
  FEditMulticast->setToolTip(hintUDP);

  FGBTCP->setEnabled(modifiable);
  FCbIPv6->SetCheckedSansEvenement(parametres.IPv6);
  FEditNom->setText(parametres.NomMachineAvecDomaine);
}

// AChangement runs before this returns, so callers may capture their locals by reference. EAbort
// ends the change without a message and without a new reading. Another error is shown, then the
// server is read again, and a failure of that second reading stays silent so that the user gets
// one message only. In each of these cases the redraw follows, which puts a refused check box or
// text back to the manager's value.
void TFrameParametresPublicationServeurAvecUDP::Changer(const std::function<void()>& AChangement) {
  try {
    AChangement();
    if (FGestion) FGestion->Actualiser();
  } catch (const EAbort&) {
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
    try {
      if (FGestion) FGestion->Actualiser();
    } catch (const Exception&) {
    }
  }
  ActualiserAffichage();
}

bool TFrameParametresPublicationServeurAvecUDP::ValiderSaisiePort(int32_t ATag, const QString& ATexte) {
  QString texte = ATexte;
  uint16_t port = 0;
  // On refusal the redraw brings back the port the manager holds, and nothing is sent.
  if (!FGestion || !VerifierChainePortTcpAvecMessage(texte, false, {}, port, true)) {
    ActualiserAffichage();
    return false;
  }
  // Stays false when the setter throws, as Changer absorbs the exception. For UDP, returning
  // normally counts as sent; for TCP the setter's own result decides.
  bool envoye = false;
  Changer([&] {
    if (ATag == TagPortUDP) {
      FGestion->SetPortUDP(port);
      envoye = true;
    } else {
      envoye = FGestion->SetPortTCP(port);
    }
  });
  return envoye;
}

void TFrameParametresPublicationServeurAvecUDP::PanelSaisiePortClick(int32_t ATag) {
  if (!FGestion) return;
  QPushButton* panneau = ATag == TagPortUDP ? FPortUDP : FPortTCP;
  // The editor starts from the manager's value and covers the whole button, so it looks like
  // typing in the field itself.
  QString texte = PortTcpVersChaine(ATag == TagPortUDP ? FGestion->Parametres().PortUDP : FGestion->Parametres().PortTCP);
  TypeToucheDeValidation fin{};
  // The page may be destroyed while the editor is open. The guarded pointer then becomes null and
  // is tested before a member is used again.
  const QPointer<TFrameParametresPublicationServeurAvecUDP> moi(this);
  if (!EditerTexteDansRect(panneau, TRect{0, 0, panneau->width(), panneau->height()}, LongueurMaxPortPublication, true,
                           true, FiltreToucheRetour, fin, texte))
    return;
  if (moi) ValiderSaisiePort(ATag, texte);
}

bool TFrameParametresPublicationServeurAvecUDP::ValiderAdresseMulticast(const QString& ATexte) {
  if (!FGestion) return false;
  TypeAdresseIp adresse;
  try {
    adresse = ChaineVersAdresseIp(ATexte.trimmed());
    if (adresse.size() == 16) VerifierAdresseMulticastIPv6(adresse);
    else VerifierAdresseMulticastIPv4(adresse);
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
    ActualiserAffichage();
    return false;
  }
  bool envoye = false;
  Changer([&] {
    FGestion->SetAdresseGroupeMulticast(adresse);
    envoye = true;
  });
  return envoye;
}

void TFrameParametresPublicationServeurAvecUDP::EditAdresseMulticastClick() {
  if (!FGestion) return;
  // Starts from the text shown, so an address that ActualiserAffichage displays as none opens as
  // an empty editor.
  QString texte = FEditMulticast->text();
  TypeToucheDeValidation fin{};
  const QPointer<TFrameParametresPublicationServeurAvecUDP> moi(this);
  if (!EditerTexteDansRect(FEditMulticast, TRect{0, 0, FEditMulticast->width(), FEditMulticast->height()},
                           LongueurMaxAdresseMulticast, true, true, FiltreToucheRetour, fin, texte))
    return;
  if (moi) ValiderAdresseMulticast(texte);
}

void TFrameParametresPublicationServeurAvecUDP::GBConfigurationUDPCBClick() {
  if (!FGestion) return;
  // The box already carries the user's new choice here. It is read before Changer, whose redraw
  // sets the box again from the server's answer.
  const bool activer = FGBUDP->CBChecked();
  Changer([&] { FGestion->SetActiverUDP(activer); });
}

void TFrameParametresPublicationServeurAvecUDP::cbIPv6Click() {
  if (!FGestion) return;
  const bool ipv6 = FCbIPv6->Checked();
  Changer([&] { FGestion->SetIPv6(ipv6); });
}

void TFrameParametresPublicationServeurAvecUDP::BtnRetenterActivationTCPClick() {
  if (!FGestion) return;
  // Sending the port the server already has is the retry. The reading that Changer makes
  // afterwards tells whether the error is gone, so the setter's result is not used.
  const uint16_t port = FGestion->Parametres().PortTCP;
  Changer([&] { FGestion->SetPortTCP(port); });
}

TFrameParametresPublicationServeurBravik::TFrameParametresPublicationServeurBravik(QWidget* AOwner,
                                                                                 TGestionServeurAdministre* AServeur)
    : TFrameParametresPublicationServeurAvecUDP(
          AOwner, AServeur, Frame_ParametresPublicationServeurBravik_RS_AccesAutoServeur.Texte(),
          Frame_ParametresPublicationServeurBravik_RS_CommentaireUDPServeur.Texte(),
          Frame_ParametresPublicationServeurBravik_RS_AccesDirectServeur.Texte(),
          Frame_ParametresPublicationServeurBravik_RS_CommentaireTCPServeur.Texte(),
          Frame_ParametresPublicationServeurBravik_RS_LibelleIPv6.Texte()) {
  // In the body and not in the base constructor, so that the call to GetEtatSaisie finds the
  // override below.
  ActualiserALaCreation();
}

void TFrameParametresPublicationServeurBravik::GetEtatSaisie(bool, QString& AMessage, bool& AAfficherMessage,
                                                            bool& AModifiable) {
  AMessage.clear();
  AAfficherMessage = false;
  AModifiable = true;
}

// The page belongs to AOwner as its Qt child. An exception from ActualiserALaCreation passes
// through to the caller, and no page is left behind.
QWidget* CreerPageParametresPublication(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  return new TFrameParametresPublicationServeurBravik(AOwner, AServeur);
}
