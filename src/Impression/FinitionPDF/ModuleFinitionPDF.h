#pragma once
// The entry points of the PDF finishing module, a shared object of its own (libOrqFinitionPDF.so) that the program
// opens at its first finishing (Impression/ProtectionPDF.cpp): the PDF library it links, with the ten libraries it
// needs (gnutls, nettle, gmp, jpeg…), was loaded and resolved at every start of the console, whose first window
// writes no PDF. Plain C types only cross it; both sides compile these declarations, so that the program's table of entry
// points (decltype of each) and the module's definitions cannot disagree. Only these are exported by the module.

#include <cstddef>

extern "C" {

// The version of this table: a module of another build is refused rather than called with other arguments.
constexpr int VersionModuleFinitionPDF = 1;

// What the finishing puts into the PDF. Texts in UTF-8, never null; an empty author or producer is left as is.
struct TParametresFinitionPDF {
  const char* Auteur;
  const char* Producteur;
  // AES-256 with these passwords (the owner's never empty, never the user's) when Proteger.
  bool Proteger;
  const char* MotDePasseUtilisateur;
  const char* MotDePasseProprietaire;
  bool Imprimable;
  bool Modifiable;
  // Every stream also encoded in hexadecimal, so that the file is plain ASCII text.
  bool EncodageHexadecimal;
};

// Receives the finished PDF, whole, in one call.
using TRecepteurFinitionPDF = void (*)(void* AContexte, const char* AOctets, size_t ATaille);

[[gnu::visibility("default")]] int OrqVersionModuleFinitionPDF();
// APdf finished as AParametres say, handed to ARecepteur; false, ARecepteur not called, when APdf cannot be read.
// No exception leaves it.
[[gnu::visibility("default")]] bool OrqFinirPDF(const char* APdf, size_t ATaille,
                                                const TParametresFinitionPDF* AParametres,
                                                TRecepteurFinitionPDF ARecepteur, void* AContexte);
}
