# Sourced by the smoke scripts. Under a heavy load the display of xvfb-run has been seen refusing the console's
# connection ("could not connect to display"): the console starts once the display answers a client (20 s at most).
attendre_affichage() {
  essais_affichage=0
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    essais_affichage=$((essais_affichage + 1))
    if [ "$essais_affichage" -ge 100 ]; then
      echo "ÉCHEC : l'affichage ${DISPLAY:-} ne répond pas"
      return 1
    fi
    sleep 0.2
  done
}

# Starts the console (the command given) in the background and sets pid_console. A console that ends before it has
# shown a window was refused by the display even after it answered xdotool (seen under a heavy load, "could not
# connect to display", the console ending seconds later): it is started again, three times at most. The wait ends
# once one of its windows exists, or after 20 s.
lancer_console() {
  for essai_console in 1 2 3; do
    "$@" &
    pid_console=$!
    attente_console=0
    while kill -0 "$pid_console" 2>/dev/null; do
      xdotool search --all --pid "$pid_console" --name '' >/dev/null 2>&1 && return 0
      attente_console=$((attente_console + 1))
      [ "$attente_console" -ge 40 ] && return 0
      sleep 0.5
    done
    echo "la console s'est arrêtée dès son démarrage (essai $essai_console)"
  done
  return 1
}
