#!/bin/sh
# Every page of a server that the README's example scenario fills, walked as a user walks them under a real window
# system: the user logs in, then opens each page of the list in turn. Each page must show a value of the scenario
# (never an empty page), and no page may show a fallback picture (a plain red square), a raw GUID or a text of the
# system in English. The texts are read as a screen reader reads them; the screen is taken as a picture after each
# page (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-pages.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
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

# Each page of the list, by its name, and a value of the scenario that it must show. The page of the delegation of
# the authentication shows its groups when the scenario serves the delegations, else says that the server does not
# offer them; the page of the updates is walked without a value to show. The security page shows its level
# once the server's security service has answered (until then it says that it has read nothing).
# The list of pages draws its entries itself (a screen reader does not see them): each entry is clicked at its place
# in the window at its design size, one every 45 pixels from the first, and the page's value says that the right
# page came. Under a heavy load a click is now and then lost: a page that does not show its value within 20 s is
# clicked once more.
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
cliquer_page() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$page") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * numero)) click 1
}
if grep -q '"delegations"' "$scenario"; then
  delegations="Gestion des délégations"
else
  delegations="Ce serveur ne propose pas la délégation de l'authentification."
fi
numero=0
while IFS='|' read -r page attendu; do
  [ -n "$page" ] || continue
  cliquer_page
  if [ -n "$attendu" ] && ! "$lecture" "$attendu" 20000 >/dev/null 2>&1; then
    echo "la page « $page » ne montre pas « $attendu » après un clic : second clic"
    cliquer_page
  fi
  numero=$((numero + 1))
  [ -n "$attendu" ] && attendre_texte "$attendu" "la page « $page » ne montre pas « $attendu »"
  # Both texts of the delegation page are read while hidden: the one expected must be shown.
  if [ "$attendu" = "$delegations" ]; then
    "$lecture" --visible "$attendu" 20000 >/dev/null || echec "la page « $page » ne montre pas « $attendu »"
  fi
  # The page has drawn itself.
  sleep 1
  capturer "page-$numero" "$page"
  verifier_textes "$page"
done <<PAGES
Utilisateurs connectés|Liste des utilisateurs connectés
Sauvegardes et archives|(soit 2 sauvegardes)
Paramètres de publication|Port TCP : 49300
Déléguer l'authentification|$delegations
Paramètres de sécurité|Niveau moyen
Paramètres d'envoi des e-mails|smtp.lycee.fr:587
Mise à jour automatique|
Journal des opérations|Envoyer automatiquement les rapports d'erreurs du service à Talmeo
PAGES

arreter_console
