#pragma once
// TQzCustomGroupBox: a group box with the look of the console: the parent's colour, Arial 8 in the theme's text
// colour, five pixels of padding, no caption band when it has no caption, and a way to size it to its content.
// The controls inside it are laid out by its layout (a vertical box layout for controls stacked from the top).
// Its activation relay tells SurActivation when the box becomes usable again, while GestionActivation is on (the
// default); the controls inside follow the box's state in any case, each keeping its own flag.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzTransmetteurActivation.h"
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QGroupBox>

class TQzCustomGroupBox : public QGroupBox, public ITransmetteurActivable, public IClientRectAtypique {
 public:
  explicit TQzCustomGroupBox(QWidget* AParent = nullptr);

  bool GestionActivation() const { return FTransmetteur->Suivi(); }
  void SetGestionActivation(bool AValeur) { FTransmetteur->SetSuivi(AValeur); }
  TNotifyEvent GetSurActivation() const override { return FTransmetteur->GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent AEvent) override { FTransmetteur->SetSurActivationB(std::move(AEvent)); }
  void MAJActivationDesDescandants(bool AActivation) override { FTransmetteur->MAJActivationDesDescandants(AActivation); }

  // How the box is placed in its parent (the alignment its container reads).
  TAlign Align() const { return Alignement(this); }
  void SetAlign(TAlign AValeur) { DefinirAlignement(this, AValeur); }
  const TPoliceCanevas& Font() const { return FFont; }
  // The caption; the content area moves with it.
  void SetCaption(const QString& ACaption);

  // IClientRectAtypique: the area inside the frame, the caption band and the padding, in client coordinates.
  TRect RectContenu() const override;
  // RectContenu grown right and down by its left and top margins.
  TRect RectContenuAvecMarges() const;
  // Makes the content area AHauteur high (nothing for a box aligned left, right or to the client).
  void SetHauteurContenu(int32_t AHauteur);
  // SetHauteurContenu with the height the visible controls inside need.
  void AjusterHauteurAuContenu();
  // The height the visible controls inside need: the layout's, else that of the controls by their alignments
  // (TailleContenu, counted recursively).
  int32_t HauteurNecessaire() const;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void PlacerContenu();

  TQzTransmetteurActivation* FTransmetteur;
  TPoliceCanevas FFont;
};

using TQzGroupBox = TQzCustomGroupBox;
