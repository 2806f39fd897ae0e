#!/bin/sh
# The workstation's e-mail settings asked as a user meets them under a real window system: the console started as it
# starts, from an empty settings file, checks its mail settings before a sending (the start-up test of the mail
# settings, left to this walk); the reason is told in a box, the dialog "Paramétrer l'envoi d'e-mails pour ce poste"
# is filled by typing and clicks, its SMTP server's settings set in "Paramètres du serveur SMTP", the sending tried
# against a loopback aiosmtpd and the dialog validated. The program then reads both sections back from the common
# Config.xcfg and ends with the code 0. Each screen is checked as the other smoke tests check theirs (no GUID, no
# English system text, no red square) and taken as a picture (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-parametres-poste.sh DEMARRAGE LECTURE CAPTURE SMTP
#
# DEMARRAGE: the program of the console's start-up with its mail settings (TestsDemarrageMessagerie); SMTP: the
# loopback SMTP server's script. Run under xvfb-run and dbus-run-session; the code 77 says that the session has no
# accessibility bus or no aiosmtpd (the test is skipped).
demarrage=$1
lecture=$2
capture=$3
smtp=$4
. "$(dirname "$0")/fumee-smtp.sh"
demarrer_smtp "$smtp"

fumee_sans_console=1
. "$(dirname "$0")/fumee-session.sh"
. "$racine/tests/Console/fumee-affichage.sh"
attendre_affichage || finir 1
# The dialog is left to this walk.
export ORQ_SAISIE_UTILISATEUR=1
lancer_console "$demarrage" \
  --gtest_filter='DemarrageMessagerie.LesParametresSaisisDansLeDialogueArriventDansConfigXcfg' \
  >"$dossier/demarrage.txt" 2>&1 || echec "la console ne démarre pas"

. "$racine/tests/Console/fumee-formulaires.sh"

# The reason first: the settings are missing.
attendre_texte "Veuillez compléter vos paramètres de connexion au serveur de messagerie." \
  "la console ne dit pas que les paramètres d'envoi manquent"
sleep 1
capturer parametres-poste-manquants "paramètres manquants"
verifier_textes "paramètres manquants"
xdotool key Return

# The dialog, empty.
dialogue=$(attendre_fenetre "^Paramétrer l'envoi d'e-mails pour ce poste\$") ||
  echec "le dialogue « Paramétrer l'envoi d'e-mails pour ce poste » ne s'ouvre pas"
attendre_texte "Les paramètres SMTP liés à ce poste ne sont pas définis" "l'aperçu ne dit pas que le serveur SMTP manque"
sleep 1
capturer parametres-poste-vide "dialogue vide"
verifier_textes "dialogue vide"
saisir_pres_de "Nom :" 120 0 "Vie scolaire"
saisir_pres_de "Adresse e-mail :" 120 0 "vs@college.fr"

# The SMTP server's settings, in their own form.
cliquer "Paramètres du serveur SMTP"
formulaire=$(attendre_fenetre '^Paramètres du serveur SMTP$') ||
  echec "le formulaire « Paramètres du serveur SMTP » ne s'ouvre pas"
attendre_texte "Nom du serveur SMTP" "le formulaire SMTP n'a pas de nom de serveur"
sleep 1
capturer parametres-poste-smtp-vide "Paramètres du serveur SMTP"
verifier_textes "Paramètres du serveur SMTP"
cliquer "Nom du serveur SMTP"
xdotool key ctrl+a
xdotool type --delay 10 "127.0.0.1"
cliquer "Numéro de port SMTP"
xdotool key ctrl+a
xdotool type --delay 10 "$port_smtp"
# The loopback server speaks in clear: encryption unticked, after the warning that the password would travel in
# clear.
cliquer "Chiffrer la communication avec TLS (SSL)"
attendre_motif "Voulez-vous vraiment communiquer sans chiffrement avec ce serveur SMTP" \
  "le retrait du chiffrement ne demande pas de confirmation"
cliquer "Oui"
sleep 1
capturer parametres-poste-smtp-rempli "Paramètres du serveur SMTP remplis"
valider_formulaire "$formulaire"
sleep 1
xdotool search --all --onlyvisible --pid "$pid_console" --name '^Paramètres du serveur SMTP$' >/dev/null 2>&1 &&
  echec "le formulaire SMTP reste ouvert après « Valider »"

# The preview of the settings, then the sending tried.
attendre_texte "Les paramètres définis pour ce poste sont :" "l'aperçu ne montre pas les paramètres définis"
attendre_texte "127.0.0.1:$port_smtp" "l'aperçu ne montre pas l'adresse du serveur"
capturer parametres-poste-rempli "dialogue rempli"
verifier_textes "dialogue rempli"
cliquer "Tester l'envoi d'e-mails"
# The box reads its title and the result's text as one.
resultat=$(printf "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.\n\nEnvoi d'e-mails : 1\n\nL'envoi s'est bien déroulé.")
attendre_texte "$resultat" "le résultat du test n'est pas montré"
sleep 1
capturer parametres-poste-test "résultat du test"
verifier_textes "résultat du test"
grep -q 'vs@college.fr' "$travail/courriers.jsonl" 2>/dev/null || echec "le courrier de test n'est pas arrivé"
xdotool key Return
sleep 1

# Validated: the program reads Config.xcfg back and ends.
valider_formulaire "$dialogue"
attente=0
while kill -0 "$pid_console" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 60 ] && { cat "$dossier/demarrage.txt"; echec "la console ne s'arrête pas après « Valider »"; }
  sleep 0.5
done
wait "$pid_console"
code=$?
pid_console=
grep -q '^\[  PASSED  \] 1 test' "$dossier/demarrage.txt" || code=1
[ "$code" -eq 0 ] || { cat "$dossier/demarrage.txt"; echec "les paramètres saisis ne sont pas dans Config.xcfg"; }
finir 0
