#pragma once
// The access-control editor of the administration: the accounts an SDDL text names, and for the one selected the
// rights offered, each allowed or denied. An account is added by its SDDL name ("BU", "SU", "S-1-5-…"); a name
// that is not one is refused with its message and nothing is added.

#include "Application/Systeme/EditeurSddl.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

ORQ_TEXTE(DialogueEditeurSddl_RS_Titre_S, "Autorisations pour %s")
ORQ_TEXTE(DialogueEditeurSddl_RS_Comptes, "Groupes ou noms d'utilisateurs :")
ORQ_TEXTE(DialogueEditeurSddl_RS_AutorisationsPour_S, "Autorisations pour %s")
ORQ_TEXTE(DialogueEditeurSddl_RS_Autoriser, "Autoriser")
ORQ_TEXTE(DialogueEditeurSddl_RS_Refuser, "Refuser")
ORQ_TEXTE(DialogueEditeurSddl_RS_Ajouter, "Ajouter")
ORQ_TEXTE(DialogueEditeurSddl_RS_Supprimer, "Supprimer")
ORQ_TEXTE(DialogueEditeurSddl_RS_OK, "OK")
ORQ_TEXTE(DialogueEditeurSddl_RS_Annuler, "Annuler")
ORQ_TEXTE(DialogueEditeurSddl_RS_CompteInvalide_S, "« %s » n'est pas un nom de compte ou un SID valide.")

class TFicheEditeurSddl : public TFicheModaleSkin {
 public:
  TFicheEditeurSddl(QWidget* AOwner, const QString& ANomObjet, const QList<TypeCompteSddl>& AComptes,
                    const QList<TypeDroitAccesSddl>& ADroits);

  const QList<TypeCompteSddl>& Comptes() const { return FComptes; }
  // Adds the account of that SDDL name (selected); false, with its message, when the name is not one.
  bool AjouterCompte(const QString& ATitulaire);
  void SupprimerCompteSelectionne();

  QListWidget* ListeComptes;
  QTableWidget* TableDroits;
  QComboBox* ComboNouveauCompte;
  QPushButton* BtnAjouter;
  QPushButton* BtnSupprimer;
  QPushButton* BtnOK;
  QPushButton* BtnAnnuler;

 private:
  void RemplirComptes();
  void AfficherDroitsCompte();
  void SurChangementDroit(int ALigne, int AColonne);

  QList<TypeCompteSddl> FComptes;
  QList<TypeDroitAccesSddl> FDroits;
  QLabel* FLabelDroits;
  bool FRemplissage = false;
};

// The dialog behind TEditeurSddl.
class TDialogueEditeurSddl : public TObjetInterfacable, public IDialogueEditeurSddl {
  ORQ_INTERFACES(TDialogueEditeurSddl, TObjetInterfacable, IDialogueEditeurSddl)

 public:
  TDialogueEditeurSddl() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Editer(QWidget* AOwner, const QString& ANomObjet, QList<TypeCompteSddl>& AComptes,
              const QList<TypeDroitAccesSddl>& ADroits) override;
};

// The registered dialog, else this one.
IPtr<IDialogueEditeurSddl> DialogueEditeurSddl();
