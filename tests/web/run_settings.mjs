// The run's two settings on the page: its checkboxes turn live marks and momentary
// push-buttons on, a run then shows both, and they are remembered across a reload, as
// the settings file in the browser's storage keeps them.
import {Green, check, page, screen, sleep, url, finish} from './lib.mjs';

const {load, move, click, key, menu, count, open} = screen(page);
const boxes = () => page.evaluate(() => [document.getElementById('live-marks').checked,
                                         document.getElementById('momentary').checked]);
const S1 = [90, 105, 130, 134]; // cell (0,1) of the starter dol
const Beside = [109, 190, 109, 210]; // beside the wire down to K1: dark unless drawn thick

await load(() => page.goto(url));
check(JSON.stringify(await boxes()) === '[false,false]', 'both settings start off');
await page.click('#live-marks');
await page.click('#momentary');
await sleep(500);
await click(320, 250); // the canvas has the keys again, the title screen goes
await key('Space');
await move(600, 250);
await open('dol');
await sleep(500);
await menu(200, 20); // Simulation, Simulation
await move(600, 250);
await sleep(500);

// S1 held down: pressed while the button is held; K1 in, its wire drawn thick.
await move(110, 117);
await page.mouse.down();
await sleep(600);
await move(600, 250);
check(await count(...S1, Green) > 20, 'a push-button held down is pressed');
check(await count(...Beside, Green) > 10, 'live marks draw the live wire thick');
await page.mouse.up();
await sleep(600);
check(await count(...S1, Green) === 0, 'let go, it springs back by itself');
await key('q');
await sleep(300);

await load(() => page.reload());
check(JSON.stringify(await boxes()) === '[true,true]', 'both settings are kept across a reload');
await page.click('#live-marks');
await page.click('#momentary');
await sleep(500);
await load(() => page.reload());
check(JSON.stringify(await boxes()) === '[false,false]', 'and both are off again once unticked');

await finish();
