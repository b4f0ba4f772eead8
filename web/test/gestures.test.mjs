// Gestures over the picture are presses of the program's own keys: a drag sideways orbits the
// camera (a drag across the whole picture turns it half way round, the scene following the
// finger), two fingers that spread or close bring it closer or move it away by as many presses
// as a drag of that length, a notch of the mouse wheel is a press. Exactly those keys reach the
// program, count in the session and draw the same picture as the keys typed; none of the
// gestures scrolls the page.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';

const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const keys = (page) => page.evaluate(() => String.fromCharCode(...window.kendo.keys));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The orbit keys' step, in radians, from the key map: a drag across the picture is this many.
const keyMap = (program) => JSON.parse(execFileSync(path.join(web.root, 'build', 'bin', 'kendo_keys'),
                                                    [program, 'json'], {encoding: 'utf8'})).keys;
const halfTurn = (program, part = 1) =>
  Math.floor((part * Math.PI) / Math.abs(keyMap(program).find((k) => k.action === 'orbit').amount));

// Fingers on the screen through the browser's own touch input: `moves` is a list of steps, each
// the fingers' points.
async function touches(page, moves) {
  const client = await page.createCDPSession();
  const points = (step) => step.map(([x, y], id) => ({x, y, id}));
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(moves[0])});
  for (const step of moves.slice(1)) await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points(step)});
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await client.detach();
}
// From a to b in ten steps.
const path10 = (a, b) => Array.from({length: 11}, (_, i) => a + ((b - a) * i) / 10);

describe('gestures over the picture', () => {
  const env = web.browserAndSite();

  test('a finger\'s drag and a pinch on a phone press the orbit and zoom keys', {timeout: 90000}, async () => {
    for (const program of ['kendo_scene', 'kendo_poser']) {
      const page = await web.open(env.browser, env.site.base, program, {viewport: kPhone, fit: true});
      const c = await page.$eval('#canvas', (e) => e.getBoundingClientRect().toJSON());
      const [mid, y] = [c.left + c.width / 2, c.top + c.height / 2];
      const n = halfTurn(program), half = halfTurn(program, 0.5);
      // Each: what the fingers do, and the keys it presses.
      const cases = [
        ['a drag to the right across the picture', [path10(c.left + 1, c.right - 1).map((x) => [[x, y]])], 'x'.repeat(n)],
        ['a drag to the left across half of it', [path10(c.right - 1, mid + 1).map((x) => [[x, y]])], 'z'.repeat(half)],
        ['a drag up and down', [path10(c.bottom - 5, c.top + 5).map((v) => [[mid, v]]), path10(c.top + 5, c.bottom - 5).map((v) => [[mid, v]])], ''],
        ['two fingers spread by the picture\'s width', [path10(10, 10 + c.width / 2).map((d) => [[mid - d, y], [mid + d, y]])], 'a'.repeat(n)],
        ['two fingers closed by half of it', [path10(10 + c.width / 4, 10).map((d) => [[mid - d, y], [mid + d, y]])], 's'.repeat(half)],
      ];
      let all = '';
      for (const [what, moves, pressed] of cases) {
        const before = await web.frameCount(page);
        for (const m of moves) await touches(page, m);
        await web.frames(page, before + pressed.length);
        await pause(100);
        all += pressed;
        assert.equal(await keys(page), all, `${program}: ${what}`);
        assert.equal(await web.frameCount(page), before + pressed.length, `${program}: ${what}`);
      }
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, location.hash]), [0, 0, '']);
      const typed = await web.open(env.browser, env.site.base, program, {viewport: kPhone, fit: true});
      await web.type(typed, [...all].join(' '));
      assert.equal(await web.digest(page), await web.digest(typed), `${program}: another picture than the keys typed`);
      assert.deepEqual([...page.errors, ...typed.errors], []);
      await page.close();
      await typed.close();
    }
  });

  test('the mouse on a desktop: a drag orbits, each notch of the wheel is a press, the page stays put', {timeout: 60000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_plain', {viewport: {width: 1280, height: 600}, fit: true});
    const c = await page.$eval('#canvas', (e) => e.getBoundingClientRect().toJSON());
    const y = c.top + c.height / 2;
    await page.mouse.move(c.left + 2, y);
    await page.mouse.down();
    for (const x of path10(c.left + 2, c.right - 2)) await page.mouse.move(x, y);
    await page.mouse.up();
    const n = halfTurn('kendo_plain');
    for (const deltaY of [-100, -100, -100, 100, 100]) await page.mouse.wheel({deltaY});
    await web.frames(page, 1 + n + 5);
    await pause(100);
    assert.equal(await keys(page), 'x'.repeat(n) + 'aaass');
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'the wheel scrolled the page');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
