#!/usr/bin/env bash
# La complétion de bash d'ormelune-sim propose les commandes, les options de chacune, les noms
# des paramètres et, pour chaque argument, les fichiers qui lui conviennent.
set -u
construction=$1
source=$2
if [ ! -r /usr/share/bash-completion/bash_completion ]; then
    echo "bash-completion absent : complétion non vérifiée"
    exit 77
fi
# shellcheck source=/dev/null
. /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
. "$source/paquet/ormelune-sim.bash-completion"
PATH="$(cd "$construction" && pwd):$PATH"

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cd "$dossier" || exit 1
touch ville.orw distances.json notes.txt
mkdir etude

# Ce que bash proposerait au bout de la ligne, trié, séparé par des espaces.
completer() {
    local ligne=$1
    COMP_LINE=$ligne
    COMP_POINT=${#ligne}
    read -ra COMP_WORDS <<<"$ligne"
    [[ $ligne == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ormelune_sim ormelune-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

echec=0
while IFS='|' read -r ligne attendu; do
    obtenu=$(completer "$ligne")
    if [[ $obtenu != "$attendu" ]]; then
        echo "« $ligne » : « $obtenu » au lieu de « $attendu »"
        echec=1
    fi
done <<'CAS'
ormelune-sim s|simuler
ormelune-sim --v|--version
ormelune-sim |--help --version balayer colonnes convertir distances exemples integrite rassembler simuler verifier
ormelune-sim simuler ville.orw --t|--tours --trace
ormelune-sim balayer ville.orw -|--blocage --format --graine --graines --help --par-tache --parametre --partie --plan --processus --reprendre --sortie --tours --tous-parametres -j
ormelune-sim balayer ville.orw --parametre duree_feu_v|duree_feu_vert=
ormelune-sim simuler ville.orw --parametre nb_max_personnes_|nb_max_personnes_bus= nb_max_personnes_tram=
ormelune-sim simuler |etude ville.orw
ormelune-sim simuler --tours 5 |etude ville.orw
ormelune-sim simuler ville.orw --tours |
ormelune-sim simuler ville.orw --statistiques |etude
ormelune-sim simuler ville.orw --trace |distances.json etude notes.txt ville.orw
ormelune-sim balayer ville.orw --sortie |etude
ormelune-sim balayer ville.orw --plan |lignes slurm
ormelune-sim rassembler etude --format |jsonl simple tableur
ormelune-sim convertir ville.orw |etude ville.orw
ormelune-sim distances ville.orw |distances.json etude
ormelune-sim verifier ville.orw |
ormelune-sim exemples |etude
ormelune-sim rassembler etude |etude
ormelune-sim inconnue |
CAS
exit $echec
