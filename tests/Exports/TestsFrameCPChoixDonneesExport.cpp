// The choice of the exported data: its captions, the dependencies between the boxes, the members it leaves alone,
// and the dialog that hands the set back only on OK.

#include "Exports/FrameCPChoixDonneesExport.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "support/FicheModaleEnCours.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives a braced list its type, which EXPECT_EQ cannot deduce from bare braces.
TypeFiltresImportExport Ensemble(std::initializer_list<TypeFiltreImportExport> AMembres) {
  return TypeFiltresImportExport(AMembres);
}

// The classes of the frames carry no meta-object: found by their C++ type.
TFrameCPChoixDonneesExport* FrameDuDialogue(QWidget* ADialogue) {
  // findChildren goes down through all the descendants, so the frame is found however deep the
  // dialog places it. The first match wins, and null comes back when there is none, which the
  // callers check.
  for (QWidget* w : ADialogue->findChildren<QWidget*>())
    if (auto* frame = dynamic_cast<TFrameCPChoixDonneesExport*>(w)) return frame;
  return nullptr;
}

// Goes through mouse events rather than a setter, so a disabled box ignores it as it would for a
// user. The point is 6 pixels from the left edge at mid-height, so it does not move with the width
// of the box or its caption.
void Cliquer(TQzCheckBox* ACase) { QTest::mouseClick(ACase, Qt::LeftButton, {}, QPoint(6, ACase->height() / 2)); }

TEST(ChoixDonneesExport, LesQuatorzeCasesPortentLeurLibelle) {
  TFrameCPChoixDonneesExport frame;
  // The order here is that of the expected captions below: both lists have to be changed together.
  const QList<TQzCheckBox*> cases{frame.CBOrqAnnuel,   frame.CBOrqOperationnel,   frame.CBAbsencesEnseignant,
                                  frame.CBLiensRemplacements, frame.CBPersonnalisationEleve, frame.CBMatieres,
                                  frame.CBProfesseurs, frame.CBEleves,            frame.CBResponsables,
                                  frame.CBPersonnels,  frame.CBStructures,        frame.CBInscriptionsEleves,
                                  frame.CBSalles,      frame.CBMotifsAbsences};
  QStringList libelles;
  for (const TQzCheckBox* c : cases) libelles << c->Caption();
  EXPECT_EQ(libelles, (QStringList{u"Emploi du temps annuel"_s, u"Emploi du temps opérationnel"_s,
                                   u"Liste des absences enseignant"_s, u"Liens remplacements"_s,
                                   u"Personnalisation élève (élève détaché)"_s, u"Matières"_s, u"Professeurs"_s,
                                   u"Elèves"_s, u"Responsables"_s, u"Personnels"_s,
                                   u"Structures (classe/groupe/partie)"_s,
                                   u"Inscriptions élèves (appartenance des élèves aux structures)"_s, u"Salles"_s,
                                   u"Motifs d'absences"_s}));
  EXPECT_EQ(frame.LabelEmploiDuTemps->Caption(), "Emploi du temps :");
  EXPECT_EQ(frame.LabelRessources->Caption(), "Ressources :");
  // The note is compared by fragments, which leaves its border colour and the start of its link
  // free to change.
  const QString note = TFrameCPChoixDonneesExport::TexteNoteDonneesSensibles();
  EXPECT_TRUE(note.contains(u"Ces données sont sensibles au sens du RGPD et leur traitement est encadré"_s));
  EXPECT_TRUE(note.startsWith(u"<fieldset style=\"border: 2px; border-color:#"_s));
  EXPECT_TRUE(note.contains(u"<strong>Données sensibles</strong><br>"_s));
  EXPECT_TRUE(note.contains(u"/fr/definition/donnee-sensible\">"_s));
}

TEST(ChoixDonneesExport, LOperationnelSeulCocheLesDeuxEmploisDuTemps) {
  TFrameCPChoixDonneesExport frame;
  // The operational timetable is given without the annual one it depends on. The frame ticks the
  // annual box by itself, and Std_OrqAnnuel therefore appears in the set read back below although
  // it was never passed in.
  frame.AfficherFiltres(Ensemble({ExpStd_OrqOperationnel}));
  EXPECT_TRUE(EstCoche(frame.CBOrqAnnuel));
  EXPECT_TRUE(EstCoche(frame.CBOrqOperationnel));
  EXPECT_TRUE(frame.CBOrqOperationnel->isEnabled());
  Cliquer(frame.CBMatieres);
  EXPECT_EQ(frame.Filtres(), Ensemble({Std_OrqAnnuel, ExpStd_OrqOperationnel, ExpStd_Matieres}));
  // Unticking the annual timetable takes the operational one with it.
  Cliquer(frame.CBOrqAnnuel);
  EXPECT_FALSE(EstCoche(frame.CBOrqOperationnel));
  EXPECT_FALSE(frame.CBOrqOperationnel->isEnabled());
  EXPECT_EQ(frame.Filtres(), Ensemble({ExpStd_Matieres}));
}

TEST(ChoixDonneesExport, DecocherProfesseursEnleveAbsencesEtMotifs) {
  TFrameCPChoixDonneesExport frame;
  // Three members that have a box, then three that have none, so that one click can show both what
  // is cleared and what is kept.
  frame.AfficherFiltres(Ensemble({ExpStd_Professeurs, ExpStd_AbsencesEnseignant, ExpStd_MotifsAbsences, Modif_Orq,
                                  tfie_Optionnel_3, Imp_SansCreationSalle}));
  EXPECT_TRUE(frame.CBMotifsAbsences->isEnabled());
  // One click takes three members out: the teachers, and with them their absences and the reasons
  // for absence.
  Cliquer(frame.CBProfesseurs);
  EXPECT_FALSE(EstCoche(frame.CBAbsencesEnseignant));
  EXPECT_FALSE(EstCoche(frame.CBMotifsAbsences));
  EXPECT_FALSE(frame.CBAbsencesEnseignant->isEnabled());
  EXPECT_FALSE(frame.CBMotifsAbsences->isEnabled());
  // The members that no box shows pass unchanged.
  EXPECT_EQ(frame.Filtres(), Ensemble({Modif_Orq, tfie_Optionnel_3, Imp_SansCreationSalle}));
}

TEST(ChoixDonneesExport, LesInscriptionsDemandentStructuresEtEleves) {
  TFrameCPChoixDonneesExport frame;
  // A member given without the two it needs is dropped: its box is disabled and the set read back
  // does not contain it.
  frame.AfficherFiltres(Ensemble({ExpStd_InscriptionsEleves}));
  EXPECT_FALSE(frame.CBInscriptionsEleves->isEnabled());
  EXPECT_FALSE(frame.Filtres().Contient(ExpStd_InscriptionsEleves));
  Cliquer(frame.CBStructures);
  // One of the two prerequisites is not enough: with the structures ticked and the pupils not, the
  // box stays disabled.
  EXPECT_FALSE(frame.CBInscriptionsEleves->isEnabled());
  EXPECT_EQ(frame.Filtres(), Ensemble({ExpStd_Structures}));
  Cliquer(frame.CBEleves);
  // An assertion, because the clicks that follow would do nothing on disabled boxes.
  ASSERT_TRUE(frame.CBInscriptionsEleves->isEnabled());
  EXPECT_TRUE(frame.CBPersonnalisationEleve->isEnabled());
  Cliquer(frame.CBInscriptionsEleves);
  Cliquer(frame.CBPersonnalisationEleve);
  EXPECT_EQ(frame.Filtres(),
            Ensemble({ExpStd_Structures, ExpStd_Eleves, ExpStd_InscriptionsEleves, ExpStd_PersonnalisationEleve}));
  // Unticking the pupils removes the registrations and the personalisation as well, so the set
  // goes from four members to one. The structures do not depend on the pupils and stay.
  Cliquer(frame.CBEleves);
  EXPECT_EQ(frame.Filtres(), Ensemble({ExpStd_Structures}));
  EXPECT_FALSE(EstCoche(frame.CBInscriptionsEleves));
}

TEST(ChoixDonneesExport, ChaqueCaseSuitSonMembre) {
  // Pointers to members rather than widgets, because each case builds a frame of its own. These
  // five boxes can be ticked from an empty set, with no other box ticked first.
  const std::pair<TQzCheckBox* TFrameCPChoixDonneesExport::*, TypeFiltreImportExport> cases[] = {
      {&TFrameCPChoixDonneesExport::CBLiensRemplacements, ExpStd_LiensRemplacement},
      {&TFrameCPChoixDonneesExport::CBMatieres, ExpStd_Matieres},
      {&TFrameCPChoixDonneesExport::CBResponsables, ExpStd_Responsables},
      {&TFrameCPChoixDonneesExport::CBPersonnels, ExpStd_Personnels},
      {&TFrameCPChoixDonneesExport::CBSalles, ExpStd_Salles}};
  for (const auto& [membreCase, membre] : cases) {
    SCOPED_TRACE(static_cast<int>(membre));
    TFrameCPChoixDonneesExport frame;
    frame.AfficherFiltres({});
    Cliquer(frame.*membreCase);
    EXPECT_EQ(frame.Filtres(), Ensemble({membre}));
    // The second click has to bring the set back to empty, which shows that the box added nothing
    // besides its own member.
    Cliquer(frame.*membreCase);
    EXPECT_TRUE(frame.Filtres().EstVide());
  }
}

TEST(ChoixDonneesExport, LeDialogueNeRendLEnsembleQuAvecOK) {
  TypeFiltresImportExport filtres = Ensemble({ExpStd_Matieres, Modif_Abs});
  QString titre;
  AgirSurFicheModale<TQzBoiteDeDialogueGenerale>([&titre](TQzBoiteDeDialogueGenerale& ADialogue) {
    titre = ADialogue.windowTitle();
    auto* frame = FrameDuDialogue(&ADialogue);
    ASSERT_NE(frame, nullptr);
    // A change is made before Cancel, so that a set handed back by mistake would show up as an
    // extra ExpStd_Salles.
    Cliquer(frame->CBSalles);
    ADialogue.PresserBouton(TQzBDBouton::QzBCancel);
  });
  EXPECT_FALSE(ChoisirDonneesExport(filtres));
  EXPECT_TRUE(titre.startsWith(u"Choix des données à exporter"_s)) << titre.toStdString();
  EXPECT_EQ(filtres, Ensemble({ExpStd_Matieres, Modif_Abs}));
  // Set up again for the second opening. The same click followed by OK adds ExpStd_Salles to the
  // caller's set and keeps the two members already there.
  AgirSurFicheModale<TQzBoiteDeDialogueGenerale>([](TQzBoiteDeDialogueGenerale& ADialogue) {
    auto* frame = FrameDuDialogue(&ADialogue);
    ASSERT_NE(frame, nullptr);
    Cliquer(frame->CBSalles);
    ADialogue.PresserBouton(TQzBDBouton::QzBOK);
  });
  EXPECT_TRUE(ChoisirDonneesExport(filtres));
  EXPECT_EQ(filtres, Ensemble({ExpStd_Matieres, Modif_Abs, ExpStd_Salles}));
}

}  // namespace
