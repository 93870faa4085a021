#!/usr/bin/env bash
# Construit le lecteur de réseaux sous libFuzzer dans build-fuzz/ et le fait tourner DUREE secondes.
# Le corpus et les trouvailles restent dans fuzz/corpus-travail/, hors du dépôt.
set -euo pipefail
duree="${1:?Usage : scripts/fuzz-lecteur.sh DUREE_EN_SECONDES}"
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORMELUNE_FUZZ=ON -DORMELUNE_TESTS=OFF -DORMELUNE_BENCH=OFF
cmake --build build-fuzz --target fuzz_lecteur graines_lecteur
corpus=fuzz/corpus-travail/corpus
trouvailles=fuzz/corpus-travail/trouvailles
mkdir -p "$corpus" "$trouvailles"
build-fuzz/fuzz/graines_lecteur "$corpus"
# Un fichier complet fait environ 290 000 octets ; une allocation de plus de 256 Mo compte comme une faute.
build-fuzz/fuzz/fuzz_lecteur "$corpus" -max_total_time="$duree" -max_len=300000 -malloc_limit_mb=256 \
  -rss_limit_mb=2048 -artifact_prefix="$trouvailles/" -print_final_stats=1
