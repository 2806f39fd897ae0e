#!/usr/bin/env python3
"""Reads the built icon font back: TrueType 1.0, family "Vorn-Font" style Regular, every code point of the glyph
table (VornFontCodes.cpp), U+0000, U+0001, U+0020 and U+FFFD, nothing outside the private-use area but those.

Usage: verifier-police-icones.py POLICE_TTF TABLE_CPP
"""

import re
import sys

from fontTools.ttLib import TTFont


def main():
    police = TTFont(sys.argv[1])
    texte = open(sys.argv[2], encoding="utf-8").read()
    attendus = {0x0000, 0x0001, 0x0020, 0xFFFD}
    for m in re.finditer(r'\{0x([0-9A-Fa-f]{4}), \{([^}]*)\}\}', texte):
        premier = int(m.group(1), 16)
        attendus.update(premier + i for i in range(len(re.findall(r'"[^"]*"', m.group(2)))))
    erreurs = []
    if police.sfntVersion != "\x00\x01\x00\x00":
        erreurs.append("version sfnt %r" % police.sfntVersion)
    noms = police["name"]
    if noms.getDebugName(1) != "Vorn-Font" or noms.getDebugName(2) != "Regular":
        erreurs.append("famille %r style %r" % (noms.getDebugName(1), noms.getDebugName(2)))
    cmap = police.getBestCmap()
    manquants = sorted(attendus - set(cmap))
    if manquants:
        erreurs.append("codes absents : " + ", ".join("U+%04X" % c for c in manquants))
    hors_zone = sorted(c for c in cmap if c not in (0x0000, 0x0001, 0x0020, 0xFFFD) and not 0xE000 <= c <= 0xF8FF)
    if hors_zone:
        erreurs.append("codes hors de la zone privée : " + ", ".join("U+%04X" % c for c in hors_zone))
    if len(attendus) < 500:
        erreurs.append("table des glyphes trop courte (%d)" % len(attendus))
    if erreurs:
        sys.exit("\n".join(erreurs))
    print("Vorn-Font : %d codes, dont les %d de la table" % (len(cmap), len(attendus)))


if __name__ == "__main__":
    main()
