#!/usr/bin/env bash
# Construit la page web d'Ormelune et la sert sur 127.0.0.1 jusqu'à Ctrl+C :
#   scripts/lancer-web.sh [PORT]        (8080 par défaut)
# Le dossier servi, build-web/site, est statique : il se dépose tel quel sur un hébergeur de fichiers.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
port="${1:-8080}"
scripts/installer-dependances.sh
site="$(scripts/construire-web.sh | tail -n 1)"
echo "Ormelune dans le navigateur : http://127.0.0.1:$port/"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
