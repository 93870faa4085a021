#!/bin/sh
# Reconstruit ormelune-sim puis régénère les réseaux d'exemple dans examples/.
# ORMELUNE_CONSTRUCTION désigne un dossier de construction existant à réutiliser.
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${ORMELUNE_CONSTRUCTION:-"$racine/build-exemples"}
if [ ! -f "$construction/CMakeCache.txt" ]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DORMELUNE_TESTS=OFF -DORMELUNE_BENCH=OFF >/dev/null
fi
cmake --build "$construction" --target ormelune-sim
"$construction/ormelune-sim" exemples "$racine/examples"
