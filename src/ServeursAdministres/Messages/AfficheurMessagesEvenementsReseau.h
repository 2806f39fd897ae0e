#pragma once
// TAfficheurMessagesEvenementsReseau: the console's displayer of network event messages. Messages wait in one queue
// per kind (a lost connection keeps only its first message) and are shown one at a time, on request. While a
// lost connection is being re-established, the first message is held in the re-establishment's dictionary and
// queued only when re-establishing fails; the later ones are dropped.

#include "Application/Attente.h"
#include "Communication/I_NotifsRetablissementConnexion.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/Messages/I_GestionMessagesEvenementsReseau.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"

#include <QList>
#include <array>

ORQ_TEXTE(AfficheurMessagesEvenementsReseau_RS_Diagnostiquer, "Diagnostiquer ...")

// The message held during a re-establishment.
class TMessageEvenementReseau : public TObject {
  ORQ_CLASSE(TMessageEvenementReseau, TObject)

 public:
  TMessageEvenementReseau(TypeGenreMessageReseau AGenreMessage, const QString& AAdresseServeur,
                          uint16_t APortTCPServeur, const QString& AMessage, const QString& ATitre,
                          TypeOptionsMessageReseau AOptions)
      : FGenreMessage(AGenreMessage), FAdresseServeur(AAdresseServeur), FPortTCPServeur(APortTCPServeur),
        FMessage(AMessage), FTitre(ATitre), FOptions(AOptions) {}

  TypeGenreMessageReseau FGenreMessage;
  QString FAdresseServeur;
  uint16_t FPortTCPServeur;
  QString FMessage;
  QString FTitre;
  TypeOptionsMessageReseau FOptions;
  TypeInfosMessageReseau FInfosMessage;
};

class TAfficheurMessagesEvenementsReseau : public TObjetInterfacable, public IGestionMessagesEvenementsReseau {
  ORQ_INTERFACES(TAfficheurMessagesEvenementsReseau, TObjetInterfacable, IGestionMessagesEvenementsReseau)

 public:
  using TInvocateurRetablissement = IPtr<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>>;

  TAfficheurMessagesEvenementsReseau(bool ANonBloquant, const IPtr<IAutomateClient>& AAutomateClient,
                                     const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                     const IPtr<IDiagnostiqueurReseau>& ADiagnostiqueur,
                                     const IPtr<ISessionsClientsHttp>& ASessionsClientsHttp,
                                     const IPtr<IAttente>& AAttente,
                                     const TInvocateurRetablissement& AInvocateurRetablissement);
  ~TAfficheurMessagesEvenementsReseau() override;

  void AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AAvecDelai) override;
  void AjouterMessage(TypeGenreMessageReseau AGenre, const QString& AAdresseIpServeur, uint16_t APortTCPServeur,
                      const QString& AMessage, const QString& ATitre, TypeOptionsMessageReseau AOptions) override;
  bool GererMessagesHorsConsole() override { return false; }

  // The re-establishment's two ends, told by the displayer's subscriber.
  void EntrerModeRetablissement(const IPtr<IInfosRetablissementConnexion>& AInfos);
  void SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison);

  const QList<TypeInfosMessageReseau>& MessagesEnAttente(TypeGenreMessageReseau AGenre) const {
    return FFiles[AGenre];
  }

 private:
  void AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage, bool AHtml);

  bool FAffichageEnCours = false;
  std::array<QList<TypeInfosMessageReseau>, 3> FFiles;
  bool FNonBloquant;
  IPtr<IAutomateClient> FAutomateClient;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<IDiagnostiqueurReseau> FDiagnostiqueur;
  IPtr<ISessionsClientsHttp> FSessionsClientsHttp;
  IPtr<IAttente> FAttente;
  bool FDiagnosticDemande = false;
  TInvocateurRetablissement FInvocateurRetablissement;
  IPtr<IAbonneGestionRetablissementConnexion> FAbonne;
  IPtr<IInfosRetablissementConnexion> FInfosRetablissement;
};

// Hands the re-establishment's notifications to the displayer (not counted: the displayer unsubscribes it first).
class TAbonneRCAfficheurMessageReseau : public TAbonneGestionRetablissementConnexion {
  ORQ_CLASSE(TAbonneRCAfficheurMessageReseau, TAbonneGestionRetablissementConnexion)

 public:
  TAbonneRCAfficheurMessageReseau(const TAfficheurMessagesEvenementsReseau::TInvocateurRetablissement& AInvocateur,
                                  TAfficheurMessagesEvenementsReseau* AAfficheur)
      : TAbonneGestionRetablissementConnexion(AInvocateur), FAfficheur(AAfficheur) {}

  void SurEntreeModeRetablissementConnexion(const IPtr<IInfosRetablissementConnexion>& AInfosRetablissementConnexion,
                                            int32_t ANbMaxSecondes) override;
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const IPtr<IInfosRetablissementConnexion>& AInfosRetablissementConnexion) override;

 private:
  TAfficheurMessagesEvenementsReseau* FAfficheur;
};
