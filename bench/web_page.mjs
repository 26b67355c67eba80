// The browser build's figures in Debian's headless Chromium (SwiftShader's WebGL 2 on the CPU):
// the time from opening the page to the title's first frame, and the frames per second of a
// drawn autopilot race on each map. A benchmark, not a test: it prints what it measures.
//   node bench/web_page.mjs [SECONDS]     (after ./setup.sh --web and web/test.sh's npm install)
import { gameRunning, launchBrowser, openGame, startServer } from '../web/test/harness.js';

const seconds = Number(process.argv[2] || 10);
const server = await startServer();
const browser = await launchBrowser();
try {
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server.origin, '');
    await gameRunning(page);
    const ms = await page.evaluate(() => window.highwayFirstFrameAt);
    console.log(`title: first frame ${ms.toFixed(0)} ms after the page opened`);
    await context.close();
  }
  for (const map of [0, 1, 2, 3]) {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server.origin, `--play ${map} --mode One --car ${map * 2} --autopilot`);
    await gameRunning(page);
    await new Promise((r) => setTimeout(r, 3000));  // past the start
    const f0 = await page.evaluate(() => window.highwayFrames);
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const f1 = await page.evaluate(() => window.highwayFrames);
    const fps = (f1 - f0) / ((Date.now() - t0) / 1000);
    console.log(`map ${map}: ${fps.toFixed(1)} frames per second over ${seconds} s of a drawn autopilot race`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
