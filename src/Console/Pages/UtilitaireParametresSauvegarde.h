#pragma once
// The choice of a backup frequency (six items, each a number of backups a day) and the choice of an archive file
// with the external files it should carry.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

#include <QString>

class QComboBox;
class QWidget;

ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_ToutesLesHeures, "Toutes les heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_Toutes2Heures, "Toutes les 2 heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_Toutes4Heures, "Toutes les 4 heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_Toutes6Heures, "Toutes les 6 heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_Toutes12Heures, "Toutes les 12 heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_Toutes24Heures, "Toutes les 24 heures")
ORQ_TEXTE(UtilitaireParametresSauvegarde_RS_AjouterFichiersExternes,
          "Ajouter à l'archive les fichiers externes suivants :")

// The label of a kind of external file; empty for the kinds the user is never offered.
QString LibelleFichierAnnexeArchive(TypeFichierAnnexeArchive AGenre);

class TUtilitaireParametresSauvegarde : public TClasseNonInstanciable {
 public:
  // Empties the combo box and adds the six frequencies, in minutes with the developer option.
  static void RemplirComboBoxFrequenceSauvegardes(QComboBox* ACombo);
  // Item -> backups a day; 0 for any other item.
  static int32_t ConvertirItemIndexEnFrequenceSauvegarde(int32_t AItem);
  // Backups a day -> item; 0 for a number that is not one of the six.
  static int32_t ConvertirFrequenceSauvegardeEnItemIndex(int32_t AFrequence);
  // Hours between two backups -> item; 0 for a number that is not one of the six.
  static int32_t ConvertirNbHeureEnItemIndexFrequence(int32_t ANbHeures);
  // The number is one of the six frequencies.
  static bool EstFrequenceProposee(int32_t AFrequence);

  // With kinds offered, asks which of them the archive carries (none checked); false on Cancel.
  static bool ChoisirFichiersAnnexesArchive(TypeFichiersAnnexesArchives AProposes,
                                            TypeFichiersAnnexesArchives& AChoisis, QWidget* AOwner);
  // With kinds offered, first asks which of them the archive carries (none checked); Cancel chooses nothing.
  // Then the save dialog; a chosen name becomes its full path. True when a file was chosen.
  static bool ChoisirFichierArchive(QString& ANomFichier, TypeFichiersAnnexesArchives AProposes,
                                    TypeFichiersAnnexesArchives& AChoisis, const QString& AFiltres,
                                    const QString& AExtension, const QString& ARepertoireInitial,
                                    const QString& ATitre, TOpenOptions AOptions, QWidget* AOwner);
};
