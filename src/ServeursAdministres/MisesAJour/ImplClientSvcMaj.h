#pragma once
// The update-service clients over a low-level client. The graphical forms ask the user (message boxes) before a
// download, an installation or the stop of the other running copies of the program and show the service's
// errors; the non-graphical forms (update mode) install as the settings say and pass errors on when the user asked.
// The secondary forms also update towards a server's version line and, for the console, start a compatible major
// version. Main thread only.

#include "ServeursAdministres/MisesAJour/ClientSvcMaj.h"

#include <functional>

ORQ_TEXTE(ImplClientSvcMajGraphique_RS_ConfirmationArretAutresProcessus_S,
          "%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_ConfirmationMiseAJour,
          "Une version plus récente est disponible. Voulez-vous l'installer ?")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_ConfirmationTelechargement,
          "Voulez-vous télécharger et installer une version plus récente ?")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_AfficHtmlTitreFiche, "Mise à jour impossible")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_AfficHtmlExplicationErreur,
          "Un proxy empêche la mise à jour automatique d'Talmeo de fonctionner correctement.")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_PasDeMiseAJour, "Vous disposez déjà de la dernière version.")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_NonCompatible, "Cette version ne vous permet pas de vous connecter.")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_VersionCompatibleDetectee,
          "La version compatible étant déjà installée, elle va être lancée.")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_PropositionInstallationVersionMajeure_S,
          "Voulez-vous installer la version compatible %s ?")
ORQ_TEXTE(ImplClientSvcMajGraphique_RS_InstallationDemandee_S,
          "L'installation de la version %s a été demandée au service de mise à jour. Son déroulement est inscrit "
          "dans le journal des mises à jour.")
ORQ_TEXTE(ImplClientSvcMaj_RS_ProgrammeNonExecutable_S, "Le programme %s ne peut pas être lancé.")

class TClientSvcMaj : public TObjetInterfacable, public IClientSvcMajSecondaire {
  ORQ_INTERFACES(TClientSvcMaj, TObjetInterfacable, IClientSvcMajSecondaire)

 public:
  explicit TClientSvcMaj(const IPtr<IClientBasNiveauSvcMaj>& AClientBasNiveau);

  // The journal page, as the event-log window reads it; a text that does not parse gives an empty document.
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t AIndiceJournal) override;
  // Raises: the update service's journal is not extracted.
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur) override;

  bool GetPretAServir() override { return FClientBasNiveau->GetPretAServir(); }
  bool ServiceTelechargementAccessible() override { return FClientBasNiveau->ServiceTelechargementAccessible(); }
  TypeParamClientSvcMaj GetParam() override { return FClientBasNiveau->GetParam(); }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { FClientBasNiveau->SetParam(AParam); }
  IPtr<IInformationApplication> GetInformationApplication() override {
    return FClientBasNiveau->GetInformationApplication();
  }
  TypeVersion GetMeilleureVersion() override { return FClientBasNiveau->GetMeilleureVersion(); }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { FClientBasNiveau->SetMeilleureVersion(AVersion); }
  void Demarrer() override { FClientBasNiveau->Demarrer(); }
  void Arreter() override { FClientBasNiveau->Arreter(); }
  void AttendreConnexionServiceMaj() override { FClientBasNiveau->AttendreConnexionServiceMaj(); }
  bool RechercherMaj() override;
  bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override { FClientBasNiveau->AjouterAbonne(AAbonne); }
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override { FClientBasNiveau->EnleverAbonne(AAbonne); }
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClientBasNiveau; }

  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) override {
    return MettreAJourVersion(AVersion, AConnexionPossible, AAutomatique);
  }
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }

  // Looks for the latest version and updates to it; true when the program is about to stop for the update.
  virtual bool MettreAJourDerniereVersion(bool AAutomatique) = 0;
  // Updates towards the version line of AVersion.
  virtual bool MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) = 0;

  // A best version with a high fourth number is its own target; otherwise the latest version of its line (its
  // first three numbers), or the line itself when the latest version is of another line. Kept as the best version.
  TypeVersion CalculerVersionCible(const TypeVersion& AVersion, bool AAutomatique);

  // What ends the program when it starts another version (by default the Qt loop's quit).
  void SetTerminaisonApplication(std::function<void()> ATerminaison) { FTerminaison = std::move(ATerminaison); }

 protected:
  // Whether the program is about to stop; when not, the scheduled-update notices go on.
  bool EtapeFermeture();
  TypeVersion VersionCourante();
  // Raises the refusal's reason when the program may not stop now.
  void VerifierArretPossible();
  void TerminerApplication();

  IPtr<IClientBasNiveauSvcMaj> FClientBasNiveau;

 private:
  std::function<void()> FTerminaison;
};

class TClientSvcMajGraphique : public TClientSvcMaj {
 public:
  using TClientSvcMaj::TClientSvcMaj;

  bool MettreAJourDerniereVersion(bool AAutomatique) override;
  bool MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) override;

 protected:
  bool Confirmer(const QString& AMessage);
  void Alerter(const QString& AMessage);
  // The dialog of a download refused for its type: its title, the explanation, the error's message and the
  // answer's content.
  virtual void AfficherErreurTypeMime(const QString& ATitre, const QString& AExplication, const QString& AMessage,
                                      const QString& AContenu);
  // Downloads when needed, then installs, asking first when other copies of the program run.
  void EtapeInstallation(const TypeVersion& ACible, bool ADisponible);
  QString Question(bool ADisponible) const;
  // Shows an error of the installation step or of the questions; the silent EAbort shows nothing.
  void AfficherErreur(const std::exception_ptr& AErreur);
};

// The console's client: also registered as IClientSvcMajSecondaire.
class TClientSvcMajGraphiqueSecondaire : public TClientSvcMajGraphique {
 public:
  using TClientSvcMajGraphique::TClientSvcMajGraphique;

  bool InstallerVersionCompatible(const TypeVersion& AVersion) override;

  // Starts the program at that path with no argument in its own folder; raises unless it is an executable file.
  virtual void LancerProgramme(const QString& AChemin);
};

class TClientSvcMajNonGraphique : public TClientSvcMaj {
 public:
  using TClientSvcMaj::TClientSvcMaj;

  bool MettreAJourDerniereVersion(bool AAutomatique) override;
  bool MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible, bool AAutomatique) override;

 private:
  void Installer(const TypeVersion& ACible, bool ADisponible);
};

// The update mode's client.
class TClientSvcMajNonGraphiqueSecondaire : public TClientSvcMajNonGraphique {
 public:
  using TClientSvcMajNonGraphique::TClientSvcMajNonGraphique;
};
