#!/usr/bin/env python3
"""Reads the built icon font back: TrueType 1.0, family "Vorn-Font" style Regular, every code point of the glyph
table (VornFontCodes.cpp), U+0000, U+0001, U+0020 and U+FFFD, nothing outside the private-use area but those;
two pictograms of the U+E900 range share an outline only when the building script gives them one meaning (one
source glyph for both), so no pictogram is left a placeholder beside another.

Usage: verifier-police-icones.py POLICE_TTF TABLE_CPP
"""

import importlib.util
import os
import re
import sys

from fontTools.ttLib import TTFont


def sens_des_noms():
    """The meaning the building script gives each pictogram name: the glyph it takes it from."""
    chemin = os.path.join(os.path.dirname(os.path.abspath(__file__)), "construire-police-icones.py")
    chargeur = importlib.util.spec_from_file_location("construire_police_icones", chemin)
    script = importlib.util.module_from_spec(chargeur)
    chargeur.loader.exec_module(script)
    sens = {nom: ("font-awesome", code) for nom, code in script.EQUIVALENTS.items()}
    sens.update({nom: ("material", icone) for nom, icone in script.MATERIAL.items()})
    sens.update({nom: ("fork-awesome", icone) for nom, icone in script.FORK_AWESOME.items()})
    return sens


def contours_partages(police, table):
    """The groups of U+E900 pictograms drawn with one outline that the script does not give one meaning."""
    glyf = police["glyf"]
    cmap = police.getBestCmap()
    sens = sens_des_noms()
    par_contour = {}
    for code, nom in table:
        if not 0xE900 <= code <= 0xEA52 or code not in cmap:
            continue
        coordonnees, fins, drapeaux = glyf[cmap[code]].getCoordinates(glyf)
        cle = (tuple(coordonnees), tuple(fins), bytes(drapeaux))
        par_contour.setdefault(cle, []).append((code, nom))
    fautes = []
    for groupe in par_contour.values():
        if len(groupe) > 1 and len({sens.get(nom, ("cadre", nom)) for _, nom in groupe}) > 1:
            fautes.append(", ".join("U+%04X %s" % (code, nom) for code, nom in groupe))
    return fautes


def main():
    police = TTFont(sys.argv[1])
    texte = open(sys.argv[2], encoding="utf-8").read()
    attendus = {0x0000, 0x0001, 0x0020, 0xFFFD}
    table = []
    for m in re.finditer(r'\{0x([0-9A-Fa-f]{4}), \{([^}]*)\}\}', texte):
        premier = int(m.group(1), 16)
        table.extend((premier + i, nom) for i, nom in enumerate(re.findall(r'"([^"]*)"', m.group(2))))
    attendus.update(code for code, _ in table)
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
    for groupe in contours_partages(police, table):
        erreurs.append("un même contour pour des sens différents : " + groupe)
    if erreurs:
        sys.exit("\n".join(erreurs))
    print("Vorn-Font : %d codes, dont les %d de la table" % (len(cmap), len(attendus)))


if __name__ == "__main__":
    main()
