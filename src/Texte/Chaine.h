#pragma once
// Small text jobs shared by the whole system: searching from the end, cutting at a separator, splitting and
// joining lists (with or without an escape character), folding and normalising before a comparison.
// Positions are 1-based UTF-16 positions; 0 means not found.

#include "Plateforme/TextesUtilisateur.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

ORQ_TEXTE(Chaine_RS_TableauChainesMalForme, "Chaîne de caractères tronquée")

// Sensitivities of a text search; an absent member means the search ignores case, respectively accents.
enum TypeSearchSensitive : uint8_t { ssCaseSensitive, ssDiacriticsSensitive };
// Set of TypeSearchSensitive, member n at bit n.
using TypeSearchSensitives = uint8_t;

// The platform's comparison options, by bit number. Only coIgnoreCase and coIgnoreNonSpace act on
// normalisation; callers carry the others unchanged (stored logins keep the whole set).
enum TCompareOption : uint8_t {
  coLingIgnoreCase,
  coLingIgnoreDiacritic,
  coIgnoreCase,
  coIgnoreKanatype,
  coIgnoreNonSpace,
  coIgnoreSymbols,
  coIgnoreWidth,
  coLingCasing,
  coDigitAsNumbers,
  coStringSort
};
// Set of TCompareOption, member n at bit n (16 bits, as stored).
using TCompareOptions = uint16_t;
constexpr TCompareOptions EnsembleOption(TCompareOption option) { return TCompareOptions(1u << option); }
// The usual set: ignore case and accents.
inline constexpr TCompareOptions kOptionsRechercheUsuelles =
    EnsembleOption(coIgnoreCase) | EnsembleOption(coIgnoreNonSpace);

// Folding flags (those of the Windows folding call, whose values stored settings may carry).
enum : uint32_t {
  MAP_FOLDCZONE = 0x0010,
  MAP_PRECOMPOSED = 0x0020,
  MAP_COMPOSITE = 0x0040,
  MAP_FOLDDIGITS = 0x0080,
  MAP_EXPAND_LIGATURES = 0x2000
};

// Search and cut.
// Last occurrence at or before debut; debut <= 0 or >= the length searches from the end.
int DernierePositionCaractere(QChar caractere, QStringView texte, int debut = 0);
// Last occurrence beginning at or before debut (bounded by length(texte) - length(sousTexte) + 1).
int DernierePositionChaine(QStringView sousTexte, QStringView texte, int debut = 0);
bool CaractereDansChaine(QChar caractere, QStringView texte);
void RetirerCaracteres(QString& texte, QStringView caracteres);
// resultat = what precedes the first separator, texte = what follows it; without separator all of texte moves.
void ExtrairePremierElement(QString& resultat, QString& texte, QChar separateur);
void ExtrairePremierElementChaine(QString& resultat, QString& texte, QStringView separateur);
QString PrefixeCommun(QStringView premier, QStringView second, bool sensibleALaCasse);
// The text without the characters up to U+0020 (controls and spaces) at both ends.
QString Rogner(QStringView texte);

// Joining and splitting.
void AjouterAvecSeparateur(QString& texte, QStringView ajout, QStringView separateur);
void AjouterLigne(QString& texte, QStringView ajout);
// maximum < 0: no limit; the last part allowed keeps the rest of the text, separators included.
QStringList DecouperChaine(QStringView texte, QStringView separateur, int maximum = -1, bool rogner = false);
// Every element is followed by the separator; separator and escape characters inside are escaped.
QString JoindreChainesAvecEchappement(const QStringList& chaines, QChar separateur, QChar echappement);
// The inverse; a trailing escape or an unterminated element raises "Chaîne de caractères tronquée".
QStringList DecouperChaineAvecEchappement(QStringView texte, QChar separateur, QChar echappement);

// Folding and normalisation.
// Invalid flag combinations raise the system-error exception naming "FoldString".
QString PlierChaine(QStringView texte, uint32_t drapeaux);
QString SupprimerAccents(QStringView texte);
QString DevelopperLigatures(QStringView texte);
QString NormaliserITurcs(QStringView texte);
// Texts equal under the options normalise to the same string (coIgnoreNonSpace drops accents, coIgnoreCase
// lower-cases with the invariant mapping); other options change nothing.
QString NormaliserChainePourRecherche(QStringView texte, TCompareOptions options, bool iTurcs);
