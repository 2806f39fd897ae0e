#pragma once
// Three-way comparisons of plain values for multi-key sort callbacks. Each sets its out result and answers True
// when the two values differ, so that a callback can stop at the first key that decides.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

bool ComparerEntiers(int32_t a, int32_t b, int& resultat);
bool ComparerCardinaux(uint32_t a, uint32_t b, int& resultat);
bool ComparerInt64(int64_t a, int64_t b, int& resultat);
// The signed difference A - B, not reduced to -1/1.
bool ComparerOctets(uint8_t a, uint8_t b, int& resultat);
bool ComparerOctetsOrdre(uint8_t a, uint8_t b, int& resultat);
bool ComparerMots(uint16_t a, uint16_t b, int& resultat);
// 0 only for two equal numbers, -1 when A < B, 1 otherwise (a NaN on either side included).
bool ComparerReels(double a, double b, int& resultat);
// The total order of doubles, grade payloads included.
bool ComparerReelsOrdreTotal(double a, double b, int& resultat);
// The user's locale, case-insensitive (ComparerTexte) or case-sensitive (ComparerChaines): -1, 0 or 1.
bool ComparerTexte(const QString& a, const QString& b, int& resultat);
bool ComparerChaines(const QString& a, const QString& b, int& resultat);
// Version numbers: item by item over the common length, then the shorter first.
bool ComparerVersions(const QList<uint32_t>& a, const QList<uint32_t>& b, int& resultat);
// The same array: 0; lengths differ: length of A minus length of B; else byte by byte, -1, 0 or 1.
bool ComparerTableauxOctets(const QByteArray& a, const QByteArray& b, int& resultat);

// The user's locale ignoring case and accents; an empty string sorts first.
int ComparerTexteSansAccents(const QString& a, const QString& b);
