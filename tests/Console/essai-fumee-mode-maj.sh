#!/bin/sh
# The update mode started with no remote server in its list: it ends at once, with code 0. With "-traces" its
# journal "MisesAJour.traces" tells the start; without it nothing at all is written of the journal, not even its
# folder.
#
#   essai-fumee-mode-maj.sh CONSOLE
#
# Run with QT_QPA_PLATFORM=offscreen: the update mode shows no window.
console=$1
racine=$(cd "$(dirname "$0")/../.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-} strict_string_checks=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:-} suppressions=$racine/scripts/fuites-bibliotheques.supp"
resultat=0

for traces in non oui; do
  dossier=$(mktemp -d)
  mkdir -m 700 "$dossier/execution"
  # Every folder of the program in this test's own: the journal can only be found here.
  export XDG_RUNTIME_DIR="$dossier/execution" XDG_CONFIG_HOME="$dossier/config" XDG_DATA_HOME="$dossier/donnees" \
    HOME="$dossier/maison" ORQ_RACINE_MACHINE="$dossier/machine"
  # No update service: a pipe nobody serves.
  export ORQ_TUBE_SERVICE_MAJ='\\.\pipe\OrqModeMajSansService'"$$" ORQ_UTILISATEUR_SERVICE_MAJ="$(id -u)"
  if [ "$traces" = oui ]; then
    timeout 60 "$console" -maj -traces >"$dossier/sortie.txt" 2>&1
  else
    timeout 60 "$console" -maj >"$dossier/sortie.txt" 2>&1
  fi
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "ÉCHEC : le mode mise à jour (traces : $traces) finit avec le code $code"
    cat "$dossier/sortie.txt"
    resultat=1
  fi
  journal=$(find "$dossier" -name 'MisesAJour.traces' | head -n 1)
  if [ "$traces" = oui ]; then
    if [ -z "$journal" ] || ! grep -q 'Lancement de la mise à jour de ' "$journal"; then
      echo "ÉCHEC : avec -traces, le journal ne dit pas le lancement"
      resultat=1
    fi
  elif [ -n "$(find "$dossier" -path '*TracesMaj*')" ]; then
    echo "ÉCHEC : sans -traces, le journal a été écrit"
    find "$dossier" -path '*TracesMaj*'
    resultat=1
  fi
  rm -rf "$dossier"
done
exit "$resultat"
