// The browser build's end-to-end sessions, in headless Chromium:
//   node tests/web/sessions.js SITE [CASE...]
// SITE is the built site (build-web/site). Every case starts a browser of
// its own with an empty profile and serves the site on a free port of
// 127.0.0.1. A script's screenshots are taken from the canvas as it shows
// them and compared pixel for pixel with the desktop build's reference
// pictures (tests/e2e/golden).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, serve } = require('./browser');

const root = path.resolve(__dirname, '..', '..');
const golden = path.join(root, 'tests', 'e2e', 'golden');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));

// Every example's running picture is the desktop's, bit for bit: the
// maths functions their 600 steps call give the same results in both
// builds, or differ too little to move a pixel (docs/web.md).
const cases = {};

// Opens the page with the link's settings and waits for the program to
// end (a script ends with the escape key: status 1).
// Scripts in the page play at the window's 200 passes per second, as for a
// demonstration; the sessions run them as fast as the frames allow.
async function play(page, url, query) {
  await page.goto(url + 'index.html?pace=0&' + query);
  await page.until("KinemaxPage.state === 'ended' || KinemaxPage.state === 'failed'",
    300000, `the session ${query} to end`);
  const r = await page.eval('({ state: KinemaxPage.state, status: KinemaxPage.exitStatus, ' +
    "output: KinemaxPage.output, message: document.getElementById('message').textContent })");
  if (r.state !== 'ended' || r.status !== 1)
    throw new Error(`${query}: ${r.state}, status ${r.status}: ${r.message} ${r.output.join('\n')}`);
}

// Differing pixels between a screenshot of the session (as the canvas
// showed it) and a reference picture, both decoded by the browser; -1
// when the screenshot was never taken.
// With file, the PNG file the script wrote in the page's /tmp is compared
// instead of the canvas.
async function differs(page, shot, reference, file = false) {
  return page.eval(`(async () => {
    let shot = KinemaxPage.shots[${JSON.stringify(shot)}];
    if (shot && ${file})
      shot = URL.createObjectURL(new Blob([KinemaxPage.FS.readFile('/tmp/' + ${JSON.stringify(shot)})],
        { type: 'image/png' }));
    if (!shot)
      return -1;
    const load = (src) => new Promise((ok, bad) => {
      const i = new Image();
      i.onload = () => ok(i);
      i.onerror = () => bad(new Error('cannot load ' + src.slice(0, 60)));
      i.src = src;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      return x.getImageData(0, 0, img.width, img.height).data;
    };
    const a = pixels(await load(shot));
    const b = pixels(await load('golden/' + ${JSON.stringify(reference)}));
    if (a.length !== b.length)
      return a.length + b.length;
    let n = 0;
    for (let i = 0; i < a.length; i += 4)
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2])
        ++n;
    return n;
  })()`);
}

async function expectSame(page, shot, reference = shot, file = false) {
  const n = await differs(page, shot, reference, file);
  if (n !== 0)
    throw new Error(n < 0 ? `${shot} was not taken`
      : `${shot}${file ? ' (the file)' : ''}: ${n} pixels differ from ${reference}`);
}

async function withBrowser(body, serveOptions = {}) {
  const server = await serve(site, { more: { 'golden/': golden }, ...serveOptions });
  const browser = await Browser.launch();
  try {
    return await body(await browser.newPage(), server.url, browser);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Every example opens from ?model= and runs with trails on, as the
// desktop's example sessions; a screenshot of the page at scale 1 is the
// program's picture.
cases.examples = () => withBrowser(async (page, url) => {
  const names = fs.readdirSync(path.join(root, 'examples')).filter((n) => n.endsWith('.kmx'))
    .map((n) => n.replace(/\.kmx$/, ''));
  for (const name of names) {
    await play(page, url, `model=${name}.kmx&script=example-${name}.script&scale=1`);
    await expectSame(page, `kx_example_${name}_1.png`);
    const n = await differs(page, `kx_example_${name}_2.png`, `kx_example_${name}_2.png`);
    if (n < 0)
      throw new Error(`${name}: the running picture was not taken`);
    if (n !== 0)
      throw new Error(`${name}: ${n} pixels of the running picture differ from the desktop's`);
  }
  const page1 = await page.send('Page.captureScreenshot',
    { format: 'png', clip: { x: 0, y: 0, width: 640, height: 480, scale: 1 } });
  const same = await page.eval(`(async () => {
    const i = new Image();
    await new Promise((ok) => { i.onload = ok; i.src = 'data:image/png;base64,${page1.data}'; });
    const c = document.createElement('canvas');
    c.width = 640; c.height = 480;
    c.getContext('2d').drawImage(i, 0, 0);
    const a = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    const b = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 640, 480).data;
    for (let k = 0; k < a.length; ++k) if (a[k] !== b[k]) return false;
    return true;
  })()`);
  if (!same)
    throw new Error('a screenshot of the page at scale=1 is not the canvas');
});

// A model file from the computer comes in through the upload button, is
// kept in the browser's storage, and opens from ?model= after a reload;
// the desktop's run session then plays on it with the same pictures.
async function upload(page, url, file) {
  await page.goto(url + 'index.html');
  await page.until("KinemaxPage.state === 'running'");
  const { root: doc } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: doc.nodeId, selector: '#upload' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  const name = path.basename(file);
  await page.until(`KinemaxPage.FS.analyzePath('/lab/${name}').exists && KinemaxPage.stored()`,
    30000, `${name} to be stored`);
}

// Clicks the download link of the page's notice and returns the bytes the
// browser saved under `name`, in a folder of this session's own.
async function download(page, browser, name) {
  const into = fs.mkdtempSync(path.join(os.tmpdir(), 'kx-download-'));
  try {
    await browser.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: into, eventsEnabled: true });
    const done = browser.event('Browser.downloadProgress', (p) => p.state === 'completed');
    await page.eval("document.querySelector('#notice a').click(); true");
    await done;
    return fs.readFileSync(path.join(into, name));
  } finally {
    fs.rmSync(into, { recursive: true, force: true });
  }
}

cases.upload_and_run = () => withBrowser(async (page, url) => {
  await upload(page, url, path.join(root, 'tests', 'e2e', 'program', 'orbit.kmx'));
  await play(page, url, 'model=orbit.kmx&script=run.script&scale=1');
  for (const n of [1, 2, 3, 4, 5]) {
    await expectSame(page, `kx_run_${n}.png`);
    // The screenshot file, written without a compression library, is the
    // desktop's picture too.
    await expectSame(page, `kx_run_${n}.png`, `kx_run_${n}.png`, true);
  }
  await expectSame(page, 'kx_run_3_still.png', 'kx_run_3.png');
});

// The examples in the lab folder are read-only copies: SAVE over one is
// refused and leaves it as shipped, and nothing is offered as a download.
cases.examples_are_read_only = () => withBrowser(async (page, url) => {
  await play(page, url, 'model=orbit.kmx&script=save.script&scale=1');
  const same = await page.eval("KinemaxPage.FS.readFile('/lab/examples/orbit.kmx').join() === " +
    "KinemaxPage.FS.readFile('/data/examples/orbit.kmx').join()");
  const notice = await page.eval("document.getElementById('notice').textContent");
  const files = await page.eval("document.getElementById('files').textContent");
  if (!same || notice !== '' || files !== '')
    throw new Error(`an example was saved over: same ${same}, "${notice}", "${files}"`);
});

// A monitor's data file, complete once the program has ended, holds what
// the desktop program writes in the same session byte for byte, is offered
// as a download and is kept.
cases.data_file_download = () => withBrowser(async (page, url, browser) => {
  await play(page, url, 'model=orbit.kmx&script=store.script&scale=1');
  const notice = await page.eval("document.getElementById('notice').textContent");
  if (!/orbit\.dat was saved/.test(notice))
    throw new Error(`no download offered for the data file: "${notice}"`);
  const text = await page.eval("KinemaxPage.FS.readFile('/lab/orbit.dat', { encoding: 'utf8' })");
  // The desktop program's file of the same session (store.script).
  const desktop = fs.readFileSync(path.join(__dirname, 'store-orbit.dat'), 'utf8');
  if (text !== desktop)
    throw new Error(`the data file is not the desktop's: ${text.split('\n').length - 1} lines`);
  if ((await download(page, browser, 'orbit.dat')).toString('utf8') !== text)
    throw new Error('the download is not the data file');
  await page.until('KinemaxPage.stored()');
  await page.goto(url + 'index.html');
  await page.until("KinemaxPage.state === 'running'");
  if (!/orbit\.dat/.test(await page.eval("document.getElementById('files').textContent")))
    throw new Error('the data file is not kept after a reload');
});

// The Greek program (?lang=el) plays the same session with the Greek
// build's pictures.
cases.greek_run = () => withBrowser(async (page, url) => {
  await upload(page, url, path.join(root, 'tests', 'e2e', 'program', 'orbit.kmx'));
  await play(page, url, 'lang=el&model=orbit.kmx&script=run.script&scale=1');
  for (const n of [1, 2, 3, 4, 5])
    await expectSame(page, `kx_run_${n}.png`, `kx_greek_run_${n}.png`);
});

// SAVE offers the saved file as a download, whose bytes are the file's;
// the file is still there after a reload; "Clear my files" deletes the
// user's files, and they stay deleted after the next reload.
cases.save_download_clear = () => withBrowser(async (page, url, browser) => {
  const model = path.join(root, 'tests', 'e2e', 'program', 'orbit.kmx');
  await upload(page, url, model);
  await page.eval("KinemaxPage.FS.unlink('/lab/orbit.kmx'); true");
  await page.until('KinemaxPage.stored()');
  await upload(page, url, model);
  await play(page, url, 'model=orbit.kmx&script=save.script&scale=1');
  const saved = await page.eval("Array.from(KinemaxPage.FS.readFile('/lab/orbit.kmx'))");
  const notice = await page.eval("document.getElementById('notice').textContent");
  if (!/orbit\.kmx was saved/.test(notice))
    throw new Error(`no download offered after SAVE: "${notice}"`);
  const got = Array.from(await download(page, browser, 'orbit.kmx'));
  if (JSON.stringify(got) !== JSON.stringify(saved))
    throw new Error('the download is not the saved file');
  await page.until('KinemaxPage.stored()');
  await page.goto(url + 'index.html');
  await page.until("KinemaxPage.state === 'running'");
  const kept = await page.eval("Array.from(KinemaxPage.FS.readFile('/lab/orbit.kmx'))");
  if (JSON.stringify(kept) !== JSON.stringify(saved))
    throw new Error('the saved model did not survive the reload');
  const dialog = browser.event('Page.javascriptDialogOpening', () => true);
  await page.eval("setTimeout(() => document.getElementById('clear').click(), 0); true");
  await dialog;
  await page.send('Page.handleJavaScriptDialog', { accept: true });
  await page.until("!KinemaxPage.FS.analyzePath('/lab/orbit.kmx').exists && KinemaxPage.stored()");
  await page.goto(url + 'index.html');
  await page.until("KinemaxPage.state === 'running'");
  const left = await page.eval("document.getElementById('files').textContent");
  if (left !== '')
    throw new Error(`files left after clearing them: ${left}`);
});

// The page with no settings opens the orbit example, as the README's
// first command promises; ?model= with no name, the empty lab.
cases.first_sight = () => withBrowser(async (page, url) => {
  for (const [query, args] of [['', 'examples/orbit.kmx'], ['?model=', '']]) {
    await page.goto(url + 'index.html' + query);
    await page.until("KinemaxPage.state === 'running'");
    const got = await page.eval("Module.arguments.join(' ')");
    if (got !== args)
      throw new Error(`index.html${query} started with "${got}", not "${args}"`);
  }
});

// The canvas is scaled by the largest whole number of device pixels that
// fits the window, whatever the device-pixel ratio.
cases.crisp_scaling = () => withBrowser(async (page, url) => {
  for (const [width, height, ratio, expected] of [
    [1400, 1200, 1, 2], [1400, 1200, 1.5, 3], [900, 700, 2, 2], [700, 500, 1, 1]]) {
    await page.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: ratio, mobile: false });
    await page.goto(url + 'index.html');
    await page.until("KinemaxPage.state === 'running'");
    const css = await page.eval("document.getElementById('canvas').getBoundingClientRect().width");
    const device = Math.round(css * ratio);
    if (device !== 640 * expected)
      throw new Error(`${width} x ${height} at ratio ${ratio}: ${device} device pixels wide, ` +
        `not ${640 * expected}`);
  }
});

// While the canvas has the focus, the keys the program takes are kept from
// the page (no scrolling, no reload on F5, no find on Ctrl+F) and reach
// the program; the browser keeps the keys the program has no use for.
cases.keys = () => withBrowser(async (page, url) => {
  await page.goto(url + 'index.html?model=orbit.kmx');
  await page.until("KinemaxPage.state === 'running'");
  const kept = await page.eval(`(() => {
    const taken = [['ArrowDown'], ['PageDown'], [' '], ['F5'], ['Tab'], ['Tab', 'shift'],
      ['Escape'], ['a'], ['f', 'ctrl'], ['Home'], ['Backspace']];
    const left = [['F11'], ['F12'], ['Shift'], ['a', 'alt'], ['r', 'meta']];
    const canvas = document.getElementById('canvas');
    const press = ([key, mod]) => {
      const e = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true,
        ctrlKey: mod === 'ctrl', shiftKey: mod === 'shift', altKey: mod === 'alt',
        metaKey: mod === 'meta' });
      canvas.dispatchEvent(e);
      return e.defaultPrevented;
    };
    return { taken: taken.filter((k) => !press(k)), left: left.filter(press) };
  })()`);
  if (kept.taken.length || kept.left.length)
    throw new Error(`keys the page kept: ${JSON.stringify(kept.taken)}, ` +
      `keys taken from the browser: ${JSON.stringify(kept.left)}`);
  // The escape key among them reached the program, which ended.
  await page.until("KinemaxPage.state === 'ended'", 10000, 'the escape key to end the program');
  await page.goto(url + 'index.html?model=orbit.kmx');
  await page.until("KinemaxPage.state === 'running'");
  // A page long enough to scroll, as on a small screen.
  await page.eval("document.body.style.minHeight = '5000px'; " +
    "document.getElementById('canvas').focus(); true");
  for (const key of ['PageDown', 'ArrowDown', 'End']) {
    const code = { PageDown: 34, ArrowDown: 40, End: 35 }[key];
    for (const type of ['keyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: code });
  }
  await new Promise((r) => setTimeout(r, 300));
  const scrolled = await page.eval('window.scrollY + document.scrollingElement.scrollTop');
  if (scrolled !== 0)
    throw new Error(`the page scrolled by ${scrolled} pixels`);
});

// Live input: clicks of the page's mouse on a canvas at twice the size,
// centred in the window, reach the program at the screen pixels they were made on; the dialogs
// they open look as in the desktop's dialogs session (the empty lab).
cases.live_mouse = () => withBrowser(async (page, url) => {
  // A window that takes the canvas at twice the size, centred.
  await page.send('Emulation.setDeviceMetricsOverride',
    { width: 1500, height: 1100, deviceScaleFactor: 1, mobile: false });
  await page.goto(url + 'index.html?model=');
  await page.until("KinemaxPage.state === 'running'");
  const box = await page.eval("(() => { const r = document.getElementById('canvas')" +
    '.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width }; })()');
  if (box.width !== 1280 || box.left !== 110)
    throw new Error(`the canvas is ${box.width} wide at ${box.left}, not 1280 at 110`);
  const click = async (x, y) => {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', { type, x: box.left + 2 * x + 1,
        y: box.top + 2 * y + 1, button: 'left', buttons: type === 'mousePressed' ? 1 : 0,
        clickCount: 1 });
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const shows = (reference) => page.until(`(async () => {
    KinemaxPage.shots.now = document.getElementById('canvas').toDataURL('image/png');
    return true;
  })()`).then(() => differs(page, 'now', reference));
  const expectShown = async (reference) => {
    const end = Date.now() + 20000;
    let n;
    while ((n = await shows(reference)) !== 0) {
      if (Date.now() > end)
        throw new Error(`the canvas is not ${reference}: ${n} pixels differ`);
      await new Promise((r) => setTimeout(r, 200));
    }
  };
  await click(74, 131);
  await expectShown('kx_dialogs_1.png');
  await click(494, 199);
  await click(74, 311);
  await expectShown('kx_dialogs_2.png');
  await click(354, 264);
  await expectShown('kx_dialogs_3.png');
});

// A site that cannot deliver the program or its data says so on the page.
for (const missing of ['kinemax.wasm', 'kinemax.data', 'kinemax.js']) {
  cases[`missing_${missing.replace('.', '_')}`] = () => withBrowser(async (page, url) => {
    await page.goto(url + 'index.html?model=orbit.kmx');
    await page.until("KinemaxPage.state === 'failed'", 30000, 'the failure to show');
    const text = await page.eval("getComputedStyle(document.getElementById('message')).display + ' ' + " +
      "document.getElementById('message').textContent");
    if (!/^block KINEMAX could not start/.test(text))
      throw new Error(`no message for a missing ${missing}: ${text}`);
  }, { missing: [missing] });
}

async function main() {
  if (!fs.existsSync(path.join(site, 'kinemax.wasm')))
    throw new Error(`no site in ${site} (scripts/web builds it)`);
  const wanted = process.argv.slice(3);
  let passed = 0, failed = 0;
  for (const name of Object.keys(cases)) {
    if (wanted.length && !wanted.includes(name))
      continue;
    const start = Date.now();
    try {
      await cases[name]();
      console.log(`ok ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
      ++passed;
    } catch (e) {
      ++failed;
      console.log(`FAILED ${name}: ${e.message}`);
    }
  }
  // The closing line in the common "N passed, N failed" form, so that a
  // reader of the whole run's output sees the browser part's count too.
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
