/*
 * Asks remote servers for their versions and has the console updated when one offers a better
 * version than its own. Demarrer opens the connections through a factory and keeps them in a map
 * by number; SurReceptionVersion treats an answer, an error and an expired wait alike, removes the
 * entry and keeps the best version, and the removal that empties the map leads to Decider.
 * VerifierDelais has to be called regularly, as nothing else notices a silent server. The TCP
 * classes supply the factory: a subscriber turns connection events into one version signalled on
 * the main thread.
 */
#include "ServeursAdministres/MisesAJour/CollecteVersionsServeurs.h"

#include "Application/ImplInformationApplication.h"
#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/SignalFilPrincipal.h"
#include "Objets/RefJsonObject.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeursAdministres/IdentiteApplicationServeur.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

// With the variable at 1500 the wait is 1500 ms; at 0, at -5 or unset it stays at 60000.
int64_t DelaiMaxReponseServeurMajMs() {
  int64_t valeur = 0;
  if (TryStrToInt64(qEnvironmentVariable("ORQ_DELAI_REPONSE_SERVEUR_MAJ"), valeur) && valeur > 0) return valeur;
  return DelaiMaxReponseServeurMajParDefautMs;
}

TCollecteVersionsServeurs::TCollecteVersionsServeurs(const TypeVersion& AVersionActuelle,
                                                     const IPtr<IClientSvcMajSecondaire>& AClient,
                                                     std::function<void(const QString&)> ATrace,
                                                     std::function<void()> ATerminer, int64_t ADelaiMaxMs)
    : FVersionActuelle(AVersionActuelle),
      FClient(AClient),
      FTrace(std::move(ATrace)),
      FTerminer(std::move(ATerminer)),
      FDelaiMaxMs(ADelaiMaxMs) {}

// A server whose connection fails, by an exception or by a null result, leaves no entry in the
// map, so the others decide without it.
void TCollecteVersionsServeurs::Demarrer(const QList<TypeServeurAdministreADistance>& AServeurs,
                                         const TFabriqueConnexionVersionServeur& AFabrique) {
  for (const TypeServeurAdministreADistance& serveur : AServeurs) {
    FTrace(Format(ApplicationAdminServeurPourMaJ_RS_DemarrageConnexion_SS,
                  {serveur.AdresseServeur, QString::number(serveur.PortServeur)}));
    FTrace(ApplicationAdminServeurPourMaJ_RS_LancementMiseAJour.Texte());
    // The number is taken before the attempt because the callback has to carry it. A failed server
    // uses its number up: with three servers and the second unreachable, the map holds 0 and 2.
    const int32_t numero = FProchainNumero++;
    std::unique_ptr<TConnexionVersionServeur> connexion;
    try {
      // The callback keeps a bare this, so the collection must outlive the connections, which its
      // map owns. An answer has to come after the factory has returned: one given during the call
      // would find no entry yet and be ignored.
      connexion = AFabrique(serveur, [this, numero](const TypeVersion& AVersion) { SurReceptionVersion(numero, AVersion); });
    } catch (const Exception&) {
      // A server that cannot be reached is dropped.
    }
    // The wait runs from the start of this connection, not of the whole list: started at tick 1000
    // with a wait of 60000, it expires at 61000.
    if (connexion) FConnexions.emplace(numero, TypeAttente{std::move(connexion), Horloge().TickCount() + FDelaiMaxMs});
  }
  // Without any connection no answer will ever come to trigger Decider, so the end is asked for
  // here.
  if (FConnexions.empty()) {
    FDecide = true;
    FTerminer();
  }
}

// An unknown number is ignored, which covers a second answer of the same server and an answer
// arriving after its wait ran out. An empty version still removes its entry, so a failed server
// counts towards the end without winning.
void TCollecteVersionsServeurs::SurReceptionVersion(int32_t AConnexion, const TypeVersion& AVersion) {
  if (FDecide || !FConnexions.contains(AConnexion)) return;
  FTrace(Format(ApplicationAdminServeurPourMaJ_RS_ReceptionVersion_S, {AVersion.EnChaine()}));
  // Freed outside the map: its destructor may reach back here.
  const std::unique_ptr<TConnexionVersionServeur> connexion = std::move(FConnexions[AConnexion].Connexion);
  // The entry goes first, so a call made by the connection's destructor stops at the test above.
  // The connection itself is destroyed when this method returns, after Decider if this was the
  // last one.
  FConnexions.erase(AConnexion);
  // A version with a high fourth number is only for a console whose version has one.
  if (FMeilleureVersion < AVersion && (AvecQuatriemeNumeroHaut(FVersionActuelle) || !AvecQuatriemeNumeroHaut(AVersion)))
    FMeilleureVersion = AVersion;
  if (FConnexions.empty()) Decider();
}

void TCollecteVersionsServeurs::VerifierDelais() {
  const int64_t maintenant = Horloge().TickCount();
  // The expired numbers are copied first: SurReceptionVersion erases from FConnexions, which would
  // invalidate the iterator of a loop still running over the map.
  QList<int32_t> depassees;
  for (const auto& [numero, attente] : FConnexions)
    if (maintenant >= attente.Echeance) depassees << numero;
  // If these were the last ones awaited, the decision is taken inside this loop.
  for (const int32_t numero : depassees) SurReceptionVersion(numero, TypeVersion());
}

void TCollecteVersionsServeurs::Decider() {
  // Set before anything is called, so that an answer reaching back during the update or the ending
  // changes nothing.
  FDecide = true;
  // An equal version is not an update: a best version the same as the console's just ends the
  // program.
  if (!(FMeilleureVersion > FVersionActuelle)) {
    FTerminer();
    return;
  }
  FTrace(Format(ApplicationAdminServeurPourMaJ_RS_MeilleureVersion_S, {FMeilleureVersion.EnChaine()}));
  // A missing client, a refusal (false) and an exception all lead to FTerminer, so the program
  // does not stay open after a failed update.
  try {
    // True: the update service asked the program to stop, and the client ended it already.
    if (!FClient || !FClient->MettreAJourVersVersion(FMeilleureVersion, true, true)) FTerminer();
  } catch (const Exception& e) {
    FTerminer();
    FTrace(Format(ApplicationAdminServeurPourMaJ_RS_Exception_S, {e.Message()}));
  }
}

namespace {

constexpr int32_t RoleConsoleMiseAJour = 1024;
// The peers whose identity tells a server's version: a protected server's front, or the server application
// itself when the server answers without one, as the console's connections read them both.
constexpr int32_t RolesServeurMiseAJour = 512 | 256;
constexpr uint32_t VersionProtocoleMiseAJour = 17;
constexpr uint32_t RolesCiblesMiseAJour = 128;
// Given to the handler of a single call's wait; the wait for the server's whole answer is
// FDelaiMaxMs.
constexpr int32_t AttenteMaxAppelMiseAJourMs = 5000;

// Hands the interlocutor's events, from whichever thread, to the main thread while its connection lives. The signal
// goes through the application object, never through an object of the connection: the main thread frees the
// connection when its wait runs out, possibly while the connection's thread answers.
class TAbonneVersionServeur : public TAbonneInterlocuteurVide {
 public:
  TAbonneVersionServeur(IPtr<IInformationApplication> ACompatible, std::function<void(const TypeVersion&)> ASignaler)
      : FCompatible(std::move(ACompatible)), FSignal(std::move(ASignaler)) {}

  // One common bit is enough: roles 256 or 512 pass the mask 768, while another console (1024)
  // gives 0 and is ignored without a signal, leaving the connection waiting.
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (!(AInterlocuteur->GetRoles() & RolesServeurMiseAJour)) return;
    // Stays empty when the identity is incompatible or unreadable. It is signalled all the same,
    // so that such a server is settled at once instead of holding the others until its deadline.
    TypeVersion version;
    try {
      const IPtr<IInformationApplication> serveur =
          LireInformationApplicationIdentite(*AInterlocuteur->GetInfoProtection()->GetObjetJson());
      if (ApplicationsCompatibles(serveur, FCompatible, 2)) version = serveur->GetVersion();
    } catch (const Exception&) {
      // An identity that does not read is no version.
    }
    FSignal.Signaler(version);
  }
  void SurErreur(const IPtr<IInterlocuteur>&, const QString&, TypeGenresErreurInterlocuteur) override {
    FSignal.Signaler(TypeVersion());
  }
  // On the main thread, when the connection goes: an answer queued meanwhile is dropped.
  void Oublier() { FSignal.Oublier(); }

 private:
  const IPtr<IInformationApplication> FCompatible;
  TSignalFilPrincipal<TypeVersion> FSignal;
};

// Owns the chain of one connection: the socket connector, the interlocutor that presents the
// console through it, and the subscriber listening to that interlocutor.
class TConnexionVersionServeurTcp : public TConnexionVersionServeur {
 public:
  TConnexionVersionServeurTcp(const IPtr<IAttente>& AAttente, const sockaddr_storage& AAdresse,
                              const IPtr<IInformationApplication>& AConsole,
                              const IPtr<IInformationApplication>& ACompatible,
                              std::function<void(const TypeVersion&)> ASignaler) {
    const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
        RolesCiblesMiseAJour, AAttente,
        IPtr<IGestionAttenteMaxInterlocuteur>(CreerInterface<TTimeoutInterlocuteur>(AttenteMaxAppelMiseAJourMs)));
    const auto socket = CreerInterface<TConnecteurClientSocket>(
        AAttente, AAdresse, IPtr<IFabriqueInvocateursInterlocuteurs>(fabrique.get()), VersionProtocoleMiseAJour);
    FConnecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    auto identite = CreerInterface<TRefJsonObject>(nullptr, false);
    // The identity shown to the server is the console's real one; ACompatible serves only the
    // comparison made by the subscriber.
    EcrireInformationApplicationIdentite(*identite->GetObjetJson(), AConsole);
    FInterlocuteur = CreerInterface<TInterlocuteurServiceCommunication>(
        RoleConsoleMiseAJour, FConnecteur, IPtr<IRefJsonObject>(identite), false, nullptr, nullptr);
    FAbonne = CreerInterface<TAbonneVersionServeur>(ACompatible, std::move(ASignaler));
    // Subscribed before the connector starts, otherwise a connection or an error reported at once
    // would be lost and the server would count as silent.
    FInterlocuteur->GetAbonnes()->AjouterAbonne(FAbonne.get());
    FConnecteur->Demarrer();
  }
  // Oublier comes first, so that a version already queued for the main thread cannot reach the
  // collection once this object is gone; then the subscriber is detached, and the interlocutor
  // released last.
  ~TConnexionVersionServeurTcp() override {
    FAbonne->Oublier();
    FInterlocuteur->GetAbonnes()->RetirerAbonne(FAbonne.get());
    FInterlocuteur->Liberer();
  }

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<TAbonneVersionServeur> FAbonne;
};

}  // namespace

TFabriqueConnexionVersionServeur FabriqueConnexionsVersionServeurs(const IPtr<IAttente>& AAttente,
                                                                   const IPtr<IInformationApplication>& AConsole,
                                                                   TypeGenreApplicationTalmeo AGenreCompatible) {
  // The console's own identity, with the servers' application kind.
  const IPtr<IInformationApplication> compatible = CreerInterface<TInformationApplication>(
      AConsole->GetCodeProduit(), AConsole->GetProduit(), AGenreCompatible, AConsole->GetVersion(),
      AConsole->GetPlateforme(), AConsole->GetPaysDistribution(), sedAucune);
  // The captures are by value, so the returned function keeps what it needs after this call. The
  // same compatible identity serves all its connections.
  return [AAttente, AConsole, compatible](const TypeServeurAdministreADistance& AServeur,
                                          std::function<void(const TypeVersion&)> ASignaler)
             -> std::unique_ptr<TConnexionVersionServeur> {
    // Both address families are asked for, but only the first address in the resulting order is
    // tried: there is no second attempt on the next one.
    const TypeAdressesSocket adresses = OrdonnerAdressesIPv4(ResoudreNomDns(
        AServeur.AdresseServeur, QString::number(AServeur.PortServeur), 0, AF_UNSPEC, SOCK_STREAM, IPPROTO_TCP));
    // A name without an address gives null, which Demarrer handles like a failed connection.
    if (adresses.isEmpty()) return nullptr;
    return std::make_unique<TConnexionVersionServeurTcp>(AAttente, adresses.first(), AConsole, compatible,
                                                         std::move(ASignaler));
  };
}
