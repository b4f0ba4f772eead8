// What the web edition's browser tests and benchmark share: headless Chromium driven by
// puppeteer-core (installed into build-web/node_modules), the site served on 127.0.0.1, a page
// per program with its errors collected, keys, frames, the canvas's pixels, and the native
// program's window after the same keys (build/bin/kendo_snapshot). Pages open at the native
// window's size (?size=window) unless a test asks for the page as it fits the screen.
import assert from 'node:assert/strict';
import {execFile, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import {promisify} from 'node:util';

import {serve} from '../serve.mjs';

const run = promisify(execFile);
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = path.join(root, 'build-web', 'site');
const bin = path.join(root, 'build', 'bin');
const puppeteer = createRequire(path.join(root, 'build-web', 'node_modules', '/'))('puppeteer-core');

// The native window's size, from its record.
export const {width, height} = JSON.parse(execFileSync(path.join(bin, 'kendo_about'), ['--window', 'json'], {encoding: 'utf8'}));

// kendo_scene's stage images in the order it loads them (kendo_textures --names): the ceiling and
// walls, the garden ground, the dojo floor, the garden walls.
let stage;
export function images() {
  stage ??= execFileSync(path.join(bin, 'kendo_textures'), ['--names'], {encoding: 'utf8'}).trim().split('\n');
  return stage;
}
export const gardenImage = () => images()[1];
// A RegExp that matches the text `s` as it is.
export const literally = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// Chromium from KENDO_CHROMIUM, else the one on PATH, else Debian's place for it.
export function chromium() {
  if (process.env.KENDO_CHROMIUM) return process.env.KENDO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (dir && fs.existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

// WebGL in software (SwiftShader through ANGLE), nothing fetched from elsewhere, a profile of its
// own, and `more` switches; the sandbox cannot run as root. Given an X display, WebGL runs on that
// display's GL instead (ANGLE over Mesa's llvmpipe under Xvfb, the native programs' own
// rasteriser).
export async function launch({display, more = []} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-chromium-'));
  const gl = display ? ['--use-angle=gl', '--ignore-gpu-blocklist']
                     : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  const args = ['--headless=new', ...gl,
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`, ...more];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const env = display ? {...process.env, DISPLAY: display} : process.env;
  const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args, env,
                                          defaultViewport: {width: 1200, height: 900}});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// For the tests of one file or suite: a browser and the site served, set up before them and closed
// after; `more` are extra browser switches.
export function browserAndSite(more = []) {
  const env = {};
  before(async () => {
    env.browser = await launch({more});
    env.site = await serveSite();
  });
  after(async () => {
    await env.browser?.close();
    env.site?.server.close();
  });
  return env;
}

// The stage images' names.
const kStageImages = execFileSync(path.join(bin, 'kendo_textures'), ['--names'], {encoding: 'utf8'})
  .trim().split('\n');

// A copy of the site in a new folder (the caller removes it) but for the files named in `without`,
// and with the files of `files` (name: bytes) added or put in place of the site's. A site with
// other stage images is another build of the site, made by web/site.mjs as the build makes it with
// those images: its pages make only those that are kendo_textures' own.
export function siteCopy({without = [], files = {}} = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-site-'));
  const images = kStageImages.filter((f) => without.includes(f) || f in files);
  if (images.length) {
    const mine = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-images-'));
    try {
      for (const f of kStageImages.filter((f) => !without.includes(f))) {
        if (f in files) fs.writeFileSync(path.join(mine, f), files[f]);
        else fs.copyFileSync(path.join(site, f), path.join(mine, f));
      }
      execFileSync('node', [path.join(root, 'web', 'site.mjs'), path.join(root, 'build-web', 'programs'), dir,
                            bin, path.join(root, 'build', 'packaging', 'icons'), mine]);
    } finally {
      fs.rmSync(mine, {recursive: true, force: true});
    }
  } else {
    for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  }
  for (const f of without) fs.rmSync(path.join(dir, f), {force: true});
  for (const [f, bytes] of Object.entries(files)) if (!images.includes(f)) fs.writeFileSync(path.join(dir, f), bytes);
  return dir;
}

// The site (or another folder) on a free port; gives the server and its base address.
export async function serveSite(folder = site) {
  const server = await serve(folder, 0);
  return {server, base: `http://127.0.0.1:${server.address().port}/`};
}

// Opens PROGRAM.html (with `hash`, a fragment) and waits for its first frame; `viewport` is
// puppeteer's (the page's size, pixel ratio, touch); `script` runs in the page before its own. The
// canvas is the native window's size (?size=window) unless `fit`: then it is as large as the page
// makes it on that screen. page.errors collects uncaught exceptions, console errors and failed
// requests.
export async function open(browser, base, program,
                           {waitFrame = true, viewport = null, hash = '', script = null, fit = false} = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (script) await page.evaluateOnNewDocument(script);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(`console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => page.errors.push(`request failed: ${r.url()}`));
  await page.goto(base + program + '.html' + (fit ? '' : '?size=window') + hash);
  if (waitFrame) await frames(page, 1);
  return page;
}

export const frameCount = (page) => page.evaluate(() => Number(document.body.dataset.frames));

// Waits until the page has drawn at least n frames.
export async function frames(page, n) {
  await page.waitForFunction((k) => Number(document.body.dataset.frames) >= k, {timeout: 30000}, n);
}

// Key names as the snapshot tool takes them: letters, "space", "n*20" for twenty "n".
export function keyList(script) {
  const keys = [];
  for (const word of script.split(/\s+/).filter(Boolean)) {
    const [name, times = '1'] = word.split('*');
    for (let i = 0; i < Number(times); ++i) keys.push(name === 'space' ? ' ' : name);
  }
  return keys;
}

// Types the keys on the page's keyboard and waits until each has drawn its frame.
export async function type(page, script) {
  const before = await frameCount(page);
  const keys = keyList(script);
  for (const key of keys) await page.keyboard.press(key === ' ' ? 'Space' : key);
  await frames(page, before + keys.length);
}

// A digest of the canvas's pixels: equal pictures, equal digests, without carrying the pixels out.
export function digest(page) {
  return page.evaluate(async () => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const [w, h] = [gl.drawingBufferWidth, gl.drawingBufferHeight];
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const d = new Uint8Array(await crypto.subtle.digest('SHA-256', px));
    return `${w}x${h} ` + Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('');
  });
}

// The canvas's drawing buffer as {width, height, rgb}: RGB bytes, top row first.
export async function picture(page) {
  const {w, h, b64} = await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const [w, h] = [gl.drawingBufferWidth, gl.drawingBufferHeight];
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode(...px.subarray(i, i + 0x8000));
    return {w, h, b64: btoa(s)};
  });
  const rgba = Buffer.from(b64, 'base64');
  const rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) rgba.copy(rgb, (y * w + x) * 3, ((h - 1 - y) * w + x) * 4, ((h - 1 - y) * w + x) * 4 + 3);
  }
  return {width: w, height: h, rgb};
}

// The canvas as RGB bytes, top row first, at the native window's size (a page at pixel ratio 1
// with room for it).
export async function pixels(page) {
  const p = await picture(page);
  assert.deepEqual([p.width, p.height], [width, height], 'the canvas\'s buffer is not the window\'s size');
  return p.rgb;
}

// How near a page's picture must be to the native window's on the browser's own software GL
// (SwiftShader, whose rasteriser places texels and edges a little differently from Mesa's): a
// pixel matches when every channel is within `levels` of the native one; at least `matching` of
// the pixels match, and at least `exact` are exactly the same.
export const tolerance = {levels: 8, matching: 0.985, exact: 0.93};

// Compares two RGB pictures, every pixel: the shares that match and that are exact.
export function likeness(drawn, native) {
  let matching = 0, exact = 0;
  const n = width * height;
  for (let i = 0; i < n; ++i) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(drawn[3 * i + c] - native[3 * i + c]));
    if (d <= tolerance.levels) ++matching;
    if (d === 0) ++exact;
  }
  return {matching: matching / n, exact: exact / n};
}

// Asserts that a picture is the native one within the tolerance; gives the shares.
export function assertLike(drawn, native, what) {
  const r = likeness(drawn, native);
  assert.ok(r.matching >= tolerance.matching && r.exact >= tolerance.exact,
            `${what}: ${(100 * r.matching).toFixed(2)}% of the pixels within ${tolerance.levels} ` +
            `levels, ${(100 * r.exact).toFixed(2)}% exact`);
  return r;
}

// The native program's window after the keys, run in `workdir` (the folder of its textures), as
// RGB bytes, top row first.
export async function native(program, script, workdir = bin) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-native-'));
  const png = path.join(dir, 'window.png');
  try {
    await run(path.join(bin, 'kendo_snapshot'), ['--dir', workdir, path.join(bin, program), script, png],
              {timeout: 120000});
    const {stdout} = await run('convert', [png, '-depth', '8', 'rgb:-'],
                               {encoding: 'buffer', maxBuffer: 16 << 20});
    return stdout;
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The native program's standard output when it runs in `dir` on a private X server until it ends
// by itself or `seconds` have passed.
export async function nativeOutput(program, dir, seconds = 5) {
  try {
    const {stdout} = await run('xvfb-run', ['-a', '-s', '-screen 0 1024x768x24',
                                            'timeout', String(seconds), path.join(bin, program)],
                               {cwd: dir});
    return stdout;
  } catch (e) {
    return e.stdout; // a non-zero status is what some runs are about
  }
}
