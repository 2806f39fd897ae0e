#pragma once
// Error reports: when an unexpected error reaches the console's error handling, the error-report manager hands
// what it knows to a TServiceRapportErreur, which builds the XML document "RapportErreur" and posts it over HTTPS
// to the maker's error-report service on a thread of its own; the answer is ignored, and nothing of the sending
// (network, HTTP status, time-out) ever reaches the user or keeps the main thread waiting.
//
// The document (UTF-8, declaration of version 1.0): "RapportErreur" (version="1.0") holding, in this order,
// "IdentificationErreur" > "Produit" (attributes NomProduit, NomComposant, PaysDistrib, Plateforme; children
// "TypeVersion" and "AdresseErreur"), "IdentificationClient" (IdClient, IdMachine, Os), then ClassName,
// CauseTechnique, Commentaire, FormatDecimal, DateMachine, AffichageCourant, FichesOuvertes, Moniteurs, TQui,
// ModeConnexion, Debug, DisqueDistant and Admin. Every value is text, escaped once by the XML writer, so that a
// reader gets back what was given; the comment has its angle brackets and apostrophes turned into spaces.
//
// The request itself goes through IEnvoiRequeteHttp, the HTTP service the application registers.

#include "Application/Fichiers/SurveillantModificationFichier.h"
#include "Application/Version.h"
#include "Plateforme/DateHeure.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// One HTTP request, and its answer, as a thread of its own sends it.
struct TypeRequeteHttpSortante {
  QString Url;
  QString Methode;
  QString Entetes;  // extra header lines, separated by CR LF
  QByteArray Corps;
  int32_t DelaiResolution = 0;  // milliseconds; 0 is the system's default
  int32_t DelaiConnexion = 0;
  int32_t DelaiEnvoi = 0;
  int32_t DelaiReception = 0;
  // False: a redirection is answered as it came (its 3xx status), its address never reached.
  bool SuivreRedirections = true;
};

struct TypeReponseHttpRecue {
  QString Statut;     // "200"
  QString StrStatut;  // "OK"
  QString TypeMime;
  QByteArray Corps;
};

// Sends one request and waits for its answer, on the calling thread (any thread); raises on a failure of the
// exchange. An HTTP status is answered, never raised.
struct IEnvoiRequeteHttp : IInterface {
  ORQ_INTERFACE(IEnvoiRequeteHttp, IInterface, "{6E0C1B8A-93D4-4F57-A5B2-1C7D2E9F4A60}")
  virtual TypeReponseHttpRecue EnvoyerRequete(const TypeRequeteHttpSortante& ARequete) = 0;
  // The sender that a new thread uses, asked for on the creating thread; this one unless the service keeps
  // state per thread.
  virtual IPtr<IEnvoiRequeteHttp> PourThread() { return IPtr<IEnvoiRequeteHttp>(this); }
};

// The maker's error-report address, used unless the test address of the products' options is active.
inline constexpr char16_t AdresseRapportErreurParDefaut[] = u"https://rapports.orq.invalid/rapport-erreur.php";

class TServiceRapportErreur : public TServiceTraitementLongBloquantThreadSecondaire {
  ORQ_CLASSE(TServiceRapportErreur, TServiceTraitementLongBloquantThreadSecondaire)

 public:
  static constexpr int32_t DelaiResolution = 0;
  static constexpr int32_t DelaiConnexion = 60000;
  static constexpr int32_t DelaiEnvoi = 30000;
  static constexpr int32_t DelaiReception = 30000;

  TServiceRapportErreur(const IPtr<IEnvoiRequeteHttp>& ASessionsHttp, const QString& ANomProduit,
                        const QString& ANomComposant, const QString& APaysDistrib, const TypeVersion& AVersion,
                        TypePlateforme APlateforme, const QString& AAdresseErreur);
  ~TServiceRapportErreur() override;

  // Builds the report, starts the request's thread and registers the service for idle-time handling, which
  // removes it once the thread has ended. The caller keeps the service until then. A failure to build raises.
  void Envoyer(TDateTime ADate, const QString& AIdClient, const QString& AIdMachine, const QString& AOs,
               const QString& AClassName, const QString& ACauseTechnique, const QString& AAffichageCourant,
               const QString& AFichesOuvertes, const QString& AMoniteurs, const QString& ATQui,
               const QString& AModeConnexion, QChar AFormatDecimal, const QString& ACommentaire, bool AAdmin,
               bool ADisqueDistant);

  // The document Envoyer posts.
  QByteArray ConstruireRapport(TDateTime ADate, const QString& AIdClient, const QString& AIdMachine,
                               const QString& AOs, const QString& AClassName, const QString& ACauseTechnique,
                               const QString& AAffichageCourant, const QString& AFichesOuvertes,
                               const QString& AMoniteurs, const QString& ATQui, const QString& AModeConnexion,
                               QChar AFormatDecimal, const QString& ACommentaire, bool AAdmin,
                               bool ADisqueDistant) const;
  // The request Envoyer sends with that document.
  static TypeRequeteHttpSortante ConstruireRequete(const QByteArray& ARapport);
  // The date as ISO 8601 with milliseconds and the local offset from UTC at that date ("Z" when there is none).
  static QString TexteDateMachine(TDateTime ADate);
  static QString TextePlateforme(TypePlateforme APlateforme);
  static QString AdresseEnvoi();

 protected:
  void TraiterFinThread() override;
  // The outcome: dropped (an error report is sent once, whatever happens).
  virtual void TraiterResultatRequeteHttp(const TypeReponseHttpRecue& AReponse, std::unique_ptr<Exception> AException);

 private:
  IPtr<IEnvoiRequeteHttp> FSessionsHttp;
  QString FNomProduit;
  QString FNomComposant;
  QString FPaysDistrib;
  TypeVersion FVersion;
  QString FAdresseErreur;
  TypePlateforme FPlateforme;
};
