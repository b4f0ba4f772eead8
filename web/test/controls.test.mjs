// What a user does on the pages besides typing: the key buttons (a press, a button held down as
// a key is under X, and a finger that slides off it), "q" and starting again, a site with a
// texture missing, the program's own words on the page (in Spanish, and marked so), and the index
// with its pictures.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';

const output = (page) => page.evaluate(() => document.getElementById('output').textContent);
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// How a held key repeats, from the programs' key record (X's defaults).
const kRepeat = JSON.parse(execFileSync(path.join(web.root, 'build', 'bin', 'kendo_keys'), ['kendo_poser', 'json'],
                                        {encoding: 'utf8'})).repeat;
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

  // The page's own clock: when each frame was drawn, and when the pointer went down, up or off
  // the button (the event's time, and when the page heard of it). A held key under X presses at
  // once, then after the repeat delay, then at its rate, every press at its time from the first;
  // so many presses fall due in the time held. A page that hears of the end late (a busy machine
  // delivers the event after its time) may have pressed what fell due meanwhile, and no more.
  const watch = (page, key) => page.evaluate((k) => {
    window.seen = {frames: [], down: null, up: null, leave: null};
    new MutationObserver((records) => records.forEach(() => window.seen.frames.push(performance.now())))
      .observe(document.body, {attributes: true, attributeFilter: ['data-frames']});
    const b = document.querySelector(`button[data-key="${k}"]`);
    for (const [type, name] of [['pointerdown', 'down'], ['pointerup', 'up'], ['pointerleave', 'leave']]) {
      b.addEventListener(type, (e) => {
        window.seen[name] ??= {at: e.timeStamp, heard: performance.now()};
      });
    }
  }, key);
  const dueIn = (ms) => (ms < kRepeat.delayMs ? 1 : 2 + Math.floor(((ms - kRepeat.delayMs) * kRepeat.perSecond) / 1000));
  const pressesDue = (seen, end) => {
    const times = seen.frames, start = seen.down.at;
    const [least, most] = [dueIn(end.at - start), dueIn(end.heard - start)];
    assert.ok(times.length >= least && times.length <= most,
              `${times.length} presses in ${(end.at - start).toFixed(1)} ms held (heard at ` +
              `${(end.heard - start).toFixed(1)} ms): ${least} due${most > least ? `, ${most} by then` : ''}`);
    // None early: the k-th repeat no sooner than the delay and k steps of the rate.
    for (let k = 1; k < times.length; ++k) {
      const due = start + kRepeat.delayMs + ((k - 1) * 1000) / kRepeat.perSecond;
      assert.ok(times[k] >= due - 1, `repeat ${k} at ${(times[k] - start).toFixed(1)} ms, due at ${(due - start).toFixed(1)}`);
    }
    assert.ok(times.every((t) => t <= end.heard + 1), 'pressed after the page heard it was over');
  };

  test(`a button held down repeats as a held key under X: after ${kRepeat.delayMs} ms, ${kRepeat.perSecond} a second`, {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_poser');
    await watch(page, 'z');
    const box = await (await page.$('button[data-key="z"]')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await pause(1500);
    await page.mouse.up();
    await pause(300);
    const seen = await page.evaluate(() => window.seen);
    pressesDue(seen, seen.up);
    assert.ok(seen.frames.length > 15, `${seen.frames.length} presses in 1.5 s`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a held button stops the moment the finger slides off it', {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_poser', {viewport: kPhone, fit: true});
    await watch(page, 'a');
    const box = await (await page.$('button[data-key="a"]')).boundingBox();
    const client = await page.createCDPSession();
    const touch = (type, x, y) => client.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    await touch('touchStart', x, y);
    await pause(900);
    for (let d = 10; d <= 60; d += 10) await touch('touchMove', x, y - box.height / 2 - d); // up, off it
    await pause(700);
    await touch('touchEnd');
    await pause(200);
    const seen = await page.evaluate(() => window.seen);
    assert.ok(seen.leave !== null, 'the finger never left the button');
    pressesDue(seen, seen.leave);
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
      assert.equal(await page.$eval('#output', (e) => e.closest('[lang]').lang), 'es', program);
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
