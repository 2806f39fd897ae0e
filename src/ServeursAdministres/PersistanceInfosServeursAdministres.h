#pragma once
// The file in which the servers installed on this machine declare themselves, "ListeServeursAdministrables.xml"
// in the versioned folder of the component: the servers that run ("SERVEURS/SERVEUR") and the server executables
// installed ("EXECUTABLES/EXECUTABLE"). The console reads it, drops the entries whose executable is gone and
// removes the servers it deletes. The server programs write it too: every read-clean-write sequence runs under
// one machine-wide lock whose name they build the same way, taken with a time-out.

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/VerrouFichier.h"

#include <QList>
#include <QString>
#include <memory>

ORQ_TEXTE(PersistanceInfosServeursAdministres_RS_Verrouille_SD,
          "La liste des serveurs administrables \"%s\" est utilisée par un autre programme depuis plus de %d "
          "secondes.")

inline constexpr const char16_t* NomFichierListeServeursAdministrables = u"ListeServeursAdministrables.xml";

struct TypeInfosServeurAdministre {
  QString NomTubeNomme;
  QString Nom;
  QString Descriptif;
  QString IdentifiantServiceWindows;  // the key of the entry
  QString CheminCompletExe;
  TypeVersion Version;
  // A name that the enumeration does not know reads as 255, which is no platform or country.
  uint8_t Plateforme = 255;
  uint8_t PaysDistribution = 255;
  QString GUID;
};

struct TypeInfosExecutable {
  QString CheminCompletExe;
  TypeVersion Version;
  uint8_t Plateforme = 255;
  uint8_t PaysDistribution = 255;
};

struct TypeInfosServeurs {
  QList<TypeInfosExecutable> InfosExecutables;
  QList<TypeInfosServeurAdministre> InfosServeursSignales;
};

class TPersistanceInfosServeursAdministres {
 public:
  // AIDComposant: the console's application-kind text ("ADMINSERVEUR").
  TPersistanceInfosServeursAdministres(const IPtr<IInformationApplication>& AInformationApplication,
                                       const IPtr<IDossierSpecial>& ADossierSpecial, const QString& AIDComposant);
  // On a file given by its path (the servers' side, the tests).
  TPersistanceInfosServeursAdministres(const IPtr<IInformationApplication>& AInformationApplication,
                                       const QString& ANomFichier, const QString& AIDComposant);
  ~TPersistanceInfosServeursAdministres();

  // The declared servers and the installed executables whose file exists, in file order; the others leave the
  // file, which is then written once.
  TypeInfosServeurs GetInfosServeursAdministres();
  // Removes the first server of that Windows service identifier; true when it was removed and the file written.
  bool SupprimerServeur(const QString& AIdentifiantServiceWindows);
  // The servers' side: adds or replaces (same Windows service identifier) a server's entry.
  void DeclarerServeur(const TypeInfosServeurAdministre& AServeur);

  QString NomFichier() const { return FNomFichier; }
  // "Global\" then product code, component, first version number, second >> 8, country code.
  QString NomVerrou() const { return FNomVerrou; }
  // How long a call waits for another holder of the lock, in milliseconds (30 s unless a test sets less).
  static uint32_t DelaiVerrouMs();
  static void DefinirDelaiVerrouMs(uint32_t ADelai);

 private:
  void Acquerir();
  QString VersionTexte() const;

  QString FNomFichier;
  QString FNomVerrou;
  IPtr<IInformationApplication> FInformationApplication;
  std::unique_ptr<TVerrouNomme> FVerrou;
};

// The lock's name for that application and component.
QString NomVerrouInfosServeursAdministres(const IPtr<IInformationApplication>& AInformationApplication,
                                          const QString& AIDComposant);
