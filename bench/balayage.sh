#!/usr/bin/env bash
# Mesure d'un balayage : 40 parties de la petite ville (40 graines) jouées l'une après l'autre
# (-j 1), puis sur tous les cœurs. Les deux mesures alternent, cinq fois, et l'on garde la
# médiane de chacune : sur une machine partagée, la charge des autres pèse ainsi sur les deux.
# Usage : bench/balayage.sh [ORMELUNE_SIM]   (par défaut build/ormelune-sim)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
programme="${1:-$racine/build/ormelune-sim}"
reseau="$racine/examples/petite-ville.orw"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# Durée en secondes d'un balayage des 40 parties.
mesurer() {
  local debut fin
  # Chaque mesure fonde sa propre étude : un dossier d'étude n'en reçoit jamais une autre.
  rm -rf "$travail/etude"
  debut=$(date +%s.%N)
  "$programme" balayer "$reseau" --graines 40 --sortie "$travail/etude" "$@" 2>/dev/null
  fin=$(date +%s.%N)
  awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.3f\n", f - d }'
}

mediane() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

sequentiels=()
paralleles=()
for _ in 1 2 3 4 5; do
  sequentiels+=("$(mesurer -j 1)")
  paralleles+=("$(mesurer)")
done
sequentiel=$(printf "%s\n" "${sequentiels[@]}" | mediane)
parallele=$(printf "%s\n" "${paralleles[@]}" | mediane)
printf "40 parties de la petite ville (médiane de 5)\n"
printf "  l'une après l'autre (-j 1) : %.2f s   (%s)\n" "$sequentiel" "${sequentiels[*]}"
printf "  sur %d cœurs              : %.2f s   (%s)\n" "$(nproc)" "$parallele" "${paralleles[*]}"
printf "  rapport                   : %.2f\n" "$(awk -v p="$parallele" -v s="$sequentiel" 'BEGIN { print p / s }')"
