#pragma once
// The certificate-import mode (first word "IMPORT_CERTIFICAT"): an administrator gets the import wizard over the
// machine's personal store; anybody else gets nothing and a non-zero exit code. No window of its own, no main loop.

#include "Application/ApplicationTalmeoVcl.h"

ORQ_TEXTE(ApplicationImportCertificat_RS_ImportCertificats, "Import de certificats")

class TApplicationImportCertificat : public TApplicationTalmeoVcl {
  ORQ_CLASSE(TApplicationImportCertificat, TApplicationTalmeoVcl)

 public:
  explicit TApplicationImportCertificat(const IPtr<IInformationApplication>& informationApplication)
      : TApplicationTalmeoVcl(informationApplication, nullptr, false) {}

 protected:
  void AvantBouclePrincipale() override;
  virtual bool EstAdministrateur();
  virtual void ImporterCertificats();
};
