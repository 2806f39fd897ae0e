/*
 * Declares plain value records for the CAS, WS-Fed, SAML, Educonnect and OIDC delegations and for
 * the list of configuration models. Each struct is followed by an ORQ_RECORD that names its fields
 * again for the type descriptions. The CAS and OIDC records embed a TypePremiereReconnaissance,
 * which the two functions declared below exchange with a live recognition.
 */
#pragma once
// The records that the remote calls of a server's delegations carry, field by field in this order, and the
// direct-login address of a service.

#include "Securite/ImplReconnaissancePremiereConnexion.h"
#include "Securite/Type_Claim.h"
#include "Securite/Type_ParamAuthCas.h"
#include "Securite/Type_ParamAuthWsFed.h"
#include "Securite/Type_StatutContactServeur.h"

#include "Plateforme/DateHeure.h"
#include "Plateforme/Guid.h"

// The values of a first-connection recognition.
struct TypePremiereReconnaissance {
  // PremiereReconnaissanceDe returns this default for a null recognition, so an absent one reads
  // as mpcRefuserAcces.
  TypeModePremiereConnexion ModePremiereConnexion = mpcRefuserAcces;
  TypeNomsAttributs NomsAttributs;
  TypeFiltresCategories FiltresCategories;
  friend bool operator==(const TypePremiereReconnaissance&, const TypePremiereReconnaissance&) = default;
};
// The two arrays are described together with the enumeration that indexes them, so a change of
// either enumeration also concerns this record.
ORQ_RECORD(TypePremiereReconnaissance, ORQ_CHAMP(ModePremiereConnexion),
           ORQ_CHAMP_INDEXE(NomsAttributs, TypeAttributUtilisateur),
           ORQ_CHAMP_INDEXE(FiltresCategories, TypeProfilUtilisateur))

// The record of a recognition's values, and those values given to a recognition.
TypePremiereReconnaissance PremiereReconnaissanceDe(IReconnaissancePremiereConnexion* AReconnaissance);
void AffecterPremiereReconnaissance(IReconnaissancePremiereConnexion* AReconnaissance,
                                    const TypePremiereReconnaissance& AValeurs);

struct TypeParametresCas {
  TypePremiereReconnaissance PremierReconnaissance;
  TypeParamAuthCas ParamAuthCas;
  QString Nom;
  QString UrlDeService;
  TGUID IdParametres;
  friend bool operator==(const TypeParametresCas&, const TypeParametresCas&) = default;
};
// A field added to the struct has to be added here as well. The defaulted equality takes it in by
// itself; this list does not.
ORQ_RECORD(TypeParametresCas, ORQ_CHAMP(PremierReconnaissance), ORQ_CHAMP(ParamAuthCas), ORQ_CHAMP(Nom),
           ORQ_CHAMP(UrlDeService), ORQ_CHAMP(IdParametres))

struct TypeParametresWsFed {
  TypeParamAuthWsFed ParamAuthWsFed;
  QString Nom;
  QString UrlDeService;
  // Kept beside ParamAuthWsFed and not within it, so the XML that EcrireDansNoeud produces does
  // not contain it.
  bool EstEntityIdForce = false;
  TGUID IdParametres;
  // Starts at scs_Inconnu, the enumeration's zero value, until a status is assigned.
  TypeStatutContactServeur ServeurContacte = scs_Inconnu;
  friend bool operator==(const TypeParametresWsFed&, const TypeParametresWsFed&) = default;
};
ORQ_RECORD(TypeParametresWsFed, ORQ_CHAMP(ParamAuthWsFed), ORQ_CHAMP(Nom), ORQ_CHAMP(UrlDeService),
           ORQ_CHAMP(EstEntityIdForce), ORQ_CHAMP(IdParametres), ORQ_CHAMP(ServeurContacte))

struct TypeParametresSaml {
  QString Nom;
  TGUID IdParametres;
  QString UrlDeService;
  TypeStatutContactServeur ServeurContacte = scs_Inconnu;
  // The login flags and the metadata address lie directly in this record, whereas
  // TypeParametresWsFed holds them inside its ParamAuthWsFed.
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  QString URLMetadataServeur;
  QString IdentifiantUnique;
  TypeListeClaims Claims;
  friend bool operator==(const TypeParametresSaml&, const TypeParametresSaml&) = default;
};
ORQ_RECORD(TypeParametresSaml, ORQ_CHAMP(Nom), ORQ_CHAMP(IdParametres), ORQ_CHAMP(UrlDeService),
           ORQ_CHAMP(ServeurContacte), ORQ_CHAMP(LoginDirect), ORQ_CHAMP(DirectToutLeTemps),
           ORQ_CHAMP(DirectPasDeReponse), ORQ_CHAMP(URLMetadataServeur), ORQ_CHAMP(IdentifiantUnique),
           ORQ_CHAMP(Claims))

struct TypeParametresEduconnect {
  TGUID IdParametres;
  QString Nom;
  bool EstPilote = false;
  bool UrlDeServiceDeclaree = false;
  // A list, where the other delegation records hold a single UrlDeService.
  QStringList UrlsDeServicesDeclarees;
  friend bool operator==(const TypeParametresEduconnect&, const TypeParametresEduconnect&) = default;
};
ORQ_RECORD(TypeParametresEduconnect, ORQ_CHAMP(IdParametres), ORQ_CHAMP(Nom), ORQ_CHAMP(EstPilote),
           ORQ_CHAMP(UrlDeServiceDeclaree), ORQ_CHAMP(UrlsDeServicesDeclarees))

struct TypeParametresOidc {
  TGUID IdParametres;
  QString Nom;
  QString UrlDeService;
  TypePremiereReconnaissance PremierReconnaissance;
  // Has the same type and the same default, 0, as the identifier in TypeModeleConfigENT.
  uint32_t IDModeleConfig = 0;
  QString UrlWellKnown;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  friend bool operator==(const TypeParametresOidc&, const TypeParametresOidc&) = default;
};
ORQ_RECORD(TypeParametresOidc, ORQ_CHAMP(IdParametres), ORQ_CHAMP(Nom), ORQ_CHAMP(UrlDeService),
           ORQ_CHAMP(PremierReconnaissance), ORQ_CHAMP(IDModeleConfig), ORQ_CHAMP(UrlWellKnown),
           ORQ_CHAMP(LoginDirect), ORQ_CHAMP(DirectToutLeTemps), ORQ_CHAMP(DirectPasDeReponse))

// One configuration model of a school workspace.
struct TypeModeleConfigENT {
  uint32_t IDModeleConfig = 0;
  QString Libelle;
  QString Description;
  QString URLDocumentation;
  QString DomaineENT;
  friend bool operator==(const TypeModeleConfigENT&, const TypeModeleConfigENT&) = default;
};
ORQ_RECORD(TypeModeleConfigENT, ORQ_CHAMP(IDModeleConfig), ORQ_CHAMP(Libelle), ORQ_CHAMP(Description),
           ORQ_CHAMP(URLDocumentation), ORQ_CHAMP(DomaineENT))

struct TypeInfosModelesConfiguration {
  QList<TypeModeleConfigENT> Modeles;
  // A default-built value has no models, is not up to date and bears the date 0, so an unfilled
  // answer does not pass for a current one.
  bool EstAJour = false;
  TDateTime Date = 0;
};
// Date is registered with an explicitly named type description, while the two other fields leave
// that choice to the macro. This record has no equality operator, unlike the others here.
ORQ_RECORD(TypeInfosModelesConfiguration, ORQ_CHAMP(Modeles), ORQ_CHAMP(EstAJour),
           ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime))

// The address of a service with direct login: a "/" after the address when it has none, then "?login=true".
QString UrlLoginDirect(const QString& AUrlDeService);
