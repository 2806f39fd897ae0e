#pragma once
// What the Orq server says of its database files: the extension ".orq", the filters of its bases and the annex
// files of its archives.

#include "ServeursAdministres/Bases/GestionASFichierBase.h"

class TFournisseurInfosFichierServeurOrq : public TObjetInterfacable, public IFournisseurInfosFichier {
  ORQ_INTERFACES(TFournisseurInfosFichierServeurOrq, TObjetInterfacable, IFournisseurInfosFichier)

 public:
  TFournisseurInfosFichierServeurOrq() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetExtensionBase() override { return QStringLiteral(".orq"); }
  // Without AFlag: "Bases" for ".orq", ".bak", ".sauv" and ".arch"; with it, none.
  TypeDefinitionsFiltre GetFiltresBases(bool AFlag) override;
  TypeFichiersAnnexesArchives GetFichiersAnnexesProposes() override {
    return {FAA_Photos, FAA_EnvoiDocumentArchive, FAA_ModelesDocuments};
  }
  TypeFichiersAnnexesArchives GetFichiersAnnexesObligatoires() override {
    return {FAA_JournalEvt, FAA_FichierProfils, FAA_SignatureEmail, FAA_FormatImpExp};
  }
};
