#pragma once
// The error report of the console: an escaping exception shows a box "Une erreur est survenue" with the error's
// message and the single button "&Envoyer le rapport"; closing the box sends nothing. The button asks for a
// comment: validated, the report is sent; cancelled, nothing is; the box closes either way. Each box keeps its
// own error, so a box opened by a nested error sends that one and the outer box still sends its own. A report
// that cannot be built says so in an alert.

#include "Console/I_GestionRapportErreur.h"
#include "Plateforme/TextesUtilisateur.h"

#include <functional>

ORQ_TEXTE(GestionRapportErreurAppGraphique_RS_MessageInformation, "Une erreur est survenue")
ORQ_TEXTE(GestionRapportErreurAppGraphique_RS_TitreFenetreSaisie, "Envoi du rapport d'erreur")
ORQ_TEXTE(GestionRapportErreurAppGraphique_RS_TitreMemoSaisie, "Complément d'informations")
ORQ_TEXTE(GestionRapportErreurAppGraphique_RS_TexteExplicatif,
          "Merci de saisir ici les circonstances d'utilisation ayant généré l'erreur (fonctionnalité utilisée, "
          "commande activée ...)")
ORQ_TEXTE(GestionRapportErreurAppGraphique_RS_RapportImpossible_S, "Le rapport d'erreur n'a pas pu être envoyé : %s")

class TGestionRapportErreurAppGraphique : public TGestionRapportErreur {
  ORQ_CLASSE(TGestionRapportErreurAppGraphique, TGestionRapportErreur)

 public:
  using TGestionRapportErreur::TGestionRapportErreur;

  void GererException(QObject* ASender, const Exception& AErreur) override;

  // The comment input (the memo input unless set): false when cancelled.
  std::function<bool(QString& ACommentaire)> SaisirCommentaire;

 private:
  // The button's step: whether the report went.
  bool EnvoyerDepuisBoite(const TypeErreurRapportee& AErreur, QObject* AFicheEnvoi);
};
