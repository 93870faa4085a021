#!/bin/sh
# Les pages de manuel suivent les programmes : chaque commande et chaque option que l'aide des
# programmes annonce y figure, avec un exemple par commande et par option qui travaille ; les
# pages ne citent aucune option que les programmes ne connaissent pas ; groff les lit sans
# avertissement.
set -eu
construction="$1"
source="$2"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echec=0
refuse() { echo "$1"; echec=1; }
sim="$construction/ormelune-sim"
fenetre="$construction/ormelune"

# Le texte d'une page sans ses commandes de mise en forme : « \-\-tours » redevient « --tours ».
texte_page() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\ / /g' "$1"; }
# La section EXEMPLES d'une page.
exemples() { texte_page "$1" | sed -n '/^\.SH EXEMPLES/,/^\.SH /p'; }
# Les options citées dans un texte : --longue ou -c, hors des mots composés (ormelune-sim).
options() { grep -oP '(?<![[:alnum:]-])(--[a-z][a-z-]*[a-z]|-[a-z])(?![[:alnum:]-])' | sort -u; }

# Ce que les programmes annoncent, sans affichage.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$fenetre" --help >"$travail/aide-ormelune"
"$sim" --help >"$travail/aide-ormelune-sim"
commandes=$("$sim" --completion | grep -v '^-')
for c in $commandes; do "$sim" "$c" --help >>"$travail/aide-ormelune-sim"; done

for programme in ormelune ormelune-sim; do
    page="$source/paquet/man/$programme.1"
    options <"$travail/aide-$programme" >"$travail/options-aide"
    texte_page "$page" | options >"$travail/options-page"
    for o in $(comm -23 "$travail/options-aide" "$travail/options-page"); do
        refuse "$programme.1 ne décrit pas l'option $o"
    done
    for o in $(comm -13 "$travail/options-aide" "$travail/options-page"); do
        refuse "$programme.1 décrit l'option $o, que $programme --help ne connaît pas"
    done
    avertissements=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || refuse "man ne lit pas $programme.1"
    [ -z "$avertissements" ] || refuse "$programme.1 : $avertissements"
done

# Chaque commande d'ormelune-sim a son entrée et son exemple.
for c in $commandes; do
    grep -qE "^\.BI? \"?$c[ \"]" "$source/paquet/man/ormelune-sim.1" || refuse "ormelune-sim.1 ne décrit pas la commande $c"
    exemples "$source/paquet/man/ormelune-sim.1" | grep -q "^ormelune-sim $c " ||
        refuse "ormelune-sim.1 n'a pas d'exemple de la commande $c"
done
# Chaque paramètre qu'on peut balayer y est nommé.
for p in $("$sim" --completion --parametre); do
    grep -qx "\.BR $p [,.]" "$source/paquet/man/ormelune-sim.1" || refuse "ormelune-sim.1 ne nomme pas le paramètre $p"
done
# Chaque option d'ormelune qui travaille (toutes sauf l'aide et la version) a son exemple.
for o in $(options <"$travail/aide-ormelune" | grep -vxE -- '--help|-h|--version'); do
    exemples "$source/paquet/man/ormelune.1" | grep -q "^ormelune $o " || refuse "ormelune.1 n'a pas d'exemple de $o"
done

# Les statuts de sortie de la page sont ceux que dit « ormelune --help », tirés de la table du code.
statuts_aide=$(tr '\n' ' ' <"$travail/aide-ormelune" | sed -n 's/.*Statuts de sortie : //p' |
    grep -oE '(^|, )[0-9]+ ' | tr -dc '0-9\n ' | tr -s ' ' '\n' | grep . | sort -n | tr '\n' ' ')
statuts_page=$(sed -n '/^\.SH "STATUT DE SORTIE"/,/^\.SH /p' "$source/paquet/man/ormelune.1" |
    sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p' | sort -n | tr '\n' ' ')
[ -n "$statuts_aide" ] && [ "$statuts_aide" = "$statuts_page" ] ||
    refuse "ormelune.1 donne les statuts « $statuts_page», ormelune --help « $statuts_aide»"

exit $echec
