#!/usr/bin/env bash
# Construit la page web et passe ses tests dans le chromium de Debian, sans tête. La page est
# servie sur 127.0.0.1 par un serveur de fichiers que ce script démarre et arrête par son numéro.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
scripts/installer-dependances.sh
site="$(scripts/construire-web.sh | tail -n 1)"
nice cmake --build build --target ormelune-sim

# Le pilote du navigateur, à la version du fichier de verrouillage, sans navigateur téléchargé.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-fund --no-audit --loglevel=error)

port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >/dev/null 2>&1 &
serveur=$!
trap 'kill "$serveur" 2>/dev/null || true' EXIT
# Le serveur répond avant que les tests commencent.
for _ in $(seq 50); do
  /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

cd web
ORMELUNE_WEB_URL="http://127.0.0.1:$port/" ORMELUNE_SIM="$racine/build/ormelune-sim" ORMELUNE_FENETRE="$racine/build/ormelune" \
  npx playwright test "$@"
