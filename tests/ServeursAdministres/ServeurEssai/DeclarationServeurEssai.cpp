#include "ServeurEssai/DeclarationServeurEssai.h"

#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace serveur_essai {

void DeclarerServeurEssai(const QString& AFichier, const TEtatServeurOrqEssai& AEtat, const QString& ATube) {
  TPersistanceInfosServeursAdministres liste(AEtat.Information(), AFichier, QStringLiteral("ADMINSERVEUR"));
  TypeInfosServeurAdministre serveur;
  serveur.CheminCompletExe = QCoreApplication::applicationFilePath();
  serveur.NomTubeNomme = ATube;
  serveur.Nom = QStringLiteral("Serveur d'essai");
  serveur.IdentifiantServiceWindows = QStringLiteral("orq-essai-") + QFileInfo(ATube).fileName();
  serveur.Version = AEtat.Version;
  serveur.Plateforme = static_cast<uint8_t>(AEtat.Plateforme);
  serveur.PaysDistribution = static_cast<uint8_t>(AEtat.Pays);
  liste.DeclarerServeur(serveur);
}

void DeclarerServeurEssaiSiDemande(const TEtatServeurOrqEssai& AEtat, const QString& ATube) {
  const QString fichier = qEnvironmentVariable(VariableListeServeursEssai);
  if (!fichier.isEmpty() && !ATube.isEmpty()) DeclarerServeurEssai(fichier, AEtat, ATube);
}

}  // namespace serveur_essai
