#!/bin/sh
# The export building blocks under a real window system: the data choice, the trigger frame, the URL lines and the
# confirmation, each shown in a general dialog by exports-essai, driven by clicks and keys as a user drives them,
# their values read back from the program, and a picture of the screen taken before the dialog closes (none may
# hold a fallback picture).
#
#   essai-fumee-exports.sh EXPORTS_ESSAI CAPTURE_ECRAN DOSSIER_CAPTURES

programme=$1
capture=$2
dossier=$3
mkdir -p "$dossier"
# The system's X keyboard library trips AddressSanitizer's strict string checks as the platform starts (see
# scripts/lancer-xcb.sh); the desktop bus library's buffer kept until exit is a known leak.
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
echec=0

# Starts the program in that mode and waits until it told the places of its controls.
lancer() {
  mode=$1
  sortie="$dossier/$mode.txt"
  : > "$sortie"
  "$programme" "$mode" > "$sortie" 2> "$dossier/$mode.err" &
  pid=$!
  i=0
  while ! grep -q '^pret' "$sortie"; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
      echo "$mode : la fenêtre ne s'affiche pas"
      cat "$sortie" "$dossier/$mode.err"
      kill "$pid" 2>/dev/null
      echec=1
      return 1
    fi
    sleep 0.2
  done
  return 0
}

cliquer() {
  place=$(grep "^place $1 " "$sortie" | head -n 1)
  if [ -z "$place" ]; then
    echo "$mode : pas de contrôle $1"
    echec=1
    return
  fi
  set -- $place
  xdotool mousemove --sync "$3" "$4" click 1
  sleep 0.4
}

photographier() {
  "$capture" "$dossier/$mode.png"
  code=$?
  if [ $code -ne 0 ]; then
    echo "$mode : capture en échec ($code)"
    echec=1
  fi
}

# Waits for the end of the program and compares its values with those expected.
verifier() {
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 50 ]; then
      kill "$pid" 2>/dev/null
      break
    fi
    sleep 0.2
  done
  obtenu=$(grep '^resultat' "$sortie")
  if [ "$obtenu" != "resultat $1" ]; then
    echo "$mode : attendu « resultat $1 », obtenu « $obtenu »"
    cat "$dossier/$mode.err"
    echec=1
  else
    echo "$mode : $obtenu"
  fi
}

# The operational timetable alone shows both timetable boxes; the teachers, the rooms and the pupils are ticked.
if lancer choix; then
  cliquer CBProfesseurs
  cliquer CBSalles
  cliquer CBEleves
  photographier
  cliquer Bouton6
  verifier "ok=1 filtres=4,24,29,30,35"
fi

# Unticked then ticked again, the trigger keeps its hour and its 45 minutes; the next row of the combo is 1 hour.
if lancer declencheur; then
  cliquer CheckBoxActiver
  cliquer CheckBoxActiver
  photographier
  cliquer CBFrequence
  xdotool key Down
  sleep 0.3
  xdotool key Return
  sleep 0.4
  cliquer Bouton6
  verifier "ok=1 actif=1 intervalle=60 heure=08h30 filtres=28 changements=3 combo=1"
fi

# A valid URL for the first establishment, a plain-HTTP one for the second: the second is stored empty and inactive.
if lancer url; then
  cliquer Edit1
  xdotool type --delay 20 "https://ent.exemple.fr"
  cliquer Edit2
  xdotool type --delay 20 "http://x.fr"
  sleep 0.3
  photographier
  cliquer Bouton6
  verifier "ok=1 1:1:https://ent.exemple.fr:|2:0::URL mal formée (doit commencer par \"https://\" et seul le port 443 est autorisé)"
fi

# Yes does nothing until the box is ticked.
if lancer confirmation; then
  cliquer Bouton1
  cliquer confirmation
  photographier
  cliquer Bouton1
  verifier "confirme=1"
fi

exit $echec
