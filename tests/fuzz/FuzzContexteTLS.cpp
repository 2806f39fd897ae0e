// TLS contexts fed with bytes from the network. The first byte chooses the side (a client receiving a server's
// flight, or a server receiving a client's), whether TLS 1.3 is offered or TLS 1.2 is the highest, and whether
// the older versions are accepted; the rest is cut into pieces (a two-byte length, then that many bytes) handed
// one by one to TraiterDonneesRecues, as a socket delivers them. The server's certificate and key are made once,
// at start; the stores are folders of a temporary folder.

#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/ChiffreurCertificat.h"
#include "Reseau/Certificats/ContexteSecuriteTLS.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QTemporaryDir>

#include <openssl/ssl.h>

#include <cstddef>
#include <cstdint>

namespace {

struct TBanc {
  QTemporaryDir Dossier;
  // [serveur][TLS 1.2 au plus][anciennes versions]
  IPtr<IInfoIdentificationTLS> Identifications[2][2][2];

  TBanc() {
    DefinirRacinesMagasinsCertificats(Dossier.filePath(QStringLiteral("utilisateur")),
                                      Dossier.filePath(QStringLiteral("machine")));
    const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("fuzz"));
    const IPtr<ICertificat> certificat =
        OuvrirPfx(GenererPfxChiffrement(QStringLiteral("serveur.test"), motDePasse, 2048), motDePasse,
                  TypeOptionStockageClesPriveesPfx::oscProcessus, false)
            ->Certificats()
            .first();
    for (int serveur = 0; serveur < 2; ++serveur)
      for (int tls12 = 0; tls12 < 2; ++tls12)
        for (int anciennes = 0; anciennes < 2; ++anciennes) {
          IPtr<IInfoIdentificationTLS> identification =
              serveur ? CreerInfoIdentificationTLSServeur(certificat, anciennes != 0, FlagsContexteServeurTLS)
                      : CreerInfoIdentificationTLSClient(QStringLiteral("serveur.test"), anciennes != 0,
                                                         IPtr<ICertificat>(), FlagsContexteClientTLS);
          if (tls12) SSL_CTX_set_max_proto_version(static_cast<SSL_CTX*>(identification->ParametresTls()), TLS1_2_VERSION);
          Identifications[serveur][tls12][anciennes] = identification;
        }
  }
};

TBanc* banc = nullptr;

}  // namespace

// The key and the trusted roots take longer to make and load than one input may last: made before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  banc = new TBanc;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const uint8_t choix = donnees[0];
  const IPtr<IContexteSecuriteTLS> contexte =
      CreerContexteSecuriteTLS(banc->Identifications[choix & 1][(choix >> 1) & 1][(choix >> 2) & 1]);
  try {
    contexte->Demarrer();
    contexte->ExtraireDonneesAEnvoyer();
    std::size_t position = 1;
    while (position < taille && contexte->GetEtat() != 5) {
      std::size_t longueur = donnees[position++];
      if (position < taille) longueur = (longueur << 8) | donnees[position++];
      longueur = std::min(longueur, taille - position);
      contexte->TraiterDonneesRecues(
          QByteArray(reinterpret_cast<const char*>(donnees + position), static_cast<qsizetype>(longueur)));
      position += longueur;
      contexte->ExtraireDonneesAEnvoyer();
      contexte->ExtraireDonneesDechiffrees();
    }
    if (contexte->GetEtat() == 2) {
      bool ancien = false;
      contexte->DecrireConnexion(ancien);
      contexte->Chiffrer(QByteArray("Coucou"));
      contexte->Fermer();
    }
  } catch (const Exception&) {
  }
  return 0;
}
