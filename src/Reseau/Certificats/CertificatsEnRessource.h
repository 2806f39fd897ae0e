#pragma once
// Certificates with their private key, read from PKCS#12 data among the program's resources and kept per thread.
// The data of a certificate is the resource ":/certificats/C" followed by its SHA-1 thumbprint in upper-case
// hexadecimal. The program ships no key material: the password of the data is the caller's, never built in.

#include "Objets/ClasseFinalisable.h"
#include "Reseau/Certificats/Certificat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

ORQ_TEXTE(CertificatsEnRessource_RS_RessourceIntrouvable_S, "La ressource %s est introuvable.")

// Reads the whole data of a named resource; raises when there is none.
using TLecteurRessourceCertificat = std::function<QByteArray(const QString& nom)>;

class TCacheChargementCertificatsEnRessource {
 public:
  explicit TCacheChargementCertificatsEnRessource(TLecteurRessourceCertificat lecteur);

  // The certificate of that thumbprint in its resource's data, none when the data holds no such certificate.
  // Kept for the next calls only when its key stays in the process and cannot be exported.
  IPtr<ICertificat> ChargerCertificatPrive(const QByteArray& empreinte, const TypeMotDePasseOffusque& motDePasse,
                                           TypeOptionStockageClesPriveesPfx option, bool cleExportable);
  void Vider();

 private:
  TLecteurRessourceCertificat FLecteur;
  std::map<QByteArray, IPtr<ICertificat>> FCertificatsPrives;
};

// One cache per thread, freed at the thread's end: two threads get two copies of a certificate and its key.
class TSingletonCacheChargementCertificatsEnRessource : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonCacheChargementCertificatsEnRessource)

 public:
  static IPtr<ICertificat> ChargerCertificatPrive(const QByteArray& empreinte,
                                                  const TypeMotDePasseOffusque& motDePasse,
                                                  TypeOptionStockageClesPriveesPfx option, bool cleExportable);
  static void ViderCache();
  static void Finaliser();
  // The reader of the caches made from now on (tests); none gives back the program's resources.
  static void DefinirLecteur(TLecteurRessourceCertificat lecteur);
};

// The program's resource of that name, whole; raises "La ressource … est introuvable." when it has none.
QByteArray LireRessourceCertificat(const QString& nom);
