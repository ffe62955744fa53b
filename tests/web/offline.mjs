// After one visit the page comes back with the network off, and works: the program
// runs, offers back what was left unsaved, and opens the circuit kept on that visit.
import {MenuGreen, check, finish, page, screen, setOffline, sleep, tabletWithStarter} from './lib.mjs';

await page.close();
const tablet = await tabletWithStarter();
const {tap, longPress, count: tabletCount, tapOpen} = screen(tablet);
// A contact deleted and left unsaved, a pause for the recovery copy.
await tap(20, 30);
await longPress(250, 45);
await tap(40, 200);
await sleep(2500);
check(await tablet.evaluate(() => document.title) === '*starter.cir - Talven',
      'the deletion is an unsaved change');

await tablet.evaluate(() => navigator.serviceWorker.ready.then(() => true));
setOffline(true);
tablet.once('dialog', (d) => d.accept()); // leaving with the unsaved deletion
await tablet.reload();
let loaded = true;
await tablet.waitForFunction(() => performance.getEntriesByName('talven first picture').length,
                             {timeout: 30000}).catch(() => { loaded = false; });
check(loaded, 'with the network off, the page loads from what it kept');
if (loaded) {
  await sleep(500);
  await tap(320, 250);
  await sleep(500);
  check(await tabletCount(100, 0, 639, 8, MenuGreen) > 2000, 'and the program runs');
  // The deletion left unsaved on the visit before is offered back, offline too; No.
  check(await tabletCount(260, 110, 484, 117, [[0xaa, 0x00, 0x00]]) > 150,
        'offline, the page asks "Recover the unsaved circuit?"');
  await tap(425, 136);
  await tapOpen('starter');
  await tablet.waitForFunction(() => document.title === 'starter.cir - Talven', {timeout: 10000})
      .catch(() => {});
  check(await tablet.evaluate(() => document.title) === 'starter.cir - Talven',
        'the circuit saved on the visit before opens offline');
}
setOffline(false);
await finish();
