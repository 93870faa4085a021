# Le module ormelune donne, au chiffre près, ce que donne ormelune-sim : bilan, statistiques, état
# final, refus, étude ; et deux parties dans deux fils jouent chacune comme seule.
import ast
import json
import re
import threading

import numpy as np
import pytest

import ormelune
from conftest import EXEMPLES, simuler

RESEAUX = ["petite-ville.orw", "ville-transports.orw", "grande-ville.orw"]


def lire_csv(chemin):
    """Un tableau d'Ormelune : marque d'ordre, « ; » et virgule décimale ; cellule vide = None."""
    lignes = chemin.read_text(encoding="utf-8-sig").splitlines()
    entete = lignes[0].split(";")
    return entete, [[cellule(c) for c in ligne.split(";")] for ligne in lignes[1:] if ligne]


def cellule(texte):
    if texte == "":
        return None
    if re.fullmatch(r"-?\d+", texte):
        return int(texte)
    if re.fullmatch(r"-?\d+,\d+", texte):
        return float(texte.replace(",", "."))
    return texte


def chiffres_du_texte(texte):
    """Les chiffres du bilan dans l'ordre où le texte les écrit."""
    return [None if c == "N/D" else float(c) for c in re.findall(r"N/D|-?\d+(?:\.\d+)?", texte)]


@pytest.fixture(scope="module", params=[(r, g) for r in RESEAUX for g in (1, 2)], ids=lambda c: f"{c[0]}-graine{c[1]}")
def partie_et_cli(request, tmp_path_factory):
    reseau, graine = request.param
    dossier = tmp_path_factory.mktemp("stats")
    cli = simuler("simuler", EXEMPLES / reseau, "--graine", graine, "--statistiques", dossier,
                  "--etat-final", dossier / "etat.json")
    p = ormelune.Partie(EXEMPLES / reseau, graine=graine)
    assert p.jouer_jusqu_a_la_fin() == "terminée"
    return p, cli.stdout, dossier


def test_le_bilan_est_celui_de_simuler(partie_et_cli):
    p, sortie, _ = partie_et_cli
    assert p.texte_bilan() + "\n" == sortie
    bilan = p.bilan()
    assert list(bilan) == list(ormelune.COLONNES_BILAN)
    assert [None if v is None else float(v) for v in bilan.values()] == chiffres_du_texte(sortie)


def test_les_statistiques_sont_celles_de_simuler(partie_et_cli):
    p, _, dossier = partie_et_cli
    _, evolution = lire_csv(dossier / "evolution.csv")
    assert p.evolution().tolist() == [tuple(l) for l in evolution]

    _, etapes = lire_csv(dossier / "etapes.csv")
    assert p.etapes().tolist() == [tuple(l) for l in etapes]

    _, composition = lire_csv(dossier / "composition.csv")
    attendue = [[l["element"], l["nombre"], l["pourcentage"], l["base"], l["max"], l["dispo"]] for l in p.composition()]
    for ligne in attendue:
        ligne[2] = None if ligne[2] is None else round(ligne[2], 2)
    assert attendue == composition

    _, trafic = lire_csv(dossier / "trafic.csv")
    attente, passages = p.attente(), p.trafic()
    assert attente.shape == passages.shape == (ormelune.NB_LIGNES, ormelune.NB_COLONNES)
    toutes = [l for l in trafic if l[0] == 0 and l[1] == 0]
    assert toutes
    for _, _, colonne, ligne, a, t in toutes:
        assert (attente[ligne, colonne], passages[ligne, colonne]) == (a, t)


def test_l_etat_final_est_celui_de_simuler(partie_et_cli):
    p, _, dossier = partie_et_cli
    etat = json.loads((dossier / "etat.json").read_text())
    compteurs = p.compteurs()
    for cle in ("tour", "nb_deplaces", "nb_arrives", "nb_sortis", "cumul_distance", "cumul_duree", "depot"):
        assert compteurs[cle] == etat[cle], cle
    for nom, tableau in (("vehicules", p.vehicules()), ("bus", p.bus()), ("trams", p.trams()),
                         ("pietons", p.pietons())):
        attendus = etat[nom]
        assert len(tableau) == len(attendus), nom
        # Les trams ont aussi tour_sortie_depot (toujours 0), que l'état de simuler n'écrit que pour les bus.
        champs = list(attendus[0]) if attendus else []
        assert set(champs) <= set(tableau.dtype.names), nom
        for champ in champs:
            assert tableau[champ].tolist() == [e[champ] for e in attendus], f"{nom}.{champ}"


# Chaque refus : les arguments de simuler, puis comment le module le provoque.
REFUS = [
    ("fichier absent", ["absent.orw"], lambda: ormelune.Partie("absent.orw")),
    ("paramètre inconnu", ["{ex}", "--parametre", "vitesse=3"],
     lambda: ormelune.Partie(EXEMPLES / "petite-ville.orw").definir_parametre("vitesse", 3)),
    ("hors des bornes", ["{ex}", "--parametre", "duree_feu_vert=11"],
     lambda: ormelune.Partie(EXEMPLES / "petite-ville.orw").definir_parametre("duree_feu_vert", 11)),
    ("nombre qui efface des éléments", ["{ex}", "--parametre", "nb_feux=3"],
     lambda: ormelune.Partie(EXEMPLES / "petite-ville.orw").definir_parametre("nb_feux", 3)),
    ("véhicules hors des trajets", ["{ex}", "--parametre", "nb_vehicules=7"],
     lambda: ormelune.Partie(EXEMPLES / "petite-ville.orw").definir_parametre("nb_vehicules", 7)),
]


@pytest.mark.parametrize("nom,arguments,provoquer", REFUS, ids=[c[0] for c in REFUS])
def test_une_mauvaise_entree_leve_le_message_du_programme(nom, arguments, provoquer, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    cli = simuler("simuler", *[a.format(ex=EXEMPLES / "petite-ville.orw") for a in arguments], verifier=False)
    assert cli.returncode != 0
    with pytest.raises(ormelune.Erreur) as erreur:
        provoquer()
    assert str(erreur.value) == cli.stderr.splitlines()[0]


def test_des_octets_abimes_levent_le_message_du_programme():
    octets = (EXEMPLES / "petite-ville.orw").read_bytes()
    with pytest.raises(ormelune.Erreur, match="^<octets> : Erreur de données dans le fichier.$"):
        ormelune.Partie(octets[: len(octets) // 2])
    assert ormelune.Partie(octets).jouer_jusqu_a_la_fin() == "terminée"


def test_un_reseau_qui_ne_demarre_pas_leve_le_texte_de_simuler():
    # Un réseau dont les véhicules ne tiennent pas en mémoire : la préparation échoue.
    reseau = EXEMPLES.parent / "tests" / "cas" / "simuler-vehicules-demesures" / "reseau.orw"
    cli = simuler("simuler", reseau, "--tours", 3, verifier=False)
    p = ormelune.Partie(reseau, nb_tours_max=3)
    with pytest.raises(ormelune.Erreur) as erreur:
        p.preparer()
    assert str(erreur.value) + "\n" == cli.stderr
    assert p.fin == "non démarrée"


def test_les_parametres_se_lisent_et_se_reglent_par_leur_nom():
    p = ormelune.Partie(EXEMPLES / "petite-ville.orw")
    assert list(p.parametres()) == list(ormelune.PARAMETRES)
    p.definir_parametre("duree_feu_vert", 7)
    assert p.parametre("duree_feu_vert") == 7
    p.jouer_jusqu_a_la_fin()
    cli = simuler("simuler", EXEMPLES / "petite-ville.orw", "--parametre", "duree_feu_vert=7")
    assert p.texte_bilan() + "\n" == cli.stdout
    with pytest.raises(ormelune.Erreur, match="déjà commencé"):
        p.definir_parametre("duree_feu_vert", 3)


def test_les_tours_un_par_un_donnent_la_meme_partie():
    seule = ormelune.Partie(EXEMPLES / "ville-transports.orw", graine=2)
    seule.jouer_jusqu_a_la_fin()
    pas = ormelune.Partie(EXEMPLES / "ville-transports.orw", graine=2)
    numeros = [tour for tour in pas.tours()]
    assert numeros == list(range(numeros[0], numeros[0] + len(numeros)))
    assert pas.fin == "terminée" and pas.texte_bilan() == seule.texte_bilan()
    assert np.array_equal(pas.pietons(), seule.pietons())
    assert pas.evolution().tolist() == seule.evolution().tolist()


def test_le_rappel_suit_les_tours_et_peut_interrompre():
    p = ormelune.Partie(EXEMPLES / "petite-ville.orw")
    vus = []
    assert p.jouer_jusqu_a_la_fin(lambda tour: vus.append(tour) or len(vus) < 10) == "en cours"
    assert len(vus) == 10 and p.tours_joues == 10
    assert vus == p.evolution()["tour"].tolist()
    assert p.jouer(5) == "en cours" and p.tours_joues == 15
    limitee = ormelune.Partie(EXEMPLES / "petite-ville.orw", nb_tours_max=30)
    assert limitee.jouer_jusqu_a_la_fin() == "limite de tours"
    cli = simuler("simuler", EXEMPLES / "petite-ville.orw", "--tours", 30)
    assert limitee.texte_bilan() + "\n" == cli.stdout


def test_la_validation_dit_le_premier_defaut_et_sa_case():
    for reseau in RESEAUX:
        cli = simuler("verifier", EXEMPLES / reseau)
        assert ormelune.valider(EXEMPLES / reseau) == {"correct": True, "message": cli.stdout.strip(), "case": None}


def test_un_reseau_fautif_dit_sa_case_comme_verifier_et_simuler(tmp_path):
    # Un octet de la grille retourné : une étape sans aucune direction possible en (0, 1).
    octets = bytearray((EXEMPLES / "petite-ville.orw").read_bytes())
    octets[1261] ^= 0xFF
    fautif = tmp_path / "fautif.orw"
    fautif.write_bytes(octets)
    verifier = simuler("verifier", fautif, verifier=False)
    assert verifier.returncode == 1
    attendu = {"correct": False, "message": verifier.stdout.strip(), "case": (0, 1)}
    assert ormelune.valider(bytes(octets)) == attendu
    p = ormelune.Partie(fautif)
    assert p.valider() == attendu
    cli = simuler("simuler", fautif, verifier=False)
    with pytest.raises(ormelune.Erreur) as erreur:
        p.jouer_jusqu_a_la_fin()
    assert str(erreur.value) + "\n" == cli.stderr
    assert p.fin == "non démarrée"


def test_deux_fils_egalent_deux_parties_seules():
    def jouer(reseau, graine):
        p = ormelune.Partie(EXEMPLES / reseau, graine=graine)
        p.jouer_jusqu_a_la_fin()
        return p

    cas = [("grande-ville.orw", 2), ("ville-transports.orw", 1)]
    seules = [jouer(*c) for c in cas]
    en_fils = [None, None]

    def fil(i):
        en_fils[i] = jouer(*cas[i])

    fils = [threading.Thread(target=fil, args=(i,)) for i in range(2)]
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    for seule, autre in zip(seules, en_fils):
        assert autre.texte_bilan() == seule.texte_bilan()
        assert np.array_equal(autre.vehicules(), seule.vehicules())
        assert np.array_equal(autre.attente(), seule.attente())


def test_une_partie_qui_joue_ne_se_lit_que_depuis_son_rappel():
    p = ormelune.Partie(EXEMPLES / "petite-ville.orw")
    arretee, reprise, lus = threading.Event(), threading.Event(), []

    def rappel(tour):
        lus.append(p.compteurs()["tour"])  # depuis le rappel : permis
        arretee.set()
        reprise.wait()
        return False

    fil = threading.Thread(target=p.jouer_jusqu_a_la_fin, args=(rappel,))
    fil.start()
    arretee.wait()
    for lire in (p.vehicules, p.bilan, p.attente, lambda: p.jouer(1)):
        with pytest.raises(ormelune.Erreur, match="en train de jouer"):
            lire()
    reprise.set()
    fil.join()
    assert lus == [p.tour] and p.fin == "en cours"


def test_une_etude_egale_le_tableau_de_balayer(tmp_path):
    reseau = EXEMPLES / "petite-ville.orw"
    simuler("balayer", reseau, "--parametre", "duree_feu_vert=2,6", "--parametre", "nb_vitesses=1..2",
            "--graines", 2, "--graine", 3, "--sortie", tmp_path, "-j", 2)
    entete, attendues = lire_csv(tmp_path / "resultats.csv")
    parametres = {"duree_feu_vert": [2, 6], "nb_vitesses": range(1, 3)}
    for mode in ({"fils": 2}, {"processus": True, "fils": 2}):
        lignes = ormelune.etude(reseau, parametres, graines=2, graine=3, tableau=False, **mode)
        assert [list(l) for l in lignes] == [entete] * len(attendues), mode
        assert [list(l.values()) for l in lignes] == attendues, mode


def test_une_etude_avec_tous_les_parametres_egale_balayer_tous_parametres(tmp_path):
    reseau = EXEMPLES / "ville-transports.orw"
    simuler("balayer", reseau, "--parametre", "nb_pietons=0,20", "--graines", 2, "--tous-parametres",
            "--sortie", tmp_path)
    entete, attendues = lire_csv(tmp_path / "resultats.csv")
    lignes = ormelune.etude(reseau, {"nb_pietons": [0, 20]}, graines=2, tous_parametres=True, tableau=False)
    assert [list(l) for l in lignes] == [entete] * len(attendues)
    assert [list(l.values()) for l in lignes] == attendues


def test_une_etude_rend_un_dataframe_avec_pandas():
    pandas = pytest.importorskip("pandas")
    tableau = ormelune.etude(EXEMPLES / "petite-ville.orw", {"duree_feu_vert": [3]}, graines=2)
    assert isinstance(tableau, pandas.DataFrame)
    assert list(tableau.columns) == ["partie", "duree_feu_vert", "graine", *ormelune.COLONNES_BILAN, "fin", "raison"]
    assert tableau["graine"].tolist() == [1, 2]


# Les refus d'une étude : le --parametre de balayer, puis le dictionnaire de l'étude.
REFUS_ETUDE = [
    ("nb_pietons=0,400", {"nb_pietons": [0, 400]}),
    ("duree_feu_vert=3,12", {"duree_feu_vert": range(3, 13, 9)}),
    ("nb_feux=3", {"nb_feux": 3}),
    ("vitesse=1", {"vitesse": [1]}),
    ("nb_vehicules=7", {"nb_vehicules": [7]}),
]


@pytest.mark.parametrize("texte,parametres", REFUS_ETUDE, ids=[c[0] for c in REFUS_ETUDE])
def test_une_etude_refuse_comme_balayer(texte, parametres, tmp_path):
    cli = simuler("balayer", EXEMPLES / "petite-ville.orw", "--parametre", texte, "--sortie", tmp_path, verifier=False)
    assert cli.returncode == 2
    with pytest.raises(ormelune.Erreur) as erreur:
        ormelune.etude(EXEMPLES / "petite-ville.orw", parametres)
    assert str(erreur.value) == cli.stderr.splitlines()[0]


def test_une_mauvaise_entree_python_est_dite_en_francais():
    with pytest.raises(ormelune.Erreur, match="^Valeur incorrecte pour duree_feu_vert : 'a'$"):
        ormelune.etude(EXEMPLES / "petite-ville.orw", {"duree_feu_vert": ["a"]})
    with pytest.raises(ormelune.Erreur, match="^Nombre de fils incorrect : 0$"):
        ormelune.etude(EXEMPLES / "petite-ville.orw", fils=0)
    with pytest.raises(TypeError, match="^Réseau attendu : le chemin d'un fichier .orw ou ses octets$"):
        ormelune.Partie(12)
    with pytest.raises(ormelune.Erreur, match=r"^Valeur refusée pour duree_feu_vert : 2147483647 \(de 0 à 10\)$"):
        ormelune.Partie(EXEMPLES / "petite-ville.orw").definir_parametre("duree_feu_vert", 2**40)


def test_l_aide_est_complete():
    publics = [getattr(ormelune, n) for n in dir(ormelune) if not n.startswith("_")]
    for objet in publics:
        if callable(objet):
            assert objet.__doc__, objet
    for nom in dir(ormelune.Partie):
        if not nom.startswith("_"):
            assert getattr(ormelune.Partie, nom).__doc__, nom


def test_le_fichier_de_types_nomme_tout_le_module():
    arbre = ast.parse((EXEMPLES.parent / "src" / "python" / "ormelune.pyi").read_text())

    def noms(corps):
        trouves = set()
        for n in corps:
            if isinstance(n, (ast.FunctionDef, ast.ClassDef)):
                trouves.add(n.name)
            elif isinstance(n, ast.AnnAssign):
                trouves.add(n.target.id)
        return trouves

    assert {n for n in dir(ormelune) if not n.startswith("_")} <= noms(arbre.body)
    partie = next(n for n in arbre.body if isinstance(n, ast.ClassDef) and n.name == "Partie")
    assert {n for n in dir(ormelune.Partie) if not n.startswith("_")} <= noms(partie.body)
