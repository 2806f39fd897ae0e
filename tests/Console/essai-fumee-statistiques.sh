#!/bin/sh
# The statistics of a list as a user reaches them under a real window system, on the event log of a test server
# (tests/fixtures/scenario-complet.json): with the developer's switch, the list's export menu offers "Activer le mode
# "Tableur et statistiques"", which opens the window "Graphique" beside the list, in front and active; selecting the date column through
# its lettered header fills the numeric tab with "Min", "Max", "Somme", "Moyenne" and "Occurence" of the dates, and
# the window opens on the point cloud; the pie tab shows the groups of the dates, one a day, a slice widening under
# the mouse, and the window stands whole on the screen; the cloud's axis reads each date once; the level column's
# pie names the levels as the list does ("Information"), not their pictures; the close button of the window's title
# closes it and ends the mode. The screen is kept as a picture (in ORQ_CAPTURES_FUMEE when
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
# The menu draws its entries itself: its fourth entry, under the button (after "Imprimer la liste...").
capturer menu-export "menu d'export"
position=$("$lecture" --position "DEBUG - Activer le mode \"Tableur et statistiques\"") ||
  position="${ORQ_FUMEE_MODE_X:-894} ${ORQ_FUMEE_MODE_Y:-325}"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
graphique=$(attendre_fenetre '^Graphique$' 20)
[ -n "$graphique" ] || echec "la fenêtre « Graphique » ne s'ouvre pas"
sleep 2
# It opens in front of the main window, with the keyboard (it opened behind it, the list's window keeping the keys).
[ "$(xdotool getwindowfocus)" = "$graphique" ] || echec "la fenêtre « Graphique » s'ouvre sans le clavier"
dessus=$(xwininfo -root -children | grep -E '^ +0x' | grep -E '"(Graphique|Administration Serveur[^"]*)"' | head -n 1)
case $dessus in *'"Graphique"'*) ;; *) echec "la fenêtre « Graphique » s'ouvre derrière la fenêtre principale" ;; esac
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

# The numeric tab: each figure reads whole in its column (the columns were about 60 pixels wide, "01/0").
position=$("$lecture" --position "Statistiques numériques") || echec "pas d'onglet « Statistiques numériques »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
capturer numeriques "onglet des statistiques numériques"

# The pie tab: the groups of the dates with their legend, and the slice under the mouse widened.
position=$("$lecture" --position "Statistiques Camembert") || echec "pas d'onglet « Statistiques Camembert »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
capturer camembert "onglet du camembert"
# The dates group by whole day, in the calendar's order: the log's two days, not days of the month.
"$lecture" --tout >"$dossier/camembert.txt"
grep -qE '^Date; 01/03/2024 [0-9]+; 02/03/2024 [0-9]+$' "$dossier/camembert.txt" ||
  echec "le camembert des dates ne donne pas un groupe par jour : $(grep '^Date;' "$dossier/camembert.txt")"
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
# The axis of the cloud: dates that each read once (the same date stood four times up the axis).
"$lecture" --tout >"$dossier/nuage.txt"
axe=$(grep '^Nuage des valeurs de points de "Date"' "$dossier/nuage.txt" | head -n 1)
[ -n "$axe" ] || echec "le nuage de points ne se lit pas"
echo "axe du nuage : $axe"
doubles=$(echo "$axe" | tr ';' '\n' | sed 's/^ *//' | sort | uniq -d)
[ -z "$doubles" ] || echec "l'axe du nuage répète une date : $doubles"

# The level column, whose cells are pictures: the pie reads the texts the list gives for them.
xdotool mousemove --window "$fenetre" "${ORQ_FUMEE_NIVEAU_X:-389}" "${ORQ_FUMEE_NIVEAU_Y:-220}" click 1
sleep 2
position=$("$lecture" --position "Statistiques Camembert") || echec "pas d'onglet « Statistiques Camembert »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
capturer camembert-niveaux "camembert des niveaux"
"$lecture" --tout >"$dossier/niveaux.txt"
grep -qE '^Niveau; Information [0-9]+' "$dossier/niveaux.txt" ||
  echec "le camembert des niveaux ne dit pas « Information » : $(grep -E '^Niv' "$dossier/niveaux.txt")"
! grep -q 'EvenementInformation' "$dossier/niveaux.txt" || echec "le camembert nomme l'image, pas le niveau"
verifier_textes "camembert des niveaux"

# The close button at the right of the window's title: the window goes and the list leaves the mode, its menu
# offering to enter it again.
position=$("$lecture" --position "Fermer") || echec "pas de bouton « Fermer » dans le titre de « Graphique »"
# shellcheck disable=SC2086
xdotool mousemove $position
sleep 1
capturer fermer-survol "bouton de fermeture survolé"
xdotool click 1
sleep 2
! xdotool search --all --onlyvisible --pid "$pid_console" --name '^Graphique$' >/dev/null 2>&1 ||
  echec "le bouton de fermeture du titre laisse la fenêtre « Graphique » ouverte"
xdotool mousemove --window "$fenetre" "${ORQ_FUMEE_EXPORT_X:-974}" "${ORQ_FUMEE_EXPORT_Y:-239}" click 1
sleep 1
capturer menu-export-fin "menu d'export, le mode quitté"
# Its entry enters the mode again: the window opens anew (a list left in the mode would only leave it).
position=$("$lecture" --position "DEBUG - Activer le mode \"Tableur et statistiques\"") ||
  position="${ORQ_FUMEE_MODE_X:-894} ${ORQ_FUMEE_MODE_Y:-325}"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_fenetre '^Graphique$' 20 >/dev/null ||
  echec "la liste restait dans le mode « Tableur et statistiques » une fois la fenêtre fermée"

arreter_console
