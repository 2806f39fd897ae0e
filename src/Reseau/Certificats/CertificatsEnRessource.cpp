/*
 * Loads certificates with their private key from the program's resources through a replaceable
 * reader, and keeps some of them in a cache owned by the calling thread. The first load on a
 * thread builds its cache with a copy of the reader then in force and registers it for release at
 * the thread's end. The caches need no lock because they are thread-local; the reader is shared by
 * the threads and is handled under a mutex.
 */
#include "Reseau/Certificats/CertificatsEnRessource.h"

#include "Plateforme/Format.h"
#include "Texte/Hexa.h"

#include <QFile>

#include <mutex>

namespace {

thread_local TCacheChargementCertificatsEnRessource* CacheCertificatsDuThread = nullptr;

// The mutex is never deleted, so code that runs during the program's exit can still lock it.
std::mutex& VerrouLecteurCertificats() {
  static std::mutex* verrou = new std::mutex;
  return *verrou;
}

TLecteurRessourceCertificat*& LecteurCertificatsDefini() {
  static TLecteurRessourceCertificat* lecteur = nullptr;
  return lecteur;
}

// Gives back a copy made under the lock, so a DefinirLecteur on another thread can delete the
// shared reader without touching the one in use.
TLecteurRessourceCertificat LecteurCertificatsCourant() {
  std::lock_guard verrou(VerrouLecteurCertificats());
  if (TLecteurRessourceCertificat* lecteur = LecteurCertificatsDefini()) return *lecteur;
  return &LireRessourceCertificat;
}

}  // namespace

QByteArray LireRessourceCertificat(const QString& nom) {
  QFile ressource(QStringLiteral(":/certificats/") + nom);
  if (!ressource.open(QIODevice::ReadOnly))
    throw Exception(Format(CertificatsEnRessource_RS_RessourceIntrouvable_S, {nom}));
  return ressource.readAll();
}

TCacheChargementCertificatsEnRessource::TCacheChargementCertificatsEnRessource(TLecteurRessourceCertificat lecteur)
    : FLecteur(std::move(lecteur)) {}

IPtr<ICertificat> TCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
    const QByteArray& empreinte, const TypeMotDePasseOffusque& motDePasse, TypeOptionStockageClesPriveesPfx option,
    bool cleExportable) {
  // A key that could leave the process or that lives in a store is opened anew each time.
  const bool gardable = option == TypeOptionStockageClesPriveesPfx::oscProcessus && !cleExportable;
  if (gardable) {
    // A hit returns here, before the resource is read or the PKCS#12 data opened.
    const auto trouve = FCertificatsPrives.find(empreinte);
    if (trouve != FCertificatsPrives.end()) return trouve->second;
  }
  const QByteArray donnees = FLecteur(QLatin1Char('C') + TBytesEnHexa(empreinte, true));
  const IPtr<ICertificat> certificat =
      OuvrirPfx(donnees, motDePasse, option, cleExportable)->ChercherParEmpreinte(empreinte);
  // An empty result is kept as well: later calls for that thumbprint get it until Vider.
  if (gardable) FCertificatsPrives[empreinte] = certificat;
  return certificat;
}

void TCacheChargementCertificatsEnRessource::Vider() { FCertificatsPrives.clear(); }

IPtr<ICertificat> TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
    const QByteArray& empreinte, const TypeMotDePasseOffusque& motDePasse, TypeOptionStockageClesPriveesPfx option,
    bool cleExportable) {
  if (!CacheCertificatsDuThread) {
    CacheCertificatsDuThread = new TCacheChargementCertificatsEnRessource(LecteurCertificatsCourant());
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationThread);
  }
  return CacheCertificatsDuThread->ChargerCertificatPrive(empreinte, motDePasse, option, cleExportable);
}

void TSingletonCacheChargementCertificatsEnRessource::ViderCache() {
  if (CacheCertificatsDuThread) CacheCertificatsDuThread->Vider();
}

void TSingletonCacheChargementCertificatsEnRessource::Finaliser() {
  delete std::exchange(CacheCertificatsDuThread, nullptr);
}

// Caches already built keep their own copy of the former reader, even after ViderCache.
void TSingletonCacheChargementCertificatsEnRessource::DefinirLecteur(TLecteurRessourceCertificat lecteur) {
  std::lock_guard verrou(VerrouLecteurCertificats());
  delete std::exchange(LecteurCertificatsDefini(), nullptr);
  if (lecteur) LecteurCertificatsDefini() = new TLecteurRessourceCertificat(std::move(lecteur));
}
