#!/bin/sh
# The developers' viewer of a list's display table as a developer meets it under a real window system, on the event
# log of a test server (tests/fixtures/scenario-complet.json): with the developer's switch the list shows its red
# button "[DEBUG] Visualiser le contenu de la table d'affichage", which opens the window "Contenu de la table xi"
# beside the list, whole on the screen, with one row per event. The screen is kept as a picture (in
# ORQ_CAPTURES_FUMEE when that names a folder); no step may show a raw GUID, an English text of the system or a red
# square. Then the developers' menu (the machine's store written by OUTIL) opens the internal options dialog
# "Options dynamiques" on the console's option records, its level button giving the flat list.
#
#   essai-fumee-visu-table.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO OUTIL
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
outil=$7
options_console=-EspionStructureTalmeo
machine=$(mktemp -d)
export ORQ_RACINE_MACHINE="$machine"
"$outil" || { echo "ÉCHEC : l'outil n'écrit pas la valeur"; rm -rf "$machine"; exit 1; }
. "$(dirname "$0")/fumee-session.sh"
rm -rf "$machine"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0

# The event log's page: the eighth entry of the list of pages.
position=$("$lecture" --position "Journal des opérations") && xdotool mousemove $position click 1 ||
  xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 7)) click 1
attendre_texte "Envoyer automatiquement les rapports d'erreurs du service à Talmeo" "pas de journal des opérations"
sleep 2

position=$("$lecture" --position "[DEBUG] Visualiser le contenu de la table d'affichage") ||
  { capturer journal-sans-bouton "journal"; echec "la liste n'offre pas de visualiser sa table d'affichage"; }
# shellcheck disable=SC2086
xdotool mousemove $position click 1
visu=$(attendre_fenetre '^Contenu de la table xi$' 20)
[ -n "$visu" ] || { capturer visu-absente "visualisation"; echec "la fenêtre « Contenu de la table xi » ne s'ouvre pas"; }
sleep 2
capturer visu-table "contenu de la table d'affichage"
verifier_textes "contenu de la table d'affichage"
eval "$(xdotool getwindowgeometry --shell "$visu")"
[ "$WIDTH" -le 900 ] && [ "$HEIGHT" -le 700 ] || echec "la fenêtre dépasse 900 x 700 ($WIDTH x $HEIGHT)"
largeur_ecran=$(xdotool getdisplaygeometry | cut -d' ' -f1)
[ "$((X + WIDTH))" -le "$largeur_ecran" ] || echec "la fenêtre « Contenu de la table xi » dépasse l'écran ($X + $WIDTH)"

# A second click brings the same window forward: still one.
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 1
nombre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Contenu de la table xi$' | wc -l)
[ "$nombre" -eq 1 ] || echec "un second clic ouvre une seconde visualisation ($nombre)"
xdotool windowclose "$visu" 2>/dev/null
sleep 1

# The internal options dialog from the developers' menu.
position=$("$lecture" --position "MenuTalmeo") || echec "le menu MenuTalmeo n'est pas affiché"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Options debug AdminServeur" "le menu MenuTalmeo ne s'ouvre pas"
position=$("$lecture" --position "Options debug AdminServeur") || echec "pas d'item Options debug AdminServeur"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
options=$(attendre_fenetre '^Options dynamiques$' 30)
[ -n "$options" ] || { capturer options-absentes "options dynamiques"; echec "les options dynamiques ne s'ouvrent pas"; }
sleep 2
attendre_texte "Réinitialiser les valeurs par defaut [DEPLOYES]" "pas de bouton des valeurs par défaut"
attendre_texte "Exemple" "pas de bouton Exemple"
capturer options-arbre "options dynamiques par record"
verifier_textes "options dynamiques par record"
# The list's level button (the only one, "1", at the top of its bar) gives the flat list.
position=$("$lecture" --position "Réduire / Déployer le 1er niveau" 2>/dev/null) && {
  # shellcheck disable=SC2086
  xdotool mousemove $position click 1
  sleep 1
  capturer options-plat "options dynamiques à plat"
}
xdotool windowclose "$options" 2>/dev/null

arreter_console
