// A small static server for the web build: serves one folder on the
// loopback address, gzip-compressed where the browser accepts it (as a real
// host would, so that transfer sizes mean something), with the types the
// browser needs for WebAssembly. Nothing but Node's own modules.
//
//   node web/serve.mjs [FOLDER] [PORT]     FOLDER defaults to build-web, PORT to 8080
//                                          (0: any free port); prints the address
//   import { serve } from './serve.mjs'    serve(folder, port) → {url, close()}
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

export function serve(folder, port = 0) {
    const root = resolve(folder);
    // Compressed once per file version.
    const gzipped = new Map();

    const server = createServer(async (req, res) => {
        try {
            const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
            let file = normalize(join(root, path));
            // Inside the folder, and nothing hidden (the build's cache).
            if ((file !== root && !file.startsWith(root + sep)) || /(^|\/)\./.test(path)) {
                res.writeHead(403).end();
                return;
            }
            let info = await stat(file).catch(() => null);
            if (info && info.isDirectory()) {
                file = join(file, 'index.html');
                info = await stat(file).catch(() => null);
            }
            if (!info || !info.isFile()) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            // Asked again every time, answered with "not modified" when the
            // browser has this version (the service worker's install asks
            // for files the page has just fetched).
            const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
            const headers = {
                'Content-Type': types[extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
                ETag: tag,
            };
            if (req.headers['if-none-match'] === tag) {
                res.writeHead(304, headers).end();
                return;
            }
            let body = await readFile(file);
            if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
                const key = `${file}:${info.mtimeMs}:${info.size}`;
                if (!gzipped.has(key)) gzipped.set(key, gzipSync(body, { level: 9 }));
                body = gzipped.get(key);
                headers['Content-Encoding'] = 'gzip';
            }
            headers['Content-Length'] = body.length;
            res.writeHead(200, headers);
            res.end(req.method === 'HEAD' ? undefined : body);
        } catch (e) {
            res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e) + '\n');
        }
    });

    return new Promise((resolveStart, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            const { port: bound } = server.address();
            resolveStart({
                url: `http://127.0.0.1:${bound}/`,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const folder = process.argv[2] || 'build-web';
    const port = Number(process.argv[3] ?? 8080);
    const { url } = await serve(folder, port);
    console.log(`Serving ${folder}/ at ${url}  (Ctrl+C stops)`);
}
