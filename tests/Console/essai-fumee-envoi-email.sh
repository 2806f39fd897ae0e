#!/bin/sh
# The server's mail page worked as a user works it, under a real window system, against the test server whose test
# mail really leaves for a loopback SMTP server: the list of the bounced addresses, the sending test with its address
# dialog and its result. Each screen is checked as the other smoke tests check theirs (no GUID, no English system
# text, no red square) and taken as a picture (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-envoi-email.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO SMTP
#
# SCENARIO: the complete scenario, whose mail settings are replaced; SMTP: the loopback SMTP server's script. Run under xvfb-run and dbus-run-session; the code 77 says that the
# session has no accessibility bus or no aiosmtpd (the test is skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
complet=$6
smtp=$7
# The SMTP server first: its port goes into the scenario.
. "$(dirname "$0")/fumee-smtp.sh"
demarrer_smtp "$smtp"
scenario="$travail/scenario.json"
# The README's complete scenario (its pages in their places), its mail settings sending to that server.
/usr/bin/python3 - "$complet" "$scenario" "$port_smtp" <<'PY' || { echo "ÉCHEC : scénario illisible"; exit 1; }
import json, sys
scenario = json.load(open(sys.argv[1], encoding='utf-8'))
scenario['configSmtp'] = {
    'serveur': '127.0.0.1', 'port': int(sys.argv[3]), 'confirmes': True, 'envoiServeurPossible': True,
    'parApiPossible': True, 'parApi': True, 'nomExpediteur': 'Lycée Jean Moulin', 'adresseExpediteur': 'orq@lycee.fr',
    'testReel': True, 'sansChiffrement': True,
    'adressesIncorrectes': [{'adresse': 'eleve.absent@lycee.fr', 'message': '550 Boîte inconnue'},
                            {'adresse': 'parent.plein@lycee.fr', 'message': '552 Boîte pleine'}]}
json.dump(scenario, open(sys.argv[2], 'w', encoding='utf-8'), ensure_ascii=False)
PY
. "$(dirname "$0")/fumee-session.sh"

fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
. "$(dirname "$0")/fumee-formulaires.sh"
# The list of pages draws its entries itself: the mail page is the sixth, 45 pixels apart from the first.
xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 5)) click 1
attendre_texte "Demander les adresses e-mails incorrectes" "la page d'envoi des e-mails ne s'ouvre pas"
sleep 1
capturer page-envoi-email "Paramètres d'envoi des e-mails"
verifier_textes "Paramètres d'envoi des e-mails"

# The sending test: the address asked in its dialog, the mail at the SMTP server, the result told.
cliquer "Tester l'envoi d'e-mails"
dialogue=$(attendre_fenetre "^Tester l'envoi d'e-mails\$" 20)
[ -n "$dialogue" ] || echec "pas de dialogue « Tester l'envoi d'e-mails »"
attendre_texte "Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."
capturer saisie-adresse "Tester l'envoi d'e-mails"
xdotool windowfocus --sync "$dialogue"
saisir "vie.scolaire@lycee.fr"
xdotool key Return
sleep 1
# The box reads its title and the result's text as one.
resultat=$(printf "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.\n\nLe courrier électronique a été envoyé au serveur avec succès.")
attendre_texte "$resultat" "le résultat du test n'est pas montré"
capturer resultat-test "résultat du test"
verifier_textes "résultat du test"
grep -q 'vie.scolaire@lycee.fr' "$travail/courriers.jsonl" || echec "le courrier de test n'est pas arrivé"
xdotool key Return

# The SMTP settings, for sending through one's own server: the form opens on the server's settings; a new port is
# saved and shown on the page.
cliquer "En utilisant mon propre serveur SMTP"
sleep 1
# The button is usable once the page has taken the choice above: under load, that can take more than the second.
formulaire=
for essai in 1 2 3; do
  cliquer "Modifier les paramètres du serveur SMTP"
  formulaire=$(attendre_fenetre '^Paramètres du serveur SMTP$' 10)
  [ -n "$formulaire" ] && break
done
[ -n "$formulaire" ] || echec "le formulaire « Paramètres du serveur SMTP » ne s'ouvre pas"
attendre_texte "Numéro de port SMTP" "le formulaire SMTP n'a pas de port"
capturer parametres-smtp "Paramètres du serveur SMTP"
verifier_textes "Paramètres du serveur SMTP"
cliquer "Numéro de port SMTP"
xdotool key ctrl+a
saisir "2525"
cliquer "Valider"
attendre_texte "127.0.0.1:2525" "le nouveau port n'est pas montré sur la page"
capturer page-nouveau-port "nouveau port SMTP"
cliquer "En utilisant le service fourni par Talmeo dans le cadre de l'hébergement"

# The bounced addresses, in their list. The button takes clicks once the page has applied the choice above (cliquer
# waits for it); the list is asked again when a click was lost.
liste=
for essai in 1 2 3; do
  cliquer "Demander les adresses e-mails incorrectes"
  liste=$(attendre_fenetre '^Liste des adresses e-mails incorrectes$' 15)
  [ -n "$liste" ] && break
  echo "la liste des adresses incorrectes n'est pas venue (essai $essai)"
done
[ -n "$liste" ] || echec "la liste des adresses incorrectes ne s'ouvre pas"
sleep 1
capturer adresses-incorrectes "Liste des adresses e-mails incorrectes"
verifier_textes "Liste des adresses e-mails incorrectes"
# The list stays open: the console is stopped with it (a modal list ends with the program).
finir 0
