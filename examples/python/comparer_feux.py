#!/usr/bin/python3
"""Deux durées de feu vert sur la petite ville, dix graines chacune.

Trace le temps moyen de trajet de chaque partie et la différence des cartes d'attente
(moyenne sur les graines) entre les deux durées. Usage :

    /usr/bin/python3 examples/python/comparer_feux.py [IMAGE]

IMAGE vaut par défaut comparer_feux.png ; le script écrit l'image sans l'afficher.
"""
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import matplotlib.pyplot as plt
import numpy as np

import ormelune

# Le réseau, dans les sources ou tel que le paquet l'installe.
RESEAU = next(p for p in (Path(__file__).resolve().parent.parent / "petite-ville.orw",
                          Path("/usr/share/ormelune/exemples/petite-ville.orw")) if p.exists())
DUREES = (2, 8)
GRAINES = range(1, 11)


def jouer(duree, graine):
    """Une partie jusqu'à sa fin ; rend le temps moyen de trajet et la carte d'attente."""
    partie = ormelune.Partie(RESEAU, graine=graine)
    partie.definir_parametre("duree_feu_vert", duree)
    partie.jouer_jusqu_a_la_fin()
    return partie.bilan()["temps_moyen"], partie.attente()


# Les tours se jouent hors du verrou de Python : les fils occupent tous les cœurs.
with ThreadPoolExecutor() as fils:
    resultats = {d: list(fils.map(lambda g, d=d: jouer(d, g), GRAINES)) for d in DUREES}

temps = {d: [t for t, _ in resultats[d]] for d in DUREES}
cartes = {d: np.mean([c for _, c in resultats[d]], axis=0) for d in DUREES}
for d in DUREES:
    print(f"vert {d} tours : temps moyen de trajet {np.mean(temps[d]):.2f} ± {np.std(temps[d]):.2f} tours")

# La différence d'attente, sur les cases de route seulement (-1 ailleurs), cadrée sur la ville.
route = cartes[DUREES[0]] >= 0
difference = np.ma.masked_where(~route, cartes[DUREES[1]] - cartes[DUREES[0]])
lignes, colonnes = np.nonzero(route)
cadre = (slice(lignes.min(), lignes.max() + 1), slice(colonnes.min(), colonnes.max() + 1))
limite = np.abs(difference).max() or 1

figure, (gauche, droite) = plt.subplots(1, 2, figsize=(11, 4.5), gridspec_kw={"width_ratios": [1, 2]})
gauche.boxplot([temps[d] for d in DUREES], labels=[f"vert {d}" for d in DUREES])
for i, d in enumerate(DUREES, start=1):
    gauche.scatter(np.full(len(temps[d]), i), temps[d], s=12, alpha=0.6)
gauche.set_ylabel("temps moyen de trajet (tours)")
gauche.set_title("Dix graines par durée de feu vert")

image = droite.imshow(difference[cadre], cmap="coolwarm", vmin=-limite, vmax=limite,
                      extent=(colonnes.min() - 0.5, colonnes.max() + 0.5, lignes.max() + 0.5, lignes.min() - 0.5))
droite.set_title(f"Attente par case : vert {DUREES[1]} moins vert {DUREES[0]}")
droite.set_xlabel("colonne")
droite.set_ylabel("ligne")
figure.colorbar(image, ax=droite, label="écart d'attente (tours, moyenne des graines)")
figure.tight_layout()

sortie = Path(sys.argv[1] if len(sys.argv) > 1 else "comparer_feux.png")
figure.savefig(sortie, dpi=100)
print(f"Image écrite : {sortie}")
