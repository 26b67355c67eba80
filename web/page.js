// The page around the game (emscripten's --pre-js: it runs before the game's own script).
// It passes ?args= to the game as its command line, shows the download on the loading bar,
// keeps the profile's folder in the browser's IndexedDB, holds the profile's lock across tabs,
// starts sound on the first touch, and on a phone asks for full screen in landscape.
//
//   index.html?args=--headless --play 0 --mode One --seconds 60 --json
'use strict';

// --- the command line --------------------------------------------------------------------------
(function readArgs() {
  const raw = new URLSearchParams(window.location.search).get('args');
  if (raw) Module.arguments = raw.trim().split(/\s+/).filter((a) => a.length > 0);
})();

Module.canvas = document.getElementById('canvas');
// What the game prints (a --json report among it) goes to the console, line by line.
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);

// The shown widgets as JSON (app/browser_automation_web.cpp), for tests.
Module.dumpUi = () => JSON.parse(UTF8ToString(Module._highway_dump_ui()));
// The tilt the game reads: { sensor, x, y, z } (gravity in screen axes, in g).
Module.tilt = () => JSON.parse(UTF8ToString(Module._highway_tilt()));

// --- the loading bar ---------------------------------------------------------------------------
// The download is the wasm and the data file (the assets): the bar shows both together.
const download = { wasm: [0, 0], data: [0, 0] };
function showDownload() {
  const got = download.wasm[0] + download.data[0];
  const total = download.wasm[1] + download.data[1];
  const fill = document.getElementById('fill');
  if (fill && total > 0) fill.style.width = `${Math.min(100, (100 * got) / total)}%`;
}
Module.setStatus = (text) => {
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  if (!status) return;
  // emscripten reports the data file as "Downloading data... (got/total)".
  const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
  if (m) {
    download.data = [Number(m[1]), Number(m[2])];
    showDownload();
  }
  if (text) status.textContent = m ? 'Loading…' : text;
  loading.style.display = text ? 'flex' : 'none';
};
Module.onRuntimeInitialized = () => Module.setStatus('');

// The wasm is fetched here so its bytes count on the bar, then compiled.
Module.instantiateWasm = (imports, receive) => {
  const url = Module.locateFile ? Module.locateFile('index.wasm', '') : 'index.wasm';
  fetch(url, { credentials: 'same-origin' })
    .then(async (response) => {
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      download.wasm[1] = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        download.wasm[0] += value.length;
        showDownload();
      }
      return new Blob(parts).arrayBuffer();
    })
    .then((bytes) => WebAssembly.instantiate(bytes, imports))
    .then((result) => receive(result.instance, result.module))
    .catch((error) => {
      console.error(`highway: the game cannot load: ${error}`);
      Module.setStatus('The game cannot load. Reload the page to try again.');
    });
  return {};
};

// The game's run is over (its exit code): say so; tests read window.highwayExitCode.
Module.onExit = (code) => {
  window.highwayExitCode = code;
  const notice = document.getElementById('notice');
  if (notice && !(Module.arguments && Module.arguments.includes('--headless'))) {
    notice.textContent = code === 0 ? 'The game has ended. Reload the page to play again.'
                                    : `The game stopped (code ${code}). Reload the page to play again.`;
    notice.style.display = 'block';
  }
};
Module.onAbort = (what) => {
  window.highwayExitCode = 1;
  console.error(`highway: the game stopped: ${what}`);
};

// --- the profile: IndexedDB through IDBFS, one tab at a time -----------------------------------
// The game keeps its profile under $XDG_DATA_HOME/highway; that folder is /data, kept in
// IndexedDB. The tab that holds the profile's lock (Web Locks, one per origin) copies the
// folder to IndexedDB after every committed store transaction and when the page is hidden; a
// second tab reads the profile, is told (the game's "cannot be saved" strip) and never copies.
const profileFolder = '/data';
const profileState = { locked: false, copying: false, again: false };
Module.profileLockHeld = () => profileState.locked;

Module.copyProfile = () => {
  if (!profileState.locked) return;
  if (profileState.copying) {
    profileState.again = true;
    return;
  }
  profileState.copying = true;
  FS.syncfs(false, (error) => {
    profileState.copying = false;
    if (!error) window.highwayProfileCopies = (window.highwayProfileCopies || 0) + 1;
    const why = error ? String(error.message || error.name || error) : '';
    if (Module._highway_profile_copied) {
      const text = allocateUTF8(why || "ok");
      Module._highway_profile_copied(error ? 0 : 1, text);
      _free(text);
    }
    if (profileState.again) {
      profileState.again = false;
      Module.copyProfile();
    }
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  ENV.XDG_DATA_HOME = profileFolder;
  FS.mkdir(profileFolder);
  FS.mount(IDBFS, {}, profileFolder);
  addRunDependency('profile');
  FS.syncfs(true, (error) => {
    if (error) console.warn(`highway: the saved profile cannot be read from IndexedDB: ${error}`);
    removeRunDependency('profile');
  });
  addRunDependency('profile-lock');
  if (navigator.locks && navigator.locks.request) {
    // A reload may find the lock still held by the page it replaces for a moment: ask again
    // for a second or two before taking it that another tab has the profile.
    const ask = (tries) => navigator.locks.request('highway-profile', { ifAvailable: true }, (lock) => {
      if (!lock && tries > 0) {
        setTimeout(() => ask(tries - 1), 250);
        return undefined;
      }
      profileState.locked = lock !== null;
      removeRunDependency('profile-lock');
      // Held for as long as the page lives.
      return lock ? new Promise(() => {}) : undefined;
    });
    ask(6);
  } else {
    // No Web Locks (a page served over plain http from another machine): a lease in
    // localStorage, renewed every second by its holder and let go when its page goes.
    const key = 'highway-profile-lease';
    const me = `${Date.now()}-${Math.random()}`;
    let lease = null;
    try { lease = JSON.parse(localStorage.getItem(key) || 'null'); } catch (e) { lease = null; }
    profileState.locked = !lease || lease.owner === me || Date.now() - lease.at > 3000;
    if (profileState.locked) {
      const renew = () => localStorage.setItem(key, JSON.stringify({ owner: me, at: Date.now() }));
      renew();
      setInterval(renew, 1000);
      window.addEventListener('pagehide', () => localStorage.removeItem(key));
    }
    removeRunDependency('profile-lock');
  }
});

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') Module.copyProfile();
});
window.addEventListener('pagehide', () => Module.copyProfile());

// --- the first touch: sound, and full screen in landscape on a phone ----------------------------
function onFirstGesture() {
  // Browsers start sound only from a gesture: resume every OpenAL context's audio.
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (const ctx of Object.values(AL.contexts)) if (ctx && ctx.audioCtx) ctx.audioCtx.resume();
  }
  const phone = window.matchMedia('(pointer: coarse)').matches;
  if (phone && document.documentElement.requestFullscreen && !document.fullscreenElement) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }
  // iOS asks the player before it reports the device's motion (tilt steering).
  if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
    DeviceMotionEvent.requestPermission().catch(() => {});
  }
}
for (const type of ['pointerdown', 'touchend', 'keydown']) {
  window.addEventListener(type, onFirstGesture, { capture: true });
}
