#!/usr/bin/env bash
# Mesures de la page web, côte à côte avec le tour natif, dans la même séance : le tour de la
# grande ville d'ormelune_bench, puis les mesures de la page dans chromium (bench/web/mesurer.mjs).
# La page est servie sur 127.0.0.1 par un serveur que ce script démarre et arrête par son numéro.
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$racine"
site="$(scripts/construire-web.sh | tail -n 1)"
nice cmake --build build --target ormelune_bench
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-fund --no-audit --loglevel=error)

port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >/dev/null 2>&1 &
serveur=$!
trap 'kill "$serveur" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

# Le tour natif, en temps du processeur (us_par_tour) et en temps écoulé (Time, pour une partie
# de 1364 tours) : le travailleur ne se mesure qu'en temps écoulé, que la charge de la machine allonge.
build/bench/ormelune_bench --benchmark_filter=tour_grande_ville --benchmark_counters_tabular=true
ORMELUNE_WEB_URL="http://127.0.0.1:$port/" node bench/web/mesurer.mjs
