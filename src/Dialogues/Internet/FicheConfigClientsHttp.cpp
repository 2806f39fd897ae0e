/*
 * Lets the user choose how HTTP clients reach their proxies: the system's settings, the
 * application's own, a configuration URL or WPAD. It also lists the proxies that have credentials,
 * sets a TLS option and runs connection tests. The form holds no pending settings: its controls
 * write straight to the IConfigClientsHttp it was given, and Redessiner reads the values back into
 * the widgets, either through the subscriber set up in the constructor or called directly after
 * some actions. Known proxies, exceptions and URLs are picked in a TDialogueChoix, which rereads
 * its rows after an edit and whose choice is written once accepted. Tests and searches run under a
 * progress window that is destroyed before TDialogueResultats or the list of proposals opens.
 */
#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dialogues/FicheModaleSkin.h"

#include "Application/GestionInstancesApplication.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/ListeSelec/QzSelec.h"
#include "Dialogues/Saisies/SaisieStd.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/QzSkinListe.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/CommandeShell.h"
#include "Plateforme/Format.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int LongueurMaxSaisie = 200;

// Redraws the form when the configuration changes; the form may be gone.
class TAbonneFiche : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
  ORQ_INTERFACES(TAbonneFiche, TObjetInterfacable, IAbonneChangementConfigClientsHttp)

 public:
  explicit TAbonneFiche(TFicheConfigClientsHttp* fiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFiche(fiche) {}
  // The subscription is held by this small object rather than by the form, so the notification has
  // to be passed on to the form's Redessiner.
  void SurChangementConfig() override {
    if (FFiche) FFiche->Redessiner();
  }

 private:
  // Qt clears a QPointer when its object is destroyed, so a subscriber that outlives the form
  // finds null here and ignores the call.
  QPointer<TFicheConfigClientsHttp> FFiche;
};

// {"a", "b"} gives "a, b". An empty list gives an empty text, and the edit that receives it then
// shows its placeholder.
QString Joindre(const QStringList& valeurs) { return valeurs.join(QStringLiteral(", ")); }

// The answer is whether TypeUrlDecomposee accepts the text; the decomposed parts are dropped with
// the local object.
bool AdresseBienFormee(const QString& url) {
  TypeUrlDecomposee decomposee;
  return decomposee.TrySetUrlComplete(url);
}

// A well-formed address; otherwise the user is told and the answer is false.
bool AdresseAcceptee(const QString& url) {
  if (AdresseBienFormee(url)) return true;
  MessageAlerte(Format(FicheConfigClientsHttp_RS_UrlInvalide_S, {url}));
  return false;
}

// A value typed by the user (at most LongueurMaxSaisie characters, trimmed); false when cancelled, empty or
// refused by valider.
bool SaisirValeur(QWidget* parent, const QString& initiale, QString& valeur,
                  const std::function<bool(const QString&)>& valider) {
  QInputDialog saisie(parent);
  saisie.setWindowTitle(parent->windowTitle());
  // The text mode comes first because it is what creates the line edit that findChild looks for
  // below.
  saisie.setInputMode(QInputDialog::TextInput);
  // The edit takes no more than the limit: nothing typed is lost without being seen.
  if (auto* edit = saisie.findChild<QLineEdit*>()) edit->setMaxLength(LongueurMaxSaisie);
  // Set after the length limit, so an initial value above 200 characters is cut to 200 in the
  // edit.
  saisie.setTextValue(initiale);
  const bool ok = ExecuterDialogue(saisie) == QDialog::Accepted;
  // Written even when the dialog is cancelled: callers must look at the returned value before
  // using valeur.
  valeur = saisie.textValue().trimmed();
  if (!ok || valeur.isEmpty()) return false;
  // The validator sees the trimmed text. Without a validator, a text that is not empty is
  // accepted.
  return !valider || valider(valeur);
}

// The editing a "Choix" list offers; an empty function leaves its button out.
struct TEditionChoix {
  // These callbacks change the source of the rows and nothing else: the dialog calls its row
  // function again afterwards and rebuilds the list from it.
  std::function<void(const QString&)> Ajouter;
  std::function<void(const QString& avant, const QString& apres)> Renommer;
  // Receives the checked rows that are editable, and is not called when there are none.
  std::function<void(const QStringList&)> Supprimer;
  // When left empty, the rows after the fixed ones can all be renamed and deleted.
  std::function<bool(const QString&)> Modifiable;
  // Refuses a value before it is added or given (false: nothing changes).
  std::function<bool(const QString&)> Valider;
  // An empty label falls back to the standard "add" caption.
  QString LibelleAjouter;
};

// A "Choix" dialog over a list of texts, with the buttons that edit them above the list. The rows come from a
// function, read again after each edit. Several rows are checked, or one is chosen.
class TDialogueChoix : public TQzSelec {
 public:
  TDialogueChoix(QWidget* parent, const QString& titre, std::function<QStringList()> lignes, bool multiple,
                 TEditionChoix edition = {})
      : TQzSelec(parent, titre.isEmpty() ? FicheConfigClientsHttp_RS_Choix.Texte() : titre, TRect{}),
        FLignes(std::move(lignes)),
        FEdition(std::move(edition)),
        FMultiple(multiple) {
    // The members are already set here, FLignes and FEdition by move, so the code below must use
    // the members and not the emptied parameters.
    setObjectName(QStringLiteral("Choix"));
    Boutons = new QWidget(this);
    Boutons->setObjectName(QStringLiteral("PanelEditionChoix"));
    auto* disposition = new QHBoxLayout(Boutons);
    disposition->setContentsMargins(0, 0, 0, 0);
    // The stretch added first pushes the buttons that follow to the right of the panel.
    disposition->addStretch();
    if (FEdition.Ajouter)
      AjouterBouton(
          FEdition.LibelleAjouter.isEmpty() ? FicheConfigClientsHttp_RS_Ajouter.Texte() : FEdition.LibelleAjouter,
          QStringLiteral("btnAjouter"), [this] { Ajouter(); });
    if (FEdition.Renommer)
      FBoutonRenommer =
          AjouterBouton(FicheConfigClientsHttp_RS_Renommer, QStringLiteral("btnRenommer"), [this] { Renommer(); });
    if (FEdition.Supprimer)
      FBoutonSupprimer =
          AjouterBouton(FicheConfigClientsHttp_RS_Supprimer, QStringLiteral("btnSupprimer"), [this] { Supprimer(); });
    // A first fill with nothing preselected, before the list is attached. Callers run Remplir
    // again with the current value once they have finished setting the dialog up.
    Remplir({});
  }
  // The list lets go of the rows before they go.
  ~TDialogueChoix() override { Liste()->DetacherContenu(); }

  // Public because callers add buttons of their own, such as the test button of ChoisirProxy,
  // after the constructor has added the editing ones.
  QPushButton* AjouterBouton(const QString& libelle, const QString& nom, std::function<void()> action) {
    auto* bouton = new TQzButton(Boutons);
    bouton->SetCaption(libelle);
    bouton->setObjectName(nom);
    // In a dialog, Qt lets Enter press an auto-default button; turned off so that Enter does not
    // start an edit or a test.
    bouton->setAutoDefault(false);
    connect(bouton, &QPushButton::clicked, this, [action] { action(); });
    // The cast relies on the constructor having given the panel a QHBoxLayout.
    static_cast<QHBoxLayout*>(Boutons->layout())->addWidget(bouton);
    // The panel's size hint changes with each button, so it is resized and handed to the dialog
    // again every time one is added.
    Boutons->resize(Boutons->sizeHint());
    SetControleAdditionnel(Boutons, TAlign::alTop, true);
    return bouton;
  }

  // Rows of the list, preselecting those given (ignoring case).
  void Remplir(const QStringList& preselection) {
    // FTextes is refilled in place, never replaced by another list, because FContenu was given its
    // address.
    FTextes = FLignes();
    FPreselection.clear();
    // Turns texts into row numbers: with rows {"none", "p1", "P2"}, asking for {"p2"} gives {2}. A
    // text that is not among the rows preselects nothing.
    for (qsizetype i = 0; i < FTextes.size(); ++i)
      if (preselection.contains(FTextes[i], Qt::CaseInsensitive)) FPreselection.push_back(static_cast<int32_t>(i));
    // Before exec there is nothing to attach, since exec hands over the content itself. While the
    // dialog is shown, the list must be given the new row count and the new preselection.
    if (FEnCours) Attacher();
    // Comes after the attachment because the state of the buttons depends on the rows the list
    // reports as checked.
    MettreAJourBoutons();
  }

  // Accepted when validated.
  int exec() {
    // From here until the dialog closes, a Remplir caused by an edit also refreshes the list on
    // screen.
    FEnCours = true;
    // Starts as cancelled, so the dialog counts as refused unless the enumeration reports
    // something else through this variable.
    int32_t resultat = mrCancel;
    if (FMultiple) {
      ExecuterEnumeration(&FContenu, NbTextes(), FPreselection, resultat, {TypeOptionSelec::cSelecModale},
                          {TypeOptionListeSelec::cSelecAvecCheck});
    } else {
      // A single choice takes one row number, -1 meaning none, and its outcome is read from
      // ModalResult rather than from an output parameter.
      ExecuterSimple(&FContenu, NbTextes(), FPreselection.empty() ? -1 : FPreselection.front(), -1,
                     {TypeOptionSelec::cSelecModale}, {});
      resultat = ModalResult();
    }
    FEnCours = false;
    return resultat == mrOk ? QDialog::Accepted : QDialog::Rejected;
  }

  // A row outside the list gives an empty text instead of an out-of-range access.
  QString Texte(int ligne) const { return FTextes.value(ligne); }
  QStringList Selection() const {
    QStringList selection;
    for (const int ligne : LignesSelectionnees()) selection.append(Texte(ligne));
    return selection;
  }
  // Serves both modes: the checked rows or the one chosen row. Numbers that do not match a row of
  // the current FTextes are dropped, so callers can index with the result.
  QList<int> LignesSelectionnees() const {
    QList<int> lignes;
    for (const int32_t ligne : Liste()->GetLignesCochees())
      if (ligne >= 0 && ligne < FTextes.size()) lignes.append(ligne);
    return lignes;
  }

  void SurChangementSelection(const IPtr<IListeSelec>& AListe) override {
    // The base class handles the change first, then the buttons are set from the resulting
    // selection.
    TQzSelec::SurChangementSelection(AListe);
    MettreAJourBoutons();
  }

  QWidget* Boutons;
  // Set by the caller after construction. It is read each time the buttons are updated, so it must
  // be set before the Remplir that shows the current value.
  int PremieresLignesFixes = 0;  // rows that cannot be edited (the empty proxy)

 private:
  int32_t NbTextes() const { return static_cast<int32_t>(FTextes.size()); }
  // The rows read again while the dialog is shown.
  void Attacher() {
    // Mirrors the two modes of exec, but on a list that is already displayed; the options given
    // for checking rows must stay the same in both places.
    if (FMultiple)
      Liste()->SetContenuEnumeration(&FContenu, NbTextes(), FPreselection,
                                     {TypeOptionListeSelec::cSelecAvecCheck}, 0);
    else
      Liste()->SetContenuSimple(&FContenu, NbTextes(), FPreselection.empty() ? -1 : FPreselection.front(), {}, 0);
  }
  // With PremieresLignesFixes at 1, row 0 is refused without asking Modifiable, and row 1 is
  // refused only if Modifiable says so.
  bool Editable(int ligne) const {
    return ligne >= PremieresLignesFixes && (!FEdition.Modifiable || FEdition.Modifiable(Texte(ligne)));
  }
  // Renaming needs exactly one editable row, deleting needs at least one and all of them editable.
  // Two editable rows checked allow deletion alone; adding a fixed row to them disables both
  // buttons.
  void MettreAJourBoutons() {
    const QList<int> lignes = LignesSelectionnees();
    bool editables = !lignes.isEmpty();
    for (int ligne : lignes) editables = editables && Editable(ligne);
    if (FBoutonRenommer) FBoutonRenommer->setEnabled(editables && lignes.size() == 1);
    if (FBoutonSupprimer) FBoutonSupprimer->setEnabled(editables);
  }
  bool Saisir(const QString& initiale, QString& valeur) {
    return SaisirValeur(this, initiale, valeur, FEdition.Valider);
  }
  void Ajouter() {
    QString valeur;
    if (!Saisir({}, valeur)) return;
    // The selection is kept as texts, not row numbers, because the added value may shift the rows.
    // The new value itself is not selected.
    const QStringList selection = Selection();
    FEdition.Ajouter(valeur);
    Remplir(selection);
  }
  void Renommer() {
    const QList<int> lignes = LignesSelectionnees();
    // Checked again here although the button is disabled in these cases, since lignes[0] is read
    // next.
    if (lignes.size() != 1 || !Editable(lignes[0])) return;
    const QString avant = Texte(lignes[0]);
    QString apres;
    if (!Saisir(avant, apres)) return;
    FEdition.Renommer(avant, apres);
    // The renamed value is found again by its new text, so it stays selected wherever the row
    // function now puts it.
    Remplir({apres});
  }
  void Supprimer() {
    QStringList valeurs;
    // The texts are collected before anything is deleted, since the row numbers stop being valid
    // once the source changes.
    for (int ligne : LignesSelectionnees())
      if (Editable(ligne)) valeurs.append(Texte(ligne));
    if (valeurs.isEmpty()) return;
    FEdition.Supprimer(valeurs);
    Remplir({});
  }

  // Called by Remplir, so in the constructor and after each edit; it must give the current rows
  // and not a copy taken when the dialog was opened.
  std::function<QStringList()> FLignes;
  TEditionChoix FEdition;
  bool FMultiple;
  QStringList FTextes;
  // Given the address of FTextes, so it must be declared after it: members are built in this order
  // and destroyed in the reverse one.
  TContenuSelecStrings FContenu{&FTextes, QString()};
  // Row numbers in FTextes, valid until the next Remplir.
  std::vector<int32_t> FPreselection;
  // True while exec is running; tells Remplir whether a displayed list has to be updated.
  bool FEnCours = false;
  // Stays null when the matching function of FEdition is empty, hence the tests in
  // MettreAJourBoutons.
  QPushButton* FBoutonRenommer = nullptr;
  QPushButton* FBoutonSupprimer = nullptr;
};

// An edit's background: the window colour when its setting is in force, else the read-only one (the form's face).
// A line edit paints its inside with the palette's base.
void ColorerEdit(QLineEdit* edit, bool enVigueur) {
  // The colours come from the window and not from the edit, whose own base may already have been
  // replaced by an earlier call.
  const QPalette& forme = edit->window()->palette();
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, forme.color(enVigueur ? QPalette::Base : QPalette::Window));
  edit->setPalette(palette);
}

// The edit is read-only in both cases, as values are chosen through dialogs. lectureSeule merely
// applies the inactive colour at once, for the edits Redessiner does not recolour.
QLineEdit* CreerEdit(QWidget* parent, const char* nom, const QString& indication, bool lectureSeule) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(nom));
  edit->setPlaceholderText(indication);
  edit->setReadOnly(true);
  if (lectureSeule) ColorerEdit(edit, false);
  return edit;
}

QPushButton* CreerBoutonFiche(QWidget* parent, const char* nom, const QString& libelle) {
  auto* bouton = new QPushButton(libelle, parent);
  bouton->setObjectName(QString::fromLatin1(nom));
  // Keeps Enter from pressing one of the form's buttons, which Qt would otherwise allow in a
  // dialog.
  bouton->setAutoDefault(false);
  return bouton;
}

// Runs the action when the edit is double-clicked.
class TDoubleClic : public QObject {
 public:
  TDoubleClic(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}
  // Returning true stops the double-click here, so the line edit does not also select a word.
  // Other events go through untouched.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      FAction();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> FAction;
};

// The filter is a child of the edit and is deleted with it. The action runs whatever state the
// form is in, so the action itself must check whether it is allowed.
void SurDoubleClic(QLineEdit* edit, std::function<void()> action) {
  edit->installEventFilter(new TDoubleClic(edit, std::move(action)));
}

}  // namespace

// A range from 0 to 0 makes Qt show a busy bar, as no progress figure is available. There is no
// cancel button, so the window stays until the object is destroyed.
TFenetreProgressionConfigHttp::TFenetreProgressionConfigHttp(QWidget* parent, const QString& titre)
    : FFenetre(new QProgressDialog(titre, QString(), 0, 0, parent)) {
  FFenetre->setObjectName(QStringLiteral("Progression"));
  FFenetre->setWindowTitle(titre);
  FFenetre->setCancelButton(nullptr);
  FFenetre->setWindowModality(Qt::NonModal);
  // Removes the delay Qt otherwise applies before it shows a progress dialog.
  FFenetre->setMinimumDuration(0);
  FFenetre->show();
}

// The window lives as long as this object. Callers create it in an inner block so that it is gone
// before they open the results.
TFenetreProgressionConfigHttp::~TFenetreProgressionConfigHttp() { delete FFenetre.data(); }

// ---- TInfoColProxyAvecAuth ----

void TInfoColProxyAvecAuth::CreateCol(TQzSkinListe* AListe) {
  // The other methods reach the list through this pointer, so CreateCol must run before any of
  // them.
  FListe = AListe;
  const QString titre = FicheConfigClientsHttp_RS_TitreColonne;
  CreateNom(AListe, TObjetsParClasse{}, FicheConfigClientsHttp_RS_NomColonneProxy, 1, titre);
  DefinirTitres(titre, titre);
}

// The cells hold no text of their own: they are drawn from this list. Three proxies under one
// fixed row give a grid of four rows.
void TInfoColProxyAvecAuth::SetTabProxiesAvecInfoAuth(const QStringList& AProxies) {
  FTabProxiesAvecInfoAuth = AProxies;
  // The selection is by row, and the same row may now stand for another proxy; keeping it could
  // lead to the deletion of the wrong credentials.
  FListe->Grille()->ViderSelection();
  FListe->SetRowCount(FListe->FixedRows() + static_cast<int32_t>(AProxies.size()));
  // The row count may be unchanged while the proxies differ, so a redraw is asked for explicitly.
  FListe->Grille()->Invalider();
}

// ARow counts the fixed rows. With one of them, row 1 gives index 0, and the title row 0 gives -1,
// so an empty text, as does a row past the end.
QString TInfoColProxyAvecAuth::GetProxyALaLigne(int32_t ARow) const {
  const qsizetype indice = ARow - FListe->FixedRows();
  return indice >= 0 && indice < FTabProxiesAvecInfoAuth.size() ? FTabProxiesAvecInfoAuth[indice] : QString();
}

QStringList TInfoColProxyAvecAuth::GetProxiesSelectionnes() const {
  QStringList proxies;
  const TTalmeoListe* grille = FListe->Grille();
  // The selection counts the data rows from 1.
  for (int32_t i = 1; i <= grille->NombreLignesSelectionnees(); ++i) {
    // Converts a data row counted from 1 into a grid row: with one fixed row, data row 1 becomes 1
    // + 1 - 1 = 1, which GetProxyALaLigne turns into index 0.
    const QString proxy = GetProxyALaLigne(grille->GetLigneSelectionnee(i) + FListe->FixedRows() - 1);
    if (!proxy.isEmpty()) proxies.append(proxy);
  }
  return proxies;
}

// The text is looked up at drawing time from the row number, so what shows always follows the last
// list given to SetTabProxiesAvecInfoAuth.
void TInfoColProxyAvecAuth::DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState) {
  ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
  if (!canvas) return;
  const TGardeCanevas garde(*canvas);
  canvas->Brush.Style = TBrushStyle::bsClear;
  // ARect belongs to the caller and is passed by reference; the margin is applied to a copy.
  TRect texte = ARect;
  texte.Left += ORQStringList->MargeCellule();
  DessinerTexteAligne(*canvas, texte, GetProxyALaLigne(ARow), AlignGauche, OptionTexteUneLigne, clNone);
}

void TInfoColProxyAvecAuth::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) {
  const QString titre = FicheConfigClientsHttp_RS_TitreColonne;
  DessinerTitre(ARect, titre, titre);
}

// ---- TFicheConfigClientsHttp ----

TFicheConfigClientsHttp::TFicheConfigClientsHttp(QWidget* owner, const IPtr<IConfigClientsHttp>& configHttp,
                                                 const IPtr<IAttente>& attente, bool chercherMeilleureConfig)
    : QDialog(owner), FConfigHttp(configHttp), FAttente(attente), FChercherMeilleureConfig(chercherMeilleureConfig) {
  setObjectName(QStringLiteral("FicheConfigClientsHttp"));
  // A dialog of the toolkit, set up as the console's windows are: their font and background, not the toolkit's.
  InitialiserFiche(this);
  // Creates the widgets that Redessiner writes into, so it must come first.
  Creer();
  // The configuration is checked for changes before the first display and before subscribing, so
  // this check does not call the form back.
  FConfigHttp->VerifierChangementConfig(true);
  Redessiner();
  // Kept in a member because the destructor must unsubscribe this same object.
  FAbonne = IPtr<IAbonneChangementConfigClientsHttp>(CreerInterface<TAbonneFiche>(this));
  FConfigHttp->Abonner(FAbonne);
}

TFicheConfigClientsHttp::~TFicheConfigClientsHttp() {
  // Done first, so that no change is reported to a form that is being taken apart.
  FConfigHttp->Desabonner(FAbonne);
  // The list is a child widget, destroyed by the base class after this part of the form is gone.
  // Its filter and handlers point to the form, so they are removed while it is still whole.
  lstProxiesAvecInfoAuth->removeEventFilter(this);
  lstProxiesAvecInfoAuth->SurSuppressionEvt = nullptr;
  lstProxiesAvecInfoAuth->OnDragTitle = nullptr;
}

// The proxies with credentials: several rows chosen at once, deleted by the list's bin, the Delete key or a
// drag to the bin; four rows high, the one column as wide as the list.
void TFicheConfigClientsHttp::CreerListeProxiesAvecInfoAuth() {
  lstProxiesAvecInfoAuth = new TQzSkinListe(this);
  lstProxiesAvecInfoAuth->setObjectName(QStringLiteral("lstProxiesAvecInfoAuth"));
  lstProxiesAvecInfoAuth->SetAvecBouton(TypeBoutonInterne::bExport, false);
  lstProxiesAvecInfoAuth->SetAvecBouton(TypeBoutonInterne::bPoubelle, true);
  lstProxiesAvecInfoAuth->SetScrollBars(TScrollStyle::ssVertical);
  lstProxiesAvecInfoAuth->LibelleExtraction()->SetVisible(false);
  lstProxiesAvecInfoAuth->LibelleSelection()->SetVisible(false);
  TOrqOptions options = lstProxiesAvecInfoAuth->OrqOptions();
  options.Inclure(TOrqOption::AvecSuppression);
  // A row dragged out of the list is thrown away; the list takes no drop.
  options.Inclure(TOrqOption::AvecDragDrop);
  lstProxiesAvecInfoAuth->SetOrqOptions(options);
  FColProxies = ::Creer<TInfoColProxyAvecAuth>();
  // The column must be created before AppliquerColonnes puts the columns in place.
  FColProxies->CreateCol(lstProxiesAvecInfoAuth);
  lstProxiesAvecInfoAuth->AppliquerColonnes();
  lstProxiesAvecInfoAuth->SetFixedCols(0);
  // The single fixed row is the title. The conversions between rows and proxies in
  // TInfoColProxyAvecAuth read FixedRows and rely on it.
  lstProxiesAvecInfoAuth->SetFixedRows(1);
  TTalmeoListe* grille = lstProxiesAvecInfoAuth->Grille();
  grille->SetTexteListeVide(FicheConfigClientsHttp_RS_AucunAuthentifiant);
  // Four data rows, plus the title row (row 0), plus one separating line.
  lstProxiesAvecInfoAuth->setFixedHeight(lstProxiesAvecInfoAuth->HauteurPourNombreLignes(4) +
                                         grille->GetRowHeights(0) + grille->ListLineWidth());
  lstProxiesAvecInfoAuth->SurSuppressionEvt = [this](QObject*) { lstProxiesAvecInfoAuthSurSuppression(); };
  // The text that follows the pointer during a drag is the proxy of the dragged row.
  lstProxiesAvecInfoAuth->OnDragTitle = [this](QObject*, int32_t, int32_t ARow) {
    return lstProxiesAvecInfoAuthSurAccederInfoFantome(ARow);
  };
  // The form watches the list's resizing to keep its one column as wide as the room available.
  lstProxiesAvecInfoAuth->installEventFilter(this);
}

bool TFicheConfigClientsHttp::eventFilter(QObject* objet, QEvent* event) {
  // A resize can arrive while the list has no column, in which case there is no width to set.
  if (objet == lstProxiesAvecInfoAuth && event->type() == QEvent::Resize &&
      lstProxiesAvecInfoAuth->Grille()->ColCount() > 0) {
    // A list 300 wide with 20 taken outside the columns gives a column of 280. The floor of 1
    // covers a list narrower than what surrounds the columns.
    lstProxiesAvecInfoAuth->Grille()->SetColWidths(
        0, std::max(1, lstProxiesAvecInfoAuth->width() - lstProxiesAvecInfoAuth->LargeurHorsColonnes()));
    lstProxiesAvecInfoAuth->Realigner();
  }
  // The event is passed on rather than consumed, so the list still handles its own resizing.
  return QDialog::eventFilter(objet, event);
}

// Builds the widgets and their connections without any setting in them: the values, enabled states
// and colours come from Redessiner.
void TFicheConfigClientsHttp::Creer() {
  setWindowTitle(FicheConfigClientsHttp_RS_Titre);
  auto* disposition = new QVBoxLayout(this);
  // The label is rich text because of the bold tags, so the title is escaped to keep characters
  // such as "<" or "&" as they are.
  const auto titre = [this, disposition](const char* nom, const QString& texte) {
    auto* panneau = new QLabel(QStringLiteral("<b>%1</b>").arg(texte.toHtmlEscaped()), this);
    panneau->setObjectName(QString::fromLatin1(nom));
    disposition->addWidget(panneau);
  };
  // Places the label in column 0, the edit in 1 and the button, if there is one, in 2. The system
  // rows pass nullptr, as their values are only shown.
  const auto ligne = [this](QGridLayout* grille, int rang, const char* nomLibelle, const QString& libelle,
                            QLineEdit* edit, QPushButton* bouton) {
    auto* etiquette = new QLabel(libelle, this);
    etiquette->setObjectName(QString::fromLatin1(nomLibelle));
    // A screen reader names the edit, and the "..." that chooses its value, by the row's label.
    etiquette->setBuddy(edit);
    if (bouton) bouton->setAccessibleName(libelle);
    grille->addWidget(etiquette, rang, 0);
    grille->addWidget(edit, rang, 1);
    if (bouton) grille->addWidget(bouton, rang, 2);
  };
  const QString pasDeProxy = FicheConfigClientsHttp_RS_PasDeProxy;
  const QString aucunServeur = FicheConfigClientsHttp_RS_AucunServeur;
  const QString accesDirect = FicheConfigClientsHttp_RS_ServeursAccesDirect.Texte() + QStringLiteral(" :");

  titre("ptChoixProxy", FicheConfigClientsHttp_RS_ChoixProxy);
  // The four radio buttons have the form as their common parent, so Qt makes them exclusive
  // without a button group.
  rbConfigSysteme = new QRadioButton(FicheConfigClientsHttp_RS_ConfigSysteme, this);
  rbConfigSysteme->setObjectName(QStringLiteral("rbConfigSysteme"));
  disposition->addWidget(rbConfigSysteme);
  auto* gpConfigSysteme = new QGridLayout;
  edProxyHttpSysteme = CreerEdit(this, "edProxyHttpSysteme", pasDeProxy, true);
  edProxyHttpsSysteme = CreerEdit(this, "edProxyHttpsSysteme", pasDeProxy, true);
  edTabExceptionsProxiesSysteme = CreerEdit(this, "edTabExceptionsProxiesSysteme", aucunServeur, true);
  ligne(gpConfigSysteme, 0, "lbProxyHttpSysteme", FicheConfigClientsHttp_RS_ProxyHttp, edProxyHttpSysteme, nullptr);
  ligne(gpConfigSysteme, 1, "lbProxyHttpsSysteme", FicheConfigClientsHttp_RS_ProxyHttps, edProxyHttpsSysteme, nullptr);
  ligne(gpConfigSysteme, 2, "lbTabExceptionsProxiesSysteme", accesDirect, edTabExceptionsProxiesSysteme, nullptr);
  disposition->addLayout(gpConfigSysteme);

  rbConfigTalmeo = new QRadioButton(FicheConfigClientsHttp_RS_ConfigTalmeo, this);
  rbConfigTalmeo->setObjectName(QStringLiteral("rbConfigTalmeo"));
  disposition->addWidget(rbConfigTalmeo);
  auto* gpConfigTalmeo = new QGridLayout;
  edProxyHttpTalmeo = CreerEdit(this, "edProxyHttpTalmeo", pasDeProxy, false);
  btnProxyHttpTalmeo = CreerBoutonFiche(this, "btnProxyHttpTalmeo", QStringLiteral("..."));
  edProxyHttpsTalmeo = CreerEdit(this, "edProxyHttpsTalmeo", pasDeProxy, false);
  btnProxyHttpsTalmeo = CreerBoutonFiche(this, "btnProxyHttpsTalmeo", QStringLiteral("..."));
  edTabExceptionsProxiesTalmeo = CreerEdit(this, "edTabExceptionsProxiesTalmeo", aucunServeur, false);
  btnTabExceptionsProxiesTalmeo = CreerBoutonFiche(this, "btnTabExceptionsProxiesTalmeo", QStringLiteral("..."));
  ligne(gpConfigTalmeo, 0, "lbProxyHttpTalmeo", FicheConfigClientsHttp_RS_ProxyHttp, edProxyHttpTalmeo,
        btnProxyHttpTalmeo);
  ligne(gpConfigTalmeo, 1, "lbProxyHttpsTalmeo", FicheConfigClientsHttp_RS_ProxyHttps, edProxyHttpsTalmeo,
        btnProxyHttpsTalmeo);
  ligne(gpConfigTalmeo, 2, "lbTabExceptionsProxiesTalmeo", accesDirect, edTabExceptionsProxiesTalmeo,
        btnTabExceptionsProxiesTalmeo);
  btnCopierConfigTalmeoVersConfigSysteme =
      CreerBoutonFiche(this, "btnCopierConfigTalmeoVersConfigSysteme", FicheConfigClientsHttp_RS_CopierVersSysteme);
  // Row 3, under the three edits, starting at column 1 and spanning two columns: those of the
  // edits and the "..." buttons.
  gpConfigTalmeo->addWidget(btnCopierConfigTalmeoVersConfigSysteme, 3, 1, 1, 2);
  // The copy changes a machine setting: without the rights it asks for them, as the shield says.
  QIcon bouclier;
  if (!EstAdministrateurWindows() && IconeBouclierSysteme(bouclier))
    btnCopierConfigTalmeoVersConfigSysteme->setIcon(bouclier);
  disposition->addLayout(gpConfigTalmeo);

  rbUrlConfigProxies = new QRadioButton(FicheConfigClientsHttp_RS_UrlConfigProxies, this);
  rbUrlConfigProxies->setObjectName(QStringLiteral("rbUrlConfigProxies"));
  disposition->addWidget(rbUrlConfigProxies);
  auto* gpUrlConfigProxies = new QHBoxLayout;
  edUrlConfigProxies = CreerEdit(this, "edUrlConfigProxies", FicheConfigClientsHttp_RS_AdresseADefinir, false);
  btnUrlConfigProxies = CreerBoutonFiche(this, "btnUrlConfigProxies", QStringLiteral("..."));
  // Named by the choice above them, which they belong to.
  for (QWidget* w : std::initializer_list<QWidget*>{edUrlConfigProxies, btnUrlConfigProxies})
    w->setAccessibleName(FicheConfigClientsHttp_RS_UrlConfigProxies.Texte());
  gpUrlConfigProxies->addWidget(edUrlConfigProxies);
  gpUrlConfigProxies->addWidget(btnUrlConfigProxies);
  disposition->addLayout(gpUrlConfigProxies);

  rbWpad = new QRadioButton(FicheConfigClientsHttp_RS_Wpad, this);
  rbWpad->setObjectName(QStringLiteral("rbWpad"));
  disposition->addWidget(rbWpad);

  titre("ptAuthentification", FicheConfigClientsHttp_RS_Authentification);
  CreerListeProxiesAvecInfoAuth();
  disposition->addWidget(lstProxiesAvecInfoAuth);

  titre("ptAnciennesVersionsTLS", FicheConfigClientsHttp_RS_SecuriteHttps);
  cbAnciennesVersionsTLS = new QCheckBox(FicheConfigClientsHttp_RS_VersionsTLSDuSysteme, this);
  cbAnciennesVersionsTLS->setObjectName(QStringLiteral("cbAnciennesVersionsTLS"));
  disposition->addWidget(cbAnciennesVersionsTLS);

  auto* fpBoutons = new QHBoxLayout;
  fpBoutons->addStretch();
  btnTester = CreerBoutonFiche(this, "btnTester", FicheConfigClientsHttp_RS_Tester);
  btnFermer = CreerBoutonFiche(this, "btnFermer", FicheConfigClientsHttp_RS_Fermer);
  fpBoutons->addWidget(btnTester);
  fpBoutons->addWidget(btnFermer);
  disposition->addLayout(fpBoutons);

  // The clicked signal is sent for a user's action and not for setChecked, so Redessiner can check
  // a button without writing the setting again.
  connect(rbConfigSysteme, &QRadioButton::clicked, this,
          [this] { FConfigHttp->SetGenreConfigProxy(gcpConfigSysteme); });
  connect(rbConfigTalmeo, &QRadioButton::clicked, this, [this] { FConfigHttp->SetGenreConfigProxy(gcpConfigTalmeo); });
  connect(rbUrlConfigProxies, &QRadioButton::clicked, this, [this] { FConfigHttp->SetGenreConfigProxy(gcpUrlConfig); });
  connect(rbWpad, &QRadioButton::clicked, this, [this] { FConfigHttp->SetGenreConfigProxy(gcpWpad); });
  // The same action serves the "..." button and a double-click on the edit. The button is disabled
  // when another mode is chosen, but the edit is not, so the mode is tested here.
  const auto choixHttp = [this] { if (rbConfigTalmeo->isChecked()) ChoisirProxy(false); };
  const auto choixHttps = [this] { if (rbConfigTalmeo->isChecked()) ChoisirProxy(true); };
  const auto choixExceptions = [this] { if (rbConfigTalmeo->isChecked()) ChoisirExceptions(); };
  const auto choixUrl = [this] { if (rbUrlConfigProxies->isChecked()) ChoisirUrlConfig(); };
  connect(btnProxyHttpTalmeo, &QPushButton::clicked, this, choixHttp);
  connect(btnProxyHttpsTalmeo, &QPushButton::clicked, this, choixHttps);
  connect(btnTabExceptionsProxiesTalmeo, &QPushButton::clicked, this, choixExceptions);
  connect(btnUrlConfigProxies, &QPushButton::clicked, this, choixUrl);
  SurDoubleClic(edProxyHttpTalmeo, choixHttp);
  SurDoubleClic(edProxyHttpsTalmeo, choixHttps);
  SurDoubleClic(edTabExceptionsProxiesTalmeo, choixExceptions);
  SurDoubleClic(edUrlConfigProxies, choixUrl);
  connect(btnCopierConfigTalmeoVersConfigSysteme, &QPushButton::clicked, this, [this] { CopierVersConfigSysteme(); });
  connect(cbAnciennesVersionsTLS, &QCheckBox::clicked, this,
          [this](bool coche) { FConfigHttp->SetAnciennesVersionsTLS(coche); });
  // Ctrl and Shift held together skip the test of the current configuration and go straight to the
  // search for another one.
  connect(btnTester, &QPushButton::clicked, this, [this] {
    const Qt::KeyboardModifiers touches = QApplication::keyboardModifiers();
    Tester(touches.testFlag(Qt::ControlModifier) && touches.testFlag(Qt::ShiftModifier));
  });
  // Changes are written as they are made, so closing has nothing left to save or to undo.
  connect(btnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

// Rebuilds the whole display from the configuration. It writes no setting, so it can be called at
// any time after Creer, even when nothing has changed.
void TFicheConfigClientsHttp::Redessiner() {
  const TypeGenreConfigProxyClientsHttp genre = FConfigHttp->GetGenreConfigProxy();
  // Signals are blocked while the box is set. Qt refuses to uncheck the checked button of an
  // exclusive set, so when the mode goes from system to WPAD the call for rbConfigSysteme has no
  // effect, and it is checking rbWpad that clears it.
  const auto cocher = [](QAbstractButton* bouton, bool coche) {
    const QSignalBlocker blocage(bouton);
    bouton->setChecked(coche);
  };
  cocher(rbConfigSysteme, genre == gcpConfigSysteme);
  edProxyHttpSysteme->setText(FConfigHttp->GetProxyHttpSysteme());
  edProxyHttpsSysteme->setText(FConfigHttp->GetProxyHttpsSysteme());
  edTabExceptionsProxiesSysteme->setText(Joindre(FConfigHttp->GetTabExceptionsProxiesSysteme()));

  const bool talmeo = genre == gcpConfigTalmeo;
  cocher(rbConfigTalmeo, talmeo);
  edProxyHttpTalmeo->setText(FConfigHttp->GetProxyHttpTalmeo());
  edProxyHttpsTalmeo->setText(FConfigHttp->GetProxyHttpsTalmeo());
  edTabExceptionsProxiesTalmeo->setText(Joindre(FConfigHttp->GetTabExceptionsProxiesTalmeo()));
  // The copy to the system starts from the application's own proxies, so it is offered only while
  // they are the mode in force.
  for (QPushButton* bouton : {btnProxyHttpTalmeo, btnProxyHttpsTalmeo, btnTabExceptionsProxiesTalmeo,
                              btnCopierConfigTalmeoVersConfigSysteme})
    bouton->setEnabled(talmeo);
  // The values stay visible when another mode is chosen; the colour alone shows that they are not
  // in force.
  for (QLineEdit* edit : {edProxyHttpTalmeo, edProxyHttpsTalmeo, edTabExceptionsProxiesTalmeo})
    ColorerEdit(edit, talmeo);

  const bool url = genre == gcpUrlConfig;
  cocher(rbUrlConfigProxies, url);
  edUrlConfigProxies->setText(FConfigHttp->GetUrlConfigProxies());
  btnUrlConfigProxies->setEnabled(url);
  ColorerEdit(edUrlConfigProxies, url);

  cocher(rbWpad, genre == gcpWpad);

  // The box has a meaning only when the TLS versions are not left to the system. Otherwise it is
  // disabled and shown unchecked, whatever value is stored.
  const bool tlsChoisi = !FConfigHttp->GetUtiliserVersionsTLSDuSysteme();
  cbAnciennesVersionsTLS->setEnabled(tlsChoisi);
  cocher(cbAnciennesVersionsTLS, tlsChoisi && FConfigHttp->GetAnciennesVersionsTLS());

  const QStringList proxies = FConfigHttp->GetTabProxiesAvecInfoAuth();
  FColProxies->SetTabProxiesAvecInfoAuth(proxies);
  // The bin has nothing to delete in an empty list.
  lstProxiesAvecInfoAuth->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->setEnabled(!proxies.isEmpty());
}

void TFicheConfigClientsHttp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The flag limits the search to the first display: a form that is hidden and shown again does
  // not start it a second time.
  if (FChercherMeilleureConfig && !FRechercheLancee) {
    FRechercheLancee = true;
    // Once the dialog is on screen.
    QTimer::singleShot(0, this, [fiche = QPointer<TFicheConfigClientsHttp>(this)] {
      // The call runs later, from the event loop, when the form may already be gone or closed. An
      // accepted form has a non-zero result; a rejected one has 0, as at the start, and is caught
      // by the visibility test.
      if (!fiche || fiche->result() != 0 || !fiche->isVisible()) return;
      fiche->activateWindow();
      fiche->raise();
      // The user did not ask for this search, so no message is shown when it finds nothing.
      fiche->ChercherMeilleureConfig(false);
    });
  }
}

void TFicheConfigClientsHttp::ChoisirProxy(bool https) {
  // A reference of their own for the lambdas, which then do not have to go through the form to
  // reach the configuration.
  const IPtr<IConfigClientsHttp> config = FConfigHttp;
  TEditionChoix edition;
  // No Valider is given: any text left after trimming is accepted as a proxy.
  edition.Ajouter = [config](const QString& v) { config->AjouterProxyConnu(v); };
  edition.Renommer = [config](const QString& a, const QString& b) { config->RenommerProxyConnu(a, b); };
  edition.Supprimer = [config](const QStringList& v) { config->SupprimerTabProxiesConnus(v); };
  edition.Modifiable = [config](const QString& v) { return config->PeutSupprimerProxyConnu(v); };
  // This label is the first row of the list and stands for an empty proxy. It must not reach the
  // configuration as a text, so it is recognised below by its row number, 0.
  const QString pasDeProxy = FicheConfigClientsHttp_RS_PasDeProxy;
  TDialogueChoix choix(this, FicheConfigClientsHttp_RS_ProxiesConnus,
                       [config, pasDeProxy] { return QStringList{pasDeProxy} + config->GetTabProxiesConnus(); }, false,
                       edition);
  // Protects the "no proxy" row, which is not among the known proxies, from being renamed or
  // deleted.
  choix.PremieresLignesFixes = 1;
  const QString courant = https ? config->GetProxyHttpsTalmeo() : config->GetProxyHttpTalmeo();
  // An empty setting is shown by preselecting the label, since no row has an empty text for it.
  choix.Remplir(courant.isEmpty() ? QStringList{pasDeProxy} : QStringList{courant});
  // Tests the selected row without choosing it: the dialog stays open and the setting is not
  // changed. choix can be captured by reference because the button belongs to it.
  choix.AjouterBouton(FicheConfigClientsHttp_RS_BoutonTester, QStringLiteral("btnTesterChoix"), [&choix, config, this] {
    const QList<int> lignes = choix.LignesSelectionnees();
    if (lignes.size() != 1) return;
    // Row 0 becomes an empty proxy, which the title then presents as a test of direct access.
    const QString proxy = lignes[0] == 0 ? QString() : choix.Texte(lignes[0]);
    const QString titre = proxy.isEmpty() ? FicheConfigClientsHttp_RS_TestAccesDirect.Texte()
                                          : Format(FicheConfigClientsHttp_RS_TestProxy_S, {proxy});
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      TFenetreProgressionConfigHttp progression(&choix, titre);
      resultats = config->TesterProxy(proxy, FAttente);
    }
    // No proxy column, as the whole test goes through the one named in the title, and no offer to
    // search for another configuration.
    AfficherResultats(&choix, config, titre, resultats, false, false);
  });
  if (choix.exec() != QDialog::Accepted) return;
  const QList<int> lignes = choix.LignesSelectionnees();
  // Accepting with no row selected leaves the current proxy as it is.
  if (lignes.size() != 1) return;
  const QString proxy = lignes[0] == 0 ? QString() : choix.Texte(lignes[0]);
  if (https)
    config->SetProxyHttpsTalmeo(proxy);
  else
    config->SetProxyHttpTalmeo(proxy);
}

void TFicheConfigClientsHttp::ChoisirExceptions() {
  const IPtr<IConfigClientsHttp> config = FConfigHttp;
  TEditionChoix edition;
  edition.Ajouter = [config](const QString& v) { config->AjouterExceptionProxiesConnue(v); };
  edition.Renommer = [config](const QString& a, const QString& b) { config->RenommerExceptionProxiesConnue(a, b); };
  edition.Supprimer = [config](const QStringList& v) { config->SupprimerTabExceptionsProxiesConnues(v); };
  edition.Modifiable = [config](const QString& v) { return config->PeutSupprimerExceptionProxiesConnue(v); };
  TDialogueChoix choix(this, FicheConfigClientsHttp_RS_ServeursAccesDirect,
                       [config] { return config->GetTabExceptionsProxiesConnues(); }, true, edition);
  // Checks the exceptions in force among the known ones.
  choix.Remplir(config->GetTabExceptionsProxiesTalmeo());
  // Accepting with nothing checked writes an empty list, which removes the exceptions; in the two
  // other choices an empty selection changes nothing.
  if (choix.exec() == QDialog::Accepted) config->SetTabExceptionsProxiesTalmeo(choix.Selection());
}

// Modifiable is not set here, so every known address can be renamed or deleted, but an added or
// renamed one must pass AdresseAcceptee.
void TFicheConfigClientsHttp::ChoisirUrlConfig() {
  const IPtr<IConfigClientsHttp> config = FConfigHttp;
  TEditionChoix edition;
  edition.Ajouter = [config](const QString& v) { config->AjouterUrlConfigProxiesConnue(v); };
  edition.Renommer = [config](const QString& a, const QString& b) { config->RenommerUrlConfigProxiesConnue(a, b); };
  edition.Supprimer = [config](const QStringList& v) { config->SupprimerTabUrlConfigProxiesConnues(v); };
  edition.Valider = AdresseAcceptee;
  TDialogueChoix choix(this, FicheConfigClientsHttp_RS_UrlConfigConnues,
                       [config] { return config->GetTabUrlConfigProxiesConnues(); }, false, edition);
  choix.Remplir({config->GetUrlConfigProxies()});
  // As in ChoisirProxy, the test works on the selected row and leaves both the dialog and the
  // setting alone.
  choix.AjouterBouton(FicheConfigClientsHttp_RS_BoutonTester, QStringLiteral("btnTesterChoix"), [&choix, config, this] {
    const QStringList selection = choix.Selection();
    if (selection.size() != 1) return;
    const QString titre = Format(FicheConfigClientsHttp_RS_TestUrlConfig_S, {selection[0]});
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      TFenetreProgressionConfigHttp progression(&choix, titre);
      resultats = config->TesterUrlConfigProxies(selection[0], FAttente);
    }
    // The proxy column is shown because each result carries the proxy used for its address, and a
    // configuration URL may lead to different ones.
    AfficherResultats(&choix, config, titre, resultats, true, false);
  });
  if (choix.exec() != QDialog::Accepted) return;
  const QStringList selection = choix.Selection();
  if (selection.size() == 1) config->SetUrlConfigProxies(selection[0]);
}

void TFicheConfigClientsHttp::lstProxiesAvecInfoAuthSurSuppression() {
  // The selection is read before the redraw, which clears it.
  const QStringList proxies = FColProxies->GetProxiesSelectionnes();
  if (!proxies.isEmpty()) FConfigHttp->SupprimerInfoAuthDeProxies(proxies);
  Redessiner();
}

QString TFicheConfigClientsHttp::lstProxiesAvecInfoAuthSurAccederInfoFantome(int32_t ARow) const {
  return FColProxies->GetProxyALaLigne(ARow);
}

void TFicheConfigClientsHttp::CopierVersConfigSysteme() {
  // The machine's default proxy is the administration mode's to change: elevated when the console is not
  // administrator, in process when it is. A program without that mode writes it by itself.
  if (const auto lanceur = TSingletonDictionnaireExtensions::Get<ILanceurConfigAdminWindows>(true)) {
    TypeParamConfigAdminWindows parametres;
    parametres.ChangerConfigHttpSysteme = true;
    // The form shown in process works on the sessions this form edits.
    lanceur->LancerConfigAdminWindows(this, parametres, IPtr<IInterface>(FConfigHttp.get()));
    // The administration mode may have changed the settings outside this form, so they are checked
    // again before the redraw.
    FConfigHttp->VerifierChangementConfig(true);
    Redessiner();
    return;
  }
  try {
    // Without a launcher the copy is made directly. A failure is reported as a message, and the
    // redraw below shows the values in force either way.
    FConfigHttp->CopierConfigTalmeoVersConfigSysteme();
  } catch (const Exception& e) {
    MessageAlerte(Format(FicheConfigClientsHttp_RS_CopieImpossible_S, {e.Message()}));
  }
  Redessiner();
}

// With sansTest the search is the only step. Otherwise it follows only a test that failed and
// after which the user asked for it in the results.
void TFicheConfigClientsHttp::Tester(bool sansTest) {
  if (!sansTest) {
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      TFenetreProgressionConfigHttp progression(this, FicheConfigClientsHttp_RS_TestConfigurationCourante);
      resultats = FConfigHttp->TesterConfig(FAttente);
    }
    const bool echec = AvecEchecTestConfigClientsHttp(resultats);
    // echec is passed as avecRecherche, so the search button appears in the results only when a
    // test has failed.
    const bool recherche = AfficherResultats(this, FConfigHttp, FicheConfigClientsHttp_RS_TestConfigurationCourante,
                                             resultats, true, echec);
    if (!echec || !recherche) return;
  }
  ChercherMeilleureConfig(true);
}

// The proposals are only displayed here; one is applied if the user accepts it. afficherAucune
// tells whether finding none deserves a message, which is the case when the user asked for the
// search.
void TFicheConfigClientsHttp::ChercherMeilleureConfig(bool afficherAucune) {
  TypeTabPropositionsModifConfigClientsHttp propositions;
  {
    TFenetreProgressionConfigHttp progression(this, FicheConfigClientsHttp_RS_RechercheEnCours);
    propositions = FConfigHttp->RechercherAutresConfigs(FAttente);
  }
  if (!propositions.isEmpty())
    AfficherPropositions(this, FConfigHttp, propositions);
  else if (afficherAucune)
    MessageAlerte(FicheConfigClientsHttp_RS_AucuneSuggestion);
}

void TFicheConfigClientsHttp::OuvrirTracesAutoProxy(const QString& traces) {
  // The traces name the proxies and the addresses tried: a new file of the user's alone, in a folder of its own.
  const QString nom = QString::fromUtf16(NomFichierTracesAutoProxy);
  const QString chemin = CreerFichierPriveExecution(QStringLiteral("traces-http"), nom, traces.toUtf8());
  // An empty path means that the file could not be created; there is then nothing to open.
  if (chemin.isEmpty()) {
    MessageAlerte(Format(FicheConfigClientsHttp_RS_TracesIllisibles_S, {nom}));
    return;
  }
  // Opened through the shell, so by the program the user has associated with this kind of file.
  ExecuterCommandeShell(chemin, QStringLiteral("open"));
}

namespace {

// Sizes in pixels. Even three columns at their bound make 3 x 360 = 1080, more than the 900 of the
// dialog, so the table must leave room for a horizontal scroll bar.
constexpr int LargeurResultats = 900;
constexpr int LargeurMaxColonneResultats = 360;
constexpr int HauteurMaxTableResultats = 420;

// The results dialog: one row per test address, the results in their columns; the test addresses are edited
// here.
class TDialogueResultats : public QDialog {
 public:
  TDialogueResultats(QWidget* parent, const IPtr<IConfigClientsHttp>& configHttp, const QString& titre,
                     const TypeTabResultatsTestsConfigClientsHttp& resultats, bool avecProxy, bool avecRecherche)
      : QDialog(parent), FConfigHttp(configHttp), FResultats(resultats), FAvecProxy(avecProxy) {
    setObjectName(QStringLiteral("Choix"));
    setWindowTitle(titre);
    auto* disposition = new QVBoxLayout(this);
    // The columns are, in order, the address, the state, the details and, with avecProxy, the
    // proxy. Adresse and Remplir use these numbers directly.
    FTable = new QTableWidget(0, avecProxy ? 4 : 3, this);
    FTable->setObjectName(QStringLiteral("lstResultats"));
    QStringList titres{Type_ResultatTestConfigClientsHttp_RS_DescUrlTestConfigClientsHttp,
                       Type_ResultatTestConfigClientsHttp_RS_DescEtatTestConfigClientsHttp,
                       Type_ResultatTestConfigClientsHttp_RS_DescInfoComplTestConfigClientsHttp};
    if (avecProxy) titres.append(Type_ResultatTestConfigClientsHttp_RS_DescProxyTestConfigClientsHttp);
    FTable->setHorizontalHeaderLabels(titres);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Addresses and details are long: each column can be widened, a clipped text shows its ends with "…" in the
    // middle, and the whole text is the cell's tooltip.
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FTable->horizontalHeader()->setStretchLastSection(true);
    FTable->setTextElideMode(Qt::ElideMiddle);
    FTable->setWordWrap(false);
    disposition->addWidget(FTable);
    // Clicking a row with Ctrl and Shift held opens the automatic proxy traces of its result, if
    // it has any. A row that was not tested has no result, and the click does nothing more than
    // select.
    connect(FTable, &QTableWidget::cellClicked, this, [this](int ligne) {
      const Qt::KeyboardModifiers touches = QApplication::keyboardModifiers();
      if (!touches.testFlag(Qt::ControlModifier) || !touches.testFlag(Qt::ShiftModifier)) return;
      TypeResultatTestConfigClientsHttp resultat;
      if (TryGetResultatTestConfigClientsHttp(FResultats, Adresse(ligne), resultat) &&
          !resultat.TracesAutoProxy.isEmpty())
        TFicheConfigClientsHttp::OuvrirTracesAutoProxy(resultat.TracesAutoProxy);
    });
    connect(FTable, &QTableWidget::itemSelectionChanged, this, [this] { MettreAJourBoutons(); });

    auto* edition = new QHBoxLayout;
    disposition->addLayout(edition);
    const auto bouton = [this, edition](const QString& libelle, const char* nom, auto action) {
      auto* b = new QPushButton(libelle, this);
      b->setObjectName(QString::fromLatin1(nom));
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, action);
      edition->addWidget(b);
      return b;
    };
    // Without a configuration the dialog only shows results: no editing button is created, and the
    // two pointers below stay null.
    if (FConfigHttp) {
      bouton(FicheConfigClientsHttp_RS_AjouterUrlTest, "btnAjouterUrlTest", [this] { Ajouter(); });
      FBoutonRenommer = bouton(FicheConfigClientsHttp_RS_Renommer, "btnRenommerUrlTest", [this] { Renommer(); });
      FBoutonSupprimer = bouton(FicheConfigClientsHttp_RS_Supprimer, "btnSupprimerUrlTest", [this] { Supprimer(); });
    }
    // The Close button has the reject role in Qt, which is why the rejected signal is what closes
    // the dialog.
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    if (avecRecherche) {
      auto* chercher =
          boutons->addButton(FicheConfigClientsHttp_RS_ChercherMeilleureConfig, QDialogButtonBox::ActionRole);
      chercher->setObjectName(QStringLiteral("btnChercherMeilleureConfig"));
      // The search is not run from here. The flag is set and the dialog closed, then
      // AfficherResultats returns the flag and its caller starts the search.
      connect(chercher, &QPushButton::clicked, this, [this] {
        Recherche = true;
        accept();
      });
    }
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    // Comes after the buttons, whose state it sets through their pointers, and before the height
    // is computed, since that adds up the rows now in the table.
    Remplir({});
    // Every result shows without scrolling (up to a height that fits a small screen), with room for a scroll bar
    // under the widened columns.
    const int hauteurTable = FTable->horizontalHeader()->sizeHint().height() + FTable->verticalHeader()->length() +
                             FTable->horizontalScrollBar()->sizeHint().height() + 2 * FTable->frameWidth();
    // The height needed by all the rows, up to 420; beyond that the table scrolls.
    FTable->setMinimumHeight(std::min(hauteurTable, HauteurMaxTableResultats));
    resize(LargeurResultats, sizeHint().height());
  }

  // Read by AfficherResultats once the dialog has closed; stays false when it is closed by any
  // other means than the search button.
  bool Recherche = false;

 private:
  QString Adresse(int ligne) const {
    const QTableWidgetItem* element = FTable->item(ligne, 0);
    return element ? element->text() : QString();
  }
  // The addresses of the results, then the service's others, without those deleted here.
  void Remplir(const QString& selection) {
    // Duplicates are dropped ignoring case, the first spelling winning: results for A and B with
    // known addresses b and C give the rows A, B, C. If A was deleted here, B and C remain.
    QStringList adresses;
    const auto ajouter = [&adresses](const QString& url) {
      if (!adresses.contains(url, Qt::CaseInsensitive)) adresses.append(url);
    };
    const QStringList connues = FConfigHttp ? FConfigHttp->GetTabUrlTest() : QStringList();
    // FResultats does not change, so a deleted address would come back from it without this
    // filter. The known addresses need none, as they are read again from the service.
    for (const TypeResultatTestConfigClientsHttp& r : FResultats)
      if (!FSupprimees.contains(r.UrlTest, Qt::CaseInsensitive)) ajouter(r.UrlTest);
    for (const QString& url : connues) ajouter(url);
    const QStringList etats = GetTabStrEtatsTestsConfigClientsHttp();
    FTable->setRowCount(static_cast<int>(adresses.size()));
    for (int i = 0; i < adresses.size(); ++i) {
      FTable->setItem(i, 0, new QTableWidgetItem(adresses[i]));
      TypeResultatTestConfigClientsHttp r;
      // An address added since the test has no result: its row shows the address and empty cells.
      const bool teste = TryGetResultatTestConfigClientsHttp(FResultats, adresses[i], r);
      // The state is used as an index, here in the texts and below in the images, so both tables
      // must follow the order of its values.
      auto* etat = new QTableWidgetItem(teste ? etats.value(static_cast<int>(r.Etat)) : QString());
      if (teste) {
        const QString image = QString::fromUtf16(ImagesEtatsTestsConfigClientsHttp[static_cast<int>(r.Etat)]);
        etat->setData(Qt::UserRole, image);
        // With no image in the cache, the cell keeps its text without an icon.
        if (const TQzPngImage* png = ImageDepuisCache(image)) etat->setIcon(QIcon(QPixmap::fromImage(png->Image())));
      }
      FTable->setItem(i, 1, etat);
      FTable->setItem(i, 2, new QTableWidgetItem(teste ? r.InfoCompl : QString()));
      if (FAvecProxy) FTable->setItem(i, 3, new QTableWidgetItem(teste ? r.Proxy : QString()));
      if (!selection.isEmpty() && adresses[i].compare(selection, Qt::CaseInsensitive) == 0) FTable->selectRow(i);
    }
    for (int i = 0; i < FTable->rowCount(); ++i)
      for (int colonne = 0; colonne < FTable->columnCount(); ++colonne)
        if (QTableWidgetItem* element = FTable->item(i, colonne)) element->setToolTip(element->text());
    // Each column as wide as its texts, within a bound that leaves the others in view.
    FTable->resizeColumnsToContents();
    // The bound is applied after the fit to the contents, which would otherwise undo it. A column
    // of 500 comes down to 360, one of 120 keeps its width.
    for (int colonne = 0; colonne < FTable->columnCount(); ++colonne)
      FTable->setColumnWidth(colonne, qMin(FTable->columnWidth(colonne), LargeurMaxColonneResultats));
    MettreAJourBoutons();
  }
  // Only one row can be selected at a time, so the first range says it all; -1 means that there is
  // none.
  int LigneSelectionnee() const {
    const QList<QTableWidgetSelectionRange> plages = FTable->selectedRanges();
    return plages.isEmpty() ? -1 : plages.first().topRow();
  }
  // Needs a configuration. MettreAJourBoutons returns before calling it without one, and the two
  // other callers are reached through buttons that then do not exist.
  bool Modifiable(int ligne) const { return ligne >= 0 && FConfigHttp->PeutSupprimerUrlTest(Adresse(ligne)); }
  void MettreAJourBoutons() {
    if (!FConfigHttp) return;
    const bool modifiable = Modifiable(LigneSelectionnee());
    FBoutonRenommer->setEnabled(modifiable);
    FBoutonSupprimer->setEnabled(modifiable);
  }
  bool Saisir(const QString& initiale, QString& valeur) {
    return SaisirValeur(this, initiale, valeur, AdresseAcceptee);
  }
  void Ajouter() {
    QString url;
    if (!Saisir({}, url)) return;
    FConfigHttp->AjouterUrlTest(url);
    // An address deleted and then added again is no longer held back, so its earlier result shows
    // again.
    FSupprimees.removeAll(url);
    Remplir(url);
  }
  void Renommer() {
    const int ligne = LigneSelectionnee();
    if (!Modifiable(ligne)) return;
    const QString avant = Adresse(ligne);
    QString apres;
    if (!Saisir(avant, apres)) return;
    FConfigHttp->RenommerUrlTest(avant, apres);
    // The old address still has its result in FResultats; without this it would stay in the table
    // beside the new one, which appears with no result until another test.
    FSupprimees.append(avant);
    Remplir(apres);
  }
  void Supprimer() {
    const int ligne = LigneSelectionnee();
    if (!Modifiable(ligne)) return;
    const QString url = Adresse(ligne);
    FConfigHttp->SupprimerTabUrlTest({url});
    FSupprimees.append(url);
    Remplir({});
  }

  IPtr<IConfigClientsHttp> FConfigHttp;
  // A copy of the results, read again at each refill while the addresses are being edited.
  TypeTabResultatsTestsConfigClientsHttp FResultats;
  bool FAvecProxy;
  QTableWidget* FTable;
  QPushButton* FBoutonRenommer = nullptr;
  QPushButton* FBoutonSupprimer = nullptr;
  // Addresses deleted or renamed in this dialog. The list is lost on closing, since it only serves
  // to hide results that are already obtained.
  QStringList FSupprimees;
};

}  // namespace

bool TFicheConfigClientsHttp::AfficherResultats(QWidget* parent, const IPtr<IConfigClientsHttp>& configHttp,
                                                const QString& titre,
                                                const TypeTabResultatsTestsConfigClientsHttp& resultats,
                                                bool avecProxy, bool avecRecherche) {
  // How the dialog was closed does not matter: the answer is whether the search was asked for, and
  // the edits of addresses were written as they were made.
  TDialogueResultats dialogue(parent, configHttp, titre, resultats, avecProxy, avecRecherche);
  ExecuterDialogue(dialogue);
  return dialogue.Recherche;
}

// Gives HTML for a rich text label. The values that come from the proposal are escaped, the fixed
// texts are inserted as they are.
QString TFicheConfigClientsHttp::DescriptionProposition(const TypePropositionModifConfigClientsHttp& proposition) {
  const auto gras = [](const QString& texte) { return QStringLiteral("<b>") + texte + QStringLiteral("</b>"); };
  const auto rangee = [](const QString& libelle, const QString& valeur) {
    return QStringLiteral("<tr><td>") + libelle + QStringLiteral("</td><td>") + valeur + QStringLiteral("</td></tr>");
  };
  const auto ouSinon = [](const QString& valeur, const QString& vide) { return valeur.isEmpty() ? vide : valeur; };
  // Two modes carry values to show: the application's own proxies, as a table, and the
  // configuration URL. The two others are fully described by their name.
  switch (proposition.GenreConfigProxy) {
    case gcpConfigSysteme:
      return gras(FicheConfigClientsHttp_RS_ConfigSysteme);
    case gcpConfigTalmeo:
      return gras(FicheConfigClientsHttp_RS_ConfigTalmeo) + QStringLiteral("<br/><table>") +
             rangee(FicheConfigClientsHttp_RS_ProxyHttp,
                    ouSinon(proposition.ProxyHttpTalmeo.toHtmlEscaped(), FicheConfigClientsHttp_RS_PasDeProxy)) +
             rangee(FicheConfigClientsHttp_RS_ProxyHttps,
                    ouSinon(proposition.ProxyHttpsTalmeo.toHtmlEscaped(), FicheConfigClientsHttp_RS_PasDeProxy)) +
             rangee(FicheConfigClientsHttp_RS_ServeursAccesDirect.Texte() + QStringLiteral(" :"),
                    ouSinon(Joindre(proposition.TabExceptionsProxiesTalmeo).toHtmlEscaped(),
                            FicheConfigClientsHttp_RS_AucunServeur)) +
             QStringLiteral("</table>");
    case gcpUrlConfig:
      return gras(FicheConfigClientsHttp_RS_UrlConfigProxies) + QStringLiteral("<br/>") +
             proposition.UrlConfigProxies.toHtmlEscaped();
    case gcpWpad:
      return gras(FicheConfigClientsHttp_RS_Wpad);
  }
  // Reached only with a mode outside the four above; the proposal then has an empty description.
  return {};
}

void TFicheConfigClientsHttp::AfficherPropositions(QWidget* parent, const IPtr<IConfigClientsHttp>& configHttp,
                                                   const TypeTabPropositionsModifConfigClientsHttp& propositions) {
  QDialog dialogue(parent);
  dialogue.setObjectName(QStringLiteral("Choix"));
  dialogue.setWindowTitle(FicheConfigClientsHttp_RS_ModifSuggerees);
  auto* disposition = new QVBoxLayout(&dialogue);
  auto* liste = new QListWidget(&dialogue);
  liste->setObjectName(QStringLiteral("lstPropositions"));
  for (const TypePropositionModifConfigClientsHttp& proposition : propositions) {
    auto* element = new QListWidgetItem(liste);
    // A list item shows plain text, so a label laid over it displays the formatted description.
    auto* etiquette = new QLabel(DescriptionProposition(proposition), liste);
    etiquette->setTextFormat(Qt::RichText);
    // The list does not take a row's height from the widget placed on it; without this hint the
    // label would be cut.
    element->setSizeHint(etiquette->sizeHint());
    liste->setItemWidget(element, etiquette);
  }
  // The first proposal is selected at once, so OK can be pressed without choosing.
  if (liste->count() > 0) liste->setCurrentRow(0);
  disposition->addWidget(liste);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  disposition->addWidget(boutons);
  if (ExecuterDialogue(dialogue) != QDialog::Accepted) return;
  const int ligne = liste->currentRow();
  // The rows were added in the order of the proposals, so the row number is also the index. With
  // no current row the value is -1 and nothing is applied.
  if (ligne >= 0 && ligne < propositions.size()) configHttp->AppliquerPropositionModifConfig(propositions[ligne]);
}
