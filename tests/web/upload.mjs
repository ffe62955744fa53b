// Circuit files put in the page's directory: uploaded and opened, replaced only when the
// user says so, dropped on the canvas; and the program's end.
import fs from 'node:fs';
import path from 'node:path';
import {Green, checkTitle, check, examplesDir, page, screen, sleep, url, work,
        finish} from './lib.mjs';

const {load, move, key, menu, title, count, drawing, open} = screen(page);
await load(() => page.goto(url));
await key('Space'); // past the title screen
await move(600, 250);

// ---- upload and drop ----------------------------------------------------------------------
await open('flasher');
const flasher = await drawing();
const copies = ['upflash.cir', 'upflash.ndt'].map((n) => path.join(work, n));
fs.copyFileSync(path.join(examplesDir, 'flasher.cir'), copies[0]);
fs.copyFileSync(path.join(examplesDir, 'flasher.ndt'), copies[1]);
const input = await page.$('#upload');
await input.uploadFile(...copies);
await sleep(500);
await open('upflash');
checkTitle(await title('upflash.cir - Talven'), 'an uploaded pair opens');
check(await drawing() === flasher, 'it draws as the example it was copied from');

// Another upload of that name with other bytes replaces the file only when the user says so.
const stored = () => page.evaluate(() => Array.from(FS.readFile(FS.cwd() + '/upflash.cir')));
const flasherBytes = Array.from(fs.readFileSync(copies[0]));
fs.copyFileSync(path.join(examplesDir, 'dol.cir'), copies[0]);
for (const yes of [false, true]) {
  let question = '';
  page.once('dialog', async (d) => {
    question = d.message();
    await (yes ? d.accept() : d.dismiss());
  });
  await input.uploadFile(copies[0]);
  await sleep(500);
  check(question === 'Replace upflash.cir in the directory?', 'a different file of that name asks first',
        question);
  const want = yes ? Array.from(fs.readFileSync(copies[0])) : flasherBytes;
  check(JSON.stringify(await stored()) === JSON.stringify(want),
        yes ? 'Yes replaces the file' : 'No keeps the file in the directory as it was');
}

const dol = ['cir', 'ndt'].map((e) => Array.from(fs.readFileSync(path.join(examplesDir, 'dol.' + e))));
await page.evaluate((cir, ndt) => {
  const data = new DataTransfer();
  data.items.add(new File([new Uint8Array(cir)], 'dropped.cir'));
  data.items.add(new File([new Uint8Array(ndt)], 'dropped.ndt'));
  document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
}, dol[0], dol[1]);
checkTitle(await title('dropped.cir - Talven'), 'a .cir dropped on the canvas opens');

// ---- the end ------------------------------------------------------------------------------
await menu(70, 56); // File, Exit: the circuit is saved, so it ends at once
await sleep(500);
check(await count(0, 0, 639, 20, Green) === 0 && await count(0, 0, 639, 349, [[0xaa, 0xaa, 0xaa]]) > 0,
      'File, Exit leaves the text screen on the canvas');
let askedAtEnd = false;
page.once('dialog', async (d) => {
  askedAtEnd = d.type() === 'beforeunload';
  await d.accept();
});
await load(() => page.reload());
check(!askedAtEnd, 'an ended program has nothing unsaved: leaving asks nothing');
await page.close();

await finish();
