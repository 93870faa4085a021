// Mesures de la page dans le chromium de Debian, sans tête (lancées par bench/web/mesurer.sh) :
// le tour de la grande ville dans un travailleur, « Jusqu'à la fin » de « Marche » au bilan avec la
// durée des images pendant la partie, et la première visite (temps jusqu'à la page prête, octets
// transférés, comprimés par gzip comme un hébergeur le ferait). Écrit les chiffres, ne juge rien.
import { chromium } from '../../web/node_modules/playwright/index.mjs';
import { gzipSync } from 'node:zlib';

const adresse = process.env.ORMELUNE_WEB_URL;
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// Première visite, sans cache : jusqu'à la page prête, puis la grande ville ouverte et dessinée.
{
  const contexte = await navigateur.newContext();
  const page = await contexte.newPage();
  const reponses = [];
  page.on('response', async (r) => {
    try { reponses.push({ url: r.url(), corps: await r.body() }); } catch { /* redirection */ }
  });
  const debut = Date.now();
  await page.goto(adresse);
  await page.waitForSelector('body[data-pret]', { state: 'attached' });
  const pret = Date.now() - debut;
  await page.locator('#exemple').selectOption('grande-ville.orw');
  await page.locator('#grille:not([hidden])').waitFor();
  await page.waitForTimeout(500);
  let brut = 0;
  let comprime = 0;
  for (const { corps } of reponses) {
    brut += corps.length;
    comprime += Math.min(corps.length, gzipSync(corps, { level: 9 }).length);
  }
  console.log(`premiere_visite_pret_ms ${pret}`);
  console.log(`premiere_visite_fichiers ${reponses.length}`);
  console.log(`premiere_visite_octets ${brut}`);
  console.log(`premiere_visite_octets_gzip ${comprime}`);
  await contexte.close();
}

// Le tour de la grande ville dans un travailleur : la partie entière de la graine 1, comme
// tour_grande_ville d'ormelune_bench (préparation hors mesure).
{
  const page = await navigateur.newPage();
  await page.goto(adresse);
  const mesures = await page.evaluate(async () => {
    const code = `
      import creer from '${location.origin}/ormelune-web.mjs';
      const module = await creer();
      const octets = new Uint8Array(await (await fetch('${location.origin}/exemples/grande-ville.orw')).arrayBuffer());
      const resultats = [];
      for (let essai = 0; essai < 5; ++essai) {
        const partie = new module.Partie();
        partie.ouvrir(octets, 'grande-ville.orw');
        partie.demarrer('1');
        const debut = performance.now();
        let tours = 0;
        for (let n; (n = partie.jouer(1)) > 0;) tours += n;
        resultats.push({ tours, ms: performance.now() - debut });
        partie.delete();
      }
      postMessage(resultats);`;
    const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    const travailleur = new Worker(url, { type: 'module' });
    return new Promise((resoudre, refuser) => {
      travailleur.onmessage = (e) => resoudre(e.data);
      travailleur.onerror = (e) => refuser(new Error(e.message || 'le travailleur a échoué'));
    });
  });
  const us = mesures.map((m) => (m.ms * 1000) / m.tours).sort((a, b) => a - b);
  console.log(`tour_grande_ville_travailleur_us ${us.map((u) => u.toFixed(1)).join(' ')}`);
  console.log(`tour_grande_ville_travailleur_us_median ${us[Math.floor(us.length / 2)].toFixed(1)}`);
  await page.close();
}

// « Jusqu'à la fin » sur la grande ville : de « Marche » au bilan, et la durée de chaque image.
{
  const page = await navigateur.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(adresse);
  await page.waitForSelector('body[data-pret]', { state: 'attached' });
  await page.locator('#exemple').selectOption('grande-ville.orw');
  await page.locator('#jusqua-la-fin:not([disabled])').waitFor();
  await page.evaluate(() => {
    window.durees = [];
    let avant = performance.now();
    const image = (t) => { window.durees.push(t - avant); avant = t; if (!window.finMesure) requestAnimationFrame(image); };
    requestAnimationFrame(image);
  });
  const debut = Date.now();
  await page.locator('#jusqua-la-fin').click();
  await page.locator('#boite').waitFor({ state: 'visible', timeout: 60_000 });
  const duree = Date.now() - debut;
  const durees = await page.evaluate(() => { window.finMesure = true; return window.durees; });
  durees.sort((a, b) => a - b);
  console.log(`jusqu_a_la_fin_grande_ville_ms ${duree}`);
  console.log(`images_pendant_la_partie ${durees.length}`);
  console.log(`image_mediane_ms ${durees[Math.floor(durees.length / 2)].toFixed(1)}`);
  console.log(`image_la_plus_longue_ms ${durees[durees.length - 1].toFixed(1)}`);
  console.log(`images_de_plus_de_50_ms ${durees.filter((d) => d > 50).length}`);
}

await navigateur.close();
