#pragma once
// Texts of integers and of code addresses (error reports).

#include <QString>
#include <cstdint>

// Decimal with the thousands separator of the program-wide format settings: 1234567 gives '1 234 567'.
QString EntierAvecSeparateurMilliers(int64_t valeur);
// 16 upper-case hexadecimal digits.
QString AdresseEnHexa(const void* adresse);
// 'module+1A2B3C': the file name of the module holding the address and the offset from its base; empty (or,
// with the fallback, AdresseEnHexa) when no module holds it.
QString AdresseCodeEnTexte(const void* adresse, bool repliHexa);
// AdresseCodeEnTexte, with the fallback, of the code that handles the current exception: a C++ exception does
// not carry the address it was raised at, so the report names the handler that calls this.
QString AdresseExceptionEnTexte();
