#pragma once
// The steps of the animations of the infinite progress gauge, drawn into a picture: three sliding squares, a
// ring of sectors (turning, alternating, or filled by the progress), a ring of variable length, the frame
// pictures of the butterfly, bee and cube sequences, and the captions (percentage, elapsed and estimated time,
// value over maximum). No widget: the gauge shows the picture, the benchmarks time it.
//
// One step advances the animation's counters (draw position, frame picture, alternation) held in the state.

#include "CommunProduits/Affichage/Progression/QzProgressionTypes.h"
#include "Dessin/Canevas.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

ORQ_TEXTE(QzGaugeInfinie_RS_Ecoule_DD, "%d/%d s")
ORQ_TEXTE(QzGaugeInfinie_RS_Pourcentage_D, "%.2d%%")
ORQ_TEXTE(QzGaugeInfinie_RS_MinMax_DD, "%d / %d")

// The glyph and colour of a frame picture whose resource is missing.
inline constexpr uint16_t GlypheImageAnimationManquante = 0xE971;
inline constexpr TColor CouleurImageAnimationManquante = 0x0080CAFF;  // #FFCA80

struct TEtatAnimationGauge {
  TProgressionAnimation Type = TProgressionAnimation::at3CarresAdmin;
  TProgressCaptions Captions;
  TJeuxCouleurs JeuCouleur;
  TColor CouleurFond = 0;
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Valeur = 0;
  int32_t PositionDessin = 0;
  int32_t IndexImage = 0;
  int32_t Tick = 0;
  bool Etat2 = false;
  TDateTime Debut = 0;  // 0: no start time
  QString Legende;      // the caption text shown under the ring
  std::vector<QImage> Images;
};

// The milliseconds between two steps, and the steps per frame picture.
int32_t PeriodeAnimationMs(TProgressionAnimation AType);
int32_t TicksParImage(TProgressionAnimation AType);
// Whether the kind shows frame pictures, how many, and the resource name of picture AIndex.
int32_t NombreImagesAnimation(TProgressionAnimation AType);
QString NomImageAnimation(TProgressionAnimation AType, int32_t AIndex);
// The size of a frame picture for a picture of ATaille.
QSize TailleImageAnimation(TProgressionAnimation AType, const QSize& ATaille, bool AAvecLegende);
// Reads the frame pictures for a picture of ATaille into AEtat.Images (the fallback glyph for a missing one).
void PreparerImagesAnimation(TEtatAnimationGauge& AEtat, const QSize& ATaille);
// One tick: the frame picture advances every TicksParImage ticks.
void AvancerTickAnimation(TEtatAnimationGauge& AEtat);
// Draws one step into APicture and advances the counters; AMaintenant is for the elapsed time.
void DessinerEtapeAnimation(QImage& APicture, TEtatAnimationGauge& AEtat, TDateTime AMaintenant);
// The caption lines of the state (empty when none applies).
QString TexteCaptionsAnimation(const TEtatAnimationGauge& AEtat, TDateTime AMaintenant);
