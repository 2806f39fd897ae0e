#!/bin/sh
# The assistance window as a user opens it under a real window system: in remote administration the remote-server
# list shows the title panel's "Assistance" button, which opens the assistance window with its knowledge base. The screen is taken as a picture (kept in
# ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-assistance.sh CONSOLE ARRET LECTURE CAPTURE
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
fumee_sans_console=1
. "$(dirname "$0")/fumee-session.sh"
# A standard installation leaves the console in remote administration: the remote-server list is the active entity.
export ORQ_RACINE_MACHINE="$dossier/machine"
timeout 60 "$console" install >/dev/null 2>&1
"$console" -AdminDistance &
pid_console=$!
attendre_texte "Gestion des serveurs administrés à distance" "la liste des serveurs distants ne s'affiche pas"
sleep 1
capturer "liste-distante" "la liste des serveurs distants"
position=$("$lecture" --position "Assistance") || echec "pas de bouton Assistance sur la liste des serveurs distants"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Base de connaissances" "la fenêtre d'assistance ne montre pas la base de connaissances"
attendre_texte "LES RÉPONSES À MES QUESTIONS"
sleep 1
capturer "assistance" "la fenêtre d'assistance"
verifier_textes "la fenêtre d'assistance"
xdotool key Escape
sleep 0.5

arreter_console
