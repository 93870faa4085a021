// La page dans un vrai navigateur : chaque exemple joué jusqu'au bout donne le bilan
// d'ormelune-sim simuler, au caractère près ; un fichier abîmé donne le message du programme et
// la page continue de marcher.
import { test, expect } from '@playwright/test';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const SIM = process.env.ORMELUNE_SIM;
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
