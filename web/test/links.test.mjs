// Links that replay a session, and the saved picture. A link's fragment holds a key script
// written as the README writes them, with "+" between the words (#keys=b*21+h*40+z+s*3): opened,
// the page replays it and shows the native window's picture after the same keys, taking no key,
// button, gesture or "Copy link" of the user's until the last replayed key has drawn its frame;
// "Start again" stops a replay. The address is the session: a fragment edited in the open tab, or
// Back and Forward between two, starts the program afresh and replays the new one. "Copy link"
// gives such a link for what was typed, which another page replays to the same picture, and after
// "q" the link of the keys before it; a malformed or huge fragment is said on the page and the
// program starts as usual, at once. "Save picture" downloads the canvas as a PNG named after the
// program and its keys, also after "q". Every message and name gives the session's true count.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {promisify} from 'node:util';

import * as web from './browser.mjs';

const run = promisify(execFile);
const status = (page) => page.$eval('#status', (e) => e.textContent);
const link = (keys) => '#keys=' + keys.trim().split(/\s+/).join('+');
const kMost = JSON.parse(fs.readFileSync(path.join(web.root, 'web', 'pages.json'), 'utf8')).linkKeys;

// Key scripts of each program, each long enough for counts; the native windows are drawn first.
const kReplays = {
  kendo_scene: ['b*21 h*40 z s*3', 'l j*14 x*30 n*25 a*6'],
  kendo_plain: ['w n*30 z*10 j*8 m*5'],
  kendo_poser: ['h*3 y*4 u*2 space*30 w x*5'],
};

describe('links', () => {
  const env = web.browserAndSite();
  // One native window at a time: each is a private X server and a program, beside a browser and
  // the other test files, and a program starved of the CPU long enough looks settled too soon.
  let chain = Promise.resolve();
  const natives = Object.entries(kReplays).flatMap(([program, list]) => list.map((keys) => {
    chain = chain.then(() => web.native(program, `${keys} 1`));
    return [program, keys, chain];
  }));

  for (const [program, keys, native] of natives) {
    test(`${program}${link(keys)} replays to the native window's picture`, {timeout: 180000}, async () => {
      const page = await web.open(env.browser, env.site.base, program, {hash: link(keys)});
      const n = web.keyList(keys).length;
      await web.frames(page, 1 + n);
      assert.match(await status(page), new RegExp(`Replayed the link's ${n} key presses`));
      await web.type(page, '1');
      assert.equal(await web.frameCount(page), 2 + n);
      web.assertLike(await web.pixels(page), await native, `${program}${link(keys)}`);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('"Copy link" gives the keys typed, and the link replays them to the same picture', {timeout: 60000}, async () => {
    await env.browser.defaultBrowserContext().overridePermissions(
      new URL(env.site.base).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await web.open(env.browser, env.site.base, 'kendo_plain');
    await web.type(page, 'w n n n');
    for (const modifier of ['Shift', 'Control']) { // "N" and Ctrl+N (14): only the frame again
      await page.keyboard.down(modifier);
      await page.keyboard.press('KeyN');
      await page.keyboard.up(modifier);
    }
    await page.click('button[data-key=" "]');
    await web.frames(page, 8);
    await page.click('#copy');
    await page.waitForFunction(() => /Link copied/.test(document.getElementById('status').textContent));
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, `${env.site.base}kendo_plain.html?size=window#keys=w+n*3+N+code14+space`);
    const again = await env.browser.newPage();
    await again.goto(copied);
    await web.frames(again, 8);
    assert.deepEqual(await again.evaluate(() => window.kendo.keys), await page.evaluate(() => window.kendo.keys));
    assert.equal(await web.digest(again), await web.digest(page));
    assert.deepEqual(page.errors, []);
    await page.close();
    await again.close();
  });

  // Each: a fragment, and what the note says is wrong with it.
  const kBad = [
    ['#keys=n*', /word 1, "n\*", is no key/],
    ['#keys=n+x*0', /word 2, "x\*0", presses the key no times/],
    ['#keys=n++z', /word 2, "", is no key/],
    ['#keys=walk*3', /word 1, "walk\*3", is no key/],
    ['#keys=code256', /names no character/],
    ['#keys=n*99999999999', /word 1, "n\*99999999999", is no key/],
    [`#keys=n*${kMost}+z`, new RegExp(`more than ${kMost} key presses`)],
    ['#keys=' + 'n+'.repeat(200000) + 'n', /characters long, too long/],
    ['#keys=n%E0%A4%A', /not written in a URL's own encoding/],
  ];
  test('a malformed or huge fragment: a note, and the program starts as usual', {timeout: 120000}, async () => {
    const plain = await web.open(env.browser, env.site.base, 'kendo_scene');
    const start = await web.digest(plain);
    await plain.close();
    for (const [hash, says] of kBad) {
      const page = await web.open(env.browser, env.site.base, 'kendo_scene', {hash});
      const what = hash.slice(0, 40);
      assert.match(await status(page), /^This link's key script was not replayed: /, what);
      assert.match(await status(page), says, what);
      assert.match(await status(page), /The program starts afresh\.$/, what);
      assert.equal(await web.frameCount(page), 1, what);
      assert.equal(await web.digest(page), start, what);
      await web.type(page, 'n');
      assert.deepEqual(page.errors, [], what);
      await page.close();
    }
    // Not a key script at all: no note.
    const other = await web.open(env.browser, env.site.base, 'kendo_scene', {hash: '#top'});
    assert.equal(await status(other), '');
    await other.close();
  });

  test(`the most a link replays, ${kMost} presses, and the link of a session past it`, {timeout: 120000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_poser', {hash: `#keys=x*${kMost}`});
    await web.frames(page, 1 + kMost);
    await page.waitForFunction(() => !document.getElementById('copy').disabled);
    assert.equal(await page.evaluate(() => window.kendo.keys.length), kMost);
    await web.type(page, 'x');
    await page.click('#copy');
    assert.match(await status(page), new RegExp(`${kMost + 1} key presses, more than the ${kMost} a link replays: no link copied`));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The keys typed, the buttons tapped, the gestures and "Copy link" while the link
  // replays: none is taken, and the picture is the untouched replay's, pixel for pixel. The page
  // runs on a CPU four times slower, as a phone's, so that the replay outlasts the user's input.
  test('while a link replays the page takes nothing of the user\'s, and "Start again" stops it', {timeout: 180000}, async () => {
    const hash = '#keys=n*9000+j*1000';
    const untouched = await web.open(env.browser, env.site.base, 'kendo_scene', {hash});
    await untouched.waitForFunction(() => /^Replayed/.test(document.getElementById('status').textContent), {timeout: 120000});
    const page = await env.browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', {rate: 4});
    const replaying = () => page.waitForFunction(() => /^Replaying/.test(document.getElementById('status').textContent),
                                                 {timeout: 60000, polling: 10});
    await page.goto(env.site.base + 'kendo_scene.html?size=window' + hash);
    await replaying();
    await page.keyboard.press('z');
    await page.keyboard.press('a');
    const c = await page.$eval('#canvas', (e) => e.getBoundingClientRect().toJSON());
    for (const selector of ['button[data-key="x"]', 'button[data-key="q"]', '#copy', '#clip']) {
      const b = await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
      await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
    }
    await page.mouse.move(c.left + 5, c.top + c.height / 2);
    await page.mouse.down();
    await page.mouse.move(c.right - 5, c.top + c.height / 2, {steps: 5});
    await page.mouse.up();
    await page.mouse.wheel({deltaY: -300});
    assert.match(await status(page), /^Replaying/, 'the replay ended before the user was done');
    await page.waitForFunction(() => /^Replayed/.test(document.getElementById('status').textContent), {timeout: 120000});
    assert.equal(await status(page), 'Replayed the link\'s 10000 key presses.');
    assert.equal(await page.evaluate(() => window.kendo.keys.length), 10000);
    assert.equal(await web.frameCount(page), 10001);
    assert.ok((await web.pixels(page)).equals(await web.pixels(untouched)), 'another picture than the untouched replay');
    await untouched.close();

    // Start again in the middle of a replay: the program afresh, the address without the keys.
    await page.reload();
    await replaying();
    await page.click('#again');
    await page.waitForFunction(() => !document.querySelector('button[data-key]').disabled);
    await new Promise((r) => setTimeout(r, 500));
    const start = await web.open(env.browser, env.site.base, 'kendo_scene');
    assert.deepEqual(await page.evaluate(() => [window.kendo.keys.length, location.hash]), [0, '']);
    assert.equal(await web.frameCount(page), 1);
    assert.equal(await web.digest(page), await web.digest(start));
    assert.deepEqual(page.errors, []);
    await page.close();
    await start.close();
  });

  test('the address is the session: an edited fragment, Back and Forward replay their keys', {timeout: 120000}, async () => {
    const replayed = (page, n) => page.waitForFunction((k) => window.kendo?.keys.length === k &&
      !document.querySelector('button[data-key]').disabled && Number(document.body.dataset.frames) === k + 1, {}, n);
    const opened = {};
    for (const hash of ['#keys=j*3', '#keys=z*5+w+n']) {
      opened[hash] = await web.open(env.browser, env.site.base, 'kendo_plain', {hash});
      await replayed(opened[hash], web.keyList(hash.slice(6).replaceAll('+', ' ')).length);
    }
    const start = await web.open(env.browser, env.site.base, 'kendo_plain');
    const page = await web.open(env.browser, env.site.base, 'kendo_plain');
    await web.type(page, 'w n');
    const same = async (what, hash, n) => {
      await replayed(page, n);
      assert.equal(await status(page), n ? `Replayed the link's ${n} key presses.` : '', what);
      assert.equal(await web.digest(page), await web.digest(hash ? opened[hash] : start), what);
    };
    await page.evaluate(() => (location.hash = 'keys=j*3'));
    await same('the fragment edited', '#keys=j*3', 3);
    await page.evaluate(() => (location.hash = 'keys=z*5+w+n'));
    await same('edited again', '#keys=z*5+w+n', 7);
    await page.goBack();
    await same('Back', '#keys=j*3', 3);
    await page.goForward();
    await same('Forward', '#keys=z*5+w+n', 7);
    // A fragment that is no key script is left alone.
    await page.evaluate(() => (location.hash = 'top'));
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await web.frameCount(page), 8);
    assert.equal(await page.evaluate(() => window.kendo.keys.length), 7);
    // Back to the address without a fragment: afresh.
    for (let i = 0; i < 3; ++i) await page.goBack();
    assert.equal(page.url(), env.site.base + 'kendo_plain.html?size=window');
    await same('Back to no fragment', null, 0);
    assert.deepEqual(page.errors, []);
    for (const p of [page, start, ...Object.values(opened)]) await p.close();
  });

  test('after "q": "Copy link" gives the keys before it, "Save picture" the last picture', {timeout: 60000}, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-save-'));
    try {
      await env.browser.defaultBrowserContext().overridePermissions(
        new URL(env.site.base).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const page = await web.open(env.browser, env.site.base, 'kendo_plain');
      const client = await page.createCDPSession();
      await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
      await web.type(page, 'w n*3 z');
      await page.keyboard.press('q');
      await page.waitForFunction(() => document.body.dataset.ended === '0');
      await page.click('#copy');
      await page.waitForFunction(() => /Link copied/.test(document.getElementById('status').textContent));
      assert.match(await status(page), /the 5 key presses before the "q" that ended the program/);
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, `${env.site.base}kendo_plain.html?size=window#keys=w+n*3+z`);
      await page.click('#save');
      const file = path.join(dir, 'kendo_plain-w+n_3+z.png');
      for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
      const {stdout} = await run('convert', [file, '-depth', '8', 'rgb:-'], {encoding: 'buffer', maxBuffer: 16 << 20});
      assert.ok(stdout.equals(await web.pixels(page)), 'the file is not the last picture');
      const again = await env.browser.newPage();
      await again.goto(copied);
      await web.frames(again, 6);
      await again.waitForFunction(() => !document.querySelector('button[data-key]').disabled);
      assert.equal(await web.digest(again), await web.digest(page), 'the link does not replay to the last picture');
      // A link with the "q" in it ends there, its last picture drawn, the keys after it not given.
      const quits = await web.open(env.browser, env.site.base, 'kendo_plain', {hash: '#keys=w+n*3+z+q+n*4'});
      await quits.waitForFunction(() => document.body.dataset.ended === '0');
      assert.equal(await quits.evaluate(() => window.kendo.keys.length), 6);
      assert.equal(await web.digest(quits), await web.digest(page), 'the last picture of a link that quits');
      assert.equal(await quits.$eval('#copy', (b) => b.disabled), false);
      assert.deepEqual([...page.errors, ...quits.errors], []);
      await page.close();
      await again.close();
      await quits.close();
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

  // Past the counts a session used to be cut at: 100,001 presses, replayed undrawn for speed.
  test('the session\'s true count in the messages and in the picture\'s name', {timeout: 120000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_poser');
    await page.evaluate(() => {
      window.Module._gl11_hold(1);
      for (let i = 0; i < 100001; ++i) window.dispatchEvent(new KeyboardEvent('keydown', {key: i % 2 ? 'z' : 'x'}));
      window.Module._gl11_hold(0);
    });
    assert.equal(await web.frameCount(page), 100002);
    await page.click('#copy');
    assert.equal(await status(page), `This session has 100001 key presses, more than the ${kMost} a link replays: no link copied.`);
    await page.click('#save');
    assert.equal(await page.$eval('#save', (a) => a.download), 'kendo_poser-100001-keys.png');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('"Save picture" downloads the canvas as a PNG named after the program and its keys', {timeout: 60000}, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-save-'));
    try {
      const page = await web.open(env.browser, env.site.base, 'kendo_plain');
      const client = await page.createCDPSession();
      await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
      await web.type(page, 'w a*5 z');
      await page.click('#save');
      const file = path.join(dir, 'kendo_plain-w+a_5+z.png');
      for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
      assert.deepEqual(fs.readdirSync(dir), ['kendo_plain-w+a_5+z.png']);
      const {stdout} = await run('convert', [file, '-depth', '8', 'rgb:-'], {encoding: 'buffer', maxBuffer: 16 << 20});
      assert.ok(stdout.equals(await web.pixels(page)), 'the file is not the canvas');
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
});
