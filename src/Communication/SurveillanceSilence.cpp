#include "Communication/SurveillanceSilence.h"

#include "Reseau/Echanges/ValeursParDefaut.h"

#include <algorithm>

TSurveillanceSilence::TSurveillanceSilence(IHorloge* AHorloge, int64_t ADelaiMs)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FHorloge(AHorloge),
      FDelaiMs(ADelaiMs > 0 ? ADelaiMs : TReglagesProtocole::DelaiSilenceServeurMs()),
      FAbonnes(CreerInvocateurMultiple<IAbonneSurveillanceSilence>(geiPoursuivre)) {}

TSurveillanceSilence::~TSurveillanceSilence() { Suivre(nullptr); }

void TSurveillanceSilence::Suivre(const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  if (FConnecteur) FConnecteur->GetInvocateurAbonnes()->RetirerAbonne(static_cast<IAbonneCommunication*>(this));
  FConnecteur = AConnecteur;
  FCanal = 0;
  // First: it sees the bytes before a later subscriber takes them.
  if (FConnecteur) FConnecteur->GetInvocateurAbonnes()->AjouterAbonne(static_cast<IAbonneCommunication*>(this), true);
}

void TSurveillanceSilence::SetHorloge(IHorloge* AHorloge) {
  FHorloge = AHorloge;
  // The times kept were read on the other clock: they start again from now on this one.
  FDebutAttente = FDerniereReception = Maintenant();
}

void TSurveillanceSilence::DebutAttente() {
  if (FEnAttente) return;
  FEnAttente = true;
  FDebutAttente = Maintenant();
}

void TSurveillanceSilence::FinAttente() { FEnAttente = false; }

void TSurveillanceSilence::Verifier() {
  if (!FEnAttente || FSilencieux) return;
  // Silence counts from the later of the wait's start and the peer's last bytes.
  if (Maintenant() - std::max(FDebutAttente, FDerniereReception) >= FDelaiMs) Changer(true);
}

void TSurveillanceSilence::AbandonnerConnexion(const QString& ARaison) {
  if (FConnecteur && FCanal != 0) FConnecteur->DemanderFermetureCanal(FCanal, ARaison, gecFatale);
}

void TSurveillanceSilence::TraiterDesactivation() {
  FCanal = 0;
  Changer(false);
}

void TSurveillanceSilence::TraiterOuvertureCanal(uint64_t ACanal, const QString&) {
  FCanal = ACanal;
  FDerniereReception = Maintenant();
  Changer(false);
}

void TSurveillanceSilence::TraiterFermetureCanal(uint64_t ACanal) {
  if (ACanal == FCanal) FCanal = 0;
  // A lost peer is no longer silent: it is gone, and its owner says so.
  Changer(false);
}

void TSurveillanceSilence::TraiterReceptionDonnees(uint64_t ACanal, QByteArray&) {
  if (FCanal == 0) FCanal = ACanal;
  FDerniereReception = Maintenant();
  Changer(false);
}

void TSurveillanceSilence::Changer(bool ASilencieux) {
  if (FSilencieux == ASilencieux) return;
  FSilencieux = ASilencieux;
  FAbonnes->Diffuseur<IAbonneSurveillanceSilence>()->SurChangementSilence(ASilencieux);
}
