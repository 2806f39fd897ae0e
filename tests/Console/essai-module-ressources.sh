#!/bin/sh
# The console installed without its resource module, or with a damaged one, as a user sees it: an error box
# (read as a screen reader reads it) is its only window, and once it is closed the console ends normally, its error
# output saying that the installation is incorrect.
#
#   essai-module-ressources.sh CONSOLE LECTURE CAS
#
# CAS: "intact" (the installation as built: the console shows its server "Serveur inaccessible", as none listens),
# "mise-a-jour" (the language file names an update folder on 127.0.0.1 whose module says "Serveur injoignable"
# instead: the console fetches it at its start and shows that text),
# "absent" (no module beside the program), "corrompu" (the module cut short), "sans-langues" (no language
# file naming the module), "version" (a module of another version). Run under xvfb-run and dbus-run-session; the
# code 77 says that the session has no accessibility bus (the test is skipped).
console=$1
lecture=$2
cas=$3
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
message="Installation incorrecte : impossible de charger le module de ressources."
dossier=$(mktemp -d)
pid=
pid_http=

finir() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$pid_http" ] && kill "$pid_http" 2>/dev/null
  rm -rf "$dossier"
  exit "$1"
}

echec() {
  echo "ÉCHEC : $1"
  finir 1
}

# The program and what the build puts beside it, in a folder of its own (a hard link when the file system allows).
source=$(dirname "$console")
nom=$(basename "$console")
ln "$console" "$dossier/$nom" 2>/dev/null || cp "$console" "$dossier/$nom" || echec "copie du programme"
for fichier in "$nom.ressources" "$nom.ressources.version" "$nom.lng" "$nom.distrib" polices-orq.conf; do
  cp "$source/$fichier" "$dossier/" || echec "$fichier absent du dossier du programme"
done
attendu="Serveur inaccessible"
case "$cas" in
  intact) ;;
  mise-a-jour)
    attendu="Serveur injoignable"
    python3 "$racine/tests/Console/auxiliaires/dossier-mise-a-jour-module.py" "$source/$nom.ressources" \
      "Serveur inaccessible" "$attendu" >"$dossier/http.txt" &
    pid_http=$!
    essais=0
    until grep -q '^port ' "$dossier/http.txt"; do
      essais=$((essais + 1))
      [ "$essais" -ge 50 ] && echec "le dossier de mise à jour n'écoute pas"
      sleep 0.2
    done
    port=$(sed -n 's/^port //p' "$dossier/http.txt")
    printf '[Configuration]\r\nCheminMiseAJour=http://127.0.0.1:%s/\r\nMiseAJourHttpAutorisee=1\r\n' "$port" \
      >"$dossier/$nom.lng"
    cat "$source/$nom.lng" >>"$dossier/$nom.lng"
    ;;
  absent) rm "$dossier/$nom.ressources" ;;
  corrompu) head -c 100 "$source/$nom.ressources" >"$dossier/$nom.ressources" ;;
  sans-langues) rm "$dossier/$nom.lng" ;;
  version) echo "1.2.3" >"$dossier/$nom.ressources.version" ;;
  *) echec "cas inconnu : $cas" ;;
esac

# A runtime folder of its own: a console of another test of the machine does not count as a first copy.
export XDG_RUNTIME_DIR="$dossier/execution"
mkdir -m 700 "$XDG_RUNTIME_DIR"
HOME="$dossier" "$dossier/$nom" -AdminDistance -AdresseServeur 127.0.0.1 -PortServeur 49700 >"$dossier/sortie.txt" 2>&1 &
pid=$!
if [ "$cas" = intact ] || [ "$cas" = mise-a-jour ]; then
  "$lecture" "$attendu" 40000
  case $? in
    0) ;;
    2) finir 77 ;;
    *)
      # What the console said, and whether it still runs, tell a slow start from a failed one.
      kill -0 "$pid" 2>/dev/null || echo "(la console s'est arrêtée)"
      cat "$dossier/sortie.txt"
      echec "la console n'a pas démarré"
      ;;
  esac
  grep -qF "$message" "$dossier/sortie.txt" && echec "« $message » avec le module"
  [ "$cas" = intact ] || grep -qx "GET /$nom.ressources" "$dossier/http.txt" || echec "module non téléchargé"
  finir 0
fi
"$lecture" "Erreur - Administration Serveur ORQ" 90000
case $? in
  0) ;;
  2) finir 77 ;;
  *) echec "aucune boîte d'erreur" ;;
esac
# The box is the only window: closing it ends the console.
fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$fenetre" ] || echec "aucune fenêtre"
xdotool windowfocus --sync "$fenetre" key Escape
attente=0
while kill -0 "$pid" 2>/dev/null; do
  attente=$((attente + 1))
  [ "$attente" -ge 40 ] && echec "la console ne s'arrête pas une fois la boîte fermée"
  sleep 0.5
done
wait "$pid"
code=$?
pid=
cat "$dossier/sortie.txt"
echo "code de sortie : $code"
# A signal (code above 128) would be a crash.
[ "$code" -lt 128 ] || echec "la console s'est arrêtée sur un signal"
grep -qF "$message" "$dossier/sortie.txt" || echec "« $message » n'est pas dit"
finir 0
