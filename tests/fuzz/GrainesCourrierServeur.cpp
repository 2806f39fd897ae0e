// The seeds of the target of a server's mail service: the answers of its readings as a server gives them, and the
// end-of-sending callback as a server sends it, with a success and with an error.

#include "OutilsFuzz.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Used for the answers and the callbacks alike, from one counter held by the caller. An existing
// file of the same number is truncated, and a failed write is reported on stderr without stopping
// the run.
void EcrireGraineCourrierServeur(const QString& racine, int numero, const QByteArray& octets) {
  QDir().mkpath(racine + QStringLiteral("/courrier_serveur"));
  QFile fichier(QStringLiteral("%1/courrier_serveur/graine-%2").arg(racine).arg(numero));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

// A server's answers: settings with a password and OAuth tokens, its sending information, bounced addresses.
class TServiceGrainesCourrier : public TObjetInterfacable, public IServiceConfigurationSMTPServeur {
  ORQ_INTERFACES(TServiceGrainesCourrier, TObjetInterfacable, IServiceConfigurationSMTPServeur)

 public:
  // The object ends with its last reference, so it has to be held by an IPtr from its creation.
  TServiceGrainesCourrier() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetConfiguration(const TypeConfigSmtp&) override {}
  TypeConfigSmtp GetConfiguration() override {
    // The mail password and the OAuth part are both filled in, so one answer holds both kinds of
    // secret. Names, passwords and the token go through the Offusque types; the fields not set
    // here keep their defaults.
    TypeConfigSmtp config;
    config.NomServeur = QStringLiteral("smtp.college.fr");
    config.Confirmes = true;
    config.AvecAuthentification = true;
    config.Identifiant = TypeLoginOffusque::Create(QStringLiteral("envois"));
    config.MotDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("Secret 1"));
    config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(QStringLiteral("client"));
    config.ConfigOAuth.PointTermJeton = QStringLiteral("https://auth.exemple.fr/token");
    config.ConfigOAuth.AvecJetons = true;
    config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(QStringLiteral("jeton"));
    return config;
  }
  void SetEnvoiServeurPossible(bool) override {}
  bool GetEnvoiServeurPossible() override { return true; }
  void SetEnvoiServeurParApi(bool) override {}
  bool GetActivationEnvoiNotifications() override { return true; }
  void SetActivationEnvoiNotifications(bool) override {}
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override {
    TypeInfosEnvoiMailServeur infos;
    infos.EnvoiMailParApiPossible = true;
    infos.NomExpediteurServeur = QStringLiteral("Collège");
    infos.AdresseExpediteurServeurSmtp = QStringLiteral("vie.scolaire@college.fr");
    // Two domains in one string, parted by a semicolon.
    infos.ListeDomainesAutorises = QStringLiteral("college.fr;lycee.fr");
    return infos;
  }
  void SetNomExpediteurEnvoiMailServeur(const QString&) override {}
  void SetAdresseExpediteurApiEnvoiMailServeur(const QString&) override {}
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const QString&) override {}
  void SetListeDomainesAutorises(const QString&) override {}
  void SetDesactivationProtectionDomainesNonAutorises(bool) override {}
  void Tester(const QString&, const IPtr<ICallbackEMail>&) override {}
  QByteArray GetAdressesIncorrectes() override { return QByteArrayLiteral("eleve@exemple.fr"); }
  void SetEmplacementArchivesBEE(const QString&) override {}
  QString GetEmplacementArchivesBEE() override { return {}; }
  void SetEmplacementMonofichierPrecedent(const QString&) override {}
  QString GetEmplacementMonofichierPrecedent() override { return {}; }
  bool LaBEEEstVide() override { return true; }
  void InitialiserBEE(const QString&) override {}
};

}  // namespace

void GrainesCourrierServeur(const QString& racine) {
  int numero = 0;
  // The outer IPtr takes its own reference while the temporary from CreerInterface still holds the
  // object; otherwise the last release would end it at once.
  TServiteurInvocable serviteur = ServiteurDe<IServiceConfigurationSMTPServeur>(
      IPtr<IServiceConfigurationSMTPServeur>(CreerInterface<TServiceGrainesCourrier>().get()));
  // The choice byte of the answer read, the mode byte, then the answer.
  char choix = 0;
  // A call on the proxy becomes request bytes, serviteur runs it on the object above, and the
  // reply is saved. The reply must also be returned, because the proxy decodes the caller's result
  // from it.
  const IPtr<IServiceConfigurationSMTPServeur> proxy =
      CreerProxy<IServiceConfigurationSMTPServeur>([&](const TGUID&, int32_t methode, const QByteArray& requete) {
        const TReponseAppel reponse = serviteur.Servir(methode, requete, nullptr);
        // Two bytes come before the output: choix, read at the moment of the call, and a mode of
        // 0.
        EcrireGraineCourrierServeur(racine, numero++, QByteArray(1, choix) + QByteArray(1, 0) + reponse.Sortie);
        return reponse;
      });
  // choix is captured by reference and has to be set before the call it describes. The three
  // readings give seeds 0, 1 and 2.
  choix = 0;
  (void)proxy->GetConfiguration();
  choix = 1;
  (void)proxy->GetInfosEnvoiMailServeur();
  choix = 2;
  (void)proxy->GetAdressesIncorrectes();
  // Here the request is the seed, not the reply, since the server is the one that calls. A single
  // byte 3 precedes it, with no mode byte.
  const IPtr<ICallbackEMail> rappel = CreerProxy<ICallbackEMail>([&](const TGUID&, int32_t, const QByteArray& requete) {
    EcrireGraineCourrierServeur(racine, numero++, QByteArray(1, 3) + requete);
    return TReponseAppel{};
  });
  // A plain TResultat stands for success and gives seed 3; the TErreur after it gives seed 4.
  rappel->SurFinEnvoi(IPtr<IResultat>(CreerInterface<TResultat>()), QStringLiteral("250 OK"));
  rappel->SurFinEnvoi(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("Échec")))),
                      QStringLiteral("535 Authentication failed"));
}
