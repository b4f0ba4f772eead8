// A static file server for the web edition's site, on 127.0.0.1 only.
//   node web/serve.mjs SITE [PORT]   serves SITE on http://127.0.0.1:PORT/ (default 8000)
// serve(root, port) is also what the browser tests use (port 0: any free port).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.tga': 'application/octet-stream', '.json': 'application/json',
};

// Resolves with the listening server; its address is server.address().port.
export function serve(root, port = 0) {
  const top = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(top, decodeURIComponent(url.pathname));
    if (file !== top && !file.startsWith(top + path.sep)) file = top; // no way out of the site
    if (file === top || url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'});
        res.end('not found\n');
        return;
      }
      // Cross-origin isolation gives the pages' clock its full resolution (frame times).
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache',
                          'Cross-Origin-Opener-Policy': 'same-origin',
                          'Cross-Origin-Embedder-Policy': 'require-corp'});
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port = '8000'] = process.argv.slice(2);
  if (!root || !/^\d+$/.test(port)) {
    console.error('usage: node web/serve.mjs SITE [PORT]');
    process.exit(2);
  }
  serve(root, Number(port)).then((server) => {
    console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }, (err) => {
    console.error(`cannot serve on port ${port}: ${err.message}`);
    process.exit(1);
  });
}
