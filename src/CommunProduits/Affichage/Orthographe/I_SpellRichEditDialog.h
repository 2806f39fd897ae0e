#pragma once
// What the spell-checking text field shares with its spelling dialog: the counter's record and event, the
// dialog seen by a validation event, and the dialog's factory, which the component-service instanciators hand
// out (InstanciateurDialogueRichEdit) so that the field does not depend on the dialog's unit.

#include "Dessin/DrawTypes.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;

// The colour of the counter's text.
enum class TypeMemoFontColor : uint8_t { mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed };

struct TCountCharInfo {
  int32_t FTxtLength = 0;  // the count shown
  QString FCaption;        // the counter's text
  TypeMemoFontColor FCaptionClr = TypeMemoFontColor::mfcGrayed;
};

// Lets a form count and show the field's characters its own way.
using TOnCountCharProc = std::function<void(QObject* ASender, const QString& AText, TCountCharInfo& AInfos)>;

struct ISpellRichEditDialog : IInterface {
  ORQ_INTERFACE(ISpellRichEditDialog, IInterface, "{6C0E3C8F-2B8A-4E54-9C61-3D1F0E5B7A21}")
  virtual void SetTexte(const QString& ATexte) = 0;
  virtual QString GetTexte() = 0;
  virtual bool EstModifie() = 0;
  virtual void SetLongueurLimite(int32_t AValeur) = 0;
};

// Answers whether the corrected text may be taken; false walks the errors again from the start.
using TProcValidationCorrection = std::function<bool(ISpellRichEditDialog* ADialogue)>;

struct IInstanciateurSpellRichEditDialog : IInterface {
  ORQ_INTERFACE(IInstanciateurSpellRichEditDialog, IInterface, "{0E5D7B3A-91C4-4F2E-8D6A-52B7C3E19F08}")
  // Shows the dialog over ATexte, placed by ARect and the alignments; true with ATexteCorrige when it closed
  // with OK. Without AAfficherDirectement the dialog shows only when it meets an error.
  virtual bool Executer(QWidget* AControle, int32_t ALongueurMax, const TRect& ARect, uint8_t AAlignHoriz,
                        uint8_t AAlignVert, const QString& ATexte, QString& ATexteCorrige,
                        TOnCountCharProc AOnCountChar, TProcValidationCorrection AOnValidation,
                        std::function<void(QObject* ASender)> AOnErreurAffichee, bool AAfficherDirectement) = 0;
  // While a dialog is shown: its text in ATexteActuel, ANouveauTexte in its place, true. Else false and "".
  virtual bool EchangerTexte(const QString& ANouveauTexte, QString& ATexteActuel) = 0;
};
