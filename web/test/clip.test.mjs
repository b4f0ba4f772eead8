// "Save clip" downloads the session as an animated GIF at the window's size, named like the saved
// picture: a frame for the start and one for each key press, in order, the last the picture on
// the canvas; a session longer than the clip keeps its last frames (clipFrames in
// web/pages.json); after "q" the clip is of the keys before it. The frames are read back with
// ImageMagick and compared with the page's own pictures after each key (a GIF has at most 256
// colours, so each is near its picture, not equal to it).
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {promisify} from 'node:util';

import * as web from './browser.mjs';

const run = promisify(execFile);
const kFrames = JSON.parse(fs.readFileSync(path.join(web.root, 'web', 'pages.json'), 'utf8')).clipFrames;
const frameBytes = web.width * web.height * 3;

// The mean difference of two RGB pictures, in levels.
function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

// Saves the clip of `page` into `dir`; gives its file name, size and frames (RGB, whole).
async function saveClip(page, dir) {
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
  await page.click('#clip');
  await page.waitForFunction(() => /^(Clip saved|No clip)/.test(document.getElementById('status').textContent),
                             {timeout: 120000});
  assert.match(await page.$eval('#status', (e) => e.textContent), /^Clip saved/);
  let files = [];
  for (let i = 0; i < 100 && !(files = fs.readdirSync(dir).filter((f) => f.endsWith('.gif'))).length; ++i) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(files.length, 1, `downloads: ${fs.readdirSync(dir)}`);
  const file = path.join(dir, files[0]);
  const {stdout} = await run('convert', [file, '-coalesce', '-depth', '8', 'rgb:-'],
                             {encoding: 'buffer', maxBuffer: 1 << 30});
  assert.equal(stdout.length % frameBytes, 0, 'frames of another size than the window');
  const frames = Array.from({length: stdout.length / frameBytes}, (_, i) => stdout.subarray(i * frameBytes, (i + 1) * frameBytes));
  return {name: files[0], bytes: fs.statSync(file).size, frames};
}

// A GIF's frame against the picture it shows, in 128 colours: over 78 frames of kendo_scene's
// textured dojo and 68 of kendo_plain the mean difference was at most 2.3 levels.
const kNear = 3;

describe('Save clip', () => {
  const env = web.browserAndSite();
  let dir;
  const fresh = () => {
    if (dir) fs.rmSync(dir, {recursive: true, force: true});
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-clip-'));
    return dir;
  };

  test('a frame for the start and for each press, in order, the last the canvas', {timeout: 120000}, async () => {
    try {
      const page = await web.open(env.browser, env.site.base, 'kendo_plain');
      const keys = web.keyList('w z*3 n*2 j');
      const pictures = [await web.pixels(page)];
      for (const [i, key] of keys.entries()) {
        await page.keyboard.press(key);
        await web.frames(page, i + 2);
        pictures.push(await web.pixels(page));
      }
      const clip = await saveClip(page, fresh());
      assert.equal(clip.name, 'kendo_plain-w+z_3+n_2+j.gif');
      assert.equal(clip.frames.length, keys.length + 1);
      for (const [k, frame] of clip.frames.entries()) {
        const d = pictures.map((p) => difference(frame, p));
        assert.ok(d[k] <= kNear, `frame ${k}: ${d[k].toFixed(2)} levels from its picture`);
        assert.equal(d.indexOf(Math.min(...d)), k, `frame ${k} is nearest another picture: ${d.map((v) => v.toFixed(1))}`);
      }
      assert.equal(await web.frameCount(page), keys.length + 1, 'the clip drew on the page');
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

  test(`a longer session keeps its last ${kFrames} frames, and after "q" it is the keys before it`, {timeout: 180000}, async (t) => {
    try {
      const n = kFrames + 80;
      const page = await web.open(env.browser, env.site.base, 'kendo_scene', {hash: `#keys=b*21+h*40+z*${n - 61}`});
      await web.frames(page, 1 + n);
      await page.waitForFunction(() => /Replayed/.test(document.getElementById('status').textContent));
      await page.keyboard.press('q');
      await page.waitForFunction(() => document.body.dataset.ended === '0');
      const canvas = await web.pixels(page);
      const clip = await saveClip(page, fresh());
      t.diagnostic(`${clip.frames.length} frames of kendo_scene, ${clip.bytes} bytes`);
      assert.equal(clip.name, `kendo_scene-b_21+h_40+z_${n - 61}.gif`);
      assert.equal(clip.frames.length, kFrames);
      const d = difference(clip.frames.at(-1), canvas);
      assert.ok(d <= kNear, `the last frame is ${d.toFixed(2)} levels from the canvas`);
      assert.ok(difference(clip.frames.at(-2), canvas) > d, 'the last two frames in another order');
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
});
