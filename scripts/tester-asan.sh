#!/usr/bin/env bash
# Builds into build-asan/ with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
"$racine/scripts/dependances.sh"
cd "$racine"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORQ_BENCH=OFF -DORQ_TESTS_FUZZ=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
