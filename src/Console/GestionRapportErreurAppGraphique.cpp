#include "Console/GestionRapportErreurAppGraphique.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ErreursUtilisateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Dialogues/Saisies/SaisirMemo.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Texte/Coordonnees/NombresEtAdresses.h"

#include <QPointer>

namespace {

bool SaisirCommentaireRapportErreur(QString& ACommentaire) {
  return SaisirMemo(GestionRapportErreurAppGraphique_RS_TitreFenetreSaisie,
                    GestionRapportErreurAppGraphique_RS_TitreMemoSaisie, 0, ACommentaire, true,
                    GestionRapportErreurAppGraphique_RS_TexteExplicatif, false);
}

}  // namespace

void TGestionRapportErreurAppGraphique::GererException(QObject*, const Exception& AErreur) {
  // A service the server does not offer is no fault to report.
  if (EstServiceNonPropose(AErreur)) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(AErreur), QString());
    return;
  }
  // The report names the code that handles the error ('module+offset'), never where the exception object lies.
  const TypeErreurRapportee erreur{QString::fromLatin1(AErreur.ClassName()), AErreur.Message(),
                                   AdresseExceptionEnTexte(), Horloge().Maintenant()};
  // An error box: the report is sent on request only, and the box always has a button that closes it (the
  // default one, also Escape).
  QPointer<TQzInformationNCheckBox> boite =
      new TQzInformationNCheckBox(FichePrincipale(), TQzBDBoutons{TQzBDBouton::QzBRappErr});
  boite->SetErreur(true);
  struct TFinBoite {
    QPointer<TQzInformationNCheckBox>& Boite;
    ~TFinBoite() {
      if (!Boite) return;
      Boite->hide();
      delete Boite.data();
    }
  } fin{boite};
  boite->SetBoutons(TQzBDBoutons{TQzBDBouton::QzBRappErr, TQzBDBouton::QzBFermer});
  QPointer<TQzInformationNCheckBox> cible = boite;
  boite->SetEvenementBouton(TQzBDBouton::QzBRappErr, [this, erreur, cible] {
    if (cible) EnvoyerDepuisBoite(erreur, cible.data());
  });
  boite->SetTitreMessage(GestionRapportErreurAppGraphique_RS_MessageInformation);
  boite->SetTexteMessage(AErreur.Message());
  boite->AjusterTailleAuContenu(true);
  boite->ShowModal();
}

bool TGestionRapportErreurAppGraphique::EnvoyerDepuisBoite(const TypeErreurRapportee& AErreur, QObject* AFicheEnvoi) {
  QString commentaire;
  const auto saisir = SaisirCommentaire ? SaisirCommentaire : SaisirCommentaireRapportErreur;
  if (!saisir(commentaire)) return false;
  try {
    EnvoyerRapport(AErreur, commentaire, AFicheEnvoi);
  } catch (const Exception& echec) {
    MessageAlerte(Format(GestionRapportErreurAppGraphique_RS_RapportImpossible_S, {echec.Message()}));
  }
  return true;
}
