#pragma once
// A server of the product family: the product's server with what every server of the family does with the
// console's user: at each login the console records its own session in the server's sessions, whose acting user
// and rights come from the administrative session kinds registered here (an administrator, then the connection
// made while the server has no super-administrator yet).

#include "ServeursAdministres/Sessions/GestionCreationSessionUtilisateur.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

ORQ_TEXTE(GestionServeurAdministreServeurBravik_RS_MiseEnServiceSansBase,
          "La base ne peut être mise en service qu'une fois chargée : ouvrez-la avec « Ouvrir une base » dans le "
          "bandeau.")

class TGestionServeurAdministreServeurBravik : public TGestionServeurAdministreProduit {
  ORQ_CLASSE(TGestionServeurAdministreServeurBravik, TGestionServeurAdministreProduit)

 public:
  using TGestionServeurAdministreProduit::TGestionServeurAdministreProduit;
  ~TGestionServeurAdministreServeurBravik() override;

  // The session creation is made before the connection starts, so that no login is missed.
  void AfterConstruction() override;
  void InitialiserGestionSessions() override;

  TGestionCreationSessionUtilisateur* CreationSession() const { return FCreationSession.get(); }

  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override;
  // The console's copies of the family's option records, in the order the server lists them.
  virtual std::vector<std::unique_ptr<TOptionsWrapper>> GetOptionsWrappers();
  // The base is open when its file manager says so.
  void GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) override;
  // The manager of the base file, of the archive and backup settings and of the use of archives.
  IPtr<IGestionASFichierBase> GestionFichierBase() override;

  // What the product answers. Its description of its database files; none: the server has no base-file manager.
  virtual IPtr<IFournisseurInfosFichier> GetFournisseurInfosFichier() { return nullptr; }
  // The option words of the backups tab and of the security tab.
  virtual int32_t GetOptionsPageSauvegardes() { return 0; }
  virtual int32_t GetOptionsPageSecurite() { return 0; }

 protected:
  // Only with the base loaded, besides the TCP publication.
  QString RaisonMiseEnServiceImpossible() override;

 private:
  IPtr<TGestionCreationSessionUtilisateur> FCreationSession;
  bool FGestionSessionsInitialisee = false;
};
