#!/bin/sh
# Fabrique le paquet Debian avec cpack et le fait relire par les outils d'une distribution :
# lintian, appstreamcli et desktop-file-validate, quand ils sont là, ne doivent signaler ni
# erreur ni avertissement. Vérifie aussi que les versions annoncées s'accordent et que
# « man ormelune-sim » montre la page installée.
set -eu
construction="$1"
source="$2"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec=0
refuse() { echo "$1"; echec=1; }

cpack --config "$construction/CPackConfig.cmake" -B "$travail/cpack" >"$travail/cpack.log" 2>&1 ||
    { cat "$travail/cpack.log"; echo "cpack a échoué"; exit 1; }
paquet=$(ls "$travail"/cpack/*.deb)
arbre="$travail/arbre"
dpkg-deb -x "$paquet" "$arbre"

# Une version, partout la même.
version=$(dpkg-deb -f "$paquet" Version)
[ "$(dpkg-parsechangelog -l "$source/paquet/changelog" -S Version)" = "$version" ] ||
    refuse "le journal paquet/changelog ne commence pas par la version $version"
grep -q "<release version=\"$version\"" "$arbre"/usr/share/metainfo/*.metainfo.xml ||
    refuse "les métadonnées AppStream ne donnent pas la version $version"
for programme in ormelune ormelune-sim; do
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$arbre/usr/bin/$programme" --version | head -n 1)" = \
      "$programme $version" ] || refuse "$programme --version n'annonce pas la version $version"
    grep -q "^\.TH .*\"Ormelune $version\"" "$source/paquet/man/$programme.1" ||
        refuse "la page de manuel de $programme n'est pas celle de la version $version"
done

# Les pages de manuel installées s'ouvrent par leur nom.
MANPATH="$arbre/usr/share/man" MANWIDTH=80 man -P cat ormelune-sim 2>&1 | grep -q "^ *ormelune-sim - " ||
    refuse "man ormelune-sim ne montre pas la page installée"
for page in ormelune ormelune-sim; do
    gzip -dc "$arbre/usr/share/man/man1/$page.1.gz" | cmp -s - "$source/paquet/man/$page.1" ||
        refuse "la page $page.1.gz installée n'est pas celle de paquet/man"
done

# Le module Python s'importe de sa place installée, avec le Python du système, et joue une partie.
if ls "$arbre"/usr/lib/python3/dist-packages/ormelune.*.so >/dev/null 2>&1; then
    PYTHONPATH="$arbre/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
        "import ormelune, sys; assert ormelune.Partie(sys.argv[1]).jouer_jusqu_a_la_fin() == 'terminée'" \
        "$arbre/usr/share/ormelune/exemples/petite-ville.orw" ||
        refuse "le module Python installé ne s'importe pas ou ne joue pas"
    [ -f "$arbre/usr/lib/python3/dist-packages/ormelune.pyi" ] || refuse "le fichier de types ormelune.pyi n'est pas installé"
fi

if command -v lintian >/dev/null; then
    racine=""
    [ "$(id -u)" -eq 0 ] && racine="--allow-root"
    lintian $racine --display-info --fail-on error,warning "$paquet" >"$travail/lintian.txt" 2>&1 ||
        { cat "$travail/lintian.txt"; refuse "lintian signale des erreurs ou des avertissements"; }
    # Une faute d'orthographe n'est qu'une information pour lintian : celle que les dérogations ne
    # nomment pas est refusée.
    ! grep -E '^I: .*(spelling-error-in-binary|typo-in-manual-page)' "$travail/lintian.txt" ||
        refuse "lintian trouve une faute d'orthographe que paquet/lintian-overrides ne nomme pas"
else
    echo "lintian absent : paquet non relu"
fi

if command -v appstreamcli >/dev/null; then
    for commande in "validate --no-net $arbre/usr/share/metainfo/org.ormelune.ormelune.metainfo.xml" \
                    "validate-tree --no-net $arbre"; do
        # shellcheck disable=SC2086
        appstreamcli $commande >"$travail/appstream.txt" 2>&1 && ! grep -qE '^[EW]:' "$travail/appstream.txt" ||
            { cat "$travail/appstream.txt"; refuse "appstreamcli $commande refuse les métadonnées"; }
    done
else
    echo "appstreamcli absent : métadonnées AppStream non relues"
fi

# L'entrée de bureau a une seule catégorie principale : le programme paraît dans un seul menu.
principales=$(sed -n 's/^Categories=//p' "$arbre/usr/share/applications/ormelune.desktop" | tr ';' '\n' |
    grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' ||
    true)
[ "$principales" = 1 ] || refuse "l'entrée de bureau a $principales catégories principales au lieu d'une"

# Le README des exemples installé ne renvoie à aucun script des sources, que le paquet n'a pas.
! grep -q 'scripts/' "$arbre/usr/share/ormelune/exemples/README.md" ||
    refuse "le README des exemples installé nomme un script que le paquet n'installe pas"

if command -v desktop-file-validate >/dev/null; then
    # Les « hint » sont des conseils : seuls les erreurs et les avertissements comptent.
    desktop-file-validate "$arbre/usr/share/applications/ormelune.desktop" >"$travail/desktop.txt" 2>&1 &&
        ! grep -qE ': (error|warning):' "$travail/desktop.txt" ||
        { cat "$travail/desktop.txt"; refuse "desktop-file-validate refuse l'entrée de bureau"; }
else
    echo "desktop-file-validate absent : entrée de bureau non relue"
fi

exit $echec
