#pragma once
// The update settings frame and the graphical client of the update service it is bound to. Here they only hold
// their low-level client; the settings, the searches and the journal they show come with the update layer.

#include "CommunProduits/Affichage/QzFrame.h"
#include "ServeursAdministres/ClientBasNiveauSvcMaj.h"

// The update-service client of the screens, over a low-level client.
class TClientSvcMajGraphique {
 public:
  explicit TClientSvcMajGraphique(const IPtr<IClientBasNiveauSvcMaj>& AClientBasNiveau)
      : FClientBasNiveau(AClientBasNiveau) {}
  IClientBasNiveauSvcMaj* ClientBasNiveau() const { return FClientBasNiveau.get(); }

 private:
  IPtr<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

class TFrameConfigMaj : public TQzSkinFrame {
 public:
  explicit TFrameConfigMaj(QWidget* AOwner) : TQzSkinFrame(AOwner) {}

  // The client whose settings the frame shows and changes; none unbinds it.
  void Lier(TClientSvcMajGraphique* AClient) { FClient = AClient; }
  TClientSvcMajGraphique* Client() const { return FClient; }

 private:
  TClientSvcMajGraphique* FClient = nullptr;
};
