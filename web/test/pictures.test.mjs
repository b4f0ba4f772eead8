// Each page after real key scripts against the native program's window after the same keys:
// nearly every pixel the same, outside the surfaces whose specular light is decided by rounding
// (a light in their plane), which web.likeNative leaves out. Frames counted, no page error.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as web from './browser.mjs';

const {levels: kLevels, matching: kMatching, exact: kExact} = web.tolerance;

// "1" only redraws in every program, so each script ends on a frame that can be drawn again.
const scripts = {
  kendo_scene: ['', 'z*4 s*3 j*3', 'b*21 h*40 z s*3', 'l n z*6 a*4', 'a*10 x*12 j*5'],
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
      results.set(program + '|' + keys, await web.native(program, `${keys} 1`));
    }
  };
  const workers = Math.max(1, Math.min(3, os.availableParallelism() - 1));
  return Promise.all(Array.from({length: workers}, worker)).then(() => results);
}

// The two pictures of a failed comparison, as raw RGB files beside the site, to be looked at.
function keepPictures(program, keys, drawn, native) {
  const dir = path.join(web.root, 'build-web', 'failed');
  fs.mkdirSync(dir, {recursive: true});
  const name = `${program}-${keys.replace(/[^a-z0-9]+/gi, '_') || 'start'}`;
  fs.writeFileSync(path.join(dir, `${name}-page.rgb`), drawn);
  fs.writeFileSync(path.join(dir, `${name}-native.rgb`), native);
}

describe('the pages draw what the native windows draw', () => {
  let browser, site, nativeFrames;
  before(async () => {
    nativeFrames = natives();
    browser = await web.launch();
    site = await web.serveSite();
  });
  after(async () => {
    await browser?.close();
    site?.server.close();
  });

  for (const [program, list] of Object.entries(scripts)) {
    for (const keys of list) {
      test(`${program} "${keys}"`, {timeout: 180000}, async (t) => {
        const page = await web.open(browser, site.base, program);
        await web.type(page, `${keys} 1`);
        assert.equal(await web.frameCount(page), 2 + web.keyList(keys).length);
        const native = (await nativeFrames).get(program + '|' + keys);
        const r = await web.likeNative(page, native);
        const drawn = r.drawn;
        const left = 1 - r.compared / (web.width * web.height);
        t.diagnostic(`${(100 * r.matching).toFixed(2)}% within ${kLevels} levels, ` +
                     `${(100 * r.exact).toFixed(2)}% exact, ${(100 * left).toFixed(1)}% left out`);
        if (r.matching < kMatching || r.exact < kExact) keepPictures(program, keys, drawn, native);
        // Only kendo_scene has a lamp in a surface's plane (light 0 in the ceiling's).
        if (program !== 'kendo_scene') assert.equal(left, 0);
        assert.ok(left < 0.35, `${(100 * left).toFixed(1)}% of the pixels depend on rounding`);
        assert.ok(r.matching >= kMatching, `only ${(100 * r.matching).toFixed(2)}% match`);
        assert.ok(r.exact >= kExact, `only ${(100 * r.exact).toFixed(2)}% exact`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  }
});
