// What a run on the page does that waits: a checkbox ticked during a run is stored in
// the browser's storage as the run goes on; a verification that comes true stops the run
// with its message, which waits for its Ok while the run is still in control, and the
// drawing is back at rest once it is taken.
import {Green, Grey, check, page, screen, sleep, url, finish} from './lib.mjs';

const {load, move, click, type, key, menu, count, open} = screen(page);
const S1 = [90, 33, 130, 62], H1 = [90, 285, 130, 314]; // cells (0,0) and (0,7)
const Box = [255, 112, 260, 130]; // inside the message box, left of its text
const momentary = () => page.evaluate(() => document.getElementById('momentary').checked);

// ---- a setting stored during a run ----------------------------------------------------------
await load(() => page.goto(url));
await key('Space'); // past the title screen
await move(600, 250);
await open('dol');
await sleep(500);
await menu(200, 20); // Simulation, Simulation
await move(600, 250);
await sleep(300);
await page.click('#momentary');
await sleep(500);
await click(600, 250, 'right'); // the run ends
await sleep(300);
await load(() => page.reload());
check(await momentary(), 'a setting ticked during a run is kept across a reload');
await page.click('#momentary');
await sleep(500);

// ---- a box inside a run ---------------------------------------------------------------------
await click(320, 250); // the canvas has the keys again
await key('Space'); // past the title screen
// S1, a push-button open at rest, over lamp H1, wired.
await click(20, 240); await click(115, 45); await type('S1'); await key('Enter');
await click(60, 320); await click(60, 320); // More, More: the loads
await click(20, 30); await click(115, 297); await type('H1'); await key('Enter');
await click(60, 320); // back to the first page
await click(60, 282); await click(110, 65); await click(110, 281); // the wire down
await move(50, 200);
// Simulation, Verification: H1 expected ON, Active.
await menu(200, 32);
await type('h1');
await click(285, 152); await click(300, 167); await click(355, 186);

await menu(200, 20); // Simulation, Simulation
await move(400, 330);
await sleep(300);
check(await count(...Box, Grey) === 0, 'no box while H1 is dark: the run goes on');
check(await count(...H1, Green) === 0, 'H1 is dark');
await click(115, 45); // S1 pressed: H1 lights
await move(400, 330);
await sleep(500);
check(await count(...Box, Grey) > 50, 'the run stops with its message box');
await sleep(500);
check(await count(...Box, Grey) > 50, 'which waits for its Ok');
await click(350, 140); // Ok
await move(400, 330);
await sleep(300);
check(await count(...Box, Grey) === 0, 'the Ok takes the box away');
check(await count(81, 30, 609, 316, Green) === 0, 'and the drawing is at rest');
check(await count(...S1, Green) === 0, 'S1 let go');
await finish();
