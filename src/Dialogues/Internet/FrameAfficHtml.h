#pragma once
// An error shown in a resizeable dialog: an explanation, the error message and an HTML page below them (the
// update client shows why an update could not be made this way).

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Plateforme/TextesUtilisateur.h"

class TQzLabel;
class TQzHTMLViewer;

ORQ_TEXTE(FrameAfficHtml_RS_Erreur, "Erreur :")

class TFrameAfficHtml : public TQzSkinFrame {
 public:
  explicit TFrameAfficHtml(QWidget* AParent = nullptr);

  TQzLabel* ExplicationErreurComp = nullptr;
  TQzLabel* MessageErreurComp = nullptr;
  TQzHTMLViewer* HTMLViewer = nullptr;

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void Disposer();
};

// Shows the dialog modally with the one button "&Fermer" and frees it.
void AfficherErreurHtml(const QString& ATitre, const QString& AExplication, const QString& AErreur,
                        const QString& AHtml);
