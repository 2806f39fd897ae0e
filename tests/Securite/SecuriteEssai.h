#pragma once
// What the delegation tests share: XML elements to write on and read from, a binary formatter over bytes.

#include "Plateforme/DocumentXml.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <QProcess>
#include <optional>
#include <gtest/gtest.h>
#include <memory>

static void PrintTo(const QString& ATexte, std::ostream* ASortie) { *ASortie << ATexte.toStdString(); }

namespace securite_essai {

inline constexpr TGUID IdEssai = TGUID::Litteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
inline constexpr TGUID SourceEssai = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");

// A document whose root element "Delegation" the settings write on.
struct TXmlEssai {
  std::unique_ptr<TDocumentXml> Document = TXMLUtils::NouveauDocumentAvecRacine(u"Delegation");
  TNoeudXml Racine() const { return Document->Racine(); }
  QString Texte() const { return Document->EnTexte(); }
  // The root of a document read from that text.
  static std::unique_ptr<TDocumentXml> Lire(const QString& ATexte) { return TDocumentXml::ChargerTexte(ATexte); }
};

// A binary formatter over a byte array of its own.
struct TFluxEssai {
  QByteArray FOctets;
  QBuffer Tampon{&FOctets};
  std::unique_ptr<TBinaryFormatter> Formateur;

  explicit TFluxEssai(const QByteArray& AOctets = {}) : FOctets(AOctets) {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &Tampon, false);
  }
  IFormatter* Interface() { return Formateur->CommeIFormatter(); }
  const QByteArray& Octets() {
    Formateur->Synchroniser();
    return FOctets;
  }
};

// Runs a tool (openssl, xmlsec1…) in a folder: its standard output, or nothing when it is missing or fails.
inline std::optional<QByteArray> ExecuterOutil(const QString& AOutil, const QStringList& AArguments,
                                               const QString& ADossier,
                                               const QProcessEnvironment& AEnvironnement =
                                                   QProcessEnvironment::systemEnvironment()) {
  QProcess outil;
  outil.setWorkingDirectory(ADossier);
  outil.setProcessEnvironment(AEnvironnement);
  outil.start(AOutil, AArguments);
  if (!outil.waitForFinished(-1) || outil.exitStatus() != QProcess::NormalExit || outil.exitCode() != 0)
    return std::nullopt;
  return outil.readAllStandardOutput();
}

}  // namespace securite_essai
