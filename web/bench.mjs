// node web/bench.mjs [--quick] [OUT.md]: the web edition's figures in headless Chromium. The CPU time of
// each frame in the page (from the frame's first GL call to the end of its glFlush: the layer,
// its WebGL calls and the program's own drawing code), the time from opening a page to its first
// frame in a fresh browser context, and the size of the site. Prints a table, writes it to OUT.md.
// --quick opens each page once for the first frame: it shows that the benchmark runs, no more.
import fs from 'node:fs';
import path from 'node:path';

import * as web from './test/browser.mjs';

const frameScripts = {
  kendo_scene: 'n*60 z*40 h*40 j*27 a*10 s*10 l n*10',
  kendo_plain: 'w n*60 z*40 h*40 j*27 w n*20',
  kendo_poser: 'w space*80 z*40 h*5 y*5 w z*20',
};
const quick = process.argv.includes('--quick');
const out = process.argv.slice(2).find((a) => a !== '--quick');
const kOpenings = quick ? 1 : 9;

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * p))];
const rows = [];
const row = (r) => rows.push(r);

async function frameTimes(browser, base, program) {
  const page = await web.open(browser, base, program);
  await web.type(page, frameScripts[program]);
  const ms = (await page.evaluate(() => window.kendo.frameMs)).slice(1); // the first warms up
  await page.close();
  const med = median(ms);
  const target = program === 'kendo_scene' ? '< 0.5 ms' : '';
  row({section: 'web frame', program, kase: `${ms.length} keys`, measure: 'CPU per frame, median',
       value: `${med.toFixed(3)} ms`, target, met: target ? (med < 0.5 ? 'met' : 'MISSED') : '',
       note: `95th percentile ${percentile(ms, 0.95).toFixed(3)} ms, mean ${(ms.reduce((a, b) => a + b, 0) / ms.length).toFixed(3)} ms`});
}

async function firstFrame(browser, base, program) {
  const times = [];
  for (let i = 0; i < kOpenings; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(base + program + '.html');
    await web.frames(page, 1);
    times.push(await page.evaluate(() => window.kendo.firstFrameMs));
    await context.close();
  }
  const med = median(times);
  row({section: 'web start', program, kase: `median of ${kOpenings}`, measure: 'page opened to first frame',
       value: `${med.toFixed(0)} ms`, target: '< 1500 ms', met: med < 1500 ? 'met' : 'MISSED',
       note: `fastest ${Math.min(...times).toFixed(0)} ms, slowest ${Math.max(...times).toFixed(0)} ms, fresh context each`});
}

function siteSize() {
  const sizes = {textures: 0, programs: 0, pages: 0, pictures: 0};
  for (const f of fs.readdirSync(web.site)) {
    const n = fs.statSync(path.join(web.site, f)).size;
    const kind = f.endsWith('.tga') ? 'textures' : /\.(js|wasm)$/.test(f) && f.startsWith('kendo_')
      ? 'programs' : f.endsWith('.png') ? 'pictures' : 'pages';
    sizes[kind] += n;
  }
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  row({section: 'web site', program: 'build-web/site', kase: 'all files', measure: 'size',
       value: mb(total), target: '< 2 MB', met: total < 2e6 ? 'met' : 'MISSED',
       note: Object.entries(sizes).map(([k, n]) => `${k} ${mb(n)}`).join(', ')});
}

const browser = await web.launch();
const {server, base} = await web.serveSite();
try {
  for (const program of Object.keys(frameScripts)) await frameTimes(browser, base, program);
  for (const program of Object.keys(frameScripts)) await firstFrame(browser, base, program);
  siteSize();
} finally {
  await browser.close();
  server.close();
}

const columns = [['section', 'section'], ['program', 'program'], ['kase', 'case'], ['measure', 'measure'],
                 ['value', 'figure'], ['target', 'target'], ['met', ''], ['note', 'note']];
const widths = columns.map(([k, h]) => Math.max(h.length, ...rows.map((r) => String(r[k]).length)));
const line = (cells) => '| ' + cells.map((c, i) => String(c).padEnd(widths[i])).join(' | ') + ' |';
const table = [line(columns.map(([, h]) => h)), line(widths.map((w) => '-'.repeat(w))),
               ...rows.map((r) => line(columns.map(([k]) => r[k])))].join('\n');
console.log(table);
if (out) fs.writeFileSync(out, table + '\n');
