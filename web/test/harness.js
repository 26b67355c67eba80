// What the browser tests share: a static server for the built page on 127.0.0.1 (started and
// stopped by the tests), Debian's Chromium found on PATH (or $HIGHWAY_CHROMIUM) and started
// headless with a fresh profile folder, and a page opened on the game with ?args= whose console
// lines are collected.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
// The page the tests load: build-web/app, or $HIGHWAY_WEB_DIR.
export const pageDir = process.env.HIGHWAY_WEB_DIR || path.resolve(here, '../../build-web/app');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves pageDir on 127.0.0.1 at a free port; resolves to { origin, close() }.
export function startServer(root = pageDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    fs.readFile(target, (error, body) => {
      if (error) {
        res.writeHead(404);
        res.end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ origin: `http://127.0.0.1:${port}`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

// Debian's chromium on PATH, or the browser $HIGHWAY_CHROMIUM names.
export function findChromium() {
  if (process.env.HIGHWAY_CHROMIUM) return process.env.HIGHWAY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set HIGHWAY_CHROMIUM)');
}

// Headless Chromium with an empty profile folder of its own (removed by close()).
export async function launchBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'highway-chromium-'));
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', `--user-data-dir=${userDataDir}`,
    // WebGL 2 on the CPU where there is no GPU (SwiftShader).
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox; only then is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 720 },
    userDataDir,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Opens the game with the given command line in a new tab of `browser`; the page's console
// lines collect in page.lines, its errors in page.errors.
export async function openGame(browser, origin, args = '') {
  const page = await browser.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (msg) => {
    page.lines.push(msg.text());
    if (msg.type() === 'error') page.errors.push(msg.text());
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  const query = args ? `?args=${encodeURIComponent(args)}` : '';
  await page.goto(`${origin}/index.html${query}`, { waitUntil: 'load' });
  return page;
}

// Waits until the run is over (the page's onGameExit) and returns its exit code.
export async function exitCodeOf(page, timeout = 120000) {
  await page.waitForFunction(() => window.highwayExitCode !== undefined, { timeout, polling: 100 });
  return page.evaluate(() => window.highwayExitCode);
}

// Waits until the game has drawn its first frames (the loading bar gone, the main loop going).
export async function gameRunning(page, timeout = 60000) {
  await page.waitForFunction(() => window.highwayFrames > 10, { timeout, polling: 100 });
}
