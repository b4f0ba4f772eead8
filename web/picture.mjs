// node web/picture.mjs PROGRAM "KEYS" OUT.png [--phone|--lying]: a picture of PROGRAM's page in
// headless Chromium after the keys, as large as the page makes the program's window on the
// screen: a laptop's (1280 by 800 CSS pixels), the window with its keypad and controls beside it;
// with --phone, the first screen of a phone held upright (390 by 844, touch, drawn at pixel ratio
// 2), with --lying the same phone lying (844 by 390). The README's pictures of the web edition:
//   node web/picture.mjs kendo_scene "z*4 s*3 j*3" web/page.png
//   node web/picture.mjs kendo_scene "b*21 h*40 z s*3" web/phone.png --phone
//   node web/picture.mjs kendo_scene "b*21 h*40 x*6 j*8" web/lying.png --lying
// Needs the site (web/build.sh).
import * as web from './test/browser.mjs';

const kScreens = {
  '--phone': {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  '--lying': {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true},
};
const args = process.argv.slice(2);
const screen = args.find((a) => a in kScreens);
const [program, keys = '', out] = args.filter((a) => !(a in kScreens));
if (!program || !out || args.filter((a) => a.startsWith('--')).some((a) => !(a in kScreens))) {
  console.error('usage: node web/picture.mjs PROGRAM "KEYS" OUT.png [--phone|--lying]');
  process.exit(2);
}
const viewport = kScreens[screen] ?? {width: 1280, height: 800};
const browser = await web.launch();
const {server, base} = await web.serveSite();
try {
  const page = await web.open(browser, base, program, {viewport, fit: true});
  await web.type(page, keys);
  await page.screenshot({path: out});
  console.log(`web/picture.mjs: saved ${out}`);
} finally {
  await browser.close();
  server.close();
}
