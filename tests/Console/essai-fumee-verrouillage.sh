#!/bin/sh
# The inactivity lock of a console logged in to the test server, as a user meets it under a real window system:
# with a delay of 10 s in the console's settings file, the console left alone locks its pages after the delay and
# goes on running, its main window shown; "Se connecter" asks for the login again (the last one proposed), and the
# user's password opens the pages again. Locked again, an archive asked from the menu logs in and goes on, the page
# shown behind its window. The console then stops with the code 0.
#
#   essai-fumee-verrouillage.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
# The machine's common data, which holds the console's settings file: a folder of the test's own.
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT
export ORQ_RACINE_MACHINE="$machine"
donnees="$machine/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025-0/FR"
mkdir -p "$donnees"
printf '<?xml version="1.0" encoding="UTF-8"?><ROOT><ControleurActiviteUtilisateur VERSION="1"><Delai>10</Delai></ControleurActiviteUtilisateur></ROOT>\n' \
  >"$donnees/$(basename "$console").xcfg"
. "$(dirname "$0")/fumee-session.sh"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

# Nobody touches the console: its pages lock after the delay (the lock screen's "Se connecter" takes a place on the
# screen), 40 s at most.
essais=0
until "$lecture" --position "Se connecter" >/dev/null 2>&1; do
  kill -0 "$pid_console" 2>/dev/null || { pid_console=; echec "la console s'est arrêtée au lieu de se verrouiller"; }
  essais=$((essais + 1))
  [ "$essais" -ge 80 ] && echec "la console ne se verrouille pas après 10 s sans activité"
  sleep 0.5
done
kill -0 "$pid_console" 2>/dev/null || { pid_console=; echec "la console s'est arrêtée en se verrouillant"; }
xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' >/dev/null 2>&1 ||
  echec "la fenêtre principale n'est plus affichée une fois la console verrouillée"
capturer "verrouillage" "l'écran de verrouillage"
verifier_textes "l'écran de verrouillage"

# The user comes back: "Se connecter"; the dialog proposes the last login, and waits for the password.
position=$("$lecture" --position "Se connecter") || echec "« Se connecter » n'est plus affiché"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Identification" "pas de dialogue de connexion au déverrouillage"
dialogue=$(attendre_fenetre '^Identification$' 20) || echec "pas de dialogue de connexion au déverrouillage"
# The server, reached by its address, is named by it (it has no name of its own yet).
attendre_texte "Connexion au serveur 127.0.0.1" "le dialogue de connexion ne nomme pas le serveur par son adresse"
xdotool windowfocus --sync "$dialogue"
attendre_champ admin
xdotool type --delay 20 admin
xdotool key Return
attendre_deverrouillage || echec "le mot de passe ne déverrouille pas la console"
kill -0 "$pid_console" 2>/dev/null || { pid_console=; echec "la console s'est arrêtée au déverrouillage"; }

# Locked again, a command of the menu asks for the login and goes on in its own window (an archive's): the page
# shows behind that window, not an empty page area until it closes.
essais=0
until "$lecture" --position "Se connecter" >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 80 ] && echec "la console ne se verrouille pas une deuxième fois"
  sleep 0.5
done
for entree in "Fichier" "Fabriquer une archive" "compressée (*.zip) ..."; do
  position=$("$lecture" --visible "$entree" 10000) || echec "pas d'entrée « $entree » dans le menu"
  # shellcheck disable=SC2086
  xdotool mousemove $position click 1
  sleep 0.5
done
dialogue=$(attendre_fenetre '^Identification$' 20) || echec "l'archive ne demande pas l'identification"
xdotool windowfocus --sync "$dialogue"
attendre_champ admin
xdotool type --delay 20 admin
xdotool key Return
archive=$(attendre_fenetre '^(Confirmation|Enregistrer)' 20) || echec "l'archive ne continue pas après l'identification"
"$lecture" --visible "Liste des utilisateurs connectés" 10000 >/dev/null ||
  { capturer "archive-apres-identification" "la fenêtre de l'archive"; echec "la page reste vide derrière la fenêtre de l'archive"; }
capturer "archive-apres-identification" "la fenêtre de l'archive"
xdotool windowfocus --sync "$archive"
xdotool key Escape
attendre_fermeture '^(Confirmation|Enregistrer)' 20 || echec "la fenêtre de l'archive ne se ferme pas par Échap"
arreter_console
