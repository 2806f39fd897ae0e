/*
 * Opens the library in the constructor; a failed dlopen leaves a null handle, so each later symbol
 * lookup gives null.
 */
#include "Plateforme/BibliothequeDifferee.h"

#include "Plateforme/TextesUtilisateur.h"

#include <dlfcn.h>

ORQ_TEXTE(BibliothequeDifferee_RS_Indisponible_S,
          "La bibliothèque %s est introuvable ou incomplète sur ce poste : installez-la pour utiliser cette "
          "fonction.")

TBibliothequeDifferee::TBibliothequeDifferee(const char* ANomFichier)
    : FNomFichier(ANomFichier), FPoignee(dlopen(ANomFichier, RTLD_NOW | RTLD_LOCAL)) {}

// The null test matters: glibc takes a null handle as RTLD_DEFAULT and would search the whole
// program.
void* TBibliothequeDifferee::Symbole(const char* ANomFonction) const {
  return FPoignee == nullptr ? nullptr : dlsym(FPoignee, ANomFonction);
}

QString TBibliothequeDifferee::TexteIndisponible() const {
  return Format(BibliothequeDifferee_RS_Indisponible_S, {QString::fromLatin1(FNomFichier)});
}
