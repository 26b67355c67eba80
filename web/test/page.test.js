// The browser build in Debian's headless Chromium (puppeteer-core) against a server on
// 127.0.0.1 that these tests start and stop. The page is build-web/app (web/build.sh); the
// native game, for the same races' reports, is build/app/highway ($HIGHWAY_NATIVE).
// Screenshots go to build-web/test-shots/ to be looked at.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  centreOf, click, dumpUi, exitCodeOf, launchBrowser, openGame, pageDir, startServer, tap, waitForText,
  waitForWidget,
} from './harness.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const native = process.env.HIGHWAY_NATIVE || path.resolve(here, '../../build/app/highway');
const shots = path.resolve(pageDir, '../test-shots');
fs.mkdirSync(shots, { recursive: true });

let server;
let browser;
// Every console line of every page, for the WebGL check at the end.
const allLines = [];

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The page's errors, less the browser's notes on its own interventions (a touch it would not let
// be cancelled while it was busy, which says nothing about the game).
const realErrors = (page) => page.errors.filter((e) => !e.startsWith('Ignored attempt to cancel a touch'));

// A page in a browser context of its own (its own IndexedDB), unless one is given; the test t
// closes it when it ends, passed or not.
async function open(t, args = '', context = null, beforeLoad = null) {
  const ctx = context || (await browser.createBrowserContext());
  if (!context) t.after(() => ctx.close());
  const page = await openGame(ctx, server.origin, args, beforeLoad);
  page.on('console', (msg) => allLines.push(msg.text()));
  return page;
}

async function untilFrames(page, frames = 30) {
  await page.waitForFunction((n) => window.highwayFrames > n, { timeout: 60000, polling: 100 }, frames);
}

// The share of pixels in a CSS rectangle of a screenshot for which pick(r, g, b) holds.
async function shareOf(page, rect, pick) {
  const shot = await page.screenshot({ clip: rect, encoding: 'base64' });
  return page.evaluate(async (data, pickSource) => {
    const chosen = new Function(`return ${pickSource}`)();
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) if (chosen(px[i], px[i + 1], px[i + 2])) n++;
    return n / (px.length / 4);
  }, shot, pick.toString());
}

describe('the page', () => {
  it('loads and draws the title, its labels as text rather than blocks', async (t) => {
    const page = await open(t);
    await untilFrames(page);
    await waitForWidget(page, 'btnPlay');
    await page.screenshot({ path: path.join(shots, 'title.png') });
    // The PLAY label's box: white glyph strokes on the green button, neither all white (glyphs
    // drawn as solid blocks) nor none (glyphs lost).
    const label = await centreOf(page, 'btnPlay');
    const white = await shareOf(page, { x: label.x - 40, y: label.y - 25, width: 130, height: 50 },
      (r, g, b) => r > 220 && g > 220 && b > 220);
    assert.ok(white > 0.1 && white < 0.6, `white share of the PLAY label: ${white}`);
    assert.deepEqual(realErrors(page), []);
  });

  it('passes ?args= to the game as its command line, bad ones as the desktop refuses them', async (t) => {
    const page = await open(t, '--seconds 1000001');
    assert.equal(await exitCodeOf(page), 2);
    assert.ok(page.lines.some((l) => l.includes('--seconds')), page.lines.join('\n'));
  });
});

describe('touch and clicks', () => {
  it('a click on PLAY opens the garage, a finger reaches its buttons and drags the showroom', async (t) => {
    const page = await open(t);
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    await untilFrames(page);
    await waitForWidget(page, 'btnPlay');
    await click(page, 'btnPlay');
    await waitForWidget(page, '_btnGarage');
    await page.screenshot({ path: path.join(shots, 'garage-home.png') });
    await tap(page, '_btnGarage');
    await waitForWidget(page, 'btnUpSpeed');
    await new Promise((r) => setTimeout(r, 1500));  // the car page's tweens settle
    await page.screenshot({ path: path.join(shots, 'garage-car.png') });
    // A finger dragged across the showroom turns the camera round the car.
    const stage = { x: 560, y: 150, width: 520, height: 300 };
    const before = await page.screenshot({ clip: stage, encoding: 'base64' });
    await page.touchscreen.touchStart(700, 320);
    for (let i = 1; i <= 10; i++) {
      await page.touchscreen.touchMove(700 + 30 * i, 320);
      await new Promise((r) => setTimeout(r, 30));
    }
    await page.touchscreen.touchEnd();
    await new Promise((r) => setTimeout(r, 300));
    const afterDrag = await page.screenshot({ clip: stage, encoding: 'base64' });
    assert.notEqual(afterDrag, before, 'the showroom turned');
    // One tap is one press: the upgrade costs its price once.
    await waitForText(page, 'txtPlayerCoin', '2500');
    await tap(page, 'btnUpSpeed');
    await waitForText(page, 'txtPlayerCoin', '2200');
    await new Promise((r) => setTimeout(r, 500));
    await waitForText(page, 'txtPlayerCoin', '2200');
    assert.deepEqual(realErrors(page), []);
  });

  it('sound starts with the first touch, as browsers require', async (t) => {
    const page = await open(t);
    await untilFrames(page);
    // Whether this browser let the sound start by itself depends on how it counts the test's
    // navigation; a phone's does not: hold the sound back as it would.
    const state = () => page.evaluate(() => Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state).join());
    await page.evaluate(() => Promise.all(Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.suspend())));
    assert.equal(await state(), 'suspended');
    await page.touchscreen.tap(900, 100);  // the showroom: a touch that presses nothing
    await page.waitForFunction(() => Object.values(AL.contexts).some((c) => c && c.audioCtx && c.audioCtx.state === 'running'),
      { timeout: 10000 });
    // The sounds decoded (stb_vorbis in the browser) into OpenAL's buffers are not silence.
    const loudest = await page.evaluate(() => {
      let most = 0;
      for (const b of Object.values(AL.buffers)) {
        if (!b || !b.audioBuf) continue;
        for (const v of b.audioBuf.getChannelData(0)) most = Math.max(most, Math.abs(v));
      }
      return most;
    });
    assert.ok(loudest > 0.1, `the loudest sample in OpenAL's buffers: ${loudest}`);
  });
});

// Past the first race's two pages on how to play, to the race's controls.
async function toTheControls(page) {
  await untilFrames(page);
  await waitForWidget(page, 'btnInputOk');
  await click(page, 'btnInputOk');
  await waitForWidget(page, 'btnControlOk');
  await click(page, 'btnControlOk');
}

describe('touch in a race', () => {
  it('two fingers hold the throttle and an arrow together, and a tap pauses', async (t) => {
    const page = await open(t, '--play 0 --mode One --car 0');
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    await toTheControls(page);
    await waitForWidget(page, 'btnThrottleA');
    await waitForWidget(page, 'btnSteerLeft');
    const throttle = await centreOf(page, 'btnThrottleA');
    const left = await centreOf(page, 'btnSteerLeft');
    const cdp = await page.createCDPSession();
    const fingers = [{ x: throttle.x, y: throttle.y, id: 1 }, { x: left.x, y: left.y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
    // Both buttons are held at once, each by its own finger.
    await page.waitForFunction(() => {
      const held = (name) => Module.dumpUi().widgets.find((x) => x.name === name)?.state === 'pressed';
      return held('btnThrottleA') && held('btnSteerLeft');
    }, { timeout: 10000, polling: 100 });
    await page.screenshot({ path: path.join(shots, 'race-two-fingers.png') });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => Module.dumpUi().widgets.find((x) => x.name === 'btnThrottleA')?.state !== 'pressed',
      { timeout: 10000, polling: 100 });
    await tap(page, 'btnPause');
    // No interstitial in a session's first minutes: the ad network is paced as a real one.
    await waitForWidget(page, 'btnResume');
    await page.screenshot({ path: path.join(shots, 'race-paused.png') });
    assert.deepEqual(realErrors(page), []);
  });
});

describe('tilt steering', () => {
  it('without a tilt sensor the arrows steer in place of tilt', async (t) => {
    const page = await open(t, '--play 0 --mode One --car 0');
    await toTheControls(page);
    await waitForWidget(page, 'btnSteerLeft');
    const shown = (await dumpUi(page)).widgets.map((w) => w.name);
    assert.ok(!shown.includes('btnThrottleG'), 'no tilt layout without a sensor');
    assert.equal((await page.evaluate(() => Module.tilt())).sensor, false);
    await page.screenshot({ path: path.join(shots, 'race-arrows.png') });
    assert.deepEqual(realErrors(page), []);
  });

  it('the browser\'s accelerometer steers by tilt', async (t) => {
    // A phone's accelerometer, held in landscape and tipped: Chromium's own sensor readings.
    const tipped = async (page) => {
      const cdp = await page.createCDPSession();
      for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope']) {
        await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
        await cdp.send('Emulation.setSensorOverrideReadings', { type, reading: { xyz: { x: 0, y: 0, z: 0 } } });
      }
      await cdp.send('Emulation.setSensorOverrideReadings', { type: 'accelerometer', reading: { xyz: { x: -3, y: 9, z: 0 } } });
    };
    const page = await open(t, '--play 0 --mode One --car 0', null, tipped);
    await toTheControls(page);
    await waitForWidget(page, 'btnThrottleG');
    const shown = (await dumpUi(page)).widgets.map((w) => w.name);
    assert.ok(!shown.includes('btnSteerLeft'), 'the tilt layout, not the arrows');
    // The game reads gravity pointing down, in g: (-3, 9, 0) m/s² reported is (0.31, -0.92, 0).
    const tilt = await page.evaluate(() => Module.tilt());
    assert.equal(tilt.sensor, true);
    assert.ok(Math.abs(tilt.x - 3 / 9.80665) < 1e-3 && Math.abs(tilt.y + 9 / 9.80665) < 1e-3, JSON.stringify(tilt));
    await page.screenshot({ path: path.join(shots, 'race-tilt.png') });
    assert.deepEqual(realErrors(page), []);
  });
});

describe('a game pad', () => {
  // A standard gamepad as the browser's Gamepad API reports one (SDL reads it through
  // emscripten); each change moves its timestamp on, as a real pad's report does. Its buttons:
  // 0 A, 1 B, 7 the right trigger, 9 Start, 14 the d-pad's left.
  const plugged = (page) => page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const axes = [0, 0, 0, 0];
    const pad = { id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1, buttons, axes };
    window.testPad = {
      set(i, down) { buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 }; pad.timestamp += 1; },
    };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null], configurable: true });
  });
  const hold = async (page, button, down) => {
    await page.evaluate((b, d) => window.testPad.set(b, d), button, down);
    await untilFrames(page, (await page.evaluate(() => window.highwayFrames)) + 3);
  };
  const press = async (page, button) => {
    await hold(page, button, true);
    await hold(page, button, false);
  };

  it('the browser\'s gamepad plays the menus, with the focus shown', async (t) => {
    const page = await open(t, '', null, plugged);
    await untilFrames(page);
    await waitForWidget(page, 'btnPlay');
    await press(page, 0);  // A on the title: PLAY
    await waitForWidget(page, '_btnSign');
    await waitForWidget(page, 'FocusRing/Line');  // the focus shows, on the page's obvious tile
    await new Promise((r) => setTimeout(r, 1000));  // the page's tiles settle
    await press(page, 14);
    await press(page, 0);  // SETTINGS
    await waitForWidget(page, 'btnDone');
    await page.screenshot({ path: path.join(shots, 'pad-settings.png') });
    await press(page, 1);  // B: back, as Escape
    await page.waitForFunction(() => !Module.dumpUi().widgets.some((w) => w.name === 'btnDone'), { timeout: 10000, polling: 100 });
    assert.deepEqual(realErrors(page), []);
  });

  it('its trigger is the throttle and Start pauses', async (t) => {
    const page = await open(t, '--play 0 --mode One --car 0', null, plugged);
    await untilFrames(page);
    await waitForWidget(page, 'btnInputOk');
    await press(page, 0);  // the first run's two notes, each OK the obvious button
    await waitForWidget(page, 'btnControlOk');
    await press(page, 0);
    await waitForWidget(page, 'btnPause');  // the countdown is over: the controls show
    await hold(page, 7, true);
    await page.waitForFunction(() => Number(Module.dumpUi().widgets.find((w) => w.name === 'txtCurrentSpeed')?.text) > 60,
      { timeout: 20000, polling: 200 });
    await hold(page, 7, false);
    await press(page, 9);
    // No interstitial in a session's first minutes: the ad network is paced as a real one.
    await waitForWidget(page, 'btnResume');
    await page.screenshot({ path: path.join(shots, 'pad-paused.png') });
    assert.deepEqual(realErrors(page), []);
  });
});

describe('the profile in the browser', () => {
  async function garageCarPage(page) {
    await untilFrames(page);
    await waitForWidget(page, 'btnPlay');
    await click(page, 'btnPlay');
    await waitForWidget(page, '_btnGarage');
    await click(page, '_btnGarage');
    await waitForWidget(page, 'btnUpSpeed');
  }
  const copies = (page) => page.evaluate(() => window.highwayProfileCopies || 0);

  it('a purchase survives a reload, and a second tab is told the profile is in use', async (t) => {
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const page = await open(t, '', context);
    await garageCarPage(page);
    await waitForText(page, 'txtPlayerCoin', '2500');
    const before = await copies(page);
    const speedBefore = (await dumpUi(page)).widgets.find((w) => w.name === 'txtSpeed').text;
    await click(page, 'btnUpSpeed');
    await waitForText(page, 'txtPlayerCoin', '2200');
    const speed = (await dumpUi(page)).widgets.find((w) => w.name === 'txtSpeed').text;
    assert.ok(Number(speed) > Number(speedBefore), `the top speed went from ${speedBefore} to ${speed}`);
    await page.waitForFunction((n) => (window.highwayProfileCopies || 0) > n, { timeout: 10000 }, before);
    // A second tab on the same profile reads it and says it cannot save.
    const second = await open(t, '', context);
    await untilFrames(second);
    await waitForText(second, 'txtSaveNotice', 'Progress cannot be saved: another copy of the game is using this profile.');
    await second.screenshot({ path: path.join(shots, 'second-tab.png') });
    await second.close();
    assert.equal(await (await dumpUi(page)).widgets.find((w) => w.name === 'txtSaveNotice'), undefined);
    await page.reload({ waitUntil: 'load' });
    await garageCarPage(page);
    await waitForText(page, 'txtPlayerCoin', '2200');
    await waitForText(page, 'txtSpeed', speed);  // the upgrade's level, as well as its price
  });

  it('a copy to IndexedDB that fails shows the strip, and the next that works clears it', async (t) => {
    const page = await open(t);
    await garageCarPage(page);
    await page.evaluate(() => {
      window.realStore = IDBFS.storeRemoteEntry;
      IDBFS.storeRemoteEntry = (store, p, entry, callback) => callback(new Error('QuotaExceededError'));
    });
    await waitForText(page, 'txtPlayerCoin', '2500');
    await click(page, 'btnUpSpeed');
    await waitForText(page, 'txtPlayerCoin', '2200');
    await waitForText(page, 'txtSaveNotice', 'Progress cannot be saved: the profile cannot be written.');
    await page.screenshot({ path: path.join(shots, 'copy-failed.png') });
    await page.evaluate(() => { IDBFS.storeRemoteEntry = window.realStore; });
    await click(page, 'btnUpSpeed');
    await page.waitForFunction(() => !Module.dumpUi().widgets.some((w) => w.name === 'txtSaveNotice'), { timeout: 10000 });
  });
});

describe('races in the page', () => {
  const maps = [0, 1, 2, 3];
  const modes = ['One', 'Two', 'Timer', 'No'];

  it('a headless race reports the same JSON as the native game with the same seed, on every map and mode', async (t) => {
    assert.ok(fs.existsSync(native), `the native game ${native} (./setup.sh builds it)`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'highway-native-'));
    try {
      for (const map of maps) {
        for (const mode of modes) {
          const args = `--headless --seed 11 --play ${map} --mode ${mode} --car ${map * 2} --autopilot --seconds 60 --json`;
          const want = execFileSync(native, [...args.split(' '), '--data-dir', path.join(dir, `${map}${mode}`)],
            { encoding: 'utf8' }).trim();
          const context = await browser.createBrowserContext();
          try {
            const page = await open(t, `${args} --data-dir /tmp/run`, context);
            assert.equal(await exitCodeOf(page), 0, `${args}: ${page.lines.join('\n')}`);
            const got = page.lines.filter((l) => l.startsWith('{')).join('\n');
            assert.equal(got, want, args);
          } finally {
            await context.close();
          }
              }
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  for (const map of maps) {
    it(`a drawn autopilot race runs on map ${map}`, async (t) => {
      const page = await open(t, `--play ${map} --mode One --car ${map * 2} --autopilot --seconds 4 --json`);
      await untilFrames(page, 60);
      await page.screenshot({ path: path.join(shots, `race-map${map}.png`) });
      assert.equal(await exitCodeOf(page), 0, page.lines.join('\n'));
      const report = JSON.parse(page.lines.find((l) => l.startsWith('{')));
      assert.ok(report.seconds >= 4 && report.distance > 0, JSON.stringify(report));
      const frames = await page.evaluate(() => window.highwayFrames);
      t.diagnostic(`map ${map}: ${frames} frames`);
      assert.deepEqual(realErrors(page), []);
      });
  }
});

describe('the console', () => {
  it('showed no WebGL error in any page above', () => {
    const gl = allLines.filter((l) => /WebGL|GL_INVALID|GL ERROR/i.test(l) && !/WebGL 2\.0|WebKit WebGL/.test(l));
    assert.deepEqual(gl, []);
  });
});
