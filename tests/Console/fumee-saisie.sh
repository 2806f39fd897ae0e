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
