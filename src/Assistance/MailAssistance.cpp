/*
 * Builds the attachments of a support request and turns the request into JSON. An attachment
 * starts from a path, a copied device or a device handed over, and TMailAssistance collects them
 * while adding up their sizes. Identifiers have to be filled in before the request's JSONValue is
 * called, because attachments without one are left out of the body.
 */
#include "Assistance/MailAssistance.h"

#include "Application/Fichiers/QzZipFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecChemin(const QString& ACheminFichier) {
  auto piece = std::make_unique<TPieceJointeAssistance>();
  piece->NomFichier = QFileInfo(ACheminFichier).fileName();
  piece->CheminFichier = ACheminFichier;
  return piece;
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecFlux(const QString& ANom,
                                                                                        QIODevice* AFlux) {
  // The copy frees the attachment from the caller's device, which may be closed or destroyed
  // afterwards; the whole content is held in memory instead.
  AFlux->seek(0);
  auto copie = std::make_unique<QBuffer>();
  copie->setData(AFlux->readAll());
  copie->open(QIODevice::ReadOnly);
  return CreerPieceJointeSurFlux(ANom, std::move(copie));
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeSurFlux(const QString& ANom,
                                                                                       std::unique_ptr<QIODevice> AFlux) {
  auto piece = std::make_unique<TPieceJointeAssistance>();
  piece->NomFichier = ANom;
  piece->FFlux = std::move(AFlux);
  return piece;
}

QIODevice* TPieceJointeAssistance::FluxFichier() {
  // The file is opened on the first call and stays open until LibererFlux or destruction. After
  // LibererFlux an attachment made from a path is opened again, while one made from a device has
  // an empty path and raises.
  if (!FFlux) {
    auto fichier = std::make_unique<QFile>(CheminFichier);
    if (!fichier->open(QIODevice::ReadOnly))
      throw Exception(QzZipFile_RS_OuvertureImpossible_SS, {CheminFichier, fichier->errorString()});
    FFlux = std::move(fichier);
  }
  FFlux->seek(0);
  return FFlux.get();
}

int64_t TPieceJointeAssistance::Taille() const {
  // A path that names no existing file counts as 0 bytes.
  return FFlux ? FFlux->size() : QFileInfo(CheminFichier).size();
}

std::unique_ptr<TJSONValeur> TPieceJointeAssistance::JSONValue() const {
  if (Identifiant.isEmpty()) return nullptr;
  auto objet = TJSONUtilitaire::CreerObjet(-1, QString(), -1);
  TJSONUtilitaire::SetString(objet.get(), u"Nom", NomFichier);
  TJSONUtilitaire::SetString(objet.get(), u"Identifiant", Identifiant);
  return objet;
}

void TMailAssistance::AjouterPieceJointe(std::unique_ptr<TPieceJointeAssistance> APieceJointe) {
  // Only the file name is compared, case included: after a/log.txt, b/log.txt is dropped even if
  // its content differs.
  for (const auto& piece : FListePJ)
    if (piece->NomFichier == APieceJointe->NomFichier) return;
  // The size has to be read before the move empties the pointer; it is not refreshed if the file
  // changes later.
  FTailleTotale += APieceJointe->Taille();
  FListePJ.push_back(std::move(APieceJointe));
}

void TMailAssistance::AjouterFichier(const QString& ACheminFichier) {
  AjouterPieceJointe(TPieceJointeAssistance::CreerPieceJointeAvecChemin(ACheminFichier));
}

void TMailAssistance::AjouterFlux(const QString& ANom, QIODevice* AStream) {
  AjouterPieceJointe(TPieceJointeAssistance::CreerPieceJointeAvecFlux(ANom, AStream));
}

std::unique_ptr<TJSONValeur> TMailAssistance::JSONValue() const {
  auto objet = TJSONUtilitaire::CreerObjet(-1, QString(), -1);
  TJSONUtilitaire::SetString(objet.get(), u"AdresseExpediteur", Expediteur);
  TJSONUtilitaire::SetString(objet.get(), u"AdresseDestinataire", Destinataire);
  TJSONUtilitaire::SetString(objet.get(), u"ClientId", ClientId);
  TJSONUtilitaire::SetString(objet.get(), u"NomProduit", Produit);
  TJSONUtilitaire::SetString(objet.get(), u"Sujet", Sujet);
  TJSONUtilitaire::SetString(objet.get(), u"Corps", Description);
  auto tableau = std::make_unique<TJSONValeur>(TJSONValeur::TGenre::Tableau);
  for (const auto& piece : FListePJ)
    if (auto json = piece->JSONValue()) tableau->AjouterElement(std::move(json));
  // PiecesJointes is absent, rather than an empty array, when no attachment has an identifier.
  if (!tableau->Elements().empty()) TJSONUtilitaire::AjouterTableau(objet.get(), u"PiecesJointes", std::move(tableau));
  return objet;
}
