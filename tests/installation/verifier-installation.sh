#!/bin/sh
# Installe le projet dans un dossier temporaire et vérifie que chaque fichier attendu y est.
set -eu
construction="$1"
cible=$(mktemp -d)
trap 'rm -rf "$cible"' EXIT
cmake --install "$construction" --prefix "$cible" >/dev/null
for f in bin/ormelune bin/ormelune-sim share/applications/ormelune.desktop share/mime/packages/ormelune.xml \
         share/icons/hicolor/48x48/apps/ormelune.png share/ormelune/exemples/petite-ville.orw \
         share/ormelune/exemples/grande-ville.orw share/ormelune/exemples/ville-transports.orw; do
    [ -e "$cible/$f" ] || { echo "absent après installation : $f"; exit 1; }
done
# Les exemples installés sont en lecture seule.
[ "$(stat -c %a "$cible/share/ormelune/exemples/petite-ville.orw")" = 444 ] || { echo "exemple modifiable"; exit 1; }
grep -q '^MimeType=application/x-ormelune;$' "$cible/share/applications/ormelune.desktop"
grep -q 'pattern="\*.orw"' "$cible/share/mime/packages/ormelune.xml"
"$cible/bin/ormelune-sim" verifier "$cible/share/ormelune/exemples/petite-ville.orw" >/dev/null
