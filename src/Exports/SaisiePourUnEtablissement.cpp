/*
 * Builds the entry lines, one per establishment, where the user gives the URL or the folder that
 * receives the export, and judges what is typed. A change of text leads to Verifier, at once for a
 * URL and after a delay for a folder; Conclure then records the verdict on the line and calls back
 * its table, which recomputes its own state and tells its owner. A table creates its lines when
 * constructed, Initialiser fills them from the stored parameters, Activer forces a verdict on
 * each, and Finaliser writes the accepted values back.
 */
#include "Exports/SaisiePourUnEtablissement.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Exports/VerificationSaisieDifferee.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Http/UrlDecomposee.h"

using namespace Qt::StringLiterals;

namespace {

// The label of an entry that is not acceptable.
constexpr TColor CouleurSaisieRefusee = 0x0000FF;

// Without the blanks and control characters at both ends, as the entries store their values.
QString SansBlancsAuxBouts(const QString& ATexte) {
  // Cuts every code unit up to U+0020, so tabs and line ends go too, while blanks inside stay: "
  // a b " gives debut 2 and fin 5, hence "a b". On a text of blanks debut reaches fin, the second
  // loop stops at once and the result is empty.
  qsizetype debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte.at(debut).unicode() <= u' ') ++debut;
  while (fin > debut && ATexte.at(fin - 1).unicode() <= u' ') --fin;
  return ATexte.mid(debut, fin - debut);
}

}  // namespace

// ---- One line

TSaisiePourUnEtablissement::TSaisiePourUnEtablissement(QWidget* AParent, int32_t ATop, uint32_t ANumeroEtablissement,
                                                       const QString& AEtablissement, const QString& AValeurInitiale,
                                                       std::function<void()> AFaireSurModification)
    : FEtab(ANumeroEtablissement), FAFaire(std::move(AFaireSurModification)) {
  FPanel = new TQzSkinPanel(AParent);
  FPanel->setObjectName(u"PanelEtablissement%1"_s.arg(ANumeroEtablissement));
  FPanel->setGeometry(0, ATop, AParent ? AParent->width() : 0, HauteurLigne);
  FLabel = new TQzLabel(FPanel);
  FLabel->setObjectName(u"LabelEtablissement"_s);
  FLabel->SetCaption(AEtablissement);
  FLabel->SetPoliceCouleur(clBlack);
  FLabel->adjustSize();
  FLabel->move(MargeLigne, 0);
  FEdit = new TQzEdit(FPanel);
  FEdit->setObjectName(u"EditEtablissement"_s);
  // The edit starts under the label and takes what is left of the line, but never less than its
  // size hint; the panel then grows if needed. Were HauteurLigne 40, with the label ending at 16
  // and a hint of 30, the edit would be 30 high and the panel 46.
  const int32_t hautEdit = FLabel->y() + FLabel->height() + FLabel->contentsMargins().bottom();
  FEdit->setGeometry(FLabel->x(), hautEdit, qMax(0, FPanel->width() - FLabel->x() - MargeLigne),
                     qMax(FEdit->sizeHint().height(), HauteurLigne - hautEdit));
  FPanel->resize(FPanel->width(), qMax(HauteurLigne, FEdit->y() + FEdit->height()));
  // Set before the signal is connected: Verifier belongs to the derived class, which is not
  // constructed yet, so the initial text must not start a check.
  FEdit->setText(AValeurInitiale);
  // FVerificationDifferee is read at each change, not now, which lets the folder line install its
  // delayed check after this constructor has run.
  QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] {
    if (!FVerificationDifferee) Verifier();
  });
}

// Deleting the panel takes its child controls along; when the pointer is already null, the delete
// does nothing.
TSaisiePourUnEtablissement::~TSaisiePourUnEtablissement() { delete FPanel.data(); }

QString TSaisiePourUnEtablissement::LaValeurSaisie() const { return SansBlancsAuxBouts(FEdit->text()); }

void TSaisiePourUnEtablissement::SetLaValeurSaisie(const QString& AValeur) {
  // Qt emits textChanged only if the text differs, so setting the same value again brings no new
  // verdict.
  FEdit->setText(SansBlancsAuxBouts(AValeur));
}

int32_t TSaisiePourUnEtablissement::Hauteur() const { return FPanel ? FPanel->height() : 0; }

void TSaisiePourUnEtablissement::Activer(bool AActive) {
  FPanel->setEnabled(AActive);
  FEdit->setEnabled(AActive);
  // Must come after the enabling: the verdict depends on the edit's state, a disabled line being
  // accepted whatever it holds.
  Verifier();
}

QList<QWidget*> TSaisiePourUnEtablissement::ControlesSaisie() const { return {FEdit}; }

void TSaisiePourUnEtablissement::Conclure(bool AEstOK, const QString& ARaison) {
  // The verdict and the tooltip are in place before the callback at the end, because the table's
  // Reevaluer reads EstOK during that call and PremiereRaisonRefus takes the reason from the
  // tooltip. Accepting a line therefore has to empty the tooltip as well.
  FEstOK = AEstOK;
  FLabel->SetPoliceCouleur(AEstOK ? clBlack : CouleurSaisieRefusee);
  FLabel->SetHint(AEstOK ? QString() : ARaison);
  FLabel->SetShowHint(!AEstOK);
  FLabel->setToolTip(AEstOK ? QString() : ARaison);
  if (FAFaire) FAFaire();
}

// ---- URL line

bool TSaisieURLPourUnEtablissement::EstUneURLValide(const QString& AUrl) {
  const QString minuscules = AUrl.toLower();
  const QString prefixe = u"https://"_s;
  if (minuscules.isEmpty() || !minuscules.startsWith(prefixe) || minuscules == prefixe) return false;
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(AUrl)) return false;
  return url.PortTcp == 443;
}

void TSaisieURLPourUnEtablissement::Verifier() {
  const QString valeur = LaValeurSaisie();
  // The reason passed below is chosen even when the line is accepted; Conclure ignores it in that
  // case.
  const bool ok = !FEdit->isEnabled() || EstUneURLValide(valeur);
  Conclure(ok, valeur.isEmpty() ? SaisiePourUnEtablissement_RS_URLObligatoire.Texte()
                                : SaisiePourUnEtablissement_RS_URLMalFormee.Texte());
}

// ---- Folder line

TSaisiePathPourUnEtablissement::TSaisiePathPourUnEtablissement(QWidget* AParent, int32_t ATop,
                                                               uint32_t ANumeroEtablissement,
                                                               const QString& AEtablissement,
                                                               const QString& AValeurInitiale,
                                                               const IPtr<IGUIChoixRepertoire>& AChoixRepertoire,
                                                               std::function<void()> AFaireSurModification)
    : TSaisiePourUnEtablissement(AParent, ATop, ANumeroEtablissement, AEtablissement, AValeurInitiale,
                                 std::move(AFaireSurModification)),
      FChoixDir(AChoixRepertoire) {
  FBouton = new TQzFlatBoutonImage(FPanel);
  FBouton->setObjectName(u"BoutonParcourir"_s);
  FBouton->SetStyleParcourir();
  // The browse button stands in the line's right margin: the edit keeps the width of a URL line's.
  FBouton->setGeometry(FEdit->x() + FEdit->width() + FEdit->contentsMargins().right(), FEdit->y(), FEdit->height(),
                       FEdit->height());
  FBouton->SetOnClick([this](QObject*) { Parcourir(); });
  // While a folder is typed it is not known to be usable: the table says so at once, the server judges it later.
  FVerificationDifferee = new TVerificationSaisieDifferee(FEdit, [this] { Verifier(); }, [this] {
    // Lowered without going through Conclure: the label keeps the colour and reason of the last
    // verdict until the delayed check gives a new one.
    FEstOK = false;
    if (FAFaire) FAFaire();
  });
}

void TSaisiePathPourUnEtablissement::Activer(bool AActive) {
  // The button is switched first because the base method ends with Verifier, whose wait for the
  // server can see the line destroyed; no member may be touched after that call.
  FBouton->setEnabled(AActive);
  TSaisiePourUnEtablissement::Activer(AActive);
}

QList<QWidget*> TSaisiePathPourUnEtablissement::ControlesSaisie() const { return {FEdit, FBouton}; }

void TSaisiePathPourUnEtablissement::Verifier() {
  const QString valeur = LaValeurSaisie();
  // A disabled line is accepted without asking the server. An empty entry, or a line without a
  // chooser, is refused without asking either.
  bool ok = !FEdit->isEnabled();
  if (!ok && !valeur.isEmpty() && FChoixDir) {
    // The chooser judges the folder as typed; only the stored value is trimmed. Its wait lets the window's events
    // run: the line goes with its edit.
    const QPointer<TQzEdit> edit(FEdit);
    // The two failures differ: an abort leaves the previous verdict and display as they were and
    // calls nobody back, while another exception counts as a refusal and goes on to Conclure.
    try {
      ok = FChoixDir->TesterAcces(FEdit->text(), true);
    } catch (const EAbort&) {
      // the application is stopping
      return;
    } catch (const Exception&) {
      // No answer: the folder is not known to be usable.
      ok = false;
    }
    // Once the edit is gone this object may be gone too, so the test relies on the local pointer
    // and not on a member.
    if (!edit) return;
  }
  Conclure(ok, valeur.isEmpty() ? SaisiePourUnEtablissement_RS_RepertoireObligatoire.Texte()
                                : SaisiePourUnEtablissement_RS_RepertoireInaccessible.Texte());
}

void TSaisiePathPourUnEtablissement::Parcourir() {
  if (!FChoixDir) return;
  QString chemin = FEdit->text();
  // The chooser starts from the current text and changes a local copy; when it returns false, the
  // entry stays as it was.
  if (FChoixDir->ChoisirRepertoire(chemin, false, SaisiePourUnEtablissement_RS_ExporterDans.Texte(), QString()))
    FEdit->setText(chemin);
}

// ---- Tables

TTableauSaisiePourLesEtablissements::TTableauSaisiePourLesEtablissements(int32_t AHauteur,
                                                                         const IPtr<IExportOrqVersENT>& AInfoExportENT,
                                                                         std::function<void()> AFaireSiChange)
    : FInfoExportENT(AInfoExportENT), FHauteur(AHauteur), FAFaireSiChange(std::move(AFaireSiChange)) {}

void TTableauSaisiePourLesEtablissements::CreerLignes(
    const std::function<std::unique_ptr<TSaisiePourUnEtablissement>(int32_t, uint32_t, const QString&)>& ACreer) {
  // FHauteur is the running top of the next line, advanced by each line's real height, which may
  // exceed HauteurLigne. Starting at 10 with two lines of 40, the tops are 10 and 50, and FHauteur
  // ends at 90.
  for (const uint32_t numero : FInfoExportENT->GetNumerosEtablissements()) {
    auto ligne = ACreer(FHauteur, numero, FInfoExportENT->GetNomEtablissement(numero));
    FHauteur += ligne->Hauteur();
    FSaisies.push_back(std::move(ligne));
  }
}

QList<QWidget*> TTableauSaisiePourLesEtablissements::ControlesSaisie() const {
  QList<QWidget*> controles;
  // The order is line by line, each edit coming before its browse button if it has one.
  for (const auto& ligne : FSaisies) controles << ligne->ControlesSaisie();
  return controles;
}

QString TTableauSaisiePourLesEtablissements::PremiereRaisonRefus() const {
  // Lines are tried in the order of the establishments, and the first with a tooltip gives its
  // caption, " : " and the reason. The result is empty when no line shows a refusal.
  for (const auto& ligne : FSaisies)
    if (!ligne->Label()->toolTip().isEmpty())
      return ligne->Label()->Caption().trimmed() + u" : "_s + ligne->Label()->toolTip();
  return QString();
}

void TTableauSaisiePourLesEtablissements::Reevaluer() {
  // One accepted line is enough: with A refused and B accepted the table is OK, and Finaliser
  // empties A's value. Without lines the result is false.
  FEstOK = std::any_of(FSaisies.cbegin(), FSaisies.cend(), [](const auto& ligne) { return ligne->EstOK(); });
  if (FAFaireSiChange) FAFaireSiChange();
}

void TTableauSaisiePourLesEtablissements::Activer(bool AActive) {
  // Matters for a table without lines, which stays OK. Otherwise each concluded check calls
  // Reevaluer, which overwrites this value and notifies the owner, so three lines can give three
  // notifications, the first ones while later lines are not switched yet.
  FEstOK = true;
  for (const auto& ligne : FSaisies) ligne->Activer(AActive);
}

void TTableauSaisiePourLesEtablissements::Remplir(TypeExportationNewPourENT& AExport, const QString& ASocleENT,
                                                  bool AExportActif, TypeExportDestination ADestination,
                                                  const QString& AValeur,
                                                  QString TypeExportationNewPourENT::*AChamp) {
  AExport.Partenaire = ASocleENT;
  AExport.TousEtabsEnsembles = false;
  // An export without a destination would run towards nothing: it is stored inactive.
  AExport.ExportActif = AExportActif && !AValeur.isEmpty();
  AExport.Destination = ADestination;
  // AChamp designates the field that matches ADestination, URL or Chemin; the other one keeps its
  // previous content.
  AExport.*AChamp = AValeur;
}

TTableauSaisieURLPourLesEtablissements::TTableauSaisieURLPourLesEtablissements(
    QWidget* AParent, int32_t AHauteur, const IPtr<IExportOrqVersENT>& AInfoExportENT,
    std::function<void()> AFaireSiChange)
    : TTableauSaisiePourLesEtablissements(AHauteur, AInfoExportENT, std::move(AFaireSiChange)) {
  // The factory runs during this constructor, but the callback it hands over keeps this table's
  // address for as long as the line lives. The table owns its lines, so they do not outlast it.
  CreerLignes([this, AParent](int32_t ATop, uint32_t ANumero, const QString& ANom) {
    return std::make_unique<TSaisieURLPourUnEtablissement>(AParent, ATop, ANumero, ANom, QString(),
                                                           [this] { Reevaluer(); });
  });
}

void TTableauSaisieURLPourLesEtablissements::Initialiser(const TypeTableParamEtab& ATableParamEtab) {
  // An establishment absent from the parameters keeps the text it has. A URL that changes here is
  // judged immediately, through textChanged.
  for (const auto& ligne : FSaisies)
    if (const auto it = ATableParamEtab.constFind(ligne->NumeroEtablissement()); it != ATableParamEtab.cend())
      ligne->SetLaValeurSaisie(it->URL);
}

void TTableauSaisieURLPourLesEtablissements::Finaliser(const QString& ASocleENT, bool AExportActif,
                                                       TypeTableParamEtab& ATableParamEtab) {
  for (const auto& ligne : FSaisies) {
    const auto it = ATableParamEtab.find(ligne->NumeroEtablissement());
    // Existing entries are updated and none is added: a line whose establishment has no entry is
    // not saved.
    if (it == ATableParamEtab.end()) continue;
    // A refused URL is passed as an empty text, which makes Remplir store the export as inactive
    // even if AExportActif is true.
    Remplir(*it, ASocleENT, AExportActif, TypeExportDestination::URL, ligne->EstOK() ? ligne->LaValeurSaisie() : QString(),
            &TypeExportationNewPourENT::URL);
  }
}

TTableauSaisiePathPourLesEtablissements::TTableauSaisiePathPourLesEtablissements(
    QWidget* AParent, int32_t AHauteur, const IPtr<IExportOrqVersENT>& AInfoExportENT,
    const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, std::function<void()> AFaireSiChange)
    : TTableauSaisiePourLesEtablissements(AHauteur, AInfoExportENT, std::move(AFaireSiChange)) {
  CreerLignes([this, AParent, AChoixRepertoire](int32_t ATop, uint32_t ANumero, const QString& ANom) {
    return std::make_unique<TSaisiePathPourUnEtablissement>(AParent, ATop, ANumero, ANom, QString(), AChoixRepertoire,
                                                            [this] { Reevaluer(); });
  });
}

void TTableauSaisiePathPourLesEtablissements::Initialiser(const TypeTableParamEtab& ATableParamEtab) {
  // The textChanged handler does not judge a folder set here, since these lines have a delayed
  // check; Activer is what obtains a verdict directly.
  for (const auto& ligne : FSaisies)
    if (const auto it = ATableParamEtab.constFind(ligne->NumeroEtablissement()); it != ATableParamEtab.cend())
      ligne->SetLaValeurSaisie(it->Chemin);
}

void TTableauSaisiePathPourLesEtablissements::Finaliser(const QString& ASocleENT, bool AExportActif,
                                                        TypeTableParamEtab& ATableParamEtab) {
  for (const auto& ligne : FSaisies) {
    const auto it = ATableParamEtab.find(ligne->NumeroEtablissement());
    if (it == ATableParamEtab.end()) continue;
    // EstOK alone would not do: Verifier accepts a disabled line without testing its folder. Such
    // a line is stored with an empty path, hence inactive.
    const bool garde = ligne->Edit()->isEnabled() && ligne->EstOK();
    Remplir(*it, ASocleENT, AExportActif, TypeExportDestination::Chemin, garde ? ligne->LaValeurSaisie() : QString(),
            &TypeExportationNewPourENT::Chemin);
  }
}
