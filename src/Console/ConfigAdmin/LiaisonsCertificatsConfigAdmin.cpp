/*
 * Checks a certificate and a request for bindings, then has TAdminConfigHttp create them one by
 * one. Every check that can reject the request runs before the key's rights are touched or a
 * binding is made. The same certificate and port serve each binding; only the host name and the
 * address family differ. The result carries the number created and a possible warning about the
 * key.
 */
#include "Console/ConfigAdmin/LiaisonsCertificatsConfigAdmin.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

namespace {

// The family and the port are both held in MasqueReseau, and a family other than AF_INET is
// treated as IP v6. Hote is left unset, as the default bindings need; the host binding adds it
// afterwards.
TypeLiaisonCertificat LiaisonDuCertificat(ICertificat* ACertificat, int AFamille, uint16_t APort) {
  TypeLiaisonCertificat liaison;
  liaison.EmpreinteCertificat = ACertificat->Empreinte(phSha1);
  liaison.NomMagasin = QStringLiteral("MY");
  liaison.AppId = AppIdLiaisonsCertificats;
  liaison.ObjetCertificat = ACertificat->NomSujet(CERT_SIMPLE_NAME_STR);
  liaison.MasqueReseau.ss_family = static_cast<sa_family_t>(AFamille);
  if (AFamille == AF_INET)
    TypeAdresseSocket::SetPortIPv4(liaison.MasqueReseau, APort);
  else
    TypeAdresseSocket::SetPortIPv6(liaison.MasqueReseau, APort);
  return liaison;
}

void VerifierHoteLiaisonCertificat(const QString& AHote, const IPtr<ICertificat>& ACertificat) {
  try {
    TesterCertificatPourUrl(QStringLiteral("https://") + AHote + u'/', ACertificat);
  } catch (const Exception&) {
    // Whatever the test raised is replaced by one message naming the host.
    throw Exception(Format(LiaisonsCertificatsConfigAdmin_RS_CertificatHoteIncorrect_S, {AHote}));
  }
}

}  // namespace

void VerifierDemandeLiaisonsCertificat(const TypeDemandeLiaisonsCertificat& ADemande) {
  if (ADemande.AvecHote && ADemande.Hote.trimmed().isEmpty())
    throw Exception(LiaisonsCertificatsConfigAdmin_RS_HoteManquant.Texte());
}

TypeResultatLiaisonsCertificat CreerLiaisonsCertificat(TAdminConfigHttp& AAdmin, const IPtr<ICertificat>& ACertificat,
                                                       const TypeDemandeLiaisonsCertificat& ADemande,
                                                       const TypeOptionsVerificationCertificatServeur& AOptions) {
  VerifierDemandeLiaisonsCertificat(ADemande);
  VerifierCertificatServeurTls(ACertificat.get(), AOptions);
  const QString hote = ADemande.Hote.trimmed().toLower();
  if (ADemande.AvecHote) VerifierHoteLiaisonCertificat(hote, ACertificat);
  TypeResultatLiaisonsCertificat resultat;
  try {
    // A failure here becomes a warning in the result, and the creations below still run.
    ACertificat->DefinirDroitsClePrivee(DroitsClePriveeLiaisonCertificat);
  } catch (const Exception& e) {
    resultat.AvertissementClePrivee = Format(LiaisonsCertificatsConfigAdmin_RS_DroitsClePrivee_S, {e.Message()});
  }
  if (ADemande.AvecHote) {
    TypeLiaisonCertificat liaison = LiaisonDuCertificat(ACertificat.get(), AF_INET, ADemande.PortTcp);
    liaison.Hote = hote;
    AAdmin.CreerLiaisonCertificat(liaison);
    // Counted only after the creation has returned: a host and IP v4 request ends at 2.
    ++resultat.NombreCreees;
  }
  if (ADemande.DefautIpV4) {
    AAdmin.CreerLiaisonCertificat(LiaisonDuCertificat(ACertificat.get(), AF_INET, ADemande.PortTcp));
    ++resultat.NombreCreees;
  }
  if (ADemande.DefautIpV6) {
    AAdmin.CreerLiaisonCertificat(LiaisonDuCertificat(ACertificat.get(), AF_INET6, ADemande.PortTcp));
    ++resultat.NombreCreees;
  }
  return resultat;
}

TypeOptionsVerificationCertificatServeur OptionsVerificationCertificatChoisi() {
  TypeOptionsVerificationCertificatServeur options;
  options.ConfirmerAjoutRacine = [](ICertificat* ARacine) {
    // Pairs of capital digits separated by colons: the bytes 0a ff read "0A:FF".
    const QString empreinte = QString::fromLatin1(ARacine->Empreinte(phSha256).toHex(':').toUpper());
    const QString question =
        Format(LiaisonsCertificatsConfigAdmin_RS_AjouterRacine_SS, {ARacine->NomSujet(CERT_SIMPLE_NAME_STR), empreinte});
    // Any answer other than mrYes refuses the root.
    return MessageConfirmation(question, QString()) == mrYes;
  };
  return options;
}

// Only 1 takes the singular; 0 gets the plural text, as 3 does.
QString MessageLiaisonsCreees(int ANombre) {
  return ANombre == 1 ? LiaisonsCertificatsConfigAdmin_RS_LiaisonCreee.Texte()
                      : LiaisonsCertificatsConfigAdmin_RS_LiaisonsCreees.Texte();
}
