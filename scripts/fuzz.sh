#!/usr/bin/env bash
# Construit les cibles libFuzzer dans build-fuzz/ et fait tourner l'une d'elles DUREE secondes,
# au plus bas de la priorité : lecteur (lecture et réécriture d'un fichier) ou moteur (lecture,
# intégrité, validation, préparation et quelques centaines de tours).
# Le corpus et les trouvailles de chaque cible restent dans fuzz/corpus-travail/CIBLE/, hors du dépôt.
set -euo pipefail
usage="Usage : scripts/fuzz.sh lecteur|moteur DUREE_EN_SECONDES [OPTIONS_LIBFUZZER...]"
cible="${1:?$usage}"
duree="${2:?$usage}"
shift 2
case "$cible" in lecteur|moteur) ;; *) echo "$usage" >&2; exit 2 ;; esac
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORMELUNE_FUZZ=ON -DORMELUNE_TESTS=OFF -DORMELUNE_BENCH=OFF -DORMELUNE_FENETRE=OFF >/dev/null
nice -n 19 cmake --build build-fuzz --target "fuzz_$cible" graines_lecteur
travail="fuzz/corpus-travail/$cible"
corpus="$travail/corpus"
trouvailles="$travail/trouvailles"
mkdir -p "$corpus" "$trouvailles"
# Les graines : les petits réseaux des trois dispositions, et pour le moteur les exemples livrés,
# qui passent la validation et roulent.
build-fuzz/fuzz/graines_lecteur "$corpus"
[ "$cible" = moteur ] && cp examples/*.orw "$corpus/"
# Un fichier complet fait environ 290 000 octets ; une allocation de plus de 256 Mo compte comme une faute.
exec nice -n 19 "build-fuzz/fuzz/fuzz_$cible" "$corpus" -max_total_time="$duree" -max_len=300000 \
  -malloc_limit_mb=256 -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$trouvailles/" -print_final_stats=1 "$@"
