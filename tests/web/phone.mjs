// A phone: Undo and Redo by taps, a finger that lands beside a menu item or a Yes and
// slides onto it before its click counts, the loupe under the finger, the pointer put
// aside once the finger lets go; an uploaded circuit without its node file, and F1's
// guide in a new tab.
import fs from 'node:fs';
import path from 'node:path';
import {MenuGreen, NameOk, Red, White, browser, check, docsDir, page, reference, screen,
        sleep, tabletPage, url, work, finish} from './lib.mjs';

const phone = await tabletPage();
await phone.emulate({
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/120.0 Mobile Safari/537.36',
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
});
const {load, at, tap, count, fieldTypes, putFiles} = screen(phone);
await load(() => phone.goto(url));
await sleep(500);
await tap(320, 250); // past the title screen
await sleep(500);
check(await count(100, 0, 639, 8, MenuGreen) > 2000, 'a tap leaves the title screen');

const Cell = [95, 33, 125, 62]; // the icon of cell (0,0)
const SaveTitle = [290, 110, 361, 117]; // "Save File" in red
const loupeShown = () => phone.$eval('#loupe', (l) => getComputedStyle(l).display !== 'none');

// A finger that lands at one place and slides, a few pixels at a time, to another before
// it lets go; whether the loupe was shown on the way. With --update, the picture of the
// page there goes into the guide as `picture`.
async function slide([x0, y0], [x1, y1], picture = '') {
  await phone.touchscreen.touchStart(...(await at(x0, y0)));
  await sleep(100);
  const steps = 8;
  for (let i = 1; i <= steps; i++) {
    await phone.touchscreen.touchMove(...(await at(x0 + (x1 - x0) * i / steps,
                                                  y0 + (y1 - y0) * i / steps)));
    await sleep(30);
  }
  await sleep(150);
  const shown = await loupeShown();
  if (docsDir && picture)
    await phone.screenshot({path: path.join(docsDir, picture), clip: {x: 0, y: 0, width: 390, height: 300}});
  await phone.touchscreen.touchEnd();
  await sleep(400);
  return shown;
}

// ---- the pointer put aside, Undo and Redo -------------------------------------------------
await tap(20, 30); // the contact
await tap(110, 45); // cell (0,0)
await fieldTypes('K1');
await tap(...NameOk);
check(await count(...Cell, White) > 20, 'a contact placed by taps');
check(await count(NameOk[0] - 12, NameOk[1] - 12, NameOk[0] + 12, NameOk[1] + 12, White) === 0,
      'once the finger lets go, no pointer is left where it was');
check(await count(470, 0, 499, 6, MenuGreen) < 30 * 7,
      'the pointer rests on the empty part of the menu bar');
await phone.tap('#undo');
await sleep(400);
check(await count(...Cell, White) === 0, 'the Undo button takes the contact away');
await phone.tap('#redo');
await sleep(400);
check(await count(...Cell, White) > 20, 'the Redo button puts it back');

// ---- a finger that slides onto its item -----------------------------------------------------
// The File menu by a tap on its title; the finger lands on New, a row above Save, and
// slides down onto Save: the Save box opens, not the question New asks.
await tap(70, 4);
check(await slide([70, 32], [70, 44], 'phone.png'), 'the loupe is shown while the finger is down');
check(!await loupeShown(), 'and hidden once it lets go');
check(await count(...SaveTitle, Red) > 40, 'a finger that landed on New and slid onto Save saves');
await tap(420, 159); // Cancel
// File, New asks first: the finger lands below Yes, slides up onto it, and the Save box
// follows.
await tap(70, 4);
await tap(70, 32);
check(await count(260, 110, 490, 117, Red) > 100, 'File, New asks whether to save');
await slide([325, 148], [325, 136]);
check(await count(...SaveTitle, Red) > 40, 'a finger that landed below Yes and slid onto it says Yes');
await tap(420, 159);
// A finger that lands on a menu title and moves drags into the menu, as a mouse does.
await slide([70, 4], [70, 20]);
check(await count(290, 110, 361, 117, Red) > 40, 'a drag from File onto Open opens the Open box');
await tap(420, 159);

// ---- an upload without its node file ------------------------------------------------------
const status = () => phone.$eval('#status', (s) => s.textContent);
const alone = path.join(work, 'dol2.cir');
fs.copyFileSync(reference[0], alone);
await putFiles(alone);
check(await status() === 'dol2.ndt was not uploaded: the circuit opens without its wires',
      'an element file uploaded alone is named', await status());
await putFiles(...reference);
check(await status() === '', 'a pair uploaded together says nothing', await status());

// ---- F1: the guide in a new tab ----------------------------------------------------------
await load(() => page.goto(url));
await page.keyboard.press('Space');
await sleep(300);
const opened = new Promise((r) => browser.once('targetcreated', r));
await page.keyboard.press('F1');
const guide = await (await Promise.race([opened, sleep(10000)]))?.page();
check(guide && guide.url().endsWith('/guide/talven.html'), 'F1 opens the guide in a new tab',
      guide ? guide.url() : 'no tab');
if (guide) {
  await guide.waitForSelector('h1', {timeout: 10000}).catch(() => {});
  check(await guide.$eval('h1', (h) => h.textContent).catch(() => '') === 'Talven: the guide',
        'the tab shows the guide');
}

await finish();
