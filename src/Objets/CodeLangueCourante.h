#pragma once
// The language of the program's texts; a language module may give other values.

#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(CodeLangueCourante_RS_SP_IdLangue, "1036")
ORQ_TEXTE(CodeLangueCourante_RS_SP_CodeLangueIso639_1, "fr")
ORQ_TEXTE(CodeLangueCourante_RS_SP_CodeLangueIso639_2, "fra")
ORQ_TEXTE(CodeLangueCourante_RS_SP_CodeLangueIetf, "fr-FR")
