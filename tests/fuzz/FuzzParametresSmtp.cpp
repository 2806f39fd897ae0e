// The workstation's mail settings read back from outside bytes.
// - parametres_smtp: any bytes as the settings file "Config.xcfg", read by the sender-account and the SMTP
//   configuration strategies: reading never raises, a port is 0 or within 1..65535, a credential that does not open
//   reads as empty.
// - reponse_jetons: a token endpoint's answer (status, content type, body): either refused with the record
//   unchanged, or taken whole with an access token and an expiry within ten years.

#include "OutilsFuzz.h"
#include "Application/ImplInformationApplication.h"
#include "Courrier/ActualisationJetonsOAuthSmtp.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Courrier/StrategiesParametresSMTP.h"
#include "Plateforme/Horloge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

#ifndef ORQ_FUZZ_REPONSE_JETONS

class TDossierSpecialFuzz : public TObjetInterfacable, public IDossierSpecial {
  ORQ_INTERFACES(TDossierSpecialFuzz, TObjetInterfacable, IDossierSpecial)

 public:
  explicit TDossierSpecialFuzz(const QString& ARacine) : TObjetInterfacable(TLiberation::AuDernierRelease), FRacine(ARacine) {}
  QString GetDossier(TypeRacineDossierSpecial, TypeNiveauDossierSpecial, TypeOptionsDossierSpecial,
                     const QString& ASousDossier) override {
    return FRacine + u'/' + ASousDossier + u'/';
  }
  QString GetDossierNomme(const QString&, TypeRacineDossierSpecial r, TypeNiveauDossierSpecial n,
                          TypeOptionsDossierSpecial o, const QString& s) override {
    return GetDossier(r, n, o, s);
  }
  QString GetDossierContexte(const IPtr<IContexteExecution>&) override { return FRacine; }
  QString GetDossierDonnees() override { return FRacine; }
  bool SetDossierDonnees(const QString&) override { return false; }

 private:
  QString FRacine;
};

void LireFichierParametres(const QByteArray& AOctets) {
  static QTemporaryDir temp;
  static const bool pret = [] {
    TSceauSecrets::DefinirFichierCle(temp.filePath(QStringLiteral("cle")));
    return QDir().mkpath(temp.filePath(QStringLiteral("Commun")));
  }();
  (void)pret;
  const QString fichier = temp.filePath(QStringLiteral("Commun/Config.xcfg"));
  QFile f(fichier);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(AOctets);
  f.close();
  const IPtr<IDossierSpecial> dossiers(CreerInterface<TDossierSpecialFuzz>(temp.path()));
  try {
    const TypeComptesExpediteur comptes =
        TStrategieComptesExpediteurXCFG(nullptr, nullptr, dossiers, nullptr).Lire();
    if (comptes.InfoExpediteurs.size() != 1 || !comptes.EnvoyerSurLeServeur) std::abort();
    const TypeConfigSmtp config = TStrategieConfigSMTPXCFG(nullptr, nullptr, dossiers, nullptr).Lire();
    // Every credential is set (completed) and opens.
    (void)config.Identifiant.EnClair();
    (void)config.MotDePasse.EnClair();
    (void)config.ConfigOAuth.JetonAcces.EnClair();
    if (config.Confirmes && config.PortTcpServeur == 0 && !config.ParametresIncomplets()) std::abort();
  } catch (...) {
    std::abort();
  }
  // A file moved aside as corrupted is not kept from one input to the next.
  for (const QString& nom : QDir(temp.filePath(QStringLiteral("Commun"))).entryList(QDir::Files))
    QFile::remove(temp.filePath(QStringLiteral("Commun/") + nom));
}

#else

void LireReponseJetons(const QByteArray& AOctets) {
  const QList<QByteArray> morceaux = MorceauxFuzz(AOctets);
  const QString statut = QString::fromUtf8(morceaux.value(0));
  const QString type = QString::fromUtf8(morceaux.value(1));
  const QByteArray corps = morceaux.value(2);
  TypeConfigOAuthSmtp oauth;
  oauth.JetonAcces = TypeMotDePasseOffusque::Create(QStringLiteral("ancien"));
  oauth.JetonActualisation = TypeMotDePasseOffusque::Create(QStringLiteral("actualisation"));
  oauth.AvecJetons = true;
  oauth.ExpirationJetonAcces = 77;
  const TypeConfigOAuthSmtp avant = oauth.Dupliquer();
  const int64_t maintenant = Horloge().TickCount();
  if (!InterpreterReponseJetons(corps, statut, type, oauth)) {
    if (!oauth.MemeValeurQue(avant) || oauth.JetonAcces.EnClair() != QStringLiteral("ancien")) std::abort();
    return;
  }
  if (statut != QStringLiteral("200") || oauth.JetonAcces.EnClair().isEmpty()) std::abort();
  const int64_t duree = oauth.ExpirationJetonAcces - maintenant;
  if (duree < 1000 || duree > DureeMaxJetonAccesS * 1000 + 60000) std::abort();
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
#ifdef ORQ_FUZZ_REPONSE_JETONS
  LireReponseJetons(octets);
#else
  LireFichierParametres(octets);
#endif
  return 0;
}
