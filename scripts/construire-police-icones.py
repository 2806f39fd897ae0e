#!/usr/bin/env python3
"""Builds the console's icon font ("Vorn-Font", TrueType, private-use area) from openly licensed Debian icon fonts.

Usage: construire-police-icones.py SOURCE_TTF TABLE_CPP SORTIE_TTF LICENCES_SOURCE LICENCES_SORTIE
                                  MATERIAL_TTF MATERIAL_LICENCE FORK_TTF FORK_LICENCE

SOURCE_TTF: the icon font of the fonts-font-awesome package (its code points U+F000 to U+F2E0 are taken as they
are). TABLE_CPP: the table of the known glyphs (VornFontCodes.cpp), read for the codes and names of the
U+E900 range: each takes the glyph of a similar meaning that the tables below name, from that font or from the
icon fonts of fonts-material-design-icons-iconfont (MATERIAL_TTF) and fonts-fork-awesome (FORK_TTF). A name
without one gets a drawn placeholder (a frame with a dot). The font also holds U+0000, U+0001, U+0020 and
U+FFFD. The licences of the three fonts are written to LICENCES_SORTIE.
"""

import re
import shutil
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.transformPen import TransformPen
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

# The other pictograms of the U+E900 range, each drawn with an icon of the nearest meaning taken from the icon
# font of fonts-material-design-icons-iconfont (by its ligature name) or of fonts-fork-awesome (by its glyph
# name). Each has an outline of its own: "notdef" alone keeps the drawn frame.
MATERIAL = {
    "observation_attention_parents": "family_restroom", "encouragement": "thumb_up", "cantine_dessert": "icecream",
    "cantine_fromage": "breakfast_dining", "casier_trait": "inventory_2", "double_check_vide": "remove_done",
    "dernieres_evals": "grading", "infos_sondages": "ballot", "ical": "event", "doc_telech": "file_download",
    "contenu_cours": "menu_book", "notes_etoile": "star_rate", "engagement": "military_tech",
    "releve_notes": "receipt_long", "taf": "assignment", "clic": "touch_app", "contact_vs": "contact_phone",
    "num_0": "exposure_zero", "num_1": "filter_1", "num_2": "filter_2", "num_3": "filter_3", "num_4": "filter_4",
    "num_5": "filter_5", "num_6": "filter_6", "num_7": "filter_7", "num_8": "filter_8", "num_9": "filter_9",
    "mesure_conservatoire": "gavel", "appariteur": "badge", "recap_cours": "list_alt", "cours_annule": "event_busy",
    "punition": "report", "nouvel_evenement": "edit_calendar", "diffuser_sondage": "campaign",
    "competence_dispense": "remove_circle_outline", "lsu": "auto_stories", "observation": "visibility",
    "Defaut_de_carnet": "bookmark_remove", "recap_vs_programmation": "compare_arrows", "punition_exclusion": "block",
    "tres_satisfait": "sentiment_very_satisfied", "insatisfait": "sentiment_dissatisfied",
    "tres_insatisfait": "sentiment_very_dissatisfied", "competence_non_rendu": "assignment_late",
    "delete_clavier_mobile": "backspace", "pour_classe": "class", "cantine_bio": "eco",
    "cantine_assembler_place": "table_restaurant", "nouvelles_evals": "fiber_new", "mode_conseil_classe": "groups",
    "reservation_salle": "meeting_room", "saisie_cahier_texte": "edit_note", "faire_appel": "how_to_reg",
    "saisie_evaluation": "rate_review", "reservation_materiel": "devices_other", "total_ligne": "summarize",
    "ordre_chronologique": "sort", "cumul_liste": "playlist_add", "salle_porte": "door_front",
    "secretariat": "support_agent", "administrateur_hq": "admin_panel_settings",
    "administrateur_base": "manage_accounts", "papillon_notif_cercle": "notifications_active",
    "appel_non_fait": "person_off", "connexion_orq": "login", "connexion_merlune": "lan", "connexion_http": "http",
    "appreciation_manquante": "comments_disabled", "filigrane_ard": "branding_watermark",
    "filigrane_bulletins": "opacity", "deja_present": "person_pin", "alert_ppms_notif": "notification_important",
    "logo_client_not": "hide_image", "transferer_discussion": "forward_to_inbox",
    "systeme_conversation": "question_answer", "conversation_cours": "chat", "conversation_alerte": "announcement",
    "conversation_contact_vie_sco": "contact_support", "saisie_cahier_texte_V2": "drive_file_rename_outline",
    "Masquer_cours_annule": "visibility_off", "sondage_bibliotheque": "library_books", "affichage_widget": "widgets",
    "Message_Alerte_Contenu_Inapproprie": "report_gmailerrorred", "discussion_terminee": "speaker_notes_off",
    "sortir_reintegrer_conversation": "exit_to_app", "brouillon_discussion": "drafts",
    "purger_messages": "delete_sweep", "archiver_discussion": "archive", "classer_discussion": "folder_open",
    "discussion_cours": "chat_bubble", "cloud_merlune": "cloud", "eleve_detache": "person_remove",
    "strategie_notif": "notifications", "strategie_code_pin": "pin", "devoir_rendre": "assignment_return",
    "devoir_deposer": "upload_file", "retour_mobile": "arrow_back_ios", "qcm_associer": "add_link",
    "dupliquer_question": "content_copy", "supprimer_question": "delete", "nouvelle_question": "live_help",
    "nouveau_qcm": "playlist_add_check", "qcm": "quiz", "details_seance": "description",
    "liste_etudiant": "format_list_bulleted", "DS": "history_edu", "justifier": "fact_check",
    "discussion_repondu": "reply", "nouvelle_conversation": "add_comment", "cours_virtuel": "video_call",
    "cours_virtuel_lien": "insert_link", "case_indetermine": "indeterminate_check_box",
    "info_sondage_non_publier": "unpublished", "text": "text_fields", "qcm_Evl_Devoir_20": "grade",
    "qcm_Evl_Devoir_10": "star_half", "retirer_bibliotheque": "playlist_remove", "supprimer_pj": "link_off",
    "cloud_merlune_trait": "cloud_off", "systeme_correcteur": "spellcheck", "charge_travail": "hourglass_full",
    "btn_cours_non_places": "pending_actions", "anciens_etudiants_pour_bandeau_titre": "school",
    "afficher_modification_dispense_jour": "today", "post_it_rempli": "sticky_note_2",
    "groupes_accompagnement_personnalise": "group_work", "exercice_numerique": "computer",
    "graphe_ecart": "stacked_line_chart", "fiche_eleve": "contact_page", "absences_prevue": "event_note",
    "attente_publication": "schedule_send", "accompagnant": "escalator_warning",
    "afficher_cours_TD_plus_promo": "view_agenda", "afficher_cours_promo_plus_TD": "view_day",
    "graphe_araigne": "pie_chart", "sous_discussion": "subdirectory_arrow_right", "dispense": "medical_services",
    "convocation": "contact_mail", "valorisation": "emoji_events", "carnet_liaison": "import_contacts",
    "desiderata": "favorite", "apprentissage_referentiel": "account_tree", "apprentissage_suivi": "trending_up",
    "apprentissage_synthese": "assessment", "contour_check": "check_circle_outline", "sujet": "topic",
    "afficher_cours_plus_promo_liee": "view_week", "liste_appel_non_fait": "rule",
    "afficher_cours_groupe_promo_plus_TD": "view_module", "afficher_cours_TD_plus_TD": "view_quilt",
    "maquette": "dashboard_customize", "resultat_evaluation": "leaderboard",
    "recap_heure_decharge_motif": "more_time", "semaine_presence": "date_range", "afficher_occupation": "event_seat",
    "debut_cours": "play_circle_outline", "volume_horaire": "timelapse", "trombi_enseignant": "recent_actors",
    "planning_multisemaines": "calendar_view_month", "planning_general": "calendar_view_week",
    "travail_donne_pour_cours": "assignment_ind", "affichage_pluri_annuel": "timeline",
    "diagramme_frequentation": "bar_chart", "demi_journee": "brightness_medium", "service": "room_service",
    "affichage_classe": "view_list", "externalise": "open_in_new", "suivi": "track_changes",
    "bilan_domaine": "insights", "grille_domaine": "grid_on", "jeux_coefficients": "tune", "sigma": "functions",
    "coordinateur_pole_activite": "supervisor_account", "modif_orq": "build", "trmd": "table_chart",
    "co_enseignement": "people_alt", "gaev_mixte": "merge_type", "etat_de_debut_cours_ORQ": "start",
    "trcd": "table_view", "allergene_moutarde": "spa", "allergene_lupin": "grass", "allergene_soja": "grain",
    "allergene_celeri": "park", "allergene_mollusques": "waves", "allergene_sesame": "scatter_plot",
    "allergene_sulfites": "wine_bar", "allergene_poissons": "phishing", "allergene_gluten": "bakery_dining",
    "allergene_lait": "local_drink", "allergene_arachides": "nature", "allergene_fruits_coques": "emoji_nature",
    "allergene_oeufs": "egg", "allergene_crustaces": "set_meal", "autre_service": "miscellaneous_services",
    "etat_stage_termine": "task_alt", "etat_stage_Interrompu": "pause_circle", "etat_stage_en_cours": "autorenew",
    "etat_stage_prevu": "schedule", "etat_non_place_echec": "cancel", "etat_place": "check_circle",
    "etat_stage_prolonge": "update", "super_administrateur": "verified_user", "diode": "lightbulb",
    "base_connaissance": "local_library", "file_pleine": "queue", "doc_certifie": "verified",
    "stop_harcelement": "front_hand", "volontaire": "volunteer_activism",
    "planning_multiressource": "calendar_view_day", "chaise_ergo": "chair",
}
FORK_AWESOME = {
    "troisieme_sexe": "genderless", "email_participant": "email-bulk", "mission_pacte": "handshake-o",
    "orientation": "map-signs", "sortie_pedagogique": "bus",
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


def ligatures(police):
    """The glyph of each icon of a font that names its icons by ligatures: {name: glyph}."""
    inverse = {nom: chr(code) for code, nom in police.getBestCmap().items()}
    noms = {}
    for lookup in police["GSUB"].table.LookupList.Lookup:
        for sous_table in lookup.SubTable:
            for premier, liste in getattr(sous_table, "ligatures", {}).items():
                for ligature in liste:
                    texte = inverse.get(premier, "") + "".join(inverse.get(c, "") for c in ligature.Component)
                    noms[texte] = ligature.LigGlyph
    return noms


def contour(police, nom, echelle, decalage_y):
    """A glyph of another font redrawn at our size: scaled, moved up or down, coordinates rounded."""
    stylo = TTGlyphPen(None)
    police.getGlyphSet()[nom].draw(TransformPen(stylo, (echelle, 0, 0, echelle, 0, decalage_y)))
    glyphe = stylo.glyph()
    glyphe.coordinates.toInt()
    bornes = BoundsPen(None)
    police.getGlyphSet()[nom].draw(TransformPen(bornes, (echelle, 0, 0, echelle, 0, decalage_y)))
    return glyphe, round(bornes.bounds[0]) if bornes.bounds else 0


def glyphe_vide():
    return TTGlyphPen(None).glyph()


def main():
    if len(sys.argv) != 10:
        sys.exit(__doc__)
    source = TTFont(sys.argv[1])
    material = TTFont(sys.argv[6])
    fork = TTFont(sys.argv[8])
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

    # Material icons fill their em square from the baseline; ours run from the descent to the ascent.
    hauteur = source["hhea"].ascent - source["hhea"].descent
    echelle_material = hauteur / material["head"].unitsPerEm
    ligatures_material = ligatures(material)
    glyphes_fork = set(fork.getGlyphOrder())

    def redessiner(cle, police, nom, echelle, decalage_y, avance):
        if cle not in glyphes:
            glyphes[cle], gauche = contour(police, nom, echelle, decalage_y)
            metriques[cle] = (avance, gauche)
            ordre.append(cle)
        return cle

    cadre = None
    for code, nom in table:
        if code in cmap:
            continue
        equivalent = EQUIVALENTS.get(nom)
        if equivalent is not None and equivalent in cmap_source:
            cmap[code] = copier(equivalent)
            continue
        if nom in MATERIAL and MATERIAL[nom] in ligatures_material:
            cmap[code] = redessiner("material_" + MATERIAL[nom], material, ligatures_material[MATERIAL[nom]],
                                    echelle_material, source["hhea"].descent, upm)
            continue
        if nom in FORK_AWESOME and FORK_AWESOME[nom] in glyphes_fork:
            nom_fork = FORK_AWESOME[nom]
            echelle = upm / fork["head"].unitsPerEm
            cmap[code] = redessiner("fork_" + nom_fork, fork, nom_fork, echelle, 0,
                                    round(fork["hmtx"][nom_fork][0] * echelle))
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
        "licenseDescription": "SIL Open Font License 1.1 and Apache License 2.0; see LICENCES-POLICE-ICONES.txt",
    })
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=descent, usWinAscent=ascent, usWinDescent=-descent,
                fsType=0)
    fb.setupPost()
    fb.setupHead(unitsPerEm=upm)
    fb.font["head"].fontRevision = 1.0
    fb.save(sortie)

    with open(sys.argv[5], "w", encoding="utf-8") as f:
        f.write("Police d'icônes " + FAMILLE + "\n\n")
        f.write("Les glyphes U+F000 à U+F2E0 et une partie des pictogrammes de la plage U+E900 viennent de la "
                "police du paquet Debian fonts-font-awesome ; les autres pictogrammes de la plage U+E900 viennent "
                "des polices des paquets fonts-material-design-icons-iconfont (licence Apache 2.0) et "
                "fonts-fork-awesome (licence SIL OFL 1.1). Leurs licences suivent.\n")
        f.write("Le cadre de remplacement est dessiné par le script de construction de la console.\n")
        for paquet, chemin in (("fonts-font-awesome", sys.argv[4]), ("fonts-material-design-icons-iconfont",
                                                                      sys.argv[7]), ("fonts-fork-awesome", sys.argv[9])):
            f.write("\n\n===== " + paquet + " =====\n\n")
            with open(chemin, encoding="utf-8") as licence:
                shutil.copyfileobj(licence, f)


if __name__ == "__main__":
    main()
