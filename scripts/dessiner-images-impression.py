#!/usr/bin/env python3
"""Draws the pictures of the print panel as PNG files: the sheet in portrait and in landscape beside the orientation
choices, and the printer with its settings wheel on the printer's configuration button. Usage:
dessiner-images-impression.py <output folder>."""
import importlib.util
import math
import sys
from pathlib import Path

# The sampled drawing and the writing of the console's pictures' script.
_spec = importlib.util.spec_from_file_location("dessiner_console", Path(__file__).with_name("dessiner-images-console.py"))
_console = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_console)
dessiner = _console.dessiner

VIDE = (0, 0, 0, 0)
BORD = (90, 95, 105, 255)
BLANC = (255, 255, 255, 255)
LIGNE = (150, 160, 175, 255)
BLEU = (40, 90, 150, 255)


def feuille(largeur, hauteur):
    """A white sheet of that size centred on 24 x 24 pixels, its top right corner folded, a few lines of text."""
    gauche, haut = (24 - largeur) / 2, (24 - hauteur) / 2
    droite, bas = gauche + largeur, haut + hauteur
    pli = 5

    def couleur(x, y):
        if not (gauche <= x <= droite and haut <= y <= bas):
            return VIDE
        # The corner cut along its diagonal, the cut drawn; the fold's triangle under it, framed.
        diagonale = (x - (droite - pli)) - (y - haut)
        if diagonale > 1:
            return VIDE
        if diagonale > -1 and x >= droite - pli:
            return BORD
        if x >= droite - pli and y <= haut + pli:
            return BORD if x <= droite - pli + 1 or y >= haut + pli - 1 else BLANC
        if x <= gauche + 1 or x >= droite - 1 or y <= haut + 1 or y >= bas - 1:
            return BORD
        # Lines of text, three pixels apart, inside a margin of three pixels.
        if gauche + 3 <= x <= droite - 3 and haut + pli + 2 <= y <= bas - 3 and int(y - haut) % 3 == 0:
            return LIGNE
        return BLANC
    return dessiner(24, 24, couleur)


def imprimante_reglages():
    """A printer (its sheet out on top) with a blue settings wheel at its bottom right."""
    def couleur(x, y):
        # The wheel: a ring with six teeth around a hole.
        r = math.hypot(x - 16.5, y - 16.5)
        angle = math.atan2(y - 16.5, x - 16.5)
        dent = 0.5 + 0.5 * math.cos(6 * angle)
        if r <= 2.0:
            return VIDE
        if r <= 4.2 + 1.4 * (dent > 0.5):
            return BLEU
        if r <= 5.6 + 1.4 * (dent > 0.5):
            return VIDE
        # The sheet, then the body and its slot.
        if 6 <= x <= 14 and 2 <= y <= 8:
            return BORD if x <= 7 or x >= 13 or y <= 3 else BLANC
        if 2 <= x <= 18 and 8 <= y <= 15:
            return LIGNE if 5 <= x <= 15 and 12 <= y <= 13 else BORD
        return VIDE
    return dessiner(22, 22, couleur)


def main():
    _console.ecrire(sys.argv[1], {
        "ImpPortrait": feuille(16, 21),
        "ImpPaysage": feuille(21, 16),
        "ImpParametres": imprimante_reglages(),
    })


if __name__ == "__main__":
    main()
