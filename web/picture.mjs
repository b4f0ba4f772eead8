// node web/picture.mjs PROGRAM "KEYS" OUT.png [--phone]: a picture of PROGRAM's page in headless
// Chromium after the keys: on a laptop's screen, its window, keypad and controls beside what it
// prints and its keys; with --phone, the first screen of a phone (390 by 844 CSS pixels, touch,
// drawn at pixel ratio 2). The README's pictures of the web edition:
//   node web/picture.mjs kendo_scene "z*4 s*3 j*3" web/page.png
//   node web/picture.mjs kendo_scene "b*21 h*40 z s*3" web/phone.png --phone
// Needs the site (web/build.sh).
import * as web from './test/browser.mjs';

const args = process.argv.slice(2);
const phone = args.includes('--phone');
const [program, keys = '', out] = args.filter((a) => a !== '--phone');
if (!program || !out) {
  console.error('usage: node web/picture.mjs PROGRAM "KEYS" OUT.png [--phone]');
  process.exit(2);
}
const viewport = phone ? {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true}
  : {width: 1180, height: 760};
const browser = await web.launch();
const {server, base} = await web.serveSite();
try {
  const page = await web.open(browser, base, program, {viewport});
  await web.type(page, keys);
  await page.screenshot({path: out});
  console.log(`web/picture.mjs: saved ${out}`);
} finally {
  await browser.close();
  server.close();
}
