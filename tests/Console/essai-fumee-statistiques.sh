#!/bin/sh
# The statistics of a list as a user reaches them under a real window system, on the event log of a test server
# (tests/fixtures/scenario-complet.json): with the developer's switch, the list's export menu offers "Activer le mode
# "Tableur et statistiques"", which opens the window "Graphique" beside the list; selecting the date column through
# its lettered header fills the numeric tab with "Min", "Max", "Somme", "Moyenne" and "Occurence" of the dates, and
# the window opens on the point cloud; the pie tab shows the groups of the dates, a slice widening under the
# mouse, and the window stands whole on the screen. The screen is kept as a picture (in ORQ_CAPTURES_FUMEE when
# that names a folder); no step may show a raw GUID, an English text of the system or a red square.
#
#   essai-fumee-statistiques.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped). The places of the controls that draw themselves (the list of pages, the list's bars and headers) are
# those of the windows at their design size: ORQ_FUMEE_* override them.
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
options_console=-EspionStructureTalmeo
. "$(dirname "$0")/fumee-session.sh"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0

# The event log's page: the eighth entry of the list of pages.
position=$("$lecture" --position "Journal des opérations") && xdotool mousemove $position click 1 ||
  xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 7)) click 1
attendre_texte "Envoyer automatiquement les rapports d'erreurs du service à Talmeo" "pas de journal des opérations"
sleep 2
capturer journal "Journal des opérations"

# The list's export button (top of its vertical bar), then the developer's entry of its menu.
xdotool mousemove --window "$fenetre" "${ORQ_FUMEE_EXPORT_X:-974}" "${ORQ_FUMEE_EXPORT_Y:-239}" click 1
sleep 1
# The menu draws its entries itself: its fourth entry, under the button (after "Imprimer la liste…").
capturer menu-export "menu d'export"
position=$("$lecture" --position "DEBUG - Activer le mode \"Tableur et statistiques\"") ||
  position="${ORQ_FUMEE_MODE_X:-894} ${ORQ_FUMEE_MODE_Y:-325}"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
graphique=$(attendre_fenetre '^Graphique$' 20)
[ -n "$graphique" ] || echec "la fenêtre « Graphique » ne s'ouvre pas"
sleep 2
capturer tableur-ouvert "mode tableur"

# The date column, selected whole through its lettered header above the list.
xdotool mousemove --window "$fenetre" "${ORQ_FUMEE_DATE_X:-321}" "${ORQ_FUMEE_DATE_Y:-220}" click 1
sleep 2
"$lecture" --tout >"$dossier/statistiques.txt"
for fonction in Min Max Somme Moyenne Occurence; do
  grep -q "$fonction " "$dossier/statistiques.txt" ||
    { capturer statistiques-absentes "statistiques"; echec "la fenêtre ne donne pas « $fonction »"; }
done
grep -q "Min 01/03/2024" "$dossier/statistiques.txt" || echec "le minimum n'est pas la première date du journal"
attendre_texte "Statistique point / histogramme" "pas d'onglet du nuage de points"
capturer statistiques "statistiques de la colonne des dates"
verifier_textes "statistiques"
# The window stands whole on the screen, beside the list.
eval "$(xdotool getwindowgeometry --shell "$graphique")"
largeur_ecran=$(xdotool getdisplaygeometry | cut -d' ' -f1)
[ "$((X + WIDTH))" -le "$largeur_ecran" ] || echec "la fenêtre « Graphique » dépasse l'écran ($X + $WIDTH)"

# The pie tab: the groups of the dates with their legend, and the slice under the mouse widened.
position=$("$lecture" --position "Statistiques Camembert") || echec "pas d'onglet « Statistiques Camembert »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
capturer camembert "onglet du camembert"
# The left part of the window holds the pie; the pointer a little right of its centre.
xdotool mousemove $((X + (WIDTH - 296) / 2 + 40)) $((Y + HEIGHT / 2 + 50))
sleep 1
capturer camembert-survol "tranche survolée"
verifier_textes "camembert"

# Back to the point cloud, the pointer over the chart.
position=$("$lecture" --position "Statistique point / histogramme") || echec "pas d'onglet du nuage de points"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2 + 30))
sleep 1
capturer nuage "nuage de points"
verifier_textes "nuage de points"

arreter_console
