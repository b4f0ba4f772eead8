// A page on a slow connection (180 KB/s with 563 ms round trips): the program's script and its
// compiled code are asked for side by side from the start, and the stage images made in the page,
// none downloaded; until the first frame the page shows its progress and keeps its buttons
// disabled; when the program starts, nothing on the page moves.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as web from './browser.mjs';

const env = web.browserAndSite();

// Where the things a reader looks at are on the page.
const places = (page) => page.evaluate(() =>
  ['#canvas', '.keypad', '.controls', '#status', '#output', 'table.keys', '.more'].map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return `${s} ${r.left},${r.top} ${r.width}x${r.height}`;
  }));

test('loading: files side by side, progress shown, buttons disabled, nothing jumps', {timeout: 90000}, async () => {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 800});
  await page.emulateNetworkConditions({download: 180e3, upload: 180e3, latency: 563});
  const asked = new Map(), done = new Map();
  page.on('request', (r) => asked.set(r.url().split('/').pop(), performance.now()));
  page.on('requestfinished', (r) => done.set(r.url().split('/').pop(), performance.now()));
  await page.goto(env.site.base + 'kendo_scene.html', {waitUntil: 'domcontentloaded'});

  const loading = await page.evaluate(() => ({
    shown: !document.getElementById('loading').hidden,
    progress: document.getElementById('progress').value,
    said: document.getElementById('loaded').textContent,
    live: [...document.querySelectorAll('.keypad button, #copy, #again')].filter((b) => !b.disabled).length,
    save: document.getElementById('save').hasAttribute('href'),
    frames: document.body.dataset.frames,
  }));
  assert.equal(loading.shown, true);
  assert.ok(loading.progress < 1, `progress ${loading.progress}`);
  assert.match(loading.said, /^\d+ KB of \d+ KB$/);
  assert.deepEqual([loading.live, loading.save, loading.frames], [0, false, '0']);
  const before = await places(page);

  await web.frames(page, 1);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
  assert.match(await page.$eval('#output', (e) => e.textContent), /ORVANTE - recreacion de kendo/);
  assert.deepEqual(await places(page), before, 'the page moved when the program started');
  assert.equal(await page.$$eval('.keypad button, #copy, #again', (l) => l.filter((b) => b.disabled).length), 0);

  const files = ['kendo_scene.js', 'kendo_scene.wasm'];
  const firstDone = Math.min(...files.map((f) => done.get(f)));
  for (const f of files) assert.ok(asked.get(f) < firstDone, `${f} was asked for after another file had come`);
  assert.deepEqual([...asked.keys()].filter((f) => f.endsWith('.tga')), [], 'a stage image was downloaded');
  assert.ok(!asked.has('kendo_scene.glb'), 'the glTF asset is a download, not part of the page');
  await context.close();
});
