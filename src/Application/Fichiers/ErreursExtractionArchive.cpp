#include "Application/Fichiers/ErreursExtractionArchive.h"

#include <mutex>

QString TErreurExtracteurVersionNonSupportee::GetTexte() {
  return Format(ErreursExtractionArchiveHebergement_RS_ExtracteurArchiveVersionNonSupportee_SS,
                {FVersionGeneration.EnChaine(QStringLiteral(".")), FVersionHebergee.EnChaine(QStringLiteral("."))});
}

void TErreurExtracteurVersionNonSupportee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  FVersionGeneration.Serialiser(formateur);
  FVersionHebergee.Serialiser(formateur);
}

void TErreurExtracteurVersionNonSupportee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  FVersionGeneration.Deserialiser(formateur);
  FVersionHebergee.Deserialiser(formateur);
}

void DeclarerMetaInfoErreursExtractionArchive() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    DeclarerMetaInfoResultats();
    TErreurExtracteurArchiveInconnu::DeclarerMetaInfoClasse();
    TErreurExtracteurArchiveIdent::DeclarerMetaInfoClasse();
    TErreurExtracteurArchiveNumeroHebergement::DeclarerMetaInfoClasse();
    TErreurExtracteurVersionNonSupportee::DeclarerMetaInfoClasse();
  });
}
