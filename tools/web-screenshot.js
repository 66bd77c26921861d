// Takes the README's picture of the lab in headless Chromium: the page
// with the orbit example, trails switched on and RUN clicked with the
// page's mouse, after four seconds of running.
//   node tools/web-screenshot.js [SITE] [OUT.png]
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, serve } = require('../tests/web/browser');

const root = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const out = path.resolve(process.argv[3] || path.join(root, 'docs', 'web-orbit.png'));

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const server = await serve(site);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: 700, height: 640, deviceScaleFactor: 1, mobile: false });
    await page.goto(server.url + 'index.html?model=orbit.kmx');
    await page.until("KinemaxPage.state === 'running'");
    await pause(500);
    const left = await page.eval("document.getElementById('canvas').getBoundingClientRect().left");
    // The trails button, then RUN, where the examples put them.
    for (const [x, y] of [[144, 289], [174, 214]])
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent',
          { type, x: left + x + 0.5, y: y + 0.5, button: 'left', clickCount: 1 });
        await pause(60);
      }
    await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: left + 600, y: 470 });
    await pause(4000);
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(out, Buffer.from(shot.data, 'base64'));
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
