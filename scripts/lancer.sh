#!/usr/bin/env bash
# Construit Ormelune et lance une simulation sur un réseau d'exemple (par défaut la petite ville).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
scripts/installer-dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ormelune-sim
reseau="${1:-examples/petite-ville.orw}"
exec build/ormelune-sim simuler "$reseau"
