/*
 * Lets the user browse the disks, shares and folders of a server: a tree on the left, the files of
 * the selected folder on the right, a name and a filter below. DefinirAccesServeur must come
 * before Init, which queries the server and fills the tree. Selecting a node lists its files, and
 * choices reach the caller through the callback given to Init. Requests pass through Appeler,
 * which waits for the answer, so receivers are read right after it. A node carries its path in
 * IdString, its kind in CustomSortIndex and, in Tag, whether its children are loaded.
 */
#include "Dialogues/Fichiers/ExplorateurADistance.h"

#include "Application/Fichiers/QzFile.h"
#include "CommunProduits/Affichage/Progression/ProgressionCurseur.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzTreeviewListe.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "Texte/ChainesStd.h"

#include <QCollator>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using Qt::StringLiterals::operator""_s;

// Turns an asynchronous request into a blocking one: AAppel starts it with a status callback, then
// the wait lasts until that callback is served or the delay runs out. The local IPtr keeps the
// callback alive throughout.
void AppelerSystemeFichiersADistance(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression,
                                     const std::function<void(const PCallbackStatutOperation&)>& AAppel) {
  const IPtr<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  AAppel(PCallbackStatutOperation(statut.get()));
  statut->Attendre(AAttente, AProgression, DelaiAttenteSystemeFichiersADistance);
}

// ---- Paths of the server's machine

namespace chemins_distants {

namespace {
// From the root, a name may hold a backslash or a colon: only the slash delimits.
bool EstCheminDepuisRacine(const QString& AChemin) { return AChemin.startsWith(u'/') && !AChemin.startsWith(u"//"_s); }
// The slash delimits in both cases. Elsewhere than under a root the colon does too, so "C:a.txt"
// splits after "C:", while "/srv/a:b" has the single name "a:b" under "/srv/".
bool EstDelimiteurDistant(QChar c, bool ADepuisRacine) {
  return c == u'/' || (!ADepuisRacine && (c == u'\\' || c == u':'));
}
// Index of the last delimiter, 7 for "C:\Data\a.txt". The -1 for a bare name is relied upon:
// Dossier and NomFichier add 1, giving an empty folder and the whole text.
qsizetype DernierDelimiteurDistant(const QString& AChemin) {
  const bool depuisRacine = EstCheminDepuisRacine(AChemin);
  for (qsizetype i = AChemin.size() - 1; i >= 0; --i)
    if (EstDelimiteurDistant(AChemin.at(i), depuisRacine)) return i;
  return -1;
}
}  // namespace

// The delimiter to add to this path, guessed from those it holds: "//srv/part" and "C:/a" give the
// slash, while "C:", a mixed path and an empty one give the backslash.
QChar Delimiteur(const QString& AChemin) {
  if (EstCheminDepuisRacine(AChemin)) return u'/';
  return AChemin.contains(u'/') && !AChemin.contains(u'\\') ? u'/' : u'\\';
}

// An empty path stays empty, otherwise it would turn into a root. A final slash is accepted even
// where the backslash is the path's delimiter.
QString AvecBarreFinale(const QString& AChemin) {
  if (AChemin.isEmpty() || AChemin.endsWith(Delimiteur(AChemin)) || AChemin.endsWith(u'/')) return AChemin;
  return AChemin + Delimiteur(AChemin);
}

// Stops at one character, so the root "/" survives. "C:\" however becomes "C:", so the result
// serves to find a parent or a name, not to designate the disk.
QString SansBarreFinale(const QString& AChemin) {
  QString resultat = AChemin;
  const QChar delimiteur = Delimiteur(AChemin);
  while (resultat.size() > 1 && (resultat.endsWith(delimiteur) || resultat.endsWith(u'/'))) resultat.chop(1);
  return resultat;
}

// Keeps the final delimiter: "C:\a\b" gives "C:\a\". A path that already ends with one is returned
// whole, so going up a level requires SansBarreFinale first.
QString Dossier(const QString& AChemin) { return AChemin.left(DernierDelimiteurDistant(AChemin) + 1); }

QString NomFichier(const QString& AChemin) { return AChemin.mid(DernierDelimiteurDistant(AChemin) + 1); }

// The dot is part of the result and is sought in the name alone: "a.tar.gz" gives ".gz", "/a.b/c"
// gives nothing, and ".profile" is all extension.
QString Extension(const QString& AChemin) {
  const QString nom = NomFichier(AChemin);
  const qsizetype point = nom.lastIndexOf(u'.');
  return point < 0 ? QString() : nom.mid(point);
}

// AExtension has to bring its own dot. "x.txt" with ".orq" gives "x.orq"; a name without an
// extension simply receives the new one.
QString ChangerExtension(const QString& AChemin, const QString& AExtension) {
  const QString extension = Extension(AChemin);
  return AChemin.left(AChemin.size() - extension.size()) + AExtension;
}

// Accepts the default with or without its dot: "rapport" becomes "rapport.pdf" for "pdf" as for
// ".pdf". A path that has an extension, even a lone final dot, is left as it is.
QString AvecExtensionParDefaut(const QString& AChemin, const QString& AExtension) {
  QString extension = AExtension;
  while (extension.startsWith(u'.')) extension.remove(0, 1);
  if (extension.isEmpty() || !Extension(AChemin).isEmpty()) return AChemin;
  return AChemin + u'.' + extension;
}

// Refuses control characters and the forbidden ones. An empty name passes, so callers that need a
// name test for it themselves.
bool NomValide(const QString& ANom) {
  for (QChar c : ANom)
    if (c.unicode() < 32 || QStringView(CaracteresInterditsNomFichier).contains(c)) return false;
  return true;
}

// Requires a server and a share, both non-empty, after the two leading backslashes. Later parts
// may be empty, so "\\srv\part\" is accepted with its final backslash.
bool EstCheminUNCValide(const QString& AChemin) {
  if (!AChemin.startsWith(u"\\\\"_s)) return false;
  const QStringList parties = AChemin.mid(2).split(u'\\');
  if (parties.size() < 2 || parties.at(0).isEmpty() || parties.at(1).isEmpty()) return false;
  for (const QString& partie : parties)
    if (!NomValide(partie)) return false;
  return true;
}

// "\\srv\part\x\y" gives "\\srv\part". The empty result for other paths is how
// SelectionnerCheminEssai knows there is no share to declare.
QString PartieePartage(const QString& AChemin) {
  if (!EstCheminUNCValide(AChemin)) return QString();
  const QStringList parties = AChemin.mid(2).split(u'\\');
  return u"\\\\"_s + parties.at(0) + u'\\' + parties.at(1);
}

// With no folder the name comes back alone, without a delimiter that would place it at the root.
QString Joindre(const QString& ADossier, const QString& ANom) {
  if (ADossier.isEmpty()) return ANom;
  return AvecBarreFinale(ADossier) + ANom;
}

}  // namespace chemins_distants

namespace cd = chemins_distants;

// ---- The console machine's network shares

namespace {

// The mount table escapes blanks and backslashes as three octal digits.
QString ChampMontageDecode(const QByteArray& AChamp) {
  // Bytes are gathered first and read as UTF-8 at the end, since one character may span several
  // escapes.
  QByteArray resultat;
  for (qsizetype i = 0; i < AChamp.size(); ++i) {
    // An escape needs three characters after the backslash. For "\040" the value is 32, a blank;
    // the index moves by 3 here and by 1 in the loop.
    if (AChamp.at(i) == '\\' && i + 3 < AChamp.size()) {
      const QByteArray octal = AChamp.mid(i + 1, 3);
      bool ok = false;
      const int valeur = octal.size() == 3 ? octal.toInt(&ok, 8) : 0;
      // Three octal digits reach 511, more than a byte holds; such a sequence is kept as plain
      // text.
      if (ok && valeur < 256) {
        resultat.append(static_cast<char>(valeur));
        i += 3;
        continue;
      }
    }
    resultat.append(AChamp.at(i));
  }
  return QString::fromUtf8(resultat);
}

// Brings both kinds of source to one form: "//srv/part" gives "\\srv\part", and for NFS
// "srv:/data" loses its colon and gives "\\srv\data". An empty result means the source names no
// server this way.
QString UNCDuMontage(const QString& ASource, bool ANfs) {
  QString source = ASource;
  if (ANfs) {
    // server:/path
    const qsizetype deuxPoints = source.indexOf(u':');
    // Rejects a source without a colon and one that starts with it, as neither has a server name.
    if (deuxPoints <= 0) return QString();
    source = source.left(deuxPoints) + source.mid(deuxPoints + 1);
  } else if (!source.startsWith(u"//"_s)) {
    return QString();
  }
  // All leading backslashes are removed before exactly two are put back, so the number of slashes
  // in the source does not matter.
  source.replace(u'/', u'\\');
  while (source.startsWith(u'\\')) source.remove(0, 1);
  source = cd::SansBarreFinale(source);
  return source.isEmpty() ? QString() : u"\\\\"_s + source;
}

}  // namespace

// Reads the source, the mount point and the type, the first three fields of a line, and keeps the
// network types. Other lines are passed over without an error.
QList<TypeLecteurReseauPoste> LecteursReseauDepuisMontages(const QByteArray& AMontages) {
  QList<TypeLecteurReseauPoste> lecteurs;
  for (const QByteArray& ligne : AMontages.split('\n')) {
    // Splitting on blanks comes before decoding: blanks inside a name are still escaped at this
    // stage and cannot cut a field in two.
    const QList<QByteArray> champs = ligne.simplified().split(' ');
    if (champs.size() < 3) continue;
    const QByteArray type = champs.at(2);
    const bool nfs = type == "nfs" || type == "nfs4";
    if (!nfs && type != "cifs" && type != "smb3") continue;
    const QString unc = UNCDuMontage(ChampMontageDecode(champs.at(0)), nfs);
    if (unc.isEmpty()) continue;
    lecteurs.append({unc, ChampMontageDecode(champs.at(1))});
  }
  return lecteurs;
}

QList<TypeLecteurReseauPoste> LecteursReseauDuPoste() {
  QFile table(u"/proc/self/mounts"_s);
  // A machine without this table, or where it cannot be read, simply has no network drives to
  // offer.
  if (!table.open(QIODevice::ReadOnly)) return {};
  return LecteursReseauDepuisMontages(table.readAll());
}

// ---- The file list's model

void TModeleFichiersADistance::Vider() {
  // The reset calls frame the change so that attached views drop the indexes and selection they
  // held on the old rows.
  beginResetModel();
  FLignes.clear();
  endResetModel();
}

// The announced row is the current count, where push_back will put the line. The line is moved
// because it owns its data through a unique pointer.
void TModeleFichiersADistance::Ajouter(TypeLigne ALigne) {
  const int rang = Nombre();
  beginInsertRows(QModelIndex(), rang, rang);
  FLignes.push_back(std::move(ALigne));
  endInsertRows();
}

// Swaps the whole content under a single reset, so a large folder costs the view one refresh
// instead of one per row.
void TModeleFichiersADistance::Remplacer(std::vector<TypeLigne> ALignes) {
  beginResetModel();
  FLignes = std::move(ALignes);
  endResetModel();
}

void TModeleFichiersADistance::Trier(int32_t AColonne, bool ACroissant) {
  // Texts compare through collation keys made once per row: a large folder is sorted in one pass.
  QCollator collation;
  // Case is ignored in the keys, so "alpha" and "Beta" sort by letter and not by capital.
  collation.setCaseSensitivity(Qt::CaseInsensitive);
  const bool parTexte = AColonne == cNom || AColonne == cType;
  std::vector<QCollatorSortKey> cles;
  if (parTexte) {
    cles.reserve(FLignes.size());
    // Keys are indexed like FLignes, which is why the sort below works on row numbers and leaves
    // the rows in place until the order is known.
    for (const TypeLigne& l : FLignes) cles.push_back(collation.sortKey(AColonne == cNom ? l.Nom : l.Type));
  }
  auto comparer = [&](size_t a, size_t b) -> int {
    const TypeLigne& la = FLignes[a];
    const TypeLigne& lb = FLignes[b];
    // Folders come before files whatever the column. The descending order reverses this test along
    // with the rest, so folders then come last.
    if (la.Donnees->FEstRepertoire != lb.Donnees->FEstRepertoire) return la.Donnees->FEstRepertoire ? -1 : 1;
    if (parTexte) return cles[a].compare(cles[b]);
    if (AColonne == cDate) {
      const TDateTime da = la.Donnees->FDateModification, db = lb.Donnees->FDateModification;
      return da < db ? -1 : (da > db ? 1 : 0);
    }
    // by bytes: "9 Ko" before "10 Ko"
    return la.Octets < lb.Octets ? -1 : (la.Octets > lb.Octets ? 1 : 0);
  };
  std::vector<size_t> ordre(FLignes.size());
  for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  // Stable, so rows that compare equal keep their previous relative order, in both directions. The
  // comparison is strict in both cases, as the algorithm requires.
  std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) {
    const int c = comparer(a, b);
    return ACroissant ? c < 0 : c > 0;
  });
  emit layoutAboutToBeChanged();
  std::vector<TypeLigne> triees;
  triees.reserve(FLignes.size());
  // Applies the permutation: rows c, a, b give the order 1, 2, 0, and the lines are moved out in
  // that sequence. Moving is needed because a line cannot be copied.
  for (size_t i : ordre) triees.push_back(std::move(FLignes[i]));
  FLignes = std::move(triees);
  emit layoutChanged();
}

// An exact comparison, case included. The -1 tells SelectionnerCheminEssai to leave the list's
// selection alone.
int32_t TModeleFichiersADistance::RangDuNom(const QString& ANom) const {
  for (size_t i = 0; i < FLignes.size(); ++i)
    if (FLignes[i].Nom == ANom) return static_cast<int32_t>(i);
  return -1;
}

// The list is flat: a valid parent is itself a row and has no children.
int TModeleFichiersADistance::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : Nombre();
}

int TModeleFichiersADistance::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : cNombreColonnes;
}

// Gives the icon in the name column alone and aligns the sizes to the right. The size shown is
// text, while Trier compares the byte count kept beside it.
QVariant TModeleFichiersADistance::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= Nombre()) return {};
  const TypeLigne& ligne = Ligne(AIndex.row());
  if (ARole == Qt::DecorationRole && AIndex.column() == cNom) return ligne.Icone;
  if (ARole == Qt::TextAlignmentRole && AIndex.column() == cTaille)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (ARole != Qt::DisplayRole) return {};
  switch (AIndex.column()) {
    case cNom:
      return ligne.Nom;
    case cDate:
      return ligne.Date;
    case cType:
      return ligne.Type;
    default:
      return ligne.Taille;
  }
}

QVariant TModeleFichiersADistance::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  switch (ASection) {
    case cNom:
      return Frame_ExplorateurADistance_RS_ColonneNom.Texte();
    case cDate:
      return Frame_ExplorateurADistance_RS_ColonneDate.Texte();
    case cType:
      return Frame_ExplorateurADistance_RS_ColonneType.Texte();
    default:
      return Frame_ExplorateurADistance_RS_ColonneTaille.Texte();
  }
}

// ---- The frame

namespace {

// Runs a small modal prompt around AValeur, which supplies the initial text. It is modified only
// when the answer is accepted; cancelling returns false and leaves it untouched.
bool SaisieExplorateurParDefaut(QWidget* AParent, const QString& ATitre, const QString& ALibelle, QString& AValeur,
                                const std::function<bool(const QString&)>& AVerifier) {
  TFicheModaleSkin fiche(AParent ? AParent->window() : nullptr, 1);
  fiche.SetPosition(TPosition::poMainFormCenter);
  fiche.setWindowTitle(ATitre);
  auto* disposition = new QVBoxLayout(&fiche);
  disposition->setContentsMargins(10, 10, 10, 8);
  auto* libelle = new QLabel(ALibelle, &fiche);
  disposition->addWidget(libelle);
  auto* edit = new TQzEdit(&fiche);
  edit->setObjectName(u"EditSaisieExplorateur"_s);
  edit->setText(AValeur);
  edit->setMinimumWidth(300);
  disposition->addWidget(edit);
  auto* boutons = new QHBoxLayout();
  boutons->addStretch(1);
  auto* valider = new TQzButton(&fiche);
  valider->setObjectName(u"BtnValiderSaisie"_s);
  valider->SetCaption(ChainesStd_RS_Valider.Texte());
  valider->setDefault(true);
  boutons->addWidget(valider);
  auto* annuler = new TQzButton(&fiche);
  annuler->setObjectName(u"BtnAnnulerSaisie"_s);
  annuler->SetCaption(ChainesStd_RS_Annuler.Texte());
  boutons->addWidget(annuler);
  disposition->addLayout(boutons);
  // A refused value keeps the prompt open, with the value still there to correct.
  QObject::connect(valider, &QPushButton::clicked, &fiche, [&] {
    // The captures by reference hold because ShowModal does not return before the window is
    // closed, so the locals outlive the clicks.
    if (AVerifier(edit->text())) fiche.Fermer(mrOk);
  });
  QObject::connect(annuler, &QPushButton::clicked, &fiche, [&] { fiche.Fermer(mrCancel); });
  if (fiche.ShowModal() != mrOk) return false;
  AValeur = edit->text();
  return true;
}

// Stock icons by kind of node, from a provider created at the first call. Kinds without a case of
// their own, such as the roots, get the computer.
QIcon IconeStockExplorateur(TypeNoeudExplorateur AGenre) {
  static QFileIconProvider fournisseur;
  switch (AGenre) {
    case TypeNoeudExplorateur::tneDisqueServeur:
      return fournisseur.icon(QAbstractFileIconProvider::Drive);
    case TypeNoeudExplorateur::tneLecteurPoste:
    case TypeNoeudExplorateur::tnePartage:
    case TypeNoeudExplorateur::tneAutresPartages:
      return fournisseur.icon(QAbstractFileIconProvider::Network);
    case TypeNoeudExplorateur::tneDossier:
      return fournisseur.icon(QAbstractFileIconProvider::Folder);
    default:
      return fournisseur.icon(QAbstractFileIconProvider::Computer);
  }
}

}  // namespace

// The controls exist before the icons are loaded, since ChargerIcones writes into the tree. Saisie
// is a replaceable function that the menu actions call, set here to the standard prompt.
TFrameExplorateurADistance::TFrameExplorateurADistance(QWidget* AParent) : QWidget(AParent) {
  resize(915, 410);
  ConstruireControles();
  ChargerIcones();
  Saisie = [this](const QString& ATitre, const QString& ALibelle, QString& AValeur,
                  const std::function<bool(const QString&)>& AVerifier) {
    return SaisieExplorateurParDefaut(this, ATitre, ALibelle, AValeur, AVerifier);
  };
}

TFrameExplorateurADistance::~TFrameExplorateurADistance() {
  // The tree's events call back into the frame: none may reach it while its members go.
  if (FTVExplorateur) {
    FTVExplorateur->OnNodeChange = nullptr;
    FTVExplorateur->OnNodeExpanding = nullptr;
  }
}

// Creates the controls and wires their events. Qt parents own them all, so the members are plain
// pointers with nothing to delete.
void TFrameExplorateurADistance::ConstruireControles() {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);

  FPanelHaut = new TQzSkinPanel(this);
  auto* dispositionHaut = new QHBoxLayout(FPanelHaut);
  dispositionHaut->setContentsMargins(0, 0, 0, 0);
  FSplitter = new QSplitter(Qt::Horizontal, FPanelHaut);
  FSplitter->setHandleWidth(2);
  dispositionHaut->addWidget(FSplitter);

  FTVExplorateur = new TQzTreeviewListe(FSplitter);
  FTVExplorateur->SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  FTVExplorateur->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FTVExplorateur->SetVariableIconSpacing(true);
  FTVExplorateur->SetDefaultRowHeight(static_cast<int32_t>(FTVExplorateur->DefaultRowHeight() * 1.2));
  // The node's state is judged in SurDeploiement, which loads the children the first time a node
  // opens.
  FTVExplorateur->OnNodeExpanding = [this](QObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, bool&) {
    SurDeploiement(ANumero, ANoeud);
  };
  FTVExplorateur->OnNodeChange = [this](QObject*, uint32_t ANumero, const TypeTreeNode& ANoeud) {
    SurChangementNoeud(ANumero, ANoeud);
  };
  // A folder is renamed on the server, through the node's menu: never in place, where only the caption changed.
  FTVExplorateur->OnNodeEditing = [](QObject*, uint32_t, const TypeTreeNode&, QString&, bool& AAccepter) {
    AAccepter = false;
  };
  // The tree's grid, the file list and the name field share the frame's eventFilter, which tells
  // them apart by the object received.
  FTVExplorateur->Grille()->installEventFilter(this);
  FSplitter->addWidget(FTVExplorateur);

  FPanelVueFichiers = new TQzSkinPanel(FSplitter);
  auto* dispositionFichiers = new QVBoxLayout(FPanelVueFichiers);
  dispositionFichiers->setContentsMargins(0, 0, 0, 0);
  FListView = new QTreeView(FPanelVueFichiers);
  FModele = new TModeleFichiersADistance(FListView);
  FListView->setModel(FModele);
  FListView->setRootIsDecorated(false);
  FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FListView->setSelectionMode(QAbstractItemView::SingleSelection);
  FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListView->setFrameShape(QFrame::NoFrame);
  FListView->setIconSize(QSize(16, 16));
  FListView->header()->setSectionsClickable(true);
  FListView->header()->setSortIndicatorShown(true);
  connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int ASection) { ColonneCliquee(ASection); });
  // Has to follow setModel: the view receives its selection model there, and a connection made
  // earlier would listen to another object.
  connect(FListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SurSelectionFichier(); });
  connect(FListView, &QTreeView::doubleClicked, this, [this](const QModelIndex& AIndex) { SurDoubleClicFichier(AIndex); });
  FListView->installEventFilter(this);
  dispositionFichiers->addWidget(FListView);
  FSplitter->addWidget(FPanelVueFichiers);
  // Extra width goes to the files when the frame grows.
  FSplitter->setStretchFactor(1, 1);
  disposition->addWidget(FPanelHaut, 1);

  FPanelBas = new TQzSkinPanel(this);
  FPanelBas->setFixedHeight(32);
  auto* dispositionBas = new QHBoxLayout(FPanelBas);
  dispositionBas->setContentsMargins(7, 4, 0, 4);
  FLabelNomFichier = new QLabel(Frame_ExplorateurADistance_RS_NomFichier.Texte(), FPanelBas);
  dispositionBas->addWidget(FLabelNomFichier);
  FEditNomFichier = new TQzEdit(FPanelBas);
  // Read-only until Init finds the option that allows a typed name.
  FEditNomFichier->setReadOnly(true);
  FEditNomFichier->setMinimumWidth(303);
  FEditNomFichier->installEventFilter(this);
  FLabelNomFichier->setBuddy(FEditNomFichier);
  connect(FEditNomFichier, &QLineEdit::returnPressed, this, [this] { SignalerNomSaisi(); });
  dispositionBas->addWidget(FEditNomFichier, 1);
  dispositionBas->addSpacing(20);
  FPanelBasDroit = new TQzSkinPanel(FPanelBas);
  // At least its designed width, wider for a filter's text that would not fit (never cut).
  FPanelBasDroit->setMinimumWidth(204);
  auto* dispositionDroite = new QHBoxLayout(FPanelBasDroit);
  dispositionDroite->setContentsMargins(0, 0, 0, 0);
  FCBFiltres = new TQzComboBox(FPanelBasDroit);
  FCBFiltres->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  dispositionDroite->addWidget(FCBFiltres);
  // activated is emitted for a choice made by the user, not for setCurrentIndex, so Init can
  // select a filter without triggering a listing.
  connect(FCBFiltres, &QComboBox::activated, this, [this](int) { SurChangementFiltre(); });
  dispositionBas->addWidget(FPanelBasDroit);
  disposition->addWidget(FPanelBas);

  FMenuContextuel = new TQzPopupMenu(this);
}

void TFrameExplorateurADistance::ChargerIcones() {
  FIcones.clear();
  // The rank of an image is the numeric value of its kind, which AjouterNoeud uses as the image
  // index. A new kind after the last one would need this bound moved.
  for (int32_t genre = 0; genre <= static_cast<int32_t>(TypeNoeudExplorateur::tnePartage); ++genre)
    FIcones.push_back(IconeStockExplorateur(static_cast<TypeNoeudExplorateur>(genre)).pixmap(16, 16).toImage());
  FIconeDossier = IconeStockExplorateur(TypeNoeudExplorateur::tneDossier);
  FTVExplorateur->Icones().clear();
  // The tree receives pointers into FIcones. They are taken after the last push_back, because
  // growth could move the images; any later change to FIcones requires filling this list again.
  for (const QImage& image : FIcones) FTVExplorateur->Icones().push_back(&image);
}

QWidget* TFrameExplorateurADistance::PanelVueFichiers() const { return FPanelVueFichiers; }
QWidget* TFrameExplorateurADistance::PanelBas() const { return FPanelBas; }

namespace {
// Designed pixels around a root's caption in the tree: its expand glyph and its icon before it, a margin after it.
constexpr int32_t MargesLegendeRacine = 48;
}  // namespace

void TFrameExplorateurADistance::showEvent(QShowEvent* AEvenement) {
  QWidget::showEvent(AEvenement);
  // The width is set once, so a splitter moved by the user is not reset at the next showing. While
  // the files panel is hidden nothing is marked, and the next showing tries again.
  if (FLargeurPlacee || !FPanelVueFichiers->isVisibleTo(this)) return;
  // The tree takes a third of the frame, and more when a root's caption would be cut there (the server's name ends
  // the first one, and the tree has no horizontal scroll bar), as long as the files keep half of the frame.
  FLargeurPlacee = true;
  // For a frame 915 wide, a third is 305 and half is 457: roots needing 380 get 380, those needing
  // 600 are held to 457, and those needing 200 leave the tree at 305.
  const int32_t arbre = std::max({width() / 3, std::min(LargeurRacinesArbre(), width() / 2), 1});
  FSplitter->setSizes({arbre, std::max(width() - arbre, 1)});
}

// Measures the captions of the roots, which are the children of node 0, and adds the space around
// them. The tree must have been filled; without roots only the margins count.
int32_t TFrameExplorateurADistance::LargeurRacinesArbre() const {
  const QFontMetrics mesure(FTVExplorateur->Grille()->font());
  int32_t texte = 0;
  for (const uint32_t racine : FTVExplorateur->GetListeFils(0)) {
    TypeTreeNode noeud;
    if (FTVExplorateur->LireNoeud(racine, noeud)) texte = std::max(texte, mesure.horizontalAdvance(noeud.Caption));
  }
  return texte + FTVExplorateur->LargeurHorsColonnes() + ScaleDPI(MargesLegendeRacine);
}

// Has to be called before Init, which uses both values in its first request.
void TFrameExplorateurADistance::DefinirAccesServeur(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                                                     const QString& ACible) {
  FSystemeFichiers = ASystemeFichiers;
  FCible = ACible;
}

// Combines the wait received by Init with a fresh progress cursor per request. Receivers filled by
// AAppel can be read as soon as this returns.
void TFrameExplorateurADistance::Appeler(const std::function<void(const PCallbackStatutOperation&)>& AAppel) {
  AppelerSystemeFichiersADistance(FAttente, CreerProgressionCurseur(), AAppel);
}

// Prepares the filters and the columns, loads the roots from the server, then selects AChemin or
// the nearest place reached. The filters are built before the try block, so a duplicate extension
// reaches the caller as an exception, while later errors are shown as a message.
void TFrameExplorateurADistance::Init(const QString& AChemin, TypeOptionsExplorateur AOptions,
                                      const TypeDefinitionsFiltre& AFiltres, TSurSelectionChemin ASurSelection,
                                      const IPtr<IAttente>& AAttente) {
  FSurSelection = std::move(ASurSelection);
  FAttente = AAttente;
  FFiltres.clear();
  FCBFiltres->clear();
  int32_t selection = -1;
  int32_t decalage = 0;
  TypeDefinitionFiltre tous;
  // The filter for all files, when there is one, takes row 0 of the combo box and shifts the
  // others by one: the definition of index 1 is then in row 2.
  if (AFiltres.TryContruireFiltreTous(tous)) {
    FCBFiltres->addItem(tous.Titre);
    FFiltres[tous.Extension] = std::make_unique<TInfosFiltre>(0, true);
    decalage = 1;
  }
  for (int32_t i = 0; i < AFiltres.NombreFiltres(); ++i) {
    const TypeDefinitionFiltre& definition = AFiltres.Get(i);
    FCBFiltres->addItem(Format(u"%s (*%s)", {definition.Titre, definition.Extension}));
    // The first filter that matches the end of the path wins, case ignored. Without a match the
    // selection stays at -1 and row 0 is used.
    if (selection < 0 && !definition.Extension.isEmpty() &&
        AChemin.endsWith(definition.Extension, Qt::CaseInsensitive))
      selection = i + decalage;
    // The extension is the key of the map, so a second definition with the same one would replace
    // the first and leave a row of the combo box without its entry.
    if (FFiltres.contains(definition.Extension))
      throw Exception(Format(Frame_ExplorateurADistance_RS_ExtensionEnDouble, {definition.Extension}));
    FFiltres[definition.Extension] = std::make_unique<TInfosFiltre>(i + decalage, false);
  }
  FCBFiltres->setCurrentIndex(selection < 0 ? 0 : selection);
  FOptions = AOptions;

  const bool avecFichiers = FOptions.Contient(TypeOptionExplorateur::oeAvecFichiers);
  bool initialisationCommencee = false;
  try {
    FPanelVueFichiers->setVisible(avecFichiers);
    FPanelBas->setVisible(avecFichiers);
    if (avecFichiers) {
      FEditNomFichier->setReadOnly(!FOptions.Contient(TypeOptionExplorateur::oeNomModifiable));
      FListView->header()->resizeSection(TModeleFichiersADistance::cNom, 300);
      FListView->header()->resizeSection(TModeleFichiersADistance::cDate, 200);
      FListView->header()->resizeSection(TModeleFichiersADistance::cType, 200);
      FListView->header()->resizeSection(TModeleFichiersADistance::cTaille, 100);
    }
    const IPtr<TReceptionSystemeFichiersADistance> infos = CreerInterface<TReceptionSystemeFichiersADistance>();
    Appeler([&](const PCallbackStatutOperation& AStatut) {
      FSystemeFichiers->GetInfosServeur(FCible, IPtr<ICallbackInfoServeur>(infos.get()), AStatut);
    });

    // The node numbers belong to the tree about to be emptied; they are cleared with it so that
    // none outlives its node.
    FNoeudDisquesServeur = FNoeudLecteursPoste = FNoeudAutresPartages = 0;
    FTVExplorateur->ViderArbre();
    FModele->Vider();
    FTVExplorateur->BeginUpdate();
    // Tells the end of the method whether an exception came between BeginUpdate and EndUpdate, in
    // which case the update still has to be closed there.
    initialisationCommencee = true;
    // While this is set, opening the empty root of the other shares does not make SurDeploiement
    // ask for a share.
    FInitialisation = true;
    AjouterDisquesServeur(infos->Infos.NomMachineServeur, infos->Infos.DisquesLocaux);
    AjouterLecteursReseauPoste();
    AjouterPartages(infos->Infos.PartagesMemorises, 0);
    // The tree finds and selects nodes only from its rows, which the update holds back.
    FTVExplorateur->EndUpdate();
    initialisationCommencee = false;

    // Asks the server whether a path is reachable, as a file or as a folder. The receiver is new
    // at each call, so an earlier answer cannot be mistaken for this one.
    auto tester = [&](const QString& ACheminTeste, bool AFichier) {
      const IPtr<TReceptionSystemeFichiersADistance> acces = CreerInterface<TReceptionSystemeFichiersADistance>();
      Appeler([&](const PCallbackStatutOperation& AStatut) {
        FSystemeFichiers->TestAccesChemin(FCible, ACheminTeste, AFichier, false, IPtr<ICallbackAccesChemin>(acces.get()),
                                          AStatut);
      });
      return acces->Accessible;
    };
    bool trouve = false;
    if (!AChemin.isEmpty() && tester(AChemin, avecFichiers)) {
      trouve = true;
      if (avecFichiers) FEditNomFichier->setText(cd::NomFichier(AChemin));
      SelectionnerChemin(AChemin);
      // Set after the selection, whose change event also writes this member with the path of the
      // node.
      FRepertoireCourant = cd::AvecBarreFinale(cd::Dossier(AChemin));
    } else {
      // Not there (not made yet, or gone): the nearest folder above it that the server reaches, the name kept.
      QString precedent;
      // In folder mode the final delimiter is removed first; otherwise Dossier would return the
      // same folder, which has just been refused.
      QString dossier = cd::Dossier(avecFichiers ? AChemin : cd::SansBarreFinale(AChemin));
      // Goes up until the path is empty or stops changing. From "C:\a\b\x.orq" it tries "C:\a\b\",
      // "C:\a\", "C:\" and "C:", which is its own parent; "/" ends the same way.
      while (!dossier.isEmpty() && dossier != precedent) {
        if (tester(dossier, false)) {
          trouve = true;
          if (avecFichiers) FEditNomFichier->setText(cd::NomFichier(AChemin));
          SelectionnerChemin(dossier);
          FRepertoireCourant = cd::AvecBarreFinale(dossier);
          break;
        }
        precedent = dossier;
        dossier = cd::Dossier(cd::SansBarreFinale(dossier));
      }
    }
    if (!trouve) {
      // Nothing was reached, or no path was given: the first disk is selected if the server has
      // one, and the existing roots are opened to show what is available.
      if (!infos->Infos.DisquesLocaux.isEmpty()) {
        SelectionnerChemin(infos->Infos.DisquesLocaux.first().Chemin);
        FRepertoireCourant = cd::AvecBarreFinale(infos->Infos.DisquesLocaux.first().Chemin);
      }
      for (uint32_t racine : {FNoeudDisquesServeur, FNoeudLecteursPoste, FNoeudAutresPartages})
        if (racine) FTVExplorateur->DeployerNoeud(racine, false);
    }
  } catch (const EAbort&) {
    // the application is stopping
  } catch (const Exception& e) {
    // What was reached stays; the server's reason is shown rather than lost.
    MessageAlerte(e.Message());
  }
  // Reached after success and after a caught error alike, so the flag does not stay set.
  FInitialisation = false;
  if (initialisationCommencee) FTVExplorateur->EndUpdate();
}

// Adds a node whose kind serves as sort index and as image index, and can be read back from
// CustomSortIndex. HasChildren is set at once so that the node can be opened; ACharge sets Tag to
// 1 when there is nothing to request.
uint32_t TFrameExplorateurADistance::AjouterNoeud(uint32_t APere, const QString& ACaption, const QString& AChemin,
                                                  TypeNoeudExplorateur AGenre, bool ACharge) {
  TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ACaption, nullptr);
  noeud.RareModifiable().IdString = AChemin;
  noeud.CustomSortIndex = static_cast<int32_t>(AGenre);
  noeud.LeftImageIndex = {static_cast<int32_t>(AGenre)};
  noeud.HasChildren = true;
  noeud.Tag = ACharge ? 1 : 0;
  return FTVExplorateur->AjouterNoeudFils(APere, noeud);
}

// The root counts as loaded because its children are added right here. A disk without a path is
// marked loaded too, having no folder to ask for.
void TFrameExplorateurADistance::AjouterDisquesServeur(const QString& ANomMachine,
                                                       const TDisqueOuPartageDynArray& ADisques) {
  FNoeudDisquesServeur = AjouterNoeud(0, Format(Frame_ExplorateurADistance_RS_DisquesServeur, {ANomMachine}),
                                      QString(), TypeNoeudExplorateur::tneRacine, true);
  for (const TypeDisqueOuPartage& disque : ADisques)
    AjouterNoeud(FNoeudDisquesServeur, disque.Nom, disque.Chemin, TypeNoeudExplorateur::tneDisqueServeur,
                 disque.Chemin.isEmpty());
}

void TFrameExplorateurADistance::AjouterLecteursReseauPoste() {
  const QList<TypeLecteurReseauPoste> lecteurs = LecteursReseau ? LecteursReseau() : QList<TypeLecteurReseauPoste>();
  for (const TypeLecteurReseauPoste& lecteur : lecteurs) {
    // The root is created with the first drive, so a machine without network drives shows no empty
    // branch. The caption has the mount point, while the path kept is the UNC form, the one sent
    // to the server.
    if (!FNoeudLecteursPoste)
      FNoeudLecteursPoste = AjouterNoeud(0, Format(Frame_ExplorateurADistance_RS_PartagesPoste, {NomCompletMachine()}),
                                         QString(), TypeNoeudExplorateur::tneRacine, true);
    AjouterNoeud(FNoeudLecteursPoste, Format(u"%s (%s)", {lecteur.UNC, lecteur.PointMontage}), lecteur.UNC,
                 TypeNoeudExplorateur::tneLecteurPoste, lecteur.UNC.isEmpty());
  }
}

// With number 0 it creates the root first; with another it fills an existing one after a refresh.
// A root without shares keeps Tag at 0, so that opening it later leads to the prompt that declares
// one.
void TFrameExplorateurADistance::AjouterPartages(const TDisqueOuPartageDynArray& APartages, uint32_t ANumero) {
  if (ANumero == 0) {
    ANumero = AjouterNoeud(0, Frame_ExplorateurADistance_RS_AutresPartages.Texte(), QString(),
                           TypeNoeudExplorateur::tneAutresPartages, !APartages.isEmpty());
    FNoeudAutresPartages = ANumero;
  }
  for (const TypeDisqueOuPartage& partage : APartages)
    AjouterNoeud(ANumero, partage.Chemin, partage.Chemin, TypeNoeudExplorateur::tnePartage, partage.Chemin.isEmpty());
}

void TFrameExplorateurADistance::AjouterNoeudsFilsRepertoire(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->LireNoeud(ANumero, noeud)) return;
  const IPtr<TReceptionSystemeFichiersADistance> reception = CreerInterface<TReceptionSystemeFichiersADistance>();
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->GetRepertoiresFils(FCible, noeud.Rare().IdString,
                                         FOptions.Contient(TypeOptionExplorateur::oeFichiersCaches),
                                         IPtr<ICallbackListeRepertoire>(reception.get()), AStatut);
  });
  // Without a list the node keeps its unloaded state, and the next opening asks again.
  if (!reception->Recu) return;
  // Length of the parent's prefix, delimiter included: under "C:\a" it is 5, so "C:\a\bc" is
  // captioned "bc".
  const qsizetype debut = cd::AvecBarreFinale(noeud.Rare().IdString).size();
  for (const QString& chemin : reception->Repertoires)
    AjouterNoeud(ANumero, chemin.mid(debut), chemin, TypeNoeudExplorateur::tneDossier, chemin.isEmpty());
  // Read again because adding children changed the stored node; writing the first copy back would
  // carry outdated content.
  FTVExplorateur->LireNoeud(ANumero, noeud);
  noeud.Tag = 1;
  noeud.HasChildren = false;
  FTVExplorateur->ModifierNoeud(ANumero, noeud);
}

// Loads the children at the first opening and does nothing once Tag is 1. A failed load leaves Tag
// at 0, so closing and opening the node tries again.
void TFrameExplorateurADistance::SurDeploiement(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  if (ANoeud.Tag == 1) return;
  const auto genre = static_cast<TypeNoeudExplorateur>(ANoeud.CustomSortIndex);
  if (genre == TypeNoeudExplorateur::tneAutresPartages) {
    if (ANoeud.NumerosFils.isEmpty() && !FInitialisation) ExecuterAction([this] { MenuDeclarerPartage(); });
    return;
  }
  try {
    AjouterNoeudsFilsRepertoire(ANumero);
  } catch (const EAbort&) {
    // Passed on, unlike other errors, so that a path search that opened this node is abandoned as
    // well.
    throw;
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
    FTVExplorateur->setFocus();
  }
}

// The single way out to the caller. AValider is true for a double click or Return on a file, and
// false when the choice merely changed.
void TFrameExplorateurADistance::Signaler(const QString& AChemin, bool AValider) {
  if (FSurSelection) FSurSelection(AChemin, AValider);
}

// Reports the selected folder. With files shown, it lists them first and reports the folder joined
// to the name in the field, so a typed name follows the user from folder to folder. A root has no
// path, and its list is left empty.
void TFrameExplorateurADistance::SurChangementNoeud(uint32_t, const TypeTreeNode& ANoeud) {
  if (FOptions.Contient(TypeOptionExplorateur::oeAvecFichiers)) {
    FRepertoireCourant = cd::AvecBarreFinale(ANoeud.Rare().IdString);
    // The files' list is named for a screen reader by the folder it shows, the one selected in the tree.
    FListView->setAccessibleName(ANoeud.Caption);
    VisualiserFichiers(FRepertoireCourant);
    Signaler(FRepertoireCourant + cd::NomFichier(FEditNomFichier->text()), false);
  } else {
    Signaler(ANoeud.Rare().IdString, false);
  }
}

// ".xyz" gives "XYZ" in the text; without an extension, or with a lone dot, the general word for a
// file is used.
QString NomTypeInconnu(const QString& AExtension) {
  const QString extension = AExtension.mid(1).toUpper();
  return extension.isEmpty() ? Frame_ExplorateurADistance_RS_Fichier.Texte()
                             : Format(Frame_ExplorateurADistance_RS_FichierExtension, {extension});
}

// Compiles the patterns, adding the star where it is missing: ".orq" becomes "*.orq". The
// expression covers the whole name, so "a.horq" and "a.orq.bak" are both refused.
TFiltreNomsFichiers::TFiltreNomsFichiers(const QStringList& AMotifs) {
  for (const QString& motif : AMotifs) {
    const QString masque = motif.trimmed().startsWith(u'*') ? motif.trimmed() : u'*' + motif.trimmed();
    // "*", "*.*" and ".*" name every file.
    if (masque == u"*"_s || masque == u"*.*"_s) {
      // One pattern that takes everything makes the others pointless. An empty list of masks is
      // the sign for "accept all" that Accepte tests first.
      FMasques.clear();
      return;
    }
    FMasques.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(masque),
                                       QRegularExpression::CaseInsensitiveOption));
  }
}

bool TFiltreNomsFichiers::Accepte(const QString& ANom) const {
  if (FMasques.isEmpty()) return true;
  return std::any_of(FMasques.begin(), FMasques.end(),
                     [&](const QRegularExpression& AMasque) { return AMasque.match(ANom).hasMatch(); });
}

// Type name and icon for an extension, computed at the first request and kept in FFiltres beside
// the filters. An extension that is no filter's gets an entry with index -1.
TInfosFiltre* TFrameExplorateurADistance::InfosExtension(const QString& AExtension) {
  auto it = FFiltres.find(AExtension);
  if (it == FFiltres.end()) it = FFiltres.emplace(AExtension, std::make_unique<TInfosFiltre>(-1, false)).first;
  TInfosFiltre* infos = it->second.get();
  if (!infos->FIconeConnue) {
    static const QMimeDatabase types;
    // The file is on the server, so nothing can be opened here: a made-up name and a match by
    // extension alone are enough to find the type.
    const QMimeType type = types.mimeTypeForFile(u"fichier"_s + AExtension, QMimeDatabase::MatchExtension);
    static QFileIconProvider fournisseur;
    const QIcon icone = QIcon::fromTheme(type.iconName(), fournisseur.icon(QAbstractFileIconProvider::File));
    // The type of a file is the machine's name for its extension, as the console's own file dialogs name it, not the
    // title of the filter that lets it through: "Bases" names a filter of four extensions, not one file's type.
    infos->InitInfos(icone, type.isDefault() ? NomTypeInconnu(AExtension) : type.comment());
  }
  return infos;
}

// Requests the entries of a folder, filters them and replaces the model's content in one go. The
// list is emptied first, so a failed request does not leave the previous folder's files under the
// new one.
void TFrameExplorateurADistance::VisualiserFichiers(const QString& ADossier) {
  FModele->Vider();
  if (ADossier.isEmpty()) return;
  try {
    QString cle;
    // Finds the filter's key from the combo box row. It may hold several extensions separated by
    // semicolons, such as ".a;.b", which are split both for the server and for the local filter.
    for (const auto& [extension, infos] : FFiltres)
      if (infos->FCBItemIndex == FCBFiltres->currentIndex()) cle = extension;
    const IPtr<TReceptionSystemeFichiersADistance> reception = CreerInterface<TReceptionSystemeFichiersADistance>();
    Appeler([&](const PCallbackStatutOperation& AStatut) {
      FSystemeFichiers->GetRepertoiresEtFichiers(FCible, ADossier, cle.split(u';', Qt::SkipEmptyParts),
                                                 FOptions.Contient(TypeOptionExplorateur::oeFichiersCaches),
                                                 IPtr<ICallbackListeRepertoiresEtFichiers>(reception.get()), AStatut);
    });
    std::vector<TModeleFichiersADistance::TypeLigne> lignes;
    lignes.reserve(static_cast<size_t>(reception->Entrees.size()));
    const TFiltreNomsFichiers filtre(cle.split(u';', Qt::SkipEmptyParts));
    for (const TypeFichierOuRepertoire& entree : reception->Entrees) {
      // A server that lists every file is filtered here: "Bases (*.orq)" shows no ".horq".
      if (entree.EstUnFichier && !filtre.Accepte(entree.Nom)) continue;
      TModeleFichiersADistance::TypeLigne ligne;
      // The full path is kept with the row, so selection and double click need not rebuild it from
      // the folder shown.
      ligne.Donnees = std::make_unique<TItemData>(cd::Joindre(ADossier, entree.Nom), !entree.EstUnFichier,
                                                  entree.DateModification);
      ligne.Nom = entree.Nom;
      // A date the server does not know (zero, the first day of the calendar) is left blank.
      if (entree.DateModification != 0) ligne.Date = FormatDateTime(u"c", entree.DateModification);
      if (entree.EstUnFichier) {
        const TInfosFiltre* infos = InfosExtension(cd::Extension(entree.Nom));
        ligne.Type = infos->FNomType;
        ligne.Icone = infos->FIcon;
        ligne.Taille = TailleEnTexte(entree.Taille);
        ligne.Octets = entree.Taille;
      } else {
        ligne.Type = Frame_ExplorateurADistance_RS_DossierDeFichiers.Texte();
        ligne.Icone = FIconeDossier;
      }
      lignes.push_back(std::move(ligne));
    }
    FModele->Remplacer(std::move(lignes));
  } catch (const EAbort&) {
    // the application is stopping
  } catch (const Exception& e) {
    // The entries received stay; the server's reason is shown rather than lost.
    MessageAlerte(e.Message());
  }
  // Done after success and after a caught error, with the column and direction chosen last, so
  // changing folder keeps the user's order.
  FModele->Trier(FColonneTri, FTriCroissant);
}

// A second click on the same column reverses the order; a click on another keeps the current
// direction. The indicator is set explicitly to follow these members.
void TFrameExplorateurADistance::ColonneCliquee(int32_t AColonne) {
  if (AColonne == FColonneTri)
    FTriCroissant = !FTriCroissant;
  else
    FColonneTri = AColonne;
  FListView->header()->setSortIndicator(FColonneTri, FTriCroissant ? Qt::AscendingOrder : Qt::DescendingOrder);
  FModele->Trier(FColonneTri, FTriCroissant);
}

void TFrameExplorateurADistance::SurSelectionFichier() {
  const QModelIndexList rangs = FListView->selectionModel()->selectedRows();
  // A folder in the list is not a choice of file: an empty path is reported, while the name field
  // keeps its text.
  if (rangs.isEmpty() || FModele->Ligne(rangs.first().row()).Donnees->FEstRepertoire) {
    Signaler(QString(), false);
    return;
  }
  const QString chemin = FModele->Ligne(rangs.first().row()).Donnees->FChemin;
  FRepertoireCourant = cd::AvecBarreFinale(cd::Dossier(chemin));
  FEditNomFichier->setText(cd::NomFichier(chemin));
  Signaler(chemin, false);
}

void TFrameExplorateurADistance::SurDoubleClicFichier(const QModelIndex& AIndex) {
  if (!AIndex.isValid() || !FListView->selectionModel()->isRowSelected(AIndex.row(), QModelIndex())) return;
  // A reference into the model's row, valid as long as the list is not reloaded.
  const TItemData& donnees = *FModele->Ligne(AIndex.row()).Donnees;
  if (donnees.FEstRepertoire) {
    // The final delimiter makes Dossier return this folder and not its parent. The selection may
    // reload the list and destroy the row, so nothing reads donnees after it.
    SelectionnerChemin(cd::AvecBarreFinale(donnees.FChemin));
    return;
  }
  const QString chemin = donnees.FChemin;
  FRepertoireCourant = cd::AvecBarreFinale(cd::Dossier(chemin));
  FEditNomFichier->setText(cd::NomFichier(chemin));
  Signaler(chemin, true);
}

// A text with a folder part is taken as typed; a bare name goes under the current folder, so
// "a.orq" in "C:\d\" gives "C:\d\a.orq".
QString TFrameExplorateurADistance::TexteDuNom() const {
  const QString texte = FEditNomFichier->text();
  return cd::Dossier(texte).isEmpty() ? FRepertoireCourant + texte : texte;
}

// Runs when the name field loses the focus. A path typed there is followed in the tree, the field
// is reduced to its name, and the full path is reported again.
void TFrameExplorateurADistance::SurSortieEdit() {
  if (FEditNomFichier->isReadOnly() || FEditNomFichier->text().isEmpty()) return;
  const QString chemin = TexteDuNom();
  SelectionnerChemin(chemin);
  FEditNomFichier->setText(cd::NomFichier(chemin));
  SignalerNomSaisi();
}

void TFrameExplorateurADistance::SignalerNomSaisi() { Signaler(TexteDuNom(), false); }

// Lists the selected folder again under the new filter, then gives the typed name that filter's
// extension: "a.txt" becomes "a.orq" for ".orq". The filter for all files leaves the name
// unchanged.
void TFrameExplorateurADistance::SurChangementFiltre() {
  const uint32_t noeud = FTVExplorateur->NoeudSelectionne();
  TypeTreeNode lu;
  if (noeud && FTVExplorateur->LireNoeud(noeud, lu)) VisualiserFichiers(cd::AvecBarreFinale(lu.Rare().IdString));
  for (const auto& [extension, infos] : FFiltres) {
    if (infos->FCBItemIndex != FCBFiltres->currentIndex() || infos->FFiltreTous) continue;
    if (!FEditNomFichier->text().isEmpty())
      FEditNomFichier->setText(cd::ChangerExtension(FEditNomFichier->text(), extension));
  }
}

// Depth-first search from ADepart, with 0 standing for the whole tree, that loads folders along
// the way. Nodes without a path are just passed through, and 0 is returned when nothing matches.
uint32_t TFrameExplorateurADistance::TrouverNoeud(const QString& AChemin, uint32_t ADepart) {
  TypeTreeNode noeud;
  if (ADepart != 0) {
    if (!FTVExplorateur->LireNoeud(ADepart, noeud)) return 0;
    if (!noeud.Rare().IdString.isEmpty()) {
      const QString n = cd::AvecBarreFinale(noeud.Rare().IdString);
      const QString p = cd::AvecBarreFinale(AChemin);
      // Both sides end with a delimiter, so "C:\ab\" is not taken for a descendant of "C:\a\". A
      // branch that is no prefix is dropped here, before any request to the server.
      if (!p.startsWith(n, Qt::CaseInsensitive)) return 0;
      if (p.compare(n, Qt::CaseInsensitive) == 0) return ADepart;
      // Opening the node makes SurDeploiement load its children, so the list of children below
      // must be read after this line.
      FTVExplorateur->DeployerNoeud(ADepart, false);
    }
  }
  for (uint32_t fils : FTVExplorateur->GetListeFils(ADepart)) {
    if (fils == 0) continue;
    if (const uint32_t trouve = TrouverNoeud(AChemin, fils)) return trouve;
  }
  return 0;
}

void TFrameExplorateurADistance::SelectionnerChemin(const QString& AChemin) { SelectionnerCheminEssai(AChemin, false); }

void TFrameExplorateurADistance::SelectionnerCheminEssai(const QString& AChemin, bool APartageDejaDeclare) {
  const bool avecFichiers = FOptions.Contient(TypeOptionExplorateur::oeAvecFichiers);
  // In folder mode the whole path is the folder, so the delimiter is added for Dossier to return
  // it entirely.
  const QString chemin = avecFichiers ? AChemin : cd::AvecBarreFinale(AChemin);
  const uint32_t noeud = TrouverNoeud(cd::Dossier(chemin), 0);
  if (noeud) {
    FTVExplorateur->SelectionnerNoeud(noeud);
    if (avecFichiers) {
      // Selecting the node has filled the list through SurChangementNoeud, so the file can be
      // sought in it. One that is absent or filtered out just leaves no row selected.
      const int32_t rang = FModele->RangDuNom(cd::NomFichier(chemin));
      if (rang >= 0 && !FListView->selectionModel()->isRowSelected(rang, QModelIndex()))
        FListView->selectionModel()->select(FModele->index(rang, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      if (FListView->isVisible()) FListView->setFocus();
    } else {
      FTVExplorateur->setFocus();
    }
    return;
  }
  // No node leads there. A UNC path may belong to a share the server does not list yet: it is
  // declared, the shares are reloaded and the search runs once more. Another path is dropped
  // silently.
  const QString partage = cd::PartieePartage(chemin);
  if (partage.isEmpty()) return;
  if (APartageDejaDeclare) {
    // The server took the share but lists it under another form: asking again would not end.
    MessageAlerteAvecTitre(Format(Frame_ExplorateurADistance_RS_PartageIntrouvable, {partage}), QString());
    return;
  }
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->EditerPartage(FCible, partage, true, AStatut);
  });
  Rafraichir(FNoeudAutresPartages, partage);
  // The true argument bounds the recursion to this second attempt.
  SelectionnerCheminEssai(AChemin, true);
}

void TFrameExplorateurADistance::Rafraichir(uint32_t ANumero, const QString& ANomASelectionner) {
  TypeTreeNode noeud;
  if (!ANumero || !FTVExplorateur->LireNoeud(ANumero, noeud)) return;
  {
    // BeginUpdate tells whether this call opened the update. Only then does the guard close it, on
    // an exception too, so an update opened by a caller is not ended early.
    const bool debut = FTVExplorateur->BeginUpdate();
    struct TFinMiseAJour {
      TQzTreeviewListe* Arbre;
      bool Debut;
      ~TFinMiseAJour() {
        if (Debut) Arbre->EndUpdate();
      }
    } fin{FTVExplorateur, debut};
    RechargerNoeud(ANumero);
  }
  // Selecting needs the rows, which the update held back.
  if (ANomASelectionner.isEmpty()) return;
  for (uint32_t f : FTVExplorateur->GetListeFils(ANumero)) {
    TypeTreeNode enfant;
    // Compared with the caption: the name for a folder, the full path for a share. Case is
    // ignored, as the server may return the name written differently.
    if (FTVExplorateur->LireNoeud(f, enfant) && enfant.Caption.compare(ANomASelectionner, Qt::CaseInsensitive) == 0) {
      FTVExplorateur->SelectionnerNoeud(f);
      break;
    }
  }
}

// Deletes the children and requests them again, so numbers of nodes under this one are no longer
// valid afterwards.
void TFrameExplorateurADistance::RechargerNoeud(uint32_t ANumero) {
  TypeTreeNode noeud;
  FTVExplorateur->LireNoeud(ANumero, noeud);
  const std::vector<uint32_t> fils = FTVExplorateur->GetListeFils(ANumero);
  if (!fils.empty()) FTVExplorateur->SupprimerNoeuds(fils);
  FTVExplorateur->LireNoeud(ANumero, noeud);
  switch (static_cast<TypeNoeudExplorateur>(noeud.CustomSortIndex)) {
    case TypeNoeudExplorateur::tneAutresPartages: {
      const IPtr<TReceptionSystemeFichiersADistance> reception = CreerInterface<TReceptionSystemeFichiersADistance>();
      Appeler([&](const PCallbackStatutOperation& AStatut) {
        FSystemeFichiers->GetPartageMemorises(FCible, IPtr<ICallbackPartageMemorises>(reception.get()), AStatut);
      });
      AjouterPartages(reception->Partages, ANumero);
      FTVExplorateur->LireNoeud(ANumero, noeud);
      // Set even when no share came back: the opening at the end of the method would otherwise
      // bring up the prompt that declares one.
      noeud.Tag = 1;
      FTVExplorateur->ModifierNoeud(ANumero, noeud);
      break;
    }
    case TypeNoeudExplorateur::tneRacine:
      break;
    default:
      // Returns the node to its unloaded state before the request, so it can still be opened if
      // the request fails. On success Tag is 1 again and the final opening does not load twice.
      noeud.Tag = 0;
      noeud.HasChildren = true;
      FTVExplorateur->ModifierNoeud(ANumero, noeud);
      AjouterNoeudsFilsRepertoire(ANumero);
  }
  FTVExplorateur->DeployerNoeud(ANumero, false);
}

// Fills the menu for the kind of node and returns whether there is one to show. It is limited to
// the selected node, and the plain roots have none.
bool TFrameExplorateurADistance::PreparerMenuContextuel(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!ANumero || ANumero != FTVExplorateur->NoeudSelectionne() || !FTVExplorateur->LireNoeud(ANumero, noeud))
    return false;
  const auto genre = static_cast<TypeNoeudExplorateur>(noeud.CustomSortIndex);
  if (genre == TypeNoeudExplorateur::tneRacine) return false;
  FMenuContextuel->clear();
  auto ajouter = [&](const TTexteUtilisateur& ATexte, std::function<void()> AAction) {
    // The action is captured by copy because it runs after this function has returned. It goes
    // through ExecuterAction, which shows its errors.
    FMenuContextuel->AjouterItem(ATexte.Texte(), [this, AAction](QObject*) { ExecuterAction(AAction); });
  };
  if (genre == TypeNoeudExplorateur::tneAutresPartages) {
    ajouter(Frame_ExplorateurADistance_RS_MenuDeclarerPartage, [this] { MenuDeclarerPartage(); });
    return true;
  }
  ajouter(Frame_ExplorateurADistance_RS_MenuCreerDossier, [this, ANumero] { MenuCreerDossier(ANumero); });
  if (genre == TypeNoeudExplorateur::tneDossier)
    ajouter(Frame_ExplorateurADistance_RS_MenuRenommer, [this, ANumero] { MenuRenommerDossier(ANumero); });
  if (genre == TypeNoeudExplorateur::tnePartage)
    ajouter(Frame_ExplorateurADistance_RS_MenuSupprimerPartage, [this, ANumero] { MenuSupprimerPartage(ANumero); });
  if (genre != TypeNoeudExplorateur::tneAutresPartages)
    ajouter(Frame_ExplorateurADistance_RS_MenuRafraichir, [this, ANumero] { Rafraichir(ANumero, QString()); });
  return true;
}

bool TFrameExplorateurADistance::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FTVExplorateur->Grille() && AEvenement->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(AEvenement);
    TypeTreeNode noeud;
    const uint32_t numero = FTVExplorateur->NoeudEnPosition(menu->pos().x(), menu->pos().y(), noeud);
    if (PreparerMenuContextuel(numero)) FMenuContextuel->Popup(menu->globalPos().x(), menu->globalPos().y());
    // The event is consumed even without a menu, so the tree does not react to it in its own way.
    return true;
  }
  // A double click on a folder opens it: selected (its files listed) and expanded.
  if (AObjet == FTVExplorateur->Grille() && AEvenement->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton) {
    const QPoint point = static_cast<QMouseEvent*>(AEvenement)->position().toPoint();
    TypeTreeNode noeud;
    const uint32_t numero = FTVExplorateur->NoeudEnPosition(point.x(), point.y(), noeud);
    if (numero) {
      ExecuterAction([this, numero] {
        // Selecting a node that is already selected is avoided, which spares a second listing of
        // its files.
        if (FTVExplorateur->NoeudSelectionne() != numero) FTVExplorateur->SelectionnerNoeud(numero);
        FTVExplorateur->DeployerNoeud(numero, false);
      });
      return true;
    }
  }
  // Return in the list does what a double click does on the selected row (a folder opens, a file is chosen); in
  // the tree, or in the list without a selected row, it is the window's: its default button chooses the selection.
  if ((AObjet == FTVExplorateur->Grille() || AObjet == FListView) && AEvenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(AEvenement);
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out before
    // checking that no other is pressed.
    if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const QModelIndex courant = FListView->currentIndex();
      if (AObjet == FListView && courant.isValid() &&
          FListView->selectionModel()->isRowSelected(courant.row(), QModelIndex())) {
        ExecuterAction([this, courant] { SurDoubleClicFichier(courant); });
        return true;
      }
      // Ignored and yet filtered: the view does not handle the key, and Qt offers an ignored key
      // press to the parent widgets, up to the window.
      touche->ignore();
      return true;
    }
  }
  if (AObjet == FEditNomFichier && AEvenement->type() == QEvent::FocusOut) {
    // The event is not consumed: the field still gets its loss of focus from the return below.
    ExecuterAction([this] { SurSortieEdit(); });
  }
  return QWidget::eventFilter(AObjet, AEvenement);
}

// Wraps actions started from events, since an exception must not escape into Qt's event loop.
// Errors become a message, and a stop of the application stays silent.
void TFrameExplorateurADistance::ExecuterAction(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EAbort&) {
    // the application is stopping
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

bool TFrameExplorateurADistance::ValiderNomDossier(const QString& AValeur) {
  // Neither nothing nor the folder itself or its parent: a typed name names a new folder inside this one.
  const QString nom = AValeur.trimmed();
  // Trimming serves this test alone, so a name made of blanks is refused, but the text is
  // otherwise checked and used as typed.
  if (nom.isEmpty() || nom == u"."_s || nom == u".."_s) {
    MessageAlerte(Frame_ExplorateurADistance_RS_NomDossierVide.Texte());
    return false;
  }
  if (cd::NomValide(AValeur)) return true;
  MessageAlerte(Format(Frame_ExplorateurADistance_RS_NomDossierInvalide,
                       {QString::fromUtf16(CaracteresInterditsNomFichier)}));
  return false;
}

// Asks for the full "\\server\share" form; a bare share name is refused, and the prompt stays
// open.
bool TFrameExplorateurADistance::ValiderNomPartage(const QString& AValeur) {
  if (cd::EstCheminUNCValide(AValeur)) return true;
  MessageAlerte(Frame_ExplorateurADistance_RS_NomPartageInvalide.Texte());
  return false;
}

// Creates the folder under the node, then reloads that node and selects the new child by name.
// Cancelling the prompt leaves before any request.
void TFrameExplorateurADistance::MenuCreerDossier(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->LireNoeud(ANumero, noeud)) return;
  QString nom;
  if (!Saisie(Frame_ExplorateurADistance_RS_TitreCreerDossier.Texte(),
              Frame_ExplorateurADistance_RS_SaisirNomDossier.Texte(), nom,
              [this](const QString& AValeur) { return ValiderNomDossier(AValeur); }))
    return;
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->CreerDossier(FCible, noeud.Rare().IdString, nom, AStatut);
  });
  Rafraichir(ANumero, nom);
}

void TFrameExplorateurADistance::MenuRenommerDossier(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->LireNoeud(ANumero, noeud)) return;
  QString nom = noeud.Caption;
  if (!Saisie(Frame_ExplorateurADistance_RS_TitreRenommerDossier.Texte(),
              Frame_ExplorateurADistance_RS_SaisirNomDossier.Texte(), nom,
              [this](const QString& AValeur) { return ValiderNomDossier(AValeur); }))
    return;
  // An unchanged name sends nothing. The comparison respects case, so changing only capitals is a
  // real renaming.
  if (nom == noeud.Caption) return;
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    // The server receives the parent folder and both names: for "C:\a\old" the parent is "C:\a\",
    // found once any final delimiter is removed.
    FSystemeFichiers->RenommerDossier(FCible, cd::Dossier(cd::SansBarreFinale(noeud.Rare().IdString)), noeud.Caption, nom,
                                      AStatut);
  });
  // The parent is reloaded, not the node: its path has changed, and the reload replaces it with a
  // new node, selected by its new name.
  Rafraichir(noeud.NumeroPere, nom);
}

void TFrameExplorateurADistance::MenuDeclarerPartage() {
  QString partage;
  if (!Saisie(Frame_ExplorateurADistance_RS_TitreAjouterPartage.Texte(),
              Frame_ExplorateurADistance_RS_SaisirPartage.Texte(), partage,
              [this](const QString& AValeur) { return ValiderNomPartage(AValeur); }))
    return;
  // The true argument declares the share; MenuSupprimerPartage passes false to withdraw one.
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->EditerPartage(FCible, partage, true, AStatut);
  });
  Rafraichir(FNoeudAutresPartages, partage);
}

void TFrameExplorateurADistance::MenuSupprimerPartage(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FTVExplorateur->LireNoeud(ANumero, noeud)) return;
  Appeler([&](const PCallbackStatutOperation& AStatut) {
    FSystemeFichiers->EditerPartage(FCible, noeud.Rare().IdString, false, AStatut);
  });
  // Reloads the root of the shares, the parent of the removed node, without asking for anything to
  // be selected.
  Rafraichir(noeud.NumeroPere, QString());
}
