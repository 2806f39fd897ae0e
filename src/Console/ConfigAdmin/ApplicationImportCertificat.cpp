/*
 * Runs the certificate import wizard when the user has administrator's rights, sets exit code 1
 * otherwise, and in both cases leaves by EAbort.
 */
#include "Console/ConfigAdmin/ApplicationImportCertificat.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Dialogues/Internet/DialoguesCertificats.h"
#include "Reseau/Certificats/Certificat.h"

bool TApplicationImportCertificat::EstAdministrateur() { return EstAdministrateurWindows(); }

void TApplicationImportCertificat::ImporterCertificats() {
  // The wizard gets a bare pointer, so this local must keep the store open until it returns.
  const auto magasin = OuvrirMagasinCertificats(QStringLiteral("MY"), true);
  ImporterCertificatAvecAssistant(nullptr, ApplicationImportCertificat_RS_ImportCertificats, magasin.get(), true);
}

void TApplicationImportCertificat::AvantBouclePrincipale() {
  if (EstAdministrateur())
    ImporterCertificats();
  else
    SetCodeSortie(1);
  // No main loop in this mode.
  throw EAbort(QString());
}
