// The web edition's site on 127.0.0.1 only, through node's http and three libraries from the npm
// registry (web/package.json, installed into build-web/node_modules): serve-static for the files,
// their types and validators, compression for gzip and brotli bodies, finalhandler for the errors.
//   node web/serve.mjs SITE [PORT]   serves SITE on http://127.0.0.1:PORT/ (default 8000; 0: any)
// serve(root, port) is also what the browser tests use (port 0: any free port).
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const modules = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build-web',
                          'node_modules', '/');

// Cross-origin isolation gives the pages' clock its full resolution (frame times).
const isolation = {'Cross-Origin-Opener-Policy': 'same-origin',
                   'Cross-Origin-Embedder-Policy': 'require-corp'};
const index = 'index.html';
// Uncompressed TGA textures shrink to a third or two; the libraries' type list does not say so.
const alsoCompressed = new Set(['image/x-tga']);

function libraries() {
  const load = createRequire(modules);
  try {
    return {serveStatic: load('serve-static'), compression: load('compression'),
            finalhandler: load('finalhandler'), parseurl: load('parseurl')};
  } catch (err) {
    if (err.code !== 'MODULE_NOT_FOUND') throw err;
    throw new Error('the server\'s libraries are not in build-web/node_modules ' +
                    '(./run.sh web installs them)');
  }
}

// The path and query of an origin-form or http(s) absolute-form target; null for any other form
// (authority-form, "*", another scheme, a host that does not parse), which is a bad request.
// Taking the path keeps the host of an absolute-form target out of redirects.
function originTarget(target) {
  if (target.startsWith('/')) return target;
  const absolute = /^https?:\/\/[^/?#]*(.*)$/is.exec(target);
  if (!absolute) return null;
  try {
    new URL(target);
  } catch {
    return null;
  }
  return absolute[1].startsWith('/') ? absolute[1] : '/' + absolute[1];
}

// Whether the file a decoded path names, followed through symbolic links, lies in the site. What
// the file library refuses itself (bad encodings, NUL bytes, ".." above the site: a 403 whether or
// not the file exists) and missing files are left to its answer.
async function insideSite(top, realTop, pathname) {
  let rel;
  try {
    rel = decodeURIComponent(pathname);
  } catch {
    return true;
  }
  const file = path.join(top, rel, rel.endsWith('/') ? index : '');
  if (rel.includes('\0') || !within(top, file)) return true;
  try {
    return within(realTop, await fs.promises.realpath(file));
  } catch (err) {
    return ['ENOENT', 'ENOTDIR', 'ENAMETOOLONG'].includes(err.code);
  }
}

const within = (dir, file) => file === dir || file.startsWith(dir + path.sep);

function handler(top, realTop) {
  const {serveStatic, compression, finalhandler, parseurl} = libraries();
  const files = serveStatic(top, {
    index: [index], acceptRanges: false, cacheControl: false, fallthrough: false,
    setHeaders: (res) => res.setHeader('Cache-Control', 'no-cache'), // a reload asks again: 304
  });
  const compress = compression({
    filter: (req, res) =>
      alsoCompressed.has(String(res.getHeader('Content-Type'))) || compression.filter(req, res),
  });
  return (req, res) => {
    for (const [name, value] of Object.entries(isolation)) res.setHeader(name, value);
    // "production": error bodies name the status, never a stack or a path of this machine.
    const done = finalhandler(req, res, {env: 'production'});
    const target = originTarget(req.url);
    if (target === null) return done({status: 400});
    req.url = target;
    let pathname;
    try {
      pathname = parseurl(req).pathname;
    } catch {
      return done({status: 400});
    }
    insideSite(top, realTop, pathname).then((inside) => {
      if (!inside) return done({status: 404});
      compress(req, res, (err) => (err ? done(err) : files(req, res, done)));
    }, done);
  };
}

// Resolves with the listening server; its address is server.address().port. `options` go to
// http.createServer (the tests shorten the time a slow client may take over its headers).
export async function serve(root, port = 0, options = {}) {
  const top = path.resolve(root);
  const realTop = await fs.promises.realpath(top);
  const server = http.createServer({headersTimeout: 20000, requestTimeout: 60000,
                                    connectionsCheckingInterval: 1000, ...options},
                                   handler(top, realTop));
  // Node drops a CONNECT without a word when nobody listens for it; this server is no proxy.
  server.on('connect', (req, socket) => {
    socket.on('error', () => socket.destroy());
    socket.end('HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\nContent-Length: 0\r\n' +
               'Connection: close\r\n\r\n');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      // Say what failed later on (too many open files, say) and go on serving.
      server.on('error', (err) => console.error(`web/serve.mjs: ${err.message}`));
      resolve(server);
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const [root, port = '8000'] = args;
  if (!root || args.length > 2 || !/^\d{1,5}$/.test(port) || Number(port) > 65535) {
    console.error('usage: node web/serve.mjs SITE [PORT]   (PORT 1 to 65535, 0: any free one)');
    process.exit(2);
  }
  serve(root, Number(port)).then((server) => {
    console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (err) => {
    const why = err.code === 'EADDRINUSE' ? `port ${port} on 127.0.0.1 is in use by another program`
      : err.code === 'EACCES' ? `port ${port} needs more rights than this user has`
      : err.code === 'ENOENT' ? `${root} does not exist` : err.message;
    console.error(`web/serve.mjs: cannot serve ${root}: ${why}`);
    process.exit(1);
  });
}
