// What an identity provider publishes and a server sends about a WS-Federation delegation: the provider's
// federation metadata read as a document (signed or not), the WS-Federation record read from XML, and the settings
// read from formatter bytes (which carry the record as an XML text). The first byte chooses the reader; what was
// read is written again.

#include "Securite/ImplParametresDelegationWsFed.h"
#include "Securite/InterpreteurMetadataWsFed.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

IPtr<TParametresDelegationWsFed> WsFedFuzz() {
  return CreerInterface<TParametresDelegationWsFed>(TGUID(), QString(), TGUID(), nullptr);
}

void ReecrireWsFed(TParametresDelegationWsFed* AParametres) {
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
      const auto resultat = TInterpreteurMetadataWsFed::InterpreterOctets(octets, confiance);
      // A document read while a signature was expected is a signed one.
      if (confiance.SignatureAttendue && resultat.ServeurWsFedContacte == scs_Contacte && !resultat.Authentification.Signe)
        std::abort();
      if (resultat.ServeurWsFedContacte == scs_Erreur && resultat.Raison.isEmpty()) std::abort();
      if (resultat.ServeurWsFedContacte != scs_Erreur && resultat.ServeurWsFedContacte != scs_Contacte) std::abort();
      break;
    }
    case 1: {
      const auto wsFed = WsFedFuzz();
      try {
        const auto document = TDocumentXml::Charger(octets);
        TypeParamAuthWsFed param;
        param.LireDepuisNoeud(document->Racine());
        wsFed->SetParamAuthWsFed(param);
        wsFed->LireXml(document->Racine(), 2);
      } catch (const Exception&) {
      }
      ReecrireWsFed(wsFed.get());
      break;
    }
    default: {
      const auto wsFed = WsFedFuzz();
      QBuffer tampon(&octets);
      tampon.open(QIODevice::ReadOnly);
      TBinaryFormatter formateur(QStringConverter::Utf8, &tampon, false);
      try {
        wsFed->Deserialiser(formateur.CommeIFormatter(), nullptr);
      } catch (const Exception&) {
      }
      ReecrireWsFed(wsFed.get());
      break;
    }
  }
  return 0;
}
