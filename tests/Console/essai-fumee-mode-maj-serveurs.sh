#!/bin/sh
# The update mode against two test servers of the console's line, at 2025.0.3 and 2025.0.5, with the substitute
# update service and its HTTPS download folder (a signed catalogue and signed packages that the test makes with
# openssl): the mode reads both servers' versions, keeps 2025.0.5, and the service downloads, checks and installs
# that package. Its journal "MisesAJour.traces" tells each answer and the best version.
#
#   essai-fumee-mode-maj-serveurs.sh CONSOLE SERVEUR SERVICE
#
# Run with QT_QPA_PLATFORM=offscreen: the update mode shows no window.
console=$1
serveur=$2
service=$3
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
travail=$(mktemp -d)
versions="2025.0.3 2025.0.5"
pid_https=
pid_service=
pid_serveurs=
trap 'kill $pid_https $pid_service $pid_serveurs 2>/dev/null; rm -rf "$travail"' EXIT
echec() {
  echo "ÉCHEC : $1"
  for f in service.txt sortie.txt; do [ -f "$travail/$f" ] && { echo "--- $f"; cat "$travail/$f"; }; done
  [ -n "$journal" ] && { echo "--- journal"; cat "$journal"; }
  exit 1
}
mkdir -m 700 "$travail/execution"
# Every folder of the program in this test's own; the substitute on a pipe of this test's own.
export XDG_RUNTIME_DIR="$travail/execution" XDG_CONFIG_HOME="$travail/config" XDG_DATA_HOME="$travail/donnees" \
  HOME="$travail/maison" ORQ_RACINE_MACHINE="$travail/machine" \
  ORQ_TUBE_SERVICE_MAJ='\\.\pipe\OrqFumeeModeMaj'"$$" ORQ_UTILISATEUR_SERVICE_MAJ="$(id -u)"
. "$(dirname "$0")/fumee-depot-maj.sh"

# The two servers, each scripted with its version.
serveurs=
for version in 2025.0.3 2025.0.5; do
  printf '{"version": "%s"}\n' "$version" >"$travail/scenario-$version.json"
  : >"$travail/serveur-$version.txt"
  "$serveur" --tcp 0 --scenario "$travail/scenario-$version.json" >"$travail/serveur-$version.txt" 2>&1 &
  pid_serveurs="$pid_serveurs $!"
  essais=0
  until grep -q '^port ' "$travail/serveur-$version.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 100 ] && echec "le serveur $version n'écoute pas"
    sleep 0.2
  done
  port=$(sed -n 's/^port //p' "$travail/serveur-$version.txt")
  serveurs="$serveurs<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>$port</PORTTCP><NOM>Serveur $version</NOM><DESCRIPTION>essai</DESCRIPTION><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR>"
done

# A first run with no server tells where the program keeps its data: the list of the remote servers goes there.
timeout 60 "$console" -maj -traces >"$travail/sortie.txt" 2>&1 || echec "le mode mise à jour sans serveur a échoué"
journal=$(find "$travail" -name 'MisesAJour.traces' | head -n 1)
[ -n "$journal" ] || echec "pas de journal MisesAJour.traces"
donnees=$(sed -n 's/.*Lancement de la mise à jour de .* dans le contexte "\(.*\)".*$/\1/p' "$journal" | head -n 1)
[ -n "$donnees" ] || echec "le journal ne dit pas le dossier des données"
mkdir -p "$donnees"
printf '<?xml version="1.0" encoding="UTF-8"?><ROOT><LISTESERVEURSADMINADISTANCE VERSION="1"><ACTIVE>true</ACTIVE><SERVEURS>%s</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>\n' \
  "$serveurs" >"$donnees/$(basename "$console").xcfg"
rm -f "$journal"

timeout 120 "$console" -maj -traces >"$travail/sortie.txt" 2>&1
code=$?
[ "$code" -eq 0 ] || echec "le mode mise à jour finit avec le code $code"
[ "$(grep -c 'Réception version 2025.0.[35]' "$journal")" -eq 2 ] || echec "le journal n'a pas les deux versions reçues"
grep -q 'Meilleure version 2025.0.5' "$journal" || echec "le journal ne dit pas la meilleure version 2025.0.5"
attendre_appel "InstallerVersion 2025.0.5"
attendre_appel "Installe "
cmp -s "$travail/installe/paquet-2025.0.5.bin" "$travail/depot/paquet-2025.0.5.bin" ||
  echec "le paquet installé n'est pas celui de 2025.0.5"
echo "mise à jour vers 2025.0.5 installée"
exit 0
