#!/bin/sh
# The list of pages of a server walked as a user walks it under a real window system, by the mouse and by the
# keyboard: after each choice the page shown is the one of the highlighted entry (the entry a screen reader reads as
# the selected page tab), and so after the console has been locked and unlocked again. Once the login has unlocked
# the pages, the page area shows the highlighted page without a click; the padlock of the banner is on the screen,
# beside "Assistance", not under it. The screen is taken as a picture at each step (kept in ORQ_CAPTURES_FUMEE when
# that names a folder).
#
#   essai-fumee-liste-pages.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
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

# Each page of the list, by its name, and a value of the scenario that only that page shows.
pages="Utilisateurs connectés|Liste des utilisateurs connectés
Sauvegardes et archives|(soit 2 sauvegardes)
Paramètres de publication|Port TCP : 49300
Déléguer l'authentification|
Paramètres de sécurité|Niveau moyen
Paramètres d'envoi des e-mails|smtp.lycee.fr:587
Mise à jour automatique|
Journal des opérations|Envoyer automatiquement les rapports d'erreurs du service à Talmeo"

# The page shown is that of the highlighted entry: the value of the page, visible, and the entry read as selected.
verifier_page() {
  if [ -n "$2" ] && ! "$lecture" --visible "$2" 20000 >/dev/null; then
    "$capture" "$dossier/echec.png"
    echec "$3 : la page « $1 » ne montre pas « $2 »"
  fi
  if ! "$lecture" --onglet-courant "$1" 20000; then
    "$capture" "$dossier/echec.png"
    echec "$3 : l'entrée en surbrillance n'est pas « $1 »"
  fi
}

# The login opened the pages: the first entry is highlighted and its page shown, without a click.
verifier_page "Utilisateurs connectés" "Liste des utilisateurs connectés" "après la connexion"
capturer "apres-connexion" "après la connexion"

# The padlock is on the screen, inside the banner's strip, and apart from "Assistance".
cadenas=$("$lecture" --visible "Verrouiller l'accès à l'application." 20000 2>/dev/null) ||
  echec "le cadenas du bandeau n'est pas à l'écran"
largeur_ecran=$(xdotool getdisplaygeometry | cut -d' ' -f1)
set -- $cadenas
[ "$1" -gt 0 ] && [ "$1" -lt "$largeur_ecran" ] || echec "le cadenas est hors de l'écran ($cadenas)"
if assistance=$("$lecture" --position "Assistance" 2>/dev/null); then
  set -- $cadenas $assistance
  ecart=$(($3 - $1))
  [ "${ecart#-}" -ge 15 ] || echec "le cadenas ($cadenas) est sous « Assistance » ($assistance)"
fi

# By the mouse: each entry clicked where the screen reader places it.
numero=0
while IFS='|' read -r page attendu; do
  numero=$((numero + 1))
  position=$("$lecture" --position "$page") || echec "l'entrée « $page » n'est pas à l'écran"
  # shellcheck disable=SC2086
  xdotool mousemove $position click 1
  verifier_page "$page" "$attendu" "au clic"
  capturer "souris-$numero" "$page"
done <<PAGES
$pages
PAGES

# By the keyboard: from the first entry, the down arrow chooses each next one, the up arrow comes back.
position=$("$lecture" --position "Utilisateurs connectés") || echec "la première entrée n'est pas à l'écran"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
verifier_page "Utilisateurs connectés" "Liste des utilisateurs connectés" "au clic"
numero=0
while IFS='|' read -r page attendu; do
  numero=$((numero + 1))
  [ "$numero" -eq 1 ] && continue
  xdotool key Down
  verifier_page "$page" "$attendu" "à la flèche vers le bas"
  capturer "clavier-$numero" "$page"
done <<PAGES
$pages
PAGES
xdotool key Up
verifier_page "Mise à jour automatique" "" "à la flèche vers le haut"

# Locked and unlocked: the page of the highlighted entry comes back with it.
position=$("$lecture" --position "Paramètres de sécurité") || echec "l'entrée « Paramètres de sécurité » n'est pas à l'écran"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
verifier_page "Paramètres de sécurité" "Niveau moyen" "avant le verrouillage"
position=$("$lecture" --position "Verrouiller l'accès à l'application.") || echec "le cadenas n'est pas à l'écran"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_verrouillage=0
until "$lecture" --position "Se connecter" >/dev/null 2>&1; do
  attendre_verrouillage=$((attendre_verrouillage + 1))
  [ "$attendre_verrouillage" -ge 40 ] && echec "le cadenas n'a pas verrouillé les pages"
  sleep 0.5
done
capturer "verrouillee" "pages verrouillées"
position=$("$lecture" --position "Se connecter")
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_fenetre '^Identification$' 20 >/dev/null || echec "« Se connecter » n'ouvre pas le dialogue de connexion"
# The dialog keeps the user's name and waits for the password.
"$lecture" --visible "Mot de passe :" 20000 >/dev/null || echec "pas de dialogue de connexion"
capturer "identification" "dialogue de connexion"
saisir admin
xdotool key Return
attendre_deverrouillage || echec "les pages restent verrouillées après la connexion"
verifier_page "Paramètres de sécurité" "Niveau moyen" "après le déverrouillage"
capturer "deverrouillee" "après le déverrouillage"
# And the list still follows the clicks.
position=$("$lecture" --position "Sauvegardes et archives")
# shellcheck disable=SC2086
xdotool mousemove $position click 1
verifier_page "Sauvegardes et archives" "(soit 2 sauvegardes)" "au clic après le déverrouillage"
verifier_textes "liste des pages"

arreter_console
