#pragma once
// The graphic layer of the maker's programs with windows, over TApplicationCommuneTalmeo. Its Initialiser loads
// the icon font, registers the skinned simple messages and the local file-system chooser, then (after the common
// layer) the skin manager, the image cache, the hint manager, the spell checker, the wait forms of the remote calls
// and the closing of secondary windows, and checks that the data folder is writable:
// its rights are first set to the owner and the service group; when it stays read-only the user is asked whether
// to have them mended by the administration mode, and "Droits insuffisants" ends the start when that fails too.
// The release of F11 opens the control inspector while the option EspionStructureTalmeo is on. Qt's own dialogs
// (the file choosers, their columns and buttons) speak the language of the console's texts when Qt has it.
// Its Terminer removes all of it in the reverse order, and only what exists.

#include "Application/ApplicationCommuneTalmeo.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Application/Fichiers/QzFile.h"

#include <QTranslator>
#include <memory>

class THintManager;
class TFiltreToucheF11;

ORQ_TEXTE(ApplicationCommuneGraphique_RS_ElevationNecessaire_S,
          "Vous devez avoir les droits en écriture sur le dossier \"%s\" pour continuer.\r\n"
          "Voulez-vous corriger les droits sur ce dossier en tant qu'administrateur du système ?")
ORQ_TEXTE(ApplicationCommuneGraphique_RS_ModificationDroits, "Attribution des droits")
ORQ_TEXTE(ApplicationCommuneGraphique_RS_DroitsInsuffisants, "Droits insuffisants")

class TApplicationCommuneGraphique : public TApplicationCommuneTalmeo {
  ORQ_CLASSE(TApplicationCommuneGraphique, TApplicationCommuneTalmeo)

 public:
  using TApplicationCommuneTalmeo::TApplicationCommuneTalmeo;
  ~TApplicationCommuneGraphique() override;

  int32_t VornFontHandle() const { return FVornFontHandle; }
  // The failures shown in a skinned box instead of the error output (the program; tests keep the output).
  void SetMessagesGraphiques(bool graphiques) { FMessagesGraphiques = graphiques; }

 protected:
  void Initialiser() override;
  void Terminer() override;

  // Each service registered, by name, in its order (tests record them).
  virtual void EtapeInitialisation(const QString&) {}
  // The question of the read-only data folder; true to mend its rights.
  virtual bool ConfirmerCorrectionDroits(const QString& message);
  // Runs the administration mode with those parameters; false when it could not run (none here).
  virtual bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows&) { return false; }
  virtual bool DossierEnEcriture(const QString& dossier) { return DossierAccessibleEnEcriture(dossier); }
  IPtr<IInterface> CreerAttente() override;
  // The registry of the interlocutors the program publishes, which code far from the connections asks by role.
  QPair<TGUID, IPtr<IInterface>> CreerGestionnaireInterlocuteurs() override;
  void AfficherInformation(const QString& message) override;
  void AfficherAlerte(const QString& message) override;
  void ErreurInitialisation(const QString& classe, const QString& message) override;

 private:
  void VerifierDossierDonnees();
  bool MessagesEnFenetre() const;
  void InstallerTraductionQt();

  int32_t FVornFontHandle = -1;
  std::unique_ptr<THintManager> FHintMgr;
  std::unique_ptr<QTranslator> FTraductionQt;
  // Freed where the filter's class is known: the inherited constructors are written wherever they are used.
  struct TLiberationFiltreF11 {
    void operator()(TFiltreToucheF11* filtre) const;
  };
  std::unique_ptr<TFiltreToucheF11, TLiberationFiltreF11> FFiltreF11;
  bool FSkinEnregistre = false;
  bool FCacheEnregistre = false;
  bool FMessagesEnregistres = false;
  bool FPatienceEnregistree = false;
  bool FReponsesFenetresInstallees = false;
  bool FAssertionInstallee = false;
  bool FMessagesGraphiques = false;
};
