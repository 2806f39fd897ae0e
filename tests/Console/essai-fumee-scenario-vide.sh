#!/bin/sh
# The console against a test server with an empty scenario (tests/Console/auxiliaires/scenario-vide.json), as a
# user meets it on the smallest screen it is made for: the user logs in with the server's default user; the
# publication page of a server that does not offer its service says so in the page area, as the other pages do,
# instead of a page of blank fields. The screen is kept as a picture (in ORQ_CAPTURES_FUMEE when that names a
# folder); no step may show a raw GUID, an English text of the system or a red square.
#
#   essai-fumee-scenario-vide.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
# The session's start waits for the scenario's base, which an empty scenario has not: started here.
fumee_sans_console=1
. "$(dirname "$0")/fumee-session.sh"

"$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
. "$racine/tests/Console/fumee-affichage.sh"
attendre_affichage || finir 1
lancer_console "$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" || echec "la console ne démarre pas"

attendre_texte "Identification" "pas de dialogue de connexion"
dialogue=$(attendre_fenetre '^Identification$' 20) || echec "pas de dialogue de connexion"
xdotool windowfocus --sync "$dialogue"
saisir admin
champ_suivant admin
saisir admin
xdotool key Return
attendre_fermeture '^Identification$' 40 || echec "le dialogue de connexion reste ouvert"
fenetre=$(attendre_fenetre '^Administration Serveur' 20) || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0
attendre_texte "Paramètres de publication" "pas de page « Paramètres de publication »"
sleep 2

# The banner's "Ouvrir une base" of a server without the service of its files is greyed, its reason under the
# pointer: a click there opens no error box.
ouvrir="Ouvrir une base : ce serveur ne propose pas ce service."
position=$("$lecture" --visible "$ouvrir" 20000) || echec "« Ouvrir une base » ne dit pas que le serveur n'offre pas ce service"
! "$lecture" --actif "$ouvrir" 1000 >/dev/null || echec "« Ouvrir une base » n'est pas grisé"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 2
! attendre_fenetre '^Erreur' 1 >/dev/null || echec "un clic sur « Ouvrir une base » grisé ouvre une boîte d'erreur"

position=$("$lecture" --position "Paramètres de publication") || echec "pas de page « Paramètres de publication »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Ce serveur ne propose pas ce service." \
  "la page de publication d'un serveur sans ce service ne le dit pas"
sleep 1
capturer publication-sans-service "la page de publication sans service"
verifier_textes "la page de publication sans service"
"$lecture" --tout >"$dossier/publication.txt"
! grep -qx "Port TCP :" "$dossier/publication.txt" || echec "la page de publication montre des champs vides"

# Locked by the padlock, "Rouvrir une base" > "Paramétrage..." asks for the login before its dialog: the count it
# chooses goes to the server, which takes it only from a logged-in user.
position=$("$lecture" --position "Verrouiller l'accès à l'application.") || echec "pas de cadenas"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
attendre_texte "Se connecter" "le cadenas ne verrouille pas les pages"
position=$("$lecture" --position "Fichier") || echec "pas de menu « Fichier »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
position=$("$lecture" --visible "Rouvrir une base" 20000) || echec "pas de « Rouvrir une base » dans le menu « Fichier »"
# shellcheck disable=SC2086
xdotool mousemove $position
position=$("$lecture" --visible "Paramétrage..." 20000) || echec "pas de « Paramétrage... » sous « Rouvrir une base »"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
dialogue=$(attendre_fenetre '^Identification$' 20) || echec "« Paramétrage... » s'ouvre sans demander l'identification"
xdotool windowfocus --sync "$dialogue"
xdotool key Escape
attendre_fermeture '^Identification$' 20 || echec "le dialogue de connexion reste ouvert"
! attendre_fenetre '^Paramétrage' 2 >/dev/null || echec "le paramétrage s'ouvre après une identification abandonnée"

arreter_console
