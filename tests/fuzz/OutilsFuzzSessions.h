#pragma once
// A server's sessions manager for the fuzz targets: it knows one client session, and its annex data name the
// caller's session.

#include "Application/ImplInformationApplication.h"
#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"
#include "OutilsFuzzCommunication.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"

// The identifier of the one session that the sessions server knows.
inline constexpr TGUID IdSessionConnueFuzz = TGUID::Litteral("{5E55100F-0000-4000-8000-00000000F022}");

// The service served inside the caller's session.
struct TServeurSessionsFuzz : TServeurFuzz {
  IPtr<TGestionSessionsUtilisateurs> Sessions;

  TServeurSessionsFuzz() {
    Sessions = CreerInterface<TGestionSessionsUtilisateurs>(
        IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
                                          QStringLiteral("ORQ"), ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{1, 0, 0, 0},
                                          TypePlateforme{}, TypePaysDistribution{}, sedAucune)
                                          .get()),
        CreerAccesseurSessionCourante(), nullptr, nullptr, 0, nullptr);
    Sessions->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(CreerInterface<TInstanciateurQuiAdministratifAS>().get()));
    Sessions->CreerSessionClientExecutable(ZKV_ORQ, GAT_Client, TypeVersion{1, 0, 0, 0}, QStringLiteral("poste"), false,
                                           TGUID(), false, IdSessionConnueFuzz, TGUID::Nouveau(), TGUID::Nouveau(),
                                           nullptr, 3, AutoriseModif, 0, 12, 0, ML_ModeAdministratif, false, 0);
    Gestion = IPtr<IGestionDonneesAnnexes>(CreerInterface<TGestionDonneesAnnexesSession>(
                                               IPtr<IGestionSessionsUtilisateurs>(Sessions.get()))
                                               .get());
  }
};
