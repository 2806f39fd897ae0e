#pragma once
// The About box: which application runs (its full name with the version's four numbers and its platform), the
// maker's copyright, and the link "Crédits aux composants" that opens the legal notices of the components this
// program contains. "Fermer" closes it, also Return and Escape. A form of a product that supplies pictures
// through IAProposDe shows a header picture and the product's icon beside the name; the console opens the form of
// its product family, which names them. The flag of the country the application is distributed in stands over the
// header's top right corner.

#include "Application/InformationApplication.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

class QLabel;
class TQzButton;

// A French capital keeps its accent: "À propos", as every menu of the console writes it.
ORQ_TEXTE(FicheAProposDe_RS_APropos, "À propos")
ORQ_TEXTE(FicheAProposDe_RS_AproposCopyright, "Talmeo. Tous droits réservés.")
ORQ_TEXTE(FicheAProposDe_RS_VersAffichageMentionLegales, "Crédits aux composants")

// The pictures of a product's About box, answered by the form that derives from TFicheAProposDe (found with
// dynamic_cast, as the other widget interfaces).
struct IAProposDe {
  static constexpr char IID[] = "{BD022741-9915-4E45-895D-0E91470C68DE}";
  virtual ~IAProposDe() = default;
  // The JPEG resource of the header picture, for the application described.
  virtual QString NomRessourceEntete(const IPtr<IInformationApplication>& AInformation) = 0;
  // The PNG resource of the product's icon.
  virtual QString NomRessourceIconeProduit(const IPtr<IInformationApplication>& AInformation) = 0;
};

class TFicheAProposDe : public TFicheModaleSkin {
 public:
  explicit TFicheAProposDe(QWidget* AOwner = nullptr);

  // Fills the box for the application described (none: the program's own, from the registry).
  void Initialiser(const IPtr<IInformationApplication>& AInformation);
  // What the credits link does: the legal notices of this program's components, modally.
  void LabelWebMLClick();
  // For the labels of a derived form that show an address: the desktop opens the label's web address, or a new
  // mail to its mail address. A desktop that cannot open it is said in an error box.
  void LabelWebClick(QLabel* ALabel);
  void LabelMailClick(QLabel* ALabel);

  QLabel* Image1 = nullptr;
  QLabel* ImageFlagPays = nullptr;
  QLabel* ImageIconeProduit = nullptr;
  QLabel* LabelNomApplication = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* LabelWebML = nullptr;
  TQzButton* BtnFermer = nullptr;
  // The name the legal notices give the product: its name with the first number of its version.
  QString NomProduitMentions() const;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void Disposer();
  IPtr<IInformationApplication> FInformation;
};

// The product family's About box: the header and the icon of the product described.
class TFicheAProposDeProduit : public TFicheAProposDe, public IAProposDe {
 public:
  using TFicheAProposDe::TFicheAProposDe;
  QString NomRessourceEntete(const IPtr<IInformationApplication>& AInformation) override;
  QString NomRessourceIconeProduit(const IPtr<IInformationApplication>& AInformation) override;
};

// Shows the About box of the application described (none: the program's own) modally.
void AfficherAProposDe(const IPtr<IInformationApplication>& AInformation = {});
