#!/usr/bin/env bash
# Le fuzzer du lecteur de réseaux pendant DUREE secondes (voir scripts/fuzz.sh).
set -euo pipefail
exec "$(dirname "$0")/fuzz.sh" lecteur "${1:?Usage : scripts/fuzz-lecteur.sh DUREE_EN_SECONDES}"
