#pragma once
// The remote services of a data server of the product family that work on its database file, which lives on the
// server's machine: open, close, save, copy, archive, restore and decipher it, and the list of the last bases
// opened. Their GUIDs, the order of their methods and the fields of their records belong to the remote-call
// protocol.

#include "Application/Version.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Serialisation/Services/ServiceInvocable.h"
#include "Texte/Options/ParametresGrilleNouvelleBase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// The loaded base of a server. The version travels as its list of numbers.
struct TypeInfosBaseChargee {
  bool BaseChargee = false;
  QString NomFichier;  // on the server's machine
  bool SessionModifiee = false;
  TypeVersion Version;
  TDateTime Date1 = 0;
  TDateTime Date2 = 0;
};
ORQ_RECORD(TypeInfosBaseChargee, ORQ_CHAMP(BaseChargee), ORQ_CHAMP(NomFichier), ORQ_CHAMP(SessionModifiee),
           ORQ_CHAMP_TYPE(Version, &TypeInfo<QList<uint32_t>>), ORQ_CHAMP_TYPE(Date1, &TypeInfoTDateTime),
           ORQ_CHAMP_TYPE(Date2, &TypeInfoTDateTime))
static_assert(sizeof(TypeVersion) == sizeof(QList<uint32_t>), "TypeVersion est décrit comme sa liste de numéros");

struct TypeInfosDernieresBasesOuvertesAS {
  int32_t MaxBasesOuvertesMemorisees = 0;
  int32_t MaxBasesOuvertesVisibles = 0;
  QList<QString> DernieresBasesOuvertes;  // the most recent first
};
ORQ_RECORD(TypeInfosDernieresBasesOuvertesAS, ORQ_CHAMP(MaxBasesOuvertesMemorisees),
           ORQ_CHAMP(MaxBasesOuvertesVisibles), ORQ_CHAMP(DernieresBasesOuvertes))

// The files an archive holds besides the base.
enum TypeFichierAnnexeArchive : uint8_t {
  FAA_Photos,
  FAA_LettresTypes,
  FAA_CourriersArchives,
  FAA_EnvoiDocumentArchive,
  FAA_DocumentsJoints,
  FAA_JournalEvt,
  FAA_FichierProfils,
  FAA_QCM,
  FAA_BaseEnMemoireDirecte,
  FAA_FormatImp,
  FAA_SignatureEmail,
  FAA_JournalOperations,
  FAA_FormatImpExp,
  FAA_RapportDImport,
  FAA_ImageFondEcran,
  FAA_ModelesDocuments,
  FAA_ImagePageEtablissement
};
ORQ_ENUM(TypeFichierAnnexeArchive, FAA_Photos, FAA_LettresTypes, FAA_CourriersArchives, FAA_EnvoiDocumentArchive,
         FAA_DocumentsJoints, FAA_JournalEvt, FAA_FichierProfils, FAA_QCM, FAA_BaseEnMemoireDirecte, FAA_FormatImp,
         FAA_SignatureEmail, FAA_JournalOperations, FAA_FormatImpExp, FAA_RapportDImport, FAA_ImageFondEcran,
         FAA_ModelesDocuments, FAA_ImagePageEtablissement)
using TypeFichiersAnnexesArchives = EnumSet<TypeFichierAnnexeArchive>;
static_assert(TypeFichiersAnnexesArchives::TailleSpan == 3, "dix-sept fichiers annexes : trois octets");

// An event recorded in a base. The product and the application kind are one byte each.
struct TEventBase {
  bool OperationAutomatique = false;
  QString StrApplicationInfo;
  QString StrDate;
  QString StrLibelle;
  uint8_t Produit = 0;
  uint8_t Genre = 0;
};
ORQ_RECORD(TEventBase, ORQ_CHAMP(OperationAutomatique), ORQ_CHAMP(StrApplicationInfo), ORQ_CHAMP(StrDate),
           ORQ_CHAMP(StrLibelle), ORQ_CHAMP(Produit), ORQ_CHAMP(Genre))
using TEventsBase = QList<TEventBase>;

// One count per kind of data of a base.
inline constexpr int NombreDonneesQuantitativesBaseBvk = 36;
using TypeTableauDonneesQuantitativesBaseBvk = std::array<int32_t, NombreDonneesQuantitativesBaseBvk>;

ORQ_INTERFACE_INVOCABLE(IServiceASFichierBase, IInterface, "{B7711A19-EA24-4073-BE2D-F987E58AF07B}",
                        (void, GetInfos, (TypeInfosBaseChargee&, AInfosBaseChargee, out),
                         (TypeInfosDernieresBasesOuvertesAS&, AInfosDerniereBaseOuvertes, out)),
                        (void, ChargerBase, (const QString&, ANomFichier), (const QString&, ANomFichierEnregistrerSous),
                         (bool, AModeConversionForcee), (bool, AContexteBaseExemple),
                         (QString&, ATracesDebugNetBase, out)),
                        (void, FermerBase),
                        (void, EnregistrerBase),
                        (void, EnregistrerBaseSous, (const QString&, ANomFichierBase)),
                        (QByteArray, CreerCopieDeLaBase),
                        (void, SetMaxDernieresBasesOuvertesVisibles, (int32_t, AMax)),
                        (void, DechiffrerArchiveBase, (const QString&, ANomArchiveChiffree),
                         (const QString&, ANomBaseDechiffree)))

// The product and the version of the base file travel as a byte and the list of numbers.
ORQ_INTERFACE_INVOCABLE(IServiceASFichierBaseBravik, IInterface, "{2C7AB6C8-390A-4CED-9399-C9F7C16769D4}",
                        (void, CreerBaseVide, (const TypeParametresGrilleNouvelleBase&, AParametrage),
                         (const QString&, ANomFichier)),
                        (QByteArray, FabriquerArchiveBase, (const TypeFichiersAnnexesArchives&, ATypeFichiersSuppl),
                         (int32_t, ANbJoursValiditeBase)),
                        (bool, DecompacterArchiveBase, (const QString&, ANomFichierArchive),
                         (const QString&, ANomFichierBaseDecompactee), (const QString&, AExtensionBase)),
                        (QString, GetNomEtablissement),
                        (QString, GetRneEtablissement),
                        (void, GetInfosAProposBase, (QString&, ACommentaireBase, out),
                         (QList<uint32_t>&, AVersionFichierBase, out), (uint8_t&, AProduitFichierBase, out),
                         (QString&, AStrTailleFichier, out), (QString&, AStrDateModification, out),
                         (TDateTime&, ADateModification, out, date), (TEventsBase&, AEventBases, out),
                         (bool&, ADroitDeModifierCommentaire, out),
                         (TypeInfoParametresGrille&, AInfoParametresGrille, out)),
                        (void, ModifierCommentaireBase, (const QString&, ACommentaireBase)),
                        (TypeTableauDonneesQuantitativesBaseBvk, GetDonneesQuantitativesBaseBvk),
                        (void, FabriquerArchiveBaseLocale, (const QString&, ANomFichierArchive),
                         (const TypeFichiersAnnexesArchives&, ATypeFichiersSuppl)))
