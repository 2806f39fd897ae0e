#pragma once
// The finishing of a PDF written by Qt: the PDF library does it in a module of its own
// (FinitionPDF/ModuleFinitionPDF.h), opened at the first finishing.

#include "Impression/ErreursImpression.h"

#include <QByteArray>
#include <QString>

ORQ_TEXTE(ProtectionPDF_RS_ModuleIndisponible,
          "Le module de finition des fichiers PDF est introuvable ou ne peut pas être chargé : aucun fichier PDF "
          "ne peut être créé. Réinstallez la console.")

// The finishing module cannot be found, opened or used: no PDF can be finished. Announced: a run that meets it
// (a PDF output, a mail's attachments, an archive) shows its message in an error box.
ORQ_EXCEPTION(EModuleFinitionPDF, EExceptionImpressionAnnoncee)

// What the finishing puts into a PDF that Qt wrote: its document information, its encryption, its streams'
// encoding.
struct TFinitionPDF {
  QString Auteur;
  QString Producteur;
  // AES-256 with UTF-8 passwords; the user password (may be empty) opens it.
  bool Proteger = false;
  QString MotDePasseUtilisateur;
  // Made afresh when empty; never the user password.
  QString MotDePasseProprietaire;
  bool Imprimable = true;
  bool Modifiable = false;
  // Every stream also encoded in hexadecimal, so that the file is plain ASCII text.
  bool EncodageHexadecimal = false;
};

// A fresh owner password: 10 characters among the digits 2 to 9 and the capitals without I, L and O.
QString MotDePasseProprietairePDF();
// APdf finished as AFinition says into ASortie; false, ASortie untouched, when APdf cannot be read. Raises
// EModuleFinitionPDF, ASortie untouched, when the finishing module cannot be loaded.
bool FinirPDF(const QByteArray& APdf, const TFinitionPDF& AFinition, QByteArray& ASortie);
// The finishing module's file, in place of the one looked for beside the program and along its library search path
// (the run tree's, an installation's); read at the first finishing.
void DefinirCheminModuleFinitionPDF(const QString& AChemin);
