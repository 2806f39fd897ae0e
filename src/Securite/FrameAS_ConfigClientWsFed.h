#pragma once
// The users' identification of a WS-Federation set: which offered claim carries each user datum (unique
// identifier, name, first name, birth date, postal code, group) and which group values give which profile, in the
// frame TFrameASConfigClientWsFed; the dialog "Identification des utilisateurs" that hosts it. The settings window
// carries the settings in and out of the frame itself.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Securite/Type_ParametresDelegations.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>

class TQzButton;
class TQzCheckBox;
class TQzCustomGroupBox;
class TQzEdit;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(FicheAS_ConfigClientWsFed_RS_Titre, "Identification des utilisateurs")
ORQ_TEXTE(FicheAS_ConfigClientWsFed_RS_Valider, "Valider")
ORQ_TEXTE(FicheAS_ConfigClientWsFed_RS_Annuler, "Annuler")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_IdentifiantUnique, "Identifiant unique")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_Nom, "Nom")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_Prenom, "Prénom")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_DateNaissance, "Date de naissance")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_CodePostal, "Code postal")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_Groupe, "Groupe utilisateur")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_RechercheParIdentite, "Recherche par identité")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_Personnalisation_S, "Personnalisation des valeurs de l'attribut %s")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_NePasLire, "Ne pas lire cet attribut")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_AucuneRevendication,
          "Le serveur WS-Federation n'annonce aucune revendication : ses métadonnées n'ont pas été lues ou n'en "
          "déclarent pas. Vérifiez l'URL de ses métadonnées dans la fenêtre de la délégation, quittez le champ pour "
          "que le serveur les lise, puis choisissez à nouveau.")
ORQ_TEXTE(FrameAS_ConfigClientWsFed_RS_ChoixRevendication_S, "Choix de la revendication pour l'attribut : %0:s")

class TFrameASConfigClientWsFed : public TQzSkinFrame {
 public:
  // One offered claim.
  class TClaim {
   public:
    QString FUri;
    QString FDescription;
  };
  // The standard choice dialog: the chosen row, -1 when cancelled.
  using TChoixRevendication = std::function<int32_t(const QString& ATitre, const QStringList& ALibelles,
                                                    const QStringList& AUris, int32_t ADefaut)>;

  TFrameASConfigClientWsFed(QWidget* AFiche, const QList<TypeProfilUtilisateur>& AProfils,
                            const QStringList& ALibellesProfils);

  void AfficherParametres(const TypeParametresWsFed& AParametres);
  // The kept settings with the claims chosen, the search flag and the group values of the profiles shown.
  TypeParametresWsFed LireParametres() const;
  // The browse button of that datum.
  void Parcourir(TypeAttributUtilisateurWsFed AAttribut);

  // Replaced by the tests; the standard choice dialog by default.
  TChoixRevendication ChoixRevendication;

  std::array<TQzLabel*, 6> Libelles{};
  std::array<TQzEdit*, 6> EditsClaims{};
  std::array<TQzButton*, 6> BoutonsParcourir{};
  TQzCheckBox* chkRechercheParIdentite = nullptr;
  TQzCustomGroupBox* grpGroupes = nullptr;
  // Indexed by profile; none for a profile not shown.
  std::array<TQzEdit*, 8> EditsProfils{};

 private:
  // Shows the claim of that URI in the datum's edit (its description, the URI as hint).
  void AfficherClaim(int AAttribut, const QString& AUri);
  void AppliquerActivation();

  QList<TypeProfilUtilisateur> FProfils;
  TypeParametresWsFed FParametres;
  QList<TClaim> FClaims;
  // The choices: first "Ne pas lire cet attribut" with an empty URI, then the offered claims.
  QStringList FChoixUris;
  QStringList FChoixDescriptions;
  std::array<QString, 6> FUris;
};

class TFicheAS_ConfigClientWsFed : public TFicheModaleSkin {
 public:
  explicit TFicheAS_ConfigClientWsFed(QWidget* AProprietaire);

  // Before showing: the dialog keeps the frame and sizes itself to it, buttons included.
  void HebergerFrame(TQzSkinFrame* AFrame);
  TQzSkinFrame* Frame() const { return FFrame; }

  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* btnValider = nullptr;
  TQzButton* btnAnnuler = nullptr;

 private:
  QPointer<TQzSkinFrame> FFrame;
};
