#!/bin/sh
# "Rechercher une base ..." as a user walks it under a real window system: the console in local mode administers
# the test server of this machine (on a pipe, declared in the console's list), the user logs in, opens Fichier →
# Utilitaires → "Rechercher une base ...", searches the home folder for "*.orq", which holds a scripted tree (a
# base in a folder whose name has a space, a compacted backup and files of other kinds that the filter leaves out,
# a hidden folder and a symbolic link to a folder, neither entered): the base alone is listed, with the count of
# folders walked. No screen may show a fallback picture (a plain red square), a raw GUID or a text of the system
# in English. The user then opens the base found: the console stays, the server loads that file and the banner
# names it. The screen is taken as a picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-recherche-base.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
fumee_sans_console=1
. "$(dirname "$0")/fumee-session.sh"

# The home folder the search starts from: the files a user has there.
maison="$dossier/maison"
mkdir -p "$maison/Documents/Bases 2025" "$maison/Sauvegardes" "$maison/.cache" "$dossier/ailleurs"
printf 'base' >"$maison/Documents/Bases 2025/Lycée.orq"
printf 'sauvegarde' >"$maison/Sauvegardes/Lycée.sauv.zip"
printf 'texte' >"$maison/Documents/notes.txt"
printf 'zip' >"$maison/Documents/photos.zip"
printf 'cache' >"$maison/.cache/Cachee.orq"
# Out of the home folder: reached only through the link.
printf 'ailleurs' >"$dossier/ailleurs/Lien.orq"
ln -s "$dossier/ailleurs" "$maison/Documents/Raccourci"
export HOME="$maison" ORQ_RACINE_MACHINE="$dossier/machine"

"$console" &
pid_console=$!
# No server yet: the command that adds one is offered; the server of this machine then declares itself.
attendre_texte "Ajouter un serveur ..." "la console locale ne propose pas d'ajouter un serveur"
liste=$(find "$ORQ_RACINE_MACHINE" -type d -path '*ADMINSERVEUR*' -name FR | head -n 1)
[ -n "$liste" ] || echec "le dossier de la liste locale n'existe pas"
: >"$dossier/serveur.txt"
ORQ_LISTE_SERVEURS_ESSAI="$liste/ListeServeursAdministrables.xml" \
  "$serveur" --tube '\\.\pipe\OrqFumeeRecherche'"$$" --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
attendre_texte "Identification" "pas de dialogue de connexion"
dialogue=$(attendre_fenetre '^Identification$' 20)
[ -n "$dialogue" ] || echec "pas de dialogue de connexion"
xdotool windowfocus --sync "$dialogue"
saisir admin
champ_suivant admin
saisir admin
xdotool key Return
attendre_texte "/srv/orq/Bases/College.orq" "la session n'a pas été ouverte"
sleep 1

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

cliquer "Fichier"
sleep 1
cliquer "Utilitaires"
sleep 1
cliquer "Rechercher une base ..."
recherche=$(attendre_fenetre '^Rechercher une base$' 30)
[ -n "$recherche" ] || echec "la fenêtre « Rechercher une base » n'est pas affichée"
attendre_texte "Rechercher" "la fenêtre de recherche n'a pas de bouton « Rechercher »"
# The search starts from the home folder.
"$lecture" --tout | grep -qF "$maison" || echec "la recherche ne part pas du dossier personnel"
sleep 1
capturer "recherche-debut" "la fenêtre de recherche"
verifier_textes "la fenêtre de recherche"

# The button (Alt+H): the frame around the name and folder bears the same word.
# The key is pressed again while the window had not the focus yet.
essais=0
until "$lecture" "Lycée.orq" 8000 >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 5 ] && echec "la base du dossier personnel n'est pas trouvée"
  xdotool windowactivate --sync "$recherche" 2>/dev/null || xdotool windowfocus --sync "$recherche" 2>/dev/null
  xdotool key alt+h
done
sleep 1
"$lecture" --tout >"$dossier/noms.txt"
# The filter proposed first is the bases' own ("*.orq").
grep -q "notes.txt\|photos.zip\|Lycée.sauv.zip" "$dossier/noms.txt" && echec "un fichier d'une autre sorte est listé"
grep -q "Cachee.orq" "$dossier/noms.txt" && echec "un dossier caché a été parcouru"
grep -q "Lien.orq" "$dossier/noms.txt" && echec "un lien symbolique a été suivi"
grep -q "fichier(s) trouvé(s) sur" "$dossier/noms.txt" || echec "le nombre de fichiers trouvés n'est pas dit"
capturer "recherche-resultats" "les fichiers trouvés"
verifier_textes "les fichiers trouvés"

# The user opens the base found: the search window goes, the console stays, the server loads that file and the
# banner names it. Under a heavy load a click on the row or on the button is now and then lost: while the search
# window still shows after 15 s, the user selects the row and opens it again, once.
cliquer "Lycée.orq"
sleep 1
cliquer "Ouvrir le fichier sélectionné"
trouvee="$maison/Documents/Bases 2025/Lycée.orq"
essais=0
until grep -qxF "charger $trouvee" "$dossier/serveur.txt"; do
  kill -0 "$pid_console" 2>/dev/null || echec "la console s'est arrêtée à l'ouverture de la base trouvée"
  essais=$((essais + 1))
  [ "$essais" -ge 60 ] && echec "le serveur n'a pas chargé la base trouvée"
  if [ "$essais" -eq 30 ] &&
    xdotool search --all --onlyvisible --pid "$pid_console" --name '^Rechercher une base$' >/dev/null 2>&1; then
    echo "la base trouvée n'est pas ouverte en 15 s : nouvel essai"
    cliquer "Lycée.orq"
    sleep 1
    cliquer "Ouvrir le fichier sélectionné"
  fi
  sleep 0.5
done
attendre_texte "$trouvee" "le bandeau ne nomme pas la base ouverte"
sleep 1
kill -0 "$pid_console" 2>/dev/null || echec "la console s'est arrêtée après l'ouverture de la base trouvée"
xdotool search --all --onlyvisible --pid "$pid_console" --name '^Rechercher une base$' >/dev/null 2>&1 &&
  echec "la fenêtre de recherche reste ouverte après l'ouverture"
capturer "recherche-base-ouverte" "la base ouverte sur le serveur"
verifier_textes "la base ouverte sur le serveur"

arreter_console
