#!/bin/sh
# The system's stop (SIGTERM) while the user has a window of the console open over its main window, as a session's
# end sends it: logged in to the test server, the user opens the bar's "Fichier" menu, or the "À propos de
# College.orq" dialog from "Configuration", and the console, sent SIGTERM then, ends within 2 s with the code 0. The
# screen is taken as a picture with the menu or the dialog open (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-arret-ouvert.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO menu|dialogue
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
ouvert=$7
. "$(dirname "$0")/fumee-session.sh"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

case $ouvert in
  menu)
    cliquer "Fichier"
    # An item that only the menu shows (the banner has buttons named as others).
    attendre_texte "Enregistrer sous ..." "le menu « Fichier » ne s'ouvre pas"
    ;;
  dialogue)
    cliquer "Configuration"
    sleep 1
    cliquer "À propos de College.orq"
    attendre_fenetre '^À propos de la base College.orq$' 30 >/dev/null ||
      echec "le dialogue « À propos de la base » n'est pas affiché"
    attendre_texte "Dernières opérations" "l'historique du serveur n'est pas affiché"
    ;;
  *) echec "ouvert : menu ou dialogue, pas « $ouvert »" ;;
esac
sleep 1
capturer "arret-$ouvert" "la console avant l'arrêt"

# SIGTERM, as the session's end sends it: the console ends within 2 s (20 rounds of a tenth), with the code 0.
kill -TERM "$pid_console"
tours=0
while kill -0 "$pid_console" 2>/dev/null; do
  tours=$((tours + 1))
  [ "$tours" -ge 20 ] && echec "la console ne s'arrête pas en 2 s sur SIGTERM ($ouvert ouvert)"
  sleep 0.1
done
wait "$pid_console"
code=$?
pid_console=
echo "code de sortie : $code"
[ "$code" -eq 0 ] || finir 1
finir 0
