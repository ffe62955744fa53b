// A check put on the page beside the circuit: it runs on the drawing in memory and
// shows its report in the program's box; dropped with a circuit, it runs once that
// circuit is open.
import fs from 'node:fs';
import path from 'node:path';
import {Grey, Red, checkTitle, check, examplesDir, page, screen, sleep, url, work,
        finish} from './lib.mjs';

const {load, move, key, title, count, open, putFiles} = screen(page);
const Blue = [[0x00, 0x00, 0xaa]];
await load(() => page.goto(url));
await key('Space'); // past the title screen
await move(600, 330);

// The box: its grey panel over the drawing, its title in red, the report's blue row.
const panel = () => count(100, 200, 540, 260, Grey);
const titleRed = () => count(200, 50, 440, 57, Red);
const report = (x1, x2) => count(x1, 92, x2, 99, Blue);

await open('dol');
checkTitle(await title('dol.cir - Talven'), 'the starter opens');
const starter = path.join(work, 'dol.check');
fs.copyFileSync(path.join(examplesDir, 'dol.check'), starter);
await putFiles(starter);
await sleep(500);
check(await panel() > 20000 && await titleRed() > 100, 'a check put on the page shows its box');
check(await report(100, 500) > 200, 'with the report of the drawing in it');
await key('Enter');
check(await panel() < 1000, 'Enter closes the box');

// A circuit and its check dropped together: the check runs on the circuit once it is open.
const files = ['stairs.cir', 'stairs.ndt', 'stairs.check'].map(
    (n) => Array.from(fs.readFileSync(path.join(examplesDir, n))));
await page.evaluate((cir, ndt, chk) => {
  const data = new DataTransfer();
  data.items.add(new File([new Uint8Array(cir)], 'stair2.cir'));
  data.items.add(new File([new Uint8Array(ndt)], 'stair2.ndt'));
  data.items.add(new File([new Uint8Array(chk)], 'stair2.check'));
  document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
}, ...files);
checkTitle(await title('stair2.cir - Talven'), 'the dropped circuit opens');
await sleep(500);
// "stair2: pass" ends before x 200; on the starter it would say "dol: no element named E1".
check(await panel() > 20000, 'its check shows its box');
check(await report(100, 200) > 100 && await report(210, 540) === 0,
      'with the dropped circuit passing: the check ran on it');
await key('Escape');
check(await panel() < 1000, 'Escape closes the box');

await finish();
