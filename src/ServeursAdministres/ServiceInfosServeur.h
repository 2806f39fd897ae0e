#pragma once
// The remote service of a server that lists its connected clients, disconnects one of them and asks for
// information about some. The order of its methods belongs to the remote-call protocol (the first own method is
// number 3). The row record travels with the description declared here.

#include "Communication/Sessions/ServiceAppInfosClients.h"
#include "Communication/Sessions/UtilisateurConnecte.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <cstdint>

// The application kind and the version are described by their layout: one byte, and the list of numbers that a
// TypeVersion is made of.
ORQ_RECORD(TypeAffUtilisateurConnecte, ORQ_CHAMP(ValeurTri), ORQ_CHAMP(Visible), ORQ_CHAMP(Deploye),
           ORQ_CHAMP(Deployable), ORQ_CHAMP(Pere), ORQ_CHAMP(ConnexionDirecte), ORQ_CHAMP(IdentifiantPasserelle),
           ORQ_CHAMP(IdSession), ORQ_CHAMP(IdentUtilisateur), ORQ_CHAMP_TYPE(GenreClient, &TypeInfo<uint8_t>),
           ORQ_CHAMP(Statut), ORQ_CHAMP(Produit), ORQ_CHAMP(Poste), ORQ_CHAMP(Espace), ORQ_CHAMP(StrVersion),
           ORQ_CHAMP(StrIdentite), ORQ_CHAMP(StrBase), ORQ_CHAMP(GenreBaseDemandee), ORQ_CHAMP(GenreUtilisateur),
           ORQ_CHAMP_TYPE(HeureConnexion, &TypeInfoTDateTime), ORQ_CHAMP(ModeExclusif),
           ORQ_CHAMP(ModeExclusifVerrouille), ORQ_CHAMP_INDEXE(StrAffiche, TypeColonneUtilisateurConnecte),
           ORQ_CHAMP(GenreCumul), ORQ_CHAMP_TYPE(Version, &TypeInfo<QList<uint32_t>>))
static_assert(sizeof(TypeVersion) == sizeof(QList<uint32_t>), "TypeVersion est décrit comme sa liste de numéros");

// AMode of DeconnecterClientConnecte is a TypeModeDeconnexionApplicatif, one byte on the wire.
ORQ_INTERFACE_INVOCABLE(IServiceInfosServeur, IInterface, "{515466C2-8F10-4456-A893-DC85B95C1558}",
                        (void, GetInfosClientsConnectes, (TypeFiltresAffSession, AFiltres),
                         (bool&, AServeurModeExclusif, out), (TAffUtilisateurConnecteDynArray&, ATableau, out)),
                        (void, DeconnecterClientConnecte, (const TGUID&, AIdSessionUtilisateur), (uint8_t, AMode)),
                        (void, DemanderInfosClients, (const TypeSessionsClients&, AClientsSuspects)),
                        (void, NombreClientsConnectes, (int32_t&, ANbClients, out), (int32_t&, ANbRelais, out)),
                        (void, GetModeExclusifServeur, (bool&, AServeurModeExclusif, out)),
                        (void, SetNotifInfosClients, (bool, ANotifInfosClients)),
                        (uint32_t, GetIdentServeurDonnees))
