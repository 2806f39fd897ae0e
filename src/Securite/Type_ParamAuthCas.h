#pragma once
// The settings of a CAS server as a delegation uses them: standard layout below one address or separate login and
// validation addresses, the direct logins that stay allowed, the attribute that carries the login, and the
// identification errors mailed to an administrator. A plain value with its XML form and the CAS addresses built
// from it. The unit also gives the user profiles their labels.

#include "Communication/Authentification/UtilitaireAuthentification.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(Type_ParamAuthCas_RS_Inconnu, "Inconnu")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilProfesseurs, "Enseignants")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilEleves, "Élèves")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilParents, "Parents")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilMaitresDeStage, "Entreprise (Maîtres de stage)")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilInspecteurs, "Académie (Inspecteurs pédagogiques)")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilPersonnels, "Vie Scolaire ou Direction (Personnels)")
ORQ_TEXTE(Type_ParamAuthCas_RS_ProfilPersonnelsTechniques, "Appariteurs")

// The kinds of identification errors; their names are also the texts under which they are stored.
enum TypeErreurAuthentification : uint8_t {
  eCAS_IdentifiantSujet,
  eCAS_IdentifiantSAML,
  eCAS_AttributsSAML,
  eCAS_FormatSAML_Result,
  eCAS_FormatSAML_Namespace,
  eCAS_samlValidate_Statut,
  eCAS_samlValidate_Message,
  eCAS_serviceValidate_Statut,
  eCAS_serviceValidate_Message,
  eCAS_TicketManquant,
  eCAS_MethodeValidation,
  eCAS_AucunTrouve_IdCAS_sansSAML,
  eCAS_AucunTrouve_IdCAS_avecSAML,
  eCAS_AucunTrouve_Identite,
  eCAS_AucunTrouve_Identite_errIdCAS,
  eCAS_AucunTrouve_IdMerlune,
  eCAS_AucunTrouve_URLEspace,
  eCAS_AucunTrouve_AccesRefuse,
  eCAS_Conf_RNE,
  eCAS_Conf_URLServeurCAS,
  eCAS_Conf_Autres,
  eCAS_Conf_Certificat_NonDefini,
  eCAS_Conf_URLService_NonDefini,
  eCAS_Conf_Certificat_errService,
  eCAS_Plusieurs_IdCAS,
  eCAS_Plusieurs_Identite_Espaces,
  eCAS_Plusieurs_Identite_Homonymes,
  eCAS_Plusieurs_Identite_CP_Espaces,
  eCAS_Plusieurs_Identite_CP_Homonymes,
  eCAS_Plusieurs_IdMerlune,
  eCAS_PersonnelVSEtDirection,
  eEduConnect_Academie,
  eEduConnect_Etablissement,
  eEduConnect_NonTrouve,
  eEduConnect_Responsabilite,
  eEduConnect_VecteurIdentiteIncorrect,
  eEduConnect_ErreurTalmeo,
  eCAS_ErreurFormatDateNaissance
};
ORQ_ENUM(TypeErreurAuthentification, eCAS_IdentifiantSujet, eCAS_IdentifiantSAML, eCAS_AttributsSAML,
         eCAS_FormatSAML_Result, eCAS_FormatSAML_Namespace, eCAS_samlValidate_Statut, eCAS_samlValidate_Message,
         eCAS_serviceValidate_Statut, eCAS_serviceValidate_Message, eCAS_TicketManquant, eCAS_MethodeValidation,
         eCAS_AucunTrouve_IdCAS_sansSAML, eCAS_AucunTrouve_IdCAS_avecSAML, eCAS_AucunTrouve_Identite,
         eCAS_AucunTrouve_Identite_errIdCAS, eCAS_AucunTrouve_IdMerlune, eCAS_AucunTrouve_URLEspace,
         eCAS_AucunTrouve_AccesRefuse, eCAS_Conf_RNE, eCAS_Conf_URLServeurCAS, eCAS_Conf_Autres,
         eCAS_Conf_Certificat_NonDefini, eCAS_Conf_URLService_NonDefini, eCAS_Conf_Certificat_errService,
         eCAS_Plusieurs_IdCAS, eCAS_Plusieurs_Identite_Espaces, eCAS_Plusieurs_Identite_Homonymes,
         eCAS_Plusieurs_Identite_CP_Espaces, eCAS_Plusieurs_Identite_CP_Homonymes, eCAS_Plusieurs_IdMerlune,
         eCAS_PersonnelVSEtDirection, eEduConnect_Academie, eEduConnect_Etablissement, eEduConnect_NonTrouve,
         eEduConnect_Responsabilite, eEduConnect_VecteurIdentiteIncorrect, eEduConnect_ErreurTalmeo,
         eCAS_ErreurFormatDateNaissance)
// A 64-bit mask, bit n for the kind of ordinal n.
using TypeListeErreursAuthentification = EnumSet<TypeErreurAuthentification>;
static_assert(sizeof(TypeListeErreursAuthentification) == 8);

// The kinds mailed by default: nothing found (11 to 17) and several found (24 to 29), the mask 0x3F03F800.
TypeListeErreursAuthentification ErreursAEnvoyerParDefaut();

struct TypeParamAuthCas {
  uint32_t IDModeleConfig = 0;
  bool ModelePersonnalisee = false;
  bool LoginDirect = false;
  bool AccesInviteSansCAS = false;
  bool DirectToutLeTemps = true;
  bool DirectPasDeReponse = false;
  bool ConfigStandard = true;
  QString UrlServeurCas;
  QString UrlLoginCas;
  QString UrlValidationCas;
  bool UtiliserAttributLogin = false;
  QString AttributLogin;
  bool ActiverEMail = false;
  QString AdresseEMail;
  TypeListeErreursAuthentification ErreursAEnvoyer = ErreursAEnvoyerParDefaut();

  // The defaults (those of a new record).
  void Initialiser();
  // Appends the record's elements to the element.
  void EcrireDansNoeud(TNoeudXml ANoeudPere) const;
  // Reads the record from the element's children; a missing element gives the default of the reading.
  void LireDepuisNoeud(TNoeudXml ANoeud);
  // Where a browser logs in: empty while the layout's address is missing.
  QString GetUrlLogin(const QString& AUrlService, const QString& AChemin) const;
  // Where a ticket is validated; a custom address ending with a CAS validation path keeps that path.
  QString GetUrlValidation(const QString& AUrlService, const QString& AChemin, const QString& ACheminValidation,
                           const QString& ATicket) const;
  // The custom validation address cut before the CAS validation path it ends with (any case), and that path
  // with its parameter; the whole address and an empty path when it ends with none.
  void DecomposerUrlValidation(QString& ABase, QString& AChemin) const;
  // The addresses of the chosen layout are filled in (the bare paths shown in empty fields do not count).
  bool EstComplet() const;
  // Drops one final "/" of each address and makes sure a direct-login mode is chosen: true when it chose one.
  bool Normaliser();

  friend bool operator==(const TypeParamAuthCas&, const TypeParamAuthCas&) = default;
};
ORQ_RECORD(TypeParamAuthCas, ORQ_CHAMP(IDModeleConfig), ORQ_CHAMP(ModelePersonnalisee), ORQ_CHAMP(LoginDirect),
           ORQ_CHAMP(AccesInviteSansCAS), ORQ_CHAMP(DirectToutLeTemps), ORQ_CHAMP(DirectPasDeReponse),
           ORQ_CHAMP(ConfigStandard), ORQ_CHAMP(UrlServeurCas), ORQ_CHAMP(UrlLoginCas), ORQ_CHAMP(UrlValidationCas),
           ORQ_CHAMP(UtiliserAttributLogin), ORQ_CHAMP(AttributLogin), ORQ_CHAMP(ActiverEMail),
           ORQ_CHAMP(AdresseEMail), ORQ_CHAMP(ErreursAEnvoyer))

// The label of a profile; empty outside the enumeration.
QString LibelleProfil(TypeProfilUtilisateur AProfil);
