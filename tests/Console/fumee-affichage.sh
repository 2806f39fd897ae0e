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
