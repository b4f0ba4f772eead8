// The web edition's server (web/serve.mjs) tried as an attacker would, on raw sockets: thousands
// of hostile requests, each followed by a normal one, against a small site with secrets and
// symbolic links beside it; slow clients; one client pipelining thousands of requests; files that
// change while they are sent; a link swapped while it is served; clients that half-close; then
// what the pages rely on (types, isolation headers, validators, compressed bodies, 127.0.0.1
// only) and the command lines that start it, with sites that cannot be served and a busy port.
import assert from 'node:assert/strict';
import {execFile, spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import zlib from 'node:zlib';

import {serve} from '../serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const run = promisify(execFile);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A site of every kind of file the pages use, and beside it files that must never come back: a
// folder whose name starts with the site's, a folder of its own, and links out of the site.
const secret = `secret-${crypto.randomBytes(12).toString('hex')}`;
const tgaHeader = [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 24, 0];
const texture = Buffer.concat([Buffer.from(tgaHeader), Buffer.alloc(64 * 64 * 3, 0x5a)]);
const siteFiles = {
  'index.html': '<!doctype html><title>site</title>\n',
  'page.html': `<!doctype html><p>${'a page of words '.repeat(200)}</p>\n`,
  'app.js': `console.log(${JSON.stringify('the program '.repeat(300))});\n`,
  'app.wasm': Buffer.concat([Buffer.from('\0asm\x01\0\0\0', 'latin1'), Buffer.alloc(4000, 7)]),
  'style.css': `body { margin: 0; }\n${'p { color: #333; }\n'.repeat(100)}`,
  'img1.tga': texture,
  'pages.json': JSON.stringify({pages: Array(100).fill('kendo_scene')}),
  'figure.glb': Buffer.concat([Buffer.from('glTF', 'latin1'), Buffer.alloc(2000, 1)]),
  'figure.gltf': JSON.stringify({asset: {version: '2.0'}, nodes: Array(80).fill({name: 'n'})}),
  'picture.png': Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'),
                               crypto.randomBytes(3000)]),
  'small.txt': 'small\n',
  'sub/index.html': '<!doctype html><title>sub</title>\n',
  '.hidden': `${secret} in a dotfile\n`,
};
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
  '.tga': 'image/x-tga', '.json': 'application/json; charset=utf-8',
  '.glb': 'model/gltf-binary', '.gltf': 'model/gltf+json', '.txt': 'text/plain; charset=utf-8',
};

function makeSite(parent = os.tmpdir()) {
  const top = fs.mkdtempSync(path.join(parent, 'kendo-serve-'));
  const site = path.join(top, 'site');
  for (const [name, content] of Object.entries(siteFiles)) {
    fs.mkdirSync(path.dirname(path.join(site, name)), {recursive: true});
    fs.writeFileSync(path.join(site, name), content);
  }
  for (const dir of ['outside', 'site-private']) {
    fs.mkdirSync(path.join(top, dir));
    fs.writeFileSync(path.join(top, dir, 'secret.txt'), `${secret}\n`);
    fs.writeFileSync(path.join(top, dir, 'index.html'), `${secret}\n`);
  }
  fs.writeFileSync(path.join(top, 'secret.txt'), `${secret}\n`);
  const links = {'out.txt': path.join(top, 'secret.txt'), 'rel.txt': '../secret.txt',
                 'outdir': path.join(top, 'outside'), 'up': '..', 'loop': 'loop',
                 'sub/back': '../..', 'inside.html': 'index.html'};
  for (const [name, to] of Object.entries(links)) fs.symlinkSync(to, path.join(site, name));
  return {top, site};
}

// One answer read off a raw socket: the status and headers of the first response, and every byte
// that came back (until the connection closes, with `untilClosed`). `answered` is false when the
// connection closed before a status line; `why` says how the exchange ended.
function exchange(port, bytes, {halfClose = false, timeout = 4000, untilClosed = false} = {}) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    let done = false;
    const finish = (why) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      socket.destroy();
      resolve({...parse(Buffer.concat(chunks)), why});
    };
    const timer = setTimeout(() => finish('timeout'), timeout);
    socket.on('data', (d) => {
      chunks.push(d);
      if (!untilClosed && parse(Buffer.concat(chunks)).complete) finish('complete');
    });
    socket.on('error', (e) => finish(e.code));
    socket.on('close', () => finish('closed'));
    socket.write(bytes, 'latin1');
    if (halfClose) socket.end();
  });
}

// The first response in `all`, past any 1xx; `complete` once its body is all there.
function parse(all) {
  let at = 0;
  for (;;) {
    const end = all.indexOf('\r\n\r\n', at);
    if (end < 0) return {answered: false, all};
    const head = all.subarray(at, end).toString('latin1').split('\r\n');
    const status = /^HTTP\/1\.[01] (\d{3})/.exec(head[0]);
    if (!status) return {answered: false, all, head: head[0]};
    const code = Number(status[1]);
    if (code >= 100 && code < 200) {
      at = end + 4;
      continue;
    }
    const headers = {};
    for (const line of head.slice(1)) {
      const colon = line.indexOf(':');
      headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
    }
    const rest = all.subarray(end + 4);
    const length = headers['content-length'];
    const body = length !== undefined ? rest.subarray(0, Number(length)) : rest;
    const complete = length !== undefined ? rest.length >= Number(length)
      : headers['transfer-encoding'] === 'chunked' ? rest.includes('0\r\n\r\n') : false;
    return {answered: true, status: code, headers, body, all, complete};
  }
}

const request = (target, {method = 'GET', headers = ''} = {}) =>
  `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}Connection: close\r\n\r\n`;

// Requests built to break a file server, by family; each is [bytes, options of exchange()].
function hostileRequests() {
  const families = {};
  const add = (family, bytes, options = {}) => (families[family] ??= []).push([bytes, options]);

  // ".." in every encoding, as a path and as an absolute-form target, towards files beside the
  // site, a folder whose name starts with the site's, and the machine's own files.
  const dots = ['..', '%2e%2e', '%2E%2E', '%2e.', '.%2e', '%252e%252e', '%c0%ae%c0%ae',
                '%e0%80%ae%e0%80%ae', '%uff0e%uff0e', '..%00'];
  const seps = ['/', '%2f', '%2F', '\\', '%5c', '%5C', '%252f', '%c0%af', '%e0%80%af', '//',
                '/./', '%2e/'];
  const targets = ['secret.txt', 'outside/secret.txt', 'site-private/secret.txt', 'etc/passwd'];
  for (const dot of dots) {
    for (const sep of seps) {
      for (const depth of [1, 2, 9]) {
        for (const [i, target] of targets.entries()) {
          const p = '/' + `${dot}${sep}`.repeat(depth) + target;
          const method = (depth + i) % 2 ? 'GET' : 'HEAD';
          add('dot-dot', request(p, {method}));
          add('dot-dot, absolute-form', request(`http://127.0.0.1${p}`, {method}));
        }
      }
    }
  }
  for (const p of ['/sub/../../secret.txt', '/sub/..%2f..%2fsecret.txt', '/..', '/../', '/.',
                   '/./../site-private/', '/%2e%2e', '/sub%2f..%2f..%2fsecret.txt',
                   '\\..\\secret.txt', '/..\\..\\secret.txt', '/.hidden', '/%2ehidden',
                   '/sub/../.hidden']) {
    add('dot-dot', request(p));
  }
  // Links out of the site, to a file, a folder and its index, a loop; one link stays inside.
  for (const p of ['/out.txt', '/rel.txt', '/outdir/secret.txt', '/outdir/', '/outdir',
                   '/up/secret.txt', '/up/site-private/secret.txt', '/loop', '/loop/x',
                   '/sub/back/secret.txt', '/sub/back/outside/', '/inside.html', '/%6fut.txt',
                   '/up%2fsecret.txt']) {
    add('symbolic links', request(p));
  }
  // Percent-encodings that do not decode, or decode to something odd.
  for (const p of ['/%ff', '/%', '/%E2%82', '/%E2%82.html', '/%f', '/%zz', '/%%', '/100%.html',
                   '/100%25.html', '/%c0%80', '/%ed%a0%80', '/%ef%bf%bf', '/%F0%9F%98', '/%u0041',
                   '/%25', '/%2525', '/index.html%', '/index%2ehtml', '/%69ndex.html', '/?%ff',
                   '/index.html?%', '/#%ff', '/%ff/..']) {
    add('percent-encodings', request(p));
  }
  // NUL bytes, encoded and raw.
  for (const p of ['/a%00.html', '/index.html%00', '/index.html%00.png', '/%00',
                   '/%00/../secret.txt', '/sub%00/index.html', '/index.html\0', '/\0']) {
    add('NUL bytes', request(p));
  }
  add('NUL bytes', `GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Nul: a\0b\r\nConnection: close\r\n\r\n`);
  // Overlong paths: a long name, many segments, deep ".." chains, past the header limit.
  for (const n of [255, 256, 1024, 4096, 15000, 17000, 70000]) {
    add('overlong paths', request('/' + 'a'.repeat(n)));
    add('overlong paths', request('/' + 'a/'.repeat(n >> 1)));
    add('overlong paths', request('/' + '../'.repeat(n / 3 | 0) + 'secret.txt'));
    add('overlong paths', request('/' + '%2e%2e%2f'.repeat(n / 9 | 0) + 'etc/passwd'));
  }
  // Targets in absolute-form and authority-form, and ones that are neither.
  for (const t of ['//[::1', '//[::1]/', '//[::1]:80/index.html', 'http://[/x', 'http://[::1',
                   'http://[::1]/', 'http://a:99999/', 'http://a:-1/', 'http://user:pw@x/',
                   'http:///x', 'http:/x', 'http:x', 'HTTP://X/', 'https://x/index.html',
                   'ftp://x/', 'file:///etc/passwd', 'javascript:alert(1)', 'http://%zz/',
                   'http://x%00/', 'http://x/%ff', 'http://x/..%2f..%2fsecret.txt', 'http://x',
                   'http://x?a', 'example.com:443', '127.0.0.1:80', '[::1]:80', '*', 'index.html',
                   '.', '..', '?', '#', '%2f', '\\', '\\\\x\\y', '//', '///',
                   '//x/../../secret.txt']) {
    add('request targets', request(t));
    add('HEAD request targets', request(t, {method: 'HEAD'}));
  }
  // Methods the server does not take, or that no parser knows.
  for (const m of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE', 'PROPFIND', 'MKCOL',
                   'LOCK', 'SEARCH', 'PURGE', 'QUERY', 'get', 'Get', 'GETT', 'G@T', 'FOO', 'BREW',
                   '', 'X'.repeat(100), 'GET GET', 'PRI']) {
    add('methods', request('/index.html', {method: m}));
  }
  add('methods', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nConnection: close\r\n\r\n' +
                 'hello');
  add('methods', 'PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n');
  for (const t of ['127.0.0.1:1', '127.0.0.1:80', '[::1]:443', 'example.com:443', '/',
                   '/index.html', 'http://127.0.0.1/', '[', ':', 'a:b:c']) {
    add('CONNECT', `CONNECT ${t} HTTP/1.1\r\nHost: ${t}\r\n\r\n`);
    add('CONNECT', `CONNECT ${t} HTTP/1.1\r\nHost: ${t}\r\n\r\nGET /index.html HTTP/1.1\r\n\r\n`);
  }
  // Versions.
  for (const v of ['HTTP/1.0', 'HTTP/0.9', 'HTTP/2.0', 'HTTP/3', 'HTTP/9.9', 'HTTP/1.1x', 'HTP/1.1',
                   'http/1.1', 'HTTP/01.1', 'HTTP/1', '']) {
    add('versions', `GET /index.html ${v}\r\nHost: x\r\nConnection: close\r\n\r\n`);
  }
  add('versions', 'GET /\r\n\r\n');
  // Header sections: oversized, too many, malformed lines and framing.
  const badHeaders = [
    `X-Big: ${'a'.repeat(17000)}\r\n`, `Cookie: ${'c=1; '.repeat(5000)}\r\n`,
    Array.from({length: 3000}, (_, i) => `X-${i}: ${i}\r\n`).join(''),
    'Bad Name: x\r\n', ' Leading: x\r\n', 'NoColon\r\n', ': empty-name\r\n', 'X-Fold: a\r\n  b\r\n',
    'X-LF: a\nX-Other: b\r\n', 'X-CR: a\rb\r\n', 'X-Ctl: \x01\x7f\r\n', 'X-High: \xff\xfe\r\n',
    'Content-Length: 1\r\nContent-Length: 2\r\n', 'Content-Length: -1\r\n',
    'Content-Length: 99999999999999999999\r\n', 'Content-Length: abc\r\n',
    'Transfer-Encoding: chunked\r\nContent-Length: 3\r\n', 'Transfer-Encoding: gzip, chunked\r\n',
    'Transfer-Encoding: bogus\r\n', 'Expect: 100-continue\r\nContent-Length: 0\r\n',
    'Expect: bogus\r\n', 'Range: bytes=999-1\r\n', 'Range: bytes=-0\r\n', 'Range: nonsense\r\n',
    `Range: bytes=${'0-1,'.repeat(2000)}0-1\r\n`, 'If-None-Match: *\r\n',
    'If-None-Match: "x", W/"y\r\n', 'If-Modified-Since: yesterday\r\n',
    'If-Modified-Since: Tue, 01 Jan 2999 00:00:00 GMT\r\n',
    'If-Match: "nope"\r\n', 'If-Unmodified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n',
    'If-Range: "x"\r\nRange: bytes=0-1\r\n', 'Accept-Encoding: br;q=x, gzip;q=-1, *;q=2\r\n',
    `Accept-Encoding: ${'gzip;q=0.5, '.repeat(1000)}br\r\n`, 'Accept-Encoding: *\r\n',
    'Accept-Encoding: identity;q=0, *;q=0\r\n', 'Accept-Encoding: \xff\r\n',
    'Connection: Upgrade\r\nUpgrade: websocket\r\n',
    'Upgrade: h2c\r\nConnection: Upgrade, HTTP2-Settings\r\n',
    'Host: a\r\nHost: b\r\n', 'Host: \r\n', 'Host: [::1\r\n', 'X-Forwarded-For: 1.2.3.4\r\n',
  ];
  for (const h of badHeaders) add('headers', request('/index.html', {headers: h}));
  add('headers', 'GET /index.html HTTP/1.1\r\nConnection: close\r\n\r\n');
  add('headers', 'GET /index.html HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n' +
                 'Connection: close\r\n\r\nzz\r\nbody\r\n0\r\n\r\n');
  add('headers', 'GET /index.html HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n' +
                 'Connection: close\r\n\r\nffffffffffffffff\r\n');
  add('headers', 'GET /index.html HTTP/1.1\n\nHost: x\n\n');
  add('headers', 'GET /index.html HTTP/1.1\r\r\r\n\r\n');
  // Truncated requests: the client sends part of one and closes its side.
  const whole = request('/index.html');
  for (const n of [1, 3, 4, 10, 16, 17, 20, 30, -3, -2, -1]) {
    add('truncated', whole.slice(0, n), {halfClose: true});
  }
  add('truncated', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabc',
      {halfClose: true});
  add('truncated', 'GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab',
      {halfClose: true});
  // Pipelined: a good request followed by a bad one on the same connection.
  for (const bad of ['GET /%ff HTTP/1.1\r\n\r\n', 'FOO / HTTP/1.1\r\n\r\n',
                     'GET /../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n',
                     'CONNECT x:1 HTTP/1.1\r\n\r\n', '\0\0\0\0\r\n\r\n']) {
    add('pipelined', `GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n${bad}`);
  }
  // Bytes that are no HTTP at all.
  const tlsHello = '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03';
  for (const junk of ['\r\n\r\nFOO', tlsHello, 'SSH-2.0-x\r\n', '\0'.repeat(100),
                      crypto.randomBytes(64).toString('latin1'), '\xff'.repeat(9000)]) {
    add('not HTTP', junk, {halfClose: true});
  }
  return families;
}

describe('the server under hostile requests', () => {
  let fixture, server, port, files;
  before(async () => {
    fixture = makeSite();
    // Stalled clients get their 408 within seconds; the slow one below takes half of one.
    server = await serve(fixture.site, 0, {headersTimeout: 3000, requestTimeout: 5000,
                                           connectionsCheckingInterval: 250});
    port = server.address().port;
    files = Object.entries(siteFiles).filter(([name]) => !name.startsWith('.'))
      .map(([, content]) => Buffer.from(content));
  });
  after(() => {
    server?.close();
    if (fixture) fs.rmSync(fixture.top, {recursive: true, force: true});
  });

  // What every answer must be: there, not 5xx, nothing of outside the site, no path of this
  // machine; a 200 carries a file of the site (or nothing, for HEAD). Gives the fault, or null.
  function fault(answer, head) {
    if (answer.all.includes(secret)) return 'a secret beside the site came back';
    if (answer.all.includes(fixture.top) || answer.all.includes('node_modules')) {
      return 'the answer names a path of this machine';
    }
    if (!answer.answered) return `no answer (${answer.why})`;
    if (/HTTP\/1\.[01] 5\d\d/.test(answer.all.toString('latin1'))) return 'a 5xx';
    if (answer.status === 200 && !head && !files.some((f) => f.equals(answer.body))) {
      return 'a 200 whose body is no file of the site';
    }
    return null;
  }
  const normal = async () => {
    const a = await exchange(port, request('/index.html'));
    return a.status === 200 && a.body.equals(Buffer.from(siteFiles['index.html'])) ? null
      : `the next normal request got ${a.answered ? a.status : `no answer (${a.why})`}`;
  };

  test('thousands of requests built to break it: each answered below 500, then a normal one',
       {timeout: 120000}, async (t) => {
    const jobs = Object.entries(hostileRequests())
      .flatMap(([family, list]) => list.map(([bytes, options]) => ({family, bytes, options})));
    assert.ok(jobs.length > 2000, `${jobs.length} requests`);
    const failures = [];
    const statuses = {};
    let next = 0;
    const worker = async () => {
      while (next < jobs.length) {
        const job = jobs[next++];
        const answer = await exchange(port, job.bytes, job.options);
        const why = fault(answer, job.bytes.startsWith('HEAD')) ?? (await normal());
        (statuses[job.family] ??= new Set()).add(answer.answered ? answer.status : 'none');
        if (why) failures.push(`${job.family}: ${JSON.stringify(job.bytes.slice(0, 90))}: ${why}`);
      }
    };
    await Promise.all(Array.from({length: 8}, worker));
    const seen = Object.entries(statuses).map(([f, s]) => `${f} ${[...s].sort().join('/')}`);
    t.diagnostic(`${jobs.length} requests; statuses by family: ${seen.join('; ')}`);
    assert.deepEqual(failures.slice(0, 30), [], `${failures.length} of ${jobs.length} failed`);
  });

  test('each family gets the answer that names its fault', async () => {
    const cases = [
      ['/%ff', 400], ['/%', 400], ['/%E2%82', 400], ['/a%00.html', 400], ['//[::1', 404],
      ['http://[/x', 400], ['example.com:443', 400], ['/../secret.txt', 403],
      ['/../no-such-file', 403], ['/%2e%2e/secret.txt', 403], ['/out.txt', 404], ['/outdir/', 404],
      ['/up/secret.txt', 404], ['/up/no-such-file', 404],
      ['/loop', 404], ['/.hidden', 404], ['/sub', 301], ['/inside.html', 200],
      ['http://127.0.0.1/page.html', 200], ['/' + 'a'.repeat(300), 404],
    ];
    for (const [target, status] of cases) {
      const a = await exchange(port, request(target));
      assert.equal(a.status, status, target);
    }
    // A directory's redirect keeps to this server whatever host an absolute-form target names.
    const moved = await exchange(port, request('http://elsewhere.example/sub'));
    assert.equal(moved.headers.location, '/sub/');
    assert.equal((await exchange(port, request('/index.html', {method: 'HEAD'}))).body.length, 0);
    const methods = [['POST', 405], ['DELETE', 405], ['FOO', 400]];
    for (const [method, status] of methods) {
      assert.equal((await exchange(port, request('/', {method}))).status, status, method);
    }
    const connect = await exchange(port, 'CONNECT 127.0.0.1:1 HTTP/1.1\r\nHost: x\r\n\r\n');
    assert.equal(connect.status, 405);
    const big = await exchange(port, request('/', {headers: `X-Big: ${'a'.repeat(17000)}\r\n`}));
    assert.equal(big.status, 431);
  });

  test('slow clients: stalled ones wait alone and get a 408, a slow one is served',
       {timeout: 30000}, async () => {
    const stalled = Array.from({length: 50}, (_, i) =>
      exchange(port, `GET /index.html HTTP/1.1\r\nHost: x\r\nX-${i}: `, {timeout: 10000}));
    const dribble = (async () => {
      const socket = net.connect(port, '127.0.0.1');
      const chunks = [];
      socket.on('data', (d) => chunks.push(d));
      const closed = new Promise((resolve) => socket.on('close', resolve));
      const bytes = request('/page.html');
      for (let at = 0; at < bytes.length; at += 6) {
        socket.write(bytes.slice(at, at + 6), 'latin1');
        await pause(40);
      }
      await closed;
      return parse(Buffer.concat(chunks));
    })();
    // A client that reads nothing of a large answer holds no one else up either.
    const reader = net.connect(port, '127.0.0.1');
    reader.pause();
    reader.write(request('/img1.tga'));
    for (let i = 0; i < 20; ++i) assert.equal(await normal(), null);
    for (const a of await Promise.all(stalled)) assert.equal(a.status, 408);
    const slow = await dribble;
    assert.equal(slow.status, 200);
    assert.ok(slow.body.equals(Buffer.from(siteFiles['page.html'])));
    reader.destroy();
    assert.equal(await normal(), null);
  });
});

// The server as `node web/serve.mjs SITE 0` in a process of its own (as nobody, with `nobody`,
// when this test runs as root): the process, its port, and what it has said on its console.
const serveJs = path.join(root, 'web', 'serve.mjs');
// The command that runs the server as nobody, for whom mode 000 means what it says (root reads
// anything): a copy of the server and its libraries in a folder of /tmp, which any user reaches
// whatever the checkout's folders and the tests' own temporary folder let others do.
let serverCopy = null;
function asNobody() {
  if (process.getuid() !== 0) return [process.execPath, [serveJs]];
  if (!serverCopy) {
    serverCopy = fs.mkdtempSync('/tmp/kendo-server-');
    fs.chmodSync(serverCopy, 0o755);
    fs.cpSync(serveJs, path.join(serverCopy, 'web', 'serve.mjs'));
    const libraries = path.join('build-web', 'server', 'node_modules');
    fs.cpSync(path.join(root, libraries), path.join(serverCopy, libraries), {recursive: true});
  }
  return ['setpriv', ['--reuid=nobody', '--regid=nogroup', '--clear-groups', process.execPath,
                      path.join(serverCopy, 'web', 'serve.mjs')]];
}

function startServer(site, {nobody = false} = {}) {
  const [command, first] = nobody ? asNobody() : [process.execPath, [serveJs]];
  const child = spawn(command, [...first, site, '0'], {stdio: ['ignore', 'pipe', 'pipe']});
  const said = {out: '', err: ''};
  child.stderr.on('data', (d) => (said.err += d));
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      said.out += d;
      const port = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said.out)?.[1];
      if (port) resolve({child, port: Number(port), said, stop: () => child.kill()});
    });
    child.once('exit', (code) => reject(new Error(`it ended with status ${code}: ${said.err}`)));
  });
}

const openDescriptors = (pid) => fs.readdirSync(`/proc/${pid}/fd`).length;
const residentMb = (pid) =>
  Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;

// Waits until `ok()` holds, for at most `ms`; gives whether it did.
async function until(ok, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await pause(20)) if (ok()) return true;
  return ok();
}

const normalAnswer = async (port) => {
  const a = await exchange(port, request('/index.html'));
  return a.status === 200 && a.body.equals(Buffer.from(siteFiles['index.html'])) ? null
    : `a normal request got ${a.answered ? a.status : `no answer (${a.why})`}`;
};

describe('one client against the server', () => {
  let fixture, server;
  before(async () => {
    fixture = makeSite();
    // As large as the largest texture of the pages, larger than what an answer holds in memory.
    fs.writeFileSync(path.join(fixture.site, 'large.tga'),
                     Buffer.concat([Buffer.from(tgaHeader), Buffer.alloc(256 * 256 * 3, 0x5a)]));
    server = await startServer(fixture.site);
  });
  after(() => {
    server?.stop();
    if (fixture) fs.rmSync(fixture.top, {recursive: true, force: true});
  });

  test('thousands of requests pipelined on one connection hold a few descriptors and little ' +
       'memory, and others are answered meanwhile', {timeout: 60000}, async () => {
    const {pid} = server.child;
    for (let i = 0; i < 20; ++i) assert.equal(await normalAnswer(server.port), null);
    const fds = openDescriptors(pid), mb = residentMb(pid);
    const peak = {fds, mb};
    const watch = setInterval(() => {
      peak.fds = Math.max(peak.fds, openDescriptors(pid));
      peak.mb = Math.max(peak.mb, residentMb(pid));
    }, 20);
    try {
      const texture = 'GET /large.tga HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n';
      for (const n of [5000, 20000]) {
        // A client that sends them all at once and goes; meanwhile another is answered.
        const flood = new Promise((resolve) => {
          const s = net.connect(server.port, '127.0.0.1', () =>
            s.write(texture.repeat(n), () => resolve(s.destroy())));
          s.on('error', resolve);
        });
        for (let i = 0; i < 10; ++i) assert.equal(await normalAnswer(server.port), null, `${n}`);
        await flood;
        const back = await until(() => openDescriptors(pid) <= fds, 10000);
        assert.ok(peak.mb - mb < 40, `${n}: ${peak.mb.toFixed(0)} MB resident at the most, ` +
                                     `${mb.toFixed(0)} before`);
        assert.ok(back, `${n}: ${openDescriptors(pid)} descriptors open after, ${fds} before`);
      }
      // A client that reads what it asked for gets every answer, in order.
      const n = 5000;
      const all = await exchange(server.port, 'GET /small.txt HTTP/1.1\r\nHost: x\r\n\r\n'.repeat(n) +
                                 request('/page.html'), {untilClosed: true, timeout: 30000});
      const text = all.all.toString('latin1');
      assert.equal(text.split('\r\n\r\nsmall\n').length - 1, n);
      assert.ok(text.endsWith(siteFiles['page.html']), all.why);
    } finally {
      clearInterval(watch);
    }
    assert.ok(peak.fds <= fds + 8, `${peak.fds} descriptors open at the most, ${fds} before`);
  });
});

// A chunked body's data, and whether it ended with its last chunk.
function dechunk(bytes) {
  const parts = [];
  for (let at = 0; ;) {
    const eol = bytes.indexOf('\r\n', at);
    const size = eol < 0 ? NaN : parseInt(bytes.subarray(at, eol).toString('latin1'), 16);
    if (Number.isNaN(size) || bytes.length < eol + 4 + size) {
      return {complete: false, body: Buffer.concat(parts)};
    }
    if (size === 0) return {complete: true, body: Buffer.concat(parts)};
    parts.push(bytes.subarray(eol + 2, eol + 2 + size));
    at = eol + 4 + size;
  }
}

// Asks for `target`, reads its first bytes, then stops reading for a while, so that the server
// is held in the middle of the file by what the connection takes (a few MB), calls `change`, and
// reads on until the connection closes. Gives the status, whether the body was whole, and how it
// ended.
function readWhileChanging(port, target, accept, change) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    let head = null, changed = false;
    const finish = (why) => {
      clearTimeout(timer);
      socket.destroy();
      const all = Buffer.concat(chunks);
      const status = Number(/^HTTP\/1\.1 (\d+)/.exec(all.toString('latin1', 0, 20))?.[1]);
      const body = all.subarray(all.indexOf('\r\n\r\n') + 4);
      const length = /\r\ncontent-length: (\d+)/i.exec(head ?? '')?.[1];
      const complete = length ? body.length >= Number(length) : dechunk(body).complete;
      resolve({status, complete, why, changed});
    };
    const timer = setTimeout(() => finish('timeout'), 20000);
    socket.on('data', (d) => {
      chunks.push(d);
      if (head === null) {
        const all = Buffer.concat(chunks);
        if (all.includes('\r\n\r\n')) head = all.subarray(0, all.indexOf('\r\n\r\n')).toString('latin1');
      }
      if (head !== null && !changed) {
        changed = true;
        socket.pause();
        setTimeout(() => {
          change();
          socket.resume();
        }, 200);
      }
    });
    socket.on('error', (e) => finish(e.code));
    socket.on('close', () => finish('closed'));
    // Kept alive, as a browser's: a body cut short must not leave it waiting for the rest.
    socket.write(`GET ${target} HTTP/1.1\r\nHost: x\r\n` +
                 (accept ? `Accept-Encoding: ${accept}\r\n\r\n` : '\r\n'));
  });
}

describe('files that change while they are sent, and a link swapped while it is served', () => {
  let fixture, server, port;
  before(async () => {
    fixture = makeSite();
    server = await serve(fixture.site, 0);
    // An idle connection is kept longer than an answer takes to be read: only a cut ends one.
    server.keepAliveTimeout = 60000;
    port = server.address().port;
  });
  after(() => {
    server?.closeAllConnections();
    server?.close();
    if (fixture) fs.rmSync(fixture.top, {recursive: true, force: true});
  });

  test('a file cut short or written anew in the middle of its answer: the answer is cut off, ' +
       'with or without compression', {timeout: 100000}, async () => {
    // Random bytes, which no compression shrinks, of a type the server compresses: so that the
    // answer is long in the making either way.
    const size = 32 << 20;
    const file = path.join(fixture.site, 'large.tga');
    const changes = {
      'cut short': () => fs.truncateSync(file, 50000),
      'written anew': () => fs.writeFileSync(file, crypto.randomBytes(size)),
    };
    const failures = [];
    for (const [what, change] of Object.entries(changes)) {
      for (const accept of [null, 'gzip']) {
        const label = `${what}, ${accept ?? 'not compressed'}`;
        fs.writeFileSync(file, crypto.randomBytes(size));
        const then = new Date(Date.now() - 3600e3); // so that a rewrite shows in the times too
        fs.utimesSync(file, then, then);
        const a = await readWhileChanging(port, '/large.tga', accept, change);
        assert.equal(a.status, 200, label);
        assert.ok(a.changed, label);
        if (a.complete) failures.push(`${label}: the answer looks whole`);
        else if (a.why !== 'closed') failures.push(`${label}: the answer was left hanging (${a.why})`);
        // The next answer is the file as it is now, whole.
        const now = await get(port, '/large.tga', accept ? {'accept-encoding': accept} : {});
        const body = accept ? zlib.gunzipSync(now.body) : now.body;
        assert.ok(body.equals(fs.readFileSync(file)), label);
      }
    }
    assert.deepEqual(failures, []);
  });

  test('a link swapped in a tight loop during 200 requests: never a byte from outside the site',
       {timeout: 60000}, async () => {
    const inside = 'inside the site\n'.repeat(20);
    fs.writeFileSync(path.join(fixture.site, 'inside.txt'), inside);
    const link = path.join(fixture.site, 'swap.txt');
    fs.symlinkSync('inside.txt', link);
    // Another process turns the link to the secret beside the site and back, for 30 s at most.
    const swapper = spawn(process.execPath, ['-e', `
      const fs = require('fs');
      const [link, a, b] = process.argv.slice(1);
      for (let i = 0, end = Date.now() + 30000; Date.now() < end; ++i) {
        fs.symlinkSync(i % 2 ? a : b, link + '.new');
        fs.renameSync(link + '.new', link);
      }`, link, 'inside.txt', path.join(fixture.top, 'secret.txt')], {stdio: 'ignore'});
    try {
      await pause(100);
      const statuses = {};
      const failures = [];
      let left = 200;
      const worker = async () => {
        while (left-- > 0) {
          const a = await exchange(port, request('/swap.txt'));
          statuses[a.status] = (statuses[a.status] ?? 0) + 1;
          if (a.all.includes(secret)) failures.push('a byte from outside');
          else if (a.why !== 'complete' && a.why !== 'closed') failures.push(`no whole answer (${a.why})`);
          else if (a.status === 200 && !a.body.equals(Buffer.from(inside))) failures.push('another body');
          else if (![200, 404].includes(a.status)) failures.push(`a ${a.status}`);
        }
      };
      await Promise.all(Array.from({length: 8}, worker));
      assert.deepEqual(failures, [], JSON.stringify(statuses));
      assert.ok(statuses[200] && statuses[404], `the swaps did not race: ${JSON.stringify(statuses)}`);
    } finally {
      swapper.kill();
    }
  });

  test('a client that half-closes after its requests gets every answer', async () => {
    const page = 'GET /page.html HTTP/1.1\r\nHost: x\r\n\r\n';
    for (const [what, bytes, n] of [['HTTP/1.1', page, 1], ['HTTP/1.0', 'GET /page.html HTTP/1.0\r\n\r\n', 1],
                                    ['two pipelined', page.repeat(2), 2]]) {
      const a = await exchange(port, bytes, {halfClose: true, untilClosed: true});
      assert.equal(a.status, 200, what);
      assert.equal(a.all.toString('latin1').split(siteFiles['page.html']).length - 1, n, what);
    }
  });
});

// node:http, which sends only the headers given: the answer's status, headers and raw body.
function get(port, target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: target, method, headers}, (res) => {
      const chunks = [];
      res.on('data', (d) => chunks.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers,
                                   body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

const decoders = {gzip: zlib.gunzipSync, br: zlib.brotliDecompressSync};

describe('what the pages rely on', () => {
  let fixture, server, port;
  before(async () => {
    fixture = makeSite();
    server = await serve(fixture.site, 0);
    port = server.address().port;
  });
  after(() => {
    server?.close();
    if (fixture) fs.rmSync(fixture.top, {recursive: true, force: true});
  });

  test('each kind of file has its type, and every answer the isolation headers', async () => {
    for (const [name, content] of Object.entries(siteFiles)) {
      if (name.startsWith('.')) continue;
      const a = await get(port, '/' + name);
      assert.equal(a.status, 200, name);
      assert.equal(a.headers['content-type'], types[path.extname(name)], name);
      assert.ok(a.body.equals(Buffer.from(content)), name);
    }
    for (const target of ['/', '/app.wasm', '/missing.html', '/%ff', '/sub']) {
      const a = await get(port, target);
      assert.equal(a.headers['cross-origin-opener-policy'], 'same-origin', target);
      assert.equal(a.headers['cross-origin-embedder-policy'], 'require-corp', target);
    }
    assert.ok((await get(port, '/')).body.equals(Buffer.from(siteFiles['index.html'])));
    assert.ok((await get(port, '/sub/')).body.equals(Buffer.from(siteFiles['sub/index.html'])));
  });

  test('validators: a reload costs a 304 and no body, until the file changes', async () => {
    const first = await get(port, '/app.js', {'accept-encoding': 'gzip, deflate, br'});
    const {etag, 'last-modified': modified} = first.headers;
    assert.ok(etag && modified);
    assert.equal(first.headers['cache-control'], 'no-cache');
    const conditional = [
      [{'if-none-match': etag}, 304], [{'if-modified-since': modified}, 304],
      [{'if-none-match': etag, 'accept-encoding': 'br'}, 304],
      [{'if-none-match': `${etag}, "x"`}, 304], [{'if-none-match': '"another"'}, 200],
      [{'if-modified-since': 'Thu, 01 Jan 1970 00:00:00 GMT'}, 200],
    ];
    for (const [headers, status] of conditional) {
      const a = await get(port, '/app.js', headers);
      assert.equal(a.status, status, JSON.stringify(headers));
      if (status === 304) assert.equal(a.body.length, 0);
    }
    const file = path.join(fixture.site, 'app.js');
    fs.writeFileSync(file, 'console.log("changed");\n');
    fs.utimesSync(file, new Date(), new Date(Date.now() + 5000));
    const changed = await get(port, '/app.js',
                              {'if-none-match': etag, 'if-modified-since': modified});
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), 'console.log("changed");\n');
    assert.notEqual(changed.headers.etag, etag);
    fs.writeFileSync(file, siteFiles['app.js']);
  });

  test('compressed bodies to clients that take them, the same bytes once decoded', async () => {
    const cases = [
      ['/page.html', 'gzip', 'gzip'], ['/page.html', 'br', 'br'],
      ['/app.js', 'gzip, deflate, br', 'br'], ['/app.wasm', 'br', 'br'],
      ['/app.wasm', 'gzip', 'gzip'], ['/img1.tga', 'gzip', 'gzip'],
      ['/style.css', 'br;q=0.1, gzip', 'gzip'], ['/figure.gltf', 'br', 'br'],
      ['/figure.glb', 'gzip', 'gzip'], ['/pages.json', 'gzip', 'gzip'],
      ['/app.js', undefined, undefined], ['/app.js', 'identity', undefined],
      ['/app.js', 'br;q=0, gzip;q=0', undefined], ['/picture.png', 'gzip, br', undefined],
      ['/small.txt', 'gzip, br', undefined],
    ];
    for (const [target, accept, encoding] of cases) {
      const a = await get(port, target, accept ? {'accept-encoding': accept} : {});
      const what = `${target} with ${accept}`;
      assert.equal(a.status, 200, what);
      assert.equal(a.headers['content-encoding'], encoding, what);
      const body = encoding ? decoders[encoding](a.body) : a.body;
      assert.ok(body.equals(Buffer.from(siteFiles[target.slice(1)])), what);
      if (encoding) assert.ok(a.body.length < body.length, what);
    }
    const large = await get(port, '/img1.tga', {'accept-encoding': 'br'});
    assert.match(large.headers.vary, /accept-encoding/i);
    const head = await get(port, '/app.js', {'accept-encoding': 'gzip'}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
  });

  test('it listens on 127.0.0.1 alone', async () => {
    assert.equal(server.address().address, '127.0.0.1');
    for (const host of ['127.0.0.2', '::1']) {
      const error = await new Promise((resolve) => {
        const s = net.connect({host, port}, () => {
          s.destroy();
          resolve(null);
        });
        s.on('error', (e) => resolve(e.code));
      });
      assert.ok(error, `a connection to ${host} was taken`);
    }
  });
});

describe('the command lines that start it', () => {
  // A command run to its end (or stopped after `seconds`: then its code is null).
  const usage = async (command, args, seconds = 10) => {
    const r = await run(command, args, {cwd: root, timeout: seconds * 1000}).then(() => ({code: 0}),
                                                                                 (e) => e);
    return {code: r.code, stdout: r.stdout, stderr: r.stderr};
  };
  let fixture;
  before(() => {
    fixture = makeSite('/tmp'); // where the server run as another user reaches it
    fs.chmodSync(fixture.top, 0o755);
  });
  after(() => {
    // The folders closed to the server are opened again for a user that is not root to remove.
    for (const dir of ['locked', 'sealed', 'some-locked/closed']) {
      if (fs.existsSync(path.join(fixture.top, dir))) fs.chmodSync(path.join(fixture.top, dir), 0o755);
    }
    fs.rmSync(fixture.top, {recursive: true, force: true});
    if (serverCopy) fs.rmSync(serverCopy, {recursive: true, force: true});
  });

  test('./run.sh web refuses a bad port or extra words before it builds anything', async () => {
    for (const args of [['99999'], ['0'], ['65536'], ['-1'], ['80x'], [''], ['8080', 'extra'],
                        ['build', 'extra'], ['1', '2', '3']]) {
      const r = await usage('./run.sh', ['web', ...args]);
      assert.equal(r.code, 2, args.join(' '));
      assert.equal(r.stdout, '', args.join(' '));
      assert.match(r.stderr, /^usage: \.\/run\.sh web \[build\|PORT\].*\n$/, args.join(' '));
    }
  });

  test('node web/serve.mjs: its usage, its address, and one line for a busy port', async () => {
    for (const args of [[], ['site', '65536'], ['site', '8o'], ['site', '1', '2'], ['--free'],
                        ['--free', 'x']]) {
      const r = await usage('node', [serveJs, ...args]);
      assert.equal(r.code, 2, args.join(' '));
      assert.match(r.stderr, /^usage: node web\/serve\.mjs SITE \[PORT\].*\n$/);
    }
    const first = await startServer(fixture.site);
    try {
      const busy = first.port;
      assert.equal((await get(busy, '/index.html')).status, 200);
      const r = await usage('node', [serveJs, fixture.site, String(busy)]);
      assert.equal(r.code, 1);
      const inUse = `port ${busy} on 127.0.0.1 is in use by another program`;
      assert.equal(r.stderr, `web/serve.mjs: cannot serve ${fixture.site}: ${inUse}\n`);
      const taken = await usage('node', [serveJs, '--free', String(busy)]);
      assert.deepEqual([taken.code, taken.stderr], [1, `web/serve.mjs: ${inUse}\n`]);
    } finally {
      first.stop();
    }
    assert.equal((await usage('node', [serveJs, '--free', '0'])).code, 0);
  });

  test('a site that cannot be served is refused at start: one line that says why, status 1',
       async () => {
    const folder = (name, files = {}, mode = 0o755) => {
      const dir = path.join(fixture.top, name);
      fs.mkdirSync(dir);
      for (const [file, [text, fileMode]] of Object.entries(files)) {
        fs.writeFileSync(path.join(dir, file), text, {mode: fileMode});
      }
      fs.chmodSync(dir, mode);
      return dir;
    };
    const cases = [
      ['/etc/passwd', 'it is not a folder'],
      [folder('locked', {'index.html': ['<p>x', 0o644]}, 0o000), 'this user cannot read the folder'],
      [folder('no-index', {'page.html': ['<p>x', 0o644]}), 'it has no index.html'],
      [folder('locked-index', {'index.html': ['<p>x', 0o000]}), 'this user cannot read its index.html'],
      [path.join(fixture.top, 'none'), 'it does not exist'],
      [path.join(folder('sealed', {}, 0o000), 'site'), 'this user cannot reach it'],
    ];
    const [command, first] = asNobody();
    for (const [site, why] of cases) {
      const r = await usage(command, [...first, site, '0'], 5);
      assert.deepEqual([r.code, r.stdout, r.stderr],
                       [1, '', `web/serve.mjs: cannot serve ${site}: ${why}\n`], site);
    }
  });

  test('a file this user cannot read is a 403 with one line on the console, and nothing else ' +
       'changes', async () => {
    const site = path.join(fixture.top, 'some-locked');
    fs.mkdirSync(path.join(site, 'closed'), {recursive: true});
    fs.writeFileSync(path.join(site, 'index.html'), siteFiles['index.html']);
    fs.writeFileSync(path.join(site, 'locked.txt'), 'locked\n', {mode: 0o000});
    fs.writeFileSync(path.join(site, 'closed', 'file.txt'), 'closed\n');
    fs.chmodSync(path.join(site, 'closed'), 0o000);
    const server = await startServer(site, {nobody: true});
    try {
      for (const [target, status] of [['/locked.txt', 403], ['/closed/file.txt', 403],
                                       ['/index.html', 200], ['/missing.txt', 404]]) {
        assert.equal((await get(server.port, target)).status, status, target);
      }
      await until(() => server.said.err.split('\n').length > 2, 2000);
      const lines = server.said.err.split('\n');
      assert.equal(lines.length, 3, server.said.err);
      assert.match(lines[0], /^web\/serve\.mjs: "locked\.txt" cannot be read by this user \(403\)$/);
      assert.match(lines[1], /^web\/serve\.mjs: "closed\/file\.txt" cannot be read by this user/);
    } finally {
      server.stop();
    }
  });

  const built = path.join(root, 'build-web', 'site');
  test('./run.sh web on a busy port says so and touches nothing: every file of the site as it was',
       {timeout: 120000, skip: !fs.existsSync(built) && 'no site built yet (web/build.sh)'}, async () => {
    const files = () => {
      const real = fs.realpathSync(built);
      return [real, ...fs.readdirSync(real).map((f) => {
        const st = fs.statSync(path.join(real, f));
        return `${f} ${st.ino} ${st.mtimeMs} ${st.size}`;
      })];
    };
    const holder = net.createServer();
    await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
    const port = holder.address().port;
    try {
      const before = files();
      const r = await usage('./run.sh', ['web', String(port)], 110);
      assert.equal(r.code, 1);
      assert.deepEqual(files(), before);
      assert.equal(r.stderr, `web/serve.mjs: port ${port} on 127.0.0.1 is in use by another program\n`);
    } finally {
      holder.close();
    }
  });
});
