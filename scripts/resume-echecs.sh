#!/usr/bin/env bash
# Prints, for each test CTest's last run saw fail, the lines of its output that say what failed (the walks' and smoke
# scripts' "ÉCHEC" and the console's windows they saw then, GoogleTest's failures, a sanitizer's report), at most 30
# per test; when none is recognised, the test's time (a test stopped at its timeout prints nothing of its own).
#
#   scripts/resume-echecs.sh DOSSIER   (DOSSIER: a build tree's Testing/Temporary)
set -euo pipefail
dossier=$1
echecs=$dossier/LastTestsFailed.log
journal=$dossier/LastTest.log
[ -s "$echecs" ] && [ -f "$journal" ] || exit 0
echo "Essais en échec, ce qu'ils disent :"
# LastTest.log gives each test's output between "N/M Test: NAME" and '"NAME" end time: …' (a test passed or failed
# by a pattern of its output ends with its reason, not with "Test Passed." or "Test Failed.").
awk -v liste="$echecs" '
  BEGIN { while ((getline ligne < liste) > 0) { sub(/^[0-9]+:/, "", ligne); echoue[ligne] = 1 } }
  /^[0-9]+\/[0-9]+ Test: / { nom = $3; n = 0; delete lignes; next }
  nom != "" && !/^Command: / && /ÉCHEC|file PDF :|fenêtre montrée :|lu dans la fenêtre active :|le focus est sur |Failure$|\[  FAILED  \]|ERROR: (Address|Thread|Leak)Sanitizer|runtime error:|Exception:|regular expression not found/ {
    if (n < 30) lignes[++n] = substr($0, 1, 600)
  }
  nom != "" && /^Test time = / { duree = $0 }
  nom != "" && index($0, "\"" nom "\" end time: ") == 1 {
    if (nom in echoue) {
      print "== " nom
      for (i = 1; i <= n; i++) print "   " lignes[i]
      if (n == 0) print "   (rien de reconnu, " duree " ; la sortie entière est plus haut)"
      delete echoue[nom]
    }
    nom = ""
  }
  END { for (reste in echoue) print "== " reste " (sortie absente du journal)" }
' "$journal"
