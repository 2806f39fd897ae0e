#include "Impression/ProtectionPDF.h"

#include <QRandomGenerator>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

namespace {

QPDFObjectHandle TexteUnicode(const QString& ATexte) {
  return QPDFObjectHandle::newUnicodeString(ATexte.toUtf8().toStdString());
}

void RemplirInformations(QPDF& APdf, const TFinitionPDF& AFinition) {
  QPDFObjectHandle bande = APdf.getTrailer();
  QPDFObjectHandle info = bande.getKey("/Info");
  if (!info.isDictionary()) {
    info = APdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    bande.replaceKey("/Info", info);
  }
  if (!AFinition.Auteur.isEmpty()) info.replaceKey("/Author", TexteUnicode(AFinition.Auteur));
  if (!AFinition.Producteur.isEmpty()) info.replaceKey("/Producer", TexteUnicode(AFinition.Producteur));
}

// Each stream keeps its data and filters, under one more hexadecimal layer.
void EncoderEnHexadecimal(QPDF& APdf) {
  static const char chiffres[] = "0123456789ABCDEF";
  for (QPDFObjectHandle objet : APdf.getAllObjects()) {
    if (!objet.isStream()) continue;
    QPDFObjectHandle dictionnaire = objet.getDict();
    const std::shared_ptr<Buffer> brut = objet.getRawStreamData();
    std::string hexa;
    hexa.reserve(brut->getSize() * 2 + 1);
    const unsigned char* octets = brut->getBuffer();
    for (size_t i = 0; i < brut->getSize(); ++i) {
      hexa += chiffres[octets[i] >> 4];
      hexa += chiffres[octets[i] & 0x0F];
    }
    hexa += '>';
    QPDFObjectHandle filtres = QPDFObjectHandle::newArray();
    filtres.appendItem(QPDFObjectHandle::newName("/ASCIIHexDecode"));
    QPDFObjectHandle parametres = QPDFObjectHandle::newArray();
    parametres.appendItem(QPDFObjectHandle::newNull());
    QPDFObjectHandle anciensFiltres = dictionnaire.getKey("/Filter");
    QPDFObjectHandle anciensParametres = dictionnaire.getKey("/DecodeParms");
    if (anciensFiltres.isName()) {
      filtres.appendItem(anciensFiltres);
      parametres.appendItem(anciensParametres.isDictionary() ? anciensParametres : QPDFObjectHandle::newNull());
    } else if (anciensFiltres.isArray()) {
      for (int i = 0; i < anciensFiltres.getArrayNItems(); ++i) {
        filtres.appendItem(anciensFiltres.getArrayItem(i));
        parametres.appendItem(anciensParametres.isArray() && i < anciensParametres.getArrayNItems()
                                  ? anciensParametres.getArrayItem(i)
                                  : QPDFObjectHandle::newNull());
      }
    }
    objet.replaceStreamData(hexa, filtres, parametres);
  }
}

}  // namespace

QString MotDePasseProprietairePDF() {
  static const QString alphabet = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
  QString motDePasse;
  for (int i = 0; i < 10; ++i)
    motDePasse += alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))];
  return motDePasse;
}

bool FinirPDF(const QByteArray& APdf, const TFinitionPDF& AFinition, QByteArray& ASortie) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("rapport.pdf", APdf.constData(), static_cast<size_t>(APdf.size()));
    RemplirInformations(pdf, AFinition);
    if (AFinition.EncodageHexadecimal) EncoderEnHexadecimal(pdf);
    QPDFWriter ecrivain(pdf);
    ecrivain.setOutputMemory();
    if (AFinition.EncodageHexadecimal) {
      // The hexadecimal layer stays as written: no stream is decoded or compressed again.
      ecrivain.setDecodeLevel(qpdf_dl_none);
      ecrivain.setCompressStreams(false);
      ecrivain.setObjectStreamMode(qpdf_o_disable);
    }
    if (AFinition.Proteger) {
      // The owner password is never kept, and never the user password.
      QString proprietaire = AFinition.MotDePasseProprietaire;
      while (proprietaire.isEmpty() || proprietaire == AFinition.MotDePasseUtilisateur)
        proprietaire = MotDePasseProprietairePDF();
      ecrivain.setR6EncryptionParameters(AFinition.MotDePasseUtilisateur.toUtf8().constData(),
                                         proprietaire.toUtf8().constData(),
                                         /*accessibilite*/ true, /*extraction*/ false, /*assemblage*/ false,
                                         /*annotations*/ false, /*formulaires*/ false, /*modification*/ AFinition.Modifiable,
                                         AFinition.Imprimable ? qpdf_r3p_full : qpdf_r3p_none, /*metadonnees*/ true);
    }
    ecrivain.write();
    const std::shared_ptr<Buffer> tampon = ecrivain.getBufferSharedPointer();
    ASortie = QByteArray(reinterpret_cast<const char*>(tampon->getBuffer()), static_cast<qsizetype>(tampon->getSize()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
