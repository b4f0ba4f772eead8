// kendo_scene's page loses its WebGL context in the middle of a key script and gets it back: the
// page says that the picture is lost, the program takes keys meanwhile, and once the context is
// back the picture is the one a page that never lost it shows (textures included), and the frames
// after it are the native window's after the same keys.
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
