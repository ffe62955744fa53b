// page_scan.mjs: the wide-circuit scan (wide_scan.h) on the page against the same scan
// on the window, and each against the plain C scan of the same records built for it
// (natively for the window, to WebAssembly for the page, run in the same process or
// page). Turns go window, page, window, page...: the window's from talven-bench-window's
// BM_RunScanWindowAgainstAnchor under xvfb-run, the page's from the benchmark's page
// (bench/web/, sim_page_bench.cpp) in chromium. Goals: the page at least 0.8 of the
// window; each front end at least 0.5 of its anchor.
//   node bench/page_scan.mjs PAGE_DIR BUILD_DIR [TURNS]
// PAGE_DIR is build-web/bench (cmake --build build-web --target talven-bench-page);
// BUILD_DIR holds bench/talven-bench-window. The browser and the server are the browser
// test's (tests/web/lib.mjs), which takes PAGE_DIR as the page it serves.
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {page, url, finish} from '../tests/web/lib.mjs';

const [, build, turnsGiven] = process.argv.slice(2);
const turns = Number(turnsGiven || 5);
const windowBench = path.resolve(build, 'bench', 'talven-bench-window');

// Items and seconds of one front end's runs and of its anchor's, summed over turns.
const total = () => ({runItems: 0, runS: 0, anchorItems: 0, anchorS: 0});
const windowed = total(), paged = total();
const rate = (items, s) => items / s / 1e6;
function add(into, runItems, runS, anchorItems, anchorS) {
  Object.assign(into, {runItems: into.runItems + runItems, runS: into.runS + runS,
                       anchorItems: into.anchorItems + anchorItems,
                       anchorS: into.anchorS + anchorS});
  return `${rate(runItems, runS).toFixed(1)} M items/s, anchor ` +
         `${rate(anchorItems, anchorS).toFixed(1)} M, ratio ` +
         `${(rate(runItems, runS) / rate(anchorItems, anchorS)).toFixed(2)}`;
}

function windowTurn() {
  const out = execFileSync('xvfb-run', ['-a', windowBench,
                           '--benchmark_filter=BM_RunScanWindowAgainstAnchor',
                           '--benchmark_format=json'],
                           {encoding: 'utf8', env: {...process.env, SDL_AUDIODRIVER: 'dummy',
                                                    SDL_VIDEODRIVER: 'x11'},
                            stdio: ['ignore', 'pipe', 'ignore']});
  const b = JSON.parse(out).benchmarks[0];
  const items = b.iterations * 1e6; // a run and its anchor scan 1 M items each
  return add(windowed, items, items / b.run_items_per_s, items, items / b.anchor_items_per_s);
}

const lines = [];
page.on('console', (m) => {
  if (m.text().startsWith('turn ')) lines.push(m.text());
});
await page.goto(url);
async function pageTurn(k) {
  await page.evaluate((k) => { Module.benchTurns = k; }, k);
  while (lines.length < k) await new Promise((r) => setTimeout(r, 50));
  const [runItems, runMs, anchorItems, anchorMs] = lines[k - 1].split(' ').slice(1, 5).map(Number);
  return add(paged, runItems, runMs / 1000, anchorItems, anchorMs / 1000);
}

for (let k = 1; k <= turns; k++) {
  console.log(`turn ${k}: window ${windowTurn()}`);
  console.log(`turn ${k}: page   ${await pageTurn(k)}`);
}
const w = rate(windowed.runItems, windowed.runS), p = rate(paged.runItems, paged.runS);
console.log(`window: ${w.toFixed(1)} M items/s, its anchor ` +
            `${rate(windowed.anchorItems, windowed.anchorS).toFixed(1)} M: ratio ` +
            `${(w / rate(windowed.anchorItems, windowed.anchorS)).toFixed(2)} (goal 0.5)`);
console.log(`page: ${p.toFixed(1)} M items/s, its WebAssembly anchor ` +
            `${rate(paged.anchorItems, paged.anchorS).toFixed(1)} M: ratio ` +
            `${(p / rate(paged.anchorItems, paged.anchorS)).toFixed(2)} (goal 0.5)`);
console.log(`page against window: ${(p / w).toFixed(2)} (goal 0.8)`);
await finish();
