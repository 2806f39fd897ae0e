/*
 * Runs the settings page where an administrator keeps the delegation sets, gives each login mode
 * or space to a protocol, and picks the certificate. Data flows one way: the model fills FTable,
 * FTable gives the displayed FLignes, the model also updates FAffectations, and two list contents
 * draw from these members without copies of their own. A click comes back through the contents
 * into a frame method, which changes the model and then calls Actualiser to redraw from it. The
 * constructor only builds the widgets; Construire must follow once to add columns, contents and
 * the subscription to the server. Rows are renumbered at each refresh, so work that spans a window
 * or a wait is tied to a set's identifier.
 */
#include "Securite/FrameAS_DelegationAuthentification.h"

#include "Application/Systeme/DroitsWindows.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Console/ErreursUtilisateur.h"
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Console/ConfigAdmin/LiaisonsCertificatsConfigAdmin.h"
#include "Dessin/ImagePng.h"
#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/Internet/DialoguesCertificats.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "Reseau/Certificats/TestCertificatServeur.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr TypeCodeChar GlypheAideCertificat = 61736;
constexpr TypeCodeChar GlypheConfigurerProtocole = 61459;
constexpr TypeCodeChar GlypheAjouterDelegation = 0xF055;
// Each of the two lists counts its own columns from 1: column 1 is "Actif" in the sets list and
// the login mode or space in the assignments list.
constexpr int32_t ColonneActif = 1;
constexpr int32_t ColonneNomDelegation = 2;
constexpr int32_t ColonneModeLogin = 1;
// Turns a column into an index of FColonnesProtocoles by subtraction: column 2 is index 0, column
// 3 is index 1.
constexpr int32_t PremiereColonneProtocole = 2;
// How often an action held back by a remote call's wait looks whether the wait is over.
constexpr int DelaiRepriseHorsAttenteMs = 20;

// Locale order of the sets' names, case kept.
bool AvantSelonNom(const TypeAffParametreDelegation& A, const TypeAffParametreDelegation& B) {
  return QString::localeAwareCompare(A.FNom, B.FNom) < 0;
}

}  // namespace

// Both the protocol's row and the title of the settings window take their text from here, so the
// "+" hint and the window it opens name the protocol alike.
QString StrProtocole(TypeDelegationAuthentification AProtocole) {
  return Format(FrameAS_DelegationAuthentification_RS_Protocole_S.Texte(),
                {LibelleDelegationAuthentification(AProtocole)});
}

// ---- The table ----

void TTableAffParametreDelegation::Remplir(const TGestionASDelegationsAuthentification& AModele) {
  // The table is rebuilt from nothing, so row numbers and pointers obtained before this call no
  // longer hold. Protocol rows go in first, because each set needs the number of its parent row.
  FArticles.clear();
  QHash<int, uint32_t> peres;
  for (const TypeDelegationAuthentification protocole : ProtocolesDelegation) {
    // A protocol that accepts no mode nor space has no row.
    if (AModele.GetModesDeLoginAcceptes(protocole).EstVide() && AModele.GetEspacesAcceptes(protocole).EstVide())
      continue;
    TypeAffParametreDelegation ligne;
    ligne.FProtocole = protocole;
    // Starts true and is lowered further down, only when a set of this protocol is met and the
    // model accepts no other.
    ligne.FAjoutPossible = true;
    ligne.FEstDeploye = true;
    ligne.FNom = StrProtocole(protocole);
    // A row's number is its position plus one, which leaves 0 free to mean "no row". With two
    // protocol rows numbered 1 and 2, the first set gets 3. Article relies on this, so rows must
    // only be appended.
    ligne.FNumero = static_cast<uint32_t>(FArticles.size()) + 1;
    peres.insert(protocole, ligne.FNumero);
    FArticles << ligne;
  }
  const QList<TypeGestionParametreDelegationAuth>& configurations = AModele.Configurations();
  for (int32_t j = 0; j < configurations.size(); ++j) {
    const TypeGestionParametreDelegationAuth& configuration = configurations[j];
    TypeAffParametreDelegation ligne;
    ligne.FProtocole = configuration.Protocole;
    // A set whose protocol has no row gets parent 0. No row carries that number, so
    // LignesAffichees lists the set under no protocol, and the "+" test below skips it instead of
    // indexing position -1.
    ligne.FNumeroPere = peres.value(configuration.Protocole, 0);
    ligne.FNom = configuration.Nom;
    // The set's place in the model's list at this moment. It only serves to read the "Actif" state
    // while drawing; the actions look the set up by FIdParametres, which survives a change of
    // order.
    ligne.FIndice = j;
    ligne.FIdParametres = configuration.IdParametres;
    ligne.FNumero = static_cast<uint32_t>(FArticles.size()) + 1;
    FArticles << ligne;
    // A protocol that takes a single set loses its "+" once it has one.
    if (ligne.FNumeroPere && !AModele.EstAjoutPossible(configuration.Protocole))
      FArticles[static_cast<qsizetype>(ligne.FNumeroPere) - 1].FAjoutPossible = false;
  }
}

// Gives the rows in display order: each protocol, then its sets by name when it is unfolded. With
// protocols 1 and 2, and sets 3 "Beta" and 4 "Alpha" both under 1, the result is 1, 4, 3, 2. A
// position in this list is therefore not a row number: position 1 holds number 4 here.
QList<TypeAffParametreDelegation> TTableAffParametreDelegation::LignesAffichees() const {
  QList<TypeAffParametreDelegation> lignes;
  for (const TypeAffParametreDelegation& pere : FArticles) {
    if (!pere.EstProtocole()) continue;
    lignes << pere;
    if (!pere.FEstDeploye) continue;
    QList<TypeAffParametreDelegation> fils;
    for (const TypeAffParametreDelegation& ligne : FArticles)
      if (ligne.FNumeroPere == pere.FNumero) fils << ligne;
    // Stable, so that sets of equal name keep the model's order from one refresh to the next.
    std::stable_sort(fils.begin(), fils.end(), AvantSelonNom);
    lignes << fils;
  }
  return lignes;
}

// Takes a row number, not a display position, and returns null for 0 or a number past the end. The
// pointer goes into FArticles and dies at the next Remplir, so callers copy what they need before
// opening a window.
TypeAffParametreDelegation* TTableAffParametreDelegation::Article(uint32_t ANumero) {
  if (ANumero == 0 || ANumero > static_cast<uint32_t>(FArticles.size())) return nullptr;
  return &FArticles[static_cast<qsizetype>(ANumero) - 1];
}

// Only records the state: the displayed rows change when LignesAffichees is called again. A set's
// number or an unknown one is ignored, and Remplir unfolds the protocols again.
void TTableAffParametreDelegation::Deployer(uint32_t ANumero, bool ADeploye) {
  if (TypeAffParametreDelegation* ligne = Article(ANumero); ligne && ligne->EstProtocole())
    ligne->FEstDeploye = ADeploye;
}

// ---- The lists' contents ----

class TFrameASDelegationAuthentification::TAbonne : public TObjetInterfacable, public IActualisable {
  ORQ_INTERFACES(TFrameASDelegationAuthentification::TAbonne, TObjetInterfacable, IActualisable)

 public:
  // The server is given this counted object rather than the frame. If it still holds a reference
  // once the page is gone, the frame's destructor has already called Detacher and Actualiser does
  // nothing.
  explicit TAbonne(TFrameASDelegationAuthentification* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  void Detacher() { FFrame = nullptr; }
  void Actualiser() override {
    if (FFrame) FFrame->Actualiser();
  }

 private:
  TFrameASDelegationAuthentification* FFrame;
};

namespace {

// One instance serves both lists of the page. Only the change of selection is passed on; the other
// events need no answer from the page.
class THoteListesDelegation : public TObjetInterfacable, public IContainerListeSelec {
  ORQ_INTERFACES(THoteListesDelegation, TObjetInterfacable, IContainerListeSelec)

 public:
  THoteListesDelegation() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The page's answer to a new selection.
  std::function<void()> SurSelection;
  // The list that changed is not told apart, so a selection in the assignments also ends in
  // AfficherConfianceMetadata. That stays cheap while the same set is selected, because the text
  // already read is shown again.
  void SurChangementSelection(const IPtr<IListeSelec>&) override {
    if (SurSelection) SurSelection();
  }
  void SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation) override {}
  void SurModification(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
  void SurEdition(const IPtr<IListeSelec>&, bool) override {}
  void SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t, int32_t) override {}
};

// Without an image cache this gives null, and the ticked cells are simply drawn without an image.
const QImage* ImageCocheVerte(const IPtr<IGestionCacheImages>& ACache) {
  return ACache ? &ACache->GetImage(u"CocheVerte"_s)->Image() : nullptr;
}

}  // namespace

// Content of the sets list. The list speaks in display positions, while the frame's methods expect
// row numbers, so each action goes through Ligne and passes on FNumero.
class TFrameASDelegationAuthentification::TContenuParametres : public TContenuSelec {
 public:
  explicit TContenuParametres(TFrameASDelegationAuthentification* AFrame) : FFrame(AFrame) {}

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    // Only the number of rows is given and both vectors are left as received; the cells are read
    // from FLignes on demand. FLignes must therefore be replaced before the list is refreshed.
    ANbLignes = static_cast<int32_t>(FFrame->FLignes.size());
    return false;
  }
  QString GetTitreColonne(TCochesListeSelec*, int32_t ACol, TypeLigneTitre) override {
    return ACol == ColonneActif ? FrameAS_DelegationAuthentification_RS_Actif.Texte()
                                : FrameAS_DelegationAuthentification_RS_NomDelegation.Texte();
  }
  // Null outside the displayed rows, which the callbacks test before reading anything. The pointer
  // goes into FLignes and does not outlive a refresh.
  const TypeAffParametreDelegation* Ligne(int32_t ALigne) const {
    return ALigne >= 0 && ALigne < FFrame->FLignes.size() ? &FFrame->FLignes[ALigne] : nullptr;
  }
  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    const auto* ligne = Ligne(ALigne);
    if (!ligne) return {};
    if (ligne->EstProtocole()) return ACol == ColonneNomDelegation ? ligne->FNom : QString();
    return ACol == ColonneNomDelegation ? ligne->FNom : QString();
  }
  const QImage* GetImageCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                                TypeOptionsAffichageImageCellule& AOptions) override {
    const auto* ligne = Ligne(ALigne);
    if (!ligne || ligne->EstProtocole() || ACol != ColonneActif) return nullptr;
    const auto& configurations = FFrame->FModele->Configurations();
    // The tick is read from the model, not from the displayed row. The bound is checked because
    // the model's list may have become shorter since FLignes was computed.
    if (ligne->FIndice >= configurations.size() || !configurations[ligne->FIndice].Actif) return nullptr;
    AOptions.HAlign = TAlignment::taCenter;
    return ImageCocheVerte(FFrame->FCacheImages);
  }
  // Sets the look of a row and its button: a bold title for a protocol, with "+" while another set
  // can be added, and a settings button beside the name of a set. The buttons' handlers capture a
  // guarded pointer and a protocol or an identifier, not the row, because they can run after the
  // rows were replaced.
  bool GetOptionsAffichageCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    const auto* ligne = Ligne(ALigne);
    if (!ligne) return true;
    if (ligne->EstProtocole()) {
      AOptions.FontStyles = TFontStyles{TFontStyle::fsBold};
      if (ACol == ColonneNomDelegation && ligne->FAjoutPossible) {
        TypeBoutonCellule ajout;
        ajout.Nom = u"+"_s;
        ajout.InfoChar = TypeInfoChar::CreateBasic(GlypheAjouterDelegation, clNone, TypeVornFontState::efsNormal,
                                                   TypeVornFontRatio::rGrand);
        ajout.Hint = Format(FrameAS_DelegationAuthentification_RS_DefinirDelegation_S.Texte(), {ligne->FNom});
        ajout.Pos = TPicTextPosition::ptpRightPicCenterTxt;
        ajout.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
        // Only the "+" adds a set: a click on the protocol's title, which selects the row, opens no window.
        ajout.OnClick = [frame = QPointer<TFrameASDelegationAuthentification>(FFrame),
                         protocole = ligne->FProtocole](QObject*) {
          if (!frame) return;
          // The click only schedules the addition. The page is tested again inside, since it may
          // be destroyed before the event loop gets there, and ExecuterAction reports errors
          // because the list's GererException no longer surrounds the call at that time.
          frame->ExecuterHorsAttente([frame, protocole] {
            if (frame) frame->ExecuterAction([&] { frame->AjouterConfiguration(protocole); });
          });
        };
        AOptions.FBoutonsCellule << ajout;
      }
    } else if (ACol == ColonneNomDelegation) {
      TypeBoutonCellule configurer;
      configurer.Nom = QString::number(ligne->FNumero);
      configurer.InfoChar = TypeInfoChar::CreateBasic(GlypheConfigurerProtocole, clNone, TypeVornFontState::efsNormal,
                                                      TypeVornFontRatio::rGrand);
      configurer.Hint = FrameAS_DelegationAuthentification_RS_ConfigurerProtocole.Texte();
      configurer.Pos = TPicTextPosition::ptpRightPicCenterTxt;
      configurer.GenreBouton = TypeGenreBoutonCellule::GB_Autre;
      // The set is found again by its identifier once the click is over: a refresh meanwhile renumbers the rows.
      configurer.OnClick = [frame = QPointer<TFrameASDelegationAuthentification>(FFrame),
                            id = ligne->FIdParametres](QObject*) {
        if (!frame) return;
        frame->ExecuterHorsAttente([frame, id] {
          // If the set vanished in between, ArticleDuJeu gives 0; ConfigurerConfiguration then
          // refreshes the page and throws, and ExecuterAction shows that the set is gone.
          if (frame) frame->ExecuterAction([&] { frame->ConfigurerConfiguration(frame->ArticleDuJeu(id)); });
        });
      };
      AOptions.FBoutonsCellule << configurer;
    }
    return true;
  }
  // A set's name is "edited" by its settings window.
  bool EstNonEditable(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    // The name cell of a set must count as editable although nothing is typed in it: the list is
    // set to edit on a double click, and that is what leads to EditerCellule.
    const auto* ligne = Ligne(ALigne);
    return !ligne || ligne->EstProtocole() || ACol != ColonneNomDelegation;
  }
  bool EditerCellule(TCochesListeSelec*, TypeModeEditionSelec, int32_t ACol, int32_t& ALigne) override {
    const auto* ligne = Ligne(ALigne);
    // The settings window replaces in-place editing. When it is validated the frame refreshes and
    // replaces FLignes, so the row pointer must not be read after this call.
    if (ligne && !ligne->EstProtocole() && ACol == ColonneNomDelegation) FFrame->ConfigurerConfiguration(ligne->FNumero);
    return false;
  }
  // A click in "Actif" switches a set.
  void SurClicCellule(TCochesListeSelec*, int32_t ALigne, int32_t ACol, TShiftState, const QPoint&) override {
    const auto* ligne = Ligne(ALigne);
    if (ligne && !ligne->EstProtocole() && ACol == ColonneActif) FFrame->BasculerActif(ligne->FNumero);
  }
  // A protocol's row holds no set: the bin says that it deletes nothing there, in an error box, rather than doing
  // nothing under the click.
  bool PeutSupprimer(TCochesListeSelec*, std::span<const int32_t> ALignes, QString&) override {
    if (ALignes.empty()) return false;
    // Only the first of the given rows counts, here and in SupprimerLignes, so the row that is
    // checked is the one that is deleted.
    const auto* ligne = Ligne(ALignes.front());
    return ligne && !ligne->EstProtocole();
  }
  bool SupprimerLignes(TCochesListeSelec*, std::span<const int32_t> ALignes) override {
    if (ALignes.empty()) return false;
    const auto* ligne = Ligne(ALignes.front());
    if (!ligne) return false;
    // The frame asks for confirmation, deletes in the model and refreshes the list by itself,
    // which leaves the content no row to remove. The row pointer is stale after this call.
    FFrame->SupprimerArticle(ligne->FNumero);
    return false;
  }
  // Receives what the frame's methods throw when the list calls them directly, for example the
  // vanished set reported after a double click on a name.
  bool GererException(uint8_t, const std::exception& E) override {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(E), QString());
    return true;
  }

 private:
  TFrameASDelegationAuthentification* FFrame;
};

// Content of the assignments list: a row for each login mode or space, a column for each protocol
// and a last one for "Aucune". A row holds a single TypeDelegation, so its tick sits in one column
// at most, as with radio buttons.
class TFrameASDelegationAuthentification::TContenuAffectations : public TContenuSelec {
 public:
  explicit TContenuAffectations(TFrameASDelegationAuthentification* AFrame) : FFrame(AFrame) {}

  bool Valider(TCochesListeSelec*, std::span<const int32_t>, std::span<const int32_t>) override { return true; }
  bool RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANbLignes,
                     bool) override {
    ANbLignes = static_cast<int32_t>(FFrame->FAffectations.size());
    return false;
  }
  // The column's protocol; false for the first column.
  bool Protocole(int32_t ACol, TypeDelegationAuthentification& AProtocole) const {
    // With SAML and "Aucune" as the only protocol columns, column 1 gives -1 and is refused,
    // column 2 gives SAML, column 3 gives daAucune, and column 4 is past the end. On refusal the
    // caller's variable is left untouched, which is why callers initialise it.
    const int32_t indice = ACol - PremiereColonneProtocole;
    if (indice < 0 || indice >= FFrame->FColonnesProtocoles.size()) return false;
    AProtocole = FFrame->FColonnesProtocoles[indice];
    return true;
  }
  QString GetTitreColonne(TCochesListeSelec*, int32_t ACol, TypeLigneTitre ALigneTitre) override {
    TypeDelegationAuthentification protocole = daAucune;
    if (!Protocole(ACol, protocole)) return FFrame->GetTitrePremiereColonne();
    // The two title lines are numbered -2 and -1 from the top. The upper one carries the common
    // heading of the protocol columns, the lower one each protocol's own name.
    if (ALigneTitre < -1) return FrameAS_DelegationAuthentification_RS_DelegationAuthentification.Texte();
    return protocole == daAucune ? FrameAS_DelegationAuthentification_RS_Aucune.Texte()
                                 : LibelleDelegationAuthentification(protocole);
  }
  bool GetOptionsAffichageTitre(TCochesListeSelec*, TypeLigneTitre ALigneTitre, int32_t ACol,
                                TypeOptionsAffichageTitre& AOptions) override {
    TypeDelegationAuthentification protocole = daAucune;
    QList<int32_t> colonnes;
    if (!Protocole(ACol, protocole)) {
      // The first column has a single title, so its two title lines become one cell.
      AOptions.FusionnerCellules({ColonneModeLogin}, -2, -1);
      return true;
    }
    if (ALigneTitre >= -1) return false;
    // On the upper title line the protocol columns form one cell under the common heading. With
    // two protocols and "Aucune", columns 2, 3 and 4 are merged; the lower line keeps them apart.
    for (int32_t i = 0; i < FFrame->FColonnesProtocoles.size(); ++i) colonnes << PremiereColonneProtocole + i;
    AOptions.FusionnerCellules(colonnes, -2, -2);
    return true;
  }
  QString GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) override {
    if (ACol == ColonneModeLogin) return FFrame->TexteLigneAffectation(ALigne);
    return {};
  }
  const QImage* GetImageCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                                TypeOptionsAffichageImageCellule& AOptions) override {
    TypeDelegationAuthentification protocole = daAucune;
    if (!Protocole(ACol, protocole) || ALigne < 0 || ALigne >= FFrame->FAffectations.size()) return nullptr;
    // The "Aucune" column follows the same rule as the others: it is ticked for a row whose
    // TypeDelegation is daAucune.
    if (FFrame->FAffectations[ALigne].TypeDelegation != protocole) return nullptr;
    AOptions.HAlign = TAlignment::taCenter;
    return ImageCocheVerte(FFrame->FCacheImages);
  }
  bool GetOptionsAffichageCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    TypeDelegationAuthentification protocole = daAucune;
    // A cell that cannot be chosen is drawn disabled.
    if (Protocole(ACol, protocole) && !FFrame->EstCelluleAffectationEditable(ALigne, protocole)) {
      AOptions.FontColor = clGrayText;
      // Set only for a cell that cannot be chosen: it tells one that still holds the row's tick
      // from one that is merely unavailable.
      AOptions.FTypeCellule = FFrame->AffichageCelluleAffectation(ALigne, protocole);
    }
    AOptions.HAlign = ACol == ColonneModeLogin ? TAlignment::taLeftJustify : TAlignment::taCenter;
    return true;
  }
  // Nothing is typed in this list; an assignment changes by the click handled just below.
  bool EstNonEditable(TCochesListeSelec*, int32_t, int32_t) override { return true; }
  void SurClicCellule(TCochesListeSelec*, int32_t ALigne, int32_t ACol, TShiftState, const QPoint&) override {
    TypeDelegationAuthentification protocole = daAucune;
    // A click in the first column finds no protocol and does nothing. ChoisirDelegation checks by
    // itself that the cell may be chosen, so a click on a greyed cell has no effect either.
    if (Protocole(ACol, protocole)) FFrame->ChoisirDelegation(ALigne, protocole);
  }
  bool GererException(uint8_t, const std::exception& E) override {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(E), QString());
    return true;
  }

 private:
  TFrameASDelegationAuthentification* FFrame;
};

// ---- The frame ----

TFrameASDelegationAuthentification::TFrameASDelegationAuthentification(
    QWidget* AProprietaire, TGestionServeurAdministre* AServeur, const IPtr<IAttente>& AAttente,
    const IPtr<IMonsieurFiche>& AMonsieurFiche, const IPtr<IGestionCacheImages>& ACacheImages,
    const QList<TypeModeDeLogin>& AModesDeLogin, const QList<TypeOrdinalEspace>& AEspaces, const QString& APreface,
    const QString& AExplication)
    : TQzSkinFrame(AProprietaire),
      FServeur(AServeur),
      FAttente(AAttente),
      FMonsieurFiche(AMonsieurFiche),
      FCacheImages(ACacheImages),
      FModesDeLogin(AModesDeLogin),
      FEspaces(AEspaces),
      FPreface(APreface) {
  setObjectName(u"FrameASDelegationAuthentification"_s);
  // Without a server the model is null; Actualiser then returns at once and the page keeps its
  // empty lists.
  FModele = AServeur ? AServeur->Assistant<TGestionASDelegationsAuthentification>() : nullptr;
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(6, 6, 6, 6);
  LabelServiceNonPropose = new TQzLabel(this);
  LabelServiceNonPropose->setObjectName(u"LabelServiceNonPropose"_s);
  LabelServiceNonPropose->setWordWrap(true);
  LabelServiceNonPropose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelServiceNonPropose->SetCaption(FrameAS_DelegationAuthentification_RS_ServiceNonPropose.Texte());
  // Actualiser shows either this text or the two groups, according to what the server offers.
  LabelServiceNonPropose->hide();
  disposition->addWidget(LabelServiceNonPropose, 1);

  grpDelegations = new TQzCustomGroupBox(this);
  grpDelegations->setObjectName(u"grpDelegations"_s);
  grpDelegations->SetCaption(FrameAS_DelegationAuthentification_RS_GestionDelegations.Texte());
  auto* dispositionDelegations = new QVBoxLayout(grpDelegations);
  dispositionDelegations->setContentsMargins(8, 18, 8, 8);
  LabelExplication = new TQzLabel(grpDelegations);
  LabelExplication->setObjectName(u"LabelExplication"_s);
  LabelExplication->setWordWrap(true);
  // The preface heads the explanation here and is also put before the confirmation questions by
  // way of Confirmation.
  LabelExplication->SetCaption(APreface.isEmpty() ? AExplication : APreface + u"\r\n"_s + AExplication);
  dispositionDelegations->addWidget(LabelExplication);

  const auto hote = CreerInterface<THoteListesDelegation>();
  // The host is reference counted and can outlast the page through the lists that hold it, hence
  // the guarded pointer instead of a bare this.
  hote->SurSelection = [page = QPointer<TFrameASDelegationAuthentification>(this)] {
    if (page) page->AfficherConfianceMetadata();
  };
  // The typed variable was needed only to set SurSelection; from here the page holds the host by
  // its interface and hands it to both lists.
  FHote = IPtr<IContainerListeSelec>(hote.get());
  ListeParametresDelegations = TListeSelec::Create(grpDelegations, FHote);
  ListeParametresDelegations->setObjectName(u"ListeParametresDelegations"_s);
  // The group's caption names the list for a screen reader.
  ListeParametresDelegations->ListeChoix->Grille()->setAccessibleName(
      FrameAS_DelegationAuthentification_RS_GestionDelegations.Texte());
  dispositionDelegations->addWidget(ListeParametresDelegations, 1);
  // Under the sets, what signs the selected set's metadata: the sets list gives up the room, the assignments keep
  // their place.
  pnlSignatureMetadata = new TQzSkinPanel(grpDelegations);
  pnlSignatureMetadata->setObjectName(u"pnlSignatureMetadata"_s);
  pnlSignatureMetadata->setToolTip(FrameAS_DelegationAuthentification_RS_SignatureMetadata.Texte());
  auto* dispositionMetadata = new QHBoxLayout(pnlSignatureMetadata);
  dispositionMetadata->setContentsMargins(0, 0, 0, 0);
  LabelConfianceMetadata = new TQzLabel(pnlSignatureMetadata);
  LabelConfianceMetadata->setObjectName(u"LabelConfianceMetadata"_s);
  LabelConfianceMetadata->setWordWrap(true);
  btnApprouverCertificatMetadata = new TQzButton(pnlSignatureMetadata);
  btnApprouverCertificatMetadata->setObjectName(u"btnApprouverCertificatMetadata"_s);
  btnApprouverCertificatMetadata->SetCaption(FrameAS_DelegationAuthentification_RS_ApprouverCertificatMetadata.Texte());
  QObject::connect(btnApprouverCertificatMetadata, &QPushButton::clicked, this,
                   [this] { btnApprouverCertificatMetadataClick(); });
  dispositionMetadata->addWidget(LabelConfianceMetadata, 1);
  dispositionMetadata->addWidget(btnApprouverCertificatMetadata);
  dispositionDelegations->addWidget(pnlSignatureMetadata);

  LabelModeLoginEspaces = new TQzLabel(grpDelegations);
  LabelModeLoginEspaces->setObjectName(u"LabelModeLoginEspaces"_s);
  LabelModeLoginEspaces->SetCaption(FrameAS_DelegationAuthentification_RS_ModeLoginEspaces.Texte());
  dispositionDelegations->addWidget(LabelModeLoginEspaces);
  ListeAffectations = TListeSelec::Create(grpDelegations, FHote);
  ListeAffectations->setObjectName(u"ListeAffectations"_s);
  // Gives the grid its label for a screen reader, as the accessible name does for the list of
  // sets.
  LabelModeLoginEspaces->setBuddy(ListeAffectations->ListeChoix->Grille());
  dispositionDelegations->addWidget(ListeAffectations);
  disposition->addWidget(grpDelegations, 1);

  grpCertificat = new TQzCustomGroupBox(this);
  grpCertificat->setObjectName(u"grpCertificat"_s);
  grpCertificat->SetCaption(FrameAS_DelegationAuthentification_RS_GestionCertificat.Texte());
  auto* dispositionCertificat = new QHBoxLayout(grpCertificat);
  dispositionCertificat->setContentsMargins(8, 18, 8, 8);
  btnAideCertificat = new TQzFlatBoutonImage(grpCertificat);
  btnAideCertificat->setObjectName(u"btnAideCertificat"_s);
  btnAideCertificat->SetImageVornFont(GlypheAideCertificat, clNone);
  btnAideCertificat->setFixedSize(20, 20);
  btnAideCertificat->OnClick = [this](QObject*) { btnAideCertificatClick(); };
  // A help button opens its sheet: offered only when the sheet is there to show, its title as the hint.
  const QString titreAide = FMonsieurFiche ? FMonsieurFiche->GetTitreFiche(FicheAideCertificat()) : QString();
  btnAideCertificat->SetHint(titreAide);
  btnAideCertificat->setHidden(titreAide.isEmpty());
  LabelObjetCertificat = new TQzLabel(grpCertificat);
  LabelObjetCertificat->setObjectName(u"LabelObjetCertificat"_s);
  LabelObjetCertificat->SetCaption(FrameAS_DelegationAuthentification_RS_ObjetCertificat.Texte());
  EditObjetCertificat = new TQzEdit(grpCertificat);
  EditObjetCertificat->setObjectName(u"EditObjetCertificat"_s);
  // For display only: the text comes from the certificate held by the model, or from the one just
  // assigned.
  EditObjetCertificat->setEnabled(false);
  pnlConteneurBoutonCertificat = new TQzSkinPanel(grpCertificat);
  pnlConteneurBoutonCertificat->setObjectName(u"pnlConteneurBoutonCertificat"_s);
  auto* dispositionBoutons = new QHBoxLayout(pnlConteneurBoutonCertificat);
  dispositionBoutons->setContentsMargins(0, 0, 0, 0);
  btnGestionCertificat = new TQzButton(pnlConteneurBoutonCertificat);
  btnGestionCertificat->setObjectName(u"btnGestionCertificat"_s);
  btnGestionCertificat->SetCaption(FrameAS_DelegationAuthentification_RS_ChoisirCertificat.Texte());
  btnImporterCertificat = new TQzButton(pnlConteneurBoutonCertificat);
  btnImporterCertificat->setObjectName(u"btnImporterCertificat"_s);
  btnImporterCertificat->SetCaption(FrameAS_DelegationAuthentification_RS_ImporterCertificat.Texte());
  dispositionBoutons->addWidget(btnGestionCertificat);
  dispositionBoutons->addWidget(btnImporterCertificat);
  QObject::connect(btnGestionCertificat, &QPushButton::clicked, this, [this] { btnGestionCertificatClick(); });
  QObject::connect(btnImporterCertificat, &QPushButton::clicked, this, [this] { btnImporterCertificatClick(); });
  dispositionCertificat->addWidget(btnAideCertificat);
  dispositionCertificat->addWidget(LabelObjetCertificat);
  dispositionCertificat->addWidget(EditObjetCertificat, 1);
  dispositionCertificat->addWidget(pnlConteneurBoutonCertificat);
  disposition->addWidget(grpCertificat);


  // Only a server of this machine chooses or imports the certificate here.
  pnlConteneurBoutonCertificat->setVisible(AServeur && AServeur->EstLocal());
  // The shield announces that the import will ask for elevation, which is the path
  // btnImporterCertificatClick takes for a user who is not an administrator.
  if (!EstAdministrateurWindows()) btnImporterCertificat->setIcon(QIcon::fromTheme(u"security-high"_s));
  // The page's size is its minimum in the main window's view.
  resize(700, 440);
}

TFrameASDelegationAuthentification::~TFrameASDelegationAuthentification() {
  // The subscriber exists only if Construire ran with a server. It is removed from the server
  // first and then detached, so that no refresh can reach a page being destroyed.
  if (FAbonne) {
    if (FServeur) FServeur->EnleverActualisable(FAbonne, false);
    static_cast<TAbonne*>(FAbonne.get())->Detacher();
  }
  // The lists let go of their contents before anything is freed, because they draw through them
  // and the contents read this frame's members.
  for (TListeSelec* liste : {ListeParametresDelegations, ListeAffectations})
    if (liste) liste->DetacherContenu();
  // Deleted here rather than left to Qt: child widgets are otherwise deleted in the QWidget
  // destructor, after the members of this class are gone.
  delete ListeParametresDelegations;
  delete ListeAffectations;
  // Freed last, once no list can call them. Both are still null if Construire never ran.
  if (FContenuParametres) FContenuParametres->Liberer();
  if (FContenuAffectations) FContenuAffectations->Liberer();
}

// To be called once, at the end of the derived class's constructor. It appends to FAffectations
// and FColonnesProtocoles without emptying them, so a second call would double the rows and the
// columns.
void TFrameASDelegationAuthentification::Construire() {
  // The columns follow what the protocols accept: the page reads the server as it is when it is shown.
  if (FModele) FModele->Actualiser();
  if (FServeur) {
    // From here the server can refresh the page at any moment, even before the contents below
    // exist; Actualiser tests them for that reason.
    FAbonne = IPtr<IActualisable>(CreerInterface<TAbonne>(this).get());
    FServeur->AjouterActualisable(FAbonne, false);
  }
  // One row per login mode, then one per space. These rows stay for the life of the page: later
  // refreshes only change their TypeDelegation.
  for (const TypeModeDeLogin mode : FModesDeLogin) {
    TypeAffDelegationParEspace ligne;
    ligne.NomEspace = GetNomModeDeLogin(mode);
    ligne.ModeDeLogin = mode;
    FAffectations << ligne;
  }
  for (const TypeOrdinalEspace espace : FEspaces) {
    TypeAffDelegationParEspace ligne;
    ligne.NomEspace = GetNomEspace(espace);
    ligne.EstUnEspace = true;
    ligne.Espace = espace;
    FAffectations << ligne;
  }
  FContenuParametres = Creer<TContenuParametres>(this);
  ListeParametresDelegations->DefinirColonnes({ColonneActif, ColonneNomDelegation}, {50, 350}, {},
                                              {FrameAS_DelegationAuthentification_RS_Actif.Texte(),
                                               FrameAS_DelegationAuthentification_RS_NomDelegation.Texte()});
  ListeParametresDelegations->SetNombreLignesTitre(1);
  // The options bring the bin, answered by PeutSupprimer and SupprimerLignes, and editing by
  // double click, answered by EditerCellule.
  ListeParametresDelegations->SetContenu(
      FContenuParametres,
      TypeOptionsListeSelec{TypeOptionListeSelec::cSelecSupprPoubelle, TypeOptionListeSelec::cSelecEditableDoubleClic});
  // The protocols that accept something, then "Aucune".
  for (const TypeDelegationAuthentification protocole : ProtocolesDelegation)
    if (FModele && (!FModele->GetModesDeLoginAcceptes(protocole).EstVide() ||
                    !FModele->GetEspacesAcceptes(protocole).EstVide()))
      FColonnesProtocoles << protocole;
  // Placed last and present even without a model, so there is at least one column to choose from
  // and a row can be freed from its protocol.
  FColonnesProtocoles << daAucune;
  QList<int32_t> colonnes{ColonneModeLogin};
  QList<int32_t> largeurs{200};
  // The column numbers are built from the same list that Protocole reads, which keeps the two in
  // step. Two protocols and "Aucune" give columns 1, 2, 3, 4 with widths 200, 100, 100, 100.
  for (int32_t i = 0; i < FColonnesProtocoles.size(); ++i) {
    colonnes << PremiereColonneProtocole + i;
    largeurs << 100;
  }
  FContenuAffectations = Creer<TContenuAffectations>(this);
  ListeAffectations->DefinirColonnes(colonnes, largeurs);
  // The two lines are the ones numbered -2 and -1 in the titles of TContenuAffectations.
  ListeAffectations->SetNombreLignesTitre(2);
  ListeAffectations->SetContenu(FContenuAffectations, TypeOptionsListeSelec{TypeOptionListeSelec::cSelecSansCocheGenerale});
  // The height can be fixed once because the number of rows does not change afterwards. Three rows
  // give six default row heights plus 8 pixels; the sets list above takes the remaining room.
  ListeAffectations->setFixedHeight(ListeAffectations->ListeChoix->DefaultRowHeight() *
                                        (static_cast<int32_t>(FAffectations.size()) + 3) + 8);
  Actualiser();
}

QString TFrameASDelegationAuthentification::TexteLigneAffectation(int32_t ALigne) const {
  return ALigne >= 0 && ALigne < FAffectations.size() ? FAffectations[ALigne].NomEspace : QString();
}

// Brings the whole page in line with the model. It runs after the page's own changes and whenever
// the server refreshes its subscribers, so it can also run while one of the page's windows is
// open. It reads the model as it stands and does not ask it to reload.
void TFrameASDelegationAuthentification::Actualiser() {
  if (!FModele) return;
  // A server without the service: the page says so rather than showing empty lists.
  const bool nonPropose = FModele->ServiceNonPropose();
  LabelServiceNonPropose->setVisible(nonPropose);
  grpDelegations->setVisible(!nonPropose);
  grpCertificat->setVisible(!nonPropose);
  // Renumbers the rows and invalidates earlier pointers. FLignes must be computed right after and
  // before the list is refreshed, as the list reads it for its row count and its cells.
  FTable.Remplir(*FModele);
  FLignes = FTable.LignesAffichees();
  if (ListeParametresDelegations && FContenuParametres) ListeParametresDelegations->Actualiser(true);
  // The certificate buttons need at least one active set; with inactive sets only, they stay
  // disabled.
  bool actif = false;
  for (const TypeGestionParametreDelegationAuth& configuration : FModele->Configurations())
    actif = actif || configuration.Actif;
  btnGestionCertificat->setEnabled(actif);
  btnImporterCertificat->setEnabled(actif);
  for (const TypeDelegationAuthentification protocole : ProtocolesDelegation) {
    // The model's view overwrites the rows' choices. The protocols are taken in the order of
    // ProtocolesDelegation, so a row that two of them claim ends with the later one.
    const TypeModesDeLogin modes = FModele->GetModesDeLoginConfiguration(protocole);
    const TypeOrdinauxEspaces espaces = FModele->GetEspacesConfiguration(protocole);
    for (TypeAffDelegationParEspace& ligne : FAffectations)
      if (ligne.EstUnEspace ? espaces.Contient(ligne.Espace) : modes.Contient(ligne.ModeDeLogin))
        ligne.TypeDelegation = protocole;
  }
  if (ListeAffectations && FContenuAffectations) {
    ListeAffectations->setEnabled(true);
    ListeAffectations->Actualiser(true);
  }
  EditObjetCertificat->setText(FModele->Certificat() ? THlpCertificat::ObjetDeCertificat(FModele->Certificat().get())
                                                     : QString());
  // Comes after the table and the list, because it looks up the selected row in them. For a set
  // whose text was already read it does not ask the server again.
  AfficherConfianceMetadata();
}

bool TFrameASDelegationAuthentification::EstCelluleAffectationEditable(int32_t ALigne,
                                                                       TypeDelegationAuthentification AProtocole) const {
  // "Aucune" needs no set and no acceptance by a protocol, so an assignment can be withdrawn even
  // when no protocol is usable.
  if (AProtocole == daAucune) return true;
  if (!FModele || ALigne < 0 || ALigne >= FAffectations.size()) return false;
  const TypeAffDelegationParEspace& ligne = FAffectations[ALigne];
  // Two conditions must hold: the protocol accepts this mode or space, and it has an active set. A
  // mode that SAML accepts stays greyed while the only SAML set is inactive.
  const bool accepte = ligne.EstUnEspace ? FModele->GetEspacesAcceptes(AProtocole).Contient(ligne.Espace)
                                         : FModele->GetModesDeLoginAcceptes(AProtocole).Contient(ligne.ModeDeLogin);
  return accepte && FModele->ExisteConfigurationActive(AProtocole);
}

TypeAffichageCellule TFrameASDelegationAuthentification::AffichageCelluleAffectation(
    int32_t ALigne, TypeDelegationAuthentification AProtocole) const {
  if (EstCelluleAffectationEditable(ALigne, AProtocole)) return TypeAffichageCellule::caa_Standard;
  // A cell that cannot be chosen but carries the row's current assignment is shaded, so that the
  // assignment stays visible, for example after its set was switched off. The other unavailable
  // cells are shown deactivated.
  const bool coche = ALigne >= 0 && ALigne < FAffectations.size() && FAffectations[ALigne].TypeDelegation == AProtocole;
  return coche ? TypeAffichageCellule::caa_Shade : TypeAffichageCellule::caa_Deactivated;
}

void TFrameASDelegationAuthentification::ChoisirDelegation(int32_t ALigne, TypeDelegationAuthentification AProtocole) {
  if (!EstCelluleAffectationEditable(ALigne, AProtocole)) return;
  // Replacing the single value withdraws the row from its former protocol at the same time. The
  // whole state is then sent, and Actualiser shows what the model holds after it.
  FAffectations[ALigne].TypeDelegation = AProtocole;
  EnvoyerAffectations();
  Actualiser();
}

// Sends the complete assignments and not the one change: the lists of each protocol are rebuilt
// from the rows. With one mode on SAML and another on "Aucune", the SAML list holds the first and
// the second appears nowhere, which is how it gets withdrawn.
void TFrameASDelegationAuthentification::EnvoyerAffectations() {
  AvantEnvoiAffectations();
  // Indexed by the protocol's enumeration value, so a protocol numbered 6 or more would need
  // larger arrays, here and in AffecterModesDeLoginOuEspaces.
  std::array<TypeModesDeLogin, 6> modes{};
  std::array<TypeOrdinauxEspaces, 6> espaces{};
  for (const TypeAffDelegationParEspace& ligne : FAffectations) {
    // "Aucune" is in no protocol's list.
    if (ligne.TypeDelegation == daAucune) continue;
    if (ligne.EstUnEspace)
      espaces[ligne.TypeDelegation].Inclure(ligne.Espace);
    else
      modes[ligne.TypeDelegation].Inclure(ligne.ModeDeLogin);
  }
  FModele->AffecterModesDeLoginOuEspaces(modes, espaces);
}

// Opens the settings window of a set and returns true only if it was validated. The window works
// on the given provider; storing it in the model is left to the caller, so a cancelled window
// changes nothing there.
bool TFrameASDelegationAuthentification::ExecuterFicheParametres(
    const IPtr<IFournisseurInformationDelegation>& AFournisseur, const QString& ATitre) {
  // When set, this function stands in for the window, and nothing below runs, the handling of an
  // abandoned certificate included.
  if (ExecuterFiche) return ExecuterFiche(AFournisseur, ATitre);
  // The window is a child of the page and can disappear while it runs, hence the guarded pointer:
  // deleting it when it is already null has no effect.
  QPointer<QWidget> fiche = AFournisseur->CreerFicheConfiguration(ATitre, this);
  auto* parametres = dynamic_cast<IFrameASParametresDelegation*>(fiche.data());
  if (!parametres) {
    delete fiche.data();
    // A set whose protocol has no window here: said, rather than a click that does nothing.
    throw Exception(Format(FrameAS_DelegationAuthentification_RS_PasDeFenetre_SS.Texte(),
                           {AFournisseur->GetNom(), LibelleDelegationAuthentification(AFournisseur->GetProtocole())}));
  }
  parametres->Initialiser(ATitre, FModele->Certificat(), GetUrlLoginDirect());
  const bool valide = parametres->Executer();
  // Must be read before the window is deleted, and only if it still exists.
  const bool abandonne = fiche && parametres->CertificatAbandonne();
  delete fiche.data();
  if (!valide) return false;
  // The certificate is dropped from the model only after a validated window; a cancelled one has
  // already returned.
  if (abandonne && FModele->Certificat()) {
    FModele->AffecterCertificat(nullptr);
    EditObjetCertificat->clear();
  }
  return true;
}

void TFrameASDelegationAuthentification::ExecuterHorsAttente(const std::function<void()>& AAction) {
  // From the event loop, once the click is handled; again a little later while the page's call waits (the loop
  // of its wait runs this: a window opened here would keep the call waiting under its own loop).
  QTimer::singleShot(0, this, [page = QPointer<TFrameASDelegationAuthentification>(this), AAction] {
    if (!page) return;
    // FAppelsEnCours is above zero while AfficherConfianceMetadata waits for its answer. A click
    // made during that wait is tried again every 20 ms or so until the count is back to 0, and
    // only then may the action open its window.
    if (page->FAppelsEnCours == 0) {
      AAction();
      return;
    }
    // The page is the timer's context object, so a pending retry is dropped when the page is
    // destroyed.
    QTimer::singleShot(DelaiRepriseHorsAttenteMs, page.data(), [page, AAction] {
      if (page) page->ExecuterHorsAttente(AAction);
    });
  });
}

// The actions run from a timer, where no caller could catch what they throw and Qt's event loop
// must not receive it. EAbort ends the action silently; any other standard exception becomes a
// message.
void TFrameASDelegationAuthentification::ExecuterAction(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), GestionASDelegationsAuthentification_RS_TitreErreur.Texte());
  }
}

// Gives the current number of a set from its lasting identifier, or 0 when the table no longer has
// it. Article turns that 0 into null, so callers can pass it on untested.
uint32_t TFrameASDelegationAuthentification::ArticleDuJeu(const TGUID& AIdParametres) const {
  for (const TypeAffParametreDelegation& ligne : FTable.Articles())
    if (!ligne.EstProtocole() && ligne.FIdParametres == AIdParametres) return ligne.FNumero;
  return 0;
}

void TFrameASDelegationAuthentification::AjouterConfiguration(TypeDelegationAuthentification AProtocole) {
  if (!FModele) return;
  // The provider of the new set lives outside the model until CreerConfiguration, so cancelling
  // its window leaves nothing to undo.
  const IPtr<IFournisseurInformationDelegation> fournisseur = FModele->InstancierFournisseurNouvelleConfiguration(AProtocole);
  if (!fournisseur)
    throw Exception(Format(FrameAS_DelegationAuthentification_RS_PasDeNouveauJeu_S.Texte(),
                           {LibelleDelegationAuthentification(AProtocole)}));
  const QString titre = Format(FrameAS_DelegationAuthentification_RS_DefinirDelegation_S.Texte(), {StrProtocole(AProtocole)});
  if (!ExecuterFicheParametres(fournisseur, titre)) return;
  // The identifiers known before the creation are what lets the new set be recognised: with A and
  // B before and A, B and C after, C is the one selected.
  QSet<TGUID> anciens;
  for (const TypeGestionParametreDelegationAuth& configuration : FModele->Configurations())
    anciens.insert(configuration.IdParametres);
  FModele->CreerConfiguration(fournisseur);
  // Forces the next display to read the metadata trust again instead of reusing the text kept for
  // the last set.
  FIdConfianceLue.reset();
  Actualiser();
  // The new set becomes the list's current row, as the set a user then works on.
  for (const TypeGestionParametreDelegationAuth& configuration : FModele->Configurations())
    if (!anciens.contains(configuration.IdParametres)) {
      // Possible only after Actualiser, since the set is looked for among the rows now displayed.
      SelectionnerJeu(configuration.IdParametres);
      break;
    }
}

// Looks for the set among the displayed rows and makes it both the current row and the checked
// one. If it is not displayed, the selection stays as it is.
void TFrameASDelegationAuthentification::SelectionnerJeu(const TGUID& AIdParametres) {
  for (int32_t ligne = 0; ligne < FLignes.size(); ++ligne) {
    if (FLignes[ligne].EstProtocole() || FLignes[ligne].FIdParametres != AIdParametres) continue;
    TTalmeoListe* grille = ListeParametresDelegations->ListeChoix->Grille();
    // The grid counts its title rows and FLignes does not: with one title row, position 1 of
    // FLignes is grid row 2. The current column is kept.
    grille->SetCurrent(grille->Current().X, grille->FixedRows() + ligne);
    // A list without check boxes selects its checked rows: the bin and the keys act on those, not on the rows
    // drawn highlighted.
    const int32_t lignes[] = {ligne};
    ListeParametresDelegations->SetLignesCochees(lignes);
    ListeParametresDelegations->MontrerSelection();
    return;
  }
}

// Opens the window of an existing set and stores the result if it is validated. It throws when the
// set is gone or has no provider; the list's GererException or ExecuterAction, depending on the
// path, shows the message.
void TFrameASDelegationAuthentification::ConfigurerConfiguration(uint32_t AArticle) {
  const TypeAffParametreDelegation* ligne = FTable.Article(AArticle);
  if (!FModele || !ligne || ligne->EstProtocole()) {
    // The set went from the server since the page was drawn: the page shows it as it is now.
    Actualiser();
    throw Exception(FrameAS_DelegationAuthentification_RS_JeuDisparu.Texte());
  }
  IPtr<IFournisseurInformationDelegation> fournisseur;
  // Searched by identifier, since the model's order may differ from the one seen when the page was
  // drawn. The counted reference keeps the provider alive even if the model replaces its list
  // while the window is open.
  for (const TypeGestionParametreDelegationAuth& configuration : FModele->Configurations())
    if (configuration.IdParametres == ligne->FIdParametres) fournisseur = configuration.FournisseurInformation;
  if (!fournisseur)
    throw Exception(Format(FrameAS_DelegationAuthentification_RS_PasDeFenetre_SS.Texte(),
                           {ligne->FNom, LibelleDelegationAuthentification(ligne->FProtocole)}));
  const QString titre =
      Format(FrameAS_DelegationAuthentification_RS_DefinirDelegation_S.Texte(), {StrProtocole(ligne->FProtocole)});
  // The row pointer is not used after this call: a refresh during the window would have replaced
  // the rows it points to.
  if (!ExecuterFicheParametres(fournisseur, titre)) return;
  FModele->ModifierConfiguration(fournisseur);
  // Its metadata may have changed with its settings.
  FIdConfianceLue.reset();
  Actualiser();
}

QString TFrameASDelegationAuthentification::Confirmation(const QString& ATexte) const {
  return FPreface.isEmpty() ? ATexte : FPreface + u"\r\n\r\n"_s + ATexte;
}

void TFrameASDelegationAuthentification::SupprimerArticle(uint32_t AArticle) {
  const TypeAffParametreDelegation* ligne = FTable.Article(AArticle);
  // A protocol row deletes nothing: only a set, found by its identifier, whatever its place in the model now.
  if (!FModele || !ligne || ligne->EstProtocole()) return;
  // Protocol and identifier are copied before the question is asked. The message box runs an event
  // loop in which a server refresh can rebuild the table and invalidate the row pointer.
  const TypeDelegationAuthentification protocole = ligne->FProtocole;
  const TGUID id = ligne->FIdParametres;
  const QString question = Confirmation(Format(FrameAS_DelegationAuthentification_RS_ConfirmerSuppression_S.Texte(), {ligne->FNom}));
  if (MessageConfirmation(question, QString()) != mrYes) return;
  FModele->SupprimerConfiguration(protocole, id);
  Actualiser();
}

void TFrameASDelegationAuthentification::BasculerActif(uint32_t AArticle) {
  const TypeAffParametreDelegation* ligne = FTable.Article(AArticle);
  if (!FModele || !ligne || ligne->EstProtocole()) return;
  for (const TypeGestionParametreDelegationAuth& configuration : FModele->Configurations())
    if (configuration.IdParametres == ligne->FIdParametres) {
      // The new state is the opposite of the model's present one, not of the drawn tick. The loop
      // stops at once, because the model's list may have changed under it.
      FModele->AffecterActif(configuration.Protocole, configuration.IdParametres, !configuration.Actif);
      break;
    }
  Actualiser();
}

// Takes a certificate through successive checks and hands it to the model only at the end. An
// exception from any step leaves the model and the displayed subject as they were.
void TFrameASDelegationAuthentification::AffecterCertificatChoisi(const IPtr<ICertificat>& ACertificat) {
  if (!FModele || !ACertificat) return;
  VerifierCertificatServeurTls(ACertificat.get(), OptionsVerificationCertificatChoisi());
  // Only the owner and the servers' group read the key; a failure says so and changes nothing.
  try {
    ACertificat->DefinirDroitsClePrivee(DroitsClePriveeLiaisonCertificat);
  } catch (const EAbort&) {
    // Passed on unchanged, so that a cancellation is not turned into an error message about the
    // key's rights.
    throw;
  } catch (const Exception& e) {
    throw Exception(Format(LiaisonsCertificatsConfigAdmin_RS_DroitsClePrivee_S.Texte(), {e.Message()}));
  }
  for (const TypeDelegationAuthentification protocole : ProtocolesDelegation) {
    // Only a protocol with an active set has a say; the others give no provider and are skipped.
    const IPtr<IFournisseurInformationDelegation> fournisseur = FModele->GetFournisseurConfigurationActive(protocole);
    if (!fournisseur) continue;
    try {
      fournisseur->VerifierCertificat(ACertificat);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception&) {
      // The message names the set that refuses the certificate, in place of the provider's own
      // error text.
      throw Exception(
          Format(FrameAS_DelegationAuthentification_RS_CertificatNeConvientPas_S.Texte(), {fournisseur->GetNom()}));
    }
  }
  // Reached only when each active set has accepted the certificate.
  FModele->AffecterCertificat(ACertificat);
  EditObjetCertificat->setText(THlpCertificat::ObjetDeCertificat(ACertificat.get()));
}

void TFrameASDelegationAuthentification::btnGestionCertificatClick() {
  try {
    IPtr<ICertificat> certificat;
    // When set, this function replaces the choice in the certificate store. Either way, no
    // certificate chosen means no change.
    if (ChoisirCertificat)
      certificat = ChoisirCertificat();
    else
      certificat = ChoisirCertificatDansMagasin(OuvrirMagasinCertificats(u"MY"_s, true).get(), this);
    if (!certificat) return;
    AffecterCertificatChoisi(certificat);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
  }
}

// An administrator gets the import wizard in this process; another user gets this same program
// started again with elevated rights and the argument IMPORT_CERTIFICAT. Neither path assigns the
// imported certificate to the page: it still has to be chosen with the other button.
void TFrameASDelegationAuthentification::btnImporterCertificatClick() {
  if (EstAdministrateurWindows()) {
    ImporterCertificatAvecAssistant(this, FrameAS_DelegationAuthentification_RS_ImportCertificats.Texte(),
                                    OuvrirMagasinCertificats(u"MY"_s, true).get(), true);
    return;
  }
  // An elevation service registered by the application comes first; pkexec is the fallback.
  IPtr<IExecuteurElevation> executeur = TSingletonDictionnaireExtensions::Get<IExecuteurElevation>(true);
  if (!executeur) executeur = IPtr<IExecuteurElevation>(CreerInterface<TExecuteurPkexec>().get());
  const QString programme = QCoreApplication::applicationFilePath();
  // Only a negative result counts as a failure to start and is reported with the program's path;
  // any other return value is ignored.
  if (executeur->Executer(programme, {u"IMPORT_CERTIFICAT"_s}, {}, FAttente) < 0)
    throw Exception(Format(ProcessusExterne_RS_LancementImpossible_SDS.Texte(), {programme, -1, QString()}));
}

// Converts the list's selection, given as display positions, into the row number of the first
// selected set. Protocol rows are passed over, so selecting only a protocol gives 0, as does an
// empty selection.
uint32_t TFrameASDelegationAuthentification::ArticleSelectionne() const {
  if (!ListeParametresDelegations) return 0;
  for (const int32_t ligne : ListeParametresDelegations->GetLignesSelectionnees())
    if (ligne >= 0 && ligne < FLignes.size() && !FLignes[ligne].EstProtocole()) return FLignes[ligne].FNumero;
  return 0;
}

QString TFrameASDelegationAuthentification::TexteConfianceMetadata(uint32_t AArticle) const {
  const QList<TypeAffParametreDelegation>& articles = FTable.Articles();
  const TypeAffParametreDelegation* ligne =
      AArticle >= 1 && AArticle <= static_cast<uint32_t>(articles.size()) ? &articles[AArticle - 1] : nullptr;
  // Only SAML and WS-Federation sets have metadata to trust. For anything else, including number
  // 0, the text invites the user to choose a set, and the model is not asked.
  if (!FModele || !ligne || ligne->EstProtocole() || (ligne->FProtocole != daSAML && ligne->FProtocole != daWsFed))
    return FrameAS_DelegationAuthentification_RS_ChoisirJeuMetadata.Texte();
  const std::optional<TypeConfianceMetadataDelegation> confiance = FModele->ConfianceMetadata(ligne->FIdParametres);
  if (!confiance) return Format(FrameAS_DelegationAuthentification_RS_ConfianceNonConservee_S.Texte(), {ligne->FNom});
  QStringList textes;
  // Each certificate has its own try, so an unreadable one costs its own line and not the whole
  // text. Two certificates, the second unreadable, and a non-empty state give three lines: a
  // description, the unreadable notice, the state.
  for (const TypeCertificatMetadata& certificat : confiance->Certificats) try {
      textes << Format(FrameAS_DelegationAuthentification_RS_CertificatConfiance_SS.Texte(),
                       {ligne->FNom, DescriptionCertificatMetadata(ChargerCertificatDer(certificat.Encodage).get())});
    } catch (const Exception&) {
      textes << ConfianceMetadata_RS_CertificatIllisible.Texte();
    }
  if (textes.isEmpty())
    textes << Format(FrameAS_DelegationAuthentification_RS_AucunCertificatConfiance_S.Texte(), {ligne->FNom});
  if (!confiance->EtatAuthentification.isEmpty()) textes << confiance->EtatAuthentification;
  return textes.join(u"\n"_s);
}

void TFrameASDelegationAuthentification::ApprouverCertificatMetadata(uint32_t AArticle,
                                                                      const IPtr<ICertificat>& ACertificat) {
  const TypeAffParametreDelegation* ligne = FTable.Article(AArticle);
  if (!FModele || !ACertificat || !ligne || (ligne->FProtocole != daSAML && ligne->FProtocole != daWsFed)) return;
  // Copied before the question, because a refresh during the message box can invalidate the row
  // pointer.
  const TGUID id = ligne->FIdParametres;
  // The question shows the certificate's description next to the set's name, so the user can
  // compare it before approving.
  const QString question = Format(FrameAS_DelegationAuthentification_RS_ConfirmerApprobation_SS.Texte(),
                                  {DescriptionCertificatMetadata(ACertificat.get()), ligne->FNom});
  if (MessageConfirmation(Confirmation(question), QString()) != mrYes) return;
  FModele->ApprouverCertificatMetadata(id, ACertificat);
  // The set is the same as before, so only the forced reading makes the new approval appear.
  AfficherConfianceMetadata(true);
}

void TFrameASDelegationAuthentification::AfficherConfianceMetadata(bool ARelire) {
  // The host can report a selection while the constructor is still building the page, after the
  // sets list but before this label.
  if (!LabelConfianceMetadata) return;
  const uint32_t article = ArticleSelectionne();
  const TypeAffParametreDelegation* ligne = article ? FTable.Article(article) : nullptr;
  // Empty when no set is selected. The kept text is then not used, and TexteConfianceMetadata
  // returns its invitation without asking the server.
  const std::optional<TGUID> id = ligne ? std::optional<TGUID>(ligne->FIdParametres) : std::nullopt;
  // Run by the server's refreshes too, which show what was read for the same set: they ask nothing. A server that
  // does not answer is said in the label, not raised, and asked again at the next refresh.
  QString texte;
  if (!ARelire && id && FIdConfianceLue == id) {
    texte = FTexteConfianceLue;
  } else {
    // The kept text is forgotten before the call and recorded again only after it succeeds. An
    // error text is thus shown but not kept, which is what makes the next refresh ask again.
    FIdConfianceLue.reset();
    // A count and not a flag: the wait runs the event loop, so a refresh can enter this method
    // again before the first call has returned.
    ++FAppelsEnCours;
    // Lowers the count on every way out, the rethrown EAbort included. A count left above zero
    // would make ExecuterHorsAttente postpone the page's windows for ever.
    struct TFinAppel {
      int& Appels;
      ~TFinAppel() { --Appels; }
    } finAppel{FAppelsEnCours};
    try {
      texte = TexteConfianceMetadata(article);
      FIdConfianceLue = id;
      FTexteConfianceLue = texte;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      texte = TexteErreurUtilisateur(e);
    }
  }
  LabelConfianceMetadata->SetCaption(texte);
  btnApprouverCertificatMetadata->setEnabled(ligne && (ligne->FProtocole == daSAML || ligne->FProtocole == daWsFed));
}

void TFrameASDelegationAuthentification::btnApprouverCertificatMetadataClick() {
  try {
    const uint32_t article = ArticleSelectionne();
    // Without a selected set there is nothing to approve for, so no file is asked for.
    if (!article) return;
    QString fichier;
    if (ChoisirFichierCertificatMetadata)
      fichier = ChoisirFichierCertificatMetadata();
    else if (!TQzDialogueFichiers::ChoisirFichier(fichier, u"|*.pem;*.crt;*.cer;*.der"_s, u"pem"_s, QString(),
                                                  FrameAS_DelegationAuthentification_RS_ApprouverCertificatMetadata.Texte(),
                                                  QString(), {}, this))
      return;
    if (fichier.isEmpty()) return;
    QFile lu(fichier);
    // Reads at most 1,048,576 bytes, which keeps a huge file chosen by mistake out of memory. A
    // file that cannot be opened gives an empty array, treated below like other content without a
    // PEM header.
    const QByteArray octets = lu.open(QIODevice::ReadOnly) ? lu.read(1 << 20) : QByteArray();
    IPtr<ICertificat> certificat;
    try {
      // The content decides, not the extension, since .crt and .cer files exist in both forms: a
      // "-----BEGIN" marker means PEM, anything else is tried as DER.
      certificat = octets.contains("-----BEGIN") ? ChargerCertificatPem(octets) : ChargerCertificatDer(octets);
    } catch (const Exception&) {
      // Replaces the loader's technical error with a text meant for the user, shown by the handler
      // at the end of this method.
      throw Exception(FrameAS_DelegationAuthentification_RS_CertificatIllisible.Texte());
    }
    ApprouverCertificatMetadata(article, certificat);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MessageAlerteAvecTitre(TexteErreurUtilisateur(e), QString());
  }
}

QString TFrameASDelegationAuthentification::FicheAideCertificat() const {
  // The remote server's page hides the certificate's buttons: its sheet names none.
  return QString::fromLatin1(FServeur && FServeur->EstLocal() ? FicheAideCertificatDelegation
                                                               : FicheAideCertificatDelegationDistant);
}

void TFrameASDelegationAuthentification::btnAideCertificatClick() {
  if (FMonsieurFiche) FMonsieurFiche->AfficherFiche(FicheAideCertificat());
}

// ---- The family's frame ----

TFrameDelegationAuthentificationBvk::TFrameDelegationAuthentificationBvk(
    QWidget* AProprietaire, TGestionServeurAdministre* AServeur, const IPtr<IAttente>& AAttente,
    const IPtr<IMonsieurFiche>& AMonsieurFiche, const IPtr<IGestionCacheImages>& ACacheImages,
    const QList<TypeModeDeLogin>& AModesDeLogin, const QList<TypeOrdinalEspace>& AEspaces, const QString& APreface,
    const QString& AExplication)
    : TFrameASDelegationAuthentification(AProprietaire, AServeur, AAttente, AMonsieurFiche, ACacheImages,
                                         AModesDeLogin, AEspaces, APreface, AExplication) {
  // Called here and not in the base constructor, because an override such as GetNomModeDeLogin
  // cannot be reached while the base part is still being built.
  Construire();
}

QString TFrameDelegationAuthentificationBvk::GetNomModeDeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case ML_ModeAdministratif: return FrameDelegationAuthentificationBvk_RS_ModeAdministratif.Texte();
    case ML_ModeEnseignant: return FrameDelegationAuthentificationBvk_RS_ModeEnseignant.Texte();
    case ML_VieScolaire: return FrameDelegationAuthentificationBvk_RS_ModeVieScolaire.Texte();
  }
  // Construire asks a name for each login mode it was given, so an unlisted mode makes the
  // creation of the page fail. A new mode needs its case above first.
  throw Exception(FrameDelegationAuthentificationBvk_RS_ModeLoginInconnu.Texte());
}

// Only keeps the arguments; the page itself is built at each call of CreerFrame.
TInstanciateurFrameASDelegationAuthentificationBravik::TInstanciateurFrameASDelegationAuthentificationBravik(
    TGestionServeurAdministre* AServeur, const IPtr<IAttente>& AAttente, const IPtr<IMonsieurFiche>& AMonsieurFiche,
    const IPtr<IGestionCacheImages>& ACacheImages, const QList<TypeModeDeLogin>& AModesDeLogin,
    const QString& APreface, const QString& AExplication)
    : TInstanciateurFrameAS(AServeur),
      FServeur(AServeur),
      FAttente(AAttente),
      FMonsieurFiche(AMonsieurFiche),
      FCacheImages(ACacheImages),
      FModesDeLogin(AModesDeLogin),
      FPreface(APreface),
      FExplication(AExplication) {}

QWidget* TInstanciateurFrameASDelegationAuthentificationBravik::CreerFrame(QWidget* AOwner) {
  // The empty list means no spaces: this page's assignments have login modes only. The owner
  // passed on becomes the page's parent widget.
  return new TFrameDelegationAuthentificationBvk(AOwner, FServeur, FAttente, FMonsieurFiche, FCacheImages,
                                                 FModesDeLogin, {}, FPreface, FExplication);
}
