#pragma once
// Where the workstation keeps its sender account and SMTP configuration:
// - in the settings file "Config.xcfg" of the common data folder (sub-folder "Commun"), sections "InfoExpediteur"
//   and "ConfigSMTP" (an older "ParametresSMTP" section is read when a new one is missing, never written), or in
//   the application's settings when the scope says the settings are shared;
// - in the registry store, key "\Software\Talmeo\Parametres SMTP" of the user's hive; while that key holds nothing
//   usable, the settings of a mail client already configured on the machine are taken over, unconfirmed.
//
// Reading never raises: what cannot be read gives the defaults. Credentials are stored sealed (SceauSecrets.h),
// never in clear; tokens are stored only when the configuration has some.
#include "Courrier/StockageParametresInternet.h"

ORQ_TEXTE(StrategiesParametresSMTP_RS_ErreurEcriture_S,
          "Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez vérifier que vous avez "
          "les droits nécessaires sur le répertoire :\r\n%s")
ORQ_TEXTE(StrategiesParametresSMTP_RS_ErreurEcritureRegistre_S,
          "Erreur lors de l'écriture des paramètres SMTP dans le registre : %s")

// The settings file's name, and the registry key of the console's own settings.
inline constexpr char16_t NomFichierParametresSmtp[] = u"Config.xcfg";
inline constexpr char16_t CleRegistreParametresSmtp[] = u"\\Software\\Talmeo\\Parametres SMTP";

// A port as stored: 1..65535, anything else 0 (incomplete settings), never its low 16 bits (65561 is not port 25).
uint16_t PortTcpDepuisEntier(int64_t AValeur);

class TStrategieParametresSMTPXCFG : public TObjetInterfacable {
 public:
  TStrategieParametresSMTPXCFG(const IPtr<IInfosPorteeStockageParametresMessagerie>& AInfosPortee,
                               const IPtr<IInformationApplication>& AInformationApplication,
                               const IPtr<IDossierSpecial>& ADossierSpecial,
                               const IPtr<IListePersistanceParametresApplicatif>& AListePersistances)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FInfosPortee(AInfosPortee),
        FInformationApplication(AInformationApplication),
        FDossierSpecial(ADossierSpecial),
        FListePersistances(AListePersistances) {}

  // The file the settings go to when they are not shared.
  QString Fichier() const;

 protected:
  // A store opened for this read or write; raises when it cannot be opened.
  IPtr<IPersistanceParametresApplicatif> OuvrirStockage() const;
  // The section of that name, else the older "ParametresSMTP"; null when neither is there.
  static TNoeudXml Section(const IPtr<IPersistanceParametresApplicatif>& AStockage, QStringView ANom);
  // Rebuilds the section, lets AEcrire fill it, saves: raises the write error on any failure.
  void EcrireSection(QStringView ANom, const std::function<void(TNoeudXml)>& AEcrire) const;

 private:
  IPtr<IInfosPorteeStockageParametresMessagerie> FInfosPortee;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<IListePersistanceParametresApplicatif> FListePersistances;
};

class TStrategieComptesExpediteurXCFG : public TStrategieParametresSMTPXCFG, public IStrategieComptesExpediteur {
  ORQ_INTERFACES(TStrategieComptesExpediteurXCFG, TStrategieParametresSMTPXCFG, IStrategieComptesExpediteur)

 public:
  using TStrategieParametresSMTPXCFG::TStrategieParametresSMTPXCFG;
  // One account; EnvoyerSurLeServeur is not kept in the file and reads True.
  TypeComptesExpediteur Lire() override;
  void Ecrire(const TypeComptesExpediteur& AComptes) override;
  // The identity of the file's section (the default one when there is none).
  TypeInfoExpediteurSmtp LireInfoExpediteur();
};

class TStrategieConfigSMTPXCFG : public TStrategieParametresSMTPXCFG, public IStrategieConfigSmtp {
  ORQ_INTERFACES(TStrategieConfigSMTPXCFG, TStrategieParametresSMTPXCFG, IStrategieConfigSmtp)

 public:
  using TStrategieParametresSMTPXCFG::TStrategieParametresSMTPXCFG;
  TypeConfigSmtp Lire() override;
  void Ecrire(const TypeConfigSmtp& AConfig) override;
};

// Reading a section of the settings file; public for the fuzz target, which feeds it any bytes.
TypeInfoExpediteurSmtp LireSectionInfoExpediteur(TNoeudXml ASection);
TypeConfigSmtp LireSectionConfigSmtp(TNoeudXml ASection);

class TStrategieComptesExpediteurRegistre : public TObjetInterfacable, public IStrategieComptesExpediteur {
  ORQ_INTERFACES(TStrategieComptesExpediteurRegistre, TObjetInterfacable, IStrategieComptesExpediteur)

 public:
  TStrategieComptesExpediteurRegistre() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeComptesExpediteur Lire() override;
  // The first account (not necessarily the one in use), or the default one.
  void Ecrire(const TypeComptesExpediteur& AComptes) override;
};

class TStrategieConfigSmtpRegistre : public TObjetInterfacable, public IStrategieConfigSmtp {
  ORQ_INTERFACES(TStrategieConfigSmtpRegistre, TObjetInterfacable, IStrategieConfigSmtp)

 public:
  TStrategieConfigSmtpRegistre() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeConfigSmtp Lire() override;
  // Without tokens, the stored ones are removed.
  void Ecrire(const TypeConfigSmtp& AConfig) override;
};
