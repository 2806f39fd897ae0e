#pragma once
// The user session as the rest of the system sees it: who works in it, where its calls come from, the objects
// attached to it (rights, the client's information record, services), its reconnection token and the sessions
// stacked while another one is impersonated. Sessions are made by the sessions manager only.

#include "Communication/Authentification/Autorisation.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QList>
#include <climits>
#include <cstdint>

class TQui;
class TDictExtensionsParcourable;

ORQ_TEXTE(I_SessionUtilisateur_RS_DroitsInsuffisants, "Droits insuffisants")

enum TypeGenreSession : uint8_t { Applicative, ClientExecutable, ClientHttp, ApiRest };

// A session is usable while it is transient or open.
enum TypeEtatSession : uint8_t { esFermee, esTransitoire, esOuverte };

struct TypeProfilConnexionSession {
  uint8_t GenreProfil = 0;
  TypeStatutConnexion Statut = AutoriseModif;
  // The administrative acting-user factories accept category 0 only.
  uint8_t Categorie = 0;
  uint32_t IdentUtilisateur = 0;
  // 4: an HTTP-client session that the connected-users list shows.
  uint8_t Marqueur = 0;

  TypeProfilConnexionSession() = default;
  TypeProfilConnexionSession(uint8_t AGenreProfil, TypeStatutConnexion AStatut, uint8_t ACategorie,
                             uint32_t AIdentUtilisateur, uint8_t AMarqueur)
      : GenreProfil(AGenreProfil),
        Statut(AStatut),
        Categorie(ACategorie),
        IdentUtilisateur(AIdentUtilisateur),
        Marqueur(AMarqueur) {}
};

struct TypeContexteImpersonnalisation {
  // The depth of the impersonation stack when the section was entered; MaxInt: no switch was made.
  int32_t NiveauImpersonnalisation = INT_MAX;
};

struct ISessionUtilisateur : IInterface {
  ORQ_INTERFACE(ISessionUtilisateur, IInterface, "{435EF63C-5607-4459-8E52-2FA0C25F6C91}")
  // The operations marked "guarded" raise "Session invalide" on a closed session.
  virtual void NotifierFinSession() = 0;
  virtual void Fermer() = 0;
  virtual void ReprendreSession(const TGUID& ANouveauJeton, const TGUID& AIdInterlocuteur,
                                const TypeProfilConnexionSession& AProfil) = 0;
  virtual void CompleterRemplissage() = 0;
  virtual TypeGenreSession GetGenreSession() = 0;  // guarded
  virtual TGUID GetIdSession() = 0;
  virtual TGUID GetIdInterlocuteur() = 0;                    // guarded
  virtual void SetIdInterlocuteur(const TGUID& AIdInterlocuteur) = 0;  // guarded
  virtual TDateTime GetHeureCreation() = 0;                  // guarded; local time
  virtual bool EstFermeeAvant(int64_t ALimiteTick) = 0;
  virtual uint32_t GetValeurCreateur() = 0;  // guarded
  virtual bool EstOuverte() = 0;
  virtual void PasserEnEtatTransitoire() = 0;
  virtual TQui* GetQui() = 0;  // guarded; the session keeps ownership
  virtual uint8_t GetOptions() = 0;
  virtual void AjouterOption(uint8_t ABit) = 0;
  virtual void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) = 0;             // guarded
  virtual void AjouterExtensionTransitoire(const TGUID& AGuid, const IPtr<IInterface>& AExtension) = 0;  // guarded
  virtual void SupprimerExtensionTransitoire(const TGUID& AGuid) = 0;                                    // guarded
  virtual TDictExtensionsParcourable& GetExtensions() = 0;             // guarded
  virtual TDictExtensionsParcourable& GetExtensionsTransitoires() = 0;  // guarded
  virtual void ViderExtensionsTransitoires() = 0;
  // The information record of the session's kind and its interface's GUID; false with none for a kind that has
  // no record.
  virtual bool GetInformationsSession(TGUID& AGuid, IPtr<IInterface>& AInformations) = 0;
  virtual TypeProfilConnexionSession GetProfilConnexion() = 0;  // guarded
  virtual QList<IPtr<IInterface>> GetInterfacesAssociees() = 0;  // guarded
  virtual TGUID GetJetonReconnexion() = 0;
  virtual IPtr<ISessionUtilisateur> DepilerImpersonnalisation() = 0;
  virtual void EmpilerImpersonnalisation(const IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual int32_t GetNiveauImpersonnalisation() = 0;
  virtual void ActualiserHeureCreation() = 0;                 // guarded
  virtual bool ConnaitExtension(const TGUID& AGuid) = 0;  // guarded
  // Transient extensions first; the object must support the GUID.
  virtual bool TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) = 0;  // guarded
};

// Run by the manager on each session it closes for a departed interlocutor.
struct IActionSurSession : IInterface {
  ORQ_INTERFACE(IActionSurSession, IInterface, "{8ECE32AF-22B1-4A69-B3C9-4687745C6645}")
  virtual void ExecuterSurSession(const IPtr<ISessionUtilisateur>& ASession) = 0;
};

// A right attached to a session that wants to hear of the loading of the base.
ORQ_INTERFACE_INVOCABLE(IDroitAbonneChargementBase, IInterface, "{6A32F0F6-81E5-4E69-90A1-BA22B518D103}",
                        (void, SurChargementBase))

// Insufficient rights, raised by servers; declared so that it is raised again here with the server's message.
class EExceptionDroitsInsuffisants : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionDroitsInsuffisants, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

// Declares the exception's class (once; at start-up).
void DeclarerMetaInfoSessionUtilisateur();
