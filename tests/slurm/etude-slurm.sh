#!/usr/bin/env bash
# Une étude de 40 parties jouée par un vrai ordonnanceur : une grappe Slurm d'un nœud démarrée
# depuis les paquets Debian (munge, slurmctld, slurmd), son état dans un dossier temporaire, ses
# démons sur 127.0.0.1 seulement et arrêtés par leurs numéros de processus. Le script sbatch
# qu'écrit « balayer --plan slurm » est soumis tel quel ; le tableau rassemblé doit être celui de
# la même étude jouée sur place.
# Usage : tests/slurm/etude-slurm.sh DOSSIER_DE_CONSTRUCTION DOSSIER_SOURCE
# Statut 77 (test sauté) quand les paquets de Slurm ne sont pas installés.
set -euo pipefail
construction="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
programme="$construction/ormelune-sim"
for outil in munged mungekey slurmctld slurmd sbatch scontrol; do
  command -v "$outil" >/dev/null || { echo "$outil absent : scripts/installer-dependances.sh l'installe" >&2; exit 77; }
done
# slurmd lance les travaux sous l'identité de leur auteur : il lui faut être root.
[ "$(id -u)" -eq 0 ] || { echo "slurmd doit être lancé par root : test sauté" >&2; exit 77; }

t="$(mktemp -d)"
pids=()
arreter() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$t"
}
trap arreter EXIT
echec() {
  echo "ÉCHEC : $*" >&2
  for journal in "$t"/*.log; do echo "--- $journal" >&2; tail -20 "$journal" >&2; done
  exit 1
}

# Deux ports libres sur 127.0.0.1, pour ne gêner aucune autre grappe.
read -r port_ctl port_d < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
hote="$(hostname -s)"
mkdir -p "$t/etat" "$t/spool" "$t/munge"
chmod 700 "$t/munge"

# munge : la clé et la socket de cette grappe seulement.
mungekey --create --keyfile="$t/munge/munge.key" 2>/dev/null || dd if=/dev/urandom of="$t/munge/munge.key" bs=1024 count=1 status=none
chmod 600 "$t/munge/munge.key"
munged --foreground --force --key-file="$t/munge/munge.key" --socket="$t/munge/munge.socket" \
  --pid-file="$t/munge/munged.pid" --log-file="$t/munged.log" --seed-file="$t/munge/munged.seed" 2>/dev/null &
pids+=($!)

cat >"$t/slurm.conf" <<CONF
ClusterName=ormelune
SlurmctldHost=$hote(127.0.0.1)
SlurmctldPort=$port_ctl
SlurmdPort=$port_d
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$t/munge/munge.socket
CredType=cred/munge
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
StateSaveLocation=$t/etat
SlurmdSpoolDir=$t/spool
SlurmctldPidFile=$t/slurmctld.pid
SlurmdPidFile=$t/slurmd.pid
SlurmctldLogFile=$t/slurmctld.log
SlurmdLogFile=$t/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
NodeName=$hote NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=essai Nodes=$hote Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$t/slurm.conf"

for i in $(seq 100); do [ -S "$t/munge/munge.socket" ] && break; sleep 0.1; done
slurmctld -D -i -f "$SLURM_CONF" 2>/dev/null &
pids+=($!)
slurmd -D -f "$SLURM_CONF" 2>/dev/null &
pids+=($!)
for i in $(seq 300); do
  scontrol show node "$hote" 2>/dev/null | grep -Eq "State=(IDLE|MIXED|ALLOCATED)" && break
  sleep 0.2
done
scontrol show node "$hote" 2>/dev/null | grep -Eq "State=(IDLE|MIXED|ALLOCATED)" || echec "le nœud n'est pas prêt"
# Les démons n'écoutent que sur 127.0.0.1 (CommunicationParameters=NoCtldInAddrAny,NoInAddrAny).
if command -v ss >/dev/null; then
  ecoutes="$(ss -Hltn "( sport = :$port_ctl or sport = :$port_d )" | awk '{ print $4 }')"
  [ -n "$ecoutes" ] || echec "aucun démon n'écoute"
  ! grep -qv '^127\.0\.0\.1:' <<<"$ecoutes" || echec "un démon écoute hors de 127.0.0.1 : $ecoutes"
fi

# L'étude : 40 parties, 3 par tâche (la dernière tâche n'en a qu'une).
reseau="$source/examples/petite-ville.orw"
etude=(--parametre duree_feu_vert=3,5 --graines 20)
debut=$(date +%s.%N)
"$programme" balayer "$reseau" "${etude[@]}" --sortie "$t/grappe" --plan slurm --par-tache 3 >"$t/etude.sbatch"
grep -q '^#SBATCH --array=1-14$' "$t/etude.sbatch" || echec "tableau de tâches inattendu : $(grep array "$t/etude.sbatch")"
(cd "$t" && timeout 600 sbatch --wait --quiet "$t/etude.sbatch") || echec "le travail Slurm a échoué"
"$programme" rassembler "$t/grappe" --sortie "$t/grappe.csv" || echec "rassembler a trouvé l'étude incomplète"
fin=$(date +%s.%N)

"$programme" balayer "$reseau" "${etude[@]}" --sortie "$t/local" 2>/dev/null || echec "l'étude locale a échoué"
cmp "$t/grappe.csv" "$t/local/resultats.csv" || echec "le tableau de la grappe n'est pas celui de l'étude locale"
[ "$(grep -c . "$t/grappe.csv")" -eq 41 ] || echec "le tableau n'a pas 40 parties"
awk -v d="$debut" -v f="$fin" 'BEGIN { printf "Étude de 40 parties sur Slurm (14 tâches) : %.1f s, tableau identique à celui de l\047étude locale\n", f - d }'
