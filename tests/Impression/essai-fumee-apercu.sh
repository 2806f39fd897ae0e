#!/bin/sh
# The preview of the sample report as a user opens it under a real window system: the console logged in on the test
# server, "Fichier" then "Aperçu d'un rapport exemple...": the window "Aperçu avant impression" shows the first page
# and the strip of pages; the screen is taken at 100 %, then at 40 % after three clicks on "Zoom -", then fitted to
# the window ("Ajuster") and to the page's width ("Ajuster sur la largeur"); the next page is shown; "Fermer" closes
# the preview; the page has the focus, and Ctrl with the keypad's plus and minus or with the wheel zooms. Opened again
# at the zoom it was closed at, its printer tool "Configurer" asks "Pages à imprimer":
# pages 2 to 3 are printed on the PDF queue of a private print scheduler, whose file holds those two pages alone.
# Then "Impression d'un rapport exemple..." shows the print panel; "E-mail", "PDF" and "iCal" show the settings of
# those outputs; back on "Imprimante", "Paysage" and "Imprimer" print the whole report in landscape; opened again,
# the dialog prints in landscape as it did.
# The pictures are kept in ORQ_CAPTURES_FUMEE when that names a folder.
#
#   essai-fumee-apercu.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
# A private print scheduler with its PDF queue.
. "$(dirname "$0")/planificateur-essai.sh"
. "$(dirname "$0")/../Console/fumee-session.sh"
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"

# Clicks where the shown object of that name is: a closed menu keeps its place in the screen reader's tree, and
# the popup of "Fichier" bears the name of the menu bar's item.
cliquer() {
  # shellcheck disable=SC2086
  position=$("$lecture" --visible "$1" 5000) && xdotool mousemove $position click 1 && return 0
  echec "« $1 » n'est pas affiché"
}

# Opens a window through "Fichier" and one of its items. Under a heavy load a click on "Fichier" is now and then lost
# (a closed menu's item still reads where it was shown last, and a click there opens nothing): the item is clicked
# once the menu shows it, and the menu is asked again, once, when it does not or when the window does not open.
ouvrir_par_fichier() {
  for essai_menu in 1 2; do
    attendre_fenetre "$2" 0 >/dev/null && return 0
    "$lecture" --visible "$1" 0 >/dev/null 2>&1 || cliquer "Fichier"
    if position=$("$lecture" --visible "$1" 10000 2>/dev/null); then
      # shellcheck disable=SC2086
      xdotool mousemove $position click 1
      attendre_fenetre "$2" >/dev/null && return 0
    fi
    echo "« $1 » n'a rien ouvert (essai $essai_menu)"
  done
  echec "$3"
}

ouvrir_par_fichier "Aperçu d'un rapport exemple..." '^Aperçu avant impression$' "l'aperçu ne s'ouvre pas"
attendre_motif "^Page 1 sur [0-9]+ - 100%$" "l'aperçu ne montre pas sa première page"
sleep 1
capturer "apercu-100" "l'aperçu à 100 %"
verifier_textes "l'aperçu à 100 %"
# The page has the focus: Ctrl with the keypad's plus and minus zooms; Ctrl with the wheel over the page counter too.
xdotool key ctrl+KP_Add
attendre_motif "^Page 1 sur [0-9]+ - 120%$" "Ctrl + « + » du pavé ne zoome pas la page qui a le focus"
xdotool key ctrl+KP_Subtract
attendre_motif "^Page 1 sur [0-9]+ - 100%$" "Ctrl + « - » du pavé ne dézoome pas la page qui a le focus"
position=$("$lecture" --visible "Page" 5000) || echec "le compteur de pages n'est pas affiché"
# shellcheck disable=SC2086
xdotool mousemove $position keydown ctrl click 4 keyup ctrl
attendre_motif "^Page 1 sur [0-9]+ - 120%$" "Ctrl + molette sur la barre d'outils ne zoome pas"
xdotool key ctrl+KP_Subtract
attendre_motif "^Page 1 sur [0-9]+ - 100%$" "l'aperçu ne revient pas à 100 %"
for clic in 1 2 3; do
  cliquer "Zoom -"
  sleep 0.5
done
attendre_motif "^Page 1 sur [0-9]+ - 40%$" "le zoom ne descend pas à 40 %"
sleep 1
capturer "apercu-40" "l'aperçu à 40 %"
# The two fit modes: "Ajuster" shows the whole page in the window, "Ajuster sur la largeur" the page's width. The
# sample report's page, A4 in portrait, is 794 × 1123 pixels at 100 %, in a grey border of 10 pixels; the strip of
# pages takes 130 pixels of the window's width.
zoom_affiche() {
  "$lecture" --tout | sed -n 's/^Page 1 sur [0-9]* - \([0-9]*\)%$/\1/p' | head -n 1
}
eval "$(xdotool getwindowgeometry --shell "$(attendre_fenetre '^Aperçu avant impression$')")"
cliquer "Ajuster"
attendre_motif "^Page 1 sur [0-9]+ - [0-9]+%$" "l'aperçu ne montre plus sa page après « Ajuster »"
sleep 1
zoom_ajuste=$(zoom_affiche)
capturer "apercu-ajuste" "l'aperçu ajusté"
[ "${zoom_ajuste:-40}" != 40 ] || echec "« Ajuster » ne change pas le zoom"
[ $((1123 * zoom_ajuste / 100 + 20)) -le "$HEIGHT" ] ||
  echec "« Ajuster » ne montre pas la page entière : $zoom_ajuste % dans une fenêtre de $WIDTH × $HEIGHT"
cliquer "Ajuster sur la largeur"
sleep 1
zoom_largeur=$(zoom_affiche)
capturer "apercu-largeur" "l'aperçu ajusté sur la largeur"
largeur_page=$((794 * ${zoom_largeur:-0} / 100 + 20))
[ "${zoom_largeur:-0}" -gt "$zoom_ajuste" ] ||
  echec "« Ajuster sur la largeur » ne grandit pas la page : $zoom_largeur % après $zoom_ajuste %"
[ "$largeur_page" -le $((WIDTH - 130)) ] && [ "$largeur_page" -ge $((WIDTH - 130 - 100)) ] ||
  echec "« Ajuster sur la largeur » ne montre pas la largeur de la page : $zoom_largeur % dans une fenêtre de $WIDTH × $HEIGHT"
cliquer "Page suivante"
attendre_motif "^Page 2 sur [0-9]+ - $zoom_largeur%$" "la page suivante n'est pas affichée"
cliquer "Fermer"
attendre_fermeture '^Aperçu avant impression$' 20 || echec "« Fermer » ne ferme pas l'aperçu"

# Pages 2 to 3 on the PDF queue, through the printer tool of the preview.
ouvrir_par_fichier "Aperçu d'un rapport exemple..." '^Aperçu avant impression$' "l'aperçu ne s'ouvre pas une deuxième fois"
# The zoom it was closed at is kept for the next preview.
attendre_motif "^Page 1 sur [0-9]+ - $zoom_largeur%$" "l'aperçu ne s'ouvre pas une deuxième fois au zoom où il a été fermé"
cliquer "Configurer"
pages=$(attendre_fenetre '^Pages à imprimer$' 30)
[ -n "$pages" ] || echec "« Pages à imprimer » ne s'ouvre pas"
attendre_texte "Nb. de copies" "« Pages à imprimer » ne montre pas le nombre de copies"
cliquer "Pages de"
sleep 0.5
xdotool windowfocus --sync "$pages"
# Each bound clicked and typed, and read back; Tab then leaves the last one, which takes it.
cliquer "Première page à imprimer"
xdotool key ctrl+a
saisir 2
cliquer "Dernière page à imprimer"
xdotool key ctrl+a
saisir 3
xdotool key Tab
sleep 0.5
capturer "apercu-pages" "« Pages à imprimer »"
verifier_textes "« Pages à imprimer »"
avant_impression
# The print button reached by Tab, and pressed once it has the focus.
for essai in 1 2 3 4; do
  "$lecture" --focus "Imprimer" 2000 2>/dev/null && break
  xdotool key Tab
done
"$lecture" --focus "Imprimer" 2000 || echec "« Imprimer » de « Pages à imprimer » n'a pas le focus"
xdotool key space
attendre_pdf "l'impression des pages 2 à 3 n'arrive pas dans la file PDF"
pages_pdf=$(pdfinfo "$fichier" | sed -n 's/^Pages: *//p')
texte=$(pdftotext -layout "$fichier" -)
[ "$pages_pdf" = 2 ] || echec "la file PDF a reçu $pages_pdf pages au lieu de 2"
echo "$texte" | grep -q "Page 2" || echec "la page 2 n'est pas imprimée"
echo "$texte" | grep -q "Page 3" || echec "la page 3 n'est pas imprimée"
echo "$texte" | grep -qE "Page 1$" && echec "la page 1 est imprimée"

# The print dialog of the sample report with its print panel.
ouvrir_par_fichier "Impression d'un rapport exemple..." "^Impression d'un rapport exemple$" \
  "« Impression d'un rapport exemple » ne s'ouvre pas"
attendre_texte "Type de sortie :" "le panneau d'impression ne montre pas le type de sortie"
attendre_texte "EssaiPDF" "le panneau d'impression ne nomme pas l'imprimante"
sleep 1
capturer "impression-panneau" "le panneau d'impression"
verifier_textes "le panneau d'impression"
# Each output shows its own settings.
cliquer "E-mail"
attendre_texte "Aperçu (*.png) dans le corps du mail" "la sortie e-mail ne montre pas ses réglages"
sleep 0.5
capturer "impression-email" "la sortie e-mail du panneau d'impression"
verifier_textes "la sortie e-mail du panneau d'impression"
cliquer "PDF"
attendre_texte "Un document *.pdf par ressource" "la sortie PDF ne montre pas ses réglages"
sleep 0.5
capturer "impression-pdf" "la sortie PDF du panneau d'impression"
verifier_textes "la sortie PDF du panneau d'impression"
cliquer "iCal"
attendre_texte "Ajouter la date au nom du fichier" "la sortie iCal ne montre pas ses réglages"
sleep 0.5
capturer "impression-ical" "la sortie iCal du panneau d'impression"
cliquer "Imprimante"
attendre_texte "Nb. de copies :" "la sortie imprimante ne revient pas"
cliquer "Paysage"
sleep 0.5
capturer "impression-paysage" "le panneau d'impression en paysage"
avant_impression
cliquer "Imprimer"
attendre_pdf "l'impression du rapport exemple n'arrive pas dans la file PDF"
infos=$(pdfinfo "$fichier")
# In landscape the grid's lines are wider and fewer a page: more pages than the 8 of portrait (the queue's
# portrait sheets carry them turned).
pages_paysage=$(echo "$infos" | sed -n 's/^Pages: *//p')
[ "${pages_paysage:-0}" -gt 8 ] || echec "le rapport n'est pas imprimé en paysage : $infos"
# Opened again, the print dialog has kept the landscape it printed with: "Imprimer" alone prints in landscape.
ouvrir_par_fichier "Impression d'un rapport exemple..." "^Impression d'un rapport exemple$" \
  "« Impression d'un rapport exemple » ne se rouvre pas"
attendre_texte "EssaiPDF" "le panneau d'impression rouvert ne nomme pas l'imprimante"
sleep 1
capturer "impression-rouverte" "le panneau d'impression rouvert"
avant_impression
cliquer "Imprimer"
attendre_pdf "la deuxième impression du rapport exemple n'arrive pas dans la file PDF"
infos=$(pdfinfo "$fichier")
[ "$(echo "$infos" | sed -n 's/^Pages: *//p')" = "$pages_paysage" ] ||
  echec "le panneau rouvert n'imprime pas en paysage comme la dernière fois : $infos"

arreter_console
