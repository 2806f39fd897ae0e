#pragma once
// "Rechercher une base": finds the database, backup and archive files under a folder, by extension, lists them
// with their folder, size and date, sorts, deletes and opens the one picked. The folder walk runs on a worker
// thread that the window stops (a stop flag, tested after each entry) and joins before it goes; the list and the
// counts follow at most ten times a second. The last twenty folders, the filter and the window's bounds are kept
// in the application's settings file.
//
// On this system: symbolic links are not followed, the first folder is the home folder, and a name that is not
// UTF-8 is shown with replacement characters while the file is reached by its own bytes.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/ImplOuvertureFichierTrouveAdminServeurBvk.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QLabel;
class QTreeWidget;
class TQzButton;
class TQzComboBox;

ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechercheDeBase, "Rechercher une base")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechFichiers, " Rechercher ")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Nom, "Nom :")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Dans2, "Dans :")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechercherBase, "Rec&hercher")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Arreter, "Arr&êter")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Resultats, "Résultats")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_OuvrirFichier, "Ouvrir le fichier sélectionné")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_DansDossier, "Dans le dossier")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechercherBaseTaille, "Taille")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Modifie, "Modifié")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Annuler, "&Annuler")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_FichiersTrouves, "fichier(s) trouvé(s) sur")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_DossiersParcourus, "dossiers parcourus.")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechercheStoppee, "dossiers parcourus (recherche stoppée...)")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_ConfirmerSuppression, "Voulez-vous vraiment supprimer le fichier ?")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_SuppressionImpossible_S, "Suppression impossible du fichier %s")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_OuvertureImpossible,
          "Ouverture impossible : aucune base trouvée dans cette archive !")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_RechercherDans, "Rechercher dans :")
ORQ_TEXTE(Fiche_RechercheFichiers_RS_Valider, "&Valider")

// The filter entries of the extensions given: "*" and each one, then, with two or more, all of them joined by ";"
// (an extension whose last part the joined text already holds is left out of it).
QStringList EntreesFiltreRecherche(const QStringList& AExtensions);
// Whether a file name belongs to the filter (its "*.ext" entries separated by ";"), ignoring case. A name without
// extension never does; ".arch.zip" and ".sauv.zip" are whole extensions of their own.
bool EstFichierRecherche(const QString& ANom, const QString& AFiltre);
// The counts line: files, folders and how the search ended.
QString TexteComptesRecherche(int64_t AFichiers, int64_t ADossiers, bool AStoppee);

// The remembered settings: the last twenty folders (most recent first), the filter and the window's bounds.
class TStockageParametresRechercherBases {
 public:
  static constexpr int32_t MaxRepertoires = 20;

  // No store: nothing is read nor written.
  explicit TStockageParametresRechercherBases(const IPtr<IPersistanceParametresApplicatif>& APersistance);

  // Folders that no longer exist are dropped; a section found only among the store's defaults is ignored.
  void Charger();
  void Sauver();
  void SauverSiNecessaire() {
    if (FModification) Sauver();
  }
  // False when the folder is already first, or, with ASansSelectionner, anywhere in the list (ignoring case).
  bool AjouterRepertoire(const QString& ARepertoire, bool ASansSelectionner);
  const QStringList& HistoRepertoires() const { return FHistoRepertoires; }
  const QString& Extensions() const { return FExtensions; }
  void SetExtensions(const QString& AExtensions);
  bool Modification() const { return FModification; }

  // The stored bounds kept inside the desktop; a top of 0 centres the window on the main window's screen.
  void InitialiserDimensions(QWidget* AFenetre) const;
  void MemoriserDimensions(const QWidget* AFenetre);
  int32_t Top() const { return FTop; }
  int32_t Left() const { return FLeft; }
  int32_t Height() const { return FHeight; }
  int32_t Width() const { return FWidth; }
  void SetDimensions(int32_t ATop, int32_t ALeft, int32_t AHeight, int32_t AWidth);

 private:
  IPtr<IPersistanceParametresApplicatif> FPersistance;
  bool FModification = false;
  QStringList FHistoRepertoires;
  QString FExtensions;
  int32_t FTop = 0;
  int32_t FLeft = 0;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
};

// One file found.
struct TypeLigneRecherche {
  QString Nom;
  QString Dossier;  // with its final separator
  int64_t Taille = 0;
  TDateTime DateModif = 0;
  QByteArray Chemin;  // the file's own bytes
};

// The folder walk, on a thread of its own. Rows and counts are collected under a lock; the window takes them.
class TParcoursRechercheFichiers {
 public:
  TParcoursRechercheFichiers(QByteArray ADossier, QString AFiltre);
  ~TParcoursRechercheFichiers();  // stops and joins

  void Lancer();
  // Sets the stop flag; the walk ends after the entry it reads.
  void Arreter() { FArreter = true; }
  // Stops and waits for the thread.
  void Attendre();
  bool Termine() const { return FTermine; }
  bool Arrete() const { return FArreter; }
  int64_t NombreFichiers() const { return FNbFichiers; }
  int64_t NombreDossiers() const { return FNbDossiers; }
  // The rows found since the last call.
  std::vector<TypeLigneRecherche> PrendreLignes();
  // The walk itself, on the calling thread (the benchmark and the thread).
  void Parcourir();

 private:
  void ParcourirDossier(int ADescripteurParent, const QByteArray& ANom, const QByteArray& AChemin);

  QByteArray FDossier;
  QString FFiltre;
  std::atomic<bool> FArreter{false};
  std::atomic<bool> FTermine{false};
  std::atomic<int64_t> FNbFichiers{0};
  std::atomic<int64_t> FNbDossiers{0};
  std::mutex FVerrou;
  std::vector<TypeLigneRecherche> FLignes;
  std::thread FThread;
};

class TRechercheFichiers : public TFicheModaleSkin {
 public:
  // The window for those extensions (".orq" …), the action on the file picked, the folder chooser; ATitre replaces
  // the caption when not empty. The settings store: the application's own when none is given.
  TRechercheFichiers(const QStringList& AExtensions, const IPtr<IActionFichierTrouve>& AAction,
                     const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& ATitre,
                     const IPtr<IPersistanceParametresApplicatif>& APersistance = nullptr);
  ~TRechercheFichiers() override;

  // Shows the window modally and answers its result. The console's lock, when given, does not lock while the
  // window is open (a search may run longer than the delay; the lock would close it): its watch is stopped when the
  // window opens and started again when it closes.
  static int32_t Executer(const QStringList& AExtensions, const IPtr<IActionFichierTrouve>& AAction,
                          const IPtr<IVerrouillageAdministrationAuthentification>& AVerrou,
                          const IPtr<IGUIChoixRepertoire>& AChoixRepertoire, const QString& ATitre,
                          const IPtr<IPersistanceParametresApplicatif>& APersistance = nullptr);

  void LancerRecherche();
  void ArreterRecherche();
  bool RechercheEnCours() const { return static_cast<bool>(FParcours) && !FFinTraitee; }
  // Takes what the walk found; at its end, the final counts line. The timer calls it; the tests too.
  void Suivre();
  void SetRepertoire(const QString& ARepertoire);
  const QString& Repertoire() const { return FRepertoire; }
  void TrierSelonColonne(int32_t AColonne);
  // Deletes the file of the row after the confirmation (replaceable by the tests).
  void SupprimerLigne(int32_t ALigne);
  void OuvrirLigne(int32_t ALigne);
  std::function<bool(const QString& AChemin)> ConfirmerSuppression;

  TQzComboBox* ComboRech = nullptr;
  TQzComboBox* ComboPath = nullptr;
  TQzButton* BtnModifier = nullptr;
  TQzButton* BtnRechercher = nullptr;
  TQzButton* BtnArreter = nullptr;
  QLabel* PanelTrouve = nullptr;
  QTreeWidget* ListeRecherche = nullptr;
  TQzButton* BtnOuvrirFichier = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TStockageParametresRechercherBases& Stockage() { return *FStockage; }
  const std::vector<TypeLigneRecherche>& Lignes() const { return FLignes; }

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  void InitialiserExtensions(const QStringList& AExtensions);
  void ActualiserBoutonRechercher();
  void RemplirListe();
  void AjouterItem(const TypeLigneRecherche& ALigne);
  void FinRecherche();
  void SurSelection();
  void ChoisirRepertoire();
  void DisposerColonnes();
  int32_t LigneDeItem(int32_t AIndexItem) const;

  IPtr<IActionFichierTrouve> FActionFichierTrouve;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  std::unique_ptr<TStockageParametresRechercherBases> FStockage;
  std::unique_ptr<TParcoursRechercheFichiers> FParcours;
  std::vector<TypeLigneRecherche> FLignes;
  QString FRepertoire;
  QBasicTimer FMinuterie;
  bool FFinTraitee = true;
  bool FPlacee = false;
  bool FListeTriee = false;
  int32_t FColonneTri = 0;
};
