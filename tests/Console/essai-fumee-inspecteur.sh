#!/bin/sh
# The control inspector as a developer opens it under a real window system: the console started with the switch
# EspionStructureTalmeo, the user logs in, rests the mouse on the banner of the server's page and releases F11: the
# window "Emplacement contrôle sous le curseur" opens on the control under the pointer, its overlay laid over it.
# A second F11 while it is open opens nothing more; Escape closes it. The screen is taken as a picture (kept in
# ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-inspecteur.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
options_console=-EspionStructureTalmeo
. "$(dirname "$0")/fumee-session.sh"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

position=$("$lecture" --position "/srv/orq/Bases/College.orq") || echec "la bannière n'est pas affichée"
# shellcheck disable=SC2086
xdotool mousemove $position
sleep 0.5
xdotool key F11
inspecteur=$(attendre_fenetre '^Emplacement contrôle sous le curseur$' 30)
[ -n "$inspecteur" ] || echec "l'inspecteur ne s'ouvre pas"
attendre_texte "OPEN CLASS UNIT" "l'inspecteur n'a pas ses champs"
sleep 2
capturer "inspecteur" "l'inspecteur des contrôles"
verifier_textes "l'inspecteur des contrôles"
xdotool key F11
sleep 1
nombre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Emplacement contrôle sous le curseur$' 2>/dev/null | wc -l)
[ "$nombre" -eq 1 ] || echec "F11 a ouvert un second inspecteur"
xdotool windowfocus --sync "$inspecteur" 2>/dev/null
xdotool key Escape
attendre_fermeture '^Emplacement contrôle sous le curseur$' 20 || echec "Échap ne ferme pas l'inspecteur"

arreter_console
