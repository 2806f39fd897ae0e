#pragma once
// The configuration of the machine's HTTP server that the project's own servers read: URL prefix reservations
// (which accounts may listen on or delegate a URL prefix, as an SDDL text) and certificate bindings (which
// certificate answers HTTPS on an IP address and port, or on a host name and port). It is kept in one JSON file
// under the machine's configuration folder ("serveurhttp/config.json" under the registry store's machine root;
// tests put it elsewhere), written whole (temporary file renamed):
//   {"reservations": [{"prefixe": "https://+:443/orq/", "sddl": "D:(A;;GX;;;BU)"}, …],
//    "liaisons": [{"adresse": "0.0.0.0:443", "hote": "", "empreinte": "AB12…", "appid": "{…}", "magasin": "MY"}, …]}
// A file that does not read as that shape raises the query message; entries of the wrong shape are skipped.
//
// TAdminConfigHttp also puts a reservation's SDDL in words and checks that a TCP port has a usable certificate
// binding. Changes raise the French message of the operation with the meaning of the system's error, its code
// going to the trace only (category orq.http).

#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(AdminConfigHttp_RS_ConnexionEchouee_DS,
          "La connexion au service de configuration du serveur HTTP a échoué : %1:s")
ORQ_TEXTE(AdminConfigHttp_RS_DeconnexionEchouee_DS,
          "La déconnexion du service de configuration du serveur HTTP a échoué : %1:s")
ORQ_TEXTE(AdminConfigHttp_RS_PrefixeDejaReserve_S, "Le préfixe d'URL %s est déjà réservé.")
ORQ_TEXTE(AdminConfigHttp_RS_PrefixeJumeauReserve_SS,
          "Le prefixe d'URL %0:s ne peut pas être réservé car le préfixe %1:s est déjà réservé.")
ORQ_TEXTE(AdminConfigHttp_RS_ReservationEchouee_SDS, "La réservation du préfixe d'URL %0:s a échoué : %2:s")
ORQ_TEXTE(AdminConfigHttp_RS_SuppressionReservationEchouee_SDS,
          "La suppression de la réservation du préfixe d'URL %0:s a échoué : %2:s")
ORQ_TEXTE(AdminConfigHttp_RS_InterrogationEchouee_DS,
          "L'interrogation du service de configuration du serveur HTTP a échoué : %1:s")
ORQ_TEXTE(AdminConfigHttp_RS_CreationLiaisonEchouee_SDS,
          "La création de la liaison avec le certificat %0:s a échoué : %2:s")
ORQ_TEXTE(AdminConfigHttp_RS_SuppressionLiaisonEchouee_SDS,
          "La suppression de la liaison avec le certificat %0:s a échoué : %2:s")
ORQ_TEXTE(AdminConfigHttp_RS_HoteParDefautIPv4, "Hôte par défaut pour IP v4")
ORQ_TEXTE(AdminConfigHttp_RS_HoteParDefautIPv6, "Hôte par défaut pour IP v6")
ORQ_TEXTE(AdminConfigHttp_RS_MasqueIPv4, "Masque réseau IP v4 :")
ORQ_TEXTE(AdminConfigHttp_RS_MasqueIPv6, "Masque réseau IP v6 :")
ORQ_TEXTE(AdminConfigHttp_RS_Masque, "Masque réseau :")
ORQ_TEXTE(AdminConfigHttp_RS_MasqueInvalide, "Masque réseau invalide")
ORQ_TEXTE(AdminConfigHttp_RS_CertificatIntrouvable_S, "Certificat introuvable %s")
ORQ_TEXTE(AdminConfigHttp_RS_LiaisonInvalide_SSS, "La liaison pour %0:s:%1:s est invalide : %2:s")
ORQ_TEXTE(AdminConfigHttp_RS_AucuneLiaison_D, "Aucune liaison avec un certificat n'a été définie pour le port %d.")
ORQ_TEXTE(AdminConfigHttp_RS_AucunDroit, "Aucun droit")
ORQ_TEXTE(AdminConfigHttp_RS_DroitsIllimites, "Droits illimités")
ORQ_TEXTE(AdminConfigHttp_RS_PeutLire_S, "%s peut lire")
ORQ_TEXTE(AdminConfigHttp_RS_NePeutPasLire_S, "%s ne peut pas lire")
ORQ_TEXTE(AdminConfigHttp_RS_PeutDeleguer_S, "%s peut déléguer")
ORQ_TEXTE(AdminConfigHttp_RS_NePeutPasDeleguer_S, "%s ne peut pas déléguer")
ORQ_TEXTE(AdminConfigHttp_RS_PeutEcouter_S, "%s peut écouter")
ORQ_TEXTE(AdminConfigHttp_RS_NePeutPasEcouter_S, "%s ne peut pas écouter")
ORQ_TEXTE(AdminConfigHttp_RS_PeutEcouterEtDeleguer_S, "%s peut écouter et déléguer")
ORQ_TEXTE(AdminConfigHttp_RS_NePeutNiEcouterNiDeleguer_S, "%s ne peut ni écouter, ni déléguer")
ORQ_TEXTE(AdminConfigHttp_RS_Sddl_S, "SDDL : %s")

// A URL prefix cut into the parts that order reservations.
struct TypePrefixeUrlDecompose {
  QString Schema;    // "http" or "https", lower case
  QString Hote;      // a name, "+" or "*"
  uint16_t Port = 0;
  QString ParamUrl;  // the path
  QString ExtraInfo;
  // False, every part empty, when the prefix is not scheme://host[:port]/path.
  bool TrySetUrlComplete(const QString& APrefixe);
};

struct TypeReservationUrl {
  QString PrefixeUrl;  // ends with "/"
  QString Sddl;
  TypePrefixeUrlDecompose PrefixeUrlDecompose;
};

struct TypeLiaisonCertificat {
  sockaddr_storage MasqueReseau{};  // address and port; for a host-name binding, the port
  QString Hote;                     // empty for an IP binding
  QByteArray EmpreinteCertificat;
  TGUID AppId;
  QString NomMagasin;  // empty: "MY"
  // Display texts, filled when listed.
  QString StrHote;
  QString StrPortTcp;
  QString ObjetCertificat;
};

class TAdminConfigHttp {
 public:
  // The store's file (under the machine root unless tests set another).
  static QString FichierConfiguration();
  static void DefinirFichierConfiguration(const QString& AFichier);

  TAdminConfigHttp();

  bool SupporteSni() const { return FSupporteSni; }
  bool IpV4Actif() const { return FIpV4Actif; }
  bool IpV6Actif() const { return FIpV6Actif; }
  bool AccesRefuse() const { return FAccesRefuse; }
  bool SansSupportHttpApi() const { return FSansSupportHttpApi; }

  void CreerReservation(const TypeReservationUrl& AReservation);
  void SupprimerReservation(const TypeReservationUrl& AReservation);
  QList<TypeReservationUrl> ListerReservationsUrl();
  bool ChercherReservationParPrefixe(TypeReservationUrl& AReservation);
  bool PrefixeUrlDejaReserve(const QString& APrefixe);
  static void TrierListeReservationsUrl(QList<TypeReservationUrl>& AReservations);
  // Negative, 0 or positive as the left reservation comes before, with or after the right one.
  static int ComparerReservations(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite);

  void CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  void SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  QList<TypeLiaisonCertificat> ListerLiaisonsCertificats();
  void VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp);

  // Never raises: an SDDL that does not read gives an empty text (then the SDDL line when asked).
  static QString SddlEnClair(const QString& ASddl, bool AInclureSddl);
  static QStringList DroitsEnClair(const QList<TypeReservationUrl>& AReservations, bool AInclureSddl);

  // The store's text read back; raises EConvertError on a text that is not the store's shape.
  static void LireTexteConfiguration(const QByteArray& ATexte, QList<TypeReservationUrl>& AReservations,
                                     QList<TypeLiaisonCertificat>& ALiaisons);
  static QByteArray TexteConfiguration(const QList<TypeReservationUrl>& AReservations,
                                       const QList<TypeLiaisonCertificat>& ALiaisons);

 private:
  // Raises the query message when the file is there but does not read.
  void Lire(QList<TypeReservationUrl>& AReservations, QList<TypeLiaisonCertificat>& ALiaisons);
  // The system's code, 0 when written.
  int Ecrire(const QList<TypeReservationUrl>& AReservations, const QList<TypeLiaisonCertificat>& ALiaisons);

  bool FSupporteSni = true;
  bool FIpV4Actif = false;
  bool FIpV6Actif = false;
  bool FAccesRefuse = false;
  bool FSansSupportHttpApi = false;
};
