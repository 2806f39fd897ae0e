#pragma once
// The console's message boxes (information, confirmation, information sheet): a coloured title bar with an
// icon and the title, a thin frame of the same colour that the box paints itself, and the dialog's button row.
// Also the queue of pending boxes: an information box shown while another message box is on screen waits,
// and the waiting boxes are shown one after the other, oldest first, once no message box is visible.

#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"

#include <QList>
#include <QPointer>
#include <QQueue>

class TQzPanelTitre;

ORQ_TEXTE(QzMessages_RS_QzMessageInformation, "Information")
ORQ_TEXTE(QzMessages_RS_QzMessageConfiramtion, "Confirmation")
ORQ_TEXTE(QzMessages_RS_QzMessageErreur, "Erreur")

// Whether a box goes through the queue of pending boxes when it is shown; found with dynamic_cast.
class IGestionEmpilable {
 public:
  static constexpr const char* IID = "{026E9895-F86C-4C04-83E3-C974CDAEFD62}";
  virtual ~IGestionEmpilable() = default;
  // Call it before Afficher.
  virtual void SetMiseEnAttente(bool AValeur) = 0;
};

// The application's name for the boxes' titles: the information service's, else the executable's base name.
QString NomApplicationMessages();

class TQzCustomMessage : public TQzCustomBoiteDeDialogue, public IGestionEmpilable {
 public:
  TQzCustomMessage(QWidget* AOwner, TQzBDBoutons ABoutons, const QString& ATitre, QWidget* AContenu);

  // A message box never counts as a modal form, whatever its state.
  bool EstModale() const override { return false; }
  int32_t HauteurEntete() const override;
  void ActualiserAide() override;
  void SetTitre(const QString& ATitre) override;
  // AAttendre: the call returns once the box was shown and closed, the caller frees it. Otherwise a queued box
  // is left to the queue and frees itself when it closes; a box that is not queued is shown at once.
  void Afficher(bool AAttendre) override;
  void SetMiseEnAttente(bool AValeur) override { FMiseEnAttente = AValeur; }
  bool MiseEnAttente() const { return FMiseEnAttente; }

  void SetIconeEntete(const TypeInfoChar& AGlyphe);
  void SetCouleurEntete(TColor ACouleur);
  TColor CouleurEntete() const;
  TQzPanelTitre* Entete() const { return FEntete; }

 protected:
  // The kind's colour, icon and queueing.
  virtual void ConfigurerGenre() { FMiseEnAttente = false; }
  virtual void DonnerFocusBoutonParDefaut();
  // The title bar's colour, the queueing and the white icon of a kind.
  void AppliquerGenre(TColor ACouleur, bool AMiseEnAttente, TypeCodeChar AGlyphe);
  // The title panel: white bold text on the kind's colour, its help button off until a sheet is named.
  void CreerEntete() override;
  void DisposerEntete() override;
  void showEvent(QShowEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  // The constructors of the kinds call it once their ConfigurerGenre can run.
  void TerminerConstructionMessage();

  bool FMiseEnAttente = false;

 private:
  void Glisser(Qt::MouseButton ABouton);

  TQzPanelTitre* FEntete = nullptr;
};

class TQzInformation : public TQzCustomMessage {
 public:
  TQzInformation(QWidget* AOwner, QWidget* AContenu, TQzBDBoutons ABoutons = {TQzBDBouton::QzBFermer});

  // An error box: titled "Erreur" instead of "Information", with the red title bar and the warning sign.
  void SetErreur(bool AErreur);
  bool Erreur() const { return FErreur; }

 protected:
  void ConfigurerGenre() override;

 private:
  bool FErreur = false;
};

class TQzConfirmation : public TQzCustomMessage {
 public:
  TQzConfirmation(QWidget* AOwner, TQzBDBoutons ABoutons, QWidget* AContenu);

 protected:
  void ConfigurerGenre() override;
};

class TQzMrFiche : public TQzCustomMessage {
 public:
  TQzMrFiche(QWidget* AOwner, const QString& ATitre, QWidget* AContenu);

 protected:
  void ConfigurerGenre() override;
};

// The queue of pending boxes, run at idle time; it owns none of the boxes.
class TPileMessagesEnAttente : public TServiceTalmeoNonReentrant {
 public:
  TPileMessagesEnAttente();

  bool AMessagesEnAttente() const;
  // The most recent box shown through the queue that is visible.
  bool TryGetMessageAfficheVisible(TQzCustomMessage*& AMessage) const;
  void Empiler(TQzCustomMessage* AMessage);
  // The oldest waiting box still alive, or none.
  TQzCustomMessage* Depiler();
  void AfficherEnModal(TQzCustomMessage* AMessage);
  void AfficherMessagesEnAttente();
  bool Executer() override;
  int32_t NbEnAttente() const { return static_cast<int32_t>(FEnAttente.size()); }

 private:
  QQueue<QPointer<TQzCustomMessage>> FEnAttente;
  QList<QPointer<TQzCustomMessage>> FAffiches;
};

// The process's queue, created and registered at idle time on first use.
class TSingletonPileMessagesEnAttente : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonPileMessagesEnAttente)

 public:
  static TPileMessagesEnAttente* GetPileMessagesEnAttente();
  static void Finaliser();
};

inline TPileMessagesEnAttente* GetPileMessagesEnAttente() {
  return TSingletonPileMessagesEnAttente::GetPileMessagesEnAttente();
}
