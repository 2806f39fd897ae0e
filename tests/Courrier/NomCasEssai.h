#pragma once
// Readable names for the cases of a parameterised test: the case's text with its accents dropped and every other
// sign made "_", then its index so that two texts alike in letters stay apart ("x_pdf_0", "vide_3").

#include <QString>
#include <gtest/gtest.h>

#include <string>

inline std::string NomCasEssai(const QString& ATexte, size_t AIndex) {
  std::string nom;
  for (const QChar c : ATexte.normalized(QString::NormalizationForm_D)) {
    if (c.isMark()) continue;
    const bool lettre = c.unicode() < 128 && c.isLetterOrNumber();
    if (lettre) {
      nom += static_cast<char>(c.unicode());
    } else if (!nom.empty() && nom.back() != '_') {
      nom += '_';
    }
    if (nom.size() >= 40) break;
  }
  while (!nom.empty() && nom.back() == '_') nom.pop_back();
  if (nom.empty()) nom = "vide";
  return nom + '_' + std::to_string(AIndex);
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases whose member AMembre holds the text to name them by.
#define ORQ_NOMS_CAS(TypeCas, AMembre) \
  [](const ::testing::TestParamInfo<TypeCas>& AInfo) { return NomCasEssai(AInfo.param.AMembre, AInfo.index); }
