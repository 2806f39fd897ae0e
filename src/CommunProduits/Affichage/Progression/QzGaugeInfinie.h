#pragma once
// TQzGaugeInfinie: the progress gauge of the wait forms: one of seven animations, optionally with a percentage,
// the elapsed and estimated time, or the value over the maximum. The animation runs on a timer of the main
// thread (Qt paints widgets from the main thread only, so no thread of its own could draw on the window), at
// 20 ms a step for the three squares and the turning ring, 200 ms for the alternating ring and 10 ms for the
// others. The console's waits are nested event loops, so the animation turns during them; it pauses only while
// the main thread computes without returning to its loop.
// With StartAuto it runs while the gauge shows. Stopped, the gauge shows one still step.
//
// THourglass: a round hourglass showing a progression and the remaining time, repainted only when the
// progression moved by more than 1/90 of its range.

#include "CommunProduits/Affichage/Progression/AnimationGauge.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"
#include "CommunProduits/Affichage/Progression/QzProgressionTypes.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QString>
#include <cstdint>

ORQ_TEXTE(QzHourglass_RS_TempsRestant, "%ds restante(s)")

class TQzGaugeInfinie : public TQzDoubleBufferedCtrl {
 public:
  explicit TQzGaugeInfinie(QWidget* AParent = nullptr);
  ~TQzGaugeInfinie() override;

  // Min the smaller bound, Max the larger; the position clamped to them when Min < Max.
  void SetPosition(int32_t AMin, int32_t AMax, int32_t APosition);
  void ReinitialiserPosition() { SetPosition(FMin, FMax, 0); }
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }

  TProgressionAnimation AnimationType() const { return FAnimationType; }
  void SetAnimationType(TProgressionAnimation AValeur);
  TProgressCaptions ProgressCaptions() const { return FProgressCaptions; }
  void SetProgressCaptions(TProgressCaptions AValeur);
  bool StartAuto() const { return FStartAuto; }
  void SetStartAuto(bool AValeur) { FStartAuto = AValeur; }
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  void SetJeuCouleurs(const TJeuxCouleurs& AJeu) { FJeuCouleurs = AJeu; }
  // The caption under the ring: the title, a line break and the text, or the text alone.
  void SetLegende(const QString& ATexte, const QString& ATitre);
  // Milliseconds before the first step of an animation.
  void SetDelaiPremiereImage(int32_t ADelaiMs) { FDelai = ADelaiMs; }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool AValeur);

  void Demarrer();
  void Arreter();
  // The animation runs.
  bool AnimationActive() const { return FEnCours; }
  bool AnimationEnCours() const { return FEnCours; }
  // 96-dpi pixels: what the wait form sizes itself with.
  int32_t HauteurPreferee() const;
  TColor CouleurFond() const;

  const TEtatAnimationGauge& EtatAnimation() const { return FEtat; }
  const QImage& ImageAnimation() const { return FImageAnimation; }
  TMinuterieFenetre& MinuterieAnimation() { return FMinuterieAnimation; }
  // One step of the running animation, drawn and scheduled for the screen.
  void EtapeAnimation();

  void Rafraichir() override;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
  void PeindreSurBuffer(QPainter& APeintre) override;
  void showEvent(QShowEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void timerEvent(QTimerEvent* AEvent) override;

 private:
  void Resynchroniser();
  void SyncProps();

  bool FStartAuto = false;
  bool FEnCours = false;
  TProgressionAnimation FAnimationType = TProgressionAnimation::at3CarresAdmin;
  TProgressCaptions FProgressCaptions;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  TJeuxCouleurs FJeuCouleurs;
  int32_t FDelai = 0;
  QString FLegende;
  QString FTitre;
  TColor FCouleurSauvee = 0;
  TColor FCouleurFond = 0;
  bool FParentColor = true;
  bool FPremiereEtapeAttendue = false;
  TEtatAnimationGauge FEtat;
  QImage FImageAnimation;
  TMinuterieFenetre FMinuterieAnimation;
};

class THourglass : public TQzDoubleBufferedCtrl {
 public:
  explicit THourglass(QWidget* AParent = nullptr);

  void SetProgression(TDateTime ADebut, double AMin, double AMax, double APosition);
  void ReinitialiserProgression() { FDernierePosition = 0; }
  // "%ds restante(s)" from the elapsed time and the progression; empty while the position is not above Min.
  QString TexteTempsRestant(TDateTime AMaintenant) const;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;

 private:
  double FMin = 0;
  double FMax = 0;
  double FPosition = 0;
  double FDernierePosition = 0;
  TDateTime FDebut = 0;
};
