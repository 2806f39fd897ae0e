#pragma once
// The page of a server's tab "PARAMETRESSECURITE": the client/server security frame bound to one administered
// entity, its security-settings cache and its application information, refreshed with the entity.

#include "Console/Pages/FicheParametreSecuriteClientServeur.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

class TEntiteAdministrable;
class TGestionServeurAdministre;

// The help identifier of the security page's title panel.
inline constexpr const char* AideFicheParametresSecurite = "MFicheParametresSecurite";

class TFicheParametreSecuriteClientServeurAS : public TFicheParametreSecuriteClientServeur {
 public:
  TFicheParametreSecuriteClientServeurAS(QWidget* AOwner, TEntiteAdministrable* AEntite,
                                         const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                         uint32_t AGenresApplication, const QString& AAideTitre);
  ~TFicheParametreSecuriteClientServeurAS() override;

 private:
  TEntiteAdministrable* FEntite;
  IPtr<IActualisable> FActualisable;
};

class TInstanciateurFrameParametreSecuriteClientServeurAS : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameParametreSecuriteClientServeurAS(TEntiteAdministrable* AEntite,
                                                      const IPtr<IInterface>& ASessionsHttp,
                                                      const IPtr<IAttente>& AAttente, uint32_t AGenresApplication,
                                                      const QString& AAideTitre);
  QWidget* CreerFrame(QWidget* AOwner) override;

 private:
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  uint32_t FGenresApplication;
  QString FAideTitre;
};

// The page maker of the tab "PARAMETRESSECURITE": the security of the data server.
QWidget* CreerPageParametresSecurite(QWidget* AOwner, TGestionServeurAdministre* AServeur);
