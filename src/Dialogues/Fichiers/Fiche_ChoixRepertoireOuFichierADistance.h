/*
 * Mirrors the local file choosers for a remote disk in three layers: the modal form, free
 * functions that take everything a choice needs in one call, and GUI objects that keep the
 * service, the wait object and the target between calls. Those three recur at each layer, so a
 * caller of the free functions supplies them itself. For a choice, the path goes in and comes back
 * through the same AChemin reference. The form is set up in two steps: a constructor that takes
 * only an owner, then Initialiser with the data of the choice.
 */
#pragma once
// Choosing a folder or a file on the machine of a server reached over the network, or just looking at its files:
// a modal form around the explorer of that machine, which checks the choice with the server before closing.
// The two GUI classes offer it to the console through the usual choice interfaces.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Objets/ObjetInterfacable.h"

#include <QSet>
#include <QString>

// Only pointers to these two are used below, so a declaration is enough and users of this header
// are spared their definitions.
class TQzButton;
class TQzSkinPanel;

// A text that holds %s holds it once, for a single argument, so a rewording has to keep exactly
// that slot.
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_Titre, "Choix d'un répertoire")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_SelectionnerRepertoire, "Veuillez sélectionner un répertoire")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_SelectionnerFichier, "Veuillez sélectionner un fichier")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_Explorateur, "Explorateur de fichiers")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierInvalide,
          "Un nom de fichier ne peut pas contenir les caractères suivants : %s")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierControle,
          "Un nom de fichier ne peut pas contenir de caractère de contrôle (tabulation, saut de ligne…). "
          "Saisissez-le à nouveau.")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierPoints,
          "Un nom de fichier ne peut pas être fait seulement de points ou d'espaces. Saisissez un nom, par exemple "
          "« Lycee-2026 ».")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierBords,
          "Un nom de fichier ne peut ni commencer ni finir par une espace, ni finir par un point : le serveur les "
          "retirerait. Retirez-les du nom.")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierReserve,
          "« %s » désigne un périphérique sur une machine Windows et ne peut pas nommer un fichier. "
          "Choisissez un autre nom.")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_NomFichierTropLong,
          "Un nom de fichier ne peut pas dépasser 255 caractères. Choisissez un nom plus court.")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_FournirNomFichier, "Vous devez fournir un nom de fichier")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_RepertoireInaccessible,
          "%s\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire existant")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_FichierInaccessible,
          "%s\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_RemplacerFichier, "%s\r\nVoulez-vous remplacer ce fichier ?")
ORQ_TEXTE(Fiche_ChoixRepertoireOuFichierADistance_RS_FichierNonModifiable,
          "%s\r\nFichier non modifiable par le serveur\r\nChoisissez un autre nom de fichier")

// Why a file name typed for saving would not be wanted on the server's machine (wildcards, delimiters, control
// characters, only dots, a device name, blanks or a dot at its ends…); empty when it is fine or empty.
QString RaisonNomFichierRefuse(const QString& ANom);

// Lower-case paths that count as existing files.
using TNomsExistantsADistance = QSet<QString>;

// Whether the server reaches the path (false when it sent no answer); a failed call raises.
bool TestAccesChemin(const IPtr<IAttente>& AAttente, const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                     const IPtr<IProgression>& AProgression, const QString& ACible, const QString& AChemin,
                     bool ACheminEstUnFichier, bool AVerifierDroitEcrire);

// The fields keep what the choice needs because PreparerAffichage and BtnValiderClick take no
// argument: they have only the form's own state to work from.
class TFicheChoixRepertoireOuFichierADistance : public TFicheModaleSkin {
 public:
  // An owner alone does not make the form usable: the service, the target and the wait object come
  // only with Initialiser.
  explicit TFicheChoixRepertoireOuFichierADistance(QWidget* AOwner = nullptr);

  // ASauvegarde and AFichiersCaches are neighbouring bools, and AChemin and AExtension
  // neighbouring strings: swapped arguments would compile silently, so check the order at every
  // call.
  void Initialiser(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                   const TNomsExistantsADistance& ANomsExistants, const QString& AChemin, const QString& AExtension,
                   const TypeDefinitionsFiltre& AFiltres, const QString& ACible, const IPtr<IAttente>& AAttente,
                   bool ASauvegarde, bool AFichiersCaches);
  void PreparerAffichage() override;
  void SurSelection(const QString& AChemin, bool AValider);
  void BtnValiderClick();
  bool PeutRemplacerFichier(const QString& AChemin);

  // This is a reference to the field, not a copy: copy the path if it must outlive the form.
  const QString& Chemin() const { return FChemin; }
  // This accessor and the two button accessors hand out the form's own raw pointers, which are
  // null as long as the fields below keep their initial value.
  TFrameExplorateurADistance* FrameExplorateur() const { return FFrameExplorateur; }
  TQzButton* BtnValider() const { return FBtnValider; }
  TQzButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  int32_t ResultatValidation();

  TFrameExplorateurADistance* FFrameExplorateur = nullptr;
  TQzSkinPanel* FPanelBoutons = nullptr;
  TQzButton* FBtnAnnuler = nullptr;
  TQzButton* FBtnValider = nullptr;
  QString FChemin;
  QString FExtension;
  TypeOptionsExplorateur FOptions;
  IPtr<IServiceSystemeFichiersADistance> FSystemeFichiers;
  QString FCible;
  IPtr<IAttente> FAttente;
  TypeDefinitionsFiltre FFiltres;
  // Held by value. The entries are lower-case, so a path has to be put in lower case before a
  // lookup: "C:/Export/Liste.CSV" can only match "c:/export/liste.csv".
  TNomsExistantsADistance FNomsExistants;
};

// AChemin is the only argument that can carry a choice back, the others being constant references.
// Unlike the file version below, it needs no filters, extension or known names.
bool ChoisirRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const QString& ATitre,
                                const QString& ALabelBouton, QString& AChemin, const QString& ACible,
                                const IPtr<IAttente>& AAttente);
// Opening and saving share this function and differ by ASauvegarde, where the local dialogs have
// two separate functions.
bool ChoisirFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                             const TNomsExistantsADistance& ANomsExistants, const QString& ATitre,
                             const QString& ALabelBouton, const TypeDefinitionsFiltre& AFiltres, QString& AChemin,
                             const QString& AExtension, const QString& ACible, const IPtr<IAttente>& AAttente,
                             bool ASauvegarde, bool AFichiersCaches);
// Nothing comes back from here: the path is constant and there is no result, so a caller cannot
// learn what the user looked at.
void ExplorerADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers, const QString& AChemin,
                       const QString& ACible, const IPtr<IAttente>& AAttente);

// Implements IGUIChoixFichier as TGUIChoixFichierLocal does for this machine's disk, so code that
// holds the interface works with either. The state differs: a service, a wait object and a target
// here, dialog options there.
class TGUIChoixFichierADistance : public TObjetInterfacable, public IGUISystemeFichiersADistance, public IGUIChoixFichier {
  // Repeats the class and its bases in the order of the declaration above; keep the two lists in
  // step when an interface is added.
  ORQ_INTERFACES(TGUIChoixFichierADistance, TObjetInterfacable, IGUISystemeFichiersADistance, IGUIChoixFichier)
 public:
  TGUIChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                            const IPtr<IAttente>& AAttente, const QString& ACible);
  // Replaces only the target given to the constructor. The service and the wait object stay, so
  // one chooser can be turned to another target between two calls.
  void DefinirCible(const QString& ACible) override { FCible = ACible; }
  bool ChoisirFichier(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre, const QString& ALabelBouton,
                      const QString& ARepertoireInitial, const QString& AExtension, const TypeDefinitionsFiltre& AFiltres,
                      bool AFichiersCaches) override;
  // The signature names no target and FCible is the object's only record of one, so DefinirCible
  // has to come first when the target changes.
  bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) override;
  bool RecupererContenu(const QString& AChemin, QByteArray& AContenu) override;
  bool ChoisirFichierPourSauvegarde(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                                    const QString& ALabelBouton, const QString& ARepertoireInitial,
                                    const QString& AExtension, const TypeDefinitionsFiltre& AFiltres) override;
  bool EnregistrerContenu(const QString& AChemin, const QByteArray& AContenu) override;

 private:
  IPtr<IServiceSystemeFichiersADistance> FSystemeFichiers;
  IPtr<IAttente> FAttente;
  QString FCible;
  // No constructor or method parameter brings this set in from outside: it is the object's own
  // memory, of the type that ChoisirFichierADistance takes.
  TNomsExistantsADistance FNomsExistants;
};

// Folder counterpart of the class above, with the same service, wait object and target but no set
// of known names, which ChoisirRepertoireADistance does not take either.
class TGUIChoixRepertoireADistance : public TObjetInterfacable,
                                     public IGUISystemeFichiersADistance,
                                     public IGUIChoixRepertoire {
  ORQ_INTERFACES(TGUIChoixRepertoireADistance, TObjetInterfacable, IGUISystemeFichiersADistance, IGUIChoixRepertoire)
 public:
  TGUIChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>& ASystemeFichiers,
                               const IPtr<IAttente>& AAttente, const QString& ACible);
  void DefinirCible(const QString& ACible) override { FCible = ACible; }
  bool ChoisirRepertoire(QString& AChemin, bool AConvertirEnUNC, const QString& ATitre,
                         const QString& ALabelBouton) override;
  bool TesterAcces(const QString& AChemin, bool AVerifierDroitEcrire) override;
  void Explorer(const QString& AChemin) override;

 private:
  IPtr<IServiceSystemeFichiersADistance> FSystemeFichiers;
  IPtr<IAttente> FAttente;
  QString FCible;
};
