#pragma once
// The generation, by a server, of the hosting files of its database: beside the base, one file per kind of
// attached element, for the hosting number given to the school. The server side implements the treatment; the
// console's form asks for the number and the folder.

#include "Objets/Progression.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <array>
#include <cstdint>

enum class TypeGenreFichierHebergement : uint8_t {
  GFH_Photos,
  GFH_ArchivesCourriers,
  GFH_DocumentsJoints,
  GFH_DocumentsJointsEtablissement,
  GFH_DocumentsJointsEleves,
};
inline constexpr int NombreGenresFichierHebergement = 5;

struct TypeDetailFichierGenereH {
  QString NomFichier;
  int32_t NombreElements = 0;
};
// Indexed by TypeGenreFichierHebergement.
using TArrayDetailFichierGenereH = std::array<TypeDetailFichierGenereH, NombreGenresFichierHebergement>;

enum class TypeStatutRetourGeneration : uint8_t { SRG_OK, SRG_FichiersExistants };

struct ITraitementGenerationFichiersHebergement : IInterface {
  ORQ_INTERFACE(ITraitementGenerationFichiersHebergement, IInterface, "{DE1C0AB2-D684-47FF-A9CF-69329C43C3D9}")
  // The full path of the server's database file.
  virtual QString GetCheminBase() = 0;
  // Creates, on the machine of the base, the folder AChemin when it does not exist yet.
  virtual void CreerDossier(const QString& AChemin) = 0;
  // Has the files generated in the folder AChemin of the server's machine; SRG_FichiersExistants (nothing
  // written) when some exist and AEcraseFichiersExistants is false.
  virtual TypeStatutRetourGeneration Generer(const QString& AChemin, const QString& ANumeroHebergement,
                                             bool AEcraseFichiersExistants, const IPtr<IProgression>& AProgression,
                                             TArrayDetailFichierGenereH& ADetails) = 0;
};
