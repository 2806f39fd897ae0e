#pragma once
// The attributes that identify a user of a delegated login, the profiles, the filters of attribute values per
// profile and the first-connection rules: what the delegation settings and their page share.

#include "Plateforme/TypeInfo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

enum TypeModePremiereConnexion : uint8_t {
  mpcChercherParIdentite,
  mpcChercherParIdProduit,
  mpcDoubleAuth,
  mpcRefuserAcces
};
ORQ_ENUM(TypeModePremiereConnexion, mpcChercherParIdentite, mpcChercherParIdProduit, mpcDoubleAuth, mpcRefuserAcces)

enum TypeAttributUtilisateur : uint8_t {
  auLogin,
  auCategories,
  auNom,
  auPrenom,
  auDateNaissance,
  auCodePostal,
  auIdProduit
};
ORQ_ENUM(TypeAttributUtilisateur, auLogin, auCategories, auNom, auPrenom, auDateNaissance, auCodePostal, auIdProduit)

// The attribute name of each piece of identity.
using TypeNomsAttributs = std::array<QString, 7>;

enum TypeProfilUtilisateur : uint8_t {
  puInconnu,
  puProfesseurs,
  puEleves,
  puParents,
  puMaitresDeStage,
  puInspecteurs,
  puPersonnelsAdministratifs,
  puPersonnelsTechniques
};
ORQ_ENUM(TypeProfilUtilisateur, puInconnu, puProfesseurs, puEleves, puParents, puMaitresDeStage, puInspecteurs,
         puPersonnelsAdministratifs, puPersonnelsTechniques)

struct TypeFiltreValeursAttribut {
  QStringList Valeurs;
  friend bool operator==(const TypeFiltreValeursAttribut&, const TypeFiltreValeursAttribut&) = default;
};
ORQ_RECORD(TypeFiltreValeursAttribut, ORQ_CHAMP(Valeurs))

// A filter of attribute values for each profile.
using TypeFiltresCategories = std::array<TypeFiltreValeursAttribut, 8>;

enum TypeDestExportIdpIdProduit : uint8_t { DEIP_Aucun, DEIP_Kosmos };
ORQ_ENUM(TypeDestExportIdpIdProduit, DEIP_Aucun, DEIP_Kosmos)

// The values joined with ";" in their order; no value, an empty text.
QString FiltreValeursEnTexte(const TypeFiltreValeursAttribut& AFiltre);
// The pieces between the ";", trimmed of blanks and control characters; empty pieces and repeats dropped; in the
// order of a set of strings.
QStringList TexteEnFiltreValeurs(const QString& ATexte);
