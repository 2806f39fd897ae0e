/*
 * Runs a selection list inside a dialog and returns what the user chose. An Executer method fills
 * the list, then Afficher shows the dialog and waits in a local event loop until a result is set,
 * the window disappears or the application stops. The list reports back through the container
 * interface: its state drives the buttons, its validation closes the dialog and its size requests
 * resize it. FSansEvenements counts the stretches in which the code's own resizing must not
 * trigger the resize handlers. A protected rectangle, when given, decides the first placement
 * beside it.
 */
#include "Dialogues/ListeSelec/QzSelec.h"

#include "Application/BoucleModale.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSkinListe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QStyle>
#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr int32_t MargeSelec = 3;
constexpr int32_t HauteurPanelBoutonsSelec = 22;
// Gap left between the protected rectangle and the dialog, on whichever side it ends up.
constexpr int32_t EcartRectProtegeSelec = 5;

// Lengths of the dialog's frame before scaling: the buttons and the client area of its form.
constexpr int32_t LargeurBoutonSelec = 69;
constexpr int32_t LargeurBoutonCustomSelec = 73;
constexpr int32_t LargeurClientSelec = 249;
constexpr int32_t HauteurClientSelec = 239;

// Screen rectangle of a control, with Right and Bottom just past its last pixel, the form in which
// the placement code compares it with a work area.
TRect BornesEcranSelec(const QWidget* AControle) {
  const QPoint origine = AControle->mapToGlobal(QPoint(0, 0));
  return TRect{origine.x(), origine.y(), origine.x() + AControle->width(), origine.y() + AControle->height()};
}

TQzButton* CreerBoutonSelec(QWidget* AParent, const char* ANom, int32_t ALargeur) {
  auto* bouton = new TQzButton(AParent);
  bouton->setObjectName(QString::fromLatin1(ANom));
  bouton->setAutoDefault(false);
  bouton->SetAutoSize(false);
  bouton->resize(ALargeur, HauteurPanelBoutonsSelec);
  return bouton;
}

// Detaches the resize and fitting handlers for the life of the guard.
class TSansEvenementsSelec {
 public:
  // A count rather than a flag, so guards may nest. resizeEvent and AjusterAuPlanDeTravail return
  // at once while it is above 0.
  explicit TSansEvenementsSelec(int32_t& ACompteur) : FCompteur(ACompteur) { ++FCompteur; }
  ~TSansEvenementsSelec() { --FCompteur; }
  TSansEvenementsSelec(const TSansEvenementsSelec&) = delete;
  TSansEvenementsSelec& operator=(const TSansEvenementsSelec&) = delete;

 private:
  // A reference to the dialog's own counter, which must therefore outlive the guard.
  int32_t& FCompteur;
};

}  // namespace

// Tries the spot below and to the right of the rectangle, then pulls the dialog back by what
// passes the zone. With ARect ending at (700, 50), a 200 x 100 dialog and a zone of 800 x 600, x
// starts at 705, ox is 105 and x becomes 600; y stays 55, so the dialog still clears the rectangle
// from below.
TRect BornesHorsRectProtegeSelec(const TRect& ARect, int32_t ALargeur, int32_t AHauteur, const TRect& AZone) {
  int32_t x = ARect.Right + EcartRectProtegeSelec, y = ARect.Bottom + EcartRectProtegeSelec;
  int32_t hauteur = AHauteur;
  const int32_t ox = x + ALargeur - AZone.Right, oy = y + AHauteur - AZone.Bottom;
  if (ox >= 1 && oy <= 0) {
    x -= ox;
  } else if (ox < 1 && oy > 0) {
    // Past the bottom alone, the dialog slides up; it remains to the right of the rectangle, so
    // the two do not meet.
    y -= oy;
  } else if (ox >= 1 && oy > 0) {
    // Both edges passed: the dialog goes beside the rectangle along its longer side.
    if (ALargeur > AHauteur) {
      x = std::max(AZone.Left, ARect.Left - ALargeur - EcartRectProtegeSelec);
      y -= oy;
    } else {
      y = std::max(AZone.Top, ARect.Top - AHauteur - EcartRectProtegeSelec);
      x -= ox;
    }
  }
  if (y < AZone.Top) {
    // What rises above the zone is cut from the height, so the bottom edge holds: y = -30 with a
    // height of 100 gives y = 0 and a height of 70. The height does not go under 20.
    hauteur = std::max(20, hauteur + y - AZone.Top);
    y = AZone.Top;
  }
  return TRect{x, y, x + ALargeur, y + hauteur};
}

// ---- Creation and destruction

TQzSelec::TQzSelec(const QString& ATitre, QWidget* AControleProtege)
    : TQzSelec(FicheActive(nullptr), ATitre, AControleProtege ? BornesEcranSelec(AControleProtege) : TRect{}) {}

// Same dialog as with a protected control, but the rectangle comes straight from the caller, in
// screen coordinates.
TQzSelec* TQzSelec::CreateAvecRect(const QString& ATitre, const TRect& ARectProtege) {
  return new TQzSelec(FicheActive(nullptr), ATitre, ARectProtege);
}

// Builds the buttons, the main panel and the list in that order, then lays them out. An empty
// protected rectangle is normalised to TRect{}, so RectVide alone tells whether a place has to be
// respected.
TQzSelec::TQzSelec(QWidget* AOwner, const QString& ATitre, const TRect& ARectProtege)
    : TQzSkinForm(AOwner, 1), FRectProtege(RectVide(ARectProtege) ? TRect{} : ARectProtege) {
  setObjectName(QStringLiteral("QzSelec"));
  setWindowTitle(ATitre);
  SetPosition(TPosition::poDesigned);
  PanelBoutons = new QWidget(this);
  PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
  BoutonCustom = CreerBoutonSelec(PanelBoutons, "BoutonCustom", LargeurBoutonCustomSelec);
  BoutonFermer = CreerBoutonSelec(PanelBoutons, "BoutonFermer", LargeurBoutonSelec);
  BoutonValider = CreerBoutonSelec(PanelBoutons, "BoutonValider", LargeurBoutonSelec);
  BoutonAide = new TQzFlatBoutonImage(PanelBoutons);
  BoutonAide->setObjectName(QStringLiteral("BoutonAide"));
  BoutonAide->resize(20, HauteurPanelBoutonsSelec);
  BoutonAide->hide();
  BoutonFermer->SetCaption(QzSelec_RS_Annuler);
  BoutonValider->SetCaption(QzSelec_RS_Valider);
  BoutonValider->setEnabled(false);
  BoutonCustom->hide();
  setTabOrder(BoutonCustom, BoutonFermer);
  setTabOrder(BoutonFermer, BoutonValider);
  setTabOrder(BoutonValider, BoutonAide);
  // The dialog is the context object of these connections, so Qt drops them when it is destroyed.
  QObject::connect(BoutonValider, &QPushButton::clicked, this, [this] { BoutonValiderClick(); });
  QObject::connect(BoutonFermer, &QPushButton::clicked, this, [this] { BoutonFermerClick(); });
  QObject::connect(BoutonCustom, &QPushButton::clicked, this, [this] { BoutonCustomClick(); });
  PanelPrincipal = new TQzSkinPanel(this);
  PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  FListe = TListeSelec::CreateDansSelec(PanelPrincipal, IPtr<IContainerListeSelec>(this));
  {
    const TSansEvenementsSelec sans(FSansEvenements);
    resize(LargeurClientSelec, HauteurClientSelec);
    // The width is fitted to the two standard buttons, the custom one being hidden; the minimum
    // size set next may widen it again.
    SetTailleClient(LargeurBoutons() + TailleSupplementaire().width(), ClientHeight());
  }
  setMinimumSize(165, 50);
  Disposer();
  if (!RectVide(FRectProtege))
    move(FRectProtege.Right + EcartRectProtegeSelec, FRectProtege.Bottom + EcartRectProtegeSelec);
}

TQzSelec::~TQzSelec() {
  // Freed while its wait runs (its owner went): the wait ends as a cancellation.
  if (FBoucle) FBoucle->exit(0);
  // The additional control is the caller's: it is given back rather than freed with the dialog.
  if (FControleAdditionnel && FControleAdditionnel->parentWidget() == this) {
    FControleAdditionnel->hide();
    FControleAdditionnel->setParent(nullptr);
  }
  if (FOptions.Contient(TypeOptionSelec::cSelecDetruireContenu)) {
    // The contents are detached before being deleted, so the list does not hold a dangling pointer
    // while it is destroyed in its turn.
    TContenuSelec* contenu = FListe->Contenu();
    FListe->DetacherContenu();
    delete contenu;
  }
  // Deleted by hand ahead of the panels that Qt frees later, while the dialog's members still
  // exist. The null pointer is what AjusterAuPlanDeTravail tests.
  delete FListe;
  FListe = nullptr;
}

HRESULT TQzSelec::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (AIid != IContainerListeSelec::IID && AIid != IInterface::IID) return E_NOINTERFACE;
  *AObjet = static_cast<IContainerListeSelec*>(this);
  return S_OK;
}

// ---- What the list tells

void TQzSelec::SurChangementSelection(const IPtr<IListeSelec>& AListe) {
  BoutonValider->setEnabled(AListe && AListe->EstValidable());
}

// An abort or a success closes the dialog with the matching result; another state leaves it open.
void TQzSelec::SurEtatValidation(const IPtr<IListeSelec>&, TypeEtatValidation AEtat) {
  // The single "Fermer" button validates before closing with its own result.
  if (FValidationAvantFermeture) return;
  if (AEtat == TypeEtatValidation::cValidationAbort)
    Fermer(mrAbortSelec);
  else if (AEtat == TypeEtatValidation::cValidationOk)
    Fermer(mrOk);
}

void TQzSelec::SurModification(const IPtr<IListeSelec>&, int32_t, int32_t) {}

// While a cell is being edited the three buttons are off. Escape follows, since keyPressEvent
// looks at BoutonFermer before closing.
void TQzSelec::SurEdition(const IPtr<IListeSelec>& AListe, bool AEnCours) {
  BoutonCustom->setEnabled(!AEnCours);
  BoutonFermer->setEnabled(!AEnCours);
  BoutonValider->setEnabled(!AEnCours && AListe && AListe->EstValidable());
}

// Applies the size the list asks for. The width covers at least the buttons, unless the options
// freeze it, and a wider control above or below the list imposes its own. Before the dialog shows,
// the width is just remembered in FLargeurDemandee, for AjusterTaille to use.
void TQzSelec::SurDemandeDimensions(const IPtr<IListeSelec>&, int32_t ALargeur, int32_t AHauteur) {
  int32_t largeur = FOptions.Contient(TypeOptionSelec::cSelecSansAdapterLargeur)
                        ? FListe->width()
                        : std::max(ALargeur, LargeurBoutons());
  const bool controleDessus = FAlignControle == TAlign::alTop || FAlignControle == TAlign::alBottom;
  if (controleDessus && FLargeurControle > ALargeur) largeur = FLargeurControle;
  const int32_t hauteurAvant = FListe->height();
  int32_t hauteur = AHauteur;
  if (FOptions.Contient(TypeOptionSelec::cSelecSansAdapterHauteur))
    hauteur = hauteurAvant;
  else if (FRempli)
    hauteur = std::max(hauteur, hauteurAvant);
  FListe->resize(largeur, hauteur);
  if (isVisible()) Redimensionner(largeur, hauteur, hauteurAvant);
  FLargeurDemandee = largeur;
  // An empty list gives way to the panel when the panel has a caption to show.
  FListe->setVisible(NbLignes() > 0 || PanelPrincipal->Caption().isEmpty());
}

// ---- Settings

void TQzSelec::SetActionCustom(const QString& ACaption, TypeActionCustom AAction) {
  // An empty caption hides the button, and the layout is redone because the buttons beside it
  // shift.
  BoutonCustom->SetCaption(ACaption);
  BoutonCustom->setVisible(!ACaption.isEmpty());
  FActionCustom = std::move(AAction);
  Disposer();
}

// The control becomes a child of the dialog until the destructor gives it back. Measuring comes
// before the layout, which changes the control's size.
void TQzSelec::SetControleAdditionnel(QWidget* AControle, TAlign AAlign, bool AMesurer) {
  FControleAdditionnel = AControle;
  FAlignControle = AControle ? AAlign : TAlign::alNone;
  if (AControle) AControle->setParent(this);
  if (AMesurer && AControle) MesurerControle();
  Disposer();
}

// Works out the room the control takes beyond the list. A control of 100 x 20 above or below adds
// 20 + 6 = 26 to the height; on the left or right it adds 106 to the width and gives the list a
// minimum height of 20.
void TQzSelec::MesurerControle() {
  FLargeurSupplementaire = 0;
  FHauteurSupplementaire = 0;
  if (!FControleAdditionnel) return;
  FLargeurControle = FControleAdditionnel->width();
  FHauteurControle = FControleAdditionnel->height();
  if (FAlignControle == TAlign::alTop || FAlignControle == TAlign::alBottom)
    FHauteurSupplementaire = FHauteurControle + 2 * MargeSelec;
  else if (FAlignControle == TAlign::alLeft || FAlignControle == TAlign::alRight) {
    FLargeurSupplementaire = FLargeurControle + 2 * MargeSelec;
    // The list beside the control is at least as high as it.
    FListe->SetHauteurMin(FHauteurControle);
    return;
  }
  FListe->SetHauteurMin(FListe->HauteurMin());
}

// ---- Running

int32_t TQzSelec::Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe) {
  // Lowered before filling, so the size requests made meanwhile are not held to the height of an
  // earlier run.
  FRempli = false;
  FOptions = AOptions;
  if (FOptions.Contient(TypeOptionSelec::cSelecAutodetruire)) setAttribute(Qt::WA_DeleteOnClose);
  SetResizeable(FOptions.Contient(TypeOptionSelec::cSelecResizeable));
  if (FListe->SetContenu(AContenu, AOptionsListe)) {
    FRempli = true;
    return Afficher();
  }
  // Set before close(), because closeEvent would turn a missing result into a cancellation.
  FModalResult = mrAbortSelec;
  close();
  return mrAbortSelec;
}

// Returns the first checked row, or AValeurAnnulation when nothing was chosen. Self-destruction is
// taken out of the options because the list is read after the wait, and staying open on focus loss
// is taken out too.
int32_t TQzSelec::ExecuterSimple(TContenuSelecSimple* AContenu, int32_t ANbLignes, int32_t ALigneChoisie,
                                 int32_t AValeurAnnulation, TypeOptionsSelec AOptions,
                                 TypeOptionsListeSelec AOptionsListe, int32_t ALargeurMin) {
  FOptions = AOptions;
  FOptions.Exclure(TypeOptionSelec::cSelecResterSurPerteFocus);
  FOptions.Exclure(TypeOptionSelec::cSelecAutodetruire);
  const int32_t largeur = std::max(FListe->TailleVoulue().width(), ClientWidth() - TailleSupplementaire().width());
  FListe->SetContenuSimple(AContenu, ANbLignes, ALigneChoisie, AOptionsListe, largeur);
  if (FListe->RangsColonnes().size() == 1) {
    // A single column is at least as wide as the dialog's caption in bold beside its icon.
    QFont gras = font();
    gras.setBold(true);
    const int32_t titre = QFontMetrics(gras).horizontalAdvance(windowTitle()) +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          style()->pixelMetric(QStyle::PM_LargeIconSize);
    // The widest of the three wins: a minimum of 120, a column of 90 and a caption needing 150
    // give 150.
    const int32_t colonne = std::max({ALargeurMin, FListe->LargeurColonne(0), titre});
    FListe->DefinirColonnes({0}, {colonne});
    const TSansEvenementsSelec sans(FSansEvenements);
    SetTailleClient(colonne + FListe->LargeurFixe() + TailleSupplementaire().width(), ClientHeight());
    // Without this, AjusterTaille could start from the narrower width that the list asked for
    // earlier.
    FLargeurDemandee = std::max(FLargeurDemandee, colonne + FListe->LargeurFixe());
  }
  SetResizeable(FOptions.Contient(TypeOptionSelec::cSelecResizeable));
  FRempli = true;
  const QPointer<TQzSelec> moi(this);
  const int32_t resultat = Afficher();
  // A callback of the wait may have freed the dialog.
  if (!moi) return AValeurAnnulation;
  const std::vector<int32_t> choisies = FListe->GetLignesCochees();
  // An abort (the program's stop, the list emptied or refusing) is no choice either: the row chosen beforehand
  // would otherwise come back as if the user had chosen it.
  if (resultat == mrCancel || resultat == mrAbortSelec || choisies.empty()) return AValeurAnnulation;
  return choisies.front();
}

// Returns the checked rows in ascending order, whatever order the list gives them in. An empty
// result is ambiguous on its own: AModalResult tells a cancellation from a validation with nothing
// checked.
std::vector<int32_t> TQzSelec::ExecuterEnumeration(TContenuSelec* AContenu, int32_t ANbLignes,
                                                   std::span<const int32_t> ALignesCochees, int32_t& AModalResult,
                                                   TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe) {
  FOptions = AOptions;
  FOptions.Exclure(TypeOptionSelec::cSelecResterSurPerteFocus);
  FOptions.Exclure(TypeOptionSelec::cSelecAutodetruire);
  const int32_t largeur = std::max(FListe->TailleVoulue().width(), ClientWidth() - TailleSupplementaire().width());
  FListe->SetContenuEnumeration(AContenu, ANbLignes, ALignesCochees, AOptionsListe, largeur);
  SetResizeable(FOptions.Contient(TypeOptionSelec::cSelecResizeable));
  FRempli = true;
  const QPointer<TQzSelec> moi(this);
  AModalResult = Afficher();
  if (!moi || AModalResult == mrCancel || AModalResult == mrAbortSelec) return {};
  std::vector<int32_t> cochees = FListe->GetLignesCochees();
  std::sort(cochees.begin(), cochees.end());
  return cochees;
}

// Shows the dialog and returns its result. A dialog that is neither modal nor kept by its caller
// returns 0 at once; the other cases wait here, modal or not.
int32_t TQzSelec::Afficher() {
  FModalResult = mrNone;
  const bool modale = FOptions.Contient(TypeOptionSelec::cSelecModale);
  if (!modale) {
    show();
    if (FOptions.Contient(TypeOptionSelec::cSelecAutodetruire)) return 0;
  } else {
    setWindowModality(Qt::ApplicationModal);
    show();
  }
  // Waits for a result, not message by message: the loop ends when one is set or when the application stops.
  const QPointer<TQzSelec> moi(this);
  QEventLoop boucle;
  // Lets Fermer, closeEvent, hideEvent and the destructor end the wait. The loop is local, so the
  // pointer must not outlive this call.
  FBoucle = &boucle;
  bool quitte = false;
  const QMetaObject::Connection arret = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                                         &boucle, [&quitte] { quitte = true; });
  // The peers' calls are served meanwhile; the program's end asked (a stop signal) ends the wait too.
  if (FModalResult == mrNone && isVisible())
    ExecuterBoucleModale(boucle,
                         [&] { return quitte || !moi || moi->FModalResult != mrNone || !moi->isVisible(); });
  QObject::disconnect(arret);
  if (!moi) return quitte ? mrAbortSelec : mrCancel;
  // Cleared before the hide() below, whose hideEvent would otherwise call exit on a loop that has
  // finished.
  FBoucle = nullptr;
  // A loop left with no result while the dialog still shows: the application is stopping.
  if (FModalResult == mrNone) FModalResult = quitte || isVisible() ? mrAbortSelec : mrCancel;
  // Put back so that a later run without cSelecModale does not inherit the modality.
  if (modale) setWindowModality(Qt::NonModal);
  if (isVisible()) hide();
  return FModalResult;
}

// The result is stored first, since closing without one counts as a cancellation. A modal dialog
// is merely hidden; the others are closed, and Qt defers the deletion asked by WA_DeleteOnClose,
// so FBoucle can still be read afterwards.
void TQzSelec::Fermer(int32_t AModalResult) {
  FModalResult = AModalResult;
  if (FOptions.Contient(TypeOptionSelec::cSelecModale))
    hide();
  else
    close();
  if (FBoucle) FBoucle->exit(0);
}

// ---- Buttons

bool TQzSelec::BoutonUnique() const { return BoutonValider->isHidden(); }

// Does not close by itself: the list answers through SurEtatValidation, which does.
void TQzSelec::BoutonValiderClick() { FListe->Valider(); }

// With BoutonValider hidden, this button also validates what the list holds, except in pure
// edition. The dialog then closes with mrCancel, whatever the validation gave.
void TQzSelec::BoutonFermerClick() {
  if (!FListe->GetOptions().Contient(TypeOptionListeSelec::cSelecEditionPure) && BoutonUnique()) {
    FValidationAvantFermeture = true;
    try {
      FListe->Valider();
    } catch (...) {
      // Left up after an exception, the flag would make SurEtatValidation ignore later
      // validations.
      FValidationAvantFermeture = false;
      throw;
    }
    FValidationAvantFermeture = false;
  }
  Fermer(mrCancel);
}

void TQzSelec::BoutonCustomClick() {
  if (!FActionCustom) return;
  // QRect's right and bottom are inclusive, hence the + 1 below: a list 100 wide has right() = 99
  // and is passed as 100.
  const QRect client = FListe->ListeChoix->rect();
  const TypeResultatActionCustom resultat =
      FActionCustom(TRect{client.left(), client.top(), client.right() + 1, client.bottom() + 1});
  if (resultat == TypeResultatActionCustom::cActionNeutre) return;
  // A neutral action has already returned; the other results reload the list, and a failed reload
  // or an empty list closes the dialog as an abort.
  if (!FListe->Actualiser(resultat == TypeResultatActionCustom::cActionMajGarderSelection) || NbLignes() == 0)
    Fermer(mrAbortSelec);
}

// ---- Sizes

int32_t TQzSelec::LargeurBoutons() const {
  // At their initial sizes this is 69 + 69 + 3 = 141, and 141 + 73 + 3 = 217 with the custom
  // button. isHidden is used because it also answers properly before the dialog is shown, when
  // isVisible would be false.
  int32_t largeur = BoutonFermer->width() + BoutonValider->width() + MargeSelec;
  if (!BoutonCustom->isHidden()) largeur += BoutonCustom->width() + MargeSelec;
  return largeur;
}

// What the client area needs around the list. With the buttons and no control it is 6 by 6 + 28 =
// 34, so a list of 200 x 100 needs 206 x 134. Disposer takes off the same margins, and the two
// must change together.
QSize TQzSelec::TailleSupplementaire() const {
  int32_t hauteur = FHauteurSupplementaire + 2 * MargeSelec;
  if (!PanelBoutons->isHidden()) hauteur += HauteurPanelBoutonsSelec + 2 * MargeSelec;
  return QSize(FLargeurSupplementaire + 2 * MargeSelec, hauteur);
}

// Window width that does not belong to the list: the form's frame plus the margins and a control
// at the side.
int32_t TQzSelec::LargeurCadre() const { return Largeur() - ClientWidth() + TailleSupplementaire().width(); }

int32_t TQzSelec::HauteurCadre() const { return Hauteur() - ClientHeight() + TailleSupplementaire().height(); }

int32_t TQzSelec::NbLignes() const { return FListe->Contenu() ? FListe->Coches().GetNbLignes() : 0; }

void TQzSelec::SetTailleClient(int32_t ALargeur, int32_t AHauteur) {
  // resize works on the outer size, so the frame's share, outer minus client, is added.
  resize(ALargeur + Largeur() - ClientWidth(), AHauteur + Hauteur() - ClientHeight());
}

void TQzSelec::Redimensionner(int32_t ALargeur, int32_t AHauteur, int32_t AHauteurMin) {
  {
    // The guard ends with this block on purpose: AjusterAuPlanDeTravail returns at once while the
    // count is above 0.
    const TSansEvenementsSelec sans(FSansEvenements);
    const QSize supplement = TailleSupplementaire();
    SetTailleClient(ALargeur + supplement.width(), AHauteur + supplement.height());
    Disposer();
  }
  AjusterAuPlanDeTravail(AHauteurMin);
}

void TQzSelec::AjusterTaille(bool AMesurer, bool AGarderHauteur) {
  // Read before measuring, which may change the list's minimum height. It is the height below
  // which the work area adjustment does not shrink the list.
  const int32_t hauteurMin = FListe->height();
  if (AMesurer) MesurerControle();
  const int32_t largeur =
      FOptions.Contient(TypeOptionSelec::cSelecSansAdapterLargeur) ? FListe->width() : FLargeurDemandee;
  const int32_t hauteur = AGarderHauteur || FOptions.Contient(TypeOptionSelec::cSelecSansAdapterHauteur)
                              ? FListe->height()
                              : FListe->TailleVoulue().height();
  Redimensionner(std::max(largeur, FListe->width()), hauteur, hauteurMin);
}

// The panels and the additional control in the client area: the buttons at the bottom, the control on its side,
// the list in the rest.
void TQzSelec::Disposer() {
  // The layout may be asked for before the constructor has created the panel.
  if (!PanelPrincipal) return;
  const int32_t largeur = ClientWidth(), hauteur = ClientHeight();
  int32_t bas = hauteur;
  if (!PanelBoutons->isHidden()) {
    PanelBoutons->setGeometry(MargeSelec, hauteur - MargeSelec - HauteurPanelBoutonsSelec,
                              std::max(0, largeur - 2 * MargeSelec), HauteurPanelBoutonsSelec);
    bas = PanelBoutons->y() - MargeSelec;
    // Placed from right to left: BoutonValider at the edge, then BoutonFermer, BoutonCustom and
    // BoutonAide. A hidden button leaves no gap.
    int32_t droite = PanelBoutons->width();
    for (QWidget* bouton : {static_cast<QWidget*>(BoutonValider), static_cast<QWidget*>(BoutonFermer),
                            static_cast<QWidget*>(BoutonCustom), static_cast<QWidget*>(BoutonAide)}) {
      if (bouton->isHidden()) continue;
      droite -= bouton->width();
      bouton->move(droite, 0);
      droite -= MargeSelec;
    }
  }
  QRect zone(0, 0, largeur, bas);
  if (FControleAdditionnel && FAlignControle != TAlign::alNone) {
    QWidget* controle = FControleAdditionnel;
    switch (FAlignControle) {
      case TAlign::alTop:
        controle->setGeometry(MargeSelec, MargeSelec, largeur - 2 * MargeSelec, controle->height());
        // QRect::bottom() is the last row inside. A control 20 high placed at 3 has bottom 22, so
        // the zone starts at 22 + 1 + 3 = 26.
        zone.setTop(controle->geometry().bottom() + 1 + MargeSelec);
        break;
      case TAlign::alBottom:
        controle->setGeometry(MargeSelec, bas - MargeSelec - controle->height(), largeur - 2 * MargeSelec,
                              controle->height());
        zone.setBottom(controle->y() - MargeSelec - 1);
        break;
      case TAlign::alLeft:
        controle->setGeometry(MargeSelec, MargeSelec, controle->width(), bas - 2 * MargeSelec);
        zone.setLeft(controle->geometry().right() + 1 + MargeSelec);
        break;
      case TAlign::alRight:
        controle->setGeometry(largeur - MargeSelec - controle->width(), MargeSelec, controle->width(),
                              bas - 2 * MargeSelec);
        zone.setRight(controle->x() - MargeSelec - 1);
        break;
      default:
        break;
    }
    // Needed because QWidget::setParent hides the widget it moves.
    controle->show();
  }
  PanelPrincipal->setGeometry(zone.adjusted(MargeSelec, MargeSelec, -MargeSelec, -MargeSelec));
  // Before filling and showing, the list keeps its own size, from which the dialog's size is then
  // computed.
  if (FRempli || isVisible()) FListe->setGeometry(0, 0, PanelPrincipal->width(), PanelPrincipal->height());
}

// A control above or below the list counts through its width, its height being already in
// HauteurCadre; at the side it is the reverse. The result does not go under the 165 x 50 set at
// construction.
void TQzSelec::AppliquerTailleMin() {
  const int32_t barre = FListe->PanelTri->isHidden() ? 0 : FListe->PanelTri->width();
  // The list keeps at least two rows in sight, as it does when it sizes itself.
  const int32_t hauteurMinListe = std::max(FListe->minimumHeight(), FListe->ListeChoix->HauteurPourNombreLignes(2));
  QSize minimum;
  if (FAlignControle == TAlign::alTop || FAlignControle == TAlign::alBottom)
    minimum = QSize(std::max({FLargeurControle, LargeurBoutons(), barre}) + LargeurCadre(),
                    hauteurMinListe + HauteurCadre());
  else
    minimum = QSize(std::max(LargeurBoutons(), barre) + LargeurCadre(),
                    std::max(FHauteurControle, hauteurMinListe) + HauteurCadre());
  setMinimumSize(minimum.expandedTo(QSize(165, 50)));
}

// ---- Placement

TRect TQzSelec::ZoneTravail() const {
  // The monitor comes from the protected rectangle first, then from the active form, and from the
  // dialog's own bounds as a last resort.
  if (!RectVide(FRectProtege)) return MoniteurDuRect(FRectProtege).ZoneTravail;
  if (const QWidget* active = FicheActive(this)) return MoniteurDuRect(BornesEcranSelec(active)).ZoneTravail;
  return MoniteurDuRect(Bornes()).ZoneTravail;
}

void TQzSelec::PlacerHorsRectProtege() {
  if (RectVide(FRectProtege)) return;
  const TSansEvenementsSelec sans(FSansEvenements);
  const TRect bornes = BornesHorsRectProtegeSelec(FRectProtege, Largeur(), Hauteur(), ZoneTravail());
  SetBounds(bornes.Left, bornes.Top, bornes.Width(), bornes.Height());
  // From here on AppliquerPosition and AjusterAZoneTravail leave the dialog where it has been put.
  FPlaceHorsRect = true;
  // The rectangle is used once: later sizes move the dialog from where it stands.
  FRectProtege = {};
  Disposer();
}

// Brings back a dialog whose bottom passes the work area. It acts once the dialog is visible and
// FRedimInstalle is set, which changeEvent does when a resizable dialog becomes active.
void TQzSelec::AjusterAuPlanDeTravail(int32_t AHauteurMin) {
  if (!isVisible() || !FRedimInstalle || FSansEvenements > 0 || !FListe) return;
  const TSansEvenementsSelec sans(FSansEvenements);
  const TRect zone = ZoneTravail();
  const int32_t depassement = Top() + Hauteur() - zone.Bottom;
  if (depassement > 0) {
    bool ajuste = false;
    if (FAjusteUneFois && FListe->height() - depassement >= AHauteurMin) {
      // Later requests give up rows of the list before moving the dialog.
      FListe->resize(FListe->width(), FListe->height() - depassement);
      SetTailleClient(ClientWidth(), FListe->height() + TailleSupplementaire().height());
      Disposer();
      ajuste = Top() + Hauteur() <= zone.Bottom;
    }
    if (!ajuste) {
      if (RectVide(FRectProtege))
        FRectProtege = TRect{Left() - 6, Top() - depassement - 6, Left() - 5, Top() - depassement - 5};
      --FSansEvenements;  // placing detaches the handlers on its own
      PlacerHorsRectProtege();
      ++FSansEvenements;
      // The placement may have cut the dialog's height, so the list takes what is left inside the
      // frame.
      const int32_t hauteurListe = Hauteur() - HauteurCadre();
      if (FListe->height() != hauteurListe) FListe->resize(FListe->width(), hauteurListe);
    }
  }
  FAjusteUneFois = true;
}

// Last settings before the dialog appears. The buttons are decided first because the layout skips
// hidden ones; the size comes next, then the minimum and the placement, which need the final size.
void TQzSelec::PreparerAffichage() {
  TQzSkinForm::PreparerAffichage();
  const TSansEvenementsSelec sans(FSansEvenements);
  BoutonValider->setEnabled(FListe->EstValidable());
  const TypeOptionsListeSelec options = FListe->GetOptions();
  // A list that colours no selection and offers neither checks nor these two ways of editing has
  // nothing to validate, so a single closing button remains.
  const bool sansEdition = options.Contient(TypeOptionListeSelec::cSelecSansColorierSelection) &&
                           !options.Contient(TypeOptionListeSelec::cSelecAvecCheck) &&
                           !options.Contient(TypeOptionListeSelec::cSelecEditableDoubleClic) &&
                           !options.Contient(TypeOptionListeSelec::cSelecEditableCrayon);
  if (sansEdition || FOptions.Contient(TypeOptionSelec::cSelecAvecBoutonFermer) ||
      options.Contient(TypeOptionListeSelec::cSelecEditionPure)) {
    BoutonValider->hide();
    BoutonFermer->SetCaption(QzSelec_RS_Fermer);
  }
  // 0 means that the list has not asked for a width yet.
  if (FLargeurDemandee == 0) FLargeurDemandee = FListe->width();
  AjusterTaille(true, false);
  AppliquerTailleMin();
  --FSansEvenements;
  PlacerHorsRectProtege();
  ++FSansEvenements;
}

void TQzSelec::AppliquerPosition() {
  // Beside its protected rectangle the dialog has its place; otherwise the form's own placement applies.
  if (!FPlaceHorsRect) TQzSkinForm::AppliquerPosition();
}

TypeAjustementsFiche TQzSelec::AjusterAZoneTravail() {
  // The dialog sizes itself to its list: the work area only moves it.
  if (FPlaceHorsRect || !isWindow()) return {};
  // Just the position is corrected; the size goes back unchanged to SetBounds.
  const QPoint position = PositionDansZone(Left(), Top(), Largeur(), Hauteur(), MoniteurDuRect(Bornes()).ZoneTravail);
  if (position != QPoint(Left(), Top())) SetBounds(position.x(), position.y(), Largeur(), Hauteur());
  return {};
}

// ---- Events

void TQzSelec::showEvent(QShowEvent* AEvenement) {
  TQzSkinForm::showEvent(AEvenement);
  // Gives the keyboard to the rows rather than to the first button in the tab order.
  if (FListe->ListeChoix->isVisible()) FListe->ListeChoix->setFocus();
}

// A refused close leaves the wait running. An accepted one with no result set, such as the title
// bar's button, counts as a cancellation.
void TQzSelec::closeEvent(QCloseEvent* AEvenement) {
  TQzSkinForm::closeEvent(AEvenement);
  if (!AEvenement->isAccepted()) return;
  if (FModalResult == mrNone) FModalResult = mrCancel;
  if (FBoucle) FBoucle->exit(0);
}

// Hiding the dialog by another route must end the wait too, or Afficher would go on waiting for an
// invisible window.
void TQzSelec::hideEvent(QHideEvent* AEvenement) {
  TQzSkinForm::hideEvent(AEvenement);
  if (FBoucle) FBoucle->exit(0);
}

void TQzSelec::changeEvent(QEvent* AEvenement) {
  TQzSkinForm::changeEvent(AEvenement);
  if (AEvenement->type() != QEvent::ActivationChange || !isVisible()) return;
  if (isActiveWindow()) {
    // Set on activation, so the resizing done while the dialog is being prepared is not taken for
    // the user's.
    if (Resizeable()) FRedimInstalle = true;
    return;
  }
  if (!FOptions.Contient(TypeOptionSelec::cSelecResterSurPerteFocus) &&
      !FOptions.Contient(TypeOptionSelec::cSelecModale))
    // Closed once the activation has settled: a window closed while the focus moves would stay on screen.
    QMetaObject::invokeMethod(
        this, [this] { if (isVisible() && !isActiveWindow()) close(); }, Qt::QueuedConnection);
}

void TQzSelec::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  if (FSansEvenements > 0) return;
  // Noted before Disposer, which changes the list's height, so the rows are recounted just when it
  // has really moved.
  const int32_t hauteurAvant = FListe->height();
  Disposer();
  // The user's resizing: the rows shown follow the new height.
  if (FRedimInstalle && FRempli && PanelPrincipal->parentWidget() && FListe->height() != hauteurAvant)
    FListe->CalculerNbLignesAffichees();
}

// Escape acts as BoutonFermer, including its validation when that button stands alone. During an
// edit the key is accepted without effect, so it does not go on to the form.
void TQzSelec::keyPressEvent(QKeyEvent* AEvenement) {
  if (AEvenement->key() == Qt::Key_Escape && AEvenement->modifiers() == Qt::NoModifier) {
    AEvenement->accept();
    if (BoutonFermer->isEnabled()) BoutonFermerClick();
    return;
  }
  TQzSkinForm::keyPressEvent(AEvenement);
}
