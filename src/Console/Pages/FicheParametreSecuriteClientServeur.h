#pragma once
// The client/server security settings frame. Here it only keeps what it is initialised with; its panels (data
// server, relay, HTTP server, web service, data-exchange client) come with the security layer.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "CommunProduits/Affichage/QzFrame.h"

#include <cstdint>

class TGestionCacheParametresSecurite;

class TFicheParametreSecuriteClientServeur : public TQzSkinFrame {
 public:
  explicit TFicheParametreSecuriteClientServeur(QWidget* AOwner) : TQzSkinFrame(AOwner) {}

  // AGenresApplication: bit n for the n-th application kind whose panel shows. AAideTitre: the help identifier of
  // the title panel.
  void Initialiser(TGestionCacheParametresSecurite* ACache, const IPtr<IInformationApplication>& AInformation,
                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente, uint32_t AGenresApplication,
                   const QString& AAideTitre, int32_t AOptions) {
    FCache = ACache;
    FInformation = AInformation;
    FSessionsHttp = ASessionsHttp;
    FAttente = AAttente;
    FGenresApplication = AGenresApplication;
    FAideTitre = AAideTitre;
    FOptions = AOptions;
  }
  // The settings read again.
  virtual void Actualiser() {}

  TGestionCacheParametresSecurite* Cache() const { return FCache; }
  IInformationApplication* Information() const { return FInformation.get(); }
  IInterface* SessionsHttp() const { return FSessionsHttp.get(); }
  IAttente* Attente() const { return FAttente.get(); }
  uint32_t GenresApplication() const { return FGenresApplication; }
  const QString& AideTitre() const { return FAideTitre; }
  int32_t Options() const { return FOptions; }

 private:
  TGestionCacheParametresSecurite* FCache = nullptr;
  IPtr<IInformationApplication> FInformation;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  uint32_t FGenresApplication = 0;
  QString FAideTitre;
  int32_t FOptions = 0;
};
