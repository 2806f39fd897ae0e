#!/bin/sh
# A support request as a user sends it under a real window system: on a test server's event log page
# ("Journal des opérations"), the assistance button opens "Poser une question au service d'assistance" with the
# journal ticked, pointing at the loopback support service of the tests (HTTPS, an authority made here with
# openssl and trusted by the console's own certificate store). "Annuler" closes it and nothing reaches the service;
# opened again, the request is typed from the keyboard as a user does (the name field has the focus, Tab goes down
# the fields) and "Envoyer" uploads "JournalEvenements.xml", sends the mail and says so. Then the main window's
# "Assistance" over the server offers the request by mail, which opens the same form; that request concerns the
# server's base, whose archive goes only after the consent of its second step.
# The screens are kept as pictures (in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-assistance-journal.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
racine_essai=$(cd "$(dirname "$0")/../.." && pwd)
# The machine's settings in a folder of the test's own: the support service's address and key are written there
# once the service listens.
travail=$(mktemp -d)
export ORQ_RACINE_MACHINE="$travail/machine"
pid_assistance=
trap 'kill $pid_assistance 2>/dev/null; rm -rf "$travail"' EXIT
. "$(dirname "$0")/fumee-session.sh"
sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0

# An authority and a certificate of localhost for the support service; the console's own store trusts the
# authority.
ossl() {
  (cd "$travail" && openssl "$@" >/dev/null 2>&1) || echec "openssl $1 a échoué"
}
ossl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout autorite.key -out autorite.pem \
  -days 2 -subj "/CN=Autorite assistance essai"
printf 'subjectAltName=DNS:localhost\n' >"$travail/ext.cnf"
ossl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout assistance.key -out assistance.csr \
  -subj "/CN=localhost"
ossl x509 -req -in assistance.csr -CA autorite.pem -CAkey autorite.key -CAcreateserial -out assistance.pem -days 2 \
  -extfile ext.cnf
mkdir -p "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT"
cp "$travail/autorite.pem" "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT/autorite.pem"
# The service checks the API key that the machine's setting gives the console.
cle_api=CLEESSAIASSISTANCE0123456789
: >"$travail/assistance.txt"
python3 "$racine_essai/tests/Assistance/equipement/service-assistance-essai.py" "$travail/assistance.pem" \
  "$travail/assistance.key" "$travail/journal-assistance.jsonl" "$cle_api" ok >"$travail/assistance.txt" 2>&1 &
pid_assistance=$!
essais=0
until grep -q '^[0-9]' "$travail/assistance.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le service d'assistance n'écoute pas : $(cat "$travail/assistance.txt")"
  sleep 0.2
done
port_assistance=$(head -n 1 "$travail/assistance.txt")
mkdir -p "$ORQ_RACINE_MACHINE/registre"
# The installation's customer number is a setting of the machine too.
printf '{"Software\\\\Talmeo\\\\Assistance": {"UrlAssistance": "https://localhost:%s/assistance/v1/", ' \
  "$port_assistance" >"$ORQ_RACINE_MACHINE/registre/machine.json"
printf '"CleApiAssistance": "%s", "NumeroClient": "16335"}}\n' "$cle_api" >>"$ORQ_RACINE_MACHINE/registre/machine.json"

# The form's typing waits for its field and reads each text back (fumee-saisie.sh); a text only started is finished in
# the form.
fenetre_saisie="^Poser une question au service d'assistance"

# A click on what is named TEXT once it shows and takes input (20 s at most): a form that a remote call disables, or
# a button greyed until the form is filled, would let the click go nowhere.
cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --actif "$1" 20000) && xdotool mousemove $position click 1 && return 0
  capturer "absent" "$1"
  echec "« $1 » n'est pas affiché"
}

# "Envoyer", clicked once it takes input (20 s at most), then its answer awaited: the upload and the mail over HTTPS
# take far longer under the sanitizers than the 40 s of a text awaited.
envoyer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --actif "Envoyer" 20000) && xdotool mousemove $position click 1 ||
    echec "« Envoyer » ne prend pas le clic"
  "$lecture" "Votre demande a été envoyée avec succès." 120000 >/dev/null || echec "$1"
}

# The event log's page, then its assistance button.
position=$("$lecture" --position "Journal des opérations") && xdotool mousemove $position click 1 ||
  xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 7)) click 1
attendre_texte "Envoyer automatiquement les rapports d'erreurs du service à Talmeo" "pas de journal des opérations"
sleep 1
capturer journal "Journal des opérations"
cliquer "Envoyer le journal des opérations à l'assistance d'Talmeo"
attendre_texte "Poser une question au service d'assistance" "l'assistance du journal n'ouvre pas la demande"
attendre_texte "Joindre le journal d'évènements" "le journal n'est pas proposé en pièce jointe"
attendre_texte "N° de compte 16335" "la demande ne nomme pas le numéro de compte de l'installation"
sleep 1
capturer demande-vide "la demande d'assistance"
verifier_textes "la demande d'assistance"

# The form closes on "Annuler" and nothing reaches the support service.
cliquer "Annuler"
sleep 1
[ -s "$travail/journal-assistance.jsonl" ] && echec "une demande annulée a atteint le service d'assistance"

# Opened again, the request typed from the keyboard: a click in the name field (with no window manager here the
# new window's activation comes late or not at all), then Tab goes from the name to the address, the school, the
# two telephones, the ticket, the subject, the function and the text.
cliquer "Envoyer le journal des opérations à l'assistance d'Talmeo"
attendre_texte "Poser une question au service d'assistance" "l'assistance du journal ne rouvre pas la demande"
sleep 1
position=$("$lecture" --position "Votre nom") || echec "« Votre nom » n'est pas affiché"
# shellcheck disable=SC2086
set -- $position
xdotool mousemove $(($1 + 150)) "$2" click 1
# Each text is typed once its own field has the keyboard, and read back from it (a key typed before the window gives
# the field the focus is lost under load, and one typed while the click has not yet moved the focus goes elsewhere).
saisir_lentement "Jeanne Dupont" "Votre nom"
champ_suivant "Jeanne Dupont"
saisir_lentement "jeanne@college.fr" "Votre e-mail"
champ_suivant "jeanne@college.fr"
saisir_lentement "Collège Jean Moulin" "Votre établissement"
aller_a "Téléphones" 1
# The telephone field writes the number in pairs.
attendre_champ "0123456789"
xdotool type --delay 20 "0123456789"
if ! "$lecture" --saisie 20000 "01 23 45 67 89" >/dev/null; then
  xdotool key ctrl+a
  xdotool type --delay 20 "0123456789"
  "$lecture" --saisie 20000 "01 23 45 67 89" >/dev/null || echec "le téléphone n'a pas pu être saisi"
fi
aller_a "Objet" 3
saisir_lentement "Journal du serveur" "Objet"
aller_a "Fonction concernée :" 1
xdotool key Down
aller_a "" 1
saisir_lentement "Le planning ne s'affiche plus."
sleep 1
capturer demande-remplie "la demande remplie au clavier"
verifier_textes "la demande remplie au clavier"
envoyer "la demande n'est pas annoncée envoyée"
capturer demande-envoyee "la demande envoyée"
grep -q '"chemin": "/assistance/v1/Upload' "$travail/journal-assistance.jsonl" ||
  echec "le journal n'a pas été déposé : $(cat "$travail/journal-assistance.jsonl")"
grep -q 'JournalEvenements.xml' "$travail/journal-assistance.jsonl" || echec "le dépôt ne nomme pas JournalEvenements.xml"
grep -q '"chemin": "/assistance/v1/Mail' "$travail/journal-assistance.jsonl" || echec "le courrier n'a pas été envoyé"
grep -q 'Jeanne Dupont' "$travail/journal-assistance.jsonl" || echec "le courrier ne porte pas le nom tapé"
cliquer "Fermer"
sleep 1

# The title panel's "Assistance" over this server: the knowledge base, and the request by mail that opens the same
# form once the user is authenticated on the server.
cliquer "Assistance"
attendre_texte "Base de connaissances" "l'assistance du serveur n'offre pas la base de connaissances"
attendre_texte "Contacter le service d'assistance technique" "l'assistance du serveur n'offre pas la demande par e-mail"
sleep 1
capturer assistance-serveur "l'assistance du serveur"
verifier_textes "l'assistance du serveur"
cliquer "Contacter le service d'assistance technique"
attendre_texte "Poser une question au service d'assistance" "la demande par e-mail n'ouvre pas le formulaire"
sleep 1
capturer assistance-serveur-demande "la demande depuis l'assistance du serveur"

# The request from the server's assistance concerns its base: "Suivant" leads to the second step, which asks the
# consent and says what would go. With its default choice, "Je n'autorise pas", only the message leaves: no upload,
# and the server is not asked for an archive; with "J'autorise", the base's archive goes with the message.
# The check of the internet access before sending tries the addresses of the HTTP settings: the support service's.
# The console watches the folder of that file and reads it again when it changes.
config_http="$ORQ_RACINE_MACHINE/Talmeo/Commun/ConfigClientsHttp.xcfg"
mkdir -p "$(dirname "$config_http")"
printf '<?xml version="1.0" encoding="UTF-8"?><ROOT VERSION="1"><Version1><UrlTest><Url>https://localhost:%s/assistance/v1/Mail</Url></UrlTest></Version1></ROOT>\n' \
  "$port_assistance" >"$config_http"
sleep 2
nombre() {
  grep -c "$1" "$travail/journal-assistance.jsonl"
}
# The form of the server's request: the name and the telephones are remembered; the address, the subject, the
# function and the text are typed.
taper_demande_serveur() {
  position=$("$lecture" --position "Votre e-mail") || echec "« Votre e-mail » n'est pas affiché"
  # shellcheck disable=SC2086
  set -- $position
  xdotool mousemove $(($1 + 150)) "$2" click 1
  saisir_lentement "jeanne@college.fr" "Votre e-mail"
  aller_a "Objet" 5
  saisir_lentement "$objet_demande" "Objet"
  aller_a "Fonction concernée :" 1
  xdotool key Down
  aller_a "" 1
  saisir_lentement "La base ne s'ouvre plus."
}
demande_serveur() {
  if ! "$lecture" --position "Contacter le service d'assistance technique" >/dev/null 2>&1; then
    cliquer "Assistance"
    attendre_texte "Contacter le service d'assistance technique" "l'assistance du serveur n'offre pas la demande par e-mail"
    sleep 1
  fi
  cliquer "Contacter le service d'assistance technique"
  attendre_texte "Poser une question au service d'assistance" "la demande par e-mail n'ouvre pas le formulaire"
  sleep 1
  taper_demande_serveur
  cliquer "Suivant"
  # A click taken while the form was still busy with the last keys goes nowhere: once more while the first step shows.
  if ! "$lecture" "Je n'autorise pas la consultation des données" 40000 >/dev/null 2>&1 &&
    attendre_fenetre "$fenetre_saisie" 1 >/dev/null; then
    capturer "suivant-sans-effet" "le premier clic sur « Suivant »"
    cliquer "Suivant"
  fi
  attendre_texte "Je n'autorise pas la consultation des données" "la demande sur la base ne demande pas le consentement"
  attendre_texte "J'autorise la consultation des données"
  attendre_motif "fichier des profils" "la deuxième étape ne dit pas ce qui serait envoyé"
  sleep 1
}
mails_avant=$(nombre '/assistance/v1/Mail')
objet_demande="Base sans autorisation"
demande_serveur
capturer consentement-defaut "la deuxième étape, choix par défaut"
verifier_textes "la deuxième étape"
envoyer "la demande sans autorisation n'est pas annoncée envoyée"
[ "$(nombre '/assistance/v1/Mail')" -eq $((mails_avant + 1)) ] || echec "le message n'est pas parti une fois"
grep '/assistance/v1/Upload' "$travail/journal-assistance.jsonl" | grep -q '\.zip' &&
  echec "la base est partie sans autorisation : $(cat "$travail/journal-assistance.jsonl")"
grep -q 'Base sans autorisation' "$travail/journal-assistance.jsonl" || echec "le message sans autorisation n'est pas arrivé"
cliquer "Fermer"
sleep 1

objet_demande="Base avec autorisation"
demande_serveur
cliquer "J'autorise la consultation des données"
sleep 1
capturer consentement-donne "la deuxième étape, consultation autorisée"
envoyer "la demande avec autorisation n'est pas annoncée envoyée"
grep '/assistance/v1/Upload' "$travail/journal-assistance.jsonl" | grep -q '\.zip' ||
  echec "la base autorisée n'a pas été déposée : $(cat "$travail/journal-assistance.jsonl")"
[ "$(nombre '/assistance/v1/Mail')" -eq $((mails_avant + 2)) ] || echec "le second message n'est pas parti"
cliquer "Fermer"
sleep 1

arreter_console
