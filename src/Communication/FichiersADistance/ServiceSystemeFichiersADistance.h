/*
 * Declares the records and interfaces for reading and changing a remote machine's folders, shares
 * and files. The order of declaration matters: lists of records are parameters of the result
 * callbacks, these are parameters of the worker, and the worker is a parameter of the service. A
 * call goes to the service with a target name, and the worker has the same operation without that
 * name. Six of these ten operations take a result callback and a status callback, while the other
 * four take the status callback alone. They return void, so a caller learns the result and the
 * outcome through what it passed in.
 */
#pragma once
// The file system of an administered server's machine, browsed from the console when the server runs
// elsewhere: the server implements the service, the console calls it through a generic proxy. ACible names
// the worker registered with EnregistrementCible, which serves the other operations for that target. Results
// come back through the callbacks the calls carry, and each operation reports its outcome on the status
// callback it is given (ACallbackAttente, or ACallback for the operations without a result).
//
// The six result callbacks have one operation, Invoke; their GUIDs are this program's own. The callbacks and
// the worker are callback interfaces: the called side calls them back on the caller's side.

#include "Communication/Services/CallbackAvecAttente.h"
#include "Plateforme/DateHeure.h"
#include "Communication/Services/SerialisateursCallback.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// One entry of a list of disks or shares, a name with its path. The same record serves both kinds
// and has no field that tells them apart; the list that holds it does, as in TypeInfosServeur.
struct TypeDisqueOuPartage {
  QString Nom;
  QString Chemin;
  // Defaulted, so a field added to the struct takes part in the comparison without a change here.
  friend bool operator==(const TypeDisqueOuPartage&, const TypeDisqueOuPartage&) = default;
};
// The field list is written by hand: unlike the comparison, it does not follow the struct, so a
// field added above also needs its ORQ_CHAMP here.
ORQ_RECORD(TypeDisqueOuPartage, ORQ_CHAMP(Nom), ORQ_CHAMP(Chemin))
using TDisqueOuPartageDynArray = QList<TypeDisqueOuPartage>;

// One line of a folder's content, file or subfolder. GetRepertoiresEtFichiers delivers a list of
// these, while GetRepertoiresFils delivers plain names, since there the entries can only be
// folders.
struct TypeFichierOuRepertoire {
  // The initial values matter for the plain types, which would otherwise be indeterminate in a
  // local variable. An entry left untouched reads as a folder of size 0 with an empty name.
  bool EstUnFichier = false;
  QString Nom;
  // 64 bits, because a signed 32-bit count stops at 2147483647: a file of 5 GiB has 5368709120
  // bytes.
  int64_t Taille = 0;  // bytes
  TDateTime DateModification = 0;
  // The size and the date count too: the same file listed before and after a modification gives
  // two unequal entries, which a search by name must not rely on.
  friend bool operator==(const TypeFichierOuRepertoire&, const TypeFichierOuRepertoire&) = default;
};
// DateModification names its type information explicitly, where the other fields leave it to be
// found from their C++ type. Another date field would need the same form.
ORQ_RECORD(TypeFichierOuRepertoire, ORQ_CHAMP(EstUnFichier), ORQ_CHAMP(Nom), ORQ_CHAMP(Taille),
           ORQ_CHAMP_TYPE(DateModification, &TypeInfoTDateTime))
using TFichierOuRepertoireDynArray = QList<TypeFichierOuRepertoire>;

// The answer to GetInfosServeur, delivered in one Invoke of ICallbackInfoServeur: who the server
// runs as, on which machine, and the starting points for browsing.
struct TypeInfosServeur {
  QString NomUtilisateur;
  QString NomDomaine;
  QString NomMachineServeur;
  TDisqueOuPartageDynArray DisquesLocaux;
  // The same list type that ICallbackPartageMemorises carries, so a caller can renew this part
  // alone through GetPartageMemorises, for instance after EditerPartage, without asking for the
  // whole record.
  TDisqueOuPartageDynArray PartagesMemorises;
  // Lists are compared entry by entry in their order: the disks C, D and the disks D, C make two
  // unequal records.
  friend bool operator==(const TypeInfosServeur&, const TypeInfosServeur&) = default;
};
// The two list fields hold TypeDisqueOuPartage entries, whose own description has to stand before
// this one.
ORQ_RECORD(TypeInfosServeur, ORQ_CHAMP(NomUtilisateur), ORQ_CHAMP(NomDomaine), ORQ_CHAMP(NomMachineServeur),
           ORQ_CHAMP(DisquesLocaux), ORQ_CHAMP(PartagesMemorises))

ORQ_INTERFACE_CALLBACK(ICallbackAccesChemin, IInterface, "{A201A627-DDB3-419F-9D27-B022AE80A024}",
                       (void, Invoke, (bool, AEstAccessible)))
ORQ_INTERFACE_CALLBACK(ICallbackContenuFichier, IInterface, "{DC34B384-ABB8-4ADA-BADE-2FC30E029B7D}",
                       (void, Invoke, (const QByteArray&, AContenu)))
ORQ_INTERFACE_CALLBACK(ICallbackListeRepertoiresEtFichiers, IInterface, "{1C39762F-A7A6-4DA2-BBB9-E5C392423D10}",
                       (void, Invoke, (const TFichierOuRepertoireDynArray&, AListFichierOuRepertoires)))
ORQ_INTERFACE_CALLBACK(ICallbackListeRepertoire, IInterface, "{BBFF9D10-BDBF-4F30-B945-2BFBE4DA2077}",
                       (void, Invoke, (const QStringList&, AListRepertoires)))
ORQ_INTERFACE_CALLBACK(ICallbackPartageMemorises, IInterface, "{58F31884-4738-4CAA-ABD1-5872DCF58A05}",
                       (void, Invoke, (const TDisqueOuPartageDynArray&, APartagesMemorises)))
ORQ_INTERFACE_CALLBACK(ICallbackInfoServeur, IInterface, "{49FC828C-335D-4CF2-85FE-C0DFD7016C5D}",
                       (void, Invoke, (const TypeInfosServeur&, AInfos)))

using PCallbackStatutOperation = IPtr<ICallbackStatutOperation>;

// What a worker registers: the operations of the service, for its own target.
ORQ_INTERFACE_CALLBACK(
    ICallbackWorkerServiceSystemeFichiersADistance, IInterface, "{DA1A6ECD-9B07-43CF-8BB3-A675001098E1}",
    (void, GetInfosServeur, (const IPtr<ICallbackInfoServeur>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetPartageMemorises, (const IPtr<ICallbackPartageMemorises>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, TestAccesChemin, (const QString&, AChemin), (bool, ACheminEstUnFichier), (bool, AVerifierDroitEcrire),
     (const IPtr<ICallbackAccesChemin>&, ACallback), (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetRepertoiresFils, (const QString&, ARepertoirePere), (bool, AFichiersCaches),
     (const IPtr<ICallbackListeRepertoire>&, ACallback), (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetRepertoiresEtFichiers, (const QString&, ARepertoirePere), (const QStringList&, AFiltres),
     (bool, AFichiersCaches), (const IPtr<ICallbackListeRepertoiresEtFichiers>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, CreerDossier, (const QString&, ADossierPere), (const QString&, ANouveauRepertoire),
     (const PCallbackStatutOperation&, ACallback)),
    (void, RenommerDossier, (const QString&, ADossierPere), (const QString&, AAncienNom), (const QString&, ANouveauNom),
     (const PCallbackStatutOperation&, ACallback)),
    (void, EditerPartage, (const QString&, ANomPartage), (bool, APartage),
     (const PCallbackStatutOperation&, ACallback)),
    (void, RecupererContenuFichier, (const QString&, AChemin), (const IPtr<ICallbackContenuFichier>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, EnregistrerContenuFichier, (const QString&, AChemin), (const QByteArray&, AContenu),
     (const PCallbackStatutOperation&, ACallback)))

using PCallbackWorkerServiceSystemeFichiersADistance = IPtr<ICallbackWorkerServiceSystemeFichiersADistance>;

// Apart from EnregistrementCible, the operations repeat those of the worker with ACible in front
// and the other parameters in the same order. A change to one interface has to be made in the
// other as well, or a call could no longer be handed on argument for argument.
ORQ_INTERFACE_INVOCABLE(
    IServiceSystemeFichiersADistance, IInterface, "{A3D3C499-56E2-42F8-83B7-6D1A35AA2205}",
    (void, EnregistrementCible, (const QString&, ACible),
     (const PCallbackWorkerServiceSystemeFichiersADistance&, AWorker)),
    (void, GetInfosServeur, (const QString&, ACible), (const IPtr<ICallbackInfoServeur>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetPartageMemorises, (const QString&, ACible), (const IPtr<ICallbackPartageMemorises>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, TestAccesChemin, (const QString&, ACible), (const QString&, AChemin), (bool, ACheminEstUnFichier),
     (bool, AVerifierDroitEcrire), (const IPtr<ICallbackAccesChemin>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetRepertoiresFils, (const QString&, ACible), (const QString&, ARepertoirePere), (bool, AFichiersCaches),
     (const IPtr<ICallbackListeRepertoire>&, ACallback), (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, GetRepertoiresEtFichiers, (const QString&, ACible), (const QString&, ARepertoirePere),
     (const QStringList&, AFiltres), (bool, AFichiersCaches),
     (const IPtr<ICallbackListeRepertoiresEtFichiers>&, ACallback),
     (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, CreerDossier, (const QString&, ACible), (const QString&, ADossierPere), (const QString&, ANouveauRepertoire),
     (const PCallbackStatutOperation&, ACallback)),
    (void, RenommerDossier, (const QString&, ACible), (const QString&, ADossierPere), (const QString&, AAncienNom),
     (const QString&, ANouveauNom), (const PCallbackStatutOperation&, ACallback)),
    (void, EditerPartage, (const QString&, ACible), (const QString&, ANomPartage), (bool, APartage),
     (const PCallbackStatutOperation&, ACallback)),
    (void, RecupererContenuFichier, (const QString&, ACible), (const QString&, AChemin),
     (const IPtr<ICallbackContenuFichier>&, ACallback), (const PCallbackStatutOperation&, ACallbackAttente)),
    (void, EnregistrerContenuFichier, (const QString&, ACible), (const QString&, AChemin),
     (const QByteArray&, AContenu), (const PCallbackStatutOperation&, ACallback)))
