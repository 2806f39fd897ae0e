#pragma once
// The announcement a server sends in answer to a network search: product, kind of application, version, country,
// database file, host and TCP port, as a small XML document. The console reads announcements, and tells how the
// announcing server's version stands against its own; the writer is the same format, for the servers' side and
// for the tests.

#include "Application/InformationApplication.h"
#include "Objets/GenreProcess.h"
#include "Plateforme/DocumentXml.h"
#include "Reseau/Echanges/TypesReseau.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

enum TypeVersionHostServeur : uint8_t {
  VHS_HostServeurOldQM1,
  VHS_HostServeur1,
  VHS_HostServeurOldQM,
  VHS_HostServeur2,
  VHS_HostServeur3,
  VHS_HostServeur4,
  VHS_HostServeurDer
};

// Reasons given with some compatibility results.
enum : uint8_t {
  RaisonCompatibiliteProduit = 1,
  RaisonCompatibiliteGenre = 2,
  RaisonCompatibilitePays = 3,
  RaisonCompatibiliteVersion = 4
};

// An announcement longer than this is not read.
inline constexpr int TailleMaximumEnvoiHost = 100000;

TypeGenreProcess GenreProcessDeGenreApplication(TypeGenreApplicationTalmeo AGenre);
TypeGenreApplicationTalmeo GenreApplicationDeGenreProcess(TypeGenreProcess AGenre);

class TEnvoiHost {
 public:
  virtual ~TEnvoiHost() = default;
  virtual void Ecrire(TNoeudXml ANoeudPere) const;
  // False when a required element is missing or a version number does not read; the rest is read all the same.
  virtual bool Lire(TNoeudXml ANoeud);

  // A name that its enumeration does not know reads as 255, which is no product, kind or country.
  uint8_t FGenreProduit = 0;
  QString FNomApplication;
  uint8_t FGenreApplication = 0;
  TypeVersion FVersion;
  QString FStrVersion;
  uint8_t FPaysDeDistribution = 0;
  QString FVersionWindows;
};

class TEnvoiHostServeurAncien : public TEnvoiHost {
 public:
  void Ecrire(TNoeudXml ANoeudPere) const override;
  bool Lire(TNoeudXml ANoeud) override;
  // An announcement from a datagram: an XML document (starting "<?"), at most TailleMaximumEnvoiHost bytes.
  bool Deserialiser(const QByteArray& ABuffer);
  // The document element "EnvoiHost" holding Ecrire's children.
  QByteArray Serialiser() const;
  // How this server's version stands against the console's (AConsole). AProduitsAcceptes and AGenresAcceptes
  // are bit sets (bit n: ordinal n). Without AControlerPays the countries are not compared.
  TypeCompatibiliteApplications VerifierCompatibilite(const IPtr<IInformationApplication>& AConsole, int ANbNumeros,
                                                      int AEcartPlusRecent, int AEcartPlusAncien,
                                                      uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes,
                                                      uint8_t& ARaison, bool AControlerPays = true) const;

  TypeVersionHostServeur FVersionDeserialisation = VHS_HostServeurOldQM1;
  QString FNomFichier;
  QString FHost;
  uint16_t FPortTCP = 0;
  uint32_t FIdentServeurDonnees = 0;
  QString FNomPlanning;
  QString FIdentifiantBase;
  bool FEstUneBaseClient = false;
  QStringList FUrlsEspaces;
};
