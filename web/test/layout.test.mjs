// The pages at the sizes people use: a phone upright and lying (390 by 844 CSS pixels at 3 device
// pixels each, touch), a small phone (320 by 568), a laptop (1280 by 800), a desktop and a 4K
// screen or projector (1920 by 1080, 3840 by 2160), fullscreen on a phone lying. The whole
// picture and the whole keypad are on the screen together, the keypad under the picture upright
// and beside it lying; the picture keeps the window's shape and is as large as fits, drawn at the
// screen's own resolution; with ?size=window it is the native window's size on any screen. On a
// phone the keys are buttons of at least 44 pixels that show what they do, "q" apart from the
// others, and no swipe over the picture leaves the page.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';

const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const kLying = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};
const kSmall = {width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const kLaptop = {width: 1280, height: 800};
const kScreens = [
  ['a phone upright', kPhone, ['kendo_scene']],
  ['a phone lying', kLying, ['kendo_scene', 'kendo_poser']],
  ['a small phone', kSmall, ['kendo_scene', 'kendo_poser']],
  ['a laptop', kLaptop, ['kendo_plain']],
  ['a desktop', {width: 1920, height: 1080}, ['kendo_scene']],
  ['a 4K screen', {width: 3840, height: 2160}, ['kendo_scene']],
];
const shape = web.width / web.height;

const box = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
const buffer = (page) => page.$eval('#canvas', (c) => [c.width, c.height]);
const within = (b, w, h) => b.left >= 0 && b.top >= 0 && b.right <= w + 0.5 && b.bottom <= h + 0.5;

// Every element's box: the widest right edge on the page, and the document's own width.
const widest = (page) => page.evaluate(() => ({
  right: Math.max(...[...document.body.querySelectorAll('*')].map((e) => e.getBoundingClientRect().right)),
  scroll: document.documentElement.scrollWidth,
}));

// The picture and the keypad on a screen of `w` by `h` at `ratio`: both whole on it, the picture
// in the window's shape and at the screen's resolution, the keypad under it (upright) or beside
// it (lying), and the picture as large as fits: 5% larger, it would leave the screen or push the
// keypad off it.
async function assertFits(page, [w, h], ratio, what) {
  const canvas = await box(page, '#canvas'), keypad = await box(page, '.keypad');
  const where = `${what}: the canvas at ${JSON.stringify(canvas)}, the keypad at ${JSON.stringify(keypad)}`;
  assert.ok(within(canvas, w, h) && within(keypad, w, h), `${where}: not all on the screen`);
  assert.ok(Math.abs(canvas.width / canvas.height - shape) < 0.005, `${where}: not the window's shape`);
  assert.deepEqual(await buffer(page), [Math.round(canvas.width * ratio), Math.round(canvas.height * ratio)], what);
  const grow = 0.05;
  if (h > w) {
    assert.ok(keypad.top >= canvas.bottom, `${where}: the keypad is not under the picture`);
    assert.ok(canvas.width * (1 + grow) > w || keypad.bottom + canvas.height * grow > h, `${where}: room for more`);
  } else {
    assert.ok(keypad.left >= canvas.right, `${where}: the keypad is not beside the picture`);
    assert.ok(canvas.bottom + canvas.height * grow > h || keypad.right + canvas.width * grow > w, `${where}: room for more`);
  }
  return canvas;
}

describe('the pages fit every screen', () => {
  const env = web.browserAndSite();

  for (const [what, viewport, programs] of kScreens) {
    test(`on ${what}: the picture as large as fits, the keypad in view`, {timeout: 120000}, async () => {
      for (const program of programs) {
        const page = await web.open(env.browser, env.site.base, program, {viewport, fit: true});
        const canvas = await assertFits(page, [viewport.width, viewport.height], viewport.deviceScaleFactor ?? 1,
                                        `${program} on ${what}`);
        if (viewport.width >= 1280) assert.ok(canvas.height >= viewport.height / 2, `${canvas.height} pixels high`);
        const {right, scroll} = await widest(page);
        assert.ok(right <= viewport.width + 0.5 && scroll <= viewport.width, `${right}, ${scroll} pixels wide`);
        assert.deepEqual(page.errors, []);
        await page.close();
      }
    });
  }

  test('fullscreen on a phone lying and upright: the picture as large as fits, the keypad beside or under it', {timeout: 90000}, async () => {
    for (const viewport of [kLying, kPhone]) {
      const page = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport, fit: true});
      await web.type(page, 'z*4');
      const before = await web.digest(page), size = await buffer(page);
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage' &&
        document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const canvas = await assertFits(page, [viewport.width, viewport.height], 3, `fullscreen ${viewport.width}x${viewport.height}`);
      assert.ok(canvas.width > (viewport.width > viewport.height ? 0.5 : 0.9) * viewport.width, `${canvas.width} wide`);
      assert.equal(await web.frameCount(page), 5, 'drawn again, no new frame');
      await web.type(page, '1');
      await page.click('#fullscreen');
      await page.waitForFunction((w) => document.fullscreenElement === null && document.getElementById('canvas').width === w, {}, size[0]);
      assert.equal(await web.digest(page), before, 'the same picture back at its size');
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  test('?size=window: the native window\'s size on a phone and on a 4K screen', {timeout: 90000}, async () => {
    for (const viewport of [kPhone, {width: 3840, height: 2160}]) {
      const page = await web.open(env.browser, env.site.base, 'kendo_plain', {viewport});
      const canvas = await box(page, '#canvas');
      assert.deepEqual([canvas.width, canvas.height], [web.width, web.height]);
      const ratio = viewport.deviceScaleFactor ?? 1;
      assert.deepEqual(await buffer(page), [web.width * ratio, web.height * ratio]);
      assert.ok(canvas.left >= 0, 'the picture starts on the page');
      await page.close();
    }
  });

  // Each button its key and its word from the key map, in its group, readable and whole: no
  // word broken over two lines, nothing smaller than 12 pixels.
  const assertKeypad = async (page, program, what) => {
    const keyMap = JSON.parse(execFileSync(path.join(web.root, 'build', 'bin', 'kendo_keys'), [program, 'json'],
                                           {encoding: 'utf8'})).keys;
    const buttons = await page.$$eval('button[data-key]', (list) => list.map((b) => {
      const span = b.querySelector('span'), measure = document.createElement('canvas').getContext('2d');
      measure.font = getComputedStyle(span).font;
      return {
        key: b.dataset.key, text: b.textContent.replace(/\s+/g, ' ').trim(), description: b.title,
        group: b.closest('[role="group"][aria-labelledby]')?.getAttribute('aria-labelledby') ?? null,
        whole: [b, ...b.children].every((e) => {
          const [r, o] = [e.getBoundingClientRect(), b.getBoundingClientRect()];
          return e.scrollWidth <= e.clientWidth + 1 && r.left >= o.left && r.right <= o.right && r.top >= o.top && r.bottom <= o.bottom;
        }),
        words: span.textContent.split(' ').every((w) => measure.measureText(w).width <= span.clientWidth + 0.5),
        font: Math.min(...[...b.children].map((e) => parseFloat(getComputedStyle(e).fontSize))),
        ...b.getBoundingClientRect().toJSON(),
      };
    }));
    assert.deepEqual(buttons.map((b) => [b.key, b.text, b.description]).sort(),
                     keyMap.map((k) => [k.key, `${k.name} ${k.word}`, k.does]).sort(), what);
    for (const b of buttons) {
      const k = keyMap.find((m) => m.key === b.key);
      assert.equal(b.group, k.group === 'quit' ? null : `keys-${k.group}`, `${what}: "${b.key}"`);
      assert.ok(b.width >= 44 && b.height >= 44, `${what}: "${b.key}" is ${b.width} by ${b.height}`);
      assert.ok(b.whole && b.words && b.font >= 12, `${what}: "${b.text}" does not fit, or is smaller than 12 px`);
    }
    const quit = buttons.find((b) => b.key === 'q');
    const gap = Math.min(...buttons.filter((b) => b.key !== 'q').map((b) =>
      Math.max(quit.left - b.right, b.left - quit.right, quit.top - b.bottom, b.top - quit.bottom)));
    assert.ok(gap >= 12, `${what}: "q" is ${gap} pixels from the nearest other key`);
  };

  test('the keypad on phones: each key with its word, in its group, whole and readable', {timeout: 90000}, async () => {
    for (const program of ['kendo_scene', 'kendo_plain', 'kendo_poser']) {
      for (const [what, viewport] of [['a phone', kPhone], ['a small phone', kSmall], ['a phone lying', kLying]]) {
        const page = await web.open(env.browser, env.site.base, program, {viewport, fit: true});
        await assertKeypad(page, program, `${program} on ${what}`);
        await page.close();
      }
    }
  });

  test('on a phone: taps press the keys, and no swipe leaves the page', {timeout: 90000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport: kPhone, fit: true});
    const messages = [];
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    const canvas = await box(page, '#canvas');
    assert.ok(canvas.width >= kPhone.width - 0.5, 'the picture from edge to edge');

    for (const selector of ['#canvas', '.keypad']) {
      assert.deepEqual(await page.$eval(selector, (e) => [getComputedStyle(e).touchAction, getComputedStyle(e).overscrollBehaviorX]),
                       ['none', 'contain'], selector);
    }
    // Taps on the keypad are key presses: the same picture as the keys typed.
    for (const key of ['z', 'z', 'n', 'n', 'a']) await page.tap(`button[data-key="${key}"]`);
    await web.frames(page, 6);
    const typed = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport: kPhone, fit: true});
    await web.type(typed, 'z z n n a');
    assert.equal(await web.digest(page), await web.digest(typed));
    await typed.close();

    // A swipe up the picture neither scrolls nor leaves the page (a sideways one orbits: see
    // gestures.test.mjs).
    const client = await page.createCDPSession();
    const history = await page.evaluate(() => history.length);
    const x = canvas.left + canvas.width / 2;
    const touch = (type, y) => client.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    await touch('touchStart', canvas.bottom - 10);
    for (let y = canvas.bottom - 40; y >= canvas.top + 10; y -= 40) await touch('touchMove', y);
    await touch('touchEnd');
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await page.evaluate(() => history.length), history);
    assert.equal(page.url(), env.site.base + 'kendo_scene.html');
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
    assert.equal(await web.frameCount(page), 6);
    assert.deepEqual(messages, [], 'the browser has something to say');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the index on phones: the programs first, the first whole on the screen, a margin on both sides', {timeout: 60000}, async () => {
    for (const viewport of [kPhone, kSmall]) {
      const page = await env.browser.newPage();
      await page.setViewport(viewport);
      await page.goto(env.site.base);
      const {right, scroll} = await widest(page);
      assert.ok(right <= viewport.width + 0.5 && scroll <= viewport.width, `${right}, ${scroll} pixels wide`);
      const first = await page.$eval('.program', (p) => ({
        picture: p.querySelector('img').getBoundingClientRect().toJSON(),
        name: p.querySelector('h2').getBoundingClientRect().toJSON(),
        line: p.querySelector('p').getBoundingClientRect().toJSON(),
      }));
      for (const [part, b] of Object.entries(first)) {
        assert.ok(within(b, viewport.width, viewport.height), `the first program's ${part} at ${JSON.stringify(b)}`);
      }
      const text = await page.$eval('main > p:not([hidden])', (p) => p.getBoundingClientRect().toJSON());
      assert.ok(text.top > first.line.bottom, 'the longer text comes after the programs');
      const edges = await page.$$eval('main img, main h2, main p:not([hidden])', (list) => list.map((e) => {
        const b = e.getBoundingClientRect();
        return [b.left, innerWidth - b.right];
      }));
      for (const [left, rightMargin] of edges) assert.ok(left >= 8 && rightMargin >= 8, `margins ${left}, ${rightMargin}`);
      const names = await page.$$eval('.program h2 a', (list) => list.map((a) => a.getBoundingClientRect().right <= innerWidth));
      assert.deepEqual(names, [true, true, true]);
      await page.close();
    }
  });

  // At ratio 2 a pixel of the window is four of the screen: edges fall between them (a pixel
  // that is one side or the other at ratio 1 becomes a mix), a texel is sampled at four places,
  // an outline is half as wide. Measured over nine pictures of the three programs: at least 92.3%
  // of the pixels within 8 levels, 98.1% within 32, a mean difference of at most 2.1 levels.
  test('at pixel ratio 2 the buffer is twice the size, and the picture, halved, is the same', {timeout: 90000}, async () => {
    for (const [program, keys] of [['kendo_scene', 'b*21 h*40 z s*3'], ['kendo_plain', ''], ['kendo_poser', 'h h h y y y y u u w s*3']]) {
      const one = await web.open(env.browser, env.site.base, program, {viewport: kLaptop});
      const two = await web.open(env.browser, env.site.base, program, {viewport: {...kLaptop, deviceScaleFactor: 2}});
      await web.type(one, keys);
      await web.type(two, keys);
      assert.deepEqual(await buffer(two), [2 * web.width, 2 * web.height]);
      assert.deepEqual(await box(two, '#canvas').then((b) => [b.width, b.height]), [web.width, web.height]);
      const r = halved(await web.picture(two), await web.picture(one));
      assert.ok(r.within8 >= 0.9 && r.within32 >= 0.975 && r.mean <= 3,
                `${program} "${keys}": ${(100 * r.within8).toFixed(2)}% within 8, ${(100 * r.within32).toFixed(2)}% within 32, mean ${r.mean.toFixed(2)}`);
      assert.deepEqual([...one.errors, ...two.errors], []);
      await one.close();
      await two.close();
    }
  });
});

// A picture at twice the resolution, each 2 by 2 block averaged, against one at the window's.
function halved(big, small) {
  let within8 = 0, within32 = 0, sum = 0;
  const {width: w, height: h} = small;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      let d = 0;
      for (let c = 0; c < 3; ++c) {
        let s = 0;
        for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) s += big.rgb[((2 * y + dy) * big.width + 2 * x + dx) * 3 + c];
        const v = Math.abs(s / 4 - small.rgb[(y * w + x) * 3 + c]);
        d = Math.max(d, v);
        sum += v / 3;
      }
      if (d <= 8) ++within8;
      if (d <= 32) ++within32;
    }
  }
  const n = w * h;
  return {within8: within8 / n, within32: within32 / n, mean: sum / n};
}
