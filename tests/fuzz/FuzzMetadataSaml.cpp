// What an identity provider publishes and a server sends about a SAML delegation: the provider's metadata read
// as a document (signed or not), and the SAML settings read from XML or from formatter bytes. The first byte
// chooses the reader; settings read in part are written again.

#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/InterpreteurMetadataSaml.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

IPtr<TParametresDelegationSaml> SamlFuzz() {
  return CreerInterface<TParametresDelegationSaml>(TGUID(), QString(), TGUID(), nullptr);
}

void Reecrire(TParametresDelegationSaml* AParametres) {
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"Delegation");
  AParametres->EcrireXml(document->Racine(), true);
  AParametres->AlimenterMetadata(document->Racine(), nullptr);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  TBinaryFormatter formateur(QStringConverter::Utf8, &tampon, false);
  AParametres->Serialiser(formateur.CommeIFormatter(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille < 1) return 0;
  const uint8_t choix = donnees[0];
  QByteArray octets(reinterpret_cast<const char*>(donnees + 1), static_cast<qsizetype>(taille - 1));
  switch (choix % 3) {
    case 0: {
      // Never raises; an error comes with its reason.
      // The high bit: a signature is expected, as after a signed reading.
      TConfianceMetadata confiance;
      confiance.SignatureAttendue = (choix & 0x80) != 0;
      const TResultatInterpretation resultat = TInterpreteurMetadataSaml::InterpreterOctets(octets, confiance);
      // A document read while a signature was expected is a signed one.
      if (confiance.SignatureAttendue && resultat.ServeurWsFedContacte == scs_Contacte && !resultat.Authentification.Signe)
        std::abort();
      if (resultat.ServeurWsFedContacte == scs_Erreur && resultat.Raison.isEmpty()) std::abort();
      if (resultat.ServeurWsFedContacte != scs_Erreur && resultat.ServeurWsFedContacte != scs_Contacte) std::abort();
      break;
    }
    case 1: {
      const auto saml = SamlFuzz();
      try {
        const auto document = TDocumentXml::Charger(octets);
        saml->LireXml(document->Racine(), 3);
      } catch (const Exception&) {
      }
      Reecrire(saml.get());
      break;
    }
    default: {
      const auto saml = SamlFuzz();
      QBuffer tampon(&octets);
      tampon.open(QIODevice::ReadOnly);
      TBinaryFormatter formateur(QStringConverter::Utf8, &tampon, false);
      try {
        saml->Deserialiser(formateur.CommeIFormatter(), nullptr);
      } catch (const Exception&) {
      }
      Reecrire(saml.get());
      break;
    }
  }
  return 0;
}
