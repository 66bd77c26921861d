// Speed of the browser build against the desktop's: the N-body example (50
// bodies) and the orbit example run for 1000 steps (bench-run.script: 2010
// passes), unpaced and at the window's 200 passes per second, in headless
// Chromium (one thread) and in the desktop program headless (on the
// machine's cores less one, and on one thread); in the browser also the
// frames drawn per second.
//   node bench/web-speed.js SITE DESKTOP_PROGRAM
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, serve } = require('../tests/web/browser');

const root = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const desktop = path.resolve(process.argv[3] || path.join(root, 'build', 'src', 'kinemax'));
const STEPS = 1000;

function desktopSeconds(model, pace, threads) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kx-speed-'));
  try {
    const start = process.hrtime.bigint();
    try {
      execFileSync(desktop, ['--headless', '--threads', String(threads), '--passes-per-second', String(pace), '--script',
        path.join(root, 'web', 'scripts', 'bench-run.script'),
        path.join(root, 'examples', model + '.kmx')], { cwd: dir, stdio: 'ignore' });
    } catch (e) {
      if (e.status !== 1)
        throw e;
    }
    return Number(process.hrtime.bigint() - start) / 1e9;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  const server = await serve(site);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    for (const model of ['nbody', 'orbit']) {
      for (const pace of [0, 200]) {
        await page.goto(`${server.url}index.html?model=${model}.kmx&script=bench-run.script&pace=${pace}&scale=1`);
        await page.until("KinemaxPage.state === 'ended'", 600000);
        const r = await page.eval('({ t: (KinemaxPage.endedAt - KinemaxPage.startedAt) / 1000, ' +
          'frames: KinemaxPage.frames, passes: KinemaxPage.passes })');
        const d = desktopSeconds(model, pace, os.cpus().length > 1 ? os.cpus().length - 1 : 1);
        const d1 = desktopSeconds(model, pace, 1);
        console.log(`${model.padEnd(6)} ${pace ? pace + ' passes/s' : 'unpaced    '}  ` +
          `browser ${r.t.toFixed(2)} s = ${(STEPS / r.t).toFixed(0)} steps/s, ` +
          `${(r.frames / r.t).toFixed(1)} frames/s drawn; desktop ${d.toFixed(2)} s = ` +
          `${(STEPS / d).toFixed(0)} steps/s (one thread: ${(STEPS / d1).toFixed(0)})`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
