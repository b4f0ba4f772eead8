// Lighthouse (npm, pinned at 12.2.3, the last that runs on node 20) on pages of the site, in its
// mobile profile, through a Chromium of its own launched by its chrome-launcher with the tests'
// software WebGL. Shared by the tests (accessibility, best practices) and web/bench.mjs (all
// three, performance with its metrics).
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {chromium, root} from './browser.mjs';

const modules = path.join(root, 'build-web', 'node_modules');
const load = (file) => import(pathToFileURL(path.join(modules, file)).href);

// For each page of `base` (a name relative to it): each category's score (0 to 100) and the titles
// of the audits that count and failed; for performance also its metrics (ms, and the layout
// shift). `throttling` is Lighthouse's throttling method: 'simulate' (its default, which models a
// slower phone from the trace of a fast run) or 'devtools' (the page really slowed down, the
// same mobile figures: 4 times the CPU, 150 ms round trips, 1.6 Mbit/s down).
export async function lighthouse(base, pages, categories, {throttling = 'simulate'} = {}) {
  const {default: run} = await load('lighthouse/core/index.js');
  const launcher = await load('chrome-launcher/dist/index.js');
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const browser = await launcher.launch({chromePath: chromium(), chromeFlags: flags});
  const results = {};
  try {
    for (const page of pages) {
      // A run whose trace Lighthouse could not record (NO_NAVSTART, NO_FCP, ...) says nothing of
      // the page: it happens now and then on a loaded machine, and the run is made again, twice
      // at most.
      let lhr;
      for (let attempt = 1; ; ++attempt) {
        ({lhr} = await run(base + page, {port: browser.port, output: 'json', logLevel: 'error',
                                         onlyCategories: categories, throttlingMethod: throttling}));
        if (!lhr.runtimeError || attempt === 3) break;
      }
      if (lhr.runtimeError) throw new Error(`Lighthouse on ${page}: ${lhr.runtimeError.message}`);
      results[page] = Object.fromEntries(Object.values(lhr.categories).map((c) => [c.id, {
        score: Math.round(c.score * 100),
        failed: c.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1)
          .map((r) => `${lhr.audits[r.id].title} (${lhr.audits[r.id].displayValue ?? lhr.audits[r.id].score})`),
      }]));
      const metrics = lhr.audits.metrics?.details?.items?.[0];
      if (metrics) results[page].performance.metrics = metrics;
    }
  } finally {
    await browser.kill();
  }
  return results;
}
