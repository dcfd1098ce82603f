// Serves the web build on 127.0.0.1 with what the page needs: cross-origin isolation (its threads
// share memory, which browsers allow only to an isolated page), the wasm type, and gzip for a
// browser that takes it. Prints the page's address; a port of 0 takes a free one.
//   node web/serve.mjs [ROOT] [PORT]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, port = 0) {
  const base = resolve(root);
  const zipped = new Map();  // path -> [mtime, gzipped bytes]
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const path = normalize(join(base, decodeURIComponent(url.pathname === '/' ? '/halvorn.html' : url.pathname)));
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
      'Cache-Control': 'no-cache',
    };
    if (!path.startsWith(base + '/')) {
      response.writeHead(403, headers).end();
      return;
    }
    try {
      const info = await stat(path);
      let body = await readFile(path);
      headers['Content-Type'] = types[extname(path)] || 'application/octet-stream';
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const kept = zipped.get(path);
        if (!kept || kept[0] !== info.mtimeMs) zipped.set(path, [info.mtimeMs, gzipSync(body)]);
        body = zipped.get(path)[1];
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, headers).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || 'build/web/page';
  const wanted = Number(process.argv[3] || 0);
  // A port that is taken gives way to a free one.
  const server = await serve(root, wanted).catch((e) => {
    if (e.code !== 'EADDRINUSE') throw e;
    return serve(root, 0);
  });
  console.log(`halvorn: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
