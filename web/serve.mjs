// The web edition's site on 127.0.0.1 only, through node's http and libraries from the npm registry
// (web/server/package.json, installed into build-web/server/node_modules): send for the answer of
// a file (its type, validators, conditional requests, HEAD), compression for gzip and brotli
// bodies, finalhandler for the errors. What they lack is here: each file is opened once and served
// from that descriptor after the opened file was checked to lie in the site (serve-static, which
// maps names to files, opens them by name, so a link swapped in between escapes it); an answer
// whose file changed while it was sent is cut off, never finished; a connection's requests are
// answered one at a time and read no further while many wait.
//   node web/serve.mjs SITE [PORT]   serves SITE on http://127.0.0.1:PORT/ (default 8000; 0: any)
//   node web/serve.mjs --free PORT   says whether this server could listen on PORT
// serve(root, port) is also what the browser tests use (port 0: any free port).
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const modules = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build-web', 'server',
                          'node_modules', '/');

// Cross-origin isolation gives the pages' clock its full resolution (frame times).
const isolation = {'Cross-Origin-Opener-Policy': 'same-origin',
                   'Cross-Origin-Embedder-Policy': 'require-corp'};
const index = 'index.html';
// Uncompressed TGA textures shrink to a third or two; the libraries' type list does not say so.
const alsoCompressed = new Set(['image/x-tga']);
// Each open descriptor as a path that names the open file itself, whatever its name now names.
const descriptors = '/proc/self/fd';
// A connection whose waiting requests pass this many is read no further until they are answered.
const kWaiting = 8;

function libraries() {
  const load = createRequire(modules);
  try {
    return {send: load('send'), compression: load('compression'), finalhandler: load('finalhandler'),
            parseurl: load('parseurl'), encodeurl: load('encodeurl'), mime: load('mime-types')};
  } catch (err) {
    if (err.code !== 'MODULE_NOT_FOUND') throw err;
    throw new Error('the server\'s libraries are not in build-web/server/node_modules ' +
                    '(./run.sh web installs them)');
  }
}

const say = (line) => console.error(`web/serve.mjs: ${line}`);
// A name from a request, short enough for a console line.
const shown = (name) => JSON.stringify(name.length > 60 ? `${name.slice(0, 57)}...` : name);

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

const within = (dir, file) => file === dir || file.startsWith(dir + path.sep);
// ".." as a whole segment, with either separator.
const upward = /(?:^|[\\/])\.\.(?:[\\/]|$)/;

// What a request's path names in the site whose real folder is realTop: {status} for an answer
// with no file, {redirect} for a folder named without its "/", or {fd, name}: the file opened,
// after the opened file itself (not its name again) was found in the site and to be a plain file.
async function locate(realTop, pathname) {
  let rel;
  try {
    rel = decodeURIComponent(pathname);
  } catch {
    return {status: 400};
  }
  if (rel.includes('\0')) return {status: 400};
  const name = path.normalize('.' + path.sep + rel);
  if (upward.test(name)) return {status: 403};
  if (name.split(path.sep).some((part) => part.length > 1 && part[0] === '.')) return {status: 404};
  const wantsIndex = rel.endsWith('/');
  const file = path.join(realTop, name, wantsIndex ? index : '');
  const shownName = path.relative(realTop, file);
  let fd;
  try {
    // Not blocking: a FIFO in the site would hold the open.
    fd = await fs.promises.open(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (err) {
    return {status: unreadable(err, shownName)};
  }
  try {
    const real = await fs.promises.readlink(`${descriptors}/${fd.fd}`);
    const stat = await fd.stat();
    if (!within(realTop, real)) return {status: 404};
    if (stat.isDirectory()) return wantsIndex ? {status: 404} : {redirect: true};
    if (!stat.isFile()) return {status: 404};
    const opened = fd;
    fd = null;
    return {fd: opened, name: shownName};
  } catch (err) {
    return {status: unreadable(err, shownName)};
  } finally {
    await fd?.close();
  }
}

// The status for a file that could not be opened or checked; one console line for all but a
// missing file.
function unreadable(err, name) {
  if (['ENOENT', 'ENOTDIR', 'ENAMETOOLONG', 'ELOOP'].includes(err.code)) return 404;
  const denied = ['EACCES', 'EPERM'].includes(err.code);
  say(`${shown(name)} ${denied ? 'cannot be read by this user' : `cannot be read: ${err.message}`}` +
      ` (${denied ? 403 : 500})`);
  return denied ? 403 : 500;
}

// A folder named without its "/": where it is, with the "/" (and never "//", which would name
// another host).
function redirect(req, res, encodeurl) {
  const [, pathname, search = ''] = /^([^?#]*)(\?[^#]*)?/.exec(req.url);
  res.statusCode = 301;
  res.setHeader('Location', encodeurl(`/${pathname.replace(/^\/+/, '')}/${search}`));
  res.setHeader('Content-Length', '0');
  res.end();
}

// The same file, the same bytes: a change of size, time or inode shows in fstat.
const same = (a, b) => a.ino === b.ino && a.dev === b.dev && a.size === b.size &&
  a.mtimeMs === b.mtimeMs && a.ctimeMs === b.ctimeMs;

// Answers with the opened file through send, which reads it through its descriptor's own path;
// resolves once the descriptor is closed.
// Before the body's last bytes go out (and before its end), the file is checked against what send
// found and promised in the headers: every byte read, and the file unchanged since. Otherwise the
// connection is cut before the end of the answer (fewer bytes than its length, or no last chunk
// of a compressed body), so no client takes it for a whole file.
function sendOpened(req, res, file, lib, done) {
  const {fd, name} = file;
  res.setHeader('Content-Type', lib.mime.contentType(path.extname(name)) || 'application/octet-stream');
  let sent = 0, promised = null, cut = false;
  const count = (chunk, encoding) => {
    if (chunk && typeof chunk !== 'function') {
      sent += typeof chunk === 'string' ? Buffer.byteLength(chunk, encoding) : chunk.length;
    }
  };
  // False once the answer is cut off.
  const intact = (last) => {
    if (cut || !promised || res.statusCode !== 200 || req.method === 'HEAD') return !cut;
    if (!last && sent < promised.size) return true;
    if (sent === promised.size && same(fs.fstatSync(fd.fd), promised)) return true;
    say(`${shown(name)} changed while it was sent: the answer was cut off`);
    cut = true;
    res.destroy();
    return false;
  };
  const {write, end} = res;
  res.write = function (chunk, encoding, ...rest) {
    count(chunk, encoding);
    return intact(false) ? write.call(this, chunk, encoding, ...rest) : false;
  };
  res.end = function (chunk, encoding, ...rest) {
    count(chunk, encoding);
    return intact(true) ? end.call(this, chunk, encoding, ...rest) : this;
  };

  // The descriptor stays open until the response is over and send needs its path no more.
  let over = false, inUse = true, streamed = false, closed;
  const released = new Promise((resolve) => (closed = resolve));
  const release = () => {
    if (over && !inUse) fd.close().catch(() => {}).then(closed);
  };
  const free = () => {
    inUse = false;
    release();
  };
  res.once('close', () => {
    over = true;
    release();
  });
  const answer = lib.send(req, `/${fd.fd}`, {
    root: descriptors, index: false, dotfiles: 'allow', acceptRanges: false, cacheControl: false,
  });
  answer.on('headers', (r) => r.setHeader('Cache-Control', 'no-cache')); // a reload asks again: 304
  answer.on('file', (p, stat) => {
    promised = stat;
    queueMicrotask(() => streamed || free()); // send has answered by now, or begun to read
  });
  answer.on('stream', (stream) => {
    streamed = true;
    stream.once('close', free);
  });
  answer.on('error', (err) => {
    free();
    if (['EACCES', 'EPERM'].includes(err.code)) done({status: unreadable(err, name)});
    else done(err);
  });
  answer.pipe(res);
  return released;
}

// Each connection's requests are answered one at a time, in order, as HTTP/1.1 wants them: the
// next is begun once the answer before is over and its file closed. While more than kWaiting
// wait, the connection is read no further (node has then parsed one read of them at most), so
// that a client that pipelines thousands holds one file and little memory. `handle` resolves
// once it holds no file.
function oneAtATime(handle) {
  const lines = new WeakMap();
  const next = (line, socket) => {
    // No answer reaches a connection that is closed or ending.
    if (socket.destroyed || !socket.writable) line.waiting.length = 0;
    if (line.busy || line.waiting.length === 0) return;
    const [req, res] = line.waiting.shift();
    line.busy = true;
    const over = new Promise((resolve) => {
      res.once('finish', resolve);
      res.once('close', resolve);
    });
    Promise.all([over, handle(req, res).catch(() => {})]).then(() => {
      line.busy = false;
      if (line.paused && line.waiting.length <= kWaiting / 2) {
        line.paused = false;
        socket.resume();
      }
      next(line, socket);
    });
  };
  return (req, res) => {
    const socket = req.socket;
    let line = lines.get(socket);
    if (!line) {
      line = {waiting: [], busy: false, paused: false};
      lines.set(socket, line);
      // Node resumes a connection of its own accord after each answer.
      socket.on('resume', () => line.paused && socket.pause());
    }
    line.waiting.push([req, res]);
    if (line.waiting.length > kWaiting && !line.paused) {
      line.paused = true;
      socket.pause();
    }
    next(line, socket);
  };
}

function handler(top) {
  const lib = libraries();
  const compress = lib.compression({
    filter: (req, res) =>
      alsoCompressed.has(String(res.getHeader('Content-Type'))) || lib.compression.filter(req, res),
  });
  // "production": error bodies name the status, never a stack or a path of this machine. A 5xx
  // from an error (not from a status given here, which is said already) is said on the console.
  const onerror = (err) => {
    if (err instanceof Error && !((err.status ?? err.statusCode) < 500)) {
      say(`an answer failed: ${err.message}`);
    }
  };
  return oneAtATime(async (req, res) => {
    for (const [name, value] of Object.entries(isolation)) res.setHeader(name, value);
    const done = lib.finalhandler(req, res, {env: 'production', onerror});
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.statusCode = 405;
      res.setHeader('Allow', 'GET, HEAD');
      res.setHeader('Content-Length', '0');
      return res.end();
    }
    const target = originTarget(req.url);
    if (target === null) return done({status: 400});
    req.url = target;
    let pathname;
    try {
      pathname = lib.parseurl(req).pathname;
    } catch {
      return done({status: 400});
    }
    try {
      // Again for each request: the site may be a link that a new build turns to a new folder.
      const found = await locate(await fs.promises.realpath(top), pathname);
      if (found.status) return done({status: found.status});
      if (found.redirect) return redirect(req, res, lib.encodeurl);
      if (res.destroyed) return await found.fd.close();
      await new Promise((resolve) => compress(req, res, (err) => {
        if (!err) return resolve(sendOpened(req, res, found, lib, done));
        done(err);
        resolve(found.fd.close());
      }));
    } catch (err) {
      done(err);
    }
  });
}

// Why the folder `top` cannot be served, or null: it must be a folder this user can read, and,
// with `needIndex`, hold a readable index.html.
export async function siteProblem(top, {needIndex = false} = {}) {
  if (!fs.existsSync(descriptors)) return `${descriptors} is missing (this server needs Linux's /proc)`;
  let stat;
  try {
    stat = await fs.promises.stat(top);
  } catch (err) {
    return err.code === 'ENOENT' ? 'it does not exist'
      : err.code === 'EACCES' ? 'this user cannot reach it' : `it cannot be read: ${err.message}`;
  }
  if (!stat.isDirectory()) return 'it is not a folder';
  try {
    await fs.promises.access(top, fs.constants.R_OK | fs.constants.X_OK);
    await (await fs.promises.opendir(top)).close();
  } catch {
    return 'this user cannot read the folder';
  }
  if (!needIndex) return null;
  try {
    const page = await fs.promises.open(path.join(top, index), fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    const isFile = (await page.stat()).isFile();
    await page.close();
    return isFile ? null : `its ${index} is not a file`;
  } catch (err) {
    return err.code === 'ENOENT' ? `it has no ${index}` : `this user cannot read its ${index}`;
  }
}

// Resolves with the listening server; its address is server.address().port. `options` go to
// http.createServer (the tests shorten the time a slow client may take over its headers).
// Rejects with an error whose `why` says why a site cannot be served.
export async function serve(root, port = 0, options = {}) {
  const top = path.resolve(root);
  const why = await siteProblem(top);
  if (why) throw Object.assign(new Error(`cannot serve ${root}: ${why}`), {why});
  const server = http.createServer({headersTimeout: 20000, requestTimeout: 60000,
                                    connectionsCheckingInterval: 1000, ...options},
                                   handler(top));
  // A client that ends its side after its request (as some HTTP/1.0 clients do) still gets the
  // answer: node would otherwise end the connection at once.
  server.httpAllowHalfOpen = true;
  // Node drops a CONNECT without a word when nobody listens for it; this server is no proxy.
  server.on('connect', (req, socket) => {
    socket.on('error', () => socket.destroy());
    socket.end('HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\nContent-Length: 0\r\n' +
               'Connection: close\r\n\r\n');
  });
  return listen(server, port).then(() => {
    // Say what failed later on (too many open files, say) and go on serving.
    server.on('error', (err) => say(err.message));
    return server;
  });
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve();
    });
  });
}

// Why this server could not listen on `port`, in words, or null when it could.
export async function portProblem(port) {
  const probe = net.createServer();
  try {
    await listen(probe, port);
    await new Promise((resolve) => probe.close(resolve));
    return null;
  } catch (err) {
    return portWords(err, port);
  }
}

const portWords = (err, port) =>
  err.code === 'EADDRINUSE' ? `port ${port} on 127.0.0.1 is in use by another program`
  : err.code === 'EACCES' ? `port ${port} needs more rights than this user has` : err.message;

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const free = args[0] === '--free';
  const [root, port = free ? '' : '8000'] = free ? [null, args[1]] : args;
  if ((!free && !root) || args.length > 2 || !/^\d{1,5}$/.test(port) || Number(port) > 65535) {
    console.error('usage: node web/serve.mjs SITE [PORT] | --free PORT   (PORT 1 to 65535, 0: any ' +
                  'free one)');
    process.exit(2);
  }
  if (free) {
    const why = await portProblem(Number(port));
    if (why) say(why);
    process.exit(why ? 1 : 0);
  }
  const why = await siteProblem(path.resolve(root), {needIndex: true});
  const started = why ? Promise.reject(Object.assign(new Error(why), {why}))
    : serve(root, Number(port));
  started.then((server) => {
    console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (err) => {
    say(`cannot serve ${root}: ${err.why ?? portWords(err, port)}`);
    process.exit(1);
  });
}
