// The browser tests' web server: the built site as plain static files on localhost, with two
// switches a test flips: answer 404 for chosen paths, and go offline (every request is cut off
// as a dead network would). It ignores the query (`?nf=...`), serves `.wasm` as
// application/wasm, and gzips what the browser accepts, so the bytes it sends are what a
// compressing web server would send.
//
// `node server.mjs SITE_DIR [PORT]` serves until stopped (prints the address).

import {createReadStream, promises as fs} from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {pipeline} from 'node:stream';
import zlib from 'node:zlib';

import {contentTypes} from '../../scripts/web-types.mjs';

// Already compressed inside (the movie files are zip archives of SVG and Opus): sent as they are.
const stored = new Set(['.reel', '.png', '.opus']);

export class TestServer {
    constructor(siteDir) {
        this.siteDir = path.resolve(siteDir);
        this.notFound = new Set();
        this.offline = false;
        this.log = [];  // {path, status, bytes}: bytes as sent on the wire
        this.inFlight = 0;
        this.lastAnswered = 0;
        this.sockets = new Set();
        this.server = http.createServer((req, res) => this.answer(req, res));
        this.server.on('connection', (socket) => {
            this.sockets.add(socket);
            socket.on('close', () => this.sockets.delete(socket));
        });
    }

    listen(port = 0) {
        return new Promise((resolve) => {
            this.server.listen(port, '127.0.0.1', () => {
                this.origin = `http://127.0.0.1:${this.server.address().port}`;
                resolve(this.origin);
            });
        });
    }

    close() {
        for (const s of this.sockets) s.destroy();
        return new Promise((resolve) => this.server.close(resolve));
    }

    // Offline: open connections are cut and new requests are dropped unanswered.
    setOffline(offline) {
        this.offline = offline;
        if (offline) {
            for (const s of this.sockets) s.destroy();
        }
    }

    // Paths relative to the site, as the page asks for them (`package/scenes/nyrerne1.reel`).
    answer404(paths) {
        this.notFound = new Set(paths);
    }

    // Resolves once no request has been under way for `quietMs`.
    async quiet(quietMs = 150, timeout = 20000) {
        const started = Date.now();
        while (this.inFlight > 0 || Date.now() - this.lastAnswered < quietMs) {
            if (Date.now() - started > timeout) throw new Error('the server never went quiet');
            await new Promise((r) => setTimeout(r, 10));
        }
    }

    async answer(req, res) {
        if (this.offline) {
            req.socket.destroy();
            return;
        }
        const url = new URL(req.url, 'http://localhost');
        let rel = decodeURIComponent(url.pathname).replace(/^\/+/, '');
        if (rel === '' || rel.endsWith('/')) rel += 'index.html';
        const file = path.resolve(this.siteDir, rel);
        const entry = {path: rel, status: 200, bytes: 0};
        this.log.push(entry);
        ++this.inFlight;
        res.on('close', () => {
            entry.bytes = req.socket.bytesWritten - (entry.socketStart ?? 0);
            --this.inFlight;
            this.lastAnswered = Date.now();
        });
        entry.socketStart = req.socket.bytesWritten;
        const refuse = (status) => {
            entry.status = status;
            res.writeHead(status, {'Content-Type': 'text/plain', 'Cache-Control': 'no-store'});
            res.end(`${status}\n`);
        };
        if (!file.startsWith(this.siteDir + path.sep) || this.notFound.has(rel)) {
            refuse(404);
            return;
        }
        let stat;
        try {
            stat = await fs.stat(file);
        } catch {
            refuse(404);
            return;
        }
        if (!stat.isFile()) {
            refuse(404);
            return;
        }
        const ext = path.extname(file);
        const headers = {
            'Content-Type': contentTypes[ext] ?? 'application/octet-stream',
            'Cache-Control': 'no-cache',
        };
        const gzip = !stored.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '');
        if (gzip) {
            headers['Content-Encoding'] = 'gzip';
            headers['Vary'] = 'Accept-Encoding';
        } else {
            headers['Content-Length'] = stat.size;
        }
        res.writeHead(200, headers);
        if (req.method === 'HEAD') {
            res.end();
            return;
        }
        const source = createReadStream(file);
        if (gzip) {
            pipeline(source, zlib.createGzip({level: 6}), res, () => {});
        } else {
            pipeline(source, res, () => {});
        }
    }
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const site = process.argv[2] ?? 'build-web/site';
    const server = new TestServer(site);
    const origin = await server.listen(Number(process.argv[3] ?? 0));
    console.log(`${origin}/`);
}
