// kendo_scene's page with a garden ground image (img2.tga) of another size, against the native
// window: a side that is no power of two, the largest side the pages take, and one past it. Past
// it the page answers as the native program answers an image its GL refuses (wider than
// GL_MAX_TEXTURE_SIZE): "Error leyendo imagen", and the garden drawn untextured.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import * as web from './browser.mjs';

// Close to the garden ground, with no light in a surface's plane in the picture.
const kKeys = 'b*21 h*40 a*10';
const kLargest = JSON.parse(fs.readFileSync(path.join(web.root, 'web', 'pages.json'), 'utf8'))
  .largestTexture;

// An uncompressed true-colour TGA with its header and `pixels` (B, G, R(, A) rows), or with the
// header alone when there are none.
function tga(width, height, depth, pixels = Buffer.alloc(0)) {
  const head = Buffer.alloc(18);
  head[2] = 2;
  head.writeUInt16LE(width, 12);
  head.writeUInt16LE(height, 14);
  head[16] = depth;
  return Buffer.concat([head, pixels]);
}

// The site's own garden image cut to width by height (it is 24-bit).
function cut(width, height) {
  const image = fs.readFileSync(path.join(web.site, web.gardenImage()));
  const side = image.readUInt16LE(12);
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(image.subarray(18 + 3 * side * y, 18 + 3 * (side * y + width)));
  return tga(width, height, 24, Buffer.concat(rows));
}

// A smooth 32-bit image: colour ramps across and down, so that which texel a pixel takes hardly
// matters when many fall on one pixel.
function ramps(side) {
  const px = Buffer.alloc(4 * side * side);
  for (let y = 0, i = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x, i += 4) {
      px[i] = 64 + (y * 127) / side;
      px[i + 1] = 96 + (x * 159) / side;
      px[i + 2] = 160 - (x * 96) / side;
      px[i + 3] = 255;
    }
  }
  return tga(side, side, 32, px);
}

// For the page, and for the native window; the native GL takes up to 16384 a side.
const kCases = [
  {what: '100 by 100', page: () => cut(100, 100)},
  {what: `${kLargest} by ${kLargest}, the largest the pages take`, page: () => ramps(kLargest),
   large: true},
  {what: `${kLargest + 1} by ${kLargest + 1}, past it`,
   page: () => tga(kLargest + 1, kLargest + 1, 32, Buffer.alloc(4 * (kLargest + 1) ** 2)),
   native: () => tga(16385, 16385, 32), large: true, refused: true},
];

let browser;
before(async () => {
  browser = await web.launch();
});
after(async () => {
  await browser?.close();
});

for (const c of kCases) {
  test(`${web.gardenImage()} ${c.what}: the native picture`, {timeout: 180000}, async (t) => {
    const image = c.page();
    const dir = web.siteCopy({files: {[web.gardenImage()]: image}});
    const workdir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-images-'));
    const site = await web.serveSite(dir);
    try {
      for (const f of web.images()) fs.copyFileSync(path.join(web.site, f), path.join(workdir, f));
      fs.writeFileSync(path.join(workdir, web.gardenImage()), c.native ? c.native() : image);
      const native = web.native('kendo_scene', kKeys, workdir);
      const nativeText = web.nativeOutput('kendo_scene', workdir, 3);
      const page = await web.open(browser, site.base, 'kendo_scene');
      await web.type(page, kKeys);
      const text = await page.evaluate(() => document.getElementById('output').textContent);
      assert.equal(text, await nativeText);
      assert.equal(text.includes('Error leyendo imagen'), c.refused === true);
      const r = web.assertLike(await web.pixels(page), await native, c.what);
      t.diagnostic(`${(100 * r.matching).toFixed(2)}% within ${web.tolerance.levels} levels, ` +
                   `${(100 * r.exact).toFixed(2)}% exact`);
      // The page stops reading an image at the largest one's size, which may cancel the request.
      const cancelled = `request failed: ${site.base}${web.gardenImage()}`;
      assert.deepEqual(page.errors.filter((e) => !(c.large && e === cancelled)), []);
      await page.close();
    } finally {
      site.server.close();
      fs.rmSync(dir, {recursive: true, force: true});
      fs.rmSync(workdir, {recursive: true, force: true});
    }
  });
}
