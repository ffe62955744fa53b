// What every part of the browser test shares: the page served on 127.0.0.1, a chromium
// of the part's own (own profile, own downloads, one page open at 1000x800), check and
// sleep, and the program's screen as a user works it (screen(page)).
//   node PART.mjs PAGE_DIR REFERENCE_DIR EXAMPLES_DIR [--update DOCS_DIR]
// REFERENCE_DIR holds starter.cir and starter.ndt as the desktop build saves them.
//
// A new part: a file tests/web/NAME.mjs that imports what it needs from here, sets up
// every state it relies on itself (screen(page).putFiles(...reference) uploads the
// desktop build's circuit; tabletWithStarter opens it on a tablet), and ends with
// `await finish()`. CMake makes every tests/web/*.mjs but this one the test
// web.NAME; the parts run side by side, each in a browser and on a server of its own.
import puppeteer from 'puppeteer-core';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const [pageDir, referenceDir, examplesDir] = process.argv.slice(2, 5);
// The desktop build's starter.cir and .ndt, for a part to upload as its circuit.
export const reference = ['starter.cir', 'starter.ndt'].map((n) => path.join(referenceDir, n));
const update = process.argv.indexOf('--update');
export const docsDir = update > 0 ? process.argv[update + 1] : null;
export const work = fs.mkdtempSync(path.join(os.tmpdir(), 'talven-web-'));
export const downloads = path.join(work, 'downloads');
fs.mkdirSync(downloads);

// Shares of processor time are measured on a shared machine: TALVEN_CPU_FACTOR widens them.
export const cpuFactor = Number(process.env.TALVEN_CPU_FACTOR || 1);
let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures++;
}
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page, served on 127.0.0.1 --------------------------------------------------
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
let offline = false; // the network is off: every request fails as a cut connection does
export function setOffline(off) {
  offline = off;
}
const server = http.createServer((req, res) => {
  if (offline) {
    req.socket.destroy();
    return;
  }
  const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname))
                   .replace(/^\/+/, '') || 'index.html';
  const file = path.join(pageDir, name);
  if (name.startsWith('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
export const url = `http://127.0.0.1:${server.address().port}/index.html`;

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
export const browser = await puppeteer.launch({
  executablePath: chromium(), headless: true, args, userDataDir: path.join(work, 'profile'),
});
export const page = await browser.newPage();
page.on('pageerror', (e) => check(false, 'no error on the page', e.message));
await page.setViewport({width: 1000, height: 800});
const cdp = await browser.target().createCDPSession();
await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});

// A first visit on a touch screen: a context of its own, with its own storage.
export async function tabletPage() {
  const tablet = await (await browser.createBrowserContext()).newPage();
  tablet.on('pageerror', (e) => check(false, 'no error on the tablet\'s page', e.message));
  await tablet.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 13; Tablet) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/120.0 Safari/537.36',
    viewport: {width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true},
  });
  return tablet;
}

// A first visit on a tablet past the title screen, with the desktop build's starter
// circuit uploaded and open.
export async function tabletWithStarter() {
  const tablet = await tabletPage();
  const {load, tap, putFiles, tapOpen} = screen(tablet);
  await load(() => tablet.goto(url));
  await sleep(500);
  await tap(320, 250); // the title screen goes at a tap
  await sleep(500);
  await putFiles(...reference);
  await tapOpen('starter');
  await tablet.waitForFunction(() => document.title === 'starter.cir - Talven', {timeout: 10000})
      .catch(() => {});
  check(await tablet.evaluate(() => document.title) === 'starter.cir - Talven',
        'the uploaded circuit opens');
  return tablet;
}

export async function finish() {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
}

// ---- the processor's share ------------------------------------------------------------
// Of this part's browser alone: the other parts' browsers beside it are not counted.
// The processor time of each process of the browser so far, in seconds.
const ticks = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
function browserCpu() {
  const parent = new Map(), used = new Map(), ours = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(pid, f[1]);
    used.set(pid, (Number(f[11]) + Number(f[12])) / ticks);
  }
  const root = String(browser.process().pid);
  for (const [pid, seconds] of used) {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent.get(p))
      if (p === root) {
        ours.set(pid, seconds);
        break;
      }
  }
  return ours;
}
// The share of a core the whole browser takes over the next ms milliseconds: what its
// processes used meanwhile, those that ended meanwhile left out.
export async function browserShare(ms) {
  const before = browserCpu(), start = performance.now();
  await sleep(ms);
  let used = 0;
  for (const [pid, seconds] of browserCpu()) used += seconds - (before.get(pid) || 0);
  return used / ((performance.now() - start) / 1000);
}
// The share of a core the tasks of page p's own thread take over the next ms milliseconds.
export async function threadShare(p, ms) {
  const before = await p.metrics();
  await sleep(ms);
  const after = await p.metrics();
  return (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

// ---- the program's screen -------------------------------------------------------------
export function checkTitle(result, what) {
  check(result === true, what, result === true ? '' : `the title is "${result}"`);
}
export const Green = [[0x00, 0xaa, 0x00], [0x55, 0xff, 0x55]];
export const White = [[0xff, 0xff, 0xff]];
export const Red = [[0xaa, 0x00, 0x00]];
export const Grey = [[0xaa, 0xaa, 0xaa]];
export const MenuGreen = [[0x00, 0xaa, 0x00]];
export const Coil = [80, 282, 140, 314]; // cell (0,7)
export const NameOk = [325, 184], SaveOk = [280, 159]; // the OK of the name's and the Save's box

// The screen of the program on page p, worked by mouse and keys or by touch.
export function screen(p) {
  async function load(how) {
    await how();
    await p.waitForFunction(() => performance.getEntriesByName('talven first picture').length,
                            {timeout: 30000});
    return p.evaluate(() => performance.getEntriesByName('talven first picture')[0].startTime);
  }
  // A screen pixel's place on the page: the middle of its cell of CSS pixels.
  async function at(x, y) {
    const r = await p.$eval('#screen', (c) => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 350];
  }
  async function move(x, y) {
    await p.mouse.move(...(await at(x, y)));
    await sleep(40);
  }
  async function click(x, y, button = 'left') {
    await move(x, y);
    await p.mouse.down({button});
    await sleep(40);
    await p.mouse.up({button});
    await sleep(120);
  }
  async function type(text) {
    await p.keyboard.type(text, {delay: 20});
  }
  async function key(name) {
    await p.keyboard.press(name);
    await sleep(120);
  }
  async function menu(x, itemY) { // press on a menu title, drag onto an item, release
    await move(x, 4);
    await p.mouse.down();
    await sleep(150);
    await move(x, itemY);
    await sleep(150);
    await p.mouse.up();
    await sleep(200);
  }
  async function title(expected) { // true when the title becomes it; else what it is
    try {
      await p.waitForFunction((t) => document.title === t, {timeout: 10000}, expected);
      return true;
    } catch {
      return p.title();
    }
  }
  // Pixels of the canvas in a rectangle (corners included) with one of the given colours.
  async function count(x1, y1, x2, y2, rgbs) {
    await sleep(100); // a picture at most 16 ms old, and the one before it put
    return p.$eval('#screen', (c, x1, y1, x2, y2, rgbs) => {
      const d = c.getContext('2d').getImageData(x1, y1, x2 - x1 + 1, y2 - y1 + 1).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4)
        if (rgbs.some((v) => d[i] === v[0] && d[i + 1] === v[1] && d[i + 2] === v[2])) n++;
      return n;
    }, x1, y1, x2, y2, rgbs);
  }
  async function drawing() { // the drawing area's pixels
    await sleep(300);
    return p.$eval('#screen', (c) =>
      Array.from(c.getContext('2d').getImageData(125, 60, 745 - 125, 300 - 60).data).join(','));
  }
  async function open(name) { // File, Open, the name, Enter
    await menu(70, 20);
    await type(name);
    await key('Enter');
  }
  // Files put in the program's directory through the page's upload button.
  async function putFiles(...files) {
    await (await p.$('#upload')).uploadFile(...files);
    await sleep(500);
  }

  async function tap(x, y) {
    await p.touchscreen.tap(...(await at(x, y)));
    await sleep(250);
  }
  async function longPress(x, y) {
    await p.touchscreen.touchStart(...(await at(x, y)));
    await sleep(700);
    await p.touchscreen.touchEnd();
    await sleep(300);
  }
  // Text as a touch screen's keyboard gives it: into the focused text field, no key events.
  async function fieldTypes(text) {
    await p.waitForFunction(() => document.activeElement && document.activeElement.id === 'keys',
                            {timeout: 5000}).catch(() => {});
    const focused = await p.evaluate(() => document.activeElement && document.activeElement.id);
    check(focused === 'keys', `the text field has the focus to type ${text}`, `focused: ${focused}`);
    await p.keyboard.sendCharacter(text);
    await sleep(150);
  }
  async function tapOpen(name) { // File, Open by taps, the name into the field, OK
    await tap(70, 4); await tap(70, 20);
    await fieldTypes(name);
    await tap(...SaveOk);
  }
  return {load, at, move, click, type, key, menu, title, count, drawing, open, putFiles,
          tap, longPress, fieldTypes, tapOpen};
}

export async function downloaded(names) {
  for (let i = 0; i < 100; i++) {
    if (names.every((n) => fs.existsSync(path.join(downloads, n)))) return true;
    await sleep(100);
  }
  return false;
}
