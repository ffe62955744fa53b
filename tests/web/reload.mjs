// The page's recovery copy across a reload: offered back after an unsaved edit, and kept
// by the first page alone when a second one opens beside it.
import {Coil, Grey, Red, White, checkTitle, check, browser, page, reference, screen, sleep, url,
        finish} from './lib.mjs';

const {load, move, click, type, key, title, count, open, putFiles} = screen(page);
await load(() => page.goto(url));
await key('Space'); // past the title screen
await move(600, 250);
await putFiles(...reference);
await open('starter');
checkTitle(await title('starter.cir - Talven'), 'the uploaded circuit opens');

// ---- reload ---------------------------------------------------------------------------
// An edit, a pause for the recovery copy, and the tab reloaded: the page offers it back.
await click(20, 30); await click(390, 45); await type('K9'); await key('Enter');
await move(40, 200);
await sleep(2500);
let asked = false;
page.once('dialog', async (d) => {
  asked = d.type() === 'beforeunload';
  await d.accept();
});
await load(() => page.reload());
check(asked, 'reloading with unsaved changes gets the browser\'s "leave page?" question');
await key('Space');
await move(600, 250);
const K9 = [370, 30, 440, 64]; // cell (4,0)
check(await count(260, 110, 484, 117, Red) > 150 && await count(252, 102, 498, 128, Grey) > 2000,
      'after the reload the page asks "Recover the unsaved circuit?"');
await click(325, 136); // Yes
await move(600, 250);
checkTitle(await title('*starter.cir - Talven'), 'Yes gives back the edited circuit, unsaved');
const k9 = await count(...K9, White);
check(k9 > 20, 'the contact drawn before the reload is back', `${k9} white pixels`);
await open('starter');
await sleep(300);
await click(425, 136); // No: the edit is not saved
await move(600, 250);
checkTitle(await title('starter.cir - Talven'), 'the saved circuit opens');
const white = await count(...Coil, White);
check(white > 20, 'its coil is drawn', `${white} white pixels`);
check(await count(...K9, White) === 0, 'without the contact of the edit');

// A second page beside this one keeps no copy of its own: this page's next load, which
// has left nothing unsaved, asks nothing.
const beside = await browser.newPage();
await beside.setViewport({width: 1000, height: 800});
await beside.goto(url);
await beside.waitForFunction(() => performance.getEntriesByName('talven first picture').length,
                             {timeout: 30000});
await beside.keyboard.press('Space');
await sleep(300);
const box = await beside.$eval('#screen', (c) => c.getBoundingClientRect().toJSON());
const there = (x, y) => [box.left + (x + 0.5) * box.width / 640, box.top + (y + 0.5) * box.height / 350];
for (const [x, y] of [[20, 30], [460, 45]]) {
  await beside.mouse.click(...there(x, y), {delay: 40});
  await sleep(200);
}
await beside.keyboard.type('K7', {delay: 20});
await beside.keyboard.press('Enter');
await beside.mouse.move(...there(40, 200));
await sleep(2500);
await beside.close();
await page.bringToFront();
await load(() => page.reload());
await key('Space');
await move(600, 250);
check(await count(260, 110, 484, 117, Red) === 0, 'a page opened beside it kept no copy to offer');

await finish();
