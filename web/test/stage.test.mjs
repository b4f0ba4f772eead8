// kendo_scene's stage images in the page: made there, byte for byte what kendo_textures writes,
// when the site holds kendo_textures' own (and on the next visit taken as made, from the browser's
// cache storage); downloaded when the site holds another (a user's own
// img2.tga, which the page then draws as the native window does) or when what the page made is
// not what the build said (a checksum that differs): the program reads whichever files it is given.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import * as web from './browser.mjs';

const kImages = web.images(); // kendo_textures --names: the garden ground second, the floor third
const [garden, floor, last] = [kImages[1], kImages[2], kImages[3]];
const kKeys = 'b*21 h*40 a*10'; // close to the garden ground

// What kendo_textures writes now, in a folder of its own.
function generated() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-generated-'));
  try {
    execFileSync(path.join(web.root, 'build', 'bin', 'kendo_textures'), [dir]);
    return Object.fromEntries(kImages.map((f) => [f, fs.readFileSync(path.join(dir, f))]));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// A file of the program's file system, as bytes.
const programFile = async (page, file) => Buffer.from(await page.evaluate((f) => {
  const bytes = window.Module.FS.readFile('/' + f);
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}, file), 'base64');

let browser, own;
before(async () => {
  browser = await web.launch();
  own = generated();
});
after(async () => {
  await browser?.close();
});

// The boards of the dojo floor in place of the garden's gravel: the same size, another picture.
const boards = () => fs.readFileSync(path.join(web.site, floor));
// kendo_scene's page with the last image's checksum in its data changed.
const otherSum = () => {
  const html = fs.readFileSync(path.join(web.site, 'kendo_scene.html'), 'utf8');
  const changed = html.replace(/(<script>startStage\(\[(?:"[0-9a-f]{8}",){3}")([0-9a-f]{8})"/,
                               (_, a, sum) => `${a}${sum === '00000000' ? '00000001' : '00000000'}"`);
  assert.notEqual(changed, html, `no checksum of ${last} in the page`);
  return {'kendo_scene.html': changed};
};

for (const c of [
  {what: 'the site holds kendo_textures\' images: all made in the page', files: () => ({}), downloaded: []},
  {what: `the site holds another ${garden}: it alone is downloaded, and drawn`, files: () => ({[garden]: boards()}),
   downloaded: [garden], picture: true},
  {what: 'what the page made is not what its data says: that image is downloaded', files: otherSum,
   downloaded: [last], makesAgain: true},
]) {
  test(c.what, {timeout: 120000}, async () => {
    const files = c.files();
    const dir = web.siteCopy({files});
    const site = await web.serveSite(dir);
    const workdir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-stage-'));
    try {
      const expected = {...own, ...Object.fromEntries(Object.entries(files).filter(([f]) => kImages.includes(f)))};
      for (const f of kImages) fs.writeFileSync(path.join(workdir, f), expected[f]);
      const native = c.picture ? web.native('kendo_scene', kKeys, workdir) : null;
      // The second visit takes the files the first made, kept by the browser: no worker then, but
      // where what the page made is not what its data says.
      for (const visit of ['first', 'second']) {
        const page = await browser.newPage();
        const asked = [];
        page.on('request', (r) => asked.push(r.url().startsWith('blob:') ? 'a worker' : path.basename(new URL(r.url()).pathname)));
        await page.goto(site.base + 'kendo_scene.html?size=window');
        await web.frames(page, 1);
        assert.deepEqual(asked.filter((f) => f.endsWith('.tga')).sort(), c.downloaded, visit);
        assert.equal(asked.includes('a worker'), visit === 'first' || c.makesAgain === true, `${visit} visit: ${asked}`);
        for (const f of kImages) assert.ok((await programFile(page, f)).equals(expected[f]), `${visit} visit: ${f} differs`);
        if (visit === 'first') {
          await page.waitForFunction(() => caches.open('orvante-stage-images').then(async (k) => (await k.keys()).length > 0));
        } else if (native) {
          await web.type(page, kKeys);
          web.assertLike(await web.pixels(page), await native, `the replaced ${garden}`);
        }
        await page.close();
      }
    } finally {
      site.server.close();
      fs.rmSync(dir, {recursive: true, force: true});
      fs.rmSync(workdir, {recursive: true, force: true});
    }
  });
}
