# Sourced by the smoke scripts once they have set lecture (the screen reader) and defined echec.
# Types a text where the keyboard focus is, once the window has given the focus to one of its fields (keys typed
# before are lost, as seen under a heavy load), then checks that the field holds it (a password field: its length);
# typed again once, over what the field holds, when it does not.
saisir() {
  attendre_champ "$1"
  xdotool type --delay 20 "$1"
  "$lecture" --saisie 5000 "$1" >/dev/null && return 0
  attendre_champ "$1"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  "$lecture" --saisie 5000 "$1" >/dev/null || echec "« $1 » n'a pas pu être saisi"
}

# Tab to the next field, once the focus has left a field that holds that text for an empty one.
champ_suivant() {
  xdotool key Tab
  "$lecture" --saisie 5000 "" >/dev/null && return 0
  xdotool key Tab
  "$lecture" --saisie 5000 "" >/dev/null || echec "le champ qui suit « $1 » n'a pas le focus"
}

# Waits until a field has the keyboard focus (for what is typed without being read back, a list's first letters,
# too). Under a heavy load the console has been seen leaving the X keyboard in its dialog while none of its windows
# was active for it (nothing focused, the keys lost): when no field has the focus after a few seconds, the keyboard
# goes to the screen's root and back to its window (or, when it is not in the console, to the window under the
# pointer, where the script clicked last), so that the console sees the keyboard come in.
attendre_champ() {
  "$lecture" --saisie 3000 >/dev/null && return 0
  clavier=$(xdotool getwindowfocus 2>/dev/null)
  if ! xdotool search --onlyvisible --pid "${pid_console:-0}" --name '' 2>/dev/null | grep -qx "$clavier"; then
    clavier=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
  fi
  racine_ecran=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n 1)
  [ -n "$racine_ecran" ] && xdotool windowfocus --sync "$racine_ecran" 2>/dev/null
  [ -n "$clavier" ] && xdotool windowfocus --sync "$clavier" 2>/dev/null
  "$lecture" --saisie 20000 >/dev/null && return 0
  echo "aucun champ de saisie n'a le focus${1:+ pour « $1 »} (fenêtre du clavier : $(xdotool getwindowfocus getwindowname 2>&1)) : saisie tentée"
}

# Types TEXT for a console far slower than its keyboard (under the sanitizers, each key also goes through the
# accessibility bus, and a rich editor took a second a key), once the field has the keyboard: the field named CHAMP
# when given (a key typed while the focus is still in the field before would join that field's text), else any field.
# The text is read back from the field for 20 s and a second a character at most. When only its start arrived (keys
# typed while a form was changing its height as the text grew a line were lost), the keyboard is given to the window
# whose title matches the pattern fenetre_saisie again and the rest is typed at the end of the field, a word at a
# time, each read back before the next; anything else is typed again over the field.
#
#   saisir_lentement TEXTE [CHAMP]
saisir_lentement() {
  attendre_clavier "$1" "${2:-}"
  taper "$1"
  lu=$("$lecture" --saisie $((20000 + 1000 * ${#1})) "$1" 2>&1 >/dev/null) && return 0
  tape=$(printf '%s\n' "$lu" | sed -n 's/^le champ qui a le focus contient « \(.*\) » ([0-9]* caractères) au lieu de .*/\1/p')
  if [ -n "${fenetre_saisie:-}" ]; then
    fenetre_texte=$(attendre_fenetre "$fenetre_saisie" 5) && xdotool windowfocus --sync "$fenetre_texte" 2>/dev/null
  fi
  attendre_clavier "$1" "${2:-}"
  case $1 in
    "$tape"?*) [ -n "$tape" ] && xdotool key ctrl+End ;;
    *) tape= ;;
  esac
  [ -z "$tape" ] && xdotool key ctrl+a
  reste=${1#"$tape"}
  while [ -n "$reste" ]; do
    case $reste in
      *" "*) morceau="${reste%% *} " ;;
      *) morceau=$reste ;;
    esac
    reste=${reste#"$morceau"}
    tape=$tape$morceau
    taper "$morceau"
    "$lecture" --saisie $((20000 + 1000 * ${#morceau})) "$tape" >/dev/null || echec "« $1 » n'a pas pu être saisi"
  done
}

# Waits until the field named CHAMP has the keyboard (20 s), or with no name any field (attendre_champ).
attendre_clavier() {
  if [ -z "$2" ]; then
    attendre_champ "$1"
    return 0
  fi
  focus_sur "$2" >/dev/null 2>&1 || echec "« $2 » n'a pas le clavier pour « $1 »"
}

# Types a text; each letter out of the keyboard's map (an accent) alone and slowly: xdotool binds it to a spare key
# for the time of its key only, and a console that read the new map after it had been undone read nothing.
taper() {
  texte=$1
  while [ -n "$texte" ]; do
    ascii=$(printf '%s' "$texte" | LC_ALL=C sed 's/[^ -~].*//')
    [ -n "$ascii" ] && xdotool type --delay 20 "$ascii"
    texte=${texte#"$ascii"}
    [ -z "$texte" ] && break
    lettre=$(printf '%s' "$texte" | sed 's/^\(.\).*/\1/')
    xdotool type --delay 3000 "$lettre"
    texte=${texte#"$lettre"}
  done
}

# Waits 20 s until the object that has the keyboard focus is named NAME, or with no name until an empty field that
# takes typing has it (a rich editor, which the screen reader does not find by its name).
focus_sur() {
  if [ -n "$1" ]; then "$lecture" --focus "$1" 20000; else "$lecture" --saisie 20000 ""; fi
}

# N Tabs, then more until the field named has the keyboard's focus (with no name, an empty field that takes typing):
# a Tab taken by a popup of the field left (its completion, say) does not move the focus, and is pressed again (15 at
# most: a form, round).
aller_a() {
  tabulations=$2
  # shellcheck disable=SC2046
  xdotool key $(yes Tab | head -n "$2")
  until focus_sur "$1" >/dev/null 2>&1; do
    tabulations=$((tabulations + 1))
    [ "$tabulations" -gt 15 ] && echec "« ${1:-la description} » n'est pas atteint au clavier"
    xdotool key Tab
  done
}

# A click on the empty field at that place (xdotool mousemove's arguments: X Y, or --window W X Y), again while no
# empty field has the keyboard: keys typed before the click has moved the focus go to the field that had it.
cliquer_champ_vide() {
  essais_champ=0
  until xdotool mousemove "$@" click 1 && "$lecture" --saisie 5000 "" >/dev/null; do
    essais_champ=$((essais_champ + 1))
    [ "$essais_champ" -ge 3 ] && break
  done
}
