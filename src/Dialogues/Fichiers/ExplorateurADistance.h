#pragma once
// The explorer of a server's machine: a tree of the server's disks, of the shares the console's machine mounts
// and of the shares declared on the server, with, when asked, the files of the selected folder. The frame never
// reads a disk: every listing, test and change is a call of the server's file-system service, waited for with
// an hourglass. Folders load when their node is first expanded.
//
//   auto* frame = new TFrameExplorateurADistance(fiche);
//   frame->DefinirAccesServeur(service, cible);
//   frame->Init(u"D:\\Bases\\a.orq"_s, {TypeOptionExplorateur::oeAvecFichiers}, filtres, surSelection, attente);

#include "Application/Attente.h"
#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeView;
class TQzPopupMenu;
class TQzSkinPanel;
class TQzTreeviewListe;
struct TypeTreeNode;

ORQ_TEXTE(Frame_ExplorateurADistance_RS_NomFichier, "Nom du fichier :")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_DisquesServeur, "Disques locaux du poste hébergeant le serveur (%s)")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_PartagesPoste, "Partages vus de mon poste (%s)")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_AutresPartages, "Autres partages")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_MenuCreerDossier, "Créer un nouveau dossier ...")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_MenuRenommer, "Renommer ...")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_MenuRafraichir, "Rafraîchir")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_MenuSupprimerPartage, "Supprimer déclaration du partage")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_MenuDeclarerPartage, "Déclarer un nouveau partage ...")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_TitreCreerDossier, "Créer un nouveau dossier")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_TitreRenommerDossier, "Renommer un dossier")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_SaisirNomDossier, "Veuillez saisir un nom de dossier")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_TitreAjouterPartage, "Ajouter un partage")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_SaisirPartage, "Veuillez saisir un partage (\\\\serveur\\partage)")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_NomDossierInvalide,
          "Un nom de dossier ne peut pas contenir les caractères suivants : %s")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_NomDossierVide, "Le nom du dossier ne peut être ni vide, ni « . », ni « .. ».")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_NomPartageInvalide, "Nom de partage invalide")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_DossierDeFichiers, "Dossier de fichiers")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_FichierExtension, "Fichier %s")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_Fichier, "Fichier")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_ExtensionEnDouble, "Extension de filtre en double : %s")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_PartageIntrouvable,
          "Le partage %s a été déclaré sur le serveur mais reste introuvable dans l'arborescence.")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_ColonneNom, "Nom")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_ColonneDate, "Date de modification")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_ColonneType, "Type")
ORQ_TEXTE(Frame_ExplorateurADistance_RS_ColonneTaille, "Taille")

// How long every call of the server's file-system service may take.
inline constexpr int32_t DelaiAttenteSystemeFichiersADistance = 45000;
// The characters a file or folder name cannot hold, as the messages list them.
inline constexpr char16_t CaracteresInterditsNomFichier[] = u"\\/:*?\"<>|";

enum class TypeOptionExplorateur : uint8_t { oeAvecFichiers, oeNomModifiable, oeFichiersCaches };
ORQ_ENUM(TypeOptionExplorateur, oeAvecFichiers, oeNomModifiable, oeFichiersCaches)
using TypeOptionsExplorateur = EnumSet<TypeOptionExplorateur>;

enum class TypeNoeudExplorateur : int32_t {
  tneDisqueServeur = 0,
  tneLecteurPoste = 1,
  tneDossier = 2,
  tneRacine = 3,
  tneAutresPartages = 4,
  tnePartage = 5,
};

// The chosen path changed; AValider: the user asked to choose it now.
using TSurSelectionChemin = std::function<void(const QString& AChemin, bool AValider)>;

// What the server's answers are gathered in during one call.
class TReceptionSystemeFichiersADistance : public TObjetInterfacable,
                                           public ICallbackInfoServeur,
                                           public ICallbackPartageMemorises,
                                           public ICallbackAccesChemin,
                                           public ICallbackListeRepertoire,
                                           public ICallbackListeRepertoiresEtFichiers,
                                           public ICallbackContenuFichier {
  ORQ_INTERFACES(TReceptionSystemeFichiersADistance, TObjetInterfacable, ICallbackInfoServeur,
                 ICallbackPartageMemorises, ICallbackAccesChemin, ICallbackListeRepertoire,
                 ICallbackListeRepertoiresEtFichiers, ICallbackContenuFichier)
 public:
  TReceptionSystemeFichiersADistance() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Invoke(const TypeInfosServeur& AInfos) override { Infos = AInfos; Recu = true; }
  void Invoke(const TDisqueOuPartageDynArray& APartages) override { Partages = APartages; Recu = true; }
  void Invoke(bool AEstAccessible) override { Accessible = AEstAccessible; Recu = true; }
  void Invoke(const QStringList& ARepertoires) override { Repertoires = ARepertoires; Recu = true; }
  void Invoke(const TFichierOuRepertoireDynArray& AListe) override { Entrees = AListe; Recu = true; }
  void Invoke(const QByteArray& AContenu) override { Contenu = AContenu; Recu = true; }

  bool Recu = false;
  TypeInfosServeur Infos;
  TDisqueOuPartageDynArray Partages;
  bool Accessible = false;
  QStringList Repertoires;
  TFichierOuRepertoireDynArray Entrees;
  QByteArray Contenu;
};

// Makes one call with a new status and waits for its end (an hourglass from two seconds, at most
// DelaiAttenteSystemeFichiersADistance); a failure raises the server's text or the wait's.
void AppelerSystemeFichiersADistance(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression,
                                     const std::function<void(const PCallbackStatutOperation&)>& AAppel);

// Paths of the server's machine, written with its own delimiter: a path from the root ("/srv/orq") is delimited by
// slashes only, any other (a drive, a share) by backslashes; a path already written with slashes keeps them.
namespace chemins_distants {
// The delimiter the path's machine writes it with.
QChar Delimiteur(const QString& AChemin);
QString AvecBarreFinale(const QString& AChemin);
QString SansBarreFinale(const QString& AChemin);
// The folder part, delimiter included; empty without one.
QString Dossier(const QString& AChemin);
QString NomFichier(const QString& AChemin);
// The extension with its dot; empty without one.
QString Extension(const QString& AChemin);
QString ChangerExtension(const QString& AChemin, const QString& AExtension);
// The path followed by the default extension ("orq" or ".orq": one dot between them) when its name has none.
QString AvecExtensionParDefaut(const QString& AChemin, const QString& AExtension);
bool NomValide(const QString& ANom);
// Two leading backslashes, a server and a share, no character a path cannot hold.
bool EstCheminUNCValide(const QString& AChemin);
// "\\serveur\partage" of a UNC path; empty when it is not one.
QString PartieePartage(const QString& AChemin);
QString Joindre(const QString& ADossier, const QString& ANom);
}  // namespace chemins_distants

// A network share the console's machine mounts: its UNC form and where it is mounted.
struct TypeLecteurReseauPoste {
  QString UNC;
  QString PointMontage;
  friend bool operator==(const TypeLecteurReseauPoste&, const TypeLecteurReseauPoste&) = default;
};
// The cifs, smb3 and nfs mounts of a mount table (the text of /proc/self/mounts), in its order.
QList<TypeLecteurReseauPoste> LecteursReseauDepuisMontages(const QByteArray& AMontages);
QList<TypeLecteurReseauPoste> LecteursReseauDuPoste();

// One filter of the combo, or one extension met in a listing (combo position -1).
class TInfosFiltre {
 public:
  TInfosFiltre(int32_t ACBItemIndex, bool AFiltreTous) : FCBItemIndex(ACBItemIndex), FFiltreTous(AFiltreTous) {}
  void InitInfos(const QIcon& AIcon, const QString& ANomType) {
    FIcon = AIcon;
    FNomType = ANomType;
    FIconeConnue = true;
  }
  QIcon FIcon;
  QString FNomType;
  int32_t FCBItemIndex;
  bool FFiltreTous;
  bool FIconeConnue = false;
};

// The type of a file this machine does not know (the product's own files) with that extension (".orq"): "Fichier ORQ",
// rather than "inconnu".
QString NomTypeInconnu(const QString& AExtension);

// The file names a filter's patterns (".orq", "*.horq", ".*") let through, compared without case; no pattern or an
// every-file one lets all through.
class TFiltreNomsFichiers {
 public:
  explicit TFiltreNomsFichiers(const QStringList& AMotifs);
  bool Accepte(const QString& ANom) const;

 private:
  QList<QRegularExpression> FMasques;
};

class TItemData {
 public:
  TItemData(const QString& AChemin, bool ARepertoire, TDateTime ADateModification)
      : FEstRepertoire(ARepertoire), FChemin(AChemin), FDateModification(ADateModification) {}
  bool FEstRepertoire;
  QString FChemin;
  TDateTime FDateModification;
};

// The file list: one record per entry. Folders come before files; sorting descending reverses everything.
class TModeleFichiersADistance : public QAbstractTableModel {
 public:
  struct TypeLigne {
    std::unique_ptr<TItemData> Donnees;
    QString Nom;
    QString Date;
    QString Type;
    QString Taille;
    int64_t Octets = 0;
    QIcon Icone;
  };
  enum Colonne : int32_t { cNom, cDate, cType, cTaille, cNombreColonnes };

  using QAbstractTableModel::QAbstractTableModel;
  void Vider();
  void Ajouter(TypeLigne ALigne);
  void Remplacer(std::vector<TypeLigne> ALignes);
  void Trier(int32_t AColonne, bool ACroissant);
  const TypeLigne& Ligne(int32_t ARang) const { return FLignes[static_cast<size_t>(ARang)]; }
  int32_t Nombre() const { return static_cast<int32_t>(FLignes.size()); }
  // The row of a caption (case counts), -1 when none.
  int32_t RangDuNom(const QString& ANom) const;

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

 private:
  std::vector<TypeLigne> FLignes;
};

class TFrameExplorateurADistance : public QWidget {
 public:
  // The prompt of the menu actions: one value, checked on confirmation; a refused value keeps the prompt open.
  using TSaisieExplorateur = std::function<bool(const QString& ATitre, const QString& ALibelle, QString& AValeur,
                                                const std::function<bool(const QString&)>& AVerifier)>;

  explicit TFrameExplorateurADistance(QWidget* AParent = nullptr);
  ~TFrameExplorateurADistance() override;

  void DefinirAccesServeur(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const QString& ACible);
  void Init(const QString& AChemin, TypeOptionsExplorateur AOptions, const TypeDefinitionsFiltre& AFiltres,
            TSurSelectionChemin ASurSelection, const IPtr<IAttente>& AAttente);
  void SelectionnerChemin(const QString& AChemin);
  void Rafraichir(uint32_t ANumero, const QString& ANomASelectionner);
  // Fills the context menu of a right click on ANumero; false when no menu goes with it.
  bool PreparerMenuContextuel(uint32_t ANumero);
  void ColonneCliquee(int32_t AColonne);

  // Parts shown to the host and to tests.
  TQzTreeviewListe* Arbre() const { return FTVExplorateur; }
  QTreeView* VueFichiers() const { return FListView; }
  TModeleFichiersADistance* ModeleFichiers() const { return FModele; }
  QComboBox* Filtres() const { return FCBFiltres; }
  QLineEdit* EditNomFichier() const { return FEditNomFichier; }
  TQzPopupMenu* MenuContextuel() const { return FMenuContextuel; }
  QWidget* PanelVueFichiers() const;
  QWidget* PanelBas() const;
  uint32_t NoeudDisquesServeur() const { return FNoeudDisquesServeur; }
  uint32_t NoeudLecteursPoste() const { return FNoeudLecteursPoste; }
  uint32_t NoeudAutresPartages() const { return FNoeudAutresPartages; }
  QString RepertoireCourant() const { return FRepertoireCourant; }
  const std::map<QString, std::unique_ptr<TInfosFiltre>>& DictionnaireFiltres() const { return FFiltres; }

  TSaisieExplorateur Saisie;
  std::function<QList<TypeLecteurReseauPoste>()> LecteursReseau = LecteursReseauDuPoste;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  // The width the tree needs to show its roots' captions whole.
  int32_t LargeurRacinesArbre() const;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void ConstruireControles();
  void ChargerIcones();
  void Appeler(const std::function<void(const PCallbackStatutOperation&)>& AAppel);
  uint32_t AjouterNoeud(uint32_t APere, const QString& ACaption, const QString& AChemin, TypeNoeudExplorateur AGenre,
                        bool ACharge);
  void AjouterDisquesServeur(const QString& ANomMachine, const TDisqueOuPartageDynArray& ADisques);
  void AjouterLecteursReseauPoste();
  void AjouterPartages(const TDisqueOuPartageDynArray& APartages, uint32_t ANumero);
  void AjouterNoeudsFilsRepertoire(uint32_t ANumero);
  void SurDeploiement(uint32_t ANumero, const TypeTreeNode& ANoeud);
  void SurChangementNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud);
  void VisualiserFichiers(const QString& ADossier);
  TInfosFiltre* InfosExtension(const QString& AExtension);
  void SurSelectionFichier();
  void SurDoubleClicFichier(const QModelIndex& AIndex);
  void SurSortieEdit();
  void SignalerNomSaisi();
  void SurChangementFiltre();
  uint32_t TrouverNoeud(const QString& AChemin, uint32_t ADepart);
  void SelectionnerCheminEssai(const QString& AChemin, bool APartageDejaDeclare);
  void RechargerNoeud(uint32_t ANumero);
  void MenuCreerDossier(uint32_t ANumero);
  void MenuRenommerDossier(uint32_t ANumero);
  void MenuDeclarerPartage();
  void MenuSupprimerPartage(uint32_t ANumero);
  void ExecuterAction(const std::function<void()>& AAction);
  bool ValiderNomDossier(const QString& AValeur);
  bool ValiderNomPartage(const QString& AValeur);
  void Signaler(const QString& AChemin, bool AValider);
  QString TexteDuNom() const;

  IPtr<IServiceSystemeFichiersADistance> FSystemeFichiers;
  QString FCible;
  IPtr<IAttente> FAttente;
  TypeOptionsExplorateur FOptions;
  TSurSelectionChemin FSurSelection;
  std::map<QString, std::unique_ptr<TInfosFiltre>> FFiltres;
  std::vector<QImage> FIcones;
  QIcon FIconeDossier;
  uint32_t FNoeudDisquesServeur = 0;
  uint32_t FNoeudLecteursPoste = 0;
  uint32_t FNoeudAutresPartages = 0;
  bool FInitialisation = false;
  bool FLargeurPlacee = false;
  int32_t FColonneTri = 0;
  bool FTriCroissant = true;
  QString FRepertoireCourant;

  TQzSkinPanel* FPanelHaut = nullptr;
  QSplitter* FSplitter = nullptr;
  TQzTreeviewListe* FTVExplorateur = nullptr;
  TQzSkinPanel* FPanelVueFichiers = nullptr;
  QTreeView* FListView = nullptr;
  TModeleFichiersADistance* FModele = nullptr;
  TQzSkinPanel* FPanelBas = nullptr;
  QLabel* FLabelNomFichier = nullptr;
  QLineEdit* FEditNomFichier = nullptr;
  TQzSkinPanel* FPanelBasDroit = nullptr;
  QComboBox* FCBFiltres = nullptr;
  TQzPopupMenu* FMenuContextuel = nullptr;
};
