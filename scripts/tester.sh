#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/dependances.sh"
"$racine/scripts/construire.sh" -DORQ_TESTS=ON
cd "$racine/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# The tests that share objects between threads, again under ThreadSanitizer (only their libraries are built).
"$racine/scripts/tester-tsan.sh"
