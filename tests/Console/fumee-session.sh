# Shared by the smoke tests that open a session on the test server as a user does: sourced after the script has
# set console, lecture, capture, serveur and scenario. It prepares a private runtime and configuration folder,
# defines the checks every screen goes through (a text awaited, no GUID nor English system text, no missing
# picture), starts the test server on a free port and the console against it, logs in as the server's default user
# and returns once the banner names the scenario's base.
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The windows' titles and the texts looked for are French: xdotool matches them only under a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
dossier=$(mktemp -d)
# A runtime folder of its own: a console of another test on this machine does not count as a running copy. A cache
# of its own too: the support requests' folders are there, which a console removes when no console holds them.
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config" XDG_CACHE_HOME="$dossier/cache"
pid_serveur=
pid_console=

finir() {
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  code_fin=$1
  arreter_serveur_essai || code_fin=1
  if [ -n "${ORQ_CAPTURES_FUMEE:-}" ]; then
    mkdir -p "$ORQ_CAPTURES_FUMEE" && cp "$dossier"/*.png "$ORQ_CAPTURES_FUMEE"/ 2>/dev/null
  fi
  rm -rf "$dossier"
  exit "$code_fin"
}

# The test server has a temporary folder of its own in the test's: stopped as the system stops it, it is awaited
# (60 s: the sanitizers' end is slow) and must have removed what it made there. Code 1, said, when it does not end
# or leaves anything.
serveur_essai_vivant() {
  etat_serveur=$(ps -o stat= -p "$pid_serveur" 2>/dev/null) || return 1
  case $etat_serveur in Z*) return 1 ;; esac
  return 0
}
arreter_serveur_essai() {
  [ -n "$pid_serveur" ] || return 0
  kill "$pid_serveur" 2>/dev/null
  attente_serveur=0
  while serveur_essai_vivant; do
    attente_serveur=$((attente_serveur + 1))
    if [ "$attente_serveur" -ge 120 ]; then
      echo "ÉCHEC : le serveur d'essai ne s'arrête pas en 60 s"
      return 1
    fi
    sleep 0.5
  done
  wait "$pid_serveur" 2>/dev/null
  pid_serveur=
  laisses_serveur=$(ls -A "$dossier/serveur-tmp" 2>/dev/null)
  [ -z "$laisses_serveur" ] && return 0
  echo "ÉCHEC : le serveur d'essai a laissé dans son dossier temporaire : $laisses_serveur"
  return 1
}

echec() {
  echo "ÉCHEC : $1"
  # The console's windows then shown: a message box, a window left open or none, to tell what took the click.
  for montree in $(xdotool search --all --onlyvisible --pid "${pid_console:-0}" --name . 2>/dev/null); do
    echo "fenêtre montrée : $(xdotool getwindowname "$montree" 2>/dev/null)"
  done
  [ -n "${pid_console:-}" ] && "$lecture" --fenetre-active 2>/dev/null | head -n 12 | sed 's/^/lu dans la fenêtre active : /'
  # What the test server last did, to tell a lost connection or session from a lost click.
  if [ -s "$dossier/serveur.txt" ]; then
    echo "--- fin du journal du serveur d'essai :"
    tail -n 15 "$dossier/serveur.txt"
  fi
  finir 1
}
. "$racine/tests/Console/fumee-saisie.sh"

# Waits until the window shows that text (40 s at most: the accessibility bus is slow under load).
attendre_texte() {
  "$lecture" "$1" 40000
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "${2:-« $1 » n'est pas affiché}" ;;
  esac
}

# Waits until a line of what the screen reader reads matches the extended pattern (40 s at most): a text that is a
# line of a longer one (a message under its title, a page counter).
attendre_motif() {
  essais=0
  until "$lecture" --tout | grep -qE "$1"; do
    essais=$((essais + 1))
    [ "$essais" -ge 40 ] && echec "$2"
    sleep 1
  done
}

# The id of the console's visible window whose title matches PATTERN, awaited DELAI seconds (30 by default); code 1
# when none comes. Called in a command substitution, the caller says the failure:
# id=$(attendre_fenetre '^Titre$') || echec "…". Polled, not awaited by xdotool's --sync: a window that goes while
# xdotool reads it (a menu closing under load) ends xdotool with an X error, and its wait with it.
attendre_fenetre() {
  fin_attente=$(($(date +%s) + ${2:-30}))
  until id_fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name "$1" 2>/dev/null | head -n 1) &&
    [ -n "$id_fenetre" ]; do
    [ "$(date +%s)" -ge "$fin_attente" ] && return 1
    sleep 0.3
  done
  echo "$id_fenetre"
}

# Waits while a window of the console whose title matches PATTERN shows, ROUNDS half-seconds at most: code 0 once it
# is gone, 1 when it still shows (the caller says the failure).
attendre_fermeture() {
  tours=0
  while xdotool search --all --onlyvisible --pid "$pid_console" --name "$1" >/dev/null 2>&1; do
    tours=$((tours + 1))
    [ "$tours" -ge "$2" ] && return 1
    sleep 0.5
  done
  return 0
}

# What a user must never read: a GUID, an error of the system in English, the name of a system or library call, or a
# hexadecimal error code (an error is told by its meaning; the walk's own check, DefautsTextes, reads the same).
verifier_textes() {
  "$lecture" --tout >"$dossier/noms.txt"
  guid=$(grep -E '\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}' "$dossier/noms.txt" | head -n 1)
  [ -z "$guid" ] || echec "$1 : un GUID est affiché : $guid"
  anglais=$(grep -iE 'Connection refused|Connection reset|timed out|No such file|Permission denied|Broken pipe|No route to host|Network is unreachable|Operation canceled|Bad file descriptor|Invalid argument|Success$|Unknown error|Name or service not known|Temporary failure in name resolution|Could not resolve|certificate verify failed|handshake failure' \
    "$dossier/noms.txt" | head -n 1)
  [ -z "$anglais" ] || echec "$1 : un texte du système en anglais est affiché : $anglais"
  appel=$(grep -E '\b(ReadFile|WriteFile|CreateFile\w*|GetAddrInfo\w*|getaddrinfo|WSA[A-Z]\w+|WinHttp\w+|API_[A-Z_]+|N?B?Crypt[A-Z]\w+|EVP_\w+|SSL_\w+|X509_\w+|FoldString|LCIDToLocaleName|CompareStringEx|ControlService)\b|\b0x[0-9A-Fa-f]{4,}\b' \
    "$dossier/noms.txt" | head -n 1)
  [ -z "$appel" ] || echec "$1 : un appel du système ou un code hexadécimal est affiché : $appel"
  verifier_genre_boite "$1"
}

# A success in an error box, or a failure in an information box, where the message is known: the message box that
# has the keyboard (its title, then its texts) against the table the walks read (tests/fixtures/genres-messages.txt;
# for each text, the first line that matches says its meaning).
verifier_genre_boite() {
  "$lecture" --fenetre-active >"$dossier/boite.txt" 2>/dev/null || return 0
  if grep -q '^Erreur - ' "$dossier/boite.txt"; then
    genre_boite=erreur
  elif grep -q '^Information - ' "$dossier/boite.txt"; then
    genre_boite=information
  else
    return 0
  fi
  while IFS= read -r texte_boite; do
    while IFS=$(printf '\t') read -r sens motif; do
      case $sens in succes | echec) ;; *) continue ;; esac
      printf '%s\n' "$texte_boite" | grep -qE -- "$motif" || continue
      [ "$sens" = succes ] && [ "$genre_boite" = erreur ] &&
        echec "$1 : un succès dans une boîte d'erreur : $texte_boite"
      [ "$sens" = echec ] && [ "$genre_boite" = information ] &&
        echec "$1 : un échec dans une boîte d'information : $texte_boite"
      break
    done <"$racine/tests/fixtures/genres-messages.txt"
  done <"$dossier/boite.txt"
}

# The screen as a picture; a plain red square is a picture that does not exist.
capturer() {
  "$capture" "$dossier/$1.png"
  case $? in
    0) ;;
    3) echec "$2 : une image manquante (carré rouge) est affichée" ;;
    *) echec "$2 : pas de capture de l'écran" ;;
  esac
}

# The end of a walk: the console asked to stop as the system asks it (ARRET, the script's variable arret), then
# given 30 s to end (a loaded machine), with code 0.
arreter_console() {
  essais=0
  until "$arret" "$console" >/dev/null; do
    essais=$((essais + 1))
    [ "$essais" -ge 20 ] && echec "demande d'arrêt non reçue"
    sleep 0.5
  done
  attente=0
  while kill -0 "$pid_console" 2>/dev/null; do
    attente=$((attente + 1))
    [ "$attente" -ge 60 ] && echec "la console ne s'arrête pas en 30 s"
    sleep 0.5
  done
  wait "$pid_console"
  code=$?
  pid_console=
  echo "code de sortie : $code"
  [ "$code" -eq 0 ] || finir 1
  finir 0
}

# A script that starts the server and the console its own way stops here, with the checks above.
[ -n "${fumee_sans_console:-}" ] && return 0
: >"$dossier/serveur.txt"
mkdir "$dossier/serveur-tmp"
TMPDIR="$dossier/serveur-tmp" "$serveur" --tcp 0 --scenario "$scenario" >"$dossier/serveur.txt" &
pid_serveur=$!
essais=0
until grep -q '^port ' "$dossier/serveur.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
  sleep 0.2
done
port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
. "$racine/tests/Console/fumee-affichage.sh"
attendre_affichage || finir 1
# shellcheck disable=SC2086
lancer_console "$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" ${options_console:-} ||
  echec "la console ne démarre pas"

# The login the server asks for: its default user.
se_loguer_session() {
  attendre_texte "Identification" "pas de dialogue de connexion"
  dialogue=$(attendre_fenetre '^Identification$' 20)
  [ -n "$dialogue" ] || echec "pas de dialogue de connexion"
  xdotool windowfocus --sync "$dialogue"
  saisir admin
  champ_suivant admin
  saisir admin
  xdotool key Return
}
# The pages stay locked until the server has answered the login, which takes seconds under load. The lock screen
# is in the accessibility tree even while hidden (its text alone proves nothing): it shows while "Se connecter" has
# a place on the screen. Waits until it has none and no login dialog shows (40 rounds at most, each with a read of the
# tree counted, so a minute or more under load; code 0 once the pages are open).
attendre_deverrouillage() {
  essais_verrou=0
  while "$lecture" --position "Se connecter" >/dev/null 2>&1 ||
    xdotool search --all --onlyvisible --pid "$pid_console" --name '^Identification$' >/dev/null 2>&1; do
    essais_verrou=$((essais_verrou + 1))
    [ "$essais_verrou" -ge 40 ] && return 1
    sleep 0.5
  done
  return 0
}
se_loguer_session
# The banner names the scenario's base once the connection is up.
attendre_texte "/srv/orq/Bases/College.orq" "la session n'a pas été ouverte"
# A login whose typing was lost leaves the pages locked after the server's answer: the user asks for the login
# again, once, with "Se connecter" (still shown: a click on a lock screen gone meanwhile would open no dialog).
if ! attendre_deverrouillage; then
  if ! xdotool search --all --onlyvisible --pid "$pid_console" --name '^Identification$' >/dev/null 2>&1; then
    position=$("$lecture" --position "Se connecter" 2>/dev/null)
    # shellcheck disable=SC2086
    [ -n "$position" ] && xdotool mousemove $position click 1
  fi
  se_loguer_session
  attendre_deverrouillage || { "$capture" "$dossier/session-verrouillee.png"; echec "la session n'a pas été ouverte : les pages restent verrouillées"; }
fi
# The main window gets the keyboard back, as a user's window system gives it once the login dialog has closed (this
# one has no window manager): the dialogs it opens next are then active and take the typing.
fenetre_session=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' 2>/dev/null | head -n 1)
if [ -n "$fenetre_session" ]; then xdotool windowfocus --sync "$fenetre_session" 2>/dev/null || true; fi
