/*
 * Turns a set of export filters into ticked boxes and back, keeping boxes and set consistent with
 * each other. Loading a set ticks the boxes silently, stores the set, then runs the same pass that
 * each click runs: it walks the boxes in a fixed order, enables or unticks the dependent ones, and
 * writes the result into FFiltres. That pass edits the stored set in place instead of building a
 * new one, so members without a box survive. ChoisirDonneesExport wraps this in a modal dialog and
 * hands the set back to the caller on OK.
 */
#include "Exports/FrameCPChoixDonneesExport.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/Couleur.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Plateforme/Format.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "#rrggbb", never a colour name: the note's frame takes the theme's foreground as it is.
QString CouleurCssHexa(TColor ACouleur) {
  // System colours are first resolved to real RGB, and the mask keeps the three colour bytes. Red
  // sits in the low byte, so 0x0000FF comes out as "#ff0000"; each part is padded to two digits,
  // or a component below 16 would shorten the string.
  const TColor c = CouleurSystemeVersRGB(ACouleur) & 0xFFFFFF;
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}

}  // namespace

// Creates the controls, lays them out in two columns, and calls FrameCreate last because it writes
// into labels and a viewer that must already exist. No filter is shown yet: AfficherFiltres has to
// be called for the enabled states to be right.
TFrameCPChoixDonneesExport::TFrameCPChoixDonneesExport(QWidget* AOwner) : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameCPChoixDonneesExport"_s);
  LabelEmploiDuTemps = new TQzLabel(this);
  LabelEmploiDuTemps->setObjectName(u"LabelEmploiDuTemps"_s);
  LabelRessources = new TQzLabel(this);
  LabelRessources->setObjectName(u"LabelRessources"_s);
  QzLineSep1 = new QFrame(this);
  QzLineSep1->setObjectName(u"QzLineSep1"_s);
  QzLineSep1->setFrameShape(QFrame::HLine);
  QzLineSep1->setFrameShadow(QFrame::Sunken);
  CBOrqAnnuel = NouvelleCase(u"CBOrqAnnuel"_s, FrameCPChoixDonneesExport_RS_OrqAnnuel);
  CBOrqOperationnel = NouvelleCase(u"CBOrqOperationnel"_s, FrameCPChoixDonneesExport_RS_OrqOperationnel);
  CBAbsencesEnseignant = NouvelleCase(u"CBAbsencesEnseignant"_s, FrameCPChoixDonneesExport_RS_AbsencesEnseignant);
  CBLiensRemplacements = NouvelleCase(u"CBLiensRemplacements"_s, FrameCPChoixDonneesExport_RS_LiensRemplacements);
  CBPersonnalisationEleve =
      NouvelleCase(u"CBPersonnalisationEleve"_s, FrameCPChoixDonneesExport_RS_PersonnalisationEleve);
  CBMatieres = NouvelleCase(u"CBMatieres"_s, FrameCPChoixDonneesExport_RS_Matieres);
  CBProfesseurs = NouvelleCase(u"CBProfesseurs"_s, FrameCPChoixDonneesExport_RS_Professeurs);
  CBEleves = NouvelleCase(u"CBEleves"_s, FrameCPChoixDonneesExport_RS_Eleves);
  CBResponsables = NouvelleCase(u"CBResponsables"_s, FrameCPChoixDonneesExport_RS_Responsables);
  CBPersonnels = NouvelleCase(u"CBPersonnels"_s, FrameCPChoixDonneesExport_RS_Personnels);
  CBStructures = NouvelleCase(u"CBStructures"_s, FrameCPChoixDonneesExport_RS_Structures);
  CBInscriptionsEleves = NouvelleCase(u"CBInscriptionsEleves"_s, FrameCPChoixDonneesExport_RS_InscriptionsEleves);
  CBSalles = NouvelleCase(u"CBSalles"_s, FrameCPChoixDonneesExport_RS_Salles);
  CBMotifsAbsences = NouvelleCase(u"CBMotifsAbsences"_s, FrameCPChoixDonneesExport_RS_MotifsAbsences);
  HTMLViewerDonneesSensibles = new TQzHTMLViewer(this);
  HTMLViewerDonneesSensibles->setObjectName(u"HTMLViewerDonneesSensibles"_s);

  // Timetable on the left, resources on the right, the dependent boxes indented under what they need.
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(10, 10, 10, 10);
  auto* grille = new QGridLayout();
  grille->setHorizontalSpacing(20);
  grille->setVerticalSpacing(4);
  constexpr int retrait = 20;
  // Wraps a control in a row of its own, so that the left margin can serve as the indent and the
  // stretch keeps the control from filling the column. The indent mirrors the dependency depth:
  // the absence reasons need the absences, which need the teachers, hence 2 * 20 = 40.
  const auto placer = [&](QWidget* AControle, int ALigne, int AColonne, int ARetrait) {
    auto* ligne = new QHBoxLayout();
    ligne->setContentsMargins(ARetrait, 0, 0, 0);
    ligne->addWidget(AControle);
    ligne->addStretch();
    grille->addLayout(ligne, ALigne, AColonne);
  };
  placer(LabelEmploiDuTemps, 0, 0, 0);
  placer(CBOrqAnnuel, 1, 0, 0);
  placer(CBOrqOperationnel, 2, 0, retrait);
  placer(CBLiensRemplacements, 3, 0, 0);
  placer(LabelRessources, 0, 1, 0);
  placer(CBMatieres, 1, 1, 0);
  placer(CBProfesseurs, 2, 1, 0);
  placer(CBAbsencesEnseignant, 3, 1, retrait);
  placer(CBMotifsAbsences, 4, 1, 2 * retrait);
  placer(CBEleves, 5, 1, 0);
  placer(CBPersonnalisationEleve, 6, 1, retrait);
  placer(CBResponsables, 7, 1, 0);
  placer(CBPersonnels, 8, 1, 0);
  placer(CBStructures, 9, 1, 0);
  placer(CBInscriptionsEleves, 10, 1, retrait);
  placer(CBSalles, 11, 1, 0);
  disposition->addLayout(grille);
  disposition->addWidget(QzLineSep1);
  disposition->addWidget(HTMLViewerDonneesSensibles);
  // The room a larger dialog leaves goes under the note.
  disposition->addStretch();
  // Tab goes down the timetable column, then down the resources one, as they are laid out.
  ChainerTabulation({CBOrqAnnuel, CBOrqOperationnel, CBLiensRemplacements, CBMatieres, CBProfesseurs,
                     CBAbsencesEnseignant, CBMotifsAbsences, CBEleves, CBPersonnalisationEleve, CBResponsables,
                     CBPersonnels, CBStructures, CBInscriptionsEleves, CBSalles, HTMLViewerDonneesSensibles});
  FrameCreate();
}

// Every box shares one click handler, which recomputes the whole set; a new box therefore also
// needs its line in OnFiltresClick and in the table of AfficherFiltres, or its tick has no effect
// on the filters.
TQzCheckBox* TFrameCPChoixDonneesExport::NouvelleCase(const QString& ANom, const QString& ACaption) {
  auto* caseACocher = new TQzCheckBox(this);
  caseACocher->setObjectName(ANom);
  caseACocher->SetCaption(ACaption);
  caseACocher->OnClick = [this](QObject*) { OnFiltresClick(); };
  return caseACocher;
}

QString TFrameCPChoixDonneesExport::TexteNoteDonneesSensibles() {
  // The address is used twice, as the link's target and as its visible text.
  const QString lien = QString::fromUtf16(LienDefinitionDonneeSensible);
  const QString contenu = u"<strong>"_s + FrameCPChoixDonneesExport_RS_TitreDonneesSensibles.Texte() +
                          u"</strong><br>"_s + FrameCPChoixDonneesExport_RS_DonneesSensibles.Texte() + u"<br/>"_s +
                          u"(cf. <a href=\""_s + lien + u"\">"_s + lien + u"</a>)"_s;
  return Format(u"<fieldset style=\"border: 2px; border-color:%s; margin-right:5px\">%s</fieldset>"_s,
                {CouleurCssHexa(CouleurPremierPlan()), contenu});
}

void TFrameCPChoixDonneesExport::FrameCreate() {
  LabelEmploiDuTemps->SetCaption(FrameCPChoixDonneesExport_RS_EmploiDuTemps);
  LabelRessources->SetCaption(FrameCPChoixDonneesExport_RS_Ressources);
  // The note takes the frame's width, and the height of its three lines.
  HTMLViewerDonneesSensibles->setMinimumWidth(ScaleDPI(600));
  // The height is fixed and scaled with the screen's density, so a longer note needs a larger
  // value here.
  HTMLViewerDonneesSensibles->setFixedHeight(ScaleDPI(80));
  HTMLViewerDonneesSensibles->SetHTMLString(TexteNoteDonneesSensibles());
}

void TFrameCPChoixDonneesExport::AfficherFiltres(const TypeFiltresImportExport& AFiltres) {
  // The operational timetable cannot go without the annual one, so either member ticks the annual
  // box. A set holding only ExpStd_OrqOperationnel shows both boxes ticked, and the pass below
  // then adds Std_OrqAnnuel to it.
  CocherCaseSansEvenement(CBOrqAnnuel,
                          AFiltres.Contient(Std_OrqAnnuel) || AFiltres.Contient(ExpStd_OrqOperationnel));
  const std::pair<TQzCheckBox*, TypeFiltreImportExport> cases[] = {
      {CBOrqOperationnel, ExpStd_OrqOperationnel},     {CBAbsencesEnseignant, ExpStd_AbsencesEnseignant},
      {CBLiensRemplacements, ExpStd_LiensRemplacement}, {CBPersonnalisationEleve, ExpStd_PersonnalisationEleve},
      {CBMatieres, ExpStd_Matieres},                   {CBProfesseurs, ExpStd_Professeurs},
      {CBEleves, ExpStd_Eleves},                       {CBResponsables, ExpStd_Responsables},
      {CBPersonnels, ExpStd_Personnels},               {CBStructures, ExpStd_Structures},
      {CBInscriptionsEleves, ExpStd_InscriptionsEleves}, {CBSalles, ExpStd_Salles},
      {CBMotifsAbsences, ExpStd_MotifsAbsences}};
  // Ticked without event, or the first box changed would run OnFiltresClick while the others still
  // show the previous set.
  for (const auto& [caseACocher, membre] : cases) CocherCaseSansEvenement(caseACocher, AFiltres.Contient(membre));
  // Stored before the pass, which changes only the members that have a box and leaves the rest of
  // AFiltres as received.
  FFiltres = AFiltres;
  OnFiltresClick();
}

void TFrameCPChoixDonneesExport::Suivre(const TQzCustomCheckBox* ACase, TypeFiltreImportExport AMembre) {
  if (EstCoche(ACase))
    FFiltres.Inclure(AMembre);
  else
    FFiltres.Exclure(AMembre);
}

// When the prerequisite is ticked, the dependant's own member is left alone: the caller must
// follow with Suivre, or with a further Dependre where the dependant is itself a prerequisite.
// Ticking the prerequisite again enables the dependant but does not bring back its earlier tick.
void TFrameCPChoixDonneesExport::Dependre(bool APrealable, TypeFiltreImportExport AMembrePrealable,
                                          TQzCheckBox* ADependant, TypeFiltreImportExport AMembreDependant) {
  ADependant->setEnabled(APrealable);
  if (APrealable) {
    FFiltres.Inclure(AMembrePrealable);
    return;
  }
  FFiltres.Exclure(AMembrePrealable);
  CocherCaseSansEvenement(ADependant, false);
  FFiltres.Exclure(AMembreDependant);
}

void TFrameCPChoixDonneesExport::OnFiltresClick() {
  // The order counts: a prerequisite is handled before the boxes that hang on it, since Dependre
  // may untick a box that a later line reads.
  Dependre(EstCoche(CBOrqAnnuel), Std_OrqAnnuel, CBOrqOperationnel, ExpStd_OrqOperationnel);
  Suivre(CBOrqOperationnel, ExpStd_OrqOperationnel);
  Dependre(EstCoche(CBProfesseurs), ExpStd_Professeurs, CBAbsencesEnseignant, ExpStd_AbsencesEnseignant);
  // Reads the absences box after the line above may have unticked it. Unticking the teachers thus
  // clears the absences first, then disables and clears the absence reasons in the same pass.
  Dependre(EstCoche(CBAbsencesEnseignant), ExpStd_AbsencesEnseignant, CBMotifsAbsences, ExpStd_MotifsAbsences);
  Suivre(CBMotifsAbsences, ExpStd_MotifsAbsences);
  Suivre(CBLiensRemplacements, ExpStd_LiensRemplacement);
  Dependre(EstCoche(CBEleves), ExpStd_Eleves, CBPersonnalisationEleve, ExpStd_PersonnalisationEleve);
  Suivre(CBPersonnalisationEleve, ExpStd_PersonnalisationEleve);
  Suivre(CBMatieres, ExpStd_Matieres);
  Suivre(CBResponsables, ExpStd_Responsables);
  Suivre(CBPersonnels, ExpStd_Personnels);
  Suivre(CBStructures, ExpStd_Structures);
  // Two prerequisites at once, which Dependre cannot express. With the structures ticked and the
  // pupils not, the enrolments box is disabled and unticked, and the Suivre below removes its
  // member.
  const bool inscriptionsPossibles = EstCoche(CBStructures) && EstCoche(CBEleves);
  CBInscriptionsEleves->setEnabled(inscriptionsPossibles);
  if (!inscriptionsPossibles) CocherCaseSansEvenement(CBInscriptionsEleves, false);
  Suivre(CBInscriptionsEleves, ExpStd_InscriptionsEleves);
  Suivre(CBSalles, ExpStd_Salles);
}

// The set can come back changed even if no box was clicked, because showing it already applies the
// dependencies: enrolments without pupils are dropped, for instance.
bool ChoisirDonneesExport(TypeFiltresImportExport& AFiltres) {
  auto* frame = new TFrameCPChoixDonneesExport();
  frame->AfficherFiltres(AFiltres);
  const auto dialogue = std::make_unique<TQzBoiteDeDialogueGenerale>(
      FichePrincipale(), TQzBDBoutons{TQzBDBouton::QzBOK, TQzBDBouton::QzBCancel},
      FrameCPChoixDonneesExport_RS_TitreChoixDonnees.Texte(), frame);
  if (dialogue->ShowModal() != TQzCustomBoiteDeDialogue::ModalResultDuBouton(TQzBDBouton::QzBOK)) return false;
  // Copied while the dialog still exists; it is destroyed when the function returns.
  AFiltres = frame->Filtres();
  return true;
}
