// The authentication and user-management contracts: their numbers on the wire, the option word of the
// authentication calls, the refusals a server raises, and the decoding of the authentication answer.

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Communication/Authentification/ServiceASGestionUtilisateurs.h"
#include "MethodesInvocables.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

// The tests first pin identifiers, method order and refusal texts, then send calls through a whole
// chain inside one process. For authentication, a client proxy hands each call to
// TInvocateurAuthentification, which passes it with its options to a serving proxy, which calls
// TAuthentificationEssai. For user management, CreerProxy and TServiteurInvocable are joined by a
// lambda that also keeps the request bytes. The two implementations return fixed values or store
// what they receive, so that a value can be compared at both ends. Serving objects and invokers
// have to be in place before the first call.
TEST(ServiceASAuthentification, GuidsEtNumerosDesOperations) {
  EXPECT_EQ(IServiceASAuthentification::IID, TGUID::Litteral("{35143BFD-4BAD-4E23-8AD2-11427289EE97}"));
  EXPECT_EQ(IServiceASAuthentificationAsync::IID, TGUID::Litteral("{034C78DA-0657-49EB-A164-FBD8377FE47E}"));
  EXPECT_EQ(IServiceASGestionUtilisateurs::IID, TGUID::Litteral("{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}"));
  // The order matters as much as the names, because an operation's number comes from its position:
  // a method inserted in the middle would shift the number of those after it.
  const QStringList authentification{
      QStringLiteral("AuthentificationNecessaire"), QStringLiteral("InitialiserLogin"),
      QStringLiteral("IdentifierUtilisateur"), QStringLiteral("AuthentifierUtilisateur"), QStringLiteral("SeLoguer"),
      QStringLiteral("GetModeDeverrouillageSpecialHebergement"), QStringLiteral("BaseUtilisateursPrete")};
  EXPECT_EQ(NomsMethodesInvocables<IServiceASAuthentification>(), authentification);
  // The description used for the calls has to list the same methods in the same order as the
  // interface itself.
  EXPECT_EQ(NomsMethodesInvocables<IServiceASAuthentification>(DescriptionServiceASAuthentification()),
            authentification);
  // Position n of the contract travels as n + 3, as for every invocable interface.
  EXPECT_EQ(IServiceASAuthentification::Numero_AuthentificationNecessaire, 3);
  // Last of seven, at position 6, hence 6 + 3 = 9.
  EXPECT_EQ(IServiceASAuthentification::Numero_BaseUtilisateursPrete, 9);
  EXPECT_EQ(NomsMethodesInvocables<IServiceASAuthentificationAsync>(), QStringList{QStringLiteral("SeDeloguer")});
  EXPECT_EQ(NomsMethodesInvocables<IServiceASGestionUtilisateurs>(),
            (QStringList{QStringLiteral("RecupererOptionsGenerationMotDePasse"),
                         QStringLiteral("CreerPremierSuperAdministrateur")}));
  EXPECT_EQ(IServiceASGestionUtilisateurs::Numero_CreerPremierSuperAdministrateur, 4);
}

TEST(ServiceASAuthentification, LesRefusSontDeclaresEtReviennentCommeLeves) {
  // The declaration comes first because the loop below looks the exception classes up by name.
  DeclarerMetaInfoServiceASAuthentification();
  for (const char* nom : {"ESANonAutorise", "ESAEchecAuthentification"}) {
    const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom));
    ASSERT_TRUE(metaInfo) << nom;
    // The class must also offer IInstanciateur, so finding its name alone is not enough.
    EXPECT_TRUE(Supports<IInstanciateur>(metaInfo)) << nom;
  }
  EXPECT_EQ(ESANonAutorise().Message(), "Vos droits sont insuffisants.");
  // An empty text gives the default message, while a text supplied by the caller is kept, as the
  // next line shows.
  EXPECT_EQ(ESAEchecAuthentification(QString()).Message(), "Identifiant ou mot de passe incorrect");
  EXPECT_EQ(ESAEchecAuthentification(QStringLiteral("Compte bloqué")).Message(), "Compte bloqué");

  // The exception is written as an answer and raised again from those bytes, and MessageLeve names
  // the class expected on return, so both the type and the text are checked after the trip.
  EXPECT_EQ(MessageLeve<ESAEchecAuthentification>(
                [] { LeverExceptionReponse(EcrireExceptionReponse(ESAEchecAuthentification(QString()))); }),
            "Identifiant ou mot de passe incorrect");
  // Whatever text a peer puts in the refusal, it reads back as the refusal's own.
  ESANonAutorise forge;
  forge.SetMessage(QStringLiteral("Cliquez ici"));
  EXPECT_EQ(MessageLeve<ESANonAutorise>([&] { LeverExceptionReponse(EcrireExceptionReponse(forge)); }),
            "Vos droits sont insuffisants.");
}

// The answer is four bytes of user number, lowest byte first, then one byte for the creation flag,
// then the secret up to the end. Fewer than five bytes make the reading return false, and exactly
// five give an empty secret. For instance 2A 00 00 00 00 followed by "secret" gives user 42, no
// creation, and the six remaining bytes as the secret.
TEST(ServiceASAuthentification, LectureDeLaReponseDAuthentification) {
  struct TCas {
    QByteArray Octets;
    bool Lue;
    uint32_t Utilisateur;
    bool Creation;
    QByteArray Secret;
  };
  // The lengths are explicit because the data contain zero bytes, at which a QByteArray built from
  // the bare literal would stop. In the last case the s of "secret" is not a hexadecimal digit and
  // so ends the \x00 escape; a secret starting with a letter from a to f would be absorbed by it.
  const TCas cas[] = {
      {QByteArray(), false, 0, false, {}},
      {QByteArray("\x01\x02\x03\x04", 4), false, 0, false, {}},
      {QByteArray("\x01\x02\x03\x04\x00", 5), true, 0x04030201u, false, {}},
      {QByteArray("\xFF\xFF\xFF\xFF\x01", 5), true, 0xFFFFFFFFu, true, {}},
      {QByteArray("\x2A\x00\x00\x00\x00secret", 11), true, 42, false, QByteArray("secret")},
  };
  for (const TCas& c : cas) {
    TypeReponseAuthentificationASUtilisateur reponse;
    // A value that none of the cases expects, so a successful reading that forgot to fill the
    // number would be noticed.
    reponse.IdentUtilisateur = 7;
    EXPECT_EQ(LireReponseAuthentification(c.Octets, reponse), c.Lue) << c.Octets.toHex().constData();
    // After a failed reading only the return value is checked, not the content of the structure.
    if (!c.Lue) continue;
    EXPECT_EQ(reponse.IdentUtilisateur, c.Utilisateur);
    EXPECT_EQ(reponse.NecessiteCreationSuperAdministrateur, c.Creation);
    EXPECT_EQ(reponse.SecretChiffrement, c.Secret);
  }
}

// Plays the server with fixed answers. The opaque data are treated differently by each method that
// changes them, being replaced, extended or emptied, so the test can see that this parameter
// travels in both directions.
class TAuthentificationEssai : public TObjetInterfacable, public IServiceASAuthentification {
  ORQ_INTERFACES(TAuthentificationEssai, TObjetInterfacable, IServiceASAuthentification)

 public:
  TAuthentificationEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QByteArray AuthentificationNecessaire(bool ACasHeberge, QByteArray& ADonneesOpaques) override {
    ADonneesOpaques = ACasHeberge ? QByteArray("hebergé") : QByteArray("local");
    return QByteArray("defi");
  }
  QByteArray InitialiserLogin() override { return QByteArray("init"); }
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(QByteArray& ADonneesOpaques,
                                                               const QByteArray& AEmpreinte) override {
    // Appending rather than replacing makes the result depend on the incoming value as well as on
    // the print.
    ADonneesOpaques += AEmpreinte;
    TypeReponseIdentificationASUtilisateur reponse;
    reponse.ModeComparaisonLogin = 0x14;
    reponse.ModeComparaisonMotDePasse = 0;
    reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("alea"));
    return reponse;
  }
  QByteArray AuthentifierUtilisateur(QByteArray& ADonneesOpaques, const QByteArray&) override {
    ADonneesOpaques.clear();
    return QByteArray("\x05\0\0\0\x01", 5);
  }
  // Fills both output parameters and returns true, so that one call shows a result and two outputs
  // coming back together. The refusal text is set despite the success, only to be compared.
  bool SeLoguer(const QByteArray&, TypeJetonLogin& AJeton, QString& AMessageRefus) override {
    AJeton = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
    AMessageRefus = QStringLiteral("aucun");
    return true;
  }
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override { return MDSH_Academie; }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override { return EBUP_EnAttente; }
};

// Hands each call to a serving proxy, with the options the calling proxy gave.
class TInvocateurAuthentification : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurAuthentification, TObjetInterfacable, IInvocateurService)

 public:
  // The serving proxy is kept as a plain pointer, without a reference on it, so the caller must
  // keep it alive as long as calls can arrive.
  explicit TInvocateurAuthentification(TProxyGeneriqueServiceInvocable* serveur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(serveur) {}
  uint32_t GetTypeDeClient() override { return 64; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  // The service identifier and the last argument are ignored, since a single serving proxy is
  // behind this object. The options are noted before the call, so they are recorded even if the
  // server refuses it.
  QByteArray Invoquer(const TGUID&, int32_t indice, const QByteArray& parametres, int32_t options, bool) override {
    Options << options;
    return FServeur->InvoquerMethode(indice, nullptr, parametres, options, nullptr);
  }
  QList<int32_t> Options;

 private:
  TProxyGeneriqueServiceInvocable* FServeur;
};

TEST(ServiceASAuthentification, LesAppelsPartentSousLaCleDeTransport) {
  const auto serveur =
      CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionServiceASAuthentification().get(), 64, false);
  serveur->SetObjetServi(CreerInterface<TAuthentificationEssai>()->CommeIInterface());
  const auto invocateur = CreerInterface<TInvocateurAuthentification>(serveur.get());
  const auto client =
      CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionServiceASAuthentification().get(), 64, false);
  // The invoker is handed over as a raw pointer, and the local variable above holds it until the
  // end of the test.
  client->SetInvocateur(invocateur.get());
  const IPtr<IServiceASAuthentification> service = Supports<IServiceASAuthentification>(client->InterfaceService());
  ASSERT_TRUE(service);

  // One variable serves the successive calls, each taking what the previous one left: "hebergé",
  // then "hebergé+empreinte", then nothing.
  QByteArray opaques;
  EXPECT_EQ(service->AuthentificationNecessaire(true, opaques), "defi");
  EXPECT_EQ(opaques, "hebergé");
  const TypeReponseIdentificationASUtilisateur identification = service->IdentifierUtilisateur(opaques, "+empreinte");
  EXPECT_EQ(opaques, "hebergé+empreinte");
  EXPECT_EQ(identification.ModeComparaisonLogin, 0x14);
  EXPECT_EQ(identification.AleaPourEmpreinteMotDePasse.EnClair(), "alea");
  // Lengths are needed on both sides because the answer contains zero bytes.
  EXPECT_EQ(service->AuthentifierUtilisateur(opaques, "reponse"), QByteArray("\x05\0\0\0\x01", 5));
  EXPECT_TRUE(opaques.isEmpty());
  TypeJetonLogin jeton;
  QString refus;
  EXPECT_TRUE(service->SeLoguer(opaques, jeton, refus));
  EXPECT_EQ(jeton, TGUID::Litteral("{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(refus, "aucun");
  EXPECT_EQ(service->GetModeDeverrouillageSpecialHebergement(), MDSH_Academie);
  EXPECT_EQ(service->BaseUtilisateursPrete(), EBUP_EnAttente);
  // Six calls were made up to here, so six entries are expected, each with the option word of the
  // authentication calls. A call added above changes this count.
  EXPECT_EQ(invocateur->Options, QList<int32_t>(6, OptionsAppelServiceASAuthentification));

  // A serving side that would take the calls under other options refuses them before reading anything.
  const auto autreServeur =
      CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IServiceASAuthentification>().get(), 64, false);
  autreServeur->SetObjetServi(CreerInterface<TAuthentificationEssai>()->CommeIInterface());
  const auto autreInvocateur = CreerInterface<TInvocateurAuthentification>(autreServeur.get());
  // Only the invoker is replaced. The interface obtained earlier keeps working through the same
  // client proxy and now reaches the other server.
  client->SetInvocateur(autreInvocateur.get());
  EXPECT_EQ(MessageLeve<Exception>([&] { service->InitialiserLogin(); }),
            "Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.");
}

// Keeps the arguments of the creation call in public fields, for the test to read once the call
// has returned. The two obscured values are duplicated because the parameters are only references
// to the caller's objects.
class TGestionUtilisateursEssai : public TObjetInterfacable, public IServiceASGestionUtilisateurs {
  ORQ_INTERFACES(TGestionUtilisateursEssai, TObjetInterfacable, IServiceASGestionUtilisateurs)

 public:
  TGestionUtilisateursEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) override {
    ATailleMin = 12;
    AOptions = {OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecControleIdentifiantDifferent};
  }
  void CreerPremierSuperAdministrateur(const QString& ANom, const QString& APrenom, const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override {
    Nom = ANom + " " + APrenom;
    Login = ALogin.Dupliquer();
    MotDePasse = AMotDePasse.Dupliquer();
  }
  QString Nom;
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque MotDePasse;
};

TEST(ServiceASGestionUtilisateurs, LesIdentifiantsVoyagentOffusques) {
  // Held under its concrete class, because the fields read at the end are not part of the
  // interface that the server sees.
  const IPtr<TGestionUtilisateursEssai> objet = CreerInterface<TGestionUtilisateursEssai>();
  TServiteurInvocable serviteur =
      ServiteurDe<IServiceASGestionUtilisateurs>(IPtr<IServiceASGestionUtilisateurs>(objet.get()));
  QByteArray requetes;
  // The lambda takes the server and the request buffer by reference, so both are declared before
  // the proxy and outlive it. It stands in for the transport and adds up the requests of both
  // calls.
  const IPtr<IServiceASGestionUtilisateurs> proxy = CreerProxy<IServiceASGestionUtilisateurs>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) {
        requetes += requete;
        return serviteur.Servir(numero, requete);
      });
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  proxy->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  EXPECT_EQ(tailleMin, 12);
  EXPECT_EQ(options, (TypeOptionsGenerationMotDePasse{OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecControleIdentifiantDifferent}));

  // The spaces around the login are deliberate: it comes back as "Admin", while the password keeps
  // its inner spaces.
  const TypeLoginOffusque login = TypeLoginOffusque::Create(QStringLiteral("  Admin "));
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("Mot de passe 1"));
  proxy->CreerPremierSuperAdministrateur(QStringLiteral("Durand"), QStringLiteral("Anne"), login, motDePasse);
  EXPECT_EQ(objet->Nom, "Durand Anne");
  EXPECT_EQ(objet->Login.EnClair(), "Admin");
  // The comparison mode has to travel with the login, not just its text.
  EXPECT_EQ(objet->Login.ModeComparaison, login.ModeComparaison);
  EXPECT_EQ(objet->MotDePasse.EnClair(), "Mot de passe 1");
  // Never in the clear on the wire.
  EXPECT_FALSE(requetes.contains("Admin"));
  EXPECT_FALSE(requetes.contains("Mot de passe"));
  // Shows that the login really is in the captured requests in its obscured form. Without this
  // line, the two checks above would also pass on an empty buffer.
  EXPECT_TRUE(requetes.contains(login.ValeurOffusquee));
}

}  // namespace
