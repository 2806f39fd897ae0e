#!/bin/sh
# The page "Déléguer l'authentification" of a server under a real window system, against the test server's
# scripted delegations (tests/fixtures/scenario-delegations.json): the page shows its groups, the protocols the
# console configures with their sets, the login modes and the certificate group. The screen is taken as a picture
# (kept in ORQ_CAPTURES_FUMEE when that names a folder); it may show no raw GUID, no English text of the system and
# no red square.
#
#   essai-fumee-delegations.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
. "$(dirname "$0")/fumee-session.sh"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
# The list of pages draws its entries itself: the fourth is clicked at its place in the window at its design size.
essais=0
until "$lecture" "Gestion des délégations" 10000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/delegations-absente.png"; echec "la page des délégations ne s'affiche pas"; }
  # shellcheck disable=SC2086
  position=$("$lecture" --position "Déléguer l'authentification") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 3)) click 1
done
attendre_texte "Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion."
attendre_texte "Choix de la délégation en fonction du mode de connexion"
attendre_texte "Gestion du certificat"
attendre_texte "Objet du certificat"
sleep 1
capturer delegations-page "la page des délégations"
verifier_textes "la page des délégations"

essais=0
until "$arret" "$console" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "demande d'arrêt non reçue"
  sleep 0.5
done
attente=0
while kill -0 "$pid_console" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 20 ] && echec "la console ne s'arrête pas en 10 s"
  sleep 0.5
done
wait "$pid_console"
code=$?
pid_console=
echo "code de sortie : $code"
[ "$code" -eq 0 ] || finir 1
finir 0
