#include "Courrier/ClientSmtp.h"

#include "Communication/SequenceurCommunication.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Certificats/ContexteSecuriteTLS.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

#include <QUrl>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <netdb.h>

namespace {

const QString FinLigneSmtp = QStringLiteral("\r\n");

// The names as they appear between blanks in an AUTH capability.
const QString NomsMethodesAuth[] = {QStringLiteral(" PLAIN "), QStringLiteral(" LOGIN "),
                                    QStringLiteral(" OAUTHBEARER "), QStringLiteral(" XOAUTH2 ")};
constexpr TypeMethodeAuthSmtp ToutesMethodesAuth[] = {masPlain, masLogin, masOauthBearer, masXOAuth2};

int64_t MaintenantSmtp() { return Horloge().TickCount(); }

bool EstAsciiSmtp(const QString& ATexte) {
  for (QChar c : ATexte)
    if (c.unicode() > 0x7F) return false;
  return true;
}

bool ContientControleSmtp(const QString& ATexte) {
  return std::any_of(ATexte.begin(), ATexte.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The text as a message shows it: each control character a blank.
QString SansControleSmtp(QString ATexte) {
  for (QChar& c : ATexte)
    if (c.category() == QChar::Other_Control) c = u' ';
  return ATexte;
}

// The first character of the address past its local part when that part is quoted ("…"@domain), 0 otherwise.
qsizetype FinPartieLocaleCitee(const QString& AAdresse) {
  const qsizetype arobase = AAdresse.lastIndexOf(u'@');
  if (!AAdresse.startsWith(u'"') || arobase < 2) return 0;
  for (qsizetype i = 1; i < arobase; ++i) {
    if (AAdresse[i] == u'\\')
      ++i;
    else if (AAdresse[i] == u'"')
      return i == arobase - 1 ? arobase : 0;
  }
  return 0;
}

// A "<", a ">" or a blank ends the address in MAIL FROM or RCPT TO: what follows would reach the server as the
// parameters of its extensions (NOTIFY, ORCPT…). Only a quoted local part may hold them.
bool ContientSeparateurSmtp(const QString& AAdresse) {
  return std::any_of(AAdresse.begin() + FinPartieLocaleCitee(AAdresse), AAdresse.end(),
                     [](QChar c) { return c == u'<' || c == u'>' || c.isSpace(); });
}

void VerifierAdresseEnveloppe(const QString& AAdresse) {
  if (ContientControleSmtp(AAdresse))
    throw Exception(Format(ClientSmtp_RS_ControleDansAdresse_S, {SansControleSmtp(AAdresse)}));
  if (ContientSeparateurSmtp(AAdresse)) throw Exception(Format(ClientSmtp_RS_SeparateurDansAdresse_S, {AAdresse}));
}

QString MessageExceptionSmtp(const std::exception& AErreur) {
  if (const auto* e = dynamic_cast<const Exception*>(&AErreur)) return e->Message();
  return QString::fromLocal8Bit(AErreur.what());
}

// A reply line that breaks the limits; the exchange cannot go on, the connection is cut.
class EReponseSmtpTropLongue : public Exception {
 public:
  EReponseSmtpTropLongue() : Exception(ClientSmtp_RS_ReponseTropLongue.Texte()) {}
};

// Bytes in clear between the STARTTLS reply and the end of the handshake: a third party may have put them there, to
// be read as the server's words once under TLS. The connection is cut; nothing is sent inside TLS.
class EDonneesAvantTLS : public Exception {
 public:
  EDonneesAvantTLS() : Exception(ClientSmtp_RS_DonneesAvantTLS.Texte()) {}
};

}  // namespace

TypeMethodesAuthSmtp MethodesAuthAcceptees(TypeGenreAuthentificationSmtp AGenre) {
  return AGenre == gasOAuth ? TypeMethodesAuthSmtp{masOauthBearer, masXOAuth2} : TypeMethodesAuthSmtp{masPlain, masLogin};
}

QByteArray TBourrageDonneesSmtp::Bourrer(QByteArray APiece) {
  const qsizetype taille = APiece.size();
  if (taille == 0) return APiece;
  const char* debut = APiece.constData();
  // A dot starts a line when the two bytes before it, in this piece or at the end of the one before, are CR LF.
  const auto enDebutDeLigne = [&](qsizetype APosition) {
    const char avant = APosition >= 1 ? debut[APosition - 1] : FDernier;
    const char avantAvant = APosition >= 2 ? debut[APosition - 2] : (APosition == 1 ? FDernier : FAvantDernier);
    return avant == '\n' && avantAvant == '\r';
  };
  QByteArray octets;
  qsizetype copie = 0;  // the bytes of the piece already in octets
  for (const char* point = static_cast<const char*>(std::memchr(debut, '.', static_cast<size_t>(taille))); point;
       point = static_cast<const char*>(std::memchr(point + 1, '.', static_cast<size_t>(debut + taille - point - 1)))) {
    const qsizetype position = point - debut;
    if (!enDebutDeLigne(position)) continue;
    if (octets.isNull()) octets.reserve(taille + taille / 64 + 8);
    octets.append(debut + copie, position + 1 - copie);
    octets += '.';
    copie = position + 1;
  }
  FAvantDernier = taille >= 2 ? debut[taille - 2] : FDernier;
  FDernier = debut[taille - 1];
  FVide = false;
  if (octets.isNull()) return APiece;
  octets.append(debut + copie, taille - copie);
  return octets;
}

void TBourrageDonneesSmtp::Terminer(QByteArray& AOctets) const {
  // The wire text of a mail ends its last line; a text that does not still gets the dot on a line of its own.
  if (!FVide && !(FAvantDernier == '\r' && FDernier == '\n')) AOctets += "\r\n";
  AOctets += ".\r\n";
}

QString ConvertirEnIdna(const QString& ADomaine) { return QString::fromLatin1(QUrl::toAce(ADomaine)); }

void VerifierEnveloppesSmtp(const TypeCourriersSmtp& ACourriers) {
  for (const TypeCourrierSmtp& courrier : ACourriers) {
    VerifierAdresseEnveloppe(courrier.Expediteur.Adresse);
    for (const TypeNomsEtAdressesEMail& liste : courrier.Destinataires)
      for (const TypeNomEtAdresseEMail& destinataire : liste) VerifierAdresseEnveloppe(destinataire.Adresse);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Task lists

void TListeTachesClientSmtp::PurgerTerminees() {
  while (!FTaches.empty() && FTaches.front()->GetTerminee()) FTaches.erase(FTaches.begin());
}

bool TListeTachesClientSmtp::GetTerminee() {
  PurgerTerminees();
  return FTaches.empty();
}

void TListeTachesClientSmtp::TraiterMessage(const QString& AMessage) {
  if (!FTaches.empty()) FTaches.front()->TraiterMessage(AMessage);
}

QString TListeTachesClientSmtp::GetMessageAEnvoyer() {
  PurgerTerminees();
  if (FTaches.empty()) return QString();
  QString texte = FTaches.front()->GetMessageAEnvoyer();
  if (FPipeLiningAutorise && FClientSmtp->SupportePipeLining())
    for (size_t i = 1; i < FTaches.size(); ++i) texte += FTaches[i]->GetMessageAEnvoyer();
  return texte;
}

void TListeTachesClientSmtp::Annuler(bool ADeconnexion) {
  // No purge first: a purge would let the next task start (an authentication built, a mail's commands) only to be
  // cancelled at once. A task already over ignores the cancellation.
  for (const auto& tache : FTaches) tache->Annuler(ADeconnexion);
}

// ---------------------------------------------------------------------------------------------------------------
// Simple tasks

TTacheSimpleClientSmtp::TTacheSimpleClientSmtp(TClientSmtp* AClientSmtp, const QString& ACommande,
                                               const QString& ACodeAttendu, TypeTraceCommandeSmtp ATrace)
    : TTacheClientSmtp(AClientSmtp), FCommande(ACommande), FCodeAttendu(ACodeAttendu), FTrace(ATrace) {}

void TTacheSimpleClientSmtp::TraiterMessage(const QString& AMessage) {
  if (FAnnulee) FClientSmtp->Tracer(QStringLiteral("[Info] Message ignoré car la tâche est annulée"));
  if (TClientSmtp::EstReponse(AMessage, FCodeAttendu)) {
    FTerminee = true;
  } else if (TClientSmtp::PositionTiretSuite(AMessage) == 0) {
    FTerminee = true;
    if (!FAnnulee) throw TClientSmtp::CreerExceptionEchecEchange(FDebutMessage + AMessage);
  } else if (!FAnnulee) {
    FDebutMessage += AMessage;
    // A reply that never ends would grow without limit.
    if (FDebutMessage.size() > TailleMaxTamponReponseSmtp) {
      FTerminee = true;
      throw Exception(ClientSmtp_RS_ReponseTropLongue.Texte());
    }
  }
}

QString TTacheSimpleClientSmtp::GetMessageAEnvoyer() {
  if (FCommande.isEmpty()) return QString();
  QString commande;
  commande.swap(FCommande);
  FClientSmtp->NoterTraceCommande(commande, FTrace);
  return commande;
}

void TTacheSimpleClientSmtp::Annuler(bool) {
  // Not sent: over at once. Sent: its reply still comes and is consumed.
  if (!FCommande.isEmpty())
    FTerminee = true;
  else
    FAnnulee = true;
}

TTacheStartTls::TTacheStartTls(TClientSmtp* AClientSmtp)
    : TTacheSimpleClientSmtp(AClientSmtp, QStringLiteral("STARTTLS\r\n"), QStringLiteral("220 ")) {}

bool TTacheStartTls::GetTerminee() { return FTerminee || !FClientSmtp->SupporteStartTLS(); }

void TTacheStartTls::TraiterMessage(const QString& AMessage) {
  TTacheSimpleClientSmtp::TraiterMessage(AMessage);
  if (FTerminee && !FAnnulee) {
    FClientSmtp->OublierCapacites();
    FClientSmtp->RefuserDonneesAvantTLS();
  }
}

TTacheQuit::TTacheQuit(TClientSmtp* AClientSmtp)
    : TTacheSimpleClientSmtp(AClientSmtp, QStringLiteral("QUIT\r\n"), QStringLiteral("221 ")) {}

QString TTacheQuit::GetMessageAEnvoyer() {
  const QString commande = TTacheSimpleClientSmtp::GetMessageAEnvoyer();
  if (!commande.isEmpty()) FClientSmtp->SetApresQuit();
  return commande;
}

void TTacheQuit::Annuler(bool ADeconnexion) {
  // A polite end still says QUIT.
  if (ADeconnexion) TTacheSimpleClientSmtp::Annuler(ADeconnexion);
}

// ---------------------------------------------------------------------------------------------------------------
// Greeting, EHLO, TLS

bool TTacheDebutTLS::GetTerminee() {
  if (!FTerminee && ((FApresStartTls && !FClientSmtp->SupporteStartTLS()) || FClientSmtp->NegociationTLSTerminee()))
    FTerminee = true;
  return FTerminee;
}

void TTacheDebutTLS::TraiterMessage(const QString&) { throw EDonneesAvantTLS(); }

QString TTacheDebutTLS::GetMessageAEnvoyer() {
  FClientSmtp->DebuterTLS();
  return QString();
}

void TTacheAnnonceServeur::TraiterMessage(const QString& AMessage) {
  if (TClientSmtp::EstReponse(AMessage, QStringLiteral("220 "))) {
    // Some relays greet first on their own behalf: their line is skipped and the real server's awaited.
    const QString minuscules = AMessage.toLower();
    if (!minuscules.contains(QStringLiteral("proxy")) || minuscules.contains(QStringLiteral("splitproxy"))) {
      if (AMessage.contains(QStringLiteral("ESMTP"))) FClientSmtp->SetESmtp();
      FTerminee = true;
    }
  } else if (TClientSmtp::PositionTiretSuite(AMessage) == 0) {
    FTerminee = true;
    throw TClientSmtp::CreerExceptionEchecEchange(AMessage);
  } else {
    FClientSmtp->SetESmtp();
  }
}

bool TTacheEhlo::GetTerminee() { return FTerminee || (FApresStartTls && !FClientSmtp->SupporteStartTLS()); }

QString TTacheEhlo::GetMessageAEnvoyer() {
  if (FMessageEnvoye) return QString();
  FMessageEnvoye = true;
  const QString commande = (FClientSmtp->ESmtp() ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) +
                           FClientSmtp->ConfigSmtp().NomClient + FinLigneSmtp;
  FClientSmtp->NoterTraceCommande(commande, TypeTraceCommandeSmtp::Visible);
  return commande;
}

void TTacheEhlo::TraiterMessage(const QString& AMessage) {
  if (TClientSmtp::EstReponse(AMessage, QStringLiteral("250 "))) {
    FTerminee = true;
    FClientSmtp->TraiterCapacite(AMessage.mid(4));
    if (!FApresStartTls) FClientSmtp->VerifierStartTlsPropose();
  } else if (const int tiret = TClientSmtp::PositionTiretSuite(AMessage); tiret > 0) {
    // Only the lines of an accepting reply announce capabilities; those of a refusal are its explanation.
    if (AMessage.startsWith(QStringLiteral("250-"))) FClientSmtp->TraiterCapacite(AMessage.mid(tiret));
  } else {
    FTerminee = true;
    throw TClientSmtp::CreerExceptionEchecEchange(AMessage);
  }
}

bool TTacheFinTLS::GetTerminee() { return FTerminee || !FClientSmtp->ContexteTLS(); }

QString TTacheFinTLS::GetMessageAEnvoyer() {
  if (!FTerminee) {
    FTerminee = true;
    FClientSmtp->TerminerTLS();
  }
  return QString();
}

// ---------------------------------------------------------------------------------------------------------------
// Authentication

bool TTacheAuth::GetTerminee() {
  if (FClientSmtp->AuthentificationIgnoree()) return true;
  if (FSousTaches) return FSousTaches->GetTerminee();
  if (FAnnulee) return true;
  Construire();
  return FSousTaches->GetTerminee();
}

void TTacheAuth::Construire() {
  FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, true);
  const TypeConfigSmtp config = FClientSmtp->ConfigSmtp();
  const TypeMethodeAuthSmtp methode = FClientSmtp->ChoisirMethodeAuth();
  // Credentials leave in clear only when the user chose a connection without encryption.
  if (!FClientSmtp->ContexteTLS() && !config.SansChiffrement)
    throw Exception(ClientSmtp_RS_AuthentificationEnClair.Texte());
  const auto base64 = [](const QString& ATexte) { return QString::fromLatin1(ATexte.toUtf8().toBase64()); };
  const auto ajouter = [this](const QString& ACommande, const char* ACode, TypeTraceCommandeSmtp ATrace) {
    FSousTaches->Ajouter(
        std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, ACommande, QString::fromLatin1(ACode), ATrace));
  };
  const QString identifiant = config.Identifiant.EnClair();
  switch (methode) {
    case masPlain:
      ajouter(QStringLiteral("AUTH PLAIN ") +
                  base64(QChar(0) + identifiant + QChar(0) + config.MotDePasse.EnClair()) + FinLigneSmtp,
              "235 ", TypeTraceCommandeSmtp::Masquee);
      break;
    case masLogin:
      ajouter(QStringLiteral("AUTH LOGIN\r\n"), "334 ", TypeTraceCommandeSmtp::Visible);
      // The system's own code page here is UTF-8.
      ajouter(base64(identifiant) + FinLigneSmtp, "334 ", TypeTraceCommandeSmtp::Masquee);
      ajouter(base64(config.MotDePasse.EnClair()) + FinLigneSmtp, "235 ", TypeTraceCommandeSmtp::Masquee);
      break;
    case masOauthBearer:
      ajouter(QStringLiteral("AUTH OAUTHBEARER ") +
                  base64(Format(u"n,a=%0:s,\x01host=%1:s\x01port=%2:d\x01" u"auth=Bearer %3:s\x01\x01",
                                {identifiant, config.NomServeur, static_cast<int32_t>(config.PortTcpServeur),
                                 config.ConfigOAuth.JetonAcces.EnClair()})) +
                  FinLigneSmtp,
              "235 ", TypeTraceCommandeSmtp::Masquee);
      break;
    case masXOAuth2:
      ajouter(QStringLiteral("AUTH XOAUTH2 ") +
                  base64(Format(u"user=%0:s\x01" u"auth=Bearer %1:s\x01\x01",
                                {identifiant, config.ConfigOAuth.JetonAcces.EnClair()})) +
                  FinLigneSmtp,
              "235 ", TypeTraceCommandeSmtp::Masquee);
      break;
  }
}

void TTacheAuth::TraiterMessage(const QString& AMessage) {
  if (FSousTaches) FSousTaches->TraiterMessage(AMessage);
}

QString TTacheAuth::GetMessageAEnvoyer() { return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : QString(); }

void TTacheAuth::Annuler(bool ADeconnexion) {
  FAnnulee = true;
  if (FSousTaches) FSousTaches->Annuler(ADeconnexion);
}

// ---------------------------------------------------------------------------------------------------------------
// Mails

TTacheMailFromRcptTo::TTacheMailFromRcptTo(TClientSmtp* AClientSmtp, const TypeCourrierSmtp& ACourrier)
    : TTacheClientSmtp(AClientSmtp), FSousTaches(AClientSmtp, true) {
  const QStringList adresses = ACourrier.AdressesDestinataires();
  // SMTPUTF8 is a parameter of MAIL FROM, given when an address of the mail needs it.
  bool utf8 = false;
  if (AClientSmtp->SupporteSmtpUtf8()) {
    utf8 = !EstAsciiSmtp(ACourrier.Expediteur.Adresse);
    for (const QString& adresse : adresses) utf8 = utf8 || !EstAsciiSmtp(adresse);
  }
  FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
      AClientSmtp,
      QStringLiteral("MAIL FROM: ") + AClientSmtp->FormaterAdresse(ACourrier.Expediteur.Adresse) +
          (utf8 ? QStringLiteral(" SMTPUTF8") : QString()) + FinLigneSmtp,
      QStringLiteral("250 ")));
  for (const QString& adresse : adresses)
    FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
        AClientSmtp, QStringLiteral("RCPT TO: ") + AClientSmtp->FormaterAdresse(adresse) + FinLigneSmtp,
        QStringLiteral("250 ")));
}

TTacheDonneesCourrier::TTacheDonneesCourrier(TClientSmtp* AClientSmtp, const QString& ADonnees)
    : TTacheSimpleClientSmtp(AClientSmtp, QString(), QStringLiteral("250 ")), FDonnees(ADonnees) {}

QString TTacheDonneesCourrier::GetMessageAEnvoyer() {
  if (!FEnvoyees) {
    FEnvoyees = true;
    FClientSmtp->EnvoyerDonneesCourrier(FDonnees);
    FDonnees.clear();
  }
  return QString();
}

void TTacheDonneesCourrier::Annuler(bool) {
  if (!FEnvoyees)
    FTerminee = true;
  else
    FAnnulee = true;
}

bool TTacheEnvoiCourriers::GetTerminee() {
  bool terminee;
  if (FSousTaches) {
    terminee = FSousTaches->GetTerminee();
    if (terminee && FCourrierEnCours && !FAnnulee && !FEchec) {
      FCourrierEnCours = false;
      FClientSmtp->SignalerSuccesCourrier(FCourrier);
    }
  } else {
    terminee = true;
    if (!FAnnulee) FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, false);
  }
  if (terminee && !FAnnulee && PreparerCourrierSuivant()) terminee = false;
  return terminee;
}

bool TTacheEnvoiCourriers::PreparerCourrierSuivant() {
  TypeCourrierSmtp courrier;
  while (FClientSmtp->CourrierSuivant(courrier)) {
    std::unique_ptr<TTacheMailFromRcptTo> enveloppe;
    try {
      enveloppe = std::make_unique<TTacheMailFromRcptTo>(FClientSmtp, courrier);
    } catch (const Exception& e) {
      // An address this server cannot take, or no recipient: that mail fails, the others go.
      FClientSmtp->SignalerEchecCourrier(e.Message(), courrier);
      continue;
    }
    FCourrier = courrier;
    FCourrierEnCours = true;
    if (FEchec) {
      FSousTaches->Ajouter(
          std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, QStringLiteral("RSET\r\n"), QStringLiteral("250 ")));
      FEchec = false;
    }
    FSousTaches->Ajouter(std::move(enveloppe));
    FSousTaches->Ajouter(
        std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, QStringLiteral("DATA\r\n"), QStringLiteral("354 ")));
    FSousTaches->Ajouter(std::make_unique<TTacheDonneesCourrier>(FClientSmtp, courrier.Donnees));
    return true;
  }
  return false;
}

void TTacheEnvoiCourriers::TraiterMessage(const QString& AMessage) {
  if (!FSousTaches) return;
  try {
    FSousTaches->TraiterMessage(AMessage);
  } catch (const Exception& e) {
    FEchec = true;
    if (FCourrierEnCours) {
      FCourrierEnCours = false;
      FClientSmtp->SignalerEchecCourrier(e.Message(), FCourrier);
    }
    FSousTaches->Annuler(false);
  }
}

QString TTacheEnvoiCourriers::GetMessageAEnvoyer() { return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : QString(); }

void TTacheEnvoiCourriers::Annuler(bool ADeconnexion) {
  if (FAnnulee) return;
  FAnnulee = true;
  if (FSousTaches) {
    // The mail in progress may have been accepted already: its reply came just before the cancellation.
    const bool accepte = FSousTaches->GetTerminee() && !FEchec;
    FSousTaches->Annuler(ADeconnexion);
    if (FCourrierEnCours) {
      FCourrierEnCours = false;
      if (accepte)
        FClientSmtp->SignalerSuccesCourrier(FCourrier);
      else
        FClientSmtp->SignalerEchecCourrier(QString(), FCourrier);
    }
  }
  // No mail handed to the client is left without its report.
  TypeCourrierSmtp courrier;
  while (FClientSmtp->CourrierSuivant(courrier)) FClientSmtp->SignalerEchecCourrier(QString(), courrier);
}

// ---------------------------------------------------------------------------------------------------------------
// The client

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const IPtr<ICallBackClientSmtp>& ACallBack,
                         bool AModeDecouverte)
    : FCallBack(ACallBack) {
  Construire(AConfigSmtp, AModeDecouverte);
  const TypeAdressesSocket adresses =
      ResoudreNomDns(FConfigSmtp.NomServeur, QString::number(FConfigSmtp.PortTcpServeur), AI_PASSIVE, AF_UNSPEC,
                     SOCK_STREAM, 0);
  auto point = CreerInterface<TPointDAttacheClientSocket>(TypeAdressesSocket{ChoisirAdresseIPv4(adresses)});
  FSequenceur = std::make_unique<TSequenceurCommunication>(IPtr<IPointDAttacheCanauxCommunication>(point), FAbonne,
                                                            false);
  FSequenceur->SetParamCommandes(new TParamCommandeClientSmtp(this));
  // The reply delay is checked at least once a second while the connection is idle.
  FSequenceur->SetAttenteMax(1000);
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const IPtr<ICallBackClientSmtp>& ACallBack,
                         bool AModeDecouverte, TSansReseau)
    : FCallBack(ACallBack) {
  Construire(AConfigSmtp, AModeDecouverte);
}

TClientSmtp::~TClientSmtp() {
  if (FSequenceur) {
    FSequenceur->DetruireParamCommandes();
    FSequenceur.reset();
  }
}

void TClientSmtp::Construire(const TypeConfigSmtp& AConfigSmtp, bool AModeDecouverte) {
  FConfigSmtp = AConfigSmtp.Dupliquer();
  // Every exchange names the machine in EHLO and waits a bounded time, even over settings that leave them unset.
  FConfigSmtp.CompleterValeursParDefaut();
  if (FConfigSmtp.TimeOut <= 0) FConfigSmtp.TimeOut = TypeConfigSmtp().TimeOut;
  // The name ends the EHLO line: a line end in it would start a command of its own.
  if (ContientControleSmtp(FConfigSmtp.NomClient))
    throw Exception(Format(ClientSmtp_RS_ControleDansNomPoste_S, {SansControleSmtp(FConfigSmtp.NomClient)}));
  FModeDecouverte = AModeDecouverte;
  if (FModeDecouverte) {
    if (FConfigSmtp.PortTcpServeur == 465) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = true;
    } else if (FConfigSmtp.PortTcpServeur == 587) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = false;
    }
    FMethodesAuthAcceptees = {masPlain, masLogin, masOauthBearer, masXOAuth2};
  } else {
    FConfigSmtp.Verifier();
    if (FConfigSmtp.AvecAuthentification) FMethodesAuthAcceptees = MethodesAuthAcceptees(FConfigSmtp.GenreAuthentification);
  }
  auto liste = std::make_unique<TListeTachesClientSmtp>(this, false);
  const bool chiffre = !FConfigSmtp.SansChiffrement;
  if (chiffre && FConfigSmtp.TLSImplicite) liste->Ajouter(std::make_unique<TTacheDebutTLS>(this, false));
  liste->Ajouter(std::make_unique<TTacheAnnonceServeur>(this));
  liste->Ajouter(std::make_unique<TTacheEhlo>(this, false));
  if (chiffre && !FConfigSmtp.TLSImplicite) {
    // STARTTLS is announced in the capabilities, which only EHLO gives.
    FESmtp = true;
    liste->Ajouter(std::make_unique<TTacheStartTls>(this));
    liste->Ajouter(std::make_unique<TTacheDebutTLS>(this, true));
    liste->Ajouter(std::make_unique<TTacheEhlo>(this, true));
  }
  if (!FMethodesAuthAcceptees.EstVide()) {
    liste->Ajouter(std::make_unique<TTacheAuth>(this));
    FESmtp = true;  // authentication always goes with EHLO
  }
  if (!FModeDecouverte) liste->Ajouter(std::make_unique<TTacheEnvoiCourriers>(this));
  liste->Ajouter(std::make_unique<TTacheQuit>(this));
  liste->Ajouter(std::make_unique<TTacheFinTLS>(this));
  FListeTaches = liste.get();
  FAbonne = IPtr<IAbonneCommunication>(CreerInterface<TAbonneCommunicationClientSmtp>(this, std::move(liste)));
}

void TClientSmtp::EnvoyerTout() {
  try {
    FSequenceur->Initialiser();
    FSequenceur->Boucler();
  } catch (...) {
    FSequenceur->Finaliser();
    throw;
  }
  FSequenceur->Finaliser();
}

void TClientSmtp::DemanderInterruption(const QString& ARaison) {
  {
    std::lock_guard verrou(FVerrouInterruption);
    FMessageInterruption = Format(ClientSmtp_RS_InterruptionDemandee_S, {ARaison});
  }
  FInterruptionDemandee.store(true, std::memory_order_release);
  // Wakes the loop, so that an idle connection hears it at once.
  if (FSequenceur) FSequenceur->SignalerCommandes();
}

void TClientSmtp::Transmettre(uint64_t ACanal, const QByteArray& AOctets) {
  if (FSequenceur) FSequenceur->DemanderEnvoiDonnees(ACanal, AOctets, 1);
}

void TClientSmtp::ArreterCommunication() {
  if (FSequenceur) FSequenceur->DemanderArret(true);
}

void TClientSmtp::SignalerEchecCourrier(const QString& AErreur, const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterEchecCourrierEnvoye(AErreur, ACourrier);
}

void TClientSmtp::SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterSuccesCourrierEnvoye(ACourrier);
}

void TClientSmtp::Tracer(const QString& ATrace) { FCallBack->TraiterTrace(ATrace); }

// Events

void TClientSmtp::TraiterActivation() { FDebutAttenteReponse = MaintenantSmtp(); }

void TClientSmtp::TraiterOuvertureCanal(uint64_t ACanal) {
  FCanal = ACanal;
  Avancer(ACanal);
}

void TClientSmtp::TraiterFermetureCanal() {
  // A server that cuts the connection in the middle of the exchange says nothing: the user is told here.
  if (FCanal != 0 && !FApresQuit && !FFermetureCanalDemandee) FCallBack->TraiterErreur(ClientSmtp_RS_ConnexionFermee.Texte());
  FCanal = 0;
  FDebutAttenteReponse = 0;
  FListeTaches->Annuler(true);
}

void TClientSmtp::TraiterEnvoiDonnees() { FDebutAttenteReponse = MaintenantSmtp(); }

void TClientSmtp::TraiterErreurCommunication(const QString& AMessage) {
  SignalerErreur(AMessage, true);
  FListeTaches->Annuler(true);
}

void TClientSmtp::TraiterReceptionDonnees(uint64_t ACanal, const QByteArray& ADonnees) {
  // A reply is still due: the clock restarts with each block, so that a reply begun and left unfinished times out.
  if (!FApresQuit) FDebutAttenteReponse = MaintenantSmtp();
  try {
    TraiterDonneesRecues(ADonnees);
  } catch (const std::exception& e) {
    SignalerErreur(MessageExceptionSmtp(e), true);
    FListeTaches->Annuler(true);
    return;
  }
  for (;;) {
    QString ligne;
    try {
      ligne = ExtraireLigneRecue();
    } catch (const EReponseSmtpTropLongue& e) {
      FDonneesRecues.clear();
      SignalerErreur(e.Message(), true);
      FListeTaches->Annuler(true);
      return;
    }
    if (ligne.isEmpty()) break;
    try {
      if (FListeTaches->GetTerminee())
        Tracer(QStringLiteral("[Info] Message reçu alors que les tâches sont terminées"));
      else
        FListeTaches->TraiterMessage(ligne);
    } catch (const EDonneesAvantTLS& e) {
      FDonneesRecues.clear();
      SignalerErreur(e.Message(), true);
      FListeTaches->Annuler(true);
      return;
    } catch (const std::exception& e) {
      SignalerErreur(MessageExceptionSmtp(e), false);
      try {
        FListeTaches->Annuler(false);
      } catch (const std::exception& e2) {
        SignalerErreur(MessageExceptionSmtp(e2), true);
        FListeTaches->Annuler(true);
        return;
      }
      break;
    }
  }
  Avancer(ACanal);
}

void TClientSmtp::Avancer(uint64_t ACanal) {
  try {
    if (FInterruptionDemandee.load(std::memory_order_acquire) && !FInterrompu) {
      FInterrompu = true;
      QString message;
      {
        std::lock_guard verrou(FVerrouInterruption);
        message = FMessageInterruption;
      }
      SignalerErreur(message, false);
      FListeTaches->Annuler(false);
    }
    const QString texte = FListeTaches->GetMessageAEnvoyer();
    if (!texte.isEmpty()) EnvoyerMessage(texte);
    EnvoyerDonneesEnAttente(ACanal);
  } catch (const std::exception& e) {
    SignalerErreur(MessageExceptionSmtp(e), true);
    FListeTaches->Annuler(true);
  }
}

void TClientSmtp::VerifierDelaiReponse() {
  // An interruption asked while the connection is idle is acted upon at once.
  if (FCanal != 0 && !FFermetureCanalDemandee && !FInterrompu &&
      FInterruptionDemandee.load(std::memory_order_acquire))
    Avancer(FCanal);
  if (FFermetureCanalDemandee || FDebutAttenteReponse == 0) return;
  const int64_t delai = FApresQuit ? DelaiReponseApresQuit : FConfigSmtp.TimeOut;
  if (FDebutAttenteReponse + delai < MaintenantSmtp()) {
    FFermetureCanalDemandee = true;
    if (FApresQuit)
      Tracer(ClientSmtp_RS_TimeOut.Texte());
    else
      FCallBack->TraiterErreur(ClientSmtp_RS_TimeOut.Texte());
    ArreterCommunication();
  }
}

// Bytes and lines

void TClientSmtp::TraiterDonneesRecues(const QByteArray& ADonnees) {
  Tracer(Format(u"<- %d octets reçus", {static_cast<int64_t>(ADonnees.size())}));
  if (FContexteSecurite) {
    VerifierDebutTLS(ADonnees);
    FDernierEchangeTLSComplet = FContexteSecurite->TraiterDonneesRecues(ADonnees);
    FDonneesRecues += FContexteSecurite->ExtraireDonneesDechiffrees();
  } else {
    FDonneesRecues += ADonnees;
  }
}

// After STARTTLS the server's first bytes open a TLS record, a handshake or an alert of version 3.x. Anything else
// is clear text sent after the reply, by the server or slipped in by a third party in a block of its own: it is
// said as such, not as a handshake that failed over the TLS versions.
void TClientSmtp::VerifierDebutTLS(const QByteArray& ADonnees) {
  if (FConfigSmtp.TLSImplicite) return;
  for (qsizetype i = 0; i < ADonnees.size() && FOctetsDebutTLSVerifies < 2; ++i, ++FOctetsDebutTLSVerifies) {
    const auto octet = static_cast<unsigned char>(ADonnees[i]);
    if (FOctetsDebutTLSVerifies == 0 ? octet != 0x15 && octet != 0x16 : octet != 0x03) throw EDonneesAvantTLS();
  }
}

QString TClientSmtp::ExtraireLigneRecue() {
  if (FDonneesRecues.size() < 2) return QString();
  const qsizetype fin = FDonneesRecues.indexOf("\r\n");
  if (fin < 0) {
    if (FDonneesRecues.size() > TailleMaxTamponReponseSmtp) throw EReponseSmtpTropLongue();
    return QString();
  }
  if (fin + 2 > TailleMaxLigneReponseSmtp) throw EReponseSmtpTropLongue();
  const QString ligne = Decoder(FDonneesRecues.left(fin + 2));
  FDonneesRecues.remove(0, fin + 2);
  // The server's challenges of an authentication carry what the credentials are checked against.
  if (ligne.startsWith(QStringLiteral("334 ")))
    Tracer(QStringLiteral("<< 334 <masqué>"));
  else
    Tracer(QStringLiteral("<< ") + TexteVisible(ligne));
  return ligne;
}

void TClientSmtp::NoterTraceCommande(const QString& ACommande, TypeTraceCommandeSmtp ATrace) {
  switch (ATrace) {
    case TypeTraceCommandeSmtp::Visible: FTraceEmise += ACommande; break;
    case TypeTraceCommandeSmtp::Masquee: {
      // "AUTH PLAIN" and the mechanism stay readable, never the argument.
      if (ACommande.startsWith(QStringLiteral("AUTH "))) {
        const qsizetype espace = ACommande.indexOf(u' ', 5);
        FTraceEmise += ACommande.left(espace < 0 ? 5 : espace + 1);
      }
      FTraceEmise += QStringLiteral("<masqué>\r\n");
      break;
    }
    case TypeTraceCommandeSmtp::Donnees:
      FTraceEmise += Format(u"<données : %d octets>\r\n", {static_cast<int64_t>(ACommande.size())});
      break;
  }
}

void TClientSmtp::EnvoyerMessage(const QString& AMessage) {
  Tracer(QStringLiteral(">> ") + TexteVisible(FTraceEmise.isEmpty() ? AMessage : FTraceEmise));
  FTraceEmise.clear();
  EmettreOctets(Encoder(AMessage));
}

void TClientSmtp::EnvoyerDonneesCourrier(const QString& ADonnees) {
  // The text leaves in pieces, each encoded, its line-starting dots doubled and handed to the connection before the
  // next is made: a large mail is on the wire while its end is still being prepared, and it is never held whole as
  // bytes beside its text.
  // Characters per piece such that its bytes, up to three per character in UTF-8 and one dot added per three
  // bytes at worst, stay within one block of the socket.
  const qsizetype taillePiece = FUtf8 ? TailleMorceauEnvoiSmtp / 4 : TailleMorceauEnvoiSmtp / 4 * 3;
  TBourrageDonneesSmtp bourrage;
  int64_t total = 0;
  qsizetype debut = 0;
  do {
    qsizetype fin = std::min(ADonnees.size(), debut + taillePiece);
    // A character in two UTF-16 units stays whole.
    if (fin < ADonnees.size() && ADonnees.at(fin - 1).isHighSurrogate()) ++fin;
    QByteArray octets = bourrage.Bourrer(Encoder(QStringView(ADonnees).sliced(debut, fin - debut)));
    if (fin == ADonnees.size()) bourrage.Terminer(octets);
    total += octets.size();
    EmettreOctets(octets);
    if (fin < ADonnees.size() && FCanal != 0) EnvoyerDonneesEnAttente(FCanal);
    debut = fin;
  } while (debut < ADonnees.size());
  Tracer(QStringLiteral(">> ") + Format(u"<données : %d octets>", {total}));
}

void TClientSmtp::EmettreOctets(const QByteArray& AOctets) {
  if (FContexteSecurite)
    FContexteSecurite->Chiffrer(AOctets);
  else
    FDonneesAEnvoyer += AOctets;
}

void TClientSmtp::EnvoyerDonneesEnAttente(uint64_t ACanal) {
  if (FContexteSecurite) FDonneesAEnvoyer += FContexteSecurite->ExtraireDonneesAEnvoyer();
  if (FDonneesAEnvoyer.isEmpty()) return;
  Tracer(Format(u"-> %d octets émis", {static_cast<int64_t>(FDonneesAEnvoyer.size())}));
  QByteArray octets;
  octets.swap(FDonneesAEnvoyer);
  // A large mail leaves in pieces, which the peer starts reading while the next ones are copied to the socket.
  if (octets.size() <= TailleMorceauEnvoiSmtp) return Transmettre(ACanal, octets);
  for (qsizetype debut = 0; debut < octets.size(); debut += TailleMorceauEnvoiSmtp)
    Transmettre(ACanal, octets.sliced(debut, std::min(TailleMorceauEnvoiSmtp, octets.size() - debut)));
}

QByteArray TClientSmtp::Encoder(QStringView ATexte) const {
  if (FUtf8) return ATexte.toUtf8();
  // A mail's text is mostly ASCII already (its MIME parts encoded): one quick look then spares the pass over its
  // bytes, which took most of the sending's own work.
  if (QtPrivate::isAscii(ATexte)) return ATexte.toLatin1();
  QByteArray octets = ATexte.toLatin1();
  for (char& c : octets)
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  return octets;
}

QString TClientSmtp::Decoder(const QByteArray& AOctets) const {
  if (FUtf8) return QString::fromUtf8(AOctets);
  QByteArray octets = AOctets;
  for (char& c : octets)
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  return QString::fromLatin1(octets);
}

void TClientSmtp::SignalerErreur(const QString& AMessage, bool AFermerCanal) {
  // After QUIT the mails are settled: nothing more is an error of the exchange.
  if (FApresQuit)
    Tracer(QStringLiteral("Exception ignorée : ") + AMessage);
  else
    FCallBack->TraiterErreur(AMessage);
  if (AFermerCanal && !FFermetureCanalDemandee) {
    FFermetureCanalDemandee = true;
    ArreterCommunication();
  }
}

// Helpers

QString TClientSmtp::TexteVisible(const QString& ATexte) {
  QString texte = ATexte;
  texte.replace(u'\r', QStringLiteral("<cr>"));
  texte.replace(u'\n', QStringLiteral("<lf>\r\n"));
  if (texte.endsWith(FinLigneSmtp)) texte.chop(2);
  return texte;
}

int TClientSmtp::PositionTiretSuite(const QString& AMessage) {
  const qsizetype tiret = AMessage.indexOf(u'-');
  if (tiret <= 0) return 0;
  bool nombre = false;
  AMessage.left(tiret).toInt(&nombre);
  return nombre ? static_cast<int>(tiret) + 1 : 0;
}

bool TClientSmtp::EstReponse(const QString& AMessage, const QString& ACode) {
  if (AMessage.startsWith(ACode)) return true;
  // A final line reduced to its code.
  return AMessage.size() == 5 && AMessage.startsWith(QStringView(ACode).left(3)) && AMessage.endsWith(FinLigneSmtp);
}

Exception TClientSmtp::CreerExceptionEchecEchange(const QString& AMessageServeur) {
  return Exception(ClientSmtp_RS_EchecEchangeSmtp.Texte() + FinLigneSmtp + AMessageServeur);
}

// TLS, capabilities, authentication choice

void TClientSmtp::DebuterTLS() {
  if (FContexteSecurite) return;
  Tracer(QStringLiteral("(Négociation TLS)"));
  FContexteSecurite = CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(
      FConfigSmtp.NomServeur, FModeDecouverte || FConfigSmtp.AccepterAnciennesVersionsTLS, IPtr<ICertificat>(),
      FlagsContexteClientTLS));
  FContexteSecurite->Demarrer();
}

bool TClientSmtp::NegociationTLSTerminee() {
  if (!FContexteSecurite || FContexteSecurite->GetEtat() != 2) return false;
  bool ancienne = false;
  Tracer(QStringLiteral("Info TLS : ") + FContexteSecurite->DecrireConnexion(ancienne));
  if (FModeDecouverte) FConfigSmtp.AccepterAnciennesVersionsTLS = ancienne;
  return true;
}

void TClientSmtp::TerminerTLS() {
  if (!FContexteSecurite || FContexteSecurite->GetEtat() != 2) return;
  Tracer(QStringLiteral("(Fin TLS)"));
  FContexteSecurite->Fermer();
}

void TClientSmtp::TraiterCapacite(const QString& ALigne) {
  if (ALigne == QStringLiteral("PIPELINING\r\n")) {
    FSupportePipeLining = true;
  } else if (ALigne == QStringLiteral("STARTTLS\r\n")) {
    FSupporteStartTLS = true;
  } else if (ALigne == QStringLiteral("SMTPUTF8\r\n")) {
    FSupporteSmtpUtf8 = true;
    FUtf8 = true;
  } else if (ALigne.startsWith(QStringLiteral("AUTH")) && !FMethodesAuthAcceptees.EstVide()) {
    QString texte = ALigne.mid(4);
    const qsizetype fin = texte.indexOf(FinLigneSmtp);
    if (fin >= 0) texte.replace(fin, 2, u' ');
    // The older form: "AUTH=LOGIN PLAIN".
    if (texte.startsWith(u'=')) texte[0] = u' ';
    for (TypeMethodeAuthSmtp methode : ToutesMethodesAuth)
      if (texte.contains(NomsMethodesAuth[methode])) FMethodesAuthSupportees += methode;
  }
}

void TClientSmtp::VerifierStartTlsPropose() {
  if (FConfigSmtp.SansChiffrement || FConfigSmtp.TLSImplicite || FSupporteStartTLS) return;
  // Discovery notes a server that cannot encrypt (or a relay that hid STARTTLS) and leaves encryption asked: only
  // the user turns it off. A sending refuses such a server before any credential or mail leaves.
  if (FModeDecouverte)
    FChiffrementNonPropose = true;
  else
    throw Exception(ClientSmtp_RS_StartTlsAbsent.Texte());
}

void TClientSmtp::RefuserDonneesAvantTLS() const {
  if (!FDonneesRecues.isEmpty()) throw EDonneesAvantTLS();
}

void TClientSmtp::OublierCapacites() {
  // STARTTLS stays known: the tasks of the negotiation and the EHLO after it wait on it.
  FSupportePipeLining = false;
  FSupporteSmtpUtf8 = false;
  FUtf8 = false;
  FMethodesAuthSupportees.Vider();
}

TypeMethodeAuthSmtp TClientSmtp::ChoisirMethodeAuth() {
  for (TypeMethodeAuthSmtp methode : ToutesMethodesAuth)
    if (FMethodesAuthSupportees.Contient(methode) && FMethodesAuthAcceptees.Contient(methode)) return methode;
  // A server silent about AUTH gets PLAIN, but only inside TLS.
  if (FMethodesAuthSupportees.EstVide() && FMethodesAuthAcceptees.Contient(masPlain) && FContexteSecurite)
    return masPlain;
  throw Exception(ClientSmtp_RS_AucuneMethodeAuth.Texte());
}

bool TClientSmtp::AuthentificationIgnoree() {
  if (!FModeDecouverte) return false;
  FConfigSmtp.AvecAuthentification = !FMethodesAuthSupportees.EstVide();
  if (FConfigSmtp.AvecAuthentification &&
      (FMethodesAuthSupportees * MethodesAuthAcceptees(FConfigSmtp.GenreAuthentification)).EstVide())
    for (TypeGenreAuthentificationSmtp genre : {gasIdentifiantMotDePasse, gasOAuth})
      if (!(FMethodesAuthSupportees * MethodesAuthAcceptees(genre)).EstVide()) {
        FConfigSmtp.GenreAuthentification = genre;
        break;
      }
  return true;
}

bool TClientSmtp::CourrierSuivant(TypeCourrierSmtp& ACourrier) {
  if (FIndiceProchainCourrier >= FCourriers.size()) {
    FCourriers = FCallBack->DemanderApprovisionement();
    FIndiceProchainCourrier = 0;
    if (FCourriers.isEmpty()) return false;
  }
  ACourrier = FCourriers.at(FIndiceProchainCourrier++);
  return true;
}

QString TClientSmtp::FormaterAdresse(const QString& AAdresse) const {
  VerifierAdresseEnveloppe(AAdresse);
  if (EstAsciiSmtp(AAdresse) || FSupporteSmtpUtf8) return u'<' + AAdresse + u'>';
  // Without SMTPUTF8 only the domain has an ASCII form; a local part outside ASCII cannot be written.
  const qsizetype arobase = AAdresse.lastIndexOf(u'@');
  const QString locale = arobase < 0 ? QString() : AAdresse.left(arobase);
  const QString domaine = arobase < 0 ? QString() : ConvertirEnIdna(AAdresse.mid(arobase + 1));
  if (arobase <= 0 || !EstAsciiSmtp(locale) || domaine.isEmpty())
    throw Exception(Format(ClientSmtp_RS_AdresseMalFormee_S, {AAdresse}));
  return u'<' + locale + u'@' + domaine + u'>';
}

// ---------------------------------------------------------------------------------------------------------------

TAbonneCommunicationClientSmtp::TAbonneCommunicationClientSmtp(TClientSmtp* AClientSmtp,
                                                               std::unique_ptr<TListeTachesClientSmtp> AListeTaches)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FClientSmtp(AClientSmtp),
      FListeTaches(std::move(AListeTaches)) {}

void TAbonneCommunicationClientSmtp::TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) {
  const QByteArray donnees = ADonnees;
  ADonnees.clear();
  FClientSmtp->TraiterReceptionDonnees(ACanal, donnees);
}
