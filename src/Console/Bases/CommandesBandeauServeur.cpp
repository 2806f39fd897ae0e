#include "Console/Bases/CommandesBandeauServeur.h"

#include "Console/Bases/FicheAProposBase.h"
#include "Console/Bases/FicheRechercheFichiers.h"
#include "Console/Bases/ImplGestionAProposBaseAS.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/FicheAProposDe.h"
#include "Console/Pages/FicheGenerationFichiersHebergement.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Application/Attente.h"
#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/Bases/I_GestionOuvertureBasesExemples.h"
#include "ServeursAdministres/I_ServeurProduitAdministre.h"
#include "ServeursAdministres/Bases/ImplOuvertureFichierTrouveAdminServeurBvk.h"
#include "ServeursAdministres/Hebergement/ImplTraitementGenerationFichiersHebergementAS.h"
#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Plateforme/Format.h"
#include "Texte/Options/OptionsBravik.h"

#include <QDir>
#include <QPointer>

#include <memory>

void TCommandesBandeauServeur::AfficherAPropos(TGestionServeurAdministre* AServeur) {
  IPtr<IInformationApplication> information = AServeur ? AServeur->InformationApplicationServeur() : nullptr;
  if (!information && AServeur) information = AServeur->InformationApplicationConsole();
  AfficherAProposDe(information);
}

void TCommandesBandeauServeur::AfficherAProposBase(TGestionServeurAdministre* AServeur) {
  if (!AServeur) return;
  std::unique_ptr<TFicheAProposBase> fiche;
  try {
    const auto gestion = CreerInterface<TGestionAProposBaseAS>(AServeur);
    const auto fournisseur = CreerInterface<TFournisseurDonneesQuantitativesBaseBvkAS>(AServeur);
    fiche = std::make_unique<TFicheAProposBase>();
    // The banner hands the dialog the console's HTTP sessions and wait service, which serve only the dialog's
    // journal button, and the server's journal as its source: the button then opens that journal for a user who
    // holds a business right, rather than staying hidden for want of a source.
    fiche->Initialiser(AServeur->InformationApplicationServeur(), IPtr<IGestionAProposBaseBravik>(gestion.get()),
                       IPtr<IFournisseurDonneesQuantitativesBaseBvk>(fournisseur.get()),
                       CreerSourceJournalServeur(AServeur),
                       IPtr<IInterface>(TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true).get()),
                       TSingletonDictionnaireExtensions::Get<IAttente>(true));
  } catch (const EAbort&) {
    return;
  } catch (const Exception& erreur) {
    // The user asked for this dialog: swallowed, the failure would pass for a menu item that does nothing, so it is
    // said, in an error box as a failure is.
    MessageAlerte(erreur.Message());
    return;
  }
  fiche->ShowModal();
}

void TCommandesBandeauServeur::RechercherBase(TGestionServeurAdministre* AServeur, const QStringList& AExtensions) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  if (!serveur) return;
  // The main window, which opening a base must leave open.
  const QPointer<QWidget> garder = FichePrincipale();
  ExecuterCommandeServeur([serveur, AExtensions, garder] {
    // The server runs on this machine: its files are searched here, the one picked opened (or restored) on it.
    // Before the opening the secondary windows close, never the main window: closed, it would end the console.
    TRechercheFichiers::Executer(AExtensions,
                                 IPtr<IActionFichierTrouve>(CreerInterface<TGestionOuvertureFichierTrouveAdminServeur>(
                                                                serveur, garder.data())
                                                                .get()),
                                 TSingletonDictionnaireExtensions::Get<IVerrouillageAdministrationAuthentification>(true),
                                 serveur->Commandes().CreerChoixRepertoire(false, false), QString());
  });
}

void TCommandesBandeauServeur::GenererFichiersHebergement(TGestionServeurAdministre* AServeur,
                                                          const QString& ANomPropose) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  if (!serveur) return;
  ExecuterCommandeServeur([serveur, ANomPropose] {
    ::GenererFichiersHebergement(
        IPtr<ITraitementGenerationFichiersHebergement>(CreerInterface<TTraitementGenerationFichiersHebergementAS>(serveur).get()),
        serveur->Commandes().CreerChoixRepertoire(false, false), ANomPropose, false, OptionsBravik()->debug);
  });
}

void TCommandesBandeauServeur::OuvrirBaseExemple(TGestionServeurAdministre* AServeur) {
  IServeurProduitAdministre* produit = AServeur ? ServeurProduit(AServeur) : nullptr;
  const auto fichier = produit ? produit->GestionFichierBase() : IPtr<IGestionASFichierBase>();
  if (const auto ouverture = Supports<IGestionOuvertureFichierBaseExemple>(fichier))
    ExecuterCommandeServeur([ouverture] { TGestionOuvertureBasesExemples::Ouvrir(ouverture); });
}
