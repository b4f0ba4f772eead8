// kendo_scene's page loses its WebGL context in the middle of a key script and gets it back: the
// page says that the picture is lost, the program takes keys meanwhile, and once the context is
// back the picture is the one a page that never lost it shows (textures included), and the frames
// after it are the native window's after the same keys. A context lost before the program could
// use it (as the page makes it, or once the page is parsed, while the program's files are still
// coming) refuses no image, and once back gives the same picture as a page that kept it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as web from './browser.mjs';

// Walls and floor textured, and no light in a surface's plane in the last picture.
const kBefore = 'a*10 x*12', kDuring = 'j*3', kAfter = 'j*2';

const notice = (page) => page.$eval('#notice', (p) => (p.hidden ? null : p.textContent));

const env = web.browserAndSite();

test('a lost context comes back with the picture, and the keys go on as natively', {timeout: 120000}, async () => {
  const native = web.native('kendo_scene', `${kBefore} ${kDuring} ${kAfter}`);
  const page = await web.open(env.browser, env.site.base, 'kendo_scene');
  await web.type(page, kBefore);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2')
      .getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  assert.match(await notice(page), /picture is lost for now/);
  await web.type(page, kDuring);
  await page.evaluate(() => new Promise((resolve) => {
    document.getElementById('canvas').addEventListener('webglcontextrestored', resolve, {once: true});
    window.loseContext.restoreContext();
  }));
  assert.equal(await notice(page), null);
  const restored = await web.digest(page);
  await web.type(page, kAfter);
  const drawn = await web.pixels(page), last = await web.digest(page);
  const frames = await web.frameCount(page);
  assert.deepEqual(page.errors, []);
  await page.close();

  // The same keys on a page that keeps its context.
  const steady = await web.open(env.browser, env.site.base, 'kendo_scene');
  await web.type(steady, `${kBefore} ${kDuring}`);
  assert.equal(restored, await web.digest(steady), 'the picture is not the one before the loss');
  await web.type(steady, kAfter);
  assert.equal(last, await web.digest(steady));
  assert.equal(frames, await web.frameCount(steady));
  web.assertLike(drawn, await native, 'after the loss');
  assert.deepEqual(steady.errors, []);
  await steady.close();
});

// Scripts run before the page's own that take its context away: as the page makes it, before the
// page could read anything from it; and once the page is parsed, before the program's first GL
// call. window.lose gives it back.
const kLoseAt = {
  'as the page makes it': `{
    const make = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      const gl = make.apply(this, args);
      if (args[0] === 'webgl2' && gl && !window.lose) {
        window.lose = gl.getExtension('WEBGL_lose_context');
        window.lose.loseContext();
      }
      return gl;
    };
  }`,
  'once the page is parsed': `document.addEventListener('DOMContentLoaded', () => {
    window.lose = document.getElementById('canvas').getContext('webgl2')
      .getExtension('WEBGL_lose_context');
    window.lose.loseContext();
  });`,
};

let steady = null;
const steadyDigest = () => (steady ??= (async () => {
  const page = await web.open(env.browser, env.site.base, 'kendo_scene');
  await web.type(page, kBefore);
  const d = await web.digest(page);
  await page.close();
  return d;
})());

for (const [when, script] of Object.entries(kLoseAt)) {
  test(`a context lost ${when}: no image refused, and once back the picture of a page that kept it`,
       {timeout: 120000}, async () => {
    const page = await web.open(env.browser, env.site.base, 'kendo_scene', {waitFrame: false, script});
    // Lost, and the program's code arrived meanwhile.
    await page.waitForFunction(() => !document.getElementById('notice').hidden &&
      performance.getEntriesByType('resource').some((e) => e.name.endsWith('.wasm')));
    assert.match(await notice(page), /picture is lost for now/);
    await page.evaluate(() => new Promise((resolve) => {
      document.getElementById('canvas').addEventListener('webglcontextrestored', resolve, {once: true});
      window.lose.restoreContext();
    }));
    await web.frames(page, 1);
    assert.equal(await notice(page), null);
    await web.type(page, kBefore);
    const output = await page.$eval('#output', (p) => p.textContent);
    assert.match(output, /PROYECTO/);
    assert.doesNotMatch(output, /Error leyendo imagen/);
    assert.equal(await web.digest(page), await steadyDigest());
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
