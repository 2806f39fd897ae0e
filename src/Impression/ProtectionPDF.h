#pragma once
// The protection of a finished PDF, kept apart from the rest of the library: the PDF library's headers are
// written for C++17 and some compilers refuse them in C++20, so this file alone is compiled as C++17 and its
// header names nothing newer.

#include <QByteArray>
#include <QString>

class QIODevice;

// A fresh owner password: 10 characters among the digits 2 to 9 and the capitals without I, L and O.
QString MotDePasseProprietairePDF();
// Encrypts APdf with AES-256 and UTF-8 passwords: the user password opens it; printing only when AImprimable;
// changing, copying, forms and assembly refused, accessibility allowed. False when APdf cannot be read.
bool ProtegerPDF(const QByteArray& APdf, const QString& AMotDePasse, bool AImprimable, QIODevice& ASortie);
