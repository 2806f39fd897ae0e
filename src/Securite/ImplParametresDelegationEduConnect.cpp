/*
 * Keeps the settings of an EduConnect delegation and, inside them, a set of CAS settings aimed at
 * the hub of the chosen deployment environment. The environment is the source from which the hub
 * address is worked out, so the constructor and Deserialiser both end by pushing it into the
 * nested CAS settings. Those nested settings may be absent, and each use of them here tests for
 * null. The binary form carries the environment, while the XML form carries the pilot flag and the
 * declared service addresses.
 */
#include "Securite/ImplParametresDelegationEduConnect.h"

#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Balisage/XMLUtils.h"

namespace {

// The hub's host of each environment.
constexpr QStringView HotesHubEduConnect[] = {u"hub.educonnect.education.gouv.fr",
                                              u"hub-pp.educonnect.education.gouv.fr",
                                              u"hub-dev.educonnect.education.gouv.fr"};

}  // namespace

QString UrlHubEduConnect(TypeEnvironnementDeploiement AEnvironnement) {
  const auto options = OptionsCommunProduits();
  // The test address wins over every environment, even one outside the known range, because it is
  // looked at before the range is checked.
  if (options->HubDelegationAuthentification.urlTestsActives) return options->HubDelegationAuthentification.urlTestHub;
  // The environment indexes HotesHubEduConnect below, so a value past the last one must stop here.
  // The hosts must stay in the order of the enumeration: ED_PreProduction is 1 and takes the
  // second. A new environment needs both a host and a new bound in this test.
  if (AEnvironnement > ED_Developpement) return QString();
  return QStringLiteral("https://") + HotesHubEduConnect[AEnvironnement].toString() + CheminCasHubEduConnect.toString();
}

TParametresDelegationEduConnect::TParametresDelegationEduConnect(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant,
    const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces, TypeEnvironnementDeploiement AEnvironnement)
    : TParametresDelegationAuthentification(AAccesseurEspaces), FEnvironnement(AEnvironnement) {
  FChamps.Protocole = daEduConnect;
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
  // The nested settings come from the factory under the same identifier, name and source. Supports
  // leaves the pointer null when the factory gives nothing that offers the CAS interface.
  FParametresCas = Supports<IParametresDelegationAuthentificationCAS>(
      TFabriqueDelegationAuthentification::InstancierParametres(daCAS, AIdParametres, ANom, AIdSourceIdentifiant));
  MettreAJourParametresCas();
}

void TParametresDelegationEduConnect::DeclarerMetaInfo(const IPtr<IMetaInfoClasse>& AMetaInfo) {
  const auto instanciateur = CreerInterface<TInstanciateurParametresDelegationEduConnect>(StaticClass());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

void TParametresDelegationEduConnect::MettreAJourParametresCas() {
  if (!FParametresCas) return;
  // GetParamAuthCas returns a copy, so the changed record has to be handed back with
  // SetParamAuthCas. Starting from the current record keeps its other fields.
  TypeParamAuthCas param = FParametresCas->GetParamAuthCas();
  param.UrlServeurCas = UrlHubEduConnect(FEnvironnement);
  param.LoginDirect = true;
  FParametresCas->SetParamAuthCas(param);
}

void TParametresDelegationEduConnect::Initialiser(const TGUID& AIdParametres, const QString& ANom,
                                                  const TGUID& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification::Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  // The nested CAS settings must name the same identifier source as the settings that own them.
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(AIdSourceIdentifiant);
}

void TParametresDelegationEduConnect::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur->GetMethodesParametrees()->EcrireValeurTypee(FEnvironnement);
}

void TParametresDelegationEduConnect::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const TypeChampsParametresDelegation avant = FChamps;
  try {
    TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
    // The environment is read last and assigned only if the reading succeeds, so the handler has
    // just FChamps to put back.
    FEnvironnement = AFormateur->GetMethodesParametrees()->LireValeurTypee<TypeEnvironnementDeploiement>();
  } catch (...) {
    FChamps = avant;
    throw;
  }
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(FChamps.IdSourceIdentifiant);
  // The hub address depends on the environment just read. An object created for ED_Production that
  // receives ED_Developpement would otherwise keep the production hub in its CAS settings.
  MettreAJourParametresCas();
}

void TParametresDelegationEduConnect::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The flag is written only when set, and LireXml takes a missing node as false. Neither this
  // node nor the addresses depend on AComplet.
  if (FEstPilote) TXMLUtils::AjouterNoeudTexte(ANoeud, u"Pilote", QStringLiteral("true"));
  for (const QString& url : FUrlsDeServicesDeclarees) TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlServiceDeclaree", url);
}

bool TParametresDelegationEduConnect::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  const bool resultat = TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FEstPilote = TXMLUtils::ValeurBool(ANoeud, u"Pilote", false);
  // The list is emptied before the nodes are added, so reading twice into the same object replaces
  // the addresses: two nodes give two entries, not four.
  FUrlsDeServicesDeclarees.clear();
  for (const TNoeudXml& url : ANoeud.ElementsFils(u"UrlServiceDeclaree")) FUrlsDeServicesDeclarees << url.Texte();
  return resultat;
}

TObject* TInstanciateurParametresDelegationEduConnect::CreerInstance() {
  // ED_Production is only a starting value here, which Deserialiser replaces with the environment
  // from the stream.
  return Creer<TParametresDelegationEduConnect>(TGUID(), QString(), TGUID(), nullptr, ED_Production);
}

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationEduConnect::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  const auto parametres = ::CreerInterface<TParametresDelegationEduConnect>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, FEnvironnement);
  return IPtr<IParametresDelegationAuthentification>(
      static_cast<IParametresDelegationAuthentificationEduConnect*>(parametres.get()));
}
