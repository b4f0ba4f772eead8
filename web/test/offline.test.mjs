// The pages with no network and as apps: a page seen once opens, replays a link, starts again and
// leads to the other pages when the server is gone, and a glTF asset downloaded once downloads
// again; a new build reaches a page that is open (at
// once when it has had no key, else with "Start again"); each program's manifest is what the
// browser needs to install the page, with the icons cut for the menus.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {promisify} from 'node:util';

import * as web from './browser.mjs';

const env = web.browserAndSite();

// Opens `file` of `base` in `context`, collecting the page's errors.
async function visit(context, base, file) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.errors.push(`request failed: ${r.url()}`));
  await page.goto(base + file);
  return page;
}

// Waits until the page is served by the service worker ("page") or the whole site is kept ("site").
const kept = (page, how) => page.waitForFunction(
  (h) => (h === 'page' ? ['page', 'site'] : [h]).includes(document.body.dataset.offline), {timeout: 60000}, how);

// The size of a download as the page gets it, or null when it cannot.
const download = (page, file) => page.evaluate((f) => fetch(f).then((r) => r.arrayBuffer()).then((b) => b.byteLength, () => null), file);

// Stops the server and every connection it has: nothing answers on its port any more.
function stop(server) {
  server.close();
  server.closeAllConnections();
}

test('a page seen once works with no network: a link, "Start again", the other pages', {timeout: 120000}, async () => {
  const {server, base} = await web.serveSite();
  const context = await env.browser.createBrowserContext();
  try {
    const first = await visit(context, base, 'kendo_scene.html');
    await web.frames(first, 1);
    await kept(first, 'site');
    await web.type(first, 'n*3 z');
    const online = await web.digest(first);
    const asset = await download(first, 'kendo_scene.glb');
    await first.waitForFunction(async () => (await (await caches.open('orvante-site')).keys())
      .some((r) => new URL(r.url).pathname === '/kendo_scene.glb'), {polling: 100});
    await first.close();
    stop(server);

    const page = await visit(context, base, 'kendo_scene.html#keys=n*3+z');
    await web.frames(page, 5);
    await page.waitForFunction(() => !document.querySelector('#again').disabled);
    assert.equal(await web.digest(page), online, 'the picture after the link\'s keys');
    assert.ok(await download(page, 'gifenc.js') > 0, '"Save clip"\'s encoder, which the page imports when it needs it');
    await page.click('#again');
    await web.frames(page, 1);
    await web.type(page, 'h');
    assert.deepEqual(await page.evaluate(() => window.kendo.keys), ['h'.charCodeAt(0)]);
    for (const [from, link, then] of [['kendo_scene.html', 'a[href="index.html"]', 'index.html'],
                                      ['index.html', 'a[href="kendo_plain.html"]', 'kendo_plain.html'],
                                      ['kendo_plain.html', 'a[href="kendo_plain-source.html"]', 'kendo_plain-source.html']]) {
      assert.equal(new URL(page.url()).pathname, '/' + from);
      await Promise.all([page.waitForNavigation(), page.click(link)]);
      assert.equal(new URL(page.url()).pathname, '/' + then);
      if (then === 'kendo_plain.html') await web.frames(page, 1);
    }
    assert.match(await page.title(), /^src\/shell\/kendo_plain\.cpp: the entry file of kendo_plain/);
    assert.equal(await download(page, 'kendo_scene.glb'), asset);
    assert.equal(await download(page, 'kendo_plain.glb'), null, 'a download never made came from nowhere');
    assert.deepEqual(page.errors, [`request failed: ${base}kendo_plain.glb`]);
  } finally {
    stop(server);
    await context.close();
  }
});

// A new build of a copy of the site: `change` made to its files, then the service worker written
// again for them, as the site build writes it.
async function rebuild(dir, change) {
  change();
  await promisify(execFile)('node', [path.join(web.root, 'web', 'offline.mjs'), dir]);
}

const retitle = (dir, title) => () => {
  const file = path.join(dir, 'kendo_scene.html');
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
};

// The network goes away and comes back, as on a train: the page asks for a new build.
async function backOnline(page) {
  await page.setOfflineMode(true);
  await page.setOfflineMode(false);
}

test('a new build reaches an open page: at once before any key, with "Start again" after one', {timeout: 120000}, async () => {
  const dir = web.siteCopy();
  const {server, base} = await web.serveSite(dir);
  const context = await env.browser.createBrowserContext();
  try {
    const page = await visit(context, base, 'kendo_scene.html');
    await web.frames(page, 1);
    await kept(page, 'site');
    await web.type(page, 'n');

    await rebuild(dir, retitle(dir, 'the second build'));
    await backOnline(page);
    await page.waitForFunction(() => /new build of this page has arrived/.test(document.querySelector('[role="status"]').textContent),
                               {timeout: 60000});
    assert.equal(await web.frameCount(page), 2, 'the program went on');
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    assert.equal(await page.title(), 'the second build');
    await web.frames(page, 1);

    await rebuild(dir, retitle(dir, 'the third build'));
    await Promise.all([page.waitForNavigation({timeout: 60000}), backOnline(page)]);
    assert.equal(await page.title(), 'the third build');
    await web.frames(page, 1);
    assert.deepEqual(page.errors, []);
  } finally {
    stop(server);
    await context.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

// A PNG's width and height, from its header.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

// In the browser's own profile: a private one (each new context) installs nothing.
test('each program installs as an app, with the icons cut as its menu icons are', {timeout: 120000}, async () => {
  const context = env.browser.defaultBrowserContext();
  {
    for (const program of ['kendo_scene', 'kendo_plain', 'kendo_poser']) {
      const page = await visit(context, env.site.base, `${program}.html`);
      await web.frames(page, 1);
      await kept(page, 'page');
      const client = await page.createCDPSession();
      const {errors, url} = await client.send('Page.getAppManifest');
      assert.deepEqual(errors, [], program);
      assert.deepEqual((await client.send('Page.getInstallabilityErrors')).installabilityErrors, [], program);
      const manifest = JSON.parse(fs.readFileSync(path.join(web.site, path.basename(url)), 'utf8'));
      assert.equal(new URL(manifest.start_url, url).href, env.site.base + `${program}.html`);
      assert.match(manifest.name, new RegExp(`^${program}: `));
      assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
      for (const icon of manifest.icons) {
        const bytes = fs.readFileSync(path.join(web.site, icon.src));
        const side = Number(icon.sizes.split('x')[0]);
        assert.deepEqual(pngSize(bytes), [side, side], icon.src);
        const cut = path.join(web.root, 'build', 'packaging', 'icons', icon.sizes, 'apps', `${program}.png`);
        assert.ok(bytes.equals(fs.readFileSync(cut)), `${icon.src} is not the icon the build cut`);
      }
      assert.deepEqual(page.errors, [], program);
      await page.close();
    }
  }
});
