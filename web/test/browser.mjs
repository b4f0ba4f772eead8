// What the web edition's browser tests and benchmark share: headless Chromium driven by
// puppeteer-core (installed into build-web/node_modules), the site served on 127.0.0.1, a page
// per program with its errors collected, keys, frames, the canvas's pixels, and the native
// program's window after the same keys (build/bin/kendo_snapshot).
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

import {serve} from '../serve.mjs';

const run = promisify(execFile);
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = path.join(root, 'build-web', 'site');
const bin = path.join(root, 'build', 'bin');
const puppeteer = createRequire(path.join(root, 'build-web', 'node_modules', '/'))('puppeteer-core');

export const width = 540;
export const height = 420;

// Chromium from KENDO_CHROMIUM, else the one on PATH, else Debian's place for it.
function chromium() {
  if (process.env.KENDO_CHROMIUM) return process.env.KENDO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (dir && fs.existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

// WebGL in software (SwiftShader through ANGLE), nothing fetched from elsewhere, a profile of its
// own; the sandbox cannot run as root. Given an X display, WebGL runs on that display's GL
// instead (ANGLE over Mesa's llvmpipe under Xvfb, the native programs' own rasteriser).
export async function launch({display} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-chromium-'));
  const gl = display ? ['--use-angle=gl', '--ignore-gpu-blocklist']
                     : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  const args = ['--headless=new', ...gl,
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`];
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

// The site (or another folder) on a free port; gives the server and its base address.
export async function serveSite(folder = site) {
  const server = await serve(folder, 0);
  return {server, base: `http://127.0.0.1:${server.address().port}/`};
}

// Opens PROGRAM.html and waits for its first frame. page.errors collects uncaught exceptions,
// console errors and failed requests.
export async function open(browser, base, program, {waitFrame = true} = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(`console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => page.errors.push(`request failed: ${r.url()}`));
  await page.goto(base + program + '.html');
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

// The canvas as RGB bytes, top row first.
export async function pixels(page) {
  const b64 = await page.evaluate((w, h) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode(...px.subarray(i, i + 0x8000));
    return btoa(s);
  }, width, height);
  const rgba = Buffer.from(b64, 'base64');
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = ((height - 1 - y) * width + x) * 4;
      rgba.copy(rgb, (y * width + x) * 3, from, from + 3);
    }
  }
  return rgb;
}

// The native program's window after the keys, as RGB bytes, top row first.
export async function native(program, script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-native-'));
  const png = path.join(dir, 'window.png');
  try {
    await run(path.join(bin, 'kendo_snapshot'), ['--dir', bin, path.join(bin, program), script, png],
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
