#include "Securite/DeclarationsSecurite.h"

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Securite/ImplParametresDelegationEduConnect.h"
#include "Securite/ImplParametresDelegationOidc.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/ImplParametresDelegationWsFed.h"

void DeclarerMetaInfoParametresDelegation() {
  // Each declaration attaches its instanciator once per registry: a registry finalised and made again (a console
  // started a second time in one process) gets them again.
  TDelegationCASAS::DeclarerMetaInfoClasse();
  TDelegationWsFedAS::DeclarerMetaInfoClasse();
  TDelegationSamlAS::DeclarerMetaInfoClasse();
  TDelegationEduConnectAS::DeclarerMetaInfoClasse();
  TDelegationOidcAS::DeclarerMetaInfoClasse();
  TParametresDelegationCas::DeclarerMetaInfoClasse();
  TParametresDelegationEduConnect::DeclarerMetaInfoClasse();
  TParametresDelegationSaml::DeclarerMetaInfoClasse();
  TParametresDelegationOidc::DeclarerMetaInfoClasse();
  TParametresDelegationWsFed::DeclarerMetaInfoClasse();
}
