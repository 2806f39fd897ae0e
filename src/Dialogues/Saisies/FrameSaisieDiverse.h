#pragma once
// One value of a simple kind asked in a small dialog ("Valider" and "Annuler"), free or among choices:
//
//   kind  value        free input                        with choices
//   0     int32_t      whole-number edit                 combo; value = index + offset
//   1     uint32_t     whole-number edit                 combo; value = index
//   2     int64_t      text edit (decimal text)          as free input
//   3     double       real-number edit                  as free input
//   4     QString      text edit                         as free input
//   5     set          text edit "[1..3,7]"              one check box per choice; member = index + offset
//   6     date         date edit                         as free input
//
// The value travels typed: the kind is the index of the alternative the variant holds. A set is its first
// bytes (1 to 32, members 0 to 255, bit i mod 8 of byte i div 8). The whole-number edits are bounded to their
// type's range, so a value read never wraps.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "Objets/TypeListe.h"
#include "Plateforme/DateHeure.h"
#include "Serialisation/Objets/Proprietes.h"

#include <QList>
#include <QPointer>
#include <array>
#include <variant>

class TQzCheckBox;
class TQzComboBox;
class TQzEdit;
class TQzEditDateCalendar;
class TQzFlatBoutonImage;
class TQzSkinPanel;

using TypeEnsembleSaisi = std::array<uint8_t, 32>;
struct TypeDateSaisie {
  TDateTime Valeur = 0;
  bool operator==(const TypeDateSaisie&) const = default;
};
using TypeValeurSaisie = std::variant<int32_t, uint32_t, int64_t, double, QString, TypeEnsembleSaisi, TypeDateSaisie>;

inline constexpr int32_t HauteurMaxSaisieDiverse = 800;

// The text of a set typed by hand read into its first ATaille bytes (the others cleared); false when the text
// cannot be read, when a member does not fit in ATaille bytes or when ATaille is not 1 to 32.
bool LireEnsembleSaisi(const QString& ATexte, int32_t ATaille, TypeEnsembleSaisi& AEnsemble);

class TFrameDeSaisieDiverse : public TQzSkinFrame {
 public:
  explicit TFrameDeSaisieDiverse(QWidget* AParent = nullptr);

  // AValeur must hold the kind AGenre (0 to 6); false, with nothing shown, otherwise.
  bool Initialiser(uint8_t AGenre, const TypeValeurSaisie& AValeur, const TypeListe<QString>& AChoix,
                   int32_t ADecalage, int32_t ATailleEnsemble);
  // False leaves AValeur as it was.
  bool LireValeur(TypeValeurSaisie& AValeur) const;

  TQzSkinPanel* PanelScrollBox = nullptr;
  TQzScrollBox* ScrollBoxSaisie = nullptr;
  TQzComboBox* ComboSaisie = nullptr;
  TQzEdit* EditChaine = nullptr;
  TQzNumericEdit* EditNumerique = nullptr;
  TQzEditDateCalendar* EditDate = nullptr;

  QWidget* ControleSaisie() const { return FControleSaisie; }
  const QList<TQzCheckBox*>& CasesACocher() const { return FCasesACocher; }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  QWidget* ContenuDefilement() const;
  void ViderCases();
  // Stacks the visible controls at the top of the scrolled area; the height they take.
  int32_t Disposer();

  uint8_t FGenre = 0;
  TypeListe<QString> FChoix;
  int32_t FDecalage = 0;
  int32_t FTailleEnsemble = 0;
  // The time of day of the date given, kept: the date edit holds whole days.
  TDateTime FHeureDate = 0;
  QPointer<QWidget> FControleSaisie;
  QList<TQzCheckBox*> FCasesACocher;
};

// True when the user validated and the value was read back into AValeur; AControle (or none) is the control the
// dialog is centred on.
bool SaisirValeur(TypeValeurSaisie& AValeur, const QString& ATitre, QWidget* AControle, uint8_t AGenre,
                  const TypeListe<QString>& AChoix, int32_t ADecalage, int32_t ATailleEnsemble);
// The same for a tagged value of a property bag (a set on its 32 bytes); false, with nothing shown, for a tag
// without input (Boolean, bag, blob).
bool SaisirValeurPropriete(TProprietes::TypeValeurProp& AValeur, const QString& ATitre, QWidget* AControle,
                           const TypeListe<QString>& AChoix, int32_t ADecalage);
