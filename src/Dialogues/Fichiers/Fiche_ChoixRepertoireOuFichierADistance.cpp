/*
 * Lets the user pick a folder or a file on a server's machine in a modal form, and wraps that form
 * in objects that implement the choice interfaces. A routine creates the form, gives it its
 * settings through Initialiser, shows it, then reads the chosen path back. While it is open, the
 * embedded explorer reports each selection to SurSelection, which keeps it in FChemin, the path
 * that validation later tests and the caller receives. When files are shown, the form closes on a
 * choice only after ResultatValidation has questioned the server. Every access question goes
 * through TestAccesChemin, which waits for the answer.
 */
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Progression/ProgressionCurseur.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Texte/ChainesStd.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

using Qt::StringLiterals::operator""_s;

namespace cd = chemins_distants;

// True only when the server answered and said yes; a failed or overlong call raises instead of
// returning false, so callers must be ready for an exception. With AVerifierDroitEcrire the
// question is about writing.
bool TestAccesChemin(const IPtr<IAttente>& AAttente, const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                     const IPtr<IProgression>& AProgression, const QString& ACible, const QString& AChemin,
                     bool ACheminEstUnFichier, bool AVerifierDroitEcrire) {
  // One receiver serves several kinds of answer: the interface it is passed as decides which
  // Invoke overload runs, and so which field is filled.
  const IPtr<TReceptionSystemeFichiersADistance> reception = CreerInterface<TReceptionSystemeFichiersADistance>();
  // The lambda may capture by reference because the call waits for its end before returning.
  AppelerSystemeFichiersADistance(AAttente, AProgression, [&](const PCallbackStatutOperation& AStatut) {
    ASystemeFichiers->TestAccesChemin(ACible, AChemin, ACheminEstUnFichier, AVerifierDroitEcrire,
                                      IPtr<ICallbackAccesChemin>(reception.get()), AStatut);
  });
  return reception->Recu && reception->Accessible;
}

namespace {

// Names a Windows machine keeps for its devices, with or without an extension.
bool EstNomPeripherique(const QString& ANom) {
  // Only the part before the first dot counts, trimmed and in capitals: "com1.orq" gives "COM1"
  // and "nul.tar.gz" gives "NUL", both reserved.
  const QString base = ANom.left(ANom.indexOf(u'.') < 0 ? ANom.size() : ANom.indexOf(u'.')).trimmed().toUpper();
  static const QStringList reserves = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
  if (reserves.contains(base)) return true;
  // COM1 to COM9 and LPT1 to LPT9 match; "COM0" fails on its digit and "COM10" on its length. The
  // length test must come first, since at(3) needs four characters.
  return base.size() == 4 && (base.startsWith(u"COM"_s) || base.startsWith(u"LPT"_s)) && base.at(3) >= u'1' &&
         base.at(3) <= u'9';
}

}  // namespace

// Returns the text to show, or an empty string when the name is acceptable. The tests run in order
// and the first that matches gives the message, so the more precise reasons must stay ahead of the
// broader ones.
QString RaisonNomFichierRefuse(const QString& ANom) {
  // An empty name is not refused here: ResultatValidation handles it later with its own message,
  // once the folder has proved accessible.
  if (ANom.isEmpty()) return QString();
  for (QChar c : ANom)
    if (c.unicode() < 32 || c.unicode() == 127)
      return Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierControle.Texte();
  if (!cd::NomValide(ANom))
    return Format(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierInvalide,
                  {QString::fromUtf16(CaracteresInterditsNomFichier)});
  // Catches names made of nothing but dots and spaces, such as ".." or " . ". It must precede the
  // next test, which would also match ".." but blame its edges. The copy is needed because remove
  // changes the string it is called on.
  if (QString(ANom).remove(u'.').trimmed().isEmpty())
    return Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierPoints.Texte();
  if (ANom.startsWith(u' ') || ANom.endsWith(u' ') || ANom.endsWith(u'.'))
    return Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierBords.Texte();
  if (EstNomPeripherique(ANom)) return Format(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierReserve, {ANom});
  // The length is counted in UTF-16 units, as QString stores them, not in bytes.
  if (ANom.size() > 255) return Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierTropLong.Texte();
  return QString();
}

// ---- The form

TFicheChoixRepertoireOuFichierADistance::TFicheChoixRepertoireOuFichierADistance(QWidget* AOwner)
    : TFicheModaleSkin(AOwner, 1) {
  SetPosition(TPosition::poMainFormCenter);
  SetResizeable(true);
  SetMaximiser(true);
  setWindowTitle(Fiche_ChoixRepertoireOuFichierADistance_RS_Titre.Texte());
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 3, 0, 0);
  disposition->setSpacing(0);
  FFrameExplorateur = new TFrameExplorateurADistance(this);
  disposition->addWidget(FFrameExplorateur, 1);

  FPanelBoutons = new TQzSkinPanel(this);
  // The layout's margins of 6 above and 8 below leave 22 pixels for the buttons. The same 36 is
  // added to the explorer's height in the form's minimum size, so both must change together.
  FPanelBoutons->setFixedHeight(36);
  auto* boutons = new QHBoxLayout(FPanelBoutons);
  // Each button sized to its caption, 5 pixels from the right edge and from its neighbour; "Annuler" takes the
  // edge when "Sélectionner" is hidden.
  boutons->setContentsMargins(0, 6, 5, 8);
  boutons->setSpacing(5);
  boutons->addStretch(1);
  FBtnAnnuler = new TQzButton(FPanelBoutons);
  FBtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  FBtnAnnuler->SetCaption(ChainesStd_RS_Annuler.Texte());
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  boutons->addWidget(FBtnAnnuler);
  FBtnValider = new TQzButton(FPanelBoutons);
  FBtnValider->setObjectName(u"BtnValider"_s);
  FBtnValider->SetCaption(ChainesStd_RS_Selectionner.Texte());
  // Return, in the tree, the list or the name's field, chooses what is selected.
  FBtnValider->setDefault(true);
  connect(FBtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  boutons->addWidget(FBtnValider);
  disposition->addWidget(FPanelBoutons);

  resize(734, 361);
  // The floor is the opening size, or more if the explorer is larger; the 36 is the height of the
  // button panel.
  setMinimumSize(std::max(734, FFrameExplorateur->width()), std::max(361, FFrameExplorateur->height() + 36));
}

// Only stores the settings and asks nothing of the server. It must run before ShowModal, because
// PreparerAffichage passes these values to the explorer.
void TFicheChoixRepertoireOuFichierADistance::Initialiser(
    const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const TNomsExistantsADistance& ANomsExistants,
    const QString& AChemin, const QString& AExtension, const TypeDefinitionsFiltre& AFiltres, const QString& ACible,
    const IPtr<IAttente>& AAttente, bool ASauvegarde, bool AFichiersCaches) {
  FSystemeFichiers = ASystemeFichiers;
  FNomsExistants = ANomsExistants;
  FCible = ACible;
  FAttente = AAttente;
  FChemin = AChemin;
  FExtension = AExtension;
  FFiltres = AFiltres;
  // Starting from an empty set drops the options of an earlier call. oeAvecFichiers is not decided
  // here but in PreparerAffichage, from the filters.
  FOptions = {};
  // Beyond making the name editable, this option is what ResultatValidation reads to know that the
  // choice is for a save.
  if (ASauvegarde) FOptions.Inclure(TypeOptionExplorateur::oeNomModifiable);
  if (AFichiersCaches) FOptions.Inclure(TypeOptionExplorateur::oeFichiersCaches);
}

void TFicheChoixRepertoireOuFichierADistance::PreparerAffichage() {
  // Having at least one filter is what turns a folder choice into a file choice: it shows the
  // files and also makes BtnValiderClick validate. A caller that wants files without restriction
  // must therefore still give a filter, as ExplorerADistance does.
  if (FFiltres.NombreFiltres() > 0) FOptions.Inclure(TypeOptionExplorateur::oeAvecFichiers);
  FFrameExplorateur->DefinirAccesServeur(FSystemeFichiers, FCible);
  FFrameExplorateur->Init(FChemin, FOptions, FFiltres,
                          [this](const QString& AChemin, bool AValider) { SurSelection(AChemin, AValider); }, FAttente);
}

// The path is stored before any validation is started, since ResultatValidation reads FChemin and
// not a parameter. An empty path, meaning nothing is chosen, disables the button.
void TFicheChoixRepertoireOuFichierADistance::SurSelection(const QString& AChemin, bool AValider) {
  FChemin = AChemin;
  FBtnValider->setEnabled(!AChemin.isEmpty());
  if (AValider) BtnValiderClick();
}

// Tells whether the server would let an existing file be written over. A path listed in
// FNomsExistants is accepted without asking the server; the lookup is in lower case, so the set
// must hold lower-case full paths: "D:\Bases\A.orq" is found as "d:\bases\a.orq".
bool TFicheChoixRepertoireOuFichierADistance::PeutRemplacerFichier(const QString& AChemin) {
  if (FNomsExistants.contains(AChemin.toLower())) return true;
  return TestAccesChemin(FAttente, FSystemeFichiers, CreerProgressionCurseur(), FCible, AChemin, true, true);
}

// Returns mrOk to close the form or 0 to keep it open, having told the user why or asked for a
// confirmation that was declined. When opening, the file must be accessible. When saving, a
// missing file is normal: its folder is then tested instead, while an existing file must be
// writable and its replacement confirmed.
int32_t TFicheChoixRepertoireOuFichierADistance::ResultatValidation() {
  // With ".orq" as extension, "D:\Bases\a" is tested as "D:\Bases\a.orq". FChemin itself keeps
  // what was chosen, so the caller has to add the same extension to obtain the path that was
  // tested.
  const QString aTester = cd::AvecExtensionParDefaut(FChemin, FExtension);
  const bool sauvegarde = FOptions.Contient(TypeOptionExplorateur::oeNomModifiable);
  const QString titre = windowTitle();
  // A name the server would take as a pattern, a path or nothing is refused before anything is asked of it.
  if (sauvegarde) {
    // The name is checked as entered, before the default extension is added, so that the reason
    // given matches what the user sees.
    const QString raison = RaisonNomFichierRefuse(cd::NomFichier(FChemin));
    if (!raison.isEmpty()) {
      MessageAlerteAvecTitre(raison, titre);
      return 0;
    }
  }
  // Every refusal below is a failure of the choice: it shows in an error box, the form staying open.
  if (!TestAccesChemin(FAttente, FSystemeFichiers, CreerProgressionCurseur(), FCible, aTester, true, false)) {
    if (!sauvegarde) {
      MessageAlerteAvecTitre(Format(Fiche_ChoixRepertoireOuFichierADistance_RS_FichierInaccessible, {aTester}), titre);
      return 0;
    }
    // Reached only for a save whose target cannot be accessed as a file, usually because it does
    // not exist yet. An accessible folder and a non-empty name are then enough, and no replacement
    // question is needed.
    const QString dossier = cd::Dossier(FChemin);
    if (TestAccesChemin(FAttente, FSystemeFichiers, nullptr, FCible, dossier, false, false)) {
      if (!cd::NomFichier(FChemin).isEmpty()) return mrOk;
      MessageAlerteAvecTitre(Fiche_ChoixRepertoireOuFichierADistance_RS_FournirNomFichier.Texte(), titre);
      return 0;
    }
    MessageAlerteAvecTitre(Format(Fiche_ChoixRepertoireOuFichierADistance_RS_RepertoireInaccessible, {dossier}), titre);
    return 0;
  }
  if (!sauvegarde) return mrOk;
  if (!PeutRemplacerFichier(aTester)) {
    // The server would refuse to write over it: saying so now spares a failed save.
    MessageAlerteAvecTitre(Format(Fiche_ChoixRepertoireOuFichierADistance_RS_FichierNonModifiable, {aTester}), titre);
    return 0;
  }
  // Any answer other than yes returns 0, so the user can pick another name.
  return MessageConfirmation(Format(Fiche_ChoixRepertoireOuFichierADistance_RS_RemplacerFichier, {aTester}), titre) ==
                 mrYes
             ? mrOk
             : 0;
}

// Reached from the button and from a selection that asks to be chosen at once. Without
// oeAvecFichiers, the folder is accepted with no call to the server.
void TFicheChoixRepertoireOuFichierADistance::BtnValiderClick() {
  int32_t resultat = mrOk;
  if (FOptions.Contient(TypeOptionExplorateur::oeAvecFichiers)) {
    try {
      resultat = ResultatValidation();
    } catch (const EAbort&) {
      // An abort ends the attempt silently, while other failures, such as a server call that
      // raised, show their text. Both leave the form open for another try.
      resultat = 0;
    } catch (const Exception& e) {
      MessageAlerteAvecTitre(e.Message(), windowTitle());
      resultat = 0;
    }
  }
  if (resultat == mrOk) Fermer(mrOk);
}

// ---- The three routines

namespace {

// The form is destroyed when the calling routine returns, so the path must be copied out of it
// before then. An empty ALabelBouton keeps the caption set by the constructor.
std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> CreerFicheChoixADistance(const QString& ATitre,
                                                                                   const QString& ALabelBouton) {
  // Owned by the topmost form rather than the main one: under a modal settings form that asked for it, a window
  // owned by the main form would open behind it.
  auto fiche = std::make_unique<TFicheChoixRepertoireOuFichierADistance>(FicheActive(nullptr));
  fiche->setWindowTitle(ATitre);
  if (!ALabelBouton.isEmpty()) fiche->BtnValider()->SetCaption(ALabelBouton);
  return fiche;
}

}  // namespace

// AChemin is both the folder selected at opening and the result; it is left untouched unless the
// user confirms.
bool ChoisirRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const QString& ATitre,
                                const QString& ALabelBouton, QString& AChemin, const QString& ACible,
                                const IPtr<IAttente>& AAttente) {
  auto fiche = CreerFicheChoixADistance(
      ATitre.isEmpty() ? Fiche_ChoixRepertoireOuFichierADistance_RS_SelectionnerRepertoire.Texte() : ATitre,
      ALabelBouton);
  // The empty filter set is what makes this a folder choice: PreparerAffichage then leaves
  // oeAvecFichiers out.
  fiche->Initialiser(ASystemeFichiers, {}, AChemin, QString(), TypeDefinitionsFiltre(), ACible, AAttente, false,
                     false);
  if (fiche->ShowModal() != mrOk) return false;
  AChemin = fiche->Chemin();
  return true;
}

// On success AChemin is the path as chosen, without the default extension that validation may have
// added for its tests. Callers append it themselves with AvecExtensionParDefaut.
bool ChoisirFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                             const TNomsExistantsADistance& ANomsExistants, const QString& ATitre,
                             const QString& ALabelBouton, const TypeDefinitionsFiltre& AFiltres, QString& AChemin,
                             const QString& AExtension, const QString& ACible, const IPtr<IAttente>& AAttente,
                             bool ASauvegarde, bool AFichiersCaches) {
  auto fiche = CreerFicheChoixADistance(
      ATitre.isEmpty() ? Fiche_ChoixRepertoireOuFichierADistance_RS_SelectionnerFichier.Texte() : ATitre,
      ALabelBouton);
  fiche->Initialiser(ASystemeFichiers, ANomsExistants, AChemin, AExtension, AFiltres, ACible, AAttente, ASauvegarde,
                     AFichiersCaches);
  if (fiche->ShowModal() != mrOk) return false;
  AChemin = fiche->Chemin();
  return true;
}

// Browsing only: the validation button is hidden, the other one reads as a close button, and the
// result of ShowModal is ignored.
void ExplorerADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const QString& AChemin,
                       const QString& ACible, const IPtr<IAttente>& AAttente) {
  auto fiche = CreerFicheChoixADistance(Fiche_ChoixRepertoireOuFichierADistance_RS_Explorateur.Texte(), QString());
  fiche->BtnValider()->hide();
  fiche->BtnAnnuler()->SetCaption(ChainesStd_RS_Fermer.Texte());
  TypeDefinitionsFiltre tous;
  // This filter lets every file through, and its presence is what makes the form show files at
  // all.
  tous.AjouterFiltre(TypeDefinitionFiltre(QString(), u".*"_s));
  fiche->Initialiser(ASystemeFichiers, {}, AChemin, QString(), tous, ACible, AAttente, false, false);
  fiche->ShowModal();
}

// ---- The choice interfaces

namespace {

bool EstCheminServeurAbsolu(const QString& AChemin) {
  // Accepts a share or any path starting with a delimiter, and a drive such as "D:". The size test
  // guards at(1) against empty and one-character paths.
  return AChemin.startsWith(u'\\') || AChemin.startsWith(u'/') || (AChemin.size() > 1 && AChemin.at(1) == u':');
}

// Places a relative path under the initial folder: "a.orq" with "D:\Bases" starts at
// "D:\Bases\a.orq", while "E:\b.orq" is kept as it is. An empty path counts as relative, so the
// form then starts from the initial folder.
QString CheminInitialServeur(const QString& ARepertoireInitial, const QString& AChemin) {
  if (ARepertoireInitial.isEmpty() || EstCheminServeurAbsolu(AChemin)) return AChemin;
  return cd::Joindre(ARepertoireInitial, AChemin);
}

}  // namespace

TGUIChoixFichierADistance::TGUIChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                                                     const IPtr<IAttente>& AAttente, const QString& ACible)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FSystemeFichiers(ASystemeFichiers),
      FAttente(AAttente),
      FCible(ACible) {}

bool TGUIChoixFichierADistance::ChoisirFichier(QString& AChemin, bool, const QString& ATitre,
                                               const QString& ALabelBouton, const QString& ARepertoireInitial,
                                               const QString& AExtension, const TypeDefinitionsFiltre& AFiltres,
                                               bool AFichiersCaches) {
  // AChemin is rewritten before the form opens, so it holds a chosen path only when the method
  // returns true.
  AChemin = CheminInitialServeur(ARepertoireInitial, AChemin);
  if (!ChoisirFichierADistance(FSystemeFichiers, {}, ATitre, ALabelBouton, AFiltres, AChemin, AExtension, FCible,
                               FAttente, false, AFichiersCaches))
    return false;
  // Adds the extension exactly as ResultatValidation did, so the caller receives the path that was
  // tested.
  AChemin = cd::AvecExtensionParDefaut(AChemin, AExtension);
  return true;
}

bool TGUIChoixFichierADistance::TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) {
  // For writing, the folder is tested rather than the file, which need not exist yet:
  // "D:\Bases\a.orq" leads to a test of "D:\Bases\". For reading, the file itself is tested,
  // without any final delimiter.
  if (AVerifierDroitEcrire)
    return TestAccesChemin(FAttente, FSystemeFichiers, CreerProgressionCurseur(), FCible, cd::Dossier(AChemin), false,
                           true);
  return TestAccesChemin(FAttente, FSystemeFichiers, CreerProgressionCurseur(), FCible, cd::SansBarreFinale(AChemin),
                         true, false);
}

// AContenu is replaced in any case where the call returns; the result, not the size of the
// content, tells whether the server sent something.
bool TGUIChoixFichierADistance::RecupererContenu(const QString& AChemin, QByteArray& AContenu) {
  const IPtr<TReceptionSystemeFichiersADistance> reception = CreerInterface<TReceptionSystemeFichiersADistance>();
  AppelerSystemeFichiersADistance(FAttente, CreerProgressionCurseur(), [&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->RecupererContenuFichier(FCible, AChemin, IPtr<ICallbackContenuFichier>(reception.get()), AStatut);
  });
  AContenu = reception->Contenu;
  // An empty file is read as well as another, as on this machine.
  return reception->Recu;
}

bool TGUIChoixFichierADistance::ChoisirFichierPourSauvegarde(QString& AChemin, bool, const QString& ATitre,
                                                             const QString& ALabelBouton,
                                                             const QString& ARepertoireInitial,
                                                             const QString& AExtension,
                                                             const TypeDefinitionsFiltre& AFiltres) {
  AChemin = CheminInitialServeur(ARepertoireInitial, AChemin);
  // Passing true for ASauvegarde makes the name editable and brings in the replacement checks;
  // FNomsExistants lists the paths that skip the server's write test.
  if (!ChoisirFichierADistance(FSystemeFichiers, FNomsExistants, ATitre, ALabelBouton, AFiltres, AChemin, AExtension,
                               FCible, FAttente, true, false))
    return false;
  AChemin = cd::AvecExtensionParDefaut(AChemin, AExtension);
  return true;
}

// No data comes back, so the status object alone is waited for, without a receiver. It must stay
// held until Attendre returns, because the outcome is read from it afterwards.
bool TGUIChoixFichierADistance::EnregistrerContenu(const QString& AChemin, const QByteArray& AContenu) {
  const IPtr<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  FSystemeFichiers->EnregistrerContenuFichier(FCible, AChemin, AContenu, PCallbackStatutOperation(statut.get()));
  statut->Attendre(FAttente, CreerProgressionCurseur(), DelaiAttenteSystemeFichiersADistance);
  return statut->EstUnSucces();
}

TGUIChoixRepertoireADistance::TGUIChoixRepertoireADistance(
    const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const IPtr<IAttente>& AAttente,
    const QString& ACible)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FSystemeFichiers(ASystemeFichiers),
      FAttente(AAttente),
      FCible(ACible) {}

bool TGUIChoixRepertoireADistance::ChoisirRepertoire(QString& AChemin, bool, const QString& ATitre,
                                                     const QString& ALabelBouton) {
  return ChoisirRepertoireADistance(FSystemeFichiers, ATitre, ALabelBouton, AChemin, FCible, FAttente);
}

// Unlike the file version, the path itself is tested as a folder, for reading and for writing
// alike.
bool TGUIChoixRepertoireADistance::TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) {
  return TestAccesChemin(FAttente, FSystemeFichiers, CreerProgressionCurseur(), FCible, AChemin, false,
                         AVerifierDroitEcrire);
}

void TGUIChoixRepertoireADistance::Explorer(const QString& AChemin) {
  ExplorerADistance(FSystemeFichiers, AChemin, FCible, FAttente);
}
