/*
 * Holds the glyph names as runs of consecutive codes and derives two views from them: a hash from
 * code to full name, and an ordered list for display. The hash is built once, on first use, and
 * serves both the single lookup and the list. The list walks the runs again because a QHash keeps
 * no order, and it moves a few chosen codes to the front. Registration wraps the list in a
 * callback that converts it to the form the glyph-name service takes.
 */
#include "CommunProduits/Affichage/Themes/VornFontCodes.h"

#include "Texte/NomsGlyphes.h"

#include <QHash>
#include <initializer_list>

namespace {

// A name's code is Premier plus its position in Noms. The run at 0xF010 holds "zoom_out" and
// "off", hence 0xF010 and 0xF011; 0xF012 has no glyph, so the next run has to start at 0xF013.
// Inserting or removing a name inside a run shifts the code of every name after it, so a gap calls
// for a new run.
struct TSuiteGlyphes {
  TypeCodeChar Premier;  // the code of the first name; the others follow one by one
  // Names without the "C_icon_" prefix, which NomsParCode adds. Names that contain their own code
  // help to check the counting: "uniF1C1" is second in the run that starts at 0xF1C0. An
  // initializer_list does not own its elements; here they live as long as the namespace-scope
  // array that is initialised with them.
  std::initializer_list<const char*> Noms;
};

// The glyphs by ascending code, in runs of consecutive code points.
const TSuiteGlyphes SuitesGlyphes[] = {
    {0xE900, {"observation_attention_parents", "encouragement", "cantine_accompagnement", "plat", "cantine_dessert", "cantine_fromage", "casier_trait", "alerte_oraux", "coller_liste", "double_check_vide", "dernieres_evals", "communiquer", "infos_sondages", "ical", "doc_telech", "bulletin", "contenu_cours", "feuille_appel", "notes_etoile", "engagement", "releve_notes", "taf", "vs", "clic", "contact_vs", "editeur", "utilisateur", "num_0", "num_1", "num_2", "num_3", "mesure_conservatoire", "num_4", "num_5", "num_6", "num_7", "appariteur", "enseignant_prof", "parents", "eleve", "entreprise", "academie", "absences", "recap_cours", "intervenants", "cours_annule", "punition", "nouvel_evenement", "diffuser_sondage", "diffuser_information", "casier", "retard", "competence_dispense", "competence_absent", "tel_fax", "tel_personne_autorise", "tel_urgence", "lsu", "etiquette", "observation", "Defaut_de_carnet", "incident", "recap_vs_programmation", "punition_exclusion", "calendar_empty", "tres_satisfait", "insatisfait", "tres_insatisfait", "chaine", "sens_interdit", "copier_liste", "diagramme", "competence_non_rendu", "delete_clavier_mobile", "num_8", "pour_classe", "double_check", "pour_ecole", "cantine_bio", "cantine_assembler_place", "nouvelles_evals", "qr_code", "nouveau_document", "mode_conseil_classe", "saisie_appreciation", "reservation_salle", "saisie_cahier_texte", "saisie_note", "faire_appel", "saisie_evaluation", "reservation_materiel", "diffuser_info", "num_9", "fleche_num", "total_colonne", "total_ligne", "ordre_chronologique", "cumul_liste", "pdf", "alerte_demande", "salle_porte", "secretariat", "stats", "notdef", "alerte_ppms", "troisieme_sexe", "administrateur_hq", "administrateur_base", "fleche_num_bas", "cantine_entree", "cantine_festif", "calculatrice", "fiche_cours_partage", "papillon_notif", "papillon_notif_cercle", "appel_non_fait", "piece_jointe", "orq_permanence", "connexion_orq", "connexion_merlune", "connexion_http", "appreciation_manquante", "filigrane_ard", "filigrane_bulletins", "deja_present", "lien_cliquable", "alert_ppms_notif", "logo_client_not", "calendrier_aujourdhui", "transferer_discussion", "nouvelle_discussion", "systeme_conversation", "conversation_cours", "conversation_alerte", "conversation_contact_vie_sco", "saisie_cahier_texte_V2", "Masquer_cours_annule", "sondage_bibliotheque", "fermeture_widget", "affichage_widget", "Message_Alerte_Contenu_Inapproprie", "discussion_terminee", "sortir_reintegrer_conversation", "brouillon_discussion", "purger_messages", "archiver_discussion", "classer_discussion", "discussion_cours", "cloud_merlune", "eleve_detache", "strategie_notif", "strategie_code_pin", "bulletin_officiel", "devoir_rendre", "devoir_deposer", "retour_mobile", "info_widget", "disquette_pleine", "qcm_associer", "dupliquer_question", "supprimer_question", "nouvelle_question", "nouveau_qcm", "qcm", "details_seance", "email_participant", "liste_etudiant", "cent_pourcent", "fleche_suivant", "fleche_precedent", "fleche_num_gauche", "DS", "pastille_evaluation", "justifier", "discussion_repondu", "nouvelle_conversation", "plus_fin", "cours_virtuel", "cours_virtuel_lien", "check_fin", "case_indetermine", "case_on", "radio_on", "radio_off", "info_sondage_publier", "info_sondage_non_publier", "case_inactive", "text", "qcm_Evl_Devoir_20", "qcm_Evl_Devoir_10", "retirer_bibliotheque", "supprimer_pj", "cloud_merlune_trait", "pinceau", "ne_pas_deranger", "plus_cercle", "systeme_correcteur", "charge_travail", "btn_cours_non_places", "anciens_etudiants_pour_bandeau_titre", "afficher_modification_dispense_jour", "calendar_large", "post_it_rempli", "groupes_accompagnement_personnalise", "egal", "fleche_bas", "maintenance_informatique", "exercice_numerique", "fiche_T", "work", "graphe_evolution", "graphe_ecart", "chaine_double", "suivant", "precedent", "fiche_eleve", "fiche_T_triple", "fiche_T_double", "photo", "absences_prevue", "attente_publication", "menu_burger", "rond", "filtre", "accompagnant", "afficher_cours_TD_plus_promo", "afficher_cours_promo_plus_TD", "graphe_araigne", "sous_discussion", "dispense", "convocation", "valorisation", "signature", "carnet_liaison", "fleche_droite", "ecole", "desiderata", "lien_entrepartie", "pause", "apprentissage_referentiel", "apprentissage_suivi", "apprentissage_synthese", "contour_check", "sujet", "afficher_cours_plus_promo_liee", "liste_appel_non_fait", "afficher_cours_groupe_promo_plus_TD", "afficher_cours_TD_plus_TD", "cle", "legende", "tableau_de_bord", "maquette", "resultat_evaluation", "recap_heure_decharge_motif", "semaine_presence", "afficher_occupation", "debut_cours", "volume_horaire", "trombi_enseignant", "puzzle", "planning_multisemaines", "planning_general", "travail_donne_pour_cours", "affichage_pluri_annuel", "livret_competence", "diagramme_frequentation", "demi_journee", "service", "affichage_classe", "externalise", "reglages", "percent", "suivi", "bilan_domaine", "grille_domaine", "jeux_coefficients", "alternance", "sigma", "coordinateur_pole_activite", "fiche_t_vide", "modif_orq", "trmd", "plume", "pipette", "carre", "orientation", "co_enseignement", "comment_vide", "bouclier_rgpd", "mairie", "forum", "dupliquer", "gaev_mixte", "etat_de_debut_cours_ORQ", "instagram", "youtube", "trcd", "historique_service", "allergene_moutarde", "allergene_lupin", "allergene_soja", "allergene_celeri", "allergene_mollusques", "allergene_sesame", "allergene_sulfites", "allergene_poissons", "allergene_gluten", "allergene_lait", "allergene_arachides", "allergene_fruits_coques", "allergene_oeufs", "allergene_crustaces", "direction", "autre_service", "chaine_verticale", "sortie_pedagogique", "etat_stage_termine", "etat_stage_Interrompu", "etat_stage_en_cours", "etat_stage_prevu", "etat_non_place_echec", "etat_place", "fichier_envelope", "etat_stage_prolonge", "cahier_texte_verrou", "super_administrateur", "diode", "base_connaissance", "file_pleine", "doc_certifie", "stop_harcelement", "mission_pacte", "qr_code_tournant", "stop_sign", "volontaire", "balance", "planning_multiressource", "afficher_masquer", "chaise_ergo"}},
    {0xF000, {"glass", "music", "search", "envelope", "heart", "star", "star_empty", "user", "film", "th_large", "th", "th_list", "ok", "remove", "zoom_in"}},
    {0xF010, {"zoom_out", "off"}},
    {0xF013, {"cog", "trash", "home", "file_alt", "time"}},
    {0xF019, {"download_alt"}},
    {0xF01C, {"inbox"}},
    {0xF01E, {"repeat"}},
    {0xF021, {"refresh", "list_alt", "lock", "flag", "headphones", "volume_off", "volume_down", "volume_up"}},
    {0xF02D, {"book", "bookmark", "print", "camera", "font", "bold", "italic", "text_height", "text_width", "align_left", "align_center", "align_right", "align_justify", "list", "indent_left", "indent_right", "facetime_video", "picture"}},
    {0xF040, {"pencil", "map_marker", "adjust"}},
    {0xF044, {"edit", "share", "check"}},
    {0xF053, {"chevron_left", "chevron_right"}},
    {0xF059, {"question_sign", "info_sign"}},
    {0xF060, {"arrow_left", "arrow_right", "arrow_up", "arrow_down"}},
    {0xF065, {"resize_full", "resize_small", "plus", "minus", "asterisk", "exclamation_sign"}},
    {0xF06E, {"eye_open"}},
    {0xF070, {"eye_close", "warning_sign"}},
    {0xF073, {"calendar", "random", "comment"}},
    {0xF077, {"chevron_up", "chevron_down"}},
    {0xF07B, {"folder_close", "folder_open", "resize_vertical", "resize_horizontal"}},
    {0xF080, {"bar_chart"}},
    {0xF085, {"cogs", "comments"}},
    {0xF089, {"star_half"}},
    {0xF08B, {"signout"}},
    {0xF08D, {"pushpin", "external_link"}},
    {0xF090, {"signin", "trophy"}},
    {0xF093, {"upload_alt"}},
    {0xF095, {"phone", "check_empty", "bookmark_empty", "phone_sign", "twitter", "facebook"}},
    {0xF09C, {"unlock", "credit_card", "rss"}},
    {0xF0A0, {"hdd", "bullhorn", "bell"}},
    {0xF0AC, {"globe", "wrench"}},
    {0xF0B1, {"briefcase", "fullscreen"}},
    {0xF0C0, {"group", "link", "cloud"}},
    {0xF0C6, {"paper_clip", "save"}},
    {0xF0C9, {"reorder", "ul", "ol", "strikethrough", "underline", "table"}},
    {0xF0D0, {"magic"}},
    {0xF0E2, {"undo", "legal"}},
    {0xF0E7, {"bolt", "sitemap", "umbrella"}},
    {0xF0EB, {"light_bulb", "exchange", "cloud_download", "cloud_upload"}},
    {0xF0F0, {"user_md", "stethoscope", "suitcase"}},
    {0xF0F5, {"food", "file_text_alt", "building"}},
    {0xF0F9, {"ambulance", "medkit"}},
    {0xF0FD, {"h_sign", "f0fe"}},
    {0xF104, {"angle_left", "angle_right", "angle_up", "angle_down", "desktop", "laptop", "tablet", "mobile_phone", "circle_blank", "quote_left", "quote_right"}},
    {0xF112, {"reply"}},
    {0xF114, {"folder_close_alt", "folder_open_alt"}},
    {0xF118, {"smile"}},
    {0xF123, {"star_half_empty"}},
    {0xF127, {"unlink", "question"}},
    {0xF12A, {"exclamation"}},
    {0xF130, {"microphone", "microphone_off"}},
    {0xF13E, {"unlock_alt"}},
    {0xF141, {"ellipsis_horizontal", "ellipsis_vertical"}},
    {0xF144, {"play_sign"}},
    {0xF153, {"eur", "gbp", "usd"}},
    {0xF182, {"female", "male"}},
    {0xF185, {"sun", "lune", "archive", "bug"}},
    {0xF193, {"handicap"}},
    {0xF19D, {"diplome"}},
    {0xF1B9, {"voiture"}},
    {0xF1C0, {"serveur", "uniF1C1", "fichier_word", "fichier_excel", "fichier_powerpoint", "fichier_image", "fichier_zip", "fichier_audio", "fichier_video", "fichier_web"}},
    {0xF1CD, {"assistance"}},
    {0xF1D9, {"envoyer", "retour_arriere"}},
    {0xF1DD, {"paragraphe", "parametre"}},
    {0xF1E3, {"ballon_foot"}},
    {0xF1F9, {"copyright", "arobase"}},
    {0xF1FD, {"anniversaire"}},
    {0xF200, {"diagramme_camembert", "graphe_courbe"}},
    {0xF204, {"toggle_switch_off", "toggle_switch_on", "velo", "bus"}},
    {0xF221, {"venus", "mars"}},
    {0xF236, {"internat"}},
    {0xF245, {"curseur_souris", "curseur_typo"}},
    {0xF25D, {"reserver", "cc"}},
    {0xF26C, {"ecran"}},
    {0xF287, {"usb"}},
    {0xF29A, {"accessibilite_web"}},
    {0xF2A0, {"uniF2A0"}},
    {0xF2A2, {"uniF2A2"}},
    {0xF2A4, {"uniF2A4"}},
    {0xF2A8, {"uniF2A8"}},
    {0xF2B5, {"projet_accompagnement"}},
    {0xF2BA, {"uniF2BA"}},
    {0xF2BC, {"uniF2BC", "uniF2BD", "uniF2BE"}},
    {0xF2C0, {"uniF2C0"}},
    {0xF2C3, {"uniF2C3"}},
    {0xF2D0, {"uniF2D0"}},
    {0xF2D2, {"uniF2D2"}},
    {0xF2D4, {"uniF2D4"}},
};

// The table begins with the three newest glyphs of the font, then follows the codes.
constexpr TypeCodeChar GlyphesEnTete[] = {0xEA51, 0xEA52, 0xEA50};

// Gives the full name of each code in the runs. The local static is filled by the lambda on the
// first call, and the language guarantees that this happens once even if several threads arrive
// together. Later calls return the same hash, so callers get a const reference that stays valid
// until the program's static objects are destroyed.
const QHash<TypeCodeChar, QString>& NomsParCode() {
  static const QHash<TypeCodeChar, QString> noms = [] {
    QHash<TypeCodeChar, QString> h;
    for (const TSuiteGlyphes& suite : SuitesGlyphes) {
      // Restarts at each run's own first code; carrying the counter over from the previous run
      // would lose the gaps between runs.
      TypeCodeChar code = suite.Premier;
      // The increment comes after the insertion, so the first name gets Premier itself: 0xE900
      // becomes "C_icon_observation_attention_parents" and 0xE901 "C_icon_encouragement".
      // QHash::insert replaces an existing value, so if two runs overlapped, the later name would
      // silently win; runs must stay disjoint. The names are read as Latin-1, which suits the
      // plain ASCII used in the table.
      for (const char* nom : suite.Noms) h.insert(code++, QStringLiteral("C_icon_") + QString::fromLatin1(nom));
    }
    return h;
  }();
  return noms;
}

// Tells whether a code is already placed at the head of the list. A linear search is enough for so
// short an array.
bool EstEnTete(TypeCodeChar code) {
  for (TypeCodeChar c : GlyphesEnTete)
    if (c == code) return true;
  return false;
}

}  // namespace

// Builds a new list on each call, in two passes: first the codes of GlyphesEnTete in their own
// order, then the runs in table order without those codes. The result starts with 0xEA51, 0xEA52
// and 0xEA50, goes on with 0xE900, and passes from 0xEA4F straight to 0xF000.
QList<TypeGlypheVornFont> CreerListeCodesVornFont() {
  const auto& noms = NomsParCode();
  QList<TypeGlypheVornFont> liste;
  // The hash has one entry per distinct code, so this is the exact final size as long as the runs
  // do not overlap and the head codes belong to them.
  liste.reserve(noms.size());
  // The names come from the hash, so a head code must also stay in a run: value() gives an empty
  // string for an unknown key, and the entry would still be added, without a name.
  for (TypeCodeChar code : GlyphesEnTete) liste.append({noms.value(code), code});
  for (const TSuiteGlyphes& suite : SuitesGlyphes) {
    TypeCodeChar code = suite.Premier;
    // The code advances with the index even when the entry is skipped below; otherwise the names
    // after a head glyph would be attached to the wrong codes.
    for (qsizetype i = 0; i < static_cast<qsizetype>(suite.Noms.size()); ++i, ++code)
      if (!EstEnTete(code)) liste.append({noms.value(code), code});
  }
  return liste;
}

// Relies on QHash::value returning a default-constructed QString for a missing key: 0xF011 gives
// "C_icon_off", while 0 and the gap 0xF012 give an empty string. Nothing is inserted by the
// lookup.
QString NomCodeVornFont(TypeCodeChar ACode) { return NomsParCode().value(ACode); }

// Hands over a function rather than a finished list, so the conversion is done when that function
// is called.
void EnregistrerNomsGlyphesVornFont() {
  // The lambda captures nothing and can therefore outlive this call. Each run of it builds a fresh
  // vector, but the names come from the hash that is built only once.
  DefinirSourceNomsGlyphes([] {
    const QList<TypeGlypheVornFont> codes = CreerListeCodesVornFont();
    std::vector<TNomGlyphe> noms;
    noms.reserve(static_cast<size_t>(codes.size()));
    // Keeps the order of the list, head glyphs first, and widens the 16-bit code to the 32 bits
    // used here.
    for (const TypeGlypheVornFont& g : codes) noms.push_back({g.Nom, static_cast<uint32_t>(g.Code)});
    return noms;
  });
}
