#!/bin/sh
# xvfb-run for a test of one of the two smoke chains (cmake/Orq.cmake, orq_longs_en_premier): arguments are xvfb-run,
# then its own arguments. Two "xvfb-run -a" started together from the same first number may pick one display, so each
# chain looks for a free display from its own first number, ORQ_XVFB_PREMIER, set with the chain's lock: the two
# tests running at a time never race for a display.
# The display is not reset when its last client leaves (-noreset): the test's check that it answers is such a client,
# and a console connecting during the reset that followed was refused ("could not connect to display"). Its keys do
# not repeat (-r): a key that xdotool holds (a letter typed slowly, or its release late on a loaded machine) is typed
# once.
xvfb_run=$1
shift
if [ -z "${ORQ_XVFB_PREMIER:-}" ]; then
  echo "ÉCHEC : la chaîne de l'essai ne fixe pas son premier affichage (ORQ_XVFB_PREMIER)" >&2
  exit 1
fi
serveur="-noreset -r"
if [ "${1:-}" = -s ]; then
  serveur="$2 -noreset -r"
  shift 2
fi
exec "$xvfb_run" -a -n "$ORQ_XVFB_PREMIER" -s "$serveur" "$@"
