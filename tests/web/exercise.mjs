// A fault-finding exercise in the page: its files uploaded and opened on a tablet, where
// a fault is named by taps (the page's button for the run's key, the element, the fault
// in the box); and on a desktop the download takes the fault file with the circuit.
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {Red, checkTitle, check, downloaded, page, screen, sleep, tabletPage, url,
        finish} from './lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const exercise = ['ex.cir', 'ex.ndt', 'ex.flt'].map(
    (n) => path.join(here, '../replay/exercise_session.files', n));

// ---- on a tablet: a fault named by taps ---------------------------------------------------
const tablet = await tabletPage();
const {load, tap, putFiles, tapOpen, title, count} = screen(tablet);
await load(() => tablet.goto(url));
await sleep(500);
await tap(320, 250); // past the title screen
await sleep(500);
const keysShown = () => tablet.evaluate(() => ['tester', 'name-fault'].map(
    (id) => document.getElementById(id).getBoundingClientRect().height > 0));
check(JSON.stringify(await keysShown()) === '[false,false]', 'no exercise: no buttons for its keys');
await putFiles(...exercise);
await tapOpen('ex');
checkTitle(await title('ex.cir - fault-finding: 2 faults - Talven'), 'the exercise opens as one');
check(JSON.stringify(await keysShown()) === '[true,true]', 'an exercise shows the buttons of its keys');
await tap(200, 4); await tap(200, 20); // Simulation, Simulation
await sleep(500);
await tablet.tap('#name-fault');
await tap(180, 117); // K1's holding contact
await sleep(300);
check(await count(124 + 70, 131, 224 + 70, 143, [[0x00, 0x00, 0xaa]]) > 500,
      'a tap on the contact opens the box of its faults');
await tap(240, 137); // "stays open"
await sleep(500);
// "Right" is five characters from x = 330; "Not this one" would start at 302.
check(await count(330, 108, 369, 119, Red) > 10 && await count(251, 108, 325, 119, Red) === 0,
      'naming the right fault is answered "Right"');
await tap(350, 140); // Ok
await sleep(300);
check(await count(251, 108, 449, 119, Red) === 0, 'Ok closes the answer');
await tablet.close();

// ---- on a desktop: the download ------------------------------------------------------------
const {load: loadPage, key, open} = screen(page);
await loadPage(() => page.goto(url));
await key('Space');
await screen(page).putFiles(...exercise);
await open('ex');
await page.click('#download');
check(await downloaded(['ex.cir', 'ex.ndt', 'ex.flt']), 'the download takes the exercise\'s faults');

await finish();
