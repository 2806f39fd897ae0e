# Sourced by the test scripts: `etape NAME command...` runs one step of the test command. With ORQ_MESURE_ETAPES
# naming a file, it appends to it a line "name<TAB>wall seconds<TAB>CPU seconds (user+system)<TAB>status", which
# scripts/mesurer-ci.sh turns into its table. The command is run as a program of its own (a script, ctest, env…),
# so that `set -e` keeps applying inside it.

# The CPU seconds used so far by the finished children of this shell (user + system), in _cpu. `times` runs in
# this shell itself: in a command substitution it would count the children of the subshell.
_cpu_enfants() {
  local fichier
  fichier=$(mktemp)
  times >"$fichier"
  _cpu=$(awk 'NR == 2 {
    s = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
    printf "%.1f", s }' "$fichier")
  rm -f "$fichier"
}

etape() {
  local nom=$1
  shift
  if [ -z "${ORQ_MESURE_ETAPES:-}" ]; then
    "$@"
    return
  fi
  local debut cpu statut=0
  debut=$(date +%s.%N)
  _cpu_enfants
  cpu=$_cpu
  "$@" || statut=$?
  _cpu_enfants
  printf '%s\t%s\t%s\t%s\n' "$nom" "$(awk -v d="$debut" -v f="$(date +%s.%N)" 'BEGIN { printf "%.0f", f - d }')" \
    "$(awk -v a="$cpu" -v b="$_cpu" 'BEGIN { printf "%.0f", b - a }')" "$statut" >>"$ORQ_MESURE_ETAPES"
  return $statut
}
