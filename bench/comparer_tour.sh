#!/usr/bin/env bash
# Le tour de la grande ville mesuré côte à côte sur deux commits : chacun est construit à part
# (sans la fenêtre ni les tests), puis leurs mesures alternent, cinq fois, et l'on garde la
# médiane de chacune : sur une machine partagée, la charge des autres pèse ainsi sur les deux.
# Mesures : le temps processeur d'un tour (tour_grande_ville, moyenne sur une partie entière), la
# préparation (preparation_grande_ville) et la mémoire au plus haut d'une partie d'un seul tour.
# Usage : bench/comparer_tour.sh [AVANT [APRES]]
#   par défaut AVANT est le commit de main d'où part la branche (même après une fusion de main
#   dans la branche), APRES le commit courant (HEAD).
# Les deux constructions restent dans build-comparer/ (COMPARER_DOSSIER pour un autre dossier) :
# aux mêmes chemins, ccache les retrouve d'une comparaison à l'autre.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
# Le départ de la branche : le parent du plus ancien commit de sa première lignée absent de main.
depart() {
  local premier
  premier="$(git -C "$racine" rev-list --first-parent HEAD --not main | tail -n 1)"
  if [ -n "$premier" ]; then git -C "$racine" rev-parse "$premier^1"; else git -C "$racine" rev-parse HEAD; fi
}
avant="$(git -C "$racine" rev-parse --verify "${1:-$(depart)}^{commit}")"
apres="$(git -C "$racine" rev-parse --verify "${2:-HEAD}^{commit}")"
dossier="${COMPARER_DOSSIER:-$racine/build-comparer}"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
reseau="$racine/examples/grande-ville.orw"

construire() {
  local nom=$1 commit=$2
  rm -rf "$dossier/$nom/src"
  mkdir -p "$dossier/$nom/src"
  git -C "$racine" archive "$commit" | tar -x -C "$dossier/$nom/src"
  cmake -S "$dossier/$nom/src" -B "$dossier/$nom/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORMELUNE_FENETRE=OFF -DORMELUNE_TESTS=OFF -DORMELUNE_BENCH=ON >/dev/null
  cmake --build "$dossier/$nom/build" --target ormelune_bench ormelune-sim >/dev/null
}

# Microsecondes de processeur par tour, puis millisecondes de préparation.
mesurer() {
  "$dossier/$1/build/bench/ormelune_bench" --benchmark_filter='^(tour|preparation)_grande_ville' 2>/dev/null |
    awk '/^preparation_grande_ville/ { p = $4 }
         /^tour_grande_ville/ {
           for (i = 1; i <= NF; i++) if ($i ~ /^us_par_tour=/) {
             v = substr($i, 13); u = v; sub(/^[0-9.]+/, "", u); v += 0
             t = u ~ /^m/ ? v * 1000 : (u ~ /^n/ ? v / 1000 : v)
           }
         }
         END { print t, p }'
}

# Mémoire résidente au plus haut (Kio) d'une partie d'un seul tour : la préparation l'emporte.
memoire() {
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' \
    "$dossier/$1/build/ormelune-sim" simuler "$reseau" --tours 1
}

mediane() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "construction de $avant (avant) et de $apres (après)..."
construire avant "$avant"
construire apres "$apres"

for nom in avant apres; do : >"$travail/$nom.tours"; : >"$travail/$nom.preparations"; done
for _ in 1 2 3 4 5; do
  for nom in avant apres; do
    read -r tour preparation < <(mesurer $nom)
    echo "$tour" >>"$travail/$nom.tours"
    echo "$preparation" >>"$travail/$nom.preparations"
  done
done

printf "Tour de la grande ville (µs de processeur, médiane de 5 ; charge : %s)\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
for nom in avant apres; do
  printf "  %-5s : %8.2f µs   (%s)\n" "$nom" "$(mediane <"$travail/$nom.tours")" "$(paste -sd' ' "$travail/$nom.tours")"
done
printf "  rapport après / avant : %.3f\n" \
  "$(awk -v a="$(mediane <"$travail/avant.tours")" -v b="$(mediane <"$travail/apres.tours")" 'BEGIN { print b / a }')"
printf "Préparation (ms de processeur, médiane de 5)\n"
for nom in avant apres; do printf "  %-5s : %8.2f ms\n" "$nom" "$(mediane <"$travail/$nom.preparations")"; done
printf "Mémoire au plus haut d'une partie d'un tour (Mio)\n"
for nom in avant apres; do printf "  %-5s : %8.1f Mio\n" "$nom" "$(awk -v k="$(memoire $nom)" 'BEGIN { print k / 1024 }')"; done
