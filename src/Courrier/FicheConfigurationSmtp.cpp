/*
 * Wraps the messaging settings frame in a modal dialog, with a strip above it for picking a stored
 * profile and OK and Cancel buttons below. The constructor builds the frame from the current
 * settings, fetches the profiles once, sorts them, and stacks the panels according to whether
 * there are any. From then on the profile list does not change, so the menu entries can refer to
 * profiles by index. Choosing one reloads the frame, and OK closes the dialog only if the frame's
 * check passes. The free function at the end runs the dialog and copies the result out while the
 * form still exists.
 */
#include "Courrier/FicheConfigurationSmtp.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"

#include <QMenu>
#include <algorithm>

namespace {
constexpr int HauteurPanneauProfils = 36;
constexpr int HauteurPanneauBoutons = 40;
}  // namespace

TFicheConfigurationSmtp::TFicheConfigurationSmtp(QWidget* AOwner,
                                                 const IPtr<IInformationApplication>& AInformationApplication,
                                                 const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                 const IPtr<IAttente>& AAttente,
                                                 const IPtr<IServiceProfilsMessagerie>& AProfils,
                                                 const TypeParametresSmtp& AParametresSmtp,
                                                 bool AOffrirAnciennesVersionsTLS)
    : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheConfigurationSmtp"));
  setWindowTitle(FicheConfigurationSmtp_RS_Titre.Texte());
  // Over the form that opened it, even when that one is modal itself.
  SetPosition(TPosition::poOwnerFormCenter);
  Frame = new TFrameParametresMessagerie(this, AInformationApplication, ASessionsHttp, AAttente, AParametresSmtp,
                                         AOffrirAnciennesVersionsTLS);
  // The frame sets the dialog's width: both panels and the form itself take it.
  const int l = Frame->width();
  pnlProfilsMessagerie = new TQzSkinPanel(this);
  pnlProfilsMessagerie->setObjectName(QStringLiteral("pnlProfilsMessagerie"));
  pnlProfilsMessagerie->setGeometry(0, 0, l, HauteurPanneauProfils);
  btnRecuperationProfils = new TQzButton(pnlProfilsMessagerie);
  btnRecuperationProfils->setObjectName(QStringLiteral("btnRecuperationProfils"));
  btnRecuperationProfils->SetCaption(FicheConfigurationSmtp_RS_RecuperationProfils.Texte());
  btnRecuperationProfils->setGeometry(8, 6, 280, 26);
  popupChoixProfil = new QMenu(this);
  popupChoixProfil->setObjectName(QStringLiteral("popupChoixProfil"));

  if (AProfils) {
    try {
      FProfils = AProfils->RecupererListe();
    } catch (const Exception&) {
      // A service that fails offers no profile; the form stays usable.
      FProfils.clear();
    }
    // The comparison is case sensitive, so "Zeta" comes before "alpha". Profiles with the same
    // name keep the order the service gave them.
    std::stable_sort(FProfils.begin(), FProfils.end(), [](const TypeProfilMessagerie& a, const TypeProfilMessagerie& b) {
      return QString::compare(a.Nom, b.Nom, Qt::CaseSensitive) < 0;
    });
  }
  // With no profile the strip is hidden and counts for 0 in the heights below, so the frame moves
  // up to the top edge instead of leaving a 36-pixel gap.
  pnlProfilsMessagerie->setVisible(!FProfils.isEmpty());
  const int hauteurProfils = FProfils.isEmpty() ? 0 : HauteurPanneauProfils;
  Frame->move(0, hauteurProfils);

  pnlBoutons = new TQzSkinPanel(this);
  pnlBoutons->setGeometry(0, hauteurProfils + Frame->height(), l, HauteurPanneauBoutons);
  btnAnnuler = new TQzButton(pnlBoutons);
  btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
  btnAnnuler->SetCaption(FicheConfigurationSmtp_RS_Annuler.Texte());
  // Both buttons are placed from the right edge, 8 pixels apart. For a width of 600, Cancel covers
  // 384 to 484 and OK covers 492 to 592.
  btnAnnuler->setGeometry(l - 2 * (8 + 100), 7, 100, 26);
  btnValider = new TQzButton(pnlBoutons);
  btnValider->setObjectName(QStringLiteral("btnValider"));
  btnValider->SetCaption(FicheConfigurationSmtp_RS_Valider.Texte());
  btnValider->setGeometry(l - 8 - 100, 7, 100, 26);
  resize(l, hauteurProfils + Frame->height() + HauteurPanneauBoutons);

  QObject::connect(btnRecuperationProfils, &QPushButton::clicked, this, [this] { MontrerProfils(); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(btnValider, &QPushButton::clicked, this, [this] { Valider(); });
}

// An index outside the list is ignored and leaves the frame as it was.
void TFicheConfigurationSmtp::ChoisirProfil(qsizetype AIndice) {
  if (AIndice < 0 || AIndice >= FProfils.size()) return;
  Frame->ChargerConfiguration(FProfils[AIndice].ConfigSmtp);
}

void TFicheConfigurationSmtp::MontrerProfils() {
  // The menu object is reused, so without this each opening would add the whole list again below
  // the previous entries.
  popupChoixProfil->clear();
  // The index is captured by value: each action keeps its own position in FProfils, which stays
  // valid because the list is filled only in the constructor.
  for (qsizetype i = 0; i < FProfils.size(); ++i)
    QObject::connect(popupChoixProfil->addAction(FProfils[i].Nom), &QAction::triggered, this,
                     [this, i] { ChoisirProfil(i); });
  popupChoixProfil->popup(btnRecuperationProfils->mapToGlobal(QPoint(0, btnRecuperationProfils->height())));
}

// When the frame's check fails the dialog stays open with what was typed.
void TFicheConfigurationSmtp::Valider() {
  if (Frame->Verifier()) Fermer(mrOk);
}

bool EditerConfigurationSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                             const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                             const IPtr<IServiceProfilsMessagerie>& AProfils, const TypeParametresSmtp& AParametresSmtp,
                             bool AOffrirAnciennesVersionsTLS, TypeConfigSmtp& ANouvelle) {
  // ANouvelle is written only after OK; on Cancel the caller's value is left untouched.
  TFicheConfigurationSmtp fiche(AOwner, AInformationApplication, ASessionsHttp, AAttente, AProfils, AParametresSmtp,
                                AOffrirAnciennesVersionsTLS);
  if (fiche.ShowModal() != mrOk) return false;
  ANouvelle = fiche.Resultat();
  return true;
}
