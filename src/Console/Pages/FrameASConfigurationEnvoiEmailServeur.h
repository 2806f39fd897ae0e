#pragma once
// The page of a server's tab "EMAILSSERVEUR": the mail sending frame bound to one administered server, its SMTP
// configuration service, its choosers (this machine's for a local server, the server machine's otherwise) and its
// refresh. A server that does not offer the service gives no page.

#include "Console/Pages/FrameConfigurationEnvoiEmailServeur.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

class TGestionServeurAdministre;
class TGestionServeurAdministreSignale;

class TFrameASConfigurationEnvoiEmailServeur : public TFrameConfigurationEnvoiEmailServeur {
 public:
  // ADroits: the archive groups may be shown, to a user who holds the mail settings right of the server.
  // AModificateurs: the keys held at creation; exactly Shift and Ctrl always offer the previous accounts.
  // Raises when the server does not offer its SMTP configuration service.
  TFrameASConfigurationEnvoiEmailServeur(QWidget* AOwner, const IPtr<IInterface>& ASessionsHttp,
                                         const IPtr<IAttente>& AAttente, TGestionServeurAdministre* AServeur,
                                         bool ADroits, Qt::KeyboardModifiers AModificateurs);
  ~TFrameASConfigurationEnvoiEmailServeur() override;

  // The server is reachable and its base in service.
  bool ServeurEnService();
  bool RecuperationComptesInterdite() override { return ServeurEnService(); }
  // The server is no longer connected.
  bool ConnexionServeurPerdue() override;

  // The creation options for that server.
  static TypeOptionsFrameEnvoiEmail OptionsPourServeur(TGestionServeurAdministreSignale* AServeur, bool ADroits);

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IActualisable> FActualisable;
};

class TInstanciateurFrameConfigurationEnvoiEmailServeurBvk : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameConfigurationEnvoiEmailServeurBvk(TGestionServeurAdministre* AServeur,
                                                       const IPtr<IInterface>& ASessionsHttp,
                                                       const IPtr<IAttente>& AAttente);
  QWidget* CreerFrame(QWidget* AOwner) override;

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
};

// The page maker of the tab "EMAILSSERVEUR".
QWidget* CreerPageConfigurationEnvoiEmail(QWidget* AOwner, TGestionServeurAdministre* AServeur);
