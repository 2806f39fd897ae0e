/*
 * Finds files by extension under a folder and lists them in a modal window where one can be opened
 * or deleted. A worker thread walks the tree and pushes rows into a buffer under a lock; a timer
 * in the window takes that buffer, appends it to FLignes and adds one list item per row. Items
 * refer to their row by its index in FLignes, so sorting the list leaves FLignes untouched. The
 * walk must be stopped and joined before its object goes, which its destructor does. Folder
 * history, filter and window bounds are read at opening and saved when a search starts and when
 * the window closes.
 */
#include "Console/Bases/FicheRechercheFichiers.h"

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Fichiers/QzFile.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/Comparaisons.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Design size of the client area, before ScaleDPI adapts it to the screen.
constexpr int32_t LargeurClient = 596;
constexpr int32_t HauteurClient = 424;
// The list and the counts follow the walk at most ten times a second.
constexpr int32_t PeriodeSuiviMs = 100;
// Item data holding the row's index in FLignes, which stays right whatever the position sorting
// gives the item.
constexpr int32_t RoleLigne = Qt::UserRole;

// Keeps the dot and takes the last extension alone: "a.tar.gz" gives ".gz", and a name without a
// dot gives an empty string.
QString ExtensionDe(const QString& ANom) {
  const qsizetype point = ANom.lastIndexOf(u'.');
  return point < 0 ? QString() : ANom.mid(point);
}

// The filter as the walk tests it: the entries followed by ";", lower case.
QString FiltreNormalise(const QString& AFiltre) { return (AFiltre + u';').toLower(); }

// AFiltreNormalise must come from FiltreNormalise: names are lowered here, the filter is not. The
// test looks for text and expands no wildcard, so a name without an extension is refused whatever
// the filter.
bool AccepteNom(const QString& ANom, const QString& AFiltreNormalise) {
  const QString extension = ExtensionDe(ANom).toLower();
  if (extension.isEmpty()) return false;
  // Double extensions need their own test, because ExtensionDe reduces "x.arch.zip" to ".zip",
  // which "*.arch.zip;" does not contain after its star.
  if (extension == u".zip"_s) {
    if (ANom.endsWith(u".arch.zip"_s, Qt::CaseInsensitive) && AFiltreNormalise.contains(u"*.arch.zip;"_s)) return true;
    if (ANom.endsWith(u".sauv.zip"_s, Qt::CaseInsensitive) && AFiltreNormalise.contains(u"*.sauv.zip;"_s)) return true;
  }
  // The star and the final ";" bound the extension on both sides: ".zip" is found in "*.zip;" but
  // not in "*.zipx;". A plain "*.zip" also accepts "x.arch.zip", which falls through to here.
  return AFiltreNormalise.contains(u'*' + extension + u';');
}

// Compares the first 8 characters without regard to case, so "$RECYCLE.BIN" matches too.
bool CommenceParRecycle(const char* ANom) { return strncasecmp(ANom, "$Recycle", 8) == 0; }

// The file system counts from 1970 in UTC while the list shows local time, hence the conversion at
// the end. Nanoseconds are cut to milliseconds: 1 s and 500,000,000 ns give 1500 ms.
TDateTime DateDeStat(const struct stat& AStat) {
  const int64_t ms = static_cast<int64_t>(AStat.st_mtim.tv_sec) * 1000 + AStat.st_mtim.tv_nsec / 1000000;
  return DateTimeUTCEnLocale(MsDepuis1970EnDateTime(ms));
}

// May return null; the storage below then starts empty and writes nothing.
IPtr<IPersistanceParametresApplicatif> PersistanceApplication() {
  const auto liste = TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>(true);
  return liste ? liste->GetPersistance(NDS_Application) : nullptr;
}

// A missing or malformed number reads as 0, the value InitialiserDimensions takes in FTop for "no
// remembered place".
int32_t EntierOuZero(const QString& ATexte) {
  bool ok = false;
  const int32_t valeur = ATexte.toInt(&ok);
  return ok ? valeur : 0;
}

}  // namespace

// One entry per extension, then one that joins them: ".a" and ".b" give "*.a", "*.b" and
// "*.a;*.b". With a single extension the joined entry would repeat the first, so it is left out.
QStringList EntreesFiltreRecherche(const QStringList& AExtensions) {
  QStringList entrees;
  QString combine;
  for (const QString& extension : AExtensions) {
    entrees << u'*' + extension;
    // An extension whose last part is already in the joined filter adds nothing: after ".zip",
    // ".arch.zip" is skipped since "*.zip" accepts it. In the reverse order both are kept, as
    // "*.arch.zip" does not cover every ".zip".
    if (!(combine + u';').contains(u'*' + ExtensionDe(extension) + u';', Qt::CaseInsensitive))
      combine += u";*"_s + extension;
  }
  // Each part was added with a leading ";", so the first character is dropped.
  if (AExtensions.size() >= 2) entrees << combine.mid(1);
  return entrees;
}

// Applies the walk's own rule to a single name, so that the window and the walk agree on what
// matches.
bool EstFichierRecherche(const QString& ANom, const QString& AFiltre) {
  return AccepteNom(ANom, FiltreNormalise(AFiltre));
}

// Both counts are shown in either case; AStoppee changes just the closing words.
QString TexteComptesRecherche(int64_t AFichiers, int64_t ADossiers, bool AStoppee) {
  return QString::number(AFichiers) + u' ' + Fiche_RechercheFichiers_RS_FichiersTrouves.Texte() + u' ' +
         QString::number(ADossiers) + u' ' +
         (AStoppee ? Fiche_RechercheFichiers_RS_RechercheStoppee : Fiche_RechercheFichiers_RS_DossiersParcourus)
             .Texte();
}

// ---------------------------------------------------------------------------------------------------------------

TStockageParametresRechercherBases::TStockageParametresRechercherBases(
    const IPtr<IPersistanceParametresApplicatif>& APersistance)
    : FPersistance(APersistance) {
  Charger();
}

// Everything is reset first, so that each early return leaves an empty history, no filter and zero
// bounds, with no change pending.
void TStockageParametresRechercherBases::Charger() {
  FHistoRepertoires.clear();
  FExtensions.clear();
  FTop = FLeft = FHeight = FWidth = 0;
  FModification = false;
  if (!FPersistance) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // A section flagged as a model is ignored like an absent one.
  if (!FPersistance->AtteindreNoeud(u"RechercheFichiers", section, modele, version) || modele || !section) return;
  const QString histo = TXMLUtils::ValeurTexte(section, u"HistoRepertoires", QString());
  // Splitting an empty text would give one empty entry, hence the test.
  if (!histo.isEmpty()) FHistoRepertoires = histo.split(u';');
  // Folders that no longer exist are dropped from the history. The loop runs backwards because a
  // removal shifts the entries after it.
  for (qsizetype i = FHistoRepertoires.size() - 1; i >= 0; --i)
    if (!QFileInfo(FHistoRepertoires.at(i)).isDir()) FHistoRepertoires.removeAt(i);
  FExtensions = TXMLUtils::ValeurTexte(section, u"extensions", QString());
  if (const TNoeudXml dimensions = section.PremierElementFils(u"dimensions")) {
    FTop = EntierOuZero(dimensions.Attribut(u"top"));
    FLeft = EntierOuZero(dimensions.Attribut(u"left"));
    FHeight = EntierOuZero(dimensions.Attribut(u"height"));
    FWidth = EntierOuZero(dimensions.Attribut(u"width"));
  }
}

// Writes the whole state into its section, then the file; without a persistence it does nothing
// and the change stays pending.
void TStockageParametresRechercherBases::Sauver() {
  if (!FPersistance) return;
  TNoeudXml section = FPersistance->AjouterNoeud(u"RechercheFichiers", 1, true);
  TXMLUtils::AjouterNoeudTexte(section, u"HistoRepertoires", FHistoRepertoires.join(u';'));
  TXMLUtils::AjouterNoeudTexte(section, u"extensions", FExtensions);
  TNoeudXml dimensions = TXMLUtils::AjouterNoeudFils(section, u"dimensions");
  const auto attribut = [&dimensions](QStringView ANom, int32_t AValeur) {
    // Zero and negative values are left out, and Charger reads a missing attribute as 0.
    if (AValeur > 0) dimensions.SetAttribut(ANom, QString::number(AValeur));
  };
  attribut(u"top", FTop);
  attribut(u"left", FLeft);
  attribut(u"height", FHeight);
  attribut(u"width", FWidth);
  FPersistance->EcrireFichier();
  FModification = false;
}

// Returns true when the history changed, which tells the caller to rebuild its list. From A, B, C,
// choosing C gives C, A, B; with ASansSelectionner a known folder keeps its place, while an
// unknown one still goes first. Folders are compared without regard to case.
bool TStockageParametresRechercherBases::AjouterRepertoire(const QString& ARepertoire, bool ASansSelectionner) {
  qsizetype place = -1;
  for (qsizetype i = 0; i < FHistoRepertoires.size() && place < 0; ++i)
    if (FHistoRepertoires.at(i).compare(ARepertoire, Qt::CaseInsensitive) == 0) place = i;
  // Already first: the order is right and there is nothing to save.
  if (place == 0) return false;
  if (place > 0) {
    if (ASansSelectionner) return false;
    FHistoRepertoires.removeAt(place);
  }
  // The newest goes first, so the trim that follows drops the oldest entries beyond
  // MaxRepertoires.
  FHistoRepertoires.prepend(ARepertoire);
  while (FHistoRepertoires.size() > MaxRepertoires) FHistoRepertoires.removeLast();
  FModification = true;
  return true;
}

// The same text leaves the modification flag alone, which spares a needless write.
void TStockageParametresRechercherBases::SetExtensions(const QString& AExtensions) {
  if (AExtensions == FExtensions) return;
  FExtensions = AExtensions;
  FModification = true;
}

// Marks a change even when the bounds are the same, unlike SetExtensions.
void TStockageParametresRechercherBases::SetDimensions(int32_t ATop, int32_t ALeft, int32_t AHeight, int32_t AWidth) {
  FTop = ATop;
  FLeft = ALeft;
  FHeight = AHeight;
  FWidth = AWidth;
  FModification = true;
}

// Restores the remembered bounds when there are some, else centres the window at its present size.
// The window may still be hidden, so its screen can be unknown and the primary one stands in.
void TStockageParametresRechercherBases::InitialiserDimensions(QWidget* AFenetre) const {
  QScreen* ecran = AFenetre->screen() ? AFenetre->screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  // A top of 0 counts as "nothing remembered" and leads to the centring below.
  if (FTop != 0) {
    const QRect bureau = ecran->virtualGeometry();
    // Pulls the window back onto the desktop when the screens have shrunk. On a desktop 1920 wide
    // starting at 0, a left of 1700 with a width of 600 becomes 1320; a width of 2500 gives a left
    // of 0, and the width is then cut to 1920.
    const int32_t gauche = std::max(bureau.left(), std::min(FLeft, bureau.width() - FWidth));
    const int32_t haut = std::max(bureau.top(), std::min(FTop, bureau.height() - FHeight));
    AFenetre->setGeometry(gauche, haut, std::min(FWidth, bureau.width() - gauche),
                          std::min(FHeight, bureau.height() - haut));
    return;
  }
  // Centred on the screen of the main window, at its designed size.
  QWidget* principale = FichePrincipale() ? FichePrincipale() : QApplication::activeWindow();
  // The window being placed may itself be the active one, and its own screen would then tell
  // nothing about the application's.
  if (principale && principale != AFenetre && principale->screen()) ecran = principale->screen();
  const QRect moniteur = ecran->geometry();
  // On a screen 1920 wide, a window of 596 starts 662 from the screen's left edge.
  AFenetre->setGeometry(moniteur.left() + (moniteur.width() - AFenetre->width()) / 2,
                        moniteur.top() + (moniteur.height() - AFenetre->height()) / 2, AFenetre->width(),
                        AFenetre->height());
}

// geometry() leaves out the window frame, as does the setGeometry that restores it, so the window
// does not drift by the height of its title bar from one opening to the next.
void TStockageParametresRechercherBases::MemoriserDimensions(const QWidget* AFenetre) {
  const QRect bornes = AFenetre->geometry();
  SetDimensions(bornes.top(), bornes.left(), bornes.height(), bornes.width());
}

// ---------------------------------------------------------------------------------------------------------------

TParcoursRechercheFichiers::TParcoursRechercheFichiers(QByteArray ADossier, QString AFiltre)
    : FDossier(std::move(ADossier)), FFiltre(FiltreNormalise(AFiltre)) {
  while (FDossier.size() > 1 && FDossier.endsWith('/')) FDossier.chop(1);
}

// Destroying a std::thread that is still joinable ends the program, so the walk is stopped and
// joined first.
TParcoursRechercheFichiers::~TParcoursRechercheFichiers() { Attendre(); }

// The walk runs beside the window rather than in it: letting the window process its messages after each entry
// would run the user's clicks (close, delete, open, a second search) inside the walk, over the lists it fills.
void TParcoursRechercheFichiers::Lancer() {
  // The folder and the filter are set in the constructor, before the thread exists, and the walk
  // only reads them; they need no lock. The thread uses this object, which must not go before
  // Attendre has returned.
  FThread = std::thread([this] { Parcourir(); });
}

// Asks for the stop as well as waiting, so it cuts a running walk short. The joinable test allows
// a call before Lancer or a second call after the join.
void TParcoursRechercheFichiers::Attendre() {
  FArreter = true;
  if (FThread.joinable()) FThread.join();
}

// Empties the buffer in one exchange, so each row is handed over once. The lock is held just for
// that swap, and the caller handles the rows without delaying the walk.
std::vector<TypeLigneRecherche> TParcoursRechercheFichiers::PrendreLignes() {
  std::lock_guard verrou(FVerrou);
  return std::exchange(FLignes, {});
}

void TParcoursRechercheFichiers::Parcourir() {
  // With AT_FDCWD an absolute path is opened as it stands, and a relative one from the current
  // directory.
  ParcourirDossier(AT_FDCWD, FDossier, FDossier);
  // Set after the last row is in the buffer: whoever sees it true and then takes the rows has them
  // all.
  FTermine = true;
}

// Depth first; a folder that cannot be read is skipped. Folders are opened without following a link.
void TParcoursRechercheFichiers::ParcourirDossier(int ADescripteurParent, const QByteArray& ANom,
                                                  const QByteArray& AChemin) {
  // Counted before the opening, so the start folder and the unreadable ones are included.
  ++FNbDossiers;
  // Opening by name from the parent's descriptor resolves one step at a time, so a deep tree does
  // not run into the length limit of a full path. Each level keeps its descriptor open until its
  // own entries are done.
  const int descripteur =
      openat(ADescripteurParent, ANom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descripteur < 0) return;
  // On success the stream owns the descriptor and closedir releases it; on failure it is still
  // ours to close.
  DIR* dossier = fdopendir(descripteur);
  if (!dossier) {
    close(descripteur);
    return;
  }
  // Ends in exactly one slash, so that a name can be appended directly: "/" stays "/", "/home/x"
  // becomes "/home/x/".
  const QByteArray prefixe = AChemin.endsWith('/') ? AChemin : AChemin + '/';
  QString dossierAffiche;
  // Each level tests the stop flag before each entry, so a stop unwinds the whole recursion and
  // still closes every folder on the way.
  while (!FArreter) {
    const dirent* entree = readdir(dossier);
    if (!entree) break;
    const char* nom = entree->d_name;
    // "." and ".." would send the walk back into the same folder or its parent.
    if (nom[0] == '.' && (nom[1] == 0 || (nom[1] == '.' && nom[2] == 0))) continue;
    unsigned char genre = entree->d_type;
    struct stat etat {};
    bool etatLu = false;
    // Some file systems do not give the type with the entry, so it is asked for here and the
    // result kept for the size and date below. What is neither folder nor regular file is given
    // the type of a link, which is skipped further down.
    if (genre == DT_UNKNOWN) {
      if (fstatat(descripteur, nom, &etat, AT_SYMLINK_NOFOLLOW) != 0) continue;
      etatLu = true;
      genre = S_ISDIR(etat.st_mode) ? DT_DIR : S_ISREG(etat.st_mode) ? DT_REG : DT_LNK;
    }
    if (genre == DT_DIR) {
      // Hidden folders and recycle bins are not entered, whereas a hidden file with a matching
      // extension is still listed.
      if (nom[0] != '.' && !CommenceParRecycle(nom)) ParcourirDossier(descripteur, QByteArray(nom), prefixe + nom);
      continue;
    }
    if (genre != DT_REG) continue;  // links and devices
    const QString nomAffiche = QString::fromUtf8(nom);
    // The name is tested before the file is queried, which saves a system call for every file that
    // does not match.
    if (!AccepteNom(nomAffiche, FFiltre)) continue;
    // A file that vanished since it was read from the folder is skipped.
    if (!etatLu && fstatat(descripteur, nom, &etat, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Decoded at the first match, then shared by the other rows of the folder; folders without a
    // match pay nothing.
    if (dossierAffiche.isEmpty()) dossierAffiche = QString::fromUtf8(prefixe);
    // The first two texts are for display and may be altered by decoding; the last member keeps
    // the exact bytes that reach the file.
    TypeLigneRecherche ligne{nomAffiche, dossierAffiche, static_cast<int64_t>(etat.st_size), DateDeStat(etat),
                             prefixe + nom};
    {
      // Held for the push alone, so the window waits very little when it takes the rows.
      std::lock_guard verrou(FVerrou);
      FLignes.push_back(std::move(ligne));
    }
    ++FNbFichiers;
  }
  // Also closes the descriptor given to fdopendir.
  closedir(dossier);
}

// ---------------------------------------------------------------------------------------------------------------

TRechercheFichiers::TRechercheFichiers(const QStringList& AExtensions, const IPtr<IActionFichierTrouve>& AAction,
                                       const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& ATitre,
                                       const IPtr<IPersistanceParametresApplicatif>& APersistance)
    : TFicheModaleSkin(QApplication::activeWindow(), 1),
      FActionFichierTrouve(AAction),
      FChoixRepertoire(AChoixRepertoire),
      FStockage(std::make_unique<TStockageParametresRechercherBases>(APersistance ? APersistance
                                                                                   : PersistanceApplication())) {
  setObjectName(u"RechercheFichiers"_s);
  setWindowTitle(ATitre.isEmpty() ? Fiche_RechercheFichiers_RS_RechercheDeBase.Texte() : ATitre);
  setMinimumSize(100, 100);
  resize(ScaleDPI(LargeurClient), ScaleDPI(HauteurClient));

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(ScaleDPI(8), ScaleDPI(8), ScaleDPI(8), ScaleDPI(8));
  auto* haut = new QHBoxLayout;
  auto* groupe = new QGroupBox(Fiche_RechercheFichiers_RS_RechFichiers.Texte(), this);
  groupe->setObjectName(u"GBFichierExtension"_s);
  auto* grille = new QGridLayout(groupe);
  auto* labelNom = new QLabel(Fiche_RechercheFichiers_RS_Nom.Texte(), groupe);
  labelNom->setObjectName(u"LabelNom"_s);
  auto* labelDans = new QLabel(Fiche_RechercheFichiers_RS_Dans2.Texte(), groupe);
  labelDans->setObjectName(u"LabelDans"_s);
  ComboRech = new TQzComboBox(groupe);
  ComboRech->setObjectName(u"ComboRech"_s);
  ComboRech->setEditable(true);
  ComboPath = new TQzComboBox(groupe);
  ComboPath->setObjectName(u"ComboPath"_s);
  ComboPath->setEditable(true);
  // Qt completes the text of an editable list by default; without the completer a typed path stays
  // as typed.
  ComboPath->setCompleter(nullptr);
  BtnModifier = new TQzButton(groupe);
  BtnModifier->setObjectName(u"BtnModifier"_s);
  BtnModifier->SetCaption(u"..."_s);
  BtnModifier->setFixedWidth(ScaleDPI(28));
  // A screen reader names each field by its label, the "..." by the window it opens.
  labelNom->setBuddy(ComboRech);
  labelDans->setBuddy(ComboPath);
  BtnModifier->setAccessibleName(Fiche_RechercheFichiers_RS_RechercherDans.Texte());
  grille->addWidget(labelNom, 0, 0);
  grille->addWidget(ComboRech, 0, 1, 1, 2);
  grille->addWidget(labelDans, 1, 0);
  grille->addWidget(ComboPath, 1, 1);
  grille->addWidget(BtnModifier, 1, 2);
  grille->setColumnStretch(1, 1);
  haut->addWidget(groupe, 1);
  auto* boutons = new QVBoxLayout;
  BtnRechercher = new TQzButton(this);
  BtnRechercher->setObjectName(u"BtnRechercher"_s);
  BtnRechercher->SetCaption(Fiche_RechercheFichiers_RS_RechercherBase.Texte());
  BtnRechercher->setFixedWidth(ScaleDPI(94));
  BtnArreter = new TQzButton(this);
  BtnArreter->setObjectName(u"BtnArreter"_s);
  BtnArreter->SetCaption(Fiche_RechercheFichiers_RS_Arreter.Texte());
  BtnArreter->setFixedWidth(ScaleDPI(72));
  // Stopping is possible only between LancerRecherche and FinRecherche.
  BtnArreter->setEnabled(false);
  boutons->addWidget(BtnRechercher, 0, Qt::AlignRight);
  boutons->addWidget(BtnArreter, 0, Qt::AlignRight);
  boutons->addStretch(1);
  boutons->setContentsMargins(0, ScaleDPI(8), ScaleDPI(13), 0);
  auto* panneauBoutons = new QWidget(this);
  panneauBoutons->setFixedWidth(ScaleDPI(144));
  panneauBoutons->setLayout(boutons);
  haut->addWidget(panneauBoutons);
  disposition->addLayout(haut);

  auto* resultats = new QHBoxLayout;
  auto* labelResultat = new QLabel(Fiche_RechercheFichiers_RS_Resultats.Texte(), this);
  labelResultat->setObjectName(u"LabelResultat"_s);
  PanelTrouve = new QLabel(this);
  PanelTrouve->setObjectName(u"PanelTrouve"_s);
  PanelTrouve->setFrameShape(QFrame::StyledPanel);
  PanelTrouve->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultats->addWidget(labelResultat);
  resultats->addWidget(PanelTrouve, 1);
  disposition->addLayout(resultats);

  ListeRecherche = new QTreeWidget(this);
  ListeRecherche->setObjectName(u"ListeRecherche"_s);
  // A list is named by its own name only: the label's text, as shown above it.
  ListeRecherche->setAccessibleName(Fiche_RechercheFichiers_RS_Resultats.Texte());
  ListeRecherche->setRootIsDecorated(false);
  ListeRecherche->setUniformRowHeights(true);
  ListeRecherche->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListeRecherche->setSelectionMode(QAbstractItemView::SingleSelection);
  ListeRecherche->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListeRecherche->setIconSize(QSize(ScaleDPI(16), ScaleDPI(16)));
  ListeRecherche->setHeaderLabels({Fiche_RechercheFichiers_RS_Nom.Texte(), Fiche_RechercheFichiers_RS_DansDossier.Texte(),
                                   Fiche_RechercheFichiers_RS_RechercherBaseTaille.Texte(),
                                   Fiche_RechercheFichiers_RS_Modifie.Texte()});
  ListeRecherche->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  // Qt's own sorting is not switched on: a click on a heading reaches TrierSelonColonne, which
  // does the sort.
  ListeRecherche->header()->setSectionsClickable(true);
  // DisposerColonnes shares out the whole width, which a stretched last column would upset.
  ListeRecherche->header()->setStretchLastSection(false);
  ListeRecherche->setColumnWidth(0, ScaleDPI(120));
  ListeRecherche->setColumnWidth(1, ScaleDPI(240));
  ListeRecherche->setColumnWidth(2, ScaleDPI(70));
  ListeRecherche->setColumnWidth(3, ScaleDPI(115));
  QFont arial = ListeRecherche->font();
  arial.setFamily(u"Arial"_s);
  ListeRecherche->setFont(arial);
  disposition->addWidget(ListeRecherche, 1);
  ListeRecherche->viewport()->installEventFilter(this);

  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  BtnAnnuler = new TQzButton(this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  BtnAnnuler->SetCaption(Fiche_RechercheFichiers_RS_Annuler.Texte());
  BtnOuvrirFichier = new TQzButton(this);
  BtnOuvrirFichier->setObjectName(u"BtnOuvrirFichier"_s);
  BtnOuvrirFichier->SetCaption(Fiche_RechercheFichiers_RS_OuvrirFichier.Texte());
  BtnOuvrirFichier->setFixedWidth(ScaleDPI(162));
  // SurSelection alone enables it, once a matching row is selected.
  BtnOuvrirFichier->setEnabled(false);
  bas->addWidget(BtnAnnuler);
  bas->addWidget(BtnOuvrirFichier);
  disposition->addLayout(bas);

  // A replaceable function: SupprimerLigne calls it when it is set, and deletes without asking
  // when it is empty.
  ConfirmerSuppression = [](const QString& AChemin) {
    return MessageConfirmation(Fiche_RechercheFichiers_RS_ConfirmerSuppression.Texte() + u"\r\n"_s + AChemin,
                               QString()) == mrYes;
  };

  // Done here and again at the first display, because the form places itself when shown.
  FStockage->InitialiserDimensions(this);
  // The first folder is the home folder (Linux has no drive letter to start from); the history keeps its order.
  FStockage->AjouterRepertoire(QDir::homePath(), true);
  ComboPath->addItems(FStockage->HistoRepertoires());
  ComboPath->setCurrentIndex(0);
  // Set by hand, since the handler that follows the text is connected further down.
  FRepertoire = ComboPath->currentText().trimmed();
  InitialiserExtensions(AExtensions);
  ActualiserBoutonRechercher();

  connect(BtnRechercher, &QPushButton::clicked, this, [this] { LancerRecherche(); });
  connect(BtnArreter, &QPushButton::clicked, this, [this] { ArreterRecherche(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  connect(BtnModifier, &QPushButton::clicked, this, [this] { ChoisirRepertoire(); });
  connect(BtnOuvrirFichier, &QPushButton::clicked, this, [this] {
    // The row number comes from the item's data, because its position in the list changes with
    // each sort.
    if (const QTreeWidgetItem* item = ListeRecherche->currentItem()) OuvrirLigne(item->data(0, RoleLigne).toInt());
  });
  connect(ListeRecherche, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
    // A double click obeys the same condition as the button, so a row that does not fit the
    // current filter is not opened.
    if (AItem && BtnOuvrirFichier->isEnabled()) OuvrirLigne(AItem->data(0, RoleLigne).toInt());
  });
  connect(ListeRecherche, &QTreeWidget::itemSelectionChanged, this, [this] { SurSelection(); });
  connect(ListeRecherche->header(), &QHeaderView::sectionClicked, this, [this](int AColonne) {
    TrierSelonColonne(AColonne);
  });
  connect(ComboPath, &QComboBox::currentTextChanged, this, [this](const QString& ATexte) {
    if (ComboPath->signalsBlocked()) return;
    // Typing changes the folder to search but leaves the history alone; choosing an entry, through
    // activated below, puts it first there.
    FRepertoire = ATexte.trimmed();
    ActualiserBoutonRechercher();
  });
  connect(ComboPath, &QComboBox::activated, this, [this](int) { SetRepertoire(ComboPath->currentText()); });
  connect(ComboRech, &QComboBox::currentTextChanged, this, [this](const QString& ATexte) {
    FStockage->SetExtensions(ATexte);
    // The selected row was checked against the previous filter, so it must be selected again
    // before it can be opened.
    BtnOuvrirFichier->setEnabled(false);
    ActualiserBoutonRechercher();
  });
}

TRechercheFichiers::~TRechercheFichiers() {
  // The walk never outlives the window.
  FParcours.reset();
  // The bounds are taken while the window still exists, then saved with whatever else is pending.
  FStockage->MemoriserDimensions(this);
  FStockage->SauverSiNecessaire();
}

int32_t TRechercheFichiers::Executer(const QStringList& AExtensions, const IPtr<IActionFichierTrouve>& AAction,
                                     const IPtr<IVerrouillageAdministrationAuthentification>& AVerrou,
                                     const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& ATitre,
                                     const IPtr<IPersistanceParametresApplicatif>& APersistance) {
  // Activity monitoring is suspended while the window is open. The guard below restores it in its
  // destructor, so this holds on an exception as well as on a normal return.
  if (AVerrou) AVerrou->ActiverSurveillanceActivite(false);
  struct TRetablirVerrou {
    const IPtr<IVerrouillageAdministrationAuthentification>& Verrou;
    ~TRetablirVerrou() {
      if (Verrou) Verrou->ActiverSurveillanceActivite(true);
    }
  } retablir{AVerrou};
  // Built after the guard and therefore destroyed before it: the walk is joined and the settings
  // saved by the time monitoring resumes.
  TRechercheFichiers fiche(AExtensions, AAction, AChoixRepertoire, ATitre, APersistance);
  return fiche.ShowModal();
}

void TRechercheFichiers::InitialiserExtensions(const QStringList& AExtensions) {
  const QSignalBlocker blocage(ComboRech);
  const QStringList entrees = EntreesFiltreRecherche(AExtensions);
  ComboRech->addItems(entrees);
  // The remembered filter is selected if it is among the entries; otherwise the first entry is
  // taken, or none (-1) when the list is empty.
  const qsizetype choisie = entrees.indexOf(FStockage->Extensions());
  ComboRech->setCurrentIndex(choisie >= 0 ? static_cast<int>(choisie) : (entrees.isEmpty() ? -1 : 0));
}

// Needs no search running, a filter, and a folder that exists on disk at the moment of the call;
// it must be called again whenever one of these changes.
void TRechercheFichiers::ActualiserBoutonRechercher() {
  BtnRechercher->setEnabled(!RechercheEnCours() && !ComboRech->currentText().trimmed().isEmpty() &&
                            QFileInfo(ComboPath->currentText()).isDir());
}

// Makes a folder the current one and the first of the history. The combo is refilled only when the
// history changed.
void TRechercheFichiers::SetRepertoire(const QString& ARepertoire) {
  FRepertoire = ARepertoire.trimmed();
  if (FStockage->AjouterRepertoire(FRepertoire, false)) {
    // clear() empties the text; without the block the text handler would set FRepertoire to an
    // empty string.
    const QSignalBlocker blocage(ComboPath);
    ComboPath->clear();
    ComboPath->addItems(FStockage->HistoRepertoires());
  }
  {
    const QSignalBlocker blocage(ComboPath);
    // The chosen folder is at index 0 in both cases: either it was just moved there, or
    // AjouterRepertoire returned false because it was there already.
    ComboPath->setCurrentIndex(0);
  }
  ActualiserBoutonRechercher();
}

void TRechercheFichiers::ChoisirRepertoire() {
  if (!FChoixRepertoire) return;
  // Passed in as the starting folder and overwritten with the choice.
  QString chemin = FRepertoire;
  if (FChoixRepertoire->ChoisirRepertoire(chemin, false, Fiche_RechercheFichiers_RS_RechercherDans.Texte(),
                                          Fiche_RechercheFichiers_RS_Valider.Texte())) {
    while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
    SetRepertoire(chemin);
  }
}

// Locks the controls, empties the previous results, then starts the walk and the timer. The
// controls come back in FinRecherche.
void TRechercheFichiers::LancerRecherche() {
  if (RechercheEnCours() || FRepertoire.isEmpty()) return;
  PanelTrouve->clear();
  ComboRech->setEnabled(false);
  ComboPath->setEnabled(false);
  BtnModifier->setEnabled(false);
  BtnArreter->setEnabled(true);
  BtnAnnuler->setEnabled(false);
  BtnOuvrirFichier->setEnabled(false);
  BtnRechercher->setEnabled(false);
  // Destroys the previous walk, joining its thread, before its results are cleared.
  FParcours.reset();
  FLignes.clear();
  ListeRecherche->clear();
  // Each search starts sorted by name, whatever column was clicked before.
  FColonneTri = 0;
  FStockage->SauverSiNecessaire();
  FFinTraitee = false;
  // The folder is turned into the bytes the file system uses. The filter is copied here, and a
  // later change to the combo does not reach the walk.
  FParcours = std::make_unique<TParcoursRechercheFichiers>(QFile::encodeName(FRepertoire), ComboRech->currentText());
  FParcours->Lancer();
  FMinuterie.start(PeriodeSuiviMs, this);
}

// Only asks for the stop and does not wait; the window is released at the tick that finds the walk
// finished.
void TRechercheFichiers::ArreterRecherche() {
  if (FParcours) FParcours->Arreter();
}

void TRechercheFichiers::timerEvent(QTimerEvent* AEvenement) {
  // Other timers of the form go to the base class.
  if (AEvenement->timerId() == FMinuterie.timerId())
    Suivre();
  else
    TFicheModaleSkin::timerEvent(AEvenement);
}

// Runs on each tick in the window's thread, the one place where found rows enter FLignes and the
// list.
void TRechercheFichiers::Suivre() {
  if (!FParcours || FFinTraitee) return;
  // Read before the rows are taken. In the opposite order, rows pushed between the two calls would
  // be lost, since the end stops the timer.
  const bool termine = FParcours->Termine();
  std::vector<TypeLigneRecherche> nouvelles = FParcours->PrendreLignes();
  const qsizetype premier = static_cast<qsizetype>(FLignes.size());
  for (auto& ligne : nouvelles) FLignes.push_back(std::move(ligne));
  // Items are made once all rows are in place, from the elements of FLignes themselves, because
  // AjouterItem works out the index from the address.
  for (size_t i = static_cast<size_t>(premier); i < FLignes.size(); ++i) AjouterItem(FLignes[i]);
  // Each batch is merged into the column currently chosen, so a heading clicked during the search
  // keeps its effect. Moving the rows out did not shorten nouvelles, so its emptiness still tells
  // whether some arrived.
  if (!nouvelles.empty()) ListeRecherche->sortItems(FColonneTri, Qt::AscendingOrder);
  // The "stopped" wording waits until the walk has really ended; until then the count may still
  // grow.
  PanelTrouve->setText(TexteComptesRecherche(static_cast<int64_t>(FLignes.size()), FParcours->NombreDossiers(),
                                             termine && FParcours->Arrete()));
  if (termine) FinRecherche();
}

void TRechercheFichiers::FinRecherche() {
  FMinuterie.stop();
  // Makes a further call to Suivre do nothing, although FParcours is kept.
  FFinTraitee = true;
  ComboRech->setEnabled(true);
  ComboPath->setEnabled(true);
  BtnModifier->setEnabled(true);
  BtnAnnuler->setEnabled(true);
  BtnArreter->setEnabled(false);
  ActualiserBoutonRechercher();
}

namespace {

// The list's order: its column's value, then the order found.
class TItemRecherche : public QTreeWidgetItem {
 public:
  // Keeps the address of the vector rather than that of a row: adding rows may move them in
  // memory, but the index still finds them.
  TItemRecherche(const std::vector<TypeLigneRecherche>* ALignes, int32_t ALigne)
      : FLignes(ALignes), FLigne(ALigne) {}
  // Compares the values of the rows and not the displayed texts, under which a size starting with
  // "10" would come before one starting with "9".
  bool operator<(const QTreeWidgetItem& AAutre) const override {
    // Holds because AjouterItem puts no other kind of item in the list; another kind would break
    // this cast.
    const auto& autre = static_cast<const TItemRecherche&>(AAutre);
    const TypeLigneRecherche& a = (*FLignes)[static_cast<size_t>(FLigne)];
    const TypeLigneRecherche& b = (*FLignes)[static_cast<size_t>(autre.FLigne)];
    int resultat = 0;
    switch (treeWidget() ? treeWidget()->sortColumn() : 0) {
      case 1: ComparerTexte(a.Dossier, b.Dossier, resultat); break;
      case 2: ComparerInt64(a.Taille, b.Taille, resultat); break;
      case 3: ComparerReels(a.DateModif, b.DateModif, resultat); break;
      default: ComparerTexte(a.Nom, b.Nom, resultat); break;
    }
    // Equal values fall back on the order found, so two files of the same name keep a fixed order
    // from one sort to the next.
    return resultat != 0 ? resultat < 0 : FLigne < autre.FLigne;
  }

 private:
  const std::vector<TypeLigneRecherche>* FLignes;
  int32_t FLigne;
};

// The desktop's small icon for that kind of file; the style's file icon where the desktop has no icon theme.
QIcon IconeFichier(const QString& AChemin) {
  // Created at the first file and shared by the following ones.
  static const QFileIconProvider fournisseur;
  const QIcon icone = fournisseur.icon(QFileInfo(AChemin));
  return icone.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : icone;
}

}  // namespace

void TRechercheFichiers::AjouterItem(const TypeLigneRecherche& ALigne) {
  // ALigne must be an element of FLignes: a copy would give a meaningless index.
  const auto index = static_cast<int32_t>(&ALigne - FLignes.data());
  auto* item = new TItemRecherche(&FLignes, index);
  item->setText(0, ALigne.Nom);
  item->setIcon(0, IconeFichier(QFile::decodeName(ALigne.Chemin)));
  item->setText(1, ALigne.Dossier);
  item->setText(2, TailleEnTexte(ALigne.Taille));
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(3, FormatDateTime(u"c", ALigne.DateModif));
  // The index stays valid because rows are only appended during a search, and deleting a file
  // removes its item but not its row.
  item->setData(0, RoleLigne, index);
  ListeRecherche->addTopLevelItem(item);
}

// Rebuilds the items from FLignes in the current sort order, without reading the disk.
void TRechercheFichiers::RemplirListe() {
  ListeRecherche->clear();
  for (const TypeLigneRecherche& ligne : FLignes) AjouterItem(ligne);
  ListeRecherche->sortItems(FColonneTri, Qt::AscendingOrder);
}

void TRechercheFichiers::TrierSelonColonne(int32_t AColonne) {
  // After a click on a heading, a row has to be selected again before it can be opened.
  BtnOuvrirFichier->setEnabled(false);
  if (FLignes.empty() && !FParcours) return;
  FColonneTri = std::clamp(AColonne, 0, 3);
  // Every click sorts ascending.
  ListeRecherche->sortItems(FColonneTri, Qt::AscendingOrder);
}

void TRechercheFichiers::SurSelection() {
  const QTreeWidgetItem* item = ListeRecherche->currentItem();
  // Qt may keep a current item when nothing is selected, so both are tested.
  if (!item || ListeRecherche->selectedItems().isEmpty()) return;
  // Picking a file stops a running search.
  ArreterRecherche();
  // Checked against the present filter, which may have been edited since the search that found the
  // file.
  BtnOuvrirFichier->setEnabled(EstFichierRecherche(item->text(0), ComboRech->currentText()));
}

// Goes from a position in the list to a row of FLignes; -1 when there is no such position.
int32_t TRechercheFichiers::LigneDeItem(int32_t AIndexItem) const {
  const QTreeWidgetItem* item = ListeRecherche->topLevelItem(AIndexItem);
  return item ? item->data(0, RoleLigne).toInt() : -1;
}

void TRechercheFichiers::SupprimerLigne(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return;
  const TypeLigneRecherche& ligne = FLignes[static_cast<size_t>(ALigne)];
  const QString chemin = ligne.Dossier + ligne.Nom;
  if (ConfirmerSuppression && !ConfirmerSuppression(chemin)) return;
  // The file is reached by its own bytes: a name that is not UTF-8 is shown changed. A file that could not be
  // deleted is said and stays in the list: leaving it would tell a deletion that did not happen.
  if (::unlink(ligne.Chemin.constData()) != 0) {
    // Saved at once, since building the message may itself change errno.
    const int erreur = errno;
    MessageAlerte(Format(Fiche_RechercheFichiers_RS_SuppressionImpossible_S.Texte(), {chemin}) + u"\r\n"_s +
                  TexteErreurSysteme(erreur));
    return;
  }
  for (int32_t i = 0; i < ListeRecherche->topLevelItemCount(); ++i)
    if (LigneDeItem(i) == ALigne) {
      // The item is found by its row number, as sorting moves it. takeTopLevelItem hands over its
      // ownership, so it must be deleted here. The row stays in FLignes, because erasing it would
      // shift the indexes held by the other items.
      delete ListeRecherche->takeTopLevelItem(i);
      break;
    }
}

// The window closes when the action succeeds; on failure it stays open with its list, so that
// another file can be tried.
void TRechercheFichiers::OuvrirLigne(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size() || !FActionFichierTrouve) return;
  const QString chemin = QFile::decodeName(FLignes[static_cast<size_t>(ALigne)].Chemin);
  if (FActionFichierTrouve->ExecuterAction(chemin))
    Fermer(mrOk);
  else
    // A file that cannot be opened is a failure: an error box rather than an information.
    MessageAlerteAvecTitre(Fiche_RechercheFichiers_RS_OuvertureImpossible.Texte(), QString());
}

void TRechercheFichiers::keyPressEvent(QKeyEvent* AEvenement) {
  // Without the focus test, Delete pressed while editing the folder or the filter could delete a
  // file.
  if (AEvenement->key() == Qt::Key_Delete && ListeRecherche->hasFocus() && ListeRecherche->currentItem()) {
    SupprimerLigne(ListeRecherche->currentItem()->data(0, RoleLigne).toInt());
    return;
  }
  TFicheModaleSkin::keyPressEvent(AEvenement);
}

void TRechercheFichiers::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // Places the window at its first display; later ones keep it where the user left it.
  if (FPlacee) return;
  FPlacee = true;
  // Placed, once the form has placed itself next to the mouse cursor, at its remembered bounds or centred at its
  // laid-out size.
  FStockage->InitialiserDimensions(this);
}

void TRechercheFichiers::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  DisposerColonnes();
  // Sizes set before the display are not remembered, as they would overwrite the stored bounds
  // that showEvent has yet to apply.
  if (isVisible()) FStockage->MemoriserDimensions(this);
}

bool TRechercheFichiers::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The list takes its size from the layout after the window's resize: its columns follow it then.
  if (AObjet == ListeRecherche->viewport() && AEvenement->type() == QEvent::Resize) DisposerColonnes();
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

void TRechercheFichiers::DisposerColonnes() {
  // "Modifié" and "Taille" keep their widths; name and folder share the rest in their current proportion.
  ListeRecherche->setColumnWidth(2, ScaleDPI(70));
  ListeRecherche->setColumnWidth(3, ScaleDPI(115));
  // The viewport's width already excludes a vertical scroll bar, so the four columns fit without a
  // horizontal one.
  const int32_t reste =
      ListeRecherche->viewport()->width() - ListeRecherche->columnWidth(2) - ListeRecherche->columnWidth(3);
  const int32_t largeur0 = ListeRecherche->columnWidth(0);
  const int32_t largeur1 = ListeRecherche->columnWidth(1);
  // Avoids a division by zero, and leaves both columns alone when the window is too narrow for the
  // fixed ones.
  if (reste > 0 && largeur0 + largeur1 > 0) {
    // The share is held in thousandths. Widths of 120 and 240 give 666; with 400 to share, the
    // folder gets 266 and the name 134.
    const int32_t milliemes = largeur1 * 1000 / (largeur0 + largeur1);
    ListeRecherche->setColumnWidth(1, reste * milliemes / 1000);
    // Computed as the remainder, so that the two widths add up exactly to the space available
    // despite the rounding.
    ListeRecherche->setColumnWidth(0, reste - reste * milliemes / 1000);
  }
}
