#!/bin/sh
# A WS-Federation set added from the page "Déléguer l'authentification" under a real window system: the identity
# provider's federation metadata, signed by xmlsec1, is served by openssl s_server on the loopback; the test server
# (tests/fixtures/scenario-delegations.json, trusting that server's certificate) checks the address typed in the
# settings window, which then shows the login address; the identification dialog shows the offered claims; the
# set is created on the server. Each screen is taken as a picture (kept in ORQ_CAPTURES_FUMEE when that names a
# folder) and goes through the common checks.
#
#   essai-fumee-wsfed.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus or that
# openssl or xmlsec1 is missing (the test is skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario_base=$6

command -v openssl >/dev/null && command -v xmlsec1 >/dev/null || { echo "openssl ou xmlsec1 absent : essai ignoré"; exit 77; }
pairs=$(mktemp -d)
pid_www=
arreter_pairs() {
  [ -n "$pid_www" ] && kill "$pid_www" 2>/dev/null
  rm -rf "$pairs"
}
trap arreter_pairs EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pairs/www.key" -out "$pairs/www.pem" -days 2 \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1 || exit 77
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pairs/adfs.key" -out "$pairs/adfs.pem" -days 2 \
  -subj /CN=adfs.essai >/dev/null 2>&1 || exit 77
cat >"$pairs/modele.xml" <<'FIN'
<?xml version="1.0"?>
<EntityDescriptor xmlns="urn:oasis:names:tc:SAML:2.0:metadata" entityID="http://adfs.essai/adfs/services/trust"><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/><SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/><Reference URI=""><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature><RoleDescriptor xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:fed="http://docs.oasis-open.org/wsfed/federation/200706" xsi:type="fed:SecurityTokenServiceType" protocolSupportEnumeration="http://docs.oasis-open.org/wsfed/federation/200706"><fed:ClaimTypesOffered><auth:ClaimType xmlns:auth="http://docs.oasis-open.org/wsfed/authorization/200706" Uri="http://schemas.xmlsoap.org/ws/2005/05/identity/claims/upn"><auth:Description>UPN</auth:Description></auth:ClaimType><auth:ClaimType xmlns:auth="http://docs.oasis-open.org/wsfed/authorization/200706" Uri="http://schemas.xmlsoap.org/claims/Group"><auth:Description>Groupe</auth:Description></auth:ClaimType></fed:ClaimTypesOffered><fed:PassiveRequestorEndpoint><EndpointReference xmlns="http://www.w3.org/2005/08/addressing"><Address>https://adfs.essai/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint></RoleDescriptor></EntityDescriptor>
FIN
(cd "$pairs" && xmlsec1 --sign --privkey-pem adfs.key,adfs.pem --output FederationMetadata.xml modele.xml) >/dev/null 2>&1 ||
  exit 77
port_www=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$pairs" && exec openssl s_server -accept "127.0.0.1:$port_www" -cert www.pem -key www.key -WWW) >"$pairs/www.txt" 2>&1 &
pid_www=$!
essais=0
until grep -q ACCEPT "$pairs/www.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 50 ] && exit 77
  sleep 0.2
done
# The scripted delegations, and the check trusting the loopback server's certificate.
scenario="$pairs/scenario.json"
python3 - "$scenario_base" "$pairs/www.pem" "$scenario" <<'FIN'
import json, sys
scenario = json.load(open(sys.argv[1]))
scenario["integrationWsFed"] = {"autorite": sys.argv[2]}
json.dump(scenario, open(sys.argv[3], "w"))
FIN

. "$(dirname "$0")/fumee-session.sh"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
essais=0
until "$lecture" "Gestion des délégations" 10000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/wsfed-page-absente.png"; echec "la page des délégations ne s'affiche pas"; }
  # shellcheck disable=SC2086
  position=$("$lecture" --position "Déléguer l'authentification") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 3)) click 1
done
attendre_texte "Choix de la délégation en fonction du mode de connexion"
sleep 1
capturer wsfed-page "la page des délégations"

# The title row of Ws-Federation carries its "+", which alone opens a new set's window: the list draws its rows
# itself, the "+" is clicked at its place in the window at its design size (the third row of the list, at its right).
# Clicked again only while no settings window shows: a second click once it is open would land in it (it lies
# over the page), on whatever control is at that place.
essais=0
until xdotool search --all --onlyvisible --pid "$pid_console" --name 'Ws-Federation' >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 6 ] && { "$capture" "$dossier/wsfed-sans-fenetre.png"; echec "la fenêtre Ws-Federation ne s'ouvre pas"; }
  xdotool mousemove --window "$fenetre" 952 311 click 1
  attendre_fenetre 'Ws-Federation' 10 >/dev/null
done
attendre_texte "Url du serveur Ws-Federation" "la fenêtre Ws-Federation ne s'ouvre pas"
reglages=$(attendre_fenetre 'Ws-Federation' 20)
[ -n "$reglages" ] || echec "pas de fenêtre de réglages Ws-Federation"
sleep 1
capturer wsfed-reglages "la fenêtre Ws-Federation"
verifier_textes "la fenêtre Ws-Federation"

# The name, then the metadata address, checked by the server on leaving the field.
# shellcheck disable=SC2086
set -- $("$lecture" --position "Nom de la délégation :") || echec "pas de nom de délégation"
xdotool mousemove $(($1 + 160)) "$2" click 1
xdotool key ctrl+a
saisir "ADFS du college"
# shellcheck disable=SC2086
set -- $("$lecture" --position "Url du serveur Ws-Federation") || echec "pas d'adresse du serveur Ws-Federation"
cliquer_champ_vide "$1" $(($2 + 22))
saisir "https://127.0.0.1:$port_www/FederationMetadata.xml"
xdotool key Tab
# The login address is shown once the server has fetched and read the document.
essais=0
until "$lecture" --position "URL d'authentification :" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 60 ] && { "$capture" "$dossier/wsfed-non-verifie.png"; echec "la vérification des métadonnées n'a pas abouti"; }
  sleep 0.5
done
sleep 1
capturer wsfed-verifie "la fenêtre Ws-Federation vérifiée"
verifier_textes "la fenêtre Ws-Federation vérifiée"

# The users' identification: the offered claims are there to choose. The button is clicked once the settings
# window has the keyboard, and again while the dialog does not show (a click on a dialog already open goes to no
# window: the dialog is modal).
essais=0
# shellcheck disable=SC2086
until timeout 10 xdotool windowfocus --sync "$reglages" 2>/dev/null
  position=$("$lecture" --position "Paramètres d'identification des utilisateurs") &&
  xdotool mousemove $position click 1 &&
  attendre_fenetre '^Identification des utilisateurs$' 15 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 3 ] && { "$capture" "$dossier/wsfed-sans-identification.png"; echec "pas de dialogue d'identification"; }
  echo "le dialogue d'identification ne s'ouvre pas : nouveau clic"
done
attendre_texte "Recherche par identité" "pas de dialogue d'identification"
sleep 1
capturer wsfed-identification "l'identification des utilisateurs"
verifier_textes "l'identification des utilisateurs"
# Both windows have buttons of the same names: each is clicked at its place in its own window, once that window
# has the keyboard (the console has then taken it in).
identification=$(attendre_fenetre '^Identification des utilisateurs$' 20)
[ -n "$identification" ] || echec "pas de fenêtre d'identification"
# Clicks a button at a place of a window, counted from its bottom right corner ($2, $3 pixels), then waits for the
# window ($4, a title pattern) to close; clicked again, once, when it still shows 20 s later. The dialogs close as
# soon as the click is handled, before anything is sent to the server, so a window still shown never took the first
# click ("Annuler" cannot close twice, "Valider" cannot create the set twice). $5 names the capture, $6 the failure.
cliquer_et_attendre_fermeture() {
  for essai in 1 2; do
    timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $((WIDTH - $2)) $((HEIGHT - $3)) click 1
    if [ "$essai" = 1 ]; then attendre_fermeture "$4" 40 && return 0; fi
  done
  attendre_fermeture "$4" 60 || { "$capture" "$dossier/$5.png"; echec "$6"; }
}
# "Annuler" of the identification dialog, then "Valider" of the settings window.
cliquer_et_attendre_fermeture "$identification" 55 20 '^Identification des utilisateurs$' \
  wsfed-identification-ouverte "la fenêtre d'identification ne se ferme pas"
cliquer_et_attendre_fermeture "$reglages" 162 20 'Ws-Federation' wsfed-non-valide "la fenêtre Ws-Federation ne se ferme pas"
sleep 2
capturer wsfed-cree "la page après la création"
verifier_textes "la page après la création"

arreter_console
