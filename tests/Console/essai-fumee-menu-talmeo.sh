#!/bin/sh
# The developers' menu as a developer meets it under a real window system: on a machine whose store the project's
# tool opened (orq-config-menu-talmeo), the console shows the menu "Talmeo"; its item "Options debug AdminServeur"
# opens the window "Options dynamiques"; its item "Déclencher une exception" shows the test error in the console's
# error window, and the console goes on. The screen is taken as a picture (kept in ORQ_CAPTURES_FUMEE when that
# names a folder).
#
#   essai-fumee-menu-talmeo.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO OUTIL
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
machine=$(mktemp -d)
export ORQ_RACINE_MACHINE="$machine"
"$outil" || { echo "ÉCHEC : l'outil n'écrit pas la valeur"; rm -rf "$machine"; exit 1; }
. "$(dirname "$0")/fumee-session.sh"
rm -rf "$machine"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

position=$("$lecture" --position "MenuTalmeo") || echec "le menu MenuTalmeo n'est pas affiché"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Options debug AdminServeur" "le menu MenuTalmeo ne s'ouvre pas"
capturer "menu-talmeo" "le menu MenuTalmeo"
position=$("$lecture" --position "Options debug AdminServeur") || echec "pas d'item Options debug AdminServeur"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
options=$(attendre_fenetre '^Options dynamiques$' 30)
[ -n "$options" ] || echec "les options dynamiques ne s'ouvrent pas"
sleep 1
capturer "options-dynamiques" "les options dynamiques"
verifier_textes "les options dynamiques"
xdotool windowclose "$options" 2>/dev/null

# "Déclencher une exception": the error the item raises reaches the user in the error window.
essais=0
while ! position=$("$lecture" --visible "Déclencher une exception" 3000 2>/dev/null); do
  essais=$((essais + 1))
  [ "$essais" -ge 3 ] && echec "le menu MenuTalmeo ne se rouvre pas"
  # shellcheck disable=SC2086
  xdotool mousemove $("$lecture" --position "MenuTalmeo") click 1
done
# shellcheck disable=SC2086
xdotool mousemove $position click 1
erreur=$(attendre_fenetre '^Erreur - Administration Serveur ORQ$' 30)
[ -n "$erreur" ] || echec "« Déclencher une exception » n'affiche pas la fenêtre d'erreur"
# The message is a line of the window's text, under "Une erreur est survenue".
attendre_motif "^Exception de test du rapport d'erreur \(MenuTalmeo\)$" "la fenêtre d'erreur ne montre pas l'exception voulue"
sleep 0.5
capturer "exception-voulue" "l'exception voulue"
verifier_textes "l'exception voulue"
xdotool windowclose "$erreur" 2>/dev/null
kill -0 "$pid_console" 2>/dev/null || echec "la console s'est arrêtée après l'exception voulue"

arreter_console
