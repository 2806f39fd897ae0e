#pragma once
// The download side of the substitute update service: an HTTPS folder on the loopback holding a catalogue
// ("catalogue.txt", one line "VERSION FICHIER" per published version) and the packages, each file beside its
// detached signature (the same name ending in ".sig", SHA-256 signed with the publisher's key). The substitute
// trusts only the authority it is given and checks every signature with the publisher's public key: a file that
// is not what its signature says, an answer of another type than expected, a server that cannot be reached each
// give the update service's own error, and a journal event. Test equipment only.

#include "Application/Version.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace service_maj_essai {

struct TReglagesDepotMajEssai {
  // "https://127.0.0.1:PORT/": the folder's address, ending with '/'.
  QString Url;
  // The PEM file of the only authority trusted for the folder's certificate.
  QString Autorite;
  // The PEM file of the publisher's public key.
  QString ClePublique;
  // Where an installation puts its package.
  QString DossierInstallation;
};

class TDepotMajEssai {
 public:
  explicit TDepotMajEssai(TReglagesDepotMajEssai AReglages) : FReglages(std::move(AReglages)) {}

  // The product the journal's events name: the program's, as it describes itself.
  void SetProduit(const QString& AProduit) { FProduit = AProduit; }
  // The latest version of the signed catalogue. The errors below raise EResultat.
  TypeVersion DerniereVersion();
  // Downloads and checks the package of that version; kept for the installation.
  void Telecharger(const TypeVersion& AVersion);
  bool Disponible(const TypeVersion& AVersion) const { return FPaquets.contains(AVersion.EnChaine()); }
  // Copies the downloaded package of that version into the installation folder; its path.
  QString Installer(const TypeVersion& AVersion);

  // The journal's events written so far, as the update service's journal page gives them.
  QString Journal(const QString& AJournalScripte) const;

 private:
  // Reads one file of the folder and its signature; raises the update service's errors.
  QByteArray LireSigne(const QString& AFichier, const QString& ATypeAttendu);
  QMap<QString, QString> Catalogue();
  void Noter(const QString& AClasse, const QList<QPair<QString, QString>>& AAttributs, const QString& AMessage);

  TReglagesDepotMajEssai FReglages;
  QString FProduit;
  // Version → package bytes, checked.
  QMap<QString, QByteArray> FPaquets;
  // Version → package's file name.
  QMap<QString, QString> FNoms;
  QStringList FEvenements;
};

}  // namespace service_maj_essai
