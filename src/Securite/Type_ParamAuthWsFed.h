#pragma once
// The settings of a WS-Federation identity provider as a delegation uses them: where its federation metadata is
// published, which claims carry the user's identity, which group values give each profile, and which direct
// logins stay allowed. The remote calls carry the fields; the record also has an XML form (the settings' binary
// form carries it as text). The unit builds the standard federation metadata address below an address and turns
// a list of group values into its edited text and back.

#include "Communication/Authentification/UtilitaireAuthentification.h"
#include "Plateforme/DocumentXml.h"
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

  // Appends the record's elements to the element; the thumbprint, the entity identifier, the login address and
  // the claims are not written.
  void EcrireDansNoeud(TNoeudXml ANoeudPere) const;
  // Reads the record from the element's children. The login address and the claims stay as they were when the
  // element has none; an "Attribut" whose "Type" names no user datum is skipped.
  void LireDepuisNoeud(TNoeudXml ANoeud);

  friend bool operator==(const TypeParamAuthWsFed&, const TypeParamAuthWsFed&) = default;
};
ORQ_RECORD(TypeParamAuthWsFed, ORQ_CHAMP(FEmpreinteSHA1Chiffrement), ORQ_CHAMP(FEntityId),
           ORQ_CHAMP(RechercheParIdentite), ORQ_CHAMP(LoginDirect), ORQ_CHAMP(DirectToutLeTemps),
           ORQ_CHAMP(DirectPasDeReponse), ORQ_CHAMP(AccesInviteSansWsFed),
           ORQ_CHAMP_INDEXE(NamespacesAttributs, TypeAttributUtilisateurWsFed), ORQ_CHAMP(Claims),
           ORQ_CHAMP_INDEXE(FiltresGroupes, TypeProfilUtilisateur), ORQ_CHAMP(URLMetadataServeur),
           ORQ_CHAMP(UrlLogin))

// The element names of the group values of each profile (the last one spelt as the stored files have it).
inline constexpr std::array<QStringView, 8> NomsFiltresGroupesWsFed{
    u"FiltresInconnu",    u"FiltresProfesseurs",    u"FiltresEleves",
    u"FiltresParents",    u"FiltresMaitresDeStage", u"FiltresInspecteurs",
    u"FiltresPersonnelsAdministratifs", u"FiltresPersonnelsTechinques"};

// The address of the federation metadata document published below AUrlServeur (before its parameters).
QString GetUrlMetadata(const QString& AUrlServeur);
// The values joined by ";" without blanks.
QString ListeEnTexte(const QStringList& AListe);
// The text cut at each ";", each piece trimmed of blanks and control characters, empty pieces dropped: sorted
// (UTF-16 order) and without duplicates.
QStringList TexteEnListe(const QString& ATexte);
