#!/usr/bin/env bash
# Takes a line (or a range of lines) of the program out, rebuilds, runs the tests that should pin it and says
# whether they failed, as they must: a test proves a behaviour only if it fails without the line that does it.
# The file is put back as it was whatever happens (end, error, Ctrl-C), and the target built again from it.
#
# Usage: scripts/eprouver-ligne.sh [-C DOSSIER_BUILD] -t CIBLE FICHIER LIGNE[-FIN] (-g FILTRE_GTEST | -R REGEX_CTEST)
#   -t CIBLE  the target to rebuild (a test executable, e.g. TestsServeursAdministres)
#   -g FILTRE runs that executable with --gtest_filter=FILTRE
#   -R REGEX  runs ctest -R REGEX instead
#   -C        the build folder (default: build)
# Exit: 0 the tests failed without the line; 1 they still pass; 2 the program does not build without it (take out a
# whole statement); 3 bad use.
set -u
dossier=build cible= gtest= ctest=
positions=()
# Options before or after the file and its lines.
while [[ $# -gt 0 ]]; do
  case $1 in
    -C) dossier=${2-}; shift 2 || exit 3 ;;
    -t) cible=${2-}; shift 2 || exit 3 ;;
    -g) gtest=${2-}; shift 2 || exit 3 ;;
    -R) ctest=${2-}; shift 2 || exit 3 ;;
    -*) exit 3 ;;
    *) positions+=("$1"); shift ;;
  esac
done
set -- "${positions[@]}"
if [[ $# -ne 2 || -z $cible || ( -z $gtest && -z $ctest ) ]]; then
  sed -n '5,13s/^# \{0,1\}//p' "$0" >&2
  exit 3
fi
fichier=$1 lignes=$2
debut=${lignes%-*} fin=${lignes#*-}
if [[ ! -f $fichier || ! $debut =~ ^[0-9]+$ || ! $fin =~ ^[0-9]+$ || $fin -lt $debut ]]; then
  echo "eprouver-ligne : $fichier ou $lignes illisible" >&2
  exit 3
fi

copie=$(mktemp "${TMPDIR:-/tmp}/eprouver-ligne.XXXXXX")
cp -p "$fichier" "$copie"
remettre() {
  # Content back, a fresh time, and the target built again: nothing keeps the altered object.
  cat "$copie" >"$fichier" && rm -f "$copie"
  touch "$fichier"
  cmake --build "$dossier" -j4 --target "$cible" >/dev/null 2>&1 || echo "eprouver-ligne : $cible ne se reconstruit pas" >&2
}
trap remettre EXIT
trap 'exit 130' INT TERM

echo "Retiré de $fichier :"
sed -n "${debut},${fin}p" "$fichier" | sed 's/^/  - /'
sed -i "${debut},${fin}s|^|// |" "$fichier"

if ! cmake --build "$dossier" -j4 --target "$cible" >"$copie.construction" 2>&1; then
  tail -20 "$copie.construction"
  rm -f "$copie.construction"
  echo "RÉSULTAT : le programme ne se construit pas sans ces lignes ; retirez une instruction entière"
  exit 2
fi
rm -f "$copie.construction"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [[ -n $gtest ]]; then
  executable=$(find "$dossier" -name "$cible" -type f -perm -u+x -print -quit)
  [[ -n $executable ]] || { echo "eprouver-ligne : $cible introuvable dans $dossier" >&2; exit 3; }
  "$executable" --gtest_filter="$gtest" 2>&1 | grep -E '^\[  (FAILED|PASSED) |^\[==========\]|Failure' | head -40
  statut=${PIPESTATUS[0]}
else
  ctest --test-dir "$dossier" -R "$ctest" --output-on-failure 2>&1 | grep -E 'tests passed|Failed|\*\*\*' | head -40
  statut=${PIPESTATUS[0]}
fi
if [[ $statut -ne 0 ]]; then
  echo "RÉSULTAT : les essais échouent sans ces lignes, comme il le faut"
  exit 0
fi
echo "RÉSULTAT : les essais passent encore sans ces lignes ; renforcez-les"
exit 1
