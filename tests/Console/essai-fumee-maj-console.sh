#!/bin/sh
# "Mise à jour ..." of the console as a user walks it under a real window system, beside the substitute update
# service and its HTTPS download folder (a signed catalogue and package that the test makes with openssl): the
# console administers its list of remote servers, which holds a test server one version ahead in the console's
# line. The list's Configuration menu opens the update frame; its journal button opens the journal window, which
# asks the service for its journal; the frame recommends the server's version, and its search installs it. No
# screen may show a fallback picture (a plain red square), a raw GUID or a text of the system in English; the screen
# is taken as a picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-maj-console.sh CONSOLE LECTURE CAPTURE SERVEUR SERVICE SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
lecture=$2
capture=$3
serveur=$4
service=$5
scenario=$6
travail=$(mktemp -d)
versions=2025.0.2
pid_https=
pid_service=
trap 'kill $pid_https $pid_service 2>/dev/null; rm -rf "$travail"' EXIT
echec() {
  echo "ÉCHEC : $1"
  cat "$travail/service.txt"
  exit 1
}
# The substitute runs as this user, on a pipe of this test's own.
export ORQ_TUBE_SERVICE_MAJ='\\.\pipe\OrqFumeeMajConsole'"$$" ORQ_UTILISATEUR_SERVICE_MAJ="$(id -u)" \
  ORQ_RACINE_MACHINE="$travail/machine"
. "$(dirname "$0")/fumee-depot-maj.sh"
fumee_sans_console=1
. "$(dirname "$0")/fumee-session.sh"
# A failure shows what the service was asked, after the session's end.
echec() {
  echo "ÉCHEC : $1"
  cat "$travail/service.txt"
  finir 1
}

: >"$dossier/serveur.txt"
"$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
# The console administers its list of remote servers, which holds the test server: the list's own entity carries
# the update command.
donnees="$ORQ_RACINE_MACHINE/Talmeo/ORQ/ADMINSERVEUR/VERSION 2025-0/FR"
mkdir -p "$donnees"
printf '<?xml version="1.0" encoding="UTF-8"?><ROOT><LISTESERVEURSADMINADISTANCE VERSION="1"><ACTIVE>true</ACTIVE><SERVEURS><SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>%s</PORTTCP><NOM>Collège</NOM><DESCRIPTION>essai</DESCRIPTION><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR></SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>\n' \
  "$port" >"$donnees/$(basename "$console").xcfg"
"$console" &
pid_console=$!

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

attendre_appel "GetInfoMaj adminserveur FR"
attendre_appel "PretAServir"
attendre_texte "Gestion des serveurs distants" "la liste des serveurs distants n'est pas affichée"
# The login the server asks for: its default user.
attendre_texte "Identifiant de connexion :" "pas de demande de connexion"
saisir admin
champ_suivant admin
saisir admin
xdotool key Return
attendre_texte "/srv/orq/Bases/College.orq" "la session n'a pas été ouverte"
# The console learns the server's version when it checks the server it is connected to, apart from the login: the
# update of that version asked of the service says it is known, which the frame then recommends.
attendre_appel "VersionDisponible $versions"
sleep 1
capturer "maj-debut" "la console"
cliquer "Gestion des serveurs distants"
sleep 1
cliquer "Configuration"
sleep 1
capturer "maj-menu" "le menu Configuration"
cliquer "Mise à jour ..."
attendre_texte "Voir le journal du service de mise à jour" "le cadre de mise à jour n'est pas affiché"
# The test server is one version ahead in the console's line: the frame recommends it and offers the search.
attendre_texte "Il existe une mise à jour plus récente : $versions, nous vous recommandons de l'installer." "le cadre ne recommande pas la version du serveur"
attendre_texte "Rechercher les mises à jour maintenant" "le cadre n'offre pas la recherche"
sleep 1
capturer "maj-cadre" "le cadre de mise à jour"
verifier_textes "le cadre de mise à jour"

cliquer "Voir le journal du service de mise à jour"
sleep 2
capturer "maj-journal" "le journal du service"
attendre_texte "Rafraîchir" "le journal du service n'est pas affiché"
verifier_textes "le journal du service"
grep -q '^appel GetJournal' "$travail/service.txt" || echec "le journal n'a pas été demandé au service"
xdotool key Escape
sleep 1

# The search: the service's catalogue has the version, the console asks, and "Oui" downloads, checks and installs
# the signed package.
cliquer "Rechercher les mises à jour maintenant"
attendre_texte "Voulez-vous télécharger et installer une version plus récente ?" "la recherche ne propose pas la version"
sleep 1
capturer "maj-question" "la question de la mise à jour"
verifier_textes "la question de la mise à jour"
cliquer "Oui"
attendre_appel "InstallerVersion $versions"
attendre_appel "Installe "
cmp -s "$travail/installe/paquet-$versions.bin" "$travail/depot/paquet-$versions.bin" ||
  echec "le paquet installé n'est pas celui du dépôt"
capturer "maj-installee" "la console après l'installation"

# The service then asks the console to stop for the installation: the question waits for the user, whose OK lets
# the service stop the console.
attendre_texte "Annuler" "la question de l'arrêt pour la mise à jour n'est pas affichée"
sleep 1
grep -q "^appel ArretPossiblePourMaj" "$travail/service.txt" && echec "la question a reçu une réponse sans l'utilisateur"
capturer "maj-arret" "la question de l'arrêt pour la mise à jour"
verifier_textes "la question de l'arrêt pour la mise à jour"
grep -q '^Validation automatique dans [0-9]* s$' "$dossier/noms.txt" || echec "la question ne dit pas le délai restant"
question=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name 'Confirmation' 2>/dev/null | tail -n 1)
[ -n "$question" ] && xdotool windowfocus --sync "$question" 2>/dev/null
xdotool key Return
attendre_appel "ArretPossiblePourMaj 1"
attendre_appel "ArretPourMaj 1"
attente=0
while kill -0 "$pid_console" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 40 ] && echec "la console ne s'arrête pas en 20 s après l'arrêt pour la mise à jour"
  sleep 0.5
done
wait "$pid_console"
code=$?
pid_console=
echo "code de sortie : $code"
[ "$code" -eq 0 ] || finir 1
finir 0
