# Sourced by the smoke scripts that fill the console's forms, after fumee-session.sh: clicks and typing on what the
# screen reader names. A failure goes to the function that echec_formulaire names (echec unless the script gives one
# that prints its peers' logs first).

# A click on the centre of the first object named TEXT that shows and takes input, awaited 30 s: a button the page
# greys while it applies a choice (a remote call, slow under load), or a choice that a box just ticked enables, would
# let the click go nowhere; under the sanitizers beside other smoke tests, 10 s were once not enough.
cliquer() {
  position=$("$lecture" --actif "$1" 30000) || "${echec_formulaire:-echec}" "« $1 » introuvable ou grisé"
  # shellcheck disable=SC2086
  xdotool mousemove $position click 1
}

# A field near its caption (the caption's centre moved by DX, DY), its text replaced by TEXT. The field is named as
# its caption, or NAME (a caption found once placed a field whose own caption shows twice): typing waits until it has
# the keyboard (a click the form took late leaves it in the field before, whose text the new one would join), the
# click given once more when it has not, and each text is read back.
#
#   saisir_pres_de CAPTION DX DY TEXT [NAME]
saisir_pres_de() {
  position=$("$lecture" --position "$1") || "${echec_formulaire:-echec}" "« $1 » introuvable"
  x=${position% *}
  y=${position#* }
  champ=${5:-$1}
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
  focus_sur "$champ" >/dev/null 2>&1 || xdotool click 1
  focus_sur "$champ" >/dev/null 2>&1 || "${echec_formulaire:-echec}" "« $champ » ne prend pas le clavier"
  xdotool key ctrl+a
  saisir_lentement "$4" "$champ"
}

# A click on "Valider" of the form WINDOW, at its bottom right (the form under a modal one has one too).
valider_formulaire() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH - 8 - 50)) $((Y + HEIGHT - 8 - 13)) click 1
}
