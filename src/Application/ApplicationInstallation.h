#pragma once
// The installation mode: the installer runs the program with "install" or "uninstall" (any case) first. It
// prepares the machine for the program and undoes it: the maker's shared data folder with full rights for the
// users' group and a marker file "install.txt", the firewall opened to the program, the installation language,
// the program as a source of the event log; its subclass does the product's own steps. It shows nothing and writes
// nothing on standard output: the installer reads the exit code (64 when the options do not read, 70 when the
// data folder cannot be prepared or a step raised).
//
// Options: --serveur (no data folder), --admin (no firewall rule), --lang N (the language to record), --service
// (refused: "Option --service non supportée").
//
// The firewall is reached through IParefeuSysteme; the process's own is the one registered in the extension
// dictionary, or none (the step is then skipped, as a failure of it would be). The program registers none: the
// firewalls of Linux filter by port and address, and have no rule that opens them to one program.

#include "Application/ApplicationTalmeoConsole.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(ApplicationInstallation_RS_OptionServiceNonSupportee, "Option --service non supportée")
ORQ_TEXTE(ApplicationInstallation_RS_GroupeServiceNonCree, "Le groupe du service « %s » n'a pas pu être créé.")

inline constexpr int CodeSortieInstallationParametres = 64;
inline constexpr int CodeSortieInstallationEchec = 70;

enum TypeGenreInstallation : uint8_t { GI_Standard, GI_Serveur, GI_Admin };

// The rules that let a program receive connections.
struct IParefeuSysteme : IInterface {
  ORQ_INTERFACE(IParefeuSysteme, IInterface, "{2D7A4E15-8B3C-4F61-9E20-5C1B7A3D9F84}")
  // False when the rule cannot be asked for (no such rule among them).
  virtual bool RegleExiste(const QString& ANom) = 0;
  // An inbound rule that allows the program, every protocol, port and profile. False when refused.
  virtual bool AjouterRegle(const QString& ANom, const QString& AApplication) = 0;
  virtual bool SupprimerRegle(const QString& ANom) = 0;
};

class TApplicationInstallation : public TApplicationTalmeoConsole {
  ORQ_CLASSE(TApplicationInstallation, TApplicationTalmeoConsole)

 public:
  explicit TApplicationInstallation(const IPtr<IInformationApplication>& AInformationApplication);

  static bool GereCePremierParametre(const QString& APremierParametre);
  // "name (CRC)": the executable's name without folder and extension, and the upper-case hexadecimal CRC of its
  // full path, which keeps apart copies installed in different folders.
  static QString NomRegleParefeu(const QString& ACheminExecutable);
  // The event-log source's key in the machine hive of the registry store.
  static QString CleSourceJournal(const QString& ACheminExecutable, const QString& ALibelleNumeroVersion);
  // The group that shares the data folder with the servers and the users of the console ("orq"): an installation
  // as administrator creates it when missing and makes it the service group (DefinirGroupeService); otherwise the
  // group stays the process's own. Another name may be set (none restores the usual one).
  static QString NomGroupeService();
  static void DefinirNomGroupeService(const QString& ANom);

  bool EstDesinstallation() const { return FDesinstallation; }
  TypeGenreInstallation TypeInstallation() const { return FTypeInstallation; }
  uint16_t Langue() const { return FLanguage; }

 protected:
  void Initialiser() override;
  void Executer() override;
  void ErreurInitialisation(const QString& classe, const QString& message) override;
  void ErreurExecution(const QString& classe, const QString& message) override;
  void ErreurTerminaison(const QString& classe, const QString& message) override;

  virtual void ApresInstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                                 const IPtr<IInformationApplication>& AInformationApplication,
                                 TypeGenreInstallation ATypeInstallation);
  virtual void ApresDesinstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                                    const IPtr<IInformationApplication>& AInformationApplication,
                                    TypeGenreInstallation ATypeInstallation);
  virtual void InstallerService(const IPtr<IAttente>& AAttente,
                                const IPtr<IInformationApplication>& AInformationApplication);
  // The file associations to register: none in this system.
  virtual QStringList GetAssociationsExtensions();

 private:
  void Installer(const IPtr<IDossierSpecial>& ADossierSpecial, const IPtr<IInformationApplication>& AInformation,
                 const IPtr<IAttente>& AAttente);
  void Desinstaller(const IPtr<IDossierSpecial>& ADossierSpecial, const IPtr<IInformationApplication>& AInformation);

  QString FCheminVersCetExe;
  bool FDesinstallation = false;
  TypeGenreInstallation FTypeInstallation = GI_Standard;
  uint16_t FLanguage = 0;
  bool FInstallService = false;
};
