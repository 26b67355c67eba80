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
      res.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream', 'Content-Length': body.length });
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
    '--window-size=1280,720',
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

// Opens the game with the given command line in a new tab of `browser` (beforeLoad(page) runs
// first); the page's console lines collect in page.lines, its errors in page.errors.
export async function openGame(browser, origin, args = '', beforeLoad = null) {
  const page = await browser.newPage();
  if (beforeLoad) await beforeLoad(page);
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

// --- the game's widgets (app/browser_automation_web.cpp) -----------------------------------------

// The shown widgets: { screen: {width, height}, widgets: [{name, path, rect, text, ...}] }.
export function dumpUi(page) {
  return page.evaluate(() => Module.dumpUi());
}

// The first shown widget whose name is `name` or whose path ends in "/name".
export async function widget(page, name) {
  const ui = await dumpUi(page);
  return ui.widgets.find((w) => w.name === name || w.path.endsWith(`/${name}`)) || null;
}

export async function waitForWidget(page, name, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = await widget(page, name);
    if (found && found.drawn !== false) return found;
    if (Date.now() > deadline) throw new Error(`no widget ${name} shown within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Waits until the widget's text (its own, or its label's) is `text`.
export async function waitForText(page, name, text, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    const ui = await dumpUi(page);
    const w = ui.widgets.find((x) => x.name === name || x.path.endsWith(`/${name}`));
    last = w ? (w.text ?? ui.widgets.find((x) => x.path.startsWith(`${w.path}/`) && x.text !== undefined)?.text) : null;
    if (last === text) return;
    if (Date.now() > deadline) throw new Error(`${name} reads ${JSON.stringify(last)}, not ${JSON.stringify(text)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A widget's centre in the page's CSS pixels (the game's rectangles are drawable pixels from
// the bottom left).
export async function centreOf(page, name) {
  const ui = await dumpUi(page);
  const w = ui.widgets.find((x) => x.name === name || x.path.endsWith(`/${name}`));
  if (!w) throw new Error(`no widget ${name}`);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const sx = box.width / ui.screen.width;
  const sy = box.height / ui.screen.height;
  return { x: box.left + (w.rect.x + w.rect.w / 2) * sx, y: box.top + box.height - (w.rect.y + w.rect.h / 2) * sy };
}

// The widget's centre once it stands still (screens slide their buttons in).
async function steadyCentreOf(page, name, timeout = 5000) {
  const deadline = Date.now() + timeout;
  let last = await centreOf(page, name);
  for (;;) {
    await new Promise((r) => setTimeout(r, 150));
    const now = await centreOf(page, name);
    if ((Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) || Date.now() > deadline) return now;
    last = now;
  }
}

// A player's click with the mouse, or a finger's tap, on the widget.
export async function click(page, name) {
  const p = await steadyCentreOf(page, name);
  await page.mouse.click(p.x, p.y);
}
export async function tap(page, name) {
  const p = await steadyCentreOf(page, name);
  await page.touchscreen.tap(p.x, p.y);
}
