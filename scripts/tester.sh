#!/usr/bin/env bash
# Construit Ormelune dans build/ et passe tous les tests.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
scripts/installer-dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j 2

# La page web, dans le chromium de Debian (scripts/tester-web.sh).
scripts/tester-web.sh
