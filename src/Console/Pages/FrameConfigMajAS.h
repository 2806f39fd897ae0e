#pragma once
// The page "Mise à jour automatique" of a server: the update settings frame, bound to a low-level client that
// forwards every operation to the server's update configuration service, so that the same frame administers the
// update service of the server's machine. What the server's client does only for itself answers nothing.

#include "Application/ServiceTalmeoActualisation.h"
#include "Console/Pages/FrameConfigMaj.h"

class TGestionServeurAdministre;

ORQ_TEXTE(Frame_ConfigMajAS_RS_ServiceAbsent, "Ce serveur ne permet pas de configurer sa mise à jour automatique.")

// The low-level client of a server's update service: the settings, the connected flag and the best version are
// those of the last reading or writing.
class TClientBasNiveauSvcMajAS : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORQ_INTERFACES(TClientBasNiveauSvcMajAS, TObjetInterfacable, IClientBasNiveauSvcMaj)

 public:
  explicit TClientBasNiveauSvcMajAS(TGestionServeurAdministre* AServeur);

  // Looks the server's service up again and reads its values; raises when the server does not offer it.
  void Relire();

  IPtr<IInformationApplication> GetInformationApplication() override;
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  bool GetPretAServir() override { return FConnecte; }
  bool GetModeMaj() override { return false; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  bool GetNotifierMajProgrammee() override { return false; }
  void SetNotifierMajProgrammee(bool) override {}
  bool GetArretPourMajDemande() override { return false; }
  void ChercherDerniereVersion(TypeVersion& AVersion, bool AForcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& ACheminUnc) override;
  QString GetJournal(const QStringList& ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  QString LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  QString InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourMaj(QString& ARaisonRefus) override;
  // The server's update client is started and stopped by the server itself.
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;
  // The server's scheduled updates are announced by the server's own notifications.
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

 private:
  IServiceASConfigMaj* Service();

  TGestionServeurAdministre* FServeur;
  IPtr<IServiceASConfigMaj> FService;
  TypeParamClientSvcMaj FParam;
  bool FConnecte = false;
  TypeVersion FMeilleureVersion;
};

class TFrameConfigMajAS : public TFrameConfigMaj {
 public:
  // Raises when the server does not offer its update configuration.
  TFrameConfigMajAS(QWidget* AOwner, TGestionServeurAdministre* AServeur);
  ~TFrameConfigMajAS() override;

  // The server's values read again.
  void Actualiser();
  TClientBasNiveauSvcMajAS* ClientServeur() const { return FClientServeur.get(); }

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<TClientBasNiveauSvcMajAS> FClientServeur;
  IPtr<IActualisable> FActualisable;
};

// The page maker of the tab "MISEAJOUR".
QWidget* CreerPageConfigMaj(QWidget* AOwner, TGestionServeurAdministre* AServeur);
