#!/bin/sh
# Starts the console under a real window system and checks its main window: a client area of 1024 × 650, whole on
# the screen, and a title. Run under xvfb-run (a screen of 1024 × 650); arguments: the console, then its own arguments.
console=$1
shift
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
# A runtime, configuration and machine folder of its own: a console of the other smoke chain, running
# meanwhile, does not count as a running copy.
dossier=$(mktemp -d)
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config" ORQ_RACINE_MACHINE="$dossier/machine"
trap 'rm -rf "$dossier"' EXIT
"$console" "$@" &
pid=$!
fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
if [ -z "$fenetre" ]; then
  echo "ÉCHEC : aucune fenêtre en 20 s"
  kill "$pid" 2>/dev/null
  exit 1
fi
sleep 1
geometrie=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: //p')
position=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p')
ecran=$(xdotool getdisplaygeometry)
titre=$(xdotool getwindowname "$fenetre")
kill "$pid"
wait "$pid" 2>/dev/null
echo "fenêtre : $geometrie « $titre »"
[ "$geometrie" = "1024x650" ] || { echo "ÉCHEC : taille $geometrie au lieu de 1024x650"; exit 1; }
# Whole on the screen: its corner inside, its size within what is left.
x=${position%,*} y=${position#*,} largeur=${ecran% *} hauteur=${ecran#* }
if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + 1024)) -gt "$largeur" ] || [ $((y + 650)) -gt "$hauteur" ]; then
  echo "ÉCHEC : fenêtre en $position, hors de l'écran de $ecran"
  exit 1
fi
[ -n "$titre" ] || { echo "ÉCHEC : fenêtre sans titre"; exit 1; }
