#pragma once
// TSessionUtilisateur: the session of one user (or of the application itself) in a server's sessions manager.
// The session owns its acting user and two extension dictionaries: the permanent one (rights, the client's
// information record, services) and the transient one, valid while the session is current. Fillers attach
// the rights when the session is made and again when a frozen session is taken up; those not ready yet wait
// for the completion of the filling. A closed session refuses the guarded operations with "Session invalide".

#include "Communication/Sessions/I_RemplisseurSessionUtilisateur.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Communication/Sessions/I_TraceurSessionsUtilisateurs.h"
#include "Communication/Authentification/Qui.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/ObjetInterfacable.h"
#include "Serialisation/Services/InvocateurMultiple.h"

#include <QList>
#include <memory>

ORQ_TEXTE(SessionUtilisateur_RS_SessionInvalide, "Session invalide")

// An extension dictionary whose objects can all be visited.
class TDictExtensionsParcourable : public TDictionnaireExtensions {
  ORQ_CLASSE(TDictExtensionsParcourable, TDictionnaireExtensions)

 public:
  // Each registered object once, whatever the number of GUIDs it is registered under.
  QList<IPtr<IInterface>> Values() const;
};

// An extension that wants to hear of the end of its session.
struct IAbonneFinSession : IInterface {
  ORQ_INTERFACE(IAbonneFinSession, IInterface, "{709839F0-B72A-422A-8FB5-03C28C22B657}")
  virtual void SurFinSession() = 0;
};

// Bit 0 of the options: the application's own session and those derived from it.
inline constexpr uint8_t OptionSessionInterne = 0;

class TSessionUtilisateur : public TObjetInterfacable, public ISessionUtilisateur {
  ORQ_INTERFACES(TSessionUtilisateur, TObjetInterfacable, ISessionUtilisateur)

 public:
  // Takes ownership of AQui. A null token gives a new one.
  TSessionUtilisateur(TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJetonReconnexion,
                      const QList<IPtr<IInterface>>& AInterfacesAssociees, const TGUID& AIdInterlocuteur, TQui* AQui,
                      const TypeProfilConnexionSession& AProfilConnexion, uint32_t AValeurCreateur, uint8_t AOptions,
                      const QList<IPtr<IRemplisseurSessionUtilisateur>>& ARemplisseurs);
  ~TSessionUtilisateur() override;

  // The journal shared by every session; none: no journal.
  static void DefinirTraceur(const IPtr<ITraceurSessionsUtilisateurs>& ATraceur);
  static IPtr<ITraceurSessionsUtilisateurs> Traceur();

  void NotifierFinSession() override;
  void Fermer() override;
  void ReprendreSession(const TGUID& ANouveauJeton, const TGUID& AIdInterlocuteur,
                        const TypeProfilConnexionSession& AProfil) override;
  void CompleterRemplissage() override;
  TypeGenreSession GetGenreSession() override;
  TGUID GetIdSession() override { return FIdSession; }
  TGUID GetIdInterlocuteur() override;
  void SetIdInterlocuteur(const TGUID& AIdInterlocuteur) override;
  TDateTime GetHeureCreation() override;
  bool EstFermeeAvant(int64_t ALimiteTick) override { return FEtat == esFermee && FTickFermeture < ALimiteTick; }
  uint32_t GetValeurCreateur() override;
  bool EstOuverte() override { return FEtat == esOuverte; }
  void PasserEnEtatTransitoire() override { FEtat = esTransitoire; }
  TQui* GetQui() override;
  uint8_t GetOptions() override { return FOptions; }
  void AjouterOption(uint8_t ABit) override;
  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override;
  void AjouterExtensionTransitoire(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override;
  void SupprimerExtensionTransitoire(const TGUID& AGuid) override;
  TDictExtensionsParcourable& GetExtensions() override;
  TDictExtensionsParcourable& GetExtensionsTransitoires() override;
  void ViderExtensionsTransitoires() override;
  bool GetInformationsSession(TGUID& AGuid, IPtr<IInterface>& AInformations) override;
  TypeProfilConnexionSession GetProfilConnexion() override;
  QList<IPtr<IInterface>> GetInterfacesAssociees() override;
  TGUID GetJetonReconnexion() override { return FJetonReconnexion; }
  IPtr<ISessionUtilisateur> DepilerImpersonnalisation() override;
  void EmpilerImpersonnalisation(const IPtr<ISessionUtilisateur>& ASession) override {
    FPileImpersonnalisation.append(ASession);
  }
  int32_t GetNiveauImpersonnalisation() override { return static_cast<int32_t>(FPileImpersonnalisation.size()); }
  void ActualiserHeureCreation() override;
  bool ConnaitExtension(const TGUID& AGuid) override;
  bool TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) override;
  // The machine tick count at the last closing; 0 while open, and again once taken up.
  int64_t TickFermeture() const { return FTickFermeture; }

 protected:
  void AfterConstruction() override;

 private:
  void VerifierValidite();
  // Fills at once the fillers that concern the session and are ready; answers those that wait.
  QList<IPtr<IRemplisseurSessionUtilisateur>> Remplir(const QList<IPtr<IRemplisseurSessionUtilisateur>>& ARemplisseurs);

  TypeGenreSession FGenre;
  TGUID FIdSession;
  QList<IPtr<IInterface>> FInterfacesAssociees;
  TGUID FIdInterlocuteur;
  int64_t FHeureCreation = 0;  // milliseconds since 1601-01-01 UTC
  int64_t FTickFermeture = 0;
  TypeEtatSession FEtat = esOuverte;
  uint32_t FValeurCreateur;
  TGUID FJetonReconnexion;
  std::unique_ptr<TDictExtensionsParcourable> FExtensions;
  std::unique_ptr<TDictExtensionsParcourable> FExtensionsTransitoires;
  // The multicast of the rights that hear of the base's loading.
  IPtr<IInvocateurMultipleInterface> FAbonnesChargementBase;
  std::unique_ptr<TQui, void (*)(TQui*)> FQui;
  uint8_t FOptions;
  TypeProfilConnexionSession FProfilConnexion;
  QList<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseursEnAttente;
  QList<IPtr<ISessionUtilisateur>> FPileImpersonnalisation;
  QList<IPtr<IRemplisseurSessionUtilisateur>> FRemplisseurs;
};

// The class-wide journal of the sessions, released when the application ends.
class TTraceurSessionsCommun : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TTraceurSessionsCommun)

 public:
  static void Finaliser();
};
