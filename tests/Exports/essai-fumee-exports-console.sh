#!/bin/sh
# The export dialogs in the running console, as a user opens them from the server's banner with a base open,
# against the test server's scripted automatic-task settings (auxiliaires/scenario-exports-console.json): the
# transfer to Merlune, whose first activation the server refuses (its title and message shown, the box back to
# off) before a hosting number is saved; then the export towards an ENT, its automation ticked before a partner is
# chosen, a folder of the server typed at 50 ms a key and read back whole, and the partner's URL saved,
# which leaves in the server's log one record write and one trigger write per establishment. The screen is taken
# as a picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder); no step may show a raw GUID,
# an English text of the system or a red square, on a 1024x650 screen.
#
#   essai-fumee-exports-console.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
. "$(dirname "$0")/../Console/fumee-session.sh"

# Clicks the centre of the first visible object of that name, shifted by DX DY.
cliquer() {
  position=$("$lecture" --position "$1") || echec "« $1 » n'est pas affiché"
  set -- $position "${2:-0}" "${3:-0}"
  xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
  sleep 0.5
}

# Waits until the server's log holds a line that matches (20 s at most).
attendre_journal() {
  essais=0
  until grep -qE "$1" "$dossier/serveur.txt"; do
    essais=$((essais + 1))
    if [ "$essais" -ge 40 ]; then
      grep '^tacheAuto' "$dossier/serveur.txt"
      "$capture" "$dossier/exports-echec.png"
      echec "$2"
    fi
    sleep 0.5
  done
}

sleep 3

# The transfer to Merlune, from the "Fichier" menu.
cliquer "Fichier"
cliquer "Vers Merlune"
transfert=$("$lecture" --tout | grep -m 1 '^Transfert automatisé (Merlune')
[ -n "$transfert" ] || echec "pas de commande de transfert vers Merlune"
cliquer "$transfert"
attendre_texte "Je suis hébergé, je renseigne mon n° hébergement" "le dialogue du transfert vers Merlune ne s'ouvre pas"
sleep 1
capturer exports-merlune "le dialogue du transfert vers Merlune"
verifier_textes "le dialogue du transfert vers Merlune"
# The server refuses the first activation: its title and message, then the box back to off.
cliquer "Activer l'enregistrement automatique pour MERLUNE"
attendre_texte "$(printf 'Transfert non autorisé\n\nLa licence de ce serveur ne permet pas le transfert vers MERLUNE.')" \
  "le refus du serveur n'est pas affiché avec son titre et son message"
sleep 0.5
capturer exports-merlune-refus "le refus de l'activation"
xdotool key Return
sleep 1
cliquer "Activer l'enregistrement automatique pour MERLUNE"
cliquer "Je suis hébergé, je renseigne mon n° hébergement"
# The entry stands right of its label.
cliquer "N° hébergement :" 130 0
saisir H-2026
cliquer "... l'emploi du temps a été modifié"
sleep 0.5
capturer exports-merlune-heberge "le numéro d'hébergement saisi"
verifier_textes "le numéro d'hébergement saisi"
cliquer "Valider"
attendre_journal '^tacheAuto ModifierInfosEtablissementBaseNumero 1 10 H-2026 ' "le numéro d'hébergement n'est pas enregistré"
# Active: the refused activation did not leave the box ticked, or the second click would have unticked it.
attendre_journal '^tacheAuto ModifierDeclencheurAuto 1 10 ClientServeur 1 ' "le déclenchement du transfert n'est pas enregistré actif"

# The export towards an ENT.
cliquer "Fichier"
cliquer "Vers socle ENT"
cliquer "Export automatisé ..."
attendre_texte "Choix du socle ENT :" "le dialogue d'export vers un ENT ne s'ouvre pas"
sleep 1
capturer exports-ent "le dialogue d'export vers un ENT"
verifier_textes "le dialogue d'export vers un ENT"
# The automation ticked first: choosing the partner keeps it (the triggers saved below are active).
cliquer "Activer l'automatisation de l'export vers un ENT"
# The partner: the combo right of its label, Skolengo found by its first letters.
cliquer "Choix du socle ENT :" 170 0
attendre_champ
xdotool type --delay 50 Sko
xdotool key Return
attendre_texte "Contacter l'ENT pour compléter ce modèle d'URL" "le partenaire choisi n'est pas pris"
# A folder of the server typed at 50 ms a key into "Dans un répertoire", one folder for both establishments (its
# field follows the radio button): every key kept, while the server judges the folder once the typing pauses.
cliquer "Dans un répertoire"
cliquer "Un répertoire par établissement"
cliquer "Dans un répertoire"
xdotool key Tab
attendre_champ /srv/orq/Exports
xdotool type --delay 50 /srv/orq/Exports
"$lecture" --saisie 5000 /srv/orq/Exports >/dev/null ||
  echec "le répertoire tapé n'est pas lu entier : « $("$lecture" --saisie 1000) »"
sleep 1
capturer exports-ent-repertoire "le répertoire tapé"
verifier_textes "le répertoire tapé"
cliquer "Vers URL :"
sleep 0.5
capturer exports-ent-skolengo "le partenaire choisi"
verifier_textes "le partenaire choisi"
# The dialog's "Enregistrer", right of "Annuler" and "Exporter immédiatement": the one shown (the closed "Fichier"
# menu has an "Enregistrer" too).
position=$("$lecture" --visible "Enregistrer" 5000) || echec "« Enregistrer » n'est pas affiché"
# shellcheck disable=SC2086
xdotool mousemove $position click 1
sleep 0.5
for etablissement in 1 2; do
  attendre_journal "^tacheAuto ModifierInfosEtablissementBaseNumero $etablissement 2 .* KOSMOS 1 [12] https://ent.exemple.fr/orq " \
    "l'export de l'établissement $etablissement n'est pas enregistré"
  attendre_journal "^tacheAuto ModifierDeclencheurAuto $etablissement 2 KOSMOS 1 " \
    "le déclenchement de l'établissement $etablissement n'est pas enregistré"
done
[ "$(grep -c '^tacheAuto ModifierInfosEtablissementBaseNumero [12] 2 ' "$dossier/serveur.txt")" -eq 2 ] ||
  echec "une écriture par établissement était attendue"
[ "$(grep -c '^tacheAuto ModifierDeclencheurAuto [12] 2 ' "$dossier/serveur.txt")" -eq 2 ] ||
  echec "un déclenchement par établissement était attendu"
sleep 1
capturer exports-fin "la fenêtre après l'enregistrement"
echo "exports : enregistrés"
finir 0
