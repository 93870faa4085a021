#!/usr/bin/python3
"""Le module Python mesuré contre la ligne de commande, puis deux parties dans deux fils.

1. Une partie de la grande ville jusqu'à sa fin : ormelune-sim simuler (temps processeur du
   processus fils, lecture du fichier et bilan compris) contre le module (temps processeur de
   l'ouverture, des tours et du bilan dans ce processus). Les deux mesures alternent, et l'on
   garde la médiane de chacune : la charge des autres pèse sur les deux.
2. Deux parties (graines 1 et 2) l'une après l'autre, puis dans deux fils : temps écoulé.

Usage : PYTHONPATH=build/python /usr/bin/python3 bench/banc_python.py [build/ormelune-sim] [N]
"""
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

import ormelune

RACINE = Path(__file__).resolve().parent.parent
SIM = sys.argv[1] if len(sys.argv) > 1 else str(RACINE / "build" / "ormelune-sim")
N = int(sys.argv[2]) if len(sys.argv) > 2 else 7
RESEAU = RACINE / "examples" / "grande-ville.orw"


def cli(graine, *options):
    debut = time.perf_counter()
    processus = subprocess.Popen([SIM, "simuler", RESEAU, "--graine", str(graine), *options], stdout=subprocess.DEVNULL)
    _, statut, usage = os.wait4(processus.pid, 0)
    processus.returncode = statut
    return usage.ru_utime + usage.ru_stime, time.perf_counter() - debut


def module(graine):
    debut, ecoule = time.process_time(), time.perf_counter()
    p = ormelune.Partie(RESEAU, graine=graine)
    p.jouer_jusqu_a_la_fin()
    p.texte_bilan()
    return time.process_time() - debut, time.perf_counter() - ecoule


def module_tours(graine):
    """Les tours seuls, préparation faite."""
    p = ormelune.Partie(RESEAU, graine=graine)
    p.preparer()
    debut = time.process_time()
    p.jouer_jusqu_a_la_fin()
    return time.process_time() - debut


def jouer(graine):
    ormelune.Partie(RESEAU, graine=graine).jouer_jusqu_a_la_fin()


def en_fils():
    debut = time.perf_counter()
    fils = [threading.Thread(target=jouer, args=(g,)) for g in (1, 2)]
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    return time.perf_counter() - debut


def processus_ensemble():
    """La référence de la machine : deux ormelune-sim en même temps."""
    debut = time.perf_counter()
    lances = [subprocess.Popen([SIM, "simuler", RESEAU, "--graine", str(g)], stdout=subprocess.DEVNULL) for g in (1, 2)]
    for p in lances:
        p.wait()
    return time.perf_counter() - debut


def processus_a_la_suite():
    debut = time.perf_counter()
    for g in (1, 2):
        subprocess.run([SIM, "simuler", RESEAU, "--graine", str(g)], stdout=subprocess.DEVNULL)
    return time.perf_counter() - debut


def a_la_suite():
    debut = time.perf_counter()
    jouer(1)
    jouer(2)
    return time.perf_counter() - debut


tours = ormelune.Partie(RESEAU)
tours.jouer_jusqu_a_la_fin()
print(f"grande-ville.orw, graine 1 : {tours.tours_joues} tours ; {N} mesures alternées, médianes")
mesures_cli, mesures_module, cli_sans_tours, tours_module = [], [], [], []
for _ in range(N):
    mesures_cli.append(cli(1))
    mesures_module.append(module(1))
    cli_sans_tours.append(cli(1, "--tours", "0"))
    tours_module.append(module_tours(1))
for nom, m in (("ormelune-sim simuler", mesures_cli), ("module Python", mesures_module)):
    print(f"  {nom:22} processeur {statistics.median(x[0] for x in m) * 1000:7.1f} ms"
          f"   écoulé {statistics.median(x[1] for x in m) * 1000:7.1f} ms")
rapport = statistics.median(x[0] for x in mesures_module) / statistics.median(x[0] for x in mesures_cli)
print(f"  module / ligne de commande (processeur) : {rapport:.3f}")
# Les tours seuls : la ligne de commande moins la même sans tour (--tours 0 : lancement, lecture,
# préparation, bilan), contre les tours du module après sa préparation.
tours_cli = statistics.median(x[0] for x in mesures_cli) - statistics.median(x[0] for x in cli_sans_tours)
print(f"  tours seuls : ligne de commande {tours_cli * 1000:7.1f} ms, module {statistics.median(tours_module) * 1000:7.1f} ms,"
      f" rapport {statistics.median(tours_module) / tours_cli:.3f}")

suite, fils, p_suite, p_ensemble = [], [], [], []
for _ in range(N):
    suite.append(a_la_suite())
    fils.append(en_fils())
    p_suite.append(processus_a_la_suite())
    p_ensemble.append(processus_ensemble())
print(f"deux parties (graines 1 et 2), temps écoulé ; {os.cpu_count()} cœurs, charge {os.getloadavg()[0]:.1f}")
print(f"  l'une après l'autre {statistics.median(suite) * 1000:7.1f} ms (la meilleure {min(suite) * 1000:7.1f} ms)")
print(f"  dans deux fils      {statistics.median(fils) * 1000:7.1f} ms (la meilleure {min(fils) * 1000:7.1f} ms)")
print(f"  rapport             {statistics.median(fils) / statistics.median(suite):.3f}"
      f" (meilleures : {min(fils) / min(suite):.3f})")
print("  (référence : deux ormelune-sim, ensemble / l'un après l'autre, "
      f"{statistics.median(p_ensemble) / statistics.median(p_suite):.3f} ; meilleures "
      f"{min(p_ensemble) / min(p_suite):.3f})")

# Le verrou de Python est-il rendu pendant les tours ? Les tours des deux fils se chevauchent alors
# sur toute leur durée ; chaque fil dit aussi le temps processeur qu'il a reçu.
parties = [ormelune.Partie(RESEAU, graine=g) for g in (1, 2)]
for p in parties:
    p.preparer()
intervalles = {}


def tours_du_fil(i):
    processeur, debut = time.thread_time(), time.perf_counter()
    parties[i].jouer_jusqu_a_la_fin()
    intervalles[i] = (debut, time.perf_counter(), time.thread_time() - processeur)


fils_tours = [threading.Thread(target=tours_du_fil, args=(i,)) for i in (0, 1)]
for f in fils_tours:
    f.start()
for f in fils_tours:
    f.join()
(a0, b0, c0), (a1, b1, c1) = intervalles[0], intervalles[1]
print(f"tours dans deux fils : {(b0 - a0) * 1000:.0f} et {(b1 - a1) * 1000:.0f} ms écoulées,"
      f" {c0 * 1000:.0f} et {c1 * 1000:.0f} ms de processeur, chevauchement {max(0, min(b0, b1) - max(a0, a1)) * 1000:.0f} ms")
