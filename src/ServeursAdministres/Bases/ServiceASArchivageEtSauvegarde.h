#pragma once
// The remote service of a data server that holds its archive and backup settings: archives made at a time of day
// or when the base is opened, kept in a folder, and backups made several times a day in another folder. Its GUID,
// the order of its methods and the fields of its records belong to the remote-call protocol.

#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>
#include <cstdint>

// When the archives are made.
enum TypeOptionArchivage : uint8_t { oaAChaqueOuverture, oaQuotidien, oaAPremiereOuverture };
ORQ_ENUM(TypeOptionArchivage, oaAChaqueOuverture, oaQuotidien, oaAPremiereOuverture)
using TypeOptionsArchivage = EnumSet<TypeOptionArchivage>;

struct TypeParametresArchivage {
  bool ArchivageActif = false;
  TypeOptionsArchivage OptionsArchivage;
  TDateTime HeureArchivage = 0;
  int32_t NombreArchivesMax = 0;
  QString RepertoireArchivage;  // on the server's machine
  TDateTime DateProchainArchivage = 0;
  bool AvecPhoto = false;
  bool AvecDocJoint = false;
  bool AvecLettreEnvoyee = false;

  friend bool operator==(const TypeParametresArchivage&, const TypeParametresArchivage&) = default;
};
ORQ_RECORD(TypeParametresArchivage, ORQ_CHAMP(ArchivageActif), ORQ_CHAMP(OptionsArchivage),
           ORQ_CHAMP_TYPE(HeureArchivage, &TypeInfoTDateTime), ORQ_CHAMP(NombreArchivesMax),
           ORQ_CHAMP(RepertoireArchivage), ORQ_CHAMP_TYPE(DateProchainArchivage, &TypeInfoTDateTime),
           ORQ_CHAMP(AvecPhoto), ORQ_CHAMP(AvecDocJoint), ORQ_CHAMP(AvecLettreEnvoyee))

struct TypeParametresSauvegarde {
  bool SauvegardeActive = false;
  int32_t FrequenceSauvegarde = 0;  // backups a day
  QString RepertoireSauvegarde;     // on the server's machine
  int32_t CompteurDerniereSauvegarde = 0;
  TDateTime DateDerniereSauvegarde = 0;

  friend bool operator==(const TypeParametresSauvegarde&, const TypeParametresSauvegarde&) = default;
};
ORQ_RECORD(TypeParametresSauvegarde, ORQ_CHAMP(SauvegardeActive), ORQ_CHAMP(FrequenceSauvegarde),
           ORQ_CHAMP(RepertoireSauvegarde), ORQ_CHAMP(CompteurDerniereSauvegarde),
           ORQ_CHAMP_TYPE(DateDerniereSauvegarde, &TypeInfoTDateTime))

ORQ_INTERFACE_INVOCABLE(IServiceASArchivageEtSauvegarde, IInterface, "{480B501E-4896-46EC-8E40-656196ED1BA8}",
                        (void, GetInfos, (TypeParametresArchivage&, AParametresArchivage, out),
                         (TypeParametresSauvegarde&, AParametresSauvegarde, out),
                         (bool&, AContexteSAVBaseClient, out)),
                        (QString, VerifierRepertoireArchivage),
                        (QString, VerifierRepertoireSauvegarde),
                        (bool, RepertoireArchivageOK),
                        (bool, RepertoireSauvegardeOK),
                        (void, Initialiser, (bool, ARAJDateArchivage)),
                        (void, InitialiserArchivage, (bool, ARAJDateArchivage)),
                        (void, InitialiserSauvegarde),
                        (void, ModifierParametresArchivage, (const TypeParametresArchivage&, AParametres)),
                        (void, ModifierParametresSauvegarde, (const TypeParametresSauvegarde&, AParametres)),
                        (void, SauvegarderManuellement),
                        (void, ArchiverManuellement),
                        (void, LancerArchivageSpecial))
