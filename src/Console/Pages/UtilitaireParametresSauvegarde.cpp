/*
 * Links the rows of a backup-frequency combo box to a number of backups a day, and runs the
 * dialogs that choose an archive file and the external files to put in it. One constant table
 * feeds the filling of the list, the conversions between item and backups a day and the membership
 * test, so an item index is simply a position in that table. The conversion from hours repeats the
 * same order by hand. For an archive, the question about external files comes before the save
 * dialog, and a Cancel in either ends the whole choice with false.
 */
#include "Console/Pages/UtilitaireParametresSauvegarde.h"

#include "Dialogues/Fichiers/QzDialogueSystemeFichiers.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <QComboBox>
#include <QFileInfo>
#include <array>
#include <memory>

namespace {

// Item by item: the text, the text in minutes and the backups a day.
struct TypeFrequenceSauvegardeProposee {
  const TTexteUtilisateur* Texte;
  // Read with fromLatin1 when the list is filled, so keep it to plain ASCII.
  const char* TexteMinutes;
  int32_t ParJour;
};

// The order of the rows is the order of the combo box items. Moving or inserting a row changes
// what an index means, and the switch in ConvertirNbHeureEnItemIndexFrequence must then follow.
const std::array<TypeFrequenceSauvegardeProposee, 6>& FrequencesSauvegardeProposees() {
  static const std::array<TypeFrequenceSauvegardeProposee, 6> frequences{{
      {&UtilitaireParametresSauvegarde_RS_ToutesLesHeures, "1 min", 24},
      {&UtilitaireParametresSauvegarde_RS_Toutes2Heures, "2 min", 12},
      {&UtilitaireParametresSauvegarde_RS_Toutes4Heures, "4 min", 6},
      {&UtilitaireParametresSauvegarde_RS_Toutes6Heures, "6 min", 4},
      {&UtilitaireParametresSauvegarde_RS_Toutes12Heures, "12 min", 2},
      {&UtilitaireParametresSauvegarde_RS_Toutes24Heures, "24 min", 1},
  }};
  return frequences;
}

}  // namespace

QString LibelleFichierAnnexeArchive(TypeFichierAnnexeArchive AGenre) {
  switch (AGenre) {
    case FAA_Photos: return QStringLiteral("Photos");
    case FAA_LettresTypes: return QStringLiteral("Modèles de documents");
    case FAA_EnvoiDocumentArchive: return QStringLiteral("Historique des documents envoyés");
    case FAA_DocumentsJoints: return QStringLiteral("Documents joints");
    case FAA_JournalEvt: return QStringLiteral("Journal d'événements");
    case FAA_QCM: return QStringLiteral("QCM");
    case FAA_FormatImp: return QStringLiteral("Modèles d'impression");
    case FAA_FormatImpExp: return QStringLiteral("Paramètres d'import et d'export");
    case FAA_ImageFondEcran: return QStringLiteral("Images de fond des espaces");
    case FAA_ModelesDocuments: return QStringLiteral("Modèles de documents");
    default: return {};
  }
}

void TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(QComboBox* ACombo) {
  // Clearing first lets the list be filled again without doubles, but it drops the current
  // selection, which the caller must then restore.
  ACombo->clear();
  // The option changes the labels only: item 1 reads "2 min" instead of "Toutes les 2 heures", yet
  // still converts to 12 backups a day.
  const bool enMinutes = OptionsCommunProduits()->sauvegardeserveur.enminutes;
  for (const TypeFrequenceSauvegardeProposee& frequence : FrequencesSauvegardeProposees())
    ACombo->addItem(enMinutes ? QString::fromLatin1(frequence.TexteMinutes) : frequence.Texte->Texte());
}

int32_t TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(int32_t AItem) {
  const auto& frequences = FrequencesSauvegardeProposees();
  // Also catches -1, the index of a combo box with no selection. No row has 0 backups a day, so 0
  // can't be mistaken for a real frequency.
  if (AItem < 0 || AItem >= static_cast<int32_t>(frequences.size())) return 0;
  return frequences[static_cast<size_t>(AItem)].ParJour;
}

int32_t TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(int32_t AFrequence) {
  const auto& frequences = FrequencesSauvegardeProposees();
  for (size_t i = 0; i < frequences.size(); ++i)
    if (frequences[i].ParJour == AFrequence) return static_cast<int32_t>(i);
  // The same result as for 24 a day, which is row 0: both 24 and 5 give 0. Call
  // EstFrequenceProposee first where the difference matters.
  return 0;
}

int32_t TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(int32_t ANbHeures) {
  // Hours times backups a day make 24 in each row: 4 hours is item 2, the row with 6 a day. One
  // hour goes through the default, which gives its own item, 0.
  switch (ANbHeures) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 12: return 4;
    case 24: return 5;
    default: return 0;
  }
}

bool TUtilitaireParametresSauvegarde::EstFrequenceProposee(int32_t AFrequence) {
  for (const TypeFrequenceSauvegardeProposee& frequence : FrequencesSauvegardeProposees())
    if (frequence.ParJour == AFrequence) return true;
  return false;
}

bool TUtilitaireParametresSauvegarde::ChoisirFichiersAnnexesArchive(TypeFichiersAnnexesArchives AProposes,
                                                                    TypeFichiersAnnexesArchives& AChoisis,
                                                                    QWidget* AOwner) {
  // With nothing offered no box is shown, the result is true and AChoisis keeps what the caller
  // put in it.
  if (!AProposes.EstVide()) {
    const std::unique_ptr<TQzConfirmationNCheckBox> boite = std::make_unique<TQzConfirmationNCheckBox>(
        AOwner, TQzBDBoutons{TQzBDBouton::QzBOK, TQzBDBouton::QzBCancel});
    boite->SetTexteQuestion(UtilitaireParametresSauvegarde_RS_AjouterFichiersExternes.Texte());
    QList<TypeFichierAnnexeArchive> genres;
    // Kinds are tried by their numeric value, which also sets the order of the check boxes. A kind
    // numbered above this bound would not be offered.
    for (uint8_t g = 0; g <= FAA_ImagePageEtablissement; ++g) {
      const auto genre = static_cast<TypeFichierAnnexeArchive>(g);
      if (!AProposes.Contient(genre)) continue;
      // The control's name carries the number of the kind, while genres.size() numbers the boxes
      // without gaps: if kinds 1 and 3 are offered, CBAnnexe1 gets 0 and CBAnnexe3 gets 1. The
      // reading after OK rebuilds the same names, so both formats must stay alike.
      boite->AjouterUneCheckBox(LibelleFichierAnnexeArchive(genre), 0, QStringLiteral("CBAnnexe%1").arg(g),
                                genres.size(), false, {});
      genres << genre;
    }
    if (boite->ShowModal() != TQzCustomBoiteDeDialogue::ModalResultDuBouton(TQzBDBouton::QzBOK)) return false;
    // Emptied only after OK, so Cancel leaves the earlier choice intact and the additions below
    // don't mix with it.
    AChoisis = {};
    for (const TypeFichierAnnexeArchive genre : genres)
      if (boite->GetCheckBoxChecked(QStringLiteral("CBAnnexe%1").arg(static_cast<int>(genre)))) AChoisis += genre;
  }
  return true;
}

bool TUtilitaireParametresSauvegarde::ChoisirFichierArchive(QString& ANomFichier,
                                                           TypeFichiersAnnexesArchives AProposes,
                                                           TypeFichiersAnnexesArchives& AChoisis,
                                                           const QString& AFiltres, const QString& AExtension,
                                                           const QString& ARepertoireInitial, const QString& ATitre,
                                                           TOpenOptions AOptions, QWidget* AOwner) {
  if (!ChoisirFichiersAnnexesArchive(AProposes, AChoisis, AOwner)) return false;
  // AChoisis may already hold the new kinds when this dialog is cancelled, so callers should use
  // it only when the result is true.
  if (!TQzDialogueFichiers::ChoisirFichierPourSauvegarde(ANomFichier, AFiltres, AExtension, ARepertoireInitial,
                                                         ATitre, QString(), AOptions, AOwner))
    return false;
  // No mapped drives here: the full path is already the network form.
  ANomFichier = QFileInfo(ANomFichier).absoluteFilePath();
  return true;
}
