#!/usr/bin/env python3
"""Draws the pictures of the column chooser as PNG files: the sigma of the columns that may be a grouping level
(dark when the column is one, pale otherwise), the level badges 1 to 9, the badge of a level beyond them, and the
colour palette of the columns that show one. Usage: dessiner-images-choix-colonnes.py <output folder>."""
import importlib.util
import sys
from pathlib import Path

# The PNG writer and the segment distance of the check-box pictures' script.
_spec = importlib.util.spec_from_file_location("dessiner_coches", Path(__file__).with_name("dessiner-coches.py"))
_coches = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_coches)
png = _coches.png
distance_segment = _coches.distance_segment

VIDE = (0, 0, 0, 0)
BLEU, PALE, BLANC = (0x1F, 0x4E, 0x8C), (0xB4, 0xBB, 0xC6), (0xFF, 0xFF, 0xFF)
SIGMA = [(11.5, 3.5), (4.5, 3.5), (8.5, 8.0), (4.5, 12.5), (11.5, 12.5)]
# Seven-segment digits: the segments a b c d e f g lit for each figure.
SEGMENTS = {"a": ((6, 4), (10, 4)), "b": ((10, 4), (10, 8)), "c": ((10, 8), (10, 12)), "d": ((6, 12), (10, 12)),
            "e": ((6, 8), (6, 12)), "f": ((6, 4), (6, 8)), "g": ((6, 8), (10, 8))}
CHIFFRES = {1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg"}


def lisse(taille, couleur_en, n=4):
    pixels = []
    for y in range(taille):
        for x in range(taille):
            total, alpha = [0.0, 0.0, 0.0], 0.0
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = couleur_en(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    total = [total[0] + r * a, total[1] + g * a, total[2] + b * a]
                    alpha += a
            pixels.append(VIDE if alpha == 0 else
                          tuple(round(c / alpha) for c in total) + (round(alpha / (n * n)),))
    return png(taille, taille, pixels)


def pres_du_trait(x, y, points, epaisseur):
    return any(distance_segment(x, y, *points[i], *points[i + 1]) <= epaisseur for i in range(len(points) - 1))


def sigma(encre):
    return lisse(16, lambda x, y: encre + (255,) if pres_du_trait(x, y, SIGMA, 1.0) else VIDE)


def pastille(segments):
    def couleur(x, y):
        if not (1 <= x <= 15 and 1 <= y <= 15):
            return VIDE
        for lettre in segments:
            if pres_du_trait(x, y, SEGMENTS[lettre], 0.9):
                return BLANC + (255,)
        return BLEU + (255,)
    return lisse(16, couleur)


def cumul_sans():
    def couleur(x, y):
        if not (1 <= x <= 15 and 1 <= y <= 15):
            return VIDE
        return BLANC + (255,) if pres_du_trait(x, y, SIGMA, 0.8) else BLEU + (255,)
    return lisse(16, couleur)


def palette():
    couleurs = [(0xE5, 0x39, 0x35), (0xFB, 0xC0, 0x2D), (0x43, 0xA0, 0x47), (0x1E, 0x88, 0xE5)]

    def couleur(x, y):
        if (x - 8) ** 2 + (y - 8) ** 2 > 49:
            return VIDE
        return couleurs[(0 if x < 8 else 1) + (0 if y < 8 else 2)] + (255,)
    return lisse(16, couleur)


if __name__ == "__main__":
    dossier = Path(sys.argv[1])
    dossier.mkdir(parents=True, exist_ok=True)
    images = {"Sigma": sigma(BLEU), "SigmaInactif": sigma(PALE), "CumulSans": cumul_sans(),
              "PaletteDesCouleurs": palette()}
    images.update({f"DeployerPourListe{n}": pastille(CHIFFRES[n]) for n in range(1, 10)})
    for nom, donnees in images.items():
        (dossier / f"{nom}.png").write_bytes(donnees)
