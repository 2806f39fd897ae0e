// exports-essai MODE: shows one of the export building blocks in a general dialog on the screen of the session,
// for the smoke test that drives it with clicks and keys. Once the dialog shows it prints the screen centre of
// its controls ("place NOM X Y"), then, when the dialog ends, the values read back ("resultat ..."). MODE:
//   choix         the data choice, on a set holding the operational timetable alone
//   declencheur   the trigger frame on an active trigger at 08h30 every 45 minutes, with the data choice
//   url           the URL lines of two establishments
//   confirmation  the confirmation before data leave
// Test equipment only.

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/AliasPolices.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Exports/FrameCPChoixDonneesExport.h"
#include "Exports/FrameNewParametresAutomatique.h"
#include "Exports/SaisiePourUnEtablissement.h"
#include "Exports/UtilitaireCP_EnvoiDonneesExterieur.h"
#include "Texte/Dates/Times.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void Ecrire(const QString& ALigne) {
  std::printf("%s\n", qPrintable(ALigne));
  // Standard output is usually fully buffered when it is not a terminal. Without the flush, the
  // places would reach the reader only at exit, while the dialog is still waiting for the clicks
  // that depend on them.
  std::fflush(stdout);
}

// The centres of the named controls of the first shown top-level window of class T.
template <class T>
void AnnoncerPlaces(const QStringList& ANoms) {
  // Must be called before the dialog is run: the call returns at once and the timer fires 500 ms
  // later, inside the dialog's own event loop. The names are captured by copy because the caller's
  // list is gone by then.
  QTimer::singleShot(500, [ANoms] {
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      if (!dynamic_cast<T*>(fenetre) || !fenetre->isVisible()) continue;
      for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        // findChildren goes through all descendants, so nested controls are found. A control that
        // is hidden or bears none of the names produces no line.
        if (!ANoms.contains(w->objectName()) || !w->isVisible()) continue;
        // Converted to screen coordinates because the clicks come from outside the program and
        // know nothing of its windows.
        const QPoint centre = w->mapToGlobal(w->rect().center());
        Ecrire(QStringLiteral("place %1 %2 %3").arg(w->objectName()).arg(centre.x()).arg(centre.y()));
      }
      // The standard buttons are looked up by role, not by object name, and announced as "Bouton"
      // plus the enumeration's number. Roles for which the dialog returns no button are skipped;
      // Cancel is not among those looked up.
      if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(fenetre))
        for (const TQzBDBouton b : {TQzBDBouton::QzBOK, TQzBDBouton::QzBYes, TQzBDBouton::QzBNo})
          if (QWidget* bouton = boite->Bouton(b)) {
            const QPoint centre = bouton->mapToGlobal(bouton->rect().center());
            Ecrire(QStringLiteral("place Bouton%1 %2 %3").arg(static_cast<int>(b)).arg(centre.x()).arg(centre.y()));
          }
      // Written after the last place, it tells the reader that the list is complete. Only the
      // first matching window is described.
      Ecrire(QStringLiteral("pret"));
      return;
    }
    // Reached when no visible window of class T existed at the end of the delay, so the reader
    // gets an explicit line instead of silence.
    Ecrire(QStringLiteral("aucune fenetre"));
  });
}

// Gives the members as enumeration numbers joined by commas, in the order in which the set is
// walked; an empty set gives an empty text.
QString Membres(const TypeFiltresImportExport& AFiltres) {
  QStringList membres;
  for (const TypeFiltreImportExport m : AFiltres) membres << QString::number(m);
  return membres.join(u',');
}

// Two establishments, for the lines; nothing else is asked of it here.
class TInfosExportFenetres : public TObjetInterfacable, public IExportOrqVersENT {
  ORQ_INTERFACES(TInfosExportFenetres, TObjetInterfacable, IExportOrqVersENT)

 public:
  TInfosExportFenetres() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeDeclencheurTacheAuto LireDeclencheurPartenaire(uint32_t, const QString&) override { return {}; }
  bool ModifierDeclencheurPartenaire(uint32_t, const QString&, const TypeDeclencheurTacheAuto&) override { return false; }
  TypeExportationNewPourENT LireExportationPartenaire(uint32_t, const QString&) override { return {}; }
  bool ModifierExportationPartenaire(uint32_t, const TypeExportationNewPourENT&) override { return false; }
  uint32_t GetNumeroEtablissementPrincipal() override { return 1; }
  // Url() relies on these numbers: it fills param for 1 and 2 and finds the line of an
  // establishment at index number - 1.
  TypeNumerosEtablissements GetNumerosEtablissements() override { return {1, 2}; }
  QString GetNomEtablissement(uint32_t AEtablissement) override {
    return AEtablissement == 1 ? QStringLiteral("Collège Jean Moulin (0000000A)")
                               : QStringLiteral("Lycée Victor Hugo (0000000B)");
  }
  bool AuMoinsUnEtablissementHeberge() override { return false; }
  uint8_t GetGenreDonnees() override { return 0; }
  bool DeclenchementSurEvenement() override { return false; }
  bool EtablissementPrincipalRenseigne() override { return true; }
  bool ActivationExportPossible(QString&, QString&) override { return true; }
  TypeErreurExportENT LireInformationsSocle(const QString&, bool, TypeInformationsSocleENT&, QString&) override {
    return EEE_OK;
  }
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override { return nullptr; }
  IPtr<IInterface> GetObjetAnnexe() override { return nullptr; }
  bool EstUneBaseClient() override { return true; }
  bool ProposeEmploiDuTempsALaSemaine(const QString&) override { return false; }
  std::pair<int64_t, int64_t> GetValeurAnnexe() override { return {0, 0}; }
};

int Choix() {
  TypeFiltresImportExport filtres{ExpStd_OrqOperationnel};
  // Armed first, because ChoisirDonneesExport returns only once its dialog has ended. It works on
  // filtres in place, which is what gets printed afterwards.
  AnnoncerPlaces<TQzBoiteDeDialogueGenerale>({QStringLiteral("CBProfesseurs"), QStringLiteral("CBSalles"),
                                              QStringLiteral("CBEleves")});
  const bool ok = ChoisirDonneesExport(filtres);
  Ecrire(QStringLiteral("resultat ok=%1 filtres=%2").arg(ok).arg(Membres(filtres)));
  return 0;
}

int Declencheur() {
  auto* frame = new TFrameNewParametresAuto();
  frame->resize(560, 150);
  int changements = 0;
  // The counter is connected before the setters below, so the number printed at the end may
  // include changes made by them and not only those made by the user.
  frame->Initialiser(false, [&changements] { ++changements; }, {}, {}, nullptr, [](QObject*) {}, true, false, true);
  frame->SetActif(true);
  // The hour is a fraction of a day: 8.5 / 24 is about 0.354, or 08:30.
  frame->SetHeure(8.5 / 24);
  frame->SetIntervalle(45);
  frame->SetFiltres(TypeFiltresImportExport{ExpStd_Matieres});
  TQzBoiteDeDialogueGenerale dialogue(nullptr, TQzBDBoutons{TQzBDBouton::QzBOK, TQzBDBouton::QzBCancel},
                                      QStringLiteral("Export automatique"), frame);
  AnnoncerPlaces<TQzBoiteDeDialogueGenerale>({QStringLiteral("CheckBoxActiver"), QStringLiteral("CBFrequence")});
  const int resultat = dialogue.ShowModal();
  // The frame is read back whichever button ended the dialog; ok alone tells OK from the rest. The
  // last value, combo, shows whether the frequency list was enabled at the end.
  Ecrire(QStringLiteral("resultat ok=%1 actif=%2 intervalle=%3 heure=%4 filtres=%5 changements=%6 combo=%7")
             .arg(resultat == TQzCustomBoiteDeDialogue::ModalResultDuBouton(TQzBDBouton::QzBOK))
             .arg(frame->Actif())
             .arg(frame->GetIntervalle())
             .arg(TCustomTime::FormatHeure(frame->Heure()))
             .arg(Membres(frame->GetFiltres()))
             .arg(changements)
             .arg(frame->CBFrequence->isEnabled()));
  return 0;
}

int Url() {
  auto* contenu = new QWidget();
  contenu->resize(520, 120);
  // The lines are created inside contenu before the dialog receives it, so the table must live
  // until Finaliser has read them.
  TTableauSaisieURLPourLesEtablissements table(contenu, 10, IPtr<IExportOrqVersENT>(CreerInterface<TInfosExportFenetres>().get()),
                                               {});
  // The table starts at 10 and its height already includes that offset, so adding 10 leaves the
  // same margin below the last line.
  contenu->setMinimumSize(520, table.Hauteur() + 10);
  for (const auto& ligne : table.Saisies())
    ligne->Edit()->setObjectName(QStringLiteral("Edit%1").arg(ligne->NumeroEtablissement()));
  TQzBoiteDeDialogueGenerale dialogue(nullptr, TQzBDBoutons{TQzBDBouton::QzBOK, TQzBDBouton::QzBCancel},
                                      QStringLiteral("Destinations de l'export"), contenu);
  AnnoncerPlaces<TQzBoiteDeDialogueGenerale>({QStringLiteral("Edit1"), QStringLiteral("Edit2")});
  dialogue.ShowModal();
  TypeTableParamEtab param;
  // The records start blank, so what is printed comes from Finaliser alone and not from earlier
  // settings.
  param.insert(1, {});
  param.insert(2, {});
  table.Finaliser(QStringLiteral("KOSMOS"), true, param);
  QStringList lignes;
  for (const uint32_t numero : {1u, 2u})
    lignes << QStringLiteral("%1:%2:%3:%4")
                  .arg(numero)
                  .arg(param.value(numero).ExportActif)
                  .arg(param.value(numero).URL)
                  .arg(table.Saisies()[numero - 1]->Label()->toolTip());
  Ecrire(QStringLiteral("resultat ok=%1 %2").arg(table.EstOK()).arg(lignes.join(u'|')));
  return 0;
}

int Confirmation() {
  // Armed before the next line, whose argument runs the confirmation and returns only with the
  // answer.
  AnnoncerPlaces<TQzConfirmationNCheckBox>({QStringLiteral("confirmation")});
  Ecrire(QStringLiteral("resultat confirme=%1").arg(ConfirmerEnvoiDonneesExterieur(true)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before QApplication is built, because Qt settles its scaling at that moment. The printed
  // places are meant as real screen positions.
  NeutraliserEchelleQt();
  UtiliserAliasPolices(QStringLiteral(ORQ_FICHIER_POLICES));
  QApplication application(argc, argv);
  // Without an argument the mode is empty, matches none of the names and ends at the usage
  // message.
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  // The modes return 0 however their dialog ended, so the outcome is in the "resultat" line; the
  // exit code 2 only marks an unknown mode.
  if (mode == QStringLiteral("choix")) return Choix();
  if (mode == QStringLiteral("declencheur")) return Declencheur();
  if (mode == QStringLiteral("url")) return Url();
  if (mode == QStringLiteral("confirmation")) return Confirmation();
  std::fprintf(stderr, "usage : exports-essai choix|declencheur|url|confirmation\n");
  return 2;
}
