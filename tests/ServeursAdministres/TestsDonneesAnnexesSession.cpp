// The session annex data: what the calling side writes, what the serving side reads, the transaction that runs a
// served call inside the caller's session, and the manager that travels as its class and finds its sessions in
// the reading context. Calls are served in this process: a calling proxy list and a serving one joined by a
// loopback invoker, each side with its own sessions manager, as a console and its server.

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Authentification/InterfacesAuthentificationServeur.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Objets/DictionnaireExtensions.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "ServeursAdministres/Sessions/ContexteSerialisationSessionUtilisateur.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/Messages/I_MessagesServeur.h"
#include "SessionsEssai.h"
#include "Texte/Traces/CustomJournal.h"
#include "support/DonneesAnnexes.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QJsonValue>
#include <gtest/gtest.h>

using namespace sessions_essai;

namespace donnees_annexes_tests {

ORQ_INTERFACE_INVOCABLE(IServiceSessionEssai, IInterface, "{C4E2A9B1-6D37-4F05-8B1E-92A7D3F60C58}",
                        (QString, SessionCourante), (void, Echouer, (const QString&, AMessage)))

const QString NonAuthentifie = QStringLiteral("L'accès est interdit aux utilisateurs non authentifiés.");
const TGUID IdClient = Guid(0xC1);

IPtr<IGestionDonneesAnnexes> AnnexesDe(const TGestionEssai& AEssai) {
  return IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesSession>(
                                          IPtr<IGestionSessionsUtilisateurs>(AEssai.Gestion.get()))
                                          .get());
}

// The served service: tells which session of its manager is current while it runs.
class TServiceSessionEssai : public TServiceInvocable, public IServiceSessionEssai {
  ORQ_INTERFACES(TServiceSessionEssai, TServiceInvocable, IServiceSessionEssai)

 public:
  TServiceSessionEssai(TListeProxiesServicesInvocables* AListe, IGestionSessionsUtilisateurs* AGestion)
      : TServiceInvocable(AListe), FGestion(AGestion) {}
  QString SessionCourante() override { return FGestion->GetIdSessionCourante().EnChaine(); }
  void Echouer(const QString& AMessage) override {
    Vue = SessionCourante();
    throw Exception(AMessage);
  }
  QString Vue;

 protected:
  void DeclarerProxies() override {
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceSessionEssai>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }

 private:
  IGestionSessionsUtilisateurs* FGestion;
};

// Carries a request to the serving list with the annex data that the calling side's manager writes, read back by
// the serving side's manager.
class TInvocateurBoucleSession : public TObjetInterfacable, public IInvocateurService {
  ORQ_INTERFACES(TInvocateurBoucleSession, TObjetInterfacable, IInvocateurService)

 public:
  TInvocateurBoucleSession(TListeProxiesServicesInvocables* AServeur, IPtr<IGestionDonneesAnnexes> AEcriture,
                           IPtr<IGestionDonneesAnnexes> ALecture)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FServeur(AServeur),
        FEcriture(std::move(AEcriture)),
        FLecture(std::move(ALecture)) {}
  uint32_t GetTypeDeClient() override { return 64; }
  uint32_t EstInvocateurNotification() override { return 0; }
  IPtr<IContexteSerialisation> ContexteSerialisation() override { return nullptr; }
  QByteArray Invoquer(const TGUID& AService, int32_t AIndice, const QByteArray& AParametres, int32_t AOptions,
                      bool) override {
    Annexes = EcrireDonneesAnnexesEssai(FEcriture.get(), AOptions);
    return FServeur->InvoquerService(AService, AIndice, AParametres, Annexes, FLecture.get(), nullptr, AOptions);
  }
  QByteArray Annexes;

 private:
  TListeProxiesServicesInvocables* FServeur;
  IPtr<IGestionDonneesAnnexes> FEcriture;
  IPtr<IGestionDonneesAnnexes> FLecture;
};

// An invocation journal that also takes lines.
class TJournalInvocationsEssai : public TObjetInterfacable, public IJournalInvocationsServices, public ICustomJournal {
  ORQ_INTERFACES(TJournalInvocationsEssai, TObjetInterfacable, IJournalInvocationsServices, ICustomJournal)

 public:
  TJournalInvocationsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void AppelServi(const QString&, const QString&) override {}
  void TransactionCommencee(const TGUID&, int32_t) override {}
  void ExceptionAppel(const TGUID&, int32_t, int32_t, const QString&) override {}
  void Ecrire(const QString& ATexte) override { Lignes << ATexte; }
  void EcrireJSON(QJsonValue) override {}
  void FormaterEtEcrire(const QString&, std::initializer_list<TVarRec>) override {}
  void Indenter() override {}
  void Desindenter() override {}
  bool EstActif() override { return true; }
  void DefinirActif(bool) override {}
  void SetEntete(const QString&) override {}
  QStringList Lignes;
};

// A console's manager for one server (the client's session current) and the server's manager, where that session
// is registered beside the server's own.
struct TConsoleEtServeur {
  TGestionEssai Console;
  TGestionEssai Serveur;
  TListeProxiesServicesInvocables ListeServeur;
  TListeProxiesServicesInvocables ListeClient;
  IPtr<TServiceSessionEssai> Service;
  IPtr<TInvocateurBoucleSession> Invocateur;

  explicit TConsoleEtServeur(IPtr<IGestionDonneesAnnexes> AEcriture = nullptr) {
    DeclarerMetaInfoGestionDonneesAnnexesSession();
    Console.Client(IdClient, Guid(0x71), Guid(0x1A), true);
    Serveur.Gestion->CreerSessionApplicative();
    Serveur.Client(IdClient, Guid(0x72), Guid(0x1B));
    Service = CreerInterface<TServiceSessionEssai>(&ListeServeur, Serveur.Gestion.get());
    Invocateur = CreerInterface<TInvocateurBoucleSession>(&ListeServeur, AEcriture ? AEcriture : AnnexesDe(Console),
                                                          AnnexesDe(Serveur));
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        TInfoServiceInvocableAuto::De<IServiceSessionEssai>(0).get(), TousTypesDeClient, false);
    proxy->SetInvocateur(Invocateur.get());
    ListeClient.AjouterProxy(proxy.get());
  }
  IPtr<IServiceSessionEssai> Distant() { return ListeClient.GetService<IServiceSessionEssai>(); }
};

TEST(GestionDonneesAnnexesSession, UnAppelServiTourneDansLaSessionDeLAppelant) {
  TConsoleEtServeur cotes;
  const auto journal = CreerInterface<TJournalInvocationsEssai>();
  cotes.ListeServeur.SetJournalInvocations(static_cast<IJournalInvocationsServices*>(journal.get()));
  cotes.Serveur.Evenements->Lignes.clear();

  EXPECT_EQ(cotes.Distant()->SessionCourante(), IdClient.EnChaine());
  // The request carried the caller's session, 16 bytes in the GUID's memory form.
  EXPECT_EQ(cotes.Invocateur->Annexes, IdClient.EnOctets());
  EXPECT_EQ(journal->Lignes,
            QStringList{QStringLiteral("Invocation de service pour la session {000000C1-0000-0000-0000-000000000001}")});
  // After the call, the server's own session is current again at its level.
  EXPECT_EQ(cotes.Serveur.Gestion->GetIdSessionCourante(), TGUID());
  EXPECT_EQ(cotes.Serveur.Evenements->Lignes, (QStringList{"courante 000000C1 -1", "courante app 0"}));

  // Also when the call raises.
  EXPECT_EQ(MessageLeve<Exception>([&] { cotes.Distant()->Echouer(QStringLiteral("refus")); }),
            QStringLiteral("refus"));
  EXPECT_EQ(cotes.Service->Vue, IdClient.EnChaine());
  EXPECT_EQ(cotes.Serveur.Gestion->GetIdSessionCourante(), TGUID());

  // A session that the server does not know is refused before the call runs.
  cotes.Serveur.Gestion->FermerSessionClient(IdClient, nullptr);
  cotes.Service->Vue.clear();
  EXPECT_EQ(MessageLeve<Exception>([&] { cotes.Distant()->Echouer(QStringLiteral("refus")); }),
            QStringLiteral("Erreur. Session utilisateur {000000C1-0000-0000-0000-000000000001} invalide"));
  EXPECT_TRUE(cotes.Service->Vue.isEmpty());
  EXPECT_EQ(cotes.Serveur.Gestion->GetIdSessionCourante(), TGUID());
}

TEST(GestionDonneesAnnexesSession, SansSessionUtilisateurLAppelNePartPas) {
  struct TCas {
    const char* Nom;
    bool Applicative;  // the application's own session current, instead of none
  };
  for (const TCas& c : {TCas{"aucune session courante", false}, TCas{"la session de l'application", true}}) {
    SCOPED_TRACE(c.Nom);
    TConsoleEtServeur cotes;
    if (c.Applicative)
      cotes.Console.Gestion->CreerSessionApplicative();
    else
      cotes.Console.Gestion->SetSessionCourante(nullptr, 0);
    EXPECT_EQ(MessageLeve<Exception>([&] { cotes.Distant()->SessionCourante(); }), NonAuthentifie);
    EXPECT_TRUE(cotes.Invocateur->Annexes.isEmpty());
  }
}

TEST(GestionDonneesAnnexesSession, OptionsSansSession) {
  TGestionEssai essai;
  const IPtr<IGestionDonneesAnnexes> annexes = AnnexesDe(essai);
  for (const int32_t option : {0x10, 0x100, 0x800000, 0x810110}) {
    SCOPED_TRACE(option);
    // Nothing written even without a current session, and nothing read, no transaction.
    EXPECT_TRUE(EcrireDonneesAnnexesEssai(annexes.get(), option).isEmpty());
    EXPECT_EQ(LireDonneesAnnexesEssai(annexes.get(), {}, option).get(), nullptr);
  }
  EXPECT_EQ(MessageLeve<Exception>([&] { EcrireDonneesAnnexesEssai(annexes.get(), 0x20000); }), NonAuthentifie);
}

TEST(GestionDonneesAnnexesSession, LectureDUnIdentifiant) {
  TGestionEssai essai;
  essai.Client(IdClient, Guid(0x71));
  const IPtr<IGestionDonneesAnnexes> annexes = AnnexesDe(essai);
  EXPECT_EQ(MessageLeve<Exception>([&] { LireDonneesAnnexesEssai(annexes.get(), TGUID().EnOctets(), 0); }), NonAuthentifie);
  // Cut short: the formatter's read error.
  EXPECT_ANY_THROW(LireDonneesAnnexesEssai(annexes.get(), IdClient.EnOctets().left(9), 0));

  // An unknown identifier is refused when the transaction begins, and the current session does not move.
  const IPtr<ITransactionBackendServices> inconnue = LireDonneesAnnexesEssai(annexes.get(), Guid(0xEE).EnOctets(), 0);
  ASSERT_NE(inconnue.get(), nullptr);
  EXPECT_EQ(MessageLeve<Exception>([&] { inconnue->Commencer(nullptr); }),
            QStringLiteral("Erreur. Session utilisateur {000000EE-0000-0000-0000-000000000001} invalide"));
  EXPECT_EQ(essai.Courante().get(), nullptr);

  const IPtr<ITransactionBackendServices> connue = LireDonneesAnnexesEssai(annexes.get(), IdClient.EnOctets(), 0);
  connue->Commencer(nullptr);
  EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), IdClient);
  connue->Terminer(false);
  EXPECT_EQ(essai.Courante().get(), nullptr);
}

// A server's account security that lets an account in or not.
class TSecurisationCompteEssai : public TObjetInterfacable, public IGestionSecurisationCompteServeur {
  ORQ_INTERFACES(TSecurisationCompteEssai, TObjetInterfacable, IGestionSecurisationCompteServeur)

 public:
  explicit TSecurisationCompteEssai(bool AAutorise) : TObjetInterfacable(TLiberation::AuDernierRelease), FAutorise(AAutorise) {}
  bool CompteAutorise() override { return FAutorise; }

 private:
  bool FAutorise;
};

// With the account check, a session whose account the server no longer lets in refuses the call, and the session
// that was current comes back; a session without account security, or one let in, runs the call.
TEST(GestionDonneesAnnexesSession, LeControleDuCompteRefuseUnCompteQueLeServeurNAdmetPlus) {
  TGestionEssai essai;
  const IPtr<ISessionUtilisateur> refusee = essai.Client(IdClient, Guid(0x71));
  refusee->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                            IPtr<IGestionSecurisationCompteServeur>(CreerInterface<TSecurisationCompteEssai>(false).get()));
  const IPtr<ISessionUtilisateur> admise = essai.Client(Guid(0xC2), Guid(0x72));
  admise->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                           IPtr<IGestionSecurisationCompteServeur>(CreerInterface<TSecurisationCompteEssai>(true).get()));
  essai.Client(Guid(0xC3), Guid(0x73));
  const IPtr<IGestionSessionsUtilisateurs> gestion(essai.Gestion.get());
  const auto transaction = [&](const TGUID& AId, bool AVerifier) {
    return CreerInterface<TTransactionBackendServicesIdSession>(gestion, AId, AVerifier);
  };

  EXPECT_EQ(MessageLeve<Exception>([&] { transaction(IdClient, true)->Commencer(nullptr); }), NonAuthentifie);
  EXPECT_EQ(essai.Courante().get(), nullptr);
  for (const auto& [id, verifier] : {std::pair{IdClient, false}, {Guid(0xC2), true}, {Guid(0xC3), true}}) {
    const auto appel = transaction(id, verifier);
    appel->Commencer(nullptr);
    EXPECT_EQ(essai.Gestion->GetIdSessionCourante(), id);
    appel->Terminer(true);
    EXPECT_EQ(essai.Courante().get(), nullptr);
  }
}

TEST(GestionDonneesAnnexesSession, VoyageCommeSaClasseEtTrouveSesSessionsDansLeContexte) {
  DeclarerMetaInfoGestionDonneesAnnexesSession();
  TGestionEssai console;
  console.Client(IdClient, Guid(0x71), Guid(0x1A), true);
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    formateur->CommeIFormatter()->EcrireInterface(AnnexesDe(console).get(), TFSTout::Classe());
  }
  const auto relire = [&](IContexteSerialisation* AContexte) {
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    formateur->CommeIFormatter()->SetContexte(AContexte);
    return formateur->CommeIFormatter()->LireInterface(TFSTout::Classe());
  };
  // Its class name and nothing of its own.
  EXPECT_TRUE(octets.contains("TGESTIONDONNEESANNEXESSESSION"));
  EXPECT_FALSE(octets.contains(IdClient.EnOctets()));

  const IPtr<IContexteSerialisation> contexte(CreerInterface<TContexteSerialisationSessionUtilisateur>(
                                                  IPtr<IGestionSessionsUtilisateurs>(console.Gestion.get()))
                                                  .get());
  const IPtr<IInterface> lu = relire(contexte.get());
  auto* recu = dynamic_cast<TGestionDonneesAnnexesSession*>(Supports<IGestionDonneesAnnexes>(lu).get());
  ASSERT_NE(recu, nullptr);
  EXPECT_EQ(recu->GestionSessions().get(), static_cast<IGestionSessionsUtilisateurs*>(console.Gestion.get()));
  EXPECT_EQ(EcrireDonneesAnnexesEssai(recu, 0), IdClient.EnOctets());

  // Without the name in the context it has no manager, and on writing takes the one of the registry.
  const IPtr<IInterface> sansContexte = relire(nullptr);
  auto* orphelin = dynamic_cast<TGestionDonneesAnnexesSession*>(Supports<IGestionDonneesAnnexes>(sansContexte).get());
  ASSERT_NE(orphelin, nullptr);
  EXPECT_EQ(orphelin->GestionSessions().get(), nullptr);
  EXPECT_EQ(MessageLeve<Exception>([&] { EcrireDonneesAnnexesEssai(orphelin, 0); }),
            QStringLiteral("Extension non recensée {59D87A08-083F-4770-AC2B-2CB3ED9982C1}"));
  // Serving with it asks the registry too, before any session is made current.
  EXPECT_EQ(MessageLeve<Exception>([&] { LireDonneesAnnexesEssai(orphelin, IdClient.EnOctets(), 0); }),
            QStringLiteral("Extension non recensée {59D87A08-083F-4770-AC2B-2CB3ED9982C1}"));
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                                     IPtr<IInterface>(IPtr<IGestionSessionsUtilisateurs>(console.Gestion.get())));
  EXPECT_EQ(EcrireDonneesAnnexesEssai(orphelin, 0), IdClient.EnOctets());
  const IPtr<IInterface> servi = relire(nullptr);
  const IPtr<ITransactionBackendServices> transaction =
      LireDonneesAnnexesEssai(Supports<IGestionDonneesAnnexes>(servi).get(), IdClient.EnOctets(), 0);
  ASSERT_NE(transaction.get(), nullptr);
  console.Gestion->SetSessionCourante(nullptr, 0);
  transaction->Commencer(nullptr);
  EXPECT_EQ(console.Gestion->GetIdSessionCourante(), IdClient);
  transaction->Terminer(true);
  EXPECT_EQ(console.Courante().get(), nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
}

TEST(MessagesServeur, Interface) {
  EXPECT_EQ(INotificationMessagesServeur::IID.EnChaine(), QStringLiteral("{757DC463-0148-4955-9BF3-E6E829CC350D}"));
  EXPECT_EQ(INotificationMessagesServeur::Numero_SurAjoutMessage, 3);
  TypeMessagesServeur message;
  EXPECT_FALSE(message.FormatHTML);
  EXPECT_EQ(TypeInfo<TypeMessagesServeur>()->Champs.size(), 4u);
}

}  // namespace donnees_annexes_tests
