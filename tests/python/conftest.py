# Ce que les tests du module partagent : le programme ormelune-sim et les exemples des sources,
# que ctest donne par l'environnement.
import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("ORMELUNE_SOURCE", Path(__file__).resolve().parents[2]))
SIM = os.environ.get("ORMELUNE_SIM", str(SOURCE / "build" / "ormelune-sim"))
EXEMPLES = SOURCE / "examples"


def simuler(*arguments, verifier=True):
    """Lance « ormelune-sim » et rend le processus terminé (sortie et erreurs en texte)."""
    fini = subprocess.run([SIM, *map(str, arguments)], capture_output=True, text=True)
    # 4 : la partie a été coupée par --tours, ce que les tests demandent exprès.
    if verifier:
        assert fini.returncode in (0, 4), fini.stderr
    return fini


@pytest.fixture
def exemples():
    return EXEMPLES
