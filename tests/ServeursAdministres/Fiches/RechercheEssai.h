#pragma once
// What the tests of the network search share: the console's identity, a server's answer to the search and the
// compatibility arguments of an Orq console.

#include "Application/ImplInformationApplication.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Decouverte/EnvoiHost.h"
#include "ServeursAdministres/Decouverte/RechercheServeursUDP.h"
#include "Texte/Options/OptionsCommunProduits.h"

namespace recherche_essai {

inline IPtr<IInformationApplication> ConsoleRecherche() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion({2026, 1, 0, 0}), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// The datagram a data server of that product and version sends back, announcing ANomBase.
inline QByteArray ReponseServeur(const QString& AHote, uint16_t APort, const TypeVersion& AVersion = {2026, 1, 0, 0},
                                 uint8_t AProduit = ZKV_ORQ, const QString& ANomBase = QStringLiteral("Lycée.orq"),
                                 TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  TEnvoiHostServeurAncien envoi;
  envoi.FGenreProduit = AProduit;
  envoi.FGenreApplication = GAT_ServeurDonnees;
  envoi.FVersion = AVersion;
  envoi.FStrVersion = AVersion.EnChaine();
  envoi.FPaysDeDistribution = static_cast<uint8_t>(APays);
  envoi.FNomFichier = ANomBase;
  envoi.FHost = AHote;
  envoi.FPortTCP = APort;
  return ConstruireDatagrammeRecherche(envoi.Serialiser());
}

inline const TRechercheServeursUDP::TypeArgumentsCompatibilite ArgumentsOrq{2, 1u << ZKV_ORQ, 0xFFFFFFFF};

}  // namespace recherche_essai
