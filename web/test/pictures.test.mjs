// Each page after real key scripts against the native program's window after the same keys:
// nearly every pixel the same, the whole picture compared. kendo_scene's scripts include those
// that spend time where light 0 lies in the ceiling's plane, whose specular light hangs on the
// sign of a rounding residue: the layer rounds as Mesa does, so those pixels match too. The
// browser's WebGL runs on Mesa's llvmpipe in a private X server, the rasteriser of the native
// windows, so that what is compared is what the page computes (SwiftShader's own rasteriser
// places texels and edges differently on about 0.5 % of the pixels). Frames counted, no page
// error.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as web from './browser.mjs';

// A pixel matches when every channel is within this many levels of the native one.
const kLevels = 8;
const kMatching = 0.995; // of the pixels at least this share match

const scripts = {
  kendo_scene: ['', 'z*4 s*3 j*3', 'b*21 h*40 z s*3', 'l n z*6 a*4', 'a*10 x*12 j*5',
                // out to the open side, its two corners, the garden, near and far, lit or not
                'b*21 h*40', 'b*21 h*40 a*9', 'b*21 h*40 s*60', 'b*21 h*40 m*10 h*45 x*8',
                'b*21 h*40 b*10 h*45 z*20', 'b*21 h*100 b*21 s*30', 'b*21 h*40 l s*10 z*8'],
  kendo_plain: ['', 'w', 'w a*5 z*4', 'n*5 a*6'],
  kendo_poser: ['', 'h h h y y y y u u w s*3', 'w space*10 x*8 s*10'],
};

// Runs the native programs a few at a time, fewer on a small machine, where the browser needs a
// core too: each is a private X server and a program.
function natives() {
  const jobs = Object.entries(scripts).flatMap(([p, list]) => list.map((keys) => [p, keys]));
  const results = new Map();
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const [program, keys] = jobs[next++];
      results.set(program + '|' + keys, await web.native(program, keys));
    }
  };
  const workers = Math.max(1, Math.min(3, os.availableParallelism() - 1));
  return Promise.all(Array.from({length: workers}, worker)).then(() => results);
}

// A private X server for the browser's GL: Xvfb picks a free display and says which. Stopped with
// the tests.
function xvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                         {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let said = '';
    server.stdio[3].on('data', (d) => {
      said += d;
      if (said.includes('\n')) resolve({server, display: ':' + said.trim()});
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
}

// The two pictures of a failed comparison, as raw RGB files beside the site, to be looked at.
function keepPictures(program, keys, drawn, native) {
  const dir = path.join(web.root, 'build-web', 'failed');
  fs.mkdirSync(dir, {recursive: true});
  const name = `${program}-${keys.replace(/[^a-z0-9]+/gi, '_') || 'start'}`;
  fs.writeFileSync(path.join(dir, `${name}-page.rgb`), drawn);
  fs.writeFileSync(path.join(dir, `${name}-native.rgb`), native);
}

// The shares of the pixels within kLevels and exactly the same.
function compare(page, native) {
  let matching = 0, exact = 0;
  const n = web.width * web.height;
  for (let i = 0; i < n; ++i) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(page[3 * i + c] - native[3 * i + c]));
    if (d <= kLevels) ++matching;
    if (d === 0) ++exact;
  }
  return {matching: matching / n, exact: exact / n};
}

describe('the pages draw what the native windows draw', () => {
  let browser, site, nativeFrames, x;
  before(async () => {
    nativeFrames = natives();
    x = await xvfb();
    browser = await web.launch({display: x.display});
    site = await web.serveSite();
  });
  after(async () => {
    await browser?.close();
    site?.server.close();
    x?.server.kill();
  });

  for (const [program, list] of Object.entries(scripts)) {
    for (const keys of list) {
      test(`${program} "${keys}"`, {timeout: 180000}, async (t) => {
        const page = await web.open(browser, site.base, program);
        await web.type(page, keys);
        const drawn = await web.pixels(page);
        assert.equal(await web.frameCount(page), 1 + web.keyList(keys).length);
        const native = (await nativeFrames).get(program + '|' + keys);
        const r = compare(drawn, native);
        t.diagnostic(`${(100 * r.matching).toFixed(2)}% within ${kLevels} levels, ` +
                     `${(100 * r.exact).toFixed(2)}% exact`);
        if (r.matching < kMatching) keepPictures(program, keys, drawn, native);
        assert.ok(r.matching >= kMatching, `only ${(100 * r.matching).toFixed(2)}% match`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  }
});
