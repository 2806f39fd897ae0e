/*
 * Builds a small modal form that edits a UDP port and two multicast groups, and hands them back as
 * one parameter record. Executer fills the form through Afficher, runs it, and reads it with Lire
 * when it closes on OK. An edit is checked when it loses the focus, and the OK button repeats the
 * three checks before closing. The defaults received at opening stay in FDefauts, from which
 * Reinitialiser refills the edits.
 */
#include "ServeursAdministres/Decouverte/Fiche_ParametrageRechercheUDP.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Reseau/Sockets/AdresseIp.h"
#include "Reseau/Sockets/AdresseMulticast.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

#include <QApplication>
#include <memory>

namespace {
constexpr int LargeurParametrageUDP = 400;
constexpr int MargeParametrageUDP = 10;
constexpr int LargeurLibelleParametrageUDP = 190;
constexpr int HauteurLigneParametrageUDP = 28;
constexpr int HauteurBoutonsParametrageUDP = 36;
constexpr int LargeurBoutonParametrageUDP = 90;

// An empty address becomes an empty edit and does not reach the conversion.
QString GroupeEnTexteUDP(const QByteArray& AAdresse) {
  return AAdresse.isEmpty() ? QString() : AdresseIpVersChaine(AAdresse);
}
}  // namespace

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(Fiche_ParametrageRechercheUDP_RS_Titre.Texte());
  const int m = MargeParametrageUDP, l = LargeurParametrageUDP, xEdit = m + LargeurLibelleParametrageUDP;
  // Lays out row AIndice and stores the new controls in the members passed by reference. Row 2
  // starts at y = 10 + 2 * 28 = 66; its edit starts at x = 10 + 190 = 200 and is 400 - 200 - 10 =
  // 190 wide.
  auto ligne = [&](int AIndice, const QString& ALibelle, QString ANom, TQzLabel*& ALabel, TQzEdit*& AEdit) {
    const int y = m + AIndice * HauteurLigneParametrageUDP;
    ALabel = new TQzLabel(this);
    ALabel->SetCaption(ALibelle);
    ALabel->setGeometry(m, y + 3, LargeurLibelleParametrageUDP, 16);
    AEdit = new TQzEdit(this);
    AEdit->setObjectName(ANom);
    AEdit->setGeometry(xEdit, y, l - xEdit - m, 21);
  };
  ligne(0, Fiche_ParametrageRechercheUDP_RS_Port.Texte(), QStringLiteral("EditPort"), LabelPort, EditPort);
  ligne(1, Fiche_ParametrageRechercheUDP_RS_AdresseIPv4.Texte(), QStringLiteral("EditAdresseMulticastIPv4"),
        LabelAdresseMulticastIPv4, EditAdresseMulticastIPv4);
  ligne(2, Fiche_ParametrageRechercheUDP_RS_AdresseIPv6.Texte(), QStringLiteral("EditAdresseMulticastIPv6"),
        LabelAdresseMulticastIPv6, EditAdresseMulticastIPv6);
  EditAdresseMulticastIPv4->setMaxLength(15);
  EditAdresseMulticastIPv6->setMaxLength(45);

  const int yBoutons = m + 3 * HauteurLigneParametrageUDP + m;
  PanelBtns = new TQzSkinPanel(this);
  PanelBtns->setGeometry(0, yBoutons, l, HauteurBoutonsParametrageUDP);
  const int yb = (HauteurBoutonsParametrageUDP - 23) / 2;
  BoutonReInitialiser = new TQzButton(PanelBtns);
  BoutonReInitialiser->setObjectName(QStringLiteral("BoutonReInitialiser"));
  BoutonReInitialiser->SetCaption(Fiche_ParametrageRechercheUDP_RS_Reinitialiser.Texte());
  BoutonReInitialiser->setGeometry(m, yb, LargeurBoutonParametrageUDP, 23);
  BoutonValider = new TQzButton(PanelBtns);
  BoutonValider->setObjectName(QStringLiteral("BoutonValider"));
  BoutonValider->SetCaption(BoiteDeDialogue_RS_Valider.Texte());
  BoutonValider->setGeometry(l - m - LargeurBoutonParametrageUDP, yb, LargeurBoutonParametrageUDP, 23);
  BoutonAnnuler = new TQzButton(PanelBtns);
  BoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
  BoutonAnnuler->SetCaption(BoiteDeDialogue_RS_Annuler.Texte());
  // Annuler sits one margin to the left of Valider: it spans 200 to 290, and Valider starts at 400
  // - 10 - 90 = 300.
  BoutonAnnuler->setGeometry(l - 2 * (m + LargeurBoutonParametrageUDP), yb, LargeurBoutonParametrageUDP, 23);
  resize(l, yBoutons + HauteurBoutonsParametrageUDP);
  setTabOrder(EditPort, EditAdresseMulticastIPv4);
  setTabOrder(EditAdresseMulticastIPv4, EditAdresseMulticastIPv6);

  // Going to Annuler skips the check; otherwise a refused port would show its message and take the
  // focus back from the button.
  EditPort->OnExit = [this](QObject*) {
    if (QApplication::focusWidget() != BoutonAnnuler) EditPortExit();
  };
  // Réinitialiser is exempt as well as Annuler, since it overwrites the text that would be
  // checked.
  EditAdresseMulticastIPv4->OnExit = [this](QObject*) {
    QWidget* vers = QApplication::focusWidget();
    if (vers != BoutonAnnuler && vers != BoutonReInitialiser) EditAdresseMulticastIPv4Exit();
  };
  EditAdresseMulticastIPv6->OnExit = [this](QObject*) {
    QWidget* vers = QApplication::focusWidget();
    if (vers != BoutonAnnuler && vers != BoutonReInitialiser) EditAdresseMulticastIPv6Exit();
  };
  QObject::connect(BoutonReInitialiser, &QPushButton::clicked, this, [this] { Reinitialiser(); });
  QObject::connect(BoutonAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BoutonValider, &QPushButton::clicked, this, [this] {
    // The checks of the edits, whichever was left last.
    if (!EditPortExit() || !EditAdresseMulticastIPv4Exit() || !EditAdresseMulticastIPv6Exit()) return;
    // Lire runs here for its exceptions alone and its result is dropped. A text that does not
    // convert keeps the form open with a message, so the second Lire, in Executer, works on texts
    // that have already converted.
    try {
      (void)Lire();
      Fermer(mrOk);
    } catch (const Exception& e) {
      MessageAlerte(e.Message());
    }
  });
}

void TFicheParametrageRechercheUDP::Afficher(const TypeParametresRechercheUDPClient& AParametres,
                                             const TypeParametresRechercheUDPClient& ADefauts) {
  FDefauts = ADefauts;
  EditPort->setText(PortTcpVersChaine(AParametres.Port));
  EditAdresseMulticastIPv4->setText(GroupeEnTexteUDP(AParametres.AdresseMulticastIPv4));
  EditAdresseMulticastIPv6->setText(GroupeEnTexteUDP(AParametres.AdresseMulticastIPv6));
}

void TFicheParametrageRechercheUDP::Reinitialiser() {
  // Afficher copies its second argument into FDefauts, so passing the defaults twice shows them
  // and keeps them stored for the next reset.
  Afficher(FDefauts, FDefauts);
  EditPort->setFocus();
}

bool TFicheParametrageRechercheUDP::EditPortExit() {
  const QString texte = EditPort->text().trimmed();
  // An empty port passes this check; on OK it is left to the conversion in Lire.
  if (texte.isEmpty()) return true;
  uint16_t port = 0;
  QString message;
  const bool valide = VerifierPortTcp(texte, true, {}, port, message);
  // A message can come with an accepted port too: it is then shown as information and the focus
  // moves on. A refusal takes the focus back.
  if (!message.isEmpty()) valide ? MessageInformation(message, QString()) : MessageAlerte(message);
  if (!valide) EditPort->setFocus();
  return valide;
}

// The conversion and the group check both report by exception, so one handler shows either reason,
// returns the focus to the edit and answers false.
bool TFicheParametrageRechercheUDP::VerifierGroupe(TQzEdit* AEdit, bool AIPv4) {
  try {
    const TypeAdresseIp adresse = ChaineVersAdresseIp(AEdit->text().trimmed());
    if (AIPv4)
      VerifierAdresseMulticastIPv4(adresse);
    else
      VerifierAdresseMulticastIPv6(adresse);
    return true;
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
    AEdit->setFocus();
    return false;
  }
}

bool TFicheParametrageRechercheUDP::EditAdresseMulticastIPv4Exit() { return VerifierGroupe(EditAdresseMulticastIPv4, true); }
bool TFicheParametrageRechercheUDP::EditAdresseMulticastIPv6Exit() { return VerifierGroupe(EditAdresseMulticastIPv6, false); }

// Trims as the checks do, so that both judge the same text. It converts only: whether an address
// is a multicast group is left to VerifierGroupe.
TypeParametresRechercheUDPClient TFicheParametrageRechercheUDP::Lire() const {
  TypeParametresRechercheUDPClient parametres;
  parametres.Port = ChaineVersPortTcp(EditPort->text().trimmed());
  parametres.AdresseMulticastIPv4 = ChaineVersAdresseIp(EditAdresseMulticastIPv4->text().trimmed());
  parametres.AdresseMulticastIPv6 = ChaineVersAdresseIp(EditAdresseMulticastIPv6->text().trimmed());
  return parametres;
}

bool TFicheParametrageRechercheUDP::Executer(TypeParametresRechercheUDPClient& AParametres,
                                             const TypeParametresRechercheUDPClient& ADefauts) {
  const auto fiche = std::make_unique<TFicheParametrageRechercheUDP>(QApplication::activeWindow());
  fiche->Afficher(AParametres, ADefauts);
  if (fiche->ShowModal() != mrOk) return false;
  // Written on OK alone, so a cancelled form leaves the caller's values as they were.
  AParametres = fiche->Lire();
  return true;
}
