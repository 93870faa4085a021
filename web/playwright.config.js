// Les tests de la page dans le chromium de Debian, sans tête : aucun navigateur téléchargé. La
// page est servie sur 127.0.0.1 par scripts/tester-web.sh, qui donne son adresse.
import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: 'tests',
  timeout: 120_000,
  workers: 1,
  reporter: 'list',
  use: {
    baseURL: process.env.ORMELUNE_WEB_URL,
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      // Le bac à sable de chromium refuse de tourner en root, comme dans l'intégration continue ; sans
      // les options de réseau, chromium cherche en vain des serveurs que la machine ne joint pas.
      args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    },
  },
});
