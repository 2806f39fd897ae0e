#include "Securite/DeclarationsSecurite.h"

#include "Communication/DelegationAuthentification.h"
#include "Securite/ImplParametresDelegationEduConnect.h"

void DeclarerMetaInfoParametresDelegation() {
  DeclarerMetaInfoDelegationAuthentification();
  TParametresDelegationCas::DeclarerMetaInfoClasse();
  TParametresDelegationEduConnect::DeclarerMetaInfoClasse();
}
