#!/usr/bin/env bash
# Les pièces de la fenêtre ne dépendent que vers le bas : chaque fichier de src/ui/PIECE n'inclut
# que des en-têtes des pièces que la table permet à la sienne (docs/pieces.md en dit le pourquoi).
# Une pièce absente de la table est refusée : une nouvelle pièce dit d'abord ce qu'elle peut utiliser.
# Usage : verifier-pieces.sh SOURCES
set -euo pipefail
ui="$1/src/ui"

declare -A permises=(
  [services]="services"
  [aide]="aide services"
  [images]="images services"
  [fenetre]="fenetre dialogs windows images aide services"
  [dialogs]="fenetre dialogs windows images aide services"
  [windows]="fenetre dialogs windows images aide services"
  [application]="application fenetre dialogs windows images aide services"
)

fautes=0
for dossier in "$ui"/*/; do
  piece="$(basename "$dossier")"
  if [[ -z "${permises[$piece]+x}" ]]; then
    echo "src/ui/$piece : pièce inconnue, à ajouter à la table de $0 et à docs/pieces.md"
    fautes=1
    continue
  fi
  while IFS=: read -r fichier ligne texte; do
    cible="$(sed -E 's/.*#include "ui\/([^/"]+)\/.*/\1/' <<<"$texte")"
    if [[ " ${permises[$piece]} " != *" $cible "* ]]; then
      echo "${fichier#"$1"/}:$ligne : src/ui/$piece n'utilise pas src/ui/$cible (${texte})"
      fautes=1
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.hpp' '^\s*#\s*include "ui/' "$dossier" || true)
done
exit "$fautes"
