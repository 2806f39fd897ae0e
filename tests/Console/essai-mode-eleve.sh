#!/bin/sh
# The elevated mode given a line that is no record: it says "Paramètre incorrect" and ends with a non-zero code.
programme="$1"
sortie=$(printf 'CAW3;pas un enregistrement\n' | QT_QPA_PLATFORM=offscreen "$programme" CONFIG_ADMIN_WINDOWS 2>&1)
code=$?
echo "$sortie"
[ "$code" -ne 0 ] || { echo "code de sortie nul"; exit 1; }
echo "$sortie" | grep -q "Paramètre incorrect" || { echo "message absent"; exit 1; }
