// The delegation settings that a server or a file gives: the XML readers of the common settings, of the CAS and
// EduConnect settings, of the CAS record and of the first-connection recognition (in the versions the documents
// carry), and the binary forms of the CAS and EduConnect settings read from formatter bytes. The first byte chooses
// the reader; a reading that fails must leave the settings usable: they are written again after it.

#include "Securite/ImplParametresDelegationEduConnect.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

IPtr<TParametresDelegationCas> CasFuzz() {
  return CreerInterface<TParametresDelegationCas>(TGUID(), QString(), TGUID(), nullptr);
}
IPtr<TParametresDelegationEduConnect> EduConnectFuzz() {
  return CreerInterface<TParametresDelegationEduConnect>(TGUID(), QString(), TGUID(), nullptr, ED_Production);
}

// The settings written again, as the console would send or save them.
void Reecrire(TParametresDelegationAuthentification* AParametres) {
  const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"Delegation");
  AParametres->EcrireXml(document->Racine(), true);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  TBinaryFormatter formateur(QStringConverter::Utf8, &tampon, false);
  AParametres->Serialiser(formateur.CommeIFormatter(), nullptr);
}

void LireXml(uint8_t AChoix, const QByteArray& AOctets) {
  const auto document = TDocumentXml::Charger(AOctets);
  const TNoeudXml racine = document->Racine();
  const int32_t version = 2 + (AChoix >> 4) % 2;
  switch (AChoix % 5) {
    case 0: {
      const auto cas = CasFuzz();
      try {
        cas->LireXml(racine, version);
      } catch (const Exception&) {
      }
      Reecrire(cas.get());
      break;
    }
    case 1: {
      const auto eduConnect = EduConnectFuzz();
      try {
        eduConnect->LireXml(racine, version);
      } catch (const Exception&) {
      }
      Reecrire(eduConnect.get());
      break;
    }
    case 2: {
      TypeParamAuthCas param;
      param.LireDepuisNoeud(racine);
      param.GetUrlLogin(param.UrlLoginCas, QStringLiteral("/"));
      param.GetUrlValidation(param.UrlServeurCas, QStringLiteral("/"), QStringLiteral("/samlValidate?TARGET="),
                             param.AttributLogin);
      param.EstComplet();
      param.Normaliser();
      break;
    }
    case 3: {
      const auto reconnaissance = CreerInterface<TReconnaissancePremiereConnexion>();
      reconnaissance->LireXml(racine);
      reconnaissance->GetProfilsParValeur();
      const auto sortie = TXMLUtils::NouveauDocumentAvecRacine(u"R");
      reconnaissance->EcrireXml(sortie->Racine());
      break;
    }
    default: {
      const auto base = CreerInterface<TParametresDelegationAuthentification>(nullptr);
      try {
        base->LireXml(racine, version);
      } catch (const Exception&) {
      }
      Reecrire(base.get());
      break;
    }
  }
}

void LireBinaire(uint8_t AChoix, const QByteArray& AOctets) {
  QByteArray octets = AOctets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  TBinaryFormatter formateur(QStringConverter::Utf8, &tampon, false);
  switch (AChoix % 3) {
    case 0: {
      const auto cas = CasFuzz();
      try {
        cas->Deserialiser(formateur.CommeIFormatter(), nullptr);
      } catch (const Exception&) {
      }
      Reecrire(cas.get());
      break;
    }
    case 1: {
      const auto eduConnect = EduConnectFuzz();
      try {
        eduConnect->Deserialiser(formateur.CommeIFormatter(), nullptr);
      } catch (const Exception&) {
      }
      Reecrire(eduConnect.get());
      break;
    }
    default: {
      const auto reconnaissance = CreerInterface<TReconnaissancePremiereConnexion>();
      try {
        reconnaissance->Deserialiser(formateur.CommeIFormatter(), nullptr);
      } catch (const Exception&) {
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille < 1) return 0;
  const uint8_t choix = donnees[0];
  const QByteArray octets(reinterpret_cast<const char*>(donnees + 1), static_cast<qsizetype>(taille - 1));
  try {
    if (choix & 0x80)
      LireBinaire(choix, octets);
    else
      LireXml(choix, octets);
  } catch (const Exception&) {
  }
  return 0;
}
