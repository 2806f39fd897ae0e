#pragma once
// The display table of a server's connected clients: the server's answer made a tree of rows, the clients that
// come through a relay under the relay's row, and, on demand, every row under the group row of its user kind.
// Each row carries the seven texts its columns show.

#include "Application/ServiceTalmeoActualisation.h"
#include "Communication/Sessions/ServiceAppInfosClients.h"
#include "Listes/TableAffListe.h"
#include "Objets/ModeDeconnexionApplicatif.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/ServiceInfosServeur.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_RelaisSansConnexion, "Relais (aucune connexion)")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_RelaisUneConnexion, "Relais (1 connexion)")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_RelaisPlusieursConnexions_d0, "Relais (%d connexions)")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Net, ".net")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_InformationNonDisponible, "Non disponible")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_AnneePrecedente, "Année %s")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Archive, "Archive du %s")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Sauvegarde, "Sauvegarde du %s")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_BaseLocaleClient, "Base locale au client")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Administratif, "Administratif")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Enseignant, "Enseignant")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_VieScolaire, "Vie scolaire")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Connecte, "Connecté")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_ConnecteExclusif, "Connecté en mode usage exclusif")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_ConsultationTemporaire, "En consultation temporaire")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Jours_d0, "%0:d jours")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_Jour_d0, "%0:d jour")

// What the list asks of the server it shows.
struct IActionAffichageUtilisateurConnecte : IInterface {
  ORQ_INTERFACE(IActionAffichageUtilisateurConnecte, IInterface, "{1D0C6A37-52E4-4F0B-9B8E-3F4C2A71D5E6}")
  // Disconnects that session, then refreshes the registered list.
  virtual void Deconnecter(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) = 0;
  virtual void SetActualisable(const IPtr<IActualisable>& AActualisable) = 0;
  // The console's own session on the server.
  virtual TGUID GetIdSessionPropre() = 0;
  virtual void DemanderInfosClients(const TypeSessionsClients& AClients) = 0;
  virtual bool AvecDemandeInfosClients() = 0;
};

// Relays, HTTP servers, web services and data-exchange clients: rows of a service, not of a user.
bool EstLigneService(const TypeAffUtilisateurConnecte& ALigne);
// Accepted in modification, restricted modification or consultation.
bool EstStatutConnecte(TypeStatutConnexion AStatut);
// "Administratif", "Enseignant", "Vie scolaire"; empty for another kind.
QString TexteModeUtilisateur(uint8_t AGenreUtilisateur);
// The workstation's name: the text before its ":", trimmed.
QString NomPosteSession(const QString& APoste);

class TAffichageListeUtilisateurConnecte : public TXiTableAffListe<TypeAffUtilisateurConnecte> {
  ORQ_CLASSE(TAffichageListeUtilisateurConnecte, TXiTableAffListe<TypeAffUtilisateurConnecte>)

 public:
  TAffichageListeUtilisateurConnecte();

  // Empties the table and fills it with the server's clients. The service's error is raised again: the table is
  // then empty, never a part of the list passed off as the whole.
  void Remplir(IServiceInfosServeur* AService);
  // The same from an answer already read.
  void RemplirDepuis(const TAffUtilisateurConnecteDynArray& ALignes, bool AServeurModeExclusif);

  bool ServeurModeExclusif() const { return FServeurModeExclusif; }
  bool AvecVersion = false;
  bool GrouperParMode = false;
  // The two sort columns (TypeColonneUtilisateurConnecte, -1 for none): the order while the list has not
  // told its own.
  void SetColonnesTri(int32_t ATri1, int32_t ATri2);
  // The column of each of the list's creation numbers (from 1): the list's sort columns, which its titles set
  // in the interfacer, are read through it, level by level, before the table's own.
  void SetColonnesListe(std::vector<int32_t> AColonnes) { FColonnesListe = std::move(AColonnes); }
  // The column a level sorts on now (TypeColonneUtilisateurConnecte, -1 for none).
  int32_t ColonneTri(size_t ANiveau);
  // The clock of the durations; the system's by default.
  std::function<TDateTime()> Maintenant;

  // The seven texts of a row, its relay count given.
  void CalculerTextes(TypeAffUtilisateurConnecte& ALigne, int32_t ANombreConnexions) const;

  int32_t ComparerType(const TypeAffUtilisateurConnecte& A1, const TypeAffUtilisateurConnecte& A2) override;
  bool ComparerColonneType(const TypeAffUtilisateurConnecte& A1, const TypeAffUtilisateurConnecte& A2, int32_t ACol,
                           int32_t& AResultat) override;
  // Relays, and user kinds when grouped by them, are group rows; the others ordinary rows.
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfos) override;
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeAffUtilisateurConnecte& A) override;
  bool PasseFiltre(const void*) override { return true; }

 private:
  void AjouterLigne(const TypeAffUtilisateurConnecte& ASource, int32_t ANombreConnexions);
  uint32_t GroupeMode(uint8_t AGenreUtilisateur);
  uint32_t LigneRelais(const TypeAffUtilisateurConnecte& AClient, uint32_t APereRelais);
  void Publier();

  bool FServeurModeExclusif = false;
  std::array<int32_t, 2> FColonnesTri{TCUC_Poste, TCUC_NomUtil};
  std::vector<int32_t> FColonnesListe;
  bool FAvecRelaisEnAttente = false;
  TypeAffUtilisateurConnecte FRelaisEnAttente;
  std::map<uint8_t, uint32_t> FGroupesMode;
  struct TCleRelais {
    TGUID Passerelle;
    uint8_t GenreUtilisateur;
    friend bool operator==(const TCleRelais&, const TCleRelais&) = default;
  };
  struct THashCleRelais {
    size_t operator()(const TCleRelais& ACle) const noexcept { return qHash(ACle.Passerelle, ACle.GenreUtilisateur); }
  };
  std::unordered_map<TCleRelais, uint32_t, THashCleRelais> FRelais;
};
