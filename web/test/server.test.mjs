// The web edition's server (web/serve.mjs) tried as an attacker would, on raw sockets: thousands
// of hostile requests, each followed by a normal one, against a small site with secrets and
// symbolic links beside it; slow clients; then what the pages rely on (types, isolation headers,
// validators, compressed bodies, 127.0.0.1 only) and the command lines that start it.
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

function makeSite() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'kendo-serve-'));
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
// that came back. `raw.answered` is false when the connection closed before a status line.
function exchange(port, bytes, {halfClose = false, timeout = 4000} = {}) {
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
      if (parse(Buffer.concat(chunks)).complete) finish('complete');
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
  const usage = async (command, args) => {
    const r = await run(command, args, {cwd: root}).then(() => ({code: 0}), (e) => e);
    return {code: r.code, stdout: r.stdout, stderr: r.stderr};
  };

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
    const serveJs = path.join(root, 'web', 'serve.mjs');
    for (const args of [[], ['site', '65536'], ['site', '8o'], ['site', '1', '2']]) {
      const r = await usage('node', [serveJs, ...args]);
      assert.equal(r.code, 2, args.join(' '));
      assert.match(r.stderr, /^usage: node web\/serve\.mjs SITE \[PORT\].*\n$/);
    }
    const fixture = makeSite();
    const first = spawn('node', [serveJs, fixture.site, '0'],
                        {stdio: ['ignore', 'pipe', 'inherit']});
    try {
      const line = await new Promise((resolve, reject) => {
        first.stdout.once('data', (d) => resolve(String(d)));
        first.once('exit', (code) => reject(new Error(`it ended with status ${code}`)));
      });
      const busy = Number(/http:\/\/127\.0\.0\.1:(\d+)\//.exec(line)[1]);
      assert.equal((await get(busy, '/index.html')).status, 200);
      const r = await usage('node', [serveJs, fixture.site, String(busy)]);
      assert.equal(r.code, 1);
      assert.equal(r.stderr, `web/serve.mjs: cannot serve ${fixture.site}: port ${busy} on ` +
                             '127.0.0.1 is in use by another program\n');
      const missing = await usage('node', [serveJs, path.join(fixture.top, 'none'), '0']);
      assert.equal(missing.code, 1);
      assert.equal(missing.stderr.split('\n').length, 2);
    } finally {
      first.kill();
      fs.rmSync(fixture.top, {recursive: true, force: true});
    }
  });
});
