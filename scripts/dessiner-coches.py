#!/usr/bin/env python3
"""Draws the check-box pictures of the list cells (normal and small) as PNG files: a framed square, with a green
or grey tick, or empty; the inactive forms are paler. Also the marks of the password rules: a green tick and a
red cross on a clear background. Usage: dessiner-coches.py <output folder>."""
import struct
import sys
import zlib
from pathlib import Path


def png(largeur, hauteur, pixels):
    lignes = b"".join(b"\0" + bytes(c for p in pixels[y * largeur:(y + 1) * largeur] for c in p)
                      for y in range(hauteur))

    def bloc(genre, donnees):
        return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))

    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0))
            + bloc(b"IDAT", zlib.compress(lignes, 9)) + bloc(b"IEND", b""))


def distance_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def coche(taille, cadre, fond, encre):
    pixels = []
    s = taille / 16.0
    trait = [(3.5 * s, 8.0 * s), (6.5 * s, 11.0 * s), (12.5 * s, 4.5 * s)]
    for y in range(taille):
        for x in range(taille):
            if x in (0, taille - 1) or y in (0, taille - 1):
                pixels.append(cadre + (255,))
                continue
            couleur = fond
            if encre is not None:
                d = min(distance_segment(x + 0.5, y + 0.5, *trait[0], *trait[1]),
                        distance_segment(x + 0.5, y + 0.5, *trait[1], *trait[2]))
                if d <= 1.1 * s:
                    couleur = encre
            pixels.append(couleur + (255,))
    return png(taille, taille, pixels)


def marque(taille, encre, traits):
    """A mark without frame: the segments in the ink, anti-aliased over a clear background."""
    pixels = []
    s = taille / 16.0
    for y in range(taille):
        for x in range(taille):
            d = min(distance_segment(x + 0.5, y + 0.5, a[0] * s, a[1] * s, b[0] * s, b[1] * s) for a, b in traits)
            opacite = max(0.0, min(1.0, 1.6 * s - d + 0.5))
            pixels.append(encre + (int(round(255 * opacite)),))
    return png(taille, taille, pixels)


MARQUES = {
    "CocheVerte": ((0x2E, 0x9E, 0x3F), [((2.5, 8.5), (6.0, 12.0)), ((6.0, 12.0), (13.5, 3.5))]),
    "CocheCroixRouge": ((0xD9, 0x2B, 0x2B), [((3.5, 3.5), (12.5, 12.5)), ((12.5, 3.5), (3.5, 12.5))]),
}

VERT, GRIS, CADRE, BLANC = (0x2E, 0x9E, 0x3F), (0x6B, 0x6E, 0x77), (0x6B, 0x6E, 0x77), (0xFF, 0xFF, 0xFF)
CADRE_INACTIF, FOND_INACTIF = (0xC5, 0xC5, 0xC5), (0xED, 0xED, 0xED)
COCHES = {
    "CocheVerteAvecCadre": (CADRE, BLANC, VERT),
    "CocheGriseAvecCadre": (CADRE, BLANC, GRIS),
    "CocheVideAvecCadre": (CADRE, BLANC, None),
    "CocheCocheeInactiveAvecCadre": (CADRE_INACTIF, FOND_INACTIF, (0x9F, 0xCF, 0xA7)),
    "CocheCocheeGriseInactiveAvecCadre": (CADRE_INACTIF, FOND_INACTIF, (0xC5, 0xC5, 0xC5)),
    "CocheInactiveAvecCadre": (CADRE_INACTIF, FOND_INACTIF, None),
}

if __name__ == "__main__":
    dossier = Path(sys.argv[1])
    dossier.mkdir(parents=True, exist_ok=True)
    for nom, (cadre, fond, encre) in COCHES.items():
        (dossier / f"{nom}.png").write_bytes(coche(16, cadre, fond, encre))
        (dossier / f"{nom}Petit.png").write_bytes(coche(12, cadre, fond, encre))
    for nom, (encre, traits) in MARQUES.items():
        (dossier / f"{nom}.png").write_bytes(marque(16, encre, traits))
