#pragma once
// What the support mail and the support-request wizard ask of an attachment.

#include "Plateforme/Interface.h"

#include <QList>
#include <QString>
#include <cstdint>

class QIODevice;

struct IPieceJointeCourrierAssistance : IInterface {
  ORQ_INTERFACE(IPieceJointeCourrierAssistance, IInterface, "{2AF403BE-2F89-454F-AB1D-51F029C3070D}")
  virtual bool GetCochee() = 0;
  virtual void SetCochee(bool AValeur) = 0;
  virtual bool EstDisponible() = 0;
  // Shown as a check box of its own by the wizard.
  virtual bool AvecCaseACocher() = 0;
  virtual QString GetLibelle() = 0;
  // The name under which it goes into the mail.
  virtual QString GetNomFichier() = 0;
  // Appends the content to the device; false when it could not be produced.
  virtual bool EcrireDansFlux(QIODevice* AFlux) = 0;
};

using TypePiecesJointesCourrierAssistance = QList<IPtr<IPieceJointeCourrierAssistance>>;

// The user's own files, sent as one zip archive.
struct IPieceJointeFichiersLibres : IPieceJointeCourrierAssistance {
  ORQ_INTERFACE(IPieceJointeFichiersLibres, IPieceJointeCourrierAssistance, "{192C0B3E-C3C7-4FA2-A6E7-AA1972122389}")
  virtual QString GetFiltreDialogue() = 0;
  virtual bool TailleCompresseeAcceptable() = 0;
  virtual int32_t GetTailleMax() = 0;
  virtual void RetirerFichierLibre(const QString& ACheminFichier) = 0;
  virtual void AjouterFichierLibre(const QString& ACheminFichier) = 0;
  // Every file, ticked or not, in the order added.
  virtual TypePiecesJointesCourrierAssistance GetPiecesJointes() = 0;
};

// Access to the customer's base; nothing in the console implements it.
struct IPieceJointeInfosAccesBaseClient : IPieceJointeCourrierAssistance {
  ORQ_INTERFACE(IPieceJointeInfosAccesBaseClient, IPieceJointeCourrierAssistance,
                "{D5989AFA-46E3-423B-B792-E21B27A1CCE7}")
  virtual void DefinirNomDemandeur(const QString& ANom) = 0;
  virtual void DefinirDescription(const QString& ADescription) = 0;
  virtual void DefinirNumTicket(const QString& ANumTicket) = 0;
  virtual void DefinirNbJours(int32_t ANbJours) = 0;
  virtual void AutoriserMoiMeme() = 0;
  virtual void RetirerMoiMeme() = 0;
  virtual void AutoriserAutresPersonnes() = 0;
  virtual void RetirerAutresPersonnes() = 0;
  virtual bool AttestationRequise() = 0;
};
