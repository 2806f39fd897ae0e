#pragma once
// The remote servers that the console administers over TCP, and whether it works in remote-administration mode
// (ACTIVE): one node of the console's module settings file, "LISTESERVEURSADMINADISTANCE". Every change is saved
// at once and told to the subscribers (the set of administered servers) after the save.
//
// An entry of the file that does not read (a port or family that is not a number, a port over 65535, an address
// that does not convert) is not administered: it is reported in GetErreursChargement and written back unchanged
// at each save, so that a mistyped or newer file never loses a server.

#include "Application/ApplicationInstallation.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Plateforme/DocumentXml.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <netinet/in.h>

ORQ_TEXTE(ListeServeursAdministresADistance_RS_Introuvable, "Serveur administre à distance introuvable")
ORQ_TEXTE(ListeServeursAdministresADistance_RS_EntreeIllisible_DS,
          "Le serveur administré à distance n° %d de la liste ne peut pas être lu : %s")
ORQ_TEXTE(ListeServeursAdministresADistance_RS_PortInvalide_S, "port TCP invalide (%s)")
ORQ_TEXTE(ListeServeursAdministresADistance_RS_FamilleInvalide_S, "famille d'adresse invalide (%s)")

inline constexpr const char16_t* NomNoeudListeServeursAdministresADistance = u"LISTESERVEURSADMINADISTANCE";

// The address families as the file stores them: the values of the first system that wrote it (IPv6 is 23).
enum : int32_t { FamilleAdresseFichierIPv4 = 2, FamilleAdresseFichierIPv6 = 23 };

struct TypeServeurAdministreADistance {
  QString Identifiant;  // never saved: a fresh GUID text at each load and each addition
  QString AdresseServeur;
  uint16_t PortServeur = 0;
  QString Nom;
  QString Description;
  sockaddr_storage AdresseIPRetenue{};  // family 0: none
};

ORQ_INTERFACE_INVOCABLE(IAbonneListeServeursAdministresADistance, IInterface,
                        "{931D1BB9-C5FA-404F-97E6-6946C39A2DA5}",
                        (void, SurAjoutServeurAdministreADistance, (const QString&, AIdentifiant)),
                        (void, SurModificationServeurAdministreADistance, (const QString&, AIdentifiant)),
                        (void, SurSuppressionServeurAdministreADistance, (const QString&, AIdentifiant)))

struct IListeServeursAdministresADistance : IInterface {
  ORQ_INTERFACE(IListeServeursAdministresADistance, IInterface, "{375DB9FC-994A-450B-ABFD-84B831EA04AC}")
  virtual QList<TypeServeurAdministreADistance> GetServeurs() = 0;
  // Raises ListeServeursAdministresADistance_RS_Introuvable for an identifier not in the list.
  virtual TypeServeurAdministreADistance GetServeur(const QString& AIdentifiant) = 0;
  // The new identifier (whatever AServeur held).
  virtual QString AjouterServeur(const TypeServeurAdministreADistance& AServeur) = 0;
  // A new address or port replaces the server later (removal, then addition under a new identifier).
  virtual void ModifierServeur(const QString& AIdentifiant, const TypeServeurAdministreADistance& AServeur) = 0;
  virtual void SupprimerServeur(const QString& AIdentifiant) = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool AValeur) = 0;
  virtual QList<uint16_t> GetPortsInterdits() = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
};

// A change of address or port waiting in the deferred treatments: the record that will be added back, kept up to
// date by later edits, and whether the removal step found the server still there.
struct TypeRemplacementServeurADistance {
  TypeServeurAdministreADistance Nouveau;
  bool Retire = false;
};

class TListeServeursAdministresADistance : public TObjetInterfacable, public IListeServeursAdministresADistance {
  ORQ_INTERFACES(TListeServeursAdministresADistance, TObjetInterfacable, IListeServeursAdministresADistance)

 public:
  // Loads the list; the deferred-treatment manager may be none (then no address or port is ever changed).
  TListeServeursAdministresADistance(const IPtr<IPersistanceParametresApplicatif>& APersistance,
                                     const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                     const QList<uint16_t>& APortsInterdits);

  QList<TypeServeurAdministreADistance> GetServeurs() override { return FServeurs; }
  TypeServeurAdministreADistance GetServeur(const QString& AIdentifiant) override;
  QString AjouterServeur(const TypeServeurAdministreADistance& AServeur) override;
  void ModifierServeur(const QString& AIdentifiant, const TypeServeurAdministreADistance& AServeur) override;
  void SupprimerServeur(const QString& AIdentifiant) override;
  bool GetActive() override { return FActive; }
  void SetActive(bool AValeur) override;
  QList<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }

  // One French line per entry of the file that did not read.
  QStringList GetErreursChargement() const { return FErreursChargement; }

 private:
  void Charger();
  void Sauver();
  int IndiceServeur(const QString& AIdentifiant) const;
  IPtr<IAbonneListeServeursAdministresADistance> Diffuseur();

  IPtr<IPersistanceParametresApplicatif> FPersistance;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  QList<uint16_t> FPortsInterdits;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  QList<TypeServeurAdministreADistance> FServeurs;
  bool FActive = false;
  // The entries that did not read, kept as they were in the file.
  std::unique_ptr<TDocumentXml> FEntreesIllisibles;
  QStringList FErreursChargement;
  // By identifier of the server being replaced.
  QHash<QString, std::shared_ptr<TypeRemplacementServeurADistance>> FRemplacementsEnAttente;
};

// The family word and text that the file keeps for a retained address, and back; false for an address that does
// not convert.
int32_t FamilleAdresseFichier(const sockaddr_storage& AAdresse);
QString TexteAdresseFichier(const sockaddr_storage& AAdresse);
bool AdresseDepuisFichier(int32_t AFamille, const QString& ATexte, sockaddr_storage& AAdresse);

// A standard installation leaves the console in remote-administration mode; the others leave the file alone.
// True when the list was opened.
bool ActiverAdministrationADistanceInstallation(const IPtr<IPersistanceParametresApplicatif>& AModule,
                                                TypeGenreInstallation ATypeInstallation);

// The console's installation: the common steps, then the remote-administration mode of a standard installation.
class TApplicationInstallationAdmin : public TApplicationInstallation {
  ORQ_CLASSE(TApplicationInstallationAdmin, TApplicationInstallation)

 public:
  using TApplicationInstallation::TApplicationInstallation;

 protected:
  void ApresInstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                         const IPtr<IInformationApplication>& AInformationApplication,
                         TypeGenreInstallation ATypeInstallation) override;
};
