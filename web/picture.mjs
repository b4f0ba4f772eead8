// node web/picture.mjs PROGRAM "KEYS" OUT.png: a picture of PROGRAM's page in headless Chromium
// after the keys, its window and its keys side by side (the README's picture of the web edition:
// node web/picture.mjs kendo_scene "z*4 s*3 j*3" web/page.png). Needs the site (web/build.sh).
import * as web from './test/browser.mjs';

const [program, keys = '', out] = process.argv.slice(2);
if (!program || !out) {
  console.error('usage: node web/picture.mjs PROGRAM "KEYS" OUT.png');
  process.exit(2);
}
const browser = await web.launch();
const {server, base} = await web.serveSite();
try {
  const page = await web.open(browser, base, program);
  await page.setViewport({width: 1180, height: 700});
  await web.type(page, keys);
  await page.screenshot({path: out});
  console.log(`web/picture.mjs: saved ${out}`);
} finally {
  await browser.close();
  server.close();
}
