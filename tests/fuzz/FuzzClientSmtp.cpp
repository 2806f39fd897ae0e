// The SMTP client's reading of a server's bytes, through a whole task list: the first bytes choose the mode
// (plain, implicit TLS, STARTTLS, discovery), the authentication and the number of mails; the rest is cut into the
// blocks the server sends, with idle turns of the reply clock between some of them, then the connection closes.
// Whatever the server says, the client must not crash, must keep its buffers bounded and must report every mail
// it was given exactly once.

#include "OutilsFuzz.h"
#include "Courrier/ClientSmtp.h"

#include <QHash>
#include <cstdlib>

namespace {

class TCallBackFuzzSmtp : public TObjetInterfacable, public ICallBackClientSmtp {
  ORQ_INTERFACES(TCallBackFuzzSmtp, TObjetInterfacable, ICallBackClientSmtp)

 public:
  TCallBackFuzzSmtp() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeCourriersSmtp DemanderApprovisionement() override {
    TypeCourriersSmtp c;
    c.swap(Courriers);
    return c;
  }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString&) override {}
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp& ACourrier) override { Noter(ACourrier); }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override { Noter(ACourrier); }
  void Noter(const TypeCourrierSmtp& ACourrier) {
    if (++Rapports[ACourrier.Objet] > 1) std::abort();
  }
  TypeCourriersSmtp Courriers;
  QHash<QString, int> Rapports;
};

class TClientSmtpFuzz : public TClientSmtp {
 public:
  TClientSmtpFuzz(const TypeConfigSmtp& AConfig, const IPtr<ICallBackClientSmtp>& ACallBack, bool ADecouverte)
      : TClientSmtp(AConfig, ACallBack, ADecouverte, TSansReseau{}) {}
  qsizetype Emis = 0;

 protected:
  void Transmettre(uint64_t, const QByteArray& AOctets) override { Emis += AOctets.size(); }
  void ArreterCommunication() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  TEntreeFuzz entree(donnees, taille);
  const uint8_t mode = entree.Octet();
  const uint8_t nombreCourriers = entree.Octet() % 5;
  TypeConfigSmtp config;
  config.NomServeur = QStringLiteral("localhost");
  config.PortTcpServeur = (mode & 3) == 0 ? 465 : (mode & 3) == 1 ? 587 : 25;
  config.NomClient = QStringLiteral("poste.exemple.fr");
  config.SansChiffrement = (mode & 4) != 0;
  config.TLSImplicite = (mode & 8) != 0;
  config.AvecAuthentification = (mode & 16) != 0;
  config.GenreAuthentification = (mode & 32) ? gasOAuth : gasIdentifiantMotDePasse;
  config.Identifiant = TypeLoginOffusque::Create(QStringLiteral("id@exemple.fr"));
  config.MotDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  config.ConfigOAuth.AvecJetons = true;
  config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(QStringLiteral("client"));
  config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(QStringLiteral("jeton"));
  config.ConfigOAuth.PointTermAutorisation = QStringLiteral("https://a.exemple.fr/a");
  config.ConfigOAuth.PointTermJeton = QStringLiteral("https://a.exemple.fr/t");
  config.ConfigOAuth.Etendue = QStringLiteral("smtp");
  config.Confirmes = true;
  const bool decouverte = (mode & 64) != 0;

  auto callBack = CreerInterface<TCallBackFuzzSmtp>();
  for (int i = 0; i < nombreCourriers; ++i) {
    TypeDestinatairesEMail destinataires;
    // The third mail's recipient cannot be written without SMTPUTF8; the fourth has none.
    if (i != 3)
      destinataires[gdeDirect].append(
          TypeNomEtAdresseEMail(QString(), i == 2 ? QStringLiteral("élève@école.fr") : QStringLiteral("a@b.fr")));
    callBack->Courriers.append(TypeCourrierSmtp::Create(QString::number(i), TypeNomEtAdresseEMail(QString(), QStringLiteral("x@y.fr")),
                                                        destinataires, QString::number(i), false,
                                                        QStringLiteral(".a\r\nb\r\n"), QString()));
  }
  std::unique_ptr<TClientSmtpFuzz> client;
  try {
    client = std::make_unique<TClientSmtpFuzz>(config, IPtr<ICallBackClientSmtp>(callBack), decouverte);
  } catch (const Exception&) {
    return 0;
  }
  IAbonneCommunication* abonne = client->Abonne().get();
  abonne->TraiterActivation();
  abonne->TraiterOuvertureCanal(1, QString());
  const QList<QByteArray> blocs = MorceauxFuzz(entree.Reste());
  for (qsizetype i = 0; i < blocs.size(); ++i) {
    abonne->TraiterEnvoiDonnees(1, 1);
    QByteArray bloc = blocs[i];
    abonne->TraiterReceptionDonnees(1, bloc);
    if (mode & 128) client->VerifierDelaiReponse();
  }
  abonne->TraiterFermetureCanal(1);
  // Every mail handed over is reported once, whatever the server said.
  if (decouverte) return 0;
  for (int i = 0; i < nombreCourriers; ++i)
    if (callBack->Rapports.value(QString::number(i)) != 1) std::abort();
  return 0;
}
