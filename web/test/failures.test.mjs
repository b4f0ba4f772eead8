// The pages when the program cannot start: opened from a file, in a browser with no WebGL, with a
// program file missing or broken. Each says on the page what happened, with its key buttons
// disabled, and no frame is drawn.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import * as web from './browser.mjs';

const kPrograms = ['kendo_scene', 'kendo_plain', 'kendo_poser'];

const notice = (page) => page.$eval('#notice', (p) => (p.hidden ? null : p.textContent));
const live = (page) => page.$$eval('button[data-key]', (list) => list.filter((b) => !b.disabled).length);

// Opens a page and waits until it says something over the picture.
async function opened(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => !document.getElementById('notice').hidden, {polling: 50});
  return page;
}

async function saysAndStops(page, pattern) {
  assert.match(await notice(page), pattern);
  assert.equal(await live(page), 0, 'a key button left enabled');
  assert.equal(await web.frameCount(page), 0);
}

describe('a page that cannot start says why', () => {
  let browser;
  before(async () => {
    browser = await web.launch();
  });
  after(async () => {
    await browser?.close();
  });

  test('opened from a file, every page names the command that serves it', {timeout: 60000}, async () => {
    const url = (file) => pathToFileURL(path.join(web.site, file)).href;
    const index = await opened(browser, url('index.html'));
    assert.match(await notice(index), /needs a web server.*\.\/run\.sh web/);
    await index.close();
    for (const program of kPrograms) {
      const page = await opened(browser, url(`${program}.html`));
      await saysAndStops(page, /needs a web server.*\.\/run\.sh web/);
      assert.deepEqual(page.errors, [], program);
      await page.close();
    }
  });

  // Each case: the files changed in a copy of the site, and what the page says.
  const wasm = fs.readFileSync(path.join(web.site, 'kendo_plain.wasm'));
  const cases = [
    {what: 'the .js missing', change: {without: ['kendo_plain.js']},
     says: /kendo_plain\.js is missing from the site: the server answered 404/},
    {what: 'the .js broken', change: {files: {'kendo_plain.js': 'var Module = {;\n'}},
     says: /kendo_plain\.js is broken: .*SyntaxError/},
    {what: 'the .wasm missing', change: {without: ['kendo_plain.wasm']},
     says: /kendo_plain\.wasm is missing from the site: the server answered 404/},
    {what: 'the .wasm cut short', change: {files: {'kendo_plain.wasm': wasm.subarray(0, wasm.length >> 1)}},
     says: /kendo_plain\.wasm is broken: it is not WebAssembly the browser can compile/},
    {what: 'the .wasm not WebAssembly', change: {files: {'kendo_plain.wasm': '<html>not found</html>'}},
     says: /kendo_plain\.wasm is broken: it is not WebAssembly the browser can compile/},
  ];
  for (const c of cases) {
    test(`${c.what}: the page says so`, {timeout: 60000}, async () => {
      const dir = web.siteCopy(c.change);
      const site = await web.serveSite(dir);
      try {
        const page = await opened(browser, site.base + 'kendo_plain.html');
        await saysAndStops(page, c.says);
        assert.match(await notice(page), /The program cannot start\.$/);
        await page.close();
      } finally {
        site.server.close();
        fs.rmSync(dir, {recursive: true, force: true});
      }
    });
  }
});

// Chromium with WebGL turned off, and with WebGL 2 alone turned off.
for (const [what, flag, says] of [
  ['no WebGL', '--disable-3d-apis', /gives the page no WebGL, which the program draws with/],
  ['WebGL 1 only', '--disable-webgl2', /gives the page WebGL 1 only, and the program draws with WebGL 2/],
]) {
  test(`with ${what} in the browser, each page says so`, {timeout: 60000}, async () => {
    const browser = await web.launch({more: [flag]});
    const site = await web.serveSite();
    try {
      for (const program of kPrograms) {
        const page = await opened(browser, site.base + `${program}.html`);
        await saysAndStops(page, says);
        assert.deepEqual(page.errors, [], program);
        await page.close();
      }
    } finally {
      await browser.close();
      site.server.close();
    }
  });
}
