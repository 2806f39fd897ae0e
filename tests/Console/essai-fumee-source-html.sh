#!/bin/sh
# The HTML source memo as a developer meets it under a real window system: with the libraries' option "debug" set in
# the options file the console reads at start-up, the server's page shows, once the test server is gone, its message
# in the HTML viewer; the viewer's context menu offers "Voir le source", which opens the coloured memo "Source HTML".
# The screen is kept as a picture (in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-source-html.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
# The libraries' options file of this program, under a machine root of its own.
machine=$(mktemp -d)
export ORQ_RACINE_MACHINE="$machine"
feuille=$(readlink -f "$console" | sed 's|:||g; s|^/*||; s|/|#|g')
mkdir -p "$machine/Talmeo/_Interne/Applications/$feuille"
printf '<?xml version="1.0"?>\n<Options><Boolean nom="debug" val="-1"/></Options>\n' \
  >"$machine/Talmeo/_Interne/Applications/$feuille/Options Librairies.xml"
. "$(dirname "$0")/fumee-session.sh"
rm -rf "$machine"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0

# The server goes: the page shows what to check, in its HTML viewer.
kill "$pid_serveur" 2>/dev/null
pid_serveur=
sleep 6
capturer serveur-perdu "serveur perdu"
eval "$(xdotool getwindowgeometry --shell "$fenetre")"
# The menu draws its entries itself: "Voir le source" is its fifth entry, reached with the keyboard.
xdotool mousemove $((WIDTH * 2 / 3)) $((HEIGHT / 2)) click 3
sleep 1
capturer menu-source "menu du visualiseur"
xdotool key Down Down Down Down Down Return
memo=$(attendre_fenetre '^Source HTML$' 20)
[ -n "$memo" ] || echec "la fenêtre « Source HTML » ne s'ouvre pas"
sleep 2
capturer source-html "source HTML colorée"
verifier_textes "source HTML"
# Under the memo, the conversion button and "Apply"; Escape closes the memo and leaves the page as it was.
for bouton in "Convertir en chaîne" "Apply"; do
  "$lecture" --position "$bouton" >/dev/null || echec "pas de bouton « $bouton » dans la source HTML"
done
xdotool windowfocus --sync "$memo" 2>/dev/null
xdotool key Escape
sleep 1
xdotool search --all --onlyvisible --pid "$pid_console" --name '^Source HTML$' >/dev/null &&
  echec "Échap ne ferme pas la source HTML"

arreter_console
