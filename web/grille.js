// La grille sur un canvas : chaque case recopie ses tracés depuis l'atlas des images de la
// fenêtre (ormelune --planche), comme la grille de la fenêtre les recopie de ses images. Comme
// elle aussi, seules les cases dont les tracés ont changé sont repeintes.
export const NB_COLONNES = 99;
export const NB_LIGNES = 63;
const IMAGES_PAR_LIGNE = 16;  // disposition des atlas

const GENRE_IMAGE = 0;
const GENRE_REMPLISSAGE = 1;
const GENRE_TEXTE = 2;

const atlas = new Map();

// L'atlas d'un pas du zoom, à 1× ou 2× selon l'écran ; chargé une fois.
function chargerAtlas(taille, rapport) {
  const cle = `${taille}@${rapport}`;
  if (!atlas.has(cle)) {
    // Une ImageBitmap reste décodée : la recopier ne coûte jamais un nouveau décodage.
    const adresse = rapport === 2 ? `images/atlas-${taille}@2.png` : `images/atlas-${taille}.png`;
    atlas.set(cle, fetch(adresse).then((r) => r.blob()).then((b) => createImageBitmap(b)));
  }
  return atlas.get(cle);
}

function couleur(c) {
  return `#${(c & 0xffffff).toString(16).padStart(6, '0')}`;
}

// L'empreinte des tracés d'une case (FNV-1a sur leurs entiers) : 0 pour une case vide.
function empreinte(traces, debut, fin) {
  let h = 0x811c9dc5;
  for (let i = debut; i < fin; ++i) h = Math.imul(h ^ traces[i], 0x01000193);
  return h | 1;
}

export class Grille {
  constructor(canvas) {
    this.canvas = canvas;
    this.contexte = canvas.getContext('2d', { alpha: false });
    this.taille = 8;
    this.empreintes = new Int32Array(NB_COLONNES * NB_LIGNES);
    this.cleDessin = '';
  }

  // Le côté d'une case en pixels de l'écran, comme la fenêtre le calcule.
  get rapport() { return window.devicePixelRatio || 1; }
  get cote() { return Math.max(1, Math.round(this.taille * this.rapport)); }
  // Les décalages des tracés sont comptés pour une case de 16 pixels dès ce côté atteint.
  get reference16() { return this.cote >= Math.round(16 * this.rapport); }

  async dessiner(traces) {
    const rapportAtlas = this.rapport >= 1.5 ? 2 : 1;
    const image = await chargerAtlas(this.taille, rapportAtlas);
    const cote = this.cote;
    const coteAtlas = Math.max(1, Math.round(this.taille * rapportAtlas));
    const { canvas, contexte: c } = this;
    // Un autre pas du zoom ou un autre écran : tout est repeint.
    const cle = `${cote}/${rapportAtlas}`;
    if (cle !== this.cleDessin) {
      this.cleDessin = cle;
      canvas.width = NB_COLONNES * cote;
      canvas.height = NB_LIGNES * cote;
      canvas.style.width = `${(NB_COLONNES * cote) / this.rapport}px`;
      canvas.style.height = `${(NB_LIGNES * cote) / this.rapport}px`;
      c.fillStyle = '#000';
      c.fillRect(0, 0, canvas.width, canvas.height);
      this.empreintes.fill(0);
    }
    c.imageSmoothingEnabled = false;
    const echelle = cote / (this.reference16 ? 16 : 8);
    const nouvelles = new Int32Array(NB_COLONNES * NB_LIGNES);
    for (let i = 0; i < traces.length;) {
      const colonne = traces[i];
      const ligne = traces[i + 1];
      const n = traces[i + 2];
      const debut = i + 3;
      i = debut + 5 * n;
      const indice = colonne * NB_LIGNES + ligne;
      nouvelles[indice] = empreinte(traces, debut, i);
      if (nouvelles[indice] === this.empreintes[indice]) continue;
      const x = colonne * cote;
      const y = ligne * cote;
      c.fillStyle = '#000';
      c.fillRect(x, y, cote, cote);
      // Seule une image décalée peut déborder de sa case : la découpe ne coûte que là.
      let decalee = false;
      for (let k = debut; k < i; k += 5) decalee ||= traces[k + 2] !== 0 || traces[k + 3] !== 0;
      if (decalee) {
        c.save();
        c.beginPath();
        c.rect(x, y, cote, cote);
        c.clip();
      }
      for (let k = debut; k < i; k += 5) {
        const genre = traces[k];
        const numero = traces[k + 1];
        if (genre === GENRE_IMAGE) {
          const sx = (numero % IMAGES_PAR_LIGNE) * coteAtlas;
          const sy = Math.floor(numero / IMAGES_PAR_LIGNE) * coteAtlas;
          c.drawImage(image, sx, sy, coteAtlas, coteAtlas, x + Math.round(traces[k + 2] * echelle),
                      y + Math.round(traces[k + 3] * echelle), cote, cote);
        } else if (genre === GENRE_REMPLISSAGE) {
          c.fillStyle = couleur(traces[k + 4]);
          c.fillRect(x, y, cote, cote);
        } else if (genre === GENRE_TEXTE) {
          c.fillStyle = couleur(traces[k + 4]);
          c.font = `${Math.round(cote * 0.7)}px "DejaVu Sans", sans-serif`;
          c.textAlign = 'center';
          c.textBaseline = 'middle';
          c.fillText(String(numero), x + cote / 2, y + cote / 2);
        }
      }
      if (decalee) c.restore();
    }
    // Les cases qui se sont vidées.
    c.fillStyle = '#000';
    for (let indice = 0; indice < nouvelles.length; ++indice)
      if (nouvelles[indice] === 0 && this.empreintes[indice] !== 0)
        c.fillRect(Math.floor(indice / NB_LIGNES) * cote, (indice % NB_LIGNES) * cote, cote, cote);
    this.empreintes = nouvelles;
  }
}
