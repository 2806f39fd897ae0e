/*
 * Words the grid settings of a database and shows them as a two-column table of labels.
 * TextesStructureGrille does the wording without touching a widget; the constructor asks the
 * source for the settings once, passes them through it and places the results under two bold
 * titles. The labels are filled only there, so a later change in the source does not reach them.
 */
#include "Console/Bases/FrameBvk_InfoStructureGrille.h"

#include "Plateforme/Format.h"
#include "Texte/Dates/Duree.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

TypeTextesStructureGrille TextesStructureGrille(const TypeInfoParametresGrille& AInfo) {
  TypeTextesStructureGrille textes;
  // The trim serves only the test: a blank value gives the replacement text, another comes back
  // with its own spaces. The replacement is a parameter because its French ending agrees with the
  // noun.
  const auto ouInconnu = [](const QString& AValeur, const TTexteUtilisateur& AInconnu) {
    return AValeur.trimmed().isEmpty() ? AInconnu.Texte() : AValeur;
  };
  textes.PremierJour = ouInconnu(AInfo.PremierJourSemaine, FrameBvk_InfoStructureGrille_RS_NonCommunique);
  textes.JoursOuvres = ouInconnu(AInfo.JoursOuvres, FrameBvk_InfoStructureGrille_RS_NonCommuniques);
  // A grid has sequences of some duration: none is what the server did not give.
  textes.NombreSequences =
      AInfo.SequencesParJour == 0
          ? FrameBvk_InfoStructureGrille_RS_NonCommunique.Texte()
          : Format(FrameBvk_InfoStructureGrille_RS_Sequences_D.Texte(), {static_cast<int32_t>(AInfo.SequencesParJour)});
  // Zero or less counts as not communicated; 55 gives "55 min".
  const int64_t minutes = DureeEnUnites(AInfo.DureeSequence, MinutesParJour);
  textes.DureeSequence = minutes <= 0 ? FrameBvk_InfoStructureGrille_RS_NonCommuniquee.Texte()
                                      : Format(FrameBvk_InfoStructureGrille_RS_Minutes_D.Texte(), {minutes});
  // One place means an undivided sequence and reads "Aucun"; 2 reads "en 2". The step duration
  // follows in both cases.
  textes.NombrePas =
      (AInfo.PlacesParSequence == 1
           ? FrameBvk_InfoStructureGrille_RS_Aucun.Texte()
           : Format(FrameBvk_InfoStructureGrille_RS_En_D.Texte(), {static_cast<int32_t>(AInfo.PlacesParSequence)})) +
      u' ' + Format(FrameBvk_InfoStructureGrille_RS_DureePasHoraire_S.Texte(),
                   {ouInconnu(AInfo.StrDureePasHoraire, FrameBvk_InfoStructureGrille_RS_NonCommuniquee)});
  // The count of working days is used only outside the weekly cycle: 10 gives "Cycle personnalisé
  // de 10 jours ouvrés".
  textes.Cycle = AInfo.GrillesOrqEnCycle == TMG_CycleHebdomadaire
                     ? FrameBvk_InfoStructureGrille_RS_CycleUneSemaine.Texte()
                     : Format(FrameBvk_InfoStructureGrille_RS_CyclePersonnalise_D.Texte(),
                              {static_cast<int32_t>(AInfo.NbJoursOuvresParCycle)});
  return textes;
}

TFrameInfoStructureGrille::TFrameInfoStructureGrille(QWidget* AOwner, const IPtr<IGestionAProposBaseBravik>& AGestion)
    : TQzSkinFrame(AOwner) {
  setObjectName(u"FrameInfoStructureGrille"_s);
  // Without a source, default settings go through the same wording, so the labels are still
  // created.
  const TypeTextesStructureGrille textes =
      TextesStructureGrille(AGestion ? AGestion->GetInfoParametresGrille() : TypeInfoParametresGrille{});
  auto* grille = new QGridLayout(this);
  grille->setContentsMargins(10, 10, 10, 10);
  grille->setHorizontalSpacing(8);
  int ligne = 0;
  const auto libelle = [this](const QString& ANom, const QString& ATexte, bool AGras) {
    auto* label = new QLabel(ATexte, this);
    label->setObjectName(ANom);
    if (AGras) {
      QFont police = label->font();
      police.setBold(true);
      label->setFont(police);
    }
    return label;
  };
  const auto titre = [&](const char* ANom, const QString& ATexte) {
    QLabel* label = libelle(QString::fromLatin1(ANom), ATexte, true);
    grille->addWidget(label, ligne++, 0, 1, 2);
    return label;
  };
  // The caption and its value share a row, so ligne moves on only once the value is placed.
  const auto valeur = [&](const char* ANom, const QString& ATitre, const QString& ATexte) {
    grille->addWidget(libelle({}, ATitre, false), ligne, 0);
    QLabel* label = libelle(QString::fromLatin1(ANom), ATexte, true);
    grille->addWidget(label, ligne++, 1);
    return label;
  };
  LabelTitreJours = titre("LabelTitreJours", FrameBvk_InfoStructureGrille_RS_Jours.Texte());
  LabelPremierJourValeur =
      valeur("LabelPremierJourValeur", FrameBvk_InfoStructureGrille_RS_PremierJour.Texte(), textes.PremierJour);
  LabelJoursOuvresValeur =
      valeur("LabelJoursOuvresValeur", FrameBvk_InfoStructureGrille_RS_JoursOuvres.Texte(), textes.JoursOuvres);
  LabelCycleValeur = valeur("LabelCycleValeur", FrameBvk_InfoStructureGrille_RS_DefinitionCycle.Texte(), textes.Cycle);
  // The spacer uses up a row number too: the first block takes rows 0 to 3, the gap row 4, the
  // second block rows 5 to 8.
  grille->setRowMinimumHeight(ligne++, 8);
  LabelTitreDecoupage = titre("LabelTitreDecoupage", FrameBvk_InfoStructureGrille_RS_DecoupageJournee.Texte());
  LabelNombreSequencesValeur = valeur("LabelNombreSequencesValeur",
                                      FrameBvk_InfoStructureGrille_RS_NombreSequences.Texte(), textes.NombreSequences);
  LabelDureeSequenceValeur =
      valeur("LabelDureeSequenceValeur", FrameBvk_InfoStructureGrille_RS_DureeSequence.Texte(), textes.DureeSequence);
  LabelNombrePasValeur =
      valeur("LabelNombrePasValeur", FrameBvk_InfoStructureGrille_RS_DecoupageSequence.Texte(), textes.NombrePas);
  grille->setColumnStretch(1, 1);
  // ligne is now one past the last row used; that empty row takes the spare height and keeps the
  // table at the top.
  grille->setRowStretch(ligne, 1);
}
