#!/bin/sh
# The console against a new Orq test server without users, as a user sees it: the first super-administrator's
# dialog opens with the server's password rules; the server's refusal is
# shown and the dialog comes back with everything typed; the accepted one logs in. Then "Nouvelle base ..." of the
# File menu opens the timetable grid of the new base; "Valider" asks its name in the server's files: a name "*" is
# refused with its reason, the chooser kept; a name typed without extension is created by the server with the base's
# own, after a single dot.
#
#   essai-fumee-grille.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped). With ORQ_CAPTURES set to a folder, the screenshots are kept there.
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The windows' titles and the texts looked for are French: xdotool matches them only under a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
dossier=$(mktemp -d)
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config"
captures=${ORQ_CAPTURES:-$dossier/captures}
mkdir -p "$captures"
pid_serveur=
pid_console=

finir() {
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  [ -n "$pid_serveur" ] && kill "$pid_serveur" 2>/dev/null
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  [ -f "$dossier/serveur.txt" ] && cat "$dossier/serveur.txt"
  finir 1
}
. "$racine/tests/Console/fumee-saisie.sh"

attendre_texte() {
  "$lecture" "$1" 40000
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "« $1 » n'est pas affiché" ;;
  esac
}

# Clicks the control the screen reader reads under that name.
cliquer() {
  position=$("$lecture" --position "$1") || echec "« $1 » introuvable"
  xdotool mousemove $position click 1
}

# The window of that title, given the focus.
focaliser() {
  fenetre=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name "$1" 2>/dev/null |
    head -n 1)
  [ -n "$fenetre" ] || echec "$2"
  xdotool windowfocus --sync "$fenetre"
}

# Replaces the text of the focused field.
remplacer() {
  xdotool key ctrl+a BackSpace
  saisir "$1"
}

"$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
"$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" &
pid_console=$!

# The first super-administrator, with the server's rules.
attendre_texte "Saisie du mot de passe (au moins 8 caractères ) :"
focaliser "^Création d'un superadministrateur$" "pas de dialogue du premier superadministrateur"
saisir Durand
champ_suivant Durand
saisir Anne
champ_suivant Anne
saisir adurand
champ_suivant adurand
saisir Solide12
champ_suivant Solide12
saisir Solide12
sleep 1
"$capture" "$captures/premier-administrateur.png" || true
cliquer "Valider"
# The server refuses once: its message, then the dialog again with what was typed.
attendre_texte "Ce mot de passe a déjà servi sur ce serveur."
xdotool key Return
attendre_texte "Saisie du mot de passe (au moins 8 caractères ) :"
focaliser "^Création d'un superadministrateur$" "le dialogue ne revient pas après le refus du serveur"
"$capture" "$captures/premier-administrateur-retour.png" || true
cliquer "Valider"
# Accepted: the new user is logged in, the server's first page shows.
attendre_texte "Liste des utilisateurs connectés"

# "Nouvelle base ...": the grid of the new base.
cliquer "Fichier"
cliquer "Nouvelle base ..."
attendre_texte "Paramétrage de la grille horaire"
attendre_texte "Découpage d'une journée"
sleep 1
"$capture" "$captures/grille-horaire.png" || true
cliquer "en 2"
sleep 0.5
"$capture" "$captures/grille-horaire-en-2.png" || true
# "Valider": the name of the new base, chosen in the server's files (the folder of its base), then created there.
if grep -q '^creer ' "$dossier/serveur.txt"; then echec "une base a été créée avant d'être validée"; fi
cliquer "Valider"
attendre_texte "Nom du fichier :" "le nom de la nouvelle base n'est pas demandé"
sleep 1
# The name's edit stands right of its label.
position=$("$lecture" --position "Nom du fichier :") || echec "pas de nom de fichier à saisir"
# shellcheck disable=SC2086
set -- $position
xdotool mousemove $(($1 + 300)) "$2" click 1
saisir "*"
xdotool key Return
# The error box, its reason under the chooser's title.
attendre_texte "Erreur - Administration Serveur ORQ"
attendre_texte "Créer une base

Un nom de fichier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"
sleep 0.5
"$capture" "$captures/grille-nom-refuse.png" || true
xdotool key Return
if grep -q '^creer ' "$dossier/serveur.txt"; then echec "le nom « * » a été demandé au serveur"; fi
attendre_texte "Nom du fichier :" "le choix du nom ne reste pas ouvert après le refus"
position=$("$lecture" --position "Nom du fichier :") || echec "pas de nom de fichier à saisir"
# shellcheck disable=SC2086
set -- $position
xdotool mousemove $(($1 + 300)) "$2" click 1
xdotool key ctrl+a BackSpace
saisir /srv/orq/Bases/Nouvelle-base
sleep 0.5
"$capture" "$captures/grille-nom.png" || true
cliquer "Sélectionner"
sleep 2
# The chooser first goes to the folder the path names, then takes the name: on a loaded machine the folder may show
# after the second click, so the chooser still shown is asked again every two seconds.
essais=0
until grep -q '^creer /srv/orq/Bases/Nouvelle-base.orq ' "$dossier/serveur.txt"; do
  if [ $((essais % 4)) -eq 0 ] && "$lecture" --position "Sélectionner" >/dev/null 2>&1; then
    cliquer "Sélectionner"
  fi
  essais=$((essais + 1))
  [ "$essais" -ge 40 ] && echec "la nouvelle base n'a pas été créée par le serveur sous Nouvelle-base.orq"
  sleep 0.5
done
grep '^creer ' "$dossier/serveur.txt"
sleep 1
"$capture" "$captures/grille-creee.png" || true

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
