// The finishing of a PDF (document information, protection, hexadecimal streams) over bytes that may not be the
// PDF Qt wrote. The first byte chooses the finishing: bit 0 protects, bit 1 encodes the streams in hexadecimal, bit
// 2 allows printing; the rest is the PDF. A PDF finished without protection must read and finish again.

#include "Impression/ProtectionPDF.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The finishing's module is opened before the fuzzing starts: the fuzzer counts the coverage of the modules loaded
// by then, and a module opened at the first input would fuzz blind.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QByteArray fini;
  if (FinirPDF(QByteArray(), TFinitionPDF{}, fini)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0 || taille > 200000) return 0;
  const QByteArray pdf(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  TFinitionPDF finition;
  finition.Auteur = QStringLiteral("Talmeo");
  finition.Producteur = QStringLiteral("Talmeo");
  finition.Proteger = (donnees[0] & 1) != 0;
  finition.EncodageHexadecimal = (donnees[0] & 2) != 0;
  finition.Imprimable = (donnees[0] & 4) != 0;
  finition.MotDePasseUtilisateur = QStringLiteral("clé");
  QByteArray fini;
  if (!FinirPDF(pdf, finition, fini)) {
    if (!fini.isEmpty()) std::abort();
    return 0;
  }
  if (fini.isEmpty()) std::abort();
  if (!finition.Proteger) {
    QByteArray encore;
    finition.EncodageHexadecimal = false;
    if (!FinirPDF(fini, finition, encore)) std::abort();
  }
  return 0;
}
