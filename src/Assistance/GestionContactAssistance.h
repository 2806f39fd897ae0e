#pragma once
// The client of the maker's support-contact web service: every attachment is uploaded in chunks of 256 KiB (PUT
// "Upload"), then the mail is posted as JSON ("Mail"). The result says whether the request went out and lists the
// attachments the service refused. The API key is a setting of the machine (never written to any trace); values
// put into header lines lose their CR and LF.

#include "Application/Attente.h"
#include "Assistance/MailAssistance.h"
#include "Objets/Progression.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Serialisation/Services/Resultat.h"

#include <QString>
#include <memory>
#include <set>

ORQ_TEXTE(GestionContactAssistance_RS_EnvoiEnCours, "Envoi de votre demande en cours")
ORQ_TEXTE(GestionContactAssistance_RS_EnvoiReussi, "Votre demande a été envoyée avec succès.")
ORQ_TEXTE(GestionContactAssistance_RS_EnvoiEchoue, "Votre demande n'a pas pu être envoyée.")
ORQ_TEXTE(GestionContactAssistance_RS_PieceJointeEnErreur, "La pièce jointe suivante n'a pas été envoyée :")
ORQ_TEXTE(GestionContactAssistance_RS_PiecesJointesEnErreur, "Les pièces jointes suivantes n'ont pas été envoyées :")
ORQ_TEXTE(GestionContactAssistance_RS_ConnexionBddAssistanceImpossible,
          "Impossible de se connecter à la base de données assistance")
ORQ_TEXTE(GestionContactAssistance_RS_EnvoiMailImpossible_S, "Impossible d'envoyer le courrier à l'adresse %0:s")
ORQ_TEXTE(GestionContactAssistance_RS_PieceJointeTronquee_S,
          "La pièce jointe « %0:s » est plus courte que sa taille annoncée.")

// The setting of the API key, and its default: 116 upper-case hexadecimal characters.
inline constexpr char16_t ReglageCleApiAssistance[] = u"CleApiAssistance";
inline constexpr char16_t CleApiAssistanceParDefaut[] =
    u"5A3E9C0B7D214F6A8E1B3C5D7F90A2B4C6D8E0F1A3B5C7D9E1F30415263748596A7B8C9D0E1F2A3B4C5D6E7F8091A2B3C4D5E6F708192A3B4C5D";

class TResultatContactAssistance : public TResultat {
  ORQ_CLASSE(TResultatContactAssistance, TResultat)

 public:
  TResultatContactAssistance() = default;
  QString GetTexte() override;
  bool EstErreur() override { return FErreur; }

  void SetMessageSucces(const QString& AMessage) {
    FErreur = false;
    FMessage = AMessage;
  }
  void SetMessageErreur(const QString& AMessage) {
    FErreur = true;
    FMessage = AMessage;
  }
  // A refused attachment and the reason (empty when none was given).
  void AjouterRefus(const QString& ANom, const QString& ARaison);

 private:
  bool FErreur = false;
  QString FMessage;
  // Sorted, each entry once.
  std::set<QString> FRefusees;
};

class TGestionContactAssistance {
 public:
  static constexpr int64_t TailleBloc = 262144;

  // An empty address takes the built-in one (the setting); the test option of the common products replaces it.
  TGestionContactAssistance(const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                            const QString& AUrl);
  ~TGestionContactAssistance();
  TGestionContactAssistance(const TGestionContactAssistance&) = delete;
  TGestionContactAssistance& operator=(const TGestionContactAssistance&) = delete;

  void SetProgression(const IPtr<IProgression>& AProgression) { FProgression = AProgression; }
  const QString& URL() const { return FUrl; }
  const QString& Cookie() const { return FCookie; }

  // Never raises for an error of class Exception: the result reports it.
  IPtr<IResultat> EnvoyerAttente(TMailAssistance& AMail);

  // The built-in address: the setting UrlAssistance of the contact rows.
  static QString UrlParDefaut();
  // The API key: the machine's setting, else the default.
  static QString CleApi();
  // A position of a transfer of ATotal bytes on the progress gauge, whose values are 32-bit.
  static int32_t ValeurProgression(int64_t AValeur, int64_t ATotal);
  // A header value on one line: CR and LF removed.
  static QString ValeurEntete(const QString& AValeur);
  // Reading the answers, exposed for their fuzz target: an upload answer updates the attachment or the refusals;
  // a mail answer raises the service's refusal.
  static void LireReponseUpload(const QByteArray& AReponse, TPieceJointeAssistance& APieceJointe,
                                TResultatContactAssistance& AResultat);
  static void LireReponseMail(const QByteArray& AReponse);

 private:
  struct TReponse {
    QByteArray Corps;
    QString Statut;
    QString SetCookie;
  };

  void EnvoyerMail(TMailAssistance& AMail);
  void Televerser(TPieceJointeAssistance& APieceJointe);
  void EnvoyerBloc(TPieceJointeAssistance& APieceJointe, const QByteArray& ABloc, int64_t APosition, int64_t ATotal);
  TReponse Executer(const QString& AMethode, const QString& AChemin, const QByteArray& ACorps,
                    const QString& AEntetes);
  QString LigneCleApi() const;

  QString FUrl;
  QString FCookie;
  IPtr<TResultatContactAssistance> FResultat;
  IPtr<IProgression> FProgression;
  std::unique_ptr<TClientHttp> FClientHttp;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
};
