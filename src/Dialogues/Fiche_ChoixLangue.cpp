/*
 * Builds the language form and, on validation, saves the chosen language for this executable. The
 * constructor lays the controls out by hand from fixed sizes and fills the combo box and FLangues
 * in the same order, so a combo index is also an index into FLangues. ChoisirLangue runs the form
 * modally; Valider closes it, writes the choice and shows the restart message, while the cancel
 * button closes it without writing.
 */
#include "Dialogues/Fiche_ChoixLangue.h"

#include "Application/InformationApplication.h"
#include "Application/Fichiers/QzPath.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

#include <memory>

namespace {
constexpr int32_t LargeurFicheChoixLangue = 400;
constexpr int32_t MargeFicheChoixLangue = 10;
constexpr int32_t HauteurPanelsChoixLangue = 40;
constexpr int32_t LargeurBoutonChoixLangue = 80;
constexpr int32_t HauteurBoutonChoixLangue = 25;
}  // namespace

TFicheChoixLangue::TFicheChoixLangue(QWidget* AOwner) : TFicheChoixLangue(AOwner, DefinitionsLangues()) {}

TFicheChoixLangue::TFicheChoixLangue(QWidget* AOwner, const TypeDefinitionsLangues& ALangues)
    : TFicheModaleSkin(AOwner, 1) {
  setWindowTitle(Fiche_ChoixLangue_RS_Caption.Texte());
  SetPosition(TPosition::poMainFormCenter);
  FNomApplication = TSingletonDictionnaireExtensions::Get<IInformationApplication>()->GetNomApplication();

  const int32_t l = LargeurFicheChoixLangue, m = MargeFicheChoixLangue, h = HauteurPanelsChoixLangue;
  LabelExplication = new TQzLabel(this);
  LabelExplication->setWordWrap(true);
  LabelExplication->SetCaption(Format(Fiche_ChoixLangue_RS_Explication_S, {FNomApplication}));
  LabelExplication->setGeometry(m, m, l - 2 * m, LabelExplication->heightForWidth(l - 2 * m));
  const int32_t yBas = LabelExplication->geometry().bottom() + 1 + m;

  PanelBas = new TQzSkinPanel(this);
  PanelBas->setGeometry(0, yBas, l, h);
  CBLangues = new TQzComboBox(PanelBas);
  CBLangues->setGeometry(m, (h - HauteurBoutonChoixLangue) / 2, l - 2 * m, HauteurBoutonChoixLangue);
  PanelFermer = new TQzSkinPanel(this);
  PanelFermer->setGeometry(0, yBas + h, l, h);
  BtnAnnuler = new TQzButton(PanelFermer);
  BtnAnnuler->SetCaption(BoiteDeDialogue_RS_Annuler.Texte());
  BtnValider = new TQzButton(PanelFermer);
  BtnValider->SetCaption(BoiteDeDialogue_RS_Valider.Texte());
  const int32_t yb = (h - HauteurBoutonChoixLangue) / 2;
  // With the form 400 wide, Valider starts at 400 - 10 - 80 = 310 and Annuler at 400 - 2 * 90 =
  // 220, which leaves one margin of 10 between them.
  BtnValider->setGeometry(l - m - LargeurBoutonChoixLangue, yb, LargeurBoutonChoixLangue, HauteurBoutonChoixLangue);
  BtnAnnuler->setGeometry(l - 2 * (m + LargeurBoutonChoixLangue), yb, LargeurBoutonChoixLangue,
                          HauteurBoutonChoixLangue);
  resize(l, yBas + 2 * h);

  // Without an active language this stays -1: nothing is selected and Valider is disabled until a
  // choice is made. If several are marked active, the last one wins.
  int32_t active = -1;
  for (const TypeDefinitionLangue& langue : ALangues) {
    FLangues.append(langue);
    CBLangues->addItem(langue.Description);
    if (langue.Actif) active = FLangues.size() - 1;
  }
  CBLangues->setCurrentIndex(active);
  // Set by hand because the signal that keeps the button in step is connected only below.
  BtnValider->setEnabled(active >= 0);

  QObject::connect(CBLangues, &QComboBox::currentIndexChanged, this,
                   [this](int AIndex) { BtnValider->setEnabled(AIndex >= 0); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { Valider(); });
}

void TFicheChoixLangue::Valider() {
  const int32_t index = CBLangues->currentIndex();
  if (index < 0 || index >= FLangues.size()) return;
  const TypeDefinitionLangue langue = FLangues[index];
  // Hides the form first, so the message does not appear over it. ShowModal returns only after
  // this handler does, so the form still exists during the write and the message.
  Fermer(mrOk);
  EcrireLangueRegistre(false, CheminExecutable(), langue.IdLangue);
  // The choice was saved: an information box, since an alert shows as an error box.
  MessageInformation(Format(Fiche_ChoixLangue_RS_FichierRedemarrageNecessaire_S, {langue.Description}), QString());
}

void ChoisirLangue() {
  const auto fiche = std::make_unique<TFicheChoixLangue>();
  fiche->ShowModal();
}
