#!/bin/sh
# Installe le projet dans un dossier temporaire, vérifie que chaque fichier attendu y est, et que
# les programmes installés répondent à leur ligne de commande sans affichage graphique.
set -eu
construction="$1"
cible=$(mktemp -d)
trap 'rm -rf "$cible"' EXIT
cmake --install "$construction" --prefix "$cible" >/dev/null
for f in bin/ormelune bin/ormelune-sim share/applications/ormelune.desktop share/mime/packages/ormelune.xml \
         share/icons/hicolor/48x48/apps/ormelune.png share/ormelune/exemples/petite-ville.orw \
         share/ormelune/exemples/grande-ville.orw share/ormelune/exemples/ville-transports.orw \
         share/man/man1/ormelune.1.gz share/man/man1/ormelune-sim.1.gz \
         share/bash-completion/completions/ormelune-sim share/metainfo/org.ormelune.ormelune.metainfo.xml \
         share/doc/ormelune/copyright share/doc/ormelune/changelog.gz; do
    [ -e "$cible/$f" ] || { echo "absent après installation : $f"; exit 1; }
done
# Les exemples sont lisibles par tous ; le dossier où ils sont installés les protège de l'écriture.
[ "$(stat -c %a "$cible/share/ormelune/exemples/petite-ville.orw")" = 644 ] || { echo "exemple en $(stat -c %a "$cible/share/ormelune/exemples/petite-ville.orw")"; exit 1; }
grep -q '^MimeType=application/x-ormelune;$' "$cible/share/applications/ormelune.desktop"
grep -q 'pattern="\*.orw"' "$cible/share/mime/packages/ormelune.xml"
grep -q '<mediatype>application/x-ormelune</mediatype>' "$cible/share/metainfo/org.ormelune.ormelune.metainfo.xml"
grep -q '/usr/share/common-licenses/GPL-3' "$cible/share/doc/ormelune/copyright"
"$cible/bin/ormelune-sim" verifier "$cible/share/ormelune/exemples/petite-ville.orw" >/dev/null

# La ligne de commande d'ormelune, sans affichage : l'aide et la version sur la sortie standard
# au statut 0, un refus court sur la sortie d'erreur au statut 2.
lancer() {
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$cible/sortie" 2>"$cible/erreurs"
    statut=$?
    set -e
}
# attendre STATUT SORTIE ERREURS COMMANDE... : SORTIE et ERREURS sont des motifs, vides s'ils ne comptent pas.
attendre() {
    s="$1" o="$2" e="$3"
    shift 3
    lancer "$@"
    [ "$statut" = "$s" ] && { [ -z "$o" ] || grep -q "$o" "$cible/sortie"; } &&
        { [ -z "$e" ] || grep -q "$e" "$cible/erreurs"; } || {
        echo "« $* » : statut $statut (attendu $s)"; cat "$cible/sortie" "$cible/erreurs"; exit 1
    }
}
attendre 0 '^Usage : ormelune ' '' "$cible/bin/ormelune" --help
attendre 0 'GNU GPL version 3 ou ultérieure' '' "$cible/bin/ormelune" --version
attendre 0 'GNU GPL version 3 ou ultérieure' '' "$cible/bin/ormelune-sim" --version
attendre 2 '' '^Option inconnue : --inconnu$' "$cible/bin/ormelune" --inconnu
attendre 1 '' 'Aucun affichage graphique' "$cible/bin/ormelune" "$cible/share/ormelune/exemples/petite-ville.orw"
[ ! -s "$cible/sortie" ] || { echo "ormelune sans affichage écrit sur sa sortie standard"; exit 1; }
