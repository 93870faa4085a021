#!/usr/bin/env bash
# Construit Ormelune et ouvre sa fenêtre sur une copie d'un réseau d'exemple (par défaut la petite
# ville) ; sans affichage graphique, le dit et lance la simulation sans fenêtre.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
scripts/installer-dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ormelune ormelune-sim
reseau="${1:-examples/petite-ville.orw}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Aucun affichage graphique n'est disponible : la fenêtre d'Ormelune ne peut pas s'ouvrir."
    echo "Simulation sans fenêtre de $reseau :"
    echo
    exec build/ormelune-sim simuler "$reseau"
fi
# Une partie enregistre le réseau avant de commencer : la fenêtre travaille sur une copie, les
# exemples du dépôt restent intacts.
mkdir -p build/reseaux
copie="build/reseaux/$(basename "$reseau")"
[ -e "$copie" ] || cp "$reseau" "$copie"
chmod u+w "$copie"
exec build/ormelune "$copie"
