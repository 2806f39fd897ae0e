/*
 * Edits the settings of a timetable grid: first weekday, number and length of sequences, time
 * step, working days and cycle. Initialiser takes the settings into a working copy and a starting
 * copy, PreparerAffichage then fills the controls, and the handlers keep dependent lists and
 * labels in step. Some choices go into FParametres at once, the others when Valider reads the
 * controls. In conversion mode the number of sequences comes from what is added or removed at each
 * end of the day, and Valider first asks for confirmation. ParametrerGrilleHoraire runs the plain
 * mode.
 */
#include "Dialogues/Fiche_ConfigurationGrilleHoraire.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"
#include "Serialisation/Formateurs/OutilDuree.h"
#include "Texte/UtilitaireFormatage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t LargeurFicheGrille = 560;
constexpr int32_t MargeFicheGrille = 8;
constexpr int32_t LargeurBoutonGrille = 90;
constexpr int32_t HauteurJoursOuvres = 24;
// Reference length in minutes: another one turns the information text into a warning and needs a
// confirmation when it is entered.
constexpr int32_t MinutesSequenceParDefaut = 60;
constexpr TColor CouleurAvertissementGrille = RGB(0xC0, 0x00, 0x00);
constexpr TColor CouleurJourNonOuvre = RGB(0xA0, 0xA0, 0xA0);
// Same order as BoutonsPlaces: entry i is the number of steps a sequence is cut into when radio
// button i is checked, so both lists must change together.
constexpr int32_t PlacesDesBoutons[] = {1, 2, 3, 4, 6, 12};

QString DureeEnHeuresMinutesGrille(TypeDuree ADuree) {
  return CreerInterface<TOutilDuree>()->DureeEnChaineHeuresMinutes(ADuree);
}

TQzLabel* LabelGrille(QWidget* AParent, const QString& ACaption = QString(), bool AGras = false) {
  auto* label = new TQzLabel(AParent);
  label->setWordWrap(true);
  if (AGras) {
    QFont police = label->font();
    police.setBold(true);
    label->setFont(police);
  }
  if (!ACaption.isEmpty()) label->SetCaption(ACaption);
  return label;
}

// AGroupe numbers the sets of choices: 1 and 2 for the start and the end of the day, 3 for the
// time step, 4 for the cycle. A new set needs its own number.
TQzRadioButton* RadioGrille(QWidget* AParent, const QString& ANom, const QString& ACaption, int32_t AGroupe) {
  auto* bouton = new TQzRadioButton(AParent);
  bouton->setObjectName(ANom);
  bouton->SetCaption(ACaption);
  bouton->GroupeIndex = AGroupe;
  return bouton;
}

// Hands back the panel's layout through ADisposition, a variable CreerControles reuses for one
// panel after the other. Only the bottom margin is kept, as the gap between stacked panels.
TQzSkinPanel* PanelGrille(QWidget* AParent, QVBoxLayout*& ADisposition) {
  auto* panel = new TQzSkinPanel(AParent);
  ADisposition = new QVBoxLayout(panel);
  ADisposition->setContentsMargins(0, 0, 0, MargeFicheGrille);
  return panel;
}

// The day of the week (1 for Sunday) AIndice days after the first one.
uint32_t JourDecale(uint32_t APremierJour, int32_t AIndice) {
  // Days run from 1 to 7, so the sum is done from 0 and shifted back: first day 2 and index 6 give
  // (2 - 1 + 6) % 7 + 1 = 1, Sunday.
  return static_cast<uint32_t>((static_cast<int32_t>(APremierJour) - 1 + AIndice) % 7 + 1);
}

}  // namespace

QString LibelleNombreSequences(int32_t ANombre) {
  QString libelle;
  if (ANombre == 0)
    libelle = Fiche_ConfigurationGrilleHoraire_RS_ZeroSequence.Texte();
  else if (ANombre == 1)
    libelle = Format(Fiche_ConfigurationGrilleHoraire_RS_UneSequence_D, {ANombre});
  else
    libelle = Format(Fiche_ConfigurationGrilleHoraire_RS_Sequences_D, {ANombre});
  // Numbers below 10 get a leading space to make up for the missing digit in the lists; zero has
  // its own text but gets the same space.
  return ANombre < 10 ? u' ' + libelle : libelle;
}

// --- Working-days strip -----------------------------------------------------------------------------------------

TListeJoursOuvres::TListeJoursOuvres(TFicheConfigurationGrilleHoraire* AFiche, QWidget* AParent)
    : QWidget(AParent), FFiche(AFiche) {
  setObjectName(QStringLiteral("ListeJoursOuvres"));
  setFixedSize(sizeHint());
}

// The extra pixel holds the right border of the last cell, which drawRect puts one pixel beyond
// the cell's width.
QSize TListeJoursOuvres::sizeHint() const { return {7 * LargeurColonne + 1, HauteurJoursOuvres}; }

QRect TListeJoursOuvres::RectCellule(int32_t AIndice) const {
  return {AIndice * LargeurColonne, 0, LargeurColonne, HauteurJoursOuvres};
}

void TListeJoursOuvres::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TypeParametresGrilleNouvelleBase& parametres = FFiche->FParametres;
  for (int32_t i = 0; i < 7; ++i) {
    const QRect cellule = RectCellule(i);
    // JoursOuvres is indexed by days after the first day of the week, not by weekday number: entry
    // 0 is the first day itself.
    const bool ouvre = parametres.JoursOuvres[static_cast<size_t>(i)];
    p.fillRect(cellule, TColorVersQColor(ouvre ? clWhite : CouleurJourNonOuvre));
    p.setPen(TColorVersQColor(ouvre ? clWindowText : clBtnFace));
    p.drawText(cellule, Qt::AlignCenter,
               TUtilitaireJourSemaine::JourToStr(parametres.PremierJourSemaine, static_cast<uint32_t>(i), false));
    p.setPen(TColorVersQColor(clBtnShadow));
    // drawRect outlines one pixel past the given width and height. The height is cut by one to
    // keep the bottom line inside the widget; the width is not, so neighbouring cells share a
    // border.
    p.drawRect(cellule.adjusted(0, 0, 0, -1));
  }
}

void TListeJoursOuvres::mousePressEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() != Qt::LeftButton) return;
  // A click on the extra border pixel, at x = 7 * LargeurColonne, gives 7 and is dropped by the
  // test below.
  const int32_t indice = static_cast<int32_t>(AEvenement->position().x()) / LargeurColonne;
  if (indice >= 0 && indice < 7) FFiche->ListeJoursOuvresClic(indice);
}

// --- The form ---------------------------------------------------------------------------------------------------

TFicheConfigurationGrilleHoraire::TFicheConfigurationGrilleHoraire(QWidget* AOwner) : TFicheModaleSkin(AOwner, 1) {
  setObjectName(QStringLiteral("FicheConfigurationGrilleHoraire"));
  setWindowTitle(Fiche_ConfigurationGrilleHoraire_RS_Titre.Texte());
  CreerControles();
  SetPosition(TPosition::poMainFormCenter);
}

// Builds the controls and their connections once, from the constructor. Texts and values that
// depend on the mode or the settings wait for PreparerAffichage.
void TFicheConfigurationGrilleHoraire::CreerControles() {
  PanelParametres = new TQzSkinPanel(this);
  auto* parametres = new QVBoxLayout(PanelParametres);
  parametres->setContentsMargins(0, 0, 0, 0);

  QVBoxLayout* d = nullptr;
  PanelPremierJour = PanelGrille(PanelParametres, d);
  LabelPremierJourTitre = LabelGrille(PanelPremierJour, QString(), true);
  CBPremierJour = new TQzComboBox(PanelPremierJour);
  CBPremierJour->setObjectName(QStringLiteral("CBPremierJour"));
  // A screen reader says the label shown beside each choice.
  LabelPremierJourTitre->setBuddy(CBPremierJour);
  d->addWidget(LabelPremierJourTitre);
  d->addWidget(CBPremierJour, 0, Qt::AlignLeft);
  // The activated signal is sent for a user's choice only, so refilling the list or selecting from
  // code does not come back into the handler.
  QObject::connect(CBPremierJour, &QComboBox::activated, this, [this] { CBPremierJourChange(); });

  PanelSequences = PanelGrille(PanelParametres, d);
  LabelSequencesTitre = LabelGrille(PanelSequences, QString(), true);
  LabelSequencesInfo1 = LabelGrille(PanelSequences);
  LabelSequencesInfo1->setObjectName(QStringLiteral("LabelSequencesInfo1"));
  LabelSequencesInfo2 = LabelGrille(PanelSequences, Fiche_ConfigurationGrilleHoraire_RS_SequencesInfo2.Texte());
  d->addWidget(LabelSequencesTitre);
  d->addWidget(LabelSequencesInfo1);
  d->addWidget(LabelSequencesInfo2);
  auto* grille = new QGridLayout;
  LabelNombreSequence = LabelGrille(PanelSequences, BvkGlossaireGrilleHoraire_RS_NombreDeSequences.Texte());
  CBSequences = new TQzComboBox(PanelSequences);
  CBSequences->setObjectName(QStringLiteral("CBSequences"));
  LabelNombreSequence->setBuddy(CBSequences);
  QObject::connect(CBSequences, &QComboBox::activated, this, [this] { CBSequencesChange(); });
  grille->addWidget(LabelNombreSequence, 0, 0);
  grille->addWidget(CBSequences, 0, 1, Qt::AlignLeft);
  // The sequences added or removed at each end of the day, in conversion mode only.
  GridPanelSequencesDebutFin = new QWidget(PanelSequences);
  GridPanelSequencesDebutFin->setObjectName(QStringLiteral("GridPanelSequencesDebutFin"));
  auto* debutFin = new QGridLayout(GridPanelSequencesDebutFin);
  debutFin->setContentsMargins(0, 0, 0, 0);
  // Builds the row of one end of the day. ANom ends the object names, as in RBAjouterDebut, and
  // the controls are stored in the side's own structure so that the conversion methods can serve
  // both ends with the same code.
  const auto cote = [&](TCoteConversion& ACote, const char* ANom, int32_t ALigne, int32_t AGroupe,
                        const QString& ALibelle) {
    auto* conteneur = new QWidget(GridPanelSequencesDebutFin);
    auto* ligne = new QHBoxLayout(conteneur);
    ligne->setContentsMargins(0, 0, 0, 0);
    ACote.Ajouter = RadioGrille(conteneur, QStringLiteral("RBAjouter") + QLatin1String(ANom),
                                Fiche_ConfigurationGrilleHoraire_RS_Ajouter.Texte(), AGroupe);
    ACote.Enlever = RadioGrille(conteneur, QStringLiteral("RBEnlever") + QLatin1String(ANom),
                                Fiche_ConfigurationGrilleHoraire_RS_Enlever.Texte(), AGroupe);
    ACote.Choix = new TQzComboBox(conteneur);
    ACote.Choix->setObjectName(QStringLiteral("CBSequences") + QLatin1String(ANom));
    ligne->addWidget(ACote.Ajouter);
    ligne->addWidget(ACote.Enlever);
    ligne->addWidget(ACote.Choix);
    ligne->addWidget(LabelGrille(conteneur, ALibelle));
    ligne->addStretch();
    debutFin->addWidget(conteneur, ALigne, 0);
  };
  cote(FDebut, "Debut", 0, 1, Fiche_ConfigurationGrilleHoraire_RS_EnDebutDeJournee.Texte());
  cote(FFin, "Fin", 1, 2, Fiche_ConfigurationGrilleHoraire_RS_EnFinDeJournee.Texte());
  // These members point to the same widgets as FDebut and FFin.
  RBAjouterDebut = FDebut.Ajouter;
  RBEnleverDebut = FDebut.Enlever;
  CBSequencesDebut = FDebut.Choix;
  RBAjouterFin = FFin.Ajouter;
  RBEnleverFin = FFin.Enlever;
  CBSequencesFin = FFin.Choix;
  for (TQzRadioButton* b : {RBAjouterDebut, RBEnleverDebut}) b->OnClick = [this](QObject*) { OnRBAjouterEnleverDebutClick(); };
  for (TQzRadioButton* b : {RBAjouterFin, RBEnleverFin}) b->OnClick = [this](QObject*) { OnRBAjouterEnleverFinClick(); };
  QObject::connect(CBSequencesDebut, &QComboBox::activated, this, [this] { CBSequencesDebutChange(); });
  QObject::connect(CBSequencesFin, &QComboBox::activated, this, [this] { CBSequencesFinChange(); });
  GridPanelSequencesDebutFin->hide();
  grille->addWidget(GridPanelSequencesDebutFin, 1, 0, 1, 3);
  LabelDureeSequence = LabelGrille(PanelSequences, BvkGlossaireGrilleHoraire_RS_DureeDUneSequence.Texte());
  LabelDureeSequence_Valeur = LabelGrille(PanelSequences, QString(), true);
  LabelDureeSequence_Valeur->setObjectName(QStringLiteral("LabelDureeSequence_Valeur"));
  LabelDureeSequence_Valeur->setWordWrap(false);
  BtnEditerDureeSequence = new TQzFlatBoutonImage(PanelSequences);
  BtnEditerDureeSequence->setObjectName(QStringLiteral("BtnEditerDureeSequence"));
  BtnEditerDureeSequence->setFixedSize(22, 22);
  BtnEditerDureeSequence->OnClick = [this](QObject*) { BtnEditerDureeSequenceClick(); };
  auto* duree = new QHBoxLayout;
  duree->addWidget(LabelDureeSequence_Valeur);
  duree->addWidget(BtnEditerDureeSequence);
  duree->addStretch();
  grille->addWidget(LabelDureeSequence, 2, 0);
  grille->addLayout(duree, 2, 1);
  LabelDureeTotale = LabelGrille(PanelSequences, BvkGlossaireGrilleHoraire_RS_DureeTotaleDUneJournee.Texte());
  LabelCalculDureeTotale = LabelGrille(PanelSequences, QString(), true);
  LabelCalculDureeTotale->setObjectName(QStringLiteral("LabelCalculDureeTotale"));
  grille->addWidget(LabelDureeTotale, 3, 0);
  grille->addWidget(LabelCalculDureeTotale, 3, 1);
  grille->setColumnStretch(2, 1);
  d->addLayout(grille);

  PanelPasHoraire = PanelGrille(PanelParametres, d);
  LabelPasHoraireTitre = LabelGrille(PanelPasHoraire, QString(), true);
  LabelPasHoraireInfo1 = LabelGrille(PanelPasHoraire, Fiche_ConfigurationGrilleHoraire_RS_PasHoraireInfo1.Texte());
  d->addWidget(LabelPasHoraireTitre);
  d->addWidget(LabelPasHoraireInfo1);
  auto* places = new QHBoxLayout;
  const std::pair<const char*, const TTexteUtilisateur*> boutons[] = {
      {"RBUnePlace", &Fiche_ConfigurationGrilleHoraire_RS_Aucun}, {"RB2Places", &Fiche_ConfigurationGrilleHoraire_RS_En2},
      {"RB3Places", &Fiche_ConfigurationGrilleHoraire_RS_En3},    {"RB4Places", &Fiche_ConfigurationGrilleHoraire_RS_En4},
      {"RB6Places", &Fiche_ConfigurationGrilleHoraire_RS_En6},    {"RB12Places", &Fiche_ConfigurationGrilleHoraire_RS_En12}};
  std::array<TQzRadioButton*, 6> radios{};
  // The names above, PlacesDesBoutons and the tuple below follow the same order; a button moved in
  // one of them would show or save the wrong split.
  for (size_t i = 0; i < radios.size(); ++i) {
    radios[i] = RadioGrille(PanelPasHoraire, QLatin1String(boutons[i].first), boutons[i].second->Texte(), 3);
    // One handler serves the six buttons, since it looks up the checked one itself.
    radios[i]->OnClick = [this](QObject*) { RBUnePlaceClick(); };
    places->addWidget(radios[i]);
  }
  places->addStretch();
  std::tie(RBUnePlace, RB2Places, RB3Places, RB4Places, RB6Places, RB12Places) =
      std::tuple(radios[0], radios[1], radios[2], radios[3], radios[4], radios[5]);
  d->addLayout(places);
  auto* pas = new QHBoxLayout;
  LabelDureePasHoraire = LabelGrille(PanelPasHoraire, BvkGlossaireGrilleHoraire_RS_DureeDeChaquePasHoraire.Texte());
  LabelDureePasHoraire->setWordWrap(false);
  LabelCalculDureePasHoraire = LabelGrille(PanelPasHoraire, QString(), true);
  LabelCalculDureePasHoraire->setObjectName(QStringLiteral("LabelCalculDureePasHoraire"));
  pas->addWidget(LabelDureePasHoraire);
  pas->addWidget(LabelCalculDureePasHoraire);
  pas->addStretch();
  d->addLayout(pas);
  LabelPasHoraireInfo2 = LabelGrille(PanelPasHoraire);
  LabelPasHoraireInfo2->setObjectName(QStringLiteral("LabelPasHoraireInfo2"));
  LabelPasHoraireInfo2->SetPoliceCouleur(CouleurAvertissementGrille);
  LabelPasHoraireInfo2->hide();
  d->addWidget(LabelPasHoraireInfo2);

  PanelJoursOuvres = PanelGrille(PanelParametres, d);
  LabelJoursOuvresTitre = LabelGrille(PanelJoursOuvres, QString(), true);
  LabelJoursOuvresInfo1 = LabelGrille(PanelJoursOuvres, Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresInfo1.Texte());
  ListeJoursOuvres = new TListeJoursOuvres(this, PanelJoursOuvres);
  d->addWidget(LabelJoursOuvresTitre);
  d->addWidget(LabelJoursOuvresInfo1);
  d->addWidget(ListeJoursOuvres, 0, Qt::AlignLeft);

  PanelCycle = PanelGrille(PanelParametres, d);
  LabelCycle = LabelGrille(PanelCycle, QString(), true);
  d->addWidget(LabelCycle);
  auto* cycle = new QGridLayout;
  RBCycleDUneSemaine = RadioGrille(PanelCycle, QStringLiteral("RBCycleDUneSemaine"), QString(), 4);
  RBCyclePersonnalise = RadioGrille(PanelCycle, QStringLiteral("RBCyclePersonnalise"), QString(), 4);
  ComboNBJoursCycles = new TQzComboBox(PanelCycle);
  ComboNBJoursCycles->setObjectName(QStringLiteral("ComboNBJoursCycles"));
  LabelJoursOuvres = LabelGrille(PanelCycle);
  LabelJoursOuvres->setWordWrap(false);
  CBMasquerFeries = new TQzCheckBox(PanelCycle);
  CBMasquerFeries->setObjectName(QStringLiteral("CBMasquerFeries"));
  // The three controls together decide one cycle mode, so they share the handler that works it
  // out.
  for (TQzBoutonCocheHtml* b : std::initializer_list<TQzBoutonCocheHtml*>{RBCycleDUneSemaine, RBCyclePersonnalise,
                                                                          CBMasquerFeries})
    b->OnClick = [this](QObject*) { RBCycleClcick(); };
  cycle->addWidget(RBCycleDUneSemaine, 0, 0, 1, 4);
  cycle->addWidget(RBCyclePersonnalise, 1, 0);
  cycle->addWidget(ComboNBJoursCycles, 1, 1);
  cycle->addWidget(LabelJoursOuvres, 1, 2);
  cycle->setColumnStretch(3, 1);
  cycle->addWidget(CBMasquerFeries, 2, 0, 1, 4);
  d->addLayout(cycle);

  for (QWidget* panel : std::initializer_list<QWidget*>{PanelPremierJour, PanelSequences, PanelPasHoraire,
                                                         PanelJoursOuvres, PanelCycle})
    parametres->addWidget(panel);

  PanelBouton = new TQzSkinPanel(this);
  BtnFicheAide = new TQzFlatBoutonImage(PanelBouton);
  BtnFicheAide->setObjectName(QStringLiteral("BtnFicheAide"));
  BtnFicheAide->setFixedSize(24, 24);
  SetFicheAide(QStringLiteral("MFicheParametrerLaGrille"), BtnFicheAide);
  OKBtn = new TQzButton(PanelBouton);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_Valider.Texte());
  CancelBtn = new TQzButton(PanelBouton);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_Annuler.Texte());
  // Return validates from any field, as in the console's other dialogs.
  OKBtn->setDefault(true);
  QObject::connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  DisposerBoutonsDialogue(PanelBouton, BtnFicheAide, {CancelBtn, OKBtn}, LargeurBoutonGrille);

  auto* fiche = new QVBoxLayout(this);
  fiche->setContentsMargins(MargeFicheGrille, MargeFicheGrille, MargeFicheGrille, MargeFicheGrille);
  fiche->addWidget(PanelParametres);
  fiche->addWidget(PanelBouton);
  // The layout fixes the window at its size hint, so the form follows its content and the user
  // cannot resize it. The fixed panel width, 560 - 2 * 8 = 544, gives the wrapped labels a known
  // width from which their height follows.
  fiche->setSizeConstraint(QLayout::SetFixedSize);
  PanelParametres->setFixedWidth(LargeurFicheGrille - 2 * MargeFicheGrille);
}

// Must run before PreparerAffichage, which reads what is stored here. FParametres is changed by
// the controls, while FParametresDepart stays as received: the conversion counts start from it and
// ConfirmerConversion compares with it.
void TFicheConfigurationGrilleHoraire::Initialiser(bool AConversion, bool AAvecAmenagements,
                                                   const TypeParametresGrilleNouvelleBase& AParametres,
                                                   bool APrimaire) {
  FConversion = AConversion;
  FAvecAmenagements = AAvecAmenagements;
  FPrimaire = APrimaire;
  FParametres = AParametres;
  FParametresDepart = AParametres;
  // Both ends start by adding nothing, so the converted number equals the received one until the
  // user acts.
  FDebut.Nombre = FFin.Nombre = 0;
  FDebut.EnAjout = FFin.EnAjout = true;
  FNombreChoisi = static_cast<int32_t>(AParametres.SequencesParJour);
  if (APrimaire) {
    LabelPasHoraireInfo2->setVisible(false);
    SetFicheAide(QStringLiteral("MFicheParametrerLaGrillePrimaire"), BtnFicheAide);
  }
  AfficherInfoDureeSequence();
}

void TFicheConfigurationGrilleHoraire::PreparerAffichage() {
  setWindowTitle(FConversion ? Fiche_ConfigurationGrilleHoraire_RS_TitreConversion.Texte()
                             : Fiche_ConfigurationGrilleHoraire_RS_Titre.Texte());
  LabelPremierJourTitre->SetCaption(FConversion ? Fiche_ConfigurationGrilleHoraire_RS_PremierJourTitreConversion.Texte()
                                                : Fiche_ConfigurationGrilleHoraire_RS_PremierJourTitre.Texte());
  LabelJoursOuvresTitre->SetCaption(FConversion ? Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresTitreConversion.Texte()
                                                : Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresTitre.Texte());
  LabelSequencesTitre->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_SequencesTitre.Texte());
  LabelPasHoraireTitre->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_PasHoraireTitre.Texte());
  PanelCycle->setVisible(true);
  RB12Places->setVisible(true);
  // Comes before ActualiserSequences, which reads the display unit from FParamsEditDuree.
  PreparerEditionDuree();
  ActualiserSequences(true);
  BtnEditerDureeSequence->SetImageVornFont(0xF040, clNone);
  BtnEditerDureeSequence->SetHint(Fiche_ConfigurationGrilleHoraire_RS_HintEditerDuree.Texte());
  BtnEditerDureeSequence->setToolTip(Fiche_ConfigurationGrilleHoraire_RS_HintEditerDuree.Texte());
  // A received number of places that matches no button falls back to the uncut sequence.
  TQzRadioButton* place = RBUnePlace;
  const auto radios = BoutonsPlaces();
  for (size_t i = 0; i < radios.size(); ++i)
    if (static_cast<uint32_t>(PlacesDesBoutons[i]) == FParametres.PlacesParSequence) place = radios[i];
  place->SetCheckedSansEvenement(true);
  // Run again now that a button is checked, because the pass made by ActualiserSequences came
  // before. A received split that the length cannot take, such as 12 for 50 minutes (50 % 12 = 2),
  // is replaced here by the uncut sequence.
  ActualiserDecoupages();
  RemplirPremierJour();
  LabelCycle->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_DefinitionCycle.Texte());
  RBCycleDUneSemaine->SetCaption(CycleSemaine());
  RBCyclePersonnalise->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_CyclePersonnalise.Texte());
  CBMasquerFeries->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_MasquerFeries.Texte());
  RemplirJoursCycle();
  LabelJoursOuvres->SetCaption(Fiche_ConfigurationGrilleHoraire_RS_JoursOuvres.Texte());
  const bool hebdomadaire = FParametres.GrillesOrqEnCycle == TMG_CycleHebdomadaire;
  RBCycleDUneSemaine->SetCheckedSansEvenement(hebdomadaire);
  RBCyclePersonnalise->SetCheckedSansEvenement(!hebdomadaire);
  // Also checked in weekly mode, where it is disabled, so switching to a custom cycle starts with
  // public holidays hidden.
  CBMasquerFeries->SetCheckedSansEvenement(FParametres.GrillesOrqEnCycle != TMG_CycleAvecferies);
  ComboNBJoursCycles->setEnabled(!hebdomadaire);
  CBMasquerFeries->setEnabled(!hebdomadaire);
  CBSequences->setEnabled(true);
  if (FConversion) {
    GridPanelSequencesDebutFin->show();
    RBAjouterDebut->SetCheckedSansEvenement(true);
    RBAjouterFin->SetCheckedSansEvenement(true);
    // The number is the result of the choices at the two ends here, so the list only shows it.
    CBSequences->setEnabled(false);
    ActualiserConversion();
  }
  AjusterHauteurs();
}

std::array<TQzRadioButton*, 6> TFicheConfigurationGrilleHoraire::BoutonsPlaces() const {
  return {RBUnePlace, RB2Places, RB3Places, RB4Places, RB6Places, RB12Places};
}

int32_t TFicheConfigurationGrilleHoraire::MinutesSequence() const {
  // Durations are fractions of a day: 60 minutes is stored as 60 / 1440.
  return static_cast<int32_t>(DureeEnUnites(FParametres.DureeSequence, MinutesParJour));
}

void TFicheConfigurationGrilleHoraire::PreparerEditionDuree() {
  const QString message =
      Format(u"<p><b>%s</b></p>", {Fiche_ConfigurationGrilleHoraire_RS_DureeServices.Texte()}) +
      Format(u"<p>%s<br/>%s</p>", {Fiche_ConfigurationGrilleHoraire_RS_ConservezDureeDefaut.Texte(),
                                   Fiche_ConfigurationGrilleHoraire_RS_ImpactServices.Texte()}) +
      Format(u"<p>%s</p>", {Fiche_ConfigurationGrilleHoraire_RS_PersonnaliserLibelles.Texte()});
  // Twelve hours at most and, in the call below, thirty minutes at least, both as fractions of a
  // day.
  TypeDuree maximum = 720.0 / MinutesParJour;
  // Converting, a day of the resulting number of sequences still fits in 24 hours.
  if (FConversion) {
    // At least 1, so that the division below cannot meet zero.
    const int32_t nombre = std::max(NombreSequencesConverti(), 1);
    // Rounded down to whole minutes: 11 sequences give 1440 / 11 = 130, and 11 * 130 = 1430
    // minutes stays within the day.
    maximum = static_cast<double>(MinutesParJour / nombre) / MinutesParJour;
  }
  FParamsEditDuree.Initialiser(FParametres.DureeSequence, 30.0 / MinutesParJour, maximum, UED_Minutes,
                               TypeSetOfUnitesEditDuree{UED_Minutes, UED_Heures},
                               Fiche_ConfigurationGrilleHoraire_RS_TitreEditionDuree.Texte(),
                               Fiche_ConfigurationGrilleHoraire_RS_InviteEditionDuree.Texte(), message);
}

// Lists the seven days starting from the current first day, so a combo index is a shift from that
// day and index 0 means the same day.
void TFicheConfigurationGrilleHoraire::RemplirPremierJour() {
  const QSignalBlocker blocage(CBPremierJour);
  CBPremierJour->clear();
  for (uint32_t i = 0; i < 7; ++i)
    CBPremierJour->addItem(TUtilitaireJourSemaine::JourToStr(FParametres.PremierJourSemaine, i, true));
  CBPremierJour->setCurrentIndex(0);
}

void TFicheConfigurationGrilleHoraire::CBPremierJourChange() {
  const int32_t k = CBPremierJour->currentIndex();
  // The same first day chosen again still makes it a working day.
  if (k < 0) return;
  // The index is a shift, not a weekday: from Monday (2), index 2 gives Wednesday (4).
  FParametres.PremierJourSemaine = JourDecale(FParametres.PremierJourSemaine, k);
  // The rotation would read entries already overwritten by the loop, hence the copy. With k = 2,
  // new entry 0 takes old entry 2 and new entry 5 takes old entry 0.
  const TypeJoursOuvres anciens = FParametres.JoursOuvres;
  // Each weekday keeps its state.
  for (size_t i = 0; i < 7; ++i) FParametres.JoursOuvres[i] = anciens[(i + static_cast<size_t>(k)) % 7];
  FParametres.JoursOuvres[0] = true;
  // Relists from the new first day and brings the selection back to index 0; otherwise the next
  // choice would be counted from the wrong day.
  RemplirPremierJour();
  RBCycleDUneSemaine->SetCaption(CycleSemaine());
  ListeJoursOuvres->update();
}

void TFicheConfigurationGrilleHoraire::ListeJoursOuvresClic(int32_t AIndice) {
  // The first day of the week stays a working day.
  if (AIndice < 1 || AIndice > 6) return;
  FParametres.JoursOuvres[static_cast<size_t>(AIndice)] = !FParametres.JoursOuvres[static_cast<size_t>(AIndice)];
  ListeJoursOuvres->update();
  // The caption names the last working day, which this click may have moved.
  RBCycleDUneSemaine->SetCaption(CycleSemaine());
}

// Names the week by its first day and its last working day; days off in between do not count. With
// entries 0, 1, 3 and 4 working, the last is 4, so a week starting on Monday reads Monday and
// Friday. Without a working day, the first day is named twice.
QString TFicheConfigurationGrilleHoraire::CycleSemaine() const {
  uint32_t dernier = 0;
  for (uint32_t i = 0; i < 7; ++i)
    if (FParametres.JoursOuvres[i]) dernier = i;
  return Format(Fiche_ConfigurationGrilleHoraire_RS_CycleSemaine_SS,
                {TUtilitaireJourSemaine::JourToStr(FParametres.PremierJourSemaine, 0, true),
                 TUtilitaireJourSemaine::JourToStr(FParametres.PremierJourSemaine, dernier, true)});
}

void TFicheConfigurationGrilleHoraire::RemplirJoursCycle() {
  const QSignalBlocker blocage(ComboNBJoursCycles);
  ComboNBJoursCycles->clear();
  for (int32_t n = LongueurMinCycle; n <= LongueurMaxCycle; ++n) ComboNBJoursCycles->addItem(QString::number(n));
  const int32_t longueur = static_cast<int32_t>(FParametres.NbJoursOuvresParcycle);
  // The lengths are consecutive, so the index plus LongueurMinCycle is the length, which is how
  // Valider and ConfirmerConversion read it back. A length out of range selects the nearest end of
  // the list.
  ComboNBJoursCycles->setCurrentIndex(
      longueur < LongueurMinCycle ? 0 : std::min(longueur, LongueurMaxCycle) - LongueurMinCycle);
}

// The holidays box counts only with a custom cycle; in weekly mode its state is ignored.
TypeModeGrillesOrq TFicheConfigurationGrilleHoraire::ModeCycleChoisi() const {
  if (!RBCyclePersonnalise->Checked()) return TMG_CycleHebdomadaire;
  return CBMasquerFeries->Checked() ? TMG_CycleSansFeries : TMG_CycleAvecferies;
}

void TFicheConfigurationGrilleHoraire::RBCycleClcick() {
  FParametres.GrillesOrqEnCycle = ModeCycleChoisi();
  const bool personnalise = FParametres.GrillesOrqEnCycle != TMG_CycleHebdomadaire;
  CBMasquerFeries->setEnabled(personnalise);
  ComboNBJoursCycles->setEnabled(personnalise);
}

int32_t TFicheConfigurationGrilleHoraire::NombreMaxSequencesPourDuree() const {
  // A whole day is 1.0, so the ratio is how many sequences fit in 24 hours: 90 minutes allow 16,
  // before the general limit applies.
  return std::min(NombreMaxSequences, RapportDurees(1.0, FParametres.DureeSequence));
}

// The list runs without gaps from NombreMinSequences, hence the shift. 0 means that nothing is
// selected, and the total duration then comes out as zero.
int32_t TFicheConfigurationGrilleHoraire::NombreSequencesChoisi() const {
  return CBSequences->currentIndex() < 0 ? 0 : CBSequences->currentIndex() + NombreMinSequences;
}

// Refreshes what depends on the sequence length. The argument is true on opening, to select the
// received number, and false after an edit, to keep the user's choice or, in a conversion, the
// number resulting from the two ends.
void TFicheConfigurationGrilleHoraire::ActualiserSequences(bool ASelectionnerNombreParametres) {
  const bool enHeures = FParamsEditDuree.UniteCourante == UED_Heures;
  LabelDureeSequence_Valeur->SetCaption(Format(
      Fiche_ConfigurationGrilleHoraire_RS_ValeurUnite_DS,
      {static_cast<qlonglong>(DureeEnUnites(FParametres.DureeSequence, enHeures ? HeuresParJourDuree : MinutesParJour)),
       TypeParamsEditDuree::LibelleUnite(enHeures ? UED_Heures : UED_Minutes)}));
  RemplirNombresSequences(ASelectionnerNombreParametres);
  AfficherDureeTotale();
  ActualiserDecoupages();
}

void TFicheConfigurationGrilleHoraire::RemplirNombresSequences(bool ASelectionnerNombreParametres) {
  const int32_t maximum = NombreMaxSequencesPourDuree();
  const int32_t voulu = ASelectionnerNombreParametres ? static_cast<int32_t>(FParametres.SequencesParJour)
                                                      : (FConversion ? NombreSequencesConverti() : FNombreChoisi);
  const QSignalBlocker blocage(CBSequences);
  CBSequences->clear();
  for (int32_t n = NombreMinSequences; n <= maximum; ++n) CBSequences->addItem(LibelleNombreSequences(n));
  // A number outside the list becomes the maximum, even when it is too small. With 10 wanted and
  // sequences of 180 minutes, the maximum is 1440 / 180 = 8, so 8 is selected.
  const int32_t choisi = voulu < NombreMinSequences || voulu > maximum ? maximum : voulu;
  // With an empty list the clamp still gives 0, which the combo box cannot select; its index stays
  // at -1 and the number reads as 0.
  CBSequences->setCurrentIndex(std::clamp(choisi - NombreMinSequences, 0, std::max(CBSequences->count() - 1, 0)));
  // Keeps the number really selected, so a choice lowered by a long duration is not raised again
  // when the duration is shortened later.
  FNombreChoisi = NombreSequencesChoisi();
}

void TFicheConfigurationGrilleHoraire::CBSequencesChange() {
  FNombreChoisi = NombreSequencesChoisi();
  AfficherDureeTotale();
}

void TFicheConfigurationGrilleHoraire::AfficherDureeTotale() {
  LabelCalculDureeTotale->SetCaption(DureeEnHeuresMinutesGrille(FParametres.DureeSequence * NombreSequencesChoisi()));
}

// Enables only the splits that give whole minutes: 90 minutes can be cut in 2, 3 or 6, but not in
// 4 or 12. The loop starts at 1 because the uncut sequence stays possible for any length.
void TFicheConfigurationGrilleHoraire::ActualiserDecoupages() {
  const int32_t m = MinutesSequence();
  const auto radios = BoutonsPlaces();
  bool repli = false;
  for (size_t i = 1; i < radios.size(); ++i) {
    const bool divise = m > 0 && m % PlacesDesBoutons[i] == 0;
    radios[i]->setEnabled(divise);
    if (!divise && radios[i]->Checked()) repli = true;
  }
  // A checked split that no longer divides the length cannot stay selected on a disabled button.
  // The change comes before the step is displayed, so the label shows the split that will be
  // saved.
  if (repli) RBUnePlace->SetCheckedSansEvenement(true);
  AfficherPasHoraire();
}

int32_t TFicheConfigurationGrilleHoraire::PlacesCochees() const {
  const auto radios = BoutonsPlaces();
  for (size_t i = 0; i < radios.size(); ++i)
    if (radios[i]->Checked()) return PlacesDesBoutons[i];
  // No button is checked yet during the first pass of PreparerAffichage; the sequence then counts
  // as uncut.
  return 1;
}

void TFicheConfigurationGrilleHoraire::RBUnePlaceClick() { AfficherPasHoraire(); }

void TFicheConfigurationGrilleHoraire::AfficherPasHoraire() {
  const int32_t p = PlacesCochees();
  LabelCalculDureePasHoraire->SetCaption(DureeEnHeuresMinutesGrille(FParametres.DureeSequence / p));
  // The primary edition keeps the warning hidden: its grids are never computed in such fine steps.
  const bool avertir = p > 2 && !FPrimaire;
  // The split divides the length exactly, as ActualiserDecoupages has checked, so the minutes
  // shown are not rounded: 60 minutes in 12 gives steps of 5.
  if (avertir)
    LabelPasHoraireInfo2->SetCaption(Format(Fiche_ConfigurationGrilleHoraire_RS_DecoupageComplexe_DD,
                                            {p, MinutesSequence() / p}));
  LabelPasHoraireInfo2->setVisible(avertir);
  // Showing or hiding the warning changes the form's height. Before the form is shown,
  // PreparerAffichage makes the adjustment once, at its end.
  if (isVisible()) AjusterHauteurs();
}

void TFicheConfigurationGrilleHoraire::AfficherInfoDureeSequence() {
  QString texte = Fiche_ConfigurationGrilleHoraire_RS_InfoDureeSequence.Texte();
  // A length other than 60 minutes adds the warning and its colour; going back to 60 removes both.
  const bool different = MinutesSequence() != MinutesSequenceParDefaut;
  if (different) texte += u'\n' + Fiche_ConfigurationGrilleHoraire_RS_AttentionSTSWEB.Texte();
  LabelSequencesInfo1->SetCaption(texte);
  LabelSequencesInfo1->SetPoliceCouleur(different ? CouleurAvertissementGrille : clBlack);
}

// The edited duration reaches FParametres only once it is accepted. Cancelling the editor changes
// nothing here, and refusing the confirmation asked for a length other than 60 minutes only has to
// undo the editor's own value.
void TFicheConfigurationGrilleHoraire::BtnEditerDureeSequenceClick() {
  if (!EditerDuree(this, FParamsEditDuree, false)) return;
  if (DureeEnUnites(FParamsEditDuree.Duree, MinutesParJour) != MinutesSequenceParDefaut &&
      MessageConfirmation(Fiche_ConfigurationGrilleHoraire_RS_ConfirmerDuree.Texte(),
                          Fiche_ConfigurationGrilleHoraire_RS_AttentionSTSWEB.Texte()) != mrYes) {
    FParamsEditDuree.RestaurerDuree();
    return;
  }
  FParametres.DureeSequence = FParamsEditDuree.Duree;
  AfficherInfoDureeSequence();
  // The new length changes the maximum number of sequences, the total and the possible splits;
  // false keeps the number already chosen if it still fits.
  ActualiserSequences(false);
  // The numbers offered at both ends depend on that maximum too, so their lists are rebuilt.
  if (FConversion) ActualiserConversion();
  FParamsEditDuree.AccepterDuree();
}

void TFicheConfigurationGrilleHoraire::AjusterHauteurs() {
  ListeJoursOuvres->update();
  // The layout is recomputed first, so that adjustSize works from the current texts and visible
  // controls rather than from the earlier size.
  if (layout()) layout()->activate();
  adjustSize();
}

// --- Conversion ---------------------------------------------------------------------------------------------------

int32_t TFicheConfigurationGrilleHoraire::NombreSequencesConverti() const {
  // Each end counts as positive when adding and negative when removing: 10 received, 1 added at
  // the start and 2 removed at the end make 9.
  return static_cast<int32_t>(FParametresDepart.SequencesParJour) + FDebut.Signe() + FFin.Signe();
}

// Offers for one end only the numbers that keep the whole day between the minimum and the maximum,
// given what the other end does. From 10 received with 1 added at the other end and a maximum of
// 12, adding offers 0 and 1.
void TFicheConfigurationGrilleHoraire::RemplirChoixCote(TCoteConversion& ACote, const TCoteConversion& AAutre) {
  const int32_t total = static_cast<int32_t>(FParametresDepart.SequencesParJour) + AAutre.Signe();
  const int32_t maximum = NombreMaxSequencesPourDuree();
  const QSignalBlocker blocage(ACote.Choix);
  ACote.Choix->clear();
  for (int32_t k = 0; k <= NombreMaxSequences; ++k) {
    const int32_t resultat = ACote.EnAjout ? total + k : total - k;
    // The number is kept as item data because the list may not start at 0: removing from 14 with a
    // maximum of 12 starts at 2, so the index would not give the number.
    if (resultat >= NombreMinSequences && resultat <= maximum) ACote.Choix->addItem(LibelleNombreSequences(k), k);
  }
  const int32_t indice = ACote.Choix->findData(ACote.Nombre);
  if (indice >= 0) ACote.Choix->setCurrentIndex(indice);
}

void TFicheConfigurationGrilleHoraire::ActualiserConversion() {
  // Each list depends on the number held for the other end, not on the other list, so either can
  // be filled first. The total comes last because it reads the selection of CBSequences.
  RemplirChoixCote(FDebut, FFin);
  RemplirChoixCote(FFin, FDebut);
  RemplirNombresSequences(false);
  AfficherDureeTotale();
}

void TFicheConfigurationGrilleHoraire::ChoixCoteChange(TCoteConversion& ACote, TCoteConversion& AAutre) {
  ACote.Nombre = ACote.Choix->currentData().toInt();
  const int32_t resultat = NombreSequencesConverti();
  // A choice that would take the day out of its limits counts as zero for this end.
  if (resultat < NombreMinSequences || resultat > NombreMaxSequencesPourDuree()) ACote.Nombre = 0;
  RemplirChoixCote(ACote, AAutre);
  RemplirNombresSequences(false);
  // Comes after ACote.Nombre is settled, since the range of the other end is computed from it.
  RemplirChoixCote(AAutre, ACote);
  AfficherDureeTotale();
}

void TFicheConfigurationGrilleHoraire::CBSequencesDebutChange() { ChoixCoteChange(FDebut, FFin); }
void TFicheConfigurationGrilleHoraire::CBSequencesFinChange() { ChoixCoteChange(FFin, FDebut); }

// Tries the new direction before keeping it. With sequences of 120 minutes, 10 received and 3
// removed at this end, switching to adding would give 13, more than the 12 that fit in a day: the
// message is shown and the removal stays.
void TFicheConfigurationGrilleHoraire::AjouterEnleverCoteClick(TCoteConversion& ACote, TCoteConversion& AAutre) {
  const bool enAjout = ACote.Ajouter->Checked();
  const int32_t resultat = static_cast<int32_t>(FParametresDepart.SequencesParJour) + AAutre.Signe() +
                           (enAjout ? ACote.Nombre : -ACote.Nombre);
  QString message;
  // The order picks the message: a day over 24 hours is reported before the fixed maximum, even
  // when both are exceeded.
  if (RapportDurees(1.0, FParametres.DureeSequence) < resultat)
    message = Fiche_ConfigurationGrilleHoraire_RS_JourneePlusDe24h.Texte();
  else if (resultat > NombreMaxSequences)
    message = Format(Fiche_ConfigurationGrilleHoraire_RS_PlusDeSequences_D, {NombreMaxSequences});
  else if (resultat < NombreMinSequences)
    message = Format(Fiche_ConfigurationGrilleHoraire_RS_MoinsDeSequences_D, {NombreMinSequences});
  if (!message.isEmpty()) {
    MessageAlerteAvecTitre(message, Format(enAjout ? Fiche_ConfigurationGrilleHoraire_RS_AjoutImpossible_D
                                                   : Fiche_ConfigurationGrilleHoraire_RS_SuppressionImpossible_D,
                                           {ACote.Nombre}));
    // EnAjout still holds the earlier direction, so the two buttons go back to it.
    ACote.Ajouter->SetCheckedSansEvenement(ACote.EnAjout);
    ACote.Enlever->SetCheckedSansEvenement(!ACote.EnAjout);
    return;
  }
  ACote.EnAjout = enAjout;
  ActualiserConversion();
}

void TFicheConfigurationGrilleHoraire::OnRBAjouterEnleverDebutClick() { AjouterEnleverCoteClick(FDebut, FFin); }
void TFicheConfigurationGrilleHoraire::OnRBAjouterEnleverFinClick() { AjouterEnleverCoteClick(FFin, FDebut); }

// Asks up to two questions and answers false as soon as one is refused, which keeps the form open.
// The first is about a changed sequence length, the second about modifications that a change of
// cycle would remove.
bool TFicheConfigurationGrilleHoraire::ConfirmerConversion() {
  if (FParametres.DureeSequence != FParametresDepart.DureeSequence) {
    // Two choices in one box: the first (kept number of sequences) is proposed.
    const int32_t reponse = MessageSimple(
        true,
        Fiche_ConfigurationGrilleHoraire_RS_ConserverDureeCours.Texte() + u'\n' +
            Fiche_ConfigurationGrilleHoraire_RS_ConserverSequence.Texte() + u'\n' +
            Fiche_ConfigurationGrilleHoraire_RS_ConserverDuree.Texte(),
        QString(), TypeGenreMessageSimple::gmsConfirmation,
        TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOui, TypeBoutonMessageSimple::bmsNon,
                                 TypeBoutonMessageSimple::bmsAnnuler},
        nullptr, false, true, 0, {});
    // Yes keeps the number of sequences and No keeps the duration; another answer abandons the
    // validation.
    if (reponse != mrYes && reponse != mrNo) return false;
    FConserverSequences = reponse == mrYes;
  }
  // Without FAvecAmenagements the second question does not arise, however much the cycle changed.
  if (!FAvecAmenagements) return true;
  const TypeModeGrillesOrq mode = ModeCycleChoisi();
  const bool departCycle = FParametresDepart.GrillesOrqEnCycle != TMG_CycleHebdomadaire;
  bool change = mode != FParametresDepart.GrillesOrqEnCycle;
  // With the same custom mode as before, the length and the working days may still differ. A grid
  // that was weekly and stays weekly is not compared further.
  if (!change && departCycle) {
    const uint32_t longueur = static_cast<uint32_t>(ComboNBJoursCycles->currentIndex() + LongueurMinCycle);
    change = longueur != FParametresDepart.NbJoursOuvresParcycle;
    // Compared weekday by weekday, whatever the first day.
    for (int32_t jour = 1; jour <= 7 && !change; ++jour) {
      // Turns a weekday into its entry in each table. Tuesday (3) is at (3 - 2 + 7) % 7 = 1 when
      // the week starts on Monday and at (3 - 1 + 7) % 7 = 2 when it starts on Sunday; adding 7
      // keeps the remainder from being negative.
      const int32_t avant = (jour - static_cast<int32_t>(FParametresDepart.PremierJourSemaine) + 7) % 7;
      const int32_t apres = (jour - static_cast<int32_t>(FParametres.PremierJourSemaine) + 7) % 7;
      change = FParametresDepart.JoursOuvres[static_cast<size_t>(avant)] !=
               FParametres.JoursOuvres[static_cast<size_t>(apres)];
    }
  }
  if (!change) return true;
  // The text follows the starting mode, since the modifications at stake were made under it.
  return MessageConfirmation(Fiche_ConfigurationGrilleHoraire_RS_ConfirmerConversion.Texte(),
                             departCycle ? Fiche_ConfigurationGrilleHoraire_RS_SuppressionModifsCycle.Texte()
                                         : Fiche_ConfigurationGrilleHoraire_RS_SuppressionModifsSemaine.Texte()) ==
         mrYes;
}

bool TFicheConfigurationGrilleHoraire::Valider() {
  if (FConversion && !ConfirmerConversion()) return false;
  // The splits, the cycle and the number of sequences are read from the controls here; the first
  // day, the working days and the duration are already in FParametres.
  FParametres.PlacesParSequence = static_cast<uint32_t>(PlacesCochees());
  FParametres.GrillesOrqEnCycle = ModeCycleChoisi();
  FParametres.NbJoursOuvresParcycle = static_cast<uint32_t>(ComboNBJoursCycles->currentIndex() + LongueurMinCycle);
  // An empty list leaves the received number in place.
  if (CBSequences->currentIndex() >= 0) FParametres.SequencesParJour = static_cast<uint32_t>(NombreSequencesChoisi());
  // The handlers keep the first day working, but the received settings may come without a working
  // day, and nothing forces one until the user picks a first day.
  if (std::none_of(FParametres.JoursOuvres.begin(), FParametres.JoursOuvres.end(), [](bool j) { return j; })) {
    // A refused validation is a failure: it shows in an alert box, not an information box.
    MessageAlerte(Fiche_ConfigurationGrilleHoraire_RS_AuMoinsUnJourOuvre.Texte());
    return false;
  }
  return true;
}

void TFicheConfigurationGrilleHoraire::OKBtnClick() {
  if (Valider()) Fermer(mrOk);
}

bool ParametrerGrilleHoraire(TypeParametresGrilleNouvelleBase& AParametres, QWidget* AOwner) {
  // The owner may free the form while it is shown; the pointer then becomes null, ShowModal
  // answers mrCancel and the delete does nothing.
  QPointer<TFicheConfigurationGrilleHoraire> fiche = new TFicheConfigurationGrilleHoraire(AOwner);
  // Neither a conversion nor the primary edition, so validating from here does not go through
  // ConfirmerConversion.
  fiche->Initialiser(false, false, AParametres, false);
  fiche->PreparerAffichage();
  const bool valide = fiche->ShowModal() == mrOk && fiche;
  if (fiche) AParametres = fiche->Parametres();
  delete fiche;
  return valide;
}
