/*
 * Shows a small modal form with two text fields over a row of two buttons, and hands the texts
 * back only when the administrator accepts. SaisirLibelles drives it in a fixed order: build the
 * form, fill it through Initialiser, run it, then read the getters before the form is destroyed.
 * Each change of the name goes through EditNomChange, which decides whether the form can be
 * accepted.
 */
#include "Console/Pages/Fiche_SaisieLibellesServeurAdministre.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Texte/ChainesStd.h"

#include <memory>

namespace {
// The form's size follows from these values: two 30-pixel rows under a 10-pixel margin put the
// button panel at y = 70, and its 40 pixels bring the height to 110. The edits start at x = 100
// and are 420 - 100 - 10 = 310 wide.
constexpr int LargeurSaisieLibelles = 420;
constexpr int MargeSaisieLibelles = 10;
constexpr int LargeurLibelleSaisieLibelles = 90;
constexpr int HauteurLigneSaisieLibelles = 30;
constexpr int HauteurBoutonsSaisieLibelles = 40;
constexpr int LargeurBoutonSaisieLibelles = 90;
constexpr int HauteurBoutonSaisieLibelles = 25;
}  // namespace

TFicheSaisieLibellesServeurAdministre::TFicheSaisieLibellesServeurAdministre(QWidget* AOwner)
    : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(Fiche_SaisieLibellesServeurAdministre_RS_Titre.Texte());
  const int m = MargeSaisieLibelles, l = LargeurSaisieLibelles, xEdit = m + LargeurLibelleSaisieLibelles;
  // The label and edit pointers are taken by reference, so each call fills the form's own members.
  // Row 1 stands at y = 10 + 30 = 40.
  auto ligne = [&](int AIndice, const QString& ALibelle, const QString& ANom, TQzLabel*& ALabel, TQzEdit*& AEdit) {
    const int y = m + AIndice * HauteurLigneSaisieLibelles;
    ALabel = new TQzLabel(this);
    ALabel->SetCaption(ALibelle);
    ALabel->setGeometry(m, y + 3, LargeurLibelleSaisieLibelles, 16);
    AEdit = new TQzEdit(this);
    AEdit->setObjectName(ANom);
    AEdit->setGeometry(xEdit, y, l - xEdit - m, 21);
  };
  ligne(0, Fiche_SaisieLibellesServeurAdministre_RS_Nom.Texte(), QStringLiteral("EditNom"), LabelNom, EditNom);
  ligne(1, Fiche_SaisieLibellesServeurAdministre_RS_Description.Texte(), QStringLiteral("EditDescription"),
        LabelDescription, EditDescription);

  const int yBoutons = m + 2 * HauteurLigneSaisieLibelles;
  PanelBoutons = new TQzSkinPanel(this);
  PanelBoutons->setGeometry(0, yBoutons, l, HauteurBoutonsSaisieLibelles);
  const int yb = (HauteurBoutonsSaisieLibelles - HauteurBoutonSaisieLibelles) / 2;
  BtnValider = new TQzButton(PanelBoutons);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->SetCaption(ChainesStd_RS_Valider.Texte());
  BtnValider->setGeometry(l - m - LargeurBoutonSaisieLibelles, yb, LargeurBoutonSaisieLibelles,
                          HauteurBoutonSaisieLibelles);
  BtnAnnuler = new TQzButton(PanelBoutons);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->SetCaption(ChainesStd_RS_Annuler.Texte());
  // Counts two buttons and two margins back from the right edge: x = 220, so it ends at 310, 10
  // pixels before BtnValider at 320.
  BtnAnnuler->setGeometry(l - 2 * (m + LargeurBoutonSaisieLibelles), yb, LargeurBoutonSaisieLibelles,
                          HauteurBoutonSaisieLibelles);
  resize(l, yBoutons + HauteurBoutonsSaisieLibelles);
  // Tab goes down the fields, then along the buttons as they stand, left to right.
  setTabOrder(EditNom, EditDescription);
  setTabOrder(EditDescription, BtnAnnuler);
  setTabOrder(BtnAnnuler, BtnValider);
  BtnValider->setDefault(true);

  QObject::connect(EditNom, &QLineEdit::textChanged, this, [this] { EditNomChange(); });
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] {
    if (BtnValider->isEnabled()) Fermer(mrOk);
  });
  // The name starts empty and no textChanged has fired yet, so the button has to be disabled by
  // hand.
  EditNomChange();
}

void TFicheSaisieLibellesServeurAdministre::Initialiser(const QString& ANom, const QString& ADescriptif) {
  EditNom->setText(ANom);
  EditDescription->setText(ADescriptif);
  // setText emits nothing when the text is unchanged, so the state is set again here.
  EditNomChange();
}

// Also used by EditNomChange, so the text tested is exactly the text returned: "  Srv 1 " gives
// "Srv 1".
QString TFicheSaisieLibellesServeurAdministre::GetNom() const { return EditNom->text().trimmed(); }

QString TFicheSaisieLibellesServeurAdministre::GetDescriptif() const { return EditDescription->text(); }

// A name of blanks only would be sent as an empty name.
void TFicheSaisieLibellesServeurAdministre::EditNomChange() { BtnValider->setEnabled(!GetNom().isEmpty()); }

// Both parameters carry the initial texts in and the entered ones out; on any result but mrOk they
// stay untouched.
bool TSaisieLibellesServeurAdministreConsole::SaisirLibelles(QString& ANom, QString& ADescriptif) {
  const auto fiche = std::make_unique<TFicheSaisieLibellesServeurAdministre>();
  fiche->Initialiser(ANom, ADescriptif);
  if (fiche->ShowModal() != mrOk) return false;
  ANom = fiche->GetNom();
  ADescriptif = fiche->GetDescriptif();
  return true;
}
