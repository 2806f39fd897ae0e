#!/usr/bin/env python3
"""Draws the console's own pictures as PNG files: the scroll arrows of the server bar, the server icons (32 and 64
pixels), the three state diodes, the padlock button, the product logo, the lock screen and the flags of the distribution
countries that are three bands or a cross of the navigation panel, the banner's base buttons, the server tabs' icons and the remote-server list's tab icon (three states side by side) and the network search's
magnifying glass, the levels of the journal's lines, the applications of the connected users, the states of the
connection tests, the remaining distribution flags, the about-the-database pictures of the three products, the
history's application and mode icons, and the About box's header and product icon of the three products, the assistance window's footer logo and its header logo of the timetable product, and the journal's sending to the support. Usage: dessiner-images-console.py
<output folder>."""
import importlib.util
import math
import sys
from pathlib import Path

# The PNG writer and the segment distance of the check-box pictures' script.
_spec = importlib.util.spec_from_file_location("dessiner_coches", Path(__file__).with_name("dessiner-coches.py"))
_coches = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_coches)
png = _coches.png
distance_segment = _coches.distance_segment


def dessiner(largeur, hauteur, couleur_en, echantillons=4):
    """couleur_en(x, y) -> (r, g, b, a), sampled echantillons x echantillons per pixel for smooth edges."""
    pixels = []
    n = echantillons
    for y in range(hauteur):
        for x in range(largeur):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = couleur_en(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            a = total[3] / (n * n)
            pixels.append((0, 0, 0, 0) if a == 0 else
                          (round(total[0] / total[3]), round(total[1] / total[3]), round(total[2] / total[3]),
                           round(a)))
    return png(largeur, hauteur, pixels)


VIDE = (0, 0, 0, 0)


def fleche(vers_le_haut):
    def couleur(x, y):
        v = y if vers_le_haut else 12 - y
        demi = (v - 2) * 0.75
        return (255, 255, 255, 255) if 2 <= v <= 10 and abs(x - 8) <= demi else VIDE
    return dessiner(16, 12, couleur)


def serveur(taille):
    s = taille / 32.0

    def couleur(x, y):
        x, y = x / s, y / s
        if not (6 <= x <= 26 and 3 <= y <= 29):
            return VIDE
        for haut in (5, 13, 21):
            if haut <= y <= haut + 6:
                if 20 <= x <= 23 and haut + 2 <= y <= haut + 4:
                    return (90, 220, 120, 255)
                if 9 <= x <= 17 and abs(y - (haut + 3)) <= 0.6:
                    return (200, 205, 215, 255)
                return (70, 80, 95, 255)
        return (45, 50, 60, 255)
    return dessiner(taille, taille, couleur)


def diode(rouge, vert, bleu):
    def couleur(x, y):
        d = math.hypot(x - 6, y - 6)
        if d > 5:
            return VIDE
        eclat = max(0.0, 1 - math.hypot(x - 4.5, y - 4.5) / 3)
        return (min(255, round(rouge + 120 * eclat)), min(255, round(vert + 120 * eclat)),
                min(255, round(bleu + 120 * eclat)), 255)
    return dessiner(12, 12, couleur)


def _anneau(x, y, cx, cy, rx, ry):
    return abs(math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def distance_lettres_orq(x, y):
    """The distance to the strokes of the letters O, R and Q, drawn in a 210 x 104 frame."""
    return min(
        _anneau(x, y, 50, 52, 22, 24),
        distance_segment(x, y, 88, 28, 88, 76),
        distance_segment(x, y, 88, 28, 104, 28),
        distance_segment(x, y, 88, 52, 104, 52),
        _anneau(x, y, 104, 40, 12, 12) if x >= 104 else 99,
        distance_segment(x, y, 100, 52, 118, 76),
        _anneau(x, y, 152, 52, 22, 24),
        distance_segment(x, y, 158, 62, 174, 80),
    )


def logo(echelle=1):
    """The letters O, R and Q in strokes, white on a rounded dark band; echelle 2 draws it at half size."""
    epaisseur = 5.0

    def couleur(x, y):
        x, y = x * echelle, y * echelle
        if not (10 <= x <= 200 and 18 <= y <= 86):
            return VIDE
        coin = max(0.0, max(30 - x, x - 180, 0) ** 2 + max(38 - y, y - 66, 0) ** 2) ** 0.5
        if coin > 20:
            return VIDE
        d = distance_lettres_orq(x, y)
        return (255, 255, 255, 255) if d <= epaisseur / 2 else (40, 90, 150, 255)
    return dessiner(210 // echelle, 104 // echelle, couleur)


def logo_assistance():
    """The maker's mark of the assistance window's footer: a white ring round a T, then a white underlined band."""
    def couleur(x, y):
        if _anneau(x, y, 15.5, 15.5, 13, 13) <= 1.5:
            return (255, 255, 255, 255)
        if min(distance_segment(x, y, 9, 10, 22, 10), distance_segment(x, y, 15.5, 10, 15.5, 23)) <= 1.6:
            return (255, 255, 255, 255)
        if 36 <= x <= 118 and 9 <= y <= 19:
            return (255, 255, 255, 255)
        if 36 <= x <= 118 and 22 <= y <= 23.5:
            return (200, 200, 200, 255)
        return VIDE
    return dessiner(120, 30, couleur)


def envoi_journal():
    """The journal's sending to the support, 16 x 16: a sheet with three lines, a blue arrow leaving it to the
    right."""
    bleu = (40, 90, 150, 255)

    def couleur(x, y):
        if min(distance_segment(x, y, 9, 11.5, 15, 11.5), distance_segment(x, y, 12, 8.5, 15, 11.5),
               distance_segment(x, y, 12, 14.5, 15, 11.5)) <= 1.0:
            return bleu
        if 1.5 <= x <= 10.5 and 1.5 <= y <= 14.5:
            if x <= 2.5 or x >= 9.5 or y <= 2.5 or y >= 13.5:
                return (90, 90, 90, 255)
            if round(y) in (5, 8, 11) and 4 <= x <= 8:
                return (120, 120, 120, 255)
            return (255, 255, 255, 255)
        return VIDE
    return dessiner(16, 16, couleur)


def entete_apropos(teinte):
    """The About box's header, 411 x 201: the product's letters in white over a gradient of its colour, lighter
    towards the bottom, with a thin light rule under them."""
    largeur, hauteur = 411, 201
    dx, dy = (largeur - 210) / 2, (hauteur - 104) / 2 - 12

    def couleur(x, y):
        if distance_lettres_orq(x - dx, y - dy) <= 3.0:
            return (255, 255, 255, 255)
        if abs(y - 150) <= 1 and 60 <= x <= largeur - 60:
            return (235, 240, 245, 255)
        t = y / hauteur
        return tuple(min(255, round(c + (255 - c) * 0.45 * t)) for c in teinte[:3]) + (255,)
    return dessiner(largeur, hauteur, couleur, 2)


def icone_produit(teinte):
    """The product's icon, 32 x 32: a timetable sheet (a grid of white cells, two of them taken) on a rounded
    square of the product's colour."""
    def couleur(x, y):
        coin = max(0.0, max(7 - x, x - 25, 0) ** 2 + max(7 - y, y - 25, 0) ** 2) ** 0.5
        if not (1 <= x <= 31 and 1 <= y <= 31) or coin > 6:
            return VIDE
        if 6 <= x <= 26 and 7 <= y <= 26:
            colonne, ligne = int((x - 6) / 5), int((y - 7) / 5)
            if (x - 6) % 5 < 1 or (y - 7) % 5 < 1:
                return teinte
            if (colonne, ligne) in ((1, 0), (2, 2)):
                return (240, 190, 40, 255)
            return (255, 255, 255, 255)
        return teinte
    return dessiner(32, 32, couleur)


def cadenas():
    """A white padlock: the shackle over the body, a keyhole."""
    def couleur(x, y):
        if 9 <= y <= 18 and 3.5 <= x <= 16.5:
            if math.hypot(x - 10, y - 12.5) <= 1.3 or (abs(x - 10) <= 0.6 and 12.5 <= y <= 15.5):
                return VIDE
            return (255, 255, 255, 255)
        if y < 9.5 and abs(math.hypot(x - 10, y - 8) - 4.2) <= 1.1 and y <= 9:
            return (255, 255, 255, 255)
        return VIDE
    return dessiner(20, 20, couleur)


def loupe():
    """A blue magnifying glass: a ring and its handle, for the network search button."""
    def couleur(x, y):
        bleu = (40, 90, 150, 255)
        if abs(math.hypot(x - 9, y - 9) - 5.5) <= 1.3:
            return bleu
        if distance_segment(x, y, 13.2, 13.2, 19, 19) <= 1.6:
            return bleu
        return VIDE
    return dessiner(22, 22, couleur)


def drapeau(bandes, verticales):
    """A flag of three bands, 20 x 19 pixels with a one-pixel grey border."""
    def couleur(x, y):
        if x < 1 or y < 1 or x > 19 or y > 18:
            return (128, 128, 128, 255)
        position = (x - 1) / 18 if verticales else (y - 1) / 17
        return bandes[min(2, int(position * 3))] + (255,)
    return dessiner(20, 19, couleur, 1)


def drapeau_suisse():
    def couleur(x, y):
        if x < 1 or y < 1 or x > 19 or y > 18:
            return (128, 128, 128, 255)
        croix = (8 <= x <= 12 and 4 <= y <= 15) or (4.5 <= x <= 15.5 and 7.5 <= y <= 11.5)
        return (255, 255, 255, 255) if croix else (218, 41, 28, 255)
    return dessiner(20, 19, couleur, 1)


def fond_verrouillage():
    """The lock screen: a padlock over a soft blue gradient."""
    largeur, hauteur = 640, 400

    def couleur(x, y):
        t = y / hauteur
        fond = (round(40 + 30 * t), round(90 + 40 * t), round(150 + 50 * t), 255)
        cx, cy = largeur / 2, hauteur / 2 + 20
        if abs(x - cx) <= 70 and cy - 20 <= y <= cy + 90:
            if math.hypot(x - cx, y - (cy + 20)) <= 14 or (abs(x - cx) <= 5 and cy + 20 <= y <= cy + 60):
                return fond
            return (235, 240, 245, 255)
        if y <= cy - 20 and abs(math.hypot(x - cx, y - (cy - 20)) - 48) <= 12:
            return (235, 240, 245, 255)
        return fond
    return dessiner(largeur, hauteur, couleur, 1)


def dossier_base(marque):
    """The banner's flat buttons, 24 x 24: a folder ("ouvrir"), a sheet with a plus ("nouveau"), a folder with a
    circular arrow ("rouvrir")."""
    jaune, trait, bleu = (240, 190, 70, 255), (150, 105, 20, 255), (40, 110, 190, 255)

    def couleur(x, y):
        if marque == "nouveau":
            if (abs(x - 17) <= 1 and 12 <= y <= 22) or (abs(y - 17) <= 1 and 12 <= x <= 22):
                return bleu
            if 4 <= x <= 16 and 2 <= y <= 21:
                bord = x < 5 or x > 15 or y < 3 or y > 20
                return (120, 120, 120, 255) if bord else (255, 255, 255, 255)
            return VIDE
        if marque == "rouvrir" and 11 <= x <= 23 and 11 <= y <= 23:
            d = math.hypot(x - 17, y - 17)
            if abs(d - 4.5) <= 1.1 and not (x > 17 and y < 17):
                return bleu
            if 17 <= x <= 22 and 10 <= y <= 14 and (x - 17) >= (y - 10) - 1:
                return bleu
        if 2 <= x <= 10 and 4 <= y <= 7:
            return trait
        if 2 <= x <= 22 and 6 <= y <= 20:
            return trait if (x < 3 or x > 21 or y < 7 or y > 19) else jaune
        return VIDE
    return dessiner(24, 24, couleur)


def forme_onglet(nom, x, y):
    """True on the glyph of a tab icon, in a 32 x 32 frame."""
    def anneau(cx, cy, r, e):
        return abs(math.hypot(x - cx, y - cy) - r) <= e / 2

    def disque(cx, cy, r):
        return math.hypot(x - cx, y - cy) <= r
    if nom == "utilisateur":
        return disque(16, 10, 5) or (y >= 18 and y <= 27 and math.hypot((x - 16) / 10, (y - 27) / 9) <= 1)
    if nom == "archive":
        return (5 <= x <= 27 and 7 <= y <= 11) or ((7 <= x <= 25 and 12 <= y <= 26) and not (
            13 <= x <= 19 and 15 <= y <= 17)) and not (8.5 <= x <= 23.5 and 13.5 <= y <= 24.5 and not (
                13 <= x <= 19 and 15 <= y <= 17))
    if nom == "publication":
        return anneau(16, 16, 10, 2) or (abs(x - 16) <= 1 and 6 <= y <= 26) or (abs(y - 16) <= 1 and 6 <= x <= 26) or (
            abs(math.hypot((x - 16) / 4.5, (y - 16) / 10) - 1) <= 0.1)
    if nom == "delegation":
        return anneau(10, 16, 5, 3) or (15 <= x <= 27 and 15 <= y <= 17) or (22 <= x <= 24 and 17 <= y <= 21) or (
            26 <= x <= 27 and 17 <= y <= 20)
    if nom == "securite":
        haut = 5 <= y <= 27 and abs(x - 16) <= 11 - max(0, y - 15) * 0.85
        creux = 8 <= y <= 24 and abs(x - 16) <= 8 - max(0, y - 15) * 0.85
        return haut and not creux
    if nom == "journal":
        cadre = 7 <= x <= 25 and 4 <= y <= 28 and not (9 <= x <= 23 and 6 <= y <= 26)
        return cadre or any(11 <= x <= 21 and abs(y - l) <= 0.8 for l in (10, 14, 18, 22))
    if nom == "miseajour":
        angle = math.degrees(math.atan2(y - 16, x - 16)) % 360
        return (anneau(16, 16, 9, 3) and not 300 <= angle <= 350) or (21 <= x <= 28 and 4 <= y <= 11 and x - 21 >= y - 4)
    if nom == "distant":
        ecran = 4 <= x <= 28 and 6 <= y <= 22 and not (6 <= x <= 26 and 8 <= y <= 20)
        return ecran or (14 <= x <= 18 and 22 <= y <= 25) or (10 <= x <= 22 and 25 <= y <= 27)
    if nom == "liste":
        # Three servers of a list: a small tower and its line each.
        return any(abs(y - l) <= 3 and (5 <= x <= 9 or (12 <= x <= 27 and abs(y - l) <= 1.2)) for l in (8, 16, 24))
    return False


def onglet(nom):
    """A tab icon as three states side by side: normal, disabled, current (white on the dark tab)."""
    etats = [(80, 90, 105, 255), (185, 190, 195, 255), (255, 255, 255, 255)]

    def couleur(x, y):
        etat = min(2, int(x // 32))
        return etats[etat] if forme_onglet(nom, x - 32 * etat, y) else VIDE
    return dessiner(96, 32, couleur)


def niveau_evenement(niveau):
    """The level of a journal line, 16 x 16: a blue disc with an "i", a yellow triangle with a "!", a red disc with
    a cross."""
    blanc, noir = (255, 255, 255, 255), (30, 30, 30, 255)

    def couleur(x, y):
        if niveau == "avertissement":
            if not (1.5 <= y <= 14.5 and abs(x - 8) <= (y - 1.5) * 0.55):
                return VIDE
            if (abs(x - 8) <= 0.9 and 5 <= y <= 10) or math.hypot(x - 8, y - 12.3) <= 1.0:
                return noir
            bord = y > 13.5 or abs(x - 8) > (y - 1.5) * 0.55 - 1.1
            return (170, 120, 0, 255) if bord else (250, 200, 40, 255)
        if math.hypot(x - 8, y - 8) > 7:
            return VIDE
        if niveau == "information":
            if math.hypot(x - 8, y - 4.5) <= 1.1 or (abs(x - 8) <= 0.9 and 6.5 <= y <= 12):
                return blanc
            return (40, 110, 200, 255)
        if distance_segment(x, y, 5, 5, 11, 11) <= 1.0 or distance_segment(x, y, 11, 5, 5, 11) <= 1.0:
            return blanc
        return (205, 40, 40, 255)
    return dessiner(16, 16, couleur)


def application(genre, teinte):
    """The application of a connected user, 16 x 16, in the colour of its product: a screen (client), three linked
    nodes (relay), a globe (HTTP server)."""
    def couleur(x, y):
        if genre == "client":
            ecran = 1 <= x <= 15 and 2 <= y <= 11
            if ecran:
                return (235, 240, 245, 255) if (2.5 <= x <= 13.5 and 3.5 <= y <= 9.5) else teinte
            return teinte if (6 <= x <= 10 and 11 <= y <= 13) or (4 <= x <= 12 and 13 <= y <= 14.5) else VIDE
        if genre == "relais":
            noeuds = ((8, 3.5), (3, 12.5), (13, 12.5))
            if any(math.hypot(x - nx, y - ny) <= 2.6 for nx, ny in noeuds):
                return teinte
            if any(distance_segment(x, y, *a, *b) <= 0.8 for a, b in ((noeuds[0], noeuds[1]), (noeuds[0], noeuds[2]),
                                                                        (noeuds[1], noeuds[2]))):
                return teinte
            return VIDE
        d = math.hypot(x - 8, y - 8)
        if d > 7:
            return VIDE
        trait = abs(d - 6.3) <= 0.7 or abs(x - 8) <= 0.5 or abs(y - 8) <= 0.5 or \
            abs(math.hypot((x - 8) / 3.2, (y - 8) / 6.8) - 1) <= 0.12
        return teinte if trait else (225, 235, 245, 255)
    return dessiner(16, 16, couleur)


def ajouter_serveur():
    """The remote servers' entry, 32 x 32: a server with a green plus."""
    def couleur(x, y):
        if 17 <= x <= 31 and 17 <= y <= 31:
            if (abs(x - 24) <= 1.5 and 19 <= y <= 29) or (abs(y - 24) <= 1.5 and 19 <= x <= 29):
                return (255, 255, 255, 255)
            if math.hypot(x - 24, y - 24) <= 7:
                return (40, 160, 70, 255)
        xx, yy = x, y
        if not (6 <= xx <= 26 and 3 <= yy <= 29):
            return VIDE
        for haut in (5, 13, 21):
            if haut <= yy <= haut + 6:
                if 20 <= xx <= 23 and haut + 2 <= yy <= haut + 4:
                    return (90, 220, 120, 255)
                if 9 <= xx <= 17 and abs(yy - (haut + 3)) <= 0.6:
                    return (200, 205, 215, 255)
                return (70, 80, 95, 255)
        return (45, 50, 60, 255)
    return dessiner(32, 32, couleur)


def marque(forme, teinte):
    """The state of a test, 16 x 16: a check mark ("coche"), a cross ("croix"), a dashed circle ("absence"), a
    padlock ("verrou")."""
    def couleur(x, y):
        if forme == "coche":
            d = min(distance_segment(x, y, 2.5, 8.5, 6.5, 12.5), distance_segment(x, y, 6.5, 12.5, 13.5, 3.5))
            return teinte if d <= 1.5 else VIDE
        if forme == "croix":
            d = min(distance_segment(x, y, 3.5, 3.5, 12.5, 12.5), distance_segment(x, y, 12.5, 3.5, 3.5, 12.5))
            return teinte if d <= 1.4 else VIDE
        if forme == "absence":
            angle = math.degrees(math.atan2(y - 8, x - 8)) % 45
            return teinte if abs(math.hypot(x - 8, y - 8) - 5.5) <= 1.0 and angle < 28 else VIDE
        if 7 <= y <= 14.5 and 2.5 <= x <= 13.5:
            if math.hypot(x - 8, y - 10) <= 1.2 or (abs(x - 8) <= 0.5 and 10 <= y <= 12.5):
                return (120, 80, 0, 255)
            return teinte
        if y <= 7.5 and abs(math.hypot(x - 8, y - 6.5) - 3.6) <= 1.0:
            return (120, 80, 0, 255)
        return VIDE
    return dessiner(16, 16, couleur)


def drapeau_dessine(pays):
    """The flags that are not three bands or a cross, 20 x 19 with the grey border, simplified to what reads at
    that size."""
    rouge, blanc, bleu = (200, 16, 46, 255), (255, 255, 255, 255), (1, 33, 105, 255)

    def couleur(x, y):
        if x < 1 or y < 1 or x > 19 or y > 18:
            return (128, 128, 128, 255)
        if pays == "GB":
            if abs(x - 10) <= 1.3 or abs(y - 9.5) <= 1.3:
                return rouge
            if abs(x - 10) <= 2.6 or abs(y - 9.5) <= 2.6:
                return blanc
            if min(abs((x - 10) - (y - 9.5)), abs((x - 10) + (y - 9.5))) <= 1.2:
                return blanc
            return bleu
        if pays == "US":
            if x <= 9 and y <= 9:
                return blanc if (round(x) % 3 == 1 and round(y) % 3 == 1) else (60, 59, 110, 255)
            return rouge if int((y - 1) / 17 * 13) % 2 == 0 else blanc
        if pays == "CA":
            if x <= 5.5 or x >= 14.5:
                return (216, 6, 33, 255)
            feuille = (abs(x - 10) <= 3.6 - max(0, 9 - y) * 0.45 and 4 <= y <= 12.5) or (abs(x - 10) <= 0.6 and y <= 15)
            return (216, 6, 33, 255) if feuille else blanc
        # MA: a green five-pointed star outline on red.
        angle = math.atan2(y - 9.7, x - 10)
        r = math.hypot(x - 10, y - 9.7)
        pointe = 4.8 * (0.55 + 0.45 * abs(math.cos(2.5 * (angle + math.pi / 2))))
        return (0, 98, 51, 255) if abs(r - pointe) <= 0.8 else (193, 39, 45, 255)
    return dessiner(20, 19, couleur, 2)


def base_produit(teinte):
    """The about-the-database picture, 100 x 100: a database cylinder in the product's colour."""
    clair = tuple(min(255, c + 70) for c in teinte[:3]) + (255,)

    def couleur(x, y):
        if not (18 <= x <= 82 and 12 <= y <= 88):
            return VIDE
        haut = ((x - 50) / 32) ** 2 + ((y - 22) / 10) ** 2
        bas = ((x - 50) / 32) ** 2 + ((y - 78) / 10) ** 2
        if haut <= 1:
            return clair if haut <= 0.8 else teinte
        if 22 <= y <= 78 or bas <= 1:
            for bande in (40, 58):
                if abs(((x - 50) / 32) ** 2 + ((y - bande) / 10) ** 2 - 1) <= 0.12 and y > bande:
                    return clair
            return teinte
        return VIDE
    return dessiner(100, 100, couleur, 2)


def poste(teinte):
    """A single-user application, 16 x 16: a screen on a desk unit."""
    def couleur(x, y):
        if 1 <= x <= 15 and 1 <= y <= 10:
            return (235, 240, 245, 255) if (2.5 <= x <= 13.5 and 2.5 <= y <= 8.5) else teinte
        if 3 <= x <= 13 and 12 <= y <= 15:
            return teinte if not (9 <= x <= 11 and 13 <= y <= 14) else (235, 240, 245, 255)
        return VIDE
    return dessiner(16, 16, couleur)


def serveur_petit(teinte):
    """A server application, 16 x 16: two stacked units in the product's colour."""
    def couleur(x, y):
        if not (3 <= x <= 13 and 1 <= y <= 15):
            return VIDE
        for haut in (1.5, 8.5):
            if haut <= y <= haut + 5.5:
                if 9.5 <= x <= 11.5 and haut + 2 <= y <= haut + 3.5:
                    return (90, 220, 120, 255)
                return teinte
        return VIDE
    return dessiner(16, 16, couleur)


def mode_operation(automatique):
    """The mode of an operation, 16 x 16: a gear (automatic) or a hand-held pen (manual)."""
    def couleur(x, y):
        d = math.hypot(x - 8, y - 8)
        if automatique:
            angle = math.atan2(y - 8, x - 8)
            dent = 6.8 if math.cos(8 * angle) > 0.3 else 5.3
            if d <= 2:
                return VIDE
            return (90, 100, 115, 255) if d <= dent else VIDE
        if distance_segment(x, y, 3.5, 12.5, 12, 4) <= 1.5:
            return (40, 90, 150, 255)
        if distance_segment(x, y, 2.5, 13.5, 3.5, 12.5) <= 1.0:
            return (30, 30, 30, 255)
        return VIDE
    return dessiner(16, 16, couleur)


def ecrire(dossier, images):
    """Writes each picture of the dictionary name -> PNG bytes into the folder, as name.png."""
    dossier = Path(dossier)
    dossier.mkdir(parents=True, exist_ok=True)
    for nom, donnees in images.items():
        (dossier / (nom + ".png")).write_bytes(donnees)


def main():
    images = {
        "ConsoleFlecheHautPlanning": fleche(True),
        "ConsoleFlecheBasPlanning": fleche(False),
        "IconeServeur": serveur(32),
        "IconeServeur64": serveur(64),
        "DiodeVerte": diode(30, 160, 60),
        "DiodeRouge": diode(190, 30, 30),
        "DiodeGrise": diode(120, 120, 125),
        "IconeLogoORQ": logo(),
        "BoutonVerrou": cadenas(),
        "back_ORQ": fond_verrouillage(),
        "flagFR": drapeau([(0, 85, 164), (255, 255, 255), (239, 65, 53)], True),
        "flagIT": drapeau([(0, 146, 70), (255, 255, 255), (206, 43, 55)], True),
        "flagBE": drapeau([(0, 0, 0), (253, 218, 36), (239, 51, 64)], True),
        "flagDE": drapeau([(0, 0, 0), (221, 0, 0), (255, 206, 0)], False),
        "flagNL": drapeau([(174, 28, 40), (255, 255, 255), (33, 70, 139)], False),
        "flagCH": drapeau_suisse(),
        "ConsoleSystemeOuvrir": dossier_base("ouvrir"),
        "ConsoleSystemeNouveau": dossier_base("nouveau"),
        "ConsoleSystemeRouvrir": dossier_base("rouvrir"),
        "ConsoleUtilisateurConnecte": onglet("utilisateur"),
        "ConsoleSauvegardeArchive": onglet("archive"),
        "ConsoleParametreConnexion": onglet("publication"),
        "ConsoleDeleguerAuthentification": onglet("delegation"),
        "ConsoleParametreSecurite": onglet("securite"),
        "ConsoleJournal": onglet("journal"),
        "ConsoleMiseAJour": onglet("miseajour"),
        "ConsoleServeurDistant": onglet("distant"),
        "ConsoleListeServeur": onglet("liste"),
        "SystemeRechercher": loupe(),
        "EvenementInformation": niveau_evenement("information"),
        "EvenementAvertissement": niveau_evenement("avertissement"),
        "EvenementErreur": niveau_evenement("erreur"),
        "IconeClientORQ": application("client", (40, 90, 150, 255)),
        "IconeClientQM": application("client", (40, 140, 70, 255)),
        "IconeClientQMPrim": application("client", (220, 120, 30, 255)),
        "IconeRelaisORQ": application("relais", (40, 90, 150, 255)),
        "IconeRelaisQM": application("relais", (40, 140, 70, 255)),
        "IconeQMNet": application("web", (40, 110, 190, 255)),
        "IconeAjouterServeur": ajouter_serveur(),
        "CocheVerte": marque("coche", (40, 160, 70, 255)),
        "CocheGrise": marque("coche", (150, 150, 150, 255)),
        "CocheCroixRouge": marque("croix", (205, 40, 40, 255)),
        "CocheCroixGrise": marque("croix", (150, 150, 150, 255)),
        "CocheAbsencePersonnalisee": marque("absence", (150, 150, 150, 255)),
        "VerrouJaune": marque("verrou", (240, 190, 40, 255)),
        "flagGB": drapeau_dessine("GB"),
        "flagUS": drapeau_dessine("US"),
        "flagCA": drapeau_dessine("CA"),
        "flagMA": drapeau_dessine("MA"),
        "AProposBaseORQ": base_produit((40, 90, 150, 255)),
        "AProposBaseQM": base_produit((40, 140, 70, 255)),
        "AProposBaseQMPrim": base_produit((220, 120, 30, 255)),
        "IconeMonoposteOrq": poste((40, 90, 150, 255)),
        "IconeClientOrq": application("client", (40, 90, 150, 255)),
        "IconeServeurOrq": serveur_petit((40, 90, 150, 255)),
        "IconeMonoposteQM": poste((40, 140, 70, 255)),
        "IconeServeurQM": serveur_petit((40, 140, 70, 255)),
        "IconeServeurQMPrim": serveur_petit((220, 120, 30, 255)),
        "OperationAutomatique": mode_operation(True),
        "OperationManuelle": mode_operation(False),
        "EnteteAProposORQ": entete_apropos((40, 90, 150, 255)),
        "EnteteAProposQM": entete_apropos((40, 140, 70, 255)),
        "EnteteAProposQMPrim": entete_apropos((220, 120, 30, 255)),
        "IconeProduitORQ": icone_produit((40, 90, 150, 255)),
        "IconeProduitQM": icone_produit((40, 140, 70, 255)),
        "IconeProduitQMPrim": icone_produit((220, 120, 30, 255)),
        "AssistanceLogoTalmeo": logo_assistance(),
        # The support window's header logo of the timetable product: its logo at half size.
        "AssistanceLogoOrq": logo(2),
        # The event-log viewer's button that sends the journal to the support.
        "EnvoyerJournalSav": envoi_journal(),
    }
    ecrire(sys.argv[1], images)


if __name__ == "__main__":
    main()
