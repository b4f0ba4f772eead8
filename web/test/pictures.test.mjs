// Each page after real key scripts against the native program after the same keys, every frame:
// nearly every pixel the same, the whole picture compared. The native frames are Mesa's pictures
// of the program's own recorded calls (build/bin/gl11_frames), the last of which is the real
// window's after the same keys, to the byte. kendo_scene's scripts include those
// that spend time where light 0 lies in the ceiling's plane, whose specular light hangs on the
// sign of a rounding residue: the layer rounds as Mesa does, so those pixels match too. The
// browser's WebGL runs on Mesa's llvmpipe in a private X server, the rasteriser of the native
// windows, so that what is compared is what the page computes (SwiftShader's own rasteriser
// places texels and edges differently on about 0.5 % of the pixels). Frames counted, no page
// error.
import assert from 'node:assert/strict';
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {promisify} from 'node:util';

import * as web from './browser.mjs';

// A pixel matches when every channel is within the levels of web.tolerance of the native one; on
// Mesa's rasteriser at least this share of the pixels match.
const kLevels = web.tolerance.levels;
const kMatching = 0.995;

const scripts = {
  kendo_scene: ['', 'z*4 s*3 j*3', 'b*21 h*40 z s*3', 'l n z*6 a*4', 'a*10 x*12 j*5',
                // out to the open side at every camera distance, its two corners, the garden's
                // far end looking back
                'b*21 h*40 a*9 s*75', 'b*21 h*40 m*10 h*45 x*8', 'b*21 h*40 b*10 h*45 z*20',
                'b*21 h*100 b*21 s*30'],
  kendo_plain: ['', 'w', 'w a*5 z*4', 'n*5 a*6'],
  kendo_poser: ['', 'h h h y y y y u u w s*3', 'w space*10 x*8 s*10'],
};

const frameBytes = web.width * web.height * 3;

// Every frame of the program after the keys as Mesa draws its recorded calls.
async function mesaFrames(program, keys) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-frames-'));
  const out = path.join(dir, 'frames.rgb');
  try {
    await promisify(execFile)(path.join(web.root, 'build', 'bin', 'gl11_frames'), [program, keys, out],
                              {timeout: 120000});
    const all = fs.readFileSync(out);
    return Array.from({length: all.length / frameBytes},
                      (_, i) => all.subarray(i * frameBytes, (i + 1) * frameBytes));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// A program draws its first frame twice when a slow X server hands it the window's first Expose
// only after freeglut's own first frame, and Mesa draws the same calls after one more frame a
// level apart in a few pixels. The recorded calls draw the first frame once, so a window that
// drew it twice (now and then on a loaded machine) is run again, up to this many times in all.
const kWindowRuns = 4;

// Runs the native programs a few at a time, fewer on a small machine, where the browser needs a
// core too: each is a private X server and a program. For each script: Mesa's frames of the
// recorded calls, the real window's last frame and how many runs it took to equal Mesa's last.
function natives() {
  const jobs = Object.entries(scripts).flatMap(([p, list]) => list.map((keys) => [p, keys]));
  const results = new Map();
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const [program, keys] = jobs[next++];
      const frames = await mesaFrames(program, keys);
      let window, runs = 0;
      do {
        window = await web.native(program, keys);
        ++runs;
      } while (!window.equals(frames[frames.length - 1]) && runs < kWindowRuns);
      results.set(program + '|' + keys, {window, frames, runs});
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
function keepPictures(program, keys, frame, drawn, native) {
  const dir = path.join(web.root, 'build-web', 'failed');
  fs.mkdirSync(dir, {recursive: true});
  const name = `${program}-${keys.replace(/[^a-z0-9]+/gi, '_') || 'start'}-${frame}`;
  fs.writeFileSync(path.join(dir, `${name}-page.rgb`), drawn);
  fs.writeFileSync(path.join(dir, `${name}-native.rgb`), native);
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
      test(`${program} "${keys}"`, {timeout: 300000}, async (t) => {
        const native = (await nativeFrames).get(program + '|' + keys);
        const keyList = web.keyList(keys);
        assert.equal(native.frames.length, 1 + keyList.length);
        assert.ok(native.window.equals(native.frames[keyList.length]),
                  `Mesa's last frame of the recorded calls is not the real window's ` +
                      `(${native.runs} runs)`);
        if (native.runs > 1) t.diagnostic(`the real window ran ${native.runs} times to match`);
        const page = await web.open(browser, site.base, program);
        let worst = {matching: 1, exact: 1, frame: 0};
        for (let k = 0; k <= keyList.length; ++k) {
          if (k > 0) {
            await page.keyboard.press(keyList[k - 1] === ' ' ? 'Space' : keyList[k - 1]);
            await web.frames(page, k + 1);
          }
          const drawn = await web.pixels(page);
          const r = web.likeness(drawn, native.frames[k]);
          if (r.matching < worst.matching) worst = {...r, frame: k};
          if (r.matching < kMatching) keepPictures(program, keys, k, drawn, native.frames[k]);
        }
        assert.equal(await web.frameCount(page), 1 + keyList.length);
        t.diagnostic(`${keyList.length + 1} frames; at worst (frame ${worst.frame}) ` +
                     `${(100 * worst.matching).toFixed(2)}% within ${kLevels} levels, ` +
                     `${(100 * worst.exact).toFixed(2)}% exact`);
        assert.ok(worst.matching >= kMatching,
                  `frame ${worst.frame}: only ${(100 * worst.matching).toFixed(2)}% match`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  }
});
