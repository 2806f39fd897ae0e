#!/bin/sh
# The OAuth sign-in of a server's SMTP settings, worked as a user works it under a real window system: the server's
# mail page, its SMTP settings, the OAuth form filled for the user's own application, the authorisation asked
# through the browser; the browser (a script that signs in through the pages it is given, started where the
# desktop's opener would start one) goes through the browser relay of the test equipment to the npm authorisation
# server, both on loopback HTTPS under a test authority the console trusts; the code grant ends with the tokens
# obtained and shown. Each screen is checked as the other smoke tests check theirs (no GUID, no English system text,
# no red square) and taken as a picture (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-oauth.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO REGLAGES NPM
#
# SCENARIO: the complete scenario, whose mail settings are replaced; REGLAGES: the program that writes the machine's
# OAuth settings; NPM: the npm folder of the build tree. Run under xvfb-run and dbus-run-session; the code 77 says
# that the session has no accessibility bus, or that node, oidc-provider or openssl is missing (the test is skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
complet=$6
reglages=$7
npm=$8
racine=$(cd "$(dirname "$0")/../.." && pwd)
equipement="$racine/tests/fixtures/oauth"
command -v node >/dev/null && command -v openssl >/dev/null || { echo "node ou openssl absent : essai ignoré"; exit 77; }
[ -f "$npm/node_modules/oidc-provider/package.json" ] || { echo "oidc-provider absent de $npm : essai ignoré"; exit 77; }
travail=$(mktemp -d)
pid_relais=
pid_fournisseur=
script_fournisseur="$npm/fournisseur-oidc-essai-fumee-$$.mjs"
trap 'kill $pid_relais $pid_fournisseur 2>/dev/null; rm -rf "$travail" "$script_fournisseur"' EXIT

# A test authority and the certificate of "localhost" it signs, for the relay and the authorisation server.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$travail/ca.key" -out "$travail/ca.pem" -days 2 \
  -subj "/CN=Autorite essai OAuth" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null || { echo "ÉCHEC : autorité d'essai"; exit 1; }
openssl req -newkey rsa:2048 -nodes -keyout "$travail/s.key" -out "$travail/s.csr" -subj "/CN=localhost" 2>/dev/null &&
  printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >"$travail/ext.txt" &&
  openssl x509 -req -in "$travail/s.csr" -CA "$travail/ca.pem" -CAkey "$travail/ca.key" -CAcreateserial \
    -days 2 -extfile "$travail/ext.txt" -out "$travail/s.pem" 2>/dev/null || { echo "ÉCHEC : certificat d'essai"; exit 1; }

# The relay, then the authorisation server that sends the browser back to it.
/usr/bin/python3 "$equipement/relais-oauth-essai.py" "$travail/s.pem" "$travail/s.key" cle-relais-fumee \
  >"$travail/relais.txt" 2>&1 &
pid_relais=$!
cp "$equipement/fournisseur-oidc-essai.mjs" "$script_fournisseur"
attendre_port() {
  essais=0
  until [ -s "$1" ] && head -n 1 "$1" | grep -qE '^[0-9]+$'; do
    essais=$((essais + 1))
    [ "$essais" -ge 150 ] && { echo "ÉCHEC : $2 n'écoute pas"; cat "$1"; exit 1; }
    sleep 0.2
  done
  head -n 1 "$1"
}
port_relais=$(attendre_port "$travail/relais.txt" "le relais") || exit 1
relais="https://localhost:$port_relais/relais"
(cd "$npm" && exec node "$script_fournisseur" "$travail/s.pem" "$travail/s.key" "$relais") >"$travail/fournisseur.txt" \
  2>"$travail/fournisseur-erreurs.txt" &
pid_fournisseur=$!
port_fournisseur=$(attendre_port "$travail/fournisseur.txt" "le serveur d'autorisation") || exit 1
fournisseur="https://localhost:$port_fournisseur"

# The machine's OAuth settings as an administrator sets them: the relay's key and address.
export ORQ_RACINE_MACHINE="$travail/machine"
"$reglages" cle-relais-fumee "$relais" || { echo "ÉCHEC : réglages OAuth de la machine"; exit 1; }

# The desktop's opener: the addresses the console opens go to the browser script, which trusts the test authority.
mkdir "$travail/bin"
cat >"$travail/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$travail/adresses-ouvertes.txt"
NODE_EXTRA_CA_CERTS="$travail/ca.pem" exec node "$equipement/navigateur-essai.mjs" "\$1" >>"$travail/navigateur.txt" 2>&1
EOF
chmod +x "$travail/bin/xdg-open"
export PATH="$travail/bin:$PATH"

# The README's complete scenario, its mail settings for one's own SMTP server.
scenario="$travail/scenario.json"
/usr/bin/python3 - "$complet" "$scenario" <<'PY' || { echo "ÉCHEC : scénario illisible"; exit 1; }
import json, sys
scenario = json.load(open(sys.argv[1], encoding='utf-8'))
scenario['configSmtp'] = {
    'serveur': 'smtp.lycee.test', 'port': 587, 'confirmes': True, 'envoiServeurPossible': True,
    'parApiPossible': True, 'parApi': True, 'nomExpediteur': 'Lycée Jean Moulin', 'adresseExpediteur': 'orq@lycee.fr'}
json.dump(scenario, open(sys.argv[2], 'w', encoding='utf-8'), ensure_ascii=False)
PY
. "$(dirname "$0")/fumee-session.sh"

# The console trusts the test authority as its user would: in the user's store of trusted roots.
empreinte=$(openssl x509 -in "$travail/ca.pem" -noout -fingerprint -sha1 | sed 's/^.*=//; s/://g')
mkdir -p "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT"
cp "$travail/ca.pem" "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT/$empreinte.pem"

echec_oauth() {
  echo "--- relais"; cat "$travail/relais.txt"
  echo "--- serveur d'autorisation"; cat "$travail/fournisseur.txt" "$travail/fournisseur-erreurs.txt"
  echo "--- navigateur"; cat "$travail/navigateur.txt" 2>/dev/null
  echec "$1"
}
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
echec_formulaire=echec_oauth
. "$racine/tests/Console/fumee-formulaires.sh"

# The mail page (the sixth entry of the page list), then its SMTP settings for one's own server.
xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 5)) click 1
attendre_texte "Demander les adresses e-mails incorrectes" "la page d'envoi des e-mails ne s'ouvre pas"
sleep 1
cliquer "En utilisant mon propre serveur SMTP"
sleep 1
cliquer "Modifier les paramètres du serveur SMTP"
attendre_fenetre '^Paramètres du serveur SMTP$' >/dev/null ||
  echec_oauth "le formulaire « Paramètres du serveur SMTP » ne s'ouvre pas"
attendre_texte "Mon serveur requiert une authentification" "le formulaire SMTP n'offre pas l'authentification"
cliquer "Mon serveur requiert une authentification"
# A click made while the form was still being placed goes nowhere: the box is clicked again, where it shows now, while
# the OAuth choice it enables does not take input.
oauth_smtp="Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth"
if ! "$lecture" --actif "$oauth_smtp" 10000 >/dev/null 2>&1; then
  capturer smtp-authentification-sans-effet "Paramètres du serveur SMTP, authentification cochée"
  cliquer "Mon serveur requiert une authentification"
fi
cliquer "$oauth_smtp"
attendre_texte "Il n'y a pas de jeton OAuth pour l'instant" "le formulaire SMTP ne dit pas qu'il n'y a pas de jeton"
sleep 1
capturer smtp-oauth-sans-jeton "Paramètres du serveur SMTP, OAuth choisi"
verifier_textes "Paramètres du serveur SMTP, OAuth choisi"

# The OAuth form: the user's own application, for the code grant with PKCE.
cliquer "Configuration OAuth"
formulaire=$(attendre_fenetre '^Configuration OAuth$') || echec_oauth "le formulaire « Configuration OAuth » ne s'ouvre pas"
attendre_texte "Demander des jetons OAuth" "le formulaire OAuth n'offre pas la demande de jetons"
sleep 1
# A text only started is finished in this form.
fenetre_saisie='^Configuration OAuth$'
# The application's identifier, placed from the secret's caption: "Identifiant :" is also the caption of the
# predefined application's, hidden.
saisir_pres_de "Secret :" 100 -26 "console-orq" "Identifiant :"
saisir_pres_de "Point de terminaison d'autorisation :" 0 20 "$fournisseur/auth"
saisir_pres_de "Point de terminaison de jeton :" 0 20 "$fournisseur/token"
saisir_pres_de "Autorisations demandées :" 0 20 "openid offline_access smtp"
capturer oauth-rempli "Configuration OAuth remplie"
verifier_textes "Configuration OAuth remplie"

# The authorisation asked: the sign-in form, then the browser.
cliquer "Demander des jetons OAuth"
attendre_fenetre "^Demande d'autorisation\$" >/dev/null ||
  echec_oauth "le formulaire « Demande d'autorisation » ne s'ouvre pas"
attendre_texte "Faire la demande depuis mon navigateur" "le formulaire de demande n'offre pas le navigateur"
sleep 1
capturer demande-autorisation "Demande d'autorisation"
verifier_textes "Demande d'autorisation"
cliquer "Faire la demande depuis mon navigateur"
"$lecture" "Les jetons OAuth ont été obtenus avec succès." 60000 >"$dossier/lu.txt" ||
  { capturer echec-jetons "jetons non obtenus"; echec_oauth "les jetons ne sont pas annoncés obtenus"; }
grep -q "^$relais?code=" "$travail/adresses-ouvertes.txt" 2>/dev/null ||
  echec_oauth "le navigateur n'a pas reçu l'adresse du relais"
grep -q '"grant": "authorization_code"' "$travail/fournisseur.txt" ||
  grep -q '"grant":"authorization_code"' "$travail/fournisseur.txt" || echec_oauth "le serveur d'autorisation n'a délivré aucun jeton"
sleep 1
capturer jetons-obtenus "jetons obtenus"
verifier_textes "jetons obtenus"
xdotool key Return
sleep 1
capturer oauth-avec-jetons "Configuration OAuth avec jetons"
verifier_textes "Configuration OAuth avec jetons"
"$lecture" --tout | grep -q "^Il y a un jeton d'accès et un jeton d'actualisation OAuth. Expiration du jeton d'accès : " ||
  echec_oauth "le formulaire OAuth ne montre pas les jetons et leur expiration"
# "Valider" of this form (the SMTP form under it has one too).
valider_formulaire "$formulaire"
# Back in the SMTP form, which now holds the tokens.
sleep 1
xdotool search --all --onlyvisible --pid "$pid_console" --name '^Configuration OAuth$' >/dev/null 2>&1 &&
  echec_oauth "le formulaire OAuth reste ouvert après « Valider »"
attendre_texte "Il y a un jeton d'accès et un jeton d'actualisation OAuth." "le formulaire SMTP ne montre pas les jetons"
capturer smtp-avec-jetons "Paramètres du serveur SMTP avec jetons"
verifier_textes "Paramètres du serveur SMTP avec jetons"
# No token ever reached what the relay or the browser were given.
if grep -qE 'access_token|refresh_token' "$travail/relais.txt" "$travail/adresses-ouvertes.txt"; then
  echec_oauth "un jeton est passé par le relais ou le navigateur"
fi
finir 0
