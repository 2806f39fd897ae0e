#!/bin/sh
# The backups of a server as a user restores one under a real window system: the user logs in, opens the page
# "Sauvegardes et archives", then "Voir les sauvegardes et archives": the list shows the scenario's backups and
# archives with their counts; the user picks the newest backup, "Ouvrir", keeps the base's name and answers Yes to
# the stop of the server, which then puts the backup in service after backing up its base; "Fabriquer une archive"
# asks the annex files, then proposes "College(orq).archs". No screen may show a
# fallback picture (a plain red square), a raw GUID or a text of the system in English; the screen is taken as a
# picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-restauration.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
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
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

# Clicks the object a screen reader names so, else the given point of the window.
cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  [ -n "${3:-}" ] || echec "« $1 » n'est pas affiché"
  xdotool mousemove --window "$2" $3 click 1
}

cliquer "Sauvegardes et archives" "$fenetre" "100 211"
attendre_texte "Voir les sauvegardes et archives" "le bouton « Voir les sauvegardes et archives » n'est pas affiché"
sleep 1
cliquer "Voir les sauvegardes et archives"
liste=$(attendre_fenetre '^Sauvegardes et archives de College$' 30)
[ -n "$liste" ] || echec "la liste des sauvegardes et archives n'est pas affichée"
attendre_texte "Annuler" "la liste n'a pas de bouton « Annuler »"
sleep 1
capturer "liste" "la liste des sauvegardes et archives"
verifier_textes "la liste des sauvegardes et archives"
grep -q '^miseEnService' "$dossier/serveur.txt" && echec "une base a été mise en service sans être choisie"

# The newest backup: the first row under the pinned base in service.
xdotool mousemove --window "$liste" ${ORQ_FUMEE_LIGNE_X:-400} ${ORQ_FUMEE_LIGNE_Y:-62} click 1
sleep 1
capturer "choix" "la sauvegarde choisie"
cliquer "Ouvrir"
sleep 2
capturer "nom" "le nom de la base mise en service"
verifier_textes "le nom de la base mise en service"

# The name the backup is put in service under, in the chooser of the server's files: the base's own name.
attendre_texte "Nom du fichier :" "le nom de la base mise en service n'est pas demandé"
sleep 1
# The name's edit stands right of its label. On a busy machine the chooser may still fill itself while the name is
# typed and lose it: while it stays open without a question, the name is typed again.
for essai in 1 2 3; do
  position=$("$lecture" --position "Nom du fichier :") || echec "pas de nom de fichier à saisir"
  # shellcheck disable=SC2086
  set -- $position
  xdotool mousemove $(($1 + 300)) "$2" click 1
  xdotool key --clearmodifiers ctrl+a
  saisir /srv/orq/Bases/College.orq
  sleep 0.5
  capturer "nom-saisi" "le nom de la base mise en service"
  cliquer "Sélectionner"
  sleep 2
  # The chooser first goes to the folder the path names, then takes the name.
  position=$("$lecture" --position "Sélectionner") && cliquer "Sélectionner"
  sleep 1
  "$lecture" "Oui" 15000 >/dev/null && break
  "$lecture" "Nom du fichier :" 1000 >/dev/null || break
done
# The base's file exists: replacing it is confirmed; one user is connected: the stop of the server is asked. Yes
# to both.
attendre_texte "Oui" "l'arrêt du serveur n'est pas demandé"
questions=0
until grep -q '^miseEnService' "$dossier/serveur.txt"; do
  questions=$((questions + 1))
  [ "$questions" -ge 4 ] && echec "le serveur n'a rien mis en service"
  if "$lecture" "Oui" 3000 >/dev/null; then
    sleep 1
    capturer "question-$questions" "la question avant la mise en service"
    verifier_textes "la question avant la mise en service"
    cliquer "Oui"
  fi
  sleep 1
done
grep -q '^miseEnService /srv/orq/Sauvegardes/College_0305.sauvs /srv/orq/Bases/College.orq sauvegarde=1 archivage=0$' \
  "$dossier/serveur.txt" || echec "mise en service inattendue : $(grep '^miseEnService' "$dossier/serveur.txt")"
sleep 2
kill -0 "$pid_console" 2>/dev/null || echec "la console s'est arrêtée après la mise en service"
capturer "apres-mise-en-service" "la console après la mise en service"

# A local secured archive: the annex files are asked first, then the name, "College(orq).archs", in the chooser of
# this machine's files, which speaks French. The user gives up there: nothing is made.
cliquer "Fichier"
sleep 1
cliquer "Fabriquer une archive"
sleep 1
cliquer "chiffrée (*.archs) ..."
attendre_texte "Ajouter à l'archive les fichiers externes suivants :" "les fichiers annexes de l'archive ne sont pas demandés"
attendre_texte "Photos" "la photo n'est pas proposée parmi les fichiers annexes"
sleep 1
capturer "archive-annexes" "les fichiers annexes de l'archive"
verifier_textes "les fichiers annexes de l'archive"
cliquer "Photos"
cliquer "Valider"
attendre_texte "Nom du fichier :" "le nom de l'archive n'est pas demandé"
attendre_texte "Fichiers archives sécurisées (*.archs)" "le type de l'archive n'est pas proposé"
sleep 1
capturer "archive-nom" "le nom proposé de l'archive"
verifier_textes "le nom proposé de l'archive"
"$lecture" --tout | grep -qx "Look in:\|File name:\|Cancel" && echec "le choix du nom de l'archive parle anglais"
cliquer "Annuler"
sleep 1

arreter_console
