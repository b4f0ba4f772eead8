// node web/bench.mjs [--quick] [OUT.md]: the web edition's figures in headless Chromium. The CPU
// time of each frame in the page (from the frame's first GL call to the end of its glFlush: the
// layer, its WebGL calls and the program's own drawing code), the time from opening a page to its
// first frame in a fresh browser context, on this machine's loopback and on two slow connections,
// what a page weighs on the wire on a first visit and on a reload (its service worker serving it),
// and what the worker fetches to keep the whole site, how long a link's longest key script takes
// to replay, Lighthouse's scores, and the size of the site. Prints a summary that fits 100
// columns and writes the whole table, notes and all, to OUT.md (build-web/web-bench.md if none).
// --quick runs each figure once, as briefly as it can: it shows that the benchmark runs, no more.
import fs from 'node:fs';
import path from 'node:path';

import * as web from './test/browser.mjs';
import {lighthouse} from './test/lighthouse.mjs';

const frameScripts = {
  kendo_scene: 'n*60 z*40 h*40 j*27 a*10 s*10 l n*10',
  kendo_plain: 'w n*60 z*40 h*40 j*27 w n*20',
  kendo_poser: 'w space*80 z*40 h*5 y*5 w z*20',
};
const quick = process.argv.includes('--quick');
const out = process.argv.slice(2).find((a) => a !== '--quick') ?? 'build-web/web-bench.md';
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

// The first frame of a page in a fresh context on a slow connection: download bytes a second and
// the round trip in ms, as Chromium's network emulation makes them.
const kConnections = [['1 MB/s, 165 ms', 1e6, 165, 600], ['180 KB/s, 563 ms', 180e3, 563, 2500]];
const kSlowOpenings = quick ? 1 : 5;

async function slowFirstFrame(browser, base, program) {
  for (const [what, bytes, latency, target] of kConnections) {
    const times = [];
    for (let i = 0; i < kSlowOpenings; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulateNetworkConditions({download: bytes, upload: bytes, latency});
      await page.goto(base + program + '.html');
      await web.frames(page, 1);
      times.push(await page.evaluate(() => window.kendo.firstFrameMs));
      await context.close();
    }
    const med = median(times);
    row({section: 'web slow start', program, kase: `${what}, median of ${kSlowOpenings}`,
         measure: 'page opened to first frame', value: `${med.toFixed(0)} ms`, target: `<= ${target} ms`,
         met: med <= target ? 'met' : 'MISSED',
         note: `fastest ${Math.min(...times).toFixed(0)} ms, slowest ${Math.max(...times).toFixed(0)} ms, fresh context each`});
  }
}

// Bytes the server sends, counted on its connections, and the files asked of it: what reaches the
// browser from it, the service worker's fetches included (which the page's own network events do
// not show).
function sent(server) {
  const sockets = new Set();
  const asked = [];
  server.on('connection', (s) => sockets.add(s));
  server.on('request', (req) => asked.push(req.url.split('/').pop()));
  return {bytes: () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0), asked};
}

const kFirstVisit = {kendo_scene: 150e3, kendo_plain: 100e3, kendo_poser: 100e3};
const kReload = 5e3;

// What a page costs on the wire from the project's server (compressed as a browser asks), in a
// browser of its own (not a private context, where the browser fetches no manifest): on a first
// visit, all it loads until its first frame and a moment after (its icon, its manifest and the
// manifest's icon, which the browser fetches to offer the page as an app); then what its service
// worker fetches to keep the site; then a reload, which the worker serves (the browser asks the
// server only whether the site has a new build), with its first frame on 1 MB/s with 165 ms round
// trips.
async function wireWeight(base, site, program) {
  const browser = await web.launch();
  const page = await browser.newPage();
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const files = new Map();
  client.on('Network.responseReceived', (e) => {
    if (e.response.url.startsWith('http')) files.set(e.requestId, e.response.url.split('/').pop());
  });
  let total = 0;
  const each = [];
  client.on('Network.loadingFinished', (e) => {
    if (!files.has(e.requestId)) return; // the workers that make the stage images, from the page itself
    total += e.encodedDataLength;
    each.push(`${files.get(e.requestId)} ${(e.encodedDataLength / 1000).toFixed(1)}`);
  });
  const server = sent(site);
  await page.goto(base + program + '.html');
  await web.frames(page, 1);
  await new Promise((r) => setTimeout(r, 500));
  const first = total;
  await page.waitForFunction(() => document.body.dataset.offline === 'site', {timeout: 60000});
  const kept = server.bytes() - total;
  const target = kFirstVisit[program];
  row({section: 'web weight', program, kase: 'first visit', measure: 'bytes on the wire',
       value: `${(first / 1000).toFixed(0)} KB`, target: `<= ${target / 1000} KB`,
       met: first <= target ? 'met' : 'MISSED', note: `KB each: ${each.join(', ')}`});
  row({section: 'web weight', program, kase: 'after the first visit', measure: 'bytes the service worker fetches',
       value: `${(kept / 1000).toFixed(0)} KB`, target: '', met: '',
       note: 'the rest of the site, kept for no network: the other pages, their programs, the index\'s pictures'});

  await page.emulateNetworkConditions({download: 1e6, upload: 1e6, latency: 165});
  const before = server.bytes(), count = server.asked.length;
  await page.reload();
  await web.frames(page, 1);
  const ms = await page.evaluate(() => window.kendo.firstFrameMs);
  // The browser asks whether sw.js is new a second or two after the page opens.
  for (let t = 0; t < 100 && !server.asked.slice(count).includes('sw.js'); ++t) await new Promise((r) => setTimeout(r, 100));
  await new Promise((r) => setTimeout(r, 200));
  const again = server.bytes() - before;
  const asked = server.asked.slice(count);
  await browser.close();
  row({section: 'web weight', program, kase: 'reload, the service worker serving', measure: 'bytes on the wire',
       value: `${(again / 1000).toFixed(1)} KB`, target: `<= ${kReload / 1000} KB`, met: again <= kReload ? 'met' : 'MISSED',
       note: `first frame ${ms.toFixed(0)} ms after the reload on 1 MB/s with 165 ms round trips; ` +
             `asked of the server: ${asked.length ? asked.join(', ') : 'nothing'}`});
}

// The longest key script a link replays, from opening the page to its last frame.
async function longestReplay(browser, base) {
  const most = JSON.parse(fs.readFileSync(path.join(web.root, 'web', 'pages.json'), 'utf8')).linkKeys;
  const times = [];
  const runs = quick ? 1 : 3;
  for (let i = 0; i < runs; ++i) {
    const page = await web.open(browser, base, 'kendo_scene', {hash: `#keys=n*${most / 2}+h*${most / 2}`});
    await web.frames(page, 1 + most);
    times.push(await page.evaluate(() => performance.now() - window.kendo.firstFrameMs));
    await page.close();
  }
  row({section: 'web link', program: 'kendo_scene', kase: `${most} keys, median of ${runs}`, measure: 'replay after the first frame',
       value: `${median(times).toFixed(0)} ms`, target: '', met: '', note: 'the frames made, the last one drawn'});
}

// Lighthouse's mobile profile on each page, as it runs by default (simulating a slower phone and
// network from a fast run), median of 5: performance, accessibility, best practices; and once with
// the page really slowed down (devtools: four times the CPU, 150 ms round trips, 1.6 Mbit/s).
const kLighthouseRuns = quick ? 1 : 5;

async function lighthouseScores(base) {
  const pages = quick ? ['kendo_scene.html'] : ['index.html', ...Object.keys(frameScripts).map((p) => `${p}.html`)];
  const runs = [];
  for (let i = 0; i < kLighthouseRuns; ++i) {
    runs.push(await lighthouse(base, pages, ['performance', 'accessibility', 'best-practices'], {throttling: 'simulate'}));
  }
  const real = await lighthouse(base, pages, ['performance'], {throttling: 'devtools'});
  for (const page of pages) {
    const score = (c) => median(runs.map((r) => r[page][c].score));
    const [p, a, b] = [score('performance'), score('accessibility'), score('best-practices')];
    const m = real[page].performance.metrics;
    const lcp = median(runs.map((r) => r[page].performance.metrics.largestContentfulPaint));
    const tbt = median(runs.map((r) => r[page].performance.metrics.totalBlockingTime));
    const ok = p >= 95 && a === 100 && b >= 95;
    row({section: 'web lighthouse', program: page, kase: `mobile, median of ${kLighthouseRuns}`,
         measure: 'performance, accessibility, best practices', value: `${p}, ${a}, ${b}`, target: '>= 95, 100, >= 95',
         met: ok ? 'met' : 'MISSED',
         note: `performance ${runs.map((r) => r[page].performance.score).join(' ')} (LCP ${lcp} ms, TBT ${tbt} ms); ` +
               `really slowed down: ${real[page].performance.score} (FCP ${m.firstContentfulPaint} ms, ` +
               `LCP ${m.largestContentfulPaint} ms, TBT ${m.totalBlockingTime} ms, CLS ${m.cumulativeLayoutShift.toFixed(3)})`});
  }
}

// The site's files, the glTF assets apart: they are downloads a page links to, never part of a
// page's load.
function siteSize() {
  const sizes = {textures: 0, programs: 0, pages: 0, pictures: 0};
  let assets = 0;
  for (const f of fs.readdirSync(web.site)) {
    const n = fs.statSync(path.join(web.site, f)).size;
    if (f.endsWith('.glb')) {
      assets += n;
      continue;
    }
    const kind = f.endsWith('.tga') ? 'textures' : /\.(js|wasm)$/.test(f) && f.startsWith('kendo_')
      ? 'programs' : f.endsWith('.png') ? 'pictures' : 'pages';
    sizes[kind] += n;
  }
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  row({section: 'web site', program: 'build-web/site', kase: 'all files but the glTF assets', measure: 'size',
       value: mb(total), target: '< 2 MB', met: total < 2e6 ? 'met' : 'MISSED',
       note: Object.entries(sizes).map(([k, n]) => `${k} ${mb(n)}`).join(', ') + `; besides, the glTF assets ${mb(assets)}`});
}

const browser = await web.launch();
const {server, base} = await web.serveSite();
try {
  for (const program of Object.keys(frameScripts)) await frameTimes(browser, base, program);
  for (const program of Object.keys(frameScripts)) await firstFrame(browser, base, program);
  for (const program of Object.keys(frameScripts)) await slowFirstFrame(browser, base, program);
  for (const program of Object.keys(frameScripts)) await wireWeight(base, server, program);
  await longestReplay(browser, base);
  await lighthouseScores(base);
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
// The console gets a summary that fits 100 columns, as the native benchmarks print theirs, the
// rows of a section that measure the same thing under one heading; the whole table, notes and
// all, goes to the file.
const summary = [];
const headings = [...new Set(rows.map((r) => `${r.section}: ${r.measure}`))];
for (const heading of headings) {
  summary.push(heading);
  for (const r of rows.filter((x) => `${x.section}: ${x.measure}` === heading))
    summary.push(`  ${r.program.padEnd(16)} ${r.kase.padEnd(34)} ${String(r.value).padEnd(13)} ${
      String(r.target).padEnd(17)} ${r.met}`.trimEnd());
}
fs.writeFileSync(out, table + '\n');
summary.push('', 'every figure with its note:', `  ${out}`);
console.log(summary.map((l) => l.slice(0, 100)).join('\n'));
