#pragma once
// The product family's form of the connected-clients refusal: the question is built from the session counts that
// travelled, with the names the products give their HTTP servers, web services and relays.

#include "Application/InformationApplication.h"
#include "ServeursAdministres/ErreursActivationDesactivationServeur.h"

ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_UtilisateurConnecte, "Un utilisateur est connecté.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_UtilisateursConnectes_D, "%d utilisateurs sont connectés.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_ServeurWebConnecte_S, "La base est publiée sur Internet avec %s.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_ServeursWebConnectes_DS, "%0:d %1:s sont connectés.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_RelaisConnecte_S, "Un %s est connecté.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_RelaisConnectes_DS, "%0:d %1:s sont connectés.")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_ConfirmerDesactivationRelais, "Confirmez-vous l'arrêt du relais ?")
ORQ_TEXTE(ErreursActivationDesactivationBvk_RS_ConfirmerDesactivationServeur, "Confirmez-vous l'arrêt du serveur ?")

// Adds nothing to the wire: the kind of the application being stopped stays GAT_Monoposte in the copy read.
class EErreurArretMiseEnServiceClientsConnectesBvk : public EErreurArretMiseEnServiceClientsConnectes {
  ORQ_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectesBvk, EErreurArretMiseEnServiceClientsConnectes)

 public:
  EErreurArretMiseEnServiceClientsConnectesBvk() = default;
  EErreurArretMiseEnServiceClientsConnectesBvk(const TypeDecompteSessions& ADecompte,
                                               TypeGenreApplicationTalmeo AGenreApplication)
      : EErreurArretMiseEnServiceClientsConnectes(QString(), QString(), QString(), ADecompte),
        FGenreApplication(AGenreApplication) {}
  // With the text a server writes of its own refusal and its data server's name.
  EErreurArretMiseEnServiceClientsConnectesBvk(const QString& AMessage, const QString& ANomServeurDonnees,
                                               const TypeDecompteSessions& ADecompte,
                                               TypeGenreApplicationTalmeo AGenreApplication)
      : EErreurArretMiseEnServiceClientsConnectes(QString(), AMessage, ANomServeurDonnees, ADecompte),
        FGenreApplication(AGenreApplication) {}
  TypeGenreApplicationTalmeo GenreApplication() const { return FGenreApplication; }

  // Empty: the question stands alone.
  QString ConstruireTitre() const override { return QString(); }
  // One line a kind of connected application (CR LF after each), then the question.
  QString ConstruireMessage() const override;

 private:
  TypeGenreApplicationTalmeo FGenreApplication = GAT_Monoposte;
};

// Declares the family's class (at start-up and again by the family's server object; a second declaration changes
// nothing).
void DeclarerErreursActivationDesactivationBvk();
