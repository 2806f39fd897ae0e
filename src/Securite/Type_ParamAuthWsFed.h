#pragma once
// The settings of a WS-Federation identity provider as a delegation uses them: where its federation metadata is
// published, which claims carry the user's identity, which group values give each profile, and which direct
// logins stay allowed. The fields only: the remote calls carry them.

#include "Communication/UtilitaireAuthentification.h"
#include "Securite/Type_Claim.h"

#include <QStringList>
#include <array>

enum TypeAttributUtilisateurWsFed : uint8_t {
  auwfIdentifiantUnique,
  auwfNom,
  auwfPrenom,
  auwfDateNaissance,
  auwfCodePostal,
  auwfGroupe
};
ORQ_ENUM(TypeAttributUtilisateurWsFed, auwfIdentifiantUnique, auwfNom, auwfPrenom, auwfDateNaissance, auwfCodePostal,
         auwfGroupe)

// The claim type URI of each user datum; empty when not used.
using TypeNamespacesAttributs = std::array<QString, 6>;

struct TypeFiltreValeursAttributWsFed {
  QStringList Valeurs;
  friend bool operator==(const TypeFiltreValeursAttributWsFed&, const TypeFiltreValeursAttributWsFed&) = default;
};
ORQ_RECORD(TypeFiltreValeursAttributWsFed, ORQ_CHAMP(Valeurs))
// The group values that give each profile.
using TypeFiltresGroupes = std::array<TypeFiltreValeursAttributWsFed, 8>;

struct TypeParamAuthWsFed {
  QString FEmpreinteSHA1Chiffrement;
  QString FEntityId;
  bool RechercheParIdentite = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool AccesInviteSansWsFed = false;
  TypeNamespacesAttributs NamespacesAttributs;
  TypeListeClaims Claims;
  TypeFiltresGroupes FiltresGroupes;
  QString URLMetadataServeur;
  QString UrlLogin;
  friend bool operator==(const TypeParamAuthWsFed&, const TypeParamAuthWsFed&) = default;
};
ORQ_RECORD(TypeParamAuthWsFed, ORQ_CHAMP(FEmpreinteSHA1Chiffrement), ORQ_CHAMP(FEntityId),
           ORQ_CHAMP(RechercheParIdentite), ORQ_CHAMP(LoginDirect), ORQ_CHAMP(DirectToutLeTemps),
           ORQ_CHAMP(DirectPasDeReponse), ORQ_CHAMP(AccesInviteSansWsFed),
           ORQ_CHAMP_INDEXE(NamespacesAttributs, TypeAttributUtilisateurWsFed), ORQ_CHAMP(Claims),
           ORQ_CHAMP_INDEXE(FiltresGroupes, TypeProfilUtilisateur), ORQ_CHAMP(URLMetadataServeur),
           ORQ_CHAMP(UrlLogin))
