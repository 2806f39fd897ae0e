#!/bin/sh
# The About boxes of a server as a user reads them under a real window system: the user logs in, opens
# "Configuration", then "À propos de College.orq": the dialog shows the scenario's history, counts and grid; the user
# opens the server's journal from it, changes the comment and closes with "Fermer", which the server receives; then "À propos ..." shows the program's
# box, with its header, flag and product icon, whose credits open the legal notices centred over it, and "Fichier", "Rouvrir une base" lists the server's recent bases, one of which the user opens. No screen may show a fallback picture (a plain red square), a raw GUID or a text of the system in English;
# the screen is taken as a picture at each step (kept in ORQ_CAPTURES_FUMEE when that names a folder).
#
#   essai-fumee-apropos-base.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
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

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

cliquer "Configuration"
sleep 1
cliquer "À propos de College.orq"
dialogue=$(attendre_fenetre '^À propos de la base College.orq$' 30)
[ -n "$dialogue" ] || echec "le dialogue « À propos de la base » n'est pas affiché"
# The history's cells are drawn: the picture shows them.
attendre_texte "Dernières opérations" "l'historique du serveur n'est pas affiché"
sleep 1
capturer "apropos-historique" "l'historique de la base"
verifier_textes "l'historique de la base"
cliquer "Données principales"
# The counts are drawn in their lists: the picture shows them.
sleep 1
capturer "apropos-donnees" "les comptes de la base"
verifier_textes "les comptes de la base"
cliquer "Structure de la grille"
attendre_texte "10 séquences" "la grille de la base n'est pas affichée"
sleep 1
capturer "apropos-grille" "la grille de la base"
verifier_textes "la grille de la base"

# The administrator holds the business rights: "Consulter le journal des opérations" shows the server's journal
# over the dialog; Escape closes it.
cliquer "Consulter le journal des opérations"
journal=$(attendre_fenetre '^Journal des opérations de la base$' 30)
[ -n "$journal" ] || echec "le journal des opérations de la base ne s'ouvre pas"
# The viewer of the server's journal, with its period and its categories (the events it reads are checked by
# AProposBaseJournal.LeBoutonOuvreLeJournalDuServeurPourQuiALeDroit).
attendre_texte "Catégories (Toutes)" "le journal ne montre pas le visualiseur du journal du serveur"
attendre_texte "Rafraîchir" "le journal ne montre pas le visualiseur du journal du serveur"
sleep 1
capturer "apropos-journal" "le journal des opérations de la base"
verifier_textes "le journal des opérations de la base"
xdotool key Escape
attendre_fermeture '^Journal des opérations de la base$' 20 || echec "Échap ne ferme pas le journal"
sleep 0.5

# The comment: its edit stands under its title.
position=$("$lecture" --position "Commentaire sur la base") || echec "pas de commentaire"
# shellcheck disable=SC2086
set -- $position
xdotool mousemove "$1" $(($2 + 40)) click 1
xdotool key ctrl+a BackSpace
saisir "Base de l'année 2025"
sleep 0.5
capturer "apropos-commentaire" "le commentaire changé"
grep -q '^commentaire' "$dossier/serveur.txt" && echec "le commentaire est parti avant la fermeture"
cliquer "Fermer"
essais=0
until grep -q "^commentaire Base de l'année 2025$" "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "le serveur n'a pas reçu le commentaire : $(grep '^commentaire' "$dossier/serveur.txt")"
  sleep 0.5
done

cliquer "Configuration"
sleep 1
cliquer "À propos ..."
boite=$(attendre_fenetre '^À propos$' 30)
[ -n "$boite" ] || echec "la boîte « À propos » n'est pas affichée"
attendre_texte "Crédits aux composants" "la boîte « À propos » n'a pas ses crédits"
sleep 1
capturer "apropos" "la boîte « À propos »"
verifier_textes "la boîte « À propos »"
# What the picture shows of the box: the product's header across its top, the French flag over the header's top
# right corner (its blue band, then its red one), the product's icon in the name's row, left of the middle.
eval "$(xdotool getwindowgeometry --shell "$boite")"
sonder() {
  "$capture" --cherche "$dossier/apropos.png" "$1" "$2" "$3" "$4" "$5" || echec "la boîte « À propos » : $6"
}
sonder $((X + WIDTH / 4)) $((Y + 38)) 5 5 3b699f "pas d'en-tête du produit"
sonder $((X + WIDTH - 19)) $((Y + 8)) 3 5 0055a4 "pas de drapeau en haut à droite"
sonder $((X + WIDTH - 7)) $((Y + 8)) 3 5 ef4135 "pas de drapeau en haut à droite"
sonder "$X" $((Y + 206)) $((WIDTH / 2)) 32 285a96 "pas d'icône du produit à gauche du nom"
# Its credits open the legal notices over it, centred on it (they opened in the screen's corner).
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))
cliquer "Crédits aux composants"
mentions=$(attendre_fenetre '^Mentions légales$' 30) || echec "les mentions légales ne s'ouvrent pas"
sleep 1
capturer "mentions" "les mentions légales"
eval "$(xdotool getwindowgeometry --shell "$mentions")"
ecart_x=$((X + WIDTH / 2 - centre_x))
ecart_y=$((Y + HEIGHT / 2 - centre_y))
[ "${ecart_x#-}" -le 30 ] && [ "${ecart_y#-}" -le 30 ] ||
  echec "les mentions légales ne sont pas centrées sur « À propos » (écart $ecart_x, $ecart_y)"
xdotool key Escape
attendre_fermeture '^Mentions légales$' 20 || echec "Échap ne ferme pas les mentions légales"
cliquer "Fermer"
sleep 1

# The recent bases under "Fichier", "Rouvrir une base": the server's list, its second base opened on a click.
cliquer "Fichier"
sleep 1
# Its first item, by the keyboard: the banner's button of the same name would take a click on the name.
xdotool key Down Right
attendre_texte "/srv/orq/Bases/Lycee.orq" "les bases récentes du serveur ne sont pas listées"
attendre_texte "Paramétrage..." "le paramétrage des bases récentes n'est pas proposé"
sleep 1
capturer "rouvrir" "les bases récentes"
verifier_textes "les bases récentes"
cliquer "/srv/orq/Bases/Lycee.orq"
essais=0
until grep -q '^charger /srv/orq/Bases/Lycee.orq$' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "le serveur n'a pas ouvert la base récente choisie"
  sleep 0.5
done
attendre_texte "/srv/orq/Bases/Lycee.orq" "le bandeau ne montre pas la base rouverte"

arreter_console
