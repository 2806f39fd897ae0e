/*
 * Asks for a hosting number and a destination folder, has the treatment object generate the files
 * there, then opens the result or tells of it in a message. GenererFichiersHebergement builds the
 * modal form, hands it its treatment and folder chooser through Initialiser, and shows it. The
 * validation handler chooses the folder first, then generates, and closes the form with mrOk only
 * when the generation succeeded. The destination, the details and the success flag stay in the
 * form, so the caller reads them after the modal loop and before the form is destroyed.
 */
#include "Console/Pages/FicheGenerationFichiersHebergement.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Console/Pages/FrameMessageStatsHebergement.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"

#include <memory>

namespace cd = chemins_distants;

namespace {
// Pixels. The number panel is 460 - 2 * 5 = 450 wide: 250 go to the label and the remaining 200 to
// the input.
constexpr int LargeurGenerationHebergement = 460;
constexpr int MargeGenerationHebergement = 5;
constexpr int MargeExplicationsHebergement = 8;
constexpr int LargeurLibelleNumeroHebergement = 250;
constexpr int HauteurPanelNumeroHebergement = 31;
constexpr int LargeurBoutonHebergement = 90;
constexpr int HauteurBoutonHebergement = 25;
}  // namespace

// Lays the form out from top to bottom, each position computed from the control above, because the
// height of the explanations depends on their text.
TFicheGenerationFichiersHebergement::TFicheGenerationFichiersHebergement(QWidget* AOwner)
    : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poOwnerFormCenter);
  setWindowTitle(FicheGenerationFichiersHebergement_RS_Caption.Texte());
  const int l = LargeurGenerationHebergement, m = MargeGenerationHebergement;
  FPanelNumeroHebergement = new TQzSkinPanel(this);
  FPanelNumeroHebergement->setGeometry(m, m, l - 2 * m, HauteurPanelNumeroHebergement);
  FLabelNumeroHebergement = new TQzLabel(FPanelNumeroHebergement);
  FLabelNumeroHebergement->SetCaption(FicheGenerationFichiersHebergement_RS_LabelNumeroHebergement.Texte());
  FLabelNumeroHebergement->setGeometry(0, 8, LargeurLibelleNumeroHebergement, 16);
  FEditNumeroHebergement = new TQzEdit(FPanelNumeroHebergement);
  FEditNumeroHebergement->setObjectName(QStringLiteral("FEditNumeroHebergement"));
  // A screen reader names the field by its label.
  FLabelNumeroHebergement->setBuddy(FEditNumeroHebergement);
  FEditNumeroHebergement->setGeometry(LargeurLibelleNumeroHebergement, 5,
                                      l - 2 * m - LargeurLibelleNumeroHebergement, 21);

  const int xExplications = MargeExplicationsHebergement, lExplications = l - 2 * MargeExplicationsHebergement;
  FLabelExplications = new TQzLabel(this);
  FLabelExplications->setWordWrap(true);
  FLabelExplications->SetCaption(FicheGenerationFichiersHebergement_RS_LabelExplications.Texte());
  const int yExplications = m + HauteurPanelNumeroHebergement + m;
  // The caption and the word wrap must be set before this call, since heightForWidth measures the
  // wrapped text.
  FLabelExplications->setGeometry(xExplications, yExplications, lExplications,
                                  FLabelExplications->heightForWidth(lExplications));
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. With explanations 60 high
  // from y = 41, bottom() is 100, the check box starts at 111, the buttons at 145, and the form is
  // 180 high.
  const int yCase = FLabelExplications->geometry().bottom() + 1 + 2 * m;
  FCBOuvrirDossier = new TQzCheckBox(this);
  FCBOuvrirDossier->SetCaption(FicheGenerationFichiersHebergement_RS_OuvrirDossier.Texte());
  FCBOuvrirDossier->setGeometry(xExplications, yCase, lExplications, 19);
  FCBOuvrirDossier->SetChecked(true);

  const int yBoutons = yCase + 19 + 3 * m;
  FBoutonValider = new TQzButton(this);
  FBoutonValider->setObjectName(QStringLiteral("FBoutonValider"));
  FBoutonValider->SetCaption(FicheGenerationFichiersHebergement_RS_Valider.Texte());
  // Return in the number's field validates it.
  FBoutonValider->setDefault(true);
  FBoutonValider->setGeometry(l - 2 * m - LargeurBoutonHebergement, yBoutons, LargeurBoutonHebergement,
                              HauteurBoutonHebergement);
  FBoutonAnnuler = new TQzButton(this);
  FBoutonAnnuler->setObjectName(QStringLiteral("FBoutonAnnuler"));
  FBoutonAnnuler->SetCaption(FicheGenerationFichiersHebergement_RS_Annuler.Texte());
  // Counted from the right edge: 460 - 2 * 100 + 10 = 270, so this button ends at 360, where the
  // validation button begins.
  FBoutonAnnuler->setGeometry(l - 2 * (2 * m + LargeurBoutonHebergement) + 2 * m, yBoutons, LargeurBoutonHebergement,
                              HauteurBoutonHebergement);
  resize(l, yBoutons + HauteurBoutonHebergement + 2 * m);
  // Tab goes down the form, then along the buttons as they stand, left to right.
  setTabOrder(FEditNumeroHebergement, FCBOuvrirDossier);
  setTabOrder(FCBOuvrirDossier, FBoutonAnnuler);
  setTabOrder(FBoutonAnnuler, FBoutonValider);

  // Without a number the server would generate files for no hosting.
  auto suivreNumero = [this] { FBoutonValider->setEnabled(!Trim(FEditNumeroHebergement->text()).isEmpty()); };
  QObject::connect(FEditNumeroHebergement, &QLineEdit::textChanged, this, suivreNumero);
  // textChanged fires only on a change, so the first state of the button has to be set by hand.
  suivreNumero();
  QObject::connect(FBoutonAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(FBoutonValider, &QPushButton::clicked, this, [this] { FBoutonValiderClick(); });
}

// To be called before the form is shown: without a treatment or a folder chooser, the validation
// handler returns at once and the form stays open.
void TFicheGenerationFichiersHebergement::Initialiser(
    const IPtr<ITraitementGenerationFichiersHebergement>& ATraitement,
    const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, bool AAvecProgression) {
  FTraitement = ATraitement;
  FChoixRepertoire = AChoixRepertoire;
  FAvecProgression = AAvecProgression;
}

// The folder goes beside the base, and its name is built from the base's file name cut by the
// length of its extension.
QString TFicheGenerationFichiersHebergement::DossierPropose(const QString& ABase) {
  // The base's path is the server's: the folder is named and joined with the server's delimiter.
  const QString nom = cd::NomFichier(ABase);
  return cd::Joindre(cd::Dossier(ABase), Format(FicheGenerationFichiersHebergement_RS_NomRepertoireH,
                                                {nom.left(nom.size() - cd::Extension(nom).size())}));
}

void TFicheGenerationFichiersHebergement::FBoutonValiderClick() {
  // A disabled button emits no click, so the first test matters only when the handler is called
  // directly.
  if (!FBoutonValider->isEnabled() || !FTraitement || !FChoixRepertoire) return;
  QString dossier;
  try {
    dossier = ChoisirDossier();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // A failure there (the base's path, the choice, the folder the server makes) is said in an error box.
    MessageAlerte(e.Message());
    dossier.clear();
  }
  // A cancelled, aborted or failed choice leaves the folder empty. All three close the whole form
  // as cancelled; the user isn't brought back to the number.
  if (dossier.isEmpty()) {
    Fermer(mrCancel);
    return;
  }
  // Stays null when no progress is wanted, and is passed on to the treatment as it is.
  IPtr<IProgression> progression;
  if (FAvecProgression) {
    progression = CreerProgression(TQzPatienceOptions{TQzPatienceOption::QzPOInfinie}, QString());
    progression->Afficher();
  }
  // Hidden while the server works; the modal loop ends once this handler returns.
  hide();
  // Set before the generation, so a destination alone doesn't prove that files were made; FGenere
  // does.
  FDossierDestination = dossier;
  // Generer turns EAbort and Exception into false, so after either of them the waiting window is
  // still hidden and the form still closed.
  const bool genere = Generer(dossier, progression);
  if (progression) progression->Masquer();
  Fermer(genere ? mrOk : mrCancel);
}

// The proposed folder is made once chosen, and by the server: the folders are the server machine's, and one made
// before the choice would be left behind when the user cancels.
QString TFicheGenerationFichiersHebergement::ChoisirDossier() {
  const QString propose = DossierPropose(FTraitement->GetCheminBase());
  // Goes in as the proposal and comes back as the user's choice.
  QString dossier = propose;
  if (!FChoixRepertoire->ChoisirRepertoire(dossier, true, FicheGenerationFichiersHebergement_RS_ChoixRepertoire,
                                           FicheGenerationFichiersHebergement_RS_Valider) ||
      dossier.isEmpty())
    return QString();
  // Compared without the final delimiter, so that the proposal returned with one added is still
  // recognised and its folder made. Another choice is returned without any creation.
  if (cd::SansBarreFinale(dossier) == cd::SansBarreFinale(propose))
    FTraitement->CreerDossier(propose);
  return dossier;
}

// Runs the treatment once, or twice when files already exist and the user agrees to go on. The
// fields are written only after SRG_OK, so a refusal or a failure leaves no partial details in the
// form.
bool TFicheGenerationFichiersHebergement::Generer(const QString& ADossier, const IPtr<IProgression>& AProgression) {
  const QString numero = Trim(FEditNumeroHebergement->text());
  TArrayDetailFichierGenereH details;
  try {
    TypeStatutRetourGeneration statut = FTraitement->Generer(ADossier, numero, false, AProgression, details);
    if (statut == TypeStatutRetourGeneration::SRG_FichiersExistants) {
      if (MessageConfirmation(FicheGenerationFichiersHebergement_RS_FichiersExistants, QString()) != mrYes)
        return false;
      // Emptied so that nothing the first attempt may have put there mixes with the second's
      // results.
      details = {};
      statut = FTraitement->Generer(ADossier, numero, true, AProgression, details);
    }
    // Any other status ends without a message from here, and the form closes as cancelled.
    if (statut != TypeStatutRetourGeneration::SRG_OK) return false;
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    // A failed generation is a failure: an error box rather than an information.
    MessageAlerte(e.Message());
    return false;
  }
  FDetails = details;
  FGenere = true;
  return true;
}

// The result is true on every return, a cancelled form included, so it doesn't tell the caller
// whether files were generated.
bool GenererFichiersHebergement(const IPtr<ITraitementGenerationFichiersHebergement>& ATraitement,
                                const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& AFichier,
                                bool AAvecProgression, bool AAfficherStatistiques) {
  const auto fiche = std::make_unique<TFicheGenerationFichiersHebergement>();
  fiche->setWindowTitle(Format(FicheGenerationFichiersHebergement_RS_TitreFenetre, {AFichier}));
  fiche->Initialiser(ATraitement, AChoixRepertoire, AAvecProgression);
  if (fiche->ShowModal() != mrOk || !fiche->Genere()) return true;
  // The ticked box comes first: the explorer is then opened on AFichier inside the destination,
  // and no statistics are shown even if AAfficherStatistiques is true.
  if (fiche->FCBOuvrirDossier->Checked() && !fiche->DossierDestination().isEmpty())
    AChoixRepertoire->Explorer(cd::Joindre(fiche->DossierDestination(), AFichier));
  else if (AAfficherStatistiques)
    // The statistics tell a success: an information box rather than an alert.
    MessageInformation(TFrameMessageStatsHebergement::ConstruireMessage(fiche->Details()),
                       FicheGenerationFichiersHebergement_RS_GenerationReussie);
  else
    // Neither the folder nor the statistics: the success is told, and where the files are.
    MessageInformation(Format(FicheGenerationFichiersHebergement_RS_FichiersGeneres_S, {fiche->DossierDestination()}),
                       FicheGenerationFichiersHebergement_RS_GenerationReussie);
  return true;
}
