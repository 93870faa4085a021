// La page : ouvrir un réseau, le faire vivre dans le travailleur, dessiner la grille à chaque
// image, montrer l'état et le bilan avec les mots de la fenêtre.
import { Grille, NB_COLONNES } from './grille.js';

const $ = (id) => document.getElementById(id);
// Les mots de la fenêtre quand un fichier ne s'ouvre pas.
const TITRE_CHARGEMENT = 'Chargement non effectué';
const TEXTE_IMPOSSIBLE_OUVRIR = "Impossible d'ouvrir le fichier";

const travailleur = new Worker('travailleur.js', { type: 'module' });
const grille = new Grille($('grille'));
let nomReseau = '';
let etat = null;            // le dernier état reçu du travailleur
let demandeEnCours = false; // une image demandée n'est pas encore revenue
let aRedessiner = false;
let pret = false;
let erreurVisible = false;  // le clignotement de la case en faute
let clignotement = 0;

function boite(titre, texte) {
  $('boite-titre').textContent = titre;
  $('boite-texte').textContent = texte;
  const d = $('boite');
  if (!d.open) d.showModal();
}

function texteEtat(texte) { $('etat').textContent = texte; }

// Le texte d'état de la fenêtre pendant une partie.
function texteEtatPartie(c) {
  if (c.nbSortis === 0 || c.nbSortis === c.nbArrives) return;
  const enCourse = c.nbSortis - c.nbArrives;
  const pourcent = (a, b) => (b !== 0 ? Math.trunc((a * 100) / b) : 0);
  texteEtat(`Sur ${c.nbSortis} sortis [${pourcent(c.nbSortis, c.nbVehicules)}%] : ${c.nbArrives} arrivé(s) ` +
            `[${pourcent(c.nbArrives, c.nbSortis)}%]. Sur ${enCourse} en course : ${c.nbDeplaces} déplacé(s) ` +
            `[${pourcent(c.nbDeplaces, enCourse)}%].`);
}

// Un réseau en cours d'ouverture : « Marche » ne doit pas jouer celui qu'il remplace.
let chargement = false;

function actualiserCommandes() {
  const ouvert = etat !== null && !chargement;
  const enMarche = ouvert && etat.enMarche;
  const actif = ouvert && (etat.demarree || enMarche);
  $('marche').disabled = !ouvert || enMarche;
  $('jusqua-la-fin').disabled = !ouvert || enMarche;
  $('interruption').disabled = !enMarche;
  $('arret').disabled = !actif;
  $('exemple').disabled = enMarche;
  $('graine').disabled = actif;
  $('fichier').disabled = enMarche;
  $('lien').disabled = !ouvert;
  const tour = ouvert ? etat.compteurs.tour : '';
  $('tour').textContent = ouvert ? `${nomReseau} · Tour ${tour}` : '';
  document.title = ouvert ? `Ormelune - ${nomReseau} [${tour}]` : 'Ormelune';
}

function recevoirEtat(nouvel) {
  if (!nouvel) return;
  etat = nouvel;
  aRedessiner = true;
  actualiserCommandes();
}

async function dessiner() {
  if (!etat) return;
  await grille.dessiner(etat.traces);
}

// À chaque image de l'écran, la page demande ce qui a changé tant qu'une partie tourne.
function image() {
  if (pret && etat && !demandeEnCours && (etat.enMarche || aRedessiner)) {
    demandeEnCours = true;
    travailleur.postMessage({ type: 'image', reference16: grille.reference16, visibleErreur: erreurVisible,
                              force: aRedessiner });
  }
  requestAnimationFrame(image);
}

travailleur.onmessage = async ({ data }) => {
  switch (data.type) {
    case 'pret':
      pret = true;
      // Le module est chargé : la page est prête (les tests et les mesures l'attendent).
      document.body.dataset.pret = '';
      if (ouvertureEnAttente) ouvrirOctets(ouvertureEnAttente.octets, ouvertureEnAttente.nom);
      else ouvrirDepuisAdresse();
      break;
    case 'ouvert':
      chargement = false;
      if (data.message) {
        actualiserCommandes();
        // Le réseau ouvert reste, comme dans la fenêtre.
        texteEtat('Chargement non effectué.');
        boite(TITRE_CHARGEMENT, data.message);
        break;
      }
      nomReseau = data.nom;
      $('accueil').hidden = true;
      $('grille').hidden = false;
      $('tours-par-seconde').value = data.etat.compteurs.toursParSeconde;
      texteEtat('');
      arreterClignotement();
      recevoirEtat(data.etat);
      break;
    case 'echec': {
      const r = data.resultat;
      if (r.texteEtat) texteEtat(r.texteEtat);
      if (r.clignoter) demarrerClignotement();
      recevoirEtat(data.etat);
      if (r.message) boite(r.titre, r.message);
      break;
    }
    case 'marche':
      arreterClignotement();
      recevoirEtat(data.etat);
      break;
    case 'image':
      demandeEnCours = false;
      if (!data.etat) break;
      recevoirEtat(data.etat);
      if (etat.enMarche) texteEtatPartie(etat.compteurs);
      aRedessiner = false;
      await dessiner();
      break;
    case 'case':
      $('case').textContent = `${data.texte} (${data.colonne}, ${data.ligne})`.trim();
      break;
    case 'interrompue':
      recevoirEtat(data.etat);
      texteEtatPartie(etat.compteurs);
      boite('Bilan', data.bilan);
      break;
    case 'arretee':
      recevoirEtat(data.etat);
      boite('Bilan', data.bilan);
      texteEtat('');
      break;
    case 'fin':
      texteEtat(data.texte);
      recevoirEtat(data.etat);
      boite('Bilan', data.bilan);
      break;
  }
};

function demarrerClignotement() {
  arreterClignotement();
  clignotement = setInterval(() => { erreurVisible = !erreurVisible; aRedessiner = true; }, 500);
  erreurVisible = true;
}

function arreterClignotement() {
  clearInterval(clignotement);
  erreurVisible = false;
}

// Un réseau choisi avant que le module soit chargé s'ouvre dès qu'il l'est.
let ouvertureEnAttente = null;
// Les octets du dernier réseau demandé, pour en faire un lien.
let octetsOuverts = null;

function ouvrirOctets(octets, nom) {
  if (etat && etat.enMarche) return;
  if (!pret) {
    ouvertureEnAttente = { octets, nom };
    return;
  }
  octetsOuverts = new Uint8Array(octets.slice(0));
  chargement = true;
  actualiserCommandes();
  travailleur.postMessage({ type: 'ouvrir', octets, nom }, [octets]);
}

async function ouvrirAdresse(adresse, nom) {
  try {
    const reponse = await fetch(adresse);
    if (!reponse.ok) throw new Error(String(reponse.status));
    ouvrirOctets(await reponse.arrayBuffer(), nom);
  } catch {
    texteEtat('Chargement non effectué.');
    boite(TITRE_CHARGEMENT, `${TEXTE_IMPOSSIBLE_OUVRIR}\n${nom}`);
  }
}

// Un petit réseau voyage dans le lien lui-même : « #reseau= » puis le fichier comprimé par gzip,
// en base64 pour les adresses.
const NOM_RESEAU_LIEN = 'reseau-du-lien.orw';

async function transformer(octets, flux) {
  return new Uint8Array(await new Response(new Blob([octets]).stream().pipeThrough(flux)).arrayBuffer());
}

function base64url(octets) {
  let texte = '';
  for (let i = 0; i < octets.length; i += 0x8000) texte += String.fromCharCode(...octets.subarray(i, i + 0x8000));
  return btoa(texte).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function depuisBase64url(texte) {
  const binaire = atob(texte.replaceAll('-', '+').replaceAll('_', '/'));
  return Uint8Array.from(binaire, (c) => c.charCodeAt(0));
}

async function lienDuReseau() {
  const comprime = await transformer(octetsOuverts, new CompressionStream('gzip'));
  return `${location.origin}${location.pathname}#reseau=${base64url(comprime)}`;
}

// « ?reseau=ADRESSE » ouvre le réseau qu'un lien désigne, « #reseau=… » celui qu'il contient.
async function ouvrirDepuisAdresse() {
  const fragment = new URLSearchParams(location.hash.slice(1)).get('reseau');
  if (fragment) {
    try {
      const octets = await transformer(depuisBase64url(fragment), new DecompressionStream('gzip'));
      ouvrirOctets(octets.buffer, NOM_RESEAU_LIEN);
    } catch {
      texteEtat('Chargement non effectué.');
      boite(TITRE_CHARGEMENT, `Erreur de données dans le fichier.\n${NOM_RESEAU_LIEN}`);
    }
    return;
  }
  const adresse = new URLSearchParams(location.search).get('reseau');
  if (adresse) ouvrirAdresse(adresse, decodeURIComponent(adresse.split('/').pop() || adresse));
}

function marche(pleineVitesse) {
  travailleur.postMessage({ type: 'marche', pleineVitesse, graine: $('graine').value.trim(),
                            toursParSeconde: Number($('tours-par-seconde').value) || 1 });
}

$('exemple').addEventListener('change', (e) => {
  if (e.target.value) ouvrirAdresse(`exemples/${e.target.value}`, e.target.value);
  e.target.value = '';
});
$('fichier').addEventListener('change', async (e) => {
  const f = e.target.files[0];
  if (f) ouvrirOctets(await f.arrayBuffer(), f.name);
  e.target.value = '';
});
$('lien').addEventListener('click', async () => {
  const lien = await lienDuReseau();
  $('lien-texte').value = lien;
  $('lien-texte').hidden = false;
  $('lien-texte').select();
  try {
    await navigator.clipboard.writeText(lien);
    texteEtat(`Lien copié (${Math.ceil(lien.length / 1024)} Ko) : il ouvre ce réseau dans la page.`);
  } catch {
    texteEtat('Le lien est sélectionné : le copier pour le partager.');
  }
});
$('marche').addEventListener('click', () => marche(false));
$('jusqua-la-fin').addEventListener('click', () => marche(true));
$('interruption').addEventListener('click', () => travailleur.postMessage({ type: 'interruption' }));
$('arret').addEventListener('click', () => travailleur.postMessage({ type: 'arret' }));
$('tours-par-seconde').addEventListener('change', (e) => {
  const n = Math.min(10, Math.max(1, Math.round(Number(e.target.value)) || 1));
  e.target.value = n;
  travailleur.postMessage({ type: 'vitesse', toursParSeconde: n });
});
function zoomer(taille) {
  $('zoom').value = String(taille);
  grille.taille = taille;
  aRedessiner = true;
}

// Le pas voisin du zoom, comme Ctrl++ et Ctrl+- dans la fenêtre.
function zoomVoisin(sens) {
  const pas = [...$('zoom').options].map((o) => Number(o.value));
  const i = pas.indexOf(grille.taille) + sens;
  if (i >= 0 && i < pas.length) zoomer(pas[i]);
}

// Un clic sur une case la rend courante : la barre d'état dit ce qu'elle porte.
$('grille').addEventListener('click', (e) => {
  const rect = $('grille').getBoundingClientRect();
  const taille = rect.width / NB_COLONNES;
  const colonne = Math.floor((e.clientX - rect.left) / taille);
  const ligne = Math.floor((e.clientY - rect.top) / taille);
  travailleur.postMessage({ type: 'case', colonne, ligne });
});

$('zoom').addEventListener('change', (e) => zoomer(Number(e.target.value)));
$('zone').addEventListener('wheel', (e) => {
  if (!e.ctrlKey) return;
  e.preventDefault();
  zoomVoisin(e.deltaY < 0 ? 1 : -1);
}, { passive: false });

// Un fichier déposé sur la page s'ouvre comme un fichier choisi.
const zone = $('zone');
zone.addEventListener('dragover', (e) => { e.preventDefault(); zone.classList.add('depot'); });
zone.addEventListener('dragleave', () => zone.classList.remove('depot'));
zone.addEventListener('drop', async (e) => {
  e.preventDefault();
  zone.classList.remove('depot');
  const f = e.dataTransfer.files[0];
  if (f) ouvrirOctets(await f.arrayBuffer(), f.name);
});

// Les raccourcis de la fenêtre.
document.addEventListener('keydown', (e) => {
  if (e.ctrlKey && !e.altKey && (e.key === '+' || e.key === '=' || e.key === '-')) {
    e.preventDefault();
    zoomVoisin(e.key === '-' ? -1 : 1);
    return;
  }
  if (!e.ctrlKey || !e.altKey) return;
  const bouton = { m: 'marche', i: 'interruption', a: 'arret', f: 'jusqua-la-fin' }[e.key.toLowerCase()];
  if (bouton && !$(bouton).disabled) {
    e.preventDefault();
    $(bouton).click();
  }
});

// Sur un petit écran, la grille commence au plus grand pas (8 pixels au plus) qui tient en largeur.
{
  const pas = [...$('zoom').options].map((o) => Number(o.value));
  const tiennent = pas.filter((p) => p <= 8 && p * NB_COLONNES <= $('zone').clientWidth);
  zoomer(tiennent.length ? Math.max(...tiennent) : pas[0]);
}

window.addEventListener('hashchange', () => { if (pret) ouvrirDepuisAdresse(); });
window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => { aRedessiner = true; });
requestAnimationFrame(image);
