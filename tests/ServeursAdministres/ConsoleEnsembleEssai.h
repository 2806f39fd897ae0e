#pragma once
// What the tests of the set of administered servers share: the console's identity, and a folder of the test's own
// for the named locks (and the files the test writes), released with it.

#include "Application/ImplInformationApplication.h"
#include "Plateforme/VerrouFichier.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

inline const TypeVersion VersionConsoleEnsembleEssai{2025, 1, 0, 0};

inline IPtr<IInformationApplication> InformationConsoleEnsembleEssai() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, VersionConsoleEnsembleEssai, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

struct TDossierEnsembleEssai {
  QTemporaryDir Dossier;
  TDossierEnsembleEssai() {
    // Both ends of the pipes live in the test: a write racing a close must fail, not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    QDir().mkpath(Dossier.filePath(QStringLiteral("verrous")));
    TVerrouNomme::DefinirDossier(Dossier.filePath(QStringLiteral("verrous")));
  }
  ~TDossierEnsembleEssai() { TVerrouNomme::DefinirDossier({}); }
  TDossierEnsembleEssai(const TDossierEnsembleEssai&) = delete;
  TDossierEnsembleEssai& operator=(const TDossierEnsembleEssai&) = delete;
  QString Fichier(const QString& ANom) const { return Dossier.filePath(ANom); }
};
