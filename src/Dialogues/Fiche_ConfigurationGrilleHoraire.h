/*
 * Lets the user set up a timetable grid in one modal form built around a single record,
 * FParametres. Initialiser receives the record and the mode, PreparerAffichage fills the controls,
 * the handlers answer the user's changes, and Valider tells whether the form may close; Parametres
 * gives the record back. The strip of days keeps no days of its own and reaches the form through a
 * pointer and a friend declaration. In conversion mode two TCoteConversion values, one for each
 * end of the day, carry what is added or removed.
 */
#pragma once
// The timetable grid of a new database: the first day of the week and the working days, the number of sequences
// in a day and the duration of one, how finely a sequence is divided into places, and the cycle (one week or a
// custom number of working days). In conversion mode the same form changes the grid of an existing base: the
// sequences are then added or removed at the start or the end of the day. Main thread only.

#include "Dialogues/Saisies/FicheBvk_EditerDuree.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Texte/Options/ParametresGrilleNouvelleBase.h"

#include <QWidget>
#include <array>

// The strip below stores a pointer to the form before the form is defined, and the form in turn
// points to the strip, so this name must come first.
class TFicheConfigurationGrilleHoraire;
// The controls are used here through pointers, for which these names are enough; a source file
// that calls a control's methods has to include its header.
class TQzButton;
class TQzCheckBox;
class TQzComboBox;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;

// The capitals that end a text's name give its arguments in order: _D is one number, _SS two
// strings, _DS a number then a string. Changing a placeholder therefore means changing the name
// and the calls that fill it. In the text ending in _DD the placeholders are indexed: 0 is the
// number of places, 1 the minutes of a course, so a 60-minute sequence cut in 12 takes 12 and 5.
// Where a text is split over several literals the compiler joins them as they stand, so the space
// closing a piece must stay.
ORQ_TEXTE(BvkGlossaireGrilleHoraire_RS_NombreDeSequences, "Nombre de séquences :")
ORQ_TEXTE(BvkGlossaireGrilleHoraire_RS_DureeDUneSequence, "Durée d'une séquence :")
ORQ_TEXTE(BvkGlossaireGrilleHoraire_RS_DureeTotaleDUneJournee, "Durée totale d'une journée :")
ORQ_TEXTE(BvkGlossaireGrilleHoraire_RS_DureeDeChaquePasHoraire, "Durée de chaque pas horaire :")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Aucun, "Aucun")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_En2, "en 2")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_En3, "en 3")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_En4, "en 4")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_En6, "en 6")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_En12, "en 12")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Annuler, "Annuler")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Valider, "Valider")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PasHoraireInfo1,
          "Le découpage des séquences permet de créer des cours en demi-heure, quart d'heure...")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_SequencesInfo2,
          "10 séquences de 60 minutes correspondent à une journée se déroulant entre 8h00 et 18h00.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresInfo1,
          "Votre semaine peut comporter de 1 à 7 jours que vous enlevez ou remettez d'un clic. Les jours en gris ne "
          "seront pas pris en compte dans la base.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Titre, "Paramétrage de la grille horaire")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_TitreConversion, "Convertir la grille horaire de la base")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PremierJourTitre, "Choisissez le premier jour de la semaine")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PremierJourTitreConversion, "Modifiez le premier jour de la semaine")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresTitre, "Choisissez vos jours ouvrés (en blanc)")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_JoursOuvresTitreConversion, "Modifiez vos jours ouvrés (en blanc)")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_SequencesTitre, "Découpage d'une journée")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PasHoraireTitre, "Découpage d'une séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_TitreEditionDuree, "Modifier la durée d'une séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_InviteEditionDuree, "Durée d'une séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_DureeServices,
          "La durée des séquences est utilisée pour le calcul des heures de services des professeurs.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConservezDureeDefaut,
          "Conservez la durée par défaut de 60 min si une séquence correspond à une heure de service pour vos "
          "professeurs.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ImpactServices,
          "En modifiant cette durée, vous impacterez la durée de leurs services.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PersonnaliserLibelles,
          "Vous pourrez personnaliser la durée réelle des cours (par exemple 55 min) en modifiant les libellés "
          "horaires une fois la base créée (depuis le menu Paramètres).")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_HintEditerDuree, "Modifier la durée définie pour une séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_DefinitionCycle, "Définition du cycle")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_CycleSemaine_SS, "Cycle d'une semaine (du %s au %s)")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_CyclePersonnalise, "Cycle personnalisé")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_MasquerFeries, "Ignorer les vacances et jours fériés dans les cycles")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_JoursOuvres, "jours ouvrés")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ValeurUnite_DS, "%d %s")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ZeroSequence, "0 séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_UneSequence_D, "%d séquence")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Sequences_D, "%d séquences")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_DecoupageComplexe_DD,
          "Le découpage en %0:d complexifie le calcul de l'emploi du temps, ne l'utilisez que si vous devez gérer "
          "des cours en %1:d minutes")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConfirmerDuree,
          "Confirmez-vous la modification de la durée d'une séquence ?")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_AttentionSTSWEB,
          "Attention, une durée différente de 60 min pourrait fausser ou bloquer le retour vers STSWEB")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_InfoDureeSequence,
          "La durée d'une séquence sert au calcul des services des professeurs.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_AuMoinsUnJourOuvre, "Il faut au moins un jour ouvré.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Ajouter, "Ajouter")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_Enlever, "Enlever")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_EnDebutDeJournee, "en début de journée")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_EnFinDeJournee, "en fin de journée")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_JourneePlusDe24h,
          "Les paramètres souhaités sont impossibles car ils induisent une journée de plus de 24h00 (nombre de "
          "séquence x durée d'une séquence).")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_PlusDeSequences_D,
          "Les paramètres définis sont impossibles car ils induisent une journée de plus de %d séquences.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_MoinsDeSequences_D,
          "Les paramètres définis sont impossibles car ils induisent une journée de moins de %d séquences.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_AjoutImpossible_D, "Ajout de %d séquences impossible")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_SuppressionImpossible_D, "Suppression de %d séquences impossible")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConserverDureeCours, "Conserver la durée des cours...")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConserverSequence, "... en nombre de séquences.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConserverDuree, "... en nombre d'heures.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_ConfirmerConversion, "Confirmez-vous la conversion de la grille horaire ?")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_SuppressionModifsCycle,
          "Les modifications de l'emploi du temps par cycle vont être supprimées.")
ORQ_TEXTE(Fiche_ConfigurationGrilleHoraire_RS_SuppressionModifsSemaine,
          "Les modifications de l'emploi du temps à la semaine vont être supprimées.")

inline constexpr int32_t NombreMinSequences = 2;
// Caps the count whatever the duration, beside the limit of 24 hours a day stated in the texts. At
// 60 minutes the two meet, 24 x 60 = 1440 minutes. At 90 minutes the day is full sooner, with 1440
// / 90 = 16 sequences; at 30 minutes 48 would fit in the day, and this cap is the tighter one.
inline constexpr int32_t NombreMaxSequences = 24;
// The two bounds of a custom cycle, counted in working days and not in calendar days: with five
// working days a week, a cycle of 10 spans two weeks.
inline constexpr int32_t LongueurMinCycle = 3;
inline constexpr int32_t LongueurMaxCycle = 21;

// "0 séquence", " 1 séquence", " 9 séquences", "10 séquences": one-digit numbers line up with two-digit ones.
QString LibelleNombreSequences(int32_t ANombre);

// The strip of the seven days of the week from the first day: a working day on white, the others on grey. A click
// switches a day, except the first one.
class TListeJoursOuvres : public QWidget {
 public:
  // Width of one day's cell in widget units; seven cells side by side take 7 x 49 = 343.
  static constexpr int32_t LargeurColonne = 49;
  // The form is passed apart from the parent because the strip may sit in a panel of the form. The
  // parent follows Qt's ownership rules, while AFiche is a plain pointer that must stay valid as
  // long as the strip can paint or be clicked.
  TListeJoursOuvres(TFicheConfigurationGrilleHoraire* AFiche, QWidget* AParent);
  QRect RectCellule(int32_t AIndice) const;
  QSize sizeHint() const override;

 protected:
  // Qt calls this when the strip needs drawing. A change of days or of the first day in the form's
  // record does not repaint the strip by itself: call update() on it.
  void paintEvent(QPaintEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;

 private:
  // The strip's one field, not owned. With no copy of the days here, the form's record is the
  // single source and the two can't drift apart.
  TFicheConfigurationGrilleHoraire* FFiche;
};

// Neither this class nor the strip carries Q_OBJECT, so they can't declare signals or old-style
// slots of their own. The handlers are ordinary methods, to be connected by member pointer or
// lambda, or called directly.
class TFicheConfigurationGrilleHoraire : public TFicheModaleSkin {
 public:
  explicit TFicheConfigurationGrilleHoraire(QWidget* AOwner = nullptr);

  // Call it before PreparerAffichage, which fills the controls from the record and depends on the
  // mode chosen here. The record comes in by const reference, so the caller's own is not changed
  // through this call.
  void Initialiser(bool AConversion, bool AAvecAmenagements, const TypeParametresGrilleNouvelleBase& AParametres,
                   bool APrimaire);
  // Fills every control from the record; run before the form shows.
  void PreparerAffichage();
  // Gives a reference into the form, valid while the form lives and following later changes; copy
  // the record to keep it longer. Having it does not mean that the user validated, since
  // ParametrerGrilleHoraire hands it over after a cancel too.
  const TypeParametresGrilleNouvelleBase& Parametres() const { return FParametres; }
  // Unlike Parametres, this reference is writable: a change made through it goes straight into the
  // form's own FParamsEditDuree.
  TypeParamsEditDuree& ParamsEditDuree() { return FParamsEditDuree; }
  // In conversion mode, whether the courses keep their number of sequences (else their number of hours).
  bool ConserverEnNombreDeSequences() const { return FConserverSequences; }

  // Handlers, named after their control.
  void CBPremierJourChange();
  void ListeJoursOuvresClic(int32_t AIndice);
  void RBCycleClcick();
  void CBSequencesChange();
  void RBUnePlaceClick();
  void BtnEditerDureeSequenceClick();
  // The two ends of the day have separate handlers for their lists and for their radio buttons,
  // while the private methods they can share take the side as a TCoteConversion argument.
  void CBSequencesDebutChange();
  void CBSequencesFinChange();
  void OnRBAjouterEnleverDebutClick();
  void OnRBAjouterEnleverFinClick();
  // True when the record is complete and the form may close.
  bool Valider();
  void OKBtnClick();

  // What the controls show.
  int32_t NombreMaxSequencesPourDuree() const;
  // Reads the choice from the controls and not from the record, so the controls must exist and be
  // filled first; the same goes for PlacesCochees.
  int32_t NombreSequencesChoisi() const;
  int32_t PlacesCochees() const;
  int32_t MinutesSequence() const;
  QString CycleSemaine() const;

  // The controls are null until created. They are plain pointers, which the form's implicit
  // destructor does not delete: a control added here needs a Qt parent to be freed with the form.
  TQzSkinPanel* PanelBouton = nullptr;
  TQzFlatBoutonImage* BtnFicheAide = nullptr;
  TQzButton* OKBtn = nullptr;
  TQzButton* CancelBtn = nullptr;
  TQzSkinPanel* PanelParametres = nullptr;
  TQzSkinPanel* PanelPremierJour = nullptr;
  TQzLabel* LabelPremierJourTitre = nullptr;
  TQzComboBox* CBPremierJour = nullptr;
  TQzSkinPanel* PanelSequences = nullptr;
  TQzLabel* LabelSequencesTitre = nullptr;
  TQzLabel* LabelSequencesInfo1 = nullptr;
  TQzLabel* LabelSequencesInfo2 = nullptr;
  TQzLabel* LabelNombreSequence = nullptr;
  TQzComboBox* CBSequences = nullptr;
  QWidget* GridPanelSequencesDebutFin = nullptr;
  TQzRadioButton* RBAjouterDebut = nullptr;
  TQzRadioButton* RBEnleverDebut = nullptr;
  TQzComboBox* CBSequencesDebut = nullptr;
  TQzRadioButton* RBAjouterFin = nullptr;
  TQzRadioButton* RBEnleverFin = nullptr;
  TQzComboBox* CBSequencesFin = nullptr;
  TQzLabel* LabelDureeSequence = nullptr;
  TQzLabel* LabelDureeSequence_Valeur = nullptr;
  TQzFlatBoutonImage* BtnEditerDureeSequence = nullptr;
  TQzLabel* LabelDureeTotale = nullptr;
  TQzLabel* LabelCalculDureeTotale = nullptr;
  TQzSkinPanel* PanelPasHoraire = nullptr;
  TQzLabel* LabelPasHoraireTitre = nullptr;
  TQzLabel* LabelPasHoraireInfo1 = nullptr;
  TQzLabel* LabelPasHoraireInfo2 = nullptr;
  // Six choices, for 1, 2, 3, 4, 6 or 12 places in a sequence. On 60 minutes they give places of
  // 60, 30, 20, 15, 10 and 5 minutes. A new choice needs a button here, a text above and a larger
  // array in BoutonsPlaces.
  TQzRadioButton* RBUnePlace = nullptr;
  TQzRadioButton* RB2Places = nullptr;
  TQzRadioButton* RB3Places = nullptr;
  TQzRadioButton* RB4Places = nullptr;
  TQzRadioButton* RB6Places = nullptr;
  TQzRadioButton* RB12Places = nullptr;
  TQzLabel* LabelDureePasHoraire = nullptr;
  TQzLabel* LabelCalculDureePasHoraire = nullptr;
  TQzSkinPanel* PanelJoursOuvres = nullptr;
  TQzLabel* LabelJoursOuvresTitre = nullptr;
  TQzLabel* LabelJoursOuvresInfo1 = nullptr;
  TListeJoursOuvres* ListeJoursOuvres = nullptr;
  TQzSkinPanel* PanelCycle = nullptr;
  TQzLabel* LabelCycle = nullptr;
  TQzRadioButton* RBCycleDUneSemaine = nullptr;
  TQzRadioButton* RBCyclePersonnalise = nullptr;
  TQzComboBox* ComboNBJoursCycles = nullptr;
  TQzLabel* LabelJoursOuvres = nullptr;
  TQzCheckBox* CBMasquerFeries = nullptr;

 private:
  // Lets the strip read the private record when it draws the days, without opening the record to
  // other classes.
  friend class TListeJoursOuvres;
  // One end of the day in conversion mode: its three controls and the change chosen with them.
  // Grouping them lets the same methods serve the start and the end.
  struct TCoteConversion {
    TQzRadioButton* Ajouter = nullptr;
    TQzRadioButton* Enlever = nullptr;
    TQzComboBox* Choix = nullptr;
    // How many sequences to add or remove, without a sign; the direction is held by EnAjout.
    // Storing a negative number here would reverse the meaning of Signe.
    int32_t Nombre = 0;
    bool EnAjout = true;
    // Joins number and direction in one signed value, so that the two ends can be summed. Adding 2
    // at the start and removing 1 at the end gives +2 and -1: a day of 10 sequences becomes 11. A
    // number of 0 gives 0 in either direction.
    int32_t Signe() const { return EnAjout ? Nombre : -Nombre; }
  };

  void CreerControles();
  void RemplirPremierJour();
  void RemplirJoursCycle();
  // The flag separates a first filling, where the record's number is to be selected, from a later
  // refresh, where the user's choice matters; FNombreChoisi keeps that choice while the list is
  // rebuilt.
  void ActualiserSequences(bool ASelectionnerNombreParametres);
  void RemplirNombresSequences(bool ASelectionnerNombreParametres);
  void AfficherDureeTotale();
  void ActualiserDecoupages();
  void AfficherPasHoraire();
  void AfficherInfoDureeSequence();
  void PreparerEditionDuree();
  void AjusterHauteurs();
  TypeModeGrillesOrq ModeCycleChoisi() const;
  // Returned by value, the array copies the pointers and not the buttons. It must be asked for
  // after the controls are created, or it holds nulls.
  std::array<TQzRadioButton*, 6> BoutonsPlaces() const;
  // Conversion.
  int32_t NombreSequencesConverti() const;
  // The other side is passed because both ends draw on one total, which has to stay between
  // NombreMinSequences and NombreMaxSequences: with 23 sequences, adding 1 at the start leaves
  // nothing to add at the end. It is const here, so filling one side's list can't alter the
  // other's state.
  void RemplirChoixCote(TCoteConversion& ACote, const TCoteConversion& AAutre);
  // Here the other side is not const, as a new choice at one end can change what remains possible
  // at the other.
  void ChoixCoteChange(TCoteConversion& ACote, TCoteConversion& AAutre);
  void AjouterEnleverCoteClick(TCoteConversion& ACote, TCoteConversion& AAutre);
  void ActualiserConversion();
  bool ConfirmerConversion();

  // Held by value, as is FParametresDepart: editing one record leaves the other, and the one given
  // to Initialiser, as they were.
  TypeParametresGrilleNouvelleBase FParametres;
  TypeParametresGrilleNouvelleBase FParametresDepart;
  TypeParamsEditDuree FParamsEditDuree;
  bool FConversion = false;
  bool FAvecAmenagements = false;
  bool FPrimaire = false;
  // Matters when the duration of a sequence changes. Take a course of 2 sequences of 60 minutes
  // and a new duration of 30: kept in sequences it still has 2 but lasts 1 hour, kept in hours it
  // still lasts 2 hours and takes 4 sequences.
  bool FConserverSequences = true;
  // The number of sequences chosen before a refresh of the list.
  int32_t FNombreChoisi = 0;
  // Both sides start in adding mode with a number of 0, so their signed values are 0 and the
  // length of the day is unchanged until the user chooses. Their control pointers are null at
  // first and must be set before a method uses the side.
  TCoteConversion FDebut;
  TCoteConversion FFin;
};

// The grid of a new base: true when the user validated; the record takes the form's in every case.
bool ParametrerGrilleHoraire(TypeParametresGrilleNouvelleBase& AParametres, QWidget* AOwner = nullptr);
