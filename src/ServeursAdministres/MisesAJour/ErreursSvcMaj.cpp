/*
 * Gives the update service's errors their French text and their serialised form, and registers
 * their classes. Each Serialiser writes the TErreur part and then the class's own fields, and its
 * Deserialiser reads them back in that order, so the two must change together. GetTexte builds the
 * message from those fields on demand.
 */
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"

#include "Objets/DeclarationMetaInfo.h"
#include "ServeursAdministres/MisesAJour/EvenementsSvcMaj.h"

// Generates the three methods of an error with one text field: the base part comes first in both
// directions, and FValeur fills the single %s of ATexte.
#define ORQ_DEFINIR_ERREUR_SVC_MAJ_TEXTE(TNom, ATexte)                                             \
  QString TNom::GetTexte() { return Format(ATexte, {FValeur}); }                                   \
  void TNom::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {         \
    TErreur::Serialiser(AFormateur, AFormat);                                                      \
    AFormateur->EcrireChaine(FValeur);                                                             \
  }                                                                                                \
  void TNom::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {       \
    TErreur::Deserialiser(AFormateur, AFormat);                                                    \
    FValeur = AFormateur->LireChaine();                                                            \
  }

ORQ_DEFINIR_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurVersionInexistante, ErreursSvcMaj_RS_VersionIncorrecte_S)
ORQ_DEFINIR_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurVersionEnCours, ErreursSvcMaj_RS_VersionEnCours_S)
ORQ_DEFINIR_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurFichierNonSigne, ErreursSvcMaj_RS_FichierNonSigne)
ORQ_DEFINIR_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurInstallation, ErreursSvcMaj_RS_ErreurInstallation)

QString TSvcMajErreurConnecWinHttp::GetTexte() {
  // A temporary event is built from the code just for its message, so the error and the journal
  // say the same thing and the wording is kept in one place.
  const auto evenement = CreerInterface<TEvenementErrConnecWinHttp>(FCodeErreur);
  return evenement->GetMessage();
}

void TSvcMajErreurConnecWinHttp::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(FCodeErreur);
}

void TSvcMajErreurConnecWinHttp::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FCodeErreur = AFormateur->LireInteger();
}

QString TSvcMajErreurPlaceDisqueInsuffisante::GetTexte() {
  // The sentence takes the drive first, the reverse of the serialised order: with 120 and C: it
  // reads "sur le lecteur C: est insuffisante (120 Mo restants)".
  return Format(ErreursSvcMaj_RS_EspaceDisqueInsuffisant_SD, {FLecteur, FPlaceRestanteMo});
}

void TSvcMajErreurPlaceDisqueInsuffisante::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(FPlaceRestanteMo);
  AFormateur->EcrireChaine(FLecteur);
}

void TSvcMajErreurPlaceDisqueInsuffisante::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  // The number must be read before the text, as written; swapping the two would shift the reading
  // of the stream.
  FPlaceRestanteMo = AFormateur->LireInteger();
  FLecteur = AFormateur->LireChaine();
}

QString TSvcMajErreurTypeMimeNonValide::GetTexte() { return Format(ErreursSvcMaj_RS_TypeMimeNonValide, {FTypeMime}); }

void TSvcMajErreurTypeMimeNonValide::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireChaine(FTypeMime);
  // The content travels with the error for GetContenuReponse; the message shows just the type.
  AFormateur->EcrireChaine(FContenuReponse);
}

void TSvcMajErreurTypeMimeNonValide::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FTypeMime = AFormateur->LireChaine();
  FContenuReponse = AFormateur->LireChaine();
}

// To be called before such errors are read back by name. Repeated calls are harmless, as the
// declarations run once.
void DeclarerMetaInfoErreursSvcMaj() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    // The results' own declarations come before the classes derived from them.
    DeclarerMetaInfoResultats();
    TSvcMajErreurVersionInexistante::DeclarerMetaInfoClasse();
    TSvcMajErreurVersionEnCours::DeclarerMetaInfoClasse();
    TSvcMajErreurConnecWinHttp::DeclarerMetaInfoClasse();
    TSvcMajErreurPlaceDisqueInsuffisante::DeclarerMetaInfoClasse();
    TSvcMajErreurTypeMimeNonValide::DeclarerMetaInfoClasse();
    TSvcMajErreurFichierNonSigne::DeclarerMetaInfoClasse();
    TSvcMajErreurInstallation::DeclarerMetaInfoClasse();
    TSvcMajErreurSignature::DeclarerMetaInfoClasse();
  });
  // Outside the guarded block because this function has its own guard.
  DeclarerMetaInfoEvenementsSvcMaj();
}
