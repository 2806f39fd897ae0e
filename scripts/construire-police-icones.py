#!/usr/bin/env python3
"""Builds the console's icon font ("Vorn-Font", TrueType, private-use area) from openly licensed Debian icon fonts.

Usage: construire-police-icones.py SOURCE_TTF TABLE_CPP SORTIE_TTF [LICENCES_SOURCE LICENCES_SORTIE]

SOURCE_TTF: the icon font of the fonts-font-awesome package (its code points U+F000 to U+F2E0 are taken as they
are). TABLE_CPP: the table of the known glyphs (VornFontCodes.cpp), read for the codes and names of the
U+E900 range: each takes the source glyph of a similar meaning when the table below names one, else a drawn
placeholder (a frame with a dot). The font also holds U+0000, U+0001, U+0020 and U+FFFD.
"""

import re
import shutil
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILLE = "Vorn-Font"
STYLE = "Regular"

# Glyphs of the U+E900 range drawn with a source glyph of a similar meaning (name in the table -> source code).
EQUIVALENTS = {
    "plat": 0xF0F5, "cantine_accompagnement": 0xF0F5, "cantine_entree": 0xF0F5, "cantine_festif": 0xF0F5,
    "coller_liste": 0xF0EA, "copier_liste": 0xF0C5, "dupliquer": 0xF0C5, "communiquer": 0xF0A1,
    "diffuser_info": 0xF0A1, "diffuser_information": 0xF1EA, "bulletin": 0xF0F6, "bulletin_officiel": 0xF0F6,
    "feuille_appel": 0xF0CB, "utilisateur": 0xF007, "eleve": 0xF007, "parents": 0xF0C0, "intervenants": 0xF0C0,
    "enseignant_prof": 0xF19D, "academie": 0xF19C, "mairie": 0xF19C, "entreprise": 0xF1AD, "absences": 0xF017,
    "retard": 0xF017, "casier": 0xF187, "tel_fax": 0xF095, "tel_personne_autorise": 0xF095,
    "tel_urgence": 0xF098, "etiquette": 0xF02B, "incident": 0xF071, "alerte_demande": 0xF071,
    "alerte_oraux": 0xF071, "alerte_ppms": 0xF071, "calendar_empty": 0xF073, "calendar_large": 0xF073,
    "calendrier_aujourdhui": 0xF073, "chaine": 0xF0C1, "lien_cliquable": 0xF0C1, "lien_entrepartie": 0xF0C1,
    "chaine_double": 0xF0C1, "chaine_verticale": 0xF0C1, "sens_interdit": 0xF05E, "diagramme": 0xF080,
    "stats": 0xF080, "qr_code": 0xF029, "qr_code_tournant": 0xF029, "nouveau_document": 0xF016,
    "pdf": 0xF1C1, "calculatrice": 0xF1EC, "piece_jointe": 0xF0C6, "fermeture_widget": 0xF00D,
    "info_widget": 0xF05A, "info_sondage_publier": 0xF05A, "pastille_evaluation": 0xF111, "rond": 0xF111,
    "radio_on": 0xF192, "radio_off": 0xF10C, "case_on": 0xF046, "case_inactive": 0xF096, "carre": 0xF096,
    "ne_pas_deranger": 0xF1F6, "plus_cercle": 0xF055, "plus_fin": 0xF067, "check_fin": 0xF00C,
    "double_check": 0xF00C, "cle": 0xF084, "percent": 0xF295, "cent_pourcent": 0xF295, "balance": 0xF24E,
    "afficher_masquer": 0xF06E, "menu_burger": 0xF0C9, "filtre": 0xF0B0, "pipette": 0xF1FB, "pinceau": 0xF1FC,
    "puzzle": 0xF12E, "reglages": 0xF013, "photo": 0xF030, "fichier_envelope": 0xF0E0, "comment_vide": 0xF0E5,
    "forum": 0xF086, "nouvelle_discussion": 0xF0E6, "direction": 0xF0E8, "graphe_evolution": 0xF201,
    "historique_service": 0xF1DA, "disquette_pleine": 0xF0C7, "cahier_texte_verrou": 0xF023,
    "bouclier_rgpd": 0xF132, "maintenance_informatique": 0xF0AD, "youtube": 0xF16A, "instagram": 0xF16D,
    "editeur": 0xF040, "saisie_appreciation": 0xF044, "saisie_note": 0xF040, "fleche_bas": 0xF063,
    "fleche_num_bas": 0xF063, "fleche_droite": 0xF061, "suivant": 0xF061, "fleche_suivant": 0xF061,
    "precedent": 0xF060, "fleche_precedent": 0xF060, "fleche_num_gauche": 0xF060, "fleche_num": 0xF061,
    "pour_ecole": 0xF015, "ecole": 0xF015, "papillon_notif": 0xF0A2, "stop_sign": 0xF05E, "work": 0xF0B1,
    "signature": 0xF040, "plume": 0xF040, "legende": 0xF03A, "tableau_de_bord": 0xF0E4, "egal": 0xF0C9,
    "alternance": 0xF074, "orq_permanence": 0xF254, "livret_competence": 0xF02D, "fiche_cours_partage": 0xF1E0,
    "fiche_T": 0xF0CE, "fiche_t_vide": 0xF0CE, "fiche_T_double": 0xF0CE, "fiche_T_triple": 0xF0CE,
    "vs": 0xF0C0, "competence_absent": 0xF05C, "total_colonne": 0xF0DB, "pause": 0xF04C,
}


def lire_table(chemin):
    """The (code, name) pairs of the glyph table."""
    texte = open(chemin, encoding="utf-8").read()
    glyphes = []
    for m in re.finditer(r'\{0x([0-9A-Fa-f]{4}), \{([^}]*)\}\}', texte):
        premier = int(m.group(1), 16)
        for i, nom in enumerate(re.findall(r'"([^"]*)"', m.group(2))):
            glyphes.append((premier + i, nom))
    if not glyphes:
        sys.exit("table des glyphes vide : " + chemin)
    return glyphes


def dessiner_cadre(upm, avance):
    """A frame with a dot in its middle: the placeholder of a pictogram without an equivalent."""
    stylo = TTGlyphPen(None)
    m = upm // 8
    g, b, d, h = m, -upm // 8 + m // 2, avance - m, upm - upm // 4
    e = upm // 12

    def rect(x1, y1, x2, y2, sens):
        pts = [(x1, y1), (x1, y2), (x2, y2), (x2, y1)] if sens else [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]
        stylo.moveTo(pts[0])
        for p in pts[1:]:
            stylo.lineTo(p)
        stylo.closePath()

    rect(g, b, d, h, True)
    rect(g + e, b + e, d - e, h - e, False)
    cx, cy, r = (g + d) // 2, (b + h) // 2, upm // 10
    rect(cx - r, cy - r, cx + r, cy + r, True)
    return stylo.glyph()


def glyphe_vide():
    return TTGlyphPen(None).glyph()


def main():
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    source = TTFont(sys.argv[1])
    table = lire_table(sys.argv[2])
    sortie = sys.argv[3]

    upm = source["head"].unitsPerEm
    cmap_source = source.getBestCmap()
    glyf_source = source["glyf"]
    hmtx_source = source["hmtx"]

    ordre = [".notdef"]
    glyphes = {".notdef": dessiner_cadre(upm, upm)}
    metriques = {".notdef": (upm, 0)}
    cmap = {}

    def copier(code_source):
        nom = cmap_source[code_source]
        cle = "src_" + nom
        if cle not in glyphes:
            glyphe = glyf_source[nom]
            glyphe.expand(glyf_source)
            glyphes[cle] = glyphe
            avance, _ = hmtx_source[nom]
            metriques[cle] = (avance, getattr(glyphe, "xMin", 0))
            ordre.append(cle)
        return cle

    for nom, code in (("null", 0x0000), ("uni0001", 0x0001)):
        ordre.append(nom)
        glyphes[nom] = glyphe_vide()
        metriques[nom] = (0, 0)
        cmap[code] = nom
    ordre.append("space")
    glyphes["space"] = glyphe_vide()
    metriques["space"] = (upm // 4, 0)
    cmap[0x20] = "space"
    ordre.append("uniFFFD")
    glyphes["uniFFFD"] = dessiner_cadre(upm, upm)
    metriques["uniFFFD"] = (upm, upm // 8)
    cmap[0xFFFD] = "uniFFFD"

    # The source's own range, every code point it has.
    for code in sorted(c for c in cmap_source if 0xF000 <= c <= 0xF2E0):
        cmap[code] = copier(code)

    cadre = None
    for code, nom in table:
        if code in cmap:
            continue
        equivalent = EQUIVALENTS.get(nom)
        if equivalent is not None and equivalent in cmap_source:
            cmap[code] = copier(equivalent)
            continue
        if cadre is None:
            cadre = "cadre"
            ordre.append(cadre)
            glyphes[cadre] = dessiner_cadre(upm, upm)
            metriques[cadre] = (upm, upm // 8)
        cmap[code] = cadre

    manquants = [hex(c) for c, _ in table if c not in cmap]
    if manquants:
        sys.exit("codes sans glyphe : " + ", ".join(manquants))

    fb = FontBuilder(upm, isTTF=True)
    fb.setupGlyphOrder(ordre)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({n: glyphes[n] for n in ordre})
    fb.setupHorizontalMetrics({n: metriques[n] for n in ordre})
    ascent, descent = source["hhea"].ascent, source["hhea"].descent
    fb.setupHorizontalHeader(ascent=ascent, descent=descent)
    fb.setupNameTable({
        "familyName": FAMILLE,
        "styleName": STYLE,
        "uniqueFontIdentifier": FAMILLE + " " + STYLE,
        "fullName": FAMILLE,
        "psName": FAMILLE + "-" + STYLE,
        "version": "Version 1.0",
        "licenseDescription": "SIL Open Font License 1.1 (glyphs U+F000-U+F2E0); see LICENCES-POLICE-ICONES.txt",
    })
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=descent, usWinAscent=ascent, usWinDescent=-descent,
                fsType=0)
    fb.setupPost()
    fb.setupHead(unitsPerEm=upm)
    fb.font["head"].fontRevision = 1.0
    fb.save(sortie)

    if len(sys.argv) == 6:
        with open(sys.argv[5], "w", encoding="utf-8") as f:
            f.write("Police d'icônes " + FAMILLE + "\n\n")
            f.write("Les glyphes U+F000 à U+F2E0 et les équivalents de la plage U+E900 viennent de la police du "
                    "paquet Debian fonts-font-awesome ; sa licence suit.\n")
            f.write("Les cadres de remplacement sont dessinés par le script de construction de la console.\n\n")
            with open(sys.argv[4], encoding="utf-8") as licence:
                shutil.copyfileobj(licence, f)


if __name__ == "__main__":
    main()
