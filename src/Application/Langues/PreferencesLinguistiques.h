#pragma once
// Preferred interface languages of the process and of the calling thread, read and set in one place: the language
// switch sets the process's list at start, the translation dictionary picks each text's language from the
// calling thread's list, the spell checker asks for the languages by name.
//
// Languages are 16-bit language identifiers; a language's neutral language keeps only its low 10 bits (the
// primary language: 1036, French of France, has the neutral 12). Lists are exchanged in the text form of the
// system's language calls: each identifier as four upper-case hexadecimal digits followed by a NUL character,
// then a further NUL (the empty list is two NULs).
//
// Where the system keeps no process-wide list (RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus),
// the process's list is kept here and put in front of every thread's answer, each language followed by its
// neutral language.

#include "Plateforme/LanguesInterface.h"

#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr uint16_t IdLangueFrancais = 12;

inline uint16_t LangueNeutre(uint16_t AIdLangue) { return AIdLangue & 0x3FF; }

// The text form of a list.
QString EncoderListeLangues(const TypeListeLangues& ALangues);
// The first ANombre entries of a text form (characters 5i to 5i+3 for entry i); entries whose primary language is
// 0 (0000, 0400, 0800: no language, the user's and the system's default) are removed.
TypeListeLangues DecoderListeLangues(const QString& ATexte, int ANombre);

void DefinirLanguesPrefereesProcessus(const TypeListeLangues& ALangues);
// The calling thread's own list, possibly empty.
TypeListeLangues LanguesPrefereesFilSeules();
void DefinirLanguesPrefereesFil(const TypeListeLangues& ALangues);
// The languages the calling thread should use, in order: its own list (else the process's), then the user's and
// the machine's interface languages; when that gives none, the user's default language and its neutral language.
// Duplicates stay: the consumers take the first match.
TypeListeLangues LanguesPrefereesFil();
// The calling thread's languages with the user's and the machine's, as locale names ("fr-FR"), in order.
QStringList NomsLanguesPrefereesFil();
// The user's default language: that of the user's first interface language, else English of the United States.
uint16_t LangueUtilisateurParDefaut();

// Forgets the list kept for the process (tests).
void OublierLanguesPrefereesProcessus();
