// The pages at the sizes people use: a phone (390 by 844 CSS pixels at 3 device pixels each, touch),
// a laptop (1280 by 800), a screen at pixel ratio 2, fullscreen. The picture keeps the window's
// shape, whole and never wider than the screen, drawn at the screen's own resolution; on a phone
// the keypad sits right under it, its buttons at least 44 pixels, "q" apart from the others, and
// no swipe over the picture leaves the page.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';

const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const kLaptop = {width: 1280, height: 800};

const box = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
const buffer = (page) => page.$eval('#canvas', (c) => [c.width, c.height]);

// Every element's box: the widest right edge on the page, and the document's own width.
const widest = (page) => page.evaluate(() => ({
  right: Math.max(...[...document.body.querySelectorAll('*')].map((e) => e.getBoundingClientRect().right)),
  scroll: document.documentElement.scrollWidth,
}));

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

describe('the pages fit every screen', () => {
  const env = web.browserAndSite();

  test('on a phone: the whole picture, the keypad right under it, nothing wider than the screen', {timeout: 90000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport: kPhone});
    const messages = [];
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    const canvas = await box(page, '#canvas');
    assert.ok(canvas.left >= 0 && canvas.right <= kPhone.width && canvas.top >= 0 && canvas.bottom <= kPhone.height,
              `the canvas at ${JSON.stringify(canvas)} is not all on the screen`);
    assert.ok(Math.abs(canvas.width / canvas.height - 540 / 420) < 0.005, 'the window\'s shape');
    assert.deepEqual(await buffer(page), [Math.round(canvas.width * 3), Math.round(canvas.height * 3)]);
    const keypad = await box(page, '.keypad');
    assert.ok(keypad.top >= canvas.bottom && keypad.top - canvas.bottom < 16 && keypad.bottom <= kPhone.height,
              `the keypad at ${JSON.stringify(keypad)} is not right under the picture, on the screen`);
    const {right, scroll} = await widest(page);
    assert.ok(right <= kPhone.width + 0.5 && scroll <= kPhone.width, `${right}, ${scroll} pixels wide`);

    const buttons = await page.$$eval('button[data-key]', (list) => list.map((b) => ({key: b.dataset.key, ...b.getBoundingClientRect().toJSON()})));
    for (const b of buttons) assert.ok(b.width >= 44 && b.height >= 44, `"${b.key}" is ${b.width} by ${b.height}`);
    const quit = buttons.find((b) => b.key === 'q');
    const gap = Math.min(...buttons.filter((b) => b.key !== 'q').map((b) =>
      Math.max(quit.left - b.right, b.left - quit.right, quit.top - b.bottom, b.top - quit.bottom)));
    assert.ok(gap >= 12, `"q" is ${gap} pixels from the nearest other key`);

    for (const selector of ['#canvas', '.keypad']) {
      assert.deepEqual(await page.$eval(selector, (e) => [getComputedStyle(e).touchAction, getComputedStyle(e).overscrollBehaviorX]),
                       ['none', 'contain'], selector);
    }
    // Taps on the keypad are key presses: the same picture as the keys typed.
    for (const key of ['z', 'z', 'n', 'n', 'a']) await page.tap(`button[data-key="${key}"]`);
    await web.frames(page, 6);
    const typed = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport: kPhone});
    await web.type(typed, 'z z n n a');
    assert.equal(await web.digest(page), await web.digest(typed));
    await typed.close();

    // A sideways swipe over the picture stays on the page and draws nothing.
    const client = await page.createCDPSession();
    const history = await page.evaluate(() => history.length);
    const y = canvas.top + canvas.height / 2;
    const touch = (type, x) => client.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    await touch('touchStart', 350);
    for (let x = 330; x >= 10; x -= 40) await touch('touchMove', x);
    await touch('touchEnd');
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await page.evaluate(() => history.length), history);
    assert.equal(page.url(), env.site.base + 'kendo_scene.html');
    assert.equal(await web.frameCount(page), 6);
    assert.deepEqual(messages, [], 'the browser has something to say');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the index on a phone: every program\'s name and picture whole', {timeout: 60000}, async () => {
    const page = await env.browser.newPage();
    await page.setViewport(kPhone);
    await page.goto(env.site.base);
    const {right, scroll} = await widest(page);
    assert.ok(right <= kPhone.width + 0.5 && scroll <= kPhone.width, `${right}, ${scroll} pixels wide`);
    const names = await page.$$eval('.program h2 a', (list) => list.map((a) => a.scrollWidth <= a.clientWidth + 1 || a.getBoundingClientRect().right <= 390));
    assert.deepEqual(names, [true, true, true]);
    await page.close();
  });

  test('on a laptop the window is 540 by 420, as natively', {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_plain', {viewport: kLaptop});
    const canvas = await box(page, '#canvas');
    assert.deepEqual([canvas.width, canvas.height], [540, 420]);
    assert.deepEqual(await buffer(page), [540, 420]);
    assert.ok(canvas.bottom <= kLaptop.height);
    assert.deepEqual(page.errors, []);
    await page.close();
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
      assert.deepEqual(await buffer(two), [1080, 840]);
      assert.deepEqual(await box(two, '#canvas').then((b) => [b.width, b.height]), [540, 420]);
      const r = halved(await web.picture(two), await web.picture(one));
      assert.ok(r.within8 >= 0.9 && r.within32 >= 0.975 && r.mean <= 3,
                `${program} "${keys}": ${(100 * r.within8).toFixed(2)}% within 8, ${(100 * r.within32).toFixed(2)}% within 32, mean ${r.mean.toFixed(2)}`);
      assert.deepEqual([...one.errors, ...two.errors], []);
      await one.close();
      await two.close();
    }
  });

  test('fullscreen: the picture as large as fits, in its shape, at the screen\'s resolution', {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_scene', {viewport: {...kLaptop, deviceScaleFactor: 2}});
    await web.type(page, 'z*4');
    const before = await web.digest(page);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage' &&
      document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
    await page.waitForFunction(() => document.getElementById('canvas').width > 1080);
    const canvas = await box(page, '#canvas');
    const screen = await page.evaluate(() => [innerWidth, innerHeight]);
    assert.ok(canvas.width <= screen[0] && canvas.height <= screen[1], `${canvas.width} by ${canvas.height} on ${screen}`);
    assert.ok(canvas.height > 420 && (canvas.width > screen[0] - 2 || canvas.height > screen[1] * 0.6), 'as large as fits');
    assert.ok(Math.abs(canvas.width / canvas.height - 540 / 420) < 0.005, 'the window\'s shape');
    assert.deepEqual(await buffer(page), [Math.round(canvas.width * 2), Math.round(canvas.height * 2)]);
    assert.equal(await web.frameCount(page), 5, 'drawn again, no new frame');
    await web.type(page, '1');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null && document.getElementById('canvas').width === 1080);
    assert.equal(await web.digest(page), before, 'the same picture back at its size');
    await web.type(page, '1');
    assert.equal(await web.digest(page), before);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
