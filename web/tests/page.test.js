// La page dans un vrai navigateur : chaque exemple joué jusqu'au bout donne le bilan
// d'ormelune-sim simuler, au caractère près ; la grille est celle de la fenêtre ; un fichier abîmé
// donne le message du programme et la page continue de marcher.
import { test, expect } from '@playwright/test';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const SIM = process.env.ORMELUNE_SIM;
const FENETRE = process.env.ORMELUNE_FENETRE;
const EXEMPLES = path.resolve(import.meta.dirname, '../../examples');

function bilanSimuler(fichier) {
  return execFileSync(SIM, ['simuler', fichier], { encoding: 'utf8' }).trimEnd();
}

// Les erreurs de la page (exceptions, console) font échouer le test qui les a vues.
function surveiller(page) {
  const erreurs = [];
  page.on('pageerror', (e) => erreurs.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') erreurs.push(m.text()); });
  return erreurs;
}

async function jouerJusquALaFin(page, exemple) {
  await page.locator('#exemple').selectOption(exemple);
  return jouerLeReseauOuvert(page, exemple);
}

async function jouerLeReseauOuvert(page, nom) {
  // Le titre nomme le réseau une fois ouvert, comme celui de la fenêtre.
  await expect(page).toHaveTitle(`Ormelune - ${nom} [0]`);
  await expect(page.locator('#jusqua-la-fin')).toBeEnabled();
  await page.locator('#jusqua-la-fin').click();
  const boite = page.locator('#boite');
  await expect(boite).toBeVisible({ timeout: 60_000 });
  await expect(page.locator('#boite-titre')).toHaveText('Bilan');
  const bilan = await page.locator('#boite-texte').textContent();
  await page.locator('#boite button').click();
  await expect(boite).toBeHidden();
  return bilan;
}

for (const exemple of ['petite-ville.orw', 'ville-transports.orw', 'grande-ville.orw']) {
  test(`${exemple} jouée jusqu'à la fin donne le bilan de simuler`, async ({ page }) => {
    const erreurs = surveiller(page);
    await page.goto('/');
    const bilan = await jouerJusquALaFin(page, exemple);
    expect(bilan).toBe(bilanSimuler(path.join(EXEMPLES, exemple)));
    await expect(page.locator('#etat')).toContainText('Simulation terminée');
    await expect(page.locator('#marche')).toBeEnabled();
    expect(erreurs).toEqual([]);
  });
}

// Marche au rythme choisi, Interruption (le bilan du tour atteint, celui de simuler --tours), reprise,
// puis Arrêt : le bilan, et le réseau rouvert au tour 0.
test('Marche, Interruption, reprise et Arrêt donnent les bilans de simuler --tours', async ({ page }) => {
  const erreurs = surveiller(page);
  const fichier = path.join(EXEMPLES, 'ville-transports.orw');
  // simuler sort avec le statut 4 quand --tours coupe la partie avant la dernière arrivée.
  const bilanAuTour = (tours) => {
    const r = spawnSync(SIM, ['simuler', '--tours', String(tours), fichier], { encoding: 'utf8' });
    expect([0, 4]).toContain(r.status);
    return r.stdout.trimEnd();
  };
  await page.goto('/');
  await page.locator('#exemple').selectOption('ville-transports.orw');
  await expect(page).toHaveTitle('Ormelune - ville-transports.orw [0]');
  await page.locator('#tours-par-seconde').fill('10');
  await page.locator('#tours-par-seconde').dispatchEvent('change');
  const boite = page.locator('#boite');
  for (const [commande, attendu] of [['#interruption', 'Interruption'], ['#arret', 'Arrêt']]) {
    await page.locator('#marche').click();
    await expect(page.locator('#interruption')).toBeEnabled();
    const avant = Number((await page.title()).match(/\[(\d+)\]/)[1]);
    await page.waitForFunction((n) => Number(document.title.match(/\[(\d+)\]/)[1]) >= n + 5, avant);
    await expect(page.locator('#etat')).toContainText('sortis');
    await page.locator(commande).click();
    await expect(boite).toBeVisible();
    await expect(page.locator('#boite-titre')).toHaveText('Bilan');
    const bilan = await page.locator('#boite-texte').textContent();
    // Le tour atteint : celui du titre pour l'interruption, celui du bilan pour l'arrêt (le réseau est rouvert).
    const tour = attendu === 'Interruption'
      ? Number((await page.title()).match(/\[(\d+)\]/)[1])
      : Number(bilan.match(/Bilan au tour n°(\d+)/)[1]);
    expect(bilan, attendu).toBe(bilanAuTour(tour));
    await page.locator('#boite button').click();
  }
  await expect(page).toHaveTitle('Ormelune - ville-transports.orw [0]');
  await expect(page.locator('#arret')).toBeDisabled();
  expect(erreurs).toEqual([]);
});

// Un enseignant partage une ville par un lien : l'adresse d'un fichier, ou le fichier dans le lien.
test('un lien ouvre le réseau qu\'il désigne ou qu\'il contient', async ({ page, context }) => {
  const erreurs = surveiller(page);
  await page.goto('/?reseau=exemples/ville-transports.orw');
  const bilanTransports = await jouerLeReseauOuvert(page, 'ville-transports.orw');
  expect(bilanTransports).toBe(bilanSimuler(path.join(EXEMPLES, 'ville-transports.orw')));

  await page.locator('#exemple').selectOption('petite-ville.orw');
  await expect(page).toHaveTitle('Ormelune - petite-ville.orw [0]');
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.locator('#lien').click();
  await expect(page.locator('#lien-texte')).toBeVisible();
  const lien = await page.locator('#lien-texte').inputValue();
  expect(lien).toContain('#reseau=');
  const autre = await context.newPage();
  const erreursAutre = surveiller(autre);
  await autre.goto(lien);
  const bilan = await jouerLeReseauOuvert(autre, 'reseau-du-lien.orw');
  expect(bilan).toBe(bilanSimuler(path.join(EXEMPLES, 'petite-ville.orw')));
  expect([...erreurs, ...erreursAutre]).toEqual([]);
});

test('une autre graine donne le bilan de simuler --graine', async ({ page }) => {
  const erreurs = surveiller(page);
  await page.goto('/');
  await page.locator('#graine').fill('2');
  const bilan = await jouerJusquALaFin(page, 'petite-ville.orw');
  expect(bilan).toBe(execFileSync(SIM, ['simuler', '--graine', '2', path.join(EXEMPLES, 'petite-ville.orw')],
                                  { encoding: 'utf8' }).trimEnd());
  expect(bilan).not.toBe(bilanSimuler(path.join(EXEMPLES, 'petite-ville.orw')));
  expect(erreurs).toEqual([]);
});

test('un fichier abîmé donne le message du programme et la page continue', async ({ page }, info) => {
  const erreurs = surveiller(page);
  const tronque = readFileSync(path.join(EXEMPLES, 'petite-ville.orw')).subarray(0, 200);
  const chemin = info.outputPath('tronque.orw');
  writeFileSync(chemin, tronque);
  // Le message de la ligne de commande : « CHEMIN : TEXTE ».
  const sim = spawnSync(SIM, ['simuler', chemin], { encoding: 'utf8' });
  const message = sim.stderr.trim().slice(chemin.length + 3);
  expect(message).not.toBe('');

  await page.goto('/');
  await page.locator('#fichier').setInputFiles({ name: 'tronque.orw', mimeType: 'application/octet-stream',
                                                 buffer: tronque });
  await expect(page.locator('#boite')).toBeVisible();
  await expect(page.locator('#boite-titre')).toHaveText('Chargement non effectué');
  expect(await page.locator('#boite-texte').textContent()).toBe(`${message}\ntronque.orw`);
  await page.locator('#boite button').click();

  const bilan = await jouerJusquALaFin(page, 'petite-ville.orw');
  expect(bilan).toBe(bilanSimuler(path.join(EXEMPLES, 'petite-ville.orw')));
  expect(erreurs).toEqual([]);
});

// La grille de 8 pixels de la page et celle que la fenêtre dessine (ormelune --vignette), au pixel
// près : seuls les pixels à demi transparents des images peuvent différer d'un niveau, arrondis
// une fois de plus en passant par le PNG de l'atlas.
test('la grille de 8 pixels est celle de la fenêtre', async ({ page }, info) => {
  const image = info.outputPath('vignette.png');
  execFileSync(FENETRE, ['--vignette', image, path.join(EXEMPLES, 'grande-ville.orw'), '0', '0', '99', '63', '8', '18'],
               { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: 'ignore' });
  await page.goto('/');
  await page.locator('#zoom').selectOption('8');
  await page.locator('#exemple').selectOption('grande-ville.orw');
  await expect(page.locator('#grille')).toBeVisible();
  const png = `data:image/png;base64,${readFileSync(image).toString('base64')}`;
  // Le dessin suit l'ouverture d'une image au plus : on attend qu'il ait des routes.
  await page.waitForFunction(() => {
    const c = document.getElementById('grille');
    return c.width === 792 && c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v, i) => i % 4 !== 3 && v);
  });
  const ecart = await page.evaluate(async (adresse) => {
    const grille = document.getElementById('grille');
    const a = grille.getContext('2d').getImageData(0, 0, grille.width, grille.height).data;
    const vignette = new Image();
    vignette.src = adresse;
    await vignette.decode();
    const c = new OffscreenCanvas(vignette.width, vignette.height).getContext('2d');
    c.drawImage(vignette, 0, 0);
    const b = c.getImageData(0, 0, vignette.width, vignette.height).data;
    if (a.length !== b.length) return { tailles: [grille.width, grille.height, vignette.width, vignette.height] };
    let pixels = 0;
    let plus = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d) ++pixels;
      plus = Math.max(plus, d);
    }
    return { pixels, plus };
  }, png);
  expect(ecart.tailles).toBeUndefined();
  expect(ecart.plus).toBeLessThanOrEqual(1);
  info.annotations.push({ type: 'écart', description: `${ecart.pixels} pixels à un niveau près` });
});

// Une partie qui ne peut pas démarrer (réseaux démesurés des cas de la ligne de commande) : le
// texte d'état et la boîte de la fenêtre, ceux qu'écrit simuler, sans rien allouer d'énorme ; la
// page ne plante pas et joue la partie suivante.
for (const cas of ['simuler-vehicules-demesures', 'simuler-historique-demesure']) {
  test(`${cas} : le démarrage refusé a le message de simuler`, async ({ page }) => {
    const erreurs = surveiller(page);
    const fichier = path.resolve(import.meta.dirname, '../../tests/cas', cas, 'reseau.orw');
    const sim = spawnSync(SIM, ['simuler', fichier, '--tours', '3'], { encoding: 'utf8' });
    expect(sim.status).toBe(1);

    await page.goto('/');
    await page.locator('#fichier').setInputFiles(fichier);
    await expect(page).toHaveTitle('Ormelune - reseau.orw [0]');
    await page.locator('#marche').click();
    await expect(page.locator('#boite')).toBeVisible();
    const etat = await page.locator('#etat').textContent();
    const titre = await page.locator('#boite-titre').textContent();
    const texte = await page.locator('#boite-texte').textContent();
    expect(`${etat ? `${etat}\n` : ''}${titre} : ${texte}\n`).toBe(sim.stderr);
    await page.locator('#boite button').click();

    const bilan = await jouerJusquALaFin(page, 'petite-ville.orw');
    expect(bilan).toBe(bilanSimuler(path.join(EXEMPLES, 'petite-ville.orw')));
    expect(erreurs).toEqual([]);
  });
}

// L'aide de la fenêtre est servie avec la page : chaque page, chaque image et chaque lien interne
// répond.
test('les pages d\'aide et tout ce qu\'elles citent sont servis', async ({ page, request }) => {
  await page.goto('/');
  await expect(page.getByRole('link', { name: 'Aide' })).toHaveAttribute('href', 'aide/sommaire.html');
  const pages = readdirSync(path.resolve(import.meta.dirname, '../../src/ui/aide/pages')).filter((f) => f.endsWith('.html'));
  const manquants = [];
  for (const nom of pages) {
    const reponse = await request.get(`aide/${nom}`);
    if (!reponse.ok()) { manquants.push(nom); continue; }
    const html = await reponse.text();
    for (const [, cible] of html.matchAll(/(?:href|src)="([^"#:]+)(?:#[^"]*)?"/g)) {
      if (!(await request.get(`aide/${cible}`)).ok()) manquants.push(`${nom} → ${cible}`);
    }
  }
  expect(manquants).toEqual([]);
});

// Un clic désigne la case sous la souris, à tout pas du zoom : la barre d'état dit ce qu'elle porte.
test('un clic sur la grille désigne la case sous la souris', async ({ page }) => {
  await page.goto('/');
  await page.locator('#exemple').selectOption('petite-ville.orw');
  await expect(page).toHaveTitle('Ormelune - petite-ville.orw [0]');
  for (const [taille, colonne, ligne] of [[8, 0, 0], [16, 10, 20], [4, 98, 62]]) {
    await page.locator('#zoom').selectOption(String(taille));
    await expect(page.locator('#grille')).toHaveCSS('width', `${99 * taille}px`);
    await page.locator('#grille').click({ position: { x: colonne * taille + taille / 2, y: ligne * taille + taille / 2 } });
    await expect(page.locator('#case')).toHaveText(new RegExp(`\\(${colonne}, ${ligne}\\)$`));
  }
});
