#pragma once
// The timetable grid of a new database, from the defaults of its country and product.

#include "Objets/PaysDistribution.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"
#include "Texte/Dates/Duree.h"

#include <QString>
#include <array>
#include <cstdint>

// A day of the working week, 0 for Monday; the working days are one Boolean per day.
using TypeIndiceJoursOuvres = uint8_t;
using TypeJoursOuvres = std::array<bool, 7>;

enum TypeModeGrillesOrq : uint8_t { TMG_CycleHebdomadaire, TMG_CycleAvecferies, TMG_CycleSansFeries };
ORQ_ENUM(TypeModeGrillesOrq, TMG_CycleHebdomadaire, TMG_CycleAvecferies, TMG_CycleSansFeries)

struct TypeParametresGrilleNouvelleBase {
  TypeJoursOuvres JoursOuvres = {};
  // 1 for Sunday, 2 for Monday.
  uint32_t PremierJourSemaine = 0;
  uint32_t PlacesParSequence = 0;
  uint32_t SequencesParJour = 0;
  TypeDuree DureeSequence = 0;
  TypeModeGrillesOrq GrillesOrqEnCycle = TMG_CycleHebdomadaire;
  uint32_t NbJoursOuvresParcycle = 0;
  int32_t SeuilFeriesAMasquer = 0;
};
ORQ_RECORD(TypeParametresGrilleNouvelleBase, ORQ_CHAMP(JoursOuvres), ORQ_CHAMP(PremierJourSemaine),
           ORQ_CHAMP(PlacesParSequence), ORQ_CHAMP(SequencesParJour), ORQ_CHAMP(DureeSequence),
           ORQ_CHAMP(GrillesOrqEnCycle), ORQ_CHAMP(NbJoursOuvresParcycle), ORQ_CHAMP(SeuilFeriesAMasquer))

// The grid of a database as shown to the user.
struct TypeInfoParametresGrille {
  QString JoursOuvres;
  QString PremierJourSemaine;
  uint32_t PlacesParSequence = 0;
  uint32_t SequencesParJour = 0;
  TypeDuree DureeSequence = 0;
  TypeModeGrillesOrq GrillesOrqEnCycle = TMG_CycleHebdomadaire;
  uint32_t NbJoursOuvresParCycle = 0;
  int32_t SeuilFeriesAMasquer = 0;
  QString StrDureePasHoraire;
};
ORQ_RECORD(TypeInfoParametresGrille, ORQ_CHAMP(JoursOuvres), ORQ_CHAMP(PremierJourSemaine),
           ORQ_CHAMP(PlacesParSequence), ORQ_CHAMP(SequencesParJour), ORQ_CHAMP(DureeSequence),
           ORQ_CHAMP(GrillesOrqEnCycle), ORQ_CHAMP(NbJoursOuvresParCycle), ORQ_CHAMP(SeuilFeriesAMasquer),
           ORQ_CHAMP(StrDureePasHoraire))

// Sequences and places of the country, one-hour sequences, weeks from Monday, weekly grids; six working days
// from Monday, or for the primary edition five without Wednesday.
TypeParametresGrilleNouvelleBase ParametresGrilleNouvelleBase(TypePaysDistribution pays, TypeProduitTalmeo produit);
