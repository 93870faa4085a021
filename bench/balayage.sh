#!/usr/bin/env bash
# Mesure d'un balayage : 40 parties de la petite ville (40 graines) jouées l'une après l'autre
# (-j 1), puis sur tous les cœurs ; on garde le meilleur de trois essais de chaque, et le rapport.
# Usage : bench/balayage.sh [ORMELUNE_SIM]   (par défaut build/ormelune-sim)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
programme="${1:-$racine/build/ormelune-sim}"
reseau="$racine/examples/petite-ville.orw"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# Durée en secondes d'un balayage, le meilleur de trois.
mesurer() {
  local meilleur=""
  for _ in 1 2 3; do
    local debut fin duree
    debut=$(date +%s.%N)
    "$programme" balayer "$reseau" --graines 40 --sortie "$travail/etude" "$@" 2>/dev/null
    fin=$(date +%s.%N)
    duree=$(awk -v d="$debut" -v f="$fin" 'BEGIN { print f - d }')
    if [ -z "$meilleur" ] || awk -v a="$duree" -v b="$meilleur" 'BEGIN { exit !(a < b) }'; then meilleur=$duree; fi
  done
  echo "$meilleur"
}

coeurs=$(nproc)
sequentiel=$(mesurer -j 1)
parallele=$(mesurer)
printf "40 parties de la petite ville\n"
printf "  l'une après l'autre (-j 1) : %.2f s\n" "$sequentiel"
printf "  sur %d cœurs              : %.2f s\n" "$coeurs" "$parallele"
printf "  rapport                   : %.2f\n" "$(awk -v p="$parallele" -v s="$sequentiel" 'BEGIN { print p / s }')"
