// The guide's first circuit drawn in the page with mouse and keys, saved, simulated,
// and downloaded: its files, the screen, the drawing and the run's chart, and printed.
import fs from 'node:fs';
import path from 'node:path';
import {Coil, Green, checkTitle, check, docsDir, downloaded, downloads, page, referenceDir, screen,
        sleep, url, finish} from './lib.mjs';

const {load, move, click, type, key, menu, title, count} = screen(page);
await load(() => page.goto(url));
await key('Space'); // past the title screen
await move(600, 250);

// ---- the first circuit ----------------------------------------------------------------
await click(60, 240); await click(110, 45); await type('S0'); await key('Enter');
await click(20, 240); await click(110, 81); await type('S1'); await key('Enter');
await click(20, 282); await click(110, 297); await type('K1'); await key('Enter');
await click(20, 30); await click(180, 81); await type('K1'); await key('Enter');
await click(20, 30); await click(250, 45); await type('K1'); await key('Enter');
await click(60, 320); await click(60, 320); await click(20, 30);
await click(250, 297); await type('H1'); await key('Enter');
await click(60, 320);
await click(60, 282); // the wiring tool
for (const [a, b] of [[[110, 65], [180, 65]], [[110, 101], [180, 101]], [[110, 101], [110, 281]],
                      [[250, 65], [250, 281]]]) {
  await click(...a);
  await click(...b);
}
await move(600, 250);
checkTitle(await title('*Talven'), 'an edited circuit that no file holds is "*Talven"');
await menu(70, 44); // File, Save
await type('starter');
await key('Enter');
checkTitle(await title('starter.cir - Talven'), 'Save names the circuit in the title');
// Once the Save is over, its files are in IndexedDB already.
for (const name of ['starter.cir', 'starter.ndt']) {
  const stored = await page.evaluate((file) => new Promise((resolve) => {
    const db = indexedDB.open('/talven');
    db.onerror = () => resolve(null);
    db.onsuccess = () => {
      const get = db.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), '/talven/' + name);
  check(stored !== null && Buffer.from(stored).equals(fs.readFileSync(path.join(referenceDir, name))),
        `${name} is stored in the browser when the Save is over`);
}

// Ctrl+Z takes back an edit, and the title follows.
await click(20, 30); await click(390, 45); await type('K9'); await key('Enter');
await move(40, 200); // on the palette, off the drawing area: the main loop names the title
checkTitle(await title('*starter.cir - Talven'), 'an edit after the Save marks the title');
await page.keyboard.down('Control'); await key('z'); await page.keyboard.up('Control');
checkTitle(await title('starter.cir - Talven'), 'Ctrl+Z undoes it back to the saved circuit');

// ---- simulation -------------------------------------------------------------------------
await menu(200, 20); // Simulation, Simulation
await move(600, 250);
await sleep(500);
check(await count(...Coil, Green) === 0, 'at the start of the run the coil is white');
await click(110, 81); // press S1
await move(600, 250);
await sleep(500);
const green = await count(...Coil, Green);
check(green > 20, 'S1 pressed: the coil turns green', `${green} green pixels`);
if (docsDir) await page.screenshot({path: path.join(docsDir, 'web.png')});
await sleep(1000);
await key('q');
await sleep(300);
const run = await page.evaluate(() => {
  const m = performance.getEntriesByName('talven run').pop();
  return m && {ms: m.duration, polls: m.detail.polls};
});
check(!!run, 'the run is on the performance timeline');
if (run) {
  const rate = run.polls / 2 / (run.ms / 1000);
  console.log(`figure: the run scanned ${(rate / 1e6).toFixed(2)} million items a second`);
  check(rate >= 1e6, 'a run scans at least 1,000,000 items a second');
}
check(await count(...Coil, Green) === 0, 'after the run the coil is white again');

// The scan at full speed: a run kept from settling by a pointer that never rests.
await menu(200, 20);
for (let i = 0; i < 150; i++) await move(600 + (i % 2) * 8, 250);
await key('q');
await sleep(300);
const unpaced = await page.evaluate(() => {
  const m = performance.getEntriesByName('talven run').pop();
  return m.detail.polls / 2 / (m.duration / 1000);
});
console.log(`figure: a run that never settles scanned ${(unpaced / 1e6).toFixed(2)} million items a second`);

// ---- Ctrl+S and download ------------------------------------------------------------------
// Ctrl+S is the program's Save, not the browser's: its box opens on the canvas.
await page.evaluate(() => window.addEventListener('keydown', (e) => {
  if (e.ctrlKey && e.key === 's') window.saveKeptFromBrowser = e.defaultPrevented;
}));
await page.keyboard.down('Control'); await key('s'); await page.keyboard.up('Control');
await sleep(300);
const saveBox = await count(205, 103, 495, 125, [[0xaa, 0xaa, 0xaa]]);
check(saveBox > 3000 && await page.evaluate(() => window.saveKeptFromBrowser === true),
      'Ctrl+S opens the program\'s Save box, kept from the browser', `${saveBox} grey pixels`);
await key('Escape');

// With changes the drawing has and the files lack, the download asks first.
await click(20, 30); await click(390, 45); await type('K9'); await key('Enter');
await move(40, 200);
for (const yes of [false, true]) {
  let question = '';
  page.once('dialog', async (d) => {
    question = d.message();
    await (yes ? d.accept() : d.dismiss());
  });
  await page.click('#download');
  check(question === 'The drawing has changes that are not saved. Download the circuit as last saved?',
        'the download with unsaved changes asks first', question);
  if (!yes) {
    await sleep(1000);
    check(fs.readdirSync(downloads).length === 0, 'No downloads nothing');
  }
}
check(await downloaded(['starter.cir', 'starter.ndt']), 'Yes downloads both files');
for (const name of ['starter.cir', 'starter.ndt']) {
  const got = path.join(downloads, name);
  check(fs.existsSync(got) && fs.readFileSync(got).equals(fs.readFileSync(path.join(referenceDir, name))),
        `${name} as downloaded is byte for byte what the desktop build saves`);
}
await page.keyboard.press('F12');
check(await downloaded(['talven-0001.png']), 'F12 downloads the screen as talven-0001.png');
// The edit taken back: the drawing is the saved circuit again.
await page.keyboard.down('Control'); await key('z'); await page.keyboard.up('Control');
checkTitle(await title('starter.cir - Talven'), 'Ctrl+Z takes back the edit the download asked about');

// ---- the circuit's drawing and the run's chart ----------------------------------------------
await page.click('#export');
check(await downloaded(['starter.svg']), 'the export button downloads the drawing as starter.svg');
const sheet = fs.existsSync(path.join(downloads, 'starter.svg')) ?
    fs.readFileSync(path.join(downloads, 'starter.svg'), 'utf8') : '';
check((sheet.match(/<g class="element"/g) || []).length === 6, 'the drawing holds the six elements');
await page.click('#chart');
check(await downloaded(['starter-chart.svg']), 'the chart button downloads starter-chart.svg');
const chart = fs.existsSync(path.join(downloads, 'starter-chart.svg')) ?
    fs.readFileSync(path.join(downloads, 'starter-chart.svg'), 'utf8') : '';
check(['S0', 'S1', 'K1', 'H1'].every((n) => chart.includes(`class="row" data-name="${n}"`)),
      'the chart has a row for each name of the run');
await page.keyboard.down('Control'); await key('p'); await page.keyboard.up('Control');
await sleep(500);
const printed = await page.evaluate(() => {
  const frame = document.querySelector('iframe');
  return frame ? (frame.srcdoc.match(/<svg/g) || []).length : 0;
});
check(printed === 1, 'Ctrl+P gives the browser\'s print one A4 sheet', `${printed} sheets`);
checkTitle(await title('starter.cir - Talven'), 'Ctrl+P typed nothing and changed nothing');

await finish();
