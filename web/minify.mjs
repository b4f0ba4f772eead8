// Smaller scripts and styles for the site, with the minifiers of Debian's node-terser and
// node-clean-css: comments, spaces and long local names go, what the code does stays. The names
// other scripts call (a script's top level: createProgram, startProgram, ...) and every property
// name are kept.
//   node web/minify.mjs IN OUT   writes the script IN minified as OUT (a program's emscripten glue)
import fs from 'node:fs';
import Module, {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

// Debian keeps node's modules in /usr/share/nodejs, which its own node looks in and others do not.
const kDebian = '/usr/share/nodejs';
if (!(process.env.NODE_PATH ?? '').split(':').includes(kDebian)) {
  process.env.NODE_PATH = [process.env.NODE_PATH, kDebian].filter(Boolean).join(':');
  Module._initPaths();
}
const load = createRequire(import.meta.url);
const from = (name) => {
  try {
    return load(name);
  } catch (e) {
    if (e.code !== 'MODULE_NOT_FOUND') throw e;
    throw new Error(`web/minify.mjs: ${name} is not found (Debian's node-${name}: tools/deps.sh installs it)`);
  }
};

export async function script(code) {
  const {minify} = from('terser');
  const out = await minify(code, {ecma: 2020, compress: {passes: 2}, mangle: true});
  return out.code;
}

export function style(css) {
  const CleanCSS = from('clean-css');
  const out = new CleanCSS({level: 1}).minify(css);
  if (out.errors.length) throw new Error(`web/minify.mjs: ${out.errors.join('; ')}`);
  return out.styles;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [input, output, ...more] = process.argv.slice(2);
  if (!output || more.length) {
    console.error('usage: node web/minify.mjs IN OUT');
    process.exit(2);
  }
  fs.writeFileSync(output, await script(fs.readFileSync(input, 'utf8')));
}
