// A page with the keyboard alone: Tab and Shift+Tab go through every control and back, with the
// focus shown, and give the program nothing; each control works with Enter, the buttons with the
// space bar too (which then presses the button, not the program's space); the keys typed on the
// canvas or anywhere else go to the program; "Save picture" and "Save clip" save their files;
// after "q" the focus is on "Start again" and the message is in the live region.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import * as web from './browser.mjs';

const env = web.browserAndSite();

// What has the focus: its id, else its key, else its text; and whether it shows it.
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  if (e === document.body) return {name: '', shown: false};
  const name = e.id || (e.dataset.key !== undefined ? `key ${e.dataset.key}` : e.textContent.trim().slice(0, 30));
  const style = getComputedStyle(e);
  return {name, shown: e.matches(':focus-visible') && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2};
});

// Presses Tab (or Shift+Tab) until `name` has the focus; fails after `most` presses.
async function tabTo(page, name, {back = false, most = 40} = {}) {
  for (let i = 0; i < most; ++i) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    if ((await focused(page)).name === name) return;
  }
  assert.fail(`Tab never reached ${name}`);
}

test('with the keyboard alone every control is reached and works, and nothing is trapped', {timeout: 120000}, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-keys-'));
  await env.browser.defaultBrowserContext().overridePermissions(
    new URL(env.site.base).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await web.open(env.browser, env.site.base, 'kendo_plain');
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
  try {
    const keys = await page.$$eval('button[data-key]', (list) => list.map((b) => `key ${b.dataset.key}`));
    const links = await page.$$eval('a[href]:not(#save)', (list) => list.map((a) => a.textContent.trim().slice(0, 30)));
    const everything = ['canvas', ...keys, 'copy', 'save', 'clip', 'again', 'fullscreen', 'output', ...links];
    // Once round the page and back: every control, each showing its focus, and no frame.
    const order = [];
    for (let i = 0; i < everything.length + 3; ++i) {
      await page.keyboard.press('Tab');
      const f = await focused(page);
      if (f.name) order.push(f.name);
      if (f.name) assert.ok(f.shown, `${f.name} does not show its focus`);
    }
    for (const name of everything) assert.ok(order.includes(name), `Tab never reached ${name}: ${order.join(', ')}`);
    const backwards = [];
    for (let i = 0; i < everything.length + 3; ++i) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      backwards.push((await focused(page)).name);
    }
    for (const name of everything) assert.ok(backwards.includes(name), `Shift+Tab never reached ${name}`);
    assert.equal(await web.frameCount(page), 1, 'Tab and Shift+Tab drew frames');

    // The canvas takes the keys; Enter and Escape are not the program's.
    await tabTo(page, 'canvas');
    await web.type(page, 'w n');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    await web.type(page, '1');
    assert.deepEqual(await page.evaluate(() => window.kendo.keys), [119, 110, 49]);

    // A key button: Enter and the space bar each press its key once.
    await tabTo(page, 'key z');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    await web.frames(page, 6);
    assert.deepEqual((await page.evaluate(() => window.kendo.keys)).slice(-2), [122, 122]);
    // The space bar's own button, by the space bar: the program's space, once.
    await tabTo(page, 'key  ', {back: true});
    await page.keyboard.press('Space');
    await web.frames(page, 7);
    assert.equal((await page.evaluate(() => window.kendo.keys)).at(-1), 32);

    await tabTo(page, 'copy');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /Link copied/.test(document.getElementById('status').textContent));
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), /kendo_plain\.html\?size=window#keys=w\+n\+1\+z\*2\+space$/);

    for (const [control, file] of [['save', 'kendo_plain-w+n+1+z_2+space.png'], ['clip', 'kendo_plain-w+n+1+z_2+space.gif']]) {
      await tabTo(page, control);
      await page.keyboard.press('Enter');
      const saved = path.join(dir, file);
      for (let i = 0; i < 300 && !fs.existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 100));
      assert.ok(fs.existsSync(saved), `nothing saved: ${fs.readdirSync(dir)}`);
    }

    await tabTo(page, 'fullscreen');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);

    // "q" from anywhere: the end, said in the live region, and the focus on "Start again".
    await page.keyboard.press('q');
    await page.waitForFunction(() => document.body.dataset.ended === '0');
    assert.equal((await focused(page)).name, 'again');
    assert.match(await page.$eval('[role="status"]', (e) => e.textContent), /kendo_plain has ended/);
    await page.keyboard.press('Enter');
    await web.frames(page, 1);
    assert.equal(await page.evaluate(() => document.body.dataset.ended ?? null), null);
    assert.equal((await focused(page)).name, 'again');
    await web.type(page, 'w');
    assert.deepEqual(await page.evaluate(() => window.kendo.keys), [119]);

    // Enter on a link follows it.
    await tabTo(page, 'ORVANTE', {back: true});
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    assert.equal(page.url(), env.site.base + 'index.html');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
