/*
 * Builds an XML error report and posts it over HTTP from a separate thread. Envoyer prepares the
 * report and the request on the calling thread, starts the sending thread, then calls Lancer. Once
 * the thread is over, TraiterFinThread takes its answer or its exception and passes both to
 * TraiterResultatRequeteHttp. The thread object holds the answer, so it has to outlive that
 * handling.
 */
#include "Application/RapportErreur.h"

#include "Plateforme/DocumentXml.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <cmath>

namespace {

// The thread that sends one request and keeps its answer.
class TThreadEnvoiRapport : public TQzThread {
  ORQ_CLASSE(TThreadEnvoiRapport, TQzThread)

 public:
  // A null sender is accepted here but Execute would dereference it; Envoyer refuses null before
  // it creates the thread.
  TThreadEnvoiRapport(const IPtr<IEnvoiRequeteHttp>& envoi, const TypeRequeteHttpSortante& requete)
      : TQzThread(nullptr, false), FEnvoi(envoi ? envoi->PourThread() : envoi), FRequete(requete) {
    // Texts and bytes of the thread's own, shared with no one.
    FRequete.Url.detach();
    FRequete.Entetes.detach();
    FRequete.Methode.detach();
    FRequete.Corps.detach();
  }
  // The wait runs before the members are destroyed, so Execute cannot touch a request or an answer
  // already freed. Destroying the object therefore blocks until the request ends.
  ~TThreadEnvoiRapport() override { WaitFor(); }

  TypeReponseHttpRecue Reponse;

 protected:
  void Execute() override {
    NameThreadForDebugging(QStringLiteral("RapportErreur"));
    // Written without a lock: other threads may read Reponse only after this one has finished. If
    // the call throws, Reponse keeps its initial value.
    Reponse = FEnvoi->EnvoyerRequete(FRequete);
  }

 private:
  IPtr<IEnvoiRequeteHttp> FEnvoi;
  TypeRequeteHttpSortante FRequete;
};

QString TexteBooleen(bool valeur) { return valeur ? QStringLiteral("True") : QStringLiteral("False"); }

// An empty text still gives an element, without a text node, so the report has the same elements
// whatever the values.
TNoeudXml AjouterTexte(TNoeudXml parent, QStringView nom, const QString& texte) {
  TNoeudXml element = parent.AjouterElement(nom);
  if (!texte.isEmpty()) element.AjouterTexte(texte);
  return element;
}

}  // namespace

TServiceRapportErreur::TServiceRapportErreur(const IPtr<IEnvoiRequeteHttp>& ASessionsHttp, const QString& ANomProduit,
                                             const QString& ANomComposant, const QString& APaysDistrib,
                                             const TypeVersion& AVersion, TypePlateforme APlateforme,
                                             const QString& AAdresseErreur)
    : FSessionsHttp(ASessionsHttp),
      FNomProduit(ANomProduit),
      FNomComposant(ANomComposant),
      FPaysDistrib(APaysDistrib),
      FVersion(AVersion),
      FAdresseErreur(AAdresseErreur),
      FPlateforme(APlateforme) {}

TServiceRapportErreur::~TServiceRapportErreur() = default;

// Any platform other than win32 is reported as "64bit".
QString TServiceRapportErreur::TextePlateforme(TypePlateforme APlateforme) {
  return APlateforme == TypePlateforme::win32 ? QStringLiteral("32bit") : QStringLiteral("64bit");
}

QString TServiceRapportErreur::TexteDateMachine(TDateTime ADate) {
  // In this format "mm" is the month and "nn" the minutes; the quoted separators come out as
  // written, whatever the regional settings.
  const QString date = FormatDateTime(u"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", ADate);
  TDateTime utc = ADate;
  try {
    utc = DateTimeLocaleEnUTC(ADate);
  } catch (const ELocalTimeInvalid&) {
    // A local time skipped by the change to summer time: the offset of the hour after.
    utc = DateTimeLocaleEnUTC(ADate + 1.0 / 24) - 1.0 / 24;
  }
  // Dates count in days, so the difference times 24 * 60 gives minutes, and rounding removes the
  // floating-point error. Local 14:00 for 12:00 UTC gives 120, written "+02:00". An offset of -210
  // is made positive first, then split into 210 / 60 = 3 and 210 % 60 = 30, written "-03:30".
  const int64_t decalage = std::llround((ADate - utc) * 24 * 60);
  if (decalage == 0) return date + u'Z';
  const int64_t absolu = decalage < 0 ? -decalage : decalage;
  return Format(u"%s%s%.2d:%.2d", {date, decalage < 0 ? u"-" : u"+", static_cast<int>(absolu / 60),
                                   static_cast<int>(absolu % 60)});
}

// The destination is read from the options at each call, so a changed option applies to the next
// request. FAdresseErreur plays no part here; it is only a value inside the report.
QString TServiceRapportErreur::AdresseEnvoi() {
  const auto& options = OptionsCommunProduits()->RapportErreurTest;
  return options.urlactive ? options.url : QString::fromUtf16(AdresseRapportErreurParDefaut);
}

QByteArray TServiceRapportErreur::ConstruireRapport(TDateTime ADate, const QString& AIdClient,
                                                    const QString& AIdMachine, const QString& AOs,
                                                    const QString& AClassName, const QString& ACauseTechnique,
                                                    const QString& AAffichageCourant, const QString& AFichesOuvertes,
                                                    const QString& AMoniteurs, const QString& ATQui,
                                                    const QString& AModeConnexion, QChar AFormatDecimal,
                                                    const QString& ACommentaire, bool AAdmin,
                                                    bool ADisqueDistant) const {
  TDocumentXml document;
  TNoeudXml racine = document.CreerRacine(u"RapportErreur");
  racine.SetAttribut(u"version", QStringLiteral("1.0"));

  TNoeudXml produit = racine.AjouterElement(u"IdentificationErreur").AjouterElement(u"Produit");
  produit.SetAttribut(u"NomProduit", FNomProduit);
  produit.SetAttribut(u"NomComposant", FNomComposant);
  produit.SetAttribut(u"PaysDistrib", FPaysDistrib);
  FVersion.SerialiserDansXml(produit);
  produit.SetAttribut(u"Plateforme", TextePlateforme(FPlateforme));
  AjouterTexte(produit, u"AdresseErreur", FAdresseErreur);

  TNoeudXml client = racine.AjouterElement(u"IdentificationClient");
  AjouterTexte(client, u"IdClient", AIdClient);
  AjouterTexte(client, u"IdMachine", AIdMachine);
  AjouterTexte(client, u"Os", AOs);

  // Works on a copy, as the parameter is const. Each of the three characters becomes one space, so
  // "a<b" is sent as "a b" and the length does not change. The other fields are not altered this
  // way.
  QString commentaire = ACommentaire;
  for (QChar& c : commentaire)
    if (c == u'<' || c == u'>' || c == u'\'') c = u' ';
  // Every value is stored as it is: the XML writer escapes it once, and a reader gets it back unchanged.
  AjouterTexte(racine, u"ClassName", AClassName);
  AjouterTexte(racine, u"CauseTechnique", ACauseTechnique);
  AjouterTexte(racine, u"Commentaire", commentaire);
  AjouterTexte(racine, u"FormatDecimal", QString(AFormatDecimal));
  AjouterTexte(racine, u"DateMachine", TexteDateMachine(ADate));
  AjouterTexte(racine, u"AffichageCourant", AAffichageCourant);
  AjouterTexte(racine, u"FichesOuvertes", AFichesOuvertes);
  AjouterTexte(racine, u"Moniteurs", AMoniteurs);
  AjouterTexte(racine, u"TQui", ATQui);
  AjouterTexte(racine, u"ModeConnexion", AModeConnexion);
  AjouterTexte(racine, u"Debug", TexteBooleen(OptionsCommunProduits()->debug));
  AjouterTexte(racine, u"DisqueDistant", TexteBooleen(ADisqueDistant));
  AjouterTexte(racine, u"Admin", TexteBooleen(AAdmin));
  return document.Enregistrer(u"UTF-8");
}

TypeRequeteHttpSortante TServiceRapportErreur::ConstruireRequete(const QByteArray& ARapport) {
  TypeRequeteHttpSortante requete;
  requete.Url = AdresseEnvoi();
  requete.Methode = QStringLiteral("POST");
  // The charset must agree with the encoding that ConstruireRapport gives to Enregistrer.
  requete.Entetes = QStringLiteral("Content-Type: application/xml; charset=\"utf-8\"");
  requete.Corps = ARapport;
  requete.DelaiResolution = DelaiResolution;
  requete.DelaiConnexion = DelaiConnexion;
  requete.DelaiEnvoi = DelaiEnvoi;
  requete.DelaiReception = DelaiReception;
  return requete;
}

void TServiceRapportErreur::Envoyer(TDateTime ADate, const QString& AIdClient, const QString& AIdMachine,
                                    const QString& AOs, const QString& AClassName, const QString& ACauseTechnique,
                                    const QString& AAffichageCourant, const QString& AFichesOuvertes,
                                    const QString& AMoniteurs, const QString& ATQui, const QString& AModeConnexion,
                                    QChar AFormatDecimal, const QString& ACommentaire, bool AAdmin,
                                    bool ADisqueDistant) {
  const QByteArray rapport =
      ConstruireRapport(ADate, AIdClient, AIdMachine, AOs, AClassName, ACauseTechnique, AAffichageCourant,
                        AFichesOuvertes, AMoniteurs, ATQui, AModeConnexion, AFormatDecimal, ACommentaire, AAdmin,
                        ADisqueDistant);
  // Checked before FThread is replaced, so a missing sender raises to the caller and leaves the
  // previous thread object in place.
  if (!FSessionsHttp) throw EInvalidOperation(QStringLiteral("IEnvoiRequeteHttp"));
  // Replacing an earlier thread object runs its destructor, which waits for its request to end; a
  // second call can block here.
  FThread = CreerUnique<TThreadEnvoiRapport>(FSessionsHttp, ConstruireRequete(rapport));
  FThread->Start();
  Lancer();
}

// Needs a finished thread in FThread. The unchecked cast relies on Envoyer storing a
// TThreadEnvoiRapport there.
void TServiceRapportErreur::TraiterFinThread() {
  auto* thread = static_cast<TThreadEnvoiRapport*>(FThread.get());
  // An exception from the thread comes first: the status is examined only when there is none, so
  // the original error is not overwritten.
  std::unique_ptr<Exception> exception = thread->PrendreExceptionNonGeree(false);
  // A reference into the thread object, valid only while FThread still holds it.
  const TypeReponseHttpRecue& reponse = thread->Reponse;
  // A status other than 2xx is an error, as for every request made on a thread.
  if (!exception && !(reponse.Statut.size() == 3 && reponse.Statut.startsWith(u'2')))
    exception = std::make_unique<Exception>(reponse.StrStatut);
  // A null exception means success. The status must be exactly three characters starting with "2":
  // "204" passes, while "404" or an empty status gives an exception carrying StrStatut.
  TraiterResultatRequeteHttp(reponse, std::move(exception));
}

// Receives ownership of the exception and does nothing with it, so at this level a failed send is
// silent.
void TServiceRapportErreur::TraiterResultatRequeteHttp(const TypeReponseHttpRecue&, std::unique_ptr<Exception>) {}
