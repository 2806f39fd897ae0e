#pragma once
// The servers' mail sending profiles (named SMTP configurations): listed, created, renamed, edited and deleted on
// a local copy; nothing reaches the server before "Valider", which then sends the deletions, the creations and
// the changes, one remote call each.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Serialisation/Tables/Xi.h"
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include <functional>

class TFrameParametresMessagerie;
class TIndexComparaison_;
class TQzButton;
class TQzSkinListe;
class TQzSkinPanel;
class QLabel;

ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_Titre, "Gestion des profils d'envoi d'e-mails")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_NouveauProfil, "Nouveau profil d'envoi d'e-mails")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_SelectionnerProfil, "Sélectionner un profil d'envoi d'e-mails dans la liste")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_Nom, "Nom")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_NomExistant, "Un profil d'envoi d'e-mails existe déjà avec ce nom")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_Echecs_D, "%d échec(s)")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheGestionProfilsMessagerie_RS_Valider, "Valider")

enum TypeStatutModificationProfil : uint8_t { SMP_NonModifie, SMP_Cree, SMP_Modifie };
ORQ_ENUM(TypeStatutModificationProfil, SMP_NonModifie, SMP_Cree, SMP_Modifie)

// One row of the list.
struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = SMP_NonModifie;
};
ORQ_RECORD(TypeAffProfilMessagerie, ORQ_CHAMP(Profil), ORQ_CHAMP(Statut))

// The rows, in the order of their names; a name another row has already is refused.
class TAffichageProfilMessagerie : public TXi<TypeAffProfilMessagerie> {
 public:
  TAffichageProfilMessagerie();
  ~TAffichageProfilMessagerie() override;
  // The article at that position of the name order (from 1), or 0.
  uint32_t NumeroA(int32_t APosition) const;
  int32_t PositionDe(uint32_t ANumero) const;
  // The row at that position, or false.
  bool LigneA(int32_t APosition, TypeAffProfilMessagerie& ALigne) const;
  int32_t NbLignes() const { return NbArticles(); }

 private:
  std::unique_ptr<TInfosChamps> FChampsDetailles;
  TIndexComparaison_* FIndexNom = nullptr;
};

class TFicheGestionProfilsMessagerie;

// The list's single column: the profile's name, edited in place.
class TInfoColProfilMessagerie : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColProfilMessagerie, TQzInfoColonneClientGraphique)

 public:
  TInfoColProfilMessagerie(TFicheGestionProfilsMessagerie* AFiche, TAffichageProfilMessagerie* AAffichageProfils)
      : FFiche(AFiche), FAffichageProfils(AAffichageProfils) {}
  void CreateCol(TQzSkinListe* AListe, const QString& ANom, int32_t ALargeur);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override;

 private:
  TFicheGestionProfilsMessagerie* FFiche;
  TAffichageProfilMessagerie* FAffichageProfils;
};

class TFicheGestionProfilsMessagerie : public TFicheModaleSkin {
 public:
  TFicheGestionProfilsMessagerie(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                                 const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                 bool AAvecOptionAnciennesVersionsTLS);
  ~TFicheGestionProfilsMessagerie() override;

  void ChargerProfils(const TArrayProfilMessagerie& AProfils);
  void SetModifiable(bool AModifiable);
  bool Modifiable() const { return FModifiable; }

  // What the list's events do, reachable by tests. Positions count from 1 in the name order.
  // The creation row's entry: false when the name exists already (the user is told).
  bool CreerProfil(const QString& ANom);
  bool RenommerProfil(int32_t APosition, const QString& ANom);
  void Selectionner(int32_t APosition);
  // The position selected, 0 for none.
  int32_t PositionSelectionnee() const;
  void SupprimerSelection();
  // The frame's configuration kept in the selected row.
  void EnregistrerProfilCourant();
  void Valider();

  // The whole dialog: the server's profiles fetched, edited, and the changes sent after "Valider".
  static void GererProfilsMessagerie(const IPtr<IInformationApplication>& AInformationApplication,
                                     const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                     bool AModifiable, const IPtr<IServiceProfilsMessagerie>& AService,
                                     bool AAvecOptionAnciennesVersionsTLS);
  // Called on the form before it is shown (tests drive it there).
  static std::function<void(TFicheGestionProfilsMessagerie*)>& AvantAffichage();

  TAffichageProfilMessagerie& Affichage() { return *FAffichage; }
  const QStringList& ProfilsSupprimes() const { return FProfilsSupprimes; }
  TFrameParametresMessagerie* Frame() const { return FFrame; }

  TQzSkinPanel* PanelListe = nullptr;
  TQzSkinListe* ListeProfils = nullptr;
  TQzSkinPanel* PanelParametres = nullptr;
  QLabel* LabelParametres = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnValider = nullptr;
  TQzButton* BtnAnnuler = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void SurSelection();
  void RafraichirNombreLignes();

  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TFrameParametresMessagerie* FFrame = nullptr;
  std::unique_ptr<TAffichageProfilMessagerie> FAffichage;
  bool FModifiable = false;
  QStringList FProfilsSupprimes;
  bool FAvecOptionAnciennesVersionsTLS;
};
