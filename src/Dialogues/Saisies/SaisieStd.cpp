/*
 * Offers a list of labels in a dialog and returns the row picked or the rows ticked. A content
 * object answers the list's questions row by row: text, picture, glyph, hint and the state of the
 * title box. The TSaisieStd functions build that content and the dialog, derive the column width
 * from the labels, run the dialog and read the answer while both objects still exist. The arrays
 * that go with the labels may be shorter than them, so each lookup checks its own array's size.
 */
#include "Dialogues/Saisies/SaisieStd.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <memory>

namespace {

// The title box: a partly checked or empty list checks every row, a fully checked one unchecks them all.
void LignesCocheGeneraleSaisieStd(TypeEtatCoche AEtatGeneral, int32_t ANbLignes, std::vector<int32_t>& ALignes) {
  // ALignes receives the complete set of rows to be checked after the click, so an empty vector
  // unchecks them all. A state other than the three tested leaves it as it came.
  if (AEtatGeneral == TypeEtatCoche::cEtatCoche) {
    ALignes.clear();
  } else if (AEtatGeneral == TypeEtatCoche::cEtatDecoche || AEtatGeneral == TypeEtatCoche::cEtatMixte) {
    // A negative count is brought to 0 before the cast, which would otherwise turn it into a huge
    // size. With 3 rows the result is 0, 1, 2.
    ALignes.resize(static_cast<size_t>(std::max(0, ANbLignes)));
    for (int32_t i = 0; i < ANbLignes; ++i) ALignes[static_cast<size_t>(i)] = i;
  }
}

// The dialog and its content live for one call, whatever it ends with.
struct TChoixSaisieStd {
  // Declared before the dialog because members are destroyed in reverse order: the dialog goes
  // first and the content it points to is still there meanwhile.
  std::unique_ptr<TContenuSelecEnum> Contenu;
  std::unique_ptr<TQzSelec> Dialogue;
};

}  // namespace

// ---- TContenuSelecEnum

TContenuSelecEnum::TContenuSelecEnum(const QStringList& ALibelles, const QStringList& AHints,
                                     const QList<const QImage*>& AImages, const QList<TypeInfoChar>& AVornFonts,
                                     const QString& ATitreColonne)
    : FLibelles(ALibelles), FHints(AHints), FImages(AImages), FGlyphes(AVornFonts), FTitreColonne(ATitreColonne) {
  // Stops at the first label that has neither picture nor glyph, as one such row sends the
  // pictures of the whole column to the right. With 3 labels, pictures for rows 0 and 1 and no
  // glyphs, row 2 sets the flag. Without labels it stays false.
  for (qsizetype i = 0; i < FLibelles.size() && !FImagesADroite; ++i) {
    const bool image = i < FImages.size() && FImages[i];
    const bool glyphe = i < FGlyphes.size() && FGlyphes[i].FCodeChar != 0;
    FImagesADroite = !image && !glyphe;
  }
}

int32_t TContenuSelecEnum::LargeurNecessaire(TListeSelec* AListe) const {
  // Measured with the list's own font, so the font must be set before this is called.
  const QFontMetrics mesures(AListe->ListeChoix->font());
  int32_t largeur = 0;
  for (qsizetype i = 0; i < FLibelles.size(); ++i) {
    const QImage* image = i < FImages.size() ? FImages[i] : nullptr;
    // The 10 scaled pixels are the gap beside the picture; a row without one reserves nothing.
    const int32_t avecImage = image ? image->width() + ScaleDPI(10) : 0;
    // Lines of one label are stacked, so the widest counts and not their sum. Where ScaleDPI(10)
    // is 10, a line of 100 pixels beside a picture of 16 needs 126, to which the return adds 10
    // and the list's fixed width.
    for (const QString& ligne : FLibelles[i].split(QStringLiteral("\r\n")))
      largeur = std::max(largeur, static_cast<int32_t>(mesures.horizontalAdvance(ligne)) + avecImage);
  }
  return largeur + ScaleDPI(10) + AListe->LargeurFixe();
}

// Shared by pictures and glyphs, so a column that mixes them keeps a single alignment.
TAlignment TContenuSelecEnum::AlignementImages() const {
  // Rows without a picture keep their labels aligned with the others when the pictures go right.
  return FImagesADroite ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

QString TContenuSelecEnum::GetTexteCellule(TCochesListeSelec*, int32_t, int32_t ALigne) {
  return ALigne >= 0 && ALigne < FLibelles.size() ? FLibelles[ALigne] : QString();
}

QString TContenuSelecEnum::GetTitreColonne(TCochesListeSelec*, int32_t, TypeLigneTitre) { return FTitreColonne; }

const QImage* TContenuSelecEnum::GetImageCellule(TCochesListeSelec*, int32_t, int32_t ALigne,
                                                 TypeOptionsAffichageImageCellule& AOptionsImage) {
  // A row beyond FImages and a null entry both give no picture, and AOptionsImage is then left
  // alone.
  const QImage* image = ALigne >= 0 && ALigne < FImages.size() ? FImages[ALigne] : nullptr;
  if (image) AOptionsImage.HAlign = AlignementImages();
  return image;
}

TypeInfoChar TContenuSelecEnum::GetGlypheCellule(TCochesListeSelec*, int32_t, int32_t ALigne,
                                                 TypeOptionsAffichageImageCellule& AOptionsImage) {
  // Beyond the glyphs given, the answer is a default TypeInfoChar and AOptionsImage keeps its
  // values.
  if (ALigne < 0 || ALigne >= FGlyphes.size()) return {};
  AOptionsImage.HAlign = AlignementImages();
  return FGlyphes[ALigne];
}

QString TContenuSelecEnum::GetHintCellule(TCochesListeSelec*, int32_t, int32_t ALigne, bool& AForcer) {
  if (ALigne < 0 || ALigne >= FHints.size()) return {};
  // Set for each row that FHints covers, even when its hint is empty; for other rows AForcer is
  // not touched.
  AForcer = true;
  return FHints[ALigne];
}

bool TContenuSelecEnum::GetLignesCocheGenerale(TCochesListeSelec*, TypeEtatCoche AEtatGeneral,
                                               std::vector<int32_t>& ALignes) {
  LignesCocheGeneraleSaisieStd(AEtatGeneral, static_cast<int32_t>(FLibelles.size()), ALignes);
  return true;
}

TypeEtatCoche TContenuSelecEnum::GetEtatCocheGeneral(TCochesListeSelec* AListe) {
  // The binary search below needs these rows in ascending order.
  const std::vector<int32_t> cochees = AListe->GetLignesCochees();
  // Tested before the counts are compared: with no labels, 0 checked out of 0 would otherwise pass
  // for a full list.
  if (cochees.empty()) return TypeEtatCoche::cEtatDecoche;
  const int32_t nombre = static_cast<int32_t>(FLibelles.size());
  if (static_cast<int32_t>(cochees.size()) == nombre) return TypeEtatCoche::cEtatCoche;
  // Rows whose box is locked unchecked cannot be checked: without them the list counts as full.
  for (int32_t i = 0; i < nombre; ++i)
    if (!std::binary_search(cochees.begin(), cochees.end(), i) && !EstCocheVerrouillee(i))
      return TypeEtatCoche::cEtatMixte;
  // Reached when each unchecked row is locked. With 4 labels and rows 0, 2 and 3 checked, a locked
  // row 1 leads here, while an unlocked row 1 has already given cEtatMixte.
  return TypeEtatCoche::cEtatCoche;
}

// ---- TContenuSelecStrings

TContenuSelecStrings::TContenuSelecStrings(const QStringList* AStrings, const QString& ATitreColonne)
    : FStrings(AStrings), FTitreColonne(ATitreColonne) {}

// Reads the caller's list at each call instead of a copy, so that list must outlive this object. A
// null list gives empty texts, and NbStrings counts it as 0 rows.
QString TContenuSelecStrings::GetTexteCellule(TCochesListeSelec*, int32_t, int32_t ALigne) {
  return FStrings && ALigne >= 0 && ALigne < FStrings->size() ? FStrings->at(ALigne) : QString();
}

QString TContenuSelecStrings::GetTitreColonne(TCochesListeSelec*, int32_t, TypeLigneTitre) { return FTitreColonne; }

bool TContenuSelecStrings::GetLignesCocheGenerale(TCochesListeSelec*, TypeEtatCoche AEtatGeneral,
                                                  std::vector<int32_t>& ALignes) {
  LignesCocheGeneraleSaisieStd(AEtatGeneral, NbStrings(), ALignes);
  return true;
}

TypeEtatCoche TContenuSelecStrings::GetEtatCocheGeneral(TCochesListeSelec* AListe) {
  const std::vector<int32_t> cochees = AListe->GetLignesCochees();
  if (cochees.empty()) return TypeEtatCoche::cEtatDecoche;
  // Locked rows get no special treatment here: one unchecked row is enough for the mixed state.
  return static_cast<int32_t>(cochees.size()) == NbStrings() ? TypeEtatCoche::cEtatCoche : TypeEtatCoche::cEtatMixte;
}

// ---- TSaisieStd

int32_t TSaisieStd::SaisirEnumeration(const QString& ATitre, const QStringList& ALabels, const QStringList& AHints,
                                      const QList<const QImage*>& AGraphics, const QList<TypeInfoChar>& AVornFonts,
                                      int32_t ADefaut, int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                      TypeOptionsListeSelec AOptionsListe, const TRect& ARectProtege,
                                      QWidget* AControleParallele) {
  // The function called writes a new position into its rectangle; the copy takes it and the
  // caller's rectangle stays as it was.
  TRect rect = ARectProtege;
  return SaisirEnumerationAvecRetourPosition(ATitre, ALabels, AHints, AGraphics, AVornFonts, ADefaut, AAnnulation,
                                             AOptionsFiche, AOptionsListe, rect, AControleParallele);
}

int32_t TSaisieStd::SaisirEnumerationAvecRetourPosition(const QString& ATitre, const QStringList& ALabels,
                                                        const QStringList& AHints,
                                                        const QList<const QImage*>& AGraphics,
                                                        const QList<TypeInfoChar>& AVornFonts, int32_t ADefaut,
                                                        int32_t AAnnulation, TypeOptionsSelec AOptionsFiche,
                                                        TypeOptionsListeSelec AOptionsListe, TRect& ARectProtege,
                                                        QWidget* AControleParallele) {
  TChoixSaisieStd choix;
  choix.Contenu.reset(Creer<TContenuSelecEnum>(ALabels, AHints, AGraphics, AVornFonts, QString()));
  choix.Dialogue.reset(TQzSelec::CreateAvecRect(ATitre, ARectProtege));
  if (AControleParallele) choix.Dialogue->SetControleAdditionnel(AControleParallele, TAlign::alTop, true);
  // The content belongs to choix. If the caller's options kept this one, the dialog would destroy
  // the content too and it would be freed twice.
  AOptionsFiche.Exclure(TypeOptionSelec::cSelecDetruireContenu);
  // The dialog object survives this call, which is why its position can still be read below.
  const int32_t reponse = choix.Dialogue->ExecuterSimple(
      choix.Contenu.get(), static_cast<int32_t>(ALabels.size()), ADefaut, AAnnulation, AOptionsFiche, AOptionsListe,
      choix.Contenu->LargeurNecessaire(choix.Dialogue->Liste()));
  // Placed at (right + 5, bottom + 5), the next dialog opens where this one stood.
  const QWidget* principale = FichePrincipale();
  // The monitor is the one of the main window when there is one, otherwise the one where the
  // dialog stood.
  const TRect moniteur = principale ? MoniteurDuRect(TRectDe(principale->frameGeometry())).Bornes
                                    : MoniteurDuRect(choix.Dialogue->Bornes()).Bornes;
  // With the dialog at (300, 200) on a monitor starting at (0, 0), the rectangle is (0, 0, 295,
  // 195), and adding 5 to its right and bottom gives (300, 200) again.
  ARectProtege = TRect{moniteur.Left, moniteur.Top, choix.Dialogue->Left() - 5, choix.Dialogue->Top() - 5};
  return reponse;
}

std::vector<int32_t> TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
    const QString& ATitre, const QStringList& ALabels, const QStringList& AHints,
    const QList<const QImage*>& AGraphics, const QList<TypeInfoChar>& AVornFonts, std::span<const int32_t> ASelection,
    const TRect& ARectProtege, TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe,
    const QString& ATitreCol, QWidget* AControleParallele, int32_t& AModalResult) {
  TChoixSaisieStd choix;
  choix.Contenu.reset(Creer<TContenuSelecEnum>(ALabels, AHints, AGraphics, AVornFonts, ATitreCol));
  choix.Dialogue.reset(TQzSelec::CreateAvecRect(ATitre, ARectProtege));
  TListeSelec* liste = choix.Dialogue->Liste();
  // The title row exists only when there is a title to put in it.
  if (!ATitreCol.isEmpty()) liste->SetNombreLignesTitre(1);
  // ExecuterEnumeration receives no width, unlike ExecuterSimple, so the column and the list are
  // sized here before the run.
  liste->DefinirColonnes({0}, {choix.Contenu->LargeurNecessaire(liste)});
  // The width is read back from the column, so the list follows what the column really took; its
  // height is kept.
  liste->resize(liste->LargeurColonne(0), liste->height());
  if (AControleParallele) choix.Dialogue->SetControleAdditionnel(AControleParallele, TAlign::alTop, true);
  AOptionsFiche.Exclure(TypeOptionSelec::cSelecDetruireContenu);
  // Forced whatever the caller passed, since the answer is a set of rows.
  AOptionsListe.Inclure(TypeOptionListeSelec::cSelecAvecMultiSelection);
  // An empty vector can mean a cancelled dialog or a validated one with nothing ticked;
  // AModalResult tells them apart.
  return choix.Dialogue->ExecuterEnumeration(choix.Contenu.get(), static_cast<int32_t>(ALabels.size()), ASelection,
                                             AModalResult, AOptionsFiche, AOptionsListe);
}
