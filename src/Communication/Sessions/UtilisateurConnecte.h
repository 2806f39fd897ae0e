#pragma once
// The vocabulary of the connected-users list of a server page: its columns (titles and default widths), the
// kinds of group rows and the record of one displayed row.

#include "Application/InformationApplication.h"
#include "Application/Version.h"
#include "Communication/Authentification/Autorisation.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Poste, "Poste")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Utilisateur, "Utilisateur")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Base, "Base")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Mode, "Mode")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Etat, "État")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Duree, "Durée")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Application, "Appli.")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_TypeClient, "Application connectée")

enum TypeColonneUtilisateurConnecte : uint8_t {
  TCUC_Poste,
  TCUC_NomUtil,
  TCUC_Base,
  TCUC_Mode,
  TCUC_EtatCnx,
  TCUC_DureeCnx,
  TCUC_Appli
};
ORQ_ENUM(TypeColonneUtilisateurConnecte, TCUC_Poste, TCUC_NomUtil, TCUC_Base, TCUC_Mode, TCUC_EtatCnx, TCUC_DureeCnx,
         TCUC_Appli)

inline constexpr int NombreColonnesUtilisateurConnecte = TCUC_Appli + 1;

// The helpers of the columns. A value outside the enumeration has empty titles and the width 80.
struct TColonneUtilisateurConnecte {
  // The column of that enumeration name; any other text gives TCUC_Poste.
  static TypeColonneUtilisateurConnecte DepuisChaine(const QString& ANom);
  static QString VersChaine(TypeColonneUtilisateurConnecte AColonne);
  static QString Titre(TypeColonneUtilisateurConnecte AColonne);
  static QString TitreLong(TypeColonneUtilisateurConnecte AColonne);
  static int32_t Largeur(TypeColonneUtilisateurConnecte AColonne);
};

enum TypeGenreCumulUtilisateurConnecte : uint8_t { gcuc_aucun, gcuc_relais, gcuc_mode };
ORQ_ENUM(TypeGenreCumulUtilisateurConnecte, gcuc_aucun, gcuc_relais, gcuc_mode)

enum TypeGenreBaseDemandee : uint8_t {
  GBD_Nul,
  GBD_BasePubliee,
  GBD_BaseAnneePrecedente,
  GBD_BaseArchive,
  GBD_BaseSauvegarde,
  GBD_BaseLocaleClient,
  GBD_BaseSnapshot
};
ORQ_ENUM(TypeGenreBaseDemandee, GBD_Nul, GBD_BasePubliee, GBD_BaseAnneePrecedente, GBD_BaseArchive,
         GBD_BaseSauvegarde, GBD_BaseLocaleClient, GBD_BaseSnapshot)

// One displayed row: a client or a group row.
struct TypeAffUtilisateurConnecte {
  int32_t ValeurTri = 0;
  bool Visible = false;
  bool Deploye = false;
  bool Deployable = false;
  uint32_t Pere = 0;
  bool ConnexionDirecte = false;
  TGUID IdentifiantPasserelle;
  TGUID IdSession;
  uint32_t IdentUtilisateur = 0;
  TypeGenreApplicationTalmeo GenreClient{};
  TypeStatutConnexion Statut = AutoriseModif;
  TypeProduitTalmeo Produit{};
  QString Poste;
  QString Espace;
  QString StrVersion;
  QString StrIdentite;
  QString StrBase;
  TypeGenreBaseDemandee GenreBaseDemandee = GBD_Nul;
  uint8_t GenreUtilisateur = 0;
  TDateTime HeureConnexion = 0;
  bool ModeExclusif = false;
  bool ModeExclusifVerrouille = false;
  std::array<QString, NombreColonnesUtilisateurConnecte> StrAffiche;
  TypeGenreCumulUtilisateurConnecte GenreCumul = gcuc_aucun;
  TypeVersion Version;
};

using TAffUtilisateurConnecteDynArray = QList<TypeAffUtilisateurConnecte>;
