/*
 * Supplies the refusals' declaration, the service description with its call options, and the
 * decoder that splits a login answer into a 5-byte header and the secret.
 */
#include "Communication/Authentification/ServiceASAuthentification.h"

#include "Objets/DeclarationMetaInfo.h"

#include <QtEndian>

void ESANonAutorise::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  // Must follow the base call, which reads the inherited content: the fixed text then replaces any
  // message read.
  SetMessage(ServiceASAuthentification_RS_DroitsInsuffisants);
}

void DeclarerMetaInfoServiceASAuthentification() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    ESANonAutorise::DeclarerMetaInfoClasse();
    ESAEchecAuthentification::DeclarerMetaInfoClasse();
  });
}

IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentification() {
  return IPtr<IInfoServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceASAuthentification>(OptionsAppelServiceASAuthentification));
}

bool LireReponseAuthentification(const QByteArray& ADonnees, TypeReponseAuthentificationASUtilisateur& AReponse) {
  // Tested before AReponse is touched, so a short answer leaves it unchanged.
  if (ADonnees.size() < 5) return false;
  // Bytes 01 02 00 00 give user 513 (1 + 2 * 256).
  AReponse.IdentUtilisateur = qFromLittleEndian<uint32_t>(ADonnees.constData());
  AReponse.NecessiteCreationSuperAdministrateur = ADonnees.at(4) != 0;
  AReponse.SecretChiffrement = ADonnees.mid(5);
  return true;
}
