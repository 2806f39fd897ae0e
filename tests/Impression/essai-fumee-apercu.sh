#!/bin/sh
# The preview of the sample report as a user opens it under a real window system: the console logged in on the test
# server, "Fichier" then "Aperçu d'un rapport exemple…": the window "Aperçu avant impression" shows the first page
# and the strip of pages; the screen is taken at 100 %, then at 40 % after three clicks on "Zoom -"; the next page
# is shown; "Fermer" closes the preview. The pictures are kept in ORQ_CAPTURES_FUMEE when that names a folder.
#
#   essai-fumee-apercu.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
. "$(dirname "$0")/../Console/fumee-session.sh"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

# Waits until a text of the window matches the pattern (40 s at most).
attendre_motif() {
  essais=0
  until "$lecture" --tout | grep -qE "$1"; do
    essais=$((essais + 1))
    [ "$essais" -ge 40 ] && echec "$2"
    sleep 1
  done
}

cliquer "Fichier"
sleep 1
cliquer "Aperçu d'un rapport exemple…"
apercu=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name '^Aperçu avant impression$' 2>/dev/null | head -n 1)
[ -n "$apercu" ] || echec "l'aperçu ne s'ouvre pas"
attendre_motif "^Page 1 sur [0-9]+ - 100%$" "l'aperçu ne montre pas sa première page"
sleep 1
capturer "apercu-100" "l'aperçu à 100 %"
verifier_textes "l'aperçu à 100 %"
for clic in 1 2 3; do
  cliquer "Zoom -"
  sleep 0.5
done
attendre_motif "^Page 1 sur [0-9]+ - 40%$" "le zoom ne descend pas à 40 %"
sleep 1
capturer "apercu-40" "l'aperçu à 40 %"
cliquer "Page suivante"
attendre_motif "^Page 2 sur [0-9]+ - 40%$" "la page suivante n'est pas affichée"
cliquer "Fermer"
essais=0
while xdotool search --all --onlyvisible --pid "$pid_console" --name '^Aperçu avant impression$' >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "« Fermer » ne ferme pas l'aperçu"
  sleep 0.5
done

arreter_console
