#pragma once
// The two services every interlocutor that is not an image publishes: the proxy-management service, through
// which the other side's image loads the proxies of the services offered to its client kind, the annex-data
// manager and the proxies of the notifications; and the application-constraints service, through which the
// other side's subscribers may refuse the newcomer. ChargerProxiesDistants is the image's side of both.
//
// Both travel under the built-in key (0x100): they are called right after a channel opens, before any session
// secret exists; the management calls also carry no annex data (0x8000).

#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Communication/Services/ProxyServiceInvocable.h"

#include <QList>

using TypeTableauProxies = QList<IPtr<IProxyServiceInvocable>>;

ORQ_INTERFACE_INVOCABLE(IServiceGestionProxies, IInterface, "{0EC02013-FAA4-4916-BCD2-556B43D6F34E}",
                        (void, RecupererProxies, (uint32_t, ATypeDeClient), (TypeTableauProxies&, ATableauProxies, out),
                         (IPtr<IGestionDonneesAnnexes>&, AGestion, out),
                         (TypeTableauProxies&, ATableauProxiesNotif, out)))

ORQ_INTERFACE_INVOCABLE(IServiceVerificationContraintesApplicatives, IInterface, "{2B4A0BFE-B59B-4C21-BDD7-CF45DED5021E}",
                        (void, VerifierContraintesApplicatives))

// The special authorisations of the management service and the option word of the constraints check.
inline constexpr int32_t AutorisationsServiceGestionProxies = 0x8100;
inline constexpr int32_t OptionsVerificationContraintes = 0x100;
// The client-kind mask that keeps a proxy out of every answer: each side builds its own management proxy.
inline constexpr uint32_t TypeDeClientAucun = 0x80000000u;

class TServiceGestionProxies : public TServiceInvocable, public IServiceGestionProxies, public IAvecGestionDonneesAnnexes {
  ORQ_INTERFACES(TServiceGestionProxies, TServiceInvocable, IServiceGestionProxies, IAvecGestionDonneesAnnexes)

 public:
  // AAvecGestion is the interlocutor that owns the list, not counted: the service lives in its list.
  TServiceGestionProxies(TListeProxiesServicesInvocables* AListe, TGestionnaireInvocateursMultiplesCS* AGestionnaireCS,
                         IAvecGestionDonneesAnnexes* AAvecGestion, TypeClasseFormatSerialisation AFormat)
      : TServiceInvocable(AListe), FGestionnaireCS(AGestionnaireCS), FAvecGestion(AAvecGestion), FFormat(AFormat) {}

  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies, IPtr<IGestionDonneesAnnexes>& AGestion,
                        TypeTableauProxies& ATableauProxiesNotif) override;
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FAvecGestion->GetGestionDonneesAnnexes(); }

 protected:
  void DeclarerProxies() override;

 private:
  TGestionnaireInvocateursMultiplesCS* FGestionnaireCS;
  IAvecGestionDonneesAnnexes* FAvecGestion;
  TypeClasseFormatSerialisation FFormat;
};

class TServiceVerificationContraintesApplicatives : public TServiceInvocable,
                                                    public IServiceVerificationContraintesApplicatives {
  ORQ_INTERFACES(TServiceVerificationContraintesApplicatives, TServiceInvocable, IServiceVerificationContraintesApplicatives)

 public:
  // The interlocutor that owns the list, not counted.
  TServiceVerificationContraintesApplicatives(TListeProxiesServicesInvocables* AListe, IInterlocuteur* AInterlocuteur)
      : TServiceInvocable(AListe), FInterlocuteur(AInterlocuteur) {}

  // The interlocutor's subscribers are asked about the caller; a refusal is raised to it.
  void VerifierContraintesApplicatives() override { FInterlocuteur->VerifierContraintesApplicatives(); }

 protected:
  void DeclarerProxies() override;

 private:
  IInterlocuteur* FInterlocuteur;
};

// Publishes both services of an interlocutor into its proxy list.
void PublierServicesInterlocuteur(IInterlocuteur* AInterlocuteur, IAvecGestionDonneesAnnexes* AAvecGestion,
                                  TypeClasseFormatSerialisation AFormat);

// An image's loading of the other side's proxies through AInvocateur: its services into AListe (each using that
// invoker), its notifications into AGestionnaireCS (dispatched to the local subscribers), its annex-data manager
// into AGestion; then the other side checks its constraints about this caller, and a refusal is raised.
void ChargerProxiesDistants(TListeProxiesServicesInvocables& AListe, IInvocateurService* AInvocateur,
                            TGestionnaireInvocateursMultiplesCS* AGestionnaireCS, TypeClasseFormatSerialisation AFormat,
                            IPtr<IGestionDonneesAnnexes>& AGestion);
