#pragma once
// The one-call choices of the console: pick one label among several, or tick some of them, in a "Choix"
// dialog. TContenuSelecEnum describes the choice from plain arrays (labels, hints, pictures, glyphs),
// TContenuSelecStrings from a string list; TSaisieStd builds the content and the dialog, runs it and gives back
// the answer, freeing both on every path.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "Dialogues/ListeSelec/QzSelec.h"

#include <QList>
#include <QStringList>
#include <vector>

class QImage;
class TListeSelec;

// A choice among labels. A label may hold several lines separated by CR LF. Pictures are not owned.
class TContenuSelecEnum : public TContenuSelecSimple {
  ORQ_CLASSE(TContenuSelecEnum, TContenuSelecSimple)

 public:
  TContenuSelecEnum(const QStringList& ALibelles, const QStringList& AHints, const QList<const QImage*>& AImages,
                    const QList<TypeInfoChar>& AVornFonts, const QString& ATitreColonne);

  // The width the single column needs: the widest line of the labels beside its picture, plus margins and the
  // list's fixed width.
  int32_t LargeurNecessaire(TListeSelec* AListe) const;
  bool ImagesADroite() const { return FImagesADroite; }

  QString GetTexteCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  QString GetTitreColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  const QImage* GetImageCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                TypeOptionsAffichageImageCellule& AOptionsImage) override;
  TypeInfoChar GetGlypheCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                TypeOptionsAffichageImageCellule& AOptionsImage) override;
  QString GetHintCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne, bool& AForcer) override;
  bool GetLignesCocheGenerale(TCochesListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                              std::vector<int32_t>& ALignes) override;
  TypeEtatCoche GetEtatCocheGeneral(TCochesListeSelec* AListe) override;

 private:
  TAlignment AlignementImages() const;

  QStringList FLibelles;
  QStringList FHints;
  QList<const QImage*> FImages;
  QList<TypeInfoChar> FGlyphes;
  QString FTitreColonne;
  bool FImagesADroite = false;
};

// A choice among the strings of a list the caller keeps alive.
class TContenuSelecStrings : public TContenuSelecSimple {
  ORQ_CLASSE(TContenuSelecStrings, TContenuSelecSimple)

 public:
  TContenuSelecStrings(const QStringList* AStrings, const QString& ATitreColonne);

  QString GetTexteCellule(TCochesListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  QString GetTitreColonne(TCochesListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool GetLignesCocheGenerale(TCochesListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                              std::vector<int32_t>& ALignes) override;
  TypeEtatCoche GetEtatCocheGeneral(TCochesListeSelec* AListe) override;

 private:
  int32_t NbStrings() const { return FStrings ? static_cast<int32_t>(FStrings->size()) : 0; }

  const QStringList* FStrings;
  QString FTitreColonne;
};

class TSaisieStd {
 public:
  TSaisieStd() = delete;

  // The chosen row, AAnnulation when cancelled or validated without a row.
  static int32_t SaisirEnumeration(const QString& ATitre, const QStringList& ALabels, const QStringList& AHints,
                                   const QList<const QImage*>& AGraphics, const QList<TypeInfoChar>& AVornFonts,
                                   int32_t ADefaut, int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                   TypeOptionsListeSelec AOptionsListe, const TRect& ARectProtege,
                                   QWidget* AControleParallele = nullptr);
  // The same; on return ARectProtege places the next dialog exactly where this one stood.
  static int32_t SaisirEnumerationAvecRetourPosition(const QString& ATitre, const QStringList& ALabels,
                                                     const QStringList& AHints, const QList<const QImage*>& AGraphics,
                                                     const QList<TypeInfoChar>& AVornFonts, int32_t ADefaut,
                                                     int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                                     TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
                                                     QWidget* AControleParallele = nullptr);
  // The checked rows in ascending order (none when cancelled); ASelection is checked at the start.
  static std::vector<int32_t> SaisirEnumerationsAvecRetourModalResult(
      const QString& ATitre, const QStringList& ALabels, const QStringList& AHints,
      const QList<const QImage*>& AGraphics, const QList<TypeInfoChar>& AVornFonts,
      std::span<const int32_t> ASelection, const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche,
      TypeOptionsListeSelec AOptionsListe, const QString& ATitreCol, QWidget* AControleParallele,
      int32_t& AModalResult);
};
