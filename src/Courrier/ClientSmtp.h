#pragma once
// The SMTP client: sends a series of ready mails to one server over one connection, from the first byte in TLS or
// after STARTTLS, with PIPELINING, SMTPUTF8 and AUTH (PLAIN, LOGIN, OAUTHBEARER, XOAUTH2). The exchange is a chain
// of small tasks: each one says what to send next, consumes the reply lines meant for it and says when it is over.
// The network work is the communication sequencer's; the client never blocks on a socket and runs entirely on the
// thread that calls EnvoyerTout, but for DemanderInterruption.
//
// What the client hardens beyond the plain protocol:
// - with encryption chosen, a server that offers no STARTTLS is refused before any credential leaves, and PLAIN
//   without an announced AUTH is tried only inside TLS; discovery notes such a server and never turns encryption
//   off by itself;
// - what the server announced before STARTTLS is forgotten once TLS starts: only the EHLO inside TLS counts;
// - the settings' defaults are completed first: an empty EHLO name becomes the machine's name, a time-out of zero
//   the default one;
// - the reply clock restarts on every block received while a reply is due, and a reply line over 1000 octets (or
//   64 KiB without a line end) ends the exchange;
// - the trace never holds a credential (AUTH arguments and 334 exchanges are masked) nor a mail's text (its size).

#include "Courrier/MethodeEnvoiEMail.h"
#include "Communication/AbonneCommunication.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/SequenceurOperationsOverlapped.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class TSequenceurCommunication;
struct IContexteSecuriteTLS;

ORQ_TEXTE(ClientSmtp_RS_EchecEchangeSmtp, "Echec de l'échange avec le serveur de messagerie. Message du serveur :")
ORQ_TEXTE(ClientSmtp_RS_TimeOut, "Délai d'attente dépassé, le serveur SMTP n'a pas répondu.")
ORQ_TEXTE(ClientSmtp_RS_InterruptionDemandee_S, "L'envoi de courriers électroniques a été interrompu (%s)")
ORQ_TEXTE(ClientSmtp_RS_AucuneMethodeAuth, "Le serveur SMTP ne supporte pas la méthode d'authentification choisie.")
ORQ_TEXTE(ClientSmtp_RS_AdresseMalFormee_S, "Adresse e-mail incorrecte \"%s\"")
ORQ_TEXTE(ClientSmtp_RS_StartTlsAbsent,
          "Le serveur SMTP ne propose pas STARTTLS : la communication ne peut pas être chiffrée.")
ORQ_TEXTE(ClientSmtp_RS_ConnexionFermee, "La connexion avec le serveur SMTP a été interrompue.")
ORQ_TEXTE(ClientSmtp_RS_ReponseTropLongue, "Réponse du serveur SMTP trop longue.")
ORQ_TEXTE(ClientSmtp_RS_DonneesAvantTLS,
          "Le serveur SMTP a envoyé des données avant le début du chiffrement TLS : l'échange est interrompu.")
ORQ_TEXTE(ClientSmtp_RS_ControleDansNomPoste_S,
          "Le nom du poste annoncé au serveur SMTP (« %s ») contient un caractère de contrôle, une fin de ligne par "
          "exemple : corrigez-le dans les paramètres d'envoi des e-mails. Aucun courrier n'a été envoyé.")
ORQ_TEXTE(ClientSmtp_RS_ControleDansAdresse_S,
          "L'adresse e-mail « %s » contient un caractère de contrôle, une fin de ligne par exemple : aucun courrier "
          "n'a été envoyé.")
ORQ_TEXTE(ClientSmtp_RS_SeparateurDansAdresse_S,
          "L'adresse e-mail « %s » contient un chevron (« < » ou « > ») ou un blanc hors d'une partie locale entre "
          "guillemets : aucun courrier n'a été envoyé.")
ORQ_TEXTE(ClientSmtp_RS_AuthentificationEnClair,
          "Le serveur SMTP demande une authentification sur une communication non chiffrée.")

enum TypeMethodeAuthSmtp : uint8_t { masPlain, masLogin, masOauthBearer, masXOAuth2 };
ORQ_ENUM(TypeMethodeAuthSmtp, masPlain, masLogin, masOauthBearer, masXOAuth2)
using TypeMethodesAuthSmtp = EnumSet<TypeMethodeAuthSmtp>;

// The mechanisms each kind of authentication accepts.
TypeMethodesAuthSmtp MethodesAuthAcceptees(TypeGenreAuthentificationSmtp AGenre);

// A reply line over this size, or this many bytes without a line end, ends the exchange.
inline constexpr qsizetype TailleMaxLigneReponseSmtp = 1000;
inline constexpr qsizetype TailleMaxTamponReponseSmtp = 65536;
// The largest piece handed to the socket at once.
inline constexpr qsizetype TailleMorceauEnvoiSmtp = 256 * 1024;
// The reply delay once QUIT was sent.
inline constexpr int64_t DelaiReponseApresQuit = 1000;

struct ICallBackClientSmtp : IInterface {
  ORQ_INTERFACE(ICallBackClientSmtp, IInterface, "{44D1ECA4-0F04-4800-ABA2-EBD750ABFF80}")
  // More mails once every given mail is sent; empty when there are no more.
  virtual TypeCourriersSmtp DemanderApprovisionement() = 0;
  virtual void TraiterTrace(const QString& ATrace) = 0;
  // The exchange failed.
  virtual void TraiterErreur(const QString& AErreur) = 0;
  // One mail refused; AErreur is empty when the mail was abandoned with the exchange.
  virtual void TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) = 0;
  virtual void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) = 0;
};

class TClientSmtp;

// One step of the exchange.
class TTacheClientSmtp {
 public:
  explicit TTacheClientSmtp(TClientSmtp* AClientSmtp) : FClientSmtp(AClientSmtp) {}
  virtual ~TTacheClientSmtp() = default;
  TTacheClientSmtp(const TTacheClientSmtp&) = delete;
  TTacheClientSmtp& operator=(const TTacheClientSmtp&) = delete;

  virtual bool GetTerminee() = 0;
  // One reply line with its CR LF.
  virtual void TraiterMessage(const QString& AMessage) = 0;
  // The text to send now; empty when nothing (yet).
  virtual QString GetMessageAEnvoyer() = 0;
  // ADeconnexion: the connection is gone or being cut; otherwise the exchange still ends politely.
  virtual void Annuler(bool ADeconnexion) = 0;

 protected:
  TClientSmtp* FClientSmtp;
};

// Tasks run from the head; a pipelining list hands out the texts of all its tasks at once.
class TListeTachesClientSmtp {
 public:
  TListeTachesClientSmtp(TClientSmtp* AClientSmtp, bool APipeLiningAutorise)
      : FClientSmtp(AClientSmtp), FPipeLiningAutorise(APipeLiningAutorise) {}
  TListeTachesClientSmtp(const TListeTachesClientSmtp&) = delete;
  TListeTachesClientSmtp& operator=(const TListeTachesClientSmtp&) = delete;

  void Ajouter(std::unique_ptr<TTacheClientSmtp> ATache) { FTaches.push_back(std::move(ATache)); }
  void PurgerTerminees();
  bool GetTerminee();
  void TraiterMessage(const QString& AMessage);
  QString GetMessageAEnvoyer();
  void Annuler(bool ADeconnexion);
  qsizetype Nombre() const { return static_cast<qsizetype>(FTaches.size()); }

 private:
  TClientSmtp* FClientSmtp;
  bool FPipeLiningAutorise;
  std::vector<std::unique_ptr<TTacheClientSmtp>> FTaches;
};

// How a command shows in the trace.
enum class TypeTraceCommandeSmtp { Visible, Masquee, Donnees };

// One command and its reply.
class TTacheSimpleClientSmtp : public TTacheClientSmtp {
 public:
  TTacheSimpleClientSmtp(TClientSmtp* AClientSmtp, const QString& ACommande, const QString& ACodeAttendu,
                         TypeTraceCommandeSmtp ATrace = TypeTraceCommandeSmtp::Visible);
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const QString& AMessage) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

 protected:
  QString FCommande;
  QString FCodeAttendu;
  QString FDebutMessage;
  TypeTraceCommandeSmtp FTrace;
  bool FAnnulee = false;
  bool FTerminee = false;
};

// The data of a mail: made into bytes and handed to the client directly when their turn comes.
class TTacheDonneesCourrier : public TTacheSimpleClientSmtp {
 public:
  TTacheDonneesCourrier(TClientSmtp* AClientSmtp, const QString& ADonnees);
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

 private:
  QString FDonnees;
  bool FEnvoyees = false;
};

class TTacheStartTls : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheStartTls(TClientSmtp* AClientSmtp);
  bool GetTerminee() override;
  void TraiterMessage(const QString& AMessage) override;
};

class TTacheQuit : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheQuit(TClientSmtp* AClientSmtp);
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;
};

class TTacheDebutTLS : public TTacheClientSmtp {
 public:
  TTacheDebutTLS(TClientSmtp* AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override;
  // Raises: no line may come before the end of the handshake.
  void TraiterMessage(const QString&) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

 private:
  bool FApresStartTls;
  bool FTerminee = false;
};

class TTacheAnnonceServeur : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const QString& AMessage) override;
  QString GetMessageAEnvoyer() override { return QString(); }
  void Annuler(bool) override { FTerminee = true; }

 private:
  bool FTerminee = false;
};

class TTacheEhlo : public TTacheClientSmtp {
 public:
  TTacheEhlo(TClientSmtp* AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override;
  void TraiterMessage(const QString& AMessage) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

 private:
  bool FApresStartTls;
  bool FMessageEnvoye = false;
  bool FTerminee = false;
};

class TTacheAuth : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const QString& AMessage) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

 private:
  void Construire();
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  bool FAnnulee = false;
};

class TTacheMailFromRcptTo : public TTacheClientSmtp {
 public:
  // Raises when an address cannot be written for this server or when the mail has no recipient.
  TTacheMailFromRcptTo(TClientSmtp* AClientSmtp, const TypeCourrierSmtp& ACourrier);
  bool GetTerminee() override { return FSousTaches.GetTerminee(); }
  void TraiterMessage(const QString& AMessage) override { FSousTaches.TraiterMessage(AMessage); }
  QString GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool ADeconnexion) override { FSousTaches.Annuler(ADeconnexion); }

 private:
  TListeTachesClientSmtp FSousTaches;
};

class TTacheEnvoiCourriers : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const QString& AMessage) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override;

 private:
  // The commands of the next mail that can be written; false when no mail is left.
  bool PreparerCourrierSuivant();
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  TypeCourrierSmtp FCourrier;
  bool FCourrierEnCours = false;  // FCourrier is not reported yet
  bool FAnnulee = false;
  bool FEchec = false;
};

class TTacheFinTLS : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const QString&) override {}
  QString GetMessageAEnvoyer() override;
  void Annuler(bool ADeconnexion) override {
    if (ADeconnexion) FTerminee = true;
  }

 private:
  bool FTerminee = false;
};

// The data of a mail as they leave: a leading dot and every line's leading dot doubled, then the final dot line;
// given in pieces, a line that starts in one piece is known by the end of the one before.
class TBourrageDonneesSmtp {
 public:
  // APiece with the dots that start a line doubled; APiece itself, not copied, when it has none.
  QByteArray Bourrer(QByteArray APiece);
  // Ends the data: a line end when the last line has none, then the final dot line.
  void Terminer(QByteArray& AOctets) const;

 private:
  // The last two bytes given: the data start as after a line end.
  char FAvantDernier = '\r';
  char FDernier = '\n';
  bool FVide = true;
};
// The ASCII form of a domain (IDNA); the text as it is when it cannot be converted.
QString ConvertirEnIdna(const QString& ADomaine);

// Raises when an address of the mails' envelopes (a sender, a recipient, a kept copy's) holds a control character:
// a line end there would end the MAIL FROM or RCPT TO command and start one of its own.
void VerifierEnveloppesSmtp(const TypeCourriersSmtp& ACourriers);

class TClientSmtp {
 public:
  // Raises when the configuration is incomplete (outside discovery) or the server name does not resolve.
  TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const IPtr<ICallBackClientSmtp>& ACallBack, bool AModeDecouverte);
  virtual ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  // The whole exchange, on the calling thread.
  void EnvoyerTout();
  // From any thread; acted upon once, at the next step of the client.
  void DemanderInterruption(const QString& ARaison);
  // What discovery found is written here.
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }

  // The sequencer's subscriber (its events drive the client).
  const IPtr<IAbonneCommunication>& Abonne() const { return FAbonne; }

  // Used by the tasks.
  void SignalerEchecCourrier(const QString& AErreur, const TypeCourrierSmtp& ACourrier);
  void SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier);
  void DebuterTLS();
  bool NegociationTLSTerminee();
  void TerminerTLS();
  void TraiterCapacite(const QString& ALigne);
  // After the first EHLO: refuses a server without STARTTLS when encryption is wanted (discovery notes it).
  void VerifierStartTlsPropose();
  // The server accepted STARTTLS: what it announced in clear no longer holds (RFC 3207).
  void OublierCapacites();
  // After the STARTTLS reply: raises when the server sent anything more in clear.
  void RefuserDonneesAvantTLS() const;
  // Discovery found encryption wanted and a server that offers none.
  bool ChiffrementNonPropose() const { return FChiffrementNonPropose; }
  TypeMethodeAuthSmtp ChoisirMethodeAuth();
  bool AuthentificationIgnoree();
  bool CourrierSuivant(TypeCourrierSmtp& ACourrier);
  // Notes how the command being handed out shows in the trace. The trace goes to a log file the user may send on:
  // credentials (and the server's challenges) never show in it, and a mail's data, which may carry personal data
  // and attachments as large as the batch, show by their size.
  void NoterTraceCommande(const QString& ACommande, TypeTraceCommandeSmtp ATrace);
  // A mail's data, traced by their size only.
  void EnvoyerDonneesCourrier(const QString& ADonnees);
  QString FormaterAdresse(const QString& AAdresse) const;
  bool ContexteTLS() const { return static_cast<bool>(FContexteSecurite); }
  bool ApresQuit() const { return FApresQuit; }
  void SetApresQuit() { FApresQuit = true; }
  bool ESmtp() const { return FESmtp; }
  void SetESmtp() { FESmtp = true; }
  bool SupportePipeLining() const { return FSupportePipeLining; }
  bool SupporteStartTLS() const { return FSupporteStartTLS; }
  bool SupporteSmtpUtf8() const { return FSupporteSmtpUtf8; }
  bool ModeDecouverte() const { return FModeDecouverte; }
  TypeMethodesAuthSmtp MethodesAuthSupportees() const { return FMethodesAuthSupportees; }
  void Tracer(const QString& ATrace);

  static int PositionTiretSuite(const QString& AMessage);
  // The line answers with that code ("250 "): the code and a space, or the bare code and the line end.
  static bool EstReponse(const QString& AMessage, const QString& ACode);
  static Exception CreerExceptionEchecEchange(const QString& AMessageServeur);
  static QString TexteVisible(const QString& ATexte);

  // The events of the sequencer, through the subscriber.
  void TraiterActivation();
  void TraiterOuvertureCanal(uint64_t ACanal);
  void TraiterFermetureCanal();
  void TraiterEnvoiDonnees();
  void TraiterReceptionDonnees(uint64_t ACanal, const QByteArray& ADonnees);
  void TraiterErreurCommunication(const QString& AMessage);
  // Run by the command operation at each idle turn of the loop.
  void VerifierDelaiReponse();

 protected:
  // Without network: for tests and the fuzzing harness, which play the sequencer's part themselves.
  struct TSansReseau {};
  TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const IPtr<ICallBackClientSmtp>& ACallBack, bool AModeDecouverte,
              TSansReseau);
  // Bytes to write on the channel, and the request to stop with forced closing.
  virtual void Transmettre(uint64_t ACanal, const QByteArray& AOctets);
  virtual void ArreterCommunication();

 private:
  void Construire(const TypeConfigSmtp& AConfigSmtp, bool AModeDecouverte);
  void Avancer(uint64_t ACanal);
  void TraiterDonneesRecues(const QByteArray& ADonnees);
  void VerifierDebutTLS(const QByteArray& ADonnees);
  QString ExtraireLigneRecue();
  void EnvoyerMessage(const QString& AMessage);
  void EnvoyerDonneesEnAttente(uint64_t ACanal);
  void SignalerErreur(const QString& AMessage, bool AFermerCanal);
  QByteArray Encoder(QStringView ATexte) const;
  // Bytes to the connection, ciphered under TLS; they leave with the next EnvoyerDonneesEnAttente.
  void EmettreOctets(const QByteArray& AOctets);
  QString Decoder(const QByteArray& AOctets) const;

  TypeConfigSmtp FConfigSmtp;
  IPtr<ICallBackClientSmtp> FCallBack;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  IPtr<IContexteSecuriteTLS> FContexteSecurite;
  IPtr<IAbonneCommunication> FAbonne;
  TListeTachesClientSmtp* FListeTaches = nullptr;  // owned by the subscriber
  bool FInterrompu = false;   // the interruption was acted upon
  uint64_t FCanal = 0;        // the open channel, 0 before and after
  TypeCourriersSmtp FCourriers;
  int32_t FIndiceProchainCourrier = 0;
  int64_t FDebutAttenteReponse = 0;
  bool FDernierEchangeTLSComplet = false;
  // The bytes of the server's first TLS record header checked so far (two at most).
  int32_t FOctetsDebutTLSVerifies = 0;
  bool FESmtp = false;
  bool FSupportePipeLining = false;
  bool FSupporteStartTLS = false;
  bool FSupporteSmtpUtf8 = false;
  bool FApresQuit = false;
  bool FFermetureCanalDemandee = false;
  bool FModeDecouverte = false;
  bool FChiffrementNonPropose = false;
  TypeMethodesAuthSmtp FMethodesAuthAcceptees;
  TypeMethodesAuthSmtp FMethodesAuthSupportees;
  bool FUtf8 = false;  // the encoding both ways: ASCII until the server announces SMTPUTF8
  std::atomic<bool> FInterruptionDemandee{false};
  std::mutex FVerrouInterruption;
  QString FMessageInterruption;
  QByteArray FDonneesRecues;
  QByteArray FDonneesAEnvoyer;
  QString FTraceEmise;
};

// The subscriber that drives the client; it owns the main task list.
class TAbonneCommunicationClientSmtp : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneCommunicationClientSmtp, TObjetInterfacable, IAbonneCommunication)

 public:
  TAbonneCommunicationClientSmtp(TClientSmtp* AClientSmtp, std::unique_ptr<TListeTachesClientSmtp> AListeTaches);

  TListeTachesClientSmtp* ListeTaches() const { return FListeTaches.get(); }

  void TraiterActivation() override { FClientSmtp->TraiterActivation(); }
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const QString&) override { FClientSmtp->TraiterOuvertureCanal(ACanal); }
  void TraiterFermetureCanal(uint64_t) override { FClientSmtp->TraiterFermetureCanal(); }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override { FClientSmtp->TraiterEnvoiDonnees(); }
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) override;
  void TraiterErreur(uint64_t, const QString& AMessage, TypeGraviteErreurCommunication) override {
    FClientSmtp->TraiterErreurCommunication(AMessage);
  }
  void TraiterTrace(const QString& ATrace) override { FClientSmtp->Tracer(ATrace); }

 private:
  TClientSmtp* FClientSmtp;
  std::unique_ptr<TListeTachesClientSmtp> FListeTaches;
};

// The sequencer's command operation: checks the reply delay at each idle turn.
class TParamCommandeClientSmtp : public TParamOperationOverlapped {
 public:
  explicit TParamCommandeClientSmtp(TClientSmtp* AClientSmtp) : FClientSmtp(AClientSmtp) {}
  void TraiterFinOperation(int32_t, uint32_t) override { FClientSmtp->VerifierDelaiReponse(); }

 private:
  TClientSmtp* FClientSmtp;
};
