/*
 * Words, saves and restores the extraction error that carries two versions, and registers the
 * meta-information of the extraction errors after that of the results.
 */
#include "Application/Fichiers/ErreursExtractionArchive.h"

#include "Objets/DeclarationMetaInfo.h"

QString TErreurExtracteurVersionNonSupportee::GetTexte() {
  return Format(ErreursExtractionArchiveHebergement_RS_ExtracteurArchiveVersionNonSupportee_SS,
                {FVersionGeneration.EnChaine(QStringLiteral(".")), FVersionHebergee.EnChaine(QStringLiteral("."))});
}

void TErreurExtracteurVersionNonSupportee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  FVersionGeneration.Serialiser(formateur);
  FVersionHebergee.Serialiser(formateur);
}

// Reads in the order Serialiser writes: the base result, the generation version, then the hosted
// version. A change to one method needs the same change in the other, or a version is read from
// the wrong place.
void TErreurExtracteurVersionNonSupportee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  FVersionGeneration.Deserialiser(formateur);
  FVersionHebergee.Deserialiser(formateur);
}

void DeclarerMetaInfoErreursExtractionArchive() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoResultats();
    TErreurExtracteurArchiveInconnu::DeclarerMetaInfoClasse();
    TErreurExtracteurArchiveIdent::DeclarerMetaInfoClasse();
    TErreurExtracteurArchiveNumeroHebergement::DeclarerMetaInfoClasse();
    TErreurExtracteurVersionNonSupportee::DeclarerMetaInfoClasse();
  });
}
