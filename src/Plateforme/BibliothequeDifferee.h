#pragma once
// A shared library opened at the first use of its feature rather than with the program: a library the console
// links is mapped, relocated and initialised at every start, with the libraries it needs, even when the first
// window never uses it. Its user keeps a table of the functions it calls, each declared with decltype of the
// library's own declaration (a mismatch does not compile), filled once through Charger; no code is generated at
// run time. A library missing, or lacking a function, gives TexteIndisponible at the feature's use.
//
//   struct TFonctionsQr { decltype(&::QRcode_free) free = nullptr; };
//   const TBibliothequeDifferee& b = ...;  // a function-local static, made at the first use
//   ok = b.Charger("QRcode_free", f.free) && ...;

#include <QString>

class TBibliothequeDifferee {
 public:
  // The library of that file name (its version's name, found where the loader finds the program's libraries),
  // opened with its functions bound at once; never closed.
  explicit TBibliothequeDifferee(const char* ANomFichier);
  TBibliothequeDifferee(const TBibliothequeDifferee&) = delete;
  TBibliothequeDifferee& operator=(const TBibliothequeDifferee&) = delete;

  // Points AFonction at the library's function of that name; false (and null) when it is not open or lacks it.
  template <class F>
  bool Charger(const char* ANomFonction, F& AFonction) const {
    AFonction = reinterpret_cast<F>(Symbole(ANomFonction));
    return AFonction != nullptr;
  }
  // The French error of a feature whose library is missing or incomplete, naming the file to install.
  QString TexteIndisponible() const;

 private:
  void* Symbole(const char* ANomFonction) const;

  const char* FNomFichier;
  void* FPoignee;
};
