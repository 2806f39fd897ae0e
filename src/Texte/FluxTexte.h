#pragma once
// Reading and writing a whole text at once from or to a byte stream. A text read takes its encoding from its
// byte-order mark, or else from the caller's default; a text written starts with its encoding's preamble.
// Line endings are never touched.

#include "Plateforme/Encodages.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>

ORQ_TEXTE(FluxTexte_RS_FluxTropVolumineux_D, "Flux de %d octets trop volumineux pour être lu comme un texte.")

// The stream's whole content as text; the result is the stream's size in bytes, mark included. Invalid UTF-8
// raises EEncodingError and leaves the text empty. Streams must stay below 2 GiB.
int LireContenuFlux(QIODevice& flux, QString& texte, TEncoding* parDefaut);
// The same, also giving the encoding used (none for an empty stream); the caller releases it with
// LibererEncodage when it is not the default it passed.
int LireContenuFluxEncodage(QIODevice& flux, QString& texte, TEncoding* parDefaut, TEncoding*& utilise);
// Replaces the stream's content by the encoding's preamble and the text; an empty text leaves an empty stream.
// Answers the number of bytes written.
int EcrireContenuFlux(QIODevice& flux, const QString& texte, TEncoding* encodage);

enum class TModeFichierTexte : uint8_t { Lecture, Creation };

// A text file. Writing goes to a temporary file in the same folder, renamed over the old one once complete:
// a failed write (full disk, crash) leaves the old content whole.
class TFichierTexte : public TObject {
  ORQ_CLASSE(TFichierTexte, TObject)

 public:
  // In reading mode the file is opened at once (EFOpenError when it cannot be).
  TFichierTexte(const QString& nomFichier, TModeFichierTexte mode);

  const QString& NomFichier() const { return FNomFichier; }
  int LireContenu(QString& contenu, TEncoding* parDefaut);
  // Creation mode only. EFCreateError when the file cannot be created, EWriteError when it cannot be written.
  int EcrireContenu(const QString& contenu, TEncoding* encodage);

 private:
  QFile& OuvrirEnLecture();

  QString FNomFichier;
  TModeFichierTexte FMode;
  std::unique_ptr<QFile> FLecture;
};

// A growable memory stream, open for reading and writing, that starts empty.
class TFluxMemoireTexte : public QBuffer {
 public:
  TFluxMemoireTexte();
  int LireContenu(QString& contenu, TEncoding* parDefaut) { return LireContenuFlux(*this, contenu, parDefaut); }
};

// A text resource of the program, stored under ":/<type>/<name>" (types such as "RCDATA" or "HTML").
class TRessourceTexte : public QFile {
 public:
  // EResNotFound "Ressource <name> introuvable" when the program holds no such resource.
  TRessourceTexte(const QString& nom, const QString& type);
  int LireContenu(QString& contenu, TEncoding* parDefaut) { return LireContenuFlux(*this, contenu, parDefaut); }
};
