# Le script du tutoriel tourne jusqu'au bout et écrit son image.
import os
import subprocess
import sys

from conftest import SOURCE


def test_le_script_du_tutoriel_ecrit_son_image(tmp_path):
    image = tmp_path / "comparer_feux.png"
    fini = subprocess.run([sys.executable, SOURCE / "examples" / "python" / "comparer_feux.py", image],
                          capture_output=True, text=True, env={**os.environ, "MPLBACKEND": "Agg"})
    assert fini.returncode == 0, fini.stderr
    assert "vert 2 tours : temps moyen de trajet" in fini.stdout
    assert image.read_bytes().startswith(b"\x89PNG")
