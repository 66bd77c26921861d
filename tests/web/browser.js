// Headless Chromium driven through its DevTools protocol over a pipe (no
// network port, no package beyond Node), and a static server for the site
// on 127.0.0.1 at a free port. Each browser has a new, empty profile of its
// own, so that tests running side by side share no storage.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves dir, and each folder of `more` under its prefix (e.g. the
// reference pictures at golden/); a request whose file name is in
// `missing` answers 404, as a site with a file left out would.
function serve(dir, { missing = [], more = {} } = {}) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
      let root = dir;
      for (const prefix of Object.keys(more))
        if (name.startsWith(prefix)) {
          root = more[prefix];
          name = name.slice(prefix.length);
        }
      const file = path.join(root, name || 'index.html');
      if (missing.includes(path.basename(file)) || !file.startsWith(root) ||
          !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      fs.createReadStream(file).pipe(res);
    });
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((r) => server.close(r)),
    }));
  });
}

class Browser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kx-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--disable-default-apps', '--mute-audio',
      '--force-device-scale-factor=1', '--window-size=1280,1024',
      `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank'];
    if (process.getuid && process.getuid() === 0)
      args.unshift('--no-sandbox');
    const exe = process.env.KINEMAX_CHROMIUM || '/usr/bin/chromium';
    const child = spawn(exe, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(child, profile);
    child.stderr.on('data', (d) => { b.log += d; });
    await b.send('Target.setDiscoverTargets', { discover: true });
    return b;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.log = '';
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const [, w] of this.waiting)
        w.reject(new Error('Chromium ended: ' + this.log.slice(-2000)));
      this.waiting.clear();
    });
  }

  receive(m) {
    if (m.id && this.waiting.has(m.id)) {
      const w = this.waiting.get(m.id);
      this.waiting.delete(m.id);
      if (m.error)
        w.reject(new Error(`${w.method}: ${m.error.message}`));
      else
        w.resolve(m.result);
      return;
    }
    for (const l of this.listeners)
      l(m);
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId)
      message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Resolves with the first event of the name that passes the test.
  event(method, test = () => true, ms = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listener);
        reject(new Error(`no ${method} within ${ms} ms`));
      }, ms);
      const listener = (m) => {
        if (m.method === method && test(m.params)) {
          clearTimeout(timer);
          this.listeners = this.listeners.filter((l) => l !== listener);
          resolve(m.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch (e) { /* already gone */ }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    this.child.kill('SIGKILL');
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    const loaded = this.browser.event('Page.loadEventFired', () => true);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails)
      throw new Error(`in the page: ${r.exceptionDetails.exception
        ? r.exceptionDetails.exception.description : r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Waits until the expression is true; fails after ms with what it last was.
  async until(expression, ms = 120000, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      if (await this.eval(`!!(${expression})`))
        return;
      if (Date.now() > end)
        throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

module.exports = { Browser, serve };
