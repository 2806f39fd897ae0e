#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/dependances.sh"
"$racine/scripts/construire.sh"
exec "$racine/build/src/AdminServeurOrq/AdminServeurOrq" "$@"
