#!/usr/bin/env bash
# Construit la page web dans build-web/site : le cœur en WebAssembly (emscripten de Debian), les
# images des cases écrites par la fenêtre (ormelune --planche, construit dans build/), et les
# fichiers de web/. Le dossier obtenu est statique : n'importe quel hébergeur de fichiers le sert.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"

# Les outils JavaScript d'emscripten cherchent acorn là où Debian range les modules de Node.js.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORMELUNE_TESTS=OFF -DORMELUNE_BENCH=OFF -DORMELUNE_FENETRE=OFF >/dev/null
nice cmake --build build-web/wasm --target ormelune-web

# Les images des cases : celles de la fenêtre, à chaque pas du zoom.
if [ ! -x build/ormelune ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
nice cmake --build build --target ormelune

site="$racine/build-web/site"
rm -rf "$site"
mkdir -p "$site/images" "$site/exemples"
QT_QPA_PLATFORM=offscreen build/ormelune --planche "$racine/build-web/planches" 1 >/dev/null
QT_QPA_PLATFORM=offscreen build/ormelune --planche "$racine/build-web/planches-2" 2 >/dev/null
cp build-web/planches/atlas-*.png "$site/images/"
for f in build-web/planches-2/atlas-*.png; do cp "$f" "$site/images/$(basename "${f%.png}")@2.png"; done
QT_QPA_PLATFORM=offscreen build/ormelune --icones "$racine/build-web/icones" >/dev/null
cp build-web/icones/hicolor/32x32/apps/ormelune.png "$site/icone.png"
cp build-web/wasm/src/web/ormelune-web.mjs build-web/wasm/src/web/ormelune-web.wasm "$site/"
cp examples/petite-ville.orw examples/ville-transports.orw examples/grande-ville.orw "$site/exemples/"
# L'aide de la fenêtre, les mêmes pages, rangées comme dans le programme (aide/, aide/images/).
mkdir -p "$site/aide/images"
cp src/ui/aide/pages/* "$site/aide/"
cp src/ui/aide/images/* "$site/aide/images/"
cp web/index.html web/style.css web/page.js web/grille.js web/travailleur.js "$site/"
echo "$site"
