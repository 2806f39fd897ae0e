/*
 * Simulates in memory a server's administration of delegated authentication, for tests that script
 * a state and then read what happened to it. The services work on one TEtatDelegationsEssai,
 * reached through FEtat: protocols hold configurations, configurations hold the settings of their
 * protocol, and the id in Description is the key that links calls to them. Changing calls are
 * written to Appels first, then refused if Refus is set, and only then applied, so a refused call
 * is visible but has no effect. Plain reads skip that refusal. The state comes from the built-in
 * defaults, which a JSON scenario may replace in part, and ServirDelegationsEssai then puts the
 * services over it on the test server.
 */
#include "ServeurEssai/ServicesDelegationsEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"
#include "ServeurEssai/ServiceIntegrationSamlEssai.h"

#include <QJsonArray>

#include <cstdio>

namespace serveur_essai {

using namespace Qt::StringLiterals;

namespace {

// Gives the enumerator's name as the type information knows it, so that the lines kept in Appels
// name a protocol rather than show its number.
QString NomProtocoleEssai(TypeDelegationAuthentification AProtocole) {
  return TypeInfo<TypeDelegationAuthentification>()->NomValeur(AProtocole);
}

// The description that GetInfos sends for a protocol, of the class of its protocol.
IPtr<IDelegationAuthentificationAS> DescriptionAS(const TProtocoleDelegationEssai& AProtocole) {
  // Only the Description of a configuration goes into the list. Its detailed settings (Cas, WsFed,
  // Saml and so on) stay in the state and are fetched one id at a time through the Recuperer…
  // methods.
  TypeContenuDelegationAS contenu;
  contenu.Affectations = AProtocole.Affectations;
  // The two flags have neutral names in the content: the first carries whether configurations can
  // be added, the second whether the protocol handles a forced entity id.
  contenu.PremierIndicateur = AProtocole.AjoutPossible;
  contenu.SecondIndicateur = AProtocole.GereEntityIdForce;
  for (const TConfigurationDelegationEssai& configuration : AProtocole.Configurations)
    contenu.Parametres << configuration.Description;
  // The concrete class matters to the receiver, which tells protocols apart by the interface it
  // gets. Each case casts to the protocol's own interface before going up to the common one.
  // EduConnect and OIDC are built without the protocol text.
  switch (AProtocole.Affectations.Protocole) {
    case daCAS:
      return IPtr<IDelegationAuthentificationAS>(
          static_cast<IDelegationCASAS*>(CreerInterface<TDelegationCASAS>(contenu, AProtocole.TexteProtocole).get()));
    case daWsFed:
      return IPtr<IDelegationAuthentificationAS>(static_cast<IDelegationWsFedAS*>(
          CreerInterface<TDelegationWsFedAS>(contenu, AProtocole.TexteProtocole).get()));
    case daSAML:
      return IPtr<IDelegationAuthentificationAS>(static_cast<IDelegationSamlAS*>(
          CreerInterface<TDelegationSamlAS>(contenu, AProtocole.TexteProtocole).get()));
    case daEduConnect:
      return IPtr<IDelegationAuthentificationAS>(
          static_cast<IDelegationEduConnectAS*>(CreerInterface<TDelegationEduConnectAS>(contenu).get()));
    case daOidc:
      return IPtr<IDelegationAuthentificationAS>(
          static_cast<IDelegationOidcAS*>(CreerInterface<TDelegationOidcAS>(contenu).get()));
    case daAucune:
      break;
  }
  // Reached for daAucune, and for a value outside the cases: a description with no
  // protocol-specific interface.
  return IPtr<IDelegationAuthentificationAS>(CreerInterface<TDelegationAuthentificationAS>(contenu).get());
}

// Builds a configuration with a fresh id and the default recognition settings. As the id is drawn
// on each call, two states built the same way have different ids: a test must read them from the
// state or from GetInfos, not keep them from an earlier run.
TConfigurationDelegationEssai ConfigurationEssai(const QString& ANom, const QString& AUrlDeService) {
  TConfigurationDelegationEssai configuration;
  configuration.Description.IdParametres = TGUID::Nouveau();
  configuration.Description.Nom = ANom;
  configuration.UrlDeService = AUrlDeService;
  configuration.Reconnaissance.NomsAttributs = NomsAttributsParDefaut();
  configuration.Reconnaissance.FiltresCategories = FiltresCategoriesParDefaut();
  return configuration;
}

// Builds a protocol without configurations. The modes and spaces given here are what the protocol
// accepts; those of a configuration are set apart, in its own Description.
TProtocoleDelegationEssai ProtocoleEssai(TypeDelegationAuthentification AProtocole, TypeModesDeLogin AModes,
                                         std::initializer_list<TypeOrdinalEspace> AEspaces, bool AAjout,
                                         bool AEntityId) {
  TProtocoleDelegationEssai protocole;
  protocole.Affectations.Protocole = AProtocole;
  protocole.Affectations.ModesDeLogin = AModes;
  for (const TypeOrdinalEspace espace : AEspaces) protocole.Affectations.Espaces.Inclure(espace);
  protocole.AjoutPossible = AAjout;
  protocole.GereEntityIdForce = AEntityId;
  protocole.TexteProtocole = LibelleDelegationAuthentification(AProtocole);
  return protocole;
}

// Reads a set of login modes from their enumerator names. A missing member or one that is not an
// array gives an empty set, since toArray() is then empty, but a name the type does not know stops
// the scenario with an error.
TypeModesDeLogin ModesDeJson(const QJsonValue& AValeur) {
  TypeModesDeLogin modes;
  for (const QJsonValue& mode : AValeur.toArray()) {
    const int64_t ordinal = TypeInfo<TypeModeDeLogin>()->ValeurNom(mode.toString());
    if (ordinal < 0) throw Exception(QStringLiteral("Mode de login du scénario inconnu : ") + mode.toString());
    modes.Inclure(static_cast<TypeModeDeLogin>(ordinal));
  }
  return modes;
}

TypeOrdinauxEspaces EspacesDeJson(const QJsonValue& AValeur) {
  TypeOrdinauxEspaces espaces;
  for (const QJsonValue& espace : AValeur.toArray()) {
    // The default of -1 turns an element that is not a whole number, such as "3" in quotes or 1.5,
    // into a refused value. 0 and 255 pass, 256 does not.
    const int ordinal = espace.toInt(-1);
    if (ordinal < 0 || ordinal > 255) throw Exception(QStringLiteral("Espace du scénario illisible."));
    espaces.Inclure(static_cast<TypeOrdinalEspace>(ordinal));
  }
  return espaces;
}

// The CAS settings of a workspace model: its server's address, the default identification.
TypeParametresCas ModeleCasEssai(const TypeModeleConfigENT& AModele, const QString& AUrlServeurCas) {
  // The model's number is stored in ParamAuthCas.IDModeleConfig, which is the key
  // GetModeleConfigurationCas and EstUnModeleCasPersonnalise search by. The recognition settings
  // are the same defaults as in ConfigurationEssai, so an untouched configuration compares equal
  // to its model on that point.
  TypeParametresCas parametres;
  parametres.Nom = AModele.Libelle;
  parametres.ParamAuthCas.IDModeleConfig = AModele.IDModeleConfig;
  parametres.ParamAuthCas.UrlServeurCas = AUrlServeurCas;
  parametres.PremierReconnaissance.NomsAttributs = NomsAttributsParDefaut();
  parametres.PremierReconnaissance.FiltresCategories = FiltresCategoriesParDefaut();
  return parametres;
}

// Handles two independent members: "modeles" replaces the list of models, "modelesDesJeux"
// attaches configurations to models by name. The second searches AEtat.Protocoles, so the
// protocols must already be in place when this is called.
void AppliquerModelesScenario(const QJsonObject& ADelegations, TEtatDelegationsEssai& AEtat) {
  // Without the member the default models stay; with an empty array no model is left. The
  // description list and the CAS settings list are cleared and filled together, so that a number
  // found in one has its counterpart in the other.
  if (ADelegations.contains(u"modeles"_s)) {
    AEtat.Modeles.Modeles.clear();
    AEtat.ModelesCas.clear();
    for (const QJsonValue& valeur : ADelegations.value(u"modeles"_s).toArray()) {
      const QJsonObject m = valeur.toObject();
      const int numero = m.value(u"numero"_s).toInt(-1);
      // 0 is refused as well as a missing or fractional number: it is reserved for the manual
      // configuration, which GetModeleConfigurationCas answers without searching the models.
      if (numero <= 0) throw Exception(QStringLiteral("Numéro de modèle du scénario illisible."));
      const TypeModeleConfigENT modele{static_cast<uint32_t>(numero), m.value(u"libelle"_s).toString(),
                                       m.value(u"description"_s).toString(), m.value(u"documentation"_s).toString(),
                                       m.value(u"domaine"_s).toString()};
      AEtat.Modeles.Modeles << modele;
      AEtat.ModelesCas << ModeleCasEssai(modele, m.value(u"urlServeurCas"_s).toString());
    }
  }
  for (const QJsonValue& valeur : ADelegations.value(u"modelesDesJeux"_s).toArray()) {
    const QJsonObject j = valeur.toObject();
    // The search does not stop at the first hit: if several configurations, even of different
    // protocols, share the name, they all get the model. A name that matches none is an error, so
    // a typing mistake in a scenario does not pass unnoticed.
    bool trouve = false;
    for (TProtocoleDelegationEssai& protocole : AEtat.Protocoles)
      for (TConfigurationDelegationEssai& configuration : protocole.Configurations)
        if (configuration.Description.Nom == j.value(u"nom"_s).toString()) {
          // A missing "modele" gives 0, the manual configuration.
          configuration.Cas.IDModeleConfig = static_cast<uint32_t>(j.value(u"modele"_s).toInt());
          configuration.Cas.ModelePersonnalisee = j.value(u"personnalise"_s).toBool();
          trouve = true;
        }
    if (!trouve) throw Exception(QStringLiteral("Jeu du scénario inconnu : ") + j.value(u"nom"_s).toString());
  }
}

}  // namespace

// Returns the first protocol of that kind, or null. The pointer leads into the list itself, so
// changes made through it are changes of the state; it must not be kept across an addition to or a
// removal from Protocoles.
TProtocoleDelegationEssai* TEtatDelegationsEssai::Protocole(TypeDelegationAuthentification AProtocole) {
  for (TProtocoleDelegationEssai& protocole : Protocoles)
    if (protocole.Affectations.Protocole == AProtocole) return &protocole;
  return nullptr;
}

// Searches the configurations of all protocols, since an id alone does not say which one it
// belongs to. Null when no configuration has it. The pointer is valid only until the lists change.
TConfigurationDelegationEssai* TEtatDelegationsEssai::Configuration(const TGUID& AIdParametres) {
  for (TProtocoleDelegationEssai& protocole : Protocoles)
    for (TConfigurationDelegationEssai& configuration : protocole.Configurations)
      if (configuration.Description.IdParametres == AIdParametres) return &configuration;
  return nullptr;
}

// Gives five protocols with one configuration each, plus two models. The lists hold copies: a
// configuration has to be complete before it is appended to its protocol, and a protocol before it
// goes into etat.Protocoles, as later changes to the local variables would not reach the state.
TEtatDelegationsEssai EtatDelegationsParDefautEssai() {
  TEtatDelegationsEssai etat;
  // 40 hexadecimal digits, hence 20 bytes, the length of a SHA-1 digest.
  etat.EmpreinteCertificat = QByteArray::fromHex("0123456789abcdef0123456789abcdef01234567");
  etat.GereEntityIdForce = true;
  // The protocol accepts two modes and spaces 1 to 3, while its configuration below uses one mode
  // and space 1 only, which lets a test tell what is accepted from what is assigned.
  TProtocoleDelegationEssai cas = ProtocoleEssai(daCAS, {ML_ModeEnseignant, ML_VieScolaire}, {1, 2, 3}, true, false);
  TConfigurationDelegationEssai ent = ConfigurationEssai(QStringLiteral("ENT du collège"),
                                                        QStringLiteral("https://orq.college.fr/orq"));
  ent.Description.Actif = true;
  ent.Description.ModesDeLogin = {ML_ModeEnseignant};
  ent.Description.Espaces.Inclure(1);
  ent.Cas.UrlServeurCas = QStringLiteral("https://cas.ent.fr/cas");
  cas.Configurations << ent;
  TProtocoleDelegationEssai wsFed = ProtocoleEssai(daWsFed, {ML_ModeAdministratif}, {1}, true, true);
  TConfigurationDelegationEssai adfs =
      ConfigurationEssai(QStringLiteral("Annuaire de l'académie"), QStringLiteral("https://orq.college.fr/orq"));
  adfs.Description.EstEntityIdForce = true;
  adfs.WsFed.URLMetadataServeur = QStringLiteral("https://adfs.academie.fr/FederationMetadata/2007-06/FederationMetadata.xml");
  // The only default configuration given an explicit contact status; RecupererParametresWsFed
  // returns it beside the settings.
  adfs.ServeurContacte = scs_Contacte;
  wsFed.Configurations << adfs;
  // The only default protocol created with AjoutPossible false, so the case of a protocol that
  // takes no new configuration is present without a scenario.
  TProtocoleDelegationEssai eduConnect = ProtocoleEssai(daEduConnect, {ML_ModeEnseignant}, {4, 5}, false, false);
  TConfigurationDelegationEssai parents =
      ConfigurationEssai(QStringLiteral("EduConnect"), QStringLiteral("https://orq.college.fr/orq"));
  parents.EduConnect.UrlsDeServicesDeclarees = {QStringLiteral("https://orq.college.fr/orq/parent.html")};
  eduConnect.Configurations << parents;
  TProtocoleDelegationEssai saml = ProtocoleEssai(daSAML, {ML_ModeEnseignant, ML_ModeAdministratif}, {1}, true, true);
  TConfigurationDelegationEssai idp =
      ConfigurationEssai(QStringLiteral("Fournisseur SAML"), QStringLiteral("https://orq.college.fr/orq"));
  idp.Saml.URLMetadataServeur = QStringLiteral("https://idp.academie.fr/metadata");
  saml.Configurations << idp;
  TProtocoleDelegationEssai oidc = ProtocoleEssai(daOidc, {ML_ModeEnseignant}, {1, 2}, true, false);
  TConfigurationDelegationEssai fournisseur =
      ConfigurationEssai(QStringLiteral("OpenID de la région"), QStringLiteral("https://orq.college.fr/orq"));
  fournisseur.Oidc.UrlWellKnown = QStringLiteral("https://connexion.region.fr/.well-known/openid-configuration");
  oidc.Configurations << fournisseur;
  etat.Protocoles = {cas, wsFed, eduConnect, saml, oidc};
  etat.Modeles.Modeles = {{1, QStringLiteral("ENT régional"), QStringLiteral("L'ENT de la région"),
                           QStringLiteral("https://doc.ent.fr"), QStringLiteral("ent.fr")},
                          {2, QStringLiteral("ENT départemental"), QString(), QString(), QStringLiteral("ent.dep.fr")}};
  // The CAS address is derived from the domain of the model, so this must follow the filling of
  // etat.Modeles. The first model ends up with the same CAS server address as the default CAS
  // configuration above.
  for (const TypeModeleConfigENT& modele : etat.Modeles.Modeles)
    etat.ModelesCas << ModeleCasEssai(modele, u"https://cas."_s + modele.DomaineENT + u"/cas"_s);
  // The OIDC models carry just a name and a number, the same numbers as the CAS ones; the other
  // settings keep their default values.
  for (const TypeModeleConfigENT& modele : etat.Modeles.Modeles) {
    TypeParametresOidc oidcModele;
    oidcModele.Nom = modele.Libelle;
    oidcModele.IDModeleConfig = modele.IDModeleConfig;
    etat.ModelesOidc << oidcModele;
  }
  etat.FederationMetadata = QStringLiteral("<EntityDescriptor entityID=\"https://orq.college.fr/orq\"/>");
  return etat;
}

// ---- Management of the delegations ----

void TServiceGestionDelegationsEssai::Appel(const QString& ALigne) {
  // Recorded before the refusal below, so that a test can check a call did arrive even though it
  // failed. Methods that change the state call this first, before touching anything.
  FEtat->Appels << ALigne;
  if (FEtat->JournalAppels) {
    std::printf("delegations %s\n", qPrintable(ALigne));
    // Flushed at once, because a process that reads this output through a pipe would otherwise see
    // the line only when the buffer fills or the program ends.
    std::fflush(stdout);
  }
  // Refus is not consumed: as long as it holds a text, each call that comes through here fails
  // with it.
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
}

TConfigurationDelegationEssai& TServiceGestionDelegationsEssai::Ajouter(TypeDelegationAuthentification AProtocole,
                                                                       const QString& ANom) {
  // Shared by the Creer… methods. A protocol absent from the state and one that takes no additions
  // give the same error, and nothing is added in either case.
  TProtocoleDelegationEssai* protocole = FEtat->Protocole(AProtocole);
  if (!protocole || !protocole->AjoutPossible)
    throw Exception(QStringLiteral("Ce serveur n'accepte pas de nouvelle configuration pour ce protocole."));
  // The service address is left empty here; the callers fill it right after, along with the
  // settings of their protocol.
  protocole->Configurations << ConfigurationEssai(ANom, QString());
  // Refers to the element inside the list, so the caller completes the stored configuration and
  // not a copy. Use it before anything else is added or removed.
  return protocole->Configurations.last();
}

// The throwing form of Configuration(), for the Modifier… methods: an unknown id ends the call
// before any field is written. The reference leads into the state.
TConfigurationDelegationEssai& TServiceGestionDelegationsEssai::Existante(const TGUID& AIdParametres) {
  TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) throw Exception(QStringLiteral("Configuration introuvable : ") + AIdParametres.EnChaine());
  return *configuration;
}

// Rebuilds the whole list on each call, in the order of Protocoles, so it reflects changes made
// since the last one. Being a read, it is neither recorded in Appels nor stopped by Refus.
void TServiceGestionDelegationsEssai::GetInfos(QByteArray& AEmpreinteCertificat, bool& AGereEntityIdForce,
                                               TypeListeDelegationsAuthentificationAS& ADelegationsAuthentification) {
  AEmpreinteCertificat = FEtat->EmpreinteCertificat;
  AGereEntityIdForce = FEtat->GereEntityIdForce;
  ADelegationsAuthentification.clear();
  for (const TProtocoleDelegationEssai& protocole : FEtat->Protocoles)
    ADelegationsAuthentification << DescriptionAS(protocole);
}

bool TServiceGestionDelegationsEssai::RecupererParametresCas(const TGUID& AIdParametres, TypeParamAuthCas& AParametres,
                                                             TypePremiereReconnaissance& APremiereReconnaissance,
                                                             QString& AUrlDeService) {
  // As in the other Recuperer… methods, an unknown id returns false, raises nothing and leaves the
  // output parameters as the caller had them.
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) return false;
  AParametres = configuration->Cas;
  APremiereReconnaissance = configuration->Reconnaissance;
  AUrlDeService = configuration->UrlDeService;
  return true;
}

bool TServiceGestionDelegationsEssai::RecupererParametresWsFed(const TGUID& AIdParametres,
                                                               TypeParamAuthWsFed& AParamAuthWsFed,
                                                               QString& AUrlDeService,
                                                               TypeStatutContactServeur& AServeurContacte) {
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) return false;
  AParamAuthWsFed = configuration->WsFed;
  AUrlDeService = configuration->UrlDeService;
  // The contact status comes from the state as scripted: nothing here tries to reach the metadata
  // server.
  AServeurContacte = configuration->ServeurContacte;
  return true;
}

bool TServiceGestionDelegationsEssai::RecupererParametresSaml(const TGUID& AIdParametres,
                                                              TypeParametresSaml& AParametres) {
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) return false;
  AParametres = configuration->Saml;
  // The name, id and service address kept with the configuration take precedence over those inside
  // Saml. The default state, for instance, fills only the metadata address there, and these three
  // lines complete the answer.
  AParametres.Nom = configuration->Description.Nom;
  AParametres.IdParametres = AIdParametres;
  AParametres.UrlDeService = configuration->UrlDeService;
  return true;
}

bool TServiceGestionDelegationsEssai::RecupererParametresEduConnect(const TGUID& AIdParametres,
                                                                    TypeParametresEduconnect& AParametres) {
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) return false;
  AParametres = configuration->EduConnect;
  // Id and name are taken from the configuration for the same reason as in
  // RecupererParametresSaml: the stored EduConnect settings may not contain them.
  AParametres.IdParametres = AIdParametres;
  AParametres.Nom = configuration->Description.Nom;
  return true;
}

bool TServiceGestionDelegationsEssai::RecupererParametresOidc(const TGUID& AIdParametres,
                                                              TypeParametresOidc& AParametres) {
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) return false;
  AParametres = configuration->Oidc;
  AParametres.IdParametres = AIdParametres;
  AParametres.Nom = configuration->Description.Nom;
  AParametres.UrlDeService = configuration->UrlDeService;
  // The recognition settings are served from the configuration's own field, not from the copy
  // inside Oidc, so CreerParametresOidc and ModifierParametresOidc have to write that field too.
  AParametres.PremierReconnaissance = configuration->Reconnaissance;
  return true;
}

TGUID TServiceGestionDelegationsEssai::CreerParametresCas(const QString& ANom, const QString& AUrlDeService,
                                                          const TypeParamAuthCas& AParametres,
                                                          const TypePremiereReconnaissance& APremiereReconnaissance) {
  // The pattern of all the Creer… methods: record and possibly refuse, add an entry with a new id,
  // fill it, return the id. A call that Ajouter turns down is therefore still found in Appels.
  Appel(QStringLiteral("CreerParametresCas ") + ANom);
  TConfigurationDelegationEssai& configuration = Ajouter(daCAS, ANom);
  configuration.UrlDeService = AUrlDeService;
  configuration.Cas = AParametres;
  configuration.Reconnaissance = APremiereReconnaissance;
  return configuration.Description.IdParametres;
}

void TServiceGestionDelegationsEssai::ModifierParametresCas(const TGUID& AIdParametres, const QString& ANom,
                                                            const QString& AUrlDeService,
                                                            const TypeParamAuthCas& AParametres,
                                                            const TypePremiereReconnaissance& APremiereReconnaissance) {
  Appel(QStringLiteral("ModifierParametresCas ") + AIdParametres.EnChaine());
  // Looked up after the recording and before the first assignment, so an unknown id raises with
  // the state unchanged. The active flag, modes and spaces are not touched here; they have their
  // own methods.
  TConfigurationDelegationEssai& configuration = Existante(AIdParametres);
  configuration.Description.Nom = ANom;
  configuration.UrlDeService = AUrlDeService;
  configuration.Cas = AParametres;
  configuration.Reconnaissance = APremiereReconnaissance;
}

TGUID TServiceGestionDelegationsEssai::CreerParametresWsFed(const QString& ANom, const QString& AUrlDeService,
                                                            const TypeParamAuthWsFed& AParamAuthWsFed) {
  // Takes no forced entity id flag: the new configuration keeps the default, and
  // ModifierParametresWsFed is where it can be changed.
  Appel(QStringLiteral("CreerParametresWsFed ") + ANom);
  TConfigurationDelegationEssai& configuration = Ajouter(daWsFed, ANom);
  configuration.UrlDeService = AUrlDeService;
  configuration.WsFed = AParamAuthWsFed;
  return configuration.Description.IdParametres;
}

void TServiceGestionDelegationsEssai::ModifierParametresWsFed(const TGUID& AIdParametres, const QString& ANom,
                                                              const QString& AUrlDeService,
                                                              const TypeParamAuthWsFed& AParamAuthWsFed,
                                                              bool AEstEntityIdForce) {
  Appel(QStringLiteral("ModifierParametresWsFed ") + AIdParametres.EnChaine());
  TConfigurationDelegationEssai& configuration = Existante(AIdParametres);
  configuration.Description.Nom = ANom;
  configuration.UrlDeService = AUrlDeService;
  configuration.WsFed = AParamAuthWsFed;
  // Stored in Description and not in the WS-Fed settings, because it is one of the values that
  // GetInfos sends with the list.
  configuration.Description.EstEntityIdForce = AEstEntityIdForce;
}

TGUID TServiceGestionDelegationsEssai::CreerParametresSaml(const TypeParametresSaml& AParametres) {
  Appel(QStringLiteral("CreerParametresSaml ") + AParametres.Nom);
  TConfigurationDelegationEssai& configuration = Ajouter(daSAML, AParametres.Nom);
  configuration.UrlDeService = AParametres.UrlDeService;
  configuration.Saml = AParametres;
  // The copied settings bring the id the caller had put in them; it is replaced with the one drawn
  // by Ajouter, so that the stored copy agrees with the key of the configuration.
  configuration.Saml.IdParametres = configuration.Description.IdParametres;
  return configuration.Description.IdParametres;
}

void TServiceGestionDelegationsEssai::ModifierParametresSaml(const TypeParametresSaml& AParametres) {
  Appel(QStringLiteral("ModifierParametresSaml ") + AParametres.IdParametres.EnChaine());
  // The id inside the parameters selects the configuration, so the copy made below keeps an id
  // equal to the key and needs no correction as in the creation.
  TConfigurationDelegationEssai& configuration = Existante(AParametres.IdParametres);
  configuration.Description.Nom = AParametres.Nom;
  configuration.UrlDeService = AParametres.UrlDeService;
  configuration.Saml = AParametres;
}

TGUID TServiceGestionDelegationsEssai::CreerParametresOidc(const TypeParametresOidc& AParametres) {
  Appel(QStringLiteral("CreerParametresOidc ") + AParametres.Nom);
  TConfigurationDelegationEssai& configuration = Ajouter(daOidc, AParametres.Nom);
  configuration.UrlDeService = AParametres.UrlDeService;
  // The recognition settings are kept twice, here and within Oidc. This is the copy that
  // RecupererParametresOidc returns.
  configuration.Reconnaissance = AParametres.PremierReconnaissance;
  configuration.Oidc = AParametres;
  configuration.Oidc.IdParametres = configuration.Description.IdParametres;
  return configuration.Description.IdParametres;
}

void TServiceGestionDelegationsEssai::ModifierParametresOidc(const TypeParametresOidc& AParametres) {
  Appel(QStringLiteral("ModifierParametresOidc ") + AParametres.IdParametres.EnChaine());
  TConfigurationDelegationEssai& configuration = Existante(AParametres.IdParametres);
  configuration.Description.Nom = AParametres.Nom;
  configuration.UrlDeService = AParametres.UrlDeService;
  // Must be updated together with Oidc: without this line a later read would still return the
  // former recognition settings.
  configuration.Reconnaissance = AParametres.PremierReconnaissance;
  configuration.Oidc = AParametres;
}

void TServiceGestionDelegationsEssai::AffecterEmpreinteCertificat(const QByteArray& AEmpreinteSha1) {
  // The recorded line shows the digest as lowercase hexadecimal, the form that toHex() produces;
  // the state keeps the raw bytes.
  Appel(QStringLiteral("AffecterEmpreinteCertificat ") + QString::fromLatin1(AEmpreinteSha1.toHex()));
  FEtat->EmpreinteCertificat = AEmpreinteSha1;
}

void TServiceGestionDelegationsEssai::AffecterActif(TypeDelegationAuthentification AProtocole,
                                                    const TGUID& AIdParametres, bool AActif) {
  // The three values are passed to a single arg() call, which replaces the markers in one pass, so
  // a percent sign in one value could not be taken for a marker.
  Appel(QStringLiteral("AffecterActif %1 %2 %3")
            .arg(NomProtocoleEssai(AProtocole), AIdParametres.EnChaine(), AActif ? u"true"_s : u"false"_s));
  // Here the id must belong to the protocol named in the call: the id of a CAS configuration sent
  // with daSAML ends in the error below, although Configuration() would find it.
  TProtocoleDelegationEssai* protocole = FEtat->Protocole(AProtocole);
  if (protocole)
    for (TConfigurationDelegationEssai& configuration : protocole->Configurations)
      if (configuration.Description.IdParametres == AIdParametres) {
        configuration.Description.Actif = AActif;
        return;
      }
  throw Exception(QStringLiteral("Configuration introuvable : ") + AIdParametres.EnChaine());
}

void TServiceGestionDelegationsEssai::AffecterModesDeLoginOuEspaces(const TypeListeAffectationsProtocole& AAffectations) {
  // Only the number of entries is recorded. A test that needs the values reads them in the
  // configurations afterwards.
  Appel(QStringLiteral("AffecterModesDeLoginOuEspaces %1").arg(AAffectations.size()));
  // The modes and spaces go to the protocol's configurations: what the protocol accepts does not change.
  for (const TypeAffectationsProtocole& affectations : AAffectations)
    if (TProtocoleDelegationEssai* protocole = FEtat->Protocole(affectations.Protocole))
      for (TConfigurationDelegationEssai& configuration : protocole->Configurations) {
        // All configurations of the protocol receive the same sets, which replace the previous
        // ones instead of adding to them. Entries for a protocol the state lacks are skipped, and
        // if a protocol appears twice the last entry wins.
        configuration.Description.ModesDeLogin = affectations.ModesDeLogin;
        configuration.Description.Espaces = affectations.Espaces;
      }
}

void TServiceGestionDelegationsEssai::SupprimerConfiguration(TypeDelegationAuthentification AProtocole,
                                                             const TGUID& AIdParametres) {
  Appel(QStringLiteral("SupprimerConfiguration %1 %2").arg(NomProtocoleEssai(AProtocole), AIdParametres.EnChaine()));
  TProtocoleDelegationEssai* protocole = FEtat->Protocole(AProtocole);
  // Removing something that is not there is no error, be it the protocol or the id: the call is
  // recorded and the state stays as it was. AffecterActif, by contrast, raises in that situation.
  if (!protocole) return;
  // Pointers and references obtained earlier into this list are no longer usable after the
  // removal.
  protocole->Configurations.removeIf([&AIdParametres](const TConfigurationDelegationEssai& AConfiguration) {
    return AConfiguration.Description.IdParametres == AIdParametres;
  });
}

// ---- Models ----

TypeInfosModelesConfiguration TServiceModelesDelegationsEssai::GetTypeInfosModelesConfiguration(
    TypeDelegationAuthentification) {
  // The protocol argument is ignored: the same models are returned for all of them, with EstAJour
  // telling whether an update was run.
  return FEtat->Modeles;
}

// Records reads of models in LecturesModeles, apart from Appels, so that tests counting the
// changes are not disturbed by them. Unlike Appel it never refuses.
void TServiceModelesDelegationsEssai::Lecture(const QString& ALigne) {
  FEtat->LecturesModeles << ALigne;
  if (FEtat->JournalAppels) {
    std::printf("delegations %s\n", qPrintable(ALigne));
    std::fflush(stdout);
  }
}

void TServiceModelesDelegationsEssai::MettreAJourModelesConfiguration(bool AAvecProgression) {
  // Same order as in Appel: record, print, refuse, then act. The line goes to Appels, since an
  // update counts as a change, not as a read.
  FEtat->Appels << (QStringLiteral("MettreAJourModelesConfiguration ") + (AAvecProgression ? u"true"_s : u"false"_s));
  if (FEtat->JournalAppels) {
    std::printf("delegations %s\n", qPrintable(FEtat->Appels.last()));
    std::fflush(stdout);
  }
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
  // Reached only when the update was not refused. The list of models itself stays the same; the
  // flag is all that changes.
  FEtat->Modeles.EstAJour = true;
}

// Number 0 is the manual configuration: nothing filled, never customised.
TypeParametresCas TServiceModelesDelegationsEssai::GetModeleConfigurationCas(uint32_t ANumeroModele) {
  // Recorded before the test on 0, so a request for the manual configuration shows in
  // LecturesModeles too. With the default state, 2 returns the second model and 3 raises.
  Lecture(QStringLiteral("GetModeleConfigurationCas %1").arg(ANumeroModele));
  if (ANumeroModele == 0) return {};
  for (const TypeParametresCas& modele : FEtat->ModelesCas)
    if (modele.ParamAuthCas.IDModeleConfig == ANumeroModele) return modele;
  throw Exception(QStringLiteral("Modèle introuvable : %1").arg(ANumeroModele));
}

TypeParametresOidc TServiceModelesDelegationsEssai::GetModeleConfigurationOidc(uint32_t ANumeroModele) {
  // Searches the separate OIDC list, whose number is a direct member of the settings. This read is
  // not added to LecturesModeles.
  for (const TypeParametresOidc& modele : FEtat->ModelesOidc)
    if (modele.IDModeleConfig == ANumeroModele) return modele;
  throw Exception(QStringLiteral("Modèle introuvable : %1").arg(ANumeroModele));
}

// Compares the settings with the model of that number. Only the CAS server address and the
// recognition settings count: with model 1 and both unchanged the answer is false, another address
// makes it true, and another name leaves it false.
bool TServiceModelesDelegationsEssai::EstUnModeleCasPersonnalise(const TypeParametresCas& AParametres,
                                                                 uint32_t ANumeroModele) {
  Lecture(QStringLiteral("EstUnModeleCasPersonnalise %1").arg(ANumeroModele));
  if (ANumeroModele == 0) return false;
  for (const TypeParametresCas& modele : FEtat->ModelesCas)
    if (modele.ParamAuthCas.IDModeleConfig == ANumeroModele)
      return modele.ParamAuthCas.UrlServeurCas != AParametres.ParamAuthCas.UrlServeurCas ||
             modele.PremierReconnaissance != AParametres.PremierReconnaissance;
  // With no model of that number there is nothing to be equal to, so the settings count as
  // customised. No error is raised, unlike in GetModeleConfigurationCas.
  return true;
}

// ---- Scenario ----

bool AppliquerScenarioDelegations(const QJsonObject& AScenario, TEtatDelegationsEssai& AEtat) {
  // A scenario without the member leaves AEtat exactly as it was. Once the member is present, the
  // state is reset to the defaults before its value is examined, even when that value is false or
  // malformed.
  if (!AScenario.contains(QStringLiteral("delegations"))) return false;
  const QJsonValue valeur = AScenario.value(QStringLiteral("delegations"));
  AEtat = EtatDelegationsParDefautEssai();
  // The short form: true keeps the full default state, false returns false like an absent member.
  if (valeur.isBool()) return valeur.toBool();
  if (!valeur.isObject()) throw Exception(QStringLiteral("Membre \"delegations\" du scénario illisible."));
  const QJsonObject delegations = valeur.toObject();
  if (delegations.contains(QStringLiteral("empreinte")))
    AEtat.EmpreinteCertificat = QByteArray::fromHex(delegations.value(QStringLiteral("empreinte")).toString().toLatin1());
  // The current value serves as the default of toBool(), so an absent member keeps what the
  // default state had set.
  AEtat.GereEntityIdForce = delegations.value(QStringLiteral("gereEntityIdForce")).toBool(AEtat.GereEntityIdForce);
  AEtat.Refus = delegations.value(QStringLiteral("refus")).toString();
  // Without "protocoles" the default protocols stay, and "modelesDesJeux" can then refer to the
  // default configurations by name. An empty array is different: it removes them all.
  if (!delegations.contains(QStringLiteral("protocoles"))) {
    AppliquerModelesScenario(delegations, AEtat);
    return true;
  }
  AEtat.Protocoles.clear();
  for (const QJsonValue& valeurProtocole : delegations.value(QStringLiteral("protocoles")).toArray()) {
    const QJsonObject objet = valeurProtocole.toObject();
    const int64_t ordinal =
        TypeInfo<TypeDelegationAuthentification>()->ValeurNom(objet.value(QStringLiteral("protocole")).toString());
    // One test covers two cases: a name the type does not know, for which ValeurNom gives a
    // negative value, and daAucune itself, which cannot have configurations.
    if (ordinal <= daAucune)
      throw Exception(QStringLiteral("Protocole du scénario inconnu : ") + objet.value(QStringLiteral("protocole")).toString());
    // The spaces are passed empty because ProtocoleEssai takes a fixed list written in the code;
    // the set read from the scenario is assigned just after.
    TProtocoleDelegationEssai protocole =
        ProtocoleEssai(static_cast<TypeDelegationAuthentification>(ordinal), ModesDeJson(objet.value(u"modes"_s)), {},
                       objet.value(u"ajout"_s).toBool(), objet.value(u"entityId"_s).toBool());
    protocole.Affectations.Espaces = EspacesDeJson(objet.value(u"espaces"_s));
    for (const QJsonValue& valeurConfiguration : objet.value(u"configurations"_s).toArray()) {
      const QJsonObject c = valeurConfiguration.toObject();
      // The id is drawn here and cannot be chosen in the scenario, which is why "modelesDesJeux"
      // designates configurations by name.
      TConfigurationDelegationEssai configuration =
          ConfigurationEssai(c.value(u"nom"_s).toString(), c.value(u"urlDeService"_s).toString());
      configuration.Description.Actif = c.value(u"actif"_s).toBool();
      configuration.Description.ModesDeLogin = ModesDeJson(c.value(u"modes"_s));
      configuration.Description.Espaces = EspacesDeJson(c.value(u"espaces"_s));
      configuration.Description.EstEntityIdForce = c.value(u"entityIdForce"_s).toBool();
      // Of the protocol settings, the scenario gives only the CAS server address; the others keep
      // their default values, whatever the protocol.
      configuration.Cas.UrlServeurCas = c.value(u"urlServeurCas"_s).toString();
      protocole.Configurations << configuration;
    }
    AEtat.Protocoles << protocole;
  }
  // Has to come after the loop: "modelesDesJeux" looks for its names among the protocols just
  // added, and would find none if this ran earlier.
  AppliquerModelesScenario(delegations, AEtat);
  return true;
}

bool TServiceConfianceMetadataEssai::GetConfianceMetadata(const TGUID& AIdParametres,
                                                          TypeConfianceMetadataDelegation& AConfiance) {
  // Counted apart from Appels and never refused, as it changes nothing in the delegations.
  ++FEtat->LecturesConfiance;
  if (FEtat->JournalAppels) {
    std::printf("delegations GetConfianceMetadata %s\n", qPrintable(AIdParametres.EnChaine()));
    std::fflush(stdout);
  }
  const TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  // An unknown id resets the output to a default value, whereas the Recuperer… methods leave
  // theirs alone. The return value tells an unknown id from a configuration whose trust is still
  // at its defaults.
  AConfiance = configuration ? configuration->Confiance : TypeConfianceMetadataDelegation();
  return configuration != nullptr;
}

void TServiceConfianceMetadataEssai::ApprouverCertificatMetadata(const TGUID& AIdParametres,
                                                                 const QByteArray& ACertificat) {
  // The + binds before the <<, so a single line is appended. It is written before the refusal and
  // the lookup, so an approval that fails on either is still visible to the test.
  FEtat->Appels << QStringLiteral("ApprouverCertificatMetadata ") + AIdParametres.EnChaine();
  if (FEtat->JournalAppels) {
    std::printf("delegations %s\n", qPrintable(FEtat->Appels.last()));
    std::fflush(stdout);
  }
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
  TConfigurationDelegationEssai* configuration = FEtat->Configuration(AIdParametres);
  if (!configuration) throw Exception(QStringLiteral("Configuration introuvable : ") + AIdParametres.EnChaine());
  // Works on the trust kept in the state, so the next GetConfianceMetadata for this id returns the
  // result.
  ApprouverCertificat(configuration->Confiance, ACertificat);
}

// Gives the same state to all the services, so that what one changes the others see, for example a
// configuration created by the management service and then approved by the trust service. AEtat
// has to stay alive while the server can still call them.
void ServirDelegationsEssai(TServeurOrqEssai& AServeur, TEtatDelegationsEssai* AEtat) {
  AjouterServiceEssai<IServiceASGestionDelegationsAuthentifications, TServiceGestionDelegationsEssai>(AServeur, AEtat);
  AjouterServiceEssai<IServiceASConfianceMetadata, TServiceConfianceMetadataEssai>(AServeur, AEtat);
  AjouterServiceEssai<IServiceASModelesDelegations, TServiceModelesDelegationsEssai>(AServeur, AEtat);
  ServirIntegrationSamlEssai(AServeur, AEtat);
}

}  // namespace serveur_essai
