// The pages through the checkers web developers use: axe-core finds no accessibility violation on
// the index, on each program's page (running, at a phone's size, and ended) and on the entry
// files' pages, in the light colour scheme and in the dark one (contrast included); Lighthouse, on its mobile profile against the project's own server, scores each
// page's accessibility 100 and its best practices at least 95. (Its performance score is a timing:
// ./bench.sh measures it.)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as web from './browser.mjs';
import {lighthouse} from './lighthouse.mjs';

const axe = fs.readFileSync(path.join(web.root, 'build-web', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const kPrograms = ['kendo_scene', 'kendo_plain', 'kendo_poser'];

// axe's violations on a page as it is, one line each.
async function violations(page) {
  await page.addScriptTag({content: axe});
  const found = await page.evaluate(async () => (await window.axe.run(document, {resultTypes: ['violations']})).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('accessibility and best practices', () => {
  const env = web.browserAndSite();

  test('axe-core finds nothing on the index, the programs\' pages and their entry files', {timeout: 120000}, async () => {
    const index = await env.browser.newPage();
    await index.goto(env.site.base);
    assert.deepEqual(await violations(index), [], 'index');
    for (const program of kPrograms) {
      await index.goto(`${env.site.base}${program}-source.html`);
      assert.deepEqual(await violations(index), [], `${program}'s entry file`);
    }
    await index.close();
    for (const program of kPrograms) {
      const page = await web.open(env.browser, env.site.base, program);
      assert.deepEqual(await violations(page), [], program);
      await page.close();
    }
    const phone = await web.open(env.browser, env.site.base, 'kendo_scene',
                                 {viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
    await web.type(phone, 'n n');
    await phone.keyboard.press('q');
    await phone.waitForFunction(() => document.body.dataset.ended === '0');
    assert.deepEqual(await violations(phone), [], 'kendo_scene at a phone\'s size, ended');
    await phone.close();
  });

  test('axe-core finds nothing in the dark colour scheme either', {timeout: 120000}, async () => {
    const dark = async (page) => {
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
      assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
    };
    const index = await env.browser.newPage();
    await dark(index);
    for (const name of ['index.html', 'kendo_scene-source.html']) {
      await index.goto(env.site.base + name);
      assert.notEqual(await index.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(244, 241, 234)',
                      `${name} keeps the light background`);
      assert.deepEqual(await violations(index), [], `${name}, dark`);
    }
    await index.close();
    for (const [program, viewport] of [['kendo_plain', null], ['kendo_scene', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}]]) {
      const page = await env.browser.newPage();
      await dark(page);
      if (viewport) await page.setViewport(viewport);
      await page.goto(`${env.site.base}${program}.html`);
      await web.frames(page, 1);
      await page.waitForFunction(() => !document.getElementById('copy').disabled);
      assert.deepEqual(await violations(page), [], `${program}, dark`);
      await page.keyboard.press('q');
      await page.waitForFunction(() => document.body.dataset.ended === '0');
      assert.deepEqual(await violations(page), [], `${program}, dark, ended`);
      await page.close();
    }
  });

  test('Lighthouse: accessibility 100 and best practices at least 95 on every page', {timeout: 300000}, async (t) => {
    const pages = ['index.html', ...kPrograms.map((p) => `${p}.html`)];
    const scores = await lighthouse(env.site.base, pages, ['accessibility', 'best-practices']);
    for (const [page, s] of Object.entries(scores)) {
      t.diagnostic(`${page}: accessibility ${s.accessibility.score}, best practices ${s['best-practices'].score}`);
      assert.equal(s.accessibility.score, 100, `${page}: ${s.accessibility.failed.join('; ')}`);
      assert.ok(s['best-practices'].score >= 95, `${page}: ${s['best-practices'].failed.join('; ')}`);
    }
  });
});
