#pragma once
// The trace window of the developer tools: a trace text in a window of its own and, when it differs from the one
// shown before under the same key, a button that opens both in a file-comparison tool. The tool is the one the
// user's key "Software\Thingamahoochie\WinMerge" names (value "Executable"), else meld when it is on the path.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Objets/AfficheurTrace.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class TQzButton;
class TQzSkinPanel;
class TQzSpellRichEdit;

ORQ_TEXTE(QzEcranTrace_RS_Patientez, "Patientez")
ORQ_TEXTE(QzEcranTrace_RS_TracesDifferentes, "La nouvelle trace est différente de l'ancienne !")
ORQ_TEXTE(QzEcranTrace_RS_Comparer, "Comparer")
ORQ_TEXTE(QzEcranTrace_RS_Fermer, "&Fermer")
ORQ_TEXTE(QzEcranTrace_RS_AncienneTrace, "Ancienne trace")
ORQ_TEXTE(QzEcranTrace_RS_NouvelleTrace, "Nouvelle trace")
ORQ_TEXTE(QzEcranTrace_RS_LancementImpossible_S, "Impossible de lancer l'outil de comparaison « %s ».")

// The comparison tool: its program and the arguments before the two files.
struct TOutilComparaison {
  QString Programme;
  QStringList Arguments;
  bool EstVide() const { return Programme.isEmpty(); }
};
// The tool of the user's key, else meld on the path; empty when neither is there.
TOutilComparaison TrouverOutilComparaison();
// The whole argument list for the two files.
QStringList ArgumentsComparaison(const TOutilComparaison& AOutil, const QString& AAncien, const QString& ANouveau);

class TFicheTrace : public TFicheModaleSkin {
 public:
  explicit TFicheTrace(QWidget* AOwner);
  // The comparison's files go with the window.
  ~TFicheTrace() override;

  TQzSpellRichEdit* MemoTrace = nullptr;
  TQzSkinPanel* PanelBouton = nullptr;
  QLabel* LabelTracesDifferentes = nullptr;
  TQzButton* BtnComparaisonTraces = nullptr;
  TQzButton* BtnFermer = nullptr;

  void SetComparaison(const QString& APrecedente, const TOutilComparaison& AOutil);
  // Writes both traces to new files (UTF-8 with a byte-order mark, mode 0600) in a folder of the user's alone
  // (mode 0700) that the window removes when it goes, and starts the tool on them; answers the two files. Raises
  // when the tool does not start.
  QStringList BtnComparaisonTracesClick();

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void Disposer();

  QString FPrecedente;
  TOutilComparaison FOutil;
  QString FDossierComparaison;
};

class TAfficheurTraceFicheTrace : public TAfficheurTrace {
 public:
  explicit TAfficheurTraceFicheTrace(const QString& ATitre);

  const TOutilComparaison& Outil() const { return FOutil; }
  // The window of the last trace shown, while it is open.
  TFicheTrace* DerniereFiche() const { return FDerniereFiche; }

 protected:
  void Montrer(const QString& AEntete, const QString& ATrace, const QString& APrecedente, uint8_t AMode) override;

 private:
  QString FTitre;
  TOutilComparaison FOutil;
  QPointer<TFicheTrace> FDerniereFiche;
};
