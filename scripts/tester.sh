#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/dependances.sh"
"$racine/scripts/construire.sh" -DORQ_TESTS=ON
cd "$racine/build"
# The clang tree of the fuzz targets is built here with every core, so that their short runs start with the other
# tests; the test fuzz.construction then only writes the seeds.
if ctest -N -R '^fuzz\.construction$' | grep -q 'fuzz\.construction'; then
  ORQ_FUZZ_TACHES=$(nproc) "$racine/scripts/fuzz.sh" construire "$racine/build/fuzz"
fi
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# The tests that share objects between threads, again under ThreadSanitizer (only their libraries are built).
"$racine/scripts/tester-tsan.sh"
