/*
 * Holds what the protocol providers have in common: the set's description, copied at construction,
 * and a settings window obtained from the frame provider they were given. New and existing sets
 * are built by the same virtual Instancier. The provider at the end serves protocols that have no
 * settings window.
 */
#include "Securite/ImplFournisseurInformationsDelegation.h"

// ADelegation is read here and not kept; when it is null the flag is false.
TFournisseurInformationsDelegation::TFournisseurInformationsDelegation(
    const TypeParametresASDelegation& AParametres, const IPtr<IDelegationAuthentificationAS>& ADelegation,
    const IPtr<IFournisseurFrameConfigurationDelegation>& AFournisseurFrame, uint8_t AOctet,
    const TypeOrdinauxEspaces& AEnsemble)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FParametres(AParametres),
      FGereEntityIdForce(ADelegation && ADelegation->GetSecondIndicateur()),
      FOctet(AOctet),
      FEnsemble(AEnsemble),
      FFournisseurFrame(AFournisseurFrame) {}

QWidget* TFournisseurInformationsDelegation::CreerFicheConfiguration(const QString&, QWidget* AProprietaire) {
  if (!FFournisseurFrame) return nullptr;
  // The provider passes itself, so the window works on this object and not on a copy.
  return FFournisseurFrame->CreerFrame(IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationDelegation*>(this)), AProprietaire);
}

void TCustomInstanciateurFournisseurInformationsProtocole::InstancierNouveau(
    IPtr<IFournisseurInformationDelegation>& AFournisseur, const IPtr<IDelegationAuthentificationAS>& ADelegation) {
  if (!ADelegation) return;
  // The default record takes the place of the server's description of the set.
  Instancier(AFournisseur, ADelegation, TypeParametresASDelegation());
}

namespace {

// The base provider of the description's protocol.
class TFournisseurInformationsIdentite : public TFournisseurInformationsDelegation {
 public:
  TFournisseurInformationsIdentite(const TypeParametresASDelegation& AParametres,
                                   const IPtr<IDelegationAuthentificationAS>& ADelegation)
      : TFournisseurInformationsDelegation(AParametres, ADelegation, nullptr, 0, TypeOrdinauxEspaces()) {
    // The protocol comes from the description, as this one class serves several protocols.
    FProtocole = ADelegation ? ADelegation->GetProtocole() : daAucune;
  }
};

}  // namespace

void TInstanciateurFournisseurInformationsIdentite::Instancier(IPtr<IFournisseurInformationDelegation>& AFournisseur,
                                                               const IPtr<IDelegationAuthentificationAS>& ADelegation,
                                                               const TypeParametresASDelegation& AParametres) {
  // The temporary from CreerInterface lives until the end of the statement, so the object still
  // exists when the new IPtr is built from its raw pointer.
  AFournisseur = IPtr<IFournisseurInformationDelegation>(
      CreerInterface<TFournisseurInformationsIdentite>(AParametres, ADelegation).get());
}
