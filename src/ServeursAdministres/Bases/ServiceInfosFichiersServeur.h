#pragma once
// The remote services of a server about the files on its own machine (whether a file or a folder exists, its
// date and size, the program and the base in memory) and, for a data server of the product family, putting
// another base in service in place of the current one. Their GUIDs, the order of their methods and their sets
// belong to the remote-call protocol; the second service extends the first.

#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"
#include "Texte/Options/ParametresGrilleNouvelleBase.h"

#include <QString>
#include <cstdint>

// What ExisteRepertoireOuFichier checks.
enum TypeExisteAVerifier : uint8_t {
  eTAV_NomFichierComplet,
  eTAV_ExisteRepertoire,
  eTAV_ExisteFichier,
  eTAV_Local,
  eTAV_UNCOuLocalSiEnServiceWindows,
  eTAV_DroitReelDEcrire,
  eTAV_CreerRepertoire
};
ORQ_ENUM(TypeExisteAVerifier, eTAV_NomFichierComplet, eTAV_ExisteRepertoire, eTAV_ExisteFichier, eTAV_Local,
         eTAV_UNCOuLocalSiEnServiceWindows, eTAV_DroitReelDEcrire, eTAV_CreerRepertoire)
using TypesExisteAVerifier = EnumSet<TypeExisteAVerifier>;

// What it found wrong; empty when everything checked holds.
enum TypeExisteCptr : uint8_t {
  eTEC_NomRepertoireVide,
  eTEC_RepertoireNotExiste,
  eTEC_FichierNotExiste,
  eTEC_NotLocal,
  eTEC_PasDroitEcriture,
  eTEC_ErreurLorsDuTraitement
};
ORQ_ENUM(TypeExisteCptr, eTEC_NomRepertoireVide, eTEC_RepertoireNotExiste, eTEC_FichierNotExiste, eTEC_NotLocal,
         eTEC_PasDroitEcriture, eTEC_ErreurLorsDuTraitement)
using TypesExisteCptr = EnumSet<TypeExisteCptr>;

// What the server does with the current base before replacing it.
enum TypeActionAFaireAvant : uint8_t { eAAFA_Sauvegarde, eAAFA_Archivage, eAAFA_Direct };
ORQ_ENUM(TypeActionAFaireAvant, eAAFA_Sauvegarde, eAAFA_Archivage, eAAFA_Direct)
using TypesActionAFaireAvant = EnumSet<TypeActionAFaireAvant>;

ORQ_INTERFACE_INVOCABLE(IServiceInfosFichiersServeurCP, IInterface, "{5757417F-DD1F-46BC-8DB4-4FF1BF08EE0B}",
                        (void, ExisteRepertoireOuFichier, (const TypesExisteAVerifier&, AVerifier),
                         (const QString&, ANomFichierCompletOuRepertoire), (TypesExisteCptr&, ACptr, out)),
                        (void, SupprimerFichier, (const QString&, ANomFichierComplet)),
                        (bool, DateHeureDerniereModifFichier, (const QString&, ANomFichierComplet),
                         (TDateTime&, ADateHeure, out, date)),
                        (bool, TailleFichier, (const QString&, ANomFichierComplet), (int64_t&, ATaille, out)),
                        (QString, NomExecutable),
                        (QString, NomCompletBaseEnMemoire),
                        (bool, ChangerDeSnapshotEnService, (const QString&, AIdentifiantSnapshot),
                         (bool, AReactiverServeur), (bool, ACreerSnapshotAvantMiseEnService)))

ORQ_INTERFACE_INVOCABLE(IServiceInfosFichiersServeur, IServiceInfosFichiersServeurCP,
                        "{D9F72DC9-5A8C-4BFE-BA5F-0248821AC850}",
                        (void, ChangerBaseServeurEnService, (const QString&, ANomFichierCompletACharger),
                         (const QString&, ANomFichierSeulOuCompletAEnregistrerSous),
                         (const TypesActionAFaireAvant&, AFaireAvant)),
                        (void, CreerEtChargerBaseVideServeurEnService,
                         (const QString&, ANomFichierSeulOuCompletAEnregistrerSous),
                         (const TypeParametresGrilleNouvelleBase&, AParametresGrilleNouvelleBase)),
                        (QString, CarteIdentiteBaseEnMemoire),
                        (TypeFichiersAnnexesArchives, FichiersAnnexesArchivesPertinentsBaseEnMemoire,
                         (const TypeFichiersAnnexesArchives&, AFichiersAnnexesArchive)),
                        (void, ArchiverManuellement))

// The backups and archives of a server's machine found by full masks ("*" and "?" in the name), a mask's
// subfolders searched when its flag is set. The three answers are parallel: each file's full name, the position
// of the mask that found it and its date. GetInfosBase tells whether a file belongs to the base of that name
// (any base for an empty name) and gives its identity card.
ORQ_INTERFACE_INVOCABLE(IServiceRechercheSauvegardeArchivage, IInterface, "{971B8ADB-CEB2-45C2-9A22-3BDB39D707E7}",
                        (void, GetListeBases, (const QList<QString>&, ATabMasqueFichierComplet),
                         (const QList<bool>&, ATabAvecSousrepertoire),
                         (QList<QString>&, ATabNomFichierComplet, out), (QList<int32_t>&, ATabIndexSuffixe, out),
                         (QList<double>&, ATabDateHeureFichier, out)),
                        (bool, GetInfosBase, (const QString&, ANomFichierCompletSauvegarde),
                         (const QString&, ANomBaseOriginale), (QString&, ACarteIdentite, out)))
