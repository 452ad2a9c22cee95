// The site's static server, one module for the page's command (scripts/serve-web.mjs) and the
// browser tests (tests/web/server.mjs): files under the site folder by their path (the query,
// such as the player's `?nf=`, is ignored), each with its content type, text and WebAssembly
// compressed when the browser takes it (brotli from the build's FILE.br copies, else gzip; the
// movie files and pictures are sent as they are: they are compressed inside), an ETag so that a browser revalidates instead of downloading
// again, GET and HEAD only, nothing outside the folder. Over HTTPS when given a certificate.
//
// A caller may answer some requests itself: `intercept(request, response, path)` runs first
// and returns true when it has answered (the tests' switches do this).

import {createReadStream, promises as fs} from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';
import {pipeline} from 'node:stream';
import zlib from 'node:zlib';

export const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
    '.reel': 'application/octet-stream',
};

// Sent compressed when the browser takes brotli or gzip; everything else (movies, PNG) as it is.
export const compressed = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest',
                                   '.wasm', '.svg', '.txt']);

// The site-relative path a request names (`package/scenes/x.reel`), or null when it is
// malformed or leaves the folder.
export function sitePath(url) {
    let relative;
    try {
        relative = decodeURIComponent(new URL(url, 'http://x').pathname).replace(/^\/+/, '');
    } catch {
        return null;
    }
    if (relative === '' || relative.endsWith('/')) relative += 'index.html';
    if (relative.includes('\0') || relative.split('/').some((p) => p === '..')) return null;
    return relative;
}

export class SiteServer {
    // root: the site folder. options: {intercept, headers: extra headers on every file, tls:
    // {cert, key} for HTTPS}.
    constructor(root, {intercept = null, headers = {}, tls = null} = {}) {
        this.root = path.resolve(root);
        this.intercept = intercept;
        this.headers = headers;
        this.gzipped = new Map();  // file -> {mtimeMs, bytes}
        this.sockets = new Set();
        const handler = (request, response) => this.answer(request, response).catch(() => {
            if (!response.headersSent) response.writeHead(500);
            response.end();
        });
        this.server = tls ? https.createServer(tls, handler) : http.createServer(handler);
        this.scheme = tls ? 'https' : 'http';
        this.server.on('connection', (socket) => {
            this.sockets.add(socket);
            socket.on('close', () => this.sockets.delete(socket));
        });
    }

    // Listens on `host`:`port`, trying the next ports while one is taken (port 0: any free
    // port). Resolves to the port.
    listen(port = 0, host = '127.0.0.1', tries = 20) {
        return new Promise((resolve, reject) => {
            const attempt = (at, left) => {
                const onError = (error) => {
                    if (error.code === 'EADDRINUSE' && at !== 0 && left > 0) attempt(at + 1, left - 1);
                    else reject(error);
                };
                this.server.once('error', onError);
                this.server.listen(at, host, () => {
                    this.server.off('error', onError);
                    this.port = this.server.address().port;
                    resolve(this.port);
                });
            };
            attempt(port, tries);
        });
    }

    close() {
        for (const s of this.sockets) s.destroy();
        return new Promise((resolve) => this.server.close(() => resolve()));
    }

    async answer(request, response) {
        const relative = sitePath(request.url);
        if (this.intercept && this.intercept(request, response, relative)) return;
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, {Allow: 'GET, HEAD'}).end();
            return;
        }
        if (relative === null) {
            response.writeHead(400).end();
            return;
        }
        const file = path.join(this.root, relative);
        let stat;
        try {
            stat = await fs.stat(file);
        } catch {
            stat = null;
        }
        if (!stat || !stat.isFile() || !file.startsWith(this.root + path.sep)) {
            response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('404\n');
            return;
        }
        const ext = path.extname(file);
        const takes = request.headers['accept-encoding'] ?? '';
        // The build's brotli copy (web/precompress.mjs) where the browser takes it and the copy
        // is not older than the file; else gzip made here.
        const brotli = compressed.has(ext) && /\bbr\b/.test(takes) ? await this.brotliOf(file, stat) : null;
        const gzip = !brotli && compressed.has(ext) && /\bgzip\b/.test(takes);
        const coding = brotli ? '-br' : gzip ? '-gz' : '';
        const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${coding}"`;
        const headers = {
            'Content-Type': contentTypes[ext] ?? 'application/octet-stream',
            // Revalidated at every use: the page and the service worker check the files against
            // the site's list themselves, and a new site is seen at once.
            'Cache-Control': 'no-cache',
            'ETag': etag,
            'X-Content-Type-Options': 'nosniff',
            ...this.headers,
        };
        if (compressed.has(ext)) headers['Vary'] = 'Accept-Encoding';
        if (request.headers['if-none-match'] === etag) {
            response.writeHead(304, headers).end();
            return;
        }
        let body = null;
        if (gzip) {
            body = await this.gzipOf(file, stat);
            headers['Content-Encoding'] = 'gzip';
        }
        if (brotli) headers['Content-Encoding'] = 'br';
        headers['Content-Length'] = body ? body.length : brotli ? brotli.size : stat.size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') response.end();
        else if (body) response.end(body);
        else pipeline(createReadStream(brotli ? file + '.br' : file), response, () => {});
    }

    // The stat of FILE.br when there is one no older than FILE, else null.
    async brotliOf(file, stat) {
        try {
            const copy = await fs.stat(file + '.br');
            return copy.isFile() && copy.mtimeMs >= stat.mtimeMs ? copy : null;
        } catch {
            return null;
        }
    }

    async gzipOf(file, stat) {
        const kept = this.gzipped.get(file);
        if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.bytes;
        const bytes = zlib.gzipSync(await fs.readFile(file), {level: 9});
        this.gzipped.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, bytes});
        return bytes;
    }
}
