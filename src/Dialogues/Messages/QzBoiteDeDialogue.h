#pragma once
// TQzCustomBoiteDeDialogue: a skinned form built in code around one content control, sized around it, with a
// bottom row of standard buttons taken from a fixed catalogue. Shown modally it answers the modal result of
// the button that closed it. The message boxes derive from it.
//
// The modal loop is a QEventLoop that waits for events and ends when the box is hidden; whoever shows a box
// checks it through a QPointer afterwards, since a button's callback may free it.

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>

class QEventLoop;
class TQzButton;
class TQzSkinPanel;

ORQ_TEXTE(BoiteDeDialogue_RS_Oui, "&Oui")
ORQ_TEXTE(BoiteDeDialogue_RS_OuiPourTous, "Oui pour tous")
ORQ_TEXTE(BoiteDeDialogue_RS_Non, "&Non")
ORQ_TEXTE(BoiteDeDialogue_RS_NonPourTous, "Non pour tous")
ORQ_TEXTE(BoiteDeDialogue_RS_Annuler, "&Annuler")
ORQ_TEXTE(BoiteDeDialogue_RS_Valider, "&Valider")
ORQ_TEXTE(BoiteDeDialogue_RS_Reessayer, "&Réessayer")
ORQ_TEXTE(BoiteDeDialogue_RS_VoirDonnees, "Voir les données concernées")
ORQ_TEXTE(BoiteDeDialogue_RS_ExtraireDonnees, "Extraire les données concernées")
ORQ_TEXTE(BoiteDeDialogue_RS_Fermer, "&Fermer")
ORQ_TEXTE(BoiteDeDialogue_RS_Creer, "&Créer")
ORQ_TEXTE(BoiteDeDialogue_RS_Interrompre, "&Interrompre")
ORQ_TEXTE(BoiteDeDialogue_RS_Exporter, "&Exporter")
ORQ_TEXTE(BoiteDeDialogue_RS_EnvoyerRapport, "&Envoyer le rapport")
ORQ_TEXTE(BoiteDeDialogue_RS_ConfirmerSuppression, "&Confirmer la suppression")

// The button kinds, in their order on screen from left to right (and their tab order).
enum class TQzBDBouton : uint8_t {
  QzBAucun,  // never shown: no button pressed
  QzBYes,
  QzBYesToAll,
  QzBNo,
  QzBNoToAll,
  QzBCancel,
  QzBOK,
  QzBRetry,
  QzBVoirDonnees,
  QzBExtraireDonnees,
  QzBFermer,
  QzBCreer,
  QzBInterrompre,
  QzBExporter,
  QzBRappErr,
  QzBSuppression,
  QzBInfo  // runs its callback, neither recorded nor closing
};
ORQ_ENUM(TQzBDBouton, QzBAucun, QzBYes, QzBYesToAll, QzBNo, QzBNoToAll, QzBCancel, QzBOK, QzBRetry, QzBVoirDonnees,
         QzBExtraireDonnees, QzBFermer, QzBCreer, QzBInterrompre, QzBExporter, QzBRappErr, QzBSuppression, QzBInfo)
using TQzBDBoutons = EnumSet<TQzBDBouton>;

// A content frame that sizes itself sets this property true: the box then takes its size as it stands instead
// of measuring its children.
inline constexpr const char* ProprieteTailleAutonome = "orqTailleAutonome";

class TQzCustomBoiteDeDialogue : public TQzSkinForm {
 public:
  static constexpr int32_t NbBoutons = 17;
  static constexpr int32_t HauteurPanneauBoutons = 32;
  static constexpr int32_t EcartBoutons = 6;

  // AContenu becomes a child of the box and dies with it; it may be none.
  TQzCustomBoiteDeDialogue(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre, QWidget* AContenu);
  ~TQzCustomBoiteDeDialogue() override;

  TQzBDBoutons Boutons() const { return FBoutons; }
  void SetBoutons(TQzBDBoutons AValeur);
  void SetTailleContenu(int32_t AWidth, int32_t AHeight);
  void AjusterTailleAuContenu(bool AAvecLargeurMin);
  void SetBoutonActif(TQzBDBouton ABouton, bool AActif);
  void SetEvenementBouton(TQzBDBouton ABouton, std::function<void()> AEvenement);
  void DonnerFocusBouton(TQzBDBouton ABouton);
  static int32_t ModalResultDuBouton(TQzBDBouton ABouton);
  // The first ancestor of AControle that is a dialog box, or none.
  static TQzCustomBoiteDeDialogue* BoiteDeDialogueDe(QWidget* AControle);

  // Shows the box modally until a button, Escape or a close hides it; the modal result of the pressed button.
  // The box may have been freed on return when a callback freed it.
  virtual int32_t ShowModal();
  virtual void Afficher(bool AAttendre);
  virtual void SetTitre(const QString& ATitre);
  virtual int32_t HauteurEntete() const { return 0; }
  virtual void ActualiserAide() {}

  TQzBDBouton BoutonPresse() const { return FBoutonPresse; }
  // Closes the box as its close box would (the pressed button stays as it is).
  void Fermer();
  // Presses a button as a click would.
  void PresserBouton(TQzBDBouton ABouton);
  // Ends the modal loop with Cancel (2), without a close request and without running a button's callback.
  void AnnulerModal();
  // The button that Return presses: the focused one of the row, else OK, Oui, Fermer, Réessayer or Créer, else
  // the first usable one; QzBAucun when the box has none.
  TQzBDBouton BoutonParDefaut() const;
  TQzButton* Bouton(TQzBDBouton ABouton) const { return FBoutonsCrees[static_cast<size_t>(ABouton)]; }
  TQzSkinPanel* PanneauBoutons() const { return FPanneauBoutons; }
  QWidget* Contenu() const { return FContenu; }
  QPoint TailleContenuDonnee() const { return FTailleContenu; }
  int32_t EpaisseurBordure() const { return FEpaisseurBordure; }
  int32_t BorderWidth() const { return FBorderWidth; }
  bool EnModal() const { return !FBoucle.isNull(); }

  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  void PreparerAffichage() override;

 protected:
  void SetBorderWidth(int32_t AValeur);
  // Return presses the default button (BoutonParDefaut); Escape closes the box as Cancel, No or Close.
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  // Makes the header once the button panel exists and before the title is set: none here. Each class that has a
  // header calls its own override from its constructor, then sets the title (a base constructor reaches only its
  // own override).
  virtual void CreerEntete() {}
  // Places the header (none here), the content is placed by AjusterTailleAuContenu.
  virtual void DisposerEntete() {}
  void DisposerPanneau();
  void CalculerLargeurMin();

  QPointer<QWidget> FContenu;
  TQzBDBouton FBoutonPresse = TQzBDBouton::QzBAucun;

 private:
  void CreerBoutons();
  void ClicBouton(TQzBDBouton ABouton);

  TQzBDBoutons FBoutons;
  TQzSkinPanel* FPanneauBoutons = nullptr;
  std::array<TQzButton*, NbBoutons> FBoutonsCrees{};
  std::array<int32_t, NbBoutons> FLargeursBoutons{};
  std::array<std::function<void()>, NbBoutons> FEvenementsBoutons;
  std::array<bool, NbBoutons> FBoutonsActifs{};
  std::array<QString, NbBoutons> FLibellesBoutons;
  QPoint FTailleContenu;
  bool FAdapterAuContenu = true;
  int32_t FEpaisseurBordure = 3;
  int32_t FBorderWidth = 0;
  QPointer<QEventLoop> FBoucle;
};

// The dialog screens instantiate: a single-line border, its buttons and resizability as properties.
class TQzBoiteDeDialogueGenerale : public TQzCustomBoiteDeDialogue {
 public:
  TQzBoiteDeDialogueGenerale(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre, QWidget* AContenu);

 protected:
  // Without a border, a one-pixel frame in the frame colour around the client area.
  void paintEvent(QPaintEvent* AEvenement) override;
};
