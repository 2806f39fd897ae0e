// The readers of the certificate stores' files and of what the console then reads from a certificate: the
// machine's "ROOT" and "CA" stores and the user's and machine's "MY" stores are folders of files written from
// the input (cut at the separator line: a certificate's PEM text, then the key beside it, store after store),
// then every certificate found is looked at as the viewer shows it (details, chain, self-signature), checked
// for an HTTPS binding without any store being changed, and searched by issuer and serial number; the last
// piece is also searched as an issuer name. A certificate is found by its own issuer and serial number.

#include "OutilsFuzz.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/TestCertificatServeur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

struct TMagasinFuzz {
  const char* Nom;
  bool Machine;
};
constexpr TMagasinFuzz Magasins[] = {{"ROOT", true}, {"CA", true}, {"MY", false}, {"MY", true}};

QString DossierMagasin(const TMagasinFuzz& magasin) {
  return Dossier().filePath(QStringLiteral("%1/%2").arg(magasin.Machine ? QStringLiteral("machine") : QStringLiteral("utilisateur"),
                                                           QLatin1String(magasin.Nom)));
}

void Deposer(const QString& chemin, const QByteArray& octets) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) std::abort();
}

// Every file name of the stores with its size, to see that nothing was changed.
QStringList EtatMagasins() {
  QStringList etat;
  for (const TMagasinFuzz& magasin : Magasins)
    for (const QFileInfo& f : QDir(DossierMagasin(magasin)).entryInfoList(QDir::Files, QDir::Name))
      etat << f.filePath() + u' ' + QString::number(f.size());
  return etat;
}

void Examiner(IMagasinCertificats& magasin, const QString& emetteur, uint8_t choix) {
  // Milliseconds since 1601: the input's year from 1970 on.
  const int64_t instant = 11644473600000ll + int64_t(choix) * 365 * 86400000ll;
  for (const IPtr<ICertificat>& certificat : magasin.Certificats()) {
    const TypeDetailsCertificat details = DetailsCertificat(certificat.get());
    QByteArray numero = details.NumeroSerie;
    std::reverse(numero.begin(), numero.end());
    if (!certificat->CorrespondA(certificat->NomEmetteur(CERT_X500_NAME_STR), numero)) std::abort();
    try {
      magasin.ChercherParEmetteurEtNumeroSerie(emetteur, numero);
    } catch (const Exception&) {
    }
    const TypeChaineCertificat chaine = ChaineCertificat(certificat.get(), instant);
    if (chaine.Certificats.isEmpty() || chaine.Certificats.first()->Encodage() != certificat->Encodage()) std::abort();
    EstAutoSigne(certificat.get());
    TypeOptionsVerificationCertificatServeur options;
    options.EstAdministrateur = [] { return false; };
    try {
      VerifierCertificatServeurTls(certificat.get(), options);
    } catch (const Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static const bool pret = [] {
    if (!Dossier().isValid()) std::abort();
    // The system's trusted roots stay out of the run: loading the whole bundle for every chain would leave no
    // time for the stores' own files.
    QDir().mkpath(Dossier().filePath(QStringLiteral("racines-systeme")));
    qputenv("SSL_CERT_DIR", QFile::encodeName(Dossier().filePath(QStringLiteral("racines-systeme"))));
    qputenv("SSL_CERT_FILE", QFile::encodeName(Dossier().filePath(QStringLiteral("racines-systeme/aucune.pem"))));
    DefinirRacinesMagasinsCertificats(Dossier().filePath(QStringLiteral("utilisateur")),
                                      Dossier().filePath(QStringLiteral("machine")));
    return true;
  }();
  (void)pret;
  for (const QString& racine : {QStringLiteral("machine"), QStringLiteral("utilisateur")})
    QDir(Dossier().filePath(racine)).removeRecursively();
  for (const TMagasinFuzz& magasin : Magasins) QDir().mkpath(DossierMagasin(magasin));
  const QList<QByteArray> morceaux =
      MorceauxFuzz(QByteArray(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1)));
  for (qsizetype i = 0; i + 1 < morceaux.size() || i == 0; i += 2) {
    const QString base = DossierMagasin(Magasins[(i / 2) % 4]) + QStringLiteral("/%1").arg(i / 8);
    Deposer(base + QStringLiteral(".pem"), morceaux[i]);
    if (i + 1 < morceaux.size()) Deposer(base + QStringLiteral(".key"), morceaux[i + 1]);
  }
  const QString emetteur = QString::fromUtf8(morceaux.last());
  const QStringList avant = EtatMagasins();
  try {
    for (const TMagasinFuzz& magasin : Magasins)
      Examiner(*OuvrirMagasinCertificats(QLatin1String(magasin.Nom), magasin.Machine), emetteur, donnees[0]);
  } catch (const Exception&) {
  }
  if (EtatMagasins() != avant) std::abort();
  return 0;
}
