// The browser tests' web server: the site server of the page's own command
// (scripts/site-server.mjs), with switches a test flips: go offline (every request cut off as
// a dead network would), and answer chosen paths badly (a 404, a body cut short, a captive
// portal's page, a redirect to another site, a stall), for every request or the first few.
// It logs each request with the bytes sent on the wire.
//
// `node server.mjs SITE_DIR [PORT]` serves until stopped (prints the address).

import {SiteServer} from '../../scripts/site-server.mjs';

export class TestServer {
    constructor(siteDir) {
        this.offline = false;
        this.faults = new Map();  // path -> {kind, left, to}
        this.log = [];  // {path, url, status, bytes}: bytes as sent on the wire
        this.inFlight = 0;
        this.lastAnswered = 0;
        this.site = new SiteServer(siteDir, {intercept: (req, res, rel) => this.intercept(req, res, rel)});
    }

    async listen(port = 0) {
        await this.site.listen(port);
        this.origin = `http://127.0.0.1:${this.site.port}`;
        return this.origin;
    }

    close() {
        return this.site.close();
    }

    // Offline: open connections are cut and new requests are dropped unanswered.
    setOffline(offline) {
        this.offline = offline;
        if (offline) {
            for (const s of this.site.sockets) s.destroy();
        }
    }

    // Paths relative to the site, as the page asks for them (`package/scenes/nyrerne1.reel`).
    answer404(paths) {
        this.clearFaults();
        for (const p of paths) this.fault(p, '404');
    }

    // Answers `path` badly, the next `times` times (default every time). kind: '404', 'cut'
    // (a 200 whose body stops at half, as a dropped connection leaves it), 'portal' (a 200 of
    // HTML, as a captive portal sends), 'redirect' (to `to` + the path), 'stall' (the headers,
    // then nothing).
    fault(path, kind, {times = Infinity, to = null} = {}) {
        this.faults.set(path, {kind, left: times, to});
    }

    clearFaults() {
        this.faults.clear();
    }

    requests(path) {
        return this.log.filter((e) => e.path === path);
    }

    // Resolves once no request has been under way for `quietMs`.
    async quiet(quietMs = 150, timeout = 20000) {
        const started = Date.now();
        while (this.inFlight > 0 || Date.now() - this.lastAnswered < quietMs) {
            if (Date.now() - started > timeout) throw new Error('the server never went quiet');
            await new Promise((r) => setTimeout(r, 10));
        }
    }

    intercept(req, res, rel) {
        if (this.offline) {
            req.socket.destroy();
            return true;
        }
        const entry = {path: rel, url: req.url, status: 200, bytes: 0};
        this.log.push(entry);
        ++this.inFlight;
        const start = req.socket.bytesWritten;
        res.on('close', () => {
            entry.bytes = req.socket.bytesWritten - start;
            entry.status = res.statusCode;
            --this.inFlight;
            this.lastAnswered = Date.now();
        });
        const fault = this.faults.get(rel);
        if (!fault || fault.left <= 0 || req.method !== 'GET') return false;
        fault.left--;
        switch (fault.kind) {
        case '404':
            res.writeHead(404, {'Content-Type': 'text/plain', 'Cache-Control': 'no-store'}).end('404\n');
            return true;
        case 'portal':
            res.writeHead(200, {'Content-Type': 'text/html', 'Cache-Control': 'no-cache'})
                .end('<!doctype html><title>Log ind</title><p>Log ind på netværket for at fortsætte.</p>\n');
            return true;
        case 'redirect':
            res.writeHead(302, {Location: fault.to + rel, 'Cache-Control': 'no-store'}).end();
            return true;
        case 'stall':
            res.writeHead(200, {'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store'});
            res.write(Buffer.alloc(16));
            return true;  // and nothing more, until the browser gives up
        case 'cut':
            this.cutShort(req, res, rel);
            return true;
        default:
            throw new Error(`unknown fault ${fault.kind}`);
        }
    }

    // Half the file in a plain 200 (no length announced), then the end.
    async cutShort(req, res, rel) {
        const {promises: fs} = await import('node:fs');
        const path = await import('node:path');
        const body = await fs.readFile(path.join(this.site.root, rel));
        res.writeHead(200, {'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-cache'});
        res.end(body.subarray(0, body.length >> 1));
    }
}

// A second origin that serves the same site to anyone (Access-Control-Allow-Origin: *), as a
// server elsewhere that allows cross-origin reads would.
export async function otherOrigin(siteDir) {
    const site = new SiteServer(siteDir, {headers: {'Access-Control-Allow-Origin': '*'}});
    await site.listen(0);
    return {site, origin: `http://127.0.0.1:${site.port}/`, close: () => site.close()};
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const site = process.argv[2] ?? 'build-web/site';
    const server = new TestServer(site);
    const origin = await server.listen(Number(process.argv[3] ?? 0));
    console.log(`${origin}/`);
}
