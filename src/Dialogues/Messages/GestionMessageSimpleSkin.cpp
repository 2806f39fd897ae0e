/*
 * Builds message boxes, shows them and turns the pressed button into a modal result. Both message
 * methods translate the buttons, choose a box class from the genre, mark alerts as errors and end
 * in AfficherEtRepondre, which shows the box and sees to its release. Text boxes go through
 * ConfigurerBoiteTexte on the way; a box built around a caller's control skips it and hands the
 * control back afterwards. The last two functions register and remove the stack that holds this
 * manager.
 */
#include "Dialogues/Messages/GestionMessageSimpleSkin.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Objets/DictionnaireExtensions.h"

#include <QPointer>
#include <memory>

namespace {

using enum TQzBDBouton;
using enum TypeBoutonMessageSimple;
using enum TypeGenreMessageSimple;

// A box left to the queue frees itself when it closes; any other box that the caller did not ask to free is
// released once closed, since nobody else holds it.
void LibererBoite(QPointer<TQzCustomBoiteDeDialogue>& ABoite, bool ALiberer) {
  // The pointer is already null when the box was destroyed while being shown.
  if (!ABoite) return;
  if (ALiberer)
    delete ABoite.data();
  else if (!ABoite->testAttribute(Qt::WA_DeleteOnClose))
    ABoite->deleteLater();
}

// TBoite must implement INCheckBoxable, since the texts are set through that interface.
// AAvantTextes runs after the queue mode is set and before any text, for settings that must
// precede the texts.
template <class TBoite>
void ConfigurerBoiteTexte(TBoite* ABoite, const QString& AMessage, const QString& ATitre,
                          TypeGenreMessageSimple AGenre, uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions,
                          const std::function<void()>& AAvantTextes) {
  // Mode 0 leaves the box's own queue setting alone, 1 passes false and 2 passes true.
  if (AModeMiseEnAttente != 0)
    if (auto* empilable = dynamic_cast<IGestionEmpilable*>(ABoite)) empilable->SetMiseEnAttente(AModeMiseEnAttente == 2);
  if (AAvantTextes) AAvantTextes();
  auto* texte = dynamic_cast<INCheckBoxable*>(ABoite);
  // For the other genres the title was already given to the box's constructor.
  if (AGenre == gmsInformation || AGenre == gmsConfirmation || AGenre == gmsAlerte) texte->SetTitreMessage(ATitre);
  // The HTML mode is set first, so the text arrives with its format already known.
  if (AOptions.Contient(TypeOptionMessageSimple::omsHTML)) texte->SetDisplayHTML(true);
  texte->SetTexteMessage(AMessage);
}

// An alert (errors, exception texts) is an error box, not an information.
void MarquerErreur(TQzCustomBoiteDeDialogue* ABoite, TypeGenreMessageSimple AGenre) {
  if (AGenre != gmsAlerte) return;
  if (auto* information = dynamic_cast<TQzInformation*>(ABoite)) information->SetErreur(true);
}

// Shows the box, then runs AApres (also when an exception goes through) before the box is released.
int32_t AfficherEtRepondre(TQzCustomBoiteDeDialogue* ABoite, bool ALiberer, const std::function<void()>& AApres = {}) {
  // Tracks the box through its display, because a box that frees itself on closing would leave a
  // raw pointer dangling.
  QPointer<TQzCustomBoiteDeDialogue> boite(ABoite);
  int32_t reponse = mrNone;
  try {
    boite->Afficher(ALiberer);
    // If the box no longer exists, its button can't be read and the answer stays mrNone.
    if (boite) reponse = TQzCustomBoiteDeDialogue::ModalResultDuBouton(boite->BoutonPresse());
  } catch (...) {
    if (AApres) AApres();
    LibererBoite(boite, ALiberer);
    throw;
  }
  if (AApres) AApres();
  LibererBoite(boite, ALiberer);
  return reponse;
}

}  // namespace

TQzBDBoutons TGestionMessageSimpleSkin::BoutonsDialogue(TypeBoutonsMessageSimple ABoutons) {
  TQzBDBoutons boutons;
  if (ABoutons.Contient(bmsOui)) boutons += QzBYes;
  if (ABoutons.Contient(bmsNon)) boutons += QzBNo;
  if (ABoutons.Contient(bmsAnnuler)) boutons += QzBCancel;
  // OK becomes QzBOK only for the exact pair Annuler and OK. {bmsOK} alone gives QzBFermer, and
  // {bmsOui, bmsOK} gives QzBYes with QzBFermer.
  if (ABoutons.Contient(bmsOK))
    boutons += ABoutons == TypeBoutonsMessageSimple{bmsAnnuler, bmsOK} ? QzBOK : QzBFermer;
  if (ABoutons.Contient(bmsReessayer)) boutons += QzBRetry;
  if (ABoutons.Contient(bmsOuiPourTous)) boutons += QzBYesToAll;
  if (ABoutons.Contient(bmsNonPourTous)) boutons += QzBNoToAll;
  return boutons;
}

// Takes the widest line plus 30, never below 300. A widest line of 250 gives 280, so 300 stays;
// one of 400 gives 430, and a bold title of 420 then raises the result to 450.
int32_t TGestionMessageSimpleSkin::LargeurAjustee(const QString& AMessage, const QString& ATitre) {
  int32_t largeur = 300;
  TPoliceCanevas police;
  InitialiserPoliceNormale9(&police);
  QString texte = AMessage;
  // The pair is replaced before the lone \r, so that \r\n counts as one line break and not two.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& ligne : texte.split(QLatin1Char('\n')))
    largeur = std::max(largeur, TQzRetaillageObjet::LargeurTexteSelonPolice(police, ligne) + 30);
  // Bold is added only after the message lines are measured, as it applies to the title alone.
  police.Style += TFontStyle::fsBold;
  return std::max(largeur, TQzRetaillageObjet::LargeurTexteSelonPolice(police, ATitre) + 30);
}

int32_t TGestionMessageSimpleSkin::MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons,
                                                 QWidget* AControle, bool AAjusterLargeur, bool ALiberer,
                                                 uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) {
  // Without display, the answer is the accepting one: mrOk for an alert or a fiche, mrYes for the
  // rest, information included.
  if (!AAfficher) return AGenre == gmsAlerte || AGenre == gmsFiche ? mrOk : mrYes;
  const TQzBDBoutons boutons = BoutonsDialogue(ABoutons);
  QWidget* proprietaire = FicheActive(nullptr);

  // Here the control is the content: the message, width, queue mode and options play no part, and
  // the title reaches only the fiche and general boxes.
  if (AControle) {
    const TAlign alignement = Alignement(AControle);
    // Both are tracked because either widget may be destroyed while the box is open; the alignment
    // is read now, before the box receives the control.
    const QPointer<QWidget> parent = AControle->parentWidget();
    const QPointer<QWidget> controle = AControle;
    TQzCustomBoiteDeDialogue* boite;
    switch (AGenre) {
      case gmsInformation:
      case gmsAlerte: boite = new TQzInformation(proprietaire, AControle); break;
      case gmsConfirmation: boite = new TQzConfirmation(proprietaire, boutons, AControle); break;
      case gmsFiche: boite = new TQzMrFiche(proprietaire, ATitre, AControle); break;
      default: boite = new TQzBoiteDeDialogueGenerale(proprietaire, boutons, ATitre, AControle); break;
    }
    MarquerErreur(boite, AGenre);
    // The control goes back to its place before the box that held it is freed, whatever happened; a box left
    // to the queue still has to show it, so it goes back when that box closes.
    const std::function<void()> rendre = [controle, parent, alignement] {
      if (!controle) return;
      controle->setParent(parent);
      DefinirAlignement(controle, alignement);
    };
    const QPointer<TQzCustomBoiteDeDialogue> garde(boite);
    return AfficherEtRepondre(boite, ALiberer, [garde, rendre] {
      // An invisible box that still has WA_DeleteOnClose is one waiting in the queue, so the
      // return is tied to its closing. Otherwise, even when the box is already gone, it happens at
      // once.
      if (garde && garde->testAttribute(Qt::WA_DeleteOnClose) && !garde->isVisible())
        garde->SetOnClose(rendre);
      else
        rendre();
    });
  }

  TQzCustomBoiteDeDialogue* boite;
  switch (AGenre) {
    case gmsInformation:
    case gmsAlerte: boite = new TQzInformationNCheckBox(proprietaire, {}); break;
    case gmsConfirmation: boite = new TQzConfirmationNCheckBox(proprietaire, boutons); break;
    // A fiche without a control has no class of its own and lands here with the general boxes.
    default: boite = new TQzSkinBoiteDeDialogueNCheckBox(proprietaire, boutons, ATitre); break;
  }
  MarquerErreur(boite, AGenre);
  ConfigurerBoiteTexte(boite, AMessage, ATitre, AGenre, AModeMiseEnAttente, AOptions, [&] {
    // Only the width changes; the height the box already has is passed back as it was.
    if (AAjusterLargeur) boite->SetTailleContenu(LargeurAjustee(AMessage, ATitre), boite->TailleContenuDonnee().y());
  });
  return AfficherEtRepondre(boite, ALiberer);
}

// Follows the text path of MessageSimple with the delayed box classes. There is no AAfficher here,
// so a box is built on each call.
int32_t TGestionMessageSimpleSkin::MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre,
                                                          int32_t ADelai, TypeGenreMessageSimple AGenre,
                                                          TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                                                          uint8_t AModeMiseEnAttente,
                                                          TypeOptionsMessageSimple AOptions) {
  const TQzBDBoutons boutons = BoutonsDialogue(ABoutons);
  QWidget* proprietaire = FicheActive(nullptr);
  TQzCustomBoiteDeDialogue* boite;
  switch (AGenre) {
    case gmsInformation:
    case gmsAlerte: boite = new TQzInformationNCheckBoxAvecDelai(proprietaire, TQzBDBoutons{}); break;
    case gmsConfirmation: boite = new TQzConfirmationNCheckBoxAvecDelai(proprietaire, boutons); break;
    default: boite = new TQzSkinBoiteDeDialogueNCheckBoxAvecDelai(proprietaire, boutons, ATitre); break;
  }
  MarquerErreur(boite, AGenre);
  ConfigurerBoiteTexte(boite, AMessage, ATitre, AGenre, AModeMiseEnAttente, AOptions, [&] {
    // A delay of 0 keeps the box's own setting; any other value needs a box that implements
    // IDelai.
    if (ADelai != 0) dynamic_cast<IDelai*>(boite)->SetDelai(ADelai);
  });
  return AfficherEtRepondre(boite, ALiberer);
}

void EnregistrerGestionMessageSimpleSkin() {
  const IPtr<TPileGestionMessageSimple> pile = CreerInterface<TPileGestionMessageSimple>(
      IPtr<IGestionMessageSimple>(CreerInterface<TGestionMessageSimpleSkin>(true)));
  // The whole stack is stored under this IID, and RetirerGestionMessageSimpleSkin uses the same
  // key to find it.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                     IPtr<IPileGestionMessageSimple>(pile.get()));
}

void RetirerGestionMessageSimpleSkin() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}
