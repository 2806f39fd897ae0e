// The PDF finishing module: the one user of the PDF library, compiled as C++17 (the library's headers do not build
// as C++20 with every compiler) into a shared object that the program opens when it first finishes a PDF.

#include "Impression/FinitionPDF/ModuleFinitionPDF.h"

#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

namespace {

void RemplirInformations(QPDF& APdf, const TParametresFinitionPDF& AFinition) {
  QPDFObjectHandle bande = APdf.getTrailer();
  QPDFObjectHandle info = bande.getKey("/Info");
  if (!info.isDictionary()) {
    info = APdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    bande.replaceKey("/Info", info);
  }
  if (*AFinition.Auteur != '\0') info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(AFinition.Auteur));
  if (*AFinition.Producteur != '\0')
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(AFinition.Producteur));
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

int OrqVersionModuleFinitionPDF() { return VersionModuleFinitionPDF; }

bool OrqFinirPDF(const char* APdf, size_t ATaille, const TParametresFinitionPDF* AParametres,
                 TRecepteurFinitionPDF ARecepteur, void* AContexte) {
  try {
    const TParametresFinitionPDF& finition = *AParametres;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("rapport.pdf", APdf, ATaille);
    RemplirInformations(pdf, finition);
    if (finition.EncodageHexadecimal) EncoderEnHexadecimal(pdf);
    QPDFWriter ecrivain(pdf);
    ecrivain.setOutputMemory();
    if (finition.EncodageHexadecimal) {
      // The hexadecimal layer stays as written: no stream is decoded or compressed again.
      ecrivain.setDecodeLevel(qpdf_dl_none);
      ecrivain.setCompressStreams(false);
      ecrivain.setObjectStreamMode(qpdf_o_disable);
    }
    if (finition.Proteger)
      ecrivain.setR6EncryptionParameters(finition.MotDePasseUtilisateur, finition.MotDePasseProprietaire,
                                         /*accessibilite*/ true, /*extraction*/ false, /*assemblage*/ false,
                                         /*annotations*/ false, /*formulaires*/ false, /*modification*/ finition.Modifiable,
                                         finition.Imprimable ? qpdf_r3p_full : qpdf_r3p_none, /*metadonnees*/ true);
    ecrivain.write();
    const std::shared_ptr<Buffer> tampon = ecrivain.getBufferSharedPointer();
    ARecepteur(AContexte, reinterpret_cast<const char*>(tampon->getBuffer()), tampon->getSize());
    return true;
  } catch (...) {
    // The receiver's own failure (no memory for the copy) as the library's: the PDF is not finished.
    return false;
  }
}
