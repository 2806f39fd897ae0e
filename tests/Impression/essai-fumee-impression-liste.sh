#!/bin/sh
# The printing of a list as a user reaches it under a real window system, on the event log of a test server
# (tests/fixtures/scenario-complet.json): the list's export button offers "Imprimer la liste...", which opens
# "Impression de la liste" with the rows to print, the output, the page set-up and, in the tab "Contenu", the printed
# columns; "Aperçu" shows the list's pages in "Aperçu avant impression"; "Imprimer" prints it on the PDF queue of a
# private print scheduler, whose file holds the list's column titles and rows. Printed once in landscape, the list
# comes out in landscape again from the dialog opened anew. The pictures are kept in
# ORQ_CAPTURES_FUMEE when that names a folder; no step may show a raw GUID or an English text of the system.
#
#   essai-fumee-impression-liste.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped). The place of the list's export button is that of the window at its design size: ORQ_FUMEE_EXPORT_X and
# ORQ_FUMEE_EXPORT_Y override it.
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
# A private print scheduler with its PDF queue.
. "$(dirname "$0")/planificateur-essai.sh"
. "$(dirname "$0")/../Console/fumee-session.sh"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
xdotool windowmove "$fenetre" 0 0

cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --position "$1") && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

# The event log's page: the eighth entry of the list of pages.
position=$("$lecture" --position "Journal des opérations") && xdotool mousemove $position click 1 ||
  xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 7)) click 1
attendre_texte "Envoyer automatiquement les rapports d'erreurs du service à Talmeo" "pas de journal des opérations"
sleep 2

# The list's export button (top of its vertical bar), then the print entry of its menu (its third entry); once
# more when the menu did not open. The menu's picture is taken the first time.
ouvrir_impression() {
  dialogue=
  for essai in 1 2 3; do
    xdotool mousemove --window "$fenetre" "${ORQ_FUMEE_EXPORT_X:-974}" "${ORQ_FUMEE_EXPORT_Y:-239}" click 1
    sleep 1
    [ "$essai" = 1 ] && [ -n "${1:-}" ] && capturer liste-menu-export "menu d'export de la liste"
    position=$("$lecture" --position "Imprimer la liste...") ||
      position="${ORQ_FUMEE_IMPRIMER_X:-894} ${ORQ_FUMEE_IMPRIMER_Y:-303}"
    # shellcheck disable=SC2086
    xdotool mousemove $position click 1
    dialogue=$(attendre_fenetre '^Impression de la liste$' 10)
    [ -n "$dialogue" ] && break
    xdotool key Escape
  done
  [ -n "$dialogue" ] || echec "« Impression de la liste » ne s'ouvre pas"
  attendre_texte "Type de sortie :" "la fiche n'offre pas le type de sortie"
}
ouvrir_impression menu
attendre_texte "Tout" "la fiche n'offre pas les données à imprimer"
attendre_texte "EssaiPDF" "la fiche ne nomme pas l'imprimante"
sleep 1
capturer liste-impression "la fiche d'impression de la liste"
verifier_textes "la fiche d'impression de la liste"
# The tab "Contenu": Ctrl+Tab from the page set-up.
cliquer "Portrait"
sleep 0.5
xdotool key ctrl+Tab
attendre_texte "Toutes >" "l'onglet « Contenu » ne montre pas le choix des colonnes imprimées"
sleep 1
capturer liste-colonnes "les colonnes imprimées"
verifier_textes "les colonnes imprimées"

# The preview of the list's pages.
cliquer "Aperçu"
apercu=$(attendre_fenetre '^Aperçu avant impression$' 30)
[ -n "$apercu" ] || echec "l'aperçu de la liste ne s'ouvre pas"
attendre_motif "^Page 1 sur [0-9]+ - [0-9]+%$" "l'aperçu ne montre pas la première page de la liste"
sleep 1
capturer liste-apercu "l'aperçu de la liste"
verifier_textes "l'aperçu de la liste"
# The preview's "Fermer", at the bottom right of its window (the print dialog behind has one too), clicked again every
# 5 s while the preview stays (under load a click was lost, or fell before the window had its final size).
essais=0
while attendre_fenetre '^Aperçu avant impression$' 0 >/dev/null; do
  if [ $((essais % 10)) -eq 0 ]; then
    eval "$(xdotool getwindowgeometry --shell "$apercu")"
    xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 22)) click 1
  fi
  essais=$((essais + 1))
  [ "$essais" -ge 30 ] && echec "« Fermer » ne ferme pas l'aperçu de la liste"
  sleep 0.5
done

# The list on the PDF queue.
avant_impression
cliquer "Imprimer"
attendre_pdf "l'impression de la liste n'arrive pas dans la file PDF"
texte=$(pdftotext -layout "$fichier" -)
echo "$texte" | grep -qE "^ *Date +Niv\. +Message" || echec "les titres des colonnes ne sont pas imprimés : $texte"
for ligne in "Evénement 39" "Evénement 0"; do
  echo "$texte" | grep -q "$ligne" || echec "la ligne « $ligne » du journal n'est pas imprimée : $texte"
done
echo "$texte" | grep -q "Page 1" || echec "l'en-tête ne numérote pas la page : $texte"

# The width and height, in points, of the box of the first word "Evénement" of the file's first page.
boite_evenement() {
  nombre='"\([0-9.]*\)"'
  pdftotext -bbox -f 1 -l 1 "$fichier" - |
    sed -n "s/.*xMin=$nombre yMin=$nombre xMax=$nombre yMax=$nombre>Evénement<.*/\\1 \\2 \\3 \\4/p" |
    head -n 1 | awk '{ printf "%d %d", $3 - $1, $4 - $2 }'
}
set -- $(boite_evenement)
[ "${1:-0}" -gt "${2:-0}" ] || echec "la liste en portrait n'est pas écrite de gauche à droite : $1 × $2"

# Printed once in landscape, the list is printed again in landscape from the dialog opened anew, untouched: the
# queue's portrait sheet carries it turned, its words written from bottom to top.
ouvrir_impression
sleep 1
cliquer "Paysage"
sleep 0.5
avant_impression
cliquer "Imprimer"
attendre_pdf "l'impression de la liste en paysage n'arrive pas dans la file PDF"
ouvrir_impression
sleep 1
capturer liste-impression-rouverte "la fiche d'impression rouverte"
avant_impression
cliquer "Imprimer"
attendre_pdf "la deuxième impression de la liste n'arrive pas dans la file PDF"
set -- $(boite_evenement)
[ "${2:-0}" -gt "${1:-0}" ] || echec "la fiche rouverte n'imprime pas en paysage comme la dernière fois : $1 × $2"

arreter_console
