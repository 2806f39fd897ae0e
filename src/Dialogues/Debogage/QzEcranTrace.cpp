/*
 * Shows a trace in an editable window and lets the user compare it with the previous one in an
 * external program. TAfficheurTraceFicheTrace looks for that program once, when it is built;
 * Montrer then creates a TFicheTrace, fills its memo and hands over the previous trace, if there
 * is one, before showing the window. The comparison button writes both texts to files in a private
 * folder and starts the program on them. The window owns that folder and removes it in its
 * destructor.
 */
#include "Dialogues/Debogage/QzEcranTrace.h"

#include "Application/Systeme/ObjRegistre.h"
#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzPath.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int32_t HauteurPanelBouton = 56;
constexpr int32_t MargeFicheTrace = 5;

// A new file of the user's alone in the folder, holding the text.
QString EcrireUtf8AvecBom(const QString& ADossier, const QString& ATexte) {
  QFile fichier(NomFichierTemporaire(ADossier, QStringLiteral("Verificateur"), QStringLiteral(".log")));
  if (!CreerFichierPrive(fichier)) throw Exception(QzFile_RS_CreationFichierTemporaireImpossible.Texte());
  // The three leading bytes are the UTF-8 byte order mark, which tells a reader the encoding. The
  // QFile closes when the function returns, so the text is written out before the comparison
  // program starts.
  fichier.write(QByteArrayLiteral("\xEF\xBB\xBF") + ATexte.toUtf8());
  return fichier.fileName();
}

}  // namespace

// The registry entry is preferred and the search path comes second. With neither, the answer is a
// default-built tool, which SetComparaison tests with EstVide.
TOutilComparaison TrouverOutilComparaison() {
  TRegistre registre;
  const QString executable =
      registre.LireUserClef(QStringLiteral("Software\\Thingamahoochie\\WinMerge"), QStringLiteral("Executable"));
  if (!registre.fWasError && !executable.isEmpty())
    return {executable, {QStringLiteral("/e"), QStringLiteral("/wl"), QStringLiteral("/wr"), QStringLiteral("/dl"),
                         QzEcranTrace_RS_AncienneTrace.Texte(), QStringLiteral("/dr"),
                         QzEcranTrace_RS_NouvelleTrace.Texte()}};
  const QString meld = QStandardPaths::findExecutable(QStringLiteral("meld"));
  if (meld.isEmpty()) return {};
  return {meld, {QStringLiteral("--label"), QzEcranTrace_RS_AncienneTrace.Texte(), QStringLiteral("--label"),
                 QzEcranTrace_RS_NouvelleTrace.Texte()}};
}

// The old file comes before the new one, in the same order as the labels set by
// TrouverOutilComparaison; swapping them would put each label on the wrong trace.
QStringList ArgumentsComparaison(const TOutilComparaison& AOutil, const QString& AAncien, const QString& ANouveau) {
  return AOutil.Arguments + QStringList{AAncien, ANouveau};
}

TFicheTrace::TFicheTrace(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  // The window deletes itself on closing, so it must be created with new, and a caller must not
  // use its pointer after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QzEcranTrace_RS_Patientez.Texte());
  SetResizeable(true);
  setMinimumSize(100, 100);
  MemoTrace = new TQzSpellRichEdit(this);
  MemoTrace->SetSpellCheckingTalmeo(false);
  MemoTrace->SetShowCharCount(false);
  MemoTrace->SetReadOnly(false);
  MemoTrace->Edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTrace->Edit()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PanelBouton = new TQzSkinPanel(this);
  LabelTracesDifferentes = new QLabel(QzEcranTrace_RS_TracesDifferentes.Texte(), PanelBouton);
  LabelTracesDifferentes->adjustSize();
  BtnComparaisonTraces = new TQzButton(PanelBouton);
  BtnComparaisonTraces->SetCaption(QzEcranTrace_RS_Comparer.Texte());
  BtnComparaisonTraces->resize(90, 25);
  BtnFermer = new TQzButton(PanelBouton);
  BtnFermer->SetCaption(QzEcranTrace_RS_Fermer.Texte());
  BtnFermer->resize(90, 25);
  BtnFermer->setDefault(true);
  LabelTracesDifferentes->hide();
  BtnComparaisonTraces->hide();
  QObject::connect(BtnComparaisonTraces, &QPushButton::clicked, this, [this] { BtnComparaisonTracesClick(); });
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  resize(700, 500);
  // Needs the size set just above: for an owner of 1000 x 800 at (100, 100) the centres are (599,
  // 499) and (349, 249), which puts the window at (250, 250).
  if (AOwner) move(AOwner->geometry().center() - rect().center());
  // Qt holds back the resize event of a hidden window until it is shown, so the controls are
  // placed here a first time.
  Disposer();
}

TFicheTrace::~TFicheTrace() {
  // The path stays empty until a first comparison, and then there is nothing to remove.
  if (!FDossierComparaison.isEmpty()) SupprimerDossier(FDossierComparaison, true);
}

void TFicheTrace::SetComparaison(const QString& APrecedente, const TOutilComparaison& AOutil) {
  FPrecedente = APrecedente;
  FOutil = AOutil;
  LabelTracesDifferentes->setVisible(!AOutil.EstVide());
  // isVisibleTo ignores that the window itself is not shown yet; isVisible would answer false
  // here, because Montrer calls this before showing it, and the button would stay hidden.
  BtnComparaisonTraces->setVisible(LabelTracesDifferentes->isVisibleTo(this));
}

// The folder is made at the first click and used again by later ones. The new trace is read from
// the memo at each click, so the user's edits are part of the comparison. Answers the names of the
// two files, which the button's handler ignores.
QStringList TFicheTrace::BtnComparaisonTracesClick() {
  // The traces may hold the school's data: in a folder of the user's alone, which goes with this window.
  if (FDossierComparaison.isEmpty()) FDossierComparaison = CreerDossierTemporairePrive(QStringLiteral("Verificateur"));
  const QString ancien = EcrireUtf8AvecBom(FDossierComparaison, FPrecedente);
  const QString nouveau = EcrireUtf8AvecBom(FDossierComparaison, MemoTrace->AutoTrim() ? MemoTrace->GetTexte().trimmed()
                                                                                       : MemoTrace->GetTexte());
  // A detached program does not end with this one. When it cannot be started, the files stay in
  // the folder until the window is destroyed.
  if (!QProcess::startDetached(FOutil.Programme, ArgumentsComparaison(FOutil, ancien, nouveau)))
    throw Exception(Format(QzEcranTrace_RS_LancementImpossible_S.Texte(), {FOutil.Programme}));
  return {ancien, nouveau};
}

void TFicheTrace::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TFicheTrace::Disposer() {
  // A resize event may come before the constructor has made both controls.
  if (!MemoTrace || !PanelBouton) return;
  const QRect interieur = rect().adjusted(MargeFicheTrace, MargeFicheTrace, -MargeFicheTrace, -MargeFicheTrace);
  // The button panel keeps its height and the memo takes the rest: in a window of 700 x 500 the
  // interior is 690 x 490, the memo 434 high and the panel starts at 439. A window too low for the
  // panel gives the memo a height of 0, not a negative one.
  const int32_t hauteurMemo = std::max(0, interieur.height() - HauteurPanelBouton);
  MemoTrace->setGeometry(interieur.left(), interieur.top(), interieur.width(), hauteurMemo);
  PanelBouton->setGeometry(interieur.left(), interieur.top() + hauteurMemo, interieur.width(), HauteurPanelBouton);
  LabelTracesDifferentes->move(4, 4);
  BtnComparaisonTraces->move(4, HauteurPanelBouton - BtnComparaisonTraces->height() - 4);
  // Relative to the panel, not the window: with the same size, the button stands at (596, 27).
  BtnFermer->move(interieur.width() - BtnFermer->width() - 4, HauteurPanelBouton - BtnFermer->height() - 4);
}

TAfficheurTraceFicheTrace::TAfficheurTraceFicheTrace(const QString& ATitre)
    : FTitre(ATitre), FOutil(TrouverOutilComparaison()) {}

// AMode 0 shows nothing, 1 opens a window that does not block the others, and any other value
// opens a modal one.
void TAfficheurTraceFicheTrace::Montrer(const QString& AEntete, const QString& ATrace, const QString& APrecedente,
                                        uint8_t AMode) {
  if (AMode == 0) return;
  auto* fiche = new TFicheTrace(FichePrincipale());
  fiche->setWindowTitle(FTitre);
  fiche->MemoTrace->SetTexte(AEntete + u'\n' + ATrace);
  // Without a previous trace the label and the comparison button stay hidden, as the constructor
  // left them.
  if (!APrecedente.isEmpty()) fiche->SetComparaison(APrecedente, FOutil);
  // Stored before the window is shown, since it may already have deleted itself when ShowModal
  // returns.
  FDerniereFiche = fiche;
  if (AMode == 1)
    fiche->show();
  else
    fiche->ShowModal();
}
