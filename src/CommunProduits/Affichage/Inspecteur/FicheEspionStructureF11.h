#pragma once
// The control inspector: a developer's window, opened by F11 while the option EspionStructureTalmeo is on, that
// shows the whole tree of controls of the window under the mouse, selects the deepest control under the pointer,
// marks it on screen with an overlay, lists its properties and anomalies, its debug report and commands, and lets
// the developer change it, move it to another parent and open its sources while the program runs.
//
// One factory per process (TInstanciateurF11) keeps the settings between openings; at most one inspector at a
// time, modal, freed when it closes.
//
//   IPtr<IInstanciateurFicheEspionStructureF11> f11 = InstanciateurF11();
//   f11->AfficherSousCurseur();

#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class TQzCustomHTMLViewer;
class TQzSkinListeBoutonImage;
class TQzTreeviewListe;
class TWCtrlFrameRect;
struct TypeTreeNode;

struct IFicheEspionStructureF11 : IInterface {
  ORQ_INTERFACE(IFicheEspionStructureF11, IInterface, "{DD288972-0820-410C-AD11-6A5FAE717570}")
  virtual TypeParametresEspion GetParametres() = 0;
  // Shows the window modally; returns when it closes.
  virtual void AfficherModal() = 0;
};

struct IInstanciateurFicheEspionStructureF11 : IInterface {
  ORQ_INTERFACE(IInstanciateurFicheEspionStructureF11, IInterface, "{C75BA4AD-2FFA-44AD-85FF-58BFBBD1F939}")
  // True when it opened the inspector (a control was found and none was open).
  virtual bool AfficherSousCurseur() = 0;
};

// The uses of a unit grouped under their "//" comment lines ("// Pas de commentaires" for those before any).
struct TypeGroupeUses {
  QString Titre;
  QStringList Chemins;
};
std::vector<TypeGroupeUses> GrouperUses(const QStringList& AUses);

// Where the developer's sources are opened: the editor setting, else the desktop's default application. Tests
// replace it.
using TOuvrirSource = std::function<void(const QString& AChemin)>;
void DefinirOuvertureSources(TOuvrirSource AOuvrir);
void OuvrirSource(const QString& AChemin);
// True when AFichier, outside the excluded folders (the libraries, the system's and Qt's headers), holds the
// construction of AClasse; the file is then opened.
bool ChercherClasseDansFichier(const QString& AFichier, const QString& AClasse);

// A number editor of the inspector: the skinned spin edit holding whole numbers within bounds.
class TNombreEspion : public TQzSpinEdit {
 public:
  TNombreEspion(QWidget* AParent, int32_t AMin, int32_t AMax);
  int32_t Valeur() const;
  // OnChange runs when the value changes.
  void SetValeur(int32_t AValeur);
};

class TFicheEspionStructureF11 : public TQzSkinForm {
 public:
  TFicheEspionStructureF11(const TypeParametresEspion& AParametres, QWidget* AControleSousCurseur,
                           QWidget* AControleFocus);
  ~TFicheEspionStructureF11() override;

  IPtr<IFicheEspionStructureF11> Interface();
  const TypeParametresEspion& Parametres() const { return FParametres; }
  void AfficherModal();

  // ---- Tree
  void DemanderReconstruction();
  void ReconstruireArbre();
  uint32_t AjouterNoeudControle(QWidget* AControle, uint32_t ANoeudPere);
  void CompleterCompteurs(uint32_t ANoeud);
  QWidget* ControleDeNoeud(uint32_t ANumero) const;
  uint32_t NoeudDeControle(const QWidget* AControle) const;
  QWidget* ControleCourant() const;
  std::vector<QWidget*> ControlesSelectionnes() const;
  void SelectionnerNoeud(uint32_t ANumero);
  // The tree buttons 0 to 4.
  void CliquerBouton(int32_t AIndex);
  TQzSkinListeBoutonImage* BoutonArbre(int32_t AIndex) const { return FBoutons[static_cast<size_t>(AIndex)]; }
  TQzTreeviewListe* Arbre() const { return FArbre; }
  // Whether the node may be dragged, and a node dropped on ADestination.
  static bool PeutGlisser(const QWidget* AControle);
  static bool PeutDeposerSur(const QWidget* ADestination);
  // Writes the current node and its descendants, indented by level, to the file.
  bool ExporterFils(const QString& AFichier);

  // ---- Properties and debug information
  void RafraichirProprietes();
  void RefreshInfosDebug();
  const TLignesProprietes& Lignes() const { return FLignes; }
  QString HtmlProprietes() const { return FHtmlProprietes; }
  QString HtmlInfosDebug() const { return FHtmlInfosDebug; }
  const QString& LigneStatut() const { return FLigneStatut; }
  QString TexteChamp(const QString& ANom) const;
  // The check boxes of the debug-information panel: the six kinds, then "Efficience" and "Images".
  TQzCheckBox* CaseGenre(int32_t AIndex) const { return FCasesGenres[static_cast<size_t>(AIndex)]; }
  TQzCheckBox* CaseEfficience() const { return FCaseEfficience; }
  TQzCheckBox* CaseImages() const { return FCaseImages; }
  // A click on a box of the panel, with the Alt key down or not.
  void CliquerCaseInfos(TQzCheckBox* ACase, bool AAlt);
  TWCtrlFrameRect* Surimpression() const { return FSurimpression; }
  void ChoisirModeSurimpression(int32_t AMode);

  // ---- Editors and commands
  TQzCheckBox* Editeur(const QString& ANom) const;
  TNombreEspion* EditeurNombre(const QString& ANom) const;
  QMenu* MenuCommandesDebug() const { return FMenuCommandes; }
  QMenu* MenuUses() const { return FMenuUses; }
  void ExecuterCommandeDebug(int32_t AIndex);
  void RemplirMenuUses();
  void OuvrirSourceClasse(const QString& AClasse);
  void AppliquerTexte();
  void AppliquerStyleElementsSelection();

  // The unit's name of the control's class, and of its form or frame.
  static QString UniteClasse(const QWidget* AControle);
  static QString UniteFiche(const QWidget* AControle);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;

 private:
  class TDonneeNoeud;
  class TRelais;
  void CreerControles();
  void CreerEditeurs(QWidget* AParent);
  void CreerMenuArbre();
  void Disposer();
  void SurReconstruire();
  void SurChangementNoeud(uint32_t ANumero);
  void SelectionnerAnomalies();
  void AfficherNoeudLePlusProfond();
  void AfficherTexteEdite();
  void AfficherInfosMenu(QWidget* AControle);
  void AjouterSection(const QString& ATitre, const QString& AContenu);
  void AppliquerEditeur(const std::function<void(QWidget*)>& AChangement, bool ARepeindreArbre);
  void AppliquerBoite(TQzCheckBox* ABoite);
  void RemplirCommandesDebug(QWidget* AControle);
  void ChangerParentNoeud(uint32_t AOrigine, uint32_t ADestination);
  void ChoisirCouleur(bool APolice);
  void ParcoursNoeuds(uint32_t ANumero, const std::function<void(uint32_t)>& AAction);
  int32_t NiveauNoeud(uint32_t ANumero);

  TypeParametresEspion FParametres;
  QPointer<QWidget> FControleSousCurseur;
  QPointer<QWidget> FControleFocus;
  QPointer<QWidget> FControleAReselectionner;
  uint32_t FNoeudSousCurseur = 0;
  uint32_t FNoeudFocus = 0;
  uint32_t FNoeudAReselectionner = 0;
  bool FRemplissage = false;
  std::vector<std::unique_ptr<TDonneeNoeud>> FDonnees;
  TLignesProprietes FLignes;
  QString FHtmlProprietes;
  QString FHtmlInfosDebug;
  QString FLigneStatut;
  QEventLoop* FBoucle = nullptr;

  TQzTreeviewListe* FArbre = nullptr;
  std::array<TQzSkinListeBoutonImage*, 5> FBoutons{};
  QSplitter* FSeparateur = nullptr;
  QWidget* FPanneauBas = nullptr;
  QWidget* FPanneauCases = nullptr;
  TQzCustomHTMLViewer* FViewerInfos = nullptr;
  TQzCustomHTMLViewer* FViewerProprietes = nullptr;
  QLabel* FStatut = nullptr;
  std::array<TQzCheckBox*, NombreGenresDebug> FCasesGenres{};
  TQzCheckBox* FCaseEfficience = nullptr;
  TQzCheckBox* FCaseImages = nullptr;
  QComboBox* FComboTexte = nullptr;
  QLineEdit* FTexteEdite = nullptr;
  QComboBox* FComboAlignement = nullptr;
  QComboBox* FComboSurimpression = nullptr;
  QMenu* FMenuArbre = nullptr;
  QMenu* FMenuCommandes = nullptr;
  QMenu* FMenuUses = nullptr;
  TWCtrlFrameRect* FSurimpression = nullptr;
};

class TInstanciateurF11 : public TObjetInterfacable, public IInstanciateurFicheEspionStructureF11 {
  ORQ_INTERFACES(TInstanciateurF11, TObjetInterfacable, IInstanciateurFicheEspionStructureF11)

 public:
  TInstanciateurF11() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool AfficherSousCurseur() override;
  // The control under the mouse (the deepest one, disabled ones included) and the focused one; the active
  // window when the mouse is over none.
  void ChercherControleSousCurseur();

  TypeParametresEspion Parametres = TypeParametresEspion::Init();
  QPointer<QWidget> ControleSousCurseur;
  QPointer<QWidget> ControleFocus;
  IPtr<IFicheEspionStructureF11> FicheOuverte;
  // How the window is shown: modally by default; tests replace it.
  std::function<void(IFicheEspionStructureF11*)> Afficher;
};

// The one factory of the process, created at first need.
IPtr<TInstanciateurF11> InstanciateurF11();
// Releasing F11 with the option on opens the inspector; installed on the application by the graphic layer.
class TFiltreToucheF11 : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
};
