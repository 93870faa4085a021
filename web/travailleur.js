// Le travailleur de la page : le cœur en WebAssembly y joue la partie, pour que la page ne gèle
// jamais. La page lui demande à chaque image ce qui a changé (les tracés des cases, les compteurs).
import creerOrmelune from './ormelune-web.mjs';

const module = await creerOrmelune();
let partie = null;
let octetsReseau = null;  // le fichier ouvert, relu à l'arrêt comme la fenêtre relit le sien
let nomReseau = '';
let demarree = false;
let enMarche = false;
let pleineVitesse = false;
let toursParSeconde = 2;
let minuteur = 0;
let erreur = { abscisse: -1, ordonnee: -1 };
// Les décalages des tracés sont donnés pour des cases de 8 ou de 16 pixels : la page dit lesquelles.
let reference16 = false;
let tourEnvoye = -1;  // le tour de la dernière image envoyée

// Une tranche de « Jusqu'à la fin » : la page garde la main entre deux tranches.
const TRANCHE_MS = 20;

const MASQUE_INITIAL = 2 | 16;           // signalisation, routes
const MASQUE_PARTIE = 2 | 16 | 4 | 8;    // et véhicules, piétons pendant la partie

// Les tracés changent de mains au lieu d'être copiés : la page les reçoit sans frais.
function envoyer(message) {
  postMessage(message, message.etat ? [message.etat.traces.buffer] : []);
}

function ouvrir(octets, nom) {
  const nouvelle = new module.Partie();
  const message = nouvelle.ouvrir(new Uint8Array(octets), nom);
  if (message) {
    nouvelle.delete();
    return message;
  }
  if (partie) partie.delete();
  partie = nouvelle;
  octetsReseau = octets;
  nomReseau = nom;
  demarree = enMarche = pleineVitesse = false;
  erreur = { abscisse: -1, ordonnee: -1 };
  return '';
}

function etat(visibleErreur) {
  if (!partie) return null;
  const traces = partie.traces(demarree ? MASQUE_PARTIE : MASQUE_INITIAL, reference16, erreur.abscisse, erreur.ordonnee,
                               visibleErreur).slice();
  return { compteurs: partie.compteurs(), traces, demarree, enMarche, pleineVitesse };
}

function arreter(bilanVoulu) {
  clearTimeout(minuteur);
  const bilan = bilanVoulu ? partie.bilan() : '';
  enMarche = pleineVitesse = false;
  ouvrir(octetsReseau, nomReseau);
  return bilan;
}

// Un battement : un tour au rythme choisi, ou une tranche de tours à pleine vitesse.
function battement() {
  if (!enMarche) return;
  const c = partie.compteurs();
  if (c.nbArrives >= c.nbVehicules) {
    const texte = `Simulation terminée (${c.nbVehicules} véhicules)`;
    const bilan = arreter(true);
    envoyer({ type: 'fin', texte, bilan, etat: etat(false) });
    return;
  }
  if (pleineVitesse) {
    const debut = performance.now();
    do partie.jouer(1);
    while (performance.now() - debut < TRANCHE_MS && partie.compteurs().nbArrives < c.nbVehicules);
    minuteur = setTimeout(battement, 0);
  } else {
    partie.jouer(1);
    minuteur = setTimeout(battement, 1000 / Math.max(1, toursParSeconde));
  }
}

onmessage = ({ data }) => {
  switch (data.type) {
    case 'ouvrir': {
      const message = ouvrir(data.octets, data.nom);
      envoyer({ type: 'ouvert', message, nom: data.nom, etat: message ? null : etat(false) });
      break;
    }
    case 'marche': {
      if (!partie || enMarche) break;
      pleineVitesse = data.pleineVitesse;
      toursParSeconde = data.toursParSeconde;
      if (!demarree) {
        const r = partie.demarrer(data.graine);
        if (!r.reussi) {
          erreur = { abscisse: r.abscisseErreur, ordonnee: r.ordonneeErreur };
          envoyer({ type: 'echec', resultat: r, etat: etat(true) });
          break;
        }
        demarree = true;
      }
      enMarche = true;
      envoyer({ type: 'marche', etat: etat(false) });
      battement();
      break;
    }
    case 'vitesse':
      toursParSeconde = data.toursParSeconde;
      break;
    case 'interruption':
      if (!enMarche) break;
      clearTimeout(minuteur);
      enMarche = pleineVitesse = false;
      envoyer({ type: 'interrompue', bilan: partie.bilan(), etat: etat(false) });
      break;
    case 'arret':
      if (!demarree) break;
      envoyer({ type: 'arretee', bilan: arreter(true), etat: etat(false) });
      break;
    case 'case':
      if (partie) postMessage({ type: 'case', colonne: data.colonne, ligne: data.ligne,
                                texte: partie.composition(data.colonne, data.ligne) });
      break;
    case 'image': {
      // Rien n'a changé depuis la dernière image : la page n'a rien à repeindre.
      const tour = partie ? partie.compteurs().tour : -1;
      if (!data.force && tour === tourEnvoye && data.reference16 === reference16) {
        postMessage({ type: 'image', etat: null });
        break;
      }
      reference16 = data.reference16;
      tourEnvoye = tour;
      envoyer({ type: 'image', etat: etat(data.visibleErreur) });
      break;
    }
      break;
  }
};

postMessage({ type: 'pret' });
