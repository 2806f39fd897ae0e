#!/bin/sh
# The console against a server of its own, as a user sees it: the window names the server given on the command
# line and its banner says the state the server gives (with its connected users' page), follows it when the server goes and comes back, and the
# console ends at once on the stop request. The texts are read as a screen reader reads them; the user's typing and
# clicks go through xdotool.
#
#   essai-fumee-serveur.sh CONSOLE ARRET LECTURE GENRE ETAT [SERVEUR [SCENARIO [BASE]]]
#
# GENRE: "essai" (the Orq test server SERVEUR, with its scenario if given; ETAT is the banner's state while it runs;
# with "Serveur arrêté" it is then killed and started again, and with a BASE its user logs in again) or "muet"
# (SERVEUR is a listener that never answers: the console is stopped while it tries to connect) or "local" (the console in local mode, on a machine folder of its
# own, offers to add a server; the test server SERVEUR then starts on a pipe, declares itself in the console's
# list and signals its start: the console shows its banner in state ETAT and its connected users' page)
# or "service" (as "local", with SCENARIO's server; the console asks systemctl, found on the PATH, and a systemctl of the
# test's own comes first there, answering for the units of a folder of the test: a file named after a unit holds its
# state, no file no such unit. Once the console shows the server, the server stops: its banner offers "Démarrer le
# service système du serveur" while its unit is installed and stopped, and "Installer le service système du serveur"
# once its unit is missing and the server has come and gone again).
# The servers of genres "essai" with a BASE and "local" ask for a login, which the user types in the console's dialog.
# BASE: the base the scenario's server has loaded; once logged in, the user sees it named in the banner and the
# backups page shows its settings, which the console reads in its user session.
# With ORQ_FUMEE_DELAI_SANS_LOGIN (milliseconds), the server closes a connection that has not logged in after that
# delay: the user types the login and the password, then validates them only once the banner says the server went
# ("Serveur inaccessible"), at the moment the console connects again; the session opens all the same, with no box,
# and the console then ends at once on SIGTERM.
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
genre=$4
etat=$5
serveur=$6
scenario=$7
base=$8
racine=$(cd "$(dirname "$0")/../.." && pwd)
. "$racine/tests/Console/fumee-affichage.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dossier=$(mktemp -d)
# A runtime and configuration folder of its own: a console of another test on this machine does not count as a
# running copy, nor shares its settings.
mkdir -m 700 "$dossier/execution"
export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config"
pid_serveur=
pid_console=
delai_sans_login=${ORQ_FUMEE_DELAI_SANS_LOGIN:-}
options_serveur=
[ -n "$delai_sans_login" ] && options_serveur="--delai-sans-login $delai_sans_login"

finir() {
  [ -n "$pid_console" ] && kill "$pid_console" 2>/dev/null
  [ -n "$pid_serveur" ] && kill "$pid_serveur" 2>/dev/null
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  finir 1
}
. "$racine/tests/Console/fumee-saisie.sh"

# Starts the server on the port given (0: any free one) and sets port once it listens.
demarrer_serveur() {
  : >"$dossier/serveur.txt"
  if [ "$genre" = muet ]; then
    python3 "$serveur" "$1" >"$dossier/serveur.txt" &
  elif [ -n "$scenario" ]; then
    "$serveur" --tcp "$1" --scenario "$scenario" $options_serveur >"$dossier/serveur.txt" &
  else
    "$serveur" --tcp "$1" $options_serveur >"$dossier/serveur.txt" &
  fi
  pid_serveur=$!
  essais=0
  until grep -q '^port ' "$dossier/serveur.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 100 ] && echec "le serveur n'écoute pas"
    sleep 0.2
  done
  port=$(sed -n 's/^port //p' "$dossier/serveur.txt")
}

# Waits until the window shows that text (40 s at most: the accessibility bus is slow under load).
attendre_texte() {
  "$lecture" "$1" 40000
  case $? in
    0) ;;
    2) echo "pas de bus d'accessibilité : essai ignoré"; finir 77 ;;
    *) echec "« $1 » n'est pas affiché" ;;
  esac
}

# Gives the focus to the console's login dialog once it shows that text; else fails with that message.
focaliser_connexion() {
  attendre_texte "$1"
  dialogue=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null |
    head -n 1)
  [ -n "$dialogue" ] || echec "$2"
  xdotool windowfocus --sync "$dialogue"
}

# The login dialog the server asks for: its user (the test server's default one) types the login and the password.
se_loguer() {
  focaliser_connexion "Identification" "pas de dialogue de connexion"
  saisir admin
  champ_suivant admin
  saisir admin
  xdotool key Return
}

# The login typed slowly: validated once the server has closed the connection that waited for it (the banner says
# so while the console connects again); no box may come, the session opens over the new connection.
se_loguer_lentement() {
  focaliser_connexion "Identification" "pas de dialogue de connexion"
  ouvert=$(date +%s%N)
  saisir admin
  champ_suivant admin
  saisir admin
  if [ "$genre" = local ]; then
    # A server of the machine that went shows "Serveur arrêté" as before: the delay itself is waited for, from the
    # dialog's opening (the connection's) to half a second past it, before the console connects again (4 s later).
    reste=$(( (ouvert / 1000000 + delai_sans_login + 500 - $(date +%s%N) / 1000000) ))
    [ "$reste" -gt 0 ] && sleep "$(printf '%d.%03d' $((reste / 1000)) $((reste % 1000)))"
  else
    attendre_texte "Serveur inaccessible"
  fi
  valider_connexion
}

# Presses Return in the login dialog until it takes it (three times at most). The console reconnects every 4 s
# from a moment of its own, so the server's close and the reconnection may fall together; while the reconnection's
# calls run, the console's windows are disabled and a key typed then is not kept (only a click is), as a user
# sees when they press again.
valider_connexion() {
  for essai_validation in 1 2 3; do
    xdotool windowfocus --sync "$dialogue"
    xdotool key Return
    essais_fermeture=0
    while xdotool search --all --onlyvisible --pid "$pid_console" --name '^Identification$' 2>/dev/null |
      grep -qx "$dialogue"; do
      essais_fermeture=$((essais_fermeture + 1))
      [ "$essais_fermeture" -ge 15 ] && break
      sleep 0.2
    done
    [ "$essais_fermeture" -lt 15 ] && return 0
  done
}

# The login asked again once the server is back: the dialog keeps the login typed before and waits for the
# password.
se_reloguer() {
  focaliser_connexion "Identification" "pas de dialogue de connexion au retour du serveur"
  saisir admin
  xdotool key Return
}

# Once logged in, what the session gives: the banner names the base, and its backups page shows its settings (the
# scenario's backup every 12 hours).
verifier_session() {
  attendre_texte "$base"
  fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
  [ -n "$fenetre" ] || echec "pas de fenêtre principale"
  # The tab "Sauvegardes et archives", second of the strip, at the window's design size.
  xdotool mousemove --window "$fenetre" 126 211 click 1
  attendre_texte "Sauvegarde automatique"
  attendre_texte "(soit 2 sauvegardes)"
}

# The console asked to stop: it ends within that many half-seconds (else fails with that message), with the code 0.
attendre_fin() {
  attente=0
  while kill -0 "$pid_console" 2>/dev/null; do
    attente=$((attente + 1))
    [ "$attente" -ge "$1" ] && echec "$2"
    sleep 0.5
  done
  wait "$pid_console"
  code=$?
  pid_console=
  echo "code de sortie : $code"
  [ "$code" -eq 0 ] || finir 1
  finir 0
}

# Waits until the banner says that state of the server, the one server of the command line (its tile has no name).
attendre_etat() {
  attendre_texte "$1"
}

if [ "$genre" = service ]; then
  unites="$dossier/unites"
  mkdir -p "$unites" "$dossier/bin"
  cat >"$dossier/bin/systemctl" <<FIN
#!/bin/sh
[ "\$1" = show ] || exit 0
unite=\${2%.service}
if [ -f "$unites/\$unite" ]; then
  printf 'LoadState=loaded\nActiveState=%s\nExecMainStatus=0\nStatusErrno=0\n' "\$(cat "$unites/\$unite")"
else
  printf 'LoadState=not-found\nActiveState=inactive\nExecMainStatus=0\nStatusErrno=0\n'
fi
FIN
  chmod +x "$dossier/bin/systemctl"
  export PATH="$dossier/bin:$PATH" ORQ_RACINE_MACHINE="$dossier/machine"
  attendre_affichage || finir 1
  lancer_console "$console" || echec "la console ne démarre pas"
  attendre_texte "Ajouter un serveur ..."
  liste=$(find "$ORQ_RACINE_MACHINE" -type d -path '*ADMINSERVEUR*' -name FR | head -n 1)
  [ -n "$liste" ] || echec "le dossier de la liste locale n'existe pas"
  tube='\\.\pipe\OrqFumeeService'"$$"
  # The unit the test server declares for itself, named after its pipe: installed and stopped, then missing.
  echo inactive >"$unites/orq-essai-OrqFumeeService$$"
  for attendu in "Démarrer le service système du serveur" "Installer le service système du serveur"; do
    ORQ_LISTE_SERVEURS_ESSAI="$liste/ListeServeursAdministrables.xml" \
      "$serveur" --tube "$tube" --scenario "$scenario" >"$dossier/serveur.txt" &
    pid_serveur=$!
    attendre_texte "$etat"
    kill "$pid_serveur"
    wait "$pid_serveur" 2>/dev/null
    pid_serveur=
    "$lecture" --visible "$attendu" 40000 >/dev/null || echec "« $attendu » n'est pas affiché"
    rm -f "$unites/orq-essai-OrqFumeeService$$"
  done
elif [ "$genre" = local ]; then
  export ORQ_RACINE_MACHINE="$dossier/machine" XDG_CONFIG_HOME="$dossier/config"
  attendre_affichage || finir 1
  lancer_console "$console" || echec "la console ne démarre pas"
  # No server yet: the command that adds one is offered, and the window says how to create one.
  attendre_texte "Ajouter un serveur ..."
  attendre_texte "Aucun serveur n'est encore installé sur ce poste : pour en créer un, choisissez « Ajouter un serveur » dans le menu « Fichier »."
  liste=$(find "$ORQ_RACINE_MACHINE" -type d -path '*ADMINSERVEUR*' -name FR | head -n 1)
  [ -n "$liste" ] || echec "le dossier de la liste locale n'existe pas"
  tube='\\.\pipe\OrqFumeeLocale'"$$"
  if [ -n "$scenario" ]; then
    ORQ_LISTE_SERVEURS_ESSAI="$liste/ListeServeursAdministrables.xml" \
      "$serveur" --tube "$tube" --scenario "$scenario" $options_serveur >"$dossier/serveur.txt" &
  else
    ORQ_LISTE_SERVEURS_ESSAI="$liste/ListeServeursAdministrables.xml" "$serveur" --tube "$tube" >"$dossier/serveur.txt" &
  fi
  pid_serveur=$!
  attendre_texte "$etat"
  # The server of the machine asks for a login too.
  if [ -n "$delai_sans_login" ]; then se_loguer_lentement; else se_loguer; fi
  attendre_texte "Liste des utilisateurs connectés"
  [ -n "$base" ] && verifier_session
else
  demarrer_serveur 0
  attendre_affichage || finir 1
  lancer_console "$console" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur "$port" ||
    echec "la console ne démarre pas"
  attendre_etat "$etat"
  if [ -n "$base" ]; then
    if [ -n "$delai_sans_login" ]; then se_loguer_lentement; else se_loguer; fi
    verifier_session
  fi
fi
if [ -n "$delai_sans_login" ]; then
  # No box came over the login: the session's page is the window the user sees.
  boite=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^(Erreur|Avertissement|Information)' | head -n 1)
  [ -z "$boite" ] || echec "une boîte s'est ouverte pendant le login : $(xdotool getwindowname "$boite")"
  # SIGTERM ends the console at once, as its own stop does.
  kill -TERM "$pid_console"
  attendre_fin 10 "la console ne s'arrête pas en 5 s sur SIGTERM"
fi
if [ "$genre" = essai ] && [ "$etat" = "Serveur arrêté" ] && [ -z "$delai_sans_login" ]; then
  # The server's first page: its connected users.
  [ -z "$base" ] && attendre_texte "Liste des utilisateurs connectés"
  kill "$pid_serveur"
  wait "$pid_serveur" 2>/dev/null
  attendre_etat "Serveur inaccessible"
  ancien=$port
  demarrer_serveur "$ancien"
  [ "$port" = "$ancien" ] || echec "le serveur n'a pas retrouvé son port"
  attendre_etat "Serveur arrêté"
  if [ -n "$base" ]; then
    # The new server knows nothing of the former login: it is asked again, and the session comes back.
    se_reloguer
    attendre_texte "$base"
  fi
fi
essais=0
until "$arret" "$console" >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && echec "demande d'arrêt non reçue"
  sleep 0.5
done
# Promptly: a connection under way must not hold the console.
attendre_fin 20 "la console ne s'arrête pas en 10 s"
