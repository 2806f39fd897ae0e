/*
 * Asks for one typed value through whichever control suits its kind. SaisirValeur builds the frame
 * and its modal box, Initialiser fills and shows the control or the check boxes, Disposer stacks
 * them, and LireValeur turns the entry back into a variant once OK is pressed. The kind, choices,
 * offset and set size stored by Initialiser decide how LireValeur reads, so it must run first.
 * SaisirValeurPropriete wraps the same path for a property value, converting it on the way in and
 * out.
 */
#include "Dialogues/Saisies/FrameSaisieDiverse.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Calendriers/QzCalendar.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"
#include "Serialisation/Formateurs/EncodageSetOf.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cmath>
#include <limits>

namespace {

using enum TQzBDBouton;

constexpr int32_t LargeurSaisieDiverse = 300;
constexpr int32_t MargeSaisieDiverse = 6;
// 32 bytes of 8 bits give the 256 members, 0 to 255, and match the size of TypeEnsembleSaisi.
constexpr int32_t TailleEnsembleMax = 32;

// The order must stay that of the alternatives of TypeValeurSaisie, since a kind is compared
// directly with the variant's index().
enum GenreSaisie : uint8_t { gsEntier, gsCardinal, gsInt64, gsReel, gsChaine, gsEnsemble, gsDate };

TypeSetOfByte VersSetOfByte(const TypeEnsembleSaisi& AEnsemble, int32_t ATaille) {
  TypeSetOfByte ensemble;
  // The clamp keeps the copy inside both arrays: a size of 2 copies members 0 to 15, a negative
  // size copies nothing.
  std::copy_n(AEnsemble.begin(), std::clamp(ATaille, 0, TailleEnsembleMax), ensemble.Octets());
  return ensemble;
}

// The number field's own bound: ten whole digits.
constexpr double LimiteChampNumerique = 9999999999.0;

// The decimals that write the value exactly, or -1 when the number field cannot hold it.
int32_t DecimalesExactes(double AValeur) {
  // Infinities and NaN are turned away here too, since no count of decimals can write them.
  if (!std::isfinite(AValeur) || std::fabs(AValeur) > LimiteChampNumerique) return -1;
  for (int32_t decimales = 0; decimales <= 15; ++decimales) {
    const double puissance = std::pow(10.0, decimales);
    // Takes the first count of decimals whose rounding gives back the very same double. For 0.25,
    // 0 decimals give 0, 1 gives 0.3 and 2 give 0.25, so the answer is 2; a third fails even at 15
    // and ends as -1.
    if (std::round(AValeur * puissance) / puissance == AValeur) return decimales;
  }
  return -1;
}

}  // namespace

bool LireEnsembleSaisi(const QString& ATexte, int32_t ATaille, TypeEnsembleSaisi& AEnsemble) {
  if (ATaille < 1) return false;
  TypeSetOfByte ensemble;
  // Decoding goes to a local set first, so a text that cannot be read leaves AEnsemble untouched.
  if (!TEncodageSetOf::DecoderChaineEnSetOf(ATexte, ensemble)) return false;
  std::copy_n(ensemble.Octets(), std::min(ATaille, TailleEnsembleMax), AEnsemble.begin());
  return true;
}

// Creates the four possible editors once, all hidden; Initialiser later shows at most one of them.
// Check boxes are not made here because their number depends on the choices.
TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(QWidget* AParent) : TQzSkinFrame(AParent) {
  setProperty(ProprieteTailleAutonome, true);
  PanelScrollBox = new TQzSkinPanel(this);
  ScrollBoxSaisie = new TQzScrollBox(PanelScrollBox);
  ScrollBoxSaisie->setFrameShape(QFrame::NoFrame);
  ScrollBoxSaisie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Disposer sizes the content itself, so the scroll area must not stretch it to its own size.
  ScrollBoxSaisie->setWidgetResizable(false);
  auto* contenu = new QWidget();
  ScrollBoxSaisie->setWidget(contenu);

  ComboSaisie = new TQzComboBox(contenu);
  EditChaine = new TQzEdit(contenu);
  EditNumerique = new TQzNumericEdit(contenu);
  EditDate = new TQzEditDateCalendar(contenu);
  // Any date the value may hold: no upper bound of its own.
  EditDate->SetDateMax(EncodeDate(9999, 12, 31));
  for (QWidget* controle : QList<QWidget*>{ComboSaisie, EditChaine, EditNumerique, EditDate}) {
    DefinirAlignement(controle, TAlign::alTop);
    const int32_t m = ScaleDPI(MargeSaisieDiverse);
    DefinirMarges(controle, QMargins(m, m, m, m));
    controle->hide();
  }
  // Only the two typed fields are watched, for the Enter key handled in eventFilter.
  EditChaine->installEventFilter(this);
  EditNumerique->installEventFilter(this);
  resize(ScaleDPI(LargeurSaisieDiverse), HauteurChampStandard() + 2 * ScaleDPI(MargeSaisieDiverse));
}

QWidget* TFrameDeSaisieDiverse::ContenuDefilement() const { return ScrollBoxSaisie->widget(); }

void TFrameDeSaisieDiverse::ViderCases() {
  // The boxes belong to the scrolled content, which outlives a call to Initialiser, so they are
  // deleted here rather than just forgotten.
  qDeleteAll(FCasesACocher);
  FCasesACocher.clear();
}

bool TFrameDeSaisieDiverse::Initialiser(uint8_t AGenre, const TypeValeurSaisie& AValeur,
                                        const TypeListe<QString>& AChoix, int32_t ADecalage,
                                        int32_t ATailleEnsemble) {
  // The previous entry is taken down before the arguments are checked, so a refused call leaves no
  // control showing.
  for (QWidget* controle : QList<QWidget*>{ComboSaisie, EditChaine, EditNumerique, EditDate}) controle->hide();
  ViderCases();
  FControleSaisie = nullptr;
  if (AGenre > gsDate || AValeur.index() != AGenre) return false;
  FGenre = AGenre;
  FChoix = AChoix;
  FDecalage = ADecalage;
  // Only the upper end is capped. A size of 0 or less is kept as it is, and LireValeur then
  // refuses to read the set.
  FTailleEnsemble = std::min(ATailleEnsemble, TailleEnsembleMax);
  const bool avecChoix = FChoix.Count() > 0;
  auto remplirCombo = [this](int32_t AIndice) {
    ComboSaisie->clear();
    for (int32_t i = 0; i < FChoix.Count(); ++i) ComboSaisie->addItem(FChoix[i]);
    // An index outside the list selects nothing, and LireValeur returns false until a choice is
    // made.
    ComboSaisie->setCurrentIndex(AIndice >= 0 && AIndice < ComboSaisie->count() ? AIndice : -1);
    ComboSaisie->show();
    FControleSaisie = ComboSaisie;
  };
  auto editNumerique = [this](TypeValueType AType, double AMin, double AMax, int32_t ADecimales, double ADepart) {
    EditNumerique->SetValueType(AType);
    // Bounds and decimals are set before the value, so that it meets the limits of its own kind
    // and not those left by an earlier use.
    EditNumerique->SetMinValue(AMin);
    EditNumerique->SetMaxValue(AMax);
    EditNumerique->SetDecimal(ADecimales);
    EditNumerique->SetValueSansEvenement(ADepart);
    EditNumerique->show();
    FControleSaisie = EditNumerique;
  };
  auto editChaine = [this](const QString& ATexte) {
    EditChaine->setText(ATexte);
    EditChaine->show();
    FControleSaisie = EditChaine;
  };

  switch (AGenre) {
    case gsEntier: {
      const int32_t valeur = std::get<int32_t>(AValeur);
      // The subtraction is done in 64 bits because a value near the int32_t limits could overflow.
      // With offset 10 and three choices, 12 gives index 2, while 20 is clamped to 3, which is
      // past the end and selects nothing.
      if (avecChoix)
        remplirCombo(static_cast<int32_t>(std::clamp<int64_t>(int64_t{valeur} - FDecalage, -1, FChoix.Count())));
      else
        editNumerique(TypeValueType::vtInteger, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), 0, valeur);
      break;
    }
    case gsCardinal: {
      // The offset plays no part for this kind: the value is the index itself. It is compared as
      // unsigned before the cast, so a large value cannot turn into a negative index.
      const uint32_t valeur = std::get<uint32_t>(AValeur);
      if (avecChoix)
        remplirCombo(valeur < static_cast<uint32_t>(FChoix.Count()) ? static_cast<int32_t>(valeur) : -1);
      else
        editNumerique(TypeValueType::vtInteger, 0, std::numeric_limits<uint32_t>::max(), 0, valeur);
      break;
    }
    // Edited as text because the number field works in doubles, which hold whole numbers exactly
    // only up to 2 to the power 53, and stops at ten digits.
    case gsInt64: editChaine(QString::number(std::get<int64_t>(AValeur))); break;
    case gsReel: {
      const double valeur = std::get<double>(AValeur);
      // At least two decimals are offered even when the value needs fewer: 5 gets two, 0.125 gets
      // three. In the text case, 17 significant digits are enough to identify a double.
      const int32_t decimales = DecimalesExactes(valeur);
      // The number field holds ten whole digits and fifteen decimals: a value beyond is edited as its text,
      // never rounded unseen.
      if (decimales < 0)
        editChaine(FloatToStrF(valeur, TFloatFormat::ffGeneral, 17, 0));
      else
        editNumerique(TypeValueType::vtFloat, -LimiteChampNumerique, LimiteChampNumerique, std::max(decimales, 2),
                      valeur);
      break;
    }
    case gsChaine: editChaine(std::get<QString>(AValeur)); break;
    case gsEnsemble: {
      const TypeSetOfByte ensemble = VersSetOfByte(std::get<TypeEnsembleSaisi>(AValeur), FTailleEnsemble);
      if (!avecChoix) {
        QString texte;
        // A set that cannot be written as text starts as an empty field.
        if (!TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble)) texte.clear();
        editChaine(texte);
        break;
      }
      for (int32_t i = 0; i < FChoix.Count(); ++i) {
        // Summed in 64 bits so that a large offset cannot wrap into the valid range. With offset
        // 250 and ten choices, the first six get boxes for members 250 to 255 and the other four
        // get none.
        const int64_t membre = int64_t{i} + FDecalage;
        // A member outside the set's range has no box: it could only alias another member.
        if (membre < 0 || membre > 255) continue;
        auto* cas = new TQzCheckBox(ContenuDefilement());
        cas->SetCaption(FChoix[i]);
        // The member number travels with the box, because skipped choices make a box's position in
        // the list differ from its choice index.
        cas->setProperty("orqMembre", static_cast<int32_t>(membre));
        DefinirAlignement(cas, TAlign::alTop);
        const int32_t m = ScaleDPI(MargeSaisieDiverse);
        DefinirMarges(cas, QMargins(m, m / 2, m, m / 2));
        cas->resize(ScaleDPI(LargeurSaisieDiverse) - 2 * m, HauteurChampStandard());
        // Set without raising the change event, since this is the starting state and not a user's
        // click.
        cas->SetCheckedSansEvenement(ensemble.Contient(static_cast<uint8_t>(membre)));
        cas->show();
        FCasesACocher << cas;
      }
      break;
    }
    case gsDate: {
      const TDateTime valeur = std::get<TypeDateSaisie>(AValeur).Valeur;
      // The whole part is the day and the fraction the time: 45000.75 shows day 45000 and keeps
      // 0.75, which is 18:00, for LireValeur to add back.
      FHeureDate = valeur - std::trunc(valeur);
      EditDate->SetDateSansEvenement(std::trunc(valeur));
      EditDate->show();
      FControleSaisie = EditDate;
      break;
    }
  }
  // The controls must be filled and shown by now, as Disposer skips the hidden ones. The frame
  // stops at the maximum height and the rest scrolls.
  const int32_t hauteur = Disposer();
  resize(width(), std::min(HauteurMaxSaisieDiverse, hauteur));
  return true;
}

int32_t TFrameDeSaisieDiverse::Disposer() {
  QWidget* contenu = ContenuDefilement();
  const int32_t largeur = width();
  int32_t y = 0;
  QList<QWidget*> controles;
  // isHidden() is true only for a control hidden explicitly, so this works before the frame itself
  // is on screen, when isVisible() would be false for every control.
  for (QWidget* controle : QList<QWidget*>{ComboSaisie, EditChaine, EditNumerique, EditDate})
    if (!controle->isHidden()) controles << controle;
  for (TQzCheckBox* cas : FCasesACocher) controles << cas;
  // The total height is needed before anything is placed, because a vertical scroll bar narrows
  // the width left to each control.
  const bool defile = [&] {
    int32_t total = 0;
    for (QWidget* controle : controles) {
      const QMargins m = MargesAlignement(controle);
      total += m.top() + std::max(controle->height(), HauteurChampStandard()) + m.bottom();
    }
    return total > HauteurMaxSaisieDiverse;
  }();
  const int32_t utile = largeur - (defile ? ScrollBoxSaisie->verticalScrollBar()->sizeHint().width() : 0);
  for (QWidget* controle : controles) {
    const QMargins m = MargesAlignement(controle);
    // A control lower than a standard field is raised to that height; the sum above uses the same
    // rule, and the two must agree.
    const int32_t h = std::max(controle->height(), HauteurChampStandard());
    controle->setGeometry(m.left(), y + m.top(), std::max(0, utile - m.left() - m.right()), h);
    y += m.top() + h + m.bottom();
  }
  // The content takes the full stacked height while the panel and scroll area below are capped;
  // the difference is what scrolls.
  contenu->resize(std::max(0, utile), y);
  PanelScrollBox->setGeometry(0, 0, largeur, std::min(HauteurMaxSaisieDiverse, y));
  ScrollBoxSaisie->setGeometry(0, 0, largeur, std::min(HauteurMaxSaisieDiverse, y));
  return y;
}

void TFrameDeSaisieDiverse::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinFrame::resizeEvent(AEvenement);
  // Only the outer panels follow a new size. The controls keep the positions Disposer gave them.
  PanelScrollBox->setGeometry(0, 0, width(), height());
  ScrollBoxSaisie->setGeometry(0, 0, width(), height());
}

// Reads according to the kind and choices stored by Initialiser, not according to the alternative
// AValeur holds on entry.
bool TFrameDeSaisieDiverse::LireValeur(TypeValeurSaisie& AValeur) const {
  const bool avecChoix = FChoix.Count() > 0;
  switch (FGenre) {
    case gsEntier: {
      if (avecChoix) {
        // Reverses the subtraction made in Initialiser, again in 64 bits: index 2 with offset 10
        // gives 12. An index of -1 means nothing is chosen.
        const int64_t valeur = int64_t{ComboSaisie->currentIndex()} + FDecalage;
        if (ComboSaisie->currentIndex() < 0 || valeur < 0 || valeur > std::numeric_limits<int32_t>::max())
          return false;
        AValeur = static_cast<int32_t>(valeur);
      } else {
        // Clamped before the cast, as converting a double outside the target's range to an integer
        // is undefined behaviour. Any fraction is cut off, not rounded.
        AValeur = static_cast<int32_t>(std::clamp(std::trunc(EditNumerique->Value()),
                                                  double{std::numeric_limits<int32_t>::min()},
                                                  double{std::numeric_limits<int32_t>::max()}));
      }
      return true;
    }
    case gsCardinal:
      if (avecChoix) {
        if (ComboSaisie->currentIndex() < 0) return false;
        AValeur = static_cast<uint32_t>(ComboSaisie->currentIndex());
      } else {
        AValeur = static_cast<uint32_t>(
            std::clamp(std::trunc(EditNumerique->Value()), 0.0, double{std::numeric_limits<uint32_t>::max()}));
      }
      return true;
    case gsInt64: {
      int64_t valeur = 0;
      // Text that is not a 64-bit whole number makes the reading fail before AValeur is assigned.
      if (!TryStrToInt64(EditChaine->text(), valeur)) return false;
      AValeur = valeur;
      return true;
    }
    case gsReel: {
      // Initialiser may have picked either field for a real number, and FControleSaisie tells
      // which one holds the entry.
      if (FControleSaisie == EditNumerique) {
        AValeur = EditNumerique->Value();
        return true;
      }
      double valeur = 0;
      // A blank text counts as 0 and is not passed to the parser.
      if (EditChaine->text().trimmed().isEmpty())
        valeur = 0;
      else if (!TryStrToFloat(EditChaine->text(), valeur))
        return false;
      AValeur = valeur;
      return true;
    }
    case gsChaine: AValeur = EditChaine->text(); return true;
    case gsEnsemble: {
      if (!std::holds_alternative<TypeEnsembleSaisi>(AValeur)) AValeur = TypeEnsembleSaisi{};
      TypeEnsembleSaisi ensemble = std::get<TypeEnsembleSaisi>(AValeur);
      if (!avecChoix) {
        if (!LireEnsembleSaisi(EditChaine->text(), FTailleEnsemble, ensemble)) return false;
      } else {
        if (FTailleEnsemble < 1) return false;
        TypeSetOfByte coches;
        for (const TQzCheckBox* cas : FCasesACocher)
          if (cas->Checked()) coches.Inclure(static_cast<uint8_t>(cas->property("orqMembre").toInt()));
        // Only the first FTailleEnsemble bytes are replaced by the ticked members; with a size of
        // 2, bytes 2 to 31 keep what AValeur held.
        std::copy_n(coches.Octets(), FTailleEnsemble, ensemble.begin());
      }
      AValeur = ensemble;
      return true;
    }
    case gsDate: {
      const TDateTime jour = std::trunc(EditDate->Date());
      // The stored time is added to the chosen day, so changing 45000.75 to day 45001 gives
      // 45001.75.
      AValeur = TypeDateSaisie{jour == 0 && FHeureDate == 0 ? 0 : jour + FHeureDate};
      return true;
    }
    default: return false;
  }
}

bool TFrameDeSaisieDiverse::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::KeyRelease && (AObjet == EditChaine || AObjet == EditNumerique)) {
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    // Return and the keypad's Enter move the focus to OK without pressing it. Outside a dialog box
    // there is no button to reach, and the event goes on to the base class in either case.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter)
      if (TQzCustomBoiteDeDialogue* boite = TQzCustomBoiteDeDialogue::BoiteDeDialogueDe(this))
        boite->DonnerFocusBouton(QzBOK);
  }
  return TQzSkinFrame::eventFilter(AObjet, AEvenement);
}

void TFrameDeSaisieDiverse::showEvent(QShowEvent* AEvenement) {
  TQzSkinFrame::showEvent(AEvenement);
  // The pointer is null when check boxes are shown or when Initialiser refused its arguments; no
  // control is then focused here.
  if (FControleSaisie && !FControleSaisie->isHidden()) FControleSaisie->setFocus(Qt::OtherFocusReason);
}

bool SaisirValeur(TypeValeurSaisie& AValeur, const QString& ATitre, QWidget* AControle, uint8_t AGenre,
                  const TypeListe<QString>& AChoix, int32_t ADecalage, int32_t ATailleEnsemble) {
  // The same test as in Initialiser, made before anything is created, which is why the result of
  // that call is not looked at below.
  if (AGenre > gsDate || AValeur.index() != AGenre) return false;
  auto* frame = new TFrameDeSaisieDiverse();
  // A QPointer, because the box may be destroyed while it is shown; it then reads as null and
  // neither box nor frame is touched again.
  QPointer<TQzBoiteDeDialogueGenerale> boite =
      new TQzBoiteDeDialogueGenerale(FichePrincipale(), {QzBCancel, QzBOK}, ATitre, frame);
  const TAlign alignement = Alignement(frame);
  // Alignment is suspended so that the frame keeps the size Initialiser gives it while the box
  // adjusts around it, then put back.
  DefinirAlignement(frame, TAlign::alNone);
  frame->Initialiser(AGenre, AValeur, AChoix, ADecalage, ATailleEnsemble);
  boite->AjusterTailleAuContenu(false);
  DefinirAlignement(frame, alignement);
  if (AControle) {
    // Centred on the control, in screen coordinates.
    const QPoint origine = AControle->mapToGlobal(QPoint(0, 0));
    // Half the difference in size is added to the control's corner: a control at x 100 and 200
    // wide puts a box 300 wide at 50.
    boite->PlacerA(QPoint(origine.x() + (AControle->width() - boite->width()) / 2,
                          origine.y() + (AControle->height() - boite->height()) / 2));
  }
  boite->Afficher(true);
  bool resultat = false;
  if (boite) {
    // The frame is read only after OK, so cancelling leaves AValeur alone, and before the box is
    // deleted. An entry that cannot be read gives false, just like a cancel.
    resultat = TQzCustomBoiteDeDialogue::ModalResultDuBouton(boite->BoutonPresse()) == mrOk &&
               frame->LireValeur(AValeur);
    delete boite.data();
  }
  return resultat;
}

bool SaisirValeurPropriete(TProprietes::TypeValeurProp& AValeur, const QString& ATitre, QWidget* AControle,
                           const TypeListe<QString>& AChoix, int32_t ADecalage) {
  using TP = TProprietes;
  // The alternative assigned below also selects the kind, since its index is what is passed to
  // SaisirValeur.
  TypeValeurSaisie valeur;
  switch (AValeur.TypeProp) {
    case TP::tvInteger: valeur = AValeur.EnInteger(); break;
    case TP::tvCardinal: valeur = AValeur.EnCardinal(); break;
    case TP::tvInt64: valeur = AValeur.EnInt64(); break;
    case TP::tvDouble: valeur = AValeur.VDouble; break;
    case TP::tvString: valeur = AValeur.EnString(); break;
    case TP::tvSet: valeur = AValeur.VSet; break;
    case TP::tvTDateTime: valeur = TypeDateSaisie{AValeur.VTDateTime}; break;
    default: return false;
  }
  if (!SaisirValeur(valeur, ATitre, AControle, static_cast<uint8_t>(valeur.index()), AChoix, ADecalage,
                    TailleEnsembleMax))
    return false;
  // AValeur is rewritten only after a successful entry, and under the tag it came with, so the
  // property never changes type.
  switch (AValeur.TypeProp) {
    case TP::tvInteger: AValeur = TP::TypeValeurProp::DeInteger(std::get<int32_t>(valeur)); break;
    case TP::tvCardinal: AValeur = TP::TypeValeurProp::DeCardinal(std::get<uint32_t>(valeur)); break;
    case TP::tvInt64: AValeur = TP::TypeValeurProp::DeInt64(std::get<int64_t>(valeur)); break;
    case TP::tvDouble: AValeur = TP::TypeValeurProp::DeDouble(std::get<double>(valeur)); break;
    case TP::tvString: AValeur = TP::TypeValeurProp::DeString(std::get<QString>(valeur)); break;
    case TP::tvSet: {
      // Tag and bytes are filled in by hand on a fresh value, which then replaces the old one
      // whole.
      TP::TypeValeurProp ensemble;
      ensemble.TypeProp = TP::tvSet;
      ensemble.VSet = std::get<TypeEnsembleSaisi>(valeur);
      AValeur = ensemble;
      break;
    }
    case TP::tvTDateTime: AValeur = TP::TypeValeurProp::DeDateTime(std::get<TypeDateSaisie>(valeur).Valeur); break;
    default: break;
  }
  return true;
}
