#include "Communication/PileActionsSequenceurCommunication.h"

TActionDemanderEnvoiDonnees::TActionDemanderEnvoiDonnees(uint64_t canal, const QByteArray& donnees,
                                                         int32_t idEchange)
    : FCanal(canal), FDonnees(OctetsPropres(donnees)), FIdEchange(idEchange) {}

void TActionDemanderEnvoiDonnees::Executer(TSequenceurCommunication& sequenceur) {
  sequenceur.DemanderEnvoiDonnees(FCanal, FDonnees, FIdEchange);
}

void TActionDemanderEnvoiDonnees::Annuler(IAbonneCommunication* abonne) {
  if (FIdEchange != 0)
    abonne->TraiterErreur(FCanal, PileActionsSequenceurCommunication_RS_CommunicationInterrompue.Texte(),
                          gecPonctuelle);
}

TActionDemanderFermetureCanal::TActionDemanderFermetureCanal(uint64_t canal, const QString& raison,
                                                             TypeGraviteErreurCommunication gravite)
    : FCanal(canal), FRaison(raison.constData(), raison.size()), FGravite(gravite) {}

void TActionDemanderFermetureCanal::Executer(TSequenceurCommunication& sequenceur) {
  sequenceur.DemanderFermetureCanal(FCanal, FRaison, FGravite);
}

void TProxySequenceurCommunication::DemanderEnvoiDonnees(uint64_t canal, const QByteArray& donnees,
                                                         int32_t idEchange) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderEnvoiDonnees>(canal, donnees, idEchange));
}

void TProxySequenceurCommunication::DemanderFermetureCanal(uint64_t canal, const QString& raison,
                                                           TypeGraviteErreurCommunication gravite) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderFermetureCanal>(canal, raison, gravite));
}

void TProxySequenceurCommunication::DemanderArret(bool forcerFermeture) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderArret>(forcerFermeture));
}

void TProxySequenceurCommunication::DemanderTailleMaxMessages(uint64_t canal, int32_t tailleMax) {
  FAvecPile->EmpilerAction(Creer<TActionDemanderTailleMaxMessages>(canal, tailleMax));
}
