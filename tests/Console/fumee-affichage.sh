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

# Starts the console (the command given) in the background and sets pid_console. A console that ends within its
# first seconds was refused by the display even after it answered xdotool (seen under a heavy load): it is started
# again, three times at most.
lancer_console() {
  for essai_console in 1 2 3; do
    "$@" &
    pid_console=$!
    sleep 3
    kill -0 "$pid_console" 2>/dev/null && return 0
    echo "la console s'est arrêtée dès son démarrage (essai $essai_console)"
  done
  return 1
}
