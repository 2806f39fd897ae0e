/*
 * Queues network messages by kind and shows one per request, in a box that is timed, offers a
 * diagnosis, or simply alerts. Between the start and the end of a re-establishment, new messages
 * bypass the queues: one is kept in the re-establishment's dictionary and comes back to its queue
 * only if reconnecting proves impossible. The subscriber at the end passes both moments on to the
 * displayer, which creates it when it has an invoker and unsubscribes it on destruction. The
 * pointer to the current re-establishment is what decides between the two paths.
 */
#include "ServeursAdministres/Messages/AfficheurMessagesEvenementsReseau.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"

#include <memory>
#include <optional>
#include <utility>

namespace {
// A message shown by itself closes after this time.
constexpr int32_t DelaiMessageReseauMs = 10000;

TypeOptionsMessageSimple OptionsAffichageReseau(bool AHtml) {
  TypeOptionsMessageSimple options;
  if (AHtml) options.Inclure(TypeOptionMessageSimple::omsHTML);
  return options;
}
}  // namespace

TAfficheurMessagesEvenementsReseau::TAfficheurMessagesEvenementsReseau(
    bool ANonBloquant, const IPtr<IAutomateClient>& AAutomateClient,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere, const IPtr<IDiagnostiqueurReseau>& ADiagnostiqueur,
    const IPtr<ISessionsClientsHttp>& ASessionsClientsHttp, const IPtr<IAttente>& AAttente,
    const TInvocateurRetablissement& AInvocateurRetablissement)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FNonBloquant(ANonBloquant),
      FAutomateClient(AAutomateClient),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FDiagnostiqueur(ADiagnostiqueur),
      FSessionsClientsHttp(ASessionsClientsHttp),
      FAttente(AAttente),
      FInvocateurRetablissement(AInvocateurRetablissement) {
  // Without an invoker there is no subscriber, and messages go straight to the queues unless the
  // mode is entered by a direct call.
  if (FInvocateurRetablissement)
    FAbonne = IPtr<IAbonneGestionRetablissementConnexion>(
        CreerInterface<TAbonneRCAfficheurMessageReseau>(FInvocateurRetablissement, this));
}

TAfficheurMessagesEvenementsReseau::~TAfficheurMessagesEvenementsReseau() {
  // The subscriber keeps a plain pointer to this displayer, so it must stop being notified before
  // the displayer goes.
  if (FAbonne) FAbonne->Desabonner();
}

void TAfficheurMessagesEvenementsReseau::AjouterMessage(TypeGenreMessageReseau AGenre, const QString& AAdresseIpServeur,
                                                        uint16_t APortTCPServeur, const QString& AMessage,
                                                        const QString& ATitre, TypeOptionsMessageReseau AOptions) {
  if (FInfosRetablissement) {
    // Re-establishing: the first message waits in the re-establishment's dictionary, the others go.
    TDictionnaireObjetParClasse* dictionnaire = FInfosRetablissement->GetDictionnaire();
    // Receives the message already held, if there is one; its presence alone makes the new message
    // go. Without a dictionary the new message is dropped as well.
    TObject* tenu = nullptr;
    if (dictionnaire && !dictionnaire->TryGet_(TMessageEvenementReseau::StaticClass(), tenu))
      dictionnaire->EnregistrerObjet(TMessageEvenementReseau::StaticClass(),
                                     Creer<TMessageEvenementReseau>(AGenre, AAdresseIpServeur, APortTCPServeur, AMessage,
                                                                 ATitre, AOptions),
                                     true);
    return;
  }
  // The kind indexes an array of three queues with no check, so a new kind needs a larger array.
  QList<TypeInfosMessageReseau>& file = FFiles[AGenre];
  // A lost connection is told once, however often it is reported before it is shown.
  if (AGenre == GM_Deconnexion && !file.isEmpty()) return;
  file.append(TypeInfosMessageReseau{0, AAdresseIpServeur, APortTCPServeur, AMessage, ATitre, AOptions});
}

void TAfficheurMessagesEvenementsReseau::EntrerModeRetablissement(const IPtr<IInfosRetablissementConnexion>& AInfos) {
  FInfosRetablissement = AInfos;
}

void TAfficheurMessagesEvenementsReseau::SortirModeRetablissement(
    TypeRaisonSortieModeRetablissementConnexion ARaison) {
  // An exit with no matching entry, or a second exit, changes nothing.
  if (!FInfosRetablissement) return;
  // Copied out: the dictionary owns the held message and goes with the re-establishment.
  std::optional<std::pair<TypeGenreMessageReseau, TypeInfosMessageReseau>> tenu;
  // For the other reasons the held message is not copied and never reaches a queue.
  if (ARaison == RSMRC_ReconnexionImpossible) {
    TObject* objet = nullptr;
    if (TDictionnaireObjetParClasse* dictionnaire = FInfosRetablissement->GetDictionnaire();
        dictionnaire && dictionnaire->TryGet_(TMessageEvenementReseau::StaticClass(), objet)) {
      // The cast relies on the entry having been stored under this same class key by
      // AjouterMessage.
      const auto* message = static_cast<TMessageEvenementReseau*>(objet);
      tenu.emplace(message->FGenreMessage, TypeInfosMessageReseau{0, message->FAdresseServeur, message->FPortTCPServeur,
                                                                  message->FMessage, message->FTitre, message->FOptions});
    }
  }
  // Must come before the message is queued again: while this pointer is set, AjouterMessage would
  // turn to the dictionary instead of the queue.
  FInfosRetablissement = nullptr;
  if (tenu)
    AjouterMessage(tenu->first, tenu->second.AdresseIpServeur, tenu->second.PortTCPServeur, tenu->second.StrMessage,
                   tenu->second.StrTitre, tenu->second.Options);
}

void TAfficheurMessagesEvenementsReseau::AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AAvecDelai) {
  QList<TypeInfosMessageReseau>& file = FFiles[AGenre];
  // A box on screen can let other events run, and so another request arrive. That request returns
  // at once and its message stays queued until a later call; nothing here moves on to the next
  // one. With two messages waiting, two calls are needed, the second after the first box has
  // closed.
  if (FAffichageEnCours || file.isEmpty()) return;
  // Taken out by value before the box opens, so messages added to the queue meanwhile do not
  // affect the one being shown.
  const TypeInfosMessageReseau message = file.takeFirst();
  // Clears the flag on every way out, including an exception from a box; otherwise no further
  // message could be shown.
  struct TFinAffichage {
    bool& EnCours;
    ~TFinAffichage() { EnCours = false; }
  } fin{FAffichageEnCours};
  FAffichageEnCours = true;
  const bool html = message.Options.Contient(TypeOptionMessageReseau::omrFormatHTML);
  // This test comes first, so a message that asks for the diagnosis button loses it when it is
  // shown with a delay.
  if (FNonBloquant || FAutomateClient || AAvecDelai) {
    MessageSimpleAvecDelai(message.StrMessage, message.StrTitre, DelaiMessageReseauMs, TypeGenreMessageSimple::gmsAlerte,
                           TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, true, 0,
                           OptionsAffichageReseau(html));
  } else if (message.Options.Contient(TypeOptionMessageReseau::omrAvecBoutonDiagReseau)) {
    AfficherAvecDiagnostic(message, html);
  } else {
    MessageAlerteAvecTitre(message.StrMessage, message.StrTitre, OptionsAffichageReseau(html));
  }
}

void TAfficheurMessagesEvenementsReseau::AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage, bool AHtml) {
  auto boite = std::make_unique<TQzInformationNCheckBox>(nullptr, TQzBDBoutons{});
  if (AHtml) boite->SetDisplayHTML(true);
  boite->SetTitreMessage(AMessage.StrTitre);
  boite->SetTexteMessage(AMessage.StrMessage);
  // A plain pointer for the button's handler: boite keeps ownership, and the box outlives its
  // modal display.
  TQzInformationNCheckBox* cible = boite.get();
  boite->AjouterUnBouton(AfficheurMessagesEvenementsReseau_RS_Diagnostiquer, QStringLiteral("BtnLancerDiagReseau"), 1,
                         [this, cible](QObject*) {
                           // The box closes first; the diagnosis starts once it is gone.
                           FDiagnosticDemande = true;
                           cible->AnnulerModal();
                         });
  // Reset for each box, since a click in an earlier one leaves the flag set.
  FDiagnosticDemande = false;
  boite->ShowModal();
  boite.reset();
  // With no diagnostician the button only closes the box.
  if (FDiagnosticDemande && FDiagnostiqueur) FDiagnostiqueur->LancerDiagnostic(false);
}

void TAbonneRCAfficheurMessageReseau::SurEntreeModeRetablissementConnexion(
    const IPtr<IInfosRetablissementConnexion>& AInfosRetablissementConnexion, int32_t) {
  // The maximum number of seconds is ignored: the mode lasts until the exit notification.
  FAfficheur->EntrerModeRetablissement(AInfosRetablissementConnexion);
}

void TAbonneRCAfficheurMessageReseau::SurSortieModeRetablissementConnexion(
    TypeRaisonSortieModeRetablissementConnexion ARaison, const IPtr<IInfosRetablissementConnexion>&) {
  // The infos given at the exit are not used; the displayer works with those it kept at the entry.
  FAfficheur->SortirModeRetablissement(ARaison);
}
