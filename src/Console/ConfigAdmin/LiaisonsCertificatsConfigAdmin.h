#pragma once
// The certificate bindings the administration creates from one certificate of the machine's "MY" store: one for
// a host name (checked first: a TLS exchange for that name must succeed with the certificate), then the default
// ones for IP v4 and IP v6, all on one TCP port. The certificate passes the server checks before anything is made,
// and its private key is made readable by its owner and the service group only (never by every local user); a
// key whose rights cannot be set is said, the bindings being made all the same.

#include "Plateforme/Guid.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Systeme/AdminConfigHttp.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/TestCertificatServeur.h"

ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_HoteManquant,
          "Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat.")
ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_CertificatHoteIncorrect_S,
          "Ce certificat ne peut pas être utilisé pour identifier l'hôte %s.")
ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_LiaisonCreee, "Liaison créée avec succès")
ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_LiaisonsCreees, "Liaisons créées avec succès")
ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_DroitsClePrivee_S,
          "Les droits de la clé privée du certificat n'ont pas pu être restreints : %s")
ORQ_TEXTE(LiaisonsCertificatsConfigAdmin_RS_AjouterRacine_SS,
          "Le certificat racine « %0:s » (empreinte SHA-256 %1:s) n'est pas approuvé par ce poste. "
          "Voulez-vous l'ajouter aux certificats racines de confiance du poste ?")

// The owner, the system and the administrators have every right on the key, the service group may read it.
inline const QString DroitsClePriveeLiaisonCertificat = QStringLiteral("D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;SU)");
// The application the bindings made here belong to.
inline const TGUID AppIdLiaisonsCertificats = TGUID::DepuisChaine(QStringLiteral("{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}"));

struct TypeDemandeLiaisonsCertificat {
  uint16_t PortTcp = 443;
  bool AvecHote = false;
  QString Hote;
  bool DefautIpV4 = false;
  bool DefautIpV6 = false;
  // The bindings asked, for the button's caption and its enabling.
  int NombreDemande() const { return int(AvecHote) + int(DefautIpV4) + int(DefautIpV6); }
};

struct TypeResultatLiaisonsCertificat {
  int NombreCreees = 0;
  // Why the private key's rights could not be set; empty when they were.
  QString AvertissementClePrivee;
};

// Raises LiaisonsCertificatsConfigAdmin_RS_HoteManquant for a host binding without host (blanks ignored).
void VerifierDemandeLiaisonsCertificat(const TypeDemandeLiaisonsCertificat& ADemande);
// Checks the certificate (server role, private key, dates, chain), then the host, then makes the bindings in the
// order host, IP v4, IP v6. Raises the check's message; a failed creation raises with the bindings made before it
// kept.
TypeResultatLiaisonsCertificat CreerLiaisonsCertificat(TAdminConfigHttp& AAdmin, const IPtr<ICertificat>& ACertificat,
                                                       const TypeDemandeLiaisonsCertificat& ADemande,
                                                       const TypeOptionsVerificationCertificatServeur& AOptions = {});
// The checks of a certificate the user chose: a root missing from the machine's stores is added only once the user,
// told its name and fingerprint, agrees.
TypeOptionsVerificationCertificatServeur OptionsVerificationCertificatChoisi();
// "Liaison créée avec succès" or "Liaisons créées avec succès".
QString MessageLiaisonsCreees(int ANombre);
