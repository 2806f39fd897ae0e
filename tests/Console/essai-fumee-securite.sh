#!/bin/sh
# The security page of a server as a user works it under a real window system, against the test server's scripted
# security (tests/fixtures/scenario-securite.json): the level moved is kept by the server (the connections' title
# follows the level the server answers), a block of addresses is added through "Ajouter un bloc d'adresses IP",
# "Voir les connexions" lists the scripted machines and "Débloquer les IP suspendues" lifts the suspension, and a
# stop that the server refuses for connected clients asks the question built from its counts. The screen is taken
# as a picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder); no step may show a raw GUID, an
# English text of the system or a red square.
#
#   essai-fumee-securite.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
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

# Clicks the centre of the first visible object of that name, shifted by DX DY.
cliquer() {
  position=$("$lecture" --position "$1") || echec "« $1 » n'est pas affiché"
  set -- $position "${2:-0}" "${3:-0}"
  xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
}

# The pages fill in once the session's first refresh has run.
sleep 3

# The page, at the server's level. The list of pages draws its entries itself (a screen reader does not see them):
# its fifth entry is clicked at its place in the window at its design size.
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
# The window may still be laying itself out: the click is tried again.
essais=0
until "$lecture" "Niveau moyen" 10000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/securite-absente.png"; echec "la page de sécurité ne montre pas le niveau du serveur"; }
  # shellcheck disable=SC2086
  position=$("$lecture" --position "Paramètres de sécurité") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 4)) click 1
done
attendre_texte "Contrôler toutes les adresses"
sleep 1
capturer securite-page "la page de sécurité"
verifier_textes "la page de sécurité"

# The level moved to its highest: sent at once. The keyboard is given to the window first (under load a key sent
# after the click went nowhere), then the click gives it to the track bar; both again while the level stays.
essais=0
until timeout 10 xdotool windowfocus --sync "$fenetre" 2>/dev/null; cliquer "Niveau de sécurité" && sleep 0.5 &&
  xdotool key End && "$lecture" "Niveau élevé" 15000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 3 ] && { "$capture" "$dossier/securite-niveau.png"; echec "le niveau n'a pas changé"; }
  echo "le niveau n'a pas changé : nouvel essai"
done

# A block added to the privileged addresses: the creation line of their list, under its explanation.
cliquer "Elles ne sont soumises à aucun contrôle" -30 "${ORQ_DECALAGE_CREATION:-55}"
attendre_texte "Saisir un bloc d'adresses IP :" "le dialogue des adresses ne s'ouvre pas"
sleep 0.5
capturer securite-dialogue "le dialogue des adresses"
cliquer "Première adresse IP du bloc" 0 21
# Typed, then read back (and typed again once when a key was lost under load).
saisir 192.168.7.0
xdotool key Return
attendre_texte "Uniquement l'adresse IP 192.168.7.0" "l'adresse saisie n'est pas prise"
cliquer "Valider"
sleep 1
capturer securite-bloc "le bloc ajouté"

# The connections: the level the server kept titles them; the suspension lifted.
# The sheet is asked again when its title did not come (a click lost under load); the failure says the title read,
# the span of another level when the server did not keep it.
for essai in 1 2; do
  cliquer "Voir les connexions"
  "$lecture" "Dernières connexions TCP (10 dernières minutes)" 20000 >/dev/null 2>&1 && break
  [ "$essai" = 2 ] && echec "le serveur n'a pas gardé le niveau : $("$lecture" --tout | grep -m 1 '^Dernières connexions TCP')"
  echo "les connexions au niveau élevé ne sont pas montrées (essai $essai)"
done
sleep 1
capturer securite-connexions "les connexions"
verifier_textes "les connexions"
cliquer "Débloquer les IP suspendues"
sleep 1
capturer securite-debloque "les connexions débloquées"

# A stop refused because clients are connected: the question built from the counts.
cliquer "Arrêter la mise en service"
# The question, drawn as rich text, shows in the confirmation box (its text is checked by the tests of the refusal).
boite=$(attendre_fenetre '^Confirmation' 40)
[ -n "$boite" ] || echec "la question de l'arrêt n'est pas posée"
sleep 0.5
capturer securite-arret "la question de l'arrêt"
verifier_textes "la question de l'arrêt"
xdotool key Escape

arreter_console
