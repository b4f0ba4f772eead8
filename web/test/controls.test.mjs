// What a user does on the pages besides typing: the key buttons (a press, and a button held
// down), "q" and starting again, a site with a texture missing, the program's own words on the
// page, and the index with its pictures.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';

const output = (page) => page.evaluate(() => document.getElementById('output').textContent);
const ended = (page) => page.evaluate(() => document.body.dataset.ended ?? null);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the pages answer the user', () => {
  const env = web.browserAndSite();

  test('a button presses its key: the same frames as the keyboard', {timeout: 60000}, async () => {
    const keys = ['w', 'z', 'z', 'n', 'a', ' '];
    const typed = await web.open(env.browser, env.site.base, 'kendo_plain');
    await web.type(typed, 'w z z n a space');
    const clicked = await web.open(env.browser, env.site.base, 'kendo_plain');
    for (const [i, key] of keys.entries()) {
      await clicked.click(`button[data-key="${key}"]`);
      await web.frames(clicked, 2 + i);
    }
    assert.equal(await web.frameCount(clicked), 1 + keys.length);
    assert.ok((await web.pixels(clicked)).equals(await web.pixels(typed)));
    assert.deepEqual([...typed.errors, ...clicked.errors], []);
    await typed.close();
    await clicked.close();
  });

  test('a button held down repeats its key', {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_poser');
    const box = await (await page.$('button[data-key="z"]')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await pause(900);
    await page.mouse.up();
    const held = await web.frameCount(page);
    await pause(200);
    assert.ok(held > 5, `${held - 1} presses in 0.9 s`);
    assert.equal(await web.frameCount(page), held, 'it stops when the button is let go');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('"q" ends the program; the page says so, and "Start again" starts it afresh without a download',
       {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_scene');
    const fresh = await web.open(env.browser, env.site.base, 'kendo_scene');
    await web.type(fresh, 'n');
    await web.type(page, 'n n');
    await page.keyboard.press('q');
    await page.waitForFunction(() => document.body.dataset.ended !== undefined);
    assert.equal(await ended(page), '0');
    assert.match(await page.$eval('#ended-text', (e) => e.textContent), /kendo_scene has ended/);
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
    // Announced, and the focus on the way on.
    assert.match(await page.$eval('[role="status"]', (e) => e.textContent), /kendo_scene has ended/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
    const frames = await web.frameCount(page);
    await page.keyboard.press('n');
    assert.equal(await page.$eval('button[data-key="n"]', (b) => b.disabled), true);
    await pause(300);
    assert.equal(await web.frameCount(page), frames, 'no frame after the end');
    assert.deepEqual(page.errors, []);

    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    const canvas = await page.$('#canvas');
    await page.bringToFront(); // a program's first frame waits for the tab to be shown
    await page.click('#again');
    await web.frames(page, 1);
    assert.equal(await ended(page), null);
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    assert.equal(await output(page), await output(fresh), 'the banner printed again');
    assert.equal(await canvas.evaluate((c) => c.isConnected), false, 'a new canvas for the new instance');
    await web.type(page, 'n');
    assert.equal(await web.frameCount(page), 2);
    assert.deepEqual(await page.evaluate(() => window.kendo.keys), [110]);
    assert.equal(await web.digest(page), await web.digest(fresh));
    assert.deepEqual(requests, [], 'nothing downloaded again');
    assert.deepEqual([...page.errors, ...fresh.errors], []);
    await page.close();
    await fresh.close();
  });

  test('a texture missing from the site: the native message, on the page', {timeout: 60000}, async () => {
    const dir = web.siteCopy({without: [web.gardenImage()]});
    const other = await web.serveSite(dir);
    const textures = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-textures-'));
    try {
      for (const f of web.images().filter((i) => i !== web.gardenImage()))
        fs.copyFileSync(path.join(web.site, f), path.join(textures, f));
      const nativeText = web.nativeOutput('kendo_scene', textures);
      const page = await web.open(env.browser, other.base, 'kendo_scene', {waitFrame: false});
      await page.waitForFunction(() => document.body.dataset.ended !== undefined);
      assert.equal(await ended(page), '1');
      const text = await output(page);
      assert.match(text, new RegExp(`No se encontro el archivo ${web.literally(web.gardenImage())}\n` +
                                    'Error cargando textura\n$'));
      assert.equal(text, await nativeText);
      assert.match(await page.$eval('#ended-text', (e) => e.textContent), /exit status 1/);
      assert.equal(await web.frameCount(page), 0);
      // the one failed request is the missing file itself
      assert.deepEqual(page.errors.filter((e) => !e.includes('404')), []);
      await page.close();
    } finally {
      other.server.close();
      fs.rmSync(dir, {recursive: true, force: true});
      fs.rmSync(textures, {recursive: true, force: true});
    }
  });

  test('each page shows what its program prints at start', {timeout: 60000}, async () => {
    for (const program of ['kendo_scene', 'kendo_plain', 'kendo_poser']) {
      const nativeText = web.nativeOutput(program, web.site, 2);
      const page = await web.open(env.browser, env.site.base, program);
      assert.equal(await output(page), await nativeText, program);
      await page.close();
    }
  });

  test('the index leads to the three pages, each with its picture', {timeout: 60000}, async () => {
    const page = await env.browser.newPage();
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await page.goto(env.site.base);
    const programs = await page.$$eval('.program', (list) => list.map((p) => ({
      href: p.querySelector('a').getAttribute('href'),
      width: p.querySelector('img').naturalWidth,
    })));
    assert.deepEqual(programs.map((p) => p.href),
                     ['kendo_scene.html', 'kendo_plain.html', 'kendo_poser.html']);
    for (const p of programs) assert.equal(p.width, web.width, p.href);
    assert.deepEqual(failed, []);
    await page.close();
  });
});
