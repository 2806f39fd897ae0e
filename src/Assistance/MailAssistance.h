#pragma once
// A support request as the maker's support web service takes it: the mail's texts, its attachments (uploaded
// first, each then named by the identifier the service gave it) and the JSON body posted last.

#include "Texte/Balisage/JSONUtilitaire.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TPieceJointeAssistance {
 public:
  // From a file, opened on first read (read only).
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecChemin(const QString& ACheminFichier);
  // From a copy of the whole device (from its start).
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecFlux(const QString& ANom, QIODevice* AFlux);
  // On an open device it takes over.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeSurFlux(const QString& ANom,
                                                                         std::unique_ptr<QIODevice> AFlux);

  QString NomFichier;
  QString Identifiant;
  QString CheminFichier;

  // The content, at position 0 on every call; raises when the file cannot be opened.
  QIODevice* FluxFichier();
  // The device's size when one is held, else the file's.
  int64_t Taille() const;
  // {"Nom", "Identifiant"} once the service named the file; none before.
  std::unique_ptr<TJSONValeur> JSONValue() const;
  void LibererFlux() { FFlux.reset(); }

 private:
  std::unique_ptr<QIODevice> FFlux;
};

class TMailAssistance {
 public:
  QString Sujet;
  QString Produit;
  QString ClientId;
  QString Expediteur;
  QString Destinataire;
  QString Description;

  // The first attachment of a name stays: another of the same name is dropped (and not counted).
  void AjouterFichier(const QString& ACheminFichier);
  void AjouterFlux(const QString& ANom, QIODevice* AStream);
  void AjouterPieceJointe(std::unique_ptr<TPieceJointeAssistance> APieceJointe);

  int64_t TailleTotale() const { return FTailleTotale; }
  // In the order added.
  const std::vector<std::unique_ptr<TPieceJointeAssistance>>& ListePJ() const { return FListePJ; }
  // A new object owned by the caller.
  std::unique_ptr<TJSONValeur> JSONValue() const;

 private:
  std::vector<std::unique_ptr<TPieceJointeAssistance>> FListePJ;
  int64_t FTailleTotale = 0;
};
