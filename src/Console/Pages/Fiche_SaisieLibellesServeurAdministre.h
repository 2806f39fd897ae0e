#pragma once
// The name and the description of an administered server, typed by the administrator. "Valider" stays disabled
// while the name holds nothing but blanks; the name is given back trimmed, the description as typed.

#include "Dialogues/FicheModaleSkin.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/I_SaisieLibellesServeur.h"

class TQzButton;
class TQzEdit;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_SaisieLibellesServeurAdministre_RS_Titre, "Saisie des libellés du serveur")
ORQ_TEXTE(Fiche_SaisieLibellesServeurAdministre_RS_Nom, "Nom")
ORQ_TEXTE(Fiche_SaisieLibellesServeurAdministre_RS_Description, "Description")

class TFicheSaisieLibellesServeurAdministre : public TFicheModaleSkin {
 public:
  explicit TFicheSaisieLibellesServeurAdministre(QWidget* AOwner = nullptr);

  // Puts the two texts in the edits, before the form is shown.
  void Initialiser(const QString& ANom, const QString& ADescriptif);
  QString GetNom() const;
  QString GetDescriptif() const;

  TQzLabel* LabelNom = nullptr;
  TQzEdit* EditNom = nullptr;
  TQzLabel* LabelDescription = nullptr;
  TQzEdit* EditDescription = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;

 private:
  void EditNomChange();
};

// The console's entry of the labels, registered under ISaisieLibellesServeurAdministre.
class TSaisieLibellesServeurAdministreConsole : public TObjetInterfacable, public ISaisieLibellesServeurAdministre {
  ORQ_INTERFACES(TSaisieLibellesServeurAdministreConsole, TObjetInterfacable, ISaisieLibellesServeurAdministre)

 public:
  TSaisieLibellesServeurAdministreConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool SaisirLibelles(QString& ANom, QString& ADescriptif) override;
};
