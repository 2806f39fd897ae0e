// The certificate readers: DER bytes, PEM texts and PKCS#12 data (password "secret"), as the console receives them
// from files and peers. The first byte chooses the reader; what reads is then looked at as the console shows it.

#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <cstddef>
#include <cstdint>

namespace {

void Examiner(ICertificat& certificat) {
  certificat.NomSujet(0);
  certificat.NomEmetteur(0);
  certificat.NomsDns();
  certificat.UsagesCle();
  certificat.UsagesEtendus();
  certificat.DebutValidite();
  certificat.FinValidite();
  certificat.NomConvivial();
  certificat.IdentifiantCleSujet();
  certificat.IdentifiantCleAutorite();
  certificat.UrlEmetteur();
  certificat.Encodage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  try {
    switch (donnees[0] % 3) {
      case 0: Examiner(*ChargerCertificatDer(octets)); break;
      case 1: Examiner(*ChargerCertificatPem(octets)); break;
      default: {
        const IPtr<IMagasinCertificats> magasin =
            OuvrirPfx(octets, TypeMotDePasseOffusque::Create(QStringLiteral("secret")),
                      TypeOptionStockageClesPriveesPfx::oscProcessus, false);
        for (const IPtr<ICertificat>& c : magasin->Certificats()) Examiner(*c);
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
