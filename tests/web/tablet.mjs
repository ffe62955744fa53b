// The page on a tablet: the guide's first circuit drawn by taps with the names typed
// into the text field, a run worked and ended by taps and a long press, an element
// deleted by a long press; and the page's layout on a phone, a tablet and a laptop.
import fs from 'node:fs';
import path from 'node:path';
import {Coil, Green, MenuGreen, NameOk, SaveOk, White, check, page, referenceDir, screen,
        sleep, tabletPage, url, finish} from './lib.mjs';

await page.close();
const tablet = await tabletPage();
await tablet.evaluateOnNewDocument(() => { // keys that reach anything but the text field
  document.addEventListener('keydown', (e) => {
    if (e.target.id !== 'keys') (window.strayKeys = window.strayKeys || []).push(e.key);
  }, true);
});
const {tap, longPress, fieldTypes, count: tabletCount} = screen(tablet);

await tablet.goto(url);
await tablet.waitForFunction(() => performance.getEntriesByName('talven first picture').length,
                             {timeout: 30000});
await sleep(500);
await tap(320, 250); // the title screen goes at a tap
await sleep(500);
check(await tabletCount(100, 0, 639, 8, MenuGreen) > 2000, 'a tap leaves the title screen');

// The guide's first circuit, by taps; names typed into the field, taken with OK.
for (const [tool, cell, name] of [[[60, 240], [110, 45], 'S0'], [[20, 240], [110, 81], 'S1'],
                                  [[20, 282], [110, 297], 'K1'], [[20, 30], [180, 81], 'K1'],
                                  [[20, 30], [250, 45], 'K1']]) {
  await tap(...tool);
  await tap(...cell);
  await fieldTypes(name);
  await tap(...NameOk);
}
await tap(60, 320); await tap(60, 320); await tap(20, 30);
await tap(250, 297);
await fieldTypes('H1');
await tablet.keyboard.press('Enter'); // the field's own Enter, as a touch keyboard's
await sleep(200);
await tap(60, 320);
await tap(60, 282); // the wiring tool
for (const [a, b] of [[[110, 65], [180, 65]], [[110, 101], [180, 101]], [[110, 101], [110, 281]],
                      [[250, 65], [250, 281]]]) {
  await tap(...a);
  await tap(...b);
}
await tap(40, 200);
await tap(70, 4); await tap(70, 44); // File, Save
await fieldTypes('starter');
await tap(...SaveOk);
await tablet.waitForFunction(() => document.title === 'starter.cir - Talven', {timeout: 10000})
    .catch(() => {});
for (const name of ['starter.cir', 'starter.ndt']) {
  const bytes = await tablet.evaluate((n) => {
    try { return Array.from(FS.readFile(FS.cwd() + '/' + n)); } catch { return null; }
  }, name);
  check(bytes !== null && Buffer.from(bytes).equals(fs.readFileSync(path.join(referenceDir, name))),
        `${name} drawn and saved by taps is byte for byte the desktop's`);
}
check(await tablet.evaluate(() => (window.strayKeys || []).length === 0),
      'no key event reached the page outside the text field',
      String(await tablet.evaluate(() => window.strayKeys)));
check(await tablet.evaluate(() => document.activeElement.id !== 'keys'),
      'the text field lets the focus go once the program has its text');

// A run: a tap works S1, a long press ends the run.
await tap(200, 4); await tap(200, 20); // Simulation, Simulation
await sleep(500);
await tap(110, 81);
await sleep(500);
check(await tabletCount(...Coil, Green) > 20, 'a tap on S1 in a run pulls the coil in');
const ringsBefore = await tablet.evaluate(() => document.getAnimations().length);
await longPress(400, 200);
const ringShown = await tablet.evaluate(() => document.getElementById('held').classList.contains('shown'));
check(ringShown, 'a long press is shown on the page', `animations before: ${ringsBefore}`);
await sleep(500);
check(await tabletCount(...Coil, Green) === 0, 'a long press ends the run');
check(await tablet.evaluate(() => performance.getEntriesByName('talven run').length === 1),
      'the run is over');

// With an element tool, a long press deletes the element under it.
const k1Cell = [235, 33, 265, 62]; // cell (2, 0)
await tap(20, 30);
check(await tabletCount(...k1Cell, White) > 20, 'the contact to delete is drawn');
await longPress(250, 45);
await tap(40, 200);
check(await tabletCount(...k1Cell, White) === 0, 'a long press deletes it');
check(await tablet.evaluate(() => document.title) === '*starter.cir - Talven',
      'the deletion is an unsaved change');


// ---- the page's layout ------------------------------------------------------------------
// Phone upright, tablet upright, laptop: the whole picture and every control in view, the
// controls large enough for a finger, the picture as large as that leaves room for.
for (const [w, h] of [[390, 844], [768, 1024], [1366, 768]]) {
  await tablet.setViewport({width: w, height: h, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await sleep(300);
  const boxes = await tablet.evaluate(() => ['screen', 'undo', 'redo', 'put', 'download', 'guide',
                                             'live-marks-setting', 'momentary-setting'].map((id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    return {id, left: b.left, top: b.top, right: b.right, bottom: b.bottom};
  }));
  for (const b of boxes) {
    check(b.left >= 0 && b.top >= 0 && b.right <= w + 0.5 && b.bottom <= h + 0.5,
          `at ${w}x${h} #${b.id} lies inside the viewport`, JSON.stringify(b));
    if (b.id !== 'screen')
      check(b.right - b.left >= 44 && b.bottom - b.top >= 44, `at ${w}x${h} #${b.id} is at least 44 px`);
  }
  const screen = boxes[0], sw = screen.right - screen.left, sh = screen.bottom - screen.top;
  check(Math.abs(sw / sh - 4 / 3) < 0.01, `at ${w}x${h} the picture is 4:3`, `${sw}x${sh}`);
  const lowest = Math.max(...boxes.map((b) => b.bottom));
  check(sw >= w - 1 || (w > h && lowest >= h - 20),
        `at ${w}x${h} the picture is as large as the controls leave room for`, `${sw}x${sh}`);
}
// Tab leaves the canvas for the page's controls while no box of the program is open.
await tablet.focus('#screen');
await tablet.keyboard.press('Tab');
const tabbed = await tablet.evaluate(() => document.activeElement.id);
check(['undo', 'redo', 'put', 'download', 'guide'].includes(tabbed), 'Tab goes from the canvas to the controls', tabbed);

await finish();
