#pragma once
// The finishing of a PDF written by Qt, kept apart from the rest of the library: the PDF library's headers are
// written for C++17 and some compilers refuse them in C++20, so this file alone is compiled as C++17 and its
// header names nothing newer.

#include <QByteArray>
#include <QString>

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
// APdf finished as AFinition says into ASortie; false, ASortie untouched, when APdf cannot be read.
bool FinirPDF(const QByteArray& APdf, const TFinitionPDF& AFinition, QByteArray& ASortie);
